// The handkerchief: pieces put together away from home, the 20-pixel fit,
// quarter turns that wrap to 0 and do not solve by themselves, the corner
// zones where a left press turns, presses during a turn, and start layouts
// that come out solved.
#include "pz-hanky.h"

#include "puzzlefixture.h"
#include "puzzlelauncher.h"

#include "sprite.h"

#include <cmath>
#include <vector>

namespace {

// Each start layout draws dx, dy and the quarter turns of each piece in
// turn; the script gives them, then every further draw is fallback.
class ScriptedHandky : public PuzzleHandky {
public:
    using PuzzleHandky::PuzzleHandky;

    static SuspendableMode* make(const PuzzleLaunch& row, bool* doneFlag)
    {
        return new ScriptedHandky(doneFlag, row.id);
    }

    static std::vector<int> script;
    static size_t next;
    static int fallback;

protected:
    int32_t drawNumber(int32_t, int32_t) override { return next < script.size() ? script[next++] : fallback; }
};

std::vector<int> ScriptedHandky::script;
size_t ScriptedHandky::next = 0;
int ScriptedHandky::fallback = 0;

// Apart from one another and inside the drag area; the top piece turned a
// quarter.
const std::vector<int> APART = {-100, 60, 0, 100, 60, 0, 0, -40, 1};

// The cloth's parts where it lies whole, on the table's canvas.
const Rect PART_RECTS[PuzzleHandky::PIECE_COUNT] = {
    Rect(105, 200, 220, 340), Rect(220, 200, 355, 340), Rect(105, 90, 355, 200)};

class PuzzleHandkyTest : public PuzzleTest {
protected:
    PuzzleHandkyTest()
    {
        app.cachePicture("c04_handky_bg", 600, 560);
        for (int i = 0; i < PuzzleHandky::PIECE_COUNT; ++i)
            app.cacheImage(TVK::String::format("c04_handky%d", i + 1),
                           layerPicture(TVK::List<Rect>(PART_RECTS[i]), 600, 560), true);
        old = replacePuzzleMaker("c04_hanky", ScriptedHandky::make);
        ScriptedHandky::script = APART;
        ScriptedHandky::next = 0;
        ScriptedHandky::fallback = 0;
    }
    ~PuzzleHandkyTest() override { replacePuzzleMaker("c04_hanky", old); }

    PuzzleHandky* open() { return launch<PuzzleHandky>("c04_hanky"); }

    Point at(PuzzleHandky* hanky, int piece) { return hanky->getPieces().at(piece)->getPosition(); }
    // The piece's offset from home, from the table's corner.
    Point offset(PuzzleHandky* hanky, int piece)
    {
        return at(hanky, piece) - hanky->getOrigin() - HandkyFit::home(piece);
    }
    // A point of the piece, inside the drag area, where a left press takes
    // it for a drag (not in a corner zone).
    Point grip(PuzzleHandky* hanky, int piece)
    {
        const Point p = at(hanky, piece);
        const Rect& area = hanky->getDragArea();
        for (int r = 0; r <= 45; r += 3)
            for (int dy = -r; dy <= r; dy += 3)
                for (int dx = -r; dx <= r; dx += 3) {
                    const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
                    const Point q(static_cast<float>(x), static_cast<float>(y));
                    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom &&
                        hanky->pickSprite(q, hanky->getPieces(), true, 0) == hanky->getPieces().at(piece))
                        return q;
                }
        ADD_FAILURE() << "piece " << piece << " cannot be taken";
        return p;
    }
    // Drags the piece so that its offset from home becomes the one given.
    void dragTo(PuzzleHandky* hanky, int piece, const Point& wanted)
    {
        const Point g = grip(hanky, piece);
        const Point by = wanted - offset(hanky, piece);
        input.drag(static_cast<int>(g.x), static_cast<int>(g.y), static_cast<int>(g.x + by.x),
                   static_cast<int>(g.y + by.y));
    }
    void turn(PuzzleHandky* hanky, int piece)
    {
        const Point g = grip(hanky, piece);
        input.click(static_cast<int>(g.x), static_cast<int>(g.y), SdlInput::RIGHT);
        frames(8);
    }

    PuzzleMaker old = nullptr;
};

TEST_F(PuzzleHandkyTest, TheClothIsWholeOnlyUnturnedAndWithinTwentyPixelsAnywhereOnTheTable)
{
    const struct {
        const char* what;
        int turns;    // of the top piece, which starts a quarter turned
        Point miss;   // of the top piece from the common offset
        bool solved;
    } rows[] = {
        {"exactly together, away from home", 3, Point(0, 0), true},
        {"20 pixels off", 3, Point(20, 0), true},
        {"20 pixels off on a slant", 3, Point(12, -16), true},
        {"21 pixels off", 3, Point(0, 21), false},
        {"a slant just past 20", 3, Point(15, 15), false},
        {"together but turned a half", 1, Point(0, 0), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedHandky::next = 0;
        PuzzleHandky* hanky = open();
        ASSERT_NE(hanky, nullptr);
        EXPECT_EQ(hanky->getOrigin(), Point(187.0f, 20.0f));
        EXPECT_EQ(hanky->getDragArea(), Rect(249, 82, 725, 518));
        for (int i = 0; i < row.turns; ++i)
            turn(hanky, 2);
        const Point common = offset(hanky, 0);
        EXPECT_EQ(common, Point(-100.0f, 60.0f));
        dragTo(hanky, 1, common);
        EXPECT_FALSE(hanky->PuzzleMode::isSolved());
        dragTo(hanky, 2, common + row.miss);
        EXPECT_EQ(offset(hanky, 2), common + row.miss);
        EXPECT_EQ(hanky->PuzzleMode::isSolved(), row.solved);
        if (row.solved) {
            EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
            // Solved: presses are ignored.
            const Point g = grip(hanky, 0);
            input.moveTo(static_cast<int>(g.x), static_cast<int>(g.y));
            input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
            EXPECT_FALSE(hanky->isDragging());
            input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
            expectCompletedToScene();
        } else {
            hanky->endMode();
            frames(1);
        }
        audio->played.clear();
    }
}

TEST_F(PuzzleHandkyTest, AQuarterTurnWrapsToNoughtAndATurnThatCompletesTheClothWaitsForADrop)
{
    // Together from the start but for the top piece, three quarters round.
    ScriptedHandky::script = {30, -20, 0, 30, -20, 0, 30, -20, 3};
    PuzzleHandky* hanky = open();
    ASSERT_NE(hanky, nullptr);
    TVK::SmartPtr<Sprite> top = hanky->getPieces().at(2);
    EXPECT_EQ(top->getRotation(), 270.0f);
    EXPECT_EQ(hanky->getLayoutCount(), 1);

    // A left press in the corner zone turns rather than drags: more than 50
    // pixels from the piece's position both ways.
    const Point p = top->getPosition();
    Point corner;
    for (const Point& d : {Point(55, 80), Point(-55, 80), Point(55, -80), Point(-55, -80)})
        if (hanky->pickSprite(p + d, hanky->getPieces(), true, 0) == top)
            corner = p + d;
    ASSERT_NE(corner, Point());
    input.moveTo(static_cast<int>(corner.x), static_cast<int>(corner.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_TRUE(hanky->isTurning());
    EXPECT_FALSE(hanky->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 1);
    frames(3);
    EXPECT_NEAR(top->getRotation(), 270.0f + 90.0f * 3 / 32 / 0.2f, 0.01f);

    // Presses during the turn are ignored, and so is a drag's movement.
    const Point g = grip(hanky, 0);
    input.click(static_cast<int>(g.x), static_cast<int>(g.y), SdlInput::RIGHT);
    input.moveTo(static_cast<int>(g.x), static_cast<int>(g.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(hanky->isDragging());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 1);
    frames(8);
    EXPECT_FALSE(hanky->isTurning());
    EXPECT_EQ(top->getRotation(), 0.0f);
    EXPECT_EQ(hanky->getPieces().at(0)->getRotation(), 0.0f);

    // The cloth is whole now, but only the next drop says so.
    EXPECT_TRUE(hanky->isSolved());
    EXPECT_FALSE(hanky->PuzzleMode::isSolved());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(hanky->PuzzleMode::isSolved());
    input.moveTo(static_cast<int>(g.x), static_cast<int>(g.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_TRUE(hanky->isDragging());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), 1);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 1);
    EXPECT_TRUE(hanky->PuzzleMode::isSolved());
}

// Only a press beyond 50 pixels from the piece's position on both axes
// turns it; beyond on one axis only it is taken for a drag.
TEST_F(PuzzleHandkyTest, ALeftPressTurnsOnlyInACornerZone)
{
    // Offsets from the position of piece 1, which lies unturned and alone;
    // its cloth reaches from (-66, -45) to (68, 94) around it.
    const struct {
        int dx, dy;
        bool turns;
    } rows[] = {
        {55, 0, false}, {-60, 20, false}, {0, 80, false}, {10, -44, false},
        {50, 50, false}, {-50, 90, false}, {51, 51, true}, {-51, 51, true}, {60, 90, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy);
        ScriptedHandky::next = 0;
        PuzzleHandky* hanky = open();
        ASSERT_NE(hanky, nullptr);
        const Point p = at(hanky, 1);
        const int x = static_cast<int>(p.x) + row.dx, y = static_cast<int>(p.y) + row.dy;
        ASSERT_EQ(hanky->pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), hanky->getPieces(), true, 0),
                  hanky->getPieces().at(1));
        input.moveTo(x, y);
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        EXPECT_EQ(hanky->isTurning(), row.turns);
        EXPECT_EQ(hanky->isDragging(), !row.turns);
        input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
        hanky->endMode();
        frames(1);
    }
}

TEST_F(PuzzleHandkyTest, TheHeldPieceStaysWhileThePointerIsOutsideTheDragArea)
{
    PuzzleHandky* hanky = open();
    const Point g = grip(hanky, 0);
    const Point before = at(hanky, 0);
    input.moveTo(static_cast<int>(g.x), static_cast<int>(g.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    input.moveTo(static_cast<int>(g.x) + 10, hanky->getDragArea().bottom);
    EXPECT_EQ(at(hanky, 0), before);
    input.moveTo(static_cast<int>(g.x) + 10, hanky->getDragArea().bottom - 1);
    EXPECT_EQ(at(hanky, 0), before + Point(10.0f, static_cast<float>(hanky->getDragArea().bottom - 1) - g.y));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(hanky->isDragging());
}

TEST_F(PuzzleHandkyTest, AStartLayoutThatComesOutSolvedIsLaidOutAgainAtMostTwoHundredTimes)
{
    // First every piece at home and unturned: whole, so laid out again.
    ScriptedHandky::script = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    ScriptedHandky::script.insert(ScriptedHandky::script.end(), APART.begin(), APART.end());
    PuzzleHandky* hanky = open();
    ASSERT_NE(hanky, nullptr);
    EXPECT_EQ(hanky->getLayoutCount(), 2);
    EXPECT_FALSE(hanky->isSolved());
    EXPECT_EQ(offset(hanky, 1), Point(100.0f, 60.0f));
    // The mode holds only the last layout's pieces.
    int shown = 0;
    for (Sprite* piece : spritesOf<Sprite>(hanky))
        shown += piece->getImage() == hanky->getPieces().at(0)->getImage();
    EXPECT_EQ(shown, 1);
    hanky->endMode();
    frames(1);

    // Always whole: the two hundredth layout stays.
    ScriptedHandky::script.clear();
    ScriptedHandky::next = 0;
    hanky = open();
    ASSERT_NE(hanky, nullptr);
    EXPECT_EQ(hanky->getLayoutCount(), PuzzleHandky::MAX_LAYOUTS);
}

}  // namespace

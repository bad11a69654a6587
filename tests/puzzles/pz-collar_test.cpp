// The drag-home twins, collar and ashtray: the snap distance, locking and
// the solved test through input, and the points where the two differ (drag
// rule, locked look, sounds, when the solved test runs).
#include "pz-ashtray.h"
#include "pz-collar.h"

#include "puzzlefixture.h"

#include "dvmenus.h"

#include "color.h"
#include "slider.h"  // the menu's options dialog holds its sliders

#include <cmath>
#include <string>

namespace {

const char* const GEM_SUFFIXES[] = {"1a", "1b", "2a", "2b", "2c", "3a", "3b",
                                    "4a", "4b", "5a", "5b", "5c", "6a", "6b"};

// The twins scattered by a generator of the test's choosing.
template <class T>
class Seeded : public T {
public:
    Seeded(bool* doneFlag, const char* id, uint32_t seed) : T(doneFlag, id) { this->m_scatterRandom.seed(seed); }
};

class DragHomeTest : public PuzzleTest {
protected:
    DragHomeTest()
    {
        // The shared fixture lends the collar's id to its stand-in puzzle.
        replacePuzzleMaker("c01collar", oldPuzzleMaker);
        // Collar 460 x 520 (origin (257, 40)), ashtray 600 x 560 (origin
        // (187, 20)); each piece a small square at its home, five homes to a
        // row 80 pixels apart, rows 100 apart, so no home lies within the
        // snap distance of another.
        app.cachePicture("c01_collar_bg", 460, 520);
        for (int i = 0; i < PuzzleCollar::GEM_COUNT; ++i) {
            const std::string name = std::string("c01_collar_gem") + GEM_SUFFIXES[i];
            app.cacheImage(name.c_str(), layerPicture(TVK::List<Rect>(homeRect(i)), 460, 520), true);
            app.cacheImage((name + "_l").c_str(), layerPicture(TVK::List<Rect>(homeRect(i)), 460, 520), true);
        }
        app.cachePicture("c10_ashtray_bg", 600, 560);
        for (int i = 0; i < PuzzleAshtray::PIECE_COUNT; ++i)
            app.cacheImage(TVK::String::format("c10_cigar_tray%d", i),
                           layerPicture(TVK::List<Rect>(homeRect(i)), 600, 560), true);
    }

    static Rect homeRect(int i)
    {
        return Rect(40 + 80 * (i % 5), 40 + 100 * (i / 5), 62 + 80 * (i % 5), 64 + 100 * (i / 5));
    }

    DragHomePuzzle* open(bool collar)
    {
        if (collar)
            return launch<PuzzleCollar>("c01collar");
        return launch<PuzzleAshtray>("c10_ashtray");
    }

    // Presses on one of the piece's own pixels and moves the pointer so the
    // piece stands at origin + offset; released unless told not to.
    void dragTo(DragHomePuzzle* puzzle, int piece, int dx, int dy, bool release = true)
    {
        const TVK::SmartPtr<Sprite> sprite = puzzle->getPieces().at(piece);
        const Rect bounds = sprite->getBounds();
        const Point grab = grabPoint(puzzle, puzzle->getLoose(), puzzle->getLoose().indexOf(sprite),
                                     TVK::List<Rect>(bounds));
        const Point at = sprite->getPosition();
        const int toX = static_cast<int>(grab.x + puzzle->getOrigin().x + dx - at.x);
        const int toY = static_cast<int>(grab.y + puzzle->getOrigin().y + dy - at.y);
        input.moveTo(static_cast<int>(grab.x), static_cast<int>(grab.y));
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        input.moveTo(toX, toY);
        if (release)
            input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    }
};

TEST_F(DragHomeTest, ADropLessThanFortyPixelsFromHomeSnaps)
{
    const struct {
        float dx, dy;
        bool snaps;
    } cases[] = {{0, 0, true}, {39.9f, 0, true}, {40, 0, false}, {0, -40, false},
                 {23, 32, true}, {24, 32, false}, {-28, -28, true}, {-29, -29, false}};
    const Point origin(257.0f, 40.0f);
    for (const auto& c : cases)
        EXPECT_EQ(DragHomePuzzle::snapsHome(Point(origin.x + c.dx, origin.y + c.dy), origin), c.snaps)
            << c.dx << "," << c.dy;
}

TEST_F(DragHomeTest, BothAreCentredAndScatterBelowTheirHomes)
{
    DragHomePuzzle* collar = open(true);
    ASSERT_NE(collar, nullptr);
    EXPECT_EQ(collar->getOrigin(), Point(257.0f, 40.0f));
    EXPECT_EQ(collar->getDragArea(), Rect(277, 60, 697, 540));
    for (int i = 0; i < PuzzleCollar::GEM_COUNT; ++i) {
        const Rect b = collar->getPieces().at(i)->getBounds();
        const int centre = (b.left + b.right) / 2 - 257;
        const int dy = collar->getPieces().at(i)->getY() - 40;
        EXPECT_TRUE(centre >= 25 && centre <= 425) << i << " centre " << centre;
        EXPECT_TRUE(dy >= 100 && dy <= 170) << i;
        EXPECT_EQ(collar->getPieces().at(i)->getColor(), Color(255, 255, 255, 255));
    }
    collar->completePuzzle();
    frames(1);

    DragHomePuzzle* tray = open(false);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->getOrigin(), Point(187.0f, 20.0f));
    EXPECT_EQ(tray->getDragArea(), Rect(175, 0, 800, 600));
    for (int i = 0; i < PuzzleAshtray::PIECE_COUNT; ++i) {
        const TVK::SmartPtr<Sprite> piece = tray->getPieces().at(i);
        EXPECT_TRUE(piece->getX() - 187 >= -100 && piece->getX() - 187 <= 100) << i;
        EXPECT_TRUE(piece->getY() - 20 >= 100 && piece->getY() - 20 <= 170) << i;
        EXPECT_EQ(piece->getColor(), Color(192, 192, 192, 255));
        EXPECT_EQ(piece->getDepth(), 1);
    }
}

// The small pieces leave room enough: each is scattered clear of the
// pieces before it.
TEST_F(DragHomeTest, ThePiecesScatterClearOfEachOtherWhereThereIsRoom)
{
    for (bool collar : {true, false}) {
        const char* id = collar ? "c01collar" : "c10_ashtray";
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(id) + " " + std::to_string(seed));
            bool done = false;
            DragHomePuzzle* puzzle = collar ? static_cast<DragHomePuzzle*>(new Seeded<PuzzleCollar>(&done, id, seed))
                                            : new Seeded<PuzzleAshtray>(&done, id, seed);
            puzzle->init(scene, id, nullptr);
            push(puzzle);
            const int count = puzzle->getPieces().size();
            for (int i = 0; i < count; ++i)
                for (int j = i + 1; j < count; ++j) {
                    const Rect a = puzzle->getPieces().at(i)->getBounds();
                    const Rect b = puzzle->getPieces().at(j)->getBounds();
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                        << i << " and " << j;
                }
            puzzle->endMode();
            frames(1);
        }
    }
}

// Every piece dropped 39 pixels (or less) from home locks; the collar sees
// it solved on the next frame, the ashtray at the drop itself.
TEST_F(DragHomeTest, DroppingEveryPieceNearHomeSolvesEither)
{
    for (bool collar : {true, false}) {
        SCOPED_TRACE(collar ? "collar" : "ashtray");
        audio->played.clear();
        DragHomePuzzle* puzzle = open(collar);
        const int count = puzzle->getPieces().size();
        for (int i = 0; i < count; ++i) {
            EXPECT_FALSE(puzzle->isSolved());
            dragTo(puzzle, i, i % 2 ? 39 : -20, i % 2 ? 0 : 30);
            const TVK::SmartPtr<Sprite> piece = puzzle->getPieces().at(i);
            EXPECT_TRUE(puzzle->isLocked(i)) << i;
            EXPECT_EQ(piece->getPosition(), puzzle->getOrigin()) << i;
            EXPECT_EQ(piece->getDepth(), 1) << i;
            if (collar)
                EXPECT_EQ(piece->getImage().get(),
                          app.getImage((std::string("c01_collar_gem") + GEM_SUFFIXES[i] + "_l").c_str()).get());
            else
                EXPECT_EQ(piece->getColor(), Color(255, 255, 255, 255));
        }
        EXPECT_TRUE(puzzle->allHome());
        EXPECT_EQ(puzzle->isSolved(), !collar);
        frames(1);
        EXPECT_TRUE(puzzle->isSolved());
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), count);
        EXPECT_EQ(audio->plays(&app, collar ? "sfx_puzzle_piece_pickup" : "sfx_puzzle_pickup_paper"), count);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
        ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
    }
}

// A drop at 40 pixels stays where it lies, above the other loose pieces,
// with the puzzle's drop sound; a locked piece cannot be picked again.
TEST_F(DragHomeTest, AFarDropStaysLooseAndALockedPieceStaysPut)
{
    for (bool collar : {true, false}) {
        SCOPED_TRACE(collar ? "collar" : "ashtray");
        audio->played.clear();
        DragHomePuzzle* puzzle = open(collar);
        dragTo(puzzle, 0, 24, 32);
        const TVK::SmartPtr<Sprite> piece = puzzle->getPieces().at(0);
        EXPECT_FALSE(puzzle->isLocked(0));
        EXPECT_EQ(piece->getPosition(), Point(puzzle->getOrigin().x + 24, puzzle->getOrigin().y + 32));
        EXPECT_EQ(piece->getDepth(), 2);
        EXPECT_EQ(audio->plays(&app, collar ? "sfx_puzzle_piece_place" : "sfx_puzzle_place_paper"), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 0);

        dragTo(puzzle, 1, 0, 0);
        ASSERT_TRUE(puzzle->isLocked(1));
        const Rect home = puzzle->getPieces().at(1)->getBounds();
        input.drag(home.left + 5, home.top + 5, home.left + 100, home.top + 200);
        EXPECT_FALSE(puzzle->isDragging());
        EXPECT_EQ(puzzle->getPieces().at(1)->getPosition(), puzzle->getOrigin());
        puzzle->completePuzzle();
        frames(1);
    }
}

TEST_F(DragHomeTest, TheRightButtonNeitherPicksNorDrops)
{
    DragHomePuzzle* puzzle = open(false);
    const Rect b = puzzle->getPieces().at(3)->getBounds();
    const Point before = puzzle->getPieces().at(3)->getPosition();
    input.moveTo(b.left + 4, b.top + 4);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::RIGHT);
    input.moveTo(b.left + 40, b.top + 40);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(puzzle->getPieces().at(3)->getPosition(), before);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);

    dragTo(puzzle, 3, 0, 0, false);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_TRUE(puzzle->isDragging());
    EXPECT_FALSE(puzzle->isLocked(3));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_TRUE(puzzle->isLocked(3));
}

// Collar: the gem freezes while the pointer is outside the pad less 20
// pixels and jumps back under the pointer, grip kept, when it returns.
TEST_F(DragHomeTest, TheCollarGemFreezesWhileThePointerIsOutside)
{
    DragHomePuzzle* collar = open(true);
    const TVK::SmartPtr<Sprite> gem = collar->getPieces().at(5);
    const Rect b = gem->getBounds();
    const int gx = b.left + 3, gy = b.top + 3;
    const Point grip(static_cast<float>(gx) - gem->getX(), static_cast<float>(gy) - gem->getY());
    input.moveTo(gx, gy);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    input.moveTo(400, 300);
    EXPECT_EQ(gem->getPosition(), Point(400 - grip.x, 300 - grip.y));
    // x 697 is the area's right edge, outside; 696 inside.
    input.moveTo(697, 300);
    EXPECT_EQ(gem->getPosition(), Point(400 - grip.x, 300 - grip.y));
    input.moveTo(500, 59);
    EXPECT_EQ(gem->getPosition(), Point(400 - grip.x, 300 - grip.y));
    input.moveTo(696, 60);
    EXPECT_EQ(gem->getPosition(), Point(696 - grip.x, 60 - grip.y));
    EXPECT_EQ(gem->getDepth(), 2);
}

// Ashtray: a move that would take the piece's picture past x 175 is undone
// whole; the piece stays at its last place inside.
TEST_F(DragHomeTest, TheAshtrayPieceStopsAtTheEdgeOfItsArea)
{
    DragHomePuzzle* tray = open(false);
    const TVK::SmartPtr<Sprite> piece = tray->getPieces().at(0);
    const Rect b = piece->getBounds();
    const int gx = b.left + 2, gy = b.top + 2;
    input.moveTo(gx, gy);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    // Picture left edge exactly at 175: allowed.
    input.moveTo(175 + 2, gy);
    EXPECT_EQ(piece->getBounds().left, 175);
    const Point kept = piece->getPosition();
    input.moveTo(175 + 1, gy + 30);
    EXPECT_EQ(piece->getPosition(), kept);
    input.moveTo(300, 599);
    EXPECT_EQ(piece->getPosition(), kept) << "the picture would reach below the screen";
    input.moveTo(300, 300);
    EXPECT_EQ(piece->getBounds().left, 298);
}

// Gems of one group (the suffix's digit) take any free setting of the
// group, whatever gem it was cut for; a setting of another group takes none,
// though the gem's own home is as far away. The ashtray's shards stay each
// for its own place. A drop at (sx, sy) + (jx, jy) puts the piece's square
// on the setting's, shifted by the jitter.
TEST_F(DragHomeTest, APieceLocksOnlyIntoAFreeSettingOfItsKind)
{
    const struct {
        bool collar;
        int piece, setting;
        int dx, dy;   // from the piece's home to the setting's (fixture layout)
        bool locks;
    } cases[] = {
        {true, 0, 1, 80, 0, true},       // 1a into 1b's setting
        {true, 4, 2, -160, 0, true},     // 2c into 2a's
        {true, 9, 11, -240, 100, true},  // 5a into 5c's, on the next row
        {true, 12, 13, 80, 0, true},     // 6a into 6b's
        {true, 5, 7, 160, 0, false},     // 3a onto 4a's
        {true, 10, 3, 240, -200, false},  // 5b onto 2b's
        {false, 0, 1, 80, 0, false},     // a shard on another's place
        {false, 5, 6, 80, 0, false},
    };
    for (bool collar : {true, false}) {
        SCOPED_TRACE(collar ? "collar" : "ashtray");
        DragHomePuzzle* puzzle = open(collar);
        for (const auto& c : cases) {
            if (c.collar != collar)
                continue;
            SCOPED_TRACE(testing::Message() << c.piece << " on " << c.setting);
            dragTo(puzzle, c.piece, c.dx + 15, c.dy - 10);
            const TVK::SmartPtr<Sprite> piece = puzzle->getPieces().at(c.piece);
            EXPECT_EQ(puzzle->isLocked(c.piece), c.locks);
            if (c.locks) {
                EXPECT_EQ(puzzle->getSettingOf(c.piece), c.setting);
                EXPECT_EQ(puzzle->getHolderOf(c.setting), c.piece);
                EXPECT_EQ(piece->getPosition(), puzzle->getOrigin());
                EXPECT_EQ(piece->getImage().get(),
                          app.getImage((std::string("c01_collar_gem") + GEM_SUFFIXES[c.setting] + "_l").c_str())
                              .get());
            } else {
                EXPECT_EQ(puzzle->getSettingOf(c.piece), DragHomePuzzle::NO_SETTING);
                EXPECT_EQ(puzzle->getHolderOf(c.setting), DragHomePuzzle::NO_SETTING);
                EXPECT_EQ(piece->getPosition(),
                          Point(puzzle->getOrigin().x + c.dx + 15, puzzle->getOrigin().y + c.dy - 10));
                EXPECT_EQ(piece->getDepth(), 2);
            }
        }
        // The shards still fit their own places.
        if (!collar) {
            dragTo(puzzle, 0, 0, 0);
            dragTo(puzzle, 5, 10, 10);
            EXPECT_TRUE(puzzle->isLocked(0));
            EXPECT_TRUE(puzzle->isLocked(5));
        }
        puzzle->completePuzzle();
        frames(1);
    }
}

// A gem dropped on a seated one, of its own group or another, glides back to
// where it was picked up; the seated gem keeps its setting and picture.
TEST_F(DragHomeTest, ADropOnATakenSettingIsRefused)
{
    const struct {
        int piece;
        int dx, dy;   // from its home to setting 0 (1a's), in the fixture
    } cases[] = {{1, -80, 0}, {2, -160, 0}, {8, -240, -100}};
    DragHomePuzzle* puzzle = open(true);
    dragTo(puzzle, 0, 0, 0);
    ASSERT_TRUE(puzzle->isLocked(0));
    const TVK::SmartPtr<Sprite> seated = puzzle->getPieces().at(0);
    const TVK::SmartPtr<Image> seatedLook = app.getImage("c01_collar_gem1a_l");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        audio->played.clear();
        const TVK::SmartPtr<Sprite> gem = puzzle->getPieces().at(c.piece);
        const Point pickup = gem->getPosition();
        dragTo(puzzle, c.piece, c.dx + 5, c.dy + 5);
        frames(10);
        EXPECT_FALSE(puzzle->isLocked(c.piece));
        EXPECT_EQ(gem->getPosition(), pickup);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 0);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 1);
        EXPECT_EQ(puzzle->getHolderOf(0), 0);
        EXPECT_EQ(seated->getPosition(), puzzle->getOrigin());
        EXPECT_EQ(seated->getImage().get(), seatedLook.get());
    }
    // Still free to go elsewhere: 1b into its own setting.
    dragTo(puzzle, 1, 0, 0);
    EXPECT_EQ(puzzle->getSettingOf(1), 1);
}

// A gem dropped clear of every setting lies where it was dropped once a
// refused drop's glide would be over, as does a gem dropped on a free
// setting of another group.
TEST_F(DragHomeTest, ADropAwayFromEverySettingStaysWhereItLies)
{
    DragHomePuzzle* puzzle = open(true);
    const struct {
        int piece;
        int dx, dy;   // from the origin
    } drops[] = {{5, 200, 200}, {6, 24, 32}, {7, -80, 0}};   // far off, 40 from home, on 3b's setting
    for (const auto& d : drops) {
        SCOPED_TRACE(d.piece);
        dragTo(puzzle, d.piece, d.dx, d.dy);
        frames(20);
        EXPECT_FALSE(puzzle->isLocked(d.piece));
        EXPECT_EQ(puzzle->getPieces().at(d.piece)->getPosition(),
                  Point(puzzle->getOrigin().x + d.dx, puzzle->getOrigin().y + d.dy));
    }
}

// A gem pressed where the pointer may not lead it (the collar's edge, outside
// its picture less 20 pixels) and held when the menu opens goes back to its
// pick-up place, though the move back to the press is refused.
TEST_F(DragHomeTest, AGemPressedOutsideItsAreaGoesHomeWhenTheMenuInterrupts)
{
    DragHomePuzzle* puzzle = open(true);
    const TVK::SmartPtr<Sprite> gem = puzzle->getPieces().at(0);
    // The gem's square (40, 40 .. 62, 64 of its picture) reaches 10 pixels
    // left of the area.
    gem->setPosition(puzzle->getOrigin().x - 30, puzzle->getOrigin().y + 200);
    const Point pickup = gem->getPosition();
    const Rect square = gem->getBounds();
    ASSERT_LT(square.left + 2, puzzle->getDragArea().left);
    input.moveTo(square.left + 2, square.top + 5);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_TRUE(puzzle->isDragging());
    input.moveTo(450, 300);
    ASSERT_NE(gem->getPosition(), pickup);
    // Let go over the menu button, which takes the release.
    input.moveTo(25, 566);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    ASSERT_NE(topAs<DVInGameMenu>(), nullptr);
    app.getTopMode()->endMode();
    frames(20);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_FALSE(puzzle->isLocked(0));
    EXPECT_EQ(gem->getPosition(), pickup);
}

// Settings closer together than the snap distance, so that "nearest"
// decides: 1a's and 1b's 30 pixels apart, 2a's, 2b's and 3a's 30 apart in a
// row; the other gems' homes on rows below, 80 pixels apart.
class CloseSettingsTest : public DragHomeTest {
protected:
    CloseSettingsTest()
    {
        for (int i = 0; i < PuzzleCollar::GEM_COUNT; ++i) {
            const std::string name = std::string("c01_collar_gem") + GEM_SUFFIXES[i];
            const Rect home = closeHome(i);
            app.cacheImage(name.c_str(), layerPicture(TVK::List<Rect>(home), 460, 520), true);
            app.cacheImage((name + "_l").c_str(), layerPicture(TVK::List<Rect>(home), 460, 520), true);
        }
    }
    static Rect closeHome(int i)
    {
        // The top row's left edges.
        const struct {
            int piece, left;
        } row[] = {{0, 40}, {1, 70}, {2, 200}, {3, 230}, {5, 260}};
        for (const auto& r : row)
            if (r.piece == i)
                return Rect(r.left, 40, r.left + 22, 64);
        return Rect(40 + 80 * (i % 5), 120 + 80 * (i / 5), 62 + 80 * (i % 5), 144 + 80 * (i / 5));
    }
    // Drops the gem jx pixels right of where it would cover the setting.
    void dropBeside(DragHomePuzzle* puzzle, int piece, int setting, int jx)
    {
        const Point to = puzzle->settingPosition(piece, setting);
        dragTo(puzzle, piece, static_cast<int>(to.x - puzzle->getOrigin().x) + jx,
               static_cast<int>(to.y - puzzle->getOrigin().y));
    }
};

TEST_F(CloseSettingsTest, ADropGoesToTheNearestSettingWithinReach)
{
    DragHomePuzzle* puzzle = open(true);
    // 2c 12 pixels left of 2b's setting, 18 from 2a's: 2b's, the later one.
    dropBeside(puzzle, 4, 3, -12);
    EXPECT_EQ(puzzle->getSettingOf(4), 3);
    // 1b 12 pixels right of 1a's setting, 18 from its own: 1a's, the
    // earlier one.
    dropBeside(puzzle, 1, 0, 12);
    EXPECT_EQ(puzzle->getSettingOf(1), 0);
    // 3b 12 pixels right of 2b's setting (taken), 18 from 3a's (free, its
    // own group's): the nearest is taken, and the gem glides back.
    const TVK::SmartPtr<Sprite> gem = puzzle->getPieces().at(6);
    const Point pickup = gem->getPosition();
    dropBeside(puzzle, 6, 3, 12);
    frames(20);
    EXPECT_FALSE(puzzle->isLocked(6));
    EXPECT_EQ(puzzle->getHolderOf(5), DragHomePuzzle::NO_SETTING);
    EXPECT_EQ(gem->getPosition(), pickup);
}

// Every gem set into another setting of its group: solved, since every
// setting holds a gem of its kind.
TEST_F(DragHomeTest, TheCollarIsSolvedWithTheGemsOfEachGroupSwapped)
{
    // Each gem's target setting and the offset from its home to it
    // (fixture layout), round each group.
    const struct {
        int piece, setting, dx, dy;
    } moves[] = {{0, 1, 80, 0},       {1, 0, -80, 0},   {2, 3, 80, 0},      {3, 4, 80, 0},
                 {4, 2, -160, 0},     {5, 6, 80, 0},    {6, 5, -80, 0},     {7, 8, 80, 0},
                 {8, 7, -80, 0},      {9, 10, -320, 100}, {10, 11, 80, 0},  {11, 9, 240, -100},
                 {12, 13, 80, 0},     {13, 12, -80, 0}};
    DragHomePuzzle* puzzle = open(true);
    for (const auto& m : moves) {
        EXPECT_FALSE(puzzle->isSolved());
        dragTo(puzzle, m.piece, m.dx, m.dy);
        EXPECT_EQ(puzzle->getSettingOf(m.piece), m.setting) << m.piece;
    }
    frames(1);
    EXPECT_TRUE(puzzle->isSolved());
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

}  // namespace

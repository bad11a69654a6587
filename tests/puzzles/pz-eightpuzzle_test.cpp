// The turning-tile box: the lid stood upright with left and right clicks,
// which tiles a click turns and by how much, and the guards that keep a lid
// solvable and the box from opening twice.
#include "pz-eightpuzzle.h"

#include "puzzlefixture.h"

#include <cmath>

namespace {

const int TILE = 75;
// SDL's middle button.
const int MIDDLE = 2;
// Frames that see a quarter turn through (0.25 s) and its end notified.
const int TURN_FRAMES = 10;

class EightPuzzleTest : public PuzzleTest {
protected:
    EightPuzzleTest()
    {
        for (const char* name : {"c02_box", "c02_box_complete", "c02_box_opened"})
            app.cachePicture(name, 440, 400);
        for (int n = 1; n <= TileLid::TILES; ++n)
            app.cachePicture("c02_box_piece" + std::to_string(n), TILE, TILE, Color(150, 110, 60, 255), true);
    }

    EightPuzzle* open() { return launch<EightPuzzle>("c02_box"); }

    void clickTile(int tile, int sdlButton)
    {
        const Point c = EightPuzzle::tileCentre(tile);
        input.click(static_cast<int>(c.x), static_cast<int>(c.y), sdlButton);
    }
    static float rotation(EightPuzzle* box, int tile) { return box->getTiles().at(tile)->getRotation(); }
    // Every tile at rest shows its quarters.
    static void expectShown(EightPuzzle* box)
    {
        for (int t = 0; t < TileLid::TILES; ++t)
            EXPECT_EQ(rotation(box, t), 90.0f * box->getLid().quarters(t)) << t;
    }
    int countSprites(EightPuzzle* box, const char* picture)
    {
        int count = 0;
        const TVK::List<TVK::SmartPtr<Sprite>> sprites = box->getSprites();
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
            count += n->value->getImage().get() == app.getImage(picture).get();
        return count;
    }
    // Plays the lid's solution but for its last click.
    void playAllButLast(EightPuzzle* box, TileLid::Click& last)
    {
        std::vector<TileLid::Click> clicks = box->getLid().solution();
        ASSERT_FALSE(clicks.empty());
        last = clicks.back();
        clicks.pop_back();
        for (const TileLid::Click& click : clicks) {
            clickTile(click.tile, click.quarters > 0 ? SdlInput::LEFT : SdlInput::RIGHT);
            frames(TURN_FRAMES);
        }
    }
};

TEST_F(EightPuzzleTest, TheDealtLidIsTurnedUprightWithLeftAndRightClicks)
{
    for (int round = 0; round < 3; ++round) {
        EightPuzzle* box = open();
        ASSERT_NE(box, nullptr);
        // The sting holds the solved box on the screen until released.
        audio->holdChannel = true;
        EXPECT_EQ(box->getOrigin(), Point(267.0f, 100.0f));
        int upright = 0;
        for (int t = 0; t < TileLid::TILES; ++t) {
            const int q = box->getLid().quarters(t);
            EXPECT_TRUE(q >= 0 && q <= 3) << t;
            upright += TileLid::isUpright(q);
            EXPECT_EQ(box->getTiles().at(t)->getPosition(), EightPuzzle::tileCentre(t));
        }
        EXPECT_LE(upright, 3);
        expectShown(box);

        const std::vector<TileLid::Click> clicks = box->getLid().solution();
        for (size_t i = 0; i < clicks.size(); ++i) {
            EXPECT_FALSE(box->PuzzleMode::isSolved());
            clickTile(clicks[i].tile, clicks[i].quarters > 0 ? SdlInput::LEFT : SdlInput::RIGHT);
            frames(TURN_FRAMES);
            expectShown(box);
        }
        EXPECT_TRUE(box->isSolved());
        EXPECT_TRUE(box->PuzzleMode::isSolved());
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_combination_right"), round + 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), round + 1);
        EXPECT_EQ(countSprites(box, "c02_box_opened"), 1);
        // Solved: clicks turn nothing any more.
        clickTile(4, SdlInput::LEFT);
        EXPECT_FALSE(box->isTurning(4));
        audio->playing = false;
        expectCompletedToScene();
    }
}

TEST_F(EightPuzzleTest, TheTilesStandInTheirGrid)
{
    EightPuzzle* box = open();
    ASSERT_NE(box, nullptr);
    const Point centres[TileLid::TILES] = {
        Point(410.0f, 225.0f), Point(485.0f, 225.0f), Point(560.0f, 225.0f),
        Point(410.0f, 300.0f), Point(485.0f, 300.0f), Point(560.0f, 300.0f),
        Point(410.0f, 375.0f), Point(485.0f, 375.0f), Point(560.0f, 375.0f),
    };
    for (int t = 0; t < TileLid::TILES; ++t)
        EXPECT_EQ(box->getTiles().at(t)->getPosition(), centres[t]) << t;
}

// Passes are drawn again while more than three tiles came out upright.
TEST(TileLid, NoDealStartsWithMoreThanThreeTilesUpright)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        TVK::Random random;
        random.seed(seed);
        TileLid lid;
        lid.scramble(random);
        int upright = 0;
        for (int t = 0; t < TileLid::TILES; ++t)
            upright += TileLid::isUpright(lid.quarters(t));
        EXPECT_LE(upright, 3) << seed;
    }
}

TEST_F(EightPuzzleTest, AClickTurnsTheTileAndTheOneAboveOnly)
{
    EightPuzzle* box = open();
    const struct {
        int tile;
        int button;
        int turn;  // quarters for the tile and the one above
        int above;  // -1 in the top row
    } rows[] = {
        {1, SdlInput::LEFT, 1, -1},  {2, SdlInput::RIGHT, -1, -1}, {4, SdlInput::LEFT, 1, 1},
        {8, SdlInput::RIGHT, -1, 5}, {6, SdlInput::LEFT, 1, 3},    {7, MIDDLE, 0, 4},
    };
    for (const auto& row : rows) {
        int before[TileLid::TILES];
        for (int t = 0; t < TileLid::TILES; ++t)
            before[t] = box->getLid().quarters(t);
        const int slides = audio->plays(&app, "sfx_puzzle_piece_slide");
        clickTile(row.tile, row.button);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), slides + 1) << row.tile;
        EXPECT_EQ(box->getTiles().at(row.tile)->getDepth(), EightPuzzle::TURN_DEPTH) << row.tile;
        frames(TURN_FRAMES);
        for (int t = 0; t < TileLid::TILES; ++t) {
            const int expected = before[t] + (t == row.tile || t == row.above ? row.turn : 0);
            EXPECT_EQ(box->getLid().quarters(t), expected) << "click on " << row.tile << ", tile " << t;
            EXPECT_EQ(box->getTiles().at(t)->getDepth(), EightPuzzle::TILE_DEPTH) << t;
        }
        expectShown(box);
    }
    // Four left clicks bring a top tile back where it was.
    const float start = rotation(box, 0);
    for (int i = 0; i < 4; ++i) {
        clickTile(0, SdlInput::LEFT);
        frames(TURN_FRAMES);
    }
    EXPECT_EQ(rotation(box, 0), start + 360.0f);
    EXPECT_EQ(std::fmod(rotation(box, 0) - start, 360.0f), 0.0f);
    // A quarter back is not upright, a whole turn back is.
    EXPECT_FALSE(TileLid::isUpright(-1));
    EXPECT_TRUE(TileLid::isUpright(-4));
    EXPECT_TRUE(TileLid::isUpright(8));
}

// A second click amid a turn, on the tile or on the one below it, would
// leave the tile between right angles for good: it is refused, silently.
TEST_F(EightPuzzleTest, TilesStillTurningTakeNoClick)
{
    EightPuzzle* box = open();
    clickTile(1, SdlInput::LEFT);
    frames(2);
    const float midway = rotation(box, 1);
    EXPECT_NE(std::fmod(midway, 90.0f), 0.0f);
    const int slides = audio->plays(&app, "sfx_puzzle_piece_slide");
    const int q1 = box->getLid().quarters(1), q4 = box->getLid().quarters(4);
    clickTile(1, SdlInput::LEFT);
    clickTile(4, SdlInput::RIGHT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), slides);
    EXPECT_EQ(box->getLid().quarters(1), q1);
    EXPECT_EQ(box->getLid().quarters(4), q4);
    EXPECT_FALSE(box->isTurning(4));
    frames(TURN_FRAMES);
    expectShown(box);
    // At rest the tile below turns again, and the one above with it.
    clickTile(4, SdlInput::RIGHT);
    frames(TURN_FRAMES);
    EXPECT_EQ(box->getLid().quarters(4), q4 - 1);
    EXPECT_EQ(box->getLid().quarters(1), q1 - 1);
    expectShown(box);
}

// The last click's two turns end in one frame, and a skip may come amid a
// turn: the box opens once and completes once.
TEST_F(EightPuzzleTest, TheBoxOpensOnceWhenTurnsEndTogetherOrASkipComesAmidATurn)
{
    for (bool skip : {false, true}) {
        EightPuzzle* box = open();
        TileLid::Click last{};
        playAllButLast(box, last);
        EXPECT_FALSE(box->PuzzleMode::isSolved());
        // Make the last click one that turns two tiles: the tile below
        // a quarter back, then the top tile to a quarter short, so that one
        // left click on the lower tile stands both upright.
        if (last.tile < TileLid::SIZE) {
            const int lower = last.tile + TileLid::SIZE;
            clickTile(lower, SdlInput::RIGHT);
            frames(TURN_FRAMES);
            while ((box->getLid().quarters(last.tile) % 4 + 4) % 4 != 3) {
                clickTile(last.tile, SdlInput::LEFT);
                frames(TURN_FRAMES);
            }
            last = {lower, 1};
        }
        ASSERT_FALSE(box->PuzzleMode::isSolved());
        audio->holdChannel = true;
        clickTile(last.tile, last.quarters > 0 ? SdlInput::LEFT : SdlInput::RIGHT);
        EXPECT_FALSE(box->PuzzleMode::isSolved()) << "solved before the turns ended";
        if (skip) {
            frames(2);
            box->onCustomMessage(PuzzleMode::MSG_COMPLETE);
            EXPECT_TRUE(box->PuzzleMode::isSolved());
        }
        frames(TURN_FRAMES);
        EXPECT_TRUE(box->PuzzleMode::isSolved());
        EXPECT_EQ(countSprites(box, "c02_box_opened"), 1) << skip;
        const size_t notes = scene->notes.size();
        audio->playing = false;
        audio->holdChannel = false;
        frames(3);
        EXPECT_EQ(app.getTopMode(), scene);
        EXPECT_EQ(scene->notes.size(), notes + 1) << skip;
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_combination_right"), 2);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 2);
}

// With less time left than the skip costs, the box spent the skip, opened
// and then ran out of time during its sting instead of completing.
TEST_F(EightPuzzleTest, ASkipWithLessTimeLeftThanItCostsStillCompletesTheBox)
{
    currentPlayer()->m_nSkips = 1;
    EightPuzzle* box = open();
    ASSERT_NE(box, nullptr);
    audio->holdChannel = true;
    g_fCaseClock = 120.0f;
    skip(box);
    EXPECT_EQ(currentPlayer()->m_nSkips, 0);
    EXPECT_TRUE(box->PuzzleMode::isSolved());
    EXPECT_EQ(countSprites(box, "c02_box_opened"), 1);
    // The opening plays out under the spent clock.
    frames(10);
    EXPECT_EQ(app.getTopMode(), box);
    audio->playing = false;
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
    EXPECT_FALSE(scene->isAborted());
}

}  // namespace

// The mahjong tiles: which tile a place takes and how far a drop reaches
// (the rule), and through input the pattern filled, the twin tiles, the
// tiles that fit nowhere, the wait for continue after the solution, and a
// solution without a solve-later button.
#include "pz-mahjong.h"

#include "puzzlefixture.h"

#include "custombutton.h"
#include "dvhelpers.h"

#include <vector>

namespace {

TEST(MahjongPlacesTest, TileNFitsPlaceNAndTheTwinsFitEachOther)
{
    const struct {
        int tile, place;
        bool fits;
    } cases[] = {{0, 0, true},   {23, 23, true},  {3, 3, true},   {3, 12, true}, {12, 3, true}, {12, 12, true},
                 {3, 4, false},  {4, 12, false},  {0, 1, false},  {24, 0, false}, {28, 23, false}, {24, 24, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MahjongPlaces::matches(c.tile, c.place), c.fits) << c.tile << " on " << c.place;
}

// A place 40 x 54 at (100, 100): its reach is x 110..130, y 90..164.
TEST(MahjongPlacesTest, ADropReachesOnlyPastTenPixelsSidewaysButTenPixelsBeyondVertically)
{
    const Rect place(100, 100, 140, 154);
    const struct {
        Rect tile;
        bool reaches;
    } cases[] = {
        {Rect(100, 100, 140, 154), true},  // right on it
        {Rect(70, 100, 110, 154), false},  // overlaps by 10 at the left
        {Rect(71, 100, 111, 154), true},   // by 11
        {Rect(130, 100, 170, 154), false}, // by 10 at the right
        {Rect(129, 100, 169, 154), true},
        {Rect(100, 37, 140, 91), true},    // 9 pixels above
        {Rect(100, 36, 140, 90), false},   // 10 above: only touches
        {Rect(100, 163, 140, 217), true},  // 9 below
        {Rect(100, 164, 140, 218), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MahjongPlaces::reaches(c.tile, place), c.reaches)
            << c.tile.left << "," << c.tile.top << "-" << c.tile.right << "," << c.tile.bottom;
}

TEST(MahjongPlacesTest, TheFirstReachedPlaceThatTakesTheTileWins)
{
    MahjongPlaces places;
    TVK::List<Rect> rects;
    for (int i = 0; i < MahjongPlaces::PLACE_COUNT; ++i)
        rects.append(Rect(44 * (i % 6), 60 * (i / 6), 44 * (i % 6) + 40, 60 * (i / 6) + 54));
    // Over places 4 and 5 (0-based): tile 5 passes 4 by and lands on 5.
    const Rect overFourAndFive(200, 0, 240, 54);
    EXPECT_EQ(places.placeFor(5, overFourAndFive, rects), 5);
    EXPECT_EQ(places.placeFor(4, overFourAndFive, rects), 4);
    EXPECT_EQ(places.placeFor(7, overFourAndFive, rects), -1);
    // A filled place takes nothing more, not even its twin.
    places.fill(3);
    EXPECT_EQ(places.placeFor(3, rects.at(3), rects), -1);
    EXPECT_EQ(places.placeFor(12, rects.at(3), rects), -1);
    EXPECT_EQ(places.placeFor(12, rects.at(12), rects), 12);
}

class PuzzleMahjongTest : public PuzzleTest {
protected:
    // Board 600 x 580: corner (187, 10). Places six to a row on the left,
    // tiles five to a row on the right, each 40 x 54.
    PuzzleMahjongTest()
    {
        app.cachePicture("c12_mahjong_bg", 600, 580);
        for (int i = 0; i < MahjongPlaces::TILE_COUNT; ++i)
            app.cacheImage(TVK::String::format("c12_mahjong_piece%02d", i + 1),
                           layerPicture(TVK::List<Rect>(tileRect(i)), 600, 580), true);
        for (int i = 0; i < MahjongPlaces::PLACE_COUNT; ++i)
            app.cacheImage(TVK::String::format("c12_mahjong_symbol%02d", i + 1),
                           layerPicture(TVK::List<Rect>(placeRect(i)), 600, 580), true);
        app.cachePicture("c12_mahjong_text", 600, 580);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("pz_btn_continue_") + state, 150, 42);
    }

    static Rect tileRect(int i)
    {
        return Rect(330 + 50 * (i % 5), 30 + 64 * (i / 5), 370 + 50 * (i % 5), 84 + 64 * (i / 5));
    }
    static Rect placeRect(int i)
    {
        return Rect(20 + 44 * (i % 6), 40 + 60 * (i / 6), 60 + 44 * (i % 6), 94 + 60 * (i / 6));
    }

    // Drags the tile by its centre until its bounds stand at the place's
    // plus the offset (board rectangles, so both shift by the corner).
    void dropOn(int tile, int place, int dx = 0, int dy = 0)
    {
        const Rect from = tileRect(tile), to = placeRect(place);
        const int x = 187 + (from.left + from.right) / 2, y = 10 + (from.top + from.bottom) / 2;
        input.drag(x, y, x + to.left - from.left + dx, y + to.top - from.top + dy);
    }
};

// Every place filled, with the twins straight or swapped: the lock sound
// for each, the last one solves; the clock then stands, continue replaces
// solve later, the text fades in after half a second, and only continue
// ends the puzzle.
TEST_F(PuzzleMahjongTest, FillingEveryPlaceSolvesAndContinueEndsIt)
{
    for (bool swapTwins : {false, true}) {
        SCOPED_TRACE(swapTwins ? "twins swapped" : "straight");
        audio->played.clear();
        PuzzleMahjong* puzzle = launch<PuzzleMahjong>("c12_mahjong");
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getOrigin(), Point(187.0f, 10.0f));
        for (int place = 0; place < MahjongPlaces::PLACE_COUNT; ++place) {
            EXPECT_EQ(puzzle->getPuzzleState(), PuzzleMahjong::STATE_PLAYING);
            int tile = place;
            if (swapTwins && (place == 3 || place == 12))
                tile = place == 3 ? 12 : 3;
            dropOn(tile, place, place % 2 ? 5 : -3, place % 3 ? 8 : 0);
            EXPECT_TRUE(puzzle->isPlaced(place)) << place;
            EXPECT_FALSE(puzzle->isTileLoose(tile)) << tile;
        }
        EXPECT_TRUE(puzzle->isSolved());
        EXPECT_EQ(puzzle->getPuzzleState(), PuzzleMahjong::STATE_SOLVED);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), MahjongPlaces::PLACE_COUNT);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
        ASSERT_NE(puzzle->getContinueButton().get(), nullptr);
        EXPECT_EQ(puzzle->getSolveLaterButton().get(), nullptr);
        EXPECT_EQ(puzzle->getContinueButton()->getPosition(), Point(380.0f, 540.0f));

        const float clock = g_fCaseClock;
        frames(8);
        EXPECT_EQ(puzzle->getText().get(), nullptr);
        frames(8);
        EXPECT_EQ(puzzle->getPuzzleState(), PuzzleMahjong::STATE_TEXT);
        ASSERT_NE(puzzle->getText().get(), nullptr);
        frames(16);
        EXPECT_FLOAT_EQ(puzzle->getText()->getOpacity(), 1.0f);
        for (int place = 0; place < MahjongPlaces::PLACE_COUNT; ++place)
            EXPECT_FLOAT_EQ(puzzle->getSymbols().at(place)->getOpacity(), 1.0f) << place;
        frames(200);
        EXPECT_EQ(app.getTopMode(), puzzle);
        EXPECT_EQ(g_fCaseClock, clock);

        input.click(390, 550);
        ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
    }
}

// The last five fit nowhere; a wrong tile on a place, or a right one that
// only grazes it, slides home in half a second and cannot be caught on the
// way.
TEST_F(PuzzleMahjongTest, TilesThatDoNotFitSlideHomeAndCannotBeCaughtMeanwhile)
{
    PuzzleMahjong* puzzle = launch<PuzzleMahjong>("c12_mahjong");
    ASSERT_NE(puzzle, nullptr);
    for (int tile = 24; tile < MahjongPlaces::TILE_COUNT; ++tile) {
        for (int place : {0, 7, 23}) {
            dropOn(tile, place);
            frames(16);
            EXPECT_EQ(puzzle->getTiles().at(tile)->getPosition(), Point(187.0f, 10.0f)) << tile;
        }
    }
    // Tile 2 over place 1, and tile 2 only 10 pixels into its own place.
    dropOn(2, 1);
    EXPECT_FALSE(puzzle->isPlaced(1));
    frames(16);
    dropOn(2, 2, -30, 0);
    EXPECT_FALSE(puzzle->isPlaced(2));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 17);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 0);

    // Caught while sliding: nothing is picked up.
    frames(4);
    const Point sliding = puzzle->getTiles().at(2)->getPosition();
    EXPECT_NE(sliding, Point(187.0f, 10.0f));
    const int before = audio->plays(&app, "sfx_puzzle_piece_pickup");
    const Rect b = puzzle->getTiles().at(2)->getBounds();
    input.moveTo((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), before);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    frames(16);
    EXPECT_EQ(puzzle->getTiles().at(2)->getPosition(), Point(187.0f, 10.0f));
    // Home again it can be placed, and a taken tile cannot be picked again.
    dropOn(2, 2);
    EXPECT_TRUE(puzzle->isPlaced(2));
    const Rect taken = placeRect(2);
    input.moveTo(187 + taken.left + 20, 10 + taken.top + 20);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
}

// Removing the solve-later button that a single-puzzle step never made
// crashed the solution; continue is shown all the same.
TEST_F(PuzzleMahjongTest, SolvingWithoutSolveLaterShowsContinue)
{
    bool done = false;
    PuzzleMahjong* puzzle = new PuzzleMahjong(&done, "c12_mahjong");
    puzzle->setSolveLaterEnabled(false);
    app.pushMode(puzzle);
    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(puzzle->getSolveLaterButton().get(), nullptr);
    for (int place = 0; place < MahjongPlaces::PLACE_COUNT; ++place)
        dropOn(place, place);
    EXPECT_EQ(puzzle->getPuzzleState(), PuzzleMahjong::STATE_SOLVED);
    ASSERT_NE(puzzle->getContinueButton().get(), nullptr);
    frames(20);
    input.click(390, 550);
    frames(1);
    EXPECT_NE(app.getTopMode(), puzzle);
    EXPECT_FALSE(done);
}

// Solve later before the pattern is full parks the puzzle with its scene;
// only after the solution does the same command complete it.
TEST_F(PuzzleMahjongTest, SolveLaterWhilePlayingParksThePuzzle)
{
    PuzzleMahjong* puzzle = launch<PuzzleMahjong>("c12_mahjong");
    ASSERT_NE(puzzle, nullptr);
    dropOn(0, 0);
    ASSERT_TRUE(puzzle->isPlaced(0));
    const Point centre = puzzle->getSolveLaterButton()->getBounds().getCenter();
    input.click(static_cast<int>(centre.x), static_cast<int>(centre.y));
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
    ASSERT_FALSE(scene->notes.empty());
    EXPECT_EQ(scene->notes.back().first, static_cast<int>(SuspendableMode::NOTIFY_PUT_ASIDE));
    EXPECT_EQ(scene->findSuspended("c12_mahjong"), puzzle);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 0);
}

// Right-button presses and drags move nothing.
TEST_F(PuzzleMahjongTest, OnlyTheLeftButtonPicksUp)
{
    PuzzleMahjong* puzzle = launch<PuzzleMahjong>("c12_mahjong");
    const Rect from = tileRect(0);
    input.moveTo(187 + from.left + 20, 10 + from.top + 20);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::RIGHT);
    input.moveTo(187 + 30, 10 + 60);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(puzzle->getTiles().at(0)->getPosition(), Point(187.0f, 10.0f));
    EXPECT_FALSE(puzzle->isPlaced(0));
}

}  // namespace

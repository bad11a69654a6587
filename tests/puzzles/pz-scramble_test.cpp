// The torn note: the free place a release reaches and the shuffled starts
// (the board), and through input the six strips locked, a wrong strip
// pushed home by the next one, the picture's edge, and drops that reach no
// place.
#include "pz-scramble.h"

#include "puzzlefixture.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

TEST(ScrambleBoardTest, AReleaseGoesToTheFirstFreePlaceUnderFortyPixels)
{
    const bool none[6] = {false, false, false, false, false, false};
    bool firstTaken[6] = {true, false, false, false, false, false};
    const struct {
        Point at;
        const bool* taken;
        int place;
    } cases[] = {
        {Point(211, 60), none, 0},       {Point(250.9f, 60), none, 0},   {Point(251, 60), none, -1},
        {Point(211, 99), none, 0},       {Point(211, 100), none, 1},     {Point(234, 92), none, 0},     {Point(235, 92), none, -1},
        {Point(211, 100), firstTaken, 1}, {Point(211, 60), firstTaken, -1}, {Point(209, 446), none, 5},
        {Point(500, 300), none, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrambleBoard::placeNear(c.at, c.taken), c.place) << c.at.x << "," << c.at.y;
}

// Each opening swaps from the table itself, so every deal is a permutation
// of the six starts whatever came before.
TEST(ScrambleBoardTest, EveryShuffleIsAPermutationOfTheStartTable)
{
    ScrambleBoard board;
    const std::vector<int> draws = {5, 0, 7, 3, 1, 2};
    size_t next = 0;
    board.shuffle([&] { return draws[next++]; });
    // 0<->5, 1<->0, 2<->1 (7 % 6), 3<->3, 4<->1, 5<->2.
    const int expected[6] = {1, 4, 0, 3, 2, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(board.start(i), ScrambleBoard::baseStart(expected[i])) << i;
    for (int round = 0; round < 3; ++round) {
        board.shuffle([] { return rand(); });
        std::set<std::pair<float, float>> seen;
        for (int i = 0; i < 6; ++i)
            seen.insert({board.start(i).x, board.start(i).y});
        EXPECT_EQ(seen.size(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(seen.count({ScrambleBoard::baseStart(i).x, ScrambleBoard::baseStart(i).y}), 1u);
    }
}

class PuzzleScrambleTest : public PuzzleTest {
protected:
    // Picture 610 x 590: corner (182, 5), right edge 792. Strips 190 x 96.
    PuzzleScrambleTest()
    {
        app.cachePicture("c12_scramble_bg", 610, 590);
        for (int i = 1; i <= 6; ++i) {
            app.cachePicture(TVK::String::format("c12_scramble_%02d", i).c_str(), 190, 96);
            app.cachePicture(TVK::String::format("c12_scramble_%02d_c", i).c_str(), 190, 96);
        }
    }

    PuzzleScramble* open(unsigned seed = 7)
    {
        srand(seed);
        return launch<PuzzleScramble>("c12_scramble");
    }

    // Picks the strip 20 pixels into its corner and drags it so that its
    // corner ends at to; released unless told not to.
    void dragTo(PuzzleScramble* puzzle, int piece, const Point& to, bool release = true)
    {
        const Point at = puzzle->getPieces().at(piece)->getPosition();
        input.moveTo(static_cast<int>(at.x) + 20, static_cast<int>(at.y) + 20);
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        input.moveTo(static_cast<int>(to.x) + 20, static_cast<int>(to.y) + 20);
        if (release)
            input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    }
    static Point near(int piece, float dx, float dy)
    {
        const Point t = ScrambleBoard::target(piece);
        return Point(t.x + dx, t.y + dy);
    }
};

TEST_F(PuzzleScrambleTest, StripsStartOnTheShuffledTableAndTheDealChanges)
{
    std::set<std::vector<float>> deals;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        PuzzleScramble* puzzle = open(seed);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getArea(), Rect(182, 5, 792, 595));
        std::vector<float> deal;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(puzzle->getPieces().at(i)->getPosition(), puzzle->getBoard().start(i));
            EXPECT_EQ(puzzle->getPieces().at(i)->getDepth(), 2);
            EXPECT_FALSE(puzzle->getFinished().at(i)->isVisible());
            EXPECT_EQ(puzzle->getFinished().at(i)->getPosition(), near(i, 0, -1));
            deal.push_back(puzzle->getBoard().start(i).x);
        }
        deals.insert(deal);
        puzzle->completePuzzle();
        frames(1);
    }
    EXPECT_GT(deals.size(), 1u);
}

// Each strip released under 40 pixels from its own place locks there; the
// sixth solves, and the base completes the puzzle after the sting.
TEST_F(PuzzleScrambleTest, SixStripsOnTheirOwnPlacesSolve)
{
    PuzzleScramble* puzzle = open();
    const Point offsets[6] = {Point(0, 0), Point(39, 0), Point(-20, 30), Point(0, -39), Point(27, 27), Point(-1, 1)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(puzzle->isSolved());
        dragTo(puzzle, i, near(i, offsets[i].x, offsets[i].y));
        EXPECT_TRUE(puzzle->isLocked(i)) << i;
        EXPECT_FALSE(puzzle->getPieces().at(i)->isVisible()) << i;
        EXPECT_EQ(puzzle->getPieces().at(i)->getPosition(), ScrambleBoard::target(i)) << i;
    }
    EXPECT_TRUE(puzzle->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 6);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), 6);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

// A wrong strip stays on the free place it reached; the right one dropped
// there with the pointer over it sends it home from the drop point and
// locks. A locked place then passes a near release on to the next free one.
TEST_F(PuzzleScrambleTest, AWrongStripStaysUntilTheRightOnePushesItHome)
{
    PuzzleScramble* puzzle = open();
    dragTo(puzzle, 3, near(1, 10, 10));
    EXPECT_EQ(puzzle->getPieces().at(3)->getPosition(), ScrambleBoard::target(1));
    EXPECT_FALSE(puzzle->isLocked(3));
    EXPECT_FALSE(puzzle->isLocked(1));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 1);

    dragTo(puzzle, 1, near(1, 5, 5));
    EXPECT_TRUE(puzzle->isLocked(1));
    frames(8);
    EXPECT_EQ(puzzle->getPieces().at(3)->getPosition(), puzzle->getBoard().start(3));

    // Place 1 is locked: 35 pixels below it reaches place 2 (42 away), not
    // 1, so strip 4 goes home; strip 2 at the same spot fills place 2.
    dragTo(puzzle, 4, near(1, 0, 35));
    EXPECT_EQ(puzzle->getPieces().at(4)->getPosition(), near(1, 0, 35));
    frames(8);
    EXPECT_EQ(puzzle->getPieces().at(4)->getPosition(), puzzle->getBoard().start(4));
    dragTo(puzzle, 2, near(2, 0, -37));
    EXPECT_TRUE(puzzle->isLocked(2));
}

// A locked strip is hidden but its picture still reaches over the next
// place; were it found under the pointer first, the wrong strip lying there
// would never be sent home and two strips would share the place.
TEST_F(PuzzleScrambleTest, AHiddenLockedStripDoesNotShieldTheWrongOneBelowIt)
{
    PuzzleScramble* puzzle = open();
    dragTo(puzzle, 0, near(0, 0, 0));
    ASSERT_TRUE(puzzle->isLocked(0));
    dragTo(puzzle, 4, near(1, 0, 0));
    // Strip 1 picked by its own corner and let go with the pointer 10
    // pixels into place 1, where locked strip 0 overlaps it.
    const Point at = puzzle->getPieces().at(1)->getPosition();
    input.moveTo(static_cast<int>(at.x) + 20, static_cast<int>(at.y) + 5);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    input.moveTo(211 + 20, 137 + 5);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_TRUE(puzzle->isLocked(1));
    frames(8);
    EXPECT_EQ(puzzle->getPieces().at(4)->getPosition(), puzzle->getBoard().start(4));
    EXPECT_EQ(puzzle->getPieces().at(0)->getPosition(), ScrambleBoard::target(0));
}

// Against the picture's right edge the strip stops at the last place where
// it was wholly inside; a release far from every place glides home in 0.2
// s, and a strip caught on the way is the pointer's alone; the right button
// moves nothing.
TEST_F(PuzzleScrambleTest, TheEdgeHoldsTheStripAndFarDropsGlideHome)
{
    PuzzleScramble* puzzle = open();
    const Point start = puzzle->getPieces().at(2)->getPosition();
    dragTo(puzzle, 2, Point(600, start.y), false);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), Point(600, start.y));
    input.moveTo(600 + 20 + 5, static_cast<int>(start.y) + 20);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), Point(600, start.y));
    input.moveTo(602 + 20, static_cast<int>(start.y) + 20);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), Point(602, start.y));
    EXPECT_EQ(puzzle->getPieces().at(2)->getDepth(), 3);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_EQ(puzzle->getPieces().at(2)->getDepth(), 2);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 1);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), Point(602, start.y));
    frames(7);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), start);

    // Caught while gliding home, the strip stays with the pointer.
    dragTo(puzzle, 2, Point(start.x - 60, start.y));
    frames(2);
    const Point caught = puzzle->getPieces().at(2)->getPosition();
    ASSERT_NE(caught, start);
    input.moveTo(static_cast<int>(caught.x) + 20, static_cast<int>(caught.y) + 20);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    input.moveTo(static_cast<int>(caught.x) + 10, static_cast<int>(caught.y) + 20);
    const Point held = puzzle->getPieces().at(2)->getPosition();
    EXPECT_NEAR(held.x, caught.x - 10, 1.0f);
    frames(10);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), held);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    frames(10);
    EXPECT_EQ(puzzle->getPieces().at(2)->getPosition(), start);

    const Point before = puzzle->getPieces().at(0)->getPosition();
    input.moveTo(static_cast<int>(before.x) + 20, static_cast<int>(before.y) + 20);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::RIGHT);
    input.moveTo(231, 80);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(puzzle->getPieces().at(0)->getPosition(), before);
}

}  // namespace

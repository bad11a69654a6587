// The blowgun: sections rolled to their first stops through clicks solve it
// when the last roll ends; the roll's timing and its scrolling halves; what a
// click takes (any button, every section under it, none that rolls); and
// the faults: a solve while another section rolls away, two rolls arriving
// together, a time-out in the frame a roll would solve it, and faces of
// different heights.
#include "pz-blowgun.h"

#include "puzzlefixture.h"

#include <vector>

namespace {

const int BOARD_W = 600, BOARD_H = 400;
// The board's corner: centred on (487, 300).
const int BOARD_X = 187, BOARD_Y = 100;
// The sections' rectangles on the board, 100 pixels high; the fourth and
// fifth overlap by six columns. The fifth section's second face is shorter.
const Rect SECTIONS[BlowgunStops::PIECES] = {Rect(90, 150, 174, 250), Rect(174, 150, 258, 250),
                                             Rect(258, 150, 342, 250), Rect(342, 150, 432, 250),
                                             Rect(426, 150, 510, 250)};
const Rect SHORT_FACE(426, 170, 510, 230);
const int SHORT_VALUE = 10;
// A roll of 100 pixels at 200 a second, in frames of 1/32 s.
const int ROLL_FRAMES = 16;

class PuzzleBlowgunTest : public PuzzleTest {
protected:
    PuzzleBlowgunTest()
    {
        app.cachePicture("c05_blowgun_base", BOARD_W, BOARD_H);
        app.cachePicture("c05_blowgun_lighting", BOARD_W, BOARD_H, Color(255, 255, 255, 0), true);
        app.cachePicture("empty", 1, 1, Color(0, 0, 0, 0), true);
        for (int value = 1; value <= 15; ++value) {
            const int piece = (value - 1) % BlowgunStops::PIECES;
            const Rect shape = value == SHORT_VALUE ? SHORT_FACE : SECTIONS[piece];
            app.cacheImage(PuzzleBlowgun::pictureName(value), layerPicture(TVK::List<Rect>(shape), BOARD_W, BOARD_H),
                           true);
        }
    }

    PuzzleBlowgun* open(const std::vector<int32_t>& stops)
    {
        PuzzleBlowgun* blowgun = launch<PuzzleBlowgun>("c05_blowgun");
        if (blowgun)
            blowgun->setStops(stops);
        return blowgun;
    }

    // A point of the section that no other section covers.
    void click(int piece, int button = SdlInput::LEFT)
    {
        const Rect& r = SECTIONS[piece];
        input.click(BOARD_X + (r.left + r.right) / 2, BOARD_Y + (r.top + r.bottom) / 2, button);
    }

    int rollSounds() { return audio->plays(&app, "sfx_puzzle_lock_move"); }
    int stings() { return audio->plays(&app, "sfx_puzzle_solved_sting"); }
};

TEST_F(PuzzleBlowgunTest, RollingEverySectionToItsFirstStopSolvesWhenTheLastRollEnds)
{
    const std::vector<std::vector<int32_t>> starts = {
        {1, 2, 0, 1, 2}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 1}, {1, 0, 1, 0, 1}};
    for (const std::vector<int32_t>& start : starts) {
        SCOPED_TRACE(::testing::PrintToString(start));
        PuzzleBlowgun* blowgun = open(start);
        ASSERT_NE(blowgun, nullptr);
        EXPECT_EQ(blowgun->getOrigin(), Point(BOARD_X, BOARD_Y));
        int clicks = 0;
        for (int piece = 0; piece < BlowgunStops::PIECES; ++piece) {
            for (int turn = 0; turn < (3 - start[piece]) % 3; ++turn) {
                EXPECT_FALSE(blowgun->isSolved());
                click(piece);
                ++clicks;
                frames(ROLL_FRAMES);
            }
        }
        EXPECT_EQ(rollSounds(), clicks);
        EXPECT_TRUE(blowgun->isSolved());
        for (int piece = 0; piece < BlowgunStops::PIECES; ++piece) {
            const SlidePiece* p = blowgun->getPieces().at(piece);
            EXPECT_EQ(p->picture->getImage(), app.getImage(PuzzleBlowgun::pictureName(piece + 1)));
            EXPECT_TRUE(p->picture->isVisible());
            EXPECT_FALSE(p->oldPart->isVisible() || p->newPart->isVisible());
        }
        // Clicks after the solve roll nothing.
        click(0);
        EXPECT_FALSE(blowgun->getStops().isRolling(0));
        ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
        audio->played.clear();
        scene->notes.clear();
    }
}

TEST_F(PuzzleBlowgunTest, ARollScrollsTheNextFaceInFromTheTopForHalfASecond)
{
    PuzzleBlowgun* blowgun = open({1, 1, 1, 1, 1});
    ASSERT_NE(blowgun, nullptr);
    click(0);
    ASSERT_TRUE(blowgun->getStops().isRolling(0));
    EXPECT_EQ(blowgun->getStops().getRemaining(0), 100);
    const SlidePiece* p = blowgun->getPieces().at(0);
    frames(ROLL_FRAMES / 2);
    // Halfway: the lower half of the next face at the top of the section,
    // the upper half of the current one below it.
    EXPECT_FALSE(p->picture->isVisible());
    ASSERT_TRUE(p->newPart->isVisible() && p->oldPart->isVisible());
    EXPECT_EQ(blowgun->getStops().getRemaining(0), 50);
    EXPECT_EQ(p->newPart->getBounds(), Rect(BOARD_X + 90, BOARD_Y + 150, BOARD_X + 174, BOARD_Y + 200));
    EXPECT_EQ(p->oldPart->getBounds(), Rect(BOARD_X + 90, BOARD_Y + 200, BOARD_X + 174, BOARD_Y + 250));
    frames(ROLL_FRAMES / 2 - 1);
    EXPECT_TRUE(blowgun->getStops().isRolling(0));
    frames(1);
    EXPECT_FALSE(blowgun->getStops().isRolling(0));
    EXPECT_EQ(blowgun->getStops().getStopValue(0), 11);
    EXPECT_TRUE(p->picture->isVisible());
    EXPECT_EQ(p->picture->getImage(), app.getImage(PuzzleBlowgun::pictureName(11)));
}

TEST_F(PuzzleBlowgunTest, AClickTakesEverySectionUnderItWithAnyButtonButNoneThatRolls)
{
    PuzzleBlowgun* blowgun = open({1, 1, 1, 1, 1});
    ASSERT_NE(blowgun, nullptr);
    // Right button.
    click(1, SdlInput::RIGHT);
    EXPECT_TRUE(blowgun->getStops().isRolling(1));
    EXPECT_EQ(rollSounds(), 1);
    // A second click during the roll changes nothing.
    frames(2);
    const int remaining = blowgun->getStops().getRemaining(1);
    click(1);
    EXPECT_EQ(blowgun->getStops().getRemaining(1), remaining);
    EXPECT_EQ(rollSounds(), 1);
    // Where the fourth and fifth overlap both roll, each with its sound.
    input.click(BOARD_X + 429, BOARD_Y + 200);
    EXPECT_TRUE(blowgun->getStops().isRolling(3));
    EXPECT_TRUE(blowgun->getStops().isRolling(4));
    EXPECT_FALSE(blowgun->getStops().isRolling(2));
    EXPECT_EQ(rollSounds(), 3);
    // Beside the cane: nothing.
    input.click(BOARD_X + 60, BOARD_Y + 200);
    EXPECT_FALSE(blowgun->getStops().isRolling(0));
    EXPECT_EQ(rollSounds(), 3);
    // Three rolls bring a section back to where it started.
    frames(ROLL_FRAMES);
    for (int turn = 0; turn < 2; ++turn) {
        click(1);
        frames(ROLL_FRAMES);
    }
    EXPECT_EQ(blowgun->getStops().getIndex(1), 1);
}

// Without the mend the first arrival, with every current stop the first,
// solved the puzzle while the other section was on its way elsewhere.
TEST_F(PuzzleBlowgunTest, ASectionRollingAwayKeepsAnArrivalFromSolving)
{
    PuzzleBlowgun* blowgun = open({2, 0, 0, 0, 0});
    ASSERT_NE(blowgun, nullptr);
    click(0);
    frames(4);
    click(1);
    frames(ROLL_FRAMES - 4);
    EXPECT_EQ(blowgun->getStops().getIndex(0), 0);
    EXPECT_FALSE(blowgun->isSolved());
    frames(4);
    EXPECT_EQ(blowgun->getStops().getIndex(1), 1);
    EXPECT_FALSE(blowgun->isSolved());
    EXPECT_EQ(stings(), 0);
}

TEST_F(PuzzleBlowgunTest, TwoRollsArrivingTogetherSolveOnce)
{
    PuzzleBlowgun* blowgun = open({2, 2, 0, 0, 0});
    ASSERT_NE(blowgun, nullptr);
    click(0);
    click(1);
    frames(ROLL_FRAMES);
    EXPECT_TRUE(blowgun->isSolved());
    EXPECT_EQ(stings(), 1);
}

// The case clock runs out in the frame in which the last roll would end:
// the time-out ends the puzzle, and the roll must not solve it afterwards.
TEST_F(PuzzleBlowgunTest, ATimeOutInTheLastRollsFrameIsNotASolve)
{
    PuzzleBlowgun* blowgun = open({2, 0, 0, 0, 0});
    ASSERT_NE(blowgun, nullptr);
    click(0);
    frames(ROLL_FRAMES - 1);
    g_fCaseClock = SUBMODE_FRAME / 2;
    frames(1);
    EXPECT_EQ(topAs<PuzzleBlowgun>(), nullptr);
    EXPECT_EQ(stings(), 0);
    EXPECT_TRUE(scene->notes.empty());
}

// Faces of unequal height: the halves' rows stay inside each picture.
TEST_F(PuzzleBlowgunTest, FacesOfDifferentHeightsRollWithinTheirPictures)
{
    PuzzleBlowgun* blowgun = open({1, 1, 1, 1, 0});
    ASSERT_NE(blowgun, nullptr);
    const SlidePiece* p = blowgun->getPieces().at(4);
    for (int roll = 0; roll < 3; ++roll) {
        click(4);
        for (int frame = 0; frame < ROLL_FRAMES; ++frame) {
            ASSERT_NO_THROW(frames(1));
            if (!blowgun->getStops().isRolling(4))
                break;
            EXPECT_GE(p->newPart->getImage()->getHeight(), 0);
            EXPECT_GE(p->oldPart->getImage()->getHeight(), 0);
        }
        EXPECT_FALSE(blowgun->getStops().isRolling(4));
    }
    EXPECT_EQ(blowgun->getStops().getIndex(4), 0);
}

TEST(BlowgunStops, TheDealIsDrawnAgainWhileItWouldStartSolved)
{
    // The first five draws put every section at its first stop.
    const int draws[] = {0, 3, 6, 9, 12, 3, 4, 5, 6, 7};
    int next = 0;
    BlowgunStops stops;
    stops.scramble([&] { return draws[next++]; });
    EXPECT_EQ(next, 10);
    EXPECT_FALSE(stops.isSolved());
    const int expected[] = {0, 1, 2, 0, 1};
    for (int piece = 0; piece < BlowgunStops::PIECES; ++piece)
        EXPECT_EQ(stops.getIndex(piece), expected[piece]);
    EXPECT_EQ(BlowgunStops::stopValue(4, 2), 15);
}

}  // namespace

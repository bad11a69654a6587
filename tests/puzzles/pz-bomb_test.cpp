// The bomb: its timing, winning ten levels through the buttons, a wrong
// colour that starts over with a new sequence and the restart that ends the
// wait, presses that come at the wrong time, and presses queued behind a
// wrong one.
#include "pz-bomb.h"

#include "puzzlefixture.h"

#include "color.h"

#include <string>

namespace {

// The board's corner: the frame picture centred on (487, 300).
const int BOARD_X = 175;
const int BOARD_Y = 0;
// The buttons' centres on the screen, by colour, as the art draws them.
const int BUTTON_CENTRES[BombSequence::COLOURS][2] = {{622, 262}, {664, 262}, {622, 318}, {664, 318}};
const int BUTTON_HALF = 15;
// Two frames more than a timing may take.
const float SLACK = 2 * SUBMODE_FRAME;

class PuzzleBombTest : public PuzzleTest {
protected:
    PuzzleBombTest()
    {
        for (const char* name : {"c09_bomb_bg", "c09_bomb", "c09_bomb_door", "c09_bomb_buttons_disable",
                                 "c09_bomb_kaboom"})
            app.cachePicture(name, 625, 600, Color(90, 90, 90, 255), true);
        for (const char* light : {"white", "black", "blue", "green", "red", "yellow"})
            app.cachePicture(std::string("c09_bomb_") + light, 14, 12);
        for (int colour = 0; colour < BombSequence::COLOURS; ++colour) {
            const int x = BUTTON_CENTRES[colour][0] - BOARD_X;
            const int y = BUTTON_CENTRES[colour][1] - BOARD_Y;
            const TVK::List<Rect> shape(Rect(x - BUTTON_HALF, y - BUTTON_HALF, x + BUTTON_HALF, y + BUTTON_HALF));
            const std::string name = std::string("c09_bomb_button_") + PuzzleBomb::colourName(colour);
            app.cacheImage(name.c_str(), layerPicture(shape, 625, 600), true);
            app.cacheImage((name + "_p").c_str(), layerPicture(shape, 625, 600), true);
        }
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("pz_btn_restart_") + state, 120, 40, Color(200, 180, 140, 255), true);
    }

    PuzzleBomb* open() { return launch<PuzzleBomb>("c09_bomb"); }

    int beeps(int colour) { return audio->plays(&app, ("sfx_puzzle_bomb_beep_" + std::to_string(colour)).c_str()); }

    void press(int colour) { input.click(BUTTON_CENTRES[colour][0], BUTTON_CENTRES[colour][1]); }

    // Frames until done, at most the seconds; the seconds it took.
    template <class Done>
    float runUntil(Done done, float seconds = 10.0f)
    {
        float elapsed = 0.0f;
        while (!done() && elapsed < seconds) {
            frames(1);
            elapsed += SUBMODE_FRAME;
        }
        EXPECT_TRUE(done()) << "not within " << seconds << " s";
        return elapsed;
    }

    static bool lit(const PuzzleBomb* bomb, int cell)
    {
        return bomb->getSequence().getLight(cell).look < BombSequence::COLOURS;
    }

    // Waits for the input of the level (the grid black) and enters its
    // colours right, one a frame, up to the count given.
    void enterLevel(PuzzleBomb* bomb, int count)
    {
        const BombSequence& sequence = bomb->getSequence();
        runUntil([&] { return sequence.getPhase() == BombSequence::PHASE_INPUT &&
                              sequence.getLight(0).look == BombSequence::LIGHT_BLACK &&
                              bomb->getButtons().at(0)->isVisible(); });
        for (int cell = 0; cell < count; ++cell) {
            press(bomb->getSequence().getColour(cell));
            frames(1);
        }
    }
};

TEST_F(PuzzleBombTest, TheFirstColourShowsAfterTheLongLeadInLaterLevelsAfterTheShortOne)
{
    PuzzleBomb* bomb = open();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->getOrigin(), Point(175.0f, 0.0f));
    EXPECT_TRUE(bomb->getOverlay()->isVisible());
    EXPECT_FALSE(bomb->getRestartButton()->isEnabled());
    // The scene's puzzle may be put aside: the two buttons share the row.
    EXPECT_EQ(bomb->getRestartButton()->getPosition(), Point(493.0f, 540.0f));
    EXPECT_EQ(bomb->getSolveLaterButton()->getPosition(), Point(260.0f, 540.0f));

    const float first = runUntil([&] { return lit(bomb, 0); });
    EXPECT_NEAR(first, 2.3f, SLACK);
    EXPECT_EQ(bomb->getLightSprite(0)->getPosition(), Point(481.0f, 309.0f));
    EXPECT_EQ(beeps(bomb->getSequence().getColour(0)), 1);
    // 0.6 s after the last colour the grid goes black and the buttons come.
    const float black = runUntil([&] { return bomb->getSequence().getLight(0).look == BombSequence::LIGHT_BLACK; });
    EXPECT_NEAR(black, 0.6f, SLACK);
    EXPECT_TRUE(bomb->getButtons().at(0)->isVisible());
    EXPECT_FALSE(bomb->getOverlay()->isVisible());

    press(bomb->getSequence().getColour(0));
    frames(1);
    ASSERT_EQ(bomb->getSequence().getLevel(), 2);
    // The entered colour stays lit until the grid turns white.
    const float second = runUntil([&] { return bomb->getSequence().getLight(0).look == BombSequence::LIGHT_WHITE; }) +
                         runUntil([&] { return lit(bomb, 0); });
    EXPECT_NEAR(second, 1.8f, SLACK);
    // Two colours, 0.6 s apart, the first staying on.
    const float next = runUntil([&] { return lit(bomb, 1); });
    EXPECT_NEAR(next, 0.6f, SLACK);
    EXPECT_TRUE(lit(bomb, 0));
}

TEST_F(PuzzleBombTest, TheTenLightsStandInTwoRowsOfFive)
{
    PuzzleBomb* bomb = open();
    ASSERT_NE(bomb, nullptr);
    const Point cells[BombSequence::CELLS] = {
        Point(481.0f, 309.0f), Point(501.0f, 293.0f), Point(520.0f, 279.0f), Point(539.0f, 264.0f),
        Point(558.0f, 249.0f), Point(498.0f, 331.0f), Point(518.0f, 316.0f), Point(537.0f, 301.0f),
        Point(557.0f, 286.0f), Point(576.0f, 271.0f),
    };
    for (int cell = 0; cell < BombSequence::CELLS; ++cell) {
        ASSERT_TRUE(bomb->getLightSprite(cell)) << cell;
        EXPECT_EQ(bomb->getLightSprite(cell)->getPosition(), cells[cell]) << cell;
    }
}

// A puzzle that may not be put aside has the row to its restart button.
TEST_F(PuzzleBombTest, WithoutSolveLaterTheRestartButtonStandsAlone)
{
    bool done = false;
    PuzzleBomb* bomb = new PuzzleBomb(&done, "c09_bomb");
    bomb->setSolveLaterEnabled(false);
    bomb->init(scene, "c09_bomb", nullptr);
    push(bomb);
    EXPECT_EQ(bomb->getRestartButton()->getPosition(), Point(374.0f, 540.0f));
    EXPECT_FALSE(bomb->getSolveLaterButton());
}

// One colour of level 2 entered, the queue takes the nine it still wants.
TEST_F(PuzzleBombTest, TheQueueTakesNoMoreThanTheLevelStillWants)
{
    PuzzleBomb* bomb = open();
    enterLevel(bomb, 1);
    enterLevel(bomb, 1);
    ASSERT_EQ(bomb->getSequence().getLevel(), 2);
    ASSERT_EQ(bomb->getSequence().getCorrectInLevel(), 1);
    for (int i = 0; i < 10; ++i)
        press(bomb->getSequence().getColour(1));
    EXPECT_EQ(bomb->getSequence().getPendingCount(), 9);
}

TEST_F(PuzzleBombTest, TenRightColoursInTheTenthLevelSolveTheBomb)
{
    PuzzleBomb* bomb = open();
    ASSERT_NE(bomb, nullptr);
    for (int level = 1; level <= 9; ++level) {
        ASSERT_EQ(bomb->getSequence().getLevel(), level);
        enterLevel(bomb, level);
    }
    // Nine levels are not enough; the tenth plays the same sequence on.
    EXPECT_FALSE(bomb->getSequence().isSolved());
    EXPECT_EQ(bomb->getSequence().getLevel(), 10);
    const BombSequence& sequence = bomb->getSequence();
    const float played = runUntil([&] { return sequence.getLight(9).look == sequence.getColour(9); });
    // Each 0.6 s step rounds up to whole frames.
    EXPECT_NEAR(played, 1.8f + 9 * 0.6f, 10 * SLACK);
    enterLevel(bomb, 10);
    EXPECT_TRUE(sequence.isSolved());

    // A second of green blinking, then the end picture and the sting.
    EXPECT_FALSE(bomb->isSolved());
    frames(1);
    EXPECT_EQ(sequence.getLight(9).look, PZ_BOMB_GREEN);
    EXPECT_EQ(bomb->getLightSprite(9)->getControllerCount(), 1);
    EXPECT_FALSE(bomb->getRestartButton()->isVisible());
    const float winning = runUntil([&] { return sequence.getPhase() == BombSequence::PHASE_WON; });
    EXPECT_NEAR(winning, 1.0f, SLACK);
    EXPECT_TRUE(bomb->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

// Failed in level 4 and waited out, then failed in level 2 and restarted.
TEST_F(PuzzleBombTest, AWrongColourStartsANewSequenceAfterAWaitTheRestartEnds)
{
    PuzzleBomb* bomb = open();
    ASSERT_NE(bomb, nullptr);
    const BombSequence& sequence = bomb->getSequence();
    int failures = 0;
    for (bool restart : {false, true}) {
        const int failLevel = restart ? 2 : 4;
        for (int level = sequence.getLevel(); level < failLevel; ++level)
            enterLevel(bomb, level);
        ASSERT_EQ(sequence.getLevel(), failLevel);
        enterLevel(bomb, failLevel - 1);
        EPzBombColor old[BombSequence::CELLS];
        for (int cell = 0; cell < BombSequence::CELLS; ++cell)
            old[cell] = sequence.getColour(cell);
        press((sequence.getColour(failLevel - 1) + 1) % BombSequence::COLOURS);
        frames(1);
        ++failures;
        EXPECT_EQ(sequence.getPhase(), BombSequence::PHASE_FAILED);
        EXPECT_EQ(sequence.getLight(0).look, PZ_BOMB_RED);
        EXPECT_EQ(bomb->getLightSprite(0)->getControllerCount(), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_bomb_incorrect"), failures);

        const float failed = runUntil([&] { return sequence.getPhase() == BombSequence::PHASE_WAITING; });
        EXPECT_NEAR(failed, 0.6f, SLACK);
        EXPECT_EQ(sequence.getLevel(), 1);
        EXPECT_TRUE(bomb->getRestartButton()->isEnabled());
        // Drawn anew: ten draws of four colours all alike are 1 in 4^10.
        bool same = true;
        for (int cell = 0; cell < BombSequence::CELLS; ++cell)
            same = same && old[cell] == sequence.getColour(cell);
        EXPECT_FALSE(same);
        // The door closes and opens again.
        EXPECT_GE(bomb->getDoor()->getControllerCount(), 2);
        if (restart) {
            const Point at = bomb->getRestartButton()->getBounds().getCenter();
            input.click(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_EQ(sequence.getPhase(), BombSequence::PHASE_PLAYBACK);
        } else {
            const float waited = runUntil([&] { return sequence.getPhase() == BombSequence::PHASE_PLAYBACK; });
            EXPECT_NEAR(waited, 3.6f, SLACK);
        }
        EXPECT_FALSE(bomb->getRestartButton()->isEnabled());
        // Level 1 of the new sequence, which goes on from there.
        enterLevel(bomb, 1);
        EXPECT_EQ(sequence.getLevel(), 2);
    }
}

// A press is heard and counted only while the bomb waits for colours.
TEST_F(PuzzleBombTest, PressesOutsideTheInputAreIgnoredAndAnyButtonLetsGo)
{
    PuzzleBomb* bomb = open();
    // During the playback the buttons are hidden.
    runUntil([&] { return lit(bomb, 0); });
    press(0);
    EXPECT_EQ(bomb->getHeldButton(), -1);
    EXPECT_EQ(bomb->getSequence().getPendingCount(), 0);

    // Held with the left button, let go with the right one.
    runUntil([&] { return bomb->getButtons().at(0)->isVisible(); });
    const int wrong = (bomb->getSequence().getColour(0) + 1) % BombSequence::COLOURS;
    input.moveTo(BUTTON_CENTRES[wrong][0], BUTTON_CENTRES[wrong][1]);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(bomb->getHeldButton(), wrong);
    EXPECT_TRUE(bomb->getPressedButtons().at(wrong)->isVisible());
    EXPECT_FALSE(bomb->getButtons().at(wrong)->isVisible());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_EQ(bomb->getHeldButton(), -1);
    EXPECT_TRUE(bomb->getButtons().at(wrong)->isVisible());
    frames(1);

    // While the grid blinks red the buttons still show, but nothing counts.
    ASSERT_EQ(bomb->getSequence().getPhase(), BombSequence::PHASE_FAILED);
    const int before = beeps(wrong);
    press(wrong);
    EXPECT_EQ(bomb->getHeldButton(), -1);
    EXPECT_EQ(beeps(wrong), before);
    EXPECT_EQ(bomb->getSequence().getPendingCount(), 0);
}

// Presses faster than the frames queue, no more than the level still wants;
// those behind a wrong one belonged to the old sequence and are dropped, so
// the new sequence's first level is not failed before it is played.
TEST_F(PuzzleBombTest, PressesQueuedBehindAWrongOneAreDropped)
{
    PuzzleBomb* bomb = open();
    runUntil([&] { return bomb->getButtons().at(0)->isVisible(); });
    const int wrong = (bomb->getSequence().getColour(0) + 1) % BombSequence::COLOURS;
    press(wrong);
    for (int i = 0; i < 11; ++i)
        press(bomb->getSequence().getColour(0));
    EXPECT_EQ(bomb->getSequence().getPendingCount(), 10);
    frames(1);
    EXPECT_EQ(bomb->getSequence().getPhase(), BombSequence::PHASE_FAILED);
    EXPECT_EQ(bomb->getSequence().getPendingCount(), 0);

    runUntil([&] { return bomb->getSequence().getPhase() == BombSequence::PHASE_INPUT; });
    frames(40);
    EXPECT_EQ(bomb->getSequence().getPhase(), BombSequence::PHASE_INPUT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_bomb_incorrect"), 1);
}

}  // namespace

// The single-puzzle step: the puzzle it launches and shows, which cannot be
// put aside, the out-of-time dialog, and the end of the step with the end of
// its puzzle.
#include "justpuzzlemode.h"

#include "playinput.h"
#include "submodefixture.h"

#include "dvdialogs.h"
#include "dvmenus.h"

#include "dialogmode.h"
#include "keycodes.h"
#include "slider.h"  // the menu's options dialog holds its sliders

#include <string>

namespace {

int outOfTimeDialogs(GameApp& app)
{
    int count = 0;
    for (int i = 0; i < app.getModeCount(); ++i)
        if (dynamic_cast<DVDlgOutOfTime*>(app.getModeAt(i)))
            ++count;
    return count;
}

class JustPuzzleModeTest : public SubModeTest {
protected:
    JustPuzzleMode* pushStep(const char* id = "c01collar") { return push(new JustPuzzleMode(id)); }
};

TEST_F(JustPuzzleModeTest, ThePuzzleComesAtOnceAndCannotBePutAside)
{
    JustPuzzleMode* step = pushStep();
    EXPECT_EQ(step->getStepKey(), "::");
    EXPECT_FALSE(step->getUi()->getHintButton());
    TestPuzzle* puzzle = TestPuzzle::last;
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getOwner(), step);
    EXPECT_EQ(puzzle->getCookie(), step);
    EXPECT_FALSE(puzzle->isSolveLaterEnabled());

    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);
    testing::internal::CaptureStdout();
    puzzle->suspend();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(step->getSuspendedCount(), 0);
}

// The step must not outlive its puzzle by a frame, whatever ended it.
TEST_F(JustPuzzleModeTest, TheStepEndsWhenItsPuzzleEnds)
{
    enum Outcome { SOLVED, TIMED_OUT, QUIT };
    const struct {
        Outcome outcome;
        bool completed;
        bool aborted;
        int hintsUsed;
    } cases[] = {{SOLVED, true, false, 1}, {TIMED_OUT, false, true, 0}, {QUIT, false, false, 0}};
    for (const auto& c : cases) {
        g_bQuitCase = false;
        JustPuzzleMode* step = pushStep();
        frames(1);
        TestPuzzle* puzzle = TestPuzzle::last;
        ASSERT_EQ(app.getTopMode(), puzzle);
        puzzle->setHints(1, 0);
        switch (c.outcome) {
        case SOLVED:
            puzzle->completePuzzle();
            break;
        case TIMED_OUT:
            puzzle->giveUp();
            break;
        case QUIT:
            g_bQuitCase = true;
            puzzle->endMode();
            break;
        }
        EXPECT_EQ(app.getTopMode(), below) << c.outcome;
        EXPECT_EQ(step->getState(), GameMode::STATE_ENDED) << c.outcome;
        EXPECT_EQ(player.m_bStepCompleted, c.completed) << c.outcome;
        EXPECT_EQ(step->isAborted(), c.aborted) << c.outcome;
        EXPECT_EQ(step->getHintsUsed(), c.hintsUsed) << c.outcome;
    }
}

// The samples by name and the keys of a player.
class JustPuzzleTimeOutTest : public SubModeTest {
protected:
    JustPuzzleTimeOutTest() : SubModeTest(new SampleLog()), input(&app)
    {
        audio = dynamic_cast<SampleLog*>(app.getAudioDriver());
        input.open();
    }

    SampleLog* audio = nullptr;  // owned by the platform
    SdlInput input;
};

TEST_F(JustPuzzleTimeOutTest, RunningOutOfTimeShowsTheDialogAndPlaysItsSoundOnce)
{
    g_fCaseClock = 0.0f;
    JustPuzzleMode* step = push(new JustPuzzleMode("c01collar"));
    frames(1);
    ASSERT_NE(topAs<DVDlgOutOfTime>(), nullptr);
    EXPECT_EQ(app.getModeAt(1), TestPuzzle::last);
    EXPECT_EQ(audio->plays(&app, "sfx_out_of_time"), 1);
    // The dialog freezes what lies below: no second dialog, no sound again.
    const size_t played = audio->played.size();
    frames(20);
    EXPECT_EQ(outOfTimeDialogs(app), 1);
    EXPECT_EQ(audio->played.size(), played);

    // Its reply leaves the step waiting for the puzzle.
    topAs<DVDlgOutOfTime>()->onCustomMessage(1);
    EXPECT_EQ(app.getTopMode(), TestPuzzle::last);
    TestPuzzle::last->giveUp();
    EXPECT_EQ(app.getTopMode(), below);
    EXPECT_EQ(step->getState(), GameMode::STATE_ENDED);
    EXPECT_EQ(outOfTimeDialogs(app), 0);
}

// Hunts the clock running out inside the step's puzzle: the puzzle gave up
// and the step ended with it, so the player landed on the map untold.
TEST_F(JustPuzzleTimeOutTest, TheClockRunningOutInThePuzzleIsToldBeforeTheStepEnds)
{
    JustPuzzleMode* step = push(new JustPuzzleMode("c01collar"));
    frames(1);
    TestPuzzle* puzzle = TestPuzzle::last;
    ASSERT_EQ(app.getTopMode(), puzzle);
    g_fCaseClock = 0.05f;
    frames(4);
    EXPECT_TRUE(step->isAborted());
    ASSERT_NE(topAs<DVDlgOutOfTime>(), nullptr);
    EXPECT_EQ(app.getModeAt(1), step);
    EXPECT_EQ(audio->plays(&app, "sfx_out_of_time"), 1);

    // Closed, the dialog leaves nothing of the step behind and is not shown
    // again.
    input.pressKey(Key::RETURN);
    EXPECT_EQ(app.getTopMode(), below);
    EXPECT_EQ(step->getState(), GameMode::STATE_ENDED);
    EXPECT_EQ(audio->plays(&app, "sfx_out_of_time"), 1);
}

TEST_F(JustPuzzleModeTest, EscapeBeforeThePuzzleShowsOpensTheMenu)
{
    JustPuzzleMode* step = pushStep();
    EXPECT_TRUE(step->onKeyUp(Key::ESCAPE, 0));
    DVInGameMenu* menu = topAs<DVInGameMenu>();
    ASSERT_NE(menu, nullptr);
    // Other keys are taken and do nothing.
    menu->endMode();
    EXPECT_TRUE(step->onKeyUp('a', 0));
    EXPECT_EQ(app.getTopMode(), step);
    frames(1);
    EXPECT_EQ(app.getTopMode(), TestPuzzle::last);
}

TEST_F(JustPuzzleModeTest, AnUnknownPuzzleEndsTheStepWithItsMessage)
{
    JustPuzzleMode* step = pushStep("c99_Nothing");
    DlgMessage* message = topAs<DlgMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(step->getPendingModes().isEmpty());
    message->endMode();
    EXPECT_EQ(app.getTopMode(), below);
    EXPECT_EQ(TestPuzzle::made, 0);
}

}  // namespace

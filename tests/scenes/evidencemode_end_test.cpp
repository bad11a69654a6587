// The end of a hidden-object scene: its summary after the end delay or at
// once, the out-of-time dialog, and a sub-scene that reports to its owner
// once its sting has stopped.
#include "evidencemode.h"

#include "scenefixture.h"

#include "dvdialogs.h"
#include "dvmenus.h"
#include "summarymode.h"
#include "talkmodes.h"

#include "keycodes.h"
#include "slider.h"  // the menu's options dialog holds its sliders

#include <string>
#include <utility>

namespace {

class EvidenceEndTest : public SceneTest {
protected:
    EvidenceEndTest()
    {
        addObject("key", 100, 100);
        addObject("coin", 300, 100);
    }
};

// Hunts an end delay of exactly 0 that never runs out: a fast ending must
// end the scene on the very next frame.
TEST_F(EvidenceEndTest, TheLastFindEndsTheSceneWithItsSummary)
{
    const struct {
        const char* flag;
        int framesBefore;
    } cases[] = {{"fastending\n", 0}, {"", 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        player.clearMinigameStates();
        audio->played.clear();
        EvidenceMode* scene = openScene(std::string(c.flag) + "background room\nevidence Key\nitem 100 key\n");
        clickObject(scene, "key");
        EXPECT_EQ(scene->getNormalLeft(), 0);
        EXPECT_FALSE(scene->getClock()->isRunning());
        ASSERT_NO_FATAL_FAILURE(expectSummaryAfter(c.framesBefore));
    }
}

// Hunts a fast ending that ends the scene before the end speech its last
// find queued was heard.
TEST_F(EvidenceEndTest, TheEndSpeechIsHeardBeforeTheSceneEnds)
{
    EvidenceMode* scene =
        openScene("fastending\nbackground room\nevidence Key\nitem 100 key\nendspeech vek|All done.\n");
    clickObject(scene, "key");
    frames(64);  // the speech comes two seconds after the find
    SpeechPopup* speech = topAs<SpeechPopup>();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->getPageText(), "All done.");
    EXPECT_EQ(audio->plays(&app, "sfx_mini_game_won"), 0);
    speech->endMode();
    frames(1);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

TEST_F(EvidenceEndTest, WithoutASummaryTheSceneEndsAtOnce)
{
    EvidenceMode* scene = openScene("nosummaryscreen\nfastending\nbackground room\nevidence Key\nitem 100 key\n");
    clickObject(scene, "key");
    frames(1);
    EXPECT_EQ(app.getTopMode(), below);
    EXPECT_TRUE(player.m_bStepCompleted);
}

TEST_F(EvidenceEndTest, RunningOutOfTimeShowsTheOutOfTimeDialogAndItsReplyTheSummary)
{
    g_fCaseClock = 0.05f;
    openScene("background room\nevidence Key\nitem 100 key\nevidence Coin\nitem 100 coin\n");
    frames(2);
    ASSERT_NE(topAs<DVDlgOutOfTime>(), nullptr);
    EXPECT_EQ(audio->plays(&app, "sfx_out_of_time"), 1);
    app.getTopMode()->onCustomMessage(1);  // OK
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

// A sub-scene made by the launcher: solved, it waits for its sting, then
// hands its points and hints to its owner with the launch cookie.
TEST_F(EvidenceEndTest, ASubSceneCompletesAfterItsSting)
{
    app.addFile("evidence12b.txt", std::string("background room\nevidence Key\nitem 100 key\n"));
    QueueScene* owner = push(new QueueScene("docks"));
    int cookie = 0;
    owner->launchPuzzle("c12_parchment", &cookie);
    frames(1);
    EvidenceMode* sub = topAs<EvidenceMode>();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isSubScene());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 1);
    ASSERT_TRUE(sub->getSolveLaterButton());
    frames(4);  // clicks wait a moment after the scene comes up

    audio->holdChannel = true;
    clickObject(sub, "key");
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    EXPECT_FALSE(sub->getSolveLaterButton()->isVisible());
    // Solved, it is no longer put aside: Escape opens the menu.
    input.pressKey(Key::ESCAPE);
    ASSERT_NE(topAs<DVInGameMenu>(), nullptr);
    app.getTopMode()->endMode();
    EXPECT_EQ(app.getTopMode(), sub);
    frames(200);
    EXPECT_EQ(app.getTopMode(), sub);
    audio->playing = false;
    frames(4);
    EXPECT_EQ(app.getTopMode(), owner);
    ASSERT_FALSE(owner->notes.empty());
    EXPECT_EQ(owner->notes.back(), std::make_pair(static_cast<int>(SuspendableMode::NOTIFY_COMPLETED),
                                                  reinterpret_cast<intptr_t>(&cookie)));
    EXPECT_EQ(owner->getBonusPoints(), 50);
    EXPECT_TRUE(player.m_bStepCompleted);
}

// Under a minute the clock's warning starts again on whatever channel is
// free, often the one the sting has just left.
TEST_F(EvidenceEndTest, ASubSceneWaitsForItsStingNotForItsChannel)
{
    app.addFile("evidence12b.txt", std::string("background room\nevidence Key\nitem 100 key\n"));
    QueueScene* owner = push(new QueueScene("docks"));
    int cookie = 0;
    owner->launchPuzzle("c12_parchment", &cookie);
    frames(1);
    EvidenceMode* sub = topAs<EvidenceMode>();
    ASSERT_NE(sub, nullptr);
    frames(4);  // clicks wait a moment after the scene comes up

    g_fCaseClock = 50.0f;
    audio->holdChannel = true;
    clickObject(sub, "key");
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    frames(200);  // past the scene's end delay
    EXPECT_EQ(app.getTopMode(), sub);
    audio->playing = false;
    const int warnings = audio->plays(&app, "sfx_time_low");
    frames(4);
    EXPECT_GT(audio->plays(&app, "sfx_time_low"), warnings);
    EXPECT_EQ(app.getTopMode(), owner);
    ASSERT_FALSE(owner->notes.empty());
    EXPECT_EQ(owner->notes.back().first, static_cast<int>(SuspendableMode::NOTIFY_COMPLETED));
}

// The final puzzles come after the last find, one per return to the scene,
// each with its speech first, and may not be put aside.
TEST_F(EvidenceEndTest, FinalPuzzlesComeAfterTheLastFindThenTheSummary)
{
    EvidenceMode* scene = openScene("fastending\nbackground room\nevidence Key\nitem 100 key\n"
                                    "finalpuzzle c01collar vek|One more thing.\nendspeech vek|All done.\n");
    clickObject(scene, "key");
    frames(2);
    EXPECT_EQ(scene->getFinalPhase(), 1);
    EXPECT_TRUE(scene->getClock()->isRunning());
    EXPECT_EQ(player.m_sPendingPuzzle, "c01collar");
    SpeechPopup* speech = topAs<SpeechPopup>();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->getPageText(), "One more thing.");
    speech->endMode();
    TestPuzzle* puzzle = topAs<TestPuzzle>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(puzzle->isSolveLaterEnabled());
    EXPECT_EQ(puzzle->getCookie(), scene);
    puzzle->onSolved();
    frames(3);
    // The end speech, then the summary.
    ASSERT_NO_FATAL_FAILURE(closeTopSpeech("All done."));
    frames(1);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

}  // namespace

// A play mode's sub-modes: the queue that shows them one at a time, the
// launcher that makes or resumes them, the table of those put aside, their
// statistics and the scene's puzzle references.
#include "playmode.h"

#include "submodefixture.h"

#include "dvmenus.h"
#include "talkmodes.h"

#include "dialogmode.h"
#include "slider.h"  // the menu's options dialog holds its sliders

#include "tvk2/error.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PlayModeSubModesTest : public SubModeTest {
protected:
    // Every test here starts from a QueueScene on top of the mode stack; the default name "docks"
    // matters to the replay test, which creates the "GT_EVIDENCE::docks" step state before
    // pushing.
    QueueScene* pushScene(const char* name = "docks") { return push(new QueueScene(name)); }
};

// Hunts the lookup under the id as written: a capitalised id would miss its
// parked puzzle and lose the player's progress in it.
TEST_F(PlayModeSubModesTest, ACapitalisedIdIsFiledAndResumedLowerCased)
{
    QueueScene* scene = pushScene();
    int cookie = 0;
    scene->launchPuzzle("C01COLLAR", &cookie);
    TestPuzzle* puzzle = TestPuzzle::last;
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getId(), "c01collar");
    EXPECT_EQ(puzzle->getName(), "c01collar");
    EXPECT_EQ(puzzle->getOwner(), scene);
    EXPECT_EQ(puzzle->getCookie(), &cookie);
    EXPECT_FALSE(puzzle->isReplaying());
    // The launcher only queues; the scene shows it.
    EXPECT_EQ(app.getTopMode(), scene);
    // One frame lets the scene take the puzzle out of its pending queue and show it; before that
    // frame the scene stays on top.
    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);

    // One hint used is the progress that must survive the suspend and the resume, checked at the
    // end through getHintsUsed.
    puzzle->setHints(1, 0);
    // Capture has to start before suspend, because the log line is written during that call.
    testing::internal::CaptureStdout();
    puzzle->suspend();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Puzzle c01collar suspended\n");
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->findSuspended("c01collar"), puzzle);

    const int played = samplesPlayed();
    testing::internal::CaptureStdout();
    // The relaunch passes no cookie, yet the resumed puzzle still holds the first launch's cookie:
    // a resume keeps the parked object as it was.
    scene->launchPuzzle("C01COLLAR", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reanimating puzzle c01collar\n");
    EXPECT_EQ(samplesPlayed(), played + 1);  // the opening sound
    // Still one puzzle made and the table empty: the resume took the parked object out of the
    // table instead of building a new one.
    EXPECT_EQ(TestPuzzle::made, 1);
    EXPECT_EQ(scene->getSuspendedCount(), 0);
    frames(1);
    EXPECT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(puzzle->getHintsUsed(), 1);
    EXPECT_EQ(puzzle->getCookie(), &cookie);
}

TEST_F(PlayModeSubModesTest, AnIdWithoutAMakerIsNamedLowerCasedAndQueuesNothing)
{
    // "c02_box" has a row; standing without its maker it answers as an id
    // the table does not know.
    const PuzzleMaker eightPuzzle = replacePuzzleMaker("c02_box", nullptr);
    // One id with no row and one whose row has no maker: both end in the same message, with the id
    // lower-cased.
    const struct {
        const char* id;
        const char* text;
    } cases[] = {{"C99_Nothing", "Puzzle 'c99_nothing' not implemented"},
                 {"C02_BOX", "Puzzle 'c02_box' not implemented"}};
    for (const auto& c : cases) {
        QueueScene* scene = pushScene();
        scene->launchPuzzle(c.id, nullptr);
        // A failed launch queues nothing; its message dialog is on top right away, without a
        // frame.
        EXPECT_TRUE(scene->getPendingModes().isEmpty()) << c.id;
        DlgMessage* message = topAs<DlgMessage>();
        ASSERT_NE(message, nullptr) << c.id;
        const std::vector<std::string> texts = labelTexts(message);
        // The dialog can hold several labels, so the expected text is searched among all of them.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.id;
        // Both modes are ended so that the next case starts again from a fresh scene over the
        // fixture's stack.
        message->endMode();
        scene->endMode();
    }
    replacePuzzleMaker("c02_box", eightPuzzle);
    EXPECT_EQ(TestPuzzle::made, 0);
}

TEST_F(PlayModeSubModesTest, OnlyAPutAsideNotificationFilesAMode)
{
    QueueScene* scene = pushScene();
    // The counter is taken as a baseline, since other objects may already have been deleted before
    // this test.
    int deleted = TestPuzzle::deleted;
    bool done = false;
    {
        // The cabinet keeps its own sub-scene.
        TestPuzzle tesk(&done, "c14_tesk");
        // The puzzle lives on the stack; after both notifications nothing is filed, so the table
        // keeps no pointer to it once the block closes.
        tesk.init(scene, "c14_tesk", nullptr);
        scene->onNotify(SuspendableMode::NOTIFY_PUT_ASIDE, reinterpret_cast<intptr_t>(
                                                               static_cast<SuspendableMode*>(&tesk)));
        scene->onNotify(SuspendableMode::NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(
                                                               static_cast<SuspendableMode*>(&tesk)));
        EXPECT_EQ(scene->getSuspendedCount(), 0);
    }
    // Accounts for the stack puzzle's destructor at the end of the block.
    ++deleted;

    // A second mode filed under one name replaces the first, which is gone
    // with nobody left to hold it.
    for (int i = 0; i < 2; ++i) {
        // The first pass files a puzzle; the second files another under the same name, which must
        // delete the first, so the count goes up by exactly one and the second stays filed.
        TestPuzzle* puzzle = new TestPuzzle(&done, "c01box");
        puzzle->init(scene, "c01box", nullptr);
        scene->onNotify(SuspendableMode::NOTIFY_PUT_ASIDE,
                        reinterpret_cast<intptr_t>(static_cast<SuspendableMode*>(puzzle)));
        EXPECT_EQ(scene->findSuspended("c01box"), puzzle);
    }
    EXPECT_EQ(TestPuzzle::deleted, deleted + 1);

    try {
        // A zero payload stands for a null mode and must trip the assertion whose message names
        // pPuzzle.
        scene->onNotify(SuspendableMode::NOTIFY_PUT_ASIDE, 0);
        FAIL() << "a null put-aside mode must throw";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("pPuzzle"), std::string::npos) << e.getMessage();
    }
}

TEST_F(PlayModeSubModesTest, TwoSpeechesQueuedInOneFrameShowOneAfterTheOther)
{
    QueueScene* scene = pushScene();
    // The text before the bar does not reach the page; only "First." is shown.
    scene->queueSpeech("vek|First.");
    scene->queueSpeechWithPicture("rud|Second.", "case_photo");
    frames(1);
    SpeechPopup* first = topAs<SpeechPopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPageText(), "First.");
    // Only one mode is shown per frame; the second speech stays pending.
    EXPECT_EQ(scene->getPendingModes().size(), 1);
    // The scene under the speech is frozen, its queue with it.
    frames(10);
    // Ten frames with the popup on top neither show the second speech nor stack it over the first.
    EXPECT_EQ(app.getTopMode(), first);

    first->endMode();
    // Ending the popup brings the scene back, but the next pending mode waits for the scene's next
    // frame.
    ASSERT_EQ(app.getTopMode(), scene);
    frames(1);
    SpeechPopup* second = topAs<SpeechPopup>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPageText(), "Second.");
    EXPECT_EQ(second->getPictures().size(), 1);
    second->endMode();
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(PlayModeSubModesTest, TheQueueTimerPacesTheNextMode)
{
    QueueScene* scene = pushScene();
    scene->queueSpeech("vek|First.");
    scene->startQueueTimer(1.0f);
    // The timer holds the speech back for 31 frames; the 32nd frame shows it.
    frames(31);
    EXPECT_EQ(app.getTopMode(), scene);
    frames(1);
    EXPECT_NE(topAs<SpeechPopup>(), nullptr);
}

TEST_F(PlayModeSubModesTest, AReplayedSceneQueuesNoSpeechAndMarksWhatItLaunches)
{
    // Creating the step's state marks "docks" as played, so the scene pushed next starts with
    // effects skipped.
    player.getMinigameState("GT_EVIDENCE::docks");
    QueueScene* scene = pushScene("docks");
    ASSERT_TRUE(scene->isSkipEffects());
    scene->queueSpeech("vek|First.");
    scene->queueSpeechWithPicture("rud|Second.", "case_photo");
    // In a replay the speeches are dropped, not queued.
    EXPECT_TRUE(scene->getPendingModes().isEmpty());

    scene->startQueueTimer(5.0f);
    // c06_poster gives a sub-scene, which takes over the skip-effects flag; c01collar gives a
    // puzzle marked as replaying.
    scene->launchPuzzle("c06_poster", nullptr);
    scene->launchPuzzle("c01collar", nullptr);
    ASSERT_NE(TestSubScene::last, nullptr);
    EXPECT_TRUE(TestSubScene::last->isSkipEffects());
    ASSERT_NE(TestPuzzle::last, nullptr);
    EXPECT_TRUE(TestPuzzle::last->isReplaying());

    // Shown without waiting for the timer: the sub-scene first. The puzzle
    // then parks itself as it opens, so the player finds it put aside.
    frames(1);
    ASSERT_EQ(app.getTopMode(), TestSubScene::last);
    TestSubScene::last->endMode();
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->findSuspended("c01collar"), TestPuzzle::last);
    // Once parked, the puzzle no longer counts as replaying, so the player's next launch shows it
    // normally.
    EXPECT_FALSE(TestPuzzle::last->isReplaying());
}

TEST_F(PlayModeSubModesTest, PutAsideStatisticsReachTheSceneOnce)
{
    QueueScene* scene = pushScene();
    bool done = false;
    // Worked numbers: used 1 + 2 = 3 and found 1 + 1 = 2; the second report must add nothing more.
    const int used[] = {1, 2};
    const char* names[] = {"c01box", "c02_box"};
    for (int i = 0; i < 2; ++i) {
        TestPuzzle* puzzle = new TestPuzzle(&done, names[i]);
        puzzle->init(scene, names[i], nullptr);
        puzzle->setHints(used[i], 1);
        scene->onNotify(SuspendableMode::NOTIFY_PUT_ASIDE,
                        reinterpret_cast<intptr_t>(static_cast<SuspendableMode*>(puzzle)));
    }
    scene->reportSuspendedStats();
    scene->reportSuspendedStats();
    EXPECT_EQ(scene->getHintsUsed(), 3);
    EXPECT_EQ(scene->getHintsFound(), 2);
}

TEST_F(PlayModeSubModesTest, ModesStillWaitingDieWithTheScene)
{
    QueueScene* scene = new QueueScene("docks");
    scene->launchPuzzle("c01collar", nullptr);
    scene->queueSpeech("vek|Never shown.");
    // Both the puzzle and the speech are still pending, since no frame ran.
    ASSERT_EQ(scene->getPendingModes().size(), 2);
    delete scene;
    // The scene was never pushed and is deleted directly, yet its pending puzzle goes with it.
    EXPECT_EQ(TestPuzzle::deleted, 1);
}

TEST_F(PlayModeSubModesTest, PuzzleReferencesAreKeptByExactName)
{
    QueueScene* scene = pushScene();
    EXPECT_FALSE(scene->hasPuzzleReference("c01box"));
    // A missing reference is made on first request, with empty defaults, and later requests return
    // that same object.
    PuzzleReference* box = scene->getPuzzleReference("c01box");
    EXPECT_EQ(box->sName, "c01box");
    EXPECT_FALSE(box->bDone);
    EXPECT_EQ(box->nUsers, 0);
    EXPECT_EQ(box->sPuzzleSpeech, "");
    EXPECT_EQ(scene->getPuzzleReference("c01box"), box);
    // Lookups here use the name as written, unlike launchPuzzle, which lower-cases the id.
    EXPECT_FALSE(scene->hasPuzzleReference("C01BOX"));
    scene->getPuzzleReference("c02_box");
    EXPECT_EQ(scene->getPuzzleReferences().size(), 2);
}

TEST_F(PlayModeSubModesTest, LosingTheFocusOverAPuzzleOpensOneMenu)
{
    QueueScene* scene = pushScene();
    scene->launchPuzzle("c01collar", nullptr);
    frames(1);
    ASSERT_EQ(app.getTopMode(), TestPuzzle::last);
    // With a puzzle on top, losing the focus still opens the in-game menu; the second deactivation
    // must not stack another.
    app.onAppDeactivate();
    ASSERT_NE(topAs<DVInGameMenu>(), nullptr);
    const int count = app.getModeCount();
    app.onAppDeactivate();
    EXPECT_EQ(app.getModeCount(), count);
}

}  // namespace

// The end of a differences scene: its summary after the end delay, the end
// speech before it, the final puzzles, and the out-of-time dialog.
#include "comparemode.h"

#include "comparefixture.h"

#include "dvdialogs.h"
#include "summarymode.h"
#include "talkmodes.h"

#include "keycodes.h"

#include <string>

namespace {

class CompareEndTest : public CompareTest {
protected:
    CompareEndTest()
    {
        addPatch("door_b", 100, 100);
        addPatch("lamp_a", 300, 100);
    }
};

const char* const TWO_DIFFERENCES = "pictures pic_a pic_b\nobject 100 door_%c Door\nobject 100 lamp_%c Lamp\n";

TEST_F(CompareEndTest, TheLastFindEndsTheSceneWithItsSummaryFourSecondsLater)
{
    CompareMode* scene = openCompare(TWO_DIFFERENCES);
    clickClue(scene, "door");
    EXPECT_TRUE(scene->getClock()->isRunning());
    clickClue(scene, "lamp", true);
    EXPECT_FALSE(scene->getClock()->isRunning());
    ASSERT_NO_FATAL_FAILURE(expectSummaryAfter(127));
}

// Hunts a scene that ends before the end speech its last find queued was
// heard.
TEST_F(CompareEndTest, TheEndSpeechIsHeardBeforeTheSceneEnds)
{
    CompareMode* scene = openCompare(std::string(TWO_DIFFERENCES) + "endspeech vek|All found.\n");
    clickClue(scene, "door");
    clickClue(scene, "lamp");
    frames(64);
    SpeechPopup* speech = topAs<SpeechPopup>();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->getPageText(), "All found.");
    speech->endMode();
    frames(130);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

// The final puzzle opens once the end delay ran out, cannot be put aside,
// and its completion leads to the summary.
TEST_F(CompareEndTest, AFinalPuzzleIsPlayedBeforeTheSummary)
{
    CompareMode* scene = openCompare(std::string(TWO_DIFFERENCES) + "finalpuzzle c01collar\n"
                                                                    "puzzlespeech c01collar vek|One more thing.\n"
                                                                    "endspeech vek|Done.\n");
    clickClue(scene, "door");
    clickClue(scene, "lamp");
    frames(136);
    EXPECT_EQ(scene->getFinalPhase(), 1);
    ASSERT_NO_FATAL_FAILURE(closeTopSpeech("One more thing."));
    frames(1);
    TestPuzzle* puzzle = TestPuzzle::last;
    ASSERT_EQ(app.getTopMode(), puzzle);
    EXPECT_FALSE(puzzle->isSolveLaterEnabled());
    EXPECT_EQ(puzzle->getCookie(), scene);
    puzzle->onSolved();
    frames(4);
    ASSERT_NO_FATAL_FAILURE(closeTopSpeech("Done."));
    frames(2);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
    EXPECT_EQ(TestPuzzle::made, 1);
}

TEST_F(CompareEndTest, RunningOutOfTimeShowsTheDialogWhoseAnswerEndsTheScene)
{
    openCompare(TWO_DIFFERENCES);
    g_fCaseClock = 0.05f;
    frames(3);
    DVDlgOutOfTime* dialog = topAs<DVDlgOutOfTime>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(audio->plays(&app, "sfx_out_of_time"), 1);
    input.pressKey(Key::RETURN);
    frames(1);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

}  // namespace

// Sub-modes that can be put aside: the free skip earned by completions, the
// report to the owner, and when putting aside is refused.
#include "suspendablemode.h"

#include "submodefixture.h"

#include "tvk2/error.h"

#include <string>

namespace {

// A launched mode at its plainest.
class TestStep : public GameMode, public SuspendableMode {
public:
    // Reporting stats does nothing here; only the solve-later flag matters to these tests.
    void reportStats() override {}
    // Storing the flag is all this override does; with it false, suspend() leaves the step on top
    // and tells the owner nothing.
    void setSolveLaterEnabled(bool enabled) override { m_bCanSolveLater = enabled; }
};

// Never part of a mode.
class Detached : public SuspendableMode {
public:
    // Derives from SuspendableMode alone, so complete() finds no GameMode behind it and fails the
    // assertion the last test catches.
    void reportStats() override {}
    void setSolveLaterEnabled(bool) override {}
};

class SuspendableModeTest : public GameTest {
protected:
    SuspendableModeTest()
    {
        // Completions read the current player and case from these globals, so both are set before
        // any step is pushed.
        g_pCurrentPlayer = &player;
        g_nCurrentCase = 3;
        // Every step is pushed over this probe; finishing or parking a step must bring it back to
        // the top.
        below = pushProbe("below");
    }
    // Clears the global so no later test reads a player that died with this fixture.
    ~SuspendableModeTest() override { g_pCurrentPlayer = nullptr; }

    TestStep* pushStep(PlayMode* owner = nullptr, void* cookie = nullptr)
    {
        TestStep* step = push(new TestStep());
        // The name c01box is what suspend() prints and what the owner's findSuspended looks up.
        step->init(owner, "c01box", cookie);
        return step;
    }

    DravonikPlayer player;
    ProbeMode* below = nullptr;
};

TEST_F(SuspendableModeTest, EveryEighthCompletionInACaseNotYetSolvedEarnsASkip)
{
    const struct {
        const char* what;
        int caseNumber;
        bool nextCaseOpen;
        bool lastCaseSolved;
        bool skipUsed;
        int progress;
        int completions;
        int wantProgress;
        int wantSkips;
    } cases[] = {
        {"eight in a new case", 3, false, false, false, 0, 8, 0, 2},
        {"seven in a new case", 3, false, false, false, 0, 7, 7, 1},
        {"the eighth in a solved case", 3, true, false, false, 7, 1, 7, 1},
        {"the eighth right after a skip", 3, false, false, true, 7, 1, 7, 1},
        {"case 16 not yet solved", 16, true, false, false, 7, 1, 0, 2},
        {"case 16 solved", 16, false, true, false, 7, 1, 7, 1},
        {"a stored count past the mark", 3, false, false, false, 9, 1, 0, 2},
    };
    for (const auto& c : cases) {
        player.resetAll();
        g_nCurrentCase = c.caseNumber;
        // Only a case below CASE_COUNT has an unlock flag to set; past it, m_bLastCaseSolved alone
        // marks the case solved, which is why the two case 16 rows differ in it.
        if (c.caseNumber < DravonikPlayer::CASE_COUNT)
            player.m_lCaseUnlocked.set(c.caseNumber, c.nextCaseOpen);
        player.m_bLastCaseSolved = c.lastCaseSolved;
        player.m_bSkipUsed = c.skipUsed;
        player.m_nSkipProgress = c.progress;
        // Starting from one skip makes an earned skip show as two: progress 7 plus one completion
        // resets to 0 and raises the count to 2.
        player.m_nSkips = 1;
        for (int i = 0; i < c.completions; ++i) {
            // Cleared before each completion so every completion, not just the first, must set it
            // again.
            player.m_bStepCompleted = false;
            pushStep()->complete();
            EXPECT_TRUE(player.m_bStepCompleted) << c.what;
            // Stops the row if a step stays on the stack, since later pushes would pile up above
            // it.
            ASSERT_EQ(app.getTopMode(), below) << c.what;
        }
        EXPECT_EQ(player.m_nSkipProgress, c.wantProgress) << c.what;
        EXPECT_EQ(player.m_nSkips, c.wantSkips) << c.what;
    }
}

TEST_F(SuspendableModeTest, CompletionReturnsTheCookieToTheOwner)
{
    QueueScene owner("docks");
    int cookie = 0;
    pushStep(&owner, &cookie)->complete();
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].first, SuspendableMode::NOTIFY_COMPLETED);
    // The owner receives the cookie's address cast to intptr_t, not the int it points to.
    EXPECT_EQ(owner.notes[0].second, reinterpret_cast<intptr_t>(&cookie));
    EXPECT_EQ(app.getTopMode(), below);
    EXPECT_EQ(owner.getSuspendedCount(), 0);
}

TEST_F(SuspendableModeTest, PuttingAsideNeedsPermissionAndAnOwner)
{
    const struct {
        bool allowed;
        bool owned;
        bool parked;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        QueueScene owner("docks");
        TestStep* step = pushStep(c.owned ? &owner : nullptr);
        step->setSolveLaterEnabled(c.allowed);
        testing::internal::CaptureStdout();
        step->suspend();
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.parked) {
            EXPECT_EQ(app.getTopMode(), below);
            EXPECT_EQ(step->getState(), GameMode::STATE_SUSPENDED);
            EXPECT_EQ(owner.findSuspended("c01box"), step);
            EXPECT_EQ(out, "Puzzle c01box suspended\n");
            // The owner deletes it with its table.
        } else {
            EXPECT_EQ(app.getTopMode(), step) << c.allowed << c.owned;
            EXPECT_EQ(owner.getSuspendedCount(), 0);
            EXPECT_EQ(out, "");
            // An unparked step is still on the stack, so it is ended to leave the probe on top for
            // the next row.
            step->endMode();
        }
    }
}

TEST_F(SuspendableModeTest, AModeOutsideAGameModeIsRefused)
{
    Detached detached;
    try {
        detached.complete();
        FAIL() << "a sub-mode outside a mode must throw";
    } catch (const TVK::AssertFailException& e) {
        // Checks only that the failed assertion's message names pMode.
        EXPECT_NE(std::string(e.getMessage()).find("pMode"), std::string::npos) << e.getMessage();
    }
}

}  // namespace

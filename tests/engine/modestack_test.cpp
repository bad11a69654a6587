// The mode stack: the order of the calls a mode receives when it is pushed,
// ended, suspended, switched in behind a transition and uncovered, the update
// walk, and the faults the stack refuses.
#include "gameapp.h"
#include "gamemode.h"
#include "modetransition.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A transition whose effect finishes at its first step.
class InstantTransition : public ModeTransition {
public:
    explicit InstantTransition(Journal* journal) : m_pJournal(journal) {}
    ModeTransition* createReverse() override { return new InstantTransition(m_pJournal); }
    bool step(float seconds) override
    {
        m_pJournal->add(std::string("transition:step ") + (isForward() ? "forward" : "reverse"));
        return false;
    }

private:
    Journal* m_pJournal;
};

class ModeStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.start();
        last = app.getTicks();
        next = last + 33;
    }
    void frame() { app.runFrame(last, next, false); }
    // The probe calls only: the platform and the video driver are left out.
    std::vector<std::string> calls() const { return journal.without({"platform:", "video:", "transition:"}); }

    TempLog log;
    Journal journal;
    TestApp app{&journal};
    uint32_t last = 0;
    uint32_t next = 0;
};

TEST_F(ModeStackTest, PushTellsTheOldTopItLostTheTopAndBeginsTheNewMode)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(a);
    app.pushMode(b);

    EXPECT_THAT(calls(), ElementsAre("A:onBeginMode", "A:onBecomeTop", "A:onLoseTop(B)", "B:onBeginMode",
                                     "B:onBecomeTop"));
    EXPECT_EQ(app.getTopMode(), b);
    EXPECT_EQ(a->getState(), GameMode::STATE_RUNNING);
    EXPECT_EQ(b->getState(), GameMode::STATE_RUNNING);
}

// A mode pushed from another's onBeginMode: the outer mode loses the top
// while still new, and is not told it became top when its own push ends.
TEST_F(ModeStackTest, APushFromOnBeginModeLeavesTheOuterModeBelowWithoutBecomingTop)
{
    ProbeMode* outer = new ProbeMode("A", &journal);
    outer->on("onBeginMode", [this](ProbeMode&) { app.pushMode(new ProbeMode("B", &journal)); });
    app.pushMode(outer);

    EXPECT_THAT(calls(), ElementsAre("A:onBeginMode", "A:onLoseTop(B)", "B:onBeginMode", "B:onBecomeTop"));
    EXPECT_EQ(ProbeMode::nameOf(app.getTopMode()), "B");
    EXPECT_EQ(app.getModeCount(), 2);
}

TEST_F(ModeStackTest, EndingTheTopUncoversTheModeBelowAndDeletesItAtTheEndOfTheFrame)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    journal.clear();

    b->endMode();
    EXPECT_EQ(b->getState(), GameMode::STATE_ENDED);
    EXPECT_EQ(app.getTopMode(), a);
    EXPECT_FALSE(journal.contains("B:~"));
    frame();

    EXPECT_THAT(calls(), ElementsAre("B:onEndMode", "A:onBecomeTop", "A:update", "B:~"));
}

TEST_F(ModeStackTest, ASuspendedModeComesBackWithoutBeginningAgain)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    journal.clear();

    b->suspendMode();
    frame();
    EXPECT_EQ(b->getState(), GameMode::STATE_SUSPENDED);
    app.pushMode(b);

    EXPECT_THAT(calls(), ElementsAre("B:onSuspendMode", "A:onBecomeTop", "A:update", "A:onLoseTop(B)",
                                     "B:onBecomeTop"));
    EXPECT_EQ(b->getState(), GameMode::STATE_RUNNING);
}

// switchMode: the target is pushed once the screen is covered, with no
// lose-top or become-top for the intermediate tops, and becomes top when the
// reverse transition ends.
TEST_F(ModeStackTest, SwitchModeBringsTheTargetInBehindTheTransition)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    journal.clear();

    GameApp::switchMode(b, new InstantTransition(&journal));
    frame();    // forward: covered at once, B pushed under the reverse transition
    frame();    // reverse: uncovered, B becomes top

    EXPECT_THAT(calls(), ElementsAre("A:onLoseTop(?)", "B:onBeginMode", "B:onLoseTop(?)", "B:onBecomeTop"));
    EXPECT_THAT(journal.with("transition:"),
                ElementsAre("transition:step forward", "transition:step reverse"));
    EXPECT_EQ(app.getTopMode(), b);
    EXPECT_EQ(app.getModeAt(1), a);
    EXPECT_EQ(app.getModeCount(), 2);
}

TEST_F(ModeStackTest, StartTransitionEndsTheCallerUnderTheCover)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    journal.clear();

    b->startTransition(new InstantTransition(&journal));
    frame();
    frame();

    EXPECT_THAT(calls(), ElementsAre("B:onLoseTop(?)", "B:onEndMode", "A:onLoseTop(?)", "B:~", "A:onBecomeTop"));
    EXPECT_EQ(app.getTopMode(), a);
}

TEST_F(ModeStackTest, ANullTransitionIsRefused)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    EXPECT_THROW(GameApp::switchMode(a, nullptr), TVK::AssertFailException);
    EXPECT_THROW(a->startTransition(nullptr), TVK::AssertFailException);
}

struct UpdateCase {
    const char* name;
    int topFlags;           // extra flags of the top mode
    bool topActive;
    std::vector<std::string> updated;
};

// Flag 8 lets the update walk on to the next lower mode; an inactive mode is
// not ticked but still passes the walk on.
TEST_F(ModeStackTest, UpdatesPassDownOnlyThroughFlagEight)
{
    const UpdateCase cases[] = {
        {"flag 8", GameApp::MODE_UPDATE_BELOW, true, {"B:update", "A:update"}},
        {"no flag 8", 0, true, {"B:update"}},
        {"inactive with flag 8", GameApp::MODE_UPDATE_BELOW, false, {"A:update"}},
        {"inactive without flag 8", 0, false, {}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeMode* a = new ProbeMode("A", &journal);
        ProbeMode* b = new ProbeMode("B", &journal, c.topFlags);
        if (!c.topActive)
            b->clearFlags(GameApp::MODE_ACTIVE);
        app.pushMode(a);
        app.pushMode(b);
        journal.clear();

        app.updateModes(0.033f);
        EXPECT_EQ(journal.without({"video:", "platform:"}), c.updated);

        b->endMode();
        a->endMode();
        frame();
    }
}

// A mode that pushes another during its tick now stands one place lower; it
// is not ticked twice, and the new mode waits for the next frame.
TEST_F(ModeStackTest, AModePushedDuringAnUpdateIsTickedFromTheNextFrame)
{
    ProbeMode* a = new ProbeMode("A", &journal, GameApp::MODE_UPDATE_BELOW);
    a->on("update", [this](ProbeMode& self) {
        if (self.updates() == 1)
            app.pushMode(new ProbeMode("B", &journal, GameApp::MODE_UPDATE_BELOW));
    });
    app.pushMode(a);
    journal.clear();

    app.updateModes(0.033f);
    EXPECT_EQ(a->updates(), 1);
    EXPECT_TRUE(journal.with("B:update").empty());
    app.updateModes(0.033f);

    EXPECT_EQ(a->updates(), 2);
    EXPECT_EQ(journal.with("B:update").size(), 1u);
}

TEST_F(ModeStackTest, TheFirstDrawnModeIsTheTopmostOneThatIsNotSeeThrough)
{
    EXPECT_EQ(app.getFirstDrawnModeIndex(), -1);
    app.pushMode(new ProbeMode("A", &journal));
    app.pushMode(new ProbeMode("B", &journal));
    app.pushMode(new ProbeMode("C", &journal, GameApp::MODE_SEE_THROUGH));
    EXPECT_EQ(app.getFirstDrawnModeIndex(), 1);

    app.getModeAt(1)->setFlags(GameApp::MODE_SEE_THROUGH);
    app.getModeAt(2)->setFlags(GameApp::MODE_SEE_THROUGH);
    EXPECT_EQ(app.getFirstDrawnModeIndex(), 2);
}

// A second entry of one mode would be popped once and then deleted while the
// other entry still stood on the stack.
TEST_F(ModeStackTest, PushingAModeThatIsOnTheStackOrHasEndedIsRefused)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    journal.clear();

    EXPECT_THROW(app.pushMode(a), TVK::AssertFailException);
    EXPECT_THROW(app.pushMode(b), TVK::AssertFailException);
    EXPECT_EQ(app.getModeCount(), 2);

    b->endMode();
    EXPECT_THROW(app.pushMode(b), TVK::AssertFailException);
    EXPECT_EQ(app.getModeCount(), 1);
    EXPECT_THAT(calls(), ElementsAre("B:onEndMode", "A:onBecomeTop"));
}

// The addresses are printed in full: 64-bit pointers cut to eight digits
// named the wrong objects.
TEST_F(ModeStackTest, OnlyTheTopModeMayEndOrSuspendItself)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    const std::string self = TVK::String::format("%p", (void*)a).c_str();
    const std::string top = TVK::String::format("%p", (void*)b).c_str();
    journal.clear();

    for (bool end : {true, false}) {
        try {
            if (end)
                a->endMode();
            else
                a->suspendMode();
            FAIL() << "a mode below the top must not leave the stack";
        } catch (const TVK::FatalErrorException& e) {
            const std::string message = e.getMessage();
            EXPECT_THAT(message, HasSubstr(end ? "Only the topmost mode can call endMode()"
                                               : "Only the topmost mode can call suspendMode()"));
            EXPECT_THAT(message, HasSubstr("[this = " + self + ", topmost = " + top + "]"));
        }
    }
    EXPECT_EQ(app.getModeCount(), 2);
    EXPECT_EQ(a->getState(), GameMode::STATE_RUNNING);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ModeStackTest, EndingTheLastModeLeavesAnEmptyStackWithoutARefresh)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    const int refreshes = app.video()->refreshes();

    a->endMode();

    EXPECT_EQ(app.getTopMode(), nullptr);
    EXPECT_EQ(app.video()->refreshes(), refreshes);
}

TEST_F(ModeStackTest, AModeEndedInANestedFrameIsDeletedByTheNextOuterFrame)
{
    ProbeMode* modal = new ProbeMode("M", &journal);
    modal->on("update", [](ProbeMode& self) { self.endMode(); });
    app.pushMode(new ProbeMode("A", &journal));
    journal.clear();

    app.runModal(modal);
    EXPECT_TRUE(modal->hasFlags(GameApp::MODE_SEE_THROUGH));
    EXPECT_FALSE(journal.contains("M:~"));
    frame();

    EXPECT_TRUE(journal.contains("M:~"));
}

// Flags 1, 2 and 4 change what is drawn: setting or clearing them refreshes
// the video driver; the other flags do not.
TEST_F(ModeStackTest, ChangingADrawingFlagRefreshesTheVideoDriver)
{
    ProbeMode* a = new ProbeMode("A", &journal, GameApp::MODE_SEE_THROUGH);
    EXPECT_EQ(a->getFlags(), 7);
    int refreshes = app.video()->refreshes();
    a->setFlags(GameApp::MODE_INPUT_BELOW);
    a->setFlags(GameApp::MODE_SEE_THROUGH);
    EXPECT_EQ(app.video()->refreshes(), refreshes);
    a->clearFlags(GameApp::MODE_SEE_THROUGH);
    a->setFlags(GameApp::MODE_SEE_THROUGH);
    EXPECT_EQ(app.video()->refreshes(), refreshes + 2);
    delete a;
}

// A mode may be built before the platform or the application exists.
TEST(ModeWithoutPlatformTest, ConstructionDoesNotNeedAVideoDriver)
{
    Journal journal;
    ProbeMode lone("A", &journal, GameApp::MODE_SEE_THROUGH);
    EXPECT_EQ(lone.getFlags(), 7);
    EXPECT_EQ(lone.getApp(), nullptr);

    TempLog log;
    TestApp app(&journal);
    ProbeMode early("B", &journal);
    EXPECT_EQ(early.getApp(), &app);
    EXPECT_EQ(early.getTooltipStyle(), "");
}

} // namespace

// Input dispatch: scripted platform events go through the engine's event
// translation into the walks over the mode stack.
#include "control.h"
#include "fakeaudio.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "keycodes.h"
#include "platformevent.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "testplatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const int LEFT = 1;         // SDL button numbers
const int RIGHT = 3;
const int WHEEL_UP = 4;

// A control that journals its hooks as "name:hook" and answers keys as told.
class ProbeControl : public Control {
public:
    ProbeControl(const std::string& name, Journal* journal, int x, int y)
        : Control(x, y, 0, true), m_sName(name), m_pJournal(journal)
    {
        setImage(GameApp::getApp()->createImage(20, 20, true));
    }

    void onMouseEnter() override { note("onMouseEnter"); }
    void onMouseLeave() override { note("onMouseLeave"); }
    void onMouseMove(int32_t x, int32_t y) override { note("onMouseMove(" + xy(x, y) + ")"); }
    bool onMouseDown(int32_t button) override
    {
        note("onMouseDown(" + std::to_string(button) + ")");
        return Control::onMouseDown(button);
    }
    void onFocusGained() override { note("onFocusGained"); }
    void onFocusLost() override { note("onFocusLost"); }
    bool onKeyDown(int32_t key, int32_t modifiers) override
    {
        note("onKeyDown(" + xy(key, modifiers) + ")");
        return false;
    }
    bool onKeyUp(int32_t key, int32_t modifiers) override
    {
        note("onKeyUp(" + xy(key, modifiers) + ")");
        return false;
    }
    bool onChar(int32_t character) override
    {
        note("onChar(" + std::to_string(character) + ")");
        return false;
    }

private:
    static std::string xy(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    void note(const std::string& hook) { m_pJournal->add(m_sName + ":" + hook); }

    std::string m_sName;
    Journal* m_pJournal;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.start();
        last = app.getTicks();
        next = last + 33;
    }
    // Delivers the events through one frame's pump.
    void send(std::initializer_list<PlatformEvent> events)
    {
        for (const PlatformEvent& e : events)
            app.platform()->post(e);
        journal.clear();
        app.runFrame(last, next, false);
    }
    // The input calls: the frame's updates and the pump are left out.
    std::vector<std::string> calls(std::vector<std::string> alsoLeftOut = {"audio:"}) const
    {
        alsoLeftOut.push_back("platform:");
        alsoLeftOut.push_back("video:renderFrame");
        std::vector<std::string> out;
        for (const std::string& line : journal.without(alsoLeftOut)) {
            if (line.size() < 7 || line.compare(line.size() - 7, 7, ":update") != 0)
                out.push_back(line);
        }
        return out;
    }

    TempLog log;
    Journal journal;
    FakeAudioDriver* audio = new FakeAudioDriver(&journal, true);
    TestApp app{&journal, audio, VMF_FULLSCREEN};
    uint32_t last = 0;
    uint32_t next = 0;
};

struct KeyCase {
    const char* name;
    int key;
    int modifiers;
    int unicode;
    std::vector<std::string> calls;
};

// F12 and Alt+Return are taken before any mode sees the key; a consumed key
// produces no character.
TEST_F(InputTest, HotKeysToggleFullScreenBeforeAnyMode)
{
    app.pushMode(new ProbeMode("A", &journal));
    const KeyCase cases[] = {
        {"F12", Key::F12, 0, 0, {"video:toggleFullscreen", "app:onVideoModeChanged"}},
        {"left Alt+Return", Key::RETURN, Key::MOD_LALT, 13, {"video:toggleFullscreen", "app:onVideoModeChanged"}},
        {"right Alt+Return", Key::RETURN, Key::MOD_RALT, 13, {"video:toggleFullscreen", "app:onVideoModeChanged"}},
        {"Return", Key::RETURN, 0, 13, {"A:onKeyDown(13,0)", "app:onUnhandledKeyDown(13,0)", "A:onChar(13)"}},
        {"F4 without Alt", Key::F4, 0, 0, {"A:onKeyDown(285,0)", "app:onUnhandledKeyDown(285,0)"}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        send({keyDownEvent(c.key, c.modifiers, c.unicode)});
        EXPECT_EQ(calls(), c.calls);
    }
}

// Keys and characters go to the focused control alone: its "not handled"
// ends the walk, so neither the mode, the modes below nor the application's
// unhandled-key hook hear of them.
TEST_F(InputTest, AFocusedControlTakesKeysAndCharactersAlone)
{
    app.pushMode(new ProbeMode("B", &journal));
    ProbeMode* a = new ProbeMode("A", &journal, GameApp::MODE_INPUT_BELOW);
    app.pushMode(a);
    TVK::SmartPtr<ProbeControl> c(new ProbeControl("C", &journal, 100, 100));
    c->setFocusable(true);
    a->addMouseSprite(c);

    send({motionEvent(105, 105), buttonDownEvent(LEFT, 105, 105)});
    EXPECT_THAT(calls(), ElementsAre("C:onMouseEnter", "C:onMouseMove(105,105)", "A:onMouseMove(105,105)",
                                     "B:onMouseMove(105,105)", "C:onMouseDown(1)", "C:onFocusGained"));
    EXPECT_TRUE(c->hasFocus());

    send({keyDownEvent(Key::A, 0, Key::A), keyUpEvent(Key::A), keyDownEvent(Key::ESCAPE)});
    EXPECT_THAT(calls(), ElementsAre("C:onKeyDown(97,0)", "C:onChar(97)", "C:onKeyUp(97,0)", "C:onKeyDown(27,0)"));
}

// A press beside every sprite takes the focus away before the mode hears of
// the press; moving from one sprite to another leaves, enters, then moves.
TEST_F(InputTest, HoverFollowsThePointerAndAPressBesideTheSpritesDropsTheFocus)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    TVK::SmartPtr<ProbeControl> c(new ProbeControl("C", &journal, 100, 100));
    TVK::SmartPtr<ProbeControl> d(new ProbeControl("D", &journal, 120, 100));
    c->setFocusable(true);
    a->addMouseSprite(c);
    a->addMouseSprite(d);
    send({motionEvent(101, 101), buttonDownEvent(LEFT, 101, 101), buttonUpEvent(LEFT, 101, 101)});

    send({motionEvent(125, 101)});
    EXPECT_THAT(calls(), ElementsAre("C:onMouseLeave", "D:onMouseEnter", "D:onMouseMove(125,101)",
                                     "A:onMouseMove(125,101)"));

    send({motionEvent(300, 300), buttonDownEvent(LEFT, 300, 300)});
    EXPECT_THAT(calls(), ElementsAre("D:onMouseLeave", "A:onMouseMove(300,300)", "C:onFocusLost",
                                     "A:onMouseButtonDown(1,300,300)"));
    EXPECT_EQ(a->getFocus(), nullptr);
}

// A pop re-sends the resting pointer once: the uncovered mode's hover catches
// up with a pointer that moved while it was covered, and as nothing moved, no
// mode's onMouseMove runs.
TEST_F(InputTest, PoppingAModeRefreshesTheHoverOfTheNewTopOnce)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    TVK::SmartPtr<ProbeControl> c(new ProbeControl("C", &journal, 100, 100));
    TVK::SmartPtr<ProbeControl> d(new ProbeControl("D", &journal, 120, 100));
    a->addMouseSprite(c);
    a->addMouseSprite(d);
    send({motionEvent(105, 105)});
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    send({motionEvent(125, 105)});
    journal.clear();

    b->endMode();
    EXPECT_THAT(calls(), ElementsAre("B:onEndMode", "A:onBecomeTop", "C:onMouseLeave", "D:onMouseEnter",
                                     "D:onMouseMove(125,105)"));
    EXPECT_EQ(a->getHoveredSprite(), d);
}

struct ButtonCase {
    const char* name;
    int topMask;
    int topFlags;
    int sdlButton;
    std::vector<std::string> calls;
};

// A mode takes only the buttons of its mask; a mode that does not take one
// still passes it down by flag 16.
TEST_F(InputTest, ButtonsReachOnlyModesWhoseMaskHoldsThem)
{
    const ButtonCase cases[] = {
        {"right past a left-only dialog", 1, GameApp::MODE_INPUT_BELOW, RIGHT,
         {"A:onMouseButtonDown(4,10,10)"}},
        {"left through flag 16", 1, GameApp::MODE_INPUT_BELOW, LEFT,
         {"T:onMouseButtonDown(1,10,10)", "A:onMouseButtonDown(1,10,10)"}},
        {"right stopped without flag 16", 1, 0, RIGHT, {}},
        {"wheel up with every button", -1, 0, WHEEL_UP, {"T:onMouseButtonDown(8,10,10)"}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeMode* a = new ProbeMode("A", &journal);
        ProbeMode* t = new ProbeMode("T", &journal, c.topFlags);
        t->setMouseButtonMask(c.topMask);
        app.pushMode(a);
        app.pushMode(t);

        send({buttonDownEvent(c.sdlButton, 10, 10)});
        EXPECT_EQ(calls(), c.calls);

        t->endMode();
        a->endMode();
        send({});
    }
}

// Closing the window and Alt+F4 ask every active mode, flag 16 or not; when
// none keeps the game open, the confirmation shows once until it is cleared.
TEST_F(InputTest, QuitRequestsAskEveryModeThenConfirmOnce)
{
    app.pushMode(new ProbeMode("A", &journal));
    app.pushMode(new ProbeMode("T", &journal));
    app.setConfirmQuit(true);

    send({quitEvent()});
    EXPECT_THAT(calls(), ElementsAre("T:onQuitRequest", "A:onQuitRequest", "app:showQuitConfirmation"));

    send({keyDownEvent(Key::F4, Key::MOD_LALT), quitEvent()});
    EXPECT_THAT(calls(), ElementsAre("T:onQuitRequest", "A:onQuitRequest", "T:onQuitRequest", "A:onQuitRequest"));

    app.clearQuitConfirmPending();
    send({keyDownEvent(Key::F4, Key::MOD_RALT)});
    EXPECT_THAT(calls(), ElementsAre("T:onQuitRequest", "A:onQuitRequest", "app:showQuitConfirmation"));
    EXPECT_FALSE(app.isQuitting());
}

TEST_F(InputTest, AQuitRequestWithoutConfirmationQuitsWithOne)
{
    app.pushMode(new ProbeMode("A", &journal));
    send({quitEvent()});
    EXPECT_TRUE(app.isQuitting());
    EXPECT_EQ(app.getExitCode(), 1);
}

TEST_F(InputTest, AModeThatKeepsTheGameOpenStopsTheQuitRequest)
{
    app.pushMode(new ProbeMode("A", &journal));
    ProbeMode* t = new ProbeMode("T", &journal);
    t->answer("onQuitRequest", true);
    app.pushMode(t);

    send({quitEvent()});

    EXPECT_THAT(calls(), ElementsAre("T:onQuitRequest"));
    EXPECT_FALSE(app.isQuitting());
}

// A see-through pop-up with flag 16 that closes itself on an event and
// answers "not handled" used to send the walk past the end of the shrunken
// stack, which ended the game with an index error.
TEST_F(InputTest, AHandlerThatEndsItsModeDuringAWalkStopsItSafely)
{
    for (const char* call : {"onMouseButtonDown", "onKeyDown"}) {
        SCOPED_TRACE(call);
        ProbeMode* a = new ProbeMode("A", &journal);
        ProbeMode* popup = new ProbeMode("P", &journal, GameApp::MODE_INPUT_BELOW);
        popup->on(call, [](ProbeMode& self) { self.endMode(); });
        app.pushMode(a);
        app.pushMode(popup);

        EXPECT_NO_THROW(send({buttonDownEvent(LEFT, 10, 10), keyDownEvent(Key::A)}));
        EXPECT_EQ(app.getTopMode(), a);
        a->endMode();
        send({});
    }
}

// Losing the focus pauses audio before anything else hears of it; regaining
// it resumes audio, restores full screen, and then tells the modes.
TEST_F(InputTest, FocusChangesPauseAudioAndRestoreFullScreen)
{
    app.pushMode(new ProbeMode("A", &journal));
    const int focus = PlatformEvent::APP_INPUT_FOCUS | PlatformEvent::APP_ACTIVE;

    send({activeEvent(false, PlatformEvent::APP_INPUT_FOCUS, PlatformEvent::APP_ACTIVE)});
    EXPECT_THAT(calls({}),
                ElementsAre("audio:pause(1)", "video:refreshCursor(1)", "A:onAppDeactivate"));

    app.setFullscreen(false);
    send({activeEvent(true, PlatformEvent::APP_INPUT_FOCUS, focus)});
    EXPECT_THAT(calls({}),
                ElementsAre("audio:pause(0)", "video:setFullscreen(1)", "app:onVideoModeChanged",
                            "video:refreshCursor(0)", "A:onAppActivate"));

    send({activeEvent(true, PlatformEvent::APP_INPUT_FOCUS, focus)});
    EXPECT_THAT(calls(), IsEmpty());
}

TEST(ButtonBitTest, SdlButtonNumbersMapToEngineBits)
{
    const int bits[] = {0, 1, 2, 4, 8, 16};
    for (int number = 0; number <= 5; ++number)
        EXPECT_EQ(buttonBitFromNumber(number), bits[number]) << number;
    EXPECT_EQ(buttonBitFromNumber(6), -1);
    EXPECT_EQ(buttonBitFromNumber(-1), -1);
}

} // namespace

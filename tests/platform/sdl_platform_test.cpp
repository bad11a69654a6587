// The SDL platform's event pump: SDL events pushed into the queue reach a
// probe mode through the engine's translation, headless under the dummy
// video driver. Each test runs in a process of its own.
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "sdlfixtures.h"

#include "probemode.h"
#include "recordingvideo.h"
#include "testplatform.h"
#include "threads.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Fixture that starts the app, pushes a probe mode named "m" that writes its calls to the journal,
// and opens the video mode, so each test only has to push SDL events and pump.
class SDLEventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.start();
        probe = new ProbeMode("m", &journal);
        app.pushMode(probe);
        // A window of twice the logical size, for the scaled pointer.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(1600, 1200, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
        // This first pump drains whatever opening the window left in the queue, and the clear
        // drops what it recorded, so every test starts from an empty journal.
        app.platform()->processEvents();
        journal.clear();
    }

    void push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
    void pushKey(Uint8 type, int key, int modifiers, int unicode)
    {
        SDL_Event e;
        // Zeroing the whole union leaves every field not set below at zero, so no stale bytes
        // reach the translation.
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.key.keysym.sym = (SDLKey)key;
        e.key.keysym.mod = (SDLMod)modifiers;
        e.key.keysym.unicode = (Uint16)unicode;
        push(e);
    }
    void pushButton(Uint8 type, int button)
    {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.button.button = (Uint8)button;
        // Coordinates the platform must not use: it reads the mouse state.
        e.button.x = 7;
        e.button.y = 7;
        push(e);
    }
    void pushActive(bool gain, int state)
    {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = SDL_ACTIVEEVENT;
        e.active.gain = gain ? 1 : 0;
        e.active.state = (Uint8)state;
        push(e);
    }
    // The probe's and the application's input calls of one pump.
    std::vector<std::string> pump()
    {
        journal.clear();
        app.platform()->processEvents();
        std::vector<std::string> out;
        // Lines from the video driver and from the platform itself are left out, keeping the
        // mode's "m:" calls and the application's "app:" ones in the order they came.
        for (const std::string& line : journal.without({"video:", "platform:"}))
            out.push_back(line);
        return out;
    }

    TempLog log;
    Journal journal;
    SDLTestApp app{&journal};
    ProbeMode* probe = nullptr;
};

struct KeyCase {
    const char* name;
    int key;
    int modifiers;
    int unicode;
    bool taken;     // the mode answers the key press
    // The journal lines one pump must give for this key press, in order.
    std::vector<std::string> calls;
};

TEST_F(SDLEventTest, KeyPressesFollowTheQuitAndCharacterRules)
{
    const std::vector<KeyCase> cases = {
        {"left Alt+F4 quits", SDLK_F4, KMOD_LALT, 0, false, {"m:onQuitRequest"}},
        {"right Alt+F4 quits", SDLK_F4, KMOD_RALT, 0, false, {"m:onQuitRequest"}},
        {"F4 alone is a key", SDLK_F4, 0, 0, false, {"m:onKeyDown(285,0)"}},
        {"an unclaimed key gives its character", SDLK_a, 0, 'a', false, {"m:onKeyDown(97,0)", "m:onChar(97)"}},
        {"a claimed key gives none", SDLK_a, KMOD_LSHIFT, 'A', true, {"m:onKeyDown(97,1)"}},
        {"a key without character gives none", SDLK_F1, 0, 0, false, {"m:onKeyDown(282,0)"}},
    };
    for (const KeyCase& c : cases) {
        // Set before each push, since the probe's answer to onKeyDown decides whether an onChar
        // follows, as the claimed Shift+a case shows.
        probe->answer("onKeyDown", c.taken);
        pushKey(SDL_KEYDOWN, c.key, c.modifiers, c.unicode);
        EXPECT_THAT(pump(), ElementsAreArray(c.calls)) << c.name;
    }
    // A key-up passes the SDL modifier mask through unchanged, here left Ctrl as 64, and yields no
    // character.
    pushKey(SDL_KEYUP, SDLK_a, KMOD_LCTRL, 0);
    EXPECT_THAT(pump(), ElementsAre("m:onKeyUp(97,64)"));
}

TEST_F(SDLEventTest, ButtonsReachTheModesAsBitsAtThePointerPosition)
{
    // Warping queues a motion event, and the pump reports it as a move to the warped position.
    SDL_WarpMouse(40, 60);
    EXPECT_THAT(pump(), ElementsAre("m:onMouseMove(40,60)"));

    const struct {
        int sdlButton;
        int bit;
    } cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_RIGHT, 4},
                 {SDL_BUTTON_WHEELUP, 8}, {SDL_BUTTON_WHEELDOWN, 16}};
    for (const auto& c : cases) {
        // Down and up in one pump: both report 40,60 from the mouse state, not the 7,7 written
        // into the event.
        pushButton(SDL_MOUSEBUTTONDOWN, c.sdlButton);
        pushButton(SDL_MOUSEBUTTONUP, c.sdlButton);
        const std::string bit = std::to_string(c.bit);
        EXPECT_THAT(pump(), ElementsAre("m:onMouseButtonDown(" + bit + ",40,60)", "m:onMouseButtonUp(" + bit + ",40,60)"))
            << "SDL button " << c.sdlButton;
    }
    // Horizontal wheel steps (6 and 7) have no bit and are dropped.
    pushButton(SDL_MOUSEBUTTONDOWN, 6);
    pushButton(SDL_MOUSEBUTTONUP, 7);
    EXPECT_THAT(pump(), IsEmpty());
}

TEST_F(SDLEventTest, ThePointerIsReportedInLogicalPixels)
{
    app.platform()->setScale(2.0f);
    EXPECT_EQ(app.getVideoDriver()->getScale(), 2.0f);

    // With scale 2 the window position is halved by integer division: 201 gives 100 and 99 gives
    // 49, the odd pixel lost.
    SDL_WarpMouse(201, 99);
    EXPECT_THAT(pump(), ElementsAre("m:onMouseMove(100,49)"));
    int32_t x = 0, y = 0;
    app.platform()->getMousePos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 49);

    // The way back doubles: logical 100,49 warps the window pointer to 200,98, and reading it
    // again gives the same logical point.
    app.platform()->setMousePos(100, 49);
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    EXPECT_EQ(wx, 200);
    EXPECT_EQ(wy, 98);
    app.platform()->getMousePos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 49);
}

TEST_F(SDLEventTest, FocusChangesPauseAudioBeforeTheApplicationHears)
{
    SDLAudioDriver* audio = app.sdlAudio();
    // Each handler writes the audio state while the mode is being told, so "audio paused"
    // following onAppDeactivate shows the pause happened before the mode heard.
    probe->on("onAppDeactivate",
              [&](ProbeMode&) { journal.add(audio->isPaused() ? "audio paused" : "audio playing"); });
    probe->on("onAppActivate",
              [&](ProbeMode&) { journal.add(audio->isPaused() ? "audio paused" : "audio playing"); });
    RecordingVideoDriver* video = static_cast<RecordingVideoDriver*>(app.getVideoDriver());

    // Still active at start-up: nobody is told.
    pushActive(true, SDL_APPINPUTFOCUS | SDL_APPACTIVE);
    EXPECT_THAT(pump(), IsEmpty());

    // The pump reads this state as the application's focus, so it is set to match each event
    // before that event is pushed.
    app.platform()->setAppState(SDL_APPMOUSEFOCUS);
    pushActive(false, SDL_APPINPUTFOCUS);
    EXPECT_THAT(pump(), ElementsAre("m:onAppDeactivate", "audio paused"));

    app.platform()->setAppState(SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE);
    pushActive(true, SDL_APPINPUTFOCUS | SDL_APPACTIVE);
    EXPECT_THAT(pump(), ElementsAre("m:onAppActivate", "audio playing"));

    // Every activation event refreshes the picture.
    const int before = video->refreshes();
    // Mouse-focus changes alone give the application leave and enter, not activation calls, yet
    // each still adds one refresh.
    pushActive(false, SDL_APPMOUSEFOCUS);
    pushActive(true, SDL_APPMOUSEFOCUS);
    EXPECT_THAT(pump(), ElementsAre("app:leave", "app:enter"));
    EXPECT_EQ(video->refreshes(), before + 2);
}

TEST_F(SDLEventTest, ClosingTheWindowAsksToQuitAndAResizeRefreshes)
{
    RecordingVideoDriver* video = static_cast<RecordingVideoDriver*>(app.getVideoDriver());
    const int before = video->refreshes();
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_VIDEORESIZE;
    // SDL_PushEvent copies the event into the queue, so reusing e for the quit event does not
    // change the resize already queued.
    push(e);
    e.type = SDL_QUIT;
    push(e);
    // The resize only refreshes and reaches no mode; the quit becomes onQuitRequest and leaves the
    // application quitting.
    EXPECT_THAT(pump(), ElementsAre("m:onQuitRequest"));
    EXPECT_EQ(video->refreshes(), before + 1);
    EXPECT_TRUE(app.isQuitting());
}

TEST(SDLPlatform, DriversInstallOnceAndShutdownCanBeRepeated)
{
    TempLog log;
    Journal journal;
    SDLTestApp app(&journal);
    app.start();
    SDLTestPlatform* platform = app.platform();
    EXPECT_STREQ(platform->getName(), "SDL Platform v1.0");
    EXPECT_EQ(platform->getDoubleClickTime(), 500);
    EXPECT_NE(platform->getImageFactory(), nullptr);

    RecordingVideoDriver* second = new RecordingVideoDriver(&journal);
    // The driver already installed makes the assertion fail with its expression as the message;
    // the rejected driver is deleted by the test itself.
    try {
        platform->setVideoDriver(second);
        FAIL() << "a second video driver was taken";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "!m_pVideoDriver");
    }
    delete second;
    try {
        // Null is enough here: the check on the installed driver fails before the argument
        // matters.
        platform->setAudioDriver(nullptr);
        FAIL() << "a second audio driver was taken";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "!m_pAudioDriver");
    }

    // The engine's locks are SDL mutexes.
    Mutex mutex;
    {
        // Taking and releasing the lock once in its own scope, with SDL running.
        MutexLock hold(mutex);
    }

    // Shutdown clears both drivers and the image factory and quits every SDL subsystem; the second
    // call then runs on that cleared state.
    platform->shutdown();
    EXPECT_EQ(platform->getVideoDriver(), nullptr);
    EXPECT_EQ(platform->getAudioDriver(), nullptr);
    EXPECT_EQ(platform->getImageFactory(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    platform->shutdown();
    // The application's destructor shuts the platform down once more.
}

} // namespace

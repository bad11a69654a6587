#ifndef TESTSUPPORT_TESTPLATFORM_H
#define TESTSUPPORT_TESTPLATFORM_H

#include "gameapp.h"
#include "platform.h"
#include "platformevent.h"

#include "tvk2/str.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class Journal;
class RecordingVideoDriver;

// A platform on a manual clock: getTicks answers the clock, delay advances it
// (and is recorded), nothing really sleeps. processEvents hands the scripted
// events that are due to the engine's own translation, dispatchPlatformEvent.
// Owns its drivers and a software image factory.
class TestPlatform : public IPlatform {
public:
    // audio may be null (no audio driver). Takes ownership of both drivers.
    TestPlatform(Journal* journal, RecordingVideoDriver* video, IAudioDriver* audio);
    ~TestPlatform() override;

    // The clock; advance simulates work done inside a frame.
    void setClock(uint32_t ticks) { m_nClock = ticks; }
    void advance(uint32_t ms) { m_nClock += ms; }
    const std::vector<uint32_t>& sleeps() const { return m_sleeps; }
    // Delivered by the first processEvents at or after the tick.
    void post(const PlatformEvent& event, uint32_t dueTick = 0);
    // Runs once at the next processEvents, before the events.
    void onNextPump(std::function<void()> action) { m_pumpActions.push_back(action); }
    const PlatformInputState& inputState() const { return m_state; }
    RecordingVideoDriver* video() const { return m_pVideo; }

    void init() override;
    void shutdown() override;
    const char* getName() const override { return "Test platform"; }
    void processEvents() override;
    uint32_t getTicks() override { return m_nClock; }
    void delay(uint32_t milliseconds) override;
    bool isMouseButtonDown(int32_t button) override { return false; }
    int32_t getDoubleClickTime() override { return 500; }
    void getMousePos(int32_t* x, int32_t* y) override;
    void setMousePos(int32_t x, int32_t y) override;
    void openURL(const TVK::String& url) override;
    MutexImpl* createMutex() override;
    IVideoDriver* getVideoDriver() override;
    IAudioDriver* getAudioDriver() override { return m_pAudio; }
    ImageFactory* getImageFactory() override { return m_pImageFactory; }

private:
    struct Scripted {
        uint32_t due;
        PlatformEvent event;
    };

    Journal* m_pJournal;
    RecordingVideoDriver* m_pVideo;
    IAudioDriver* m_pAudio;
    ImageFactory* m_pImageFactory;
    uint32_t m_nClock;
    std::vector<uint32_t> m_sleeps;
    std::deque<Scripted> m_events;
    std::vector<std::function<void()>> m_pumpActions;
    PlatformInputState m_state;
};

// Scripted events in the platform's neutral form.
PlatformEvent keyDownEvent(int key, int modifiers = 0, int unicode = 0);
PlatformEvent keyUpEvent(int key, int modifiers = 0);
PlatformEvent motionEvent(int x, int y);
PlatformEvent buttonDownEvent(int sdlButton, int x, int y);
PlatformEvent buttonUpEvent(int sdlButton, int x, int y);
PlatformEvent quitEvent();
PlatformEvent activeEvent(bool gain, int state, int appState);

// An application whose start-up makes a TestPlatform with a recording video
// driver and the given audio driver (null: none), initialises an 800 x 600
// window with the given video flags and then runs the test's start hook
// (push modes there). Quit confirmations, unhandled keys and video-mode
// changes are journalled as "app:...".
class TestApp : public GameApp {
public:
    TestApp(Journal* journal, IAudioDriver* audio = nullptr, int videoFlags = 0);

    // Runs at the end of init.
    void onStart(std::function<void(TestApp&)> hook) { m_start = hook; }
    // init without run: for tests that drive runFrame themselves.
    void start() { init(); }
    TestPlatform* platform() const { return m_pTestPlatform; }
    RecordingVideoDriver* video() const;

    void init() override;
    void showQuitConfirmation() override;
    bool onUnhandledKeyDown(int key, int modifiers) override;
    void onUnhandledKeyUp(int key, int modifiers) override;
    void onVideoModeChanged() override;

private:
    Journal* m_pJournal;
    IAudioDriver* m_pAudio;         // handed to the platform by init
    int m_nVideoFlags;
    TestPlatform* m_pTestPlatform;  // owned by the application once set
    std::function<void(TestApp&)> m_start;
};

// A temporary folder with the process's log in it: opened on construction,
// closed and removed (with the folder) on destruction. The settings file path
// points into the folder too. Tests never write to the current or the home
// folder.
class TempLog {
public:
    TempLog();
    ~TempLog();

    std::string path() const { return m_sFolder + "/test.log"; }
    std::string settingsPath() const { return m_sFolder + "/config.dat"; }
    std::string folder() const { return m_sFolder; }
    // The log's lines so far, each with its line end.
    std::vector<std::string> lines() const;

private:
    std::string m_sFolder;
};

#endif

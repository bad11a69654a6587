/*
 * A scripted platform and an application built on it, plus builders for events and a temporary
 * log. TestPlatform keeps a manual clock and queues of pump actions and dated events. On each
 * processEvents it runs the actions, then sends the due events through dispatchPlatformEvent to
 * the current GameApp, keeping the rest for later pumps. TestApp::init builds the platform, hands
 * it the audio driver, installs it and initialises the application before the test's hook runs.
 * TempLog points the process log and the settings file into a fresh folder and removes them on
 * destruction.
 */
#include "testplatform.h"

#include "audiodriver.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "resourceimages.h"
#include "threads.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <unistd.h>

namespace {

// Locks that do nothing: createMutex hands these out, so no lock taken through this platform ever
// blocks.
class NullMutexImpl : public MutexImpl {
public:
    void lock() override {}
    void unlock() override {}
};

} // namespace

TestPlatform::TestPlatform(Journal* journal, RecordingVideoDriver* video, IAudioDriver* audio)
    // Software images that read PNG resources: every application's default
    // theme cuts its font from the built-in "RovoDiz::SystemFont" picture.
    : m_pJournal(journal), m_pVideo(video), m_pAudio(audio), m_pImageFactory(new ResourceImageFactory()),
      m_nClock(0)
{
}

TestPlatform::~TestPlatform()
{
    // Calling shutdown here is harmless after an explicit shutdown, because shutdown leaves every
    // pointer null.
    shutdown();
    m_pJournal->add("platform:~");
}

void TestPlatform::init()
{
    m_pJournal->add("platform:init");
}

void TestPlatform::shutdown()
{
    // Both drivers are shut down before anything is deleted.
    if (m_pVideo)
        m_pVideo->shutdown();
    if (m_pAudio)
        m_pAudio->shutdown();
    delete m_pImageFactory;
    delete m_pVideo;
    delete m_pAudio;
    m_pImageFactory = nullptr;
    m_pVideo = nullptr;
    m_pAudio = nullptr;
}

void TestPlatform::post(const PlatformEvent& event, uint32_t dueTick)
{
    m_events.push_back(Scripted{dueTick, event});
}

void TestPlatform::processEvents()
{
    m_pJournal->add("platform:processEvents");
    std::vector<std::function<void()>> actions;
    // The actions are swapped out before running, so an action that calls onNextPump schedules
    // work for the following pump instead of extending this loop.
    actions.swap(m_pumpActions);
    for (auto& action : actions)
        action();
    // Events posted by a handler wait for the next pump, as a real queue's do.
    std::deque<Scripted> pending;
    pending.swap(m_events);
    while (!pending.empty()) {
        Scripted next = pending.front();
        pending.pop_front();
        // The unsigned difference is read as signed so the check survives clock wraparound. For
        // example, with clock 5 and due 0xFFFFFFF0, the difference is 21, so the event is due. An
        // event that is not yet due goes back to m_events.
        if (static_cast<int32_t>(m_nClock - next.due) >= 0)
            dispatchPlatformEvent(*GameApp::getApp(), next.event, m_state);
        else
            m_events.push_back(next);
    }
}

void TestPlatform::delay(uint32_t milliseconds)
{
    m_sleeps.push_back(milliseconds);
    // Nothing sleeps: the request is recorded for sleeps() and the clock moves forward by that
    // amount.
    m_nClock += milliseconds;
}

void TestPlatform::getMousePos(int32_t* x, int32_t* y)
{
    *x = m_state.mouseX;
    *y = m_state.mouseY;
}

void TestPlatform::setMousePos(int32_t x, int32_t y)
{
    m_state.mouseX = x;
    m_state.mouseY = y;
}

void TestPlatform::openURL(const TVK::String& url)
{
    m_pJournal->add(std::string("platform:openURL(") + url.c_str() + ")");
}

MutexImpl* TestPlatform::createMutex()
{
    return new NullMutexImpl();
}

IVideoDriver* TestPlatform::getVideoDriver()
{
    return m_pVideo;
}

PlatformEvent keyDownEvent(int key, int modifiers, int unicode)
{
    // Each builder sets only the fields its event type uses; the rest keep PlatformEvent's
    // defaults.
    PlatformEvent e;
    e.type = PlatformEvent::KEY_DOWN;
    e.key = key;
    e.modifiers = modifiers;
    e.unicode = unicode;
    return e;
}

PlatformEvent keyUpEvent(int key, int modifiers)
{
    PlatformEvent e;
    e.type = PlatformEvent::KEY_UP;
    e.key = key;
    e.modifiers = modifiers;
    return e;
}

PlatformEvent motionEvent(int x, int y)
{
    PlatformEvent e;
    e.type = PlatformEvent::MOUSE_MOTION;
    e.x = x;
    e.y = y;
    return e;
}

PlatformEvent buttonDownEvent(int sdlButton, int x, int y)
{
    PlatformEvent e;
    e.type = PlatformEvent::BUTTON_DOWN;
    e.button = sdlButton;
    e.x = x;
    e.y = y;
    return e;
}

PlatformEvent buttonUpEvent(int sdlButton, int x, int y)
{
    // Built from the down event so both carry the same button and position and differ only in
    // type.
    PlatformEvent e = buttonDownEvent(sdlButton, x, y);
    e.type = PlatformEvent::BUTTON_UP;
    return e;
}

PlatformEvent quitEvent()
{
    PlatformEvent e;
    e.type = PlatformEvent::QUIT;
    return e;
}

PlatformEvent activeEvent(bool gain, int state, int appState)
{
    PlatformEvent e;
    e.type = PlatformEvent::ACTIVE;
    e.gain = gain;
    e.state = state;
    e.appState = appState;
    return e;
}

TestApp::TestApp(Journal* journal, IAudioDriver* audio, int videoFlags)
    : m_pJournal(journal), m_pAudio(audio), m_nVideoFlags(videoFlags), m_pTestPlatform(nullptr)
{
}

RecordingVideoDriver* TestApp::video() const
{
    return m_pTestPlatform ? m_pTestPlatform->video() : nullptr;
}

void TestApp::init()
{
    m_pTestPlatform = new TestPlatform(m_pJournal, new RecordingVideoDriver(m_pJournal), m_pAudio);
    // The platform now owns the audio driver and deletes it in shutdown, so the application lets
    // go of it.
    m_pAudio = nullptr;
    setPlatform(m_pTestPlatform);
    initialize(800, 600, m_nVideoFlags, TVK::SmartPtr<Image>());
    // The hook runs after initialize, so the window and platform exist when the test pushes modes.
    if (m_start)
        m_start(*this);
}

void TestApp::showQuitConfirmation()
{
    m_pJournal->add("app:showQuitConfirmation");
}

bool TestApp::onUnhandledKeyDown(int key, int modifiers)
{
    m_pJournal->add("app:onUnhandledKeyDown(" + std::to_string(key) + "," + std::to_string(modifiers) + ")");
    // Returning false reports the key as not handled.
    return false;
}

void TestApp::onUnhandledKeyUp(int key, int modifiers)
{
    m_pJournal->add("app:onUnhandledKeyUp(" + std::to_string(key) + "," + std::to_string(modifiers) + ")");
}

void TestApp::onVideoModeChanged()
{
    m_pJournal->add("app:onVideoModeChanged");
}

TempLog::TempLog()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rovodiz-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("TempLog: cannot make a temporary folder");
    m_sFolder = buffer.data();
    GameApp::openLog(path().c_str());
    // GameApp::run saves the settings: keep that file out of the working folder.
    setSettingsPath(settingsPath().c_str());
}

TempLog::~TempLog()
{
    GameApp::closeLog();
    std::remove(path().c_str());
    // The settings file is removed with its ".bad" and ".lock" companions. rmdir removes only an
    // empty folder, so any other file left behind keeps the folder in place without an error.
    for (const char* suffix : {"", ".bad", ".lock"})
        std::remove((settingsPath() + suffix).c_str());
    rmdir(m_sFolder.c_str());
}

std::vector<std::string> TempLog::lines() const
{
    std::vector<std::string> out;
    std::ifstream in(path(), std::ios::binary);
    std::string line;
    // getline drops the newline, so it is put back unless reading stopped at end of file. For
    // example, "a\nb" gives "a\n" and "b", while "a\nb\n" gives "a\n" and "b\n".
    while (std::getline(in, line)) {
        if (!in.eof())
            line += "\n";
        out.push_back(line);
    }
    return out;
}

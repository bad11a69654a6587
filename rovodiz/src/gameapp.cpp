// GameApp: life cycle, the frame loop and the façades over the platform, the
// video driver and the audio driver.
#include "gameapp.h"

#include "animation.h"
#include "animationrw.h"
#include "audiodriver.h"
#include "bitmapfont.h"
#include "control.h"
#include "dummyaudio.h"
#include "gamemode.h"
#include "image.h"
#include "particle.h"
#include "platform.h"
#include "resourceloader.h"
#include "sdl_messagebox.h"
#include "sighandler.h"
#include "theme.h"
#include "videodriver.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <utility>

namespace {

const char* const ENGINE_VERSION = "1.4.0";

// The application getApp returns; the constructor sets it and the destructor clears it, so a
// second GameApp built later would take its place.
GameApp* s_pApp = nullptr;

// The kernel name, release and build string from uname, for the start-up log line; a failed uname
// gives the fixed text instead.
TVK::String describeSystem()
{
    TVK_TRACE();
    struct utsname u;
    if (uname(&u) != 0)
        return "Linux Unknown";
    return TVK::String::format("%s %s [%s]", u.sysname, u.release, u.version);
}

// Total or available physical memory in megabytes; 0 when the system cannot tell.
int memoryMB(bool available)
{
    TVK_TRACE();
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    // Free memory also counts the kernel's buffers as available. sysinfo sizes are in units of
    // mem_unit bytes and the product is taken in 64 bits, so totalram 2097152 with mem_unit 4096
    // gives 8589934592 bytes, and the shift by 20 turns that into 8192.
    const uint64_t units = available ? info.freeram + info.bufferram : info.totalram;
    return static_cast<int>((units * static_cast<uint64_t>(info.mem_unit)) >> 20);
}

} // namespace

GameApp::GameApp()
    : m_pPlatform(nullptr), m_pAudioDriver(nullptr), m_bOwnsAudioDriver(false), m_bQuit(false),
      m_nExitCode(0), m_bAudioOK(false), m_hStrings(97),
      m_bAnimQueueActive(false), m_nSoundVolume(0), m_nMusicVolume(0), m_bQuitConfirmShown(false),
      m_bQuitConfirmEnabled(false), m_bSaveProblemTold(false), m_bRestoreFullscreen(false), m_bActivationSuspended(false),
      m_nFrameRate(0), m_nFrameInterval(0), m_nFrameCount(0), m_bRenderEnabled(true), m_hSettings(97)
{
    // Registers itself first so that getApp works during the logging below; resetState then sets
    // most fields again, including the platform and audio pointers to null.
    TVK_TRACE();
    s_pApp = this;
    resetState();
    // getLogPath reports "dummy.log" only when no log is open, so a log opened earlier through
    // openLog is kept.
    if (getLogPath() == "dummy.log")
        openLog("rovodiz.log");
    log("G: Init Zentravo RovoDiz %s\n", ENGINE_VERSION);
    log("G: OS %s\n", describeSystem().c_str());
    log("G: RAM %d/%d\n", getFreeRamMB(), getTotalRamMB());
}

GameApp::~GameApp()
{
    TVK_TRACE();
    log("\n");
    log("G: Shutdown\n");
    log("G: RAM %d/%d\n", getFreeRamMB(), getTotalRamMB());

    log("G: ...modes\n");
    // The stack is copied and emptied before the deletes, so a mode destructor that looks at the
    // stack finds it empty rather than reaching modes already deleted.
    TVK::List<GameMode*> modes(m_lModes);
    m_lModes.clear();
    modes.deleteAll();
    // Modes that ended in a frame that never finished.
    TVK::List<GameMode*> ended(std::move(m_lEndedModes));
    ended.deleteAll();

    log("G: ...resources\n");
    // The parsed emitters (process-wide) and the animations hold pictures.
    purgeEmitterCache();
    // The queued loads, the load in progress and the built animations are dropped before the
    // providers they may have read from are deleted.
    m_hAnimQueue.clear();
    m_pAnimLoader.reset();
    m_hAnimations.clear();
    m_resources.deleteProviders();

    log("G: ...platform\n");
    // The platform deletes its own drivers; only the silent driver made by initialize is owned
    // here, so a platform's driver is never deleted twice.
    delete m_pPlatform;
    m_pPlatform = nullptr;
    if (m_bOwnsAudioDriver)
        delete m_pAudioDriver;
    m_pAudioDriver = nullptr;

    // getApp becomes null before resetState forgets the rest.
    s_pApp = nullptr;
    resetState();
    log("G: Quit\n");
}

GameApp* GameApp::getApp()
{
    return s_pApp;
}

// Touches neither the mode lists, caches, settings nor string table; the platform and audio
// pointers are only forgotten, not deleted, which is why the destructor frees them before calling
// this.
void GameApp::resetState()
{
    TVK_TRACE();
    m_pTheme.reset();
    m_bRenderEnabled = true;
    m_bQuit = false;
    m_bAnimQueueActive = false;
    m_bAudioOK = false;
    m_nExitCode = 0;
    m_nFrameCount = 0;
    m_nSoundVolume = 0;
    m_nMusicVolume = 0;
    m_pPlatform = nullptr;
    m_pAudioDriver = nullptr;
    m_bOwnsAudioDriver = false;
    m_bQuitConfirmShown = false;
    m_bQuitConfirmEnabled = false;
    m_sUntoldSaveProblem = "";
    m_bSaveProblemTold = false;
    m_bRestoreFullscreen = false;
    m_bActivationSuspended = false;
}

void GameApp::init()
{
    TVK_TRACE();
}

// A null platform is stored and skips the loader hookup; initialize then throws "No platform
// specified".
void GameApp::setPlatform(IPlatform* platform)
{
    TVK_TRACE();
    m_pPlatform = platform;
    // Pictures load from here on, the window icon before initialize.
    if (ImageFactory* factory = platform ? platform->getImageFactory() : nullptr)
        factory->setResourceChain(&m_resources);
}

void GameApp::setArgs(const TVK::List<TVK::String>& args)
{
    TVK_TRACE();
    m_lArgs = args;
}

TVK::List<TVK::String> GameApp::getArgs() const
{
    TVK_TRACE();
    return m_lArgs;
}

void GameApp::initialize(int width, int height, int videoFlags, const TVK::SmartPtr<Image>& icon)
{
    TVK_TRACE();
    // -1 takes full screen and depth from the settings, so these should be loaded before this
    // call.
    if (videoFlags == -1)
        videoFlags = getDefaultVideoFlags();
    if (!m_pPlatform)
        TVK_THROW(TVK::FatalErrorException, "No platform specified");

    log("G: Init platform : ");
    log("%s", m_pPlatform->getName());
    log("\n");
    // The platform starts before its video driver is asked for, and the icon is handed to the
    // driver before the mode is set.
    m_pPlatform->init();

    IVideoDriver* video = m_pPlatform->getVideoDriver();
    if (!video)
        TVK_THROW(TVK::FatalErrorException, "No video driver specified");
    log("G: Init video : ");
    log("%s", video->getName());
    log("\n");
    video->init(icon);
    video->setVideoMode(width, height, videoFlags);

    IAudioDriver* platformAudio = m_pPlatform->getAudioDriver();
    const char* status = "DISABLED";
    // Audio starts only when the flags lack VMF_NO_AUDIO and the platform offers a driver;
    // otherwise the status stays "DISABLED" and the platform driver's init is never called.
    if ((videoFlags & VMF_NO_AUDIO) == 0 && platformAudio) {
        m_bAudioOK = platformAudio->init();
        status = m_bAudioOK ? "OK" : "FAIL";
    }
    log("G: Init audio : %s\n", status);
    if (m_bAudioOK) {
        m_pAudioDriver = platformAudio;
    } else {
        // The game runs on, silent, whenever sound cannot start.
        m_pAudioDriver = new DummyAudioDriver();
        m_pAudioDriver->init();
        m_bOwnsAudioDriver = true;
        log("G: Using dummy audio driver\n");
    }

    // The caches get their loaders only now that the drivers exist; the sample and music loaders
    // are tested before the resource chain is hooked to them.
    m_imageCache.setLoader(m_pPlatform->getImageFactory());
    m_sampleCache.setLoader(m_pAudioDriver->getSampleLoader());
    m_musicCache.setLoader(m_pAudioDriver->getMusicLoader());
    if (IResourceLoader<Sample>* samples = m_pAudioDriver->getSampleLoader())
        samples->setResourceChain(&m_resources);
    if (IResourceLoader<Music>* music = m_pAudioDriver->getMusicLoader())
        music->setResourceChain(&m_resources);

    // Fonts are made by class name only through registered factories, so both are registered
    // before the system font and the theme are built.
    registerBitmapFontFactory();
    registerSimpleFontFactory();
    loadSystemFont();
    setTheme(TVK::SmartPtr<Theme>(new Theme()));
    // Volumes come from the settings as they stand at this point and reach the driver scaled to
    // 0..1.
    setMusicVolume(getSetting("MusicVolume").toInt());
    setSoundVolume(getSetting("SoundVolume").toInt());
    srand(static_cast<unsigned>(time(nullptr)));
    // 30 frames per second gives an interval of 1000 / 30 = 33 ms.
    setFrameRate(30);
    log("G: Init done\n");
}

int GameApp::run()
{
    TVK_TRACE();
    // The game's init is expected to set the platform and call initialize; the assertion checks
    // that it did.
    init();
    TVK_ASSERT(getPlatform() != NULL);
    uint32_t last = getTicks();
    // The first frame is due one interval after the start, so it waits about that long.
    uint32_t next = last + static_cast<uint32_t>(m_nFrameInterval);
    while (!m_bQuit)
        runFrame(last, next, false);
    // The game is over either way: a save that fails (a full disk) is
    // logged, and the last good settings file stays as it was.
    try {
        saveSettings();
    } catch (const TVK::Exception& e) {
        log("G: ** Settings not saved ** %s\n", e.getMessage());
    } catch (const std::exception& e) {
        log("G: ** Settings not saved ** %s\n", e.what());
    }
    if (IVideoDriver* video = getVideoDriver()) {
        video->clearToColor(Color(0, 0, 0, 255));
        video->flush();
    }
    return m_nExitCode;
}

void GameApp::runFrame(uint32_t& lastTime, uint32_t& nextTime, bool nested)
{
    TVK_TRACE();
    // Differences of unsigned ticks stay right across the 32-bit wrap.
    uint32_t now = getTicks();
    // nextTime 5 and now 0xFFFFFFFB differ by 10 in unsigned arithmetic, so the wait is 10 ms
    // across the wrap; a frame already late gives a negative wait and no delay.
    const int32_t wait = static_cast<int32_t>(nextTime - now);
    if (wait > 0)
        m_pPlatform->delay(static_cast<uint32_t>(wait));
    now = getTicks();
    // Seconds since the last frame: 33 elapsed ticks give dt 0.033.
    const float dt = static_cast<float>(static_cast<int32_t>(now - lastTime) / 1000.0);

    if (m_bAudioOK)
        m_pAudioDriver->updatePlaylist(dt);
    if (getTopMode())
        updateModes(dt);
    m_pPlatform->processEvents();
    // A caught quit signal ends the game with code 0 through the normal path, so run still saves
    // the settings.
    if (!m_bQuit && getQuitSignal() != 0) {
        log("M: Signal %d: the game saves and ends\n", getQuitSignal());
        quit(0);
    }
    // One step before and one after the render: starting from 0, the render sees an odd count and
    // each frame moves it by 2.
    ++m_nFrameCount;
    if (m_bRenderEnabled && getTopMode())
        getVideoDriver()->renderFrame();
    ++m_nFrameCount;

    // From the reading after the sleep: the frame's own work counts into the
    // next interval.
    nextTime = now + static_cast<uint32_t>(m_nFrameInterval);
    lastTime = now;

    // Only the outermost frame deletes ended modes, since a nested frame runs from inside
    // runModal, whose caller may still be executing a mode's code.
    if (!nested) {
        // Moved out before deleting, so a destructor that ends another mode adds it to a fresh
        // list, deleted at the end of the next frame.
        TVK::List<GameMode*> ended(std::move(m_lEndedModes));
        ended.deleteAll();
        // The failed save is told only when there is a mode to show it over and the game is not
        // quitting.
        if (!m_sUntoldSaveProblem.isEmpty() && getTopMode() && !m_bQuit)
            tellSaveProblem();
    }
}

void GameApp::quit(int exitCode)
{
    TVK_TRACE();
    // Only flags: the loop in run ends after the frame that is running.
    m_nExitCode = exitCode;
    m_bQuit = true;
}

void GameApp::setFrameRate(int fps)
{
    TVK_TRACE();
    m_nFrameRate = fps;
    // 60 fps gives 16 ms; fps 0, negative, or above 1000 (1000 / 2000 is 0) gives 0, so frames run
    // back to back.
    m_nFrameInterval = fps > 0 ? 1000 / fps : 0;
}

uint32_t GameApp::getTicks() const
{
    TVK_TRACE();
    // Needs a platform: there is no null check here.
    return m_pPlatform->getTicks();
}

// ---- Platform and display

IVideoDriver* GameApp::getVideoDriver() const
{
    TVK_TRACE();
    // Null-checked here, but the size, caption and cursor wrappers below call through the result
    // without a check, so they need a platform with a video driver.
    return m_pPlatform ? m_pPlatform->getVideoDriver() : nullptr;
}

int GameApp::getScreenWidth() const
{
    TVK_TRACE();
    return getVideoDriver()->getWidth();
}

int GameApp::getScreenHeight() const
{
    TVK_TRACE();
    return getVideoDriver()->getHeight();
}

void GameApp::getScreenSize(int* width, int* height) const
{
    TVK_TRACE();
    getVideoDriver()->getSize(width, height);
}

void GameApp::setCaption(const TVK::String& caption)
{
    TVK_TRACE();
    getVideoDriver()->setCaption(caption);
}

void GameApp::setCursor(const TVK::SmartPtr<Image>& image)
{
    TVK_TRACE();
    getVideoDriver()->setCursorImage(image);
}

void GameApp::showCursor(bool visible)
{
    TVK_TRACE();
    getVideoDriver()->setCursorVisible(visible);
}

bool GameApp::isCursorVisible() const
{
    TVK_TRACE();
    return getVideoDriver()->isCursorVisible();
}

bool GameApp::isFullscreen() const
{
    TVK_TRACE();
    IVideoDriver* video = getVideoDriver();
    return video && video->isFullscreen();
}

void GameApp::setFullscreen(bool fullscreen)
{
    TVK_TRACE();
    IVideoDriver* video = getVideoDriver();
    // Without a driver, onVideoModeChanged is not called either.
    if (!video)
        return;
    video->setFullscreen(fullscreen);
    onVideoModeChanged();
}

void GameApp::toggleFullscreen()
{
    TVK_TRACE();
    getVideoDriver()->toggleFullscreen();
    onVideoModeChanged();
}

void GameApp::iconify()
{
    TVK_TRACE();
    getVideoDriver()->iconify();
    onVideoModeChanged();
}

int GameApp::getDefaultVideoFlags() const
{
    TVK_TRACE();
    return (isFullscreenSetting() ? VMF_FULLSCREEN : 0) | bppToModeFlags(getSetting("BPP").toInt());
}

void GameApp::getMousePos(int* x, int* y) const
{
    TVK_TRACE();
    // Both outputs are 0 when there is no platform.
    int px = 0;
    int py = 0;
    if (m_pPlatform)
        m_pPlatform->getMousePos(&px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
}

void GameApp::setMousePos(int x, int y)
{
    TVK_TRACE();
    m_pPlatform->setMousePos(x, y);
}

bool GameApp::isMouseButtonDown(int button) const
{
    TVK_TRACE();
    return m_pPlatform->isMouseButtonDown(button);
}

void GameApp::onVideoModeChanged()
{
    TVK_TRACE();
}

void minimizeApp()
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    if (!app)
        return;
    // Full screen is remembered before it is left, so the next activation can restore it.
    if (app->isFullscreen()) {
        app->rememberFullscreen();
        app->setFullscreen(false);
    }
    app->iconify();
}

// ---- Theme

TVK::SmartPtr<Theme> GameApp::getTheme() const
{
    TVK_TRACE();
    return m_pTheme;
}

void GameApp::setTheme(const TVK::SmartPtr<Theme>& theme)
{
    TVK_TRACE();
    // The cursor is installed again even when the theme is unchanged; a null theme installs an
    // empty cursor.
    if (theme != m_pTheme)
        m_pTheme = theme;
    setCursor(m_pTheme ? m_pTheme->getDefaultCursor() : TVK::SmartPtr<Image>());
}

void GameApp::reloadTheme(const TVK::String& fileName)
{
    TVK_TRACE();
    TVK::SmartPtr<Theme> theme(new Theme());
    // A load that throws leaves the old theme in place, since setTheme has not run yet.
    theme->load(fileName);
    setTheme(theme);
    // Collected first: a control that rebuilds its picture may re-sort itself
    // in its mode's lists.
    TVK::List<TVK::SmartPtr<Control>> controls;
    for (TVK::ListNode<GameMode*>* mode = m_lModes.getHead(); mode; mode = mode->next) {
        const LayeredSpriteList& layers = mode->value->getMouseLayers();
        for (TVK::ListNode<SpriteLayer*>* layer = layers.getHead(); layer; layer = layer->next) {
            for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
                // dynamicCast gives null for sprites that are not controls, and those are skipped.
                TVK::SmartPtr<Control> control = TVK::dynamicCast<Control>(n->value);
                if (control)
                    controls.append(control);
            }
        }
    }
    for (TVK::ListNode<TVK::SmartPtr<Control>>* n = controls.getHead(); n; n = n->next)
        n->value->refresh();
}

// ---- Audio

int GameApp::playSample(const TVK::SmartPtr<Sample>& sample, int loop, int channel)
{
    TVK_TRACE();
    const int used = m_pAudioDriver->playSample(sample, loop != 0, channel);
    // A played channel is set to full volume on both sides, so a pan left over from an earlier
    // sound on that channel does not carry over.
    if (used != -1)
        m_pAudioDriver->setPanning(used, 255, 255);
    return used;
}

void GameApp::playMusicTrack(const TVK::SmartPtr<Music>& music, int loop)
{
    TVK_TRACE();
    m_pAudioDriver->playMusic(music, loop != 0);
}

void GameApp::playMusic(const TVK::String& name, int loop)
{
    TVK_TRACE();
    m_pAudioDriver->playMusicByName(name, loop != 0);
}

TVK::String GameApp::getMusicName() const
{
    TVK_TRACE();
    return m_pAudioDriver->getMusicName();
}

void GameApp::stopMusic()
{
    TVK_TRACE();
    m_pAudioDriver->stopMusicAndPlaylist();
}

void GameApp::haltMusic()
{
    TVK_TRACE();
    m_pAudioDriver->stopMusic();
}

void GameApp::stopChannel(int channel)
{
    TVK_TRACE();
    m_pAudioDriver->stopChannel(channel);
}

void GameApp::stopAllSounds()
{
    TVK_TRACE();
    stopChannel(-1);
    stopMusic();
}

void GameApp::setChannelPan(int channel, int pan)
{
    TVK_TRACE();
    // pan 0 gives left 255 and right 0, and pan 128 gives left 127 and right 128; the uint8_t
    // casts expect pan in 0..255.
    m_pAudioDriver->setPanning(channel, static_cast<uint8_t>(255 - pan), static_cast<uint8_t>(pan));
}

void GameApp::setSoundVolume(int volume)
{
    TVK_TRACE();
    m_nSoundVolume = volume;
    // 255 gives 1.0 and 128 gives about 0.502; values outside 0..255 go to the driver unclamped.
    m_pAudioDriver->setSoundVolume(static_cast<float>(volume / 255.0));
}

void GameApp::setMusicVolume(int volume)
{
    TVK_TRACE();
    m_nMusicVolume = volume;
    m_pAudioDriver->setMusicVolume(static_cast<float>(volume / 255.0));
}

// ---- Settings

TVK::String GameApp::getSetting(const TVK::String& key) const
{
    TVK_TRACE();
    // findNode tells an absent key from one stored with an empty value, though both come back as
    // "".
    const TVK::Hash<TVK::String, TVK::String>::Node* node = m_hSettings.findNode(key);
    return node ? node->value : TVK::String();
}

void GameApp::setSetting(const TVK::String& key, const TVK::String& value)
{
    TVK_TRACE();
    m_hSettings.set(key, value);
}

void GameApp::clearSettings()
{
    TVK_TRACE();
    m_hSettings.clear();
}

void GameApp::setDefaultSettings()
{
    TVK_TRACE();
    setSetting("Fullscreen", "TRUE");
    setSetting("SoundVolume", "255");
    setSetting("MusicVolume", "255");
}

bool GameApp::isFullscreenSetting() const
{
    TVK_TRACE();
    // Compared after upper-casing, so "true" and "True" also count.
    return getSetting("Fullscreen").toUpper() == "TRUE";
}

void GameApp::saveSettings()
{
    TVK_TRACE();
    // The modes go first, so the settings they store in onSaveSettings are in the file that
    // writeSettings writes.
    for (int i = 0; i < getModeCount(); ++i)
        getModeAt(i)->onSaveSettings();
    setSetting("Fullscreen", isFullscreen() ? "TRUE" : "FALSE");
    // Volumes are stored only when the real driver ran, so a silent run keeps the saved volumes.
    if (m_bAudioOK) {
        setSetting("SoundVolume", TVK::String::format("%d", m_nSoundVolume));
        setSetting("MusicVolume", TVK::String::format("%d", m_nMusicVolume));
    }
    // Throws on a failed write; run catches and logs it.
    writeSettings();
}

// ---- System queries

int showMessageBox(const TVK::String& caption, const TVK::String& text)
{
    TVK_TRACE();
    // Standard error is what a terminal or a desktop launcher's journal
    // shows; a player started from a menu sees the window, when there is a
    // display to open it on.
    GameApp::log("M: %s: %s\n", caption.c_str(), text.c_str());
    // Flushed at once so the text is out before the message box blocks.
    fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    fflush(stderr);
    runSDLMessageBox(caption, text);
    // The answer is always 1.
    return 1;
}

TVK::String GameApp::getEnv(const char* name)
{
    TVK_TRACE();
    // A null name gives "" without calling getenv.
    const char* value = name ? getenv(name) : nullptr;
    return value ? TVK::String(value) : TVK::String();
}

int GameApp::getTotalRamMB()
{
    TVK_TRACE();
    return memoryMB(false);
}

int GameApp::getFreeRamMB()
{
    TVK_TRACE();
    return memoryMB(true);
}

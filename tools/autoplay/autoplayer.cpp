/*
 * Runs the game application frame by frame under a script's control, with no window or sound
 * unless asked. start() prepares the process: dummy SDL drivers, a fresh temporary data folder as
 * XDG_DATA_HOME, and the packs' folder as the working directory. It then builds AutoplayApp, whose
 * init() wraps the platform in a ClockPlatform so that time and input come from the player. Every
 * input helper posts events to that clock platform and then calls frame(), and every wait loops
 * frame() until a test holds or a frame or game-clock budget runs out. The destructor saves
 * settings, deletes the application and removes the data folder unless it is kept; start() must
 * come before any other call that touches m_pApp.
 */
#include "autoplayer.h"

#include "clockplatform.h"

#include "button.h"
#include "platform.h"
#include "sdl_d3d7video.h"
#include "sighandler.h"
#include "sprite.h"

#include "pngwrite.h"

#include "tvk2/error.h"

#include "SDL.h"

#include <chrono>
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// start() hands both names to the settings and to the log, so the two are filed under the same
// application names.
const char* const SHORT_NAME = "dravonik";
const char* const APP_SUB_PATH = "Zentravo\\Dravonik";
const int32_t LEFT_BUTTON = 1;
// Frames drawn: one in this many (see frame()).
const int32_t DRAW_INTERVAL = 4;

// Only the key fields are set; the other fields keep what PlatformEvent's default construction
// gives them.
PlatformEvent keyEvent(int32_t type, int32_t key, int32_t unicode)
{
    PlatformEvent event;
    event.type = type;
    event.key = key;
    event.unicode = unicode;
    return event;
}

PlatformEvent pointerEvent(int32_t type, int32_t x, int32_t y, int32_t button)
{
    PlatformEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

}  // namespace

// ---- The application

void AutoplayApp::init()
{
    // The base start-up runs first, so the platform already exists when the clock platform wraps
    // it.
    DravonikApp::init();
    // The platform the start-up made keeps its drivers; only time and input
    // come from the script from now on.
    m_pClock = new ClockPlatform(getPlatform());
    setPlatform(m_pClock);
}

// ---- The player

Autoplayer::Autoplayer(const Options& options)
    : m_options(options), m_pApp(nullptr), m_nLast(0), m_nNext(0), m_nStartClock(0), m_nFrames(0)
{
}

// Settings are saved before the application is deleted, because the deletion shuts down the modes
// and the platform.
Autoplayer::~Autoplayer()
{
    if (m_pApp) {
        // As the game's run ends: the settings saved, then the application
        // deleted, which shuts the modes and the platform down.
        try {
            m_pApp->saveSettings();
            delete m_pApp;
        } catch (const TVK::Exception& e) {
            fprintf(stderr, "autoplay: shutdown: %s '%s'\n", e.className(), e.getMessage());
            // A failed shutdown keeps the data folder, so its settings and log stay available to
            // inspect.
            m_options.keepData = true;
        }
        // m_pApp is cleared even when the deletion threw, so nothing later uses or deletes it
        // again.
        m_pApp = nullptr;
    }
    GameApp::closeLog();
    if (!m_sDataFolder.empty() && !m_options.keepData) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_sDataFolder, ignored);
    }
}

// The environment and working directory are set before the application is built, so SDL and the
// game's start-up read them; init() therefore comes last.
void Autoplayer::start()
{
    // Headless unless a window is wanted; never a sound card.
    if (!m_options.window)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // mkdtemp rewrites the six X's in place, so pattern then holds the path of the folder it made.
    char pattern[] = "/tmp/dravonik-autoplay-XXXXXX";
    if (!mkdtemp(pattern))
        throw AutoplayFailure("cannot make a temporary data folder");
    m_sDataFolder = pattern;
    // The game's per-user folder lies under XDG_DATA_HOME: a fresh profile.
    setenv("XDG_DATA_HOME", m_sDataFolder.c_str(), 1);
    GameApp::setSettingsAppName(SHORT_NAME, APP_SUB_PATH);
    GameApp::setLogAppName(SHORT_NAME, APP_SUB_PATH);
    if (chdir(m_options.packs.c_str()) != 0)
        throw AutoplayFailure("cannot work from the packs' folder " + m_options.packs);
    installSignalHandlers();

    m_pApp = new AutoplayApp();
    // The setting is written before init() so that the start-up reads it.
    if (m_options.window) {
        // A fresh profile would start in full screen.
        m_pApp->setSetting("Fullscreen", "FALSE");
        m_pApp->writeSettings();
    }
    m_pApp->init();
    // m_nStartClock is the zero of getGameSeconds(); m_nLast and m_nNext are handed to runFrame on
    // every frame.
    m_nStartClock = m_pApp->getClock()->getClock();
    m_nLast = m_pApp->getTicks();
    m_nNext = m_nLast + static_cast<uint32_t>(m_pApp->getFrameInterval());
}

void Autoplayer::keepDataFolder()
{
    m_options.keepData = true;
}

// The platform is shut down without deleting the application; clearing m_pApp makes the destructor
// skip saveSettings and the deletion.
void Autoplayer::abandonGame()
{
    if (m_pApp && m_pApp->getPlatform())
        m_pApp->getPlatform()->shutdown();
    m_pApp = nullptr;
}

std::string Autoplayer::getLogPath() const
{
    return GameApp::getLogPath().c_str();
}

// ---- Frames and waiting

void Autoplayer::frame()
{
    // Any input or wait after the game decided to quit fails here, on its next frame.
    if (m_pApp->isQuitting())
        throw AutoplayFailure("the game quit while the script went on");
    // Nothing reads the picture between screenshots, and drawing is most of
    // a frame's work: draw one frame in DRAW_INTERVAL.
    const bool drawn = m_bTiming || m_bRealTime || m_nFrames % DRAW_INTERVAL == 0;
    m_pApp->setRenderEnabled(drawn);
    const auto start = std::chrono::steady_clock::now();
    m_pApp->runFrame(m_nLast, m_nNext, false);
    // Only drawn frames are checked: with DRAW_INTERVAL 4, frames 0, 4 and 8 are drawn, unless
    // timing or real time draws every frame.
    if (m_options.checkRedraw && drawn && m_pApp->getTopMode())
        checkWholeRedraw();
    // The measured time covers runFrame and any redraw check together.
    if (m_bTiming) {
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        m_fLongestFrameMs = std::max(m_fLongestFrameMs, took.count());
        ++m_nTimedFrames;
    }
    ++m_nFrames;
}

// The back buffer is copied, the frame is drawn again whole, and the two are compared pixel by
// pixel on the low 24 bits.
void Autoplayer::checkWholeRedraw()
{
    D3D7VideoDriver* video = dynamic_cast<D3D7VideoDriver*>(m_pApp->getVideoDriver());
    SDL_Surface* back = video ? video->getBackBuffer() : nullptr;
    if (!back)
        return;
    // pitch is in bytes, so dividing by 4 gives it in 32-bit pixels: a pitch of 3200 gives 800.
    const int32_t width = back->w, height = back->h, pitch = back->pitch / 4;
    // A frame drawn whole is the whole redraw; one that drew nothing is
    // checked too, since it may have left a change undrawn.
    const std::vector<SoftRect> changed = video->getLastChanged();
    const SoftRect first = changed.empty() ? SoftRect{0, 0, 0, 0} : changed.front();
    if (changed.size() == 1 && first.left <= 0 && first.top <= 0 && first.right >= width && first.bottom >= height)
        return;
    const auto pixels = [back] { return static_cast<const uint32_t*>(back->pixels); };
    // m_drawn is a member, so its buffer is reused from one check to the next.
    m_drawn.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        memcpy(&m_drawn[static_cast<size_t>(y) * width], pixels() + static_cast<size_t>(y) * pitch,
               sizeof(uint32_t) * width);
    // The same frame again, every pixel drawn: the next frame is told from
    // the same commands as it would have been.
    video->refresh();
    video->renderFrame();
    int32_t firstX = -1, firstY = -1;
    // The box starts inverted, so the first differing pixel makes it that pixel's own box: only
    // (5, 7) differing gives (5, 7)-(6, 8).
    SoftRect wrong = {width, height, 0, 0};
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* whole = pixels() + static_cast<size_t>(y) * pitch;
        const uint32_t* drawn = &m_drawn[static_cast<size_t>(y) * width];
        for (int32_t x = 0; x < width; ++x) {
            // The top byte is neither read nor kept.
            if (((whole[x] ^ drawn[x]) & 0xffffffu) == 0)
                continue;
            if (firstX < 0) {
                firstX = x;
                firstY = y;
            }
            wrong = SoftRect{std::min(wrong.left, x), std::min(wrong.top, y), std::max(wrong.right, x + 1),
                             std::max(wrong.bottom, y + 1)};
        }
    }
    if (firstX < 0)
        return;
    const auto text = [](const SoftRect& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
               std::to_string(r.bottom) + ")";
    };
    std::string areas;
    for (const SoftRect& r : changed)
        areas += " " + text(r);
    char pixel[64];
    snprintf(pixel, sizeof pixel, "0x%06x where the whole redraw gives 0x%06x",
             m_drawn[static_cast<size_t>(firstY) * width + firstX] & 0xffffffu,
             pixels()[static_cast<size_t>(firstY) * pitch + firstX] & 0xffffffu);
    // The message names the frame count, the top screen, the first differing pixel with both
    // colours, the box around all differences and the rectangles the frame drew.
    throw AutoplayFailure("frame " + std::to_string(m_nFrames) + " of the screen " + className(top()) +
                          " drawn where it changed differs from the whole redraw: first at (" +
                          std::to_string(firstX) + ", " + std::to_string(firstY) + "), " + pixel +
                          "; the pixels that differ lie in " + text(wrong) + "; the frame drew" +
                          (areas.empty() ? std::string(" nothing") : areas));
}

// The flag also makes frame() draw every frame while real time is on.
void Autoplayer::setRealTime(bool realTime)
{
    m_bRealTime = realTime;
    m_pApp->getClock()->setRealTime(realTime);
}

void Autoplayer::startFrameTiming()
{
    m_bTiming = true;
    m_fLongestFrameMs = 0.0;
    m_nTimedFrames = 0;
}

double Autoplayer::stopFrameTiming()
{
    m_bTiming = false;
    return m_fLongestFrameMs;
}

void Autoplayer::frames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        frame();
}

double Autoplayer::getGameSeconds() const
{
    if (!m_pApp || !m_pApp->getClock())
        return 0.0;
    return (m_pApp->getClock()->getClock() - m_nStartClock) / 1000.0;
}

// The signed difference keeps the test right across wrap-around of the 32-bit clock; 2.5 seconds
// waits until 2500 ms of game clock have passed.
void Autoplayer::waitSeconds(float seconds)
{
    const uint32_t until = m_pApp->getClock()->getClock() + static_cast<uint32_t>(seconds * 1000.0f);
    while (static_cast<int32_t>(m_pApp->getClock()->getClock() - until) < 0)
        frame();
}

// done is tested before each frame, so a test that already holds returns true at once; false means
// the game clock passed the limit first.
bool Autoplayer::waitGameSeconds(const std::function<bool()>& done, float seconds)
{
    const uint32_t until = m_pApp->getClock()->getClock() + static_cast<uint32_t>(seconds * 1000.0f);
    while (!done()) {
        if (static_cast<int32_t>(m_pApp->getClock()->getClock() - until) >= 0)
            return false;
        frame();
    }
    return true;
}

// Failure needs both conditions: at least maxFrames frames and 15 s of wall-clock time. From frame
// maxFrames on, the clock runs in real time.
void Autoplayer::waitUntil(const std::function<bool()>& done, const std::string& what, int32_t maxFrames)
{
    // Sounds play in real time on the audio device, however fast the frames
    // run: a wait for one (a puzzle's sting) is given wall-clock time too,
    // and spends it at the game's own pace once the frames are used up, so
    // that the game's clocks run no faster than the sound (frames that draw
    // little would run hours of game time within a sting).
    const auto start = std::chrono::steady_clock::now();
    const auto soundTime = std::chrono::seconds(15);
    const bool wasRealTime = m_bRealTime;
    // Restore puts the earlier real-time setting back whether the wait returns or throws.
    struct Restore {
        Autoplayer* player;
        bool realTime;
        ~Restore() { player->setRealTime(realTime); }
    } restore{this, wasRealTime};
    for (int32_t i = 0; !done(); ++i) {
        if (i >= maxFrames && std::chrono::steady_clock::now() - start >= soundTime)
            throw AutoplayFailure("waited " + std::to_string(maxFrames) + " frames for " + what + " on the screen " +
                                  className(top()));
        if (i == maxFrames && !wasRealTime)
            setRealTime(true);
        frame();
    }
}

GameMode* Autoplayer::top() const
{
    return m_pApp->getTopMode();
}

bool Autoplayer::isQuitting() const
{
    return m_pApp->isQuitting();
}

// ---- Input

void Autoplayer::post(const PlatformEvent& event)
{
    m_pApp->getClock()->post(event);
}

// One frame after the motion lets the game see the pointer over the target before any button
// event.
void Autoplayer::moveTo(int32_t x, int32_t y)
{
    post(pointerEvent(PlatformEvent::MOUSE_MOTION, x, y, 0));
    frame();
}

void Autoplayer::clickAt(int32_t x, int32_t y, int32_t button)
{
    moveTo(x, y);
    post(pointerEvent(PlatformEvent::BUTTON_DOWN, x, y, button));
    frame();
    post(pointerEvent(PlatformEvent::BUTTON_UP, x, y, button));
    frame();
}

// The button is released at the target after a frame of motion there, so the game sees the drag
// end where it should.
void Autoplayer::dragAt(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    moveTo(fromX, fromY);
    post(pointerEvent(PlatformEvent::BUTTON_DOWN, fromX, fromY, LEFT_BUTTON));
    frame();
    moveTo(toX, toY);
    post(pointerEvent(PlatformEvent::BUTTON_UP, toX, toY, LEFT_BUTTON));
    frame();
}

// The click lands at the integer centre of the bounds: left 100 and right 201 give x 150.
void Autoplayer::click(Sprite* sprite)
{
    const Rect bounds = sprite->getBounds();
    clickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2, LEFT_BUTTON);
}

// Layers are searched from tail to head, and within each layer from head to tail; only an enabled,
// visible button with the command id counts. A null mode gives null.
Button* Autoplayer::findButton(GameMode* mode, int32_t id) const
{
    if (!mode)
        return nullptr;
    const LayeredSpriteList& layers = mode->getMouseLayers();
    for (TVK::ListNode<SpriteLayer*>* layer = layers.getTail(); layer; layer = layer->prev) {
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
            Button* button = dynamic_cast<Button*>(n->value.get());
            if (button && button->getCommandId() == id && button->isEnabled() && button->isVisible())
                return button;
        }
    }
    return nullptr;
}

// The mode is captured once, so the wait ends either when its button appears or when another
// screen replaces it; in the second case button stays null and the call fails.
void Autoplayer::clickButton(int32_t id)
{
    GameMode* mode = top();
    const std::string name = className(mode);
    Button* button = nullptr;
    // A button may still be fading in or waiting for its turn.
    waitUntil([&] { return (button = findButton(mode, id)) != nullptr || top() != mode; },
              "button " + std::to_string(id), 600);
    if (!button)
        throw AutoplayFailure("the screen " + name + " went before its button " + std::to_string(id) +
                              " could be pressed");
    click(button);
}

// The key-up event carries no character, only the key.
void Autoplayer::pressKey(int32_t key, int32_t unicode)
{
    post(keyEvent(PlatformEvent::KEY_DOWN, key, unicode));
    frame();
    post(keyEvent(PlatformEvent::KEY_UP, key, 0));
    frame();
}

// Each character costs two frames; "Ab" is sent as key 'a' with character 'A', then key 'b' with
// character 'b'.
void Autoplayer::typeText(const std::string& text)
{
    for (char c : text) {
        // SDL 1.2 key symbols of letters are the lower-case characters.
        const int32_t key = std::tolower(static_cast<unsigned char>(c));
        pressKey(key, static_cast<unsigned char>(c));
    }
}

// ---- Screens

std::string Autoplayer::demangle(const char* name)
{
    // __cxa_demangle returns malloc'd memory, freed by the unique_ptr; on any failure the mangled
    // name is returned unchanged.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

// typeid on *mode gives the screen's dynamic class, not GameMode.
std::string Autoplayer::className(const GameMode* mode)
{
    return mode ? demangle(typeid(*mode).name()) : std::string("(none)");
}

// The class name is lower-cased: MainMenu with variant "2" gives "mainmenu-2".
std::string Autoplayer::screenName(const GameMode* mode, const std::string& variant)
{
    std::string name = className(mode);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return variant.empty() ? name : name + "-" + variant;
}

// The frame is rendered first, so the picture shows the current state even on frames where drawing
// was skipped.
void Autoplayer::saveScreen(const std::string& folder, const std::string& name)
{
    D3D7VideoDriver* video = dynamic_cast<D3D7VideoDriver*>(m_pApp->getVideoDriver());
    // The screen as it stands now, not as last drawn.
    if (video)
        video->renderFrame();
    SDL_Surface* frame = video ? video->getBackBuffer() : nullptr;
    if (!frame)
        throw AutoplayFailure("no picture to save for " + name);
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(frame->w) * frame->h * 3);
    if (SDL_MUSTLOCK(frame))
        SDL_LockSurface(frame);
    // Each pixel is read with its own byte width and converted by SDL_GetRGB, so the PNG is 8-bit
    // RGB for any surface format.
    const int bytes = frame->format->BytesPerPixel;
    for (int y = 0; y < frame->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
        for (int x = 0; x < frame->w; ++x) {
            uint32_t pixel = 0;
            memcpy(&pixel, row + x * bytes, bytes);
            uint8_t r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, frame->format, &r, &g, &b);
            rgb.push_back(r);
            rgb.push_back(g);
            rgb.push_back(b);
        }
    }
    if (SDL_MUSTLOCK(frame))
        SDL_UnlockSurface(frame);
    // The folder is created if needed, and the file is written as NAME.png inside it.
    std::filesystem::create_directories(folder);
    writeBinaryFile(folder + "/" + name + ".png", encodePng(frame->w, frame->h, 3, rgb));
}

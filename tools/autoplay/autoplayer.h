#ifndef AUTOPLAY_AUTOPLAYER_H
#define AUTOPLAY_AUTOPLAYER_H

#include "dvapp.h"

#include "gameapp.h"
#include "gamemode.h"
#include "platformevent.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

class Button;
class ClockPlatform;
class Sprite;

// The game could not be driven on: what was awaited, and where the game was.
class AutoplayFailure : public std::runtime_error {
public:
    explicit AutoplayFailure(const std::string& what) : std::runtime_error(what) {}
};

// The real game, with its platform wrapped once its start-up has made it.
class AutoplayApp : public DravonikApp {
public:
    void init() override;
    ClockPlatform* getClock() const { return m_pClock; }

private:
    ClockPlatform* m_pClock = nullptr;  // owned by the application
};

// Runs the real DravonikApp on the real packs with a fresh profile in a
// temporary data folder, frame by frame on a manual clock, and moves it only
// through platform events: pointer moves, clicks and keys. It reads the modes
// to know where to click. Headless (SDL's dummy drivers) unless a window is
// asked for. Every wait is bounded: a game that stops moving is a failure
// that names the screen it stopped on.
class Autoplayer {
public:
    struct Options {
        // Folder of the packs and the "cutscenes" folder.
        std::string packs;
        // A real window on the display instead of SDL's dummy video driver.
        bool window = false;
        // Leave the data folder (profile, settings, log) in place.
        bool keepData = false;
        // Every frame drawn (only where it changed since the last frame
        // drawn, or not at all when nothing changed) is drawn whole as well
        // and compared pixel for pixel: the first difference is a failure
        // naming the screen, the frame and the rectangles.
        bool checkRedraw = false;
    };
    // Frames a wait may run by default: two minutes of game time at 60 fps.
    enum { DEFAULT_WAIT = 7200 };

    explicit Autoplayer(const Options& options);
    // Shuts the game down as its main would, then removes the data folder
    // (kept after a failure, so that its log can be read).
    ~Autoplayer();

    // The data folder, the log and the game's start-up.
    void start();
    // After a failure: the data folder stays, and its log's path is told.
    void keepDataFolder();
    // After an exception out of the game: as the game's main does, the
    // application is not deleted (its destructor may fail on the very state
    // that threw); only its platform is shut down.
    void abandonGame();
    std::string getLogPath() const;

    // ---- Frames and waiting
    void frame();
    void frames(int32_t count);
    // Game time in seconds of manual clock, and frames run.
    double getGameSeconds() const;
    int32_t getFrameCount() const { return m_nFrames; }
    void waitSeconds(float seconds);
    // Frames until done, for at most that much game time (which slow frames
    // on a loaded machine do not shorten); false when it ran out.
    bool waitGameSeconds(const std::function<bool()>& done, float seconds);
    // From the start on, each frame is drawn and its wall-clock time (update
    // and draw) measured; the stop answers the longest in milliseconds.
    void startFrameTiming();
    double stopFrameTiming();
    int32_t getTimedFrames() const { return m_nTimedFrames; }
    // The game's own pacing in real time, every frame drawn; else the
    // manual clock.
    void setRealTime(bool realTime);
    bool isRealTime() const { return m_bRealTime; }
    void waitUntil(const std::function<bool()>& done, const std::string& what, int32_t maxFrames = DEFAULT_WAIT);
    GameMode* top() const;
    template <class T>
    T* topAs() const
    {
        return dynamic_cast<T*>(top());
    }
    template <class T>
    T* waitForTop(int32_t maxFrames = DEFAULT_WAIT)
    {
        waitUntil([this] { return topAs<T>() != nullptr; }, "the screen " + className<T>(), maxFrames);
        return topAs<T>();
    }
    bool isQuitting() const;

    // ---- Input, all through the platform's event queue
    void moveTo(int32_t x, int32_t y);
    // Move, press and release, a frame each.
    void clickAt(int32_t x, int32_t y, int32_t button = 1);
    // Move, press, move and release, a frame each.
    void dragAt(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // The centre of the sprite's bounds.
    void click(Sprite* sprite);
    // The enabled, visible button of the top mode that sends the id.
    void clickButton(int32_t id);
    Button* findButton(GameMode* mode, int32_t id) const;
    // Press and release; unicode is the character the press types.
    void pressKey(int32_t key, int32_t unicode = 0);
    void typeText(const std::string& text);

    // ---- Screens
    // The mode's class in lower case, with "-" and the variant when given.
    static std::string screenName(const GameMode* mode, const std::string& variant = "");
    static std::string className(const GameMode* mode);
    template <class T>
    static std::string className()
    {
        return demangle(typeid(T).name());
    }
    static std::string demangle(const char* name);
    // The last frame drawn, as folder/name.png.
    void saveScreen(const std::string& folder, const std::string& name);

    AutoplayApp& getApp() { return *m_pApp; }

private:
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    void post(const PlatformEvent& event);
    // The frame just drawn against the same frame drawn whole.
    void checkWholeRedraw();

    Options m_options;
    std::string m_sDataFolder;
    AutoplayApp* m_pApp;
    uint32_t m_nLast;
    uint32_t m_nNext;
    uint32_t m_nStartClock;
    int32_t m_nFrames;
    bool m_bTiming = false;
    bool m_bRealTime = false;
    double m_fLongestFrameMs = 0.0;
    int32_t m_nTimedFrames = 0;
    std::vector<uint32_t> m_drawn;     // the frame checked, as drawn
};

// Watches a playing loop for a game that has stopped: a screen that neither
// changes nor offers a move. Sounds play in real time however fast the
// frames run, so a screen waiting for one (a solved scene's sting) is given
// wall-clock time as well as frames before it counts as stopped, and spends
// it at the game's own pace: frames that draw nothing would otherwise run
// the case clock out within a sting.
class StuckWatch {
public:
    // Frames and seconds of wall clock a screen may stand still.
    enum { STUCK_FRAMES = 3600, STUCK_SECONDS = 15 };

    explicit StuckWatch(Autoplayer& player) : m_player(player), m_bWasRealTime(player.isRealTime()) {}
    ~StuckWatch() { m_player.setRealTime(m_bWasRealTime); }

    // Something moved: the count starts again, on the clock it began with.
    void moved()
    {
        if (m_nStill > STUCK_FRAMES)
            m_player.setRealTime(m_bWasRealTime);
        m_nStill = 0;
    }
    // One more frame without a move; true once both allowances are spent.
    bool stillOneMore()
    {
        if (m_nStill++ == 0)
            m_since = std::chrono::steady_clock::now();
        if (m_nStill == STUCK_FRAMES + 1)
            m_player.setRealTime(true);
        return m_nStill > STUCK_FRAMES &&
               std::chrono::steady_clock::now() - m_since >= std::chrono::seconds(STUCK_SECONDS);
    }

private:
    StuckWatch(const StuckWatch&) = delete;
    StuckWatch& operator=(const StuckWatch&) = delete;

    Autoplayer& m_player;
    bool m_bWasRealTime;
    int32_t m_nStill = 0;
    std::chrono::steady_clock::time_point m_since;
};

#endif

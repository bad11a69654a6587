#ifndef AUTOPLAY_CLOCKPLATFORM_H
#define AUTOPLAY_CLOCKPLATFORM_H

#include "platform.h"
#include "platformevent.h"

#include <cstdint>
#include <deque>

// The game's own platform behind a manual clock and a scripted input queue:
// getTicks answers the clock, delay moves it on without sleeping, and the
// pump hands the queued events to the engine's event translation (the path
// the SDL platform's own events take). The window's real events are drained
// and dropped, so that nothing but the script moves the game. Everything
// else (drivers, images, locks) is the wrapped platform's, which it owns.
class ClockPlatform : public IPlatform {
public:
    // Takes ownership of the platform; the clock starts at its ticks.
    explicit ClockPlatform(IPlatform* real);
    ~ClockPlatform() override;

    // Delivered by the next pump, in order.
    void post(const PlatformEvent& event);
    bool hasPendingEvents() const { return !m_events.empty(); }
    uint32_t getClock() const { return m_bRealTime ? m_pReal->getTicks() + m_nRealOffset : m_nClock; }
    // In real time the clock runs on from where it stands with the wrapped
    // platform's, and delay sleeps: the game's own pacing.
    void setRealTime(bool realTime);

    void setScale(float scale) override;
    float getScale() const override;
    void init() override;
    void shutdown() override;
    const char* getName() const override;
    void processEvents() override;
    uint32_t getTicks() override { return getClock(); }
    void delay(uint32_t milliseconds) override;
    // From the scripted presses and releases.
    bool isMouseButtonDown(int32_t button) override;
    int32_t getDoubleClickTime() override;
    void getMousePos(int32_t* x, int32_t* y) override;
    // Moves the scripted pointer only: the real one is not the game's.
    void setMousePos(int32_t x, int32_t y) override;
    // Nothing is opened during a scripted game.
    void openURL(const TVK::String& url) override {}
    MutexImpl* createMutex() override;
    IVideoDriver* getVideoDriver() override;
    IAudioDriver* getAudioDriver() override;
    ImageFactory* getImageFactory() override;

private:
    IPlatform* m_pReal;
    uint32_t m_nClock;
    bool m_bRealTime = false;
    uint32_t m_nRealOffset = 0;
    std::deque<PlatformEvent> m_events;
    PlatformInputState m_state;
    // SDL button numbers held down, as bits.
    uint32_t m_nButtons;
};

#endif

/*
 * Stands between the game and its real platform so that only the script moves it. Time is a
 * counter that delay advances without sleeping, or, in real time, the wrapped ticks shifted so the
 * clock carries on from where it stood. Events posted by the script wait in a deque until
 * processEvents, which first empties SDL's own queue. It then hands the batch to
 * dispatchPlatformEvent with the input state that the mouse getters and setters share.
 */
#include "clockplatform.h"

#include "gameapp.h"

#include "SDL.h"

ClockPlatform::ClockPlatform(IPlatform* real) : m_pReal(real), m_nClock(real->getTicks()), m_nButtons(0)
{
}

ClockPlatform::~ClockPlatform()
{
    delete m_pReal;
}

void ClockPlatform::setRealTime(bool realTime)
{
    if (realTime == m_bRealTime)
        return;
    // The offset makes getClock continue from m_nClock: at clock 5000 and real ticks 1200 it is
    // 3800, wrapping as unsigned when the clock is behind. Leaving real time freezes the clock at
    // its last real-time reading, which needs m_bRealTime still true, so the flag is set last.
    if (realTime)
        m_nRealOffset = m_nClock - m_pReal->getTicks();
    else
        m_nClock = getClock();
    m_bRealTime = realTime;
}

void ClockPlatform::delay(uint32_t milliseconds)
{
    if (m_bRealTime)
        m_pReal->delay(milliseconds);
    else
        m_nClock += milliseconds;
}

void ClockPlatform::post(const PlatformEvent& event)
{
    m_events.push_back(event);
}

void ClockPlatform::setScale(float scale)
{
    m_pReal->setScale(scale);
}

float ClockPlatform::getScale() const
{
    return m_pReal->getScale();
}

void ClockPlatform::init()
{
    m_pReal->init();
}

void ClockPlatform::shutdown()
{
    m_pReal->shutdown();
}

const char* ClockPlatform::getName() const
{
    return m_pReal->getName();
}

void ClockPlatform::processEvents()
{
    SDL_Event dropped;
    SDL_PumpEvents();
    while (SDL_PollEvent(&dropped)) {
        // Only an interrupt (SDL turns SIGINT and SIGTERM into a quit event)
        // gets through: it stops the script.
        if (dropped.type == SDL_QUIT)
            GameApp::getApp()->quit(1);
    }
    // Events posted by a handler wait for the next pump, as a real queue's do.
    std::deque<PlatformEvent> due;
    // Swapped out before dispatch, so events a handler posts land in the emptied queue for the
    // next pump instead of this loop.
    due.swap(m_events);
    for (const PlatformEvent& event : due) {
        // The bits change before the event is dispatched, so a handler asking isMouseButtonDown
        // sees the press it is handling.
        if (event.type == PlatformEvent::BUTTON_DOWN)
            m_nButtons |= 1u << event.button;
        else if (event.type == PlatformEvent::BUTTON_UP)
            m_nButtons &= ~(1u << event.button);
        dispatchPlatformEvent(*GameApp::getApp(), event, m_state);
    }
}

bool ClockPlatform::isMouseButtonDown(int32_t button)
{
    // Buttons outside 0..31 have no bit and always report up.
    return button >= 0 && button < 32 && (m_nButtons & (1u << button)) != 0;
}

int32_t ClockPlatform::getDoubleClickTime()
{
    return m_pReal->getDoubleClickTime();
}

void ClockPlatform::getMousePos(int32_t* x, int32_t* y)
{
    if (x)
        *x = m_state.mouseX;
    if (y)
        *y = m_state.mouseY;
}

void ClockPlatform::setMousePos(int32_t x, int32_t y)
{
    m_state.mouseX = x;
    m_state.mouseY = y;
}

MutexImpl* ClockPlatform::createMutex()
{
    return m_pReal->createMutex();
}

IVideoDriver* ClockPlatform::getVideoDriver()
{
    return m_pReal->getVideoDriver();
}

IAudioDriver* ClockPlatform::getAudioDriver()
{
    return m_pReal->getAudioDriver();
}

ImageFactory* ClockPlatform::getImageFactory()
{
    return m_pReal->getImageFactory();
}

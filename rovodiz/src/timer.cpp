#include "timer.h"

#include "tvk2/error.h"

#include <cmath>

namespace {

// Above this many periods restart takes the remainder in one step: the
// subtraction loop would run for ages, or forever once elapsed - period
// rounds back to elapsed. Below it the loop keeps its exact historic results.
const float RESTART_LOOP_LIMIT = 1024.0f;

} // namespace

Timer::Timer(float period, int32_t flags) : m_fPeriod(period), m_fElapsed(0.0f), m_nFlags(flags)
{
    TVK_TRACE();
}

bool Timer::update(float dt)
{
    TVK_TRACE();
    m_fElapsed += dt;
    if (m_nFlags & CLAMP) {
        if (m_fElapsed <= 0.0f)
            m_fElapsed = 0.0f;
        if (m_fElapsed >= m_fPeriod)
            m_fElapsed = m_fPeriod;
    }
    return isDone();
}

void Timer::restart()
{
    TVK_TRACE();
    // Only REPEAT keeps a phase, and only a positive period and a finite
    // elapsed time have one.
    if (!(m_nFlags & REPEAT) || !(m_fPeriod > 0.0f) || !std::isfinite(m_fElapsed)) {
        m_fElapsed = 0.0f;
        return;
    }
    if (m_fElapsed / m_fPeriod > RESTART_LOOP_LIMIT)
        m_fElapsed = fmodf(m_fElapsed, m_fPeriod);
    while (m_fElapsed >= m_fPeriod)
        m_fElapsed -= m_fPeriod;
}

void Timer::setPeriod(float period, bool bRestart)
{
    TVK_TRACE();
    m_fPeriod = period;
    if (bRestart)
        restart();
}

float Timer::getProgress() const
{
    TVK_TRACE();
    if (m_fPeriod == 0.0f)
        return isDone() ? 1.0f : 0.0f;
    return static_cast<float>(static_cast<double>(m_fElapsed) / static_cast<double>(m_fPeriod));
}

float Timer::getRemainingFraction() const
{
    TVK_TRACE();
    if (m_fPeriod == 0.0f)
        return 0.0f;
    return (m_fPeriod - m_fElapsed) / m_fPeriod;
}

void Timer::setFlags(int32_t flags)
{
    TVK_TRACE();
    m_nFlags = flags;
    update(0.0f);
}

#ifndef ROVODIZ_TIMER_H
#define ROVODIZ_TIMER_H

#include "tvk2/refcount.h"

#include <cstdint>

// A count-up timer with no clock of its own: its owner feeds it each frame's
// time in seconds and reads isDone or getProgress. Held through
// TVK::SmartPtr or as a plain pointer by its owner.
class Timer : public TVK::RefCountedObject {
public:
    enum {
        REPEAT = 1,   // restart keeps the overshoot beyond whole periods
        CLAMP = 2     // elapsed stays within [0, period] after each update
    };

    explicit Timer(float period, int32_t flags = 0);

    // Adds dt (which may be negative) and returns isDone.
    bool update(float dt);
    bool isDone() const { return m_fPeriod <= m_fElapsed; }
    // Back to 0, or with REPEAT to the phase within the current period.
    void restart();

    void setPeriod(float period, bool bRestart);
    float getPeriod() const { return m_fPeriod; }
    float getElapsed() const { return m_fElapsed; }
    void setElapsed(float elapsed) { m_fElapsed = elapsed; }
    float getRemaining() const { return m_fPeriod - m_fElapsed; }
    void setRemaining(float remaining) { m_fElapsed = m_fPeriod - remaining; }
    // elapsed / period, not clamped; with a zero period 1 once done, else 0.
    float getProgress() const;
    // (period - elapsed) / period; 0 with a zero period.
    float getRemainingFraction() const;
    int32_t getFlags() const { return m_nFlags; }
    // The clamp of the new flags applies at once.
    void setFlags(int32_t flags);

private:
    float m_fPeriod;
    float m_fElapsed;
    int32_t m_nFlags;
};

#endif

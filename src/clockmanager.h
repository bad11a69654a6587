#ifndef DRAVONIK_CLOCKMANAGER_H
#define DRAVONIK_CLOCKMANAGER_H

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class AnimSprite;
class GameMode;
class Sprite;

// The case clock on a play screen: a face with two hands, four digits mm:ss
// behind a mask and turning gears, built into the owning mode, which keeps
// the sprites. It is the one place that counts the process-wide case clock
// (g_fCaseClock) down, and keeps a warning sound going while less than a
// minute is left. Each play mode and puzzle makes one and updates it every
// frame; acting on a clock at zero is the caller's business.
class ClockManager : public TVK::RefCountedObject {
public:
    ClockManager(int depthBase, GameMode* mode, bool running);

    // The names of the pictures and animations a new clock loads, appended
    // (for loading them ahead).
    static void listResources(TVK::List<TVK::String>& images, TVK::List<TVK::String>& animations);

    void setRunning(bool running) { m_bRunning = running; }
    bool isRunning() const { return m_bRunning; }
    // Counts down when running and redraws; update(0.0) only redraws.
    void update(float dt);
    // Shows the case clock as it stands, every digit steady, without
    // counting or the warning sound: what a screen shows before its first
    // update and while a mode above it keeps it from updating.
    void redraw();
    // Redraws one digit (0 minutes tens, 1 minutes units, 2 seconds tens,
    // 3 seconds units) from the whole minutes or seconds; a digit that
    // changed in a frame with time passing shows its flip picture for a while.
    void setDigit(int index, int newValue, int oldValue, float dt);

private:
    // The face of a clock that has run out: 00:00, both hands at twelve.
    void showZero();
    void setHands(int minutes, int seconds);
    // Shows the case clock's time; digits that changed from the old minutes
    // or seconds flip when time passed (dt > 0).
    void showTime(int oldMinutes, int oldSeconds, float dt);

    TVK::SmartPtr<Sprite> m_pSecondsHand;
    TVK::SmartPtr<Sprite> m_pMinutesHand;
    TVK::SmartPtr<Sprite> m_pDigits[4];
    // The picture each digit shows: the digit times 2, plus 1 for its flip
    // picture.
    int32_t m_nShownDigit[4];
    float m_fFlipTimer;
    bool m_bRunning;
    int32_t m_nLowTimeChannel;
    TVK::SmartPtr<AnimSprite> m_pGears;
};

#endif

#ifndef ROVODIZ_MODETRANSITION_H
#define ROVODIZ_MODETRANSITION_H

#include "gamemode.h"

#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// A short-lived mode between two screens: it plays its forward effect over
// the current screen; once the screen is covered it ends itself, then ends
// its target (end target) or pushes it, and pushes a reverse transition that
// uncovers the new screen. Active, drawn and see-through; the modes below are
// neither updated nor given input. The target is borrowed.
class ModeTransition : public GameMode {
public:
    ModeTransition();

    // Limits the frame time to one frame at 30 fps, steps, and finishes when
    // the step answers that it is done.
    void update(float dt) override;

    // Stores the three values; called before the transition is pushed.
    virtual void setup(bool forward, GameMode* target, bool endTarget);
    // A new transition of the same kind.
    virtual ModeTransition* createReverse() = 0;
    // Advances the effect; true while it is still running.
    virtual bool step(float seconds) = 0;

    bool isForward() const { return m_bForward; }
    GameMode* getTarget() const { return m_pTarget; }
    bool getEndTarget() const { return m_bEndTarget; }

protected:
    // Swaps the screens (with a target) or just ends (a reverse transition).
    void finish();

private:
    GameMode* m_pTarget;
    bool m_bEndTarget;
    bool m_bForward;
};

// A fade to black in 0.5 s and back in 0.5 s.
class TrnFadeToBlack : public ModeTransition {
public:
    TrnFadeToBlack();

    // A blank picture a tenth of the screen, scaled by 10 over it; transparent
    // going forward, opaque going back.
    void onBeginMode() override;
    ModeTransition* createReverse() override;
    bool step(float seconds) override;

private:
    TVK::SmartPtr<Sprite> m_pCover;
    float m_fOpacity;
    float m_fRate;
};

#endif

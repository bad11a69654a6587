#ifndef ROVODIZ_SPRITECONTROLLER_H
#define ROVODIZ_SPRITECONTROLLER_H

#include "timer.h"

#include "tvk2/refcount.h"

class Sprite;

// An effect attached to one sprite and owned by it (or by the composite
// controller that holds it): updated once a frame until it answers finished,
// and then deleted at once by its holder. The sprite comes in with every call;
// a controller keeps no reference to it. The timer starts with period 0 and no
// flags.
class SpriteController {
public:
    SpriteController();
    virtual ~SpriteController();

    // Once, right after the controller is attached.
    virtual void onAttach(TVK::SmartPtr<Sprite> sprite);
    // Applies the effect at the timer's state; true when finished.
    virtual bool apply(TVK::SmartPtr<Sprite> sprite);
    // Advances the timer by dt, then apply.
    virtual bool update(float dt, TVK::SmartPtr<Sprite> sprite);
    // update by the timer's remaining time.
    virtual bool finish(TVK::SmartPtr<Sprite> sprite);

    TVK::SmartPtr<Timer> getTimer() const { return m_pTimer; }

private:
    SpriteController(const SpriteController&) = delete;
    SpriteController& operator=(const SpriteController&) = delete;

    TVK::SmartPtr<Timer> m_pTimer;
};

#endif

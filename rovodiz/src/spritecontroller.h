#ifndef ROVODIZ_SPRITECONTROLLER_H
#define ROVODIZ_SPRITECONTROLLER_H

#include "color.h"
#include "point.h"
#include "timer.h"

#include "tvk2/refcount.h"

class GameMode;
class Image;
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

// The property effects. A timed effect runs its timer over the duration with
// the clamp flag, applies its value at the progress p in [0, 1] and finishes
// when the timer is done (a duration of 0: the end value in the first update).
// An endless effect keeps period 0, reads the elapsed seconds e and never
// finishes; finish winds its clock back to e = 0. Angles are in degrees.

// Moves the sprite from one point to another. Type 0: value is the duration
// in seconds. Type 1: value is the speed in pixels per second (speed 0: the
// path takes 100000 s). Another type: FatalErrorException "Unsupported eType".
class SCLinearPath : public SpriteController {
public:
    SCLinearPath(const Point& from, const Point& to, float value, int32_t type);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    Point m_from;
    Point m_to;
};

// Opacity from -> to; the start value is set on attach.
class SCLinearFade : public SpriteController {
public:
    SCLinearFade(float from, float to, float duration);
    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fFrom;
    float m_fTo;
};

// Endless: opacity = min + (max - min) (sin(e 6.28 frequency) + 1) / 2.
class SCSinusoidAlpha : public SpriteController {
public:
    explicit SCSinusoidAlpha(float frequency);
    SCSinusoidAlpha(float min, float max, float frequency);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fMin;
    float m_fMax;
    float m_fFrequency;
};

// Endless: visible for onTime seconds, hidden for offTime, over and over.
// Both 0: hidden.
class SCBlink : public SpriteController {
public:
    SCBlink(float onTime, float offTime);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fOnTime;
    float m_fOffTime;
};

// x moves linearly; y follows a parabola from from.y to to.y shaped by arcY
// (with from.y = to.y it turns at p = 1/2, at from.y + (arcY - from.y) 3/4).
class SCVerticalParabola : public SpriteController {
public:
    SCVerticalParabola(const Point& from, const Point& to, float arcY, float duration);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    Point m_from;
    Point m_to;
    float m_fArcY;
};

// The tint walks the top row of the palette picture from left to right. A
// null palette: AssertFailException.
class SCApplyPalette : public SpriteController {
public:
    SCApplyPalette(const TVK::SmartPtr<Image>& palette, float duration);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    TVK::SmartPtr<Image> m_pPalette;
};

// Scale from -> to on both axes, or per axis; ends exactly on the end values.
class SCScale : public SpriteController {
public:
    SCScale(float from, float to, float duration);
    SCScale(float fromX, float toX, float fromY, float toY, float duration);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fFromX;
    float m_fToX;
    float m_fFromY;
    float m_fToY;
};

// Endless: both scales = min + (max - min) (sin(e 6.28 frequency) + 1) / 2,
// applied on attach too.
class SCSinusoidScale : public SpriteController {
public:
    SCSinusoidScale(float min, float max, float frequency);
    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fMin;
    float m_fMax;
    float m_fFrequency;
};

// Endless: each of r, g, b = a + (b - a) sin(e rate), truncated to its low
// 8 bits; alpha 255. It swings between a - (b - a) and b.
class SCPulseColor : public SpriteController {
public:
    SCPulseColor(const Color& a, const Color& b, float rate);
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    Color m_a;
    Color m_b;
    float m_fRate;
};

// Tint from -> to: from (with its alpha) on attach, r, g, b blended with
// alpha 255 while running, exactly to (with its alpha) at the end.
class SCLinearTint : public SpriteController {
public:
    SCLinearTint(const Color& from, const Color& to, float duration);
    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    Color m_from;
    Color m_to;
};

// Both scales = peak sin(p0 + e k) with p0 = asin(start / peak) and
// k = (3.14159 - asin(end / peak) - p0) / duration: from start up to peak
// and down to (nearly) end; applied on attach too. start / peak and
// end / peak must lie in [-1, 1]. A duration of 0 or less sets end at once.
class SCGrowBounce : public SpriteController {
public:
    SCGrowBounce(float start, float peak, float end, float duration);
    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool apply(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fPeak;
    float m_fEnd;
    float m_fPhase;
    float m_fRate;
    bool m_bInstant;
};

// Ranged: the rotation turns from -> to the short way (from is set on
// attach; the end value is not normalised). Speed form: turns without end by
// degreesPerSecond, leaving the rotation as it is on attach.
class SCRotate : public SpriteController {
public:
    SCRotate(float from, float to, float duration);
    explicit SCRotate(float degreesPerSecond);
    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool apply(TVK::SmartPtr<Sprite> sprite) override;
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fFrom;
    float m_fTo;
    float m_fSpeed;
    bool m_bRanged;
};

// Makes the whole mode pop about centre: each of its sprites with a picture
// gets a private copy of it (the cached picture stays untouched) with the hot
// spot on centre, the picture staying in place, and an SCGrowBounce. Hidden
// sprites stay hidden. Sprites added later are not affected.
void bounceModeSprites(GameMode* mode, const Point& centre, float start, float peak, float end, float duration);

#endif

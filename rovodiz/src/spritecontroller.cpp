/*
 * Runs timed and endless effects on sprites: each controller drives one sprite attribute
 * (position, opacity, visibility, scale, tint or rotation) from its own Timer. The sprite's pass
 * calls update, which advances the timer by dt and then calls apply; apply writes the attribute
 * and returns true once the effect is over, so the sprite deletes it. finish jumps the timer to
 * its end through the same path. Timed effects set their period through makeTimed, while the sine,
 * blink and pulse effects only read elapsed time and never finish. bounceModeSprites gives every
 * sprite with an image in a mode a grow-bounce around one point.
 */
#include "spritecontroller.h"

#include "gamemode.h"
#include "geometry.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/list.h"

#include <cmath>

// The zero period stays for the endless effects, which only read elapsed time; timed effects
// replace it in their constructors.
SpriteController::SpriteController() : m_pTimer(new Timer(0.0f, 0))
{
    TVK_TRACE();
}

SpriteController::~SpriteController()
{
    TVK_TRACE();
}

void SpriteController::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
}

// The base effect changes nothing and never finishes, so a plain controller stays until it is
// removed.
bool SpriteController::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    return false;
}

bool SpriteController::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // The clock advances first so that apply sees the new time; subclasses override apply, and
    // SCRotate overrides update itself.
    m_pTimer->update(dt);
    return apply(sprite);
}

bool SpriteController::finish(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // Moves the clock by what is left of the period and applies once more; the result says whether
    // the effect then finished.
    return update(m_pTimer->getRemaining(), sprite);
}

namespace {

// The timed effects' clock: runs over the duration and stays within it.
void makeTimed(SpriteController& controller, float duration)
{
    TVK_TRACE();
    controller.getTimer()->setPeriod(duration, true);
    controller.getTimer()->setFlags(Timer::CLAMP);
}

// The sine effects' constant, kept as the effects were tuned with (not 2 pi).
const float SINE_TURN = 6.28f;

float sineWave(float min, float max, float elapsed, float frequency)
{
    TVK_TRACE();
    // Maps the sine's -1..1 onto min..max; with min 0, max 1 and frequency 1, elapsed 0 gives 0.5
    // and elapsed 0.25 gives sin(1.57), about 1.0.
    return min + (max - min) * (std::sin(elapsed * SINE_TURN * frequency) + 1.0f) * 0.5f;
}

} // namespace

// ---- SCLinearPath

SCLinearPath::SCLinearPath(const Point& from, const Point& to, float value, int32_t type) : m_from(from), m_to(to)
{
    TVK_TRACE();
    float duration = 0.0f;
    // Type 0 takes value as the duration, type 1 as a speed; from (0,0) to (30,40) at speed 100
    // runs 50 / 100 = 0.5 s, and a speed of 0 runs 100000 instead of dividing by zero.
    if (type == 0)
        duration = value;
    else if (type == 1)
        duration = value == 0.0f ? 100000.0f : (to - from).length() / value;
    else
        TVK_THROW(TVK::FatalErrorException, "Unsupported eType");
    makeTimed(*this, duration);
}

bool SCLinearPath::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    const float p = getTimer()->getProgress();
    sprite->setPosition(m_from + (m_to - m_from) * p, false);
    return getTimer()->isDone();
}

// ---- SCLinearFade

SCLinearFade::SCLinearFade(float from, float to, float duration) : m_fFrom(from), m_fTo(to)
{
    TVK_TRACE();
    makeTimed(*this, duration);
}

void SCLinearFade::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // Sets the starting opacity at once, so the sprite does not show its old opacity before the
    // first update.
    sprite->setOpacity(m_fFrom);
}

bool SCLinearFade::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    sprite->setOpacity(m_fFrom + (m_fTo - m_fFrom) * getTimer()->getProgress());
    return getTimer()->isDone();
}

// ---- SCSinusoidAlpha

SCSinusoidAlpha::SCSinusoidAlpha(float frequency) : m_fMin(0.0f), m_fMax(1.0f), m_fFrequency(frequency)
{
    TVK_TRACE();
}

SCSinusoidAlpha::SCSinusoidAlpha(float min, float max, float frequency)
    : m_fMin(min), m_fMax(max), m_fFrequency(frequency)
{
    TVK_TRACE();
}

bool SCSinusoidAlpha::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    sprite->setOpacity(sineWave(m_fMin, m_fMax, getTimer()->getElapsed(), m_fFrequency));
    return false;
}

// ---- SCBlink

SCBlink::SCBlink(float onTime, float offTime) : m_fOnTime(onTime), m_fOffTime(offTime)
{
    TVK_TRACE();
}

bool SCBlink::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    const float e = getTimer()->getElapsed();
    const float period = m_fOnTime + m_fOffTime;
    // Whole periods drop out; an empty period has no phase (no division by 0).
    float phase = 0.0f;
    // With on 0.3 and off 0.2, elapsed 1.2 gives phase 0.2 (visible) and elapsed 1.4 gives phase
    // 0.4 (hidden).
    if (period > 0.0f)
        phase = e - period * std::trunc(e / period);
    sprite->setVisible(m_fOnTime > phase);
    return false;
}

// ---- SCVerticalParabola

SCVerticalParabola::SCVerticalParabola(const Point& from, const Point& to, float arcY, float duration)
    : m_from(from), m_to(to), m_fArcY(arcY)
{
    TVK_TRACE();
    makeTimed(*this, duration);
}

bool SCVerticalParabola::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    const float p = getTimer()->getProgress();
    // y(p) = from.y + u*p + w*p*p passes through to.y at p = 1; with from.y = to.y = 0 and arcY =
    // -10, u = -30, w = 30 and y at p = 0.5 is -7.5.
    const float u = (m_fArcY - m_from.y) / 0.33333334f;
    const float w = (m_to.y - m_from.y) - u;
    sprite->setPosition(m_from.x + (m_to.x - m_from.x) * p, m_from.y + u * p + w * p * p);
    return getTimer()->isDone();
}

// ---- SCApplyPalette

SCApplyPalette::SCApplyPalette(const TVK::SmartPtr<Image>& palette, float duration) : m_pPalette(palette)
{
    TVK_TRACE();
    TVK_ASSERT(palette);
    makeTimed(*this, duration);
}

bool SCApplyPalette::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    const float p = getTimer()->getProgress();
    // Walks row 0 of the palette left to right; a 64-wide palette at p = 0.5 reads column 31 (0.5
    // * 63 truncated).
    const int32_t x = static_cast<int32_t>(p * static_cast<float>(m_pPalette->getWidth() - 1));
    sprite->setColor(m_pPalette->getCanvasPixel(x, 0));
    return getTimer()->isDone();
}

// ---- SCScale

SCScale::SCScale(float from, float to, float duration) : m_fFromX(from), m_fToX(to), m_fFromY(from), m_fToY(to)
{
    TVK_TRACE();
    makeTimed(*this, duration);
}

SCScale::SCScale(float fromX, float toX, float fromY, float toY, float duration)
    : m_fFromX(fromX), m_fToX(toX), m_fFromY(fromY), m_fToY(toY)
{
    TVK_TRACE();
    makeTimed(*this, duration);
}

bool SCScale::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // Once done, the end values are set exactly rather than through the interpolation.
    if (getTimer()->isDone()) {
        sprite->setScale(m_fToX, m_fToY);
        return true;
    }
    const float p = getTimer()->getProgress();
    sprite->setScale(m_fFromX + (m_fToX - m_fFromX) * p, m_fFromY + (m_fToY - m_fFromY) * p);
    return false;
}

// ---- SCSinusoidScale

SCSinusoidScale::SCSinusoidScale(float min, float max, float frequency)
    : m_fMin(min), m_fMax(max), m_fFrequency(frequency)
{
    TVK_TRACE();
}

void SCSinusoidScale::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // Applies at once, so the scale starts on the wave's value rather than on the sprite's old
    // scale.
    apply(sprite);
}

bool SCSinusoidScale::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    sprite->setScale(sineWave(m_fMin, m_fMax, getTimer()->getElapsed(), m_fFrequency));
    return false;
}

// ---- SCPulseColor

SCPulseColor::SCPulseColor(const Color& a, const Color& b, float rate) : m_a(a), m_b(b), m_fRate(rate)
{
    TVK_TRACE();
}

namespace {

uint8_t pulseChannel(uint8_t a, uint8_t b, float s)
{
    TVK_TRACE();
    // s runs from -1 to 1, so the channel swings past a as well as toward b; the mask wraps
    // out-of-range values instead of clamping them: a = 0, b = 200, s = -1 gives -200, written as
    // 56.
    const float value = static_cast<float>(a) + static_cast<float>(b - a) * s;
    return static_cast<uint8_t>(static_cast<int32_t>(value) & 0xff);
}

} // namespace

bool SCPulseColor::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    const float s = std::sin(getTimer()->getElapsed() * m_fRate);
    sprite->setColor(Color(pulseChannel(m_a.red, m_b.red, s), pulseChannel(m_a.green, m_b.green, s),
                           pulseChannel(m_a.blue, m_b.blue, s), 255));
    return false;
}

// ---- SCLinearTint

SCLinearTint::SCLinearTint(const Color& from, const Color& to, float duration) : m_from(from), m_to(to)
{
    TVK_TRACE();
    makeTimed(*this, duration);
}

void SCLinearTint::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    sprite->setColor(m_from);
}

namespace {

uint8_t tintChannel(uint8_t from, uint8_t to, float p)
{
    TVK_TRACE();
    const float f = static_cast<float>(from) / 255.0f;
    const float t = static_cast<float>(to) / 255.0f;
    // Truncates: from 0 to 255 at p = 0.5 gives 127.
    return static_cast<uint8_t>((f + (t - f) * p) * 255.0f);
}

} // namespace

bool SCLinearTint::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // As in SCScale, the end colour is set exactly once done.
    if (getTimer()->isDone()) {
        sprite->setColor(m_to);
        return true;
    }
    const float p = getTimer()->getProgress();
    sprite->setColor(Color(tintChannel(m_from.red, m_to.red, p), tintChannel(m_from.green, m_to.green, p),
                           tintChannel(m_from.blue, m_to.blue, p), 255));
    return false;
}

// ---- SCGrowBounce

SCGrowBounce::SCGrowBounce(float start, float peak, float end, float duration)
    : m_fPeak(peak), m_fEnd(end), m_fPhase(0.0f), m_fRate(0.0f), m_bInstant(!(duration > 0.0f))
{
    TVK_TRACE();
    makeTimed(*this, duration);
    // Without a duration the rate would divide by zero and every scale turn
    // NaN.
    if (!m_bInstant) {
        // The angle starts where peak*sin gives start and ends at pi - asin(end/peak), where it
        // gives end again, passing pi/2 (the peak) on the way; start 0, peak 1.2, end 1 over 0.5 s
        // gives phase 0 and rate about (3.1416 - 0.985) / 0.5 = 4.31 per second.
        m_fPhase = std::asin(start / peak);
        m_fRate = (3.14159f - std::asin(end / peak) - m_fPhase) / duration;
    }
}

void SCGrowBounce::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // Applies at once so the sprite takes its start scale before the first update.
    apply(sprite);
}

bool SCGrowBounce::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (m_bInstant)
        sprite->setScale(m_fEnd);
    else
        sprite->setScale(m_fPeak * std::sin(m_fPhase + getTimer()->getElapsed() * m_fRate));
    return getTimer()->isDone();
}

// ---- SCRotate

SCRotate::SCRotate(float from, float to, float duration)
    : m_fFrom(from), m_fTo(to), m_fSpeed(0.0f), m_bRanged(true)
{
    TVK_TRACE();
    makeTimed(*this, duration);
}

SCRotate::SCRotate(float degreesPerSecond) : m_fFrom(0.0f), m_fTo(0.0f), m_fSpeed(degreesPerSecond), m_bRanged(false)
{
    TVK_TRACE();
}

void SCRotate::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // Only the ranged form has a starting angle to set.
    if (m_bRanged)
        sprite->setRotation(m_fFrom);
}

bool SCRotate::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // The speed form turns the sprite in update, so its apply changes nothing and never finishes.
    if (!m_bRanged)
        return false;
    sprite->setRotation(lerpAngle(m_fFrom, m_fTo, getTimer()->getProgress()));
    return getTimer()->isDone();
}

bool SCRotate::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (m_bRanged)
        return SpriteController::update(dt, sprite);
    // The speed form keeps no clock: finish updates it by 0 and changes nothing.
    sprite->setRotation(sprite->getRotation() + m_fSpeed * dt);
    return false;
}

// ---- bounceModeSprites

void bounceModeSprites(GameMode* mode, const Point& centre, float start, float peak, float end, float duration)
{
    TVK_TRACE();
    TVK_ASSERT(mode);
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = mode->getSprites();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        Sprite* sprite = n->value.get();
        TVK::SmartPtr<Image> image = sprite->getImage();
        // Sprites without a picture have nothing to scale and get no bounce.
        if (!image)
            continue;
        // Moving the hot spot changes the image object, and cached pictures
        // are shared: each sprite gets its own copy. Setting the picture
        // would show a hidden sprite (a resting tooltip label, say).
        const bool visible = sprite->isVisible();
        sprite->setImage(image->clone());
        sprite->setVisible(visible);
        // keepImage leaves the picture on the screen and moves its hot spot to the centre, so each
        // sprite grows and shrinks around that point.
        sprite->setPosition(centre, true);
        // The sprite takes ownership; for a sprite in the mode, the mode runs the new controller.
        sprite->addController(new SCGrowBounce(start, peak, end, duration));
    }
}

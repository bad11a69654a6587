// Particles and the run-time half of the emitter: emission, updates and the
// free-particle lists. The ".emitter" reader is particle_load.cpp.
#include "particle.h"

#include "animation.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "color.h"
#include "gamemode.h"
#include "helpers.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <cmath>

namespace {

// Coordinates handed to the sprite and the sub-emitter stay well inside the
// range of whole pixels; only a damaged file moves a particle beyond it.
float toPixelRange(float v)
{
    TVK_TRACE();
    // Clamps to ±1e9, far outside any screen yet still a whole pixel after truncation.
    const float limit = 1.0e9f;
    return v > limit ? limit : (v < -limit ? -limit : v);
}

float clampSpeed(float v, float limit)
{
    TVK_TRACE();
    return v > limit ? limit : (v < -limit ? -limit : v);
}

} // namespace

TVK::Random& getParticleRandom()
{
    TVK_TRACE();
    // One generator shared by every emitter and particle; seedParticleRandom reseeds it so that
    // emission repeats.
    static TVK::Random random;
    return random;
}

void seedParticleRandom(uint32_t seed)
{
    TVK_TRACE();
    getParticleRandom().seed(seed);
}

// ---- ParticleDef

ParticleDef::ParticleDef() : randomFrame(false), depthOffset(0)
{
    TVK_TRACE();
}

ParticleDef::~ParticleDef()
{
    TVK_TRACE();
}

// ---- Particle

Particle::Particle(GameMode* mode, int32_t x, int32_t y, const TVK::SmartPtr<Image>& image, int32_t depth)
{
    TVK_TRACE();
    init(mode, static_cast<float>(x), static_cast<float>(y));
    // The sprite starts at the integer position. It joins the mode only when there is one.
    m_pSprite = new Sprite(image, x, y, depth);
    if (mode)
        mode->addSprite(m_pSprite);
}

Particle::Particle(GameMode* mode, int32_t x, int32_t y, const TVK::SmartPtr<Animation>& animation, int32_t depth)
{
    TVK_TRACE();
    init(mode, static_cast<float>(x), static_cast<float>(y));
    // The sprite starts on the animation's default sequence at its own rate
    // and loop setting.
    m_pAnimSprite = new AnimSprite(animation, x, y, depth);
    // Both pointers share one sprite: m_pAnimSprite drives the animation in update, and m_pSprite
    // serves everything else.
    m_pSprite = m_pAnimSprite;
    if (mode)
        mode->addSprite(m_pSprite);
}

Particle::Particle(GameMode* mode, int32_t x, int32_t y, ParticleEmitter* subEmitter)
{
    TVK_TRACE();
    init(mode, static_cast<float>(x), static_cast<float>(y));
    // Has no sprite; the particle owns the sub-emitter and deletes it in its destructor.
    m_pSubEmitter = subEmitter;
}

Particle::Particle(const TVK::SmartPtr<Sprite>& sprite)
{
    TVK_TRACE();
    TVK_ASSERT(sprite);
    const Point position = sprite->getPosition();
    init(sprite->getMode(), position.x, position.y);
    m_pSprite = sprite;
    // Takes mode and position from the sprite. The cast gives null for a sprite that is not an
    // AnimSprite, so update then drives no animation.
    m_pAnimSprite = sprite.cast<AnimSprite>();
}

void Particle::init(GameMode* mode, float x, float y)
{
    TVK_TRACE();
    m_bKillBoxOn = false;
    m_bScaleOn = false;
    m_fStartScale = 1.0f;
    m_fEndScale = 1.0f;
    m_fStartRotation = 0.0f;
    m_fEndRotation = 0.0f;
    m_bDieWithAnimation = true;
    m_bBounceOn = false;
    // The lifetime of 86400 seconds and the matching fade-out start mean a default particle
    // neither dies of age nor fades out. A delay of -1 means no delay.
    m_fLifetime = 86400.0f;
    m_fAge = 0.0f;
    m_bFadeOn = false;
    m_fFadeInEnd = 0.0f;
    m_fFadeOutStart = 86400.0f;
    m_pRelativeEmitter = nullptr;
    m_fDelay = -1.0f;
    m_pSubEmitter = nullptr;
    m_bRemoveSprite = true;
    m_pMode = mode;
    m_fX = x;
    m_fY = y;
    m_fVX = m_fVY = 0.0f;
    m_fAX = m_fAY = 0.0f;
    m_fMaxSpeedX = m_fMaxSpeedY = 100000.0f;
    m_bDead = false;
    m_nUserValue = 0;
}

Particle::~Particle()
{
    TVK_TRACE();
    // The sprite's own mode, not the one remembered: a mode that emptied its
    // lists (it ended, or is being destroyed) has already let the sprite go.
    if (m_bRemoveSprite && m_pSprite && m_pSprite->getMode())
        m_pSprite->getMode()->removeSprite(m_pSprite);
    m_pAnimSprite.reset();
    m_pSprite.reset();
    // Deleting the sub-emitter runs its destructor, which releases the particles it still holds.
    delete m_pSubEmitter;
}

void Particle::setPosition(float x, float y)
{
    TVK_TRACE();
    // For a particle relative to an emitter, this is an offset from it. The sprite moves only at
    // the next update.
    m_fX = x;
    m_fY = y;
}

void Particle::setVelocity(float vx, float vy)
{
    TVK_TRACE();
    m_fVX = vx;
    m_fVY = vy;
}

void Particle::setAcceleration(float ax, float ay)
{
    TVK_TRACE();
    m_fAX = ax;
    m_fAY = ay;
}

void Particle::setMaxSpeed(float maxX, float maxY)
{
    TVK_TRACE();
    m_fMaxSpeedX = maxX;
    m_fMaxSpeedY = maxY;
}

void Particle::setFade(float fadeInEnd, float fadeOutStart)
{
    TVK_TRACE();
    m_fFadeInEnd = fadeInEnd;
    m_fFadeOutStart = fadeOutStart;
    m_bFadeOn = true;
}

void Particle::setScaleRange(float start, float end)
{
    TVK_TRACE();
    m_fStartScale = start;
    m_fEndScale = end;
    m_bScaleOn = true;
}

void Particle::setRotationRange(float start, float end)
{
    TVK_TRACE();
    m_fStartRotation = start;
    m_fEndRotation = end;
}

void Particle::setKillBox(const Rect& box)
{
    TVK_TRACE();
    m_killBox = box;
    m_bKillBoxOn = true;
}

void Particle::setBounceBox(const Rect& box)
{
    TVK_TRACE();
    m_bounceBox = box;
    m_bBounceOn = true;
}

TVK::SmartPtr<Sprite> Particle::getSprite() const
{
    TVK_TRACE();
    return m_pSprite;
}

void Particle::setPalette(const TVK::SmartPtr<Image>& palette)
{
    TVK_TRACE();
    m_pPalette = palette;
}

void Particle::setRelativeTo(ParticleEmitter* emitter)
{
    TVK_TRACE();
    // Converts between absolute and relative positions so that the particle stays where it is on
    // screen. At 110, 50 with an emitter at 100, 40, it stores 10, 10; detaching adds 100, 40
    // back.
    if (m_pRelativeEmitter) {
        m_fX += static_cast<float>(m_pRelativeEmitter->getX());
        m_fY += static_cast<float>(m_pRelativeEmitter->getY());
    }
    m_pRelativeEmitter = emitter;
    if (m_pRelativeEmitter) {
        m_fX -= static_cast<float>(m_pRelativeEmitter->getX());
        m_fY -= static_cast<float>(m_pRelativeEmitter->getY());
    }
}

void Particle::setBlendMode(int32_t mode)
{
    TVK_TRACE();
    // A sprite particle and a sub-emitter particle each pass the mode on.
    if (m_pSprite)
        m_pSprite->setBlendMode(mode);
    if (m_pSubEmitter)
        m_pSubEmitter->setBlendMode(mode);
}

Rect Particle::getBounds()
{
    TVK_TRACE();
    if (m_pSprite)
        return m_pSprite->getBounds();
    if (!m_pSubEmitter)
        TVK_ASSERT(false);
    // A sub-emitter particle counts as a 2 x 2 box around its emitter for bounce and kill tests.
    return Rect(m_pSubEmitter->getX() - 1, m_pSubEmitter->getY() - 1, m_pSubEmitter->getX() + 1,
                m_pSubEmitter->getY() + 1);
}

void Particle::place(float x, float y)
{
    TVK_TRACE();
    x = toPixelRange(x);
    y = toPixelRange(y);
    // The sprite keeps the fraction; the sub-emitter gets truncated integers.
    if (m_pSprite)
        m_pSprite->setPosition(x, y);
    if (m_pSubEmitter)
        m_pSubEmitter->setPosition(truncateToInt(x), truncateToInt(y));
}

void Particle::update(float dt)
{
    TVK_TRACE();
    if (m_bDead)
        return;
    // A positive delay counts down, and the particle stays frozen until it runs out. On the step
    // where it runs out, the whole dt still applies.
    if (m_fDelay > 0.0f) {
        m_fDelay -= dt;
        if (m_fDelay > 0.0f)
            return;
        if (m_pSprite)
            m_pSprite->setVisible(true);
    }
    const float ageBefore = m_fAge;
    m_fAge += dt;
    // The last step is cut to the lifetime left. With lifetime 2, age 1.9 and dt 0.25, the
    // particle moves for 0.1 and ends at age 2, dead.
    if (m_fAge >= m_fLifetime) {
        m_bDead = true;
        // A lifetime below the age already lived leaves no time to move
        // (not a negative step back).
        dt = m_fLifetime > ageBefore ? m_fLifetime - ageBefore : 0.0f;
        m_fAge = m_fLifetime;
    }
    if (m_pAnimSprite) {
        m_pAnimSprite->update(dt);
        if (!m_pAnimSprite->isPlaying() && m_bDieWithAnimation)
            m_bDead = true;
    }
    if (m_pSubEmitter)
        m_pSubEmitter->update(dt);

    // Velocity is updated first, and the new velocity moves the particle. With vx 10, ax 20 and dt
    // 0.5, vx becomes 20 and x gains 10.
    m_fVX = clampSpeed(m_fVX + m_fAX * dt, m_fMaxSpeedX);
    m_fVY = clampSpeed(m_fVY + m_fAY * dt, m_fMaxSpeedY);
    m_fX += m_fVX * dt;
    m_fY += m_fVY * dt;
    // Speeds from a damaged file can overflow the position: the particle
    // ends there, its sprite left where it was.
    if (!std::isfinite(m_fX) || !std::isfinite(m_fY)) {
        m_bDead = true;
        return;
    }

    float ox = 0.0f;
    float oy = 0.0f;
    // A relative particle is drawn at its stored offset plus the emitter's current position.
    if (m_pRelativeEmitter) {
        ox = static_cast<float>(m_pRelativeEmitter->getX());
        oy = static_cast<float>(m_pRelativeEmitter->getY());
    }
    Rect bounds;
    // Each pass places the sprite and reads its bounds. It then fixes one crossed edge: the
    // particle is pushed one pixel inside and the velocity on that axis is reversed. With box.left
    // 0 and bounds.left -5, x gains 6. The loop stops after MAX_BOUNCES corrections. With neither
    // box on, it places once and reads no bounds.
    for (int32_t bounces = 0;; ++bounces) {
        place(m_fX + ox, m_fY + oy);
        if (!m_bBounceOn && !m_bKillBoxOn)
            break;
        bounds = getBounds();
        if (!m_bBounceOn || bounces >= MAX_BOUNCES)
            break;
        const Rect& box = m_bounceBox;
        if (bounds.left < box.left) {
            m_fX += static_cast<float>(box.left - bounds.left + 1);
            m_fVX = -m_fVX;
        } else if (box.right < bounds.right) {
            m_fX += static_cast<float>(box.right - bounds.right - 1);
            m_fVX = -m_fVX;
        } else if (bounds.top < box.top) {
            m_fY += static_cast<float>(box.top - bounds.top + 1);
            m_fVY = -m_fVY;
        } else if (box.bottom < bounds.bottom) {
            m_fY += static_cast<float>(box.bottom - bounds.bottom - 1);
            m_fVY = -m_fVY;
        } else {
            break;
        }
    }
    // Dead as soon as the bounds of the last placement stop touching the kill box.
    if (m_bKillBoxOn && !bounds.intersects(m_killBox))
        m_bDead = true;

    // The scale, fade, tint and rotation below act on the sprite, so a sub-emitter particle skips
    // them.
    if (!m_pSprite)
        return;
    // A lifetime of 0 is over at once: the end values, not 0 / 0.
    const float t = m_fLifetime > 0.0f ? m_fAge / m_fLifetime : 1.0f;
    if (m_bScaleOn)
        m_pSprite->setScale((1.0f - t) * m_fStartScale + t * m_fEndScale);
    // The fade rises to 1 at fadeInEnd and falls to 0 at the lifetime. With lifetime 4, fade in to
    // 1 and fade out from 3, opacity is 0.5 at age 0.5 and again at age 3.5.
    if (m_bFadeOn) {
        float opacity = 1.0f;
        if (m_fAge < m_fFadeInEnd)
            opacity = m_fAge / m_fFadeInEnd;
        else if (m_fAge > m_fFadeOutStart)
            opacity = 1.0f - (m_fAge - m_fFadeOutStart) / (m_fLifetime - m_fFadeOutStart);
        // Only a negative lifetime gets here out of range (or as 0 / 0).
        if (!(opacity >= 0.0f))
            opacity = 0.0f;
        else if (opacity > 1.0f)
            opacity = 1.0f;
        m_pSprite->setOpacity(opacity);
    }
    if (m_pPalette && m_pPalette->getWidth() > 0) {
        const int32_t width = m_pPalette->getWidth();
        // The palette's width is read across the lifetime. With a width of 8, t = 0.5 picks column
        // 4, and t = 1 gives 8, which is clamped to 7.
        int32_t column = truncateToInt(static_cast<double>(width) * t);
        column = column < 0 ? 0 : (column > width - 1 ? width - 1 : column);
        m_pSprite->setColor(m_pPalette->getCanvasPixel(column, 0));
    }
    // Set on every update, even when both angles are equal.
    m_pSprite->setRotation(m_fStartRotation + (m_fEndRotation - m_fStartRotation) * t);
}

// ---- ParticleEmitter: set-up

ParticleEmitter::ParticleEmitter(GameMode* mode)
    : m_pMode(mode), m_fEmissionRate(1.0f), m_fEmissionCredit(0.0f), m_nMinParticles(0), m_nMaxParticles(100),
      m_nType(TYPE_RADIAL), m_fMinRadius(0.0f), m_fMaxRadius(0.0f), m_bScaleOn(false), m_fScaleStartMin(1.0f),
      m_fScaleStartMax(1.0f), m_fScaleEndMin(1.0f), m_fScaleEndMax(1.0f), m_fAngleMin(0.0f),
      m_fAngleMax(6.2831855f), m_nSpeedType(SPEED_NONE), m_fSpeedXMin(0.0f), m_fSpeedXMax(0.0f),
      m_fSpeedYMin(0.0f), m_fSpeedYMax(0.0f), m_nAccelType(SPEED_NONE), m_fAccelXMin(0.0f), m_fAccelXMax(0.0f),
      m_fAccelYMin(0.0f), m_fAccelYMax(0.0f), m_fStartRotMin(0.0f), m_fStartRotMax(0.0f), m_fEndRotMin(0.0f),
      m_fEndRotMax(0.0f), m_fMinDelay(0.0f), m_fMaxDelay(0.0f), m_nX(0), m_nY(0), m_nDepth(0),
      m_fLifetimeMin(10000.0f), m_fLifetimeMax(10000.0f), m_bFadeOn(false), m_fFadeIn(0.0f), m_fFadeOut(1.0f),
      m_bRelativePosition(false), m_fScaleFactor(1.0f), m_nTintMode(TINT_PALETTE), m_nBlendMode(0),
      m_bVisible(true)
{
    TVK_TRACE();
}

ParticleEmitter::~ParticleEmitter()
{
    TVK_TRACE();
    // Each particle whose last reference goes takes its sprite out of the mode.
    takeParticles();
    // The definitions are owned as raw pointers, so they are deleted here.
    m_lDefinitions.deleteAll();
    m_pTintImage.reset();
}

void ParticleEmitter::copyFrom(const ParticleEmitter* pSrc)
{
    TVK_TRACE();
    TVK_ASSERT(pSrc);
    // Copies settings only: not the particles, the emission credit or the chain of enclosing
    // emitters. The tint image is shared.
    m_fEmissionRate = pSrc->m_fEmissionRate;
    m_nMinParticles = pSrc->m_nMinParticles;
    m_nMaxParticles = pSrc->m_nMaxParticles;
    m_nType = pSrc->m_nType;
    m_fMinRadius = pSrc->m_fMinRadius;
    m_fMaxRadius = pSrc->m_fMaxRadius;
    m_bScaleOn = pSrc->m_bScaleOn;
    m_fScaleStartMin = pSrc->m_fScaleStartMin;
    m_fScaleStartMax = pSrc->m_fScaleStartMax;
    m_fScaleEndMin = pSrc->m_fScaleEndMin;
    m_fScaleEndMax = pSrc->m_fScaleEndMax;
    m_fAngleMin = pSrc->m_fAngleMin;
    m_fAngleMax = pSrc->m_fAngleMax;
    m_nSpeedType = pSrc->m_nSpeedType;
    m_fSpeedXMin = pSrc->m_fSpeedXMin;
    m_fSpeedXMax = pSrc->m_fSpeedXMax;
    m_fSpeedYMin = pSrc->m_fSpeedYMin;
    m_fSpeedYMax = pSrc->m_fSpeedYMax;
    m_nAccelType = pSrc->m_nAccelType;
    m_fAccelXMin = pSrc->m_fAccelXMin;
    m_fAccelXMax = pSrc->m_fAccelXMax;
    m_fAccelYMin = pSrc->m_fAccelYMin;
    m_fAccelYMax = pSrc->m_fAccelYMax;
    m_fStartRotMin = pSrc->m_fStartRotMin;
    m_fStartRotMax = pSrc->m_fStartRotMax;
    m_fEndRotMin = pSrc->m_fEndRotMin;
    m_fEndRotMax = pSrc->m_fEndRotMax;
    m_fMinDelay = pSrc->m_fMinDelay;
    m_fMaxDelay = pSrc->m_fMaxDelay;
    m_nX = pSrc->m_nX;
    m_nY = pSrc->m_nY;
    m_nDepth = pSrc->m_nDepth;
    m_fLifetimeMin = pSrc->m_fLifetimeMin;
    m_fLifetimeMax = pSrc->m_fLifetimeMax;
    m_bFadeOn = pSrc->m_bFadeOn;
    m_fFadeIn = pSrc->m_fFadeIn;
    m_fFadeOut = pSrc->m_fFadeOut;
    m_bRelativePosition = pSrc->m_bRelativePosition;
    m_fScaleFactor = pSrc->m_fScaleFactor;
    m_nTintMode = pSrc->m_nTintMode;
    m_pTintImage = pSrc->m_pTintImage;
    m_nBlendMode = pSrc->m_nBlendMode;
    m_bVisible = pSrc->m_bVisible;
    m_sName = pSrc->m_sName;
    // Definitions are deep-copied and appended to any already present.
    for (TVK::ListNode<ParticleDef*>* n = pSrc->m_lDefinitions.getHead(); n; n = n->next) {
        const ParticleDef* pDef = n->value;
        TVK_ASSERT(pDef);
        m_lDefinitions.append(new ParticleDef(*pDef));
    }
}

void ParticleEmitter::setPosition(int32_t x, int32_t y)
{
    TVK_TRACE();
    m_nX = x;
    m_nY = y;
}

void ParticleEmitter::setPosition(const Point& position)
{
    TVK_TRACE();
    setPosition(truncateToInt(position.x), truncateToInt(position.y));
}

void ParticleEmitter::setLifetimeRange(float min, float max)
{
    TVK_TRACE();
    m_fLifetimeMin = min;
    m_fLifetimeMax = max;
}

void ParticleEmitter::setFadeFractions(float fadeIn, float fadeOut)
{
    TVK_TRACE();
    m_fFadeIn = fadeIn;
    // Fractions of each particle's lifetime; emitBurst multiplies them by the lifetime drawn.
    m_fFadeOut = fadeOut;
    m_bFadeOn = true;
}

void ParticleEmitter::setRadiusRange(float min, float max)
{
    TVK_TRACE();
    m_fMinRadius = min;
    m_fMaxRadius = max;
}

void ParticleEmitter::setEmitAngleRange(float minRadians, float maxRadians)
{
    TVK_TRACE();
    m_fAngleMin = minRadians;
    m_fAngleMax = maxRadians;
}

void ParticleEmitter::setStartScaleRange(float min, float max)
{
    TVK_TRACE();
    m_fScaleStartMin = min;
    m_fScaleStartMax = max;
    m_bScaleOn = true;
}

void ParticleEmitter::setEndScaleRange(float min, float max)
{
    TVK_TRACE();
    m_fScaleEndMin = min;
    m_fScaleEndMax = max;
    m_bScaleOn = true;
}

void ParticleEmitter::setStartAngleRange(float min, float max)
{
    TVK_TRACE();
    m_fStartRotMin = min;
    m_fStartRotMax = max;
}

void ParticleEmitter::setEndAngleRange(float min, float max)
{
    TVK_TRACE();
    m_fEndRotMin = min;
    m_fEndRotMax = max;
}

void ParticleEmitter::setDelayRange(float min, float max)
{
    TVK_TRACE();
    m_fMinDelay = min;
    m_fMaxDelay = max;
}

void ParticleEmitter::setSpeed(int32_t type, float xMin, float xMax, float yMin, float yMax)
{
    TVK_TRACE();
    // SPEED_RADIAL scales the x and y speeds by the cosine and sine of the emission angle;
    // SPEED_ABSOLUTE uses them as drawn.
    m_nSpeedType = type;
    m_fSpeedXMin = xMin;
    m_fSpeedXMax = xMax;
    m_fSpeedYMin = yMin;
    m_fSpeedYMax = yMax;
}

void ParticleEmitter::setAcceleration(float xMin, float xMax, float yMin, float yMax)
{
    TVK_TRACE();
    // Acceleration is always absolute.
    m_nAccelType = SPEED_ABSOLUTE;
    m_fAccelXMin = xMin;
    m_fAccelXMax = xMax;
    m_fAccelYMin = yMin;
    m_fAccelYMax = yMax;
}

void ParticleEmitter::setPalette(const TVK::SmartPtr<Image>& image)
{
    TVK_TRACE();
    m_pTintImage = image;
    m_nTintMode = TINT_PALETTE;
}

void ParticleEmitter::setRandomTint(const TVK::SmartPtr<Image>& image)
{
    TVK_TRACE();
    m_pTintImage = image;
    m_nTintMode = TINT_RANDOM;
}

void ParticleEmitter::addImage(const TVK::SmartPtr<Image>& image, int32_t depthOffset)
{
    TVK_TRACE();
    ParticleDef* def = new ParticleDef();
    def->image = image;
    def->depthOffset = depthOffset;
    // Each burst makes one particle for each definition, in list order.
    m_lDefinitions.append(def);
}

void ParticleEmitter::addAnimation(const TVK::SmartPtr<Animation>& animation, bool randomFrame, int32_t depthOffset)
{
    TVK_TRACE();
    ParticleDef* def = new ParticleDef();
    def->animation = animation;
    def->randomFrame = randomFrame;
    def->depthOffset = depthOffset;
    m_lDefinitions.append(def);
}

void ParticleEmitter::addEmitter(const TVK::String& emitterName, int32_t depthOffset)
{
    TVK_TRACE();
    ParticleDef* def = new ParticleDef();
    def->emitterName = emitterName;
    def->depthOffset = depthOffset;
    m_lDefinitions.append(def);
}

// ---- ParticleEmitter: running

float ParticleEmitter::draw(float min, float max)
{
    TVK_TRACE();
    return static_cast<float>(getParticleRandom().nextFloat(min, max));
}

void ParticleEmitter::setVisible(bool visible)
{
    TVK_TRACE();
    // Applied to live particles and remembered for the ones emitted later.
    m_bVisible = visible;
    for (TVK::ListNode<TVK::SmartPtr<Particle>>* n = m_lParticles.getHead(); n; n = n->next) {
        if (n->value->getSprite())
            n->value->getSprite()->setVisible(visible);
    }
}

void ParticleEmitter::update(float dt)
{
    TVK_TRACE();
    // Bursts are paid for from a credit: a rate of 10 and dt 0.25 add 2.5, which gives two bursts
    // and keeps 0.5. The list is first topped up to the minimum. While it is full the credit is
    // kept, not dropped. A burst can add several particles, so the size check counts particles,
    // not bursts.
    m_fEmissionCredit += m_fEmissionRate * dt;
    if (!m_lDefinitions.isEmpty()) {
        while (m_lParticles.size() < m_nMinParticles)
            emit(1);
        while (m_fEmissionCredit >= 1.0f && m_lParticles.size() < m_nMaxParticles) {
            m_fEmissionCredit -= 1.0f;
            emit(1);
        }
    } else if (m_fEmissionCredit >= 1.0f && m_lParticles.size() < m_nMaxParticles) {
        // Without a definition a burst makes nothing, so neither loop would
        // end (the top-up never, a credit too large to drop by 1 neither):
        // the whole bursts are spent at once.
        m_fEmissionCredit -= std::floor(m_fEmissionCredit);
    }
    // Dead particles leave the list, and with the last reference the particle's destructor takes
    // its sprite out of the mode.
    for (m_lParticles.iterStart(); !m_lParticles.iterAtEnd();) {
        TVK::SmartPtr<Particle> particle = m_lParticles.getCurrent();
        particle->update(dt);
        if (particle->isDead())
            m_lParticles.iterRemove();
        else
            m_lParticles.iterNext();
    }
}

void ParticleEmitter::emit(int32_t count)
{
    TVK_TRACE();
    // -1 means m_nMaxParticles bursts.
    if (count == -1)
        count = m_nMaxParticles;
    for (int32_t i = 0; i < count; ++i)
        emitBurst();
}

ParticleEmitter* ParticleEmitter::makeSubEmitter(const ParticleDef& def)
{
    TVK_TRACE();
    // The chain holds the enclosing emitters plus this one. A name met again, compared
    // case-insensitively, throws. If A carries B and B carries A, B's burst finds a in [A, B].
    TVK::List<TVK::String> enclosing(m_lEnclosing);
    enclosing.append(m_sName);
    const TVK::String key = def.emitterName.toLower();
    for (TVK::ListNode<TVK::String>* n = enclosing.getHead(); n; n = n->next) {
        if (n->value.toLower() == key)
            TVK_THROWF(TVK::FatalErrorException, "ParticleEmitter : %s carries particles of %s, which carry it again",
                       m_sName.c_str(), def.emitterName.c_str());
    }
    if (enclosing.size() >= MAX_NESTING)
        TVK_THROWF(TVK::FatalErrorException, "ParticleEmitter : %s nests sub-emitters deeper than %d",
                   def.emitterName.c_str(), static_cast<int32_t>(MAX_NESTING));
    ParticleEmitter* sub = new ParticleEmitter(m_pMode);
    sub->m_lEnclosing = enclosing;
    // A sub-emitter that fails to load is deleted before the exception goes on.
    try {
        sub->load(def.emitterName);
    } catch (...) {
        delete sub;
        throw;
    }
    sub->setDepth(def.depthOffset + m_nDepth);
    return sub;
}

void ParticleEmitter::emitBurst()
{
    TVK_TRACE();
    // Position, lifetime, scales, speeds, delay and rotations are drawn once per burst and shared
    // by every definition's particle.
    float angle = 0.0f;
    int32_t x, y;
    if (m_nType == TYPE_RADIAL) {
        angle = draw(m_fAngleMin, m_fAngleMax);
        const float r = draw(m_fMinRadius, m_fMaxRadius) * m_fScaleFactor;
        x = truncateToInt(m_nX + std::cos(angle) * r);
        y = truncateToInt(m_nY + std::sin(angle) * r);
    } else {
        // The rectangle type uses m_fMinRadius as its width and m_fMaxRadius as its height,
        // centred on the emitter. A width of 100 gives x within ±50 times the scale factor.
        x = truncateToInt(m_nX + draw(-m_fMinRadius / 2.0f, m_fMinRadius / 2.0f) * m_fScaleFactor);
        y = truncateToInt(m_nY + draw(-m_fMaxRadius / 2.0f, m_fMaxRadius / 2.0f) * m_fScaleFactor);
    }
    const float lifetime = draw(m_fLifetimeMin, m_fLifetimeMax);
    const float fadeInEnd = lifetime * m_fFadeIn;
    const float fadeOutStart = lifetime * m_fFadeOut;
    float startScale = 1.0f;
    float endScale = 1.0f;
    if (m_bScaleOn) {
        startScale = draw(m_fScaleStartMin, m_fScaleStartMax) * m_fScaleFactor;
        endScale = draw(m_fScaleEndMin, m_fScaleEndMax) * m_fScaleFactor;
    }
    float vx = 0.0f;
    float vy = 0.0f;
    // Angle stays 0 for the rectangle type, so radial speed there gives vx as drawn and vy of 0.
    if (m_nSpeedType == SPEED_RADIAL) {
        vx = draw(m_fSpeedXMin, m_fSpeedXMax) * std::cos(angle) * m_fScaleFactor;
        vy = draw(m_fSpeedYMin, m_fSpeedYMax) * std::sin(angle) * m_fScaleFactor;
    } else if (m_nSpeedType == SPEED_ABSOLUTE) {
        vx = draw(m_fSpeedXMin, m_fSpeedXMax) * m_fScaleFactor;
        vy = draw(m_fSpeedYMin, m_fSpeedYMax) * m_fScaleFactor;
    }
    float ax = 0.0f;
    float ay = 0.0f;
    if (m_nAccelType == SPEED_ABSOLUTE) {
        ax = draw(m_fAccelXMin, m_fAccelXMax) * m_fScaleFactor;
        ay = draw(m_fAccelYMin, m_fAccelYMax) * m_fScaleFactor;
    }
    const float delay = draw(m_fMinDelay, m_fMaxDelay);
    const float startRotation = draw(m_fStartRotMin, m_fStartRotMax);
    const float endRotation = draw(m_fEndRotMin, m_fEndRotMax);

    for (TVK::ListNode<ParticleDef*>* n = m_lDefinitions.getHead(); n; n = n->next) {
        const ParticleDef& def = *n->value;
        TVK::SmartPtr<Particle> particle;
        if (!def.emitterName.isEmpty()) {
            particle = new Particle(m_pMode, x, y, makeSubEmitter(def));
        } else {
            TVK::SmartPtr<Image> picture = def.image;
            if (def.animation && def.randomFrame)
                picture = pickRandomItem(def.animation->getAllImages());
            if (picture)
                particle = new Particle(m_pMode, x, y, picture, def.depthOffset + m_nDepth);
            else
                particle = new Particle(m_pMode, x, y, def.animation, def.depthOffset + m_nDepth);
            // Sub-emitter particles skip this.
            particle->setBlendMode(m_nBlendMode);
        }
        if (m_bRelativePosition)
            particle->setRelativeTo(this);
        particle->setLifetime(lifetime);
        if (m_bFadeOn)
            particle->setFade(fadeInEnd, fadeOutStart);
        if (m_bScaleOn)
            particle->setScaleRange(startScale, endScale);
        if (m_nSpeedType != SPEED_NONE)
            particle->setVelocity(vx, vy);
        if (m_nAccelType != SPEED_NONE)
            particle->setAcceleration(ax, ay);
        if (m_pTintImage) {
            // A palette tints across the lifetime. A random tint picks one pixel once, and only a
            // particle with a sprite shows it.
            if (m_nTintMode == TINT_PALETTE) {
                particle->setPalette(m_pTintImage);
            } else {
                const int32_t row = getParticleRandom().nextInt(0, m_pTintImage->getHeight() - 1);
                const int32_t column = getParticleRandom().nextInt(0, m_pTintImage->getWidth() - 1);
                if (particle->getSprite())
                    particle->getSprite()->setColor(m_pTintImage->getCanvasPixel(column, row));
            }
        }
        particle->setRotationRange(startRotation, endRotation);
        particle->setDelay(delay);
        // Places the sprite; a delayed particle stays where it was made.
        particle->update(0.0f);
        m_lParticles.append(particle);
        if (particle->getSprite())
            particle->getSprite()->setVisible(m_bVisible);
    }
}

TVK::List<TVK::SmartPtr<Particle>> ParticleEmitter::takeParticles()
{
    TVK_TRACE();
    // Particles relative to this emitter are made absolute first, so they no longer refer to an
    // emitter about to go. The list is moved out, which leaves the emitter empty.
    for (TVK::ListNode<TVK::SmartPtr<Particle>>* n = m_lParticles.getHead(); n; n = n->next) {
        if (n->value->getRelativeEmitter() == this)
            n->value->setRelativeTo(nullptr);
    }
    TVK::List<TVK::SmartPtr<Particle>> taken(std::move(m_lParticles));
    return taken;
}

void updateParticles(TVK::List<TVK::SmartPtr<Particle>>& particles, float dt)
{
    TVK_TRACE();
    // Particles handed over by a dying carrier were advanced by their emitter
    // this frame already: only those present at the start are updated.
    int32_t left = particles.size();
    for (particles.iterStart(); left > 0 && !particles.iterAtEnd(); --left) {
        TVK::SmartPtr<Particle> particle = particles.getCurrent();
        particle->update(dt);
        if (!particle->isDead()) {
            particles.iterNext();
            continue;
        }
        // The trail outlives the particle that carried it.
        if (particle->getSubEmitter())
            particles.appendAll(particle->getSubEmitter()->takeParticles());
        particles.iterRemove();
    }
}

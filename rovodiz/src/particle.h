#ifndef ROVODIZ_PARTICLE_H
#define ROVODIZ_PARTICLE_H

#include "point.h"
#include "rect.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class TokenFileReader;
}

class AnimSprite;
class Animation;
class GameMode;
class Image;
class ParticleEmitter;
class Sprite;

// One kind of particle, owned by its emitter: a still image, an animation
// (played from its default sequence, or one random frame of it), or a
// sub-emitter loaded from an ".emitter" file, with no sprite of its own.
struct ParticleDef {
    ParticleDef();
    ~ParticleDef();

    TVK::SmartPtr<Animation> animation;
    bool randomFrame;
    TVK::SmartPtr<Image> image;
    TVK::String emitterName;
    int32_t depthOffset;
};

// A short-lived effect driving one sprite of a mode (or carrying an emitter)
// through a life of motion, fading, scaling, rotation and tinting. Held
// through TVK::SmartPtr by an emitter's list or a mode's free-particle list;
// when the last reference goes, the sprite leaves its mode and the
// sub-emitter is deleted. Times in seconds, positions in screen pixels,
// rotations in degrees. The owner of the list removes a dead particle in the
// update that killed it.
class Particle : public TVK::RefCountedObject {
public:
    // A bounce box smaller than the particle would reflect it for ever: an
    // update makes at most this many corrections.
    enum { MAX_BOUNCES = 4 };

    // A sprite of the image at (x, y), added to the mode when there is one.
    Particle(GameMode* mode, int32_t x, int32_t y, const TVK::SmartPtr<Image>& image, int32_t depth);
    // An AnimSprite playing the animation's default sequence.
    Particle(GameMode* mode, int32_t x, int32_t y, const TVK::SmartPtr<Animation>& animation, int32_t depth);
    // No sprite; takes ownership of the emitter (deleted with the particle).
    Particle(GameMode* mode, int32_t x, int32_t y, ParticleEmitter* subEmitter);
    // Adopts the sprite with its mode and position.
    explicit Particle(const TVK::SmartPtr<Sprite>& sprite);
    ~Particle() override;

    virtual void update(float dt);

    void setPosition(float x, float y);
    Point getPosition() const { return Point(m_fX, m_fY); }
    void setVelocity(float vx, float vy);
    Point getVelocity() const { return Point(m_fVX, m_fVY); }
    void setAcceleration(float ax, float ay);
    void setMaxSpeed(float maxX, float maxY);
    void setLifetime(float lifetime) { m_fLifetime = lifetime; }
    float getLifetime() const { return m_fLifetime; }
    float getAge() const { return m_fAge; }
    // Not above 0: no delay.
    void setDelay(float delay) { m_fDelay = delay; }
    float getDelay() const { return m_fDelay; }
    // Turns fading on: opaque from fadeInEnd to fadeOutStart (ages).
    void setFade(float fadeInEnd, float fadeOutStart);
    // Turns scaling on.
    void setScaleRange(float start, float end);
    void setRotationRange(float start, float end);
    void setDieWithAnimation(bool die) { m_bDieWithAnimation = die; }
    // Each turns its test on.
    void setKillBox(const Rect& box);
    void setBounceBox(const Rect& box);
    void setRemoveSprite(bool remove) { m_bRemoveSprite = remove; }
    bool isDead() const { return m_bDead; }
    void kill() { m_bDead = true; }
    TVK::SmartPtr<Sprite> getSprite() const;
    ParticleEmitter* getSubEmitter() const { return m_pSubEmitter; }
    // Its top row tints the sprite over the lifetime; null: none.
    void setPalette(const TVK::SmartPtr<Image>& palette);
    void setUserValue(int32_t value) { m_nUserValue = value; }
    int32_t getUserValue() const { return m_nUserValue; }
    // Null makes the position absolute again; either way the particle stays
    // where it is on the screen.
    void setRelativeTo(ParticleEmitter* emitter);
    ParticleEmitter* getRelativeEmitter() const { return m_pRelativeEmitter; }
    void setBlendMode(int32_t mode);
    // The sprite's bounds; without a sprite a 2 x 2 box around the
    // sub-emitter. With neither: AssertFailException "false".
    Rect getBounds();

private:
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    void init(GameMode* mode, float x, float y);
    // Puts the sprite and the sub-emitter at the absolute position.
    void place(float x, float y);

    bool m_bKillBoxOn;
    Rect m_killBox;
    bool m_bScaleOn;
    float m_fStartScale;
    float m_fEndScale;
    float m_fStartRotation;
    float m_fEndRotation;
    bool m_bDieWithAnimation;
    bool m_bBounceOn;
    Rect m_bounceBox;
    float m_fLifetime;
    float m_fAge;
    bool m_bFadeOn;
    float m_fFadeInEnd;
    float m_fFadeOutStart;
    TVK::SmartPtr<Image> m_pPalette;
    ParticleEmitter* m_pRelativeEmitter;    // not owned
    float m_fDelay;
    TVK::SmartPtr<Sprite> m_pSprite;
    TVK::SmartPtr<AnimSprite> m_pAnimSprite;
    ParticleEmitter* m_pSubEmitter;         // owned
    bool m_bRemoveSprite;
    GameMode* m_pMode;
    float m_fX;
    float m_fY;
    float m_fVX;
    float m_fVY;
    float m_fAX;
    float m_fAY;
    float m_fMaxSpeedX;
    float m_fMaxSpeedY;
    bool m_bDead;
    int32_t m_nUserValue;
};

// Makes particles of its definitions in bursts (one particle per definition,
// sharing the drawn values) at an accumulated emission rate, keeps at least
// the minimum alive and stops at the maximum, and advances its live particles.
// Owned by one holder (a scene, SCAttachEmitter, a particle carrying it) who
// calls update every frame and, when done, either hands the live particles to
// the mode (takeParticles, GameMode::addParticles) or destroys the emitter
// with them. Angles of emission are radians, rotations degrees.
class ParticleEmitter : public TVK::RefCountedObject {
public:
    enum { TYPE_RADIAL = 0, TYPE_RECT = 1 };
    enum { SPEED_NONE = 0, SPEED_RADIAL = 1, SPEED_ABSOLUTE = 2 };
    enum { TINT_RANDOM = 0, TINT_PALETTE = 1 };
    enum {
        MAX_NESTING = 8,            // emitters carried inside one another
        MAX_PARTICLE_COUNT = 10000  // the most a file may ask to keep alive
    };

    // mode may be null for an emitter that only serves as a template.
    explicit ParticleEmitter(GameMode* mode);
    ~ParticleEmitter() override;

    virtual bool isVisible() const { return m_bVisible; }
    // Also shows or hides the live particles' sprites.
    virtual void setVisible(bool visible);
    virtual void update(float dt);

    // Reads the ".emitter" resource of that full name once per run and copies
    // it on later loads; position and depth are copied too, so set them
    // after. A failed load caches nothing.
    void load(const TVK::String& name);
    TVK::String getName() const { return m_sName; }
    // count bursts; -1: as many as the maximum particles. A sub-emitter
    // definition that would carry its own file again, or nest deeper than
    // MAX_NESTING: FatalErrorException.
    void emit(int32_t count);
    // The live particles, made absolute; the emitter keeps none.
    TVK::List<TVK::SmartPtr<Particle>> takeParticles();
    const TVK::List<TVK::SmartPtr<Particle>>& getParticles() const { return m_lParticles; }
    // Copies every parameter of other and appends copies of its definitions.
    void copyFrom(const ParticleEmitter* pSrc);

    GameMode* getMode() const { return m_pMode; }
    void setPosition(int32_t x, int32_t y);
    // Truncated to whole pixels.
    void setPosition(const Point& position);
    Point getPosition() const { return Point(static_cast<float>(m_nX), static_cast<float>(m_nY)); }
    int32_t getX() const { return m_nX; }
    int32_t getY() const { return m_nY; }
    void setDepth(int32_t depth) { m_nDepth = depth; }
    int32_t getDepth() const { return m_nDepth; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    float getEmissionRate() const { return m_fEmissionRate; }
    float getEmissionCredit() const { return m_fEmissionCredit; }
    void setLifetimeRange(float min, float max);
    // Turns fading on.
    void setFadeFractions(float fadeIn, float fadeOut);
    void setMinParticles(int32_t count) { m_nMinParticles = count; }
    int32_t getMinParticles() const { return m_nMinParticles; }
    void setMaxParticles(int32_t count) { m_nMaxParticles = count; }
    int32_t getMaxParticles() const { return m_nMaxParticles; }
    void setType(int32_t type) { m_nType = type; }
    int32_t getType() const { return m_nType; }
    // Radial: spawn distances; rect: width and height.
    void setRadiusRange(float min, float max);
    void setEmitAngleRange(float minRadians, float maxRadians);
    // Each turns scaling on.
    void setStartScaleRange(float min, float max);
    void setEndScaleRange(float min, float max);
    void setStartAngleRange(float min, float max);
    void setEndAngleRange(float min, float max);
    void setDelayRange(float min, float max);
    void setSpeed(int32_t type, float xMin, float xMax, float yMin, float yMax);
    int32_t getSpeedType() const { return m_nSpeedType; }
    void setAcceleration(float xMin, float xMax, float yMin, float yMax);
    void setRelativePosition(bool relative) { m_bRelativePosition = relative; }
    void setScale(float factor) { m_fScaleFactor = factor; }
    void setBlendMode(int32_t mode) { m_nBlendMode = mode; }
    int32_t getBlendMode() const { return m_nBlendMode; }
    void setPalette(const TVK::SmartPtr<Image>& image);
    void setRandomTint(const TVK::SmartPtr<Image>& image);

    // Each appends a definition; the emitter owns it.
    void addImage(const TVK::SmartPtr<Image>& image, int32_t depthOffset);
    void addAnimation(const TVK::SmartPtr<Animation>& animation, bool randomFrame, int32_t depthOffset);
    void addEmitter(const TVK::String& emitterName, int32_t depthOffset);
    const TVK::List<ParticleDef*>& getDefinitions() const { return m_lDefinitions; }

private:
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void parse(const TVK::String& name, const TVK::String& text);
    void parseLines(const TVK::String& name, TVK::TokenFileReader& reader);
    void emitBurst();
    float draw(float min, float max);
    ParticleEmitter* makeSubEmitter(const ParticleDef& def);

    TVK::List<ParticleDef*> m_lDefinitions;
    GameMode* m_pMode;
    TVK::List<TVK::SmartPtr<Particle>> m_lParticles;
    float m_fEmissionRate;
    float m_fEmissionCredit;
    int32_t m_nMinParticles;
    int32_t m_nMaxParticles;
    int32_t m_nType;
    float m_fMinRadius;
    float m_fMaxRadius;
    bool m_bScaleOn;
    float m_fScaleStartMin;
    float m_fScaleStartMax;
    float m_fScaleEndMin;
    float m_fScaleEndMax;
    float m_fAngleMin;
    float m_fAngleMax;
    int32_t m_nSpeedType;
    float m_fSpeedXMin;
    float m_fSpeedXMax;
    float m_fSpeedYMin;
    float m_fSpeedYMax;
    int32_t m_nAccelType;
    float m_fAccelXMin;
    float m_fAccelXMax;
    float m_fAccelYMin;
    float m_fAccelYMax;
    float m_fStartRotMin;
    float m_fStartRotMax;
    float m_fEndRotMin;
    float m_fEndRotMax;
    float m_fMinDelay;
    float m_fMaxDelay;
    int32_t m_nX;
    int32_t m_nY;
    int32_t m_nDepth;
    float m_fLifetimeMin;
    float m_fLifetimeMax;
    bool m_bFadeOn;
    float m_fFadeIn;
    float m_fFadeOut;
    bool m_bRelativePosition;
    float m_fScaleFactor;
    int32_t m_nTintMode;
    TVK::SmartPtr<Image> m_pTintImage;
    int32_t m_nBlendMode;
    bool m_bVisible;
    // The file this emitter was loaded from, and those of the emitters whose
    // particles carry it, outermost first: a sub-emitter naming one of them
    // would nest without end.
    TVK::String m_sName;
    TVK::List<TVK::String> m_lEnclosing;
};

// Advances a free-particle list (a mode's): a particle that dies leaves the
// list, and the live particles of its sub-emitter join the list instead.
void updateParticles(TVK::List<TVK::SmartPtr<Particle>>& particles, float dt);

// The generator behind every draw of emission; seeded from the clock.
TVK::Random& getParticleRandom();
// Makes later emission repeatable (tests, replays).
void seedParticleRandom(uint32_t seed);
// Deletes the parsed ".emitter" files; the application's shutdown calls it,
// so that none of their pictures outlives the platform.
void purgeEmitterCache();

#endif

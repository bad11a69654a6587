#ifndef ROVODIZ_ACTIONCONTROLLERS_H
#define ROVODIZ_ACTIONCONTROLLERS_H

#include "spritecontroller.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class GameMode;
class Image;
class Particle;
class ParticleEmitter;
class Sprite;

// The controllers that order other controllers in time, act once, act when
// every other effect of the sprite is over, couple the sprite to an emitter
// or an animation, or cut its picture progressively. Like every controller
// they are owned by their sprite (or by the composite that holds them). The
// ones that take a sprite out of its mode do nothing to a sprite in no mode.

// Runs its members one after another: the head until it finishes, the next
// from the following frame; finishes one frame after the last member. A
// member is attached when it becomes the head (the first when the queue is
// attached). Owns its members: those still queued die with the queue.
class SCQueue : public SpriteController {
public:
    SCQueue();
    // Takes ownership of the controllers, in list order.
    explicit SCQueue(const TVK::List<SpriteController*>& members);
    ~SCQueue() override;

    // Takes ownership; null: AssertFailException.
    void add(SpriteController* member);
    int32_t getCount() const { return m_lMembers.size(); }

    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;
    // Finishes every member in order, ignoring their answers and keeping
    // them; then finished.
    bool finish(TVK::SmartPtr<Sprite> sprite) override;

private:
    TVK::List<SpriteController*> m_lMembers;
    // The head has had its onAttach.
    bool m_bHeadAttached;
};

// Waits delay seconds, then attaches its inner controller and runs it with
// the part of the frame time the wait did not use; finishes with it. Owns the
// inner controller, which dies with it.
class SCDelayController : public SpriteController {
public:
    // Takes ownership of inner; null: AssertFailException.
    SCDelayController(float delay, SpriteController* inner);
    ~SCDelayController() override;

    float getDelay() const { return m_fDelay; }
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;
    // Attaches the inner controller if the wait is not over, then answers
    // its finish.
    bool finish(TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fDelay;
    SpriteController* m_pInner;
    bool m_bInnerAttached;
};

// When it is the sprite's last controller, takes the sprite out of its mode
// and finishes. An endless effect beside it keeps it waiting for ever.
class SCRemoveWhenDone : public SpriteController {
public:
    SCRemoveWhenDone();
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;
};

// When it is the sprite's last controller, notifies the mode (which must
// outlive it) and finishes.
class SCCallbackWhenDone : public SpriteController {
public:
    SCCallbackWhenDone(GameMode* mode, int32_t code, int32_t argument);
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    GameMode* m_pMode;
    int32_t m_nCode;
    int32_t m_nArgument;
};

// Notifies the mode (which must outlive it) in its first update.
class SCCallbackOnce : public SpriteController {
public:
    SCCallbackOnce(GameMode* mode, int32_t code, int32_t argument);
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    GameMode* m_pMode;
    int32_t m_nCode;
    int32_t m_nArgument;
};

// Takes the sprite out of its mode in its first update.
class SCRemove : public SpriteController {
public:
    SCRemove();
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;
};

// Gives the sprite the named picture (through the image cache) in its first
// update.
class SCReplaceImage : public SpriteController {
public:
    explicit SCReplaceImage(const char* name);
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    TVK::String m_sImageName;
};

// Shows the particle's sprite and hands the particle to the mode's free
// particles in its first update; its own sprite is not touched.
class SCAttachParticle : public SpriteController {
public:
    SCAttachParticle(const TVK::SmartPtr<Particle>& particle, GameMode* mode);
    ~SCAttachParticle() override;
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    TVK::SmartPtr<Particle> m_pParticle;
    GameMode* m_pMode;
};

// An emitter loaded from the file that follows the sprite (its particles one
// depth above depth). With a duration above 0 it ends then, handing its live
// particles to the mode to finish their lives there; finish jumps to that
// end. Without a duration it runs until removed, and its particles go with
// it.
class SCAttachEmitter : public SpriteController {
public:
    SCAttachEmitter(const char* emitterFile, float duration, GameMode* mode, int32_t depth);
    ~SCAttachEmitter() override;

    // Null once the particles were handed over.
    ParticleEmitter* getEmitter() const { return m_pEmitter.get(); }
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    TVK::SmartPtr<ParticleEmitter> m_pEmitter;
    GameMode* m_pMode;
    bool m_bTimed;
};

// Plays the AnimSprite it is attached to (any other sprite:
// AssertFailException "pAS") until its sequence stops, then finishes,
// optionally taking the sprite out of its mode. finish advances the
// animation by nothing, so a playing one keeps its controller.
class SCPlayAnimation : public SpriteController {
public:
    explicit SCPlayAnimation(bool removeWhenDone);
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    bool m_bRemoveWhenDone;
};

// Reveals a picture from the bottom up at speed pixels per second, up to the
// maximum height; the revealed strip stays where it lies in the whole
// picture, whose top-left is the sprite's position. Never finishes.
class SCVerticalProgress : public SpriteController {
public:
    SCVerticalProgress(int32_t maxHeight, float speed, const char* imageName);
    ~SCVerticalProgress() override;

    void setMaxHeight(int32_t height) { m_nMaxHeight = height; }
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    float m_fCurrent;
    int32_t m_nMaxHeight;
    float m_fSpeed;
    TVK::SmartPtr<Image> m_pImage;
};

// Makes the sprite's picture disappear over the duration, from the bottom
// (direction 0), the top (1), the left (2, the picture sliding left) or the
// left edge in place (3); split, as two halves shrinking toward the outer
// edges, the second half a sprite of its own at the same depth. At the end
// the sprites leave their modes. A direction outside 0 to 3:
// BadParmException.
class SCWipe : public SpriteController {
public:
    SCWipe(int32_t direction, bool split, float duration);
    ~SCWipe() override;

    // The second half while split, else null.
    TVK::SmartPtr<Sprite> getSecondSprite() const;
    void onAttach(TVK::SmartPtr<Sprite> sprite) override;
    bool update(float dt, TVK::SmartPtr<Sprite> sprite) override;

private:
    int32_t m_nDirection;
    bool m_bSplit;
    TVK::SmartPtr<Sprite> m_pSecond;
    int32_t m_nHeight;
    int32_t m_nWidth;
    int32_t m_nX;
    int32_t m_nY;
    TVK::SmartPtr<Image> m_pImage;
};

#endif

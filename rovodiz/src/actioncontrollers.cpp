/*
 * Implements sprite controllers that order other controllers in time, act once, wait for the
 * sprite's other effects to end, drive an emitter or animation, or cut the sprite's picture step
 * by step. Each update returns true once its controller is done, and finish asks it to end at
 * once. SCQueue and SCDelayController own inner controllers and call their onAttach lazily, just
 * before the first update or finish, so it happens once and after the previous effect. Removal
 * goes through removeFromMode. SCWipe's onAttach records the picture and geometry that every later
 * update cuts from.
 */
#include "actioncontrollers.h"

#include "animsprite.h"
#include "gameapp.h"
#include "gamemode.h"
#include "helpers.h"
#include "image.h"
#include "particle.h"
#include "rect.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// Out of the sprite's mode, when it is in one.
void removeFromMode(const TVK::SmartPtr<Sprite>& sprite)
{
    // A null sprite or one in no mode is left alone, so SCWipe can pass its second sprite even
    // when it made none.
    TVK_TRACE();
    if (sprite && sprite->getMode())
        sprite->getMode()->removeSprite(sprite);
}

} // namespace

// ---- SCQueue

SCQueue::SCQueue() : m_bHeadAttached(false)
{
    TVK_TRACE();
}

// Each member goes through add, so a null member fails the same assertion.
SCQueue::SCQueue(const TVK::List<SpriteController*>& members) : m_bHeadAttached(false)
{
    TVK_TRACE();
    for (TVK::ListNode<SpriteController*>* n = members.getHead(); n; n = n->next)
        add(n->value);
}

// Only members still queued remain here; finished heads were already deleted in update.
SCQueue::~SCQueue()
{
    TVK_TRACE();
    m_lMembers.deleteAll();
}

void SCQueue::add(SpriteController* member)
{
    TVK_TRACE();
    TVK_ASSERT(member);
    m_lMembers.append(member);
}

// Only the head is attached now; each later member is attached when it becomes the head.
void SCQueue::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (m_lMembers.isEmpty())
        return;
    m_bHeadAttached = true;
    m_lMembers.first()->onAttach(sprite);
}

// With members left this always answers false, so the queue ends one frame after its last member.
// For example, with two members that each finish in one update, A ends in frame 1, B in frame 2,
// and the empty list answers true in frame 3.
bool SCQueue::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (m_lMembers.isEmpty())
        return true;
    SpriteController* head = m_lMembers.first();
    // Effects that set their start value on attach would otherwise start
    // from whatever the previous member left.
    if (!m_bHeadAttached) {
        m_bHeadAttached = true;
        head->onAttach(sprite);
    }
    // The head is unlinked before its deletion; the next member is attached in the next update,
    // not in this one.
    if (head->update(dt, sprite)) {
        m_lMembers.takeFirst();
        m_bHeadAttached = false;
        delete head;
    }
    return false;
}

// Members are neither removed nor deleted, so a later update still runs them from the head.
bool SCQueue::finish(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    bool first = true;
    for (TVK::ListNode<SpriteController*>* n = m_lMembers.getHead(); n; n = n->next) {
        // The head skips onAttach when it already had it; every later member was never attached
        // and gets it just before its finish.
        if (!first || !m_bHeadAttached)
            n->value->onAttach(sprite);
        first = false;
        n->value->finish(sprite);
    }
    // Every member is attached now, so a later update must not attach the head again.
    m_bHeadAttached = !m_lMembers.isEmpty();
    return true;
}

// ---- SCDelayController

SCDelayController::SCDelayController(float delay, SpriteController* inner)
    : m_fDelay(delay), m_pInner(inner), m_bInnerAttached(false)
{
    TVK_TRACE();
    TVK_ASSERT(inner);
}

SCDelayController::~SCDelayController()
{
    TVK_TRACE();
    delete m_pInner;
}

// Once the inner controller is done it is deleted and nulled, so later calls answer true at once.
bool SCDelayController::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (!m_pInner)
        return true;
    float innerDt = dt;
    // The delay is counted down to a value at or below 0 and then left there, so this branch only
    // runs while waiting. A delay of 0 or less gives the inner controller the whole dt.
    if (m_fDelay > 0.0f) {
        m_fDelay -= dt;
        if (m_fDelay > 0.0f)
            return false;
        // The overshoot is the time left in this frame: with delay 0.5 and frames of 0.3, the
        // second frame leaves -0.1 and the inner controller runs with 0.1.
        innerDt = -m_fDelay;
    }
    // Also for a controller made without a delay: attached once, before its
    // first update.
    if (!m_bInnerAttached) {
        m_bInnerAttached = true;
        m_pInner->onAttach(sprite);
    }
    if (!m_pInner->update(innerDt, sprite))
        return false;
    delete m_pInner;
    m_pInner = nullptr;
    return true;
}

bool SCDelayController::finish(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (!m_pInner)
        return true;
    if (!m_bInnerAttached) {
        m_bInnerAttached = true;
        m_pInner->onAttach(sprite);
    }
    // The inner controller's answer is passed on unchanged; it stays owned here until its update
    // ends it or the destructor runs.
    return m_pInner->finish(sprite);
}

// ---- The one-shot and when-done controllers

SCRemoveWhenDone::SCRemoveWhenDone()
{
    TVK_TRACE();
}

bool SCRemoveWhenDone::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // The count includes this controller: every other effect has ended.
    if (sprite->getControllerCount() != 1)
        return false;
    removeFromMode(sprite);
    return true;
}

SCCallbackWhenDone::SCCallbackWhenDone(GameMode* mode, int32_t code, int32_t argument)
    : m_pMode(mode), m_nCode(code), m_nArgument(argument)
{
    TVK_TRACE();
}

bool SCCallbackWhenDone::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    if (sprite->getControllerCount() != 1)
        return false;
    // Notifies only in the update where it is the last controller, and reports done in the same
    // call.
    m_pMode->onNotify(m_nCode, m_nArgument);
    return true;
}

SCCallbackOnce::SCCallbackOnce(GameMode* mode, int32_t code, int32_t argument)
    : m_pMode(mode), m_nCode(code), m_nArgument(argument)
{
    TVK_TRACE();
}

bool SCCallbackOnce::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    m_pMode->onNotify(m_nCode, m_nArgument);
    return true;
}

SCRemove::SCRemove()
{
    TVK_TRACE();
}

bool SCRemove::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    removeFromMode(sprite);
    return true;
}

SCReplaceImage::SCReplaceImage(const char* name) : m_sImageName(name)
{
    TVK_TRACE();
}

bool SCReplaceImage::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    sprite->setImageByName(m_sImageName.c_str());
    return true;
}

SCAttachParticle::SCAttachParticle(const TVK::SmartPtr<Particle>& particle, GameMode* mode)
    : m_pParticle(particle), m_pMode(mode)
{
    TVK_TRACE();
}

SCAttachParticle::~SCAttachParticle()
{
    TVK_TRACE();
}

bool SCAttachParticle::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // The particle's sprite is made visible before the mode takes the particle; a particle without
    // a sprite is handed over as it is.
    if (m_pParticle->getSprite())
        m_pParticle->getSprite()->setVisible(true);
    m_pMode->addParticle(m_pParticle);
    return true;
}

// ---- SCAttachEmitter

SCAttachEmitter::SCAttachEmitter(const char* emitterFile, float duration, GameMode* mode, int32_t depth)
    : m_pEmitter(new ParticleEmitter(mode)), m_pMode(mode), m_bTimed(false)
{
    TVK_TRACE();
    m_pEmitter->load(emitterFile);
    // Particles go one depth above the given depth.
    m_pEmitter->setDepth(depth + 1);
    // With a duration of 0 or less the timer is never used and update never reports done.
    if (duration > 0.0f) {
        m_bTimed = true;
        getTimer()->setPeriod(duration, true);
        getTimer()->setFlags(Timer::CLAMP);
    }
}

SCAttachEmitter::~SCAttachEmitter()
{
    TVK_TRACE();
}

bool SCAttachEmitter::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // The emitter is null only after the handover, so every later call just reports done.
    if (!m_pEmitter)
        return true;
    // The timer is checked before the emitter advances, so in the last frame the particles are
    // handed over as they stood.
    if (m_bTimed && getTimer()->update(dt)) {
        // The particles finish their lives in the mode.
        m_pMode->addParticles(m_pEmitter->takeParticles());
        m_pEmitter.reset();
        return true;
    }
    m_pEmitter->update(dt);
    // Particles emitted in the next frame start where the sprite is now.
    m_pEmitter->setPosition(sprite->getPosition());
    return false;
}

// ---- SCPlayAnimation

SCPlayAnimation::SCPlayAnimation(bool removeWhenDone) : m_bRemoveWhenDone(removeWhenDone)
{
    TVK_TRACE();
}

bool SCPlayAnimation::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // A sprite that is not an AnimSprite casts to null and fails the assertion.
    AnimSprite* pAS = dynamic_cast<AnimSprite*>(sprite.get());
    TVK_ASSERT(pAS);
    pAS->update(dt);
    if (pAS->isPlaying())
        return false;
    if (m_bRemoveWhenDone)
        removeFromMode(sprite);
    return true;
}

// ---- SCVerticalProgress

SCVerticalProgress::SCVerticalProgress(int32_t maxHeight, float speed, const char* imageName)
    : m_fCurrent(0.0f), m_nMaxHeight(maxHeight), m_fSpeed(speed), m_pImage(GameApp::getApp()->getImage(imageName))
{
    TVK_TRACE();
}

SCVerticalProgress::~SCVerticalProgress()
{
    TVK_TRACE();
}

bool SCVerticalProgress::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // For example, with speed 40 and dt 0.03 the height goes from 0 to 1.2. The whole pixel
    // changes from 0 to 1, so a strip one row high is cut.
    const float old = m_fCurrent;
    m_fCurrent += m_fSpeed * dt;
    // Once the cap is reached the truncated height stops changing, so no further strips are made.
    if (m_fCurrent > static_cast<float>(m_nMaxHeight))
        m_fCurrent = static_cast<float>(m_nMaxHeight);
    // A new view only when the revealed height crosses a whole pixel.
    if (truncateToInt(old) == truncateToInt(m_fCurrent))
        return false;
    const int32_t h = m_pImage->getHeight();
    const int32_t w = m_pImage->getWidth();
    // Negative heights, possible with a negative speed, are clamped to an empty strip.
    const int32_t c = truncateToInt(m_fCurrent) < 0 ? 0 : truncateToInt(m_fCurrent);
    // The strip is the picture's bottom c rows. The hotspot of (0, c - h) puts it h - c pixels
    // below the sprite's position, where those rows lie in the whole picture.
    TVK::SmartPtr<Image> strip = m_pImage->subImageRect(Rect(0, h - c, w, h));
    strip->setHotspot(0, c - h);
    sprite->setImage(strip);
    return false;
}

// ---- SCWipe

SCWipe::SCWipe(int32_t direction, bool split, float duration)
    : m_nDirection(direction), m_bSplit(split), m_nHeight(0), m_nWidth(0), m_nX(0), m_nY(0)
{
    TVK_TRACE();
    // Other directions would cut with geometry nothing sets.
    if (direction < 0 || direction > 3)
        TVK_THROWF(TVK::BadParmException, "SCWipe : direction %d is not 0 to 3", direction);
    getTimer()->setFlags(Timer::CLAMP);
    getTimer()->setPeriod(duration, true);
}

SCWipe::~SCWipe()
{
    TVK_TRACE();
}

TVK::SmartPtr<Sprite> SCWipe::getSecondSprite() const
{
    TVK_TRACE();
    return m_pSecond;
}

void SCWipe::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    // The picture is captured once here; update always cuts from this original, never from its own
    // last cut.
    m_nHeight = sprite->getHeight();
    m_nWidth = sprite->getWidth();
    m_pImage = sprite->getImage();
    m_nX = sprite->getX();
    m_nY = sprite->getY();
    if (!m_bSplit || !m_pImage)
        return;
    // Directions 0 and 1 split at half the height, rounded down. For example, with a height of 101
    // the sprite keeps rows 0 to 50 and the second sprite gets rows 50 to 101, drawn at y + 50.
    if (m_nDirection <= 1) {
        const int32_t t = m_nHeight / 2;
        sprite->setImage(m_pImage->subImageRect(Rect(0, 0, m_nWidth, t)));
        m_pSecond = new Sprite(m_pImage->subImageRect(Rect(0, t, m_nWidth, m_nHeight)), m_nX, m_nY + t,
                               sprite->getDepth());
    } else {
        const int32_t t = m_nWidth / 2;
        sprite->setImage(m_pImage->subImageRect(Rect(0, 0, t, m_nHeight)));
        m_pSecond = new Sprite(m_pImage->subImageRect(Rect(t, 0, m_nWidth, m_nHeight)), m_nX + t, m_nY,
                               sprite->getDepth());
    }
    // The second sprite joins only the mode the sprite is in; with no mode it is made but never
    // shown.
    if (sprite->getMode())
        sprite->getMode()->addSprite(m_pSecond);
}

bool SCWipe::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    getTimer()->update(dt);
    if (m_pImage) {
        // q is the fraction still shown, from 1 at the start down to 0 at the end.
        const float q = 1.0f - getTimer()->getProgress();
        const float h = static_cast<float>(m_nHeight);
        const float w = static_cast<float>(m_nWidth);
        if (!m_bSplit) {
            Point position = sprite->getPosition();
            Rect shown;
            switch (m_nDirection) {
            case 0:
                // For example, with height 100 and progress 0.25, q is 0.75 and rows 0 to 75 stay
                // shown.
                shown = Rect(0, 0, m_nWidth, truncateToInt(h * q));
                break;
            case 1:
                // The kept bottom rows are moved down by the rows removed, so they stay where they
                // were on screen.
                shown = Rect(0, truncateToInt(h - h * q), m_nWidth, m_nHeight);
                position = Point(static_cast<float>(sprite->getX()), static_cast<float>(m_nY) + h - h * q);
                break;
            case 2:
                // The position is not changed, so the remaining right part is drawn from the left
                // edge and appears to slide left.
                shown = Rect(truncateToInt(w - w * q), 0, m_nWidth, m_nHeight);
                break;
            default:
                shown = Rect(truncateToInt(w - w * q), 0, m_nWidth, m_nHeight);
                // The x position moves right by the columns removed, so the remaining part stays
                // in place.
                position = Point(static_cast<float>(m_nX) + w - w * q, static_cast<float>(sprite->getY()));
                break;
            }
            sprite->setImage(m_pImage->subImageRect(shown));
            sprite->setPosition(position, false);
        } else if (m_nDirection <= 1) {
            const float half = static_cast<float>(m_nHeight / 2);
            sprite->setImage(m_pImage->subImageRect(Rect(0, 0, m_nWidth, truncateToInt(half * q))));
            // The second half keeps the bottom half*q rows and is placed at the height those rows
            // have in the whole picture.
            const Rect second(0, truncateToInt(h - half * q), m_nWidth, m_nHeight);
            m_pSecond->setImage(m_pImage->subImageRect(second));
            m_pSecond->setPosition(Point(static_cast<float>(m_nX), static_cast<float>(m_nY + second.top)), false);
        } else {
            const float half = static_cast<float>(m_nWidth / 2);
            sprite->setImage(m_pImage->subImageRect(Rect(0, 0, truncateToInt(half * q), m_nHeight)));
            // The second half keeps the rightmost half*q columns, and its x is set so that its
            // right edge stays at the picture's right edge.
            const Rect second(truncateToInt(w - half * q), 0, m_nWidth, m_nHeight);
            m_pSecond->setImage(m_pImage->subImageRect(second));
            m_pSecond->setPosition(
                Point(static_cast<float>(m_nX + m_nWidth - second.getWidth()), static_cast<float>(m_nY)), false);
        }
    }
    if (!getTimer()->isDone())
        return false;
    // Both sprites leave their modes at the end; without a split, m_pSecond is null and is
    // skipped.
    removeFromMode(sprite);
    removeFromMode(m_pSecond);
    return true;
}

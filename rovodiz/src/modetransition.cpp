/*
 * Drives a screen change as a mode of its own. update feeds limited time steps to the subclass's
 * step() until it reports that it is done. finish() then ends this mode, ends or pushes the
 * target, and pushes a reverse transition of the same kind that has no target, so the reverse
 * simply ends when its own effect is over. TrnFadeToBlack's effect changes the opacity of a black
 * cover sprite at 2 per second.
 */
#include "modetransition.h"

#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// One frame at 30 frames per second: a slow frame does not jump the effect.
const float MAX_STEP_SECONDS = 0.033333335f;

} // namespace

ModeTransition::ModeTransition()
    : GameMode(GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH), m_pTarget(nullptr), m_bEndTarget(false),
      m_bForward(true)
{
    TVK_TRACE();
}

void ModeTransition::setup(bool forward, GameMode* target, bool endTarget)
{
    TVK_TRACE();
    m_bForward = forward;
    m_pTarget = target;
    m_bEndTarget = endTarget;
}

void ModeTransition::update(float dt)
{
    TVK_TRACE();
    // With dt 0.1 the step is 0.0333. A stalled frame advances the effect by only one 30 fps
    // frame.
    if (!step(dt > MAX_STEP_SECONDS ? MAX_STEP_SECONDS : dt))
        finish();
}

void ModeTransition::finish()
{
    TVK_TRACE();
    if (!m_pTarget) {
        endMode();
        return;
    }
    GameApp* app = getApp();
    // Activation stays suspended from the ending of this mode until the target has been ended or
    // pushed; the reverse transition is pushed only after the suspension is lifted.
    app->setActivationSuspended(true);
    endMode();
    if (m_bEndTarget)
        m_pTarget->endMode();
    else
        app->pushMode(m_pTarget);
    app->setActivationSuspended(false);
    ModeTransition* reverse = createReverse();
    // A reverse transition with no target takes the first branch of finish() and only ends itself.
    reverse->setup(false, nullptr, false);
    app->pushMode(reverse);
}

TrnFadeToBlack::TrnFadeToBlack() : m_fOpacity(0.0f), m_fRate(2.0f)
{
    TVK_TRACE();
}

void TrnFadeToBlack::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    GameApp* app = getApp();
    // A tenth of the screen scaled up: the cover costs a hundredth of the
    // fill a full-size picture would.
    TVK::SmartPtr<Image> black = createImage(app->getScreenWidth() / 10, app->getScreenHeight() / 10, false);
    black->fill(Color(0, 0, 0, 255));
    m_pCover = TVK::SmartPtr<Sprite>(new Sprite(black, 0, 0, 0));
    addSprite(m_pCover);
    m_pCover->setScale(10.0f);
    // The reverse run starts fully opaque, so the new screen comes out from black.
    m_fOpacity = isForward() ? 0.0f : 1.0f;
    m_pCover->setOpacity(m_fOpacity);
}

ModeTransition* TrnFadeToBlack::createReverse()
{
    TVK_TRACE();
    return new TrnFadeToBlack();
}

bool TrnFadeToBlack::step(float seconds)
{
    TVK_TRACE();
    if (isForward()) {
        // At rate 2 each step of 0.0333 adds about 0.067, so opacity reaches 1 after 15 steps, or
        // 0.5 s at 30 fps.
        m_fOpacity += seconds * m_fRate;
        if (m_fOpacity > 1.0f)
            m_fOpacity = 1.0f;
    } else {
        m_fOpacity -= seconds * m_fRate;
        if (m_fOpacity < 0.0f)
            m_fOpacity = 0.0f;
    }
    if (m_pCover)
        m_pCover->setOpacity(m_fOpacity);
    // The effect reports done only on reaching exactly 0 or 1. Because both clamps above land on
    // those values, each direction always finishes.
    return m_fOpacity > 0.0f && m_fOpacity < 1.0f;
}

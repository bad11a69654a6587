#include "modetransition.h"

#include "gameapp.h"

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
    app->setActivationSuspended(true);
    endMode();
    if (m_bEndTarget)
        m_pTarget->endMode();
    else
        app->pushMode(m_pTarget);
    app->setActivationSuspended(false);
    ModeTransition* reverse = createReverse();
    reverse->setup(false, nullptr, false);
    app->pushMode(reverse);
}

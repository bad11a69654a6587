// GameApp: the mode stack.
#include "gameapp.h"

#include "gamemode.h"
#include "modetransition.h"
#include "videodriver.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

void GameApp::pushMode(GameMode* mode)
{
    TVK_TRACE();
    // A null mode, a mode already on the stack and an ended mode are all rejected.
    TVK_ASSERT(mode);
    // A second entry of one mode would be popped once and deleted while the
    // other still stands on the stack.
    if (m_lModes.indexOf(mode) >= 0)
        TVK_THROWF(TVK::AssertFailException, "GameApp::pushMode : mode %p is already on the stack", (void*)mode);
    if (mode->getState() == GameMode::STATE_ENDED)
        TVK_THROWF(TVK::AssertFailException, "GameApp::pushMode : mode %p has ended", (void*)mode);

    if (!m_lModes.isEmpty() && !m_bActivationSuspended)
        getTopMode()->loseTop(mode);
    m_lModes.prepend(mode);
    // onBeginMode runs only for a new mode, so a mode pushed again resumes without restarting.
    if (mode->getState() == GameMode::STATE_NEW)
        mode->onBeginMode();
    mode->setState(GameMode::STATE_RUNNING);
    // onBeginMode may push another mode, so becomeTop is sent only if this mode is still on top.
    if (getTopMode() == mode && !m_bActivationSuspended)
        mode->becomeTop();
    refreshMouse();
    if (IVideoDriver* video = getVideoDriver())
        video->refresh();
}

void GameApp::popMode()
{
    TVK_TRACE();
    // This expects a non-empty stack. The popped mode is not deleted: an ended mode goes to
    // m_lEndedModes, and any other mode simply leaves the stack.
    GameMode* top = m_lModes.takeFirst();
    if (top->getState() == GameMode::STATE_ENDED)
        m_lEndedModes.append(top);
    // When the stack is left empty, nothing is notified and neither the mouse nor the video is
    // refreshed.
    if (m_lModes.isEmpty())
        return;
    if (!m_bActivationSuspended)
        getTopMode()->becomeTop();
    refreshMouse();
    if (IVideoDriver* video = getVideoDriver())
        video->refresh();
}

void GameApp::switchMode(GameMode* mode, ModeTransition* pTransition)
{
    TVK_TRACE();
    TVK_ASSERT(pTransition);
    // The transition carries the target mode and is itself what gets pushed.
    pTransition->setup(true, mode, false);
    getApp()->pushMode(pTransition);
}

GameMode* GameApp::getTopMode() const
{
    TVK_TRACE();
    return m_lModes.isEmpty() ? nullptr : m_lModes.first();
}

GameMode* GameApp::getModeAt(int index) const
{
    TVK_TRACE();
    return m_lModes.at(index);
}

// Drawing starts at the topmost mode that is not see-through. If every mode is see-through, this
// returns the bottom index; on an empty stack, -1.
int GameApp::getFirstDrawnModeIndex() const
{
    TVK_TRACE();
    const int count = getModeCount();
    for (int i = 0; i < count; ++i) {
        if (!getModeAt(i)->hasFlags(MODE_SEE_THROUGH))
            return i;
    }
    return count - 1;
}

void GameApp::updateModes(float dt)
{
    TVK_TRACE();
    int i = 0;
    while (i < getModeCount()) {
        GameMode* mode = getModeAt(i);
        // The flag is read before the tick, so a tick that changes it affects only later frames.
        const bool updateBelow = mode->hasFlags(MODE_UPDATE_BELOW);
        if (mode->isActive())
            mode->tick(dt);
        if (!updateBelow)
            break;
        // A mode that pushed another during its tick now stands one place
        // lower: skip it rather than tick it twice.
        ++i;
        while (i < getModeCount() && getModeAt(i) == mode)
            ++i;
    }
}

GameMode* GameApp::runModal(GameMode* mode)
{
    TVK_TRACE();
    // Any flags the mode had are replaced.
    mode->setFlags(MODE_ACTIVE | MODE_VISIBLE | MODE_SEE_THROUGH);
    pushMode(mode);
    uint32_t last = getTicks();
    uint32_t next = last + static_cast<uint32_t>(m_nFrameInterval);
    // Frames run until the mode is no longer on top, whether it was popped or covered by a pushed
    // mode. The new top is returned.
    while (getTopMode() == mode)
        runFrame(last, next, true);
    return getTopMode();
}

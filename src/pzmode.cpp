#include "pzmode.h"

#include "clockmanager.h"
#include "playmode.h"
#include "uimanager.h"

#include "custombutton.h"
#include "gameapp.h"

#include "tvk2/error.h"

PuzzleMode::PuzzleMode(bool* doneFlag, const char* id)
    : GameMode(GameApp::MODE_SEE_THROUGH),
      m_bSolved(false),
      m_nStingChannel(-1),
      m_sId(id),
      m_nHintsFound(0),
      m_nHintsUsed(0),
      m_bReplaying(false),
      m_pDoneFlag(doneFlag)
{
    TVK_TRACE();
    TVK_ASSERT(doneFlag);
    *m_pDoneFlag = false;
}

PuzzleMode::~PuzzleMode()
{
}

void PuzzleMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    // Replayed progress finds the puzzle where the player left it: put aside.
    if (m_bReplaying) {
        m_bReplaying = false;
        onCustomMessage(MSG_SOLVE_LATER);
    }
}

void PuzzleMode::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case MSG_SOLVE_LATER:
        suspend();
        break;
    default:
        GameMode::onCustomMessage(id);
        break;
    }
}

void PuzzleMode::completePuzzle()
{
    TVK_TRACE();
    reportStats();
    complete();
}

void PuzzleMode::saveState()
{
}

void PuzzleMode::restoreState()
{
}

void PuzzleMode::reportStats()
{
    TVK_TRACE();
    if (m_bStatsReported || !m_pOwner)
        return;
    m_pOwner->addHintsUsed(m_nHintsUsed);
    m_pOwner->addHintsFound(m_nHintsFound);
    m_bStatsReported = true;
}

void PuzzleMode::setSolveLaterEnabled(bool enabled)
{
    TVK_TRACE();
    m_bCanSolveLater = enabled;
    if (m_pSolveLaterButton) {
        m_pSolveLaterButton->setEnabled(enabled);
        m_pSolveLaterButton->setVisible(enabled);
    }
}

// ---- Not built yet: the puzzle's frame and HUD, its clock and time-out, its
// keys, the hint window and the solved sting. Until they are, a puzzle
// behaves here as a plain mode and never reveals a hint.

void PuzzleMode::onEndMode()
{
    GameMode::onEndMode();
}

void PuzzleMode::onBecomeTop()
{
    GameMode::onBecomeTop();
}

void PuzzleMode::onAppDeactivate()
{
    GameMode::onAppDeactivate();
}

void PuzzleMode::update(float dt)
{
    GameMode::update(dt);
}

bool PuzzleMode::onKeyUp(int key, int modifiers)
{
    return GameMode::onKeyUp(key, modifiers);
}

void PuzzleMode::onSolved()
{
    m_bSolved = true;
}

bool PuzzleMode::showHint()
{
    return false;
}

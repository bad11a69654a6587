#include "justpuzzlemode.h"

#include "clockmanager.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "suspendablemode.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "font.h"
#include "gameapp.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"

JustPuzzleMode::JustPuzzleMode(const char* puzzleId)
    : PlayMode("", ""), m_sPuzzleId(puzzleId), m_bToldOutOfTime(false)
{
    setHintCounterShown(false);
    m_nHintsFound = 0;
    m_nHintsUsed = 0;
}

JustPuzzleMode::~JustPuzzleMode()
{
}

void JustPuzzleMode::onBeginMode()
{
    TVK_TRACE();
    PlayMode::onBeginMode();
    addOuterFrame();
    launchPuzzle(m_sPuzzleId.c_str(), this);
    // A puzzle that cannot be made has shown its message; launched again by
    // the map it would only show it again, for ever. Its step is passed.
    if (m_lPendingModes.isEmpty()) {
        GameApp::log("Puzzle '%s' cannot be played: its step is passed over\n", m_sPuzzleId.c_str());
        currentPlayer()->m_bStepCompleted = true;
        return;
    }
    // Nothing holds a parked puzzle once the step has ended.
    if (SuspendableMode* puzzle = dynamic_cast<SuspendableMode*>(m_lPendingModes.last()))
        puzzle->setSolveLaterEnabled(false);
}

void JustPuzzleMode::onBecomeTop()
{
    // The puzzle has ended, solved, given up or quit: so has the step. The
    // quit flag is the city map's to act on.
    if (!m_lPendingModes.isEmpty())
        return;
    // The clock ran out inside the puzzle: the player hears of it before the
    // case ends, and the step ends when the dialog has been closed.
    if (isTimeUp() && !g_bQuitCase && !m_bToldOutOfTime) {
        tellOutOfTime();
        return;
    }
    endMode();
}

void JustPuzzleMode::update(float dt)
{
    TVK_TRACE();
    PlayMode::update(dt);
    showNextQueuedMode(dt);
    // The dialog freezes everything below it, so it comes once; the step
    // ends when it is top again with nothing queued.
    if (isTimeUp())
        tellOutOfTime();
}

void JustPuzzleMode::tellOutOfTime()
{
    m_bToldOutOfTime = true;
    GameApp* app = getApp();
    app->showCursor(true);
    app->pushMode(new DVDlgOutOfTime(this, OUT_OF_TIME_REPLY));
    app->playSample(getSample("sfx_out_of_time"), 0, -1);
}

bool JustPuzzleMode::onKeyUp(int key, int modifiers)
{
    if (key == Key::ESCAPE)
        onCustomMessage(CMD_MENU);
    return PlayMode::onKeyUp(key, modifiers);
}

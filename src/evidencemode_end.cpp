// The end of a hidden-object scene: the end delay after the last find, the
// final puzzles, and then the summary of a scene of the case or the report
// of a sub-scene to its owner.
#include "evidencemode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"

bool EvidenceMode::updateEnding(float dt)
{
    TVK_TRACE();
    // -1 is "not running": an end delay of exactly 0 (a fast ending or a
    // replay) ends the scene in this frame.
    if (m_nFinalPhase == 0 && m_fEndDelay >= 0.0f) {
        const EndDelayStep step = runEndDelay(dt);
        if (step == END_WAIT)
            return false;
        // The final puzzles start in this frame.
        if (step == END_NOW) {
            if (waitForSting())
                return false;
            if (isSubScene()) {
                completeScene();
            } else if (m_bShowSummary) {
                playSceneWon();
                finishTopLevel();
            } else {
                currentPlayer()->m_bStepCompleted = true;
                endMode();
            }
            return true;
        }
    }

    if (m_nFinalPhase != 1)
        return false;
    if (m_lPuzzleRefs.isEmpty()) {
        if (!finalPuzzlesPlayed())
            return false;
        if (isSubScene()) {
            completeScene();
        } else {
            playSceneWon();
            finishTopLevel();
        }
        return true;
    }
    // One final puzzle per return to the top: the next waits until the one
    // launched has been shown.
    if (!m_lPendingModes.isEmpty())
        return false;
    // Resumed: those before the one last launched were played.
    const int32_t index = lastFinalPuzzleIndex();
    for (int32_t i = 0; i < index; ++i)
        delete m_lPuzzleRefs.takeFirst();
    PuzzleReference* next = m_lPuzzleRefs.first();
    if (!m_bSkipEffects && !next->sPuzzleSpeech.isEmpty())
        queueScriptSpeech(next->sPuzzleSpeech, next->sPuzzleSprite, 0.0f);
    launchFinalPuzzle();
    return false;
}

void EvidenceMode::launchFinalPuzzle()
{
    TVK_TRACE();
    PuzzleReference* reference = m_lPuzzleRefs.takeFirst();
    launchAsFinalPuzzle(reference->sName);
    delete reference;
}

void EvidenceMode::completeScene()
{
    TVK_TRACE();
    reportStats();
    complete();
}

void EvidenceMode::reportStats()
{
    TVK_TRACE();
    if (m_bStatsReported)
        return;
    addStatsTo(m_pOwner);
    m_bStatsReported = true;
}

void EvidenceMode::playSolvedSting()
{
    playSubSceneSting(*this);
}

void EvidenceMode::finishTopLevel()
{
    TVK_TRACE();
    reportSuspendedStats();
    if (!m_bShowSummary) {
        currentPlayer()->m_bStepCompleted = true;
        endMode();
        return;
    }
    m_bAborted = false;
    getApp()->showCursor(true);
    finishScene(0, sceneStatistics());
}

// The end of a differences scene: the end delay after the last find, the
// final puzzles, and then the summary of a scene of the case or the report
// of a sub-scene to its owner.
#include "comparemode.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "summarymode.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"

#include "tvk2/error.h"

bool CompareMode::updateEnding(float dt)
{
    TVK_TRACE();
    // -1 is "not running": an end delay of exactly 0 (a replay) ends the
    // scene in this frame.
    if (m_nFinalPhase == 0 && m_fEndDelay >= 0.0f) {
        // The final puzzles start in the next frame.
        if (runEndDelay(dt) != END_NOW || waitForSting())
            return false;
        return endScene();
    }

    if (m_nFinalPhase != 1)
        return false;
    if (m_lPuzzleRefs.isEmpty())
        return finalPuzzlesPlayed() && endScene();
    // One final puzzle per return to the top: the next waits until the one
    // launched has been shown.
    if (!m_lPendingModes.isEmpty())
        return false;
    // Resumed: those before the one last launched were played.
    const int32_t index = lastFinalPuzzleIndex();
    for (int32_t i = 0; i < index; ++i)
        retirePuzzle(m_lPuzzleRefs.first());
    PuzzleReference* next = m_lPuzzleRefs.first();
    if (!m_bSkipEffects)
        queueScriptSpeech(next->sPuzzleSpeech, next->sPuzzleSprite, 0.0f);
    launchFinalPuzzle();
    return false;
}

bool CompareMode::endScene()
{
    TVK_TRACE();
    if (isSubScene()) {
        completeScene();
        return true;
    }
    playSceneWon();
    finishTopLevel();
    return true;
}

void CompareMode::launchFinalPuzzle()
{
    TVK_TRACE();
    PuzzleReference* reference = m_lPuzzleRefs.first();
    retirePuzzle(reference);
    launchAsFinalPuzzle(reference->sName);
}

void CompareMode::completeScene()
{
    TVK_TRACE();
    reportStats();
    complete();
}

void CompareMode::reportStats()
{
    TVK_TRACE();
    if (m_bStatsReported)
        return;
    addStatsTo(m_pOwner);
    m_bStatsReported = true;
}

void CompareMode::playSolvedSting()
{
    playSubSceneSting(*this);
}

void CompareMode::finishTopLevel()
{
    TVK_TRACE();
    reportSuspendedStats();
    m_bAborted = false;
    getApp()->showCursor(true);
    finishScene(SummaryMode::KIND_DIFFERENCES, sceneStatistics());
}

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

namespace {

// While a sub-scene's sting plays, its end is tried again this much later.
const float STING_RETRY = 0.1f;

DravonikPlayer* currentPlayer()
{
    TVK_ASSERT(g_pCurrentPlayer);
    return g_pCurrentPlayer;
}

}  // namespace

bool CompareMode::updateEnding(float dt)
{
    TVK_TRACE();
    GameApp* app = getApp();
    // -1 is "not running": an end delay of exactly 0 (a replay) ends the
    // scene in this frame.
    if (m_nFinalPhase == 0 && m_fEndDelay >= 0.0f) {
        m_fEndDelay -= dt;
        if (m_fEndDelay > 0.0f)
            return false;
        // What the last find queued is shown before the scene ends.
        if (!m_lPendingModes.isEmpty()) {
            m_fEndDelay = 0.0f;
            return false;
        }
        if (!m_lPuzzleRefs.isEmpty()) {
            m_fEndDelay = -1.0f;
            setClockRunning(true);
            m_nFinalPhase = 1;
            return false;
        }
        if (isSubScene() && m_nStingChannel >= 0 && app->getAudioDriver() &&
            app->getAudioDriver()->isChannelPlaying(m_nStingChannel)) {
            m_fEndDelay = STING_RETRY;
            return false;
        }
        m_fEndDelay = -1.0f;
        return endScene();
    }

    if (m_nFinalPhase != 1)
        return false;
    if (m_lPuzzleRefs.isEmpty()) {
        if (!m_sEndSpeech.isEmpty()) {
            queueScriptSpeech(m_sEndSpeech, "", 0.0f);
            m_sEndSpeech = "";
            return false;
        }
        if (isTimeUp() || !m_lPendingModes.isEmpty())
            return false;
        setClockRunning(false);
        return endScene();
    }
    // One final puzzle per return to the top: the next waits until the one
    // launched has been shown.
    if (!m_lPendingModes.isEmpty())
        return false;
    // Resumed: those before the one last launched were played.
    const TVK::String last = currentPlayer()->m_sPendingPuzzle;
    int32_t index = -1;
    for (int32_t i = 0; i < m_lPuzzleRefs.size() && index < 0; ++i)
        if (m_lPuzzleRefs.at(i)->sName == last)
            index = i;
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
    GameApp* app = getApp();
    app->stopMusic();
    app->playSample(getSample("sfx_mini_game_won"), 0, -1);
    finishTopLevel();
    return true;
}

void CompareMode::launchFinalPuzzle()
{
    TVK_TRACE();
    PuzzleReference* reference = m_lPuzzleRefs.first();
    retirePuzzle(reference);
    currentPlayer()->m_sPendingPuzzle = reference->sName;
    const int32_t queued = m_lPendingModes.size();
    launchPuzzle(reference->sName.c_str(), this);
    // A final puzzle is played to its end.
    if (m_lPendingModes.size() > queued) {
        if (SuspendableMode* mode = dynamic_cast<SuspendableMode*>(m_lPendingModes.last()))
            mode->setSolveLaterEnabled(false);
    }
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
    if (m_pOwner) {
        m_pOwner->addBonusPoints(m_nBonusPoints);
        m_pOwner->addHintsUsed(m_nHintsUsed);
        m_pOwner->addHintsFound(m_nHintsFound);
    }
    m_bStatsReported = true;
}

void CompareMode::playSolvedSting()
{
    TVK_TRACE();
    if (!isSubScene())
        return;
    // Solved, it is no longer put aside: its end would wait for the player.
    setSolveLaterEnabled(false);
    GameApp* app = getApp();
    if (!m_bSkipEffects)
        m_nStingChannel = app->playSample(getSample("sfx_puzzle_solved_sting"), 0, -1);
    app->stopMusic();
}

void CompareMode::finishTopLevel()
{
    TVK_TRACE();
    reportSuspendedStats();
    m_bAborted = false;
    getApp()->showCursor(true);
    TVK::List<int> statistics;
    statistics.append(m_nHintsFound);
    statistics.append(m_nHintsUsed);
    if (m_bHatFound)
        statistics.append(0);
    finishScene(SummaryMode::KIND_DIFFERENCES, statistics);
}

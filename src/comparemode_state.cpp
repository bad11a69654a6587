// The finds a differences scene keeps in the profile and replays when it is
// entered again.
#include "comparemode.h"

#include "dvhelpers.h"
#include "dvplayer.h"

#include "gameapp.h"

#include "tvk2/error.h"

namespace {

DravonikPlayer* currentPlayer()
{
    TVK_ASSERT(g_pCurrentPlayer);
    return g_pCurrentPlayer;
}

}  // namespace

void CompareMode::saveState()
{
    TVK_TRACE();
    PlayMode::saveState();
    MinigameState* state = currentPlayer()->getMinigameState(m_sStepKey);
    state->clear();
    for (const TVK::ListNode<Clue*>* n = m_lFound.getHead(); n; n = n->next) {
        const Clue* pClue = n->value;
        // The hat is the case's: found once, never replayed.
        if (pClue->nKind == Clue::KIND_HAT)
            continue;
        const int32_t nData = pClue->nId;
        TVK_ASSERT(nData >= 0);
        TVK_ASSERT(nData < 0x100);
        const bool solved = pClue->pPuzzle && pClue->pPuzzle->bDone;
        state->m_lValues.append(nData | (solved ? SAVED_PUZZLE_DONE : 0));
    }
}

void CompareMode::restoreState()
{
    TVK_TRACE();
    PlayMode::restoreState();
    const bool topLevel = !isSubScene();
    if (topLevel)
        m_bSkipEffects = true;
    const TVK::List<int32_t> values = currentPlayer()->getMinigameState(m_sStepKey)->m_lValues;
    for (const TVK::ListNode<int32_t>* n = values.getHead(); n; n = n->next) {
        const int32_t value = n->value;
        const bool wellFormed = (value & ~(SAVED_ID_MASK | SAVED_PUZZLE_DONE)) == 0;
        Clue* pClue = wellFormed ? findClueById(value & SAVED_ID_MASK) : nullptr;
        if (!pClue || pClue->bFound) {
            GameApp::log("Scene %s: saved find %d names no difference left to find; skipped\n",
                         m_sSceneName.c_str(), value);
            continue;
        }
        // A solved puzzle is not opened again to be solved once more.
        PuzzleReference* puzzle = pClue->pPuzzle;
        if ((value & SAVED_PUZZLE_DONE) && puzzle && !puzzle->bDone) {
            puzzle->bDone = true;
            retirePuzzle(puzzle);
        }
        onClueFound(pClue);
    }
    if (topLevel)
        m_bSkipEffects = false;
}

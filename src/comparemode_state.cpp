// The finds a differences scene keeps in the profile and replays when it is
// entered again.
#include "comparemode.h"

#include "dvhelpers.h"
#include "dvplayer.h"

#include "gameapp.h"

#include "tvk2/error.h"

void CompareMode::saveState()
{
    TVK_TRACE();
    TVK::List<int32_t>& values = beginSavedFinds();
    for (const TVK::ListNode<Clue*>* n = m_lFound.getHead(); n; n = n->next) {
        const Clue* pClue = n->value;
        // The hat is the case's: found once, never replayed.
        if (pClue->nKind == Clue::KIND_HAT)
            continue;
        values.append(savedFindValue(pClue->nId, pClue->pPuzzle && pClue->pPuzzle->bDone));
    }
}

void CompareMode::restoreState()
{
    TVK_TRACE();
    replaySavedFinds("difference", [this](int32_t id, bool solved) {
        Clue* pClue = findClueById(id);
        if (!pClue || pClue->bFound)
            return false;
        // A solved puzzle is not opened again to be solved once more.
        PuzzleReference* puzzle = pClue->pPuzzle;
        if (solved && puzzle && !puzzle->bDone) {
            puzzle->bDone = true;
            retirePuzzle(puzzle);
        }
        onClueFound(pClue);
        return true;
    });
}

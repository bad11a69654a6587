// The finds a hidden-object scene keeps in the profile and replays when it
// is entered again.
#include "evidencemode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "uimanager.h"

#include "custombutton.h"
#include "gameapp.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

DravonikPlayer* currentPlayer()
{
    TVK_ASSERT(g_pCurrentPlayer);
    return g_pCurrentPlayer;
}

}  // namespace

void EvidenceMode::markPuzzleDone(EvidenceTag* tag)
{
    tag->bPuzzleDone = true;
    for (TVK::ListNode<PuzzleReference*>* n = m_lPuzzleRefs.getHead(); n; n = n->next) {
        if (n->value->sName == tag->sPuzzle) {
            delete m_lPuzzleRefs.takeNode(n);
            return;
        }
    }
}

void EvidenceMode::saveState()
{
    TVK_TRACE();
    PlayMode::saveState();
    MinigameState* state = currentPlayer()->getMinigameState(m_sStepKey);
    state->clear();
    for (const TVK::ListNode<Evidence*>* n = m_lClicked.getHead(); n; n = n->next) {
        const Evidence* pEv = n->value;
        // The hat is the case's: found once, never replayed.
        if (pEv->nKind == EvidenceTag::KIND_HAT)
            continue;
        const int32_t nData = pEv->nId;
        TVK_ASSERT(nData >= 0);
        TVK_ASSERT(nData < 0x100);
        const bool solved = !pEv->pTag->sPuzzle.isEmpty() && pEv->pTag->bPuzzleDone;
        state->m_lValues.append(nData | (solved ? SAVED_PUZZLE_DONE : 0));
    }
}

void EvidenceMode::restoreState()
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
        Evidence* pEv = wellFormed ? findEvidenceById(value & SAVED_ID_MASK) : nullptr;
        if (!pEv || pEv->bFound || m_lItems.indexOf(pEv) < 0) {
            GameApp::log("Scene %s: saved find %d names no object left to find; skipped\n", m_sSceneName.c_str(),
                         value);
            continue;
        }
        EvidenceTag* tag = pEv->pTag;
        // A solved puzzle is not opened again to be solved once more.
        if ((value & SAVED_PUZZLE_DONE) && !tag->sPuzzle.isEmpty() && !tag->bPuzzleDone) {
            tag->bPuzzleDone = true;
            onEvidenceFound(pEv);
            markPuzzleDone(tag);
        } else {
            onEvidenceFound(pEv);
        }
    }
    if (topLevel)
        m_bSkipEffects = false;
}

Evidence* EvidenceMode::findEvidenceById(int32_t id) const
{
    for (const TVK::ListNode<Evidence*>* n = m_lAllEvidence.getHead(); n; n = n->next)
        if (n->value->nId == id)
            return n->value;
    return nullptr;
}

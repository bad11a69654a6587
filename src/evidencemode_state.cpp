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
    TVK::List<int32_t>& values = beginSavedFinds();
    for (const TVK::ListNode<Evidence*>* n = m_lClicked.getHead(); n; n = n->next) {
        const Evidence* pEv = n->value;
        // The hat is the case's: found once, never replayed.
        if (pEv->nKind == EvidenceTag::KIND_HAT)
            continue;
        values.append(savedFindValue(pEv->nId, !pEv->pTag->sPuzzle.isEmpty() && pEv->pTag->bPuzzleDone));
    }
}

void EvidenceMode::restoreState()
{
    TVK_TRACE();
    replaySavedFinds("object", [this](int32_t id, bool solved) {
        Evidence* pEv = findEvidenceById(id);
        if (!pEv || pEv->bFound || m_lItems.indexOf(pEv) < 0)
            return false;
        EvidenceTag* tag = pEv->pTag;
        // A solved puzzle is not opened again to be solved once more.
        if (solved && !tag->sPuzzle.isEmpty() && !tag->bPuzzleDone) {
            tag->bPuzzleDone = true;
            onEvidenceFound(pEv);
            markPuzzleDone(tag);
        } else {
            onEvidenceFound(pEv);
        }
        return true;
    });
}

Evidence* EvidenceMode::findEvidenceById(int32_t id) const
{
    for (const TVK::ListNode<Evidence*>* n = m_lAllEvidence.getHead(); n; n = n->next)
        if (n->value->nId == id)
            return n->value;
    return nullptr;
}

// PlayMode's queue of pending sub-modes, its table of put-aside sub-modes, the
// puzzle launcher and the scene's puzzle references.
#include "playmode.h"

#include "clockmanager.h"
#include "puzzlelauncher.h"
#include "pzmode.h"
#include "suspendablemode.h"
#include "talkmodes.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "dialogmode.h"
#include "font.h"
#include "gameapp.h"
#include "label.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"

#include <cstdio>

namespace {

// Kept by the cabinet puzzle, which opens it itself.
const char* const CABINET_SUB_SCENE = "c14_tesk";

// A sub-mode of the owner under that step name, in the list of modes.
bool holdsSubMode(const PlayMode* owner, const TVK::String& stepName, GameMode* mode)
{
    const SuspendableMode* sub = dynamic_cast<SuspendableMode*>(mode);
    return sub && sub->getOwner() == owner && sub->getName() == stepName;
}

}  // namespace

void PlayMode::deleteSubModes()
{
    // Put-aside sub-modes left the stack alive and pending ones never
    // reached it: nobody else holds either.
    m_hSuspended.deleteAll();
    m_lPendingModes.deleteAll();
    m_lPuzzleRefs.deleteAll();
}

void PlayMode::launchPuzzle(const char* id, void* cookie)
{
    TVK_TRACE();
    const TVK::String s = TVK::String(id).toLower();
    GameApp* app = getApp();

    // Two clicks before the next frame would otherwise queue a second copy,
    // which comes up again once the first is solved.
    for (const TVK::ListNode<GameMode*>* n = m_lPendingModes.getHead(); n; n = n->next)
        if (holdsSubMode(this, s, n->value))
            return;
    for (int i = 0; i < app->getModeCount(); ++i)
        if (holdsSubMode(this, s, app->getModeAt(i)))
            return;

    // Filed under the lower-cased id, so looked up under it: an id written
    // with capitals finds its parked puzzle instead of making a fresh one.
    if (SuspendableMode* parked = findSuspended(s)) {
        printf("Reanimating puzzle %s\n", s.c_str());
        fflush(stdout);
        if (!m_bSkipEffects)
            app->playSample(getSample("sfx_puzzle_open"), 0, -1);
        GameMode* pPuzzle = dynamic_cast<GameMode*>(parked);
        TVK_ASSERT(pPuzzle);
        m_hSuspended.remove(s);
        m_lPendingModes.append(pPuzzle);
        return;
    }

    const PuzzleLaunch* row = findPuzzleLaunch(s.c_str());
    if (!row || !row->make) {
        app->pushMode(new DlgMessage(this, ("Puzzle '" + s + "' not implemented").c_str(), -1));
        return;
    }
    SuspendableMode* made = row->make(*row, &m_bAborted);
    GameMode* pPuzzle = dynamic_cast<GameMode*>(made);
    if (!pPuzzle)
        delete made;
    TVK_ASSERT(pPuzzle);
    if (PuzzleMode* puzzle = dynamic_cast<PuzzleMode*>(made)) {
        if (m_bSkipEffects)
            puzzle->setReplaying(true);
    } else if (PlayMode* scene = dynamic_cast<PlayMode*>(made)) {
        // A replayed sub-scene parks itself as a replayed puzzle does.
        if (m_bSkipEffects)
            scene->setSkipEffects(true);
    }
    made->init(this, s.c_str(), cookie);
    m_lPendingModes.append(pPuzzle);
}

void PlayMode::onNotify(int code, intptr_t argument)
{
    TVK_TRACE();
    if (code != SuspendableMode::NOTIFY_PUT_ASIDE)
        return;
    SuspendableMode* pPuzzle = reinterpret_cast<SuspendableMode*>(argument);
    TVK_ASSERT(pPuzzle);
    const TVK::String name = pPuzzle->getName();
    if (name == CABINET_SUB_SCENE)
        return;
    // A second mode of one name would otherwise be lost with its progress.
    SuspendableMode* old = findSuspended(name);
    if (old && old != pPuzzle)
        delete old;
    m_hSuspended.set(name, pPuzzle);
    printf("Puzzle %s suspended\n", name.c_str());
    fflush(stdout);
}

void PlayMode::startQueueTimer(float seconds)
{
    if (m_bSkipEffects)
        return;
    m_pQueueTimer->setPeriod(seconds, true);
}

bool PlayMode::showNextQueuedMode(float dt)
{
    TVK_TRACE();
    if (!m_pQueueTimer->isDone() && !m_pQueueTimer->update(dt))
        return false;
    if (m_lPendingModes.isEmpty())
        return false;
    // The clock stands still under the pushed mode: show its last second.
    if (m_pClock)
        m_pClock->update(0.0f);
    getApp()->pushMode(m_lPendingModes.takeFirst());
    return true;
}

void PlayMode::queueSpeech(const char* text)
{
    if (m_bSkipEffects)
        return;
    m_lPendingModes.append(new SpeechPopup(text));
    startQueueTimer(0.0f);
}

void PlayMode::queueSpeechWithPicture(const char* text, const char* pictureName)
{
    if (m_bSkipEffects)
        return;
    m_lPendingModes.append(new SpeechPopup(text, pictureName));
}

void PlayMode::reportSuspendedStats()
{
    TVK_TRACE();
    // Every put-aside mode is a puzzle or a sub-scene; each reports once.
    const TVK::List<SuspendableMode*> parked = m_hSuspended.values();
    for (const TVK::ListNode<SuspendableMode*>* n = parked.getHead(); n; n = n->next)
        n->value->reportStats();
}

bool PlayMode::hasPuzzleReference(const char* name) const
{
    for (const TVK::ListNode<PuzzleReference*>* n = m_lPuzzleRefs.getHead(); n; n = n->next)
        if (n->value->sName == name)
            return true;
    return false;
}

PuzzleReference* PlayMode::getPuzzleReference(const char* name)
{
    for (const TVK::ListNode<PuzzleReference*>* n = m_lPuzzleRefs.getHead(); n; n = n->next)
        if (n->value->sName == name)
            return n->value;
    PuzzleReference* reference = new PuzzleReference(name);
    m_lPuzzleRefs.append(reference);
    return reference;
}

SuspendableMode* PlayMode::findSuspended(const TVK::String& stepName) const
{
    return m_hSuspended.hasKey(stepName) ? m_hSuspended.get(stepName) : nullptr;
}

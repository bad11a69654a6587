#ifndef AUTOPLAY_PLAYSCENES_H
#define AUTOPLAY_PLAYSCENES_H

#include "playsteps.h"

class CompareMode;
class EvidenceMode;
class PackingPuzzle;
class SummaryMode;

// What a case's play does once only: one hint spent, one puzzle put aside
// and resumed.
struct SceneChoices {
    bool hintUsed = false;
    bool puzzlePutAside = false;
};

// One move on the hidden-object scene on top: its picture once it settles,
// the HUD hint once, else a left click on the centre of a findable object.
// arrived: the scene has just come (back) on top, so clicks wait out its
// input guard. False when nothing is left to click (the scene is ending).
bool playEvidenceMove(Autoplayer& player, EvidenceMode* scene, bool arrived, Screens* screens,
                      SceneChoices& choices);
// One move on the differences scene or picture pair on top, as for the
// hidden-object scene: a left click on the centre of an unfound difference.
bool playCompareMove(Autoplayer& player, CompareMode* scene, bool arrived, Screens* screens);
// Drags every piece of the basket or the book box on top to its solution
// and waits for the sting to complete it; a puzzle that may be put aside is
// put aside once first (the scene's object resumes it). Returns early when
// something else comes on top; the next call goes on from there.
void solvePackingPuzzle(Autoplayer& player, PackingPuzzle* puzzle, Screens* screens, SceneChoices& choices);
// The summary after a scene: its picture, then Continue.
void closeSummary(Autoplayer& player, SummaryMode* summary, Screens* screens);

#endif

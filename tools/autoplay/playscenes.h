#ifndef AUTOPLAY_PLAYSCENES_H
#define AUTOPLAY_PLAYSCENES_H

#include "playsteps.h"

class CompareMode;
class EvidenceMode;
class PackingPuzzle;
class ShootingMode;
class SummaryMode;
class SuspectsMode;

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
// One move on the shooting scene on top: a left click on the henchman while
// he shows at his window, never on a passer-by; its picture once a henchman
// stands at his window. False while no henchman shows.
bool playShootingMove(Autoplayer& player, ShootingMode* scene, bool arrived, Screens* screens);
// Drags every piece of the basket or the book box on top to its solution
// and waits for the sting to complete it; a puzzle that may be put aside is
// put aside once first (the scene's object resumes it). Returns early when
// something else comes on top; the next call goes on from there.
void solvePackingPuzzle(Autoplayer& player, PackingPuzzle* puzzle, Screens* screens, SceneChoices& choices);
// One move on the suspects scene on top (playlineup.cpp): while arranging,
// a swap of a misplaced suspect with the one standing in its cell; with the
// items shown, Continue; in each turn a click on the suspect whose item
// picture changed. Pictures of the grid, the items and the culprit. False
// when there is nothing to click yet.
bool playSuspectsMove(Autoplayer& player, SuspectsMode* scene, bool arrived, Screens* screens);
// The summary after a scene: its picture, then Continue.
void closeSummary(Autoplayer& player, SummaryMode* summary, Screens* screens);

#endif

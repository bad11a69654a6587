#ifndef AUTOPLAY_PLAYPUZZLES_H
#define AUTOPLAY_PLAYPUZZLES_H

#include "playscenes.h"

#include <string>

// "dravonik-autoplay puzzle ID": a fresh profile up to the main menu, then
// the puzzle of the launcher id opened as a single-puzzle step of its case
// would open it, solved through input only. 0 once the puzzle has completed
// as solved (not skipped) and the step has ended back on the main menu;
// AutoplayFailure, naming the screen, on any other end.
int runPuzzle(Autoplayer& player, const std::string& puzzleId, Screens* screens);
// The same step from the main menu on top back to it, without the start and
// the quit.
void playPuzzleStep(Autoplayer& player, const std::string& puzzleId, Screens* screens);
// From the main menu: every written puzzle whose screen was not saved yet,
// each as its own step.
void playUnseenPuzzles(Autoplayer& player, Screens& screens);

// Hands the puzzle on top to the solver of its class; false when the top is
// no puzzle or one without a solver here. A solver returns once the puzzle
// has completed, or early when something else (a tip, a dialog) comes on
// top; the next call goes on from there. choices: what a case's play does
// once only (see SceneChoices).
bool solvePuzzleOnTop(Autoplayer& player, Screens* screens, SceneChoices& choices);

// ---- The solvers, one per puzzle class, each in its own solve<name>.cpp
// (the packing puzzles' is solvePackingPuzzle in playscenes.h). Each plays
// through clicks, drags and keys only, reading the puzzle's state to choose
// them, and returns as solvePuzzleOnTop describes. Add the declaration here
// and one dispatch line in solvePuzzleOnTop.
class PuzzleBomb;

// Clicks each level's colour sequence back (solvebomb.cpp).
void solveBomb(Autoplayer& player, PuzzleBomb* puzzle, Screens* screens);
// The cabinet or its hidden-object sub-scene on top: presses the pieces in
// order, then plays the sub-scene with playEvidenceMove (solvecabinet.cpp).
// False when the top is neither.
bool solveCabinet(Autoplayer& player, GameMode* top, Screens* screens, SceneChoices& choices);
class PuzzleGear;
// Drags a train of gears from the motor to the target (solvegear.cpp); also
// fits the gear stage of the bomb hub.
void solveGear(Autoplayer& player, PuzzleGear* puzzle, Screens* screens);
class PuzzleKazmerelBomb;
// Clicks the hatch of the bomb's next stage once its speech is closed; the
// stages go to their own solvers (solvekazmerelbomb.cpp).
void solveKazmerelBomb(Autoplayer& player, PuzzleKazmerelBomb* puzzle, Screens* screens);
class PuzzleMorse;
// Reads each playback off the raised tiles and keys it back; restarts after
// a wrong symbol (solvemorse.cpp). Also fits the bomb hub's first stage.
void solveMorse(Autoplayer& player, PuzzleMorse* puzzle, Screens* screens);
class PuzzleSlider;
// Searches the slides that free the copper block and drags them
// (solveslider.cpp). Also fits the bomb hub's third stage.
void solveSlider(Autoplayer& player, PuzzleSlider* puzzle, Screens* screens);

#endif

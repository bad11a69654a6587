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
// From the main menu back to it: the picture pair of the launcher id opened
// as its case's step opens it, and the differences sheet of the scene as the
// city map of the case opens it; each played to its end, with its final
// puzzle and summary. AutoplayFailure when it ends unsolved.
void playPictureStep(Autoplayer& player, const std::string& launchId, Screens* screens);
void playSheetStep(Autoplayer& player, int32_t caseId, const std::string& scene, Screens* screens);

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
class PuzzleArrows;
// Picks the three tiles of each number in turn (solvearrows.cpp).
void solveArrows(Autoplayer& player, PuzzleArrows* puzzle, Screens* screens);
class PuzzleMemory;
// Turns cards two at a time, remembering only the faces it has seen
// (solvememory.cpp): the bottles and the goblets.
void solveMemory(Autoplayer& player, PuzzleMemory* puzzle, Screens* screens);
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
class PuzzleHandky;
// Turns the pieces upright and drags them together (solvehanky.cpp).
void solveHandky(Autoplayer& player, PuzzleHandky* puzzle, Screens* screens);
class PuzzleJournalGlyph;
// Drags every glyph fragment onto its gap (solvejournalglyph.cpp).
void solveJournalGlyph(Autoplayer& player, PuzzleJournalGlyph* puzzle, Screens* screens);
class PuzzleKazmerelBomb;
// Clicks the hatch of the bomb's next stage once its speech is closed; the
// stages go to their own solvers (solvekazmerelbomb.cpp).
void solveKazmerelBomb(Autoplayer& player, PuzzleKazmerelBomb* puzzle, Screens* screens);
class PuzzleMorse;
// Reads each playback off the raised tiles and keys it back; restarts after
// a wrong symbol (solvemorse.cpp). Also fits the bomb hub's first stage.
void solveMorse(Autoplayer& player, PuzzleMorse* puzzle, Screens* screens);
class DragHomePuzzle;
class PuzzleLetter_15;
// Drags each loose piece home (collar, ashtray), and the torn letter's
// scraps together round its first scrap (solvedrag.cpp).
void solveDragHome(Autoplayer& player, DragHomePuzzle* puzzle, Screens* screens);
void solveTornLetter(Autoplayer& player, PuzzleLetter_15* puzzle, Screens* screens);
class PuzzleBilliardCypher;
// Drags a card of each slot's letter into it, slot by slot
// (solvebilliards.cpp).
void solveBilliards(Autoplayer& player, PuzzleBilliardCypher* puzzle, Screens* screens);
class EightPuzzle;
// Clicks the lid's solution tile by tile, each turn ended before the next
// (solveeightpuzzle.cpp).
void solveEightPuzzle(Autoplayer& player, EightPuzzle* puzzle, Screens* screens);
class PuzzleSlider;
// Searches the slides that free the copper block and drags them
// (solveslider.cpp). Also fits the bomb hub's third stage.
void solveSlider(Autoplayer& player, PuzzleSlider* puzzle, Screens* screens);

class PuzzlePiano;
class PuzzleQuills;
// Listens to the tune by the keys going down and plays it back, asking for
// it again after a wrong key (solvepiano.cpp).
void solvePiano(Autoplayer& player, PuzzlePiano* puzzle, Screens* screens);

// Drags each place's letter from the tray onto it (solvequills.cpp).
void solveQuills(Autoplayer& player, PuzzleQuills* puzzle, Screens* screens);

class PuzzleTableItems;
// Drags, box by box from the top, an item whose initial is the box's letter
// (solvetableitems.cpp).
void solveTableItems(Autoplayer& player, PuzzleTableItems* puzzle, Screens* screens);

class PuzzleScript;
// Drags every loose scrap onto the page's place, those under others later
// (solvescript.cpp).
void solveScript(Autoplayer& player, PuzzleScript* puzzle, Screens* screens);

class PuzzleTarot;
// Drags the three strips of one card after another onto the drop zone
// (solvetarot.cpp).
void solveTarot(Autoplayer& player, PuzzleTarot* puzzle, Screens* screens);
class PuzzleTree;
// Drags each plate's name tag onto it (solvetree.cpp).
void solveTree(Autoplayer& player, PuzzleTree* puzzle, Screens* screens);

class PuzzleBlowgun;
// Clicks each section on to its first stop, one roll at a time
// (solveblowgun.cpp).
void solveBlowgun(Autoplayer& player, PuzzleBlowgun* puzzle, Screens* screens);
class PuzzleBox;
// Turns ring 3, then ring 1, then ring 2 to 0 (solveringbox.cpp).
void solveRingBox(Autoplayer& player, PuzzleBox* box, Screens* screens);
class PuzzleRotateTriangle;
// Clicks each triangle round to upright, one turn at a time
// (solvetriangles.cpp).
void solveRotateTriangle(Autoplayer& player, PuzzleRotateTriangle* puzzle, Screens* screens);
class PuzzleThorn;
// Clicks the two copies of each thorn kind in turn (solvethorn.cpp).
void solveThorn(Autoplayer& player, PuzzleThorn* puzzle, Screens* screens);

class PuzzleKey;
class PuzzleLetterSwap;
class PuzzleBelmarin;
class PuzzleWineLabels;
// The letter-swap puzzles: clicks the swaps the row suggests, one pair at a
// time, waiting out each glide (solveletters.cpp).
void solveKey(Autoplayer& player, PuzzleKey* puzzle, Screens* screens);
void solveLetterSwap(Autoplayer& player, PuzzleLetterSwap* puzzle, Screens* screens);
void solveBelmarin(Autoplayer& player, PuzzleBelmarin* puzzle, Screens* screens);
void solveWineLabels(Autoplayer& player, PuzzleWineLabels* puzzle, Screens* screens);

class PuzzleMahjong;
// Drags a fitting tile onto each place, waits for the text and presses
// continue (solvemahjong.cpp).
void solveMahjong(Autoplayer& player, PuzzleMahjong* puzzle, Screens* screens);
class PuzzleScramble;
// Drags each strip of the torn note onto its own place (solvescramble.cpp).
void solveScramble(Autoplayer& player, PuzzleScramble* puzzle, Screens* screens);

#endif

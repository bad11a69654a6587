#ifndef DRAVONIK_PUZZLELAUNCHER_H
#define DRAVONIK_PUZZLELAUNCHER_H

class SuspendableMode;
struct PuzzleLaunch;

// Makes the mode of a launcher row: a puzzle with the owner's done flag and
// the row's id (and, for the letter swap, its letters), or a sub-scene opened
// with the row's scene name. Returns a new mode that is part of a GameMode;
// the caller takes it.
typedef SuspendableMode* (*PuzzleMaker)(const PuzzleLaunch& row, bool* doneFlag);

// What a launcher id opens.
enum PuzzleLaunchKind {
    LAUNCH_PUZZLE,
    // A hidden-object sub-scene: (scene, "", "", no save on leave, no
    // silhouette, 0 locations).
    LAUNCH_EVIDENCE_SCENE,
    // A picture-pair differences sub-scene: (scene, "", "", no save on leave).
    LAUNCH_PICTURE_SCENE
};

// One row of the puzzle launcher's table. A row whose mode class is not
// written yet has no maker and answers as an unknown id does.
struct PuzzleLaunch {
    const char* id;  // lower case
    const char* className;
    PuzzleLaunchKind kind;
    const char* sceneName;  // sub-scenes only, else null
    // A null-ended list of the letter swap's letters, else null.
    const char* const* letters;
    PuzzleMaker make;
};

// The launcher's table, searched in order; the first row of an id wins.
int puzzleLaunchCount();
const PuzzleLaunch& puzzleLaunchAt(int index);
// The row of the id, compared exactly (the launcher lower-cases first), or
// null.
const PuzzleLaunch* findPuzzleLaunch(const char* id);

// Stands another maker (null for none) in for the row of the id and returns
// the one it had; an id without a row throws BadParmException. For tests,
// which stand a puzzle of their own in for one and must put the old maker
// back.
PuzzleMaker replacePuzzleMaker(const char* id, PuzzleMaker maker);

#endif

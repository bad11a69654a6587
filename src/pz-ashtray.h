#ifndef DRAVONIK_PZ_ASHTRAY_H
#define DRAVONIK_PZ_ASHTRAY_H

#include "pz-collar.h"

// Eight pieces of a broken cigar tray to be put together ("c10_ashtray").
// Loose pieces lie grey and turn white when they lock; a piece follows the
// pointer only while its whole picture stays inside (175, 0)-(800, 600), and
// the puzzle is tested after each drop. Each piece fits only its own place.
class PuzzleAshtray : public DragHomePuzzle {
public:
    enum { PIECE_COUNT = 8 };
    PuzzleAshtray(bool* doneFlag, const char* id);

    // True when no loose piece is left.
    bool isSolved() const { return allHome(); }
};

#endif

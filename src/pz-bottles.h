#ifndef DRAVONIK_PZ_BOTTLES_H
#define DRAVONIK_PZ_BOTTLES_H

#include "pz-memory.h"

// The bottles on the cellar rack ("c13_bottles"): 24 cards of 12 bottles,
// whose covers are simply taken off and put back.
class PuzzleBottles : public PuzzleMemory {
public:
    PuzzleBottles(bool* doneFlag, const char* id);
};

#endif

#ifndef DRAVONIK_PZ_GOBLETS_H
#define DRAVONIK_PZ_GOBLETS_H

#include "pz-memory.h"

// Where a card's door stands once laid out, and its whole picture, from
// which the part still in view is cut while it slides.
struct GobletDoor {
    int32_t x = 0;
    int32_t y = 0;
    TVK::SmartPtr<Image> picture;
};

// The goblets in the cupboard ("c10_goblets"): 20 cards of 10 goblets, each
// behind a small door that slides open to the left into the frame and
// back shut.
class PuzzleGoblets : public PuzzleMemory {
public:
    enum { FRAME_DEPTH = 4 };

    PuzzleGoblets(bool* doneFlag, const char* id);

    void onBeginMode() override;

    const GobletDoor& doorOf(const MemoryPiece* card) const;

protected:
    void onCardsLaid() override;
    void syncCards() override;

private:
    void cutDoor(int32_t card);

    std::vector<GobletDoor> m_doors;  // table order
};

#endif

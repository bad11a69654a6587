#ifndef DRAVONIK_PZ_BELMARIN_H
#define DRAVONIK_PZ_BELMARIN_H

#include "lettertile.h"
#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

// The name of case 13 ("c13_belmarin"): eight tiles of unequal widths spell
// "lirbanem" in a row laid out from the left, and are swapped two at a time
// into "belmarin". A swapped tile that lands right locks at once; the row
// closes up again after every swap, so tiles between a wide and a narrow
// one shift.
class PuzzleBelmarin : public PuzzleMode {
public:
    enum { TILE_COUNT = 8, GAP = 6 };
    enum SwapState { READY = 0, PICKED = 1, SWAPPING = 2 };

    PuzzleBelmarin(bool* doneFlag, const char* id);
    ~PuzzleBelmarin() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Left button only; always true.
    bool onMouseButtonDown(int button, int x, int y) override;

    // The tile centres for the current order.
    void layoutPositions(TVK::List<Point>& positions) const;
    // Where each tile's normal sprite stands now, in slot order.
    void currentPositions(TVK::List<Point>& positions) const;
    void deselect(int32_t slot);
    // All eight right: locks them all. Hides the base's flag.
    bool isSolved();

    static const char* startWord();
    static const char* targetWord();
    static int32_t startY(int32_t slot);

    const LetterRow& getRow() const { return m_row; }
    const TVK::List<PzBelLetter>& getLetters() const { return m_lLetters; }
    SwapState getSwapState() const { return m_eSwapState; }
    int32_t getFirstIndex() const { return m_nFirstIndex; }

private:
    TVK::List<PzBelLetter> m_lLetters;
    SwapState m_eSwapState;
    TVK::SmartPtr<Timer> m_pSwapTimer;
    int32_t m_nFirstIndex;
    int32_t m_nSecondIndex;
    LetterRow m_row;
};

#endif

#ifndef DRAVONIK_PZ_WINELABELS_H
#define DRAVONIK_PZ_WINELABELS_H

#include "lettertile.h"
#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

// The wine labels of case 13 ("c13_winelabels"): twelve labels, each with a
// picture of its own, read "mad con men end" and are swapped two at a time
// into "condemnedman". After every swap each label on its right place locks,
// except the eighth, which starts right and would give itself away: it
// joins the pass only once a swap has touched its place.
class PuzzleWineLabels : public PuzzleMode {
public:
    enum { TILE_COUNT = 12, SLOT_SEVEN = 7 };
    enum SwapState { READY = 0, PICKED = 1, SWAPPING = 2 };

    PuzzleWineLabels(bool* doneFlag, const char* id);
    ~PuzzleWineLabels() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Left button only; always true.
    bool onMouseButtonDown(int button, int x, int y) override;

    // Silent: a put-down by a click sounds from the click.
    void deselect(int32_t slot);
    // Locks every free matching label (the eighth only once touched), one
    // lock sound each.
    void lockMatchingLetters();
    // All twelve right; locks nothing more. Hides the base's flag.
    bool isSolved() const;

    static const char* startWord();
    static const char* targetWord();
    // Where tile i (in start order) stands: blanks of the start word widen
    // the row.
    static Point tilePosition(int32_t tile);

    const LetterRow& getRow() const { return m_row; }
    const TVK::List<PzLabLetter>& getLetters() const { return m_lLetters; }
    SwapState getSwapState() const { return m_eSwapState; }
    int32_t getFirstIndex() const { return m_nFirstIndex; }
    bool isSlotSevenTouched() const { return m_bSlotSevenTouched; }

private:
    TVK::List<PzLabLetter> m_lLetters;
    SwapState m_eSwapState;
    TVK::SmartPtr<Timer> m_pSwapTimer;
    int32_t m_nFirstIndex;
    int32_t m_nSecondIndex;
    bool m_bSlotSevenTouched;
    LetterRow m_row;
};

#endif

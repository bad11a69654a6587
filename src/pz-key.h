#ifndef DRAVONIK_PZ_KEY_H
#define DRAVONIK_PZ_KEY_H

#include "lettertile.h"
#include "pzmode.h"

#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

// The key word of case 7 ("c07_key"): twelve tiles spell "bmasrtoaenak" and
// are swapped two at a time into "toarnambeaks". A tile that a swap brings
// to its right place locks; the two that start right stay free until a swap
// takes them along or the word is complete.
class PuzzleKey : public PuzzleMode {
public:
    enum { TILE_COUNT = 12 };
    // 1 idle, 2 one tile selected, 0 a swap gliding.
    enum { STATE_SWAPPING = 0, STATE_IDLE = 1, STATE_SELECTED = 2 };

    PuzzleKey(bool* doneFlag, const char* id);
    ~PuzzleKey() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Left button only; always true.
    bool onMouseButtonDown(int button, int x, int y) override;

    // Back to idle with nothing selected; the tile at position shows normal.
    void deselect(int32_t position);
    // Every letter right: locks what is still free. Hides the base's flag
    // (PuzzleMode::isSolved).
    bool isSolved();

    static const char* startLetters();
    static const char* targetWord();

    const LetterRow& getRow() const { return m_row; }
    const TVK::List<PzKeyLetter>& getTiles() const { return m_lTiles; }
    int32_t getSelectionState() const { return m_nState; }
    int32_t getFirstSelected() const { return m_nFirst; }
    int32_t getSecondSelected() const { return m_nSecond; }

private:
    TVK::List<PzKeyLetter> m_lTiles;
    int32_t m_nState;
    int32_t m_nFirst;
    int32_t m_nSecond;
    TVK::SmartPtr<Timer> m_pSwapTimer;
    LetterRow m_row;
};

#endif

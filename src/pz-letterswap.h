#ifndef DRAVONIK_PZ_LETTERSWAP_H
#define DRAVONIK_PZ_LETTERSWAP_H

#include "lettertile.h"
#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Sprite;

// The letter swap of case 11 ("c11_letters"): ten wooden tiles, in the order
// their creator hands them over, are swapped two at a time into "addadecade".
// A tile standing on a place whose letter it carries turns grey and stays.
// The launcher hands over a fixed row; the case-11 sheet the letters it
// collected, one per difference found.
class PuzzleLetterSwap : public PuzzleMode {
public:
    enum { TILE_COUNT = 10, TILE_DEPTH = 1, TILE_Y = 106 };
    enum State { STATE_IDLE = 0, STATE_SWAPPING = 1, STATE_SOLVED = 2 };

    // letters: exactly ten single-letter strings, copied; any other count, or
    // a letter that is not one character, throws BadParmException naming
    // the puzzle and the count.
    PuzzleLetterSwap(bool* doneFlag, const char* id, const TVK::List<TVK::String>& letters);
    ~PuzzleLetterSwap() override;

    void onBeginMode() override;
    // Only the cursor; nothing is kept.
    void onEndMode() override;
    void update(float dt) override;
    // The release of any button picks, puts down or swaps; always true.
    bool onMouseButtonUp(int button, int x, int y) override;

    // Every place holding its target letter locks (and greys).
    void lockCorrectLetters();
    bool isSolved() const;

    static const char* target();
    // The tile's x from the board's corner.
    static int32_t tileOffset(int32_t place);
    // Where the tile of a place stands on screen.
    Point tilePosition(int32_t place) const;

    const LetterRow& getRow() const { return m_row; }
    const TVK::List<TVK::String>& getLetters() const { return m_lLetters; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTiles() const { return m_lTiles; }
    // -1 when none.
    int32_t getSelectedPlace() const;
    // STATE_IDLE, STATE_SWAPPING or STATE_SOLVED (GameMode::getState is the
    // mode's own).
    int32_t getSwapState() const { return m_nState; }
    Point getOrigin() const { return m_origin; }

private:
    TVK::List<TVK::String> m_lLetters;
    TVK::List<bool> m_lLocked;
    TVK::List<TVK::SmartPtr<Sprite>> m_lTiles;
    TVK::SmartPtr<Sprite> m_pSelected;
    int32_t m_nState;
    TVK::SmartPtr<Timer> m_pSwapTimer;
    // The rule; m_lLetters and m_lLocked mirror it.
    LetterRow m_row;
    Point m_origin;
};

#endif

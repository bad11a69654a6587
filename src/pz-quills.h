#ifndef DRAVONIK_PZ_QUILLS_H
#define DRAVONIK_PZ_QUILLS_H

#include "pzmode.h"

#include "pointerdrag.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// The rule of the proverb with its missing letters: 28 places on the page,
// each waiting for one letter. A dropped letter is judged against the first
// place, in place order, that its picture overlaps, filled or not.
class QuillsText {
public:
    enum { PLACE_COUNT = 28, LETTER_COUNT = 26 };

    QuillsText();

    // Place i's rectangle relative to the page's corner.
    static Rect place(int index);
    // The letter place i waits for, 'a' to 'z'.
    static char expected(int index);
    // The first place the rectangle shares an area with (same frame as
    // place), -1 for none.
    static int placeUnder(const Rect& picture);

    // The letter (0 for 'a') dropped on the place: true and the place filled
    // when it is the one it waits for.
    bool drop(int letter, int place);
    bool isFilled(int index) const;
    bool isComplete() const;
    int filledCount() const;

private:
    bool m_filled[PLACE_COUNT];
};

// The quills ("c07_quills"): a proverb written out with its letters missing
// and, under it, a row of quill-pen letters "a" to "z". The player drags
// copies of the letters onto the page; a right one is inked into its place,
// a wrong one flies home and is gone. Every place inked solves it.
class PuzzleQuills : public PuzzleMode {
public:
    enum { PALETTE_X = 138, PALETTE_Y = 420, PALETTE_STEP_X = 26, PALETTE_STEP_Y = 41, PALETTE_COLUMNS = 13 };
    enum { LETTER_DEPTH = 1, DRAG_DEPTH = 2 };
    static const float RETURN_SECONDS;

    PuzzleQuills(bool* doneFlag, const char* id);
    ~PuzzleQuills() override;

    void onBeginMode() override;
    // Nothing: no progress is kept and the cursor stays.
    void onEndMode() override;
    // Left button only, always handled.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    const QuillsText& getText() const { return m_text; }
    Point getOrigin() const { return m_origin; }
    Rect getDragArea() const { return m_dragArea; }
    // Screen rectangles of the places, in place order.
    const TVK::List<Rect>& getPlaces() const { return m_lPlaces; }
    // The letters "a" to "z", never moved.
    const TVK::List<TVK::SmartPtr<Sprite>>& getPalette() const { return m_lPalette; }
    // The inked letters, in the order they were placed.
    const TVK::List<TVK::SmartPtr<Sprite>>& getInked() const { return m_lInked; }
    bool isDragging() const { return m_drag.isHolding(); }
    TVK::SmartPtr<Sprite> getDragged() const { return m_drag.getPiece(); }
    int getDraggedLetter() const { return m_nDraggedLetter; }

private:
    QuillsText m_text;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPalette;
    TVK::List<TVK::SmartPtr<Sprite>> m_lInked;
    TVK::List<Rect> m_lPlaces;
    PieceDrag m_drag;
    int m_nDraggedLetter;
    Rect m_dragArea;
    Point m_origin;
};

#endif

#ifndef DRAVONIK_PZ_TABLEITEMS_H
#define DRAVONIK_PZ_TABLEITEMS_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class GameMode;
class Sprite;

// The rule of the table: eight items, by name in alphabetical order, and a
// column of eight boxes whose letters, read down, spell the hidden word. An
// item fits a box when its initial is the box's letter, so either of the two
// items with the same initial fits either of that letter's boxes. A box that
// holds a fitting item is right for good; a wrong item may be taken out or
// pushed out by the next one dropped there.
class TableBoxes {
public:
    enum { COUNT = 8, DROP_MARGIN = 20 };

    TableBoxes();

    // The item's picture suffix ("apple"), its initial, and box b's letter.
    static const char* itemName(int item);
    static char keyLetter(int item);
    static char targetLetter(int box);
    static bool fits(int item, int box);

    // The first box, in box order, that is not right and whose rectangle,
    // shrunk by the margin on every side, shares an area with the item's;
    // -1 for none. boxRects holds the eight box rectangles by box.
    int boxUnder(const TVK::List<Rect>& boxRects, const Rect& item) const;
    // Puts the item into the box; answers the item it pushed out (-1 when
    // the box was empty). The box turns right when the item fits.
    int put(int item, int box);
    // Empties a wrong box; a right box keeps its item.
    void takeOut(int box);

    bool isRight(int box) const { return m_right[box]; }
    bool isOccupied(int box) const { return m_item[box] >= 0; }
    // The item in the box, -1 when empty.
    int itemIn(int box) const { return m_item[box]; }
    // The box holding the item, -1 when it is on the table.
    int boxOf(int item) const;
    bool allRight() const;

private:
    bool m_right[COUNT];
    int m_item[COUNT];
};

// The table ("c16_tableitems"): eight items on a table beside a column of
// eight boxes. Before play a speech introduces it, then its first-time tip.
// Items dragged into the boxes spell a word by their initials; a right one
// locks half transparent under a "correct" label, a wrong one is labelled
// "wrong" and may be taken out again. All eight right solve it.
class PuzzleTableItems : public PuzzleMode {
public:
    enum { ITEM_COUNT = TableBoxes::COUNT, BOX_DEPTH = 1, ITEM_DEPTH = 2, DRAG_DEPTH = 3, LABEL_DEPTH = 2 };
    enum { TIP = 43, TIP_X = 490, TIP_Y = 300, LABEL_W = 135, LABEL_H = 38 };
    static const float BOXED_SCALE;
    static const float RIGHT_OPACITY;
    static const float FADE_SECONDS;

    PuzzleTableItems(bool* doneFlag, const char* id);
    // Frees the speech when it was never shown.
    ~PuzzleTableItems() override;

    void onBeginMode() override;
    // Nothing: no progress is kept and the cursor stays.
    void onEndMode() override;
    // The speech on the first frame, the tip once it has closed.
    void update(float dt) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;

    bool allBoxesCorrect() const { return m_boxes.allRight(); }
    // Glides the item from (x, y) back to its place on the table.
    void sendItemHome(const TVK::SmartPtr<Sprite>& item, int x, int y);
    // Where item i lies on the table.
    Point homeOf(int item) const;

    const TableBoxes& getBoxes() const { return m_boxes; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getBoxSprites() const { return m_lBoxes; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getItems() const { return m_lItems; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getMarkers() const { return m_lMarkers; }
    int getPendingModes() const { return m_lPendingModes.size(); }
    bool isDragging() const { return m_drag.isHolding(); }
    TVK::SmartPtr<Sprite> getDragged() const { return m_drag.getPiece(); }
    Rect getBoard() const { return m_rcBoard; }
    Point getOrigin() const { return m_origin; }

private:
    void showLabel(int box, int item, bool right);

    TableBoxes m_boxes;
    TVK::List<TVK::SmartPtr<Sprite>> m_lBoxes;
    TVK::List<TVK::SmartPtr<Sprite>> m_lItems;
    TVK::List<TVK::SmartPtr<Sprite>> m_lMarkers;
    TVK::List<GameMode*> m_lPendingModes;
    PieceDrag m_drag;
    Rect m_rcBoard;
    Point m_origin;
};

#endif

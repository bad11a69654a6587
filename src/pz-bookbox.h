#ifndef DRAVONIK_PZ_BOOKBOX_H
#define DRAVONIK_PZ_BOOKBOX_H

#include "pz-basket.h"

#include "rect.h"

#include "tvk2/list.h"

#include <cstdint>

// Nine groups of books to be fitted into a box ("c14_bookbox"), on the
// packing rules of PackingPuzzle. The whole picture of the dragged books, not
// the pointer, must stay inside DRAG_LIMIT: a move that would push any of it
// out is refused.
class PuzzleBookBox : public PackingPuzzle {
public:
    enum { BOOK_COUNT = 9 };
    static const Rect DRAG_LIMIT;

    PuzzleBookBox(bool* doneFlag, const char* id);

    // The books' rectangles in their picture's coordinates (groups 0..8).
    static TVK::List<Rect> bookShape(int32_t group);

protected:
    TVK::List<Rect> pieceShape(int32_t piece) const override { return bookShape(piece); }
    void buildBoard() override;
    bool dragTo(int32_t x, int32_t y) override;
};

#endif

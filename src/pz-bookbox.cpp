/*
 * Fits PackingPuzzle to the book box. A table of 24 rectangles, split into nine groups, gives each
 * book picture its shape. A drag is kept only while the dragged picture's whole bounds stay inside
 * DRAG_LIMIT.
 */
#include "pz-bookbox.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "sprite.h"

#include "tvk2/error.h"

namespace {

// How many rows of BOOK_RECTS, taken in order, belong to each group; together they make the 24
// that the assertion below checks. Group 3, the fourth entry, owns the four rows tagged 4.
const int32_t BOOK_RECT_COUNTS[PuzzleBookBox::BOOK_COUNT] = {3, 3, 2, 4, 2, 2, 2, 2, 4};
const int32_t BOOK_RECTS[][4] = {
    {36, 32, 104, 126},   {100, 32, 162, 110},  {160, 32, 218, 150},                         // 1
    {38, 130, 78, 221},   {80, 133, 102, 230},  {108, 115, 153, 233},                        // 2
    {30, 228, 74, 370},   {71, 237, 146, 366},                                               // 3
    {226, 35, 256, 152},  {260, 29, 289, 152},  {272, 107, 288, 258}, {292, 110, 312, 248},  // 4
    {160, 157, 268, 216}, {159, 221, 240, 233},                                              // 5
    {152, 238, 266, 367}, {244, 219, 266, 367},                                              // 6
    {291, 28, 416, 102},  {315, 97, 417, 138},                                               // 7
    {316, 143, 417, 241}, {316, 230, 342, 248},                                              // 8
    {269, 261, 288, 367}, {292, 254, 323, 367}, {326, 254, 346, 367}, {347, 242, 420, 366},  // 9
};

static_assert(sizeof(BOOK_RECTS) / sizeof(BOOK_RECTS[0]) == 24, "the books' shapes hold 24 rectangles");

// The books start in one row 60 pixels below the corner.
const PackingPuzzle::Setup BOOK_BOX_SETUP = {
    "c14_bookbox_bg", "c14_bookbox_books%d", PuzzleBookBox::BOOK_COUNT, 60, 60, Rect(290, 80, 684, 420), 2000,
};

}  // namespace

const Rect PuzzleBookBox::DRAG_LIMIT(175, 0, 800, 600);

PuzzleBookBox::PuzzleBookBox(bool* doneFlag, const char* id) : PackingPuzzle(doneFlag, id, BOOK_BOX_SETUP)
{
}

TVK::List<Rect> PuzzleBookBox::bookShape(int32_t group)
{
    // A group outside 0..8 stops here rather than reading past the count table.
    TVK_ASSERT(group >= 0 && group < BOOK_COUNT);
    return shapeFromTable(BOOK_RECTS, BOOK_RECT_COUNTS, group);
}

void PuzzleBookBox::buildBoard()
{
    m_dragLimit = DRAG_LIMIT;
}

// The piece is placed where the pointer would put it, and then its bounds are tested. If clipping
// them to m_dragLimit changes them, part of the piece is outside, so the old spot comes back and
// false is returned. The shape moves by the piece's real change in whole pixels: a target x of
// 300.7 from 290 sets x to 300, a step of 10.
bool PuzzleBookBox::dragTo(int32_t x, int32_t y)
{
    Sprite* piece = m_drag.getPiece().get();
    const int32_t oldX = piece->getX();
    const int32_t oldY = piece->getY();
    const Point at = m_drag.targetFor(x, y);
    piece->setPosition(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    const Rect bounds = piece->getBounds();
    if (Rect::intersection(bounds, m_dragLimit) != bounds) {
        piece->setPosition(oldX, oldY);
        return false;
    }
    moveShape(m_nDragged, piece->getX() - oldX, piece->getY() - oldY);
    return true;
}

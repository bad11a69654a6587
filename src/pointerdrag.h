#ifndef DRAVONIK_POINTERDRAG_H
#define DRAVONIK_POINTERDRAG_H

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class GameMode;
class PuzzleMode;
class Sprite;

// The one piece a puzzle's pointer holds. Puzzles differ in what they pick
// with, which sound plays and what a drop does, so those stay theirs; what
// they share is here: picking the topmost piece (with the pixel test for
// board-sized layer pictures), the grab offset, the pick-up place, the two
// ways a held piece may be kept in its area, and the slide back home. A held
// piece is known to the puzzle it lies in, which lets go of it when it loses
// the top (PuzzleMode).
class PieceDrag {
public:
    PieceDrag();
    ~PieceDrag();

    // The topmost of pieces under the point, through the mode's picking;
    // pixelTest: only where the picture's alpha is above 0. Null for none.
    static TVK::SmartPtr<Sprite> pick(const GameMode* mode, int32_t x, int32_t y,
                                      const TVK::List<TVK::SmartPtr<Sprite>>& pieces, bool pixelTest);
    // The first of pieces in list order (not the topmost) with a pixel of
    // alpha above 0 under the point. Null for none.
    static TVK::SmartPtr<Sprite> pickFirst(int32_t x, int32_t y, const TVK::List<TVK::SmartPtr<Sprite>>& pieces);
    // The first of pieces in list order whose rectangle holds the point
    // (left and top inclusive), whatever the depths: the drawn canvas
    // (Sprite::containsPointInt) when canvas, else the picture (getBounds).
    // Null for none.
    static TVK::SmartPtr<Sprite> pickFirstInRect(int32_t x, int32_t y, const TVK::List<TVK::SmartPtr<Sprite>>& pieces,
                                                 bool canvas);

    // Holds the piece: grab offset = pointer - piece position, the position
    // kept as the pick-up place, the piece raised to depth. The puzzle the
    // piece lies in learns that its pointer holds it.
    void grab(const TVK::SmartPtr<Sprite>& piece, int32_t x, int32_t y, int32_t depth);
    // Where the held piece goes for the pointer: pointer - grab offset, each
    // component truncated to whole pixels.
    Point targetFor(int32_t x, int32_t y) const;
    // The piece follows the pointer only while the pointer is inside limit
    // (left and top inclusive); false, piece unmoved, outside it.
    bool followInside(int32_t x, int32_t y, const Rect& limit);
    // The piece follows the pointer; a move that would leave the piece's
    // bounds not wholly inside area is undone. False when undone.
    bool followKeepingInside(int32_t x, int32_t y, const Rect& area);
    // Lets go; the piece keeps its place and depth. Returns it.
    TVK::SmartPtr<Sprite> release();
    // A linear path from where the piece stands back to its pick-up place.
    static void slideBack(const TVK::SmartPtr<Sprite>& piece, const Point& pickup, float seconds);
    // The same path starting from another point (the pointer, say).
    static void slideBack(const TVK::SmartPtr<Sprite>& piece, const Point& from, const Point& pickup, float seconds);

    bool isHolding() const { return m_pPiece.get() != nullptr; }
    const TVK::SmartPtr<Sprite>& getPiece() const { return m_pPiece; }
    const Point& getGrabOffset() const { return m_grabOffset; }
    const Point& getPickupPlace() const { return m_pickup; }
    // Where the pointer pressed to pick the piece up.
    Point getPressPoint() const { return Point(m_pickup.x + m_grabOffset.x, m_pickup.y + m_grabOffset.y); }

private:
    PieceDrag(const PieceDrag&) = delete;
    PieceDrag& operator=(const PieceDrag&) = delete;

    // Tells the puzzle that held the piece that it is let go.
    void forgetOwner();

    TVK::SmartPtr<Sprite> m_pPiece;
    Point m_grabOffset;
    Point m_pickup;
    PuzzleMode* m_pOwner;  // the puzzle the held piece lies in; null for none
};

#endif

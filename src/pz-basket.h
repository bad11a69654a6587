#ifndef DRAVONIK_PZ_BASKET_H
#define DRAVONIK_PZ_BASKET_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// The rules both packing puzzles share: irregular pieces are dragged into a
// rectangular target area until every piece lies inside it and no two
// overlap. A piece is tested not by its picture but by its shape, a list of
// rectangles in the piece picture's own coordinates (relative to the sprite's
// position) that moves with the piece; pieces are picked by their opaque
// pixels. Pieces in conflict pulse red every frame. The puzzle is tested when
// a dragged piece is dropped. Nothing is kept in the profile; a puzzle put
// aside keeps its pieces where they lie.
class PackingPuzzle : public PuzzleMode {
public:
    // What the twins differ in, besides the drag limit.
    struct Setup {
        const char* background;
        // printf format of the piece pictures, numbered from 1.
        const char* pieceFormat;
        int32_t pieceCount;
        // Start offsets from the background's corner; a range of one value
        // is not drawn from the generator.
        int32_t startMinY;
        int32_t startMaxY;
        Rect targetArea;
        int32_t dragDepth;
    };
    enum { PIECE_DEPTH = 2, START_MIN_X = -100, START_MAX_X = 100, START_ATTEMPTS = 200 };

    PackingPuzzle(bool* doneFlag, const char* id, const Setup& setup);
    ~PackingPuzzle() override;

    // The base frame, the background at the corner that centres it on the
    // play area, the board, then each piece at the first of up to 200 random
    // places clear of the pieces placed before (the last place drawn after
    // that).
    void onBeginMode() override;
    // Base update, then the conflicts' pulse.
    void update(float dt) override;
    // Each answers true.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // No piece outside the target area, no two shapes sharing area.
    bool isSolved() const;
    // The pieces in conflict, by piece index.
    TVK::List<bool> findConflicts() const;
    // Starts or ends the red pulse of each piece by its conflict.
    void markConflicts();

    // The piece's shape in screen coordinates once placed.
    const TVK::List<Rect>& getShape(int32_t piece) const { return m_lShapes.nodeAt(piece)->value; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    Rect getBounds(int32_t piece) const { return m_lBounds.at(piece); }
    Rect getTargetArea() const { return m_targetArea; }
    Rect getDragLimit() const { return m_dragLimit; }
    Point getCorner() const { return m_corner; }
    bool isDragging() const { return m_bDragging; }

protected:
    // The picture-relative shape of piece i (0-based) and the pictures and
    // limit of the board; both called from onBeginMode.
    virtual TVK::List<Rect> pieceShape(int32_t piece) const = 0;
    virtual void buildBoard() = 0;
    // Moves the dragged piece for the pointer; false leaves it where it was.
    virtual bool dragTo(int32_t x, int32_t y) = 0;

    // Moves piece i's sprite and its shape and bounds along.
    void movePiece(int32_t piece, int32_t x, int32_t y);
    // Moves only the shape and bounds by (dx, dy).
    void moveShape(int32_t piece, int32_t dx, int32_t dy);
    // Lays piece i's shape and bounds anew where its sprite stands (a piece
    // sent home while held is moved without them).
    void placeShape(int32_t piece);
    // Piece i's rectangles from a table that lists every piece's in turn,
    // counts[i] of them for piece i.
    static TVK::List<Rect> shapeFromTable(const int32_t (*rects)[4], const int32_t* counts, int32_t piece);

    Setup m_setup;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;
    TVK::List<TVK::List<Rect>> m_lShapes;
    TVK::List<Rect> m_lBounds;
    PieceDrag m_drag;
    int32_t m_nDragged;
    Rect m_dragLimit;
    Rect m_targetArea;
    bool m_bDragging;
    // The background's top-left corner, the origin of the board.
    Point m_corner;

private:
    // findConflicts as of the last markConflicts; stale once a shape moved.
    TVK::List<bool> m_lConflicts;
    bool m_bConflictsStale;
};

// Six ropes to be laid into a basket ("c02_basket"). The pointer, not the
// rope, is held inside the basket picture less a 20-pixel margin: outside it
// the rope stands still and jumps back under the pointer on its return.
class PuzzleBasket : public PackingPuzzle {
public:
    enum { ROPE_COUNT = 6, LIMIT_MARGIN = 20 };

    PuzzleBasket(bool* doneFlag, const char* id);

    // The rope's rectangles in its picture's coordinates, as the art is drawn
    // over them (ropes 0..5).
    static TVK::List<Rect> ropeShape(int32_t rope);

protected:
    TVK::List<Rect> pieceShape(int32_t piece) const override { return ropeShape(piece); }
    void buildBoard() override;
    bool dragTo(int32_t x, int32_t y) override;
};

#endif

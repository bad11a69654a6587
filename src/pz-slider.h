#ifndef DRAVONIK_PZ_SLIDER_H
#define DRAVONIK_PZ_SLIDER_H

#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

class Sprite;

// The blocks of the sliding tray as rectangles: each slides along one axis
// and stops at the tray's edge and at other blocks. A block collides not by
// its whole picture but by the picture less its painted shadow and rim.
class SliderBoard {
public:
    enum { COPPER = 0, VERTICAL = 1, HORIZONTAL = 2 };
    // How far the copper block may leave the tray on the right.
    enum { EXIT_OVERHANG = 95 };

    struct Block {
        int32_t orientation;
        // Where the block stands and the picture's screen rectangle there.
        int32_t x;
        int32_t y;
        Rect picture;
    };
    // A block slid to a new position along its axis.
    struct Move {
        int32_t block;
        int32_t x;
        int32_t y;
    };

    explicit SliderBoard(const Rect& board = Rect()) : m_board(board) {}

    void add(int32_t orientation, int32_t x, int32_t y, const Rect& picture);
    // The picture shrunk by the orientation's insets.
    static Rect collisionRect(const Rect& picture, int32_t orientation);
    Rect collision(int32_t block) const;
    // Inside the tray (the copper block may overhang on the right) and clear
    // of every other block; touching edges are clear.
    bool canStand(int32_t block, int32_t x, int32_t y) const;
    // The farthest coordinate along the block's axis (x for horizontal
    // blocks, y for vertical ones) it reaches from where it stands, one pixel
    // at a time, so it never jumps over another block. A block standing where
    // it may not cannot move.
    int32_t slideLimit(int32_t block, bool positive) const;
    void moveTo(int32_t block, int32_t x, int32_t y);

    // A short list of slides, each to a limit, after which the copper block
    // reaches exitX; empty when none is found within maxStates layouts.
    std::vector<Move> solve(int32_t exitX, int32_t maxStates = 200000) const;

    int32_t size() const { return static_cast<int32_t>(m_blocks.size()); }
    const Block& block(int32_t i) const { return m_blocks.at(i); }
    const Rect& getBoard() const { return m_board; }

private:
    std::vector<Block> m_blocks;
    Rect m_board;
};

// One block of the puzzle: its sprite and the axis it moves along.
struct SliderPiece {
    TVK::SmartPtr<Sprite> sprite;
    int32_t orientation;
};

// The sliding-block tray ("c16_slider"), the bomb's third stage: thirteen
// painted blocks, each sliding on one axis; the copper block has to be
// dragged out through the right side and let go there. It cannot be skipped.
class PuzzleSlider : public PuzzleMode {
public:
    enum { BLOCK_COUNT = 13, BLOCK_DEPTH = 1 };
    // The copper block's x, from the picture's corner, from which a release
    // solves the tray.
    enum { EXIT_X = 469 };

    PuzzleSlider(bool* doneFlag, const char* id);
    ~PuzzleSlider() override;

    void onBeginMode() override;
    // Keeps nothing and leaves the cursor alone.
    void onEndMode() override;
    // Each answers true.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // The table's pictures and places (from the picture's corner) and axes.
    static const char* blockPicture(int32_t block);
    static Point blockStart(int32_t block);
    static int32_t blockOrientation(int32_t block);

    // The blocks as they stand now.
    SliderBoard board() const;
    const TVK::List<SliderPiece*>& getBlocks() const { return m_lBlocks; }
    SliderPiece* getDragged() const { return m_pDragged; }
    bool isDragging() const { return m_bDragging; }
    Point getOrigin() const { return m_origin; }
    Rect getBoardRect() const { return m_board; }
    int32_t getSlideChannel() const { return m_nSlideChannel; }

private:
    TVK::List<SliderPiece*> m_lBlocks;  // owned
    SliderPiece* m_pDragged;
    bool m_bDragging;
    Point m_grabOffset;
    Rect m_board;
    int32_t m_nSlideChannel;
    Point m_origin;
};

#endif

#ifndef DRAVONIK_PZ_GEAR_H
#define DRAVONIK_PZ_GEAR_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// The rule of the gear board, apart from its drawing: which positions carry
// a peg, which gear covers which position, which gears mesh, how the motor's
// turning spreads through the train, and whether the train jams or turns the
// starters the way they must turn. Gears are known by their index in
// creation order. A gear meshes with the gear covering the position just
// beyond one side of its footprint, on its centre's row or column, when the
// two centres share that row or column.
class GearBoard {
public:
    enum { BOARD_WIDTH = 10, BOARD_HEIGHT = 9 };
    // A position's occupant.
    enum { FREE = 0, COVERED_BY_STARTER = 1, COVERED_BY_LOOSE = 2 };

    struct Gear {
        // The width of the square footprint in positions (1 or 3).
        int32_t size;
        int32_t movable;
        bool placed;
        bool starter;
        bool turning;
        // True: the angle grows.
        bool direction;
        bool requiredDirection;
        bool driver;
        // Degrees per second.
        float speed;
        // The centre position while placed.
        int32_t column;
        int32_t row;
    };

    GearBoard();

    static bool hasPeg(int32_t column, int32_t row);
    // The screen centre of position (column, row), present or not.
    static Point pegPosition(int32_t column, int32_t row);

    // A loose gear (movable) or a starter, off the board; its index. The
    // required direction is the initial one.
    int32_t addGear(int32_t size, bool starter, bool turning, bool direction, bool driver);

    // Puts the gear's centre on (column, row) when its footprint lies on the
    // board, free, with a peg under the centre; then spreads the motion.
    bool place(int32_t gear, int32_t column, int32_t row);
    // Frees the gear's footprint and stops it; then spreads the motion.
    void remove(int32_t gear);

    // The gears meshing with the gear, in the order left, top, right, bottom.
    TVK::List<int32_t> neighbours(int32_t gear) const;
    // The turning flag and direction of every gear, from the drivers; the
    // running flag from the jam test.
    void propagate();
    bool isFreeOfJams() const;
    // Running, and every starter turning its required way.
    bool isSolved() const;

    bool isRunning() const { return m_bRunning; }
    int32_t occupant(int32_t column, int32_t row) const;
    // The gear covering the position, -1 for none.
    int32_t gearAt(int32_t column, int32_t row) const;
    const Gear& gear(int32_t index) const { return m_lGears.nodeAt(index)->value; }
    int32_t gearCount() const { return m_lGears.size(); }

private:
    void cover(const Gear& g, int32_t occupant, int32_t owner);

    TVK::List<Gear> m_lGears;
    int32_t m_occupant[BOARD_WIDTH][BOARD_HEIGHT];
    int32_t m_owner[BOARD_WIDTH][BOARD_HEIGHT];
    bool m_bRunning;
};

// One peg position of the board.
struct GearPeg {
    Point position;
    int32_t occupant;
    bool present;
};

// A gear's pictures; its state is the board's gear of the same index. Owns
// its two sprites.
struct GearPiece {
    int32_t index;
    TVK::SmartPtr<Sprite> sprite;
    // The peg drawn over the placed gear; null off the board.
    TVK::SmartPtr<Sprite> axle;
};

// "c16_gear": loose gears set on the pegs of a board so that a train of
// meshing gears carries the motor's turning to the target gear, which must
// turn the other way. Made by the launcher and, as a stage, by the bomb hub;
// it reports only through the puzzle base, keeps no state and cannot be
// skipped. Owns its pegs and pieces.
class PuzzleGear : public PuzzleMode {
public:
    enum { BOARD_WIDTH = GearBoard::BOARD_WIDTH, BOARD_HEIGHT = GearBoard::BOARD_HEIGHT };
    enum { GEAR_COUNT = 10, LOOSE_COUNT = 8, TARGET = 8, MOTOR = 9 };
    enum { BG_DEPTH = 0, PEG_DEPTH = 1, GEAR_DEPTH = 2, AXLE_DEPTH = 3, DRAG_DEPTH = 4 };

    PuzzleGear(bool* doneFlag, const char* id);
    ~PuzzleGear() override;

    // The frame, the board and its pegs, the tray, the two starters; the
    // skip button hidden.
    void onBeginMode() override;
    // No state to store, and no cursor to set: a stage of the bomb hub ends
    // under a puzzle, not a scene.
    void onEndMode() override;
    // Base update, then the turning of the gears while the train runs.
    void update(float dt) override;
    // Each answers true.
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // The board position nearest to the point, (-1, -1) off the board.
    static Point cellAt(float x, float y);
    // The first gear in creation order whose unscaled picture bounds hold
    // the point.
    GearPiece* findGear(int32_t x, int32_t y, bool movableOnly, bool placedOnly) const;
    bool placeGear(int32_t column, int32_t row, GearPiece* gear);
    // The new running flag.
    bool removeGear(GearPiece* gear);
    TVK::List<GearPiece*> findNeighbours(GearPiece* gear) const;
    void propagateMotion();
    bool isFreeOfJams() const { return m_board.isFreeOfJams(); }
    bool isSolved() const { return m_board.isSolved(); }

    const GearBoard& getBoard() const { return m_board; }
    const TVK::List<GearPiece*>& getGears() const { return m_lGears; }
    const GearPeg* getPeg(int32_t column, int32_t row) const;
    GearPiece* getDragged() const { return m_pDragged; }
    bool isDragging() const { return m_bDragging; }
    bool isRunning() const { return m_board.isRunning(); }

private:
    GearPiece* makeGear(int32_t size, bool starter, bool turning, bool direction, bool driver);
    void syncOccupants();

    GearBoard m_board;
    // Columns of rows.
    TVK::List<TVK::List<GearPeg*>> m_lBoard;
    TVK::List<GearPiece*> m_lGears;
    GearPiece* m_pDragged;
    bool m_bDragging;
    PieceDrag m_drag;
};

#endif

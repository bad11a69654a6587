#ifndef DRAVONIK_PZ_SCRAMBLE_H
#define DRAVONIK_PZ_SCRAMBLE_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <functional>

class Sprite;

// Where the six torn strips start and where they belong, in screen
// coordinates. Each opening shuffles its own copy of the start table, so a
// puzzle put aside keeps the starts it was dealt.
class ScrambleBoard {
public:
    enum { PIECE_COUNT = 6 };
    static const float SNAP_DISTANCE;

    ScrambleBoard();

    static Point target(int piece);
    // Finished picture i stands one pixel above target i.
    static Point finishedAt(int piece);
    // The start table in its unshuffled order.
    static Point baseStart(int index);

    // For i = 0..5, swaps entry i with entry draw() % 6 of a fresh copy of
    // the table.
    void shuffle(const std::function<int()>& draw);
    const Point& start(int piece) const { return m_starts[piece]; }

    // The first place, in order, less than 40 pixels from position and not
    // taken; -1 for none.
    static int placeNear(const Point& position, const bool taken[PIECE_COUNT]);

private:
    Point m_starts[PIECE_COUNT];
};

// The torn note ("c12_scramble"): six strips scattered on the right, a
// column of six places on the left. A strip released near a free place goes
// onto it; on its own place it locks and its finished picture shows, on
// another it stays until a strip dropped there with the pointer over it
// sends it home. A strip is kept wholly on the picture while dragged. Six
// locked strips solve it.
class PuzzleScramble : public PuzzleMode {
public:
    enum { PIECE_COUNT = ScrambleBoard::PIECE_COUNT, FINISHED_DEPTH = 1, PIECE_DEPTH = 2, DRAG_DEPTH = 3 };
    static const float RETURN_SECONDS;

    PuzzleScramble(bool* doneFlag, const char* id);
    ~PuzzleScramble() override;

    void onBeginMode() override;
    void update(float dt) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getFinished() const { return m_lFinished; }
    const ScrambleBoard& getBoard() const { return m_board; }
    bool isLocked(int piece) const;
    bool isDragging() const { return m_bDragging; }
    Rect getArea() const { return m_area; }

private:
    PieceDrag m_drag;
    bool m_bDragging;
    Rect m_area;
    ScrambleBoard m_board;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;
    TVK::List<TVK::SmartPtr<Sprite>> m_lFinished;
};

#endif

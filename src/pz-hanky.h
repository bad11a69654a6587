#ifndef DRAVONIK_PZ_HANKY_H
#define DRAVONIK_PZ_HANKY_H

#include "pzmode.h"

#include "pointerdrag.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;
class Timer;

// The rule of the torn handkerchief apart from its drawing: each piece has a
// home point (its place on the whole cloth and the point it turns about);
// the cloth is whole when every piece stands unturned and its offset from
// home lies within the tolerance of the first piece's offset, wherever on
// the table that is.
class HandkyFit {
public:
    enum { PIECE_COUNT = 3, TOLERANCE = 20 };

    static Point home(int32_t piece);
    // positions and angles (degrees) of the PIECE_COUNT pieces.
    static bool fits(const Point* positions, const float* angles);
    // A quarter turn begun at start, progress 0..1 of it; once done the
    // angle is start + 90, and 0 where that reaches a full turn.
    static float turnAngle(float start, float progress, bool done);
};

// "c04_hanky": three pieces of a handkerchief lie shifted and turned on the
// table; the player drags them and turns them in quarter turns (right
// button, or a left press in a piece's corner zone) until the cloth is
// whole. Only a drop tests the fit. Keeps no state.
class PuzzleHandky : public PuzzleMode {
public:
    enum { PIECE_COUNT = HandkyFit::PIECE_COUNT, DRAG_MARGIN = 62, CORNER_ZONE = 50, MAX_LAYOUTS = 200 };

    PuzzleHandky(bool* doneFlag, const char* id);
    ~PuzzleHandky() override;

    void onBeginMode() override;
    // Nothing to store and the cursor stays as the frame left it.
    void onEndMode() override;
    // Base update, then the running quarter turn.
    void update(float dt) override;
    // Each answers true.
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // A quarter turn of the piece over TURN_SECONDS.
    void startTurn(const TVK::SmartPtr<Sprite>& piece);
    // The cloth is whole (HandkyFit on the pieces as they stand); the base's
    // solved flag is PuzzleMode::isSolved.
    bool isSolved() const;

    static const float TURN_SECONDS;

    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    Point getOrigin() const { return m_origin; }
    const Rect& getDragArea() const { return m_dragArea; }
    bool isDragging() const { return m_bDragging; }
    bool isTurning() const { return m_bTurning; }
    const TVK::SmartPtr<Sprite>& getDragged() const { return m_drag.getPiece(); }
    // How many layouts the start took (1 unless one came out solved).
    int32_t getLayoutCount() const { return m_nLayouts; }

protected:
    // A number in [low, high] of the puzzle's generator.
    virtual int32_t drawNumber(int32_t low, int32_t high);
    // One start layout of the pieces, not yet added to the mode.
    void layOut();

    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;
    Point m_origin;

private:
    PieceDrag m_drag;
    bool m_bDragging;
    TVK::SmartPtr<Sprite> m_pTurning;
    bool m_bTurning;
    float m_fTurnStart;
    TVK::SmartPtr<Timer> m_pTurnTimer;
    Rect m_dragArea;
    int32_t m_nLayouts;
};

#endif

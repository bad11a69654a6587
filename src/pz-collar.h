#ifndef DRAVONIK_PZ_COLLAR_H
#define DRAVONIK_PZ_COLLAR_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Sprite;

// The drag-home puzzles: scattered pieces are dragged back to their place on
// a picture, and a piece dropped close enough to home snaps in and locks.
// Every piece is a layer picture of the board's size with the piece painted
// at its home, so a piece is home when its position is the board's origin.
// Locked pieces leave the loose list and can no longer be picked. Nothing is
// kept in the profile.
class DragHomePuzzle : public PuzzleMode {
public:
    // The two ways a held piece is kept in its area.
    enum DragRule {
        FOLLOW_WHILE_POINTER_INSIDE,   // the piece freezes while the pointer is out
        KEEP_BOUNDS_INSIDE             // a move that takes the picture out is undone
    };
    // Everything the twins differ in.
    struct Setup {
        const char* background;
        const char* const* pieces;   // null-terminated picture names
        // Loose pieces tinted grey and locked ones white again; otherwise
        // a locked piece shows its picture + "_l".
        bool greyWhileLoose;
        // Scatter: the picture's horizontal centre at origin x + centreX +
        // random(minX, maxX) when scatterByCentre, else position x = origin
        // x + random(minX, maxX); position y = origin y + random(minY, maxY).
        bool scatterByCentre;
        int32_t centreX;
        int32_t scatterMinX, scatterMaxX, scatterMinY, scatterMaxY;
        DragRule dragRule;
        // FOLLOW_WHILE_POINTER_INSIDE: the background's rectangle less this
        // margin; KEEP_BOUNDS_INSIDE: the fixed area.
        int32_t areaMargin;
        Rect fixedArea;
        bool cursorBeforeSound;
        const char* pickupSound;
        const char* dropSound;
        // Solved test every frame (else after each drop).
        bool testEveryFrame;
        // Pieces that look alike share a kind and take one another's
        // settings: a drop goes to the setting nearest the piece within the
        // snap distance, where a free one of its kind takes it and a taken
        // one sends it back to its pick-up place. Null: each piece fits only
        // its own home.
        const int32_t* kinds;
    };
    enum { LOOSE_DEPTH = 1, DRAG_DEPTH = 2, SCATTER_DRAWS = 200, NO_SETTING = -1 };

    DragHomePuzzle(bool* doneFlag, const char* id, const Setup& setup);
    ~DragHomePuzzle() override;

    // The base frame, the background centred on the play area, the drag
    // area, each piece scattered clear of the ones before (the 200th draw
    // stands).
    void onBeginMode() override;
    // Empty on purpose: leaving keeps the cursor as the last drop set it,
    // and there is no state to store.
    void onEndMode() override;
    void update(float dt) override;
    // Each answers true.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // A drop at position snaps home when it lies less than 40 pixels from
    // the origin (40 itself does not).
    static bool snapsHome(const Point& position, const Point& origin);
    // No loose piece left.
    bool allHome() const { return m_lLoose.isEmpty(); }

    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getLoose() const { return m_lLoose; }
    bool isLocked(int32_t piece) const;
    // The setting the piece locked into (its own home unless kinds are
    // shared), NO_SETTING while loose.
    int32_t getSettingOf(int32_t piece) const { return m_lSettingOf.at(piece); }
    // The piece locked into the setting, NO_SETTING while it is free.
    int32_t getHolderOf(int32_t setting) const { return m_lSettingOf.indexOf(setting); }
    int32_t getKind(int32_t piece) const { return m_setup.kinds ? m_setup.kinds[piece] : piece; }
    // Where the piece stands when its picture covers the setting (the
    // origin for its own home).
    Point settingPosition(int32_t piece, int32_t setting) const;
    Point getOrigin() const { return m_origin; }
    Rect getDragArea() const { return m_dragArea; }
    bool isDragging() const { return m_bDragging; }
    TVK::SmartPtr<Sprite> getDragged() const;

protected:
    void scatter(const TVK::SmartPtr<Sprite>& piece);
    void lock(const TVK::SmartPtr<Sprite>& piece, int32_t setting);
    // The setting a drop of the piece goes to, NO_SETTING for none.
    int32_t settingForDrop(int32_t piece) const;

    Setup m_setup;
    // Its own generator, seeded from the time at construction.
    TVK::Random m_scatterRandom;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;   // every piece, in creation order
    TVK::List<TVK::SmartPtr<Sprite>> m_lLoose;    // not yet locked, in creation order
    TVK::List<TVK::String> m_lNames;
    // Per piece: the centre of its picture at home, from the origin.
    TVK::List<Point> m_lHomeCentres;
    TVK::List<int32_t> m_lSettingOf;
    PieceDrag m_drag;
    bool m_bDragging;
    Rect m_dragArea;
    Point m_origin;
};

// Fourteen gems to be set back into a collar ("c01collar"). A gem follows
// the pointer only while the pointer is inside the collar picture less 20
// pixels; a locked gem shows the seated picture of its setting. The gems of
// one group (the suffix's digit) look alike, so any of them fits any free
// setting of the group.
class PuzzleCollar : public DragHomePuzzle {
public:
    enum { GEM_COUNT = 14 };
    PuzzleCollar(bool* doneFlag, const char* id);
};

#endif

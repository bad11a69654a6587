/*
 * Runs a packing puzzle in which pieces are dragged until each lies inside a target rectangle and
 * no two overlap. PackingPuzzle does the dragging and testing, and PuzzleBasket supplies the
 * basket picture, the drag limit and the rope shapes. Every piece keeps a list of screen
 * rectangles and a bounding rectangle. movePiece, moveShape and placeShape keep these in step with
 * the sprite, and each change marks the cached conflicts stale, so markConflicts recomputes them
 * only after something has moved. A drop re-lays the shape and then tests for the solve.
 */
#include "pz-basket.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "audiodriver.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int32_t LEFT_BUTTON = 1;
const float PULSE_RATE = 3.0f;

// Each rope traces its picture, in the picture's coordinates: the shapes of
// ropes 1 to 6 hold 16, 12, 16, 16, 20 and 21 rectangles. Laid with one
// common offset the ropes share no area, which is the packing the basket
// wants.
const int32_t ROPE_RECT_COUNTS[PuzzleBasket::ROPE_COUNT] = {16, 12, 16, 16, 20, 21};
// The six ropes' rectangles follow one another, and ROPE_RECT_COUNTS tells where each rope's run
// ends.
const int32_t ROPE_RECTS[][4] = {
    // Rope 1: a knot in a short length.
    {244, 93, 288, 137}, {253, 130, 292, 140}, {289, 99, 325, 139}, {160, 110, 180, 128}, {178, 112, 200, 130},
    {198, 114, 220, 132}, {218, 116, 246, 134}, {323, 104, 346, 126}, {318, 126, 340, 145}, {230, 120, 250, 138},
    {286, 136, 310, 143}, {300, 96, 320, 104}, {170, 106, 190, 114}, {208, 124, 228, 136}, {262, 100, 282, 126},
    {235, 128, 255, 141},
    // Rope 2: a frayed end on top, then narrow down the left side.
    {100, 97, 150, 120}, {104, 118, 146, 140}, {108, 138, 140, 160}, {104, 158, 120, 180}, {100, 178, 118, 200},
    {102, 198, 120, 220}, {100, 218, 118, 240}, {102, 238, 120, 260}, {100, 258, 118, 283}, {112, 110, 138, 128},
    {120, 126, 144, 150}, {110, 150, 130, 162},
    // Rope 3: straight down with a foot.
    {212, 203, 236, 218}, {214, 216, 238, 232}, {212, 230, 236, 246}, {214, 244, 238, 260}, {212, 258, 236, 274},
    {214, 272, 238, 288}, {212, 286, 236, 302}, {214, 300, 238, 316}, {212, 314, 236, 330}, {214, 328, 238, 346},
    {216, 344, 252, 354}, {218, 210, 230, 226}, {220, 250, 232, 266}, {218, 290, 230, 306}, {220, 320, 232, 336},
    {226, 336, 244, 350},
    // Rope 4: straight down; one rectangle is written with its corners
    // crossed and one twice, as the picture was traced.
    {265, 204, 282, 207}, {260, 206, 290, 222}, {285, 280, 271, 225}, {257, 220, 275, 240}, {280, 222, 298, 242},
    {262, 240, 280, 258}, {278, 244, 296, 262}, {260, 262, 278, 282}, {265, 204, 282, 207}, {262, 280, 282, 300},
    {276, 296, 294, 316}, {260, 300, 278, 320}, {274, 318, 292, 338}, {258, 320, 276, 340}, {262, 338, 290, 353},
    {268, 210, 288, 228},
    // Rope 5: a loop right of rope 2.
    {120, 164, 210, 176}, {190, 174, 208, 200}, {122, 176, 140, 200}, {124, 198, 142, 222}, {188, 198, 206, 222},
    {140, 205, 190, 217}, {122, 220, 140, 244}, {186, 220, 204, 244}, {124, 242, 142, 266}, {184, 242, 202, 266},
    {140, 250, 186, 262}, {122, 264, 140, 284}, {182, 264, 200, 288}, {108, 284, 130, 306}, {110, 304, 130, 326},
    {112, 324, 150, 342}, {148, 326, 180, 340}, {178, 306, 198, 332}, {180, 286, 198, 308}, {128, 300, 150, 312},
    // Rope 6: a hook over ropes 3 and 4 and down their right.
    {239, 160, 262, 180}, {245, 150, 270, 166}, {260, 149, 290, 163}, {286, 152, 312, 168}, {308, 156, 334, 174},
    {326, 164, 353, 186}, {330, 184, 350, 206}, {312, 198, 336, 216}, {300, 214, 322, 234}, {300, 232, 320, 254},
    {304, 252, 326, 272}, {300, 270, 320, 292}, {304, 290, 326, 310}, {300, 308, 322, 328}, {306, 326, 332, 343},
    {328, 316, 348, 336}, {240, 176, 256, 200}, {250, 184, 272, 198}, {270, 180, 296, 196}, {294, 168, 318, 190},
    {318, 176, 340, 196},
};

// 16 + 12 + 16 + 16 + 20 + 21 = 101, so the table and the counts cannot drift apart unnoticed.
static_assert(sizeof(ROPE_RECTS) / sizeof(ROPE_RECTS[0]) == 101, "the ropes' shapes hold 101 rectangles");

// In Setup order: background, piece format, 6 pieces, start offsets from 100 to 170 below the
// corner, the target area, and a drag depth of 3.
const PackingPuzzle::Setup BASKET_SETUP = {
    "c02_puzzle_bg", "c02_puzzle_rope%d", PuzzleBasket::ROPE_COUNT, 100, 170, Rect(345, 230, 630, 505), 3,
};

// Strict: rectangles that only touch do not overlap.
bool overlaps(const Rect& a, const Rect& b)
{
    // Edges that only touch do not count. Example: a.right 200 and b.left 200 fail b.left <
    // a.right, so there is no overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const Rect& inner, const Rect& outer)
{
    // Inner lies wholly inside outer exactly when clipping it to outer leaves it unchanged.
    return Rect::intersection(inner, outer) == inner;
}

Rect moved(const Rect& r, int32_t dx, int32_t dy)
{
    return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

}  // namespace

// ---- PackingPuzzle

PackingPuzzle::PackingPuzzle(bool* doneFlag, const char* id, const Setup& setup)
    : PuzzleMode(doneFlag, id), m_setup(setup), m_nDragged(-1), m_bDragging(false), m_bConflictsStale(true)
{
}

PackingPuzzle::~PackingPuzzle()
{
}

void PackingPuzzle::onBeginMode()
{
    TVK_TRACE();
    // A replayed puzzle is parked by now; it is still built, so that it
    // shows its pieces when the player opens it.
    PuzzleMode::onBeginMode();

    TVK::SmartPtr<Image> background = loadImage(m_setup.background);
    m_corner = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    const int32_t cx = static_cast<int32_t>(m_corner.x);
    const int32_t cy = static_cast<int32_t>(m_corner.y);
    addSprite(new Sprite(background, cx, cy, 0));
    buildBoard();
    m_targetArea = m_setup.targetArea;

    // The shape and bounds lists are filled first, so placeShape can write at index i with nodeAt
    // and set.
    for (int32_t i = 0; i < m_setup.pieceCount; ++i) {
        m_lShapes.append(TVK::List<Rect>());
        m_lBounds.append(Rect());
    }

    for (int32_t i = 0; i < m_setup.pieceCount; ++i) {
        TVK::SmartPtr<Sprite> piece(
            new Sprite(TVK::String::format(m_setup.pieceFormat, i + 1).c_str(), 0, 0, PIECE_DEPTH));
        // Up to 200 random places are tried, and the first whose bounds overlap no earlier piece
        // is kept. If none is clear, the last one drawn stays.
        for (int32_t attempt = 0; attempt < START_ATTEMPTS; ++attempt) {
            const int32_t dx = m_random.nextInt(START_MIN_X, START_MAX_X);
            // A one-value range such as 100 to 100 uses that value and draws nothing.
            const int32_t dy = m_setup.startMinY == m_setup.startMaxY
                                   ? m_setup.startMinY
                                   : m_random.nextInt(m_setup.startMinY, m_setup.startMaxY);
            piece->setPosition(cx + dx, cy + dy);
            const Rect bounds = piece->getBounds();
            bool clear = true;
            for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n && clear; n = n->next)
                clear = !overlaps(n->value->getBounds(), bounds);
            if (clear)
                break;
        }
        m_lPieces.append(piece);
        // The shape is laid only after the final position is chosen, because placeShape reads the
        // sprite's position.
        placeShape(i);
        addSprite(piece);
    }
    m_bDragging = false;
}

void PackingPuzzle::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion: nothing left to mark.
    if (getState() != STATE_RUNNING)
        return;
    markConflicts();
}

TVK::List<bool> PackingPuzzle::findConflicts() const
{
    TVK::List<bool> conflicts;
    // Entry i starts true when piece i's bounds are not wholly inside the target area.
    for (int32_t i = 0; i < m_lPieces.size(); ++i)
        conflicts.append(!inside(m_lBounds.at(i), m_targetArea));
    for (int32_t i = 0; i < m_lPieces.size(); ++i) {
        for (int32_t j = i + 1; j < m_lPieces.size(); ++j) {
            bool touching = false;
            // Each pair compares every rectangle with every other. Ropes 1 and 2 alone take up to
            // 16 × 12 = 192 tests, which is why markConflicts caches the result.
            for (const TVK::ListNode<Rect>* a = m_lShapes.nodeAt(i)->value.getHead(); a && !touching; a = a->next)
                for (const TVK::ListNode<Rect>* b = m_lShapes.nodeAt(j)->value.getHead(); b && !touching;
                     b = b->next)
                    touching = overlaps(a->value, b->value);
            if (touching) {
                conflicts.set(i, true);
                conflicts.set(j, true);
            }
        }
    }
    return conflicts;
}

bool PackingPuzzle::isSolved() const
{
    const TVK::List<bool> conflicts = findConflicts();
    // Solved when no entry is true.
    return conflicts.indexOf(true) < 0;
}

void PackingPuzzle::markConflicts()
{
    // The conflicts change only when a shape moves: every frame would test
    // each pair of rectangles anew.
    if (m_bConflictsStale) {
        m_lConflicts = findConflicts();
        m_bConflictsStale = false;
    }
    const TVK::List<bool>& conflicts = m_lConflicts;
    for (int32_t i = 0; i < m_lPieces.size(); ++i) {
        Sprite* piece = m_lPieces.nodeAt(i)->value.get();
        // The controller count stands for the pulse: a conflicting piece with none gets one, and a
        // clear piece with exactly one loses it and turns back to white.
        if (conflicts.at(i) && piece->getControllerCount() == 0) {
            piece->addController(new SCPulseColor(Color(255, 150, 150, 255), Color(255, 170, 170, 255), PULSE_RATE));
        } else if (!conflicts.at(i) && piece->getControllerCount() == 1) {
            piece->removeController(piece->getController(0));
            piece->setColor(Color(255, 255, 255, 255));
        }
    }
}

bool PackingPuzzle::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bSolved || m_bDragging)
        return true;
    TVK::SmartPtr<Sprite> piece =
        pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lPieces, true, 0);
    if (!piece)
        return true;
    m_bDragging = true;
    m_nDragged = m_lPieces.indexOf(piece);
    m_drag.grab(piece, x, y, m_setup.dragDepth);
    GameApp* app = getApp();
    app->setCursor(loadImage("cursor_drag"));
    app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
    return true;
}

bool PackingPuzzle::onMouseMove(int x, int y)
{
    if (m_bDragging)
        dragTo(x, y);
    return true;
}

bool PackingPuzzle::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bSolved)
        return true;
    if (m_bDragging) {
        GameApp* app = getApp();
        app->setCursor(loadImage("cursor_default"));
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        // The shape is rebuilt from where the sprite stands before the solve test, so the test
        // sees the drop position.
        placeShape(m_nDragged);
        if (isSolved())
            onSolved();
        // The held piece goes back to the common piece depth after the drag depth.
        m_drag.release()->setDepth(PIECE_DEPTH);
    }
    m_bDragging = false;
    m_nDragged = -1;
    return true;
}

void PackingPuzzle::movePiece(int32_t piece, int32_t x, int32_t y)
{
    Sprite* sprite = m_lPieces.nodeAt(piece)->value.get();
    // Example: a sprite at (300, 200) moved to (310, 195) shifts its shape and bounds by (10, -5).
    const int32_t dx = x - sprite->getX();
    const int32_t dy = y - sprite->getY();
    sprite->setPosition(x, y);
    moveShape(piece, dx, dy);
}

void PackingPuzzle::moveShape(int32_t piece, int32_t dx, int32_t dy)
{
    for (TVK::ListNode<Rect>* n = m_lShapes.nodeAt(piece)->value.getHead(); n; n = n->next)
        n->value = moved(n->value, dx, dy);
    m_lBounds.set(piece, moved(m_lBounds.at(piece), dx, dy));
    // Any move makes the cached conflicts stale.
    m_bConflictsStale = true;
}

void PackingPuzzle::placeShape(int32_t piece)
{
    TVK::List<Rect> shape = pieceShape(piece);
    TVK_ASSERT(!shape.isEmpty());
    // The bounds start from the first rectangle and grow to cover the rest.
    Rect bounds = shape.first();
    for (const TVK::ListNode<Rect>* n = shape.getHead(); n; n = n->next)
        bounds.include(n->value);
    m_lShapes.nodeAt(piece)->value = shape;
    m_lBounds.set(piece, bounds);
    m_bConflictsStale = true;
    Sprite* sprite = m_lPieces.nodeAt(piece)->value.get();
    // The table's rectangles are relative to the picture, so shifting them by the sprite position
    // gives screen coordinates. Example: {244, 93, 288, 137} with the sprite at (100, 50) becomes
    // {344, 143, 388, 187}.
    moveShape(piece, sprite->getX(), sprite->getY());
}

TVK::List<Rect> PackingPuzzle::shapeFromTable(const int32_t (*rects)[4], const int32_t* counts, int32_t piece)
{
    // Skips the earlier pieces' runs. For piece 2 that is 16 + 12 = 28, so rectangles 28 to 43 are
    // taken.
    int32_t first = 0;
    for (int32_t i = 0; i < piece; ++i)
        first += counts[i];
    TVK::List<Rect> shape;
    for (int32_t i = first; i < first + counts[piece]; ++i)
        shape.append(Rect(rects[i][0], rects[i][1], rects[i][2], rects[i][3]));
    return shape;
}

// ---- PuzzleBasket

PuzzleBasket::PuzzleBasket(bool* doneFlag, const char* id) : PackingPuzzle(doneFlag, id, BASKET_SETUP)
{
}

TVK::List<Rect> PuzzleBasket::ropeShape(int32_t rope)
{
    TVK_ASSERT(rope >= 0 && rope < ROPE_COUNT);
    return shapeFromTable(ROPE_RECTS, ROPE_RECT_COUNTS, rope);
}

void PuzzleBasket::buildBoard()
{
    TVK::SmartPtr<Sprite> basket(new Sprite("c02_puzzle_basket", static_cast<int32_t>(m_corner.x),
                                            static_cast<int32_t>(m_corner.y), 1));
    addSprite(basket);
    const Rect canvas = basket->getCanvasBounds();
    // Shrinks the basket's canvas by 20 pixels on each side. A canvas of (100, 50, 700, 550) gives
    // a limit of (120, 70, 680, 530).
    m_dragLimit = Rect(canvas.left + LIMIT_MARGIN, canvas.top + LIMIT_MARGIN, canvas.right - LIMIT_MARGIN,
                       canvas.bottom - LIMIT_MARGIN);
}

bool PuzzleBasket::dragTo(int32_t x, int32_t y)
{
    // The right and bottom edges are excluded. Outside the limit the rope stays put, and the
    // caller ignores the false.
    if (x < m_dragLimit.left || x >= m_dragLimit.right || y < m_dragLimit.top || y >= m_dragLimit.bottom)
        return false;
    const Point at = m_drag.targetFor(x, y);
    movePiece(m_nDragged, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    return true;
}

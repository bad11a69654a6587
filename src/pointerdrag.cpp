/*
 * PieceDrag keeps the one sprite a puzzle's pointer has grabbed, with the offset between pointer
 * and sprite and the sprite's position at pick-up. grab records these and registers the drag with
 * the PuzzleMode the sprite belongs to through setHeldPiece; the follow methods then move the
 * sprite by the stored offset, and release or the destructor clear that registration again. The
 * static pick helpers and slideBack use no drag state, so puzzles may call them without holding
 * anything.
 */
#include "pointerdrag.h"

#include "clockmanager.h"  // the puzzle base's members
#include "pzmode.h"
#include "uimanager.h"

#include "custombutton.h"
#include "gamemode.h"
#include "sprite.h"
#include "spritecontroller.h"

namespace {
// Layer pictures count as hit wherever their alpha is above this.
const int32_t ALPHA_THRESHOLD = 0;
}  // namespace

PieceDrag::PieceDrag() : m_pOwner(nullptr)
{
}

PieceDrag::~PieceDrag()
{
    // Clearing here means the puzzle is not left pointing at a destroyed drag.
    forgetOwner();
}

void PieceDrag::forgetOwner()
{
    // The puzzle is cleared only while it still names this drag, so a different drag that grabbed
    // in the meantime keeps its registration.
    if (m_pOwner && m_pOwner->getHeldPiece() == this)
        m_pOwner->setHeldPiece(nullptr);
    m_pOwner = nullptr;
}

TVK::SmartPtr<Sprite> PieceDrag::pick(const GameMode* mode, int32_t x, int32_t y,
                                      const TVK::List<TVK::SmartPtr<Sprite>>& pieces, bool pixelTest)
{
    // With a threshold of 0, any pixel whose alpha is nonzero counts as hit when pixelTest is on.
    return mode->pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), pieces, pixelTest,
                            ALPHA_THRESHOLD);
}

TVK::SmartPtr<Sprite> PieceDrag::pickFirst(int32_t x, int32_t y, const TVK::List<TVK::SmartPtr<Sprite>>& pieces)
{
    const Point at(static_cast<float>(x), static_cast<float>(y));
    // The first hit in list order wins, so for overlapping pieces the order of the list decides,
    // not the depths.
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = pieces.getHead(); n; n = n->next)
        if (n->value->hitTestPixel(at, ALPHA_THRESHOLD))
            return n->value;
    return nullptr;
}

TVK::SmartPtr<Sprite> PieceDrag::pickFirstInRect(int32_t x, int32_t y,
                                                  const TVK::List<TVK::SmartPtr<Sprite>>& pieces, bool canvas)
{
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = pieces.getHead(); n; n = n->next) {
        if (canvas) {
            if (n->value->containsPointInt(x, y))
                return n->value;
            continue;
        }
        // Right and bottom are exclusive: for bounds (10,10)-(50,30), x 49 hits and x 50 misses.
        const Rect r = n->value->getBounds();
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return n->value;
    }
    return nullptr;
}

void PieceDrag::grab(const TVK::SmartPtr<Sprite>& piece, int32_t x, int32_t y, int32_t depth)
{
    // Any earlier registration, possibly in another puzzle, is dropped before the new piece is
    // taken.
    forgetOwner();
    m_pPiece = piece;
    m_pickup = piece->getPosition();
    // Example: a piece at (100,80) pressed at (112,95) gives offset (12,15); the pointer at
    // (200,150) then places the piece at (188,135).
    m_grabOffset = Point(static_cast<float>(x) - m_pickup.x, static_cast<float>(y) - m_pickup.y);
    piece->setDepth(depth);
    // A sprite whose mode is not a PuzzleMode leaves m_pOwner null, so no puzzle is told about it.
    m_pOwner = dynamic_cast<PuzzleMode*>(piece->getMode());
    if (m_pOwner)
        m_pOwner->setHeldPiece(this);
}

Point PieceDrag::targetFor(int32_t x, int32_t y) const
{
    // Each component goes through an int cast, which truncates toward zero: x 200 with an offset
    // of 12.6 gives 187.4, placed at 187.
    return Point(static_cast<float>(static_cast<int32_t>(static_cast<float>(x) - m_grabOffset.x)),
                 static_cast<float>(static_cast<int32_t>(static_cast<float>(y) - m_grabOffset.y)));
}

bool PieceDrag::followInside(int32_t x, int32_t y, const Rect& limit)
{
    // No held piece also answers false, the same as a pointer outside limit.
    if (!m_pPiece || x < limit.left || x >= limit.right || y < limit.top || y >= limit.bottom)
        return false;
    const Point target = targetFor(x, y);
    m_pPiece->setPosition(static_cast<int32_t>(target.x), static_cast<int32_t>(target.y));
    return true;
}

bool PieceDrag::followKeepingInside(int32_t x, int32_t y, const Rect& area)
{
    if (!m_pPiece)
        return false;
    // The old position is kept so an overflowing move can be undone.
    const Point before = m_pPiece->getPosition();
    const Point target = targetFor(x, y);
    m_pPiece->setPosition(static_cast<int32_t>(target.x), static_cast<int32_t>(target.y));
    const Rect bounds = m_pPiece->getBounds();
    if (bounds.left >= area.left && bounds.top >= area.top && bounds.right <= area.right &&
        bounds.bottom <= area.bottom)
        return true;
    // Restoring the last fitting position makes the piece stop at the edge of area instead of
    // sliding along it.
    m_pPiece->setPosition(before.x, before.y);
    return false;
}

TVK::SmartPtr<Sprite> PieceDrag::release()
{
    // The piece is copied out before the member is cleared so the caller still receives it.
    TVK::SmartPtr<Sprite> piece = m_pPiece;
    m_pPiece = nullptr;
    forgetOwner();
    return piece;
}

// The path starts from wherever the piece stands at the time of the call.
void PieceDrag::slideBack(const TVK::SmartPtr<Sprite>& piece, const Point& pickup, float seconds)
{
    // Type 0: the value is the path's duration.
    piece->addController(new SCLinearPath(piece->getPosition(), pickup, seconds, 0));
}

// The path begins at from rather than at the piece's current position.
void PieceDrag::slideBack(const TVK::SmartPtr<Sprite>& piece, const Point& from, const Point& pickup, float seconds)
{
    piece->addController(new SCLinearPath(from, pickup, seconds, 0));
}

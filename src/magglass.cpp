/*
 * Shows a lens over a game mode by copying the parts of watched sprites' pictures that lie under
 * it into piece sprites. The constructor adds the lens sprite to its owner and builds the lens
 * shape, a set of rectangles around the centre that approximates a disc. addSprite, removeSprite
 * and moveTo each call render. While the lens is visible, render removes the previous pieces, cuts
 * one piece per shape rectangle from each watched picture near the lens and adds it at the lens
 * position. setEnabled hides or shows the lens and pieces together, and the destructor removes
 * them all from the owner.
 */
#include "magglass.h"

#include "gamemode.h"
#include "geometry.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <cmath>

namespace {

// The single-precision square root of 2: the lens shape depends on it.
const float SQRT2 = 1.4142135f;

}  // namespace

MagnifyingGlass::MagnifyingGlass(GameMode* owner, float zoom, int stripRadius, int lensRadius, int pieceDepth,
                                 int lensDepth, TVK::SmartPtr<Image> lensPicture)
    : m_pOwner(owner), m_nPieceDepth(pieceDepth), m_nLensRadius(lensRadius), m_fZoom(zoom)
{
    TVK_TRACE();
    TVK_ASSERT(owner);
    m_pLens = new Sprite(lensPicture, 0, 0, lensDepth);
    m_pOwner->addSprite(m_pLens);

    buildLensShape(stripRadius, lensRadius);

    // The view square's corners are the lens circle's points at 225 and 45 degrees, the ends of
    // one diagonal, so it is the square inscribed in the lens.
    const Point radius(static_cast<float>(lensRadius), 0.0f);
    const Point from = rotateVector(radius, 225.0f);
    const Point to = rotateVector(radius, 45.0f);
    m_viewSquare = Rect(static_cast<int32_t>(from.x), static_cast<int32_t>(from.y), static_cast<int32_t>(to.x),
                        static_cast<int32_t>(to.y));
}

MagnifyingGlass::~MagnifyingGlass()
{
    TVK_TRACE();
    m_pOwner->removeSprite(m_pLens);
    m_pOwner->removeSprites(m_lPieces);
}

// Builds a central square inscribed in a circle 2 pixels inside the lens, then strips on its four
// sides stepping out to 2 pixels past stripRadius, each at least 1 pixel wide so the loop ends.
// E.g. lensRadius 50 and stripRadius 48 give a square reaching 33, and first strips spanning 33 to
// 34 over a height of ±37.
void MagnifyingGlass::buildLensShape(int stripRadius, int lensRadius)
{
    TVK_TRACE();
    m_nLensRadius = lensRadius;
    m_lLensShape.clear();
    const int inner = lensRadius - 2;
    const int outer = stripRadius + 2;
    int d = static_cast<int>(static_cast<float>(inner) / SQRT2);
    m_lLensShape.append(Rect(-d, -d, d, d));
    while (d < outer) {
        const int h = static_cast<int>(sqrtf(static_cast<float>(outer * outer - d * d)));
        const int rest = inner * inner - h * h;
        const int w = static_cast<int>(sqrtf(static_cast<float>(rest > 1 ? rest : 1))) - d;
        int step = outer - d < w ? outer - d : w;
        if (step <= 1)
            step = 1;
        m_lLensShape.append(Rect(d, -h, d + step, h));
        m_lLensShape.append(Rect(-(d + step), -h, -d, h));
        m_lLensShape.append(Rect(-h, d, h, d + step));
        m_lLensShape.append(Rect(-h, -(d + step), h, -d));
        d += step;
    }
}

void MagnifyingGlass::setEnabled(bool enabled)
{
    TVK_TRACE();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n; n = n->next)
        n->value->setVisible(enabled);
    m_pLens->setVisible(enabled);
}

bool MagnifyingGlass::isActive() const
{
    return m_pLens->isVisible();
}

void MagnifyingGlass::moveTo(int x, int y)
{
    TVK_TRACE();
    m_pLens->setPosition(x, y);
    m_centre = Point(static_cast<float>(x), static_cast<float>(y));
    render();
}

// Sprites and depth offsets go into two lists at the same index; render walks them in step, so the
// two lists must stay the same length.
void MagnifyingGlass::addSprite(TVK::SmartPtr<Sprite> sprite, int depthOffset)
{
    TVK_TRACE();
    m_lSprites.append(sprite);
    m_lDepthOffsets.append(depthOffset);
    render();
}

void MagnifyingGlass::removeSprite(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    const int index = m_lSprites.indexOf(sprite);
    // A sprite that is not watched is ignored.
    if (index < 0)
        return;
    m_lSprites.takeAt(index);
    m_lDepthOffsets.takeAt(index);
    render();
}

// The view square shrunk by the zoom around the lens centre set by moveTo: a square 84 wide at
// zoom 2 gives a rectangle 42 wide.
void MagnifyingGlass::getViewRect(Rect& rect) const
{
    const float halfW = (static_cast<float>(m_viewSquare.getWidth()) / m_fZoom) * 0.5f;
    const float halfH = (static_cast<float>(m_viewSquare.getHeight()) / m_fZoom) * 0.5f;
    rect = Rect(static_cast<int32_t>(m_centre.x - halfW), static_cast<int32_t>(m_centre.y - halfH),
                static_cast<int32_t>(m_centre.x + halfW), static_cast<int32_t>(m_centre.y + halfH));
}

void MagnifyingGlass::render()
{
    TVK_TRACE();
    // Nothing is redrawn while the lens is hidden.
    if (!m_pLens->isVisible())
        return;
    int32_t lx = 0;
    int32_t ly = 0;
    m_pLens->getPosition(&lx, &ly);

    m_pOwner->removeSprites(m_lPieces);
    m_lPieces.clear();

    // The lens radius scaled by the zoom bounds the area tested for overlap, e.g. radius 50 at
    // zoom 1.5 gives ±75.
    const int r = static_cast<int>(static_cast<float>(m_nLensRadius) * m_fZoom);
    const int minusR = static_cast<int>(-static_cast<float>(m_nLensRadius) * m_fZoom);
    TVK::ListNode<int>* offset = m_lDepthOffsets.getHead();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lSprites.getHead(); n; n = n->next, offset = offset->next) {
        Sprite* sprite = n->value.get();
        TVK::SmartPtr<Image> picture = sprite->getImage();
        if (!picture)
            continue;
        // Canvas coordinates of the sprite's picture under the lens centre.
        const Point c = sprite->screenToLocal(Point(static_cast<float>(lx), static_cast<float>(ly)));
        const int cx = static_cast<int>(c.x);
        const int cy = static_cast<int>(c.y);
        const Rect bound(cx + minusR, cy + minusR, cx + r, cy + r);
        // The picture rectangle is kept relative to the hot spot; the cut
        // works in canvas coordinates like the point above.
        Rect area = picture->getPictureRect();
        area = Rect(area.left + picture->getHotspotX(), area.top + picture->getHotspotY(),
                    area.right + picture->getHotspotX(), area.bottom + picture->getHotspotY());
        // A picture wholly outside that square gives no pieces.
        if (!(bound.left < area.right && bound.right > area.left && bound.top < area.bottom &&
              bound.bottom > area.top))
            continue;

        for (TVK::ListNode<Rect>* q = m_lLensShape.getHead(); q; q = q->next) {
            const Rect& shape = q->value;
            const Rect source(shape.left + cx, shape.top + cy, shape.right + cx, shape.bottom + cy);
            TVK::SmartPtr<Image> cut = picture->subImageRect(source);
            // Empty cuts are skipped.
            if (cut->getPictureWidth() < 1)
                continue;
            TVK::SmartPtr<Sprite> piece =
                new Sprite(cut, lx + shape.left, ly + shape.top, m_nPieceDepth + offset->value);
            m_pOwner->addSprite(piece);
            m_lPieces.append(piece);
            piece->setOpacity(sprite->getOpacity());
            piece->setColor(sprite->getColor());
        }
    }
}

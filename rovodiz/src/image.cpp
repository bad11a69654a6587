/*
 * Implements the platform-independent part of Image: geometry, views onto shared pixels, pending
 * flips and per-pixel effects, built on surface, pixel and blit methods supplied by each platform
 * image. An image has a canvas with a hotspot that is the origin of its reported rectangles, and a
 * stored picture placed at m_nPictureX, m_nPictureY inside that canvas; canvas points outside it
 * have no stored pixel. Flips only mirror this geometry and set m_bFlipH or m_bFlipV, and
 * sub-images share the source's surface with m_bShared set. resolvePixels detaches a shared
 * surface and then mirrors the stored pixels, and the effect methods call it or makePixelsPrivate
 * before writing, inside a PixelLock.
 */
#include "image.h"

#include "font.h"
#include "gameapp.h"
#include "pixellock.h"
#include "platform.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

namespace {

// Limits v to lo..hi inclusive; the span checks pass the picture size as hi, so an end equal to
// the size stays valid.
int32_t clampTo(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Views and grey copies are created by the running application's platform factory, so without one
// there is nothing to create them with; operation only names the caller in the message.
ImageFactory* getPlatformImageFactory(const char* operation)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    IPlatform* platform = app ? app->getPlatform() : nullptr;
    ImageFactory* factory = platform ? platform->getImageFactory() : nullptr;
    if (!factory)
        TVK_THROWF(TVK::BadStateException, "%s : no running application with an image factory", operation);
    return factory;
}

} // namespace

// All zero: an empty canvas and picture, the hotspot at the corner, not shared and not flipped.
Image::Image()
    : m_nPictureWidth(0), m_nPictureHeight(0), m_nHotspotX(0), m_nHotspotY(0), m_nSurfaceX(0),
      m_nSurfaceY(0), m_nPictureX(0), m_nPictureY(0), m_nCanvasWidth(0), m_nCanvasHeight(0),
      m_bShared(0), m_bFlipH(0), m_bFlipV(0)
{
    TVK_TRACE();
}

Image::~Image()
{
    TVK_TRACE();
}

// The source rectangle starts at (0, 0) and spans source->getWidth() by getHeight(); blitRect does
// the drawing.
void Image::blit(Image* source, int32_t x, int32_t y)
{
    TVK_TRACE();
    TVK_ASSERT(source);
    blitRect(source, Rect(0, 0, source->getWidth(), source->getHeight()), x, y);
}

void Image::copyFrom(Image* source, int32_t x, int32_t y)
{
    TVK_TRACE();
    TVK_ASSERT(source);
    copyRectFrom(source, Rect(0, 0, source->getWidth(), source->getHeight()), x, y);
}

// Empty in this class; flipHorizontal, flipVertical and applyAlphaMask call it after changing the
// image.
void Image::touch()
{
    TVK_TRACE();
}

// Empty in this class; the pixel effects call it once their loops have ended and the lock is
// released.
void Image::invalidate()
{
    TVK_TRACE();
}

// The canvas in hotspot-relative coordinates: a 32 by 16 canvas with hotspot (16, 15) gives left
// -16, top -15, right 16, bottom 1.
Rect Image::getCanvasRect() const
{
    TVK_TRACE();
    return Rect(-m_nHotspotX, -m_nHotspotY, m_nCanvasWidth - m_nHotspotX, m_nCanvasHeight - m_nHotspotY,
                false);
}

// The picture in the same hotspot-relative coordinates: a 10 by 8 picture at (4, 2) with hotspot
// (16, 15) gives (-12, -13) to (-2, -5).
Rect Image::getPictureRect() const
{
    TVK_TRACE();
    const int32_t left = m_nPictureX - m_nHotspotX;
    const int32_t top = m_nPictureY - m_nHotspotY;
    return Rect(left, top, left + m_nPictureWidth, top + m_nPictureHeight, false);
}

// Right and bottom pick the last pixel, size - 1, not the edge; right wins over hcenter and bottom
// over vcenter when both are set. A 31-wide canvas, centred, gives x 15.
void Image::alignHotspot(int32_t flags)
{
    TVK_TRACE();
    int32_t x = 0;
    if (flags & Font::ALIGN_RIGHT)
        x = m_nCanvasWidth - 1;
    else if (flags & Font::ALIGN_HCENTER)
        x = m_nCanvasWidth / 2;
    int32_t y = 0;
    if (flags & Font::ALIGN_BOTTOM)
        y = m_nCanvasHeight - 1;
    else if (flags & Font::ALIGN_VCENTER)
        y = m_nCanvasHeight / 2;
    setHotspot(x, y);
}

void Image::flipHorizontal()
{
    TVK_TRACE();
    // Mirrors hotspot and picture position across the canvas and toggles the pending flag; the
    // pixels move later in applyPendingFlips. On a 32-wide canvas a 10-wide picture at x 4 moves
    // to 18 and hotspot 16 stays 16; a second flip restores both.
    m_bFlipH ^= 1;
    m_nHotspotX = m_nCanvasWidth - m_nHotspotX;
    m_nPictureX = m_nCanvasWidth - m_nPictureWidth - m_nPictureX;
    touch();
}

void Image::flipVertical()
{
    TVK_TRACE();
    // The same as flipHorizontal, along the height.
    m_bFlipV ^= 1;
    m_nHotspotY = m_nCanvasHeight - m_nHotspotY;
    m_nPictureY = m_nCanvasHeight - m_nPictureHeight - m_nPictureY;
    touch();
}

void Image::makePixelsPrivate()
{
    TVK_TRACE();
    // initAsSubImage sets m_bShared; detachSurface runs once and the flag is then cleared.
    if (m_bShared) {
        detachSurface();
        m_bShared = 0;
    }
}

void Image::applyPendingFlips()
{
    // Mirrors the stored pixels to match the geometry the flips already changed, then clears each
    // flag so it is applied only once.
    TVK_TRACE();
    if (m_bFlipH) {
        flipPixelsHorizontal();
        m_bFlipH = 0;
    }
    if (m_bFlipV) {
        flipPixelsVertical();
        m_bFlipV = 0;
    }
}

void Image::resolvePixels()
{
    TVK_TRACE();
    // Detaching must come first: mirroring a shared store would also mirror the pixels of the
    // source and of its other views.
    makePixelsPrivate();
    applyPendingFlips();
}

void Image::initAsSubImage(Image* source, int32_t x, int32_t y, int32_t w, int32_t h)
{
    TVK_TRACE();
    if (!source)
        TVK_THROW(TVK::BadParmException, "Image::initAsSubImage : no source image");
    if (w < 0 || h < 0)
        TVK_THROWF(TVK::BadParmException, "Image::initAsSubImage : negative size %dx%d", w, h);

    int32_t srcX, srcY, srcW, srcH;
    source->getPictureOffset(&srcX, &srcY);
    source->getPictureSize(&srcW, &srcH);
    // The requested area is in the source's canvas coordinates and is cut to its picture; what
    // lies outside stays as empty canvas in the view.
    Rect r(x, y, x + w, y + h, false);
    r.clampInto(Rect(srcX, srcY, srcX + srcW, srcY + srcH, false));
    const int32_t left = r.left - srcX;    // in the source's (displayed) picture
    const int32_t top = r.top - srcY;
    // With a 10 by 8 source picture at (4, 2) and a request (0, 0, 8, 6), r is cut to (4, 2)-(8,
    // 6): left 0, top 0, 4 by 4 pixels, and the view's canvas later gets the picture at (4, 2) and
    // size 8 by 6.
    int32_t pictureW = r.getWidth();
    int32_t pictureH = r.getHeight();

    // A flipped source still stores its pixels unmirrored: take the mirrored
    // area of the store, which the inherited pending flip shows the right
    // way round.
    bool flipH, flipV;
    source->getPendingFlips(&flipH, &flipV);
    // A horizontally flipped 10-wide source and a 4-wide area at left 0 read store columns 6 to 9.
    const int32_t storeX = flipH ? srcW - left - pictureW : left;
    const int32_t storeY = flipV ? srcH - top - pictureH : top;

    shareSurface(source);
    int32_t originX, originY;
    source->getSurfaceOffset(&originX, &originY);
    // An empty area keeps no offset into the surface, and its zero size means nothing is read.
    if (pictureW == 0 || pictureH == 0) {
        setSurfaceOffset(0, 0);
        setPictureSize(0, 0);
    } else {
        setSurfaceOffset(originX + storeX, originY + storeY);
        setPictureSize(pictureW, pictureH);
    }
    // The view starts with its hotspot at the canvas corner; clone moves it afterwards.
    setHotspot(0, 0);
    // Marks the view as shared so its first write detaches it, and hands it the source's flips to
    // apply when it is resolved.
    m_bShared = 1;
    m_bFlipH = flipH ? 1 : 0;
    m_bFlipV = flipV ? 1 : 0;
    // The picture sits where the cut area begins relative to the request, and the canvas keeps the
    // full requested w by h.
    setCanvas(left + srcX - x, top + srcY - y, w, h);
    copyAlphaSettings(source);
}

TVK::SmartPtr<Image> Image::subImage(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TVK_TRACE();
    // The factory supplies an empty image of the platform's kind, which initAsSubImage turns into
    // a view of this one.
    TVK::SmartPtr<Image> view = getPlatformImageFactory("Image::subImage")->createEmptyImage();
    view->initAsSubImage(this, x, y, w, h);
    return view;
}

TVK::SmartPtr<Image> Image::subImageRect(const Rect& rect)
{
    TVK_TRACE();
    return subImage(rect.left, rect.top, rect.getWidth(), rect.getHeight());
}

TVK::SmartPtr<Image> Image::clone()
{
    TVK_TRACE();
    // A view of the whole canvas that keeps the hotspot; it uses this image's surface until its
    // own pixels are made private.
    TVK::SmartPtr<Image> copy = subImage(0, 0, m_nCanvasWidth, m_nCanvasHeight);
    copy->setHotspot(m_nHotspotX, m_nHotspotY);
    return copy;
}

TVK::SmartPtr<Image> Image::alphaToGrey()
{
    TVK_TRACE();
    // An opaque grey image of the stored picture's size whose level at each pixel is that pixel's
    // alpha.
    TVK::SmartPtr<Image> grey =
        getPlatformImageFactory("Image::alphaToGrey")->createImage(m_nPictureWidth, m_nPictureHeight, true);
    // Both images stay locked for the whole loop.
    PixelLock lockThis(this);
    PixelLock lockGrey(grey.get());
    for (int32_t y = 0; y < m_nPictureHeight; ++y) {
        for (int32_t x = 0; x < m_nPictureWidth; ++x) {
            const uint8_t a = getPixel(x, y).alpha;
            grey->setPixel(x, y, Color(a, a, a, 255));
        }
    }
    return grey;
}

void Image::copyGeometryFrom(Image* source)
{
    TVK_TRACE();
    TVK_ASSERT(source);
    copyAlphaSettings(source);
    setHotspot(source->m_nHotspotX, source->m_nHotspotY);
    // setCanvas receives the source's picture offset as the picture position inside a canvas of
    // the source's size.
    setCanvas(source->m_nPictureX, source->m_nPictureY, source->m_nCanvasWidth, source->m_nCanvasHeight);
}

void Image::copyAlphaSettings(Image* source)
{
    TVK_TRACE();
    TVK_ASSERT(source);
    setAlpha(source->getAlpha());
    // A source without a colour key leaves this image's key as it was.
    if (source->hasColorKey())
        setColorKey(source->getColorKey());
}

void Image::drawImage(Image* source, int32_t x, int32_t y)
{
    TVK_TRACE();
    TVK_ASSERT(source);
    blendOrBlitRect(source, Rect(0, 0, source->getWidth(), source->getHeight()), x, y);
}

void Image::blendOrBlitRect(Image* source, const Rect& rect, int32_t x, int32_t y)
{
    TVK_TRACE();
    TVK_ASSERT(source);
    // Blends only when both images have alpha; otherwise a plain blit.
    if (hasAlpha() && source->hasAlpha())
        blendRectFrom(source, rect.left, rect.top, rect.getWidth(), rect.getHeight(), x, y);
    else
        blitRect(source, rect, x, y);
}

bool Image::clipBlit(Image* source, int32_t& sx, int32_t& sy, int32_t& w, int32_t& h, int32_t& dx,
                     int32_t& dy)
{
    // Prepares a blit of the w by h area at (sx, sy) of the source canvas to (dx, dy) of this
    // canvas: the area is cut to the source picture and this canvas, this picture is grown to
    // cover it, and on success sx, sy and dx, dy are stored-picture coordinates. False leaves
    // nothing to copy.
    TVK_TRACE();
    TVK_ASSERT(source);
    // Both stores become private and unflipped, so the returned coordinates index their pixels
    // directly.
    resolvePixels();
    source->resolvePixels();
    // An inverted area would pass the overlap tests below once normalised.
    if (w <= 0 || h <= 0)
        return false;

    // Clip to the source's stored picture, in its picture coordinates.
    const Rect src(sx - source->m_nPictureX, sy - source->m_nPictureY, sx - source->m_nPictureX + w,
                   sy - source->m_nPictureY + h, false);
    const Rect srcData(0, 0, source->m_nPictureWidth, source->m_nPictureHeight, false);
    if (!src.intersects(srcData))
        return false;
    // Source picture at x 2, 10 wide, request sx 0, w 6, dx 5: src runs -2 to 4 and srcPhys 0 to
    // 4, so dx becomes 7, sx 0 and w 4.
    const Rect srcPhys = src.intersection(srcData);
    dx += srcPhys.left - src.left;
    dy += srcPhys.top - src.top;
    sx = srcPhys.left;
    sy = srcPhys.top;
    w = srcPhys.getWidth();
    h = srcPhys.getHeight();
    TVK_ASSERT(srcPhys.left >= src.left);
    TVK_ASSERT(srcPhys.top >= src.top);
    TVK_ASSERT(srcPhys.left + w <= srcData.right);
    TVK_ASSERT(srcPhys.top + h <= srcData.bottom);

    // Clip to this canvas.
    Rect dst(dx, dy, dx + w, dy + h, false);
    // The whole canvas, not just its picture, bounds the destination.
    const Rect dstVirt(0, 0, m_nCanvasWidth, m_nCanvasHeight, false);
    if (!dst.intersects(dstVirt))
        return false;
    const Rect clipped = dst.intersection(dstVirt);
    // The source start moves by as much as the destination was cut at the left or top.
    sx += clipped.left - dst.left;
    sy += clipped.top - dst.top;
    w = clipped.getWidth();
    h = clipped.getHeight();
    dst = clipped;
    TVK_ASSERT(dst.intersection(dstVirt) == dst);

    // Drawing into the empty part of the canvas grows the stored picture
    // rather than losing the pixels.
    Rect picture(m_nPictureX, m_nPictureY, m_nPictureX + m_nPictureWidth, m_nPictureY + m_nPictureHeight,
                 false);
    const bool inside = !picture.isEmpty() && dst.left >= picture.left && dst.top >= picture.top &&
                        dst.right <= picture.right && dst.bottom <= picture.bottom;
    if (!inside) {
        if (picture.isEmpty())
            picture = dst;
        else
            picture.include(dst);
        // Grown to the union of the old picture and the destination, in canvas coordinates:
        // picture (0, 0)-(10, 10) and destination (8, 4)-(14, 6) give (0, 0)-(14, 10).
        cropPicture(picture.left, picture.top, picture.getWidth(), picture.getHeight());
    }

    // Measured from the picture's position after any growth.
    dx = dst.left - m_nPictureX;
    dy = dst.top - m_nPictureY;
    return true;
}

bool Image::canvasToStored(int32_t x, int32_t y, int32_t& px, int32_t& py) const
{
    TVK_TRACE();
    // A 10-wide picture at x 4 with a pending horizontal flip maps canvas x 5 to px 1 and then to
    // 8.
    px = x - m_nPictureX;
    py = y - m_nPictureY;
    if (px < 0 || py < 0 || px >= m_nPictureWidth || py >= m_nPictureHeight)
        return false;
    // A pending flip has mirrored the geometry but not yet the pixels.
    if (m_bFlipH)
        px = m_nPictureWidth - 1 - px;
    if (m_bFlipV)
        py = m_nPictureHeight - 1 - py;
    return true;
}

Color Image::getCanvasPixel(int32_t x, int32_t y)
{
    TVK_TRACE();
    int32_t px, py;
    if (!canvasToStored(x, y, px, py))
        return Color(0, 0, 0, 255);
    PixelLock lock(this);
    return getPixel(px, py);
}

void Image::setCanvasPixel(int32_t x, int32_t y, const Color& color)
{
    TVK_TRACE();
    int32_t px, py;
    if (!canvasToStored(x, y, px, py))
        return;
    PixelLock lock(this);
    setPixel(px, py, color);
}

// Takes stored coordinates and does not lock; its callers here hold a PixelLock. Alpha, when
// present, decides before a colour key, and threshold 0 counts only fully clear pixels.
bool Image::isTransparent(int32_t x, int32_t y, int32_t threshold) const
{
    TVK_TRACE();
    if (hasAlpha())
        return getPixel(x, y).alpha <= threshold;
    if (hasColorKey())
        return getPixel(x, y) == getColorKey();
    return false;
}

bool Image::isTransparentAt(int32_t x, int32_t y, int32_t threshold)
{
    TVK_TRACE();
    // Without alpha or a colour key every point is solid, even off the picture; with either,
    // points off the picture count as transparent.
    if (!hasAlpha() && !hasColorKey())
        return false;
    int32_t px, py;
    if (!canvasToStored(x, y, px, py))
        return true;
    PixelLock lock(this);
    return isTransparent(px, py, threshold);
}

bool Image::isTransparentAtPoint(const Point& p, int32_t threshold)
{
    TVK_TRACE();
    // The casts truncate toward zero, so -0.5 maps to 0.
    return isTransparentAt((int32_t)p.x, (int32_t)p.y, threshold);
}

bool Image::isRowTransparent(int32_t y, int32_t threshold)
{
    TVK_TRACE();
    // The row is in stored-picture coordinates, and pending flips are not applied.
    if (y < 0 || y >= m_nPictureHeight)
        TVK_THROWF(TVK::BadParmException, "Image::isRowTransparent : row %d outside picture of height %d", y,
                   m_nPictureHeight);
    PixelLock lock(this);
    for (int32_t x = 0; x < m_nPictureWidth; ++x) {
        if (!isTransparent(x, y, threshold))
            return false;
    }
    return true;
}

bool Image::isColumnTransparent(int32_t x, int32_t threshold)
{
    TVK_TRACE();
    if (x < 0 || x >= m_nPictureWidth)
        TVK_THROWF(TVK::BadParmException, "Image::isColumnTransparent : column %d outside picture of width %d",
                   x, m_nPictureWidth);
    PixelLock lock(this);
    for (int32_t y = 0; y < m_nPictureHeight; ++y) {
        if (!isTransparent(x, y, threshold))
            return false;
    }
    return true;
}

bool Image::isRowSpanTransparent(int32_t y, int32_t x0, int32_t x1) const
{
    TVK_TRACE();
    if (y < 0 || y >= m_nPictureHeight)
        TVK_THROWF(TVK::BadParmException, "Image::isRowSpanTransparent : row %d outside picture of height %d",
                   y, m_nPictureHeight);
    // The span is half-open and clamped: x0 -5 and x1 100 on a 10-wide row test 0 to 9, and x1 <=
    // x0 tests nothing and gives true.
    x0 = clampTo(x0, 0, m_nPictureWidth);
    x1 = clampTo(x1, 0, m_nPictureWidth);
    const bool keyed = hasColorKey();
    const Color key = keyed ? getColorKey() : Color();
    for (int32_t x = x0; x < x1; ++x) {
        const Color c = getPixel(x, y);
        // No threshold here: a colour key, when set, decides instead of alpha; otherwise only
        // alpha 0 counts.
        if (keyed ? c != key : c.alpha != 0)
            return false;
    }
    return true;
}

bool Image::isColumnSpanTransparent(int32_t x, int32_t y0, int32_t y1) const
{
    TVK_TRACE();
    if (x < 0 || x >= m_nPictureWidth)
        TVK_THROWF(TVK::BadParmException,
                   "Image::isColumnSpanTransparent : column %d outside picture of width %d", x, m_nPictureWidth);
    // Clamped like the row span: half-open, and an empty range gives true.
    y0 = clampTo(y0, 0, m_nPictureHeight);
    y1 = clampTo(y1, 0, m_nPictureHeight);
    const bool keyed = hasColorKey();
    const Color key = keyed ? getColorKey() : Color();
    for (int32_t y = y0; y < y1; ++y) {
        const Color c = getPixel(x, y);
        if (keyed ? c != key : c.alpha != 0)
            return false;
    }
    return true;
}

void Image::swapChannels(int32_t i0, int32_t i1, int32_t i2)
{
    TVK_TRACE();
    // The indices come from animation scripts.
    if (i0 < 0 || i0 > 2 || i1 < 0 || i1 > 2 || i2 < 0 || i2 > 2)
        TVK_THROWF(TVK::BadParmException, "Image::swapChannels : channel indices %d %d %d outside 0..2", i0, i1,
                   i2);
    // Detached so that views sharing the surface keep their colours; pending flips can stay
    // pending, as every pixel changes alike.
    makePixelsPrivate();
    {
        PixelLock lock(this);
        for (int32_t y = 0; y < m_nPictureHeight; ++y) {
            for (int32_t x = 0; x < m_nPictureWidth; ++x) {
                const Color p = getPixel(x, y);
                const uint8_t c[3] = {p.red, p.green, p.blue};
                setPixel(x, y, Color(c[i0], c[i1], c[i2], p.alpha));
            }
        }
    }
    invalidate();
}

void Image::multiplyColor(const Color& k)
{
    TVK_TRACE();
    makePixelsPrivate();
    {
        PixelLock lock(this);
        for (int32_t y = 0; y < m_nPictureHeight; ++y) {
            for (int32_t x = 0; x < m_nPictureWidth; ++x) {
                const Color p = getPixel(x, y);
                // Each channel is scaled by k / 256, so 255 still lowers it slightly (200 * 255 >>
                // 8 = 199) and 0 makes it black; alpha is kept.
                setPixel(x, y,
                         Color((uint8_t)((p.red * k.red) >> 8), (uint8_t)((p.green * k.green) >> 8),
                               (uint8_t)((p.blue * k.blue) >> 8), p.alpha));
            }
        }
    }
    invalidate();
}

void Image::scaleAlpha(int32_t k)
{
    TVK_TRACE();
    // Factors come from themes and scripts; above 255 the product would wrap.
    k = clampTo(k, 0, 255);
    // 255 would still scale by 255/256, so it is treated as no change and skipped.
    if (k == 255)
        return;
    makePixelsPrivate();
    {
        PixelLock lock(this);
        for (int32_t y = 0; y < m_nPictureHeight; ++y) {
            for (int32_t x = 0; x < m_nPictureWidth; ++x) {
                Color p = getPixel(x, y);
                // Clear pixels are left as they are; alpha 200 at k 128 becomes 100.
                if (p.alpha != 0) {
                    p.alpha = (uint8_t)((p.alpha * k) >> 8);
                    setPixel(x, y, p);
                }
            }
        }
    }
    invalidate();
}

void Image::applyAlphaMask(Image* mask)
{
    TVK_TRACE();
    // Sets each pixel's alpha to the mask's alpha at the same stored position, or to its red level
    // when the mask has no alpha; pixels beyond the mask get alpha 0.
    if (!mask)
        TVK_THROW(TVK::BadParmException, "Image::applyAlphaMask : no mask image");
    // The mask is read by position, so both stores must be private and
    // unflipped; writing shared pixels would change the other images too.
    resolvePixels();
    // An image that is its own mask has already been resolved.
    if (mask != this)
        mask->resolvePixels();
    // Gives the image an alpha channel to write into when it has none.
    if (!hasAlpha())
        addAlphaChannel();
    const bool maskAlpha = mask->hasAlpha();
    const int32_t maskW = mask->m_nPictureWidth;
    const int32_t maskH = mask->m_nPictureHeight;
    {
        PixelLock lockThis(this);
        PixelLock lockMask(mask);
        for (int32_t y = 0; y < m_nPictureHeight; ++y) {
            for (int32_t x = 0; x < m_nPictureWidth; ++x) {
                uint8_t a = 0;
                if (x < maskW && y < maskH) {
                    const Color m = mask->getPixel(x, y);
                    a = maskAlpha ? m.alpha : m.red;
                }
                Color p = getPixel(x, y);
                p.alpha = a;
                setPixel(x, y, p);
            }
        }
    }
    invalidate();
    touch();
}

TVK::SmartPtr<Image> ImageFactory::load(const TVK::String& name)
{
    TVK_TRACE();
    // Both forwarders hand the call to the factory's own loadImage or hasImage.
    return loadImage(name);
}

bool ImageFactory::exists(const TVK::String& name)
{
    TVK_TRACE();
    return hasImage(name);
}

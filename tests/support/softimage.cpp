/*
 * Implements software images for tests. SoftSurface is a pixel buffer, owned or borrowed, in a 24-
 * or 32-bit format whose channels are whole bytes, and converts between stored bytes and Color one
 * pixel at a time. SoftImage shares a SoftSurface through a smart pointer and views a
 * picture-sized window of it at its surface offset; drawing reads and writes Colors through that
 * window, and operations needing a private copy build a fresh surface and install it with
 * setSurface. Counters record writes, touches and invalidations for tests to check.
 * SoftImageFactory creates these images but loads none.
 */
#include "softimage.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

// Shift of a byte-aligned 8-bit channel mask; -1 for no channel.
int32_t maskShift(uint32_t mask)
{
    // Zero means no channel (-1); any other mask must be exactly eight set bits starting on a byte
    // boundary, else -2: 0x0000FF00 gives 8, 0x00000FF0 gives -2.
    if (mask == 0)
        return -1;
    int32_t shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return mask == 0xFF && shift % 8 == 0 ? shift : -2;
}

uint8_t channel(uint32_t word, uint32_t mask, uint8_t absent)
{
    const int32_t shift = maskShift(mask);
    // A missing or unusable channel reads as absent.
    return shift < 0 ? absent : (uint8_t)((word & mask) >> shift);
}

uint32_t place(uint8_t value, uint32_t mask)
{
    const int32_t shift = maskShift(mask);
    // A missing channel writes no bits.
    return shift < 0 ? 0 : ((uint32_t)value << shift);
}

SoftImage* asSoft(Image* image)
{
    // dynamic_cast gives null for any Image that is not a SoftImage.
    SoftImage* soft = dynamic_cast<SoftImage*>(image);
    TVK_ASSERT(soft);
    return soft;
}

} // namespace

PixelFormat softAlphaFormat()
{
    // Fields are bits per pixel, then alpha, red, green and blue masks; with the little-endian
    // byte assembly in get and set, the bytes in memory are red, green, blue, alpha.
    return PixelFormat{32, 0xFF000000u, 0x000000FFu, 0x0000FF00u, 0x00FF0000u};
}

PixelFormat softPlainFormat()
{
    // Three bytes per pixel, red, green, blue, with no alpha mask.
    return PixelFormat{24, 0, 0x000000FFu, 0x0000FF00u, 0x00FF0000u};
}

SoftSurface::SoftSurface(int32_t width, int32_t height, bool alpha)
{
    TVK_TRACE();
    init(width, height, alpha ? softAlphaFormat() : softPlainFormat());
    // An owned buffer is zero-filled, with rows packed at width times bytes per pixel.
    m_own.assign((size_t)m_nPitch * (size_t)height, 0);
    m_pPixels = m_own.data();
}

SoftSurface::SoftSurface(int32_t width, int32_t height, const PixelFormat& format)
{
    TVK_TRACE();
    init(width, height, format);
    m_own.assign((size_t)m_nPitch * (size_t)height, 0);
    m_pPixels = m_own.data();
}

// The buffer is borrowed, not copied, so the caller keeps it alive; a null buffer is accepted only
// for an empty size, and the pitch may exceed the row width but not fall below it.
SoftSurface::SoftSurface(void* pixels, int32_t width, int32_t height, const PixelFormat& format, int32_t pitch)
{
    TVK_TRACE();
    init(width, height, format);
    if (!pixels && width > 0 && height > 0)
        TVK_THROW(TVK::BadParmException, "SoftSurface : no pixel buffer");
    if (pitch < m_nPitch)
        TVK_THROWF(TVK::BadParmException, "SoftSurface : pitch %d below %d bytes per row", pitch, m_nPitch);
    m_nPitch = pitch;
    m_pPixels = (uint8_t*)pixels;
}

void SoftSurface::init(int32_t width, int32_t height, const PixelFormat& format)
{
    TVK_TRACE();
    if (width < 0 || height < 0)
        TVK_THROWF(TVK::BadParmException, "SoftSurface : bad size %dx%d", width, height);
    if (format.bitsPerPixel != 24 && format.bitsPerPixel != 32)
        TVK_THROWF(TVK::BadParmException, "SoftSurface : %d bits per pixel not supported", format.bitsPerPixel);
    const uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask, format.alphaMask};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t shift = maskShift(masks[i]);
        // Rejects unaligned masks, masks outside the pixel (an alpha of 0xFF000000 with 24 bits
        // gives 24 + 8 > 24) and a missing red, green or blue; alpha alone may be absent, since -1
        // + 8 stays in range.
        if (shift == -2 || shift + 8 > format.bitsPerPixel || (i < 3 && shift < 0))
            TVK_THROWF(TVK::BadParmException, "SoftSurface : channel mask %08X not supported", masks[i]);
    }
    m_pPixels = nullptr;
    m_nWidth = width;
    m_nHeight = height;
    m_nBytesPerPixel = format.bitsPerPixel / 8;
    m_nPitch = width * m_nBytesPerPixel;
    m_format = format;
}

uint8_t* SoftSurface::at(int32_t x, int32_t y) const
{
    TVK_ASSERT(x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight);
    return m_pPixels + (size_t)y * (size_t)m_nPitch + (size_t)x * (size_t)m_nBytesPerPixel;
}

Color SoftSurface::get(int32_t x, int32_t y) const
{
    TVK_TRACE();
    const uint8_t* p = at(x, y);
    uint32_t word = 0;
    // Byte i of the pixel becomes bits 8i to 8i+7 of the word.
    for (int32_t i = 0; i < m_nBytesPerPixel; ++i)
        word |= (uint32_t)p[i] << (8 * i);
    // A format without alpha reads as opaque.
    return Color(channel(word, m_format.redMask, 0), channel(word, m_format.greenMask, 0),
                 channel(word, m_format.blueMask, 0), channel(word, m_format.alphaMask, 255));
}

void SoftSurface::set(int32_t x, int32_t y, const Color& color)
{
    TVK_TRACE();
    uint8_t* p = at(x, y);
    const uint32_t word = place(color.red, m_format.redMask) | place(color.green, m_format.greenMask) |
                          place(color.blue, m_format.blueMask) | place(color.alpha, m_format.alphaMask);
    for (int32_t i = 0; i < m_nBytesPerPixel; ++i)
        p[i] = (uint8_t)(word >> (8 * i));
}

SoftImage::SoftImage()
    : m_fScale(1.0f), m_bColorKey(false), m_nAlpha(255), m_nLockDepth(0), m_nWrites(0), m_nTouches(0),
      m_nInvalidates(0)
{
    TVK_TRACE();
}

SoftImage::SoftImage(int32_t width, int32_t height, bool alpha) : SoftImage()
{
    TVK_TRACE();
    // Sizes below 1 are raised to 1.
    setSurface(new SoftSurface(width < 1 ? 1 : width, height < 1 ? 1 : height, alpha), false);
}

SoftImage::SoftImage(void* pixels, int32_t width, int32_t height, const PixelFormat& format, int32_t pitch)
    : SoftImage()
{
    TVK_TRACE();
    setSurface(new SoftSurface(pixels, width, height, format, pitch), false);
}

void SoftImage::setSurface(const TVK::SmartPtr<SoftSurface>& surface, bool keepCanvas)
{
    TVK_TRACE();
    m_surface = surface;
    // The view is reset to the whole new surface; the canvas follows too unless keepCanvas.
    setSurfaceOffset(0, 0);
    setPictureSize(surface->getWidth(), surface->getHeight());
    if (!keepCanvas)
        setCanvas(0, 0, surface->getWidth(), surface->getHeight());
}

void SoftImage::convertPicture(const PixelFormat& format)
{
    TVK_TRACE();
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    const int32_t w = getPictureWidth();
    const int32_t h = getPictureHeight();
    // Copies only the picture window, so the result is an unshared surface of picture size;
    // detachSurface relies on this by converting to the same format.
    TVK::SmartPtr<SoftSurface> fresh(new SoftSurface(w, h, format));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            fresh->set(x, y, m_surface->get(ox + x, oy + y));
    }
    setSurface(fresh, true);
    ++m_nWrites;
}

void SoftImage::setScale(float scale)
{
    TVK_TRACE();
    m_fScale = scale;
}

float SoftImage::getScale() const
{
    TVK_TRACE();
    return m_fScale;
}

template <class Op>
bool SoftImage::forEachClipped(Image* source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                               int32_t y, Op op)
{
    TVK_TRACE();
    SoftImage* src = asSoft(source);
    // The position is given for the source's hot spot.
    x -= src->getHotspotX();
    y -= src->getHotspotY();
    // When clipBlit reports nothing to draw, nothing is read, written or counted.
    if (!clipBlit(src, sx, sy, w, h, x, y))
        return false;
    int32_t sox, soy, dox, doy;
    src->getSurfaceOffset(&sox, &soy);
    getSurfaceOffset(&dox, &doy);
    // Read first, so that a blit of an image onto itself sees the old pixels.
    std::vector<Color> pixels;
    pixels.reserve((size_t)w * (size_t)h);
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i)
            pixels.push_back(src->m_surface->get(sox + sx + i, soy + sy + j));
    }
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const int32_t px = dox + x + i;
            const int32_t py = doy + y + j;
            // op receives the source colour and the current destination colour and returns the
            // colour to store.
            m_surface->set(px, py, op(pixels[(size_t)j * (size_t)w + (size_t)i], m_surface->get(px, py)));
        }
    }
    ++m_nWrites;
    return true;
}

void SoftImage::blitRect(Image* source, const Rect& rect, int32_t x, int32_t y)
{
    TVK_TRACE();
    SoftImage* src = asSoft(source);
    const bool srcAlpha = src->hasAlpha();
    const bool keyed = src->m_bColorKey;
    const Color key = src->m_colorKey;
    const int32_t surfaceAlpha = src->m_nAlpha;
    forEachClipped(src, rect.left, rect.top, rect.getWidth(), rect.getHeight(), x, y,
                   [&](const Color& s, const Color& d) {
                       // The key matches on red, green and blue only; keyed pixels leave the
                       // destination unchanged.
                       if (keyed && s.red == key.red && s.green == key.green && s.blue == key.blue)
                           return d;
                       // The weight is the source pixel's alpha, or the image's surface alpha when
                       // the source has no alpha channel: a=128, s.red=200, d.red=100 gives (25600
                       // + 12700) / 255 = 150.
                       const int32_t a = srcAlpha ? s.alpha : surfaceAlpha;
                       Color out((uint8_t)((s.red * a + d.red * (255 - a)) / 255),
                                 (uint8_t)((s.green * a + d.green * (255 - a)) / 255),
                                 (uint8_t)((s.blue * a + d.blue * (255 - a)) / 255), d.alpha);
                       // A source with alpha keeps the destination's alpha; one without makes the
                       // result opaque.
                       if (!srcAlpha)
                           out.alpha = 255;
                       return out;
                   });
}

void SoftImage::copyRectFrom(Image* source, const Rect& rect, int32_t x, int32_t y)
{
    TVK_TRACE();
    forEachClipped(source, rect.left, rect.top, rect.getWidth(), rect.getHeight(), x, y,
                   [](const Color& s, const Color&) { return s; });
}

void SoftImage::blendRectFrom(Image* source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y)
{
    TVK_TRACE();
    forEachClipped(source, sx, sy, w, h, x, y, [](const Color& s, const Color& d) {
        if (s.alpha == 0)
            return d;
        // Destination alpha is capped at 255 minus the source alpha, so the total t stays within
        // 255, and t is at least the source alpha, so never 0. For s=(255,0,0,100) over opaque
        // blue, da=155, t=255 and the result is (100,0,155,255).
        int32_t da = d.alpha;
        if (da > 255 - s.alpha)
            da = 255 - s.alpha;
        const int32_t t = da + s.alpha;
        return Color((uint8_t)((d.red * da + s.red * s.alpha) / t), (uint8_t)((d.green * da + s.green * s.alpha) / t),
                     (uint8_t)((d.blue * da + s.blue * s.alpha) / t), (uint8_t)(t > 255 ? 255 : t));
    });
}

void SoftImage::fill(const Color& color)
{
    TVK_TRACE();
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    for (int32_t y = 0; y < getPictureHeight(); ++y) {
        for (int32_t x = 0; x < getPictureWidth(); ++x)
            m_surface->set(ox + x, oy + y, color);
    }
    ++m_nWrites;
}

PixelFormat SoftImage::getPixelFormat() const
{
    TVK_TRACE();
    TVK_ASSERT(m_surface);
    return m_surface->getFormat();
}

TVK::SmartPtr<Image> SoftImage::convertToFormat(const PixelFormat& format)
{
    TVK_TRACE();
    // The copy starts on this image's surface and window and then converts, which gives it a fresh
    // surface in the new format and leaves this image untouched.
    TVK::SmartPtr<SoftImage> copy(new SoftImage());
    copy->m_surface = m_surface;
    copy->setSurfaceOffset(0, 0);
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    copy->setSurfaceOffset(ox, oy);
    copy->setPictureSize(getPictureWidth(), getPictureHeight());
    copy->convertPicture(format);
    copy->copyGeometryFrom(this);
    return copy;
}

bool SoftImage::hasAlpha() const
{
    TVK_TRACE();
    return m_surface && m_surface->hasAlpha();
}

bool SoftImage::hasColorKey() const
{
    TVK_TRACE();
    return m_bColorKey;
}

void SoftImage::setColorKey(const Color& key)
{
    TVK_TRACE();
    m_bColorKey = true;
    // The key's alpha is forced to 255; blitRect compares only its colour.
    m_colorKey = Color(key.red, key.green, key.blue, 255);
}

Color SoftImage::getColorKey() const
{
    TVK_TRACE();
    return m_colorKey;
}

void SoftImage::addAlphaChannel()
{
    TVK_TRACE();
    resolvePixels();
    convertPicture(softAlphaFormat());
}

void SoftImage::removeAlphaChannel()
{
    TVK_TRACE();
    resolvePixels();
    convertPicture(softPlainFormat());
}

void SoftImage::setAlpha(int32_t alpha)
{
    TVK_TRACE();
    m_nAlpha = alpha;
}

int32_t SoftImage::getAlpha() const
{
    TVK_TRACE();
    // With an alpha channel, blitRect weighs by pixel alpha and not by this value, so 255 is
    // reported.
    return hasAlpha() ? 255 : m_nAlpha;
}

void SoftImage::touch()
{
    TVK_TRACE();
    ++m_nTouches;
}

void SoftImage::invalidate()
{
    TVK_TRACE();
    ++m_nInvalidates;
}

void SoftImage::shareSurface(Image* source)
{
    TVK_TRACE();
    // Offset and picture size are not changed, and pixel writes show through both images until one
    // of them gets a fresh surface.
    m_surface = asSoft(source)->m_surface;
}

void SoftImage::cropPicture(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TVK_TRACE();
    if (w < 0 || h < 0)
        TVK_THROWF(TVK::BadParmException, "SoftImage::cropPicture : negative size %dx%d", w, h);
    // An image without a surface crops into the alpha format; uncovered areas stay zero-filled.
    const PixelFormat format = m_surface ? m_surface->getFormat() : softAlphaFormat();
    TVK::SmartPtr<SoftSurface> fresh(new SoftSurface(w, h, format));
    int32_t ox, oy, px, py;
    getSurfaceOffset(&ox, &oy);
    getPictureOffset(&px, &py);
    // The old picture lands at its canvas position relative to (x, y).
    for (int32_t j = 0; j < getPictureHeight(); ++j) {
        for (int32_t i = 0; i < getPictureWidth(); ++i) {
            // A 4 x 4 picture at picture offset (2, 3) cropped at (1, 1) puts its pixel (0, 0) at
            // (1, 2); pixels falling outside w x h are dropped.
            const int32_t nx = px - x + i;
            const int32_t ny = py - y + j;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                fresh->set(nx, ny, m_surface->get(ox + i, oy + j));
        }
    }
    // The canvas size is captured before the surface is replaced and passed back unchanged.
    const int32_t canvasW = getWidth();
    const int32_t canvasH = getHeight();
    setSurface(fresh, true);
    setCanvas(x, y, canvasW, canvasH);
    ++m_nWrites;
}

void SoftImage::loadPicture(const PictureSources& found, bool convert, bool companion)
{
    TVK_TRACE();
    TVK_THROWF(TVK::ResourceException, "SoftImage::loadPicture : no resources here for '%s'", found.name.c_str());
}

Color SoftImage::getPixel(int32_t x, int32_t y) const
{
    TVK_TRACE();
    // Pixel access requires lock(); the lock depth allows nested locks, each matched by unlock().
    TVK_ASSERT(m_nLockDepth > 0);
    TVK_ASSERT(x >= 0 && y >= 0 && x < getPictureWidth() && y < getPictureHeight());
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    return m_surface->get(ox + x, oy + y);
}

void SoftImage::setPixel(int32_t x, int32_t y, const Color& color)
{
    TVK_TRACE();
    TVK_ASSERT(m_nLockDepth > 0);
    TVK_ASSERT(x >= 0 && y >= 0 && x < getPictureWidth() && y < getPictureHeight());
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    m_surface->set(ox + x, oy + y, color);
    ++m_nWrites;
}

void SoftImage::lock()
{
    TVK_TRACE();
    ++m_nLockDepth;
}

void SoftImage::unlock()
{
    TVK_TRACE();
    TVK_ASSERT(m_nLockDepth > 0);
    --m_nLockDepth;
}

void SoftImage::detachSurface()
{
    TVK_TRACE();
    TVK_ASSERT(m_surface);
    convertPicture(m_surface->getFormat());
}

void SoftImage::flipPixelsHorizontal()
{
    TVK_TRACE();
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    const int32_t w = getPictureWidth();
    for (int32_t y = 0; y < getPictureHeight(); ++y) {
        // Only the left half is visited, each step swapping a pair: with w = 5, columns 0 and 1
        // swap with 4 and 3 and column 2 stays.
        for (int32_t x = 0; x < w / 2; ++x) {
            const Color a = m_surface->get(ox + x, oy + y);
            m_surface->set(ox + x, oy + y, m_surface->get(ox + w - 1 - x, oy + y));
            m_surface->set(ox + w - 1 - x, oy + y, a);
        }
    }
    ++m_nWrites;
}

void SoftImage::flipPixelsVertical()
{
    TVK_TRACE();
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    const int32_t h = getPictureHeight();
    for (int32_t y = 0; y < h / 2; ++y) {
        for (int32_t x = 0; x < getPictureWidth(); ++x) {
            const Color a = m_surface->get(ox + x, oy + y);
            m_surface->set(ox + x, oy + y, m_surface->get(ox + x, oy + h - 1 - y));
            m_surface->set(ox + x, oy + h - 1 - y, a);
        }
    }
    ++m_nWrites;
}

TVK::SmartPtr<Image> SoftImageFactory::loadImage(const TVK::String& name)
{
    TVK_TRACE();
    // The plain factory has no resources, so every load throws.
    TVK_THROWF(TVK::ResourceException, "SoftImageFactory::loadImage : no resources here for '%s'", name.c_str());
}

bool SoftImageFactory::hasImage(const TVK::String& name)
{
    TVK_TRACE();
    return false;
}

TVK::SmartPtr<Image> SoftImageFactory::loadImageWithFlags(const TVK::String& name, bool convert)
{
    TVK_TRACE();
    return loadImage(name);
}

TVK::SmartPtr<Image> SoftImageFactory::createImageFromPixels(void* pixels, int32_t width, int32_t height,
                                                             int32_t bitsPerPixel, int32_t pitch,
                                                             uint32_t redMask, uint32_t greenMask,
                                                             uint32_t blueMask, uint32_t alphaMask)
{
    TVK_TRACE();
    // The masks are reordered into PixelFormat's field order, alpha first.
    const PixelFormat format{bitsPerPixel, alphaMask, redMask, greenMask, blueMask};
    return TVK::SmartPtr<Image>(new SoftImage(pixels, width, height, format, pitch));
}

TVK::SmartPtr<Image> SoftImageFactory::createImage(int32_t width, int32_t height, bool alpha)
{
    TVK_TRACE();
    return TVK::SmartPtr<Image>(new SoftImage(width, height, alpha));
}

TVK::SmartPtr<Image> SoftImageFactory::createEmptyImage()
{
    TVK_TRACE();
    return TVK::SmartPtr<Image>(new SoftImage());
}

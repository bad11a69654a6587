// Pictures over SDL surfaces: the engine's Image for the SDL platform.
#include "sdl_image.h"

#include "gameapp.h"
#include "pixellock.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cstring>
#include <vector>

// ---- SDLImage

SDLImage::SDLImage(const ResourceChain& resources, const TVK::String& name, bool convert, bool companion)
{
    TVK_TRACE();
    // init runs before loadByName so that the pixel pointer, pitch, lock depth and driver data all
    // start out null or zero whatever loading then does.
    init();
    loadByName(resources, name, convert, companion);
}

SDLImage::SDLImage()
{
    TVK_TRACE();
    init();
}

// The SDL surface is wrapped in a new Surface that covers its whole size. A null surface throws
// AssertFailException "pSurf". The bool is never read.
SDLImage::SDLImage(SDL_Surface* surface, bool unused)
{
    TVK_TRACE();
    init();
    if (!surface)
        TVK_THROW(TVK::AssertFailException, "pSurf");
    setSDLSurface(surface);
}

// Sizes below 1 become 1, so a 0 x 5 request makes a 1 x 5 picture. A FatalErrorException from
// createSDLSurface is thrown again with the size and SDL's error text.
SDLImage::SDLImage(int32_t width, int32_t height, bool alpha, bool clear)
{
    TVK_TRACE();
    init();
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    SDL_Surface* surface;
    try {
        surface = createSDLSurface(width, height, getDriverPixelFormat(alpha), "SDLImage::SDLImage");
    } catch (const TVK::FatalErrorException&) {
        TVK_THROWF(TVK::FatalErrorException, "SDLImage::SDLImage failed for %dx%d [%s]", width, height,
                   SDL_GetError());
    }
    setSDLSurface(surface);
    // Only an alpha picture is cleared, to transparent black; without alpha no fill is made.
    if (alpha && clear)
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
}

// The view shares the source's Surface, so both draw the same pixels. It starts at rect's top-left
// corner, and its picture and canvas are rect's size. A null source throws AssertFailException; a
// source that is not an SDLImage throws BadParmException from shareSurface.
SDLImage::SDLImage(const TVK::SmartPtr<Image>& source, const Rect& rect)
{
    TVK_TRACE();
    init();
    if (!source)
        TVK_THROW(TVK::AssertFailException, "pImage");
    shareSurface(source.get());
    setSurfaceOffset(rect.left, rect.top);
    setPictureSize(rect.getWidth(), rect.getHeight());
    setCanvas(0, 0, rect.getWidth(), rect.getHeight());
    setSharedPixels(true);
}

SDLImage::~SDLImage()
{
    TVK_TRACE();
    // Only the driver data is deleted here; the Surface goes with the m_surface smart pointer.
    delete m_pDriverData;
}

void SDLImage::init()
{
    TVK_TRACE();
    m_pPixels = nullptr;
    m_nPitch = 0;
    m_nLockDepth = 0;
    m_pDriverData = nullptr;
}

Surface& SDLImage::surface() const
{
    TVK_TRACE();
    // Every accessor below that goes through surface() throws BadStateException, naming the image,
    // while the image has no Surface.
    if (!m_surface)
        TVK_THROWF(TVK::BadStateException, "SDLImage : image '%s' has no pixels", getName().c_str());
    return *m_surface;
}

// Resets the offset to (0, 0) and makes the picture and canvas the new surface's full size. A null
// surface gives 0 x 0, and later calls to surface() will throw.
void SDLImage::setSurface(const TVK::SmartPtr<Surface>& surface)
{
    TVK_TRACE();
    m_surface = surface;
    setSurfaceOffset(0, 0);
    const int32_t w = surface ? surface->getWidth() : 0;
    const int32_t h = surface ? surface->getHeight() : 0;
    setPictureSize(w, h);
    setCanvas(0, 0, w, h);
}

void SDLImage::setSDLSurface(SDL_Surface* surface)
{
    TVK_TRACE();
    setSurface(TVK::SmartPtr<Surface>(new Surface(surface)));
}

const SDL_PixelFormat* SDLImage::getSurfaceFormat() const
{
    TVK_TRACE();
    return surface().getFormat();
}

SDL_Surface* SDLImage::getSDLSurface()
{
    TVK_TRACE();
    return surface().getSDLSurface();
}

void SDLImage::setDriverData(DrvImageData* data)
{
    TVK_TRACE();
    // Setting the same pointer again keeps it alive; any other pointer frees the old data, and the
    // image then owns the new one.
    if (data != m_pDriverData)
        delete m_pDriverData;
    m_pDriverData = data;
}

void SDLImage::setScale(float scale)
{
    TVK_TRACE();
    surface().setScale(scale);
}

float SDLImage::getScale() const
{
    TVK_TRACE();
    return surface().getScale();
}

// The target point is moved back by the source's hot spot. When clipBlit returns false, nothing is
// drawn and nothing is marked. Either image may be a view into a larger shared surface, so its
// surface offset is added: with a source offset of (10, 20) and rect.left 3, SDL reads from x 13.
void SDLImage::blitOrCopy(Image* source, const Rect& rect, int32_t x, int32_t y, bool copy)
{
    TVK_TRACE();
    SDLImage* from = dynamic_cast<SDLImage*>(source);
    if (!from)
        TVK_THROW(TVK::BadParmException, "SDLImage::blitRect : the source is not an SDL image");
    x -= from->getHotspotX();
    y -= from->getHotspotY();
    int32_t sx = rect.left;
    int32_t sy = rect.top;
    int32_t w = rect.right - rect.left;
    int32_t h = rect.bottom - rect.top;
    if (!clipBlit(from, sx, sy, w, h, x, y))
        return;
    int32_t fromX, fromY, toX, toY;
    from->getSurfaceOffset(&fromX, &fromY);
    getSurfaceOffset(&toX, &toY);
    SDL_Surface* src = from->getSDLSurface();
    SDL_Surface* dst = getSDLSurface();
    if (copy) {
        copySurfaceRect(src, dst, fromX + sx, fromY + sy, w, h, toX + x, toY + y);
    } else {
        SDL_Rect a = {(Sint16)(fromX + sx), (Sint16)(fromY + sy), (Uint16)w, (Uint16)h};
        SDL_Rect b = {(Sint16)(toX + x), (Sint16)(toY + y), 0, 0};
        // Unlike copySurfaceRect, SDL_UpperBlit applies the source surface's alpha and colour-key
        // settings.
        SDL_UpperBlit(src, &a, dst, &b);
    }
    // markModified runs after either path, so users of the old pixels can tell that they changed.
    surface().markModified();
}

void SDLImage::blitRect(Image* source, const Rect& rect, int32_t x, int32_t y)
{
    TVK_TRACE();
    blitOrCopy(source, rect, x, y, false);
}

void SDLImage::copyRectFrom(Image* source, const Rect& rect, int32_t x, int32_t y)
{
    TVK_TRACE();
    blitOrCopy(source, rect, x, y, true);
}

void SDLImage::fill(const Color& color)
{
    TVK_TRACE();
    SDL_Surface* s = getSDLSurface();
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    // The fill covers only the picture's rectangle inside the surface, so filling a view leaves
    // the rest of the shared surface unchanged.
    SDL_Rect r = {(Sint16)ox, (Sint16)oy, (Uint16)getPictureWidth(), (Uint16)getPictureHeight()};
    SDL_FillRect(s, &r, colorToPixel(color, s->format));
    surface().markModified();
}

PixelFormat SDLImage::getPixelFormat() const
{
    TVK_TRACE();
    const SDL_PixelFormat* f = surface().getFormat();
    PixelFormat format;
    format.bitsPerPixel = f->BitsPerPixel;
    format.alphaMask = f->Amask;
    format.redMask = f->Rmask;
    format.greenMask = f->Gmask;
    format.blueMask = f->Bmask;
    return format;
}

TVK::SmartPtr<Image> SDLImage::convertToFormat(const PixelFormat& format)
{
    TVK_TRACE();
    // The 1 x 1 surface exists only to supply an SDL_PixelFormat for the requested layout. It is
    // freed whether or not the conversion succeeds.
    SDL_Surface* model = createSDLSurface(1, 1, format, "SDL_CreateRGBSurface");
    // The whole SDL surface behind the image is converted, not just the picture's rectangle.
    // copyGeometryFrom then copies this image's geometry onto the result.
    SDL_Surface* converted = SDL_ConvertSurface(getSDLSurface(), model->format, 0);
    SDL_FreeSurface(model);
    if (!converted)
        TVK_THROWF(TVK::FatalErrorException, "SDL_ConvertSurface failed : %s", SDL_GetError());
    TVK::SmartPtr<Image> result(new SDLImage(converted, false));
    result->copyGeometryFrom(this);
    return result;
}

bool SDLImage::hasAlpha() const
{
    TVK_TRACE();
    return surface().hasAlpha();
}

bool SDLImage::hasColorKey() const
{
    TVK_TRACE();
    return surface().hasColorKey();
}

void SDLImage::setColorKey(const Color& key)
{
    TVK_TRACE();
    surface().setColorKey(key);
}

Color SDLImage::getColorKey() const
{
    TVK_TRACE();
    return surface().getColorKey();
}

void SDLImage::addAlphaChannel()
{
    TVK_TRACE();
    resolvePixels();
    surface().addAlpha();
    surface().markModified();
}

void SDLImage::removeAlphaChannel()
{
    TVK_TRACE();
    resolvePixels();
    surface().removeAlpha();
    surface().markModified();
}

void SDLImage::setAlpha(int32_t alpha)
{
    TVK_TRACE();
    surface().setAlpha(alpha);
}

int32_t SDLImage::getAlpha() const
{
    TVK_TRACE();
    return surface().getAlpha();
}

void SDLImage::touch()
{
    TVK_TRACE();
    if (m_pDriverData) {
        GameApp* app = GameApp::getApp();
        // Stamps the driver data with the current frame count, or 0 when there is no app. An image
        // without driver data is left alone.
        m_pDriverData->changeStamp = app ? app->getFrameCount() : 0;
    }
}

void SDLImage::invalidate()
{
    TVK_TRACE();
    surface().markModified();
}

void SDLImage::blendRectFrom(Image* source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y)
{
    TVK_TRACE();
    // The source only needs Image's getPixel, so any Image can be used here, not just an SDLImage.
    TVK_ASSERT(source);
    x -= source->getHotspotX();
    y -= source->getHotspotY();
    if (!clipBlit(source, sx, sy, w, h, x, y))
        return;
    {
        PixelLock<Image> lockThis(this);
        PixelLock<Image> lockSource(source);
        for (int32_t j = 0; j < h; ++j) {
            for (int32_t i = 0; i < w; ++i) {
                const Color s = source->getPixel(sx + i, sy + j);
                // A fully transparent source pixel leaves the destination as it is. This also
                // keeps t at 1 or more, so the division below never divides by zero.
                if (s.alpha == 0)
                    continue;
                const Color d = getPixel(x + i, y + j);
                // The destination's share is capped at what the source leaves over, so t never
                // exceeds 255. Example: source (255,0,0,128) over (0,0,255,255) gives da 127 and t
                // 255, so red is 128, blue is 127 and alpha is 255.
                const int32_t da = d.alpha < 255 - s.alpha ? d.alpha : 255 - s.alpha;
                const int32_t t = da + s.alpha;
                const Color out((uint8_t)((d.red * da + s.red * s.alpha) / t),
                                (uint8_t)((d.green * da + s.green * s.alpha) / t),
                                (uint8_t)((d.blue * da + s.blue * s.alpha) / t), (uint8_t)(t > 255 ? 255 : t));
                setPixel(x + i, y + j, out);
            }
        }
    }
    // markModified runs only after both locks have been released at the end of the block above.
    surface().markModified();
}

void SDLImage::shareSurface(Image* source)
{
    TVK_TRACE();
    SDLImage* from = dynamic_cast<SDLImage*>(source);
    if (!from)
        TVK_THROW(TVK::BadParmException, "SDLImage::shareSurface : the source is not an SDL image");
    // Only the Surface pointer is copied. The offset, picture size and canvas are left for the
    // caller to set, as the view constructor does.
    m_surface = from->m_surface;
}

void SDLImage::cropPicture(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TVK_TRACE();
    if (w < 0 || h < 0)
        TVK_THROWF(TVK::BadParmException, "SDLImage::cropPicture : negative size %dx%d", w, h);
    // The scale, offsets and canvas size are read now, because setSDLSurface below resets all of
    // them to the new surface.
    const float scale = surface().getScale();
    SDL_Surface* cropped = createSDLSurface(w, h, getDriverPixelFormat(hasAlpha()), "SDLImage::cropPicture");
    int32_t ox, oy, px, py;
    getSurfaceOffset(&ox, &oy);
    getPictureOffset(&px, &py);
    const int32_t canvasW = getWidth();
    const int32_t canvasH = getHeight();
    try {
        // The picture lands at its canvas offset minus the crop origin. A picture at (4, 6)
        // cropped from (10, 10) is copied to (-6, -4). If the copy throws, the new surface is
        // freed before the exception passes on.
        copySurfaceRect(getSDLSurface(), cropped, ox, oy, getPictureWidth(), getPictureHeight(), px - x, py - y);
    } catch (...) {
        SDL_FreeSurface(cropped);
        throw;
    }
    setSDLSurface(cropped);
    // The scale belongs to the picture, not to the pixel store it had.
    m_surface->setScale(scale);
    // The canvas gets back its old size, with the crop origin as its first two arguments.
    setCanvas(x, y, canvasW, canvasH);
}

void SDLImage::loadPicture(const PictureSources& found, bool convert, bool companion)
{
    TVK_TRACE();
    setSurface(TVK::SmartPtr<Surface>(new Surface(found, convert, companion)));
}

void SDLImage::checkPosition(int32_t x, int32_t y, const char* operation) const
{
    TVK_TRACE();
    // Reading or writing pixels needs an active lock, which supplies m_pPixels, and picture
    // coordinates inside the picture; anything else throws.
    if (!m_pPixels)
        TVK_THROWF(TVK::BadStateException, "%s : image not locked", operation);
    if (x < 0 || y < 0 || x >= getPictureWidth() || y >= getPictureHeight())
        TVK_THROWF(TVK::BadParmException, "%s : pixel (%d, %d) outside the %dx%d picture", operation, x, y,
                   getPictureWidth(), getPictureHeight());
}

Color SDLImage::getPixel(int32_t x, int32_t y) const
{
    TVK_TRACE();
    checkPosition(x, y, "SDLImage::getPixel");
    const SDL_PixelFormat* format = surface().getFormat();
    const int32_t bytes = format->BytesPerPixel;
    // m_pPixels points at the picture's top-left corner, from the lockRect in getPixelPointer.
    // With pitch 256 and 4 bytes per pixel, (3, 2) is read at byte offset 524.
    return pixelToColor(readPixelValue(m_pPixels + y * m_nPitch + x * bytes, bytes), format);
}

void SDLImage::setPixel(int32_t x, int32_t y, const Color& color)
{
    TVK_TRACE();
    checkPosition(x, y, "SDLImage::setPixel");
    const SDL_PixelFormat* format = surface().getFormat();
    const int32_t bytes = format->BytesPerPixel;
    writePixelValue(m_pPixels + y * m_nPitch + x * bytes, bytes, colorToPixel(color, format));
}

// Each call locks the picture's rectangle again, replaces the pointer and raises the depth by one.
// Every lock needs a matching unlock; PixelLock pairs them for a scope.
void SDLImage::lock()
{
    TVK_TRACE();
    uint8_t* pixels;
    int32_t pitch;
    getPixelPointer(&pixels, &pitch);
    m_pPixels = pixels;
    m_nPitch = pitch;
    ++m_nLockDepth;
}

void SDLImage::unlock()
{
    TVK_TRACE();
    // An unlock with no lock held does nothing. Otherwise the surface is unlocked once per call,
    // and the pointer is cleared only when the last lock is released.
    if (m_nLockDepth <= 0)
        return;
    surface().unlockRect();
    if (--m_nLockDepth == 0)
        m_pPixels = nullptr;
}

void SDLImage::getPixelPointer(uint8_t** pixels, int32_t* pitch)
{
    TVK_TRACE();
    int32_t ox, oy;
    getSurfaceOffset(&ox, &oy);
    surface().lockRect(Rect(ox, oy, ox + getPictureWidth(), oy + getPictureHeight(), false), pixels, pitch);
}

// Replaces a possibly shared surface with one that holds only this picture. It keeps the same bits
// and masks, then copies the palette, per-surface alpha, colour key and scale, and finally
// restores the canvas around the picture's offset.
void SDLImage::detachSurface()
{
    TVK_TRACE();
    Surface& old = surface();
    SDL_Surface* oldSurface = old.getSDLSurface();
    const SDL_PixelFormat* f = oldSurface->format;
    PixelFormat format;
    format.bitsPerPixel = f->BitsPerPixel;
    format.alphaMask = f->Amask;
    format.redMask = f->Rmask;
    format.greenMask = f->Gmask;
    format.blueMask = f->Bmask;
    SDL_Surface* copy = createSDLSurface(getPictureWidth(), getPictureHeight(), format, "SDLImage::detachSurface");
    // A palette picture keeps its colours: the copy is an index-for-index one.
    if (f->palette && copy->format->palette)
        SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
    int32_t ox, oy, px, py;
    getSurfaceOffset(&ox, &oy);
    getPictureOffset(&px, &py);
    const int32_t canvasW = getWidth();
    const int32_t canvasH = getHeight();
    // The copy starts at (0, 0), so the new surface's offset is zero and the flips below can rely
    // on it.
    copySurfaceRect(oldSurface, copy, ox, oy, getPictureWidth(), getPictureHeight(), 0, 0);
    SDL_SetAlpha(copy, SDL_SRCALPHA, f->alpha);
    if (oldSurface->flags & SDL_SRCCOLORKEY)
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY, f->colorkey);
    const float scale = old.getScale();
    setSDLSurface(copy);
    m_surface->setScale(scale);
    setCanvas(px, py, canvasW, canvasH);
}

void SDLImage::flipPixelsHorizontal()
{
    TVK_TRACE();
    const int32_t bytes = surface().getFormat()->BytesPerPixel;
    const int32_t w = getPictureWidth();
    const int32_t h = getPictureHeight();
    {
        PixelLock<Image> lock(this);
        // Four bytes covers any pixel, since SDL 1.2 pixels are 1 to 4 bytes wide.
        uint8_t temp[4];
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = m_pPixels + y * m_nPitch;
            // Pixel x is swapped with pixel w - 1 - x. The middle column of an odd width stays
            // where it is.
            for (int32_t x = 0; x < w / 2; ++x) {
                uint8_t* a = row + x * bytes;
                uint8_t* b = row + (w - 1 - x) * bytes;
                memcpy(temp, a, bytes);
                memcpy(a, b, bytes);
                memcpy(b, temp, bytes);
            }
        }
    }
    surface().markModified();
}

void SDLImage::flipPixelsVertical()
{
    TVK_TRACE();
    const int32_t h = getPictureHeight();
    {
        PixelLock<Image> lock(this);
        // The buffer has at least one byte, so temp.data() is usable even when the pitch is 0.
        std::vector<uint8_t> temp(m_nPitch > 0 ? m_nPitch : 1);
        // Whole rows: the picture starts at column 0 of its own (resolved)
        // surface.
        for (int32_t y = 0; y < h / 2; ++y) {
            uint8_t* a = m_pPixels + y * m_nPitch;
            uint8_t* b = m_pPixels + (h - 1 - y) * m_nPitch;
            memcpy(temp.data(), a, m_nPitch);
            memcpy(a, b, m_nPitch);
            memcpy(b, temp.data(), m_nPitch);
        }
    }
    surface().markModified();
}

// ---- SDLImageFactory

SDLImageFactory::SDLImageFactory()
{
    TVK_TRACE();
}

SDLImageFactory::~SDLImageFactory()
{
    TVK_TRACE();
}

TVK::SmartPtr<Image> SDLImageFactory::loadImage(const TVK::String& name)
{
    TVK_TRACE();
    // Named loads always convert and look for a companion picture.
    return TVK::SmartPtr<Image>(new SDLImage(requireResourceChain("SDLImageFactory::loadImage", name), name, true,
                                             true));
}

bool SDLImageFactory::hasImage(const TVK::String& name)
{
    TVK_TRACE();
    // The image counts as present when the resource chain finds a file under one of the listed
    // image extensions; no picture is loaded.
    return !requireResourceChain("SDLImageFactory::hasImage", name)
                .getResourceFileName(name, LISTED_IMAGE_EXTENSIONS)
                .isEmpty();
}

TVK::SmartPtr<Image> SDLImageFactory::loadImageWithFlags(const TVK::String& name, bool convert)
{
    TVK_TRACE();
    return TVK::SmartPtr<Image>(
        new SDLImage(requireResourceChain("SDLImageFactory::loadImageWithFlags", name), name, convert, true));
}

TVK::SmartPtr<Image> SDLImageFactory::createImageFromPixels(void* pixels, int32_t width, int32_t height,
                                                            int32_t bitsPerPixel, int32_t pitch, uint32_t redMask,
                                                            uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask)
{
    TVK_TRACE();
    // Bits are rounded up to whole bytes: 24 gives 3 and 15 gives 2. The buffer is rejected if it
    // is null, negative or oversized, has more than 4 bytes per pixel, or has a pitch shorter than
    // one row.
    const int32_t bytes = (bitsPerPixel + 7) / 8;
    if (!pixels || width < 0 || height < 0 || width > MAX_SDL_SIDE || height > MAX_SDL_SIDE || bytes < 1 ||
        bytes > 4 || pitch < width * bytes || pitch > MAX_SDL_PITCH)
        TVK_THROWF(TVK::BadParmException,
                   "SDLImageFactory::createImageFromPixels : unusable buffer %dx%d, %d bits, pitch %d", width, height,
                   bitsPerPixel, pitch);
    // SDL_CreateRGBSurfaceFrom uses the caller's buffer instead of copying it, so the buffer must
    // outlive the image.
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels, width, height, bitsPerPixel, pitch, redMask, greenMask,
                                                    blueMask, alphaMask);
    if (!surface)
        TVK_THROWF(TVK::FatalErrorException, "SDL_CreateRGBSurfaceFrom failed for %dx%d : %s", width, height,
                   SDL_GetError());
    return TVK::SmartPtr<Image>(new SDLImage(surface, false));
}

TVK::SmartPtr<Image> SDLImageFactory::createImage(int32_t width, int32_t height, bool alpha)
{
    TVK_TRACE();
    // The new picture is cleared whenever it has alpha.
    return TVK::SmartPtr<Image>(new SDLImage(width, height, alpha, true));
}

TVK::SmartPtr<Image> SDLImageFactory::createEmptyImage()
{
    TVK_TRACE();
    // Until a surface is set, every call that goes through surface() throws.
    return TVK::SmartPtr<Image>(new SDLImage());
}

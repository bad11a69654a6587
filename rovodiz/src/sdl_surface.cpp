// The pixel store behind SDL images: SDL surfaces decoded with SDL_image,
// their formats, and the checks that keep damaged files from SDL.
#include "sdl_surface.h"

#include "gameapp.h"
#include "image.h"
#include "pixellock.h"
#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include "SDL_image.h"

#include <cstring>

namespace {

// Loading by name needs the running application's resources; without one this throws
// TVK::BadStateException naming the operation and the resource.
GameApp& requireApp(const char* operation, const TVK::String& name)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    if (!app)
        TVK_THROWF(TVK::BadStateException, "%s : no running application to load '%s'", operation, name.c_str());
    return *app;
}

SDL_Surface* convertToDriverFormat(SDL_Surface* surface, bool alpha)
{
    TVK_TRACE();
    TVK_ASSERT(surface);
    // A 0 x 0 surface is made only for its SDL_PixelFormat to convert into. It is freed right
    // after, and the caller still owns the input surface.
    SDL_Surface* model = createSDLSurface(0, 0, getDriverPixelFormat(alpha), "SDL_CreateRGBSurface");
    // With alpha, SDL_SRCALPHA makes the converted surface blend by its per-pixel alpha.
    SDL_Surface* converted = SDL_ConvertSurface(surface, model->format, alpha ? SDL_SRCALPHA : 0);
    SDL_FreeSurface(model);
    if (!converted)
        TVK_THROWF(TVK::FatalErrorException, "SDL_ConvertSurface failed : %s", SDL_GetError());
    return converted;
}

// SDL_ConvertSurface into the format a surface already has only copies its
// pixels, and the decoders give most pictures in the driver's byte order.
// Leaves such a surface as that copy would be (an alpha surface's own alpha
// is 0 there) and answers true; false, untouched, for any other surface.
bool adoptDriverFormat(SDL_Surface* surface, bool alpha)
{
    TVK_TRACE();
    const PixelFormat want = getDriverPixelFormat(alpha);
    const SDL_PixelFormat* f = surface->format;
    // A clip rectangle smaller than the surface would not survive a copy, so such a surface is not
    // adopted.
    const bool full = surface->clip_rect.x == 0 && surface->clip_rect.y == 0 && surface->clip_rect.w == surface->w &&
                      surface->clip_rect.h == surface->h;
    if (f->palette || f->BitsPerPixel != want.bitsPerPixel || f->Rmask != want.redMask ||
        f->Gmask != want.greenMask || f->Bmask != want.blueMask || f->Amask != want.alphaMask ||
        surface->flags != (alpha ? SDL_SRCALPHA : 0u) || f->alpha != SDL_ALPHA_OPAQUE ||
        surface->pitch != ((surface->w * f->BytesPerPixel + 3) & ~3) || !full)
        return false;
    if (alpha)
        SDL_SetAlpha(surface, SDL_SRCALPHA, 0);
    return true;
}

bool endsWith(const TVK::String& text, const char* suffix)
{
    TVK_TRACE();
    const int32_t n = (int32_t)strlen(suffix);
    // The length test comes first, so a suffix longer than the text is never compared from before
    // its start.
    return text.length() >= n && strcmp(text.c_str() + text.length() - n, suffix) == 0;
}

uint32_t bigEndian16(const uint8_t* p)
{
    return ((uint32_t)p[0] << 8) | p[1];
}

uint32_t bigEndian32(const uint8_t* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

uint32_t littleEndian16(const uint8_t* p)
{
    return p[0] | ((uint32_t)p[1] << 8);
}

// The frame size of the first start-of-frame segment, walking the segment
// lengths and never past the data.
bool readJpegSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height)
{
    TVK_TRACE();
    int32_t pos = 2;
    // Needs four bytes for a marker and its 16-bit length before reading them.
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            return false;
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {   // fill byte
            ++pos;
            continue;
        }
        // Standalone markers have no length field and are stepped over by their two bytes.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)   // scan data or end: no frame header before it
            return false;
        const int32_t length = (int32_t)bigEndian16(data + pos + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height and width sit five and seven bytes past the marker, height first, so nine
            // bytes must be present.
            if (pos + 9 > size)
                return false;
            *height = (int32_t)bigEndian16(data + pos + 5);
            *width = (int32_t)bigEndian16(data + pos + 7);
            return true;
        }
        // A length below 2 cannot even cover its own length field; refusing it keeps the walk from
        // standing still or going backwards.
        if (length < 2)
            return false;
        // Example: a segment at pos 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        pos += 2 + length;
    }
    return false;
}

// The SDL surface decoded from a picture file's bytes; a damaged size is
// refused before it reaches the decoder's allocation.
SDL_Surface* decodePicture(const TVK::Resource& resource, const TVK::String& resolvedName)
{
    TVK_TRACE();
    const bool tga = endsWith(resolvedName, ".tga");
    int32_t width = 0, height = 0;
    // A header whose size cannot be read is not checked here and goes straight to the decoder.
    if (readPictureSize(resource.getData(), resource.getSize(), tga, &width, &height)) {
        if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE ||
            (int64_t)width * height > MAX_PICTURE_PIXELS)
            TVK_THROWF(TVK::ResourceException,
                       "Surface::loadFromResource : Can't load %s [declares %dx%d pixels, more than %dx%d or %d in all]",
                       resolvedName.c_str(), width, height, (int)MAX_PICTURE_SIDE, (int)MAX_PICTURE_SIDE,
                       (int)MAX_PICTURE_PIXELS);
    }

    SDL_RWops* rw = SDL_RWFromMem(resource.getData(), resource.getSize());
    if (!rw)
        TVK_THROWF(TVK::ResourceException, "Surface::loadFromResource : Can't load %s [%s]", resolvedName.c_str(),
                   SDL_GetError());
    // IMG_Load_RW is told not to free the stream, so it is freed here on both the success and
    // failure paths.
    SDL_Surface* decoded = tga ? IMG_LoadTGA_RW(rw) : IMG_Load_RW(rw, 0);
    SDL_FreeRW(rw);
    if (!decoded)
        TVK_THROWF(TVK::ResourceException, "Surface::loadFromResource : Can't load %s [%s]", resolvedName.c_str(),
                   SDL_GetError());
    return decoded;
}

} // namespace

// ---- Pixel values

uint32_t readPixelValue(const uint8_t* p, int32_t bytes)
{
    TVK_TRACE();
    switch (bytes) {
    case 1:
        // The 2- and 4-byte cases copy in host byte order, which is how SDL stores such pixels,
        // and memcpy avoids an unaligned read.
        return p[0];
    case 2: {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    case 3:
        // Three-byte pixels are assembled low byte first.
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
    case 4: {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
    default:
        TVK_THROWF(TVK::BadStateException, "Surface::getPixel : Unknown surface bpp %d", bytes);
    }
}

void writePixelValue(uint8_t* p, int32_t bytes, uint32_t value)
{
    TVK_TRACE();
    switch (bytes) {
    case 1:
        p[0] = (uint8_t)value;
        break;
    case 2: {
        const uint16_t v = (uint16_t)value;
        memcpy(p, &v, 2);
        break;
    }
    case 3:
        p[0] = (uint8_t)value;
        p[1] = (uint8_t)(value >> 8);
        p[2] = (uint8_t)(value >> 16);
        break;
    case 4:
        memcpy(p, &value, 4);
        break;
    default:
        break;
    }
}

// SDL_GetRGBA would index the palette with whatever a damaged file holds.
Color pixelToColor(uint32_t value, const SDL_PixelFormat* format)
{
    TVK_TRACE();
    // A damaged file can hold an index past the palette; such a pixel reads as opaque black.
    if (format->palette && value >= (uint32_t)format->palette->ncolors)
        return Color(0, 0, 0, 255);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, format, &r, &g, &b, &a);
    return Color(r, g, b, a);
}

uint32_t colorToPixel(const Color& color, const SDL_PixelFormat* format)
{
    TVK_TRACE();
    return SDL_MapRGBA(format, color.red, color.green, color.blue, color.alpha);
}

// ---- Free functions

PixelFormat getDriverPixelFormat(bool alpha)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    IVideoDriver* video = app ? app->getVideoDriver() : nullptr;
    // The video driver's format wins when it reports a positive depth. Otherwise (no app, no
    // driver, or depth 0) a standard format is used: 24 or 32 bits with red in the lowest byte.
    if (video) {
        const PixelFormat format = alpha ? video->getAlphaPixelFormat() : video->getPixelFormat();
        if (format.bitsPerPixel > 0)
            return format;
    }
    PixelFormat standard;
    standard.bitsPerPixel = alpha ? 32 : 24;
    standard.alphaMask = alpha ? 0xff000000u : 0;
    standard.redMask = 0xff;
    standard.greenMask = 0xff00;
    standard.blueMask = 0xff0000;
    return standard;
}

SDL_Surface* convertToAlphaFormat(SDL_Surface* surface)
{
    TVK_TRACE();
    return convertToDriverFormat(surface, true);
}

SDL_Surface* convertToPlainFormat(SDL_Surface* surface)
{
    TVK_TRACE();
    return convertToDriverFormat(surface, false);
}

SDL_Surface* createSDLSurface(int32_t width, int32_t height, const PixelFormat& format, const char* operation)
{
    TVK_TRACE();
    const int32_t bytes = (format.bitsPerPixel + 7) / 8;
    // The + 3 allows for the pitch rounded to 4 bytes. Example: 24 bits gives 3 bytes, so width
    // 1000 needs 3003 within MAX_SDL_PITCH. Negative sizes are refused too.
    const bool fits = width >= 0 && height >= 0 && width <= MAX_SDL_SIDE && height <= MAX_SDL_SIDE &&
                      (int64_t)width * bytes + 3 <= MAX_SDL_PITCH;
    if (!fits)
        TVK_THROWF(TVK::FatalErrorException, "%s failed for %dx%d : beyond the size of an SDL surface", operation,
                   width, height);
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, format.bitsPerPixel, format.redMask,
                                                format.greenMask, format.blueMask, format.alphaMask);
    if (!surface)
        TVK_THROWF(TVK::FatalErrorException, "%s failed for %d BPP [%08X %08X %08X %08X] : %s", operation,
                   format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask, format.alphaMask,
                   SDL_GetError());
    return surface;
}

void copySurfaceRect(SDL_Surface* source, SDL_Surface* destination, int32_t sx, int32_t sy, int32_t w, int32_t h,
                     int32_t dx, int32_t dy)
{
    TVK_TRACE();
    TVK_ASSERT(source && destination);
    // The source's blending flags, surface alpha and key are saved, then cleared so the blit
    // copies raw pixels instead of blending or keying them.
    const Uint32 flags = source->flags;
    const Uint8 alpha = source->format->alpha;
    const Uint32 key = source->format->colorkey;
    SDL_SetAlpha(source, 0, 255);
    SDL_SetColorKey(source, 0, 0);
    SDL_Rect from = {(Sint16)sx, (Sint16)sy, (Uint16)w, (Uint16)h};
    SDL_Rect to = {(Sint16)dx, (Sint16)dy, 0, 0};
    SDL_UpperBlit(source, &from, destination, &to);
    // Only the modes that were on are restored. The copy leaves alpha and key set as before, and a
    // mode that was off stays off.
    if (flags & SDL_SRCALPHA)
        SDL_SetAlpha(source, SDL_SRCALPHA, alpha);
    if (flags & SDL_SRCCOLORKEY)
        SDL_SetColorKey(source, SDL_SRCCOLORKEY, key);
}

SDL_PixelFormat* copyPixelFormat(const SDL_PixelFormat* format)
{
    TVK_TRACE();
    TVK_ASSERT(format);
    SDL_PixelFormat* copy = new SDL_PixelFormat(*format);
    // The palette pointer is cleared first, so the copy never shares the source's palette.
    copy->palette = nullptr;
    if (format->palette) {
        copy->palette = new SDL_Palette;
        // A negative count is treated as 0. At least one colour is allocated, so freePixelFormat's
        // delete[] always has an array to free.
        const int32_t n = format->palette->ncolors > 0 ? format->palette->ncolors : 0;
        copy->palette->ncolors = n;
        copy->palette->colors = new SDL_Color[n > 0 ? n : 1];
        if (n > 0)
            memcpy(copy->palette->colors, format->palette->colors, sizeof(SDL_Color) * n);
    }
    return copy;
}

void freePixelFormat(SDL_PixelFormat* format)
{
    TVK_TRACE();
    if (!format)
        return;
    if (format->palette) {
        delete[] format->palette->colors;
        delete format->palette;
    }
    delete format;
}

bool readPictureSize(const uint8_t* data, int32_t size, bool tga, int32_t* width, int32_t* height)
{
    TVK_TRACE();
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 24 && memcmp(data, PNG_SIGNATURE, 8) == 0 && memcmp(data + 12, "IHDR", 4) == 0) {
        const uint32_t w = bigEndian32(data + 16);
        const uint32_t h = bigEndian32(data + 20);
        *width = w > 0x7fffffffu ? 0x7fffffff : (int32_t)w;
        *height = h > 0x7fffffffu ? 0x7fffffff : (int32_t)h;
        return true;
    }
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8)
        return readJpegSize(data, size, width, height);
    if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
        int32_t w, h;
        memcpy(&w, data + 18, 4);
        memcpy(&h, data + 22, 4);
        // Negative heights mark top-down rows.
        *width = w < 0 ? 0x7fffffff : w;
        *height = h == INT32_MIN ? 0x7fffffff : (h < 0 ? -h : h);
        return true;
    }
    // Targa has no signature to test, so the size is read only when the name ends in ".tga".
    if (tga && size >= 18) {
        *width = (int32_t)littleEndian16(data + 12);
        *height = (int32_t)littleEndian16(data + 14);
        return true;
    }
    return false;
}

// ---- Surface

Surface::Surface(const PictureSources& found, bool convert, bool companion)
{
    TVK_TRACE();
    // init runs before the try, so the cleanup in the catch only sees null pointers or a surface
    // actually loaded.
    init();
    // A throwing constructor runs no destructor: a companion that fails to
    // decode must not strand the picture already decoded.
    try {
        loadFromSources(found, convert);
    } catch (...) {
        releaseSDLSurface();
        throw;
    }
    // Left unmodified, so dropPixels may later free the pixels and getSDLSurface reload them by
    // m_sResourcePrefix with the same convert and companion settings.
    m_bModified = 0;
    m_bConvert = convert ? 1 : 0;
    m_bCompanion = companion ? 1 : 0;
    m_sResourcePrefix = found.name;
}

Surface::Surface(SDL_Surface* surface)
{
    TVK_TRACE();
    init();
    if (!surface)
        TVK_THROW(TVK::AssertFailException, "pSurf");
    setSDLSurface(surface);
    // Marked modified, and without a resource name, so these pixels are never dropped.
    m_bModified = 1;
}

Surface::~Surface()
{
    TVK_TRACE();
    releaseSDLSurface();
    delete m_pDriverData;
}

void Surface::init()
{
    TVK_TRACE();
    m_bColorKey = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_fScale = 1.0f;
    m_pSurface = nullptr;
    m_pFormat = nullptr;
    m_bOwnSurface = 1;
    m_bModified = 0;
    m_bConvert = 0;
    m_bCompanion = 0;
    m_pDriverData = nullptr;
    m_nLocks = 0;
}

void Surface::loadFromFiles(const TVK::String& name, bool convert, bool companion)
{
    TVK_TRACE();
    GameApp& app = requireApp("Surface::loadFromFiles", name);
    loadFromSources(findPictureSources(app.getResourceChain(), name, companion), convert);
}

void Surface::loadFromSources(const PictureSources& found, bool convert)
{
    TVK_TRACE();
    // A missing picture throws TVK::BadParmException before anything is decoded.
    if (!found.picture.isFound())
        TVK_THROWF(TVK::BadParmException, "Surface::loadFromFiles : resource %s not found", found.name.c_str());
    loadFromResource(ResourceChain::read(found.picture), found.picture.fullName);
    if (m_nWidth > 0 && m_nHeight > 0 && hasColorKeyMarker(found))
        setColorKey(getPixel(0, m_nHeight - 1));

    const bool companion = found.alpha.isFound();
    // Keyed pictures keep their decoded format. A picture with a companion goes to the alpha
    // format even when it has no alpha of its own, since the companion gives it one.
    if (convert && !m_bColorKey) {
        const bool alpha = hasAlpha() || companion;
        // A surface already in the driver's layout is kept and only its cached format renewed;
        // anything else is converted, and setSDLSurface frees the decoded surface.
        if (adoptDriverFormat(m_pSurface, alpha))
            renewFormat();
        else
            setSDLSurface(alpha ? convertToAlphaFormat(m_pSurface) : convertToPlainFormat(m_pSurface));
    }

    if (companion) {
        TVK::appendTraceText((TVK::String("; ") + found.alpha.fullName).c_str());
        // The companion lives only for this scope: its Surface frees its pixels when the merge is
        // done.
        Surface alphaSource(decodePicture(*ResourceChain::read(found.alpha), found.alpha.fullName));
        mergeAlpha(alphaSource);
    }
}

// The marker's presence alone asks for the bottom-left colour as key. It is
// named after the file found, less its extension; findPictureSources asked
// for the name as requested, which is that name unless the file was found
// under its bare name or as a folder's path.
bool Surface::hasColorKeyMarker(const PictureSources& found) const
{
    TVK_TRACE();
    const TVK::String& file = found.picture.fullName;
    // Example: "gfx/tree.png" gives "gfx/tree" followed by COLORKEY_SUFFIX.
    const TVK::String marker = file.left(file.length() - 4) + COLORKEY_SUFFIX;
    // A marker of the same name was already looked up by findPictureSources, so its result is
    // reused; otherwise the resources are asked directly, and without resources there is no key.
    if (marker == found.colorKey.name)
        return found.colorKey.isFound();
    return found.resources && found.resources->hasResource(marker);
}

void Surface::loadFromResource(const TVK::SmartPtr<TVK::Resource>& resource, const TVK::String& resolvedName)
{
    TVK_TRACE();
    TVK_ASSERT(resource);
    // The decoded surface replaces the current one, which is freed.
    setSDLSurface(decodePicture(*resource, resolvedName));
}

SDL_Surface* Surface::getSDLSurface()
{
    TVK_TRACE();
    if (m_pSurface)
        return m_pSurface;
    // The key and surface alpha are read from the kept format before reloading, because
    // setSDLSurface replaces m_pFormat during the reload.
    const bool keyed = m_bColorKey != 0;
    const uint32_t key = m_pFormat ? m_pFormat->colorkey : 0;
    const int32_t alpha = m_pFormat ? m_pFormat->alpha : 255;
    // Only an owned surface loaded from resources can be reloaded; any other missing surface fails
    // the assertion.
    TVK_ASSERT(m_bOwnSurface && m_sResourcePrefix != "");
    loadFromFiles(m_sResourcePrefix, m_bConvert != 0, m_bCompanion != 0);
    // Reapplies the surface alpha; for this, setAlpha also sets SDL_SRCALPHA on the new surface.
    setAlpha(alpha);
    if (keyed) {
        SDL_SetColorKey(m_pSurface, SDL_SRCCOLORKEY, key);
        m_bColorKey = 1;
        renewFormat();
    }
    return m_pSurface;
}

void Surface::setSDLSurface(SDL_Surface* surface)
{
    TVK_TRACE();
    if (!surface)
        TVK_THROW(TVK::AssertFailException, "pSurf");
    // The same pointer returns early; otherwise releaseSDLSurface would free the surface just
    // handed in.
    if (surface == m_pSurface)
        return;
    releaseSDLSurface();
    m_pSurface = surface;
    m_nWidth = surface->w;
    m_nHeight = surface->h;
    renewFormat();
}

void Surface::releaseSDLSurface()
{
    TVK_TRACE();
    if (m_pSurface && m_bOwnSurface)
        SDL_FreeSurface(m_pSurface);
    m_pSurface = nullptr;
    freePixelFormat(m_pFormat);
    m_pFormat = nullptr;
}

void Surface::renewFormat()
{
    TVK_TRACE();
    TVK_ASSERT(m_pSurface);
    // The copy is made before the old format is freed, so a failing copy leaves the old one in
    // place. The colour key flag is then read back from the surface.
    SDL_PixelFormat* copy = copyPixelFormat(m_pSurface->format);
    freePixelFormat(m_pFormat);
    m_pFormat = copy;
    m_bColorKey = (m_pSurface->flags & SDL_SRCCOLORKEY) ? 1 : 0;
}

void Surface::dropPixels()
{
    TVK_TRACE();
    // A locked surface has handed out its pixel address.
    if (m_bModified || m_sResourcePrefix.isEmpty() || !m_pSurface || !m_bOwnSurface || m_nLocks > 0)
        return;
    SDL_FreeSurface(m_pSurface);
    m_pSurface = nullptr;
}

bool Surface::hasAlpha() const
{
    TVK_TRACE();
    return m_pFormat && m_pFormat->Amask != 0;
}

bool Surface::hasPalette() const
{
    TVK_TRACE();
    return m_pFormat && m_pFormat->palette != nullptr;
}

void Surface::setAlpha(int32_t alpha)
{
    TVK_TRACE();
    // Clamped to 0..255. Example: 300 gives 255, and -5 gives 0.
    const Uint8 value = (Uint8)(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    // The kept format is updated even while the pixels are dropped, which is what getSDLSurface
    // reapplies on reload.
    if (m_pFormat)
        m_pFormat->alpha = value;
    if (m_pSurface) {
        SDL_SetAlpha(m_pSurface, SDL_SRCALPHA, value);
        renewFormat();
    }
}

int32_t Surface::getAlpha() const
{
    TVK_TRACE();
    if (!m_pFormat)
        return 255;
    // A surface with per-pixel alpha answers 255; only a plain surface reports its surface alpha.
    return m_pFormat->Amask ? 255 : m_pFormat->alpha;
}

void Surface::setColorKey(const Color& color)
{
    TVK_TRACE();
    if (!m_pFormat)
        TVK_THROW(TVK::BadStateException, "Surface::setColorKey : no pixel format");
    // Mapped through the kept format, so a key can be set while the pixels are dropped. The key's
    // own alpha is ignored.
    const uint32_t key = SDL_MapRGB(m_pFormat, color.red, color.green, color.blue);
    m_bColorKey = 1;
    m_pFormat->colorkey = key;
    if (m_pSurface) {
        SDL_SetColorKey(m_pSurface, SDL_SRCCOLORKEY, key);
        renewFormat();
    }
}

Color Surface::getColorKey() const
{
    TVK_TRACE();
    if (!m_pFormat)
        return Color(0, 0, 0, 255);
    const Color c = pixelToColor(m_pFormat->colorkey, m_pFormat);
    // The key's alpha always reads as 255, whatever the format would give.
    return Color(c.red, c.green, c.blue, 255);
}

void Surface::markModified()
{
    TVK_TRACE();
    // A modified surface is never dropped. The driver's copy is stamped with the current frame
    // count, or 0 without an application.
    m_bModified = 1;
    if (m_pDriverData) {
        GameApp* app = GameApp::getApp();
        m_pDriverData->changeStamp = app ? app->getFrameCount() : 0;
    }
}

void Surface::setScale(float scale)
{
    TVK_TRACE();
    m_fScale = scale;
    markModified();
}

void Surface::lock()
{
    TVK_TRACE();
    // Locking reloads dropped pixels first. The count only rises after SDL_LockSurface succeeded,
    // so a failure leaves it unchanged.
    SDL_Surface* surface = getSDLSurface();
    if (SDL_LockSurface(surface) < 0)
        TVK_THROWF(TVK::BadStateException, "Surface::lock : SDL_LockSurface failed : %s", SDL_GetError());
    ++m_nLocks;
}

void Surface::unlock()
{
    TVK_TRACE();
    // An unlock without a matching lock, or after the surface is gone, is ignored.
    if (m_pSurface && m_nLocks > 0) {
        SDL_UnlockSurface(m_pSurface);
        --m_nLocks;
    }
}

void Surface::lockRect(const Rect& rect, uint8_t** address, int32_t* pitch)
{
    TVK_TRACE();
    lock();
    *address = static_cast<uint8_t*>(m_pSurface->pixels) + rect.top * m_pSurface->pitch +
               rect.left * m_pSurface->format->BytesPerPixel;
    *pitch = m_pSurface->pitch;
}

void Surface::unlockRect()
{
    TVK_TRACE();
    unlock();
}

void Surface::checkPosition(int32_t x, int32_t y, const char* operation) const
{
    TVK_TRACE();
    // The position is checked against the surface's stored size before the lock state, so an
    // out-of-range pixel throws TVK::BadParmException even on an unlocked surface.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        TVK_THROWF(TVK::BadParmException, "%s : pixel (%d, %d) outside the %dx%d surface", operation, x, y, m_nWidth,
                   m_nHeight);
    if (!m_pSurface || m_nLocks <= 0)
        TVK_THROWF(TVK::BadStateException, "%s : surface not locked", operation);
}

Color Surface::getPixelUnlocked(int32_t x, int32_t y) const
{
    TVK_TRACE();
    checkPosition(x, y, "Surface::getPixel");
    const int32_t bytes = m_pSurface->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(m_pSurface->pixels) + y * m_pSurface->pitch + x * bytes;
    return pixelToColor(readPixelValue(p, bytes), m_pSurface->format);
}

void Surface::setPixelUnlocked(int32_t x, int32_t y, const Color& color)
{
    TVK_TRACE();
    checkPosition(x, y, "Surface::setPixel");
    const int32_t bytes = m_pSurface->format->BytesPerPixel;
    uint8_t* p = static_cast<uint8_t*>(m_pSurface->pixels) + y * m_pSurface->pitch + x * bytes;
    writePixelValue(p, bytes, colorToPixel(color, m_pSurface->format));
}

Color Surface::getPixel(int32_t x, int32_t y)
{
    TVK_TRACE();
    // The PixelLock supplies the lock that checkPosition requires, for this one pixel.
    PixelLock lock(this);
    return getPixelUnlocked(x, y);
}

void Surface::setPixel(int32_t x, int32_t y, const Color& color)
{
    TVK_TRACE();
    PixelLock lock(this);
    setPixelUnlocked(x, y, color);
}

void Surface::addAlpha()
{
    TVK_TRACE();
    // Converts from the current pixels, reloading them if dropped; setSDLSurface then frees the
    // old surface and renews the format.
    SDL_Surface* converted = convertToAlphaFormat(getSDLSurface());
    if (!converted)
        TVK_THROW(TVK::AssertFailException, "pSurf");
    setSDLSurface(converted);
}

void Surface::removeAlpha()
{
    TVK_TRACE();
    SDL_Surface* converted = convertToPlainFormat(getSDLSurface());
    if (!converted)
        TVK_THROW(TVK::AssertFailException, "pSurf");
    setSDLSurface(converted);
}

TVK::SmartPtr<Surface> Surface::displayFormat()
{
    TVK_TRACE();
    SDL_Surface* source = getSDLSurface();
    // A keyed surface also goes to the alpha format.
    SDL_Surface* converted =
        hasAlpha() || hasColorKey() ? convertToAlphaFormat(source) : convertToPlainFormat(source);
    if (!converted)
        TVK_THROW(TVK::FatalErrorException, "Surface::displayFormat() failed");
    // The result is a new surface marked modified, so it is never dropped. Key, surface alpha and
    // scale are copied over; the key is set only when this surface has one.
    TVK::SmartPtr<Surface> result(new Surface(converted));
    if (hasColorKey())
        result->setColorKey(getColorKey());
    result->setAlpha(getAlpha());
    result->m_fScale = m_fScale;
    return result;
}

void Surface::mergeAlpha(Surface& companion)
{
    TVK_TRACE();
    // The picture gets an alpha channel first, so the alpha written below is stored.
    if (!hasAlpha())
        addAlpha();
    const bool companionAlpha = companion.hasAlpha();
    const int32_t cw = companion.getWidth();
    const int32_t ch = companion.getHeight();
    PixelLock lockThis(this);
    PixelLock lockCompanion(&companion);
    for (int32_t y = 0; y < m_nHeight; ++y) {
        for (int32_t x = 0; x < m_nWidth; ++x) {
            uint8_t a = 255;
            // Pixels beyond the companion's size stay opaque. Example: with a 10 x 10 companion on
            // a 20 x 20 picture, (15, 3) gets alpha 255.
            if (x < cw && y < ch) {
                const Color m = companion.getPixelUnlocked(x, y);
                // A companion with its own alpha gives that alpha; otherwise its red channel is
                // used as the mask.
                a = companionAlpha ? m.alpha : m.red;
            }
            Color p = getPixelUnlocked(x, y);
            p.alpha = a;
            setPixelUnlocked(x, y, p);
        }
    }
}

void Surface::setDriverData(DrvSurfaceData* data)
{
    TVK_TRACE();
    // Handing in the data already held does not delete it; any other data replaces and deletes the
    // old.
    if (data != m_pDriverData)
        delete m_pDriverData;
    m_pDriverData = data;
}


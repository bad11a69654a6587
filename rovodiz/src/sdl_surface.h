#ifndef ROVODIZ_SDL_SURFACE_H
#define ROVODIZ_SDL_SURFACE_H

#include "color.h"
#include "rect.h"
#include "videodriver.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include "SDL.h"

#include <cstdint>

namespace TVK {
class Resource;
}

struct PictureSources;

// What a video driver keeps beside a Surface (its textures). The driver
// makes it and hands it to Surface::setDriverData; the surface deletes it.
class DrvSurfaceData {
public:
    DrvSurfaceData() : changeStamp(0) {}
    virtual ~DrvSurfaceData() {}

    // GameApp::getFrameCount when the pixels last changed (Surface::markModified).
    int32_t changeStamp;
};

// The pixel store behind SDLImages: one SDL surface, shared by an image and
// its views. A surface loaded by name is "loaded", may be "dropped" by the
// video driver once its textures are built (the pixels are freed and
// reloaded from the resource on the next access), and becomes "modified" for
// good when its pixels change in memory. A private copy of the pixel format
// (palette included) answers format, alpha and colour-key questions without
// the pixels.
class Surface : public TVK::RefCountedObject {
public:
    // Decodes the picture file found (findPictureSources): none found throws
    // TVK::BadParmException, undecodable or oversized bytes
    // TVK::ResourceException. convert: to the driver's pixel format (a
    // colour-keyed picture keeps its own); the alpha comes from the ".alpha"
    // companion found. companion is kept with the name for reloading.
    Surface(const PictureSources& found, bool convert, bool companion);
    // Takes ownership of the SDL surface (null: TVK::AssertFailException
    // "pSurf"); the surface counts as modified.
    explicit Surface(SDL_Surface* surface);
    ~Surface() override;

    // One pixel, locking around it; positions inside the surface.
    virtual Color getPixel(int32_t x, int32_t y);
    virtual void setPixel(int32_t x, int32_t y, const Color& color);

    // The SDL surface, reloaded from the resource when it was dropped.
    SDL_Surface* getSDLSurface();
    // Adopts the SDL surface (freeing the current one when owned) and takes
    // its format, colour key and size.
    void setSDLSurface(SDL_Surface* surface);
    void releaseSDLSurface();
    // Frees the pixels of an unmodified surface loaded by name, unless it is
    // locked; everything but the pixels stays.
    void dropPixels();
    bool hasPixels() const { return m_pSurface != nullptr; }
    void setOwnSurface(bool own) { m_bOwnSurface = own; }

    void getSize(int32_t* width, int32_t* height) const
    {
        *width = m_nWidth;
        *height = m_nHeight;
    }
    int32_t getWidth() const { return m_nWidth; }
    int32_t getHeight() const { return m_nHeight; }
    // The private format copy; valid while the pixels are dropped.
    const SDL_PixelFormat* getFormat() const { return m_pFormat; }
    bool hasAlpha() const;
    bool hasPalette() const;
    // Whole-surface alpha, 0..255; 255 for a format with an alpha channel.
    void setAlpha(int32_t alpha);
    int32_t getAlpha() const;
    void setColorKey(const Color& color);
    Color getColorKey() const;
    bool hasColorKey() const { return m_bColorKey; }
    // The pixels changed: never dropped again, and the driver re-uploads.
    void markModified();
    bool isModified() const { return m_bModified; }
    void setScale(float scale);
    float getScale() const { return m_fScale; }
    const TVK::String& getResourcePrefix() const { return m_sResourcePrefix; }

    void lock();
    void unlock();
    // Locks and answers the address of the rectangle's top-left pixel and
    // the bytes per row; unlockRect ends it.
    void lockRect(const Rect& rect, uint8_t** address, int32_t* pitch);
    void unlockRect();
    // Surface locked; positions inside the surface.
    Color getPixelUnlocked(int32_t x, int32_t y) const;
    void setPixelUnlocked(int32_t x, int32_t y, const Color& color);

    // Replace the pixels by a copy in the driver's alpha / plain format.
    void addAlpha();
    void removeAlpha();
    // A converted copy for the video driver, with this one's colour key,
    // surface alpha and scale.
    TVK::SmartPtr<Surface> displayFormat();
    // Takes every pixel's alpha from the companion at the same position: its
    // alpha, or its red without an alpha channel. Outside a smaller companion
    // the pixels stay opaque.
    void mergeAlpha(Surface& companion);

    DrvSurfaceData* getDriverData() const { return m_pDriverData; }
    // Takes ownership, deleting the data held before.
    void setDriverData(DrvSurfaceData* data);

private:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void init();
    // Looks the name up again in the running application's resources.
    void loadFromFiles(const TVK::String& name, bool convert, bool companion);
    void loadFromSources(const PictureSources& found, bool convert);
    bool hasColorKeyMarker(const PictureSources& found) const;
    void loadFromResource(const TVK::SmartPtr<TVK::Resource>& resource, const TVK::String& resolvedName);
    void renewFormat();
    void checkPosition(int32_t x, int32_t y, const char* operation) const;

    uint8_t m_bColorKey;
    int32_t m_nWidth;
    int32_t m_nHeight;
    float m_fScale;
    SDL_Surface* m_pSurface;        // null while dropped
    SDL_PixelFormat* m_pFormat;     // owned deep copy
    uint8_t m_bOwnSurface;
    uint8_t m_bModified;
    TVK::String m_sResourcePrefix;  // the name as loaded, for reloading
    uint8_t m_bConvert;
    uint8_t m_bCompanion;
    DrvSurfaceData* m_pDriverData;  // owned
    int32_t m_nLocks;
};

// The video driver's format for pictures with / without alpha. Before a
// driver answers with a format (no application, no driver, or a driver that
// has not chosen one yet) the engine's standard formats stand in: 32-bit
// R G B A bytes and 24-bit R G B bytes.
PixelFormat getDriverPixelFormat(bool alpha);
// Copies of the surface in those formats, with SDL_SRCALPHA for the alpha one.
SDL_Surface* convertToAlphaFormat(SDL_Surface* surface);
SDL_Surface* convertToPlainFormat(SDL_Surface* surface);
// SDL 1.2 keeps the pitch in 16 bits and rectangles in 16-bit fields, so a
// row may hold at most 65535 bytes and a side at most 32767 pixels.
enum { MAX_SDL_PITCH = 65535, MAX_SDL_SIDE = 32767 };

// A new zero-filled SDL surface; sizes that are negative or beyond what an
// SDL 1.2 surface can address (MAX_SDL_PITCH, MAX_SDL_SIDE) throw
// TVK::FatalErrorException naming the operation.
SDL_Surface* createSDLSurface(int32_t width, int32_t height, const PixelFormat& format, const char* operation);
// Copies the rectangle replacing the destination pixels, alpha included: the
// source's surface alpha and colour key are off during the copy.
void copySurfaceRect(SDL_Surface* source, SDL_Surface* destination, int32_t sx, int32_t sy, int32_t w, int32_t h,
                     int32_t dx, int32_t dy);
// Deep copy (palette included) and its release.
SDL_PixelFormat* copyPixelFormat(const SDL_PixelFormat* format);
void freePixelFormat(SDL_PixelFormat* format);

// Largest picture a file may declare: bigger headers are refused before
// decoding, so a damaged size never reaches an allocation.
enum { MAX_PICTURE_SIDE = 8192, MAX_PICTURE_PIXELS = 16 * 1024 * 1024 };
// Reads the picture size from a PNG, JPEG, BMP or (with tga) TGA header;
// false for other or truncated data, which the decoder then judges.
bool readPictureSize(const uint8_t* data, int32_t size, bool tga, int32_t* width, int32_t* height);

// Pixel values of 1 to 4 bytes (3 little-endian); other sizes raise
// TVK::BadStateException "Surface::getPixel : Unknown surface bpp %d" on a
// read and write nothing.
uint32_t readPixelValue(const uint8_t* pixel, int32_t bytes);
void writePixelValue(uint8_t* pixel, int32_t bytes, uint32_t value);
// A value in the format as a colour; a palette index beyond the palette
// (damaged data) reads as opaque black.
Color pixelToColor(uint32_t value, const SDL_PixelFormat* format);
uint32_t colorToPixel(const Color& color, const SDL_PixelFormat* format);

#endif

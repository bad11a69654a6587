#ifndef TESTSUPPORT_SOFTIMAGE_H
#define TESTSUPPORT_SOFTIMAGE_H

#include "image.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <vector>

// A pixel store in memory: 24 or 32 bits per pixel, channels given by
// byte-aligned masks of a little-endian pixel word. Either owns its bytes or
// views a caller's buffer without copying it. Shared by an image and its
// views.
class SoftSurface : public TVK::RefCountedObject {
public:
    // Owned and zeroed; 32 bits with alpha (bytes R G B A), else 24 (R G B).
    SoftSurface(int32_t width, int32_t height, bool alpha);
    // Owned and zeroed, in that format.
    SoftSurface(int32_t width, int32_t height, const PixelFormat& format);
    // A view of the caller's buffer, which must outlive the surface.
    SoftSurface(void* pixels, int32_t width, int32_t height, const PixelFormat& format, int32_t pitch);

    int32_t getWidth() const { return m_nWidth; }
    int32_t getHeight() const { return m_nHeight; }
    const PixelFormat& getFormat() const { return m_format; }
    bool hasAlpha() const { return m_format.alphaMask != 0; }
    bool ownsPixels() const { return m_pPixels == m_own.data(); }
    const uint8_t* getPixels() const { return m_pPixels; }

    // Surface coordinates, inside the surface (TVK::AssertFailException).
    // Without an alpha channel a pixel reads as opaque.
    Color get(int32_t x, int32_t y) const;
    void set(int32_t x, int32_t y, const Color& color);

private:
    void init(int32_t width, int32_t height, const PixelFormat& format);
    uint8_t* at(int32_t x, int32_t y) const;

    std::vector<uint8_t> m_own;
    uint8_t* m_pPixels;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nPitch;
    int32_t m_nBytesPerPixel;
    PixelFormat m_format;
};

// A software Image over a SoftSurface, for tests that need pictures without a
// video device: geometry, views, blits, pixels. Blits blend by the source's
// alpha (the destination alpha stays) and skip its colour key; copies replace
// pixels. getPixel and setPixel insist on a lock and on positions inside the
// picture, so a caller that strays fails loudly. Counters let a test see
// whether pixels were written.
class SoftImage : public Image {
public:
    // No pixels: to be made a view (initAsSubImage).
    SoftImage();
    // Blank, at least 1 x 1; with alpha fully transparent, else black.
    SoftImage(int32_t width, int32_t height, bool alpha);
    // A view of the caller's buffer, which is NOT copied and must outlive the
    // image.
    SoftImage(void* pixels, int32_t width, int32_t height, const PixelFormat& format, int32_t pitch);

    void setScale(float scale) override;
    float getScale() const override;
    void blitRect(Image* source, const Rect& rect, int32_t x, int32_t y) override;
    void copyRectFrom(Image* source, const Rect& rect, int32_t x, int32_t y) override;
    void fill(const Color& color) override;
    PixelFormat getPixelFormat() const override;
    TVK::SmartPtr<Image> convertToFormat(const PixelFormat& format) override;
    bool hasAlpha() const override;
    bool hasColorKey() const override;
    void setColorKey(const Color& key) override;
    Color getColorKey() const override;
    void addAlphaChannel() override;
    void removeAlphaChannel() override;
    void setAlpha(int32_t alpha) override;
    int32_t getAlpha() const override;
    void touch() override;
    void invalidate() override;
    void blendRectFrom(Image* source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                       int32_t y) override;
    void shareSurface(Image* source) override;
    void cropPicture(int32_t x, int32_t y, int32_t w, int32_t h) override;
    // No resources here: TVK::ResourceException.
    void loadPicture(const PictureSources& found, bool convert, bool companion) override;
    Color getPixel(int32_t x, int32_t y) const override;
    void setPixel(int32_t x, int32_t y, const Color& color) override;
    void lock() override;
    void unlock() override;
    void detachSurface() override;
    void flipPixelsHorizontal() override;
    void flipPixelsVertical() override;

    TVK::SmartPtr<SoftSurface> getSurface() const { return m_surface; }
    bool isLocked() const { return m_nLockDepth > 0; }
    // Pixel writes of every kind (setPixel, fill, flips, blits, detach, crop,
    // format changes) since construction.
    int32_t getWriteCount() const { return m_nWrites; }
    int32_t getTouchCount() const { return m_nTouches; }
    int32_t getInvalidateCount() const { return m_nInvalidates; }

private:
    // Holds the surface: surface origin (0, 0), picture = the surface, canvas
    // = the picture unless keepCanvas.
    void setSurface(const TVK::SmartPtr<SoftSurface>& surface, bool keepCanvas);
    // The picture copied into a new owned surface of that format.
    void convertPicture(const PixelFormat& format);
    // Clips through Image::clipBlit and runs op on each pixel pair; false
    // when nothing remains.
    template <class Op>
    bool forEachClipped(Image* source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y,
                        Op op);

    TVK::SmartPtr<SoftSurface> m_surface;
    float m_fScale;
    bool m_bColorKey;
    Color m_colorKey;
    int32_t m_nAlpha;
    int32_t m_nLockDepth;
    int32_t m_nWrites;
    int32_t m_nTouches;
    int32_t m_nInvalidates;
};

// Makes SoftImages; loads nothing by name.
class SoftImageFactory : public ImageFactory {
public:
    // TVK::ResourceException: there are no resources here.
    TVK::SmartPtr<Image> loadImage(const TVK::String& name) override;
    bool hasImage(const TVK::String& name) override;
    TVK::SmartPtr<Image> loadImageWithFlags(const TVK::String& name, bool convert) override;
    TVK::SmartPtr<Image> createImageFromPixels(void* pixels, int32_t width, int32_t height, int32_t bitsPerPixel,
                                               int32_t pitch, uint32_t redMask, uint32_t greenMask,
                                               uint32_t blueMask, uint32_t alphaMask) override;
    TVK::SmartPtr<Image> createImage(int32_t width, int32_t height, bool alpha) override;
    TVK::SmartPtr<Image> createEmptyImage() override;
};

// The formats of owned surfaces: 32-bit R G B A bytes, or 24-bit R G B.
PixelFormat softAlphaFormat();
PixelFormat softPlainFormat();

#endif

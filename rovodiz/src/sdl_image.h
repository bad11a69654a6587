#ifndef ROVODIZ_SDL_IMAGE_H
#define ROVODIZ_SDL_IMAGE_H

#include "color.h"
#include "image.h"
#include "rect.h"
#include "sdl_surface.h"
#include "videodriver.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include "SDL.h"

#include <cstdint>

// What a video driver keeps beside an SDLImage (the part of the surface's
// textures the view covers). Owned by the image.
class DrvImageData {
public:
    DrvImageData() : changeStamp(0) {}
    virtual ~DrvImageData() {}

    // GameApp::getFrameCount when the image was last used (Image::touch).
    int32_t changeStamp;
};

// The platform's Image: a picture over a rectangle of a shared Surface (the
// whole surface unless it is a view). Views share the surface until one of
// them is written through a blit, a blend or an alpha change; fill and
// setPixel write through the shared pixels.
class SDLImage : public Image {
public:
    // Loads through Image::loadByName (".subimage", the picture, ".spec")
    // from resources, which are borrowed for the call.
    SDLImage(const ResourceChain& resources, const TVK::String& name, bool convert, bool companion);
    // No pixels: Image::initAsSubImage gives it some.
    SDLImage();
    // Takes ownership of the SDL surface (null: TVK::AssertFailException
    // "pSurf").
    SDLImage(SDL_Surface* surface, bool unused);
    // Blank, at least 1 x 1, in the driver's alpha or plain format; with
    // alpha and clear fully transparent. Sizes beyond what SDL can hold throw
    // TVK::FatalErrorException.
    SDLImage(int32_t width, int32_t height, bool alpha, bool clear);
    // A view of the rectangle of source's surface (null: "pImage").
    SDLImage(const TVK::SmartPtr<Image>& source, const Rect& rect);
    ~SDLImage() override;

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
    void loadPicture(const PictureSources& found, bool convert, bool companion) override;
    // Image locked; picture positions (TVK::BadParmException outside).
    Color getPixel(int32_t x, int32_t y) const override;
    void setPixel(int32_t x, int32_t y, const Color& color) override;
    // Nestable; every lock needs its unlock.
    void lock() override;
    void unlock() override;
    void detachSurface() override;
    void flipPixelsHorizontal() override;
    void flipPixelsVertical() override;
    // Locks the surface and answers the picture's first pixel and the pitch.
    virtual void getPixelPointer(uint8_t** pixels, int32_t* pitch);

    // Holds the surface as the whole picture: origin (0, 0), picture and
    // canvas the surface's size.
    void setSurface(const TVK::SmartPtr<Surface>& surface);
    // setSurface over a new Surface owning the SDL surface.
    void setSDLSurface(SDL_Surface* surface);
    // Null for an image without pixels.
    TVK::SmartPtr<Surface> getSurface() const { return m_surface; }
    const SDL_PixelFormat* getSurfaceFormat() const;
    // Reloaded when dropped.
    SDL_Surface* getSDLSurface();
    DrvImageData* getDriverData() const { return m_pDriverData; }
    // Takes ownership, deleting the data held before.
    void setDriverData(DrvImageData* data);

private:
    SDLImage(const SDLImage&) = delete;
    SDLImage& operator=(const SDLImage&) = delete;

    void init();
    // The backing surface; an image without one throws TVK::BadStateException.
    Surface& surface() const;
    void checkPosition(int32_t x, int32_t y, const char* operation) const;
    // The clipped blit shared by blitRect and copyRectFrom.
    void blitOrCopy(Image* source, const Rect& rect, int32_t x, int32_t y, bool copy);

    TVK::SmartPtr<Surface> m_surface;
    uint8_t* m_pPixels;             // the picture's first pixel while locked
    int32_t m_nPitch;
    int32_t m_nLockDepth;
    DrvImageData* m_pDriverData;    // owned
};

// The platform's ImageFactory: SDLImages by name, blank, or over a caller's
// pixels.
class SDLImageFactory : public ImageFactory {
public:
    SDLImageFactory();
    ~SDLImageFactory() override;

    // Converted, with an ".alpha" companion when there is one.
    TVK::SmartPtr<Image> loadImage(const TVK::String& name) override;
    // Sees ".jpg", ".png" and ".subimage" only.
    bool hasImage(const TVK::String& name) override;
    TVK::SmartPtr<Image> loadImageWithFlags(const TVK::String& name, bool convert) override;
    TVK::SmartPtr<Image> createImageFromPixels(void* pixels, int32_t width, int32_t height, int32_t bitsPerPixel,
                                               int32_t pitch, uint32_t redMask, uint32_t greenMask,
                                               uint32_t blueMask, uint32_t alphaMask) override;
    TVK::SmartPtr<Image> createImage(int32_t width, int32_t height, bool alpha) override;
    TVK::SmartPtr<Image> createEmptyImage() override;
};

#endif

#ifndef ROVODIZ_IMAGE_H
#define ROVODIZ_IMAGE_H

#include "color.h"
#include "rect.h"
#include "resourcechain.h"
#include "resourceloader.h"
#include "videodriver.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

// The resource names of pictures: what a name may stand for, in search
// order. The picture file itself: the bare name, then ".jpg", ".png", ".tga".
extern const char* const PICTURE_EXTENSIONS[];
// An ".alpha" companion picture, whose alpha (or red) becomes the picture's.
extern const char* const COMPANION_EXTENSIONS[];
// What ImageFactory::hasImage sees: neither the bare name nor ".tga".
extern const char* const LISTED_IMAGE_EXTENSIONS[];
// Suffixes of the descriptions and markers beside a picture name.
extern const char* const SUBIMAGE_SUFFIX;      // ".subimage": a view of another picture
extern const char* const CANVAS_SUFFIX;          // ".spec": a canvas for the picture
extern const char* const ALPHA_SUFFIX;         // ".alpha": the companion, with COMPANION_EXTENSIONS
extern const char* const COLORKEY_SUFFIX;      // ".colorkey": its presence keys the bottom-left colour

// Where the resources of one picture name were found, all in one pass over
// the resource chain (findPictureSources). Each query is answered as
// ResourceChain::findResource would answer it alone.
struct PictureSources {
    TVK::String name;                           // as asked
    const ResourceChain* resources = nullptr;   // borrowed: where they were looked up
    ResourceQuery subImage;                     // name + ".subimage"
    ResourceQuery picture;                      // name with PICTURE_EXTENSIONS
    ResourceQuery alpha;                        // name + ".alpha", COMPANION_EXTENSIONS; unasked: no name
    ResourceQuery colorKey;                     // name + ".colorkey"
    ResourceQuery canvas;                        // name + ".spec"
};

// companion: look for an ".alpha" companion, never for a name that holds
// ".alpha" (a companion has none of its own).
PictureSources findPictureSources(const ResourceChain& resources, const TVK::String& name, bool companion);

// The engine's picture, shared through TVK::SmartPtr; the image cache hands
// it out by name, sprites draw it, fonts and game code draw into it. The
// pixels live in a platform implementation made by an ImageFactory; this
// class adds the geometry every picture carries:
// - a canvas (the logical size, getWidth/getHeight) that may be larger than
//   the stored picture, which stands at the picture offset inside it;
// - a hot spot, the canvas point a sprite's position refers to;
// - lazy flips: flipping mirrors the geometry and leaves a pending flip for
//   the video driver; the pixels are mirrored only before the first
//   positional write (resolvePixels);
// - views (initAsSubImage) that share the parent's pixels until written.
//
// Coordinates: canvas (0, 0 at the canvas's top-left), picture (canvas minus
// the picture offset; getPixel/setPixel), surface (picture plus the surface
// origin, the position in a shared pixel store) and hot-spot relative
// (canvas minus the hot spot; getCanvasRect/getPictureRect). Source images
// passed to the operations are borrowed, never kept.
class Image : public TVK::RefCountedObject {
public:
    Image();
    ~Image() override;

    // Pixel scale factor of the picture; the driver divides texture
    // coordinates by it. 1 = none.
    virtual void setScale(float scale) = 0;
    virtual float getScale() const = 0;
    // Draws the part rect (in the source's canvas) of source with its hot spot
    // at (x, y) of this canvas, blending by the source's alpha or colour key.
    virtual void blitRect(Image* source, const Rect& rect, int32_t x, int32_t y) = 0;
    // blitRect of the source's whole canvas.
    virtual void blit(Image* source, int32_t x, int32_t y);
    // As blitRect, but replaces the pixels, alpha included, without blending.
    virtual void copyRectFrom(Image* source, const Rect& rect, int32_t x, int32_t y) = 0;
    // copyRectFrom of the source's whole canvas.
    virtual void copyFrom(Image* source, int32_t x, int32_t y);
    // Fills the picture; writes through shared pixels as they are.
    virtual void fill(const Color& color) = 0;
    virtual PixelFormat getPixelFormat() const = 0;
    // A converted copy with this image's geometry.
    virtual TVK::SmartPtr<Image> convertToFormat(const PixelFormat& format) = 0;
    virtual bool hasAlpha() const = 0;
    virtual bool hasColorKey() const = 0;
    virtual void setColorKey(const Color& key) = 0;
    virtual Color getColorKey() const = 0;
    // To 32-bit RGBA / 24-bit RGB; both resolve the pixels first.
    virtual void addAlphaChannel() = 0;
    virtual void removeAlphaChannel() = 0;
    // Whole-surface alpha, 0..255.
    virtual void setAlpha(int32_t alpha) = 0;
    virtual int32_t getAlpha() const = 0;
    // The picture was used this frame (the platform stamps its driver data).
    virtual void touch();
    // The pixels changed and must be uploaded again.
    virtual void invalidate();
    // Per-pixel alpha blend of the area (sx, sy, w, h) of source's canvas onto
    // (x, y); for when both images have alpha.
    virtual void blendRectFrom(Image* source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                               int32_t x, int32_t y) = 0;
    // From now on this image uses source's backing pixels (reference-counted).
    virtual void shareSurface(Image* source) = 0;
    // Makes the picture the rectangle (x, y, w, h) of the canvas, keeping the
    // pixels that stay inside and updating picture size and offset; the
    // canvas stays. Also used to enlarge the picture.
    virtual void cropPicture(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    // The platform's own loader, behind loadByName: decodes the picture file
    // that found holds (its ".alpha" companion and ".colorkey" marker too).
    virtual void loadPicture(const PictureSources& found, bool convert, bool companion) = 0;
    // Picture coordinates inside the picture only; the image must be locked.
    virtual Color getPixel(int32_t x, int32_t y) const = 0;
    virtual void setPixel(int32_t x, int32_t y, const Color& color) = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Gives the image its own copy of shared pixels; offset and canvas stay.
    virtual void detachSurface() = 0;
    // Mirror the stored pixels; run only on resolved (private) pixels.
    virtual void flipPixelsHorizontal() = 0;
    virtual void flipPixelsVertical() = 0;

    // Canvas size.
    void getSize(int32_t* width, int32_t* height) const
    {
        *width = m_nCanvasWidth;
        *height = m_nCanvasHeight;
    }
    int32_t getWidth() const { return m_nCanvasWidth; }
    int32_t getHeight() const { return m_nCanvasHeight; }
    // The canvas height when vertical, else its width.
    int32_t getExtent(bool vertical) const { return vertical ? m_nCanvasHeight : m_nCanvasWidth; }
    Point getSizePoint() const { return Point((float)m_nCanvasWidth, (float)m_nCanvasHeight); }
    void getPictureSize(int32_t* width, int32_t* height) const
    {
        *width = m_nPictureWidth;
        *height = m_nPictureHeight;
    }
    Point getPictureSizePoint() const { return Point((float)m_nPictureWidth, (float)m_nPictureHeight); }
    int32_t getPictureWidth() const { return m_nPictureWidth; }
    int32_t getPictureHeight() const { return m_nPictureHeight; }
    void getPictureOffset(int32_t* x, int32_t* y) const
    {
        *x = m_nPictureX;
        *y = m_nPictureY;
    }
    Point getPictureOffsetPoint() const { return Point((float)m_nPictureX, (float)m_nPictureY); }
    void getHotspot(int32_t* x, int32_t* y) const
    {
        *x = m_nHotspotX;
        *y = m_nHotspotY;
    }
    int32_t getHotspotX() const { return m_nHotspotX; }
    int32_t getHotspotY() const { return m_nHotspotY; }
    void setHotspot(int32_t x, int32_t y)
    {
        m_nHotspotX = x;
        m_nHotspotY = y;
    }
    Point getHotspotPoint() const { return Point((float)m_nHotspotX, (float)m_nHotspotY); }
    // Each coordinate truncated toward zero.
    void setHotspotPoint(const Point& p) { setHotspot((int32_t)p.x, (int32_t)p.y); }
    // Where the picture starts in the backing pixels; (0, 0) unless a view.
    void getSurfaceOffset(int32_t* x, int32_t* y) const
    {
        *x = m_nSurfaceX;
        *y = m_nSurfaceY;
    }
    // The flips not yet applied to the pixels; the driver mirrors texture
    // coordinates by them.
    void getPendingFlips(bool* horizontal, bool* vertical) const
    {
        *horizontal = m_bFlipH != 0;
        *vertical = m_bFlipV != 0;
    }
    // True while the backing pixels are shared with another image.
    bool isShared() const { return m_bShared != 0; }
    // Picture offset (x, y) and canvas size.
    void setCanvas(int32_t pictureX, int32_t pictureY, int32_t canvasWidth, int32_t canvasHeight)
    {
        m_nPictureX = pictureX;
        m_nPictureY = pictureY;
        m_nCanvasWidth = canvasWidth;
        m_nCanvasHeight = canvasHeight;
    }
    // The resource name it was loaded from; empty otherwise.
    TVK::String getName() const { return m_sName; }

    // Hot-spot relative rectangles of the canvas and of the picture.
    Rect getCanvasRect() const;
    Rect getPictureRect() const;
    // Font::ALIGN_* flags: right edge (width - 1), else horizontal centre
    // (width / 2), else 0; bottom row, else vertical middle, else 0. Left and
    // top give 0.
    void alignHotspot(int32_t flags);

    // Mirror the geometry (hot spot, picture offset) and toggle the pending
    // flip; the pixels are not touched. Flipping twice restores the image.
    void flipHorizontal();
    void flipVertical();
    // Gives the image its own pixels when they are shared.
    void makePixelsPrivate();
    // Mirrors the pixels by the pending flips and clears them.
    void applyPendingFlips();
    // Private pixels with the flips applied: called before positional writes.
    void resolvePixels();

    // Makes this image, which has no pixels yet (ImageFactory::
    // createEmptyImage), a view of the rectangle (x, y, w, h) of source's
    // canvas: the canvas is exactly that rectangle, the picture the part of
    // source's picture inside it (0 x 0 when none). Shares source's pixels
    // until written. Negative w or h raise TVK::BadParmException.
    void initAsSubImage(Image* source, int32_t x, int32_t y, int32_t w, int32_t h);
    // A new view of (x, y, w, h) of this canvas, made by the platform's image
    // factory; the pixels are shared until either side writes.
    TVK::SmartPtr<Image> subImage(int32_t x, int32_t y, int32_t w, int32_t h);
    TVK::SmartPtr<Image> subImageRect(const Rect& rect);
    // A view of the whole canvas that keeps the hot spot.
    TVK::SmartPtr<Image> clone();
    // Alpha settings, hot spot, picture offset and canvas size of source; the
    // pixels are not shared.
    void copyGeometryFrom(Image* source);
    // Whole-surface alpha and colour key of source.
    void copyAlphaSettings(Image* source);

    // Draws the whole source with its hot spot at (x, y): a blend when both
    // images have alpha, else a blit.
    void drawImage(Image* source, int32_t x, int32_t y);
    void blendOrBlitRect(Image* source, const Rect& rect, int32_t x, int32_t y);
    // Clips a blit of the area (sx, sy, w, h) of source's canvas to (dx, dy)
    // of this canvas, for the platform's blits. Resolves both images' pixels.
    // On true the six values are in picture coordinates of the two images and
    // the area lies inside both pictures; drawing into an empty part of this
    // canvas first grows this picture (cropPicture). False: nothing to draw.
    bool clipBlit(Image* source, int32_t& sx, int32_t& sy, int32_t& w, int32_t& h,
                  int32_t& dx, int32_t& dy);

    // The canvas-position queries below see the picture as displayed, pending
    // flips included, without resolving the pixels.
    // Canvas pixel; opaque black outside the picture.
    Color getCanvasPixel(int32_t x, int32_t y);
    // Canvas pixel; nothing happens outside the picture. Writes through
    // shared pixels, as setPixel does.
    void setCanvasPixel(int32_t x, int32_t y, const Color& color);
    // Picture position, image locked: alpha <= threshold with alpha, else
    // equal to the colour key, else false.
    bool isTransparent(int32_t x, int32_t y, int32_t threshold) const;
    // Canvas position: false everywhere for a picture with neither alpha nor
    // colour key; true outside the picture; else isTransparent.
    bool isTransparentAt(int32_t x, int32_t y, int32_t threshold);
    bool isTransparentAtPoint(const Point& p, int32_t threshold);
    // Every pixel of that picture row / column is transparent. A row or column
    // outside the picture raises TVK::BadParmException.
    bool isRowTransparent(int32_t y, int32_t threshold);
    bool isColumnTransparent(int32_t x, int32_t threshold);
    // Image locked; the span runs from x0 (y0) to x1 - 1 (y1 - 1) and is
    // limited to the picture. With a colour key every pixel equals the key,
    // else every alpha is 0. A row or column outside the picture raises
    // TVK::BadParmException.
    bool isRowSpanTransparent(int32_t y, int32_t x0, int32_t x1) const;
    bool isColumnSpanTransparent(int32_t x, int32_t y0, int32_t y1) const;

    // Each pixel (r, g, b, a) becomes (c[i0], c[i1], c[i2], a) with
    // c = (r, g, b). Indices outside 0..2 raise TVK::BadParmException.
    void swapChannels(int32_t i0, int32_t i1, int32_t i2);
    // r = r * k.r >> 8, likewise g and b; alpha kept.
    void multiplyColor(const Color& k);
    // Every non-zero alpha becomes alpha * k >> 8; k is limited to 0..255 and
    // 255 changes nothing.
    void scaleAlpha(int32_t k);
    // Takes each pixel's alpha from the mask pixel at the same picture
    // position: the mask's alpha, or its red when it has no alpha. Where the
    // mask is smaller than the picture, the pixels outside it get alpha 0.
    // Adds an alpha channel when needed; both images' pixels are resolved.
    void applyAlphaMask(Image* mask);
    // A new opaque picture of the same picture size whose pixels are
    // (a, a, a, 255) for the alpha a of each pixel; made by the platform's
    // image factory.
    TVK::SmartPtr<Image> alphaToGrey();

    // The body of the platform constructor that takes a resource name: one
    // pass over resources for everything the name may have, then a
    // ".subimage" description or the platform's loadPicture, then an
    // optional ".spec" canvas. Each is read from the provider that holds it.
    void loadByName(const ResourceChain& resources, const TVK::String& name, bool convert, bool companion);
    // ".subimage" text (resourceName names it in errors): parent name, x, y,
    // w, h; the parent comes from the image cache. Fewer tokens:
    // TVK::FatalErrorException; a negative size, or descriptions nested
    // deeper than 16 (one leading back to itself): TVK::ResourceException.
    void loadSubImage(const TVK::String& resourceName, const TVK::String& text);
    // ".spec" text: lines of "vcanvas" canvasWidth canvasHeight pictureX
    // pictureY. Another command or token count: TVK::FatalErrorException
    // naming the line; a negative canvas: TVK::ResourceException.
    void loadSpec(const TVK::String& resourceName, const TVK::String& text);

protected:
    // For platform constructors and pixel replacement.
    void setPictureSize(int32_t width, int32_t height)
    {
        m_nPictureWidth = width;
        m_nPictureHeight = height;
    }
    void setSurfaceOffset(int32_t x, int32_t y)
    {
        m_nSurfaceX = x;
        m_nSurfaceY = y;
    }
    void setSharedPixels(bool shared) { m_bShared = shared ? 1 : 0; }
    void setName(const TVK::String& name) { m_sName = name; }

private:
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The stored picture position shown at canvas (x, y); false outside the
    // picture.
    bool canvasToStored(int32_t x, int32_t y, int32_t& px, int32_t& py) const;

    int32_t m_nPictureWidth;
    int32_t m_nPictureHeight;
    int32_t m_nHotspotX;        // canvas coordinates
    int32_t m_nHotspotY;
    int32_t m_nSurfaceX;        // picture origin in the backing pixels
    int32_t m_nSurfaceY;
    int32_t m_nPictureX;        // picture offset in the canvas
    int32_t m_nPictureY;
    int32_t m_nCanvasWidth;
    int32_t m_nCanvasHeight;
    uint8_t m_bShared;
    uint8_t m_bFlipH;
    uint8_t m_bFlipV;
    TVK::String m_sName;
};

// The platform's image maker; IPlatform::getImageFactory supplies it. Every
// image it answers is new, held first by the returned pointer. Pictures by
// name come from the loader's resource chain (GameApp::setPlatform connects
// it).
class ImageFactory : public IResourceLoader<Image> {
public:
    // The loader slots, for the image cache: loadImage and hasImage.
    TVK::SmartPtr<Image> load(const TVK::String& name) override;
    bool exists(const TVK::String& name) override;

    virtual TVK::SmartPtr<Image> loadImage(const TVK::String& name) = 0;
    virtual bool hasImage(const TVK::String& name) = 0;
    virtual TVK::SmartPtr<Image> loadImageWithFlags(const TVK::String& name, bool convert) = 0;
    // A view of the caller's buffer, which is NOT copied and must outlive the
    // image.
    virtual TVK::SmartPtr<Image> createImageFromPixels(void* pixels, int32_t width, int32_t height,
                                                       int32_t bitsPerPixel, int32_t pitch,
                                                       uint32_t redMask, uint32_t greenMask,
                                                       uint32_t blueMask, uint32_t alphaMask) = 0;
    // A blank picture; with alpha it is fully transparent.
    virtual TVK::SmartPtr<Image> createImage(int32_t width, int32_t height, bool alpha) = 0;
    // An image without pixels, to be made a view (Image::initAsSubImage).
    virtual TVK::SmartPtr<Image> createEmptyImage() = 0;
};

#endif

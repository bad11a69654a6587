#ifndef ROVODIZ_SDL_VIDEO_BASE_H
#define ROVODIZ_SDL_VIDEO_BASE_H

#include "sdl_image.h"
#include "sdl_surface.h"
#include "videodriver.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include "SDL.h"

#include <cstdint>
#include <vector>

class SDLPlatform;
class Sprite;

// The smallest power of two not below n; 1 for n <= 1.
int32_t nextPowerOfTwo(int32_t n);
// The tile side for a picture side of that length: minimum, 2 minimum, 4
// minimum ... while not above maximum and length, the one whose tiles need the
// least texture length (the full tiles plus a power-of-two tile for the rest,
// a rest of 0 costing 1); ties go to the larger size.
int32_t chooseTileSize(int32_t length, int32_t minimum, int32_t maximum);

// One corner of a tile quad: texture coordinates (0..1 of the tile's
// texture) and position.
struct TileVertex {
    float u, v, x, y;
};

// A grid of textured quads, four corners per tile in the order top-left,
// top-right, bottom-right, bottom-left. A surface's grid has positions in
// surface pixels and owns its textures; an image's grid has positions in
// picture pixels (mirrored by pending flips, divided by the image's scale)
// and draws with its surface's textures. The concrete driver's subclass
// holds the textures.
class Drv3DTileData {
public:
    Drv3DTileData();
    virtual ~Drv3DTileData();

    // count tiles with zeroed corners, replacing the ones held.
    virtual void allocate(int32_t count);
    // No tiles; builtStamp -1, covered sizes 0.
    virtual void clear();
    virtual void releaseTextures() = 0;
    // Tile index draws with otherIndex's texture of other (a surface's grid).
    virtual void shareTexture(int32_t index, Drv3DTileData& other, int32_t otherIndex) = 0;

    int32_t getCount() const { return m_nCount; }
    // Corner k of tile k / 4.
    TileVertex& vertex(int32_t index) { return m_vertices[index]; }
    const TileVertex& vertex(int32_t index) const { return m_vertices[index]; }

    // GameApp::getFrameCount when built; -1 when empty.
    int32_t builtStamp;
    // A surface's grid: the texture width of one tile row and the texture
    // height of one tile column.
    int32_t coveredWidth;
    int32_t coveredHeight;

private:
    Drv3DTileData(const Drv3DTileData&) = delete;
    Drv3DTileData& operator=(const Drv3DTileData&) = delete;

    int32_t m_nCount;
    std::vector<TileVertex> m_vertices;
};

// A 3D driver's data beside a Surface: the surface's tile grid (owned).
class Drv3DSurfaceData : public DrvSurfaceData {
public:
    explicit Drv3DSurfaceData(Drv3DTileData* tiles);
    ~Drv3DSurfaceData() override;

    Drv3DTileData& getTiles() const { return *m_pTiles; }
    // Changes with every build of the grid, so that an image notices when
    // the textures it shares were made anew.
    uint32_t buildSerial;

private:
    Drv3DTileData* m_pTiles;
};

// A 3D driver's data beside an SDLImage: its tile grid (owned) and what the
// grid was built from.
class Drv3DImageData : public DrvImageData {
public:
    explicit Drv3DImageData(Drv3DTileData* tiles);
    ~Drv3DImageData() override;

    Drv3DTileData& getTiles() const { return *m_pTiles; }

    // The surface grid's buildSerial and the image geometry at the build.
    uint32_t surfaceSerial;
    int32_t geometry[6];    // surface offset, picture size, flips
    float scale;

private:
    Drv3DTileData* m_pTiles;
};

// The window side of a video driver on SDL 1.2: logical size and mode flags,
// caption, full-screen switching, minimising, window centring, the drawn
// cursor's picture and the hidden system pointer. The platform that installs
// the driver owns it (SDLPlatform::setVideoDriver) and introduces itself
// through setPlatform. Main thread only.
class SDLVideoDriverBase : public IVideoDriver {
public:
    SDLVideoDriverBase();
    ~SDLVideoDriverBase() override;

    // Not owned.
    void setPlatform(SDLPlatform* platform) { m_pPlatform = platform; }
    SDLPlatform* getPlatform() const { return m_pPlatform; }

    // Bit 0 of the mode flags.
    bool isFullscreen() const override;
    // Toggles when the state differs, then hides the system pointer.
    void setFullscreen(bool fullscreen) override;
    // setVideoMode with the depth bits of bpp.
    void setBpp(int32_t bpp) override;
    PixelFormat getPixelFormat() override { return m_pixelFormat; }
    PixelFormat getAlphaPixelFormat() override { return m_alphaPixelFormat; }
    // Kept and re-applied after every mode change.
    void setCaption(const TVK::String& caption) override;
    // setVideoMode with bit 0 of the flags inverted; the size stays.
    void toggleFullscreen() override;
    void iconify() override;
    int32_t getWidth() const override { return m_nWidth; }
    int32_t getHeight() const override { return m_nHeight; }
    void getSize(int32_t* width, int32_t* height) const override;
    // Keeps an SDLImage; any other image (or null) leaves no cursor picture.
    void setCursorImage(TVK::SmartPtr<Image> image) override;
    void setCursorVisible(bool visible) override;
    bool isCursorVisible() const override { return m_bCursorVisible; }
    // pointerAway false: the system pointer is hidden over the window.
    void refreshCursor(bool pointerAway) override;

    int32_t getModeFlags() const { return m_nModeFlags; }
    TVK::String getCaption() const { return m_sCaption; }
    bool isInitialised() const { return m_bInitialised; }
    TVK::SmartPtr<SDLImage> getCursorImage() const { return m_pCursorImage; }

protected:
    // Called before a windowed mode set: SDL 1.2 places a window only when
    // it makes it, so the request goes to its X11 driver through the
    // environment (SDL_VIDEO_CENTERED), unless the user placed the window
    // with SDL_VIDEO_WINDOW_POS or SDL_VIDEO_CENTERED.
    virtual void centerWindow();
    // An invisible SDL cursor, made once.
    virtual void hideSystemCursor();
    // Nothing here.
    virtual void discardTextures();

    SDLPlatform* m_pPlatform;
    TVK::SmartPtr<SDLImage> m_pIcon;
    TVK::String m_sCaption;
    bool m_bInitialised;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nModeFlags;
    PixelFormat m_pixelFormat;
    PixelFormat m_alphaPixelFormat;
    bool m_bCursorVisible;
    TVK::SmartPtr<SDLImage> m_pCursorImage;
    SDL_Cursor* m_pEmptyCursor;     // owned

private:
    SDLVideoDriverBase(const SDLVideoDriverBase&) = delete;
    SDLVideoDriverBase& operator=(const SDLVideoDriverBase&) = delete;
};

// The driver side for renderers that draw textured quads: the texture pixel
// formats, the cutting of every picture into power-of-two tiles of 64 to 256
// pixels, the stamps that re-upload only what changed, and the frame: the
// visible modes from the lowest drawn one up, each mode's display layers in
// order, then the cursor. The concrete driver supplies the device, the
// textures and the drawing of one sprite.
class SDL3DVideoDriverBase : public SDLVideoDriverBase {
public:
    // The pixel formats are valid from construction on.
    SDL3DVideoDriverBase();
    ~SDL3DVideoDriverBase() override;

    // beginFrame, the modes, the cursor, endFrame.
    void renderFrame() override;
    void setModeHook(int32_t value) override;
    void refresh() override;
    // The base's, then a new cursor sprite over the picture at (0, 0).
    void setCursorImage(TVK::SmartPtr<Image> image) override;
    // Uploads an SDLImage now; other images are left alone.
    void prepareImage(Image* image) override;

    // 24-bit R G B bytes, and 32-bit R G B A bytes.
    virtual void initPixelFormats();
    // Makes the image's tiles current, building its surface's tiles first.
    // Null when the image has no pixels.
    virtual Drv3DTileData* updateImageTextures(SDLImage& image);
    // Builds the surface's tiles when they are missing or stale and answers
    // whether it built; a surface loaded by name then drops its pixels.
    virtual bool buildSurfaceTiles(Surface& surface);
    // False: nothing is drawn this frame.
    virtual bool beginFrame();
    // Presents the frame.
    virtual void endFrame();
    // The sprite is visible and has a drawn picture.
    virtual void drawSprite(Sprite& sprite) = 0;
    virtual Drv3DImageData* createImageData() = 0;
    virtual Drv3DSurfaceData* createSurfaceData() = 0;
    // Makes tile index's texture (power-of-two sides, not below the
    // rectangle's, with alpha when alpha), copies source's pixels of
    // x0 <= x < x1, y0 <= y < y1 into its top-left corner and sets the
    // tile's corners: positions (x0, y0) .. (x1, y1), texture coordinates
    // 0 .. (x1 - x0) / texture width and 0 .. (y1 - y0) / texture height.
    virtual void uploadTile(Drv3DTileData& tiles, int32_t index, Surface& source, int32_t x0, int32_t y0,
                            int32_t x1, int32_t y1, bool alpha) = 0;

    TVK::SmartPtr<Sprite> getCursorSprite() const;

    // Tiles built at a frame count not above it are stale: every picture is
    // uploaded again at its next drawing. Process-wide; -1 at start.
    static int32_t getTextureResetStamp() { return s_nTextureResetStamp; }
    static void setTextureResetStamp(int32_t stamp) { s_nTextureResetStamp = stamp; }

protected:
    // GameApp::getFrameCount, 0 without an application.
    static int32_t frameCount();
    // The grid's stamps say it is current against a change at changeStamp.
    static bool isCurrent(const Drv3DTileData& tiles, int32_t changeStamp);

    TVK::SmartPtr<Sprite> m_pCursorSprite;

private:
    // The surface's data, made (or replaced when another driver made it).
    Drv3DSurfaceData& surfaceData(Surface& surface);

    static int32_t s_nTextureResetStamp;
    static uint32_t s_nBuildSerial;
};

#endif

// The video driver bases on SDL 1.2: the window side, and the tiles, stamps
// and frame of drivers that draw textured quads.
#include "sdl_video_base.h"

#include "gameapp.h"
#include "gamemode.h"
#include "sdl_platform.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/list.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bounds handed to chooseTileSize by buildSurfaceTiles; doubling from 64 tries only 64, 128 and
// 256.
const int32_t MIN_TILE = 64;
const int32_t MAX_TILE = 256;

// Texture length for a side of length cut into tiles of size.
int64_t tileCost(int32_t length, int32_t size)
{
    // Full tiles cost their side each, and the rest costs its power of two. A rest of 0 costs
    // nextPowerOfTwo(0) = 1. Example: length 200, size 64 gives 192 + 8 = 200; size 128 gives 128
    // + 128 = 256.
    return (int64_t)size * (length / size) + nextPowerOfTwo(length % size);
}

} // namespace

int32_t nextPowerOfTwo(int32_t n)
{
    // The loop stops at 1 << 30 so that p cannot overflow; larger n gets 1 << 30. Any n <= 1
    // returns 1 without looping.
    TVK_TRACE();
    int32_t p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

int32_t chooseTileSize(int32_t length, int32_t minimum, int32_t maximum)
{
    TVK_TRACE();
    // A minimum of 0 would divide by zero in tileCost.
    if (minimum < 1)
        TVK_THROWF(TVK::BadParmException, "chooseTileSize : minimum %d below 1", minimum);
    int32_t best = minimum;
    if (length < 1)
        return best;
    int64_t bestCost = tileCost(length, minimum);
    // s is 64-bit so that doubling near the int32 limit cannot wrap. Sizes above length are never
    // tried, so a short side keeps minimum.
    for (int64_t s = (int64_t)minimum * 2; s <= maximum && s <= length; s *= 2) {
        const int64_t cost = tileCost(length, (int32_t)s);
        // Using <= lets a tie go to the larger size. Example: length 300 costs 320 at 64, 128 and
        // 256 alike, so 256 wins.
        if (cost <= bestCost) {
            best = (int32_t)s;
            bestCost = cost;
        }
    }
    return best;
}

// ---- Drv3DTileData

Drv3DTileData::Drv3DTileData() : builtStamp(-1), coveredWidth(0), coveredHeight(0), m_nCount(0)
{
    // builtStamp -1 marks an empty grid; isCurrent never treats -1 as current.
    TVK_TRACE();
}

Drv3DTileData::~Drv3DTileData()
{
    TVK_TRACE();
    // Named explicitly: inside the destructor, a subclass's clear no longer runs.
    Drv3DTileData::clear();
}

void Drv3DTileData::allocate(int32_t count)
{
    TVK_TRACE();
    if (count < 0)
        TVK_THROWF(TVK::BadParmException, "Drv3DTileData::allocate : negative count %d", count);
    // The cast to size_t comes before the multiply. Each tile takes four corners, and every old
    // corner is replaced with zeroes.
    m_vertices.assign((size_t)count * 4, TileVertex{0.0f, 0.0f, 0.0f, 0.0f});
    m_nCount = count;
}

void Drv3DTileData::clear()
{
    TVK_TRACE();
    m_vertices.clear();
    // clear alone keeps the capacity; shrink_to_fit asks for the memory back.
    m_vertices.shrink_to_fit();
    m_nCount = 0;
    coveredWidth = 0;
    coveredHeight = 0;
    builtStamp = -1;
}

Drv3DSurfaceData::Drv3DSurfaceData(Drv3DTileData* tiles) : buildSerial(0), m_pTiles(tiles)
{
    TVK_TRACE();
    // The grid must exist and is owned from here on; the destructor deletes it.
    TVK_ASSERT(tiles);
}

Drv3DSurfaceData::~Drv3DSurfaceData()
{
    TVK_TRACE();
    delete m_pTiles;
}

Drv3DImageData::Drv3DImageData(Drv3DTileData* tiles)
    : surfaceSerial(0), geometry{0, 0, 0, 0, 0, 0}, scale(1.0f), m_pTiles(tiles)
{
    TVK_TRACE();
    TVK_ASSERT(tiles);
}

Drv3DImageData::~Drv3DImageData()
{
    TVK_TRACE();
    delete m_pTiles;
}

// ---- SDLVideoDriverBase

SDLVideoDriverBase::SDLVideoDriverBase()
    : m_pPlatform(nullptr), m_bInitialised(false), m_nWidth(0), m_nHeight(0), m_nModeFlags(0),
      m_pixelFormat{0, 0, 0, 0, 0}, m_alphaPixelFormat{0, 0, 0, 0, 0}, m_bCursorVisible(true),
      m_pEmptyCursor(nullptr)
{
    TVK_TRACE();
}

SDLVideoDriverBase::~SDLVideoDriverBase()
{
    TVK_TRACE();
    m_pCursorImage.reset();
    m_pIcon.reset();
    // SDL_FreeCursor puts the default cursor back when this one is current.
    // Once video has stopped the cursor went with it.
    if (m_pEmptyCursor && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_FreeCursor(m_pEmptyCursor);
    m_pEmptyCursor = nullptr;
}

bool SDLVideoDriverBase::isFullscreen() const
{
    TVK_TRACE();
    return (m_nModeFlags & VMF_FULLSCREEN) != 0;
}

void SDLVideoDriverBase::setFullscreen(bool fullscreen)
{
    TVK_TRACE();
    if (fullscreen != isFullscreen())
        toggleFullscreen();
    // Runs even when no toggle was needed, so the system pointer is hidden again.
    refreshCursor(false);
}

void SDLVideoDriverBase::setBpp(int32_t bpp)
{
    TVK_TRACE();
    // Only the depth bits change; size and all other flags are kept.
    setVideoMode(m_nWidth, m_nHeight, (m_nModeFlags & ~VMF_DEPTH_MASK) | bppToModeFlags(bpp));
}

void SDLVideoDriverBase::setCaption(const TVK::String& caption)
{
    TVK_TRACE();
    // Stored before the SDL call, so a caption set before video starts is still kept.
    m_sCaption = caption;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WM_SetCaption(caption.c_str(), nullptr);
}

void SDLVideoDriverBase::toggleFullscreen()
{
    TVK_TRACE();
    // XOR flips the full-screen bit alone, so the current size is requested again.
    setVideoMode(m_nWidth, m_nHeight, m_nModeFlags ^ VMF_FULLSCREEN);
}

void SDLVideoDriverBase::iconify()
{
    TVK_TRACE();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WM_IconifyWindow();
    // pointerAway true, so the system pointer is not hidden while minimised.
    refreshCursor(true);
}

void SDLVideoDriverBase::getSize(int32_t* width, int32_t* height) const
{
    TVK_TRACE();
    // Either pointer may be null to skip that value.
    if (width)
        *width = m_nWidth;
    if (height)
        *height = m_nHeight;
}

void SDLVideoDriverBase::setCursorImage(TVK::SmartPtr<Image> image)
{
    TVK_TRACE();
    // dynamic_cast yields null for any image that is not an SDLImage, leaving an empty cursor
    // picture.
    m_pCursorImage = TVK::SmartPtr<SDLImage>(dynamic_cast<SDLImage*>(image.get()));
}

void SDLVideoDriverBase::setCursorVisible(bool visible)
{
    TVK_TRACE();
    m_bCursorVisible = visible;
    refreshCursor(false);
}

void SDLVideoDriverBase::refreshCursor(bool pointerAway)
{
    TVK_TRACE();
    if (!pointerAway)
        hideSystemCursor();
}

void SDLVideoDriverBase::centerWindow()
{
    TVK_TRACE();
    // The user's own placement wins, and setenv with overwrite 0 never replaces a value.
    if (getenv("SDL_VIDEO_WINDOW_POS") || getenv("SDL_VIDEO_CENTERED"))
        return;
    setenv("SDL_VIDEO_CENTERED", "1", 0);
}

void SDLVideoDriverBase::hideSystemCursor()
{
    TVK_TRACE();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // In SDL 1.2, a cursor whose data and mask bits are all zero is transparent; it is made once
    // and reused.
    if (!m_pEmptyCursor) {
        Uint8 data = 0;
        Uint8 mask = 0;
        m_pEmptyCursor = SDL_CreateCursor(&data, &mask, 1, 1, 0, 0);
    }
    // When creation failed, the current cursor stays.
    if (m_pEmptyCursor)
        SDL_SetCursor(m_pEmptyCursor);
}

void SDLVideoDriverBase::discardTextures()
{
    TVK_TRACE();
}

// ---- SDL3DVideoDriverBase

int32_t SDL3DVideoDriverBase::s_nTextureResetStamp = -1;
uint32_t SDL3DVideoDriverBase::s_nBuildSerial = 0;

SDL3DVideoDriverBase::SDL3DVideoDriverBase()
{
    TVK_TRACE();
    // Each new 3D driver resets the process-wide stamp, so no grid counts as stale at start.
    s_nTextureResetStamp = -1;
    initPixelFormats();
}

SDL3DVideoDriverBase::~SDL3DVideoDriverBase()
{
    TVK_TRACE();
    m_pCursorSprite.reset();
}

int32_t SDL3DVideoDriverBase::frameCount()
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    // Without an application every build is stamped 0, which still beats the reset stamp of -1.
    return app ? app->getFrameCount() : 0;
}

bool SDL3DVideoDriverBase::isCurrent(const Drv3DTileData& tiles, int32_t changeStamp)
{
    // Example: for a change at frame 10, a build at 10 is stale and one at 11 is current, unless
    // the reset stamp was since set to 11 or above.
    TVK_TRACE();
    // Strictly after the change: a picture changed in the frame-count step
    // of its upload (prepareImage, then drawing into it) is uploaded again.
    return tiles.builtStamp > changeStamp && tiles.builtStamp > s_nTextureResetStamp;
}

void SDL3DVideoDriverBase::initPixelFormats()
{
    TVK_TRACE();
    m_pixelFormat = PixelFormat{24, 0, 0xffu, 0xff00u, 0xff0000u};
    m_alphaPixelFormat = PixelFormat{32, 0xff000000u, 0xffu, 0xff00u, 0xff0000u};
}

void SDL3DVideoDriverBase::setModeHook(int32_t value)
{
    TVK_TRACE();
}

void SDL3DVideoDriverBase::refresh()
{
    TVK_TRACE();
}

void SDL3DVideoDriverBase::setCursorImage(TVK::SmartPtr<Image> image)
{
    TVK_TRACE();
    SDLVideoDriverBase::setCursorImage(image);
    // The sprite is made even when the picture is null; renderFrame skips a sprite with no draw
    // image.
    TVK::SmartPtr<Image> picture(m_pCursorImage.get());
    m_pCursorSprite = TVK::SmartPtr<Sprite>(new Sprite(picture, 0, 0, 0));
}

TVK::SmartPtr<Sprite> SDL3DVideoDriverBase::getCursorSprite() const
{
    TVK_TRACE();
    return m_pCursorSprite;
}

void SDL3DVideoDriverBase::prepareImage(Image* image)
{
    TVK_TRACE();
    // prepareImage ignores non-SDL images.
    if (SDLImage* sdlImage = dynamic_cast<SDLImage*>(image))
        updateImageTextures(*sdlImage);
}

Drv3DSurfaceData& SDL3DVideoDriverBase::surfaceData(Surface& surface)
{
    TVK_TRACE();
    // Null both when no data exists and when the data is of another driver's type; either way new
    // data is attached.
    Drv3DSurfaceData* data = dynamic_cast<Drv3DSurfaceData*>(surface.getDriverData());
    if (!data) {
        data = createSurfaceData();
        surface.setDriverData(data);
    }
    return *data;
}

bool SDL3DVideoDriverBase::buildSurfaceTiles(Surface& surface)
{
    TVK_TRACE();
    Drv3DSurfaceData& data = surfaceData(surface);
    Drv3DTileData& tiles = data.getTiles();
    // This is the fast path: no upload while the grid is newer than the surface's last change and
    // than the reset stamp.
    if (isCurrent(tiles, data.changeStamp))
        return false;

    // A colour key also needs an alpha texture, so keyed pixels come out transparent.
    const bool alpha = surface.hasAlpha() || surface.hasColorKey();
    // A palette picture is uploaded from a converted copy.
    TVK::SmartPtr<Surface> converted;
    // converted keeps the copy alive until the last uploadTile.
    if (surface.hasPalette())
        converted = surface.displayFormat();
    Surface& source = converted ? *converted : surface;

    // The old textures go before the grid is reallocated.
    tiles.releaseTextures();
    const int32_t w = surface.getWidth();
    const int32_t h = surface.getHeight();
    const int32_t tw = chooseTileSize(w, MIN_TILE, MAX_TILE);
    const int32_t th = chooseTileSize(h, MIN_TILE, MAX_TILE);
    const int32_t cols = w / tw;
    const int32_t rows = h / th;
    const int32_t rw = w % tw ? nextPowerOfTwo(w % tw) : 0;
    const int32_t rh = h % th ? nextPowerOfTwo(h % th) : 0;
    // Example: 300 x 200 gives tw 256 and th 64, so cols 1 and rows 3. Then rw = 64 (rest 44) and
    // rh = 8 (rest 8), and count = 3 + 3 + 1 + 1 = 8. The grid covers 320 x 200.
    int32_t count = rows * cols;
    if (rw)
        count += rows;
    if (rh)
        count += cols;
    if (rw && rh)
        ++count;
    tiles.allocate(count);
    tiles.coveredWidth = cols * tw + rw;
    tiles.coveredHeight = rows * th + rh;

    // Index order: full tiles row by row, then the right column, the bottom row and the corner.
    // Rest tiles end at w or h, inside their larger texture.
    int32_t index = 0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c)
            uploadTile(tiles, index++, source, c * tw, r * th, (c + 1) * tw, (r + 1) * th, alpha);
    }
    if (rw) {
        for (int32_t r = 0; r < rows; ++r)
            uploadTile(tiles, index++, source, cols * tw, r * th, w, (r + 1) * th, alpha);
    }
    if (rh) {
        for (int32_t c = 0; c < cols; ++c)
            uploadTile(tiles, index++, source, c * tw, rows * th, (c + 1) * tw, h, alpha);
    }
    if (rw && rh)
        uploadTile(tiles, index++, source, cols * tw, rows * th, w, h, alpha);

    // The build counts at the current frame, and the serial tells each image to rebuild its view.
    tiles.builtStamp = frameCount();
    data.buildSerial = ++s_nBuildSerial;
    // Pixels are dropped only after every tile has been uploaded.
    surface.dropPixels();
    return true;
}

Drv3DTileData* SDL3DVideoDriverBase::updateImageTextures(SDLImage& image)
{
    TVK_TRACE();
    TVK::SmartPtr<Surface> surface = image.getSurface();
    if (!surface)
        return nullptr;
    // The surface is built first, and a rebuild forces the image's grid to be rebuilt too.
    const bool rebuilt = buildSurfaceTiles(*surface);
    const Drv3DSurfaceData& surfaceInfo = surfaceData(*surface);
    const Drv3DTileData& surfaceTiles = surfaceInfo.getTiles();

    Drv3DImageData* data = dynamic_cast<Drv3DImageData*>(image.getDriverData());
    if (!data) {
        data = createImageData();
        image.setDriverData(data);
    }
    Drv3DTileData& tiles = data->getTiles();

    int32_t ox, oy, w, h;
    image.getSurfaceOffset(&ox, &oy);
    image.getPictureSize(&w, &h);
    bool flipH, flipV;
    image.getPendingFlips(&flipH, &flipV);
    const int32_t geometry[6] = {ox, oy, w, h, flipH ? 1 : 0, flipV ? 1 : 0};
    const float scale = image.getScale();
    // The grid also goes stale when the surface's textures were made anew
    // through another view of it, or when the view's geometry moved.
    bool sameSource = data->surfaceSerial == surfaceInfo.buildSerial && data->scale == scale;
    for (int32_t k = 0; k < 6; ++k)
        sameSource = sameSource && data->geometry[k] == geometry[k];
    if (!rebuilt && sameSource && isCurrent(tiles, data->changeStamp))
        return &tiles;

    // The surface tiles overlapping the picture with a positive area.
    std::vector<int32_t> covering;
    // Corner 0 is top-left and corner 2 bottom-right. Strict comparisons leave out tiles that only
    // touch the picture's edge.
    for (int32_t t = 0; t < surfaceTiles.getCount(); ++t) {
        const TileVertex& a = surfaceTiles.vertex(4 * t);
        const TileVertex& c = surfaceTiles.vertex(4 * t + 2);
        if (a.x < ox + w && c.x > ox && a.y < oy + h && c.y > oy)
            covering.push_back(t);
    }
    tiles.releaseTextures();
    tiles.allocate((int32_t)covering.size());
    // A scale of 0 is treated as 1, which avoids dividing by zero.
    const float divisor = scale != 0.0f ? scale : 1.0f;
    for (int32_t n = 0; n < (int32_t)covering.size(); ++n) {
        const int32_t t = covering[n];
        // const_cast is needed because shareTexture takes a non-const grid.
        tiles.shareTexture(n, *const_cast<Drv3DTileData*>(&surfaceTiles), t);
        const TileVertex& a = surfaceTiles.vertex(4 * t);
        const TileVertex& c = surfaceTiles.vertex(4 * t + 2);
        // The quad is clipped to the picture, and u and v are interpolated linearly. Example: a
        // rest tile runs from x 256 to 300 with u 0 to 44/64, and the picture starts at 270, so
        // u(270) = 14/64.
        const float left = std::max(a.x, (float)ox), right = std::min(c.x, (float)(ox + w));
        const float top = std::max(a.y, (float)oy), bottom = std::min(c.y, (float)(oy + h));
        const auto u = [&](float x) { return a.u + (c.u - a.u) * (x - a.x) / (c.x - a.x); };
        const auto v = [&](float y) { return a.v + (c.v - a.v) * (y - a.y) / (c.y - a.y); };
        const float xs[4] = {left, right, right, left};
        const float ys[4] = {top, top, bottom, bottom};
        for (int32_t k = 0; k < 4; ++k) {
            TileVertex& out = tiles.vertex(4 * n + k);
            out.u = u(xs[k]);
            out.v = v(ys[k]);
            // The position is moved to the picture's origin, mirrored within w or h, then scaled.
            // Example: with flipH and w 100, x 0 becomes 100.
            out.x = xs[k] - ox;
            out.y = ys[k] - oy;
            if (flipH)
                out.x = w - out.x;
            if (flipV)
                out.y = h - out.y;
            out.x /= divisor;
            out.y /= divisor;
        }
    }
    // Everything compared by the stale check is recorded, so the next call with the same inputs
    // returns early.
    tiles.builtStamp = frameCount();
    data->surfaceSerial = surfaceInfo.buildSerial;
    data->scale = scale;
    for (int32_t k = 0; k < 6; ++k)
        data->geometry[k] = geometry[k];
    return &tiles;
}

bool SDL3DVideoDriverBase::beginFrame()
{
    TVK_TRACE();
    return true;
}

void SDL3DVideoDriverBase::endFrame()
{
    TVK_TRACE();
}

void SDL3DVideoDriverBase::renderFrame()
{
    TVK_TRACE();
    // A refused frame skips endFrame as well.
    if (!beginFrame())
        return;
    GameApp* app = GameApp::getApp();
    if (app && app->getModeCount() > 0) {
        // Modes drawn later cover earlier ones, so the loop counts down to index 0.
        for (int32_t i = app->getFirstDrawnModeIndex(); i >= 0; --i) {
            GameMode* mode = app->getModeAt(i);
            if (!mode->isActive() || !mode->isVisible())
                continue;
            // The clear happens before this mode's layers, so it covers every mode drawn before.
            if (mode->hasFlags(GameApp::MODE_CLEAR_BLACK))
                clearToColor(Color(0, 0, 0, 255));
            const LayeredSpriteList& layers = mode->getDisplayLayers();
            for (TVK::ListNode<SpriteLayer*>* layer = layers.getHead(); layer; layer = layer->next) {
                for (TVK::ListNode<TVK::SmartPtr<Sprite>>* node = layer->value->getHead(); node;
                     node = node->next) {
                    Sprite& sprite = *node->value;
                    // Only here is drawSprite's rule (visible, with a draw image) made good.
                    if (sprite.isVisible() && sprite.getDrawImage())
                        drawSprite(sprite);
                }
            }
        }
    }
    // A cursor sprite without a picture (no cursor image) draws nothing.
    if (m_bCursorVisible && m_pCursorSprite && m_pCursorSprite->getDrawImage()) {
        int x = 0, y = 0;
        // Without an application the cursor is drawn at (0, 0).
        if (app)
            app->getMousePos(&x, &y);
        m_pCursorSprite->setPosition((int32_t)x, (int32_t)y);
        drawSprite(*m_pCursorSprite);
    }
    // endFrame runs once per frame that beginFrame accepted.
    endFrame();
}

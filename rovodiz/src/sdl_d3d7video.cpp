// The software video driver: the SDL window, the mode search, texture
// uploads and the drawing of sprites into the back buffer.
#include "sdl_d3d7video.h"

#include "gameapp.h"
#include "pixellock.h"
#include "sighandler.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The back buffer's pixel layout, 0x00RRGGBB in 32 bits; a screen that has these masks is drawn
// into directly.
const uint32_t BACK_RED = 0xff0000u;
const uint32_t BACK_GREEN = 0xff00u;
const uint32_t BACK_BLUE = 0xffu;

// Only an argument equal to the whole name counts.
bool hasArg(const TVK::List<TVK::String>& args, const char* name)
{
    TVK_TRACE();
    return args.indexOf(TVK::String(name)) >= 0;
}

TVK::List<TVK::String> commandLine()
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    // Without an application the command line is empty, so --pw and --hidden are absent.
    return app ? app->getArgs() : TVK::List<TVK::String>();
}

// The shift of an 8-bit channel mask; -1 for a mask that is not one whole
// byte.
int32_t byteShift(uint32_t mask)
{
    TVK_TRACE();
    // Worked: 0xff00 gives 8 and 0xff000000 gives 24, while a mask such as 0xf800 gives -1.
    for (int32_t shift = 0; shift <= 24; shift += 8) {
        if (mask == (0xffu << shift))
            return shift;
    }
    return -1;
}

// "--pw HI LO": the window (HI * 2^32) + LO, of which an X11 window id keeps
// LO. Anything but two decimal numbers, or window 0, names no window: SDL
// would try to draw into it.
bool parentWindow(const TVK::String& hi, const TVK::String& lo, uint32_t* window)
{
    TVK_TRACE();
    // Digits only: an empty text, a sign or a space fails, and errno rejects values beyond
    // unsigned long long.
    const auto decimal = [](const TVK::String& text, unsigned long long* value) {
        const char* s = text.c_str();
        if (!*s)
            return false;
        for (const char* p = s; *p; ++p) {
            if (*p < '0' || *p > '9')
                return false;
        }
        errno = 0;
        *value = strtoull(s, nullptr, 10);
        return errno == 0;
    };
    unsigned long long high = 0, low = 0;
    if (!decimal(hi, &high) || !decimal(lo, &low))
        return false;
    *window = (uint32_t)low;
    return *window != 0;
}

// Pixels of 3 or 4 bytes with byte-wide channels, read without SDL: the
// layout every picture of the program has after loading.
bool copyBytePixels(const uint8_t* pixels, int32_t pitch, const SDL_PixelFormat& format, bool colorKey,
                    int32_t w, int32_t h, SoftTexture& texture)
{
    TVK_TRACE();
    // Palettes, 1- or 2-byte pixels and masks that are not one whole byte each make it answer
    // false before anything is written.
    const int32_t bytes = format.BytesPerPixel;
    const int32_t rs = byteShift(format.Rmask), gs = byteShift(format.Gmask), bs = byteShift(format.Bmask);
    // Without an alpha mask the shift is 0 so that the test below passes; the alpha then comes out
    // as 255 without it.
    const int32_t as = format.Amask ? byteShift(format.Amask) : 0;
    if ((bytes != 3 && bytes != 4) || format.palette || rs < 0 || gs < 0 || bs < 0 || as < 0)
        return false;
    const uint32_t rgbMask = format.Rmask | format.Gmask | format.Bmask;
    // The key is compared on the colour bits only, so a pixel matches whatever its alpha byte
    // holds.
    const uint32_t key = format.colorkey & rgbMask;
    uint32_t* out = texture.getPixels();
    const int32_t tw = texture.getWidth();
    for (int32_t y = 0; y < h; ++y) {
        // Rows advance by the source's pitch but, in the output, by the texture's width, which can
        // exceed w.
        const uint8_t* p = pixels + (size_t)y * pitch;
        uint32_t* row = out + (size_t)y * tw;
        for (int32_t x = 0; x < w; ++x, p += bytes) {
            uint32_t v;
            // Four-byte pixels are read in host order, which is how SDL defines its masks;
            // three-byte pixels are assembled lowest byte first.
            if (bytes == 4)
                memcpy(&v, p, 4);
            else
                v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
            if (colorKey && (v & rgbMask) == key) {
                // A keyed pixel becomes 0, transparent black.
                row[x] = 0;
                continue;
            }
            const uint32_t a = format.Amask ? (v >> as) & 255 : 255;
            // The output is 0xAARRGGBB. Worked: with masks 0xff0000, 0xff00, 0xff and 0xff000000,
            // v = 0x80112233 stays 0x80112233.
            row[x] = (a << 24) | (((v >> rs) & 255) << 16) | (((v >> gs) & 255) << 8) | ((v >> bs) & 255);
        }
    }
    return true;
}

// Any other layout goes through SDL's blit, which honours the colour key;
// the source's surface alpha is off so that its pixels are copied, not
// blended.
void blitPixels(SDL_Surface* source, int32_t x0, int32_t y0, int32_t w, int32_t h, bool alpha, SoftTexture& texture)
{
    TVK_TRACE();
    // The view wraps the texture's own memory as a 32-bit ARGB surface, so the blit writes
    // straight into the texture.
    SDL_Surface* view = SDL_CreateRGBSurfaceFrom(texture.getPixels(), texture.getWidth(), texture.getHeight(), 32,
                                                 texture.getWidth() * 4, BACK_RED, BACK_GREEN, BACK_BLUE,
                                                 0xff000000u);
    if (!view)
        TVK_THROWF(TVK::FatalErrorException, "D3D7VideoDriver::uploadTile : no texture view [%s]", SDL_GetError());
    // The flags and surface alpha are saved so that SDL_SRCALPHA can be set back after the copy.
    const Uint32 flags = source->flags;
    const Uint8 surfaceAlpha = source->format->alpha;
    SDL_SetAlpha(source, 0, 255);
    SDL_Rect from = {(Sint16)x0, (Sint16)y0, (Uint16)w, (Uint16)h};
    SDL_Rect to = {0, 0, 0, 0};
    // The tile lands in the texture's top-left w x h area.
    SDL_UpperBlit(source, &from, view, &to);
    // Surface alpha comes back only where it was on before.
    if (flags & SDL_SRCALPHA)
        SDL_SetAlpha(source, SDL_SRCALPHA, surfaceAlpha);
    SDL_FreeSurface(view);
    // When no alpha is wanted the copied area's alpha byte is forced to 255, row by row with the
    // texture's width as the stride.
    for (int32_t y = 0; y < h && !alpha; ++y) {
        uint32_t* row = texture.getPixels() + (size_t)y * texture.getWidth();
        for (int32_t x = 0; x < w; ++x)
            row[x] |= 0xff000000u;
    }
}

} // namespace

// ---- D3D7TileData

D3D7TileData::D3D7TileData(bool ownsTextures) : m_bOwnsTextures(ownsTextures)
{
    TVK_TRACE();
}

D3D7TileData::~D3D7TileData()
{
    TVK_TRACE();
    // A shared texture lives on while another grid still holds it.
    D3D7TileData::releaseTextures();
}

void D3D7TileData::allocate(int32_t count)
{
    TVK_TRACE();
    Drv3DTileData::allocate(count);
    // One empty pointer per tile, so the range checks in getTexture and setTexture match the base
    // count.
    m_textures.assign((size_t)count, TVK::SmartPtr<SoftTexture>());
}

void D3D7TileData::clear()
{
    TVK_TRACE();
    releaseTextures();
    Drv3DTileData::clear();
}

void D3D7TileData::releaseTextures()
{
    TVK_TRACE();
    m_textures.clear();
    // One slot per tile remains, now empty, so indexes stay valid and getTexture answers null
    // until new uploads.
    m_textures.resize((size_t)getCount());
}

void D3D7TileData::shareTexture(int32_t index, Drv3DTileData& other, int32_t otherIndex)
{
    TVK_TRACE();
    // Only grids that do not own their textures (those from createImageData) may share; a
    // surface's grid owns its own.
    if (m_bOwnsTextures)
        TVK_THROW(TVK::AssertFailException, "!bOwnTextures");
    D3D7TileData* source = dynamic_cast<D3D7TileData*>(&other);
    TVK_ASSERT(source);
    if (index < 0 || index >= getCount() || otherIndex < 0 || otherIndex >= source->getCount())
        TVK_THROWF(TVK::BadParmException, "D3D7TileData::shareTexture : tile %d of %d from tile %d of %d", index,
                   getCount(), otherIndex, source->getCount());
    // Copies the reference, so both grids draw from the same texture memory.
    m_textures[index] = source->m_textures[otherIndex];
}

const SoftTexture* D3D7TileData::getTexture(int32_t index) const
{
    TVK_TRACE();
    // Out of range gives null, which drawSprite skips like a tile without a texture.
    if (index < 0 || index >= (int32_t)m_textures.size())
        return nullptr;
    return m_textures[index].get();
}

void D3D7TileData::setTexture(int32_t index, const TVK::SmartPtr<SoftTexture>& texture)
{
    TVK_TRACE();
    if (index < 0 || index >= (int32_t)m_textures.size())
        TVK_THROWF(TVK::BadParmException, "D3D7TileData::setTexture : tile %d of %d", index, getCount());
    m_textures[index] = texture;
}

// ---- D3D7VideoDriver

D3D7VideoDriver::D3D7VideoDriver()
    : m_pScreen(nullptr), m_pBackBuffer(nullptr), m_nBlendMode(0), m_nActiveBlend(0), m_nOriginX(0),
      m_nOriginY(0), m_nDesktopWidth(0), m_nDesktopHeight(0), m_bMeshReported(false), m_bInFrame(false),
      m_nThreads(softDefaultThreads()), m_bFixedThreads(false), m_nLastThreads(1), m_nOneThreadMicros(0)
{
    TVK_TRACE();
}

D3D7VideoDriver::~D3D7VideoDriver()
{
    TVK_TRACE();
    // The cursor references are dropped before shutdown releases the buffers.
    m_pCursorImage.reset();
    m_pCursorSprite.reset();
    shutdown();
}

void D3D7VideoDriver::init(TVK::SmartPtr<Image> icon)
{
    TVK_TRACE();
    TVK::setTraceText("1");
    // SDL 1.2 takes the window to live in before video starts.
    const TVK::List<TVK::String> args = commandLine();
    // Both HI and LO must follow --pw; with fewer, or with bad values, the option is logged and
    // ignored.
    const int32_t pw = args.indexOf(TVK::String("--pw"));
    uint32_t parent = 0;
    // setenv runs before SDL_InitSubSystem because SDL 1.2 reads SDL_WINDOWID when video starts.
    if (pw >= 0 && pw + 2 < args.size() && parentWindow(args.at(pw + 1), args.at(pw + 2), &parent))
        setenv("SDL_WINDOWID", TVK::String::format("%u", (unsigned)parent).c_str(), 1);
    else if (pw >= 0)
        GameApp::log("D: --pw needs two decimal numbers and a window other than 0: ignored\n");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        TVK_THROWF(TVK::FatalErrorException, "Could not initialize SDL video : %s", SDL_GetError());
    TVK::setTraceText("2");
    // An icon that is not an SDLImage leaves m_pIcon null, and setVideoMode then sets none.
    m_pIcon = TVK::SmartPtr<SDLImage>(dynamic_cast<SDLImage*>(icon.get()));
    m_sCaption = "";
    TVK::setTraceText("3");
    char name[64];
    if (SDL_VideoDriverName(name, sizeof(name)))
        GameApp::log("D: Drv '%s'\n", name);
    // SDL answers the desktop's size only before the first mode is set.
    if (m_nDesktopWidth <= 0 || m_nDesktopHeight <= 0)
        queryDesktopSize(&m_nDesktopWidth, &m_nDesktopHeight);
    TVK::setTraceText("4");
    m_bInitialised = true;
}

void D3D7VideoDriver::queryDesktopSize(int32_t* width, int32_t* height)
{
    TVK_TRACE();
    // Without video info both sizes are 0, which setVideoMode treats as an unknown desktop.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    *width = info ? info->current_w : 0;
    *height = info ? info->current_h : 0;
}

void D3D7VideoDriver::shutdown()
{
    TVK_TRACE();
    // Pending drawing and damage from the old mode are dropped before the surfaces go.
    m_batch.clear();
    m_batch.clearCache();
    m_damage.clear();
    m_bInFrame = false;
    releaseAllTextures();
    // The screen surface is SDL's; only a separate back buffer is freed here, and SDL video itself
    // stays up.
    if (m_pBackBuffer && m_pBackBuffer != m_pScreen)
        SDL_FreeSurface(m_pBackBuffer);
    m_pBackBuffer = nullptr;
    m_pScreen = nullptr;
    m_bInitialised = false;
}

const char* D3D7VideoDriver::getName() const
{
    TVK_TRACE();
    return "Software 3D Video Driver v1.0";
}

bool D3D7VideoDriver::tryDisplayMode(int32_t width, int32_t height, bool fullscreen, uint32_t sdlFlags)
{
    TVK_TRACE();
    const uint32_t flags = sdlFlags | (fullscreen ? SDL_FULLSCREEN : 0);
    // Only full-screen modes are checked first; a window is simply requested. Both ask for 32 bits
    // per pixel.
    if (fullscreen && !SDL_VideoModeOK(width, height, 32, flags))
        return false;
    // A failure leaves m_pScreen null.
    m_pScreen = SDL_SetVideoMode(width, height, 32, flags);
    return m_pScreen != nullptr;
}

void D3D7VideoDriver::failNoVideoMode()
{
    TVK_TRACE();
    const char* text = "Can't set your video mode to the appropriate resolution.\n"
                       "Please update your video drivers and/or video card.";
    GameApp::log("D: Initialization error : %s\n", text);
    fprintf(stderr, "Initialization error\n%s\n", text);
    fatalExit();
}

void D3D7VideoDriver::setVideoMode(int32_t width, int32_t height, int32_t modeFlags)
{
    TVK_TRACE();
    const TVK::List<TVK::String> args = commandLine();
    const bool hidden = hasArg(args, "--hidden");
    GameApp::log("D: Req %d BPP %s\n", modeFlagsToBpp(modeFlags), (modeFlags & VMF_FULLSCREEN) ? "F" : "W");

    TVK::appendTraceText("1)");
    // Drops the old back buffer and batches; the subsystem init that follows is repeated on every
    // mode change.
    shutdown();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        TVK_THROWF(TVK::FatalErrorException, "Could not initialize SDL video : %s", SDL_GetError());
    uint32_t sdlFlags = SDL_SWSURFACE;
    // A hidden window (--hidden) gets no frame either.
    if ((modeFlags & (VMF_FULLSCREEN | VMF_FRAMELESS)) || hidden)
        sdlFlags |= SDL_NOFRAME;
    if (m_pIcon) {
        if (SDL_Surface* icon = m_pIcon->getSDLSurface())
            SDL_WM_SetIcon(icon, nullptr);
    }
    TVK::appendTraceText("2)");

    // Window pixels: the logical size times the scale, truncated.
    const int32_t w = (int32_t)(width * m_fScale);
    // Worked: 640 x 480 at scale 1.5 opens 960 x 720, while m_nWidth and m_nHeight keep 640 x 480.
    const int32_t h = (int32_t)(height * m_fScale);
    int32_t desktopW = m_nDesktopWidth, desktopH = m_nDesktopHeight;
    if (desktopW <= 0 || desktopH <= 0) {
        // An unknown desktop counts as twice the window, so a windowed mode can still be tried.
        desktopW = 2 * w;
        desktopH = 2 * h;
    }
    const bool wantFull = (modeFlags & VMF_FULLSCREEN) != 0;
    // The requested kind is tried first and the other one after it.
    const bool order[2] = {wantFull, !wantFull};
    TVK::appendTraceText("6)");
    bool found = false;
    bool fullscreen = wantFull;
    for (int32_t k = 0; k < 2 && !found; ++k) {
        TVK::appendTraceText("7)");
        // A window is tried only when it is strictly smaller than the desktop both ways: a 1920 x
        // 1080 window on a 1920 x 1080 desktop is skipped, and full screen is tried instead.
        if (!order[k] && !(desktopW > w && desktopH > h))
            continue;
        if (!order[k] && !hidden)
            centerWindow();
        // A scale that truncates the size to 0 tries no mode at all and ends in failNoVideoMode.
        if (w > 0 && h > 0 && tryDisplayMode(w, h, order[k], sdlFlags)) {
            found = true;
            fullscreen = order[k];
        }
    }
    if (!found) {
        TVK::appendTraceText("9)");
        failNoVideoMode();
        return;
    }
    TVK::appendTraceText("8)");

    TVK::appendTraceText("10)");
    TVK::appendTraceText("11)");
    m_nWidth = width;
    m_nHeight = height;
    // The flags record the kind actually obtained, so isFullscreen reflects a change of kind.
    m_nModeFlags = fullscreen ? (modeFlags | VMF_FULLSCREEN) : (modeFlags & ~VMF_FULLSCREEN);
    GameApp::log("D: Got %d BPP %s\n", getDisplayBpp(), isFullscreen() ? "F" : "W");
    const int32_t bpp = getDisplayBpp();
    if (bpp != 16 && bpp != 24 && bpp != 32)
        TVK_THROWF(TVK::FatalErrorException, "Couldn't get a direct color video mode [actual BPP = %d]", bpp);

    const SDL_PixelFormat* f = m_pScreen->format;
    // With the same 32-bit layout and no locking needed, drawing goes straight into the screen and
    // present only flips; otherwise a separate buffer with alpha mask 0 is drawn into and blitted
    // across.
    if (f->BitsPerPixel == 32 && f->Rmask == BACK_RED && f->Gmask == BACK_GREEN && f->Bmask == BACK_BLUE &&
        !SDL_MUSTLOCK(m_pScreen)) {
        m_pBackBuffer = m_pScreen;
    } else {
        m_pBackBuffer = SDL_CreateRGBSurface(SDL_SWSURFACE, m_pScreen->w, m_pScreen->h, 32, BACK_RED, BACK_GREEN,
                                             BACK_BLUE, 0);
        if (!m_pBackBuffer)
            TVK_THROWF(TVK::FatalErrorException, "Can't make the back buffer : %s", SDL_GetError());
    }
    // The buffer starts black, whichever one is used.
    softFill(target(), 0);
    TVK::appendTraceText("3c)");
    setCaption(m_sCaption);

    TVK::appendTraceText("12)");
    // Keys repeat after 500 ms and then every 30 ms, and key events carry their characters.
    SDL_EnableKeyRepeat(500, 30);
    SDL_EnableUNICODE(1);
    SDL_ShowCursor(SDL_DISABLE);
    initPixelFormats();
    hideSystemCursor();
    refreshCursor(false);
    setOrigin(0, 0);
    TVK::appendTraceText("13)");
    m_nBlendMode = 0;
    m_nActiveBlend = 0;
    TVK::appendTraceText("14)");
    // Texture stamps restart at this frame, as releaseAllTextures does.
    setTextureResetStamp(frameCount());
    m_bInitialised = true;
    TVK::appendTraceText("15)");
}

int32_t D3D7VideoDriver::getDisplayBpp()
{
    TVK_TRACE();
    return m_pScreen ? m_pScreen->format->BitsPerPixel : 0;
}

void D3D7VideoDriver::flush()
{
    TVK_TRACE();
    present();
}

SoftTarget D3D7VideoDriver::target() const
{
    TVK_TRACE();
    if (!m_pBackBuffer)
        return SoftTarget{nullptr, 0, 0, 0};
    // The stride is counted in pixels: a pitch of 2560 bytes gives 640. Without a back buffer the
    // target is null with size 0.
    return SoftTarget{static_cast<uint32_t*>(m_pBackBuffer->pixels), m_pBackBuffer->pitch / 4, m_pBackBuffer->w,
                      m_pBackBuffer->h};
}

Affine2D D3D7VideoDriver::projection() const
{
    TVK_TRACE();
    // The origin is subtracted, then the result is scaled: with origin (100, 50) and scale 2, the
    // point (110, 60) lands at (20, 20).
    return Affine2D::scaling(m_fScale, m_fScale).after(Affine2D::translation((float)-m_nOriginX, (float)-m_nOriginY));
}

void D3D7VideoDriver::present()
{
    TVK_TRACE();
    if (m_pBackBuffer)
        present(std::vector<SoftRect>(1, SoftRect{0, 0, m_pBackBuffer->w, m_pBackBuffer->h}));
}

void D3D7VideoDriver::present(const std::vector<SoftRect>& rects)
{
    TVK_TRACE();
    if (!m_pScreen || !m_pBackBuffer || rects.empty())
        return;
    const SoftRect& first = rects[0];
    // One area covering the whole screen is shown with a single flip; anything else updates only
    // the listed areas.
    if (rects.size() == 1 && first.left <= 0 && first.top <= 0 && first.right >= m_pScreen->w &&
        first.bottom >= m_pScreen->h) {
        if (m_pBackBuffer != m_pScreen)
            SDL_BlitSurface(m_pBackBuffer, nullptr, m_pScreen, nullptr);
        SDL_Flip(m_pScreen);
        return;
    }
    std::vector<SDL_Rect> areas;
    for (const SoftRect& r : rects) {
        // Converted to SDL's 16-bit rectangle of corner and size.
        SDL_Rect area = {(Sint16)r.left, (Sint16)r.top, (Uint16)(r.right - r.left), (Uint16)(r.bottom - r.top)};
        if (m_pBackBuffer != m_pScreen) {
            SDL_Rect to = area;
            // Copied only when the back buffer is separate; otherwise the pixels are already on
            // the screen.
            SDL_BlitSurface(m_pBackBuffer, &area, m_pScreen, &to);
        }
        areas.push_back(area);
    }
    SDL_UpdateRects(m_pScreen, (int)areas.size(), areas.data());
}

void D3D7VideoDriver::clearToColor(const Color& color)
{
    TVK_TRACE();
    // Packed as 0xRRGGBB: (255, 128, 0) gives 0xff8000.
    const uint32_t rgb = ((uint32_t)color.red << 16) | ((uint32_t)color.green << 8) | color.blue;
    // Inside a frame the fill is recorded for drawBatch and the damage tracker; outside one it is
    // drawn at once, and the damage record is invalidated because it never saw the change.
    if (m_bInFrame) {
        m_batch.fill(rgb);
        m_damage.fill(rgb);
    } else {
        softFill(target(), rgb);
        m_damage.invalidate();
    }
}

void D3D7VideoDriver::clearToColorCopy(const Color& color)
{
    TVK_TRACE();
    clearToColor(color);
}

void D3D7VideoDriver::refreshCursor(bool pointerAway)
{
    TVK_TRACE();
}

void D3D7VideoDriver::setOrigin(int32_t x, int32_t y)
{
    TVK_TRACE();
    m_nOriginX = x;
    m_nOriginY = y;
}

void D3D7VideoDriver::refresh()
{
    TVK_TRACE();
    // The window may have lost what it showed (a mode change, activation).
    m_damage.invalidate();
}

void D3D7VideoDriver::releaseAllTextures()
{
    TVK_TRACE();
    // Textures are plain memory that nothing can lose: the grids keep theirs
    // until they are rebuilt or deleted, so no registry of them is needed.
    setTextureResetStamp(frameCount());
}

void D3D7VideoDriver::beginTextureReset()
{
    TVK_TRACE();
    releaseAllTextures();
}

void D3D7VideoDriver::endTextureReset()
{
    TVK_TRACE();
    releaseAllTextures();
}

void D3D7VideoDriver::discardTextures()
{
    TVK_TRACE();
    releaseAllTextures();
}

bool D3D7VideoDriver::beginFrame()
{
    TVK_TRACE();
    // With no mode set there is no frame, and the caller is told to skip drawing.
    if (!m_pBackBuffer)
        return false;
    // A minimised window shows nothing: save the drawing.
    m_bInFrame = (SDL_GetAppState() & SDL_APPACTIVE) != 0;
    // Invalidated so that the first visible frame afterwards is drawn whole.
    if (!m_bInFrame)
        m_damage.invalidate();
    return m_bInFrame;
}

void D3D7VideoDriver::endFrame()
{
    TVK_TRACE();
    const SoftTarget out = target();
    // Only the areas that differ from what the window shows; a copy is kept in m_lastChanged.
    const std::vector<SoftRect> changed = m_damage.finish(out.width, out.height);
    m_lastChanged = changed;
    if (changed.empty()) {
        // The window shows this very frame already.
        m_batch.clear();
        m_bInFrame = false;
        return;
    }
    // The batch draws each pixel of an area as a whole frame would.
    drawBatch(changed);
    m_bInFrame = false;
    present(changed);
}

void D3D7VideoDriver::drawBatch(const std::vector<SoftRect>& areas)
{
    TVK_TRACE();
    const SoftTarget out = target();
    // An empty batch is drawn on one thread and not timed, so the estimate stays as it was.
    if (m_batch.isEmpty()) {
        m_batch.drawInto(out, 1, areas);
        return;
    }
    // A fixed count is used as given; otherwise softThreadsFor picks one from the last estimate
    // and m_nThreads.
    const int32_t threads = m_bFixedThreads ? m_nThreads : softThreadsFor(m_nOneThreadMicros, m_nThreads);
    const auto start = std::chrono::steady_clock::now();
    m_batch.drawInto(out, threads, areas);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // The threads' time added up: more than one thread would take, as they
    // wait for each other, so a frame keeps its helpers rather than swaying.
    m_nOneThreadMicros = (int64_t)took.count() * threads;
    // Worked: a frame of 3000 µs on 4 threads records 12000 µs for the next choice.
    m_nLastThreads = threads;
}

void D3D7VideoDriver::setBlendMode(int32_t mode)
{
    TVK_TRACE();
    if (mode == m_nBlendMode)
        return;
    m_nBlendMode = mode;
    // Only modes 0 and 1 become the active blend; any other mode is stored, but drawing keeps the
    // last active one, so 1 followed by 2 still draws with 1.
    if (mode == 0 || mode == 1)
        m_nActiveBlend = mode;
}

Drv3DImageData* D3D7VideoDriver::createImageData()
{
    TVK_TRACE();
    // Image grids do not own their textures and may share them through shareTexture; surface grids
    // own theirs.
    return new Drv3DImageData(new D3D7TileData(false));
}

Drv3DSurfaceData* D3D7VideoDriver::createSurfaceData()
{
    TVK_TRACE();
    return new Drv3DSurfaceData(new D3D7TileData(true));
}

void D3D7VideoDriver::uploadTile(Drv3DTileData& tiles, int32_t index, Surface& source, int32_t x0, int32_t y0,
                                 int32_t x1, int32_t y1, bool alpha)
{
    TVK_TRACE();
    D3D7TileData* grid = dynamic_cast<D3D7TileData*>(&tiles);
    TVK_ASSERT(grid);
    const int32_t w = x1 - x0;
    const int32_t h = y1 - y0;
    // An empty rectangle, or one outside the surface, throws before any texture is made.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x1 > source.getWidth() || y1 > source.getHeight())
        TVK_THROWF(TVK::BadParmException, "D3D7VideoDriver::uploadTile : (%d, %d)-(%d, %d) outside the %dx%d surface",
                   x0, y0, x1, y1, source.getWidth(), source.getHeight());
    // Worked: a 100 x 60 tile gets a 128 x 64 texture, with u = 100 / 128 = 0.78125 and v = 60 /
    // 64 = 0.9375.
    const int32_t tw = nextPowerOfTwo(w);
    const int32_t th = nextPowerOfTwo(h);
    TVK::SmartPtr<SoftTexture> texture(new SoftTexture(tw, th));

    bool copied;
    {
        // The lock ends with this block, before the blit fallback, which SDL must not run on a
        // locked surface.
        PixelRectLock<Surface> lock(source, Rect(x0, y0, x1, y1));
        copied = copyBytePixels(lock.getPixels(), lock.getPitch(), *source.getFormat(), source.hasColorKey(), w, h,
                                *texture);
    }
    if (!copied)
        blitPixels(source.getSDLSurface(), x0, y0, w, h, alpha, *texture);
    texture->scanRuns(w, h);
    grid->setTexture(index, texture);

    const float u = (float)w / tw;
    const float v = (float)h / th;
    // Four vertices per tile, clockwise from the top-left, placed in source pixels; drawSprite
    // reads only corners 0 and 2.
    const TileVertex corners[4] = {{0.0f, 0.0f, (float)x0, (float)y0},
                                   {u, 0.0f, (float)x1, (float)y0},
                                   {u, v, (float)x1, (float)y1},
                                   {0.0f, v, (float)x0, (float)y1}};
    for (int32_t k = 0; k < 4; ++k)
        tiles.vertex(4 * index + k) = corners[k];
}

void D3D7VideoDriver::drawSprite(Sprite& sprite)
{
    TVK_TRACE();
    if (!m_pBackBuffer)
        return;
    TVK::SmartPtr<Image> drawn = sprite.getDrawImage();
    SDLImage* image = dynamic_cast<SDLImage*>(drawn.get());
    // An image that is not an SDLImage, or a grid with no tiles, draws nothing.
    if (!image)
        return;
    D3D7TileData* tiles = dynamic_cast<D3D7TileData*>(updateImageTextures(*image));
    if (!tiles || tiles->getCount() == 0)
        return;
    if (!sprite.getMeshPoints().isEmpty()) {
        // Nothing in the program sets mesh points, and they carry no texture
        // coordinates: such a sprite is left undrawn.
        if (!m_bMeshReported)
            GameApp::log("D: Mesh sprites are not drawn\n");
        m_bMeshReported = true;
        return;
    }

    float x = 0.0f, y = 0.0f;
    sprite.getPosition(&x, &y);
    int32_t ox, oy, hx, hy;
    image->getPictureOffset(&ox, &oy);
    image->getHotspot(&hx, &hy);
    float s = image->getScale();
    // A scale of 0 or NaN counts as 1.
    if (!(s != 0.0f))
        s = 1.0f;
    // Opacity beyond 0..1 (an overshooting fade, say) is held to the range
    // instead of wrapping around in the colour byte.
    float opacity = image->getAlpha() / 255.0f * sprite.getOpacity();
    // Worked: image alpha 128 with sprite opacity 1 gives about 0.502, painted as byte 128; NaN
    // becomes 0.
    if (!(opacity > 0.0f))
        opacity = 0.0f;
    if (opacity > 1.0f)
        opacity = 1.0f;
    const Color tint = sprite.getColor();
    // The picture offset less the hotspot, in unscaled units: offset (4, 2), hotspot (20, 10) and
    // scale 2 give (-8, -4).
    const float dx = (ox - hx) / s;
    const float dy = (oy - hy) / s;

    Affine2D view;
    // Read from the right: the tile is shifted by (dx, dy), then scaled, rotated and moved to the
    // sprite's position. Without rotation or scaling, one translation does the same.
    if (sprite.getRotation() != 0.0f || sprite.isScaled()) {
        view = Affine2D::translation(x, y)
                   .after(Affine2D::rotation(sprite.getRotation()))
                   .after(Affine2D::scaling(sprite.getScaleX(), sprite.getScaleY()))
                   .after(Affine2D::translation(dx, dy));
    } else {
        view = Affine2D::translation(x + dx, y + dy);
    }
    const Affine2D toTarget = projection().after(view);

    // Set before the paint is built, because the paint takes m_nActiveBlend.
    setBlendMode(sprite.getBlendMode());
    const SoftPaint paint = {tint.red, tint.green, tint.blue, (uint8_t)(opacity * 255.0f), m_nActiveBlend};
    const SoftTarget out = target();
    for (int32_t t = 0; t < tiles->getCount(); ++t) {
        const TileVertex& a = tiles->vertex(4 * t);
        const TileVertex& c = tiles->vertex(4 * t + 2);
        // Each tile is an axis-aligned quad spanned by its top-left and bottom-right vertices.
        const SoftQuad quad = {a.x, a.y, c.x, c.y, a.u, a.v, c.u, c.v, tiles->getTexture(t)};
        if (!quad.texture)
            continue;
        // Inside a frame, tiles join the batch and the damage record; outside one they are drawn
        // at once and the record is invalidated.
        if (m_bInFrame) {
            m_batch.quad(toTarget, quad, paint);
            m_damage.quad(toTarget, quad, paint);
        } else {
            softDrawQuad(out, toTarget, quad, paint);
            m_damage.invalidate();
        }
    }
}

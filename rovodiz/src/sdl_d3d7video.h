#ifndef ROVODIZ_SDL_D3D7VIDEO_H
#define ROVODIZ_SDL_D3D7VIDEO_H

#include "sdl_video_base.h"
#include "softbatch.h"
#include "softdamage.h"
#include "softraster.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include "SDL.h"

#include <cstdint>
#include <vector>

class Sprite;

// A tile grid of the software driver. A surface's grid makes its textures
// and holds them; an image's grid holds references to its surface's, so a
// texture lives while any grid still draws with it.
class D3D7TileData : public Drv3DTileData {
public:
    explicit D3D7TileData(bool ownsTextures);
    ~D3D7TileData() override;

    // The corners, and one empty texture slot per tile.
    void allocate(int32_t count) override;
    void clear() override;
    // Lets go of the textures; the corners stay.
    void releaseTextures() override;
    // On a surface's grid: TVK::AssertFailException "!bOwnTextures".
    void shareTexture(int32_t index, Drv3DTileData& other, int32_t otherIndex) override;

    bool ownsTextures() const { return m_bOwnsTextures; }
    // Null for a tile without a texture.
    const SoftTexture* getTexture(int32_t index) const;
    void setTexture(int32_t index, const TVK::SmartPtr<SoftTexture>& texture);

private:
    bool m_bOwnsTextures;
    std::vector<TVK::SmartPtr<SoftTexture>> m_textures;
};

// The program's video driver: the window through SDL 1.2 and a software
// renderer in place of the Direct3D 7 device. Every frame is drawn into a
// 32-bit back buffer (the SDL screen itself when SDL gives one in that
// layout) from textures cut from the pictures as the base class tiles them:
// each sprite's tiles go through its view transform (scale and rotation
// about the hot spot, then the position), are modulated by its opacity and
// tint, sampled bilinearly (clamped to each tile) and blended by its mode
// (0 alpha, 1 additive); the cursor comes last. A frame that draws what
// the last one drew is neither drawn nor shown; any other is drawn in the
// rows it changes and shown in the rectangles it changes. The window opens
// full screen, windowed or frameless, always in a 32-bit mode. Created by
// the game and owned by the platform.
class D3D7VideoDriver : public SDL3DVideoDriverBase {
public:
    D3D7VideoDriver();
    ~D3D7VideoDriver() override;

    // Starts SDL video (a failure throws TVK::FatalErrorException "Could not
    // initialize SDL video : ..."), keeps the icon and reads the desktop size.
    // "--pw HI LO" on the command line embeds the window into the X11
    // window LO (SDL_WINDOWID); anything but two decimal numbers naming a
    // window other than 0 is logged and ignored.
    void init(TVK::SmartPtr<Image> icon) override;
    // Drops the back buffer; every picture is uploaded again after the next
    // mode is set.
    void shutdown() override;
    const char* getName() const override;
    bool is3D() const override { return true; }
    // Opens the window at the size times the scale: full screen first when
    // bit 0 is set, else windowed first (windowed only on a desktop larger
    // than the window); frameless for full screen, VMF_FRAMELESS or
    // "--hidden" on the command line. When no mode can be had the process
    // ends with code 1.
    void setVideoMode(int32_t width, int32_t height, int32_t modeFlags) override;
    // The screen's bits per pixel; 0 without a mode.
    int32_t getDisplayBpp() override;
    // Presents the back buffer.
    void flush() override;
    // The whole back buffer, alpha ignored.
    void clearToColor(const Color& color) override;
    void clearToColorCopy(const Color& color) override;
    // Nothing: the system pointer is hidden when a mode is set.
    void refreshCursor(bool pointerAway) override;
    // Logical (x, y) at the back buffer's top-left corner.
    void setOrigin(int32_t x, int32_t y) override;
    // The next frame is drawn and shown whole.
    void refresh() override;
    void beginTextureReset() override;
    void endTextureReset() override;

    // False without a mode and while the window is minimised.
    bool beginFrame() override;
    void endFrame() override;
    void drawSprite(Sprite& sprite) override;
    Drv3DImageData* createImageData() override;
    Drv3DSurfaceData* createSurfaceData() override;
    void uploadTile(Drv3DTileData& tiles, int32_t index, Surface& source, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, bool alpha) override;

    // What the frame is drawn into: 32 bits, masks R 0xff0000, G 0xff00,
    // B 0xff, the window's size; null without a mode.
    SDL_Surface* getBackBuffer() const { return m_pBackBuffer; }
    // By default a frame is drawn on as many threads as its drawing time
    // calls for (softThreadsFor the last frame's), at most the cores the
    // process may use, at most 8; this draws every frame on exactly that
    // many. Any count draws the same pixels. Below 1 counts as 1.
    void setRenderThreads(int32_t threads)
    {
        m_nThreads = threads < 1 ? 1 : threads;
        m_bFixedThreads = true;
    }
    int32_t getRenderThreads() const { return m_nThreads; }
    // The threads the last frame was drawn with.
    int32_t getLastFrameThreads() const { return m_nLastThreads; }
    // The rectangles the last frame drew and showed; none when it drew
    // nothing.
    const std::vector<SoftRect>& getLastChanged() const { return m_lastChanged; }
    // Whether still pictures drawn scaled or turned keep their samples from
    // frame to frame (on by default); the pixels are the same either way.
    void setResampleCache(bool on) { m_batch.setResampleCache(on); }
    const SoftBatch& getBatch() const { return m_batch; }
    // The blend mode last asked for, and the one in force (0 or 1).
    int32_t getBlendMode() const { return m_nBlendMode; }
    int32_t getActiveBlendMode() const { return m_nActiveBlend; }

protected:
    void discardTextures() override;
    // One attempt at a window of that size (window pixels), 32 bits.
    virtual bool tryDisplayMode(int32_t width, int32_t height, bool fullscreen, uint32_t sdlFlags);
    // The desktop size before the first mode; 0 x 0 when SDL cannot tell.
    virtual void queryDesktopSize(int32_t* width, int32_t* height);
    // No mode could be set: logs the reason, tells the user on stderr and
    // ends the process with code 1.
    virtual void failNoVideoMode();
    // 0 and 1 take effect; another value is noted and leaves the one in force.
    void setBlendMode(int32_t mode);
    // Every picture's tiles become stale.
    void releaseAllTextures();
    // Shows the back buffer's rectangles (window pixels) in the window.
    virtual void present(const std::vector<SoftRect>& rects);

private:
    SoftTarget target() const;
    Affine2D projection() const;
    // The whole back buffer.
    void present();
    // Draws what the frame has recorded so far, in the back buffer's
    // areas, which must not overlap.
    void drawBatch(const std::vector<SoftRect>& areas);

    SDL_Surface* m_pScreen;         // SDL's
    SDL_Surface* m_pBackBuffer;     // owned when it is not m_pScreen
    int32_t m_nBlendMode;
    int32_t m_nActiveBlend;
    int32_t m_nOriginX;
    int32_t m_nOriginY;
    int32_t m_nDesktopWidth;
    int32_t m_nDesktopHeight;
    bool m_bMeshReported;
    // Between beginFrame and endFrame the drawing is recorded, and drawn at
    // the frame's end on m_nThreads threads, or on as many as the last
    // frame's drawing time asks for, at most m_nThreads.
    SoftBatch m_batch;
    // What the frames draw, to tell what the next one changes.
    SoftDamage m_damage;
    std::vector<SoftRect> m_lastChanged;
    bool m_bInFrame;
    int32_t m_nThreads;
    bool m_bFixedThreads;
    int32_t m_nLastThreads;
    int64_t m_nOneThreadMicros;     // the last frame's drawing on one thread, estimated
};

#endif

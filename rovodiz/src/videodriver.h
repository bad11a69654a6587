#ifndef ROVODIZ_VIDEODRIVER_H
#define ROVODIZ_VIDEODRIVER_H

#include "color.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;

// Channel layout of a picture: what the video driver wants its pictures in,
// and what an image reports of itself. Copied by value.
struct PixelFormat {
    int32_t bitsPerPixel;   // 24 or 32 in this program
    uint32_t alphaMask;     // 0 = no alpha channel
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

// Video mode flags: one integer handed to IVideoDriver::setVideoMode and kept
// by the driver. The no-audio bit is read by the application only.
enum VideoModeFlags {
    VMF_FULLSCREEN = 1,
    VMF_NO_AUDIO = 2,
    VMF_DEPTH_MASK = 12,    // 4 = 16 bits, 8 = 24, 12 = 32, 0 = the desktop's
    VMF_FRAMELESS = 16
};

// Display depth of the mode flags: 16, 24, 32, or 0 for the desktop's depth.
int32_t modeFlagsToBpp(int32_t flags);
// Depth bits for a bits-per-pixel setting: 15 and 16 share one; unknown
// depths give 0 (the desktop's).
int32_t bppToModeFlags(int32_t bpp);

// The window, the video mode, the cursor and the drawing of a frame. Owned by
// the platform (IPlatform::getVideoDriver); the engine reaches the screen only
// through it. Sizes and positions are in logical pixels; the scale is window
// pixels per logical pixel.
class IVideoDriver {
public:
    IVideoDriver();
    virtual ~IVideoDriver();

    virtual void setScale(float scale);
    virtual float getScale() const;

    // Starts video and keeps the window icon (may be null).
    virtual void init(TVK::SmartPtr<Image> icon) = 0;
    // Releases the device, its textures and the window.
    virtual void shutdown() = 0;
    virtual const char* getName() const = 0;
    // True for a driver that draws with textures.
    virtual bool is3D() const = 0;
    virtual void beginTextureReset();
    virtual void endTextureReset();

    // Opens or re-opens the window in that logical size and mode (VMF_*).
    virtual void setVideoMode(int32_t width, int32_t height, int32_t modeFlags) = 0;
    virtual bool isFullscreen() const = 0;
    // The switch may be refused; isFullscreen then still answers the old state.
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual int32_t getDisplayBpp() = 0;
    virtual void setBpp(int32_t bpp) = 0;
    // The format for pictures without alpha, and the one for pictures with it.
    virtual PixelFormat getPixelFormat() = 0;
    virtual PixelFormat getAlphaPixelFormat() = 0;
    virtual void setCaption(const TVK::String& caption) = 0;
    virtual void toggleFullscreen() = 0;
    virtual void iconify() = 0;

    // Draws the visible modes and the cursor and presents the frame.
    virtual void renderFrame() = 0;
    // Presents what was drawn outside renderFrame.
    virtual void flush() = 0;
    virtual void clearToColor(const Color& color) = 0;
    virtual void clearToColorCopy(const Color& color) = 0;

    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    virtual void getSize(int32_t* width, int32_t* height) const = 0;
    virtual void setModeHook(int32_t value) = 0;
    // The picture may have to be rebuilt: the mode stack or a mode's flags
    // changed, or the window was activated or exposed.
    virtual void refresh() = 0;

    virtual void setCursorImage(TVK::SmartPtr<Image> image) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual bool isCursorVisible() const = 0;
    // pointerAway false: the pointer is over the game, hide the system
    // pointer; true: leave the system pointer alone.
    virtual void refreshCursor(bool pointerAway) = 0;
    // Places the logical screen's top-left corner at (x, y) of the drawing space.
    virtual void setOrigin(int32_t x, int32_t y) = 0;
    // Makes the driver's copy of the image's pixels current now rather than
    // at its first drawing. The image is borrowed.
    virtual void prepareImage(Image* image) = 0;

protected:
    float m_fScale;
};

#endif

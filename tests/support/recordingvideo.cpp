/*
 * Implements a windowless video driver for tests. Most calls append a "video:" line to the
 * journal; refresh is only counted and the getters journal nothing. The setters also keep size,
 * mode flags, caption, cursor picture, cursor visibility and last clear colour so tests can read
 * them back, and renderFrame records what would be drawn instead of drawing.
 */
#include "recordingvideo.h"

#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "probemode.h"
#include "softimage.h"
#include "sprite.h"

RecordingVideoDriver::RecordingVideoDriver(Journal* journal)
    : m_pJournal(journal), m_nWidth(0), m_nHeight(0), m_nFlags(0), m_bCursorVisible(true), m_nRefreshes(0)
{
}

RecordingVideoDriver::~RecordingVideoDriver()
{
    note("~");
}

void RecordingVideoDriver::note(const std::string& line)
{
    // A null journal is allowed; calls then leave no line.
    if (m_pJournal)
        m_pJournal->add("video:" + line);
}

void RecordingVideoDriver::init(TVK::SmartPtr<Image> icon)
{
    note("init");
}

void RecordingVideoDriver::shutdown()
{
    note("shutdown");
    // Releases the held cursor picture.
    m_pCursor.reset();
}

void RecordingVideoDriver::setVideoMode(int32_t width, int32_t height, int32_t modeFlags)
{
    note("setVideoMode(" + std::to_string(width) + "," + std::to_string(height) + "," +
         std::to_string(modeFlags) + ")");
    m_nWidth = width;
    m_nHeight = height;
    m_nFlags = modeFlags;
}

void RecordingVideoDriver::setFullscreen(bool fullscreen)
{
    note(std::string("setFullscreen(") + (fullscreen ? "1" : "0") + ")");
    // Sets or clears only the full-screen bit, keeping the other mode flags.
    m_nFlags = fullscreen ? (m_nFlags | VMF_FULLSCREEN) : (m_nFlags & ~VMF_FULLSCREEN);
}

void RecordingVideoDriver::setBpp(int32_t bpp)
{
    note("setBpp(" + std::to_string(bpp) + ")");
}

PixelFormat RecordingVideoDriver::getPixelFormat()
{
    return softPlainFormat();
}

PixelFormat RecordingVideoDriver::getAlphaPixelFormat()
{
    return softAlphaFormat();
}

void RecordingVideoDriver::setCaption(const TVK::String& caption)
{
    note(std::string("setCaption(") + caption.c_str() + ")");
    m_sCaption = caption.c_str();
}

void RecordingVideoDriver::toggleFullscreen()
{
    note("toggleFullscreen");
    m_nFlags ^= VMF_FULLSCREEN;
}

void RecordingVideoDriver::iconify()
{
    note("iconify");
}

void RecordingVideoDriver::renderFrame()
{
    note("renderFrame");
    GameApp* app = GameApp::getApp();
    // Walks from the deepest drawn mode down to index 0, the top, so records come back to front.
    for (int i = app->getFirstDrawnModeIndex(); i >= 0; --i) {
        GameMode* mode = app->getModeAt(i);
        // Inactive or hidden modes add no record at all, not even a clear.
        if (!mode->isActive() || !mode->isVisible())
            continue;
        const std::string name = ProbeMode::nameOf(mode);
        // The clear record, with a null sprite, comes before the same mode's sprite records for
        // that frame.
        if (mode->hasFlags(GameApp::MODE_CLEAR_BLACK))
            m_draws.push_back(DrawRecord{app->getFrameCount(), i, name, nullptr, 0, 0});
        const LayeredSpriteList& layers = mode->getDisplayLayers();
        // Layers, and the sprites in each, are taken in list order.
        for (TVK::ListNode<SpriteLayer*>* layer = layers.getHead(); layer; layer = layer->next) {
            for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
                Sprite* sprite = n->value.get();
                // Hidden sprites and sprites with no image to draw are left out; positions are
                // those at the time of the frame.
                if (sprite->isVisible() && sprite->getDrawImage())
                    m_draws.push_back(DrawRecord{app->getFrameCount(), i, name, sprite, sprite->getX(), sprite->getY()});
            }
        }
    }
}

void RecordingVideoDriver::flush()
{
    note("flush");
}

void RecordingVideoDriver::clearToColor(const Color& color)
{
    note("clearToColor(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
         std::to_string(color.blue) + "," + std::to_string(color.alpha) + ")");
    m_lastClear = color;
}

void RecordingVideoDriver::clearToColorCopy(const Color& color)
{
    // Journals as clearToColor, so tests cannot tell the two apart.
    clearToColor(color);
}

void RecordingVideoDriver::getSize(int32_t* width, int32_t* height) const
{
    *width = m_nWidth;
    *height = m_nHeight;
}

void RecordingVideoDriver::setModeHook(int32_t value)
{
    note("setModeHook(" + std::to_string(value) + ")");
}

void RecordingVideoDriver::refresh()
{
    // Counted, not journalled: every stack change refreshes.
    ++m_nRefreshes;
}

void RecordingVideoDriver::setCursorImage(TVK::SmartPtr<Image> image)
{
    // Only whether an image was given is journalled.
    note(std::string("setCursorImage(") + (image ? "image" : "null") + ")");
    m_pCursor = image;
}

void RecordingVideoDriver::setCursorVisible(bool visible)
{
    note(std::string("setCursorVisible(") + (visible ? "1" : "0") + ")");
    m_bCursorVisible = visible;
}

void RecordingVideoDriver::refreshCursor(bool pointerAway)
{
    note(std::string("refreshCursor(") + (pointerAway ? "1" : "0") + ")");
}

void RecordingVideoDriver::setOrigin(int32_t x, int32_t y)
{
    // The coordinates are neither kept nor journalled.
    note("setOrigin");
}

void RecordingVideoDriver::prepareImage(Image* image)
{
    note("prepareImage");
}

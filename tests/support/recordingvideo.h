#ifndef TESTSUPPORT_RECORDINGVIDEO_H
#define TESTSUPPORT_RECORDINGVIDEO_H

#include "image.h"  // the pointer picture is held by value
#include "videodriver.h"

#include "tvk2/refcount.h"

#include <string>
#include <vector>

class Journal;
class Sprite;

// What renderFrame would have drawn: one entry per drawn sprite, or a clear
// to black for a mode with MODE_CLEAR_BLACK (sprite null then).
struct DrawRecord {
    int frame;          // the application's frame counter at the draw
    int modeIndex;      // stack index of the mode, 0 the top
    std::string mode;   // the probe's name, "?" for another mode
    Sprite* sprite;     // not held
    int x;
    int y;
};

// A video driver without a window. It journals every call as "video:call" and
// keeps the state a driver keeps (mode, full screen, caption, cursor). Its
// renderFrame walks the application's modes and sprites exactly as the
// renderer does and records what it would draw.
class RecordingVideoDriver : public IVideoDriver {
public:
    explicit RecordingVideoDriver(Journal* journal);
    ~RecordingVideoDriver() override;

    const std::vector<DrawRecord>& draws() const { return m_draws; }
    int refreshes() const { return m_nRefreshes; }
    int modeFlags() const { return m_nFlags; }
    std::string caption() const { return m_sCaption; }
    Color lastClear() const { return m_lastClear; }

    void init(TVK::SmartPtr<Image> icon) override;
    void shutdown() override;
    const char* getName() const override { return "Recording video"; }
    bool is3D() const override { return true; }
    void setVideoMode(int32_t width, int32_t height, int32_t modeFlags) override;
    bool isFullscreen() const override { return (m_nFlags & VMF_FULLSCREEN) != 0; }
    void setFullscreen(bool fullscreen) override;
    int32_t getDisplayBpp() override { return 32; }
    void setBpp(int32_t bpp) override;
    PixelFormat getPixelFormat() override;
    PixelFormat getAlphaPixelFormat() override;
    void setCaption(const TVK::String& caption) override;
    void toggleFullscreen() override;
    void iconify() override;
    void renderFrame() override;
    void flush() override;
    void clearToColor(const Color& color) override;
    void clearToColorCopy(const Color& color) override;
    int32_t getWidth() const override { return m_nWidth; }
    int32_t getHeight() const override { return m_nHeight; }
    void getSize(int32_t* width, int32_t* height) const override;
    void setModeHook(int32_t value) override;
    void refresh() override;
    void setCursorImage(TVK::SmartPtr<Image> image) override;
    void setCursorVisible(bool visible) override;
    bool isCursorVisible() const override { return m_bCursorVisible; }
    // The picture last given as the mouse pointer.
    TVK::SmartPtr<Image> getCursorImage() const { return m_pCursor; }
    void refreshCursor(bool pointerAway) override;
    void setOrigin(int32_t x, int32_t y) override;
    void prepareImage(Image* image) override;

private:
    void note(const std::string& line);

    Journal* m_pJournal;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nFlags;
    std::string m_sCaption;
    bool m_bCursorVisible;
    TVK::SmartPtr<Image> m_pCursor;
    int m_nRefreshes;
    Color m_lastClear;
    std::vector<DrawRecord> m_draws;
};

#endif

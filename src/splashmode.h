#ifndef DRAVONIK_SPLASHMODE_H
#define DRAVONIK_SPLASHMODE_H

#include "gamemode.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

class VideoSprite;

// The start-up video: plays one video full screen with its sound, the mouse
// cursor hidden, and ends at the end of the video, on Escape or on a left
// click. Pushed below the logo screen, it only plays once it is on top.
class SplashMode : public GameMode {
public:
    // The video's resource name.
    explicit SplashMode(const char* videoName);
    ~SplashMode() override;

    // Opens the video. A missing or unreadable one is logged and the mode
    // ends at its first update: a start-up video is not worth stopping the
    // game for.
    void onBeginMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    // Escape ends; every key is taken.
    bool onKeyUp(int key, int modifiers) override;
    // The left button ends; every click is taken.
    bool onMouseButtonUp(int button, int x, int y) override;

    TVK::SmartPtr<VideoSprite> getVideo() const { return m_pVideo; }

private:
    // Ends the mode when it is the top one; otherwise it waits for its next
    // chance (only the top mode may end itself).
    void finish();
    // Places the video's picture in the middle of the screen.
    void centreVideo();

    TVK::SmartPtr<VideoSprite> m_pVideo;
    TVK::String m_sVideoName;
};

#endif

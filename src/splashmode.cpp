/*
 * Plays a named video as a sprite at three-quarter volume with the cursor hidden, and keeps it
 * centred on every update. It ends the mode when the video stops, on Escape or on a left click.
 * finish ends the mode only while it is running and on top, so update repeats the request until it
 * can take effect.
 */
#include "splashmode.h"

#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "videosprite.h"

#include "tvk2/error.h"

namespace {

const int LEFT_BUTTON = 1;
const float VIDEO_VOLUME = 0.75f;

} // namespace

// A null name is stored as an empty string.
SplashMode::SplashMode(const char* videoName) : GameMode(0), m_sVideoName(videoName ? videoName : "")
{
    TVK_TRACE();
}

SplashMode::~SplashMode()
{
    TVK_TRACE();
}

void SplashMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    GameApp* app = getApp();
    const TVK::String path = app->getResourceFileName(m_sVideoName);
    if (path.isEmpty()) {
        GameApp::log("SplashMode : video %s not found\n", m_sVideoName.c_str());
    } else {
        try {
            m_pVideo = TVK::SmartPtr<VideoSprite>(new VideoSprite(path));
            addSprite(TVK::SmartPtr<Sprite>(m_pVideo));
            m_pVideo->setVolume(VIDEO_VOLUME);
        } catch (const TVK::Exception& e) {
            GameApp::log("SplashMode : video %s : %s\n", path.c_str(), e.getMessage());
            // The sprite may already have been added when a later step throws, so it is removed
            // before the pointer is dropped.
            if (m_pVideo)
                removeSprite(TVK::SmartPtr<Sprite>(m_pVideo));
            m_pVideo.reset();
        }
    }
    app->showCursor(false);
}

void SplashMode::onBecomeTop()
{
    TVK_TRACE();
    GameMode::onBecomeTop();
    getApp()->showCursor(false);
}

void SplashMode::update(float dt)
{
    TVK_TRACE();
    GameMode::update(dt);
    if (m_pVideo) {
        m_pVideo->update(dt);
        centreVideo();
    }
    // With no video, this ends the mode at the first update it runs on top.
    if (!m_pVideo || !m_pVideo->isPlaying())
        finish();
}

bool SplashMode::onKeyUp(int key, int)
{
    TVK_TRACE();
    if (key == Key::ESCAPE)
        finish();
    return true;
}

bool SplashMode::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button == LEFT_BUTTON)
        finish();
    return true;
}

void SplashMode::centreVideo()
{
    // A video smaller than the screen plays in its middle, on black.
    TVK::SmartPtr<Image> picture = m_pVideo->getImage();
    if (!picture)
        return;
    GameApp* app = getApp();
    m_pVideo->setPosition((app->getScreenWidth() - picture->getWidth()) / 2,
                          (app->getScreenHeight() - picture->getHeight()) / 2);
}

void SplashMode::finish()
{
    TVK_TRACE();
    if (getState() == STATE_RUNNING && getApp()->getTopMode() == this)
        endMode();
}

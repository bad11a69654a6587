/*
 * Covers the screen with black tiles and shows queued logo records one after another. Everything
 * is driven by update: when no logo sprite is up, it either ends the mode (queue empty) or calls
 * startNextLogo, then advances a phase machine that fades an image's opacity in, holds it, and
 * fades it out, or steps a movie until it stops or finishes a loop. skip removes the logo sprite,
 * so the next update moves on; key and mouse handlers call it. The mode owns the records: the
 * current one is deleted when the next is taken, and the rest are deleted in the destructor.
 */
#include "splashscreen.h"

#include "color.h"
#include "flashsprite.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// Keeps the rate finite when a fade time is zero or negative: at 0.0001 s the rate is 2,560,000
// units per second, so the fade completes in the first update.
const float MIN_FADE_SECONDS = 0.0001f;
// Alpha units covered by a whole fade: a fade of t seconds steps 256 / t.
const float FADE_UNITS = 256.0f;
// Side of the one black picture that every tile sprite shares. For example, a 1024×768 screen gets
// tiles at x = 0..1000 and y = 0..600, so 6 × 4 = 24 sprites, and the last column and row overhang
// the edge.
const int32_t TILE_SIZE = 200;

// Image logos go through 0, 1, 2 in that order; movies use only 3.
enum { PHASE_FADE_IN = 0, PHASE_HOLD = 1, PHASE_FADE_OUT = 2, PHASE_MOVIE = 3 };

} // namespace

SplashScreen::SplashScreen()
    : m_pCurrentLogo(nullptr), m_nPhase(PHASE_FADE_IN), m_fHoldLeft(0.0f), m_fAlpha(0.0f)
{
    TVK_TRACE();
}

SplashScreen::~SplashScreen()
{
    TVK_TRACE();
    // The current record has already left the queue, so it is deleted separately from the records
    // still waiting.
    delete m_pCurrentLogo;
    m_lLogos.deleteAll();
}

void SplashScreen::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    GameApp* app = getApp();
    app->showCursor(false);
    // Opaque black; the tiles are at depth 0 and logo sprites at depth 1.
    TVK::SmartPtr<Image> tile = createImage(TILE_SIZE, TILE_SIZE, false);
    tile->fill(Color(0, 0, 0, 255));
    const int32_t width = app->getScreenWidth();
    const int32_t height = app->getScreenHeight();
    for (int32_t x = 0; x < width; x += tile->getWidth()) {
        for (int32_t y = 0; y < height; y += tile->getHeight()) {
            TVK::SmartPtr<Sprite> sprite(new Sprite(tile, x, y, 0));
            addSprite(sprite);
            m_lTiles.append(sprite);
        }
    }
}

void SplashScreen::onEndMode()
{
    TVK_TRACE();
    getApp()->setConfirmQuit(true);
    GameMode::onEndMode();
}

void SplashScreen::onBecomeTop()
{
    TVK_TRACE();
    GameMode::onBecomeTop();
    // Runs on every return to the top, so stray music stops; a logo's own music is started later
    // by startNextLogo.
    getApp()->stopAllSounds();
    getApp()->showCursor(false);
}

void SplashScreen::addLogo(const TVK::String& name, float fadeIn, float hold, float fadeOut,
                           const TVK::String& music)
{
    TVK_TRACE();
    SSLogoInfo* logo = new SSLogoInfo();
    logo->m_sName = name;
    logo->m_eType = SSLogoInfo::IMAGE;
    // Example: a 0.5 s fade gives 512 units per second, and alpha reaches 255 after about 0.498 s.
    logo->m_fFadeInRate = FADE_UNITS / (fadeIn < MIN_FADE_SECONDS ? MIN_FADE_SECONDS : fadeIn);
    logo->m_fHold = hold;
    logo->m_fFadeOutRate = FADE_UNITS / (fadeOut < MIN_FADE_SECONDS ? MIN_FADE_SECONDS : fadeOut);
    logo->m_sSound = music;
    m_lLogos.append(logo);
}

void SplashScreen::addImageLogo(const TVK::String& name, float hold, const TVK::String& music)
{
    TVK_TRACE();
    addLogo(name, 0.5f, hold, 0.5f, music);
}

void SplashScreen::addFlashLogo(const TVK::String& name)
{
    TVK_TRACE();
    SSLogoInfo* logo = new SSLogoInfo();
    logo->m_sName = name;
    logo->m_eType = SSLogoInfo::FLASH;
    // The movie phase never reads these fields.
    logo->m_fFadeInRate = 0.0f;
    logo->m_fHold = 0.0f;
    logo->m_fFadeOutRate = 0.0f;
    m_lLogos.append(logo);
}

void SplashScreen::skip()
{
    TVK_TRACE();
    // The cleared m_pLogoSprite is what update tests to start the next record; m_pFlash is cleared
    // too, so a skipped movie is no longer stepped.
    if (!m_pLogoSprite)
        return;
    removeSprite(m_pLogoSprite);
    m_pLogoSprite = TVK::SmartPtr<Sprite>();
    m_pFlash = TVK::SmartPtr<FlashSprite>();
}

void SplashScreen::startNextLogo()
{
    TVK_TRACE();
    // Only reached from update when the queue is not empty.
    delete m_pCurrentLogo;
    m_pCurrentLogo = m_lLogos.takeFirst();
    GameApp* app = getApp();
    if (m_pCurrentLogo->m_eType == SSLogoInfo::FLASH) {
        m_pFlash = TVK::SmartPtr<FlashSprite>(new FlashSprite(m_pCurrentLogo->m_sName, 0, 0, 1, false));
        // The same object is held twice: as m_pFlash to be stepped, and as m_pLogoSprite, which
        // update and skip test and remove.
        m_pLogoSprite = m_pFlash;
        addSprite(m_pLogoSprite);
        m_pFlash->setScale(1.0f);
        m_pFlash->gotoFrame(0);
        m_pFlash->play();
        m_nPhase = PHASE_MOVIE;
        return;
    }
    m_fHoldLeft = m_pCurrentLogo->m_fHold;
    TVK::SmartPtr<Image> image = app->getImage(m_pCurrentLogo->m_sName);
    // A scale of zero or less counts as 1, keeping the division finite. Example: an 800-wide
    // screen and a 400-wide picture at scale 2 give x = 400 - 100 = 300.
    const float scale = image->getScale() > 0.0f ? image->getScale() : 1.0f;
    const int32_t x = static_cast<int32_t>(app->getScreenWidth() / 2 - (image->getWidth() / scale) * 0.5f);
    const int32_t y = static_cast<int32_t>(app->getScreenHeight() / 2 - (image->getHeight() / scale) * 0.5f);
    m_pLogoSprite = TVK::SmartPtr<Sprite>(new Sprite(image, x, y, 1));
    // The fade goes through the sprite, never the picture: the picture is the
    // shared cached one, and its surface alpha does nothing to pictures with
    // an alpha channel.
    m_fAlpha = 0.0f;
    // Opacity is set to zero before the sprite is added, so it never shows at full opacity before
    // the fade begins.
    m_pLogoSprite->setOpacity(0.0f);
    addSprite(m_pLogoSprite);
    m_nPhase = PHASE_FADE_IN;
    if (m_pCurrentLogo->m_sSound.length() > 0)
        app->playMusic(m_pCurrentLogo->m_sSound, 1);
}

void SplashScreen::showAlpha()
{
    m_pLogoSprite->setOpacity(static_cast<float>(static_cast<int32_t>(m_fAlpha)) / 255.0f);
}

void SplashScreen::update(float dt)
{
    TVK_TRACE();
    // A logo started here is advanced by the same dt in this update.
    if (!m_pLogoSprite) {
        if (m_lLogos.isEmpty()) {
            endMode();
            return;
        }
        startNextLogo();
    }
    switch (m_nPhase) {
    case PHASE_FADE_IN:
        m_fAlpha += dt * m_pCurrentLogo->m_fFadeInRate;
        // The test is strictly greater, so an alpha of exactly 255 stays in fade-in for one more
        // update.
        if (m_fAlpha > 255.0f) {
            m_fAlpha = 255.0f;
            m_nPhase = PHASE_HOLD;
        }
        showAlpha();
        break;
    case PHASE_HOLD:
        m_fHoldLeft -= dt;
        // A hold of 0 still lasts one update, because the time must drop below zero.
        if (m_fHoldLeft < 0.0f)
            m_nPhase = PHASE_FADE_OUT;
        break;
    case PHASE_FADE_OUT:
        m_fAlpha -= dt * m_pCurrentLogo->m_fFadeOutRate;
        // Once alpha goes negative, the sprite is removed rather than shown; the last opacity
        // drawn may still be above 0.
        if (m_fAlpha < 0.0f)
            skip();
        else
            showAlpha();
        break;
    case PHASE_MOVIE:
        m_pFlash->update(dt);
        // Keeps stepping while the movie plays and has not completed a loop.
        if (m_pFlash->isPlaying() && m_pFlash->getLoopCount() < 1)
            break;
        removeSprite(m_pLogoSprite);
        m_pFlash = TVK::SmartPtr<FlashSprite>();
        m_pLogoSprite = TVK::SmartPtr<Sprite>();
        break;
    }
}

bool SplashScreen::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    // The key still goes to the base handler, whose result is returned.
    if (key == Key::ESCAPE || key == Key::RETURN || key == Key::SPACE)
        skip();
    return GameMode::onKeyUp(key, modifiers);
}

bool SplashScreen::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    // Any button skips.
    skip();
    return true;
}

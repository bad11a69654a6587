#ifndef ROVODIZ_SPLASHSCREEN_H
#define ROVODIZ_SPLASHSCREEN_H

#include "gamemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class FlashSprite;
class Sprite;

// One queued logo of a splash screen.
struct SSLogoInfo {
    enum { IMAGE = 0, FLASH = 1 };

    TVK::String m_sName;        // image name or movie name
    int32_t m_eType;
    float m_fFadeInRate;        // alpha units per second
    float m_fHold;              // seconds at full alpha
    float m_fFadeOutRate;
    TVK::String m_sSound;       // music started with the logo; "" for none
};

// The logo sequence: covers the screen and shows its queued logos one after
// the other (a still picture that fades in, holds and fades out, or a movie
// played once); a key or a click skips the current one. It ends itself when
// the queue is empty and then turns the quit confirmation on. Owns its logo
// records. Logos are queued before the mode is pushed.
class SplashScreen : public GameMode {
public:
    SplashScreen();
    ~SplashScreen() override;

    void onBeginMode() override;
    // Turns the quit confirmation on.
    void onEndMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    // Esc, Return and Space skip the current logo; not handled either way.
    bool onKeyUp(int key, int modifiers) override;
    // Skips the current logo; handled.
    bool onMouseButtonUp(int button, int x, int y) override;

    // Fade times below 0.0001 s count as 0.0001 s.
    void addLogo(const TVK::String& name, float fadeIn, float hold, float fadeOut, const TVK::String& music);
    // Fades of 0.5 s.
    void addImageLogo(const TVK::String& name, float hold, const TVK::String& music);
    void addFlashLogo(const TVK::String& name);
    // Drops the current logo; the next update starts the next one.
    void skip();

private:
    // Takes the first queued record and puts its sprite up.
    void startNextLogo();
    // The logo sprite takes the truncated alpha.
    void showAlpha();

    TVK::List<SSLogoInfo*> m_lLogos;
    SSLogoInfo* m_pCurrentLogo;
    TVK::SmartPtr<Sprite> m_pLogoSprite;
    TVK::List<TVK::SmartPtr<Sprite>> m_lTiles;
    TVK::SmartPtr<FlashSprite> m_pFlash;
    int32_t m_nPhase;           // 0 fade in, 1 hold, 2 fade out, 3 movie
    float m_fHoldLeft;
    float m_fAlpha;             // 0..255
};

#endif

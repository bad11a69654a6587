#ifndef DRAVONIK_MAINMENU_H
#define DRAVONIK_MAINMENU_H

#include "animsprite.h"
#include "gamemode.h"
#include "label.h"
#include "particle.h"
#include "selectplayer.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>

class PlayerManager;

// The main menu's player hooks: the game's own create and select dialogs.
class DVPM : public MainMenuPlayerManager {
public:
    // The manager is borrowed.
    explicit DVPM(PlayerManager* manager);

    // A DVCreatePlayerDialog without owner.
    CreatePlayerDialog* createCreatePlayerDialog() override;
    // A DVSelectPlayerDialog, names unsorted.
    SelectPlayerDialog* createSelectPlayerDialog() override;
};

// The first screen the player uses and the bottom of the mode stack for the
// whole run. It owns the process-wide player manager (g_pPlayerManager) and
// its player hooks, chooses the current profile (g_pCurrentPlayer) each time
// it is top again, and offers play, options, high scores, quit and change
// player. Its picture lives: a logo sequence plays once, clouds drift, the
// signpost glows, and now and then a couple walks away and a carriage drives
// past; their animations load in the background once the logo has played.
class MainMenu : public GameMode {
public:
    enum {
        CMD_PLAY = 5,
        CMD_SCORES = 6,
        CMD_OPTIONS = 7,
        CMD_QUIT = 8,
        CMD_CHANGE_PLAYER = 9
    };
    // Notifications of the menu's own sprite controllers.
    enum { NOTIFY_CARRIAGE_DONE = 10, NOTIFY_COUPLE_DONE = 11 };
    enum { LOGO_LAST_FRAME = 59 };
    static const float LOGO_FRAME_SECONDS;
    // A frame longer than this moves nothing but the background loading.
    static const float LONG_FRAME_SECONDS;

    MainMenu();
    // Deletes the player hooks and the player manager, which saves the
    // profiles, and clears both process-wide values.
    ~MainMenu() override;

    // Without the movie player (and without "-noflashcheck") only a message
    // that ends the program is pushed; otherwise the whole menu is built.
    void onBeginMode() override;
    void update(float dt) override;
    // Music, 60 frames per second and the current-player check.
    void onBecomeTop() override;
    void onCustomMessage(int id) override;
    // Escape acts as quit.
    bool onKeyUp(int key, int modifiers) override;
    void onNotify(int code, intptr_t argument) override;
    // The profiles go into every save of the settings, whatever mode is on
    // top: the menu lies under all of them and is asked last.
    void onSaveSettings() override;

    // Steps the logo sequence; drops the logo sprite on the last frame.
    void updateLogoSequence(float dt);
    // Nothing while the walkers' animation is not loaded yet.
    void startCoupleWalk();
    void startCarriage();

    DVPM* getPlayerHooks() const { return m_pPlayerHooks; }
    TVK::SmartPtr<Label> getPlayerNameLabel() const { return m_pPlayerName; }
    TVK::SmartPtr<AnimSprite> getCouple() const { return m_pCouple; }
    TVK::SmartPtr<Timer> getCoupleTimer() const { return m_pCoupleTimer; }
    TVK::SmartPtr<AnimSprite> getCarriage() const { return m_pCarriage; }
    TVK::SmartPtr<Timer> getCarriageTimer() const { return m_pCarriageTimer; }
    // Null once the last logo frame shows.
    TVK::SmartPtr<Sprite> getLogo() const { return m_pLogo; }
    int32_t getLogoFrame() const { return m_nLogoFrame; }
    TVK::SmartPtr<ParticleEmitter> getClouds() const { return m_pClouds; }

private:
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // One loading step every second call while the animation is missing;
    // false when it is already loaded.
    bool stepLoading(const char* animation, int32_t& toggle);
    // The sprite out of the mode and dropped; the timer restarts with a
    // random whole number of seconds from min to max.
    void endWalker(TVK::SmartPtr<AnimSprite>& sprite, Timer* timer, int32_t min, int32_t max);

    DVPM* m_pPlayerHooks;
    TVK::SmartPtr<Label> m_pPlayerName;
    TVK::SmartPtr<AnimSprite> m_pCouple;
    TVK::SmartPtr<Timer> m_pCoupleTimer;
    int32_t m_nCoupleLoadToggle;
    TVK::SmartPtr<AnimSprite> m_pCarriage;
    TVK::SmartPtr<Timer> m_pCarriageTimer;
    int32_t m_nCarriageLoadToggle;
    TVK::SmartPtr<Sprite> m_pLogo;
    int32_t m_nLogoFrame;
    float m_fLogoCountdown;
    TVK::Random m_random;
    TVK::SmartPtr<ParticleEmitter> m_pClouds;
};

#endif

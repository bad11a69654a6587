#ifndef DRAVONIK_DVAPP_H
#define DRAVONIK_DVAPP_H

#include "gameapp.h"

// The game's application object: the engine's GameApp turned into this game
// by its start-up (settings, resource packs in their fixed lookup order, SDL
// platform, the 800 x 600 window, caption, theme, cursors and the first three
// modes), the window centring after a change of video mode and the game's exit
// question. main creates exactly one and deletes it after run; it adds no
// fields (the game's process-wide state is declared in dvhelpers.h). Reach it
// through GameApp::getApp.
class DravonikApp : public GameApp {
public:
    enum {
        SCREEN_WIDTH = 800,
        SCREEN_HEIGHT = 600,
        AUDIO_BUFFER_SAMPLES = 2048,
        AUDIO_FREQUENCY = 44100,
        CURSOR_HOTSPOT_X = 3,
        CURSOR_HOTSPOT_Y = 6
    };
    // How long each logo of the splash screen shows, in seconds.
    static const float LOGO_SECONDS;

    DravonikApp();
    ~DravonikApp() override;

    // The start-up, called once by run. Catches nothing: a missing pack,
    // string table, theme or picture throws out of here into main's report.
    void init() override;
    // After the base operation, centres the window on the screen when
    // windowed; full screen is left alone.
    void onVideoModeChanged() override;
    // Pushes the game's exit question. The engine calls it when no active
    // mode keeps the game open after a close request.
    void showQuitConfirmation() override;

protected:
    // Packs, folders and string tables, each appended to the end of the
    // provider list: the first provider that holds a name wins. A missing pack
    // throws. Called only by init.
    void mountResources();

private:
    DravonikApp(const DravonikApp&) = delete;
    DravonikApp& operator=(const DravonikApp&) = delete;
};

#endif

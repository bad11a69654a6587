#include "dvapp.h"

#include "dvmenus.h"
#include "mainmenu.h"
#include "splashmode.h"

#include "videolibs.h"
#include "videosprite.h"

#include "editbox.h"
#include "image.h"
#include "sdl_audio.h"
#include "sdl_d3d7video.h"
#include "sdl_platform.h"
#include "slider.h"
#include "splashscreen.h"
#include "theme.h"

#include "tvk2/error.h"

const float DravonikApp::LOGO_SECONDS = 3.0f;

namespace {

// Lookup order: a name in an earlier pack hides the same name in a later one,
// so the shared pictures of "common.dat" win over the case packs, and the
// language pack is searched last.
const char* const RESOURCE_PACKS[] = {
    "common.dat", "audio.dat",   "case_1.dat",  "case_2.dat",  "case_3.dat",  "case_4.dat",  "map.dat",
    "case_5.dat", "case_6.dat",  "case_7.dat",  "case_8.dat",  "case_9.dat",  "case_10.dat", "case_11.dat",
    "case_12.dat", "case_13.dat", "case_14.dat", "case_15.dat", "case_16.dat", "cases.dat",
};
// Folders need not exist; the movies are opened by path from here.
const char* const RESOURCE_FOLDERS[] = {"../resources/cutscenes", "cutscenes"};
const char* const LANGUAGE_PACK = "lang_en.dat";
const char* const STRING_TABLES[] = {"nontranslated.txt", "messages.txt"};
const char* const CURSORS[] = {"cursor_default", "cursor_drag"};
// Shown first, each only when the packs hold it.
const char* const LOGOS[] = {"vantel", "3p_splash"};
// The caller's string must live as long as the mode.
const char* const STARTUP_VIDEO = "morvia.avi";

}

DravonikApp::DravonikApp() : GameApp()
{
    TVK_TRACE();
}

DravonikApp::~DravonikApp()
{
    TVK_TRACE();
}

void DravonikApp::init()
{
    TVK_TRACE();
    log("P: >oIA\n");
    log("P: PP %s (%d) [%s]\n", "RC", 1, "");
    loadSettings();
    log("P: CFG OK\n");
    mountResources();

    SDLPlatform* platform = new SDLPlatform();
    // The application owns the platform from here, so nothing leaks when a
    // driver fails to start.
    setPlatform(platform);
    platform->setVideoDriver(new D3D7VideoDriver());
    SDLAudioDriver* audio = new SDLAudioDriver();
    audio->setBufferSize(AUDIO_BUFFER_SAMPLES);
    audio->setFrequency(AUDIO_FREQUENCY);
    platform->setAudioDriver(audio);

    const TVK::SmartPtr<Image> icon = loadImage("icon", 0);
    initialize(SCREEN_WIDTH, SCREEN_HEIGHT, -1, icon);
    // The start-up video's libraries load while the theme and the first
    // modes are built. Not before the platform starts: starting a thread
    // waits for a library load under way.
    VideoLibs::preload();
    setCaption(getString("Caption"));

    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("dravonik.theme");
    setTheme(theme);
    for (const char* cursor : CURSORS)
        getImage(cursor)->setHotspot(CURSOR_HOTSPOT_X, CURSOR_HOTSPOT_Y);
    showCursor(true);

    // The menu begins now but hears that it is top only when the video and
    // the logos above it have ended.
    setActivationSuspended(true);
    pushMode(new MainMenu());
    setActivationSuspended(false);
    stopAllSounds();
    pushMode(new SplashMode(STARTUP_VIDEO));
    stopAllSounds();
    SplashScreen* logos = new SplashScreen();
    for (const char* logo : LOGOS) {
        if (hasImage(logo))
            logos->addImageLogo(logo, LOGO_SECONDS, "");
    }
    pushMode(logos);
    stopAllSounds();
    log("P: <oIA\n");
}

void DravonikApp::showQuitConfirmation()
{
    TVK_TRACE();
    pushMode(new DVExitConfirmMode());
}

void DravonikApp::mountResources()
{
    TVK_TRACE();
    for (const char* pack : RESOURCE_PACKS)
        addResourceFile(pack, false);
    for (const char* folder : RESOURCE_FOLDERS)
        addResourceFolder(folder, false);
    addResourceFile(LANGUAGE_PACK, false);
    for (const char* table : STRING_TABLES)
        loadStrings(table);
}

void DravonikApp::onVideoModeChanged()
{
    TVK_TRACE();
    GameApp::onVideoModeChanged();
    // The SDL video driver centres the window itself before every windowed
    // mode set (SDL 1.2 places a window only when it creates it), so there is
    // nothing left to move here.
}

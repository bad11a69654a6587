// A scene on the play-mode base with its HUD, its tips and the samples it
// plays: the fixture of the suspects row and scoring tests.
#ifndef TESTS_GAME_PLAYSCENEFIXTURE_H
#define TESTS_GAME_PLAYSCENEFIXTURE_H

#include "casemap.h"
#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "playmode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "gamefixture.h"

#include "fakeaudio.h"
#include "recordingvideo.h"
#include "sdl_platform.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// 1/32 s is exact in binary, so whole numbers of frames add up exactly.
const float SCENE_FRAME = 0.03125f;

// A scene as the scene subclasses make one, opening its insides to the tests.
class PlayScene : public PlayMode {
public:
    explicit PlayScene(const char* name = "docks") : PlayMode("GT_EVIDENCE", name)
    {
        m_fClockAtStart = g_fCaseClock;
        m_nScoreAtStart = g_nScore;
    }

    void setShowSuspects(bool show) { m_bShowSuspects = show; }
    const TVK::List<TVK::SmartPtr<AnimSprite>>& glows() const { return m_lSuspectGlows; }
    Sprite* flyingItem() const { return m_pFlyingItem.get(); }
};

class PlaySceneTest : public ::testing::Test {
protected:
    PlaySceneTest() : app(&journal)
    {
        // SDL for the TrueType font of the tip windows.
        SDLPlatform* platform = new SDLPlatform();
        platform->setVideoDriver(new RecordingVideoDriver(&journal));
        audio = new RecordingAudioDriver(&journal);
        platform->setAudioDriver(audio);
        app.setPlatform(platform);
        app.initialize(800, 600, 0, TVK::SmartPtr<Image>());

        for (const char* name :
             {"wallpaper", "menu", "menu_dn", "menu_ov", "help", "help_dn", "help_ov", "minute_hand", "hour_hand",
              "number_bg", "number_frame_mask", "digit_colon", "clock", "gear", "hintpipe", "ui_hat_unfound",
              "ui_hat_found", "hints", "hint_frame_mask", "hints_pipe", "hints_pipe_dn", "hints_pipe_ov", "smoke_2",
              "mag_small_normal", "mag_small_pressed", "mag_small_high", "mag_large_normal", "mag_large_pressed",
              "mag_large_high", "glow0", "glow1", "glow2", "glow3"})
            app.cachePicture(name, 20, 20, Color(200, 180, 140, 255), true);
        app.cacheDigits();
        app.addFile("clockgears.anim", std::string("load gear\nseq default loop fps 10\nadd gear\n"));
        // Four frames of 0.1 s, so that a phase shows in the frame number.
        app.addFile("suspect.anim", std::string("load glow0\nload glow1\nload glow2\nload glow3\n"
                                                "seq find_glow loop fps 10\nadd glow0\nadd glow1\nadd glow2\n"
                                                "add glow3\n"));
        for (const char* name : {"puzzle_glow.anim", "item_explosion.anim"})
            app.addFile(name, std::string("load gear\nseq default fps 10\nadd gear\n"));
        app.addFile("smoketrail.emitter", std::string("image smoke_2\nemissionrate 4\n"));
        app.addSystemFont(TipMode::FONT_FILE);
        app.cachePicture("ui_tip_bg", 300, 200);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("opt_btn_ok_") + state, 100, 40);
        app.setStrings("TIP_04 Careful: wild clicking costs time.\nTIP_05 You found a hint.\n"
                       "SpeedBonus Speed bonus \n");

        player.m_nCurrentCase = 3;
        // The stuck player's tip stays out of the way.
        player.m_lTipShown.set(3, true);
        g_pCurrentPlayer = &player;
        g_nCurrentCase = 3;
        g_fCaseClock = 900.0f;
        g_nScore = 1000;
        g_nHints = 2;
        g_bQuitCase = false;
    }
    ~PlaySceneTest() override
    {
        g_pCurrentPlayer = nullptr;
        g_fCaseClock = 0.0f;
        g_nScore = 0;
        g_nHints = 0;
        g_bQuitCase = false;
    }

    PlayScene* pushScene(PlayScene* scene = nullptr)
    {
        scene = scene ? scene : new PlayScene();
        app.pushMode(scene);
        return scene;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(SCENE_FRAME);
    }
    // How often the sample was played.
    int plays(const char* name)
    {
        Sample* sample = app.getSample(name).get();
        int count = 0;
        for (Sample* played : audio->played)
            count += played == sample;
        return count;
    }
    template <class T>
    T* topAs()
    {
        return dynamic_cast<T*>(app.getTopMode());
    }

    TempLog log;
    Journal journal;
    GameTestApp app;
    RecordingAudioDriver* audio = nullptr;  // owned by the platform
    DravonikPlayer player;
};

#endif

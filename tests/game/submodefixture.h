// The play screen with its sub-modes: a fixture with every resource a play
// mode, its speeches, dialogs and menu need, a profile in case 3, and modes
// of the tests' own that the puzzle launcher makes in place of a real puzzle
// and sub-scene.
#ifndef TESTS_GAME_SUBMODEFIXTURE_H
#define TESTS_GAME_SUBMODEFIXTURE_H

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "playmode.h"
#include "puzzlelauncher.h"
#include "pzmode.h"
#include "suspendablemode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "gamefixture.h"

#include "custombutton.h"
#include "font.h"
#include "label.h"
#include "sprite.h"
#include "theme.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// 1/32 s is exact in binary, so whole numbers of frames add up exactly.
const float SUBMODE_FRAME = 0.03125f;

// A puzzle shaped as a concrete puzzle is, without pieces: the launcher
// makes it for the id it stands in for. Counts the puzzles made and deleted.
class TestPuzzle : public PuzzleMode {
public:
    TestPuzzle(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
    {
        ++made;
        last = this;
    }
    ~TestPuzzle() override { ++deleted; }

    static SuspendableMode* make(const PuzzleLaunch& row, bool* doneFlag) { return new TestPuzzle(doneFlag, row.id); }

    void setHints(int32_t used, int32_t found)
    {
        m_nHintsUsed = used;
        m_nHintsFound = found;
    }
    // As a time-out does: the creator's done flag, then the end.
    void giveUp()
    {
        *m_pDoneFlag = true;
        endMode();
    }

    inline static int made = 0;
    inline static int deleted = 0;
    inline static TestPuzzle* last = nullptr;
};

// A sub-scene as the launcher opens one: a play mode that can be put aside.
class TestSubScene : public PlayMode, public SuspendableMode {
public:
    explicit TestSubScene(const char* sceneName) : PlayMode("GT_EVIDENCE", sceneName)
    {
        m_bNoSaveOnLeave = true;
        last = this;
    }

    static SuspendableMode* make(const PuzzleLaunch& row, bool*) { return new TestSubScene(row.sceneName); }

    void reportStats() override { m_bStatsReported = true; }
    void setSolveLaterEnabled(bool enabled) override { m_bCanSolveLater = enabled; }

    inline static TestSubScene* last = nullptr;
};

// A scene that shows its queue as the scenes do, and records what it is
// told through onNotify.
class QueueScene : public PlayMode {
public:
    explicit QueueScene(const char* name) : PlayMode("GT_EVIDENCE", name) {}

    void update(float dt) override
    {
        PlayMode::update(dt);
        showNextQueuedMode(dt);
    }
    void onNotify(int code, intptr_t argument) override
    {
        notes.push_back(std::make_pair(code, argument));
        PlayMode::onNotify(code, argument);
    }

    std::vector<std::pair<int, intptr_t>> notes;
};

class SubModeTest : public GameTest {
protected:
    // audio: the SDL platform's driver, owned by it; null for the fake.
    explicit SubModeTest(IAudioDriver* audio = nullptr) : GameTest(GamePlatform::Sdl, audio)
    {
        for (const char* name :
             {"wallpaper", "menu", "menu_dn", "menu_ov", "help", "help_dn", "help_ov", "outerframe_top",
              "outerframe_right", "outerframe_bottom", "levelback", "minute_hand", "hour_hand", "number_bg",
              "number_frame_mask", "digit_colon", "clock", "gear", "hintpipe", "ui_hat_unfound", "ui_hat_found",
              "hints", "hint_frame_mask", "hints_pipe", "hints_pipe_dn", "hints_pipe_ov", "smoke_2",
              "mag_small_normal", "mag_small_pressed", "mag_small_high", "mag_large_normal", "mag_large_pressed",
              "mag_large_high", "glow"})
            app.cachePicture(name, 20, 20, Color(200, 180, 140, 255), true);
        app.cacheDigits();
        app.addFile("clockgears.anim", std::string("load gear\nseq default loop fps 10\nadd gear\n"));
        for (const char* name : {"suspect.anim", "puzzle_glow.anim", "item_explosion.anim"})
            app.addFile(name, std::string("load glow\nseq default fps 10\nadd glow\n"));

        // Speeches, the in-game menu, the out-of-time dialog and the message
        // of an unknown puzzle.
        app.addSystemFont("garamond.ttf");
        app.addSystemFont("garamondpremrpro-smbd.otf");
        app.addSystemFont(TipMode::FONT_FILE);
        for (const char* name : {"popup_window", "popup_window_lettermask"})
            app.cachePicture(name, 520, 330);
        for (const char* name : {"vekPU", "rudPU", "case_photo"})
            app.cachePicture(name, 120, 80);
        app.cachePicture("greyoverlaypatch", 32, 32);
        app.cachePicture("smallmenu_bg", 300, 200);
        app.cachePicture("timesup_bg", 300, 200);
        for (const char* prefix : {"btn_next_", "opt_btn_ok_", "igm_btn_continue_", "igm_btn_options_",
                                   "igm_btn_save_", "cpd_btn_ok_"})
            for (const char* state : {"normal", "pressed", "high"})
                app.cachePicture(std::string(prefix) + state, 60, 30);
        app.cachePicture("btn_back", 80, 30);
        // The puzzle base's frame.
        for (const char* name : {"hints_btnmask", "hints_socketcover", "pz_btn_solvelater_normal", "pz_btn_solvelater_pressed",
                                 "pz_btn_solvelater_high", "PzSkip_Bg_Normal", "PzSkip_Bg_Disabled", "PzSkip_Bg_Over",
                                 "PzSkip_Bg_Pressed", "cursor_default", "cursor_drag", "cursor_magnifying"})
            app.cachePicture(name, 60, 30, Color(200, 180, 140, 255), true);
        for (int fill = 1; fill <= 7; ++fill)
            app.cachePicture("skip_fill_" + std::to_string(fill), 60, 30, Color(90, 90, 90, 255), true);
        app.cachePicture("frm_back", 16, 16);
        const std::string themeText = defaultDialogThemeText();
        app.addFile("submodes.theme", themeText);
        TVK::SmartPtr<Theme> theme(new Theme());
        theme->load("submodes.theme");
        theme->addFont("Dravonik::SpeechText", theme->getFont("System::DefaultFont"));
        app.setTheme(theme);

        player.m_nCurrentCase = 3;
        // The puzzles' first-time tips stay out of the way unless a test
        // asks for one.
        for (int tip = 14; tip <= 46; ++tip)
            player.m_lTipShown.set(tip, true);
        g_pCurrentPlayer = &player;
        g_nCurrentCase = 3;
        g_fCaseClock = 900.0f;
        g_nScore = 1000;
        g_nHints = 2;
        g_bQuitCase = false;

        // The tests' own modes stand in for a puzzle and a sub-scene.
        oldPuzzleMaker = replacePuzzleMaker("c01collar", TestPuzzle::make);
        oldSceneMaker = replacePuzzleMaker("c06_poster", TestSubScene::make);
        TestPuzzle::made = 0;
        TestPuzzle::deleted = 0;
        TestPuzzle::last = nullptr;
        TestSubScene::last = nullptr;

        below = pushProbe("below");
    }
    ~SubModeTest() override
    {
        replacePuzzleMaker("c01collar", oldPuzzleMaker);
        replacePuzzleMaker("c06_poster", oldSceneMaker);
        g_pCurrentPlayer = nullptr;
        g_fCaseClock = 0.0f;
        g_nScore = 0;
        g_nHints = 0;
        g_bQuitCase = false;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(SUBMODE_FRAME);
    }
    template <class T>
    T* topAs()
    {
        return dynamic_cast<T*>(app.getTopMode());
    }
    int samplesPlayed() const { return static_cast<int>(journal.with("audio:playSample").size()); }
    // The texts of the mode's labels.
    static std::vector<std::string> labelTexts(GameMode* mode)
    {
        std::vector<std::string> texts;
        for (Label* label : spritesOf<Label>(mode))
            texts.push_back(label->getText().c_str());
        return texts;
    }

    DravonikPlayer player;
    ProbeMode* below = nullptr;
    PuzzleMaker oldPuzzleMaker = nullptr;
    PuzzleMaker oldSceneMaker = nullptr;
};

#endif

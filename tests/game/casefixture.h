// A case from the shelf to its end: an application with every resource the
// case shelf, the case book page, the city map with its HUD, tips, messages
// and cut-scenes need, a profile of its own, and a single puzzle of the
// tests' own that the puzzle launcher makes for a step.
#ifndef TESTS_GAME_CASEFIXTURE_H
#define TESTS_GAME_CASEFIXTURE_H

#include "caseinfo.h"
#include "casemap.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "puzzlelauncher.h"
#include "suspendablemode.h"
#include "tipmode.h"

#include "gamefixture.h"

#include "../sprites/moviefixture.h"

#include "fakeaudio.h"
#include "label.h"
#include "recordingvideo.h"
#include "sdl_platform.h"
#include "theme.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// 1/32 s is exact in binary, so whole numbers of frames add up exactly.
const float CASE_FRAME = 0.03125f;

// The puzzle id whose launcher row the tests' puzzle stands in for.
const char* const STEP_PUZZLE = "c01collar";

// A single puzzle as the launcher makes one: it is solved (the step
// completes) or given up (as a time-out does) on the test's word.
class StepPuzzle : public GameMode, public SuspendableMode {
public:
    explicit StepPuzzle(bool* doneFlag) : m_pDoneFlag(doneFlag) { last = this; }
    ~StepPuzzle() override
    {
        if (last == this)
            last = nullptr;
    }

    static SuspendableMode* make(const PuzzleLaunch&, bool* doneFlag) { return new StepPuzzle(doneFlag); }

    void reportStats() override { m_bStatsReported = true; }
    void setSolveLaterEnabled(bool enabled) override { m_bCanSolveLater = enabled; }
    void giveUp()
    {
        *m_pDoneFlag = true;
        endMode();
    }

    inline static StepPuzzle* last = nullptr;

private:
    bool* m_pDoneFlag;
};

class CaseTest : public ::testing::Test {
protected:
    CaseTest() : app(&journal)
    {
        SDLPlatform* platform = new SDLPlatform();
        platform->setVideoDriver(new RecordingVideoDriver(&journal));
        audio = new RecordingAudioDriver(&journal);
        platform->setAudioDriver(audio);
        app.setPlatform(platform);
        app.initialize(800, 600, 0, TVK::SmartPtr<Image>());
        addPlayScreen();
        addMap();
        addShelfAndBook();
        addDialogs();
        // The suspects the scripts name: a case script needs their pictures.
        for (const char* name : {"butler_sm", "butler_sh", "maid_sm", "maid_sh"})
            picture(name);
        app.setStrings("TIP_00 The shelf.\nTIP_01 The map.\nInstructionsLocations Pick a place.\n"
                       "TimeLimitFmt Time limit: %d minutes\nCI_BestScoreFmt Best score: %s\n"
                       "CI_BestTimeFmt Best time: %d:%02d\nThousandSep ,\nTUBES_TEXT The tubes\n"
                       "ACD_Message Abandon the case?\n");

        players = new PlayerManagerImpl<DravonikPlayer>();
        player = static_cast<DravonikPlayer*>(players->addPlayer("Ann"));
        g_pPlayerManager = players;
        g_pCurrentPlayer = player;
        // The first-time tips stay out of the way unless a test wants one.
        player->m_lTipShown.set(0, true);
        player->m_lTipShown.set(1, true);
        player->m_lTipShown.set(7, true);
        g_fCaseClock = 1500.0f;
        g_nScore = 0;
        g_nHints = 0;
        g_bQuitCase = false;
        g_bHatFound = false;
        g_bHatPlaced = false;
        g_nCountedScenes = 0;
        oldMaker = replacePuzzleMaker(STEP_PUZZLE, &StepPuzzle::make);
    }
    ~CaseTest() override
    {
        replacePuzzleMaker(STEP_PUZZLE, oldMaker);
        // The modes left on the stack die with the application, after the
        // profile: none of them reads it on the way out.
        g_pCurrentPlayer = nullptr;
        g_pPlayerManager = nullptr;
        delete players;
        books.deleteAll();
        g_fCaseClock = 1500.0f;
        g_nScore = 0;
        g_nHints = 0;
        g_bQuitCase = false;
        g_bHatFound = false;
        g_bHatPlaced = false;
        g_nCountedScenes = 0;
    }

    // A record for a map pushed without the shelf; the fixture owns it.
    CaseBook* record(int32_t id, int32_t timeLimit = 1500, int32_t hints = 3)
    {
        CaseBook* book = addCaseBook(books, id, 0, 0, 10, 10);
        book->m_nTimeLimit = timeLimit;
        book->m_nStartHints = hints;
        book->m_sTitle = "The Harbour";
        return book;
    }
    void addScript(int32_t id, const std::string& text)
    {
        app.addFile(TVK::String::format("case%02d.txt", id).c_str(), text);
    }
    // A movie of three frames that ends by itself.
    void addMovie(const std::string& name)
    {
        app.addFile(name + ".swf", movieBytes(storyboardWriter(80, 60, 10.0f, {"", "", ""}, true), true));
    }
    // The case's map over a stand-in for the case book page.
    CaseMap* pushMap(CaseBook* book)
    {
        if (!page)
            page = push(new ProbeMode("page", &journal));
        return push(new CaseMap(book));
    }

    template <class T>
    T* push(T* mode)
    {
        app.pushMode(mode);
        return mode;
    }
    template <class T>
    T* topAs()
    {
        return dynamic_cast<T*>(app.getTopMode());
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(CASE_FRAME);
    }
    // Frames until the mode of type T is on top (at most limit).
    template <class T>
    T* framesUntilTop(int limit = 200)
    {
        for (int i = 0; i < limit && !topAs<T>(); ++i)
            frames(1);
        return topAs<T>();
    }
    // Ends the top mode, which must be of type T.
    template <class T>
    void endTop()
    {
        T* mode = topAs<T>();
        ASSERT_NE(mode, nullptr);
        mode->endMode();
    }
    bool logMentions(const std::string& text) const
    {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int plays(const char* name)
    {
        Sample* sample = app.getSample(name).get();
        int count = 0;
        for (Sample* played : audio->played)
            count += played == sample;
        return count;
    }
    // The texts of the mode's labels, in the mode's order.
    static std::vector<std::string> labelTexts(GameMode* mode)
    {
        std::vector<std::string> texts;
        for (Label* label : spritesOf<Label>(mode))
            texts.push_back(label->getText().c_str());
        return texts;
    }
    static std::vector<std::string> enabledNames(CaseMap* map)
    {
        std::vector<std::string> names;
        for (TVK::ListNode<Location*>* n = map->getLocations().getHead(); n; n = n->next)
            if (n->value->m_bEnabled)
                names.push_back(n->value->m_sName.c_str());
        return names;
    }

    // The pictures and animations of the tubes' code-breaking game; its
    // effects last half a second.
    void addCodeBreakingGame()
    {
        picture("mastermind_bg", 800, 600);
        picture("mm_beaker", 120, 150);
        picture("mm_beaker_content", 100, 60);
        // Tubes 40 wide: with their reach of 13 pixels neighbours share
        // clickable ground.
        for (int i = 0; i < 6; ++i) {
            picture(TVK::String::format("mm_tube%d", i).c_str(), 40, 140);
            picture(TVK::String::format("mm_pouring_tube%d", i).c_str(), 100, 100);
            picture(TVK::String::format("mm_smalltube%d", i).c_str(), 12, 22);
            picture(TVK::String::format("mm_circle_correct_%d", i).c_str(), 13, 13);
            picture(TVK::String::format("mm_circle_half_%d", i).c_str(), 13, 13);
        }
        picture("mm_circle_incorrect", 13, 13);
        picture("blank_bg", 300, 250);
        for (const char* state : {"normal", "pressed", "high"})
            picture((std::string("btn_next_") + state).c_str(), 60, 30);
        picture("fx", 10, 10);
        app.addFile("mm_candle.anim", std::string("load fx\nseq default loop fps 10\nadd fx\nadd fx\n"));
        for (const char* name : {"mm_explosion.anim", "mm_smoke.anim"})
            app.addFile(name, std::string("load fx\nseq default fps 10\nadd fx\nadd fx\nadd fx\nadd fx\nadd fx\n"));
    }

    TempLog log;
    Journal journal;
    GameTestApp app;
    RecordingAudioDriver* audio = nullptr;  // owned by the platform
    PlayerManagerImpl<DravonikPlayer>* players = nullptr;
    DravonikPlayer* player = nullptr;  // owned by players
    TVK::List<CaseBook*> books;
    ProbeMode* page = nullptr;  // owned by the stack
    PuzzleMaker oldMaker = nullptr;

private:
    void picture(const char* name, int32_t width = 20, int32_t height = 20)
    {
        app.cachePicture(name, width, height, Color(200, 180, 140, 255), true);
    }
    void addPlayScreen()
    {
        for (const char* name :
             {"wallpaper", "menu", "menu_dn", "menu_ov", "help", "help_dn", "help_ov", "outerframe_top",
              "outerframe_right", "outerframe_bottom", "levelback", "minute_hand", "hour_hand", "number_bg",
              "number_frame_mask", "digit_colon", "clock", "gear", "hintpipe", "ui_hat_unfound", "ui_hat_found",
              "hints", "hint_frame_mask", "hints_pipe", "hints_pipe_dn", "hints_pipe_ov", "smoke_2",
              "mag_small_normal", "mag_small_pressed", "mag_small_high", "mag_large_normal", "mag_large_pressed",
              "mag_large_high", "glow", "cursor_default", "cursor_magnifying"})
            picture(name);
        app.cacheDigits();
        app.addFile("clockgears.anim", std::string("load gear\nseq default loop fps 10\nadd gear\n"));
        for (const char* name : {"suspect.anim", "puzzle_glow.anim", "item_explosion.anim"})
            app.addFile(name, std::string("load glow\nseq default fps 10\nadd glow\n"));
    }
    void addMap()
    {
        picture("map_background", 625, 600);
        picture("map_frame", 625, 600);
        picture("sky_bg", 640, 120);
        picture("river", 625, 80);
        app.addFile("map_river.anim", std::string("load river\nseq default loop fps 4\nadd river\n"));
        for (int i = 1; i <= CaseMap::OVERLAY_COUNT; ++i)
            picture(TVK::String::format("map_location%da", i).c_str(), 1, 1);
        // The places of the tests: 40 x 30 pictures; "museum" has frames of
        // its own and so the full template.
        for (const char* place : {"harbour", "bakery", "townhall", "docks", "museum", "court"})
            picture((std::string(place) + "_map").c_str(), 40, 30);
        picture("museumb_01", 50, 36);
        picture("museumb_02", 50, 36);
        app.addFile("map_location_minimal.template",
                    std::string("params 1\nload (0)_map\nseq active fps 2 loop\nadd (0)_map\ndefault active\n"));
        app.addFile("map_location.template", std::string("params 1\nmload (0)b_$ 01 02\nseq active fps 6 loop\n"
                                                         "madd (0)b_$ 01 02\ndefault active\n"));
    }
    void addShelfAndBook()
    {
        picture("case_selection_screen_bg", 800, 600);
        picture("case_selection_pipe", 100, 100);
        picture("smoke", 30, 30);
        app.addFile("pipe_smoke.anim", std::string("load smoke\nseq default loop fps 5\nadd smoke\n"));
        picture("CS_tubes_locked", 90, 60);
        picture("CS_tubes_unlocked", 90, 60);
        picture("solved_ribbon", 58, 40);
        picture("case_book_lock", 20, 28);
        picture("case_book_6", 700, 500);
        picture("case_book_silhoutte", 800, 600);
        for (const char* name :
             {"btn_continuecase_normal", "btn_continuecase_highlight", "startcase_active", "startcase_pushed",
              "startcase_highlight", "startcase_disabled", "close_active", "close_pushed", "close_highlight"})
            picture(name, 90, 30);
        picture("book_casesolved_hatspot", 60, 40);
        picture("book_casesolved_hat", 60, 40);
        for (const char* name : {"book0", "book1", "book2", "sign0", "sign1", "sign2"})
            picture(name, 40, 40);
        // Open and close take three frames of 0.1 s each; so does the
        // signature.
        app.addFile("case_book.anim", std::string("load book0\nload book1\nload book2\n"
                                                  "seq open fps 10\nadd book0\nadd book1\nadd book2\n"
                                                  "seq close fps 10\nadd book2\nadd book1\nadd book0\n"));
        app.addFile("book_signature.anim",
                    std::string("load sign0\nload sign1\nload sign2\nseq default fps 10\nadd sign0\nadd sign1\n"
                                "add sign2\n"));
        app.addSystemFont("garamond.ttf");
    }
    void addDialogs()
    {
        app.addSystemFont(TipMode::FONT_FILE);
        app.addSystemFont("garamondpremrpro-smbd.otf");
        picture("ui_tip_bg", 300, 200);
        picture("greyoverlaypatch", 32, 32);
        picture("abandoncase_bg", 400, 250);
        picture("timesup_bg", 300, 200);
        for (const char* prefix : {"opt_btn_ok_", "cpd_btn_ok_", "cpd_btn_cancel_", "cs_btn_skip_"})
            for (const char* state : {"normal", "pressed", "high", "greyedout"})
                picture((std::string(prefix) + state).c_str(), 60, 30);
        // The default button and frame style of the message dialogs.
        picture("btn_back", 80, 30);
        picture("frm_back", 16, 16);
        const std::string themeText = defaultDialogThemeText();
        app.addFile("case.theme", themeText);
        TVK::SmartPtr<Theme> theme(new Theme());
        theme->load("case.theme");
        app.setTheme(theme);
    }
};

#endif

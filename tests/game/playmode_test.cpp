// The play screens' base: the HUD it builds, resuming a played step, the leave
// chain through the quit flag, the in-game menu on losing the focus, the
// stuck player's tip, the summary at the end and the scene's random seed.
#include "playmode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvmenus.h"
#include "dvplayer.h"
#include "gametypes.h"
#include "helpmode.h"
#include "summarymode.h"
#include "suspendablemode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "gamefixture.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "ingamemenu.h"
#include "label.h"
#include "slider.h"

#include "tvk2/error.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// 1/32 s is exact in binary, so whole numbers of frames add up exactly.
const float FRAME = 0.03125f;

// A scene as the scene subclasses make one: statistics taken at construction,
// its own step state saved on leave.
class TestScene : public PlayMode {
public:
    // Clock and score are taken at construction because the summary counts the time spent and the
    // points from them; noSaveOnLeave makes a leave skip the save and the quit.
    explicit TestScene(const char* name, bool noSaveOnLeave = false) : PlayMode("GT_EVIDENCE", name)
    {
        m_sTitle = "At the docks";
        m_sDescription = "The harbour master's office";
        m_fClockAtStart = g_fCaseClock;
        m_nScoreAtStart = g_nScore;
        m_bNoSaveOnLeave = noSaveOnLeave;
    }
    // The count lets the leave tests see which scenes saved, and how often.
    void saveState() override
    {
        ++saves;
        PlayMode::saveState();
    }
    // Every mouse move is kept as "x,y", so the lens test can count the move that a toggle sends.
    bool onMouseMove(int x, int y) override
    {
        moves.push_back(std::to_string(x) + "," + std::to_string(y));
        return true;
    }

    // Files a put-aside sub-mode as the launcher does.
    void park(SuspendableMode* mode) { m_hSuspended.set(mode->getName(), mode); }

    int saves = 0;
    std::vector<std::string> moves;
};

// A scene with something left to reveal, as the hint button needs.
class ClueScene : public TestScene, public IClueUser {
public:
    // Being an IClueUser whose showHint succeeds is what lets a hint button click spend a hint.
    ClueScene() : TestScene("docks") {}
    bool showHint() override { return true; }
};

// A puzzle put aside: it reports its own deletion.
class ParkedPuzzle : public GameMode, public SuspendableMode {
public:
    // Filed without an owner; the destructor counts into the test's own counter, so deletions by
    // the owning scene can be seen.
    ParkedPuzzle(const char* id, int* deleted) : m_pDeleted(deleted) { init(nullptr, id, nullptr); }
    ~ParkedPuzzle() override { ++*m_pDeleted; }
    void reportStats() override {}
    void setSolveLaterEnabled(bool enabled) override { m_bCanSolveLater = enabled; }

private:
    int* m_pDeleted;
};

// The fixture runs on the SDL platform, which gives the TrueType fonts that the tip, the menu and
// the summary need.
class PlayModeTest : public GameTest {
protected:
    PlayModeTest() : GameTest(GamePlatform::Sdl)
    {
        // A coloured 20×20 picture for every name the HUD loads, so building it finds each image.
        for (const char* name :
             {"wallpaper", "menu", "menu_dn", "menu_ov", "help", "help_dn", "help_ov", "outerframe_top",
              "outerframe_right", "outerframe_bottom", "levelback", "minute_hand", "hour_hand", "number_bg",
              "number_frame_mask", "digit_colon", "clock", "gear", "hintpipe", "ui_hat_unfound", "ui_hat_found",
              "hints", "hint_frame_mask", "hints_pipe", "hints_pipe_dn", "hints_pipe_ov", "smoke_2",
              "mag_small_normal", "mag_small_pressed", "mag_small_high", "mag_large_normal", "mag_large_pressed",
              "mag_large_high", "glow"})
            app.cachePicture(name, 20, 20, Color(200, 180, 140, 255), true);
        app.cacheDigits();
        // Minimal animation scripts built on the cached pictures, enough for the clock gears and
        // the glows to load.
        app.addFile("clockgears.anim", std::string("load gear\nseq default loop fps 10\nadd gear\n"));
        for (const char* name : {"suspect.anim", "puzzle_glow.anim", "item_explosion.anim"})
            app.addFile(name, std::string("load glow\nseq default fps 10\nadd glow\n"));
        // The tip, the in-game menu and the summary.
        app.addSystemFont(TipMode::FONT_FILE);
        // Fonts and backgrounds for the in-game menu and the summary screen.
        app.addSystemFont("garamondpremrpro-smbd.otf");
        app.addSystemFont("garamond.ttf");
        app.cachePicture("ui_tip_bg", 300, 200);
        app.cachePicture("greyoverlaypatch", 32, 32);
        app.cachePicture("smallmenu_bg", 300, 200);
        app.cachePicture("case_book_6", 800, 600);
        app.cachePicture("summary_statline", 800, 20);
        for (const char* prefix :
             {"igm_btn_continue_", "igm_btn_options_", "igm_btn_save_", "opt_btn_ok_", "btn_continue_"})
            for (const char* state : {"normal", "pressed", "high"})
                app.cachePicture(std::string(prefix) + state, 100, 40);
        // An empty suspects list for the case number set below.
        app.addFile("suspects03.txt", "");
        // TIP_03 is the stuck tip that the tip test expects; "InstructionsLocations" is the text
        // that showInstructions("Locations") finds.
        app.setStrings("TIP_03 Stuck? Try a hint.\nInstructionsLocations Pick a place on the map.\n");

        // Case 3 everywhere, the case clock at 900 s, 1000 points and two hints: the starting
        // values that the expected numbers below are worked from.
        player.m_nCurrentCase = 3;
        g_pCurrentPlayer = &player;
        g_nCurrentCase = 3;
        g_fCaseClock = 900.0f;
        g_nScore = 1000;
        g_nHints = 2;
        g_bQuitCase = false;
        // A probe at the bottom of the stack, so a leave can be checked by reaching it again.
        below = pushProbe("below");
    }
    // The globals are reset so that what one test changes does not reach the next.
    ~PlayModeTest() override
    {
        g_pCurrentPlayer = nullptr;
        g_fCaseClock = 0.0f;
        g_nScore = 0;
        g_nHints = 0;
        g_bQuitCase = false;
    }

    TestScene* pushScene(const char* name = "docks", bool noSaveOnLeave = false)
    {
        return push(new TestScene(name, noSaveOnLeave));
    }
    // Each frame is 1/32 s, so 32 frames make one second of case time.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(FRAME);
    }
    template <class T>
    T* topAs()
    {
        return dynamic_cast<T*>(app.getTopMode());
    }

    // The mode's button that sends the command; null when none does.
    static CustomButton* buttonFor(GameMode* mode, int command)
    {
        // The first button found that sends the command wins.
        for (CustomButton* button : spritesOf<CustomButton>(mode))
            if (button->getCommandId() == command)
                return button;
        return nullptr;
    }

    DravonikPlayer player;
    ProbeMode* below = nullptr;
};

TEST_F(PlayModeTest, BeginBuildsTheHudAndResetsTheVisit)
{
    // Both flags are set beforehand to show that pushing the scene clears them.
    player.m_bStepCompleted = true;
    player.m_bSkipUsed = true;
    TestScene* scene = new TestScene("docks");
    // The step key joins the game type and the scene name.
    EXPECT_EQ(scene->getStepKey(), "GT_EVIDENCE::docks");
    g_bQuitCase = true;
    push(scene);

    EXPECT_FALSE(g_bQuitCase);
    EXPECT_FALSE(player.m_bStepCompleted);
    EXPECT_FALSE(player.m_bSkipUsed);
    EXPECT_FALSE(scene->isSkipEffects());
    ASSERT_TRUE(scene->getUi());
    ASSERT_TRUE(scene->getClock());
    EXPECT_TRUE(scene->getClock()->isRunning());
    // The label shows g_nScore, 1000, with a thousands separator.
    EXPECT_EQ(scene->getUi()->getScoreLabel()->getText(), "1,000");
    EXPECT_TRUE(scene->getUi()->getHintButton());
    EXPECT_TRUE(scene->getUi()->isMagnifierShown());

    // The menu and help buttons sit at y 556; exactly two buttons must stand on that row.
    std::vector<int> ids;
    for (CustomButton* button : spritesOf<CustomButton>(scene))
        if (button->getY() == 556)
            ids.push_back(button->getCommandId());
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), PlayMode::CMD_MENU), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), PlayMode::CMD_HELP), ids.end());

    EXPECT_FALSE(scene->getInstructionLabel()->isVisible());
    // The key is looked up with "Instructions" in front, so "Locations" reads the
    // "InstructionsLocations" string.
    scene->showInstructions("Locations");
    EXPECT_TRUE(scene->getInstructionLabel()->isVisible());
    EXPECT_EQ(scene->getInstructionLabel()->getText(), "Pick a place on the map.");
    // Showing an image hides the text label: only one of the two is visible at a time.
    scene->showInstructionImage(app.getImage("glow"));
    EXPECT_FALSE(scene->getInstructionLabel()->isVisible());
    EXPECT_TRUE(scene->getInstructionImage()->isVisible());
}

// The HUD of a play screen: the in-game HUD's layout with the play screens'
// depths and command ids, and the menu and help buttons beside it.
TEST_F(PlayModeTest, TheHudStandsWhereTheLayoutPutsIt)
{
    TestScene* scene = pushScene();
    const UiManager* ui = scene->getUi().get();
    // Exactly one sprite shows the wallpaper, so its position can be checked.
    std::vector<Sprite*> wallpaper = spritesShowing(scene, app.getImage("wallpaper"));
    ASSERT_EQ(wallpaper.size(), 1u);
    const struct {
        const char* name;
        Sprite* sprite;
        int32_t x, y, depth;
        int command;          // -1: not a button
        const char* picture;  // null: a text
    } cases[] = {
        {"wallpaper", wallpaper[0], 0, 0, 0, -1, "wallpaper"},
        {"score", ui->getScoreLabel().get(), 49, 462, 5, -1, nullptr},
        {"instructions", scene->getInstructionLabel().get(), 29, 195, 5, -1, nullptr},
        {"menu", buttonFor(scene, 2), 15, 556, 3, 2, "menu"},
        {"help", buttonFor(scene, 1), 95, 556, 3, 1, "help"},
        {"hint button", ui->getHintButton().get(), 97, 494, 153, 3, "hints_pipe"},
        {"tens digit", ui->getDigit(0).get(), 74, 513, 151, -1, "digit1_0"},
        {"units digit", ui->getDigit(1).get(), 84, 513, 151, -1, "digit1_2"},
        {"magnifier", ui->getMagnifierButton().get(), 20, 508, 153, 6, "mag_large_normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->getX(), c.x);
        EXPECT_EQ(c.sprite->getY(), c.y);
        EXPECT_EQ(c.sprite->getDepth(), c.depth);
        // Command ids are checked only for buttons (-1 marks the others), and pictures only where
        // one is named.
        if (c.command >= 0) {
            EXPECT_EQ(static_cast<CustomButton*>(c.sprite)->getCommandId(), c.command);
        }
        if (c.picture) {
            EXPECT_EQ(c.sprite->getImage(), app.getImage(c.picture));
        }
    }
}

// Each command reaches its effect through the control that sends it: help and
// the in-game menu open over the scene, the menu's options choice opens the
// options dialog over the menu, and the hint button spends a hint.
TEST_F(PlayModeTest, TheHudButtonsAndTheMenusOptionsDoTheirCommands)
{
    // Pictures for the help book and the options dialog that the clicks below open.
    app.cachePicture("help_book", 800, 600);
    for (const char* name : {"close_active", "close_pushed", "close_highlight"})
        app.cachePicture(name, 40, 30);
    app.cachePicture("options_bg", 500, 400);
    for (const char* state : {"normal", "pressed", "high"})
        app.cachePicture(std::string("opt_btn_credits_") + state, 100, 40);
    for (const char* name : {"opt_fullscreen", "opt_windowed", "asitems_are_found", "at_summary_screen"})
        app.cachePicture(name, 120, 24);
    for (const char* name : {"bullet_normal", "bullet_pressed"})
        app.cachePicture(name, 20, 20);
    for (const char* name : {"evidence_dialog", "opt_dialog_note"})
        app.cachePicture(name, 50, 50);
    for (const char* name : {"sound_volume", "sound_volume_filled", "sound_music", "sound_music_filled"})
        app.cachePicture(name, 170, 20);
    app.cachePicture("sound_slider_thumb", 18, 20);
    ClueScene* scene = push(new ClueScene());

    app.click(buttonFor(scene, PlayMode::CMD_HELP));
    ASSERT_TRUE(topAs<HelpMode>());
    app.getTopMode()->endMode();

    // The click takes one hint from g_nHints, 2 to 1, and counts it as used in the scene.
    app.click(scene->getUi()->getHintButton().get());
    EXPECT_EQ(g_nHints, 1);
    EXPECT_EQ(scene->getHintsUsed(), 1);

    app.click(buttonFor(scene, PlayMode::CMD_MENU));
    DVInGameMenu* menu = topAs<DVInGameMenu>();
    ASSERT_TRUE(menu);
    app.click(buttonFor(menu, InGameMenu::CMD_OPTIONS));
    EXPECT_TRUE(topAs<DVGameOptionsDialog>());
    // Index 1 is the mode just under the top: the dialog opened over the menu and did not replace
    // it.
    EXPECT_EQ(app.getModeAt(1), menu);
}

TEST_F(PlayModeTest, AStepPlayedBeforeResumesWithoutEffects)
{
    // Only the step whose state exists resumes without effects; "harbour" has none.
    player.getMinigameState("GT_EVIDENCE::docks");
    EXPECT_TRUE(pushScene("docks")->isSkipEffects());
    EXPECT_FALSE(pushScene("harbour")->isSkipEffects());
}

TEST_F(PlayModeTest, LeavingPassesTheQuitDownToEveryPlayMode)
{
    TestScene* lower = pushScene("map");
    TestScene* upper = pushScene("docks");
    // The used hint is counted in the scene only: the player still takes g_nHints, 2.
    upper->addHintsUsed(1);
    upper->addBonusPoints(40);
    g_nScore = 1234;

    upper->onCustomMessage(PlayMode::CMD_LEAVE);

    // One save each: the quit flag passes the leave down to the lower play mode, which saves and
    // closes too, down to the probe.
    EXPECT_EQ(upper->saves, 1);
    EXPECT_EQ(lower->saves, 1);
    EXPECT_TRUE(g_bQuitCase);
    EXPECT_EQ(app.getTopMode(), below);
    EXPECT_EQ(player.m_nScore, 1234);
    EXPECT_EQ(player.m_nHints, 2);
}

TEST_F(PlayModeTest, ALaunchersSubSceneLeavesAloneAndUnsaved)
{
    TestScene* lower = pushScene("map");
    TestScene* sub = pushScene("06a", true);

    // A scene made with noSaveOnLeave closes alone: no save, no quit flag, and the scene below
    // stays open and unsaved.
    sub->onCustomMessage(PlayMode::CMD_LEAVE);

    EXPECT_EQ(sub->saves, 0);
    EXPECT_FALSE(g_bQuitCase);
    EXPECT_EQ(app.getTopMode(), lower);
    EXPECT_EQ(lower->saves, 0);
}

TEST_F(PlayModeTest, LosingTheFocusOpensOneMenuOverAScene)
{
    TestScene* lower = pushScene("map");
    pushScene("docks");
    app.onAppDeactivate();
    ASSERT_TRUE(topAs<DVInGameMenu>());
    const int count = app.getModeCount();
    // A second deactivation over the menu adds no mode.
    app.onAppDeactivate();
    EXPECT_EQ(app.getModeCount(), count);

    // Over a window that is neither a scene nor a puzzle, none.
    app.getTopMode()->endMode();
    // The two endMode calls close the menu and then the "docks" scene.
    app.getTopMode()->endMode();
    ASSERT_EQ(app.getTopMode(), lower);
    // Over a probe, which is neither a scene nor a puzzle, deactivation opens nothing.
    ProbeMode* dialog = pushProbe("dialog");
    app.onAppDeactivate();
    EXPECT_EQ(app.getTopMode(), dialog);
}

TEST_F(PlayModeTest, TheLensCommandTogglesTheSizeAndMovesTheLens)
{
    TestScene* scene = pushScene();
    player.m_bLargeLens = false;
    scene->moves.clear();
    // Each toggle flips m_bLargeLens and sends one mouse move, so the lens is redrawn at its new
    // size.
    scene->onCustomMessage(PlayMode::CMD_LENS);
    EXPECT_TRUE(player.m_bLargeLens);
    EXPECT_EQ(scene->moves.size(), 1u);
    scene->onCustomMessage(PlayMode::CMD_LENS);
    EXPECT_FALSE(player.m_bLargeLens);
    // Unknown commands do nothing.
    scene->onCustomMessage(12345);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(PlayModeTest, TheCaseClockRunsOnlyWhileTheSceneIsTop)
{
    pushScene();
    // 64 frames of 1/32 s take 2 s off: 900 to 898.
    frames(64);
    EXPECT_FLOAT_EQ(g_fCaseClock, 898.0f);
    pushProbe("window");
    // With a window over the scene, the clock stands still.
    frames(64);
    EXPECT_FLOAT_EQ(g_fCaseClock, 898.0f);
}

// A mode above the scene keeps its clock from updating: the clock shows the
// case's time, also before the first update (a scene's first tip) and one
// frame into a new minute, when a turning digit holds its neighbour back.
TEST_F(PlayModeTest, TheClockShowsTheCaseTimeUnderWhatCoversTheScene)
{
    // 754.9 s is 12 min 34.9 s, shown as 12:34 with no frame run; 1500 s less one frame of 1/32 s
    // is 1499.97 s, shown as 24:59.
    const struct {
        float clock;
        int framesFirst;
        const char* digits;
        float minutesHand, secondsHand;
    } cases[] = {{754.9f, 0, "1 2 3 4", -78.0f, -204.0f}, {1500.0f, 1, "2 4 5 9", -150.0f, -354.0f}};
    // The x positions of the four digit sprites, all at y 147.
    static const int X[4] = {65, 75, 97, 108};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        g_fCaseClock = c.clock;
        TestScene* scene = pushScene();
        frames(c.framesFirst);
        ProbeMode* tip = pushProbe("tip");
        std::string digits;
        for (int i = 0; i < 4; ++i) {
            std::string name = "?";
            // Where no sprite stands at a position, "?" stays, so a missing digit shows in the
            // message.
            for (Sprite* sprite : spritesOf<Sprite>(scene))
                if (sprite->getX() == X[i] && sprite->getY() == 147)
                    name = app.digitName(sprite->getImage().get()).substr(7);
            // What follows the first seven characters of the picture's name is kept, as the
            // "digit1_" names of the HUD test suggest; the four are joined with spaces.
            digits += (i ? " " : "") + name;
        }
        EXPECT_EQ(digits, c.digits);
        // The hour_hand picture is compared with the minutes field, and the minute_hand picture
        // with the seconds field.
        EXPECT_EQ(spritesShowing(scene, app.getImage("hour_hand")).front()->getRotation(), c.minutesHand);
        EXPECT_EQ(spritesShowing(scene, app.getImage("minute_hand")).front()->getRotation(), c.secondsHand);
        tip->endMode();
        scene->endMode();
    }
}

// The stuck tip needs more than 15 s of case time in the scene, 15 s without
// a find, no hint used in the scene and a profile that has not seen it.
TEST_F(PlayModeTest, TheStuckTipComesOnceToAPlayerWithoutHints)
{
    TestScene* scene = pushScene();
    frames(15 * 32);  // clock 885.0: exactly 15 s, not more
    EXPECT_EQ(app.getTopMode(), scene);
    // The tip looks at the clock before this frame's second runs down.
    frames(2);
    // Two more frames bring the clock past 15 s in the scene, and the tip opens.
    TipMode* tip = topAs<TipMode>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getText(), "Stuck? Try a hint.");
    // The profile now records the tip as seen for case 3, which is what keeps it from coming back.
    EXPECT_TRUE(player.m_lTipShown.at(3));

    tip->endMode();
    // Forty more seconds without a find bring no second tip.
    frames(40 * 32);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(PlayModeTest, NoStuckTipAfterAHintOrForASeenTip)
{
    const struct {
        bool hintUsed;
        bool seen;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        // Each case sets the seen flag before pushing, and ends its scene so the next starts
        // fresh.
        player.m_lTipShown.set(3, c.seen);
        TestScene* scene = pushScene();
        if (c.hintUsed)
            scene->addHintsUsed(1);
        // Thirty seconds, twice the threshold, and still no tip.
        frames(30 * 32);
        EXPECT_EQ(app.getTopMode(), scene) << c.hintUsed;
        scene->endMode();
    }
}

TEST_F(PlayModeTest, FinishingShowsTheSummaryInWholeSecondsThenEnds)
{
    // The clock at the push, 1000, becomes the scene's start.
    g_fCaseClock = 1000.0f;
    TestScene* scene = pushScene();
    scene->addBonusPoints(150);
    // 1650 = 1000 at the start + 500 from items + 150 bonus, so the summary can work out the item
    // score as 500.
    g_nScore = 1000 + 500 + 150;
    g_fCaseClock = 754.9f;
    // A probe over the scene shows that finishing removes it: afterwards the scene is directly
    // under the summary.
    pushProbe("speech");

    TVK::List<int> stats;
    stats.append(2);
    stats.append(1);
    // Worked numbers: the time spent is 1000 - 754.9, kept in whole seconds as 246, and the 754
    // left.
    scene->finishScene(SummaryMode::KIND_EVIDENCE, stats);

    SummaryMode* summary = topAs<SummaryMode>();
    ASSERT_TRUE(summary);
    EXPECT_EQ(app.getModeAt(1), scene);
    EXPECT_TRUE(player.m_bStepCompleted);
    const TVK::List<int>& targets = summary->getTargets();
    ASSERT_GE(targets.size(), 6);
    EXPECT_EQ(targets.at(0), 246);  // 1000 - 754
    EXPECT_EQ(targets.at(1), 754);
    EXPECT_EQ(targets.at(4), 500);  // item score
    EXPECT_EQ(targets.at(5), 150);

    // Ending the summary also closes the scene, back to the probe.
    summary->endMode();
    EXPECT_EQ(app.getTopMode(), below);
}

TEST_F(PlayModeTest, StatisticsSurviveASaveAndRestore)
{
    TestScene* scene = pushScene();
    scene->addHintsUsed(2);
    scene->addHintsFound(3);
    scene->addBonusPoints(70);
    g_nScore = 4321;
    // The save goes through the player profile, so a second scene can restore it.
    scene->saveState();

    TestScene* again = pushScene("docks2");
    g_nScore = 0;
    g_nHints = 0;
    // The globals were zeroed first, so every value checked below can only come from the restore.
    again->restoreState();
    EXPECT_EQ(again->getScore(), 4321);
    EXPECT_EQ(again->getUi()->getScoreLabel()->getText(), "4,321");
    // g_nHints goes from 0 back to 2.
    EXPECT_EQ(g_nHints, 2);
    EXPECT_EQ(again->getHintsUsed(), 2);
    EXPECT_EQ(again->getHintsFound(), 3);
    EXPECT_EQ(again->getBonusPoints(), 70);
}

TEST_F(PlayModeTest, TheSceneRandomRepeatsOnEveryVisit)
{
    TestScene* first = pushScene();
    // Seeding stores the scene's seed in the "docks" minigame state and seeds the scene's random
    // from it.
    first->seedSceneRandom("docks");
    ASSERT_TRUE(player.hasMinigameState("docks"));
    const uint32_t a = first->getRandom().nextU32();
    TestScene* second = pushScene("docks");
    // The seed set here is overridden: seedSceneRandom returns the first value from the stored
    // state.
    second->getRandom().seed(12345);
    second->seedSceneRandom("docks");
    EXPECT_EQ(second->getRandom().nextU32(), a);
}

TEST_F(PlayModeTest, TheMusicPlaylistCountsFromOne)
{
    TestScene* scene = pushScene();
    // "%d" runs from 1 to the count, so 3 gives docks_1, docks_2 and docks_3.
    scene->setMusicPlaylist("docks_%d", 3);
    const TVK::List<TVK::String>& names = app.getAudioDriver()->getPlaylist();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.at(0), "docks_1");
    EXPECT_EQ(names.at(2), "docks_3");
}

TEST_F(PlayModeTest, PutAsideSubModesDieWithTheirOwner)
{
    int deleted = 0;
    TestScene* scene = new TestScene("docks");
    // Both puzzles are filed under different names, so neither replaces the other.
    scene->park(new ParkedPuzzle("c01box", &deleted));
    scene->park(new ParkedPuzzle("c02key", &deleted));
    // The scene was never pushed; deleting it must delete both parked puzzles.
    delete scene;
    EXPECT_EQ(deleted, 2);
}

TEST_F(PlayModeTest, ImageVariantsAreCountedToTheFirstGap)
{
    TestScene* scene = pushScene();
    for (const char* name : {"clue_1_p", "clue_2_f", "clue_3_p", "clue_3_f", "clue_5_p"})
        app.cachePicture(name, 4, 4);
    // Either the _p or the _f form counts for a number; counting stops at the gap at 4, so
    // clue_5_p is left out.
    EXPECT_EQ(scene->countImageVariants("clue"), 3);
    try {
        // A name with no variant trips the "nTotalImgs > 0" assertion.
        scene->countImageVariants("none");
        FAIL() << "no variant must throw";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("nTotalImgs > 0"), std::string::npos) << e.getMessage();
    }
}

// A damaged profile's scene start time reached the summary as a time spent
// beyond any int: a start that the clock cannot have shown is the clock now.
TEST_F(PlayModeTest, ASavedSceneStartBeyondTheClockCountsFromTheRestore)
{
    // Among the saved starts are one far beyond the clock, a NaN and a negative time.
    for (const float saved : {1e30f, std::numeric_limits<float>::quiet_NaN(), -5.0f, 999.5f}) {
        g_fCaseClock = 1000.0f;
        player.m_fSceneStartTime = saved;
        TestScene* scene = pushScene();
        // The restore runs with the clock at 1000.
        scene->restoreState();
        // 1000 - 754.9, kept in whole seconds, gives the 246 expected below.
        g_fCaseClock = 754.9f;
        TVK::List<int> stats;
        stats.append(0);
        stats.append(0);
        scene->finishScene(SummaryMode::KIND_EVIDENCE, stats);
        SummaryMode* summary = topAs<SummaryMode>();
        ASSERT_TRUE(summary) << saved;
        EXPECT_EQ(summary->getTargets().at(0), 246) << saved;  // 1000 - 754
        // Ending the summary returns to the probe, so the next value starts from the same stack.
        summary->endMode();
        EXPECT_EQ(app.getTopMode(), below);
    }
}

}  // namespace

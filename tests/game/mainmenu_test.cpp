// The main menu: the profile it chooses and asks for, its logo sequence and
// the frames too long to move it, the walkers loaded behind the logo, and its
// commands.
#include "mainmenu.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "dvplayerdialogs.h"
#include "gamefixture.h"
#include "highscores.h"
#include "selectcase.h"

#include "animsprite.h"
#include "button.h"
#include "editbox.h"
#include "image.h"
#include "keycodes.h"
#include "modetransition.h"
#include "playermanager.h"
#include "theme.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const float MENU_FRAME = 1.0f / 60.0f;

class MainMenuTest : public GameTest {
protected:
    MainMenuTest() : GameTest(GamePlatform::TestAudio)
    {
        for (const char* name : {"mainmenu", "mm_mask", "post1", "post2", "post3", "y-post", "changeplayer_sign",
                                 "y-post_glow_effect_01", "y-post_glow_effect_02", "cloud", "walker", "carriage"})
            app.cachePicture(name, 20, 20);
        for (const char* prefix : {"btn_play_", "btn_options_", "btn_scores_", "btn_quit_", "mm_btn_changeplayer_"})
            for (const char* state : {"normal", "pressed", "high"})
                app.cachePicture(std::string(prefix) + state, 100, 40);
        // Loaded from the packs, not cached beforehand: the menu must not
        // keep them.
        for (int frame = 0; frame <= MainMenu::LOGO_LAST_FRAME; ++frame)
            app.addFile(TVK::String::format("logo_sequence_%05d.png", frame).c_str(), "blank 4 4");
        app.addFile("mmclouds.emitter", "image cloud\ntype rect\nrectsize 800 100\nemissionrate 1\n"
                                        "maxparticles 5\nlifetimerange 40 60\nspeedrange 5 12 -1 1\n");
        app.addFile("mm_couple.anim", "load walker\nseq default loop fps 8\nadd walker\n");
        app.addFile("mm_carriage.anim", "load carriage\nseq default loop fps 8\nadd carriage\n");
        // The new-profile question of the first start.
        app.cachePicture("greyoverlaypatch", 64, 64);
        app.cachePicture("create_bg", 420, 320);
        app.cachePicture("create_box", 280, 30);
        app.cachePicture("highscores_bg", 420, 320);
        for (const char* prefix : {"cpd_btn_ok_", "cpd_btn_cancel_"})
            for (const char* state : {"normal", "pressed", "high", "greyedout"})
                app.cachePicture(std::string(prefix) + state, 90, 30);
        app.setStrings("SPD_DefaultPlayer Nobody\n");
        g_nScore = 0;
    }
    ~MainMenuTest() override { g_nScore = 0; }

    // Profiles filed in the settings before the menu loads them.
    void storeProfiles(std::initializer_list<const char*> names)
    {
        PlayerManagerImpl<DravonikPlayer> store;
        for (const char* name : names)
            store.addPlayer(name);
        store.savePlayers();
    }
    MainMenu* pushMenu()
    {
        menu = push(new MainMenu());
        return menu;
    }
    void frames(int count, float dt = MENU_FRAME)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(dt);
    }
    // Frames until the logo sequence has ended.
    void playLogo()
    {
        for (int i = 0; i < 1000 && menu->getLogo(); ++i)
            frames(1);
        ASSERT_EQ(menu->getLogo(), nullptr);
    }
    Button* button(int32_t id) const
    {
        for (Button* b : spritesOf<Button>(menu))
            if (b->getCommandId() == id)
                return b;
        return nullptr;
    }
    // The logo: the sprite of depth 6 showing a 4 x 4 logo frame.
    Sprite* logoSprite() const
    {
        for (Sprite* sprite : spritesOf<Sprite>(menu))
            if (sprite->getDepth() == 6 && sprite->getImage() && sprite->getImage()->getWidth() == 4)
                return sprite;
        return nullptr;
    }

    MainMenu* menu = nullptr;  // owned by the stack
};

TEST_F(MainMenuTest, OnTopItChoosesTheProfileAndOffersItsCommands)
{
    storeProfiles({"Ann", "Bob"});
    app.setSetting("CurrentPlayerName", "bob");
    pushMenu();

    ASSERT_NE(g_pPlayerManager, nullptr);
    ASSERT_NE(g_pCurrentPlayer, nullptr);
    EXPECT_EQ(g_pCurrentPlayer->m_sName, "Bob");
    EXPECT_EQ(menu->getPlayerNameLabel()->getText(), "Bob");
    EXPECT_TRUE(logMentions("Entered main menu \n"));
    EXPECT_EQ(app.getMusicName(), "st_main_menu");
    EXPECT_EQ(app.getFrameRate(), 60);
    EXPECT_TRUE(menu->hasFlags(29));

    const struct {
        int32_t id;
        int32_t x;
        int32_t y;
        int32_t depth;
    } places[] = {{5, 524, 191, 6}, {7, 524, 263, 6}, {6, 524, 334, 6}, {8, 524, 402, 6}, {9, 60, 550, 7}};
    for (const auto& p : places) {
        Button* b = button(p.id);
        ASSERT_NE(b, nullptr) << p.id;
        EXPECT_EQ(b->getX(), p.x) << p.id;
        EXPECT_EQ(b->getY(), p.y) << p.id;
        EXPECT_EQ(b->getDepth(), p.depth) << p.id;
    }

    // Another profile chosen while the menu waited below.
    app.setSetting("CurrentPlayerName", "ann");
    menu->onBecomeTop();
    EXPECT_EQ(g_pCurrentPlayer->m_sName, "Ann");
    EXPECT_EQ(menu->getPlayerNameLabel()->getText(), "Ann");
}

TEST_F(MainMenuTest, TheFirstStartAsksForAProfileThatCannotBeCancelled)
{
    pushMenu();
    DVCreatePlayerDialog* create = dynamic_cast<DVCreatePlayerDialog*>(app.getTopMode());
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isCancelAllowed());
    EXPECT_EQ(g_pCurrentPlayer, nullptr);
    EXPECT_EQ(menu->getPlayerNameLabel()->getText(), "Nobody");

    for (char c : std::string("Cleo"))
        app.dispatchChar(c);
    app.dispatchKeyDown(Key::RETURN, 0);
    ASSERT_EQ(app.getTopMode(), menu);
    ASSERT_NE(g_pCurrentPlayer, nullptr);
    EXPECT_EQ(g_pCurrentPlayer->m_sName, "Cleo");
    EXPECT_EQ(menu->getPlayerNameLabel()->getText(), "Cleo");
    EXPECT_EQ(app.getSetting("CurrentPlayerName"), "cleo");
}

TEST_F(MainMenuTest, TheLogoPlaysTenFramesASecondOnceAndIsNotKept)
{
    storeProfiles({"Ann"});
    pushMenu();
    // A frame of no time has no logo frame to show yet.
    frames(1, 0.0f);
    EXPECT_EQ(menu->getLogoFrame(), -1);

    // At 60 frames a second each logo frame shows for six or seven updates.
    std::vector<int> updatesPerFrame(MainMenu::LOGO_LAST_FRAME + 1, 0);
    while (menu->getLogo()) {
        frames(1);
        ASSERT_LE(menu->getLogoFrame(), MainMenu::LOGO_LAST_FRAME);
        ++updatesPerFrame[menu->getLogoFrame()];
    }
    for (int frame = 0; frame < MainMenu::LOGO_LAST_FRAME; ++frame)
        EXPECT_TRUE(updatesPerFrame[frame] == 6 || updatesPerFrame[frame] == 7) << frame << ": "
                                                                                << updatesPerFrame[frame];
    EXPECT_EQ(menu->getLogoFrame(), MainMenu::LOGO_LAST_FRAME);
    for (int frame = 0; frame <= MainMenu::LOGO_LAST_FRAME; ++frame)
        EXPECT_FALSE(app.isImageCached(TVK::String::format("logo_sequence_%05d", frame))) << frame;
    // The last frame stays on screen after the menu let go of it.
    EXPECT_NE(logoSprite(), nullptr);
}

TEST_F(MainMenuTest, AFrameOfMoreThanATenthMovesOnlyTheLoading)
{
    storeProfiles({"Ann"});
    pushMenu();
    frames(30);
    const int32_t logoFrame = menu->getLogoFrame();
    const float couple = menu->getCoupleTimer()->getElapsed();
    const int32_t clouds = menu->getClouds()->getParticles().size();
    const float cloudX = clouds ? menu->getClouds()->getParticles().first()->getPosition().x : 0.0f;
    frames(5, 0.15f);
    EXPECT_EQ(menu->getLogoFrame(), logoFrame);
    EXPECT_EQ(menu->getCoupleTimer()->getElapsed(), couple);
    ASSERT_EQ(menu->getClouds()->getParticles().size(), clouds);
    if (clouds) {
        EXPECT_EQ(menu->getClouds()->getParticles().first()->getPosition().x, cloudX);
    }
    // Nothing loads behind the logo, even in long frames.
    EXPECT_FALSE(app.isAnimationLoaded("mm_couple.anim"));

    // Once the logo has played, long frames still step the loading.
    playLogo();
    for (int i = 0; i < 100 && !app.isAnimationLoaded("mm_carriage.anim"); ++i)
        frames(1, 0.15f);
    EXPECT_TRUE(app.isAnimationLoaded("mm_couple.anim"));
    EXPECT_TRUE(app.isAnimationLoaded("mm_carriage.anim"));
    EXPECT_EQ(menu->getCouple(), nullptr);
    EXPECT_EQ(menu->getCarriage(), nullptr);
}

TEST_F(MainMenuTest, TheWalkersSetOffOnceLoadedAndWaitAgainAfterTheirWay)
{
    storeProfiles({"Ann"});
    pushMenu();
    playLogo();
    journal.clear();
    for (int i = 0; i < 200 && !(menu->getCouple() && menu->getCarriage()); ++i)
        frames(1);
    ASSERT_NE(menu->getCouple(), nullptr);
    ASSERT_NE(menu->getCarriage(), nullptr);
    EXPECT_EQ(menu->getCouple()->getDepth(), 3);
    EXPECT_EQ(menu->getCarriage()->getDepth(), 5);
    // The carriage's sound, once.
    EXPECT_EQ(journal.with("audio:playSample").size(), 1u);

    // The couple's seven legs take 25.6 s; the carriage drives for 20 s.
    frames(60 * 21);
    EXPECT_EQ(menu->getCarriage(), nullptr);
    EXPECT_GE(menu->getCarriageTimer()->getPeriod(), 10.0f);
    EXPECT_LE(menu->getCarriageTimer()->getPeriod(), 20.0f);
    ASSERT_NE(menu->getCouple(), nullptr);
    frames(60 * 5);
    EXPECT_EQ(menu->getCouple(), nullptr);
    EXPECT_GE(menu->getCoupleTimer()->getPeriod(), 5.0f);
    EXPECT_LE(menu->getCoupleTimer()->getPeriod(), 10.0f);
}

// The couple walks seven legs, shrinking as it goes: halfway through each
// leg it stands halfway along it at the mean of the leg's two scales, and at
// its end where the next leg starts.
TEST_F(MainMenuTest, TheCoupleWalksAwayAndShrinksLegByLeg)
{
    storeProfiles({"Ann"});
    pushMenu();
    playLogo();
    for (int i = 0; i < 200 && !menu->getCouple(); ++i)
        frames(1);
    TVK::SmartPtr<AnimSprite> couple = menu->getCouple();
    ASSERT_NE(couple, nullptr);
    const struct {
        float halfSeconds;
        float midX, midY, midScale;
        float endX, endY, endScale;
    } legs[] = {
        {1.0f, 10, 603.5f, 0.945f, 80, 598, 0.9f},      {1.2f, 150, 592.5f, 0.855f, 220, 587, 0.81f},
        {1.45f, 290, 581.5f, 0.765f, 360, 576, 0.72f},  {1.7f, 430, 570.5f, 0.675f, 500, 565, 0.63f},
        {2.05f, 575, 559.5f, 0.585f, 650, 554, 0.54f},  {2.45f, 715, 548.5f, 0.495f, 780, 543, 0.45f},
        {2.95f, 850, 537.5f, 0.405f, 920, 532, 0.36f},
    };
    for (const auto& leg : legs) {
        SCOPED_TRACE(leg.endX);
        couple->updateControllers(leg.halfSeconds);
        EXPECT_NEAR(couple->getX(), leg.midX, 1.0f);
        EXPECT_NEAR(couple->getY(), leg.midY, 1.0f);
        EXPECT_NEAR(couple->getScaleX(), leg.midScale, 0.002f);
        couple->updateControllers(leg.halfSeconds);
        EXPECT_NEAR(couple->getX(), leg.endX, 1.0f);
        EXPECT_NEAR(couple->getY(), leg.endY, 1.0f);
        EXPECT_NEAR(couple->getScaleX(), leg.endScale, 0.002f);
    }
}

// The signpost's two glows pulse between their least and full opacity: the
// first from nought over ten seconds, the second from 0.75 over a hundred.
TEST_F(MainMenuTest, TheSignpostGlowsPulseBetweenTheirLeastAndFullOpacity)
{
    storeProfiles({"Ann"});
    pushMenu();
    const struct {
        const char* picture;
        float crestSeconds;  // a quarter period
        float least;
    } glows[] = {{"y-post_glow_effect_01", 2.5f, 0.0f}, {"y-post_glow_effect_02", 25.0f, 0.75f}};
    for (const auto& glow : glows) {
        SCOPED_TRACE(glow.picture);
        const std::vector<Sprite*> found = spritesShowing(menu, app.getImage(glow.picture));
        ASSERT_EQ(found.size(), 1u);
        Sprite* sprite = found[0];
        sprite->updateControllers(glow.crestSeconds);
        EXPECT_NEAR(sprite->getOpacity(), 1.0f, 0.002f);
        sprite->updateControllers(2 * glow.crestSeconds);
        EXPECT_NEAR(sprite->getOpacity(), glow.least, 0.002f);
    }
}

TEST_F(MainMenuTest, EveryCommandStartsFromAScoreOfNought)
{
    storeProfiles({"Ann"});
    const struct {
        int32_t id;
        const char* journalled;  // null: the top tells
    } commands[] = {{42, nullptr}, {MainMenu::CMD_SCORES, nullptr}, {MainMenu::CMD_QUIT, "app:showQuitConfirmation"},
                    {MainMenu::CMD_PLAY, nullptr}};
    pushMenu();
    frames(1);
    for (const auto& command : commands) {
        g_nScore = 1234;
        journal.clear();
        menu->onCustomMessage(command.id);
        EXPECT_EQ(g_nScore, 0) << command.id;
        if (command.journalled) {
            EXPECT_TRUE(journal.contains(command.journalled)) << command.id;
        }
        app.clearQuitConfirmPending();
        if (command.id == MainMenu::CMD_SCORES) {
            ASSERT_NE(dynamic_cast<DVHighScores*>(app.getTopMode()), nullptr);
            app.getTopMode()->endMode();
        }
    }
    // Play: the shelf comes in behind a fade.
    ModeTransition* fade = dynamic_cast<ModeTransition*>(app.getTopMode());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(dynamic_cast<SelectCase*>(fade->getTarget()), nullptr);
    // The fade only borrows the shelf until it hands it over, which this
    // test does not wait for.
    delete fade->getTarget();
}

TEST_F(MainMenuTest, EscapeAsksBeforeQuittingLikeTheQuitButton)
{
    storeProfiles({"Ann"});
    pushMenu();
    frames(1);
    EXPECT_TRUE(app.isConfirmQuit());
    EXPECT_FALSE(menu->onKeyUp('a', 0));
    EXPECT_TRUE(menu->onKeyUp(Key::ESCAPE, 0));
    EXPECT_TRUE(journal.contains("app:showQuitConfirmation"));
}

// The magnifier a scene or puzzle left stayed on the main menu.
TEST_F(MainMenuTest, BackOnTopItShowsTheArrow)
{
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->setDefaultCursor(app.cachePicture("cursor_default", 32, 32));
    app.setTheme(theme);
    app.cachePicture("cursor_magnifying", 32, 32);
    storeProfiles({"Ann"});
    app.setSetting("CurrentPlayerName", "ann");
    pushMenu();
    ProbeMode* scene = pushProbe("scene");
    app.setCursor(app.getImage("cursor_magnifying"));  // as a scene's end leaves it
    scene->endMode();
    ASSERT_EQ(app.getTopMode(), menu);
    EXPECT_EQ(app.cursorName(), "cursor_default");
}

TEST_F(MainMenuTest, TheMenuTakesThePlayerManagerWithIt)
{
    storeProfiles({"Ann"});
    pushMenu();
    ASSERT_NE(g_pPlayerManager, nullptr);
    menu->endMode();
    uint32_t last = 0;
    uint32_t next = 0;
    app.runFrame(last, next, false);
    EXPECT_EQ(g_pPlayerManager, nullptr);
    EXPECT_EQ(g_pCurrentPlayer, nullptr);
}

// Only the city map wrote the profiles at exit: a case lost on time and the
// window closed on the shelf came back in progress after a restart.
TEST_F(MainMenuTest, EverySaveOfTheSettingsCarriesTheProfilesWhateverIsOnTop)
{
    {
        PlayerManagerImpl<DravonikPlayer> store;
        DravonikPlayer* ann = static_cast<DravonikPlayer*>(store.addPlayer("Ann"));
        ann->m_bCaseInProgress = true;
        ann->m_nCurrentCase = 2;
        store.savePlayers();
    }
    pushMenu();
    pushProbe("shelf");
    // The case was lost since: the profile no longer holds it.
    static_cast<DravonikPlayer*>(g_pPlayerManager->getPlayer("ann"))->resetCase();
    app.quit(0);
    app.saveSettings();

    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());
    PlayerManagerImpl<DravonikPlayer> stored;
    stored.loadPlayers();
    ASSERT_TRUE(stored.hasPlayer("ann"));
    EXPECT_FALSE(static_cast<DravonikPlayer*>(stored.getPlayer("ann"))->m_bCaseInProgress);
}

}  // namespace

// The game's pause menu, exit question and options screen: their pictures,
// what their owners hear, the display switch that the platform may refuse,
// the speech choice of the profile and the volume sliders.
#include "dvmenus.h"

#include "credits.h"
#include "custombutton.h"
#include "dialogmode.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "fakeaudio.h"
#include "font.h"
#include "gamefixture.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "recordingvideo.h"
#include "slider.h"
#include "theme.h"
#include "videodriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A video driver that can be told to refuse full screen, as a desktop
// without the mode does.
class RefusingVideoDriver : public RecordingVideoDriver {
public:
    using RecordingVideoDriver::RecordingVideoDriver;

    // Counts every request, refused ones included, so a test can tell whether the platform was
    // asked at all. With refuse set the base driver is never called, so the app's display state
    // stays as it was.
    void setFullscreen(bool fullscreen) override
    {
        ++switches;
        if (!refuse)
            RecordingVideoDriver::setFullscreen(fullscreen);
    }

    // Set by a test after the dialog is open, so the dialog still starts from the real windowed
    // state.
    bool refuse = false;
    // Counts calls, not successful changes; a click on the option already shown must leave it at
    // 0.
    int switches = 0;
};

// The test platform with that driver and a journalling audio driver; a close
// request asks the game's exit question, as the game's application does.
class MenuApp : public GameTestApp {
public:
    // The journal is kept because init() runs later and hands it to the drivers it creates.
    explicit MenuApp(Journal* journal) : GameTestApp(journal), m_pJournal(journal) {}

    // Creates the driver itself and keeps a raw pointer in video so tests can set refuse and read
    // switches. The 800x600 screen is what every expected position in these tests is measured
    // against.
    void init() override
    {
        video = new RefusingVideoDriver(m_pJournal);
        setPlatform(new TestPlatform(m_pJournal, video, new FakeAudioDriver(m_pJournal, true)));
        initialize(800, 600, 0, TVK::SmartPtr<Image>());
    }
    void showQuitConfirmation() override
    {
        // The base call runs first, and the exit-question test expects two
        // "app:showQuitConfirmation" entries in the journal after two close requests.
        TestApp::showQuitConfirmation();
        pushMode(new DVExitConfirmMode());
    }

    RefusingVideoDriver* video = nullptr;  // owned by the platform

private:
    Journal* m_pJournal;
};

// Each test starts with the app running, every picture the menus load cached at a known size, an
// owner probe mode alone on the stack and the fixture's profile as the current player.
class MenuTest : public ::testing::Test {
protected:
    MenuTest()
    {
        app.start();
        // A 400x300 patch covers the 800x600 screen with four copies, so one darkening layer is 4
        // sprites and the menu test's 8 means two layers.
        app.cachePicture("greyoverlaypatch", 400, 300);
        // 300x200 is the size behind the expected bounds: the exit question at (250,200) is
        // (800-300)/2 and (600-200)/2.
        for (const char* name : {"smallmenu_bg", "quit_bg", "credits_red_bg", "credits_overlay"})
            app.cachePicture(name, 300, 200);
        // Centred the same way: (800-500)/2 = 150 and (600-400)/2 = 100 give
        // Rect(150,100,650,500).
        app.cachePicture("options_bg", 500, 400);
        // Every picture button needs a normal, pressed and high picture, each 100x40.
        for (const char* prefix : {"igm_btn_continue_", "igm_btn_options_", "igm_btn_save_", "quit_btn_yes_",
                                   "quit_btn_no_", "opt_btn_ok_", "opt_btn_credits_", "cred_btn_ok_"})
            for (const char* state : {"normal", "pressed", "high"})
                app.cachePicture(std::string(prefix) + state, 100, 40);
        for (const char* name : {"opt_fullscreen", "opt_windowed", "asitems_are_found", "at_summary_screen"})
            app.cachePicture(name, 120, 24);
        // The 20x20 bullet sets the radio toggle size, so the windowed toggle spans 305..325 by
        // 260..280.
        for (const char* name : {"bullet_normal", "bullet_pressed"})
            app.cachePicture(name, 20, 20);
        for (const char* name : {"evidence_dialog", "opt_dialog_note"})
            app.cachePicture(name, 50, 50);
        for (const char* name : {"sound_volume", "sound_volume_filled", "sound_music", "sound_music_filled"})
            app.cachePicture(name, 170, 20);
        app.cachePicture("sound_slider_thumb", 18, 20);
        // The first entry's text is what the refused-display test looks for among the message's
        // labels.
        app.setStrings("GOD_CantToggle The display cannot be switched.\nECD_QueryExit0 Really leave?\n");

        owner = new ProbeMode("owner", &journal);
        // Records whether the owner was on top of the stack when a reply reached it, which tells
        // whether the sender had already closed.
        owner->on("onCustomMessage", [this](ProbeMode& mode) { ownerTopOnReply = app.getTopMode() == &mode; });
        app.pushMode(owner);
        // The options screen reads and writes the speech choice through this pointer; the
        // destructor clears it so no later test sees the destroyed player.
        g_pCurrentPlayer = &player;
        // Opening the owner left entries; each test sees only its own.
        journal.clear();
    }
    ~MenuTest() override { g_pCurrentPlayer = nullptr; }

    // Pushes the mode and hands back the same pointer typed, so tests can call its own methods;
    // the stack owns it afterwards.
    template <class T>
    T* open(T* mode)
    {
        app.pushMode(mode);
        return mode;
    }

    // The picture buttons of the mode as "id@x,y/depth", in the mode's order.
    static std::vector<std::string> buttons(GameMode* mode)
    {
        std::vector<std::string> result;
        for (CustomButton* b : spritesOf<CustomButton>(mode))
            result.push_back(std::to_string(b->getCommandId()) + "@" + std::to_string(b->getX()) + "," +
                             std::to_string(b->getY()) + "/" + std::to_string(b->getDepth()));
        // The strings are sorted, so expected lists are written in string order, for example
        // "-1@..." before "50000@...".
        std::sort(result.begin(), result.end());
        return result;
    }

    // Reports a failure unless exactly one sprite shows the picture, but still returns the first
    // one or null, so callers check for null before use.
    Sprite* only(GameMode* mode, const char* picture)
    {
        const std::vector<Sprite*> found = spritesShowing(mode, app.getImage(picture));
        EXPECT_EQ(found.size(), 1u) << picture;
        return found.empty() ? nullptr : found.front();
    }

    // Returns the first button with that command id, or null after recording a failure, so a
    // missing button fails the test rather than crashing it.
    CustomButton* button(GameMode* mode, int id)
    {
        for (CustomButton* b : spritesOf<CustomButton>(mode))
            if (b->getCommandId() == id)
                return b;
        ADD_FAILURE() << "no button " << id;
        return nullptr;
    }

    // Only the owner's custom messages, the menus' replies to their owner.
    std::vector<std::string> heard() const { return journal.with("owner:onCustomMessage"); }

    TempLog log;
    // Declared before app, which takes its address at construction; members are built in
    // declaration order.
    Journal journal;
    MenuApp app{&journal};
    DravonikPlayer player;
    ProbeMode* owner = nullptr;  // owned by the stack
    bool ownerTopOnReply = false;
};

// ---- In-game menu

TEST_F(MenuTest, TheMenuShowsItsThreePicturesOverATwiceDarkenedScreenWhateverTheBits)
{
    // No bits, a single 2, and three flags together: the picture layout must be identical for
    // every one.
    for (int bits : {0, 2, InGameMenu::HIDE_OPTIONS | InGameMenu::HIDE_INSTRUCTIONS | InGameMenu::SHOW_RESTART}) {
        SCOPED_TRACE(bits);
        DVInGameMenu* menu = open(new DVInGameMenu(owner, "A subtitle", bits));
        // Three picture buttons stacked 50 pixels apart at x 375, all at depth 1 above the
        // background at depth 0.
        EXPECT_EQ(buttons(menu), std::vector<std::string>({"-1@375,240/1", "50000@375,290/1", "50003@375,340/1"}));
        // No title, subtitle or theme buttons of the stock menu.
        EXPECT_TRUE(spritesOf<Label>(menu).empty());
        EXPECT_EQ(spritesOf<Button>(menu).size(), 3u);
        Sprite* background = only(menu, "smallmenu_bg");
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getBounds(), Rect(340, 200, 640, 400));
        EXPECT_EQ(background->getDepth(), 0);
        // Four patches cover the screen once; the menu lays two overlays.
        EXPECT_EQ(spritesShowing(menu, app.getImage("greyoverlaypatch")).size(), 8u);
        // Ending the menu puts the owner back on top, so the next iteration opens over the same
        // stack.
        menu->endMode();
    }
}

TEST_F(MenuTest, TheMenuEndsOnContinueOrEscapeAndPassesOptionsAndSaveToItsOwner)
{
    struct Case {
        const char* name;
        int button;  // 0: Escape instead
        bool menuStays;
        const char* reply;  // null: the owner hears nothing
    } cases[] = {
        {"continue", -1, false, nullptr},
        {"Escape", 0, false, nullptr},
        {"options open over the menu", 50000, true, "owner:onCustomMessage(50000)"},
        {"save and quit", 50003, false, "owner:onCustomMessage(50003)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DVInGameMenu* menu = open(new DVInGameMenu(owner, "", 2));
        // Opening the menu left journal entries; only the reaction to the input is counted.
        journal.clear();
        if (c.button) {
            app.click(button(menu, c.button));
        } else {
            app.dispatchKeyDown(Key::ESCAPE, 0);
            app.dispatchKeyUp(Key::ESCAPE, 0);
        }
        // Only "options" keeps the menu on top; the other three cases close it.
        EXPECT_EQ(app.getTopMode() == menu, c.menuStays);
        EXPECT_EQ(heard(), c.reply ? std::vector<std::string>{c.reply} : std::vector<std::string>{});
        if (c.reply) {
            // For save and quit the menu is gone before the owner hears, so the owner is on top;
            // for options the menu stays above it while the reply arrives.
            EXPECT_EQ(ownerTopOnReply, !c.menuStays);
        }
        // Closes a menu that stayed open, so the next case starts with the owner on top.
        if (c.menuStays)
            menu->endMode();
    }
}

// ---- Exit question

TEST_F(MenuTest, TheExitQuestionSpeaksOnceAndShowsOnlyItsPictures)
{
    DVExitConfirmMode* question = open(new DVExitConfirmMode());
    // Opening plays exactly one sample, with the argument -1.
    EXPECT_EQ(journal.with("audio:playSample"), std::vector<std::string>({"audio:playSample(-1)"}));
    EXPECT_EQ(question->getVariants(), 0);
    // Never the stock "ECD_QueryExit%d" question.
    EXPECT_TRUE(spritesOf<Label>(question).empty());
    // Command 0 and command 1, side by side 115 pixels apart on one row.
    EXPECT_EQ(buttons(question), std::vector<std::string>({"0@285,321/1", "1@400,321/1"}));
    Sprite* background = only(question, "quit_bg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getBounds(), Rect(250, 200, 550, 400));
    // A tenth of a second passes, yet the owner below gets no update while the question is open.
    app.updateModes(0.1f);
    EXPECT_EQ(owner->updates(), 0);
}

TEST_F(MenuTest, YesOrItsKeysConfirmAndYesQuitsWithZero)
{
    // A follow-up mode stands in for the quit, which cannot be undone.
    for (int key : {Key::RETURN, Key::SPACE, Key::KP_ENTER}) {
        SCOPED_TRACE(key);
        DVExitConfirmMode* question = open(new DVExitConfirmMode());
        ProbeMode* next = new ProbeMode("next", &journal);
        // With a follow-up mode set, confirming pushes that mode instead of quitting, so each key
        // can be tried without ending the app.
        question->setNextMode(next);
        app.dispatchKeyDown(key, 0);
        EXPECT_EQ(app.getTopMode(), next);
        next->endMode();
        question->endMode();
    }
    EXPECT_FALSE(app.isQuitting());

    DVExitConfirmMode* question = open(new DVExitConfirmMode());
    // Command 0 is the yes button; without a follow-up mode, clicking it starts the quit.
    app.click(button(question, 0));
    EXPECT_TRUE(app.isQuitting());
    EXPECT_EQ(app.getExitCode(), 0);
}

TEST_F(MenuTest, NoClosesTheQuestionAndTheNextCloseAsksAgain)
{
    // Makes a close request go through showQuitConfirmation, which MenuApp turns into the exit
    // question.
    app.setConfirmQuit(true);
    app.onQuitRequest();
    ASSERT_NE(dynamic_cast<DVExitConfirmMode*>(app.getTopMode()), nullptr);
    EXPECT_TRUE(app.isQuitConfirmPending());

    // Command 1 is no: the question closes, the pending flag clears and nothing quits.
    app.click(button(app.getTopMode(), 1));
    EXPECT_EQ(app.getTopMode(), owner);
    EXPECT_FALSE(app.isQuitConfirmPending());
    EXPECT_FALSE(app.isQuitting());

    // A second request must raise the question again rather than being swallowed by a stale
    // pending state.
    app.onQuitRequest();
    EXPECT_NE(dynamic_cast<DVExitConfirmMode*>(app.getTopMode()), nullptr);
    EXPECT_EQ(journal.with("app:showQuitConfirmation").size(), 2u);
}

// ---- Options screen

TEST_F(MenuTest, TheOptionsScreenFreezesTheScreenBelowBehindAHalfTransparentBackdrop)
{
    DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
    // Drawn over the screen below, which gets neither updates nor input while the options are
    // open.
    EXPECT_TRUE(options->hasFlags(GameApp::MODE_SEE_THROUGH));
    EXPECT_FALSE(options->hasFlags(GameApp::MODE_UPDATE_BELOW));
    EXPECT_FALSE(options->hasFlags(GameApp::MODE_INPUT_BELOW));

    Sprite* backdrop = nullptr;
    // The backdrop is picked out as the sprite at depth -1, below the background and buttons.
    for (Sprite* s : spritesOf<Sprite>(options))
        if (s->getDepth() == -1)
            backdrop = s;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getBounds(), Rect(0, 0, 800, 600));
    EXPECT_FLOAT_EQ(backdrop->getOpacity(), 0.5f);
    Sprite* background = only(options, "options_bg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getBounds(), Rect(150, 100, 650, 500));

    // Captions carry their option's id, so a click on one acts as on the radio.
    EXPECT_EQ(buttons(options), std::vector<std::string>({"1@346,485/1", "2@342,445/1", "4@330,210/1",
                                                          "5@321,250/1", "6@330,330/1", "7@330,370/1"}));
    struct Still {
        const char* name;
        int x, y;
    } stills[] = {{"evidence_dialog", 320, 300}, {"opt_dialog_note", 239, 400}};
    // Both pictures are 50x50, so their expected bounds are their position plus 50 each way.
    for (const Still& s : stills) {
        Sprite* sprite = only(options, s.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getBounds(), Rect(s.x, s.y, s.x + 50, s.y + 50)) << s.name;
    }

    // A frame, a click far outside the dialog and Escape all have to stop at the options screen.
    app.updateModes(0.1f);
    app.clickAt(20, 20);
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::ESCAPE, 0);
    EXPECT_EQ(owner->updates(), 0);
    EXPECT_TRUE(journal.with("owner:onMouse").empty());
    EXPECT_TRUE(journal.with("owner:onKey").empty());
    // Escape does not close it; OK does.
    EXPECT_EQ(app.getTopMode(), options);
    // OK, unlike Escape, removes the dialog and the owner is on top again.
    app.click(button(options, DVGameOptionsDialog::CMD_OK));
    EXPECT_EQ(app.getTopMode(), owner);
}

TEST_F(MenuTest, TheDisplayChoiceShowsTheRealDisplayEvenAfterAClickOnTheChosenOption)
{
    DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
    const RadioGroup& choice = options->getDisplayChoice();
    // Two radios; their ids 4 and 5 are the command ids of the captions in the button list above.
    ASSERT_EQ(choice.size(), 2);
    TVK::SmartPtr<RadioButton> fullscreen = choice.at(0);
    TVK::SmartPtr<RadioButton> windowed = choice.at(1);
    EXPECT_EQ(fullscreen->getId(), 4);
    EXPECT_EQ(windowed->getId(), 5);
    // The test app starts windowed, so the windowed option is the one checked.
    EXPECT_FALSE(fullscreen->isChecked());
    EXPECT_TRUE(windowed->isChecked());
    EXPECT_EQ(windowed->getRadioToggle()->getBounds(), Rect(305, 260, 325, 280));

    // "Windowed" while windowed: the click unchecks the radio, the platform
    // is left alone and the next frame checks it again.
    app.click(windowed->getRadioToggle().get());
    // The driver was never asked to change the display.
    EXPECT_EQ(app.video->switches, 0);
    app.updateModes(0.1f);
    EXPECT_TRUE(windowed->isChecked());
    EXPECT_FALSE(fullscreen->isChecked());

    // The caption switches as the radio does.
    app.click(button(options, 4));
    EXPECT_TRUE(app.isFullscreen());
    EXPECT_TRUE(fullscreen->isChecked());
    EXPECT_FALSE(windowed->isChecked());
    EXPECT_EQ(app.getTopMode(), options);

    // F12 or Alt+Return behind the screen's back: the next frame follows.
    app.setFullscreen(false);
    app.updateModes(0.1f);
    EXPECT_TRUE(windowed->isChecked());

    // Opened on a full screen, it starts with that option chosen.
    app.setFullscreen(true);
    options->endMode();
    DVGameOptionsDialog* again = open(new DVGameOptionsDialog());
    EXPECT_TRUE(again->getDisplayChoice().at(0)->isChecked());
    EXPECT_FALSE(again->getDisplayChoice().at(1)->isChecked());
}

TEST_F(MenuTest, ARefusedDisplaySwitchIsReportedAndTheChoiceShowsTheRealState)
{
    // The message is a theme dialog: a framed table with a theme button.
    app.cachePicture("btn_back", 80, 30);
    app.cachePicture("frm_back", 16, 16);
    const std::string themeText = defaultDialogThemeText();
    app.addFile("menus.theme", themeText);
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("menus.theme");
    app.setTheme(theme);

    DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
    app.video->refuse = true;
    // One request reaches the driver, the display stays windowed and the choice is back on
    // windowed at once, without a frame.
    app.click(options->getDisplayChoice().at(0)->getRadioToggle().get());
    EXPECT_EQ(app.video->switches, 1);
    EXPECT_FALSE(app.isFullscreen());
    EXPECT_TRUE(options->getDisplayChoice().at(1)->isChecked());
    EXPECT_FALSE(options->getDisplayChoice().at(0)->isChecked());

    // The refusal is shown as a message dialog pushed on top of the options screen.
    DlgMessage* message = dynamic_cast<DlgMessage*>(app.getTopMode());
    ASSERT_NE(message, nullptr);
    std::vector<std::string> texts;
    for (Label* label : spritesOf<Label>(message))
        texts.push_back(label->getText().c_str());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "The display cannot be switched."), texts.end());

    // Its OK only closes it: the options screen hears nothing and stays.
    const std::vector<Button*> ok = spritesOf<Button>(message);
    ASSERT_EQ(ok.size(), 1u);
    app.click(ok.front());
    EXPECT_EQ(app.getTopMode(), options);
    // Closing the message does not ask the driver again.
    EXPECT_EQ(app.video->switches, 1);
}

TEST_F(MenuTest, TheSpeechChoiceShowsAndSetsTheProfile)
{
    // Both stored values are tried, so each radio is the chosen one once.
    for (bool onFind : {true, false}) {
        SCOPED_TRACE(onFind);
        // Set before the dialog opens, because its radios start from the profile.
        player.m_bSpeechOnFind = onFind;
        DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
        const RadioGroup& choice = options->getSpeechChoice();
        ASSERT_EQ(choice.size(), 2);
        EXPECT_EQ(choice.at(0)->getId(), 6);
        EXPECT_EQ(choice.at(1)->getId(), 7);
        EXPECT_EQ(choice.at(0)->isChecked(), onFind);
        EXPECT_EQ(choice.at(1)->isChecked(), !onFind);

        // A click on the chosen option keeps it chosen.
        app.click(choice.at(onFind ? 0 : 1)->getRadioToggle().get());
        EXPECT_EQ(player.m_bSpeechOnFind, onFind);
        EXPECT_EQ(choice.at(0)->isChecked(), onFind);
        // The other option's caption switches both.
        app.click(button(options, onFind ? 7 : 6));
        EXPECT_EQ(player.m_bSpeechOnFind, !onFind);
        EXPECT_EQ(choice.at(0)->isChecked(), !onFind);
        EXPECT_EQ(choice.at(1)->isChecked(), onFind);
        options->endMode();
    }

    // With no profile chosen there is nothing to show or set.
    g_pCurrentPlayer = nullptr;
    DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
    EXPECT_FALSE(options->getSpeechChoice().at(0)->isChecked());
    EXPECT_FALSE(options->getSpeechChoice().at(1)->isChecked());
    app.click(button(options, 6));
    EXPECT_FALSE(options->getSpeechChoice().at(0)->isChecked());
    // A click with no profile neither closes the dialog nor raises a message.
    EXPECT_EQ(app.getTopMode(), options);
}

TEST_F(MenuTest, DraggingAVolumeSliderSetsTheVolumeAtEveryStep)
{
    // Distinct start values, so each slider shows it reads its own volume.
    app.setSoundVolume(40);
    app.setMusicVolume(200);
    DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
    // The thumb's hotspot lies at half its 18-pixel width, 9, which is why the track starts 9
    // pixels further in.
    EXPECT_EQ(app.getImage("sound_slider_thumb")->getHotspotX(), 9);
    EXPECT_EQ(app.getImage("sound_slider_thumb")->getHotspotY(), 0);

    struct Case {
        const char* name;
        TVK::SmartPtr<Slider> slider;
        int x;
        int start;
        std::function<int()> volume;
    } cases[] = {
        {"sound", options->getSoundSlider(), 225, 40, [this] { return app.getSoundVolume(); }},
        {"music", options->getMusicSlider(), 405, 200, [this] { return app.getMusicVolume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* slider = c.slider.get();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getX(), c.x);
        EXPECT_EQ(slider->getY(), 130);
        EXPECT_EQ(slider->getDepth(), 1);
        EXPECT_EQ(slider->getValue(), c.start);

        // The track runs from 5 to 153 past half the thumb: 148 pixels for
        // the whole range.
        const int left = c.x + 9 + 5;
        app.setMousePos(left, 140);
        app.dispatchMouseMove(left, 140, true);
        // Pressing at the zero end already sets the volume to 0, before any drag.
        app.dispatchMouseDown(1, left, 140);
        EXPECT_EQ(c.volume(), 0);
        std::vector<int> seen;
        for (int step : {37, 74, 111, 148}) {
            app.setMousePos(left + step, 140);
            app.dispatchMouseMove(left + step, 140, true);
            // Read after each move, before the button is released, so the volume must follow the
            // drag as it goes.
            seen.push_back(c.volume());
        }
        app.dispatchMouseUp(1, left + 148, 140);
        EXPECT_EQ(seen, std::vector<int>({63, 127, 191, 255}));
        EXPECT_EQ(slider->getValue(), 255);
    }
}

TEST_F(MenuTest, CreditsOpenOverTheOptionsScreen)
{
    DVGameOptionsDialog* options = open(new DVGameOptionsDialog());
    // The credits button opens the credits as a new mode while the options screen stays below it.
    app.click(button(options, DVGameOptionsDialog::CMD_CREDITS));
    EXPECT_NE(dynamic_cast<DVCreditsMode*>(app.getTopMode()), nullptr);
    EXPECT_EQ(app.getModeAt(1), options);
}

} // namespace

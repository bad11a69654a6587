// Theme-drawn button pictures, push and toggle buttons, and the buttons drawn
// from four ready-made pictures.
#include "button.h"

#include "custombutton.h"
#include "font.h"
#include "gamemode.h"
#include "image.h"
#include "theme.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The four state pictures differ only in colour, so one pixel of a button shows which state
// picture it carries.
const Color NORMAL(10, 10, 10, 255);
const Color PUSHED(20, 20, 20, 255);
const Color HIGHLIGHT(30, 30, 30, 255);
const Color DISABLED(40, 40, 40, 255);
const Color INK(0, 200, 0, 255);

// Uses the same "r,g,b,a" form that pixelAt returns, so the two can be compared as strings.
std::string rgba(const Color& c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
    {
        // The app is started before any image is created or cached. The four 40 x 20 pictures go
        // in under the names the theme text refers to.
        app.start();
        picture("btn_normal", 40, 20, NORMAL);
        picture("btn_pushed", 40, 20, PUSHED);
        picture("btn_highlight", 40, 20, HIGHLIGHT);
        picture("btn_disabled", 40, 20, DISABLED);
    }

    TVK::SmartPtr<Image> picture(const std::string& name, int32_t width, int32_t height, const Color& color)
    {
        TVK::SmartPtr<Image> image = app.createImage(width, height, false);
        image->fill(color);
        app.cacheImage(name.c_str(), image, true);
        return image;
    }

    // A theme named "t.theme" whose style "" has the four pictures above.
    TVK::SmartPtr<Theme> theme(const std::string& extra = "")
    {
        // The theme is read back by name from the text registered here. `extra` is appended after
        // the default style, so tests can declare further styles or sounds.
        app.addText("t.theme", "buttonimage normal btn_normal\nbuttonimage pushed btn_pushed\n"
                               "buttonimage highlight btn_highlight\nbuttonimage disabled btn_disabled\n" +
                                   extra);
        TVK::SmartPtr<Theme> loaded(new Theme());
        loaded->load("t.theme");
        return loaded;
    }

    // The theme installed, its sounds on, and a mode on top.
    void startMode()
    {
        // The theme is installed before the mode is pushed, so buttons added later find their
        // pictures and sounds.
        app.setTheme(theme("buttonsound clicked click\nbuttonsound highlighted hover\n"));
        mode = new ProbeMode("M", &journal);
        app.pushMode(mode);
    }

    template <class T>
    TVK::SmartPtr<T> add(T* button, int32_t x, int32_t y)
    {
        // The returned pointer shares the button with the mode's mouse list, so the test can
        // inspect it after the mode takes it.
        TVK::SmartPtr<T> held(button);
        held->setPosition(x, y);
        mode->addMouseSprite(held);
        return held;
    }

    void move(int32_t x, int32_t y)
    {
        // The platform's pointer is set as well as dispatched, so both hold the same position when
        // a later enable or show checks what lies under the pointer.
        app.platform->setMousePos(x, y);
        app.dispatchMouseMove(x, y, true);
    }

    // The journal without pointer moves and the driver's drawing.
    std::vector<std::string> events() const { return journal.without({"M:onMouseMove", "video:"}); }

    // The top-left pixel of the current picture is background, so it shows the state colour.
    static std::string corner(Sprite* sprite) { return pixelAt(sprite->getImage().get(), 0, 0); }

    TempLog log;
    // The journal is declared before the app, so it is built before the app takes its address and
    // outlives it on teardown.
    Journal journal;
    UiAppOn<> app{&journal};
    ProbeMode* mode = nullptr;
};

// Each sound shows up as this same line, so click and highlight sounds are told apart only by
// count and order.
const std::string SOUND = "audio:playSample(-1)";

// ---- Pictures

TEST_F(ButtonTest, AFixedSizeStyleGivesOnePictureForEveryWidthUnderItsCacheName)
{
    TVK::SmartPtr<Theme> t = theme();
    // The picture is named by theme, "Btn", style, caption, width and state. A fixed-size style
    // records width -1 whatever is asked, so 50 and 80 share one picture. The caption's own
    // picture is cached apart under the "Txt::" prefix.
    TVK::SmartPtr<Image> first = t->createButtonImage("Ok", BUTTON_NORMAL, 50, "");
    EXPECT_EQ(t->createButtonImage("Ok", BUTTON_NORMAL, 80, ""), first);
    EXPECT_TRUE(app.isImageCached("t.theme::Btn::::Ok_-1_0"));
    EXPECT_TRUE(app.isImageCached("Txt::t.theme::Btn::::Ok_-1_0"));
    EXPECT_EQ(first->getWidth(), 40);
    EXPECT_EQ(first->getHeight(), 20);
    // The state is part of the cache name, so pushed gets its own picture.
    EXPECT_NE(t->createButtonImage("Ok", BUTTON_PUSHED, 50, ""), first);
    try {
        // The style name goes into the message as it was given.
        t->createButtonImage("Ok", BUTTON_NORMAL, -1, "Nope");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Unknown button style 'Nope'");
    }
}

TEST_F(ButtonTest, AStyleWithoutAPictureForTheStateIsRefusedByName)
{
    // The style is declared as "half" and asked for as "Half", so style names match without regard
    // to case. It defines only the normal picture.
    TVK::SmartPtr<Theme> t = theme("buttonstyle half\nbuttonimage normal btn_normal\n");
    EXPECT_TRUE(t->createButtonImage("Ok", BUTTON_NORMAL, -1, "Half"));
    try {
        // BUTTON_DISABLED is reported as state 3 in the message.
        t->createButtonImage("Ok", BUTTON_DISABLED, -1, "Half");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::BadStateException& e) {
        EXPECT_STREQ(e.getMessage(),
                     "Theme::createButtonImage : theme \"t.theme\" button style 'Half' has no picture for state 3");
    }
}

TEST_F(ButtonTest, ResizingStylesSnapToWholeCentreTilesWhenAsked)
{
    picture("cap_back", 20, 20, NORMAL);
    picture("t.theme::wide", 25, 6, INK);
    const std::string style = "buttonstyle resize\nresizebuttons true\nbuttoncap 5\nbuttonimage normal cap_back\n";
    TVK::SmartPtr<Theme> t = theme(style + "buttonstyle tiled\nresizebuttons true\nbuttoncap 5\n"
                                           "tilecenter true\nbuttonimage normal cap_back\n");
    struct Case {
        const char* style;
        int32_t asked;
        int32_t width;
    } cases[] = {{"tiled", 52, 50}, {"resize", 52, 52}, {"resize", -1, 25 + 40}, {"tiled", 33, 40},
                 {"tiled", 60, 50}, {"tiled", 75, 70}};
    for (const Case& c : cases) {
        TVK::SmartPtr<Image> p = t->createButtonImage("wide", BUTTON_NORMAL, c.asked, c.style);
        EXPECT_EQ(p->getWidth(), c.width) << c.style << " " << c.asked;
        EXPECT_EQ(p->getHeight(), 20);
        // The caps and the centre tiles cover the whole width.
        EXPECT_EQ(pixelAt(p.get(), p->getWidth() - 1, 0), rgba(NORMAL));
    }
}

TEST_F(ButtonTest, ATextWiderThanAFixedBackgroundWidensThePictureAroundTheCentredBackground)
{
    // The caption picture is 60 wide, 20 more than the 40-wide fixed background.
    picture("t.theme::long", 60, 4, INK);
    TVK::SmartPtr<Image> p = theme()->createButtonImage("long", BUTTON_NORMAL, -1, "");
    EXPECT_EQ(p->getWidth(), 60);
    // The background is centred: (60 - 40) / 2 = 10, so it covers columns 10 to 49 and leaves 9
    // and 50 without it.
    EXPECT_EQ(pixelAt(p.get(), 10, 0), rgba(NORMAL));
    EXPECT_EQ(pixelAt(p.get(), 49, 0), rgba(NORMAL));
    EXPECT_NE(pixelAt(p.get(), 9, 0), rgba(NORMAL));
    EXPECT_NE(pixelAt(p.get(), 50, 0), rgba(NORMAL));
}

TEST_F(ButtonTest, TheCaptionIsCentredAndThePushedOneMovesThreePixels)
{
    // The caption picture under the text prefix replaces the rendered text.
    picture("t.theme::dot", 2, 2, INK);
    TVK::SmartPtr<Theme> t = theme();
    TVK::SmartPtr<Image> normal = t->createButtonImage("Dot", BUTTON_NORMAL, -1, "");
    TVK::SmartPtr<Image> pushed = t->createButtonImage("Dot", BUTTON_PUSHED, -1, "");
    // The 2 x 2 caption is centred at ((40 - 2) / 2, (20 - 2) / 2) = (19, 9), covering 19..20 and
    // 9..10. The caption "Dot" finds the picture stored in lower case.
    EXPECT_EQ(pixelAt(normal.get(), 19, 9), rgba(INK));
    EXPECT_EQ(pixelAt(normal.get(), 20, 10), rgba(INK));
    EXPECT_EQ(pixelAt(normal.get(), 21, 11), rgba(NORMAL));
    // The pushed caption moves 3 right and 3 down, to 22..23 and 12..13, uncovering the pushed
    // background at 20,10.
    EXPECT_EQ(pixelAt(pushed.get(), 22, 12), rgba(INK));
    EXPECT_EQ(pixelAt(pushed.get(), 20, 10), rgba(PUSHED));
}

TEST_F(ButtonTest, AStringTableCaptionShowsItsTextWhileTheNameKeepsTheKey)
{
    app.setStrings("btn_play Play the game\n");
    picture("wide_back", 20, 20, NORMAL);
    TVK::SmartPtr<Theme> t = theme("buttonstyle r\nresizebuttons true\nbuttoncap 2\nbuttonimage normal wide_back\n");
    TVK::SmartPtr<Image> p = t->createButtonImage("btn_play", BUTTON_NORMAL, -1, "R");
    const int32_t shown = t->getFont("Theme::Button")->getTextWidth("Play the game");
    ASSERT_NE(shown, t->getFont("Theme::Button")->getTextWidth("btn_play"));
    // The width follows the translated text, which is 40 wider than the text itself.
    EXPECT_EQ(p->getWidth(), shown + 40);
    // The cache name keeps the key, not the translated text.
    EXPECT_TRUE(app.isImageCached("t.theme::Btn::R::btn_play_-1_0"));
}

// A literal caption (a player's name) is never looked up, and its pictures
// are cached apart: a key of the same letters keeps showing its own.
TEST_F(ButtonTest, ALiteralCaptionIsDrawnAsItIsAndCachedApart)
{
    app.setStrings("yes Yes, with pleasure\n");
    picture("portrait", 30, 6, INK);
    picture("wide_back", 20, 20, NORMAL);
    TVK::SmartPtr<Theme> t = theme("buttonstyle r\nresizebuttons true\nbuttoncap 2\nbuttonimage normal wide_back\n");
    TVK::SmartPtr<Font> font = t->getFont("Theme::Button");
    for (const char* caption : {"Yes", "portrait"}) {
        SCOPED_TRACE(caption);
        TVK::SmartPtr<Image> looked = t->createButtonImage(caption, BUTTON_NORMAL, -1, "R");
        // The fifth argument true marks the caption as literal.
        TVK::SmartPtr<Image> literal = t->createButtonImage(caption, BUTTON_NORMAL, -1, "R", true);
        EXPECT_EQ(literal->getWidth(), font->getTextWidth(caption) + 40);
        EXPECT_NE(looked->getWidth(), literal->getWidth());
        // Asking again without the flag still gives the looked-up width, so the literal picture
        // did not replace the cached one.
        EXPECT_EQ(t->createButtonImage(caption, BUTTON_NORMAL, -1, "R")->getWidth(), looked->getWidth());
    }
}

TEST_F(ButtonTest, TheDisabledCaptionIsHalfTransparentAndTheCachedPicturesKeepTheirs)
{
    // An opaque caption picture takes the surface-alpha path, whose setting
    // must not reach the picture it was copied from.
    TVK::SmartPtr<Image> caption = picture("t.theme::go", 10, 6, Color(0, 200, 0, 255));
    TVK::SmartPtr<Theme> t = theme();
    TVK::SmartPtr<Image> disabled = t->createButtonImage("Go", BUTTON_DISABLED, -1, "");
    // The caption is blended half over the disabled background: (0 + 40) / 2 = 20 and (200 + 40) /
    // 2 = 120 for red and green and blue.
    EXPECT_EQ(pixelAt(disabled.get(), 20, 10), "20,120,20,255");
    EXPECT_EQ(pixelAt(disabled.get(), 0, 0), rgba(DISABLED));
    // Neither the caption picture nor its cached copy keeps the half alpha used for the disabled
    // drawing.
    EXPECT_EQ(caption->getAlpha(), 255);
    EXPECT_EQ(app.getImage("Txt::t.theme::Btn::::Go_-1_3")->getAlpha(), 255);
    TVK::SmartPtr<Image> normal = t->createButtonImage("Go", BUTTON_NORMAL, -1, "");
    // The normal picture, made after the disabled one, still shows the caption at full strength.
    EXPECT_EQ(pixelAt(normal.get(), 20, 10), "0,200,0,255");

    // Rendered text has an alpha channel and is scaled instead.
    TVK::SmartPtr<Image> text = t->createButtonImage("W", BUTTON_DISABLED, -1, "");
    EXPECT_TRUE(app.getImage("Txt::t.theme::Btn::::W_-1_3")->hasAlpha());
    EXPECT_EQ(pixelAt(text.get(), 0, 0), rgba(DISABLED));
}

// ---- Push buttons

TEST_F(ButtonTest, AClickHighlightsPushesAndSendsTheCommandAfterTheClickSound)
{
    startMode();
    TVK::SmartPtr<Button> b = add(new Button("Ok", 7), 100, 100);
    EXPECT_EQ(corner(b.get()), rgba(NORMAL));
    // The journal is cleared so that only the pointer's own events are counted.
    journal.clear();

    move(110, 110);
    EXPECT_EQ(b->getState(), BUTTON_HIGHLIGHT);
    EXPECT_EQ(corner(b.get()), rgba(HIGHLIGHT));
    app.dispatchMouseDown(1, 110, 110);
    EXPECT_EQ(b->getState(), BUTTON_PUSHED);
    EXPECT_EQ(corner(b.get()), rgba(PUSHED));
    // Pressing a button does not give it the focus.
    EXPECT_FALSE(b->hasFocus());
    app.dispatchMouseUp(1, 110, 110);
    EXPECT_EQ(b->getState(), BUTTON_HIGHLIGHT);
    // The first sound comes from the highlight on entering and the second from the click. The
    // command follows them.
    EXPECT_EQ(events(), (std::vector<std::string>{SOUND, SOUND, "M:onCustomMessage(7)"}));

    move(300, 300);
    // Leaving the button drops the highlight.
    EXPECT_EQ(b->getState(), BUTTON_NORMAL);

    // Other mouse buttons go on to the mode.
    move(110, 110);
    journal.clear();
    // Button 4 is not handled by the button. Press and release go on to the mode as ordinary mouse
    // events.
    app.dispatchMouseDown(4, 110, 110);
    app.dispatchMouseUp(4, 110, 110);
    EXPECT_EQ(events(), (std::vector<std::string>{"M:onMouseButtonDown(4,110,110)", "M:onMouseButtonUp(4,110,110)"}));
}

TEST_F(ButtonTest, AReleaseFiresTheButtonUnderThePointerWhereverThePressBegan)
{
    startMode();
    TVK::SmartPtr<Button> a = add(new Button("A", 1), 100, 100);
    TVK::SmartPtr<Button> b = add(new Button("B", 2), 200, 100);
    move(110, 110);
    app.dispatchMouseDown(1, 110, 110);
    // The left button is reported held, so the move below counts as entering with it down.
    app.platform->setLeftDown(true);
    journal.clear();
    move(210, 110);
    // Entered with the left button held: pushed, and silent.
    EXPECT_EQ(b->getState(), BUTTON_PUSHED);
    EXPECT_EQ(a->getState(), BUTTON_NORMAL);
    app.platform->setLeftDown(false);
    app.dispatchMouseUp(1, 210, 110);
    // The command that arrives is B's (2), not A's, which was pressed. Only the click sound is
    // heard.
    EXPECT_EQ(events(), (std::vector<std::string>{SOUND, "M:onCustomMessage(2)"}));
}

TEST_F(ButtonTest, TheQuietFlagSilencesTheHighlightSoundOnly)
{
    startMode();
    TVK::SmartPtr<Button> b = add(new Button("Ok", 3), 100, 100);
    b->setFlags(Button::FLAG_NO_HIGHLIGHT_SOUND);
    journal.clear();
    move(110, 110);
    EXPECT_EQ(b->getState(), BUTTON_HIGHLIGHT);
    // Entering with the flag set makes no sound at all.
    EXPECT_TRUE(events().empty());
    app.dispatchMouseDown(1, 110, 110);
    app.dispatchMouseUp(1, 110, 110);
    EXPECT_EQ(events(), (std::vector<std::string>{SOUND, "M:onCustomMessage(3)"}));
}

TEST_F(ButtonTest, SwitchingAHoveredButtonOffAndOnLeavesAndEntersIt)
{
    startMode();
    TVK::SmartPtr<Button> b = add(new Button("Ok", 5), 100, 100);
    move(110, 110);
    journal.clear();
    b->setEnabled(false);
    // Disabling takes the button out of the mouse list, so it stops taking the pointer's events.
    EXPECT_EQ(b->getState(), BUTTON_DISABLED);
    EXPECT_EQ(corner(b.get()), rgba(DISABLED));
    // Out of the mouse list: the press and release reach the mode.
    app.dispatchMouseDown(1, 110, 110);
    app.dispatchMouseUp(1, 110, 110);
    EXPECT_EQ(events(), (std::vector<std::string>{"M:onMouseButtonDown(1,110,110)", "M:onMouseButtonUp(1,110,110)"}));

    journal.clear();
    b->setEnabled(true);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->getState(), BUTTON_HIGHLIGHT);
    EXPECT_EQ(corner(b.get()), rgba(HIGHLIGHT));
    // Enabling it under the pointer enters it at once: highlight state, highlight picture and
    // highlight sound.
    EXPECT_EQ(events(), std::vector<std::string>{SOUND});
    // A release over the re-entered button fires its command even though its press went to the
    // mode.
    app.dispatchMouseUp(1, 110, 110);
    EXPECT_EQ(journal.with("M:onCustomMessage"), std::vector<std::string>{"M:onCustomMessage(5)"});

    // Away from the pointer it comes back normal.
    move(300, 300);
    // Enabled again away from the pointer, it comes back in the normal state.
    b->setEnabled(false);
    b->setEnabled(true);
    EXPECT_EQ(b->getState(), BUTTON_NORMAL);
}

TEST_F(ButtonTest, HidingAHoveredButtonLeavesItAndShowingItUnderThePointerEntersIt)
{
    startMode();
    TVK::SmartPtr<Button> b = add(new Button("Ok", 5), 100, 100);
    move(110, 110);
    b->setVisible(false);
    // Hiding the button leaves it, and its state drops to normal.
    EXPECT_EQ(b->getState(), BUTTON_NORMAL);
    // Still the mode's hovered sprite: shown again, it keeps the normal look.
    b->setVisible(true);
    EXPECT_EQ(corner(b.get()), rgba(NORMAL));

    // Hidden, the pointer passes through; shown under it, it is entered at once.
    b->setVisible(false);
    move(111, 111);
    b->setVisible(true);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->getState(), BUTTON_HIGHLIGHT);
    EXPECT_EQ(corner(b.get()), rgba(HIGHLIGHT));
}

TEST_F(ButtonTest, APictureComesWithTheModeAndFollowsStyleAndWidth)
{
    picture("wide_back", 20, 20, NORMAL);
    app.setTheme(theme("buttonstyle big\nresizebuttons true\nbuttoncap 2\nbuttonimage normal wide_back\n"));
    // Switching a button that is in no mode has no mouse list to update.
    TVK::SmartPtr<Button> loose(new Button("Ok", 1, 0, 0, 0, -1));
    EXPECT_FALSE(loose->getImage());
    loose->setEnabled(false);
    EXPECT_EQ(loose->getState(), BUTTON_DISABLED);
    loose->setEnabled(true);

    mode = new ProbeMode("M", &journal);
    app.pushMode(mode);
    TVK::SmartPtr<Button> b = add(new Button("Ok", 1), 10, 10);
    // Added to a mode, it gets the 40-wide picture of the default fixed-size style.
    EXPECT_EQ(b->getImage()->getWidth(), 40);
    b->setStyle("BIG");
    // The stored style name is lower-cased.
    EXPECT_EQ(b->getStyle(), "big");
    b->setSize(77, 5);
    EXPECT_EQ(b->getImage()->getWidth(), 77);
    // The resizing style takes the asked width, 77, but keeps the background's height of 20 rather
    // than the asked 5.
    EXPECT_EQ(b->getImage()->getHeight(), 20);
}

TEST_F(ButtonTest, WithoutAThemeAButtonHasNoPicture)
{
    app.setTheme(TVK::SmartPtr<Theme>());
    TVK::SmartPtr<Button> b(new Button("Ok", 1));
    // With no theme there is nothing to draw from, so both the state picture and the image are
    // left empty.
    EXPECT_FALSE(b->getStateImage());
    b->refresh();
    EXPECT_FALSE(b->getImage());
}

// ---- Toggle buttons

TEST_F(ButtonTest, AToggleFlipsAndSendsItsCommandOnEachPress)
{
    startMode();
    TVK::SmartPtr<ToggleButton> t = add(new ToggleButton("Opt", 9), 100, 100);
    journal.clear();
    move(110, 110);
    EXPECT_EQ(t->getState(), BUTTON_HIGHLIGHT);
    app.dispatchMouseDown(1, 110, 110);
    // The press itself flips the check and shows the pushed state.
    EXPECT_TRUE(t->isChecked());
    EXPECT_EQ(t->getState(), BUTTON_PUSHED);
    app.dispatchMouseUp(1, 110, 110);
    // The highlight sound only: a toggle plays no click.
    EXPECT_EQ(events(), (std::vector<std::string>{SOUND, "M:onCustomMessage(9)"}));

    // Checked, it keeps its pushed look and stays quiet.
    journal.clear();
    move(300, 300);
    // A checked toggle stays pushed whether the pointer leaves or comes back, and makes no
    // highlight sound.
    EXPECT_EQ(t->getState(), BUTTON_PUSHED);
    move(110, 110);
    EXPECT_EQ(t->getState(), BUTTON_PUSHED);
    EXPECT_TRUE(events().empty());

    app.dispatchMouseDown(1, 110, 110);
    // The second press unchecks it, and the command is sent on that press without waiting for a
    // release.
    EXPECT_FALSE(t->isChecked());
    EXPECT_EQ(t->getState(), BUTTON_NORMAL);
    EXPECT_EQ(journal.with("M:onCustomMessage"), std::vector<std::string>{"M:onCustomMessage(9)"});
}

TEST_F(ButtonTest, ASwitchedOffToggleShowsDisabledWhateverItsCheck)
{
    startMode();
    TVK::SmartPtr<ToggleButton> t = add(new ToggleButton("Opt", 9, 100, 100, 0, -1), 100, 100);
    t->setEnabled(false);
    t->setChecked(true);
    EXPECT_TRUE(t->isChecked());
    // While the toggle is disabled, the disabled look wins over the check.
    EXPECT_EQ(t->getState(), BUTTON_DISABLED);
    t->setEnabled(true);
    t->setChecked(true);
    // Once enabled again, the check shows as pushed.
    EXPECT_EQ(t->getState(), BUTTON_PUSHED);
}

// ---- Image buttons

TEST_F(ButtonTest, ABaseNameFallsBackToTheNormalPictureForMissingStates)
{
    startMode();
    TVK::SmartPtr<Image> normal = picture("cb_normal", 8, 8, NORMAL);
    TVK::SmartPtr<Image> pushed = picture("cb_pushed", 8, 8, PUSHED);
    // The base name "cb_" is completed with the state names. Only the normal and pushed pictures
    // exist.
    TVK::SmartPtr<CustomButton> b = add(new CustomButton(4, "cb_"), 100, 100);
    EXPECT_EQ(b->getImage(), normal);
    b->setState(BUTTON_PUSHED);
    EXPECT_EQ(b->getImage(), pushed);
    b->setState(BUTTON_HIGHLIGHT);
    // The missing highlight and disabled pictures fall back to the normal one.
    EXPECT_EQ(b->getImage(), normal);
    b->setEnabled(false);
    EXPECT_EQ(b->getImage(), normal);

    // Without a normal picture under the base name, construction throws.
    EXPECT_THROW(CustomButton(4, "nothing_"), TVK::Exception);
}

TEST_F(ButtonTest, ImageButtonsShowThePictureOfTheirState)
{
    startMode();
    TVK::SmartPtr<Image> p[4] = {picture("s0", 8, 8, NORMAL), picture("s1", 8, 8, PUSHED),
                                 picture("s2", 8, 8, HIGHLIGHT), picture("s3", 8, 8, DISABLED)};
    TVK::SmartPtr<CustomButton> b = add(new CustomButton(4, "s0", "s1", "s2", "s3"), 100, 100);
    b->setEnabled(false);
    EXPECT_EQ(b->getImage(), p[3]);
    // A null picture for the disabled state leaves the disabled button with no image.
    b->setImages(p[1], p[1], p[1], TVK::SmartPtr<Image>());
    EXPECT_FALSE(b->getImage());

    // A checked image toggle keeps its pushed picture after the pointer leaves.
    TVK::SmartPtr<CustomToggleButton> t = add(new CustomToggleButton(6, p[0], p[1], p[2], p[3]), 200, 100);
    EXPECT_EQ(t->getImage(), p[0]);
    move(202, 102);
    // Hovering the toggle shows its highlight picture.
    EXPECT_EQ(t->getImage(), p[2]);
    app.dispatchMouseDown(1, 202, 102);
    move(400, 400);
    // The press checks the toggle, and its pushed picture stays after the pointer leaves. The
    // command is sent once.
    EXPECT_EQ(t->getImage(), p[1]);
    EXPECT_EQ(journal.with("M:onCustomMessage"), std::vector<std::string>{"M:onCustomMessage(6)"});
}

}  // namespace

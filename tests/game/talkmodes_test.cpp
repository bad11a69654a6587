// Speech pop-ups and the paging talk mode: how a text becomes pages, which
// button and portrait each page shows, the fitted font, the window's layout
// and overlay, and that only the button turns a pop-up's pages.
#include "talkmodes.h"

#include "gamefixture.h"

#include "custombutton.h"
#include "font.h"
#include "keycodes.h"
#include "label.h"
#include "theme.h"

#include "tvk2/error.h"

#include <string>
#include <vector>

namespace {

// The paging base on its own, with the theme's default font.
class PlainTalk : public TalkModeBase {
public:
    PlainTalk(const char* text, const TVK::SmartPtr<Font>& font) : TalkModeBase(text)
    {
        // The font is the one passed in; the PU suffix matches the portrait pictures cached as
        // AlicePU and BobPU.
        m_pFont = font;
        m_sPortraitSuffix = "PU";
    }
};

// On SDL for its TrueType fonts; any outline face serves as the speech font.
class TalkModesTest : public GameTest {
protected:
    TalkModesTest() : GameTest(GamePlatform::Sdl)
    {
        app.addSystemFont("garamond.ttf");
        TVK::SmartPtr<Theme> theme(new Theme());
        // The theme maps Dravonik::SpeechText to the default font, so the pop-ups have a speech
        // font to look up.
        theme->addFont("Dravonik::SpeechText", theme->getFont("System::DefaultFont"));
        app.setTheme(theme);
        // Window and letter mask share one size, 520 by 330; the layout test expects the window's
        // right edge at 520.
        app.cachePicture("popup_window", 520, 330);
        app.cachePicture("popup_window_lettermask", 520, 330);
        app.cachePicture("greyoverlaypatch", 32, 32);
        // Portraits are 120 px wide, the width the paging test checks to confirm the trimmed
        // speaker name found its picture.
        for (const char* name : {"AlicePU", "BobPU", "case_photo"})
            app.cachePicture(name, 120, 80);
        // Each button gets all three state pictures, so buttonKind can recognise it in whatever
        // state a click leaves it.
        for (const char* base : {"btn_next", "opt_btn_ok"})
            for (const char* state : {"_normal", "_pressed", "_high"})
                app.cachePicture(std::string(base) + state, 60, 30);
        // Every pop-up is pushed over this probe; when a pop-up ends the probe must be on top
        // again, and its journal shows whether input leaked below.
        owner = pushProbe("owner");
    }

    // Runs the top mode's effects to their end.
    void settle(GameMode* mode)
    {
        // Ten ticks of 0.1 s give a second of effect time, after which the fades and growth these
        // tests watch have finished.
        for (int i = 0; i < 10; ++i)
            mode->tick(0.1f);
    }

    // "next" or "ok" by the picture the button shows in whatever state the
    // pointer left it.
    std::string buttonKind(SpeechPopup* popup)
    {
        // Compares the shown image against all six cached state pictures; only btn_next starts
        // with b, so the first letter decides next or ok. No button gives none, an unknown picture
        // other.
        TVK::SmartPtr<CustomButton> button = popup->getButton();
        if (!button)
            return "none";
        const TVK::SmartPtr<Image> shown = button->getStateImage();
        for (const char* base : {"btn_next", "opt_btn_ok"})
            for (const char* state : {"_normal", "_pressed", "_high"})
                if (shown == app.getImage((std::string(base) + state).c_str()))
                    return base[0] == 'b' ? "next" : "ok";
        return "other";
    }

    static std::vector<Sprite*> spritesAtDepth(GameMode* mode, int depth)
    {
        std::vector<Sprite*> found;
        // The pointers returned are borrowed from the mode's list and stay valid only while the
        // mode keeps those sprites.
        const TVK::List<TVK::SmartPtr<Sprite>> sprites = mode->getSprites();
        for (TVK::List<TVK::SmartPtr<Sprite>>::Node* n = sprites.getHead(); n; n = n->next)
            if (n->value->getDepth() == depth)
                found.push_back(n->value.get());
        return found;
    }

    ProbeMode* owner = nullptr;  // owned by the stack
};

// ---- Pages and the button

TEST_F(TalkModesTest, TheButtonPagesThroughTheTextAndBecomesOkOnTheLastPage)
{
    struct Case {
        const char* text;
        // Speaker, page text and button kind after the push and each press
        // that leaves the pop-up open.
        std::vector<std::vector<std::string>> pages;
    } cases[] = {
        {"Alice|Just one page.", {{"Alice", "Just one page.", "ok"}}},
        {"Alice|One.%Bob|Two.%Alice|Three.",
         {{"Alice", "One.", "next"}, {"Bob", "Two.", "next"}, {"Alice", "Three.", "ok"}}},
        // Runs of "%" make no empty page; blanks around names and texts go.
        {"%% \t Alice  |  First words. \r\n%%%Bob|\tSecond words.  %",
         {{"Alice", "First words.", "next"}, {"Bob", "Second words.", "ok"}}},
    };
    // Each case pushes a fresh pop-up; the last click of the previous case ended the old one,
    // leaving the owner on top.
    for (const Case& c : cases) {
        SpeechPopup* popup = push(new SpeechPopup(c.text));
        for (size_t i = 0; i < c.pages.size(); ++i) {
            SCOPED_TRACE(std::string(c.text) + " page " + std::to_string(i));
            ASSERT_EQ(app.getTopMode(), popup);
            EXPECT_EQ(std::string(popup->getSpeaker().c_str()), c.pages[i][0]);
            EXPECT_EQ(std::string(popup->getTextLabel()->getText().c_str()), c.pages[i][1]);
            EXPECT_EQ(buttonKind(popup), c.pages[i][2]);
            // The speaker's portrait, found by the trimmed name.
            EXPECT_EQ(popup->getPortrait()->getImage()->getWidth(), 120);
            // On every page but the last this turns the page; on the last it ends the pop-up,
            // which is checked after the loop.
            app.click(popup->getButton().get());
        }
        EXPECT_EQ(app.getTopMode(), owner) << c.text;
        EXPECT_EQ(popup->getState(), GameMode::STATE_ENDED);
    }
}

TEST_F(TalkModesTest, KeysAndClicksBesideTheButtonChangeNothing)
{
    SpeechPopup* popup = push(new SpeechPopup("Alice|One.%Bob|Two."));
    settle(popup);
    // Only events after the clear are looked at, so entries from the push itself don't count.
    journal.clear();
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::ESCAPE, 0);
    app.dispatchKeyDown('a', 0);
    app.dispatchKeyUp('a', 0);
    app.clickAt(400, 300);
    app.clickAt(10, 10);
    // Mouse button 4, which the paging base also ignores, unlike button 1.
    app.dispatchMouseDown(4, 10, 10);
    app.dispatchMouseUp(4, 10, 10);
    EXPECT_EQ(app.getTopMode(), popup);
    // One page left means the pop-up still shows the first of its two pages.
    EXPECT_EQ(popup->getPagesLeft(), 1);
    EXPECT_EQ(std::string(popup->getSpeaker().c_str()), "Alice");
    // The screen below hears nothing while the pop-up shows.
    EXPECT_TRUE(journal.with("owner:on").empty());
    // Other command ids are not the button's.
    popup->onCustomMessage(0);
    EXPECT_EQ(popup->getPagesLeft(), 1);
}

TEST_F(TalkModesTest, ThePagingBaseTurnsOnKeysAndLeftClicksAndEndsOnEscape)
{
    const TVK::SmartPtr<Font> font = app.getTheme()->getFont("System::DefaultFont");
    PlainTalk* talk = push(new PlainTalk("Alice|One.%Bob|Two.%Alice|Three.", font));
    // Only active and visible, with no see-through flag, unlike the pop-up in the layout test.
    EXPECT_EQ(talk->getFlags(), GameApp::MODE_ACTIVE | GameApp::MODE_VISIBLE);
    EXPECT_EQ(std::string(talk->getPageText().c_str()), "One.");
    // Mouse button 4 leaves the page as it is; button 1 and any key release turn it.
    app.dispatchMouseUp(4, 10, 10);
    EXPECT_EQ(std::string(talk->getPageText().c_str()), "One.");
    app.dispatchMouseUp(1, 10, 10);
    EXPECT_EQ(std::string(talk->getPageText().c_str()), "Two.");
    app.dispatchKeyUp('x', 0);
    EXPECT_EQ(std::string(talk->getPageText().c_str()), "Three.");
    // Paging past the last page ends the mode.
    app.dispatchKeyUp('x', 0);
    EXPECT_EQ(app.getTopMode(), owner);

    PlainTalk* early = push(new PlainTalk("Alice|One.%Bob|Two.", font));
    // Escape ends the mode at once with one page unread, and the owner below gets neither the key
    // nor any mouse event.
    app.dispatchKeyUp(Key::ESCAPE, 0);
    EXPECT_EQ(app.getTopMode(), owner);
    EXPECT_EQ(early->getPagesLeft(), 1);
    EXPECT_TRUE(journal.with("owner:onKey").empty());
    EXPECT_TRUE(journal.with("owner:onMouse").empty());
}

TEST_F(TalkModesTest, APageWithoutASpeakerIsRefused)
{
    // The first page of each text is valid, so the push succeeds; the assertion fails only when
    // the button turns to the page with no name before its bar or no bar at all.
    for (const char* text : {"Alice|Fine.%No bar at all.", "Alice|Fine.%|Nobody speaks."}) {
        SpeechPopup* popup = push(new SpeechPopup(text));
        try {
            // Sending the button's own id turns the page as a click would.
            popup->onCustomMessage(SpeechPopup::BUTTON_ID);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const TVK::AssertFailException& e) {
            EXPECT_STREQ(e.getMessage(), "nIdx > 0") << text;
        }
        // The pop-up is still on top after the throw, so it is ended before the next text.
        popup->endMode();
    }
}

// Without the guard the ended pop-up went on to build its window, button
// and overlay after it had been popped.
TEST_F(TalkModesTest, ATextWithoutAPageEndsThePopUpWithoutBuildingAWindow)
{
    for (const char* text : {"", "%%%"}) {
        // Both an empty text and one of only separators yield no page, so the push ends the pop-up
        // at once.
        SpeechPopup* popup = push(new SpeechPopup(text));
        EXPECT_EQ(app.getTopMode(), owner) << text;
        EXPECT_FALSE(popup->getButton()) << text;
        EXPECT_TRUE(popup->getSprites().isEmpty()) << text;
    }
}

// ---- Portraits

TEST_F(TalkModesTest, APortraitCrossFadesOnlyWhenTheSpeakerChanges)
{
    SpeechPopup* popup = push(new SpeechPopup("Alice|One.%Alice|Two.%Bob|Three."));
    TVK::SmartPtr<Sprite> first = popup->getPortrait();
    // The first portrait fades in (besides growing with the window).
    EXPECT_EQ(first->getOpacity(), 0.0f);
    settle(popup);
    EXPECT_FLOAT_EQ(first->getOpacity(), 1.0f);

    app.click(popup->getButton().get());
    TVK::SmartPtr<Sprite> second = popup->getPortrait();
    // Same speaker on the next page: a new sprite replaces the old one at once, with no fade
    // controller and full opacity.
    EXPECT_NE(second, first);
    EXPECT_FALSE(popup->isSpriteAdded(first));
    EXPECT_EQ(second->getControllerCount(), 0);
    EXPECT_FLOAT_EQ(second->getOpacity(), 1.0f);

    app.click(popup->getButton().get());
    TVK::SmartPtr<Sprite> third = popup->getPortrait();
    EXPECT_EQ(third->getImage(), app.getImage("BobPU"));
    // A new speaker keeps the old portrait beside the new one to cross-fade; after 0.1 s both are
    // near half opacity, and by 0.3 s the old one is gone and depth 1 holds only the new portrait.
    EXPECT_TRUE(popup->isSpriteAdded(second));
    popup->tick(0.1f);
    EXPECT_NEAR(second->getOpacity(), 0.5f, 0.01f);
    EXPECT_NEAR(third->getOpacity(), 0.5f, 0.01f);
    popup->tick(0.1f);
    popup->tick(0.1f);
    EXPECT_FALSE(popup->isSpriteAdded(second));
    EXPECT_FLOAT_EQ(third->getOpacity(), 1.0f);
    EXPECT_EQ(spritesAtDepth(popup, 1).size(), 1u);
}

// ---- Layout

TEST_F(TalkModesTest, TheWindowSitsOnItsOriginWithTheTextInTheBoxAndTheButtonFadingIn)
{
    SpeechPopup* popup = push(new SpeechPopup("Alice|Hello there."));
    // The owner stays below a see-through pop-up, but without UPDATE_BELOW and INPUT_BELOW it is
    // neither ticked nor sent input.
    EXPECT_TRUE(popup->hasFlags(GameApp::MODE_SEE_THROUGH));
    EXPECT_FALSE(popup->hasFlags(GameApp::MODE_UPDATE_BELOW));
    EXPECT_FALSE(popup->hasFlags(GameApp::MODE_INPUT_BELOW));
    TVK::SmartPtr<CustomButton> button = popup->getButton();
    EXPECT_EQ(button->getOpacity(), 0.0f);
    // The button is still invisible 0.4 s into the opening; it reaches full opacity only after
    // settling.
    popup->tick(0.4f);
    EXPECT_EQ(button->getOpacity(), 0.0f);
    settle(popup);
    EXPECT_FLOAT_EQ(button->getOpacity(), 1.0f);

    // Depth 0 holds the window picture, at the origin and spanning its 520 px width; the depth 3
    // sprite starts at x 0 too.
    const Rect window = spritesAtDepth(popup, 0)[0]->getBounds();
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 520);
    EXPECT_EQ(spritesAtDepth(popup, 3)[0]->getBounds().left, 0);
    // The window's pictures grew about its centre; their places are kept.
    TVK::SmartPtr<Label> label = popup->getTextLabel();
    EXPECT_EQ(label->getBounds().left, 284);
    EXPECT_EQ(label->getBounds().top, 396);
    EXPECT_EQ(label->getTextWidth(), 399);
    EXPECT_EQ(label->getLineCount(), 4);
    // The button stands at the pop-up's point plus (62, 160); the moving test checks the same
    // offsets from another point.
    EXPECT_EQ(button->getX(), 479 + 62);
    EXPECT_EQ(button->getY(), 293 + 160);
    EXPECT_EQ(pointSize(popup->getFont()), 18);
}

TEST_F(TalkModesTest, ALongPageGetsASmallerFontThatFitsTheBox)
{
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "The butler swears he never left the pantry that evening. ";
    SpeechPopup* popup = push(new SpeechPopup(("Alice|Short.%Bob|" + longText).c_str()));
    // The short first page keeps the full 18 points; the smaller font appears only once the long
    // page is shown.
    EXPECT_EQ(pointSize(popup->getFont()), 18);
    app.click(popup->getButton().get());
    const TVK::SmartPtr<Font> font = popup->getFont();
    EXPECT_LT(pointSize(font), 18);
    TVK::List<TVK::String> lines;
    font->wrapText(popup->getPageText().c_str(), 399, lines);
    // With n wrapped lines the block is n line heights plus n minus 1 extra spacings; three 20 px
    // lines with 2 px spacing would make 64, within the 70 px box.
    EXPECT_LE(lines.size() * font->getLineHeight() + (lines.size() - 1) * font->getExtraLineSpacing(), 70);
}

TEST_F(TalkModesTest, MovingThePopUpCarriesTheWindowTextBoxAndPicture)
{
    // Built before the push so moveTo can place it first; the picture's place, x 490 minus 60 and
    // y 34, is set at construction.
    SpeechPopup* popup = new SpeechPopup("Alice|Look at this.", "case_photo");
    ASSERT_EQ(popup->getPictures().size(), 1);
    Sprite* picture = popup->getPictures().at(0).get();
    EXPECT_EQ(picture->getX(), 490 - 60);
    EXPECT_EQ(picture->getY(), 34);
    EXPECT_EQ(picture->getImage()->getHotspotX(), 0);
    // The sprite shows its own image, not the cached case_photo picture itself.
    EXPECT_NE(picture->getImage(), app.getImage("case_photo"));

    // Against the default point (479, 293) implied by the layout test, this move is (-100, +50),
    // and every sprite shifts by exactly that: the window to (-100, 50), the label from (284, 396)
    // to (184, 446).
    popup->moveTo(Point(379.0f, 343.0f));
    push(popup);
    settle(popup);
    EXPECT_EQ(picture->getBounds().left, 430 - 100);
    EXPECT_EQ(picture->getBounds().top, 34 + 50);
    const Rect window = spritesAtDepth(popup, 0)[0]->getBounds();
    EXPECT_EQ(window.left, -100);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(popup->getTextLabel()->getBounds().left, 184);
    EXPECT_EQ(popup->getTextLabel()->getBounds().top, 446);
    EXPECT_EQ(popup->getButton()->getX(), 379 + 62);
    EXPECT_EQ(popup->getButton()->getY(), 343 + 160);
}

TEST_F(TalkModesTest, TheOverlayIsThePlayAreaOrTheWholeScreen)
{
    SpeechPopup* inPlay = push(new SpeechPopup("Alice|Hello."));
    // Depth -1000 holds the dimming overlay; over the play area it is a single sprite at 0.8
    // opacity starting at x 179.
    std::vector<Sprite*> overlay = spritesAtDepth(inPlay, -1000);
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_FLOAT_EQ(overlay[0]->getOpacity(), 0.8f);
    EXPECT_EQ(overlay[0]->getX(), 179);
    // Ended so the second pop-up is pushed straight over the owner.
    inPlay->endMode();

    SpeechPopup* full = new SpeechPopup("Alice|Hello.");
    // Set before the push; the whole-screen overlay then consists of tiles of the 32 px
    // greyoverlaypatch picture rather than one sprite.
    full->setFullScreenOverlay(true);
    push(full);
    overlay = spritesAtDepth(full, -1000);
    ASSERT_FALSE(overlay.empty());
    for (Sprite* tile : overlay)
        EXPECT_EQ(tile->getImage(), app.getImage("greyoverlaypatch"));
}

} // namespace

// The help book: which string keys it shows for a screen and a scene, how the
// page is laid out, and that only its close button ends it.
#include "helpmode.h"

#include "gamefixture.h"

#include "custombutton.h"
#include "font.h"
#include "keycodes.h"
#include "label.h"
#include "sdl_truetype.h"

#include "tvk2/error.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// On SDL for its TrueType fonts; any outline face serves as the page font.
class HelpModeTest : public GameTest {
protected:
    HelpModeTest() : GameTest(GamePlatform::Sdl)
    {
        // The installed DejaVu face is stored in memory under this file name, so a screen that
        // loads that name gets a real outline font, which the font-size test needs.
        app.addSystemFont("garamondpremrpro-smbd.otf");
        app.cachePicture("help_book", 800, 600);
        // Each state picture is 40 by 30, so the close button placed at (692, 27) covers x 692 to
        // 731 and y 27 to 56; the click at (700, 35) in the layout test lands inside it.
        for (const char* name : {"close_active", "close_pushed", "close_highlight"})
            app.cachePicture(name, 40, 30);
        // Pushed before any book, so it lies under every help mode: it journals any input that
        // leaks through and becomes the top mode again once the book ends.
        owner = pushProbe("owner");
    }

    // The mode's labels from top to bottom: the title, then the page.
    static std::vector<Label*> labels(GameMode* mode)
    {
        // The swap is made only when there are exactly two labels and they are out of order; with
        // any other count the list is returned as found, and the tests assert a size of 2 before
        // indexing.
        std::vector<Label*> found = spritesOf<Label>(mode);
        if (found.size() == 2 && found[0]->getY() > found[1]->getY())
            std::swap(found[0], found[1]);
        return found;
    }
    static CustomButton* closeButton(GameMode* mode)
    {
        const std::vector<CustomButton*> buttons = spritesOf<CustomButton>(mode);
        // Null rather than a crash when the mode has no custom button, so ASSERT_NE can report it.
        return buttons.empty() ? nullptr : buttons.front();
    }

    ProbeMode* owner = nullptr;  // owned by the stack
};

TEST_F(HelpModeTest, TheSceneGetsItsOwnPageOnlyWhenTheTableHoldsOne)
{
    // All keys are written in capitals; only the bare screen and the docks have both a title and a
    // page, the mill has only a page and the farm only a title.
    app.setStrings("HT_TITLE_GT_EVIDENCE Searching a place\n"
               "HT_GT_EVIDENCE Find the listed things.\n"
               "HT_TITLE_GT_EVIDENCEDOCKS At the docks\n"
               "HT_GT_EVIDENCEDOCKS Watch the water.\n"
               "HT_GT_EVIDENCEMILL The mill has no title of its own.\n"
               "HT_TITLE_GT_EVIDENCEFARM A title without a page\n");
    struct Case {
        const char* scene;
        const char* titleKey;
        const char* textKey;
        const char* title;
        const char* text;
    } cases[] = {
        {"", "HT_TITLE_GT_EVIDENCE", "HT_GT_EVIDENCE", "Searching a place", "Find the listed things."},
        // Lower-case scene names find the entries written in capitals.
        {"docks", "HT_TITLE_GT_EVIDENCEdocks", "HT_GT_EVIDENCEdocks", "At the docks", "Watch the water."},
        // The page alone decides: a scene title without a page is not used,
        // a page without a title shows the title's key as built.
        {"farm", "HT_TITLE_GT_EVIDENCE", "HT_GT_EVIDENCE", "Searching a place", "Find the listed things."},
        {"mill", "HT_TITLE_GT_EVIDENCEmill", "HT_GT_EVIDENCEmill", "HT_TITLE_GT_EVIDENCEmill",
         "The mill has no title of its own."},
        {"quarry", "HT_TITLE_GT_EVIDENCE", "HT_GT_EVIDENCE", "Searching a place", "Find the listed things."},
    };
    // Each case pushes a fresh book onto the owner and ends it at the bottom of the loop, so books
    // never stack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // An empty scene picks the constructor without a scene, which is the first case.
        HelpMode* help =
            push(c.scene[0] ? new HelpMode("GT_EVIDENCE", c.scene) : new HelpMode("GT_EVIDENCE"));
        EXPECT_STREQ(help->getTitleKey().c_str(), c.titleKey);
        EXPECT_STREQ(help->getTextKey().c_str(), c.textKey);
        const std::vector<Label*> shown = labels(help);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_STREQ(shown[0]->getText().c_str(), c.title);
        EXPECT_STREQ(shown[1]->getText().c_str(), c.text);
        // Ends the book so the next case's book is pushed straight onto the owner.
        help->endMode();
    }
}

TEST_F(HelpModeTest, AMissingEntryShowsItsKey)
{
    // Neither built key is in the table, so each label falls back to the key itself: "HT_TITLE_"
    // plus the name for the title and "HT_" plus the name for the page.
    app.setStrings("HT_OTHER Something else\n");
    HelpMode* help = push(new HelpMode("c01collar"));
    const std::vector<Label*> shown = labels(help);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_STREQ(shown[0]->getText().c_str(), "HT_TITLE_c01collar");
    EXPECT_STREQ(shown[1]->getText().c_str(), "HT_c01collar");
}

TEST_F(HelpModeTest, TheBookLaysOutItsPictureTitlePageAndCloseButton)
{
    app.setStrings("HT_TITLE_GT_CASEMAP The city map\nHT_GT_CASEMAP Pick a place to visit.\n");
    // Cleared so that only the sample played when the book opens is counted.
    journal.clear();
    HelpMode* help = push(new HelpMode("GT_CASEMAP"));
    EXPECT_EQ(journal.with("audio:playSample(-1)").size(), 1u);
    // See-through: the screen below stays drawn, but is neither updated nor
    // given input.
    EXPECT_TRUE(help->hasFlags(GameApp::MODE_SEE_THROUGH));
    EXPECT_FALSE(help->hasFlags(GameApp::MODE_UPDATE_BELOW));
    EXPECT_FALSE(help->hasFlags(GameApp::MODE_INPUT_BELOW));

    // The head of the sprite list is the book's picture, drawn at depth 0 under the title, the
    // page and the close button, which are all at depth 1.
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = help->getSprites();
    Sprite* book = sprites.getHead()->value.get();
    EXPECT_EQ(book->getImage(), app.getImage("help_book"));
    EXPECT_EQ(book->getDepth(), 0);
    EXPECT_EQ(book->getX(), 0);
    EXPECT_EQ(book->getY(), 0);

    CustomButton* close = closeButton(help);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getX(), 692);
    EXPECT_EQ(close->getY(), 27);
    EXPECT_EQ(close->getDepth(), 1);
    // (700, 35) lies on both the book and the button; the deeper button is found.
    EXPECT_EQ(help->findSpriteAt(700, 35).get(), close);

    const std::vector<Label*> shown = labels(help);
    ASSERT_EQ(shown.size(), 2u);
    // The title starts 5 pixels left of the page (49 against 54), and both wrap at a width of 320.
    EXPECT_EQ(shown[0]->getX(), 49);
    EXPECT_EQ(shown[0]->getY(), 60);
    EXPECT_EQ(shown[0]->getDepth(), 1);
    EXPECT_EQ(shown[0]->getTextWidth(), 320);
    Label* page = shown[1];
    EXPECT_EQ(page->getX(), 54);
    EXPECT_EQ(page->getY(), 100);
    EXPECT_EQ(page->getDepth(), 1);
    EXPECT_EQ(page->getTextWidth(), 320);
    const TVK::SmartPtr<Font> font = page->getFont();
    EXPECT_EQ(font->getTextColor(), Color(0, 0, 0, 255));
    EXPECT_TRUE(font->getDrawShadow());
    EXPECT_EQ(font->getShadowColor(), Color(128, 128, 128, 255));
    EXPECT_EQ(font->getAlignment(), 1);
}

TEST_F(HelpModeTest, ThePageTakesTheLargestFontThatFitsThePage)
{
    // 60 copies of a 48-character sentence give about 2,900 characters, far more than fit on the
    // page at 21 points.
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "Every clue on this page is worth reading twice. ";
    app.setStrings("HT_SHORT A short page.\nHT_LONG " + longText + "\n");
    struct Case {
        const char* name;
        bool full;
    } cases[] = {{"SHORT", true}, {"LONG", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpMode* help = nullptr;
        // A page laid out on one line first would ask for a surface wider
        // than any allowed.
        try {
            help = push(new HelpMode(c.name));
        } catch (const TVK::Exception& e) {
            FAIL() << e.getMessage();
        }
        // at(1) throws rather than reading past the end if fewer than two labels were made.
        Label* page = labels(help).at(1);
        SDLTrueTypeFont* font = dynamic_cast<SDLTrueTypeFont*>(page->getFont().get());
        ASSERT_NE(font, nullptr);
        // 21 points is the size the short page gets; the long page must shrink below it and wrap
        // onto more than 10 lines.
        if (c.full) {
            EXPECT_EQ(font->getPointSize(), 21);
        } else {
            EXPECT_LT(font->getPointSize(), 21);
            EXPECT_GT(page->getLineCount(), 10);
        }
        help->endMode();
    }
}

TEST_F(HelpModeTest, OnlyTheCloseButtonEndsTheBook)
{
    app.setStrings("HT_GT_SELECTCASE Choose a case.\n");
    HelpMode* help = push(new HelpMode("GT_SELECTCASE"));
    // Cleared after the push, so the sound counted at the end is the one played when the book
    // closes.
    journal.clear();
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::ESCAPE, 0);
    // Neither Escape nor custom message 5 ends the book, and the owner hears nothing.
    help->onCustomMessage(5);
    EXPECT_EQ(app.getTopMode(), help);
    EXPECT_TRUE(journal.with("owner:").empty());

    app.click(closeButton(help));
    EXPECT_EQ(app.getTopMode(), owner);
    EXPECT_EQ(journal.with("audio:playSample(-1)").size(), 1u);
}

} // namespace

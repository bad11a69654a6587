// Tip windows: that only their button closes them and the screen below stands
// still meanwhile, the layout of each kind, the late button, the code-breaking
// game's win and lose windows and the checked format of their texts.
#include "tipmode.h"

#include "dvhelpers.h"
#include "gamefixture.h"

#include "custombutton.h"
#include "font.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A grown window's pictures may land a pixel off: their scale ends a hair
// below 1 and the bounds truncate.
#define EXPECT_NEAR_POINT(a, b)       \
    do {                              \
        EXPECT_NEAR((a).x, (b).x, 1); \
        EXPECT_NEAR((a).y, (b).y, 1); \
    } while (0)

// The tips' text as the game lays it out: the font file, the size the fitting
// starts from and the most lines a text shows. Written out here rather than
// taken from TipMode, so that a changed constant is caught.
const char* const TIP_FONT_FILE = "garamondpremrpro-smbd.otf";
const int TIP_START_SIZE = 23;
const int TIP_MAX_LINES = 10;

// Each test starts under a probe mode named "owner", so a tip it pushes lands on top of that
// probe, and a closed tip must hand the top of the stack back to it.
class TipModeTest : public GameTest {
protected:
    TipModeTest() : GameTest(GamePlatform::Sdl)
    {
        // Both faces are registered before any tip is built, so the labels the tips create can
        // load them.
        app.addSystemFont(TIP_FONT_FILE);
        // The code-breaking win's face.
        app.addSystemFont("garamond.ttf");
        // Each line maps a key to the text after its first space; the tests compare labels against
        // these values, e.g. PuzzleHint("c01box") must show "Turn the lid first.", and MM_CONGRATS
        // carries a %d for the guess count.
        app.setStrings("HINT_PUZZLE_c01box Turn the lid first.\n"
                       "MM_CONGRATS_ONE_TRY At the first go!\n"
                       "MM_CONGRATS Solved in %d guesses.\n"
                       "MM_GREAT_0 great 0\nMM_GREAT_1 great 1\nMM_GREAT_2 great 2\n"
                       "MM_NORMAL_0 normal 0\nMM_NORMAL_1 normal 1\nMM_NORMAL_2 normal 2\n"
                       "MM_POOR_0 poor 0\nMM_POOR_1 poor 1\nMM_POOR_2 poor 2\n"
                       "MM_SORRY Sorry, the code was:\nMM_OK Better luck next time.\n");
        // Every picture gets a distinct size, so pictureSprite can tell them apart by width and
        // height alone, e.g. the tip background at 300 × 200 from the hint background at 320 ×
        // 220.
        app.cachePicture("ui_tip_bg", 300, 200);
        app.cachePicture("ui_hint_bg", 320, 220);
        app.cachePicture("ui_hint_magnifyglass", 90, 90);
        app.cachePicture("c01box_hint", 150, 110);
        app.cachePicture("blank_bg", 310, 260);
        // Tube pictures are 16 wide and 30 + colour high; the lose test finds them by that width
        // and reads each tube's colour back from its height.
        for (int colour = 0; colour < 6; ++colour)
            app.cachePicture("mm_smalltube" + std::to_string(colour), 16, 30 + colour);
        // Both button families get all three state pictures: TipNextMode shows btn_next and the
        // other tips opt_btn_ok.
        for (const char* base : {"opt_btn_ok", "btn_next"})
            for (const char* state : {"_normal", "_pressed", "_high"})
                app.cachePicture(std::string(base) + state, 100, 40);
        owner = pushProbe("owner");
    }

    // Runs the tip's effects to their end.
    static void settle(GameMode* mode)
    {
        // Ten ticks of 0.1 s make one second, longer than the 0.75 s after which the grow-in test
        // sees the button fully opaque.
        for (int i = 0; i < 10; ++i)
            mode->tick(0.1f);
    }

    static CustomButton* button(GameMode* mode)
    {
        // A null result unless exactly one CustomButton is among the mode's sprites, so a tip with
        // a second button fails the callers' ASSERT_NE checks.
        const std::vector<CustomButton*> buttons = spritesOf<CustomButton>(mode);
        return buttons.size() == 1 ? buttons[0] : nullptr;
    }
    // The picture a sprite shows stems from the cached one of that name: a
    // private copy has its size.
    Sprite* pictureSprite(GameMode* mode, int depth, int width, int height)
    {
        // Controls are skipped so that a button's picture of the same size is never taken; the
        // first plain sprite with this depth and picture size is returned.
        for (Sprite* sprite : spritesOf<Sprite>(mode))
            if (!dynamic_cast<Control*>(sprite) && sprite->getDepth() == depth &&
                sprite->getImage()->getWidth() == width && sprite->getImage()->getHeight() == height)
                return sprite;
        return nullptr;
    }
    // The label whose picture starts at (x, y), give or take the pixel of
    // EXPECT_NEAR_POINT.
    static Label* labelAt(GameMode* mode, int x, int y)
    {
        for (Label* label : spritesOf<Label>(mode)) {
            const Rect bounds = label->getBounds();
            // The one-pixel tolerance on each axis is the same one EXPECT_NEAR_POINT allows.
            if (std::abs(bounds.left - x) <= 1 && std::abs(bounds.top - y) <= 1)
                return label;
        }
        return nullptr;
    }
    static std::string textAt(GameMode* mode, int x, int y)
    {
        Label* label = labelAt(mode, x, y);
        // A missing label yields "<no label>", so EXPECT_EQ prints a readable mismatch instead of
        // dereferencing null.
        return label ? label->getText().c_str() : "<no label>";
    }
    static Point centreOf(Sprite* sprite)
    {
        const Rect bounds = sprite->getBounds();
        // The bounds are averaged in floating point, e.g. a 300 × 200 background spanning 340..640
        // × 200..400 gives (490, 300), the TipMode's position.
        return Point((bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
    }

    ProbeMode* owner = nullptr;
};

// Every kind of tip, as the game builds it.
const std::vector<std::pair<std::string, std::function<TipMode*()>>>& allTips()
{
    // The list is built once, but each factory makes a new tip on every call, so a kind can be
    // pushed again after its earlier tip has closed.
    static const std::vector<std::pair<std::string, std::function<TipMode*()>>> tips = {
        {"TipMode", [] { return new TipMode("Click the clues.", 490, 300); }},
        {"TipNextMode", [] { return new TipNextMode("There is more.", 400, 300); }},
        {"PuzzleHint", [] { return new PuzzleHint("c01box", 290, 300); }},
        {"MasterMindWinMode", [] { return new MasterMindWinMode(400, 300, 3); }},
        {"MasterMindLoseMode", [] {
             // The lose window takes the hidden code as a list of colour indices; two colours
             // here.
             TVK::List<int> code;
             code.append(1);
             code.append(2);
             return new MasterMindLoseMode(400, 300, code);
         }},
    };
    return tips;
}

TEST_F(TipModeTest, OnlyTheButtonClosesATipAndTheScreenBelowStandsStill)
{
    for (const auto& kind : allTips()) {
        SCOPED_TRACE(kind.first);
        TipMode* tip = push(kind.second());
        // The tip asks for exactly these three flags and no others.
        EXPECT_EQ(tip->getFlags(), GameApp::MODE_ACTIVE | GameApp::MODE_VISIBLE | GameApp::MODE_SEE_THROUGH);
        // The journal is emptied after the push, so only what the ten frames and the inputs cause
        // is checked.
        journal.clear();
        for (int frame = 0; frame < 10; ++frame)
            app.updateModes(0.1f);
        // Escape, Return and an ordinary letter are all consumed by the tip, since dispatchKeyDown
        // returns true for each, yet none of them closes it.
        for (int key : {Key::ESCAPE, Key::RETURN, Key::A}) {
            EXPECT_TRUE(app.dispatchKeyDown(key, 0));
            app.dispatchKeyUp(key, 0);
        }
        // A click far from the button and a custom message other than the button's id both leave
        // the tip on top.
        app.clickAt(5, 5);
        tip->onCustomMessage(3);
        EXPECT_EQ(app.getTopMode(), tip);
        // During the frames and the inputs, nothing was journalled under the owner's or the
        // application's prefix.
        EXPECT_TRUE(journal.with("owner:").empty());
        EXPECT_TRUE(journal.with("app:").empty());

        // A screen that hid the cursor gets it back while the tip shows.
        app.showCursor(false);
        // The cursor is hidden while the tip is on top; one update later it must be visible again.
        app.updateModes(0.1f);
        EXPECT_TRUE(app.isCursorVisible());

        ASSERT_NE(button(tip), nullptr);
        // Only this click ends the tip: the owner returns to the top and the tip's state is
        // STATE_ENDED.
        app.click(button(tip));
        EXPECT_EQ(app.getTopMode(), owner);
        EXPECT_EQ(tip->getState(), GameMode::STATE_ENDED);
    }
}

TEST_F(TipModeTest, EachKindLaysOutItsPicturesTextAndButton)
{
    struct Case {
        std::string kind;
        int x, y;
        // Background size, button picture, text and where it starts.
        int backgroundWidth, backgroundHeight;
        const char* buttonPicture;
        std::string text;
    } cases[] = {
        {"TipMode", 490, 300, 300, 200, "opt_btn_ok_normal", "Click the clues."},
        {"TipNextMode", 400, 300, 300, 200, "btn_next_normal", "There is more."},
        {"PuzzleHint", 290, 300, 320, 220, "opt_btn_ok_normal", "Turn the lid first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TipMode* tip = nullptr;
        // The factory is looked up by name; a name missing from allTips leaves tip null, and the
        // ASSERT stops the case.
        for (const auto& kind : allTips())
            if (kind.first == c.kind)
                tip = push(kind.second());
        ASSERT_NE(tip, nullptr);
        journal.clear();
        settle(tip);

        Sprite* background = pictureSprite(tip, 0, c.backgroundWidth, c.backgroundHeight);
        ASSERT_NE(background, nullptr);
        EXPECT_NEAR_POINT(centreOf(background), Point(c.x, c.y));
        // For all three kinds the text's top-left sits at (x − 125, y − 64), e.g. (365, 236) for
        // the TipMode at (490, 300), the spot the long-text test reads.
        EXPECT_EQ(textAt(tip, c.x - 125, c.y - 64), c.text);
        EXPECT_EQ(labelAt(tip, c.x - 125, c.y - 64)->getDepth(), 4);
        EXPECT_EQ(labelAt(tip, c.x - 125, c.y - 64)->getFont()->getTextColor(), Color(0, 0, 0, 255));

        CustomButton* ok = button(tip);
        ASSERT_NE(ok, nullptr);
        // The button sits one depth above the text at (x − 53, y + 68), e.g. (437, 368) for the
        // TipMode; only its normal-state picture differs by kind.
        EXPECT_EQ(ok->getDepth(), 5);
        EXPECT_EQ(ok->getPosition(), Point(c.x - 53, c.y + 68));
        EXPECT_EQ(ok->getStateImage(), app.getImage(c.buttonPicture));
        EXPECT_TRUE(tip->isSpriteAdded(TVK::SmartPtr<Sprite>(ok)));

        // PuzzleHint alone adds a magnifier at depth −1 and the puzzle picture at depth 0; for the
        // hint at (290, 300) their centres are (466, 273) and (621, 328).
        if (c.kind == "PuzzleHint") {
            Sprite* magnifier = pictureSprite(tip, -1, 90, 90);
            ASSERT_NE(magnifier, nullptr);
            EXPECT_NEAR_POINT(centreOf(magnifier), Point(c.x + 176, c.y - 27));
            Sprite* picture = pictureSprite(tip, 0, 150, 110);
            ASSERT_NE(picture, nullptr);
            EXPECT_NEAR_POINT(centreOf(picture), Point(c.x + 331, c.y + 28));
            EXPECT_EQ(static_cast<PuzzleHint*>(tip)->getPictureName(), "c01box_hint");
        }
        // The cached pictures keep their own hot spot.
        EXPECT_EQ(app.getImage("ui_tip_bg")->getHotspotX(), 0);
        // Closing each tip through its button returns the owner to the top before the next case
        // pushes another tip.
        app.click(ok);
        EXPECT_EQ(app.getTopMode(), owner);
    }
}

TEST_F(TipModeTest, TheTipGrowsInAndItsButtonShowsOnlyAfterHalfASecond)
{
    TipMode* tip = push(new TipMode("Click the clues.", 490, 300));
    // Pushing the tip starts exactly one sample, journalled with −1 as its channel argument.
    EXPECT_EQ(journal.with("audio:playSample(-1)").size(), 1u);
    Sprite* background = pictureSprite(tip, 0, 300, 200);
    ASSERT_NE(background, nullptr);
    // The background starts at under a twentieth of its size.
    EXPECT_LT(background->getScaleX(), 0.05f);
    CustomButton* ok = button(tip);
    ASSERT_NE(ok, nullptr);
    // The button takes no part in the bounce.
    EXPECT_FLOAT_EQ(ok->getScaleX(), 1.0f);

    float elapsed = 0.0f;
    float peak = 0.0f;
    // Nine ticks of 0.05 s reach 0.45 s; the button stays fully transparent throughout, while peak
    // records the largest background scale seen.
    for (int i = 0; i < 9; ++i) {
        tip->tick(0.05f);
        elapsed += 0.05f;
        peak = std::max(peak, background->getScaleX());
        EXPECT_FLOAT_EQ(ok->getOpacity(), 0.0f) << elapsed;
    }
    // A further 0.1 s passes 0.5 s and the button is partly faded in; 0.2 s more, at 0.75 s, it is
    // opaque.
    tip->tick(0.1f);
    EXPECT_GT(ok->getOpacity(), 0.0f);
    EXPECT_LT(ok->getOpacity(), 1.0f);
    tip->tick(0.2f);
    EXPECT_FLOAT_EQ(ok->getOpacity(), 1.0f);
    // Through the overshoot into place.
    EXPECT_GT(peak, 1.05f);
    // At 0.75 s the background has settled at its full size.
    EXPECT_NEAR(background->getScaleX(), 1.0f, 0.001f);
}

// Zero and one try both earn the one-try congratulation; up to 4 tries rate "great", 5 to 8
// "normal", and 9 or more "poor".
TEST_F(TipModeTest, AWinIsCongratulatedAndRatedByTheNumberOfGuesses)
{
    struct Case {
        int tries;
        const char* congratulation;
        const char* band;
    } cases[] = {
        {0, "At the first go!", "great"},   {1, "At the first go!", "great"},
        {4, "Solved in 4 guesses.", "great"}, {5, "Solved in 5 guesses.", "normal"},
        {8, "Solved in 8 guesses.", "normal"}, {9, "Solved in 9 guesses.", "poor"},
        {20, "Solved in 20 guesses.", "poor"},
    };
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u, 3u, 7u}) {
            SCOPED_TRACE(std::to_string(c.tries) + " tries, seed " + std::to_string(seed));
            srand(seed);
            // The variant is predicted by drawing rand() % 3 from the seed and then seeding again,
            // so the window's own draw starts from the same point.
            const int variant = rand() % 3;
            srand(seed);
            MasterMindWinMode* win = push(new MasterMindWinMode(400, 300, c.tries));
            settle(win);
            // For the window at (400, 300) the congratulation starts at (275, 256) and the rating
            // at (275, 206).
            EXPECT_EQ(textAt(win, 275, 256), c.congratulation);
            EXPECT_EQ(textAt(win, 275, 206), std::string(c.band) + " " + std::to_string(variant));
            // The window is closed through the button's id before the next seed pushes another.
            win->onCustomMessage(TipMode::BUTTON_ID);
        }
    }
}

TEST_F(TipModeTest, ACongratulationWithAForeignConversionShowsAsWritten)
{
    // A translated "MM_CONGRATS" with a string conversion read the guess
    // count as a pointer.
    app.setStrings("MM_CONGRATS Bravo %s, in %d!\n");
    // The string table now holds only this translated entry; its %s does not fit the single
    // integer argument, so the window shows the format exactly as written instead of filling it.
    MasterMindWinMode* win = push(new MasterMindWinMode(400, 300, 6));
    settle(win);
    EXPECT_EQ(textAt(win, 275, 256), "Bravo %s, in %d!");
}

TEST_F(TipModeTest, TableTextsAreFormattedOnlyWhenTheirConversionsMatch)
{
    struct Case {
        const char* format;
        const char* expected;
    } ints[] = {
        {"Solved in %d guesses.", "Solved in 7 guesses."},
        {"%i tries, 100%%", "7 tries, 100%"},
        {"[%03d] [%-3d]", "<unchanged>"},  // two conversions for one argument
        {"[%03d]", "[007]"},
        {"no number", "<unchanged>"},
        {"%s tries", "<unchanged>"},
        {"%ld tries", "<unchanged>"},
        {"%n%d", "<unchanged>"},
        {"%*d", "<unchanged>"},
        {"%5% %d", "<unchanged>"},
        {"trailing %", "<unchanged>"},
    };
    for (const Case& c : ints) {
        // "<unchanged>" stands for the format itself.
        const std::string expected = std::string(c.expected) == "<unchanged>" ? c.format : c.expected;
        // With one argument typed "d", plain %d, %i, flags and widths such as %03d, and a literal
        // %%, are filled; a second conversion, none at all, %s, a length modifier, %n, a * width,
        // a width on %% and a lone trailing % all leave the text unchanged.
        EXPECT_EQ(std::string(formatTableText(c.format, "d", 7).c_str()), expected) << c.format;
    }
    // The type string lists the argument types in order, so "sdd" fits a string and then two
    // integers.
    EXPECT_EQ(std::string(formatTableText("%s won %d of %d", "sdd", "Ann", 3, 4).c_str()), "Ann won 3 of 4");
    // The types are right but in the wrong order for this format, so the text is left as written.
    EXPECT_EQ(std::string(formatTableText("%d won %s", "sd", "Ann", 3).c_str()), "%d won %s");
    // A null format yields an empty string.
    EXPECT_EQ(std::string(formatTableText(nullptr, "d", 1).c_str()), "");
}

TEST_F(TipModeTest, ALoseWindowShowsTheHiddenCodeAsARowOfTubes)
{
    TVK::List<int> code;
    for (int colour : {3, 1, 4, 2})
        code.append(colour);
    MasterMindLoseMode* lose = push(new MasterMindLoseMode(400, 300, code));
    settle(lose);
    std::vector<Sprite*> tubes;
    // Only the tube pictures are 16 wide, so this collects exactly the code's tubes.
    for (Sprite* sprite : spritesOf<Sprite>(lose))
        if (sprite->getImage() && sprite->getImage()->getWidth() == 16)
            tubes.push_back(sprite);
    ASSERT_EQ(tubes.size(), 4u);
    // The tubes are sorted left to right so that index i matches position i of the code.
    std::sort(tubes.begin(), tubes.end(),
              [](Sprite* a, Sprite* b) { return a->getBounds().left < b->getBounds().left; });
    const int colours[] = {3, 1, 4, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each tube's picture is as high as 30 + its colour.
        EXPECT_EQ(tubes[i]->getImage()->getHeight(), 30 + colours[i]);
        EXPECT_EQ(tubes[i]->getDepth(), 4);
        // The tubes step 20 pixels from x 365: at 365, 385, 405 and 425, all with top 270.
        EXPECT_NEAR(tubes[i]->getBounds().left, 400 - 35 + 20 * i, 1);
        EXPECT_NEAR(tubes[i]->getBounds().top, 300 - 30, 1);
    }
    EXPECT_EQ(textAt(lose, 275, 196), "Sorry, the code was:");
    EXPECT_EQ(textAt(lose, 275, 343), "Better luck next time.");
    // The header is drawn at 18 points.
    EXPECT_EQ(pointSize(labelAt(lose, 275, 196)->getFont()), 18);
    // The 310 × 260 background is centred on the window's point.
    EXPECT_NEAR_POINT(centreOf(pictureSprite(lose, 0, 310, 260)), Point(400, 300));
}

TEST_F(TipModeTest, ALongTextGetsASmallerFontThatFitsTheBox)
{
    std::string longText;
    // Sixty copies of a 28-character sentence make 1680 characters.
    for (int i = 0; i < 60; ++i)
        longText += "Look closer at every shelf. ";
    struct Case {
        std::string text;
        bool shrinks;
    } cases[] = {{"Short.", false}, {longText, true}, {"Pneumonoultramicroscopicsilicovolcanoconiosis", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        TipMode* tip = push(new TipMode(c.text.c_str(), 490, 300));
        settle(tip);
        // (365, 236) is (490 − 125, 300 − 64), where the TipMode's text starts.
        Label* label = labelAt(tip, 365, 236);
        ASSERT_NE(label, nullptr);
        const int size = pointSize(label->getFont());
        if (c.shrinks)
            EXPECT_LT(size, TIP_START_SIZE);
        else
            EXPECT_EQ(size, TIP_START_SIZE);
        // However the text is fitted, it takes at most TIP_MAX_LINES lines.
        EXPECT_LE(label->getLineCount(), TIP_MAX_LINES);
        // The tip is closed through the button's id before the next case.
        tip->onCustomMessage(TipMode::BUTTON_ID);
    }
}

}  // namespace

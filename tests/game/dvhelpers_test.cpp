// The game's shared functions: first-time tip numbers, the play-area overlay,
// the hat count, the skip button's composed pictures and the font fitting.
#include "dvhelpers.h"

#include "dvplayer.h"

#include "gamefixture.h"

#include "custombutton.h"
#include "font.h"
#include "image.h"
#include "sdl_truetype.h"

#include <string>

namespace {

// The same file is registered as a system font and named in every font this fixture creates, so
// sizes measured here match those the helpers pick.
const char* const FONT_FILE = "garamond.ttf";

class HelpersTest : public GameTest {
protected:
    HelpersTest()
    {
        app.addSystemFont(FONT_FILE);
        // The SDL platform registers it; the test platform does not.
        registerFontFactory("TrueType", TVK::SmartPtr<FontFactory>(new SDLTTFFactory()));
        // The helpers read the current player through this global. The destructor clears it so it
        // cannot point at the player once the fixture is gone.
        g_pCurrentPlayer = &player;
        owner = pushProbe("owner");
    }
    ~HelpersTest() override { g_pCurrentPlayer = nullptr; }

    // The arguments are the file and the size as text; size 20 gives ("garamond.ttf", "20").
    TVK::SmartPtr<Font> fontOfSize(int size)
    {
        TVK::List<TVK::String> arguments;
        arguments.append(FONT_FILE);
        arguments.append(TVK::String::format("%d", size));
        return createFont("TrueType", arguments);
    }
    // The sum is lines times line height plus one extra spacing between each pair of neighbours.
    // For example, 3 lines of height 18 with spacing 2 give 3 * 18 + 2 * 2 = 58.
    int wrappedHeight(int size, const char* text, int width)
    {
        TVK::SmartPtr<Font> font = fontOfSize(size);
        TVK::List<TVK::String> lines;
        font->wrapText(text, width, lines);
        return lines.getLength() * font->getLineHeight() + (lines.getLength() - 1) * font->getExtraLineSpacing();
    }

    DravonikPlayer player;
    ProbeMode* owner = nullptr;  // owned by the application
};

// Exact ids map to their tip numbers. An id that differs in case or by a trailing space, an
// unknown id, an empty id and a null id all give -1.
TEST(PuzzleTipNumber, ComesFromTheTableAndIsCaseSensitive)
{
    const struct {
        const char* id;
        int tip;
    } cases[] = {{"c01collar", 14},       {"c01box", 15},        {"c08_journalglyph", 26},
                 {"c16_slider", 46},      {"C01COLLAR", -1},     {"c16_kazmerelbomb", -1},
                 {"c01collar ", -1},      {"", -1},              {nullptr, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(puzzleTipNumber(c.id), c.tip) << (c.id ? c.id : "(null)");
}

TEST(JoinStrings, PutsTheSeparatorBetweenNeighboursOnly)
{
    TVK::List<TVK::String> strings;
    // An empty list gives an empty string, and a single item gets no separator. An empty item in
    // the middle still gets a separator on each side, as in "a, , c".
    EXPECT_EQ(joinStrings(strings, ", "), "");
    strings.append("a");
    EXPECT_EQ(joinStrings(strings, ", "), "a");
    strings.append("");
    strings.append("c");
    EXPECT_EQ(joinStrings(strings, ", "), "a, , c");
}

TEST_F(HelpersTest, AllHatsFoundNeedsEveryCase)
{
    for (int i = 0; i < DravonikPlayer::CASE_COUNT; ++i)
        player.m_lHatFound.nodeAt(i)->value = true;
    EXPECT_TRUE(allHatsFound());
    // Each hat is cleared alone and restored afterwards, so every one of the CASE_COUNT hats is
    // shown to be required on its own.
    for (int i = 0; i < DravonikPlayer::CASE_COUNT; ++i) {
        player.m_lHatFound.nodeAt(i)->value = false;
        EXPECT_FALSE(allHatsFound()) << "hat " << i;
        player.m_lHatFound.nodeAt(i)->value = true;
    }
}

TEST_F(HelpersTest, PlayAreaOverlayCoversThePlayArea)
{
    TVK::SmartPtr<Sprite> overlay = createPlayAreaOverlay(owner, 0.8f);
    EXPECT_TRUE(owner->isSpriteAdded(overlay));
    EXPECT_EQ(overlay->getDepth(), -1000);
    EXPECT_FLOAT_EQ(overlay->getOpacity(), 0.8f);
    const Rect bounds = overlay->getBounds();
    EXPECT_EQ(bounds.left, 179);
    EXPECT_EQ(bounds.top, 5);
    // The right and bottom edges are checked only to within one pixel.
    EXPECT_NEAR(bounds.right, 793, 1);
    EXPECT_NEAR(bounds.bottom, 594, 1);
}

TEST_F(HelpersTest, FitFontToWidthTakesTheLargestSizeThatFits)
{
    const char* text = "The quick brown fox";
    const int at20 = fontOfSize(20)->getTextWidth(text);
    const int at18 = fontOfSize(18)->getTextWidth(text);
    // This guarantees that size 19 is strictly wider than 18. A width limit of at18 then rules out
    // 19, so the result 18 shows that the largest fitting size is taken.
    ASSERT_LT(at18, fontOfSize(19)->getTextWidth(text));

    // A width exactly equal to the text's width at size 20 still fits at 20, so the test is
    // inclusive.
    TVK::SmartPtr<Font> fits = fitFontToWidth(text, at20, 20, FONT_FILE);
    EXPECT_EQ(pointSize(fits), 20);
    EXPECT_FALSE(fits->getDrawShadow());
    EXPECT_EQ(pointSize(fitFontToWidth(text, at18, 20, FONT_FILE)), 18);
}

TEST_F(HelpersTest, FitFontToRectTestsTheWrappedHeight)
{
    const char* text = "one two three four five six seven eight nine ten";
    // The box height is the text's wrapped height at size 14, so some size from 14 up must fit.
    const Rect box(0, 0, 150, wrappedHeight(14, text, 150));
    TVK::SmartPtr<Font> font = fitFontToRect(text, box, 24, FONT_FILE);
    const int size = pointSize(font);
    EXPECT_GE(size, 14);
    EXPECT_LT(size, 24);
    EXPECT_LE(wrappedHeight(size, text, 150), box.getHeight());
    // The next size up is too tall, which shows the chosen size is the largest that fits.
    EXPECT_GT(wrappedHeight(size + 1, text, 150), box.getHeight());
    EXPECT_FALSE(font->getDrawShadow());
}

TEST_F(HelpersTest, OnlyMakeTextSpriteShrinksForALongWord)
{
    const char* word = "Incomprehensibilities";
    const int wide = fontOfSize(20)->getTextWidth(word);
    // For example, a word 200 pixels wide at size 20 gets a box 150 wide. The box is 400 tall, so
    // height alone never forces a shrink.
    const Rect box(0, 0, wide * 3 / 4, 400);

    // fitFontToRect keeps size 20 here even though the single word is wider than the box.
    EXPECT_EQ(pointSize(fitFontToRect(word, box, 20, FONT_FILE)), 20);

    TVK::String wrapped;
    TVK::SmartPtr<Font> font = makeTextSprite(word, box, 20, FONT_FILE, &wrapped);
    const int size = pointSize(font);
    EXPECT_LT(size, 20);
    EXPECT_LE(font->getTextWidth(word), box.getWidth());
    EXPECT_GT(fontOfSize(size + 1)->getTextWidth(word), box.getWidth());
    // The word stays on one line, with no line feed added.
    EXPECT_EQ(wrapped, word);
    EXPECT_FALSE(font->getDrawShadow());
}

TEST_F(HelpersTest, MakeTextSpriteHandsBackTheLinesJoinedOnce)
{
    // A line that a line feed of the text ended must not get a second one.
    const char* text = "first\nsecond third";
    // The width holds "second" but not "second third", so the second line of the text wraps in
    // two.
    const int width = fontOfSize(16)->getTextWidth("second") + 2;
    TVK::String wrapped;
    makeTextSprite(text, Rect(0, 0, width, 600), 16, FONT_FILE, &wrapped);
    EXPECT_EQ(wrapped, "first\nsecond\nthird");
    // No out-pointer: nothing to hand back, and nothing breaks.
    EXPECT_TRUE(makeTextSprite(text, Rect(0, 0, width, 600), 16, FONT_FILE, nullptr).get() != nullptr);
}

TEST_F(HelpersTest, ATextThatNeverFitsStopsAtTheSmallestSize)
{
    // Without a floor the search would ask the font library for size 0 and
    // below, which it refuses.
    const char* text = "A sentence far too long for a box one pixel wide";
    // Each of the three searches stops at the floor instead of going lower.
    EXPECT_EQ(pointSize(fitFontToWidth(text, 1, 12, FONT_FILE)), MIN_FIT_FONT_SIZE);
    EXPECT_EQ(pointSize(fitFontToRect(text, Rect(0, 0, 1, 1), 12, FONT_FILE)), MIN_FIT_FONT_SIZE);
    EXPECT_EQ(pointSize(makeTextSprite(text, Rect(0, 0, 1, 1), 12, FONT_FILE, nullptr)), MIN_FIT_FONT_SIZE);
    // A start below the floor is kept; one below 1 becomes 1.
    EXPECT_EQ(pointSize(fitFontToWidth(text, 1, 4, FONT_FILE)), 4);
    EXPECT_EQ(pointSize(fitFontToWidth(text, 1, 0, FONT_FILE)), 1);
}

// Skip-button pictures: 80 x 30 backgrounds, see-through in the gauge window
// (x < 70, y < 8) and opaque in their own colour elsewhere; fill k is opaque
// only in the column band 10k .. 10k + 9, so each shows where it was drawn.
class SkipButtonTest : public HelpersTest {
protected:
    // Four backgrounds whose red values, 10 to 40, tell them apart, and eight fills whose green
    // value, 30k, tells each fill apart. Fill 3, for example, covers columns 20 to 29 in green 90.
    SkipButtonTest()
    {
        background("PzSkip_Bg_Normal", Color(10, 10, 10));
        background("PzSkip_Bg_Disabled", Color(20, 20, 20));
        background("PzSkip_Bg_Over", Color(30, 30, 30));
        background("PzSkip_Bg_Pressed", Color(40, 40, 40));
        for (int k = 1; k <= 8; ++k) {
            TVK::SmartPtr<Image> fill = app.createImage(80, 30, true);
            fill->fill(Color(0, 0, 0, 0));
            // The x < 80 bound keeps every band inside the 80-pixel picture. Band 8 covers columns
            // 70 to 79, which lie past the gauge window.
            for (int x = 10 * (k - 1); x < 10 * k && x < 80; ++x)
                for (int y = 0; y < 30; ++y)
                    fill->setCanvasPixel(x, y, Color(0, static_cast<uint8_t>(30 * k), 0, 255));
            app.cacheImage(TVK::String::format("skip_fill_%d", k), fill, true);
        }
    }
    // The picture is filled opaque first, and then the 70 x 8 window in its top left corner is
    // made fully transparent.
    void background(const char* name, const Color& color)
    {
        TVK::SmartPtr<Image> picture = app.createImage(80, 30, true);
        picture->fill(color);
        for (int x = 0; x < 70; ++x)
            for (int y = 0; y < 8; ++y)
                picture->setCanvasPixel(x, y, Color(0, 0, 0, 0));
        app.cacheImage(name, picture, true);
    }
    // Setting the state before reading the picture lets one button yield each state's picture in
    // turn.
    static TVK::SmartPtr<Image> stateImage(CustomButton* button, int state)
    {
        button->setState(state);
        return button->getStateImage();
    }
    // The number of filled gauge bands in the picture's window.
    static int filledBands(Image* picture)
    {
        int bands = 0;
        for (int k = 1; k <= 7; ++k)
            bands += picture->getCanvasPixel(10 * (k - 1) + 5, 3).green == 30 * k ? 1 : 0;
        return bands;
    }
    // Scans only rows 8 and below, under the window, and compares red, green and blue while
    // ignoring alpha.
    static bool hasPixel(Image* picture, const Color& color)
    {
        for (int y = 8; y < picture->getHeight(); ++y)
            for (int x = 0; x < picture->getWidth(); ++x) {
                const Color c = picture->getCanvasPixel(x, y);
                if (c.red == color.red && c.green == color.green && c.blue == color.blue)
                    return true;
            }
        return false;
    }
};

TEST_F(SkipButtonTest, TheGaugeShowsTheProgressUpToSeven)
{
    player.m_nSkips = 2;
    const struct {
        int progress;
        int bands;
    } cases[] = {{0, 0}, {1, 1}, {4, 4}, {7, 7}, {9, 7}};
    for (const auto& c : cases) {
        player.m_nSkipProgress = c.progress;
        TVK::SmartPtr<CustomButton> button = createSkipButton(12);
        for (int state = 0; state < 4; ++state)
            EXPECT_EQ(filledBands(stateImage(button.get(), state).get()), c.bands)
                << "progress " << c.progress << " state " << state;
    }
}

TEST_F(SkipButtonTest, EachStateHasItsBackgroundAndCountColour)
{
    player.m_nSkips = 8;
    TVK::SmartPtr<CustomButton> button = createSkipButton(12);
    EXPECT_EQ(button->getCommandId(), 12);
    const struct {
        int state;
        int background;
        Color text;
    } cases[] = {{0, 10, Color(92, 0, 2)}, {1, 40, Color(52, 36, 14)}, {2, 30, Color(168, 113, 28)},
                 {3, 20, Color(70, 39, 39)}};
    for (const auto& c : cases) {
        TVK::SmartPtr<Image> picture = stateImage(button.get(), c.state);
        EXPECT_EQ(picture->getCanvasPixel(2, 28).red, c.background) << "state " << c.state;
        EXPECT_TRUE(hasPixel(picture.get(), c.text)) << "state " << c.state;
    }
}

TEST_F(SkipButtonTest, WhatTheBackgroundLeavesSeeThroughStaysSeeThrough)
{
    // The gauge window is see-through in the backgrounds: with no fill
    // drawn there, the button shows what lies under it, not a black box.
    for (int skips : {0, 3}) {
        player.m_nSkips = skips;
        player.m_nSkipProgress = 2;
        TVK::SmartPtr<CustomButton> button = createSkipButton(12);
        for (int state = 0; state < 4; ++state) {
            TVK::SmartPtr<Image> picture = stateImage(button.get(), state);
            // With progress 2, band 5 at x 45 is unfilled and keeps the background's transparency,
            // while band 1 at x 5 is filled and opaque. This holds with no skips left as well as
            // with three.
            EXPECT_EQ(picture->getCanvasPixel(45, 3).alpha, 0) << "skips " << skips << " state " << state;
            EXPECT_EQ(picture->getCanvasPixel(5, 3).alpha, 255) << "skips " << skips << " state " << state;
            EXPECT_EQ(picture->getCanvasPixel(2, 28).alpha, 255) << "skips " << skips << " state " << state;
        }
    }
}

TEST_F(SkipButtonTest, WithNoSkipLeftEveryStateLooksDisabled)
{
    player.m_nSkips = 0;
    player.m_nSkipProgress = 3;
    TVK::SmartPtr<CustomButton> button = createSkipButton(12);
    const TVK::SmartPtr<Image> disabled = stateImage(button.get(), 3);
    // States 0 to 2 return the very same image object as state 3, which has the disabled
    // background (red 20) and the state 3 text colour.
    for (int state = 0; state < 3; ++state)
        EXPECT_EQ(stateImage(button.get(), state).get(), disabled.get()) << "state " << state;
    EXPECT_EQ(disabled->getCanvasPixel(2, 28).red, 20);
    EXPECT_TRUE(hasPixel(disabled.get(), Color(70, 39, 39)));
}

}  // namespace

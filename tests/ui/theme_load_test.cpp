// The ".theme" file: the sample theme, what each command sets, and the
// messages that stop a load at a bad line.
#include "theme.h"

#include "bitmapfont.h"
#include "font.h"
#include "image.h"
#include "sdl_truetype.h"
#include "samplefont.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ThemeLoadTest : public UiTest {
protected:
    ThemeLoadTest()
    {
        // The two pictures are 20 x 10 and 30 x 10, and later checks lean on those sizes: the copy
        // of pic_a is 20 wide, the box style's border of 10 is the height of its top and bottom
        // parts, and pic_b's hotspot of 15, 8 is the centre of 30 and two above the bottom of 10.
        cachePicture("pic_a", 20, 10);
        cachePicture("pic_b", 30, 10);
    }
};

TEST_F(ThemeLoadTest, TheSampleThemeLoadsFromAFolder)
{
    app.mountSampleTheme();
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("sample.theme");

    // The style lookups that follow use "playerlistboxitem" and "PlayerListboxItem" for one style
    // and "ornate" for "Ornate", so button and frame style names are matched without regard to
    // case.
    EXPECT_EQ(theme->getName(), "sample.theme");
    EXPECT_EQ(theme->getTextPrefix(), "sample.theme::");
    EXPECT_TRUE(theme->hasButtonStyle(""));
    EXPECT_TRUE(theme->hasButtonStyle("playerlistboxitem"));
    ButtonStyle* list = theme->getButtonStyle("PlayerListboxItem");
    EXPECT_FALSE(list->bResize);
    EXPECT_EQ(list->lTextOffsetX[BUTTON_PUSHED], 0);
    EXPECT_EQ(theme->getButtonStyle("")->nCapRight, 10);
    // Rect here runs left, top, right, bottom, as the border_udlr check further down shows; the
    // sample's "" style is 12 on every side.
    EXPECT_EQ(theme->getFrameBorder(""), Rect(12, 12, 12, 12));
    EXPECT_EQ(theme->getFrameBorder("Ornate"), Rect(10, 10, 10, 10));
    EXPECT_TRUE(theme->isFrameBackOnly("Plain"));
    EXPECT_EQ(theme->getFrameStyle("ornate")->lFrameVariants[FRAME_TOP].getLength(), 2);

    // The font's class is told by dynamic_cast: a null pointer converts to false, so each check
    // fails if the named font is of another class.
    EXPECT_TRUE(dynamic_cast<SimpleFont*>(theme->getFont("Theme::Default").get()));
    EXPECT_TRUE(dynamic_cast<SimpleFont*>(theme->getFont("Theme::Button").get()));
    EXPECT_EQ(theme->getFont("Theme::Button")->getAlignment(), Font::ALIGN_CENTER);
    EXPECT_TRUE(dynamic_cast<BitmapFont*>(theme->getFont("Theme::DialogTitle").get()));
    EXPECT_TRUE(dynamic_cast<SDLTrueTypeFont*>(theme->getFont("Sample::Sans").get()));

    ASSERT_TRUE(theme->getDefaultCursor());
    EXPECT_EQ(theme->getDefaultCursor()->getHotspotX(), 3);
    EXPECT_EQ(theme->getDefaultCursor()->getHotspotY(), 6);
    // Only end is checked; start is read but left unchecked here.
    int32_t start, end;
    EXPECT_TRUE(theme->getSliderRange(&start, &end));
    EXPECT_EQ(end, 192);
    // Clearing the journal first means exactly one "audio:playSample" entry can only have come
    // from playHighlightSound.
    journal.clear();
    theme->playHighlightSound();
    EXPECT_EQ(journal.with("audio:playSample").size(), 1u);
}

TEST_F(ThemeLoadTest, TheDefaultFontMeasuresAndDrawsWithTheSheetsMetrics)
{
    app.mountSampleTheme();
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("sample.theme");
    TVK::SmartPtr<Font> font = theme->getFont("Theme::Default");
    // The cast to BitmapFontBase reaches getSpaceWidth, which the Font base does not offer here;
    // it fails the test if the default font is not bitmap based.
    BitmapFontBase* glyphs = dynamic_cast<BitmapFontBase*>(font.get());
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(glyphs->getSpaceWidth(), SAMPLE_FONT_GAP);
    EXPECT_EQ(font->getLineHeight(), SAMPLE_FONT_STRIP_HEIGHT + 5);
    // The dot font's columns: H 5, e 5, l 3, l 3, o 5, comma 2, W 5, o 5,
    // r 5, l 3, d 5, ! 1; 12 letter spacings and one space.
    const int32_t width = font->getTextWidth("Hello, World!");
    // The glyph columns sum to 47 (5+5+3+3+5+2+5+5+5+3+5+1), each of the 12 glyphs adds one column
    // of letter spacing, and the space adds SAMPLE_FONT_GAP.
    EXPECT_EQ(width, 47 + 12 + SAMPLE_FONT_GAP);

    // The last glyph ends before its letter spacing and its shadow fills
    // that column: the ink spans the measured width exactly.
    TVK::SmartPtr<Image> target = app.createImage(width + 10, font->getLineHeight(), true);
    // Drawn at x 0 on a target 10 columns wider than the text, so ink past width - 1 would still
    // land on the canvas and be caught.
    font->drawString(target, 0, SAMPLE_FONT_CAP_LINE, "Hello, World!");
    // first takes the leftmost and last the rightmost column with any pixel whose alpha is above
    // 1; both stay -1 if nothing is drawn.
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < target->getWidth(); ++x)
        for (int32_t y = 0; y < target->getHeight(); ++y)
            if (target->getCanvasPixel(x, y).alpha > 1) {
                first = first < 0 ? x : first;
                last = x;
            }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, width - 1);
    // The top of 'H' on the pen's line, white over its black shadow.
    EXPECT_EQ(pixelAt(target.get(), 0, SAMPLE_FONT_CAP_LINE), "255,255,255,255");
    // Column 5 is the spacing column after the five columns of 'H'; black there, one line below
    // the pen's line, is shadow rather than glyph ink.
    EXPECT_EQ(pixelAt(target.get(), 5, SAMPLE_FONT_CAP_LINE + 1), "0,0,0,255");
}

// The columns and lines that hold ink, as {left, right, top, bottom}; all -1
// for none.
std::vector<int32_t> inkBounds(Image* image)
{
    // Entries are left, right, top, bottom; -1 marks "no ink yet" so the first hit sets them.
    std::vector<int32_t> b = {-1, -1, -1, -1};
    for (int32_t y = 0; y < image->getHeight(); ++y)
        for (int32_t x = 0; x < image->getWidth(); ++x)
            if (image->getCanvasPixel(x, y).alpha > 1) {
                // left needs the explicit -1 test, since -1 is smaller than any x and would
                // otherwise never be replaced.
                b[0] = b[0] < 0 || x < b[0] ? x : b[0];
                // right needs no such test: any x is greater than -1.
                b[1] = x > b[1] ? x : b[1];
                // Rows are scanned from the top, so the first row that holds ink is the top and is
                // set once.
                b[2] = b[2] < 0 ? y : b[2];
                // Each later hit is on the same or a lower row, so the last one seen is the
                // bottom.
                b[3] = y;
            }
    return b;
}

TEST_F(ThemeLoadTest, TheDefaultFontLaysTextOutInABox)
{
    app.mountSampleTheme();
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("sample.theme");
    TVK::SmartPtr<Font> font = theme->getFont("Theme::Default")->clone();
    const int32_t whole = font->getTextWidth("Hello, World!");
    const int32_t hello = font->getTextWidth("Hello,");
    const int32_t world = font->getTextWidth("World!");
    const int32_t lineHeight = font->getLineHeight();
    const int32_t top = SAMPLE_FONT_CAP_LINE;
    // Each call sets the alignment, draws into a fresh 200 x 40 target and returns the ink bounds;
    // covered goes in as the box from left to right and from the pen's line to 40, and drawText
    // rewrites it with the area the text took.
    auto draw = [&](int32_t alignment, int32_t left, int32_t right, Rect* covered) {
        font->setAlignment(alignment);
        TVK::SmartPtr<Image> target = app.createImage(200, 40, true);
        *covered = Rect(left, top, right, 40);
        font->drawText(target, *covered, "Hello, World!");
        return inkBounds(target.get());
    };
    Rect covered;

    // Right-aligned on one line: the ink ends at the box's right edge and
    // starts on the pen's line, the box's top.
    std::vector<int32_t> ink = draw(Font::ALIGN_RIGHT, 10, 150, &covered);
    // The box's right edge 150 is exclusive, so right-aligned ink ends at column 149 and begins
    // whole columns earlier.
    EXPECT_EQ(ink[0], 150 - whole);
    EXPECT_EQ(ink[1], 149);
    EXPECT_EQ(ink[2], top);
    EXPECT_LT(ink[3], top + lineHeight);
    // Justified: the two words reach from edge to edge.
    ink = draw(Font::ALIGN_JUSTIFY, 10, 10 + whole + 20, &covered);
    EXPECT_EQ(ink[0], 10);
    EXPECT_EQ(ink[1], 10 + whole + 20 - 1);
    // The reported area ends one column past the given right edge and one line height below the
    // pen's line.
    EXPECT_EQ(covered, Rect(10, top, 10 + whole + 20 + 1, top + lineHeight));
    // One pixel too narrow: the second word wraps to the next line.
    ink = draw(Font::ALIGN_LEFT, 10, 10 + whole - 1, &covered);
    EXPECT_EQ(ink[1], 10 + (hello > world ? hello : world) - 1);
    EXPECT_EQ(covered, Rect(10, top, 10 + (hello > world ? hello : world) + 1, top + 2 * lineHeight));
    EXPECT_GE(ink[3], top + lineHeight);
}

// exception is the class name to expect and message the text after the file's "theme \"name\" "
// prefix; an empty class name would skip both the class check and the whole-message check, leaving
// only the prefix match.
struct BadLine {
    const char* text;
    const char* exception;
    const char* message;
};

TEST_F(ThemeLoadTest, ABadLineStopsTheLoadNamingTheFileAndLine)
{
    // Cut down so the loader reports it as 0 x 4 pixels, for the last case.
    TVK::SmartPtr<Image> empty = cachePicture("empty_part", 4, 4);
    empty->setCanvas(0, 0, 0, 4);
    // 20 columns wide, so caps of 10 on each side leave no centre.
    cachePicture("narrow_button", 20, 10);
    const BadLine cases[] = {
        {"# a comment\n\nFrobnicate 1 2\n", "BadStateException", "line 3: Theme::load : Unknown command frobnicate"},
        {"sliderstyle Sideways\n", "FatalErrorException", "line 1: Unknown slider style 'Sideways'"},
        {"buttoncap\n", "FatalErrorException", "line 1: List index out of range : 1 (have 1)"},
        {"border_udlr 1 2 3\n", "FatalErrorException", "line 1: List index out of range : 4 (have 4)"},
        {"frame top\n", "FatalErrorException", "line 1: List index out of range : 2 (have 2)"},
        {"font Theme::X\n{\nclass SimpleFont RovoDiz::SystemFont\nBogus 1\n}\n", "BadStateException",
         "line 4: Theme::loadFontSpec : Unknown command bogus"},
        {"font Theme::X\n{\nclass Outline x\n}\n", "FatalErrorException",
         "line 3: Can't find factory for font class 'outline'"},
        {"framestyle x\nframe top no_such_picture\n", "BadParmException",
         "line 2: Surface::loadFromFiles : resource no_such_picture not found"},
        // Mended: a block running off the end, a state or part that does not
        // exist, settings before the font exists, a block without a font,
        // caps that leave no centre, a part without pixels.
        {"font Theme::X\n{\nclass SimpleFont RovoDiz::SystemFont\n", "FatalErrorException",
         "line 1: Theme::loadFontSpec : font block Theme::X has no closing \"}\""},
        {"buttonimage Pressed pic_a\n", "BadStateException", "line 1: Theme::load : Unknown button state pressed"},
        {"buttontextoffset hover 1 1\n", "BadStateException", "line 1: Theme::load : Unknown button state hover"},
        {"frame Middle pic_a\n", "BadStateException", "line 1: Theme::load : Unknown frame part middle"},
        {"decoration corner pic_a\n", "BadStateException", "line 1: Theme::load : Unknown frame part corner"},
        {"font Theme::X\ntextcolor 1 2 3\n}\n", "BadStateException",
         "line 2: Theme::loadFontSpec : textcolor comes before the \"class\" or \"copy\" line of font block "
         "Theme::X"},
        {"font Theme::X\n{\n}\n", "BadStateException",
         "line 3: Theme::loadFontSpec : font block Theme::X ends without a \"class\" or \"copy\" line"},
        {"buttonimage normal narrow_button\nbuttoncap 10\nresizebuttons yes\n", "BadStateException",
         "line 2: Theme::load : button style '': caps 10 and 10 leave no centre in the 20 pixels of its normal "
         "picture"},
        {"resizebuttons true\nbuttonimage disabled narrow_button\nbuttoncap 2000000000\n", "BadStateException",
         "line 3: Theme::load : button style '': caps 2000000000 and 2000000000 leave no centre in the 20 pixels "
         "of its disabled picture"},
        {"buttoncap -3\n", "BadStateException", "line 1: Theme::load : negative button cap -3 -3"},
        {"frame top empty_part fixed\n", "BadStateException",
         "line 1: Theme::load : frame part top picture 'empty_part' is 0 x 4 pixels"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case reuses the name bad.theme with its own text and loads it into a new Theme.
        app.addText("bad.theme", c.text);
        Theme theme;
        try {
            theme.load("bad.theme");
            ADD_FAILURE() << "no exception";
        } catch (const TVK::Exception& e) {
            // The class name is compared by string, so a case can expect any TVK exception type
            // through the one catch of TVK::Exception.
            if (*c.exception) {
                EXPECT_STREQ(e.className(), c.exception);
            }
            const std::string expected = std::string("theme \"bad.theme\" ") + c.message;
            // Comparing only the prefix first shows where a message goes wrong even when it
            // carries more text after the expected part.
            EXPECT_EQ(std::string(e.getMessage()).substr(0, expected.size()), expected);
            if (*c.exception) {
                EXPECT_EQ(e.getMessage(), expected);
            }
        }
    }
}

struct ShortLine {
    const char* text;
    int32_t index;      // the token asked for, which is also the line's token count
};

TEST_F(ThemeLoadTest, ALineShortOfAnArgumentNamesTheTokenItLacked)
{
    // Each command with its last needed token left out, top-level and in a
    // font block whose font exists (line 3), including the arguments that
    // the font classes read.
    const ShortLine topLevel[] = {
        {"buttonstyle", 1},       {"buttonimage normal", 2},  {"buttontextoffset normal 1", 3},
        {"buttonfont", 1},        {"resizebuttons", 1},       {"tilecenter", 1},
        {"buttonsound clicked", 2}, {"framestyle", 1},        {"decoration ul", 2},
        {"defaultcursor", 1},     {"longseparator", 1},       {"shortseparator", 1},
        {"textprefix", 1},        {"sliderimages pic_a pic_b", 3}, {"sliderstyle", 1},
        {"sliderstyle FrontBack", 2}, {"sliderrange 5", 2},   {"sliderscale 0.5", 2},
        {"radiobuttonimages pic_a", 2}, {"font", 1},          {"imagecopy pic_a", 2},
        {"imageinspos pic_a center", 3},
    };
    const ShortLine inFontBlock[] = {
        {"copy", 1},         {"copysettings", 1},     {"class", 1},          {"textcolor 1 2", 3},
        {"shadowcolor 1", 2}, {"shadowoffset", 1},    {"extralinespacing", 1}, {"drawshadow", 1},
    };
    // Index 0 with "have 0" shows that a class's arguments are counted from the token after the
    // class name.
    const ShortLine classArguments[] = {
        {"class SimpleFont", 0}, {"class BitmapFont", 0}, {"class TrueType sans.ttf", 1}};
    // Only FatalErrorException is caught: any other exception leaves the lambda and gTest fails
    // the test.
    auto expectShort = [&](const std::string& text, int32_t line, int32_t index, int32_t have) {
        SCOPED_TRACE(text);
        app.addText("short.theme", text);
        Theme theme;
        try {
            theme.load("short.theme");
            ADD_FAILURE() << "no exception";
        } catch (const TVK::FatalErrorException& e) {
            EXPECT_EQ(std::string(e.getMessage()),
                      "theme \"short.theme\" line " + std::to_string(line) +
                          ": List index out of range : " + std::to_string(index) + " (have " +
                          std::to_string(have) + ")");
        }
    };
    for (const ShortLine& c : topLevel)
        expectShort(std::string(c.text) + "\n", 1, c.index, c.index);
    const std::string block = "font F\n{\nclass SimpleFont RovoDiz::SystemFont\n";
    for (const ShortLine& c : inFontBlock)
        expectShort(block + c.text + "\n}\n", 4, c.index, c.index);
    // The class's own arguments follow the class name.
    for (const ShortLine& c : classArguments)
        expectShort(std::string("font F\n") + c.text + "\n}\n", 2, c.index, c.index);
}

TEST_F(ThemeLoadTest, AMissingFileOrResourceNamedByALineStopsTheLoad)
{
    // The file itself is missing, so the expected message carries no "theme ... line" prefix.
    Theme absent;
    try {
        absent.load("absent.theme");
        ADD_FAILURE() << "a missing theme loaded";
    } catch (const TVK::ResourceException& e) {
        EXPECT_STREQ(e.getMessage(), "GameApp::getResource() : Resource 'absent.theme' not found");
    }
    // broken.ttf exists as a resource but holds text, so TrueType finds the file and then fails to
    // open it as a font.
    app.addText("broken.ttf", "no outlines in here");
    // The last message is cut at "[": only the prefix is compared, so whatever follows it is not
    // checked.
    const BadLine cases[] = {
        {"font F\nclass BitmapFont no_such_sheet\n}\n", "BadParmException",
         "line 2: Surface::loadFromFiles : resource no_such_sheet not found"},
        {"font F\nclass TrueType no_such.ttf 12\n}\n", "ResourceException",
         "line 2: GameApp::getResource() : Resource 'no_such.ttf' not found"},
        {"font F\nclass TrueType broken.ttf 12\n}\n", "ResourceException",
         "line 2: SDLTrueTypeFont::load : Can't open font broken.ttf ["},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        app.addText("missing.theme", c.text);
        Theme theme;
        try {
            theme.load("missing.theme");
            ADD_FAILURE() << "no exception";
        } catch (const TVK::Exception& e) {
            EXPECT_STREQ(e.className(), c.exception);
            const std::string expected = std::string("theme \"missing.theme\" ") + c.message;
            EXPECT_EQ(std::string(e.getMessage()).substr(0, expected.size()), expected);
        }
    }
}

TEST_F(ThemeLoadTest, ButtonLinesSetTheCurrentStyle)
{
    // Commands, states and style names are written in mixed case, and "buttonstyle FANCY" selects
    // the style begun as "Fancy" again.
    TVK::SmartPtr<Theme> theme = loadTheme("ButtonStyle Fancy\n"
                                           "BUTTONIMAGE Normal pic_a\n"
                                           "buttoncap 4\n"
                                           "resizebuttons no\n"
                                           "tilecenter yes\n"
                                           "buttonstyle plain\n"
                                           "buttoncap 2 3\n"
                                           "resizebuttons FALSE\n"
                                           "tilecenter True\n"
                                           "buttonfont Theme::Small\n"
                                           "buttonstyle FANCY\n"
                                           "buttontextoffset highlight -2 5\n");
    // A single cap value sets both nCapLeft and nCapRight, as the 4 and 4 below show, while
    // "buttoncap 2 3" sets them apart.
    ButtonStyle* fancy = theme->getButtonStyle("fancy");
    EXPECT_EQ(fancy->lImage[BUTTON_NORMAL], app.getImage("pic_a"));
    EXPECT_EQ(fancy->nCapLeft, 4);
    EXPECT_EQ(fancy->nCapRight, 4);
    // Only "false" turns resizing off and only "true" turns tiling on.
    EXPECT_TRUE(fancy->bResize);
    EXPECT_FALSE(fancy->bTileCenter);
    // Selecting the style again kept what its first lines set.
    EXPECT_EQ(fancy->lTextOffsetX[BUTTON_HIGHLIGHT], -2);
    EXPECT_EQ(fancy->lTextOffsetY[BUTTON_HIGHLIGHT], 5);
    // "buttonfont" stores the font's name as given, not a font object.
    ButtonStyle* plain = theme->getButtonStyle("Plain");
    EXPECT_EQ(plain->nCapLeft, 2);
    EXPECT_EQ(plain->nCapRight, 3);
    EXPECT_FALSE(plain->bResize);
    EXPECT_TRUE(plain->bTileCenter);
    EXPECT_EQ(plain->sFont, "Theme::Small");
    // The style "" exists though no line named it.
    EXPECT_TRUE(theme->hasButtonStyle(""));
}

TEST_F(ThemeLoadTest, FrameLinesFillTheCurrentFrameStyle)
{
    // The first "frame top" line comes before any framestyle and so goes to the style "".
    TVK::SmartPtr<Theme> theme = loadTheme("frame top pic_a\n"
                                           "framestyle box\n"
                                           "frame left pic_a\n"
                                           "framestyle Box\n"
                                           "FRAME TOP pic_a\n"
                                           "frame top pic_b Fixed\n"
                                           "frame Down pic_b\n"
                                           "decoration ul pic_a ignoresize\n"
                                           "decoration ul pic_b\n"
                                           "framestyle given\n"
                                           "frame back pic_a\n"
                                           "border_udlr 1 2 3 4\n");
    EXPECT_TRUE(theme->hasFrameEdges(""));
    FrameStyle* box = theme->getFrameStyle("BOX");
    // The second "framestyle box" started a new, empty style.
    EXPECT_FALSE(box->lFramePart[FRAME_LEFT]);
    // The later "frame top" line replaced the part, yet both pictures stay as variants, the first
    // one at index 0.
    EXPECT_EQ(box->lFramePart[FRAME_TOP], app.getImage("pic_b"));
    ASSERT_EQ(box->lFrameVariants[FRAME_TOP].getLength(), 2);
    EXPECT_EQ(box->lFrameVariants[FRAME_TOP].at(0), app.getImage("pic_a"));
    // The fixed flag follows the last line for that part; bottom, given without "Fixed", stays
    // free.
    EXPECT_TRUE(box->bFrameFixed[FRAME_TOP]);
    EXPECT_FALSE(box->bFrameFixed[FRAME_BOTTOM]);
    // "Down" is accepted as the bottom part.
    EXPECT_EQ(box->lFramePart[FRAME_BOTTOM], app.getImage("pic_b"));
    // Decorations keep the order of their lines, each with its own ignoresize flag.
    ASSERT_EQ(box->lDecorations[FRAME_UL].getLength(), 2);
    EXPECT_TRUE(box->lDecorations[FRAME_UL].at(0)->bIgnoreSize);
    EXPECT_FALSE(box->lDecorations[FRAME_UL].at(1)->bIgnoreSize);
    // Borders from the part sizes, unless given.
    EXPECT_EQ(box->rBorder, Rect(0, 10, 0, 10));
    // border_udlr gives up 1, down 2, left 3, right 4, stored as left, top, right, bottom.
    EXPECT_EQ(theme->getFrameBorder("given"), Rect(3, 1, 4, 2));
    EXPECT_TRUE(theme->isFrameBackOnly("given"));
}

TEST_F(ThemeLoadTest, FontBlocksConfigureTheirFont)
{
    TVK::SmartPtr<Theme> theme = loadTheme("font Theme::Base\n"
                                           "{\n"
                                           "class SimpleFont RovoDiz::SystemFont\n"
                                           "textcolor 10 20 30\n"
                                           "shadowcolor 40 50 60\n"
                                           "shadowoffset 2\n"
                                           "extralinespacing 3\n"
                                           "drawshadow TRUE\n"
                                           "}\n"
                                           "font Theme::Copy\n"
                                           "copy Theme::Base\n"
                                           "drawshadow yes\n"
                                           "}\n"
                                           "font Theme::Settings\n"
                                           "CLASS BitmapFont RovoDiz::SystemFont\n"
                                           "copysettings Theme::Base\n"
                                           "}\n");
    TVK::SmartPtr<Font> base = theme->getFont("Theme::Base");
    EXPECT_EQ(base->getTextColor(), Color(10, 20, 30, 255));
    EXPECT_EQ(base->getShadowColor(), Color(40, 50, 60, 255));
    EXPECT_EQ(base->getShadowOffset(), 2);
    EXPECT_EQ(base->getExtraLineSpacing(), 3);
    EXPECT_TRUE(base->getDrawShadow());
    TVK::SmartPtr<Font> copy = theme->getFont("Theme::Copy");
    // The copy is its own font object, not the one its block copied.
    EXPECT_NE(copy, base);
    EXPECT_EQ(copy->getTextColor(), Color(10, 20, 30, 255));
    // Only "TRUE" turned the base's shadow on; "yes" in the copy's block leaves it off.
    EXPECT_FALSE(copy->getDrawShadow());
    TVK::SmartPtr<Font> settings = theme->getFont("Theme::Settings");
    // The class line decides the class; copysettings brings the settings, such as the shadow
    // offset of 2, without changing it.
    EXPECT_TRUE(dynamic_cast<BitmapFont*>(settings.get()));
    EXPECT_EQ(settings->getShadowOffset(), 2);
    // Font names are matched without regard to case, and "System::DefaultFont" is expected to give
    // the same object as Theme::Base here.
    EXPECT_EQ(theme->getFont("theme::base"), theme->getFont("System::DefaultFont"));
}

TEST_F(ThemeLoadTest, TextAlignWordsAddUpAndJustifyStartsAgain)
{
    struct Case {
        const char* words;
        int32_t flags;
    } cases[] = {{"left top", Font::ALIGN_LEFT | Font::ALIGN_TOP},
                 {"justify top", Font::ALIGN_JUSTIFY | Font::ALIGN_TOP},
                 {"top justify", Font::ALIGN_JUSTIFY},
                 {"", 0},
                 {"Middle", Font::ALIGN_CENTER},
                 {"right bottom vcenter", Font::ALIGN_RIGHT | Font::ALIGN_BOTTOM | Font::ALIGN_VCENTER},
                 {"hcenter sideways", Font::ALIGN_HCENTER}};
    // The words are ORed together, "justify" clears what came before it, unknown words such as
    // "sideways" add nothing and no words give 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        TVK::SmartPtr<Theme> theme = loadTheme(std::string("font F\nclass SimpleFont RovoDiz::SystemFont\n"
                                                           "textalign ") +
                                               c.words + "\n}\n");
        EXPECT_EQ(theme->getFont("F")->getAlignment(), c.flags);
    }
}

TEST_F(ThemeLoadTest, PictureAndSliderLinesSetTheThemesPictures)
{
    TVK::SmartPtr<Image> cursor = cachePicture("cursor", 16, 16);
    cursor->setHotspot(1, 1);
    // Without coordinates the defaultcursor line leaves the picture's hotspot at 1, 1.
    TVK::SmartPtr<Theme> plain = loadTheme("defaultcursor cursor\n", "a.theme");
    EXPECT_EQ(cursor->getHotspotX(), 1);
    EXPECT_EQ(plain->getDefaultCursor(), cursor);

    // The coordinates 4 7 are written to the cached cursor picture itself, so the check below
    // reads them from cursor.
    TVK::SmartPtr<Theme> theme = loadTheme("defaultcursor cursor 4 7\n"
                                           "longseparator pic_a\n"
                                           "textprefix Sample::\n"
                                           "sliderimages pic_a pic_b cursor\n"
                                           "SliderStyle FrontBack slider_back\n"
                                           "sliderrange 5 95\n"
                                           "sliderscale 0.5 1.5\n"
                                           "radiobuttonimages pic_b pic_a\n"
                                           "imagecopy pic_a pic_copy\n"
                                           "imageinspos pic_b center bottom-2\n");
    EXPECT_EQ(cursor->getHotspotY(), 7);
    // There is no shortseparator line, yet the short separator is expected to be pic_a, the long
    // separator's picture.
    EXPECT_EQ(theme->getShortSeparator(), app.getImage("pic_a"));
    EXPECT_EQ(theme->getTextPrefix(), "Sample::");
    TVK::SmartPtr<Image> empty, full, thumb, unchecked, checked;
    theme->getSliderImages(&empty, &full, &thumb);
    EXPECT_EQ(full, app.getImage("pic_b"));
    EXPECT_EQ(thumb, cursor);
    // FrontBack is reported as slider style 1, with the picture name from its line kept as a
    // string.
    EXPECT_EQ(theme->getSliderStyle(), 1);
    EXPECT_EQ(theme->getSliderStyleImage(), "slider_back");
    int32_t start, end;
    EXPECT_TRUE(theme->getSliderRange(&start, &end));
    EXPECT_EQ(start, 5);
    float low, high;
    theme->getSliderScale(&low, &high);
    EXPECT_FLOAT_EQ(low, 0.5f);
    EXPECT_FLOAT_EQ(high, 1.5f);
    theme->getRadioButtonImages(&unchecked, &checked);
    EXPECT_EQ(unchecked, app.getImage("pic_b"));
    // imagecopy caches a new picture under pic_copy: a separate object of pic_a's 20-pixel width.
    TVK::SmartPtr<Image> copy = app.getImage("pic_copy");
    EXPECT_NE(copy, app.getImage("pic_a"));
    EXPECT_EQ(copy->getWidth(), 20);
    // "center" on the 30-wide pic_b gives x 15 and "bottom-2" on its height of 10 gives y 8.
    EXPECT_EQ(app.getImage("pic_b")->getHotspotX(), 15);
    EXPECT_EQ(app.getImage("pic_b")->getHotspotY(), 8);
}

} // namespace

// Frame pictures: fitting a size to a frame style, drawing the frame, the
// cache, and the style mistakes that must fail instead of dividing by zero
// or growing an edge for ever.
#include "theme.h"

#include "audiodriver.h"
#include "image.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Color RED(200, 0, 0, 255);
const Color GREEN(0, 160, 0, 255);
const Color BLUE(0, 0, 220, 255);
const Color YELLOW(230, 220, 0, 255);
const Color GREY(90, 90, 90, 255);

// Pictures to measure: corners 10 x 10, middles 30 long, sides 8 long (6 for
// the odd one), edges 10 thick, a 16 x 16 back.
class ThemeFramesTest : public UiTest {
protected:
    ThemeFramesTest()
    {
        cachePicture("c10", 10, 10, RED);
        cachePicture("m30", 30, 10, BLUE);
        cachePicture("y30", 30, 10, YELLOW);
        cachePicture("s8", 8, 10, GREEN);
        cachePicture("s6", 6, 10, GREEN);
        cachePicture("vm30", 10, 30, BLUE);
        cachePicture("vs8", 10, 8, GREEN);
        cachePicture("bk", 16, 16, GREY);
        cachePicture("big", 400, 400, YELLOW);
        cachePicture("small", 5, 5, BLUE);
        cachePicture("wide", 70, 30, YELLOW);
    }

    // The three fixed edges other than the top, and the back.
    static std::string fixedExceptTop()
    {
        return "frame ll c10\nframe lr c10\n"
               "frame bottom m30 fixed\nframe bl s8 fixed\nframe br s8 fixed\n"
               "frame left vm30 fixed\nframe lt vs8 fixed\nframe lb vs8 fixed\n"
               "frame right vm30 fixed\nframe rt vs8 fixed\nframe rb vs8 fixed\n"
               "frame back bk\n";
    }
    static std::string fixedTop()
    {
        return "frame ul c10\nframe ur c10\nframe top m30 fixed\nframe tl s8 fixed\nframe tr s8 fixed\n";
    }
    static std::string freeStyle()
    {
        return "frame ul c10\nframe ur c10\nframe ll c10\nframe lr c10\nframe top m30\nframe bottom m30\n"
               "frame left vm30\nframe right vm30\nframe back bk\n";
    }
};

// The colour runs of one picture row, as "r,g,b x count".
std::vector<std::string> runs(Image* picture, int32_t y)
{
    std::vector<std::string> out;
    std::string last;
    int32_t count = 0;
    for (int32_t x = 0; x <= picture->getWidth(); ++x) {
        const std::string colour = x < picture->getWidth() ? pixelAt(picture, x, y) : "";
        if (colour == last) {
            ++count;
            continue;
        }
        if (count)
            out.push_back(last + " x" + std::to_string(count));
        last = colour;
        count = 1;
    }
    return out;
}

TEST_F(ThemeFramesTest, AFixedEdgeGrowsByAMiddlePieceThenPairsOfSidePieces)
{
    TVK::SmartPtr<Theme> theme = loadTheme("framestyle fixed\n" + fixedTop() + fixedExceptTop());
    // 20, then 50 with the middle piece, then 66, 82, 98 and 114.
    int32_t width = 100, height = 100;
    theme->fitFrameSize(&width, &height, "Fixed");
    EXPECT_EQ(width, 114);
    EXPECT_EQ(height, 114);

    TVK::SmartPtr<Image> frame = theme->createFrameImage(100, 100, "fixed");
    ASSERT_EQ(frame->getWidth(), 114);
    EXPECT_EQ(runs(frame.get(), 5), (std::vector<std::string>{"200,0,0,255 x10", "0,160,0,255 x32",
                                                                "0,0,220,255 x30", "0,160,0,255 x32",
                                                                "200,0,0,255 x10"}));
    // Both sizes fit to 114 x 114: one picture, drawn once.
    EXPECT_EQ(theme->createFrameImage(105, 110, "fixed"), frame);
    EXPECT_EQ(app.getImage("Frm::fixed::114x114"), frame);
}

TEST_F(ThemeFramesTest, TheDefaultFrameKeepsAnySizeAndDrawsItsEdges)
{
    Theme theme;
    int32_t width = 50, height = 30;
    theme.fitFrameSize(&width, &height, "System::DefaultFrame");
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 30);
    // A theme that was never loaded has no style "" to consult: the drawn
    // style's own edges decide.
    TVK::SmartPtr<Image> frame = theme.createFrameImage(50, 30, "System::DefaultFrame");
    EXPECT_EQ(frame->getWidth(), 50);
    EXPECT_EQ(frame->getHeight(), 30);
    EXPECT_EQ(pixelAt(frame.get(), 25, 2), "128,128,128,255");
    EXPECT_EQ(pixelAt(frame.get(), 48, 27), "128,128,128,255");
    EXPECT_EQ(pixelAt(frame.get(), 25, 15), "0,0,0,255");
}

TEST_F(ThemeFramesTest, InconsistentFixedEdgesFailWithTheirCheck)
{
    struct Case {
        std::string top;
        const char* check;
    } cases[] = {
        {"frame ul c10\nframe ur c10\nframe top m30\nframe tl s8 fixed\nframe tr s8 fixed\n",
         "pStyle->bFrameFixed[nMid] || isNULL(pStyle->lFramePart[nMid])"},
        {"frame ul c10\nframe ur c10\nframe top m30 fixed\nframe tl s8 fixed\n",
         "isNULL(pStyle->lFramePart[nLSide]) == isNULL(pStyle->lFramePart[nRSide])"},
        {"frame ul c10\nframe ur c10\nframe top m30 fixed\nframe tl s8 fixed\nframe tr s8\n",
         "pStyle->bFrameFixed[nLSide] == pStyle->bFrameFixed[nRSide]"},
        {"frame ul c10\nframe ur c10\nframe top m30 fixed\nframe tl s8 fixed\nframe tr s6 fixed\n",
         "lSide1Size[bIsY] == lSide2Size[bIsY]"},
        {"frame ur c10\nframe top m30 fixed\n", "notNULL(pStyle->lFramePart[nLCorner])"},
        {"frame ul c10\nframe ur c10\nframe top m30\n", "nTopW == nBotW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        TVK::SmartPtr<Theme> theme = loadTheme("framestyle odd\n" + c.top + fixedExceptTop());
        int32_t width = 100, height = 100;
        try {
            theme->fitFrameSize(&width, &height, "odd");
            ADD_FAILURE() << "no exception";
        } catch (const TVK::AssertFailException& e) {
            EXPECT_STREQ(e.getMessage(), c.check);
        }
        EXPECT_THROW(theme->createFrameImage(100, 100, "odd"), TVK::AssertFailException);
        EXPECT_FALSE(app.isImageCached("Frm::odd::100x100"));
    }
}

TEST_F(ThemeFramesTest, AStyleMissingAPartItDrawsFailsNamingItAndItsLine)
{
    // Found when the frame is drawn; the message points at the line of the
    // theme file that began the style.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        // A free edge without a middle piece would divide by zero.
        {"frame ul c10\nframe ur c10\nframe ll c10\nframe lr c10\nframe bottom m30\nframe left vm30\n"
         "frame right vm30\nframe back bk\n",
         "theme \"test.theme\" line 2: Theme : frame style 'broken' has no top picture"},
        {"frame ul c10\nframe ur c10\nframe ll c10\nframe top m30\nframe bottom m30\nframe left vm30\n"
         "frame right vm30\nframe back bk\n",
         "theme \"test.theme\" line 2: Theme : frame style 'broken' has no lr picture"},
        {"frame ul c10\nframe ur c10\nframe ll c10\nframe lr c10\nframe top m30\nframe bottom m30\n"
         "frame left vm30\nframe right vm30\n",
         "theme \"test.theme\" line 2: Theme : frame style 'broken' has no back picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TVK::SmartPtr<Theme> theme = loadTheme("# a style without its top\nframestyle broken\n" + c.text);
        try {
            theme->createFrameImage(80, 60, "broken");
            ADD_FAILURE() << "no exception";
        } catch (const TVK::BadStateException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
    }
    // The style "" begins with its first frame line.
    TVK::SmartPtr<Theme> theme = loadTheme("buttoncap 2\nframe ul c10\nframe back bk\n");
    try {
        theme->createFrameImage(80, 60, "");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::BadStateException& e) {
        EXPECT_STREQ(e.getMessage(), "theme \"test.theme\" line 2: Theme : frame style '' has no top picture");
    }
}

TEST_F(ThemeFramesTest, AFixedPartWithoutExtentFailsInsteadOfGrowingForEver)
{
    TVK::SmartPtr<Theme> theme =
        loadTheme("framestyle thin\nframe ul c10\nframe ur c10\nframe top m30 fixed\n" + fixedExceptTop());
    TVK::SmartPtr<Image> empty = app.createImage(4, 10, false);
    empty->setCanvas(0, 0, 0, 10);
    theme->setFramePart(theme->getFrameStyle("thin"), "top", empty, true);
    int32_t width = 100, height = 100;
    EXPECT_THROW(theme->fitFrameSize(&width, &height, "thin"), TVK::BadStateException);
}

TEST_F(ThemeFramesTest, TheSampleFramePutsItsCornersAtTheCornersOnce)
{
    app.mountSampleTheme();
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("sample.theme");
    TVK::SmartPtr<Image> frame = theme->createFrameImage(200, 100, "");
    ASSERT_EQ(frame->getWidth(), 200);
    ASSERT_EQ(frame->getHeight(), 100);
    struct Corner {
        const char* name;
        int32_t x;
        int32_t y;
    } corners[] = {{"frm_ul", 0, 0}, {"frm_ur", 188, 0}, {"frm_ll", 0, 88}, {"frm_lr", 188, 88}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        TVK::SmartPtr<Image> piece = app.getImage(c.name);
        ASSERT_EQ(piece->getWidth(), 12);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x)
                ASSERT_EQ(pixelAt(frame.get(), c.x + x, c.y + y), pixelAt(piece.get(), x, y)) << x << "," << y;
    }
    EXPECT_EQ(theme->createFrameImage(200, 100, ""), frame);
}

TEST_F(ThemeFramesTest, EachStyleDrawsByItsOwnEdges)
{
    // The sample theme's "" style has edges and "Plain" only a back: the
    // back-only style draws its back and nothing else.
    app.mountSampleTheme();
    TVK::SmartPtr<Theme> sample(new Theme());
    sample->load("sample.theme");
    TVK::SmartPtr<Image> plain = sample->createFrameImage(40, 20, "Plain");
    EXPECT_EQ(pixelAt(plain.get(), 0, 0), pixelAt(app.getImage("orn_back").get(), 0, 0));

    // And a style with edges gets them though "" has none.
    TVK::SmartPtr<Theme> theme = loadTheme("frame back bk\nframestyle boxed\n" + freeStyle());
    TVK::SmartPtr<Image> boxed = theme->createFrameImage(60, 40, "boxed");
    EXPECT_EQ(pixelAt(boxed.get(), 0, 0), "200,0,0,255");
    EXPECT_EQ(pixelAt(boxed.get(), 30, 5), "0,0,220,255");
    EXPECT_EQ(pixelAt(boxed.get(), 30, 20), "90,90,90,255");
}

TEST_F(ThemeFramesTest, CornerDecorationsThatDoNotFitAreSkipped)
{
    TVK::SmartPtr<Theme> theme = loadTheme("framestyle deco\n" + freeStyle() +
                                           "decoration ul big\ndecoration ul small\ndecoration ur big\n"
                                           "decoration lr wide ignoresize\n");
    TVK::SmartPtr<Image> frame = theme->createFrameImage(60, 40, "deco");
    // Whichever upper-left decoration is tried first, the small one is drawn;
    // the upper-right corner has none that fits; the wide one may ignore the
    // size and hangs from the lower-right corner.
    EXPECT_EQ(pixelAt(frame.get(), 0, 0), "0,0,220,255");
    EXPECT_EQ(pixelAt(frame.get(), 6, 6), "200,0,0,255");
    EXPECT_EQ(pixelAt(frame.get(), 55, 5), "200,0,0,255");
    EXPECT_EQ(pixelAt(frame.get(), 59, 39), "230,220,0,255");
    EXPECT_EQ(pixelAt(frame.get(), 0, 10), "230,220,0,255");
}

TEST_F(ThemeFramesTest, EdgePiecesPickAmongTheVariantsOfTheirPart)
{
    seedPickRandom(7);
    TVK::SmartPtr<Theme> theme = loadTheme("framestyle mixed\n" + freeStyle() + "frame top y30\n");
    theme->setFrameCaching(false);
    TVK::SmartPtr<Image> frame = theme->createFrameImage(620, 40, "mixed");
    // 20 pieces of 30 along the top: both pictures show.
    const std::vector<std::string> top = runs(frame.get(), 5);
    bool blue = false, yellow = false;
    for (const std::string& run : top) {
        blue = blue || run.rfind("0,0,220,255", 0) == 0;
        yellow = yellow || run.rfind("230,220,0,255", 0) == 0;
    }
    EXPECT_TRUE(blue && yellow);
    EXPECT_NE(theme->createFrameImage(620, 40, "mixed"), frame);
    EXPECT_FALSE(app.isImageCached("Frm::mixed::620x40"));
}

} // namespace

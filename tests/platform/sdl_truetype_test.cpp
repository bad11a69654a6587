// TrueType text through SDL_ttf, in DejaVu Sans from the system's fonts.
#include "sdl_truetype.h"

#include "label.h"
#include "sdlfixtures.h"

#include "font.h"
#include "image.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/resourcefile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const Color BACKGROUND(0, 0, 255);
const Color RED(255, 0, 0);
const Color GREEN(0, 255, 0);

TVK::List<TVK::String> words(std::initializer_list<const char*> items)
{
    TVK::List<TVK::String> out;
    for (const char* item : items)
        out.append(item);
    return out;
}

class SDLTrueTypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.addResource("dejavusans.ttf", dejaVuSans());
        app.start();
    }

    TVK::SmartPtr<SDLTrueTypeFont> font(int size, int style = 0)
    {
        TVK::SmartPtr<SDLTrueTypeFont> f(new SDLTrueTypeFont());
        f->load("dejavusans.ttf", size, style);
        return f;
    }
    // An opaque picture in the background colour.
    TVK::SmartPtr<Image> canvas(int w, int h)
    {
        TVK::SmartPtr<Image> image = app.createImage(w, h, false);
        image->fill(BACKGROUND);
        return image;
    }
    static Color at(Image* image, int x, int y)
    {
        image->lock();
        const Color c = image->getPixel(x, y);
        image->unlock();
        return c;
    }

    TempLog log;
    Journal journal;
    SDLTestApp app{&journal, false};
};

TEST_F(SDLTrueTypeTest, WidthIsTheWidestLineAndHeightTheFaces)
{
    TVK::SmartPtr<SDLTrueTypeFont> f = font(16);
    const int32_t a = f->getTextWidth("a");
    const int32_t bb = f->getTextWidth("bb");
    const int32_t x = f->getTextWidth("x");
    ASSERT_GT(a, 0);
    ASSERT_GT(bb, a);
    EXPECT_EQ(f->getTextWidth("a\nbb\n"), bb);
    EXPECT_EQ(f->getTextWidth("\n\nx"), x);
    EXPECT_EQ(f->getTextWidth(""), 0);
    EXPECT_EQ(f->getTextWidth(nullptr), 0);
    EXPECT_EQ(f->getLineHeight(), TTF_FontHeight(f->getHandle()));
    EXPECT_GE(f->getLineHeight(), 16);
    EXPECT_GT(font(32)->getLineHeight(), f->getLineHeight());
    EXPECT_TRUE(f->hasGlyph(0x263a));
}

TEST_F(SDLTrueTypeTest, TextLandsInsideItsMeasuredBox)
{
    TVK::SmartPtr<SDLTrueTypeFont> f = font(16);
    f->setDrawShadow(false);
    f->setTextColor(RED);
    TVK::SmartPtr<Image> image = canvas(120, 40);
    f->drawString(image, 5, 3, "Hello");

    const int32_t w = f->getTextWidth("Hello");
    const int32_t h = f->getLineHeight();
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (at(image.get(), x, y) == BACKGROUND)
                continue;
            ++inked;
            EXPECT_TRUE(x >= 5 && x < 5 + w && y >= 3 && y < 3 + h) << "ink at " << x << "," << y;
        }
    }
    EXPECT_GT(inked, 20);
}

TEST_F(SDLTrueTypeTest, TheShadowFallsOnePixelRightAndDownUnderTheText)
{
    TVK::SmartPtr<SDLTrueTypeFont> f = font(20);
    f->setDrawShadow(false);
    f->setTextColor(RED);
    TVK::SmartPtr<Image> plain = canvas(40, 40);
    f->drawString(plain, 10, 5, "I");

    f->setDrawShadow(true);
    f->setShadowOffset(1);
    f->setShadowColor(RED);
    f->setTextColor(GREEN);
    TVK::SmartPtr<Image> shadowed = canvas(40, 40);
    f->drawString(shadowed, 10, 5, "I");

    // Fully covered pixels; SDL's blend may leave a level or two of the
    // background in them.
    auto is = [](const Color& c, const Color& want) {
        return std::abs(c.red - want.red) <= 4 && std::abs(c.green - want.green) <= 4 &&
               std::abs(c.blue - want.blue) <= 4;
    };
    int solid = 0;
    for (int y = 0; y < 39; ++y) {
        for (int x = 0; x < 39; ++x) {
            if (!is(at(plain.get(), x, y), RED))
                continue;
            ++solid;
            // The text is drawn after its shadow, so it stays on top.
            EXPECT_TRUE(is(at(shadowed.get(), x, y), GREEN)) << x << "," << y;
            if (at(plain.get(), x + 1, y + 1) == BACKGROUND) {
                EXPECT_TRUE(is(at(shadowed.get(), x + 1, y + 1), RED)) << x + 1 << "," << y + 1;
            }
        }
    }
    EXPECT_GT(solid, 10);

    // An empty text draws neither, nor does one of zero width, for which
    // SDL_ttf renders no surface at all.
    TVK::SmartPtr<Image> untouched = canvas(8, 8);
    f->drawString(untouched, 0, 0, "");
    f->drawString(untouched, 0, 0, nullptr);
    f->drawString(untouched, 0, 0, "\xE2\x80\x8B");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(untouched.get(), x, y), BACKGROUND);
}

// The fault: a text wider than one SDL surface may be (a name of a thousand
// characters read from a file) rendered no surface, and the picture made of
// it failed. Both of its ends are drawn where they belong.
TEST_F(SDLTrueTypeTest, ATextWiderThanASurfaceIsDrawnWhole)
{
    TVK::SmartPtr<SDLTrueTypeFont> f = font(16);
    f->setDrawShadow(false);
    f->setTextColor(RED);
    const std::string text = "\xC3\x89" + std::string(1998, 'W') + "\xC3\x89";
    const int32_t w = f->getTextWidth(text.c_str());
    ASSERT_GT(w, 16384);
    const int32_t h = f->getLineHeight();
    // Its head at the canvas's left edge, then its tail at the right edge.
    for (const int32_t x : {0, 200 - w}) {
        SCOPED_TRACE(x);
        TVK::SmartPtr<Image> image = canvas(200, h);
        ASSERT_NO_THROW(f->drawString(image, x, 0, text.c_str()));
        int inked = 0;
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < 200; ++i)
                inked += at(image.get(), i, y) == BACKGROUND ? 0 : 1;
        EXPECT_GT(inked, 100);
    }
}

// A label of such a text: its picture is as wide as a picture may be, and
// shows the text's head.
TEST_F(SDLTrueTypeTest, ALabelOfATextWiderThanAnyPictureShowsItsHead)
{
    TVK::SmartPtr<SDLTrueTypeFont> f = font(16);
    f->setDrawShadow(false);
    f->setTextColor(RED);
    TVK::SmartPtr<Label> label;
    ASSERT_NO_THROW(label = new Label((std::string(3000, 'W')).c_str()));
    label->setFont(f);
    ASSERT_NO_THROW(label->updateImage());
    Image* picture = label->getImage().get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 16383);
    int inked = 0;
    for (int y = 0; y < picture->getHeight(); ++y)
        for (int x = 0; x < 40; ++x)
            inked += at(picture, x, y).alpha == 0 ? 0 : 1;
    EXPECT_GT(inked, 20);
}

TEST_F(SDLTrueTypeTest, TheFactoryReadsNameSizeAndStyleWords)
{
    TVK::SmartPtr<Font> made = createFont("TrueType", words({"dejavusans.ttf", "12", "bold", "underline", "shiny"}));
    SDLTrueTypeFont* tt = dynamic_cast<SDLTrueTypeFont*>(made.get());
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(tt->getPointSize(), 12);
    EXPECT_EQ(TTF_GetFontStyle(tt->getHandle()), TTF_STYLE_BOLD | TTF_STYLE_UNDERLINE);

    // Clones share the face, so they draw bold and underlined too.
    made->setTextColor(RED);
    TVK::SmartPtr<Font> copy = made->clone();
    SDLTrueTypeFont* ttCopy = dynamic_cast<SDLTrueTypeFont*>(copy.get());
    ASSERT_NE(ttCopy, nullptr);
    EXPECT_EQ(ttCopy->getHandle(), tt->getHandle());
    EXPECT_EQ(ttCopy->getPointSize(), 12);
    EXPECT_EQ(copy->getTextColor(), RED);

    try {
        createFont("TrueType", words({"dejavusans.ttf"}));
        FAIL() << "a font without a size was made";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "List index out of range : 1 (have 1)");
    }
}

TEST_F(SDLTrueTypeTest, TheLastFaceShutsSDLTtfDownAndTheNextStartsItAgain)
{
    ASSERT_EQ(SDLTTFData::getUseCount(), 0);
    {
        TVK::SmartPtr<SDLTrueTypeFont> first = font(12);
        TVK::SmartPtr<Font> clone = first->clone();
        TVK::SmartPtr<SDLTrueTypeFont> second = font(14);
        EXPECT_EQ(SDLTTFData::getUseCount(), 2);
        EXPECT_EQ(TTF_WasInit(), 1);
        first.reset();
        EXPECT_EQ(SDLTTFData::getUseCount(), 2);
        second.reset();
        EXPECT_EQ(SDLTTFData::getUseCount(), 1);
        EXPECT_GT(clone->getTextWidth("still open"), 0);
    }
    EXPECT_EQ(SDLTTFData::getUseCount(), 0);
    EXPECT_EQ(TTF_WasInit(), 0);
    EXPECT_GT(font(12)->getLineHeight(), 0);
    EXPECT_EQ(TTF_WasInit(), 0);
}

// Faces of one font file in a pack share its bytes; a name is still looked
// up anew each time, so a pack mounted in front with the same name wins.
TEST_F(SDLTrueTypeTest, FacesOfAPackedFontShareItsBytesButEachLoadFindsTheNameAnew)
{
    const std::string folder = "/tmp/rovodiz-ttf-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const auto writePack = [&folder](const char* file, const std::string& bytes) {
        const std::string path = folder + "/" + file;
        TVK::ResourceFileCompiler compiler(TVK::SmartPtr<TVK::Stream>(new TVK::File(path.c_str(), 2)));
        compiler.begin();
        TVK::MemStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
        compiler.addResource(&source, "face.ttf");
        compiler.finish();
        return path;
    };
    const std::string fonts = writePack("fonts.dat", dejaVuSans());
    const std::string broken = writePack("broken.dat", "no outlines in here");
    app.addResourceFile(fonts.c_str(), false);

    TVK::SmartPtr<SDLTrueTypeFont> small(new SDLTrueTypeFont());
    small->load("face.ttf", 12, 0);
    TVK::SmartPtr<SDLTrueTypeFont> large(new SDLTrueTypeFont());
    large->load("face.ttf", 24, 0);
    EXPECT_GT(large->getLineHeight(), small->getLineHeight());

    app.addResourceFile(broken.c_str(), true);
    SDLTrueTypeFont front;
    EXPECT_THROW(front.load("face.ttf", 12, 0), TVK::ResourceException);
    small.reset();
    EXPECT_GT(large->getTextWidth("still readable"), 0);
    std::filesystem::remove_all(folder);
}

TEST_F(SDLTrueTypeTest, FontsThatCannotOpenRaiseExceptions)
{
    // SDL_ttf's null handle used to reach the measuring and drawing calls.
    app.addResource("broken.ttf", "no outlines in here");
    SDLTrueTypeFont broken;
    try {
        broken.load("broken.ttf", 12, 0);
        FAIL() << "a broken font opened";
    } catch (const TVK::ResourceException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("SDLTrueTypeFont::load : Can't open font broken.ttf ["),
                  std::string::npos)
            << e.getMessage();
    }
    EXPECT_EQ(SDLTTFData::getUseCount(), 0);
    EXPECT_THROW(broken.getTextWidth("x"), TVK::BadStateException);
    EXPECT_THROW(broken.load("missing.ttf", 12, 0), TVK::ResourceException);
    EXPECT_THROW(broken.load("dejavusans.ttf", 0, 0), TVK::BadParmException);
    EXPECT_THROW(broken.load("dejavusans.ttf", 100000, 0), TVK::BadParmException);
}

} // namespace

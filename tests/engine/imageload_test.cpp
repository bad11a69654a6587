// Pictures by name: ".subimage" views and ".spec" canvases through
// Image::loadByName, and the views made from a picture.
#include "image.h"

#include "gameapp.h"
#include "probemode.h"
#include "resourceimages.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using ::testing::HasSubstr;

namespace {

class ImageLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pTexts = new TVK::MemoryResourceProvider();
        // The in-memory provider is added before start, so it is already in place when the
        // application starts.
        app.addResourceProvider(m_pTexts, false);
        app.start();
    }
    void add(const char* name, const std::string& text)
    {
        // The text is copied into a malloc'd buffer and passed to the Resource together with its
        // length.
        void* bytes = malloc(text.size());
        memcpy(bytes, text.data(), text.size());
        m_pTexts->addResource(name, TVK::SmartPtr<TVK::Resource>(
                                         new TVK::Resource(static_cast<int32_t>(text.size()), bytes, true)));
    }
    // The exception text of loading the picture.
    template <class E>
    std::string failure(const char* name)
    {
        // Returns the message of an E thrown by getImage. An exception of another type propagates
        // and fails the test. When nothing is thrown, the fixed text makes any message comparison
        // fail.
        try {
            app.getImage(name);
        } catch (const E& e) {
            return e.getMessage();
        }
        return "(no exception of that kind)";
    }

    TempLog log;
    Journal journal;
    ResourceImageApp app{&journal};
    TVK::MemoryResourceProvider* m_pTexts = nullptr;   // owned by the application
};

TEST_F(ImageLoadTest, ASubImageAndASpecMakeAViewOnACanvas)
{
    // A .subimage holds a parent name then x, y, w and h. In the .spec, '#' lines are skipped, and
    // of the two vcanvas lines it is the second that applies: canvas width and height, then
    // picture x and y.
    add("glyph.subimage", "RovoDiz::SystemFont 2 1 10 14\n");
    add("glyph.spec", "# trimmed art\nvcanvas 10 10 0 0\nvcanvas 40 30 5 6\n");

    TVK::SmartPtr<Image> sheet = app.getImage("RovoDiz::SystemFont");
    TVK::SmartPtr<Image> glyph = app.getImage("glyph");

    EXPECT_STREQ(glyph->getName().c_str(), "glyph");
    EXPECT_EQ(glyph->getWidth(), 40);
    EXPECT_EQ(glyph->getHeight(), 30);
    EXPECT_EQ(glyph->getPictureWidth(), 10);
    EXPECT_EQ(glyph->getPictureHeight(), 14);
    EXPECT_EQ(glyph->getPictureOffsetPoint(), Point(5, 6));
    EXPECT_TRUE(glyph->isShared());
    // Every glyph pixel, placed at (5, 6) on its canvas, matches the sheet at (2, 1) plus the same
    // offset.
    for (int32_t y = 0; y < 14; ++y) {
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(glyph->getCanvasPixel(5 + x, 6 + y), sheet->getCanvasPixel(2 + x, 1 + y)) << x << "," << y;
    }
}

// The fault: a description that leads back to itself recursed until the
// stack ran out.
TEST_F(ImageLoadTest, SubImagesThatLeadBackToThemselvesEndWithAResourceError)
{
    add("self.subimage", "self 0 0 1 1");
    add("ping.subimage", "pong 0 0 1 1");
    add("pong.subimage", "ping 0 0 1 1");
    // "self" refers to itself directly and "ping" loops through "pong"; both stop at the nesting
    // limit, and neither name is cached.
    for (const char* name : {"self", "ping"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(failure<TVK::ResourceException>(name), HasSubstr("nest deeper than 16"));
        EXPECT_FALSE(app.isImageCached(name));
    }
}

TEST_F(ImageLoadTest, DamagedDescriptionsNameTheFileAndTheProblem)
{
    add("short.subimage", "RovoDiz::SystemFont 1 2 3");
    add("negative.subimage", "RovoDiz::SystemFont 0 0 -4 5");
    add("plain.png", "blank 2 2");
    add("plain.spec", "vcanvas 1 2 3\n");
    add("odd.png", "blank 2 2");
    add("odd.spec", "\n# comment\nscale 1 2 3 4\n");
    add("shrunk.png", "blank 2 2");
    add("shrunk.spec", "vcanvas -5 10 0 0\n");
    // Fields that are not whole numbers used to read as 0.
    add("letters.png", "blank 2 2");
    add("letters.spec", "vcanvas 10 10 0 0\nvcanvas abc 10 0 0\n");
    add("half.png", "blank 2 2");
    add("half.spec", "vcanvas 10 10 1.5 0\n");
    add("huge.png", "blank 2 2");
    add("huge.spec", "vcanvas 10 10 0 9999999999\n");
    add("wordy.subimage", "RovoDiz::SystemFont 0 y 4 5");

    EXPECT_EQ(failure<TVK::FatalErrorException>("short"),
              "Image::loadSubImage : 'short.subimage' : expected 5 tokens (parent x y w h), found 4");
    EXPECT_EQ(failure<TVK::ResourceException>("negative"),
              "Image::loadSubImage : 'negative.subimage' : negative size -4x5");
    EXPECT_EQ(failure<TVK::FatalErrorException>("plain"), "plain.spec line 1 : vcanvas takes 4 numbers, found 3");
    EXPECT_EQ(failure<TVK::FatalErrorException>("odd"), "Unknown token scale at odd.spec, line 3");
    EXPECT_EQ(failure<TVK::ResourceException>("shrunk"), "shrunk.spec line 1 : negative canvas size -5x10");
    EXPECT_EQ(failure<TVK::FatalErrorException>("letters"),
              "letters.spec line 2 : vcanvas canvasWidth \"abc\" is not a whole number");
    EXPECT_EQ(failure<TVK::FatalErrorException>("half"),
              "half.spec line 1 : vcanvas pictureX \"1.5\" is not a whole number");
    // A value outside the 32-bit range is refused as not a whole number instead of being clamped.
    EXPECT_EQ(failure<TVK::FatalErrorException>("huge"),
              "huge.spec line 1 : vcanvas pictureY \"9999999999\" is not a whole number");
    EXPECT_EQ(failure<TVK::FatalErrorException>("wordy"),
              "Image::loadSubImage : 'wordy.subimage' : y \"y\" is not a whole number");
}

TEST_F(ImageLoadTest, ViewsAndClonesShareThePixelsAndKeepTheGeometry)
{
    add("pic.png", "blank 20 10");
    add("pic.spec", "vcanvas 40 30 5 6");
    TVK::SmartPtr<Image> pic = app.getImage("pic");
    // The hotspot is set after loading, so the clone below must copy it from the live image.
    pic->setHotspot(7, 8);

    // The clone keeps the canvas size, picture offset and hotspot, and shares the pixels.
    TVK::SmartPtr<Image> copy = pic->clone();
    EXPECT_EQ(copy->getSizePoint(), Point(40, 30));
    EXPECT_EQ(copy->getPictureOffsetPoint(), Point(5, 6));
    EXPECT_EQ(copy->getHotspotPoint(), Point(7, 8));
    EXPECT_TRUE(copy->isShared());

    TVK::SmartPtr<Image> part = pic->subImageRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(part->getSizePoint(), Point(10, 10));
    // Of the requested 10 x 10 canvas area, only 10 - 5 = 5 columns and 10 - 6 = 4 rows fall on
    // the picture placed at (5, 6).
    EXPECT_EQ(part->getPictureSizePoint(), Point(5, 4));
    EXPECT_EQ(part->getPictureOffsetPoint(), Point(5, 6));
}

} // namespace

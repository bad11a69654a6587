// The movie sprite over our player, in a headless application whose
// resources hold generated movies.
#include "moviefixture.h"
#include "spritefixture.h"

#include "flashsprite.h"
#include "gameapp.h"
#include "image.h"
#include "probemode.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef TVK::SmartPtr<FlashSprite> FlashPtr;

// Each test runs in an application whose memory resources hold the movies it builds, with a probe
// mode already pushed for the sprites that need one.
class FlashSpriteTest : public AppTest {
protected:
    FlashSpriteTest() : resources(new TVK::MemoryResourceProvider()), mode(new ProbeMode("M", &journal))
    {
        app.addResourceProvider(resources, true);
        app.pushMode(mode);
    }

    // Copies the bytes into a fresh heap block handed to the resource, so the vector may go away.
    // Adding under a name already used is how a later test changes the bytes that name yields.
    void addMovie(const char* name, const std::vector<uint8_t>& bytes)
    {
        void* data = malloc(bytes.size());
        memcpy(data, bytes.data(), bytes.size());
        resources->addResource(name, TVK::SmartPtr<TVK::Resource>(new TVK::Resource((int32_t)bytes.size(), data, true)));
    }

    // The grey of the picture's centre pixel, read through the image.
    int32_t centreGrey(const FlashPtr& sprite)
    {
        TVK::SmartPtr<Image> image = sprite->getImage();
        image->lock();
        const Color c = image->getPixel(image->getWidth() / 2, image->getHeight() / 2);
        image->unlock();
        // Only red is read; on the storyboard's grey pictures it equals the grey level.
        return c.red;
    }

    TVK::MemoryResourceProvider* resources;     // owned by the application
    ProbeMode* mode;                            // owned by the stack
};

TEST_F(FlashSpriteTest, PlainAndCompressedMoviesReportTheirHeader)
{
    // One movie is written twice, plain and compressed. Both must yield the same 40 x 30 size,
    // three frames and the label of frame 0.
    const MovieWriter writer = storyboardWriter(40, 30, 15.0f, {"step_01", "", "step_02"}, false);
    addMovie("plain.swf", movieBytes(writer, false));
    addMovie("packed.swf", movieBytes(writer, true));
    for (const char* name : {"plain.swf", "packed.swf"}) {
        SCOPED_TRACE(name);
        // The numbers after the name are the position 5, 6 and the depth 1, as the checks below
        // show; the last flag asks for transparency.
        FlashPtr sprite(new FlashSprite(name, 5, 6, 1, false));
        EXPECT_EQ(sprite->getMovieSize(), Point(40.0f, 30.0f));
        EXPECT_EQ(sprite->getTotalFrames(), 3);
        EXPECT_EQ(sprite->getCurrentFrame(), 0);
        EXPECT_EQ(sprite->getCurrentLabel(), "step_01");
        EXPECT_TRUE(sprite->isPlaying());
        EXPECT_EQ(sprite->getPosition(), Point(5.0f, 6.0f));
        EXPECT_EQ(sprite->getDepth(), 1);
    }
    EXPECT_TRUE(isFlashAvailable());
}

TEST_F(FlashSpriteTest, ItShowsItsFirstPictureOnceInAModeAndFollowsTheMovie)
{
    addMovie("board.swf", movieBytes(storyboardWriter(40, 30, 10.0f, {"", "", ""}, false), true));
    FlashPtr sprite(new FlashSprite("board.swf", 0, 0, 1, false));
    // No picture exists until the sprite joins a mode; adding it draws the first frame.
    EXPECT_FALSE(sprite->getImage());
    mode->addSprite(sprite);

    TVK::SmartPtr<Image> image = sprite->getImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(image->getHeight(), 30);
    const PixelFormat format = image->getPixelFormat();
    // Without transparency the picture is 32 bits, with red in the high byte, blue in the low one
    // and no alpha.
    EXPECT_EQ(format.bitsPerPixel, 32);
    EXPECT_EQ(format.redMask, 0xFF0000u);
    EXPECT_EQ(format.blueMask, 0xFFu);
    EXPECT_EQ(format.alphaMask, 0u);
    EXPECT_EQ(centreGrey(sprite), storyboardGrey(0));

    sprite->update(0.1f);
    EXPECT_EQ(sprite->getCurrentFrame(), 1);
    EXPECT_EQ(centreGrey(sprite), storyboardGrey(1));
    // At 10 frames per second, 0.1 s moves one frame. A further 0.05 s stays on frame 1, and the
    // sprite keeps the same image object throughout.
    sprite->update(0.05f);
    EXPECT_EQ(centreGrey(sprite), storyboardGrey(1));
    EXPECT_EQ(sprite->getImage().get(), image.get());
}

TEST_F(FlashSpriteTest, TheLoopCountGrowsOncePerWrapAndStopsWithTheMovie)
{
    addMovie("loops.swf", movieBytes(storyboardWriter(8, 8, 10.0f, {"", "", ""}, false), false));
    // The true flag writes a movie that stops on its last frame. After ten 0.1 s updates it rests
    // on frame 2, stopped, with no wrap counted.
    addMovie("stops.swf", movieBytes(storyboardWriter(8, 8, 10.0f, {"", "", ""}, true), false));
    FlashPtr loops(new FlashSprite("loops.swf", 0, 0, 1, false));
    FlashPtr stops(new FlashSprite("stops.swf", 0, 0, 1, false));
    for (int32_t i = 0; i < 10; ++i) {
        loops->update(0.1f);
        stops->update(0.1f);
    }
    // Frames 1 2 0 1 2 0 1 2 0 1: three wraps.
    EXPECT_EQ(loops->getCurrentFrame(), 1);
    EXPECT_EQ(loops->getLoopCount(), 3);
    EXPECT_TRUE(loops->isPlaying());
    EXPECT_EQ(stops->getCurrentFrame(), 2);
    EXPECT_EQ(stops->getLoopCount(), 0);
    EXPECT_FALSE(stops->isPlaying());

    // A jump back counts too, as the cut-scene expects.
    stops->gotoFrame(0);
    // The jump back counts as a wrap once a zero-length update has run.
    stops->update(0.0f);
    EXPECT_EQ(stops->getLoopCount(), 1);
}

TEST_F(FlashSpriteTest, StepLabelsAreCollectedAsTheCutSceneDoes)
{
    addMovie("story.swf",
             movieBytes(storyboardWriter(8, 8, 10.0f, {"step_01", "", "step_02", "", "step_04"}, false), false));
    FlashPtr sprite(new FlashSprite("story.swf", 0, 0, 0, false));
    mode->addSprite(sprite);
    std::vector<int32_t> steps;
    // gotoLabel fails at step_03, which no frame holds, so the loop ends with frames 0 and 2 and
    // step_04 is never asked for. Afterwards the movie is stopped.
    for (int32_t n = 1; sprite->gotoLabel(TVK::String::format("step_%02d", n)); ++n)
        steps.push_back(sprite->getCurrentFrame());
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 2}));
    EXPECT_FALSE(sprite->isPlaying());
    sprite->gotoFrame(0);
    sprite->play();
    // From frame 0 at 10 frames per second, 0.2 s reaches frame 2, and that frame's label and
    // picture follow.
    sprite->update(0.2f);
    EXPECT_EQ(sprite->getCurrentFrame(), 2);
    EXPECT_EQ(sprite->getCurrentLabel(), "step_02");
    EXPECT_EQ(centreGrey(sprite), storyboardGrey(2));
}

TEST_F(FlashSpriteTest, TheMovieScaleSetsThePictureSizeAtTheNextUpdate)
{
    addMovie("circle.swf", movieBytes(storyboardWriter(40, 30, 10.0f, {""}, false), false));
    FlashPtr sprite(new FlashSprite("circle.swf", 0, 0, 7, false));
    sprite->update(0.0f);
    sprite->setMovieScale(0.5f);
    // The scale waits for the next update: the picture is still 40 wide, then becomes 20 x 15,
    // while the movie size stays 40 x 30.
    EXPECT_EQ(sprite->getImage()->getWidth(), 40);
    sprite->update(0.0f);
    EXPECT_EQ(sprite->getImage()->getWidth(), 20);
    EXPECT_EQ(sprite->getImage()->getHeight(), 15);
    EXPECT_EQ(centreGrey(sprite), storyboardGrey(0));
    EXPECT_EQ(sprite->getMovieSize(), Point(40.0f, 30.0f));
}

TEST_F(FlashSpriteTest, ATransparentMovieIsClearWhereItDrawsNothing)
{
    MovieWriter writer(8, 8, 10.0f);
    const std::vector<uint8_t> dot = solidRGBA(2, 2, 250, 10, 10);
    MovieMatrix centre;
    // Movie coordinates are in twentieths of a pixel, so the 2 x 2 dot covers pixels 3 and 4 each
    // way, and (4, 4) lies inside it.
    centre.tx = centre.ty = 3 * 20.0f;
    writer.place(1, writer.addBitmapShape(writer.addBitmap(2, 2, dot.data()), 2, 2), &centre);
    writer.showFrame();
    addMovie("dot.swf", movieBytes(writer, false));
    FlashPtr sprite(new FlashSprite("dot.swf", 0, 0, 7, true));
    sprite->update(0.0f);
    TVK::SmartPtr<Image> image = sprite->getImage();
    // The true flag gives the picture an alpha byte, and pixel (0, 0), where nothing is drawn, is
    // fully clear.
    EXPECT_EQ(image->getPixelFormat().alphaMask, 0xFF000000u);
    image->lock();
    EXPECT_EQ(image->getPixel(0, 0).alpha, 0);
    EXPECT_EQ(image->getPixel(4, 4), Color(250, 10, 10, 255));
    image->unlock();
}

TEST_F(FlashSpriteTest, MissingAndDamagedMoviesThrowClearErrors)
{
    try {
        FlashPtr sprite(new FlashSprite("nowhere.swf", 0, 0, 0, false));
        FAIL() << "a missing movie was accepted";
    } catch (TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Resource nowhere.swf not found");
    }
    std::vector<uint8_t> bytes = movieBytes(storyboardWriter(8, 8, 10.0f, {"", ""}, false), false);
    // Cutting off the last 9 bytes leaves a movie the reader cannot finish, and the error must
    // name the movie.
    bytes.resize(bytes.size() - 9);
    addMovie("cut.swf", bytes);
    try {
        FlashPtr sprite(new FlashSprite("cut.swf", 0, 0, 0, false));
        FAIL() << "a truncated movie was accepted";
    } catch (TVK::BadStreamFormatException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("movie \"cut.swf\""), std::string::npos) << e.getMessage();
    }
}

// A prepared movie is read when prepared and parsed on a worker; the next
// sprite of its name takes it, errors and all, and a later one reads anew.
TEST_F(FlashSpriteTest, APreparedMovieGoesToTheNextSpriteOfItsName)
{
    addMovie("board.swf", movieBytes(storyboardWriter(40, 30, 10.0f, {"", "", ""}, false), true));
    FlashSprite::prepareMovie("board.swf");
    // The resource is replaced after prepareMovie, so the sizes tell which bytes each sprite got:
    // the first sprite takes the prepared 40 x 30 movie, and the second reads the 8 x 8 one.
    addMovie("board.swf", movieBytes(storyboardWriter(8, 8, 10.0f, {""}, false), true));
    {
        FlashPtr prepared(new FlashSprite("board.swf", 0, 0, 0, false));
        EXPECT_EQ(prepared->getMovieSize(), Point(40.0f, 30.0f));
        EXPECT_EQ(prepared->getTotalFrames(), 3);
        EXPECT_TRUE(FlashSprite::isMovieReady());
        FlashPtr later(new FlashSprite("board.swf", 0, 0, 0, false));
        EXPECT_EQ(later->getMovieSize(), Point(8.0f, 8.0f));
    }

    std::vector<uint8_t> bytes = movieBytes(storyboardWriter(8, 8, 10.0f, {"", ""}, false), false);
    bytes.resize(bytes.size() - 9);
    addMovie("cut.swf", bytes);
    // A prepared truncated movie raises the same error, at the construction of the sprite that
    // takes it.
    FlashSprite::prepareMovie("cut.swf");
    try {
        FlashPtr sprite(new FlashSprite("cut.swf", 0, 0, 0, false));
        FAIL() << "a truncated movie was accepted";
    } catch (TVK::BadStreamFormatException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("movie \"cut.swf\""), std::string::npos) << e.getMessage();
    }

    // Nothing to prepare; the sprite reports it as ever.
    FlashSprite::prepareMovie("nowhere.swf");
    // With no resource to prepare, the movie counts as ready at once, and construction throws the
    // usual not-found error.
    EXPECT_TRUE(FlashSprite::isMovieReady());
    try {
        FlashPtr sprite(new FlashSprite("nowhere.swf", 0, 0, 0, false));
        FAIL() << "a missing movie was accepted";
    } catch (TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Resource nowhere.swf not found");
    }
}

TEST_F(FlashSpriteTest, SkippedTagsAreLoggedOnceForEachKind)
{
    MovieWriter writer(8, 8, 10.0f);
    const uint8_t body[] = {0, 0};
    // One tag of code 69 and two of code 11 are skipped by the reader. The log holds one line per
    // code with its count, in the order the codes first appear.
    writer.addTag(69, body, sizeof body);
    writer.addTag(11, body, sizeof body);
    writer.addTag(11, body, sizeof body);
    writer.showFrame();
    addMovie("text.swf", movieBytes(writer, false));
    FlashPtr sprite(new FlashSprite("text.swf", 0, 0, 0, false));
    std::vector<std::string> skipped;
    for (const std::string& line : log.lines()) {
        if (line.find("skipped") != std::string::npos)
            skipped.push_back(line);
    }
    EXPECT_EQ(skipped, (std::vector<std::string>{"F: Movie text.swf : skipped 1 tag(s) of code 69\n",
                                                 "F: Movie text.swf : skipped 2 tag(s) of code 11\n"}));
}

} // namespace

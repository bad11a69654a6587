#include "splashscreen.h"

#include "flashsprite.h"
#include "image.h"
#include "moviewriter.h"
#include "sprite.h"
#include "uifixture.h"

#include "tvk2/memstream.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// 1/32 s is exact in binary: a 0.5 s fade (512 units a second) moves 16
// units a frame and so passes 255 at its 16th frame.
const float FRAME = 0.03125f;

class SplashScreenTest : public UiTest {
protected:
    SplashScreenTest()
    {
        cachePicture("logo", 200, 100, Color(200, 10, 10, 255), true);
        cachePicture("second", 40, 40);
    }

    // The logo sprite (depth 1), or null.
    TVK::SmartPtr<Sprite> logoOf(SplashScreen* splash) const
    {
        const TVK::List<TVK::SmartPtr<Sprite>> sprites = splash->getSprites();
        for (TVK::List<TVK::SmartPtr<Sprite>>::Node* n = sprites.getHead(); n; n = n->next)
            if (n->value->getDepth() == 1)
                return n->value;
        return TVK::SmartPtr<Sprite>();
    }
    // "logo", "second" or "" by the logo sprite's picture.
    std::string logoName(SplashScreen* splash)
    {
        TVK::SmartPtr<Sprite> logo = logoOf(splash);
        if (!logo)
            return "";
        return logo->getImage() == app.getImage("logo") ? "logo" : "second";
    }
    SplashScreen* push(SplashScreen* splash)
    {
        app.pushMode(splash);
        return splash;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(FRAME);
    }
    bool ended(SplashScreen* splash) const { return splash->getState() == GameMode::STATE_ENDED; }

    // A 16 x 16 movie of three frames at 10 frames per second; with stop
    // its second frame stops it, else it loops.
    void addMovie(const std::string& name, bool stop)
    {
        MovieWriter writer(16, 16, 10.0f);
        const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        writer.place(1, writer.addBitmapShape(writer.addBitmap(16, 16, pixels.data()), 16, 16));
        for (int32_t i = 0; i < 3; ++i) {
            if (stop && i == 1)
                writer.stopAction();
            writer.showFrame();
        }
        TVK::MemStream out;
        writer.save(&out, false);
        app.addText(name, std::string(reinterpret_cast<const char*>(out.getData()), out.getSize()));
    }
};

TEST_F(SplashScreenTest, BeginningTilesTheScreenBlackAndHidesTheCursor)
{
    app.showCursor(true);
    SplashScreen* splash = push(new SplashScreen());
    EXPECT_FALSE(app.isCursorVisible());
    const TVK::List<TVK::SmartPtr<Sprite>> tiles = splash->getSprites();
    ASSERT_EQ(tiles.size(), 12);    // 4 columns x 3 rows of 200 x 200 over 800 x 600
    std::vector<std::string> corners;
    for (TVK::List<TVK::SmartPtr<Sprite>>::Node* n = tiles.getHead(); n; n = n->next) {
        EXPECT_EQ(n->value->getDepth(), 0);
        EXPECT_EQ(pixelAt(n->value->getImage().get(), 10, 10), "0,0,0,255");
        corners.push_back(std::to_string(n->value->getX()) + "," + std::to_string(n->value->getY()));
    }
    EXPECT_THAT(corners, ::testing::UnorderedElementsAre("0,0", "0,200", "0,400", "200,0", "200,200", "200,400",
                                                         "400,0", "400,200", "400,400", "600,0", "600,200",
                                                         "600,400"));
}

// The fade goes through the sprite: the cached picture (with an alpha
// channel, on which a surface alpha would show nothing) is left alone.
TEST_F(SplashScreenTest, AnImageLogoFadesInHoldsAndFadesOutInAboutFourSeconds)
{
    app.setConfirmQuit(false);
    TVK::SmartPtr<Image> picture = app.getImage("logo");
    SplashScreen* splash = push(new SplashScreen());
    splash->addImageLogo("logo", 3.0f, "");

    frames(1);
    TVK::SmartPtr<Sprite> logo = logoOf(splash);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getX(), 300);
    EXPECT_EQ(logo->getY(), 250);
    EXPECT_FLOAT_EQ(logo->getOpacity(), 16.0f / 255.0f);
    frames(7);
    EXPECT_FLOAT_EQ(logo->getOpacity(), 128.0f / 255.0f);
    frames(8);      // 0.5 s
    EXPECT_FLOAT_EQ(logo->getOpacity(), 1.0f);
    frames(97);     // the hold ends after 3 s
    EXPECT_FLOAT_EQ(logo->getOpacity(), 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(logo->getOpacity(), 239.0f / 255.0f);
    frames(14);
    EXPECT_TRUE(splash->isSpriteAdded(logo));
    frames(1);      // 4.03 s: faded out
    EXPECT_FALSE(splash->isSpriteAdded(logo));
    EXPECT_FALSE(ended(splash));
    EXPECT_FALSE(app.isConfirmQuit());
    frames(1);
    EXPECT_TRUE(ended(splash));
    EXPECT_TRUE(app.isConfirmQuit());
    EXPECT_EQ(pixelAt(picture.get(), 5, 5), "200,10,10,255");
    EXPECT_EQ(picture->getAlpha(), 255);
}

TEST_F(SplashScreenTest, AFadeTimeOfZeroReachesFullAlphaInTheFirstFrame)
{
    SplashScreen* splash = push(new SplashScreen());
    splash->addLogo("logo", 0.0f, 0.0f, 0.0f, "");
    frames(1);
    ASSERT_TRUE(logoOf(splash));
    EXPECT_FLOAT_EQ(logoOf(splash)->getOpacity(), 1.0f);
    frames(2);      // the hold runs out, then a fade-out of one frame
    EXPECT_FALSE(logoOf(splash));
}

TEST_F(SplashScreenTest, AnEmptyQueueEndsAtTheFirstUpdateAndTurnsQuitConfirmationOn)
{
    app.setConfirmQuit(false);
    SplashScreen* splash = push(new SplashScreen());
    EXPECT_FALSE(ended(splash));
    frames(1);
    EXPECT_TRUE(ended(splash));
    EXPECT_TRUE(app.isConfirmQuit());
}

// Esc, Return and Space skip on release, never on press; other keys do
// nothing; the answer is "not handled" in every case.
TEST_F(SplashScreenTest, SkipKeysActWhenReleased)
{
    const struct {
        int key;
        bool skips;
    } cases[] = {{27, true}, {13, true}, {32, true}, {97, false}, {273, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SplashScreen* splash = push(new SplashScreen());
        splash->addImageLogo("logo", 3.0f, "");
        splash->addImageLogo("second", 3.0f, "");
        frames(1);
        EXPECT_FALSE(splash->onKeyDown(c.key, 0));
        EXPECT_EQ(logoName(splash), "logo");
        EXPECT_FALSE(splash->onKeyUp(c.key, 0));
        EXPECT_EQ(logoName(splash), c.skips ? "" : "logo");
        frames(1);
        EXPECT_EQ(logoName(splash), c.skips ? "second" : "logo");
        splash->endMode();
    }
}

TEST_F(SplashScreenTest, AClickSkipsTheLogoAndIsHandled)
{
    SplashScreen* splash = push(new SplashScreen());
    splash->addImageLogo("logo", 3.0f, "");
    frames(1);
    EXPECT_TRUE(splash->onMouseButtonUp(4, 10, 10));
    EXPECT_FALSE(logoOf(splash));
    EXPECT_TRUE(splash->onMouseButtonUp(1, 10, 10));    // nothing left to skip
    frames(1);
    EXPECT_TRUE(ended(splash));
}

TEST_F(SplashScreenTest, AMovieLogoPlaysOnceOrEndsWhenItStops)
{
    addMovie("stops.swf", true);
    addMovie("loops.swf", false);
    SplashScreen* splash = push(new SplashScreen());
    splash->addFlashLogo("stops.swf");
    splash->addFlashLogo("loops.swf");
    splash->addImageLogo("second", 1.0f, "");

    frames(3);
    TVK::SmartPtr<Sprite> movie = logoOf(splash);
    ASSERT_TRUE(dynamic_cast<FlashSprite*>(movie.get()));
    frames(1);      // 0.125 s: stopped on its second frame
    EXPECT_FALSE(splash->isSpriteAdded(movie));

    frames(1);
    movie = logoOf(splash);
    ASSERT_TRUE(dynamic_cast<FlashSprite*>(movie.get()));
    frames(8);      // 0.28 s of a 0.3 s loop
    EXPECT_TRUE(splash->isSpriteAdded(movie));
    frames(4);
    EXPECT_FALSE(splash->isSpriteAdded(movie));
    frames(1);
    EXPECT_EQ(logoName(splash), "second");
}

TEST_F(SplashScreenTest, BecomingTopSilencesEverySound)
{
    SplashScreen* splash = push(new SplashScreen());
    journal.clear();
    splash->onBecomeTop();
    EXPECT_FALSE(journal.with("audio:stopChannel(-1)").empty());
    EXPECT_FALSE(journal.with("audio:stopMusic").empty());
}

} // namespace

// SDL images: decoding generated PNG, JPEG and TGA resources with their
// ".alpha" and ".colorkey" companions, dropping and reloading pixels, and the
// pixel operations over SDL surfaces.
#include "sdl_image.h"
#include "sdlfixtures.h"

#include "image.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Flat colours for the test pictures; magenta is also the key the TGA tile is expected to get.
const Color RED(255, 0, 0);
const Color GREEN(0, 255, 0);
const Color BLUE(0, 0, 255);
const Color WHITE(255, 255, 255);
const Color MAGENTA(255, 0, 255);

// Colours after a lossy round trip.
::testing::AssertionResult near(const Color& got, const Color& want, int tolerance)
{
    const int d[4] = {got.red - want.red, got.green - want.green, got.blue - want.blue, got.alpha - want.alpha};
    for (int v : d) {
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << (int)got.red << "," << (int)got.green << "," << (int)got.blue << "," << (int)got.alpha
                   << ") is not within " << tolerance << " of (" << (int)want.red << "," << (int)want.green << ","
                   << (int)want.blue << "," << (int)want.alpha << ")";
    }
    return ::testing::AssertionSuccess();
}

// Wraps getPixel in lock and unlock, because reading an unlocked image throws, as the last test
// shows.
Color pixelOf(Image* image, int x, int y)
{
    image->lock();
    const Color c = image->getPixel(x, y);
    image->unlock();
    return c;
}

// Three bytes that fill a 3-channel picture with one colour.
std::vector<uint8_t> rgb(const Color& c)
{
    return {c.red, c.green, c.blue};
}

// 16 x 16 in four flat 8 x 8 quadrants: red, green / blue, white.
std::vector<uint8_t> quadrants()
{
    std::vector<uint8_t> out;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color c = y < 8 ? (x < 8 ? RED : GREEN) : (x < 8 ? BLUE : WHITE);
            out.push_back(c.red);
            out.push_back(c.green);
            out.push_back(c.blue);
        }
    }
    return out;
}

// Each test starts the app with a fresh log and journal; members are built in declaration order,
// so journal exists before app takes its address.
class SDLImageTest : public ::testing::Test {
protected:
    void SetUp() override { app.start(); }

    // Names are given without an extension and resolved by the factory.
    TVK::SmartPtr<Image> load(const char* name) { return factory()->loadImage(name); }
    ImageFactory* factory() { return app.getPlatform()->getImageFactory(); }

    TempLog log;
    Journal journal;
    SDLTestApp app{&journal, false};
};

TEST_F(SDLImageTest, JpegTakesItsAlphaFromThePngCompanion)
{
    app.addResource("photo.jpg", encodeJPEG(16, 16, quadrants()));
    // A grey companion: its red is the alpha. Left half opaque, right clear.
    std::vector<uint8_t> grey;
    // One grey byte per pixel: 255 where x is below 8, 0 from x = 8 on.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            grey.push_back(x < 8 ? 255 : 0);
    app.addResource("photo.alpha.png", encodePNG(16, 16, 1, grey));
    // A companion with an alpha channel gives that alpha.
    app.addResource("glass.jpg", encodeJPEG(16, 16, quadrants()));
    app.addResource("glass.alpha.png", encodePNG(16, 16, 4, solid(16, 16, {0, 0, 0, 77})));

    // There is no photo.png, so the JPEG supplies the colour and photo.alpha.png the alpha; a
    // tolerance of 3 absorbs the JPEG loss.
    TVK::SmartPtr<Image> photo = load("photo");
    ASSERT_TRUE(photo->hasAlpha());
    EXPECT_EQ(photo->getWidth(), 16);
    EXPECT_TRUE(near(pixelOf(photo.get(), 3, 3), Color(255, 0, 0, 255), 3));
    EXPECT_TRUE(near(pixelOf(photo.get(), 12, 3), Color(0, 255, 0, 0), 3));
    EXPECT_TRUE(near(pixelOf(photo.get(), 3, 12), Color(0, 0, 255, 255), 3));
    EXPECT_TRUE(near(pixelOf(photo.get(), 12, 12), Color(255, 255, 255, 0), 3));

    // The four-channel companion gives alpha 77 at every pixel.
    EXPECT_EQ(pixelOf(load("glass").get(), 3, 3).alpha, 77);

    // Reloading after the driver dropped the pixels merges the companion again.
    static_cast<SDLImage*>(photo.get())->getSurface()->dropPixels();
    ASSERT_FALSE(static_cast<SDLImage*>(photo.get())->getSurface()->hasPixels());
    EXPECT_TRUE(near(pixelOf(photo.get(), 12, 3), Color(0, 255, 0, 0), 3));
    EXPECT_TRUE(near(pixelOf(photo.get(), 3, 12), Color(0, 0, 255, 255), 3));

    // Without the companion flag the JPEG stays opaque.
    SDLImage plain(app.getResourceChain(), "photo", true, false);
    EXPECT_FALSE(plain.hasAlpha());
    EXPECT_TRUE(near(pixelOf(&plain, 12, 12), WHITE, 3));
}

TEST_F(SDLImageTest, ASmallerCompanionLeavesThePictureOpaqueOutsideIt)
{
    // Reading the companion at the picture's coordinates ran past its pixels.
    app.addResource("wide.png", encodePNG(8, 8, 3, solid(8, 8, rgb(GREEN))));
    // A fully clear 4 x 4 companion under an 8 x 8 green picture.
    app.addResource("wide.alpha.png", encodePNG(4, 4, 1, solid(4, 4, {0})));

    TVK::SmartPtr<Image> wide = load("wide");
    // Inside the companion the alpha is 0; from x = 4 on, and at (7, 7), the pixel stays fully
    // opaque.
    EXPECT_EQ(pixelOf(wide.get(), 3, 3), Color(0, 255, 0, 0));
    EXPECT_EQ(pixelOf(wide.get(), 4, 3), Color(0, 255, 0, 255));
    EXPECT_EQ(pixelOf(wide.get(), 7, 7), Color(0, 255, 0, 255));
}

TEST_F(SDLImageTest, AColorKeyMarkerMakesTheBottomLeftColourTransparent)
{
    // A grey picture decodes to 8-bit palette pixels; the marker keeps that
    // format although the convert flag asks for the driver's.
    std::vector<uint8_t> grey = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The rows of the 3 x 3 grey picture are 10 20 30, 40 50 60 and 70 80 90, so the bottom-left
    // 70 becomes the key.
    app.addResource("mask.png", encodePNG(3, 3, 1, grey));
    app.addResource("mask.colorkey", "");
    app.addResource("grey.png", encodePNG(3, 3, 1, grey));
    // TGA goes through the TGA decoder; its marker works the same way.
    std::vector<uint8_t> tile = {255, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255};
    // TGA rows: red and green on top, magenta and blue below, so magenta is the bottom-left
    // colour.
    app.addResource("tile.tga", encodeTGA(2, 2, 3, tile));
    app.addResource("tile.colorkey", "");

    TVK::SmartPtr<Image> mask = load("mask");
    ASSERT_TRUE(mask->hasColorKey());
    EXPECT_EQ(mask->getColorKey(), Color(70, 70, 70));
    EXPECT_EQ(mask->getPixelFormat().bitsPerPixel, 8);
    // (0, 2) holds the key 70 and is transparent, its neighbour (1, 2) holds 80, and (2, 0) reads
    // 30.
    EXPECT_TRUE(mask->isTransparentAt(0, 2, 0));
    EXPECT_FALSE(mask->isTransparentAt(1, 2, 0));
    EXPECT_EQ(pixelOf(mask.get(), 2, 0), Color(30, 30, 30));

    // The same grey picture without a marker is converted to 24 bits and has no key.
    TVK::SmartPtr<Image> grey3 = load("grey");
    EXPECT_FALSE(grey3->hasColorKey());
    EXPECT_EQ(grey3->getPixelFormat().bitsPerPixel, 24);

    TVK::SmartPtr<Image> t = load("tile");
    ASSERT_TRUE(t->hasColorKey());
    EXPECT_EQ(t->getColorKey(), MAGENTA);
    EXPECT_EQ(pixelOf(t.get(), 1, 0), GREEN);
    // After the pixels are dropped, reading reloads them with the key still set.
    static_cast<SDLImage*>(t.get())->getSurface()->dropPixels();
    EXPECT_EQ(pixelOf(t.get(), 1, 1), BLUE);
    EXPECT_TRUE(t->isTransparentAt(0, 1, 0));
}

TEST_F(SDLImageTest, TgaTakesItsAlphaFromTheCompanionAndKeepsItAfterAReload)
{
    // Top row red then green, bottom row blue then white; the companion's
    // red channel clears the right column.
    app.addResource("sign.tga", encodeTGA(2, 2, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
    // Companion values 255, 0 over 200, 0 give each pixel's alpha in the same order as the
    // picture.
    app.addResource("sign.alpha.png", encodePNG(2, 2, 1, {255, 0, 200, 0}));
    // A name that holds ".alpha" is a companion itself and never has one.
    app.addResource("sign.alpha.alpha.png", encodePNG(2, 2, 1, {0, 0, 0, 0}));

    TVK::SmartPtr<Image> sign = load("sign");
    ASSERT_TRUE(sign->hasAlpha());
    const struct {
        int x, y;
        Color color;
    } expected[] = {{0, 0, Color(255, 0, 0, 255)}, {1, 0, Color(0, 255, 0, 0)},
                    {0, 1, Color(0, 0, 255, 200)}, {1, 1, Color(255, 255, 255, 0)}};
    for (const auto& e : expected)
        EXPECT_EQ(pixelOf(sign.get(), e.x, e.y), e.color) << e.x << "," << e.y;
    // The reload merges the companion again and gives the same four colours.
    static_cast<SDLImage*>(sign.get())->getSurface()->dropPixels();
    for (const auto& e : expected)
        EXPECT_EQ(pixelOf(sign.get(), e.x, e.y), e.color) << "reloaded " << e.x << "," << e.y;

    // Loading the companion by name gives opaque pixels, because sign.alpha.alpha.png is not
    // applied to it.
    TVK::SmartPtr<Image> companion = load("sign.alpha");
    EXPECT_EQ(pixelOf(companion.get(), 0, 0).alpha, 255);

    // Only a lower-case ".tga" goes to the TGA decoder; the general one does
    // not recognise TGA bytes.
    app.addResource("shout.TGA", encodeTGA(1, 1, 3, rgb(RED)));
    // rfind at position 0 checks that the message begins with the quoted text.
    try {
        load("shout.TGA");
        ADD_FAILURE() << "a TGA named in capitals was decoded";
    } catch (const TVK::ResourceException& e) {
        EXPECT_EQ(std::string(e.getMessage()).rfind("Surface::loadFromResource : Can't load shout.TGA [", 0), 0u)
            << e.getMessage();
    }
}

TEST_F(SDLImageTest, NamesResolveBareFirstAndTgaIsLoadedButNotListed)
{
    // A resource named exactly "both" is found before "both.png".
    app.addResource("both", encodePNG(1, 1, 3, rgb(RED)));
    app.addResource("both.png", encodePNG(1, 1, 3, rgb(GREEN)));
    app.addResource("only.tga", encodeTGA(1, 1, 3, rgb(BLUE)));

    EXPECT_EQ(pixelOf(load("both").get(), 0, 0), RED);
    EXPECT_TRUE(factory()->hasImage("both"));
    // hasImage does not report a picture that exists only as .tga, yet loadImage still finds it.
    EXPECT_FALSE(factory()->hasImage("only"));
    EXPECT_EQ(pixelOf(load("only").get(), 0, 0), BLUE);
}

TEST_F(SDLImageTest, DroppedPixelsReloadWithTheirKeyAndAlpha)
{
    std::vector<uint8_t> grey = {10, 20, 30, 40};
    app.addResource("key.png", encodePNG(2, 2, 1, grey));
    // The marker would key the bottom-left grey 30; setColorKey below replaces that key with 40.
    app.addResource("key.colorkey", "");
    app.addResource("shade.png", encodePNG(2, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    TVK::SmartPtr<Image> key = load("key");
    key->setAlpha(100);
    key->setColorKey(Color(40, 40, 40));
    SDLImage* sdlKey = static_cast<SDLImage*>(key.get());
    sdlKey->getSurface()->dropPixels();
    ASSERT_FALSE(sdlKey->getSurface()->hasPixels());
    // Format questions need no pixels.
    EXPECT_EQ(key->getAlpha(), 100);
    EXPECT_EQ(key->getColorKey(), Color(40, 40, 40));

    // Locking reloads the pixels. Alpha 100 and key 40, set before the drop, still hold, so (1,
    // 1), which is 40, is transparent.
    key->lock();
    EXPECT_TRUE(sdlKey->getSurface()->hasPixels());
    EXPECT_EQ(key->getPixel(1, 0), Color(20, 20, 20));
    key->unlock();
    EXPECT_EQ(key->getAlpha(), 100);
    EXPECT_EQ(key->getColorKey(), Color(40, 40, 40));
    EXPECT_TRUE(key->isTransparentAt(1, 1, 0));

    TVK::SmartPtr<Image> shade = load("shade");
    SDLImage* sdlShade = static_cast<SDLImage*>(shade.get());
    sdlShade->getSurface()->dropPixels();
    // Pixel (1, 1) is the fourth RGBA group, 13 14 15 16, restored on reload.
    EXPECT_EQ(pixelOf(shade.get(), 1, 1), Color(13, 14, 15, 16));

    // Pixels changed in memory are never given up.
    shade->fill(RED);
    // After fill, the pixels exist only in memory, so dropPixels keeps them.
    sdlShade->getSurface()->dropPixels();
    EXPECT_TRUE(sdlShade->getSurface()->hasPixels());
    EXPECT_EQ(pixelOf(shade.get(), 0, 0), RED);
}

TEST(SDLImageEarly, PicturesDecodeBeforeSDLStartsOrAWindowOpens)
{
    // The game loads its window icon before the window opens.
    TempLog log;
    Journal journal;
    SDLTestApp app(&journal, false);
    // The platform is prepared without initialising any SDL subsystem, as SDL_WasInit confirms.
    app.preparePlatform();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    app.addResource("icon.png", encodePNG(2, 1, 4, {1, 2, 3, 255, 4, 5, 6, 0}));

    TVK::SmartPtr<Image> icon = app.getPlatform()->getImageFactory()->loadImage("icon");
    // Alpha 255 and alpha 0 both survive, so the decoder keeps the alpha channel.
    EXPECT_EQ(pixelOf(icon.get(), 0, 0), Color(1, 2, 3, 255));
    EXPECT_EQ(pixelOf(icon.get(), 1, 0), Color(4, 5, 6, 0));
    ASSERT_NE(static_cast<SDLImage*>(icon.get())->getSDLSurface(), nullptr);
}

// One damaged resource: its name, its bytes, the expected exception class and a part of its
// message.
struct DamageCase {
    const char* name;
    std::string bytes;
    const char* className;
    const char* messagePart;
};

TEST_F(SDLImageTest, MissingAndDamagedPicturesRaiseTheirExceptions)
{
    // A valid 4 x 4 red PNG, the base of the damaged cases.
    const std::string png = encodePNG(4, 4, 3, solid(4, 4, rgb(RED)));
    std::string huge = png;
    // IHDR claims 100000 x 100000: refused before any allocation.
    huge[16] = 0;
    huge[17] = 1;
    huge[18] = (char)0x86;
    huge[19] = (char)0xA0;
    huge[20] = 0;
    huge[21] = 1;
    huge[22] = (char)0x86;
    huge[23] = (char)0xA0;
    // In a TGA header, bytes 12 to 15 are the little-endian width and height, set here to 65535
    // each.
    std::string hugeTga = encodeTGA(1, 1, 3, rgb(RED));
    hugeTga[12] = hugeTga[13] = hugeTga[14] = hugeTga[15] = (char)0xff;

    const std::vector<DamageCase> cases = {
        {"junk.png", "this is no picture", "ResourceException", "Surface::loadFromResource : Can't load junk.png ["},
        {"cut.png", png.substr(0, 40), "ResourceException", "Surface::loadFromResource : Can't load cut.png ["},
        {"header.jpg", encodeJPEG(16, 16, quadrants()).substr(0, 20), "ResourceException", "Can't load header.jpg"},
        {"huge.png", huge, "ResourceException", "declares 100000x100000 pixels"},
        {"hugetga.tga", hugeTga, "ResourceException", "declares 65535x65535 pixels"},
        // The picture decodes, its companion does not; nothing may leak.
        {"lined.alpha.png", "no companion either", "ResourceException", "Can't load lined.alpha.png ["},
    };
    // The picture for the last case decodes; only its companion is damaged.
    app.addResource("lined.png", png);
    for (const DamageCase& c : cases) {
        app.addResource(c.name, c.bytes);
        // The loaded name drops the four-character extension and then a trailing ".alpha", so
        // "lined.alpha.png" loads "lined".
        std::string name = std::string(c.name).substr(0, std::string(c.name).size() - 4);
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".alpha") == 0)
            name.resize(name.size() - 6);
        try {
            load(name.c_str());
            ADD_FAILURE() << c.name << " loaded";
        } catch (const TVK::Exception& e) {
            EXPECT_STREQ(e.className(), c.className) << c.name;
            EXPECT_NE(std::string(e.getMessage()).find(c.messagePart), std::string::npos)
                << c.name << ": " << e.getMessage();
        }
    }
    // A name with no resource at all raises BadParmException instead.
    try {
        load("nowhere");
        ADD_FAILURE() << "a missing picture loaded";
    } catch (const TVK::BadParmException& e) {
        EXPECT_STREQ(e.getMessage(), "Surface::loadFromFiles : resource nowhere not found");
    }
}

TEST_F(SDLImageTest, BlankImagesAndBuffersFollowTheDriverFormats)
{
    // A 0 x 0 request yields a 1 x 1 picture, 32-bit with alpha in the top byte and fully clear.
    TVK::SmartPtr<Image> empty = factory()->createImage(0, 0, true);
    EXPECT_EQ(empty->getWidth(), 1);
    EXPECT_EQ(empty->getHeight(), 1);
    EXPECT_EQ(pixelOf(empty.get(), 0, 0), Color(0, 0, 0, 0));
    const PixelFormat alpha = empty->getPixelFormat();
    EXPECT_EQ(alpha.bitsPerPixel, 32);
    EXPECT_EQ(alpha.alphaMask, 0xff000000u);

    // Without alpha the picture is 24-bit and reads as opaque black.
    TVK::SmartPtr<Image> opaque = factory()->createImage(3, 2, false);
    EXPECT_EQ(opaque->getPixelFormat().bitsPerPixel, 24);
    EXPECT_EQ(pixelOf(opaque.get(), 2, 1), Color(0, 0, 0, 255));

    uint32_t buffer[2] = {0x00ff0000u, 0x000000ffu};
    // A 2 x 1 picture over the caller's buffer with a pitch of 8; changing buffer[1] afterwards
    // shows in the picture, so it reads the buffer itself.
    TVK::SmartPtr<Image> view = factory()->createImageFromPixels(buffer, 2, 1, 32, 8, 0xff0000, 0xff00, 0xff, 0);
    EXPECT_EQ(pixelOf(view.get(), 0, 0), RED);
    buffer[1] = 0x0000ff00u;
    EXPECT_EQ(pixelOf(view.get(), 1, 0), GREEN);

    // A picture 40000 pixels wide is refused as fatal; a pitch of 4 bytes for two 32-bit pixels is
    // a bad parameter.
    EXPECT_THROW(factory()->createImage(40000, 1, true), TVK::FatalErrorException);
    EXPECT_THROW(factory()->createImageFromPixels(buffer, 2, 1, 32, 4, 0xff0000, 0xff00, 0xff, 0),
                 TVK::BadParmException);
}

TEST_F(SDLImageTest, BlendingWeighsTheDestinationBySourceAlpha)
{
    // Three destination pixels with alpha 200, 0 and 200, under sources with alpha 128, 128 and
    // 255.
    TVK::SmartPtr<Image> dst = factory()->createImage(3, 1, true);
    dst->lock();
    dst->setPixel(0, 0, Color(0, 0, 255, 200));
    dst->setPixel(1, 0, Color(0, 0, 255, 0));
    dst->setPixel(2, 0, Color(0, 0, 255, 200));
    dst->unlock();
    TVK::SmartPtr<Image> src = factory()->createImage(3, 1, true);
    src->lock();
    src->setPixel(0, 0, Color(255, 0, 0, 128));
    src->setPixel(1, 0, Color(255, 0, 0, 128));
    src->setPixel(2, 0, Color(255, 0, 0, 255));
    src->unlock();

    dst->drawImage(src.get(), 0, 0);
    // 128 over 200: the destination weighs 127, the sum is 255.
    EXPECT_EQ(pixelOf(dst.get(), 0, 0), Color(128, 0, 127, 255));
    // Over a clear pixel the source lands with its own alpha.
    EXPECT_EQ(pixelOf(dst.get(), 1, 0), Color(255, 0, 0, 128));
    // An opaque source replaces.
    EXPECT_EQ(pixelOf(dst.get(), 2, 0), Color(255, 0, 0, 255));
}

TEST_F(SDLImageTest, ViewsShareUntilABlitAndFlipsReachThePixels)
{
    app.addResource("strip.png", encodePNG(3, 1, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    TVK::SmartPtr<Image> strip = load("strip");
    // A view of strip pixels 1 and 2, green and blue, which shares the strip's pixels.
    TVK::SmartPtr<Image> view = strip->subImage(1, 0, 2, 1);
    EXPECT_EQ(pixelOf(view.get(), 0, 0), GREEN);

    // setPixel writes through the shared pixels.
    view->setCanvasPixel(1, 0, WHITE);
    EXPECT_EQ(pixelOf(strip.get(), 2, 0), WHITE);

    // A blit gives the view pixels of its own first.
    TVK::SmartPtr<Image> dot = factory()->createImage(1, 1, false);
    dot->fill(MAGENTA);
    // After the blit, the view's pixel 0 is magenta while strip pixel 1 stays green, and the view
    // no longer shares.
    view->blit(dot.get(), 0, 0);
    EXPECT_EQ(pixelOf(view.get(), 0, 0), MAGENTA);
    EXPECT_EQ(pixelOf(strip.get(), 1, 0), GREEN);
    EXPECT_FALSE(view->isShared());

    // The flip first shows through getCanvasPixel: canvas pixel 0 is the white that was written to
    // pixel 2.
    strip->setScale(2.0f);
    strip->flipHorizontal();
    EXPECT_EQ(strip->getCanvasPixel(0, 0), WHITE);
    // resolvePixels writes the flip into the pixels themselves, swapping white and red, and keeps
    // the scale.
    strip->resolvePixels();
    EXPECT_EQ(pixelOf(strip.get(), 0, 0), WHITE);
    EXPECT_EQ(pixelOf(strip.get(), 2, 0), RED);
    EXPECT_EQ(strip->getScale(), 2.0f);
}

TEST_F(SDLImageTest, PixelAccessOutsideThePictureOrUnlockedIsRefused)
{
    TVK::SmartPtr<Image> image = factory()->createImage(2, 2, true);
    // Reading an unlocked image is a bad state; x = 2 past a 2-wide picture and y = -1 are bad
    // parameters.
    EXPECT_THROW(image->getPixel(0, 0), TVK::BadStateException);
    image->lock();
    EXPECT_THROW(image->getPixel(2, 0), TVK::BadParmException);
    EXPECT_THROW(image->setPixel(0, -1, RED), TVK::BadParmException);
    image->unlock();
}

} // namespace

// The software video driver: golden pixels of placement, transforms,
// modulation, blending, colour keys, tiles, views and flips; the mode search;
// and memory over a long run of changing pictures.
#include "sdl_d3d7video.h"
#include "videofixture.h"

#include "geometry.h"

#include "tvk2/error.h"
#include "tvk2/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Color MAGENTA(255, 0, 255);
const Color BG(40, 80, 120);

// Distinct, never black, picture pixels.
Color pattern(int x, int y)
{
    // Used on pictures up to 16 x 8, where blue stays at least 200 - 15 * 7 - 7 * 5 = 60, so no
    // pixel packs to 0 and a black read means nothing was drawn there; red and green wrap through
    // the byte casts. Example: pattern(1, 2) = (45, 98, 183).
    return Color((uint8_t)(16 + x * 29), (uint8_t)(16 + y * 41), (uint8_t)(200 - x * 7 - y * 5));
}

// Reference for additive drawing: each channel of the packed 0xRRGGBB destination d gains the
// source channel weighted by alpha a through mul255, and a sum above 255 is held at 255 rather
// than spilling into the next channel.
uint32_t addOver(const Color& s, int a, uint32_t d)
{
    const int r = std::min(255, (int)((d >> 16) & 255) + mul255(s.red, a));
    const int g = std::min(255, (int)((d >> 8) & 255) + mul255(s.green, a));
    const int b = std::min(255, (int)(d & 255) + mul255(s.blue, a));
    return ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
}

} // namespace

TEST_F(VideoTest, APictureLandsAtThePositionLessTheHotSpotPlusItsOffset)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    TVK::SmartPtr<Image> image = makeImage(6, 4, false, pattern);
    // A 6 x 4 picture at offset (2, 3) of a 20 x 20 canvas, hot spot (10, 10), placed at (100,
    // 50): its first pixel lands at (100 - 10 + 2, 50 - 10 + 3) = (92, 43).
    image->setCanvas(2, 3, 20, 20);
    image->setHotspot(10, 10);
    addSprite(mode, image, 100, 50);
    app.frame();
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(app.rgb(92 + i, 43 + j), packRGB(pattern(i, j))) << i << "," << j;
    }
    // One pixel beyond each edge stays black: left of 92, above 43, at 92 + 6 = 98 and at 43 + 4 =
    // 47.
    EXPECT_EQ(app.rgb(91, 43), 0u);
    EXPECT_EQ(app.rgb(92, 42), 0u);
    EXPECT_EQ(app.rgb(98, 43), 0u);
    EXPECT_EQ(app.rgb(92, 47), 0u);
}

TEST_F(VideoTest, RotationTurnsThePictureClockwiseAboutItsHotSpot)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    TVK::SmartPtr<Image> image = makeImage(8, 4, false, pattern);
    image->setHotspot(2, 1);
    TVK::SmartPtr<Sprite> sprite = addSprite(mode, image, 400, 300);
    sprite->setRotation(90.0f);
    app.frame();
    // Picture pixel (i, j) goes to (400 - j, 298 + i).
    for (int j = 0; j < 4; ++j) {
        // The turned picture is resampled, so each pixel is compared through nearRGB with a
        // tolerance of 2.
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(nearRGB(app.rgb(400 - j, 298 + i), packRGB(pattern(i, j)), 2)) << i << "," << j;
    }
    // Every lit pixel in a 40 x 40 box round the hot spot must fall inside getBounds, and exactly
    // 8 * 4 = 32 must be lit, so the quarter turn neither loses nor doubles a pixel.
    const Rect bounds = sprite->getBounds();
    int drawn = 0;
    for (int y = 280; y < 320; ++y) {
        for (int x = 380; x < 420; ++x) {
            if (app.rgb(x, y) == 0)
                continue;
            ++drawn;
            EXPECT_TRUE(x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) << x << "," << y;
        }
    }
    EXPECT_EQ(drawn, 32);
    // The top-left corner sits at (-2, -1) from the hot spot; a quarter turn clockwise with y
    // pointing down makes it (1, -2), and added to (400, 300) that gives (401, 298).
    const Point corner = sprite->localToScreen(Point(0.0f, 0.0f));
    EXPECT_NEAR(corner.x, 401.0f, 1e-3);
    EXPECT_NEAR(corner.y, 298.0f, 1e-3);
}

TEST_F(VideoTest, ScalingMagnifiesAboutTheHotSpotWithBilinearSamplesClampedToTheTile)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    const Color c[2][2] = {{Color(200, 0, 0), Color(0, 200, 0)}, {Color(0, 0, 200), Color(200, 200, 200)}};
    TVK::SmartPtr<Image> image = makeImage(2, 2, false, [&c](int x, int y) { return c[y][x]; });
    // Hot spot (1, 1) of the 2 x 2 picture at (302, 102), scaled by 2, puts the picture from x 300
    // to 303 and y 100 to 103; the loop checks that exactly that 4 x 4 block is lit, with a
    // one-pixel black ring around it.
    image->setHotspot(1, 1);
    TVK::SmartPtr<Sprite> sprite = addSprite(mode, image, 302, 102);
    sprite->setScale(2.0f);
    app.frame();
    for (int y = 99; y <= 104; ++y) {
        for (int x = 299; x <= 304; ++x) {
            const bool inside = x >= 300 && x < 304 && y >= 100 && y < 104;
            EXPECT_EQ(app.rgb(x, y) != 0, inside) << x << "," << y;
        }
    }
    // Corner pixels take their corner texels unblended. At (301, 100) the sample is a quarter of
    // the way towards green along u and clamped along v, so red is 200 * 3/4 = 150, green is 200 /
    // 4 = 50 and blue is 0.
    EXPECT_EQ(app.rgb(300, 100), packRGB(c[0][0]));
    EXPECT_EQ(app.rgb(303, 103), packRGB(c[1][1]));
    // A quarter of the way to the next texel along u, clamped along v.
    EXPECT_EQ(app.rgb(301, 100), 0x963200u);
}

TEST_F(VideoTest, OpacityTintAndBlendModesFollowThePixelRule)
{
    app.start();
    GameMode* mode = app.push();
    // A BG backdrop lies under every case sprite, so each expected value is that case drawn over
    // packed BG.
    addSprite(mode, solidImage(400, 30, BG), 0, 0, 0);
    const uint32_t bg = packRGB(BG);
    const Color texel(100, 200, 50);
    // One sprite per case: its picture colour, optional surface alpha, opacity, tint and blend
    // mode, and the packed pixel expected at its centre.
    struct Case {
        const char* name;
        Color colour;       // alpha below 255: a picture with alpha
        int surfaceAlpha;   // Image::setAlpha, -1 for none
        float opacity;
        Color tint;
        int blend;
        uint32_t expected;
    };
    // Surface alpha 128 is taken to the 0..1 scale, multiplied by opacity 1.0, brought back to
    // 0..255 and truncated to a byte, so the expected weight follows the float product's rounding.
    const int surfaceA = (int)(uint8_t)(128 / 255.0f * 1.0f * 255.0f);
    const Color white(255, 255, 255);
    // Half opacity weighs the texel 127, the truncated 0.5 * 255. The tint multiplies (200, 200,
    // 200) by (255, 128, 0) to give (200, 100, 0), and its alpha of 10 has no effect. Opacity 1.5
    // draws fully opaque, -0.5 leaves BG, and mode 2 is expected to draw like additive mode 1.
    const Case cases[] = {
        {"half opacity", white, -1, 0.5f, white, 0, alphaOver(white, 127, bg)},
        {"texel alpha", Color(200, 100, 0, 128), -1, 1.0f, white, 0, alphaOver(Color(200, 100, 0), 128, bg)},
        {"tint ignores its alpha", Color(200, 200, 200), -1, 1.0f, Color(255, 128, 0, 10), 0, 0xc86400u},
        {"surface alpha", Color(250, 0, 0), 128, 1.0f, white, 0, alphaOver(Color(250, 0, 0), surfaceA, bg)},
        {"additive saturates", texel, -1, 1.0f, white, 1, addOver(texel, 255, bg)},
        {"mode 2 keeps additive", texel, -1, 1.0f, white, 2, addOver(texel, 255, bg)},
        {"additive at half", texel, -1, 0.5f, white, 1, addOver(texel, 127, bg)},
        {"opacity above 1 is opaque", Color(10, 20, 30), -1, 1.5f, white, 0, 0x0a141eu},
        {"opacity below 0 draws nothing", Color(10, 20, 30), -1, -0.5f, white, 0, bg},
    };
    const int n = (int)(sizeof(cases) / sizeof(cases[0]));
    for (int i = 0; i < n; ++i) {
        const Case& k = cases[i];
        // The picture gets an alpha channel only when the case colour is translucent, so the
        // opaque cases test opacity and surface alpha alone.
        TVK::SmartPtr<Image> image = solidImage(8, 8, k.colour, k.colour.alpha < 255);
        if (k.surfaceAlpha >= 0)
            image->setAlpha(k.surfaceAlpha);
        // Case i covers x from 10 + 20i to 17 + 20i and y from 10 to 17, and is given 1 + i where
        // the backdrop has 0; the check reads its centre (14 + 20i, 14).
        TVK::SmartPtr<Sprite> sprite = addSprite(mode, image, 10 + 20 * i, 10, 1 + i);
        sprite->setOpacity(k.opacity);
        sprite->setColor(k.tint);
        sprite->setBlendMode(k.blend);
    }
    app.frame();
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(app.rgb(14 + 20 * i, 14), cases[i].expected) << cases[i].name;
    // After a frame that drew modes 1 and 2, the driver reports blend mode 0.
    EXPECT_EQ(app.driver()->getBlendMode(), 0);
}

TEST_F(VideoTest, ColourKeyedPixelsLetTheBackgroundThrough)
{
    app.start();
    GameMode* mode = app.push();
    addSprite(mode, solidImage(100, 100, BG), 0, 0, 0);
    TVK::SmartPtr<Image> image =
        makeImage(4, 4, false, [](int x, int y) { return (x + y) % 2 ? Color(10, 200, 30) : MAGENTA; });
    // Pixels where x + y is even are magenta and keyed out; the odd ones are (10, 200, 30), packed
    // as 0x0ac81e.
    image->setColorKey(MAGENTA);
    addSprite(mode, image, 20, 20, 1);
    app.frame();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(app.rgb(20 + x, 20 + y), (x + y) % 2 ? 0x0ac81eu : packRGB(BG)) << x << "," << y;
    }
}

TEST_F(VideoTest, ABackgroundCutIntoTilesShowsEveryPixelOnce)
{
    app.start();
    GameMode* mode = app.push();
    // Red and green are x and y modulo 256, and blue is 40 * (x >> 8) + 7 * (y >> 6), at most 183.
    // Forty times a difference under 4 never equals seven times a difference under 10, so each of
    // the 800 x 600 pixels has its own colour, and a misplaced, missing or doubled tile shows as a
    // mismatch.
    const auto f = [](int x, int y) {
        return Color((uint8_t)x, (uint8_t)y, (uint8_t)((x >> 8) * 40 + (y >> 6) * 7));
    };
    addSprite(mode, makeImage(800, 600, false, f), 0, 0);
    app.frame();
    int wrong = 0;
    // Mismatches are counted, so the whole screen is checked by one expectation.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x)
            wrong += app.rgb(x, y) != packRGB(f(x, y));
    }
    EXPECT_EQ(wrong, 0);
}

// The frame is drawn in bands on worker threads: any thread count, and so
// any band boundary, must give the same bytes as one thread.
TEST_F(VideoTest, EveryThreadCountDrawsTheSameFrame)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    addSprite(mode, makeImage(800, 600, false, [](int x, int y) { return Color(x & 255, y & 255, (x ^ y) & 255); }),
              0, 0);
    TVK::Random random;
    random.seed(99);
    // Sixty pictures of random sizes from 8 up, seeded with 99 so every run builds the same scene.
    // The i / 7 and i / 3 added to the positions put many pictures between pixels, and the i % 3,
    // 4, 5 and 6 checks mix in turns, scales, additive blending and tints.
    for (int i = 0; i < 60; ++i) {
        const int w = 8 + random.nextInt(0, 150), h = 8 + random.nextInt(0, 150);
        TVK::SmartPtr<Image> image = makeImage(w, h, true, [i, w, h](int x, int y) {
            return Color((uint8_t)(x * 7 + i), (uint8_t)(y * 5), (uint8_t)(i * 31), (uint8_t)((x + y) * 255 / (w + h)));
        });
        TVK::SmartPtr<Sprite> sprite = addSprite(mode, image, random.nextInt(-50, 799) + i / 7.0f,
                                                 random.nextInt(-50, 599) + i / 3.0f, 1 + i % 3);
        if (i % 3 == 0)
            sprite->setRotation((float)random.nextInt(0, 359));
        if (i % 4 == 0)
            sprite->setScale(0.5f + random.nextInt(0, 100) / 80.0f);
        if (i % 5 == 0)
            sprite->setBlendMode(Sprite::BLEND_ADD);
        if (i % 6 == 0)
            sprite->setColor(Color(200, 120, 255));
        sprite->setOpacity(i % 2 ? 1.0f : 0.6f);
    }
    // Sets the worker count, draws a frame and copies the back buffer's pitch * h bytes, padding
    // included, so the frames are compared byte for byte.
    const auto frameBytes = [&](int threads) {
        app.driver()->setRenderThreads(threads);
        app.frame();
        const SDL_Surface* s = app.back();
        return std::string(static_cast<const char*>(s->pixels), (size_t)s->pitch * s->h);
    };
    // One thread gives the reference bytes; 2, 3, 5 and 8 threads must each reproduce them.
    const std::string one = frameBytes(1);
    for (int threads : {2, 3, 5, 8})
        EXPECT_TRUE(frameBytes(threads) == one) << threads << " threads";
}

// A picture that stays put at a scale or a turn is resampled once and its
// samples kept: the frames after give the pixels of resampling every frame,
// for pictures of several tiles, flipped, between pixels, over the screen's
// edge, tinted, faded or added; a new scale is resampled anew.
TEST_F(VideoTest, KeptSamplesDrawTheFramesOfResamplingEveryFrame)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    addSprite(mode, makeImage(800, 600, false, [](int x, int y) { return Color(x & 255, y & 255, (x ^ y) & 255); }),
              0, 0);
    const auto picture = [](int w, int h, int seed) {
        return makeImage(w, h, true, [=](int x, int y) {
            // Alpha steps through four values in blocks of 7 x 5 pixels, so every picture has
            // clear, partial and opaque texels.
            const int a = ((x / 7 + y / 5 + seed) % 4) * 85;   // 0, 85, 170, 255
            return Color((uint8_t)(x * 3 + seed), (uint8_t)(y * 5), (uint8_t)(x ^ y), (uint8_t)a);
        });
    };
    // Like the differences scene's pair: several tiles each, at half scale.
    TVK::SmartPtr<Sprite> upper = addSprite(mode, picture(600, 300, 1), 181, 6, 1);
    upper->setScale(0.5f);
    // The fractional position puts the half-scale samples between pixels.
    TVK::SmartPtr<Sprite> lower = addSprite(mode, picture(600, 300, 2), 181.3f, 269.7f, 1);
    lower->setScale(0.5f);
    TVK::SmartPtr<Image> mirrored = picture(90, 70, 3);
    mirrored->flipHorizontal();
    // The flipped picture at scale 0.75 checks that kept samples follow the flip.
    addSprite(mode, mirrored, 620, 40, 2)->setScale(0.75f);
    TVK::SmartPtr<Sprite> turned = addSprite(mode, picture(120, 80, 4), 400, 300, 2);
    turned->setRotation(30.0f);
    turned->setScale(0.8f);
    // Starting at x = -40 and reaching y = 520 + 200 * 0.7 = 660, this picture crosses the left
    // and bottom edges of the screen.
    addSprite(mode, picture(300, 200, 5), -40, 520, 3)->setScale(0.7f);
    TVK::SmartPtr<Sprite> glow = addSprite(mode, picture(200, 160, 6), 500, 380, 4);
    glow->setScale(0.6f);
    glow->setBlendMode(Sprite::BLEND_ADD);
    glow->setColor(Color(200, 120, 255));
    glow->setOpacity(0.6f);

    // Draws one frame and reads every pixel of the 800 x 600 screen as packed RGB.
    const auto frameRGB = [&] {
        app.frame();
        std::vector<uint32_t> rgb;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x)
                rgb.push_back(app.rgb(x, y));
        }
        return rgb;
    };
    // The reference is one frame drawn with the cache switched off; the cache is then switched
    // back on for the frames being checked.
    const auto resampledEveryFrame = [&] {
        app.driver()->setResampleCache(false);
        const std::vector<uint32_t> rgb = frameRGB();
        app.driver()->setResampleCache(true);
        return rgb;
    };
    std::vector<uint32_t> want = resampledEveryFrame();
    // Three frames in a row with the cache on must each match the reference.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(frameRGB() == want) << "frame " << frame;
    // At least one picture's samples were kept, so the frames above did draw from the cache.
    EXPECT_GT(app.driver()->getBatch().getCachedCount(), 0);

    // The paint changes, the samples stay; the scale changes, they go.
    upper->setOpacity(0.4f);
    lower->setScale(0.55f);
    turned->setRotation(-15.0f);
    // A new reference after the changes; the cached frames must match it, so samples kept for the
    // old scale or turn would show as a mismatch.
    want = resampledEveryFrame();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(frameRGB() == want) << "changed, frame " << frame;
}

// The threads a frame is drawn with, from the time it takes on one.
TEST(RenderThreads, OneThreadUntilTheFrameTakesMoreThanASlice)
{
    // Each case gives a one-thread frame time in microseconds, a thread cap and the expected
    // count. Up to 4000 us keeps one thread, and each further started 4000 us adds one: 4001 gives
    // 2, 8001 gives 3 and 30000 gives 8. The cap limits the count (30000 under cap 2 gives 2), and
    // a cap of 0 or a negative time still gives 1.
    const struct {
        int64_t micros;
        int32_t cap;
        int32_t threads;
    } cases[] = {
        {0, 8, 1},      {500, 8, 1},   {4000, 8, 1},  {4001, 8, 2}, {8000, 8, 2},
        {8001, 8, 3},   {30000, 8, 8}, {30000, 2, 2}, {9000, 0, 1}, {-5, 8, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(softThreadsFor(c.micros, c.cap), c.threads) << c.micros << " us, cap " << c.cap;
}

TEST_F(VideoTest, ViewsDrawTheirPartOfTheSheetAndFlipsMirrorIt)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    TVK::SmartPtr<Image> sheet = makeImage(16, 8, true, pattern);
    // The right half of the 16 x 8 sheet, taken three times so each view can be flipped on its
    // own.
    TVK::SmartPtr<Image> frame = sheet->subImage(8, 0, 8, 8);
    TVK::SmartPtr<Image> mirrored = sheet->subImage(8, 0, 8, 8);
    mirrored->flipHorizontal();
    TVK::SmartPtr<Image> upsideDown = sheet->subImage(8, 0, 8, 8);
    upsideDown->flipVertical();
    // The unflipped view has its hot spot at (0, 0), so it covers x 100 to 107.
    addSprite(mode, frame, 100, 100);
    addSprite(mode, mirrored, 200, 100);     // hot spot now (8, 0)
    addSprite(mode, upsideDown, 300, 108);   // hot spot now (0, 8)
    // Magnified, the view's edge samples stay inside its own frame.
    addSprite(mode, sheet->subImage(8, 0, 8, 8), 400, 100)->setScale(2.0f);
    app.frame();
    // The scaled view's corner pixels at (400, 100) and (415, 115) are exactly sheet texels (8, 0)
    // and (15, 7), so its edge samples do not blend in column 7 from the other half of the sheet.
    EXPECT_EQ(app.rgb(400, 100), packRGB(pattern(8, 0)));
    EXPECT_EQ(app.rgb(415, 115), packRGB(pattern(15, 7)));
    // The mirrored view, hot spot (8, 0), starts at 200 - 8 = 192 and reads its columns backwards;
    // the upside-down view, hot spot (0, 8) at y 108, starts at row 100 and reads its rows
    // backwards.
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(app.rgb(100 + i, 100 + j), packRGB(pattern(8 + i, j))) << i << "," << j;
            EXPECT_EQ(app.rgb(192 + i, 100 + j), packRGB(pattern(15 - i, j))) << i << "," << j;
            EXPECT_EQ(app.rgb(300 + i, 100 + j), packRGB(pattern(8 + i, 7 - j))) << i << "," << j;
        }
    }
    // Nothing is drawn just past the frame's right edge or just left of the mirrored view.
    EXPECT_EQ(app.rgb(108, 100), 0u);
    EXPECT_EQ(app.rgb(191, 100), 0u);
}

TEST_F(VideoTest, MeshSpritesAndEmptyViewsDrawNothing)
{
    // A mesh has no texture coordinates and an empty view no tile to draw
    // it with: neither may reach past the tiles, and the frame goes on.
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    TVK::SmartPtr<Image> sheet = solidImage(16, 16, Color(200, 0, 0));
    // A 0 x 0 view given three mesh points, a view 0 pixels wide, and the whole sheet given the
    // same mesh; none of the three may draw anything.
    TVK::SmartPtr<Sprite> mesh = addSprite(mode, sheet->subImage(0, 0, 0, 0), 10, 10, 1);
    TVK::List<Point> points;
    points.append(Point(0.0f, 0.0f));
    points.append(Point(16.0f, 0.0f));
    points.append(Point(16.0f, 16.0f));
    mesh->setMeshPoints(points);
    addSprite(mode, sheet->subImage(4, 4, 0, 8), 40, 10, 2);
    TVK::SmartPtr<Sprite> meshed = addSprite(mode, sheet, 70, 10, 3);
    meshed->setMeshPoints(points);
    // A blue control sprite at x 100 to 103 shows that drawing went on after the three.
    addSprite(mode, solidImage(4, 4, Color(0, 0, 200)), 100, 10, 4);
    // Two frames are drawn, so a report repeated each frame would show in the count below.
    app.frames(2);
    // The red sheet must reach no pixel of the 100 x 40 strip the three occupy.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(app.rgb(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(app.rgb(101, 11), 0x0000c8u);
    // Exactly one log line names Mesh, although two sprites have mesh points and two frames were
    // drawn.
    int reports = 0;
    for (const std::string& line : log.lines())
        reports += line.find("Mesh") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(VideoTest, APictureReplacedEveryFrameKeepsMemoryBounded)
{
    app.start();
    GameMode* mode = app.push();
    // A sprite with no image, given a fresh picture every frame.
    TVK::SmartPtr<Sprite> screen = addSprite(mode, TVK::SmartPtr<Image>(), 0, 0);
    std::vector<uint32_t> pixels(160 * 120);
    int32_t textures = 0;
    int64_t bytes = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        // A colour taken from the frame number, so each frame's picture differs from the last.
        std::fill(pixels.begin(), pixels.end(), 0xff000000u | (uint32_t)frame * 2654435761u >> 8);
        // Each frame makes a new 160 x 120 32-bit image over the buffer and replaces the sprite's
        // previous one.
        screen->setImage(app.createImageFromPixels(pixels.data(), 160, 120, 32, 160 * 4, 0xff0000, 0xff00, 0xff, 0));
        app.frame();
        // Live texture count and bytes are taken after ten frames and must be the same after 1000,
        // so textures of replaced pictures do not pile up.
        if (frame == 10) {
            textures = SoftTexture::getLiveCount();
            bytes = SoftTexture::getLiveBytes();
        }
    }
    EXPECT_EQ(SoftTexture::getLiveCount(), textures);
    EXPECT_EQ(SoftTexture::getLiveBytes(), bytes);
    // The last frame's colour shows, so the newest picture is the one drawn.
    EXPECT_EQ(app.rgb(150, 110), pixels[0] & 0xffffff);
    // The sprite releases its last picture at the end of the test.
    screen->setImage(TVK::SmartPtr<Image>());
}

// ---- The mode search

namespace {

// A driver whose desktop size and mode answers the test chooses; the modes it
// accepts open through SDL as usual.
class ModeProbe : public D3D7VideoDriver {
public:
    ModeProbe(int desktopW, int desktopH, bool fullOK, bool windowOK)
        : m_nDesktopW(desktopW), m_nDesktopH(desktopH), m_bFullOK(fullOK), m_bWindowOK(windowOK)
    {
    }

    // Each tryDisplayMode call in order, written as "F" or "W" and the size, for example "W
    // 800x600".
    std::vector<std::string> tries;
    // The SDL flags of each call, in the same order as tries.
    std::vector<uint32_t> sdlFlags;

protected:
    // Records the attempt, refuses full screen or a window as the test chose, and hands accepted
    // modes to the driver's own tryDisplayMode.
    bool tryDisplayMode(int32_t width, int32_t height, bool fullscreen, uint32_t flags) override
    {
        tries.push_back(std::string(fullscreen ? "F " : "W ") + std::to_string(width) + "x" + std::to_string(height));
        sdlFlags.push_back(flags);
        if (fullscreen ? !m_bFullOK : !m_bWindowOK)
            return false;
        return D3D7VideoDriver::tryDisplayMode(width, height, fullscreen, flags);
    }
    // Reports the test's desktop size instead of the real one.
    void queryDesktopSize(int32_t* width, int32_t* height) override
    {
        *width = m_nDesktopW;
        *height = m_nDesktopH;
    }

private:
    int m_nDesktopW, m_nDesktopH;
    bool m_bFullOK, m_bWindowOK;
};

} // namespace

TEST(VideoModeTest, FullScreenAndWindowAreTriedInTheRequestedOrder)
{
    struct Case {
        int flags, desktopW, desktopH;
        bool fullOK, windowOK;
        std::vector<std::string> tries;
        bool fullscreen;
    };
    // The requested flag decides which mode is tried first, and the other is tried only if it
    // fails; a window is skipped when the desktop is not larger in both width and height, as 1024
    // x 600 shows.
    const Case cases[] = {
        {VMF_FULLSCREEN, 1024, 768, true, true, {"F 800x600"}, true},
        {VMF_FULLSCREEN, 1024, 768, false, true, {"F 800x600", "W 800x600"}, false},
        {0, 1024, 768, true, true, {"W 800x600"}, false},
        {0, 1024, 768, true, false, {"W 800x600", "F 800x600"}, true},
        // A desktop no larger than the window cannot show it as a window.
        {0, 800, 600, true, true, {"F 800x600"}, true},
        {0, 1024, 600, true, true, {"F 800x600"}, true},
        // An unknown desktop counts as twice the window.
        {0, 0, 0, true, true, {"W 800x600"}, false},
    };
    // Each case gets its own log and driver; whichever mode opened, the driver must be 800 wide
    // with a 32-bit display and back buffer.
    for (const Case& c : cases) {
        TempLog log;
        ModeProbe* probe = new ModeProbe(c.desktopW, c.desktopH, c.fullOK, c.windowOK);
        VideoTestApp app(probe);
        app.start(c.flags);
        EXPECT_EQ(probe->tries, c.tries) << c.flags << " " << c.desktopW;
        EXPECT_EQ(probe->isFullscreen(), c.fullscreen);
        EXPECT_EQ(probe->getWidth(), 800);
        EXPECT_EQ(probe->getDisplayBpp(), 32);
        EXPECT_EQ(probe->getBackBuffer()->format->BitsPerPixel, 32);
    }
}

TEST(VideoModeTest, FullScreenFramelessAndHiddenWindowsHaveNoFrameAndToggleKeepsTheSize)
{
    // Cleared first, so the centring checked below comes only from this test's starts.
    unsetenv("SDL_VIDEO_CENTERED");
    struct Case {
        int flags;
        bool hidden;
        bool frameless;
        bool centred;
    };
    // A plain window is framed and centred, a frameless one is centred without a frame, full
    // screen has neither, and --hidden removes both the frame and the centring.
    const Case cases[] = {{0, false, false, true},
                          {VMF_FRAMELESS, false, true, true},
                          {VMF_FULLSCREEN, false, true, false},
                          {0, true, true, false}};
    for (const Case& c : cases) {
        TempLog log;
        ModeProbe* probe = new ModeProbe(1024, 768, true, true);
        VideoTestApp app(probe);
        TVK::List<TVK::String> args;
        args.append("game");
        if (c.hidden)
            args.append("--hidden");
        app.setArgs(args);
        app.start(c.flags);
        // sdlFlags.back() is the flag word of the last mode tried, the one that opened.
        EXPECT_EQ((probe->sdlFlags.back() & SDL_NOFRAME) != 0, c.frameless) << c.flags << c.hidden;
        EXPECT_EQ(getenv("SDL_VIDEO_CENTERED") != nullptr, c.centred) << c.flags << c.hidden;
        unsetenv("SDL_VIDEO_CENTERED");

        // Toggling changes only VMF_FULLSCREEN in the mode flags and keeps 800 x 600.
        const int before = probe->getModeFlags();
        app.toggleFullscreen();
        EXPECT_EQ(probe->getModeFlags(), before ^ VMF_FULLSCREEN);
        EXPECT_EQ(probe->getWidth(), 800);
        EXPECT_EQ(probe->getHeight(), 600);
        // Leaving full screen centres the new window.
        EXPECT_EQ(getenv("SDL_VIDEO_CENTERED") != nullptr, !c.hidden && !probe->isFullscreen()) << c.flags;
        unsetenv("SDL_VIDEO_CENTERED");
    }
}

TEST(VideoModeTest, ParentWindowSwitchNamesTheWindowToLiveIn)
{
    // "--pw HI LO": a 32-bit window id keeps LO. Anything else names no
    // window, and SDL must not be sent to draw into window 0 or garbage.
    struct Case {
        std::vector<const char*> args;
        const char* window;     // null: none set
    };
    // A high word of 1 is ignored and 4242 is kept; a zero low word, a non-number, a negative or
    // empty high word and a missing low word set no window.
    const Case cases[] = {
        {{"--pw", "0", "4242"}, "4242"},
        {{"--pw", "1", "4242"}, "4242"},
        {{"--pw", "0", "0"}, nullptr},
        {{"--pw", "0", "12x"}, nullptr},
        {{"--pw", "-1", "12"}, nullptr},
        {{"--pw", "", "12"}, nullptr},
        {{"--pw", "7"}, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so a value left by an earlier case cannot pass for this one's.
        unsetenv("SDL_WINDOWID");
        TempLog log;
        VideoTestApp app;
        TVK::List<TVK::String> args;
        args.append("game");
        for (const char* a : c.args)
            args.append(a);
        app.setArgs(args);
        app.start(0);
        const char* got = getenv("SDL_WINDOWID");
        if (c.window)
            EXPECT_STREQ(got, c.window) << c.args.back();
        else
            EXPECT_EQ(got, nullptr) << c.args.back();
        unsetenv("SDL_WINDOWID");
    }
}

TEST(VideoModeTest, TheWindowIsTheLogicalSizeTimesTheScale)
{
    TempLog log;
    VideoTestApp app;
    app.start(0);
    // Scale 1.5 and a new 800 x 600 mode give a 1200 x 900 back buffer, while the driver still
    // reports 800 logical pixels of width.
    app.driver()->setScale(1.5f);
    app.driver()->setVideoMode(800, 600, 0);
    ASSERT_EQ(app.back()->w, 1200);
    ASSERT_EQ(app.back()->h, 900);
    EXPECT_EQ(app.driver()->getWidth(), 800);
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    addSprite(mode, solidImage(10, 10, Color(0, 200, 0)), 100, 40);
    app.frame();
    // Logical (100, 40) to (110, 50) covers window pixels 150..164, 60..74.
    EXPECT_EQ(app.rgb(150, 60), 0x00c800u);
    // The last covered pixel, then one pixel past it on x and on y, at 110 * 1.5 = 165 and 50 *
    // 1.5 = 75.
    EXPECT_EQ(app.rgb(164, 74), 0x00c800u);
    EXPECT_EQ(app.rgb(149, 60), 0u);
    EXPECT_EQ(app.rgb(165, 74), 0u);
    EXPECT_EQ(app.rgb(164, 75), 0u);
}

TEST(VideoModeDeathTest, NoUsableModeEndsTheProgramWithCodeOne)
{
    // The child ends without unwinding, so the parent owns the log's folder;
    // a re-executed child would make and leave its own.
    TempLog log;
    // Fast style forks the test process without running the binary again, so the child shares the
    // parent's log.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The probe refuses full screen, and its 800 x 600 desktop rules out a window, so no mode is
    // left: start must exit with code 1 and print that message on standard error.
    EXPECT_EXIT(
        {
            VideoTestApp app(new ModeProbe(800, 600, false, true));
            app.start(0);
        },
        ::testing::ExitedWithCode(1), "Can't set your video mode");
}

// The 3D driver base through the software driver: tile sizes, the tiling of
// surfaces and image views, the upload stamps, and the order of a frame.
#include "sdl_video_base.h"
#include "sdlfixtures.h"
#include "videofixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Color RED(255, 0, 0);
const Color GREEN(0, 255, 0);
const Color BLUE(0, 0, 255);
const Color WHITE(255, 255, 255);

Drv3DTileData& surfaceTiles(const TVK::SmartPtr<Image>& image)
{
    SDLImage* sdl = dynamic_cast<SDLImage*>(image.get());
    Drv3DSurfaceData* data = dynamic_cast<Drv3DSurfaceData*>(sdl->getSurface()->getDriverData());
    if (!data)
        throw std::runtime_error("no surface tiles");
    return data->getTiles();
}

D3D7TileData& imageTiles(const TVK::SmartPtr<Image>& image)
{
    SDLImage* sdl = dynamic_cast<SDLImage*>(image.get());
    Drv3DImageData* data = dynamic_cast<Drv3DImageData*>(sdl->getDriverData());
    if (!data)
        throw std::runtime_error("no image tiles");
    return dynamic_cast<D3D7TileData&>(data->getTiles());
}

void expectQuad(const Drv3DTileData& tiles, int tile, float x0, float y0, float x1, float y1, float u1, float v1,
                float u0 = 0.0f, float v0 = 0.0f)
{
    const TileVertex& a = tiles.vertex(4 * tile);
    const TileVertex& b = tiles.vertex(4 * tile + 1);
    const TileVertex& c = tiles.vertex(4 * tile + 2);
    const TileVertex& d = tiles.vertex(4 * tile + 3);
    EXPECT_FLOAT_EQ(a.x, x0);
    EXPECT_FLOAT_EQ(a.y, y0);
    EXPECT_FLOAT_EQ(c.x, x1);
    EXPECT_FLOAT_EQ(c.y, y1);
    EXPECT_FLOAT_EQ(a.u, u0);
    EXPECT_FLOAT_EQ(a.v, v0);
    EXPECT_FLOAT_EQ(c.u, u1);
    EXPECT_FLOAT_EQ(c.v, v1);
    // The other two corners follow the top-left, top-right, bottom-right,
    // bottom-left order.
    EXPECT_FLOAT_EQ(b.x, x1);
    EXPECT_FLOAT_EQ(b.y, y0);
    EXPECT_FLOAT_EQ(b.u, u1);
    EXPECT_FLOAT_EQ(d.x, x0);
    EXPECT_FLOAT_EQ(d.y, y1);
    EXPECT_FLOAT_EQ(d.v, v1);
}

} // namespace

TEST(TileSizeTest, PowersOfTwoAndTileSizesFollowTheTextureCost)
{
    const int powers[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {1000, 1024}};
    for (const auto& p : powers)
        EXPECT_EQ(nextPowerOfTwo(p[0]), p[1]) << p[0];
    // Ties go to the larger size; a rest of 0 costs 1.
    const int sizes[][2] = {{800, 256}, {600, 64}, {1024, 256}, {100, 64}, {127, 64},
                            {128, 128}, {256, 256}, {257, 256}, {1, 64}, {0, 64}};
    for (const auto& s : sizes)
        EXPECT_EQ(chooseTileSize(s[0], 64, 256), s[1]) << s[0];
}

TEST_F(VideoTest, SurfacesAreCutIntoPowerOfTwoTiles)
{
    app.start();
    struct Case {
        int w, h, count;
    };
    const Case cases[] = {{800, 600, 40}, {64, 64, 1}, {65, 1, 2}, {300, 100, 4}};
    for (const Case& c : cases) {
        TVK::SmartPtr<Image> image = solidImage(c.w, c.h, RED);
        app.driver()->prepareImage(image.get());
        const Drv3DTileData& tiles = surfaceTiles(image);
        EXPECT_EQ(tiles.getCount(), c.count) << c.w << "x" << c.h;
    }

    // 800 x 600: 3 x 9 tiles of 256 x 64, a rest column of 32, a rest row of
    // 24 in a texture of 32, and the corner.
    TVK::SmartPtr<Image> big = solidImage(800, 600, RED);
    app.driver()->prepareImage(big.get());
    const D3D7TileData& tiles = dynamic_cast<const D3D7TileData&>(surfaceTiles(big));
    EXPECT_EQ(tiles.coveredWidth, 800);
    EXPECT_EQ(tiles.coveredHeight, 608);
    expectQuad(tiles, 0, 0, 0, 256, 64, 1, 1);
    expectQuad(tiles, 5, 512, 64, 768, 128, 1, 1);
    expectQuad(tiles, 27, 768, 0, 800, 64, 1, 1);
    expectQuad(tiles, 36, 0, 576, 256, 600, 1, 0.75f);
    expectQuad(tiles, 39, 768, 576, 800, 600, 1, 0.75f);
    EXPECT_EQ(tiles.getTexture(39)->getWidth(), 32);
    EXPECT_EQ(tiles.getTexture(39)->getHeight(), 32);

    // 65 x 1: a 64 x 1 tile and a 1 x 1 rest.
    TVK::SmartPtr<Image> thin = solidImage(65, 1, RED);
    app.driver()->prepareImage(thin.get());
    const D3D7TileData& thinTiles = dynamic_cast<const D3D7TileData&>(surfaceTiles(thin));
    expectQuad(thinTiles, 0, 0, 0, 64, 1, 1, 1);
    expectQuad(thinTiles, 1, 64, 0, 65, 1, 1, 1);
    EXPECT_EQ(thinTiles.getTexture(0)->getWidth(), 64);
    EXPECT_EQ(thinTiles.getTexture(0)->getHeight(), 1);
    EXPECT_EQ(thinTiles.getTexture(1)->getWidth(), 1);
}

TEST_F(VideoTest, ViewsTakeThePartsOfTheirSurfaceTilesMirroredAndScaled)
{
    app.start();
    TVK::SmartPtr<Image> sheet = solidImage(300, 100, RED);
    // Inside the first 256 x 64 tile: one tile with coordinates of its part.
    TVK::SmartPtr<Image> view = sheet->subImage(10, 5, 20, 30);
    app.driver()->prepareImage(view.get());
    ASSERT_EQ(imageTiles(view).getCount(), 1);
    expectQuad(imageTiles(view), 0, 0, 0, 20, 30, 30.0f / 256, 35.0f / 64, 10.0f / 256, 5.0f / 64);
    EXPECT_EQ(imageTiles(view).getTexture(0), dynamic_cast<D3D7TileData&>(surfaceTiles(sheet)).getTexture(0));

    // Across the tile corner at (256, 64): four parts.
    TVK::SmartPtr<Image> across = sheet->subImage(250, 60, 20, 10);
    app.driver()->prepareImage(across.get());
    ASSERT_EQ(imageTiles(across).getCount(), 4);
    expectQuad(imageTiles(across), 0, 0, 0, 6, 4, 1.0f, 1.0f, 250.0f / 256, 60.0f / 64);

    // A pending horizontal flip mirrors the positions, not the coordinates.
    TVK::SmartPtr<Image> flipped = sheet->subImage(10, 5, 20, 30);
    flipped->flipHorizontal();
    app.driver()->prepareImage(flipped.get());
    const TileVertex& a = imageTiles(flipped).vertex(0);
    const TileVertex& c = imageTiles(flipped).vertex(2);
    EXPECT_FLOAT_EQ(a.x, 20.0f);
    EXPECT_FLOAT_EQ(c.x, 0.0f);
    EXPECT_FLOAT_EQ(a.u, 10.0f / 256);
    EXPECT_FLOAT_EQ(c.u, 30.0f / 256);

    // The image scale divides the positions.
    TVK::SmartPtr<Image> halved = solidImage(40, 20, RED);
    halved->setScale(2.0f);
    app.driver()->prepareImage(halved.get());
    expectQuad(imageTiles(halved), 0, 0, 0, 20, 10, 40.0f / 64, 20.0f / 32);
}

TEST_F(VideoTest, PicturesAreUploadedAgainOnlyWhenTheyChange)
{
    app.start();
    GameMode* mode = app.push();
    TVK::SmartPtr<Image> image = solidImage(16, 16, RED);
    addSprite(mode, image, 10, 10);
    app.frame();
    // Held, so that a new texture cannot take the old one's address.
    const TVK::SmartPtr<SoftTexture> first(const_cast<SoftTexture*>(imageTiles(image).getTexture(0)));
    app.frames(3);
    EXPECT_EQ(imageTiles(image).getTexture(0), first.get());
    EXPECT_EQ(app.rgb(12, 12), 0xff0000u);

    image->fill(GREEN);
    app.frame();
    EXPECT_NE(imageTiles(image).getTexture(0), first.get());
    EXPECT_EQ(app.rgb(12, 12), 0x00ff00u);

    // A mode change makes every picture stale.
    const TVK::SmartPtr<SoftTexture> second(const_cast<SoftTexture*>(imageTiles(image).getTexture(0)));
    app.driver()->setVideoMode(800, 600, 0);
    app.frame();
    EXPECT_NE(imageTiles(image).getTexture(0), second.get());
    EXPECT_EQ(app.rgb(12, 12), 0x00ff00u);
}

TEST_F(VideoTest, APictureChangedRightAfterItsUploadIsUploadedAgain)
{
    // prepareImage and the change share one frame count: a stamp test that
    // counts equal stamps as current would keep the old pixels.
    app.start();
    GameMode* mode = app.push();
    app.frame();
    TVK::SmartPtr<Image> image = solidImage(16, 16, RED);
    app.driver()->prepareImage(image.get());
    image->fill(BLUE);
    addSprite(mode, image, 10, 10);
    app.frame();
    EXPECT_EQ(app.rgb(12, 12), 0x0000ffu);
}

TEST_F(VideoTest, ViewsOfOneSurfaceSeeTheUploadMadeThroughAnother)
{
    // Drawing one view re-uploads the shared surface; the other view, itself
    // unchanged, must not keep drawing the old textures.
    app.start();
    GameMode* mode = app.push();
    TVK::SmartPtr<Image> sheet = solidImage(64, 32, RED);
    TVK::SmartPtr<Image> left = sheet->subImage(0, 0, 32, 32);
    TVK::SmartPtr<Image> whole = sheet->subImage(0, 0, 64, 32);
    addSprite(mode, left, 0, 0, 1);
    addSprite(mode, whole, 100, 0, 2);
    app.frame();
    ASSERT_EQ(app.rgb(110, 10), 0xff0000u);

    left->fill(BLUE);   // writes through the shared pixels
    app.frame();
    EXPECT_EQ(app.rgb(10, 10), 0x0000ffu);
    EXPECT_EQ(app.rgb(110, 10), 0x0000ffu);
    EXPECT_EQ(app.rgb(150, 10), 0xff0000u);
}

TEST_F(VideoTest, ASurfaceLoadedByNameDropsItsPixelsAfterUploadAndReloadsThem)
{
    app.addResource("pic.png", encodePNG(8, 8, 3, solid(8, 8, {0, 0, 255})));
    app.start();
    GameMode* mode = app.push();
    TVK::SmartPtr<Image> image = app.getImage("pic");
    addSprite(mode, image, 20, 20);
    app.frame();
    SDLImage* sdl = dynamic_cast<SDLImage*>(image.get());
    EXPECT_FALSE(sdl->getSurface()->hasPixels());
    EXPECT_EQ(app.rgb(21, 21), 0x0000ffu);
    // A new mode needs the textures again: the dropped pixels come back for
    // the upload and go again after it.
    app.driver()->setVideoMode(800, 600, 0);
    ASSERT_EQ(app.rgb(21, 21), 0u);
    app.frame();
    EXPECT_EQ(app.rgb(21, 21), 0x0000ffu);
    EXPECT_FALSE(sdl->getSurface()->hasPixels());
    image->lock();
    EXPECT_EQ(image->getPixel(3, 3), BLUE);
    image->unlock();
    app.frame();
    EXPECT_EQ(app.rgb(27, 27), 0x0000ffu);
}

TEST_F(VideoTest, ModesAreDrawnFromTheLowestOpaqueOneUp)
{
    app.start();
    GameMode* bottom = app.push();
    addSprite(bottom, solidImage(50, 50, RED), 0, 0);
    GameMode* middle = app.push();
    addSprite(middle, solidImage(30, 30, GREEN), 10, 10);
    GameMode* top = app.push(GameApp::MODE_SEE_THROUGH);
    addSprite(top, solidImage(10, 10, BLUE), 20, 20);
    app.driver()->clearToColor(Color(0, 0, 0));
    app.frame();
    // The bottom mode lies under an opaque one: never drawn.
    EXPECT_EQ(app.rgb(45, 45), 0x000000u);
    EXPECT_EQ(app.rgb(12, 12), 0x00ff00u);
    EXPECT_EQ(app.rgb(25, 25), 0x0000ffu);

    // A cleared mode starts from black; the old picture is gone.
    addSprite(top, solidImage(10, 10, WHITE), 200, 200);
    app.frame();
    middle->setFlags(GameApp::MODE_CLEAR_BLACK);
    addSprite(middle, solidImage(5, 5, WHITE), 300, 300);
    top->clearFlags(GameApp::MODE_VISIBLE);
    app.driver()->clearToColor(Color(9, 9, 9));
    app.frame();
    EXPECT_EQ(app.rgb(100, 100), 0x000000u);
    EXPECT_EQ(app.rgb(12, 12), 0x00ff00u);
    EXPECT_EQ(app.rgb(25, 25), 0x00ff00u);  // the hidden top mode is not drawn
    EXPECT_EQ(app.rgb(205, 205), 0x000000u);
    EXPECT_EQ(app.rgb(301, 301), 0xffffffu);

    // Visible but inactive: not drawn either.
    middle->clearFlags(GameApp::MODE_ACTIVE);
    app.driver()->clearToColor(Color(9, 9, 9));
    app.frame();
    EXPECT_EQ(app.rgb(12, 12), 0x090909u);
}

TEST_F(VideoTest, LayersAscendAndTheSpriteAddedLastIsDrawnFirstWithinOne)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    addSprite(mode, solidImage(10, 10, RED), 0, 0, 5);
    addSprite(mode, solidImage(10, 10, GREEN), 0, 0, 5);
    addSprite(mode, solidImage(10, 10, BLUE), 0, 0, 5);
    addSprite(mode, solidImage(10, 10, WHITE), 20, 0, 7);
    addSprite(mode, solidImage(10, 10, GREEN), 20, 0, -3);
    TVK::SmartPtr<Sprite> hidden = addSprite(mode, solidImage(10, 10, WHITE), 40, 0, 9);
    hidden->setVisible(false);
    app.frame();
    EXPECT_EQ(app.rgb(5, 5), 0xff0000u);    // the first added lies on top
    EXPECT_EQ(app.rgb(25, 5), 0xffffffu);   // depth 7 over depth -3
    EXPECT_EQ(app.rgb(45, 5), 0x000000u);
}

TEST_F(VideoTest, TheCursorIsDrawnLastAtThePointerAndAMissingOneDrawsNothing)
{
    app.start();
    GameMode* mode = app.push(GameApp::MODE_CLEAR_BLACK);
    addSprite(mode, solidImage(100, 100, RED), 0, 0, 2147483647);
    // The theme has no cursor picture: a cursor sprite without one.
    ASSERT_TRUE(app.driver()->getCursorSprite());
    app.frame();

    TVK::SmartPtr<Image> arrow = solidImage(4, 4, GREEN);
    arrow->setHotspot(1, 2);
    app.setCursor(arrow);
    app.setMousePos(50, 60);
    app.frame();
    EXPECT_EQ(app.rgb(49, 58), 0x00ff00u);
    EXPECT_EQ(app.rgb(52, 61), 0x00ff00u);
    EXPECT_EQ(app.rgb(53, 61), 0xff0000u);
    EXPECT_EQ(app.rgb(48, 58), 0xff0000u);

    app.showCursor(false);
    app.frame();
    EXPECT_EQ(app.rgb(50, 60), 0xff0000u);
}

/*
 * Tests the software image's geometry and pixel operations, in which stored pixels form a picture
 * placed at an offset inside a larger canvas, and a hotspot is the origin of the canvas and
 * picture rectangles. The helpers build patterned images whose every pixel records its own
 * position, views that share a source's surface through initAsSubImage, and reads of stored pixels
 * between lock and unlock. Flips are kept pending as geometry and are applied to the stored pixels
 * only at the first write, while canvas queries already see the mirrored result. A view shares its
 * source's surface until its first positional or colour write, which gives it its own copy and
 * leaves the source unchanged. Write and invalidate counters show when an operation leaves the
 * pixels untouched.
 */
#include "image.h"

#include "approx.h"
#include "font.h"
#include "probemode.h"
#include "softimage.h"
#include "testplatform.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every pixel tells where it was made: (x, y, 7, alpha).
Color marker(int32_t x, int32_t y, uint8_t alpha = 255)
{
    // Red and green hold x and y truncated to eight bits, so positions only stay distinct below
    // 256. Blue is fixed at 7, so a marker never equals the opaque black that is read outside a
    // picture.
    return Color((uint8_t)x, (uint8_t)y, 7, alpha);
}

TVK::SmartPtr<SoftImage> patterned(int32_t w, int32_t h, bool alpha = true)
{
    TVK::SmartPtr<SoftImage> img(new SoftImage(w, h, alpha));
    img->lock();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            img->setPixel(x, y, marker(x, y));
    }
    img->unlock();
    return img;
}

// A view made as the platform makes one: an empty image, then initAsSubImage.
TVK::SmartPtr<SoftImage> viewOf(Image* source, int32_t x, int32_t y, int32_t w, int32_t h)
{
    TVK::SmartPtr<SoftImage> view(new SoftImage());
    view->initAsSubImage(source, x, y, w, h);
    return view;
}

Color pixelAt(Image* img, int32_t x, int32_t y)
{
    // Reads stored picture coordinates rather than canvas ones, so it ignores the picture offset
    // and sees a pending flip that has not yet been applied.
    img->lock();
    const Color c = img->getPixel(x, y);
    img->unlock();
    return c;
}

struct Geometry {
    // Canvas size, picture offset and size within the canvas, and the offset of the picture's
    // first pixel in the possibly shared surface.
    int32_t canvasW, canvasH, pictureX, pictureY, pictureW, pictureH, surfaceX, surfaceY;
};

void expectGeometry(Image* img, const Geometry& g)
{
    int32_t px, py, sx, sy;
    img->getPictureOffset(&px, &py);
    img->getSurfaceOffset(&sx, &sy);
    EXPECT_EQ(img->getWidth(), g.canvasW);
    EXPECT_EQ(img->getHeight(), g.canvasH);
    EXPECT_EQ(px, g.pictureX);
    EXPECT_EQ(py, g.pictureY);
    EXPECT_EQ(img->getPictureWidth(), g.pictureW);
    EXPECT_EQ(img->getPictureHeight(), g.pictureH);
    EXPECT_EQ(sx, g.surfaceX);
    EXPECT_EQ(sy, g.surfaceY);
}

} // namespace

TEST(ImageGeometry, RectanglesAreRelativeToTheHotspot)
{
    SoftImage img(20, 10, true);
    img.setCanvas(5, 3, 40, 30);
    img.setHotspot(10, 4);
    // With the hotspot at (10, 4), the 40 x 30 canvas spans -10..30 and -4..26; the 20 x 10
    // picture at (5, 3) spans 5 - 10 = -5 to 25 - 10 = 15 and 3 - 4 = -1 to 13 - 4 = 9.
    EXPECT_EQ(img.getCanvasRect(), Rect(-10, -4, 30, 26));
    EXPECT_EQ(img.getPictureRect(), Rect(-5, -1, 15, 9));
}

TEST(ImageGeometry, AlignHotspotFollowsTheAlignmentFlags)
{
    struct Case {
        int32_t flags, x, y;
    };
    const Case cases[] = {
        {0, 0, 0},
        {Font::ALIGN_LEFT | Font::ALIGN_TOP, 0, 0},
        {Font::ALIGN_CENTER, 50, 20},
        {Font::ALIGN_RIGHT | Font::ALIGN_BOTTOM, 100, 39},
        {Font::ALIGN_RIGHT | Font::ALIGN_HCENTER, 100, 0},
        {Font::ALIGN_BOTTOM | Font::ALIGN_VCENTER, 0, 39},
    };
    // On 101 x 40, the centre is 101 / 2 = 50 and 40 / 2 = 20, and right and bottom are the last
    // pixels, 100 and 39. Where an edge flag is combined with a centre flag, the edge wins.
    SoftImage img(101, 40, false);
    for (const Case& c : cases) {
        // Setting the hotspot to (7, 7) before each case shows that alignHotspot sets both
        // coordinates, even with flags 0, which give (0, 0).
        img.setHotspot(7, 7);
        img.alignHotspot(c.flags);
        EXPECT_EQ(img.getHotspotX(), c.x) << "flags " << c.flags;
        EXPECT_EQ(img.getHotspotY(), c.y) << "flags " << c.flags;
    }
}

TEST(ImageGeometry, FlipMirrorsGeometryOnlyAndTwiceRestoresIt)
{
    // Trimmed picture: 100 x 50 at (5, 3) of a 120 x 60 canvas.
    TVK::SmartPtr<SoftImage> img = patterned(100, 50);
    img->setCanvas(5, 3, 120, 60);
    img->setHotspot(10, 5);
    // Taken before flipping, so the final check can show that four flips wrote no pixels.
    const int32_t writes = img->getWriteCount();

    img->flipHorizontal();
    bool h, v;
    img->getPendingFlips(&h, &v);
    EXPECT_TRUE(h);
    EXPECT_FALSE(v);
    // Mirroring uses the canvas width: the hotspot becomes 120 - 10 = 110, and the picture x
    // becomes 120 - 5 - 100 = 15.
    EXPECT_EQ(img->getHotspotX(), 110);
    expectGeometry(img.get(), {120, 60, 15, 3, 100, 50, 0, 0});

    img->flipVertical();
    // In the same way, the hotspot y becomes 60 - 5 = 55 and the picture y becomes 60 - 3 - 50 =
    // 7.
    EXPECT_EQ(img->getHotspotY(), 55);
    expectGeometry(img.get(), {120, 60, 15, 7, 100, 50, 0, 0});

    img->flipHorizontal();
    img->flipVertical();
    img->getPendingFlips(&h, &v);
    EXPECT_FALSE(h);
    EXPECT_FALSE(v);
    EXPECT_EQ(img->getHotspotX(), 10);
    EXPECT_EQ(img->getHotspotY(), 5);
    expectGeometry(img.get(), {120, 60, 5, 3, 100, 50, 0, 0});
    EXPECT_EQ(img->getWriteCount(), writes);
    EXPECT_EQ(pixelAt(img.get(), 0, 0), marker(0, 0));
}

TEST(ImageGeometry, PendingFlipIsAppliedToThePixelsAtTheFirstWrite)
{
    TVK::SmartPtr<SoftImage> img = patterned(4, 3);
    img->flipHorizontal();
    // Canvas queries already see the mirrored picture.
    EXPECT_EQ(img->getCanvasPixel(0, 0), marker(3, 0));
    // The storage still holds the unflipped pattern, because nothing has been written yet.
    EXPECT_EQ(pixelAt(img.get(), 0, 0), marker(0, 0));

    SoftImage dot(1, 1, true);
    dot.fill(Color(1, 2, 3, 255));
    // This is a write, so the pending flip is first applied to the storage; the dot then lands at
    // canvas (1, 2) of the mirrored picture.
    img->copyFrom(&dot, 1, 2);

    bool h, v;
    img->getPendingFlips(&h, &v);
    EXPECT_FALSE(h);
    EXPECT_EQ(pixelAt(img.get(), 0, 0), marker(3, 0));
    EXPECT_EQ(pixelAt(img.get(), 3, 0), marker(0, 0));
    EXPECT_EQ(img->getCanvasPixel(1, 2), Color(1, 2, 3, 255));
}

TEST(ImageGeometry, CanvasQueriesOfAFlippedImageSeeTheDisplayedPixel)
{
    // Hit tests on a mirrored sprite must test the pixel shown, not the one
    // stored before the flip is applied.
    TVK::SmartPtr<SoftImage> img(new SoftImage(4, 1, true));
    img->lock();
    img->setPixel(0, 0, Color(9, 9, 9, 255));
    img->unlock();
    img->flipHorizontal();
    // Canvas x 0 maps to stored x 3, which was never set, and the stored opaque pixel at x 0 is
    // displayed at canvas x 3.
    EXPECT_TRUE(img->isTransparentAt(0, 0, 0));
    EXPECT_FALSE(img->isTransparentAt(3, 0, 0));
    img->setCanvasPixel(0, 0, Color(1, 1, 1, 255));
    EXPECT_EQ(img->getCanvasPixel(0, 0), Color(1, 1, 1, 255));
    // setCanvasPixel writes through the mirrored mapping without applying the flip: if the flip
    // had been applied, stored x 3 would hold the 9s.
    EXPECT_EQ(pixelAt(img.get(), 3, 0), Color(1, 1, 1, 255));
}

TEST(ImageViews, ViewGeometryIsClampedToTheSourcePicture)
{
    struct Case {
        int32_t x, y, w, h;
        Geometry expected;
    };
    // Each view keeps the requested canvas size and holds only the part of the source picture that
    // falls inside the request. For example, (-10, -10, 30, 30) keeps 20 x 20, placed at (10, 10)
    // within the view and starting at surface (0, 0). (90, 95, 20, 20) keeps 10 x 5, starting at
    // surface (90, 95).
    const Case cases[] = {
        {-10, -10, 30, 30, {30, 30, 10, 10, 20, 20, 0, 0}},   // negative origin
        {20, 30, 40, 10, {40, 10, 0, 0, 40, 10, 20, 30}},     // wholly inside
        {90, 95, 20, 20, {20, 20, 0, 0, 10, 5, 90, 95}},      // over the far edges
        {200, 200, 30, 30, {30, 30, -100, -100, 0, 0, 0, 0}}, // wholly outside
        {0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},               // empty
    };
    TVK::SmartPtr<SoftImage> source = patterned(100, 100);
    source->setHotspot(3, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.x << "," << c.y << " " << c.w << "x" << c.h);
        TVK::SmartPtr<SoftImage> view = viewOf(source.get(), c.x, c.y, c.w, c.h);
        expectGeometry(view.get(), c.expected);
        EXPECT_TRUE(view->isShared());
        // A view starts with its hotspot at the origin, whatever the source's hotspot (3, 4).
        EXPECT_EQ(view->getHotspotX(), 0);
        EXPECT_EQ(view->getHotspotY(), 0);
        // Equal surface pointers show that creating a view copies no pixels.
        EXPECT_EQ(view->getSurface(), source->getSurface());
    }
}

TEST(ImageViews, ViewOfATrimmedSourceKeepsCanvasPositions)
{
    // Picture 10 x 10 at (20, 30) of a 100 x 100 canvas.
    TVK::SmartPtr<SoftImage> source = patterned(10, 10);
    source->setCanvas(20, 30, 100, 100);
    TVK::SmartPtr<SoftImage> view = viewOf(source.get(), 25, 25, 50, 50);
    // The picture spans 20..30 by 30..40 and the view spans 25..75 in both directions. Their
    // overlap is 5 x 10, placed at (0, 5) within the view and starting 5 columns into the
    // picture's surface.
    expectGeometry(view.get(), {50, 50, 0, 5, 5, 10, 5, 0});
    // View canvas (0, 5) is source canvas (25, 30), which is stored pixel (5, 0).
    EXPECT_EQ(view->getCanvasPixel(0, 5), marker(5, 0));
    EXPECT_EQ(view->getCanvasPixel(0, 0), Color(0, 0, 0, 255));
}

TEST(ImageViews, ViewOfAFlippedSourceShowsTheDisplayedArea)
{
    // The left quarter of a mirrored picture is the right quarter of the
    // stored one, seen mirrored.
    TVK::SmartPtr<SoftImage> source = patterned(8, 2);
    source->flipHorizontal();
    // The view's two columns show mirrored source columns 7 and 6.
    TVK::SmartPtr<SoftImage> view = viewOf(source.get(), 0, 0, 2, 2);
    for (int32_t x = 0; x < 2; ++x)
        EXPECT_EQ(view->getCanvasPixel(x, 1), source->getCanvasPixel(x, 1)) << "x " << x;
    // Still right once the view has its own resolved pixels.
    view->resolvePixels();
    // After resolving, the view's own storage holds the mirrored columns in display order,
    // starting with source column 7.
    EXPECT_EQ(pixelAt(view.get(), 0, 0), marker(7, 0));
    EXPECT_EQ(pixelAt(view.get(), 1, 0), marker(6, 0));
}

TEST(ImageViews, AViewCopiesThePixelsAtItsFirstPositionalWrite)
{
    TVK::SmartPtr<SoftImage> source = patterned(10, 10);
    TVK::SmartPtr<SoftImage> view = viewOf(source.get(), 2, 3, 4, 4);
    SoftImage dot(1, 1, true);
    dot.fill(Color(200, 0, 0, 255));

    // This first positional write gives the view its own copy, after which its surface offset is
    // back at (0, 0).
    view->copyFrom(&dot, 0, 0);
    EXPECT_FALSE(view->isShared());
    EXPECT_NE(view->getSurface(), source->getSurface());
    expectGeometry(view.get(), {4, 4, 0, 0, 4, 4, 0, 0});
    EXPECT_EQ(view->getCanvasPixel(0, 0), Color(200, 0, 0, 255));
    // View canvas (1, 0) still shows source pixel (3, 3), since the view starts at (2, 3).
    EXPECT_EQ(view->getCanvasPixel(1, 0), marker(3, 3));
    EXPECT_EQ(source->getCanvasPixel(2, 3), marker(2, 3));
}

TEST(ImageViews, NegativeViewSizeIsRefused)
{
    TVK::SmartPtr<SoftImage> source = patterned(10, 10);
    SoftImage view;
    EXPECT_THROW(view.initAsSubImage(source.get(), 0, 0, -1, 5), TVK::BadParmException);
    // A negative size and a null source are both refused with BadParmException.
    EXPECT_THROW(view.initAsSubImage(nullptr, 0, 0, 1, 1), TVK::BadParmException);
}

TEST(ImageClipBlit, ClipsToTheSourcePictureAndTheDestinationCanvas)
{
    struct Case {
        const char* what;
        int32_t sx, sy, w, h, dx, dy;
        bool drawn;
        int32_t esx, esy, ew, eh, edx, edy;
    };
    // The source is 50 x 50 and the destination 100 x 100. A negative destination x of -20 skips
    // 20 source columns, giving sx 20 and w 30. A source area starting at x -5 is shifted right by
    // 5 at both ends, and its height is cut to 50 - 40 = 10.
    const Case cases[] = {
        {"inside", 0, 0, 50, 50, 10, 10, true, 0, 0, 50, 50, 10, 10},
        {"negative destination x", 0, 0, 50, 50, -20, 10, true, 20, 0, 30, 50, 0, 10},
        {"past the far canvas edges", 0, 0, 50, 50, 80, 90, true, 0, 0, 20, 10, 80, 90},
        {"source area hangs off its picture", -5, 40, 50, 50, 0, 0, true, 0, 40, 45, 10, 5, 0},
        {"source area outside its picture", 50, 0, 10, 10, 0, 0, false, 0, 0, 0, 0, 0, 0},
        {"destination outside the canvas", 0, 0, 10, 10, 100, 0, false, 0, 0, 0, 0, 0, 0},
        // An inverted area would pass the overlap tests once normalised.
        {"negative width", 10, 0, -5, 10, 0, 0, false, 0, 0, 0, 0, 0, 0},
        {"zero height", 0, 0, 10, 0, 0, 0, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVK::SmartPtr<SoftImage> dst(new SoftImage(100, 100, true));
        TVK::SmartPtr<SoftImage> src(new SoftImage(50, 50, true));
        // clipBlit rewrites these six values in place to the clipped area; after a false result
        // they are not examined.
        int32_t sx = c.sx, sy = c.sy, w = c.w, h = c.h, dx = c.dx, dy = c.dy;
        ASSERT_EQ(dst->clipBlit(src.get(), sx, sy, w, h, dx, dy), c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_EQ(sx, c.esx);
        EXPECT_EQ(sy, c.esy);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
        EXPECT_EQ(dx, c.edx);
        EXPECT_EQ(dy, c.edy);
    }
}

TEST(ImageClipBlit, ResultIsInPictureCoordinatesOfTrimmedImages)
{
    // Source: picture 20 x 20 at (10, 10) of 50 x 50; destination: picture
    // 60 x 60 at (30, 40) of 100 x 100.
    TVK::SmartPtr<SoftImage> src(new SoftImage(20, 20, true));
    src->setCanvas(10, 10, 50, 50);
    TVK::SmartPtr<SoftImage> dst(new SoftImage(60, 60, true));
    dst->setCanvas(30, 40, 100, 100);
    int32_t sx = 0, sy = 0, w = 50, h = 50, dx = 30, dy = 40;
    ASSERT_TRUE(dst->clipBlit(src.get(), sx, sy, w, h, dx, dy));
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    // The source picture covers canvas 10..30, so 20 x 20 pixels are drawn from picture (0, 0).
    // They land at destination canvas (30 + 10, 40 + 10), which is picture (10, 10) once the
    // destination offset (30, 40) is subtracted.
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 10);
    expectGeometry(dst.get(), {100, 100, 30, 40, 60, 60, 0, 0});
}

TEST(ImageClipBlit, DrawingIntoTheEmptyCanvasGrowsThePicture)
{
    // Picture 20 x 20 at (0, 0) of a 100 x 100 canvas.
    TVK::SmartPtr<SoftImage> dst = patterned(20, 20);
    dst->setCanvas(0, 0, 100, 100);
    SoftImage block(10, 10, true);
    block.fill(Color(1, 2, 3, 255));
    dst->copyFrom(&block, 50, 60);

    // Drawing at (50, 60) grows the picture to 60 x 70, the smallest size that covers both areas.
    // The new gap at (30, 30) reads transparent, not the opaque black of off-picture positions.
    expectGeometry(dst.get(), {100, 100, 0, 0, 60, 70, 0, 0});
    EXPECT_EQ(dst->getCanvasPixel(19, 19), marker(19, 19));
    EXPECT_EQ(dst->getCanvasPixel(50, 60), Color(1, 2, 3, 255));
    EXPECT_EQ(dst->getCanvasPixel(59, 69), Color(1, 2, 3, 255));
    EXPECT_EQ(dst->getCanvasPixel(30, 30), Color(0, 0, 0, 0));
}

TEST(ImageClipBlit, DrawingIntoAnEmptyPictureMakesItTheDrawnArea)
{
    TVK::SmartPtr<SoftImage> dst(new SoftImage(1, 1, true));
    // Cropping to zero size leaves an image with no picture pixels.
    dst->cropPicture(0, 0, 0, 0);
    dst->setCanvas(0, 0, 100, 100);
    SoftImage block(10, 10, true);
    block.fill(Color(1, 2, 3, 255));
    block.setHotspot(5, 5);
    // The block's hotspot (5, 5) places its top-left corner at 45 - 5 = 40, and the empty picture
    // becomes exactly the 10 x 10 drawn area.
    dst->copyFrom(&block, 45, 45);
    expectGeometry(dst.get(), {100, 100, 40, 40, 10, 10, 0, 0});
    EXPECT_EQ(dst->getCanvasPixel(40, 40), Color(1, 2, 3, 255));
}

TEST(ImageTransparency, QueriesFollowAlphaThenColourKey)
{
    TVK::SmartPtr<SoftImage> plain = patterned(4, 4, false);
    // With neither alpha nor a colour key, no position counts as transparent, not even positions
    // off the picture.
    for (int32_t p : {-1, 0, 3, 4, 50})
        EXPECT_FALSE(plain->isTransparentAt(p, p, 255)) << p;

    TVK::SmartPtr<SoftImage> alpha(new SoftImage(4, 4, true));
    alpha->setCanvas(1, 1, 6, 6);
    alpha->lock();
    alpha->setPixel(0, 0, Color(0, 0, 0, 100));
    alpha->setPixel(1, 0, Color(0, 0, 0, 101));
    alpha->unlock();
    // A pixel is transparent when its alpha is at most the threshold: alpha 100 at threshold 100
    // is transparent, and alpha 101 is not. Canvas (1, 1) is stored (0, 0), because the picture
    // sits at (1, 1).
    EXPECT_TRUE(alpha->isTransparentAt(1, 1, 100));
    EXPECT_FALSE(alpha->isTransparentAt(2, 1, 100));
    EXPECT_TRUE(alpha->isTransparentAt(0, 0, 0));       // outside the picture
    EXPECT_TRUE(alpha->isTransparentAtPoint(Point(3.9f, 3.9f), 0));
    EXPECT_FALSE(alpha->isRowTransparent(0, 100));
    // Row 0 fails at threshold 100 because of the alpha-101 pixel, and passes at 101.
    EXPECT_TRUE(alpha->isRowTransparent(0, 101));
    EXPECT_TRUE(alpha->isColumnTransparent(3, 0));
    // Row and column indices are checked against the 4 x 4 picture, not the 6 x 6 canvas.
    EXPECT_THROW(alpha->isRowTransparent(4, 0), TVK::BadParmException);
    EXPECT_THROW(alpha->isColumnTransparent(-1, 0), TVK::BadParmException);
    alpha->lock();
    EXPECT_TRUE(alpha->isRowSpanTransparent(0, 2, 99));
    EXPECT_FALSE(alpha->isRowSpanTransparent(0, -5, 2));
    EXPECT_TRUE(alpha->isColumnSpanTransparent(2, 0, 4));
    alpha->unlock();

    TVK::SmartPtr<SoftImage> keyed = patterned(4, 4, false);
    keyed->setColorKey(marker(1, 2));
    EXPECT_TRUE(keyed->isTransparentAt(1, 2, 0));
    EXPECT_FALSE(keyed->isTransparentAt(2, 1, 0));
    // With a colour key set, positions off the picture count as transparent, unlike on the plain
    // image.
    EXPECT_TRUE(keyed->isTransparentAt(-1, 0, 0));
}

TEST(ImageColour, ChannelOperationsTable)
{
    struct Case {
        const char* what;
        void (*apply)(Image*);
        Color expected;
    };
    const Case cases[] = {
        {"swap to b g r", [](Image* i) { i->swapChannels(2, 1, 0); }, Color(30, 20, 10, 128)},
        {"repeat red", [](Image* i) { i->swapChannels(0, 0, 0); }, Color(10, 10, 10, 128)},
        {"multiply", [](Image* i) { i->multiplyColor(Color(128, 255, 0, 7)); }, Color(5, 19, 0, 128)},
        {"scale alpha 128", [](Image* i) { i->scaleAlpha(128); }, Color(10, 20, 30, 64)},
        {"scale alpha 255", [](Image* i) { i->scaleAlpha(255); }, Color(10, 20, 30, 128)},
        {"scale alpha above 255", [](Image* i) { i->scaleAlpha(600); }, Color(10, 20, 30, 128)},
        {"scale alpha below 0", [](Image* i) { i->scaleAlpha(-3); }, Color(10, 20, 30, 0)},
    };
    // Multiplying divides by 256: 10 * 128 >> 8 = 5 and 20 * 255 >> 8 = 19, and the multiplier's
    // alpha is ignored. scaleAlpha gives 128 * 128 >> 8 = 64, treats 255 and anything above it as
    // unchanged, and gives 0 below 0. A pixel with alpha 0 keeps alpha 0 in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftImage img(2, 1, true);
        img.lock();
        img.setPixel(0, 0, Color(10, 20, 30, 128));
        img.setPixel(1, 0, Color(10, 20, 30, 0));
        img.unlock();
        c.apply(&img);
        EXPECT_EQ(pixelAt(&img, 0, 0), c.expected);
        EXPECT_EQ(pixelAt(&img, 1, 0).alpha, 0);
    }
}

TEST(ImageColour, ScaleAlphaByFullLeavesThePixelsAlone)
{
    TVK::SmartPtr<SoftImage> img = patterned(3, 3);
    const int32_t writes = img->getWriteCount();
    // Full scale is skipped entirely: the write and invalidate counters stay unchanged.
    img->scaleAlpha(255);
    EXPECT_EQ(img->getWriteCount(), writes);
    EXPECT_EQ(img->getInvalidateCount(), 0);
}

TEST(ImageColour, ChannelIndicesOutsideRgbAreRefused)
{
    // The indices come from animation scripts; c[3] would read past the
    // three channels.
    SoftImage img(2, 2, true);
    EXPECT_THROW(img.swapChannels(0, 1, 3), TVK::BadParmException);
    // A negative channel index is refused as well.
    EXPECT_THROW(img.swapChannels(-1, 1, 2), TVK::BadParmException);
}

TEST(ImageColour, ColourOperationsOnAViewLeaveTheSourceAlone)
{
    TVK::SmartPtr<SoftImage> source = patterned(4, 4);
    TVK::SmartPtr<SoftImage> view = viewOf(source.get(), 0, 0, 4, 4);
    // The colour operation first gives the view its own copy, so the source's black-free markers
    // stay intact.
    view->multiplyColor(Color(0, 0, 0, 255));
    EXPECT_FALSE(view->isShared());
    EXPECT_EQ(view->getCanvasPixel(3, 3), Color(0, 0, 0, 255));
    EXPECT_EQ(source->getCanvasPixel(3, 3), marker(3, 3));
}

TEST(ImageAlphaMask, AlphaComesFromTheMaskAlphaOrItsRed)
{
    TVK::SmartPtr<SoftImage> img = patterned(2, 2, false);
    SoftImage alphaMask(2, 2, true);
    alphaMask.fill(Color(9, 9, 9, 77));
    img->applyAlphaMask(&alphaMask);
    EXPECT_TRUE(img->hasAlpha());
    // A mask with alpha supplies its alpha, 77. The target gains an alpha channel and keeps its
    // colours.
    EXPECT_EQ(pixelAt(img.get(), 1, 1), marker(1, 1, 77));

    SoftImage redMask(2, 2, false);
    redMask.fill(Color(33, 9, 9, 255));
    img->applyAlphaMask(&redMask);
    // A mask without alpha supplies its red channel, 33, as the alpha.
    EXPECT_EQ(pixelAt(img.get(), 0, 1), marker(0, 1, 33));
    EXPECT_GT(img->getInvalidateCount(), 0);
    EXPECT_GT(img->getTouchCount(), 0);
}

TEST(ImageAlphaMask, ASmallerMaskIsReadOnlyWhereItHasPixels)
{
    // The picture is 4 x 3, the mask 2 x 2: reading the mask at the
    // picture's positions would run past it.
    TVK::SmartPtr<SoftImage> img = patterned(4, 3);
    SoftImage mask(2, 2, true);
    mask.fill(Color(0, 0, 0, 200));
    img->applyAlphaMask(&mask);
    // Where the smaller mask has a pixel, its alpha is used. Elsewhere the alpha becomes 0 and the
    // colours stay.
    EXPECT_EQ(pixelAt(img.get(), 1, 1).alpha, 200);
    EXPECT_EQ(pixelAt(img.get(), 2, 1).alpha, 0);
    EXPECT_EQ(pixelAt(img.get(), 0, 2).alpha, 0);
    EXPECT_EQ(pixelAt(img.get(), 3, 2), marker(3, 2, 0));
}

TEST(ImageAlphaMask, SharedPixelsAreMadePrivateFirst)
{
    TVK::SmartPtr<SoftImage> source = patterned(4, 4);
    TVK::SmartPtr<SoftImage> view = viewOf(source.get(), 1, 1, 2, 2);
    SoftImage mask(2, 2, true);
    mask.fill(Color(0, 0, 0, 5));
    // The view takes its own copy before the mask is applied, so the source keeps full alpha.
    view->applyAlphaMask(&mask);
    EXPECT_FALSE(view->isShared());
    EXPECT_EQ(view->getCanvasPixel(0, 0), marker(1, 1, 5));
    EXPECT_EQ(source->getCanvasPixel(1, 1), marker(1, 1));
}

TEST(ImageCanvasPixels, OutsideThePictureReadsOpaqueBlackAndWritesNothing)
{
    TVK::SmartPtr<SoftImage> img = patterned(2, 2);
    img->setCanvas(1, 1, 4, 4);
    // The 2 x 2 picture sits at (1, 1), so canvas (1, 2) is stored (0, 1); positions off the
    // picture read as opaque black.
    EXPECT_EQ(img->getCanvasPixel(1, 2), marker(0, 1));
    EXPECT_EQ(img->getCanvasPixel(0, 0), Color(0, 0, 0, 255));
    EXPECT_EQ(img->getCanvasPixel(3, 3), Color(0, 0, 0, 255));
    const int32_t writes = img->getWriteCount();
    img->setCanvasPixel(3, 0, Color(1, 1, 1, 1));
    img->setCanvasPixel(-1, 1, Color(1, 1, 1, 1));
    // Writes off the picture are dropped without counting as writes.
    EXPECT_EQ(img->getWriteCount(), writes);
    // Canvas (2, 2) is stored (1, 1).
    img->setCanvasPixel(2, 2, Color(1, 1, 1, 1));
    EXPECT_EQ(pixelAt(img.get(), 1, 1), Color(1, 1, 1, 1));
}

TEST(ImageDrawing, DrawImageBlendsOnlyWhenBothHaveAlpha)
{
    // Half-transparent red over opaque blue: a blend weighs both, a blit of
    // a picture without alpha replaces.
    SoftImage src(1, 1, true);
    src.fill(Color(255, 0, 0, 128));
    SoftImage dstAlpha(1, 1, true);
    dstAlpha.fill(Color(0, 0, 255, 255));
    dstAlpha.drawImage(&src, 0, 0);
    // The blend weights the source by its alpha 128 and the destination by 255 - 128 = 127, so red
    // is 128 and blue is 127, with the result opaque.
    EXPECT_EQ(pixelAt(&dstAlpha, 0, 0), Color(128, 0, 127, 255));   // destination weight 127

    SoftImage plainSrc(1, 1, false);
    plainSrc.fill(Color(0, 255, 0, 255));
    dstAlpha.drawImage(&plainSrc, 0, 0);
    // A source without alpha replaces the destination pixel outright.
    EXPECT_EQ(pixelAt(&dstAlpha, 0, 0), Color(0, 255, 0, 255));
}

TEST(SoftImageFactory, PixelsImageIsAViewOfTheCallersBuffer)
{
    // B G R A bytes in a 3-pixel-wide buffer with one spare byte per row.
    std::vector<uint8_t> buffer(13 * 2, 0);
    buffer[4 * 1 + 0] = 30;     // (1, 0): blue
    buffer[4 * 1 + 1] = 20;
    buffer[4 * 1 + 2] = 10;
    buffer[4 * 1 + 3] = 255;
    SoftImageFactory factory;
    TVK::SmartPtr<Image> img =
        factory.createImageFromPixels(buffer.data(), 3, 2, 32, 13, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
    EXPECT_EQ(img->getCanvasPixel(1, 0), Color(10, 20, 30, 255));
    buffer[4 * 1 + 2] = 99;
    // The image reads the caller's buffer directly, so a later change to the bytes shows at once.
    EXPECT_EQ(img->getCanvasPixel(1, 0), Color(99, 20, 30, 255));
    img->setCanvasPixel(0, 1, Color(1, 2, 3, 4));
    EXPECT_EQ(buffer[13 + 0], 3);
    EXPECT_EQ(buffer[13 + 3], 4);

    TVK::SmartPtr<Image> blank = factory.createImage(0, 0, true);
    // A zero size request gives a 1 x 1 fully transparent image.
    EXPECT_EQ(blank->getWidth(), 1);
    EXPECT_EQ(blank->getCanvasPixel(0, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(factory.createEmptyImage()->getPictureWidth(), 0);
    EXPECT_FALSE(factory.exists("anything"));
    // This factory has no files: exists answers false and load throws ResourceException.
    EXPECT_THROW(factory.load("anything"), TVK::ResourceException);
}

TEST(ImageInApplication, AlphaToGreyMakesAnOpaquePictureOfTheAlpha)
{
    TVK::SmartPtr<SoftImage> img(new SoftImage(2, 1, true));
    img->setCanvas(3, 3, 10, 10);
    img->lock();
    img->setPixel(1, 0, Color(9, 8, 7, 200));
    img->unlock();
    // The grey picture comes from the running platform's image factory.
    EXPECT_THROW(img->alphaToGrey(), TVK::BadStateException);

    TempLog log;
    Journal journal;
    TestApp app(&journal);
    app.start();
    TVK::SmartPtr<Image> grey = img->alphaToGrey();
    // The grey image has the picture's 2 x 1 size, not the 10 x 10 canvas.
    EXPECT_EQ(grey->getWidth(), 2);
    EXPECT_EQ(grey->getHeight(), 1);
    EXPECT_EQ(pixelAt(grey.get(), 0, 0), Color(0, 0, 0, 255));
    // Each alpha value becomes an opaque grey of that level: 200 gives (200, 200, 200), and alpha
    // 0 gives black.
    EXPECT_EQ(pixelAt(grey.get(), 1, 0), Color(200, 200, 200, 255));
}

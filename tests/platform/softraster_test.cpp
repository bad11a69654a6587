// The software renderer's quad drawing on a target in memory: coverage,
// the row path against the sampling path, and the seams between tiles.
#include "softraster.h"

#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Canvas {
    Canvas(int w, int h, uint32_t fill = 0) : pixels((size_t)w * h, fill), target{pixels.data(), w, w, h} {}
    uint32_t at(int x, int y) const { return pixels[(size_t)y * target.pitch + x] & 0xffffff; }

    std::vector<uint32_t> pixels;
    SoftTarget target;
};

// A texture whose used w x h texels are f(x, y) (ARGB).
template <typename F>
TVK::SmartPtr<SoftTexture> texture(int tw, int th, int w, int h, F f)
{
    TVK::SmartPtr<SoftTexture> t(new SoftTexture(tw, th));
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->getPixels()[y * tw + x] = f(x, y);
            opaque = opaque && (f(x, y) >> 24) == 255;
        }
    }
    t->setOpaque(opaque);
    return t;
}

// The whole used part of a texture as a quad at (0, 0).
SoftQuad wholeQuad(const SoftTexture* t, int w, int h)
{
    return SoftQuad{0.0f, 0.0f, (float)w, (float)h, 0.0f, 0.0f, (float)w / t->getWidth(), (float)h / t->getHeight(), t};
}

const SoftPaint WHITE = {255, 255, 255, 255, 0};

uint32_t pattern(int x, int y)
{
    return 0xff000000u | ((uint32_t)(x * 37 & 255) << 16) | ((uint32_t)(y * 53 & 255) << 8) |
           (uint32_t)((x + y) * 11 & 255);
}

} // namespace

TEST(SoftRasterTest, WholePixelDrawsCopyTexelsOneToOneAndMirrorOnReversedCorners)
{
    auto t = texture(16, 8, 10, 6, pattern);
    Canvas plain(40, 30), mirrored(40, 30);
    softDrawQuad(plain.target, Affine2D::translation(5.0f, 7.0f), wholeQuad(t.get(), 10, 6), WHITE);
    SoftQuad flipped = wholeQuad(t.get(), 10, 6);
    std::swap(flipped.x0, flipped.x1);
    softDrawQuad(mirrored.target, Affine2D::translation(5.0f, 7.0f), flipped, WHITE);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 7 && y < 13;
            EXPECT_EQ(plain.at(x, y), inside ? pattern(x - 5, y - 7) & 0xffffff : 0u) << x << "," << y;
            EXPECT_EQ(mirrored.at(x, y), inside ? pattern(14 - x, y - 7) & 0xffffff : 0u) << x << "," << y;
        }
    }
}

TEST(SoftRasterTest, SamplingPathAgreesWithTheRowPathAtTexelCentres)
{
    // A rotation too small to move any pixel forces the sampling path; both
    // must cover the same pixels with the same texels.
    auto t = texture(32, 32, 20, 12, [](int x, int y) { return pattern(x, y) & (x % 3 ? 0xffffffffu : 0x80ffffffu); });
    const SoftPaint tinted = {200, 100, 255, 180, 0};
    Canvas row(60, 40, 0x203040), sampled(60, 40, 0x203040);
    const Affine2D move = Affine2D::translation(11.0f, 9.0f);
    softDrawQuad(row.target, move, wholeQuad(t.get(), 20, 12), tinted);
    softDrawQuad(sampled.target, move.after(Affine2D::rotation(1e-6f)), wholeQuad(t.get(), 20, 12), tinted);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const uint32_t a = row.at(x, y), b = sampled.at(x, y);
            for (int shift = 0; shift <= 16; shift += 8)
                ASSERT_LE(std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)), 1) << x << "," << y;
        }
    }
}

TEST(SoftRasterTest, TilesSharingAnEdgeDrawEachPixelExactlyOnce)
{
    // Additive drawing of a flat colour: a pixel drawn by two tiles would
    // show twice the colour, a pixel missed by both a hole.
    auto t = texture(64, 64, 64, 64, [](int, int) { return 0xff0a0a0au; });
    Canvas canvas(200, 200);
    const Affine2D map = Affine2D::translation(100.3f, 96.7f)
                             .after(Affine2D::rotation(33.0f))
                             .after(Affine2D::scaling(1.37f, 0.83f))
                             .after(Affine2D::translation(-64.0f, -40.0f));
    const SoftPaint add = {255, 255, 255, 255, 1};
    for (int ty = 0; ty < 80; ty += 40) {
        for (int tx = 0; tx < 128; tx += 64) {
            // Tiles of 64 x 40 over a 128 x 80 picture.
            const SoftQuad q = {(float)tx, (float)ty, (float)tx + 64, (float)ty + 40,
                                0.0f, 0.0f, 1.0f, 40.0f / 64, t.get()};
            softDrawQuad(canvas.target, map, q, add);
        }
    }
    int drawn = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = canvas.at(x, y);
            ASSERT_TRUE(p == 0 || p == 0x0a0a0a) << x << "," << y << " holds 0x" << std::hex << p;
            drawn += p != 0;
        }
    }
    const double area = 128.0 * 80.0 * 1.37 * 0.83;
    EXPECT_NEAR(drawn, area, area * 0.01);
}

TEST(SoftRasterTest, DegenerateOrNonFiniteDrawsNothing)
{
    auto t = texture(8, 8, 8, 8, pattern);
    const float inf = INFINITY;
    const Affine2D maps[] = {Affine2D::scaling(0.0f, 1.0f), Affine2D::translation(NAN, 3.0f),
                             Affine2D::translation(inf, 0.0f), Affine2D::translation(3e9f, -3e9f),
                             Affine2D::scaling(1e-30f, 1e-30f)};
    for (const Affine2D& map : maps) {
        Canvas canvas(16, 16);
        softDrawQuad(canvas.target, map, wholeQuad(t.get(), 8, 8), WHITE);
        for (uint32_t p : canvas.pixels)
            ASSERT_EQ(p, 0u);
    }
}

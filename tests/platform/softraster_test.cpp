// The software renderer's quad drawing on a target in memory: coverage,
// the row path against the sampling path, and the seams between tiles.
#include "softraster.h"

#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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

TEST(SoftRasterTest, ScannedRunsDrawAsTheWholeRows)
{
    // The row path copies long opaque stretches apart from the soft texels
    // around them and skips transparent ones: split, clipped by the target
    // or mirrored, the runs must give the words of blending every texel.
    const auto alpha = [](int x, int y) -> uint32_t {
        switch (y % 4) {
        case 0: return x % 9 < 2 ? 0 : 255;                  // short opaque runs between gaps
        case 1: return x < 3 || x > 60 ? 0 : (x % 20 < 2 ? 128 : 255);  // long ones between soft texels
        case 2: return (uint32_t)(x * 37 + y) & 255;         // any alpha
        default: return 255;                                 // a whole opaque row
        }
    };
    const auto f = [&](int x, int y) { return (pattern(x, y) & 0xffffffu) | (alpha(x, y) << 24); };
    auto scanned = texture(64, 16, 63, 16, f);
    auto whole = texture(64, 16, 63, 16, f);
    scanned->scanRuns(63, 16);
    const SoftPaint paints[] = {WHITE, {200, 100, 255, 180, 0}, {255, 255, 255, 255, 1}};
    const float places[][2] = {{5.0f, 3.0f}, {-20.0f, 2.0f}, {40.0f, -6.0f}};
    for (const SoftPaint& paint : paints) {
        for (const auto& at : places) {
            for (int mirror = 0; mirror < 2; ++mirror) {
                Canvas a(80, 20, 0x203040), b(80, 20, 0x203040);
                SoftQuad qa = wholeQuad(scanned.get(), 63, 16), qb = wholeQuad(whole.get(), 63, 16);
                if (mirror) {
                    std::swap(qa.x0, qa.x1);
                    std::swap(qb.x0, qb.x1);
                }
                softDrawQuad(a.target, Affine2D::translation(at[0], at[1]), qa, paint);
                softDrawQuad(b.target, Affine2D::translation(at[0], at[1]), qb, paint);
                for (int y = 0; y < 20; ++y) {
                    for (int x = 0; x < 80; ++x)
                        ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y << " at " << at[0] << " mirror " << mirror;
                }
            }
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

TEST(SoftRasterTest, FractionalPositionsSampleAsTheSamplingPathDoes)
{
    // A sprite between pixels keeps texels one to one and takes a path of
    // its own: it must cover and sample as the general path does, mirrored
    // or not, across a quad wider than one pass of it, and with edge samples
    // clamped inside the quad (no dark fringe on an opaque picture).
    auto t = texture(512, 16, 300, 10,
                     [](int x, int y) { return (pattern(x, y) & 0xffffffu) | (x % 5 ? 0xff000000u : 0x70000000u); });
    const SoftPaint paints[] = {WHITE, {200, 100, 255, 180, 0}, {255, 255, 255, 255, 1}};
    // No pixel centre on an edge: the rotation that forces the other path would
    // tip it either way. On a whole-pixel axis it tips a weight of 0 to 255
    // of the neighbour, hence 2 of tolerance where alpha differs.
    const float offsets[][2] = {{11.3f, 9.7f}, {4.55f, 2.25f}, {-3.6f, 5.0f}, {7.0f, 3.4f}};
    for (const SoftPaint& paint : paints) {
        for (const auto& o : offsets) {
            for (int mirror = 0; mirror < 4; ++mirror) {
                SoftQuad q = wholeQuad(t.get(), 300, 10);
                if (mirror & 1)
                    std::swap(q.x0, q.x1);
                if (mirror & 2)
                    std::swap(q.y0, q.y1);
                Canvas direct(320, 24, 0x203040), sampled(320, 24, 0x203040);
                const Affine2D move = Affine2D::translation(o[0], o[1]);
                softDrawQuad(direct.target, move, q, paint);
                softDrawQuad(sampled.target, move.after(Affine2D::rotation(1e-6f)), q, paint);
                for (int y = 0; y < 24; ++y) {
                    for (int x = 0; x < 320; ++x) {
                        const uint32_t a = direct.at(x, y), b = sampled.at(x, y);
                        for (int shift = 0; shift <= 16; shift += 8)
                            ASSERT_LE(std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)), 2)
                                << x << "," << y << " offset " << o[0] << "," << o[1] << " mirror " << mirror;
                    }
                }
            }
        }
    }
    // Opaque texels at a half-pixel offset: the first and last columns are
    // clamped samples of the picture, not blends with the empty texels.
    auto solid = texture(16, 16, 8, 8, [](int, int) { return 0xff4080c0u; });
    Canvas canvas(20, 20);
    softDrawQuad(canvas.target, Affine2D::translation(2.5f, 3.5f), wholeQuad(solid.get(), 8, 8), WHITE);
    EXPECT_EQ(canvas.at(2, 3), 0x4080c0u);
    EXPECT_EQ(canvas.at(9, 10), 0x4080c0u);
    EXPECT_EQ(canvas.at(10, 10), 0u);
    EXPECT_EQ(canvas.at(1, 3), 0u);
}

namespace {

// The pixel rule of softraster.h taken literally, one pixel at a time: the
// pixel centre mapped back into the quad, the texel coordinate there,
// bilinear weights clamped to the quad's texels, modulation and blending.
uint32_t referencePixel(const SoftQuad& q, const Affine2D& inverse, int i, int j, const SoftPaint& paint,
                        uint32_t dst, bool* covered)
{
    const double lx = inverse.a * (i + 0.5) + inverse.b * (j + 0.5) + inverse.c;
    const double ly = inverse.d * (i + 0.5) + inverse.e * (j + 0.5) + inverse.f;
    *covered = lx >= std::min(q.x0, q.x1) && lx < std::max(q.x0, q.x1) && ly >= std::min(q.y0, q.y1) &&
               ly < std::max(q.y0, q.y1);
    if (!*covered)
        return dst;
    const int tw = q.texture->getWidth(), th = q.texture->getHeight();
    const double tx = (q.u0 + (q.u1 - q.u0) * (lx - q.x0) / (q.x1 - q.x0)) * tw - 0.5;
    const double ty = (q.v0 + (q.v1 - q.v0) * (ly - q.y0) / (q.y1 - q.y0)) * th - 0.5;
    const int cx0 = (int)std::floor(std::min(q.u0, q.u1) * tw), cx1 = (int)std::ceil(std::max(q.u0, q.u1) * tw) - 1;
    const int cy0 = (int)std::floor(std::min(q.v0, q.v1) * th), cy1 = (int)std::ceil(std::max(q.v0, q.v1) * th) - 1;
    const int kx = (int)std::floor(tx), ky = (int)std::floor(ty);
    const int wx = (int)((tx - kx) * 256), wy = (int)((ty - ky) * 256);
    const auto texel = [&](int x, int y) {
        x = std::min(std::max(x, cx0), cx1);
        y = std::min(std::max(y, cy0), cy1);
        return q.texture->getPixels()[y * tw + x];
    };
    const uint32_t c00 = texel(kx, ky), c10 = texel(kx + 1, ky), c01 = texel(kx, ky + 1), c11 = texel(kx + 1, ky + 1);
    int out[4];
    for (int ch = 0; ch < 4; ++ch) {
        const auto at = [ch](uint32_t p) { return (int)(p >> (8 * ch)) & 255; };
        const int top = (at(c00) * (256 - wx) + at(c10) * wx) >> 8;
        const int bottom = (at(c01) * (256 - wx) + at(c11) * wx) >> 8;
        out[ch] = (top * (256 - wy) + bottom * wy) >> 8;
    }
    const int k[4] = {paint.blue, paint.green, paint.red, paint.alpha};
    const int a = (out[3] * k[3] + 127) / 255;
    uint32_t result = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const int src = (out[ch] * k[ch] + 127) / 255;
        const int d = (int)(dst >> (8 * ch)) & 255;
        const int v = paint.blendMode == 0 ? (src * a + d * (255 - a) + 127) / 255
                                           : std::min(255, d + (src * a + 127) / 255);
        result |= (uint32_t)v << (8 * ch);
    }
    return result;
}

} // namespace

TEST(SoftRasterTest, RotatedAndScaledQuadsFollowThePixelRule)
{
    // The sampling path walks texel coordinates in fixed point and loads the
    // inside of the quad without clamping: against the rule computed per
    // pixel, coverage must agree exactly and colours to the step rounding.
    auto t = texture(128, 64, 100, 40, [](int x, int y) {
        return pattern(x, y) & ((x + y) % 7 ? 0xffffffffu : 0x60ffffffu) & (x > 90 ? 0x00ffffffu : 0xffffffffu);
    });
    struct Case {
        float angle, sx, sy, x, y;
        bool mirror;
        SoftPaint paint;
    };
    const Case cases[] = {
        {30.0f, 1.0f, 1.0f, 120.3f, 90.6f, false, WHITE},
        {200.0f, 1.6f, 1.2f, 130.0f, 100.0f, false, {200, 100, 255, 180, 0}},
        {-75.0f, 0.7f, 0.7f, 100.1f, 80.9f, true, {255, 255, 255, 255, 1}},
        {0.0f, 2.0f, 0.5f, 40.25f, 60.75f, true, {90, 255, 40, 255, 0}},
        {135.0f, 1.0f, 1.0f, 110.0f, 95.0f, false, {255, 255, 255, 128, 1}},
    };
    // Part of the texture, as an image view's tile takes it.
    const SoftQuad parts[] = {wholeQuad(t.get(), 100, 40),
                              {0.0f, 0.0f, 60.0f, 30.0f, 20.0f / 128, 5.0f / 64, 80.0f / 128, 35.0f / 64, t.get()}};
    for (const Case& c : cases) {
        for (SoftQuad q : parts) {
            if (c.mirror)
                std::swap(q.x0, q.x1);
            const Affine2D map = Affine2D::translation(c.x, c.y)
                                     .after(Affine2D::rotation(c.angle))
                                     .after(Affine2D::scaling(c.sx, c.sy))
                                     .after(Affine2D::translation(-50.0f, -20.0f));
            Affine2D inverse;
            ASSERT_TRUE(map.invert(&inverse));
            Canvas canvas(240, 200, 0x305070);
            softDrawQuad(canvas.target, map, q, c.paint);
            int covered = 0;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 240; ++x) {
                    bool inside = false;
                    const uint32_t want = referencePixel(q, inverse, x, y, c.paint, 0x305070, &inside);
                    const uint32_t got = canvas.at(x, y);
                    covered += inside;
                    for (int shift = 0; shift <= 16; shift += 8)
                        ASSERT_LE(std::abs((int)((got >> shift) & 255) - (int)((want >> shift) & 255)), 3)
                            << x << "," << y << " angle " << c.angle << " got 0x" << std::hex << got << " want 0x"
                            << want;
                }
            }
            EXPECT_GT(covered, 500) << c.angle;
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

TEST(SoftRasterTest, AWindowOfTheTargetGetsThePixelsOfTheWholeDrawAndNoOthers)
{
    // A frame redrawn in a few rectangles must match the frame drawn whole
    // there, bit for bit, on every path: the row path with its runs, the
    // translated path narrow and wide (across its passes of 256 pixels),
    // mirrored, and the sampling path turned or scaled. Windows cut the
    // quads' rows mid-span, on either side of where the sampling path's
    // unclamped stretch begins, or hold a single column.
    const auto soft = [](int x, int y) {
        const uint32_t a = (x + 2 * y) % 11 == 0 ? 0 : ((x / 7 + y) % 3 ? 255 : (uint32_t)(x * 29 + y) & 255);
        return (pattern(x, y) & 0xffffffu) | (a << 24);
    };
    auto wide = texture(512, 32, 300, 20, soft);
    wide->scanRuns(300, 20);
    auto narrow = texture(64, 32, 50, 20, soft);
    const SoftQuad wideQuad = wholeQuad(wide.get(), 300, 20), narrowQuad = wholeQuad(narrow.get(), 50, 20);
    SoftQuad mirrored = wideQuad, narrowMirrored = narrowQuad;
    std::swap(mirrored.x0, mirrored.x1);
    std::swap(narrowMirrored.x0, narrowMirrored.x1);
    const SoftPaint tinted = {200, 100, 255, 180, 0}, additive = {255, 255, 255, 200, 1};
    const struct Case {
        const char* name;
        SoftQuad quad;
        Affine2D map;
        SoftPaint paint;
    } cases[] = {
        {"row path", wideQuad, Affine2D::translation(5.0f, 3.0f), WHITE},
        {"row path mirrored, tinted", mirrored, Affine2D::translation(12.0f, 9.0f), tinted},
        {"narrow between pixels", narrowQuad, Affine2D::translation(31.25f, 4.5f), tinted},
        {"narrow between pixels, mirrored", narrowMirrored, Affine2D::translation(44.25f, 5.5f), WHITE},
        {"narrow between pixels, mirrored, tinted", narrowMirrored, Affine2D::translation(47.5f, 12.75f), tinted},
        {"wide between pixels", wideQuad, Affine2D::translation(7.75f, 2.25f), WHITE},
        {"wide between pixels, mirrored, additive", mirrored, Affine2D::translation(-3.5f, 6.125f), additive},
        {"turned", wideQuad, Affine2D::translation(40.3f, -20.6f).after(Affine2D::rotation(8.0f)), tinted},
        {"scaled", narrowQuad, Affine2D::translation(20.4f, 1.7f).after(Affine2D::scaling(5.3f, 1.6f)), WHITE},
        {"scaled down, additive", wideQuad, Affine2D::translation(2.6f, 10.2f).after(Affine2D::scaling(0.9f, 0.7f)),
         additive},
    };
    const SoftRect windows[] = {{37, 2, 203, 17}, {0, 0, 1, 40}, {150, 5, 151, 6}, {299, 0, 320, 40},
                                {61, 11, 70, 30}, {0, 0, 320, 40}, {400, 0, 500, 40}};
    const auto background = [](int x, int y) { return 0xff000000u | (uint32_t)(x * 7919 + y * 104729); };
    const auto paintBackground = [&](Canvas& c) {
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 320; ++x)
                c.pixels[(size_t)y * 320 + x] = background(x, y);
        }
    };
    for (const Case& k : cases) {
        Canvas whole(320, 40);
        paintBackground(whole);
        softDrawQuad(whole.target, k.map, k.quad, k.paint);
        for (const SoftRect& w : windows) {
            SCOPED_TRACE(std::string(k.name) + ", window " + std::to_string(w.left) + "," + std::to_string(w.top));
            Canvas part(320, 40);
            paintBackground(part);
            SoftTarget window = part.target;
            window.colBegin = w.left;
            window.colEnd = w.right;
            window.rowBegin = w.top;
            window.rowEnd = w.bottom;
            softDrawQuad(window, k.map, k.quad, k.paint);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const bool inside = x >= w.left && x < w.right && y >= w.top && y < w.bottom;
                    const uint32_t want = inside ? whole.at(x, y) : background(x, y) & 0xffffff;
                    ASSERT_EQ(part.at(x, y), want) << x << "," << y;
                }
            }
        }
    }
    // A fill keeps to its window too.
    Canvas filled(320, 40);
    paintBackground(filled);
    SoftTarget window = filled.target;
    window.colBegin = 100;
    window.colEnd = 130;
    window.rowBegin = 10;
    window.rowEnd = 12;
    softFill(window, 0x123456);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 100 && x < 130 && y >= 10 && y < 12;
            ASSERT_EQ(filled.at(x, y), inside ? 0x123456u : background(x, y) & 0xffffff) << x << "," << y;
        }
    }
}

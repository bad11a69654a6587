// Frames drawn only where they change: each frame of a run of changes must
// be the picture a whole redraw gives, every changed pixel must be shown,
// and a frame that changes nothing is neither drawn nor shown.
#include "softdamage.h"
#include "videofixture.h"

#include "tvk2/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The software driver, noting the rectangles of each frame it shows.
class ShowingDriver : public D3D7VideoDriver {
public:
    std::vector<std::vector<SoftRect>> shown;

protected:
    void present(const std::vector<SoftRect>& rects) override
    {
        shown.push_back(rects);
        D3D7VideoDriver::present(rects);
    }
};

class DamageTest : public ::testing::Test {
protected:
    DamageTest() : driver(new ShowingDriver()), app(driver) {}

    std::vector<uint32_t> pixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x)
                out.push_back(app.rgb(x, y));
        }
        return out;
    }
    void poke(int x, int y, uint32_t rgb)
    {
        SDL_Surface* s = app.back();
        static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = rgb;
    }
    // The same state drawn whole over garbage must be the frame shown; the
    // whole redraw is returned.
    std::vector<uint32_t> expectWholeRedrawIs(const std::vector<uint32_t>& live)
    {
        softFill(SoftTarget{static_cast<uint32_t*>(app.back()->pixels), app.back()->pitch / 4, 800, 600}, 0xa5a5a5);
        driver->refresh();
        driver->renderFrame();
        const std::vector<uint32_t> whole = pixels();
        int wrong = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != live[i] && wrong++ == 0)
                ADD_FAILURE() << "first wrong pixel (" << i % 800 << ", " << i / 800 << "): 0x" << std::hex
                              << live[i] << " for 0x" << whole[i];
        }
        EXPECT_EQ(wrong, 0);
        return whole;
    }

    TempLog log;
    ShowingDriver* driver;  // owned by the application's platform
    VideoTestApp app;
};

Color pattern(int x, int y)
{
    return Color((uint8_t)(x * 3), (uint8_t)(y * 5), (uint8_t)((x ^ y) * 7));
}

SoftRect rect(int left, int top, int right, int bottom)
{
    return SoftRect{left, top, right, bottom};
}

} // namespace

TEST_F(DamageTest, EachFrameIsTheWholeRedrawAndShowsEveryPixelItChanges)
{
    app.start();
    // Several threads, so that the areas of a frame are drawn side by side.
    driver->setRenderThreads(4);
    GameMode* scene = app.push();
    addSprite(scene, makeImage(800, 600, false, pattern), 0, 0, 0);
    TVK::SmartPtr<Image> soft = makeImage(60, 40, true, [](int x, int y) {
        return Color(250, (uint8_t)(x * 4), 40, (uint8_t)(60 + y * 4));
    });
    TVK::SmartPtr<Image> block = solidImage(50, 50, Color(20, 200, 90));
    TVK::SmartPtr<Sprite> a = addSprite(scene, soft, 100, 100, 1);
    TVK::SmartPtr<Sprite> b = addSprite(scene, block, 130, 120, 2);
    TVK::SmartPtr<Sprite> c = addSprite(scene, makeImage(70, 30, true, [](int x, int y) {
        return Color((uint8_t)(x * 3), 90, (uint8_t)(y * 8), 200);
    }), 500, 300, 1);
    // A swarm of specks in a 200 x 200 square: moved together, more areas
    // than are kept apart.
    std::vector<TVK::SmartPtr<Sprite>> swarm;
    TVK::SmartPtr<Image> speck = makeImage(5, 4, true, [](int x, int y) {
        return Color(255, (uint8_t)(60 * x), (uint8_t)(60 * y), (uint8_t)(100 + 30 * x));
    });
    for (int i = 0; i < 36; ++i)
        swarm.push_back(addSprite(scene, speck, 300.0f + 33 * (i % 6), 360.0f + 33 * (i / 6), 1));
    // A bar and a post that cross: moved together, their areas overlap.
    TVK::SmartPtr<Sprite> bar = addSprite(scene, makeImage(300, 8, true, [](int x, int) {
        return Color(30, (uint8_t)x, 200, 180);
    }), 100, 250, 2);
    TVK::SmartPtr<Sprite> post = addSprite(scene, makeImage(8, 300, true, [](int, int y) {
        return Color((uint8_t)y, 220, 40, 150);
    }), 240, 150, 2);
    app.setCursor(makeImage(12, 18, true, [](int x, int y) { return Color(255, 255, 255, x <= y ? 255 : 0); }));
    app.setMousePos(600, 100);
    GameMode* dialog = nullptr;

    // NONE: neither drawn nor shown; PART: drawn and shown in part; WHOLE:
    // shown whole (the first frame, and after the window is told to refresh,
    // as a push or a pop does).
    enum Shown { NONE, PART, WHOLE };
    const struct Step {
        const char* name;
        std::function<void()> change;
        Shown shown;
    } steps[] = {
        {"first frame", [] {}, WHOLE},
        {"nothing changed", [] {}, NONE},
        {"still nothing", [] {}, NONE},
        {"sprite moved", [&] { a->setPosition(140, 90); }, PART},
        {"two far apart moved at once",
         [&] {
             a->setPosition(60.25f, 20.5f);
             c->setPosition(520.5f, 520.0f);
         },
         PART},
        {"crossing bar and post moved at once",
         [&] {
             bar->setPosition(100.5f, 251.0f);
             post->setPosition(240.5f, 151.25f);
         },
         PART},
        {"swarm moved", [&] { for (auto& s : swarm) s->setPosition(s->getPosition().x + 1.5f, s->getPosition().y); },
         PART},
        {"moved by a fraction", [&] { a->setPosition(140.5f, 90.25f); }, PART},
        {"opacity", [&] { b->setOpacity(0.5f); }, PART},
        {"tint", [&] { b->setColor(Color(255, 100, 100)); }, PART},
        {"picture replaced", [&] { a->setImage(block); }, PART},
        {"picture's pixels changed", [&] { block->fill(Color(200, 30, 30)); }, PART},
        {"turned and scaled", [&] { c->setRotation(25.0f); c->setScale(1.4f, 0.8f); }, PART},
        {"turned one and another moved at once",
         [&] {
             c->setPosition(505.5f, 300.25f);
             b->setPosition(133, 118);
         },
         PART},
        {"drawn above instead of below", [&] { a->setDepth(3); }, PART},
        {"hidden", [&] { b->setVisible(false); }, PART},
        {"shown again", [&] { b->setVisible(true); }, PART},
        {"pointer moved", [&] { app.setMousePos(90, 480); }, PART},
        {"sprite removed", [&] { scene->removeSprite(c); }, PART},
        {"see-through mode pushed",
         [&] {
             dialog = app.push(GameApp::MODE_SEE_THROUGH);
             addSprite(dialog, solidImage(300, 200, Color(0, 0, 0)), 250, 200, 0)->setOpacity(0.5f);
         },
         WHOLE},
        {"sprite of the mode above moved", [&] { dialog->getSprites().getHead()->value->setPosition(260, 210); },
         PART},
        {"nothing changed above", [] {}, NONE},
        {"mode popped", [&] { dialog->endMode(); }, WHOLE},
        {"nothing changed at last", [] {}, NONE},
        {"refresh", [&] { driver->refresh(); }, WHOLE},
        {"cleared outside a frame", [&] { driver->clearToColor(Color(0, 0, 0, 255)); }, WHOLE},
    };

    std::vector<uint32_t> before = pixels();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        driver->shown.clear();
        // A row no sprite reaches, and a pixel far right in rows they do:
        // drawn only by a whole frame.
        poke(3, 599, 0x123456);
        poke(795, 100, 0x123456);
        app.liveFrame();
        EXPECT_EQ(app.rgb(3, 599) == 0x123456, step.shown != WHOLE);
        EXPECT_EQ(app.rgb(795, 100) == 0x123456, step.shown != WHOLE);
        poke(3, 599, packRGB(pattern(3, 599)));
        poke(795, 100, packRGB(pattern(795, 100)));
        const std::vector<uint32_t> live = pixels();
        const std::vector<std::vector<SoftRect>> shown = driver->shown;

        ASSERT_LE(shown.size(), 1u);
        EXPECT_EQ(shown.empty(), step.shown == NONE);
        int area = 0;
        for (const std::vector<SoftRect>& frame : shown) {
            for (const SoftRect& r : frame)
                area += (r.right - r.left) * (r.bottom - r.top);
        }
        if (step.shown == WHOLE) {
            EXPECT_EQ(area, 800 * 600);
        }
        if (step.shown == PART) {
            EXPECT_GT(area, 0);
            EXPECT_LT(area, 800 * 600 / 4);
        }
        // Every pixel that changed lies in a rectangle shown.
        int unshown = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (live[y * 800 + x] == before[y * 800 + x])
                    continue;
                bool inside = false;
                for (const std::vector<SoftRect>& frame : shown) {
                    for (const SoftRect& r : frame)
                        inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                }
                unshown += inside ? 0 : 1;
            }
        }
        EXPECT_EQ(unshown, 0);

        before = expectWholeRedrawIs(live);
    }
}

// Frames the run above does not reach, each drawn live over a still frame
// and checked against the same state drawn whole: more areas than are kept
// apart with the last far from the rest, a change over the right part of a
// scaled picture wider than tall (its samples kept from the frame before),
// a mirrored narrow picture between pixels redrawn in part (the translated
// path's spans), and a see-through picture drawn once more over itself.
TEST_F(DamageTest, FramesTheRunMissesAreTheWholeRedraw)
{
    app.start();
    driver->setRenderThreads(4);
    const TVK::SmartPtr<Image> background = makeImage(800, 600, false, pattern);
    const TVK::SmartPtr<Image> speck = solidImage(3, 3, Color(250, 240, 10));
    const TVK::SmartPtr<Image> wide = makeImage(240, 80, false, [](int x, int y) {
        return Color((uint8_t)(x * 7), (uint8_t)(y * 3), (uint8_t)(x + y));
    });
    const TVK::SmartPtr<Image> mirrored = makeImage(50, 30, true, [](int x, int y) {
        return Color((uint8_t)(x * 5), (uint8_t)(200 - y * 4), 90, (uint8_t)(x % 7 ? 255 : 120));
    });
    mirrored->flipHorizontal();
    const TVK::SmartPtr<Image> glass = makeImage(40, 40, true, [](int x, int y) {
        return Color(30, (uint8_t)(x * 6), (uint8_t)(y * 6), 128);
    });
    GameMode* mode = nullptr;
    std::vector<TVK::SmartPtr<Sprite>> moving;
    const auto moveAll = [&](float dx, float dy) {
        for (const TVK::SmartPtr<Sprite>& s : moving)
            s->setPosition(s->getPosition().x + dx, s->getPosition().y + dy);
    };
    const struct Row {
        const char* name;
        std::function<void()> build;
        std::function<void()> change;
    } rows[] = {
        {"33 areas apart in a corner, then one in the far corner",
         [&] {
             // 12 pixels apart: their areas, 2 pixels wider each side, do
             // not meet. The far one is drawn last.
             for (int i = 0; i < 33; ++i)
                 moving.push_back(addSprite(mode, speck, 10.0f + 12 * (i % 6), 10.0f + 12 * (i / 6), 1));
             moving.push_back(addSprite(mode, speck, 785, 585, 2));
         },
         [&] { moveAll(1, 1); }},
        {"a change over the right part of a scaled picture wider than tall",
         [&] {
             addSprite(mode, wide, 100, 300, 1)->setScale(1.5f, 1.5f);
             moving.push_back(addSprite(mode, speck, 420, 350, 2));
         },
         [&] { moveAll(5, 2); }},
        {"a mirrored narrow picture between pixels, redrawn in part",
         [&] {
             // Flipped about its hot spot: the picture lies left of it.
             const Rect r = addSprite(mode, mirrored, 300.25f, 200.5f, 1)->getBounds();
             moving.push_back(addSprite(mode, speck, (float)r.right - 15, (float)r.top + 10, 2));
         },
         [&] { moveAll(2, 1); }},
        {"a see-through picture drawn once more over itself",
         [&] { addSprite(mode, glass, 500, 100, 1); },
         [&] { addSprite(mode, glass, 500, 100, 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mode = app.push();
        addSprite(mode, background, 0, 0, 0);
        row.build();
        app.liveFrame();
        app.liveFrame();
        row.change();
        driver->shown.clear();
        app.liveFrame();
        ASSERT_EQ(driver->shown.size(), 1u) << "the change was not drawn";
        expectWholeRedrawIs(pixels());
        mode->endMode();
        app.liveFrame();
        moving.clear();
    }
}

// The comparison of commands alone, on a 100 x 100 target: the rectangles
// cover the old and the new area of each command that changed, and reach
// no further than a few pixels beyond them.
TEST(SoftDamageTest, ChangedCommandsDamageTheirOldAndNewAreas)
{
    const TVK::SmartPtr<SoftTexture> texture(new SoftTexture(16, 16)), other(new SoftTexture(16, 16));
    const SoftQuad tile = {0, 0, 10, 10, 0, 0, 0.625f, 0.625f, texture.get()};
    const SoftPaint paint = {255, 255, 255, 255, 0};
    const auto at = [](float x, float y) { return Affine2D::translation(x, y); };
    using Frame = std::function<void(SoftDamage&)>;
    const Frame two = [&](SoftDamage& d) {
        d.quad(at(10, 10), tile, paint);
        d.quad(at(50, 60), tile, paint);
    };
    const SoftRect first = rect(10, 10, 20, 20), second = rect(50, 60, 60, 70);
    const struct Case {
        const char* name;
        Frame next;
        int width;
        std::vector<SoftRect> changed;  // none: nothing to draw
        int height = 100;
    } cases[] = {
        {"the same", two, 100, {}},
        {"one moved",
         [&](SoftDamage& d) {
             d.quad(at(10, 10), tile, paint);
             d.quad(at(70.5f, 60), tile, paint);
         },
         100,
         {second, rect(70, 60, 81, 70)}},
        {"one fainter",
         [&](SoftDamage& d) {
             d.quad(at(10, 10), tile, SoftPaint{255, 255, 255, 128, 0});
             d.quad(at(50, 60), tile, paint);
         },
         100,
         {first}},
        {"one added on top", [&](SoftDamage& d) {
             two(d);
             d.quad(at(30, 30), tile, paint);
         },
         100,
         {rect(30, 30, 40, 40)}},
        {"order swapped",
         [&](SoftDamage& d) {
             d.quad(at(50, 60), tile, paint);
             d.quad(at(10, 10), tile, paint);
         },
         100,
         {first}},
        {"one gone", [&](SoftDamage& d) { d.quad(at(50, 60), tile, paint); }, 100, {first}},
        {"another texture",
         [&](SoftDamage& d) {
             d.quad(at(10, 10), tile, paint);
             SoftQuad swapped = tile;
             swapped.texture = other.get();
             d.quad(at(50, 60), swapped, paint);
         },
         100,
         {second}},
        {"off the target",
         [&](SoftDamage& d) {
             two(d);
             d.quad(at(300, 10), tile, paint);
         },
         100,
         {}},
        {"cleared",
         [&](SoftDamage& d) {
             d.fill(0);
             two(d);
         },
         100,
         {rect(0, 0, 100, 100)}},
        {"one drawn once more on top",
         [&](SoftDamage& d) {
             two(d);
             d.quad(at(50, 60), tile, paint);
         },
         100,
         {second}},
        {"one drawn twice between changes",
         [&](SoftDamage& d) {
             d.quad(at(10, 10), tile, SoftPaint{255, 255, 255, 128, 0});
             d.quad(at(50, 60), tile, paint);
             d.quad(at(50, 60), tile, paint);
             d.quad(at(30, 30), tile, paint);
         },
         100,
         {first, second, rect(30, 30, 40, 40)}},
        {"target resized", two, 90, {rect(0, 0, 90, 100)}},
        {"target shorter", two, 100, {rect(0, 0, 100, 90)}, 90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SoftDamage damage;
        two(damage);
        ASSERT_EQ(damage.finish(100, 100).size(), 1u);
        k.next(damage);
        const std::vector<SoftRect> got = damage.finish(k.width, k.height);
        EXPECT_EQ(got.empty(), k.changed.empty());
        const auto in = [](const std::vector<SoftRect>& rects, int x, int y, int grow) {
            for (const SoftRect& r : rects) {
                if (x >= r.left - grow && x < r.right + grow && y >= r.top - grow && y < r.bottom + grow)
                    return true;
            }
            return false;
        };
        for (int y = 0; y < k.height; ++y) {
            for (int x = 0; x < k.width; ++x) {
                if (in(k.changed, x, y, 0)) {
                    EXPECT_TRUE(in(got, x, y, 0)) << "not damaged: " << x << "," << y;
                }
                if (in(got, x, y, 0)) {
                    EXPECT_TRUE(in(k.changed, x, y, 3)) << "damaged far off: " << x << "," << y;
                }
            }
        }
        // Apart from each other, inside the target.
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i].left >= 0 && got[i].top >= 0 && got[i].right <= k.width && got[i].bottom <= k.height);
            for (size_t j = i + 1; j < got.size(); ++j)
                EXPECT_FALSE(got[i].left < got[j].right && got[j].left < got[i].right && got[i].top < got[j].bottom &&
                             got[j].top < got[i].bottom);
        }
    }
}

// Random frames of 10 x 10 quads on a 60 x 60 target, each followed by a
// few edits (removed, added, fainter, moved, swapped with its neighbour):
// wherever the quads covering a pixel, in order, differ between the frames,
// the pixel must be damaged.
TEST(SoftDamageTest, PixelsWhoseQuadsDifferAreAlwaysDamaged)
{
    const TVK::SmartPtr<SoftTexture> texture(new SoftTexture(16, 16));
    const SoftQuad tile = {0, 0, 10, 10, 0, 0, 0.625f, 0.625f, texture.get()};
    struct Placed {
        int x, y, alpha;
        bool operator==(const Placed& o) const { return x == o.x && y == o.y && alpha == o.alpha; }
    };
    TVK::Random random;
    random.seed(7);
    const auto place = [&] { return Placed{random.nextInt(-5, 55), random.nextInt(-5, 55), 255}; };
    const auto feed = [&](SoftDamage& d, const std::vector<Placed>& frame) {
        for (const Placed& p : frame)
            d.quad(Affine2D::translation((float)p.x, (float)p.y), tile, SoftPaint{255, 255, 255, (uint8_t)p.alpha, 0});
        return d.finish(60, 60);
    };
    const auto covering = [](const std::vector<Placed>& frame, int x, int y) {
        std::vector<Placed> out;
        for (const Placed& p : frame) {
            if (x >= p.x && x < p.x + 10 && y >= p.y && y < p.y + 10)
                out.push_back(p);
        }
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Placed> before;
        const int count = random.nextInt(0, 12);
        for (int i = 0; i < count; ++i)
            before.push_back(place());
        if (count > 2 && random.nextInt(0, 1))
            before.push_back(before[1]);   // the same command twice
        std::vector<Placed> after = before;
        for (int edits = random.nextInt(1, 3); edits > 0; --edits) {
            const int n = (int)after.size();
            const int i = n ? random.nextInt(0, n - 1) : 0;
            switch (n ? random.nextInt(0, 4) : 1) {
            case 0: after.erase(after.begin() + i); break;
            case 1: after.insert(after.begin() + i, place()); break;
            case 2: after[i].alpha = 128; break;
            case 3: after[i] = Placed{after[i].x + random.nextInt(-3, 3), after[i].y + random.nextInt(-3, 3), after[i].alpha}; break;
            default:
                if (i + 1 < n)
                    std::swap(after[i], after[i + 1]);
            }
        }
        SoftDamage damage;
        feed(damage, before);
        const std::vector<SoftRect> rects = feed(damage, after);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (covering(before, x, y) == covering(after, x, y))
                    continue;
                bool damaged = false;
                for (const SoftRect& r : rects)
                    damaged = damaged || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                ASSERT_TRUE(damaged) << "round " << round << ", pixel " << x << "," << y;
            }
        }
    }
}

// The property effects over sequences of frame times, and the whole-mode
// bounce.
#include "spritefixture.h"

#include "approx.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "probemode.h"
#include "softimage.h"
#include "sprite.h"
#include "spritecontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each reader flattens one sprite property into floats so a single table can check every effect;
// visibility maps to 1 or 0, and a colour maps to its four channels.
typedef std::vector<float> Values;
typedef std::function<Values(Sprite&)> Reader;

Values opacity(Sprite& s) { return {s.getOpacity()}; }
Values position(Sprite& s) { return {s.getPosition().x, s.getPosition().y}; }
Values scale(Sprite& s) { return {s.getScaleX(), s.getScaleY()}; }
Values rotation(Sprite& s) { return {s.getRotation()}; }
Values visibility(Sprite& s) { return {s.isVisible() ? 1.0f : 0.0f}; }
Values tint(Sprite& s)
{
    const Color c = s.getColor();
    return {float(c.red), float(c.green), float(c.blue), float(c.alpha)};
}

// Five pixels whose red is 0, 10, 20, 30, 40.
TVK::SmartPtr<Image> palette()
{
    // Read by the palette case: halfway through its 1 s the tint takes red 20 from pixel 2, and at
    // the end red 40 from pixel 4.
    TVK::SmartPtr<Image> image(new SoftImage(5, 1, true));
    image->lock();
    for (int32_t x = 0; x < 5; ++x)
        image->setPixel(x, 0, Color(uint8_t(10 * x), 1, 2, 255));
    image->unlock();
    return image;
}

// make builds a fresh controller for each case so no state carries over between cases.
struct EffectCase {
    const char* name;
    std::function<SpriteController*()> make;
    Reader read;
    std::vector<float> steps;
    // Right after attaching, then after each step.
    std::vector<Values> expected;
    // The step (from 1) whose update answers finished; 0: never.
    size_t finishesAt;
};

// Each effect on a fresh sprite at (7, 7) with the default look; every
// value is compared after attaching and after each frame time.
TEST(SpriteControllerTest, EffectsFollowTheirFrameTimes)
{
    // At speed 0 the path still moves: after 1 s the sprite has covered 1/100000 of the 100-pixel
    // path, and the path never reports finished.
    const float pathSpeed0 = 100.0f / 100000.0f;
    // Fade: steps of 0.2 s over 0.5 s give 0.4 and 0.8, then clamp to 1.0 and finish at step 3. A
    // speed path of length 50 (30, 40) at 50 per second is halfway, at (15, 20), after 0.5 s. The
    // fade sets its start opacity on attaching, while paths leave the sprite at (7, 7) until the
    // first update. SCRotate(90) turns 45 in 0.5 s, then 90 more in 1 s.
    const EffectCase cases[] = {
        {"fade", [] { return new SCLinearFade(0.0f, 1.0f, 0.5f); }, opacity, {0.2f, 0.2f, 0.2f},
         {{0.0f}, {0.4f}, {0.8f}, {1.0f}}, 3},
        {"fade of no duration", [] { return new SCLinearFade(0.3f, 0.9f, 0.0f); }, opacity, {0.1f},
         {{0.3f}, {0.9f}}, 1},
        {"path in seconds", [] { return new SCLinearPath(Point(0, 0), Point(100, 50), 1.0f, 0); }, position,
         {0.5f, 0.5f}, {{7, 7}, {50, 25}, {100, 50}}, 2},
        {"path at a speed", [] { return new SCLinearPath(Point(0, 0), Point(30, 40), 50.0f, 1); }, position,
         {0.5f, 0.5f}, {{7, 7}, {15, 20}, {30, 40}}, 2},
        {"path at speed 0", [] { return new SCLinearPath(Point(0, 0), Point(100, 0), 0.0f, 1); }, position,
         {1.0f}, {{7, 7}, {pathSpeed0, 0}}, 0},
        {"sine opacity", [] { return new SCSinusoidAlpha(1.0f); }, opacity, {0.0f, 0.25f, 0.25f},
         {{1.0f}, {0.5f}, {1.0f}, {0.5007963f}}, 0},
        {"sine opacity in a range", [] { return new SCSinusoidAlpha(0.2f, 0.6f, 0.5f); }, opacity, {0.5f},
         {{1.0f}, {0.6f}}, 0},
        {"blink", [] { return new SCBlink(0.5f, 0.25f); }, visibility, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {{1}, {1}, {0}, {1}, {1}, {0}}, 0},
        {"parabola", [] { return new SCVerticalParabola(Point(0, 100), Point(100, 100), 20.0f, 1.0f); },
         position, {0.5f, 0.5f}, {{7, 7}, {50, 40}, {100, 100}}, 2},
        {"palette", [] { return new SCApplyPalette(palette(), 1.0f); }, tint, {0.5f, 0.5f},
         {{255, 255, 255, 255}, {20, 1, 2, 255}, {40, 1, 2, 255}}, 2},
        {"scale", [] { return new SCScale(1.0f, 2.0f, 1.0f); }, scale, {0.3f, 0.3f, 0.3f, 0.3f},
         {{1, 1}, {1.3f, 1.3f}, {1.6f, 1.6f}, {1.9f, 1.9f}, {2, 2}}, 4},
        {"scale per axis", [] { return new SCScale(1.0f, 2.0f, 3.0f, 1.0f, 1.0f); }, scale, {0.5f, 0.7f},
         {{1, 1}, {1.5f, 2.0f}, {2, 1}}, 2},
        {"sine scale", [] { return new SCSinusoidScale(1.0f, 2.0f, 0.25f); }, scale, {1.0f},
         {{1.5f, 1.5f}, {2, 2}}, 0},
        {"pulse", [] { return new SCPulseColor(Color(255, 150, 150), Color(255, 170, 170), 3.0f); }, tint,
         {0.0f, 0.5f, 1.0f}, {{255, 255, 255, 255}, {255, 150, 150, 255}, {255, 169, 169, 255},
                              {255, 130, 130, 255}}, 0},
        {"tint", [] { return new SCLinearTint(Color(0, 0, 0, 10), Color(255, 100, 50, 200), 1.0f); }, tint,
         {0.5f, 0.5f}, {{0, 0, 0, 10}, {127, 50, 25, 255}, {255, 100, 50, 200}}, 2},
        {"grow and bounce", [] { return new SCGrowBounce(0.5f, 1.2f, 1.0f, 1.0f); }, scale, {0.5f, 0.5f},
         {{0.5f, 0.5f}, {1.153981f, 1.153981f}, {1, 1}}, 2},
        // Hunts a division by zero that turned every scale into NaN.
        {"grow and bounce of no duration", [] { return new SCGrowBounce(0.5f, 1.2f, 0.8f, 0.0f); }, scale,
         {0.1f}, {{0.8f, 0.8f}, {0.8f, 0.8f}}, 1},
        {"rotation the short way", [] { return new SCRotate(350.0f, 10.0f, 1.0f); }, rotation, {0.5f, 0.5f},
         {{350}, {360}, {370}}, 2},
        {"rotation at a speed", [] { return new SCRotate(90.0f); }, rotation, {0.5f, 1.0f}, {{0}, {45}, {135}},
         0},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expectations must hold one entry for the state after attaching plus one per step, or
        // the comparison below would index past the table.
        ASSERT_EQ(c.expected.size(), c.steps.size() + 1);
        TVK::SmartPtr<Sprite> sprite(new Sprite(7, 7, 0));
        SpriteController* controller = c.make();
        sprite->addController(controller);
        std::vector<Values> seen{c.read(*sprite)};
        size_t finishedAt = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Through the controller itself: the sprite would delete it.
            if (controller->update(c.steps[i], sprite) && finishedAt == 0)
                finishedAt = i + 1;
            seen.push_back(c.read(*sprite));
        }
        EXPECT_EQ(finishedAt, c.finishesAt);
        // Values go through nearFloat because the effects compute with floats and trigonometry.
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("after step " + std::to_string(i));
            ASSERT_EQ(seen[i].size(), c.expected[i].size());
            for (size_t k = 0; k < seen[i].size(); ++k)
                EXPECT_PRED2(nearFloat, seen[i][k], c.expected[i][k]);
        }
    }
}

TEST(SpriteControllerTest, TimedEffectsEndExactlyOnTheirEndValues)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite());
    SCScale scaling(0.1f, 0.7f, 0.3f, 0.9f, 0.35f);
    SCLinearTint tinting(Color(3, 3, 3, 3), Color(101, 7, 250, 77), 0.35f);
    // Three steps of 0.13 s make 0.39 s, past the 0.35 s duration, and the end values must then
    // match exactly with EXPECT_EQ, not within a tolerance.
    for (int i = 0; i < 3; ++i) {
        scaling.update(0.13f, sprite);
        tinting.update(0.13f, sprite);
    }
    EXPECT_EQ(sprite->getScaleX(), 0.7f);
    EXPECT_EQ(sprite->getScaleY(), 0.9f);
    EXPECT_EQ(sprite->getColor(), Color(101, 7, 250, 77));
}

TEST(SpriteControllerTest, APathOfUnknownTypeIsRefused)
{
    // Types 0 (in seconds) and 1 (at a speed) are accepted above; type 2 is refused with a
    // FatalErrorException at construction.
    EXPECT_THROW(SCLinearPath(Point(0, 0), Point(1, 1), 1.0f, 2), TVK::FatalErrorException);
}

TEST_F(AppTest, BouncingAModeKeepsEveryPictureInPlaceOnItsOwnCopy)
{
    ProbeMode* mode = new ProbeMode("M", &journal);
    app.pushMode(mode);
    TVK::SmartPtr<Image> shared = opaquePicture(20, 10);
    // Sprites a and b both take this one cached picture by name, so a change to its hot spot would
    // show on both.
    app.cacheImage("shared", shared, true);
    TVK::SmartPtr<Sprite> a = mode->addSprite(TVK::SmartPtr<Sprite>(new Sprite("shared", 100, 100, 0)));
    TVK::SmartPtr<Sprite> b = mode->addSprite(TVK::SmartPtr<Sprite>(new Sprite("shared", 500, 20, 1)));
    TVK::SmartPtr<Sprite> bare = mode->addSprite(TVK::SmartPtr<Sprite>(new Sprite(3, 3, 0)));
    b->setVisible(false);

    // The bounce moves a's hot spot to (400, 300) and gives each pictured sprite its own copy with
    // a shifted hot spot, so every picture still lands where it stood and the cached picture keeps
    // (0, 0).
    bounceModeSprites(mode, Point(400, 300), 1.0f, 1.2f, 1.0f, 0.5f);

    EXPECT_EQ(shared->getHotspotX(), 0);
    EXPECT_EQ(shared->getHotspotY(), 0);
    EXPECT_NE(a->getImage(), shared);
    EXPECT_NE(b->getImage(), a->getImage());
    EXPECT_EQ(a->getPosition(), Point(400, 300));
    EXPECT_PRED2(nearPoint, a->localToScreen(Point(0, 0)), Point(100, 100));
    EXPECT_PRED2(nearPoint, b->localToScreen(Point(0, 0)), Point(500, 20));
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);
    // Hunts a hidden sprite (a resting tooltip label) shown by its new copy.
    EXPECT_FALSE(b->isVisible());
    // The sprite without a picture gets no effect. a gets one, which finishes after the 0.5 s
    // update and leaves its scale back near 1.
    EXPECT_EQ(bare->getControllerCount(), 0);
    EXPECT_EQ(a->getControllerCount(), 1);

    mode->updateControllers(0.5f);
    EXPECT_EQ(a->getControllerCount(), 0);
    EXPECT_PRED2(nearFloat, a->getScaleX(), 1.0f);
}

} // namespace

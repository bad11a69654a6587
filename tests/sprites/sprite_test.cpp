// Sprite geometry, hit tests, clipping, properties and the controller pass.
#include "spritefixture.h"

#include "approx.h"
#include "gamemode.h"
#include "image.h"
#include "softimage.h"
#include "sprite.h"
#include "spritecontroller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// A 20 x 10 opaque picture standing at (5, 5) on a 30 x 20 canvas whose
// transparent margins must not hit; hot spot at the canvas's top-left.
TVK::SmartPtr<Image> marginedPicture()
{
    TVK::SmartPtr<Image> image = opaquePicture(20, 10);
    // At sprite position (100, 100) this puts the canvas at 100..130 by 100..120 and the picture
    // at 105..125 by 105..115, as in the unturned case below.
    image->setCanvas(5, 5, 30, 20);
    return image;
}

// One sprite setup with the bounds it must report and two probe points. canvasBounds covers the
// whole canvas and bounds only the opaque picture; a sprite that shows nothing reports an empty
// Rect for both.
struct BoundsCase {
    const char* name;
    float rotation;
    float scale;
    bool visible;
    bool withPicture;
    Rect canvasBounds;
    Rect bounds;
    Point onPicture;   // hits when the sprite shows a picture
    Point onMargin;    // inside the canvas, outside the picture
};

TEST(SpriteTest, BoundsAndHitsFollowRotationScaleAndVisibility)
{
    const Rect none;
    // Turning 90 about the hot spot (100, 100) swings the 30 x 20 canvas left of it, to x 80..100
    // and y 100..130, and puts the picture at 85..95 by 105..125. Scaling 2 doubles every offset
    // from the hot spot, which gives a 60 x 40 canvas and the picture at 110..150 by 110..130.
    const BoundsCase cases[] = {
        {"unturned", 0.0f, 1.0f, true, true, Rect(100, 100, 130, 120), Rect(105, 105, 125, 115), Point(106, 106),
         Point(101, 101)},
        {"turned 90 about the hot spot", 90.0f, 1.0f, true, true, Rect(80, 100, 100, 130), Rect(85, 105, 95, 125),
         Point(90, 110), Point(82, 110)},
        {"turned 360", 360.0f, 1.0f, true, true, Rect(100, 100, 130, 120), Rect(105, 105, 125, 115),
         Point(106, 106), Point(101, 101)},
        {"turned -360", -360.0f, 1.0f, true, true, Rect(100, 100, 130, 120), Rect(105, 105, 125, 115),
         Point(106, 106), Point(101, 101)},
        {"scaled 2 about the hot spot", 0.0f, 2.0f, true, true, Rect(100, 100, 160, 140), Rect(110, 110, 150, 130),
         Point(148, 128), Point(152, 120)},
        {"hidden", 0.0f, 1.0f, false, true, none, none, Point(106, 106), Point(101, 101)},
        {"without a picture", 0.0f, 1.0f, true, false, none, none, Point(106, 106), Point(101, 101)},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both constructors put the hot spot at (100, 100); the second leaves the sprite without a
        // picture.
        TVK::SmartPtr<Sprite> sprite(c.withPicture ? new Sprite(marginedPicture(), 100, 100, 0)
                                                   : new Sprite(100, 100, 0));
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setVisible(c.visible);
        const bool shows = c.visible && c.withPicture;

        EXPECT_EQ(sprite->getCanvasBounds(), c.canvasBounds);
        EXPECT_EQ(sprite->getBounds(), c.bounds);
        // Width and height stay those of the unturned, unscaled canvas (30 x 20) whatever the
        // rotation or scale, and drop to 0 when nothing shows.
        EXPECT_EQ(sprite->getWidth(), shows ? 30 : 0);
        EXPECT_EQ(sprite->getHeight(), shows ? 20 : 0);
        EXPECT_EQ(sprite->hitTest(c.onPicture), shows);
        EXPECT_EQ(sprite->hitTestPixel(c.onPicture, 0), shows);
        // hitTest looks at the picture only, while containsPoint takes the whole canvas including
        // its margins, so the margin point tells the two apart.
        EXPECT_FALSE(sprite->hitTest(c.onMargin));
        EXPECT_EQ(sprite->containsPoint(c.onMargin), shows);
        if (shows) {
            // The screen-to-local round trip goes through float rotation, so it is compared within
            // a tolerance rather than exactly.
            EXPECT_PRED2(nearPoint, sprite->localToScreen(sprite->screenToLocal(c.onPicture)), c.onPicture);
        }
    }
}

TEST(SpriteTest, SettingAPictureShowsTheSpriteAndNullHidesIt)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite(opaquePicture(4, 4), 0, 0, 0));
    sprite->setVisible(false);
    // Setting a picture makes the sprite visible again even after setVisible(false); setting a
    // null picture hides it.
    sprite->setImage(opaquePicture(4, 4));
    EXPECT_TRUE(sprite->isVisible());
    sprite->setImage(TVK::SmartPtr<Image>());
    EXPECT_FALSE(sprite->isVisible());
}

TEST(SpriteTest, APixelTestIgnoresTransparentPixelsUpToTheThreshold)
{
    TVK::SmartPtr<Image> image(new SoftImage(4, 4, true));
    image->fill(Color(9, 9, 9, 255));
    image->lock();
    // Only pixel (1, 1) drops to alpha 40; with the sprite at (10, 10) it lies under screen point
    // (11, 11).
    image->setPixel(1, 1, Color(9, 9, 9, 40));
    image->unlock();
    TVK::SmartPtr<Sprite> sprite(new Sprite(image, 10, 10, 0));

    // hitTest ignores alpha, but hitTestPixel needs alpha above the threshold: 40 fails at
    // threshold 40 and passes at 39, and an opaque 255 passes even at 254.
    EXPECT_TRUE(sprite->hitTest(Point(11, 11)));
    EXPECT_FALSE(sprite->hitTestPixel(Point(11, 11), 40));
    EXPECT_TRUE(sprite->hitTestPixel(Point(11, 11), 39));
    EXPECT_TRUE(sprite->hitTestPixel(Point(12, 12), 254));
}

// The hook sees where the sprite goes while the sprite still stands where it
// was.
class MoveProbe : public Sprite {
public:
    explicit MoveProbe(const TVK::SmartPtr<Image>& image) : Sprite(image, 100, 100, 0) {}
    // Runs before the new position is stored, so it records the target first and then the old
    // position read from getPosition.
    void onMoved(int32_t newX, int32_t newY) override
    {
        seen.push_back(Point(static_cast<float>(newX), static_cast<float>(newY)));
        seen.push_back(getPosition());
    }
    std::vector<Point> seen;
};

TEST(SpriteTest, MovingWithKeepImageLeavesThePictureInPlace)
{
    TVK::SmartPtr<Image> image = opaquePicture(20, 10);
    TVK::SmartPtr<MoveProbe> sprite(new MoveProbe(image));

    // Keeping the picture moves the hot spot by the step instead: (110 - 100, 105 - 100) gives
    // (10, 5), and the bounds stay at 100..120 by 100..110.
    sprite->setPosition(Point(110.0f, 105.0f), true);
    EXPECT_EQ(sprite->getBounds(), Rect(100, 100, 120, 110));
    EXPECT_EQ(image->getHotspotX(), 10);
    EXPECT_EQ(image->getHotspotY(), 5);
    EXPECT_EQ(sprite->getPosition(), Point(110.0f, 105.0f));
    EXPECT_THAT(sprite->seen, ElementsAre(Point(110, 105), Point(100, 100)));

    // A plain move carries the picture along with its shifted hot spot: 130 - 10 puts its left
    // edge at 120.
    sprite->setPosition(130, 105);
    EXPECT_EQ(sprite->getBounds(), Rect(120, 100, 140, 110));
}

// draws says whether a draw image remains and clipped whether the clip cuts anything; hit is
// checked only when something is drawn.
struct ClipCase {
    const char* name;
    Rect clip;
    bool draws;
    bool clipped;
    Rect bounds;
    Point hit;
    Point miss;
};

// The picture is 20 x 10 at (100, 100). A cut reaches one pixel past the
// clip's right and bottom edges, and lands where that part of the picture
// was.
TEST_F(AppTest, AClipRectangleCutsWhatIsDrawnAndHit)
{
    // Worked cut: clip (0, 0, 110, 105) on a picture at 100..120 by 100..110 keeps columns
    // 100..110 and rows 100..105, which gives bounds (100, 100, 111, 106), a hit at (110, 105) and
    // a miss at (112, 105).
    const ClipCase cases[] = {
        {"missing the picture", Rect(200, 200, 300, 300), false, true, Rect(), Point(-1, -1), Point(105, 105)},
        {"holding the picture", Rect(0, 0, 800, 600), true, false, Rect(100, 100, 120, 110), Point(119, 109),
         Point(120, 105)},
        {"cutting the top left", Rect(0, 0, 110, 105), true, true, Rect(100, 100, 111, 106), Point(110, 105),
         Point(112, 105)},
        {"cutting the right half", Rect(110, 0, 800, 600), true, true, Rect(110, 100, 120, 110), Point(110, 105),
         Point(109, 105)},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        TVK::SmartPtr<Image> image = opaquePicture(20, 10);
        TVK::SmartPtr<Sprite> sprite(new Sprite(image, 100, 100, 0));
        sprite->setClipRect(c.clip);

        // A clip that misses the picture entirely leaves no draw image, yet getClipRect still
        // returns that clip unchanged.
        EXPECT_EQ(sprite->getDrawImage().isNull(), !c.draws);
        EXPECT_EQ(sprite->isClipped(), c.clipped);
        EXPECT_EQ(sprite->getBounds(), c.bounds);
        EXPECT_EQ(sprite->getClipRect(), c.clip);
        if (c.draws) {
            EXPECT_TRUE(sprite->hitTest(c.hit));
        }
        EXPECT_FALSE(sprite->hitTest(c.miss));

        // Clearing restores the very same picture object as the draw image, and the full bounds
        // with it.
        sprite->clearClipRect();
        EXPECT_EQ(sprite->getDrawImage(), image);
        EXPECT_EQ(sprite->getBounds(), Rect(100, 100, 120, 110));
    }
}

TEST_F(AppTest, AClipFollowsTheSpriteWhenItMoves)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite(opaquePicture(20, 10), 100, 100, 0));
    sprite->setClipRect(Rect(0, 0, 110, 600));
    // The clip stays put on screen and the cut is made again after each move. At x 95 the picture
    // spans 95..115, and the clip edge at 110 plus one pixel gives 111. At x 200 nothing remains
    // to draw.
    sprite->setPosition(95, 100);
    EXPECT_EQ(sprite->getBounds(), Rect(95, 100, 111, 110));
    sprite->setPosition(200, 100);
    EXPECT_TRUE(sprite->getDrawImage().isNull());
}

// Transparent canvas margins touch where the pictures stay apart; turning
// one sprite brings its picture over the other.
TEST(SpriteTest, OverlapTestsCompareTurnedPicturesOrCanvases)
{
    TVK::SmartPtr<Sprite> left(new Sprite(marginedPicture(), 100, 100, 0));
    TVK::SmartPtr<Sprite> right(new Sprite(marginedPicture(), 128, 100, 0));
    // The left canvas 100..130 meets the right canvas 128..158, but the pictures at 105..125 and
    // 133..153 stay apart. Turned 90 about (128, 100), the right picture moves to x 113..123 and y
    // 105..125, over the left one.
    EXPECT_TRUE(left->overlapsCanvas(right));
    EXPECT_FALSE(left->overlaps(right));
    right->setRotation(90.0f);
    EXPECT_TRUE(left->overlaps(right));
    // Without a picture the right sprite has no canvas, so even the canvas test fails.
    right->setImage(TVK::SmartPtr<Image>());
    EXPECT_FALSE(left->overlapsCanvas(right));
}

TEST(SpriteTest, PropertiesAreStoredByNameAndNotOwned)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite());
    // The sprite keeps the addresses of these locals. Setting a name again replaces the stored
    // pointer, and an unknown name answers null.
    int a = 1;
    int b = 2;
    EXPECT_FALSE(sprite->hasProperty("slot"));
    EXPECT_EQ(sprite->getProperty("slot"), nullptr);
    sprite->setProperty("slot", &a);
    EXPECT_EQ(sprite->getProperty("slot"), &a);
    sprite->setProperty("slot", &b);
    EXPECT_TRUE(sprite->hasProperty("slot"));
    EXPECT_EQ(sprite->getProperty("slot"), &b);
}

TEST(SpriteTest, ControllerPassDeletesFinishedControllersAndRunsOnesAddedDuringIt)
{
    std::vector<std::string> calls;
    TVK::SmartPtr<Sprite> sprite(new Sprite());
    // A controller whose update returns true is deleted at once, before the next one runs, as
    // "a:~" coming ahead of "b:update" shows.
    sprite->addController(new ScriptedController(&calls, "a", [](TVK::SmartPtr<Sprite>) { return true; }));
    sprite->addController(new ScriptedController(&calls, "b", [&calls](TVK::SmartPtr<Sprite> s) {
        // The count is 1 only once a is gone, so c is added during this pass and is still updated
        // in it.
        if (s->getControllerCount() == 1)
            s->addController(new ScriptedController(&calls, "c"));
        return false;
    }));

    sprite->updateControllers(0.1f);
    EXPECT_THAT(calls, ElementsAre("a:update", "a:~", "b:update", "c:update"));
    EXPECT_EQ(sprite->getControllerCount(), 2);

    calls.clear();
    SpriteController* stranger = new ScriptedController(&calls, "stranger");
    // Removing a controller the sprite never held deletes nothing, so the test frees it itself.
    sprite->removeController(stranger);
    EXPECT_TRUE(calls.empty());
    delete stranger;
    // Two controllers remain, so index 2 is out of range and throws.
    EXPECT_THROW(sprite->getController(2), TVK::FatalErrorException);
}

// Hunts a use-after-free: game code reached from a controller (a callback
// at the end of an effect, say) drops every controller of the sprite,
// including the one still running.
TEST(SpriteTest, ControllersRemovedDuringAPassDieAfterIt)
{
    std::vector<std::string> calls;
    TVK::SmartPtr<Sprite> sprite(new Sprite());
    sprite->addController(new ScriptedController(&calls, "a", [&calls](TVK::SmartPtr<Sprite> s) {
        // The running controller finishes its update and b is never updated; both are deleted only
        // after the pass.
        s->removeAllControllers();
        calls.push_back("a:returns");
        return true;
    }));
    sprite->addController(new ScriptedController(&calls, "b"));

    sprite->updateControllers(0.1f);
    EXPECT_THAT(calls, ElementsAre("a:update", "a:returns", "a:~", "b:~"));
    EXPECT_EQ(sprite->getControllerCount(), 0);
}

TEST(SpriteTest, FinishingEndsTheFiniteControllersAndKeepsTheEndlessOnes)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite());
    sprite->addController(new SCLinearFade(0.0f, 1.0f, 2.0f));
    SpriteController* blink = new SCBlink(0.5f, 0.25f);
    sprite->addController(blink);
    // At 0.6 s the blink is in its hidden phase and the 2 s fade is still under way.
    sprite->updateControllers(0.6f);
    EXPECT_FALSE(sprite->isVisible());

    // Finishing jumps the fade to its end opacity and removes it. The blink stays, with its timer
    // back at 0 and the sprite shown.
    sprite->finishControllers();
    EXPECT_EQ(sprite->getOpacity(), 1.0f);
    ASSERT_EQ(sprite->getControllerCount(), 1);
    EXPECT_EQ(sprite->getController(0), blink);
    EXPECT_EQ(blink->getTimer()->getElapsed(), 0.0f);
    EXPECT_TRUE(sprite->isVisible());
}

} // namespace

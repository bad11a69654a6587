// Arrow help tips: clicks on a target reach the scene and take its arrow
// away, other input stays with the help, mirrored targets, where the bubble
// goes, the blinking arrows and the end once no arrow is left.
#include "helptipmode.h"

#include "gamefixture.h"

#include "image.h"
#include "keycodes.h"
#include "label.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The bubble's picture: 300 x 200, so half its size is 150 x 100.
const int BUBBLE_WIDTH = 300;
const int BUBBLE_HEIGHT = 200;

class HelpTipModeTest : public GameTest {
protected:
    HelpTipModeTest() : GameTest(GamePlatform::Sdl)
    {
        app.addSystemFont(TipMode::FONT_FILE);
        app.cachePicture("ui_help_bg", BUBBLE_WIDTH, BUBBLE_HEIGHT);
        app.cachePicture("ui_help_arrow_1", 21, 30);
        app.cachePicture("ui_help_arrow_2", 21, 30);
        scene = pushProbe("scene");
    }

    static TVK::List<Point> points(const std::vector<Point>& list)
    {
        TVK::List<Point> result;
        for (const Point& p : list)
            result.append(p);
        return result;
    }
    static TVK::List<Rect> rects(const std::vector<Rect>& list)
    {
        TVK::List<Rect> result;
        for (const Rect& r : list)
            result.append(r);
        return result;
    }
    // A press and release of the left button at (x, y).
    void release(int x, int y)
    {
        app.setMousePos(x, y);
        app.dispatchMouseDown(1, x, y);
        app.dispatchMouseUp(1, x, y);
    }
    int frameOf(Sprite* arrow)
    {
        if (arrow->getImage() == app.getImage("ui_help_arrow_1"))
            return 1;
        if (arrow->getImage() == app.getImage("ui_help_arrow_2"))
            return 2;
        return 0;
    }
    // Grown pictures may be a pixel off: their scale ends a hair below 1 and
    // the bounds truncate.
    static Point centreOf(Sprite* sprite)
    {
        const Rect bounds = sprite->getBounds();
        return Point((bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
    }

    ProbeMode* scene = nullptr;
};

TEST_F(HelpTipModeTest, EachTargetClickReachesTheSceneAndTakesItsArrowAway)
{
    HelpTipMode* help = push(new HelpTipMode("Click both.", 0, 0, points({{300, 300}, {600, 450}}),
                                             rects({Rect(280, 280, 320, 320), Rect(580, 430, 620, 470)})));
    EXPECT_EQ(help->getFlags(), GameApp::MODE_ACTIVE | GameApp::MODE_VISIBLE | GameApp::MODE_SEE_THROUGH |
                                    GameApp::MODE_INPUT_BELOW);
    ASSERT_EQ(help->getArrows().size(), 2);
    TVK::SmartPtr<Sprite> first = help->getArrows().at(0);
    TVK::SmartPtr<Sprite> second = help->getArrows().at(1);
    journal.clear();

    // Beside every target: swallowed, and the arrows stay.
    release(100, 100);
    release(320, 300);
    EXPECT_TRUE(journal.with("scene:onMouseButton").empty());
    EXPECT_EQ(help->getArrows().size(), 2);

    // The second target first: only its arrow goes, and the scene hears the
    // release but never the press.
    release(590, 440);
    EXPECT_EQ(journal.with("scene:onMouseButtonUp"), std::vector<std::string>{"scene:onMouseButtonUp(1,590,440)"});
    EXPECT_TRUE(journal.with("scene:onMouseButtonDown").empty());
    ASSERT_EQ(help->getArrows().size(), 1);
    EXPECT_EQ(help->getArrows().at(0), first);
    EXPECT_FALSE(help->isSpriteAdded(second));
    EXPECT_EQ(help->getTargets().size(), 1);
    EXPECT_EQ(help->getArrowFrames().size(), 1);
    // That target is gone with its arrow.
    release(590, 440);
    EXPECT_EQ(journal.with("scene:onMouseButtonUp").size(), 1u);

    app.updateModes(0.1f);
    EXPECT_EQ(app.getTopMode(), help);
    // Any button counts.
    app.setMousePos(300, 300);
    app.dispatchMouseUp(4, 300, 300);
    EXPECT_TRUE(journal.contains("scene:onMouseButtonUp(4,300,300)"));
    EXPECT_TRUE(help->getArrows().isEmpty());
    // The help ends in the next update, not at the click.
    EXPECT_EQ(app.getTopMode(), help);
    app.updateModes(0.1f);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->updates(), 0);

    // Keys never reach the scene while a help shows.
    push(new HelpTipMode("Again.", 0, 0, points({{300, 300}}), rects({Rect(280, 280, 320, 320)})));
    journal.clear();
    EXPECT_TRUE(app.dispatchKeyDown(Key::ESCAPE, 0));
    app.dispatchKeyUp(Key::ESCAPE, 0);
    EXPECT_TRUE(journal.with("scene:onKey").empty());
}

TEST_F(HelpTipModeTest, AMirroredTargetAlsoCountsOnTheOtherHalfOfThePlayArea)
{
    struct Case {
        Rect target;
        bool mirrored;
        int x, y;
        bool hit;
    } cases[] = {
        {Rect(300, 400, 340, 440), true, 320, 420, true},
        {Rect(300, 400, 340, 440), true, 320, 420 - 263, true},
        {Rect(300, 400, 340, 440), true, 320, 420 + 263, false},
        {Rect(300, 400, 340, 440), false, 320, 420 - 263, false},
        // Left and top edges are inside, right and bottom outside.
        {Rect(300, 400, 340, 440), true, 300, 400 - 263, true},
        {Rect(300, 400, 340, 440), true, 340, 400 - 263, false},
        {Rect(300, 400, 340, 440), true, 320, 440 - 263, false},
        // A target in the upper half has its twin below; the line itself
        // counts as upper.
        {Rect(300, 100, 340, 140), true, 320, 120 + 263, true},
        {Rect(300, 100, 340, 140), true, 320, 120 - 263, false},
        {Rect(300, 300, 340, 340), true, 320, 320 + 263, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toString().c_str() + std::string(c.mirrored ? " mirrored at " : " at ") +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        HelpTipMode* help = push(new HelpTipMode("Here.", 0, 0, points({{320, 420}}), rects({c.target}), c.mirrored));
        journal.clear();
        release(c.x, c.y);
        EXPECT_EQ(journal.with("scene:onMouseButtonUp").size(), c.hit ? 1u : 0u);
        EXPECT_EQ(help->getArrows().size(), c.hit ? 0 : 1);
        app.updateModes(0.1f);
        if (app.getTopMode() == help)
            help->onCustomMessage(TipMode::BUTTON_ID);
        ASSERT_EQ(app.getTopMode(), scene);
    }
}

TEST_F(HelpTipModeTest, TheBubbleStandsBesideTheFirstArrowWhereItFitsThePlayArea)
{
    struct Case {
        const char* where;
        Point arrow;
        Point bubble;
    } cases[] = {
        {"above", Point(500, 400), Point(498, 249)},
        // Too near the top for above; the left fits.
        {"left", Point(600, 150), Point(441, 108)},
        // Too near the HUD for the left as well.
        {"right", Point(300, 150), Point(459, 108)},
        {"below", Point(500, 50), Point(498, 168)},
        // Nothing fits in the corner: the last place tried.
        {"last", Point(790, 590), Point(788, 708)},
        // The arrow's tip is truncated to a whole pixel first.
        {"truncated", Point(500.9f, 400.7f), Point(498, 249)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HelpTipMode* help =
            push(new HelpTipMode("Look here.", 10, 10, points({c.arrow, {700, 500}}),
                                 rects({Rect(0, 0, 10, 10), Rect(20, 20, 30, 30)})));
        help->tick(1.0f);
        EXPECT_EQ(help->getX(), static_cast<int>(c.bubble.x));
        EXPECT_EQ(help->getY(), static_cast<int>(c.bubble.y));
        const Point centre = centreOf(help->getBubble().get());
        EXPECT_NEAR(centre.x, c.bubble.x, 1);
        EXPECT_NEAR(centre.y, c.bubble.y, 1);
        std::vector<Label*> labels = spritesOf<Label>(help);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_NEAR(labels[0]->getBounds().left, c.bubble.x - 125, 1);
        EXPECT_NEAR(labels[0]->getBounds().top, c.bubble.y - 64, 1);
        EXPECT_EQ(labels[0]->getDepth(), 4);
        help->onCustomMessage(TipMode::BUTTON_ID);
    }

    // Fixed placement keeps the given centre, wherever the arrows are.
    HelpTipMode* fixed = push(new HelpTipMode("Continue.", 147, 513, points({{790, 10}}), true,
                                              rects({Rect(0, 0, 10, 10)})));
    fixed->tick(1.0f);
    EXPECT_EQ(fixed->getX(), 147);
    EXPECT_EQ(fixed->getY(), 513);
    EXPECT_NEAR(centreOf(fixed->getBubble().get()).y, 513, 1);
    EXPECT_NEAR(spritesOf<Label>(fixed)[0]->getBounds().left, 147 - 125, 1);
}

TEST_F(HelpTipModeTest, ArrowsStandOnTheirPointsAndBlinkEveryHalfSecondFromARandomPicture)
{
    const std::vector<Point> tips = {{300, 300}, {400, 320}, {500, 340}, {600, 360}, {650, 380}, {700, 400}};
    const unsigned seed = 11;
    srand(seed);
    std::vector<int> expected;
    for (size_t i = 0; i < tips.size(); ++i)
        expected.push_back(rand() % 2 + 1);
    srand(seed);
    std::vector<Rect> targets(tips.size(), Rect(0, 0, 5, 5));
    HelpTipMode* help = push(new HelpTipMode("Blink.", 0, 0, points(tips), rects(targets)));
    EXPECT_EQ(journal.with("audio:playSample(-1)").size(), 1u);

    auto framesNow = [&] {
        std::vector<int> frames;
        for (int i = 0; i < help->getArrows().size(); ++i) {
            frames.push_back(frameOf(help->getArrows().at(i).get()));
            EXPECT_EQ(help->getArrowFrames().at(i), frames.back());
        }
        return frames;
    };
    auto flipped = [](std::vector<int> frames) {
        for (int& f : frames)
            f = 3 - f;
        return frames;
    };
    EXPECT_EQ(framesNow(), expected);
    for (size_t i = 0; i < tips.size(); ++i) {
        Sprite* arrow = help->getArrows().at(static_cast<int>(i)).get();
        // The tip: the middle of the bottom row; and no bounce.
        EXPECT_EQ(arrow->getBounds(), Rect(int(tips[i].x) - 10, int(tips[i].y) - 29, int(tips[i].x) + 11,
                                           int(tips[i].y) + 1));
        EXPECT_FLOAT_EQ(arrow->getScaleX(), 1.0f);
    }
    // The bubble grows in.
    EXPECT_LT(help->getBubble()->getScaleX(), 0.05f);

    // The first update flips at once, then every half second.
    help->tick(0.0f);
    EXPECT_EQ(framesNow(), flipped(expected));
    for (int i = 0; i < 4; ++i)
        help->tick(0.1f);
    EXPECT_EQ(framesNow(), flipped(expected));
    help->tick(0.15f);
    EXPECT_EQ(framesNow(), expected);
    help->tick(0.5f);
    EXPECT_EQ(framesNow(), flipped(expected));
}

TEST_F(HelpTipModeTest, ArrowsAndTargetsMustComeInPairs)
{
    EXPECT_THROW(new HelpTipMode("Two arrows.", 0, 0, points({{300, 300}, {400, 300}}), rects({Rect(0, 0, 5, 5)})),
                 TVK::AssertFailException);
    EXPECT_THROW(new HelpTipMode("No arrow.", 0, 0, points({}), rects({Rect(0, 0, 5, 5)})),
                 TVK::AssertFailException);
    // No arrow for the bubble to stand beside.
    EXPECT_THROW(push(new HelpTipMode("No arrow.", 0, 0, points({}), rects({}))), TVK::FatalErrorException);
}

}  // namespace

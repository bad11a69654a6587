// A mode's layered sprite lists, hover, picking, the update list and the grey
// overlay.
#include "spritefixture.h"

#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "platformevent.h"
#include "probemode.h"
#include "sprite.h"
#include "spritecontroller.h"
#include "testplatform.h"
#include "theme.h"

#include "tvk2/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

typedef TVK::SmartPtr<Sprite> SpritePtr;

// The depths of the layers and, per layer, the sprites by their tag.
std::vector<std::string> layout(const LayeredSpriteList& list)
{
    std::vector<std::string> out;
    for (TVK::ListNode<SpriteLayer*>* layer = list.getHead(); layer; layer = layer->next) {
        std::string line = std::to_string(layer->value->first()->getDepth()) + ":";
        for (TVK::ListNode<SpritePtr>* n = layer->value->getHead(); n; n = n->next)
            line += *static_cast<const char*>(n->value->getProperty("tag"));
        out.push_back(line);
    }
    return out;
}

SpritePtr tagged(const char* tag, int32_t depth, int32_t x = 0)
{
    SpritePtr sprite(new Sprite(opaquePicture(10, 10), x, 0, depth));
    sprite->setProperty("tag", const_cast<char*>(tag));
    return sprite;
}

class ModeSpritesTest : public AppTest {
protected:
    ModeSpritesTest() : mode(new ProbeMode("M", &journal)) { app.pushMode(mode); }

    // Installs a theme whose "Tooltip" style lays the caption picture over a
    // 100 x 20 back; the caption's picture is cached under the caption.
    void installTooltipTheme(const char* caption, int32_t captionWidth)
    {
        static const char text[] = "buttonstyle tooltip\nbuttonimage normal tipback\n";
        void* data = malloc(sizeof(text) - 1);
        memcpy(data, text, sizeof(text) - 1);
        TVK::MemoryResourceProvider* texts = new TVK::MemoryResourceProvider();
        texts->addResource("tips.theme", TVK::SmartPtr<TVK::Resource>(
                                             new TVK::Resource(static_cast<int32_t>(sizeof(text) - 1), data, true)));
        app.addResourceProvider(texts, true);
        app.cacheImage("tipback", opaquePicture(100, 20), true);
        app.cacheImage(caption, opaquePicture(captionWidth, 10), true);
        TVK::SmartPtr<Theme> theme(new Theme());
        theme->load("tips.theme");
        app.setTheme(theme);
    }

    ProbeMode* mode;   // owned by the stack
};

TEST_F(ModeSpritesTest, LayersHoldOneDepthEachNewestFirst)
{
    SpritePtr a = mode->addSprite(tagged("a", 5));
    SpritePtr b = mode->addSprite(tagged("b", 5));
    SpritePtr c = mode->addMouseSprite(tagged("c", 5));
    mode->addMouseSprite(a);
    EXPECT_THAT(layout(mode->getDisplayLayers()), ElementsAre("5:cba"));
    EXPECT_THAT(layout(mode->getMouseLayers()), ElementsAre("5:ac"));
    // Within a layer the first tested is the newest, which is drawn under
    // the others.
    EXPECT_EQ(mode->findSpriteAt(5, 5), a);

    SpritePtr low = mode->addSprite(tagged("l", -3));
    SpritePtr high = mode->addSprite(tagged("h", 10));
    EXPECT_THAT(layout(mode->getDisplayLayers()), ElementsAre("-3:l", "5:cba", "10:h"));
    mode->removeSprite(low);
    EXPECT_THAT(layout(mode->getDisplayLayers()), ElementsAre("5:cba", "10:h"));
    EXPECT_EQ(low->getMode(), nullptr);

    c->addController(new ScriptedController(&calls, "c"));
    b->addController(new ScriptedController(&calls, "b"));
    c->setDepth(10);
    EXPECT_THAT(layout(mode->getDisplayLayers()), ElementsAre("5:ba", "10:ch"));
    EXPECT_THAT(layout(mode->getMouseLayers()), ElementsAre("5:a", "10:c"));
    c->setDepth(-5);
    EXPECT_THAT(layout(mode->getDisplayLayers()), ElementsAre("-5:c", "5:ba", "10:h"));
    EXPECT_EQ(mode->getSprites().first(), c);
    // The update list is not re-sorted: b, joined after c, still runs first.
    mode->updateControllers(0.1f);
    EXPECT_THAT(calls, ElementsAre("b:update", "c:update"));
}

// Hunts a second mouse-list node that kept the sprite clickable after its
// removal.
TEST_F(ModeSpritesTest, ASpriteAddedToTheMouseListTwiceStaysOnce)
{
    SpritePtr a = mode->addMouseSprite(tagged("a", 0));
    mode->addMouseSprite(a);
    EXPECT_THAT(layout(mode->getMouseLayers()), ElementsAre("0:a"));
    mode->removeMouseSprite(a);
    EXPECT_THAT(layout(mode->getMouseLayers()), IsEmpty());
    EXPECT_EQ(mode->findSpriteAt(5, 5), SpritePtr());
}

// Hunts calls from a sprite into the mode that let it go (a use-after-free
// under the sanitizer once the mode is deleted).
TEST_F(ModeSpritesTest, ASpriteThatOutlivesItsModeNoLongerCallsIt)
{
    ProbeMode* doomed = new ProbeMode("D", &journal);
    app.pushMode(doomed);
    installTooltipTheme("Kept", 30);
    doomed->setTooltipStyle("Tooltip");
    SpritePtr kept = doomed->addMouseSprite(tagged("k", 3));
    kept->addController(new SCBlink(1.0f, 1.0f));
    kept->setTooltip("Kept");
    doomed->endMode();
    EXPECT_EQ(kept->getMode(), nullptr);
    uint32_t last = app.getTicks();
    uint32_t next = last;
    app.runFrame(last, next, false);   // deletes the ended mode

    kept->setVisible(false);
    kept->setDepth(7);
    kept->setPosition(4, 4);
    kept->addController(new SCBlink(1.0f, 1.0f));
    EXPECT_EQ(kept->getControllerCount(), 2);
    EXPECT_THROW(kept->setTooltip("Again"), TVK::BadStateException);
}

// Hunts controllers attached outside a mode that never ran.
TEST_F(ModeSpritesTest, ControllersAttachedOutsideAModeRunOnceTheSpriteJoinsOne)
{
    SpritePtr s = tagged("s", 0);
    s->addController(new SCLinearFade(0.25f, 1.0f, 1.0f));
    EXPECT_EQ(s->getOpacity(), 0.25f);

    mode->addSprite(s);
    mode->updateControllers(0.5f);
    EXPECT_FLOAT_EQ(s->getOpacity(), 0.625f);
    mode->updateControllers(0.5f);
    EXPECT_EQ(s->getOpacity(), 1.0f);
    EXPECT_EQ(s->getControllerCount(), 0);
}

TEST_F(ModeSpritesTest, TheUpdateListRunsASnapshotAndDropsSpritesWithoutControllers)
{
    SpritePtr a = mode->addSprite(tagged("a", 1));
    SpritePtr b = mode->addSprite(tagged("b", 2));
    SpritePtr late = mode->addSprite(tagged("l", 3));
    a->addController(new ScriptedController(&calls, "a", [&](SpritePtr s) {
        mode->removeSprite(b);
        late->addController(new ScriptedController(&calls, "late"));
        return true;
    }));
    b->addController(new ScriptedController(&calls, "b"));

    mode->updateControllers(0.1f);
    // b was taken out by a but still runs in this tick; late waits.
    EXPECT_THAT(calls, ElementsAre("a:update", "a:~", "b:update"));
    calls.clear();
    mode->updateControllers(0.1f);
    EXPECT_THAT(calls, ElementsAre("late:update"));
    EXPECT_EQ(a->getControllerCount(), 0);
}

// The pointer comes from motion events through the platform pump; a hidden
// sprite is never hit, and the higher depth wins.
TEST_F(ModeSpritesTest, HoverEntersMovesAndLeavesWithThePointer)
{
    class HoverProbe : public Sprite {
    public:
        HoverProbe(const char* name, std::vector<std::string>* calls, int32_t x, int32_t depth)
            : Sprite(opaquePicture(20, 20), x, 100, depth), m_sName(name), m_pCalls(calls)
        {
        }
        void onMouseEnter() override { m_pCalls->push_back(m_sName + ":enter"); }
        void onMouseLeave() override { m_pCalls->push_back(m_sName + ":leave"); }
        void onMouseMove(int32_t x, int32_t y) override
        {
            m_pCalls->push_back(m_sName + ":move " + std::to_string(x) + "," + std::to_string(y));
        }

    private:
        std::string m_sName;
        std::vector<std::string>* m_pCalls;
    };
    SpritePtr under(new HoverProbe("under", &calls, 100, 1));
    SpritePtr over(new HoverProbe("over", &calls, 110, 2));
    SpritePtr hidden(new HoverProbe("hidden", &calls, 100, 3));
    hidden->setVisible(false);
    mode->addMouseSprite(under);
    mode->addMouseSprite(over);
    mode->addMouseSprite(hidden);
    uint32_t last = app.getTicks();
    uint32_t next = last;
    const auto moveTo = [&](int x, int y) {
        app.platform()->post(motionEvent(x, y));
        app.runFrame(last, next, false);
    };

    moveTo(105, 105);
    moveTo(106, 107);
    moveTo(115, 105);
    moveTo(300, 300);
    EXPECT_THAT(calls, ElementsAre("under:enter", "under:move 105,105", "under:move 106,107", "under:leave",
                                   "over:enter", "over:move 115,105", "over:leave"));
    EXPECT_EQ(mode->getHoveredSprite(), SpritePtr());
}

// The label of a sprite's tooltip shows once the pointer has rested 0.25 s on
// the manual clock, moves with the pointer at the offset (25, 25) and is kept
// on the 800 x 600 screen.
TEST_F(ModeSpritesTest, ATooltipShowsAfterARestFollowsThePointerAndStaysOnScreen)
{
    installTooltipTheme("Open the door", 60);
    ProbeMode* room = new ProbeMode("R", &journal);
    app.pushMode(room);
    EXPECT_EQ(room->getTooltipStyle(), "Tooltip");
    SpritePtr door = room->addMouseSprite(SpritePtr(new Sprite(opaquePicture(200, 200), 600, 100, 0)));
    door->setTooltip("Open the door");
    SpritePtr label = room->getSprites().last();
    ASSERT_NE(label, door);
    EXPECT_EQ(label->getDepth(), INT_MAX);
    ASSERT_TRUE(label->getImage());
    EXPECT_EQ(label->getImage()->getWidth(), 100);
    EXPECT_EQ(label->getImage()->getHeight(), 20);
    EXPECT_FALSE(label->isVisible());

    uint32_t last = app.getTicks();
    uint32_t next = last;
    float rested = 0.0f;   // seconds ticked since the last move
    float dt = 0.0f;
    const auto frame = [&] {
        const uint32_t before = last;
        app.runFrame(last, next, false);
        dt = static_cast<float>(last - before) / 1000.0f;
        rested += dt;
    };
    const auto moveTo = [&](int x, int y) {
        app.platform()->post(motionEvent(x, y));
        frame();
        rested = 0.0f;
    };

    moveTo(620, 150);
    while (rested < 0.2f) {
        frame();
        EXPECT_FALSE(label->isVisible()) << "after " << rested << " s";
    }
    while (!label->isVisible() && rested < 1.0f)
        frame();
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(rested, 0.25f);
    EXPECT_LT(rested, 0.25f + dt);
    EXPECT_EQ(label->getPosition(), Point(645, 175));

    // A shown label follows at once; at x 750 it would leave the screen.
    moveTo(630, 160);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getPosition(), Point(655, 185));
    moveTo(750, 290);
    EXPECT_EQ(label->getPosition(), Point(700, 315));

    // Out of the rectangle it goes, and a hidden sprite offers no tooltip.
    moveTo(500, 150);
    EXPECT_FALSE(label->isVisible());
    door->setVisible(false);
    moveTo(620, 150);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FALSE(label->isVisible());

    // The tooltip's rectangle follows the sprite; the text can change.
    door->setVisible(true);
    door->setPosition(0, 500);
    door->setTooltip("Open the door");
    EXPECT_EQ(room->getSprites().last(), label);
    moveTo(10, 590);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getPosition(), Point(35, 580));

    door->removeTooltip();
    EXPECT_FALSE(room->isSpriteAdded(label));
    EXPECT_EQ(label->getMode(), nullptr);
}

// A shown label goes where the move it is handed happened: it used to follow
// the platform's pointer, which may already stand elsewhere.
TEST_F(ModeSpritesTest, AShownTooltipFollowsTheMoveItIsHanded)
{
    installTooltipTheme("Open the door", 60);
    ProbeMode* room = new ProbeMode("R", &journal);
    app.pushMode(room);
    SpritePtr door = room->addMouseSprite(SpritePtr(new Sprite(opaquePicture(200, 200), 600, 100, 0)));
    door->setTooltip("Open the door");
    SpritePtr label = room->getSprites().last();
    app.setMousePos(620, 150);
    room->tick(0.01f);
    ASSERT_TRUE(label->isVisible());
    ASSERT_EQ(label->getPosition(), Point(645, 175));

    app.dispatchMouseMove(630, 160, true);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getPosition(), Point(655, 185));
    app.dispatchMouseMove(500, 150, true);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(ModeSpritesTest, ATooltipStyleTheThemeLacksIsRefused)
{
    SpritePtr s = mode->addSprite(tagged("s", 0));
    EXPECT_EQ(mode->getTooltipStyle(), "");
    try {
        s->setTooltip("Nothing");
        FAIL() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Unknown button style ''");
    }
}

TEST_F(ModeSpritesTest, PickingPrefersTheDeeperSpriteThenTheEarlierOne)
{
    TVK::SmartPtr<Image> holed(new SoftImage(10, 10, true));
    holed->fill(Color(1, 2, 3, 255));
    holed->lock();
    holed->setPixel(5, 5, Color(1, 2, 3, 0));
    holed->unlock();
    SpritePtr first = tagged("f", 4);
    SpritePtr second = tagged("s", 4);
    SpritePtr top(new Sprite(holed, 0, 0, 9));
    TVK::List<SpritePtr> sprites;
    sprites.append(first);
    sprites.append(second);
    EXPECT_EQ(mode->pickSprite(Point(5, 5), sprites, false, 0), first);
    sprites.append(top);
    EXPECT_EQ(mode->pickSprite(Point(5, 5), sprites, false, 0), top);
    EXPECT_EQ(mode->pickSprite(Point(5, 5), sprites, true, 0), first);
    EXPECT_EQ(mode->pickSprite(Point(10, 5), sprites, false, 0), SpritePtr());
}

TEST_F(ModeSpritesTest, TheGreyOverlayTilesTheScreenBehindEverything)
{
    app.cacheImage("greyoverlaypatch", opaquePicture(300, 250), true);
    mode->addGreyOverlay();
    const TVK::List<SpritePtr> tiles = mode->getSprites();
    ASSERT_EQ(tiles.size(), 9);
    EXPECT_EQ(tiles.first()->getDepth(), -1000);
    EXPECT_THAT(layout(mode->getMouseLayers()), IsEmpty());
    Rect covered;
    for (TVK::ListNode<SpritePtr>* n = tiles.getHead(); n; n = n->next)
        covered.include(n->value->getBounds());
    EXPECT_EQ(covered, Rect(0, 0, 900, 750));
}

TEST_F(ModeSpritesTest, AnEmptyOverlayPatchIsRefused)
{
    TVK::SmartPtr<Image> empty = opaquePicture(4, 4);
    empty->setCanvas(0, 0, 0, 4);
    app.cacheImage("greyoverlaypatch", empty, true);
    EXPECT_THROW(mode->addGreyOverlay(), TVK::BadParmException);
}

} // namespace

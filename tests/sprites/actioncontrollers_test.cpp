// The sequencing and action controllers over sequences of frame times:
// queues, delays, removal and callbacks when the other effects are over,
// one-shot actions, the attached emitter, animation playing, the progress
// reveal and the wipes; and what becomes of children and sprites in no mode.
#include "scriptfixture.h"

#include "actioncontrollers.h"
#include "animation.h"
#include "animsprite.h"
#include "approx.h"
#include "gamemode.h"
#include "particle.h"
#include "probemode.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

typedef TVK::SmartPtr<Sprite> SpritePtr;

// A picture whose pixel (x, y) has red x and green y, so that a cut shows
// which rows and columns it kept.
TVK::SmartPtr<Image> gridPicture(int32_t w, int32_t h)
{
    TVK::SmartPtr<Image> image(new SoftImage(w, h, true));
    // Each pixel stores its own column in red and its own row in green, so a cut picture tells
    // which part of the source it came from. For example, pixel (37, 12) is Color(37, 12, 0, 255).
    // The uint8_t casts wrap past 255, so sizes stay below 256 to keep every index readable.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->setCanvasPixel(x, y, Color(uint8_t(x), uint8_t(y), 0, 255));
    return image;
}

// "x0-x1 y0-y1 @x,y" of the columns and rows of the grid picture a sprite
// shows and where its top-left lands on the screen.
std::string shown(const SpritePtr& sprite)
{
    // A sprite without a picture reads as "none", so a wipe's absent second sprite does not crash
    // the check.
    TVK::SmartPtr<Image> image = sprite->getImage();
    if (!image)
        return "none";
    const int32_t w = image->getWidth();
    const int32_t h = image->getHeight();
    // Only the two corner pixels are read, which assumes every cut is one unbroken rectangle of
    // the grid. For example, the bottom half of a 100x50 grid placed at (10, 45) reads "0-99 25-49
    // @10,45".
    const Color first = image->getCanvasPixel(0, 0);
    const Color last = image->getCanvasPixel(w - 1, h - 1);
    const Rect bounds = sprite->getBounds();
    return std::to_string(first.red) + "-" + std::to_string(last.red) + " " + std::to_string(first.green) + "-" +
           std::to_string(last.green) + " @" + std::to_string(bounds.left) + "," + std::to_string(bounds.top);
}

// Each test runs against a ProbeMode pushed on the stack, which logs its notifications into the
// journal. The fixture also caches two small pictures, "dot" and "other", which the emitter file
// and SCReplaceImage look up by name.
class ActionTest : public ScriptTest {
protected:
    ActionTest() : mode(new ProbeMode("M", &journal))
    {
        app.pushMode(mode);
        picture("dot", 1);
        picture("other", 2);
    }

    // Sprites made here sit at depth 3 and are already in the mode. The removing controllers need
    // that, and the wipe test compares the second sprite's depth against the same 3.
    SpritePtr sprite(float x = 10.0f, float y = 20.0f)
    {
        SpritePtr s(new Sprite(opaquePicture(4, 4), Point(x, y), 3));
        mode->addSprite(s);
        return s;
    }

    bool inMode(const SpritePtr& s) { return mode->isSpriteAdded(s); }
    // Only the mode's onNotify entries are kept, so the callback controllers can be checked by
    // their two arguments.
    std::vector<std::string> notes() { return journal.with("M:onNotify"); }

    ProbeMode* mode;   // owned by the stack
};

TEST_F(ActionTest, AQueueRunsItsMembersInTurnAndEndsAFrameLater)
{
    SpritePtr s = sprite();
    SCQueue* queue = new SCQueue();
    queue->add(new SCLinearFade(1.0f, 0.0f, 1.0f));
    queue->add(new SCLinearFade(0.0f, 1.0f, 1.0f));
    s->addController(queue);
    std::vector<std::string> frames;
    // Trace with 0.5 s frames: frames 1 and 2 run the first fade (1.0 down to 0.0) and frames 3
    // and 4 the second fade (back to 1.0). The queue only notices that it is empty in frame 5, so
    // it drops one frame after its last member ends.
    for (int i = 0; i < 6; ++i) {
        s->updateControllers(0.5f);
        frames.push_back(std::to_string(s->getOpacity()).substr(0, 3) + " " +
                         std::to_string(s->getControllerCount()));
    }
    // The first fade ends in frame 2, the second starts in frame 3 and ends
    // in frame 4, the queue in frame 5.
    EXPECT_THAT(frames, ElementsAre("0.5 1", "0.0 1", "0.5 1", "1.0 1", "1.0 0", "1.0 0"));

    SpritePtr e = sprite();
    // A queue created with no members is removed in its very first update.
    e->addController(new SCQueue());
    e->updateControllers(0.1f);
    EXPECT_EQ(e->getControllerCount(), 0);
}

TEST_F(ActionTest, FinishingAQueueFinishesEveryMemberInOrder)
{
    SpritePtr s = sprite();
    TVK::List<SpriteController*> members;
    members.append(new ScriptedController(&calls, "a"));
    members.append(new ScriptedController(&calls, "b"));
    s->addController(new SCQueue(members));
    // Finishing the queue finishes every member in order before any of them is destroyed, which is
    // why both finish entries come before both destructor entries.
    s->finishControllers();
    EXPECT_THAT(calls, ElementsAre("a:finish", "b:finish", "a:~", "b:~"));
    EXPECT_EQ(s->getControllerCount(), 0);
}

// Fault hunted: members still queued and the inner controller of a delay
// leaked when their parent was destroyed before they finished.
TEST_F(ActionTest, UnfinishedChildrenDieWithTheirParent)
{
    SpritePtr s = sprite();
    SCQueue* queue = new SCQueue();
    // The lambda makes "head" report itself done after its first update, so the queue moves on.
    queue->add(new ScriptedController(&calls, "head", [](SpritePtr) { return true; }));
    queue->add(new ScriptedController(&calls, "second"));
    queue->add(new ScriptedController(&calls, "third"));
    s->addController(queue);
    s->addController(new SCDelayController(5.0f, new ScriptedController(&calls, "waiting")));
    s->addController(new SCDelayController(0.0f, new ScriptedController(&calls, "running")));
    // First update: head runs and dies, and the zero delay attaches "running" and updates it at
    // once. "second" only starts in the next update, never in the same update in which head ended.
    // "waiting" stays held in its 5 s delay throughout.
    s->updateControllers(0.1f);
    s->updateControllers(0.1f);
    EXPECT_THAT(calls, ElementsAre("head:update", "head:~", "running:update", "second:update", "running:update"));
    calls.clear();
    // Removing everything destroys the members still queued and the inner controllers of both
    // delays, whether attached or still waiting.
    s->removeAllControllers();
    EXPECT_THAT(calls, ElementsAre("second:~", "third:~", "waiting:~", "running:~"));
}

TEST_F(ActionTest, ADelayStartsItsControllerWithTheTimeLeftOver)
{
    SpritePtr s = sprite();
    s->addController(new SCDelayController(0.5f, new SCLinearFade(0.0f, 1.0f, 1.0f)));
    // Trace: after 0.2 s and 0.4 s the 0.5 s delay is still running. At 0.6 s it attaches the fade
    // and passes on the 0.1 s overshoot, so the opacity reads 0.1. Four more frames bring the fade
    // to 0.9, and the fifth passes 1.0, so the fade ends and is removed in that same update.
    s->updateControllers(0.2f);
    s->updateControllers(0.2f);
    EXPECT_EQ(s->getOpacity(), 1.0f);   // not attached yet
    s->updateControllers(0.2f);
    EXPECT_NEAR(s->getOpacity(), 0.1f, 1e-5);
    for (int i = 0; i < 4; ++i)
        s->updateControllers(0.2f);
    EXPECT_EQ(s->getControllerCount(), 1);
    s->updateControllers(0.2f);
    EXPECT_EQ(s->getOpacity(), 1.0f);
    EXPECT_EQ(s->getControllerCount(), 0);

    // Around a one-shot: it acts once, when the delay runs out, and the delay
    // ends in that same update.
    SpritePtr r = sprite();
    r->addController(new SCDelayController(0.5f, new SCRemove()));
    r->updateControllers(0.2f);
    r->updateControllers(0.2f);
    EXPECT_TRUE(inMode(r));
    r->updateControllers(0.2f);
    EXPECT_FALSE(inMode(r));
    EXPECT_EQ(r->getControllerCount(), 0);

    // Finished before its time: attached, then finished.
    SpritePtr f = sprite();
    f->addController(new SCDelayController(5.0f, new SCLinearFade(1.0f, 0.25f, 1.0f)));
    // Finishing a delay that has not yet run out attaches its controller anyway and jumps it to
    // its end value of 0.25.
    f->finishControllers();
    EXPECT_EQ(f->getOpacity(), 0.25f);
    EXPECT_EQ(f->getControllerCount(), 0);
}

TEST_F(ActionTest, WhenDoneControllersWaitForEveryOtherEffect)
{
    // The update (1-based, frames of 0.5 s) in which the sprite leaves its
    // mode; 0: never within ten.
    auto removedAt = [&](std::function<void(const SpritePtr&)> setUp) {
        SpritePtr s = sprite();
        setUp(s);
        for (int i = 1; i <= 10; ++i) {
            s->updateControllers(0.5f);
            if (!inMode(s))
                return i;
        }
        return 0;
    };
    // The scale lasts 2 s, so it ends in update 4. The remover, added last, sees it already done
    // and removes the sprite in that same update.
    EXPECT_EQ(removedAt([](const SpritePtr& s) {
                  s->addController(new SCLinearFade(1.0f, 0.0f, 1.0f));
                  s->addController(new SCScale(1.0f, 2.0f, 2.0f));
                  s->addController(new SCRemoveWhenDone());
              }),
              4);
    // Added first, the remover checks before the scale ends in update 4, so the removal slips to
    // update 5.
    EXPECT_EQ(removedAt([](const SpritePtr& s) {
                  s->addController(new SCRemoveWhenDone());
                  s->addController(new SCLinearFade(1.0f, 0.0f, 1.0f));
                  s->addController(new SCScale(1.0f, 2.0f, 2.0f));
              }),
              5);
    // A blink never ends, so a remover waiting on it never fires.
    EXPECT_EQ(removedAt([](const SpritePtr& s) {
                  s->addController(new SCBlink(0.5f, 0.5f));
                  s->addController(new SCRemoveWhenDone());
              }),
              0);

    SpritePtr c = sprite();
    c->addController(new SCLinearFade(1.0f, 0.0f, 1.0f));
    // The fade ends in update 2, and the callback sends (7, 8) in that same update and then
    // removes itself.
    c->addController(new SCCallbackWhenDone(mode, 7, 8));
    c->updateControllers(0.5f);
    EXPECT_TRUE(notes().empty());
    c->updateControllers(0.5f);
    EXPECT_THAT(notes(), ElementsAre("M:onNotify(7,8)"));
    EXPECT_EQ(c->getControllerCount(), 0);
}

TEST_F(ActionTest, OneShotControllersActInTheirFirstUpdate)
{
    SpritePtr s = sprite();
    TVK::SmartPtr<Image> before = s->getImage();
    TVK::SmartPtr<Particle> particle(new Particle(mode, 50, 60, app.getImage("dot"), 1));
    particle->getSprite()->setVisible(false);
    s->addController(new SCCallbackOnce(mode, 3, 4));
    // Both one-shot controllers act in the first update: the sprite's own picture stays unchanged,
    // the particle becomes visible and it is handed to the mode's particle list.
    s->addController(new SCAttachParticle(particle, mode));
    s->updateControllers(0.1f);
    EXPECT_THAT(notes(), ElementsAre("M:onNotify(3,4)"));
    EXPECT_TRUE(particle->getSprite()->isVisible());
    ASSERT_EQ(mode->getParticles().size(), 1);
    EXPECT_EQ(mode->getParticles().at(0), particle);
    EXPECT_EQ(s->getImage(), before);
    EXPECT_EQ(s->getControllerCount(), 0);

    // In a queue they act at their turn.
    SCQueue* queue = new SCQueue();
    // The 0.5 s fade ends in update 1. The image swap waits until update 2 and the removal until
    // update 3, because each member starts one update after the previous one ends.
    queue->add(new SCLinearFade(1.0f, 0.5f, 0.5f));
    queue->add(new SCReplaceImage("other"));
    queue->add(new SCRemove());
    s->addController(queue);
    s->updateControllers(0.5f);
    EXPECT_EQ(s->getImage(), before);
    s->updateControllers(0.5f);
    EXPECT_EQ(s->getImage(), app.getImage("other"));
    EXPECT_TRUE(inMode(s));
    s->updateControllers(0.5f);
    EXPECT_FALSE(inMode(s));
}

// Fault hunted: the removing controllers took the sprite out of its mode
// without asking whether it had one.
TEST_F(ActionTest, RemovingControllersLeaveASpriteInNoModeAlone)
{
    TVK::SmartPtr<Animation> once(new Animation(10.0f));
    once->createSequence("default", false, 10.0f);
    once->addFrame("default", opaquePicture(4, 4), 1);
    // Neither sprite is ever added to a mode. Each removing kind, including a wipe and a removing
    // SCPlayAnimation, must still end within three updates and leave the mode null.
    SpritePtr plain(new Sprite(gridPicture(8, 8), Point(0, 0), 0));
    SpritePtr animated(new AnimSprite(once, 0, 0, 0));
    plain->addController(new SCRemove());
    plain->addController(new SCRemoveWhenDone());
    plain->addController(new SCWipe(0, true, 0.5f));
    animated->addController(new SCPlayAnimation(true));
    for (int i = 0; i < 3; ++i) {
        plain->updateControllers(0.5f);
        animated->updateControllers(0.5f);
    }
    EXPECT_EQ(plain->getControllerCount(), 0);
    EXPECT_EQ(animated->getControllerCount(), 0);
    EXPECT_EQ(plain->getMode(), nullptr);
}

TEST_F(ActionTest, PlayingAnAnimationEndsWhenItsSequenceStops)
{
    TVK::SmartPtr<Animation> animation(new Animation(10.0f));
    animation->createSequence("default", false, 10.0f);
    animation->createSequence("loop", true, 10.0f);
    for (int i = 0; i < 3; ++i) {
        animation->addFrame("default", opaquePicture(4, 4), 1);
        animation->addFrame("loop", opaquePicture(4, 4), 1);
    }
    TVK::SmartPtr<AnimSprite> once(new AnimSprite(animation, 0, 0, 0));
    // Three frames at 10 fps, updated 0.1 s at a time: the one-shot sequence stops in update 3 and
    // the sprite leaves the mode in that same update.
    once->play("default", 0.0f, -1);
    mode->addSprite(once);
    once->addController(new SCPlayAnimation(true));
    int removedAt = 0;
    for (int i = 1; i <= 5 && !removedAt; ++i) {
        once->updateControllers(0.1f);
        if (!inMode(once))
            removedAt = i;
    }
    EXPECT_EQ(removedAt, 3);
    EXPECT_EQ(once->getControllerCount(), 0);

    TVK::SmartPtr<AnimSprite> looping(new AnimSprite(animation, 0, 0, 0));
    // A looping sequence never stops, so its controller outlasts 20 updates.
    looping->play("loop", 0.0f, -1);
    mode->addSprite(looping);
    looping->addController(new SCPlayAnimation(true));
    for (int i = 0; i < 20; ++i)
        looping->updateControllers(0.1f);
    EXPECT_EQ(looping->getControllerCount(), 1);
    // finish plays by nothing: a playing animation keeps its controller.
    looping->finishControllers();
    EXPECT_EQ(looping->getControllerCount(), 1);
    EXPECT_TRUE(inMode(looping));

    SpritePtr plain = sprite();
    // The plain sprite is not an AnimSprite, so the first update fails an assertion instead of
    // playing anything.
    plain->addController(new SCPlayAnimation(false));
    try {
        plain->updateControllers(0.1f);
        ADD_FAILURE() << "played a plain sprite";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "pAS");
    }
}

TEST_F(ActionTest, WipesCutThePictureAsTheirTableSays)
{
    // Direction 0 keeps the top rows and direction 1 the bottom rows, moving them down. Direction
    // 2 keeps the right columns at the original left edge, while direction 3 keeps them but moves
    // them right. With split, the picture is first halved into two sprites, and each half shrinks
    // toward its outer edge.
    const struct {
        int32_t direction;
        bool split;
        const char* attached;   // first sprite, then the second one
        const char* half;       // at progress 0.5
    } cases[] = {
        {0, false, "0-99 0-49 @10,20", "0-99 0-24 @10,20"},
        {1, false, "0-99 0-49 @10,20", "0-99 25-49 @10,45"},
        {2, false, "0-99 0-49 @10,20", "50-99 0-49 @10,20"},
        {3, false, "0-99 0-49 @10,20", "50-99 0-49 @60,20"},
        {0, true, "0-99 0-24 @10,20 | 0-99 25-49 @10,45", "0-99 0-11 @10,20 | 0-99 37-49 @10,57"},
        {1, true, "0-99 0-24 @10,20 | 0-99 25-49 @10,45", "0-99 0-11 @10,20 | 0-99 37-49 @10,57"},
        {3, true, "0-49 0-49 @10,20 | 50-99 0-49 @60,20", "0-24 0-49 @10,20 | 75-99 0-49 @85,20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + (c.split ? " split" : ""));
        SpritePtr s(new Sprite(gridPicture(100, 50), Point(10, 20), 3));
        mode->addSprite(s);
        SCWipe* wipe = new SCWipe(c.direction, c.split, 1.0f);
        s->addController(wipe);
        // A second sprite exists only for split wipes. It shares the first sprite's depth and is
        // put in the mode when the wipe is attached.
        SpritePtr second = wipe->getSecondSprite();
        auto both = [&]() { return shown(s) + (second ? " | " + shown(second) : ""); };
        EXPECT_EQ(both(), c.attached);
        EXPECT_EQ(second && inMode(second), c.split);
        if (second) {
            EXPECT_EQ(second->getDepth(), 3);
        }
        s->updateControllers(0.5f);
        EXPECT_EQ(both(), c.half);
        // At full progress both sprites leave the mode and the wipe removes itself.
        s->updateControllers(0.5f);
        EXPECT_FALSE(inMode(s));
        EXPECT_FALSE(second && inMode(second));
        EXPECT_EQ(s->getControllerCount(), 0);
    }
    // Only directions 0 to 3 are accepted; 4 and -1 both throw.
    EXPECT_THROW(SCWipe(4, false, 1.0f), TVK::BadParmException);
    EXPECT_THROW(SCWipe(-1, true, 1.0f), TVK::BadParmException);
}

TEST_F(ActionTest, AProgressRevealsThePictureFromTheBottomInPlace)
{
    app.cacheImage("bar", gridPicture(40, 100), false);
    SpritePtr s(new Sprite(opaquePicture(4, 4), Point(10, 20), 0));
    mode->addSprite(s);
    // The numbers show the reveal rising 50 pixels per second up to 100 rows, taken from the
    // bottom of "bar" and kept in place on the screen. After 1 s, rows 50-99 show with their top
    // at 20 + 50 = 70.
    SCVerticalProgress* progress = new SCVerticalProgress(100, 50.0f, "bar");
    s->addController(progress);
    // 0.01 s is half a pixel, which rounds down to nothing, so the old 4x4 picture stays.
    s->updateControllers(0.01f);   // half a pixel: the old picture stays
    EXPECT_EQ(s->getImage()->getWidth(), 4);
    s->updateControllers(0.99f);
    EXPECT_EQ(shown(s), "0-39 50-99 @10,70");
    s->updateControllers(1.0f);
    EXPECT_EQ(shown(s), "0-39 0-99 @10,20");
    // Once the full height is shown, further time changes nothing, and the controller never
    // removes itself.
    s->updateControllers(5.0f);
    EXPECT_EQ(shown(s), "0-39 0-99 @10,20");
    // Lowering the cap to 30 rows shows rows 70-99, with their top at 20 + 70 = 90.
    progress->setMaxHeight(30);
    s->updateControllers(1.0f);
    EXPECT_EQ(shown(s), "0-39 70-99 @10,90");
    EXPECT_EQ(s->getControllerCount(), 1);
}

TEST_F(ActionTest, AnAttachedEmitterFollowsTheSpriteAndHandsOverItsParticles)
{
    addText("smoketrail.emitter", "image dot\nemissionrate 4\n");
    SpritePtr s = sprite(10, 10);
    // The 1 s emitter puts its particles one depth above the given 5, hence the 6 checked below.
    SCAttachEmitter* attached = new SCAttachEmitter("smoketrail.emitter", 1.0f, mode, 5);
    s->addController(attached);
    ParticleEmitter* emitter = attached->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getDepth(), 6);
    // At 4 particles per second, each 0.25 s frame emits exactly one particle, and the sprite is
    // moved only after each update.
    for (int i = 1; i <= 3; ++i) {
        s->updateControllers(0.25f);
        s->setPosition(Point(10.0f + 10 * i, 10.0f + 10 * i), false);
    }
    // Each particle starts where the sprite was a frame before it.
    const TVK::List<TVK::SmartPtr<Particle>>& live = emitter->getParticles();
    ASSERT_EQ(live.size(), 3);
    EXPECT_EQ(live.at(0)->getPosition(), Point(0, 0));
    EXPECT_EQ(live.at(1)->getPosition(), Point(10, 10));
    EXPECT_EQ(live.at(2)->getPosition(), Point(20, 20));
    EXPECT_EQ(live.at(2)->getSprite()->getDepth(), 6);
    // The fourth frame reaches the 1 s duration. The controller goes, and its 3 particles move to
    // the mode, which then holds the sprite plus their 3 sprites.
    s->updateControllers(0.25f);
    EXPECT_EQ(s->getControllerCount(), 0);
    EXPECT_EQ(mode->getParticles().size(), 3);
    EXPECT_EQ(mode->getSprites().size(), 4);

    // finish jumps to the end: the particles go to the mode.
    SpritePtr f = sprite();
    f->addController(new SCAttachEmitter("smoketrail.emitter", 10.0f, mode, 0));
    // Half a second makes 2 particles, which finishing hands over, bringing the mode's particles
    // to 3 + 2 = 5.
    f->updateControllers(0.5f);
    f->finishControllers();
    EXPECT_EQ(f->getControllerCount(), 0);
    EXPECT_EQ(mode->getParticles().size(), 5);

    // Without a duration it runs until removed, and its particles go with it.
    SpritePtr u = sprite();
    u->addController(new SCAttachEmitter("smoketrail.emitter", 0.0f, mode, 0));
    for (int i = 0; i < 8; ++i)
        u->updateControllers(0.5f);
    EXPECT_EQ(u->getControllerCount(), 1);
    // Four seconds at 4 per second give 16 live particles beside the 3 sprites and the 5
    // handed-over particles. Removing the controller takes all 16 away.
    EXPECT_EQ(mode->getSprites().size(), 3 + 5 + 16);
    u->removeAllControllers();
    EXPECT_EQ(mode->getSprites().size(), 3 + 5);
    // Across three controllers the emitter file is read only once.
    EXPECT_EQ(files->reads["smoketrail.emitter"], 1);
}

} // namespace

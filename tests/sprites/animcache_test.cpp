// The application's animation cache: keys, sharing, the background queue and
// its hand-over to synchronous requests, and the purge.
#include "scriptfixture.h"

#include "animation.h"
#include "animationrw.h"
#include "animsprite.h"
#include "gameapp.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::HasSubstr;

namespace {

typedef TVK::SmartPtr<Animation> AnimPtr;

class AnimCacheTest : public ScriptTest {
protected:
    AnimCacheTest()
    {
        picture("a", 1);
        picture("b", 2);
        addText("walk.anim", "seq s\nload a\nadd a\n");
        // Three costly commands: three steps, and a fourth for the rest.
        addText("slow.anim", "load a\nload b\nload a\nseq s\nadd a\nadd b\n");
        addText("p.anim", "params 1\nseq s(0)\nload a\nadd a\n");
    }

    int reads(const char* name) { return files->reads[name]; }
};

TEST_F(AnimCacheTest, AnimationsAreSharedByScriptAndParameters)
{
    TVK::List<TVK::String> params;
    params.append("1");
    params.append("2");
    AnimPtr first = app.getAnimationWithParams("p.anim", nullptr, params);
    EXPECT_TRUE(app.isAnimationLoaded("p.anim-1-2"));
    EXPECT_EQ(first->getName(), "p.anim-1-2");
    EXPECT_TRUE(first->hasSequence("s1"));
    EXPECT_EQ(app.getAnimationWithParams("p.anim", nullptr, params), first);
    EXPECT_EQ(reads("p.anim"), 1);

    AnimPtr keyed = app.getAnimationWithParams("p.anim", "door", params);
    EXPECT_NE(keyed, first);
    EXPECT_EQ(app.getAnimation("walk.anim"), app.getAnimation("walk.anim"));
    EXPECT_EQ(app.getCachedAnimationNames().size(), 3);
}

TEST_F(AnimCacheTest, TheQueueLoadsOneStepPerCall)
{
    app.queueAnimationByName("slow.anim");
    EXPECT_TRUE(app.isAnimationQueueActive());
    int calls = 0;
    while (!app.isAnimationLoaded("slow.anim")) {
        app.stepAnimationQueue();
        ASSERT_LT(++calls, 10);
    }
    EXPECT_EQ(calls, 4);
    // Stored without renaming; here the key is the script name anyway.
    EXPECT_EQ(app.getAnimation("slow.anim")->getFrameCount("s"), 2);
    EXPECT_TRUE(app.isAnimationQueueActive());
    app.stepAnimationQueue();
    EXPECT_FALSE(app.isAnimationQueueActive());
    EXPECT_EQ(reads("slow.anim"), 1);
}

TEST_F(AnimCacheTest, ARequestTakesOverTheBackgroundLoadOfItsKey)
{
    // Queued, not started: dropped from the queue and loaded at once.
    app.queueAnimationByName("walk.anim");
    AnimPtr walk = app.getAnimation("walk.anim");
    EXPECT_EQ(reads("walk.anim"), 2);
    app.stepAnimationQueue();
    EXPECT_FALSE(app.isAnimationQueueActive());
    EXPECT_EQ(app.getAnimation("walk.anim"), walk);

    // Current: finished, not started again.
    app.queueAnimationByName("slow.anim");
    app.queueAnimationByName("walk.anim");   // cached: nothing
    app.stepAnimationQueue();
    EXPECT_FALSE(app.isAnimationLoaded("slow.anim"));
    AnimPtr slow = app.getAnimation("slow.anim");
    EXPECT_EQ(reads("slow.anim"), 1);
    EXPECT_EQ(slow->getFrameCount("s"), 2);

    // The next queued key starts with the next step.
    app.queueAnimationByName("p.anim");
    app.queueAnimationByName("p.anim");   // queued: nothing
    EXPECT_EQ(reads("p.anim"), 1);
    // p.anim needs a parameter: the step that reaches params raises and
    // stores nothing.
    EXPECT_THROW(app.stepAnimationQueue(), AnimationParserException);
    EXPECT_FALSE(app.isAnimationLoaded("p.anim"));
}

TEST_F(AnimCacheTest, ABackgroundLoadKeepsTheScriptNameSoThePurgeByNameMissesIt)
{
    TVK::List<TVK::String> params;
    params.append("7");
    app.queueAnimation("p.anim", nullptr, params);
    for (int i = 0; i < 10 && app.isAnimationQueueActive(); ++i)
        app.stepAnimationQueue();
    ASSERT_TRUE(app.isAnimationLoaded("p.anim-7"));
    EXPECT_EQ(app.getAnimationWithParams("p.anim", nullptr, params)->getName(), "p.anim");
    app.purgeAnimationCache();
    EXPECT_TRUE(app.isAnimationLoaded("p.anim-7"));
    app.purgeAnimation("p.anim-7");
    EXPECT_FALSE(app.isAnimationLoaded("p.anim-7"));
}

TEST_F(AnimCacheTest, ThePurgeKeepsWhatASpriteStillShows)
{
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(app.getAnimation("walk.anim"), 0, 0, 0));
    app.getAnimation("slow.anim");
    app.purgeAnimationCache();
    const TVK::List<TVK::String> names = app.getCachedAnimationNames();
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.first(), "walk.anim");
}

TEST_F(AnimCacheTest, TheCacheReportListsAndEmptiesTheAnimations)
{
    app.getAnimation("walk.anim");
    app.getAnimation("slow.anim");
    app.dumpCacheStats();
    EXPECT_TRUE(app.getCachedAnimationNames().isEmpty());
    std::string text;
    for (const std::string& line : log.lines())
        text += line;
    EXPECT_THAT(text, HasSubstr("========== Animation cache stats ==========\n"));
    // 4 x 4 pictures of 4 bytes: 64 bytes each, two distinct ones.
    EXPECT_THAT(text, HasSubstr("    0 KB " + std::string(21, ' ') + "walk.anim\n"));
    EXPECT_THAT(text, HasSubstr("Total size = 0 KB (0 KB unique)\n"));
}

} // namespace

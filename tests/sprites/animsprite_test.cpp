// AnimSprite stepping through the frames of named sequences.
#include "spritefixture.h"

#include "animation.h"
#include "animsprite.h"
#include "image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// "walk": three frames at 10 frames per second (0.1 s each).
TVK::SmartPtr<Animation> threeFrames(bool loop)
{
    // At 10 frames per second a frame of repeat 1 lasts 0.1 s. The pictures are 2, 3 and 4 wide,
    // so each frame has its own image for the getImage checks.
    TVK::SmartPtr<Animation> anim(new Animation(10.0f));
    for (int32_t i = 0; i < 3; ++i)
        anim->addFrame("walk", opaquePicture(2 + i, 2), 1);
    anim->setSequenceLooped("walk", loop);
    return anim;
}

// One call to update: the time passed, the value update must return, and the frame and flags
// expected right after it.
struct Step {
    float dt;
    bool answer;
    int32_t frame;
    bool changed;
    bool skipped;
    bool finished;
    bool playing;
};

// A named run of steps, played on a fresh sprite over threeFrames(loop).
struct SteppingCase {
    const char* name;
    bool loop;
    std::vector<Step> steps;
};

TEST(AnimSpriteTest, UpdatesStepThroughTheFrames)
{
    // At 0.1 s a frame from frame 0, 0.25 s crosses two boundaries and lands on frame 2 with
    // frames skipped. 0.75 s crosses seven, and 7 mod 3 gives frame 1. Without a loop, 1.0 s stops
    // on the last frame and reports finished on that update only; the next update answers false.
    const SteppingCase cases[] = {
        {"the first short update answers true, later ones false",
         true,
         {{0.05f, true, 0, false, false, false, true}, {0.03f, false, 0, false, false, false, true}}},
        {"passing two frames in one update", true, {{0.25f, true, 2, true, true, false, true}}},
        {"one frame at a time", true,
         {{0.1f, true, 1, true, false, false, true}, {0.1f, true, 2, true, false, false, true},
          {0.1f, true, 0, true, false, false, true}}},
        {"wrapping past frame 0 twice", true, {{0.75f, true, 1, true, true, false, true}}},
        {"the end of a sequence that does not loop",
         false,
         {{1.0f, true, 2, false, true, true, false}, {0.1f, false, 2, false, true, false, false}}},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TVK::SmartPtr<Animation> anim = threeFrames(c.loop);
        TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(anim, 0, 0, 0));
        ASSERT_TRUE(sprite->isPlaying());
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.dt);
            EXPECT_EQ(sprite->update(s.dt), s.answer);
            EXPECT_EQ(sprite->getFrame(), s.frame);
            EXPECT_EQ(sprite->hasFrameChanged(), s.changed);
            EXPECT_EQ(sprite->hasSkippedFrames(), s.skipped);
            EXPECT_EQ(sprite->isFinished(), s.finished);
            EXPECT_EQ(sprite->isPlaying(), s.playing);
            EXPECT_EQ(sprite->getImage(), anim->getFrameImage("walk", s.frame));
        }
    }
}

TEST(AnimSpriteTest, TheOvershootIsNotCarriedIntoTheFrameReached)
{
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(threeFrames(true), 0, 0, 0));
    // 0.25 s reaches frame 2 with 0.05 s to spare, yet the new frame starts with its full 0.1 s.
    // The previous frame is the one the update began on, not frame 1.
    sprite->update(0.25f);
    EXPECT_FLOAT_EQ(sprite->getFrameTimeLeft(), 0.1f);
    EXPECT_EQ(sprite->getPreviousFrame(), 0);
}

TEST(AnimSpriteTest, ANegativeRateSharesTheLengthByFrameCountAndRepeatWeighsIt)
{
    TVK::SmartPtr<Animation> anim(new Animation(10.0f));
    for (int32_t repeat : {1, 1, 3, 1})
        anim->addFrame("swing", opaquePicture(2, 2), repeat);
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(anim, 0, 0, 0));
    // The negative rate -2 is a sequence length of 2 s split over the 4 frames, so 0.5 s a frame,
    // and the repeat-3 frame lasts 1.5 s.
    sprite->play("swing", -2.0f, 1);
    EXPECT_FLOAT_EQ(sprite->getFrameDuration(), 0.5f);
    sprite->setFrame(2, 0.0f);
    EXPECT_FLOAT_EQ(sprite->getFrameTimeLeft(), 1.5f);
    // Zero time gave the whole 1.5 s; a non-zero time sets what is left, so the 0.3 s update below
    // passes the remaining 0.25 s and enters frame 3.
    sprite->setFrame(2, 0.25f);
    EXPECT_FLOAT_EQ(sprite->getFrameTimeLeft(), 0.25f);
    // Through the weighted frame and on to the next in one update.
    EXPECT_TRUE(sprite->update(0.3f));
    EXPECT_EQ(sprite->getFrame(), 3);
}

TEST(AnimSpriteTest, AMissingSequenceStopsTheSpriteAndClearsItsPicture)
{
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(threeFrames(true), 0, 0, 0));
    // The sprite stops and drops its image but keeps the name of the sequence it was playing, and
    // later updates answer false.
    sprite->play("fly", 0.0f, -1);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_TRUE(sprite->getImage().isNull());
    EXPECT_EQ(sprite->getSequenceName(), "walk");
    EXPECT_FALSE(sprite->update(1.0f));
}

TEST(AnimSpriteTest, AHiddenSpriteDoesNotAdvanceAndClearsItsFlags)
{
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(threeFrames(false), 0, 0, 0));
    // Without a loop, 0.15 s moves from frame 0 to frame 1. Once the sprite is hidden, even 1.0 s
    // leaves it there and clears the frame-changed flag, without stopping the sprite.
    sprite->update(0.15f);
    ASSERT_TRUE(sprite->hasFrameChanged());
    sprite->setVisible(false);
    EXPECT_FALSE(sprite->update(1.0f));
    EXPECT_EQ(sprite->getFrame(), 1);
    EXPECT_FALSE(sprite->hasFrameChanged());
    EXPECT_TRUE(sprite->isPlaying());
}

TEST(AnimSpriteTest, SettingTheAnimationPlaysTheSequenceNamedDefault)
{
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(threeFrames(true), 0, 0, 0));
    // An animation with no sequence named default leaves the sprite stopped and without a picture.
    sprite->setAnimation(threeFrames(true));
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_TRUE(sprite->getImage().isNull());

    TVK::SmartPtr<Animation> withDefault = threeFrames(true);
    withDefault->addFrame("default", opaquePicture(7, 7), 1);
    sprite->setAnimation(withDefault);
    EXPECT_EQ(sprite->getSequenceName(), "default");
    EXPECT_EQ(sprite->getImage(), withDefault->getFrameImage("default", 0));
    // The reset plays the animation's default sequence, a hash key.
    sprite->resetAnimation(withDefault);
    EXPECT_EQ(sprite->getSequenceName(), withDefault->getDefaultSequence());
}

TEST(AnimSpriteTest, PropertiesAreFoundAtOrBeforeTheCurrentFrame)
{
    TVK::SmartPtr<Animation> anim = threeFrames(false);
    anim->setProp("layer", "back");
    anim->setFrameProp("walk", 1, "sound", "step");
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(anim, 0, 0, 0));
    // A property set on the whole animation is seen at every frame. The frame 1 property is not
    // seen at frame 0, and at frame 2 it is found only by the last-frame lookup, which searches
    // back.
    EXPECT_TRUE(sprite->hasFrameProp("layer"));
    EXPECT_EQ(sprite->getLastFrameProp("layer"), "back");
    EXPECT_EQ(sprite->getLastFrameProp("sound"), "");
    sprite->setFrame(2, 0.0f);
    EXPECT_FALSE(sprite->hasFrameProp("sound"));
    EXPECT_EQ(sprite->getLastFrameProp("sound"), "step");
    EXPECT_EQ(sprite->getFrameProp("layer"), "back");
}

// Hunts an endless loop: a looped sequence whose frames last nothing (a
// script may write repeat 0) never gathers the time it waits for.
TEST(AnimSpriteTest, ALoopedSequenceOfNoDurationDoesNotHang)
{
    TVK::SmartPtr<Animation> anim(new Animation(10.0f));
    anim->addFrame("still", opaquePicture(2, 2), 0);
    anim->addFrame("still", opaquePicture(2, 2), 0);
    anim->setSequenceLooped("still", true);
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(anim, 0, 0, 0));
    // Two frames of repeat 0 last no time at all, yet the update must return, answering true,
    // staying on frame 0 and still playing.
    EXPECT_TRUE(sprite->update(0.1f));
    EXPECT_EQ(sprite->getFrame(), 0);
    EXPECT_TRUE(sprite->isPlaying());
}

// Hunts a stall: after a very long frame (the machine slept) adding one
// frame's time no longer changes the sum, and stepping never ends or stops
// on the wrong frame.
TEST(AnimSpriteTest, AHugeFrameTimeLandsOnTheFrameItReaches)
{
    TVK::SmartPtr<Animation> anim(new Animation(4.0f));
    for (int32_t i = 0; i < 3; ++i)
        anim->addFrame("spin", opaquePicture(2, 2), 1);
    anim->setSequenceLooped("spin", true);
    TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(anim, 0, 0, 0));
    // Frames of 0.25 s from a fresh start: after t seconds the frame is
    // (t / 0.25) mod 3. At 2^24 s a frame's time is lost in the sum.
    const struct {
        float dt;
        int32_t frame;
    } cases[] = {{1048576.5f, 0}, {16777216.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        // setFrame with zero time gives frame 0 its full 0.25 s, so each case starts as if fresh.
        sprite->setFrame(0, 0.0f);
        EXPECT_TRUE(sprite->update(c.dt));
        EXPECT_EQ(sprite->getFrame(), c.frame);
    }
}

} // namespace

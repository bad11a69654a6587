// Animations, sequences and frames: properties, the ways of making
// sequences, the default sequence and the images.
#include "spritefixture.h"

#include "animation.h"
#include "image.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnimationTest, PropertiesFallBackFromFrameToSequenceToAnimation)
{
    TVK::SmartPtr<Animation> anim(new Animation(12.0f));
    // addFrame creates "walk" on demand.
    anim->addFrame("walk", opaquePicture(2, 2), 1);
    anim->addFrame("walk", opaquePicture(2, 2), 1);
    anim->setProp("sound", "steps");
    // Frame index -1 writes to the sequence itself, which is why the sequence shows one property
    // name. Frame 0 inherits "slow" while frame 1 overrides it with "fast". A lookup walks frame,
    // then sequence, then animation, and yields "" when nothing has the key. Passing false to
    // hasProp stops it from searching up the chain.
    anim->setFrameProp("walk", -1, "speed", "slow");
    anim->setFrameProp("walk", 1, "speed", "fast");

    EXPECT_EQ(anim->getFrameProp("walk", 0, "speed"), "slow");
    EXPECT_EQ(anim->getFrameProp("walk", 1, "speed"), "fast");
    EXPECT_EQ(anim->getFrameProp("walk", 1, "sound"), "steps");
    EXPECT_EQ(anim->getFrameProp("walk", 1, "colour"), "");
    EXPECT_TRUE(anim->hasFrameProp("walk", 0, "sound"));
    EXPECT_FALSE(anim->hasFrameProp("walk", 0, "colour"));
    EXPECT_FALSE(anim->getFrame("walk", 0)->hasProp("sound", false));
    EXPECT_EQ(anim->getSequence("walk")->getPropNames().size(), 1);
}

TEST(AnimationTest, AddFrameExtendsCreateSequenceReplacesAddSequenceRefuses)
{
    TVK::SmartPtr<Animation> anim(new Animation(12.0f));
    anim->setName("door");
    TVK::SmartPtr<Image> open = opaquePicture(3, 3);
    // addFrame returns the new frame's index. A sequence it creates takes the animation's rate and
    // does not loop.
    EXPECT_EQ(anim->addFrame("open", open, 2), 0);
    EXPECT_EQ(anim->addFrame("open", open, 1), 1);
    EXPECT_EQ(anim->getFrameRepeat("open", 0), 2);
    EXPECT_EQ(anim->getSequenceFps("open"), 12.0f);
    EXPECT_FALSE(anim->isSequenceLooped("open"));

    TVK::SmartPtr<Sequence> opening = anim->getSequence("open");
    // addSequence stores the same Sequence object under a second name, so "opening" keeps the old
    // frames after "open" is rebuilt. A taken name throws, with a message naming the animation.
    anim->addSequence("opening", opening);
    EXPECT_EQ(anim->getSequence("opening"), opening);
    try {
        anim->addSequence("open", opening);
        ADD_FAILURE() << "a taken name was accepted";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "door already has seq open");
    }

    // createSequence replaces an existing name with a new empty sequence, and a rate of 0 falls
    // back to the animation's 12.
    anim->createSequence("open", true, 0.0f);
    EXPECT_EQ(anim->getFrameCount("open"), 0);
    EXPECT_TRUE(anim->isSequenceLooped("open"));
    EXPECT_EQ(anim->getSequenceFps("open"), 12.0f);
    EXPECT_EQ(anim->getFrameCount("opening"), 2);
}

TEST(AnimationTest, TheDefaultSequenceIsTheFirstKeyAndStaysFixed)
{
    TVK::SmartPtr<Animation> anim(new Animation(12.0f));
    // With no sequences, asking for the default throws.
    EXPECT_THROW(anim->getDefaultSequence(), TVK::FatalErrorException);
    anim->createSequence("idle", true, 0.0f);
    anim->createSequence("walk", true, 0.0f);
    // The default is fixed to whichever name came first at the moment it was first set. Later
    // names that sort ahead do not change it; only setDefaultSequence does.
    const TVK::String first = anim->getSequenceNames().first();
    EXPECT_EQ(anim->getDefaultSequence(), first);
    for (const char* name : {"a", "b", "c", "run", "jump", "zzz"})
        anim->createSequence(name, false, 0.0f);
    // A later name now leads the key order; the default stays.
    ASSERT_NE(anim->getSequenceNames().first(), first);
    EXPECT_EQ(anim->getDefaultSequence(), first);
    anim->setDefaultSequence("run");
    EXPECT_EQ(anim->getDefaultSequence(), "run");
}

TEST(AnimationTest, EachImageIsListedOnce)
{
    TVK::SmartPtr<Animation> anim(new Animation(12.0f));
    TVK::SmartPtr<Image> a = opaquePicture(2, 2);
    TVK::SmartPtr<Image> b = opaquePicture(2, 2);
    anim->addFrame("x", a, 1);
    anim->addFrame("x", b, 1);
    anim->addFrame("x", a, 1);
    anim->addFrame("y", b, 1);
    // Images are collected once each, across sequences and aliases, however many frames reuse
    // them.
    anim->addSequence("alias", anim->getSequence("x"));
    const TVK::List<TVK::SmartPtr<Image>> images = anim->getAllImages();
    EXPECT_EQ(images.size(), 2);
    EXPECT_GE(images.indexOf(a), 0);
    EXPECT_GE(images.indexOf(b), 0);
}

TEST(AnimationTest, MissingSequencesAndFramesAreReported)
{
    TVK::SmartPtr<Animation> anim(new Animation(12.0f));
    anim->setName("lamp");
    anim->addFrame("glow", opaquePicture(2, 2), 1);
    // A missing sequence counts zero frames. hasFrame is false for a missing sequence, a negative
    // index or an index past the end. Rate lookups on a missing sequence throw BadParmException,
    // and frame lookups past the end throw FatalErrorException.
    EXPECT_EQ(anim->getFrameCount("dim"), 0);
    EXPECT_FALSE(anim->hasFrame("dim", 0));
    EXPECT_FALSE(anim->hasFrame("glow", 1));
    EXPECT_FALSE(anim->hasFrame("glow", -1));
    try {
        anim->getSequenceFps("dim");
        ADD_FAILURE() << "a missing sequence was accepted";
    } catch (const TVK::BadParmException& e) {
        EXPECT_STREQ(e.getMessage(), "Animation 'lamp' has no sequence 'dim'");
    }
    EXPECT_THROW(anim->getFrameImage("glow", 1), TVK::FatalErrorException);
}

TEST_F(AppTest, AnAnimationWithoutARateTakesTheApplications)
{
    TVK::SmartPtr<Animation> anim(new Animation(0.0f));
    // A rate of 0 takes the application's frame rate, and sequences then inherit that rate.
    EXPECT_EQ(anim->getFps(), static_cast<float>(app.getFrameRate()));
    anim->addFrame("s", opaquePicture(2, 2), 1);
    EXPECT_EQ(anim->getSequenceFps("s"), anim->getFps());
}

// Hunts a property lookup through a freed parent.
TEST(AnimationTest, ASequenceKeptAloneEndsItsChainAtItself)
{
    TVK::SmartPtr<Sequence> kept;
    TVK::SmartPtr<FrameData> frame;
    {
        TVK::SmartPtr<Animation> anim(new Animation(12.0f));
        anim->setProp("mood", "calm");
        anim->addFrame("s", opaquePicture(2, 2), 1);
        kept = anim->getSequence("s");
        frame = kept->getFrame(0);
        EXPECT_EQ(frame->getProp("mood"), "calm");
    }
    // Once the animation is gone, the kept sequence no longer reaches its properties. After the
    // sequence is released too, the frame's lookup ends at the frame itself and yields "".
    EXPECT_EQ(kept->getProp("mood"), "");
    EXPECT_FALSE(frame->hasProp("mood", true));
    kept.reset();
    EXPECT_EQ(frame->getProp("mood"), "");
}

} // namespace

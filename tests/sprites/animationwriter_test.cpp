// The ".anim" writer: its lines, its steps, the hand-over to the pack
// compiler, and a round trip through the reader.
#include "scriptfixture.h"

#include "animation.h"
#include "animationrw.h"
#include "animationwriter.h"
#include "image.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

typedef TVK::SmartPtr<Animation> AnimPtr;

// Splits the text on \n with getline, so a final newline adds no empty last element.
std::vector<std::string> lines(const TVK::String& text)
{
    std::vector<std::string> out;
    std::istringstream in(text.c_str());
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The lines other than the load and inspos lines that name the pictures.
std::vector<std::string> withoutLoads(const TVK::String& text)
{
    std::vector<std::string> out;
    for (const std::string& line : lines(text)) {
        // rfind with position 0 only matches at the start, so it works as a prefix test.
        if (line.rfind("load ", 0) != 0 && line.rfind("inspos ", 0) != 0)
            out.push_back(line);
    }
    return out;
}

class AnimWriterTest : public ScriptTest {
protected:
    // The example: 30 fps, default walk, speed = 2, one looping sequence
    // walk with two frames of distinct pictures, repeats 1 and 3.
    AnimPtr example()
    {
        // Made directly in code, so the text the writer produces is checked without going through
        // the reader.
        AnimPtr a(new Animation(30.0f));
        a->createSequence("walk", true, 30.0f);
        a->addFrame("walk", picture("w0", 10), 1);
        a->addFrame("walk", picture("w1", 11), 3);
        a->setDefaultSequence("walk");
        a->setProp("speed", "2");
        return a;
    }
};

TEST_F(AnimWriterTest, TheExampleGivesItsLines)
{
    TVK::SmartPtr<AnimationSaver> saver(new AnimationSaver());
    // save runs every step at once. With no compiler, the text only stays in the saver. Pictures
    // are named <prefix>_<sequence index>_<frame index>.bbb.
    saver->save(example(), nullptr, "NAME");
    // The sequence line leaves out fps because walk runs at the animation's own 30, and the first
    // add leaves out repeat because its count is 1.
    EXPECT_THAT(withoutLoads(saver->getText()), ElementsAre("fps 30.00", "default walk", "prop speed 2",
                                                            "seq walk loop", "add NAME_0_0.bbb",
                                                            "add NAME_0_1.bbb repeat 3"));
    // Every picture is loaded once, after the head and before any add.
    EXPECT_THAT(lines(saver->getText()), ElementsAre("fps 30.00", "default walk", "prop speed 2",
                                                     "load NAME_0_0.bbb", "load NAME_0_1.bbb", "seq walk loop",
                                                     "add NAME_0_0.bbb", "add NAME_0_1.bbb repeat 3"));
}

TEST_F(AnimWriterTest, HeadsFramesAndSharedPictures)
{
    AnimPtr a(new Animation(30.0f));
    TVK::SmartPtr<Image> shared = picture("s", 5);
    // The rate differs from the animation's 30, so it is written on the seq line, padded as "fps
    // 7.50".
    a->createSequence("slow", false, 7.5f);
    a->addFrame("slow", shared, 1);
    a->addFrame("slow", shared, 2);
    a->setFrameProp("slow", 1, "sound", "step");
    a->getSequence("slow")->setProp("kind", "idle");
    a->createSequence("empty", false, 30.0f);
    TVK::SmartPtr<AnimationSaver> saver(new AnimationSaver());
    saver->begin(a, nullptr, "x");
    // A step writes a head with the first frame, a further frame, or ends a
    // sequence; a sequence without frames ends in the step of its head.
    std::vector<int32_t> steps;
    while (!saver->isDone())
        steps.push_back(saver->step());
    const std::vector<std::string> text = withoutLoads(saver->getText());
    // Which sequence is written first follows the order of getSequenceNames, so both orders are
    // accepted. Each step's value matches the seq, prop and add lines it writes: for example, 3
    // for "seq slow", its prop and its first add.
    if (a->getSequenceNames().first() == "slow") {
        EXPECT_THAT(steps, ElementsAre(3, 2, 0, 1));
        EXPECT_THAT(text, ElementsAre("fps 30.00", "default slow", "seq slow fps  7.50", "prop kind idle",
                                      "add x_0_0.bbb", "add x_0_0.bbb repeat 2", "prop sound step", "seq empty"));
    } else {
        EXPECT_THAT(steps, ElementsAre(1, 3, 2, 0));
        EXPECT_THAT(text, ElementsAre("fps 30.00", "default empty", "seq empty", "seq slow fps  7.50",
                                      "prop kind idle", "add x_1_0.bbb", "add x_1_0.bbb repeat 2",
                                      "prop sound step"));
    }
    // The shared picture has one name.
    EXPECT_EQ(saver->getImageNames().size(), 1);

    try {
        // After the last step there is nothing left to step into, and the saver raises a list
        // index error.
        saver->step();
        ADD_FAILURE() << "stepped after the end";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "List index out of range : 0 (have 0)");
    }
    TVK::SmartPtr<AnimationSaver> none(new AnimationSaver());
    // An animation with no sequences is refused as soon as begin is called.
    EXPECT_THROW(none->begin(AnimPtr(new Animation(30.0f)), nullptr, "y"), TVK::FatalErrorException);
}

TEST_F(AnimWriterTest, TheTextReachesThePackInTheLastStep)
{
    TVK::SmartPtr<TVK::MemStream> output(new TVK::MemStream());
    TVK::SmartPtr<TVK::ResourceFileCompiler> compiler(new TVK::ResourceFileCompiler(output));
    // begin writes the pack's header first; that size is the baseline the saver must not change
    // until its last step.
    compiler->begin();
    const int32_t headerSize = output->getSize();
    TVK::SmartPtr<AnimationSaver> saver(new AnimationSaver());
    saver->begin(example(), compiler, "walk.anim");
    int32_t steps = 0;
    while (!saver->isDone()) {
        EXPECT_EQ(output->getSize(), headerSize) << "after step " << steps;
        saver->step();
        ++steps;
    }
    // For the one-sequence example: a head with the first frame, the second frame, and the end of
    // the sequence.
    EXPECT_EQ(steps, 3);
    EXPECT_GT(output->getSize(), headerSize);
    compiler->finish();

    TVK::SmartPtr<TVK::Stream> packed(output->toMemStream());
    TVK::ResourceFile pack(packed);
    ASSERT_TRUE(pack.hasResource("walk.anim"));
    TVK::SmartPtr<TVK::Resource> resource(pack.getResource("walk.anim"));
    // The pack holds exactly the text the saver built.
    EXPECT_EQ(resource->asString(), saver->getText());
}

TEST_F(AnimWriterTest, WhatItWritesReadsBackIntoAnEqualAnimation)
{
    AnimPtr a(new Animation(24.0f));
    TVK::SmartPtr<Image> body = picture("body", 1);
    // The clone gets the new hot spot, so the cached arm picture keeps its own.
    TVK::SmartPtr<Image> arm = picture("arm", 2)->clone();
    arm->setHotspot(3, -2);
    TVK::SmartPtr<Image> leg = picture("leg", 3);
    a->setProp("owner", "hero");
    a->createSequence("walk", true, 12.0f);
    a->addFrame("walk", body, 1);
    a->addFrame("walk", arm, 4);
    a->addFrame("walk", leg, 1);
    a->setFrameProp("walk", 2, "sound", "step");
    a->createSequence("stand", false, 24.0f);
    a->addFrame("stand", body, 2);
    a->getSequence("stand")->setProp("still", "yes");
    // A looping sequence with no frames at all, so the round trip also covers an empty sequence.
    a->createSequence("none", true, 6.0f);
    a->setDefaultSequence("stand");

    TVK::SmartPtr<AnimationSaver> saver(new AnimationSaver());
    saver->save(a, nullptr, "hero.anim");
    // The caller stores the pictures under the names the script loads.
    const TVK::Hash<Image*, TVK::String>& names = saver->getImageNames();
    EXPECT_EQ(names.size(), 3);
    const TVK::List<Image*> keys = names.keys();
    for (TVK::ListNode<Image*>* n = keys.getHead(); n; n = n->next)
        app.cacheImage(names.get(n->value).c_str(), TVK::SmartPtr<Image>(n->value), false);
    addText("hero.anim", saver->getText().c_str());

    TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(app.getResourceChain()));
    AnimPtr back = loader->load("hero.anim");
    EXPECT_EQ(describe(back), describe(a));
    EXPECT_EQ(back->getFps(), 24.0f);
    EXPECT_EQ(back->getDefaultSequence(), "stand");
    EXPECT_EQ(back->getProp("owner"), "hero");
    EXPECT_EQ(back->getSequence("stand")->getProp("still"), "yes");
    EXPECT_EQ(back->getFrame("walk", 2)->getProp("sound"), "step");
    EXPECT_FALSE(back->getFrame("walk", 1)->hasProp("sound", false));
    // Shared pictures stay shared.
    EXPECT_EQ(back->getFrameImage("walk", 0), back->getFrameImage("stand", 0));
    // The written text writes itself again.
    TVK::SmartPtr<AnimationSaver> again(new AnimationSaver());
    again->save(back, nullptr, "hero.anim");
    // Load lines are dropped from the comparison so that only the head, sequences and frames are
    // compared.
    EXPECT_EQ(withoutLoads(again->getText()), withoutLoads(saver->getText()));
}

} // namespace

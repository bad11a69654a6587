// The ".anim" reader: a corpus of small scripts and the animations they
// build, line numbers, the error texts, the step budget, and the guards
// against scripts that would grow without end.
#include "scriptfixture.h"

#include "animation.h"
#include "animationrw.h"
#include "image.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

typedef TVK::SmartPtr<Animation> AnimPtr;

// Builds a loader parameter list in the given order, so the first value is the one a script reads
// as (0).
TVK::List<TVK::String> params(std::initializer_list<const char*> values)
{
    TVK::List<TVK::String> list;
    for (const char* v : values)
        list.append(v);
    return list;
}

// Each picture's number is what the expected descriptions show for it: a is 1, f02 is 102, a3 is
// 33 and g5 is 5.
class AnimScriptTest : public ScriptTest {
protected:
    AnimScriptTest()
    {
        picture("a", 1);
        picture("b", 2);
        picture("c", 3);
        // The f names carry a leading zero, so the range "mload f 01 03" matches f01, f02 and f03.
        for (int i = 1; i <= 3; ++i) {
            picture("f0" + std::to_string(i), uint8_t(100 + i));
            picture("a" + std::to_string(i), uint8_t(30 + i));
        }
        picture("g5", 5);
    }

    // Every call stores its script under the same name, t.anim, and reads it with a new loader
    // over the application's resource chain, so parameters passed here reach only this load.
    AnimPtr load(const std::string& script, const TVK::List<TVK::String>& parameters = TVK::List<TVK::String>())
    {
        addText("t.anim", script);
        TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(app.getResourceChain()));
        loader->setParams(parameters);
        return loader->load("t.anim");
    }

    // "<class>: <message>" of what loading raised, or "" when it loaded.
    std::string failure(const std::string& script, const TVK::List<TVK::String>& parameters = TVK::List<TVK::String>())
    {
        // Only TVK::Exception and its subclasses are caught here; anything else leaves the test.
        try {
            load(script, parameters);
        } catch (const TVK::Exception& e) {
            return std::string(e.className()) + ": " + e.getMessage();
        }
        return "";
    }
};

// includes are stored as extra scripts before the case loads, parameters become the loader's
// parameters, expected is matched element by element against describe(), and check, when set,
// makes further assertions.
struct CorpusCase {
    const char* name;
    std::map<std::string, std::string> includes;
    std::vector<const char*> parameters;
    const char* script;
    std::vector<std::string> expected;
    std::function<void(const AnimPtr&)> check;
};

TEST_F(AnimScriptTest, ACorpusOfScriptsBuildsTheExpectedAnimations)
{
    // Worked case: with parameters big and a, who becomes "a", so the script loads and adds a
    // once, giving "s 30: 1"; "(0)(5)" turns into "big(5)" because (5) names no parameter and is
    // kept as written.
    const CorpusCase cases[] = {
        {"parameters come before defines; a number beyond them stays",
         {},
         {"big", "a"},
         "# who is parameter 1\n"
         "define who (1)\n"
         "seq s\n"
         "load (who)\n"
         "add (who)   # the same picture\n"
         "prop size (0)(5)\n",
         {"s 30: 1"},
         [](const AnimPtr& a) { EXPECT_EQ(a->getFrameProp("s", 0, "size"), "big(5)"); }},
        {"ranges pad with zeros, count down and run a single number once",
         {},
         {},
         "mload f 01 03\n"
         "seq up\nmadd f 01 03\n"
         "seq down\nmadd f 03 01\n"
         "seq once\nmload g 5 5\nadd g5\n",
         {"down 30: 103 102 101", "once 30: 5", "up 30: 101 102 103"},
         nullptr},
        {"range clones and hot spots touch only the numbered images",
         {},
         {},
         "mload a 1 2\n"
         "mclone a b 1 2\n"
         "minspos center bottom b 1 2\n"
         "mclone a$ c$ 1 1\n"
         "seq s\nmadd b 1 2\nadd a1\nadd c1\n",
         {"s 30: 31@2,4 32@2,4 31 31"},
         nullptr},
        {"conditionals: nested blocks in a false branch, elif, numbers and texts",
         {},
         {"true", "5"},
         "seq s\n"
         "if (0)\n"
         "  load a\n  add a\n"
         "  if false\n    add a\n  else\n    add a\n  endif\n"
         "elif true\n  add b\n"
         "else\n  add b\n"
         "endif\n"
         "if and == x y ( > (1) 3 )\n  add b\n"
         "elif not false\n  load c\n  add c\n"
         "endif\n"
         "if < 9 10\n  add c\nendif\n"
         "if == 09 9\n  add a\nelse\n  add c repeat 2\nendif\n",
         {"s 30: 1 1 3 3 3*2"},
         nullptr},
        {"an included script shares the parameters and defines",
         {{"inc.anim", "add (0)\ninclude inner.anim\n"}, {"inner.anim", "add (what)"}},
         {"a"},
         "define what b\nload a\nload b\nseq s\ninclude inc.anim\nadd a\n",
         {"s 30: 1 2 1"},
         nullptr},
        {"a script included again once it has ended is no self-inclusion",
         {{"once.anim", "add a\n"}, {"tail.anim", "add a\ninclude once.anim"}},
         {},
         "load a\nseq s\ninclude once.anim\ninclude once.anim\ninclude tail.anim\ninclude once.anim\n",
         {"s 30: 1 1 1 1 1"},
         nullptr},
        {"repeat prefixes, sequence options and copies",
         {},
         {},
         "load a\nload b\n"
         "seq walk fps 12 loop\n"
         "repeat 3 add a\nrepeat 0 add a\nadd b repeat 2\n"
         "seq back loop fps 6\ncopyseq walk reverse\n"
         "seq walk fps 99\nadd b\n"
         "seq twice\nadd a\ncopyseq twice\n",
         {"back 6 loop: 2*2 1 1 1", "twice 30: 1 1", "walk 12 loop: 1 1 1 2*2 2"},
         nullptr},
        {"derived images: frames added earlier keep their pictures",
         {},
         {},
         "load a\nseq s\nadd a\n"
         "hflip all\nadd a\n"
         "vflip a\nadd a\n"
         "remove all\nload b\nclone b All\nremove All\nadd ALL\n",
         {"s 30: 1 1@4,0h 1@4,4hv 2"},
         nullptr},
        {"rates and properties at each level",
         {},
         {},
         "fps 12\nprop owner anim\n"
         "seq a\nprop speed slow\nload a\nadd a\nprop step 1\n"
         "seq b fps 24\nadd a\nalias b2 b3\ndefault b\n",
         {"a 12: 1", "b 24: 1", "b2 24: 1", "b3 24: 1"},
         [](const AnimPtr& a) {
             // Set by the top-level "fps 12". It is not changed by "seq b fps 24", which gives
             // only b its own rate.
             EXPECT_EQ(a->getFps(), 12.0f);
             EXPECT_EQ(a->getProp("owner"), "anim");
             EXPECT_EQ(a->getSequence("a")->getProp("speed"), "slow");
             // "prop step 1" comes after "add a", so it lands on the frame just added.
             EXPECT_EQ(a->getFrame("a", 0)->getProp("step"), "1");
             EXPECT_FALSE(a->getFrame("b", 0)->hasProp("step", false));
             // The frame has no owner of its own, yet getFrameProp still finds the value set on
             // the animation.
             EXPECT_EQ(a->getFrameProp("b", 0, "owner"), "anim");
             EXPECT_EQ(a->getDefaultSequence(), "b");
             // "alias b2 b3" makes both names point to b's sequence object itself, which is why b2
             // and b3 are described with b's rate.
             EXPECT_EQ(a->getSequence("b3"), a->getSequence("b"));
             // With no parameters, the animation is named after its script.
             EXPECT_EQ(a->getName(), "t.anim");
         }},
        {"parameters set by the script itself",
         {},
         {"x"},
         "clearparams\nparam a\nparm b\nparams 2\nload (0)\nload (1)\nseq s\nadd (1)\nadd (0)\n",
         {"s 30: 2 1"},
         nullptr},
    };
    // Included scripts stored for one case stay stored for the cases after it. A case that throws
    // records a failure and skips its comparisons.
    for (const CorpusCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& include : c.includes)
            addText(include.first, include.second);
        TVK::List<TVK::String> p;
        for (const char* v : c.parameters)
            p.append(v);
        AnimPtr animation;
        try {
            animation = load(c.script, p);
        } catch (const TVK::Exception& e) {
            ADD_FAILURE() << e.className() << ": " << e.getMessage();
            continue;
        }
        // Worked case: "repeat 3 add a" gives 1 1 1, "repeat 0" adds nothing, and "add b repeat 2"
        // gives 2*2. copyseq then copies walk in reverse into back (2*2 1 1 1), and only after
        // that does "seq walk fps 99" reopen walk to add b while keeping its rate of 12.
        EXPECT_THAT(describe(animation), ElementsAreArray(c.expected));
        if (c.check)
            c.check(animation);
    }
}

TEST_F(AnimScriptTest, ImageCommandsDeriveNewPictures)
{
    // Made 6 by 6, unlike the fixture's pictures, so blits and hot spots inside it can be placed.
    TVK::SmartPtr<Image> wide = picture("wide", 9, 6, 6);
    AnimPtr a = load("load a\nload b\nload wide\nclone a gray\nclone a tiny\n"
                     "multiplyalpha 0.5 a\n"
                     "remap gbr b\n"
                     "remap g gray\n"
                     "blit wide b 1 center\n"
                     "rblit tiny wide right-2\n"
                     "inspos center+1 bottom-1 wide\n"
                     "seq s\nadd a\nadd b\nadd gray\nadd wide\nadd tiny\n");
    // Frames are counted in the order they were added: a, b, gray, wide, tiny.
    auto pixel = [&](int frame, int x, int y) {
        return a->getFrameImage("s", frame)->getCanvasPixel(x, y);
    };
    // 255 alpha scaled by 127 / 256.
    EXPECT_EQ(pixel(0, 0, 0).alpha, 126);
    EXPECT_EQ(pixel(1, 0, 0), Color(10, 20, 2, 255));
    // A short remap takes blue for the missing channels.
    EXPECT_EQ(pixel(2, 0, 0), Color(10, 20, 20, 255));
    // The remapped b drawn into a copy of wide at (1, 3).
    EXPECT_EQ(pixel(3, 0, 0).red, 9);
    EXPECT_EQ(pixel(3, 1, 3).red, 10);
    EXPECT_EQ(pixel(3, 4, 5).red, 10);
    EXPECT_EQ(pixel(3, 5, 5).red, 9);
    // From "inspos center+1 bottom-1" on a width and height of 6: 6 / 2 + 1 = 4 and 6 - 1 = 5.
    EXPECT_EQ(a->getFrameImage("s", 3)->getHotspotX(), 4);
    EXPECT_EQ(a->getFrameImage("s", 3)->getHotspotY(), 5);
    // tiny holds a copy of wide with the original a drawn at x = 6 - 2.
    EXPECT_EQ(pixel(4, 3, 0).red, 9);
    EXPECT_EQ(pixel(4, 4, 0).red, 1);
    // The result takes the size of wide, which it copies, not the size of the smaller tiny drawn
    // into it.
    EXPECT_EQ(a->getFrameImage("s", 4)->getWidth(), 6);
    // The cached pictures are untouched.
    EXPECT_EQ(wide->getHotspotX(), 0);
    EXPECT_EQ(wide->getCanvasPixel(1, 3).red, 9);
}

// Fault hunted: load used the cached picture itself, so inspos moved the hot
// spot of every sprite showing that picture, and a later load of the name
// saw the moved hot spot.
TEST_F(AnimScriptTest, HotSpotsSetByAScriptStayInItsOwnPictures)
{
    TVK::SmartPtr<Image> cached = picture("door", 7, 8, 8);
    AnimPtr first = load("load door\ninspos center bottom door\nseq s\nadd door\n");
    EXPECT_EQ(cached->getHotspotX(), 0);
    EXPECT_EQ(cached->getHotspotY(), 0);
    // Half of door's width of 8. The hot spot is set only in this script's copy.
    EXPECT_EQ(first->getFrameImage("s", 0)->getHotspotX(), 4);
    AnimPtr second = load("load door\nseq s\nadd door\n");
    // A later load of the same name starts from the cached picture again, with its hot spot still
    // at 0.
    EXPECT_EQ(second->getFrameImage("s", 0)->getHotspotX(), 0);
    EXPECT_EQ(app.getImage("door"), cached);
}

TEST_F(AnimScriptTest, LinesAreCountedAsTakenCrLfAsTwo)
{
    EXPECT_EQ(failure("seq s\r\n# a comment\r\nbogus\r\n"),
              "AnimationParserException: AnimationLoader : Unknown command 'bogus' in t.anim, line 5");
    EXPECT_EQ(failure("seq s\n\n  # a comment\nbogus\n"),
              "AnimationParserException: AnimationLoader : Unknown command 'bogus' in t.anim, line 4");
    // An include goes on counting.
    addText("two.anim", "seq s\nbogus\n");
    EXPECT_EQ(failure("load a\ninclude two.anim\n"),
              "AnimationParserException: AnimationLoader : Unknown command 'bogus' in t.anim, line 4");
}

TEST_F(AnimScriptTest, EachErrorHasItsClassAndText)
{
    // Each expected text pins both the exception class and the whole message.
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"load", "AnimationParserException: AnimationLoader : Command load in t.anim, line 1 : need 2 tokens"},
        {"seq s\nadd nope",
         "AnimationParserException: AnimationLoader : add in t.anim, line 2 : image nope not found (seq s)"},
        {"seq s fps", "AnimationParserException: AnimationLoader : Seq in t.anim, line 1 : error at token fps"},
        {"seq s loop quick", "AnimationParserException: AnimationLoader : Seq in t.anim, line 1 : error at token quick"},
        {"load a\nadd a", "AnimationParserException: AnimationLoader : Add in t.anim, line 2 : no current sequence"},
        {"load a\nseq s\nadd a twice",
         "AnimationParserException: AnimationLoader : Add in t.anim, line 3 : error at token twice"},
        {"load a\nseq s\nadd a repeat",
         "AnimationParserException: AnimationLoader : Add in t.anim, line 3 : error at token repeat"},
        {"jump 3", "AnimationParserException: AnimationLoader : Unknown command 'jump' in t.anim, line 1"},
        {"params 2", "AnimationParserException: AnimationLoader : t.anim : expected at least 2 parameters, 1 found"},
        {"alias x", "AnimationParserException: AnimationLoader : Alias in t.anim, line 1 : no current sequence"},
        {"seq s\ncopyseq t", "AnimationParserException: AnimationLoader : Copyseq in t.anim, line 2 : no sequence t"},
        {"load a\nseq s\nadd a\nseq t\nalias s", "FatalErrorException: t.anim already has seq s"},
        {"if yes", "FatalErrorException: Condition doesn't evaluate to bool"},
        {"if (0)", "FatalErrorException: Condition doesn't evaluate to bool"},
        {"if ==", "AssertFailException: lToks.getLength() >= (1)"},
        {"else", "AssertFailException: m_nIfBlockNesting > 0"},
        {"if true\nendif\nendif", "AssertFailException: m_nIfBlockNesting > 0"},
        {"if false\nload a\n", "FatalErrorException: List index out of range : 0 (have 0)"},
        {"mload", "FatalErrorException: List index out of range : -1 (have 1)"},
        {"mload 3", "FatalErrorException: List index out of range : 1 (have 0)"},
        {"load a\nseq s\nadd a reverse", "FatalErrorException: List index out of range : 3 (have 3)"},
        {"repeat", "FatalErrorException: List index out of range : 1 (have 1)"},
        {"repeat 2", "FatalErrorException: List index out of range : 0 (have 0)"},
        {"include missing.anim",
         "ResourceException: GameApp::getResource() : Resource 'missing.anim' not found"},
    };
    // Every script gets the one parameter "yes". That makes "params 2" report 1 found, and makes
    // "if (0)" substitute a text that is not a bool.
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.script, params({"yes"})), c.expected) << c.script;
}

TEST_F(AnimScriptTest, AMissingScriptOrPictureRaisesTheResourceError)
{
    TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(app.getResourceChain()));
    // A missing script must raise the resource error itself, while a missing picture only has to
    // raise some TVK::Exception.
    EXPECT_THROW(loader->load("none.anim"), TVK::ResourceException);
    EXPECT_THROW(load("load nothing"), TVK::Exception);
}

// Faults hunted: a script that includes itself grew its pending lines without
// end; counts and substitutions from a damaged file could ask for billions
// of frames or a line of gigabytes.
TEST_F(AnimScriptTest, RunawayScriptsEndWithAParserError)
{
    addText("ping.anim", "prop x y\ninclude pong.anim\n");
    addText("pong.anim", "include ping.anim\n");
    std::string doubling = "define d x\n";
    for (int i = 0; i < 20; ++i)
        doubling += "define d (d)(d)\n";
    std::string nots;
    // 200 nested nots go well past the depth limit of 64.
    for (int i = 0; i < 200; ++i)
        nots += "not ";
    std::string many = "load a\nseq s\n";
    for (int i = 0; i < 10; ++i)
        many += "repeat 5000 add a\n";
    const struct {
        std::string script;
        const char* expected;
    } cases[] = {
        {"include t.anim", "AnimationLoader : Include in t.anim, line 1 : t.anim includes itself"},
        {"prop a b\ninclude ping.anim", "AnimationLoader : Include in t.anim, line 5 : ping.anim includes itself"},
        {"repeat 20000 prop a b", "AnimationLoader : Repeat in t.anim, line 1 : count 20000 above 10000"},
        {"mload f 1 20000", "AnimationLoader : mload in t.anim, line 1 : more than 10000 numbers in 1 to 20000"},
        {doubling, "AnimationLoader : t.anim, line 13 : substituting (d) makes the line longer than 4096 characters"},
        {"if " + nots + "true", "AnimationLoader : Condition in t.anim, line 1 : nested deeper than 64"},
        {many, "AnimationLoader : t.anim, line 4 : more than 20000 commands, frames and images"},
    };
    // Only parser exceptions are caught here. Messages are compared without the class prefix,
    // because getMessage leaves it out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 40));
        try {
            load(c.script);
            ADD_FAILURE() << "loaded";
        } catch (const AnimationParserException& e) {
            EXPECT_STREQ(e.getMessage(), c.expected);
        }
    }
}

TEST_F(AnimScriptTest, AStepEndsAfterACostlyCommandOrMoreThanAHundredCheapOnes)
{
    addText("costly.anim", "# pictures\nload a\n\nload b\nseq s\nmload f0 1 2\nadd a\n");
    TVK::SmartPtr<AnimationLoader> loader(new AnimationLoader(app.getResourceChain()));
    // begin only opens the script; nothing runs until step is called.
    loader->begin("costly.anim");
    // The 7 newline-ended lines of costly.anim; the final newline adds no eighth line.
    EXPECT_EQ(loader->getLineCount(), 7);
    std::vector<int32_t> lines;
    while (!loader->isDone())
        lines.push_back(loader->step());
    // load a (after a comment), then the blank line and load b, then seq and
    // the range set-up with its first load, the second load, then add.
    EXPECT_THAT(lines, ElementsAre(2, 2, 2, 0, 1));
    EXPECT_THAT(describe(loader->getAnimation()), ElementsAre("s 30: 1"));
    // Once the loader is done, a further step uses up nothing and returns 0.
    EXPECT_EQ(loader->step(), 0);

    std::string cheap;
    // 75 pairs give 150 cheap lines and no costly command.
    for (int i = 0; i < 75; ++i)
        cheap += "seq s" + std::to_string(i) + "\nprop k v\n";
    addText("cheap.anim", cheap);
    loader = new AnimationLoader(app.getResourceChain());
    loader->begin("cheap.anim");
    // The first step stops after 101 cheap lines, leaving 150 - 101 = 49.
    EXPECT_EQ(loader->step(), 101);
    EXPECT_EQ(loader->getLinesLeft(), 49);
    EXPECT_FALSE(loader->isDone());
    EXPECT_EQ(loader->step(), 49);
    EXPECT_TRUE(loader->isDone());
    // One sequence for each seq line.
    EXPECT_EQ(loader->getAnimation()->getSequenceNames().size(), 75);
}

} // namespace

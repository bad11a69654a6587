// Leaving a hidden-object scene in the middle and coming back: the saved
// finds are replayed without points, speeches or sounds, puzzles and
// sub-scenes left aside are found aside with their state, and saved values
// that name nothing are skipped.
#include "evidencemode.h"

#include "scenefixture.h"

#include "dvplayer.h"

#include "keycodes.h"

#include <string>

namespace {

class EvidenceStateTest : public SceneTest {
protected:
    EvidenceStateTest()
    {
        addObject("key", 100, 100);
        addObject("coin", 300, 100);
        addObject("cup", 500, 100);
        addObject("vase", 100, 400);
        addObject("hat", 300, 400);
        player.m_lTipShown.set(7, true);
    }

    // The case is left from the scene, as the in-game menu's quit does.
    void leave(EvidenceMode* scene)
    {
        scene->onCustomMessage(PlayMode::CMD_LEAVE);
        frames(1);
    }
    // The scene made again when the case goes on.
    EvidenceMode* reenter(const char* name = "s1")
    {
        EvidenceMode* scene = push(new EvidenceMode(name, "Title", "Text", false, false, 2));
        frames(4);
        return scene;
    }
    std::vector<int> saved(const char* key = "GT_EVIDENCE::s1")
    {
        std::vector<int> values;
        for (const TVK::ListNode<int32_t>* n = player.getMinigameState(key)->m_lValues.getHead(); n; n = n->next)
            values.push_back(n->value);
        return values;
    }
};

// Hunts progress saved by place in the hit-test order, which shifts when the
// hat is not placed again and a sequential group joins later: the wrong
// object was replayed or the index ran off the list.
TEST_F(EvidenceStateTest, ResumingReplaysTheSavedFindsWithoutPointsOrSounds)
{
    const std::string script = "background room\nevidence Letter\nitem 100 key\n"
                               "sequentialevidence Letter%Envelope\nsequentialitem 100 coin\n"
                               "evidence Cups\nplural Cups\nitem 100 cup\nitem 100 vase\ndeerstalkerhat hat\n";
    EvidenceMode* scene = openScene(script);
    ASSERT_NE(objectNamed(scene, "hat"), nullptr);
    for (const char* image : {"key", "coin", "hat", "cup"})
        clickObject(scene, image);
    EXPECT_TRUE(scene->isHatFound());
    EXPECT_TRUE(g_bHatFound);
    EXPECT_TRUE(player.m_lHatFound.at(2));
    leave(scene);
    EXPECT_EQ(app.getTopMode(), below);
    // Creation numbers in script order; the hat is the case's, not saved.
    EXPECT_EQ(saved(), (std::vector<int>{0, 1, 2}));

    // The case goes on; its hat was placed here already.
    const int score = g_nScore;
    audio->played.clear();
    EvidenceMode* again = reenter();
    EXPECT_EQ(objectNamed(again, "hat"), nullptr);
    for (const char* image : {"key", "coin", "cup"})
        EXPECT_TRUE(objectNamed(again, image)->bFound) << image;
    EXPECT_FALSE(objectNamed(again, "vase")->bFound);
    EXPECT_EQ(again->getNormalLeft(), 1);
    EXPECT_EQ(g_nScore, score);
    EXPECT_EQ(audio->plays(&app, "sfx_object_found"), 0);
    EXPECT_FALSE(again->isSkipEffects());
    ASSERT_EQ(again->getTags().size(), 3);
    EXPECT_EQ(again->getTags().at(2)->sName, "Envelope");
    EXPECT_EQ(again->getTags().at(1)->pLabel->getText(), "Cups");

    // Play goes on with points and sounds.
    clickObject(again, "vase");
    EXPECT_GT(g_nScore, score);
    EXPECT_EQ(audio->plays(&app, "sfx_object_found"), 1);
}

TEST_F(EvidenceStateTest, SavedValuesThatNameNoObjectLeftAreSkipped)
{
    MinigameState* state = player.getMinigameState("GT_EVIDENCE::s1");
    for (int value : {1, 1, 9, 0x300, 0})
        state->m_lValues.append(value);
    app.addFile("evidences1.txt", std::string("background room\nevidence A\nitem 100 key\nitem 100 coin\n"
                                              "evidence B\nitem 100 cup\n"));
    EvidenceMode* scene = reenter();
    EXPECT_TRUE(objectNamed(scene, "key")->bFound);
    EXPECT_TRUE(objectNamed(scene, "coin")->bFound);
    EXPECT_FALSE(objectNamed(scene, "cup")->bFound);
    EXPECT_TRUE(logMentions("Scene s1: saved find 9 names no object left to find; skipped"));
    EXPECT_TRUE(logMentions("saved find 768 names"));
}

// A puzzle put aside is found put aside, the object glowing; once solved it
// is not made again.
TEST_F(EvidenceStateTest, APuzzleLeftAsideIsFoundAsideAndASolvedOneStaysSolved)
{
    const std::string script =
        "background room\nevidence Box\nitem 100 key\npuzzle c01collar\nevidence Coin\nitem 100 coin\n";
    EvidenceMode* scene = openScene(script);
    clickObject(scene, "key");
    frames(1);
    ASSERT_EQ(app.getTopMode(), TestPuzzle::last);
    input.pressKey(Key::ESCAPE);
    leave(scene);
    EXPECT_EQ(saved(), (std::vector<int>{0}));

    audio->played.clear();
    EvidenceMode* again = reenter();
    EXPECT_EQ(app.getTopMode(), again);
    EXPECT_EQ(TestPuzzle::made, 2);
    TestPuzzle* puzzle = TestPuzzle::last;
    EXPECT_EQ(again->findSuspended("c01collar"), puzzle);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 0);
    Evidence* key = objectNamed(again, "key");
    EXPECT_FALSE(key->bFound);
    EXPECT_TRUE(key->pGlow);

    clickObject(again, "key");
    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);
    puzzle->onSolved();
    frames(1);
    EXPECT_TRUE(key->bFound);
    leave(again);
    EXPECT_EQ(saved(), (std::vector<int>{0x100}));

    EvidenceMode* third = reenter();
    EXPECT_TRUE(objectNamed(third, "key")->bFound);
    EXPECT_EQ(TestPuzzle::made, 2);
    EXPECT_FALSE(third->hasPuzzleReference("c01collar"));
    EXPECT_EQ(third->getSuspendedCount(), 0);
}

// A sub-scene put aside keeps its finds: after the case is left and taken up
// again it is found aside with them.
TEST_F(EvidenceStateTest, ASubSceneLeftAsideKeepsItsFinds)
{
    app.addFile("evidence12b.txt", std::string("background room\nevidence Key\nitem 100 key\nevidence Cup\n"
                                               "item 100 cup\n"));
    const std::string script = "background room\nevidence Paper\nitem 100 vase\npuzzle c12_parchment\n"
                               "evidence Coin\nitem 100 coin\n";
    EvidenceMode* scene = openScene(script);
    clickObject(scene, "vase");
    frames(1);
    EvidenceMode* sub = topAs<EvidenceMode>();
    ASSERT_TRUE(sub && sub->isSubScene());
    frames(4);
    clickObject(sub, "key");
    input.pressKey(Key::ESCAPE);
    ASSERT_EQ(app.getTopMode(), scene);
    leave(scene);

    EvidenceMode* again = reenter();
    EXPECT_EQ(app.getTopMode(), again);
    EvidenceMode* parked = dynamic_cast<EvidenceMode*>(again->findSuspended("c12_parchment"));
    ASSERT_NE(parked, nullptr);
    EXPECT_TRUE(objectNamed(parked, "key")->bFound);
    EXPECT_FALSE(objectNamed(parked, "cup")->bFound);
    EXPECT_FALSE(parked->isSkipEffects());

    clickObject(again, "vase");
    frames(1);
    ASSERT_EQ(app.getTopMode(), parked);
    frames(4);
    clickObject(parked, "cup");
    EXPECT_EQ(parked->getNormalLeft(), 0);
}

}  // namespace

// Leaving a differences scene in the middle and coming back: the saved finds
// are replayed without points, speeches or sounds, by ids that a script
// grown by new lines still understands; puzzles left aside are found aside,
// and saved values that name nothing are skipped.
#include "comparemode.h"

#include "comparefixture.h"

#include "dvplayer.h"

#include "keycodes.h"

#include <string>

namespace {

const char* const STEP_KEY = "GT_COMPARE::s2";

class CompareStateTest : public CompareTest {
protected:
    CompareStateTest()
    {
        addPatch("door_b", 100, 100);
        addPatch("lamp_a", 300, 100);
        addPatch("cup1_b", 500, 100);
        addPatch("cup2_b", 700, 100);
        addPatch("pipe_b", 900, 100);
        addPatch("hat_a", 1000, 300);
    }

    // The case is left from the scene, as the in-game menu's quit does.
    void leave(CompareMode* scene)
    {
        scene->onCustomMessage(PlayMode::CMD_LEAVE);
        frames(1);
    }
    CompareMode* reenter()
    {
        CompareMode* scene = push(new CompareMode("s2", "Title", "Text", false));
        frames(4);
        return scene;
    }
};

// Hunts progress saved by place in the hit-test order, which is the reverse
// of the script's: a line added at the end of the script moved every saved
// find onto another difference.
TEST_F(CompareStateTest, ResumingReplaysTheSavedFindsEvenAfterTheScriptGrew)
{
    const std::string script = "pictures pic_a pic_b\nobject 100 door_%c Door\nobject 100 lamp_%c Lamp\n"
                               "pipes pipe_%c\ndeerstalkerhat hat_%c\nobject 100 cup1_%c Cup\n";
    CompareMode* scene = openCompare(script);
    ASSERT_NE(clueNamed(scene, "hat"), nullptr);
    for (const char* image : {"door", "hat", "cup1"})
        clickClue(scene, image);
    EXPECT_TRUE(scene->isHatFound());
    EXPECT_TRUE(player.m_lHatFound.at(2));
    leave(scene);
    EXPECT_EQ(app.getTopMode(), below);
    // Ids in script order; the hat is the case's, not saved.
    EXPECT_EQ(savedValues(STEP_KEY), (std::vector<int>{0, 3}));

    const int score = g_nScore;
    audio->played.clear();
    app.addFile("compares2.txt", script + "object 100 cup2_%c Cup\n");
    CompareMode* again = reenter();
    EXPECT_EQ(clueNamed(again, "hat"), nullptr);
    EXPECT_TRUE(clueNamed(again, "door")->bFound);
    EXPECT_TRUE(clueNamed(again, "cup1")->bFound);
    EXPECT_FALSE(clueNamed(again, "lamp")->bFound);
    EXPECT_FALSE(clueNamed(again, "cup2")->bFound);
    EXPECT_FALSE(clueNamed(again, "pipe")->bFound);
    EXPECT_EQ(lineTexts(again), "Door;-;1 of 2 Cup;");
    EXPECT_EQ(again->getLeftLabel()->getText(), "2 differences left");
    EXPECT_EQ(g_nScore, score);
    EXPECT_EQ(audio->plays(&app, "sfx_object_found"), 0);
    EXPECT_FALSE(again->isSkipEffects());

    clickClue(again, "lamp");
    EXPECT_GT(g_nScore, score);
    EXPECT_EQ(audio->plays(&app, "sfx_object_found"), 1);
}

TEST_F(CompareStateTest, SavedValuesThatNameNoDifferenceLeftAreSkipped)
{
    MinigameState* state = player.getMinigameState(STEP_KEY);
    for (int value : {1, 1, 9, 0x300, -1, 0})
        state->m_lValues.append(value);
    app.addFile("compares2.txt", std::string("pictures pic_a pic_b\nobject 100 door_%c Door\n"
                                             "object 100 lamp_%c Lamp\nobject 100 cup1_%c Cup\n"));
    CompareMode* scene = reenter();
    EXPECT_TRUE(clueNamed(scene, "door")->bFound);
    EXPECT_TRUE(clueNamed(scene, "lamp")->bFound);
    EXPECT_FALSE(clueNamed(scene, "cup1")->bFound);
    EXPECT_TRUE(logMentions("Scene s2: saved find 9 names no difference left to find; skipped"));
    EXPECT_TRUE(logMentions("saved find 768 names"));
    EXPECT_TRUE(logMentions("saved find -1 names"));
}

// A puzzle put aside is found aside, its difference glowing; once solved it
// is neither made again nor left aside.
TEST_F(CompareStateTest, APuzzleLeftAsideIsFoundAsideAndASolvedOneStaysSolved)
{
    const std::string script = "pictures pic_a pic_b\nobject 100 door_%c Door\npuzzle c01collar\n"
                               "object 100 lamp_%c Lamp\n";
    CompareMode* scene = openCompare(script);
    clickClue(scene, "door");
    frames(1);
    ASSERT_EQ(app.getTopMode(), TestPuzzle::last);
    input.pressKey(Key::ESCAPE);
    leave(scene);
    EXPECT_EQ(savedValues(STEP_KEY), (std::vector<int>{0}));

    audio->played.clear();
    CompareMode* again = reenter();
    EXPECT_EQ(app.getTopMode(), again);
    EXPECT_EQ(TestPuzzle::made, 2);
    TestPuzzle* puzzle = TestPuzzle::last;
    EXPECT_EQ(again->findSuspended("c01collar"), puzzle);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 0);
    Clue* door = clueNamed(again, "door");
    EXPECT_FALSE(door->bFound);
    EXPECT_TRUE(door->pGlow);

    clickClue(again, "door");
    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);
    puzzle->onSolved();
    frames(1);
    EXPECT_TRUE(door->bFound);
    leave(again);
    EXPECT_EQ(savedValues(STEP_KEY), (std::vector<int>{0x100}));

    CompareMode* third = reenter();
    EXPECT_TRUE(clueNamed(third, "door")->bFound);
    EXPECT_EQ(TestPuzzle::made, 2);
    EXPECT_FALSE(third->hasPuzzleReference("c01collar"));
    EXPECT_EQ(third->getSuspendedCount(), 0);
}

}  // namespace

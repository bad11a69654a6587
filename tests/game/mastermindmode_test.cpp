// The colour code-breaking game: its marking rule, one click pouring one
// tube, the twelve tries ending in the win or lose window, a fresh code once
// the window closes, and the first-time tips.
#include "mastermindmode.h"

#include "casefixture.h"

#include "animsprite.h"
#include "image.h"
#include "keycodes.h"
#include "modetransition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<int> values(const TVK::List<int>& list)
{
    std::vector<int> out;
    for (TVK::ListNode<int>* n = list.getHead(); n; n = n->next)
        out.push_back(n->value);
    return out;
}

TVK::List<int> listOf(const std::vector<int>& v)
{
    TVK::List<int> out;
    for (int x : v)
        out.append(x);
    return out;
}

class MasterMindTest : public CaseTest {
protected:
    MasterMindTest()
    {
        addCodeBreakingGame();
        shelf = push(new ProbeMode("shelf", &journal));
        app.setStrings("TIP_48 First.\nTIP_49 Second.\nTIP_50 Third.\nTIP_51 Last.\nMM_CONGRATS_ONE_TRY At once!\n"
                       "MM_CONGRATS In %d tries.\nMM_GREAT_0 g\nMM_GREAT_1 g\nMM_GREAT_2 g\nMM_NORMAL_0 n\n"
                       "MM_NORMAL_1 n\nMM_NORMAL_2 n\nMM_POOR_0 p\nMM_POOR_1 p\nMM_POOR_2 p\nMM_SORRY Sorry.\n"
                       "MM_OK Again.\nTUBES_TEXT The tubes\nTIP_00 The shelf.\n");
        for (int n = 48; n <= 51; ++n)
            player->m_lTipShown.set(n, true);
    }

    // The game on top with its first code drawn.
    MasterMindMode* open()
    {
        MasterMindMode* game = push(new MasterMindMode());
        frames(1);
        return game;
    }
    static Point tubeCentre(MasterMindMode* game, int colour)
    {
        const Rect r = game->getTubes().at(colour)->getBounds();
        return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Pours the colours by clicks, waiting out each pour and the judging.
    void playTry(MasterMindMode* game, const std::vector<int>& guess)
    {
        for (int colour : guess) {
            ASSERT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);
            const Point p = tubeCentre(game, colour);
            app.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            for (int i = 0; i < 200 && app.getTopMode() == game &&
                            game->getGameState() != MasterMindMode::STATE_WAITING;
                 ++i)
                frames(1);
        }
    }
    // Four of one colour: never the code, which always holds two colours.
    static std::vector<int> wrongGuess() { return {4, 4, 4, 4}; }


    ProbeMode* shelf = nullptr;  // owned by the stack
};

TEST(MasterMindScoring, MarksFollowTheTableWithTheDowngradeOfRepeatedColours)
{
    using M = MasterMindMode;
    const struct {
        std::vector<int> code, guess, marks;
    } cases[] = {
        // The second 0 is one too many for the code: absent, not present.
        {{0, 1, 2, 3}, {0, 0, 1, 2}, {M::MARK_RIGHT, M::MARK_ABSENT, M::MARK_PRESENT, M::MARK_PRESENT}},
        // Both 1s absent although the code holds one 1.
        {{0, 0, 1, 2}, {1, 1, 0, 0}, {M::MARK_ABSENT, M::MARK_ABSENT, M::MARK_PRESENT, M::MARK_PRESENT}},
        {{2, 5, 5, 1}, {2, 5, 5, 1}, {M::MARK_RIGHT, M::MARK_RIGHT, M::MARK_RIGHT, M::MARK_RIGHT}},
        {{0, 1, 2, 3}, {4, 5, 4, 5}, {M::MARK_ABSENT, M::MARK_ABSENT, M::MARK_ABSENT, M::MARK_ABSENT}},
        // A colour right in one place and repeated elsewhere.
        {{0, 1, 2, 3}, {0, 4, 0, 5}, {M::MARK_RIGHT, M::MARK_ABSENT, M::MARK_ABSENT, M::MARK_ABSENT}},
        // As often in the guess as in the code: the present mark stays.
        {{0, 0, 1, 2}, {3, 0, 0, 4}, {M::MARK_ABSENT, M::MARK_RIGHT, M::MARK_PRESENT, M::MARK_ABSENT}},
        {{5, 1, 1, 3}, {1, 1, 1, 4}, {M::MARK_ABSENT, M::MARK_RIGHT, M::MARK_RIGHT, M::MARK_ABSENT}},
        {{0, 1, 2, 3}, {3, 2, 1, 0}, {M::MARK_PRESENT, M::MARK_PRESENT, M::MARK_PRESENT, M::MARK_PRESENT}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(values(M::scoreGuess(listOf(c.code), listOf(c.guess))), c.marks)
            << testing::PrintToString(c.code) << " / " << testing::PrintToString(c.guess);
}

// Each tube tints the beaker with its own colour.
TEST_F(MasterMindTest, EachTubeTintsTheBeakerWithItsColour)
{
    const int rgba[6][4] = {{135, 66, 150, 255}, {68, 93, 33, 255},  {254, 191, 19, 255},
                            {3, 39, 249, 255},   {176, 37, 106, 255}, {234, 103, 28, 255}};
    MasterMindMode* game = open();
    for (int colour = 0; colour < 6; ++colour) {
        ASSERT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);
        const Point p = tubeCentre(game, colour);
        app.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        const Color c = game->getBeakerContent()->getColor();
        EXPECT_EQ(std::vector<int>({c.red, c.green, c.blue, c.alpha}),
                  std::vector<int>(rgba[colour], rgba[colour] + 4))
            << "tube " << colour;
        for (int i = 0; i < 200 && game->getGameState() != MasterMindMode::STATE_WAITING; ++i)
            frames(1);
        // One colour four times is never the code: the try fails.
        playTry(game, {colour, colour, colour});
    }
}

TEST_F(MasterMindTest, ACodeOfOneColourIsDrawnAgain)
{
    // A seed whose first four draws are one colour.
    unsigned seed = 1;
    for (;; ++seed) {
        srand(seed);
        const int a = rand() % 6, b = rand() % 6, c = rand() % 6, d = rand() % 6;
        if (a == b && b == c && c == d)
            break;
    }
    MasterMindMode* game = push(new MasterMindMode());
    srand(seed);
    frames(1);
    const std::vector<int> code = values(game->getCode());
    ASSERT_EQ(code.size(), 4u);
    EXPECT_FALSE(code[0] == code[1] && code[1] == code[2] && code[2] == code[3]);
    EXPECT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);
}

// The tubes' reaches overlap; a click there used to pour both tubes, and a
// fifth colour in a try left the game stuck pouring.
TEST_F(MasterMindTest, OneClickPoursOneTubeAndBusyClicksAreIgnored)
{
    MasterMindMode* game = open();
    const Rect first = game->getTubes().at(0)->getBounds();
    const Rect second = game->getTubes().at(1)->getBounds();
    ASSERT_GT(first.right + 13, second.left - 13);
    app.clickAt((first.right + second.left) / 2, first.top + 50);
    EXPECT_EQ(values(game->getGuess()), (std::vector<int>{0}));
    EXPECT_EQ(game->getMarks().size(), 1);
    EXPECT_EQ(game->getGameState(), MasterMindMode::STATE_POURING);
    EXPECT_EQ(plays("sfx_mm_pour"), 1);

    // Pouring: another tube does nothing.
    const Point p = tubeCentre(game, 3);
    app.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    EXPECT_EQ(values(game->getGuess()), (std::vector<int>{0}));
    frames(40);
    EXPECT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);

    // The fourth colour starts the judging, which takes no clicks either.
    playTry(game, {2, 2});
    const Point q = tubeCentre(game, 5);
    app.clickAt(static_cast<int32_t>(q.x), static_cast<int32_t>(q.y));
    for (int i = 0; i < 40 && game->getGameState() == MasterMindMode::STATE_POURING; ++i)
        frames(1);
    ASSERT_EQ(game->getGameState(), MasterMindMode::STATE_JUDGING);
    app.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    EXPECT_EQ(values(game->getGuess()), (std::vector<int>{0, 2, 2, 5}));
    EXPECT_EQ(game->getMarks().size(), 8);
    EXPECT_EQ(game->getTries(), 1);
    EXPECT_EQ(plays("sfx_mm_smoke"), 1);
    frames(60);
    EXPECT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);
    EXPECT_TRUE(game->getGuess().isEmpty());
    // The try's small tubes and circles stand in its rows on the slate.
    EXPECT_EQ(game->getMarks().at(3)->getX(), 106 + 45);
    EXPECT_EQ(game->getMarks().at(3)->getY(), 46);
    EXPECT_EQ(game->getMarks().at(4)->getX(), 61);
    EXPECT_EQ(game->getMarks().at(4)->getY(), 68);
}

TEST_F(MasterMindTest, TwelveFailedTriesShowTheCodeAndANewCodeFollows)
{
    MasterMindMode* game = open();
    const std::vector<int> code = values(game->getCode());
    for (int t = 0; t < 12; ++t)
        playTry(game, wrongGuess());
    MasterMindLoseMode* lose = framesUntilTop<MasterMindLoseMode>();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(values(lose->getCode()), code);
    EXPECT_EQ(game->getMarks().size(), 12 * 8);
    EXPECT_EQ(game->getMarks().last()->getX(), 451 + 45);
    EXPECT_EQ(game->getMarks().last()->getY(), 257);
    EXPECT_EQ(plays("sfx_puzzle_bomb_incorrect"), 12);

    lose->endMode();
    frames(2);
    EXPECT_EQ(app.getTopMode(), game);
    EXPECT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);
    EXPECT_EQ(game->getTries(), 0);
    EXPECT_TRUE(game->getMarks().isEmpty());
    EXPECT_EQ(game->getCode().size(), 4);
}

TEST_F(MasterMindTest, AMatchOnTheTwelfthTryWins)
{
    MasterMindMode* game = open();
    const std::vector<int> code = values(game->getCode());
    for (int t = 0; t < 11; ++t)
        playTry(game, wrongGuess());
    playTry(game, code);
    EXPECT_TRUE(game->hasWon());
    EXPECT_EQ(plays("sfx_mm_bubbles"), 1);
    MasterMindWinMode* win = framesUntilTop<MasterMindWinMode>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getTries(), 12);
    EXPECT_FALSE(game->getSmoke()->isVisible());

    win->endMode();
    frames(2);
    EXPECT_FALSE(game->hasWon());
    EXPECT_EQ(game->getTries(), 0);
    EXPECT_EQ(game->getGameState(), MasterMindMode::STATE_WAITING);
}

TEST_F(MasterMindTest, TheFirstVisitShowsFourTipsOnceAndStoresTheProfile)
{
    for (int n = 48; n <= 51; ++n)
        player->m_lTipShown.set(n, false);
    MasterMindMode* game = push(new MasterMindMode());
    const char* order[] = {"First.", "Second.", "Third.", "Last."};
    for (int i = 0; i < 4; ++i) {
        TipMode* tip = topAs<TipMode>();
        ASSERT_NE(tip, nullptr) << i;
        EXPECT_EQ(tip->getText(), order[i]);
        EXPECT_EQ(dynamic_cast<TipNextMode*>(tip) != nullptr, i < 3) << i;
        tip->endMode();
    }
    EXPECT_EQ(app.getTopMode(), game);
    for (int n = 48; n <= 51; ++n)
        EXPECT_TRUE(player->m_lTipShown.at(n)) << n;
    EXPECT_NE(app.getSetting(PlayerManager::PROFILE_SETTING), "");

    game->endMode();
    push(new MasterMindMode());
    EXPECT_NE(topAs<MasterMindMode>(), nullptr);
}

TEST_F(MasterMindTest, EscapeAndTheMenuButtonLeave)
{
    open();
    app.dispatchKeyDown(Key::ESCAPE, 0);
    EXPECT_EQ(app.getTopMode(), shelf);
    EXPECT_TRUE(logMentions("on end mode mastermind"));

    MasterMindMode* game = open();
    game->onCustomMessage(MasterMindMode::CMD_MENU);
    EXPECT_NE(topAs<ModeTransition>(), nullptr);
    frames(80);
    EXPECT_EQ(app.getTopMode(), shelf);
}

}  // namespace

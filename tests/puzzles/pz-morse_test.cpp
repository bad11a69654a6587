// The telegraph: judging keyed symbols against the message, the playback of
// each round, repeating all five rounds through the buttons, a wrong symbol
// and the restart, and the clicks that do not count.
#include "pz-morse.h"

#include "puzzlefixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Screen points the tests click to press the dot key and the dash key. Both keys share BUTTON_Y.
const int DOT_X = 369;
const int DASH_X = 485;
const int BUTTON_Y = 386;

// Flattens a message, which is a list of letters that each hold a list of symbols, into one
// sequence in letter order. Letter boundaries are lost, so tests can compare whole keyings with a
// plain vector. In this file 1 is judged as a dash and 0 as a dot.
std::vector<int> symbolsOf(const MorseGame::Message& message)
{
    std::vector<int> out;
    for (const TVK::ListNode<MorseGame::Letter>* l = message.getHead(); l; l = l->next)
        for (const TVK::ListNode<int>* s = l->value.getHead(); s; s = s->next)
            out.push_back(s->value);
    return out;
}

class PuzzleMorseTest : public PuzzleTest {
protected:
    PuzzleMorseTest()
    {
        app.cachePicture("c16_morse_bg", 560, 460);
        app.cachePicture("c16_morse_mask", 500, 200, Color(60, 40, 20, 255), true);
        // A key with transparent corners, as the art is cut.
        const TVK::List<Rect> key(Rect(10, 0, 90, 70), Rect(0, 10, 100, 60));
        for (const char* look : {"disabled", "normal", "pushed"})
            app.cacheImage((std::string("c16_morse_button_") + look).c_str(), layerPicture(key, 100, 70), true);
        // Each tile picture is recorded by name in tiles, so pictureOf can map a sprite's image
        // pointer back to the picture's name.
        for (const char* shape : {"dot", "dash"})
            for (const char* colour : {"", "_green", "_red"}) {
                const std::string name = std::string("c16_morse_tile_") + shape + colour;
                tiles[name] = app.cachePicture(name, 30, 34).get();
            }
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("pz_btn_restart_") + state, 80, 30);
    }

    PuzzleMorse* open() { return launch<PuzzleMorse>("c16_morse"); }

    // Frames until the phase comes, at most ten seconds.
    bool waitFor(PuzzleMorse* morse, int phase)
    {
        // The playback tests treat 32 frames as one second (34 frames is about 1.1 s), so 320
        // frames gives up after about ten seconds.
        for (int i = 0; i < 320; ++i) {
            if (morse->getGame().getPhase() == phase)
                return true;
            frames(1);
        }
        return false;
    }
    // Keys the symbols and lets each tile rise.
    void key(PuzzleMorse* morse, const std::vector<int>& symbols)
    {
        for (int symbol : symbols) {
            // Precondition for every symbol: it is the player's turn. A click is expected to move
            // the game straight into PHASE_RISING within the same call.
            ASSERT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_PLAYER);
            input.click(symbol == MorseGame::DOT ? DOT_X : DASH_X, BUTTON_Y);
            ASSERT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_RISING);
            while (morse->getGame().getPhase() == MorseGame::PHASE_RISING)
                frames(1);
            // Risen; a row that sinks has begun to go down.
            if (morse->getGame().getPhase() == MorseGame::PHASE_PLAYER) {
                EXPECT_EQ(morse->getTiles().last()->getPosition().y, 256.0f);
            }
        }
    }
    // Returns "?" for any image that is not one of the six cached tiles.
    std::string pictureOf(const TVK::SmartPtr<Sprite>& tile)
    {
        for (const auto& t : tiles)
            if (tile->getImage().get() == t.second)
                return t.first;
        return "?";
    }
    std::vector<std::string> rowPictures(PuzzleMorse* morse)
    {
        std::vector<std::string> out;
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = morse->getTiles().getHead(); n; n = n->next)
            out.push_back(pictureOf(n->value));
        return out;
    }
    // "d" disabled or "n" normal for the dot and the dash button, "p" pushed.
    std::string looks(PuzzleMorse* morse)
    {
        std::string out;
        for (int i = 0; i < PuzzleMorse::BUTTON_COUNT; ++i)
            if (morse->getButtons().at(i)->isVisible())
                out += "dnp"[i % 3];
        return out;
    }

    std::map<std::string, Image*> tiles;
};

// Each row judges its keyed symbols on a fresh game set to one round. The round is the index of
// the last letter to repeat.
TEST(MorseGameTest, OnlyTheStartOfTheMessageIsAccepted)
{
    const struct {
        int letterIndex;
        std::vector<int> keyed;
        std::vector<bool> accepted;
        int letters;
        bool complete;
    } rows[] = {
        {1, {1, 0, 1, 1, 1}, {true, true, true, true, true}, 2, true},
        // A letter ends when it is as long as its target: the third dot
        // starts the second letter, which begins with a dash.
        {1, {1, 0, 0}, {true, true, false}, 2, false},
        {0, {0}, {false}, 1, false},
        {0, {1}, {true}, 1, false},
        // Past the message's last letter nothing is right.
        {4, {1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0}, {true, true, true, true, true, true, true, true, true, true, true,
                                                      true, false},
         6, false},
    };
    for (const auto& row : rows) {
        MorseGame game;
        // With letterIndex 1 the player must repeat letters 0 and 1. Those are dash dot and dash
        // dash dash, so all five symbols of the first row are accepted and complete the round.
        game.setLetterIndex(row.letterIndex);
        std::vector<bool> accepted;
        for (int symbol : row.keyed)
            accepted.push_back(game.judge(symbol));
        EXPECT_EQ(accepted, row.accepted) << row.keyed.size();
        // A rejected symbol is still stored. In the second row the refused dot opens a second
        // letter, giving 2 letters.
        EXPECT_EQ(game.getInput().size(), row.letters) << row.keyed.size();
        EXPECT_EQ(game.isComplete(), row.complete) << row.keyed.size();
    }
    // The twelve symbols split into letters of 2, 3, 3, 2 and 2 symbols, matching the round ends
    // 2, 5, 8, 10 and 12 used below.
    EXPECT_EQ(symbolsOf(MorseGame::message()), (std::vector<int>{1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0}));
}

TEST_F(PuzzleMorseTest, TheFirstPlaybackStartsAfterTheDelayAndHandsTheKeysOver)
{
    PuzzleMorse* morse = open();
    ASSERT_NE(morse, nullptr);
    EXPECT_FALSE(morse->getSkipButton()->isVisible());
    EXPECT_NE(morse->getSolveLaterButton(), nullptr);
    EXPECT_EQ(morse->getOrigin(), Point(207.0f, 70.0f));
    // Before playback both keys show their disabled pictures.
    EXPECT_EQ(looks(morse), "dd");
    EXPECT_FALSE(morse->getRestartButton()->isEnabled());

    // 34 frames is still inside the delay; 5 more frames (39 in all) starts the demo with a dash.
    frames(34);  // 1.1 s
    EXPECT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_WAITING_TO_PLAY);
    frames(5);
    ASSERT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_RISING);
    EXPECT_TRUE(morse->getGame().isDemo());
    EXPECT_EQ(audio->plays(&app, "sfx_c16_morse_dash"), 1);
    // The tile rises under the mask, which stands over the slot.
    const std::vector<Sprite*> mask = spritesShowing(morse, app.getImage("c16_morse_mask"));
    ASSERT_EQ(mask.size(), 1u);
    EXPECT_EQ(mask[0]->getPosition(), Point(214.0f, 82.0f));
    // The mask sits at depth 2, above the rising tile at depth 1, so the tile appears from under
    // it.
    EXPECT_EQ(mask[0]->getDepth(), 2);
    EXPECT_EQ(morse->getTiles().last()->getDepth(), 1);

    // Letter 1, dash dot: two plain tiles rise one after the other.
    while (morse->getTiles().size() < 2)
        frames(1);
    // Tiles stand 35 px apart from x 330. The twelfth tile of the last round therefore ends at 330
    // + 11 * 35 = 715.
    EXPECT_EQ(morse->getTiles().at(0)->getPosition(), Point(330.0f, 256.0f));
    EXPECT_EQ(morse->getTiles().at(1)->getPosition().x, 365.0f);
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_SINKING));
    EXPECT_EQ(rowPictures(morse), (std::vector<std::string>{"c16_morse_tile_dash", "c16_morse_tile_dot"}));
    EXPECT_EQ(audio->plays(&app, "sfx_c16_morse_dot"), 1);
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER));
    EXPECT_TRUE(morse->getTiles().isEmpty());
    EXPECT_FALSE(morse->getGame().isDemo());
    EXPECT_EQ(looks(morse), "nn");
}

TEST_F(PuzzleMorseTest, RepeatingEveryRoundSolvesTheTelegraphAfterTheFifth)
{
    PuzzleMorse* morse = open();
    const std::vector<int> all = symbolsOf(MorseGame::message());
    // Cumulative symbol counts: round n repeats the message up to roundEnds[n] symbols.
    const int roundEnds[] = {2, 5, 8, 10, 12};
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER)) << round;
        EXPECT_EQ(morse->getGame().getLetterIndex(), round);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 0);
        const std::vector<int> symbols(all.begin(), all.begin() + roundEnds[round]);
        // The first symbol is clicked by hand so the key's look can be checked while its tile
        // rises. key() then handles the rest.
        input.click(symbols[0] == MorseGame::DOT ? DOT_X : DASH_X, BUTTON_Y);
        // The key stays down while its tile rises (every round opens with a
        // dash).
        EXPECT_EQ(looks(morse), "np");
        while (morse->getGame().getPhase() == MorseGame::PHASE_RISING)
            frames(1);
        EXPECT_EQ(looks(morse), "nn");
        key(morse, std::vector<int>(symbols.begin() + 1, symbols.end()));
        // A finished round sinks its row with every tile green. The loop's next waitFor lets the
        // following playback run.
        ASSERT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_SINKING) << round;
        ASSERT_EQ(morse->getTiles().size(), roundEnds[round]);
        for (int i = 0; i < roundEnds[round]; ++i)
            EXPECT_EQ(pictureOf(morse->getTiles().at(i)),
                      std::string("c16_morse_tile_") + (symbols[i] ? "dash" : "dot") + "_green")
                << round << " " << i;
    }
    EXPECT_EQ(morse->getTiles().last()->getPosition().x, 715.0f);
    // Allows up to 40 frames for the last sinking row to finish before the solve.
    for (int i = 0; i < 40 && !morse->isSolved(); ++i)
        frames(1);
    ASSERT_TRUE(morse->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    EXPECT_FALSE(morse->getRestartButton()->isVisible());
    EXPECT_EQ(looks(morse), "dd");
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(PuzzleMorseTest, AWrongSymbolSinksTheRowAndTheRestartPlaysRoundOneAgain)
{
    PuzzleMorse* morse = open();
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER));
    // Round 0 is dash dot. In round 1, dash dot dot accepts the first two and turns the third tile
    // red, because letter 1 begins with a dash.
    key(morse, {1, 0});
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER));
    ASSERT_EQ(morse->getGame().getLetterIndex(), 1);
    key(morse, {1, 0, 0});
    EXPECT_EQ(rowPictures(morse), (std::vector<std::string>{"c16_morse_tile_dash_green", "c16_morse_tile_dot_green",
                                                            "c16_morse_tile_dot_red"}));
    EXPECT_EQ(audio->plays(&app, "sfx_error"), 1);
    EXPECT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_SINKING);

    // After a wrong symbol the round index falls back to 0 and both keys are disabled until the
    // restart button is used.
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_WAITING_FOR_RESTART));
    EXPECT_TRUE(morse->getRestartButton()->isEnabled());
    EXPECT_EQ(morse->getGame().getLetterIndex(), 0);
    EXPECT_EQ(looks(morse), "dd");
    EXPECT_TRUE(morse->getTiles().isEmpty());
    // Nothing happens until the restart.
    frames(100);
    EXPECT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_WAITING_FOR_RESTART);

    const Point restart = morse->getRestartButton()->getBounds().getCenter();
    input.click(static_cast<int>(restart.x), static_cast<int>(restart.y));
    // The restart button disables at once on the click, so a second click cannot restart again.
    EXPECT_FALSE(morse->getRestartButton()->isEnabled());
    frames(1);
    EXPECT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_RISING);
    EXPECT_TRUE(morse->getGame().isDemo());
    // One frame after the restart the demo of round 0 has already raised its first dash.
    EXPECT_EQ(rowPictures(morse), (std::vector<std::string>{"c16_morse_tile_dash"}));
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER));
    EXPECT_EQ(morse->getGame().getLetterIndex(), 0);
}

TEST_F(PuzzleMorseTest, ClicksOutsideThePlayersTurnOrBesideTheKeysDoNothing)
{
    PuzzleMorse* morse = open();
    // The keyed symbols and the row stay as they were.
    auto ignored = [&](const char* when, int x, int y, int button) {
        const int tiles = morse->getTiles().size();
        const int phase = morse->getGame().getPhase();
        const std::vector<int> keyed = symbolsOf(morse->getGame().getInput());
        input.click(x, y, button);
        EXPECT_EQ(morse->getTiles().size(), tiles) << when;
        EXPECT_EQ(morse->getGame().getPhase(), phase) << when;
        EXPECT_EQ(symbolsOf(morse->getGame().getInput()), keyed) << when;
    };
    // 40 frames is just past the 39 that start the first playback, so a tile is rising.
    frames(40);
    ASSERT_EQ(morse->getGame().getPhase(), MorseGame::PHASE_RISING);
    ignored("playback", DOT_X, BUTTON_Y, SdlInput::LEFT);
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER));
    ignored("right button", DASH_X, BUTTON_Y, SdlInput::RIGHT);
    // This point falls in the dot key's transparent top-left corner, given the 10 px corners cut
    // above.
    ignored("transparent corner", 320, 352, SdlInput::LEFT);
    input.click(DASH_X, BUTTON_Y);
    // The dash's tile is still rising, so the dot click must be ignored.
    ignored("tile rising", DOT_X, BUTTON_Y, SdlInput::LEFT);
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_PLAYER));
    // A second dash is wrong because letter 0 is dash dot. The row then sinks and waits for the
    // restart.
    input.click(DASH_X, BUTTON_Y);  // wrong: dash dash
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_SINKING));
    ignored("row sinking", DOT_X, BUTTON_Y, SdlInput::LEFT);
    ASSERT_TRUE(waitFor(morse, MorseGame::PHASE_WAITING_FOR_RESTART));
    ignored("waiting for restart", DOT_X, BUTTON_Y, SdlInput::LEFT);
}

}  // namespace

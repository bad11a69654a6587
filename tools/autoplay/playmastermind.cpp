/*
 * Breaks the tubes' code by consistency and minimax. Every code the game can draw is scored
 * against past guesses with the game's own scoreGuess, and the survivors are weighed by the
 * largest group any mark pattern would leave. playCodeBreakingGame feeds it by clicking a guess's
 * tubes one by one and reading the marks the game judged. It stops when a window replaces the
 * board.
 */
#include "playmastermind.h"

#include "helpmode.h"
#include "mastermindmode.h"
#include "selectcase.h"
#include "tipmode.h"

#include "keycodes.h"
#include "sprite.h"

#include <algorithm>
#include <map>

namespace {

const int COLOURS = MasterMindMode::COLOUR_COUNT;
const int LENGTH = MasterMindMode::CODE_LENGTH;
// Past this many candidates the first one left is guessed: weighing every
// code against every other would take long, and the first tries narrow the
// field fast anyway.
const size_t MINIMAX_LIMIT = 400;
// The help book's closing button.
const int32_t HELP_CLOSE = 0;

// scoreGuess takes and returns TVK lists; these two carry codes and marks across to vectors with
// their order kept.
TVK::List<int> toList(const std::vector<int>& v)
{
    TVK::List<int> out;
    for (int x : v)
        out.append(x);
    return out;
}

std::vector<int> toVector(const TVK::List<int>& list)
{
    std::vector<int> out;
    for (TVK::ListNode<int>* n = list.getHead(); n; n = n->next)
        out.push_back(n->value);
    return out;
}

std::vector<int> marksOf(const std::vector<int>& code, const std::vector<int>& guess)
{
    return toVector(MasterMindMode::scoreGuess(toList(code), toList(guess)));
}

// Every code the game can draw: never one colour four times.
std::vector<std::vector<int>> allCodes()
{
    std::vector<std::vector<int>> codes;
    // Each n is read as digits in base COLOURS, lowest first: n = 1 gives {1,0,0,0} and n =
    // COLOURS gives {0,1,0,0}, so each code appears once.
    for (int n = 0; n < COLOURS * COLOURS * COLOURS * COLOURS; ++n) {
        std::vector<int> c = {n % COLOURS, n / COLOURS % COLOURS, n / (COLOURS * COLOURS) % COLOURS,
                              n / (COLOURS * COLOURS * COLOURS)};
        if (!(c[0] == c[1] && c[1] == c[2] && c[2] == c[3]))
            codes.push_back(c);
    }
    return codes;
}

}  // namespace

std::vector<int> chooseCodeGuess(const std::vector<std::vector<int>>& guesses,
                                 const std::vector<std::vector<int>>& marks)
{
    std::vector<std::vector<int>> left;
    for (const std::vector<int>& code : allCodes()) {
        bool fits = true;
        for (size_t t = 0; t < guesses.size() && fits; ++t)
            fits = marksOf(code, guesses[t]) == marks[t];
        if (fits)
            left.push_back(code);
    }
    if (left.empty())
        throw AutoplayFailure("no code fits the marks of the code-breaking game");
    if (guesses.empty())
        return {0, 0, 1, 2};
    // With two codes left, guessing the first either wins or leaves only the other, so weighing
    // gains nothing.
    if (left.size() > MINIMAX_LIMIT || left.size() <= 2)
        return left.front();
    std::vector<int> best = left.front();
    // One above any possible group size, so the first guess always becomes best; the strict
    // comparison then keeps the earliest of equal guesses.
    size_t bestWorst = left.size() + 1;
    for (const std::vector<int>& guess : left) {
        std::map<std::vector<int>, size_t> parts;
        size_t worst = 0;
        for (const std::vector<int>& code : left)
            worst = std::max(worst, ++parts[marksOf(code, guess)]);
        if (worst < bestWorst) {
            bestWorst = worst;
            best = guess;
        }
    }
    return best;
}

int32_t playCodeBreakingGame(Autoplayer& player, Screens* screens)
{
    SelectCase* shelf = player.waitForTop<SelectCase>();
    player.click(shelf->getTubes().get());
    player.waitUntil([&] { return player.topAs<MasterMindMode>() || player.topAs<TipMode>(); },
                     "the code-breaking game");
    while (dismissPopup(player, screens)) {
    }
    MasterMindMode* game = player.waitForTop<MasterMindMode>();
    player.waitUntil([&] { return game->getGameState() == MasterMindMode::STATE_WAITING; }, "the first code");
    // The game's page of the help book.
    player.clickButton(MasterMindMode::CMD_HELP);
    HelpMode* help = player.waitForTop<HelpMode>();
    if (screens) {
        player.waitSeconds(1.0f);
        screens->shoot(player, "mastermind");
    }
    player.clickButton(HELP_CLOSE);
    player.waitUntil([&] { return player.top() != help; }, "the end of the help book");
    player.waitForTop<MasterMindMode>();

    std::vector<std::vector<int>> guesses;
    std::vector<std::vector<int>> marks;
    for (;;) {
        if (guesses.size() >= static_cast<size_t>(MasterMindMode::MAX_TRIES))
            throw AutoplayFailure("the code-breaking game was lost");
        const std::vector<int> guess = chooseCodeGuess(guesses, marks);
        for (int colour : guess) {
            player.click(game->getTubes().at(colour).get());
            // Each tube is waited on before the next click, so no click lands while one is being
            // poured; a window replacing the board also ends the wait.
            player.waitUntil(
                [&] { return player.top() != game || game->getGameState() == MasterMindMode::STATE_WAITING; },
                "a tube poured and judged");
        }
        guesses.push_back(guess);
        const std::vector<int> judged = toVector(game->getJudged());
        if (judged.size() != guesses.size() * LENGTH)
            throw AutoplayFailure("the code-breaking game marked " + std::to_string(judged.size()) +
                                  " colours after " + std::to_string(guesses.size()) + " tries");
        // judged holds the marks of every try so far, LENGTH per try; the last LENGTH are this
        // try's.
        marks.emplace_back(judged.end() - LENGTH, judged.end());
        if (player.top() != game)
            break;
        // The board with a few tries on it.
        if (screens && guesses.size() >= 2 && !screens->has("mastermindmode")) {
            player.waitSeconds(1.0f);
            screens->shoot(player);
        }
    }
    MasterMindWinMode* win = player.waitForTop<MasterMindWinMode>();
    const int32_t tries = win->getTries();
    dismissPopup(player, screens);
    // Once the win window closes, the board deals a new code; Escape is pressed only after it is
    // waiting again.
    player.waitUntil([&] { return player.top() == game && game->getGameState() == MasterMindMode::STATE_WAITING; },
                     "a new code");
    player.pressKey(Key::ESCAPE);
    player.waitForTop<SelectCase>();
    return tries;
}

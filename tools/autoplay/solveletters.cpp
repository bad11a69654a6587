// The letter-swap puzzles: the row's own rule suggests the next swap (the
// leftmost wrong place gets a right letter from a free wrong place); its two
// tiles are clicked and the glide waited out, until the word is right.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-belmarin.h"
#include "pz-key.h"
#include "pz-letterswap.h"
#include "pz-winelabels.h"

#include "custombutton.h"
#include "sprite.h"
#include "uimanager.h"

#include <functional>
#include <string>
#include <utility>

namespace {

// Bundles one puzzle with callbacks so that a single routine, solveRow, can drive the four letter
// puzzles. Each lambda captures its typed puzzle pointer by value.
struct LetterPuzzle {
    PuzzleMode* puzzle;
    const char* what;
    // Returns the live row by reference, and it is called again after each click, so it reflects
    // the swap that was just made.
    std::function<const LetterRow&()> row;
    // Where a click takes the tile in a place.
    std::function<Point(int32_t)> tileAt;
    // No swap gliding.
    std::function<bool()> idle;
};

// The tile is clicked at the middle of its sprite's bounds.
Point centreOf(const TVK::SmartPtr<Sprite>& sprite)
{
    return sprite->getBounds().getCenter();
}

void solveRow(Autoplayer& player, const LetterPuzzle& p, Screens* screens)
{
    PuzzleMode* puzzle = p.puzzle;
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     std::string("the ") + p.what + " to start");
    settleAndShoot(player, screens, "");
    int32_t swaps = 0;
    while (player.top() == puzzle && !puzzle->PuzzleMode::isSolved()) {
        // The solver waits until no swap is gliding before it asks the row for its next swap, so
        // the suggestion is made from a settled row.
        player.waitUntil([&] { return player.top() != puzzle || p.idle(); }, std::string("the ") + p.what + "'s swap");
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        const std::pair<int32_t, int32_t> swap = p.row().nextSwap();
        // A negative first place means the row has no swap to suggest even though the puzzle is
        // not yet solved.
        if (swap.first < 0)
            throw AutoplayFailure(std::string("no swap left in the ") + p.what + " at \"" + p.row().letters() + "\"");
        // Caps the work at one swap per tile. For example, a six-letter row fails on its seventh
        // swap instead of looping forever.
        if (++swaps > p.row().size())
            throw AutoplayFailure(std::string("the ") + p.what + " takes more swaps than it has tiles");
        // The letters are copied before the clicks, so a pair of clicks that changed nothing can
        // be detected afterwards.
        const std::string before = p.row().letters();
        // The first place is clicked, then the second. The pair of clicks carries out the
        // suggested swap.
        for (int32_t place : {swap.first, swap.second}) {
            const Point at = p.tileAt(place);
            player.clickAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
        }
        if (player.top() == puzzle && p.row().letters() == before)
            throw AutoplayFailure(std::string("the ") + p.what + " did not swap places " +
                                  std::to_string(swap.first) + " and " + std::to_string(swap.second));
        // Only one "swapping" shot is taken, right after the second swap.
        if (screens && swaps == 2)
            screens->shoot(player, "swapping");
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved()) {
        settleAndShoot(player, screens, "solved");
        player.waitUntil([&] { return player.top() != puzzle; }, std::string("the sting to complete the ") + p.what);
    }
}

}  // namespace

// For the key, the row is idle only while the selection state is STATE_IDLE.
void solveKey(Autoplayer& player, PuzzleKey* puzzle, Screens* screens)
{
    solveRow(player,
             {puzzle, "key word", [=]() -> const LetterRow& { return puzzle->getRow(); },
              [=](int32_t i) { return centreOf(puzzle->getTiles().at(i).getVisibleSprite()); },
              [=] { return puzzle->getSelectionState() == PuzzleKey::STATE_IDLE; }},
             screens);
}

// For this puzzle, any state other than STATE_SWAPPING counts as idle.
void solveLetterSwap(Autoplayer& player, PuzzleLetterSwap* puzzle, Screens* screens)
{
    solveRow(player,
             {puzzle, "letter swap", [=]() -> const LetterRow& { return puzzle->getRow(); },
              [=](int32_t i) { return centreOf(puzzle->getTiles().at(i)); },
              [=] { return puzzle->getSwapState() != PuzzleLetterSwap::STATE_SWAPPING; }},
             screens);
}

// For this puzzle, swaps are accepted only in the READY state.
void solveBelmarin(Autoplayer& player, PuzzleBelmarin* puzzle, Screens* screens)
{
    solveRow(player,
             {puzzle, "ship's name", [=]() -> const LetterRow& { return puzzle->getRow(); },
              [=](int32_t i) { return centreOf(puzzle->getLetters().at(i).getVisibleSprite()); },
              [=] { return puzzle->getSwapState() == PuzzleBelmarin::READY; }},
             screens);
}

// Same as the ship's name: the wine labels count as idle only in READY.
void solveWineLabels(Autoplayer& player, PuzzleWineLabels* puzzle, Screens* screens)
{
    solveRow(player,
             {puzzle, "wine labels", [=]() -> const LetterRow& { return puzzle->getRow(); },
              [=](int32_t i) { return centreOf(puzzle->getLetters().at(i).getVisibleSprite()); },
              [=] { return puzzle->getSwapState() == PuzzleWineLabels::READY; }},
             screens);
}

// The turning-tile box: the lid's own solution (bottom row first, each tile
// the short way round), clicked with the left or right button, each click
// waiting until its turns have ended.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-eightpuzzle.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>
#include <vector>

namespace {

// SDL's button numbers.
const int32_t LEFT = 1, RIGHT = 3;

// Returns true as soon as any tile index from 0 to TileLid::TILES - 1 reports a turn in progress,
// and false only when every tile is at rest.
bool anyTurning(EightPuzzle* puzzle)
{
    for (int32_t t = 0; t < TileLid::TILES; ++t)
        if (puzzle->isTurning(t))
            return true;
    return false;
}

}  // namespace

// After every click, the code checks player.top() against puzzle before it reads the puzzle's
// state again, because a click can finish the box and bring up another screen.
void solveEightPuzzle(Autoplayer& player, EightPuzzle* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the carved box to start");
    settleAndShoot(player, screens, "");
    // The click list is read once, before any click. The loop does not ask for it again, so each
    // click must turn its tile exactly as planned. The check after each click throws if it does
    // not.
    const std::vector<TileLid::Click> clicks = puzzle->getLid().solution();
    for (const TileLid::Click& click : clicks) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            return;
        // Waiting for the tiles to come to rest means the quarters() count read next is a settled
        // value, not one caught halfway through a turn.
        player.waitUntil([&] { return player.top() != puzzle || !anyTurning(puzzle); }, "the tiles to come to rest");
        if (player.top() != puzzle)
            return;
        // The expected count after the click is before + click.quarters. For example, a tile at 1
        // with a click of +1 must read 2, and with a click of -1 it must read 0.
        const int32_t before = puzzle->getLid().quarters(click.tile);
        const Point centre = EightPuzzle::tileCentre(click.tile);
        // The sign of the click picks the button. Positive quarters press the left button, and
        // zero or negative quarters press the right button.
        player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y), click.quarters > 0 ? LEFT : RIGHT);
        if (player.top() == puzzle && puzzle->getLid().quarters(click.tile) != before + click.quarters)
            throw AutoplayFailure("tile " + std::to_string(click.tile + 1) + " did not turn");
    }
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle || puzzle->PuzzleMode::isSolved(); },
                         "the last turn to open the box");
    // This is reached with the box still on top only if the final wait returned while the puzzle
    // is still unsolved.
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("every tile is upright but the box stays shut");
    // The pause lets the cover finish wiping before the "opened" shot is taken.
    if (player.top() == puzzle) {
        // The cover wipes away from the opened box.
        player.waitSeconds(0.6f);
        if (player.top() == puzzle && screens)
            screens->shoot(player, "opened");
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the carved box");
    }
}

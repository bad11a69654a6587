// The blowgun: clicks each section until it shows its first stop, waiting
// out every roll.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-blowgun.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

void solveBlowgun(Autoplayer& player, PuzzleBlowgun* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the blowgun to start");
    settleAndShoot(player, screens, "");
    // A reference into the puzzle, read again after every click and wait.
    const BlowgunStops& stops = puzzle->getStops();
    for (int32_t piece = 0; piece < BlowgunStops::PIECES && player.top() == puzzle; ++piece) {
        // Clicks a section until its index reads 0, then moves on to the next section.
        while (player.top() == puzzle && stops.getIndex(piece) != 0) {
            // Kept so that each click can be checked to have moved exactly one stop.
            const int32_t before = stops.getIndex(piece);
            const Point at = puzzle->clickArea(piece).getCenter();
            player.clickAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
            // The section must start rolling right after the click, or the run fails.
            if (player.top() == puzzle && !stops.isRolling(piece))
                throw AutoplayFailure("section " + std::to_string(piece + 1) + " of the blowgun did not roll");
            player.waitUntil([&] { return player.top() != puzzle || !stops.isRolling(piece); },
                             "the blowgun's section to roll");
            // After the roll, the index must equal nextIndex of the one before, so a skipped stop
            // fails the run.
            if (player.top() == puzzle && stops.getIndex(piece) != BlowgunStops::nextIndex(before))
                throw AutoplayFailure("section " + std::to_string(piece + 1) + " of the blowgun skipped a stop");
        }
    }
    // Every index reads 0 here, so an unsolved puzzle fails the run.
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("the blowgun shows every first stop but is not solved");
    if (player.top() == puzzle) {
        // The solved board is photographed before its sting takes it off the top.
        settleAndShoot(player, screens, "solved");
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the blowgun");
    }
}

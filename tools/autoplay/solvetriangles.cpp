// The explorer's box: each triangle clicked round to upright, the short
// count read from the lid, every turn waited out before the next click.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-triangles.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

void solveRotateTriangle(Autoplayer& player, PuzzleRotateTriangle* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the explorer's box to start");
    settleAndShoot(player, screens, "");
    for (int32_t k = 0; k < TriangleLid::COUNT; ++k) {
        while (player.top() == puzzle && !puzzle->PuzzleMode::isSolved() && puzzle->getLid().clicksToUpright(k) > 0) {
            player.waitUntil([&] { return player.top() != puzzle || !puzzle->isTurning(); },
                             "the triangle to come to rest");
            if (player.top() != puzzle)
                return;
            const int32_t before = puzzle->getLid().steps(k);
            const Point centre = puzzle->triangleCentre(k);
            player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
            player.waitUntil([&] { return player.top() != puzzle || !puzzle->isTurning(); },
                             "the triangle's turn");
            if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved() && puzzle->getLid().steps(k) == before)
                throw AutoplayFailure("triangle " + std::to_string(k + 1) + " did not turn");
        }
        if (screens && k == TriangleLid::COUNT / 2 && player.top() == puzzle)
            screens->shoot(player, "half");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("every triangle is upright but the box stays shut");
    if (player.top() == puzzle) {
        // The lid wipes away from the open box in a second, upwards; the box
        // is shot with its lower trays open, while the sting still holds the
        // puzzle.
        player.waitSeconds(0.4f);
        if (player.top() == puzzle && screens)
            screens->shoot(player, "opened");
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the explorer's box");
    }
}

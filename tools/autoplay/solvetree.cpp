// The family tree: each plate's name, read off the medallion's initial by
// the player and here off the puzzle's table, dragged by its tag's centre
// onto the plate's centre.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-tree.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

void solveTree(Autoplayer& player, PuzzleTree* puzzle, Screens* screens)
{
    // Returns as soon as the puzzle leaves the top as well, so the loop's first check ends the
    // solve without a drag if the tree never started.
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the family tree to start");
    settleAndShoot(player, screens, "");
    const FamilyPlates& plates = puzzle->getPlates();
    for (int32_t plate = 0; plate < plates.size(); ++plate) {
        if (player.top() != puzzle || puzzle->isSolved())
            return;
        // A plate already showing its solution gets no drag, so a name that is in place is never
        // moved off it.
        if (plates.nameOn(plate) == plates.solution(plate))
            continue;
        const int32_t tag = PuzzleTree::tagOfPlate(plate);
        // The drag starts at the tag's sprite position and ends on the plate's centre: a plate at
        // left 100 with width 60 is dropped on at x 130.
        const Point at = puzzle->getMembers().at(tag)->pSprite->getPosition();
        const Rect r = plates.plate(plate);
        player.dragAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), r.left + r.getWidth() / 2,
                      r.top + r.getHeight() / 2);
        // The check runs only while the puzzle is still on top; a last drag that solves the tree
        // may let the sting replace it, and that is not a failure.
        if (player.top() == puzzle && !(plates.nameOn(plate) == plates.solution(plate)))
            throw AutoplayFailure(std::string("the name ") + PuzzleTree::tagName(tag) + " did not go onto plate " +
                                  std::to_string(plate));
    }
    // Every plate now matches its solution, so the puzzle's own verdict must agree with the table.
    if (player.top() == puzzle && !puzzle->isSolved())
        throw AutoplayFailure("every name is on its plate but the tree is not solved");
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the family tree");
}

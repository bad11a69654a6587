// The bomb: each level's colours, read from the bomb once it waits for
// them, clicked back on its buttons.
#include "playpuzzles.h"

#include "pz-bomb.h"

// Complete types for the puzzle's inline getters.
#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

namespace {

// The bomb takes colours: the grid has turned black for the level and the
// buttons show.
bool takesColours(PuzzleBomb* bomb)
{
    const BombSequence& sequence = bomb->getSequence();
    return sequence.getPhase() == BombSequence::PHASE_INPUT &&
           sequence.getLight(0).look == BombSequence::LIGHT_BLACK && bomb->getButtons().at(0)->isVisible();
}

}  // namespace

void solveBomb(Autoplayer& player, PuzzleBomb* bomb, Screens* screens)
{
    player.waitUntil([&] { return player.top() != bomb || bomb->getState() == GameMode::STATE_RUNNING; },
                     "the bomb to start");
    settleAndShoot(player, screens);
    const BombSequence& sequence = bomb->getSequence();
    while (player.top() == bomb && !sequence.isSolved()) {
        // Ten levels of up to ten colours, one every 0.6 s, and the lead-ins.
        player.waitUntil([&] { return player.top() != bomb || sequence.isSolved() || takesColours(bomb); },
                         "the bomb to take colours");
        if (player.top() != bomb || sequence.isSolved())
            break;
        if (screens && sequence.getLevel() == 3)
            screens->shoot(player, "input");
        const int32_t level = sequence.getLevel();
        for (int32_t cell = 0; cell < level && player.top() == bomb; ++cell) {
            const Point at = bomb->getButtons().at(sequence.getColour(cell))->getBounds().getCenter();
            player.clickAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
        }
        player.waitUntil(
            [&] {
                return player.top() != bomb || sequence.isSolved() || sequence.getLevel() != level ||
                       sequence.getPhase() != BombSequence::PHASE_INPUT;
            },
            "the bomb to judge level " + std::to_string(level));
        if (player.top() == bomb && !sequence.isSolved() && sequence.getLevel() == 1)
            throw AutoplayFailure("the bomb took the colours of level " + std::to_string(level) + " as wrong");
    }
    if (player.top() == bomb && sequence.isSolved()) {
        player.waitUntil([&] { return bomb->isSolved(); }, "the bomb's winning lamps");
        settleAndShoot(player, screens, "solved");
        player.waitUntil([&] { return player.top() != bomb; }, "the sting to complete the bomb");
    }
}

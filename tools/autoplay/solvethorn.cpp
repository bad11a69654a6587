// The thorn pairs: each kind's two copies clicked in turn at points the
// puzzle's own hit test gives to them; the dagger is left alone.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-thorn.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

void solveThorn(Autoplayer& player, PuzzleThorn* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the thorns to start");
    settleAndShoot(player, screens, "");
    for (int32_t kind = 0; kind < ThornBoard::THORN_KINDS; ++kind) {
        const int32_t first = ThornBoard::pieceOf(kind, 0);
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        if (!puzzle->getBoard().isInPlay(first))
            continue;
        for (int32_t copy = 0; copy < 2 && player.top() == puzzle; ++copy) {
            const int32_t piece = ThornBoard::pieceOf(kind, copy);
            // Resumed after a tip with this copy picked: only its twin is left.
            if (puzzle->getBoard().getSelected() == piece)
                continue;
            const Point p = puzzle->pointOn(piece);
            if (p.x < 0.0f)
                throw AutoplayFailure("thorn " + std::to_string(kind + 1) + " has no point of its own");
            player.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            if (screens && kind == 4 && copy == 0 && player.top() == puzzle)
                screens->shoot(player, "picked");
        }
        if (player.top() == puzzle && puzzle->getBoard().isInPlay(first))
            throw AutoplayFailure("the pair of thorn " + std::to_string(kind + 1) + " stayed on the cloth");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("every pair is cleared but the thorns are not solved");
    if (player.top() == puzzle) {
        if (screens)
            screens->shoot(player, "cleared");
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the thorns");
    }
}

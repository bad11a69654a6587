// The torn note: drags each loose strip, by a point of its paper, so that
// its corner lands on its own place.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-scramble.h"

#include "custombutton.h"
#include "sprite.h"
#include "uimanager.h"

#include <string>

void solveScramble(Autoplayer& player, PuzzleScramble* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the torn note to start");
    settleAndShoot(player, screens, "");
    // Strips already locked are skipped, so only loose ones are dragged.
    for (int i = 0; i < PuzzleScramble::PIECE_COUNT && player.top() == puzzle; ++i) {
        if (puzzle->isLocked(i))
            continue;
        const TVK::SmartPtr<Sprite> strip = puzzle->getPieces().at(i);
        // A strip still under a controller may be moving, so its bounds and position are read only
        // once it has come to rest.
        player.waitUntil([&] { return player.top() != puzzle || strip->getControllerCount() == 0; },
                         "strip " + std::to_string(i) + " to come to rest");
        // The middle of the strip's paper, below the torn edge.
        const Rect r = strip->getBounds();
        // Integer midpoint of the bounds: left 10 and right 21 give x 15.
        const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        // The pick is checked before dragging, so a strip covered at its middle by another fails
        // here instead of dragging the wrong strip.
        if (PieceDrag::pick(puzzle, x, y, puzzle->getPieces(), true) != strip)
            throw AutoplayFailure("strip " + std::to_string(i) + " cannot be taken at its middle");
        const Point from = strip->getPosition();
        const Point to = ScrambleBoard::target(i);
        // The press point is moved by target minus position, keeping its offset from the strip;
        // position (100,50), target (40,80) and press (130,70) release at (70,100).
        player.dragAt(x, y, x + static_cast<int32_t>(to.x - from.x), y + static_cast<int32_t>(to.y - from.y));
        if (player.top() == puzzle && !puzzle->isLocked(i))
            throw AutoplayFailure("strip " + std::to_string(i) + " did not lock on its place");
        // The half screenshot is taken only when the middle strip is dragged here, not when it was
        // already locked.
        if (i == PuzzleScramble::PIECE_COUNT / 2)
            settleAndShoot(player, screens, "half");
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the torn note");
}

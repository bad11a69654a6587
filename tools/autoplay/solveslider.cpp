// The sliding tray: a search over the blocks as they stand finds the slides
// that free the copper block; each is dragged by a point where a press takes
// that block, the last one out through the exit.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-slider.h"

#include "custombutton.h"
#include "sprite.h"
#include "uimanager.h"

#include <string>
#include <vector>

namespace {

// A point of the block's body that no earlier block's picture covers: a
// press takes the first block in the table whose picture holds the point.
bool findGrab(PuzzleSlider* puzzle, int32_t block, Point& grab)
{
    const Rect r = puzzle->board().collision(block);
    for (int32_t y = r.top + 2; y < r.bottom - 1; y += 3) {
        for (int32_t x = r.left + 2; x < r.right - 1; x += 3) {
            bool first = true;
            for (int32_t i = 0; i < block && first; ++i)
                first = !puzzle->getBlocks().at(i)->sprite->containsPointInt(x, y);
            if (first) {
                grab = Point(static_cast<float>(x), static_cast<float>(y));
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void solveSlider(Autoplayer& player, PuzzleSlider* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the sliding tray to start");
    settleAndShoot(player, screens, "");
    const int32_t exitX = static_cast<int32_t>(puzzle->getOrigin().x) + PuzzleSlider::EXIT_X;
    const std::vector<SliderBoard::Move> moves = puzzle->board().solve(exitX);
    if (moves.empty() && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("no way out for the copper block from where the blocks stand");
    for (const SliderBoard::Move& move : moves) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        Point grab;
        if (!findGrab(puzzle, move.block, grab))
            throw AutoplayFailure("block " + std::to_string(move.block) + " cannot be taken");
        Sprite* sprite = puzzle->getBlocks().at(move.block)->sprite.get();
        const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
        player.dragAt(x, y, x + move.x - sprite->getX(), y + move.y - sprite->getY());
        if (player.top() == puzzle && (sprite->getX() != move.x || sprite->getY() != move.y))
            throw AutoplayFailure("block " + std::to_string(move.block) + " stopped short of (" +
                                  std::to_string(move.x) + ", " + std::to_string(move.y) + ")");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("the copper block is out but the tray is not solved");
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the sliding tray");
}

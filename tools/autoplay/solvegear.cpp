// The gear board: a train of gears dragged onto the pegs from the motor to
// the target, each gear taken by a point that picks it and no other.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-gear.h"
#include "uimanager.h"

#include "custombutton.h"
#include "label.h"
#include "sprite.h"

#include <vector>

namespace {

struct Step {
    int32_t size;
    int32_t column;
    int32_t row;
};

// Two big gears along the bottom beside the motor, then small ones up the
// right side to the target: nine meshes, so the target turns against the
// motor.
const Step TRAIN[] = {{3, 4, 7}, {3, 7, 7}, {1, 7, 5}, {1, 7, 4}, {1, 7, 3}, {1, 8, 3}, {1, 9, 3}, {1, 9, 2}};

bool sitsAt(const GearBoard::Gear& g, const Step& step)
{
    return g.placed && g.size == step.size && g.column == step.column && g.row == step.row;
}

// A point of the gear's picture where a press takes this gear.
bool findGrab(PuzzleGear* puzzle, GearPiece* gear, Point& grab)
{
    const Point at = gear->sprite->getPosition();
    const int32_t cx = static_cast<int32_t>(at.x), cy = static_cast<int32_t>(at.y);
    const int32_t reach = gear->sprite->getWidth() / 2;
    for (int32_t r = 0; r < reach; r += 2) {
        for (int32_t dy = -r; dy <= r; dy += r > 0 ? r : 1) {
            for (int32_t dx = -r; dx <= r; dx += r > 0 ? r : 1) {
                if (puzzle->findGear(cx + dx, cy + dy, true, false) == gear) {
                    grab = Point(static_cast<float>(cx + dx), static_cast<float>(cy + dy));
                    return true;
                }
            }
        }
    }
    return false;
}

// The loose gear of the size that is not yet part of the train.
GearPiece* spareGear(PuzzleGear* puzzle, int32_t size)
{
    for (const TVK::ListNode<GearPiece*>* n = puzzle->getGears().getHead(); n; n = n->next) {
        const GearBoard::Gear& g = puzzle->getBoard().gear(n->value->index);
        if (g.movable != 1 || g.size != size)
            continue;
        bool used = false;
        for (const Step& step : TRAIN)
            used = used || sitsAt(g, step);
        if (!used)
            return n->value;
    }
    return nullptr;
}

}  // namespace

void solveGear(Autoplayer& player, PuzzleGear* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the gear puzzle to start");
    settleAndShoot(player, screens, "");
    for (const Step& step : TRAIN) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        const int32_t owner = puzzle->getBoard().gearAt(step.column, step.row);
        if (owner >= 0 && sitsAt(puzzle->getBoard().gear(owner), step))
            continue;
        GearPiece* gear = spareGear(puzzle, step.size);
        Point grab;
        if (!gear || !findGrab(puzzle, gear, grab))
            throw AutoplayFailure("no loose gear of size " + std::to_string(step.size) + " can be taken");
        const Point at = gear->sprite->getPosition();
        const Point to = GearBoard::pegPosition(step.column, step.row);
        const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
        player.dragAt(x, y, x + static_cast<int32_t>(to.x - at.x), y + static_cast<int32_t>(to.y - at.y));
        if (player.top() == puzzle && !sitsAt(puzzle->getBoard().gear(gear->index), step))
            throw AutoplayFailure("the gear for peg (" + std::to_string(step.column) + ", " +
                                  std::to_string(step.row) + ") did not lock there");
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the gear puzzle");
}

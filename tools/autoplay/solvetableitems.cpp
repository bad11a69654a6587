// The table: for each box from the top, an item on the table whose initial
// is the box's letter, taken by a point where a press takes it and dragged
// by the distance from where it stands to the box.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pointerdrag.h"
#include "pz-tableitems.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

namespace {

bool findGrab(PuzzleTableItems* puzzle, const TVK::SmartPtr<Sprite>& item, Point& grab)
{
    const Rect r = item->getBounds();
    for (int32_t step : {4, 1})
        for (int32_t y = r.top + 1; y < r.bottom - 1; y += step)
            for (int32_t x = r.left + 1; x < r.right - 1; x += step)
                if (PieceDrag::pick(puzzle, x, y, puzzle->getItems(), true) == item) {
                    grab = Point(static_cast<float>(x), static_cast<float>(y));
                    return true;
                }
    return false;
}

}  // namespace

void solveTableItems(Autoplayer& player, PuzzleTableItems* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the table to start");
    // The opening speech and the first-time tip come up over the table on
    // its first frames; the step's loop closes them and comes back here.
    for (int i = 0; i < 3; ++i) {
        if (player.top() != puzzle || puzzle->getPendingModes() > 0)
            break;
        player.frame();
    }
    if (player.top() != puzzle)
        return;
    if (puzzle->getPendingModes() > 0) {
        player.frame();
        return;
    }
    settleAndShoot(player, screens, "");
    const TableBoxes& boxes = puzzle->getBoxes();
    for (int box = 0; box < TableBoxes::COUNT; ++box) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        if (boxes.isRight(box))
            continue;
        int item = -1;
        for (int i = 0; i < TableBoxes::COUNT && item < 0; ++i) {
            const int in = boxes.boxOf(i);
            if (TableBoxes::fits(i, box) && (in < 0 || !boxes.isRight(in)))
                item = i;
        }
        if (item < 0)
            throw AutoplayFailure("no item left for box " + std::to_string(box));
        const TVK::SmartPtr<Sprite> sprite = puzzle->getItems().at(item);
        Point grab;
        if (!findGrab(puzzle, sprite, grab))
            throw AutoplayFailure(std::string("the ") + TableBoxes::itemName(item) + " cannot be taken anywhere");
        const Point from = sprite->getPosition(), to = puzzle->getBoxSprites().at(box)->getPosition();
        const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
        player.dragAt(x, y, x + static_cast<int32_t>(to.x - from.x), y + static_cast<int32_t>(to.y - from.y));
        if (player.top() == puzzle && !boxes.isRight(box))
            throw AutoplayFailure(std::string("the ") + TableBoxes::itemName(item) + " did not lock in box " +
                                  std::to_string(box));
        if (box == 4)
            settleAndShoot(player, screens, "half");
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the table");
}

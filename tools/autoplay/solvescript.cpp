// The script: each loose scrap, taken by a point where a press takes it
// (a scrap wholly under others waits for a later round), dragged by the
// distance from where it lies to the scrap origin, where it snaps in.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pointerdrag.h"
#include "pz-script.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>
#include <vector>

namespace {

// Scans a coarse 4-pixel grid first, then every pixel, inside the bounds less a 1-pixel border,
// returning the first point where a pick among the loose pieces yields this scrap; a scrap hidden
// at every point gives false.
bool findGrab(PuzzleScript* puzzle, const TVK::SmartPtr<Sprite>& scrap, Point& grab)
{
    const Rect r = scrap->getBounds();
    for (int32_t step : {4, 1})
        for (int32_t y = r.top + 1; y < r.bottom - 1; y += step)
            for (int32_t x = r.left + 1; x < r.right - 1; x += step)
                if (PieceDrag::pick(puzzle, x, y, puzzle->getLoosePieces(), true) == scrap) {
                    grab = Point(static_cast<float>(x), static_cast<float>(y));
                    return true;
                }
    return false;
}

}  // namespace

void solveScript(Autoplayer& player, PuzzleScript* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the script to start");
    settleAndShoot(player, screens, "");
    // Every scrap starts as waiting; the rounds below shrink this list.
    std::vector<int> waiting;
    for (int i = 0; i < PuzzleScript::SCRAP_COUNT; ++i)
        waiting.push_back(i);
    int placed = 0;
    // At most four rounds: a scrap that cannot be grabbed waits for the next round, since placing
    // others may uncover it.
    for (int round = 0; round < 4 && !waiting.empty(); ++round) {
        std::vector<int> later;
        for (int i : waiting) {
            // Returning here skips the leftover check at the end, which applies only while the
            // puzzle is still up.
            if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
                return;
            if (puzzle->getPage().isPlaced(i))
                continue;
            const TVK::SmartPtr<Sprite> scrap = puzzle->getScraps().at(i);
            Point grab;
            if (!findGrab(puzzle, scrap, grab)) {
                later.push_back(i);
                continue;
            }
            // The grab point is moved by the distance from the scrap's position to the scrap
            // origin, so the scrap keeps its offset from the pointer and its position lands on the
            // origin.
            const Point from = scrap->getPosition(), to = puzzle->getScrapOrigin();
            const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
            player.dragAt(x, y, x + static_cast<int32_t>(to.x - from.x), y + static_cast<int32_t>(to.y - from.y));
            if (player.top() == puzzle && !puzzle->getPage().isPlaced(i))
                throw AutoplayFailure("scrap " + std::to_string(i + 1) + " did not snap in");
            // Only scraps dragged here are counted, so the half screenshot comes when this run
            // reaches SCRAP_COUNT / 2, e.g. the 4th of 9.
            if (++placed == PuzzleScript::SCRAP_COUNT / 2)
                settleAndShoot(player, screens, "half");
        }
        // Only the scraps deferred in this round are tried again.
        waiting = later;
    }
    // Scraps still waiting after four rounds were never free to grab; the failure names the first,
    // counted from 1.
    if (!waiting.empty() && player.top() == puzzle)
        throw AutoplayFailure("scrap " + std::to_string(waiting.front() + 1) + " cannot be taken anywhere");
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the script");
}

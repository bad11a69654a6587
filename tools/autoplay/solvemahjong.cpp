// The mahjong tiles: for each empty place, drags a tile that fits it by the
// tile's own pixels until the tile's centre stands on the place's centre;
// then waits for the text and presses continue.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-mahjong.h"

#include "custombutton.h"
#include "sprite.h"
#include "uimanager.h"

#include <string>

namespace {

// The midpoint is computed in integers before it is converted to float, so any half is dropped.
// For example, left 10 and right 15 give 12.
Point centreOf(const Rect& r)
{
    return Point(static_cast<float>((r.left + r.right) / 2), static_cast<float>((r.top + r.bottom) / 2));
}

// A point of the tile that the puzzle's own pick finds for it, searched
// outward from its centre.
bool findGrab(PuzzleMahjong* puzzle, int tile, Point& grab)
{
    // The search tries the centre, then the four diagonal corners at distances 2 to 18 in steps of
    // 2. It returns the first point that PieceDrag::pick maps to this sprite, so a tile whose
    // centre is covered can still be taken at an exposed corner.
    const TVK::SmartPtr<Sprite> sprite = puzzle->getTiles().at(tile);
    const Rect r = sprite->getBounds();
    const Point c = centreOf(r);
    for (int32_t d = 0; d < 20; d += 2) {
        for (const Point& p : {Point(c.x - d, c.y - d), Point(c.x + d, c.y + d), Point(c.x - d, c.y + d),
                               Point(c.x + d, c.y - d)}) {
            if (PieceDrag::pick(puzzle, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), puzzle->getTiles(),
                                true) == sprite) {
                grab = p;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void solveMahjong(Autoplayer& player, PuzzleMahjong* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the tiles to start");
    settleAndShoot(player, screens, "");
    // Places are filled in index order. The loop stops as soon as another screen is on top.
    for (int place = 0; place < MahjongPlaces::PLACE_COUNT && player.top() == puzzle; ++place) {
        if (puzzle->isPlaced(place))
            continue;
        int tile = -1;
        // The lowest-numbered loose tile that matches the place is chosen.
        for (int t = 0; t < MahjongPlaces::TILE_COUNT && tile < 0; ++t)
            if (puzzle->isTileLoose(t) && MahjongPlaces::matches(t, place))
                tile = t;
        if (tile < 0)
            throw AutoplayFailure("no loose tile fits place " + std::to_string(place));
        Point grab;
        if (!findGrab(puzzle, tile, grab))
            throw AutoplayFailure("tile " + std::to_string(tile) + " cannot be taken anywhere");
        // The drag offset goes from centre to centre and is applied from the grab point, so the
        // tile's centre lands on the place's centre wherever it was grabbed.
        const Point from = centreOf(puzzle->getTiles().at(tile)->getBounds());
        const Point to = centreOf(puzzle->getSymbols().at(place)->getBounds());
        const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
        player.dragAt(x, y, x + static_cast<int32_t>(to.x - from.x), y + static_cast<int32_t>(to.y - from.y));
        if (player.top() == puzzle && !puzzle->isPlaced(place))
            throw AutoplayFailure("place " + std::to_string(place) + " did not take tile " + std::to_string(tile));
        // The "half" shot is taken only if place PLACE_COUNT / 2 was actually dragged. A place
        // that was already filled skips the loop body through continue.
        if (place == MahjongPlaces::PLACE_COUNT / 2)
            settleAndShoot(player, screens, "half");
    }
    if (player.top() != puzzle)
        return;
    // Once every place is filled, the puzzle moves to its text state, and the continue button is
    // pressed only after that.
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getPuzzleState() == PuzzleMahjong::STATE_TEXT; },
                     "the tiles' text");
    player.waitSeconds(1.0f);
    settleAndShoot(player, screens, "solved");
    // The click lands at an offset of 40 and 20 from the continue button's corner coordinates.
    player.clickAt(PuzzleMahjong::CONTINUE_X + 40, PuzzleMahjong::CONTINUE_Y + 20);
    player.waitUntil([&] { return player.top() != puzzle; }, "continue to complete the tiles");
}

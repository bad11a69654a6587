// The arrows: tile n of every row points the same way, so the triples are
// the tiles of one number. Each tile is clicked at a point where the pixel
// pick takes it, and every check is waited out.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-arrows.h"
#include "uimanager.h"

#include "custombutton.h"
#include "image.h"
#include "sprite.h"

#include <string>

namespace {

// A point of the tile's picture that the puzzle's pick takes for it.
bool findPoint(PuzzleArrows* puzzle, int32_t row, int32_t index, Point& point)
{
    // Searches outward from the tile's centre in steps of 2 pixels. For each distance d it tries
    // the points offset by 0, d or -d on each axis and keeps the first one the pick accepts.
    // Distances run up to half the width, on both axes: a width of 40 tries d = 0, 2, and so on up
    // to 18.
    const TVK::SmartPtr<Sprite> tile = puzzle->getTiles(row).at(index);
    const Rect r = tile->getBounds();
    // A list holding only this tile, so the pick tests this tile's pixels alone.
    const TVK::List<TVK::SmartPtr<Sprite>> only(tile);
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int32_t d = 0; d < r.getWidth() / 2; d += 2)
        for (int32_t dy : {0, d, -d})
            for (int32_t dx : {0, d, -d}) {
                const Point p(static_cast<float>(cx + dx), static_cast<float>(cy + dy));
                // A pixel counts only when its alpha passes the puzzle's own threshold.
                if (puzzle->pickSprite(p, only, true, PuzzleArrows::ALPHA_THRESHOLD)) {
                    point = p;
                    return true;
                }
            }
    return false;
}

}  // namespace

void solveArrows(Autoplayer& player, PuzzleArrows* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the arrows to start");
    settleAndShoot(player, screens, "");
    for (int32_t index = 0; index < ArrowsBoard::NEEDED; ++index) {
        // Stops early once the puzzle has left the top or is solved.
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        // Row 0 decides whether a number is still on the board, and numbers already cleared are
        // skipped.
        if (!puzzle->getBoard().isShown(0, index))
            continue;
        // The same number is clicked in each row in turn, making one triple.
        for (int32_t row = 0; row < ArrowsBoard::ROWS && player.top() == puzzle; ++row) {
            Point p;
            if (!findPoint(puzzle, row, index, p))
                throw AutoplayFailure("tile " + std::string(PuzzleArrows::tileName(row, index).c_str()) +
                                      " has no point that picks it");
            player.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            // After each click, the board must report this tile as the row's pick, or the run
            // fails.
            if (player.top() == puzzle && puzzle->getBoard().pickOf(row) != index)
                throw AutoplayFailure("tile " + std::string(PuzzleArrows::tileName(row, index).c_str()) +
                                      " was not picked");
        }
        // One extra picture, taken once the triple for number 3 is picked.
        if (screens && index == 2 && player.top() == puzzle)
            screens->shoot(player, "picked");
        // The next triple waits until the board has finished checking this one.
        player.waitUntil([&] { return player.top() != puzzle || !puzzle->getBoard().isChecking(); },
                         "the arrows' check");
        // A checked triple must leave the board, and one that stays means the pick was judged
        // wrong.
        if (player.top() == puzzle && puzzle->getBoard().isShown(0, index))
            throw AutoplayFailure("the tiles " + std::to_string(index + 1) + " stayed on the board");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("tiles 1 to 7 are gone but the arrows are not solved");
    // Solved is not the end: the wait lasts until the puzzle leaves the top.
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the arrows");
}

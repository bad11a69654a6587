// The handkerchief: every piece turned upright with right clicks, then the
// pieces dragged one by one to a common place in the middle of the table,
// the top piece last, so that its drop finds the cloth whole.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-hanky.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <cstdlib>
#include <string>

namespace {

const int32_t RIGHT_BUTTON_NUMBER = 3;

// A point where a press takes the piece and, with the left button, drags
// it (not in a corner zone), as near the piece's position as there is one.
bool findGrip(PuzzleHandky* puzzle, int32_t piece, Point& grip)
{
    const TVK::SmartPtr<Sprite> wanted = puzzle->getPieces().at(piece);
    const Point p = wanted->getPosition();
    const int32_t zone = PuzzleHandky::CORNER_ZONE;
    for (int32_t r = 0; r <= 130; r += 2) {
        for (int32_t dy = -r; dy <= r; dy += 2) {
            for (int32_t dx = -r; dx <= r; dx += 2) {
                if (std::max(std::abs(dx), std::abs(dy)) != r || (std::abs(dx) > zone && std::abs(dy) > zone))
                    continue;
                const Point q(p.x + static_cast<float>(dx), p.y + static_cast<float>(dy));
                if (puzzle->pickSprite(q, puzzle->getPieces(), true, 0) == wanted) {
                    grip = q;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

void solveHandky(Autoplayer& player, PuzzleHandky* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the handkerchief to start");
    settleAndShoot(player, screens, "");
    for (int32_t piece = 0; piece < PuzzleHandky::PIECE_COUNT; ++piece) {
        Sprite* sprite = puzzle->getPieces().at(piece).get();
        for (int32_t turns = 0; turns < 4 && player.top() == puzzle && sprite->getRotation() != 0.0f; ++turns) {
            Point grip;
            if (!findGrip(puzzle, piece, grip))
                throw AutoplayFailure("piece " + std::to_string(piece) + " of the handkerchief cannot be turned");
            player.clickAt(static_cast<int32_t>(grip.x), static_cast<int32_t>(grip.y), RIGHT_BUTTON_NUMBER);
            player.waitUntil([&] { return player.top() != puzzle || !puzzle->isTurning(); },
                             "a quarter turn of the handkerchief");
        }
        if (player.top() == puzzle && sprite->getRotation() != 0.0f)
            throw AutoplayFailure("piece " + std::to_string(piece) + " of the handkerchief stays turned");
    }
    // The whole cloth centred on the drag area: the common offset from home.
    const Rect& area = puzzle->getDragArea();
    const Point centre((area.left + area.right) / 2.0f, (area.top + area.bottom) / 2.0f);
    const Point clothCentre = puzzle->getOrigin() + Point(230.0f, 215.0f);
    const Point common(static_cast<float>(static_cast<int32_t>(centre.x - clothCentre.x)),
                       static_cast<float>(static_cast<int32_t>(centre.y - clothCentre.y)));
    const int32_t order[] = {1, 0, 2};
    for (int32_t piece : order) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        Sprite* sprite = puzzle->getPieces().at(piece).get();
        const Point target = puzzle->getOrigin() + HandkyFit::home(piece) + common;
        Point grip;
        if (!findGrip(puzzle, piece, grip))
            throw AutoplayFailure("piece " + std::to_string(piece) + " of the handkerchief cannot be taken");
        const Point at = sprite->getPosition();
        const int32_t x = static_cast<int32_t>(grip.x), y = static_cast<int32_t>(grip.y);
        player.dragAt(x, y, x + static_cast<int32_t>(target.x - at.x), y + static_cast<int32_t>(target.y - at.y));
        if (player.top() == puzzle && sprite->getPosition() != target)
            throw AutoplayFailure("piece " + std::to_string(piece) + " of the handkerchief did not reach its place");
        if (piece == 0)
            settleAndShoot(player, screens, "partway");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("the handkerchief is put together but not solved");
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the handkerchief");
}

// The drag-home puzzles (collar, ashtray) and the torn letter: each piece
// taken by a point where a press takes it and no other, and dragged by the
// distance from where it lies to where it belongs.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pointerdrag.h"
#include "pz-collar.h"
#include "pz-tornletter.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A point of the piece's picture where picks(point) answers the piece.
template <class Picks>
bool findGrab(const TVK::SmartPtr<Sprite>& piece, Picks picks, Point& grab)
{
    // Only on the screen: a scrap may start partly above or beside it.
    Rect r = piece->getBounds();
    r.clampInto(Rect(0, 0, 800, 600));
    for (int32_t step : {4, 1}) {
        for (int32_t y = r.top + 1; y < r.bottom - 1; y += step) {
            for (int32_t x = r.left + 1; x < r.right - 1; x += step) {
                if (picks(x, y) == piece) {
                    grab = Point(static_cast<float>(x), static_cast<float>(y));
                    return true;
                }
            }
        }
    }
    return false;
}

void dragBy(Autoplayer& player, const Point& grab, const Point& from, const Point& to)
{
    const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
    player.dragAt(x, y, x + static_cast<int32_t>(to.x - from.x), y + static_cast<int32_t>(to.y - from.y));
}

// Drags the letter (through scrap 0, which any of its pixels takes) by
// one offset after another until the scrap can be taken; offsets that would
// carry it off the desk are refused by the puzzle and leave it in place.
template <class Picks>
void uncover(Autoplayer& player, PuzzleLetter_15* puzzle, int32_t scrap, Picks picks)
{
    const TVK::SmartPtr<Sprite> letter = puzzle->getScraps().at(0);
    const TVK::SmartPtr<Sprite> hidden = puzzle->getScraps().at(scrap);
    const int32_t offsets[][2] = {{160, 0}, {-160, 0}, {0, 120}, {0, -120}, {160, 120}, {-160, -120}};
    for (const auto& offset : offsets) {
        Point grab;
        if (player.top() != puzzle || !findGrab(letter, picks, grab))
            return;
        // The pointer stays on the screen, or its release would be lost.
        const Point to(std::min(798.0f, std::max(1.0f, grab.x + offset[0])),
                       std::min(598.0f, std::max(1.0f, grab.y + offset[1])));
        dragBy(player, grab, grab, to);
        if (findGrab(hidden, picks, grab))
            return;
    }
}

}  // namespace

void solveDragHome(Autoplayer& player, DragHomePuzzle* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the drag-home puzzle to start");
    settleAndShoot(player, screens, "");
    const int32_t count = puzzle->getPieces().size();
    for (int32_t i = 0; i < count; ++i) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        if (puzzle->isLocked(i))
            continue;
        const TVK::SmartPtr<Sprite> piece = puzzle->getPieces().at(i);
        Point grab;
        const bool found = findGrab(
            piece, [&](int32_t x, int32_t y) { return PieceDrag::pick(puzzle, x, y, puzzle->getLoose(), true); },
            grab);
        if (!found)
            throw AutoplayFailure("piece " + std::to_string(i) + " cannot be taken anywhere");
        dragBy(player, grab, piece->getPosition(), puzzle->getOrigin());
        if (player.top() == puzzle && !puzzle->isLocked(i))
            throw AutoplayFailure("piece " + std::to_string(i) + " did not lock at home");
        if (i == count / 2)
            settleAndShoot(player, screens, "half");
    }
    // The collar notices its last gem on the next frame, so wait on the
    // pieces, not on the solved flag.
    if (player.top() == puzzle && puzzle->allHome())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the puzzle");
}

void solveTornLetter(Autoplayer& player, PuzzleLetter_15* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the torn letter to start");
    settleAndShoot(player, screens, "");
    // The letter is built round scrap 0 (a press on any of its pixels takes
    // it, as it comes first), laid where the whole sheet stands centred on
    // the desk (the board's corner); then the others in the order they reach
    // it through fitting edges.
    const int32_t base = 0;
    std::vector<int32_t> order{base};
    for (size_t k = 0; k < order.size(); ++k)
        for (const TVK::ListNode<int32_t>* n = puzzle->getGroups().neighbours(order[k]).getHead(); n; n = n->next)
            if (std::find(order.begin(), order.end(), n->value) == order.end())
                order.push_back(n->value);
    auto picks = [&](int32_t x, int32_t y) { return PieceDrag::pickFirst(x, y, puzzle->getScraps()); };
    // A scrap wholly under lower-numbered ones waits for them to move.
    std::vector<int32_t> waiting(order.begin(), order.end());
    for (int32_t round = 0; round < 6 && !waiting.empty(); ++round) {
        std::vector<int32_t> later;
        for (int32_t scrap : waiting) {
            if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
                return;
            if (scrap != base && puzzle->getGroups().sameGroup(scrap, base))
                continue;
            const TVK::SmartPtr<Sprite> sprite = puzzle->getScraps().at(scrap);
            Point grab;
            if (!findGrab(sprite, picks, grab)) {
                later.push_back(scrap);
                continue;
            }
            // Every scrap lies at the corner when the sheet is whole; once
            // the letter was moved, it belongs where scrap 0 now lies.
            const Point target = scrap == base ? puzzle->getCorner() : puzzle->getScraps().at(base)->getPosition();
            // A scrap lying far off may need the pointer past the screen's
            // edge: it goes in legs that keep the pointer on the screen.
            for (int32_t leg = 0; leg < 4 && player.top() == puzzle && !puzzle->PuzzleMode::isSolved(); ++leg) {
                const Point at = sprite->getPosition();
                if (leg > 0 && (at.x == target.x && at.y == target.y))
                    break;
                if (leg > 0 && !findGrab(sprite, picks, grab))
                    break;
                const float toX = std::min(798.0f, std::max(1.0f, grab.x + target.x - at.x));
                const float toY = std::min(598.0f, std::max(1.0f, grab.y + target.y - at.y));
                dragBy(player, grab, grab, Point(toX, toY));
            }
            if (scrap != base && player.top() == puzzle && !puzzle->getGroups().sameGroup(scrap, base))
                throw AutoplayFailure("scrap " + std::to_string(scrap) + " did not join the letter (at " +
                                      std::to_string(static_cast<int>(sprite->getPosition().x)) + "," +
                                      std::to_string(static_cast<int>(sprite->getPosition().y)) + ", sent to " +
                                      std::to_string(static_cast<int>(target.x)) + "," +
                                      std::to_string(static_cast<int>(target.y)) + ")");
            if (scrap == order[order.size() / 2])
                settleAndShoot(player, screens, "half");
        }
        waiting = later;
        // A scrap under the letter itself: move the letter off it.
        if (!waiting.empty() && player.top() == puzzle)
            uncover(player, puzzle, waiting.front(), picks);
    }
    if (!waiting.empty() && player.top() == puzzle)
        throw AutoplayFailure("scrap " + std::to_string(waiting.front()) + " cannot be taken anywhere");
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the torn letter");
}

// The drag-home puzzles (collar, ashtray) and the torn letter: each piece
// taken by a point where a press takes it and no other, and dragged by the
// distance from where it lies to where it belongs. A collar gem goes to the
// last free setting of its group, so alike gems trade places.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pointerdrag.h"
#include "pz-collar.h"
#include "pz-tornletter.h"
#include "uimanager.h"

#include "control.h"
#include "custombutton.h"
#include "sprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A point of the piece's picture where picks(point) answers the piece and
// accept(point) agrees.
template <class Picks, class Accept>
bool findGrab(const TVK::SmartPtr<Sprite>& piece, Picks picks, Accept accept, Point& grab)
{
    // Only on the screen: a scrap may start partly above or beside it.
    Rect r = piece->getBounds();
    r.clampInto(Rect(0, 0, 800, 600));
    for (int32_t step : {4, 1}) {
        for (int32_t y = r.top + 1; y < r.bottom - 1; y += step) {
            for (int32_t x = r.left + 1; x < r.right - 1; x += step) {
                if (picks(x, y) == piece && accept(x, y)) {
                    grab = Point(static_cast<float>(x), static_cast<float>(y));
                    return true;
                }
            }
        }
    }
    return false;
}

template <class Picks>
bool findGrab(const TVK::SmartPtr<Sprite>& piece, Picks picks, Point& grab)
{
    return findGrab(piece, picks, [](int32_t, int32_t) { return true; }, grab);
}

// The frame's buttons come before the puzzle: Skip stands over the desk's
// top-left corner, a press on it never reaches the puzzle, and a release
// over it fires it whatever the press took.
bool reachesPuzzle(const GameMode* mode, float x, float y)
{
    const TVK::SmartPtr<Sprite> hit = mode->findSpriteAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
    const Control* control = dynamic_cast<const Control*>(hit.get());
    return !control || !control->isEnabled();
}

void dragBy(Autoplayer& player, const Point& grab, const Point& from, const Point& to)
{
    const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
    player.dragAt(x, y, x + static_cast<int32_t>(to.x - from.x), y + static_cast<int32_t>(to.y - from.y));
}

// The pointer's end for a grab at (x, y) moving the piece by (dx, dy), kept
// on the desk: the puzzle refuses a move that takes the piece off it.
Point releaseFor(const PuzzleLetter_15* puzzle, int32_t x, int32_t y, float dx, float dy)
{
    const Rect desk = puzzle->getDesk();
    return Point(std::min(static_cast<float>(desk.right - 2), std::max(static_cast<float>(desk.left + 1), x + dx)),
                 std::min(static_cast<float>(desk.bottom - 2), std::max(static_cast<float>(desk.top + 1), y + dy)));
}

// Drags scrap (and its group) by (dx, dy) from a point where the press takes
// it and the release reaches the puzzle. False when there is no such point.
template <class Picks>
bool dragScrapBy(Autoplayer& player, PuzzleLetter_15* puzzle, int32_t scrap, float dx, float dy, Picks picks)
{
    const TVK::SmartPtr<Sprite> sprite = puzzle->getScraps().at(scrap);
    Point grab;
    const auto releaseReaches = [&](int32_t x, int32_t y) {
        const Point to = releaseFor(puzzle, x, y, dx, dy);
        return reachesPuzzle(puzzle, to.x, to.y);
    };
    if (player.top() != puzzle || !findGrab(sprite, picks, releaseReaches, grab))
        return false;
    const Point to = releaseFor(puzzle, static_cast<int32_t>(grab.x), static_cast<int32_t>(grab.y), dx, dy);
    dragBy(player, grab, grab, to);
    return true;
}

// A scrap wholly under the letter: the letter (through scrap 0, which any
// of its pixels takes) is dragged aside by one offset after another until
// the scrap can be taken; offsets that would carry it off the desk are
// refused by the puzzle. The scrap is laid at its own place in the letter
// (where no other scrap covers it) and the letter brought back home onto
// it, so every scrap still fits the desk where the letter stands.
template <class Picks>
void uncover(Autoplayer& player, PuzzleLetter_15* puzzle, int32_t scrap, Picks picks)
{
    const TVK::SmartPtr<Sprite> letter = puzzle->getScraps().at(0);
    const TVK::SmartPtr<Sprite> hidden = puzzle->getScraps().at(scrap);
    const Point home = letter->getPosition();
    const int32_t offsets[][2] = {{160, 0}, {-160, 0}, {0, 120}, {0, -120}, {160, 120}, {-160, -120}};
    Point grab;
    for (const auto& offset : offsets) {
        if (findGrab(hidden, picks, grab))
            break;
        if (!dragScrapBy(player, puzzle, 0, static_cast<float>(offset[0]), static_cast<float>(offset[1]), picks))
            return;
    }
    if (player.top() != puzzle)
        return;
    const Point at = hidden->getPosition();
    dragScrapBy(player, puzzle, scrap, home.x - at.x, home.y - at.y, picks);
    const Point moved = letter->getPosition();
    if (player.top() == puzzle && !(moved.x == home.x && moved.y == home.y))
        dragScrapBy(player, puzzle, 0, home.x - moved.x, home.y - moved.y, picks);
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
        int32_t setting = DragHomePuzzle::NO_SETTING;
        for (int32_t s = 0; s < count; ++s)
            if (puzzle->getKind(s) == puzzle->getKind(i) && puzzle->getHolderOf(s) == DragHomePuzzle::NO_SETTING)
                setting = s;
        if (setting == DragHomePuzzle::NO_SETTING)
            throw AutoplayFailure("piece " + std::to_string(i) + " has no free setting of its kind");
        dragBy(player, grab, piece->getPosition(), puzzle->settingPosition(i, setting));
        if (player.top() == puzzle && puzzle->getSettingOf(i) != setting)
            throw AutoplayFailure("piece " + std::to_string(i) + " did not lock into setting " +
                                  std::to_string(setting));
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
    auto picks = [&](int32_t x, int32_t y) {
        return reachesPuzzle(puzzle, static_cast<float>(x), static_cast<float>(y))
                   ? PieceDrag::pickFirst(x, y, puzzle->getScraps())
                   : TVK::SmartPtr<Sprite>();
    };
    // A scrap wholly under lower-numbered ones waits for them to move.
    std::vector<int32_t> waiting(order.begin(), order.end());
    // Any drop may make the letter whole, the last scrap's or one while
    // uncovering: then the sting is waited for below, never skipped.
    const auto finished = [&] { return player.top() != puzzle || puzzle->PuzzleMode::isSolved(); };
    for (int32_t round = 0; round < 6 && !waiting.empty() && !finished(); ++round) {
        std::vector<int32_t> later;
        for (int32_t scrap : waiting) {
            if (finished())
                break;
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
            // The letter stands inside the desk, so each scrap's place in it
            // does too, and a pointer that keeps its grab on the scrap stays
            // on the desk; legs only in case a move is refused.
            for (int32_t leg = 0; leg < 4 && player.top() == puzzle && !puzzle->PuzzleMode::isSolved(); ++leg) {
                const Point at = sprite->getPosition();
                if (leg > 0 && (at.x == target.x && at.y == target.y))
                    break;
                if (!dragScrapBy(player, puzzle, scrap, target.x - at.x, target.y - at.y, picks))
                    break;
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
    if (!waiting.empty() && !finished())
        throw AutoplayFailure("scrap " + std::to_string(waiting.front()) + " cannot be taken anywhere");
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the torn letter");
}

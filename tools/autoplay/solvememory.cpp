// The memory tables (bottles and goblets), played as a player with a good
// memory would: a face is known only once its card has been turned; a
// known pair is taken at once, otherwise an unknown card is turned and,
// when its twin has been seen, the twin after it.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-memory.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <map>
#include <string>

namespace {

// Waits until the table takes clicks again.
void settle(Autoplayer& player, PuzzleMemory* puzzle)
{
    player.waitUntil(
        [&] {
            if (player.top() != puzzle)
                return true;
            const int32_t state = puzzle->getTable().getState();
            return state == MemoryTable::IDLE || state == MemoryTable::SOLVED;
        },
        "the memory table to settle");
}

// Clicks a card and returns the face it shows; empty when the puzzle left.
std::string turn(Autoplayer& player, PuzzleMemory* puzzle, int32_t card)
{
    const Rect r = puzzle->getCards().at(card)->back->getCanvasBounds();
    player.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (player.top() != puzzle)
        return std::string();
    if (puzzle->getTable().getFirst() != card && puzzle->getTable().getSecond() != card)
        throw AutoplayFailure("card " + std::to_string(card) + " did not turn");
    return puzzle->getTable().name(card).c_str();
}

}  // namespace

void solveMemory(Autoplayer& player, PuzzleMemory* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the memory table to start");
    settleAndShoot(player, screens, "");
    std::map<int32_t, std::string> seen;
    const int32_t cards = puzzle->getTable().size();
    int32_t turns = 0;
    while (player.top() == puzzle && !puzzle->PuzzleMode::isSolved()) {
        if (++turns > cards * 2)
            throw AutoplayFailure("the memory table is not cleared after " + std::to_string(cards * 2) + " turns");
        const MemoryTable& table = puzzle->getTable();
        // A pair already seen, else the first card never turned.
        int32_t first = -1, second = -1, unknown = -1;
        for (const auto& a : seen) {
            if (table.isFound(a.first))
                continue;
            for (const auto& b : seen)
                if (b.first != a.first && !table.isFound(b.first) && b.second == a.second && first < 0) {
                    first = a.first;
                    second = b.first;
                }
        }
        for (int32_t i = 0; i < cards && unknown < 0; ++i)
            if (!seen.count(i) && !table.isFound(i))
                unknown = i;
        if (first < 0) {
            if (unknown < 0)
                throw AutoplayFailure("no card left to turn on the memory table");
            first = unknown;
        }
        seen[first] = turn(player, puzzle, first);
        if (player.top() != puzzle)
            break;
        if (second < 0) {
            for (const auto& b : seen)
                if (b.first != first && !table.isFound(b.first) && b.second == seen[first])
                    second = b.first;
            for (int32_t i = 0; i < cards && second < 0; ++i)
                if (i != first && !seen.count(i) && !table.isFound(i))
                    second = i;
        }
        // The first card's door opens before the second is clicked, as a
        // player watches it.
        player.waitUntil([&] { return player.top() != puzzle || table.door(first).state == MemoryTable::DOOR_STILL; },
                         "the first door to open");
        seen[second] = turn(player, puzzle, second);
        if (player.top() != puzzle)
            break;
        player.waitUntil([&] { return player.top() != puzzle || table.getState() != MemoryTable::SECOND_OPENING; },
                         "the second door to open");
        if (screens && player.top() == puzzle && seen[first] != seen[second])
            screens->shoot(player, "turned");
        settle(player, puzzle);
    }
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the memory table");
}

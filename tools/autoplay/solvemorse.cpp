// The telegraph: listens to each playback by reading the tiles the puzzle
// raises, then keys the same symbols back on the dot and dash keys.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-morse.h"

#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "uimanager.h"

#include <vector>

namespace {

// The symbols of the tiles in the row: plain tiles during a playback.
std::vector<int> heardTiles(Autoplayer& player, PuzzleMorse* puzzle)
{
    GameApp& app = player.getApp();
    // Tiles are recognised by pointer identity with the app's dot and dash images, so a tile
    // showing any other picture adds nothing, and the result holds only dot and dash symbols in
    // the order of the tile list.
    const Image* dot = app.getImage("c16_morse_tile_dot").get();
    const Image* dash = app.getImage("c16_morse_tile_dash").get();
    std::vector<int> heard;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = puzzle->getTiles().getHead(); n; n = n->next) {
        const Image* picture = n->value->getImage().get();
        if (picture == dot)
            heard.push_back(MorseGame::DOT);
        else if (picture == dash)
            heard.push_back(MorseGame::DASH);
    }
    return heard;
}

// Counts the symbols keyed so far by summing the sizes of every letter in the game's input;
// letters of 2 and 3 symbols give 5, which is also the index in the heard row of the next symbol
// to key.
int keyedCount(PuzzleMorse* puzzle)
{
    int count = 0;
    for (const TVK::ListNode<MorseGame::Letter>* n = puzzle->getGame().getInput().getHead(); n; n = n->next)
        count += n->value.size();
    return count;
}

void clickCentre(Autoplayer& player, Sprite* sprite)
{
    // The click goes to the centre of the sprite's bounds, with the coordinates truncated to whole
    // pixels.
    const Point centre = sprite->getBounds().getCenter();
    player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
}

}  // namespace

void solveMorse(Autoplayer& player, PuzzleMorse* puzzle, Screens* screens)
{
    // The wait also ends if the puzzle leaves the top, so the loop below finds it gone instead of
    // waiting forever.
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the telegraph to start");
    settleAndShoot(player, screens, "");
    std::vector<int> heard;
    bool shot = false;
    while (player.top() == puzzle && !puzzle->PuzzleMode::isSolved()) {
        const MorseGame& game = puzzle->getGame();
        // The row is read again on every pass of a playback, so tiles raised since the last frame
        // are picked up.
        if (game.isDemo()) {
            // A new playback starts its row again.
            const std::vector<int> row = heardTiles(player, puzzle);
            // A single tile while the phase is rising marks a fresh playback, so it replaces even
            // a longer heard row; otherwise the heard row only grows, e.g. 4 heard symbols and a
            // row of 3 keep the 4.
            if (row.size() == 1 && game.getPhase() == MorseGame::PHASE_RISING)
                heard = row;
            else if (row.size() > heard.size())
                heard = row;
        }
        switch (game.getPhase()) {
        case MorseGame::PHASE_PLAYER: {
            const int keyed = keyedCount(puzzle);
            // Keying as many symbols as were heard leaves no symbol to send next, so the run stops
            // rather than indexing past the end.
            if (keyed >= static_cast<int>(heard.size()))
                throw AutoplayFailure("the telegraph waits for more than was played");
            // The keys are shot only on the first player phase, not on each later one.
            if (!shot) {
                settleAndShoot(player, screens, "keys");
                shot = true;
            }
            // The symbol decides which button index is clicked: the dot's normal button for a dot,
            // otherwise the dash's.
            const int normal = heard[keyed] == MorseGame::DOT ? PuzzleMorse::DOT_NORMAL : PuzzleMorse::DASH_NORMAL;
            clickCentre(player, puzzle->getButtons().at(normal).get());
            // Each click is expected to take the game out of the player phase before clickAt
            // returns; still being in it means the key ignored the click.
            if (player.top() == puzzle && puzzle->getGame().getPhase() == MorseGame::PHASE_PLAYER)
                throw AutoplayFailure("the telegraph's key did not take the click");
            break;
        }
        case MorseGame::PHASE_WAITING_FOR_RESTART:
            clickCentre(player, puzzle->getRestartButton().get());
            break;
        default:
            // Any other phase, playback included, just advances one frame so the game moves on.
            player.frame();
            break;
        }
    }
    // Once solved, the function waits for the puzzle to leave the top, so the caller resumes on
    // the next screen.
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the telegraph");
}

// The quills: for each empty place, drags a copy of the letter it waits for
// from the tray onto the place's centre.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-quills.h"

#include "custombutton.h"
#include "sprite.h"
#include "uimanager.h"

void solveQuills(Autoplayer& player, PuzzleQuills* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the quills to start");
    settleAndShoot(player, screens, "");
    // Places are taken in order and the loop stops if the puzzle leaves the top; filled places are
    // skipped, so a resumed run only fills what is left.
    for (int place = 0; place < QuillsText::PLACE_COUNT && player.top() == puzzle; ++place) {
        if (puzzle->getText().isFilled(place))
            continue;
        // The tray index is the expected letter's offset from 'a', so 'c' takes palette entry 2;
        // the drag runs from that sprite's position to the place's centre.
        const Point from = puzzle->getPalette().at(QuillsText::expected(place) - 'a')->getPosition();
        const Point to = puzzle->getPlaces().at(place).getCenter();
        player.dragAt(static_cast<int32_t>(from.x), static_cast<int32_t>(from.y), static_cast<int32_t>(to.x),
                      static_cast<int32_t>(to.y));
        if (player.top() == puzzle && !puzzle->getText().isFilled(place))
            throw AutoplayFailure("the quills did not take the letter for place " + std::to_string(place));
        // The half screenshot comes only if the middle place (e.g. 5 of 10) was dragged here, not
        // if it was already filled.
        if (place == QuillsText::PLACE_COUNT / 2)
            settleAndShoot(player, screens, "half");
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved())
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the quills");
}

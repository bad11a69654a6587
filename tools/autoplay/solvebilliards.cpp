// The billiard cipher: the slots are filled in order, each with a card of
// its letter taken by a point where a press picks that card and no other
// (the second copy lies over most of the first).
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-billiards.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

namespace {

// A card of the letter that a press takes, and the point to press.
bool findCard(PuzzleBilliardCypher* puzzle, const char* letter, TVK::SmartPtr<Sprite>& card, Point& grab)
{
    const TVK::List<TVK::SmartPtr<Sprite>>& cards = puzzle->getCards();
    for (int32_t i = 0; i < cards.size(); ++i) {
        if (!(puzzle->getLetters().at(i) == letter) || PuzzleBilliardCypher::isFlyingBack(cards.at(i).get()))
            continue;
        const Rect r = cards.at(i)->getBounds();
        for (int32_t y = r.top + 2; y < r.bottom - 1; y += 3) {
            for (int32_t x = r.left + 2; x < r.right - 1; x += 3) {
                const Point p(static_cast<float>(x), static_cast<float>(y));
                if (puzzle->pickSprite(p, cards, false, 0) == cards.at(i)) {
                    card = cards.at(i);
                    grab = p;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

void solveBilliards(Autoplayer& player, PuzzleBilliardCypher* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the card table to start");
    settleAndShoot(player, screens, "");
    const Point origin = puzzle->getOrigin();
    for (int32_t slot = 0; slot < PuzzleBilliardCypher::SLOT_COUNT; ++slot) {
        if (player.top() != puzzle || puzzle->isSolved())
            return;
        if (puzzle->getWord().isFilled(slot))
            continue;
        const char* letter = PuzzleBilliardCypher::slotLetter(slot);
        TVK::SmartPtr<Sprite> card;
        Point grab;
        if (!findCard(puzzle, letter, card, grab))
            throw AutoplayFailure(std::string("no card \"") + letter + "\" can be taken");
        // The card's centre onto the slot's centre, the grip kept.
        const Point target = origin + PuzzleBilliardCypher::lockedCentre(slot);
        const Point at = card->getPosition();
        const int32_t x = static_cast<int32_t>(grab.x), y = static_cast<int32_t>(grab.y);
        player.dragAt(x, y, x + static_cast<int32_t>(target.x - at.x), y + static_cast<int32_t>(target.y - at.y));
        if (player.top() == puzzle && !puzzle->getWord().isFilled(slot))
            throw AutoplayFailure(std::string("the card \"") + letter + "\" did not lock into slot " +
                                  std::to_string(slot));
    }
    if (player.top() == puzzle && !puzzle->isSolved())
        throw AutoplayFailure("every slot is filled but the cipher is not solved");
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the card table");
}

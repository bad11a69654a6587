// The tarot cards: card by card, its three strips dragged by their centres
// onto the drop zone, each card waited out to its place before the next.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-tarot.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

void solveTarot(Autoplayer& player, PuzzleTarot* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the tarot board to start");
    settleAndShoot(player, screens, "");
    const Rect zone = puzzle->getDropZone();
    // Centre of the drop zone by integer halving: left 200 and width 81 give zx 240.
    const int32_t zx = zone.left + zone.getWidth() / 2, zy = zone.top + zone.getHeight() / 2;
    while (player.top() == puzzle && !puzzle->isSolved()) {
        // Each card starts only once the puzzle reports READY, so the previous card has finished
        // settling before any new strip is dragged.
        player.waitUntil([&] { return player.top() != puzzle || puzzle->getCardState() == PuzzleTarot::READY; },
                         "the last card to reach its place");
        if (player.top() != puzzle)
            return;
        // The card of the first loose strip that is not Death's.
        TVK::String card;
        // Death's strips are never chosen to set the card; the first unplaced strip of any other
        // card decides which card is mended next.
        for (const TVK::ListNode<TarotPart*>* n = puzzle->getParts().getHead(); n; n = n->next) {
            if (!n->value->bPlaced && n->value->sCard != "c06_death") {
                card = n->value->sCard;
                break;
            }
        }
        // With no such strip left yet no solve, there is nothing more to drag, so the run stops.
        if (card.isEmpty())
            throw AutoplayFailure("every card is mended but the tarot puzzle is not solved");
        for (const TVK::ListNode<TarotPart*>* n = puzzle->getParts().getHead(); n; n = n->next) {
            TarotPart* part = n->value;
            // Strips already placed or already sitting in their own slot of the zone are left
            // alone, so only the missing strips of this card are dragged.
            if (part->bPlaced || part->sCard != card || puzzle->getZone().at(TarotDropZone::slotFor(*part)) == part)
                continue;
            // Wait out a glide home, then take it by its centre.
            player.waitUntil([&] { return player.top() != puzzle || part->pSprite->getControllerCount() == 0; },
                             "a strip to come to rest");
            if (player.top() != puzzle)
                return;
            const Point at = part->pSprite->getPosition();
            // Every strip is released at the same zone centre; success is judged by the strip
            // being placed or sitting in its slot.
            player.dragAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), zx, zy);
            if (player.top() == puzzle && !part->bPlaced && puzzle->getZone().at(TarotDropZone::slotFor(*part)) != part)
                throw AutoplayFailure(std::string("the strip ") + card.c_str() + std::to_string(part->nPart) +
                                      " did not go into its slot");
        }
        // Still READY and unsolved after all of its strips means the three strips did not start a
        // card, so the loop would otherwise repeat the same card.
        if (player.top() == puzzle && puzzle->getCardState() == PuzzleTarot::READY && !puzzle->isSolved())
            throw AutoplayFailure(std::string("the three strips of ") + card.c_str() + " made no card");
    }
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the tarot board");
}

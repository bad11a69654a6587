// The thorn pairs: each kind's two copies clicked in turn at points the
// puzzle's own hit test gives to them; the dagger is left alone. The puzzle
// takes the press, so the release of the click that clears the last pair
// may reach the screen below once the puzzle has gone: every click is made
// where no control of the modes below lies.
#include "playpuzzles.h"

#include "playsteps.h"

#include "clockmanager.h"
#include "pz-thorn.h"
#include "uimanager.h"

#include "custombutton.h"
#include "gameapp.h"
#include "sprite.h"

#include <string>

namespace {

// No control of another mode under the point.
bool clearBelow(Autoplayer& player, PuzzleThorn* puzzle, int32_t x, int32_t y)
{
    GameApp& app = player.getApp();
    for (int i = 0; i < app.getModeCount(); ++i) {
        GameMode* mode = app.getModeAt(i);
        if (mode == puzzle)
            continue;
        const LayeredSpriteList& layers = mode->getMouseLayers();
        for (const TVK::ListNode<SpriteLayer*>* layer = layers.getHead(); layer; layer = layer->next)
            for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = layer->value->getHead(); n; n = n->next) {
                const Rect r = n->value->getBounds();
                if (r.left <= x && x < r.right && r.top <= y && y < r.bottom)
                    return false;
            }
    }
    return true;
}

// A point that hits the piece and lies clear of the controls below (clear
// set); else the puzzle's own point.
Point clickPoint(Autoplayer& player, PuzzleThorn* puzzle, int32_t piece, bool& clear)
{
    clear = true;
    for (const Rect& r : puzzle->getBoard().getPlacedShape(piece))
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                if (puzzle->getBoard().hitTest(x, y) == piece && clearBelow(player, puzzle, x, y))
                    return Point(static_cast<float>(x), static_cast<float>(y));
    clear = false;
    return puzzle->pointOn(piece);
}

}  // namespace

void solveThorn(Autoplayer& player, PuzzleThorn* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the thorns to start");
    settleAndShoot(player, screens, "");
    for (int32_t kind = 0; kind < ThornBoard::THORN_KINDS; ++kind) {
        const int32_t first = ThornBoard::pieceOf(kind, 0);
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        if (!puzzle->getBoard().isInPlay(first))
            continue;
        // The copy that ends the pair second wants a clear point most.
        bool clear[2];
        const Point points[2] = {clickPoint(player, puzzle, first, clear[0]),
                                 clickPoint(player, puzzle, first + 1, clear[1])};
        const int32_t order = !clear[1] && clear[0] ? 1 : 0;
        for (int32_t i = 0; i < 2 && player.top() == puzzle; ++i) {
            const int32_t copy = i == 0 ? order : 1 - order;
            const int32_t piece = ThornBoard::pieceOf(kind, copy);
            // Resumed after a tip with this copy picked: only its twin is left.
            if (puzzle->getBoard().getSelected() == piece)
                continue;
            const Point p = points[copy];
            if (p.x < 0.0f)
                throw AutoplayFailure("thorn " + std::to_string(kind + 1) + " has no point of its own");
            player.clickAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            if (screens && kind == 4 && i == 0 && player.top() == puzzle)
                screens->shoot(player, "picked");
        }
        if (player.top() == puzzle && puzzle->getBoard().isInPlay(first))
            throw AutoplayFailure("the pair of thorn " + std::to_string(kind + 1) + " stayed on the cloth");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("every pair is cleared but the thorns are not solved");
    if (player.top() == puzzle) {
        if (screens)
            screens->shoot(player, "cleared");
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the thorns");
    }
}

// The cabinet: its nine pieces pressed in order with clicks, then its
// hidden-object sub-scene played with the scenes' own move.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "evidencemode.h"
#include "pz-cabinet.h"
#include "uimanager.h"

#include "custombutton.h"
#include "label.h"
#include "sprite.h"

namespace {

// A point where the press picks the piece and no other.
bool findPress(PuzzleCabinet* cabinet, int32_t piece, Point& press)
{
    const TVK::SmartPtr<Sprite> wanted = cabinet->getPieces().at(piece);
    const Rect bounds = wanted->getBounds();
    for (int32_t y = bounds.top + 2; y < bounds.bottom; y += 3) {
        for (int32_t x = bounds.left + 2; x < bounds.right; x += 3) {
            const Point p(static_cast<float>(x), static_cast<float>(y));
            if (cabinet->pickSprite(p, cabinet->getPieces(), true, 0) == wanted) {
                press = p;
                return true;
            }
        }
    }
    return false;
}

void pressPieces(Autoplayer& player, PuzzleCabinet* cabinet, Screens* screens)
{
    player.waitUntil([&] { return player.top() != cabinet || cabinet->getState() == GameMode::STATE_RUNNING; },
                     "the cabinet to start");
    settleAndShoot(player, screens, "");
    while (player.top() == cabinet && cabinet->getStage() == PuzzleCabinet::STAGE_PIECES &&
           !cabinet->isOpening()) {
        const int32_t next = cabinet->getOrder().getLast() + 1;
        Point press;
        if (!findPress(cabinet, next, press))
            throw AutoplayFailure("piece " + std::to_string(next + 1) + " of the cabinet cannot be pressed");
        player.clickAt(static_cast<int32_t>(press.x), static_cast<int32_t>(press.y));
        if (player.top() == cabinet && !cabinet->isOpening() && cabinet->getOrder().getLast() != next)
            throw AutoplayFailure("piece " + std::to_string(next + 1) + " of the cabinet did not stay pressed");
    }
    // The opening, then the sub-scene comes on top.
    player.waitUntil([&] { return player.top() != cabinet; }, "the cabinet to open");
}

bool isCabinetSubScene(GameMode* mode)
{
    EvidenceMode* scene = dynamic_cast<EvidenceMode*>(mode);
    return scene && scene->getName() == PuzzleCabinet::SUB_SCENE_STEP;
}

}  // namespace

bool solveCabinet(Autoplayer& player, GameMode* top, Screens* screens, SceneChoices& choices)
{
    if (PuzzleCabinet* cabinet = dynamic_cast<PuzzleCabinet*>(top)) {
        if (cabinet->getStage() == PuzzleCabinet::STAGE_PIECES)
            pressPieces(player, cabinet, screens);
        else
            player.frame();  // it pushes its sub-scene or ends when it is top
        return true;
    }
    if (!isCabinetSubScene(top))
        return false;
    // Until the sub-scene leaves the top: a speech over it returns here
    // through the caller, which closes it and calls again.
    bool arrived = true;
    while (player.top() == top) {
        if (!playEvidenceMove(player, static_cast<EvidenceMode*>(top), arrived, screens, choices))
            player.frame();
        arrived = false;
    }
    return true;
}

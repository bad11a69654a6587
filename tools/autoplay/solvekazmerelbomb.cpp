// The clockwork bomb: clicks the hatch of the next stage once its speech has
// been closed, and leaves the stage itself, the speeches and the hub's end
// to the step's loop (the stages' own solvers, the pop-up dismissal).
#include "playpuzzles.h"

#include "pz-kazmerelbomb.h"

// Complete types for the puzzle's inline getters.
#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

void solveKazmerelBomb(Autoplayer& player, PuzzleKazmerelBomb* hub, Screens* screens)
{
    player.waitUntil([&] { return player.top() != hub || hub->getState() == GameMode::STATE_RUNNING; },
                     "the bomb to start");
    if (player.top() != hub)
        return;
    // A speech is pushed the next frame; with no stage left the hub waits
    // for its last speech and completes by itself.
    if (hub->getQueuedSpeeches() > 0 || hub->getStages().isEmpty()) {
        player.frame();
        return;
    }
    if (screens && hub->getStagesLeft() == PuzzleKazmerelBomb::STAGE_COUNT)
        settleAndShoot(player, screens);
    const Rect& zone = hub->getClickZone();
    player.clickAt((zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2);
    player.waitUntil([&] { return player.top() != hub; }, "the bomb's next stage to open");
}

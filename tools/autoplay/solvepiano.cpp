// The toy piano: listens to the tune by watching which key goes down as
// each note sounds, then plays the same keys back; after a wrong key it
// asks for the tune again with the restart button and listens anew.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-piano.h"

#include "animsprite.h"
#include "custombutton.h"
#include "uimanager.h"

#include <string>
#include <vector>

namespace {

// The key that has just gone down: its "play" sequence on its first frame.
int keyGoingDown(PuzzlePiano* puzzle)
{
    int key = 0;
    for (const TVK::ListNode<TVK::SmartPtr<AnimSprite>>* n = puzzle->getKeys().getHead();
         n && key < PianoTune::KEY_COUNT; n = n->next, ++key) {
        const AnimSprite* sprite = n->value.get();
        if (sprite->isPlaying() && sprite->getSequenceName() == "play" && sprite->getFrame() == 0)
            return key;
    }
    return -1;
}

void clickCentre(Autoplayer& player, const Rect& r)
{
    const Point centre = r.getCenter();
    player.clickAt(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
}

}  // namespace

void solvePiano(Autoplayer& player, PuzzlePiano* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the piano to start");
    // No screenshot while the tune plays: settling would let notes pass
    // unheard.
    std::vector<int> heard;
    int heardAt = 0;
    bool shot = false;
    while (player.top() == puzzle && !puzzle->PuzzleMode::isSolved()) {
        const PianoTune& tune = puzzle->getTune();
        switch (tune.getPhase()) {
        case PianoTune::PHASE_MELODY:
            // A new note each time the tune moves on.
            if (tune.getPosition() == 0) {
                heard.clear();
                heardAt = 0;
            } else if (tune.getPosition() > heardAt) {
                if (tune.getPosition() != heardAt + 1)
                    throw AutoplayFailure("notes of the piano's tune passed unheard");
                const int key = keyGoingDown(puzzle);
                if (key < 0)
                    throw AutoplayFailure("no piano key went down for the note");
                heard.push_back(key);
                heardAt = tune.getPosition();
            }
            player.frame();
            break;
        case PianoTune::PHASE_PLAYER: {
            const int at = tune.getPosition();
            if (at >= static_cast<int>(heard.size()))
                throw AutoplayFailure("the piano waits for more notes than were played");
            if (!shot && at == 0) {
                settleAndShoot(player, screens, "");
                shot = true;
            }
            clickCentre(player, puzzle->getKeyAreas().at(heard[at]));
            if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved() && puzzle->getTune().getPosition() != at + 1)
                throw AutoplayFailure("the piano did not take key " + std::to_string(heard[at]) + " as note " +
                                      std::to_string(at) + " (phase now " +
                                      std::to_string(puzzle->getTune().getPhase()) + ")");
            break;
        }
        case PianoTune::PHASE_WAIT_RESTART:
            clickCentre(player, puzzle->getRestartButton()->getBounds());
            break;
        default:
            player.frame();
            break;
        }
    }
    if (player.top() == puzzle && puzzle->PuzzleMode::isSolved()) {
        // The box opening behind its lid.
        player.waitSeconds(0.6f);
        settleAndShoot(player, screens, "open");
        player.waitUntil([&] { return player.top() != puzzle; }, "the music box's tune to complete the piano");
    }
}

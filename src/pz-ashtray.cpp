/*
 * Sets up the cigar-tray puzzle by handing DragHomePuzzle one fixed setup: the background, the
 * eight piece pictures, the screen bounds and the paper pickup and place sounds.
 */
#include "pz-ashtray.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

namespace {

const char* const TRAY_PIECES[] = {
    "c10_cigar_tray0", "c10_cigar_tray1", "c10_cigar_tray2", "c10_cigar_tray3",
    "c10_cigar_tray4", "c10_cigar_tray5", "c10_cigar_tray6", "c10_cigar_tray7", nullptr,
};

const DragHomePuzzle::Setup ASHTRAY_SETUP = {
    "c10_ashtray_bg",
    TRAY_PIECES,
    true,
    false, 0, -100, 100, 100, 170,
    DragHomePuzzle::KEEP_BOUNDS_INSIDE, 0, Rect(175, 0, 800, 600),
    true, "sfx_puzzle_pickup_paper", "sfx_puzzle_place_paper",
    false,
    nullptr,
};

}  // namespace

PuzzleAshtray::PuzzleAshtray(bool* doneFlag, const char* id) : DragHomePuzzle(doneFlag, id, ASHTRAY_SETUP)
{
}

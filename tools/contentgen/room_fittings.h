// Fittings the theatre and workshop painters share: walls, floors and
// wooden boards, each drawn from a seed so a room is the same on every run.
#ifndef CONTENTGEN_ROOM_FITTINGS_H
#define CONTENTGEN_ROOM_FITTINGS_H

#include "canvas.h"

// The wall from the top down to floorY: 0 plaster with stains, 1 upright
// planks, 2 brick, 3 dressed stone blocks.
void paintBackWall(Canvas& c, int style, const Rgba& colour, int floorY, uint64_t seed);
// The floor from floorY down, its skirting line at floorY: 0 boards running
// away from the viewer, 1 stone flags.
void paintFloorBoards(Canvas& c, int style, const Rgba& colour, int floorY, uint64_t seed);
// A wooden board seen a little from above: its top face from top to
// top + depth, its front edge thick pixels below, and the shadow it casts
// on the wall behind.
void paintBoard(Canvas& c, double l, double r, double top, double depth, double thick, const Rgba& colour,
                uint64_t seed);
// A soft vertical shadow band (a fixture's shade on the floor or wall).
void shadeBand(Canvas& c, double l, double t, double r, double b, double opacity);

#endif

// Fittings the room painters share: walls, floors, wooden boards and
// plain fills and shades, each drawn from a seed so a room is the same on
// every run.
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
// A board on brackets or between uprights, its top face the surface: the
// wood, a lit top edge and the shade it casts below, as deep as the given
// part of its thickness.
void litBoard(Canvas& c, double l, double r, double top, double thick, const Canvas& wood, const Rgba& colour,
              double shadeFraction);
// A rectangle of one colour.
void fillRect(Canvas& c, double x, double y, double w, double h, const Rgba& colour);
// A rectangle of the texture, placed at the rectangle's corner.
void texturedRect(Canvas& c, double x, double y, double w, double h, const Canvas& tex);
// A soft shade from alpha a0 to a1 over the rectangle, top to bottom or,
// not vertical, left to right.
void shadeRect(cairo_t* cr, double x, double y, double w, double h, double a0, double a1, bool vertical = true);

#endif

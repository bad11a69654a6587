// Timber work the room painters share: wood that fills a shape with its
// grain sized to the shape, boards with their shadow, and the soft shade
// under a ledge.
#ifndef CONTENTGEN_ROOM_TIMBER_H
#define CONTENTGEN_ROOM_TIMBER_H

#include "canvas.h"

// A kind of wood: its grain's seed, colour and direction.
struct Timber {
    uint64_t seed;
    Rgba colour;
    bool vertical;
};

// Fills the current path with the wood's grain; keeps the path. The grain
// is made only as large as the path, so many small parts stay cheap.
void fillTimber(cairo_t* cr, const Timber& timber);
// Fills the current path with grain made for its extents only (a texture
// of the whole canvas per board would cost too much), every part from the
// one seed, then forgets the path.
void fillWood(cairo_t* cr, uint64_t seed, const Rgba& colour, bool vertical);
// A rectangle of the wood.
void fillTimberRect(cairo_t* cr, double x, double y, double w, double h, const Timber& timber);
// A shade fading from alpha at y to nothing depth pixels lower.
void shadeUnder(cairo_t* cr, double l, double r, double y, double depth, double alpha);
// A board thick pixels deep with a lit top edge and its shadow below.
void plankBoard(Canvas& c, double l, double r, double top, double thick, uint64_t seed, const Rgba& colour);

#endif

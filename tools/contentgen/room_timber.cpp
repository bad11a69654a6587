/*
 * Fills cairo paths with wood grain generated only as large as the path's fill extents, and builds
 * rectangles, lit boards and the shade under a ledge from those fills. fillTimber keeps the path
 * and mixes the shape's corner into the seed; fillWood uses one seed as given and always clears
 * the path. fillTimberRect and plankBoard are built on fillTimber, and plankBoard adds shadeUnder
 * below the board.
 */
#include "room_timber.h"

#include "paint.h"
#include "room_fittings.h"

#include <cmath>

void fillTimber(cairo_t* cr, const Timber& timber)
{
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // The two extra pixels cover rounding at both ends: extents 10.4 to 30.2 give ceil(19.8) + 2 =
    // 22 pixels drawn from x 10, which reaches past 30.2.
    const int w = int(std::ceil(x1 - x0)) + 2, h = int(std::ceil(y1 - y0)) + 2;
    if (w <= 2 || h <= 2)
        return;
    // Seeded by its place, so two parts of one wood show different grain.
    const double ox = std::floor(x0), oy = std::floor(y0);
    const Canvas grain = woodTexture(w, h, timber.seed + uint64_t(int64_t(ox) * 7919 + int64_t(oy)), timber.colour, timber.vertical);
    fillWithTexture(cr, grain, ox, oy);
}

void fillWood(cairo_t* cr, uint64_t seed, const Rgba& colour, bool vertical)
{
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    const int w = int(std::ceil(x1 - x0)) + 2, h = int(std::ceil(y1 - y0)) + 2;
    if (x1 > x0 && y1 > y0)
        fillWithTexture(cr, woodTexture(w, h, seed, colour, vertical), std::floor(x0), std::floor(y0));
    cairo_new_path(cr);
}

void fillTimberRect(cairo_t* cr, double x, double y, double w, double h, const Timber& timber)
{
    cairo_rectangle(cr, x, y, w, h);
    fillTimber(cr, timber);
    cairo_new_path(cr);
}

void shadeUnder(cairo_t* cr, double l, double r, double y, double depth, double alpha)
{
    shadeRect(cr, l, y, r - l, depth, alpha, 0);
}

void plankBoard(Canvas& c, double l, double r, double top, double thick, uint64_t seed, const Rgba& colour)
{
    cairo_t* cr = c.cr();
    fillTimberRect(cr, l, top, r - l, thick, Timber{seed, colour, false});
    // The top four pixels are filled again in a brighter shade of the colour, which lights the
    // board's upper edge over the grain.
    cairo_rectangle(cr, l, top, r - l, 4);
    c.setSource(shade(colour, 1.45));
    cairo_fill(cr);
    shadeUnder(cr, l, r, top + thick, 14, 0.45);
}

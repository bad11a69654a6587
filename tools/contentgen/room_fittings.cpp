/*
 * Paints the shared room fittings straight onto a Canvas through its cairo context: a back wall
 * and a floor that split the canvas at floorY, wooden boards, and small fill and gradient helpers
 * the other painters call. Wall and floor styles choose between procedural textures and line work.
 * Every random choice comes from an Rng or Noise stream seeded with the caller's seed plus a fixed
 * offset, so equal seeds give equal pictures. Each helper builds and fills its own path, and later
 * calls paint over earlier ones.
 */
#include "room_fittings.h"

#include "paint.h"

#include <algorithm>
#include <cmath>

void paintBackWall(Canvas& c, int style, const Rgba& colour, int floorY, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const int w = c.width();
    Noise n(seed);
    // Style 1 is planks: a wood texture, then a dark 3-pixel seam every 70 to 110 pixels with a
    // nail head every 260 pixels down from y 40. It returns before the stained texture below.
    if (style == 1) {
        c.draw(woodTexture(w, floorY, seed + 3, colour, true), 0, 0);
        Rng rng(seed + 4);
        for (double x = 0; x < w; x += rng.range(70, 110)) {
            cairo_rectangle(cr, x, 0, 3, floorY);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
            cairo_fill(cr);
            for (double y = 40; y < floorY; y += 260) {
                cairo_arc(cr, x + 12, y, 2.5, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.8);
                cairo_fill(cr);
            }
        }
        return;
    }
    c.draw(makeTexture(w, floorY,
                       [&](double x, double y) {
                           const double stain = n.fbm(x / 140, y / 140, 4);
                           return shade(colour, 0.78 + 0.32 * stain + 0.06 * n.at(x / 3, y / 3));
                       }),
           0, 0);
    // Style 0 adds five cracks. Each takes eight steps of 6 to 20 pixels down, so it ends at most
    // 160 pixels below a start in the top 80% of the wall. All five are stroked at once.
    if (style == 0) {
        // Cracks in old plaster.
        Rng rng(seed + 5);
        for (int k = 0; k < 5; ++k) {
            double x = rng.range(0, w), y = rng.range(0, floorY * 0.8);
            cairo_move_to(cr, x, y);
            for (int s = 0; s < 8; ++s) {
                x += rng.range(-14, 14);
                y += rng.range(6, 20);
                cairo_line_to(cr, x, y);
            }
        }
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_stroke(cr);
        return;
    }
    // Courses of brick (short) or stone (long), joints in lighter mortar.
    const double course = style == 2 ? 34 : 70, len = style == 2 ? 76 : 150;
    Rng rng(seed + 6);
    for (int row = 0; row * course < floorY; ++row) {
        const double y = row * course;
        for (double x = -(row % 2) * len / 2; x < w; x += len) {
            const double l = style == 3 ? rng.range(-10, 10) : 0;
            cairo_rectangle(cr, x + 3 + l, y + 3, len - 6, course - 6);
            c.setSource(shade(colour, rng.range(0.8, 1.12)));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, y, w, 3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
    }
}

void paintFloorBoards(Canvas& c, int style, const Rgba& colour, int floorY, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const int w = c.width(), h = c.height() - floorY;
    // A floorY at or below the canvas bottom leaves no floor to paint.
    if (h <= 0)
        return;
    if (style == 0) {
        c.draw(woodTexture(w, h, seed + 11, colour, true), 0, floorY);
        // 29 lines fan out from the centre, 52 pixels apart at floorY and 130 apart at the bottom
        // edge, so the boards widen toward the viewer.
        for (int k = -14; k <= 14; ++k) {
            cairo_move_to(cr, w / 2.0 + k * 52, floorY);
            cairo_line_to(cr, w / 2.0 + k * 130, c.height());
        }
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_stroke(cr);
    } else {
        Noise n(seed + 13);
        c.draw(makeTexture(w, h,
                           [&](double x, double y) {
                               return shade(colour, 0.78 + 0.36 * n.fbm(x / 50, y / 50, 4));
                           }),
               0, floorY);
        // Flag rows grow by a factor of 1.35: 26, 35.1, 47.4 pixels and so on. Joint spacing grows
        // by 24 per row from 90, which foreshortens the pavement; odd rows shift by half a flag.
        double y = floorY, step = 26;
        for (int row = 0; y < c.height(); ++row) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
            const double width = 90 + row * 24;
            for (double x = (row % 2) * width / 2 - width; x < w + width; x += width) {
                // The 1.15 factor on the near end slants each joint away from the centre line.
                cairo_move_to(cr, w / 2.0 + (x - w / 2.0) * 1.0, y);
                cairo_line_to(cr, w / 2.0 + (x - w / 2.0) * 1.15, y + step);
            }
            y += step;
            step *= 1.35;
        }
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0.08, 0.06, 0.05, 0.55);
        cairo_stroke(cr);
    }
    // The skirting is painted last, over both the wall's and the floor's edges at floorY.
    cairo_rectangle(cr, 0, floorY - 12, w, 16);
    c.setSource(shade(colour, 0.45));
    cairo_fill(cr);
}

void paintBoard(Canvas& c, double l, double r, double top, double depth, double thick, const Rgba& colour,
                uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The shadow below the front edge fades from the given opacity to none over 16 pixels.
    shadeBand(c, l, top + depth + thick, r, top + depth + thick + 16, 0.5);
    // The texture is rounded up and padded by 2 pixels so fractional edges are covered. Both faces
    // take it from the same corner, so the grain runs on from the top face to the edge.
    const int w = int(std::ceil(r - l)) + 2, h = int(std::ceil(depth + thick)) + 2;
    const Canvas wood = woodTexture(w, h, seed, colour, false);
    cairo_rectangle(cr, l, top, r - l, depth);
    fillWithTexture(cr, wood, l, top);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, top + depth, r - l, thick);
    fillWithTexture(cr, wood, l, top);
    cairo_new_path(cr);
    // The front edge is darkened by a black wash and given a 2-pixel lit line where it meets the
    // top face.
    cairo_rectangle(cr, l, top + depth, r - l, thick);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, l, top + depth, r - l, 2);
    c.setSource(shade(colour, 1.5));
    cairo_fill(cr);
}

void shadeBand(Canvas& c, double l, double t, double r, double b, double opacity)
{
    cairo_t* cr = c.cr();
    // The gradient runs vertically from t to b, and x plays no part. cairo_set_source holds its
    // own reference, so the pattern may be destroyed after the fill.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, t, 0, b);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, opacity);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void litBoard(Canvas& c, double l, double r, double top, double thick, const Canvas& wood, const Rgba& colour,
              double shadeFraction)
{
    texturedRect(c, l, top, r - l, thick, wood);
    fillRect(c, l, top, r - l, 3, shade(colour, 1.5));
    // The shade starts at the board's underside and fades from alpha 0.5 to 0 over shadeFraction
    // of the thickness; 0.5 of a 20-pixel board gives 10 pixels.
    shadeRect(c.cr(), l, top + thick, r - l, thick * shadeFraction, 0.5, 0);
}

void fillRect(Canvas& c, double x, double y, double w, double h, const Rgba& colour)
{
    cairo_rectangle(c.cr(), x, y, w, h);
    c.setSource(colour);
    cairo_fill(c.cr());
}

void texturedRect(Canvas& c, double x, double y, double w, double h, const Canvas& tex)
{
    cairo_rectangle(c.cr(), x, y, w, h);
    fillWithTexture(c.cr(), tex, x, y);
    // Leaves an empty current path whatever the texture fill leaves, so the next shape starts
    // fresh.
    cairo_new_path(c.cr());
}

void shadeRect(cairo_t* cr, double x, double y, double w, double h, double a0, double a1, bool vertical)
{
    // When vertical, the gradient runs from y to y + h; otherwise it runs from x to x + w.
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, y, 0, y + h) : cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, a1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

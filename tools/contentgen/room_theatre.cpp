// The theatre painter: dressing rooms, the green room, backstage and the
// fortune teller's tent share one plan (room_theatre.h); their walls and
// fixtures tell them apart.
#include "room_theatre.h"

#include "paint.h"
#include "room_fittings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using G = TheatreGeometry;

// The four room kinds this painter can produce; the kind decides both the back wall and which
// fixtures are drawn, while the geometry is shared.
enum class Stage { Dressing, Green, Backstage, Tent };

// Matches the preset name exactly and case-sensitively; any other name, an empty one included,
// falls through to Dressing rather than failing.
Stage stageOf(const std::string& preset)
{
    if (preset == "greenroom")
        return Stage::Green;
    if (preset == "backstage")
        return Stage::Backstage;
    if (preset == "tent")
        return Stage::Tent;
    return Stage::Dressing;
}

// Scale factor for every hard-coded size in this file: a floor line above y=600 keeps sizes as
// written, a shorter one halves them, so a stripe period of 80 * u becomes 40 px when floorY is
// 500.
double unitOf(const G& g)
{
    return g.floorY < 600 ? 0.5 : 1.0;
}

// Fills the path already built on cr with a horizontal gradient that is full colour at the
// midpoint and darkened by the edge factor at x0 and x1. With edge 0.5 and red 0.8, both ends get
// red 0.4. The fill consumes the path, and the pattern is released once cairo has taken it as the
// source.
void fillGradient(cairo_t* cr, double x0, double x1, const Rgba& colour, double edge)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, colour.r * edge, colour.g * edge, colour.b * edge);
    cairo_pattern_add_color_stop_rgb(p, 0.5, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r * edge, colour.g * edge, colour.b * edge);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Striped paper with a thin gilt line between the stripes.
void stripedPaper(Canvas& c, const G& g, const Rgba& base, const Rgba& stripe, uint64_t seed)
{
    cairo_t* cr = c.cr();
    paintBackWall(c, 0, base, g.floorY, seed);
    const double u = unitOf(g);
    // One stripe per 80 * u: a 36 * u band of the stripe colour, then a gilt hairline at x + 40 *
    // u, inside the gap. The hairline is a fixed 2 px and does not scale with u.
    for (double x = 0; x < c.width(); x += 80 * u) {
        cairo_rectangle(cr, x, 0, 36 * u, g.floorY);
        // Alpha is forced to 0.55 whatever the stripe colour carries, so the base paper always
        // shows through the stripes.
        c.setSource(Rgba{stripe.r, stripe.g, stripe.b, 0.55});
        cairo_fill(cr);
        cairo_rectangle(cr, x + 40 * u, 0, 2, g.floorY);
        cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.5);
        cairo_fill(cr);
    }
    // Dado rail.
    const double dado = g.floorY - 160 * u;
    // The darkened band from the dado line to the floor is painted over the lower part of the
    // stripes, so they stop at the rail.
    cairo_rectangle(cr, 0, dado, c.width(), g.floorY - dado);
    c.setSource(shade(base, 0.55));
    cairo_fill(cr);
    // The rail is 12 * u tall and centred on the dado line, in a lightened stripe colour.
    cairo_rectangle(cr, 0, dado - 6 * u, c.width(), 12 * u);
    c.setSource(shade(stripe, 1.3));
    cairo_fill(cr);
}

// The tent: canvas panels in two colours closing towards a peak above the
// picture, the centre pole, and a fringe along the eaves.
void tentCanvas(Canvas& c, const G& g, const Rgba& a, const Rgba& b, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // peakY is negative, so the panels meet above the top edge of the picture and only their
    // lower, diverging parts are seen.
    const double u = unitOf(g), w = c.width(), peakX = w * 0.52, peakY = -g.floorY * 0.9;
    const int panels = 14;
    // k runs from -14 to 14, giving 29 panels each w / 10 wide at the floor line, from peakX -
    // 1.4w to peakX + 1.5w. The fan is far wider than the canvas at the floor so that it still
    // covers both top corners where the panels converge.
    for (int k = -panels; k <= panels; ++k) {
        const double x0 = peakX + k * w / 10, x1 = peakX + (k + 1) * w / 10;
        cairo_move_to(cr, peakX, peakY);
        cairo_line_to(cr, x0, g.floorY);
        cairo_line_to(cr, x1, g.floorY);
        cairo_close_path(cr);
        // For negative odd k, k % 2 is -1, which is still true, so the two colours alternate
        // without a break at k = 0.
        c.setSource(k % 2 ? a : b);
        cairo_fill(cr);
    }
    // Folds: soft dark seams and a sag between them.
    Noise n(seed);
    // Every seam is added to a single path and stroked once below, so all seams share one width
    // and one alpha.
    for (int k = -panels; k <= panels; ++k) {
        const double x0 = peakX + k * w / 10;
        cairo_move_to(cr, peakX, peakY);
        cairo_line_to(cr, x0, g.floorY);
    }
    cairo_set_line_width(cr, 5 * u);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    // Scallops along the eaves.
    const double eave = 90 * u;
    // Each scallop runs down from the top edge to eave - 20 * u, then dips along a half circle of
    // radius 30 * u to its lowest point at eave + 10 * u. Its colour alternates by the scallop's
    // index x / (60 * u).
    for (double x = 0; x < w; x += 60 * u) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, eave - 20 * u);
        cairo_arc_negative(cr, x + 30 * u, eave - 20 * u, 30 * u, M_PI, 0);
        cairo_line_to(cr, x + 60 * u, 0);
        cairo_close_path(cr);
        c.setSource(int(x / (60 * u)) % 2 ? shade(b, 0.9) : shade(a, 0.9));
        cairo_fill(cr);
    }
    // This darker band covers the top half of the eave depth and hides the upper ends of the
    // scallops.
    cairo_rectangle(cr, 0, 0, w, eave * 0.5);
    c.setSource(shade(a, 0.6));
    cairo_fill(cr);
}

// Draws bulbs along the top edge and down both sides, with none along the bottom. Each bulb is a
// soft glow 2.4 times its radius with a solid core painted on top.
void bulbRing(Canvas& c, double l, double t, double r, double b, double radius)
{
    cairo_t* cr = c.cr();
    // Spacing aims for 3.2 bulb radii between centres.
    const double step = radius * 3.2;
    auto bulb = [&](double x, double y) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius * 2.4);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.75, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.6, 0);
        cairo_arc(cr, x, y, radius * 2.4, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 0.96, 0.82);
        cairo_fill(cr);
    };
    // The top row's spacing is adjusted so that a whole number of gaps fits exactly between l and
    // r, which puts a bulb on both corners. With r - l = 400 and radius 9, the step is 28.8 and
    // 400 / 28.8 rounds to 14 gaps, giving 15 bulbs 28.57 apart. The + 1 lets the last bulb
    // survive rounding drift, and max(1.0, …) stops a very short row from dividing by zero.
    for (double x = l; x <= r + 1; x += (r - l) / std::max(1.0, std::round((r - l) / step)))
        bulb(x, t);
    // The side columns start one step below the top row, so the corner bulbs are not drawn twice.
    for (double y = t + step; y <= b; y += step) {
        bulb(l, y);
        bulb(r, y);
    }
}

// A mirror with the room's dim reflection in it, framed, on the wall.
void mirrorGlass(Canvas& c, double l, double t, double r, double b, const Rgba& frame, double border)
{
    cairo_t* cr = c.cr();
    // A shadow band below the frame, 1.5 border widths deep, is drawn first so the frame lies on
    // top of it.
    shadeBand(c, l, b, r, b + border * 1.5, 0.5);
    cairo_rectangle(cr, l, t, r - l, b - t);
    c.setSource(frame);
    cairo_fill(cr);
    // The fill consumed the frame's path, so the same rectangle is built again for the dark
    // outline.
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    // The glass is inset by border on every side and shaded diagonally, from light at the top left
    // to dark at the bottom right.
    cairo_pattern_t* p = cairo_pattern_create_linear(l, t, r, b);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.52, 0.52);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.28, 0.28, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.17, 0.18);
    cairo_rectangle(cr, l + border, t + border, r - l - 2 * border, b - t - 2 * border);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The room behind the viewer, dim in the glass: a lamp's glow and the
    // dark shapes of hanging clothes.
    cairo_save(cr);
    cairo_rectangle(cr, l + border, t + border, r - l - 2 * border, b - t - 2 * border);
    cairo_clip(cr);
    const double gx = l + (r - l) * 0.7, gy = t + (b - t) * 0.3;
    cairo_pattern_t* glow = cairo_pattern_create_radial(gx, gy, 0, gx, gy, (r - l) * 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.55, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.55, 0);
    cairo_set_source(cr, glow);
    // paint fills the whole clip region with the radial glow, centred at 70% across and 30% down
    // the glass and fading out at 35% of its width.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // The three tints are used in turn, chosen by k % 3.
    const double gown[3][3] = {{0.5, 0.2, 0.25}, {0.2, 0.25, 0.45}, {0.45, 0.4, 0.2}};
    int k = 0;
    // Shapes start at 12% of the width and repeat every 30%, at 12%, 42% and 72%. That makes three
    // shapes unless border exceeds 28% of the width, in which case fewer are drawn. Each shape is
    // 10% of the width at half height and flares to 28% of the width at the bottom edge.
    for (double x = l + (r - l) * 0.12; x < r - border; x += (r - l) * 0.3, ++k) {
        const double w = (r - l) * 0.1, top = t + (b - t) * 0.5;
        cairo_move_to(cr, x - w * 0.5, top);
        cairo_line_to(cr, x + w * 0.5, top);
        cairo_curve_to(cr, x + w * 1.2, top + (b - t) * 0.2, x + w * 1.3, b, x + w * 1.4, b);
        cairo_line_to(cr, x - w * 1.4, b);
        cairo_curve_to(cr, x - w * 1.3, b, x - w * 1.2, top + (b - t) * 0.2, x - w * 0.5, top);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, gown[k % 3][0], gown[k % 3][1], gown[k % 3][2], 0.22);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // A streak of light across the glass.
    cairo_move_to(cr, l + border + (r - l) * 0.15, t + border);
    cairo_line_to(cr, l + border + (r - l) * 0.32, t + border);
    cairo_line_to(cr, l + border, t + border + (b - t) * 0.45);
    cairo_line_to(cr, l + border, t + border + (b - t) * 0.25);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
}

void dressingMirror(Canvas& c, const G& g, const Rgba& wood)
{
    const double u = unitOf(g);
    // The frame is the wood colour lightened by 1.4, with a border of 26 * u.
    mirrorGlass(c, g.mirrorL, g.mirrorTop, g.mirrorR, g.mirrorBottom, shade(wood, 1.4), 26 * u);
    // The bulbs are inset by 13 * u, half the border, so they sit on the middle of the frame. The
    // columns stop 40 * u short of the bottom.
    bulbRing(c, g.mirrorL + 13 * u, g.mirrorTop + 13 * u, g.mirrorR - 13 * u, g.mirrorBottom - 40 * u, 9 * u);
}

// Three gilt-framed leaves, the side ones turned in, under a swag.
void tripleMirror(Canvas& c, const G& g, const Rgba& drape)
{
    cairo_t* cr = c.cr();
    // The centre leaf takes the middle 40% of the mirror span, from 0.3w to 0.7w, and starts 30 *
    // u lower than mirrorTop.
    const double u = unitOf(g), w = g.mirrorR - g.mirrorL, leaf = w * 0.4;
    const Rgba gilt = rgb(0xb08a3a);
    mirrorGlass(c, g.mirrorL + w * 0.3, g.mirrorTop + 30 * u, g.mirrorR - w * 0.3, g.mirrorBottom, gilt, 18 * u);
    for (int side = 0; side < 2; ++side) {
        // The left leaf runs from mirrorL - 0.04w to exactly the centre leaf's left edge, and the
        // right leaf from the centre leaf's right edge to mirrorR + 0.04w. They abut the centre
        // leaf without overlapping it and are shorter and darker, which reads as turned in.
        const double l = side ? g.mirrorR - w * 0.3 : g.mirrorL - leaf * 0.1;
        mirrorGlass(c, l, g.mirrorTop + 80 * u, l + w * 0.3 + leaf * 0.1, g.mirrorBottom - 20 * u, shade(gilt, 0.85),
                    16 * u);
    }
    // The bulbs ring only the centre leaf, inset by 9 * u, which is half of its 18 * u border.
    bulbRing(c, g.mirrorL + w * 0.3 + 9 * u, g.mirrorTop + 39 * u, g.mirrorR - w * 0.3 - 9 * u,
             g.mirrorBottom - 60 * u, 7 * u);
    // The swag over the whole, from a gilt pelmet.
    const double top = g.mirrorTop - 150 * u;
    cairo_move_to(cr, g.mirrorL - 80 * u, top);
    cairo_line_to(cr, g.mirrorR + 80 * u, top);
    cairo_line_to(cr, g.mirrorR + 80 * u, g.mirrorTop + 260 * u);
    cairo_curve_to(cr, g.mirrorR + 30 * u, g.mirrorTop + 120 * u, g.mirrorR, g.mirrorTop, g.mirrorR - 60 * u,
                   g.mirrorTop - 20 * u);
    cairo_curve_to(cr, g.mirrorR - w * 0.3, g.mirrorTop + 30 * u, g.mirrorL + w * 0.3, g.mirrorTop + 30 * u,
                   g.mirrorL + 60 * u, g.mirrorTop - 20 * u);
    cairo_curve_to(cr, g.mirrorL, g.mirrorTop, g.mirrorL - 30 * u, g.mirrorTop + 120 * u, g.mirrorL - 80 * u,
                   g.mirrorTop + 260 * u);
    cairo_close_path(cr);
    fillGradient(cr, g.mirrorL - 80 * u, g.mirrorR + 80 * u, shade(drape, 1.2), 0.5);
    // The pelmet is 24 * u deep and 10 * u wider than the swag on each side, drawn after the swag
    // so it covers the swag's top edge.
    cairo_rectangle(cr, g.mirrorL - 90 * u, top, w + 180 * u, 24 * u);
    fillGold(cr, top, top + 24 * u);
    // Discards whatever path remains after fillGold, so no later drawing picks it up.
    cairo_new_path(cr);
}

// Painted flats leaning on the back wall: a wood and a castle wall.
void flats(Canvas& c, const G& g, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    // Every fixture seeds its own generator with a different offset (+3, +5, +9, +11, +13), so
    // they do not repeat one another's random sequence from the same room seed.
    Rng rng(seed + 3);
    for (int k = 0; k < 2; ++k) {
        // The second flat is 260 * u further right and its top is 60 * u lower; it is drawn after
        // the first and so overlaps it. Each flat leans, its top edge shifted 30 * u to the right
        // of its foot.
        const double l = g.mirrorL - 80 * u + k * 260 * u, r = l + 360 * u, t = g.mirrorTop - 90 * u + k * 60 * u;
        const double b = g.floorY;
        cairo_save(cr);
        cairo_move_to(cr, l, b);
        cairo_line_to(cr, l + 30 * u, t);
        cairo_line_to(cr, r + 30 * u, t);
        cairo_line_to(cr, r, b);
        cairo_close_path(cr);
        // clip_preserve keeps the outline both as the clip for the picture and as the current path
        // for the sky fill that follows.
        cairo_clip_preserve(cr);
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, t, 0, b);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.42, 0.55, 0.66);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.78, 0.74, 0.58);
        cairo_set_source(cr, sky);
        cairo_fill(cr);
        cairo_pattern_destroy(sky);
        if (k == 0) {
            // Trees: trunks and round crowns in flat scene-painter's greens.
            for (int tr = 0; tr < 4; ++tr) {
                // Each trunk starts 60 * u below its crown's top and is b - top tall, so it runs
                // past the floor line; the clip trims it.
                const double x = l + 50 * u + tr * 90 * u, top = t + rng.range(60, 160) * u;
                cairo_rectangle(cr, x - 8 * u, top + 60 * u, 16 * u, b - top);
                cairo_set_source_rgb(cr, 0.3, 0.2, 0.12);
                cairo_fill(cr);
                for (int blob = 0; blob < 4; ++blob) {
                    cairo_arc(cr, x + rng.range(-40, 40) * u, top + rng.range(0, 90) * u, rng.range(36, 60) * u, 0,
                              2 * M_PI);
                    // Both crown greens take a random tint, so the blobs of one tree differ
                    // slightly.
                    cairo_set_source_rgb(cr, 0.2 + rng.range(0, 0.1), 0.34 + rng.range(0, 0.1), 0.16);
                    cairo_fill(cr);
                }
            }
        } else {
            // Castle wall with crenels and a gate.
            const double top = t + 140 * u;
            // The wall and its crenels extend 40 * u past r to fill the leaning top-right corner;
            // the clip trims the excess.
            cairo_rectangle(cr, l, top, r - l + 40 * u, b - top);
            cairo_set_source_rgb(cr, 0.56, 0.52, 0.46);
            cairo_fill(cr);
            for (double x = l; x < r + 40 * u; x += 60 * u) {
                cairo_rectangle(cr, x, top - 30 * u, 32 * u, 30 * u);
                cairo_set_source_rgb(cr, 0.56, 0.52, 0.46);
                cairo_fill(cr);
            }
            // Bricks are 60 * u by 40 * u, and odd rows shift by 30 * u, half a brick. All the
            // rectangles join one path, which is stroked once, so only the mortar lines show.
            for (double y = top + 30 * u; y < b; y += 40 * u)
                for (double x = l + ((int((y - top) / (40 * u)) % 2) * 30 * u); x < r + 40 * u; x += 60 * u) {
                    cairo_rectangle(cr, x, y, 60 * u, 40 * u);
                }
            cairo_set_line_width(cr, 2);
            cairo_set_source_rgba(cr, 0.2, 0.18, 0.16, 0.6);
            cairo_stroke(cr);
            // The gate is 120 * u wide, from l + 120 * u to l + 240 * u, with a round top of
            // radius 60 * u.
            cairo_move_to(cr, l + 120 * u, b);
            cairo_line_to(cr, l + 120 * u, top + 130 * u);
            cairo_arc(cr, l + 180 * u, top + 130 * u, 60 * u, M_PI, 0);
            cairo_line_to(cr, l + 240 * u, b);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.18, 0.14, 0.12);
            cairo_fill(cr);
        }
        // The clip is dropped before the timber edge is stroked. A clipped stroke would lose the
        // outer half of its 10 * u width.
        cairo_restore(cr);
        // The flat's timber edge.
        cairo_move_to(cr, l, b);
        cairo_line_to(cr, l + 30 * u, t);
        cairo_line_to(cr, r + 30 * u, t);
        cairo_line_to(cr, r, b);
        cairo_set_line_width(cr, 10 * u);
        cairo_set_source_rgb(cr, 0.45, 0.34, 0.2);
        cairo_stroke(cr);
    }
}

// Fly ropes from the grid above, sandbags on some, and the pin rail on
// the left wall where they are tied off.
void flyRopes(Canvas& c, const G& g, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    Rng rng(seed + 5);
    // The pin rail spans from the left edge to 40 * u past the table's left side, 22 * u tall. Its
    // pins stand every 26 * u and reach 30 * u above it.
    const double rail = g.mirrorTop + 40 * u;
    cairo_rectangle(cr, 0, rail, g.tableL + 40 * u, 22 * u);
    cairo_set_source_rgb(cr, 0.36, 0.26, 0.16);
    cairo_fill(cr);
    for (double x = 14 * u; x < g.tableL + 30 * u; x += 26 * u) {
        cairo_rectangle(cr, x, rail - 30 * u, 8 * u, 70 * u);
        cairo_set_source_rgb(cr, 0.55, 0.42, 0.26);
        cairo_fill(cr);
    }
    // The gap to the next rope is drawn again for each rope. The order of the rng calls matters:
    // adding or removing a draw shifts every later rope and sandbag.
    for (double x = 10 * u; x < c.width(); x += rng.range(70, 160) * u) {
        const double low = rng.range(g.mirrorTop, g.floorY - 200 * u);
        const double drift = rng.range(-10, 10) * u;
        cairo_move_to(cr, x, 0);
        // The two control points use opposite drifts, so each rope bows slightly in an S shape
        // from the top edge to its end at low.
        cairo_curve_to(cr, x + drift, low * 0.3, x - drift, low * 0.7, x, low);
        // The extra pixel keeps ropes visible when u is 0.5.
        cairo_set_line_width(cr, 4 * u + 1);
        cairo_set_source_rgb(cr, 0.6, 0.5, 0.32);
        cairo_stroke(cr);
        // Roughly half the ropes get a sandbag, a pouch hanging 50 * u below the rope's end.
        if (rng.chance(0.5)) {
            cairo_move_to(cr, x - 16 * u, low);
            cairo_curve_to(cr, x - 26 * u, low + 50 * u, x + 26 * u, low + 50 * u, x + 16 * u, low);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.5, 0.42, 0.3);
            cairo_fill(cr);
        }
    }
}

// The door flap of the tent tied back on the fair at night: strings of
// lamps and a carousel roof.
void tentDoor(Canvas& c, const G& g, const Rgba& a, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The doorway runs 40 * u inside the rail's ends, with its arched top at shelfY + 80 * u.
    const double u = unitOf(g), l = g.railL + 40 * u, r = g.railR - 40 * u, t = g.shelfY + 80 * u;
    cairo_move_to(cr, l, g.floorY);
    cairo_curve_to(cr, l, t + 80 * u, (l + r) / 2 - 60 * u, t, (l + r) / 2, t);
    cairo_curve_to(cr, (l + r) / 2 + 60 * u, t, r, t + 80 * u, r, g.floorY);
    cairo_close_path(cr);
    cairo_pattern_t* night = cairo_pattern_create_linear(0, t, 0, g.floorY);
    cairo_pattern_add_color_stop_rgb(night, 0, 0.05, 0.06, 0.16);
    cairo_pattern_add_color_stop_rgb(night, 1, 0.22, 0.16, 0.2);
    cairo_set_source(cr, night);
    // fill_preserve keeps the doorway outline as the path so the clip below can reuse it;
    // everything up to the restore is confined to the opening.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(night);
    cairo_save(cr);
    cairo_clip(cr);
    Rng rng(seed + 9);
    // A carousel's striped roof and the grass of the fairground.
    const double cx = (l + r) / 2 + 60 * u, cy = g.floorY - 180 * u;
    cairo_move_to(cr, cx, cy - 90 * u);
    cairo_line_to(cr, cx - 160 * u, cy);
    cairo_line_to(cr, cx + 160 * u, cy);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.55, 0.2, 0.16);
    cairo_fill(cr);
    // Each of the eight triangles is 20 * u wide at the base, on a 40 * u pitch. Even ones repeat
    // the roof colour, so only the odd, cream ones show as stripes.
    for (int k = 0; k < 8; ++k) {
        cairo_move_to(cr, cx, cy - 90 * u);
        cairo_line_to(cr, cx - 160 * u + k * 40 * u, cy);
        cairo_line_to(cr, cx - 140 * u + k * 40 * u, cy);
        cairo_close_path(cr);
        if (k % 2)
            cairo_set_source_rgb(cr, 0.85, 0.78, 0.6);
        else
            cairo_set_source_rgb(cr, 0.55, 0.2, 0.16);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, cx - 150 * u, cy, 300 * u, 120 * u);
    cairo_set_source_rgba(cr, 0.9, 0.7, 0.3, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, l, g.floorY - 60 * u, r - l, 60 * u);
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.08);
    cairo_fill(cr);
    // Two strings of lamps 90 * u apart, one every 22 * u. Each sags along a half sine to 30 * u
    // lower at the middle of the doorway, and each lamp has its own random green channel.
    for (int s = 0; s < 2; ++s) {
        const double y0 = t + (80 + s * 90) * u;
        for (double x = l; x < r; x += 22 * u) {
            const double y = y0 + 30 * u * std::sin((x - l) / (r - l) * M_PI);
            cairo_arc(cr, x, y, 4 * u + 1, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, rng.range(0.6, 0.95), 0.4, 0.9);
            cairo_fill(cr);
        }
    }
    // The clip is dropped so the flaps can spread past the doorway's edges.
    cairo_restore(cr);
    // The flaps, tied back.
    for (int side = 0; side < 2; ++side) {
        // d is -1 for the left flap and +1 for the right, so one path mirrors to both sides. Each
        // flap reaches 60 * u into the opening and bulges outward, pinched at floorY - 260 * u,
        // where the round tie is drawn.
        const double e = side ? r : l, d = side ? 1 : -1;
        cairo_move_to(cr, e - d * 40 * u, t - 40 * u);
        cairo_curve_to(cr, e + d * 60 * u, t + 120 * u, e + d * 10 * u, g.floorY - 300 * u, e + d * 30 * u,
                       g.floorY - 260 * u);
        cairo_curve_to(cr, e, g.floorY - 200 * u, e + d * 30 * u, g.floorY - 80 * u, e + d * 10 * u, g.floorY);
        cairo_line_to(cr, e - d * 60 * u, g.floorY);
        cairo_line_to(cr, e - d * 60 * u, t - 40 * u);
        cairo_close_path(cr);
        fillGradient(cr, e - 60 * u, e + 60 * u, a, 0.6);
        cairo_arc(cr, e + d * 22 * u, g.floorY - 260 * u, 10 * u, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.8, 0.62, 0.3);
        cairo_fill(cr);
    }
}

// A velvet banner with a moon and stars, on a pole.
void banner(Canvas& c, const G& g, const Rgba& velvet, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The banner hangs over the mirror's area. b is raised 60 * u so that the V point at the
    // bottom reaches mirrorBottom.
    const double u = unitOf(g), l = g.mirrorL, r = g.mirrorR, t = g.mirrorTop, b = g.mirrorBottom - 60 * u;
    cairo_move_to(cr, l, t);
    cairo_line_to(cr, r, t);
    cairo_line_to(cr, r, b);
    cairo_line_to(cr, (l + r) / 2, b + 60 * u);
    cairo_line_to(cr, l, b);
    cairo_close_path(cr);
    fillGradient(cr, l, r, velvet, 0.55);
    // The gold pole is 14 * u tall and 30 * u wider than the banner on each side.
    cairo_rectangle(cr, l - 30 * u, t - 12 * u, r - l + 60 * u, 14 * u);
    fillGold(cr, t - 12 * u, t + 2 * u);
    cairo_new_path(cr);
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    cairo_arc(cr, cx, cy, 90 * u, 0, 2 * M_PI);
    // A second circle offset by (40, -20) * u and drawn in the reverse direction. Under the
    // even-odd rule the overlap becomes a hole, which leaves a crescent.
    cairo_arc_negative(cr, cx + 40 * u, cy - 20 * u, 80 * u, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillGold(cr, cy - 90 * u, cy + 90 * u);
    cairo_new_path(cr);
    // The fill rule is part of cairo's state and would otherwise carry into later fills, so it is
    // set back to winding.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Rng rng(seed + 11);
    // Nine star positions are tried, and any within 110 * u of the moon's centre is skipped, so
    // fewer than nine may appear.
    for (int k = 0; k < 9; ++k) {
        const double x = rng.range(l + 30 * u, r - 30 * u), y = rng.range(t + 30 * u, b - 20 * u);
        if (std::hypot(x - cx, y - cy) < 110 * u)
            continue;
        const double s = rng.range(8, 16) * u;
        for (int p = 0; p < 10; ++p) {
            // Ten points, 36° apart and starting straight up, alternate between the outer radius s
            // and the inner radius 0.4 * s to make a five-pointed star.
            const double a = -M_PI / 2 + p * M_PI / 5, rr = p % 2 ? s * 0.4 : s;
            (p ? cairo_line_to : cairo_move_to)(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
        }
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.9, 0.76, 0.4);
        cairo_fill(cr);
    }
}

// Costumes on hangers: gowns, coats and a cape, in stage colours.
void costumeRail(Canvas& c, const G& g, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    const double hem = g.floorY - 10 * u;
    // The rail's uprights and bar.
    for (double x : {double(g.railL), double(g.railR)}) {
        // Each upright runs from the rail down to 30 * u below the floor line. The foot beneath it
        // reuses the colour already set.
        cairo_rectangle(cr, x - 6 * u, g.railY, 12 * u, g.floorY + 30 * u - g.railY);
        cairo_set_source_rgb(cr, 0.18, 0.16, 0.14);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 40 * u, g.floorY + 24 * u, 80 * u, 10 * u);
        cairo_fill(cr);
    }
    Rng rng(seed + 13);
    const int colours[] = {0x7a1a22, 0x1e3a6a, 0x2e5a2e, 0x6a4a8a, 0xb08a3a, 0x2a2a2e, 0x8a5a3a, 0xc8b8a0};
    // Garments are hung from left to right until x passes railR - 40 * u. The last one may
    // overhang that point.
    double x = g.railL + 40 * u;
    while (x < g.railR - 40 * u) {
        const Rgba cloth = rgb(colours[rng.between(0, 7)]);
        const double w = rng.range(70, 110) * u, top = g.railY + 26 * u;
        // Hems are clamped to 10 * u above the floor line.
        const double bottom = std::min(hem, top + rng.range(300, 440) * u);
        cairo_move_to(cr, x, g.railY);
        cairo_line_to(cr, x, top - 8 * u);
        cairo_set_line_width(cr, 3 * u);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_stroke(cr);
        const int kind = rng.between(0, 2);
        if (kind == 0) {
            // A gown: bodice, then a wide skirt.
            const double waist = top + (bottom - top) * 0.3;
            cairo_move_to(cr, x - w * 0.35, top);
            cairo_line_to(cr, x + w * 0.35, top);
            cairo_line_to(cr, x + w * 0.2, waist);
            cairo_curve_to(cr, x + w * 0.6, waist + 60 * u, x + w * 0.8, bottom - 40 * u, x + w * 0.85, bottom);
            cairo_line_to(cr, x - w * 0.85, bottom);
            cairo_curve_to(cr, x - w * 0.8, bottom - 40 * u, x - w * 0.6, waist + 60 * u, x - w * 0.2, waist);
            cairo_close_path(cr);
        } else if (kind == 1) {
            // A coat with tails.
            cairo_move_to(cr, x - w * 0.45, top);
            cairo_line_to(cr, x + w * 0.45, top);
            cairo_line_to(cr, x + w * 0.5, bottom - 60 * u);
            cairo_line_to(cr, x + w * 0.1, bottom);
            cairo_line_to(cr, x - w * 0.1, bottom);
            cairo_line_to(cr, x - w * 0.5, bottom - 60 * u);
            cairo_close_path(cr);
        } else {
            // A cape.
            cairo_move_to(cr, x - w * 0.2, top);
            cairo_line_to(cr, x + w * 0.2, top);
            cairo_curve_to(cr, x + w * 0.5, top + 80 * u, x + w * 0.6, bottom - 80 * u, x + w * 0.55, bottom);
            cairo_line_to(cr, x - w * 0.55, bottom);
            cairo_curve_to(cr, x - w * 0.6, bottom - 80 * u, x - w * 0.5, top + 80 * u, x - w * 0.2, top);
            cairo_close_path(cr);
        }
        // The gradient is set over 0.8 * w on each side of x, which covers the widest shapes (the
        // gown's hem at 0.85 * w darkens a little beyond it).
        fillGradient(cr, x - w * 0.8, x + w * 0.8, cloth, 0.55);
        // Folds and trim.
        for (int f = -1; f <= 1; ++f) {
            cairo_move_to(cr, x + f * w * 0.15, top + (bottom - top) * 0.35);
            cairo_line_to(cr, x + f * w * 0.4, bottom - 4 * u);
        }
        cairo_set_line_width(cr, 3 * u);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_stroke(cr);
        cairo_move_to(cr, x - w * 0.3, top + 4 * u);
        cairo_line_to(cr, x, top + 40 * u);
        cairo_line_to(cr, x + w * 0.3, top + 4 * u);
        cairo_set_line_width(cr, 4 * u);
        cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.8);
        cairo_stroke(cr);
        // The step is only 55–80% of the garment's width, so neighbours overlap and later ones are
        // drawn over earlier ones.
        x += w * rng.range(0.55, 0.8);
    }
    // The bar is drawn after the garments so it covers the tops of the hanger wires.
    cairo_rectangle(cr, g.railL - 10 * u, g.railY - 5 * u, g.railR - g.railL + 20 * u, 10 * u);
    cairo_set_source_rgb(cr, 0.62, 0.6, 0.56);
    cairo_fill(cr);
}

// The shelf over the rail; in the tent a board hung on ropes from the pole.
void shelf(Canvas& c, const G& g, const Rgba& wood, bool hung, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    // A hung shelf gets two ropes from the top edge down to just below the board, 30 * u in from
    // each end. Otherwise it gets two triangular brackets under the board.
    if (hung) {
        for (double x : {g.shelfL + 30.0 * u, g.shelfR - 30.0 * u}) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, g.shelfY + 10 * u);
        }
        cairo_set_line_width(cr, 4 * u + 1);
        cairo_set_source_rgb(cr, 0.6, 0.5, 0.3);
        cairo_stroke(cr);
    } else {
        for (double x : {g.shelfL + 40.0 * u, g.shelfR - 60.0 * u}) {
            cairo_move_to(cr, x, g.shelfY + 26 * u);
            cairo_line_to(cr, x + 16 * u, g.shelfY + 26 * u);
            cairo_line_to(cr, x + 16 * u, g.shelfY + 90 * u);
            cairo_close_path(cr);
            c.setSource(shade(wood, 0.8));
            cairo_fill(cr);
        }
    }
    paintBoard(c, g.shelfL, g.shelfR, g.shelfY, 10 * u, 16 * u, wood, seed + 15);
}

// The table: a fringed cloth to the floor in the tent, a skirted dressing
// table in the dressing rooms, bare boards backstage.
void table(Canvas& c, const G& g, Stage stage, const Rgba& wood, const Rgba& cloth, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g), l = g.tableL, r = g.tableR;
    // One grain texture is used for every wooden part of the table, always anchored at (l,
    // tableBack), so the legs, top and apron show continuous grain. It is 40 px larger than the
    // table in each direction.
    const Canvas top = woodTexture(int(r - l) + 40, int(g.tableFoot - g.tableBack) + 40, seed + 17, wood, false);
    shadeBand(c, l, g.floorY - 6, r, g.floorY + 50 * u, 0.4);
    if (stage == Stage::Backstage) {
        // Trestle legs, 36 * u wide, run from the front edge down to the table's foot.
        for (double x : {l + 20 * u, r - 60 * u}) {
            cairo_rectangle(cr, x, g.tableFront, 36 * u, g.tableFoot - g.tableFront);
            fillWithTexture(cr, top, l, g.tableBack);
            cairo_new_path(cr);
        }
        // Trestle braces.
        cairo_move_to(cr, l + 40 * u, g.tableFront + 40 * u);
        cairo_line_to(cr, r - 40 * u, g.tableFoot - 40 * u);
        cairo_move_to(cr, r - 40 * u, g.tableFront + 40 * u);
        cairo_line_to(cr, l + 40 * u, g.tableFoot - 40 * u);
        cairo_set_line_width(cr, 14 * u);
        c.setSource(shade(wood, 0.8));
        cairo_stroke(cr);
    }
    // The top narrows by 16 * u at each side of its back edge, for perspective.
    cairo_move_to(cr, l + 16 * u, g.tableBack);
    cairo_line_to(cr, r - 16 * u, g.tableBack);
    cairo_line_to(cr, r, g.tableFront);
    cairo_line_to(cr, l, g.tableFront);
    cairo_close_path(cr);
    if (stage == Stage::Tent) {
        c.setSource(cloth);
        cairo_fill(cr);
    } else {
        fillWithTexture(cr, top, l, g.tableBack);
        cairo_new_path(cr);
    }
    // Backstage tables stop here, with a 22 * u apron and a 3 px highlight along the front edge:
    // no skirt, band or fringe.
    if (stage == Stage::Backstage) {
        cairo_rectangle(cr, l, g.tableFront, r - l, 22 * u);
        fillWithTexture(cr, top, l, g.tableBack);
        cairo_new_path(cr);
        cairo_rectangle(cr, l, g.tableFront, r - l, 3);
        c.setSource(shade(wood, 1.5));
        cairo_fill(cr);
        return;
    }
    // A cloth or skirt from the edge down to the floor, in folds.
    const double foot = g.tableFoot;
    cairo_move_to(cr, l, g.tableFront);
    cairo_line_to(cr, r, g.tableFront);
    // The skirt flares 10 * u outward on each side. Its hem is built from right to left in 40 * u
    // scallops that dip 8 * u, and close_path returns it to the table's front-left corner.
    cairo_line_to(cr, r + 10 * u, foot);
    for (double x = r + 10 * u; x > l - 10 * u; x -= 40 * u)
        cairo_curve_to(cr, x - 10 * u, foot + 8 * u, x - 30 * u, foot + 8 * u, x - 40 * u, foot);
    cairo_close_path(cr);
    const Rgba skirt = stage == Stage::Tent ? cloth : shade(cloth, 0.9);
    c.setSource(skirt);
    cairo_fill(cr);
    for (double x = l + 20 * u; x < r; x += 40 * u) {
        cairo_move_to(cr, x, g.tableFront + 10 * u);
        cairo_line_to(cr, x + (x - (l + r) / 2) * 0.03, foot);
    }
    cairo_set_line_width(cr, 8 * u);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_stroke(cr);
    // Gold fringe (tent) or a ribbon (dressing table) under the edge.
    const double band = g.tableFront + (stage == Stage::Tent ? 0 : 2 * u);
    cairo_rectangle(cr, l, band, r - l, 14 * u);
    fillGold(cr, band, band + 14 * u);
    cairo_new_path(cr);
    if (stage == Stage::Tent) {
        // A tassel every 8 * u, hanging 26 * u below the band.
        for (double x = l; x < r; x += 8 * u) {
            cairo_move_to(cr, x, band + 14 * u);
            cairo_line_to(cr, x, band + 40 * u);
        }
        cairo_set_line_width(cr, 3 * u);
        cairo_set_source_rgb(cr, 0.75, 0.58, 0.25);
        cairo_stroke(cr);
    }
}

// The trunk: a strapped travelling trunk, or a buttoned ottoman.
void trunk(Canvas& c, const G& g, bool ottoman, const Rgba& wood, const Rgba& velvet, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g), l = g.trunkL, r = g.trunkR, back = g.trunkBack, front = g.trunkFront;
    const double foot = g.trunkFoot;
    // The floor shadow is drawn first, so both the ottoman and the trunk stand on it.
    shadeBand(c, l - 20 * u, foot - 10 * u, r + 20 * u, foot + 20 * u, 0.55);
    if (ottoman) {
        cairo_move_to(cr, l + 10 * u, back);
        // The seat's back edge bows upward by 20 * u at its control points. The sides stop 30 * u
        // above the foot to leave room for the feet.
        cairo_curve_to(cr, l + 60 * u, back - 20 * u, r - 60 * u, back - 20 * u, r - 10 * u, back);
        cairo_line_to(cr, r, front);
        cairo_line_to(cr, r, foot - 30 * u);
        cairo_line_to(cr, l, foot - 30 * u);
        cairo_line_to(cr, l, front);
        cairo_close_path(cr);
        fillGradient(cr, l, r, velvet, 0.6);
        // Buttons sit on a 60 * u by 50 * u grid, with alternate rows shifted by 30 * u.
        for (double x = l + 40 * u; x < r - 20 * u; x += 60 * u)
            for (double y = front + 30 * u; y < foot - 50 * u; y += 50 * u) {
                cairo_arc(cr, x + (int((y - front) / (50 * u)) % 2) * 30 * u, y, 5 * u, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.8);
                cairo_fill(cr);
            }
        cairo_move_to(cr, l, front);
        cairo_line_to(cr, r, front);
        cairo_set_line_width(cr, 6 * u);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
        // Turned feet.
        for (double x : {l + 20 * u, r - 50 * u}) {
            cairo_rectangle(cr, x, foot - 30 * u, 30 * u, 30 * u);
            fillGold(cr, foot - 30 * u, foot);
            cairo_new_path(cr);
        }
        return;
    }
    // One texture, anchored at (l, back), serves both the lid and the front so their grain lines
    // up.
    const Canvas grain = woodTexture(int(r - l) + 4, int(foot - back) + 4, seed + 19, shade(wood, 1.2), false);
    // Lid from above, then the front.
    cairo_move_to(cr, l + 14 * u, back);
    cairo_line_to(cr, r - 14 * u, back);
    cairo_line_to(cr, r, front);
    cairo_line_to(cr, l, front);
    cairo_close_path(cr);
    fillWithTexture(cr, grain, l, back);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, front, r - l, foot - front);
    fillWithTexture(cr, grain, l, back);
    cairo_new_path(cr);
    // The front is darkened by a 25% black wash over the texture, which separates it from the lid.
    cairo_rectangle(cr, l, front, r - l, foot - front);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    // Leather straps, brass corners and the lock plate.
    for (double x : {l + (r - l) * 0.22, r - (r - l) * 0.22 - 30 * u}) {
        cairo_rectangle(cr, x, back + 2, 30 * u, foot - back - 2);
        cairo_set_source_rgb(cr, 0.32, 0.2, 0.1);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 4 * u, front + 30 * u, 22 * u, 18 * u);
        fillBrass(cr, front + 30 * u, front + 48 * u);
        cairo_new_path(cr);
    }
    // A brass plate 30 * u square on each of the four front corners.
    for (double x : {l, r - 30 * u})
        for (double y : {front, foot - 30 * u}) {
            cairo_rectangle(cr, x, y, 30 * u, 30 * u);
            fillBrass(cr, y, y + 30 * u);
            cairo_new_path(cr);
        }
    cairo_rectangle(cr, (l + r) / 2 - 20 * u, front + 4 * u, 40 * u, 44 * u);
    fillBrass(cr, front, front + 48 * u);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, front + 50 * u, r - l, 6 * u);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
}

// A patterned rug on the floor in front.
void rug(Canvas& c, const G& g, const Rgba& colour, const Rgba& border)
{
    cairo_t* cr = c.cr();
    // The rug runs from 90 * u below the floor line to the bottom of the canvas and widens
    // downward for perspective.
    const double u = unitOf(g), t = g.floorY + 90 * u, b = c.height();
    cairo_move_to(cr, 200 * u, t);
    cairo_line_to(cr, c.width() - 200 * u, t);
    cairo_line_to(cr, c.width() - 40 * u, b);
    cairo_line_to(cr, 40 * u, b);
    cairo_close_path(cr);
    c.setSource(border);
    cairo_fill(cr);
    // The field is inset from the border by 20 * u at the top and by 60 * u at the bottom corners.
    cairo_move_to(cr, 240 * u, t + 20 * u);
    cairo_line_to(cr, c.width() - 240 * u, t + 20 * u);
    cairo_line_to(cr, c.width() - 100 * u, b);
    cairo_line_to(cr, 100 * u, b);
    cairo_close_path(cr);
    c.setSource(colour);
    cairo_fill(cr);
    // A row of diamonds 80 * u across, one every 120 * u, centred 120 * u below the rug's top
    // edge, in the border colour at 70% alpha.
    for (double x = 300 * u; x < c.width() - 300 * u; x += 120 * u) {
        const double y = t + 120 * u;
        cairo_move_to(cr, x, y - 40 * u);
        cairo_line_to(cr, x + 40 * u, y);
        cairo_line_to(cr, x, y + 40 * u);
        cairo_line_to(cr, x - 40 * u, y);
        cairo_close_path(cr);
        c.setSource(Rgba{border.r, border.g, border.b, 0.7});
        cairo_fill(cr);
    }
}

}  // namespace

const TheatreGeometry& theatreGeometry(const RoomLayout& layout)
{
    // Only the layout's height chooses the geometry: below 800 gives THEATRE_WIDE, otherwise
    // THEATRE_HIDDEN.
    return layout.h < 800 ? THEATRE_WIDE : THEATRE_HIDDEN;
}

Canvas paintTheatreRoom(const RoomPreset& p, uint64_t seed, const RoomLayout& layout)
{
    // The layout's height picks the geometry, but the canvas is sized from the layout's own width
    // and height.
    const G& g = theatreGeometry(layout);
    const Stage stage = stageOf(p.name);
    Canvas c(layout.w, layout.h);
    const Rgba wall = rgb(p.wall), pattern = rgb(p.wallPattern), wood = rgb(p.shelf);
    // The back wall is painted first, then the floor, then the fixtures, and the table and trunk
    // last, so they overlap what stands behind them.
    switch (stage) {
    case Stage::Tent:
        tentCanvas(c, g, wall, shade(pattern, 0.8), seed);
        break;
    case Stage::Backstage:
        // Wall style 1 is replaced by style 2 backstage; every other style passes through
        // unchanged.
        paintBackWall(c, p.wallStyle == 1 ? 2 : p.wallStyle, shade(wall, 0.8), g.floorY, seed);
        break;
    default:
        stripedPaper(c, g, wall, pattern, seed);
        break;
    }
    paintFloorBoards(c, p.floorStyle, rgb(p.floor), g.floorY, seed);
    // The seed picks which way round some fixtures face.
    switch (stage) {
    case Stage::Tent:
        rug(c, g, shade(wall, 1.1), shade(pattern, 0.7));
        banner(c, g, shade(wall, 1.6), seed);
        tentDoor(c, g, shade(pattern, 0.8), seed);
        // The pole.
        {
            cairo_t* cr = c.cr();
            // The pole stands midway between the table's right side and the rail's left end. It is
            // drawn after the doorway so it appears in front of it.
            const double u = unitOf(g), x = (g.tableR + g.railL) / 2.0;
            cairo_rectangle(cr, x - 14 * u, 0, 28 * u, g.floorY + 20 * u);
            fillWithTexture(cr, woodTexture(int(30 * u) + 2, g.floorY + 30, seed + 21, wood, true), x - 14 * u, 0);
            cairo_new_path(cr);
        }
        shelf(c, g, wood, true, seed);
        break;
    case Stage::Backstage:
        flats(c, g, seed);
        flyRopes(c, g, seed);
        costumeRail(c, g, seed);
        shelf(c, g, wood, false, seed);
        break;
    case Stage::Green:
        tripleMirror(c, g, pattern);
        costumeRail(c, g, seed);
        shelf(c, g, wood, false, seed);
        break;
    case Stage::Dressing:
        dressingMirror(c, g, wood);
        costumeRail(c, g, seed);
        shelf(c, g, wood, false, seed);
        break;
    }
    // The cloth is darkened to 0.7 for the tent and lightened to 1.1 elsewhere; table() darkens
    // the dressing-room skirt by a further 0.9.
    table(c, g, stage, wood, stage == Stage::Tent ? shade(pattern, 0.7) : shade(pattern, 1.1), seed);
    // Only the green room gets the ottoman, upholstered in the raw pattern colour; every other
    // kind gets the strapped trunk.
    trunk(c, g, stage == Stage::Green, wood, pattern, seed);
    return c;
}

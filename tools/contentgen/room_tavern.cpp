// The tavern painter: ceiling joists and a cross beam, a back wall of
// plaster and timber, boards or stone, a leaded window, a fixture on each
// side and a trestle table or a billiard table in front (room_tavern.h).
#include "room_tavern.h"

#include "paint.h"
#include "room_timber.h"

#include <algorithm>
#include <cmath>
#include <string>

// Pixel positions for the hidden-object canvas, grouped as the row comments say. paintTavernRoom
// uses this set unless the layout is more than twice as wide as it is tall. Every fixed size
// elsewhere in this file is drawn at scale k = 1 for it.
const TavernGeometry TAVERN_HIDDEN = {
    70,  135, 720,      // ceiling, beam, floor
    30,  460,           // side box
    430, 500,           // mantel, fire opening
    410, 125,           // stillage board, cask
    {290, 420}, 600,    // bar shelves, counter
    640, 200, 600,      // cue rack shelf, marker's board, sideboard
    495, 717, 200, 430, // window
    220, 990, 850, 900, 990,
    230, 980, 790, 890,
};

// The same fields for the wide canvas. Here k = 330 / 720 ≈ 0.458, so a 46-pixel joist on the
// hidden canvas comes out about 21 pixels wide. Positions themselves come from this table, not
// from scaling.
const TavernGeometry TAVERN_WIDE = {
    28,  52,  330,
    20,  380,
    200, 230,
    200, 62,
    {130, 200}, 290,
    300, 80,  290,
    470, 754, 80,  200,
    120, 1100, 400, 450, 0,
    200, 1020, 380, 440,
};

namespace {

// Fixtures that can fill a side box of the back wall. Only the cueroom plan uses CueRack and
// Marker; the seeded plan draws only from the first three.
enum class Side { Hearth, Stillage, Bar, CueRack, Marker };

// Which fixture stands in each side box, and whether the front holds a billiard table instead of a
// trestle table. The right fixture is painted mirrored.
struct Plan {
    Side left, right;
    bool billiards;
};

// Each room of an inn its own furniture, so rooms of one case differ.
Plan planOf(const std::string& name, uint64_t seed)
{
    // Named rooms get fixed plans, matched by exact string comparison. Any other name falls
    // through to the seeded choice below.
    if (name == "cueroom")
        return {Side::CueRack, Side::Marker, true};
    if (name == "taproom")
        return {Side::Hearth, Side::Bar, false};
    if (name == "tavernroom")
        return {Side::Hearth, Side::Stillage, false};
    if (name == "anchorback")
        return {Side::Stillage, Side::Bar, false};
    if (name == "cellartap")
        return {Side::Bar, Side::Stillage, false};
    if (name == "blueanchor")
        return {Side::Bar, Side::Hearth, false};
    // Seeded plan: a picks the left fixture, and the right index is a + 1 or a + 2 modulo 3, so it
    // never equals a and the two sides always differ. For example, a = 2 with a second draw of 1
    // gives (2 + 1 + 1) % 3 = 1: Bar on the left, Stillage on the right.
    const Side sides[] = {Side::Hearth, Side::Stillage, Side::Bar};
    // The offset 101 is one that no painter in this file adds to its seed, including the right
    // side's seed + 7.
    Rng rng(seed + 101);
    const int a = rng.between(0, 2);
    return {sides[a], sides[(a + 1 + rng.between(0, 1)) % 3], false};
}

// Only adds a rectangle to the current path; the caller's next fill or stroke consumes it. Several
// rect calls before one fill therefore merge into one path, which the window frame relies on.
void rect(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
}

// Fills the current path with the texture, then forgets the path.
void fillTexture(cairo_t* cr, const Canvas& t)
{
    fillWithTexture(cr, t, 0, 0);
    cairo_new_path(cr);
}

// Rough stones in courses between l..r and t..b.
void stones(Canvas& c, double l, double t, double r, double b, double course, const Rgba& base, uint64_t seed)
{
    cairo_t* cr = c.cr();
    Rng rng(seed);
    // Each course is `course` pixels tall and starts up to one course left of l, so vertical
    // joints stagger from row to row. Stones are 1.1 to 2.2 courses wide: 50.6 to 101.2 px for a
    // 46 px course.
    for (double y = t; y < b; y += course) {
        double x = l - rng.range(0, course);
        while (x < r) {
            const double w = rng.range(course * 1.1, course * 2.2);
            // Clip the stone to the box; the last course is cut short at b.
            const double x0 = std::max(l, x), x1 = std::min(r, x + w), y1 = std::min(b, y + course);
            // Each stone is inset 2 px on every side, leaving a 4 px joint where the caller's
            // darker base shows through. A piece 4 px wide or less would have no face, so it is
            // skipped.
            if (x1 - x0 > 4) {
                roundedRect(cr, x0 + 2, y + 2, x1 - x0 - 4, y1 - y - 4, course * 0.25);
                // Each stone gets its own brightness, between 75% and 115% of base.
                fillRgba(cr, shade(base, rng.range(0.75, 1.15)));
                // A faint warm 3 px highlight along the stone's top edge.
                cairo_rectangle(cr, x0 + 2, y + 2, x1 - x0 - 4, 3);
                cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.12);
                cairo_fill(cr);
            }
            x += w;
        }
    }
}

void paintCeiling(Canvas& c, const TavernGeometry& g, const Rgba& wood, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const int w = c.width();
    // Board texture for the band above the beam's bottom edge; the joists and beam drawn after it
    // cover most of it.
    const Canvas boards = woodTexture(w, g.beamBottom + 40, seed + 1, shade(wood, 0.55), false);
    rect(cr, 0, 0, w, g.beamBottom);
    fillTexture(cr, boards);
    // Joists seen end on, running into the room.
    for (double x = 40 * k; x < w; x += 170 * k) {
        // Joists every 170k from 40k in, 46k wide, reaching 20k past ceilingY. The cross beam
        // painted next overlaps their lower ends.
        rect(cr, x, 0, 46 * k, g.ceilingY + 20 * k);
        fillWood(cr, seed + 2, shade(wood, 0.7), true);
        rect(cr, x, g.ceilingY + 12 * k, 46 * k, 8 * k);
        fillRgba(cr, rgb(0x000000, 0.35));
    }
    // The cross beam, adze-marked, with its shadow on the wall.
    rect(cr, 0, g.ceilingY, w, g.beamBottom - g.ceilingY);
    fillWood(cr, seed + 3, shade(wood, 0.8), false);
    // Forty random adze cuts inside the beam, kept 6 px clear of its edges. They are gathered into
    // one path and stroked together below, so all share one width and colour.
    Rng rng(seed + 4);
    for (int n = 0; n < 40; ++n) {
        const double x = rng.range(0, w), y = rng.range(g.ceilingY + 6, g.beamBottom - 6);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(20, 60) * k, y + rng.range(-2, 2));
    }
    cairo_set_line_width(cr, 2 * k);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_stroke(cr);
    // Lit strip along the beam's top edge.
    rect(cr, 0, g.ceilingY, w, 5 * k);
    fillRgba(cr, shade(wood, 1.3));
    // The beam's shadow falls on the wall, which paintTavernRoom paints before the ceiling.
    shadeUnder(cr, 0, w, g.beamBottom, 26 * k, 0.5);
}

void paintWall(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const int w = c.width();
    // Timber is the shelf colour at 80%. wallStyle 2 means stone, 1 means boards, and any other
    // value means timber framing over plaster.
    const Rgba base = rgb(p.wall), timber = shade(rgb(p.shelf), 0.8);
    Noise n(seed + 5);
    // Stone walls return early, so they get neither the smoke gradient nor the low boarding.
    if (p.wallStyle == 2) {
        // Whitewashed stone, the wash worn through in patches.
        rect(cr, 0, g.beamBottom, w, g.floorY - g.beamBottom);
        // This half-bright base is what shows through the joints stones() leaves.
        fillRgba(cr, shade(base, 0.5));
        stones(c, 0, g.beamBottom, w, g.floorY, 46 * k, base, seed + 6);
        return;
    }
    // Plaster for the full height down to floorY: base mixed 45% toward a cream, then brightened
    // by large fbm blotches and fine noise. The ceiling later covers its top.
    const Canvas plaster = makeTexture(w, g.floorY, [&](double x, double y) {
        const double blotch = n.fbm(x / 120, y / 120, 4), fine = n.at(x / 3, y / 3);
        return shade(mixColour(base, rgb(0xe8dcc0), 0.45), 0.78 + 0.3 * blotch + 0.06 * fine);
    });
    c.draw(plaster, 0, 0);
    if (p.wallStyle == 1) {
        // Boarded: planks with dark joints.
        c.draw(woodTexture(w, g.floorY, seed + 7, base, true), 0, 0, 1.0, 0.85);
        // Dark joints every 80k across the boards.
        for (double x = 0; x < w; x += 80 * k) {
            rect(cr, x, g.beamBottom, 3, g.floorY - g.beamBottom);
            fillRgba(cr, rgb(0x000000, 0.45));
        }
    } else {
        // Timber framing: posts, a rail and braces, dark against the plaster.
        const double rail = g.beamBottom + (g.floorY - g.beamBottom) * 0.62;
        // Four posts: one at each edge and two at 37% and 63% of the width.
        for (double x : {0.0, w * 0.37, w * 0.63, w - 34 * k}) {
            rect(cr, x, g.beamBottom, 34 * k, g.floorY - g.beamBottom);
            fillWood(cr, seed + 8, timber, true);
        }
        rect(cr, 0, rail, w, 26 * k);
        fillWood(cr, seed + 8, timber, false);
        // One brace beside each edge post, starting at the post's inner face on the rail.
        for (double x : {34 * k, w - 34 * k}) {
            // Braces lean inward: rightward from the left post, leftward from the right one.
            const double dir = x < w / 2 ? 1 : -1;
            cairo_move_to(cr, x, rail);
            // The brace is a parallelogram 36k wide along both the rail and the beam, rising 160k
            // inward from rail to beam.
            cairo_line_to(cr, x + dir * 160 * k, g.beamBottom);
            cairo_line_to(cr, x + dir * 196 * k, g.beamBottom);
            cairo_line_to(cr, x + dir * 36 * k, rail);
            cairo_close_path(cr);
            fillWood(cr, seed + 8, timber, true);
        }
    }
    // Smoke-darkened towards the ceiling.
    cairo_pattern_t* smoke = cairo_pattern_create_linear(0, g.beamBottom, 0, g.beamBottom + 200 * k);
    // Fades from 55% opacity at the beam to clear 200k below it.
    cairo_pattern_add_color_stop_rgba(smoke, 0, 0.1, 0.07, 0.03, 0.55);
    cairo_pattern_add_color_stop_rgba(smoke, 1, 0.1, 0.07, 0.03, 0);
    rect(cr, 0, g.beamBottom, w, 200 * k);
    cairo_set_source(cr, smoke);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so the pattern can be released right after the
    // fill.
    cairo_pattern_destroy(smoke);
    // Low boarding along the floor.
    const double dado = g.floorY - 90 * k;
    // Boarding 90k tall above the floor line.
    rect(cr, 0, dado, w, g.floorY - dado);
    fillWood(cr, seed + 9, rgb(p.wainscot), true);
    // A lighter 12k cap straddling the boarding's top edge.
    rect(cr, 0, dado - 6 * k, w, 12 * k);
    fillRgba(cr, shade(rgb(p.wainscot), 1.25));
}

void paintFloor(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    // h is the floor's height below floorY.
    const int w = c.width(), h = c.height() - g.floorY;
    // floorStyle 0 gives boards; any other value gives flagstones.
    if (p.floorStyle == 0) {
        // Wide worn boards running across the room.
        c.draw(woodTexture(w, h, seed + 11, rgb(p.floor), false), 0, g.floorY);
        // Seams start 30k apart and each gap grows 18%, so boards widen toward the viewer. At k =
        // 1 they fall at 720, 750, 785.4, 827.2 and so on, and all are stroked at once below.
        for (double y = g.floorY, step = 30 * k; y < c.height(); y += step, step *= 1.18) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_stroke(cr);
    } else {
        // Big flags, larger towards the viewer.
        Noise n(seed + 12);
        c.draw(makeTexture(w, h, [&](double x, double y) {
                   return shade(rgb(p.floor), 0.75 + 0.4 * n.fbm(x / 50, y / 50, 4));
               }),
               0, g.floorY);
        Rng rng(seed + 13);
        double y = g.floorY, step = 40 * k;
        // Rows start 40k deep and grow 35% each. Every row has a seam across and joints spaced 1.8
        // to 2.6 row depths apart, starting at a random offset.
        for (int row = 0; y < c.height(); ++row, y += step, step *= 1.35) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
            for (double x = rng.range(0, step * 2); x < w; x += step * rng.range(1.8, 2.6)) {
                cairo_move_to(cr, x, y);
                // Each joint leans away from the centre by a tenth of its distance from it, so a
                // joint 400 px right of centre ends 40 px further right. The joints fan out toward
                // the viewer.
                cairo_line_to(cr, x + (x - w / 2) * 0.1, y + step);
            }
        }
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0.08, 0.06, 0.04, 0.55);
        cairo_stroke(cr);
    }
    // Shadow along the foot of the wall.
    shadeUnder(cr, 0, w, g.floorY, 20 * k, 0.5);
}

void paintWindow(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    // The glass is inset 16k from the window's sides and stops 8k above the sill.
    const double l = g.windowL + 16 * k, r = g.windowR - 16 * k, t = g.windowTop, b = g.sillY - 8 * k;
    const Rgba sky = rgb(p.sky);
    // The glass is darker at the top and brighter toward the sill. cairo clamps the components
    // that are scaled above 1.
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, t, 0, b);
    cairo_pattern_add_color_stop_rgb(glass, 0, sky.r * 0.7, sky.g * 0.7, sky.b * 0.8);
    cairo_pattern_add_color_stop_rgb(glass, 1, sky.r * 1.3, sky.g * 1.2, sky.b);
    rect(cr, l, t, r - l, b - t);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    // Bottle-green roundels of old glass, lit unevenly.
    Rng rng(seed + 14);
    const double pane = 26 * k;
    // Clip to the glass so roundels and lattice lines that run past it stay off the frame; the
    // restore below removes the clip.
    cairo_save(cr);
    rect(cr, l, t, r - l, b - t);
    cairo_clip(cr);
    // One roundel per 26k grid cell, with radius 0.3 of the cell and its own random opacity.
    for (double y = t; y < b; y += pane)
        for (double x = l; x < r; x += pane) {
            cairo_arc(cr, x + pane / 2, y + pane / 2, pane * 0.3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.6, 0.75, 0.55, rng.range(0.08, 0.25));
            cairo_fill(cr);
        }
    // Lead cames: a diamond lattice.
    for (double d = -(b - t); d < r - l + (b - t); d += pane) {
        // Diagonals at 45 degrees, one pane apart. Offsets start a full glass height left of l, so
        // lines entering through the top or bottom edge still cover the corners.
        cairo_move_to(cr, l + d, t);
        cairo_line_to(cr, l + d + (b - t), b);
        cairo_move_to(cr, l + d, b);
        cairo_line_to(cr, l + d + (b - t), t);
    }
    cairo_set_line_width(cr, 2 * k);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.12, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Frame with a middle mullion, deep reveal, and the sill.
    rect(cr, g.windowL, t - 16 * k, g.windowR - g.windowL, b - t + 16 * k);
    rect(cr, l, t, r - l, b - t);
    // The outer and glass rectangles are in one path. Filled even-odd, they leave a frame 16k wide
    // on the sides and top and none along the bottom, where the sill goes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWood(cr, seed + 15, shade(rgb(p.shelf), 0.9), true);
    // Back to the default rule so later fills on this canvas are unaffected.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    rect(cr, (l + r) / 2 - 7 * k, t, 14 * k, b - t);
    fillWood(cr, seed + 15, shade(rgb(p.shelf), 0.9), true);
    // Sill 20k deep and 10k wider than the frame on each side, with a lit top and a shadow below.
    rect(cr, g.windowL - 10 * k, g.sillY, g.windowR - g.windowL + 20 * k, 20 * k);
    fillWood(cr, seed + 16, rgb(p.shelf), false);
    rect(cr, g.windowL - 10 * k, g.sillY, g.windowR - g.windowL + 20 * k, 4 * k);
    fillRgba(cr, shade(rgb(p.shelf), 1.5));
    shadeUnder(cr, g.windowL - 10 * k, g.windowR + 10 * k, g.sillY + 20 * k, 14 * k, 0.5);
}

// A beam or board with a lit top edge and a shadow under it.
void plank(Canvas& c, double l, double r, double top, double thick, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    rect(cr, l, top, r - l, thick);
    fillWood(cr, seed, wood, false);
    // The highlight is 18% of the thickness but at least 3 px: a 30 px mantel gets 5.4 px, a 14 px
    // shelf gets 3.
    rect(cr, l, top, r - l, std::max(3.0, thick * 0.18));
    fillRgba(cr, shade(wood, 1.45));
    // Shadow 0.6 of the thickness below the board.
    shadeUnder(cr, l, r, top + thick, thick * 0.6, 0.5);
}

void paintHearth(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    // Chimney breast inset 20k inside the side box, running from the beam to the floor, with a
    // dark base under the stones.
    const double l = g.sideL + 20 * k, r = g.sideR - 20 * k;
    rect(cr, l, g.beamBottom, r - l, g.floorY - g.beamBottom);
    fillRgba(cr, rgb(0x3a342c));
    stones(c, l, g.beamBottom, r, g.floorY, 40 * k, rgb(0x8a8070), seed + 20);
    // The opening: black soot, an arch of fire-bricks, logs and flame.
    const double ol = l + 60 * k, orr = r - 60 * k, ot = g.fireTop, ob = g.floorY;
    // Opening 60k in from the breast's sides, from fireTop down to the floor.
    cairo_move_to(cr, ol, ob);
    cairo_line_to(cr, ol, ot + 40 * k);
    // Both control points sit at fireTop, so the arch's crown reaches only fireTop + 10k. The
    // cubic's midpoint weights its four y values 1/8, 3/8, 3/8, 1/8.
    cairo_curve_to(cr, ol, ot, orr, ot, orr, ot + 40 * k);
    cairo_line_to(cr, orr, ob);
    cairo_close_path(cr);
    // Glow centred 20k above the floor, spreading from a 10 px hot core to 60% of the opening's
    // width.
    cairo_pattern_t* glow = cairo_pattern_create_radial((ol + orr) / 2, ob - 20 * k, 10, (ol + orr) / 2, ob - 20 * k,
                                                        (orr - ol) * 0.6);
    cairo_pattern_add_color_stop_rgb(glow, 0, 0.95, 0.55, 0.15);
    cairo_pattern_add_color_stop_rgb(glow, 0.35, 0.45, 0.15, 0.05);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.05, 0.03, 0.02);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Logs on fire-dogs and tongues of flame.
    Rng rng(seed + 21);
    // One generator feeds the logs and then the flames, so changing the log count shifts every
    // flame.
    for (int n = 0; n < 3; ++n) {
        // Logs lie 18, 32 and 46k above the floor. Each end is 15 to 40k in from the jambs, and
        // each log tilts by up to 6k.
        const double y = ob - (18 + 14 * n) * k, x0 = ol + rng.range(15, 40) * k, x1 = orr - rng.range(15, 40) * k;
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y - rng.range(-6, 6) * k);
        cairo_set_line_width(cr, 16 * k);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 0.22, 0.12, 0.06);
        cairo_stroke(cr);
    }
    for (int n = 0; n < 9; ++n) {
        // Nine flames with bases 50k above the floor and heights of 40 to 110k. The random green
        // channel varies them from orange to yellow.
        const double x = rng.range(ol + 30 * k, orr - 30 * k), base = ob - 50 * k, hgt = rng.range(40, 110) * k;
        cairo_move_to(cr, x - 14 * k, base);
        cairo_curve_to(cr, x - 16 * k, base - hgt * 0.5, x + 6 * k, base - hgt * 0.6, x, base - hgt);
        cairo_curve_to(cr, x + 4 * k, base - hgt * 0.5, x + 18 * k, base - hgt * 0.4, x + 14 * k, base);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1.0, rng.range(0.45, 0.8), 0.1, 0.75);
        cairo_fill(cr);
    }
    // The round cap set for the logs is reset so later strokes use the default.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Mantel beam over it and the hearthstone before it.
    plank(c, g.sideL, g.sideR, g.mantelY, 30 * k, shade(rgb(p.shelf), 0.9), seed + 22);
    // The mantel above spans the whole side box, 20k past the breast on each side. These are two
    // 24 by 36k corbels under its ends.
    for (double x : {g.sideL + 16 * k, g.sideR - 40 * k}) {
        rect(cr, x, g.mantelY + 30 * k, 24 * k, 36 * k);
        fillRgba(cr, shade(rgb(p.shelf), 0.6));
    }
    // Hearthstone 26k deep below floorY and 10k wider than the breast on each side, with a pale
    // top edge.
    rect(cr, l - 10 * k, g.floorY, r - l + 20 * k, 26 * k);
    fillRgba(cr, rgb(0x6a6258));
    rect(cr, l - 10 * k, g.floorY, r - l + 20 * k, 4 * k);
    fillRgba(cr, rgb(0xa09888));
}

// A barrel seen end on: staves, hoops and a brass tap.
void caskEnd(cairo_t* cr, double cx, double cy, double d, const Rgba& wood, Rng& rng)
{
    // Dark outer ring, then the head at 0.86 of the radius. The head's shade comes from the
    // caller's generator, so adjacent casks differ.
    const double r = d / 2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillRgba(cr, shade(wood, 0.5));
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
    fillRgba(cr, shade(wood, rng.range(0.9, 1.1)));
    // Stave joints every 0.22 r. Each is cut to the chord of a circle of radius √0.74 r ≈ 0.86 r,
    // matching the head.
    for (double dx = -r * 0.8; dx < r * 0.8; dx += r * 0.22) {
        const double hh = std::sqrt(std::max(0.0, r * r * 0.74 - dx * dx));
        cairo_move_to(cr, cx + dx, cy - hh);
        cairo_line_to(cr, cx + dx, cy + hh);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    // Iron hoop at 0.93 r, 0.1 r wide, between the outer ring and the head.
    cairo_arc(cr, cx, cy, r * 0.93, 0, 2 * M_PI);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_source_rgb(cr, 0.18, 0.16, 0.15);
    cairo_stroke(cr);
    // The tap: a brass spout and key.
    rect(cr, cx - r * 0.08, cy + r * 0.25, r * 0.16, r * 0.35);
    fillBrass(cr, cy + r * 0.25, cy + r * 0.6);
    // The path is cleared after each brass fill so the next shape does not pick up the old one.
    cairo_new_path(cr);
    rect(cr, cx - r * 0.18, cy + r * 0.2, r * 0.36, r * 0.1);
    fillBrass(cr, cy + r * 0.2, cy + r * 0.3);
    cairo_new_path(cr);
}

void paintStillage(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    const double l = g.sideL + 20 * k, r = g.sideR - 20 * k, d = g.caskD;
    // Uprights of the cradle, dark behind the casks.
    for (double x : {l, r - 24 * k}) {
        // Two 24k uprights at the inner edges. The gap between them is filled dark as the space
        // behind the casks.
        rect(cr, x, g.stillageY, 24 * k, g.floorY - g.stillageY);
        fillWood(cr, seed + 30, shade(wood, 0.7), true);
    }
    rect(cr, l + 24 * k, g.stillageY, r - l - 48 * k, g.floorY - g.stillageY);
    fillRgba(cr, rgb(0x000000, 0.55));
    Rng rng(seed + 31);
    const Rgba cask = rgb(0x7a5430);
    // As many casks as fit, at 4 px spacing, in the width less 40k, but never fewer than two; gap
    // spreads the leftover evenly. On the hidden canvas, width 390 gives (390 - 40) / 129 → 2
    // casks and a gap of (390 - 250) / 3 ≈ 46.7.
    const int across = std::max(2, int((r - l - 40 * k) / (d + 4)));
    const double gap = (r - l - across * d) / (across + 1);
    for (int tier = 0; tier < 2; ++tier) {
        // The second tier sits one cask diameter plus 6k below the first.
        const double cy = g.stillageY + 18 * k + d / 2 + tier * (d + 6 * k);
        for (int n = 0; n < across; ++n)
            caskEnd(cr, l + gap + n * (d + gap) + d / 2, cy, d, cask, rng);
        // The cradle rail under the tier.
        rect(cr, l, cy + d * 0.42, r - l, 12 * k);
        // The rail under each tier is drawn after its casks, so it crosses their lower part.
        fillWood(cr, seed + 32 + tier, shade(wood, 0.85), false);
    }
    // The board on top is drawn last, over the uprights' tops.
    plank(c, g.sideL + 10 * k, g.sideR - 10 * k, g.stillageY, 18 * k, wood, seed + 34);
}

void paintBar(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k, bool leftEdge)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    // The case runs from 10k below the beam down to the counter.
    const double l = g.sideL + 10 * k, r = g.sideR - 20 * k, top = g.beamBottom + 10 * k;
    // Back shelves: a dark case with two boards.
    rect(cr, l, top, r - l, g.counterY - top);
    fillWood(cr, seed + 40, shade(wood, 0.8), true);
    rect(cr, l + 16 * k, top + 16 * k, r - l - 32 * k, g.counterY - top - 16 * k);
    fillRgba(cr, shade(wood, 0.35));
    // One board per barShelves entry. The board's y is added to the seed so the boards' grain
    // differs.
    for (int s : g.barShelves)
        plank(c, l + 16 * k, r - 16 * k, s, 14 * k, wood, seed + 41 + s);
    // Cupboard doors under the shelves.
    const double doorTop = g.barShelves[1] + 30 * k;
    // Doors start 30k below the second shelf. The loop steps a third of the width less 40k and
    // stops once a door would start within 60k of r, which allows at most three.
    for (double x = l + 24 * k; x + 60 * k < r; x += (r - l - 40 * k) / 3) {
        rect(cr, x, doorTop, (r - l - 40 * k) / 3 - 12 * k, g.counterY - doorTop);
        cairo_set_line_width(cr, 3 * k);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    }
    // The counter: a top seen from a little above, panelled front.
    const double cl = leftEdge ? 0 : g.sideL - 30 * k, cr0 = g.sideR + 10 * k, depth = 26 * k;
    // leftEdge stretches the counter to x = 0, the canvas edge. paintSide always passes true, and
    // under its mirror that edge becomes the right-hand one. The front panel is drawn first, from
    // under the 26k-deep top down to the floor.
    rect(cr, cl, g.counterY + depth, cr0 - cl, g.floorY - g.counterY - depth);
    fillWood(cr, seed + 44, shade(wood, 0.95), true);
    for (double x = cl + 20 * k; x + 80 * k < cr0; x += 110 * k) {
        rect(cr, x, g.counterY + depth + 16 * k, 90 * k, g.floorY - g.counterY - depth - 32 * k);
        cairo_set_line_width(cr, 3 * k);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    }
    // The top is drawn after the front, lighter, with a bright nosing along its front edge.
    rect(cr, cl, g.counterY, cr0 - cl, depth);
    fillWood(cr, seed + 43, shade(wood, 1.2), false);
    rect(cr, cl, g.counterY + depth - 5 * k, cr0 - cl, 5 * k);
    fillRgba(cr, shade(wood, 1.6));
    // Brass kick strip 14k tall along the floor.
    rect(cr, cl, g.floorY - 14 * k, cr0 - cl, 14 * k);
    fillBrass(cr, g.floorY - 14 * k, g.floorY);
    cairo_new_path(cr);
    // Beer-engine handles on the counter.
    for (int n = 0; n < 3; ++n) {
        // Three handles 70k apart, starting 90k in from l, each on a brass box whose foot is 6k
        // below counterY. The middle handle is pale and the outer two dark.
        const double x = l + (90 + n * 70) * k, base = g.counterY + 6 * k;
        rect(cr, x - 10 * k, base - 18 * k, 20 * k, 20 * k);
        fillBrass(cr, base - 18 * k, base);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 5 * k, base - 18 * k);
        cairo_line_to(cr, x - 7 * k, base - 90 * k);
        cairo_line_to(cr, x + 7 * k, base - 90 * k);
        cairo_line_to(cr, x + 5 * k, base - 18 * k);
        cairo_close_path(cr);
        fillRgba(cr, n == 1 ? rgb(0xe8e0d0) : rgb(0x3a1a0c));
        cairo_arc(cr, x, base - 92 * k, 8 * k, 0, 2 * M_PI);
        fillBrass(cr, base - 100 * k, base - 84 * k);
        cairo_new_path(cr);
    }
}

void paintCueRack(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = shade(rgb(p.shelf), 1.1);
    // The case is inset 50k and 40k within the side box and starts 50k below the beam.
    const double l = g.sideL + 50 * k, r = g.sideR - 40 * k, top = g.beamBottom + 50 * k;
    rect(cr, l, top, r - l, g.rackShelfY - top);
    fillWood(cr, seed + 50, shade(wood, 0.8), true);
    rect(cr, l + 14 * k, top + 14 * k, r - l - 28 * k, g.rackShelfY - top - 14 * k);
    fillRgba(cr, shade(wood, 0.4));
    // Cues standing in the rack, thin tips up, dark butts down.
    Rng rng(seed + 51);
    // Nine evenly spaced slots from l + 30k to r - 30k. A chance is drawn for every slot, and
    // about 15% are left empty.
    const int count = 9;
    for (int n = 0; n < count; ++n) {
        const double x = l + 30 * k + n * (r - l - 60 * k) / (count - 1);
        if (rng.chance(0.15))
            continue;
        // A cue tapers from 5k at the tip to 14k at the butt. The dark butt section starts 60k
        // below the cue's midpoint.
        const double t = top + 24 * k, b = g.rackShelfY - 4 * k;
        cairo_move_to(cr, x - 2.5 * k, t);
        cairo_line_to(cr, x + 2.5 * k, t);
        cairo_line_to(cr, x + 7 * k, b);
        cairo_line_to(cr, x - 7 * k, b);
        cairo_close_path(cr);
        fillRgba(cr, rgb(0xd8b478));
        cairo_move_to(cr, x - 4.5 * k, (t + b) * 0.5 + 60 * k);
        cairo_line_to(cr, x + 4.5 * k, (t + b) * 0.5 + 60 * k);
        cairo_line_to(cr, x + 7 * k, b);
        cairo_line_to(cr, x - 7 * k, b);
        cairo_close_path(cr);
        fillRgba(cr, rgb(0x2a1408));
        // A blue square on each tip.
        rect(cr, x - 2.5 * k, t - 4 * k, 5 * k, 5 * k);
        fillRgba(cr, rgb(0x2a3a5a));
    }
    // The clip bar holding the cues near the top.
    rect(cr, l, top + 60 * k, r - l, 18 * k);
    // Clip bar 60k below the case top, painted over the cues.
    fillWood(cr, seed + 52, wood, false);
    // Shelf 20k wider than the case on each side, at rackShelfY.
    plank(c, l - 20 * k, r + 20 * k, g.rackShelfY, 18 * k, wood, seed + 53);
}

void paintMarker(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = shade(rgb(p.shelf), 1.1);
    // The scoring board: a framed panel with wires of beads.
    const double l = g.sideL + 80 * k, r = g.sideR - 60 * k, t = g.markerTop, b = g.markerTop + 200 * k;
    // Board 200k tall from markerTop, inset 80k and 60k within the side box.
    rect(cr, l, t, r - l, b - t);
    fillWood(cr, seed + 60, wood, false);
    rect(cr, l + 16 * k, t + 16 * k, r - l - 32 * k, b - t - 32 * k);
    fillRgba(cr, rgb(0x1e2a22));
    Rng rng(seed + 61);
    // Four wires 40k apart; on the hidden canvas they lie at 240, 280, 320 and 360.
    for (int row = 0; row < 4; ++row) {
        const double y = t + 40 * k + row * 40 * k;
        cairo_move_to(cr, l + 22 * k, y);
        cairo_line_to(cr, r - 22 * k, y);
        cairo_set_line_width(cr, 2 * k);
        cairo_set_source_rgb(cr, 0.7, 0.6, 0.4);
        cairo_stroke(cr);
        // Of the 12 beads on a wire, the first 3 to 9 are pushed left at 15k pitch and the rest
        // are packed against the right end. With 5, beads 0 to 4 start at l + 34k and bead 11 sits
        // at r - 34k.
        const int beads = rng.between(3, 9);
        for (int n = 0; n < 12; ++n) {
            const double x = n < beads ? l + 34 * k + n * 15 * k : r - 34 * k - (11 - n) * 15 * k;
            cairo_arc(cr, x, y, 7 * k, 0, 2 * M_PI);
            // Rows alternate red and cream.
            fillRgba(cr, row % 2 ? rgb(0xe0d8c0) : rgb(0x8a2a1a));
        }
    }
    // The sideboard under it.
    const double sl = g.sideL + 30 * k, sr = g.sideR - 10 * k;
    // Sideboard from sideboardY to the floor, its door panels spaced a third of its width less
    // 20k.
    rect(cr, sl, g.sideboardY, sr - sl, g.floorY - g.sideboardY);
    fillWood(cr, seed + 62, shade(wood, 0.9), true);
    for (double x = sl + 20 * k; x + 100 * k < sr; x += (sr - sl - 20 * k) / 3) {
        rect(cr, x, g.sideboardY + 40 * k, (sr - sl - 20 * k) / 3 - 20 * k, g.floorY - g.sideboardY - 60 * k);
        cairo_set_line_width(cr, 3 * k);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_stroke(cr);
    }
    // Top plank 10k wider on each side, drawn last.
    plank(c, sl - 10 * k, sr + 10 * k, g.sideboardY, 22 * k, wood, seed + 63);
}

void paintSide(Canvas& c, Side side, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k,
               bool mirror)
{
    cairo_t* cr = c.cr();
    // Save and restore keep the mirror transform, and any state the painter sets, from reaching
    // later painting.
    cairo_save(cr);
    if (mirror) {
        // x maps to width - x, so a fixture laid out for the left side box lands in the matching
        // spot on the right.
        cairo_translate(cr, c.width(), 0);
        cairo_scale(cr, -1, 1);
    }
    switch (side) {
    case Side::Hearth: paintHearth(c, p, g, seed, k); break;
    case Side::Stillage: paintStillage(c, p, g, seed, k); break;
    case Side::Bar: paintBar(c, p, g, seed, k, true); break;
    case Side::CueRack: paintCueRack(c, p, g, seed, k); break;
    case Side::Marker: paintMarker(c, p, g, seed, k); break;
    }
    cairo_restore(cr);
}

void paintTrestleTable(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = shade(rgb(p.shelf), 1.25);
    // Trestles: an X under each end.
    for (double x : {g.tableL + 90 * k, g.tableR - 90 * k}) {
        // Each trestle is two 26k strokes from the table's front edge to the canvas bottom,
        // crossing into an X 90k in from each end. They are drawn first so the top covers their
        // upper ends.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, x - s * 50 * k, g.tableFront);
            cairo_line_to(cr, x + s * 50 * k, c.height());
            cairo_set_line_width(cr, 26 * k);
            cairo_set_source_rgb(cr, wood.r * 0.55, wood.g * 0.55, wood.b * 0.55);
            cairo_stroke(cr);
        }
    }
    // The top is a trapezoid 30k narrower on each side at the back, for perspective.
    cairo_move_to(cr, g.tableL + 30 * k, g.tableBack);
    cairo_line_to(cr, g.tableR - 30 * k, g.tableBack);
    cairo_line_to(cr, g.tableR, g.tableFront);
    cairo_line_to(cr, g.tableL, g.tableFront);
    cairo_close_path(cr);
    fillWood(cr, seed + 70, wood, false);
    // Plank joints along the top.
    for (int n = 1; n < 3; ++n) {
        // Joints at one and two thirds of the depth. Their inset shrinks linearly from 30k at the
        // back, giving 20k and 10k.
        const double y = g.tableBack + (g.tableFront - g.tableBack) * n / 3.0;
        cairo_move_to(cr, g.tableL + 30 * k * (1 - n / 3.0), y);
        cairo_line_to(cr, g.tableR - 30 * k * (1 - n / 3.0), y);
    }
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    // A 30k front edge below the top, then its shadow.
    rect(cr, g.tableL, g.tableFront, g.tableR - g.tableL, 30 * k);
    fillWood(cr, seed + 71, shade(wood, 0.8), false);
    shadeUnder(cr, g.tableL, g.tableR, g.tableFront + 30 * k, 20 * k, 0.5);
    // A geometry with benchY of zero or less gets no bench.
    if (g.benchY <= 0)
        return;
    // The bench before it.
    const double bl = g.tableL + 40 * k, br = g.tableR - 40 * k;
    // Two legs under the bench, running to the canvas bottom.
    for (double x : {bl + 40 * k, br - 64 * k}) {
        rect(cr, x, g.benchY + 16 * k, 24 * k, c.height() - g.benchY);
        fillRgba(cr, shade(wood, 0.5));
    }
    rect(cr, bl, g.benchY, br - bl, 22 * k);
    fillWood(cr, seed + 72, shade(wood, 0.9), false);
    rect(cr, bl, g.benchY, br - bl, 4 * k);
    fillRgba(cr, shade(wood, 1.3));
}

void paintBilliardTable(Canvas& c, const RoomPreset& p, const TavernGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(0x4a2412);
    const double rail = 34 * k, slope = 40 * k;
    // The back edge is pulled in by slope and the front pushed out by 0.3 slope. On the hidden
    // canvas, cloth from 230 to 980 gives a back of 270 to 940 and a front of 218 to 992.
    const double bl = g.baizeL + slope, br = g.baizeR - slope, fl = g.baizeL - slope * 0.3, fr = g.baizeR + slope * 0.3;
    // Turned legs and the deep apron.
    for (double x : {fl + 30 * k, (fl + fr) / 2 - 22 * k, fr - 74 * k}) {
        // Three legs: left, centre, and right, the last placed so its right side is 30k inside fr,
        // like the left leg. Each has a turned collar 90k below the rail.
        rect(cr, x, g.baizeFront + rail, 44 * k, c.height());
        fillWood(cr, seed + 80, wood, false);
        rect(cr, x - 6 * k, g.baizeFront + rail + 90 * k, 56 * k, 22 * k);
        fillWood(cr, seed + 80, wood, false);
    }
    // Apron 70k deep under the front rail.
    rect(cr, fl - rail, g.baizeFront + rail * 0.6, fr - fl + 2 * rail, 70 * k);
    fillWood(cr, seed + 80, wood, false);
    // The rails around the bed, seen a little from above.
    cairo_move_to(cr, bl - rail, g.baizeBack - rail * 0.7);
    // The rail outline extends one rail width beyond the cloth and 0.7 of a rail above its back.
    cairo_line_to(cr, br + rail, g.baizeBack - rail * 0.7);
    cairo_line_to(cr, fr + rail, g.baizeFront + rail);
    cairo_line_to(cr, fl - rail, g.baizeFront + rail);
    cairo_close_path(cr);
    fillWood(cr, seed + 80, wood, false);
    // The cloth.
    cairo_move_to(cr, bl, g.baizeBack);
    cairo_line_to(cr, br, g.baizeBack);
    cairo_line_to(cr, fr, g.baizeFront);
    cairo_line_to(cr, fl, g.baizeFront);
    cairo_close_path(cr);
    Noise n(seed + 81);
    double x0, y0, x1, y1;
    // The texture is made just large enough for the cloth path's bounding box and anchored at the
    // box's floored corner, so no full-canvas texture is needed.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    fillWithTexture(cr, makeTexture(int(x1 - x0) + 2, int(y1 - y0) + 2, [&](double x, double y) {
                        return shade(rgb(0x1e6a34), 0.8 + 0.25 * n.fbm(x / 30, y / 30, 3));
                    }),
                    std::floor(x0), std::floor(y0));
    cairo_new_path(cr);
    // Pockets at the corners and the middles of the long sides.
    for (auto [x, y] : {std::pair<double, double>{bl, g.baizeBack}, {br, g.baizeBack}, {fl, g.baizeFront},
                        {fr, g.baizeFront}, {(bl + br) / 2, g.baizeBack - 4 * k}, {(fl + fr) / 2, g.baizeFront + 4 * k}}) {
        // Six pockets; the two side pockets sit 4k outside the long edges.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The scale squashes the circle into an ellipse. cairo stores the path in device space, so
        // restoring before the fill keeps the ellipse shape.
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, 16 * k, 0, 2 * M_PI);
        cairo_restore(cr);
        fillRgba(cr, rgb(0x0a0604));
    }
    // Diamond sights inlaid in the front rail.
    for (int s = 1; s < 8; ++s) {
        // Sights sit at eighths of the front rail. The middle position is skipped where the side
        // pocket is, leaving six.
        if (s == 4)
            continue;
        const double x = fl + (fr - fl) * s / 8.0, y = g.baizeFront + rail * 0.5;
        cairo_move_to(cr, x, y - 5 * k);
        cairo_line_to(cr, x + 4 * k, y);
        cairo_line_to(cr, x, y + 5 * k);
        cairo_line_to(cr, x - 4 * k, y);
        cairo_close_path(cr);
        fillRgba(cr, rgb(0xe8dcc0));
    }
    // The spot and the baulk line.
    const double by = g.baizeBack + (g.baizeFront - g.baizeBack) * 0.25;
    // The baulk line is a quarter of the way from back to front, with its ends a quarter of the
    // way along the slanted sides and 4 px in.
    cairo_move_to(cr, bl + (fl - bl) * 0.25 + 4, by);
    cairo_line_to(cr, br + (fr - br) * 0.25 - 4, by);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
}

// A lamp canopy hung from the beam over the billiard table.
void paintCanopy(Canvas& c, const TavernGeometry& g, double k)
{
    cairo_t* cr = c.cr();
    // A 360k canopy centred over the cloth, hung 40k below the sill line on two rods from the
    // beam.
    const double l = (g.baizeL + g.baizeR) / 2 - 180 * k, r = (g.baizeL + g.baizeR) / 2 + 180 * k;
    const double y = g.sillY + 40 * k;
    for (double x : {l + 60 * k, r - 60 * k}) {
        cairo_move_to(cr, x, g.beamBottom);
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 3 * k);
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
    cairo_stroke(cr);
    // Trapezoid shade 34k tall, with a 6k brass rim along its lower edge.
    cairo_move_to(cr, l + 30 * k, y);
    cairo_line_to(cr, r - 30 * k, y);
    cairo_line_to(cr, r, y + 34 * k);
    cairo_line_to(cr, l, y + 34 * k);
    cairo_close_path(cr);
    fillRgba(cr, rgb(0x2a4a30));
    rect(cr, l, y + 30 * k, r - l, 6 * k);
    fillBrass(cr, y + 30 * k, y + 36 * k);
    cairo_new_path(cr);
    // Its light falling on the cloth.
    cairo_move_to(cr, l + 10 * k, y + 36 * k);
    // The light cone runs from under the shade to the cloth's front corners, fading from 22%
    // opacity to nothing.
    cairo_line_to(cr, r - 10 * k, y + 36 * k);
    cairo_line_to(cr, g.baizeR, g.baizeFront);
    cairo_line_to(cr, g.baizeL, g.baizeFront);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, y, 0, g.baizeFront);
    cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.9, 0.6, 0.22);
    cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.9, 0.6, 0.0);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
}

}  // namespace

Canvas paintTavernRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    // A layout more than twice as wide as tall takes the wide geometry: 1224 × 526 qualifies (1224
    // > 1052), 1212 × 1154 does not.
    const TavernGeometry& g = layout.w > 2 * layout.h ? TAVERN_WIDE : TAVERN_HIDDEN;
    // k scales fixed sizes relative to the hidden canvas's floor line.
    const double k = g.floorY / double(TAVERN_HIDDEN.floorY);
    const Plan plan = planOf(preset.name, seed);
    Canvas c(layout.w, layout.h);
    // Paint order matters: wall, floor, ceiling (its beam shadow lands on the wall), window, side
    // fixtures, then the front furniture over them.
    paintWall(c, preset, g, seed, k);
    paintFloor(c, preset, g, seed, k);
    paintCeiling(c, g, rgb(preset.shelf), seed, k);
    paintWindow(c, preset, g, seed, k);
    paintSide(c, plan.left, preset, g, seed, k, false);
    // The right side gets seed + 7 so its random details differ from the left's.
    paintSide(c, plan.right, preset, g, seed + 7, k, true);
    // Only billiard plans get the canopy and the billiard table; all others get a trestle table.
    if (plan.billiards) {
        paintCanopy(c, g, k);
        paintBilliardTable(c, preset, g, seed, k);
    } else {
        paintTrestleTable(c, preset, g, seed, k);
    }
    return c;
}

// The explorer's box (rotating triangles): a brass-bound mahogany box whose
// lid holds an inlaid sea chart cut into 36 equilateral triangles, side 86
// and height 74, on a 9 x 4 lattice; the opened box with the explorer's
// telescope, chart and coins; the hint (the chart whole).
//
//   trianglebox NAME w=W h=H look=body|lid|frame|whole|open
//   trianglepiece NAME index=K            (K 0..35: column K / 4, row K % 4)
//   trianglehint NAME w=W h=H
//
// Every box picture is W x H with the lattice's corner at FIELD_X:FIELD_Y;
// triangle K's picture is the 86 x 74 box centred on its lattice point, so
// that the puzzle's pivot (the centroid) turns it onto itself.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// BOX_W x BOX_H is the only size paintBox accepts. Every layer (body, lid, frame and open box) is
// drawn at this size, so the layers stack pixel for pixel. FIELD_X = 92 centres the 430-px lattice
// across the 614-px width: (614 − 430) / 2 = 92.
const int BOX_W = 614, BOX_H = 496;
const double FIELD_X = 92, FIELD_Y = 100;
const int SIDE = 86, HEIGHT = 74, COLUMNS = 9, ROWS = 4;
// Neighbouring columns overlap by half a side. Nine columns therefore span SIDE / 2 × 10 = 430 px,
// not 9 × 86, and four rows span 74 × 4 = 296 px.
const int FIELD_W = SIDE / 2 * (COLUMNS + 1), FIELD_H = HEIGHT * ROWS;
// The lid panel inside the box's brass-bound rim.
const double RIM = 34;

// True when triangle k points down, with its flat edge at the top. Neighbours alternate along a
// row and along a column. For example, k = 0 (column 0, row 0) points down, while k = 1 (row 1)
// and k = 4 (column 1) point up.
bool baseAtTop(int k)
{
    return (k / ROWS + k % ROWS) % 2 == 0;
}

// Triangle k's corners in chart pixels.
std::vector<std::pair<double, double>> corners(int k)
{
    // Each triangle's bounding box is SIDE x HEIGHT, with its corner at (column × 43, row × 74).
    // For example, k = 5 is column 1, row 1 and points down, so its corners are (43, 74), (129,
    // 74) and (86, 148).
    const double x = (k / ROWS) * (SIDE / 2.0), y = (k % ROWS) * static_cast<double>(HEIGHT);
    if (baseAtTop(k))
        return {{x, y}, {x + SIDE, y}, {x + SIDE / 2.0, y + HEIGHT}};
    return {{x + SIDE / 2.0, y}, {x + SIDE, y + HEIGHT}, {x, y + HEIGHT}};
}

// The lattice's outline, zigzag at both ends, offset to (ox, oy).
void fieldPath(cairo_t* cr, double ox, double oy)
{
    // The top edge is straight. The path then runs down the right side, whose corners alternate
    // between FIELD_W − 43 and FIELD_W as the end triangles alternate: column 8, row 0 points
    // down, so the edge goes in to 387 at y 74. It then runs along the bottom and back up the left
    // side, which alternates between 43 and 0 in the same way.
    const double half = SIDE / 2.0;
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, ox + FIELD_W, oy);
    for (int r = 0; r < ROWS; ++r)
        cairo_line_to(cr, ox + FIELD_W - (r % 2 == 0 ? half : 0), oy + HEIGHT * (r + 1));
    cairo_line_to(cr, ox, oy + FIELD_H);
    for (int j = ROWS - 1; j >= 1; --j)
        cairo_line_to(cr, ox + (j % 2 == 1 ? half : 0), oy + HEIGHT * j);
    cairo_close_path(cr);
}

// Draws a rose of radius r centred on (cx, cy) under the current transform and leaves the path
// empty. The north point (i = 0) points up, because y grows downward, and is the only red point.
void compassRose(cairo_t* cr, double cx, double cy, double r)
{
    // Rings with the degree ticks.
    for (double rr : {r * 1.08, r * 0.98}) {
        cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.25, 0.13, 0.05, 0.85);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // 72 ticks, one every 5 degrees. The even ticks start at 0.88 r and so run longer than the odd
    // ones, which start at 0.93 r. All the ticks go into one path, stroked once.
    for (int i = 0; i < 72; ++i) {
        const double a = i * M_PI / 36, l = i % 2 ? 0.93 : 0.88;
        cairo_move_to(cr, cx + std::cos(a) * r * l, cy + std::sin(a) * r * l);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98);
    }
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Eight points, the four winds long; each point half light, half dark.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 8; ++i) {
            // The first pass draws only odd i, the short diagonal points at 0.62 r. The second
            // pass draws the even i, the long cardinal points at 0.95 r, so the four winds are
            // painted over the diagonals at the hub.
            if ((i % 2 == 0) != (pass == 1))
                continue;
            const double a = -M_PI / 2 + i * M_PI / 4, len = i % 2 ? r * 0.62 : r * 0.95, w = r * 0.13;
            const double tx = cx + std::cos(a) * len, ty = cy + std::sin(a) * len;
            // The two base corners lie w = 0.13 r on either side of the centre, across the point's
            // direction. Each half is the triangle centre → base corner → tip, filled light on the
            // left and dark on the right.
            const double lx = cx + std::cos(a - M_PI / 2) * w, ly = cy + std::sin(a - M_PI / 2) * w;
            const double rx = cx + std::cos(a + M_PI / 2) * w, ry = cy + std::sin(a + M_PI / 2) * w;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, lx, ly);
            cairo_line_to(cr, tx, ty);
            cairo_close_path(cr);
            if (i == 0)
                cairo_set_source_rgb(cr, 0.72, 0.12, 0.08);
            else
                cairo_set_source_rgb(cr, 0.93, 0.85, 0.66);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.2, 0.1, 0.04, 0.9);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, rx, ry);
            cairo_line_to(cr, tx, ty);
            cairo_close_path(cr);
            if (i == 0)
                cairo_set_source_rgb(cr, 0.45, 0.05, 0.03);
            else
                cairo_set_source_rgb(cr, 0.28, 0.18, 0.1);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.2, 0.1, 0.04, 0.9);
            cairo_stroke(cr);
        }
    }
    // A brass hub covers the spot where all the points meet.
    cairo_arc(cr, cx, cy, r * 0.08, 0, 2 * M_PI);
    fillBrass(cr, cy - r * 0.08, cy + r * 0.08);
    cairo_new_path(cr);
}

// The sea chart the lid's triangles are cut from, FIELD_W x FIELD_H.
Canvas drawChart(Job& job)
{
    const int w = FIELD_W, h = FIELD_H;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Canvas paper = parchmentTexture(w, h, Rng::seedOf("c08chartpaper"), rgb(0xe6cf9c));
    c.draw(paper, 0, 0);
    // The sea: a cool wash over the left and the bottom, deeper offshore.
    Noise noise(Rng::seedOf("c08chartcoast"));
    // Gives the coastline's x at height y. The coast drifts right by 0.35 px for each pixel down,
    // so the sea widens toward the bottom: at y = 296 that term adds about 104 px, and the noise
    // bends the line. The hatching, waves, river mouth and route all use this function, so they
    // meet the drawn coast.
    auto coastAt = [&](double y) { return w * 0.42 + w * 0.16 * (noise.fbm(y / 45.0, 1.5, 3) - 0.5) + y * 0.35; };
    Canvas sea(w, h);
    cairo_t* sc = sea.cr();
    // The sea polygon starts at (0, 0), follows the coast sampled every 4 px down to y = h, and
    // returns along the bottom to the left edge.
    cairo_move_to(sc, 0, 0);
    for (int y = 0; y <= h; y += 4)
        cairo_line_to(sc, coastAt(y), y);
    cairo_line_to(sc, 0, h);
    cairo_close_path(sc);
    // The wash is deeper and more opaque at x = 0 and lighter by mid-chart. Past w / 2 the last
    // colour stop holds.
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, w * 0.5, 0);
    cairo_pattern_add_color_stop_rgba(wash, 0, 0.18, 0.38, 0.42, 0.75);
    cairo_pattern_add_color_stop_rgba(wash, 1, 0.35, 0.55, 0.52, 0.45);
    cairo_set_source(sc, wash);
    cairo_fill_preserve(sc);
    cairo_pattern_destroy(wash);
    cairo_set_source_rgba(sc, 0.2, 0.12, 0.05, 0.9);
    cairo_set_line_width(sc, 2.2);
    cairo_stroke(sc);
    c.draw(sea, 0, 0);
    // Shore hatching and waves.
    for (int y = 6; y < h; y += 7) {
        const double x = coastAt(y);
        cairo_move_to(cr, x - 3, y);
        cairo_line_to(cr, x - 14, y + 2);
    }
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.22, 0.6);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // This one generator feeds the waves, then the mountains, then the forest. Changing how many
    // values one of them draws shifts everything drawn after it.
    Rng rng(Rng::seedOf("c08chartwaves"));
    for (int i = 0; i < 26; ++i) {
        // Each wave is two 12-px arches, 24 px long in all. A start at most coastAt(y) − 30
        // therefore ends the wave 6 px short of the shore.
        const double y = rng.range(10, h - 10), x = rng.range(8, coastAt(y) - 30);
        if (x < 8)
            continue;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 4, x + 8, y - 4, x + 12, y);
        cairo_curve_to(cr, x + 16, y - 4, x + 20, y - 4, x + 24, y);
    }
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.85, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Mountains inland, each lit from the left.
    for (int i = 0; i < 9; ++i) {
        // Nine peaks on a 3 x 3 grid in the upper right. The rows sit near y 30, 64 and 98 and the
        // columns near 310, 346 and 382 (0.72 w plus 0, 36 and 72 at w = 430), each jittered by a
        // few pixels.
        const double y = 30 + (i % 3) * 34 + rng.range(-6, 6), x = w * 0.72 + (i / 3) * 36 + rng.range(-8, 8);
        const double mh = rng.range(16, 26);
        // The left half is filled light and the right half dark. Only the two slopes are stroked,
        // so the base stays open.
        cairo_move_to(cr, x - mh * 0.8, y + mh * 0.5);
        cairo_line_to(cr, x, y - mh * 0.5);
        cairo_line_to(cr, x, y + mh * 0.5);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.82, 0.68, 0.45, 1);
        cairo_fill(cr);
        cairo_move_to(cr, x, y - mh * 0.5);
        cairo_line_to(cr, x + mh * 0.8, y + mh * 0.5);
        cairo_line_to(cr, x, y + mh * 0.5);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.42, 0.28, 0.14, 1);
        cairo_fill(cr);
        cairo_move_to(cr, x - mh * 0.8, y + mh * 0.5);
        cairo_line_to(cr, x, y - mh * 0.5);
        cairo_line_to(cr, x + mh * 0.8, y + mh * 0.5);
        cairo_set_source_rgba(cr, 0.22, 0.12, 0.05, 0.9);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    // A river from the mountains to the coast, and the forest along it.
    cairo_move_to(cr, w * 0.78, 120);
    cairo_curve_to(cr, w * 0.7, 170, w * 0.82, 200, w * 0.62, 240);
    // The river ends exactly on the coastline at y = 268, because its end point comes from
    // coastAt.
    cairo_curve_to(cr, w * 0.58, 250, w * 0.55, 262, coastAt(268), 268);
    cairo_set_source_rgba(cr, 0.2, 0.38, 0.45, 0.9);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen tree discs scattered around x ≈ 0.84 w, between y 170 and 270, alongside the
        // river's lower course.
        const double x = w * 0.84 + rng.range(-26, 40), y = 190 + rng.range(-20, 80);
        cairo_arc(cr, x, y, rng.range(4, 6.5), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.26, 0.36, 0.16, 0.95);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.12, 0.16, 0.06, 0.9);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // The route in red dashes to the cross.
    const double xx = w * 0.9, xy = 250;
    cairo_move_to(cr, 40, 250);
    // The route crosses the coast 10 px inland at y = 230, then turns toward the cross at (0.9 w,
    // 250).
    cairo_curve_to(cr, 110, 200, 150, 260, coastAt(230) + 10, 230);
    cairo_curve_to(cr, w * 0.7, 220, w * 0.8, 280, xx, xy);
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 0.7, 0.1, 0.06, 0.95);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Dashing is cleared right after the stroke. If it stayed set, every later stroke on cr would
    // be dashed too: the cross, the title underline and the scale bar.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, xx - 9, xy - 9 * s);
        cairo_line_to(cr, xx + 9, xy + 9 * s);
    }
    cairo_set_source_rgb(cr, 0.62, 0.06, 0.04);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The ship in the sea and an anchor by it.
    if (job.art && job.art->has("sailboat")) {
        Canvas ship = job.art->render("sailboat", 80, 80);
        colourGrade(ship, 0.5, rgb(0x8a5a2a), 0.3, 0.9);
        c.draw(withShadow(ship, 2, 0.4, 1, 2, 4), 36, 118);
    }
    if (job.art && job.art->has("anchor")) {
        Canvas anchor = job.art->render("anchor", 34, 34);
        colourGrade(anchor, 0.3, rgb(0x3a2a1a), 0.5, 0.8);
        c.draw(anchor, 150, 250);
    }
    // The compass rose, north up, over sea and land.
    compassRose(cr, w * 0.47, h * 0.46, 62);
    drawTextLine(c, inkStyle(13), "N", w * 0.47, h * 0.46 - 74, Align::Centre);
    // The title scroll across the top.
    TextStyle title = inkStyle(17);
    title.face = "serif";
    // The title is centred at 0.3 w (129) and underlined at y 33, from 0.12 w to 0.48 w (52 to
    // 206).
    drawTextLine(c, title, "Terra Incognita", w * 0.3, 26, Align::Centre);
    cairo_move_to(cr, w * 0.12, 33);
    cairo_line_to(cr, w * 0.48, 33);
    cairo_set_source_rgba(cr, 0.3, 0.16, 0.06, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The names of sea and land.
    TextStyle seaName = inkStyle(12);
    seaName.fill = rgb(0x1c3438, 0.85);
    drawTextLine(c, seaName, "Mare Ignotum", w * 0.21, h * 0.31, Align::Centre);
    TextStyle land = inkStyle(12);
    land.fill = rgb(0x4a2a10, 0.9);
    drawTextLine(c, land, "Montes Aurei", w * 0.86, 18, Align::Centre);
    // A scale bar at the foot.
    for (int i = 0; i < 4; ++i) {
        // Four 18 x 5 blocks starting at 0.64 w (about 275), alternating light and dark, each
        // outlined dark.
        cairo_rectangle(cr, w * 0.64 + i * 18, h - 20, 18, 5);
        if (i % 2)
            cairo_set_source_rgb(cr, 0.25, 0.13, 0.05);
        else
            cairo_set_source_rgb(cr, 0.92, 0.84, 0.64);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.25, 0.13, 0.05);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // The grade and grain run last, so they tint and texture everything above, including the art
    // and the lettering.
    colourGrade(c, 0.95, rgb(0xc08040), 0.1, 1.0);
    addGrain(c, Rng::seedOf("c08chartgrain"), 0.03);
    return c;
}

// One triangle of the chart on its own 86 x 74 picture: a dark joint round
// it and a bevel that is the same on all three sides, so the rim gives no
// clue which way is up.
Canvas cutTriangle(const Canvas& chart, int k)
{
    // p holds the corners in chart pixels. Subtracting ox and oy below moves them into this
    // piece's 86 x 74 picture.
    const std::vector<std::pair<double, double>> p = corners(k);
    const double ox = (k / ROWS) * (SIDE / 2.0), oy = (k % ROWS) * static_cast<double>(HEIGHT);
    Canvas t(SIDE, HEIGHT);
    cairo_t* cr = t.cr();
    auto path = [&](cairo_t* c, double inset) {
        // Corners pulled toward the centroid by inset pixels of edge distance.
        const double cx = (p[0].first + p[1].first + p[2].first) / 3 - ox;
        const double cy = (p[0].second + p[1].second + p[2].second) / 3 - oy;
        // inr = HEIGHT / 3 is the centroid's distance to each edge. Scaling the corners toward the
        // centroid by f moves every edge inward by about inset. With inset 4, f = (24.67 − 4) /
        // 24.67 ≈ 0.84.
        const double inr = HEIGHT / 3.0, f = (inr - inset) / inr;
        for (int i = 0; i < 3; ++i) {
            const double x = cx + (p[i].first - ox - cx) * f, y = cy + (p[i].second - oy - cy) * f;
            if (i == 0)
                cairo_move_to(c, x, y);
            else
                cairo_line_to(c, x, y);
        }
        cairo_close_path(c);
    };
    path(cr, 0);
    // The clip stays on cr for the rest of the function, so the two bevel strokes below are also
    // cut to the triangle.
    cairo_clip(cr);
    // The offset −ox, −oy puts chart pixel (ox, oy) at the picture's corner. Each piece therefore
    // shows exactly the part of the chart under its place in the lattice.
    cairo_set_source_surface(cr, chart.surface(), -ox, -oy);
    cairo_paint(cr);
    // The bevel: a soft dark rim and a fine light line inside it.
    Canvas rim(SIDE, HEIGHT);
    // The outer triangle and the triangle 4 px inside it, filled even-odd, leave a 4-px band along
    // each edge. Blurring it by 2 px turns the band into a soft shadow inside the joint.
    path(rim.cr(), 0);
    path(rim.cr(), 4);
    cairo_set_fill_rule(rim.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(rim.cr(), 0.1, 0.04, 0.0, 0.45);
    cairo_fill(rim.cr());
    blur(rim, 2);
    t.draw(rim, 0, 0);
    path(cr, 2.2);
    cairo_set_source_rgba(cr, 1, 0.92, 0.72, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    path(cr, 0.6);
    cairo_set_source_rgba(cr, 0.12, 0.05, 0.01, 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return t;
}

// Fills a rounded rectangle with wood the size of the whole box, anchored at the box's corner
// rather than at (x, y), and outlines it in near-black. hex is the wood's base colour.
void mahogany(cairo_t* cr, double x, double y, double w, double h, double radius, uint64_t seed, int hex)
{
    roundedRect(cr, x, y, w, h, radius);
    fillWithTexture(cr, woodTexture(BOX_W, BOX_H, seed, rgb(hex), false), 0, 0);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Brass strap corners over the rim, and studs along it.
void drawBrassRim(cairo_t* cr)
{
    for (int sx = 0; sx < 2; ++sx)
        for (int sy = 0; sy < 2; ++sy) {
            // (x, y) is a corner 4 px in from the box's edges, and dx, dy point into the box. This
            // lets one L-shaped strap, 78 px long and 20 px wide, fit all four corners.
            const double x = sx ? BOX_W - 4 : 4, y = sy ? BOX_H - 4 : 4, dx = sx ? -1 : 1, dy = sy ? -1 : 1;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + dx * 78, y);
            cairo_line_to(cr, x + dx * 78, y + dy * 20);
            cairo_line_to(cr, x + dx * 20, y + dy * 20);
            cairo_line_to(cr, x + dx * 20, y + dy * 78);
            cairo_line_to(cr, x, y + dy * 78);
            cairo_close_path(cr);
            // fillBrass receives the strap's top and bottom y. At the bottom corners dy is −1,
            // hence the min and max.
            fillBrass(cr, std::min(y, y + dy * 78), std::max(y, y + dy * 78));
            cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 0.95);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            // Rivets sit at 12, 44 and 68 px along the horizontal arm, 11 px in from the edge. The
            // vertical arm skips 12, because (11, 12) would land on the rivet already at (12, 11).
            for (double d : {12.0, 44.0, 68.0}) {
                drawRivet(cr, x + dx * d, y + dy * 11, 3);
                if (d > 12)
                    drawRivet(cr, x + dx * 11, y + dy * d, 3);
            }
        }
    // Studs every 62 px along the middle of the rim (RIM / 2 = 17 px from the edge), starting at
    // 120 to clear the corner straps, which reach 82 px. That gives seven studs each along top and
    // bottom (120 to 492) and five along each side (120 to 368).
    for (double x = 120; x < BOX_W - 110; x += 62) {
        drawRivet(cr, x, RIM / 2, 3);
        drawRivet(cr, x, BOX_H - RIM / 2, 3);
    }
    for (double y = 120; y < BOX_H - 110; y += 62) {
        drawRivet(cr, RIM / 2, y, 3);
        drawRivet(cr, BOX_W - RIM / 2, y, 3);
    }
}

// The box's rim alone: transparent inside it, so it frames the lid and the
// open box alike.
Canvas drawFrame()
{
    Canvas c(BOX_W, BOX_H);
    cairo_t* cr = c.cr();
    // The rounded outline and the inner rectangle, filled even-odd, leave only the 34-px rim band.
    // The inside stays transparent.
    roundedRect(cr, 2, 2, BOX_W - 4, BOX_H - 4, 14);
    cairo_rectangle(cr, RIM, RIM, BOX_W - 2 * RIM, BOX_H - 2 * RIM);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, woodTexture(BOX_W, BOX_H, Rng::seedOf("c08rim"), rgb(0x5a2416), false), 0, 0);
    cairo_new_path(cr);
    // The fill rule goes back to winding so that the brass straps and rivets drawn later fill
    // normally.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, 2, 2, BOX_W - 4, BOX_H - 4, 14);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The rim's inner edge catches the light at the top left.
    cairo_rectangle(cr, RIM - 1, RIM - 1, BOX_W - 2 * RIM + 2, BOX_H - 2 * RIM + 2);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.95);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, RIM - 4, BOX_H - RIM + 4);
    cairo_line_to(cr, RIM - 4, RIM - 4);
    cairo_line_to(cr, BOX_W - RIM + 4, RIM - 4);
    cairo_set_source_rgba(cr, 1, 0.8, 0.6, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawBrassRim(cr);
    addGrain(c, Rng::seedOf("c08rimgrain"), 0.015);
    return c;
}

// The lid panel inside the rim, with the inlay's well (and, whole, the chart
// in it).
Canvas drawLid(Job& job, bool whole)
{
    Canvas c(BOX_W, BOX_H);
    cairo_t* cr = c.cr();
    // The panel reaches 4 px under the rim on every side (from RIM − 4), so no gap shows where the
    // frame is laid over it.
    mahogany(cr, RIM - 4, RIM - 4, BOX_W - 2 * RIM + 8, BOX_H - 2 * RIM + 8, 4, Rng::seedOf("c08lid"), 0x6a2c18);
    // A band of pale stringing round the panel.
    for (double inset : {RIM + 10.0, RIM + 16.0}) {
        cairo_rectangle(cr, inset, inset, BOX_W - 2 * inset, BOX_H - 2 * inset);
        cairo_set_source_rgba(cr, 0.93, 0.8, 0.55, 0.75);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // The well follows the lattice's zigzag with a brass moulding.
    cairo_save(cr);
    // The well's outline is scaled about the lattice's centre so it grows by 22 px in width and
    // height, 11 px each way. cairo keeps the path in device space, so restoring before filling
    // leaves the 1.5-px stroke width unscaled.
    cairo_translate(cr, FIELD_X + FIELD_W / 2.0, FIELD_Y + FIELD_H / 2.0);
    cairo_scale(cr, (FIELD_W + 22.0) / FIELD_W, (FIELD_H + 22.0) / FIELD_H);
    fieldPath(cr, -FIELD_W / 2.0, -FIELD_H / 2.0);
    cairo_restore(cr);
    fillBrass(cr, FIELD_Y - 11, FIELD_Y + FIELD_H + 11, 0.9);
    cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 0.95);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A second, dark outline only 3 px larger each way is filled over the brass, leaving an 8-px
    // brass moulding visible round the lattice.
    cairo_save(cr);
    cairo_translate(cr, FIELD_X + FIELD_W / 2.0, FIELD_Y + FIELD_H / 2.0);
    cairo_scale(cr, (FIELD_W + 6.0) / FIELD_W, (FIELD_H + 6.0) / FIELD_H);
    fieldPath(cr, -FIELD_W / 2.0, -FIELD_H / 2.0);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.07, 0.03, 0.015);
    cairo_fill(cr);
    // Leaf scrolls carved in the corners of the panel.
    for (int sx = 0; sx < 2; ++sx)
        for (int sy = 0; sy < 2; ++sy) {
            // Four brass rosettes with dark centres, 68 px in from each corner (RIM + 34).
            const double x = sx ? BOX_W - RIM - 34 : RIM + 34, y = sy ? BOX_H - RIM - 34 : RIM + 34;
            cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
            fillBrass(cr, y - 9, y + 9);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.25, 0.1, 0.05, 0.9);
            cairo_fill(cr);
        }
    // The keyhole under the well.
    const double kx = BOX_W / 2.0, ky = FIELD_Y + FIELD_H + 30;
    roundedRect(cr, kx - 14, ky - 14, 28, 30, 8);
    fillBrass(cr, ky - 14, ky + 16);
    cairo_new_path(cr);
    cairo_arc(cr, kx, ky - 2, 4, 0, 2 * M_PI);
    cairo_move_to(cr, kx - 2.5, ky);
    cairo_line_to(cr, kx + 2.5, ky);
    cairo_line_to(cr, kx + 3.5, ky + 10);
    cairo_line_to(cr, kx - 3.5, ky + 10);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.05, 0.02, 0.01);
    cairo_fill(cr);
    // With whole set, the chart is cut into all 36 pieces and each piece is laid in the same
    // lattice box that corners() uses. The closed lid therefore shows exactly the pictures
    // paintPiece writes, bevels included. Without whole, the well stays empty.
    if (whole) {
        Canvas chart = drawChart(job);
        for (int k = 0; k < COLUMNS * ROWS; ++k) {
            Canvas t = cutTriangle(chart, k);
            c.draw(t, FIELD_X + (k / ROWS) * (SIDE / 2.0), FIELD_Y + (k % ROWS) * HEIGHT);
        }
    }
    addGrain(c, Rng::seedOf("c08lidgrain"), 0.012);
    return c;
}

// The box's body behind the lid: the rim's wood all over, so the wipe
// uncovers the open box from a closed one.
Canvas drawBody()
{
    Canvas c(BOX_W, BOX_H);
    cairo_t* cr = c.cr();
    mahogany(cr, 2, 2, BOX_W - 4, BOX_H - 4, 14, Rng::seedOf("c08body"), 0x4a1c10);
    Canvas inner(BOX_W, BOX_H);
    // The full canvas minus a rectangle 40 px in, filled even-odd and blurred by 8 px, darkens the
    // inside along the walls and fades toward the centre.
    cairo_rectangle(inner.cr(), 0, 0, BOX_W, BOX_H);
    cairo_rectangle(inner.cr(), RIM + 6, RIM + 6, BOX_W - 2 * RIM - 12, BOX_H - 2 * RIM - 12);
    cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.5);
    cairo_fill(inner.cr());
    blur(inner, 8);
    cairo_save(cr);
    // The clip keeps the blurred shadow off the transparent corners outside the rounded outline.
    roundedRect(cr, 2, 2, BOX_W - 4, BOX_H - 4, 14);
    cairo_clip(cr);
    c.draw(inner, 0, 0);
    cairo_restore(cr);
    return c;
}

// Looking into the open box: its walls, a green velvet lining, and what the
// explorer kept there.
Canvas drawOpen(Job& job)
{
    Canvas c(BOX_W, BOX_H);
    cairo_t* cr = c.cr();
    // The dark walls start 30 px in, under the rim's inner edge, and the velvet covers them from
    // 48 px in.
    const double wall = RIM - 4;
    cairo_rectangle(cr, wall, wall, BOX_W - 2 * wall, BOX_H - 2 * wall);
    cairo_set_source_rgb(cr, 0.2, 0.08, 0.04);
    cairo_fill(cr);
    const double in = RIM + 14;
    Noise noise(Rng::seedOf("c08velvet"));
    // Noise sampled at a 6-px scale gives a fine nap, shading the base green up and down.
    Canvas velvet = makeTexture(BOX_W, BOX_H, [&](double x, double y) {
        const double n = noise.fbm(x / 6.0, y / 6.0, 3);
        return shade(rgb(0x1c4a2c), 0.85 + 0.25 * n);
    });
    cairo_rectangle(cr, in, in, BOX_W - 2 * in, BOX_H - 2 * in);
    fillWithTexture(cr, velvet, 0, 0);
    cairo_new_path(cr);
    // Compartments: a long one for the telescope, two small ones below.
    const double split = BOX_H * 0.5;
    cairo_rectangle(cr, in, split - 5, BOX_W - 2 * in, 10);
    cairo_rectangle(cr, BOX_W * 0.5 - 5, split, 10, BOX_H - in - split);
    fillWithTexture(cr, woodTexture(BOX_W, BOX_H, Rng::seedOf("c08divider"), rgb(0x7a3a20), false), 0, 0);
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.01, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Canvas shadow(BOX_W, BOX_H);
    cairo_rectangle(shadow.cr(), 0, 0, BOX_W, BOX_H);
    // The hole is offset 8 px right and 10 px down and shrunk by 14 x 16. After the blur, the
    // shadow reaches 8 and 10 px in on the left and top but only 6 px on the right and bottom.
    cairo_rectangle(shadow.cr(), in + 8, in + 10, BOX_W - 2 * in - 14, BOX_H - 2 * in - 16);
    cairo_set_fill_rule(shadow.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.75);
    cairo_fill(shadow.cr());
    blur(shadow, 10);
    // The clip keeps the blurred shadow on the velvet.
    cairo_save(cr);
    cairo_rectangle(cr, in, in, BOX_W - 2 * in, BOX_H - 2 * in);
    cairo_clip(cr);
    c.draw(shadow, 0, 0);
    cairo_restore(cr);
    {
        // A brass spyglass drawn out to its three sections, at a slant.
        Canvas scope(470, 120);
        cairo_t* sc = scope.cr();
        const double cy = 60;
        // Each row holds start x, end x and half-height. The three sections narrow from 26 to 21
        // to 16 px as the scope draws out to the right.
        const double sections[][3] = {{20, 150, 26}, {150, 290, 21}, {290, 420, 16}};
        for (const auto& sct : sections) {
            cairo_rectangle(sc, sct[0], cy - sct[2], sct[1] - sct[0], 2 * sct[2]);
            fillBrass(sc, cy - sct[2], cy + sct[2]);
            cairo_set_source_rgba(sc, 0.3, 0.17, 0.03, 0.95);
            cairo_set_line_width(sc, 1.5);
            cairo_stroke(sc);
            // A brass band near each end of every section, 2 px taller than the section on both
            // sides.
            for (double x : {sct[0] + 4, sct[1] - 8}) {
                cairo_rectangle(sc, x, cy - sct[2] - 2, 4, 2 * sct[2] + 4);
                fillBrass(sc, cy - sct[2] - 2, cy + sct[2] + 2, 0.75);
                cairo_new_path(sc);
            }
        }
        // The leather grip and the eyepiece.
        cairo_rectangle(sc, 50, cy - 27, 70, 54);
        fillWithTexture(sc, leatherTexture(470, 120, Rng::seedOf("c08grip"), rgb(0x4a2412)), 0, 0);
        cairo_set_source_rgba(sc, 0.1, 0.04, 0.01, 0.9);
        cairo_set_line_width(sc, 1.2);
        cairo_stroke(sc);
        cairo_rectangle(sc, 420, cy - 11, 26, 22);
        fillBrass(sc, cy - 11, cy + 11, 0.85);
        cairo_new_path(sc);
        // A dark ellipse about 9 x 26 (the circle squashed to 0.35 of its width) at x 18: the
        // glass at the wide end.
        cairo_save(sc);
        cairo_translate(sc, 18, cy);
        cairo_scale(sc, 0.35, 1);
        cairo_arc(sc, 0, 0, 26, 0, 2 * M_PI);
        cairo_restore(sc);
        cairo_set_source_rgb(sc, 0.1, 0.16, 0.2);
        cairo_fill(sc);
        // The scope is copied onto a larger canvas and turned by −0.12 rad about (30, 130), which
        // lifts the right end in y-down space. The source offset of −60 puts the scope's centre
        // line through that pivot.
        Canvas turned(520, 200);
        cairo_translate(turned.cr(), 30, 130);
        cairo_rotate(turned.cr(), -0.12);
        cairo_set_source_surface(turned.cr(), scope.surface(), 0, -60);
        cairo_paint(turned.cr());
        c.draw(withShadow(turned, 6, 0.7, 4, 7, 10), BOX_W / 2.0 - 270, in - 20);
    }
    {
        // The explorer's own chart, rolled at the ends, with its route.
        const double sw = BOX_W * 0.36, sh = BOX_H - in - split - 40;
        Canvas scroll(static_cast<int>(sw), static_cast<int>(sh));
        cairo_t* pc = scroll.cr();
        cairo_rectangle(pc, 12, 6, sw - 24, sh - 12);
        fillWithTexture(pc, parchmentTexture(static_cast<int>(sw), static_cast<int>(sh), Rng::seedOf("c08scroll"),
                                             rgb(0xe8d4a4)),
                        0, 0);
        cairo_new_path(pc);
        // Two 12-px rollers overlap the parchment's side margins. Their gradient is brightest in
        // the middle, which makes them look round.
        for (double x : {6.0, sw - 18}) {
            roundedRect(pc, x, 2, 12, sh - 4, 6);
            cairo_pattern_t* roll = cairo_pattern_create_linear(x, 0, x + 12, 0);
            cairo_pattern_add_color_stop_rgb(roll, 0, 0.62, 0.5, 0.3);
            cairo_pattern_add_color_stop_rgb(roll, 0.5, 0.95, 0.86, 0.64);
            cairo_pattern_add_color_stop_rgb(roll, 1, 0.55, 0.42, 0.24);
            cairo_set_source(pc, roll);
            cairo_fill(pc);
            cairo_pattern_destroy(roll);
        }
        cairo_move_to(pc, 30, sh * 0.7);
        cairo_curve_to(pc, sw * 0.3, sh * 0.2, sw * 0.5, sh * 0.9, sw * 0.72, sh * 0.35);
        const double dash[] = {5, 4};
        cairo_set_dash(pc, dash, 2, 0);
        cairo_set_source_rgba(pc, 0.6, 0.1, 0.05, 0.9);
        cairo_set_line_width(pc, 2);
        cairo_stroke(pc);
        // Dashing is cleared before the rose, so the rose's strokes come out solid.
        cairo_set_dash(pc, nullptr, 0, 0);
        compassRose(pc, sw * 0.78, sh * 0.72, 18);
        // The scroll goes at about x 47, y 262, in the lower-left compartment.
        c.draw(withShadow(scroll, 5, 0.6, 3, 5, 8), BOX_W * 0.27 - sw / 2 - 8, split + 14);
    }
    {
        // A heap of gold coins.
        Canvas coins(200, 150);
        cairo_t* cc = coins.cr();
        Rng rng(Rng::seedOf("c08coins"));
        for (int i = 0; i < 22; ++i) {
            // Each coin sits 2.2 px higher than the one before. Its sideways spread shrinks by (1
            // − i / 30), from ±70 at i = 0 to ±21 at i = 21, so the later coins, drawn on top,
            // pile up into a heap.
            const double x = 100 + rng.range(-70, 70) * (1 - i / 30.0), y = 100 - i * 2.2 + rng.range(-14, 14);
            // The circle is squashed to 17 x 9.35 under a saved transform. Restoring before the
            // fill and stroke keeps the outline's width from being squashed too.
            cairo_save(cc);
            cairo_translate(cc, x, y);
            cairo_scale(cc, 1, 0.55);
            cairo_arc(cc, 0, 0, 17, 0, 2 * M_PI);
            cairo_restore(cc);
            fillGold(cc, y - 10, y + 10);
            cairo_set_source_rgba(cc, 0.35, 0.22, 0.02, 0.95);
            cairo_set_line_width(cc, 1.2);
            cairo_stroke(cc);
            cairo_save(cc);
            cairo_translate(cc, x, y);
            cairo_scale(cc, 1, 0.55);
            cairo_arc(cc, 0, 0, 11, 0, 2 * M_PI);
            cairo_restore(cc);
            cairo_set_source_rgba(cc, 0.5, 0.32, 0.04, 0.5);
            cairo_set_line_width(cc, 1);
            cairo_stroke(cc);
        }
        // The heap goes at about x 340, y 278, in the lower-right compartment.
        c.draw(withShadow(coins, 5, 0.6, 3, 5, 8), BOX_W * 0.73 - 108, split + 30);
    }
    addGrain(c, Rng::seedOf("c08opengrain"), 0.015);
    return c;
}

void paintBox(Job& job, const Entry& e)
{
    // The size is checked, not scaled. Every layer is drawn at BOX_W x BOX_H, so any other w or h
    // is reported through e.fail.
    if (e.integer("w") != BOX_W || e.integer("h") != BOX_H)
        e.fail("the box is " + std::to_string(BOX_W) + " x " + std::to_string(BOX_H) + ": the lattice is fixed in it");
    const std::string look = e.str("look");
    if (look == "body")
        job.out->writePicture(e.name, drawBody());
    else if (look == "frame")
        job.out->writePicture(e.name, drawFrame());
    else if (look == "lid" || look == "whole")
        job.out->writePicture(e.name, drawLid(job, look == "whole"));
    else if (look == "open")
        job.out->writePicture(e.name, drawOpen(job));
    else
        e.fail("look must be body, lid, frame, whole or open");
}

void paintPiece(Job& job, const Entry& e)
{
    // index runs over COLUMNS x ROWS = 36 pieces. Each entry draws the whole chart again and cuts
    // one triangle from it.
    const int k = e.integer("index");
    if (k < 0 || k >= COLUMNS * ROWS)
        e.fail("index must be 0 to 35");
    job.out->writePicture(e.name, cutTriangle(drawChart(job), k));
}

void paintHint(Job& job, const Entry& e)
{
    // Body, then the whole lid, then the frame on top, in the order the layers stack in the closed
    // box.
    Canvas full(BOX_W, BOX_H);
    full.draw(drawBody(), 0, 0);
    full.draw(drawLid(job, true), 0, 0);
    full.draw(drawFrame(), 0, 0);
    // The region passed to fitInto is the lattice's box plus m = 18 px on each side, from (74, 82)
    // to (540, 414). This takes in the brass outline that extends 11 px around the well.
    const double m = 18;
    job.out->writePicture(e.name, fitInto(full, FIELD_X - m, FIELD_Y - m, FIELD_X + FIELD_W + m,
                                          FIELD_Y + FIELD_H + m, e.integer("w"), e.integer("h")));
}

}  // namespace

// Registers the three entry keywords with their painters.
void addTrianglePainters(PainterTable& table)
{
    table["trianglebox"] = paintBox;
    table["trianglepiece"] = paintPiece;
    table["trianglehint"] = paintHint;
}

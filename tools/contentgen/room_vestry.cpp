// The vestry architecture (room_vestry.h): dressed stone, vaulting, candle
// stands, a lectern and the vestment press in the crypt vestry; lancet,
// organ pipes, hymn rack and balustrade in the organ loft.
#include "room_vestry.h"

#include "paint.h"
#include "room_fittings.h"

#include <algorithm>
#include <cmath>

namespace {

// Courses of dressed stone from y0 to y1, each block a little different.
void ashlar(Canvas& c, const Rgba& stone, double y0, double y1, double course, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The lambda samples the noise in texture pixels, and those are doubled when drawn, so a noise
    // step of 9 texture pixels spans 18 canvas pixels.
    Noise n(seed);
    // Made at half size and drawn doubled: the canvas is shown at half size.
    c.draw(makeTexture(c.width() / 2 + 1, int(y1 - y0) / 2 + 1, [&](double x, double y) {
               return shade(stone, 0.8 + 0.3 * n.fbm(x / 9, y / 9, 3));
           }),
           0, y0, 2.0);
    // Block lengths and tints come from a separate generator, seeded one above the noise.
    Rng rng(seed + 1);
    int row = 0;
    for (double y = y0; y < y1; y += course, ++row) {
        // Odd rows start one course left of the canvas so the joints stagger: with course 64, row
        // 1 starts at x -64 and row 2 at x 0.
        double x = (row % 2) * -course;
        while (x < c.width()) {
            // Blocks are 1.4 to 2.4 courses long, 90 to 154 pixels at course 64. The last block of
            // a row may run past the canvas edge, where drawing is clipped.
            const double len = course * rng.range(1.4, 2.4);
            // A face inset by 2 pixels is darkened at up to 0.14 opacity so neighbouring blocks
            // differ. The full block is then outlined as mortar.
            cairo_rectangle(cr, x + 2, y + 2, len - 4, course - 4);
            cairo_set_source_rgba(cr, 0, 0, 0, rng.range(0, 0.14));
            cairo_fill(cr);
            cairo_rectangle(cr, x, y, len, course);
            cairo_set_line_width(cr, 3);
            cairo_set_source_rgba(cr, 0.1, 0.09, 0.08, 0.55);
            cairo_stroke(cr);
            x += len;
        }
    }
}

// Flagstones seen in perspective from y0 down.
void flags(Canvas& c, const Rgba& colour, double y0, double s, uint64_t seed)
{
    cairo_t* cr = c.cr();
    Noise n(seed);
    c.draw(makeTexture(c.width() / 2 + 1, (c.height() - int(y0)) / 2 + 1, [&](double x, double y) {
               return shade(colour, 0.75 + 0.35 * n.fbm(x / 20, y / 15, 4));
           }),
           0, y0, 2.0);
    // h is the depth of floor below y0, the same height the texture above was made for at half
    // size.
    const double w = c.width(), h = c.height() - y0;
    for (int row = 0; row < 6; ++row) {
        // Joints crowd toward the wall. (row*row + row)/42 gives 0, 2, 6, 12, 20 and 30
        // forty-seconds of h for rows 0 to 5, so the gaps widen toward the viewer.
        const double y = y0 + h * (row * row + row) / 42.0;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    // Radial joints fan out from the middle. Each starts k*90*s from the centre at y0 and ends
    // k*220*s from it at the bottom; for example, k 3 at s 1 runs from 270 to 660 pixels right of
    // centre.
    for (int k = -10; k <= 10; ++k) {
        cairo_move_to(cr, w / 2 + k * 90 * s, y0);
        cairo_line_to(cr, w / 2 + k * 220 * s, y0 + h);
    }
    cairo_set_line_width(cr, 3 * s);
    cairo_set_source_rgba(cr, 0.08, 0.07, 0.06, 0.55);
    // All the row and radial lines collect in one path and are stroked at once.
    cairo_stroke(cr);
    // A band 30*s deep shades the back of the floor where it meets the wall.
    shadeRect(c.cr(), 0, y0, w, 30 * s, 0.45, 0);
}

// A path for an arch: round (pointed = false) or pointed, springing at y.
void archPath(cairo_t* cr, double l, double r, double spring, double bottom, bool pointed)
{
    // bottom lets one outline either close at the spring line, giving the head only, or drop to a
    // sill or floor.
    const double w = r - l, cx = (l + r) / 2;
    cairo_move_to(cr, l, bottom);
    cairo_line_to(cr, l, spring);
    if (pointed) {
        // The pointed apex sits 0.85 of the width above the spring. A 240-wide arch peaks 204
        // pixels up, where a round one rises 120.
        cairo_curve_to(cr, l, spring - w * 0.45, cx - w * 0.1, spring - w * 0.75, cx, spring - w * 0.85);
        cairo_curve_to(cr, cx + w * 0.1, spring - w * 0.75, r, spring - w * 0.45, r, spring);
    } else {
        // An arc from pi to 2pi passes over the top, because cairo's y grows downward.
        cairo_arc(cr, cx, spring, w / 2, M_PI, 2 * M_PI);
    }
    cairo_line_to(cr, r, bottom);
    cairo_close_path(cr);
}

// Voussoirs round an arch: a band of wedge stones.
void archStones(Canvas& c, double l, double r, double spring, bool pointed, double band, const Rgba& stone)
{
    cairo_t* cr = c.cr();
    // save and restore keep the source and line width set here confined to this call.
    cairo_save(cr);
    // Both paths close at the spring. Filling the widened arch, then the arch itself in darker
    // stone, leaves only a band of width band showing as voussoirs.
    archPath(cr, l - band, r + band, spring, spring, pointed);
    c.setSource(shade(stone, 1.12));
    cairo_set_line_width(cr, 1);
    cairo_fill(cr);
    archPath(cr, l, r, spring, spring, pointed);
    c.setSource(shade(stone, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
}

// An iron candle stand: tripod foot, shaft, drip pan and a lit candle.
void candleStand(Canvas& c, double x, double foot, double top, double s)
{
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.1, 0.09, 0.08);
    cairo_set_line_width(cr, 8 * s);
    // The shaft stops 40*s above the foot, and the three tripod legs meet just below it at 50*s.
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, foot - 40 * s);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6 * s);
    for (double dx : {-40.0, 0.0, 40.0}) {
        cairo_move_to(cr, x, foot - 50 * s);
        cairo_line_to(cr, x + dx * s, foot);
    }
    cairo_stroke(cr);
    // Knops are placed every 90*s down the shaft, kept at least 60*s clear of both ends.
    for (double y = top + 60 * s; y < foot - 60 * s; y += 90 * s) {
        cairo_arc(cr, x, y, 8 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x, top);
    // The drip pan is a circle squashed to 0.3 of its height. The path keeps the squashed shape
    // after restore, so the fill is an ellipse.
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, 30 * s, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // The candle rises 70*s above the pan. The glow and flame are centred near 86*s above top, and
    // the flame's tip is at 104*s.
    fillRect(c, x - 9 * s, top - 70 * s, 18 * s, 70 * s, rgb(0xe8e0c8));
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, top - 86 * s, 2, x, top - 86 * s, 90 * s);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.5, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.7, 0.3, 0);
    cairo_arc(cr, x, top - 86 * s, 90 * s, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The pattern can be destroyed once set, because cairo_set_source holds its own reference.
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, x, top - 104 * s);
    cairo_curve_to(cr, x + 8 * s, top - 90 * s, x + 6 * s, top - 76 * s, x, top - 72 * s);
    cairo_curve_to(cr, x - 6 * s, top - 76 * s, x - 8 * s, top - 90 * s, x, top - 104 * s);
    cairo_set_source_rgb(cr, 1, 0.85, 0.45);
    cairo_fill(cr);
}

// Folded vestments and linen on a shelf.
void linen(Canvas& c, Rng& rng, double l, double r, double top, double s)
{
    static const int COLOURS[] = {0xe8e0d0, 0x7a1a22, 0x2a3a6a, 0x3a5a2a, 0xd8c8a0, 0x5a2a5a};
    double x = l + 6 * s;
    // A new pile starts only while more than 60*s remains. Each pile's width is cut to end 6*s
    // before r, so nothing overhangs the right end.
    while (x < r - 60 * s) {
        const double w = rng.range(60, 110) * s;
        double y = top;
        // Layers stack upward from top, each 10 to 16*s thick and shifted up to 4*s sideways.
        const int layers = rng.between(2, 5);
        for (int k = 0; k < layers; ++k) {
            const double lh = rng.range(10, 16) * s;
            roundedRect(c.cr(), x + rng.range(-4, 4) * s, y - lh, std::min(w, r - x - 6 * s), lh, 4 * s);
            c.setSource(shade(rgb(COLOURS[rng.between(0, 5)]), rng.range(0.75, 1.05)));
            cairo_fill(c.cr());
            y -= lh;
        }
        x += w + rng.range(8, 30) * s;
    }
}

Canvas paintCryptVestry(const RoomPreset& p, uint64_t seed)
{
    using namespace vestry;
    // The crypt always paints at ROOM_W x ROOM_H whatever the layout. paintVestryRoom sends only
    // layouts at least 1000 tall here.
    Canvas c(ROOM_W, ROOM_H);
    cairo_t* cr = c.cr();
    const Rgba stone = rgb(p.wall), wood = rgb(p.shelf);
    // Painting runs back to front: wall and floor, vault, niche, doorway, stands, lectern, press,
    // and the table last, over the floor.
    ashlar(c, stone, 0, FLOOR, 64, seed);
    flags(c, rgb(p.floor), FLOOR, 1.0, seed + 1);
    // The vault: two bays of ribs springing from half-columns.
    for (double x : {400.0, 820.0}) {
        // Half-columns 48 wide rise from y 120 to the floor at x 400 and 820, the spring points of
        // the rib curves drawn below.
        cairo_rectangle(cr, x - 24, 120, 48, FLOOR - 120);
        // The horizontal gradient is darkest at both sides and lightest at 0.4, which rounds the
        // column.
        cairo_pattern_t* col = cairo_pattern_create_linear(x - 24, 0, x + 24, 0);
        const Rgba s = shade(stone, 1.1);
        cairo_pattern_add_color_stop_rgb(col, 0, s.r * 0.6, s.g * 0.6, s.b * 0.6);
        cairo_pattern_add_color_stop_rgb(col, 0.4, s.r, s.g, s.b);
        cairo_pattern_add_color_stop_rgb(col, 1, s.r * 0.5, s.g * 0.5, s.b * 0.5);
        cairo_set_source(cr, col);
        cairo_fill(cr);
        cairo_pattern_destroy(col);
        fillRect(c, x - 34, 110, 68, 18, shade(stone, 1.25));
        fillRect(c, x - 34, FLOOR - 30, 68, 30, shade(stone, 0.9));
    }
    // Vault shadows across the top, the ribs' curves.
    const double bays[3][2] = {{-20, 400}, {400, 820}, {820, 1232}};
    for (const auto& b : bays) {
        cairo_move_to(cr, b[0], 0);
        cairo_line_to(cr, b[0], 120);
        // Each bay's shadow fills the area above a curve that rises from spring points at y 120
        // toward y 40. The same curve is then stroked as a rib.
        cairo_curve_to(cr, b[0] + 40, 40, b[1] - 40, 40, b[1], 120);
        cairo_line_to(cr, b[1], 0);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.03, 0.03, 0.05, 0.8);
        cairo_fill(cr);
        cairo_move_to(cr, b[0], 120);
        cairo_curve_to(cr, b[0] + 40, 40, b[1] - 40, 40, b[1], 120);
        cairo_set_line_width(cr, 14);
        c.setSource(shade(stone, 1.2));
        cairo_stroke(cr);
    }
    // The niche on the left, with its two stone shelves.
    archStones(c, NICHE_L, NICHE_R, 260, false, 26, stone);
    fillRect(c, NICHE_L, 260, NICHE_R - NICHE_L, FLOOR - 60 - 260, shade(stone, 0.5));
    // A gradient 60 wide, from half black to clear, shades the niche's left side.
    cairo_rectangle(cr, NICHE_L, 110, 60, FLOOR - 170);
    cairo_pattern_t* inner = cairo_pattern_create_linear(NICHE_L, 0, NICHE_L + 60, 0);
    cairo_pattern_add_color_stop_rgba(inner, 0, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(inner, 1, 0, 0, 0, 0);
    cairo_set_source(cr, inner);
    cairo_fill(cr);
    cairo_pattern_destroy(inner);
    Noise n(seed + 7);
    // A single slab texture, 40 wider than the niche, serves both shelves.
    Canvas slab = makeTexture(NICHE_R - NICHE_L + 40, 30, [&](double x, double y) {
        return shade(stone, 1.0 + 0.25 * n.fbm(x / 10, y / 10, 2));
    });
    for (int top : NICHE_SHELVES)
        litBoard(c, NICHE_L - 14, NICHE_R + 14, top, 22, slab, stone, 0.8);
    fillRect(c, NICHE_L - 20, FLOOR - 60, NICHE_R - NICHE_L + 40, 60, shade(stone, 0.95));
    // The pointed doorway in the middle, its oak door standing open.
    const double dl = 480, dr = 750;
    archStones(c, dl, dr, 380, true, 30, stone);
    // The opening is near black below the spring. The five bands inside grow fainter by 0.14 each
    // as they go up.
    fillRect(c, dl, 380, dr - dl, FLOOR - 380, rgb(0x0a0908));
    for (int k = 0; k < 5; ++k)
        fillRect(c, dl + 20, FLOOR - 30 - k * 50, dr - dl - 40, 6, rgb(0x2a2622, 0.8 - k * 0.14));
    // The door leaf is a quadrilateral hinged on the right jamb. Its far edge is 70 further right
    // and runs from y 360 to 20 below the floor.
    Canvas oak = woodTexture(200, FLOOR, seed + 9, shade(wood, 1.1), true);
    cairo_move_to(cr, dr, 380);
    cairo_line_to(cr, dr + 70, 360);
    cairo_line_to(cr, dr + 70, FLOOR + 20);
    cairo_line_to(cr, dr, FLOOR);
    cairo_close_path(cr);
    // The oak texture is anchored with its left edge at dr, so its 200-pixel width covers the
    // 70-pixel leaf.
    fillWithTexture(cr, oak, dr, 0);
    cairo_new_path(cr);
    // Two iron straps cross the leaf at 0.2 and 0.75 of its height, each sloping between the
    // leaf's top and bottom edges.
    for (double t : {0.2, 0.75}) {
        cairo_move_to(cr, dr, 380 + (FLOOR - 380) * t);
        cairo_line_to(cr, dr + 70, 370 + (FLOOR - 360) * t);
        cairo_set_line_width(cr, 10);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.09);
        cairo_stroke(cr);
    }
    // Candle stands either side of the doorway.
    candleStand(c, 430 + 10, FLOOR + 10, 420, 1.0);
    candleStand(c, 800 - 10, FLOOR + 10, 440, 1.0);
    // The lectern before the door: a column on a foot, a sloped desk and
    // its book ledge.
    const double lx = (LECTERN_L + LECTERN_R) / 2.0;
    Canvas lw = woodTexture(LECTERN_R - LECTERN_L + 60, FLOOR, seed + 11, shade(wood, 1.2), true);
    cairo_rectangle(cr, lx - 18, LECTERN_LEDGE, 36, FLOOR + 30 - LECTERN_LEDGE);
    fillWithTexture(cr, lw, LECTERN_L - 30, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, lx - 80, FLOOR + 40);
    cairo_line_to(cr, lx + 80, FLOOR + 40);
    cairo_line_to(cr, lx + 50, FLOOR + 10);
    cairo_line_to(cr, lx - 50, FLOOR + 10);
    cairo_close_path(cr);
    fillWithTexture(cr, lw, LECTERN_L - 30, 0);
    cairo_new_path(cr);
    // The desk slopes back 70 pixels from the ledge and narrows by 16 on each side. The ledge
    // strip drawn after it is the top that things stand on.
    cairo_move_to(cr, LECTERN_L - 10, LECTERN_LEDGE);
    cairo_line_to(cr, LECTERN_R + 10, LECTERN_LEDGE);
    cairo_line_to(cr, LECTERN_R - 6, LECTERN_LEDGE - 70);
    cairo_line_to(cr, LECTERN_L + 6, LECTERN_LEDGE - 70);
    cairo_close_path(cr);
    fillWithTexture(cr, lw, LECTERN_L - 30, 0);
    cairo_new_path(cr);
    fillRect(c, LECTERN_L - 16, LECTERN_LEDGE, LECTERN_R - LECTERN_L + 32, 14, shade(wood, 1.5));
    // The vestment press on the right: oak carcass, doors folded open,
    // shelves of folded linen.
    Canvas press = woodTexture(PRESS_R - PRESS_L + 100, FLOOR, seed + 13, wood, true);
    cairo_rectangle(cr, PRESS_L - 24, PRESS_TOP, PRESS_R - PRESS_L + 48, FLOOR + 10 - PRESS_TOP);
    fillWithTexture(cr, press, PRESS_L - 50, 0);
    cairo_new_path(cr);
    fillRect(c, PRESS_L, PRESS_TOP + 30, PRESS_R - PRESS_L, FLOOR - 40 - PRESS_TOP - 30, shade(wood, 0.35));
    fillRect(c, PRESS_L - 34, PRESS_TOP, PRESS_R - PRESS_L + 68, 18, shade(wood, 1.3));
    // A carved cross on the crown.
    fillRect(c, (PRESS_L + PRESS_R) / 2.0 - 5, PRESS_TOP - 60, 10, 60, shade(wood, 1.3));
    fillRect(c, (PRESS_L + PRESS_R) / 2.0 - 22, PRESS_TOP - 46, 44, 10, shade(wood, 1.3));
    Canvas shelfWood = woodTexture(PRESS_R - PRESS_L + 4, 30, seed + 15, wood, false);
    Rng rng(seed + 17);
    // Linen is drawn before each board, so the board's front edge covers the feet of the piles.
    // One Rng runs through every shelf, so a change in one pile shifts all the later ones.
    for (int k = 0; k < 3; ++k) {
        linen(c, rng, PRESS_L, PRESS_R, PRESS_SHELVES[k], 1.0);
        litBoard(c, PRESS_L, PRESS_R, PRESS_SHELVES[k], 18, shelfWood, wood, 0.8);
    }
    // A last row of linen sits on the press's floor, 40 above FLOOR, with no board under it.
    linen(c, rng, PRESS_L, PRESS_R, FLOOR - 40, 1.0);
    // The open doors stand 70 left and 16 right of the carcass, each 54 wide with an inset panel
    // outline. They sample the carcass texture.
    for (double x : {PRESS_L - 70.0, PRESS_R + 16.0}) {
        cairo_rectangle(cr, x, PRESS_TOP + 40, 54, FLOOR - 120 - PRESS_TOP);
        fillWithTexture(cr, press, PRESS_L - 50, 0);
        cairo_new_path(cr);
        cairo_rectangle(cr, x + 8, PRESS_TOP + 60, 38, FLOOR - 160 - PRESS_TOP);
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    }
    // The vestry table: plank top on trestles, a linen runner.
    Canvas tw = woodTexture(vestry::TABLE_R - vestry::TABLE_L + 20, ROOM_H - vestry::TABLE_BACK + 20, seed + 19,
                            shade(wood, 1.1), false);
    // The trestles flare from 50 below the table's front edge to the canvas bottom. They are drawn
    // first so that the front edge, filled after them, covers their tops.
    for (double x : {vestry::TABLE_L + 60.0, vestry::TABLE_R - 140.0}) {
        cairo_move_to(cr, x, vestry::TABLE_FRONT + 50);
        cairo_line_to(cr, x + 80, vestry::TABLE_FRONT + 50);
        cairo_line_to(cr, x + 110, ROOM_H);
        cairo_line_to(cr, x - 30, ROOM_H);
        cairo_close_path(cr);
        fillWithTexture(cr, tw, vestry::TABLE_L, vestry::TABLE_BACK);
        cairo_new_path(cr);
    }
    // The front edge is 56 deep below TABLE_FRONT, with an 8-pixel shadow at its foot.
    cairo_rectangle(cr, vestry::TABLE_L, vestry::TABLE_FRONT, vestry::TABLE_R - vestry::TABLE_L, 56);
    fillWithTexture(cr, tw, vestry::TABLE_L, vestry::TABLE_BACK);
    cairo_new_path(cr);
    fillRect(c, vestry::TABLE_L, vestry::TABLE_FRONT + 48, vestry::TABLE_R - vestry::TABLE_L, 8, rgb(0x000000, 0.4));
    // The top's back edge is 50 narrower at each end than its front.
    cairo_move_to(cr, vestry::TABLE_L + 50, vestry::TABLE_BACK);
    cairo_line_to(cr, vestry::TABLE_R - 50, vestry::TABLE_BACK);
    cairo_line_to(cr, vestry::TABLE_R, vestry::TABLE_FRONT);
    cairo_line_to(cr, vestry::TABLE_L, vestry::TABLE_FRONT);
    cairo_close_path(cr);
    fillWithTexture(cr, tw, vestry::TABLE_L, vestry::TABLE_BACK);
    cairo_new_path(cr);
    // The runner spans 420 to 800 at the back and widens to 400 to 820 at the front, hanging 70
    // below TABLE_FRONT. A red band lies 56 below that edge.
    cairo_move_to(cr, 420, vestry::TABLE_BACK);
    cairo_line_to(cr, 800, vestry::TABLE_BACK);
    cairo_line_to(cr, 820, vestry::TABLE_FRONT + 70);
    cairo_line_to(cr, 400, vestry::TABLE_FRONT + 70);
    cairo_close_path(cr);
    c.setSource(rgb(0xe8e0cc, 0.92));
    cairo_fill(cr);
    fillRect(c, 400, vestry::TABLE_FRONT + 56, 420, 10, rgb(0x7a1a22, 0.9));
    return c;
}

// A lancet of coloured glass in lead came.
void lancet(Canvas& c, double l, double r, double top, double sill, uint64_t seed, const Rgba& stone)
{
    cairo_t* cr = c.cr();
    // The arch springs 0.85 of the width below top, and the pointed head rises 0.85 of the width,
    // so the apex lands at top. For example, l 100 and r 220 put the spring at top + 102.
    const double spring = top + (r - l) * 0.85;
    archStones(c, l, r, spring, true, 14, stone);
    cairo_save(cr);
    archPath(cr, l, r, spring, sill, true);
    // Glass and leading are clipped to the arch, so the panes only need to cover its bounding box.
    cairo_clip(cr);
    static const int GLASS[] = {0x8a1a1a, 0x1a3a8a, 0xc8a02a, 0x2a6a3a, 0x6a2a7a, 0x3a6a9a};
    Rng rng(seed);
    // Quarries are a quarter of the window width. Rows start one width above top, and the clip
    // discards whatever lies outside the arch.
    const double pane = (r - l) / 4;
    for (double y = top - (r - l); y < sill; y += pane)
        for (double x = l; x < r; x += pane) {
            cairo_rectangle(cr, x, y, pane, pane);
            c.setSource(shade(rgb(GLASS[rng.between(0, 5)]), rng.range(0.9, 1.4)));
            cairo_fill(cr);
        }
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.06);
    // The leading is stroked in a second pass, so no pane is painted over it.
    for (double y = top - (r - l); y < sill; y += pane)
        for (double x = l; x < r; x += pane) {
            cairo_rectangle(cr, x, y, pane, pane);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    // The mullion is drawn after the clip is lifted. From top to sill it stays inside the window,
    // because the apex is at top.
    cairo_rectangle(cr, (l + r) / 2 - 3, top, 6, sill - top);
    cairo_set_source_rgb(cr, 0.2, 0.18, 0.16);
    cairo_fill(cr);
    // The sill is 20 wider than the window on each side, with a 3-pixel highlight and a 12-pixel
    // shadow beneath.
    fillRect(c, l - 20, sill, r - l + 40, 14, shade(stone, 1.2));
    fillRect(c, l - 20, sill, r - l + 40, 3, shade(stone, 1.6));
    shadeRect(c.cr(), l - 20, sill + 14, r - l + 40, 12, 0.45, 0);
}

Canvas paintOrganLoft(const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    using namespace organloft;
    // Unlike the crypt, the loft takes its canvas size from the layout.
    Canvas c(L.w, L.h);
    cairo_t* cr = c.cr();
    const Rgba stone = rgb(p.wall), wood = rgb(p.shelf);
    ashlar(c, stone, 0, FLOOR, 36, seed);
    flags(c, rgb(p.floor), FLOOR, 0.55, seed + 1);
    // The glass is inset 40 from the window's x range on each side, with its apex at y 30, and
    // ends at SILL.
    lancet(c, organloft::WINDOW_L + 40, organloft::WINDOW_R - 40, 30, SILL, seed + 3, stone);
    // The organ: a carved case with three towers of pipes, the console.
    Canvas caseWood = woodTexture(ORGAN_R - ORGAN_L + 60, FLOOR + 20, seed + 5, wood, true);
    // The case runs from the canvas top to the floor, 20 wider than the organ on each side.
    cairo_rectangle(cr, ORGAN_L - 20, 0, ORGAN_R - ORGAN_L + 40, FLOOR);
    fillWithTexture(cr, caseWood, ORGAN_L - 30, 0);
    cairo_new_path(cr);
    // The end towers are 120 wide and the middle one takes the rest less two 20-pixel gaps: 540 to
    // 680 for ORGAN_L 400 and ORGAN_R 820.
    const double towers[3][2] = {{ORGAN_L, ORGAN_L + 120}, {ORGAN_L + 140, ORGAN_R - 140}, {ORGAN_R - 120, ORGAN_R}};
    for (int t = 0; t < 3; ++t) {
        const double l = towers[t][0], r = towers[t][1], foot = 220;
        fillRect(c, l, 0, r - l, foot, shade(wood, 0.3));
        // Pipes come out near 20 wide; a 120-wide tower holds 6 of exactly 20. Each is drawn 4
        // narrower to leave a gap.
        const int pipes = int((r - l) / 20);
        const double pw = (r - l) / pipes;
        for (int k = 0; k < pipes; ++k) {
            // Pipes rise to the tower's middle (centre tower) or its edge.
            const double u = (k + 0.5) / pipes;
            // With rise 1 a pipe's top reaches y 10 (220 - 40 - 170). The side towers are tallest
            // at their outer ends, falling to 0.5, and the middle tower is tallest at its centre,
            // falling to 0.4.
            const double rise = t == 1 ? 1 - std::fabs(u - 0.5) * 1.2 : (t == 0 ? 1 - u * 0.5 : 0.5 + u * 0.5);
            const double topY = foot - 40 - rise * 170, x = l + k * pw + 2;
            cairo_rectangle(cr, x, topY, pw - 4, foot - topY - 16);
            cairo_pattern_t* metal = cairo_pattern_create_linear(x, 0, x + pw - 4, 0);
            cairo_pattern_add_color_stop_rgb(metal, 0, 0.35, 0.34, 0.32);
            cairo_pattern_add_color_stop_rgb(metal, 0.35, 0.85, 0.84, 0.8);
            cairo_pattern_add_color_stop_rgb(metal, 1, 0.3, 0.29, 0.28);
            cairo_set_source(cr, metal);
            cairo_fill(cr);
            cairo_pattern_destroy(metal);
            // The mouth of the pipe.
            cairo_move_to(cr, x + 2, foot - 40);
            cairo_line_to(cr, x + pw / 2 - 2, foot - 48);
            cairo_line_to(cr, x + pw - 6, foot - 40);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_fill(cr);
            // Pipe foot cone.
            cairo_move_to(cr, x, foot - 16);
            cairo_line_to(cr, x + pw - 4, foot - 16);
            cairo_line_to(cr, x + pw / 2, foot);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.4, 0.39, 0.36);
            cairo_fill(cr);
        }
        // Gilded cresting.
        cairo_rectangle(cr, l - 4, foot - 6, r - l + 8, 12);
        // fillGold is given the top and bottom of the 12-pixel cresting band.
        fillGold(cr, foot - 6, foot + 6);
        cairo_new_path(cr);
    }
    // Console: two manuals, stop knobs, music desk; its cheek top holds things.
    fillRect(c, ORGAN_L + 40, 236, ORGAN_R - ORGAN_L - 80, 60, shade(wood, 0.6));
    // Each jamb has fourteen stop knobs in a grid 2 wide and 7 high: k%2 picks the column and k/2
    // the row.
    for (int k = 0; k < 14; ++k)
        for (double side : {ORGAN_L + 56.0, ORGAN_R - 84.0}) {
            cairo_arc(cr, side + (k % 2) * 14, 246 + (k / 2) * 7, 4, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.9, 0.88, 0.8);
            cairo_fill(cr);
        }
    fillRect(c, ORGAN_L + 120, 244, ORGAN_R - ORGAN_L - 240, 40, rgb(0xe4dcc4));
    // CONSOLE_TOP is the surface things stand on. The two manuals hang below it at 14 and 36.
    fillRect(c, ORGAN_L - 20, CONSOLE_TOP, ORGAN_R - ORGAN_L + 40, 12, shade(wood, 1.4));
    fillRect(c, ORGAN_L - 20, CONSOLE_TOP, ORGAN_R - ORGAN_L + 40, 2, shade(wood, 1.9));
    for (int m = 0; m < 2; ++m) {
        const double y = CONSOLE_TOP + 14 + m * 22;
        for (double x = ORGAN_L + 30; x < ORGAN_R - 30; x += 8)
            fillRect(c, x, y, 7, 16, rgb(0xeee6d2));
        // A black key is skipped where the key index mod 7 is 2 or 6, which leaves groups of two
        // and three.
        for (double x = ORGAN_L + 35; x < ORGAN_R - 35; x += 8)
            if (int((x - ORGAN_L) / 8) % 7 != 2 && int((x - ORGAN_L) / 8) % 7 != 6)
                fillRect(c, x, y, 4, 9, rgb(0x111111));
    }
    // Candle stand beside the console.
    candleStand(c, ORGAN_L - 45, FLOOR, 170, 0.55);
    // The hymn-book rack on the right.
    Canvas rack = woodTexture(RACK_R - RACK_L + 60, FLOOR + 20, seed + 7, wood, true);
    // The rack's carcass runs from y 40 to the floor, darkened inside from 56 down to 14 above the
    // floor.
    cairo_rectangle(cr, RACK_L - 16, 40, RACK_R - RACK_L + 32, FLOOR - 40);
    fillWithTexture(cr, rack, RACK_L - 30, 0);
    cairo_new_path(cr);
    fillRect(c, RACK_L, 56, RACK_R - RACK_L, FLOOR - 70, shade(wood, 0.35));
    fillRect(c, RACK_L - 22, 40, RACK_R - RACK_L + 44, 12, shade(wood, 1.3));
    Canvas boardWood = woodTexture(RACK_R - RACK_L + 4, 20, seed + 9, wood, false);
    Rng rng(seed + 11);
    for (int top : RACK_BOARDS) {
        // A run of black hymnals at the left end of each board.
        for (double x = RACK_L + 4; x < RACK_L + 110; x += 13) {
            // Books are 12 wide on a 13 pitch from RACK_L + 4 to before RACK_L + 110, nine per
            // board. Each is 60 to 80 tall with a gilt band 10 below its top.
            const double h = rng.range(60, 80);
            fillRect(c, x, top - h, 12, h, shade(rgb(0x1a1a22), rng.range(0.8, 1.4)));
            fillRect(c, x, top - h + 10, 12, 3, rgb(0xc8a040, 0.8));
        }
        // The board is drawn after the books so its edge hides their feet.
        litBoard(c, RACK_L, RACK_R, top, 12, boardWood, wood, 0.8);
    }
    // The balustrade: turned balusters under a broad oak rail.
    Canvas railWood = woodTexture(RAIL_R - RAIL_L + 20, L.h - RAIL_BACK + 20, seed + 13, shade(wood, 1.2), false);
    // Balusters stand every 46 pixels, each a bulging 22-wide shape from the rail's front edge to
    // the canvas bottom. They come before the rail top so its edge covers them.
    for (double x = RAIL_L + 10; x < RAIL_R; x += 46) {
        cairo_move_to(cr, x, RAIL_FRONT);
        cairo_curve_to(cr, x - 12, RAIL_FRONT + 20, x - 12, L.h - 10, x, L.h);
        cairo_line_to(cr, x + 22, L.h);
        cairo_curve_to(cr, x + 34, L.h - 10, x + 34, RAIL_FRONT + 20, x + 22, RAIL_FRONT);
        cairo_close_path(cr);
        fillWithTexture(cr, railWood, RAIL_L, RAIL_BACK);
        cairo_new_path(cr);
    }
    // The rail top's back edge is 30 narrower at each end than its front, and things stand between
    // RAIL_BACK and RAIL_FRONT.
    cairo_move_to(cr, RAIL_L + 30, RAIL_BACK);
    cairo_line_to(cr, RAIL_R - 30, RAIL_BACK);
    cairo_line_to(cr, RAIL_R, RAIL_FRONT);
    cairo_line_to(cr, RAIL_L, RAIL_FRONT);
    cairo_close_path(cr);
    fillWithTexture(cr, railWood, RAIL_L, RAIL_BACK);
    cairo_new_path(cr);
    fillRect(c, RAIL_L, RAIL_FRONT - 2, RAIL_R - RAIL_L, 3, shade(wood, 1.8));
    fillRect(c, RAIL_L, RAIL_FRONT + 1, RAIL_R - RAIL_L, 10, shade(wood, 0.7));
    return c;
}

}  // namespace

Canvas paintVestryRoom(const RoomPreset& p, uint64_t seed, const RoomLayout& layout)
{
    // Canvases 1000 or more tall, such as the 1154-high hidden-object canvas, get the crypt.
    // Shorter ones, such as the 526-high wide canvas, get the organ loft.
    return layout.h >= 1000 ? paintCryptVestry(p, seed) : paintOrganLoft(p, seed, layout);
}

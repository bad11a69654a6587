// The bakery architecture (room_bakery.h): a bakehouse for a hidden-object
// room, a market stall for a differences picture, drawn at twice the screen
// size. The preset's name chooses the stall's back wall, the seed the
// fixtures' details.
#include "room_bakery.h"

#include "paint.h"
#include "room_timber.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Flour on a surface: a dusting of pale specks thickest in the middle.
void flour(cairo_t* cr, Rng& rng, double l, double t, double r, double b, int count)
{
    // Adding two uniforms gives a triangular spread peaking at 0.5, so specks crowd toward the
    // horizontal middle of the rectangle. Vertically they stay evenly spread. A count of zero or
    // less draws nothing.
    for (int k = 0; k < count; ++k) {
        const double u = (rng.uniform() + rng.uniform()) / 2, v = rng.uniform();
        cairo_arc(cr, l + (r - l) * u, t + (b - t) * v, rng.range(1, 4), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.96, 0.94, 0.88, rng.range(0.2, 0.6));
        cairo_fill(cr);
    }
}

// Bricks in courses, each a little different, over the rectangle.
void bricks(Canvas& c, double l, double t, double r, double b, double bh, const Rgba& base, uint64_t seed)
{
    // The clip confines the bricks to the rectangle. Odd rows start half a brick left of l, and
    // each row's last brick runs past r, so without it they would spill outside. The grey fill
    // beneath shows through as mortar.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_clip(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_set_source_rgb(cr, 0.55, 0.5, 0.44);
    cairo_fill(cr);
    Rng rng(seed);
    // Bricks are 2.3 times as long as they are high. With bh 30 each brick is 69 wide, and odd
    // rows shift left by 34.5 to stagger the courses.
    const double bw = bh * 2.3;
    // Rows continue while a row's top is above b. The last row may overhang b; the clip trims it.
    for (int row = 0; t + row * bh < b; ++row)
        for (double x = l - (row % 2) * bw / 2; x < r; x += bw) {
            // Each brick is inset 2 px on every side, which leaves 4 px grey joints between
            // neighbours. The rng gives each brick its own shade, and the same seed repeats the
            // same pattern.
            cairo_rectangle(cr, x + 2, t + row * bh + 2, bw - 4, bh - 4);
            c.setSource(shade(base, rng.range(0.75, 1.15)));
            cairo_fill(cr);
        }
    // Restoring the state drops the clip, so later drawing on the canvas is not confined to this
    // rectangle.
    cairo_restore(cr);
}

// ---- The bakehouse

// The two iron brackets under a shelf from l to r: each reaches out along
// the shelf's underside at y and is braced down to foot.
void shelfBrackets(cairo_t* cr, double l, double r, double y, double reach, double foot, double width)
{
    // One bracket stands 30 px in from the left end and one 40 px in from the right. Each is a
    // closed right triangle: along the underside to x + reach, then diagonally down to the foot
    // under its start. It is stroked but not filled.
    for (double x : {l + 30.0, r - 40.0}) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + reach, y);
        cairo_line_to(cr, x, foot);
        cairo_close_path(cr);
        cairo_set_line_width(cr, width);
        cairo_set_source_rgb(cr, 0.14, 0.13, 0.12);
        cairo_stroke(cr);
    }
}

void paintBakehouseWall(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    Noise n(seed + 1);
    const Rgba plaster = rgb(p.wall);
    // The plaster texture covers only the wall, down to BAKERY_FLOOR_Y. The floor, painted next,
    // covers everything below.
    c.draw(makeTexture(L.w, BAKERY_FLOOR_Y, [&](double x, double y) {
               return shade(plaster, 0.85 + 0.25 * n.fbm(x / 110, y / 110, 4));
           }),
           0, 0);
    // White glazed tiles to shoulder height, a coloured band on top.
    const int dado = 560;
    // Tiles lie on a 40 px grid from y 560. Rows start at 560, 600 … 760, so the last row
    // overhangs the floor line by about 19 px. The floor strip drawn afterwards hides that
    // overhang, so the floor must be painted after the wall.
    for (int y = dado; y < BAKERY_FLOOR_Y; y += 40)
        for (int x = 0; x < L.w; x += 40) {
            cairo_rectangle(cr, x + 1.5, y + 1.5, 37, 37);
            c.setSource(shade(rgb(0xe8e2d2), 0.9 + 0.12 * n.at(x / 9.0, y / 9.0)));
            cairo_fill(cr);
        }
    // The coloured band spans y 546 to 562. It overlaps the top row of tiles by 2 px, so no
    // plaster shows between band and tiles.
    cairo_rectangle(cr, 0, dado - 14, L.w, 16);
    c.setSource(rgb(p.wallPattern));
    cairo_fill(cr);
    // The ceiling's joists.
    const Timber joist{seed + 3, shade(rgb(p.shelf), 0.9), false};
    fillTimberRect(cr, 0, 0, L.w, 46, joist);
    shadeUnder(cr, 0, L.w, 46, 30, 0.45);
}

void paintBakehouseFloor(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    Noise n(seed + 13);
    // For the hidden-object room (height 1154) the floor is 374 px tall.
    const int h = L.h - BAKERY_FLOOR_Y;
    c.draw(makeTexture(L.w, h, [&](double x, double y) {
               return shade(rgb(p.floor), 0.8 + 0.35 * n.fbm(x / 40, y / 40, 4));
           }),
           0, BAKERY_FLOOR_Y);
    // Red and ochre quarry tiles, in rows widening toward the viewer.
    double y = BAKERY_FLOOR_Y;
    // Each row is 16 px taller and 26 px wider than the one behind it. The rows start at y 780,
    // 806, 848, 906, 980 and 1070. The sixth row would end at 1176, so the canvas cuts it off. Odd
    // rows shift by half a tile, and every row starts one tile left of zero so the left edge is
    // always covered.
    for (int row = 0; y < L.h; ++row) {
        const double rh = 26 + row * 16, tw = 70 + row * 26;
        for (double x = -tw + (row % 2) * tw / 2; x < L.w; x += tw) {
            cairo_rectangle(cr, x + 2, y + 2, tw - 4, rh - 4);
            // Tiles alternate red and ochre by row plus tile index. Left of zero, int() truncates:
            // x = -70 gives -1, and -1 % 2 is -1. That is still nonzero, so the alternation
            // continues across zero: -70 is red, 0 ochre, 70 red.
            cairo_set_source_rgba(cr, (row + int(x / tw)) % 2 ? 0.5 : 0.35, 0.16, 0.08, 0.35);
            cairo_fill(cr);
        }
        y += rh;
    }
    Rng rng(seed + 15);
    flour(cr, rng, 80, BAKERY_FLOOR_Y + 20, 1100, L.h - 20, 260);
    shadeUnder(cr, 0, L.w, BAKERY_FLOOR_Y, 22, 0.5);
    // The 12 px strip at the floor line is drawn last, over the flour and the tile tops, as a
    // skirting in the wainscot colour.
    cairo_rectangle(cr, 0, BAKERY_FLOOR_Y - 10, L.w, 12);
    c.setSource(shade(rgb(p.wainscot), 0.8));
    cairo_fill(cr);
}

// The brick oven: its arched mouth with the fire's glow, the iron door
// swung open, the top and the hood and flue over it.
void paintOven(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    // Hood and flue up to the ceiling.
    cairo_move_to(cr, BAKERY_OVEN_L + 20, BAKERY_OVEN_TOP - 120);
    // The hood narrows from the oven's full width (x 60 to 410 at y 210) to a flue from x 180 to
    // 290 at y 40. That point lies inside the 46 px joist band, and the hood is drawn over it.
    cairo_line_to(cr, BAKERY_OVEN_L + 140, 40);
    cairo_line_to(cr, BAKERY_OVEN_R - 140, 40);
    cairo_line_to(cr, BAKERY_OVEN_R - 20, BAKERY_OVEN_TOP - 120);
    cairo_close_path(cr);
    // The horizontal gradient runs across the oven's width and is lightest at 45%. This makes the
    // sheet iron read as curved.
    cairo_pattern_t* hood = cairo_pattern_create_linear(BAKERY_OVEN_L, 0, BAKERY_OVEN_R, 0);
    cairo_pattern_add_color_stop_rgb(hood, 0, 0.2, 0.18, 0.17);
    cairo_pattern_add_color_stop_rgb(hood, 0.45, 0.42, 0.4, 0.38);
    cairo_pattern_add_color_stop_rgb(hood, 1, 0.18, 0.16, 0.15);
    cairo_set_source(cr, hood);
    cairo_fill(cr);
    cairo_pattern_destroy(hood);
    // Soot streaks on the hood.
    Rng rng(seed + 21);
    // All twelve streaks go into one path, and the single stroke below draws them together. The
    // same rng later places the embers, so changing the streak count moves the embers too.
    for (int k = 0; k < 12; ++k) {
        const double x = rng.range(BAKERY_OVEN_L + 80, BAKERY_OVEN_R - 80);
        cairo_move_to(cr, x, 50);
        cairo_line_to(cr, x + rng.range(-20, 20), BAKERY_OVEN_TOP - 130);
    }
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    cairo_stroke(cr);
    // The hood's iron rim, and the ledge under it that things stand on.
    cairo_rectangle(cr, BAKERY_OVEN_L + 10, BAKERY_OVEN_TOP - 130, BAKERY_OVEN_R - BAKERY_OVEN_L - 20, 14);
    cairo_set_source_rgb(cr, 0.14, 0.13, 0.13);
    cairo_fill(cr);
    // Brick courses are 30 px high from the oven top at 330 down to 784. That makes sixteen rows,
    // the last one clipped. The plank board laid next on BAKERY_OVEN_TOP is the surface things
    // stand on.
    bricks(c, BAKERY_OVEN_L, BAKERY_OVEN_TOP, BAKERY_OVEN_R, BAKERY_FLOOR_Y + 4, 30, rgb(0x9a4a30), seed + 23);
    plankBoard(c, BAKERY_OVEN_L - 14, BAKERY_OVEN_R + 14, BAKERY_OVEN_TOP, 20, seed + 25, rgb(0x5a5450));
    // The mouth: an arch over the fire.
    const double ml = BAKERY_MOUTH_L, mr = BAKERY_MOUTH_R, top = BAKERY_MOUTH_SILL - 150;
    // With the mouth's constants: top is 490, mid 235, rad 105.
    const double mid = (ml + mr) / 2, rad = (mr - ml) / 2;
    // The sides rise from the sill to top + rad/2 (542.5). The arch above them is the upper half
    // of an ellipse, squashed to half height, so with grow 0 its crown reaches exactly top. The
    // arc begins at angle π, which falls on the current point, so no stray joining segment
    // appears.
    const auto arch = [&](double grow) {
        cairo_move_to(cr, ml - grow, BAKERY_MOUTH_SILL);
        cairo_line_to(cr, ml - grow, top + rad * 0.5);
        cairo_save(cr);
        cairo_translate(cr, mid, top + rad * 0.5);
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, rad + grow, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_line_to(cr, mr + grow, BAKERY_MOUTH_SILL);
        cairo_close_path(cr);
    };
    // The brick surround comes first, widened by 26 px: its sides at 104 and 366, its crown at
    // about 477. The mouth is then filled over it, leaving a ring of darker brick.
    arch(26);
    cairo_set_source_rgb(cr, 0.42, 0.2, 0.12);
    cairo_fill(cr);
    arch(0);
    // The glow's focus sits just above the sill. It fades outward to near black at 1.3 times the
    // mouth's half width, about 136 px.
    cairo_pattern_t* glow = cairo_pattern_create_radial(mid, BAKERY_MOUTH_SILL - 20, 10, mid, BAKERY_MOUTH_SILL - 40, rad * 1.3);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1, 0.78, 0.35);
    cairo_pattern_add_color_stop_rgb(glow, 0.4, 0.8, 0.3, 0.08);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.08, 0.03, 0.02);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Embers on the oven floor.
    for (int k = 0; k < 26; ++k) {
        // Embers fall within the mouth, 20 px clear of each side and 6 to 30 px above the sill.
        cairo_arc(cr, rng.range(ml + 20, mr - 20), BAKERY_MOUTH_SILL - rng.range(6, 30), rng.range(3, 8), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, rng.range(0.4, 0.8), 0.1, 0.8);
        cairo_fill(cr);
    }
    // Sill stone, and the iron door hanging open to the left.
    cairo_rectangle(cr, ml - 40, BAKERY_MOUTH_SILL, mr - ml + 80, 22);
    // The sill stone reaches 40 px beyond the mouth on each side.
    cairo_set_source_rgb(cr, 0.5, 0.47, 0.44);
    cairo_fill(cr);
    // The open door is a quadrilateral. It runs from 28 px left of the mouth out to x 40, the
    // oven's left edge. It is filled, then outlined, from the same path.
    cairo_move_to(cr, ml - 28, top + 20);
    cairo_line_to(cr, ml - 90, top + 40);
    cairo_line_to(cr, ml - 90, BAKERY_MOUTH_SILL - 20);
    cairo_line_to(cr, ml - 28, BAKERY_MOUTH_SILL - 6);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.16, 0.15, 0.15);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.35, 0.33, 0.32);
    cairo_stroke(cr);
    // The long wooden peel leaning against the oven's side.
    const Timber ash{seed + 27, rgb(0xa07a4a), true};
    cairo_save(cr);
    cairo_translate(cr, BAKERY_OVEN_R + 8, BAKERY_FLOOR_Y + 10);
    // The origin is moved to the floor just right of the oven. A positive angle turns the drawing
    // clockwise here, because y grows downward, so the peel leans.
    cairo_rotate(cr, 0.16);
    // Handle (y -430 to -90) and blade (y -100 to 4) are one path. They are filled with the grain
    // and outlined together, and the blade overlaps the handle's foot.
    cairo_rectangle(cr, -8, -430, 16, 340);
    roundedRect(cr, -38, -100, 76, 104, 18);
    fillTimber(cr, ash);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.05, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A rail of copper pans and ladles over the shelf, the shelf on brackets.
void paintRailAndShelf(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    // The rail hangs at y 190, well above the shelf at 420, to leave room for the hanging pans and
    // ladles.
    const double railY = 190;
    cairo_rectangle(cr, BAKERY_SHELF_L - 10, railY - 5, BAKERY_SHELF_R - BAKERY_SHELF_L + 20, 10);
    cairo_set_source_rgb(cr, 0.18, 0.16, 0.15);
    cairo_fill(cr);
    Rng rng(seed + 31);
    // Hooks step 55 to 80 px apart from 30 px inside each end. The rng's draws come in this order:
    // step, chance, then a radius for pans only. Changing any draw therefore reshuffles every hook
    // after it.
    for (double x = BAKERY_SHELF_L + 30; x < BAKERY_SHELF_R - 30; x += rng.range(55, 80)) {
        cairo_move_to(cr, x, railY);
        cairo_line_to(cr, x, railY + 24);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgb(cr, 0.15, 0.14, 0.13);
        cairo_stroke(cr);
        if (rng.chance(0.55)) {
            // A copper pan hung by its handle.
            const double r = rng.range(26, 40);
            cairo_rectangle(cr, x - 5, railY + 20, 10, 60);
            cairo_set_source_rgb(cr, 0.35, 0.18, 0.08);
            cairo_fill(cr);
            // The pan's centre lies one radius below the handle's end at railY + 80, so the rim
            // just meets the handle.
            cairo_arc(cr, x, railY + 80 + r, r, 0, 2 * M_PI);
            cairo_pattern_t* cu = cairo_pattern_create_radial(x - r * 0.4, railY + 80 + r * 0.6, 2, x, railY + 80 + r, r);
            cairo_pattern_add_color_stop_rgb(cu, 0, 1, 0.75, 0.5);
            cairo_pattern_add_color_stop_rgb(cu, 0.5, 0.75, 0.38, 0.18);
            cairo_pattern_add_color_stop_rgb(cu, 1, 0.35, 0.14, 0.06);
            cairo_set_source(cr, cu);
            cairo_fill(cr);
            cairo_pattern_destroy(cu);
        } else {
            // A ladle or a whisk of iron.
            cairo_move_to(cr, x, railY + 20);
            cairo_line_to(cr, x, railY + 110);
            cairo_set_line_width(cr, 5);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, x, railY + 124);
            // The scale squashes the ladle's bowl to an ellipse 36 wide and about 25 high.
            cairo_scale(cr, 1, 0.7);
            cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.34, 0.34, 0.36);
            cairo_fill(cr);
        }
    }
    // The brackets start 20 px below the shelf top at 440 and reach down to 490. They are drawn
    // first so the plank board covers their upper ends.
    shelfBrackets(cr, BAKERY_SHELF_L, BAKERY_SHELF_R, BAKERY_SHELF_Y + 20, 40, BAKERY_SHELF_Y + 70, 6);
    plankBoard(c, BAKERY_SHELF_L, BAKERY_SHELF_R, BAKERY_SHELF_Y, 20, seed + 33, rgb(p.shelf));
}

// The tall bread rack: posts, and slatted boards with a lip.
void paintBreadRack(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Rgba wood = shade(rgb(p.shelf), 1.15);
    // The rack's dark backing starts 150 px above the top board, at y 120, and runs to the floor.
    const double top = BAKERY_RACK_BOARDS[0] - 150;
    cairo_rectangle(cr, BAKERY_RACK_L, top, BAKERY_RACK_R - BAKERY_RACK_L, BAKERY_FLOOR_Y - top);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    // The back of slats, so bread stands before a grille.
    for (double x = BAKERY_RACK_L + 20; x < BAKERY_RACK_R - 20; x += 34) {
        // Slats stand 34 px apart from x 870. The last one starts at 1142, nine in all.
        cairo_rectangle(cr, x, top, 14, BAKERY_FLOOR_Y - top);
        c.setSource(rgb(p.shelf, 0.55));
        cairo_fill(cr);
    }
    const Timber post{seed + 41, shade(wood, 0.85), true};
    // The posts (x 850 and 1154) span from 10 px above the backing to 10 px below the floor line.
    for (double x : {double(BAKERY_RACK_L), BAKERY_RACK_R - 26.0})
        fillTimberRect(cr, x, top - 10, 26, BAKERY_FLOOR_Y + 10 - top, post);
    for (int k = 0; k < 3; ++k) {
        plankBoard(c, BAKERY_RACK_L - 8, BAKERY_RACK_R + 8, BAKERY_RACK_BOARDS[k], 18, seed + 43 + k, wood);
        // The 5 px lip stands 12 px above each board's top, its full width. Per the description,
        // this is the lip that keeps the bread on the board.
        cairo_rectangle(cr, BAKERY_RACK_L - 8, BAKERY_RACK_BOARDS[k] - 12, BAKERY_RACK_R - BAKERY_RACK_L + 16, 5);
        c.setSource(shade(wood, 0.7));
        cairo_fill(cr);
    }
    // Flour sacks slumped under the bottom board.
    Rng rng(seed + 47);
    // Sacks step 100 to 130 px from x 920 while short of 1140. They are 90 to 120 px tall, so
    // their tops stay below the bottom board at 650.
    for (double x = BAKERY_RACK_L + 70; x < BAKERY_RACK_R - 40; x += rng.range(100, 130)) {
        const double sh = rng.range(90, 120), sw = rng.range(80, 100);
        // Each sack's base is 6 px below the floor line, so it sits on the floor rather than
        // floating. A bulging curve rises each side to a slightly raised tie at the top.
        cairo_move_to(cr, x - sw / 2, BAKERY_FLOOR_Y + 6);
        cairo_curve_to(cr, x - sw / 2 - 14, BAKERY_FLOOR_Y - sh * 0.6, x - sw / 3, BAKERY_FLOOR_Y - sh,
                       x - 10, BAKERY_FLOOR_Y - sh);
        cairo_line_to(cr, x + 12, BAKERY_FLOOR_Y - sh - 6);
        cairo_curve_to(cr, x + sw / 3, BAKERY_FLOOR_Y - sh, x + sw / 2 + 14, BAKERY_FLOOR_Y - sh * 0.6,
                       x + sw / 2, BAKERY_FLOOR_Y + 6);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.82, 0.76, 0.62);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 0.3, 0.24, 0.14, 0.8);
        cairo_stroke(cr);
        cairo_rectangle(cr, x - sw / 2 + 6, BAKERY_FLOOR_Y - sh * 0.5, sw - 12, 10);
        cairo_set_source_rgba(cr, 0.5, 0.22, 0.15, 0.7);
        cairo_fill(cr);
    }
}

// The kneading counter: a thick dusted top, drawers and turned legs.
void paintCounter(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L, double l, double r,
                  double back, double front, double skirt, bool cloth)
{
    cairo_t* cr = c.cr();
    const Timber wood{seed + 51, shade(rgb(p.wainscot), 1.25), false};
    // The far edge is pulled in on both sides by 0.7 of the top's depth, which gives perspective.
    // The bakehouse counter (depth 65) narrows by 45.5 px at each end.
    const double inset = (front - back) * 0.7;
    cairo_move_to(cr, l + inset, back);
    cairo_line_to(cr, r - inset, back);
    cairo_line_to(cr, r, front);
    cairo_line_to(cr, l, front);
    cairo_close_path(cr);
    fillTimber(cr, wood);
    // The next shapes start from an empty path.
    cairo_new_path(cr);
    if (cloth) {
        // The stall's cloth, hanging down to the ground in folds.
        cairo_rectangle(cr, l, front, r - l, skirt);
        // The fold gradient is 60 px wide and reflects. Across the cloth, dark and light therefore
        // alternate every 60 px, like folds.
        cairo_pattern_t* folds = cairo_pattern_create_linear(l, 0, l + 60, 0);
        cairo_pattern_set_extend(folds, CAIRO_EXTEND_REFLECT);
        const Rgba cl = rgb(p.wallPattern);
        // The colour stops are darkened to 0.7 and lightened to 1.15. The lighter stop is capped
        // at 1.0 so a bright cloth colour stays in range.
        cairo_pattern_add_color_stop_rgb(folds, 0, cl.r * 0.7, cl.g * 0.7, cl.b * 0.7);
        cairo_pattern_add_color_stop_rgb(folds, 1, std::min(1.0, cl.r * 1.15), std::min(1.0, cl.g * 1.15),
                                         std::min(1.0, cl.b * 1.15));
        cairo_set_source(cr, folds);
        cairo_fill(cr);
        cairo_pattern_destroy(folds);
        cairo_rectangle(cr, l, front, r - l, 6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        // The cloth covers the whole skirt, so a stall counter gets no flour, drawers or legs.
        return;
    }
    Rng rng(seed + 53);
    // One speck is drawn per 3 px of counter length, 320 on the bakehouse counter. They are kept
    // 40 px in from each end.
    flour(cr, rng, l + 40, back + 4, r - 40, front - 2, int((r - l) / 3));
    fillTimberRect(cr, l, front, r - l, skirt * 0.45, wood);
    // Drawer fronts with their knobs.
    for (double x = l + 30; x + 200 < r; x += 230) {
        // The front panel is 0.45 of the skirt: 81 px for the bakehouse's 180. Drawers are 200
        // wide at 230 px steps while they fit, giving four on the bakehouse counter (x 160, 390,
        // 620, 850). Each knob sits at the panel's mid-height.
        cairo_rectangle(cr, x, front + 12, 200, skirt * 0.45 - 24);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_stroke(cr);
        cairo_arc(cr, x + 100, front + skirt * 0.225, 7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.2, 0.14, 0.08);
        cairo_fill(cr);
    }
    const Timber legs{seed + 55, shade(rgb(p.wainscot), 1.0), true};
    // The legs run from under the panel to L.h below it, past the canvas bottom. The canvas cuts
    // them off there.
    for (double x : {l + 20, r - 60})
        fillTimberRect(cr, x, front + skirt * 0.45, 40, L.h, legs);
    shadeUnder(cr, l, r, front + skirt * 0.45, 20, 0.5);
}

Canvas paintBakehouse(const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    Canvas c(L.w, L.h);
    // The order is back to front. The floor must follow the wall to cover the tile overhang, and
    // the counter comes last to stand before everything. Only the layout's w and h are used; every
    // fixture's place comes from this file's constants.
    paintBakehouseWall(c, p, seed, L);
    paintBakehouseFloor(c, p, seed, L);
    paintOven(c, p, seed, L);
    paintRailAndShelf(c, p, seed, L);
    paintBreadRack(c, p, seed, L);
    paintCounter(c, p, seed, L, BAKERY_COUNTER_L, BAKERY_COUNTER_R, BAKERY_COUNTER_BACK, BAKERY_COUNTER_FRONT,
                 180, false);
    return c;
}

// ---- The market stall

// The stall's back: planks (tea stall) or the market's brick wall with a
// chalked arrow (any other stall).
void paintStallBack(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L, bool planks)
{
    cairo_t* cr = c.cr();
    // The plank back covers the whole canvas, with 3 px dark seams every 58 px from x 0.
    if (planks) {
        c.draw(woodTexture(L.w, L.h, seed + 61, rgb(p.wall), true), 0, 0);
        for (double x = 0; x < L.w; x += 58) {
            cairo_rectangle(cr, x, 0, 3, L.h);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_fill(cr);
        }
        return;
    }
    // Bricks 24 px high (55.2 long) fill the whole canvas. The arrow's own rng is seeded
    // separately, so the bricks' draws do not move it.
    bricks(c, 0, 0, L.w, L.h, 24, rgb(p.wall), seed + 63);
    // A chalked arrow on the bricks between the shelf and the rack.
    Rng rng(seed + 65);
    // The arrow starts 60 px inside the shelf's right end, at x 760. Its height varies between 250
    // and 280.
    const double ax = STALL_SHELF_R - 60, ay = rng.range(250, 280);
    cairo_move_to(cr, ax - 20, ay + 6);
    cairo_curve_to(cr, ax + 20, ay - 2, ax + 60, ay + 4, ax + 100, ay - 6);
    // The arrowhead is a second subpath. The one stroke below draws shaft and head together.
    cairo_move_to(cr, ax + 76, ay - 28);
    cairo_line_to(cr, ax + 102, ay - 6);
    cairo_line_to(cr, ax + 80, ay + 16);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.9, 0.75);
    cairo_stroke(cr);
    // The round cap is reset to cairo's default butt cap, so later strokes on this context are not
    // rounded.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The striped awning with its scalloped valance, and its two poles.
void paintAwning(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Rgba a = rgb(p.wallPattern), b = rgb(0xe8dcc0);
    // The flat part of the awning ends at y 60. Each stripe's scallop hangs 24 px below that, to
    // 84.
    const double stripe = 48, bottom = STALL_AWNING_Y - 20;
    for (double x = 0; x < L.w; x += stripe) {
        const bool dark = int(x / stripe) % 2 == 0;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + stripe, 0);
        cairo_line_to(cr, x + stripe, bottom);
        // From angle 0 to π the arc sweeps downward, since y grows downward, and it begins at the
        // current point. That gives a clean semicircular scallop under each stripe. Stripes with
        // an even index take the preset's pattern colour.
        cairo_arc(cr, x + stripe / 2, bottom, stripe / 2, 0, M_PI);
        cairo_close_path(cr);
        c.setSource(dark ? a : b);
        cairo_fill(cr);
    }
    shadeUnder(cr, 0, L.w, bottom + stripe / 2, 30, 0.5);
    // The darkening fades from 35% at the top edge to none at y 60. It covers only the flat part,
    // not the scallops.
    cairo_pattern_t* fold = cairo_pattern_create_linear(0, 0, 0, bottom);
    cairo_pattern_add_color_stop_rgba(fold, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(fold, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, L.w, bottom);
    cairo_set_source(cr, fold);
    cairo_fill(cr);
    cairo_pattern_destroy(fold);
    const Timber pole{seed + 67, rgb(0x5a3a20), true};
    // The poles (x 8 and 1198) run the canvas' full height. They are painted after the stripes, so
    // they stand in front of the awning.
    for (double x : {8.0, L.w - 26.0})
        fillTimberRect(cr, x, 0, 18, L.h, pole);
}

// Crates stacked on their sides on the left, their boards and slats.
void paintCrates(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Timber wood{seed + 71, rgb(0x8a6a40), false};
    // The crates fill 280 × 188 px, from their top at 210 down to the counter's back edge. That
    // makes a 2 × 2 stack of 140 × 94 cells.
    const double w = STALL_CRATES_R - STALL_CRATES_L, h = (STALL_COUNTER_BACK - STALL_CRATES_Y) / 2.0;
    // Each crate leaves 2 px gaps at its sides and 2 px below. Its dark opening is inset 14 px, or
    // 16 on the right.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const double x = STALL_CRATES_L + col * w / 2, y = STALL_CRATES_Y + row * h;
            cairo_rectangle(cr, x + 2, y, w / 2 - 4, h - 2);
            fillTimber(cr, wood);
            cairo_new_path(cr);
            // The open end: a dark inside behind the slats.
            cairo_rectangle(cr, x + 14, y + 12, w / 2 - 32, h - 26);
            cairo_set_source_rgba(cr, 0.1, 0.06, 0.03, 0.75);
            cairo_fill(cr);
            // Slats start 30 px down at 34 px steps while above y + 74. That gives two slats per
            // crate.
            for (double sy = y + 30; sy < y + h - 20; sy += 34) {
                cairo_rectangle(cr, x + 14, sy, w / 2 - 32, 12);
                fillTimber(cr, wood);
                cairo_new_path(cr);
            }
        }
    // A faint light strip 4 px high along the stack's top marks the surface things stand on.
    cairo_rectangle(cr, STALL_CRATES_L, STALL_CRATES_Y, w, 4);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.3);
    cairo_fill(cr);
}

void paintStallShelves(Canvas& c, const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    // The brackets run from 16 px below the shelf top down to 240. They are drawn before the board
    // so it covers their tops.
    shelfBrackets(cr, STALL_SHELF_L, STALL_SHELF_R, STALL_SHELF_Y + 16, 30, STALL_SHELF_Y + 50, 5);
    plankBoard(c, STALL_SHELF_L, STALL_SHELF_R, STALL_SHELF_Y, 16, seed + 73, wood);
    // The rack's backing starts 60 px above its top board, at y 90, and ends at the counter's back
    // edge.
    const double top = STALL_RACK_BOARDS[0] - 60;
    cairo_rectangle(cr, STALL_RACK_L, top, STALL_RACK_R - STALL_RACK_L, STALL_COUNTER_BACK - top);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    const Timber post{seed + 75, shade(wood, 0.85), true};
    for (double x : {double(STALL_RACK_L), STALL_RACK_R - 20.0})
        fillTimberRect(cr, x, top, 20, STALL_COUNTER_BACK - top, post);
    // Boards stand at 150 and 290, each overhanging the posts by 6 px on both sides.
    for (int k = 0; k < 2; ++k)
        plankBoard(c, STALL_RACK_L - 6, STALL_RACK_R + 6, STALL_RACK_BOARDS[k], 16, seed + 77 + k, wood);
}

Canvas paintStall(const RoomPreset& p, uint64_t seed, const RoomLayout& L)
{
    Canvas c(L.w, L.h);
    // Only a preset whose name contains "tea" gets the plank back; every other preset gets bricks
    // and the arrow.
    const bool planks = std::string(p.name).find("tea") != std::string::npos;
    paintStallBack(c, p, seed, L, planks);
    paintCrates(c, p, seed, L);
    paintStallShelves(c, p, seed, L);
    paintAwning(c, p, seed, L);
    // The skirt reaches from the counter's front edge to the canvas bottom, 60 px in the 526 px
    // differences picture, so the cloth hangs to the ground.
    paintCounter(c, p, seed, L, STALL_COUNTER_L, STALL_COUNTER_R, STALL_COUNTER_BACK, STALL_COUNTER_FRONT,
                 L.h - STALL_COUNTER_FRONT, true);
    return c;
}

}  // namespace

Canvas paintBakeryRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    // The bakehouse needs the tall canvas. HIDDEN_ROOM (1154 high) gets it, while WIDE_ROOM (526)
    // gets the stall.
    return layout.h > 700 ? paintBakehouse(preset, seed, layout) : paintStall(preset, seed, layout);
}

// The harbour architecture (room_harbour.h): a timber shed by the water,
// drawn at twice the screen size. Which fixtures a room gets follows from
// its preset's name, and their places and the weather outside from the seed,
// so two rooms of one case never look alike.
#include "room_harbour.h"

#include "paint.h"
#include "room_timber.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The surfaces of one canvas, hidden-object room or differences picture.
struct Shed {
    // Canvas size, then the line where the back wall meets the floor, the door opening's sides and
    // top, the shelf's ends and top, the rack's ends and two board heights, the bench's ends and
    // top, and the table top's back and front edges. All are in canvas pixels.
    int w, h, floorY;
    int doorL, doorR, doorTop;
    int shelfL, shelfR, shelfY;
    int rackL, rackR, rack[2];
    int benchL, benchR, benchY;
    int tableL, tableR, tableBack, tableFront;
    double scale;  // of the fixtures' sizes against the hidden room
};

// Picks one of two fixed sets of constants by canvas height. The brace order below must follow
// Shed's field order exactly, since aggregate initialisation is positional; a swapped pair would
// compile and quietly move a fixture.
Shed shedOf(const RoomLayout& L)
{
    // Any canvas taller than 700 px counts as the hidden-object room at full scale; anything else
    // gets the wide constants. The scale here is exactly 1.0, which paintFloor tests to decide on
    // the trap hatch.
    if (L.h > 700)
        return {L.w,
                L.h,
                HARBOUR_FLOOR_Y,
                HARBOUR_DOOR_L,
                HARBOUR_DOOR_R,
                HARBOUR_DOOR_TOP,
                HARBOUR_SHELF_L,
                HARBOUR_SHELF_R,
                HARBOUR_SHELF_Y,
                HARBOUR_RACK_L,
                HARBOUR_RACK_R,
                {HARBOUR_RACK_BOARDS[0], HARBOUR_RACK_BOARDS[1]},
                HARBOUR_BENCH_L,
                HARBOUR_BENCH_R,
                HARBOUR_BENCH_Y,
                HARBOUR_TABLE_L,
                HARBOUR_TABLE_R,
                HARBOUR_TABLE_BACK,
                HARBOUR_TABLE_FRONT,
                1.0};
    // Wide canvas: sizes scale by 0.5, so a length written as 60 * scale + 6 comes to 66 px in the
    // hidden room and 36 px here.
    return {L.w,
            L.h,
            HARBOUR_WIDE_FLOOR_Y,
            HARBOUR_WIDE_DOOR_L,
            HARBOUR_WIDE_DOOR_R,
            HARBOUR_WIDE_DOOR_TOP,
            HARBOUR_WIDE_SHELF_L,
            HARBOUR_WIDE_SHELF_R,
            HARBOUR_WIDE_SHELF_Y,
            HARBOUR_WIDE_RACK_L,
            HARBOUR_WIDE_RACK_R,
            {HARBOUR_WIDE_RACK_BOARDS[0], HARBOUR_WIDE_RACK_BOARDS[1]},
            HARBOUR_WIDE_BENCH_L,
            HARBOUR_WIDE_BENCH_R,
            HARBOUR_WIDE_BENCH_Y,
            HARBOUR_WIDE_TABLE_L,
            HARBOUR_WIDE_TABLE_R,
            HARBOUR_WIDE_TABLE_BACK,
            HARBOUR_WIDE_TABLE_FRONT,
            0.5};
}

// Which of the shed's fixtures a preset shows.
struct Fixtures {
    bool platform;  // the door opens on a station platform, not the quay
    bool casks;     // a cask rack under the bench
    bool luggage;   // trunks under the bench
    bool roof;      // the loft's sloping rafters
    bool net;       // a fishing net on the wall
};

// Only the exact name "leftluggage" gives the platform and trunks; "wine" or "cellar" anywhere in
// the name gives casks; "loft" anywhere gives rafters. "leftluggage" contains neither cask word,
// so platform and casks never both hold. Examples: "winecellar" gets casks and no net; "sailloft"
// gets rafters and the net; "leftluggage" gets platform, luggage and no net.
Fixtures fixturesOf(const RoomPreset& p)
{
    const std::string name = p.name;
    // Value-initialised, so every flag starts false before the tests set them.
    Fixtures f{};
    f.platform = name == "leftluggage";
    f.luggage = f.platform;
    f.casks = name.find("wine") != std::string::npos || name.find("cellar") != std::string::npos;
    f.roof = name.find("loft") != std::string::npos;
    f.net = !f.platform && !f.casks;
    return f;
}

// Weathered planks standing side by side, or glazed brick under whitewash.
void paintWall(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s)
{
    // Two wall styles: wallStyle 2 draws whitewash above a brick dado and returns early; any other
    // value draws vertical planks and then the damp gradient.
    cairo_t* cr = c.cr();
    const Rgba base = rgb(p.wall);
    if (p.wallStyle == 2) {
        Noise n(seed + 1);
        // The dado sits 55% of the way down from shelf to floor. With shelfY 400 and floorY 800
        // that is 800 - 220 = 580; the whitewash texture covers y 0 to 580 and bricks fill 580 to
        // 800.
        const int dado = s.floorY - int((s.floorY - s.shelfY) * 0.55);
        c.draw(makeTexture(s.w, dado, [&](double x, double y) {
                   return shade(rgb(0xd8d0bc), 0.86 + 0.2 * n.fbm(x / 120, y / 120, 4));
               }),
               0, 0);
        // Brick height is 34 px in the hidden room and 20 px in the wide one; width is 2.2 times
        // that (74.8 and 44).
        const double bh = 28 * s.scale + 6, bw = 2.2 * bh;
        // Rows continue while their top is above the floor line, so the last row can run past
        // floorY; paintFloor runs next and covers that overrun, which is why the floor must be
        // painted after the wall.
        for (int row = 0; dado + row * bh < s.floorY; ++row)
            for (double x = -(row % 2) * bw / 2; x < s.w; x += bw) {
                // The 1.5 px inset on each side leaves a 3 px gap between neighbouring bricks for
                // the joints.
                cairo_rectangle(cr, x + 1.5, dado + row * bh + 1.5, bw - 3, bh - 3);
                // Each brick's brightness comes from the noise at its own position, so bricks
                // differ from one another but not within themselves.
                c.setSource(shade(base, 0.9 + 0.25 * n.at(x / 7, row * 3.1)));
                cairo_fill(cr);
            }
        // A 12 px capping band from dado - 8 to dado + 4 hides the seam between whitewash and the
        // first brick row.
        cairo_rectangle(cr, 0, dado - 8, s.w, 12);
        c.setSource(rgb(p.wallPattern));
        cairo_fill(cr);
        return;
    }
    // Planks fill the whole wall down to the floor line; the floor later draws from floorY down.
    c.draw(woodTexture(s.w, s.floorY, seed + 3, base, true), 0, 0);
    Rng rng(seed + 5);
    // The first joint starts between 0 and 40 px in so joints never line up with the left edge.
    // The step shrinks with scale: 62 to 84 px in the hidden room, times 0.8 (about 50 to 67 px)
    // in the wide one.
    for (double x = rng.range(0, 40); x < s.w; x += rng.range(62, 84) * (0.6 + 0.4 * s.scale)) {
        // Each joint is a 3 px dark groove followed by a 2 px warm highlight just to its right.
        cairo_rectangle(cr, x, 0, 3, s.floorY);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 3, 0, 2, s.floorY);
        cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.12);
        cairo_fill(cr);
        // A weathered board now and then.
        if (rng.chance(0.3)) {
            cairo_rectangle(cr, x + 5, 0, rng.range(40, 60) * s.scale + 10, s.floorY);
            c.setSource(rgb(p.wallPattern, 0.25));
            cairo_fill(cr);
        }
        // Nail heads where the boards meet the rails.
        for (double y : {s.shelfY * 0.35, s.floorY - 60.0 * s.scale}) {
            cairo_arc(cr, x + 12, y, 2.5, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.08, 0.06, 0.05, 0.8);
            cairo_fill(cr);
        }
    }
    // Damp creeping up from the floor.
    cairo_pattern_t* damp = cairo_pattern_create_linear(0, s.floorY - 140 * s.scale, 0, s.floorY);
    cairo_pattern_add_color_stop_rgba(damp, 0, 0.1, 0.12, 0.08, 0);
    cairo_pattern_add_color_stop_rgba(damp, 1, 0.1, 0.12, 0.08, 0.45);
    cairo_rectangle(cr, 0, s.floorY - 140 * s.scale, s.w, 140 * s.scale);
    cairo_set_source(cr, damp);
    cairo_fill(cr);
    // Releasing the pattern after the fill is enough, since cairo keeps its own reference while
    // the pattern is the source.
    cairo_pattern_destroy(damp);
}

// Broad floor planks running away from the viewer, and a trap hatch.
void paintFloor(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s)
{
    cairo_t* cr = c.cr();
    // The texture starts at floorY and runs to the canvas bottom, covering any bricks that overran
    // the floor line.
    c.draw(woodTexture(s.w, s.h - s.floorY, seed + 11, rgb(p.floor), false), 0, s.floorY);
    // 21 seams fan outward: spaced 80 px apart at the floor line and 190 px at the bottom edge, so
    // boards widen toward the viewer. Seams that leave the canvas are clipped.
    for (int k = -10; k <= 10; ++k) {
        cairo_move_to(cr, s.w / 2 + k * 80, s.floorY);
        cairo_line_to(cr, s.w / 2 + k * 190, s.h);
    }
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    // All 21 seams are stroked in one call.
    cairo_stroke(cr);
    // Cross joints, nearer together further off.
    Rng rng(seed + 13);
    for (int row = 0; row < 6; ++row) {
        // Row offsets follow (row² + row) / 42: 0, 2/42, 6/42, 12/42, 20/42 and 30/42 of the
        // floor's depth. With a 300 px floor that gives 0, 14, 43, 86, 143 and 214 px, so rows
        // crowd together near the wall.
        const double y = s.floorY + (s.h - s.floorY) * (row * row + row) / 42.0;
        for (int k = 0; k < 5; ++k) {
            // Five joints per row at random x, each 60 + 14 * row px long so nearer joints are
            // longer.
            const double x = rng.range(0, s.w);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 60 + row * 14, y);
        }
    }
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    // Only the hidden-object room gets the hatch; shedOf sets scale to exactly 1.0 there, so this
    // float comparison is exact.
    if (s.scale == 1.0) {
        // The trap hatch down to the water, with its iron ring.
        const double hx = rng.range(560, 760), hy = s.floorY + 150;
        cairo_move_to(cr, hx, hy);
        cairo_line_to(cr, hx + 220, hy);
        cairo_line_to(cr, hx + 250, hy + 130);
        cairo_line_to(cr, hx - 20, hy + 130);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        // Filling with preserve keeps the trapezoid path so the same outline is stroked next.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.7);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, hx + 110, hy + 70);
        // The vertical squeeze flattens the 22 px ring into an ellipse; restoring before the
        // stroke keeps the line width unsquashed, since cairo strokes with the transform in force
        // at stroke time.
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.09);
        cairo_stroke(cr);
    }
    shadeUnder(cr, 0, s.w, s.floorY, 24 * s.scale, 0.55);
    // A skirting strip 12 * scale tall straddles the floor line, starting 10 * scale above it.
    cairo_rectangle(cr, 0, s.floorY - 10 * s.scale, s.w, 12 * s.scale);
    c.setSource(shade(rgb(p.wainscot), 0.8));
    cairo_fill(cr);
}

// What the loading door looks out on: the quay and the water with a ship's
// mast, or a station platform under the train shed's arches.
void paintOutside(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s, const Fixtures& f)
{
    cairo_t* cr = c.cr();
    // The opening runs from the door's two sides and its top down to the floor line.
    const double x = s.doorL, y = s.doorTop, w = s.doorR - s.doorL, h = s.floorY - s.doorTop;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Everything in this function is clipped to the opening, so shapes that run past it (arches,
    // roofs, stays) are cut off at its edges; the clip ends at the cairo_restore at the end.
    cairo_clip(cr);
    const Rgba sky = rgb(p.sky);
    // The gradient spans only the upper 60% of the opening; the lower part takes the end colour.
    // The top is a darkened sky colour, the bottom brightened red and green capped at 1.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, sky.r * 0.6, sky.g * 0.65, sky.b * 0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, std::min(1.0, sky.r * 1.3), std::min(1.0, sky.g * 1.25), sky.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rng rng(seed + 17);
    if (f.platform) {
        // The shed's iron arches, the far platform and the rails.
        for (double ax = x - 40; ax < x + w + 60; ax += 130 * s.scale + 40) {
            cairo_move_to(cr, ax, y + h * 0.75);
            cairo_line_to(cr, ax, y + h * 0.3);
            cairo_curve_to(cr, ax, y + h * 0.05, ax + 100 * s.scale + 30, y + h * 0.05, ax + 130 * s.scale + 40,
                           y + h * 0.25);
        }
        cairo_set_line_width(cr, 8 * s.scale + 2);
        cairo_set_source_rgba(cr, 0.12, 0.12, 0.14, 0.9);
        cairo_stroke(cr);
        // The far platform fills the lower 30% of the opening; three rails at 80%, 86% and 92%
        // fall 4 px across the width.
        cairo_rectangle(cr, x, y + h * 0.7, w, h * 0.3);
        cairo_set_source_rgb(cr, 0.32, 0.3, 0.3);
        cairo_fill(cr);
        for (double ry : {0.8, 0.86, 0.92}) {
            cairo_move_to(cr, x, y + h * ry);
            cairo_line_to(cr, x + w, y + h * ry + 4);
        }
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.58);
        cairo_stroke(cr);
        // A lamp post lit on the platform and the steam of an engine.
        const double lx = x + w * rng.range(0.3, 0.7);
        cairo_rectangle(cr, lx - 3, y + h * 0.3, 6, h * 0.42);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        cairo_fill(cr);
        cairo_arc(cr, lx, y + h * 0.3, 14 * s.scale + 4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.9);
        cairo_fill(cr);
        // Six translucent puffs of steam at random spots in the 35% to 60% height band.
        for (int k = 0; k < 6; ++k) {
            cairo_arc(cr, x + rng.range(0, w), y + h * rng.range(0.35, 0.6), rng.range(30, 70) * s.scale + 8, 0,
                      2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.85, 0.88, 0.25);
            cairo_fill(cr);
        }
    } else {
        // The far shore's warehouses, then the water with its swell.
        const double shore = y + h * 0.5;
        cairo_move_to(cr, x, shore);
        // Each step adds one gabled roof: up to a random eave height 30 to 90 * scale above the
        // shore, a peak 16 * scale higher, and down 40 * scale further on. The last roof may pass
        // the opening's right side; the clip trims it.
        for (double rx = x; rx < x + w; rx += rng.range(40, 80) * s.scale + 10) {
            const double top = shore - rng.range(30, 90) * s.scale;
            cairo_line_to(cr, rx, top);
            cairo_line_to(cr, rx + 20 * s.scale, top - 16 * s.scale);
            cairo_line_to(cr, rx + 40 * s.scale, top);
        }
        cairo_line_to(cr, x + w, shore);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.14, 0.15, 0.2, 0.9);
        cairo_fill(cr);
        Noise wave(seed + 19);
        // The water texture covers the shore line down to the bottom of the opening.
        const int top = int(shore), bottom = int(y + h);
        c.draw(makeTexture(int(w), bottom - top, [&](double px, double py) {
                   // t runs from 0 at the shore to 1 at the bottom. The noise's horizontal scale
                   // grows from 30 to 110 and its vertical one from 2 to 8, so ripples get larger
                   // nearer the viewer, and the colour blends from the first given colour to the
                   // second.
                   const double t = py / (bottom - top);
                   const double r = wave.fbm(px / (30 + 80 * t), py / (2 + 6 * t), 3);
                   return shade(mixColour(rgb(0x4a6070), rgb(0x1a2a34), t), 0.75 + 0.5 * r);
               }),
               x, top);
        // A ship's mast and yards at the quay, with its stays.
        const double mx = x + w * rng.range(0.25, 0.75);
        cairo_rectangle(cr, mx - 4 * s.scale, y, 8 * s.scale + 1, shore - y + 20 * s.scale);
        cairo_set_source_rgb(cr, 0.16, 0.12, 0.1);
        cairo_fill(cr);
        // Two yards at 12% and 30% of the height, 140 * scale wide and centred on the mast; the
        // mast's colour is still the source.
        for (double yard : {0.12, 0.3}) {
            cairo_rectangle(cr, mx - 70 * s.scale, y + h * yard, 140 * s.scale, 5 * s.scale + 1);
            cairo_fill(cr);
        }
        // Two stays run from the masthead down to the opening's left and right sides, just below
        // the shore, in the same colour.
        cairo_move_to(cr, mx, y);
        cairo_line_to(cr, x, shore + 10);
        cairo_move_to(cr, mx, y);
        cairo_line_to(cr, x + w, shore + 20);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The quay's edge before the door.
        cairo_rectangle(cr, x, y + h * 0.9, w, h * 0.1);
        cairo_set_source_rgb(cr, 0.38, 0.36, 0.33);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The door's heavy frame, its leaf swung in against the wall, and the sill.
void paintDoor(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s, const Fixtures& f)
{
    cairo_t* cr = c.cr();
    // The view outside is painted first so the frame posts and lintel drawn next cover its edges.
    paintOutside(c, p, seed, s, f);
    const Timber timber{seed + 23, shade(rgb(p.shelf), 0.9), true};
    // Post thickness is 32 px in the hidden room and 19 px in the wide one.
    const double post = 26 * s.scale + 6;
    // Left post, right post, then a lintel spanning both posts; the lintel alone uses its own seed
    // and false as the third Timber field.
    fillTimberRect(cr, s.doorL - post, s.doorTop - post, post, s.floorY - s.doorTop + post, timber);
    fillTimberRect(cr, s.doorR, s.doorTop - post, post, s.floorY - s.doorTop + post, timber);
    fillTimberRect(cr, s.doorL - post, s.doorTop - post, s.doorR - s.doorL + 2 * post, post,
                   Timber{seed + 29, shade(rgb(p.shelf), 0.9), false});
    // The open leaf, seen nearly edge on, with its Z brace.
    const double hinge = s.doorR + post, reach = 70 * s.scale + 10;
    cairo_move_to(cr, hinge, s.doorTop - 4);
    cairo_line_to(cr, hinge + reach, s.doorTop - 40 * s.scale);
    cairo_line_to(cr, hinge + reach, s.floorY + 30 * s.scale);
    cairo_line_to(cr, hinge, s.floorY);
    cairo_close_path(cr);
    fillTimber(cr, Timber{seed + 31, shade(rgb(p.wainscot), 1.2), true});
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    // Two rails across the leaf at 15% and 85% of the door's height; the upper one rises 30 *
    // scale toward the free edge and the lower one falls 20 * scale.
    for (double t : {0.15, 0.85}) {
        const double y0 = s.doorTop + (s.floorY - s.doorTop) * t;
        cairo_move_to(cr, hinge, y0);
        cairo_line_to(cr, hinge + reach, y0 + (t < 0.5 ? -30 : 20) * s.scale);
    }
    cairo_set_line_width(cr, 14 * s.scale + 2);
    cairo_set_source_rgba(cr, 0.1, 0.07, 0.05, 0.6);
    cairo_stroke(cr);
    // Stone sill.
    cairo_rectangle(cr, s.doorL - post, s.floorY - 6, s.doorR - s.doorL + 2 * post, 14 * s.scale + 6);
    cairo_set_source_rgb(cr, 0.42, 0.4, 0.37);
    cairo_fill(cr);
}

// A ship's lamp hung on a chain from the beam, lit: its brass cap and
// foot, the glass with the flame's glow, and the light around it.
void hangingLamp(cairo_t* cr, double x, double top, double bottom, double scale)
{
    // The lamp is 100 by 56 px at full scale and 55 by 31 px in the wide room; bottom fixes its
    // foot and y is its top, where the chain ends.
    const double h = 90 * scale + 10, w = 50 * scale + 6, y = bottom - h;
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, y);
    cairo_set_line_width(cr, 3);
    const double links[] = {5, 3};
    // Dashes of 5 px on and 3 px off draw the chain's links; the dash is cleared right after
    // because cairo keeps it for every later stroke.
    cairo_set_dash(cr, links, 2, 0);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.08);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The glow is centred at 55% of the lamp's height, inside the glass, and fades to nothing at
    // 1.4 lamp heights.
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y + h * 0.55, 4, x, y + h * 0.55, h * 1.4);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.85, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.85, 0.5, 0);
    cairo_arc(cr, x, y + h * 0.55, h * 1.4, 0, 2 * M_PI);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    roundedRect(cr, x - w * 0.4, y + h * 0.25, w * 0.8, h * 0.55, 6 * scale);
    cairo_set_source_rgba(cr, 1, 0.88, 0.55, 0.95);
    cairo_fill(cr);
    // The cap (a six-sided outline) and the foot rectangle are built as one path so a single brass
    // fill covers both.
    cairo_move_to(cr, x - w * 0.15, y + h * 0.25);
    cairo_line_to(cr, x + w * 0.15, y + h * 0.25);
    cairo_line_to(cr, x + w * 0.5, y + h * 0.12);
    cairo_line_to(cr, x + w * 0.2, y);
    cairo_line_to(cr, x - w * 0.2, y);
    cairo_line_to(cr, x - w * 0.5, y + h * 0.12);
    cairo_close_path(cr);
    cairo_rectangle(cr, x - w * 0.5, y + h * 0.8, w, h * 0.14);
    fillBrass(cr, y, y + h, 0.8);
    // Clears any path left over so the glass bars below start on an empty path.
    cairo_new_path(cr);
    // Three bars at the glass's centre and near both sides, from the cap down to the foot.
    for (double dx : {-0.4, 0.0, 0.4}) {
        cairo_move_to(cr, x + w * dx, y + h * 0.25);
        cairo_line_to(cr, x + w * dx, y + h * 0.8);
    }
    cairo_set_line_width(cr, 2.5 * scale + 1);
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.08);
    cairo_stroke(cr);
}

// The great beam under the roof with a pulley block, its rope and hook.
void paintBeamAndHoist(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s, const Fixtures& f)
{
    cairo_t* cr = c.cr();
    Rng rng(seed + 37);
    // The beam is 66 px deep in the hidden room and 36 px in the wide one.
    const double beamH = 60 * s.scale + 6;
    // In a loft each top corner gets a dark triangle running 30% of the width along the top edge
    // and down the side to 90% of the shelf height, with three rafters 50 * scale apart laid over
    // it.
    if (f.roof) {
        // The loft's rafters slope down to the walls.
        const Timber rafter{seed + 41, shade(rgb(p.shelf), 0.75), false};
        for (int side = 0; side < 2; ++side) {
            // side 0 draws at the left wall, side 1 the mirror image at the right.
            cairo_move_to(cr, side ? s.w : 0, 0);
            cairo_line_to(cr, side ? s.w - s.w * 0.3 : s.w * 0.3, 0);
            cairo_line_to(cr, side ? s.w : 0, s.shelfY * 0.9);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.55);
            cairo_fill(cr);
            for (int k = 0; k < 3; ++k) {
                const double off = k * 50 * s.scale;
                cairo_move_to(cr, side ? s.w - s.w * 0.3 - off : s.w * 0.3 + off, 0);
                cairo_line_to(cr, side ? s.w : 0, s.shelfY * 0.9 + off * 1.8);
                cairo_line_to(cr, side ? s.w : 0, s.shelfY * 0.9 + off * 1.8 + 26 * s.scale);
                cairo_line_to(cr, side ? s.w - s.w * 0.3 - off - 30 * s.scale : s.w * 0.3 + off + 30 * s.scale, 0);
                cairo_close_path(cr);
                fillTimber(cr, rafter);
                cairo_new_path(cr);
            }
        }
    }
    // The beam is drawn after the rafters so it covers their upper ends.
    fillTimberRect(cr, 0, 0, s.w, beamH, Timber{seed + 43, shade(rgb(p.shelf), 0.8), false});
    shadeUnder(cr, 0, s.w, beamH, 30 * s.scale, 0.5);
    // Trunks come in by the porter's barrow, not the hoist.
    if (f.platform)
        return;
    // The lamp is skipped in lofts. Its position is a draw from the same Rng as the hoist, so with
    // and without a loft the block's random offset comes from a different draw.
    if (!f.roof)
        hangingLamp(cr, s.doorL + (s.doorR - s.doorL) * rng.range(0.35, 0.65), beamH, s.doorTop + 40 * s.scale,
                    s.scale);
    // The block hangs beside the door, clear of the shelf's clutter.
    const double bx = s.doorR + 60 * s.scale + 16 + rng.range(0, 12) * s.scale;
    // The block sits 40 * scale below the beam; the hook ends 60 * scale above the bench top.
    const double blockY = beamH + 40 * s.scale, hookY = s.benchY - 60 * s.scale;
    cairo_move_to(cr, bx, beamH);
    cairo_line_to(cr, bx, blockY);
    cairo_set_line_width(cr, 6 * s.scale + 1);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.1);
    cairo_stroke(cr);
    // A 44 by 60 block (times scale), with a dark sheave at its middle.
    roundedRect(cr, bx - 22 * s.scale, blockY, 44 * s.scale, 60 * s.scale, 14 * s.scale);
    fillTimber(cr, Timber{seed + 47, rgb(0x6a4a2a), true});
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, bx, blockY + 30 * s.scale, 12 * s.scale, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_fill(cr);
    // Two falls of rope: one to the hook, one tied off on a cleat on the
    // door post.
    const double cleatY = s.doorTop + (s.floorY - s.doorTop) * 0.55;
    // The +16 fall drops straight to the hook; the -16 fall curves over to x doorR + 14, inside
    // the right post (which is 32 or 19 px wide), at the cleat's height.
    for (double dx : {16.0, -16.0}) {
        cairo_move_to(cr, bx + dx * s.scale, blockY + 50 * s.scale);
        if (dx > 0)
            cairo_line_to(cr, bx + dx * s.scale, hookY);
        else
            cairo_curve_to(cr, bx + dx * s.scale, cleatY - 100 * s.scale, s.doorR + 14, cleatY - 60 * s.scale,
                           s.doorR + 14, cleatY);
    }
    cairo_set_line_width(cr, 7 * s.scale + 1);
    cairo_set_source_rgb(cr, 0.55, 0.45, 0.3);
    // The rope is stroked wide in a light colour, then the same path gets a thin dark dash of 4 on
    // and 5 off for the lay of its strands; the dash is cleared afterwards.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    const double strands[] = {4, 5};
    cairo_set_dash(cr, strands, 2, 0);
    cairo_set_source_rgba(cr, 0.2, 0.14, 0.08, 0.7);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The hook starts at the straight fall's end and curls to the right and back up 10 * scale
    // below its top.
    const double hx = bx + 16 * s.scale;
    cairo_move_to(cr, hx, hookY);
    cairo_curve_to(cr, hx, hookY + 40 * s.scale, hx + 36 * s.scale, hookY + 40 * s.scale, hx + 30 * s.scale,
                   hookY + 10 * s.scale);
    cairo_set_line_width(cr, 9 * s.scale + 1);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.17);
    cairo_stroke(cr);
}

// The long shelf on black iron brackets, and the rack of two boards.
void paintShelfAndRack(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    // Board thickness is 22 px in the hidden room and 13 px in the wide one.
    const double thick = 18 * s.scale + 4;
    // Brackets start 40 * scale in from the shelf's left end and repeat every 300 px (hidden) or
    // 170 px (wide). Each hangs from the board's underside with a 50 * scale arm and a 60 * scale
    // drop, and is drawn before the board.
    for (double x = s.shelfL + 40 * s.scale; x < s.shelfR; x += 260 * s.scale + 40) {
        cairo_move_to(cr, x, s.shelfY + thick);
        cairo_line_to(cr, x + 50 * s.scale, s.shelfY + thick);
        cairo_line_to(cr, x, s.shelfY + thick + 60 * s.scale);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 6 * s.scale + 1);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.11);
        cairo_stroke(cr);
    }
    plankBoard(c, s.shelfL, s.shelfR, s.shelfY, thick, seed + 53, wood);
    // Rack: two uprights from the floor, the boards between them.
    const Timber upright{seed + 59, shade(wood, 0.85), true};
    // The rack's top is 80 * scale above rack[0]; a dark backing covers its whole span from there
    // to the floor line.
    const double top = s.rack[0] - 80 * s.scale;
    cairo_rectangle(cr, s.rackL, top, s.rackR - s.rackL, s.floorY - top);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    // Two uprights, flush with the rack's left and right ends, run to 10 px below the floor line.
    for (double x : {double(s.rackL), s.rackR - 22 * s.scale - 4})
        fillTimberRect(cr, x, top, 22 * s.scale + 4, s.floorY + 10 - top, upright);
    // Both boards overhang the uprights by 6 px on each side, each with its own seed.
    for (int k = 0; k < 2; ++k)
        plankBoard(c, s.rackL - 6, s.rackR + 6, s.rack[k], thick, seed + 61 + k, wood);
}

// A barrel's end seen head on, for the cask rack.
void caskEnd(cairo_t* cr, double x, double y, double r, const Rgba& wood)
{
    // The head is filled with preserve so the same circle is stroked as the iron hoop, its width
    // 16% of the radius.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, wood.r, wood.g, wood.b);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_source_rgb(cr, 0.14, 0.13, 0.13);
    cairo_stroke(cr);
    // Chords at -0.6, -0.3, 0, 0.3 and 0.6 of the radius; the 0.61 bound keeps the last one
    // despite rounding in the repeated adds. The half-length r√(1 - k²) puts each chord's ends on
    // the rim, e.g. 0.8r at k = ±0.6.
    for (double k = -0.6; k <= 0.61; k += 0.3) {
        cairo_move_to(cr, x - r * std::sqrt(1 - k * k), y + k * r);
        cairo_line_to(cr, x + r * std::sqrt(1 - k * k), y + k * r);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke(cr);
    // The bung hole sits 45% of the radius below the centre.
    cairo_arc(cr, x, y + r * 0.45, r * 0.12, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.12, 0.06);
    cairo_fill(cr);
}

// The bench along the back wall and what lies under it.
void paintBench(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s, const Fixtures& f)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    // The space under the bench, shaded dark first so what lies there reads as in shadow.
    const double under = s.floorY - s.benchY;
    cairo_rectangle(cr, s.benchL, s.benchY, s.benchR - s.benchL, under);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    Rng rng(seed + 67);
    if (f.casks) {
        // Radius is a 4.2th of the space under the bench, so two rows fit. With under 168: r = 40,
        // centres 86 px apart, row 0 at floorY - 44, row 1 shifted right by 40 and raised to
        // floorY - 120. A cask starts only if its right edge stays left of the bench's end.
        const double r = under / 4.2;
        for (int row = 0; row < 2; ++row)
            for (double x = s.benchL + r + 6 + row * r; x + r < s.benchR; x += 2 * r + 6)
                caskEnd(cr, x, s.floorY - r - 4 - row * (2 * r - 4), r,
                        shade(rgb(0x7a5030), rng.range(0.75, 1.1)));
    } else if (f.luggage) {
        // Trunks and cases stacked under the rack.
        for (double x = s.benchL + 8; x < s.benchR - 60 * s.scale;) {
            // Width 90 to 150 * scale; height 45% to 80% of the space under the bench.
            const double tw = rng.range(90, 150) * s.scale, th = rng.range(0.45, 0.8) * under;
            roundedRect(cr, x, s.floorY - th, tw, th, 6 * s.scale);
            c.setSource(shade(rgb(rng.chance(0.5) ? 0x5a3a22 : 0x3a4a3a), rng.range(0.7, 1.1)));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.8);
            cairo_stroke(cr);
            // Two straps at a quarter and three quarters of each trunk's width.
            for (double t : {0.25, 0.75}) {
                cairo_rectangle(cr, x + tw * t - 5 * s.scale, s.floorY - th, 10 * s.scale, th);
                cairo_set_source_rgba(cr, 0.25, 0.18, 0.1, 0.8);
                cairo_fill(cr);
            }
            x += tw + 6;
        }
    } else {
        // Coils of rope on the floor under the bench.
        for (double x = s.benchL + 70 * s.scale; x < s.benchR - 50 * s.scale; x += rng.range(120, 180) * s.scale) {
            for (int ring = 0; ring < 5; ++ring) {
                cairo_save(cr);
                cairo_translate(cr, x, s.floorY - 14 * s.scale - ring * 9 * s.scale);
                cairo_scale(cr, 1, 0.35);
                cairo_arc(cr, 0, 0, (60 - ring * 4) * s.scale, 0, 2 * M_PI);
                cairo_restore(cr);
                // Line width is set after the restore so the stroke is not squashed by the 0.35
                // vertical scale.
                cairo_set_line_width(cr, 10 * s.scale + 1);
                cairo_set_source_rgb(cr, 0.5 - ring * 0.02, 0.4, 0.26);
                cairo_stroke(cr);
            }
        }
    }
    // Legs and the top.
    const Timber legs{seed + 71, shade(wood, 0.8), true};
    // Legs stand 10 px in from the left end and 30 * scale + 10 px in from the right end, 24 px
    // (hidden) or 14 px (wide) wide.
    for (double x : {double(s.benchL) + 10, s.benchR - 30.0 * s.scale - 10})
        fillTimberRect(cr, x, s.benchY, 20 * s.scale + 4, under, legs);
    // The top is drawn last so it covers the legs' upper ends and the backing.
    plankBoard(c, s.benchL, s.benchR, s.benchY, 22 * s.scale + 4, seed + 73, shade(wood, 1.1));
}

// A net hung from pegs with its cork floats, and a ring buoy.
void paintNet(Canvas& c, uint64_t seed, const Shed& s, const Fixtures& f)
{
    cairo_t* cr = c.cr();
    Rng rng(seed + 79);
    // The net spans from 200 * scale right of the door to 10 * scale short of the bench's end; it
    // hangs from 70 * scale below the shelf and drops 80% of the way to the bench top.
    const double l = s.doorR + 200 * s.scale, r = s.benchR - 10 * s.scale;
    const double top = s.shelfY + 70 * s.scale, drop = (s.benchY - top) * 0.8;
    if (f.net) {
        // 17 vertical cords (k 0 to 16). Each S-curves down and splays at the bottom by up to 15
        // px either way, outward from the middle.
        const int cols = 16;
        for (int k = 0; k <= cols; ++k) {
            const double t = double(k) / cols, x = l + (r - l) * t;
            // The sag is zero at both ends and 40 * scale in the middle; cords start 30% of it
            // below the top, 12 * scale at the centre.
            const double sag = std::sin(t * M_PI) * 40 * s.scale;
            cairo_move_to(cr, x, top + sag * 0.3);
            cairo_curve_to(cr, x + 10, top + drop * 0.4, x - 10, top + drop * 0.7, x + (t - 0.5) * 30, top + drop);
        }
        // Eight cross rows at drop × row / 8.5, zigzagging +8 * scale at odd joints and -2 * scale
        // at even ones, plus a sine swell of up to 20 * scale.
        for (int row = 1; row <= 8; ++row) {
            const double y = top + drop * row / 8.5;
            cairo_move_to(cr, l, y);
            for (int k = 1; k <= cols; ++k)
                cairo_line_to(cr, l + (r - l) * k / cols, y + ((k % 2) ? 8 : -2) * s.scale + std::sin(k * 0.4) * 20 * s.scale);
        }
        cairo_set_line_width(cr, 1.6);
        cairo_set_source_rgba(cr, 0.78, 0.7, 0.52, 0.75);
        cairo_stroke(cr);
        // Cork floats along the top every eighth of the net's width, stretched 1.6 times wider
        // than tall.
        for (double x = l; x <= r; x += (r - l) / 8) {
            cairo_save(cr);
            cairo_translate(cr, x, top);
            cairo_scale(cr, 1.6, 1);
            cairo_arc(cr, 0, 0, 9 * s.scale + 2, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.62, 0.42, 0.22);
            cairo_fill(cr);
        }
    }
    // This test matches how fixturesOf sets the net flag, so the buoy appears exactly in rooms
    // that have the net.
    if (!f.platform && !f.casks) {
        // The ring buoy beside the door, red and white quarters.
        const double bx = s.doorR + 140 * s.scale + 10, by = s.shelfY + rng.range(100, 140) * s.scale;
        // Outer radius 62 px (hidden) or 34 px (wide); the hole is 55% of it.
        const double rr = 56 * s.scale + 6;
        for (int q = 0; q < 4; ++q) {
            cairo_new_path(cr);
            // Each quarter is an annular sector: the outer arc forward, the inner arc back, then
            // closed. Even quarters are red, odd ones pale.
            cairo_arc(cr, bx, by, rr, q * M_PI / 2, (q + 1) * M_PI / 2);
            cairo_arc_negative(cr, bx, by, rr * 0.55, (q + 1) * M_PI / 2, q * M_PI / 2);
            cairo_close_path(cr);
            if (q % 2)
                cairo_set_source_rgb(cr, 0.86, 0.82, 0.74);
            else
                cairo_set_source_rgb(cr, 0.66, 0.16, 0.1);
            cairo_fill(cr);
        }
        cairo_arc(cr, bx, by, rr, 0, 2 * M_PI);
        // Starting a new sub-path keeps the outline from joining the outer circle to the inner one
        // with a stray line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, bx, by, rr * 0.55, 0, 2 * M_PI);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.03, 0.8);
        cairo_stroke(cr);
    }
}

// The trestle table: a thick top on two crossed trestles.
void paintTable(Canvas& c, const RoomPreset& p, uint64_t seed, const Shed& s)
{
    cairo_t* cr = c.cr();
    const Timber wood{seed + 83, shade(rgb(p.shelf), 1.2), false};
    // The apron is 42 px deep in the hidden room and 24 px in the wide one.
    const double apron = 36 * s.scale + 6;
    // Two trestles, 120 * scale in from each end, each an X of two legs from the canvas bottom up
    // to the apron's underside, 140 * scale apart at both ends.
    for (double x : {s.tableL + 120.0 * s.scale, s.tableR - 120.0 * s.scale}) {
        cairo_move_to(cr, x - 70 * s.scale, s.h);
        cairo_line_to(cr, x + 70 * s.scale, s.tableFront + apron);
        cairo_move_to(cr, x + 70 * s.scale, s.h);
        cairo_line_to(cr, x - 70 * s.scale, s.tableFront + apron);
        cairo_set_line_width(cr, 26 * s.scale + 4);
        cairo_set_source_rgb(cr, 0.22, 0.15, 0.09);
        cairo_stroke(cr);
    }
    // The top's back edge is 40 * scale shorter at each end than its front, for perspective.
    cairo_move_to(cr, s.tableL + 40 * s.scale, s.tableBack);
    cairo_line_to(cr, s.tableR - 40 * s.scale, s.tableBack);
    cairo_line_to(cr, s.tableR, s.tableFront);
    cairo_line_to(cr, s.tableL, s.tableFront);
    cairo_close_path(cr);
    fillTimber(cr, wood);
    cairo_new_path(cr);
    // The planks of the top and their front edge.
    for (int k = 1; k < 3; ++k) {
        const double y = s.tableBack + (s.tableFront - s.tableBack) * k / 3.0;
        cairo_move_to(cr, s.tableL + 40 * s.scale * (1 - k / 3.0), y);
        cairo_line_to(cr, s.tableR - 40 * s.scale * (1 - k / 3.0), y);
    }
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke(cr);
    // The apron's front face sits directly under the top's front edge, with a 6 px dark line along
    // its bottom.
    fillTimberRect(cr, s.tableL, s.tableFront, s.tableR - s.tableL, apron, wood);
    cairo_rectangle(cr, s.tableL, s.tableFront + apron - 6, s.tableR - s.tableL, 6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
}

}  // namespace

// Paints back to front on a canvas of the layout's size: wall, floor over the wall's overrun, door
// (the view outside first), net and buoy, bench, shelf and rack, beam and hoist over the wall
// fixtures, and the table frontmost. Each painter seeds its own Rng or Noise at a fixed offset
// from seed, so extra draws in one painter do not move another's choices.
Canvas paintHarbourRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    const Shed s = shedOf(layout);
    const Fixtures f = fixturesOf(preset);
    Canvas c(layout.w, layout.h);
    paintWall(c, preset, seed, s);
    paintFloor(c, preset, seed, s);
    paintDoor(c, preset, seed, s, f);
    paintNet(c, seed, s, f);
    paintBench(c, preset, seed, s, f);
    paintShelfAndRack(c, preset, seed, s);
    paintBeamAndHoist(c, preset, seed, s, f);
    paintTable(c, preset, seed, s);
    return c;
}

// The salon architecture (room_salon.h): parlours, drawing rooms, smoking
// and card rooms, hotel suites, a tea house, a glass pantry and a curio
// room. One back wall with three bays; the preset's name picks what stands
// in each bay, the table and the light, so rooms of one case differ at a
// glance while sharing the surfaces of room_salon.h.
#include "room_salon.h"

#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each enum lists the choices for one part of the room; one value of each is picked per preset in
// FITS, and paintSalonRoom switches on it to call the matching painter.
enum class Left { Window, Cupboard, Cabinet, Screen };
enum class Centre { Fireplace, Doors, RoundWindow, Counter };
enum class Right { Piano, Cabinet, Sideboard, TeaShelves, Cupboard };
enum class Top { Cloth, Baize, Bare, Low };
enum class Light { Chandelier, Shade, Lanterns, None };
enum class Walls { Stripes, Damask, Panelled, Timber, Plain };
enum class Floor { Parquet, Carpet, Mats, Flags };

// One row of the FITS table: the preset name it matches and the choice for each bay, the table
// top, the light, the walls and the floor.
struct Fit {
    const char* preset;
    Left left;
    Centre centre;
    Right right;
    Top table;
    Light light;
    Walls walls;
    Floor floor;
    // The drawing room shows where its portrait hung instead of a mirror.
    bool portraitGone;
};

// Presets not listed get the parlour's fit.
const Fit FITS[] = {
    {"manorparlour", Left::Window, Centre::Fireplace, Right::Piano, Top::Cloth, Light::Chandelier, Walls::Stripes,
     Floor::Carpet, false},
    {"drawingroom", Left::Window, Centre::Fireplace, Right::Cabinet, Top::Cloth, Light::Chandelier, Walls::Damask,
     Floor::Parquet, true},
    {"smokingroom", Left::Window, Centre::Fireplace, Right::Cabinet, Top::Bare, Light::Shade, Walls::Panelled,
     Floor::Carpet, false},
    {"hotelsuite", Left::Window, Centre::Doors, Right::Sideboard, Top::Cloth, Light::Chandelier, Walls::Stripes,
     Floor::Carpet, false},
    {"grandsalon", Left::Window, Centre::Fireplace, Right::Piano, Top::Cloth, Light::Chandelier, Walls::Damask,
     Floor::Parquet, false},
    {"cardroom", Left::Window, Centre::Fireplace, Right::Sideboard, Top::Baize, Light::Shade, Walls::Panelled,
     Floor::Parquet, false},
    {"glasspantry", Left::Cupboard, Centre::Counter, Right::Cupboard, Top::Bare, Light::None, Walls::Plain,
     Floor::Flags, false},
    {"teahouse", Left::Screen, Centre::RoundWindow, Right::TeaShelves, Top::Low, Light::Lanterns, Walls::Timber,
     Floor::Mats, false},
    {"curioroom", Left::Cabinet, Centre::Fireplace, Right::Cabinet, Top::Cloth, Light::Chandelier, Walls::Damask,
     Floor::Carpet, false},
    {"mastermindsuite", Left::Window, Centre::Doors, Right::Cabinet, Top::Cloth, Light::Chandelier, Walls::Stripes,
     Floor::Carpet, false},
};

// Finds the row whose name equals p.name with a linear strcmp search, so p.name must be a valid C
// string. If two rows had the same name, the first would win. An unknown name falls back to
// FITS[0], the parlour row. The returned reference points into the static table, so it stays valid
// after the call.
const Fit& fitOf(const RoomPreset& p)
{
    for (const Fit& f : FITS)
        if (std::strcmp(f.preset, p.name) == 0)
            return f;
    return FITS[0];
}

// What the painters share while one room is drawn.
struct Room {
    // Every member except the two textures is a reference or a copy taken from paintSalonRoom's
    // arguments. The references are only valid while one room is being painted.
    Canvas& c;
    // The cairo context of c. Each painter draws straight into it and leaves a new path behind it,
    // except where noted.
    cairo_t* cr;
    // The preset supplies the colours: wall, wallPattern, wainscot, floor, shelf and sky.
    const RoomPreset& p;
    const Fit& fit;
    // Either SALON_WIDE or SALON_HIDDEN, picked by salonGeometry. Every bay edge and every height
    // comes from here.
    const SalonGeometry& g;
    // Canvas size in pixels, copied from the layout.
    int w, h;
    // Base seed. Each painter adds its own fixed offset before seeding Rng or Noise, so the parts
    // of one room do not share a stream.
    uint64_t seed;
    // Scale of the canvas against the hidden-object room (1 or about 0.46).
    double s;
    // Lighter (wood) and darker (darkWood) textures built once from the same base colour. Many
    // shapes reuse them, so one room's woodwork matches.
    Canvas wood, darkWood;
};

// Fills the current path with the texture anchored at the canvas origin. Because the anchor is
// fixed, neighbouring pieces cut from the same texture line up. The path is then cleared so the
// next shape starts fresh.
void fillWood(Room& r, const Canvas& tex)
{
    // The offset is 0,0 because the texture is built at full canvas size.
    fillWithTexture(r.cr, tex, 0, 0);
    cairo_new_path(r.cr);
}

// Sets the colour through the Canvas and fills, which consumes the current path.
void fillSolid(Room& r, const Rgba& colour)
{
    r.c.setSource(colour);
    cairo_fill(r.cr);
}

// Fills the current path with a gradient that runs straight down from a at y0 to b at y1; x stays
// constant, so it never varies sideways. Above y0 and below y1 the end colours extend.
void verticalGradient(Room& r, double y0, double y1, const Rgba& a, const Rgba& b)
{
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pat, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(r.cr, pat);
    cairo_fill(r.cr);
    // The pattern can be destroyed right after the fill because cairo no longer needs it.
    cairo_pattern_destroy(pat);
}

// A board whose top is at y, with a lit edge and its shadow below.
void board(Room& r, double l, double rt, double y, const Canvas& tex)
{
    // Board thickness. The scale is floored at 0.6, so in the wide picture (s = 0.46) a board is
    // 0.6 × BOARD thick rather than 0.46 × BOARD, which keeps it readable as a ledge.
    const double t = BOARD * std::max(0.6, r.s);
    cairo_rectangle(r.cr, l, y, rt - l, t);
    fillWood(r, tex);
    cairo_rectangle(r.cr, l, y, rt - l, 3);
    fillSolid(r, rgb(0xffffff, 0.18));
    // Shadow strip under the board: 12 px tall at s = 1 and about 6.6 px at s = 0.46. Its gradient
    // fades from 45% black to clear.
    cairo_rectangle(r.cr, l, y + t, rt - l, 10 * r.s + 2);
    verticalGradient(r, y + t, y + t + 10 * r.s + 2, rgb(0, 0.45), rgb(0, 0));
}

// A gilt frame around a rectangle, its inside left to the caller.
void giltFrame(Room& r, double x, double y, double fw, double fh, double border)
{
    // The outer and inner rectangles form one path. With the even-odd rule only the ring between
    // them is filled, so the picture inside stays untouched.
    cairo_rectangle(r.cr, x - border, y - border, fw + 2 * border, fh + 2 * border);
    cairo_rectangle(r.cr, x, y, fw, fh);
    cairo_set_fill_rule(r.cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The gold fill is given the frame's full vertical extent, from the top of the border to its
    // bottom.
    fillGold(r.cr, y - border, y + fh + border);
    cairo_new_path(r.cr);
    // Restores the default rule. Later fills in this file use shapes that would render wrongly
    // under even-odd.
    cairo_set_fill_rule(r.cr, CAIRO_FILL_RULE_WINDING);
    // A thin dark line halfway across the border gives the frame a moulded look.
    cairo_rectangle(r.cr, x - border * 0.5, y - border * 0.5, fw + border, fh + border);
    cairo_set_line_width(r.cr, 2);
    cairo_set_source_rgba(r.cr, 0.35, 0.2, 0.05, 0.7);
    cairo_stroke(r.cr);
}

// A landscape in oils: sky, hills and a tree, dark with old varnish.
void landscape(Room& r, double x, double y, double pw, double ph, uint64_t seed)
{
    // Seeded by the caller, so two pictures in one room can differ.
    Rng rng(seed);
    cairo_rectangle(r.cr, x, y, pw, ph);
    verticalGradient(r, y, y + ph, rgb(0x6a7a6a), rgb(0xb09a60));
    // The hill line starts 65% of the way down the left edge. The loop adds five points at k = 0,
    // 0.25, 0.5, 0.75 and 1, each at a random height between 50% and 70% of the picture. The
    // 1.0001 bound makes sure k = 1 is included.
    cairo_move_to(r.cr, x, y + ph * 0.65);
    for (double k = 0; k <= 1.0001; k += 0.25)
        cairo_line_to(r.cr, x + pw * k, y + ph * rng.range(0.5, 0.7));
    cairo_line_to(r.cr, x + pw, y + ph);
    cairo_line_to(r.cr, x, y + ph);
    cairo_close_path(r.cr);
    fillSolid(r, rgb(0x3a4a22));
    // The tree's trunk is placed somewhere between 20% and 80% across. Its crown is a circle whose
    // radius is 16% of the picture height, centred 40% down.
    const double tx = x + pw * rng.range(0.2, 0.8);
    cairo_rectangle(r.cr, tx - 2 * r.s, y + ph * 0.45, 4 * r.s, ph * 0.3);
    fillSolid(r, rgb(0x2a1a0a));
    cairo_arc(r.cr, tx, y + ph * 0.4, ph * 0.16, 0, 2 * M_PI);
    fillSolid(r, rgb(0x243214));
    // A translucent brownish wash over the whole picture darkens every colour beneath it.
    cairo_rectangle(r.cr, x, y, pw, ph);
    fillSolid(r, rgb(0x2a1800, 0.3));
}

// Paints everything above the floor line: the wall surface for the fit's wall style, the wainscot
// and cornice (except for panelled and timber walls), and the dado rail for every style.
void paintWall(Room& r)
{
    cairo_t* cr = r.cr;
    const Rgba base = rgb(r.p.wall), pattern = rgb(r.p.wallPattern);
    const SalonGeometry& g = r.g;
    // One Noise is shared by whichever texture lambda below runs.
    Noise n(r.seed);
    if (r.fit.walls == Walls::Panelled || r.fit.walls == Walls::Timber) {
        // Oak to the ceiling, or plaster between dark posts and beams.
        if (r.fit.walls == Walls::Panelled) {
            // Panelled walls draw the dark wood over the whole canvas. The floor painted later
            // covers the lower part.
            r.c.draw(r.darkWood, 0, 0);
            // Panel columns are 150·s apart and 120·s wide, leaving 30·s of stile between them.
            // Each column gets two panels: the upper one runs from 30·s below the cornice to 30·s
            // above the dado, and the lower one from 30·s below the dado to 30·s above the floor.
            for (double x = 20 * r.s; x < r.w; x += 150 * r.s)
                for (double y0 : {g.cornice + 30 * r.s, g.dadoY + 30 * r.s}) {
                    // Picks the lower edge by which of the two starting heights this pass uses.
                    // Both sides are computed the same way, so the comparison matches on the first
                    // pass.
                    const double y1 = y0 == g.cornice + 30 * r.s ? g.dadoY - 30 * r.s : g.floorY - 30 * r.s;
                    cairo_rectangle(cr, x, y0, 120 * r.s, y1 - y0);
                    cairo_set_line_width(cr, 5 * r.s);
                    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
                    // A wide translucent dark stroke first, then, on the same preserved path, a
                    // thin warm translucent one.
                    cairo_stroke_preserve(cr);
                    cairo_translate(cr, 3, 3);
                    cairo_set_source_rgba(cr, 1, 0.8, 0.5, 0.12);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    // Resets the transform so the next panel starts in canvas coordinates.
                    cairo_identity_matrix(cr);
                }
        } else {
            // Timber style: a plaster texture from the top of the canvas down to the floor line.
            r.c.draw(makeTexture(r.w, g.floorY, [&](double x, double y) {
                         return shade(rgb(0xd8ccb0), 0.88 + 0.2 * n.fbm(x / 70, y / 70, 4));
                     }),
                     0, 0);
            // Dark posts 26·s wide every 300·s, and one beam 30·s deep at the cornice height.
            for (double x = 0; x < r.w; x += 300 * r.s) {
                cairo_rectangle(cr, x, 0, 26 * r.s, g.floorY);
                fillWood(r, r.darkWood);
            }
            cairo_rectangle(cr, 0, g.cornice, r.w, 30 * r.s);
            fillWood(r, r.darkWood);
        }
    } else {
        // The papered or limewashed styles texture only the part above the dado, because the
        // wainscot covers the rest.
        r.c.draw(makeTexture(r.w, g.dadoY, [&](double x, double y) {
                     return shade(base, 0.86 + 0.26 * n.fbm(x / 90, y / 90, 4));
                 }),
                 0, 0);
        if (r.fit.walls == Walls::Stripes) {
            // Broad stripes with a thin gold line between them.
            for (double x = 0; x < r.w; x += 80 * r.s) {
                cairo_rectangle(cr, x, 0, 36 * r.s, g.dadoY);
                r.c.setSource(rgb(r.p.wallPattern, 0.55));
                cairo_fill(cr);
                cairo_rectangle(cr, x + 56 * r.s, 0, 3 * r.s, g.dadoY);
                fillSolid(r, rgb(0xd8b860, 0.35));
            }
        } else if (r.fit.walls == Walls::Damask) {
            // Fleurons in a lattice of thin lines.
            for (int row = 0; row * 90 * r.s < g.dadoY; ++row)
                for (int col = -1; col * 90 * r.s < r.w; ++col) {
                    const double x = (col * 90 + (row % 2) * 45) * r.s, y = (row * 90 + 40) * r.s;
                    const double k = r.s;
                    cairo_move_to(cr, x, y - 26 * k);
                    cairo_curve_to(cr, x + 22 * k, y - 20 * k, x + 6 * k, y - 2 * k, x + 20 * k, y + 6 * k);
                    cairo_curve_to(cr, x + 8 * k, y + 10 * k, x + 4 * k, y + 18 * k, x, y + 26 * k);
                    cairo_curve_to(cr, x - 4 * k, y + 18 * k, x - 8 * k, y + 10 * k, x - 20 * k, y + 6 * k);
                    cairo_curve_to(cr, x - 6 * k, y - 2 * k, x - 22 * k, y - 20 * k, x, y - 26 * k);
                    r.c.setSource(shade(pattern, 1.15));
                    // The fill uses the shaded pattern colour at 60% alpha.
                    cairo_set_source_rgba(cr, shade(pattern, 1.15).r, shade(pattern, 1.15).g, shade(pattern, 1.15).b,
                                          0.6);
                    cairo_fill(cr);
                }
        } else {
            // Plain limewash, a band of tiles above the dado.
            for (double x = 0; x < r.w; x += 40 * r.s) {
                // A band of 38·s square tiles starting 80·s above the dado, one every 40·s.
                cairo_rectangle(cr, x + 1, g.dadoY - 80 * r.s, 38 * r.s, 38 * r.s);
                // The tile's index is x divided by the 40·s step, so tiles alternate between the
                // pale colour (odd index) and the pattern colour (even index).
                r.c.setSource(int(x / (40 * r.s)) % 2 ? rgb(0xe8e8e0) : pattern);
                cairo_fill(cr);
            }
        }
        // Wainscot below the dado.
        cairo_rectangle(cr, 0, g.dadoY, r.w, g.floorY - g.dadoY);
        // The wainscot texture is full canvas size and anchored at 0,0, with its own seed offset
        // and the preset's wainscot colour.
        fillWithTexture(cr, woodTexture(r.w, r.h, r.seed + 5, rgb(r.p.wainscot), false), 0, 0);
        cairo_new_path(cr);
        // Sunk panels 130·s wide every 170·s, inset 30·s from the dado and from the floor.
        for (double x = 30 * r.s; x < r.w; x += 170 * r.s) {
            cairo_rectangle(cr, x, g.dadoY + 30 * r.s, 130 * r.s, g.floorY - g.dadoY - 60 * r.s);
            cairo_set_line_width(cr, 4 * r.s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_stroke(cr);
        }
        // The cornice.
        cairo_rectangle(cr, 0, 0, r.w, g.cornice);
        // The cornice gradient runs from a darker shade of the pale colour at the top to the light
        // colour at the cornice line. The 8·s strip drawn next is its shadow on the wall.
        verticalGradient(r, 0, g.cornice, shade(rgb(0xe8dcc0), 0.8), rgb(0xf0e6d0));
        cairo_rectangle(cr, 0, g.cornice, r.w, 8 * r.s);
        fillSolid(r, rgb(0, 0.3));
    }
    // Dado rail.
    cairo_rectangle(r.cr, 0, g.dadoY - 8 * r.s, r.w, 14 * r.s);
    fillWood(r, r.wood);
    cairo_rectangle(r.cr, 0, g.dadoY - 8 * r.s, r.w, 3 * r.s);
    fillSolid(r, rgb(0xffffff, 0.2));
}

// Paints the floor below g.floorY for the fit's floor style, the rug when the style is Carpet, and
// the skirting along the wall foot for every style.
void paintFloor(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    // Floor depth in pixels, from the floor line to the canvas bottom. Every floor position is a
    // fraction of it.
    const int fh = r.h - g.floorY;
    Noise n(r.seed + 13);
    if (r.fit.floor == Floor::Mats) {
        r.c.draw(makeTexture(r.w, fh, [&](double x, double y) {
                     // sin(y·1.6) repeats about every 3.9 px, so the rows of the weave run across
                     // the room.
                     const double weave = 0.5 + 0.5 * std::sin(y * 1.6);
                     return shade(rgb(0xb8a870), 0.8 + 0.12 * weave + 0.15 * n.fbm(x / 60, y / 60, 3));
                 }),
                 0, g.floorY);
        // Seven mat seams fan out from the centre. At the floor line they are 260·s apart and at
        // the bottom 520·s apart, which gives the perspective. Every seam and the cross seam at
        // 35% depth go into one path, so one stroke draws them all.
        for (double k = -3; k <= 3; ++k) {
            cairo_move_to(cr, r.w / 2 + k * 260 * r.s, g.floorY);
            cairo_line_to(cr, r.w / 2 + k * 520 * r.s, r.h);
        }
        cairo_move_to(cr, 0, g.floorY + fh * 0.35);
        cairo_line_to(cr, r.w, g.floorY + fh * 0.35);
        cairo_set_line_width(cr, 8 * r.s);
        cairo_set_source_rgba(cr, 0.15, 0.1, 0.05, 0.75);
        cairo_stroke(cr);
    } else if (r.fit.floor == Floor::Flags) {
        r.c.draw(makeTexture(r.w, fh, [&](double x, double y) {
                     return shade(rgb(0x8a8276), 0.8 + 0.3 * n.fbm(x / 40, y / 40, 4));
                 }),
                 0, g.floorY);
        for (int row = 0; row < 4; ++row) {
            // Course lines sit at (row² + row)/20 of the depth: 0, 0.1, 0.3 and 0.6. The last
            // course ends at 4·5/20 = 1.0, so courses grow deeper toward the viewer.
            const double y = g.floorY + fh * (row * row + row) / 20.0;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, r.w, y);
            for (int k = -6; k <= 6; ++k) {
                // Joint spacing widens with each course, from 110·s to 230·s, and odd courses
                // shift by 50·s so the joints are staggered.
                const double x = r.w / 2 + k * (110 + row * 40) * r.s + (row % 2) * 50 * r.s;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, g.floorY + fh * ((row + 1) * (row + 2)) / 20.0);
            }
        }
        cairo_set_line_width(cr, 3 * r.s);
        cairo_set_source_rgba(cr, 0.15, 0.12, 0.1, 0.6);
        cairo_stroke(cr);
    } else {
        // Parquet: narrow boards running away from the viewer, their
        // joints staggered.
        r.c.draw(woodTexture(r.w, fh, r.seed + 11, rgb(r.p.floor), false), 0, g.floorY);
        // Board edges fan out from the centre: 25 lines bound 24 boards.
        const int boards = 24;
        const auto xAt = [&](int k, double t) {
            // A board's width at depth t is (w/24)·(0.55 + 1.1·t). For w = 1212 that is about 27.8
            // px at the floor line and 83.3 px at the bottom. Edge k = 12 stays at w/2.
            return r.w / 2 + (k - boards / 2) * (r.w / double(boards)) * (0.55 + 1.1 * t);
        };
        for (int k = 0; k <= boards; ++k) {
            cairo_move_to(cr, xAt(k, 0), g.floorY);
            cairo_line_to(cr, xAt(k, 1), r.h);
        }
        Rng joints(r.seed + 15);
        for (int k = 0; k < boards; ++k)
            for (double t = joints.range(0.05, 0.3); t < 1; t += joints.range(0.3, 0.5)) {
                const double y = g.floorY + fh * t;
                cairo_move_to(cr, xAt(k, t), y);
                cairo_line_to(cr, xAt(k + 1, t), y);
            }
        // All floor lines share one stroke.
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
        if (r.fit.floor == Floor::Carpet) {
            // A patterned rug with a border.
            const double top = g.floorY + fh * 0.12, l = r.w * 0.08, rt = r.w * 0.92;
            cairo_move_to(cr, l + 40 * r.s, top);
            cairo_line_to(cr, rt - 40 * r.s, top);
            cairo_line_to(cr, rt + 60 * r.s, r.h);
            cairo_line_to(cr, l - 60 * r.s, r.h);
            cairo_close_path(cr);
            // The rug's colour is half the wall pattern colour and half a fixed red, then
            // darkened. A 26·s border is stroked on the same path.
            const Rgba rug = mixColour(rgb(r.p.wallPattern), rgb(0x7a1a14), 0.5);
            r.c.setSource(shade(rug, 0.8));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 26 * r.s);
            r.c.setSource(shade(rgb(0x2a2a4a), 1.0));
            cairo_stroke(cr);
            // A lattice of small lozenges, flattened by the view.
            for (int row = 1; row < 9; ++row) {
                // Eight rows of lozenges at ninths of the rug's height. Each lozenge's half-height
                // (8 + row)·s and the row's half-span both grow with depth, and the horizontal
                // step widens by 6·s a row.
                const double y = top + (r.h - top) * row / 9.0, dy = (8 + row) * r.s;
                const double span = (rt - l) / 2 - 50 * r.s + (y - top) * 0.1;
                for (double x = r.w / 2 - span; x < r.w / 2 + span; x += (60 + 6 * row) * r.s) {
                    cairo_move_to(cr, x, y - dy);
                    cairo_line_to(cr, x + 2 * dy, y);
                    cairo_line_to(cr, x, y + dy);
                    cairo_line_to(cr, x - 2 * dy, y);
                    cairo_close_path(cr);
                }
            }
            // All lozenges are filled at once with translucent gold.
            r.c.setSource(rgb(0xd8b870, 0.28));
            cairo_fill(cr);
        }
    }
    // Skirting.
    cairo_rectangle(cr, 0, g.floorY - 16 * r.s, r.w, 22 * r.s);
    fillWood(r, r.darkWood);
}

// Paints a sash window between l and rt from top down to sill: sky, a skyline, sash bars and
// frame, a sill board, tied-back drapes and a pelmet.
void window(Room& r, double l, double rt, double top, double sill)
{
    cairo_t* cr = r.cr;
    const double ww = rt - l;
    cairo_rectangle(cr, l, top, ww, sill - top);
    verticalGradient(r, top, sill, shade(rgb(r.p.sky), 0.7), shade(rgb(r.p.sky), 1.3));
    // Roofs and chimneys across the street.
    Rng rng(r.seed + 7);
    cairo_move_to(cr, l, sill);
    for (double x = l; x < rt; x += rng.range(40, 80) * r.s) {
        const double y = top + (sill - top) * rng.range(0.5, 0.7);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + 12 * r.s, y);
        cairo_line_to(cr, x + 12 * r.s, y - 30 * r.s);
        cairo_line_to(cr, x + 22 * r.s, y - 30 * r.s);
        cairo_line_to(cr, x + 22 * r.s, y);
    }
    cairo_line_to(cr, rt, sill);
    cairo_close_path(cr);
    fillSolid(r, rgb(0x1a1a24, 0.85));
    // Sash bars: two panes across, four down.
    for (int k = 1; k < 2; ++k) {
        cairo_rectangle(cr, l + ww * k / 2 - 4 * r.s, top, 8 * r.s, sill - top);
    }
    // Three horizontal bars at quarter heights. They join the centre bar and the three frame
    // pieces in one path, filled once in the frame colour.
    for (int k = 1; k < 4; ++k)
        cairo_rectangle(cr, l, top + (sill - top) * k / 4 - 3 * r.s, ww, 6 * r.s);
    cairo_rectangle(cr, l - 12 * r.s, top - 12 * r.s, ww + 24 * r.s, 12 * r.s);
    cairo_rectangle(cr, l - 12 * r.s, top, 12 * r.s, sill - top);
    cairo_rectangle(cr, rt, top, 12 * r.s, sill - top);
    r.c.setSource(rgb(0xe8e0cc));
    cairo_fill(cr);
    // The sill board overhangs the frame by 30·s on each side.
    board(r, l - 30 * r.s, rt + 30 * r.s, sill, r.wood);
    // Drapes tied back either side, under a pelmet.
    const Rgba cloth = mixColour(rgb(r.p.wallPattern), rgb(0x5a1020), 0.55);
    // Drapes reach 10·s above the floor line and are gathered 55% of the way down the pane.
    const double bottom = r.g.floorY - 10 * r.s, tie = top + (sill - top) * 0.55;
    for (int side = 0; side < 2; ++side) {
        // x0 is 26·s outside the frame on each side. dir is +1 on the left and -1 on the right, so
        // one outline, mirrored, draws both drapes curving in toward the glass.
        const double x0 = side ? rt + 26 * r.s : l - 26 * r.s, dir = side ? -1 : 1;
        cairo_move_to(cr, x0 - dir * 30 * r.s, top - 30 * r.s);
        cairo_line_to(cr, x0 + dir * 70 * r.s, top - 30 * r.s);
        cairo_curve_to(cr, x0 + dir * 60 * r.s, tie - 60 * r.s, x0 + dir * 10 * r.s, tie - 10 * r.s,
                       x0 + dir * 10 * r.s, tie);
        cairo_curve_to(cr, x0 + dir * 40 * r.s, tie + 80 * r.s, x0 + dir * 40 * r.s, bottom - 40 * r.s,
                       x0 + dir * 60 * r.s, bottom);
        cairo_line_to(cr, x0 - dir * 30 * r.s, bottom);
        cairo_close_path(cr);
        cairo_pattern_t* pat = cairo_pattern_create_linear(x0 - 30 * r.s, 0, x0 + 70 * r.s, 0);
        // Seven stops alternate light and dark across the drape's width to suggest folds.
        for (int k = 0; k <= 6; ++k) {
            const Rgba c = shade(cloth, k % 2 ? 1.25 : 0.75);
            cairo_pattern_add_color_stop_rgb(pat, k / 6.0, c.r, c.g, c.b);
        }
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        // The tie-back cord.
        cairo_arc(cr, x0 + dir * 10 * r.s, tie, 8 * r.s, 0, 2 * M_PI);
        fillGold(cr, tie - 8 * r.s, tie + 8 * r.s);
        cairo_new_path(cr);
    }
    // The pelmet is 140·s wider than the window and 50·s tall, ending 10·s above the top of the
    // frame.
    cairo_rectangle(cr, l - 70 * r.s, top - 60 * r.s, ww + 140 * r.s, 50 * r.s);
    r.c.setSource(shade(cloth, 0.9));
    cairo_fill(cr);
    // A zigzag fringe with a 20·s period hangs below the pelmet and is filled in gold.
    for (double x = l - 70 * r.s; x < rt + 70 * r.s; x += 20 * r.s) {
        cairo_move_to(cr, x, top - 10 * r.s);
        cairo_line_to(cr, x + 10 * r.s, top + 2 * r.s);
        cairo_line_to(cr, x + 20 * r.s, top - 10 * r.s);
    }
    cairo_close_path(cr);
    fillGold(cr, top - 12 * r.s, top + 2 * r.s);
    cairo_new_path(cr);
}

// A glass-fronted cupboard: a carcass from the top to the floor, boards
// behind open glazed doors, panelled doors below. Painted for the pantry,
// polished for a curio or display cabinet.
void cupboard(Room& r, double l, double rt, bool painted)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    // A painted cupboard uses a fixed colour. A polished one uses the preset's shelf colour,
    // lightened by the texture.
    const Rgba body = painted ? rgb(0x8aa898) : rgb(r.p.shelf);
    const Canvas tex = painted ? woodTexture(r.w, r.h, r.seed + 61, body, true) : woodTexture(r.w, r.h, r.seed + 61, shade(body, 1.2), true);
    // m is how far the carcass reaches past the shelves on each side. The cornice reaches twice as
    // far.
    const double top = g.cabinetTop, m = 18 * r.s;
    cairo_rectangle(cr, l - m, top, rt - l + 2 * m, g.floorY - top);
    fillWood(r, tex);
    // A cornice, or a broken pediment on the polished one.
    cairo_rectangle(cr, l - 2 * m, top - 16 * r.s, rt - l + 4 * m, 22 * r.s);
    fillWood(r, tex);
    // The broken pediment is two triangles rising from the outer corners to 60·s above the top.
    // They stop 20·s either side of the centre, and a gilt ball sits in the gap.
    if (!painted) {
        cairo_move_to(cr, l, top - 16 * r.s);
        cairo_line_to(cr, (l + rt) / 2 - 20 * r.s, top - 60 * r.s);
        cairo_line_to(cr, (l + rt) / 2 - 20 * r.s, top - 16 * r.s);
        cairo_move_to(cr, rt, top - 16 * r.s);
        cairo_line_to(cr, (l + rt) / 2 + 20 * r.s, top - 60 * r.s);
        cairo_line_to(cr, (l + rt) / 2 + 20 * r.s, top - 16 * r.s);
        fillWood(r, tex);
        cairo_arc(cr, (l + rt) / 2, top - 40 * r.s, 12 * r.s, 0, 2 * M_PI);
        fillGold(cr, top - 52 * r.s, top - 28 * r.s);
        cairo_new_path(cr);
    }
    // The lit inside.
    const int last = g.shelves[2] ? 2 : 1;
    // The inside runs from 24·s below the top to the underside of the lowest board, using the same
    // thickness rule as board().
    const double inTop = top + 24 * r.s, inBottom = g.shelves[last] + BOARD * std::max(0.6, r.s);
    cairo_rectangle(cr, l, inTop, rt - l, inBottom - inTop);
    verticalGradient(r, inTop, inBottom, shade(body, 0.35), shade(body, 0.55));
    for (int k = 0; k <= last; ++k)
        board(r, l, rt, g.shelves[k], tex);
    // Open doors folded back at the sides: glass panes in thin frames.
    for (int side = 0; side < 2; ++side) {
        // Each folded-back door is a trapezoid 26·s wide, outside the carcass and flaring 14·s
        // above and below the opening. It is filled with translucent glass, then its frame is
        // stroked.
        const double x = side ? rt + m : l - m, dir = side ? 1 : -1, dw = 26 * r.s;
        cairo_move_to(cr, x, inTop);
        cairo_line_to(cr, x + dir * dw, inTop - 14 * r.s);
        cairo_line_to(cr, x + dir * dw, inBottom + 14 * r.s);
        cairo_line_to(cr, x, inBottom);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.75, 0.85, 0.9, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5 * r.s);
        r.c.setSource(shade(body, 0.8));
        cairo_stroke(cr);
    }
    // Lower doors.
    const double lowTop = inBottom + 10 * r.s, lowBottom = g.floorY - 20 * r.s;
    // The lower doors are drawn only when more than 30·s remains between the lowest board and 20·s
    // above the floor.
    if (lowBottom - lowTop > 30 * r.s)
        for (int k = 0; k < 2; ++k) {
            const double dx = l + (rt - l) * k / 2 + 10 * r.s, dw = (rt - l) / 2 - 20 * r.s;
            cairo_rectangle(cr, dx, lowTop, dw, lowBottom - lowTop);
            cairo_set_line_width(cr, 4 * r.s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_stroke(cr);
            // Knobs sit at the meeting stiles: the left door's on its right edge, the right door's
            // on its left edge.
            cairo_arc(cr, k ? dx + 12 * r.s : dx + dw - 12 * r.s, (lowTop + lowBottom) / 2, 5 * r.s, 0, 2 * M_PI);
            fillBrass(cr, lowTop, lowBottom);
            cairo_new_path(cr);
        }
}

// A folding screen of paper in lattice frames, a low chest before it.
void screen(Room& r, double l, double rt)
{
    // Paints a four-panel folding screen over the bay between l and rt, a painted branch with
    // blossoms, and a low chest in front whose top is the bay's lowest board.
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    // The screen starts 60·s below the cabinet top and overhangs the bay by 20·s on each side.
    // Each of the 4 panels takes a quarter of that width.
    const double top = g.cabinetTop + 60 * r.s, panels = 4, pw = (rt - l + 40 * r.s) / panels;
    for (int k = 0; k < panels; ++k) {
        // The skew alternates sign, so neighbouring panels lean opposite ways and the screen reads
        // as folded.
        const double x = l - 20 * r.s + k * pw, skew = (k % 2 ? 10 : -10) * r.s;
        cairo_move_to(cr, x, top + skew);
        cairo_line_to(cr, x + pw, top - skew);
        cairo_line_to(cr, x + pw, g.floorY - skew);
        cairo_line_to(cr, x, g.floorY + skew);
        cairo_close_path(cr);
        r.c.setSource(shade(rgb(0xf0e4c4), k % 2 ? 0.9 : 1.0));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 8 * r.s);
        r.c.setSource(rgb(0x2a140a));
        cairo_stroke(cr);
        for (int j = 1; j < 8; ++j) {
            const double y = top + (g.floorY - top) * j / 8;
            // Seven lattice bars tilt by skew·(1 − 2j/8). The tilt goes from +0.75·skew at j = 1
            // to −0.75·skew at j = 7 and is flat at j = 4, following the panel's slant.
            cairo_move_to(cr, x, y + skew * (1 - 2.0 * j / 8));
            cairo_line_to(cr, x + pw, y - skew * (1 - 2.0 * j / 8) + (k % 2 ? 0 : 0));
        }
        cairo_move_to(cr, x + pw / 2, top);
        cairo_line_to(cr, x + pw / 2, g.floorY);
        cairo_set_line_width(cr, 3 * r.s);
        cairo_stroke(cr);
    }
    // A painted branch across the panels.
    cairo_move_to(cr, l, top + 120 * r.s);
    cairo_curve_to(cr, l + 80 * r.s, top + 60 * r.s, rt - 80 * r.s, top + 200 * r.s, rt, top + 90 * r.s);
    cairo_set_line_width(cr, 6 * r.s);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.08, 0.8);
    cairo_stroke(cr);
    Rng rng(r.seed + 71);
    // Fourteen blossoms fall along the branch's band, 70–190·s below the screen top, at random x
    // across the bay.
    for (int k = 0; k < 14; ++k) {
        const double x = rng.range(l, rt), y = top + rng.range(70, 190) * r.s;
        cairo_arc(cr, x, y, rng.range(5, 10) * r.s, 0, 2 * M_PI);
        fillSolid(r, rgb(0xd87a8a, 0.85));
    }
    // The chest whose top is the bay's lowest board.
    const double chestTop = g.shelves[g.shelves[2] ? 2 : 1];
    cairo_rectangle(cr, l - 10 * r.s, chestTop, rt - l + 20 * r.s, g.floorY - chestTop);
    fillWood(r, r.darkWood);
    board(r, l - 20 * r.s, rt + 20 * r.s, chestTop, r.wood);
    for (int k = 0; k < 3; ++k) {
        const double dy = chestTop + 30 * r.s + k * 40 * r.s;
        // Drawers stop before one would cross the floor line, so a short chest gets fewer than
        // three.
        if (dy + 30 * r.s > g.floorY)
            break;
        cairo_rectangle(cr, l + 10 * r.s, dy, rt - l - 20 * r.s, 30 * r.s);
        cairo_set_line_width(cr, 3 * r.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_stroke(cr);
        cairo_rectangle(cr, (l + rt) / 2 - 14 * r.s, dy + 12 * r.s, 28 * r.s, 6 * r.s);
        fillSolid(r, rgb(0x1a1a1a));
    }
}

// Paints the centre-bay fireplace: the overmantel (a mirror, or the mark a portrait left), the
// marble surround, an arched opening with fire and grate, a brass fender, pilasters and the mantel
// shelf.
void fireplace(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    const double l = g.centreL, rt = g.centreR, cx = (l + rt) / 2;
    // The overmantel: a gilt mirror, or the pale ghost of a portrait.
    const double mw = (rt - l) * 0.6, mt = g.mirrorTop, mb = g.mantelY - 24 * r.s;
    // The portrait's mark is a faint patch with a dark outline. The cord still hangs in a V from a
    // nail 8·s above the patch to the cornice.
    if (r.fit.portraitGone) {
        cairo_rectangle(cr, cx - mw / 2, mt, mw, mb - mt);
        fillSolid(r, rgb(0xf0e0c8, 0.35));
        cairo_rectangle(cr, cx - mw / 2, mt, mw, mb - mt);
        cairo_set_line_width(cr, 6 * r.s);
        cairo_set_source_rgba(cr, 0.15, 0.08, 0.05, 0.45);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, mt - 8 * r.s);
        cairo_line_to(cr, cx - 60 * r.s, g.cornice + 10 * r.s);
        cairo_move_to(cr, cx, mt - 8 * r.s);
        cairo_line_to(cr, cx + 60 * r.s, g.cornice + 10 * r.s);
        cairo_set_line_width(cr, 2 * r.s);
        cairo_set_source_rgba(cr, 0.6, 0.5, 0.2, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, cx, mt - 8 * r.s, 6 * r.s, 0, 2 * M_PI);
        fillBrass(cr, mt - 14 * r.s, mt);
        cairo_new_path(cr);
    } else {
        cairo_rectangle(cr, cx - mw / 2, mt, mw, mb - mt);
        verticalGradient(r, mt, mb, rgb(0x8a9aa0), rgb(0x3a4448));
        // A slanted pale quadrilateral across the mirror gives the glint.
        cairo_move_to(cr, cx - mw / 2 + 20 * r.s, mb);
        cairo_line_to(cr, cx - mw / 2 + 90 * r.s, mt);
        cairo_line_to(cr, cx - mw / 2 + 130 * r.s, mt);
        cairo_line_to(cr, cx - mw / 2 + 60 * r.s, mb);
        fillSolid(r, rgb(0xffffff, 0.12));
        giltFrame(r, cx - mw / 2, mt, mw, mb - mt, 18 * r.s);
    }
    // Marble surround.
    const double sl = l + 30 * r.s, sr = rt - 30 * r.s, st = g.mantelY + 16 * r.s;
    Noise n(r.seed + 19);
    // Panelled rooms get dark marble; every other wall style gets pale marble.
    const Rgba marble = r.fit.walls == Walls::Panelled ? rgb(0x4a3a34) : rgb(0xe0d8cc);
    // The stone texture is exactly the surround's size plus 2 px, so it is drawn with an offset of
    // sl,st rather than 0,0.
    const Canvas stone = makeTexture(int(sr - sl) + 2, int(g.floorY - st) + 2, [&](double x, double y) {
        // |sin| of a diagonal wave bent by noise, raised to the power 0.3, stays near 1 except
        // where the sine nears zero. That gives thin dark veins: 0.01 becomes about 0.25 and 0.5
        // becomes about 0.81. The shade ranges from 0.8 to 1.05.
        const double vein = std::fabs(std::sin((x + y * 0.6) / 40.0 + n.fbm(x / 60, y / 60, 4) * 6));
        return shade(marble, 0.8 + 0.25 * std::pow(vein, 0.3));
    });
    cairo_rectangle(cr, sl, st, sr - sl, g.floorY - st);
    fillWithTexture(cr, stone, sl, st);
    cairo_new_path(cr);
    // The opening with its grate and a low fire.
    const double ol = sl + 60 * r.s, orr = sr - 60 * r.s, ot = st + (g.floorY - st) * 0.3;
    cairo_move_to(cr, ol, g.floorY);
    cairo_line_to(cr, ol, ot + 30 * r.s);
    cairo_curve_to(cr, ol, ot, orr, ot, orr, ot + 30 * r.s);
    cairo_line_to(cr, orr, g.floorY);
    cairo_close_path(cr);
    fillSolid(r, rgb(0x0c0806));
    const double gy = g.floorY - 50 * r.s;
    // Flames licking up from the coals.
    for (int k = 0; k < 7; ++k) {
        // Seven flames at (k + 0.8)/8.6 of the opening's width, about 9% to 79% across,
        // alternating 80·s and 50·s tall.
        const double x = ol + (orr - ol) * (k + 0.8) / 8.6, fh = (k % 2 ? 50 : 80) * r.s;
        cairo_move_to(cr, x - 18 * r.s, gy);
        cairo_curve_to(cr, x - 20 * r.s, gy - fh * 0.5, x, gy - fh * 0.6, x + 2 * r.s, gy - fh);
        cairo_curve_to(cr, x + 8 * r.s, gy - fh * 0.5, x + 22 * r.s, gy - fh * 0.4, x + 18 * r.s, gy);
        cairo_close_path(cr);
        cairo_pattern_t* flame = cairo_pattern_create_linear(0, gy, 0, gy - fh);
        cairo_pattern_add_color_stop_rgba(flame, 0, 1, 0.85, 0.4, 0.95);
        cairo_pattern_add_color_stop_rgba(flame, 0.5, 0.95, 0.45, 0.1, 0.85);
        cairo_pattern_add_color_stop_rgba(flame, 1, 0.7, 0.15, 0.05, 0.2);
        cairo_set_source(cr, flame);
        cairo_fill(cr);
        cairo_pattern_destroy(flame);
    }
    // Glowing coals, then the grate's base bar and its upright bars every 22·s, all filled
    // together in one dark colour.
    cairo_rectangle(cr, ol + 10 * r.s, gy - 14 * r.s, orr - ol - 20 * r.s, 14 * r.s);
    fillSolid(r, rgb(0x8a2a0a));
    cairo_rectangle(cr, ol + 20 * r.s, gy, orr - ol - 40 * r.s, 8 * r.s);
    for (double x = ol + 30 * r.s; x < orr - 30 * r.s; x += 22 * r.s)
        cairo_rectangle(cr, x, gy - 30 * r.s, 4 * r.s, 30 * r.s);
    fillSolid(r, rgb(0x202020));
    // Brass fender on the hearth.
    cairo_rectangle(cr, sl - 10 * r.s, g.floorY + 4 * r.s, sr - sl + 20 * r.s, 10 * r.s);
    fillBrass(cr, g.floorY, g.floorY + 14 * r.s);
    cairo_new_path(cr);
    // Pilasters and the mantel shelf.
    for (double x : {sl, sr - 40 * r.s}) {
        cairo_rectangle(cr, x, st, 40 * r.s, g.floorY - st);
        fillSolid(r, shade(marble, 1.1));
    }
    cairo_rectangle(cr, l, g.mantelY, rt - l, 18 * r.s);
    // The mantel reuses the stone texture at the same anchor, so its veins continue those of the
    // surround.
    fillWithTexture(cr, stone, sl, st);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, g.mantelY, rt - l, 4 * r.s);
    fillSolid(r, rgb(0xffffff, 0.3));
    // A fading shadow under the mantel shelf.
    cairo_rectangle(cr, l + 10 * r.s, g.mantelY + 18 * r.s, rt - l - 20 * r.s, 10 * r.s);
    verticalGradient(r, g.mantelY + 18 * r.s, g.mantelY + 28 * r.s, rgb(0, 0.5), rgb(0, 0));
}

// Paints double doors in the centre bay with an architrave and a pediment, and a gilt-legged
// console table in front.
void doors(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    // The doors are inset 60·s into the bay and start 130·s below the cornice.
    const double l = g.centreL + 60 * r.s, rt = g.centreR - 60 * r.s, top = g.cornice + 130 * r.s;
    // Architrave and pediment.
    cairo_rectangle(cr, l - 26 * r.s, top - 26 * r.s, rt - l + 52 * r.s, g.floorY - top + 26 * r.s);
    fillSolid(r, rgb(0xe8e0cc));
    cairo_move_to(cr, l - 40 * r.s, top - 26 * r.s);
    cairo_line_to(cr, (l + rt) / 2, top - 90 * r.s);
    cairo_line_to(cr, rt + 40 * r.s, top - 26 * r.s);
    cairo_close_path(cr);
    fillSolid(r, rgb(0xd8ceb8));
    for (int k = 0; k < 2; ++k) {
        const double x = l + (rt - l) * k / 2, dw = (rt - l) / 2;
        cairo_rectangle(cr, x, top, dw, g.floorY - top);
        fillWood(r, r.wood);
        // Two sunk panels per leaf, starting 20·s below the top and 45% of the way down. Each is
        // 45% of the door height minus 40·s tall.
        for (double py : {top + 20 * r.s, top + (g.floorY - top) * 0.45})
        {
            cairo_rectangle(cr, x + 16 * r.s, py, dw - 32 * r.s, (g.floorY - top) * 0.45 - 40 * r.s);
            cairo_set_line_width(cr, 5 * r.s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_stroke(cr);
        }
        // The handles sit on the meeting stiles, as in the cupboard.
        cairo_arc(cr, k ? x + 14 * r.s : x + dw - 14 * r.s, top + (g.floorY - top) * 0.5, 7 * r.s, 0, 2 * M_PI);
        fillBrass(cr, top, g.floorY);
        cairo_new_path(cr);
    }
    // The console table before the doors.
    const double cl = g.centreL + 20 * r.s, cr2 = g.centreR - 20 * r.s;
    for (double x : {cl + 20 * r.s, cr2 - 34 * r.s}) {
        // Each cabriole leg is one closed shape: an S-curve down to the floor, a 10·s foot, and a
        // mirrored curve back up to the console top.
        cairo_move_to(cr, x, g.consoleY);
        cairo_curve_to(cr, x + 30 * r.s, g.consoleY + 60 * r.s, x - 10 * r.s, g.floorY - 60 * r.s, x + 6 * r.s,
                       g.floorY + 6 * r.s);
        cairo_line_to(cr, x + 16 * r.s, g.floorY + 6 * r.s);
        cairo_curve_to(cr, x + 4 * r.s, g.floorY - 60 * r.s, x + 40 * r.s, g.consoleY + 60 * r.s, x + 14 * r.s,
                       g.consoleY);
        cairo_close_path(cr);
        fillGold(cr, g.consoleY, g.floorY);
        cairo_new_path(cr);
    }
    // The apron hangs 16·s below the console top, then the top board is laid over it.
    cairo_rectangle(cr, cl + 10 * r.s, g.consoleY + 16 * r.s, cr2 - cl - 20 * r.s, 30 * r.s);
    fillWood(r, r.darkWood);
    board(r, cl, cr2, g.consoleY, r.wood);
}

// Paints a round window in the centre bay with a clipped garden view and a lattice, and a panelled
// bench beneath it.
void roundWindow(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    // The radius is 36% of the smaller of the bay width and the height from cornice to bench, so
    // the window fits either picture.
    const double cx = (g.centreL + g.centreR) / 2.0, rad = std::min(g.centreR - g.centreL, g.benchY - g.cornice) * 0.36;
    // The glass ends 60·s above the bench. The 22·s dark frame ring is drawn first and the glass
    // over it.
    const double cy = g.benchY - rad - 60 * r.s;
    cairo_arc(cr, cx, cy, rad + 22 * r.s, 0, 2 * M_PI);
    fillWood(r, r.darkWood);
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    verticalGradient(r, cy - rad, cy + rad, rgb(0x9ab8c8), rgb(0xd8d0b0));
    // A garden: a stone lantern and a maple against a wall.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - rad, cy + rad * 0.3, 2 * rad, rad);
    fillSolid(r, rgb(0x4a6a3a));
    cairo_arc(cr, cx + rad * 0.3, cy - rad * 0.1, rad * 0.45, 0, 2 * M_PI);
    fillSolid(r, rgb(0xa84a2a, 0.85));
    cairo_rectangle(cr, cx + rad * 0.27, cy, rad * 0.06, rad * 0.5);
    fillSolid(r, rgb(0x3a2414));
    cairo_rectangle(cr, cx - rad * 0.5, cy + rad * 0.1, rad * 0.18, rad * 0.35);
    fillSolid(r, rgb(0x8a8a80));
    cairo_restore(cr);
    // Lattice.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    cairo_clip(cr);
    // Seven vertical bars rad/3.5 apart, the outer ones at ±0.86·rad, and one horizontal bar
    // through the centre. The circular clip trims their ends to the glass.
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, cx + k * rad / 3.5, cy - rad);
        cairo_line_to(cr, cx + k * rad / 3.5, cy + rad);
    }
    cairo_move_to(cr, cx - rad, cy);
    cairo_line_to(cr, cx + rad, cy);
    cairo_set_line_width(cr, 5 * r.s);
    r.c.setSource(rgb(0x2a160a));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The bench below it.
    const double bl = g.centreL + 20 * r.s, br = g.centreR - 20 * r.s;
    // The bench front runs from g.benchY to the floor, with panels every 60·s and its top board
    // laid last.
    cairo_rectangle(cr, bl + 10 * r.s, g.benchY, br - bl - 20 * r.s, g.floorY - g.benchY);
    fillWood(r, r.darkWood);
    for (double x = bl + 40 * r.s; x < br - 40 * r.s; x += 60 * r.s) {
        cairo_rectangle(cr, x, g.benchY + 40 * r.s, 40 * r.s, g.floorY - g.benchY - 60 * r.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, 3 * r.s);
        cairo_stroke(cr);
    }
    board(r, bl, br, g.benchY, r.wood);
}

// Paints the pantry's centre bay: a barred high window when there is room, a row of hooks, a
// painted counter with three drawers and a counter-top board.
void counter(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    const double l = g.centreL + 10 * r.s, rt = g.centreR - 10 * r.s;
    // A small high window with bars, a plate rack beside nothing else.
    const double wt = g.cornice + 40 * r.s, wb = g.counterY - 150 * r.s;
    // The window is drawn only when more than 60·s lies between 40·s below the cornice and 150·s
    // above the counter top.
    if (wb - wt > 60 * r.s) {
        const double wl = l + (rt - l) * 0.2, wr = rt - (rt - l) * 0.2;
        cairo_rectangle(cr, wl - 14 * r.s, wt - 14 * r.s, wr - wl + 28 * r.s, wb - wt + 28 * r.s);
        fillSolid(r, rgb(0xe8e4d8));
        cairo_rectangle(cr, wl, wt, wr - wl, wb - wt);
        verticalGradient(r, wt, wb, shade(rgb(r.p.sky), 0.8), shade(rgb(r.p.sky), 1.3));
        // Bars at 1/4, 1/2 and 3/4 of the width. The bound of wr − 2 stops rounding from adding a
        // fourth bar on the frame's edge. The bars and a middle crossbar share one fill.
        for (double x = wl + (wr - wl) / 4; x < wr - 2; x += (wr - wl) / 4)
            cairo_rectangle(cr, x - 3 * r.s, wt, 6 * r.s, wb - wt);
        cairo_rectangle(cr, wl, (wt + wb) / 2 - 3 * r.s, wr - wl, 6 * r.s);
        fillSolid(r, rgb(0x3a3a3a));
    }
    // Rows of hooks under the window.
    for (double x = l + 30 * r.s; x < rt - 20 * r.s; x += 50 * r.s) {
        // An arc from 0 to π runs through the lower half of the circle because y points down, so
        // each hook is a cup opening upward. Hooks are spaced 50·s apart, 100·s above the counter.
        cairo_arc(cr, x, g.counterY - 100 * r.s, 5 * r.s, 0, M_PI);
        cairo_set_line_width(cr, 3 * r.s);
        cairo_set_source_rgba(cr, 0.6, 0.5, 0.3, 1);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, l, g.counterY, rt - l, g.floorY - g.counterY);
    const Canvas painted = woodTexture(r.w, r.h, r.seed + 81, rgb(0x7a9888), true);
    fillWood(r, painted);
    const int drawers = 3;
    for (int k = 0; k < drawers; ++k) {
        // Three drawers share the counter's width less 20·s, each 10·s narrower than its share.
        // For a 300 px counter at s = 1 each drawer is 83.3 px wide, placed 93.3 px apart.
        const double dx = l + 10 * r.s + k * (rt - l - 20 * r.s) / drawers, dw = (rt - l - 20 * r.s) / drawers - 10 * r.s;
        const double dy = g.counterY + 30 * r.s;
        cairo_rectangle(cr, dx, dy, dw, 50 * r.s);
        cairo_set_line_width(cr, 3 * r.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_stroke(cr);
        cairo_rectangle(cr, dx + dw / 2 - 15 * r.s, dy + 20 * r.s, 30 * r.s, 8 * r.s);
        fillBrass(cr, dy, dy + 50 * r.s);
        cairo_new_path(cr);
    }
    // The counter top overhangs by 14·s each side, cut from its own light texture.
    board(r, l - 14 * r.s, rt + 14 * r.s, g.counterY, woodTexture(r.w, r.h, r.seed + 83, rgb(0xc8b090), false));
}

// Paints an upright piano in the right bay with a framed landscape above it.
void piano(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    const double l = g.rightL, rt = g.rightR, top = g.pianoY;
    // A landscape over it.
    const double pw = (rt - l) * 0.6, ph = (top - g.cornice) * 0.45;
    landscape(r, (l + rt) / 2 - pw / 2, g.cornice + (top - g.cornice) * 0.2, pw, ph, r.seed + 91);
    giltFrame(r, (l + rt) / 2 - pw / 2, g.cornice + (top - g.cornice) * 0.2, pw, ph, 14 * r.s);
    // The piano's own dark texture is reused for the case, key slip, legs and lid, so they match.
    const Canvas black = woodTexture(r.w, r.h, r.seed + 93, rgb(0x2a1810), false);
    cairo_rectangle(cr, l, top, rt - l, g.floorY - top - 40 * r.s);
    fillWood(r, black);
    // Fretwork front with silk behind it.
    cairo_rectangle(cr, l + 40 * r.s, top + 30 * r.s, rt - l - 80 * r.s, 60 * r.s);
    fillSolid(r, rgb(0x7a2a2a));
    for (double x = l + 50 * r.s; x < rt - 50 * r.s; x += 24 * r.s) {
        cairo_arc(cr, x, top + 60 * r.s, 9 * r.s, 0, 2 * M_PI);
        cairo_set_line_width(cr, 3 * r.s);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.03, 1);
        cairo_stroke(cr);
    }
    // Keyboard.
    const double ky = top + 110 * r.s, kh = 36 * r.s;
    cairo_rectangle(cr, l - 10 * r.s, ky - 10 * r.s, rt - l + 20 * r.s, 12 * r.s);
    fillWood(r, black);
    cairo_rectangle(cr, l, ky, rt - l, kh);
    fillSolid(r, rgb(0xf0ead8));
    // 36 white keys divide the piano's width.
    const double kw = (rt - l) / 36;
    for (int k = 0; k < 36; ++k) {
        cairo_move_to(cr, l + k * kw, ky);
        cairo_line_to(cr, l + k * kw, ky + kh);
    }
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    for (int k = 0; k < 36; ++k)
        if (k % 7 != 2 && k % 7 != 6) {
            cairo_rectangle(cr, l + (k + 0.65) * kw, ky, kw * 0.7, kh * 0.6);
            fillSolid(r, rgb(0x101010));
        }
    cairo_rectangle(cr, l - 10 * r.s, ky + kh, rt - l + 20 * r.s, 14 * r.s);
    fillWood(r, black);
    // Legs and the lid's lit edge.
    for (double x : {l + 10 * r.s, rt - 34 * r.s}) {
        // The legs reach from below the key bed to 4·s below the floor line.
        cairo_rectangle(cr, x, ky + kh + 14 * r.s, 24 * r.s, g.floorY - ky - kh - 10 * r.s);
        fillWood(r, black);
    }
    board(r, l - 8 * r.s, rt + 8 * r.s, top, black);
    (void)top;
}

// Paints a sideboard in the right bay with a framed picture above it.
void sideboard(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    const double l = g.rightL, rt = g.rightR, top = g.sideboardY;
    // A hunting scene in the club, a tall mirror in a suite.
    const double pw = (rt - l) * 0.7, ph = (top - g.cornice) * 0.55, px = (l + rt) / 2 - pw / 2,
                 py = g.cornice + (top - g.cornice) * 0.15;
    // Panelled rooms get the landscape with three hounds; other rooms get a mirror gradient. Both
    // have the same gilt frame.
    if (r.fit.walls == Walls::Panelled) {
        landscape(r, px, py, pw, ph, r.seed + 95);
        for (int k = 0; k < 3; ++k) {
            const double hx = px + pw * (0.3 + 0.18 * k), hy = py + ph * 0.75;
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            // Each hound's ellipse is built under a half-height scale. The path keeps that shape
            // after cairo_restore, so the fill that follows draws it.
            cairo_scale(cr, 1, 0.5);
            cairo_arc(cr, 0, 0, 14 * r.s, 0, 2 * M_PI);
            cairo_restore(cr);
            fillSolid(r, rgb(k == 1 ? 0x8a2a1a : 0x4a2a1a));
        }
        giltFrame(r, px, py, pw, ph, 14 * r.s);
    } else {
        cairo_rectangle(cr, px, py, pw, ph);
        verticalGradient(r, py, py + ph, rgb(0x9aa8b0), rgb(0x3a4448));
        giltFrame(r, px, py, pw, ph, 14 * r.s);
    }
    cairo_rectangle(cr, l, top, rt - l, g.floorY - top - 40 * r.s);
    fillWood(r, r.wood);
    // Three doors share the width less 24·s. Their panels run from 30·s below the top to 70·s
    // above the floor line.
    const double dy = top + 30 * r.s, dh = g.floorY - top - 100 * r.s;
    for (int k = 0; k < 3; ++k) {
        const double dx = l + 12 * r.s + k * (rt - l - 24 * r.s) / 3, dw = (rt - l - 24 * r.s) / 3 - 12 * r.s;
        cairo_rectangle(cr, dx, dy, dw, dh);
        cairo_set_line_width(cr, 4 * r.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_stroke(cr);
        cairo_arc(cr, dx + dw / 2, dy + 20 * r.s, 5 * r.s, 0, 2 * M_PI);
        fillBrass(cr, dy, dy + 40 * r.s);
        cairo_new_path(cr);
    }
    // Two feet at the outer corners, 48·s tall, reaching 6·s below the floor line.
    for (double x : {l + 6 * r.s, rt - 26 * r.s}) {
        cairo_rectangle(cr, x, g.floorY - 42 * r.s, 20 * r.s, 48 * r.s);
        fillWood(r, r.darkWood);
    }
    board(r, l - 12 * r.s, rt + 12 * r.s, top, r.wood);
}

// Paints open tea shelves in the right bay: a dark back, three posts, a board for each non-zero
// shelf height, and paper labels hanging under each board.
void teaShelves(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    // The shelves start at the cabinet top like the cupboards do, so the bays line up.
    const double l = g.rightL, rt = g.rightR, top = g.cabinetTop;
    cairo_rectangle(cr, l, top, rt - l, g.floorY - top);
    fillSolid(r, rgb(0x2a1a10));
    // Posts stand at the left edge, the right edge and the middle, 20·s wide and rising 20·s above
    // the top.
    for (double x : {l - 14 * r.s, rt - 6 * r.s, (l + rt) / 2 - 10 * r.s}) {
        cairo_rectangle(cr, x, top - 20 * r.s, 20 * r.s, g.floorY - top + 20 * r.s);
        fillWood(r, r.wood);
    }
    for (int k = 0; k < 3; ++k)
        if (g.shelves[k])
            board(r, l - 14 * r.s, rt + 14 * r.s, g.shelves[k], r.wood);
    // Paper strips with the teas' names brushed on hang from the boards.
    Rng rng(r.seed + 97);
    for (int k = 0; k < 3; ++k)
        if (g.shelves[k])
            for (double x = l + 20 * r.s; x < rt - 20 * r.s; x += rng.range(40, 70) * r.s) {
                const double y = g.shelves[k] + BOARD * std::max(0.6, r.s);
                cairo_rectangle(cr, x, y, 14 * r.s, 40 * r.s);
                fillSolid(r, rgb(rng.chance(0.5) ? 0xe8d8b0 : 0xc84a3a));
                for (int j = 0; j < 3; ++j) {
                    cairo_rectangle(cr, x + 4 * r.s, y + (6 + j * 11) * r.s, 6 * r.s, 5 * r.s);
                    fillSolid(r, rgb(0x1a1a1a, 0.8));
                }
            }
}

// Paints a two-tier chandelier centred on the canvas and its glow.
void chandelier(Room& r)
{
    cairo_t* cr = r.cr;
    // The body hangs 110·s below the cornice. The rod runs from the canvas top to 20·s above it.
    const double cx = r.w * 0.5, top = 0, body = 110 * r.s + r.g.cornice;
    cairo_rectangle(cr, cx - 2 * r.s, top, 4 * r.s, body - 20 * r.s);
    fillSolid(r, rgb(0x3a2a10));
    for (int tier = 0; tier < 2; ++tier) {
        // The lower tier is 40·s below the upper one and narrower: spans of 130·s and 80·s.
        const double y = body + tier * 40 * r.s, span = (130 - tier * 50) * r.s;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        // The arc from 0 to π under a 0.25 vertical scale draws the lower half of a flat ellipse.
        // After cairo_restore the stroke width is no longer squashed.
        cairo_scale(cr, 1, 0.25);
        cairo_arc(cr, 0, 0, span, 0, M_PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, 5 * r.s);
        cairo_set_source_rgba(cr, 0.75, 0.58, 0.22, 1);
        cairo_stroke(cr);
        for (int k = -3; k <= 3; ++k) {
            // Candles sit at span·k/3.2 and rest on that ellipse: yy = y + 0.25·span·√(1 −
            // (k/3.2)²). For k = ±3 the root is about 0.35, so the outer candles are 0.087·span
            // below the tier's centre line. max(0, …) keeps the root's argument non-negative.
            const double x = cx + span * k / 3.2, yy = y + span * 0.25 * std::sqrt(std::max(0.0, 1 - (k / 3.2) * (k / 3.2)));
            cairo_rectangle(cr, x - 4 * r.s, yy - 26 * r.s, 8 * r.s, 24 * r.s);
            fillSolid(r, rgb(0xf4ecd8));
            cairo_arc(cr, x, yy - 32 * r.s, 8 * r.s, 0, 2 * M_PI);
            fillSolid(r, rgb(0xffd070, 0.9));
            // Crystal drops.
            cairo_arc(cr, x, yy + 12 * r.s, 4 * r.s, 0, 2 * M_PI);
            fillSolid(r, rgb(0xe0f0ff, 0.8));
        }
    }
    cairo_arc(cr, cx, body + 10 * r.s, 22 * r.s, 0, 2 * M_PI);
    fillGold(cr, body - 12 * r.s, body + 32 * r.s);
    cairo_new_path(cr);
    // Its glow on the ceiling.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, body, 0, cx, body, 260 * r.s);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.5, 0.25);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.5, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// A green-shaded lamp hung low over the table.
void hangingShade(Room& r)
{
    cairo_t* cr = r.cr;
    const double cx = (r.g.tableL + r.g.tableR) / 2.0 + 140 * r.s, bottom = r.g.cornice + 200 * r.s;
    cairo_rectangle(cr, cx - 2 * r.s, 0, 4 * r.s, bottom - 40 * r.s);
    fillSolid(r, rgb(0x1a1a1a));
    // The shade is a trapezoid 40·s wide at the top and 160·s wide at the rim, 44·s tall.
    cairo_move_to(cr, cx - 20 * r.s, bottom - 44 * r.s);
    cairo_line_to(cr, cx + 20 * r.s, bottom - 44 * r.s);
    cairo_line_to(cr, cx + 80 * r.s, bottom);
    cairo_line_to(cr, cx - 80 * r.s, bottom);
    cairo_close_path(cr);
    verticalGradient(r, bottom - 44 * r.s, bottom, rgb(0x2a5a2a), rgb(0x3a7a3a));
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    // The lit rim is an ellipse squashed to a fifth of its height.
    cairo_scale(cr, 1, 0.2);
    cairo_arc(cr, 0, 0, 80 * r.s, 0, 2 * M_PI);
    cairo_restore(cr);
    fillSolid(r, rgb(0xfff0b0));
    // As with the chandelier, a radial glow over the whole canvas, here reaching 300·s.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, bottom, 0, cx, bottom, 300 * r.s);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.55, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.55, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

void lanterns(Room& r)
{
    cairo_t* cr = r.cr;
    Rng rng(r.seed + 101);
    // Three lanterns at 22%, 50% and 78% of the canvas width, each hung at a random depth 70–120·s
    // below the cornice.
    for (double fx : {0.22, 0.5, 0.78}) {
        const double cx = r.w * fx, cy = r.g.cornice + rng.range(70, 120) * r.s, rad = 34 * r.s;
        // The cord ends at cy − rad, inside the lantern, whose outline is stretched to 1.3·rad
        // vertically.
        cairo_rectangle(cr, cx - 1.5 * r.s, 0, 3 * r.s, cy - rad);
        fillSolid(r, rgb(0x1a1a1a));
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, 1.3);
        cairo_arc(cr, 0, 0, rad, 0, 2 * M_PI);
        cairo_restore(cr);
        // The gradient's inner circle is offset up and to the left of centre, so the lantern looks
        // lit from within and rounded.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - rad * 0.3, cy - rad * 0.3, 2, cx, cy, rad * 1.3);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.8, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.15, 0.1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Black caps at the lantern's top and bottom, both inside the stretched outline.
        for (double dy : {-rad * 1.3, rad * 1.3 - 8 * r.s}) {
            cairo_rectangle(cr, cx - 14 * r.s, cy + dy, 28 * r.s, 8 * r.s);
            fillSolid(r, rgb(0x1a1a1a));
        }
    }
}

// Paints the table in front of everything else: a low table with cushions for Top::Low, otherwise
// a table on turned legs with a bare, baize or cloth top.
void table(Room& r)
{
    cairo_t* cr = r.cr;
    const SalonGeometry& g = r.g;
    if (r.fit.table == Top::Low) {
        // A low table on short legs, cushions on the mats beside it.
        const double y = g.lowTableY, l = g.centreL - 110 * r.s, rt = g.centreR + 110 * r.s;
        for (double x : {l - 160 * r.s, rt + 60 * r.s}) {
            cairo_save(cr);
            cairo_translate(cr, x + 50 * r.s, y + 70 * r.s);
            cairo_scale(cr, 1, 0.4);
            cairo_arc(cr, 0, 0, 60 * r.s, 0, 2 * M_PI);
            cairo_restore(cr);
            fillSolid(r, rgb(0x8a2a2a));
        }
        for (double x : {l + 20 * r.s, rt - 50 * r.s}) {
            cairo_rectangle(cr, x, y + 40 * r.s, 30 * r.s, 60 * r.s);
            fillWood(r, r.darkWood);
        }
        cairo_rectangle(cr, l, y + 18 * r.s, rt - l, 24 * r.s);
        fillWood(r, r.darkWood);
        cairo_move_to(cr, l + 40 * r.s, y - 40 * r.s);
        cairo_line_to(cr, rt - 40 * r.s, y - 40 * r.s);
        cairo_line_to(cr, rt, y + 18 * r.s);
        cairo_line_to(cr, l, y + 18 * r.s);
        cairo_close_path(cr);
        fillWithTexture(cr, woodTexture(r.w, r.h, r.seed + 103, rgb(0x4a1a10), false), 0, 0);
        cairo_new_path(cr);
        // The early return skips the tall table entirely.
        return;
    }
    // Plain-walled rooms get a fixed light wood; the others get the preset's shelf colour
    // lightened.
    const Rgba woodColour = r.fit.walls == Walls::Plain ? rgb(0xc8b08a) : shade(rgb(r.p.shelf), 1.2);
    const Canvas top = woodTexture(r.w, r.h, r.seed + 41, woodColour, false);
    const double l = g.tableL, rt = g.tableR, back = g.tableBack, front = g.tableFront;
    // Turned legs.
    for (double x : {l + 40 * r.s, rt - 80 * r.s, (l + rt) / 2 - 20 * r.s}) {
        // The middle leg is drawn only under a bare top.
        if (x == (l + rt) / 2 - 20 * r.s && r.fit.table != Top::Bare)
            continue;
        // Legs run from the table's front edge to the bottom of the canvas, with a turned ring
        // every 70·s.
        cairo_rectangle(cr, x, front, 40 * r.s, r.h - front);
        fillWood(r, top);
        for (double y = front + 40 * r.s; y < r.h; y += 70 * r.s) {
            cairo_rectangle(cr, x - 4 * r.s, y, 48 * r.s, 12 * r.s);
            fillWood(r, top);
        }
    }
    // A 60·s apron sits below the front edge. The top is a trapezoid 60·s narrower at each side of
    // its back edge, for perspective.
    cairo_rectangle(cr, l, front, rt - l, 60 * r.s);
    fillWood(r, top);
    cairo_move_to(cr, l + 60 * r.s, back);
    cairo_line_to(cr, rt - 60 * r.s, back);
    cairo_line_to(cr, rt, front);
    cairo_line_to(cr, l, front);
    cairo_close_path(cr);
    fillWithTexture(cr, top, 0, 0);
    cairo_new_path(cr);
    // The baize is inset 90·s at the back and 30·s at the front, following the top's slant.
    if (r.fit.table == Top::Baize) {
        cairo_move_to(cr, l + 90 * r.s, back + 8 * r.s);
        cairo_line_to(cr, rt - 90 * r.s, back + 8 * r.s);
        cairo_line_to(cr, rt - 30 * r.s, front - 8 * r.s);
        cairo_line_to(cr, l + 30 * r.s, front - 8 * r.s);
        cairo_close_path(cr);
        fillSolid(r, rgb(0x1e5a2e));
    } else if (r.fit.table == Top::Cloth) {
        // A fringed cloth over the whole top, hanging in folds.
        const double drop = 45 * r.s;
        // The cloth reaches 20·s past the table at the front and hangs 45·s below it. The hem is a
        // row of curves from right to left, each spanning 40·s and dipping 14·s.
        cairo_move_to(cr, l + 40 * r.s, back - 4 * r.s);
        cairo_line_to(cr, rt - 40 * r.s, back - 4 * r.s);
        cairo_line_to(cr, rt + 20 * r.s, front);
        cairo_line_to(cr, rt + 20 * r.s, front + drop);
        for (double x = rt + 20 * r.s; x > l - 20 * r.s; x -= 40 * r.s)
            cairo_curve_to(cr, x - 10 * r.s, front + drop + 14 * r.s, x - 30 * r.s, front + drop + 14 * r.s,
                           x - 40 * r.s, front + drop);
        cairo_line_to(cr, l - 20 * r.s, front);
        cairo_close_path(cr);
        // Rooms with the double doors get a plain pale cloth. The others mix 35% of the wall
        // pattern colour into a pale colour.
        const Rgba cloth = r.fit.centre == Centre::Doors ? rgb(0xe8e0d0) : mixColour(rgb(r.p.wallPattern), rgb(0xe8dcc0), 0.35);
        cairo_pattern_t* pat = cairo_pattern_create_linear(l, 0, rt, 0);
        // Seventeen stops alternating light and dark across the table give the cloth's folds.
        for (int k = 0; k <= 16; ++k) {
            const Rgba c = shade(cloth, k % 2 ? 1.05 : 0.88);
            cairo_pattern_add_color_stop_rgb(pat, k / 16.0, c.r, c.g, c.b);
        }
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        cairo_rectangle(cr, l - 20 * r.s, front, rt - l + 40 * r.s, 6 * r.s);
        fillSolid(r, rgb(0, 0.15));
        // Fringe threads every 8·s, hanging from 6·s to 24·s below the hem's top.
        for (double x = l - 20 * r.s; x < rt + 20 * r.s; x += 8 * r.s) {
            cairo_move_to(cr, x, front + drop + 6 * r.s);
            cairo_line_to(cr, x, front + drop + 24 * r.s);
        }
        cairo_set_line_width(cr, 2 * r.s);
        cairo_set_source_rgba(cr, 0.85, 0.7, 0.35, 0.9);
        cairo_stroke(cr);
    }
    // A faint highlight along the back edge of the top, drawn for every tall table.
    cairo_move_to(cr, l + 60 * r.s, back);
    cairo_line_to(cr, rt - 60 * r.s, back);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    cairo_stroke(cr);
}

}  // namespace

// Layouts shorter than 800 px take the wide geometry, the rest the hidden-object one.
// paintSalonRoom uses the same 800 threshold for the scale, so the two must change together.
const SalonGeometry& salonGeometry(const RoomLayout& layout)
{
    return layout.h < 800 ? SALON_WIDE : SALON_HIDDEN;
}

// Builds a canvas of the layout's size and paints the room over it. Each later step covers the
// earlier ones: wall, floor, the three bays left to right, the light, then the table, which stays
// in front of everything.
Canvas paintSalonRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    Canvas c(layout.w, layout.h);
    const SalonGeometry& g = salonGeometry(layout);
    const Fit& fit = fitOf(preset);
    // Plain-walled rooms use a fixed wood colour for both shared textures; the others use the
    // preset's shelf colour.
    const Rgba woodColour = fit.walls == Walls::Plain ? rgb(0x6a5a48) : rgb(preset.shelf);
    // The initialiser must follow the order of Room's fields. s is 0.46 for the wide picture and 1
    // otherwise. The two wood textures are the shelf colour lightened by 1.25 and darkened by 0.7,
    // each with its own seed offset.
    Room r{c,
           c.cr(),
           preset,
           fit,
           g,
           layout.w,
           layout.h,
           seed,
           layout.h < 800 ? 0.46 : 1.0,
           woodTexture(layout.w, layout.h, seed + 3, shade(woodColour, 1.25), false),
           woodTexture(layout.w, layout.h, seed + 4, shade(woodColour, 0.7), true)};
    paintWall(r);
    paintFloor(r);
    switch (fit.left) {
    // The window sits 20·s inside the left bay, from g.windowTop down to g.sillY.
    case Left::Window: window(r, g.leftL + 20 * r.s, g.leftR - 20 * r.s, g.windowTop, g.sillY); break;
    case Left::Cupboard: cupboard(r, g.leftL, g.leftR, true); break;
    case Left::Cabinet: cupboard(r, g.leftL, g.leftR, false); break;
    case Left::Screen: screen(r, g.leftL, g.leftR); break;
    }
    switch (fit.centre) {
    case Centre::Fireplace: fireplace(r); break;
    case Centre::Doors: doors(r); break;
    case Centre::RoundWindow: roundWindow(r); break;
    case Centre::Counter: counter(r); break;
    }
    switch (fit.right) {
    case Right::Piano: piano(r); break;
    case Right::Cabinet: cupboard(r, g.rightL, g.rightR, false); break;
    case Right::Sideboard: sideboard(r); break;
    case Right::TeaShelves: teaShelves(r); break;
    case Right::Cupboard: cupboard(r, g.rightL, g.rightR, true); break;
    }
    // The light is painted after the walls and furniture, so its glow tints them. The table comes
    // after it, so the glow does not tint the table.
    switch (fit.light) {
    case Light::Chandelier: chandelier(r); break;
    case Light::Shade: hangingShade(r); break;
    case Light::Lanterns: lanterns(r); break;
    case Light::None: break;
    }
    table(r);
    return c;
}

// The study architecture (room_study.h): panelled or papered walls, three
// bays of fixtures chosen by the preset, and a desk, table or bench in
// front, drawn at twice the screen size on the hidden-object canvas or the
// wide differences canvas.
#include "room_study.h"

#include "paint.h"
#include "room_fittings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The ten kinds of fixture a bay can hold. The switch in paintStudyRoom sends each to one painter;
// Bookcase and Ladder both go to paintBookcase and differ only in its ladder flag.
enum class Fixture { Bookcase, Ladder, Curio, Pigeonholes, Window, Fireplace, Blackboard, Map, Piano, StrongDoor };
// What stands in front of the bays. paintFront builds drawer pedestals for Desk, legs for Table
// and a panelled front for Bench; only Desk gets the leather top, and only Table gets the cloth,
// and then only when the preset has books.
enum class Front { Desk, Table, Bench };
// What paintSky draws behind a window's glass. paintMap also reads Masts, to give its chart a
// bluer sea and less land.
enum class View { Roofs, Masts, Garden };

// One row of fixtures per preset, found by name in variantOf. bay holds the left, centre and right
// fixtures in that order, matched by index to Geo's bayL and bayR.
struct Variant {
    const char* preset;
    Fixture bay[3];
    Front front;
    View view;
    // 0 damask, 1 stripes, 2 oak panelling to the cornice.
    int paper;
};

// A preset whose name is not in this table makes paintStudyRoom throw. paintWall reads paper as 2
// for panelling and 0 for damask; any other value gives stripes.
const Variant VARIANTS[] = {
    {"study", {Fixture::Pigeonholes, Fixture::Window, Fixture::Bookcase}, Front::Desk, View::Roofs, 1},
    {"lecturehall", {Fixture::Bookcase, Fixture::Blackboard, Fixture::Window}, Front::Bench, View::Roofs, 2},
    {"manorstudy", {Fixture::Window, Fixture::Fireplace, Fixture::Bookcase}, Front::Desk, View::Garden, 0},
    {"explorerstudy", {Fixture::Curio, Fixture::Map, Fixture::Bookcase}, Front::Table, View::Roofs, 1},
    {"composerstudy", {Fixture::Bookcase, Fixture::Piano, Fixture::Window}, Front::Desk, View::Garden, 0},
    {"scrollroom", {Fixture::Pigeonholes, Fixture::StrongDoor, Fixture::Pigeonholes}, Front::Table, View::Roofs, 2},
    {"manorlibrary", {Fixture::Ladder, Fixture::Window, Fixture::Bookcase}, Front::Table, View::Garden, 2},
    {"office", {Fixture::Window, Fixture::Pigeonholes, Fixture::Bookcase}, Front::Desk, View::Roofs, 1},
    {"expeditionhall", {Fixture::Curio, Fixture::Map, Fixture::Window}, Front::Table, View::Roofs, 0},
    {"quayoffice", {Fixture::Window, Fixture::Map, Fixture::Pigeonholes}, Front::Desk, View::Masts, 2},
};

// Where everything stands on one canvas.
struct Geo {
    // w and h are copied from the layout. floor is the y where the wall meets the floor, and
    // wainscot is the y of the dado rail, where the wallpaper ends.
    int w, h, floor, wainscot;
    // The left and right x of each of the three bays, indexed like Variant::bay.
    int bayL[3], bayR[3];
    // The top of the tall cases' crown moulding, a surface that things can stand on.
    int caseTop;
    // Shelf board tops. paintBookcase and paintPigeonholes read them downwards from caseTop: each
    // row's space is measured from the board before it, so they must go down the canvas in order.
    std::vector<int> boards;
    // The window glass runs from windowTop down to sill; the sill's top is a surface.
    int windowTop, sill;
    // The y of the mantel top, the blackboard's top and chalk tray, the chart's top, the map
    // cabinet's top and the piano's top. Each is used only by the painter of that fixture.
    int mantel, boardTop, tray, mapTop, cabinetTop, pianoTop;
    // deskL..deskR is the width of the front piece; deskBack is the far edge of its top and
    // deskFront the near edge, so the top is drawn between them.
    int deskL, deskR, deskBack, deskFront;
    // Every length in the painters is written for the hidden canvas and multiplied by s. For
    // example, a 150-pixel panel is 82.5 pixels on the wide canvas.
    double s;  // scale of details against the hidden canvas
};

// Chooses the geometry by the layout's height. Constants come from the study or widestudy
// namespaces; literals fill the rest. The initialisers are positional, so they must follow Geo's
// field order: w, h, floor, wainscot, bayL, bayR, caseTop, boards, windowTop, sill, mantel,
// boardTop, tray, mapTop, cabinetTop, pianoTop, the four desk edges, then s. Reordering Geo's
// fields would silently shift these ints.
Geo geoOf(const RoomLayout& L)
{
    // A layout 1000 or more pixels high takes the full-scale set with s = 1. For example, the
    // hidden canvas gets a wainscot at 560 and its blackboard top at 110.
    if (L.h >= 1000) {
        using namespace study;
        // Three boards here. Bookcases add a floor row of their own, so they show four rows of
        // books.
        return Geo{L.w,         L.h,       FLOOR,      560,        {LEFT_L, CENTRE_L, RIGHT_L},
                   {LEFT_R, CENTRE_R, RIGHT_R},       CASE_TOP,   {BOARDS[0], BOARDS[1], BOARDS[2]},
                   90,          SILL,      MANTEL,     110,        CHALK_TRAY,
                   90,          CABINET_TOP,           PIANO_TOP,  DESK_L,     DESK_R,
                   DESK_BACK,   DESK_FRONT, 1.0};
    }
    using namespace widestudy;
    // The wide canvas has only two boards, so its bookcases show three rows and its curio cases
    // two boards. Its literals sit near the hidden values times 0.55; for example, the wainscot is
    // 250 against 560.
    return Geo{L.w,       L.h,        FLOOR,  250,    {LEFT_L, CENTRE_L, RIGHT_L}, {LEFT_R, CENTRE_R, RIGHT_R},
               CASE_TOP,  {BOARDS[0], BOARDS[1]},     20,     SILL,   200,
               30,        230,        20,     CABINET_TOP,    220,    DESK_L,
               DESK_R,    DESK_BACK,  DESK_FRONT,     0.55};
}

// A linear search by exact string match; the first matching row wins.
const Variant& variantOf(const RoomPreset& p)
{
    for (const Variant& v : VARIANTS)
        if (std::strcmp(v.preset, p.name) == 0)
            return v;
    // This runs before paintStudyRoom makes a Canvas, so an unknown preset fails before anything
    // is painted.
    throw std::runtime_error(std::string("the study has no fixtures for the preset \"") + p.name + "\"");
}

// The wide textures of wall and floor are made at half size and drawn
// doubled: the canvas is shown at half size, so nothing is lost, and the
// room paints in half the time.
void paintWall(Canvas& c, const RoomPreset& p, const Variant& v, uint64_t seed, const Geo& g)
{
    // Wall textures are made at half size and drawn at scale 2.0. The +1 covers odd sizes: a width
    // of 1225 halves to 612, which doubles back to only 1224, but 613 doubles to 1226 and reaches
    // the edge.
    cairo_t* cr = c.cr();
    const Rgba base = rgb(p.wall), pattern = rgb(p.wallPattern);
    Noise n(seed);
    // Panelling covers the whole wall down to the floor, brightened to 1.25 times the wainscot
    // colour. Because of that, none of the paper, cornice or dado steps below run for it.
    if (v.paper == 2) {
        // Oak panelling to the cornice: tall fielded panels.
        c.draw(woodTexture(g.w / 2 + 1, g.floor / 2 + 1, seed + 3, shade(rgb(p.wainscot), 1.25), true), 0, 0, 2.0);
        // On the hidden canvas panels are 150 wide with a 26 gap, so they start at x = 20, 196,
        // 372 and so on. The loop checks only the start, so the last panel may run past the right
        // edge. Two rows: the upper from 40s to 40s above the rail, the lower from 30s below it to
        // 40s above the floor.
        const double pw = 150 * g.s, gap = 26 * g.s;
        for (double x = 20 * g.s; x < g.w; x += pw + gap) {
            for (int row = 0; row < 2; ++row) {
                const double top = row == 0 ? 40 * g.s : g.wainscot + 30 * g.s;
                const double bottom = row == 0 ? g.wainscot - 40 * g.s : g.floor - 40 * g.s;
                // A dark 6s outline, then a faint warm line inset by 4s, gives each field a
                // bevelled edge.
                cairo_rectangle(cr, x, top, pw, bottom - top);
                cairo_set_line_width(cr, 6 * g.s);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
                cairo_stroke(cr);
                cairo_rectangle(cr, x + 4 * g.s, top + 4 * g.s, pw - 8 * g.s, bottom - top - 8 * g.s);
                cairo_set_line_width(cr, 2 * g.s);
                cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.12);
                cairo_stroke(cr);
            }
        }
    } else {
        // The paper's ground runs only down to the wainscot, because the dado covers the rest.
        // Noise is sampled in half-size pixels, so its blotches come out twice as large on the
        // canvas.
        c.draw(makeTexture(g.w / 2 + 1, g.wainscot / 2 + 1, [&](double x, double y) {
                   return shade(base, 0.85 + 0.3 * n.fbm(x / 45, y / 45, 4));
               }),
               0, 0, 2.0);
        // The damask pattern is sized by s like the rest, so it is as dense on both canvases
        // relative to the room.
        if (v.paper == 0) {
            // Damask: a lozenge with a dot, rows offset by half.
            const double dx = 60 * g.s, dy = 70 * g.s;
            // Odd rows shift right by half a column, and col starts at -1 so those shifted rows
            // still begin left of the edge. On the hidden canvas the spacing is 60 across and 70
            // down, so odd rows are offset by 30.
            for (int row = 0; row * dy < g.wainscot; ++row)
                for (int col = -1; col * dx < g.w; ++col) {
                    const double x = col * dx + (row % 2) * dx / 2, y = row * dy + 20 * g.s, r = 22 * g.s;
                    // Two Béziers run from the top point out through one side to the bottom point
                    // and back round the other. That makes a lozenge 2r tall whose sides bulge by
                    // 0.7r at the control points.
                    cairo_move_to(cr, x, y - r);
                    cairo_curve_to(cr, x + r * 0.7, y - r * 0.35, x + r * 0.7, y + r * 0.35, x, y + r);
                    cairo_curve_to(cr, x - r * 0.7, y + r * 0.35, x - r * 0.7, y - r * 0.35, x, y - r);
                    // Each lozenge is filled on its own, in the pattern colour at half opacity.
                    c.setSource(rgb(p.wallPattern, 0.5));
                    cairo_fill(cr);
                }
        } else {
            // Regency stripes with a thin line between them.
            const double sw = 44 * g.s;
            // Each step is two stripe widths long: a broad stripe from x to x+sw, then a 3s line
            // at 1.45sw inside the gap. At s = 1 that gives a stripe from 0 to 44, a line at 63.8
            // and the next stripe at 88.
            for (double x = 0; x < g.w; x += 2 * sw) {
                fillRect(c, x, 0, sw, g.wainscot, rgb(p.wallPattern, 0.45));
                fillRect(c, x + sw * 1.45, 0, 3 * g.s, g.wainscot, shade(pattern, 1.3));
            }
        }
        // Cornice and picture rail.
        fillRect(c, 0, 0, g.w, 22 * g.s, shade(rgb(p.wainscot), 1.1));
        // A shadow band under the cornice, beneath its 22s-deep face.
        shadeRect(c.cr(), 0, 22 * g.s, g.w, 14 * g.s, 0.45, 0);
        // The picture rail, 6s deep at 70s from the top, runs across every wallpaper style.
        fillRect(c, 0, 70 * g.s, g.w, 6 * g.s, shade(rgb(p.wainscot), 0.9));
        // Dado panelling below the rail.
        c.draw(woodTexture(g.w / 2 + 1, (g.floor - g.wainscot) / 2 + 1, seed + 5, rgb(p.wainscot), false), 0, g.wainscot,
               2.0);
        // Outlines of dado panels with 40s margins round each one; only the dado rail and floor
        // bound them.
        const double pw = 150 * g.s;
        for (double x = 40 * g.s; x < g.w; x += pw + 40 * g.s) {
            cairo_rectangle(cr, x, g.wainscot + 40 * g.s, pw, g.floor - g.wainscot - 80 * g.s);
            cairo_set_line_width(cr, 4 * g.s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_stroke(cr);
        }
    }
    // This runs for every paper, panelling included. The rail straddles the wainscot line from 10s
    // above to 6s below it, with a shadow under it.
    fillRect(c, 0, g.wainscot - 10 * g.s, g.w, 16 * g.s, shade(rgb(p.wainscot), 1.3));
    shadeRect(c.cr(), 0, g.wainscot + 6 * g.s, g.w, 10 * g.s, 0.4, 0);
}

// Floor style 0 gives boards; any other value gives flags. h is the depth of floor from the wall
// line to the canvas bottom.
void paintFloor(Canvas& c, const RoomPreset& p, uint64_t seed, const Geo& g)
{
    cairo_t* cr = c.cr();
    // Boards are made at half size and drawn doubled, like the wall.
    const int h = g.h - g.floor;
    if (p.floorStyle == 0) {
        c.draw(woodTexture(g.w / 2 + 1, h / 2 + 1, seed + 11, rgb(p.floor), false), 0, g.floor, 2.0);
        // 29 seams fan out from the centre: 60s apart at the wall line and 150s apart at the
        // bottom edge, which gives the boards their perspective. At s = 1 the outermost seams
        // reach ±2100 at the bottom, well beyond the canvas, so the whole floor is seamed.
        for (int k = -14; k <= 14; ++k) {
            cairo_move_to(cr, g.w / 2 + k * 60 * g.s, g.floor);
            cairo_line_to(cr, g.w / 2 + k * 150 * g.s, g.h);
        }
        cairo_set_line_width(cr, 2.5 * g.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    } else {
        Noise n(seed + 13);
        c.draw(makeTexture(g.w / 2 + 1, h / 2 + 1, [&](double x, double y) {
                   return shade(rgb(p.floor), 0.8 + 0.35 * n.fbm(x / 20, y / 20, 4));
               }),
               0, g.floor, 2.0);
        // Row lines fall at (row²·16 + row·20)·s below the wall line: 0, 36, 104, 204 and 336 at s
        // = 1, wider apart as they come nearer. Each row's joints are (row·32 + 36)·s long, which
        // is exactly the gap to the next line: 36, 68, 100 and 132. Joints widen by 20s a row, and
        // odd rows shift by 30s.
        for (int row = 0; row < 5; ++row) {
            const double y = g.floor + (row * row * 16 + row * 20) * g.s;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, g.w, y);
            for (int k = -9; k <= 9; ++k) {
                const double x = g.w / 2 + (k * (70 + row * 20) + (row % 2) * 30) * g.s;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y + (row * 32 + 36) * g.s);
            }
        }
        // All flag lines and joints are stroked in one go after the loop.
        cairo_set_line_width(cr, 3 * g.s);
        cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.5);
        cairo_stroke(cr);
    }
    // A worn Turkey rug under the desk.
    const double rx = g.w * 0.12, ry = g.floor + h * 0.25;
    // The rug is a trapezoid from a quarter of the way down the floor to the bottom edge. It is
    // 80s inset from rx at the top and splays 40s past rx at the bottom, which gives it
    // perspective.
    cairo_move_to(cr, rx + 80 * g.s, ry);
    cairo_line_to(cr, g.w - rx - 80 * g.s, ry);
    cairo_line_to(cr, g.w - rx + 40 * g.s, g.h);
    cairo_line_to(cr, rx - 40 * g.s, g.h);
    cairo_close_path(cr);
    c.setSource(shade(rgb(p.wallPattern), 0.55));
    // fill_preserve keeps the outline for the 18s border stroke. Half of that stroke falls outside
    // the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 18 * g.s);
    c.setSource(rgb(0x8a5a2a, 0.8));
    cairo_stroke(cr);
    // The skirting is drawn last, so it covers the top of both the floor texture and the rug, 14s
    // above the wall line and 8s below it.
    fillRect(c, 0, g.floor - 14 * g.s, g.w, 22 * g.s, shade(rgb(p.wainscot), 0.7));
}

// A row of book spines standing on a board, from x0 to x1.
void books(Canvas& c, Rng& rng, double x0, double x1, double top, double lo, double hi, bool leaning)
{
    // Books stand on top with their feet at top. lo and hi bound each spine's height, and its
    // width is 14% to 26% of lo. For example, with lo = 100 spines are 14 to 26 wide.
    cairo_t* cr = c.cr();
    static const int COLOURS[] = {0x5a2a1a, 0x2a3a5a, 0x2a4a2a, 0x6a4a1a, 0x4a1a2a, 0x3a2a1a};
    double x = x0;
    // The loop stops when less than 10 pixels remain, and the last spine is clipped to x1, so a
    // row never runs past its end. Spines sit 1 pixel apart.
    while (x < x1 - 10) {
        const double bw = std::min(rng.range(lo * 0.14, lo * 0.26), x1 - x), bh = rng.range(lo, hi);
        const Rgba col = shade(rgb(COLOURS[rng.between(0, 5)]), rng.range(0.7, 1.2));
        cairo_save(cr);
        // When leaning is set, spines whose right edge comes within three widths of x1 are tilted
        // 0.25 radians about their foot. save and restore keep that rotation from reaching the
        // next spine.
        if (leaning && x + bw > x1 - 3 * bw) {
            cairo_translate(cr, x, top);
            cairo_rotate(cr, 0.25);
            cairo_translate(cr, -x, -top);
        }
        cairo_rectangle(cr, x, top - bh, bw, bh);
        c.setSource(col);
        cairo_fill(cr);
        cairo_rectangle(cr, x, top - bh, 2, bh);
        c.setSource(shade(col, 1.4));
        cairo_fill(cr);
        // Gilt bands sit 14% and 80% of the way down each spine, at least 2 pixels deep.
        for (double band : {0.14, 0.8}) {
            cairo_rectangle(cr, x, top - bh * (1 - band), bw, std::max(2.0, bh * 0.03));
            cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.75);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        x += bw + 1;
    }
}

// The carcass of a tall case: sides, crown and dark inside; returns the
// wood texture for its boards.
Canvas caseFrame(Canvas& c, double l, double r, const Geo& g, const Rgba& wood, uint64_t seed, const Rgba& inside)
{
    // The carcass reaches 22s beyond l and r on each side, and from 24s above caseTop to 8 below
    // the floor line. The dark inside spans 20s under the crown to 30s above the floor, with a
    // shadow 40s wide at its left edge.
    const double side = 22 * g.s;
    Canvas tex = woodTexture(int(r - l + 2 * side + 8), g.floor - g.caseTop + 20, seed, wood, true);
    texturedRect(c, l - side, g.caseTop - 24 * g.s, r - l + 2 * side, g.floor + 8 - g.caseTop + 24 * g.s, tex);
    fillRect(c, l, g.caseTop + 20 * g.s, r - l, g.floor - 30 * g.s - g.caseTop - 20 * g.s, inside);
    shadeRect(c.cr(), l, g.caseTop + 20 * g.s, 40 * g.s, g.floor - 30 * g.s - g.caseTop - 20 * g.s, 0.45, 0, false);
    // The crown moulding is a surface: its top at caseTop.
    fillRect(c, l - side - 10 * g.s, g.caseTop, r - l + 2 * side + 20 * g.s, 16 * g.s, shade(wood, 1.2));
    // A 3-pixel highlight along the crown's top edge marks the surface.
    fillRect(c, l - side - 10 * g.s, g.caseTop, r - l + 2 * side + 20 * g.s, 3, shade(wood, 1.6));
    // The returned texture fits one board: the bay width plus 4 by 40s plus 4. Callers pass it to
    // litBoard for each board.
    return woodTexture(int(r - l) + 4, int(40 * g.s) + 4, seed + 1, wood, false);
}

void paintBookcase(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed, bool ladder)
{
    const Rgba wood = rgb(p.shelf);
    Canvas tex = caseFrame(c, l, r, g, wood, seed, shade(wood, 0.4));
    Rng rng(seed + 7);
    const double thick = 18 * g.s;
    // The case's own bottom becomes one more row 30 pixels above the floor line, so every case
    // gets a row of books at its foot.
    std::vector<int> tops = g.boards;
    tops.push_back(g.floor - 30 * int(g.s));
    // Each row's space runs from under the board above, or from under the crown for the first,
    // down to its own top. Books fill 55% to 85% of that space; a 160-pixel gap, for example,
    // gives books 88 to 136 tall.
    for (size_t k = 0; k < tops.size(); ++k) {
        const double top = tops[k], above = k == 0 ? g.caseTop + 20 * g.s : tops[k - 1] + thick;
        const double room = top - above;
        // A full library fills its boards; a study leaves room for clutter.
        const bool full = ladder || k + 1 == tops.size();
        if (p.books || full) {
            books(c, rng, l + 4, full ? r - 4 : l + (r - l) * 0.42, top, room * 0.55, room * 0.85, !full);
            if (!full && rng.chance(0.6))
                books(c, rng, r - (r - l) * 0.22, r - 4, top, room * 0.5, room * 0.75, false);
        }
        // The bottom row has no board, because its books stand on the case's floor.
        if (k + 1 < tops.size())
            litBoard(c, l, r, top, thick, tex, wood, 0.7);
    }
    // A brass rail runs across the case 40s below the crown. Two stiles 70s apart lean from it to
    // 40s below the floor line, so the foot stands on the floor in front.
    if (ladder) {
        // A library ladder hooked on a brass rail, leaning to the right.
        cairo_t* cr = c.cr();
        fillRect(c, l - 30 * g.s, g.caseTop + 40 * g.s, r - l + 60 * g.s, 6 * g.s, rgb(0xb08a3a));
        const double topX = r - 110 * g.s, botX = r - 10 * g.s, y0 = g.caseTop + 40 * g.s, y1 = g.floor + 40 * g.s;
        const Rgba lw = shade(wood, 1.5);
        for (double off : {0.0, 70 * g.s}) {
            cairo_move_to(cr, topX + off, y0);
            cairo_line_to(cr, botX + off, y1);
            cairo_set_line_width(cr, 12 * g.s);
            c.setSource(lw);
            cairo_stroke(cr);
        }
        // Rungs fall at t = 0.08, 0.18 and so on up to 0.98, ten in all, each placed along the
        // stile's slope.
        for (double t = 0.08; t < 1; t += 0.1) {
            const double x = topX + (botX - topX) * t, y = y0 + (y1 - y0) * t;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 70 * g.s, y);
            cairo_set_line_width(cr, 8 * g.s);
            c.setSource(shade(lw, 0.85));
            cairo_stroke(cr);
        }
    }
}

void paintCurio(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The curio case uses a darker wood than the bookcases, with a velvet inside passed to
    // caseFrame.
    const Rgba wood = shade(rgb(p.shelf), 0.8);
    Canvas tex = caseFrame(c, l, r, g, wood, seed, rgb(0x3a1418));
    // Velvet backing with a sheen, a carved pediment and glazed doors
    // folded back against the sides.
    Noise n(seed);
    // The curio case has boards only at g.boards and adds no floor row, so its lowest shelf is the
    // case bottom.
    for (size_t k = 0; k < g.boards.size(); ++k)
        litBoard(c, l, r, g.boards[k], 14 * g.s, tex, wood, 0.7);
    // The pediment is a curve rising 60s above the crown, closed back along caseTop. It reaches
    // 30s past each side of the bay.
    cairo_move_to(cr, l - 30 * g.s, g.caseTop);
    cairo_curve_to(cr, l + (r - l) * 0.3, g.caseTop - 60 * g.s, l + (r - l) * 0.7, g.caseTop - 60 * g.s,
                   r + 30 * g.s, g.caseTop);
    cairo_close_path(cr);
    c.setSource(shade(wood, 1.1));
    cairo_fill(cr);
    cairo_arc(cr, (l + r) / 2, g.caseTop - 28 * g.s, 12 * g.s, 0, 2 * M_PI);
    fillGold(cr, g.caseTop - 40 * g.s, g.caseTop - 16 * g.s);
    // The path is cleared after the gilt fill so the medallion does not join the next shape.
    cairo_new_path(cr);
    // The open doors are translucent strips outside the inner edges, at l-34s and r+8s, each 26s
    // wide.
    for (double x : {l - 34 * g.s, r + 8 * g.s}) {
        cairo_rectangle(cr, x, g.caseTop + 30 * g.s, 26 * g.s, g.floor - g.caseTop - 120 * g.s);
        cairo_set_source_rgba(cr, 0.7, 0.8, 0.85, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5 * g.s);
        c.setSource(shade(wood, 1.3));
        cairo_stroke(cr);
    }
    // Brass name plates under each board.
    for (int top : g.boards) {
        cairo_rectangle(cr, (l + r) / 2 - 24 * g.s, top + 3 * g.s, 48 * g.s, 9 * g.s);
        fillBrass(cr, top, top + 12 * g.s);
        cairo_new_path(cr);
    }
}

void paintPigeonholes(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    Canvas tex = caseFrame(c, l, r, g, wood, seed, shade(wood, 0.35));
    Rng rng(seed + 3);
    std::vector<int> tops = g.boards;
    // As in paintBookcase, the case bottom is added as a last section 30s above the floor.
    tops.push_back(g.floor - int(30 * g.s));
    const double thick = 16 * g.s;
    for (size_t k = 0; k < tops.size(); ++k) {
        // Each section runs from under the board above, or from under the crown, to its own board.
        // Its cubbies take the upper 55%.
        const double bottom = tops[k], top = k == 0 ? g.caseTop + 20 * g.s : tops[k - 1] + thick;
        // Upper half of each bay is a row of cubbies; the board below stays free.
        const double cubBottom = top + (bottom - top) * 0.55;
        // Columns are about 62s wide and at least three. A 400-pixel bay at s = 1, for example,
        // gets int(6.45) = 6 columns of 66.7.
        const int cols = std::max(3, int((r - l) / (62 * g.s)));
        const double cw = (r - l) / cols;
        for (int i = 0; i < cols; ++i) {
            const double x = l + i * cw;
            // Rolled papers, their ends showing as rings, or folded bundles.
            const int kind = rng.between(0, 3);
            if (kind < 2) {
                for (int k2 = 0; k2 < 5; ++k2) {
                    const double rad = rng.range(7, 11) * g.s;
                    // Each ring sits at least its radius plus 4 from the cubby's sides. It rests
                    // on cubBottom or is raised by up to half the cubby's height.
                    const double cx = x + rng.range(rad + 4, cw - rad - 4), cy = cubBottom - rad - rng.range(0, (cubBottom - top) * 0.5);
                    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
                    c.setSource(shade(rgb(0xe0d0a8), rng.range(0.7, 1.05)));
                    cairo_fill_preserve(cr);
                    cairo_set_line_width(cr, 1.5);
                    cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.7);
                    cairo_stroke(cr);
                    cairo_arc(cr, cx, cy, rad * 0.35, 0, 2 * M_PI);
                    cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.5);
                    cairo_stroke(cr);
                }
            } else if (kind == 2) {
                for (double y = cubBottom - 6 * g.s; y > top + (cubBottom - top) * 0.4; y -= 7 * g.s)
                    fillRect(c, x + 6 * g.s + rng.range(0, 5), y, cw - 14 * g.s, 5 * g.s,
                             shade(rgb(0xd8c8a0), rng.range(0.7, 1.0)));
            }
            // Dividers are drawn only at each cubby's left edge; the case side closes the last
            // one.
            fillRect(c, x, top, 6 * g.s, cubBottom - top, shade(wood, 0.9));
        }
        // The cubbies' shelf is drawn in every section. The section's lower board is skipped only
        // in the last section, where the case bottom stands in for it.
        litBoard(c, l, r, cubBottom, 8 * g.s, tex, wood, 0.7);
        if (k + 1 < tops.size())
            litBoard(c, l, r, bottom, thick, tex, wood, 0.7);
        // Small brass label holders on the cubbies' shelf.
        for (int i = 0; i < cols; ++i) {
            // Holders are centred under each cubby, just below the cubbies' shelf.
            cairo_rectangle(cr, l + i * cw + cw / 2 - 10 * g.s, cubBottom + 1, 20 * g.s, 6 * g.s);
            fillBrass(cr, cubBottom, cubBottom + 7 * g.s, 0.8);
            cairo_new_path(cr);
        }
    }
}

void paintSky(Canvas& c, const RoomPreset& p, const View view, double x, double y, double w, double h, uint64_t seed, double s)
{
    cairo_t* cr = c.cr();
    const Rgba sky = rgb(p.sky);
    // The sky darkens towards the top (0.6 of the sky colour, 0.7 for blue) and lightens towards
    // the horizon, with channels clamped at 1.
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(grad, 0, sky.r * 0.6, sky.g * 0.6, sky.b * 0.7);
    cairo_pattern_add_color_stop_rgb(grad, 1, std::min(1.0, sky.r * 1.4), std::min(1.0, sky.g * 1.3), sky.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    Rng rng(seed);
    // Clipping to the glass keeps trees, roofs and masts off the frame. The restore at the end
    // removes the clip.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    if (view == View::Masts) {
        // The harbour: water, a quay wall and the masts and yards of ships.
        const double sea = y + h * 0.7;
        fillRect(c, x, sea, w, y + h - sea, rgb(0x2a3a48));
        for (double yy = sea + 6; yy < y + h; yy += 9 * s)
            fillRect(c, x + rng.range(0, w * 0.5), yy, rng.range(20, 60) * s, 2, rgb(0x8aa0b0, 0.5));
        for (int k = 0; k < 3; ++k) {
            // Three ships stand at 18%, 48% and 78% across, each jittered by up to 10s. Hulls are
            // 120s long at the waterline.
            const double mx = x + w * (0.18 + 0.3 * k) + rng.range(-10, 10) * s, hull = sea + 4 * s;
            cairo_move_to(cr, mx - 60 * s, hull);
            cairo_line_to(cr, mx + 60 * s, hull);
            cairo_line_to(cr, mx + 45 * s, hull + 22 * s);
            cairo_line_to(cr, mx - 50 * s, hull + 22 * s);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.1, 0.08, 0.07, 0.95);
            cairo_fill(cr);
            // Two masts stand 22s either side of the ship's centre, topped between 5% and 20% down
            // the glass. Each has yards at about 25% and 45% down.
            for (double dx : {-22.0, 22.0}) {
                cairo_move_to(cr, mx + dx * s, hull);
                cairo_line_to(cr, mx + dx * s, y + h * rng.range(0.05, 0.2));
                cairo_set_line_width(cr, 5 * s);
                cairo_set_source_rgba(cr, 0.1, 0.08, 0.07, 0.95);
                cairo_stroke(cr);
                for (double t : {0.25, 0.45}) {
                    const double yy = y + h * t + rng.range(-8, 8) * s;
                    cairo_move_to(cr, mx + dx * s - 26 * s, yy);
                    cairo_line_to(cr, mx + dx * s + 26 * s, yy);
                    cairo_set_line_width(cr, 3 * s);
                    cairo_stroke(cr);
                }
            }
        }
    } else if (view == View::Garden) {
        // Park trees and a distant wall.
        for (int k = 0; k < 7; ++k) {
            const double tx = x + rng.range(0, w), ty = y + h * rng.range(0.35, 0.6), r = rng.range(40, 80) * s;
            cairo_arc(cr, tx, ty, r, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.12, 0.2, 0.12, 0.9);
            cairo_fill(cr);
        }
        fillRect(c, x, y + h * 0.75, w, h * 0.25, rgb(0x2a3a22));
    } else {
        // Roofs and chimney pots of the city, a lit window or two.
        cairo_move_to(cr, x, y + h);
        for (double rx = x; rx < x + w; rx += rng.range(30, 60) * s) {
            const double top = y + h * rng.range(0.45, 0.7);
            cairo_line_to(cr, rx, top);
            cairo_line_to(cr, rx + 8 * s, top);
            cairo_line_to(cr, rx + 8 * s, top - 26 * s);
            cairo_line_to(cr, rx + 18 * s, top - 26 * s);
            cairo_line_to(cr, rx + 18 * s, top);
        }
        cairo_line_to(cr, x + w, y + h);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.12, 0.85);
        cairo_fill(cr);
        // Eight lit windows are scattered in the band from 75% to 92% down.
        for (int k = 0; k < 8; ++k) {
            cairo_rectangle(cr, x + rng.range(10, w - 20), y + h * rng.range(0.75, 0.92), 6 * s, 8 * s);
            cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void paintWindow(Canvas& c, const RoomPreset& p, const Variant& v, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The glass is inset 40s from each side of the bay and spans windowTop to the sill.
    const double s = g.s, x = l + 40 * s, w = r - l - 80 * s, y = g.windowTop, h = g.sill - g.windowTop;
    paintSky(c, p, v.view, x, y, w, h, seed, s);
    const Rgba frameCol = shade(rgb(p.shelf), 1.2);
    Canvas wood = woodTexture(int(r - l) + 40, int(h) + 80, seed + 17, frameCol, true);
    // Sash frame and glazing bars: two sashes of six panes.
    cairo_rectangle(cr, x - 16 * s, y - 16 * s, w + 32 * s, h + 16 * s);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, wood, x - 20, y - 20);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Two upright bars at the thirds, a deep meeting rail at mid height and thin bars at the
    // quarters. That makes three columns by four rows, two sashes of six panes.
    for (int k = 1; k < 3; ++k)
        cairo_rectangle(cr, x + w * k / 3 - 3 * s, y, 6 * s, h);
    cairo_rectangle(cr, x, y + h / 2 - 7 * s, w, 14 * s);
    cairo_rectangle(cr, x, y + h / 4 - 3 * s, w, 6 * s);
    cairo_rectangle(cr, x, y + h * 3 / 4 - 3 * s, w, 6 * s);
    // The bars use the frame's texture with the same origin, x-20 by y-20, so their grain matches
    // the frame.
    fillWithTexture(cr, wood, x - 20, y - 20);
    cairo_new_path(cr);
    // Light on the glass.
    cairo_move_to(cr, x + w * 0.1, y + h);
    cairo_line_to(cr, x + w * 0.35, y);
    cairo_line_to(cr, x + w * 0.5, y);
    cairo_line_to(cr, x + w * 0.25, y + h);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
    // The sill, a surface.
    cairo_rectangle(cr, x - 34 * s, g.sill, w + 68 * s, 24 * s);
    fillWithTexture(cr, wood, x - 40, g.sill - 20);
    cairo_new_path(cr);
    fillRect(c, x - 34 * s, g.sill, w + 68 * s, 3, shade(frameCol, 1.5));
    shadeRect(c.cr(), x - 34 * s, g.sill + 24 * s, w + 68 * s, 16 * s, 0.45, 0);
    // Curtains from a brass pole, tied back, in the wall pattern's colour.
    const Rgba cloth = shade(rgb(p.wallPattern), 0.9);
    // Curtains hang from 44s above the glass to 70s below the sill, from a pole 140s wider than
    // the glass.
    const double top = y - 44 * s, bottom = g.sill + 70 * s;
    fillRect(c, x - 70 * s, top - 6 * s, w + 140 * s, 10 * s, rgb(0xb08a3a));
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left curtain and side 1 the right: out is its far edge beyond the frame
        // and in its edge over the glass. The tie sits at 55% of the window's height.
        const double out = side == 0 ? x - 66 * s : x + w + 66 * s, in = side == 0 ? x + 24 * s : x + w - 24 * s;
        const double tie = y + h * 0.55;
        cairo_move_to(cr, out, top);
        cairo_line_to(cr, in, top);
        cairo_curve_to(cr, in, tie - 60 * s, (in + out) / 2, tie - 10 * s, (in * 0.35 + out * 0.65), tie);
        cairo_curve_to(cr, (in * 0.3 + out * 0.7), tie + 40 * s, (in * 0.4 + out * 0.6), bottom - 40 * s,
                       (in * 0.45 + out * 0.55), bottom);
        cairo_line_to(cr, out, bottom);
        cairo_close_path(cr);
        // Seven stops alternate between 0.6 of the cloth colour and full colour, making dark and
        // light folds across the curtain's width.
        cairo_pattern_t* pat = cairo_pattern_create_linear(std::min(in, out), 0, std::max(in, out), 0);
        for (int k = 0; k <= 6; ++k)
            cairo_pattern_add_color_stop_rgb(pat, k / 6.0, cloth.r * (k % 2 ? 1.0 : 0.6), cloth.g * (k % 2 ? 1.0 : 0.6),
                                             cloth.b * (k % 2 ? 1.0 : 0.6));
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        // The gilt tie-back band is placed at the point where the curves meet, 65% of the way from
        // in to out.
        cairo_rectangle(cr, (in * 0.35 + out * 0.65) - 22 * s, tie - 4 * s, 44 * s, 10 * s);
        fillGold(cr, tie - 4 * s, tie + 6 * s);
        cairo_new_path(cr);
    }
}

void paintFireplace(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double s = g.s, m = g.mantel;
    // A gilt-framed landscape above the mantel.
    const double px = l + 50 * s, pw = r - l - 100 * s, py = 140 * s, ph = m - py - 70 * s;
    cairo_rectangle(cr, px - 22 * s, py - 22 * s, pw + 44 * s, ph + 44 * s);
    fillGold(cr, py - 22 * s, py + ph + 22 * s);
    cairo_new_path(cr);
    Noise n(seed + 5);
    c.draw(makeTexture(int(pw), int(ph), [&](double x, double y) {
               // The hill line varies with x around 55% of the picture's height. Above it, sky
               // blends from grey-blue at the top to warm at the bottom; below it, land darkens
               // with depth.
               const double hill = ph * (0.55 + 0.15 * n.fbm(x / 120, 0.5, 3));
               const Rgba skyCol = mixColour(rgb(0x8a9aa8), rgb(0xd8c89a), y / ph);
               const Rgba land = mixColour(rgb(0x4a5a2a), rgb(0x2a3218), (y - hill) / ph);
               return shade(y < hill ? skyCol : land, 0.85 + 0.25 * n.fbm(x / 14, y / 14, 2));
           }),
           px, py);
    // Marble surround, black opening with a grate of glowing coals.
    const Rgba marble = rgb(0xd8d0c0);
    Noise vein(seed + 9);
    Canvas stone = makeTexture(int(r - l) + 2, int(g.floor - m) + 2, [&](double x, double y) {
        // Veins follow the absolute sine of a diagonal coordinate, bent by noise. That gives bands
        // that wander across the stone.
        const double v = std::fabs(std::sin((x + y * 0.6) / 30 + vein.fbm(x / 50, y / 50, 4) * 6));
        return shade(marble, 0.78 + 0.22 * v);
    });
    texturedRect(c, l, m + 20 * s, r - l, g.floor - m - 20 * s, stone);
    // The opening is inset 70s from each side of the bay. Its straight sides rise to a quarter of
    // its width below oy, and a Bézier arch closes the top at oy.
    const double ox = l + 70 * s, ow = r - l - 140 * s, oy = m + 90 * s;
    cairo_move_to(cr, ox, g.floor);
    cairo_line_to(cr, ox, oy + ow * 0.25);
    cairo_curve_to(cr, ox, oy, ox + ow, oy, ox + ow, oy + ow * 0.25);
    cairo_line_to(cr, ox + ow, g.floor);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.05, 0.04, 0.04);
    cairo_fill(cr);
    // The glow centres 30s above the floor and fades to clear at half the opening's width.
    cairo_pattern_t* glow = cairo_pattern_create_radial((l + r) / 2, g.floor - 30 * s, 5, (l + r) / 2, g.floor - 30 * s, ow * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.6, 0.2, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.6, 0.1, 0, 0);
    cairo_rectangle(cr, ox, oy, ow, g.floor - oy);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Five grate bars are placed at 70, 58, 46, 34 and 22s above the floor.
    for (int k = 0; k < 5; ++k) {
        cairo_rectangle(cr, ox + ow * 0.2, g.floor - (70 - k * 12) * s, ow * 0.6, 4 * s);
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
        cairo_fill(cr);
    }
    // The mantel shelf, a surface, and the hearth stone.
    cairo_rectangle(cr, l - 30 * s, m, r - l + 60 * s, 24 * s);
    fillWithTexture(cr, stone, l, m);
    cairo_new_path(cr);
    fillRect(c, l - 30 * s, m, r - l + 60 * s, 3, rgb(0xffffff, 0.6));
    shadeRect(c.cr(), l - 30 * s, m + 24 * s, r - l + 60 * s, 18 * s, 0.5, 0);
    fillRect(c, l - 40 * s, g.floor - 6 * s, r - l + 80 * s, 20 * s, shade(marble, 0.7));
    (void)p;
}

void paintBlackboard(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The board extends 20s past the bay on each side and runs from boardTop down to the tray.
    const double s = g.s, x = l - 20 * s, w = r - l + 40 * s, y = g.boardTop, h = g.tray - g.boardTop;
    Noise n(seed);
    c.draw(makeTexture(int(w), int(h), [&](double px, double py) {
               return shade(rgb(0x1e2a26), 0.8 + 0.35 * n.fbm(px / 60, py / 40, 4));
           }),
           x, y);
    // Chalk: the planets' orbits round the sun, and rows of working.
    cairo_set_line_width(cr, 3 * s);
    cairo_set_source_rgba(cr, 0.92, 0.92, 0.86, 0.75);
    const double cx = x + w * 0.32, cy = y + h * 0.45;
    cairo_arc(cr, cx, cy, 12 * s, 0, 2 * M_PI);
    cairo_fill(cr);
    // Each orbit is built inside save and restore with a 0.45 vertical scale. The path keeps its
    // squashed shape, but the stroke comes after restore, so the chalk line is not thinned at top
    // and bottom. Planets sit at k·1.3 radians, with the same squash applied by hand.
    for (int k = 1; k <= 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, k * 38 * s, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
        const double a = k * 1.3;
        cairo_arc(cr, cx + std::cos(a) * k * 38 * s, cy + std::sin(a) * k * 38 * s * 0.45, 6 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    Rng rng(seed + 1);
    // Six rows of scribble fill the right third, from 64% across to 30s short of the edge. Rows
    // are h/7 apart from 40s down. Each word is 10 to 34s long, jittered by up to 7s every 6s,
    // with 10s gaps.
    for (int row = 0; row < 6; ++row) {
        double px = x + w * 0.64;
        const double py = y + 40 * s + row * h / 7;
        while (px < x + w - 30 * s) {
            const double len = rng.range(10, 34) * s;
            cairo_move_to(cr, px, py);
            for (double t = 0; t < len; t += 6 * s)
                cairo_line_to(cr, px + t, py + rng.range(-7, 7) * s);
            px += len + 10 * s;
        }
        cairo_stroke(cr);
    }
    // Oak frame and the chalk tray, a narrow surface.
    Canvas frame = woodTexture(int(w) + 40, int(h) + 60, seed + 3, rgb(p.shelf), false);
    cairo_rectangle(cr, x - 18 * s, y - 18 * s, w + 36 * s, h + 18 * s);
    cairo_rectangle(cr, x, y, w, h);
    // As for the window frame, even-odd makes the frame a ring, and winding must be restored
    // before the tray is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, frame, x - 20, y - 20);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The tray overhangs the board by 24s each side and is 16s deep. It uses the same texture
    // origin as the frame so the grain lines up.
    cairo_rectangle(cr, x - 24 * s, g.tray, w + 48 * s, 16 * s);
    fillWithTexture(cr, frame, x - 20, y - 20);
    cairo_new_path(cr);
    fillRect(c, x - 24 * s, g.tray, w + 48 * s, 3, shade(rgb(p.shelf), 1.6));
    shadeRect(c.cr(), x - 24 * s, g.tray + 16 * s, w + 48 * s, 12 * s, 0.45, 0);
}

void paintMap(Canvas& c, const RoomPreset& p, const Variant& v, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The chart hangs from mapTop and stops 60s above the cabinet, which leaves room for the
    // bottom roller.
    const double s = g.s, x = l, w = r - l, y = g.mapTop, h = g.cabinetTop - g.mapTop - 60 * s;
    // A chart on rollers: land from noise on parchment, sea tinted.
    Noise n(seed + 21);
    const bool sea = v.view == View::Masts;
    c.draw(makeTexture(int(w), int(h), [&](double px, double py) {
               // Noise above 0.5 is land. A harbour view lowers it by 0.08, so there is more sea,
               // while other views raise it by 0.02. Values within 0.012 of 0.5 are painted as a
               // brown coastline.
               const double land = n.fbm(px / (140 * s), py / (140 * s), 4) + (sea ? -0.08 : 0.02);
               Rgba col = land > 0.5 ? rgb(0xd8c494) : rgb(sea ? 0x9ab0a8 : 0xc0c4a8);
               if (std::fabs(land - 0.5) < 0.012)
                   col = rgb(0x5a4020);
               return shade(col, 0.85 + 0.2 * n.fbm(px / 30, py / 30, 2));
           }),
           x, y);
    // Compass rose and a few sailing lines.
    const double cx = x + w * 0.8, cy = y + h * 0.72, rr = std::min(w, h) * 0.13;
    for (int k = 0; k < 16; ++k) {
        const double a = k * M_PI / 8;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * rr * 2.2, cy + std::sin(a) * rr * 2.2);
    }
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.1, 0.35);
    cairo_stroke(cr);
    // Four points, each a triangle from its tip at the radius to a base at a quarter radius, 0.5
    // radians either side. All four are filled together.
    for (int k = 0; k < 4; ++k) {
        const double a = k * M_PI / 2;
        cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        cairo_line_to(cr, cx + std::cos(a + 0.5) * rr * 0.25, cy + std::sin(a + 0.5) * rr * 0.25);
        cairo_line_to(cr, cx + std::cos(a - 0.5) * rr * 0.25, cy + std::sin(a - 0.5) * rr * 0.25);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 0.45, 0.15, 0.1, 0.8);
    cairo_fill(cr);
    // Rollers top and bottom.
    for (double yy : {y - 8 * s, y + h - 4 * s}) {
        cairo_rectangle(cr, x - 14 * s, yy, w + 28 * s, 12 * s);
        fillBrass(cr, yy, yy + 12 * s, 0.7);
        cairo_new_path(cr);
    }
    // A low cabinet with two doors; its top is a surface.
    const double top = g.cabinetTop;
    Canvas wood = woodTexture(int(w) + 80, g.floor - int(top) + 10, seed + 23, rgb(p.shelf), false);
    texturedRect(c, x - 20 * s, top, w + 40 * s, g.floor - top, wood);
    fillRect(c, x - 30 * s, top, w + 60 * s, 16 * s, shade(rgb(p.shelf), 1.25));
    fillRect(c, x - 30 * s, top, w + 60 * s, 3, shade(rgb(p.shelf), 1.7));
    for (int k = 0; k < 2; ++k) {
        cairo_rectangle(cr, x + k * w / 2 + 12 * s, top + 34 * s, w / 2 - 24 * s, g.floor - top - 60 * s);
        cairo_set_line_width(cr, 4 * s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    }
    // Brass knobs.
    for (double kx : {x + w / 2 - 18 * s, x + w / 2 + 18 * s}) {
        cairo_arc(cr, kx, top + (g.floor - top) * 0.5, 6 * s, 0, 2 * M_PI);
        fillBrass(cr, top, g.floor);
        cairo_new_path(cr);
    }
}

void paintPiano(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The piano stands from pianoTop to the floor line, with a lid overhanging 14s each side.
    const double s = g.s, top = g.pianoTop;
    const Rgba body = rgb(0x2a160c);
    Canvas wood = woodTexture(int(r - l) + 60, g.floor - int(top) + 40, seed + 31, body, false);
    // Case, lid overhang, fretwork panel with silk behind, keys, legs.
    texturedRect(c, l, top, r - l, g.floor - top, wood);
    fillRect(c, l - 14 * s, top, r - l + 28 * s, 20 * s, shade(body, 1.5));
    fillRect(c, l - 14 * s, top, r - l + 28 * s, 3, shade(body, 2.4));
    const double panelY = top + 40 * s, keysY = top + 190 * s;
    fillRect(c, l + 40 * s, panelY, r - l - 80 * s, 110 * s, rgb(0x7a2a2a));
    cairo_set_line_width(cr, 3 * s);
    // Fretwork rings are placed every 30s across the silk panel.
    for (double fx = l + 60 * s; fx < r - 60 * s; fx += 30 * s) {
        cairo_arc(cr, fx, panelY + 55 * s, 14 * s, 0, 2 * M_PI);
        c.setSource(shade(body, 1.3));
        cairo_stroke(cr);
    }
    // Music desk rail just under the panel; a sconce either side.
    fillRect(c, l + 30 * s, panelY + 110 * s, r - l - 60 * s, 12 * s, shade(body, 1.4));
    for (double sx : {l + 10 * s, r - 10 * s}) {
        cairo_arc(cr, sx, panelY + 40 * s, 10 * s, 0, 2 * M_PI);
        fillBrass(cr, panelY + 30 * s, panelY + 50 * s);
        cairo_new_path(cr);
    }
    fillRect(c, l - 10 * s, keysY, r - l + 20 * s, 30 * s, shade(body, 1.2));
    const double kw = 14 * s;
    // White keys are 14s apart, each 2 pixels narrower, so thin gaps show between them.
    for (double kx = l; kx < r; kx += kw)
        fillRect(c, kx + 1, keysY + 30 * s, kw - 2, 26 * s, rgb(0xeee6d2));
    // Positions cycle through 7 per octave. Skipping 2 and 6 leaves black keys in groups of two
    // and three: for example, kx = l+0.7kw is index 0 (black), and l+2.7kw is index 2 (none).
    for (double kx = l + kw * 0.7; kx < r - kw; kx += kw) {
        const int k = int((kx - l) / kw) % 7;
        if (k != 2 && k != 6)
            fillRect(c, kx, keysY + 30 * s, kw * 0.6, 16 * s, rgb(0x101010));
    }
    fillRect(c, l - 10 * s, keysY + 56 * s, r - l + 20 * s, 16 * s, shade(body, 1.1));
    shadeRect(c.cr(), l, keysY + 72 * s, r - l, 40 * s, 0.55, 0.1);
    (void)p;
}

void paintStrongDoor(Canvas& c, const RoomPreset& p, const Geo& g, double l, double r, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The opening is inset 40s from each side of the bay and runs from 150s down to the floor
    // line. The stone surround reaches 50s beyond it at the sides and top.
    const double s = g.s, x = l + 40 * s, w = r - l - 80 * s, y = 150 * s, h = g.floor - y;
    // A stone surround, a riveted iron door standing ajar, a wheel handle.
    Noise n(seed);
    Canvas stone = makeTexture(int(w + 120 * s), int(h + 60 * s), [&](double px, double py) {
        return shade(rgb(0x8a8478), 0.75 + 0.3 * n.fbm(px / 20, py / 20, 3));
    });
    texturedRect(c, x - 50 * s, y - 50 * s, w + 100 * s, h + 50 * s, stone);
    // Mortar joints are 60s apart, and the right side is offset by 30s so the courses stagger.
    for (double yy = y - 50 * s; yy < g.floor; yy += 60 * s) {
        fillRect(c, x - 50 * s, yy, 50 * s, 3, rgb(0x000000, 0.35));
        fillRect(c, x + w, yy + 30 * s, 50 * s, 3, rgb(0x000000, 0.35));
    }
    fillRect(c, x, y, w, h, rgb(0x0c0a08));
    // The door is hinged at the right edge of the opening and swung in. Its free edge stands 82%
    // of the width to the left, and its top drops 14s there for perspective.
    const double dw = w * 0.82;
    cairo_move_to(cr, x + w, y);
    cairo_line_to(cr, x + w - dw, y + 14 * s);
    cairo_line_to(cr, x + w - dw, g.floor - 4 * s);
    cairo_line_to(cr, x + w, g.floor);
    cairo_close_path(cr);
    cairo_pattern_t* iron = cairo_pattern_create_linear(x + w - dw, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(iron, 0, 0.32, 0.33, 0.34);
    cairo_pattern_add_color_stop_rgb(iron, 0.5, 0.46, 0.47, 0.48);
    cairo_pattern_add_color_stop_rgb(iron, 1, 0.22, 0.22, 0.24);
    cairo_set_source(cr, iron);
    cairo_fill(cr);
    cairo_pattern_destroy(iron);
    // Rivets follow the door's slanted top in two rows, at 10% and 90% of its height. t steps from
    // 0.06 by 0.08, giving 12 columns from the free edge towards the hinge.
    for (double t = 0.06; t < 1; t += 0.08)
        for (double u : {0.1, 0.9}) {
            const double rx = x + w - dw * (1 - t), ry = y + 14 * s * (1 - t) + (h - 14 * s) * u;
            cairo_arc(cr, rx, ry, 5 * s, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.55, 0.56, 0.56);
            cairo_fill(cr);
        }
    const double hx = x + w - dw * 0.55, hy = y + h * 0.45, hr = 46 * s;
    cairo_set_line_width(cr, 7 * s);
    cairo_arc(cr, hx, hy, hr, 0, 2 * M_PI);
    // Three diameters through the hub make six spokes. The rim and spokes are stroked in one brass
    // stroke.
    for (int k = 0; k < 3; ++k) {
        const double a = k * M_PI / 3;
        cairo_move_to(cr, hx - std::cos(a) * hr, hy - std::sin(a) * hr);
        cairo_line_to(cr, hx + std::cos(a) * hr, hy + std::sin(a) * hr);
    }
    cairo_set_source_rgb(cr, 0.7, 0.58, 0.3);
    cairo_stroke(cr);
    (void)p;
}

void paintFront(Canvas& c, const RoomPreset& p, const Variant& v, const Geo& g, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double s = g.s, L = g.deskL, R = g.deskR, back = g.deskBack, front = g.deskFront;
    const Rgba woodCol = shade(rgb(p.shelf), 1.15);
    // One texture covers the whole piece. fillWood anchors it at (L, back) for every part, so the
    // grain runs on from top to apron to pedestals, and it clears the path after each fill.
    Canvas wood = woodTexture(int(R - L) + 20, g.h - int(back) + 20, seed + 41, woodCol, false);
    const auto fillWood = [&]() {
        fillWithTexture(cr, wood, L, back);
        cairo_new_path(cr);
    };
    // The apron under the top is 50s deep for a table and 70s for a desk or bench.
    const double apron = v.front == Front::Table ? 50 * s : 70 * s;
    if (v.front == Front::Desk) {
        // Pedestals of drawers with brass pulls.
        for (double x : {L + 20 * s, R - 240 * s}) {
            cairo_rectangle(cr, x, front, 220 * s, g.h - front);
            fillWood();
            for (double y = front + apron + 10 * s; y < g.h - 30 * s; y += 80 * s) {
                cairo_rectangle(cr, x + 14 * s, y, 192 * s, 66 * s);
                cairo_set_line_width(cr, 3 * s);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
                cairo_stroke(cr);
                cairo_rectangle(cr, x + 90 * s, y + 28 * s, 40 * s, 9 * s);
                fillBrass(cr, y + 28 * s, y + 37 * s);
                cairo_new_path(cr);
            }
        }
    } else if (v.front == Front::Table) {
        // Turned legs.
        for (double x : {L + 40 * s, R - 80 * s}) {
            cairo_move_to(cr, x, front);
            for (double y = front; y < g.h; y += 30 * s) {
                const double bulge = 8 * s * std::sin((y - front) / (30 * s) * M_PI);
                cairo_line_to(cr, x - bulge, y);
            }
            cairo_line_to(cr, x + 40 * s, g.h);
            for (double y = g.h; y > front; y -= 30 * s) {
                const double bulge = 8 * s * std::sin((y - front) / (30 * s) * M_PI);
                cairo_line_to(cr, x + 40 * s + bulge, y);
            }
            cairo_close_path(cr);
            fillWood();
        }
    } else {
        // A lecture bench: a solid panelled front, and the next bench's
        // backrest showing below it.
        cairo_rectangle(cr, L, front, R - L, g.h - front);
        fillWood();
        for (double x = L + 30 * s; x + 160 * s < R; x += 190 * s) {
            cairo_rectangle(cr, x, front + apron + 10 * s, 160 * s, g.h - front - apron - 20 * s);
            cairo_set_line_width(cr, 4 * s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
            cairo_stroke(cr);
        }
        // Shading darkens the lower part of the bench front below the apron.
        shadeRect(c.cr(), L, front + apron, R - L, g.h - front - apron, 0.1, 0.45);
    }
    // The apron is drawn after the pedestals or legs so it covers their tops, with a dark line
    // along its lower edge.
    cairo_rectangle(cr, L, front, R - L, apron);
    fillWood();
    fillRect(c, L, front + apron - 8 * s, R - L, 8 * s, rgb(0x000000, 0.4));
    // The top, seen a little from above.
    cairo_move_to(cr, L + 60 * s, back);
    cairo_line_to(cr, R - 60 * s, back);
    cairo_line_to(cr, R, front);
    cairo_line_to(cr, L, front);
    cairo_close_path(cr);
    fillWood();
    fillRect(c, L, front - 3, R - L, 4, shade(woodCol, 1.5));
    if (v.front == Front::Desk) {
        // A tooled leather writing surface.
        Canvas leather = leatherTexture(int(R - L), int(front - back) + 4, seed + 43, rgb(0x2a4a32));
        cairo_move_to(cr, L + 130 * s, back + 8 * s);
        cairo_line_to(cr, R - 130 * s, back + 8 * s);
        cairo_line_to(cr, R - 90 * s, front - 10 * s);
        cairo_line_to(cr, L + 90 * s, front - 10 * s);
        cairo_close_path(cr);
        fillWithTexture(cr, leather, L, back);
        cairo_set_line_width(cr, 3 * s);
        cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.7);
        cairo_stroke(cr);
    } else if (v.front == Front::Table && p.books) {
        // A fringed cloth laid over the middle.
        cairo_move_to(cr, L + 220 * s, back);
        cairo_line_to(cr, R - 220 * s, back);
        cairo_line_to(cr, R - 170 * s, front + 60 * s);
        cairo_line_to(cr, L + 170 * s, front + 60 * s);
        cairo_close_path(cr);
        c.setSource(shade(rgb(p.wallPattern), 0.8));
        cairo_fill(cr);
        for (double x = L + 170 * s; x < R - 170 * s; x += 10 * s)
            fillRect(c, x, front + 60 * s, 4 * s, 14 * s, rgb(0xb08a3a, 0.8));
    }
}

}  // namespace

// Paints the study for a preset at the layout's size. variantOf runs first, so an unknown preset
// throws before a canvas exists.
Canvas paintStudyRoom(const RoomPreset& p, uint64_t seed, const RoomLayout& layout)
{
    const Variant& v = variantOf(p);
    const Geo g = geoOf(layout);
    // Wall, floor, bays and front are painted in that order, each over the last. The front piece
    // must come last, because it overlaps the bays' feet and the floor.
    Canvas c(g.w, g.h);
    paintWall(c, p, v, seed, g);
    paintFloor(c, p, seed, g);
    for (int b = 0; b < 3; ++b) {
        const double l = g.bayL[b], r = g.bayR[b];
        // Each bay gets its own seed 100 apart from the others. With seed 7, for example, the bays
        // use 107, 207 and 307, and painters add small offsets to these for their textures.
        const uint64_t bs = seed + 100 * (b + 1);
        switch (v.bay[b]) {
        case Fixture::Bookcase: paintBookcase(c, p, g, l, r, bs, false); break;
        case Fixture::Ladder: paintBookcase(c, p, g, l, r, bs, true); break;
        case Fixture::Curio: paintCurio(c, p, g, l, r, bs); break;
        case Fixture::Pigeonholes: paintPigeonholes(c, p, g, l, r, bs); break;
        case Fixture::Window: paintWindow(c, p, v, g, l, r, bs); break;
        case Fixture::Fireplace: paintFireplace(c, p, g, l, r, bs); break;
        case Fixture::Blackboard: paintBlackboard(c, p, g, l, r, bs); break;
        case Fixture::Map: paintMap(c, p, v, g, l, r, bs); break;
        case Fixture::Piano: paintPiano(c, p, g, l, r, bs); break;
        case Fixture::StrongDoor: paintStrongDoor(c, p, g, l, r, bs); break;
        }
    }
    // The front uses the room's own seed, so its wood and leather do not depend on the bays.
    paintFront(c, p, v, g, seed);
    return c;
}

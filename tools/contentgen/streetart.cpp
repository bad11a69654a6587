// The shooting scene's street at dusk and the people at its windows:
//
//   streetfront NAME            the street front NAME_scene (windows cut
//                               out), what lies behind them NAME_bg, and the
//                               soft shade of the play area's edges
//                               c16_shooting_bg_mask
//   townsfolk NAME role=henchman|man|woman coat=RRGGBB [hair=] [skin=]
//             [hat=cap|bowler|top|bonnet|feather|none] [scarf=RRGGBB]
//             [moustache] [beard]
//                               NAMEfront (facing the street) and NAMEside
//                               (walking to the right): busts standing on
//                               the bottom row, the part a window shows
//
// The windows are those of the scene's table, in picture pixels (twice the
// screen): the figures stand on each window's line and walk or lean in from
// behind its jambs, so every opening is cut where the table puts it.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>

namespace {

const int STREET_W = 1212, STREET_H = 1148;
// The figures are designed on a 64 x 100 box and drawn at this scale, so
// that head and hat show in the low floors' openings.
const int FIGURE_W = 54, FIGURE_H = 85;
const double FIGURE_SCALE = 0.85;

struct StreetWindow {
    int x, y, left, right;
};

// Centre, line, left and right jamb of the scene's 37 windows.
const StreetWindow WINDOWS[] = {
    {90, 200, 63, 115},    {417, 200, 387, 442},  {765, 200, 730, 784},  {1068, 200, 1029, 1083},
    {126, 485, 97, 146},   {414, 485, 402, 451},  {759, 485, 722, 771},  {1019, 485, 1002, 1050},
    {33, 670, 10, 55},     {104, 670, 99, 144},   {228, 670, 202, 247},  {350, 670, 336, 396},
    {515, 670, 474, 532},  {653, 670, 631, 690},  {786, 670, 766, 826},  {950, 670, 918, 962},
    {1050, 670, 1019, 1064}, {1120, 670, 1107, 1150}, {62, 810, 37, 77},   {167, 810, 137, 178},
    {245, 810, 217, 259},  {400, 810, 366, 419},  {507, 810, 472, 524},  {656, 810, 641, 693},
    {783, 810, 747, 797},  {940, 810, 908, 947},  {1000, 810, 988, 1026}, {1117, 810, 1087, 1126},
    {1180, 810, 1170, 1200}, {385, 940, 375, 421}, {495, 940, 486, 532},  {645, 940, 634, 680},
    {779, 940, 747, 793},  {910, 940, 883, 921},  {997, 940, 971, 1006},  {1079, 940, 1054, 1087},
    {1145, 940, 1138, 1174},
};

// How tall an opening is on each line: attic dormers, the tall upper floor,
// then the three floors of the houses in front.
int openingHeight(int line)
{
    switch (line) {
    case 200: return 120;
    case 485: return 150;
    case 670: return 88;
    case 810: return 88;
    default: return 84;
    }
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c)
{
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, const Rgba& top, const Rgba& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double x, double y, double r, const Rgba& c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Courses of brick or dressed stone over a wall, lines only.
void courses(cairo_t* cr, double x, double y, double w, double h, double course, double brick, const Rgba& mortar,
             Rng& rng)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.2);
    int row = 0;
    for (double cy = y; cy < y + h; cy += course, ++row) {
        cairo_move_to(cr, x, cy);
        cairo_line_to(cr, x + w, cy);
        for (double cx = x + (row % 2) * brick / 2; cx < x + w; cx += brick) {
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy + course);
        }
        cairo_set_source_rgba(cr, mortar.r, mortar.g, mortar.b, mortar.a * rng.range(0.7, 1.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The tall building behind: a slate mansard with dormers over a stone floor
// of tall windows.
void paintBackBuilding(cairo_t* cr, Rng& rng)
{
    // Dusk sky over the roofs.
    verticalGradient(cr, 0, 0, STREET_W, 90, rgb(0x1c1d3e), rgb(0x7a4a5e));
    glow(cr, 1010, 26, 60, rgb(0xf6e6b8, 0.35));
    cairo_arc(cr, 1010, 26, 15, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.97, 0.93, 0.8);
    cairo_fill(cr);
    // Chimneys against the sky.
    for (int cx : {40, 300, 610, 900, 1160}) {
        verticalGradient(cr, cx, 8, 34, 60, rgb(0x4a2f2a), rgb(0x2c1c1a));
        fillRect(cr, cx - 4, 4, 42, 8, rgb(0x5a4038));
    }
    // Mansard slates.
    verticalGradient(cr, 0, 50, STREET_W, 180, rgb(0x3a4052), rgb(0x262a38));
    Rng slate(rng.next());
    cairo_set_line_width(cr, 1.0);
    for (double y = 56; y < 228; y += 9) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, STREET_W, y);
        cairo_set_source_rgba(cr, 0.08, 0.09, 0.13, 0.6);
        cairo_stroke(cr);
        for (double x = slate.range(0, 14); x < STREET_W; x += slate.range(12, 18)) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 9);
        }
        cairo_set_source_rgba(cr, 0.1, 0.11, 0.15, 0.45);
        cairo_stroke(cr);
    }
    fillRect(cr, 0, 46, STREET_W, 6, rgb(0x5e5a60));
    // Dormers round the attic windows.
    for (int i = 0; i < 4; ++i) {
        const StreetWindow& w = WINDOWS[i];
        const double l = w.left - 16, r = w.right + 16, top = w.y - openingHeight(w.y) - 14;
        cairo_move_to(cr, l - 10, top + 4);
        cairo_line_to(cr, (l + r) / 2, top - 34);
        cairo_line_to(cr, r + 10, top + 4);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
        cairo_fill(cr);
        verticalGradient(cr, l, top, r - l, w.y + 16 - top, rgb(0x9a8f84), rgb(0x6c635c));
    }
    // Cornice, then the stone floor of tall windows.
    verticalGradient(cr, 0, 226, STREET_W, 24, rgb(0xb0a392), rgb(0x6e6458));
    verticalGradient(cr, 0, 250, STREET_W, 300, rgb(0x7e7368), rgb(0x5c534c));
    courses(cr, 0, 250, STREET_W, 300, 22, 70, rgb(0x3e3630, 0.5), rng);
    for (double x = 0; x < STREET_W; x += 303) {
        verticalGradient(cr, x + 250, 250, 26, 300, rgb(0x8e8274), rgb(0x62584e));  // pilasters
    }
}

struct House {
    int left, right, roof;
    int wall;
};

// The three-storey houses in front, each its own colour.
void paintHouses(cairo_t* cr, Rng& rng)
{
    const House houses[] = {{0, 300, 540, 0x8a6a48}, {300, 600, 526, 0x7a4438}, {600, 860, 544, 0x5e6a5c},
                            {860, STREET_W, 534, 0x6a5266}};
    for (const House& h : houses) {
        // Roof edge and chimney pots against the building behind.
        verticalGradient(cr, h.left, h.roof - 18, h.right - h.left, 18, rgb(0x2e2a30), rgb(0x1c1a20));
        fillRect(cr, h.left + 40, h.roof - 44, 26, 28, rgb(0x5a3a30));
        const Rgba wall = rgb(h.wall);
        verticalGradient(cr, h.left, h.roof, h.right - h.left, 1000 - h.roof, shade(wall, 1.1), shade(wall, 0.7));
        Rng r(rng.next());
        if (h.wall == 0x7a4438)
            courses(cr, h.left, h.roof, h.right - h.left, 1000 - h.roof, 12, 28, rgb(0x3a1e18, 0.45), r);
        else
            courses(cr, h.left, h.roof + 40, h.right - h.left, 1000 - h.roof - 40, 30, 300, rgb(0x2a2420, 0.25), r);
        // Cornice and string courses.
        verticalGradient(cr, h.left, h.roof, h.right - h.left, 16, shade(wall, 1.45), shade(wall, 0.9));
        for (int y : {690, 830})
            fillRect(cr, h.left, y, h.right - h.left, 7, shade(wall, 1.25));
        // The party wall between two houses.
        fillRect(cr, h.left, h.roof, 5, 1000 - h.roof, rgb(0x201a1a, 0.55));
    }
    // Ground floor base, pavement and wet cobbles.
    verticalGradient(cr, 0, 958, STREET_W, 50, rgb(0x4a423c), rgb(0x2e2824));
    verticalGradient(cr, 0, 1008, STREET_W, 52, rgb(0x6a625c), rgb(0x48423e));
    fillRect(cr, 0, 1058, STREET_W, 6, rgb(0x8a8278));
    verticalGradient(cr, 0, 1064, STREET_W, STREET_H - 1064, rgb(0x35303a), rgb(0x1e1a22));
    Rng stones(rng.next());
    for (double y = 1068; y < STREET_H; y += 16)
        for (double x = stones.range(-10, 0); x < STREET_W; x += stones.range(22, 30)) {
            roundedRect(cr, x, y, stones.range(18, 24), 12, 4);
            const double k = stones.range(0.8, 1.2);
            cairo_set_source_rgba(cr, 0.3 * k, 0.28 * k, 0.33 * k, 0.9);
            cairo_fill(cr);
        }
}

// A stone surround, sill and lintel, and open shutters on the low floors.
void paintSurround(cairo_t* cr, const StreetWindow& w, Rng& rng)
{
    const double h = openingHeight(w.y), top = w.y - h;
    const double l = w.left, r = w.right;
    roundedRect(cr, l - 7, top - 7, r - l + 14, h + 10, 3);
    cairo_set_source_rgb(cr, 0.72, 0.66, 0.58);
    cairo_fill(cr);
    verticalGradient(cr, l - 12, top - 16, r - l + 24, 11, rgb(0xc8bca8), rgb(0x8a7f70));  // lintel
    fillRect(cr, (l + r) / 2 - 6, top - 18, 12, 14, rgb(0xd2c6b2));                         // keystone
    verticalGradient(cr, l - 11, w.y, r - l + 22, 10, rgb(0xd0c4b0), rgb(0x7a6e60));       // sill
    fillRect(cr, l - 11, w.y + 10, r - l + 22, 3, rgb(0x000000, 0.35));
    if (w.y >= 670) {
        const Rgba paint = rng.chance(0.5) ? rgb(0x3c5a44) : rgb(0x5a3c2c);
        const double shutter = std::min(20.0, (r - l) * 0.45);
        for (double x : {l - 7 - shutter - 2, r + 9}) {
            verticalGradient(cr, x, top - 4, shutter, h + 4, shade(paint, 1.2), shade(paint, 0.75));
            cairo_set_line_width(cr, 1);
            for (double y = top; y < w.y; y += 6) {
                cairo_move_to(cr, x + 2, y);
                cairo_line_to(cr, x + shutter - 2, y);
            }
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_stroke(cr);
        }
    }
}

void paintLamp(cairo_t* cr, double x)
{
    verticalGradient(cr, x - 5, 900, 10, 160, rgb(0x2a2a2e), rgb(0x141416));
    fillRect(cr, x - 10, 1052, 20, 8, rgb(0x1a1a1e));
    cairo_move_to(cr, x - 14, 870);
    cairo_line_to(cr, x + 14, 870);
    cairo_line_to(cr, x + 10, 900);
    cairo_line_to(cr, x - 10, 900);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.5);
    cairo_fill(cr);
    cairo_move_to(cr, x - 18, 870);
    cairo_line_to(cr, x, 852);
    cairo_line_to(cr, x + 18, 870);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_fill(cr);
}

Canvas paintStreet(uint64_t seed)
{
    Canvas c(STREET_W, STREET_H);
    cairo_t* cr = c.cr();
    Rng rng(seed);
    paintBackBuilding(cr, rng);
    paintHouses(cr, rng);
    for (const StreetWindow& w : WINDOWS)
        paintSurround(cr, w, rng);
    for (double x : {200.0, 585.0, 840.0})
        paintLamp(cr, x);
    addGrain(c, rng.next(), 0.05);
    // Lamplight over the wet street and the walls near the lamps.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (double x : {200.0, 585.0, 840.0}) {
        glow(cr, x, 885, 160, rgb(0x5a3a10, 0.55));
        glow(cr, x, 1100, 90, rgb(0x4a3010, 0.5));
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Dusk: darker towards the top and the edges.
    vignette(c, 0.45, 0.5);
    // The openings: clear, with a trace of glass that catches the sky.
    for (const StreetWindow& w : WINDOWS) {
        const double h = openingHeight(w.y);
        cairo_rectangle(cr, w.left, w.y - h, w.right - w.left, h);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill_preserve(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pattern_t* p = cairo_pattern_create_linear(w.left, w.y - h, w.right, w.y);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.7, 0.75, 0.9, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.35, 0.7, 0.75, 0.9, 0.16);
        cairo_pattern_add_color_stop_rgba(p, 0.45, 0.7, 0.75, 0.9, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return c;
}

// Behind the windows: rooms lit by lamps, or dim ones.
Canvas paintRooms(uint64_t seed)
{
    Canvas c(STREET_W, STREET_H);
    cairo_t* cr = c.cr();
    fillRect(cr, 0, 0, STREET_W, STREET_H, rgb(0x1a1410));
    Rng rng(seed);
    for (const StreetWindow& w : WINDOWS) {
        const double h = openingHeight(w.y) + 10, top = w.y - h + 5;
        const double l = w.left - 90, width = w.right - w.left + 180;
        const bool lit = rng.chance(0.75);
        // Even a room without its lamp is lighter than a dark coat, so that
        // every figure stands out against it.
        const Rgba paper = lit ? rgb(rng.chance(0.5) ? 0x8a5a30 : 0x7a5448) : rgb(0x5a6480);
        verticalGradient(cr, l, top, width, h, shade(paper, 1.1), shade(paper, 0.45));
        // Wallpaper stripes, a picture frame and the lamp's pool of light.
        cairo_set_line_width(cr, 2);
        for (double x = l + 4; x < l + width; x += 9) {
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x, top + h);
        }
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        cairo_stroke(cr);
        const double fx = w.x + rng.range(-30, 10);
        roundedRect(cr, fx, top + h * 0.18, 22, 16, 1);
        cairo_set_source_rgba(cr, 0.55, 0.42, 0.2, lit ? 0.8 : 0.35);
        cairo_fill(cr);
        if (lit) {
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            glow(cr, w.x + rng.range(-20, 20), top + h * 0.3, h * 0.9, rgb(0x5a3c14, 0.8));
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
    }
    return c;
}

// The play area's edges fall into shade: an 800 x 600 layer over the
// scene, clear in the middle.
// The mask over the street: a soft shade on the play area's edges, and the
// panel and frame themselves beside the street where a figure leaning out of
// an edge window (or walking past one) would stand on them.
Canvas paintStreetMask()
{
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    const double x0 = 187, y0 = 20, x1 = 793, y1 = 594, band = 26;
    const Canvas frame = drawPlayFrame();
    // Left of the street only the panel's rim, clear of its list and sockets
    // (the HUD lies under the mask); right of it the outer bar.
    const double rimL = 158, rimTop = 190, rimBottom = 450;
    cairo_rectangle(cr, rimL, rimTop, x0 - rimL, rimBottom - rimTop);
    cairo_rectangle(cr, x1, 0, 800 - x1, 600);
    cairo_set_source_surface(cr, frame.surface(), 0, 0);
    cairo_fill(cr);
    const struct {
        double x, y, w, h, gx0, gy0, gx1, gy1;
    } edges[] = {{x0, y0, x1 - x0, band, 0, y0, 0, y0 + band},
                 {x0, y1 - band, x1 - x0, band, 0, y1, 0, y1 - band},
                 {x0, y0, band, y1 - y0, x0, 0, x0 + band, 0},
                 {x1 - band, y0, band, y1 - y0, x1, 0, x1 - band, 0}};
    for (const auto& e : edges) {
        cairo_pattern_t* p = cairo_pattern_create_linear(e.gx0, e.gy0, e.gx1, e.gy1);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.04, 0.03, 0.06, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.03, 0.06, 0.0);
        cairo_rectangle(cr, e.x, e.y, e.w, e.h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return c;
}

void paintStreetEntry(Job& job, const Entry& e)
{
    const uint64_t seed = Rng::seedOf(e.name);
    job.out->writePicture(e.name + "_scene", paintStreet(seed));
    PictureFormat jpeg;
    jpeg.jpeg = true;
    job.out->writePicture(e.name + "_bg", paintRooms(seed + 1), jpeg);
    PictureFormat trimmed;
    trimmed.trim = true;
    job.out->writePicture("c16_shooting_bg_mask", paintStreetMask(), trimmed);
}

// ---- People

struct Person {
    std::string role, hat;
    Rgba coat, hair, skin, scarf;
    bool moustache, beard;
    bool henchman() const { return role == "henchman"; }
    bool woman() const { return role == "woman"; }
};

void fillShaded(cairo_t* cr, const Rgba& c, double y0, double y1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgba hi = shade(c, 1.35), lo = shade(c, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawHat(cairo_t* cr, const Person& p, double cx, double top, double r, double tilt)
{
    const Rgba dark = p.henchman() ? rgb(0x18161a) : shade(p.coat, 0.7);
    if (p.hat == "cap") {
        cairo_move_to(cr, cx - r * 1.05, top + r * 0.45);
        cairo_curve_to(cr, cx - r, top - r * 0.2, cx + r, top - r * 0.3, cx + r * 1.1, top + r * 0.35);
        cairo_line_to(cr, cx + r * 1.1 + tilt * r * 0.8, top + r * 0.55);
        cairo_close_path(cr);
        fillShaded(cr, p.henchman() ? rgb(0x2a2622) : rgb(0x6a5a44), top - r * 0.3, top + r * 0.6);
    } else if (p.hat == "bowler" || p.hat == "top") {
        if (p.hat == "top")
            cairo_rectangle(cr, cx - r * 0.75, top - r * 1.3, r * 1.5, r * 1.55);
        else
            cairo_arc(cr, cx, top + r * 0.2, r * 0.85, M_PI, 2 * M_PI);
        fillShaded(cr, dark, top - r * 1.3, top + r * 0.2);
        ellipse(cr, cx, top + r * 0.22, r * 1.25, r * 0.2);
        fillShaded(cr, dark, top, top + r * 0.4);
    } else if (p.hat == "bonnet" || p.hat == "feather") {
        ellipse(cr, cx, top + r * 0.25, r * 1.3, r * 0.55);
        fillShaded(cr, p.hat == "bonnet" ? rgb(0xd8cdb0) : shade(p.scarf, 0.9), top - r * 0.3, top + r * 0.8);
        cairo_move_to(cr, cx - r * 1.2, top + r * 0.4);
        cairo_line_to(cr, cx + r * 1.2, top + r * 0.4);
        cairo_set_source_rgb(cr, p.scarf.r, p.scarf.g, p.scarf.b);
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke(cr);
        if (p.hat == "feather") {
            cairo_move_to(cr, cx + r * 0.5, top + r * 0.1);
            cairo_curve_to(cr, cx + r * 1.2, top - r * 0.8, cx + r * 1.8, top - r * 0.6, cx + r * 2.0, top - r * 1.2);
            cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
            cairo_set_line_width(cr, r * 0.18);
            cairo_stroke(cr);
        }
    }
}

// A revolver in a gloved fist, barrel up and out.
void drawGun(cairo_t* cr, double x, double y, double s, double dir)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, dir * s, s);
    cairo_move_to(cr, -2, 0);
    cairo_line_to(cr, 16, -9);
    cairo_line_to(cr, 17, -5);
    cairo_line_to(cr, 4, 2);
    cairo_line_to(cr, 5, 8);
    cairo_line_to(cr, -1, 9);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.62, 0.66, 0.72);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    ellipse(cr, 3, 3, 5, 5);  // the fist
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawFace(cairo_t* cr, const Person& p, double cx, double cy, double r, bool side)
{
    // Hair behind the head.
    ellipse(cr, cx - (side ? r * 0.25 : 0), cy - r * 0.15, r * 1.08, r * 1.15);
    cairo_set_source_rgb(cr, p.hair.r, p.hair.g, p.hair.b);
    cairo_fill(cr);
    if (p.woman()) {
        cairo_arc(cr, cx - (side ? r * 0.9 : 0), cy - r * 1.0, r * 0.45, 0, 2 * M_PI);  // the bun
        cairo_fill(cr);
    }
    ellipse(cr, cx + (side ? r * 0.1 : 0), cy, r * (side ? 0.9 : 0.92), r * 1.1);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.3);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, p.skin.r * 1.12), std::min(1.0, p.skin.g * 1.1),
                                     std::min(1.0, p.skin.b * 1.1));
    cairo_pattern_add_color_stop_rgb(g, 1, p.skin.r * 0.68, p.skin.g * 0.62, p.skin.b * 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (side) {
        // The nose, forward.
        cairo_move_to(cr, cx + r * 0.95, cy - r * 0.2);
        cairo_line_to(cr, cx + r * 1.25, cy + r * 0.2);
        cairo_line_to(cr, cx + r * 0.92, cy + r * 0.3);
        cairo_set_source_rgb(cr, p.skin.r * 0.85, p.skin.g * 0.78, p.skin.b * 0.75);
        cairo_fill(cr);
    }
    // Eyes: two, or one in profile.
    const double eyeY = cy - r * 0.1;
    std::vector<double> eyes = side ? std::vector<double>{cx + r * 0.5} : std::vector<double>{cx - r * 0.38, cx + r * 0.38};
    if (p.henchman()) {
        // The black mask across the eyes, its holes showing a glare.
        cairo_move_to(cr, cx - r * (side ? 0.2 : 1.0), eyeY - r * 0.28);
        cairo_line_to(cr, cx + r * 1.02, eyeY - r * 0.28);
        cairo_line_to(cr, cx + r * 1.0, eyeY + r * 0.3);
        cairo_line_to(cr, cx - r * (side ? 0.2 : 1.0), eyeY + r * 0.3);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.05, 0.04, 0.05);
        cairo_fill(cr);
        if (side) {
            cairo_move_to(cr, cx - r * 0.2, eyeY);
            cairo_line_to(cr, cx - r * 0.9, eyeY + r * 0.5);
            cairo_set_line_width(cr, r * 0.12);
            cairo_stroke(cr);
        }
        for (double ex : eyes) {
            ellipse(cr, ex, eyeY, r * 0.17, r * 0.1);
            cairo_set_source_rgb(cr, 0.95, 0.9, 0.75);
            cairo_fill(cr);
        }
        // Scowling brows and stubble.
        cairo_set_line_width(cr, r * 0.14);
        for (double ex : eyes) {
            cairo_move_to(cr, ex - r * 0.25, eyeY - r * 0.45);
            cairo_line_to(cr, ex + r * 0.2 * (ex < cx ? 1 : -1) + (side ? r * 0.3 : 0), eyeY - r * 0.32);
        }
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
        cairo_stroke(cr);
        ellipse(cr, cx + (side ? r * 0.35 : 0), cy + r * 0.62, r * 0.62, r * 0.38);
        cairo_set_source_rgba(cr, 0.15, 0.12, 0.1, 0.45);
        cairo_fill(cr);
    } else {
        for (double ex : eyes) {
            ellipse(cr, ex, eyeY, r * 0.11, r * 0.11);
            cairo_set_source_rgb(cr, 0.12, 0.08, 0.06);
            cairo_fill(cr);
        }
        // A friendly mouth, rosy cheeks.
        const double mx = cx + (side ? r * 0.6 : 0);
        cairo_arc(cr, mx, cy + r * 0.35, r * 0.28, 0.15 * M_PI, 0.85 * M_PI);
        cairo_set_source_rgb(cr, 0.55, 0.22, 0.18);
        cairo_set_line_width(cr, r * 0.09);
        cairo_stroke(cr);
        for (double ex : eyes) {
            cairo_arc(cr, ex, cy + r * 0.32, r * 0.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.9, 0.4, 0.35, 0.25);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, p.hair.r, p.hair.g, p.hair.b);
        if (p.moustache) {
            ellipse(cr, mx, cy + r * 0.22, r * 0.4, r * 0.12);
            cairo_fill(cr);
        }
        if (p.beard) {
            ellipse(cr, mx, cy + r * 0.75, r * 0.6, r * 0.42);
            cairo_fill(cr);
        }
    }
}

// A bust in a FIGURE_W x FIGURE_H box standing on its bottom row.
Canvas drawPerson(const Person& p, bool side)
{
    Canvas c(FIGURE_W, FIGURE_H);
    cairo_t* cr = c.cr();
    const double w = 64, h = 100, cx = w / 2, headY = 36, r = 11.5;
    cairo_translate(cr, (FIGURE_W - w * FIGURE_SCALE) / 2, FIGURE_H - h * FIGURE_SCALE);
    cairo_scale(cr, FIGURE_SCALE, FIGURE_SCALE);
    // Coat or dress: shoulders down to the bottom.
    if (side) {
        cairo_move_to(cr, cx - 15, h);
        cairo_curve_to(cr, cx - 17, 62, cx - 12, 52, cx - 2, 51);
        cairo_curve_to(cr, cx + 10, 52, cx + 15, 60, cx + 14, h);
    } else {
        cairo_move_to(cr, 3, h);
        cairo_curve_to(cr, 4, 66, 12, 55, cx, 54);
        cairo_curve_to(cr, w - 12, 55, w - 4, 66, w - 3, h);
    }
    cairo_close_path(cr);
    fillShaded(cr, p.coat, 52, h);
    if (!side) {
        // Lapels, or a shawl's edges.
        cairo_move_to(cr, cx - 9, 55);
        cairo_line_to(cr, cx, 78);
        cairo_line_to(cr, cx + 9, 55);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        for (double bx : {cx - 1.0, cx + 1.0})
            for (double by : {84.0, 93.0}) {
                cairo_arc(cr, bx, by, 1.3, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, p.henchman() ? 0.35 : 0.8, 0.3, 0.2);
                cairo_fill(cr);
            }
    }
    // Neckerchief, scarf or collar.
    cairo_move_to(cr, cx - 8, 51);
    cairo_curve_to(cr, cx - 4, 60, cx + 4, 60, cx + 8, 51);
    cairo_line_to(cr, cx + 3, 66);
    cairo_line_to(cr, cx - 3, 66);
    cairo_close_path(cr);
    fillShaded(cr, p.scarf, 50, 66);
    drawFace(cr, p, cx, headY, r, side);
    drawHat(cr, p, cx + (side ? 1 : 0), headY - r * 1.05, r, side ? 1 : 0);
    if (p.henchman()) {
        if (side)
            drawGun(cr, cx + 14, 70, 1.0, 1);
        else
            drawGun(cr, w - 14, 74, 0.9, -1);
    } else if (!side && !p.woman()) {
        // A folded newspaper under the arm.
        cairo_rectangle(cr, 8, 78, 14, 18);
        cairo_set_source_rgb(cr, 0.86, 0.84, 0.76);
        cairo_fill(cr);
    }
    addGrain(c, Rng::seedOf(p.role) + (side ? 1 : 0), 0.03);
    return c;
}

Rgba colourOf(const Entry& e, const char* key, const char* fallback)
{
    double c[4];
    e.colour(key, fallback, c);
    return Rgba{c[0], c[1], c[2], c[3]};
}

void paintFigure(Job& job, const Entry& e)
{
    Person p;
    p.role = e.str("role");
    if (p.role != "henchman" && p.role != "man" && p.role != "woman")
        e.fail("role must be henchman, man or woman, not \"" + p.role + "\"");
    p.hat = e.str("hat", p.woman() ? "bonnet" : "cap");
    p.coat = colourOf(e, "coat", "2a2a30");
    p.hair = colourOf(e, "hair", "3a2a1a");
    p.skin = colourOf(e, "skin", "e0b890");
    p.scarf = colourOf(e, "scarf", p.henchman() ? "8a1a14" : "e8e0d0");
    p.moustache = std::find(e.words.begin(), e.words.end(), "moustache") != e.words.end();
    p.beard = std::find(e.words.begin(), e.words.end(), "beard") != e.words.end();
    job.out->writePicture(e.name + "front", drawPerson(p, false));
    job.out->writePicture(e.name + "side", drawPerson(p, true));
}

}  // namespace

void addStreetPainters(PainterTable& table)
{
    table["streetfront"] = paintStreetEntry;
    table["townsfolk"] = paintFigure;
}

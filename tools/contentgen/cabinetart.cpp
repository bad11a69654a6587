// The cabinet puzzle's art: a carved walnut cabinet whose nine pressable
// pieces (three drawers above, two door panels and a rosette between them,
// three drawers below) each carry a brass plate with the Roman numeral of
// their place in the order; the pieces as board-sized layer pictures,
// unpressed and pushed in; the opened cabinet; the hint; and the painted
// inside of the cabinet that its hidden-object scene is heaped into.
//
//   cabinetclosed NAME pieces=S1,..,S9     the closed cabinet, pieces drawn in
//   cabinetpiece NAME slot=S number=N [pressed]
//   cabinetopen NAME
//   cabinethint NAME w=W h=H pieces=S1,..,S9
//
// pieces= gives the slot of piece 1..9; slots are numbered left to right,
// top to bottom (0..8).
#include "output.h"
#include "paint.h"
#include "room.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

const int BOARD_W = 500, BOARD_H = 540;
const double CARCASS_L = 60, CARCASS_R = 440, CARCASS_T = 70, CARCASS_B = 500;

struct Slot {
    double l, t, r, b;
    // 0 drawer, 1 door panel, 2 rosette (a circle in the rectangle).
    int kind;
};

const Slot SLOTS[9] = {
    {80, 88, 180, 146, 0},  {200, 88, 300, 146, 0},  {320, 88, 420, 146, 0},
    {80, 166, 180, 346, 1}, {200, 206, 300, 306, 2}, {320, 166, 420, 346, 1},
    {80, 366, 180, 424, 0}, {200, 366, 300, 424, 0}, {320, 366, 420, 424, 0},
};

const char* const NUMERALS[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};

const Rgba WALNUT = rgb(0x5a3418);

void slotPath(cairo_t* cr, const Slot& s, double inset = 0)
{
    if (s.kind == 2) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, (s.l + s.r) / 2, (s.t + s.b) / 2, (s.r - s.l) / 2 - inset, 0, 2 * M_PI);
    } else {
        roundedRect(cr, s.l + inset, s.t + inset, s.r - s.l - 2 * inset, s.b - s.t - 2 * inset, 4);
    }
}

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& a, const Rgba& b)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// A brass plate with the piece's numeral engraved, lit when pressed.
void drawPlate(const Canvas& c, double cx, double cy, int number, bool lit)
{
    cairo_t* cr = c.cr();
    const double w = 18 + 7 * std::string(NUMERALS[number]).size(), h = 20;
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, 3);
    fillBrass(cr, cy - h / 2, cy + h / 2, lit ? 1.35 : 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.03, 0.9);
    cairo_stroke(cr);
    for (double sx : {cx - w / 2 + 4, cx + w / 2 - 4}) {
        cairo_arc(cr, sx, cy, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.9);
        cairo_fill(cr);
    }
    TextStyle style;
    style.face = "serif";
    style.size = 14;
    style.fill = lit ? rgb(0x3a1a04) : rgb(0x2a1808);
    style.engraved = true;
    drawTextLine(c, style, NUMERALS[number], cx, cy + 5, Align::Centre);
    if (lit) {
        Canvas glow(c.width(), c.height());
        roundedRect(glow.cr(), cx - w / 2 - 2, cy - h / 2 - 2, w + 4, h + 4, 4);
        cairo_set_source_rgba(glow.cr(), 1.0, 0.85, 0.4, 0.55);
        cairo_fill(glow.cr());
        blur(glow, 5);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        c.draw(glow, 0, 0, 1.0, 0.6);
        cairo_restore(cr);
    }
}

void drawKnob(cairo_t* cr, double x, double y, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, x + 1.5, y + 2, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillBrass(cr, y - r, y + r, 1.1);
    cairo_new_path(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 0.35, r * 0.35, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.55);
    cairo_fill(cr);
}

// One piece in its slot, on a board-sized canvas, clipped to the slot so
// the picture is opaque exactly where the puzzle picks it. Pressed, it sits
// deeper: shifted, darker, shadowed along its top and left, its plate lit.
void drawPiece(const Canvas& c, const Slot& s, int number, bool pressed, uint64_t seed)
{
    cairo_t* cr = c.cr();
    cairo_save(cr);
    slotPath(cr, s);
    cairo_clip(cr);
    // The recess behind the piece shows along the edges of a pressed one.
    cairo_set_source_rgb(cr, 0.08, 0.04, 0.02);
    cairo_paint(cr);
    const double d = pressed ? 3 : 0;
    cairo_translate(cr, d, d);
    const double w = s.r - s.l, h = s.b - s.t, cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2;
    const Canvas wood = woodTexture(BOARD_W, BOARD_H, seed, shade(WALNUT, 1.12), s.kind == 1);
    slotPath(cr, s, 1);
    fillWithTexture(cr, wood, 0, 0);
    // Bevel: lit top-left, dark bottom-right.
    cairo_set_line_width(cr, 4);
    fillLinear(cr, s.l, s.t, s.r, s.b, rgb(0xffe8c0, 0.22), rgb(0x000000, 0.3));
    cairo_new_path(cr);
    slotPath(cr, s, 2);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (s.kind == 0) {
        // A drawer: a moulded edge, a knob and the plate above it.
        roundedRect(cr, s.l + 7, s.t + 7, w - 14, h - 14, 3);
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.22);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        drawKnob(cr, cx, cy + 10, 7);
        drawPlate(c, cx, cy - 11, number, pressed);
    } else if (s.kind == 1) {
        // A door: a raised panel with bevelled sides, an escutcheon.
        const double pl = s.l + 14, pt = s.t + 16, pw = w - 28, ph = h - 32;
        cairo_move_to(cr, s.l + 8, s.t + 8);
        cairo_line_to(cr, s.r - 8, s.t + 8);
        cairo_line_to(cr, pl + pw, pt);
        cairo_line_to(cr, pl, pt);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.88, 0.65, 0.25);
        cairo_fill(cr);
        cairo_move_to(cr, s.l + 8, s.b - 8);
        cairo_line_to(cr, s.r - 8, s.b - 8);
        cairo_line_to(cr, pl + pw, pt + ph);
        cairo_line_to(cr, pl, pt + ph);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, pl, pt, pw, ph);
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // A carved lozenge in the panel.
        cairo_move_to(cr, cx, pt + 20);
        cairo_line_to(cr, pl + pw - 14, cy - 10);
        cairo_line_to(cr, cx, pt + ph - 40);
        cairo_line_to(cr, pl + 14, cy - 10);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.35);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        const double ex = s.kind == 1 && s.l < 200 ? s.r - 18 : s.l + 18;
        roundedRect(cr, ex - 6, cy + 4, 12, 22, 5);
        fillBrass(cr, cy + 4, cy + 26);
        cairo_new_path(cr);
        cairo_arc(cr, ex, cy + 12, 2.5, 0, 2 * M_PI);
        cairo_rectangle(cr, ex - 1.2, cy + 12, 2.4, 8);
        cairo_set_source_rgb(cr, 0.05, 0.03, 0.01);
        cairo_fill(cr);
        drawPlate(c, cx, pt + ph - 18, number, pressed);
    } else {
        // The rosette: carved petals round a boss, the plate below it.
        const double r = w / 2 - 6;
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            cairo_save(cr);
            cairo_translate(cr, cx, cy - 4);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, r * 0.3, -r * 0.25, r * 0.75, -r * 0.2, r * 0.85, 0);
            cairo_curve_to(cr, r * 0.75, r * 0.2, r * 0.3, r * 0.25, 0, 0);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, k % 2 ? 1.0 : 0.0, k % 2 ? 0.85 : 0.0, k % 2 ? 0.6 : 0.0, 0.22);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_arc(cr, cx, cy - 4, 10, 0, 2 * M_PI);
        fillBrass(cr, cy - 14, cy + 6, 1.05);
        cairo_new_path(cr);
        drawPlate(c, cx, cy + 28, number, pressed);
    }
    if (pressed) {
        // Deeper in the carcass: less light, and the edge's shadow.
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        slotPath(cr, s);
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.0, 0.22);
        cairo_fill(cr);
        Canvas edge(c.width(), c.height());
        cairo_rectangle(edge.cr(), 0, 0, c.width(), c.height());
        slotPath(edge.cr(), s, -1);
        cairo_set_fill_rule(edge.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(edge.cr(), 0, 0, 0, 0.85);
        cairo_fill(edge.cr());
        blur(edge, 5);
        c.draw(edge, 3, 3);
    }
    cairo_restore(cr);
}

// Dim green wallpaper above a skirting and floorboards: what stands behind
// the cabinet.
Canvas drawRoomBehind(uint64_t seed)
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const Noise noise(seed);
    Canvas wall = makeTexture(BOARD_W, 480, [&](double x, double y) {
        const double n = noise.fbm(x / 40, y / 40, 4);
        const double stripe = 0.5 + 0.5 * std::cos(x / 9.0);
        return shade(rgb(0x23362a), 0.8 + 0.25 * n + 0.06 * stripe);
    });
    c.draw(wall, 0, 0);
    Canvas floor = woodTexture(BOARD_W, BOARD_H - 470, seed + 1, rgb(0x4a2e18), false);
    c.draw(floor, 0, 470);
    cairo_rectangle(cr, 0, 448, BOARD_W, 24);
    fillWithTexture(cr, woodTexture(BOARD_W, 24, seed + 2, rgb(0x3a2414), false), 0, 448);
    cairo_new_path(cr);
    // The cabinet's shadow on wall and floor.
    Canvas shadow(BOARD_W, BOARD_H);
    cairo_rectangle(shadow.cr(), CARCASS_L - 10, 40, CARCASS_R - CARCASS_L + 40, BOARD_H - 20);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.6);
    cairo_fill(shadow.cr());
    blur(shadow, 16);
    c.draw(shadow, 0, 0);
    return c;
}

// The carcass: crown moulding, sides, rails, plinth and feet; the slots are
// dark recesses.
void drawCarcass(const Canvas& c, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const Canvas wood = woodTexture(BOARD_W, BOARD_H, seed, WALNUT, true);
    const Canvas across = woodTexture(BOARD_W, BOARD_H, seed + 3, shade(WALNUT, 0.92), false);
    // Bun feet.
    for (double fx : {92.0, 408.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, fx, 516, 20, 0, 2 * M_PI);
        fillWithTexture(cr, across, 0, 0);
        fillLinear(cr, fx - 20, 496, fx + 20, 536, rgb(0xffe0b0, 0.1), rgb(0x000000, 0.5));
        cairo_new_path(cr);
    }
    // Body.
    cairo_rectangle(cr, CARCASS_L, CARCASS_T, CARCASS_R - CARCASS_L, CARCASS_B - CARCASS_T);
    fillWithTexture(cr, wood, 0, 0);
    fillLinear(cr, CARCASS_L, 0, CARCASS_R, 0, rgb(0xffe0b0, 0.12), rgb(0x000000, 0.28));
    cairo_new_path(cr);
    // Plinth with a long false drawer.
    cairo_rectangle(cr, CARCASS_L - 8, 440, CARCASS_R - CARCASS_L + 16, 64);
    fillWithTexture(cr, across, 0, 0);
    fillLinear(cr, 0, 440, 0, 504, rgb(0xffe0b0, 0.18), rgb(0x000000, 0.35));
    cairo_new_path(cr);
    roundedRect(cr, 82, 448, 336, 44, 3);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double kx : {170.0, 330.0})
        drawKnob(cr, kx, 470, 6);
    // Crown: stepped mouldings.
    const double steps[][4] = {{40, 30, 420, 14}, {46, 44, 408, 12}, {54, 56, 392, 14}};
    for (const auto& st : steps) {
        cairo_rectangle(cr, st[0], st[1], st[2], st[3]);
        fillWithTexture(cr, across, 0, 0);
        fillLinear(cr, 0, st[1], 0, st[1] + st[3], rgb(0xffe8c0, 0.3), rgb(0x000000, 0.35));
        cairo_new_path(cr);
    }
    // A carved shell at the crown's middle.
    cairo_move_to(cr, 210, 30);
    cairo_curve_to(cr, 220, 4, 280, 4, 290, 30);
    cairo_close_path(cr);
    fillWithTexture(cr, across, 0, 0);
    fillLinear(cr, 0, 8, 0, 30, rgb(0xffe8c0, 0.3), rgb(0x000000, 0.3));
    cairo_new_path(cr);
    for (int k = 0; k < 7; ++k) {
        cairo_move_to(cr, 250, 29);
        cairo_line_to(cr, 218 + k * 64.0 / 6, 14 + std::abs(k - 3) * 3);
    }
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The centre column behind the rosette: a fluted pilaster.
    cairo_rectangle(cr, 196, 162, 108, 188);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    for (double fx = 212; fx < 292; fx += 12) {
        cairo_rectangle(cr, fx, 170, 4, 30);
        cairo_rectangle(cr, fx, 312, 4, 32);
    }
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.45);
    cairo_fill(cr);
    // Recesses.
    for (const Slot& s : SLOTS) {
        slotPath(cr, s, -3);
        cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 0.95);
        cairo_fill(cr);
    }
}

std::vector<int> slotsOf(const Entry& e)
{
    const std::vector<std::string> items = e.list("pieces");
    if (items.size() != 9)
        e.fail("pieces= must give the slots of the nine pieces");
    std::vector<int> slots;
    for (const std::string& item : items) {
        const int slot = std::atoi(item.c_str());
        if (slot < 0 || slot > 8 || std::find(slots.begin(), slots.end(), slot) != slots.end())
            e.fail("pieces=: slot \"" + item + "\" is not a free slot 0..8");
        slots.push_back(slot);
    }
    return slots;
}

Canvas closedCabinet(const std::string& name, const std::vector<int>& slots, bool pressed)
{
    const uint64_t seed = Rng::seedOf(name);
    Canvas c = drawRoomBehind(seed);
    drawCarcass(c, seed + 11);
    for (int n = 0; n < 9; ++n)
        drawPiece(c, SLOTS[slots[n]], n + 1, pressed, seed + 100 + slots[n]);
    addGrain(c, seed, 0.03);
    vignette(c, 0.45);
    return c;
}

void paintCabinetClosed(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, closedCabinet(e.name, slotsOf(e), false), PictureFormat{true, 90, false});
}

// The piece's wood is seeded from the closed cabinet's name, so a piece
// laid over the background matches it grain for grain.
void paintCabinetPiece(Job& job, const Entry& e)
{
    const int slot = e.integer("slot"), number = e.integer("number");
    if (slot < 0 || slot > 8 || number < 1 || number > 9)
        e.fail("slot must be 0..8 and number 1..9");
    const bool pressed = std::find(e.words.begin(), e.words.end(), "pressed") != e.words.end();
    Canvas c(BOARD_W, BOARD_H);
    drawPiece(c, SLOTS[slot], number, pressed, Rng::seedOf(e.str("board")) + 100 + slot);
    job.out->writeTrimmed(e.name, c);
}

// Shelves of the opened cabinet's inside, with bottles, books and a casket.
void drawInterior(cairo_t* cr, double l, double t, double r, double b, uint64_t seed, double scale)
{
    Rng rng(seed);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, t, 0, b);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.06, 0.03);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.11, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double shelf = 10 * scale;
    const int rows = 3;
    for (int k = 1; k <= rows; ++k) {
        const double y = t + (b - t) * k / (rows + 0.15);
        // Things standing on the shelf.
        for (double x = l + 8 * scale; x < r - 30 * scale;) {
            const int kind = rng.between(0, 2);
            if (kind == 0) {  // a book
                const double w = rng.range(8, 14) * scale, h = rng.range(40, 60) * scale;
                cairo_rectangle(cr, x, y - h, w, h);
                const Rgba col = shade(rgb(0x6e1c18 + rng.between(0, 3) * 0x101808), rng.range(0.7, 1.1));
                fillLinear(cr, x, 0, x + w, 0, shade(col, 1.3), shade(col, 0.6));
                cairo_new_path(cr);
                cairo_rectangle(cr, x, y - h * 0.8, w, 2 * scale);
                cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.8);
                cairo_fill(cr);
                x += w + 1;
            } else if (kind == 1) {  // a bottle
                const double w = rng.range(14, 20) * scale, h = rng.range(38, 56) * scale;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y - h * 0.6);
                cairo_curve_to(cr, x, y - h * 0.75, x + w * 0.35, y - h * 0.75, x + w * 0.35, y - h);
                cairo_line_to(cr, x + w * 0.65, y - h);
                cairo_curve_to(cr, x + w * 0.65, y - h * 0.75, x + w, y - h * 0.75, x + w, y - h * 0.6);
                cairo_line_to(cr, x + w, y);
                cairo_close_path(cr);
                const Rgba glass = rng.chance(0.5) ? rgb(0x2f5a3a, 0.9) : rgb(0x6a3a18, 0.9);
                fillLinear(cr, x, 0, x + w, 0, shade(glass, 1.6), shade(glass, 0.6));
                cairo_new_path(cr);
                x += w + 4 * scale;
            } else {  // a small casket
                const double w = rng.range(30, 44) * scale, h = rng.range(18, 26) * scale;
                cairo_rectangle(cr, x, y - h, w, h);
                fillLinear(cr, 0, y - h, 0, y, rgb(0x8a5a2a), rgb(0x3a2010));
                cairo_new_path(cr);
                cairo_rectangle(cr, x + w / 2 - 3 * scale, y - h * 0.7, 6 * scale, 8 * scale);
                fillBrass(cr, y - h * 0.7, y - h * 0.7 + 8 * scale);
                cairo_new_path(cr);
                x += w + 5 * scale;
            }
        }
        cairo_rectangle(cr, l, y, r - l, shelf);
        fillLinear(cr, 0, y, 0, y + shelf, rgb(0x7a4a24), rgb(0x2a1408));
        cairo_new_path(cr);
    }
    // The inside's shade, darker at the back corners.
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_pattern_t* v = cairo_pattern_create_radial((l + r) / 2, (t + b) / 2, 20, (l + r) / 2, (t + b) / 2,
                                                     (r - l) * 0.7);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
}

void paintCabinetOpen(Job& job, const Entry& e)
{
    const uint64_t seed = Rng::seedOf(e.name);
    Canvas c = drawRoomBehind(Rng::seedOf(e.str("board")));
    drawCarcass(c, Rng::seedOf(e.str("board")) + 11);
    cairo_t* cr = c.cr();
    drawInterior(cr, 76, 82, 424, 432, seed, 1.0);
    // The doors swung out past the sides, seen edge-on.
    const Canvas wood = woodTexture(BOARD_W, BOARD_H, seed + 5, shade(WALNUT, 1.1), true);
    for (int side = 0; side < 2; ++side) {
        const double hinge = side == 0 ? CARCASS_L : CARCASS_R, out = side == 0 ? 8 : BOARD_W - 8;
        cairo_move_to(cr, hinge, 84);
        cairo_line_to(cr, out, 100);
        cairo_line_to(cr, out, 420);
        cairo_line_to(cr, hinge, 436);
        cairo_close_path(cr);
        fillWithTexture(cr, wood, 0, 0);
        fillLinear(cr, hinge, 0, out, 0, rgb(0x000000, 0.1), rgb(0x000000, 0.45));
        cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    addGrain(c, seed, 0.03);
    vignette(c, 0.45);
    job.out->writePicture(e.name, c, PictureFormat{true, 90, false});
}

// Every piece pressed, each plate lit, with the order written large beside
// it, fitted into W x H.
void paintCabinetHint(Job& job, const Entry& e)
{
    const std::vector<int> slots = slotsOf(e);
    Canvas full = closedCabinet(e.str("board"), slots, true);
    for (int n = 0; n < 9; ++n) {
        const Slot& s = SLOTS[slots[n]];
        const double cx = s.kind == 1 ? (s.l + s.r) / 2 : s.r - 14, cy = s.kind == 1 ? s.t + 30 : s.t + 14;
        cairo_t* cr = full.cr();
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.95, 0.88, 0.7, 0.95);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.1, 0.06);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        TextStyle style;
        style.face = "serif";
        style.size = 20;
        style.fill = rgb(0x6a1008);
        drawTextLine(full, style, std::to_string(n + 1), cx, cy + 7, Align::Centre);
    }
    job.out->writePicture(e.name, fitInto(full, 0, 0, BOARD_W, BOARD_H, e.integer("w"), e.integer("h")));
}

}  // namespace

Canvas paintCabinetInterior(uint64_t seed, const RoomLayout& layout)
{
    // Objects stand on CABINET_SHELVES; the room's other surfaces are not
    // drawn.
    Canvas c(layout.w, layout.h);
    cairo_t* cr = c.cr();
    const Canvas back = woodTexture(layout.w, layout.h, seed, shade(WALNUT, 0.75), true);
    cairo_rectangle(cr, 0, 0, layout.w, layout.h);
    fillWithTexture(cr, back, 0, 0);
    cairo_new_path(cr);
    // Vertical back boards.
    for (double x = 0; x < layout.w; x += 150) {
        cairo_rectangle(cr, x, 0, 3, layout.h);
        cairo_set_source_rgba(cr, 0.04, 0.02, 0.01, 0.7);
        cairo_fill(cr);
    }
    // Side walls in perspective and the open doors at the edges.
    const double side = 90;
    const Canvas sideWood = woodTexture(layout.w, layout.h, seed + 1, shade(WALNUT, 0.95), false);
    for (int s = 0; s < 2; ++s) {
        const double outer = s == 0 ? 0 : layout.w, inner = s == 0 ? side : layout.w - side;
        cairo_move_to(cr, outer, 0);
        cairo_line_to(cr, inner, 60);
        cairo_line_to(cr, inner, layout.h - 60);
        cairo_line_to(cr, outer, layout.h);
        cairo_close_path(cr);
        fillWithTexture(cr, sideWood, 0, 0);
        fillLinear(cr, outer, 0, inner, 0, rgb(0x000000, 0.15), rgb(0x000000, 0.5));
        cairo_new_path(cr);
    }
    // Shelves: each a lit top face and a front edge.
    const int* tops = CABINET_SHELVES;
    const Canvas board = woodTexture(layout.w, layout.h, seed + 2, shade(WALNUT, 1.25), false);
    for (int k = 0; k < 4; ++k) {
        const int top = tops[k];
        cairo_move_to(cr, side, top - 26);
        cairo_line_to(cr, layout.w - side, top - 26);
        cairo_line_to(cr, layout.w, top);
        cairo_line_to(cr, 0, top);
        cairo_close_path(cr);
        fillWithTexture(cr, board, 0, 0);
        fillLinear(cr, 0, top - 26, 0, top, rgb(0x000000, 0.35), rgb(0xffe0b0, 0.1));
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, top, layout.w, 28);
        fillWithTexture(cr, board, 0, 0);
        fillLinear(cr, 0, top, 0, top + 28, rgb(0xffe8c0, 0.25), rgb(0x000000, 0.45));
        cairo_new_path(cr);
        // The shadow under the shelf on the back.
        cairo_rectangle(cr, 0, top + 28, layout.w, 40);
        fillLinear(cr, 0, top + 28, 0, top + 68, rgb(0x000000, 0.5), rgb(0x000000, 0.0));
        cairo_new_path(cr);
    }
    addGrain(c, seed, 0.03);
    vignette(c, 0.5);
    return c;
}

void addCabinetPainters(PainterTable& table)
{
    table["cabinetclosed"] = paintCabinetClosed;
    table["cabinetpiece"] = paintCabinetPiece;
    table["cabinetopen"] = paintCabinetOpen;
    table["cabinethint"] = paintCabinetHint;
}

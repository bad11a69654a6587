// The bomb puzzle's art: an iron casing on a workbench with a hatch through
// which the control panel shows (ten lamps on a slanted strip, four colour
// buttons), the sliding door, the lamps in every colour, the buttons up and
// pressed, the shutter over the buttons while they are off, the puff of the
// defused charge, and the hint: the panel with every lamp green.
//
// Every board-sized picture is laid on the puzzle's 625 x 600 board, whose
// corner stands at (175, 0) on the screen; the lamps' corners and the
// buttons' centres below are screen points, as the puzzle and its test have
// them. The door slides (86, 147) to open: the hatch is less than 147 high,
// so the open door lies wholly under the casing.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const int BOARD_W = 625, BOARD_H = 600;
const double BOARD_X = 175, BOARD_Y = 0;
// The hatch in the casing, screen coordinates.
const double HATCH_L = 410, HATCH_T = 225, HATCH_R = 690, HATCH_B = 365;
const double LAMPS[10][2] = {
    {481, 309}, {501, 293}, {520, 279}, {539, 264}, {558, 249},
    {498, 331}, {518, 316}, {537, 301}, {557, 286}, {576, 271},
};
const int LAMP_W = 16, LAMP_H = 14;
const double BUTTONS[4][2] = {{622, 262}, {664, 262}, {622, 318}, {664, 318}};
const double BUTTON_R = 17;
const int COLOURS[4] = {0x2f6fd8, 0x2fae4a, 0xd8322a, 0xe8c22a};
const char* const COLOUR_NAMES[4] = {"blue", "green", "red", "yellow"};

// The casing, board coordinates: it covers the open door, (86, 147) below
// and right of the hatch, and ends above the puzzle's buttons at y 540. Its
// left edge stands as far from the play area's as its right edge from the
// screen's (x 189 and 791 on the screen), so the bomb stands centred.
const double CASE_L = 14, CASE_T = 140, CASE_R = 616, CASE_B = 528;

double bx(double screenX) { return screenX - BOARD_X; }
double by(double screenY) { return screenY - BOARD_Y; }

void radialFill(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Painted iron lit from the top left, over the current path.
void fillIron(cairo_t* cr, double x0, double y0, double x1, double y1, int hex)
{
    const Rgba base = rgb(hex);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgba hi = shade(base, 1.35), lo = shade(base, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Yellow and black stripes across a band.
void hazardBand(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.86, 0.68, 0.12);
    cairo_paint(cr);
    for (double s = x - h; s < x + w + h; s += 2 * h * 0.8) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + h * 0.8, y + h);
        cairo_line_to(cr, s + h * 1.6, y);
        cairo_line_to(cr, s + h * 0.8, y);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.06);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The bench the bomb lies on, with the casing's shadow: the ground of the
// panel picture.
void drawBench(Canvas& c)
{
    c.draw(woodTexture(BOARD_W, BOARD_H, Rng::seedOf("c09_bomb_bench"), rgb(0x4a3020), false), 0, 0);
    vignette(c, 0.7);
    Canvas shadow(BOARD_W, BOARD_H);
    roundedRect(shadow.cr(), CASE_L + 10, CASE_T + 18, CASE_R - CASE_L, CASE_B - CASE_T, 26);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.7);
    cairo_fill(shadow.cr());
    blur(shadow, 16);
    c.draw(shadow, 0, 0);
}

// The dynamite strapped to the casing's face left of the hatch, its wires
// running to the hatch's lip.
void drawDynamite(cairo_t* cr)
{
    const double l = CASE_L + 44, t = CASE_T + 84, len = 130, stick = 30;
    cairo_set_line_width(cr, 3);
    for (int k = 0; k < 3; ++k) {
        const Rgba wire = rgb(COLOURS[k]);
        const double y = t + stick / 2 + k * (stick + 4);
        cairo_move_to(cr, l + len - 6, y);
        cairo_curve_to(cr, l + len + 40, y - 30 + k * 8, bx(HATCH_L) - 60, by(HATCH_T) + 30 + k * 30, bx(HATCH_L) - 12,
                       by(HATCH_T) + 40 + k * 30);
        cairo_set_source_rgb(cr, wire.r * 0.8, wire.g * 0.8, wire.b * 0.8);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 3; ++k) {
        const double y = t + k * (stick + 4);
        roundedRect(cr, l, y, len, stick, 12);
        fillIron(cr, l, y, l, y + stick, 0xa8281e);
        cairo_rectangle(cr, l + 8, y + 5, len - 16, 4);
        cairo_set_source_rgba(cr, 1, 0.9, 0.8, 0.25);
        cairo_fill(cr);
    }
    for (double x : {l + 24, l + len - 36}) {
        cairo_rectangle(cr, x, t - 6, 12, 3 * stick + 20);
        fillIron(cr, x, t - 6, x + 12, t + 3 * stick + 14, 0x5a4a3a);
        cairo_rectangle(cr, x + 2, t + 1.5 * stick, 8, 8);
        fillBrass(cr, t + 1.5 * stick, t + 1.5 * stick + 8);
        cairo_new_path(cr);
    }
}

// The casing with its hatch cut out, transparent round it: the frame drawn
// over everything, so the door slides beneath it, and the puzzle's buttons
// below it stay in sight.
Canvas drawCasing()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const double l = CASE_L, t = CASE_T, r = CASE_R, b = CASE_B;
    roundedRect(cr, l, t, r - l, b - t, 22);
    fillIron(cr, l, t, r, b, 0x3c4a44);
    roundedRect(cr, l + 12, t + 12, r - l - 24, b - t - 24, 14);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    roundedRect(cr, l + 14, t + 14, r - l - 28, b - t - 28, 13);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_stroke(cr);
    for (double x = l + 26; x <= r - 20; x += 38) {
        drawRivet(cr, x, t + 26, 4.5);
        drawRivet(cr, x, b - 26, 4.5);
    }
    for (double y = t + 64; y <= b - 50; y += 38) {
        drawRivet(cr, l + 26, y, 4.5);
        drawRivet(cr, r - 26, y, 4.5);
    }
    drawDynamite(cr);
    // Under the dynamite, a stencilled warning on a plate riveted on.
    {
        const double wx = CASE_L + 40, wy = by(HATCH_B) + 40, ww = 160, wh = 70;
        roundedRect(cr, wx, wy, ww, wh, 6);
        fillIron(cr, wx, wy, wx, wy + wh, 0x8a7a3a);
        hazardBand(cr, wx + 6, wy + 6, ww - 12, 10);
        hazardBand(cr, wx + 6, wy + wh - 16, ww - 12, 10);
        for (double x : {wx + 8, wx + ww - 8})
            for (double y : {wy + 26, wy + wh - 26})
                drawRivet(cr, x, y, 2.6);
        TextStyle stencil;
        stencil.face = "sans-bold";
        stencil.size = 22;
        stencil.fill = rgb(0x1a1410);
        drawTextBlock(c, stencil, "DANGER", wx + ww / 2, wy + wh / 2, Align::Centre);
    }
    // The hazard band under the hatch, a pressure gauge and a brass
    // maker's plate engraved with lines of small print.
    hazardBand(cr, bx(HATCH_L) - 10, by(HATCH_B) + 22, HATCH_R - HATCH_L + 20, 16);
    const double gx = bx(440), gy = by(HATCH_B) + 88;
    cairo_arc(cr, gx, gy, 30, 0, 2 * M_PI);
    fillBrass(cr, gy - 30, gy + 30);
    cairo_arc(cr, gx, gy, 24, 0, 2 * M_PI);
    radialFill(cr, gx, gy, 24, rgb(0xf4efe0), rgb(0xc8c0a8));
    cairo_set_source_rgb(cr, 0.2, 0.12, 0.08);
    cairo_set_line_width(cr, 1.3);
    for (int k = 0; k <= 8; ++k) {
        const double a = M_PI * (0.75 + k * 0.1875);
        cairo_move_to(cr, gx + 17 * std::cos(a), gy + 17 * std::sin(a));
        cairo_line_to(cr, gx + 22 * std::cos(a), gy + 22 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_arc(cr, gx, gy, 20, M_PI * 1.9, M_PI * 2.25);
    cairo_set_source_rgb(cr, 0.75, 0.1, 0.08);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, gx, gy);
    cairo_line_to(cr, gx + 16 * std::cos(-0.3), gy + 16 * std::sin(-0.3));
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double px = bx(520), py = by(HATCH_B) + 62, pw = 150, ph = 54;
    roundedRect(cr, px, py, pw, ph, 5);
    fillBrass(cr, py, py + ph);
    roundedRect(cr, px + 4, py + 4, pw - 8, ph - 8, 3);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 0.8);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k)
        cairo_rectangle(cr, px + 16, py + 13 + k * 8, pw - 32 - (k % 2) * 30, 2.2);
    cairo_fill(cr);
    for (double x : {px + 8, px + pw - 8})
        drawRivet(cr, x, py + ph / 2, 2.6);
    // The hatch's thick lip, then the hole itself.
    roundedRect(cr, bx(HATCH_L) - 10, by(HATCH_T) - 10, HATCH_R - HATCH_L + 20, HATCH_B - HATCH_T + 20, 10);
    fillIron(cr, bx(HATCH_L), by(HATCH_T), bx(HATCH_R), by(HATCH_B), 0x59665e);
    cairo_rectangle(cr, bx(HATCH_L) - 2, by(HATCH_T) - 2, HATCH_R - HATCH_L + 4, HATCH_B - HATCH_T + 4);
    cairo_set_source_rgba(cr, 0.04, 0.04, 0.04, 0.9);
    cairo_fill(cr);
    for (double x : {HATCH_L - 4, HATCH_R + 4})
        for (double y : {HATCH_T - 4, HATCH_B + 4})
            drawRivet(cr, bx(x), by(y), 3.5);
    addGrain(c, Rng::seedOf("c09_bomb_bg"), 0.04);
    cairo_rectangle(cr, bx(HATCH_L), by(HATCH_T), HATCH_R - HATCH_L, HATCH_B - HATCH_T);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The inside edge of the hatch throws a shadow on the panel.
    Canvas rim(BOARD_W, BOARD_H);
    cairo_rectangle(rim.cr(), 0, 0, BOARD_W, BOARD_H);
    cairo_rectangle(rim.cr(), bx(HATCH_L) + 4, by(HATCH_T) + 6, HATCH_R - HATCH_L - 6, HATCH_B - HATCH_T - 8);
    cairo_set_fill_rule(rim.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(rim.cr(), 0, 0, 0, 0.55);
    cairo_fill(rim.cr());
    blur(rim, 5);
    cairo_save(cr);
    cairo_rectangle(cr, bx(HATCH_L), by(HATCH_T), HATCH_R - HATCH_L, HATCH_B - HATCH_T);
    cairo_clip(cr);
    c.draw(rim, 0, 0);
    cairo_restore(cr);
    return c;
}

// A lamp's socket: a dark ring round the lamp's place.
void drawSocket(cairo_t* cr, double x, double y)
{
    const double cx = bx(x) + LAMP_W / 2.0, cy = by(y) + LAMP_H / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.88);
    cairo_arc(cr, 0, 0, 10.5, 0, 2 * M_PI);
    cairo_restore(cr);
    radialFill(cr, cx, cy, 11, rgb(0x8a9490), rgb(0x1a1e1c));
}

// The bench, and on it the panel behind the hatch: brushed steel, a clock
// dial, the slanted lamp strip and the button wells.
Canvas drawPanel()
{
    Canvas c(BOARD_W, BOARD_H);
    drawBench(c);
    cairo_t* cr = c.cr();
    const double l = bx(HATCH_L) - 6, t = by(HATCH_T) - 6, w = HATCH_R - HATCH_L + 12, h = HATCH_B - HATCH_T + 12;
    cairo_rectangle(cr, l, t, w, h);
    fillIron(cr, l, t, l + w, t + h, 0x6c7472);
    cairo_set_line_width(cr, 0.6);
    Rng rng(Rng::seedOf("c09_bomb_brush"));
    for (double y = t; y < t + h; y += 1.5) {
        cairo_move_to(cr, l, y);
        cairo_line_to(cr, l + w, y + rng.range(-0.6, 0.6));
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.02, 0.09));
        cairo_stroke(cr);
    }
    // The clockwork dial on the left.
    const double dx = bx(440), dy = by(268);
    cairo_arc(cr, dx, dy, 24, 0, 2 * M_PI);
    fillBrass(cr, dy - 24, dy + 24);
    cairo_arc(cr, dx, dy, 19, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.93, 0.9, 0.8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.08);
    cairo_set_line_width(cr, 1.4);
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_move_to(cr, dx + 14 * std::cos(a), dy + 14 * std::sin(a));
        cairo_line_to(cr, dx + 18 * std::cos(a), dy + 18 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.7, 0.1, 0.08);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, dx, dy);
    cairo_line_to(cr, dx + 4, dy - 15);
    cairo_stroke(cr);
    // Three wires from the dial into the lamp strip.
    cairo_set_line_width(cr, 2.4);
    for (int k = 0; k < 3; ++k) {
        const Rgba wire = rgb(COLOURS[k + 1]);
        cairo_move_to(cr, dx + 8, dy + 20);
        cairo_curve_to(cr, dx + 10 + k * 6, by(350), bx(470), by(350) - k * 4, bx(480), by(335) - k * 8);
        cairo_set_source_rgb(cr, wire.r * 0.8, wire.g * 0.8, wire.b * 0.8);
        cairo_stroke(cr);
    }
    // The lamp strip: a dark plate slanted along the two rows.
    const double sx = bx(LAMPS[0][0]) + LAMP_W / 2.0, sy = by(LAMPS[0][1]) + LAMP_H / 2.0;
    const double angle = std::atan2(LAMPS[4][1] - LAMPS[0][1], LAMPS[4][0] - LAMPS[0][0]);
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    cairo_rotate(cr, angle);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Shear along the rows' offset so the plate follows the second row.
    const double rowDx = LAMPS[5][0] - LAMPS[0][0], rowDy = LAMPS[5][1] - LAMPS[0][1];
    const double along = rowDx * std::cos(angle) + rowDy * std::sin(angle);
    const double across = -rowDx * std::sin(angle) + rowDy * std::cos(angle);
    cairo_matrix_t shear = {1, 0, along / across, 1, 0, 0};
    cairo_transform(cr, &shear);
    roundedRect(cr, -16, -14, 130, across + 28, 6);
    cairo_restore(cr);
    fillIron(cr, bx(470), by(240), bx(600), by(350), 0x262a2a);
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    cairo_rotate(cr, angle);
    cairo_transform(cr, &shear);
    roundedRect(cr, -16, -14, 130, across + 28, 6);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.75, 0.8, 0.78, 0.5);
    cairo_stroke(cr);
    for (const auto& lamp : LAMPS)
        drawSocket(cr, lamp[0], lamp[1]);
    // The buttons' wells on a raised block.
    roundedRect(cr, bx(598), by(238), 90, 104, 8);
    fillIron(cr, bx(598), by(238), bx(688), by(342), 0x3a4240);
    for (const auto& b : BUTTONS) {
        cairo_arc(cr, bx(b[0]), by(b[1]) + 1, BUTTON_R + 3, 0, 2 * M_PI);
        radialFill(cr, bx(b[0]), by(b[1]) + 1, BUTTON_R + 3, rgb(0x0c0e0e), rgb(0x50585a));
    }
    addGrain(c, Rng::seedOf("c09_bomb"), 0.03);
    return c;
}

// The hatch's door: a riveted plate with a grab handle and hazard edge.
Canvas drawDoor()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const double l = bx(HATCH_L) - 6, t = by(HATCH_T) - 3, w = HATCH_R - HATCH_L + 12, h = HATCH_B - HATCH_T + 6;
    cairo_rectangle(cr, l, t, w, h);
    fillIron(cr, l, t, l + w, t + h, 0x4e5c54);
    // Raised cross panels.
    for (int k = 0; k < 2; ++k) {
        roundedRect(cr, l + 18 + k * (w / 2 - 6), t + 16, w / 2 - 30, h - 54, 6);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
    }
    hazardBand(cr, l, t + h - 26, w, 14);
    for (double x = l + 10; x < l + w; x += 34) {
        drawRivet(cr, x, t + 7, 3.2);
        drawRivet(cr, x, t + h - 6, 3.2);
    }
    // The handle, right of centre, with its shadow.
    const double hx = l + w * 0.5, hy = t + h * 0.42;
    roundedRect(cr, hx - 38, hy - 6, 76, 14, 7);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    roundedRect(cr, hx - 40, hy - 9, 80, 12, 6);
    fillBrass(cr, hy - 9, hy + 3);
    addGrain(c, Rng::seedOf("c09_bomb_door"), 0.04);
    return c;
}

// A lamp: a glass lens seen a little from below; lit colours glow.
Canvas drawLamp(const std::string& look)
{
    Canvas c(LAMP_W, LAMP_H);
    cairo_t* cr = c.cr();
    const double cx = LAMP_W / 2.0, cy = LAMP_H / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.88);
    cairo_arc(cr, 0, 0, 7.6, 0, 2 * M_PI);
    cairo_restore(cr);
    if (look == "black") {
        radialFill(cr, cx, cy, 8, rgb(0x3a3f44), rgb(0x050607));
    } else if (look == "white") {
        radialFill(cr, cx, cy, 8, rgb(0xffffff), rgb(0xa8b0b8));
    } else {
        int hex = COLOURS[0];
        for (int k = 0; k < 4; ++k)
            if (look == COLOUR_NAMES[k])
                hex = COLOURS[k];
        radialFill(cr, cx, cy, 8, shade(rgb(hex), 1.9), shade(rgb(hex), 0.75));
    }
    // The glint.
    cairo_arc(cr, cx - 2.4, cy - 2.2, 1.8, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, look == "black" ? 0.35 : 0.85);
    cairo_fill(cr);
    return c;
}

// A domed colour button in its well; pressed, it sinks and glows.
Canvas drawButton(int colour, bool pressed)
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const double x = bx(BUTTONS[colour][0]), y = by(BUTTONS[colour][1]) + (pressed ? 1.5 : 0);
    const Rgba base = rgb(COLOURS[colour]);
    if (!pressed) {
        cairo_arc(cr, x + 1, y + 3, BUTTON_R, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_fill(cr);
    }
    cairo_arc(cr, x, y, BUTTON_R, 0, 2 * M_PI);
    radialFill(cr, x, y, BUTTON_R, shade(base, pressed ? 2.0 : 1.55), shade(base, pressed ? 0.9 : 0.5));
    cairo_arc(cr, x, y, BUTTON_R - 0.8, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x - 5, y - 7);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, pressed ? 5 : 7, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.45 : 0.7);
    cairo_fill(cr);
    return c;
}

// The shutter over the buttons while they are off: a slatted steel cover.
Canvas drawShutter()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const double l = bx(600), t = by(240), w = 86, h = 100;
    roundedRect(cr, l, t, w, h, 7);
    fillIron(cr, l, t, l + w, t + h, 0x2e3432);
    for (double y = t + 8; y < t + h - 6; y += 11) {
        roundedRect(cr, l + 6, y, w - 12, 7, 3);
        fillIron(cr, l + 6, y, l + 6, y + 7, 0x5a6462);
    }
    for (double x : {l + 5, l + w - 5})
        for (double y : {t + 5, t + h - 5})
            drawRivet(cr, x, y, 2.6);
    return c;
}

// The charge defused: a burst of sparks in a cloud of grey smoke over the
// panel.
Canvas drawPuff()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    Rng rng(Rng::seedOf("c09_bomb_kaboom"));
    const double cx = bx(550), cy = by(295);
    // Sparks behind the cloud.
    cairo_set_line_width(cr, 2.2);
    for (int k = 0; k < 26; ++k) {
        const double a = rng.range(0, 2 * M_PI), r0 = rng.range(30, 50), r1 = rng.range(80, 125);
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a) * 0.7);
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a) * 0.7);
        cairo_set_source_rgba(cr, 1, rng.range(0.6, 0.9), 0.2, 0.9);
        cairo_stroke(cr);
    }
    Canvas cloud(BOARD_W, BOARD_H);
    for (int k = 0; k < 22; ++k) {
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0, 55);
        const double px = cx + d * std::cos(a) * 1.5, py = cy + d * std::sin(a) * 0.8, r = rng.range(22, 40);
        cairo_arc(cloud.cr(), px, py, r, 0, 2 * M_PI);
        const double g = rng.range(0.55, 0.85);
        radialFill(cloud.cr(), px, py, r, Rgba{g + 0.12, g + 0.12, g + 0.1, 0.95}, Rgba{g * 0.6, g * 0.6, g * 0.6, 0.85});
    }
    blur(cloud, 2);
    c.draw(cloud, 0, 0);
    addGrain(c, Rng::seedOf("c09_bomb_kaboom"), 0.03);
    return c;
}

// bombcasing NAME: untrimmed, since its size places the board.
void paintCasing(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawCasing());
}

// bombpanel NAME: the bench with the panel, opaque over the whole board.
void paintPanel(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawPanel(), PictureFormat{true, 90, false});
}

// bombdoor NAME
void paintDoor(Job& job, const Entry& e)
{
    job.out->writeTrimmed(e.name, drawDoor());
}

// bomblamp NAME look=white|black|blue|green|red|yellow
void paintLamp(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawLamp(e.str("look")));
}

int colourOf(const Entry& e)
{
    for (int k = 0; k < 4; ++k)
        if (e.str("colour") == COLOUR_NAMES[k])
            return k;
    e.fail("colour must be blue, green, red or yellow");
}

// bombbutton NAME colour=C [pressed]
void paintButton(Job& job, const Entry& e)
{
    const bool pressed = std::find(e.words.begin(), e.words.end(), "pressed") != e.words.end();
    job.out->writeTrimmed(e.name, drawButton(colourOf(e), pressed));
}

// bombshutter NAME
void paintShutter(Job& job, const Entry& e)
{
    job.out->writeTrimmed(e.name, drawShutter());
}

// bombpuff NAME
void paintPuff(Job& job, const Entry& e)
{
    job.out->writeTrimmed(e.name, drawPuff());
}

// bombhint NAME w=W h=H: the solved panel, every lamp green, the buttons up,
// cut round the hatch and fitted into W x H.
void paintHint(Job& job, const Entry& e)
{
    Canvas full(BOARD_W, BOARD_H);
    full.draw(drawPanel(), 0, 0);
    const Canvas lamp = drawLamp("green");
    for (const auto& l : LAMPS)
        full.draw(lamp, bx(l[0]), by(l[1]));
    for (int k = 0; k < 4; ++k)
        full.draw(drawButton(k, false), 0, 0);
    full.draw(drawCasing(), 0, 0);
    const double margin = 24, l = bx(HATCH_L) - margin, t = by(HATCH_T) - margin;
    const double cw = HATCH_R - HATCH_L + 2 * margin, ch = HATCH_B - HATCH_T + 2 * margin;
    job.out->writePicture(e.name, fitInto(full, l, t, l + cw, t + ch, e.integer("w"), e.integer("h")));
}

}  // namespace

void addBombPainters(PainterTable& table)
{
    table["bombcasing"] = paintCasing;
    table["bombpanel"] = paintPanel;
    table["bombdoor"] = paintDoor;
    table["bomblamp"] = paintLamp;
    table["bombbutton"] = paintButton;
    table["bombshutter"] = paintShutter;
    table["bombpuff"] = paintPuff;
    table["bombhint"] = paintHint;
}

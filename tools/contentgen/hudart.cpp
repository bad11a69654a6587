// The play screen's frame and HUD: wallpaper, the left panel, the outer
// frame, the case clock with its hands, digits and gears, the hint pipe,
// the hat indicator and the puzzles' cover over the hint socket. Positions
// follow the HUD layout of the play screens: the clock face is centred on
// (89, 85), the panel is 180 pixels wide.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const double CLOCK_X = 89, CLOCK_Y = 85, CLOCK_R = 66;

// wallpaper NAME: dark panelled wood behind every play screen.
void paintWallpaper(Job& job, const Entry& e)
{
    Canvas out(800, 600);
    Canvas wood = woodTexture(800, 600, Rng::seedOf(e.name), rgb(0x4a2a15), true);
    out.draw(wood, 0, 0);
    cairo_t* cr = out.cr();
    for (int i = 0; i < 5; ++i) {
        const double x = 190 + i * 125;
        roundedRect(cr, x, 30, 105, 540, 6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_fill(cr);
        roundedRect(cr, x + 1.5, 31.5, 105, 540, 6);
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.08);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    vignette(out, 0.5);
    job.out->writePicture(e.name, out, formatOf(e, true));
}

// The left HUD panel on the 800 x 600 screen, as the picture of that name
// draws it: leather with brass trim, a parchment slip for the instructions
// and sockets for score, hat and hints; hintSocket false leaves the hint
// counter's socket out.
Canvas drawLevelBack(const std::string& name, bool hintSocket = true)
{
    Canvas out(800, 600);
    cairo_t* cr = out.cr();
    const uint64_t seed = Rng::seedOf(name);
    Canvas leather = leatherTexture(180, 600, seed, rgb(0x3b2414));
    cairo_rectangle(cr, 0, 0, 178, 600);
    fillWithTexture(cr, leather, 0, 0);
    cairo_new_path(cr);
    // Brass rail on the right edge.
    cairo_rectangle(cr, 170, 0, 10, 600);
    cairo_pattern_t* p = cairo_pattern_create_linear(170, 0, 180, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.32, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.96, 0.82, 0.48);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.28, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int y = 20; y < 600; y += 80)
        drawRivet(cr, 175, y, 2.6);
    // Parchment slip for the instructions (label at 29,195, 115 wide).
    Canvas paper = parchmentTexture(140, 245, seed ^ 9, rgb(0xead6a6));
    roundedRect(cr, 18, 186, 140, 245, 4);
    fillWithTexture(cr, paper, 18, 186);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The slip's ink colour does not suit light text: darken it to a card.
    roundedRect(cr, 18, 186, 140, 245, 4);
    cairo_set_source_rgba(cr, 0.14, 0.08, 0.03, 0.86);
    cairo_fill(cr);
    drawRule(out, 88, 200, 110);
    // Sockets: score plate, hat nook, hint counter, buttons row.
    for (const double* box : {(const double[]){12, 450, 156, 36}, (const double[]){6, 488, 164, 58},
                              (const double[]){8, 550, 166, 46}}) {
        if (!hintSocket && box[1] == 488)
            continue;
        roundedRect(cr, box[0], box[1], box[2], box[3], 6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.85, 0.65, 0.3, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return out;
}

// levelback NAME: the left HUD panel.
void paintLevelBack(Job& job, const Entry& e)
{
    job.out->writeTrimmed(e.name, drawLevelBack(e.name));
}

// hudmask NAME ground=PANEL at=X,Y w=W h=H clear=L:T:R:B[,...] [bare]: the
// part of the panel picture PANEL (a levelback) that lies under the screen
// rectangle at X,Y of W x H, see-through over the clear rectangles (screen
// pixels, right and bottom excluded). Laid over a HUD it hides what the
// panel's sockets hold there, except in the clear windows; "bare" hides the
// hint counter's socket itself as well.
void paintHudMask(Job& job, const Entry& e)
{
    double x = 0, y = 0;
    if (sscanf(e.str("at").c_str(), "%lf,%lf", &x, &y) != 2)
        e.fail("at= must be X,Y");
    const int w = e.integer("w"), h = e.integer("h");
    const bool bare = std::find(e.words.begin(), e.words.end(), "bare") != e.words.end();
    Canvas out = drawLevelBack(e.str("ground"), !bare).crop(static_cast<int>(x), static_cast<int>(y), w, h);
    cairo_t* cr = out.cr();
    const std::vector<std::string> clear = e.has("clear") ? e.list("clear") : std::vector<std::string>();
    for (const std::string& rect : clear) {
        double l = 0, t = 0, r = 0, b = 0;
        if (sscanf(rect.c_str(), "%lf:%lf:%lf:%lf", &l, &t, &r, &b) != 4 || r <= l || b <= t)
            e.fail("clear= takes rectangles L:T:R:B separated by commas, got \"" + rect + "\"");
        cairo_rectangle(cr, l - x, t - y, r - l, b - t);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    job.out->writePicture(e.name, out);
}

// The bar of one side ("top", "right", "bottom") around the play area.
void drawOuterBar(cairo_t* cr, const std::string& side)
{
    double x = 175, y = 0, w = 625, h = 10;
    if (side == "right") {
        x = 790;
        w = 10;
        h = 600;
    } else if (side == "bottom") {
        y = 590;
    }
    cairo_rectangle(cr, x, y, w, h);
    const bool vertical = side == "right";
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                  : cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.28, 0.08);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.95, 0.8, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.4, 0.24, 0.06);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// outerframe NAME side=top|right|bottom: the bars around the play area.
void paintOuterFrame(Job& job, const Entry& e)
{
    Canvas out(800, 600);
    const std::string side = e.str("side");
    if (side != "top" && side != "right" && side != "bottom")
        e.fail("side= is top, right or bottom");
    drawOuterBar(out.cr(), side);
    job.out->writeTrimmed(e.name, out);
}

void gearPath(cairo_t* cr, double cx, double cy, double r, int teeth, double angle)
{
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = angle + i * M_PI * 2 / (teeth * 4);
        const double rr = (i % 4 == 1 || i % 4 == 2) ? r : r * 0.84;
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.3, 0, -2 * M_PI);
}

void drawGear(cairo_t* cr, double cx, double cy, double r, int teeth, double angle)
{
    gearPath(cr, cx, cy, r, teeth, angle);
    fillBrass(cr, cy - r, cy + r, 0.85);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.03, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = angle + k * M_PI / 2;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// clock NAME: the case clock's face, centred on (89, 85), with a window
// for the mm:ss digits below its centre.
void paintClock(Job& job, const Entry& e)
{
    Canvas out(180, 180);
    cairo_t* cr = out.cr();
    cairo_arc(cr, CLOCK_X, CLOCK_Y, CLOCK_R + 10, 0, 2 * M_PI);
    fillBrass(cr, CLOCK_Y - CLOCK_R - 10, CLOCK_Y + CLOCK_R + 10);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, CLOCK_X, CLOCK_Y, CLOCK_R, 0, 2 * M_PI);
    Canvas face = parchmentTexture(180, 180, Rng::seedOf(e.name), rgb(0xf2e4c2));
    fillWithTexture(cr, face, 0, 0);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.06, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 60; ++i) {
        const double a = i * M_PI / 30;
        const double r0 = i % 5 ? CLOCK_R - 6 : CLOCK_R - 11;
        cairo_move_to(cr, CLOCK_X + std::sin(a) * r0, CLOCK_Y - std::cos(a) * r0);
        cairo_line_to(cr, CLOCK_X + std::sin(a) * (CLOCK_R - 2), CLOCK_Y - std::cos(a) * (CLOCK_R - 2));
        cairo_set_line_width(cr, i % 5 ? 1 : 2.4);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.04, 1);
        cairo_stroke(cr);
    }
    TextStyle numeral;
    numeral.face = "serif-bold";
    numeral.size = 14;
    numeral.fill = rgb(0x3a1e0a);
    const char* numerals[] = {"XII", "III", "VI", "IX"};
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        const double r = CLOCK_R - 22;
        if (i == 2)
            continue;  // the digit window sits there
        drawTextBlock(out, numeral, numerals[i], CLOCK_X + std::sin(a) * r, CLOCK_Y - std::cos(a) * r, Align::Centre);
    }
    // Brass bezel of the digit window (digits at 65..118, 147..161).
    roundedRect(cr, 58, 142, 64, 24, 4);
    fillBrass(cr, 142, 166);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    job.out->writePicture(e.name, out);
}

// hand NAME length=L width=W hotx=X hoty=Y: a clock hand pointing up, to
// turn about (X, Y).
void paintHand(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const double hx = e.num("hotx"), hy = e.num("hoty");
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    cairo_move_to(cr, hx, 1);
    cairo_curve_to(cr, hx + w * 0.45, hy * 0.45, hx + w * 0.3, hy - 4, hx + 2, hy);
    cairo_line_to(cr, hx + 1.5, h - 2);
    cairo_line_to(cr, hx - 1.5, h - 2);
    cairo_line_to(cr, hx - 2, hy);
    cairo_curve_to(cr, hx - w * 0.3, hy - 4, hx - w * 0.45, hy * 0.45, hx, 1);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.12, 0.07, 0.04);
    cairo_fill(cr);
    cairo_arc(cr, hx, hy, std::min(w / 2.0 - 0.5, 4.5), 0, 2 * M_PI);
    fillBrass(cr, hy - 5, hy + 5);
    job.out->writePicture(e.name, out);
}

// digits PREFIX w=W h=H [ground=RRGGBB]: "PREFIX0" .. "PREFIX9" and the
// "a" pictures shown while a digit turns over (lit and slightly raised).
// With a ground each digit stands on an opaque cell of that colour (one
// pixel in from the sides, two from the top, one from the bottom), so that
// a digit drawn over another hides it: a puzzle's hint count stands over
// the count of the scene below, which is not redrawn while the puzzle runs.
void paintDigits(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    double ground[4] = {0, 0, 0, 0};
    if (e.has("ground"))
        e.colour("ground", ground);
    for (int flip = 0; flip < 2; ++flip) {
        for (int d = 0; d <= 9; ++d) {
            Canvas out(w, h);
            if (e.has("ground")) {
                cairo_rectangle(out.cr(), 1, 2, w - 2, h - 3);
                cairo_set_source_rgba(out.cr(), ground[0], ground[1], ground[2], 1);
                cairo_fill(out.cr());
            }
            TextStyle style;
            style.face = "sans-semibold";
            style.size = h * 1.0;
            style.fill = flip ? rgb(0xfff2c0) : rgb(0xf0d080);
            if (flip) {
                style.shadow = rgb(0xffb030, 0.8);
                style.shadowOffset = 0.6;
            }
            drawTextBlock(out, style, std::to_string(d), w / 2.0, h / 2.0 - (flip ? 1 : 0), Align::Centre);
            job.out->writePicture(e.name + std::to_string(d) + (flip ? "a" : ""), out);
        }
    }
}

// colon NAME w=W h=H: the colon between minutes and seconds.
void paintColon(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    cairo_set_source_rgb(cr, 0.94, 0.82, 0.5);
    cairo_arc(cr, w / 2.0, h * 0.38, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, w / 2.0, h * 0.68, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    job.out->writePicture(e.name, out);
}

// window NAME w=W h=H [fill]: a brass frame with a clear window (masks over
// digits); with "fill" the window is a dark plate instead (behind digits).
void paintWindow(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    const bool fill = std::find(e.words.begin(), e.words.end(), "fill") != e.words.end();
    if (fill) {
        roundedRect(cr, 0, 0, w, h, 2);
        cairo_set_source_rgb(cr, 0.1, 0.06, 0.03);
        cairo_fill(cr);
    } else {
        roundedRect(cr, 0, 0, w, h, 4);
        roundedRect(cr, 3, 3, w - 6, h - 6, 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillBrass(cr, 0, h);
        cairo_new_path(cr);
        // Glass glint.
        cairo_rectangle(cr, 3, 3, w - 6, (h - 6) * 0.4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
    }
    job.out->writePicture(e.name, out);
}

// pipe NAME w=W h=H [tilt=DEG]: a briar pipe, the hint symbol.
void drawPipe(cairo_t* cr, double w, double h)
{
    // Bowl on the left, stem to the right.
    cairo_save(cr);
    cairo_move_to(cr, w * 0.05, h * 0.18);
    cairo_line_to(cr, w * 0.38, h * 0.18);
    cairo_curve_to(cr, w * 0.4, h * 0.7, w * 0.36, h * 0.95, w * 0.22, h * 0.95);
    cairo_curve_to(cr, w * 0.08, h * 0.95, w * 0.04, h * 0.7, w * 0.05, h * 0.18);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.4, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.15, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.62, 0.3, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.12, 0.05);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.15, 0.06, 0.02);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.215, h * 0.2);
    cairo_scale(cr, w * 0.16, h * 0.06);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.04, 0.02);
    cairo_fill(cr);
    // Stem with a brass band.
    cairo_move_to(cr, w * 0.34, h * 0.62);
    cairo_curve_to(cr, w * 0.6, h * 0.72, w * 0.8, h * 0.52, w * 0.97, h * 0.38);
    cairo_set_line_width(cr, h * 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.12, 0.07, 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.44, h * 0.655, h * 0.075, 0, 2 * M_PI);
    fillBrass(cr, h * 0.58, h * 0.73);
    cairo_restore(cr);
}

void paintPipe(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas out(w, h);
    drawPipe(out.cr(), w, h);
    job.out->writePicture(e.name, out);
}

// pipebutton PREFIX w=W h=H: the hint button: a pipe on a brass plate, in
// the states normal (PREFIX), pushed (_dn) and highlighted (_ov).
void paintPipeButton(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas face(w, h);
    cairo_t* cr = face.cr();
    roundedRect(cr, 4, 4, w - 8, h - 8, 10);
    fillBrass(cr, 4, h - 4);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 1);
    cairo_stroke(cr);
    roundedRect(cr, 8, 8, w - 16, h - 16, 7);
    cairo_set_source_rgb(cr, 0.3, 0.1, 0.07);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 12, 11);
    drawPipe(cr, w - 24, h - 20);
    cairo_restore(cr);
    job.out->writePicture(e.name, face);
    job.out->writePicture(e.name + "_dn", stateOf(face, ButtonState::Pressed));
    job.out->writePicture(e.name + "_ov", stateOf(face, ButtonState::High));
}

// hat NAME w=W h=H style=shadow|gold|stamp|spot: the case's hidden hat.
void drawBowler(cairo_t* cr, double w, double h)
{
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.72);
    cairo_save(cr);
    cairo_scale(cr, w * 0.48, h * 0.16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w * 0.3, 0);
    cairo_curve_to(cr, -w * 0.32, -h * 0.75, w * 0.32, -h * 0.75, w * 0.3, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void paintHat(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const std::string style = e.str("style");
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    drawBowler(cr, w, h);
    if (style == "shadow") {
        cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.55);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.8, 0.6, 0.3, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, (const double[]){3, 2}, 2, 0);
        cairo_stroke(cr);
    } else if (style == "gold") {
        fillGold(cr, 0, h);
        cairo_set_source_rgb(cr, 0.3, 0.16, 0.02);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.21, h * 0.62);
        cairo_curve_to(cr, w * 0.4, h * 0.68, w * 0.6, h * 0.68, w * 0.79, h * 0.62);
        cairo_set_line_width(cr, h * 0.08);
        cairo_set_source_rgb(cr, 0.45, 0.08, 0.06);
        cairo_stroke(cr);
    } else if (style == "stamp" || style == "spot") {
        // An inked stamp on the page: a ring with the hat inside. The spot
        // is the same stamp blind-pressed into the paper, so faint that no
        // empty frame shows. centre=X:Y radius=R place the ring on the
        // picture (the case book keeps it in its page's corner).
        const bool inked = style == "stamp";
        const double alpha = inked ? 0.85 : 0.07;
        double cx = w / 2.0, cy = h / 2.0;
        if (e.has("centre") && sscanf(e.str("centre").c_str(), "%lf:%lf", &cx, &cy) != 2)
            e.fail("centre= takes X:Y");
        const double r = e.num("radius", std::min(w, h) / 2.0 - 3);
        if (cx - r < 1 || cy - r < 1 || cx + r > w - 1 || cy + r > h - 1)
            e.fail("the ring must lie inside the picture");
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, inked ? 0.55 : 0.35, inked ? 0.08 : 0.18, 0.06, alpha);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx - r * 0.65, cy - r * 0.65);
        drawBowler(cr, r * 1.3, r * 1.3);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        e.fail("style= is shadow, gold, stamp or spot");
    }
    job.out->writePicture(e.name, out);
}

// smoke NAME size=N: a soft puff for particles.
void paintSmoke(Job& job, const Entry& e)
{
    const int n = e.integer("size");
    Noise noise(Rng::seedOf(e.name));
    Canvas out = makeTexture(n, n, [&](double x, double y) {
        const double dx = (x - n / 2.0) / (n / 2.0), dy = (y - n / 2.0) / (n / 2.0);
        const double d = std::sqrt(dx * dx + dy * dy);
        const double fall = std::max(0.0, 1 - d);
        const double puff = noise.fbm(x / 8.0, y / 8.0, 3);
        Rgba c = rgb(0xe8e4dc);
        c.a = std::clamp(fall * fall * (0.5 + puff), 0.0, 1.0) * e.num("alpha", 0.8);
        return c;
    });
    job.out->writePicture(e.name, out);
}

// gears NAME frames=N: the turning gears beside the clock, one picture per
// frame (NAME_01 ..), on the clock's 180 x 180 canvas.
void paintGears(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    for (int f = 0; f < frames; ++f) {
        Canvas out(180, 180);
        cairo_t* cr = out.cr();
        const double t = f * 2 * M_PI / frames;
        drawGear(cr, 150, 150, 24, 12, t / 12 * 2);
        drawGear(cr, 160, 112, 14, 8, -t / 8 * 2 + 0.2);
        drawGear(cr, 22, 155, 18, 10, -t / 10 * 2);
        job.out->writePicture(e.name + frameSuffix("_", f + 1), out);
    }
}

// burst PREFIX frames=N size=S colour=RRGGBB style=ring|pulse|sparks:
// frames of a glow or spark burst (PREFIX01 ..).
void paintBurst(Job& job, const Entry& e)
{
    const int frames = e.integer("frames"), n = e.integer("size");
    const std::string style = e.str("style");
    double c[4];
    e.colour("colour", c);
    Rng rng(Rng::seedOf(e.name));
    std::vector<double> angles, speeds;
    for (int k = 0; k < 18; ++k) {
        angles.push_back(rng.range(0, 2 * M_PI));
        speeds.push_back(rng.range(0.5, 1.0));
    }
    for (int f = 0; f < frames; ++f) {
        const double t = (f + 1.0) / frames;
        Canvas out(n, n);
        cairo_t* cr = out.cr();
        const double cx = n / 2.0, cy = n / 2.0;
        if (style == "ring" || style == "pulse") {
            const double r = style == "ring" ? n * (0.2 + 0.28 * t) : n * 0.42;
            const double a = style == "ring" ? 1 - t * 0.6 : 0.25 + 0.5 * std::sin(t * M_PI);
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.3, cx, cy, r);
            cairo_pattern_add_color_stop_rgba(p, 0, c[0], c[1], c[2], 0);
            cairo_pattern_add_color_stop_rgba(p, 0.7, c[0], c[1], c[2], a);
            cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        } else {
            for (size_t k = 0; k < angles.size(); ++k) {
                const double d = n * 0.45 * t * speeds[k];
                const double x = cx + std::cos(angles[k]) * d, y = cy + std::sin(angles[k]) * d;
                cairo_arc(cr, x, y, 3.5 * (1 - t) + 1, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, c[0], c[1], c[2], 1 - t * 0.8);
                cairo_fill(cr);
            }
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, n * 0.3 * t + 4);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8 * (1 - t));
            cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        }
        job.out->writePicture(e.name + frameSuffix("", f + 1), out);
    }
}

}  // namespace

Canvas drawPlayFrame()
{
    Canvas out = drawLevelBack("levelback");
    for (const char* side : {"top", "right", "bottom"})
        drawOuterBar(out.cr(), side);
    return out;
}

void addHudPainters(PainterTable& table)
{
    table["wallpaper"] = paintWallpaper;
    table["levelback"] = paintLevelBack;
    table["hudmask"] = paintHudMask;
    table["outerframe"] = paintOuterFrame;
    table["clock"] = paintClock;
    table["hand"] = paintHand;
    table["digits"] = paintDigits;
    table["colon"] = paintColon;
    table["window"] = paintWindow;
    table["pipe"] = paintPipe;
    table["pipebutton"] = paintPipeButton;
    table["hat"] = paintHat;
    table["smoke"] = paintSmoke;
    table["gears"] = paintGears;
    table["burst"] = paintBurst;
}

// The telegraph puzzle's art: a mahogany operator's panel with a brass code
// window where the tiles rise, the bezel drawn over them, the two sounder
// keys, the enamel tiles, and the hint card with the whole message.
//
//   morsepanel NAME w=W h=H window=L:T:R:B keys=X:Y,X:Y key=W:H
//   morsebezel NAME w=W h=H window=L:T:R:B shift=X:Y
//   morsekey NAME w=W h=H look=normal|pushed|disabled
//   morsetile NAME w=W h=H shape=dot|dash colour=ivory|green|red
//   morsehint NAME w=W h=H code=-.,---,.--,..,-. letters=NOWIN
//
// Coordinates are the panel picture's own; the bezel is drawn at the
// panel's corner plus shift, so its window is given in the panel's pixels.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

std::vector<std::pair<double, double>> pointsOf(const Entry& e, const std::string& key)
{
    std::vector<std::pair<double, double>> out;
    for (const std::string& item : e.list(key)) {
        std::istringstream in(item);
        double x, y;
        char sep;
        if (!(in >> x >> sep >> y))
            e.fail(key + ": \"" + item + "\" is not X:Y");
        out.push_back({x, y});
    }
    return out;
}

void pairOf(const Entry& e, const std::string& key, double* a, double* b)
{
    std::istringstream in(e.str(key));
    char sep;
    if (!(in >> *a >> sep >> *b))
        e.fail(key + " must be A:B");
}

// A brass plate with a bevel: light on the top-left edge, dark below.
void brassPlate(cairo_t* cr, double x, double y, double w, double h, double r)
{
    roundedRect(cr, x, y, w, h, r);
    fillBrass(cr, y, y + h);
    cairo_new_path(cr);
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, r - 1.5));
    cairo_set_source_rgba(cr, 1, 0.95, 0.75, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// The dot or dash glyph, centred on (cx, cy), size s.
void drawSymbol(cairo_t* cr, bool dash, double cx, double cy, double s)
{
    if (dash) {
        roundedRect(cr, cx - s * 0.36, cy - s * 0.09, s * 0.72, s * 0.18, s * 0.08);
    } else {
        cairo_arc(cr, cx, cy, s * 0.13, 0, 2 * M_PI);
    }
    cairo_fill(cr);
}

// The little sounder and key in brass on a walnut base, as decoration.
void drawTelegraphKey(cairo_t* cr, double x, double y, double w)
{
    const double h = w * 0.42;
    // Base.
    roundedRect(cr, x, y + h * 0.55, w, h * 0.45, 6);
    fillWithTexture(cr, woodTexture(static_cast<int>(w), static_cast<int>(h), 77, rgb(0x3a1f0e), false), x, y);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Pillars and the lever.
    for (double px : {x + w * 0.18, x + w * 0.62}) {
        cairo_rectangle(cr, px, y + h * 0.3, w * 0.07, h * 0.27);
        fillBrass(cr, y + h * 0.3, y + h * 0.57);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, x + w * 0.1, y + h * 0.36);
    cairo_line_to(cr, x + w * 0.84, y + h * 0.22);
    cairo_line_to(cr, x + w * 0.84, y + h * 0.3);
    cairo_line_to(cr, x + w * 0.1, y + h * 0.44);
    cairo_close_path(cr);
    fillBrass(cr, y + h * 0.2, y + h * 0.45);
    cairo_new_path(cr);
    // The knob.
    cairo_save(cr);
    cairo_translate(cr, x + w * 0.88, y + h * 0.22);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, w * 0.09, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w * 0.86, y + h * 0.17, 1, x + w * 0.88, y + h * 0.22, w * 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.4, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.04, 0.04);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The spring and contact screw.
    cairo_set_source_rgba(cr, 0.75, 0.6, 0.3, 1);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 5; ++i) {
        const double sx = x + w * 0.42 + i * 3;
        cairo_move_to(cr, sx, y + h * 0.4);
        cairo_line_to(cr, sx + 3, y + h * 0.55);
    }
    cairo_stroke(cr);
    drawRivet(cr, x + w * 0.21, y + h * 0.3, 3);
    drawRivet(cr, x + w * 0.65, y + h * 0.27, 3);
}

// The sounder that clicks out the incoming signal, as decoration: two coils
// under a brass armature on a walnut base, w wide from (x, y).
void drawSounder(cairo_t* cr, double x, double y, double w)
{
    const double h = w * 0.9;
    roundedRect(cr, x, y + h * 0.7, w, h * 0.3, 5);
    fillWithTexture(cr, woodTexture(static_cast<int>(w), static_cast<int>(h), 78, rgb(0x3a1f0e), false), x, y);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The coils: copper windings between brass caps.
    for (double cx : {x + w * 0.3, x + w * 0.62}) {
        const double cw = w * 0.22;
        cairo_rectangle(cr, cx - cw / 2, y + h * 0.36, cw, h * 0.34);
        cairo_pattern_t* copper = cairo_pattern_create_linear(cx - cw / 2, 0, cx + cw / 2, 0);
        cairo_pattern_add_color_stop_rgb(copper, 0, 0.45, 0.2, 0.08);
        cairo_pattern_add_color_stop_rgb(copper, 0.45, 0.85, 0.5, 0.28);
        cairo_pattern_add_color_stop_rgb(copper, 1, 0.35, 0.15, 0.06);
        cairo_set_source(cr, copper);
        cairo_fill(cr);
        cairo_pattern_destroy(copper);
        cairo_set_source_rgba(cr, 0.25, 0.1, 0.03, 0.6);
        cairo_set_line_width(cr, 0.8);
        for (double wy = y + h * 0.38; wy < y + h * 0.7; wy += 3) {
            cairo_move_to(cr, cx - cw / 2, wy);
            cairo_line_to(cr, cx + cw / 2, wy);
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - cw / 2 - 2, y + h * 0.32, cw + 4, h * 0.05);
        fillBrass(cr, y + h * 0.32, y + h * 0.37);
        cairo_new_path(cr);
    }
    // The pillar and the armature lever across the coils.
    cairo_rectangle(cr, x + w * 0.82, y + h * 0.18, w * 0.08, h * 0.52);
    fillBrass(cr, y + h * 0.18, y + h * 0.7);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + w * 0.12, y + h * 0.22, w * 0.78, h * 0.07);
    fillBrass(cr, y + h * 0.22, y + h * 0.29);
    cairo_new_path(cr);
    drawRivet(cr, x + w * 0.86, y + h * 0.25, 3);
}

// morsepanel: the board under everything.
void paintPanel(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Box win = e.box("window");
    double kw, kh;
    pairOf(e, "key", &kw, &kh);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf(e.name);

    // Mahogany cabinet with a brass inlay and rivets.
    drawWoodFrame(c, seed, rgb(0x4a1c10), MAHOGANY_OUTLINE, 16);
    roundedRect(cr, 14, 14, w - 28, h - 28, 10);
    cairo_set_line_width(cr, 2.5);
    cairo_pattern_t* inlay = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(inlay, 0, 0.95, 0.8, 0.45);
    cairo_pattern_add_color_stop_rgb(inlay, 1, 0.5, 0.32, 0.1);
    cairo_set_source(cr, inlay);
    cairo_stroke(cr);
    cairo_pattern_destroy(inlay);
    for (double x : {26.0, w - 26.0})
        for (double y : {26.0, h - 26.0})
            drawRivet(cr, x, y, 5);

    // The name plate.
    brassPlate(cr, w / 2.0 - 150, 34, 300, 46, 8);
    TextStyle title;
    title.face = "serif-bold";
    title.size = 24;
    title.fill = rgb(0x3a1a06);
    title.engraved = true;
    drawTextBlock(c, title, "TELEGRAPH OFFICE", w / 2.0, 57, Align::Centre);
    TextStyle small = inkStyle(14);
    small.fill = rgb(0xe6c98a);
    small.shadow = rgb(0x000000, 0.7);
    small.shadowOffset = 1;
    drawTextBlock(c, small, "Repeat the signal as it is sent", w / 2.0, 104, Align::Centre);

    // The code window: a dark recess with a paper tape behind it.
    cairo_rectangle(cr, win.l - 8, win.t - 8, win.r - win.l + 16, win.b - win.t + 60);
    cairo_set_source_rgb(cr, 0.06, 0.03, 0.02);
    cairo_fill(cr);
    Canvas tape = parchmentTexture(static_cast<int>(win.r - win.l), static_cast<int>(win.b - win.t + 40), seed ^ 5,
                                   rgb(0xcdb98a));
    cairo_rectangle(cr, win.l, win.t, win.r - win.l, win.b - win.t + 40);
    fillWithTexture(cr, tape, win.l, win.t);
    cairo_new_path(cr);
    // Ruled lines of the tape and its inner shadow.
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.15, 0.35);
    cairo_set_line_width(cr, 1);
    for (double y = win.t + 6; y < win.b + 40; y += 8) {
        cairo_move_to(cr, win.l, y + 0.5);
        cairo_line_to(cr, win.r, y + 0.5);
    }
    cairo_stroke(cr);
    drawInsetShadow(c, win.l, win.t, win.r - win.l, win.b - win.t + 40, 0, {4, 5, 4, 5}, 0.7, 5);

    // Key wells with their engraved signs: the dot key first, then the dash.
    const std::vector<std::pair<double, double>> keys = pointsOf(e, "keys");
    for (size_t k = 0; k < keys.size(); ++k) {
        const double x = keys[k].first, y = keys[k].second;
        roundedRect(cr, x - 6, y - 6, kw + 12, kh + 12, 26);
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.85);
        cairo_fill(cr);
        brassPlate(cr, x + kw / 2 - 34, y + kh + 12, 68, 26, 6);
        cairo_set_source_rgb(cr, 0.18, 0.09, 0.03);
        drawSymbol(cr, k == 1, x + kw / 2, y + kh + 25, 40);
    }
    // The sounder left of the keys and the operator's key right of them,
    // so that the row fills the panel from side to side.
    drawSounder(cr, 26, h - 215, 76);
    drawTelegraphKey(cr, w - 180, h - 205, 150);
    addGrain(c, seed, 0.025);
    vignette(c, 0.25);
    job.out->writePicture(e.name, c);
}

// morsebezel: the brass frame round the code window, over the tiles: its
// lower plate hides the tiles that have sunk.
void paintBezel(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Box win = e.box("window");
    double sx, sy;
    pairOf(e, "shift", &sx, &sy);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double l = win.l - sx, t = win.t - sy, r = win.r - sx, b = win.b - sy;
    // Frame with the window cut out, and the wide lower plate.
    cairo_new_path(cr);
    roundedRect(cr, l - 16, t - 14, r - l + 32, b - t + 70, 10);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillBrass(cr, t - 14, b + 56);
    cairo_new_path(cr);
    roundedRect(cr, l - 16, t - 14, r - l + 32, b - t + 70, 10);
    cairo_set_source_rgba(cr, 0.22, 0.12, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The window's chamfer: dark above, light below.
    cairo_rectangle(cr, l - 1, t - 1, r - l + 2, b - t + 2);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, l, b + 2);
    cairo_line_to(cr, r, b + 2);
    cairo_set_source_rgba(cr, 1, 0.92, 0.7, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Engraved graduation marks and screws on the lower plate.
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.05, 0.8);
    cairo_set_line_width(cr, 1);
    for (double x = l + 20; x < r - 4; x += 35) {
        cairo_move_to(cr, x + 0.5, b + 12);
        cairo_line_to(cr, x + 0.5, b + 22);
    }
    cairo_stroke(cr);
    TextStyle label = inkStyle(13);
    label.fill = rgb(0x3a1a06);
    label.engraved = true;
    drawTextBlock(c, label, "RECEIVED", (l + r) / 2, b + 38, Align::Centre);
    for (double x : {l - 6, r + 6})
        drawRivet(cr, x, b + 36, 4);
    job.out->writePicture(e.name, c);
}

// morsekey: one sounder key, a black bakelite cap in a brass collar.
void paintKey(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const std::string look = e.str("look");
    if (look != "normal" && look != "pushed" && look != "disabled")
        e.fail("look must be normal, pushed or disabled");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const bool pushed = look == "pushed", off = look == "disabled";
    const double r = h * 0.38;
    roundedRect(cr, 1, 1, w - 2, h - 2, r);
    fillBrass(cr, 0, h, off ? 0.6 : 1.0);
    roundedRect(cr, 1, 1, w - 2, h - 2, r);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The cap sits lower and darker when pressed.
    const double inset = 7, dy = pushed ? 3 : 0;
    roundedRect(cr, inset, inset + dy, w - 2 * inset, h - 2 * inset - (pushed ? 2 : 4), r - inset);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, inset, 0, h - inset);
    const double lift = off ? 0.5 : pushed ? 0.7 : 1.0;
    cairo_pattern_add_color_stop_rgb(p, 0, 0.32 * lift, 0.28 * lift, 0.26 * lift);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.1 * lift, 0.08 * lift, 0.08 * lift);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.03, 0.03);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (!pushed) {
        // The cap's gloss.
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, inset + h * 0.2);
        cairo_scale(cr, (w - 4 * inset) / 2.0, h * 0.1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, off ? 0.08 : 0.22);
        cairo_fill(cr);
    }
    if (off) {
        roundedRect(cr, 1, 1, w - 2, h - 2, r);
        cairo_set_source_rgba(cr, 0.25, 0.22, 0.2, 0.35);
        cairo_fill(cr);
    }
    job.out->writePicture(e.name, c);
}

Rgba tileColour(const std::string& colour, const Entry& e)
{
    if (colour == "ivory")
        return rgb(0xefe3c4);
    if (colour == "green")
        return rgb(0x7fc47a);
    if (colour == "red")
        return rgb(0xd9534a);
    e.fail("colour must be ivory, green or red");
    return Rgba();
}

// One enamel tile: the shape painted on it.
Canvas drawTile(int w, int h, bool dash, const Rgba& face)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, w - 2, h - 2, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgba top = shade(face, 1.15), bottom = shade(face, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.15, 0.08, 0.03, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundedRect(cr, 3, 3, w - 6, h * 0.4, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.06, 0.04);
    drawSymbol(cr, dash, w / 2.0, h / 2.0, w);
    return c;
}

// morsetile: centred on its position, so the picture's corner lies at minus
// half its size.
void paintTile(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const std::string shape = e.str("shape");
    if (shape != "dot" && shape != "dash")
        e.fail("shape must be dot or dash");
    job.out->writePicture(e.name, drawTile(w, h, shape == "dash", tileColour(e.str("colour"), e)));
    job.out->writeText(e.name + ".spec", "vcanvas " + std::to_string(w) + " " + std::to_string(h) + " " +
                                             std::to_string(-w / 2) + " " + std::to_string(-h / 2) + "\n");
}

// morsehint: the message keyed right, letter by letter, on a parchment card.
void paintHint(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const std::vector<std::string> code = e.list("code");
    const std::string letters = e.str("letters");
    if (code.size() != letters.size())
        e.fail("code= needs one group per letter");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, 8);
    fillWithTexture(cr, parchmentTexture(w, h, Rng::seedOf(e.name), rgb(0xead6a6)), 0, 0);
    cairo_new_path(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 6);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double tw = 17, th = 20, gap = 2, letterGap = 14;
    // Two rows: the first three letters, then the last two.
    const size_t split = 3;
    for (int row = 0; row < 2; ++row) {
        const size_t from = row ? split : 0, to = row ? code.size() : split;
        double width = 0;
        for (size_t i = from; i < to; ++i)
            width += code[i].size() * (tw + gap) + (i + 1 < to ? letterGap : 0);
        double x = (w - width) / 2;
        const double y = row ? h * 0.58 : h * 0.16;
        for (size_t i = from; i < to; ++i) {
            const double start = x;
            for (char s : code[i]) {
                c.draw(drawTile(static_cast<int>(tw), static_cast<int>(th), s == '-', rgb(0x7fc47a)), x, y);
                x += tw + gap;
            }
            TextStyle ink = inkStyle(18);
            ink.face = "serif-bold";
            drawTextBlock(c, ink, std::string(1, letters[i]), (start + x - gap) / 2, y + th + 16, Align::Centre);
            x += letterGap;
        }
    }
    job.out->writePicture(e.name, c);
}

}  // namespace

void addMorsePainters(PainterTable& table)
{
    table["morsepanel"] = paintPanel;
    table["morsebezel"] = paintBezel;
    table["morsekey"] = paintKey;
    table["morsetile"] = paintTile;
    table["morsehint"] = paintHint;
}

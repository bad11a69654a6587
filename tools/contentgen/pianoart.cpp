// The toy piano puzzle's art: the parlour panel behind it, the piano with
// its closed and its open music box, each ivory key at rest and pressed
// (with the ebony keys that lie over it), the jangle of a wrong note, and
// the hint: the open box with the tune written under it.
//
//   pianoroom NAME w=W h=H origin=X:Y table=Y
//   pianocase NAME w=W h=H keys=E0,..,E7 keybed=T:B lid=closed|open
//   pianokey NAME w=W h=H keys=.. keybed=T:B key=K look=up|down
//   pianojangle NAME w=W h=H keys=.. keybed=T:B look=up|down
//   pianohint NAME w=W h=H room=W:H origin=X:Y table=Y case=W:H keys=.. keybed=T:B tune=1,1,4,..
//
// The case, key and jangle pictures are layers of the case's size placed at
// the music box's corner (origin in the room picture); keys= are the edges
// of the seven click areas, keybed= their top and bottom.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

struct Keys {
    std::vector<double> edges;
    double top = 0, bottom = 0;
};

Keys keysOf(const Entry& e)
{
    Keys k;
    for (const std::string& edge : e.list("keys"))
        k.edges.push_back(atof(edge.c_str()));
    if (k.edges.size() != 8)
        e.fail("keys= needs the eight edges of seven keys");
    std::istringstream in(e.str("keybed"));
    char sep;
    if (!(in >> k.top >> sep >> k.bottom))
        e.fail("keybed must be T:B");
    return k;
}

void pairOf(const Entry& e, const std::string& key, double* a, double* b)
{
    std::istringstream in(e.str(key));
    char sep;
    if (!(in >> *a >> sep >> *b))
        e.fail(key + " must be A:B");
}

// The ebony keys sit between keys 0|1, 1|2, 3|4, 4|5 and 5|6.
const int BLACK_AFTER[] = {0, 1, 3, 4, 5};

void polishedWood(cairo_t* cr, double x, double y, double w, double h, uint64_t seed, const Rgba& base, bool vertical)
{
    fillWithTexture(cr, woodTexture(static_cast<int>(x + w + 2), static_cast<int>(y + h + 2), seed, base, vertical), 0,
                    0);
    // The French polish: a soft sheen from the top.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 0.9, 0.8, 0.22);
    cairo_pattern_add_color_stop_rgba(gloss, 0.35, 1, 0.9, 0.8, 0.04);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, gloss);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gloss);
}

void outline(cairo_t* cr, double width, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.01, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// One ivory key from l to r, pressed ones darker and dipped at the front.
void drawWhiteKey(cairo_t* cr, double l, double r, double top, double bottom, bool down)
{
    const double dip = down ? 4 : 0;
    // The gap between keys and the dark key bed behind a dipped front.
    cairo_rectangle(cr, l, top, r - l, bottom - top);
    cairo_set_source_rgb(cr, 0.07, 0.04, 0.03);
    cairo_fill(cr);
    roundedRect(cr, l + 1.2, top, r - l - 2.4, bottom - top - 2 - dip, 4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const double k = down ? 0.8 : 1.0;
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78 * k, 0.74 * k, 0.64 * k);
    cairo_pattern_add_color_stop_rgb(p, 0.08, 0.98 * k, 0.95 * k, 0.86 * k);
    cairo_pattern_add_color_stop_rgb(p, 0.85, 0.95 * k, 0.91 * k, 0.8 * k);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.82 * k, 0.77 * k, 0.66 * k);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.35, 0.28, 0.2, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Side shading and the ivory's faint grain.
    cairo_pattern_t* side = cairo_pattern_create_linear(l, 0, r, 0);
    cairo_pattern_add_color_stop_rgba(side, 0, 0, 0, 0, 0.18);
    cairo_pattern_add_color_stop_rgba(side, 0.15, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 0.85, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 1, 0, 0, 0, 0.22);
    cairo_rectangle(cr, l + 1.2, top, r - l - 2.4, bottom - top - 2 - dip);
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    if (down) {
        // The key bed's shadow falls on the lowered key.
        cairo_pattern_t* shadow = cairo_pattern_create_linear(0, top, 0, top + 30);
        cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.5);
        cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
        cairo_rectangle(cr, l + 1.2, top, r - l - 2.4, 30);
        cairo_set_source(cr, shadow);
        cairo_fill(cr);
        cairo_pattern_destroy(shadow);
    } else {
        // The key's rounded front catches the light.
        cairo_rectangle(cr, l + 4, bottom - 10, r - l - 8, 2);
        cairo_set_source_rgba(cr, 1, 1, 0.96, 0.7);
        cairo_fill(cr);
    }
}

// The ebony keys, clipped to l..r so each key's layer carries the halves
// lying over it.
void drawBlackKeys(cairo_t* cr, const Keys& keys, double l, double r)
{
    cairo_save(cr);
    cairo_rectangle(cr, l, keys.top, r - l, keys.bottom - keys.top);
    cairo_clip(cr);
    const double width = (keys.edges[7] - keys.edges[0]) / 7 * 0.56, length = (keys.bottom - keys.top) * 0.6;
    for (int after : BLACK_AFTER) {
        const double cx = keys.edges[after + 1], x = cx - width / 2, y = keys.top;
        // Its shadow on the ivory.
        roundedRect(cr, x + 2, y, width + 2, length + 4, 3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        roundedRect(cr, x, y - 2, width, length, 3);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + width, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.12, 0.11);
        cairo_pattern_add_color_stop_rgb(p, 0.25, 0.05, 0.04, 0.04);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.015, 0.015);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The polished top face.
        roundedRect(cr, x + 4, y, width - 8, length - 12, 2);
        cairo_pattern_t* top = cairo_pattern_create_linear(0, y, 0, y + length);
        cairo_pattern_add_color_stop_rgba(top, 0, 1, 1, 1, 0.05);
        cairo_pattern_add_color_stop_rgba(top, 0.8, 1, 1, 1, 0.2);
        cairo_pattern_add_color_stop_rgba(top, 1, 1, 1, 1, 0.05);
        cairo_set_source(cr, top);
        cairo_fill(cr);
        cairo_pattern_destroy(top);
    }
    cairo_restore(cr);
}

void drawKeyboard(cairo_t* cr, const Keys& keys, int pressed)
{
    for (int k = 0; k < 7; ++k)
        drawWhiteKey(cr, keys.edges[k], keys.edges[k + 1], keys.top, keys.bottom, k == pressed);
    drawBlackKeys(cr, keys, keys.edges[0], keys.edges[7]);
}

// A brass corner plate.
void corner(cairo_t* cr, double x, double y, double sx, double sy)
{
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 16 * sx, y);
    cairo_line_to(cr, x, y + 16 * sy);
    cairo_close_path(cr);
    fillBrass(cr, y - 16, y + 16);
    cairo_new_path(cr);
}

// The music box on the piano's lid, its bottom edge at y.
void drawMusicBox(Canvas& c, double cx, double y, bool open, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double w = 250, body = 56, lidH = 28, lift = 74, l = cx - w / 2;
    const Rgba rosewood = rgb(0x5a2512);
    if (open) {
        // The raised lid, its velvet lining towards us.
        cairo_move_to(cr, l + 6, y - body);
        cairo_line_to(cr, l + 24, y - body - lift);
        cairo_line_to(cr, l + w - 24, y - body - lift);
        cairo_line_to(cr, l + w - 6, y - body);
        cairo_close_path(cr);
        polishedWood(cr, l, y - body - lift - 2, w, lift + 2, seed ^ 3, rosewood, false);
        outline(cr, 2);
        cairo_move_to(cr, l + 18, y - body - 4);
        cairo_line_to(cr, l + 32, y - body - lift + 10);
        cairo_line_to(cr, l + w - 32, y - body - lift + 10);
        cairo_line_to(cr, l + w - 18, y - body - 4);
        cairo_close_path(cr);
        cairo_pattern_t* velvet = cairo_pattern_create_linear(0, y - body - lift + 10, 0, y - body);
        cairo_pattern_add_color_stop_rgb(velvet, 0, 0.35, 0.04, 0.08);
        cairo_pattern_add_color_stop_rgb(velvet, 1, 0.6, 0.1, 0.14);
        cairo_set_source(cr, velvet);
        cairo_fill(cr);
        cairo_pattern_destroy(velvet);
        // A small mirror in the lid, as such boxes have.
        cairo_save(cr);
        cairo_translate(cr, cx, y - body - lift / 2);
        cairo_scale(cr, 40, lift / 2 - 12);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* glass = cairo_pattern_create_linear(cx - 40, y - body - lift + 14, cx + 40, y - body - 14);
        cairo_pattern_add_color_stop_rgb(glass, 0, 0.85, 0.9, 0.95);
        cairo_pattern_add_color_stop_rgb(glass, 0.5, 0.5, 0.58, 0.66);
        cairo_pattern_add_color_stop_rgb(glass, 1, 0.75, 0.8, 0.86);
        cairo_set_source(cr, glass);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(glass);
        cairo_set_source_rgb(cr, 0.7, 0.5, 0.18);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The body.
    roundedRect(cr, l, y - body, w, body, 4);
    polishedWood(cr, l, y - body, w, body, seed, rosewood, false);
    outline(cr, 2);
    // A band of inlay.
    cairo_rectangle(cr, l + 8, y - body + 10, w - 16, 3);
    cairo_set_source_rgba(cr, 0.95, 0.82, 0.5, 0.8);
    cairo_fill(cr);
    cairo_rectangle(cr, l + 8, y - 12, w - 16, 3);
    cairo_fill(cr);
    if (open) {
        // Inside: the pinned brass cylinder and the steel comb, and a note
        // folded under a red seal.
        cairo_rectangle(cr, l + 10, y - body - 2, w - 20, 8);
        cairo_set_source_rgb(cr, 0.2, 0.02, 0.05);
        cairo_fill(cr);
        cairo_rectangle(cr, l + 30, y - body - 22, 110, 22);
        fillBrass(cr, y - body - 22, y - body);
        cairo_new_path(cr);
        cairo_set_source_rgba(cr, 0.3, 0.2, 0.05, 0.9);
        for (int i = 0; i < 26; ++i) {
            cairo_arc(cr, l + 34 + i * 4, y - body - 6 - (i * 7 % 13), 0.9, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        for (int i = 0; i < 14; ++i) {
            cairo_rectangle(cr, l + 36 + i * 7.5, y - body - 30, 5, 10);
        }
        cairo_set_source_rgb(cr, 0.72, 0.74, 0.78);
        cairo_fill(cr);
        // The folded note.
        cairo_move_to(cr, l + 160, y - body - 4);
        cairo_line_to(cr, l + 168, y - body - 40);
        cairo_line_to(cr, l + 228, y - body - 36);
        cairo_line_to(cr, l + 232, y - body - 2);
        cairo_close_path(cr);
        fillWithTexture(cr, parchmentTexture(static_cast<int>(l + 240), static_cast<int>(y), seed ^ 9, rgb(0xeadcb4)),
                        0, 0);
        outline(cr, 1, 0.6);
        cairo_arc(cr, l + 199, y - body - 20, 8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.6, 0.06, 0.05);
        cairo_fill(cr);
        cairo_arc(cr, l + 197, y - body - 22, 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.6, 0.5, 0.5);
        cairo_fill(cr);
    } else {
        // The closed lid with a marquetry rose and the keyhole.
        roundedRect(cr, l - 4, y - body - lidH, w + 8, lidH + 4, 10);
        polishedWood(cr, l - 4, y - body - lidH, w + 8, lidH + 4, seed ^ 1, shade(rosewood, 1.1), false);
        outline(cr, 2);
        cairo_save(cr);
        cairo_translate(cr, cx, y - body - lidH / 2 + 2);
        cairo_scale(cr, 1.0, 0.35);
        for (int petal = 0; petal < 8; ++petal) {
            const double a = petal * M_PI / 4;
            cairo_save(cr);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 10, -6, 24, -4, 30, 0);
            cairo_curve_to(cr, 24, 4, 10, 6, 0, 0);
            cairo_restore(cr);
        }
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.95, 0.8, 0.5, 0.75);
        cairo_fill(cr);
        // Escutcheon and keyhole.
        cairo_save(cr);
        cairo_translate(cr, cx, y - body / 2);
        cairo_scale(cr, 1.0, 1.3);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        cairo_restore(cr);
        fillBrass(cr, y - body / 2 - 12, y - body / 2 + 12);
        cairo_new_path(cr);
        cairo_arc(cr, cx, y - body / 2 - 3, 3, 0, 2 * M_PI);
        cairo_move_to(cr, cx - 2, y - body / 2 - 2);
        cairo_line_to(cr, cx + 2, y - body / 2 - 2);
        cairo_line_to(cr, cx + 3, y - body / 2 + 7);
        cairo_line_to(cr, cx - 3, y - body / 2 + 7);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.05, 0.03, 0.02);
        cairo_fill(cr);
    }
    corner(cr, l, y, 1, -1);
    corner(cr, l + w, y, -1, -1);
    for (double x : {l + 30, l + w - 30}) {
        // Little bun feet.
        cairo_save(cr);
        cairo_translate(cr, x, y + 2);
        cairo_scale(cr, 12, 5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillBrass(cr, y - 3, y + 7);
        cairo_new_path(cr);
    }
}

// The piano with its music box, keys at rest.
Canvas drawCase(int w, int h, const Keys& keys, bool open, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double l = keys.edges[0] - 26, r = keys.edges[7] + 26;
    const double top = keys.top - 92, rail = keys.bottom + 20, base = keys.bottom + 42;
    const Rgba walnut = rgb(0x4a2312);

    // The shadow on the table.
    Canvas shadow(w, h);
    cairo_save(shadow.cr());
    cairo_translate(shadow.cr(), (l + r) / 2, base + 18);
    cairo_scale(shadow.cr(), (r - l) / 2 + 10, 14);
    cairo_arc(shadow.cr(), 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(shadow.cr());
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.55);
    cairo_fill(shadow.cr());
    blur(shadow, 8);
    c.draw(shadow, 0, 0);

    // Turned feet.
    for (double x : {l + 26, r - 26}) {
        cairo_move_to(cr, x - 12, base);
        cairo_curve_to(cr, x - 16, base + 10, x - 6, base + 18, x - 8, base + 26);
        cairo_line_to(cr, x + 8, base + 26);
        cairo_curve_to(cr, x + 6, base + 18, x + 16, base + 10, x + 12, base);
        cairo_close_path(cr);
        polishedWood(cr, x - 16, base, 32, 26, seed ^ 7, walnut, true);
        outline(cr, 1.5);
    }
    // The back and the nameboard above the keys.
    roundedRect(cr, l, top, r - l, base - top, 6);
    polishedWood(cr, l, top, r - l, base - top, seed, walnut, false);
    outline(cr, 2.5);
    // The top board, overhanging.
    roundedRect(cr, l - 8, top - 10, r - l + 16, 16, 5);
    polishedWood(cr, l - 8, top - 10, r - l + 16, 16, seed ^ 2, shade(walnut, 1.15), false);
    outline(cr, 2);
    // A sunken panel with gilt lines and the maker's motto.
    const double panelTop = top + 16, panelBottom = keys.top - 12;
    roundedRect(cr, l + 36, panelTop, r - l - 72, panelBottom - panelTop, 6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.95, 0.8, 0.45, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle gilt = goldStyle(19);
    gilt.face = "serif-italic";
    drawTextBlock(c, gilt, "Play the tune back, and the box will open", (l + r) / 2, (panelTop + panelBottom) / 2,
                  Align::Centre);
    // The key well: cheeks either side and the dark bed.
    cairo_rectangle(cr, keys.edges[0] - 3, keys.top - 6, keys.edges[7] - keys.edges[0] + 6, keys.bottom - keys.top + 8);
    cairo_set_source_rgb(cr, 0.06, 0.03, 0.02);
    cairo_fill(cr);
    drawKeyboard(cr, keys, -1);
    // The felt strip behind the keys.
    cairo_rectangle(cr, keys.edges[0] - 3, keys.top - 6, keys.edges[7] - keys.edges[0] + 6, 5);
    cairo_set_source_rgb(cr, 0.5, 0.06, 0.08);
    cairo_fill(cr);
    // The key slip below the keys.
    roundedRect(cr, l - 4, keys.bottom + 1, r - l + 8, rail - keys.bottom, 4);
    polishedWood(cr, l - 4, keys.bottom, r - l + 8, rail - keys.bottom, seed ^ 5, shade(walnut, 1.1), false);
    outline(cr, 2);
    cairo_rectangle(cr, l + 10, rail - 8, r - l - 20, 1.5);
    cairo_set_source_rgba(cr, 0.95, 0.8, 0.45, 0.7);
    cairo_fill(cr);
    for (double x : {l + 12, r - 12})
        drawRivet(cr, x, (keys.top + keys.bottom) / 2, 4);

    drawMusicBox(c, (l + r) / 2, top - 10, open, seed ^ 11);
    return c;
}

// pianoroom: the mahogany frame round a parlour wall and the table top.
void paintRoom(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    double ox, oy;
    pairOf(e, "origin", &ox, &oy);
    const double table = oy + e.num("table");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf(e.name);

    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x4a1c10), false), 0, 0);
    outline(cr, 3);
    // Damask wallpaper.
    const double il = 22, it = 22, ir = w - 22, ib = h - 22;
    cairo_rectangle(cr, il, it, ir - il, table - it);
    Noise noise(seed ^ 4);
    Canvas paper = makeTexture(w, h, [&](double x, double y) {
        const double u = std::fmod(x, 56.0) - 28, v = std::fmod(y + (static_cast<int>(x / 56) % 2) * 36, 72.0) - 36;
        const double motif = std::exp(-(u * u / 90 + v * v / 260)) + 0.6 * std::exp(-((std::fabs(u) - 12) * (std::fabs(u) - 12) / 30 + v * v / 60));
        const double n = noise.fbm(x / 40, y / 40, 3);
        return mixColour(rgb(0x1f3a2c), rgb(0x3d6048), std::min(1.0, motif * 0.6 + n * 0.2));
    });
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    // The chair rail and the wainscot's shadow on the wall.
    cairo_rectangle(cr, il, table - 120, ir - il, 8);
    fillWithTexture(cr, woodTexture(w, h, seed ^ 8, rgb(0x5a2a14), false), 0, 0);
    cairo_new_path(cr);
    // The table top, seen slightly from above.
    cairo_rectangle(cr, il, table, ir - il, ib - table);
    polishedWood(cr, il, table, ir - il, ib - table, seed ^ 6, rgb(0x6a3418), false);
    cairo_new_path(cr);
    cairo_rectangle(cr, il, table, ir - il, 3);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.35);
    cairo_fill(cr);
    // Lamp light from the upper left.
    Canvas light(w, h);
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.3, h * 0.2, 10, w * 0.3, h * 0.2, w * 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.55, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0.35);
    cairo_rectangle(light.cr(), il, it, ir - il, ib - it);
    cairo_set_source(light.cr(), glow);
    cairo_fill(light.cr());
    cairo_pattern_destroy(glow);
    c.draw(light, 0, 0);
    // Inner bevel and the brass inlay of the frame.
    cairo_rectangle(cr, il, it, ir - il, ib - it);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 10, 10, w - 20, h - 20, 10);
    cairo_set_source_rgba(cr, 0.92, 0.76, 0.42, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {16.0, w - 16.0})
        for (double y : {16.0, h - 16.0})
            drawRivet(cr, x, y, 4);
    addGrain(c, seed, 0.02);
    vignette(c, 0.2);
    job.out->writePicture(e.name, c);
}

void paintCase(Job& job, const Entry& e)
{
    const std::string lid = e.str("lid");
    if (lid != "open" && lid != "closed")
        e.fail("lid must be open or closed");
    job.out->writePicture(e.name, drawCase(e.integer("w"), e.integer("h"), keysOf(e), lid == "open",
                                           Rng::seedOf("pianocase")));
}

void paintKey(Job& job, const Entry& e)
{
    const Keys keys = keysOf(e);
    const int key = e.integer("key");
    const std::string look = e.str("look");
    if (key < 0 || key > 6)
        e.fail("key must be 0 to 6");
    if (look != "up" && look != "down")
        e.fail("look must be up or down");
    Canvas c(e.integer("w"), e.integer("h"));
    const double l = keys.edges[key], r = keys.edges[key + 1];
    drawWhiteKey(c.cr(), l, r, keys.top, keys.bottom, look == "down");
    drawBlackKeys(c.cr(), keys, l, r);
    job.out->writeTrimmed(e.name, c);
}

// pianojangle: a wrong note's shudder of red over the whole keyboard, or
// nothing at rest.
void paintJangle(Job& job, const Entry& e)
{
    const Keys keys = keysOf(e);
    Canvas c(e.integer("w"), e.integer("h"));
    if (e.str("look") == "down") {
        cairo_t* cr = c.cr();
        const double l = keys.edges[0], r = keys.edges[7];
        cairo_rectangle(cr, l, keys.top, r - l, keys.bottom - keys.top);
        cairo_pattern_t* p = cairo_pattern_create_radial((l + r) / 2, (keys.top + keys.bottom) / 2, 10, (l + r) / 2,
                                                         (keys.top + keys.bottom) / 2, (r - l) / 1.6);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.1, 0.05, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.0, 0.0, 0.2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Jagged sound lines over the keys.
        Rng rng(Rng::seedOf(e.name));
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.85);
        cairo_set_line_width(cr, 2.5);
        for (int line = 0; line < 3; ++line) {
            const double y = keys.top + (keys.bottom - keys.top) * (0.25 + 0.25 * line);
            cairo_move_to(cr, l + 10, y);
            for (double x = l + 10; x < r - 10; x += 14)
                cairo_line_to(cr, x + 7, y + rng.range(-10, 10));
            cairo_stroke(cr);
        }
    }
    job.out->writeTrimmed(e.name, c);
}

// pianohint: the opened box from the solved state, with the tune written
// below as the keys to press, counted from the left.
void paintHint(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    double rw, rh, ox, oy, cw, ch;
    pairOf(e, "room", &rw, &rh);
    pairOf(e, "origin", &ox, &oy);
    pairOf(e, "case", &cw, &ch);
    const Keys keys = keysOf(e);
    // The solved board: the case open over the room, keys numbered.
    Canvas full(static_cast<int>(rw), static_cast<int>(rh));
    {
        Canvas piano = drawCase(static_cast<int>(cw), static_cast<int>(ch), keys, true, Rng::seedOf("pianocase"));
        TextStyle number = inkStyle(30);
        number.face = "serif-bold";
        for (int k = 0; k < 7; ++k)
            drawTextBlock(piano, number, std::to_string(k + 1), (keys.edges[k] + keys.edges[k + 1]) / 2,
                          keys.bottom - 30, Align::Centre);
        cairo_rectangle(full.cr(), 0, 0, rw, rh);
        cairo_set_source_rgb(full.cr(), 0.2, 0.1, 0.05);
        cairo_fill(full.cr());
        full.draw(piano, ox, oy);
    }
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, 8);
    fillWithTexture(cr, parchmentTexture(w, h, Rng::seedOf(e.name), rgb(0xead6a6)), 0, 0);
    cairo_new_path(cr);
    const int picH = h - 52;
    c.draw(fitInto(full, ox + keys.edges[0] - 40, oy + 10, ox + keys.edges[7] + 40, oy + keys.bottom + 70, w - 12,
                   picH),
           6, 6);
    std::string tune;
    for (const std::string& key : e.list("tune"))
        tune += (tune.empty() ? "" : "  ") + std::to_string(atoi(key.c_str()) + 1);
    TextStyle ink = inkStyle(22);
    ink.face = "serif-bold";
    drawTextBlock(c, ink, tune, w / 2.0, h - 24, Align::Centre);
    roundedRect(cr, 3, 3, w - 6, h - 6, 6);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    job.out->writePicture(e.name, c);
}

}  // namespace

void addPianoPainters(PainterTable& table)
{
    table["pianoroom"] = paintRoom;
    table["pianocase"] = paintCase;
    table["pianokey"] = paintKey;
    table["pianojangle"] = paintJangle;
    table["pianohint"] = paintHint;
}

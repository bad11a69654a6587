// The handkerchief puzzle's art: a walnut-framed velvet table, a linen
// handkerchief with a lace edge, a cross-stitched border, rose corners and
// an embroidered monogram, torn into three pieces, and the hint: the whole
// handkerchief on the table.
//
//   hankytable NAME w=W h=H
//   hankycloth NAME w=W h=H cloth=L:T:R:B tear=X:Y pieces=NAME1,NAME2,NAME3 initial=LETTER
//   hankyhint NAME w=W h=H table=TABLE-LINE cloth=CLOTH-LINE
//
// The cloth is painted on a canvas of the table's size where it lies when
// whole; the tear runs across at Y, then down from (X, Y). The pieces are
// the lower left, the lower right and the top part, in that order, each a
// layer picture written trimmed with its placement.
#include "cutter.h"
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

Canvas drawTable(int w, int h, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double frame = 24;
    drawWoodFrame(c, seed, rgb(0x5a3216), WALNUT_OUTLINE, 14, 6, 11);

    // Deep plum velvet with a soft nap.
    Noise nap(seed ^ 9);
    Canvas velvet = makeTexture(w, h, [&](double x, double y) {
        const double n = nap.fbm(x / 40.0, y / 40.0, 4);
        const double fine = nap.at(x / 1.5, y / 1.5);
        // Lit from the top left.
        const double light = 1.12 - 0.35 * (x / w * 0.4 + y / h * 0.6);
        return shade(rgb(0x3b1f33), light * (0.85 + 0.3 * n + 0.06 * (fine - 0.5)));
    });
    cairo_rectangle(cr, frame - 3, frame - 3, w - 2 * frame + 6, h - 2 * frame + 6);
    cairo_set_source_rgb(cr, 0.12, 0.06, 0.02);
    cairo_fill(cr);
    cairo_rectangle(cr, frame, frame, w - 2 * frame, h - 2 * frame);
    fillWithTexture(cr, velvet, 0, 0);
    cairo_new_path(cr);
    // The frame's shadow on the velvet.
    drawInsetShadow(c, frame, frame, w - 2 * frame, h - 2 * frame, 0, {6, 8, 2, 2}, 0.6, 8);
    for (double x : {13.0, w - 13.0})
        for (double y : {13.0, h - 13.0})
            drawRivet(cr, x, y, 4.5);
    addGrain(c, seed, 0.02);
    return c;
}

void paintTable(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawTable(e.integer("w"), e.integer("h"), Rng::seedOf(e.name)));
}

// A cross stitch of thread colour at (x, y), size s.
void crossStitch(cairo_t* cr, double x, double y, double s, const Rgba& colour)
{
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? 0.6 : 0;
        cairo_move_to(cr, x - s + o, y - s + o);
        cairo_line_to(cr, x + s + o, y + s + o);
        cairo_move_to(cr, x + s + o, y - s + o);
        cairo_line_to(cr, x - s + o, y + s + o);
        if (pass == 0)
            cairo_set_source_rgba(cr, 0.2, 0.05, 0.05, 0.35);
        else
            cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// Satin-stitched petals and leaves of a small rose at (x, y).
void embroideredRose(cairo_t* cr, double x, double y, double size, double turn)
{
    // Leaves first, under the bloom.
    for (int i = 0; i < 3; ++i) {
        const double a = turn + i * 2.1 + 0.4;
        cairo_save(cr);
        cairo_translate(cr, x + std::cos(a) * size * 0.95, y + std::sin(a) * size * 0.95);
        cairo_rotate(cr, a);
        cairo_scale(cr, size * 0.75, size * 0.32);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* leaf = cairo_pattern_create_linear(x - size, y - size, x + size, y + size);
        cairo_pattern_add_color_stop_rgb(leaf, 0, 0.42, 0.62, 0.3);
        cairo_pattern_add_color_stop_rgb(leaf, 1, 0.16, 0.36, 0.16);
        cairo_set_source(cr, leaf);
        cairo_fill(cr);
        cairo_pattern_destroy(leaf);
    }
    for (int ring = 0; ring < 3; ++ring) {
        const double r = size * (0.62 - ring * 0.18);
        const int petals = 5;
        for (int p = 0; p < petals; ++p) {
            const double a = turn + p * 2 * M_PI / petals + ring * 0.6;
            cairo_arc(cr, x + std::cos(a) * r * 0.45, y + std::sin(a) * r * 0.45, r * 0.62, 0, 2 * M_PI);
            const double k = 0.75 + ring * 0.12;
            cairo_set_source_rgb(cr, 0.72 * k + 0.1, 0.16 * k, 0.22 * k);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.3, 0.03, 0.06, 0.55);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    cairo_arc(cr, x, y, size * 0.12, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.95, 0.78, 0.3);
    cairo_fill(cr);
}

// The handkerchief, whole, on a transparent canvas of w x h.
Canvas drawCloth(int w, int h, const Box& cloth, const std::string& initial, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double cw = cloth.r - cloth.l, ch = cloth.b - cloth.t;
    const double lace = 9;
    // The lace edge: scallops all round, with pierced holes.
    Canvas laceLayer(w, h);
    {
        cairo_t* lc = laceLayer.cr();
        const double step = 12.5;
        for (double x = cloth.l + step / 2; x < cloth.r; x += step) {
            cairo_arc(lc, x, cloth.t + lace, lace - 1, 0, 2 * M_PI);
            cairo_arc(lc, x, cloth.b - lace, lace - 1, 0, 2 * M_PI);
        }
        for (double y = cloth.t + step / 2; y < cloth.b; y += step) {
            cairo_new_sub_path(lc);
            cairo_arc(lc, cloth.l + lace, y, lace - 1, 0, 2 * M_PI);
            cairo_new_sub_path(lc);
            cairo_arc(lc, cloth.r - lace, y, lace - 1, 0, 2 * M_PI);
        }
        cairo_set_source_rgb(lc, 0.93, 0.9, 0.82);
        cairo_fill(lc);
        cairo_set_operator(lc, CAIRO_OPERATOR_CLEAR);
        for (double x = cloth.l + step / 2; x < cloth.r; x += step) {
            cairo_arc(lc, x, cloth.t + 3.5, 1.6, 0, 2 * M_PI);
            cairo_new_sub_path(lc);
            cairo_arc(lc, x, cloth.b - 3.5, 1.6, 0, 2 * M_PI);
            cairo_new_sub_path(lc);
        }
        for (double y = cloth.t + step / 2; y < cloth.b; y += step) {
            cairo_arc(lc, cloth.l + 3.5, y, 1.6, 0, 2 * M_PI);
            cairo_new_sub_path(lc);
            cairo_arc(lc, cloth.r - 3.5, y, 1.6, 0, 2 * M_PI);
            cairo_new_sub_path(lc);
        }
        cairo_fill(lc);
    }
    c.draw(laceLayer, 0, 0);

    // Linen with its weave, a few soft folds and a light from the top left.
    Noise folds(seed);
    Canvas linen = makeTexture(w, h, [&](double x, double y) {
        const double weave = ((static_cast<int>(x) + static_cast<int>(y) / 2) % 2 ? 0.985 : 1.0) *
                             ((static_cast<int>(y) % 3) == 0 ? 0.975 : 1.0);
        const double fold = std::sin((x - cloth.l) / cw * M_PI * 2.0) * 0.03 +
                            std::sin((y - cloth.t + x * 0.3) / ch * M_PI * 3.0) * 0.025;
        const double light = 1.02 - 0.08 * ((x - cloth.l) / cw * 0.5 + (y - cloth.t) / ch * 0.5);
        const double n = folds.fbm(x / 50.0, y / 50.0, 3);
        return shade(rgb(0xf2ecdd), weave * light * (0.96 + fold + 0.06 * (n - 0.5)));
    });
    cairo_rectangle(cr, cloth.l + lace, cloth.t + lace, cw - 2 * lace, ch - 2 * lace);
    fillWithTexture(cr, linen, 0, 0);
    cairo_new_path(cr);

    // Drawn-thread hem and the cross-stitched border between two hems.
    const double band = lace + 10;
    for (double inset : {lace + 3, band + 12}) {
        cairo_rectangle(cr, cloth.l + inset, cloth.t + inset, cw - 2 * inset, ch - 2 * inset);
        const double dash[] = {2.5, 1.5};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgba(cr, 0.55, 0.5, 0.42, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    const Rgba red = rgb(0xa3202a), blue = rgb(0x27407a);
    const double s = 2.4, gap = 7.0;
    int k = 0;
    for (double x = cloth.l + band + 8; x <= cloth.r - band - 8; x += gap, ++k) {
        crossStitch(cr, x, cloth.t + band + 3, s, k % 4 == 0 ? blue : red);
        crossStitch(cr, x, cloth.b - band - 3, s, k % 4 == 0 ? blue : red);
    }
    k = 0;
    for (double y = cloth.t + band + 8 + gap; y <= cloth.b - band - 8 - gap; y += gap, ++k) {
        crossStitch(cr, cloth.l + band + 3, y, s, k % 4 == 0 ? blue : red);
        crossStitch(cr, cloth.r - band - 3, y, s, k % 4 == 0 ? blue : red);
    }

    // A rose in each corner, each turned its own way.
    const double rc = band + 26;
    embroideredRose(cr, cloth.l + rc, cloth.t + rc, 13, 0.3);
    embroideredRose(cr, cloth.r - rc, cloth.t + rc, 13, 1.9);
    embroideredRose(cr, cloth.l + rc, cloth.b - rc, 13, 3.6);
    embroideredRose(cr, cloth.r - rc, cloth.b - rc, 13, 5.0);

    // A vine wreath round the monogram in the middle.
    const double mx = (cloth.l + cloth.r) / 2, my = (cloth.t + cloth.b) / 2 + 6;
    cairo_arc(cr, mx, my, 48, M_PI * 0.62, M_PI * 2.38);
    cairo_set_source_rgb(cr, 0.25, 0.45, 0.22);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        const double a = M_PI * 0.7 + i * (M_PI * 1.6 / 15);
        const double lx = mx + std::cos(a) * 48, ly = my + std::sin(a) * 48;
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_rotate(cr, a + (i % 2 ? 0.9 : -0.9));
        cairo_scale(cr, 6, 2.6);
        cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.33 + 0.05 * (i % 3), 0.55, 0.27);
        cairo_fill(cr);
    }
    embroideredRose(cr, mx, my + 50, 9, 1.2);

    // The monogram: satin stitch in deep blue with a lighter sheen.
    TextStyle mono;
    mono.face = "serif-italic";
    mono.size = 74;
    mono.fill = blue;
    mono.outline = rgb(0x13203f, 0.9);
    mono.outlineWidth = 1.5;
    mono.shadow = rgb(0x000000, 0.25);
    mono.shadowOffset = 1;
    drawTextBlock(c, mono, initial, mx, my - 2, Align::Centre);
    cairo_save(cr);
    cairo_rectangle(cr, mx - 40, my - 45, 80, 90);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    for (double d = -100; d < 100; d += 3) {
        cairo_move_to(cr, mx + d, my - 50);
        cairo_line_to(cr, mx + d + 40, my + 50);
    }
    cairo_set_source_rgba(cr, 0.7, 0.8, 1.0, 0.22);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c;
}

struct Cloth {
    Box box;
    double tearX, tearY;
};

Cloth clothOf(const Entry& e)
{
    Cloth cloth;
    cloth.box = e.box("cloth");
    std::istringstream in(e.str("tear"));
    char sep;
    if (!(in >> cloth.tearX >> sep >> cloth.tearY))
        e.fail("tear must be X:Y");
    return cloth;
}

// Lower left, lower right, top; the shared corners match exactly.
PieceMap clothMap(const Cloth& cloth, uint64_t seed)
{
    const Box& b = cloth.box;
    const double x = cloth.tearX, y = cloth.tearY;
    PieceMap map = {
        {{b.l, y}, {x, y}, {x, b.b}, {b.l, b.b}},
        {{x, y}, {b.r, y}, {b.r, b.b}, {x, b.b}},
        {{b.l, b.t}, {b.r, b.t}, {b.r, y}, {x, y}, {b.l, y}},
    };
    return tearMap(map, seed, 7);
}

// The pieces as they are written: cut with a frayed edge and a soft shadow
// round them (even all round, as the pieces turn).
std::vector<Canvas> clothPieces(const Entry& e, int w, int h)
{
    const Cloth cloth = clothOf(e);
    const Canvas whole = drawCloth(w, h, cloth.box, e.str("initial", "E"), Rng::seedOf(e.name));
    const PieceMap map = clothMap(cloth, Rng::seedOf(e.name) ^ 0x7e4);
    CutLook look;
    look.paperEdge = true;
    std::vector<Canvas> pieces;
    for (const Polygon& shape : map) {
        Canvas piece = cutPiece(whole, shape, look);
        Canvas shadow(w, h);
        cairo_set_source_surface(shadow.cr(), piece.surface(), 0, 1);
        cairo_paint(shadow.cr());
        shadow.forEachPixel([](int, int, uint32_t& p) { p = p & 0xff000000u; });
        blur(shadow, 3);
        Canvas out(w, h);
        out.draw(shadow, 0, 0, 1.0, 0.55);
        out.draw(piece, 0, 0);
        pieces.push_back(std::move(out));
    }
    return pieces;
}

void paintCloth(Job& job, const Entry& e)
{
    const std::vector<std::string> names = e.list("pieces");
    if (names.size() != 3)
        e.fail("pieces must name three pictures");
    std::vector<Canvas> pieces = clothPieces(e, e.integer("w"), e.integer("h"));
    for (size_t i = 0; i < names.size(); ++i)
        job.out->writeTrimmed(names[i], pieces[i]);
}

const Entry& lineNamed(const std::vector<Entry>& lines, const Entry& e, const std::string& key)
{
    for (const Entry& line : lines)
        if (line.name == e.str(key))
            return line;
    e.fail("no line \"" + e.str(key) + "\"");
}

// hankyhint: the table with the whole handkerchief where it lies at home.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry& table = lineNamed(lines, e, "table");
    const Entry& clothLine = lineNamed(lines, e, "cloth");
    const int tw = table.integer("w"), th = table.integer("h");
    Canvas full = drawTable(tw, th, Rng::seedOf(table.name));
    for (const Canvas& piece : clothPieces(clothLine, clothLine.integer("w"), clothLine.integer("h")))
        full.draw(piece, 0, 0);
    const Box b = clothOf(clothLine).box;
    job.out->writePicture(e.name, fitInto(full, b.l - 40, b.t - 40, b.r + 40, b.b + 40, e.integer("w"),
                                          e.integer("h")));
}

}  // namespace

void addHankyPainters(PainterTable& table)
{
    table["hankytable"] = paintTable;
    table["hankycloth"] = paintCloth;
    table["hankyhint"] = paintHint;
}

// The case-11 sheet's page: a leaf of an inspector's sketchbook, its
// objects painted in watercolour with an ink contour over ruled paper.
#include "paint.h"
#include "stilllife.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

const Rgba PAPER = rgb(0xefe2c2);
const Rgba INK = rgb(0x3a2616);

// Smooth pseudo-random of the place alone, so the same pixel gets the same
// fibre in both pictures.
double fibre(const Noise& n, int x, int y)
{
    return 0.65 * n.fbm(x / 3.0, y / 40.0, 2) + 0.35 * n.at(x * 0.7, y * 0.7);
}

}  // namespace

Canvas sketchSheet(const Entry& e, int w, int h, uint64_t seed)
{
    Canvas c = parchmentTexture(w, h, seed, PAPER);
    cairo_t* cr = c.cr();
    // Ruled lines in faded blue, a red margin and the holes of the binding.
    cairo_set_line_width(cr, 1.6);
    for (double y = 96; y < h - 10; y += 38) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_set_source_rgba(cr, 0.42, 0.55, 0.72, 0.28);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 96, 0);
    cairo_line_to(cr, 96, h);
    cairo_set_source_rgba(cr, 0.72, 0.22, 0.2, 0.45);
    cairo_stroke(cr);
    for (double y : {h * 0.2, h * 0.5, h * 0.8}) {
        cairo_arc(cr, 44, y, 15, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.16, 0.1, 0.06, 0.85);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0.55, 0.42, 0.26, 0.8);
        cairo_stroke(cr);
    }
    // A tea ring, left by a cup set down on the page.
    Noise ring(seed + 5);
    const double rx = w * 0.83, ry = h * 0.2;
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        for (int a = 0; a <= 72; ++a) {
            const double t = a * 2 * M_PI / 72;
            const double r = 58 + 3 * k + 4 * (ring.at(std::cos(t) * 3 + k, std::sin(t) * 3) - 0.5);
            cairo_line_to(cr, rx + r * std::cos(t), ry + r * std::sin(t));
        }
        cairo_set_line_width(cr, 3.5 - k);
        cairo_set_source_rgba(cr, 0.55, 0.33, 0.14, 0.16);
        cairo_stroke(cr);
    }
    // The heading, in the inspector's hand, and a rule under it.
    TextStyle head;
    head.face = "serif-italic";
    head.size = 40;
    head.fill = rgb(0x3a2616, 0.88);
    drawTextLine(c, head, e.str("title", "Notes"), 128, 58, Align::Left);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 124, 72);
    cairo_curve_to(cr, 400, 68, 600, 76, 860, 70);
    cairo_set_source_rgba(cr, INK.r, INK.g, INK.b, 0.6);
    cairo_stroke(cr);
    // The darker rim of an old leaf.
    vignette(c, 0.35, 0.7);
    return c;
}

Canvas inkOutlined(const Canvas& drawing, int margin)
{
    // The contour: the drawing's shape grown by a pixel or two, in ink, under
    // the painted drawing.
    Canvas out(drawing.width() + 2 * margin, drawing.height() + 2 * margin);
    Canvas ink(out.width(), out.height());
    cairo_t* cr = ink.cr();
    cairo_set_source_rgba(cr, INK.r, INK.g, INK.b, 1.0);
    for (int dx = -2; dx <= 2; dx += 2)
        for (int dy = -2; dy <= 2; dy += 2)
            cairo_mask_surface(cr, drawing.surface(), margin + dx, margin + dy);
    blur(ink, 1);
    out.draw(ink, 0, 0, 1.0, 0.85);
    // The wash: paler and warmer than the drawing, as paint on paper dries.
    Canvas wash(drawing.width(), drawing.height());
    wash.draw(drawing, 0, 0);
    colourGrade(wash, 0.72, rgb(0xe8c890), 0.16, 1.06);
    out.draw(wash, margin, margin);
    return out;
}

void paintOnPaper(Canvas& canvas, uint64_t seed)
{
    // The paper's fibre shows through the paint, and the leaf darkens
    // towards its edges.
    Noise n(seed + 11);
    const double cx = canvas.width() / 2.0, cy = canvas.height() / 2.0;
    canvas.forEachPixel([&](int x, int y, uint32_t& p) {
        const int a = p >> 24;
        if (!a)
            return;
        const double dx = (x - cx) / cx, dy = (y - cy) / cy;
        const double edge = std::clamp(std::max(std::fabs(dx), std::fabs(dy)) - 0.9, 0.0, 0.1) * 2.2;
        const double k = (0.93 + 0.1 * fibre(n, x, y)) * (1.0 - edge);
        uint32_t out = p & 0xff000000;
        for (int ch = 0; ch < 3; ++ch) {
            const int v = std::clamp(static_cast<int>(((p >> (8 * ch)) & 0xff) * k), 0, a);
            out |= static_cast<uint32_t>(v) << (8 * ch);
        }
        p = out;
    });
}

// The sliding tray's art: a walnut tray with a felt floor and a brass-lined
// way out on the right, the painted wooden blocks and the copper block, and
// the hint: the tray with the copper block slid out.
//
//   slidertray NAME w=W h=H board=L:T:R:B exit=T:B
//   sliderblock NAME w=W h=H kind=copper|side|top body=L:T:R:B
//   sliderhint NAME w=W h=H tray=PICTURE-LINE blocks=KIND:X:Y,...
//
// A block's body is where it collides; the picture around it holds its
// shadow, so blocks that touch look as if they touch.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

Canvas drawTray(int w, int h, const Box& board, double exitTop, double exitBottom, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The walnut frame, cut away on the right beside the exit.
    roundedRect(cr, 2, 2, board.r + 24 - 2, h - 4, 14);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x5a3216), false), 0, 0);
    roundedRect(cr, 2, 2, board.r + 24 - 2, h - 4, 14);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 6, 6, board.r + 24 - 10, h - 12, 11);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.3);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // The felt floor, sunk into the frame.
    cairo_rectangle(cr, board.l - 4, board.t - 4, board.r - board.l + 8, board.b - board.t + 8);
    cairo_set_source_rgb(cr, 0.12, 0.06, 0.02);
    cairo_fill(cr);
    Canvas felt = makeTexture(w, h, [&](double x, double y) {
        const double n = std::sin(x * 1.7 + y * 0.3) * std::sin(y * 2.1 - x * 0.2);
        Rgba base = rgb(0x1f4a34);
        return shade(base, 1.0 + 0.06 * n);
    });
    addGrain(felt, seed ^ 3, 0.06);
    cairo_rectangle(cr, board.l, board.t, board.r - board.l, board.b - board.t);
    fillWithTexture(cr, felt, 0, 0);
    cairo_new_path(cr);
    // The exit: the floor runs on through the frame between brass rails.
    cairo_rectangle(cr, board.r, exitTop, w - board.r, exitBottom - exitTop);
    fillWithTexture(cr, felt, 0, 0);
    cairo_new_path(cr);
    for (double y : {exitTop - 5, exitBottom})
    {
        cairo_rectangle(cr, board.r - 2, y, w - board.r + 2, 5);
        fillBrass(cr, y, y + 5);
        cairo_new_path(cr);
    }
    // Engraved arrow on the frame under the exit.
    cairo_move_to(cr, board.r + 6, exitBottom + 34);
    cairo_line_to(cr, w - 18, exitBottom + 34);
    cairo_move_to(cr, w - 28, exitBottom + 26);
    cairo_line_to(cr, w - 18, exitBottom + 34);
    cairo_line_to(cr, w - 28, exitBottom + 42);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.92, 0.76, 0.4, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // The frame's shadow on the felt.
    Canvas inner(w, h);
    cairo_rectangle(inner.cr(), 0, 0, w, h);
    cairo_rectangle(inner.cr(), board.l + 6, board.t + 8, board.r - board.l - 8, board.b - board.t - 10);
    cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.55);
    cairo_fill(inner.cr());
    blur(inner, 7);
    cairo_save(cr);
    cairo_rectangle(cr, board.l, board.t, board.r - board.l, board.b - board.t);
    cairo_clip(cr);
    c.draw(inner, 0, 0);
    cairo_restore(cr);
    for (double x : {16.0, board.r + 12})
        for (double y : {16.0, h - 16.0})
            drawRivet(cr, x, y, 4.5);
    addGrain(c, seed, 0.02);
    return c;
}

// slidertray: the board under the blocks.
void paintTray(Job& job, const Entry& e)
{
    const Box board = e.box("board");
    std::istringstream in(e.str("exit"));
    double top, bottom;
    char sep;
    if (!(in >> top >> sep >> bottom))
        e.fail("exit must be T:B");
    job.out->writePicture(e.name,
                          drawTray(e.integer("w"), e.integer("h"), board, top, bottom, Rng::seedOf(e.name)));
}

Canvas drawBlock(const std::string& kind, int w, int h, const Box& body, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double bw = body.r - body.l, bh = body.b - body.t;
    // The shadow falls down the tray, so it fills the margin below the body
    // (and a little to the left of the upright blocks).
    Canvas shadow(w, h);
    const double sx = kind == "top" ? -4 : 1, sy = kind == "top" ? 3 : 6;
    roundedRect(shadow.cr(), body.l + sx, body.t + sy, bw, bh, 6);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.55);
    cairo_fill(shadow.cr());
    blur(shadow, 3);
    c.draw(shadow, 0, 0);

    roundedRect(cr, body.l, body.t, bw, bh, 6);
    if (kind == "copper") {
        cairo_pattern_t* p = cairo_pattern_create_linear(body.l, body.t, body.l + bw * 0.3, body.b);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.68, 0.45);
        cairo_pattern_add_color_stop_rgb(p, 0.45, 0.78, 0.42, 0.22);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.2, 0.08);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
    } else {
        const Rgba lacquer = kind == "side" ? rgb(0x7a2a1c) : rgb(0x2c4a5a);
        fillWithTexture(cr, woodTexture(w, h, seed, lacquer, kind == "top"), 0, 0);
        roundedRect(cr, body.l, body.t, bw, bh, 6);
    }
    cairo_set_source_rgba(cr, 0.12, 0.05, 0.02, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Bevel: light on the top and left edges.
    cairo_move_to(cr, body.l + 3, body.b - 6);
    cairo_line_to(cr, body.l + 3, body.t + 3);
    cairo_line_to(cr, body.r - 6, body.t + 3);
    cairo_set_source_rgba(cr, 1, 0.92, 0.8, kind == "copper" ? 0.6 : 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, body.r - 2, body.t + 6);
    cairo_line_to(cr, body.r - 2, body.b - 2);
    cairo_line_to(cr, body.l + 6, body.b - 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);

    const double cx = (body.l + body.r) / 2, cy = (body.t + body.b) / 2;
    if (kind == "copper") {
        for (double x : {body.l + 9, body.r - 9})
            for (double y : {body.t + 9, body.b - 9})
                drawRivet(cr, x, y, 3.5);
        // An engraved arrow: this one goes out on the right.
        cairo_move_to(cr, cx - 30, cy);
        cairo_line_to(cr, cx + 24, cy);
        cairo_move_to(cr, cx + 12, cy - 12);
        cairo_line_to(cr, cx + 26, cy);
        cairo_line_to(cr, cx + 12, cy + 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.3, 0.1, 0.02, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.8, 0.6, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        // A painted cream border and a stencilled diamond with dots.
        roundedRect(cr, body.l + 8, body.t + 8, bw - 16, bh - 16, 4);
        cairo_set_source_rgba(cr, 0.95, 0.86, 0.62, 0.75);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        const double rx = std::min(bw, bh) * 0.22, ry = std::min(bw, bh) * 0.3;
        cairo_move_to(cr, cx, cy - ry);
        cairo_line_to(cr, cx + rx, cy);
        cairo_line_to(cr, cx, cy + ry);
        cairo_line_to(cr, cx - rx, cy);
        cairo_close_path(cr);
        fillGold(cr, cy - ry, cy + ry);
        cairo_new_path(cr);
        cairo_set_source_rgba(cr, 0.95, 0.86, 0.62, 0.8);
        const bool wide = bw > bh;
        for (int side : {-1, 1}) {
            const double dx = wide ? side * (rx + 14) : 0, dy = wide ? 0 : side * (ry + 12);
            cairo_arc(cr, cx + dx, cy + dy, 3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    return c;
}

void paintBlock(Job& job, const Entry& e)
{
    const std::string kind = e.str("kind");
    if (kind != "copper" && kind != "side" && kind != "top")
        e.fail("kind must be copper, side or top");
    job.out->writePicture(e.name,
                          drawBlock(kind, e.integer("w"), e.integer("h"), e.box("body"), Rng::seedOf(e.name)));
}

// sliderhint: the tray line drawn again with the blocks where the list puts
// them, scaled into W x H.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* tray = nullptr;
    for (const Entry& line : lines)
        if (line.name == e.str("tray"))
            tray = &line;
    if (!tray)
        e.fail("no tray line \"" + e.str("tray") + "\"");
    const int tw = tray->integer("w"), th = tray->integer("h");
    std::istringstream exits(tray->str("exit"));
    double top, bottom;
    char sep;
    exits >> top >> sep >> bottom;
    Canvas full = drawTray(tw, th, tray->box("board"), top, bottom, Rng::seedOf(tray->name));
    int index = 0;
    for (const std::string& item : e.list("blocks")) {
        const size_t a = item.find(':');
        const std::string kind = item.substr(0, a);
        std::istringstream in(item.substr(a + 1));
        double x, y;
        if (a == std::string::npos || !(in >> x >> sep >> y))
            e.fail("blocks: \"" + item + "\" is not KIND:X:Y");
        const Entry* block = nullptr;
        for (const Entry& line : lines)
            if (line.kind == "sliderblock" && line.str("kind") == kind)
                block = &line;
        if (!block)
            e.fail("no sliderblock of kind " + kind);
        full.draw(drawBlock(kind, block->integer("w"), block->integer("h"), block->box("body"),
                            Rng::seedOf(block->name) + index++),
                  x, y);
    }
    job.out->writePicture(e.name, fitInto(full, 0, 0, tw, th, e.integer("w"), e.integer("h")));
}

}  // namespace

void addSliderPainters(PainterTable& table)
{
    table["slidertray"] = paintTray;
    table["sliderblock"] = paintBlock;
    table["sliderhint"] = paintHint;
}

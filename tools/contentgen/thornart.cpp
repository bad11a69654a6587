// The thorn pairs: a walnut tray lined with linen, fifteen kinds of thorn
// and a small dagger, each painted over its shape's rectangles on a
// board-sized canvas (written trimmed, so the picture keeps its place), the
// glowing outline of each, and the hint: the fifteen pairs side by side.
//
//   thornboard NAME w=W h=H
//   thornpiece NAME board=BOARD-LINE look=N rects=L:T:R:B,... [outline]
//   thornpiece NAME board=BOARD-LINE dagger rects=... [outline]
//   thornhint NAME w=W h=H board=BOARD-LINE
//
// look picks the kind's colour and markings (1 to 15). A thorn runs through
// its rectangles' centres in the order given, thick at the end whose
// rectangle is wider across, so what the player sees is what is hit.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct R {
    double l, t, r, b;
};

bool flag(const Entry& e, const std::string& word)
{
    return std::find(e.words.begin(), e.words.end(), word) != e.words.end();
}

std::vector<R> rectsOf(const Entry& e)
{
    std::vector<R> rects;
    for (const std::string& item : e.list("rects")) {
        std::istringstream in(item);
        R r;
        char a, b, c;
        if (!(in >> r.l >> a >> r.t >> b >> r.r >> c >> r.b) || r.r <= r.l || r.b <= r.t)
            e.fail("rects must be L:T:R:B with L < R and T < B, not \"" + item + "\"");
        rects.push_back(r);
    }
    if (rects.empty())
        e.fail("a piece needs rects");
    return rects;
}

const Entry* findLine(const Entry& e, const std::vector<Entry>& lines, const std::string& key)
{
    for (const Entry& line : lines)
        if (line.name == e.str(key))
            return &line;
    e.fail("no line \"" + e.str(key) + "\"");
    return nullptr;
}

struct ThornLook {
    int body, tip;
    int bands;  // rings of the darker colour near the base
};

const ThornLook LOOKS[15] = {
    {0xc8913c, 0x3a200c, 0}, {0x5a3218, 0x1a0c04, 2}, {0xa8402c, 0x3a0c06, 0}, {0xe8dcbc, 0x6a4a24, 1},
    {0x2a2420, 0xe8dcbc, 0}, {0x7a8a3c, 0x2a300c, 1}, {0xd8b86c, 0x8a1c10, 0}, {0x8c5a3a, 0xe0c89a, 3},
    {0x6a7a84, 0x1c2428, 0}, {0xe0a060, 0x5a2a10, 2}, {0x4a6a2c, 0xd8c890, 0}, {0xb07a58, 0x2a1408, 1},
    {0x9a2a3a, 0xf0d8a0, 0}, {0xd0c070, 0x3a4a14, 2}, {0x7a4a6a, 0x1c0c18, 0},
};

struct P {
    double x, y;
};

// The spine through the rectangles' centres, stretched to the outer edges,
// thick end first; each point with its half width.
void spineOf(const std::vector<R>& rects, std::vector<P>& points, std::vector<double>& widths)
{
    std::vector<P> centres;
    for (const R& r : rects)
        centres.push_back({(r.l + r.r) / 2, (r.t + r.b) / 2});
    auto across = [](const R& r) { return std::min(r.r - r.l, r.b - r.t); };
    std::vector<R> ordered = rects;
    if (across(rects.back()) > across(rects.front())) {
        std::reverse(centres.begin(), centres.end());
        std::reverse(ordered.begin(), ordered.end());
    }
    if (centres.size() == 1) {
        const R& r = ordered[0];
        if (r.r - r.l > r.b - r.t)
            centres = {{r.l, (r.t + r.b) / 2}, {r.r, (r.t + r.b) / 2}};
        else
            centres = {{(r.l + r.r) / 2, r.b}, {(r.l + r.r) / 2, r.t}};
    }
    // Stretch both ends out to their rectangles' edges.
    auto stretch = [](P& end, const P& inner, const R& r) {
        const double dx = end.x - inner.x, dy = end.y - inner.y, len = std::hypot(dx, dy);
        if (len < 1e-6)
            return;
        const double hw = (r.r - r.l) / 2, hh = (r.b - r.t) / 2;
        const double reach = std::min(std::fabs(dx) > 1e-6 ? hw / std::fabs(dx / len) : 1e9,
                                      std::fabs(dy) > 1e-6 ? hh / std::fabs(dy / len) : 1e9);
        end.x += dx / len * reach * 0.9;
        end.y += dy / len * reach * 0.9;
    };
    if (centres.size() >= 2) {
        stretch(centres.front(), centres[1], ordered.front());
        stretch(centres.back(), centres[centres.size() - 2], ordered.back());
    }
    // Catmull-Rom through the centres.
    const int steps = 10;
    points.clear();
    for (size_t i = 0; i + 1 < centres.size(); ++i) {
        const P p0 = centres[i == 0 ? 0 : i - 1], p1 = centres[i], p2 = centres[i + 1],
                p3 = centres[i + 2 < centres.size() ? i + 2 : i + 1];
        for (int s = 0; s < steps; ++s) {
            const double t = s / static_cast<double>(steps), t2 = t * t, t3 = t2 * t;
            points.push_back({0.5 * (2 * p1.x + (-p0.x + p2.x) * t + (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 +
                                     (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3),
                              0.5 * (2 * p1.y + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                                     (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3)});
        }
    }
    points.push_back(centres.back());
    const double base = across(ordered.front()) * 0.5;
    widths.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const double f = i / static_cast<double>(points.size() - 1);
        widths.push_back(std::max(0.4, base * (1 - std::pow(f, 1.3)) * (f < 0.08 ? 0.85 + f * 2 : 1)));
    }
}

// The thorn's outline as a closed path.
void thornPath(cairo_t* cr, const std::vector<P>& points, const std::vector<double>& widths)
{
    std::vector<P> left, right;
    for (size_t i = 0; i < points.size(); ++i) {
        const P a = points[i == 0 ? 0 : i - 1], b = points[i + 1 < points.size() ? i + 1 : i];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (len > 1e-6) {
            dx /= len;
            dy /= len;
        }
        left.push_back({points[i].x - dy * widths[i], points[i].y + dx * widths[i]});
        right.push_back({points[i].x + dy * widths[i], points[i].y - dx * widths[i]});
    }
    // A rounded butt where the thorn broke off its stem.
    const P& b0 = points.front();
    cairo_move_to(cr, right.front().x, right.front().y);
    const double a0 = std::atan2(left.front().y - b0.y, left.front().x - b0.x);
    cairo_arc(cr, b0.x, b0.y, widths.front(), a0 - M_PI, a0);
    for (const P& p : left)
        cairo_line_to(cr, p.x, p.y);
    for (size_t i = right.size(); i-- > 0;)
        cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
}

void paintThorn(cairo_t* cr, const std::vector<R>& rects, const ThornLook& look)
{
    std::vector<P> points;
    std::vector<double> widths;
    spineOf(rects, points, widths);
    const P base = points.front(), tip = points.back();
    // Body: from the kind's colour at the base to its tip colour.
    thornPath(cr, points, widths);
    cairo_pattern_t* body = cairo_pattern_create_linear(base.x, base.y, tip.x, tip.y);
    const Rgba bodyColour = rgb(look.body), tipColour = rgb(look.tip);
    cairo_pattern_add_color_stop_rgb(body, 0, bodyColour.r * 0.85, bodyColour.g * 0.85, bodyColour.b * 0.85);
    cairo_pattern_add_color_stop_rgb(body, 0.55, bodyColour.r, bodyColour.g, bodyColour.b);
    cairo_pattern_add_color_stop_rgb(body, 1, tipColour.r, tipColour.g, tipColour.b);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Rings near the base.
    for (int i = 0; i < look.bands; ++i) {
        const size_t at = std::min(points.size() - 1, static_cast<size_t>(points.size() * (0.12 + 0.1 * i)));
        cairo_arc(cr, points[at].x, points[at].y, widths[at] * 0.9 + 0.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, rgb(look.tip).r, rgb(look.tip).g, rgb(look.tip).b, 0.75);
        cairo_fill(cr);
    }
    // The round of the thorn: a light streak on one side, shade on the other.
    for (int side = 0; side < 2; ++side) {
        cairo_new_path(cr);
        for (size_t i = 0; i < points.size(); ++i) {
            const P a = points[i == 0 ? 0 : i - 1], b = points[i + 1 < points.size() ? i + 1 : i];
            double dx = b.x - a.x, dy = b.y - a.y;
            const double len = std::max(1e-6, std::hypot(dx, dy));
            dx /= len;
            dy /= len;
            const double off = widths[i] * (side == 0 ? -0.4 : 0.6);
            const double x = points[i].x - dy * off, y = points[i].y + dx * off;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        if (side == 0)
            cairo_set_source_rgba(cr, 1, 0.96, 0.85, 0.45);
        else
            cairo_set_source_rgba(cr, 0.05, 0.02, 0.0, 0.35);
        cairo_set_line_width(cr, std::max(1.0, widths.front() * 0.45));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.02, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A small dagger pointing left: the blade along the lower rectangle, the
// guard, grip and pommel in the upper one.
void paintDagger(cairo_t* cr, const std::vector<R>& rects)
{
    R hilt = rects[0], blade = rects.size() > 1 ? rects[1] : rects[0];
    if (hilt.b - hilt.t < blade.b - blade.t)
        std::swap(hilt, blade);
    const double cy = (blade.t + blade.b) / 2, bh = (blade.b - blade.t) / 2;
    const double guard = hilt.l + 3;
    cairo_move_to(cr, blade.l, cy);
    cairo_line_to(cr, blade.l + 10, cy - bh);
    cairo_line_to(cr, guard, cy - bh);
    cairo_line_to(cr, guard, cy + bh);
    cairo_line_to(cr, blade.l + 10, cy + bh);
    cairo_close_path(cr);
    cairo_pattern_t* steel = cairo_pattern_create_linear(0, cy - bh, 0, cy + bh);
    cairo_pattern_add_color_stop_rgb(steel, 0, 0.92, 0.94, 0.96);
    cairo_pattern_add_color_stop_rgb(steel, 0.5, 0.62, 0.66, 0.7);
    cairo_pattern_add_color_stop_rgb(steel, 1, 0.35, 0.38, 0.42);
    cairo_set_source(cr, steel);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(steel);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.9);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, blade.l + 6, cy);
    cairo_line_to(cr, guard, cy);
    cairo_set_source_rgba(cr, 0.2, 0.22, 0.25, 0.7);
    cairo_stroke(cr);
    // The guard, a brass bar across.
    roundedRect(cr, guard - 1, hilt.t + 1, 6, hilt.b - hilt.t - 2, 2.5);
    fillBrass(cr, hilt.t, hilt.b);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 0.95);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // The grip, wrapped in dark leather, and the pommel.
    const double gl = guard + 5, gr = hilt.r - 8;
    roundedRect(cr, gl, cy - bh * 0.85, gr - gl, bh * 1.7, 2);
    cairo_set_source_rgb(cr, 0.28, 0.12, 0.06);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.01, 0.9);
    cairo_stroke(cr);
    for (double x = gl + 2.5; x < gr; x += 3) {
        cairo_move_to(cr, x, cy - bh * 0.85);
        cairo_line_to(cr, x + 2, cy + bh * 0.85);
    }
    cairo_set_source_rgba(cr, 0.55, 0.32, 0.18, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, hilt.r - 5, cy, 5, 0, 2 * M_PI);
    fillBrass(cr, cy - 5, cy + 5);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 0.95);
    cairo_stroke(cr);
}

// The piece on the board's canvas, with its shadow on the cloth.
Canvas drawPiece(const Entry& e, int w, int h, bool outline)
{
    const std::vector<R> rects = rectsOf(e);
    const bool dagger = flag(e, "dagger");
    const int look = dagger ? 0 : e.integer("look");
    if (!dagger && (look < 1 || look > 15))
        e.fail("look must be 1 to 15");
    Canvas shape(w, h);
    if (dagger)
        paintDagger(shape.cr(), rects);
    else
        paintThorn(shape.cr(), rects, LOOKS[look - 1]);
    if (!outline) {
        Canvas c(w, h);
        Canvas shadow = shadowOf(shape, 2, 0.55, 0);
        c.draw(shadow, 2, 3);
        c.draw(shape, 0, 0);
        return c;
    }
    // A ring of light round the silhouette, clear inside, so that it lights
    // the piece beneath without hiding it.
    Canvas ring(w, h);
    Canvas halo = withGlow(shape, rgb(0xff8a10), 3, 1.0, 0);
    ring.draw(halo, 0, 0);
    cairo_t* cr = ring.cr();
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_surface(cr, shape.surface(), 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Recolour what is left a strong amber that reads on the pale linen,
    // solid next to the piece and soft further out.
    ring.forEachPixel([](int, int, uint32_t& px) {
        const uint32_t a = std::min<uint32_t>(255, (px >> 24) * 4);
        if (a == 0)
            return;
        // Premultiplied: (255, 130, 10) at alpha a.
        const uint32_t r = a, g = a * 130 / 255, b = a * 10 / 255;
        px = (a << 24) | (r << 16) | (g << 8) | b;
    });
    return ring;
}

void paintBoard(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf(e.name);
    roundedRect(cr, 3, 3, w - 6, h - 6, 16);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x4e2c14), false), 0, 0);
    cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The rim's bevel, light on the top and left.
    roundedRect(cr, 10, 10, w - 20, h - 20, 12);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Linen in the tray, its weave and a soft shadow under the rim.
    const double in = 34;
    Noise noise(seed ^ 7);
    Canvas linen = makeTexture(w, h, [&](double x, double y) {
        const double weave = 0.04 * (std::sin(x * 1.9) + std::sin(y * 1.9));
        const double n = noise.fbm(x / 60.0, y / 60.0, 3);
        return shade(rgb(0xe2d6b8), 0.9 + 0.12 * n + weave);
    });
    roundedRect(cr, in, in, w - 2 * in, h - 2 * in, 6);
    fillWithTexture(cr, linen, 0, 0);
    cairo_new_path(cr);
    drawInsetShadow(c, in, in, w - 2 * in, h - 2 * in, 6, {6, 8, 4, 4}, 0.6, 8);
    // A stitched hem inside the cloth's edge.
    roundedRect(cr, in + 12, in + 12, w - 2 * in - 24, h - 2 * in - 24, 4);
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 0.55, 0.42, 0.25, 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Brass corners.
    for (double x : {6.0, w - 38.0})
        for (double y : {6.0, h - 38.0}) {
            const bool l = x < 20, t = y < 20;
            cairo_move_to(cr, x + (l ? 0 : 32), y + (t ? 0 : 32));
            cairo_line_to(cr, x + (l ? 32 : 0), y + (t ? 0 : 32));
            cairo_line_to(cr, x + (l ? 0 : 32), y + (t ? 32 : 0));
            cairo_close_path(cr);
            fillBrass(cr, y, y + 32);
            cairo_new_path(cr);
            drawRivet(cr, x + (l ? 9 : 23), y + (t ? 9 : 23), 3);
        }
    addGrain(c, seed, 0.015);
    job.out->writePicture(e.name, c);
}

void paintPiece(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* board = findLine(e, lines, "board");
    job.out->writeTrimmed(e.name, drawPiece(e, board->integer("w"), board->integer("h"), flag(e, "outline")));
}

// Each thorn kind's two copies side by side in a cell, laid along their
// length, on the tray's linen.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* board = findLine(e, lines, "board");
    const int bw = board->integer("w"), bh = board->integer("h");
    const int w = e.integer("w"), h = e.integer("h");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, w - 2, h - 2, 8);
    cairo_set_source_rgb(cr, 0.89, 0.84, 0.72);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.08);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    std::vector<const Entry*> thorns;
    for (const Entry& line : lines)
        if (line.kind == "thornpiece" && !flag(line, "outline") && !flag(line, "dagger"))
            thorns.push_back(&line);
    const int cols = 3, rows = (static_cast<int>(thorns.size()) + cols - 1) / cols;
    const double cw = (w - 12.0) / cols, ch = (h - 12.0) / std::max(1, rows);
    for (size_t i = 0; i < thorns.size(); ++i) {
        Canvas piece = drawPiece(*thorns[i], bw, bh, false);
        int x, y, pw, ph;
        if (!piece.opaqueBounds(8, &x, &y, &pw, &ph))
            continue;
        Canvas crop = piece.crop(x, y, pw, ph);
        std::vector<P> points;
        std::vector<double> widths;
        spineOf(rectsOf(*thorns[i]), points, widths);
        const double angle = std::atan2(points.back().y - points.front().y, points.back().x - points.front().x);
        const double length = std::hypot(pw, ph);
        const double scale = std::min((cw - 14) / length, (ch / 2 - 4) / std::max(6.0, widths.front() * 2 + 4));
        const double cx = 6 + cw * (i % cols) + cw / 2, cy = 6 + ch * (i / cols) + ch / 2;
        for (int copy = 0; copy < 2; ++copy) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy + (copy == 0 ? -ch / 4 : ch / 4));
            cairo_scale(cr, scale, scale);
            cairo_rotate(cr, -angle);
            cairo_set_source_surface(cr, crop.surface(), -pw / 2.0, -ph / 2.0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        roundedRect(cr, cx - cw / 2 + 3, cy - ch / 2 + 3, cw - 6, ch - 6, 5);
        cairo_set_source_rgba(cr, 0.55, 0.4, 0.2, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    job.out->writePicture(e.name, c);
}

}  // namespace

void addThornPainters(PainterTable& table)
{
    table["thornboard"] = paintBoard;
    table["thornpiece"] = paintPiece;
    table["thornhint"] = paintHint;
}

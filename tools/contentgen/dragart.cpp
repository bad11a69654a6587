// The drag-home puzzles' art and the torn letter: each whole picture is
// painted once and cut into board-sized layer pictures by the cutter, so the
// pieces fit their home (or each other) exactly. Hints are the same whole
// pictures, fitted into the hint window.
//
//   collarboard NAME w=W h=H        the velvet pad with the empty collar
//   collargems PREFIX w=W h=H       PREFIX + 1a..6b, each + "_l" (set)
//   collarhint NAME w=W h=H board=BW:BH
//   trayboard NAME w=W h=H          the table with the tray's outline
//   traypieces PREFIX w=W h=H       PREFIX + 0..7
//   trayhint NAME w=W h=H board=BW:BH
//   tornletterboard NAME w=W h=H        the desk
//   tornletterscraps PREFIX w=W h=H     PREFIX + 1..12
//   tornletterhint NAME w=W h=H board=BW:BH
#include "cutter.h"
#include "output.h"
#include "paint.h"
#include "text.h"

#include <cmath>
#include <sstream>

namespace {

void boardSize(const Entry& e, int* w, int* h)
{
    std::istringstream in(e.str("board"));
    char sep;
    if (!(in >> *w >> sep >> *h))
        e.fail("board must be W:H");
}

// The piece with a soft shadow under it, on the same canvas.
Canvas shadowed(const Canvas& piece, double dx, double dy, int radius, double opacity)
{
    Canvas shadow(piece.width(), piece.height());
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, opacity);
    cairo_mask_surface(shadow.cr(), piece.surface(), dx, dy);
    blur(shadow, radius);
    shadow.draw(piece, 0, 0);
    return shadow;
}

void fillRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& inner, const Rgba& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// ---- Collar

struct Gem {
    double cx, cy, rx, ry, angle;
    int colour;
    int facets;
};

const char* const GEM_SUFFIXES[] = {"1a", "1b", "2a", "2b", "2c", "3a", "3b",
                                    "4a", "4b", "5a", "5b", "5c", "6a", "6b"};
const int GEM_COUNT = 14;

// The collar hangs as a wide U in the upper half of the pad; its gems sit
// along it in six groups, sizes mirrored about the middle. The gems of a
// group are alike and take one another's settings, so no two groups may
// look alike: each has a colour of its own.
struct CollarShape {
    double cx, cy, rx, ry;
};

CollarShape collarShape(int w, int)
{
    return {w / 2.0, 40.0, w * 0.40, 190.0};
}

Vec2 onCollar(const CollarShape& s, double t, double* tangent)
{
    // t in 0..1 from the left end round the bottom to the right end.
    const double a = M_PI * (0.98 - 0.96 * t);
    if (tangent)
        *tangent = std::atan2(s.ry * std::cos(a), -s.rx * std::sin(a));
    return {s.cx + s.rx * std::cos(a), s.cy + s.ry * std::sin(a)};
}

std::vector<Gem> collarGems(int w, int h)
{
    const CollarShape s = collarShape(w, h);
    // Per group: colour, size and cut; groups 4-6 take the sizes of 3-1
    // with colours and cuts of their own.
    const struct {
        int colour;
        double rx, ry;
        int facets;
    } kinds[] = {{0xb0162a, 11, 11, 8}, {0x11804a, 14, 10, 10}, {0x1d3fa8, 15, 15, 8},
                 {0xd08a10, 15, 15, 6}, {0x7a2ca8, 14, 10, 12}, {0x2aa8b8, 11, 11, 6}};
    const int groupOf[GEM_COUNT] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5};
    std::vector<Gem> gems;
    for (int i = 0; i < GEM_COUNT; ++i) {
        double tangent = 0;
        const double t = 0.05 + 0.9 * i / (GEM_COUNT - 1);
        const Vec2 p = onCollar(s, t, &tangent);
        const auto& k = kinds[groupOf[i]];
        gems.push_back({p.x, p.y, k.rx, k.ry, tangent, k.colour, k.facets});
    }
    return gems;
}

void gemPath(cairo_t* cr, const Gem& g, double grow)
{
    cairo_save(cr);
    cairo_translate(cr, g.cx, g.cy);
    cairo_rotate(cr, g.angle);
    cairo_scale(cr, g.rx + grow, g.ry + grow);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

Polygon gemPolygon(const Gem& g, double grow)
{
    Polygon p;
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        const double x = (g.rx + grow) * std::cos(a), y = (g.ry + grow) * std::sin(a);
        p.push_back({g.cx + x * std::cos(g.angle) - y * std::sin(g.angle),
                     g.cy + x * std::sin(g.angle) + y * std::cos(g.angle)});
    }
    return p;
}

// A faceted stone: deep colour at the rim, light in the table, facet lines
// and a sparkle.
void drawGem(cairo_t* cr, const Gem& g)
{
    const Rgba c = rgb(g.colour);
    gemPath(cr, g, 0);
    fillRadial(cr, g.cx - g.rx * 0.3, g.cy - g.ry * 0.3, 1, std::max(g.rx, g.ry) * 1.2, shade(c, 1.45), shade(c, 0.35));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, g.cx, g.cy);
    cairo_rotate(cr, g.angle);
    // The table facet and the lines from its corners to the girdle.
    const int n = g.facets;
    std::vector<Vec2> inner, outer;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / n;
        inner.push_back({g.rx * 0.5 * std::cos(a), g.ry * 0.5 * std::sin(a)});
        outer.push_back({g.rx * std::cos(a), g.ry * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            cairo_move_to(cr, inner[i].x, inner[i].y);
        else
            cairo_line_to(cr, inner[i].x, inner[i].y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
    for (int i = 0; i < n; ++i) {
        cairo_move_to(cr, inner[i].x, inner[i].y);
        cairo_line_to(cr, outer[i].x, outer[i].y);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A star of light at the top left.
    const double sx = g.cx - g.rx * 0.35, sy = g.cy - g.ry * 0.35, r = std::min(g.rx, g.ry) * 0.55;
    cairo_move_to(cr, sx - r, sy);
    cairo_line_to(cr, sx + r, sy);
    cairo_move_to(cr, sx, sy - r);
    cairo_line_to(cr, sx, sy + r);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, sx, sy, 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A stone set in its bezel, unlike a loose one lying on the velvet: sunk
// below a polished lip, four claws bent over its girdle, no shadow.
void drawSeated(cairo_t* cr, const Gem& g)
{
    drawGem(cr, g);
    gemPath(cr, g, 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.0, 0.85);
    cairo_stroke(cr);
    gemPath(cr, g, 2.3);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 1.0, 0.92, 0.6, 0.95);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = g.angle + M_PI / 4 + k * M_PI / 2;
        const double x = g.cx + (g.rx - 1.2) * std::cos(a), y = g.cy + (g.ry - 1.2) * std::sin(a);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 2.6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1.0, 0.86, 0.45);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        cairo_set_source_rgba(cr, 0.35, 0.2, 0.02, 0.9);
        cairo_stroke(cr);
    }
}

// The pad in its case, the gold collar with its bezels, and the stones
// seated when withGems.
Canvas paintCollar(int w, int h, bool withGems)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The case's walnut frame and the velvet inside it.
    c.draw(woodTexture(w, h, Rng::seedOf("collarcase"), rgb(0x4a2a14), false), 0, 0);
    const Noise noise(Rng::seedOf("velvet"));
    const Canvas velvet = makeTexture(w - 36, h - 36, [&](double x, double y) {
        const double n = noise.fbm(x / 9, y / 9, 3);
        const double sheen = 0.5 + 0.5 * std::sin((x + y) / 90.0);
        return shade(rgb(0x1b2350), 0.78 + 0.18 * n + 0.12 * sheen);
    });
    Canvas shade_(w, h);
    roundedRect(cr, 18, 18, w - 36, h - 36, 10);
    fillWithTexture(cr, velvet, 18, 18);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.9);
    cairo_stroke(cr);
    // The inner shadow of the frame over the velvet.
    cairo_rectangle(shade_.cr(), 0, 0, w, h);
    roundedRect(shade_.cr(), 26, 26, w - 52, h - 52, 10);
    cairo_set_fill_rule(shade_.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(shade_.cr(), 0, 0, 0, 0.7);
    cairo_fill(shade_.cr());
    blur(shade_, 10);
    cairo_save(cr);
    roundedRect(cr, 18, 18, w - 36, h - 36, 10);
    cairo_clip(cr);
    c.draw(shade_, 0, 0);
    cairo_restore(cr);
    // The collar band: two rows of gold links along the curve.
    const CollarShape s = collarShape(w, h);
    Canvas band(w, h);
    cairo_t* bc = band.cr();
    for (int i = 0; i <= 120; ++i) {
        const Vec2 p = onCollar(s, i / 120.0, nullptr);
        cairo_new_path(bc);
        cairo_arc(bc, p.x, p.y, 9, 0, 2 * M_PI);
        fillGold(bc, p.y - 9, p.y + 9);
        cairo_new_path(bc);
        cairo_arc(bc, p.x, p.y, 9, 0, 2 * M_PI);
        cairo_set_line_width(bc, 0.8);
        cairo_set_source_rgba(bc, 0.3, 0.18, 0.02, 0.5);
        cairo_stroke(bc);
    }
    c.draw(shadowed(band, 3, 5, 4, 0.6), 0, 0);
    // The clasp ends.
    for (double t : {0.0, 1.0}) {
        const Vec2 p = onCollar(s, t, nullptr);
        cairo_new_path(cr);
        roundedRect(cr, p.x - 12, p.y - 14, 24, 28, 5);
        fillGold(cr, p.y - 14, p.y + 14);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.02, 0.8);
        cairo_stroke(cr);
    }
    // The bezels, each a gold ring with its prongs round a dark seat.
    for (const Gem& g : collarGems(w, h)) {
        gemPath(cr, g, 5);
        fillGold(cr, g.cy - g.ry - 5, g.cy + g.ry + 5);
        cairo_new_path(cr);
        gemPath(cr, g, 5);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.02, 0.8);
        cairo_stroke(cr);
        gemPath(cr, g, 0);
        fillRadial(cr, g.cx, g.cy, 1, std::max(g.rx, g.ry), rgb(0x120c06), rgb(0x3a2810));
        cairo_new_path(cr);
        for (int k = 0; k < 4; ++k) {
            const double a = g.angle + M_PI / 4 + k * M_PI / 2;
            cairo_arc(cr, g.cx + (g.rx + 1) * std::cos(a), g.cy + (g.ry + 1) * std::sin(a), 2.2, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.95, 0.8, 0.4);
            cairo_fill(cr);
        }
        if (withGems)
            drawSeated(cr, g);
    }
    addGrain(c, Rng::seedOf("collar"), 0.025);
    return c;
}

void paintCollarBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintCollar(e.integer("w"), e.integer("h"), false));
}

// Loose: the stone alone with a shadow on the velvet. Set ("_l"): the
// stone seated in its bezel, as the whole collar shows it.
void paintCollarGems(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Canvas solved = paintCollar(w, h, true);
    Canvas stones(w, h);
    const std::vector<Gem> gems = collarGems(w, h);
    for (const Gem& g : gems)
        drawGem(stones.cr(), g);
    CutLook loose;
    loose.grow = 0.5;
    CutLook set;
    for (int i = 0; i < GEM_COUNT; ++i) {
        const std::string name = e.name + GEM_SUFFIXES[i];
        job.out->writeTrimmed(name, shadowed(cutPiece(stones, gemPolygon(gems[i], 0.5), loose), 2, 3, 2, 0.7));
        job.out->writeTrimmed(name + "_l", cutPiece(solved, gemPolygon(gems[i], 3.5), set));
    }
}

void paintCollarHint(Job& job, const Entry& e)
{
    int bw, bh;
    boardSize(e, &bw, &bh);
    const Canvas solved = paintCollar(bw, bh, true);
    job.out->writePicture(e.name, fitInto(solved, 10, 10, bw - 10, 270, e.integer("w"), e.integer("h")));
}

// ---- Cigar tray

struct Tray {
    double cx, cy, r;
};

Tray trayOf(int w, int)
{
    return {w / 2.0, 175.0, 128.0};
}

Canvas tableCloth(int w, int h)
{
    Canvas c = woodTexture(w, h, Rng::seedOf("traytable"), rgb(0x5a3820), false);
    vignette(c, 0.55);
    addGrain(c, Rng::seedOf("traytable"), 0.03);
    return c;
}

// A heavy porcelain tray: cream glaze, a blue painted border between gold
// bands, a sunken well dusted with ash and four cigar rests in the rim.
Canvas paintTray(int w, int h)
{
    const Tray t = trayOf(w, h);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_arc(cr, t.cx, t.cy, t.r, 0, 2 * M_PI);
    fillRadial(cr, t.cx - 30, t.cy - 40, 10, t.r * 1.1, rgb(0xfbf6ea), rgb(0xcfc3a6));
    cairo_new_path(cr);
    // The blue border: a ring of leaves and dots.
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * M_PI * i / 36;
        const double rr = t.r - 22;
        cairo_save(cr);
        cairo_translate(cr, t.cx + rr * std::cos(a), t.cy + rr * std::sin(a));
        cairo_rotate(cr, a + M_PI / 2);
        cairo_scale(cr, 7, 3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.12, 0.22, 0.55, 0.85);
        cairo_fill(cr);
        const double ra = a + M_PI / 36;
        cairo_arc(cr, t.cx + (rr + 8) * std::cos(ra), t.cy + (rr + 8) * std::sin(ra), 1.8, 0, 2 * M_PI);
        cairo_arc(cr, t.cx + (rr - 8) * std::cos(ra), t.cy + (rr - 8) * std::sin(ra), 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (double rr : {t.r - 8, t.r - 36}) {
        cairo_new_path(cr);
        cairo_arc(cr, t.cx, t.cy, rr, 0, 2 * M_PI);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgb(cr, 0.78, 0.6, 0.22);
        cairo_stroke(cr);
    }
    // The well with its ash.
    cairo_arc(cr, t.cx, t.cy, t.r - 42, 0, 2 * M_PI);
    fillRadial(cr, t.cx + 10, t.cy + 14, 5, t.r - 42, rgb(0x8a8478), rgb(0xd8cfb8));
    cairo_new_path(cr);
    Rng rng(Rng::seedOf("ash"));
    for (int i = 0; i < 160; ++i) {
        const double a = rng.range(0, 2 * M_PI), rr = std::sqrt(rng.uniform()) * (t.r - 50);
        cairo_arc(cr, t.cx + rr * std::cos(a), t.cy + rr * std::sin(a), rng.range(0.6, 2.2), 0, 2 * M_PI);
        const double g = rng.range(0.3, 0.6);
        cairo_set_source_rgba(cr, g, g * 0.97, g * 0.92, 0.6);
        cairo_fill(cr);
    }
    // The inner shadow of the well's wall.
    Canvas wall(w, h);
    cairo_rectangle(wall.cr(), 0, 0, w, h);
    cairo_arc(wall.cr(), t.cx - 4, t.cy - 6, t.r - 44, 0, 2 * M_PI);
    cairo_set_fill_rule(wall.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(wall.cr(), 0.2, 0.15, 0.08, 0.6);
    cairo_fill(wall.cr());
    blur(wall, 6);
    cairo_save(cr);
    cairo_arc(cr, t.cx, t.cy, t.r - 42, 0, 2 * M_PI);
    cairo_clip(cr);
    c.draw(wall, 0, 0);
    cairo_restore(cr);
    // Four cigar rests: dips in the rim, shaded inside.
    for (int k = 0; k < 4; ++k) {
        const double a = M_PI / 4 + k * M_PI / 2;
        const double x = t.cx + (t.r - 20) * std::cos(a), y = t.cy + (t.r - 20) * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_scale(cr, 22, 9);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillRadial(cr, x, y, 1, 20, rgb(0x9a8e74), rgb(0xe8dfc8));
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.45, 0.38, 0.25, 0.7);
        cairo_stroke(cr);
    }
    // A rim line and the glaze's shine.
    cairo_arc(cr, t.cx, t.cy, t.r - 1, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.45, 0.38, 0.25, 0.9);
    cairo_stroke(cr);
    cairo_arc(cr, t.cx, t.cy, t.r - 5, M_PI * 1.05, M_PI * 1.45);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    addGrain(c, Rng::seedOf("tray"), 0.02);
    return c;
}

PieceMap trayMap(int w, int h)
{
    const Tray t = trayOf(w, h);
    return tearMap(jitterInner(ringSlices(t.cx, t.cy, 0, t.r + 2, 8, 0.3, 10), Rng::seedOf("traycracks"), 14),
                   Rng::seedOf("traycracks"), 4);
}

// The table with the tray's dusty ring where it stood.
Canvas paintTrayBoard(int w, int h)
{
    Canvas c = tableCloth(w, h);
    const Tray t = trayOf(w, h);
    cairo_t* cr = c.cr();
    cairo_arc(cr, t.cx, t.cy, t.r + 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.03, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, t.cx, t.cy, t.r + 2, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    cairo_set_dash(cr, (const double[]){6, 5}, 2, 0);
    cairo_set_source_rgba(cr, 0.9, 0.8, 0.6, 0.35);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return c;
}

void paintTrayBoardEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintTrayBoard(e.integer("w"), e.integer("h")));
}

void paintTrayPieces(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Canvas tray = paintTray(w, h);
    const PieceMap map = trayMap(w, h);
    CutLook look;
    look.bevel = 1.2;
    look.edgeLine = 0.5;
    const std::vector<std::string> names = numberedNames(e.name + "%d", 8, 0);
    for (size_t i = 0; i < map.size(); ++i)
        job.out->writeTrimmed(names[i], shadowed(cutPiece(tray, map[i], look), 2, 3, 3, 0.55));
}

void paintTrayHint(Job& job, const Entry& e)
{
    int bw, bh;
    boardSize(e, &bw, &bh);
    Canvas full = paintTrayBoard(bw, bh);
    full.draw(shadowed(paintTray(bw, bh), 2, 3, 3, 0.55), 0, 0);
    const Tray t = trayOf(bw, bh);
    job.out->writePicture(e.name, fitInto(full, t.cx - t.r - 50, t.cy - t.r - 20, t.cx + t.r + 50,
                                          t.cy + t.r + 20, e.integer("w"), e.integer("h")));
}

// ---- Torn letter

// Twelve scraps in the letter's own 400 x 520 frame; each polygon's edges
// are shared with exactly the scraps whose torn edges fit it.
const double LETTER_W = 400, LETTER_H = 520;

PieceMap letterFaces()
{
    return {
        {{270, 0}, {400, 0}, {400, 180}, {300, 210}, {200, 170}, {195, 105}},                       // 1
        {{0, 420}, {120, 390}, {150, 520}, {0, 520}},                                               // 2
        {{0, 0}, {130, 0}, {195, 105}, {200, 170}, {110, 200}, {0, 150}},                           // 3
        {{320, 430}, {360, 400}, {400, 390}, {400, 520}, {300, 520}},                               // 4
        {{285, 330}, {320, 345}, {320, 430}, {300, 520}, {250, 520}, {240, 430}},                   // 5
        {{345, 320}, {360, 400}, {320, 430}, {320, 345}},                                           // 6
        {{300, 210}, {400, 180}, {400, 250}, {345, 320}, {320, 345}, {285, 330}},                   // 7
        {{0, 300}, {95, 270}, {120, 390}, {0, 420}},                                                // 8
        {{400, 250}, {400, 390}, {360, 400}, {345, 320}},                                           // 9
        {{0, 150}, {110, 200}, {95, 270}, {0, 300}},                                                // 10
        {{130, 0}, {270, 0}, {195, 105}},                                                           // 11
        {{110, 200}, {200, 170}, {300, 210}, {285, 330}, {240, 430}, {250, 520}, {150, 520}, {120, 390},
         {95, 270}},                                                                                // 12
    };
}

struct LetterPlace {
    double x, y, scale;
};

LetterPlace letterPlace(int w, int h)
{
    const double scale = 0.86;
    return {std::floor((w - LETTER_W * scale) / 2), std::floor((h - LETTER_H * scale) / 2), scale};
}

PieceMap letterMap(int w, int h)
{
    const LetterPlace p = letterPlace(w, h);
    PieceMap map = letterFaces();
    for (Polygon& poly : map)
        for (Vec2& v : poly)
            v = {p.x + v.x * p.scale, p.y + v.y * p.scale};
    return tearMap(map, Rng::seedOf("lettertears"), 7);
}

const char* const LETTER_TEXT =
    "Thursday night\n"
    "\n"
    "My dear Albert,\n"
    "I must be brief, for I fear this\n"
    "letter will pass through other hands\n"
    "before it reaches yours. The papers\n"
    "you asked after are no longer in the\n"
    "house. I have hidden them where we\n"
    "last spoke, under the third step of\n"
    "the old boathouse, wrapped in oilcloth.\n"
    "Trust no one at the house, least of\n"
    "all the man who keeps the gate.\n"
    "Come on Saturday, after dark, and\n"
    "come alone. Burn this once read.\n"
    "\n"
    "Ever yours,";

// The whole sheet: laid paper, yellowed at the edges, written in ink.
Canvas paintLetter(int w, int h)
{
    const LetterPlace p = letterPlace(w, h);
    const double lw = LETTER_W * p.scale, lh = LETTER_H * p.scale;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Canvas paper = parchmentTexture(static_cast<int>(lw) + 2, static_cast<int>(lh) + 2,
                                          Rng::seedOf("letterpaper"), rgb(0xf1e6c8));
    cairo_rectangle(cr, p.x, p.y, lw, lh);
    fillWithTexture(cr, paper, p.x, p.y);
    cairo_new_path(cr);
    // Faint ruled lines, a fold across the middle, browned edges.
    cairo_save(cr);
    cairo_rectangle(cr, p.x, p.y, lw, lh);
    cairo_clip(cr);
    for (double y = p.y + 62; y < p.y + lh - 20; y += 21.5) {
        cairo_move_to(cr, p.x + 16, y + 0.5);
        cairo_line_to(cr, p.x + lw - 16, y + 0.5);
    }
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0.45, 0.55, 0.7, 0.25);
    cairo_stroke(cr);
    cairo_move_to(cr, p.x, p.y + lh / 2);
    cairo_line_to(cr, p.x + lw, p.y + lh / 2);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.5, 0.4, 0.25, 0.18);
    cairo_stroke(cr);
    Canvas edge(w, h);
    cairo_rectangle(edge.cr(), 0, 0, w, h);
    cairo_rectangle(edge.cr(), p.x + 10, p.y + 10, lw - 20, lh - 20);
    cairo_set_fill_rule(edge.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(edge.cr(), 0.55, 0.38, 0.15, 0.45);
    cairo_fill(edge.cr());
    blur(edge, 10);
    c.draw(edge, 0, 0);
    cairo_restore(cr);
    // The writing: a slanted italic in iron-gall ink, a touch uneven.
    TextStyle ink;
    ink.face = "serif-italic";
    ink.size = 16.5;
    ink.fill = rgb(0x2a1d3a);
    ink.lineSpacing = 1.0;
    std::istringstream lines(LETTER_TEXT);
    std::string line;
    double y = p.y + 40;
    Rng rng(Rng::seedOf("letterhand"));
    int row = 0;
    while (std::getline(lines, line)) {
        const double x = row == 0 ? p.x + lw - 24 : p.x + 22 + (row == 2 ? 0 : rng.range(0, 3));
        drawTextLine(c, ink, line, x, y + rng.range(-0.6, 0.6), row == 0 ? Align::Right : Align::Left);
        y += 21.5;
        ++row;
    }
    TextStyle signature = ink;
    signature.size = 26;
    drawTextLine(c, signature, "Edith", p.x + lw - 40, y + 8, Align::Right);
    // An ink blot near the signature.
    cairo_arc(cr, p.x + lw - 150, y + 2, 3.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.16, 0.1, 0.22, 0.7);
    cairo_fill(cr);
    return c;
}

Canvas paintDesk(int w, int h)
{
    Canvas c = woodTexture(w, h, Rng::seedOf("letterdesk"), rgb(0x4e2c16), false);
    cairo_t* cr = c.cr();
    // A leather blotter with a tooled gold line.
    const Canvas leather = leatherTexture(w - 60, h - 60, Rng::seedOf("blotter"), rgb(0x27452e));
    roundedRect(cr, 30, 30, w - 60, h - 60, 6);
    fillWithTexture(cr, leather, 30, 30);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.08, 0.05, 0.02, 0.85);
    cairo_stroke(cr);
    roundedRect(cr, 42, 42, w - 84, h - 84, 4);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.7);
    cairo_stroke(cr);
    vignette(c, 0.5);
    addGrain(c, Rng::seedOf("letterdesk"), 0.03);
    return c;
}

void paintLetterBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintDesk(e.integer("w"), e.integer("h")));
}

void paintLetterScraps(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Canvas letter = paintLetter(w, h);
    const PieceMap map = letterMap(w, h);
    CutLook look;
    look.paperEdge = true;
    const std::vector<std::string> names = numberedNames(e.name + "%d", 12, 1);
    for (size_t i = 0; i < map.size(); ++i)
        job.out->writeTrimmed(names[i], shadowed(cutPiece(letter, map[i], look), 1, 2, 2, 0.45));
}

void paintLetterHint(Job& job, const Entry& e)
{
    int bw, bh;
    boardSize(e, &bw, &bh);
    Canvas full = paintDesk(bw, bh);
    const Canvas letter = paintLetter(bw, bh);
    CutLook look;
    look.paperEdge = true;
    for (const Polygon& poly : letterMap(bw, bh))
        full.draw(shadowed(cutPiece(letter, poly, look), 1, 2, 2, 0.45), 0, 0);
    const LetterPlace p = letterPlace(bw, bh);
    job.out->writePicture(e.name, fitInto(full, p.x - 20, p.y - 10, p.x + LETTER_W * p.scale + 20,
                                          p.y + LETTER_H * p.scale + 10, e.integer("w"), e.integer("h")));
}

}  // namespace

void addDragPainters(PainterTable& table)
{
    table["collarboard"] = paintCollarBoard;
    table["collargems"] = paintCollarGems;
    table["collarhint"] = paintCollarHint;
    table["trayboard"] = paintTrayBoardEntry;
    table["traypieces"] = paintTrayPieces;
    table["trayhint"] = paintTrayHint;
    table["tornletterboard"] = paintLetterBoard;
    table["tornletterscraps"] = paintLetterScraps;
    table["tornletterhint"] = paintLetterHint;
}

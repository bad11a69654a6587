// The mahjong tiles' art: a board in a mahogany frame with a felt tray in
// which 24 places are sunk, each showing a ghost of the face it waits for,
// and 29 ivory tiles with bamboo-green backs lying on the leather beside
// it. Faces (circles, bamboo, winds, dragons, flowers) are drawn in code.
// Tiles and placed tiles are board-sized layers, trimmed with their
// ".spec", so a sprite of one at the board's corner stands where it was
// drawn; the hint is the filled pattern.
//
//   mahjongboard NAME w=W h=H          the board with its empty places
//   mahjongtiles PREFIX w=W h=H        PREFIX + 01..29, loose tiles
//   mahjongsymbols PREFIX w=W h=H      PREFIX + 01..24, tiles set in place
//   mahjongtext NAME w=W h=H           the note shown once all are placed
//   mahjonghint NAME w=W h=H board=BW:BH
#include "output.h"
#include "paint.h"
#include "text.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int TILE_COUNT = 29;
const int PLACE_COUNT = 24;
const double TILE_W = 40, TILE_H = 54;
// The back shows this far right and down under the face.
const double DEPTH_X = 3, DEPTH_Y = 4;
const double STEP_X = 45, STEP_Y = 60;
const int ROWS[] = {4, 5, 6, 5, 4};
const double PATTERN_CX = 170, PATTERN_TOP = 56;

enum Face {
    C1, C2, C3, C4, C5, C6, C7, C8, C9,
    B1, B2, B3, B4, B5, B6, B7, B8, B9,
    WIND_E, WIND_S, WIND_W, WIND_N,
    DRAGON_RED, DRAGON_GREEN, DRAGON_WHITE,
    FLOWER_PLUM, FLOWER_ORCHID, FLOWER_MUM
};

// The face of tile n (1-based order). Tiles 4 and 13 share one, so each
// fits the other's place; the last five fit no place.
const Face TILE_FACES[TILE_COUNT] = {
    WIND_E, C3, B5, C7, DRAGON_RED, B2, C1, WIND_S, B8, C5, FLOWER_PLUM, B3, C7, WIND_W, C9, B1,
    DRAGON_GREEN, C2, B7, WIND_N, C4, B9, FLOWER_ORCHID, C8,
    // Fit nowhere.
    B4, C6, DRAGON_WHITE, FLOWER_MUM, B6};

struct Spot {
    double x, y;
};

void boardSize(const Entry& e, int* w, int* h)
{
    std::istringstream in(e.str("board"));
    char sep;
    if (!(in >> *w >> sep >> *h))
        e.fail("board must be W:H");
}

// Place i's face corner on the board: rows of 4, 5, 6, 5, 4 centred.
Spot placeSpot(int i)
{
    int row = 0;
    while (i >= ROWS[row]) {
        i -= ROWS[row];
        ++row;
    }
    const double width = ROWS[row] * STEP_X - (STEP_X - TILE_W);
    return {std::floor(PATTERN_CX - width / 2 + STEP_X * i), PATTERN_TOP + STEP_Y * row};
}

// Where tile n lies at the start: a loose jumble of five columns on the
// right, each tile nudged a little off the grid.
Spot tileSpot(int i, int w)
{
    static std::vector<int> order;
    if (order.empty()) {
        for (int k = 0; k < 30; ++k)
            order.push_back(k);
        Rng rng(Rng::seedOf("mahjongjumble"));
        for (int k = 29; k > 0; --k)
            std::swap(order[k], order[rng.between(0, k)]);
    }
    const int slot = order[i];
    Rng rng(Rng::seedOf("mahjongnudge" + std::to_string(i)));
    const double left = w - 22 - 8 - 5 * 49;
    return {std::floor(left + 49 * (slot % 5) + rng.range(-3, 3)), std::floor(48 + 66 * (slot / 5) + rng.range(-4, 4))};
}

void setRgb(cairo_t* cr, int hex, double alpha = 1.0)
{
    const Rgba c = rgb(hex, alpha);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// One dot of the circles suit: a ring with a rosette centre.
void circleDot(cairo_t* cr, double cx, double cy, double r, int hex)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRgb(cr, hex);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * M_PI);
    setRgb(cr, 0xf6f0dc);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.42, 0, 2 * M_PI);
    setRgb(cr, hex);
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.12, cy - r * 0.12, r * 0.14, 0, 2 * M_PI);
    setRgb(cr, 0xffffff, 0.7);
    cairo_fill(cr);
}

// One stalk of the bamboo suit, centred on (cx, cy), upright.
void bambooStick(cairo_t* cr, double cx, double cy, double len, int hex)
{
    const double w = 3.4;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy - len / 2);
    cairo_line_to(cr, cx, cy + len / 2);
    cairo_set_line_width(cr, w);
    setRgb(cr, hex);
    cairo_stroke(cr);
    // Nodes and a light stripe.
    for (double t : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, cx - w * 0.75, cy + t * len * 0.9);
        cairo_line_to(cr, cx + w * 0.75, cy + t * len * 0.9);
    }
    cairo_set_line_width(cr, 1.2);
    setRgb(cr, 0x0e3a1c);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 0.7, cy - len / 2 + 1.5);
    cairo_line_to(cr, cx - 0.7, cy + len / 2 - 1.5);
    cairo_set_line_width(cr, 0.7);
    setRgb(cr, 0xbfe8b0, 0.8);
    cairo_stroke(cr);
}

void petals(cairo_t* cr, double cx, double cy, int n, double r, double pr, int hex, double turn)
{
    for (int k = 0; k < n; ++k) {
        const double a = turn + 2 * M_PI * k / n;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        cairo_rotate(cr, a);
        cairo_scale(cr, 1.0, 0.62);
        cairo_arc(cr, 0, 0, pr, 0, 2 * M_PI);
        cairo_restore(cr);
        setRgb(cr, hex);
        cairo_fill_preserve(cr);
        setRgb(cr, 0x3a1010, 0.5);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
}

void flower(cairo_t* cr, double cx, double cy, Face face)
{
    // Stem and two leaves.
    cairo_move_to(cr, cx, cy + 4);
    cairo_curve_to(cr, cx - 3, cy + 10, cx + 2, cy + 14, cx - 1, cy + 20);
    cairo_set_line_width(cr, 1.6);
    setRgb(cr, 0x2f6b2a);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy + 12);
        cairo_curve_to(cr, cx + side * 5, cy + 8, cx + side * 9, cy + 11, cx + side * 10, cy + 15);
        cairo_curve_to(cr, cx + side * 6, cy + 15, cx + side * 3, cy + 14, cx, cy + 12);
        setRgb(cr, 0x3f8a34);
        cairo_fill(cr);
    }
    if (face == FLOWER_PLUM)
        petals(cr, cx, cy - 2, 5, 4.2, 4.2, 0xd2344a, -M_PI / 2);
    else if (face == FLOWER_ORCHID)
        petals(cr, cx, cy - 2, 3, 4.5, 5.0, 0x8b4fb0, -M_PI / 2);
    else {
        petals(cr, cx, cy - 2, 12, 5.5, 3.2, 0xe7b62a, 0);
        petals(cr, cx, cy - 2, 8, 3.0, 2.4, 0xf2cf55, 0.2);
    }
    cairo_arc(cr, cx, cy - 2, 1.9, 0, 2 * M_PI);
    setRgb(cr, 0xf5d870);
    cairo_fill(cr);
}

// The face's symbol inside the box (x, y, w, h).
void drawFace(const Canvas& canvas, Face face, double x, double y, double w, double h)
{
    cairo_t* cr = canvas.cr();
    const double cx = x + w / 2, cy = y + h / 2;
    if (face <= C9) {
        const int n = face - C1 + 1;
        static const int colours[] = {0x1f4f9c, 0x2d7a34, 0xb3262c};
        // One layout and dot radius per count; the nine is a 3 x 3 grid.
        // Built once rather than assigned per case: GCC 12 warns, wrongly,
        // of a null memmove when an empty vector takes an initializer list.
        static const std::vector<std::vector<Spot>> layouts = {
            {{0, 0}},
            {{0, -0.3}, {0, 0.3}},
            {{-0.3, -0.33}, {0, 0}, {0.3, 0.33}},
            {{-0.25, -0.22}, {0.25, -0.22}, {-0.25, 0.22}, {0.25, 0.22}},
            {{-0.27, -0.27}, {0.27, -0.27}, {0, 0}, {-0.27, 0.27}, {0.27, 0.27}},
            {{-0.25, -0.3}, {0.25, -0.3}, {-0.25, 0.03}, {0.25, 0.03}, {-0.25, 0.33}, {0.25, 0.33}},
            {{-0.3, -0.36}, {0, -0.26}, {0.3, -0.16}, {-0.25, 0.1}, {0.25, 0.1}, {-0.25, 0.36}, {0.25, 0.36}},
            {{-0.25, -0.36}, {0.25, -0.36}, {-0.25, -0.12}, {0.25, -0.12}, {-0.25, 0.12}, {0.25, 0.12},
             {-0.25, 0.36}, {0.25, 0.36}},
            {{-0.3, -0.32}, {0, -0.32}, {0.3, -0.32}, {-0.3, 0}, {0, 0}, {0.3, 0}, {-0.3, 0.32}, {0, 0.32},
             {0.3, 0.32}},
        };
        static const double radii[] = {11, 7, 5.5, 6, 5, 4.6, 4.1, 4.0, 4.2};
        const std::vector<Spot>& dots = layouts[n - 1];
        const double r = radii[n - 1];
        int k = 0;
        for (const Spot& d : dots)
            circleDot(cr, cx + d.x * w, cy + d.y * h, r, colours[(n == 1 ? 0 : (k++ + n) % 3)]);
        return;
    }
    if (face <= B9) {
        const int n = face - B1 + 1;
        if (n == 1) {
            // The one of bamboo: a single tall stalk with leaves in red.
            bambooStick(cr, cx, cy, h * 0.8, 0x2e8a3c);
            for (int side : {-1, 1}) {
                cairo_move_to(cr, cx, cy - 6);
                cairo_curve_to(cr, cx + side * 6, cy - 12, cx + side * 10, cy - 10, cx + side * 12, cy - 14);
                cairo_curve_to(cr, cx + side * 8, cy - 6, cx + side * 4, cy - 4, cx, cy - 6);
                setRgb(cr, 0xb3262c);
                cairo_fill(cr);
            }
            return;
        }
        static const std::vector<std::vector<int>> layouts = {
            {}, {}, {2}, {3}, {2, 2}, {2, 1, 2}, {3, 3}, {1, 3, 3}, {3, 2, 3}, {3, 3, 3}};
        const std::vector<int>& rows = layouts[n];
        const int count = static_cast<int>(rows.size());
        const double len = count == 1 ? h * 0.62 : (count == 2 ? h * 0.38 : h * 0.27);
        for (int row = 0; row < count; ++row) {
            for (int k = 0; k < rows[row]; ++k) {
                const double sx = cx + (k - (rows[row] - 1) / 2.0) * w * 0.27;
                const double sy = cy + (row - (count - 1) / 2.0) * h * (count == 2 ? 0.46 : 0.32);
                bambooStick(cr, sx, sy, len, (row + k) % 3 == 1 && n >= 5 ? 0xb3262c : 0x2e8a3c);
            }
        }
        return;
    }
    if (face <= WIND_N) {
        static const char* const letters[] = {"E", "S", "W", "N"};
        TextStyle s;
        s.face = "serif-bold";
        s.size = 30;
        s.fill = rgb(0x16203a);
        drawTextLine(canvas, s, letters[face - WIND_E], cx, cy + 10, Align::Centre);
        return;
    }
    if (face == DRAGON_RED) {
        roundedRect(cr, cx - 10, cy - 14, 20, 28, 3);
        cairo_set_line_width(cr, 2.2);
        setRgb(cr, 0xb3262c);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - 6, cy - 6, 12, 10);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - 18);
        cairo_line_to(cr, cx, cy + 18);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    if (face == DRAGON_GREEN) {
        // A green flame rising from a base.
        cairo_move_to(cr, cx, cy - 18);
        cairo_curve_to(cr, cx + 12, cy - 6, cx + 10, cy + 8, cx, cy + 14);
        cairo_curve_to(cr, cx - 10, cy + 8, cx - 12, cy - 6, cx, cy - 18);
        setRgb(cr, 0x2e8a3c);
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - 8);
        cairo_curve_to(cr, cx + 5, cy, cx + 4, cy + 7, cx, cy + 10);
        cairo_curve_to(cr, cx - 4, cy + 7, cx - 5, cy, cx, cy - 8);
        setRgb(cr, 0xcfe9b8);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 9, cy + 17);
        cairo_line_to(cr, cx + 9, cy + 17);
        cairo_set_line_width(cr, 2.4);
        setRgb(cr, 0x1d5a28);
        cairo_stroke(cr);
        return;
    }
    if (face == DRAGON_WHITE) {
        roundedRect(cr, x + 4, y + 5, w - 8, h - 10, 2);
        cairo_set_line_width(cr, 2.4);
        setRgb(cr, 0x1f4f9c);
        cairo_stroke(cr);
        roundedRect(cr, x + 8, y + 9, w - 16, h - 18, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    flower(cr, cx, cy - 4, face);
}

// A tile with its face's top-left at (x, y): the bamboo-green back and an
// ivory layer showing down-right, then the ivory face, lit from the top
// left.
void drawTile(const Canvas& c, double x, double y, Face face)
{
    cairo_t* cr = c.cr();
    roundedRect(cr, x + DEPTH_X, y + DEPTH_Y, TILE_W, TILE_H, 5);
    cairo_pattern_t* back = cairo_pattern_create_linear(x, y, x + TILE_W, y + TILE_H);
    cairo_pattern_add_color_stop_rgb(back, 0, 0.30, 0.62, 0.36);
    cairo_pattern_add_color_stop_rgb(back, 1, 0.10, 0.34, 0.16);
    cairo_set_source(cr, back);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(back);
    cairo_set_line_width(cr, 1);
    setRgb(cr, 0x0b2410, 0.8);
    cairo_stroke(cr);
    roundedRect(cr, x + DEPTH_X * 0.45, y + DEPTH_Y * 0.45, TILE_W, TILE_H, 5);
    setRgb(cr, 0xd9cfb0);
    cairo_fill(cr);
    roundedRect(cr, x, y, TILE_W, TILE_H, 5);
    cairo_pattern_t* ivory = cairo_pattern_create_linear(x, y, x + TILE_W * 0.6, y + TILE_H);
    cairo_pattern_add_color_stop_rgb(ivory, 0, 1.0, 0.99, 0.95);
    cairo_pattern_add_color_stop_rgb(ivory, 1, 0.90, 0.86, 0.74);
    cairo_set_source(cr, ivory);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ivory);
    cairo_set_line_width(cr, 0.8);
    setRgb(cr, 0x6b5a3a, 0.7);
    cairo_stroke(cr);
    // A soft highlight along the top edge.
    roundedRect(cr, x + 2, y + 1.5, TILE_W - 4, 6, 3);
    setRgb(cr, 0xffffff, 0.35);
    cairo_fill(cr);
    drawFace(c, face, x + 3, y + 4, TILE_W - 6, TILE_H - 8);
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

Canvas looseTile(int w, int h, int tile)
{
    Canvas c(w, h);
    const Spot s = tileSpot(tile, w);
    drawTile(c, s.x, s.y, TILE_FACES[tile]);
    return shadowed(c, 2, 3, 2, 0.55);
}

// A tile set in its place: the same tile, sitting low in the sunk well
// with only a faint shadow.
Canvas placedTile(int w, int h, int place)
{
    Canvas c(w, h);
    const Spot s = placeSpot(place);
    drawTile(c, s.x, s.y, TILE_FACES[place]);
    return shadowed(c, 1, 1, 1, 0.45);
}

Canvas paintBoard(int w, int h)
{
    const uint64_t seed = Rng::seedOf("mahjongboard");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    drawWoodFrame(c, seed, rgb(0x4a1c10), MAHOGANY_OUTLINE, 16);
    const double il = 22, it = 22, ir = w - 22, ib = h - 22;
    cairo_rectangle(cr, il, it, ir - il, ib - it);
    fillWithTexture(cr, leatherTexture(w, h, seed ^ 3, rgb(0x2c4a32)), 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, il + 8, it + 8, ir - il - 16, ib - it - 16);
    cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // The tray of the pattern: a sunk red felt panel in a gilt-edged rim.
    const double tl = 28, tt = 40, tr = 312, tb = PATTERN_TOP + STEP_Y * 5 + 6;
    Canvas rim(w, h);
    roundedRect(rim.cr(), tl - 6, tt - 6, tr - tl + 12, tb - tt + 12, 8);
    fillWithTexture(rim.cr(), woodTexture(w, h, seed ^ 9, rgb(0x2a0f08), true), 0, 0);
    cairo_new_path(rim.cr());
    c.draw(withShadow(rim, 5, 0.6, 2, 3, 0), 0, 0);
    roundedRect(cr, tl, tt, tr - tl, tb - tt, 5);
    fillWithTexture(cr, leatherTexture(w, h, seed ^ 7, rgb(0x6e1e1a)), 0, 0);
    cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Inner shadow of the tray.
    drawInsetShadow(c, tl, tt, tr - tl, tb - tt, 5, {2, 3, 2, 1}, 0.6, 4);

    // Each place: a well the tile's size with a ghost of its face.
    for (int i = 0; i < PLACE_COUNT; ++i) {
        const Spot s = placeSpot(i);
        roundedRect(cr, s.x - 1, s.y - 1, TILE_W + DEPTH_X + 2, TILE_H + DEPTH_Y + 2, 5);
        cairo_set_source_rgba(cr, 0.12, 0.02, 0.02, 0.55);
        cairo_fill(cr);
        roundedRect(cr, s.x + 0.5, s.y + 0.5, TILE_W + DEPTH_X - 1, TILE_H + DEPTH_Y - 1, 4);
        cairo_set_source_rgba(cr, 0.95, 0.8, 0.5, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Canvas ghost(w, h);
        drawFace(ghost, TILE_FACES[i], s.x + 3, s.y + 4, TILE_W - 6, TILE_H - 8);
        adjust(ghost, 1.6, 0.0, 1.0);
        c.draw(ghost, 0, 0, 1.0, 0.32);
    }
    // A brass plate under the tray.
    TextStyle gold;
    gold.face = "serif-bold";
    gold.size = 17;
    gold.fill = rgb(0xe8c878);
    gold.shadow = rgb(0x000000, 0.7);
    gold.shadowOffset = 1.5;
    drawTextLine(c, gold, "The Garden of Tiles", (tl + tr) / 2, tb + 32, Align::Centre);
    vignette(c, 0.35);
    return c;
}

void paintBoardEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintBoard(e.integer("w"), e.integer("h")));
}

void paintTiles(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    for (int i = 0; i < TILE_COUNT; ++i) {
        char suffix[8];
        snprintf(suffix, sizeof suffix, "%02d", i + 1);
        job.out->writeTrimmed(e.name + suffix, looseTile(w, h, i));
    }
}

void paintSymbols(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    for (int i = 0; i < PLACE_COUNT; ++i) {
        char suffix[8];
        snprintf(suffix, sizeof suffix, "%02d", i + 1);
        job.out->writeTrimmed(e.name + suffix, placedTile(w, h, i));
    }
}

// A parchment card over the lower left of the board.
void paintText(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas card(w, h);
    cairo_t* cr = card.cr();
    const double l = 36, t = 410, cw = 268, ch = 112;
    roundedRect(cr, l, t, cw, ch, 6);
    fillWithTexture(cr, parchmentTexture(w, h, Rng::seedOf("mahjongcard"), rgb(0xefe0b8)), 0, 0);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, l + 5, t + 5, cw - 10, ch - 10, 4);
    cairo_set_source_rgba(cr, 0.6, 0.42, 0.15, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    TextStyle ink;
    ink.face = "serif-italic";
    ink.size = 16;
    ink.fill = rgb(0x2a1a0c);
    drawTextBlock(card, ink, "Beneath the last tile, scratched\ninto the wood:", l + cw / 2, t + 30, Align::Centre,
                  cw - 30);
    TextStyle bold = ink;
    bold.face = "serif-bold";
    bold.size = 18;
    bold.fill = rgb(0x5a1410);
    drawTextBlock(card, bold, "\"Lantern Street 14,\nthe back door, after ten.\"", l + cw / 2, t + 78, Align::Centre,
                  cw - 20);
    job.out->writeTrimmed(e.name, shadowed(card, 3, 4, 4, 0.6));
}

void paintHint(Job& job, const Entry& e)
{
    int bw, bh;
    boardSize(e, &bw, &bh);
    Canvas full = paintBoard(bw, bh);
    for (int i = 0; i < PLACE_COUNT; ++i)
        full.draw(placedTile(bw, bh, i), 0, 0);
    job.out->writePicture(e.name, fitInto(full, 18, 28, 322, PATTERN_TOP + STEP_Y * 5 + 16, e.integer("w"),
                                          e.integer("h")));
}

}  // namespace

void addMahjongPainters(PainterTable& table)
{
    table["mahjongboard"] = paintBoardEntry;
    table["mahjongtiles"] = paintTiles;
    table["mahjongsymbols"] = paintSymbols;
    table["mahjongtext"] = paintText;
    table["mahjonghint"] = paintHint;
}

// The arrows puzzle's art: a walnut board with three leather-lined grooves,
// eight tiles in each groove, and each tile's glowing picture. Tile n of
// every row points the same way, so the three tiles of a number are found
// by their direction, though each row draws its arrows in its own style
// and lays its tiles in its own order.
//
//   arrowsboard NAME w=W h=H
//   arrowstile NAME row=a|b|c n=1..8 [glow]     a layer picture the board's size
//   arrowshint NAME w=W h=H board=LINE          the board with only tiles 8
//
// The tiles are layer pictures: trimmed, with their place on the board in
// their ".spec", picked by their opaque pixels (alpha above 128).
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const int BOARD_W = 560, BOARD_H = 470;
const double ROW_Y[3] = {105, 235, 365};
const double SLOT_X0 = 48, SLOT_DX = 66.5;
const double TILE = 56;

// Tile n's direction in degrees on the screen (0 right, 90 down).
const double DIRECTIONS[8] = {45, 180, 270, 0, 135, 90, 225, 315};
// The slot (0 left) of tile n in each row.
const int SLOTS[3][8] = {{5, 2, 7, 0, 3, 6, 1, 4}, {1, 6, 3, 4, 0, 2, 7, 5}, {6, 0, 4, 2, 7, 1, 5, 3}};

int rowOf(const Entry& e)
{
    const std::string r = e.str("row");
    if (r != "a" && r != "b" && r != "c")
        e.fail("row must be a, b or c");
    return r[0] - 'a';
}

// The tile's centre and its slight turn, the same on every run.
void placeOf(int row, int n, double* x, double* y, double* turn)
{
    Rng rng(Rng::seedOf("arrows tile " + std::to_string(row) + ":" + std::to_string(n)));
    *x = SLOT_X0 + SLOT_DX * SLOTS[row][n] + rng.range(-3, 3);
    *y = ROW_Y[row] + rng.range(-5, 5);
    *turn = rng.range(-7, 7) * M_PI / 180.0;
}

// An arrow along +x centred on the origin, in the row's style.
void drawArrow(cairo_t* cr, int row, double len)
{
    const double h = len / 2;
    cairo_new_path(cr);
    if (row == 0) {
        // A fletched arrow in black ink.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, -h + 2, 0);
        cairo_line_to(cr, h - 8, 0);
        cairo_set_source_rgba(cr, 0.12, 0.08, 0.05, 1);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        cairo_move_to(cr, h, 0);
        cairo_line_to(cr, h - 11, -6);
        cairo_line_to(cr, h - 8, 0);
        cairo_line_to(cr, h - 11, 6);
        cairo_close_path(cr);
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            const double x = -h + 3 + k * 4.5;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x - 4, -6);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x - 4, 6);
        }
        cairo_set_source_rgba(cr, 0.55, 0.12, 0.08, 1);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    } else if (row == 1) {
        // A block arrow sunk into the brass.
        cairo_move_to(cr, -h, -4.5);
        cairo_line_to(cr, h - 12, -4.5);
        cairo_line_to(cr, h - 12, -10);
        cairo_line_to(cr, h, 0);
        cairo_line_to(cr, h - 12, 10);
        cairo_line_to(cr, h - 12, 4.5);
        cairo_line_to(cr, -h, 4.5);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.22, 0.14, 0.04, 0.95);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.92, 0.6, 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    } else {
        // A red enamel dart: two chevrons and a point.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        for (int k = 0; k < 2; ++k) {
            const double x = -h + 4 + k * 8;
            cairo_move_to(cr, x - 5, -7);
            cairo_line_to(cr, x, 0);
            cairo_line_to(cr, x - 5, 7);
        }
        cairo_set_source_rgba(cr, 0.85, 0.75, 0.6, 1);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        cairo_move_to(cr, h, 0);
        cairo_line_to(cr, -h + 14, -7);
        cairo_line_to(cr, -h + 18, 0);
        cairo_line_to(cr, -h + 14, 7);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -7, 0, 7);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.35, 0.3);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.05, 0.05);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_source_rgba(cr, 0.95, 0.8, 0.4, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// The tile's body round the origin: ivory squares, brass discs, slate
// octagons.
void tileShape(cairo_t* cr, int row)
{
    const double h = TILE / 2;
    cairo_new_path(cr);
    if (row == 0) {
        roundedRect(cr, -h, -h, TILE, TILE, 7);
    } else if (row == 1) {
        cairo_arc(cr, 0, 0, h + 1, 0, 2 * M_PI);
    } else {
        for (int k = 0; k < 8; ++k) {
            const double a = M_PI / 8 + k * M_PI / 4, r = h / std::cos(M_PI / 8);
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        cairo_close_path(cr);
    }
}

void drawTile(const Canvas& c, int row, int n)
{
    double x, y, turn;
    placeOf(row, n, &x, &y, &turn);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    const double h = TILE / 2;
    tileShape(cr, row);
    if (row == 0) {
        cairo_pattern_t* g = cairo_pattern_create_linear(-h, -h, h, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.95, 0.86);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.74, 0.6);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
    } else if (row == 1) {
        fillBrass(cr, -h, h);
    } else {
        cairo_pattern_t* g = cairo_pattern_create_linear(-h, -h, h, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.4, 0.44);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.14, 0.16, 0.19);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
    }
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.02, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // An inner line keeps the face off the edge.
    cairo_save(cr);
    cairo_scale(cr, 0.84, 0.84);
    tileShape(cr, row);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, row == 2 ? 0.85 : 0.35, row == 2 ? 0.7 : 0.22, row == 2 ? 0.35 : 0.08, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rotate(cr, DIRECTIONS[n] * M_PI / 180.0 - turn);
    drawArrow(cr, row, TILE * 0.72);
    cairo_restore(cr);
}

Canvas tileLayer(int row, int n, bool glow)
{
    Canvas tile(BOARD_W, BOARD_H);
    drawTile(tile, row, n);
    if (glow) {
        // A warm halo, strong near the edge, and the tile a little brighter.
        Canvas bright(BOARD_W, BOARD_H);
        bright.draw(tile, 0, 0);
        adjust(bright, 1.18, 1.05, 1.0);
        Canvas lit(BOARD_W, BOARD_H);
        for (int pass = 0; pass < 3; ++pass)
            lit.draw(withGlow(tile, Rgba{1, 0.8, 0.25, 1}, 9, 1.0, 0), 0, 0);
        lit.draw(withGlow(tile, Rgba{1, 0.97, 0.75, 1}, 3, 1.0, 0), 0, 0);
        lit.draw(bright, 0, 0);
        return lit;
    }
    return withShadow(tile, 3, 0.45, 2, 3, 0);
}

// arrowstile NAME row=a|b|c n=N [glow]
void paintTile(Job& job, const Entry& e)
{
    const int n = e.integer("n");
    if (n < 1 || n > 8)
        e.fail("n must be 1 to 8");
    const bool glow = std::find(e.words.begin(), e.words.end(), "glow") != e.words.end();
    job.out->writeTrimmed(e.name, tileLayer(rowOf(e), n - 1, glow));
}

Canvas boardPicture(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, 16);
    fillWithTexture(cr, woodTexture(w, h, Rng::seedOf("arrows board"), rgb(0x4a2a14), false), 0, 0);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 10, 10, w - 20, h - 20, 10);
    cairo_set_source_rgba(cr, 0.88, 0.7, 0.32, 0.55);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    const Canvas leather = leatherTexture(w, h, Rng::seedOf("arrows leather"), rgb(0x1e4a32));
    for (int row = 0; row < 3; ++row) {
        const double t = ROW_Y[row] - 44, gh = 88, l = 16, gw = w - 32;
        // A gilt rim, the leather groove inside it, sunk into the wood: a
        // shadow falls from its upper edge.
        roundedRect(cr, l - 2, t - 2, gw + 4, gh + 4, 9);
        fillGold(cr, t - 2, t + gh + 2);
        cairo_new_path(cr);
        roundedRect(cr, l, t, gw, gh, 8);
        fillWithTexture(cr, leather, 0, 0);
        cairo_new_path(cr);
        Canvas inner(w, h);
        cairo_rectangle(inner.cr(), 0, 0, w, h);
        roundedRect(inner.cr(), l + 4, t + 6, gw - 8, gh - 8, 6);
        cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.75);
        cairo_fill(inner.cr());
        blur(inner, 5);
        cairo_save(cr);
        roundedRect(cr, l, t, gw, gh, 8);
        cairo_clip(cr);
        c.draw(inner, 0, 0);
        cairo_restore(cr);
    }
    for (double x : {26.0, w - 26.0})
        for (double y : {26.0, h - 26.0})
            drawRivet(cr, x, y, 5);
    addGrain(c, Rng::seedOf("arrows grain"), 0.03);
    vignette(c, 0.3);
    return c;
}

// arrowsboard NAME w=W h=H
void paintBoard(Job& job, const Entry& e)
{
    if (e.integer("w") != BOARD_W || e.integer("h") != BOARD_H)
        e.fail("the board is " + std::to_string(BOARD_W) + " x " + std::to_string(BOARD_H) + ", as its tiles");
    job.out->writePicture(e.name, boardPicture(BOARD_W, BOARD_H));
}

// arrowshint NAME w=W h=H board=LINE: the solved board, where only the
// eighth tile of each row is left.
void paintHint(Job& job, const Entry& e)
{
    Canvas full = boardPicture(BOARD_W, BOARD_H);
    for (int row = 0; row < 3; ++row)
        full.draw(tileLayer(row, 7, false), 0, 0);
    job.out->writePicture(e.name, fitInto(full, 0, 0, BOARD_W, BOARD_H, e.integer("w"), e.integer("h")));
}

}  // namespace

void addArrowsPainters(PainterTable& table)
{
    table["arrowsboard"] = paintBoard;
    table["arrowstile"] = paintTile;
    table["arrowshint"] = paintHint;
}

// The packing puzzles' art: the basket and the book chest, the pieces drawn
// over the rectangle lists that the puzzles test for collisions (given in the
// manifest, one line per piece, in the piece picture's own pixels), and the
// hint pictures: the solved board, drawn from the same lines.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Piece pictures: a canvas large enough for every shape, trimmed, so the
// ".spec" keeps the shape's coordinates.
const int PIECE_CANVAS = 460;

std::vector<Box> parseRects(const Entry& e)
{
    std::vector<Box> rects;
    for (const std::string& item : e.list("rects")) {
        std::istringstream in(item);
        double v[4];
        char sep;
        if (!(in >> v[0] >> sep >> v[1] >> sep >> v[2] >> sep >> v[3]))
            e.fail("rects: \"" + item + "\" is not L:T:R:B");
        // A rectangle written with its corners crossed means the same area.
        rects.push_back({std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])});
    }
    if (rects.empty())
        e.fail("no rects");
    return rects;
}

Box parseBox(const Entry& e, const std::string& key)
{
    const std::vector<std::string> v = e.list(key);
    if (v.size() != 1)
        e.fail(key + " must be L:T:R:B");
    Entry copy = e;
    copy.values["rects"] = v[0];
    return parseRects(copy)[0];
}

void pairOf(const Entry& e, const std::string& key, double* a, double* b)
{
    std::istringstream in(e.str(key));
    char sep;
    if (!(in >> *a >> sep >> *b))
        e.fail(key + " must be X:Y");
}

void clipToRects(cairo_t* cr, const std::vector<Box>& rects)
{
    for (const Box& r : rects)
        cairo_rectangle(cr, r.l, r.t, r.r - r.l, r.b - r.t);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
}

const int ROPE_COLOURS[] = {0xb8955a, 0x9c7a48, 0xc4a772, 0x8a6a3c, 0xa88656, 0xb09060};

// Hemp twisted in strands: a base fill of the rectangles, diagonal lays,
// then a dark edge along the union's outline, all inside the rectangles.
Canvas drawRope(const std::vector<Box>& rects, int index)
{
    Canvas c(PIECE_CANVAS, PIECE_CANVAS);
    cairo_t* cr = c.cr();
    const Rgba base = rgb(ROPE_COLOURS[index % 6]);
    cairo_save(cr);
    clipToRects(cr, rects);
    c.setSource(shade(base, 0.55));
    cairo_paint(cr);
    // The lighter body inset from the outline, so the union gets a dark rim.
    for (const Box& r : rects)
        roundedRect(cr, r.l + 2, r.t + 2, r.r - r.l - 4, r.b - r.t - 4, 4);
    c.setSource(base);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.2);
    for (double d = -PIECE_CANVAS; d < PIECE_CANVAS; d += 7) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + PIECE_CANVAS, PIECE_CANVAS);
    }
    c.setSource(shade(base, 0.62));
    cairo_stroke(cr);
    for (double d = -PIECE_CANVAS + 3; d < PIECE_CANVAS; d += 7) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + PIECE_CANVAS, PIECE_CANVAS);
    }
    cairo_set_line_width(cr, 1);
    c.setSource(shade(base, 1.25));
    cairo_stroke(cr);
    cairo_restore(cr);
    addGrain(c, Rng::seedOf("rope") + index, 0.05);
    return c;
}

const int BOOK_COLOURS[] = {0x6e1c18, 0x1f4a32, 0x1e2d52, 0x5a3a1c, 0x4a1a3a, 0x2f3f3a, 0x7a4a18, 0x3a2418, 0x5a2020};

// Each rectangle a book lying in the chest: leather with a lit edge, gilt
// bands across its spine and a title plate, clipped to the rectangle.
Canvas drawBooks(const std::vector<Box>& rects, int index)
{
    Canvas c(PIECE_CANVAS, PIECE_CANVAS);
    cairo_t* cr = c.cr();
    Rng rng(Rng::seedOf("books") + index);
    for (size_t k = 0; k < rects.size(); ++k) {
        const Box& r = rects[k];
        const double w = r.r - r.l, h = r.b - r.t;
        const Rgba leather = shade(rgb(BOOK_COLOURS[(index + k * 4) % 9]), rng.range(0.85, 1.2));
        cairo_save(cr);
        cairo_rectangle(cr, r.l, r.t, w, h);
        cairo_clip(cr);
        cairo_pattern_t* p = w > h ? cairo_pattern_create_linear(0, r.t, 0, r.b)
                                   : cairo_pattern_create_linear(r.l, 0, r.r, 0);
        const Rgba hi = shade(leather, 1.35), lo = shade(leather, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        // Gilt bands across the long side.
        cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.9);
        const bool upright = h >= w;
        const double len = upright ? h : w;
        for (double f : {0.12, 0.2, 0.8, 0.88}) {
            if (upright)
                cairo_rectangle(cr, r.l, r.t + len * f, w, 2.5);
            else
                cairo_rectangle(cr, r.l + len * f, r.t, 2.5, h);
        }
        cairo_fill(cr);
        // A title plate between the bands.
        if (upright)
            cairo_rectangle(cr, r.l + w * 0.2, r.t + h * 0.35, w * 0.6, h * 0.2);
        else
            cairo_rectangle(cr, r.l + w * 0.35, r.t + h * 0.2, w * 0.2, h * 0.6);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.45);
        cairo_fill(cr);
        cairo_rectangle(cr, r.l + 1, r.t + 1, w - 2, h - 2);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.85);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    addGrain(c, Rng::seedOf("books") + index, 0.04);
    return c;
}

// rope NAME rects=L:T:R:B,... seed=N / books NAME rects=... seed=N
void paintRope(Job& job, const Entry& e)
{
    job.out->writeTrimmed(e.name, drawRope(parseRects(e), e.integer("seed")));
}

void paintBooks(Job& job, const Entry& e)
{
    job.out->writeTrimmed(e.name, drawBooks(parseRects(e), e.integer("seed")));
}

// A kitchen table under lamplight: the ground of both boards.
Canvas tableTop(int w, int h, uint64_t seed)
{
    Canvas c = woodTexture(w, h, seed, rgb(0x6a4424), false);
    cairo_t* cr = c.cr();
    for (int y = 0; y < h; y += 86) {
        cairo_rectangle(cr, 0, y, w, 2);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.5);
        cairo_fill(cr);
    }
    vignette(c, 0.6);
    return c;
}

// Wicker: rows of interlaced stakes and weavers.
void fillWicker(cairo_t* cr, double x, double y, double w, double h, double light)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.42 * light, 0.3 * light, 0.15 * light);
    cairo_paint(cr);
    for (double row = y, k = 0; row < y + h; row += 12, ++k) {
        for (double col = x - 24 + std::fmod(k, 2) * 12; col < x + w; col += 24) {
            roundedRect(cr, col + 1, row + 1, 22, 10, 5);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, row, 0, row + 12);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.86 * light, 0.7 * light, 0.42 * light);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.56 * light, 0.4 * light, 0.2 * light);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
    cairo_restore(cr);
}

// basketboard NAME w=W h=H opening=L:T:R:B [front]: the table with the
// basket's inside (the ground), or the basket's rim alone (front), which the
// puzzle draws over the table and under the ropes.
void paintBasketBoard(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Box o = parseBox(e, "opening");
    const bool front = std::find(e.words.begin(), e.words.end(), "front") != e.words.end();
    Canvas c = front ? Canvas(w, h) : tableTop(w, h, Rng::seedOf(e.name));
    cairo_t* cr = c.cr();
    const double rim = 26;
    if (front) {
        // The rim around the opening, with a woven band and a shadow inward.
        cairo_rectangle(cr, o.l - rim, o.t - rim, o.r - o.l + 2 * rim, o.b - o.t + 2 * rim);
        cairo_rectangle(cr, o.l, o.t, o.r - o.l, o.b - o.t);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        fillWicker(cr, o.l - rim, o.t - rim, o.r - o.l + 2 * rim, o.b - o.t + 2 * rim, 1.1);
        cairo_reset_clip(cr);
        roundedRect(cr, o.l - rim, o.t - rim, o.r - o.l + 2 * rim, o.b - o.t + 2 * rim, 14);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgb(cr, 0.3, 0.18, 0.07);
        cairo_stroke(cr);
        cairo_rectangle(cr, o.l - 2, o.t - 2, o.r - o.l + 4, o.b - o.t + 4);
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgba(cr, 0.15, 0.08, 0.03, 0.8);
        cairo_stroke(cr);
        // The handles, left and right.
        for (double side : {-1.0, 1.0}) {
            const double cx = side < 0 ? o.l - rim - 10 : o.r + rim + 10, cy = (o.t + o.b) / 2;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 26, 0, 2 * M_PI);
            cairo_set_line_width(cr, 9);
            cairo_set_source_rgb(cr, 0.55, 0.4, 0.2);
            cairo_stroke(cr);
        }
        job.out->writePicture(e.name, c, PictureFormat{false, 88, true});
        return;
    }
    // The basket's shadow on the table and its dark woven floor.
    Canvas shadow(w, h);
    roundedRect(shadow.cr(), o.l - 30, o.t - 16, o.r - o.l + 76, o.b - o.t + 60, 30);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.55);
    cairo_fill(shadow.cr());
    blur(shadow, 14);
    c.draw(shadow, 0, 0);
    fillWicker(cr, o.l, o.t, o.r - o.l, o.b - o.t, 0.55);
    // A lamp's pool of light over the basket.
    cairo_pattern_t* p = cairo_pattern_create_radial((o.l + o.r) / 2, (o.t + o.b) / 2, 40, (o.l + o.r) / 2,
                                                     (o.t + o.b) / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.5, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    job.out->writePicture(e.name, c, PictureFormat{true, 88, false});
}

// bookboxboard NAME w=W h=H opening=L:T:R:B: the open chest on the table.
void paintBookBoxBoard(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const Box o = parseBox(e, "opening");
    Canvas c = tableTop(w, h, Rng::seedOf(e.name));
    cairo_t* cr = c.cr();
    const double wall = 20;
    const Canvas oak = woodTexture(w, h, Rng::seedOf(e.name) + 7, rgb(0x5a3418), true);
    roundedRect(cr, o.l - wall, o.t - wall, o.r - o.l + 2 * wall, o.b - o.t + 2 * wall + 40, 6);
    fillWithTexture(cr, oak, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.15, 0.08, 0.03);
    cairo_stroke(cr);
    // The chest's front board, brass corners and lock.
    cairo_rectangle(cr, o.l - wall, o.b + wall - 4, o.r - o.l + 2 * wall, 44);
    fillWithTexture(cr, woodTexture(w, h, Rng::seedOf(e.name) + 9, rgb(0x6a4020), false), 0, 0);
    cairo_new_path(cr);
    for (double x : {o.l - wall + 4, o.r + wall - 28}) {
        cairo_rectangle(cr, x, o.b + wall, 24, 36);
        fillBrass(cr, o.b + wall, o.b + wall + 36);
        cairo_new_path(cr);
    }
    roundedRect(cr, (o.l + o.r) / 2 - 16, o.b + wall + 2, 32, 30, 4);
    fillBrass(cr, o.b + wall, o.b + wall + 32);
    cairo_new_path(cr);
    // The dark inside, lined with faded velvet.
    cairo_rectangle(cr, o.l, o.t, o.r - o.l, o.b - o.t);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, o.t, 0, o.b);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.05, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.1, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Canvas inner(w, h);
    cairo_rectangle(inner.cr(), 0, 0, w, h);
    cairo_rectangle(inner.cr(), o.l + 8, o.t + 8, o.r - o.l - 16, o.b - o.t - 16);
    cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.6);
    cairo_fill(inner.cr());
    blur(inner, 8);
    cairo_save(cr);
    cairo_rectangle(cr, o.l, o.t, o.r - o.l, o.b - o.t);
    cairo_clip(cr);
    c.draw(inner, 0, 0);
    cairo_restore(cr);
    addGrain(c, Rng::seedOf(e.name), 0.03);
    job.out->writePicture(e.name, c, PictureFormat{true, 88, false});
}

// packhint NAME board=PICTURE-LINE kind=rope|books corner=X:Y solution=X:Y
// [nudge=PIECE:X:Y] w=W h=H: the board with every piece at its solution
// (screen positions; the board's corner is where the puzzle puts it),
// fitted into W x H.
void paintPackHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const std::string kind = e.str("kind");
    double cx, cy, sx, sy;
    pairOf(e, "corner", &cx, &cy);
    pairOf(e, "solution", &sx, &sy);
    int nudged = -1;
    double nx = 0, ny = 0;
    if (e.has("nudge")) {
        std::istringstream in(e.str("nudge"));
        char sep;
        if (!(in >> nudged >> sep >> nx >> sep >> ny))
            e.fail("nudge must be PIECE:X:Y");
    }
    // Draw the board lines again into a local pack-less canvas.
    const Entry* board = nullptr;
    for (const Entry& line : lines)
        if (line.name == e.str("board"))
            board = &line;
    if (!board)
        e.fail("no board line \"" + e.str("board") + "\"");
    const int bw = board->integer("w"), bh = board->integer("h");
    Canvas full(bw, bh);
    full.draw(tableTop(bw, bh, Rng::seedOf(board->name)), 0, 0);
    const Box o = parseBox(*board, "opening");
    if (kind == "rope")
        fillWicker(full.cr(), o.l, o.t, o.r - o.l, o.b - o.t, 0.55);
    else {
        cairo_rectangle(full.cr(), o.l - 20, o.t - 20, o.r - o.l + 40, o.b - o.t + 40);
        cairo_set_source_rgb(full.cr(), 0.35, 0.2, 0.1);
        cairo_fill(full.cr());
    }
    int piece = 0;
    for (const Entry& line : lines) {
        if (line.kind != kind)
            continue;
        ++piece;
        const double px = piece == nudged ? nx : sx, py = piece == nudged ? ny : sy;
        const std::vector<Box> rects = parseRects(line);
        const Canvas art = kind == "rope" ? drawRope(rects, line.integer("seed")) : drawBooks(rects, line.integer("seed"));
        full.draw(art, px - cx, py - cy);
    }
    // The part around the opening, scaled into the hint's box.
    const double margin = 40, l = std::max(0.0, o.l - margin), t = std::max(0.0, o.t - margin);
    const double r = std::min(double(bw), o.r + margin), b = std::min(double(bh), o.b + margin);
    job.out->writePicture(e.name, fitInto(full, l, t, r, b, e.integer("w"), e.integer("h")));
}

}  // namespace

void addPackingPainters(PainterTable& table)
{
    table["rope"] = paintRope;
    table["books"] = paintBooks;
    table["basketboard"] = paintBasketBoard;
    table["bookboxboard"] = paintBookBoxBoard;
    table["packhint"] = paintPackHint;
}

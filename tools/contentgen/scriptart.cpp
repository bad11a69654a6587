// The script puzzle's art: a page of a handwritten play script torn into
// 24 scraps, and the base they go back on: a leather blotter in a walnut
// frame with the page's place pressed into it. Every scrap is cut from the
// whole page on one canvas whose corner is the page's corner, so all of them
// lie in place at one sprite position, the page's corner on the base.
//
//   scriptbase NAME w=W h=H page=X:Y              the blotter
//   scriptscraps PREFIX w=W h=H page=X:Y          PREFIX + 1..24
//   scripthint NAME w=W h=H base=BW:BH page=X:Y   the page put together
//
// The page is 248 x 372 (4 x 6 cells of 62 pixels, so a scrap's picture
// stays near 70 pixels and 24 of them scatter apart on the play area).
#include "cutter.h"
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

const double PAGE_W = 248, PAGE_H = 372;
const int COLS = 4, ROWS = 6, SCRAPS = COLS * ROWS;
// Room for the scraps' shadows beyond the page's right and bottom edges.
const int SHADOW_ROOM = 6;

void pair(const Entry& e, const std::string& key, int* a, int* b)
{
    std::istringstream in(e.str(key));
    char sep;
    if (!(in >> *a >> sep >> *b))
        e.fail(key + " must be A:B");
}

Canvas shadowed(const Canvas& piece, double dx, double dy, int radius, double opacity)
{
    Canvas shadow(piece.width(), piece.height());
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, opacity);
    cairo_mask_surface(shadow.cr(), piece.surface(), dx, dy);
    blur(shadow, radius);
    shadow.draw(piece, 0, 0);
    return shadow;
}

PieceMap scrapMap()
{
    const PieceMap grid = jitterInner(tiles(0, 0, PAGE_W, PAGE_H, COLS, ROWS), Rng::seedOf("scriptgrid"), 3);
    return tearMap(grid, Rng::seedOf("scripttears"), 4);
}

struct Line {
    const char* text;
    int kind;  // 0 heading, 1 direction, 2 speaker and speech, 3 speech
};

// A scene of the company's new play, written out by hand for the prompter.
const Line LINES[] = {
    {"Act Two, Scene Three", 0},
    {"The library. Night. One lamp.", 1},
    {"CORMAC: Who is there?", 2},
    {"Come out where I can see you.", 3},
    {"LETTIE: Only me. I heard", 2},
    {"the clock strike, and a shot.", 3},
    {"CORMAC: There was no shot.", 2},
    {"Go back to bed, child.", 3},
    {"(A door slams off stage.)", 1},
    {"LETTIE: Then who was that", 2},
    {"on the stairs just now?", 3},
    {"CORMAC: (at the window)", 2},
    {"No one. No one at all.", 3},
    {"(He pockets the revolver.)", 1},
    {"Curtain.", 0},
};

// The whole page on a canvas with its corner at (0, 0): laid paper, a
// prompter's red rule down the margin, writing in two inks.
Canvas paintPage()
{
    Canvas c(static_cast<int>(PAGE_W) + SHADOW_ROOM, static_cast<int>(PAGE_H) + SHADOW_ROOM);
    cairo_t* cr = c.cr();
    const Canvas paper =
        parchmentTexture(static_cast<int>(PAGE_W), static_cast<int>(PAGE_H), Rng::seedOf("scriptpaper"), rgb(0xf4ead0));
    cairo_rectangle(cr, 0, 0, PAGE_W, PAGE_H);
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, PAGE_W, PAGE_H);
    cairo_clip(cr);
    // Ruled lines in faded blue, a red margin rule, a fold mark.
    for (double y = 50; y < PAGE_H - 12; y += 21.5) {
        cairo_move_to(cr, 10, y + 0.5);
        cairo_line_to(cr, PAGE_W - 10, y + 0.5);
    }
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0.35, 0.5, 0.75, 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, 28.5, 0);
    cairo_line_to(cr, 28.5, PAGE_H);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.75, 0.15, 0.15, 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, PAGE_H / 2);
    cairo_line_to(cr, PAGE_W, PAGE_H / 2);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 0.45, 0.35, 0.2, 0.15);
    cairo_stroke(cr);
    // Browned edges.
    Canvas edge(c.width(), c.height());
    cairo_rectangle(edge.cr(), 0, 0, PAGE_W, PAGE_H);
    cairo_rectangle(edge.cr(), 8, 8, PAGE_W - 16, PAGE_H - 16);
    cairo_set_fill_rule(edge.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(edge.cr(), 0.55, 0.38, 0.15, 0.4);
    cairo_fill(edge.cr());
    blur(edge, 8);
    c.draw(edge, 0, 0);

    // The writing: a slanted hand in dark ink, speakers in red ink,
    // directions smaller and fainter.
    Rng rng(Rng::seedOf("scripthand"));
    TextStyle ink;
    ink.face = "serif-italic";
    ink.size = 15.5;
    ink.fill = rgb(0x1f1838);
    TextStyle red = ink;
    red.fill = rgb(0x8e1f1a);
    TextStyle direction = ink;
    direction.size = 13.5;
    direction.fill = rgb(0x3b3550);
    TextStyle heading = ink;
    heading.face = "serif-bold";
    heading.size = 16;
    heading.fill = rgb(0x8e1f1a);
    double y = 28;
    for (const Line& line : LINES) {
        const double x = 34 + rng.range(0, 2.5);
        const double dy = rng.range(-0.6, 0.6);
        const std::string text = line.text;
        if (line.kind == 0) {
            drawTextLine(c, heading, text, PAGE_W / 2 + 12, y + dy, Align::Centre);
        } else if (line.kind == 1) {
            drawTextLine(c, direction, text, x + 6, y + dy, Align::Left);
        } else if (line.kind == 2) {
            const size_t colon = text.find(':');
            const std::string who = text.substr(0, colon + 1);
            drawTextLine(c, red, who, x, y + dy, Align::Left);
            drawTextLine(c, ink, text.substr(colon + 1), x + textWidth(cr, red, who), y + dy, Align::Left);
        } else {
            drawTextLine(c, ink, text, x + 10, y + dy, Align::Left);
        }
        y += line.kind == 0 ? 22 : 21.5;
    }
    // The prompter's blue pencil cross at the cue, and an ink blot.
    cairo_move_to(cr, 12, 220);
    cairo_line_to(cr, 22, 230);
    cairo_move_to(cr, 22, 220);
    cairo_line_to(cr, 12, 230);
    cairo_set_line_width(cr, 1.8);
    cairo_set_source_rgba(cr, 0.15, 0.3, 0.7, 0.75);
    cairo_stroke(cr);
    cairo_arc(cr, PAGE_W - 40, PAGE_H - 30, 3.4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.12, 0.08, 0.2, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
    return c;
}

Canvas paintBase(int w, int h, int px, int py)
{
    Canvas c = woodTexture(w, h, Rng::seedOf("scriptframe"), rgb(0x4e2c16), false);
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, w - 2, h - 2, 10);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.01, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The blotter: dark red leather with a tooled gold line.
    const Canvas leather = leatherTexture(w - 28, h - 20, Rng::seedOf("scriptblotter"), rgb(0x5a1f1c));
    roundedRect(cr, 14, 10, w - 28, h - 20, 6);
    fillWithTexture(cr, leather, 14, 10);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.02, 0.85);
    cairo_stroke(cr);
    roundedRect(cr, 24, 4 + 10 + 2, w - 48, h - 36, 4);
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.6);
    cairo_stroke(cr);
    // The page's place: a pale, shallow recess with a dashed edge.
    cairo_rectangle(cr, px, py, PAGE_W, PAGE_H);
    cairo_set_source_rgba(cr, 0.95, 0.88, 0.7, 0.16);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, px + i + 0.5, py + i + 0.5, PAGE_W - 2 * i - 1, PAGE_H - 2 * i - 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.1 * (5 - i) / 5.0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_rectangle(cr, px - 3.5, py - 3.5, PAGE_W + 7, PAGE_H + 7);
    cairo_set_source_rgba(cr, 0.95, 0.8, 0.45, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Brass pins holding the blotter's corners.
    const double corners[4][2] = {{22, 18}, {w - 22.0, 18}, {22, h - 18.0}, {w - 22.0, h - 18.0}};
    for (const auto& k : corners)
        drawRivet(cr, k[0], k[1], 3);
    vignette(c, 0.4);
    addGrain(c, Rng::seedOf("scriptbase"), 0.03);
    return c;
}

Canvas scrap(const Canvas& page, const Polygon& shape)
{
    CutLook look;
    look.paperEdge = true;
    return shadowed(cutPiece(page, shape, look), 1, 2, 2, 0.5);
}

void paintBaseEntry(Job& job, const Entry& e)
{
    int px, py;
    pair(e, "page", &px, &py);
    job.out->writePicture(e.name, paintBase(e.integer("w"), e.integer("h"), px, py));
}

void paintScrapsEntry(Job& job, const Entry& e)
{
    const Canvas page = paintPage();
    const PieceMap map = scrapMap();
    if (static_cast<int>(map.size()) != SCRAPS)
        e.fail("the page must give 24 scraps");
    const std::vector<std::string> names = numberedNames(e.name + "%d", SCRAPS, 1);
    for (int i = 0; i < SCRAPS; ++i)
        job.out->writeTrimmed(names[i], scrap(page, map[i]));
}

void paintHintEntry(Job& job, const Entry& e)
{
    int bw, bh, px, py;
    pair(e, "base", &bw, &bh);
    pair(e, "page", &px, &py);
    Canvas full = paintBase(bw, bh, px, py);
    const Canvas page = paintPage();
    for (const Polygon& poly : scrapMap())
        full.draw(scrap(page, poly), px, py);
    job.out->writePicture(e.name, fitInto(full, px - 24, py - 8, px + PAGE_W + 24, py + PAGE_H + 8, e.integer("w"),
                                          e.integer("h")));
}

}  // namespace

void addScriptPainters(PainterTable& table)
{
    table["scriptbase"] = paintBaseEntry;
    table["scriptscraps"] = paintScrapsEntry;
    table["scripthint"] = paintHintEntry;
}

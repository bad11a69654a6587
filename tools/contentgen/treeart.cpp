// The family-tree puzzle's art: a parchment sheet in the dialog frame with a
// painted oak whose branches carry 13 empty brass name plates, each with its
// owner's initial in a medallion above it and the family's lines drawn in
// ink; the ivory name tags; the finished tree with every name on its plate;
// and the hint, the finished tree made small.
//
//   familytreeboard NAME w=W h=H
//   familytreetag NAME name=FIRSTNAME
//   familytreesolved NAME board=BOARD names=N0,N1,...,N12    (plate order)
//   familytreehint NAME w=W h=H solved=SOLVED
//
// The plates' rectangles, from the board's corner, and the tag tray (the
// tags lie in five rows of three centred at (45 + 62 c, 30 + 30 r)) are the
// puzzle's.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const int TAG_W = 54, TAG_H = 22;
const int PLATES = 13;
const double PLATE[PLATES][4] = {
    {196, 77, 261, 98},   {299, 79, 362, 97},   {51, 189, 121, 207},  {157, 192, 222, 209}, {289, 193, 355, 212},
    {377, 190, 444, 211}, {481, 189, 549, 208}, {40, 308, 107, 327},  {128, 310, 193, 328}, {207, 314, 275, 330},
    {308, 312, 377, 330}, {403, 304, 470, 324}, {500, 304, 570, 327}};

double cx(int p)
{
    return (PLATE[p][0] + PLATE[p][2]) / 2;
}
double top(int p)
{
    return PLATE[p][1];
}
double bottom(int p)
{
    return PLATE[p][3];
}
double mid(int p)
{
    return (PLATE[p][1] + PLATE[p][3]) / 2;
}

// A branch: a tapering brown stroke along a curve.
void branch(cairo_t* cr, double x0, double y0, double x1, double y1, double width, double bend)
{
    const double mx = (x0 + x1) / 2 + bend, my = (y0 + y1) / 2;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, mx, y0 + (my - y0) * 0.3, mx, my, x1, y1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (pass == 0) {
            cairo_set_line_width(cr, width);
            cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.55);
        } else {
            cairo_set_line_width(cr, width * 0.45);
            cairo_set_source_rgba(cr, 0.52, 0.38, 0.22, 0.45);
        }
        cairo_stroke(cr);
    }
}

// A soft clump of leaves.
void leaves(cairo_t* cr, Rng& rng, double x, double y, double r)
{
    for (int i = 0; i < 14; ++i) {
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0, r);
        const double lx = x + std::cos(a) * d, ly = y + std::sin(a) * d * 0.7;
        const double g = rng.range(0.75, 1.1);
        cairo_arc(cr, lx, ly, rng.range(r * 0.25, r * 0.45), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.32 * g, 0.45 * g, 0.2 * g, 0.22);
        cairo_fill(cr);
    }
}

// The ink line of the family: from a point down to each plate.
void inkLine(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    const double ym = (y0 + y1) / 2;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0, ym);
    cairo_line_to(cr, x1, ym);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.25, 0.13, 0.05, 0.85);
    cairo_stroke(cr);
}

// A marriage: a double line between two plates.
void marriage(cairo_t* cr, int a, int b)
{
    for (double dy : {-1.6, 1.6}) {
        cairo_move_to(cr, PLATE[a][2] + 2, mid(a) + dy);
        cairo_line_to(cr, PLATE[b][0] - 2, mid(b) + dy);
    }
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 0.25, 0.13, 0.05, 0.85);
    cairo_stroke(cr);
}

void plate(const Canvas& c, int p, const std::string& initial)
{
    cairo_t* cr = c.cr();
    const double l = PLATE[p][0] - 3, t = PLATE[p][1] - 3, w = PLATE[p][2] - PLATE[p][0] + 6,
                 h = PLATE[p][3] - PLATE[p][1] + 6;
    // Shadow, brass rim, dark recess.
    roundedRect(cr, l + 1.5, t + 2, w, h, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, l, t, w, h, 4);
    fillBrass(cr, t, t + h);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, l + 3, t + 3, w - 6, h - 6, 2);
    cairo_set_source_rgba(cr, 0.18, 0.1, 0.04, 0.55);
    cairo_fill(cr);
    // The initial in a medallion above the plate.
    const double mx = cx(p), my = t - 9;
    cairo_arc(cr, mx, my, 8.5, 0, 2 * M_PI);
    fillGold(cr, my - 8.5, my + 8.5);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.05, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle letter = inkStyle(12.5);
    letter.face = "serif-bold";
    letter.fill = rgb(0x3a1e08);
    drawTextBlock(c, letter, initial, mx, my, Align::Centre);
}

Canvas drawTag(const std::string& name, uint64_t seed)
{
    Canvas c(TAG_W, TAG_H);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0.5, 0.5, TAG_W - 1, TAG_H - 1, 4);
    fillWithTexture(cr, parchmentTexture(TAG_W, TAG_H, seed, rgb(0xf4e8c8)), 0, 0);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 0, TAG_H);
    cairo_pattern_add_color_stop_rgba(edge, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(edge, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0.3, 0.18, 0.05, 0.25);
    cairo_set_source(cr, edge);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(edge);
    cairo_set_source_rgb(cr, 0.45, 0.3, 0.1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, 2.5, 2.5, TAG_W - 5, TAG_H - 5, 2.5);
    cairo_set_source_rgba(cr, 0.6, 0.2, 0.1, 0.6);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    TextStyle text = inkStyle(13);
    text.face = "serif-bold";
    text.fill = rgb(0x2c1608);
    text.size = fitSize(cr, text, name, TAG_W - 8, TAG_H - 4, 8);
    drawTextBlock(c, text, name, TAG_W / 2.0, TAG_H / 2.0, Align::Centre);
    return c;
}

Canvas drawBoard(int w, int h, const std::vector<std::string>& initials, uint64_t seed)
{
    Canvas c(w, h);
    drawPanel(c, 0, 0, w, h, seed);
    cairo_t* cr = c.cr();
    Rng rng(seed ^ 0x55);
    // The oak: a trunk rising from the foot of the sheet, a branch to each
    // generation.
    const double tx = 305;
    cairo_move_to(cr, tx - 34, h - 16);
    cairo_curve_to(cr, tx - 16, h - 60, tx - 14, 200, tx - 6, 120);
    cairo_line_to(cr, tx + 8, 120);
    cairo_curve_to(cr, tx + 16, 200, tx + 18, h - 60, tx + 38, h - 16);
    cairo_close_path(cr);
    cairo_pattern_t* bark = cairo_pattern_create_linear(tx - 30, 0, tx + 30, 0);
    cairo_pattern_add_color_stop_rgba(bark, 0, 0.28, 0.18, 0.09, 0.6);
    cairo_pattern_add_color_stop_rgba(bark, 0.45, 0.5, 0.36, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(bark, 1, 0.22, 0.14, 0.07, 0.6);
    cairo_set_source(cr, bark);
    cairo_fill(cr);
    cairo_pattern_destroy(bark);
    for (int p = 0; p < PLATES; ++p) {
        const double fromY = p < 2 ? 130 : (p < 7 ? 240 : 350);
        branch(cr, tx + (cx(p) > tx ? 4 : -4), fromY, cx(p), mid(p), p < 2 ? 9 : (p < 7 ? 7 : 5),
               (cx(p) - tx) * 0.15);
        leaves(cr, rng, cx(p) + rng.range(-20, 20), top(p) - 22, 26);
    }
    leaves(cr, rng, tx, 60, 50);

    // The tag tray in the top left corner.
    drawInset(c, 16, 16, 192, 152);

    // The family's lines: the elders' three children, two marriages and
    // their children, and the youngest son's daughter.
    marriage(cr, 0, 1);
    const double ex = (PLATE[0][2] + PLATE[1][0]) / 2, ey = mid(0) + 1;
    for (int child : {3, 4, 6})
        inkLine(cr, ex, ey, cx(child), top(child) - 18);
    marriage(cr, 2, 3);
    marriage(cr, 4, 5);
    const double ax = (PLATE[2][2] + PLATE[3][0]) / 2, ay = mid(2) + 1;
    for (int child : {7, 8, 9})
        inkLine(cr, ax, ay, cx(child), top(child) - 18);
    const double bx = (PLATE[4][2] + PLATE[5][0]) / 2, by = mid(4) + 1;
    for (int child : {10, 11})
        inkLine(cr, bx, by, cx(child), top(child) - 18);
    inkLine(cr, cx(6), bottom(6) + 2, cx(12), top(12) - 18);

    for (int p = 0; p < PLATES; ++p)
        plate(c, p, initials[p]);
    return c;
}

std::vector<std::string> namesOf(const Entry& e)
{
    std::vector<std::string> names = e.list("names");
    if (static_cast<int>(names.size()) != PLATES)
        e.fail("names must name the 13 plates' names");
    return names;
}

std::vector<std::string> initialsOf(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& n : names)
        out.push_back(n.substr(0, 1));
    return out;
}

const Entry* findLine(const std::vector<Entry>& lines, const std::string& name)
{
    for (const Entry& line : lines)
        if (line.name == name)
            return &line;
    return nullptr;
}

void paintBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawBoard(e.integer("w"), e.integer("h"), initialsOf(namesOf(e)),
                                            Rng::seedOf(e.name)));
}

void paintTag(Job& job, const Entry& e)
{
    const std::string name = e.str("name");
    if (name.empty() || name.size() > 9)
        e.fail("a name has 1 to 9 letters");
    job.out->writePicture(e.name, drawTag(name, Rng::seedOf("familytag" + name)));
}

// The board with every tag on its plate and a ribbon over the tray.
Canvas drawSolved(const Entry& board)
{
    const std::vector<std::string> names = namesOf(board);
    const int w = board.integer("w"), h = board.integer("h");
    Canvas c = drawBoard(w, h, initialsOf(names), Rng::seedOf(board.name));
    for (int p = 0; p < PLATES; ++p) {
        // Where the puzzle snaps a tag: a pixel low on plates of odd height.
        const int l = static_cast<int>(PLATE[p][0]), t = static_cast<int>(PLATE[p][1]),
                  r = static_cast<int>(PLATE[p][2]), b = static_cast<int>(PLATE[p][3]);
        const double x = l + (r - l) / 2, y = b + (t - b) / 2;
        c.draw(withShadow(drawTag(names[p], Rng::seedOf("familytag" + names[p])), 2, 0.45, 1, 1, 3),
               x - TAG_W / 2.0 - 3, y - TAG_H / 2.0 - 3);
    }
    // The tray, now empty, carries the family's name.
    drawTitle(c, "The Family", 112, 70, 19);
    TextStyle sub = inkStyle(14);
    sub.face = "serif-italic";
    drawTextBlock(c, sub, "three generations", 112, 105, Align::Centre);
    return c;
}

void paintSolved(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* board = findLine(lines, e.str("board"));
    if (!board)
        e.fail("no board line \"" + e.str("board") + "\"");
    job.out->writePicture(e.name, drawSolved(*board));
}

void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* solved = findLine(lines, e.str("solved"));
    const Entry* board = solved ? findLine(lines, solved->str("board")) : nullptr;
    if (!board)
        e.fail("no solved line \"" + e.str("solved") + "\" with its board");
    const int w = board->integer("w"), h = board->integer("h");
    job.out->writePicture(e.name, fitInto(drawSolved(*board), 0, 0, w, h, e.integer("w"), e.integer("h")));
}

}  // namespace

void addTreePainters(PainterTable& table)
{
    table["familytreeboard"] = paintBoard;
    table["familytreetag"] = paintTag;
    table["familytreesolved"] = paintSolved;
    table["familytreehint"] = paintHint;
}

// The journal-glyph puzzle's art: an aged journal page on its leather
// binding with a note in ink, the sentence line of pencilled glyph outlines,
// the glyph fragments on torn scraps of the same paper, each fragment's ink
// in its gap once placed, each word written under its finished glyph, and
// the hint: the page with every glyph inked and every word written.
//
//   journalpage NAME w=W h=H gaps=L:T:R:B,... finished=X:Y note=TEXT
//   journalglyph NAME [gap=N] stroke=PRIMITIVE/PRIMITIVE...
//   journaltext NAME gap=N word=TEXT
//   journalhint NAME w=W h=H page=PAGE-LINE
//
// A glyph is designed in a 52 x 53 box, centred in its gap. Primitives,
// numbers separated by ":":  l:x1:y1:x2:y2 (line), p:x1:y1:x2:y2:... (open
// polyline), a:cx:cy:r:from:to (arc, degrees clockwise from the right),
// c:x1:y1:x2:y2:x3:y3:x4:y4 (curve), d:x:y:r (dot). A fragment's "_c"
// picture is drawn on a canvas placed at the page's corner plus finished.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

const double GLYPH_W = 52;

struct Primitive {
    char kind;
    std::vector<double> v;
};
typedef std::vector<Primitive> Stroke;

Stroke parseStroke(const Entry& e)
{
    Stroke stroke;
    std::istringstream parts(e.str("stroke"));
    std::string part;
    while (std::getline(parts, part, '/')) {
        std::istringstream in(part);
        std::string token;
        Primitive p{0, {}};
        if (!std::getline(in, token, ':') || token.size() != 1)
            e.fail("stroke: \"" + part + "\" has no kind");
        p.kind = token[0];
        while (std::getline(in, token, ':'))
            p.v.push_back(std::stod(token));
        const size_t n = p.v.size();
        const bool ok = (p.kind == 'l' && n == 4) || (p.kind == 'p' && n >= 4 && n % 2 == 0) ||
                        (p.kind == 'a' && n == 5) || (p.kind == 'c' && n == 8) || (p.kind == 'd' && n == 3);
        if (!ok)
            e.fail("stroke: \"" + part + "\" is not a primitive");
        stroke.push_back(p);
    }
    if (stroke.empty())
        e.fail("stroke is empty");
    return stroke;
}

// Lines as a path to stroke; dots filled at once in the current source.
void strokePath(cairo_t* cr, const Stroke& stroke, double ox, double oy, double dotGrow)
{
    for (const Primitive& p : stroke) {
        const std::vector<double>& v = p.v;
        cairo_new_sub_path(cr);
        switch (p.kind) {
        case 'l':
            cairo_move_to(cr, ox + v[0], oy + v[1]);
            cairo_line_to(cr, ox + v[2], oy + v[3]);
            break;
        case 'p':
            cairo_move_to(cr, ox + v[0], oy + v[1]);
            for (size_t i = 2; i + 1 < v.size(); i += 2)
                cairo_line_to(cr, ox + v[i], oy + v[i + 1]);
            break;
        case 'a':
            cairo_arc(cr, ox + v[0], oy + v[1], v[2], v[3] * M_PI / 180, v[4] * M_PI / 180);
            break;
        case 'c':
            cairo_move_to(cr, ox + v[0], oy + v[1]);
            cairo_curve_to(cr, ox + v[2], oy + v[3], ox + v[4], oy + v[5], ox + v[6], oy + v[7]);
            break;
        default:
            break;
        }
    }
    cairo_stroke(cr);
    for (const Primitive& p : stroke) {
        if (p.kind != 'd')
            continue;
        cairo_arc(cr, ox + p.v[0], oy + p.v[1], p.v[2] + dotGrow, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void setRound(cairo_t* cr, double width)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Iron-gall ink: a soft bleed under a crisp line; scale shrinks the glyph
// box about its corner.
void inkStroke(const Canvas& c, const Stroke& stroke, double ox, double oy, double scale = 1.0)
{
    Canvas bleed(c.width(), c.height());
    cairo_t* b = bleed.cr();
    cairo_translate(b, ox, oy);
    cairo_scale(b, scale, scale);
    setRound(b, 6);
    cairo_set_source_rgba(b, 0.25, 0.14, 0.08, 0.45);
    strokePath(b, stroke, 0, 0, 1.0);
    blur(bleed, 2);
    c.draw(bleed, 0, 0);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    setRound(cr, 3.6);
    cairo_set_source_rgba(cr, 0.13, 0.07, 0.05, 0.95);
    strokePath(cr, stroke, 0, 0, 0);
    cairo_restore(cr);
}

void pencilStroke(const Canvas& c, const Stroke& stroke, double ox, double oy)
{
    cairo_t* cr = c.cr();
    setRound(cr, 1.6);
    cairo_set_source_rgba(cr, 0.35, 0.33, 0.32, 0.45);
    strokePath(cr, stroke, ox, oy, -1.5);
}

struct Page {
    int w = 0, h = 0;
    std::vector<Box> gaps;
    double finishedX = 0, finishedY = 0;
    std::string note;
    std::string name;
};

Page pageOf(const Entry& e)
{
    Page page;
    page.w = e.integer("w");
    page.h = e.integer("h");
    page.name = e.name;
    page.note = e.str("note", "");
    for (const std::string& item : e.list("gaps")) {
        std::istringstream in(item);
        Box b;
        char s1, s2, s3;
        if (!(in >> b.l >> s1 >> b.t >> s2 >> b.r >> s3 >> b.b))
            e.fail("gaps: \"" + item + "\" is not L:T:R:B");
        page.gaps.push_back(b);
    }
    std::istringstream in(e.str("finished"));
    char sep;
    if (!(in >> page.finishedX >> sep >> page.finishedY))
        e.fail("finished must be X:Y");
    return page;
}

const Entry& pageLine(const std::vector<Entry>& lines, const Entry& e)
{
    for (const Entry& line : lines)
        if (line.kind == "journalpage")
            return line;
    e.fail("no journalpage line in the file");
}

// The glyph's box corner on the page.
void glyphCorner(const Page& page, int gap, const Entry& e, double* x, double* y)
{
    if (gap < 0 || gap >= static_cast<int>(page.gaps.size()))
        e.fail("gap " + std::to_string(gap) + " is not on the page");
    const Box& b = page.gaps[gap];
    *x = b.l + (b.r - b.l - GLYPH_W) / 2;
    *y = b.t;
}

Canvas drawPage(const Page& page, const std::vector<Entry>& lines)
{
    const int w = page.w, h = page.h;
    const uint64_t seed = Rng::seedOf(page.name);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The binding: dark leather with a stitched edge.
    roundedRect(cr, 1, 1, w - 2, h - 2, 12);
    fillWithTexture(cr, leatherTexture(w, h, seed, rgb(0x4a2616)), 0, 0);
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.01, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 6, 6, w - 12, h - 12, 9);
    const double dash[] = {5, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 0.85, 0.7, 0.45, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // The page, its edges browned, a little uneven.
    const double m = 12;
    Canvas shadow(w, h);
    cairo_rectangle(shadow.cr(), m + 2, m + 4, w - 2 * m, h - 2 * m);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.6);
    cairo_fill(shadow.cr());
    blur(shadow, 4);
    c.draw(shadow, 0, 0);
    Canvas paper = parchmentTexture(w, h, seed ^ 0x51, rgb(0xe8d6ae));
    Rng rng(seed ^ 0x99);
    cairo_move_to(cr, m, m);
    for (double x = m; x < w - m; x += 6)
        cairo_line_to(cr, x, m + rng.range(-0.8, 0.8));
    for (double y = m; y < h - m; y += 6)
        cairo_line_to(cr, w - m + rng.range(-0.8, 0.8), y);
    for (double x = w - m; x > m; x -= 6)
        cairo_line_to(cr, x, h - m + rng.range(-0.8, 0.8));
    cairo_close_path(cr);
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    // Foxing and a tea ring.
    for (int i = 0; i < 40; ++i) {
        cairo_arc(cr, rng.range(m, w - m), rng.range(m, h - m), rng.range(0.8, 3.2), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.5, 0.3, 0.1, rng.range(0.08, 0.22));
        cairo_fill(cr);
    }
    cairo_arc(cr, w - 110, 62, 30, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.5, 0.32, 0.12, 0.14);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // Faint ruling and the red margin of a journal.
    for (double y = 92; y < page.gaps.front().t - 8; y += 36) {
        cairo_move_to(cr, m + 4, y);
        cairo_line_to(cr, w - m - 4, y);
    }
    cairo_set_source_rgba(cr, 0.35, 0.45, 0.6, 0.22);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 36, m);
    cairo_line_to(cr, 36, page.gaps.front().t - 10);
    cairo_set_source_rgba(cr, 0.7, 0.2, 0.2, 0.3);
    cairo_stroke(cr);

    // The note at the head of the page, in ink.
    TextStyle hand = inkStyle(21);
    hand.face = "serif-italic";
    hand.fill = rgb(0x2b1a10);
    drawTextLine(c, hand, page.note, 48, 50, Align::Left);

    // The sentence line: each gap a pencilled box with its glyph traced in.
    const double lineY = page.gaps.front().b + 4;
    cairo_move_to(cr, m + 6, lineY);
    cairo_line_to(cr, w - m - 6, lineY);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.06, 0.55);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    for (const Box& b : page.gaps) {
        roundedRect(cr, b.l, b.t, b.r - b.l, b.b - b.t, 4);
        const double dots[] = {2, 3};
        cairo_set_dash(cr, dots, 2, 0);
        cairo_set_source_rgba(cr, 0.35, 0.3, 0.25, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    for (const Entry& line : lines) {
        if (line.kind != "journalglyph" || !line.has("gap"))
            continue;
        double x, y;
        glyphCorner(page, line.integer("gap"), line, &x, &y);
        pencilStroke(c, parseStroke(line), x, y);
    }
    addGrain(c, seed, 0.015);
    return c;
}

void paintPage(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawPage(pageOf(e), readManifest(e.file)));
}

// A scrap of the page torn round the stroke, with a soft shadow; the
// stroke sits in it as it sits in its glyph box.
Canvas drawScrap(const Stroke& stroke, uint64_t seed)
{
    // Smaller than in the gap, so that a scrap dropped on its gap lies on
    // that gap alone.
    const int size = 54;
    const double scale = 0.8;
    const double ox = (size - GLYPH_W * scale) / 2, oy = (size - 53 * scale) / 2.0;
    Canvas scrap(size, size);
    cairo_t* cr = scrap.cr();
    Rng rng(seed);
    const double l = 2, t = 2, r = size - 2, b = size - 2;
    cairo_move_to(cr, l, t);
    for (double x = l; x < r; x += 3)
        cairo_line_to(cr, x, t + rng.range(0, 2.5));
    for (double y = t; y < b; y += 3)
        cairo_line_to(cr, r - rng.range(0, 2.5), y);
    for (double x = r; x > l; x -= 3)
        cairo_line_to(cr, x, b - rng.range(0, 2.5));
    for (double y = b; y > t; y -= 3)
        cairo_line_to(cr, l + rng.range(0, 2.5), y);
    cairo_close_path(cr);
    Canvas paper = parchmentTexture(size, size, seed, rgb(0xeedcb4));
    fillWithTexture(cr, paper, 0, 0);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.1, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    inkStroke(scrap, stroke, ox, oy, scale);
    return withShadow(scrap, 3, 0.55, 1, 2, 3);
}

// journalglyph: the scrap and, for a glyph with a gap, its ink in the gap.
void paintGlyph(Job& job, const Entry& e)
{
    const Stroke stroke = parseStroke(e);
    job.out->writePicture(e.name, drawScrap(stroke, Rng::seedOf(e.name)));
    if (!e.has("gap"))
        return;
    const std::vector<Entry> lines = readManifest(e.file);
    const Page page = pageOf(pageLine(lines, e));
    double x, y;
    glyphCorner(page, e.integer("gap"), e, &x, &y);
    Canvas finished(static_cast<int>(page.w - page.finishedX), static_cast<int>(page.h - page.finishedY));
    inkStroke(finished, stroke, x - page.finishedX, y - page.finishedY);
    job.out->writeTrimmed(e.name + "_c", finished);
}

void drawWord(const Canvas& c, const Page& page, int gap, const std::string& word, const Entry& e)
{
    if (gap < 0 || gap >= static_cast<int>(page.gaps.size()))
        e.fail("gap " + std::to_string(gap) + " is not on the page");
    const Box& b = page.gaps[gap];
    TextStyle hand = inkStyle(19);
    hand.face = "serif-italic";
    hand.fill = rgb(0x5a1e12);
    drawTextLine(c, hand, word, (b.l + b.r) / 2, b.b + 27, Align::Centre);
}

// journaltext: the word under its finished glyph, on a page-size canvas.
void paintText(Job& job, const Entry& e)
{
    const Page page = pageOf(pageLine(readManifest(e.file), e));
    Canvas c(page.w, page.h);
    drawWord(c, page, e.integer("gap"), e.str("word"), e);
    job.out->writeTrimmed(e.name, c);
}

// journalhint: the page with every glyph inked and every word written.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Page page = pageOf(pageLine(lines, e));
    Canvas full = drawPage(page, lines);
    for (const Entry& line : lines) {
        if (line.kind == "journalglyph" && line.has("gap")) {
            double x, y;
            glyphCorner(page, line.integer("gap"), line, &x, &y);
            inkStroke(full, parseStroke(line), x, y);
        } else if (line.kind == "journaltext") {
            drawWord(full, page, line.integer("gap"), line.str("word"), line);
        }
    }
    // The sentence line in two rows, the left half above the right, so that
    // the words stay readable in the small picture.
    const Box first = page.gaps.front(), last = page.gaps.back();
    const double top = first.t - 12, bottom = first.b + 40;
    const double half = std::floor(page.gaps[page.gaps.size() / 2].l - 5);
    const int rowW = static_cast<int>(std::max(half - (first.l - 3), last.r + 10 - half));
    const int rowH = static_cast<int>(bottom - top);
    Canvas rows(rowW, rowH * 2);
    cairo_rectangle(rows.cr(), 0, 0, rowW, rowH * 2);
    fillWithTexture(rows.cr(), parchmentTexture(rowW, rowH * 2, Rng::seedOf(e.name), rgb(0xe8d6ae)), 0, 0);
    cairo_new_path(rows.cr());
    rows.draw(full.crop(static_cast<int>(first.l - 3), static_cast<int>(top), rowW, rowH), 0, 0);
    rows.draw(full.crop(static_cast<int>(half), static_cast<int>(top), static_cast<int>(last.r + 10 - half), rowH),
              0, rowH);
    cairo_move_to(rows.cr(), 6, rowH);
    cairo_line_to(rows.cr(), rowW - 6, rowH);
    cairo_set_source_rgba(rows.cr(), 0.4, 0.25, 0.1, 0.5);
    cairo_set_line_width(rows.cr(), 1);
    cairo_stroke(rows.cr());
    job.out->writePicture(e.name, fitInto(rows, 0, 0, rowW, rowH * 2, e.integer("w"), e.integer("h")));
}

}  // namespace

void addJournalPainters(PainterTable& table)
{
    table["journalpage"] = paintPage;
    table["journalglyph"] = paintGlyph;
    table["journaltext"] = paintText;
    table["journalhint"] = paintHint;
}

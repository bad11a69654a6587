// The torn note's art: a typed note torn across into six strips, the desk
// with the column of places on its left, and the hint. The strips are cut
// from one painted sheet along shared torn lines, so locked strips join
// without a seam. Each strip is a plain picture (no ".spec"): the puzzle
// places its corner on the place, so every strip's picture starts at the
// top of its own band of the sheet.
//
//   scrambleboard NAME w=W h=H         the desk and the empty places
//   scramblestrips PREFIX w=W h=H      PREFIX + 01..06 loose, + "_c" locked
//   scramblehint NAME w=W h=H board=BW:BH
#include "cutter.h"
#include "output.h"
#include "paint.h"
#include "text.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int STRIP_COUNT = 6;
// Strip pictures, and the places' corners on the screen (the board's
// corner is at (487 - w / 2, 300 - h / 2)).
const int STRIP_W = 180, STRIP_H = 96;
const int TARGET_X[STRIP_COUNT] = {211, 211, 211, 211, 211, 209};
const int TARGET_Y[STRIP_COUNT] = {60, 137, 213, 291, 368, 446};
// The sheet in sheet pixels: place 0's corner is the sheet's origin.
const double PAPER_L = 3, PAPER_R = 176, PAPER_T = 4, PAPER_B = 468;
// The sheet canvas has this margin on the left, for strip 5's shift.
const int SHEET_MARGIN = 4;
const int FRAME = 14;

const char* const LINES[STRIP_COUNT] = {"Meet me by the", "old clock tower", "on Friday at ten.",
                                        "Bring the ledger", "and come alone.", "M."};

void boardSize(const Entry& e, int* w, int* h)
{
    std::istringstream in(e.str("board"));
    char sep;
    if (!(in >> *w >> sep >> *h))
        e.fail("board must be W:H");
}

int bandTop(int i)
{
    return TARGET_Y[i] - TARGET_Y[0];
}

// The torn line between strip i - 1 and strip i (i = 1..5), left to right
// in sheet pixels; it stays 2 to 12 pixels below the top of band i, so the
// strip below starts inside its own picture.
std::vector<Vec2> tearLine(int i)
{
    Rng rng(Rng::seedOf("scrambletear" + std::to_string(i)));
    std::vector<Vec2> line;
    double y = bandTop(i) + 7;
    for (double x = PAPER_L; x < PAPER_R; x += 4) {
        y += rng.range(-2.2, 2.2);
        y = std::max(bandTop(i) + 2.0, std::min(bandTop(i) + 12.0, y));
        line.push_back({x, y});
    }
    line.push_back({PAPER_R, y});
    return line;
}

// Strip i's outline in sheet canvas pixels.
Polygon stripShape(int i)
{
    Polygon p;
    if (i == 0) {
        p.push_back({PAPER_L, PAPER_T});
        p.push_back({PAPER_R, PAPER_T});
    } else {
        for (const Vec2& v : tearLine(i))
            p.push_back(v);
    }
    if (i == STRIP_COUNT - 1) {
        p.push_back({PAPER_R, PAPER_B});
        p.push_back({PAPER_L, PAPER_B});
    } else {
        std::vector<Vec2> below = tearLine(i + 1);
        for (auto v = below.rbegin(); v != below.rend(); ++v)
            p.push_back(*v);
    }
    for (Vec2& v : p)
        v.x += SHEET_MARGIN;
    return p;
}

// The whole note: laid paper, ruled faintly, one typed line per band.
Canvas paintSheet()
{
    const int w = STRIP_W + SHEET_MARGIN + 4, h = static_cast<int>(PAPER_B) + 8;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Canvas paper = parchmentTexture(w, h, Rng::seedOf("scramblepaper"), rgb(0xf0e6cc));
    cairo_rectangle(cr, PAPER_L + SHEET_MARGIN, PAPER_T, PAPER_R - PAPER_L, PAPER_B - PAPER_T);
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    // A red margin line and a fold.
    cairo_move_to(cr, SHEET_MARGIN + 20.5, PAPER_T);
    cairo_line_to(cr, SHEET_MARGIN + 20.5, PAPER_B);
    cairo_set_source_rgba(cr, 0.75, 0.25, 0.2, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, SHEET_MARGIN + PAPER_L, (PAPER_T + PAPER_B) / 2);
    cairo_line_to(cr, SHEET_MARGIN + PAPER_R, (PAPER_T + PAPER_B) / 2);
    cairo_set_source_rgba(cr, 0.45, 0.35, 0.2, 0.18);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Canvas edge(w, h);
    cairo_rectangle(edge.cr(), 0, 0, w, h);
    cairo_rectangle(edge.cr(), SHEET_MARGIN + PAPER_L + 8, PAPER_T + 8, PAPER_R - PAPER_L - 16, PAPER_B - PAPER_T - 16);
    cairo_set_fill_rule(edge.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(edge.cr(), 0.55, 0.38, 0.15, 0.4);
    cairo_fill(edge.cr());
    blur(edge, 8);
    cairo_save(cr);
    cairo_rectangle(cr, PAPER_L + SHEET_MARGIN, PAPER_T, PAPER_R - PAPER_L, PAPER_B - PAPER_T);
    cairo_clip(cr);
    c.draw(edge, 0, 0);
    cairo_restore(cr);
    TextStyle ink;
    ink.face = "serif";
    ink.size = 20;
    ink.fill = rgb(0x1d1a2e);
    Rng rng(Rng::seedOf("scrambletype"));
    for (int i = 0; i < STRIP_COUNT; ++i) {
        TextStyle s = ink;
        if (i == STRIP_COUNT - 1) {
            s.face = "serif-italic";
            s.size = 30;
            drawTextLine(c, s, LINES[i], SHEET_MARGIN + PAPER_R - 30, bandTop(i) + 56, Align::Right);
            continue;
        }
        drawTextLine(c, s, LINES[i], SHEET_MARGIN + 28 + rng.range(0, 2), bandTop(i) + 52 + rng.range(-1, 1),
                     Align::Left);
    }
    return c;
}

// Strip i, loose (lifted, with a shadow) or locked (flat on the desk), on
// its own STRIP_W x STRIP_H picture.
Canvas strip(const Canvas& sheet, int i, bool locked)
{
    CutLook look;
    look.paperEdge = true;
    const Canvas cut = cutPiece(sheet, stripShape(i), look);
    const int x0 = TARGET_X[i] - TARGET_X[0] + SHEET_MARGIN;
    Canvas own = cut.crop(x0, bandTop(i), STRIP_W, STRIP_H);
    Canvas out(STRIP_W, STRIP_H);
    cairo_set_source_rgba(out.cr(), 0, 0, 0, locked ? 0.3 : 0.55);
    cairo_mask_surface(out.cr(), own.surface(), locked ? 1 : 2, locked ? 1 : 3);
    blur(out, locked ? 1 : 2);
    out.draw(own, 0, 0);
    return out;
}

Canvas paintBoard(int w, int h)
{
    const uint64_t seed = Rng::seedOf("scrambleboard");
    const int ox = 487 - w / 2, oy = 300 - h / 2;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    drawWoodFrame(c, seed, rgb(0x4a1c10), MAHOGANY_OUTLINE, 14);
    cairo_rectangle(cr, FRAME, FRAME, w - 2 * FRAME, h - 2 * FRAME);
    fillWithTexture(cr, leatherTexture(w, h, seed ^ 3, rgb(0x2c4a32)), 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, FRAME + 6, FRAME + 6, w - 2 * FRAME - 12, h - 2 * FRAME - 12);
    cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // The blotter on the left: a sunk cream panel with six pencilled bands
    // where the strips belong.
    const double sx = TARGET_X[0] - ox, sy = TARGET_Y[0] - oy;
    const double bl = sx + PAPER_L - 12, bt = sy + PAPER_T - 14, br = sx + PAPER_R + 12, bb = sy + PAPER_B + 14;
    Canvas plate(w, h);
    roundedRect(plate.cr(), bl - 6, bt - 6, br - bl + 12, bb - bt + 12, 6);
    fillWithTexture(plate.cr(), woodTexture(w, h, seed ^ 9, rgb(0x2a0f08), true), 0, 0);
    cairo_new_path(plate.cr());
    c.draw(withShadow(plate, 5, 0.6, 2, 3, 0), 0, 0);
    roundedRect(cr, bl, bt, br - bl, bb - bt, 4);
    fillWithTexture(cr, parchmentTexture(w, h, seed ^ 5, rgb(0xcbbd97)), 0, 0);
    cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawInsetShadow(c, bl, bt, br - bl, bb - bt, 4, {2, 3, 2, 1}, 0.55, 4);
    const double dashes[] = {5, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    for (int i = 0; i < STRIP_COUNT; ++i) {
        const double top = TARGET_Y[i] - oy + (i == 0 ? PAPER_T : 7);
        const double bottom = i == STRIP_COUNT - 1 ? TARGET_Y[0] - oy + PAPER_B : TARGET_Y[i + 1] - oy + 7;
        cairo_rectangle(cr, TARGET_X[i] - ox + PAPER_L + 2.5, top + 2.5, PAPER_R - PAPER_L - 5, bottom - top - 5);
    }
    cairo_set_source_rgba(cr, 0.3, 0.22, 0.12, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // A pencil lying above the desk's right half, out of the strips' way.
    cairo_save(cr);
    cairo_translate(cr, w - 140, h - 40);
    cairo_rotate(cr, -0.12);
    cairo_rectangle(cr, 0, -5, 96, 10);
    cairo_set_source_rgb(cr, 0.80, 0.58, 0.14);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, -5, 96, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    cairo_move_to(cr, 0, -5);
    cairo_line_to(cr, -16, 0);
    cairo_line_to(cr, 0, 5);
    cairo_set_source_rgb(cr, 0.92, 0.82, 0.62);
    cairo_fill(cr);
    cairo_move_to(cr, -11, -1.6);
    cairo_line_to(cr, -16, 0);
    cairo_line_to(cr, -11, 1.6);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_fill(cr);
    cairo_rectangle(cr, 96, -5, 10, 10);
    cairo_set_source_rgb(cr, 0.72, 0.62, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, 106, -5, 9, 10);
    cairo_set_source_rgb(cr, 0.85, 0.45, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    vignette(c, 0.35);
    return c;
}

void paintBoardEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintBoard(e.integer("w"), e.integer("h")));
}

void paintStrips(Job& job, const Entry& e)
{
    if (e.integer("w") != STRIP_W || e.integer("h") != STRIP_H)
        e.fail("the strips are " + std::to_string(STRIP_W) + " x " + std::to_string(STRIP_H));
    const Canvas sheet = paintSheet();
    for (int i = 0; i < STRIP_COUNT; ++i) {
        char suffix[8];
        snprintf(suffix, sizeof suffix, "%02d", i + 1);
        job.out->writePicture(e.name + suffix, strip(sheet, i, false));
        job.out->writePicture(e.name + suffix + "_c", strip(sheet, i, true));
    }
}

// The desk with every strip locked, the note's column filling the hint.
void paintHint(Job& job, const Entry& e)
{
    int bw, bh;
    boardSize(e, &bw, &bh);
    Canvas full = paintBoard(bw, bh);
    const int ox = 487 - bw / 2, oy = 300 - bh / 2;
    const Canvas sheet = paintSheet();
    for (int i = 0; i < STRIP_COUNT; ++i)
        full.draw(strip(sheet, i, true), TARGET_X[i] - ox, TARGET_Y[i] - 1 - oy);
    const double l = TARGET_X[0] - ox - 30, t = TARGET_Y[0] - oy - 24;
    job.out->writePicture(e.name, fitInto(full, l, t, l + PAPER_R + 60, t + PAPER_B + 48, e.integer("w"),
                                          e.integer("h")));
}

}  // namespace

void addScramblePainters(PainterTable& table)
{
    table["scrambleboard"] = paintBoardEntry;
    table["scramblestrips"] = paintStrips;
    table["scramblehint"] = paintHint;
}

// The table-items puzzle's art: a polished table with a green baize top on
// the left, a rack of eight small wooden boxes with a parchment strip for
// their labels on the right, the eight items (clip art, the zither and the
// egg drawn here), their "correct" and "wrong" tags, and the hint: the rack filled.
//
//   tableitemsboard NAME w=W h=H                  the table and the rack
//   tableitemsbox NAME w=W h=H                    one empty box
//   tableitemsitem NAME w=W h=H art=CLIPART|zither|egg [brass=1]
//   tableitemslabel NAME w=W h=H word=Apple right=1|0
//   tableitemshint NAME w=W h=H items=ART,.. words=Word,..   by box
//
// The layout the puzzle uses (relative to the board's corner): boxes centred
// at (256, 54 + 55 b), items at home centred at (84 + 69 (i % 2), 104 + 87
// (i / 2)), label b's corner at (296, 30 + 55 b).
#include "clipart.h"
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>

namespace {

const double BOX_X = 256, BOX_Y = 54, BOX_STEP = 55;
const double LABEL_X = 296, LABEL_Y = 30, LABEL_H = 38;

void strokeRgba(cairo_t* cr, double r, double g, double b, double a, double width)
{
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

Canvas paintBoard(int w, int h)
{
    Canvas c = woodTexture(w, h, Rng::seedOf("tableitemsframe"), rgb(0x4a2812), false);
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, w - 2, h - 2, 10);
    strokeRgba(cr, 0.08, 0.04, 0.01, 1, 2);
    roundedRect(cr, 4, 4, w - 8, h - 8, 8);
    strokeRgba(cr, 1, 0.85, 0.6, 0.22, 1.2);

    // The table top: green baize inside a polished rim, a brass line round it.
    const double tx = 22, ty = 28, tw = 194, th = h - 56;
    Canvas rim = woodTexture(static_cast<int>(tw), static_cast<int>(th), Rng::seedOf("tableitemsrim"),
                             rgb(0x7a4520), false);
    roundedRect(cr, tx, ty, tw, th, 12);
    fillWithTexture(cr, rim, tx, ty);
    strokeRgba(cr, 0.1, 0.05, 0.02, 0.9, 2);
    const Canvas baize = leatherTexture(static_cast<int>(tw - 20), static_cast<int>(th - 20),
                                        Rng::seedOf("tableitemsbaize"), rgb(0x1f5a34));
    roundedRect(cr, tx + 10, ty + 10, tw - 20, th - 20, 6);
    fillWithTexture(cr, baize, tx + 10, ty + 10);
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) {
        roundedRect(cr, tx + 10 + i, ty + 10 + i, tw - 20 - 2 * i, th - 20 - 2 * i, 6);
        strokeRgba(cr, 0, 0.05, 0, 0.12 * (7 - i) / 7.0, 1);
    }
    roundedRect(cr, tx + 20, ty + 20, tw - 40, th - 40, 4);
    strokeRgba(cr, 0.85, 0.68, 0.3, 0.55, 1.3);

    // The rack behind the boxes: a dark recessed channel.
    const double rx = BOX_X - 36, ry = 18, rw = 72, rh = h - 36;
    Canvas rack = woodTexture(static_cast<int>(rw), static_cast<int>(rh), Rng::seedOf("tableitemsrack"),
                              rgb(0x2c170a), true);
    roundedRect(cr, rx, ry, rw, rh, 8);
    fillWithTexture(cr, rack, rx, ry);
    strokeRgba(cr, 0.05, 0.02, 0.0, 1, 2);
    roundedRect(cr, rx + 3, ry + 3, rw - 6, rh - 6, 6);
    strokeRgba(cr, 0.9, 0.7, 0.35, 0.35, 1);

    // The label strip: parchment with a ruled line under each label.
    const double px = LABEL_X - 8, py = 16, pw = w - px - 14, ph = h - 32;
    const Canvas paper =
        parchmentTexture(static_cast<int>(pw), static_cast<int>(ph), Rng::seedOf("tableitemspaper"), rgb(0xead7a8));
    roundedRect(cr, px, py, pw, ph, 5);
    fillWithTexture(cr, paper, px, py);
    strokeRgba(cr, 0.25, 0.14, 0.05, 0.9, 1.5);
    for (int b = 0; b < 8; ++b) {
        const double y = LABEL_Y + 55 * b + LABEL_H + 3.5;
        cairo_move_to(cr, px + 8, y);
        cairo_line_to(cr, px + pw - 8, y);
        strokeRgba(cr, 0.45, 0.3, 0.15, 0.35, 0.8);
    }
    vignette(c, 0.35);
    addGrain(c, Rng::seedOf("tableitemsboard"), 0.025);
    return c;
}

Canvas paintBox(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Canvas wood = woodTexture(w, h, Rng::seedOf("tableitemsbox"), rgb(0x8a5226), false);
    roundedRect(cr, 1, 1, w - 2, h - 2, 5);
    fillWithTexture(cr, wood, 0, 0);
    strokeRgba(cr, 0.12, 0.06, 0.02, 1, 1.6);
    // The hollow: dark felt, shaded from the top-left rim.
    const double in = 6;
    roundedRect(cr, in, in, w - 2 * in, h - 2 * in, 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(in, in, w - in, h - in);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.10, 0.06, 0.04);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.30, 0.18, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeRgba(cr, 0.04, 0.02, 0.0, 0.9, 1.2);
    // Light on the outer top-left bevel, shade on the bottom-right.
    cairo_move_to(cr, 3, h - 4);
    cairo_line_to(cr, 3, 3);
    cairo_line_to(cr, w - 4, 3);
    strokeRgba(cr, 1, 0.9, 0.7, 0.35, 1.2);
    cairo_move_to(cr, w - 3, 4);
    cairo_line_to(cr, w - 3, h - 3);
    cairo_line_to(cr, 4, h - 3);
    strokeRgba(cr, 0, 0, 0, 0.35, 1.2);
    // Brass corners.
    const double corners[4][2] = {{4, 4}, {w - 4.0, 4}, {4, h - 4.0}, {w - 4.0, h - 4.0}};
    for (const auto& k : corners)
        drawRivet(cr, k[0], k[1], 2.2);
    return c;
}

// A table zither lying aslant: a flat walnut box, wider at the bass end,
// with a rose sound hole, a fretboard along the near edge and its strings.
Canvas paintZither(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.35);
    const double len = h * 0.9, top = -len / 2, bottom = len / 2;
    const double narrow = w * 0.2, wide = w * 0.34;
    cairo_move_to(cr, -narrow, top);
    cairo_line_to(cr, narrow, top);
    cairo_curve_to(cr, wide, top + len * 0.3, wide + 3, bottom - 12, wide - 2, bottom);
    cairo_line_to(cr, -wide + 2, bottom);
    cairo_line_to(cr, -narrow - 1, top);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(-wide, 0, wide, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.32, 0.14);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.32, 0.16, 0.06);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeRgba(cr, 0.12, 0.06, 0.02, 1, 0.9);
    // Fretboard and sound hole.
    cairo_rectangle(cr, -narrow + 1.5, top + 3, 6, len - 8);
    cairo_set_source_rgb(cr, 0.16, 0.1, 0.06);
    cairo_fill(cr);
    for (double y = top + 7; y < bottom - 6; y += 4.5) {
        cairo_move_to(cr, -narrow + 1.5, y);
        cairo_line_to(cr, -narrow + 7.5, y);
    }
    strokeRgba(cr, 0.85, 0.8, 0.7, 0.8, 0.5);
    cairo_arc(cr, 2, len * 0.08, wide * 0.32, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.08, 0.04, 0.02);
    cairo_fill_preserve(cr);
    strokeRgba(cr, 0.9, 0.75, 0.4, 1, 0.9);
    // Strings from the pin block to the bridge.
    for (int k = 0; k < 6; ++k) {
        const double x = -narrow + 3 + k * 2.2 + k * 0.6;
        cairo_move_to(cr, x, top + 4);
        cairo_line_to(cr, x + k * 1.2, bottom - 5);
    }
    strokeRgba(cr, 0.92, 0.9, 0.82, 0.9, 0.45);
    cairo_rectangle(cr, -narrow + 1, top + 2, narrow * 2 - 2, 3);
    fillBrass(cr, top + 2, top + 5);
    cairo_new_path(cr);
    return c;
}

// A brown egg standing in a white porcelain egg cup with a blue rim.
Canvas paintEgg(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double cx = w / 2.0, eggW = w * 0.26, eggTop = h * 0.08, eggBottom = h * 0.62;
    // The egg: narrower at the top.
    cairo_move_to(cr, cx, eggTop);
    cairo_curve_to(cr, cx + eggW, eggTop, cx + eggW * 1.15, eggBottom - h * 0.08, cx, eggBottom);
    cairo_curve_to(cr, cx - eggW * 1.15, eggBottom - h * 0.08, cx - eggW, eggTop, cx, eggTop);
    cairo_close_path(cr);
    cairo_pattern_t* shell = cairo_pattern_create_radial(cx - eggW * 0.4, eggTop + h * 0.14, 1, cx, eggTop + h * 0.25, eggW * 1.4);
    cairo_pattern_add_color_stop_rgb(shell, 0, 0.98, 0.88, 0.74);
    cairo_pattern_add_color_stop_rgb(shell, 1, 0.72, 0.5, 0.32);
    cairo_set_source(cr, shell);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shell);
    strokeRgba(cr, 0.35, 0.22, 0.12, 0.9, 0.8);
    // The cup: a bowl on a stem and a foot.
    const double bowlTop = h * 0.46, bowlW = w * 0.34;
    cairo_move_to(cr, cx - bowlW, bowlTop);
    cairo_line_to(cr, cx + bowlW, bowlTop);
    cairo_curve_to(cr, cx + bowlW, h * 0.66, cx + bowlW * 0.4, h * 0.72, cx + bowlW * 0.22, h * 0.74);
    cairo_line_to(cr, cx + bowlW * 0.22, h * 0.84);
    cairo_curve_to(cr, cx + bowlW * 0.8, h * 0.86, cx + bowlW * 0.9, h * 0.94, cx + bowlW * 0.85, h * 0.96);
    cairo_line_to(cr, cx - bowlW * 0.85, h * 0.96);
    cairo_curve_to(cr, cx - bowlW * 0.9, h * 0.94, cx - bowlW * 0.8, h * 0.86, cx - bowlW * 0.22, h * 0.84);
    cairo_line_to(cr, cx - bowlW * 0.22, h * 0.74);
    cairo_curve_to(cr, cx - bowlW * 0.4, h * 0.72, cx - bowlW, h * 0.66, cx - bowlW, bowlTop);
    cairo_close_path(cr);
    cairo_pattern_t* china = cairo_pattern_create_linear(cx - bowlW, 0, cx + bowlW, 0);
    cairo_pattern_add_color_stop_rgb(china, 0, 1, 1, 0.98);
    cairo_pattern_add_color_stop_rgb(china, 1, 0.72, 0.74, 0.78);
    cairo_set_source(cr, china);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(china);
    strokeRgba(cr, 0.3, 0.32, 0.4, 0.9, 0.8);
    cairo_rectangle(cr, cx - bowlW, bowlTop, bowlW * 2, 2.2);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.65);
    cairo_fill(cr);
    return c;
}

// The item fitted inside w x h with a soft shadow to its lower right.
Canvas paintItem(const Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const std::string art = e.str("art");
    const int margin = 4;
    const int iw = w - 2 * margin, ih = h - 2 * margin;
    Canvas drawing = art == "zither" ? paintZither(iw, ih)
                     : art == "egg"  ? paintEgg(iw, ih)
                                     : job.art->render(art, iw, ih);
    if (e.integer("brass", 0)) {
        // Line art in black reads poorly on the baize: cast it in brass,
        // the old lines kept faintly for the edges.
        Canvas cast(drawing.width(), drawing.height());
        cairo_t* cr = cast.cr();
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, drawing.width(), drawing.height());
        cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.86, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.78, 0.58, 0.22);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.34, 0.1);
        cairo_set_source(cr, p);
        cairo_mask_surface(cr, drawing.surface(), 0, 0);
        cairo_pattern_destroy(p);
        cast.draw(drawing, 0, 0, 1.0, 0.3);
        drawing = std::move(cast);
    }
    Canvas shaded = withShadow(drawing, 3, 0.5, 2, 3, 0);
    Canvas c(w, h);
    c.draw(shaded, std::floor((w - shaded.width()) / 2.0), std::floor((h - shaded.height()) / 2.0));
    return c;
}

Canvas paintLabel(int w, int h, const std::string& word, bool right)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Canvas paper = parchmentTexture(w, h, Rng::seedOf("tableitemstag" + word), rgb(0xf3e6c4));
    roundedRect(cr, 1, 1, w - 2, h - 2, 6);
    fillWithTexture(cr, paper, 0, 0);
    const Rgba tone = right ? rgb(0x23703a) : rgb(0xa0241c);
    strokeRgba(cr, tone.r, tone.g, tone.b, 0.9, 1.6);
    // A stamped disc with a tick or a cross.
    const double cx = 19, cy = h / 2.0, r = 13;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 4, 2, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, tone.r + 0.25, tone.g + 0.25, tone.b + 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, tone.r * 0.7, tone.g * 0.7, tone.b * 0.7, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (right) {
        cairo_move_to(cr, cx - 6, cy + 0.5);
        cairo_line_to(cr, cx - 1.5, cy + 5);
        cairo_line_to(cr, cx + 6.5, cy - 5.5);
    } else {
        cairo_move_to(cr, cx - 5, cy - 5);
        cairo_line_to(cr, cx + 5, cy + 5);
        cairo_move_to(cr, cx + 5, cy - 5);
        cairo_line_to(cr, cx - 5, cy + 5);
    }
    strokeRgba(cr, 1, 0.98, 0.9, 1, 3);
    TextStyle name = inkStyle(17);
    name.face = "serif-bold";
    drawTextLine(c, name, word, 39, 18, Align::Left);
    TextStyle verdict;
    verdict.face = "sans-semibold";
    verdict.size = 11;
    verdict.fill = tone;
    drawTextLine(c, verdict, right ? "correct" : "wrong", 40, 32, Align::Left);
    return c;
}

void paintBoardEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintBoard(e.integer("w"), e.integer("h")));
}

void paintBoxEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintBox(e.integer("w"), e.integer("h")));
}

void paintItemEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintItem(job, e));
}

void paintLabelEntry(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, paintLabel(e.integer("w"), e.integer("h"), e.str("word"), e.integer("right") != 0));
}

// The solved order as the hint: the eight boxes in two rows of four, each
// with its item and, under it, the item's initial and name, so the word
// reads along the rows.
void paintHintEntry(Job& job, const Entry& e)
{
    const std::vector<std::string> items = e.list("items");
    const std::vector<std::string> words = e.list("words");
    if (items.size() != 8 || words.size() != 8)
        e.fail("items= and words= need eight entries, by box");
    const int cellW = 100, cellH = 122, margin = 22;
    const int w = 4 * cellW + 2 * margin, h = 2 * cellH + 2 * margin;
    Canvas full = woodTexture(w, h, Rng::seedOf("tableitemshintframe"), rgb(0x4a2812), false);
    cairo_t* cr = full.cr();
    const Canvas paper = parchmentTexture(w - 20, h - 20, Rng::seedOf("tableitemshintpaper"), rgb(0xead7a8));
    roundedRect(cr, 10, 10, w - 20, h - 20, 6);
    fillWithTexture(cr, paper, 10, 10);
    strokeRgba(cr, 0.25, 0.14, 0.05, 0.9, 2);
    const Canvas box = paintBox(64, 64);
    TextStyle initial = inkStyle(30);
    initial.face = "serif-bold";
    initial.fill = rgb(0x8e1f1a);
    TextStyle name = inkStyle(15);
    for (int b = 0; b < 8; ++b) {
        const double cx = margin + cellW * (b % 4) + cellW / 2.0, top = margin + cellH * (b / 4);
        full.draw(box, cx - 32, top);
        Entry item = e;
        item.values["art"] = items[b];
        item.values["w"] = "62";
        item.values["h"] = "72";
        item.values["brass"] = items[b] == "keyring" ? "1" : "0";
        full.draw(paintItem(job, item), cx - 62 * 0.38, top + 32 - 72 * 0.38, 0.76);
        drawTextLine(full, initial, words[b].substr(0, 1), cx, top + 96, Align::Centre);
        drawTextLine(full, name, words[b], cx, top + 114, Align::Centre);
    }
    job.out->writePicture(e.name, fitInto(full, 0, 0, w, h, e.integer("w"), e.integer("h")));
}

}  // namespace

void addTableItemsPainters(PainterTable& table)
{
    table["tableitemsboard"] = paintBoardEntry;
    table["tableitemsbox"] = paintBoxEntry;
    table["tableitemsitem"] = paintItemEntry;
    table["tableitemslabel"] = paintLabelEntry;
    table["tableitemshint"] = paintHintEntry;
}

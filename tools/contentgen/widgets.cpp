/*
 * Paints the tool's widget pictures: buttons, panels, mats, captions, icons, frame sets, list
 * rows, sliders, bullets, cursors, the credits' velvet and tip bubbles. Each entry keyword is
 * bound to a paint function in addWidgetPainters. That function reads its parameters from the
 * Entry, draws on one or more cairo-backed Canvases and hands each finished picture to job.out
 * under a name built from the entry's name. Buttons go through two steps: buttonFace draws the
 * plain face for a style, then stateOf derives the pressed, highlighted and greyed variants from
 * it. The shared helpers (drawPanel, drawRivet, drawIcon, drawRule, drawTitle, inkStyle,
 * goldStyle) give the pictures one brass, wood and parchment look.
 */
#include "widgets.h"

#include "output.h"
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace {

// Blank border in pixels that every button face leaves around its outline.
const int FACE_MARGIN = 4;

// Brass-rimmed leather plaque. The corner radius is min(12, 0.3h); h=30 gives 9. The leather sits
// b=4.5 inside the brass, so 8.5 px from the canvas edge, with radius 6. Rivets only appear on
// faces wider than three times their height. For w=120, h=30 they sit at x=14.5 and 105.5, and the
// text budget shrinks from 103 to 79 px to clear them.
void plaqueFace(const Canvas& c, double w, double h, const std::string& text, const std::string& icon, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double m = FACE_MARGIN, r = std::min(12.0, h * 0.3);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    fillBrass(cr, m, h - m);
    cairo_set_source_rgba(cr, 0.23, 0.14, 0.04, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double b = 4.5;
    Canvas leather = leatherTexture(static_cast<int>(w), static_cast<int>(h), seed, rgb(0x6b1f17));
    roundedRect(cr, m + b, m + b, w - 2 * (m + b), h - 2 * (m + b), r - 3);
    fillWithTexture(cr, leather, 0, 0);
    // Inner shadow along the top of the leather.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, m + b, 0, h - m - b);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.25, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 1, 0.9, 0.7, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.7, 0.18);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (w > 3 * h) {
        drawRivet(cr, m + b + 6, h / 2, 2.6);
        drawRivet(cr, w - m - b - 6, h / 2, 2.6);
    }
    if (!icon.empty()) {
        // Icon square fills the leather height less 8 px. For h=30 that is 30-17-8 = 5 px, centred
        // on the face.
        const double s = h - 2 * (m + b) - 8;
        drawIcon(cr, icon, (w - s) / 2, (h - s) / 2, s, s, rgb(0xf0cf7a));
    }
    if (!text.empty()) {
        TextStyle style = goldStyle(h * 0.46);
        style.face = "serif-bold";
        // Text budget is the leather width less 24 px when rivets are drawn and less 8 px when
        // they are not. The height cap is 60% of h.
        style.size = fitSize(cr, style, text, w - 2 * (m + b) - (w > 3 * h ? 24 : 8), h * 0.6);
        drawTextBlock(c, style, text, w / 2, h / 2 + 1, Align::Centre);
    }
}

// Wooden arrow sign whose point is on the right. The tip length is 0.42h; for h=40 it is 16.8 px.
// Two nails and carved text sit in the body left of the tip. For w=200 the text is centred at
// (200-16.8+14)/2+4 = 102.6 with a width budget of 143.2 px, and the nails sit at x=16 and 175.2.
void signFace(const Canvas& c, double w, double h, const std::string& text, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double m = FACE_MARGIN, tip = h * 0.42;
    // Builds the sign's path shrunk by inset. The left end is rounded by a curve, and the point
    // moves in 1.4 times as far as the other sides so the inner outline stays inside the point.
    auto outline = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, m + inset + 4, m + inset);
        cairo_line_to(cr, w - m - tip, m + inset);
        cairo_line_to(cr, w - m - inset * 1.4, h / 2);
        cairo_line_to(cr, w - m - tip, h - m - inset);
        cairo_line_to(cr, m + inset + 4, h - m - inset);
        cairo_curve_to(cr, m + inset, h - m - inset, m + inset, m + inset, m + inset + 4, m + inset);
        cairo_close_path(cr);
    };
    Canvas wood = woodTexture(static_cast<int>(w), static_cast<int>(h), seed, rgb(0x9a6a3a), false);
    outline(0);
    fillWithTexture(cr, wood, 0, 0);
    cairo_set_source_rgba(cr, 0.2, 0.11, 0.04, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Weathered edge: lighter top, darker bottom.
    outline(3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, m, 0, h - m);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.7, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.9, 0.7, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Nails.
    for (double x : {m + 12.0, w - tip - 8}) {
        cairo_arc(cr, x, h / 2, 2.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.15, 0.12, 0.1, 1);
        cairo_fill(cr);
        cairo_arc(cr, x - 0.7, h / 2 - 0.7, 1.0, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.7, 0.65, 0.6, 1);
        cairo_fill(cr);
    }
    TextStyle carved;
    carved.face = "serif-bold";
    carved.size = h * 0.52;
    carved.fill = rgb(0x2b1606);
    carved.engraved = true;
    carved.size = fitSize(cr, carved, text, w - tip - 40, h * 0.7);
    drawTextBlock(c, carved, text, (w - tip + 14) / 2 + 4, h / 2 + 1, Align::Centre);
}

// A tab's engraved caption, centred between left and right.
void tabCaption(const Canvas& c, double h, const std::string& text, double left, double right)
{
    TextStyle style;
    style.face = "serif-bold";
    style.size = h * 0.5;
    style.fill = rgb(0x3a2108);
    style.engraved = true;
    style.size = fitSize(c.cr(), style, text, right - left, h * 0.65);
    drawTextBlock(c, style, text, (left + right) / 2, h / 2 + 1, Align::Centre);
}

void tabFace(const Canvas& c, double w, double h, const std::string& text)
{
    cairo_t* cr = c.cr();
    const double m = FACE_MARGIN;
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, 5);
    fillBrass(cr, m, h - m);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.04, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    roundedRect(cr, m + 3, m + 3, w - 2 * m - 6, h - 2 * m - 6, 3);
    cairo_set_source_rgba(cr, 0.35, 0.22, 0.06, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    if (!text.empty())
        tabCaption(c, h, text, m + 6, w - m - 6);
}

// Round brass knob. Its radius is min(w,h)/2 minus the margin, so w=h=32 gives r=12. A red enamel
// disc of 0.74r carries an icon 0.95r wide, 11.4 px in that example. The radial gradient's light
// point sits up and left of centre.
void knobFace(const Canvas& c, double w, double h, const std::string& icon)
{
    cairo_t* cr = c.cr();
    const double m = FACE_MARGIN;
    const double r = std::min(w, h) / 2 - m;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    fillBrass(cr, h / 2 - r, h / 2 + r);
    cairo_set_source_rgba(cr, 0.22, 0.13, 0.03, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, w / 2, h / 2, r * 0.74, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2 - r * 0.2, h / 2 - r * 0.3, 1, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.16, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.06, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double s = r * 0.95;
    drawIcon(cr, icon, w / 2 - s / 2, h / 2 - s / 2, s, s, rgb(0xf3d488));
}

// Red ribbon with a V notch cut into each end, each 0.3h deep. Both notches point inward, so the
// text budget is w less both notches less 16 px. The fill is preserved so the gold edge strokes
// the same shape.
void ribbonFace(const Canvas& c, double w, double h, const std::string& text)
{
    cairo_t* cr = c.cr();
    const double m = FACE_MARGIN, notch = h * 0.3;
    cairo_new_path(cr);
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, m);
    cairo_line_to(cr, w - m - notch, h / 2);
    cairo_line_to(cr, w - m, h - m);
    cairo_line_to(cr, m, h - m);
    cairo_line_to(cr, m + notch, h / 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, m, 0, h - m);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.12, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.45, 0.06, 0.05);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.03, 0.03);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.85, 0.66, 0.3, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle style = goldStyle(h * 0.5);
    style.face = "serif-bold";
    style.size = fitSize(cr, style, text, w - 2 * notch - 16, h * 0.62);
    drawTextBlock(c, style, text, w / 2, h / 2 + 1, Align::Centre);
}

// button PREFIX style=STYLE w=W h=H [text=T] [icon=I] [suffixes=N,P,H[,G]]
//   [textspan=L:R]  -- a tab's caption between x L and R instead of across
//   the face, leaving the rest of it to what the game draws there
void paintButton(Job& job, const Entry& e)
{
    const std::vector<std::string> suffixes =
        e.has("suffixes") ? e.list("suffixes") : std::vector<std::string>{"normal", "pressed", "high"};
    if (suffixes.size() < 1 || suffixes.size() > 4)
        e.fail("suffixes= takes 1 to 4 names (normal, pressed, high, greyed)");
    const ButtonState states[] = {ButtonState::Normal, ButtonState::Pressed, ButtonState::High, ButtonState::Grey};
    const int w = e.integer("w"), h = e.integer("h");
    double left = 0, right = 0;
    if (e.has("textspan")) {
        if (e.str("style") != "tab")
            e.fail("textspan= is for style=tab only");
        // The span needs 0 <= L < R <= w; with w=100, textspan=20:80 passes, while 20:120 or 50:50
        // fail.
        if (sscanf(e.str("textspan").c_str(), "%lf:%lf", &left, &right) != 2 || left < 0 || right <= left || right > w)
            e.fail("textspan= must be L:R inside the button's width");
    }
    // With a text span the face is drawn without text, and the caption is added to the normal face
    // before any states are derived. That way every written state carries the caption inside the
    // span.
    const Canvas normal = buttonFace(e.str("style"), w, h, e.has("textspan") ? "" : e.str("text", ""),
                                     e.str("icon", ""), ButtonState::Normal, Rng::seedOf(e.name));
    if (e.has("textspan"))
        tabCaption(normal, h, e.str("text", ""), left, right);
    for (size_t i = 0; i < suffixes.size(); ++i) {
        if (suffixes[i] == "-")
            continue;
        // Each picture, the normal one included, is made by stateOf from the same normal face.
        job.out->writePicture(e.name + suffixes[i], stateOf(normal, states[i]));
    }
}

// panel NAME w=W h=H [title=T] [titley=Y] [text=T texty=Y textw=W size=S]
//   [insets=X:Y:W:H;...] [rule=Y]  -- positions inside the panel's canvas
void paintPanel(Job& job, const Entry& e)
{
    const int margin = e.integer("shadow", 10);
    const int w = e.integer("w"), h = e.integer("h");
    Canvas sheet(w, h);
    drawPanel(sheet, 0, 0, w, h, Rng::seedOf(e.name));
    if (e.has("insets")) {
        for (const std::string& box : e.list("insets")) {
            double v[4] = {0, 0, 0, 0};
            // Each inset box must parse as four numbers. A malformed box stops the entry through
            // e.fail with the offending text.
            if (sscanf(box.c_str(), "%lf:%lf:%lf:%lf", &v[0], &v[1], &v[2], &v[3]) != 4)
                e.fail("insets= takes X:Y:W:H boxes separated by commas, found \"" + box + "\"");
            drawInset(sheet, v[0], v[1], v[2], v[3]);
        }
    }
    if (e.has("title"))
        drawTitle(sheet, e.str("title"), w / 2.0, e.num("titley", 42), e.num("titlesize", 28));
    if (e.has("rule"))
        drawRule(sheet, w / 2.0, e.num("rule"), w * 0.6);
    if (e.has("text")) {
        TextStyle style = inkStyle(e.num("size", 20));
        // Text box width defaults to the panel width less 80 px, and its height limit to 40% of
        // the panel height. fitSize picks the size within those limits, starting from size=
        // (default 20).
        const double boxW = e.num("textw", w - 80);
        style.size = fitSize(sheet.cr(), style, e.str("text"), boxW, e.num("texth", h * 0.4));
        drawTextBlock(sheet, style, e.str("text"), w / 2.0, e.num("texty", h / 2.0), Align::Centre, boxW);
    }
    if (e.has("at")) {
        // Placed on the full screen: the picture keeps its place through a
        // ".spec" (sprites of it stand at the origin).
        double x = 0, y = 0;
        if (sscanf(e.str("at").c_str(), "%lf,%lf", &x, &y) != 2)
            e.fail("at= takes X,Y");
        Canvas screen(800, 600);
        // The shadowed sheet is shifted left and up by margin, the padding handed to withShadow,
        // so the panel itself lands at (x, y) on the screen.
        screen.draw(withShadow(sheet, 12, 0.6, 3, 5, margin), x - margin, y - margin);
        job.out->writeTrimmed(e.name, screen);
    } else if (margin > 0) {
        job.out->writePicture(e.name, withShadow(sheet, 12, 0.6, 3, 5, margin));
    } else {
        job.out->writePicture(e.name, sheet, formatOf(e));
    }
}

// mat NAME box=X,Y,W,H band=N: a wooden mat with a brass lip around a
// window of the screen (over pictures, under text).
void paintMat(Job& job, const Entry& e)
{
    double x = 0, y = 0, w = 0, h = 0;
    if (sscanf(e.str("box").c_str(), "%lf,%lf,%lf,%lf", &x, &y, &w, &h) != 4)
        e.fail("box= takes X,Y,W,H");
    const double band = e.num("band", 10);
    Canvas screen(800, 600);
    cairo_t* cr = screen.cr();
    Canvas wood = woodTexture(800, 600, Rng::seedOf(e.name), rgb(0x5a3519), false);
    cairo_rectangle(cr, x - band, y - band, w + 2 * band, h + 2 * band);
    cairo_rectangle(cr, x, y, w, h);
    // Even-odd filling turns the inner rectangle into a hole, so only the band between the two
    // rectangles gets wood.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, wood, 0, 0);
    // Clears whatever path the fill left so the lip rectangle, one pixel outside the window, is
    // stroked on its own.
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
    cairo_set_source_rgb(cr, 0.88, 0.7, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    job.out->writeTrimmed(e.name, screen);
}

// caption NAME text=T [size=S] [face=F] [colour=RRGGBB] [w=W h=H] [indent=N]
void paintCaption(Job& job, const Entry& e)
{
    TextStyle style = inkStyle(e.num("size", 20));
    style.face = e.str("face", "serif");
    double c[4];
    e.colour("colour", "3a2210", c);
    style.fill = Rgba{c[0], c[1], c[2], c[3]};
    Canvas probe(4, 4);
    const std::string text = e.str("text");
    const double maxW = e.num("wrap", 0);
    const std::vector<std::string> lines = layoutLines(probe.cr(), style, text, maxW);
    double widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, textWidth(probe.cr(), style, line));
    // indent: blank pixels left of a left-aligned text.
    const int indent = e.integer("indent", 0);
    // Size from the text unless w= or h= is given. Width is the widest line rounded up plus 6 and
    // the indent. Height is lines x size x 1.2 plus 6; two lines at size 20 give ceil(48)+6 = 54.
    const int w = e.has("w") ? e.integer("w") : static_cast<int>(std::ceil(widest)) + 6 + indent;
    const int h = e.has("h") ? e.integer("h") : static_cast<int>(std::ceil(lines.size() * style.size * 1.2)) + 6;
    Canvas out(w, h);
    const Align align = e.str("align", "left") == "centre" ? Align::Centre : Align::Left;
    // Left-aligned text starts at 3 plus the indent, matching the 6 px of padding counted in the
    // width. Centred text is placed at the middle of the canvas.
    drawTextBlock(out, style, text, align == Align::Centre ? w / 2.0 : 3 + indent, h / 2.0, align, maxW);
    job.out->writePicture(e.name, out);
}

// icon NAME icon=I w=W h=H [colour=RRGGBB]: a bare icon picture.
void paintIcon(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas out(w, h);
    double c[4];
    e.colour("colour", "f0cf7a", c);
    // The icon is inset by one pixel on every side of the w x h picture, in colour= (default
    // f0cf7a).
    drawIcon(out.cr(), e.str("icon"), 1, 1, w - 2, h - 2, Rgba{c[0], c[1], c[2], c[3]});
    job.out->writePicture(e.name, out);
}

// blank NAME w=W h=H colour=RRGGBBAA: one flat colour.
void paintBlank(Job& job, const Entry& e)
{
    // colour= is read with no default here, unlike caption and icon.
    Canvas out(e.integer("w"), e.integer("h"));
    double c[4];
    e.colour("colour", c);
    cairo_set_source_rgba(out.cr(), c[0], c[1], c[2], c[3]);
    cairo_paint(out.cr());
    job.out->writePicture(e.name, out);
}


// frameset PREFIX size=N: a panel cut into the nine parts of a theme
// frame (PREFIX_ul .. PREFIX_back); corners and edges are N pixels.
void paintFrameSet(Job& job, const Entry& e)
{
    const int n = e.integer("size", 16), full = 6 * n;
    Canvas sheet(full, full);
    drawPanel(sheet, 0, 0, full, full, Rng::seedOf(e.name));
    struct Cut {
        const char* part;
        int x, y, w, h;
    } cuts[] = {{"ul", 0, 0, n, n},          {"ur", full - n, 0, n, n},      {"ll", 0, full - n, n, n},
                  {"lr", full - n, full - n, n, n}, {"top", 2 * n, 0, 2 * n, n},    {"bottom", 2 * n, full - n, 2 * n, n},
                  {"left", 0, 2 * n, n, 2 * n},   {"right", full - n, 2 * n, n, 2 * n}, {"back", 2 * n, 2 * n, 2 * n, 2 * n}};
    for (const Cut& p : cuts)
        job.out->writePicture(e.name + "_" + p.part, sheet.crop(p.x, p.y, p.w, p.h));
}

// listrow PREFIX w=W h=H: the rows of a list: plain, chosen and hovered.
void paintListRow(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    // State 0 is plain, 1 chosen and 2 hovered, matching the suffixes below by index. Chosen rows
    // get an 0.85-opaque gold fill and hovered rows 0.35.
    for (int state = 0; state < 3; ++state) {
        Canvas row(w, h);
        cairo_t* cr = row.cr();
        if (state > 0) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 5);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            const double a = state == 1 ? 0.85 : 0.35;
            cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.8, 0.45, a);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.75, 0.52, 0.2, a);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_source_rgba(cr, 0.45, 0.28, 0.08, state == 1 ? 0.9 : 0.4);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        // Every row, the plain one included, gets a faint divider 1.5 px above its bottom, running
        // from 12 px in on each side.
        cairo_move_to(cr, 12, h - 1.5);
        cairo_line_to(cr, w - 12, h - 1.5);
        cairo_set_source_rgba(cr, 0.35, 0.2, 0.08, 0.3);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const char* suffix[] = {"_normal", "_pushed", "_highlight"};
        job.out->writePicture(e.name + suffix[state], row);
    }
}

// separator NAME w=W h=H: an ornamental rule.
void paintSeparator(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas out(w, h);
    drawRule(out, w / 2.0, h / 2.0, w - 4);
    job.out->writePicture(e.name, out);
}

// slider PREFIX w=W h=H text=T: the empty and filled tracks (PREFIX,
// PREFIX_filled) under a caption; the track's inner span is 5 .. w-17.
void paintSlider(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    // The track takes the lower half less 6 px, with its radius at half its height so the ends are
    // round. h=40 gives top=20, a 14 px track and radius 7. The caption is drawn just above it at
    // x=6.
    const double top = h * 0.5, th = h - top - 6;
    for (int filled = 0; filled < 2; ++filled) {
        Canvas out(w, h);
        cairo_t* cr = out.cr();
        TextStyle caption = inkStyle(h * 0.36);
        caption.face = "serif-bold";
        drawTextLine(out, caption, e.str("text"), 6, top - 6, Align::Left);
        roundedRect(cr, 2, top, w - 4, th, th / 2);
        if (filled) {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + th);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.78, 0.4);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.38, 0.1);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
        } else {
            cairo_set_source_rgba(cr, 0.3, 0.18, 0.08, 0.35);
            cairo_fill_preserve(cr);
        }
        cairo_set_source_rgba(cr, 0.3, 0.16, 0.05, 1);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        // The empty track is written under the entry's name and the filled one with _filled
        // appended.
        job.out->writePicture(filled ? e.name + "_filled" : e.name, out);
    }
}

// thumb NAME w=W h=H top=Y: a brass slider knob in the lower part.
void paintThumb(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const double top = e.num("top", 0);
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    // The brass body covers the rows from top down to one pixel above the bottom. The rows above
    // top stay empty.
    roundedRect(cr, 1, top, w - 2, h - top - 1, 4);
    fillBrass(cr, top, h);
    cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // Three grip lines at 35%, 50% and 65% of the body height below top; h=30, top=10 gives
        // y=17, 20 and 23. They are stroked together afterwards.
        const double y = top + (h - top) * (0.35 + 0.15 * i);
        cairo_move_to(cr, 5, y);
        cairo_line_to(cr, w - 5, y);
    }
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.05, 0.8);
    cairo_stroke(cr);
    job.out->writePicture(e.name, out);
}

// bullet PREFIX size=N: the radio button, empty and chosen.
void paintBullet(Job& job, const Entry& e)
{
    const int n = e.integer("size");
    for (int on = 0; on < 2; ++on) {
        Canvas out(n, n);
        cairo_t* cr = out.cr();
        // Brass ring of radius n/2-1 around a parchment disc of radius n/2-4; n=16 gives radii 7
        // and 4. The chosen picture adds a red check mark.
        cairo_arc(cr, n / 2.0, n / 2.0, n / 2.0 - 1, 0, 2 * M_PI);
        fillBrass(cr, 0, n);
        cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 1);
        cairo_stroke(cr);
        cairo_arc(cr, n / 2.0, n / 2.0, n / 2.0 - 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.93, 0.86, 0.7);
        cairo_fill(cr);
        if (on)
            drawIcon(cr, "check", 2, 0, n - 2, n - 4, rgb(0x8a1a10));
        job.out->writePicture(e.name + (on ? "_pressed" : "_normal"), out);
    }
}

// cursor NAME shape=pointer|hand|grab|lens size=N: the mouse cursors.
void paintCursor(Job& job, const Entry& e)
{
    const int n = e.integer("size", 32);
    const std::string shape = e.str("shape");
    Canvas out(n, n);
    cairo_t* cr = out.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (shape == "pointer") {
        // A quill-nib pointer with its tip at (3, 6), the theme's hot spot.
        cairo_move_to(cr, 3, 6);
        cairo_line_to(cr, 3 + n * 0.62, 6 + n * 0.3);
        cairo_line_to(cr, 3 + n * 0.36, 6 + n * 0.36);
        cairo_line_to(cr, 3 + n * 0.3, 6 + n * 0.62);
        cairo_close_path(cr);
        fillBrass(cr, 6, n);
        cairo_set_source_rgb(cr, 0.15, 0.08, 0.02);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 3 + n * 0.36, 6 + n * 0.36);
        cairo_line_to(cr, 3 + n * 0.7, 6 + n * 0.72);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    } else if (shape == "grab") {
        // Grab cursor: a brass palm circle with four finger circles in a row at 0.3n height, each
        // filled and stroked separately.
        cairo_arc(cr, n / 2.0, n / 2.0, n * 0.3, 0, 2 * M_PI);
        fillBrass(cr, n * 0.2, n * 0.8);
        cairo_set_source_rgb(cr, 0.15, 0.08, 0.02);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, n * (0.3 + 0.13 * i), n * 0.3, n * 0.08, 0, 2 * M_PI);
            fillBrass(cr, n * 0.2, n * 0.4);
            cairo_stroke(cr);
        }
    } else if (shape == "lens") {
        // Lens cursor: a translucent glass disc with a brass rim and a dark handle running from
        // the rim's lower right to near the corner.
        const double r = n * 0.36;
        cairo_arc(cr, n * 0.42, n * 0.42, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.85, 0.92, 1.0, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, n * 0.06);
        cairo_set_source_rgb(cr, 0.6, 0.42, 0.12);
        cairo_stroke(cr);
        cairo_move_to(cr, n * 0.42 + r * 0.72, n * 0.42 + r * 0.72);
        cairo_line_to(cr, n * 0.95, n * 0.95);
        cairo_set_line_width(cr, n * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 0.3, 0.14, 0.05);
        cairo_stroke(cr);
    } else {
        e.fail("unknown cursor shape \"" + shape + "\"");
    }
    job.out->writePicture(e.name, out);
}

// velvet NAME w=W h=H window=TOP,BOTTOM [overlay]: the credits' curtain.
// The background is red velvet in a brass frame; the overlay is the same
// velvet only above TOP and below BOTTOM (panel pixels), fading into the
// window where the lines rise, with the frame on top.
void paintVelvet(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    double top = 0, bottom = 0;
    if (sscanf(e.str("window").c_str(), "%lf,%lf", &top, &bottom) != 2)
        e.fail("window= takes TOP,BOTTOM");
    const bool overlay = std::find(e.words.begin(), e.words.end(), "overlay") != e.words.end();
    Noise folds(Rng::seedOf("credits-velvet"));
    Canvas velvet = makeTexture(w, h, [&](double x, double y) {
        const double fold = 0.5 + 0.5 * std::sin(x / 23.0 + folds.fbm(x / 90.0, y / 200.0, 3) * 4);
        Rgba c = shade(rgb(0x6a0e12), 0.6 + 0.5 * fold);
        if (overlay) {
            // Overlay alpha is 1 above top, falls over the 30 rows below it and is 0 inside the
            // window; the bottom edge mirrors this. With top=100, a row at y=115 has fadeTop 0.5.
            // The larger of the two fades wins, so the window stays clear and the edges stay
            // solid.
            const double fadeTop = std::clamp((top + 30 - y) / 30.0, 0.0, 1.0);
            const double fadeBottom = std::clamp((y - (bottom - 30)) / 30.0, 0.0, 1.0);
            c.a = std::max(fadeTop, fadeBottom);
        }
        return c;
    });
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    // Clipping to a rounded rectangle gives the velvet rounded corners; the clip is removed before
    // the frame is drawn.
    roundedRect(cr, 0, 0, w, h, 12);
    cairo_clip(cr);
    out.draw(velvet, 0, 0);
    cairo_reset_clip(cr);
    // Brass frame.
    roundedRect(cr, 3, 3, w - 6, h - 6, 11);
    roundedRect(cr, 13, 13, w - 26, h - 26, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillBrass(cr, 0, h);
    // Clears the path so the rivets, placed 8 px in from each corner, start clean.
    cairo_new_path(cr);
    for (double x : {8.0, w - 8.0})
        for (double y : {8.0, h - 8.0})
            drawRivet(cr, x, y, 3);
    // A title goes only on the overlay, centred in the velvet band above the window.
    if (overlay && e.has("title")) {
        TextStyle title = goldStyle(30);
        drawTextBlock(out, title, e.str("title"), w / 2.0, top / 2.0 + 6, Align::Centre);
    }
    job.out->writePicture(e.name, out);
}

}  // namespace

// Plain dark-brown serif style used for body text.
TextStyle inkStyle(double size)
{
    TextStyle s;
    s.face = "serif";
    s.size = size;
    s.fill = rgb(0x3a2210);
    return s;
}

// Bold gold style with a dark drop shadow 1.2 px away, used on dark faces such as leather, ribbons
// and velvet.
TextStyle goldStyle(double size)
{
    TextStyle s;
    s.face = "serif-bold";
    s.size = size;
    s.fill = rgb(0xf2d389);
    s.shadow = rgb(0x1a0804, 0.85);
    s.shadowOffset = 1.2;
    return s;
}

// Brass rivet: a disc whose radial gradient has its bright point up and left of centre. The
// gradient shades through mid brass to a dark rim at radius r.
void drawRivet(cairo_t* cr, double x, double y, double r)
{
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0.2, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.72, 0.52, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.22, 0.06);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws a named icon into the box at (x, y, w, h). Coordinates are fractions of w and h, while
// line widths use s = min(w,h), so the strokes keep their weight in a stretched box. Unrecognised
// names draw nothing. The save/restore pair keeps the translation, source and line settings from
// leaking to the caller.
void drawIcon(cairo_t* cr, const std::string& icon, double x, double y, double w, double h, const Rgba& c)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double s = std::min(w, h);
    if (icon == "close") {
        cairo_set_line_width(cr, s * 0.16);
        cairo_move_to(cr, w * 0.25, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.75);
        cairo_move_to(cr, w * 0.75, h * 0.25);
        cairo_line_to(cr, w * 0.25, h * 0.75);
        cairo_stroke(cr);
    } else if (icon == "up" || icon == "down" || icon == "next") {
        cairo_new_path(cr);
        if (icon == "up") {
            cairo_move_to(cr, w * 0.5, h * 0.2);
            cairo_line_to(cr, w * 0.85, h * 0.72);
            cairo_line_to(cr, w * 0.15, h * 0.72);
        } else if (icon == "down") {
            cairo_move_to(cr, w * 0.5, h * 0.8);
            cairo_line_to(cr, w * 0.85, h * 0.28);
            cairo_line_to(cr, w * 0.15, h * 0.28);
        } else {
            cairo_move_to(cr, w * 0.82, h * 0.5);
            cairo_line_to(cr, w * 0.3, h * 0.15);
            cairo_line_to(cr, w * 0.3, h * 0.85);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (icon == "mag_small" || icon == "mag_large") {
        // The small magnifier's ring has radius 0.2s and the large one 0.3s; both share the centre
        // at 42% and the handle out to 88%.
        const double r = icon == "mag_small" ? s * 0.2 : s * 0.3;
        const double cx = w * 0.42, cy = h * 0.42;
        cairo_set_line_width(cr, s * 0.1);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, s * 0.14);
        cairo_move_to(cr, cx + r * 0.75, cy + r * 0.75);
        cairo_line_to(cr, w * 0.88, h * 0.88);
        cairo_stroke(cr);
    } else if (icon == "check") {
        cairo_set_line_width(cr, s * 0.14);
        cairo_move_to(cr, w * 0.2, h * 0.55);
        cairo_line_to(cr, w * 0.42, h * 0.78);
        cairo_line_to(cr, w * 0.82, h * 0.22);
        cairo_stroke(cr);
    } else if (icon == "dot") {
        cairo_arc(cr, w / 2, h / 2, s * 0.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Builds a fresh canvas for the given state from the normal face, leaving the normal canvas
// untouched. Pressed uses a copy passed through adjust(0.78, 1, 1) and drawn one pixel down and
// right.
Canvas stateOf(const Canvas& normal, ButtonState state)
{
    Canvas out(normal.width(), normal.height());
    switch (state) {
    case ButtonState::Normal:
        out.draw(normal, 0, 0);
        break;
    case ButtonState::Pressed: {
        Canvas dark(normal.width(), normal.height());
        dark.draw(normal, 0, 0);
        adjust(dark, 0.78, 1.0, 1.0);
        out.draw(dark, 1, 1);
        break;
    }
    case ButtonState::High: {
        // The highlight glow is a gold fill masked by the face's own alpha and blurred by 7. It is
        // drawn first, then an adjusted copy of the face goes on top, so the glow only shows
        // around the edges.
        Canvas glow(normal.width(), normal.height());
        cairo_set_source_rgba(glow.cr(), 1.0, 0.82, 0.4, 1.0);
        cairo_mask_surface(glow.cr(), normal.surface(), 0, 0);
        blur(glow, 7);
        out.draw(glow, 0, 0, 1.0, 1.0);
        Canvas light(normal.width(), normal.height());
        light.draw(normal, 0, 0);
        adjust(light, 1.05, 1.15, 1.0);
        out.draw(light, 0, 0);
        break;
    }
    case ButtonState::Grey: {
        out.draw(normal, 0, 0);
        // Greyed applies adjust directly to the copied face.
        adjust(out, 0.85, 0.1, 0.6);
        break;
    }
    }
    return out;
}

// Dispatches on the style name. An unknown style throws std::runtime_error, while paintButton
// reports its own errors through e.fail. Knobs ignore text, and tabs, signs and ribbons ignore
// icon. The seed only affects the textured styles, plaque and sign.
Canvas buttonFace(const std::string& style, int w, int h, const std::string& text, const std::string& icon,
                  ButtonState state, uint64_t seed)
{
    Canvas face(w, h);
    if (style == "plaque")
        plaqueFace(face, w, h, text, icon, seed);
    else if (style == "sign")
        signFace(face, w, h, text, seed);
    else if (style == "tab")
        tabFace(face, w, h, text);
    else if (style == "knob")
        knobFace(face, w, h, icon);
    else if (style == "ribbon")
        ribbonFace(face, w, h, text);
    else
        throw std::runtime_error("unknown button style \"" + style + "\"");
    // The normal face is moved out as drawn; other states are derived through stateOf.
    return state == ButtonState::Normal ? std::move(face) : stateOf(face, state);
}

// Framed panel: wood with a bevel, then a brass inlay, parchment, the frame's shadow and corner
// plates. frame is min(16, shorter side / 10), so 300x200 gets 16 and 100x80 gets 8. The steps run
// in painting order, so later layers cover earlier ones.
void drawPanel(const Canvas& canvas, double x, double y, double w, double h, uint64_t seed)
{
    cairo_t* cr = canvas.cr();
    const double frame = std::min(16.0, std::min(w, h) / 10);
    Canvas wood = woodTexture(static_cast<int>(w), static_cast<int>(h), seed, rgb(0x5a3519), false);
    roundedRect(cr, x, y, w, h, 10);
    fillWithTexture(cr, wood, x, y);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.02, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Bevel of the frame.
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, 9);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Brass inlay line.
    roundedRect(cr, x + frame - 4, y + frame - 4, w - 2 * frame + 8, h - 2 * frame + 8, 6);
    cairo_set_line_width(cr, 2.2);
    cairo_pattern_t* brass = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(brass, 0, 0.95, 0.82, 0.48);
    cairo_pattern_add_color_stop_rgb(brass, 1, 0.55, 0.36, 0.12);
    cairo_set_source(cr, brass);
    cairo_stroke(cr);
    cairo_pattern_destroy(brass);
    // Parchment.
    Canvas paper = parchmentTexture(static_cast<int>(w - 2 * frame), static_cast<int>(h - 2 * frame), seed ^ 0x1234,
                                    rgb(0xecd9ac));
    roundedRect(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame, 4);
    fillWithTexture(cr, paper, x + frame, y + frame);
    cairo_new_path(cr);
    // Shadow of the frame on the paper.
    for (int i = 0; i < 6; ++i) {
        roundedRect(cr, x + frame + i, y + frame + i, w - 2 * frame - 2 * i, h - 2 * frame - 2 * i, 4);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.0, 0.09 * (6 - i) / 6.0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Corner plates.
    const double plate = frame * 2.2;
    const double corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    for (int i = 0; i < 4; ++i) {
        // sx and sy mirror the plate shape into each corner. Index 0 is top-left, 1 top-right, 2
        // bottom-left and 3 bottom-right, so odd i flips x and i >= 2 flips y.
        const double sx = i % 2 ? -1 : 1, sy = i / 2 ? -1 : 1;
        const double cx = corners[i][0], cy = corners[i][1];
        cairo_new_path(cr);
        cairo_move_to(cr, cx + sx * 3, cy + sy * 3);
        cairo_line_to(cr, cx + sx * plate, cy + sy * 3);
        cairo_curve_to(cr, cx + sx * plate * 0.8, cy + sy * frame * 0.9, cx + sx * frame * 0.9, cy + sy * plate * 0.8,
                       cx + sx * 3, cy + sy * plate);
        cairo_close_path(cr);
        // min and max keep the brass range top-down even when the plate extends upward from a
        // bottom corner.
        fillBrass(cr, std::min(cy, cy + sy * plate), std::max(cy, cy + sy * plate));
        cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        drawRivet(cr, cx + sx * frame * 0.55, cy + sy * frame * 0.55, 2.4);
    }
}

void drawInset(const Canvas& canvas, double x, double y, double w, double h)
{
    cairo_t* cr = canvas.cr();
    roundedRect(cr, x, y, w, h, 4);
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.15, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.07, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 3, y + h + 0.8);
    cairo_line_to(cr, x + w - 3, y + h + 0.8);
    cairo_set_source_rgba(cr, 1, 0.97, 0.85, 0.6);
    cairo_stroke(cr);
}

void drawRule(const Canvas& canvas, double cx, double y, double w)
{
    cairo_t* cr = canvas.cr();
    // The horizontal gradient is transparent at both ends and 0.9 opaque at the centre, so the 1.4
    // px bar fades out to its ends.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.35, 0.2, 0.08, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.35, 0.2, 0.08, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.2, 0.08, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, cx - w / 2, y - 0.7, w, 1.4);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    // A 7x7 square rotated 45 degrees around the centre point makes the diamond in the middle of
    // the rule.
    cairo_rotate(cr, M_PI / 4);
    cairo_rectangle(cr, -3.5, -3.5, 7, 7);
    cairo_set_source_rgba(cr, 0.45, 0.26, 0.1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Engraved title centred at (cx, cy) with a flourish on each side. Its width is measured first so
// the flourishes start 10 px beyond the text.
void drawTitle(const Canvas& canvas, const std::string& text, double cx, double cy, double size)
{
    TextStyle style;
    style.face = "serif-bold";
    style.size = size;
    style.fill = rgb(0x4a220e);
    style.engraved = true;
    const double width = textWidth(canvas.cr(), style, text);
    drawTextBlock(canvas, style, text, cx, cy, Align::Centre);
    cairo_t* cr = canvas.cr();
    // side is -1 then +1. Each flourish is a 38 px S-curve ending in a dot 3 px past its end,
    // filled in the colour used for the stroke.
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = cx + side * (width / 2 + 10), x1 = x0 + side * 38;
        cairo_move_to(cr, x0, cy);
        cairo_curve_to(cr, x0 + side * 12, cy - 7, x1 - side * 14, cy + 7, x1, cy);
        cairo_set_source_rgba(cr, 0.35, 0.18, 0.07, 0.9);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_arc(cr, x1 + side * 3, cy, 2.2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// bubble NAME w=W h=H: the arrow tips' note, a parchment card with a thin
// brass edge and its shadow, all within W x H: the tips place the note by
// the size of its picture, so the picture holds nothing but the note.
void paintBubble(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    // The card takes w-4 by h-4 to leave room for the shadow. For w=100 the card spans x 1..95 and
    // its shadow 4..98, both within the picture.
    const double cw = w - 4, ch = h - 4;
    Canvas out(w, h);
    Canvas shadow(w, h);
    roundedRect(shadow.cr(), 4, 5, cw - 2, ch - 2, 8);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.45);
    cairo_fill(shadow.cr());
    // The shadow is blurred on its own canvas and drawn first, so the card covers all of it but
    // the offset edge.
    blur(shadow, 2);
    out.draw(shadow, 0, 0);
    cairo_t* cr = out.cr();
    roundedRect(cr, 1, 1, cw - 2, ch - 2, 8);
    // The parchment texture fills the card's rounded path, which the stroke below then outlines in
    // dark brown.
    fillWithTexture(cr, parchmentTexture(w, h, Rng::seedOf(e.name), rgb(0xf0e0b8)), 0, 0);
    cairo_set_source_rgba(cr, 0.25, 0.14, 0.04, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The brass line runs 2.5 px inside the card edge, shaded by a vertical gradient across the
    // picture's full height.
    roundedRect(cr, 3.5, 3.5, cw - 7, ch - 7, 6);
    cairo_pattern_t* brass = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(brass, 0, 0.95, 0.82, 0.48);
    cairo_pattern_add_color_stop_rgb(brass, 1, 0.55, 0.36, 0.12);
    cairo_set_source(cr, brass);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(brass);
    job.out->writePicture(e.name, out);
}

// Binds each entry keyword to its painter. Assigning replaces any earlier painter with the same
// keyword in the table.
void addWidgetPainters(PainterTable& table)
{
    table["bubble"] = paintBubble;
    table["button"] = paintButton;
    table["panel"] = paintPanel;
    table["caption"] = paintCaption;
    table["icon"] = paintIcon;
    table["blank"] = paintBlank;
    table["frameset"] = paintFrameSet;
    table["listrow"] = paintListRow;
    table["separator"] = paintSeparator;
    table["slider"] = paintSlider;
    table["thumb"] = paintThumb;
    table["bullet"] = paintBullet;
    table["cursor"] = paintCursor;
    table["mat"] = paintMat;
    table["velvet"] = paintVelvet;
}

// The concentration puzzles' art: the cellar rack with twelve bottles and
// the burlap cover every bottle hides under, and the goblet cupboard with
// ten goblets, the sliding door of a niche and the cupboard front drawn over
// the doors; each hint shows the pairs side by side.
//
//   memoryrack NAME w=W h=H              the rack the bottles stand on
//   memorycover NAME                     a card's back (66 x 136)
//   memorybottle NAME design=1..12       a face (66 x 136)
//   memorybottlehint NAME w=W h=H rack=LINE
//   memorycupboard NAME w=W h=H          the niches behind the doors
//   memoryfront NAME w=W h=H             the front, open at each niche
//   memorydoor NAME                      a niche's door (110 x 110)
//   memorygoblet NAME design=1..10       a face (96 x 100)
//   memorygoblethint NAME w=W h=H cupboard=LINE
//
// Sizes are part of the rule: a bottle card is at most 70 pixels wide (the
// rack's column step) and is laid from its top-left corner at
// (25 + 70 column, 25 + 150 row); a goblet card is at most 115 wide and
// stands on its bottom centre at (72 + 115 column, 125 + 120 row). The
// cover and the door hide every face completely.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// ---- Turned solids: bottles and goblets are drawn from their half-width
// at each height, lit as a cylinder from the upper left.

struct Profile {
    std::vector<std::pair<double, double>> points;  // (y, half width), y rising

    double top() const { return points.front().first; }
    double bottom() const { return points.back().first; }
    double halfWidth(double y) const
    {
        if (y < top() || y > bottom())
            return 0;
        for (size_t i = 1; i < points.size(); ++i) {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            if (y <= b.first) {
                if (b.first - a.first < 1e-6)
                    return b.second;
                double t = (y - a.first) / (b.first - a.first);
                t = t * t * (3 - 2 * t);
                return a.second + (b.second - a.second) * t;
            }
        }
        return points.back().second;
    }
    void path(cairo_t* cr, double cx) const
    {
        cairo_new_path(cr);
        for (double y = top(); y <= bottom(); y += 0.5)
            cairo_line_to(cr, cx - halfWidth(y), y);
        for (double y = bottom(); y >= top(); y -= 0.5)
            cairo_line_to(cr, cx + halfWidth(y), y);
        cairo_close_path(cr);
    }
};

struct Finish {
    Rgba base;
    double contrast;   // how dark the edges fall
    double shine;      // the highlight's strength
    bool metal;        // bands of reflected room
};

// The solid's colour at (x, y) with half width hw at that height.
Rgba litColour(const Finish& f, double u, double y, double height)
{
    u = std::clamp(u, -1.0, 1.0);
    const double diffuse = std::sqrt(std::max(0.0, 1 - u * u));
    double light = (1 - f.contrast) + f.contrast * diffuse * (1.0 - 0.35 * u);
    if (f.metal) {
        // A dark band of the room and a bright window reflected round it.
        light *= 0.75 + 0.35 * std::cos(u * 5.2 + 0.8) + 0.08 * std::sin(y / height * 9.0);
    }
    Rgba c = shade(f.base, light);
    const double gloss = f.shine * (std::exp(-std::pow((u + 0.48) / 0.11, 2)) + 0.35 * std::exp(-std::pow((u - 0.62) / 0.07, 2)));
    c = mixColour(c, Rgba{1, 1, 0.96, 1}, std::clamp(gloss, 0.0, 0.9));
    return c;
}

void fillSolid(const Canvas& canvas, const Profile& p, double cx, const Finish& f)
{
    const double height = p.bottom() - p.top();
    const Canvas tex = makeTexture(canvas.width(), canvas.height(), [&](double x, double y) {
        const double hw = p.halfWidth(y);
        if (hw <= 0.2)
            return Rgba{0, 0, 0, 0};
        return litColour(f, (x - cx) / hw, y - p.top(), height);
    });
    cairo_t* cr = canvas.cr();
    p.path(cr, cx);
    fillWithTexture(cr, tex, 0, 0);
    cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// A band wrapped round the solid between y0 and y1 (a label, a foil, a
// ring), shaded as the solid is.
void wrapBand(const Canvas& canvas, const Profile& p, double cx, double y0, double y1, const Finish& f, double inset = 0)
{
    Profile band;
    band.points.push_back({y0, std::max(0.0, p.halfWidth(y0) - inset)});
    for (double y = y0 + 1; y < y1; y += 1)
        band.points.push_back({y, std::max(0.0, p.halfWidth(y) - inset)});
    band.points.push_back({y1, std::max(0.0, p.halfWidth(y1) - inset)});
    fillSolid(canvas, band, cx, f);
}

void contactShadow(cairo_t* cr, double cx, double y, double rx)
{
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    cairo_scale(cr, 1, 0.22);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// ---- Bottles

const int CARD_W = 66, CARD_H = 136;
const double BOTTLE_CX = 33, BOTTLE_FOOT = 131;

// The cover's outline; every bottle stays three pixels inside it.
Profile coverProfile()
{
    return Profile{{{2, 13}, {30, 15}, {46, 20}, {70, 32}, {134, 32}}};
}

struct BottleDesign {
    Profile shape;
    Rgba glass;
    Rgba cap;          // foil or stopper
    double capLength;  // from the top
    Rgba label;
    double labelTop, labelBottom;  // 0 for none
    Rgba emblem;
    int emblemKind;  // 0 crest, 1 stripes, 2 star, 3 diamond
    bool straw;
    bool opaque;     // stoneware, not glass
};

BottleDesign bottleDesign(int design)
{
    const auto P = [](std::initializer_list<std::pair<double, double>> pts) { return Profile{pts}; };
    BottleDesign d;
    d.straw = false;
    d.opaque = false;
    d.emblemKind = design % 4;
    switch (design) {
    case 1:  // claret: high square shoulders, green glass, red foil
        d.shape = P({{5, 6}, {44, 6.5}, {54, 20}, {62, 24}, {130, 24}, {131, 22}});
        d.glass = rgb(0x1f4a22), d.cap = rgb(0x9a1a1a), d.capLength = 26;
        d.label = rgb(0xeee2c0), d.labelTop = 78, d.labelBottom = 112, d.emblem = rgb(0x7a1010);
        break;
    case 2:  // burgundy: long sloping shoulders, olive glass, gold foil
        d.shape = P({{5, 6}, {30, 6.5}, {80, 26}, {130, 26}, {131, 24}});
        d.glass = rgb(0x4a5218), d.cap = rgb(0xc8a040), d.capLength = 24;
        d.label = rgb(0xf2ecd8), d.labelTop = 90, d.labelBottom = 118, d.emblem = rgb(0x2a3a7a);
        break;
    case 3:  // hock flute: tall and slender, amber glass
        d.shape = P({{4, 5}, {26, 5.5}, {78, 18}, {130, 18}, {131, 16}});
        d.glass = rgb(0x9a5a14), d.cap = rgb(0x2a5a2a), d.capLength = 22;
        d.label = rgb(0xf6f0e0), d.labelTop = 92, d.labelBottom = 116, d.emblem = rgb(0x1a5a2a);
        break;
    case 4:  // sparkling: heavy punt, dark green, gold foil down the neck
        d.shape = P({{4, 8}, {8, 7.5}, {38, 8}, {76, 27}, {130, 27}, {131, 25}});
        d.glass = rgb(0x163a1c), d.cap = rgb(0xd8b048), d.capLength = 44;
        d.label = rgb(0xf0e4c8), d.labelTop = 92, d.labelBottom = 114, d.emblem = rgb(0xb08020);
        break;
    case 5:  // port: squat and black-brown, wax-dipped neck
        d.shape = P({{14, 7}, {56, 7.5}, {64, 27}, {70, 28}, {130, 28}, {131, 26}});
        d.glass = rgb(0x2a160e), d.cap = rgb(0x7a1630), d.capLength = 30;
        d.label = rgb(0xe0c890), d.labelTop = 84, d.labelBottom = 108, d.emblem = rgb(0x4a1010);
        break;
    case 6:  // apothecary flask: a ball on a long neck, cobalt glass
        d.shape = P({{10, 7}, {16, 6}, {66, 6.5}, {80, 22}, {100, 29}, {120, 23}, {131, 12}});
        d.glass = rgb(0x1a3a9a), d.cap = rgb(0xb8905a), d.capLength = 12;
        d.label = rgb(0xf4f0e4), d.labelTop = 94, d.labelBottom = 110, d.emblem = rgb(0x1a2a6a);
        break;
    case 7:  // gin: a square-shouldered case bottle, clear glass
        d.shape = P({{8, 7}, {38, 7}, {46, 22}, {50, 27}, {130, 27}, {131, 26}});
        d.glass = rgb(0xa8c8c4), d.cap = rgb(0x303030), d.capLength = 16;
        d.label = rgb(0xd03030), d.labelTop = 70, d.labelBottom = 96, d.emblem = rgb(0xf0e0a0);
        break;
    case 8:  // flask in straw: a round belly in a woven jacket, ruby wine
        d.shape = P({{6, 5}, {60, 6}, {76, 20}, {98, 28}, {122, 25}, {131, 14}});
        d.glass = rgb(0x8a1a24), d.cap = rgb(0xc02020), d.capLength = 18;
        d.label = Rgba{0, 0, 0, 0}, d.labelTop = 0, d.labelBottom = 0, d.emblem = rgb(0);
        d.straw = true;
        break;
    case 9:  // decanter: a wide flat belly, a glass ball stopper, cognac
        d.shape = P({{4, 9}, {16, 9}, {18, 5}, {22, 6}, {62, 8}, {86, 28}, {112, 29}, {126, 24}, {131, 20}});
        d.glass = rgb(0xb06a1c), d.cap = rgb(0xd8e4e8), d.capLength = 16;
        d.label = rgb(0xc8a050), d.labelTop = 94, d.labelBottom = 104, d.emblem = rgb(0x5a3010);
        break;
    case 10:  // stoneware: cream glaze, brown dipped top
        d.shape = P({{18, 6}, {26, 7}, {36, 8}, {54, 26}, {64, 28}, {126, 28}, {131, 25}});
        d.glass = rgb(0xe2d6b4), d.cap = rgb(0x6a3a1a), d.capLength = 44;
        d.label = rgb(0x2a4a6a), d.labelTop = 82, d.labelBottom = 104, d.emblem = rgb(0xe8dcb8);
        d.opaque = true;
        break;
    case 11:  // bitters: long neck, straight violet body, paper collar
        d.shape = P({{6, 5.5}, {48, 6}, {58, 19}, {130, 19}, {131, 18}});
        d.glass = rgb(0x5a2a7a), d.cap = rgb(0xe0d8c0), d.capLength = 20;
        d.label = rgb(0xf0e8d0), d.labelTop = 72, d.labelBottom = 124, d.emblem = rgb(0x5a2a7a);
        break;
    default:  // 12, cordial: an urn, teal glass with a silver cap
        d.shape = P({{8, 7}, {34, 6.5}, {52, 14}, {86, 28}, {112, 22}, {126, 17}, {131, 18}});
        d.glass = rgb(0x1a7a76), d.cap = rgb(0xc8ccd0), d.capLength = 22;
        d.label = rgb(0xf6ecd0), d.labelTop = 80, d.labelBottom = 100, d.emblem = rgb(0x1a5a56);
        break;
    }
    // Keep inside the cover.
    const Profile cover = coverProfile();
    for (auto& pt : d.shape.points)
        pt.second = std::min(pt.second, cover.halfWidth(pt.first) - 3);
    return d;
}

void drawEmblem(cairo_t* cr, int kind, double cx, double cy, double r, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.92);
    cairo_new_path(cr);
    switch (kind) {
    case 0:  // a crest
        cairo_move_to(cr, cx - r, cy - r);
        cairo_line_to(cr, cx + r, cy - r);
        cairo_line_to(cr, cx + r, cy);
        cairo_curve_to(cr, cx + r, cy + r * 0.7, cx, cy + r * 1.2, cx, cy + r * 1.2);
        cairo_curve_to(cr, cx, cy + r * 1.2, cx - r, cy + r * 0.7, cx - r, cy);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case 1:  // bands
        for (int k = -1; k <= 1; ++k) {
            cairo_rectangle(cr, cx - r * 1.6, cy + k * r * 0.7 - r * 0.18, r * 3.2, r * 0.36);
        }
        cairo_fill(cr);
        break;
    case 2:  // a star
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.45 : r * 1.1;
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    default:  // a diamond in a ring
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.7, cy);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx - r * 0.7, cy);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r * 1.3, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    }
}

void drawBottle(const Canvas& c, int design, double cx, double dy)
{
    BottleDesign d = bottleDesign(design);
    for (auto& pt : d.shape.points)
        pt.first += dy;
    cairo_t* cr = c.cr();
    contactShadow(cr, cx, d.shape.bottom() + 0.5, d.shape.halfWidth(d.shape.bottom() - 4) + 4);
    fillSolid(c, d.shape, cx, Finish{d.glass, d.opaque ? 0.6 : 0.75, d.opaque ? 0.35 : 0.7, false});
    if (!d.opaque) {
        // The wine's level seen through the shoulder: the glass above it is
        // lighter.
        const double level = d.shape.top() + (d.shape.bottom() - d.shape.top()) * 0.34;
        cairo_save(cr);
        d.shape.path(cr, cx);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, c.width(), level);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, level, c.width(), 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    const double top = d.shape.top();
    wrapBand(c, d.shape, cx, top, top + d.capLength, Finish{d.cap, 0.7, 0.55, design == 4 || design == 12 || design == 2}, -0.6);
    // The lip at the top of the foil.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, top + 1);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, d.shape.halfWidth(top + 1) + 0.4, 0, 2 * M_PI);
    cairo_restore(cr);
    const Rgba lip = shade(d.cap, 1.3);
    cairo_set_source_rgba(cr, lip.r, lip.g, lip.b, 1);
    cairo_fill(cr);

    if (d.labelBottom > d.labelTop) {
        const double l0 = d.labelTop + dy, l1 = d.labelBottom + dy;
        wrapBand(c, d.shape, cx, l0, l1, Finish{d.label, 0.55, 0.15, false}, -0.3);
        const double hw = d.shape.halfWidth((l0 + l1) / 2);
        cairo_set_line_width(cr, 0.8);
        cairo_set_source_rgba(cr, d.emblem.r, d.emblem.g, d.emblem.b, 0.7);
        cairo_rectangle(cr, cx - hw * 0.72, l0 + 2.5, hw * 1.44, l1 - l0 - 5);
        cairo_stroke(cr);
        drawEmblem(cr, d.emblemKind, cx - 1, (l0 + l1) / 2 - 1, std::min(6.0, (l1 - l0) / 4), d.emblem);
    }
    if (d.straw) {
        // A woven jacket over the belly.
        const double s0 = 88 + dy, s1 = d.shape.bottom();
        Profile jacket;
        for (double y = s0; y <= s1; y += 1)
            jacket.points.push_back({y, d.shape.halfWidth(y) + 0.8});
        fillSolid(c, jacket, cx, Finish{rgb(0xc8a45a), 0.6, 0.2, false});
        cairo_save(cr);
        jacket.path(cr, cx);
        cairo_clip(cr);
        cairo_set_line_width(cr, 0.9);
        cairo_set_source_rgba(cr, 0.35, 0.22, 0.06, 0.55);
        for (double x = cx - 40; x < cx + 40; x += 4) {
            cairo_move_to(cr, x, s0);
            cairo_line_to(cr, x + 14, s1);
            cairo_move_to(cr, x + 14, s0);
            cairo_line_to(cr, x, s1);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.5, 0.32, 0.1, 0.9);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, cx - d.shape.halfWidth(s0), s0);
        cairo_line_to(cr, cx + d.shape.halfWidth(s0), s0);
        cairo_stroke(cr);
    }
}

Canvas bottlePicture(int design)
{
    Canvas c(CARD_W, CARD_H);
    drawBottle(c, design, BOTTLE_CX, 0);
    return c;
}

// memorybottle NAME design=N
void paintBottle(Job& job, const Entry& e)
{
    const int design = e.integer("design");
    if (design < 1 || design > 12)
        e.fail("design must be 1 to 12");
    job.out->writePicture(e.name, bottlePicture(design));
}

// The cover: a burlap sack over the bottle, tied at the neck with red
// twine and sealed with wax.
Canvas coverPicture()
{
    Canvas c(CARD_W, CARD_H);
    cairo_t* cr = c.cr();
    const Profile p = coverProfile();
    contactShadow(cr, BOTTLE_CX, 133, 34);
    const Noise noise(Rng::seedOf("burlap"));
    const Rgba cloth = rgb(0xa5844e);
    const double height = p.bottom() - p.top();
    const Canvas tex = makeTexture(CARD_W, CARD_H, [&](double x, double y) {
        const double hw = p.halfWidth(y);
        if (hw <= 0.2)
            return Rgba{0, 0, 0, 0};
        const double weave = 0.5 + 0.25 * std::sin(x * 2.4) * std::sin(y * 2.4) + 0.25 * std::sin((x + y) * 0.7);
        const double folds = 0.9 + 0.1 * std::sin(x * 0.35 + noise.at(x / 12, y / 30) * 6);
        Rgba base = shade(cloth, (0.85 + 0.3 * weave) * folds * (0.9 + 0.2 * noise.fbm(x / 8, y / 8, 3)));
        return litColour(Finish{base, 0.6, 0.05, false}, (x - BOTTLE_CX) / hw, y, height);
    });
    p.path(cr, BOTTLE_CX);
    fillWithTexture(cr, tex, 0, 0);
    cairo_set_source_rgba(cr, 0.25, 0.16, 0.06, 0.8);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // A frayed, gathered top.
    cairo_set_line_width(cr, 0.8);
    for (double x = BOTTLE_CX - 12; x <= BOTTLE_CX + 12; x += 2.2) {
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x + std::sin(x) * 1.5, 0.5);
    }
    cairo_set_source_rgba(cr, 0.45, 0.32, 0.14, 0.8);
    cairo_stroke(cr);
    // Gathers pulled into the tie.
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.04, 0.35);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, BOTTLE_CX + k * 3.5, 34);
        cairo_curve_to(cr, BOTTLE_CX + k * 5, 44, BOTTLE_CX + k * 9, 52, BOTTLE_CX + k * 12, 64);
    }
    cairo_stroke(cr);
    // The twine.
    for (int k = 0; k < 3; ++k) {
        const double y = 30 + k * 2.2;
        cairo_move_to(cr, BOTTLE_CX - p.halfWidth(y) - 0.5, y);
        cairo_line_to(cr, BOTTLE_CX + p.halfWidth(y) + 0.5, y + 0.8);
    }
    cairo_set_source_rgba(cr, 0.62, 0.1, 0.08, 1);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, BOTTLE_CX + 8, 33);
    cairo_curve_to(cr, BOTTLE_CX + 14, 44, BOTTLE_CX + 10, 54, BOTTLE_CX + 15, 62);
    cairo_stroke(cr);
    // The wax seal on the belly.
    const double sx = BOTTLE_CX, sy = 96;
    cairo_new_path(cr);
    for (int k = 0; k < 14; ++k) {
        const double a = k * M_PI / 7, r = k % 2 ? 9.5 : 11;
        cairo_line_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(sx - 3, sy - 3, 1, sx, sy, 11);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.2, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.04, 0.04);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, sx, sy, 6.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.3, 0.02, 0.02, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    drawEmblem(cr, 3, sx, sy, 3.6, Rgba{0.95, 0.55, 0.45, 1});
    return c;
}

// memorycover NAME
void paintCover(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, coverPicture());
}

// The rack: a brick cellar wall behind three oak shelves.
Canvas rackPicture(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Noise noise(Rng::seedOf("cellar"));
    const Canvas bricks = makeTexture(w, h, [&](double x, double y) {
        const double bh = 22, bw = 52;
        const int row = static_cast<int>(y / bh);
        const double ox = row % 2 ? bw / 2 : 0;
        const double bx = std::fmod(x + ox, bw), by = std::fmod(y, bh);
        const bool mortar = bx < 3 || by < 3;
        const double n = noise.fbm(x / 18, y / 18, 4);
        const int id = static_cast<int>((x + ox) / bw) * 7 + row * 13;
        const double tone = 0.75 + 0.25 * noise.at(id * 0.37, row * 0.71);
        if (mortar)
            return shade(rgb(0x6a5e4e), 0.7 + 0.4 * n);
        return shade(rgb(0x7a3a26), tone * (0.8 + 0.4 * n));
    });
    cairo_rectangle(cr, 0, 0, w, h);
    fillWithTexture(cr, bricks, 0, 0);
    cairo_new_path(cr);
    // Each shelf under a row of bottles; the uprights between the bays.
    const Canvas oak = woodTexture(w, 40, Rng::seedOf("cellar shelf"), rgb(0x6a4222), false);
    for (int row = 0; row < 3; ++row) {
        const double y = 25 + 150 * row + CARD_H - 4;
        // The shadow the shelf throws on the wall.
        Canvas shadow(w, h);
        cairo_rectangle(shadow.cr(), 8, y + 10, w - 16, 16);
        cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.6);
        cairo_fill(shadow.cr());
        blur(shadow, 6);
        c.draw(shadow, 0, 0);
        cairo_rectangle(cr, 6, y, w - 12, 14);
        fillWithTexture(cr, oak, 0, y);
        cairo_new_path(cr);
        cairo_pattern_t* lip = cairo_pattern_create_linear(0, y, 0, y + 14);
        cairo_pattern_add_color_stop_rgba(lip, 0, 1, 0.9, 0.7, 0.25);
        cairo_pattern_add_color_stop_rgba(lip, 0.3, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(lip, 1, 0, 0, 0, 0.5);
        cairo_rectangle(cr, 6, y, w - 12, 14);
        cairo_set_source(cr, lip);
        cairo_fill(cr);
        cairo_pattern_destroy(lip);
        for (double x : {14.0, w - 14.0})
            drawRivet(cr, x, y + 7, 3);
    }
    // The dark of the cellar at the edges, candle light in the middle.
    cairo_pattern_t* light = cairo_pattern_create_radial(w / 2, h * 0.4, 40, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.8, 0.5, 0.12);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    // A worn oak frame round the rack.
    const Canvas frameWood = woodTexture(w, h, Rng::seedOf("cellar frame"), rgb(0x4a2c14), true);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, 8, 8, w - 16, h - 16);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, frameWood, 0, 0);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, 8.5, 8.5, w - 17, h - 17);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    addGrain(c, Rng::seedOf("cellar grain"), 0.03);
    vignette(c, 0.45);
    return c;
}

// memoryrack NAME w=W h=H
void paintRack(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, rackPicture(e.integer("w"), e.integer("h")), PictureFormat{false, 88, false});
}

const Entry& lineOf(const Entry& e, const std::vector<Entry>& lines, const std::string& key)
{
    const std::string name = e.str(key);
    for (const Entry& line : lines)
        if (line.name == name)
            return line;
    e.fail("no line \"" + name + "\"");
}

// memorybottlehint NAME w=W h=H rack=LINE: the rack with every bottle beside its
// twin.
void paintBottleHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry& rack = lineOf(e, lines, "rack");
    const int rw = rack.integer("w"), rh = rack.integer("h");
    Canvas full = rackPicture(rw, rh);
    for (int i = 0; i < 24; ++i) {
        const Canvas b = bottlePicture(i / 2 + 1);
        full.draw(b, 25 + 70 * (i % 8), 25 + 150 * (i / 8));
    }
    job.out->writePicture(e.name, fitInto(full, 0, 0, rw, rh, e.integer("w"), e.integer("h")));
}

// ---- Goblets

const int GOBLET_W = 96, GOBLET_H = 100;
const int DOOR_W = 110, DOOR_H = 110;
const double NICHE_HALF = 50, NICHE_HEIGHT = 100, NICHE_FLOOR = 4;

struct GobletDesign {
    Profile shape;
    double bowlBottom;  // where the bowl ends and the stem begins
    Finish body;
    Finish stem;
    bool glass;
    Rgba wine;
    Rgba gems;  // alpha 0: none
    bool rimBand;
};

GobletDesign gobletDesign(int design)
{
    const auto P = [](std::initializer_list<std::pair<double, double>> pts) { return Profile{pts}; };
    const Finish gold{rgb(0xd6a93a), 0.7, 0.75, true}, silver{rgb(0xc8ccd2), 0.7, 0.85, true},
        pewter{rgb(0x8e9294), 0.6, 0.35, true}, bronze{rgb(0xa8652a), 0.7, 0.6, true},
        copper{rgb(0xc0623a), 0.7, 0.7, true}, iron{rgb(0x3a3a40), 0.6, 0.5, true};
    GobletDesign d;
    d.glass = false;
    d.gems = Rgba{0, 0, 0, 0};
    d.wine = Rgba{0, 0, 0, 0};
    d.rimBand = false;
    switch (design) {
    case 1:  // a gold chalice, a round bowl set with rubies
        d.shape = P({{8, 30}, {30, 28}, {46, 16}, {52, 5}, {60, 5}, {63, 9}, {67, 5}, {84, 6}, {92, 24}, {96, 25}});
        d.bowlBottom = 52, d.body = gold, d.stem = gold, d.gems = rgb(0xc0182a);
        break;
    case 2:  // a silver flute on a thin stem
        d.shape = P({{6, 15}, {40, 13}, {54, 6}, {58, 3}, {86, 3}, {92, 18}, {96, 19}});
        d.bowlBottom = 58, d.body = silver, d.stem = silver;
        break;
    case 3:  // a pewter beaker, straight-sided, short stem
        d.shape = P({{10, 27}, {52, 24}, {58, 20}, {62, 8}, {80, 8}, {90, 24}, {96, 26}});
        d.bowlBottom = 60, d.body = pewter, d.stem = pewter, d.rimBand = true;
        break;
    case 4:  // a bronze cone on a knopped stem
        d.shape = P({{6, 34}, {50, 5}, {56, 4}, {62, 9}, {68, 4}, {86, 5}, {93, 22}, {96, 22}});
        d.bowlBottom = 50, d.body = bronze, d.stem = bronze, d.gems = rgb(0x1a8a6a);
        break;
    case 5:  // ruby glass on a gold stem
        d.shape = P({{8, 24}, {28, 26}, {46, 17}, {54, 5}, {86, 4}, {93, 21}, {96, 22}});
        d.bowlBottom = 54, d.body = Finish{rgb(0x9a1020), 0.8, 0.8, false}, d.stem = gold, d.glass = true;
        d.wine = rgb(0x5a0610);
        break;
    case 6:  // an emerald tulip
        d.shape = P({{6, 18}, {14, 16}, {34, 24}, {50, 10}, {56, 4}, {86, 4}, {93, 20}, {96, 21}});
        d.bowlBottom = 56, d.body = Finish{rgb(0x1a7a3a), 0.8, 0.8, false}, d.stem = Finish{rgb(0x1a7a3a), 0.8, 0.8, false};
        d.glass = true, d.wine = rgb(0xd8c060);
        break;
    case 7:  // a sapphire ball on a silver foot
        d.shape = P({{12, 20}, {30, 28}, {46, 20}, {54, 7}, {60, 5}, {84, 5}, {92, 22}, {96, 23}});
        d.bowlBottom = 54, d.body = Finish{rgb(0x1a3aa8), 0.8, 0.85, false}, d.stem = silver, d.glass = true;
        d.wine = rgb(0x301010);
        break;
    case 8:  // a copper cup with two knops, emerald studs
        d.shape = P({{8, 26}, {44, 22}, {50, 12}, {54, 6}, {58, 10}, {62, 5}, {68, 10}, {72, 5}, {86, 6}, {93, 26}, {96, 27}});
        d.bowlBottom = 50, d.body = copper, d.stem = copper, d.gems = rgb(0x2ac070), d.rimBand = true;
        break;
    case 9:  // a silver coupe, wide and shallow, gilt rim
        d.shape = P({{20, 40}, {30, 36}, {40, 18}, {46, 5}, {84, 4}, {92, 24}, {96, 25}});
        d.bowlBottom = 46, d.body = silver, d.stem = silver, d.rimBand = true, d.gems = rgb(0x3060d0);
        break;
    default:  // 10, iron banded with gold
        d.shape = P({{8, 25}, {48, 21}, {56, 10}, {60, 7}, {86, 8}, {92, 25}, {96, 26}});
        d.bowlBottom = 56, d.body = iron, d.stem = iron, d.rimBand = true, d.gems = rgb(0xe0c050);
        break;
    }
    return d;
}

void drawGoblet(const Canvas& c, int design, double cx, double dy)
{
    GobletDesign d = gobletDesign(design);
    for (auto& pt : d.shape.points)
        pt.first += dy;
    d.bowlBottom += dy;
    cairo_t* cr = c.cr();
    contactShadow(cr, cx, d.shape.bottom(), d.shape.halfWidth(d.shape.bottom() - 1) + 6);
    fillSolid(c, d.shape, cx, d.stem);
    Profile bowl;
    for (const auto& pt : d.shape.points)
        if (pt.first <= d.bowlBottom)
            bowl.points.push_back(pt);
    fillSolid(c, bowl, cx, d.body);
    const double top = d.shape.top(), rim = d.shape.halfWidth(top);
    if (d.glass) {
        // Wine inside, below the rim, seen through the glass.
        const double level = top + (d.bowlBottom - top) * 0.3;
        cairo_save(cr);
        bowl.path(cr, cx);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, level, c.width(), d.bowlBottom - level);
        cairo_set_source_rgba(cr, d.wine.r, d.wine.g, d.wine.b, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The mouth: an ellipse with the dark inside and a lit far lip.
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, 1, 0.22);
    cairo_arc(cr, 0, 0, rim, 0, 2 * M_PI);
    cairo_restore(cr);
    const Rgba inside = shade(d.body.base, d.glass ? 0.55 : 0.35);
    cairo_set_source_rgba(cr, inside.r, inside.g, inside.b, 1);
    cairo_fill_preserve(cr);
    const Rgba lip = shade(d.body.base, 1.6);
    cairo_set_source_rgba(cr, lip.r, lip.g, lip.b, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    if (d.rimBand) {
        const Finish gilt{rgb(0xe0b040), 0.7, 0.8, true};
        wrapBand(c, bowl, cx, top + 3, top + 8, gilt, -0.5);
    }
    if (d.gems.a > 0) {
        const double gy = top + (d.bowlBottom - top) * 0.5, hw = bowl.halfWidth(gy);
        for (int k = -2; k <= 2; ++k) {
            const double u = k * 0.38, gx = cx + u * hw;
            const double r = 3.2 * std::sqrt(1 - u * u) + 0.6;
            cairo_new_path(cr);
            cairo_arc(cr, gx, gy, r + 1, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.65, 0.2, 1);
            cairo_fill(cr);
            cairo_pattern_t* g = cairo_pattern_create_radial(gx - r * 0.4, gy - r * 0.4, 0.3, gx, gy, r);
            const Rgba l = shade(d.gems, 1.8), k2 = shade(d.gems, 0.5);
            cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
            cairo_pattern_add_color_stop_rgb(g, 0.5, d.gems.r, d.gems.g, d.gems.b);
            cairo_pattern_add_color_stop_rgb(g, 1, k2.r, k2.g, k2.b);
            cairo_arc(cr, gx, gy, r, 0, 2 * M_PI);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    }
}

Canvas gobletPicture(int design)
{
    Canvas c(GOBLET_W, GOBLET_H);
    drawGoblet(c, design, GOBLET_W / 2.0, -1);
    return c;
}

// memorygoblet NAME design=N
void paintGoblet(Job& job, const Entry& e)
{
    const int design = e.integer("design");
    if (design < 1 || design > 10)
        e.fail("design must be 1 to 10");
    job.out->writePicture(e.name, gobletPicture(design));
}

// Niche bottom centres on the cupboard's pictures.
std::vector<std::pair<double, double>> nicheFeet()
{
    std::vector<std::pair<double, double>> feet;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            feet.push_back({72.0 + 115 * column, 125.0 + 120 * row});
    return feet;
}

// Behind the doors: each niche lined in dark blue velvet, lit from above.
Canvas cupboardPicture(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillWithTexture(cr, woodTexture(w, h, Rng::seedOf("cupboard back"), rgb(0x3a2010), false), 0, 0);
    cairo_new_path(cr);
    const Noise noise(Rng::seedOf("velvet"));
    const Canvas velvet = makeTexture(w, h, [&](double x, double y) {
        return shade(rgb(0x1c2450), 0.8 + 0.35 * noise.fbm(x / 6, y / 30, 3));
    });
    for (const auto& foot : nicheFeet()) {
        const double l = foot.first - NICHE_HALF - 4, t = foot.second - NICHE_FLOOR - NICHE_HEIGHT - 4;
        const double nw = 2 * NICHE_HALF + 8, nh = NICHE_HEIGHT + 8;
        cairo_rectangle(cr, l, t, nw, nh);
        fillWithTexture(cr, velvet, 0, 0);
        cairo_new_path(cr);
        // The floor of the niche, and the light falling in from the top.
        cairo_rectangle(cr, l, foot.second - NICHE_FLOOR - 10, nw, 14);
        cairo_set_source_rgba(cr, 0.05, 0.06, 0.14, 0.6);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(foot.first, t, 4, foot.first, t + nh * 0.4, nh * 0.9);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.7, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.35);
        cairo_rectangle(cr, l, t, nw, nh);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    return c;
}

// memorycupboard NAME w=W h=H
void paintCupboard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, cupboardPicture(e.integer("w"), e.integer("h")));
}

// The front: carved walnut with a gilt bead round each niche, open where
// the niches are, so the doors slide away under it.
Canvas frontPicture(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, 10);
    fillWithTexture(cr, woodTexture(w, h, Rng::seedOf("cupboard front"), rgb(0x5a3418), false), 0, 0);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 9, 9, w - 18, h - 18, 6);
    cairo_set_source_rgba(cr, 0.88, 0.7, 0.32, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const auto feet = nicheFeet();
    // Rosettes where the posts meet the rails.
    for (int row = 0; row <= 4; ++row)
        for (int column = 0; column <= 5; ++column) {
            const double x = 72 + 115 * column - 57.5, y = 125 + 120 * row - NICHE_FLOOR - NICHE_HEIGHT - 8;
            if (x < 8 || x > w - 8 || y < 8 || y > h - 8)
                continue;
            drawRivet(cr, x, y, 4.5);
        }
    for (const auto& foot : feet) {
        const double l = foot.first - NICHE_HALF, t = foot.second - NICHE_FLOOR - NICHE_HEIGHT;
        // The bevel round the opening, then the opening itself.
        roundedRect(cr, l - 5, t - 5, 2 * NICHE_HALF + 10, NICHE_HEIGHT + 10, 5);
        cairo_pattern_t* g = cairo_pattern_create_linear(l - 5, t - 5, l + 2 * NICHE_HALF, t + NICHE_HEIGHT);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.7, 0.25);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        roundedRect(cr, l - 2, t - 2, 2 * NICHE_HALF + 4, NICHE_HEIGHT + 4, 4);
        fillGold(cr, t - 2, t + NICHE_HEIGHT + 2);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        roundedRect(cr, l, t, 2 * NICHE_HALF, NICHE_HEIGHT, 3);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    addGrain(c, Rng::seedOf("front grain"), 0.03);
    return c;
}

// memoryfront NAME w=W h=H
void paintFront(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, frontPicture(e.integer("w"), e.integer("h")));
}

// A door: a fielded panel of pale oak with an inlaid star and a brass
// finger pull on its right edge, the side that comes out of the frame.
Canvas doorPicture()
{
    Canvas c(DOOR_W, DOOR_H);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, DOOR_W, DOOR_H);
    fillWithTexture(cr, woodTexture(DOOR_W, DOOR_H, Rng::seedOf("niche door"), rgb(0x9a6a3a), true), 0, 0);
    cairo_new_path(cr);
    // The raised field and its bevels.
    const double m = 14;
    cairo_pattern_t* g = cairo_pattern_create_linear(m, m, DOOR_W - m, DOOR_H - m);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.4);
    cairo_rectangle(cr, m, m, DOOR_W - 2 * m, DOOR_H - 2 * m);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    // The inlay: a compass star of dark and pale wood in a thin brass ring.
    const double cx = DOOR_W / 2.0 - 5, cy = DOOR_H / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 21, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.3, 0.17, 0.07, 0.55);
    cairo_fill(cr);
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4 - M_PI / 2, r = k % 2 ? 13 : 19, side = k % 2 ? 3.5 : 5;
        const double ex = std::cos(a), ey = std::sin(a);
        // Each point a kite, split along its axis into a lit and a dark half.
        for (int half = 0; half < 2; ++half) {
            const double s = half ? side : -side;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + ex * r * 0.35 - ey * s, cy + ey * r * 0.35 + ex * s);
            cairo_line_to(cr, cx + ex * r, cy + ey * r);
            cairo_close_path(cr);
            const bool pale = (half == 0) != (k % 2 == 1);
            cairo_set_source_rgba(cr, pale ? 0.93 : 0.45, pale ? 0.8 : 0.27, pale ? 0.55 : 0.1, 1);
            cairo_fill(cr);
        }
    }
    cairo_arc(cr, cx, cy, 21, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.85, 0.66, 0.3, 0.9);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 2.5, 0, 2 * M_PI);
    fillGold(cr, cy - 3, cy + 3);
    cairo_new_path(cr);
    // The finger pull.
    roundedRect(cr, DOOR_W - 22, DOOR_H / 2.0 - 12, 10, 24, 4);
    fillBrass(cr, DOOR_H / 2.0 - 12, DOOR_H / 2.0 + 12);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.02, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, DOOR_W - 19.5, DOOR_H / 2.0 - 8, 5, 16, 2.5);
    cairo_set_source_rgba(cr, 0.15, 0.08, 0.02, 0.85);
    cairo_fill(cr);
    // Edges in shadow.
    cairo_rectangle(cr, 0.5, 0.5, DOOR_W - 1, DOOR_H - 1);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.02, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    addGrain(c, Rng::seedOf("door grain"), 0.03);
    return c;
}

// memorydoor NAME
void paintDoor(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, doorPicture());
}

// memorygoblethint NAME w=W h=H cupboard=LINE: every niche open, each
// goblet beside its twin.
void paintGobletHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry& back = lineOf(e, lines, "cupboard");
    const int bw = back.integer("w"), bh = back.integer("h");
    Canvas full = cupboardPicture(bw, bh);
    const auto feet = nicheFeet();
    for (int i = 0; i < 20; ++i) {
        const Canvas g = gobletPicture(i / 2 + 1);
        full.draw(g, feet[i].first - GOBLET_W / 2, feet[i].second - GOBLET_H + 1);
    }
    full.draw(frontPicture(bw, bh), 0, 0);
    job.out->writePicture(e.name, fitInto(full, 0, 0, bw, bh, e.integer("w"), e.integer("h")));
}

}  // namespace

void addMemoryPainters(PainterTable& table)
{
    table["memoryrack"] = paintRack;
    table["memorycover"] = paintCover;
    table["memorybottle"] = paintBottle;
    table["memorybottlehint"] = paintBottleHint;
    table["memorycupboard"] = paintCupboard;
    table["memoryfront"] = paintFront;
    table["memorydoor"] = paintDoor;
    table["memorygoblet"] = paintGoblet;
    table["memorygoblethint"] = paintGobletHint;
}

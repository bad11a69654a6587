// Painted rooms for the hidden-object scenes: wall, window, shelves, table
// and floor of a preset, drawn at twice the screen size. The scene composer
// (scenecompose.cpp) heaps clip art on the surfaces named here.
#include "room.h"
#include "room_salon.h"
#include "room_cellar.h"
#include "room_gallery.h"
#include "room_tavern.h"

#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using Preset = RoomPreset;

// Each row: name, architecture, then the colours and styles.
const Preset PRESETS[] = {
    {"study", "study", 0x2c4030, 0x3c5a40, 0x3a2414, 0x4a2e18, 0x3e2412, 0x1c2840, 0, 0, true},
    {"harbour", "study", 0x405058, 0x4c606a, 0x32281e, 0x5a4a38, 0x4a3a28, 0x4a6a86, 1, 0, false},
    {"bakery", "study", 0xc8b48c, 0x6a88a8, 0x6a4a2a, 0x7a6a58, 0x5a3a20, 0x8aa0b8, 2, 1, false},
    {"office", "study", 0x5a2a24, 0x7a4034, 0x2e1c10, 0x3e2614, 0x38200e, 0x2a3a58, 0, 0, true},
    // Cases 2 and 3.
    {"museumhall", "gallery", 0x6a5a48, 0x8a7456, 0x4a3a2a, 0x8a8478, 0x5a4632, 0x9ab0c8, 2, 1, false},
    {"pawnshop", "study", 0x4a3a22, 0x6a5a34, 0x2a1a0e, 0x4a3624, 0x3a2614, 0x3a3a2a, 1, 0, false},
    {"lecturehall", "study", 0x2a3450, 0x3e4c74, 0x4a2a18, 0x5a3a22, 0x4a2a16, 0x141c34, 0, 0, true},
    {"manorparlour", "salon", 0x6a2a3a, 0x8a4a58, 0x3a1c14, 0x5a2e1c, 0x4a2418, 0x7a8aa0, 0, 0, true},
    {"dressingroom", "study", 0x7a5a6a, 0xa07a8a, 0x2a1a20, 0x3a2a2a, 0x2a1a1a, 0x2a2030, 0, 0, false},
    {"tavernroom", "tavern", 0x5a4632, 0x6e5a40, 0x2e2014, 0x42301e, 0x36240f, 0x2e3848, 0, 1, false},
    {"bankvault", "cellar", 0x3e4a44, 0x6a7a70, 0x2a2a24, 0x6a6a64, 0x3a3a30, 0x5a6a7a, 2, 1, true},
    // Cases 4 and 5.
    {"galleryhall", "gallery", 0x1e3a4a, 0x2e5a6e, 0x2a1a10, 0x6a6458, 0x2a1a0e, 0x3a5070, 0, 1, false},
    {"drawingroom", "salon", 0x8a5a60, 0xa87078, 0xcfc2a6, 0x5a3418, 0x4a2a16, 0x6a80a0, 0, 0, true},
    {"paintersattic", "study", 0x8a6a3a, 0x9a7a4a, 0x4a3420, 0x6a5038, 0x5a4028, 0xa0b8d0, 1, 0, false},
    {"pawnroom", "study", 0x6a6030, 0x8a7a40, 0x3a2a18, 0x4a3a2a, 0x3a2614, 0x506070, 0, 0, true},
    {"smokingroom", "salon", 0x3a2418, 0x7a5a2a, 0x24140a, 0x3a1e10, 0x2a160a, 0x1a2438, 0, 0, true},
    {"dispensary", "study", 0x9ab8a0, 0x3a6a5a, 0x3a4a3a, 0x8a8478, 0x4a3020, 0x90a8c0, 2, 1, false},
    {"hotelsuite", "salon", 0x6a5a7a, 0x8a7a9a, 0xe0d4c0, 0x5a2a20, 0x5a3a20, 0x7a90b8, 0, 0, false},
    {"specimenroom", "study", 0x50585a, 0x68747a, 0x2a2420, 0x706860, 0x3a2a1a, 0x8098a8, 1, 1, true},
    // Cases 6 and 7.
    {"tent", "study", 0x3a1a3a, 0x9a7030, 0x2a1410, 0x5a2a22, 0x3a2012, 0x141a30, 0, 0, false},
    {"backstage", "study", 0x6a4a30, 0x8a6a48, 0x2a1a10, 0x3a3028, 0x4a3020, 0x2a2438, 1, 0, false},
    {"hideaway", "cellar", 0x6a4a38, 0x3a3026, 0x3a3024, 0x5a5a58, 0x4a3a2a, 0x3a4a60, 2, 1, false},
    {"taproom", "tavern", 0x8a6a40, 0x6a4a28, 0x3a2412, 0x5a3a20, 0x4a2a14, 0x1a2440, 1, 1, false},
    {"manorstudy", "study", 0x2a3a5a, 0x8a7a40, 0x3a2010, 0x4a2a14, 0x3a2010, 0x5a7090, 0, 0, true},
    {"crypt", "cellar", 0x54545a, 0x6a5a40, 0x2a2a30, 0x3a3a40, 0x3a3a3a, 0x202438, 2, 1, false},
    {"casket", "cellar", 0x5a4030, 0x7a5a3a, 0x2a1a10, 0x3a3028, 0x3a2a1a, 0x101428, 1, 1, false},
    {"workshop", "study", 0x7a7a5a, 0x5a6a3a, 0x3a2a1a, 0x5a4a30, 0x4a3a22, 0x8aa0b8, 1, 0, false},
    {"pawncounter", "study", 0x7a6a3a, 0x5a2a2a, 0x2e2010, 0x3e2a18, 0x3a2812, 0x3a4a68, 2, 0, true},
    {"vault", "cellar", 0x6a6250, 0x8a7a4a, 0x2a2418, 0x4a4448, 0x40382a, 0x2a3a58, 0, 1, true},
    // Cases 8 and 9.
    {"explorerstudy", "study", 0x6a5028, 0x86683a, 0x2a1a0e, 0x5a3a1e, 0x3a2410, 0x6a88a0, 0, 0, true},
    {"leftluggage", "study", 0x5a6a5a, 0x7a8a78, 0x3a2a1a, 0x6a6660, 0x4a3a2a, 0x9aa8b8, 2, 1, false},
    {"familycrypt", "cellar", 0x3a3836, 0x4c4842, 0x2a2622, 0x45403a, 0x3a3028, 0x141a2a, 2, 1, false},
    {"expeditionhall", "study", 0x243a5a, 0x34507a, 0x3a2414, 0x6a4a2a, 0x4a2e18, 0x5a7a9a, 0, 0, true},
    {"cueroom", "tavern", 0x1e4a4a, 0x2e6a62, 0x4a2a14, 0x3a2010, 0x5a3018, 0x101828, 0, 0, false},
    {"anchorback", "tavern", 0x6a4a2a, 0x7a5a36, 0x3a2a1a, 0x4a3a2a, 0x4a3018, 0x1a2238, 1, 1, false},
    {"clockworkshop", "study", 0x8a6a3a, 0xa08850, 0x3a3a3a, 0x5a5048, 0x4a4038, 0x7a8aa0, 2, 1, false},
    {"pledgecounter", "study", 0x4a2a4a, 0x643a60, 0x2a1a10, 0x4a3420, 0x3a2410, 0x3a4a6a, 0, 0, true},
    // Cases 10 and 11.
    {"grandsalon", "salon", 0x7a6028, 0xa88a48, 0x2a1a10, 0x6a3a22, 0x4a2a14, 0x1a2440, 0, 0, false},
    {"chemistshop", "study", 0xd8d0c0, 0x8a2a2a, 0x2a3a2a, 0x6a6a64, 0x3a2a1a, 0xa0b8c8, 2, 1, false},
    {"cardroom", "salon", 0x6a3024, 0x8a4a30, 0x2a180c, 0x5a3a24, 0x2e1a0e, 0x141c30, 1, 0, true},
    {"glasspantry", "salon", 0x5a7088, 0x7a90a8, 0x3a2a1a, 0x7a6a58, 0x4a3424, 0x8aa0b8, 0, 1, false},
    {"greenroom", "study", 0x7a1a22, 0x9a3a3a, 0x2a1418, 0x4a2a1e, 0x3a1a14, 0x1a1a30, 0, 0, false},
    {"composerstudy", "study", 0x5a6a3a, 0x7a8a4a, 0x3a2414, 0x5a3a22, 0x3a2010, 0x6a8ab0, 0, 1, true},
    {"pledgeroom", "study", 0x4a4a5a, 0x5a5a6a, 0x2a2018, 0x4a3a2a, 0x3a2a1a, 0x3a4a5a, 1, 1, false},
    {"organloft", "study", 0x8a8478, 0x3a4a7a, 0x3a2a1a, 0x5a5650, 0x3a2a1a, 0x9ab0d0, 2, 1, true},
    // Cases 12 and 13.
    {"eastgallery", "gallery", 0x6a1e1a, 0x8a5a20, 0x1e1410, 0x5a3a22, 0x2a1410, 0x2a3450, 0, 0, false},
    {"junkshop", "study", 0x5e5a30, 0x74703e, 0x3a2a1a, 0x4a3a2a, 0x4a3018, 0x5a6a7a, 1, 0, true},
    {"teahouse", "salon", 0x2e5a4c, 0x4a7a64, 0x5a2a18, 0x6a5a48, 0x5a2818, 0x1a2030, 2, 1, false},
    {"scrollroom", "study", 0xa88a58, 0x8a6a3a, 0x4a2a18, 0x3a2a1a, 0x3a2012, 0x6a7a8a, 0, 0, true},
    {"teastall", "study", 0x7a5a2a, 0x9a7a3a, 0x3a1e10, 0x5a4a38, 0x4a2a16, 0x8aa0b0, 1, 1, false},
    {"winecellar", "cellar", 0x4a3a30, 0x5a4838, 0x2a2018, 0x4a4440, 0x3a2616, 0x141c28, 2, 1, false},
    {"cellartap", "tavern", 0x8a8070, 0x7a5a34, 0x2e1e12, 0x4a3420, 0x3a2414, 0x3a4a5a, 2, 1, false},
    {"winestore", "study", 0x5a5a50, 0x6a6a5e, 0x3a3028, 0x5a5448, 0x4a3a28, 0x7a8a9a, 1, 1, false},
    {"quayoffice", "study", 0x24344a, 0x3a4e62, 0x2a1c10, 0x4a3620, 0x3a2412, 0x5a7a9a, 0, 0, true},
    // Cases 14 and 15.
    {"manorlibrary", "study", 0x1e2a48, 0x3a4c78, 0x3a2414, 0x5a3418, 0x3a2010, 0x2a3050, 0, 0, true},
    {"lanternpawn", "study", 0x2e4a4a, 0x4a6a66, 0x3a2a18, 0x5a554c, 0x4a3418, 0x9aa0a8, 0, 1, false},
    {"curioroom", "salon", 0x4a2a4a, 0x74507a, 0x2a1a12, 0x6a4a2a, 0x4a2a14, 0x6a5a8a, 0, 0, false},
    {"museumroom", "gallery", 0x3e5a50, 0x6a8a78, 0x4a3a2a, 0x6a665c, 0x5a4028, 0x7a9ab8, 0, 1, true},
    {"cryptvestry", "study", 0x5e5e5a, 0x3a3e5a, 0x2e2a26, 0x4e4a44, 0x3a2e22, 0x2a2a3a, 2, 1, true},
    {"blueanchor", "tavern", 0x3a5a7a, 0x1e2e4a, 0x2a1a0e, 0x5a3a22, 0x3a2210, 0x3a4a6a, 0, 0, false},
    {"warehouseloft", "study", 0x6a7880, 0x4a565e, 0x3a3026, 0x5a5a56, 0x4a3a28, 0x8aa8c8, 1, 1, false},
    {"marketwall", "study", 0xa88a5a, 0x8a3a2a, 0x4a3020, 0x5a5650, 0x5a3a1e, 0x8ab0d0, 2, 1, false},
    // Case 16.
    {"henchmenden", "cellar", 0x3a3430, 0x2a2622, 0x4a1a14, 0x3e3a36, 0x2a2018, 0x3a2a30, 1, 1, false},
    {"mastermindsuite", "salon", 0x1c1e2a, 0x8a7232, 0x2a1a12, 0x4a1e1e, 0x3a2418, 0x2a1e3a, 0, 0, true},
    {"gearroom", "study", 0x6a4a26, 0x4a3218, 0x2a2a2e, 0x4a4a4e, 0x3a3a3e, 0xc08a50, 2, 1, false},
    {"tinkerbench", "study", 0x4a5a6a, 0x6a7a8a, 0x3a2218, 0x5a4630, 0x4a3018, 0x9ab4cc, 1, 0, true},
};

const Preset& presetOf(const std::string& name)
{
    const Preset* found = nullptr;
    for (const Preset& p : PRESETS)
        if (name == p.name) {
            // A second row of one name would never be painted.
            if (found)
                throw std::runtime_error("room preset \"" + name + "\" is listed twice");
            found = &p;
        }
    if (found)
        return *found;
    throw std::runtime_error("unknown room preset \"" + name + "\"");
}

void paintWall(Canvas& c, const Preset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Rgba base = rgb(p.wall), pattern = rgb(p.wallPattern);
    Noise n(seed);
    Canvas wall = makeTexture(L.w, L.floorY, [&](double x, double y) {
        return shade(base, 0.85 + 0.3 * n.fbm(x / 90, y / 90, 4));
    });
    c.draw(wall, 0, 0);
    if (p.wallStyle == 0) {
        // Damask: a lozenge with a dot, in rows offset by half.
        for (int row = 0; row * 70 < L.wainscotY; ++row)
            for (int col = -1; col * 60 < L.w; ++col) {
                const double x = col * 60 + (row % 2) * 30, y = row * 70 + 20;
                cairo_move_to(cr, x, y - 22);
                cairo_curve_to(cr, x + 16, y - 8, x + 16, y + 8, x, y + 22);
                cairo_curve_to(cr, x - 16, y + 8, x - 16, y - 8, x, y - 22);
                c.setSource(rgb(p.wallPattern, 0.55));
                cairo_fill(cr);
                cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
                c.setSource(shade(pattern, 1.3));
                cairo_fill(cr);
            }
    } else if (p.wallStyle == 1) {
        Canvas planks = woodTexture(L.w, L.floorY, seed + 3, base, true);
        c.draw(planks, 0, 0, 1.0, 0.8);
        for (int x = 0; x < L.w; x += 96) {
            cairo_rectangle(cr, x, 0, 3, L.floorY);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_fill(cr);
        }
    } else {
        // Glazed tiles with a blue band.
        for (int y = 0; y < L.wainscotY; y += 48)
            for (int x = 0; x < L.w; x += 48) {
                cairo_rectangle(cr, x + 1.5, y + 1.5, 45, 45);
                const bool band = y / 48 == 6 || ((x / 48 + y / 48) % 7 == 0);
                c.setSource(band ? rgb(p.wallPattern, 0.8) : shade(base, 1.05 + 0.1 * n.at(x, y)));
                cairo_fill(cr);
            }
    }
    // Wainscot and its rail.
    const Canvas wood = woodTexture(L.w, L.floorY - L.wainscotY, seed + 5, rgb(p.wainscot), false);
    c.draw(wood, 0, L.wainscotY);
    for (int x = 40; x < L.w; x += 190) {
        cairo_rectangle(cr, x, L.wainscotY + 40, 150, L.floorY - L.wainscotY - 80);
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, L.wainscotY - 10, L.w, 16);
    c.setSource(shade(rgb(p.wainscot), 1.3));
    cairo_fill(cr);
}

void paintFloor(Canvas& c, const Preset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const int h = L.h - L.floorY;
    if (p.floorStyle == 0) {
        c.draw(woodTexture(L.w, h, seed + 11, rgb(p.floor), false), 0, L.floorY);
        // Boards running away from the viewer, converging on the middle.
        for (int k = -12; k <= 12; ++k) {
            cairo_move_to(cr, L.w / 2 + k * 60, L.floorY);
            cairo_line_to(cr, L.w / 2 + k * 150, L.h);
        }
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    } else {
        Noise n(seed + 13);
        c.draw(makeTexture(L.w, h, [&](double x, double y) {
                   return shade(rgb(p.floor), 0.8 + 0.35 * n.fbm(x / 40, y / 40, 4));
               }),
               0, L.floorY);
        for (int row = 0; row < 5; ++row) {
            const double y = L.floorY + row * row * 16 + row * 20;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, L.w, y);
            for (int k = -8; k <= 8; ++k) {
                cairo_move_to(cr, L.w / 2 + k * (70 + row * 20) + (row % 2) * 30, y);
                cairo_line_to(cr, L.w / 2 + k * (70 + row * 20) + (row % 2) * 30, y + row * 32 + 36);
            }
        }
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.5);
        cairo_stroke(cr);
    }
    // The skirting board's shadow.
    cairo_rectangle(cr, 0, L.floorY - 14, L.w, 22);
    c.setSource(shade(rgb(p.wainscot), 0.7));
    cairo_fill(cr);
}

void paintWindow(Canvas& c, const Preset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const double x = L.windowL, y = L.windowTop, w = L.windowR - L.windowL, h = L.sillY - L.windowTop;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgba s = rgb(p.sky);
    cairo_pattern_add_color_stop_rgb(sky, 0, s.r * 0.6, s.g * 0.6, s.b * 0.7);
    cairo_pattern_add_color_stop_rgb(sky, 1, s.r * 1.3, s.g * 1.2, s.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Roofs and chimneys against the sky, or masts on the water.
    Rng rng(seed);
    cairo_move_to(cr, x, y + h);
    for (double rx = x; rx < x + w; rx += rng.range(30, 60)) {
        const double top = y + h * rng.range(0.45, 0.7);
        cairo_line_to(cr, rx, top);
        cairo_line_to(cr, rx + 14, top - (p.wallStyle == 1 ? 120 : 20));
        cairo_line_to(cr, rx + 24, top);
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.12, 0.85);
    cairo_fill(cr);
    for (int k = 0; k < 9; ++k) {
        cairo_rectangle(cr, x + rng.range(10, w - 20), y + h * rng.range(0.72, 0.9), 6, 8);
        cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.8);
        cairo_fill(cr);
    }
    // Glazing bars, frame and sill.
    const Canvas frame = woodTexture(L.w, L.h, seed + 17, rgb(0x5a3a20), true);
    cairo_rectangle(cr, x - 16, y - 16, w + 32, h + 16);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, frame, 0, 0);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, x + w / 2 - 5, y, 10, h);
    cairo_rectangle(cr, x, y + h / 2 - 5, w, 10);
    fillWithTexture(cr, frame, 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 30, L.sillY, w + 60, 24);
    fillWithTexture(cr, woodTexture(L.w, L.h, seed + 19, rgb(0x6a4428), false), 0, 0);
    cairo_new_path(cr);
    // Heavy curtains either side, from above the window to below the sill.
    const double top = y - 40, bottom = L.sillY + 60;
    const double c1 = top + (bottom - top) * 160 / 490, c2 = top + (bottom - top) * 340 / 490;
    for (double side : {x - 60, x + w - 10}) {
        cairo_move_to(cr, side, top);
        cairo_curve_to(cr, side + 40, c1, side + 10, c2, side + 50, bottom);
        cairo_line_to(cr, side + 90, bottom);
        cairo_curve_to(cr, side + 70, c2, side + 90, c1, side + 80, top);
        cairo_close_path(cr);
        cairo_pattern_t* cloth = cairo_pattern_create_linear(side, 0, side + 90, 0);
        cairo_pattern_add_color_stop_rgb(cloth, 0, 0.35, 0.08, 0.08);
        cairo_pattern_add_color_stop_rgb(cloth, 0.5, 0.6, 0.15, 0.12);
        cairo_pattern_add_color_stop_rgb(cloth, 1, 0.3, 0.06, 0.06);
        cairo_set_source(cr, cloth);
        cairo_fill(cr);
        cairo_pattern_destroy(cloth);
    }
}

void drawBoard(Canvas& c, double l, double r, double top, uint64_t seed, const Rgba& colour, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, l, top, r - l, BOARD);
    fillWithTexture(cr, woodTexture(L.w, L.h, seed, colour, false), 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, top, r - l, 4);
    c.setSource(shade(colour, 1.5));
    cairo_fill(cr);
    // Its shadow on the wall below.
    cairo_rectangle(cr, l, top + BOARD, r - l, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top + BOARD, 0, top + BOARD + 12);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The tall shelf unit on the right with its boards, and rows of book spines
// at the ends of each board in the study.
void paintShelves(Canvas& c, const Preset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    cairo_rectangle(cr, L.caseL - 20, L.caseTop, L.caseR - L.caseL + 40, L.floorY + 10 - L.caseTop);
    fillWithTexture(cr, woodTexture(L.w, L.h, seed + 23, wood, true), 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, L.caseL, L.caseTop + 30, L.caseR - L.caseL, L.floorY - 50 - L.caseTop);
    c.setSource(shade(wood, 0.45));
    cairo_fill(cr);
    Rng rng(seed + 29);
    for (int k = 0; k < L.caseShelfCount; ++k) {
        const double top = L.caseShelves[k];
        if (p.books) {
            // A run of spines at the left end of the board.
            double x = L.caseL + 4;
            while (x < L.caseL + 130) {
                const double bw = rng.range(14, 26), bh = rng.range(L.bookLow, L.bookHigh);
                cairo_rectangle(cr, x, top - bh, bw, bh);
                c.setSource(shade(rgb(0x5a2a1a + rng.between(0, 3) * 0x101010), rng.range(0.6, 1.1)));
                cairo_fill(cr);
                cairo_rectangle(cr, x, top - bh + 14, bw, 4);
                cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.8);
                cairo_fill(cr);
                x += bw + 1;
            }
        }
        drawBoard(c, L.caseL, L.caseR, top, seed + 31 + k, wood, L);
    }
    drawBoard(c, L.shelfL, L.shelfR, L.shelfY, seed + 37, wood, L);
    // Brackets under the wall shelf.
    for (double x : {L.shelfL + 30, L.shelfR - 40}) {
        cairo_move_to(cr, x, L.shelfY + BOARD);
        cairo_line_to(cr, x + 10, L.shelfY + BOARD);
        cairo_line_to(cr, x + 10, L.shelfY + BOARD + 50);
        cairo_close_path(cr);
        c.setSource(shade(wood, 0.8));
        cairo_fill(cr);
    }
}

void paintTable(Canvas& c, const Preset& p, uint64_t seed, const RoomLayout& L)
{
    cairo_t* cr = c.cr();
    const Canvas wood = woodTexture(L.w, L.h, seed + 41, shade(rgb(p.shelf), 1.15), false);
    // Legs, apron, then the top seen a little from above.
    for (double x : {L.tableL + 30, L.tableR - 70}) {
        cairo_rectangle(cr, x, L.tableFront, 40, L.h - L.tableFront);
        fillWithTexture(cr, wood, 0, 0);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, L.tableL, L.tableFront, L.tableR - L.tableL, 70);
    fillWithTexture(cr, wood, 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, L.tableL, L.tableFront + 62, L.tableR - L.tableL, 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    cairo_move_to(cr, L.tableL + 60, L.tableBack);
    cairo_line_to(cr, L.tableR - 60, L.tableBack);
    cairo_line_to(cr, L.tableR, L.tableFront);
    cairo_line_to(cr, L.tableL, L.tableFront);
    cairo_close_path(cr);
    fillWithTexture(cr, wood, 0, 0);
    cairo_new_path(cr);
    // A cloth runner in the bakery, a green baize in the study.
    if (p.wallStyle != 1) {
        cairo_move_to(cr, L.tableL + 200, L.tableBack);
        cairo_line_to(cr, L.tableR - 200, L.tableBack);
        cairo_line_to(cr, L.tableR - 160, L.tableFront + 50);
        cairo_line_to(cr, L.tableL + 160, L.tableFront + 50);
        cairo_close_path(cr);
        c.setSource(p.books ? rgb(0x2a4a2a, 0.9) : rgb(0xe8dcc0, 0.9));
        cairo_fill(cr);
    }
}

// The lamp's light: brightest near the table's middle, darker further back
// and towards the corners.
double lightAt(double x, double y, const RoomLayout& L)
{
    const double dx = (x - L.w * 0.45) / L.w, dy = (y - L.h * 0.62) / L.h;
    return std::clamp(1.08 - 0.9 * (dx * dx + dy * dy) - 0.12 * (1 - y / L.h), 0.45, 1.1);
}

}  // namespace

const RoomLayout HIDDEN_ROOM = {ROOM_W,   ROOM_H,   FLOOR_Y,  WAINSCOT_Y, WINDOW_L,    WINDOW_R,
                                80,       SILL_Y,   SHELF_L,  SHELF_R,    SHELF_Y,     CASE_L,
                                CASE_R,   30,       {CASE_SHELVES[0], CASE_SHELVES[1], CASE_SHELVES[2]},
                                3,        110,      160,      TABLE_L,    TABLE_R,     TABLE_BACK,
                                TABLE_FRONT};

const RoomLayout WIDE_ROOM = {1224, 526, 390, 250, 50,  290, 20,  200, 390, 790, 190, 880,
                              1184, 0,   {140, 280, 0}, 2, 80, 120, 60, 1164, 396, 466};

Canvas paintStudyRoom(const RoomPreset& p, uint64_t seed, const RoomLayout& layout)
{
    Canvas c(layout.w, layout.h);
    paintWall(c, p, seed, layout);
    paintFloor(c, p, seed, layout);
    paintWindow(c, p, seed, layout);
    paintShelves(c, p, seed, layout);
    paintTable(c, p, seed, layout);
    return c;
}

namespace {

using ArchitecturePainter = Canvas (*)(const RoomPreset&, uint64_t, const RoomLayout&);

const struct {
    const char* name;
    ArchitecturePainter paint;
} ARCHITECTURES[] = {
    {"study", paintStudyRoom},
    {"salon", paintSalonRoom},
    {"cellar", paintCellarRoom},
    {"tavern", paintTavernRoom},
    {"gallery", paintGalleryRoom},
};

}  // namespace

Canvas paintRoom(const std::string& preset, uint64_t seed, const RoomLayout& layout)
{
    if (preset == "cabinet")
        return paintCabinetInterior(seed, layout);
    const Preset& p = presetOf(preset);
    for (const auto& a : ARCHITECTURES)
        if (std::string(a.name) == p.arch)
            return a.paint(p, seed, layout);
    throw std::runtime_error("room preset \"" + preset + "\" names the unknown architecture \"" + p.arch + "\"");
}

void gradeItem(Canvas& item, double x, double y, const RoomLayout& layout)
{
    // One grade over every drawing, so clip art of different hands reads as
    // one painting: less colour, a warm tint, lit by the room's lamp.
    colourGrade(item, 0.62, rgb(0xffd296), 0.38, 0.93);
    item.forEachPixel([&](int px, int py, uint32_t& pixel) {
        const double f = lightAt(x + px, y + py, layout);
        const auto ch = [&](int shift) {
            return static_cast<uint32_t>(std::min<double>((pixel >> 24) & 0xff, ((pixel >> shift) & 0xff) * f));
        };
        pixel = (pixel & 0xff000000) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    });
}

void lightRoom(Canvas& room, const RoomLayout& layout)
{
    gradeItem(room, 0, 0, layout);
}

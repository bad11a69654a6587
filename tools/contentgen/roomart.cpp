// Painted rooms for the hidden-object scenes: wall, window, shelves, table
// and floor of a preset, drawn at twice the screen size. The scene composer
// (scenecompose.cpp) heaps clip art on the surfaces named here.
#include "room.h"
#include "room_study.h"
#include "room_vestry.h"
#include "room_tavern.h"
#include "room_gallery.h"
#include "room_salon.h"
#include "room_bakery.h"
#include "room_harbour.h"
#include "room_shop.h"
#include "room_workshop.h"
#include "room_theatre.h"
#include "room_cellar.h"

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
    {"harbour", "harbour", 0x405058, 0x4c606a, 0x32281e, 0x5a4a38, 0x4a3a28, 0x4a6a86, 1, 0, false},
    {"bakery", "bakery", 0xc8b48c, 0x6a88a8, 0x6a4a2a, 0x7a6a58, 0x5a3a20, 0x8aa0b8, 2, 1, false},
    {"office", "study", 0x5a2a24, 0x7a4034, 0x2e1c10, 0x3e2614, 0x38200e, 0x2a3a58, 0, 0, true},
    // Cases 2 and 3.
    {"museumhall", "gallery", 0x6a5a48, 0x8a7456, 0x4a3a2a, 0x8a8478, 0x5a4632, 0x9ab0c8, 2, 1, false},
    {"pawnshop", "shop", 0x4a3a22, 0x6a5a34, 0x2a1a0e, 0x4a3624, 0x3a2614, 0x3a3a2a, 1, 0, false},
    {"lecturehall", "study", 0x2a3450, 0x3e4c74, 0x4a2a18, 0x5a3a22, 0x4a2a16, 0x141c34, 0, 0, true},
    {"manorparlour", "salon", 0x6a2a3a, 0x8a4a58, 0x3a1c14, 0x5a2e1c, 0x4a2418, 0x7a8aa0, 0, 0, true},
    {"dressingroom", "theatre", 0x7a5a6a, 0xa07a8a, 0x2a1a20, 0x3a2a2a, 0x2a1a1a, 0x2a2030, 0, 0, false},
    {"tavernroom", "tavern", 0x5a4632, 0x6e5a40, 0x2e2014, 0x42301e, 0x36240f, 0x2e3848, 0, 1, false},
    {"bankvault", "cellar", 0x3e4a44, 0x6a7a70, 0x2a2a24, 0x6a6a64, 0x3a3a30, 0x5a6a7a, 2, 1, true},
    // Cases 4 and 5.
    {"galleryhall", "gallery", 0x1e3a4a, 0x2e5a6e, 0x2a1a10, 0x6a6458, 0x2a1a0e, 0x3a5070, 0, 1, false},
    {"drawingroom", "salon", 0x8a5a60, 0xa87078, 0xcfc2a6, 0x5a3418, 0x4a2a16, 0x6a80a0, 0, 0, true},
    {"paintersattic", "workshop", 0x8a6a3a, 0x9a7a4a, 0x4a3420, 0x6a5038, 0x5a4028, 0xa0b8d0, 1, 0, false},
    {"pawnroom", "shop", 0x6a6030, 0x8a7a40, 0x3a2a18, 0x4a3a2a, 0x3a2614, 0x506070, 0, 0, true},
    {"smokingroom", "salon", 0x3a2418, 0x7a5a2a, 0x24140a, 0x3a1e10, 0x2a160a, 0x1a2438, 0, 0, true},
    {"dispensary", "shop", 0x9ab8a0, 0x3a6a5a, 0x3a4a3a, 0x8a8478, 0x4a3020, 0x90a8c0, 2, 1, false},
    {"hotelsuite", "salon", 0x6a5a7a, 0x8a7a9a, 0xe0d4c0, 0x5a2a20, 0x5a3a20, 0x7a90b8, 0, 0, false},
    {"specimenroom", "workshop", 0x50585a, 0x68747a, 0x2a2420, 0x706860, 0x3a2a1a, 0x8098a8, 1, 1, true},
    // Cases 6 and 7.
    {"tent", "theatre", 0x3a1a3a, 0x9a7030, 0x2a1410, 0x5a2a22, 0x3a2012, 0x141a30, 0, 0, false},
    {"backstage", "theatre", 0x6a4a30, 0x8a6a48, 0x2a1a10, 0x3a3028, 0x4a3020, 0x2a2438, 1, 0, false},
    {"hideaway", "cellar", 0x6a4a38, 0x3a3026, 0x3a3024, 0x5a5a58, 0x4a3a2a, 0x3a4a60, 2, 1, false},
    {"taproom", "tavern", 0x8a6a40, 0x6a4a28, 0x3a2412, 0x5a3a20, 0x4a2a14, 0x1a2440, 1, 1, false},
    {"manorstudy", "study", 0x2a3a5a, 0x8a7a40, 0x3a2010, 0x4a2a14, 0x3a2010, 0x5a7090, 0, 0, true},
    {"crypt", "cellar", 0x54545a, 0x6a5a40, 0x2a2a30, 0x3a3a40, 0x3a3a3a, 0x202438, 2, 1, false},
    {"casket", "cellar", 0x5a4030, 0x7a5a3a, 0x2a1a10, 0x3a3028, 0x3a2a1a, 0x101428, 1, 1, false},
    {"workshop", "workshop", 0x7a7a5a, 0x5a6a3a, 0x3a2a1a, 0x5a4a30, 0x4a3a22, 0x8aa0b8, 1, 0, false},
    {"pawncounter", "shop", 0x7a6a3a, 0x5a2a2a, 0x2e2010, 0x3e2a18, 0x3a2812, 0x3a4a68, 2, 0, true},
    {"vault", "cellar", 0x6a6250, 0x8a7a4a, 0x2a2418, 0x4a4448, 0x40382a, 0x2a3a58, 0, 1, true},
    // Cases 8 and 9.
    {"explorerstudy", "study", 0x6a5028, 0x86683a, 0x2a1a0e, 0x5a3a1e, 0x3a2410, 0x6a88a0, 0, 0, true},
    {"leftluggage", "harbour", 0x5a6a5a, 0x7a8a78, 0x3a2a1a, 0x6a6660, 0x4a3a2a, 0x9aa8b8, 2, 1, false},
    {"familycrypt", "cellar", 0x3a3836, 0x4c4842, 0x2a2622, 0x45403a, 0x3a3028, 0x141a2a, 2, 1, false},
    {"expeditionhall", "study", 0x243a5a, 0x34507a, 0x3a2414, 0x6a4a2a, 0x4a2e18, 0x5a7a9a, 0, 0, true},
    {"cueroom", "tavern", 0x1e4a4a, 0x2e6a62, 0x4a2a14, 0x3a2010, 0x5a3018, 0x101828, 0, 0, false},
    {"anchorback", "tavern", 0x6a4a2a, 0x7a5a36, 0x3a2a1a, 0x4a3a2a, 0x4a3018, 0x1a2238, 1, 1, false},
    {"clockworkshop", "workshop", 0x8a6a3a, 0xa08850, 0x3a3a3a, 0x5a5048, 0x4a4038, 0x7a8aa0, 2, 1, false},
    {"pledgecounter", "shop", 0x4a2a4a, 0x643a60, 0x2a1a10, 0x4a3420, 0x3a2410, 0x3a4a6a, 0, 0, true},
    // Cases 10 and 11.
    {"grandsalon", "salon", 0x7a6028, 0xa88a48, 0x2a1a10, 0x6a3a22, 0x4a2a14, 0x1a2440, 0, 0, false},
    {"chemistshop", "shop", 0xd8d0c0, 0x8a2a2a, 0x2a3a2a, 0x6a6a64, 0x3a2a1a, 0xa0b8c8, 2, 1, false},
    {"cardroom", "salon", 0x6a3024, 0x8a4a30, 0x2a180c, 0x5a3a24, 0x2e1a0e, 0x141c30, 1, 0, true},
    {"glasspantry", "salon", 0x5a7088, 0x7a90a8, 0x3a2a1a, 0x7a6a58, 0x4a3424, 0x8aa0b8, 0, 1, false},
    {"greenroom", "theatre", 0x7a1a22, 0x9a3a3a, 0x2a1418, 0x4a2a1e, 0x3a1a14, 0x1a1a30, 0, 0, false},
    {"composerstudy", "study", 0x5a6a3a, 0x7a8a4a, 0x3a2414, 0x5a3a22, 0x3a2010, 0x6a8ab0, 0, 1, true},
    {"pledgeroom", "shop", 0x4a4a5a, 0x5a5a6a, 0x2a2018, 0x4a3a2a, 0x3a2a1a, 0x3a4a5a, 1, 1, false},
    {"organloft", "vestry", 0x8a8478, 0x3a4a7a, 0x3a2a1a, 0x5a5650, 0x3a2a1a, 0x9ab0d0, 2, 1, true},
    // Cases 12 and 13.
    {"eastgallery", "gallery", 0x6a1e1a, 0x8a5a20, 0x1e1410, 0x5a3a22, 0x2a1410, 0x2a3450, 0, 0, false},
    {"junkshop", "shop", 0x5e5a30, 0x74703e, 0x3a2a1a, 0x4a3a2a, 0x4a3018, 0x5a6a7a, 1, 0, true},
    {"teahouse", "salon", 0x2e5a4c, 0x4a7a64, 0x5a2a18, 0x6a5a48, 0x5a2818, 0x1a2030, 2, 1, false},
    {"scrollroom", "study", 0xa88a58, 0x8a6a3a, 0x4a2a18, 0x3a2a1a, 0x3a2012, 0x6a7a8a, 0, 0, true},
    {"teastall", "bakery", 0x7a5a2a, 0x9a7a3a, 0x3a1e10, 0x5a4a38, 0x4a2a16, 0x8aa0b0, 1, 1, false},
    {"winecellar", "cellar", 0x4a3a30, 0x5a4838, 0x2a2018, 0x4a4440, 0x3a2616, 0x141c28, 2, 1, false},
    {"cellartap", "tavern", 0x8a8070, 0x7a5a34, 0x2e1e12, 0x4a3420, 0x3a2414, 0x3a4a5a, 2, 1, false},
    {"winestore", "harbour", 0x5a5a50, 0x6a6a5e, 0x3a3028, 0x5a5448, 0x4a3a28, 0x7a8a9a, 1, 1, false},
    {"quayoffice", "study", 0x24344a, 0x3a4e62, 0x2a1c10, 0x4a3620, 0x3a2412, 0x5a7a9a, 0, 0, true},
    // Cases 14 and 15.
    {"manorlibrary", "study", 0x1e2a48, 0x3a4c78, 0x3a2414, 0x5a3418, 0x3a2010, 0x2a3050, 0, 0, true},
    {"lanternpawn", "shop", 0x2e4a4a, 0x4a6a66, 0x3a2a18, 0x5a554c, 0x4a3418, 0x9aa0a8, 0, 1, false},
    {"curioroom", "salon", 0x4a2a4a, 0x74507a, 0x2a1a12, 0x6a4a2a, 0x4a2a14, 0x6a5a8a, 0, 0, false},
    {"museumroom", "gallery", 0x3e5a50, 0x6a8a78, 0x4a3a2a, 0x6a665c, 0x5a4028, 0x7a9ab8, 0, 1, true},
    {"cryptvestry", "vestry", 0x5e5e5a, 0x3a3e5a, 0x2e2a26, 0x4e4a44, 0x3a2e22, 0x2a2a3a, 2, 1, true},
    {"blueanchor", "tavern", 0x3a5a7a, 0x1e2e4a, 0x2a1a0e, 0x5a3a22, 0x3a2210, 0x3a4a6a, 0, 0, false},
    {"warehouseloft", "harbour", 0x6a7880, 0x4a565e, 0x3a3026, 0x5a5a56, 0x4a3a28, 0x8aa8c8, 1, 1, false},
    {"marketwall", "bakery", 0xa88a5a, 0x8a3a2a, 0x4a3020, 0x5a5650, 0x5a3a1e, 0x8ab0d0, 2, 1, false},
    // Case 16.
    {"henchmenden", "cellar", 0x3a3430, 0x2a2622, 0x4a1a14, 0x3e3a36, 0x2a2018, 0x3a2a30, 1, 1, false},
    {"mastermindsuite", "salon", 0x1c1e2a, 0x8a7232, 0x2a1a12, 0x4a1e1e, 0x3a2418, 0x2a1e3a, 0, 0, true},
    {"gearroom", "workshop", 0x6a4a26, 0x4a3218, 0x2a2a2e, 0x4a4a4e, 0x3a3a3e, 0xc08a50, 2, 1, false},
    {"tinkerbench", "workshop", 0x4a5a6a, 0x6a7a8a, 0x3a2218, 0x5a4630, 0x4a3018, 0x9ab4cc, 1, 0, true},
};

// Every row is scanned, not just up to the first match, so a repeated name is caught the first
// time any preset is looked up; a name with no row throws instead of falling back to some default.
const Preset& presetOf(const std::string& name)
{
    // Stays null until a row matches; a second match while it is set is the duplicate case.
    const Preset* found = nullptr;
    for (const Preset& p : PRESETS)
        if (name == p.name) {
            // A second row of one name would never be painted.
            if (found)
                throw std::runtime_error("room preset \"" + name + "\" is listed twice");
            found = &p;
        }
    // Reached only after the whole table has been checked, so a returned preset is known to be the
    // only row of its name.
    if (found)
        return *found;
    throw std::runtime_error("unknown room preset \"" + name + "\"");
}

// The lamp's light: brightest near the table's middle, darker further back
// and towards the corners.
double lightAt(double x, double y, const RoomLayout& L)
{
    // The light's centre sits at 45 % of the width and 62 % of the height; offsets are taken as
    // fractions of width and height, so the falloff keeps its shape on both the tall hidden canvas
    // and the wide one.
    const double dx = (x - L.w * 0.45) / L.w, dy = (y - L.h * 0.62) / L.h;
    // The 0.12 term darkens towards the top. At the centre the factor is 1.08 - 0.12 * 0.38 =
    // 1.034. At the top-left corner it is 1.08 - 0.9 * (0.2025 + 0.3844) - 0.12 = 0.432, so the
    // clamp holds it at 0.45. At the bottom middle it is 1.08 - 0.9 * 0.1444 = 0.95.
    return std::clamp(1.08 - 0.9 * (dx * dx + dy * dy) - 0.12 * (1 - y / L.h), 0.45, 1.1);
}

}  // namespace

// The hidden-object layout, mostly built from the named room constants; the fields are positional,
// so their order must follow RoomLayout's declaration.
const RoomLayout HIDDEN_ROOM = {ROOM_W,   ROOM_H,   FLOOR_Y,  WAINSCOT_Y, WINDOW_L,    WINDOW_R,
                                80,       SILL_Y,   SHELF_L,  SHELF_R,    SHELF_Y,     CASE_L,
                                CASE_R,   30,       {CASE_SHELVES[0], CASE_SHELVES[1], CASE_SHELVES[2]},
                                3,        110,      160,      TABLE_L,    TABLE_R,     TABLE_BACK,
                                TABLE_FRONT};

// The wide (differences) canvas, 1224 x 526 as the workshop header also gives, with its rack
// boards 140 and 280 and no third board (0).
const RoomLayout WIDE_ROOM = {1224, 526, 390, 250, 50,  290, 20,  200, 390, 790, 190, 880,
                              1184, 0,   {140, 280, 0}, 2, 80, 120, 60, 1164, 396, 466};

namespace {

using ArchitecturePainter = Canvas (*)(const RoomPreset&, uint64_t, const RoomLayout&);

// Maps the architecture string of a PRESETS row to its painter. paintRoom scans it in order, so
// the first row of a name wins. Each architecture named in PRESETS has a row here.
const struct {
    const char* name;
    ArchitecturePainter paint;
} ARCHITECTURES[] = {
    {"study", paintStudyRoom},
    {"vestry", paintVestryRoom},
    {"tavern", paintTavernRoom},
    {"gallery", paintGalleryRoom},
    {"workshop", paintWorkshopRoom},
    {"theatre", paintTheatreRoom},
    {"salon", paintSalonRoom},
    {"harbour", paintHarbourRoom},
    {"bakery", paintBakeryRoom},
    {"shop", paintShopRoom},
    {"cellar", paintCellarRoom},
};

}  // namespace

// "cabinet" has no PRESETS row and is answered before the lookup; any other name goes through
// presetOf, which throws on an unknown or duplicated preset.
std::string roomArchitecture(const std::string& preset)
{
    return preset == "cabinet" ? "cabinet" : presetOf(preset).arch;
}

// The cabinet takes its own painter, which needs no preset colours. Every other name is resolved
// to its row and then to the painter of that row's architecture.
Canvas paintRoom(const std::string& preset, uint64_t seed, const RoomLayout& layout)
{
    if (preset == "cabinet")
        return paintCabinetInterior(seed, layout);
    const Preset& p = presetOf(preset);
    for (const auto& a : ARCHITECTURES)
        if (std::string(a.name) == p.arch)
            return a.paint(p, seed, layout);
    // Reached only when a preset row names an architecture with no ARCHITECTURES entry.
    throw std::runtime_error("room preset \"" + preset + "\" names the unknown architecture \"" + p.arch + "\"");
}

// (x, y) is where the item's top-left corner lies on the room canvas. Light is sampled at room
// coordinates, so an item is lit as brightly as the wall behind it.
void gradeItem(Canvas& item, double x, double y, const RoomLayout& layout)
{
    // One grade over every drawing, so clip art of different hands reads as
    // one painting: less colour, a warm tint, lit by the room's lamp.
    colourGrade(item, 0.62, rgb(0xffd296), 0.38, 0.93);
    // This step runs after colourGrade, so the lamp scales colours that are already desaturated
    // and tinted.
    item.forEachPixel([&](int px, int py, uint32_t& pixel) {
        // px and py are relative to the item, hence the offset.
        const double f = lightAt(x + px, y + py, layout);
        const auto ch = [&](int shift) {
            // The colour byte is scaled by the light factor and capped at the pixel's alpha byte,
            // so a channel never exceeds its alpha in the premultiplied form cairo uses. For
            // example, with alpha 200, red 190 and f = 1.1, the red becomes 209 and is cut to 200.
            // Converting to an integer truncates the fraction.
            return static_cast<uint32_t>(std::min<double>((pixel >> 24) & 0xff, ((pixel >> shift) & 0xff) * f));
        };
        // Alpha is kept as it was; only the three colour channels are rewritten.
        pixel = (pixel & 0xff000000) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    });
}

// Grading the room at origin (0, 0) with the same function keeps the background in step with every
// item graded at its own offset.
void lightRoom(Canvas& room, const RoomLayout& layout)
{
    gradeItem(room, 0, 0, layout);
}

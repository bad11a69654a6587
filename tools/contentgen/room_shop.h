// The shop: a counter across the room with shelves of goods behind it, and
// at one end the customers' floor under the shop window (or the street
// door). Pawnshops, pledge counters, chemists' shops and junk shops.
//
// The numbers below are for a shop whose window stands on the LEFT. A
// shop whose window stands on the right (windowRight in SHOP_STYLES) is the
// same room mirrored: there every x becomes width - x.
//
// Surfaces (tops things stand on, canvas pixels; a drawing's (x, y) is its
// bottom centre):
//   boards      the back shelving's boards, shelfL..shelfR, highest first
//   counter     the counter top: stand things between counterBack (behind)
//               and counterFront (its front edge), counterL..counterR
//   windowBed   the display board inside the shop window, 40 pixels (20 on
//               the wide canvas) wider than the window on each side; shops
//               with the street door instead have none
//   floor       the customers' floor: under the window, x 0..counterL-30,
//               from floorTop down; in front of the counter from
//               counterBottom down (objects stay above 1016 on the hidden
//               canvas, where the suspects row begins)
// The painter's own fixtures, to keep findables off: the pay grille over the
// counter (grilleL..grilleR up to grilleTop, where a style has one: it hides
// the lowest board behind it), the till on the counter (tillX +- tillW/2,
// tillH high) and the jewellers' showcase (showL..showR, showH high).
#ifndef CONTENTGEN_ROOM_SHOP_H
#define CONTENTGEN_ROOM_SHOP_H

#include "room.h"

struct ShopSurfaces {
    int ceiling, unitTop;
    int shelfL, shelfR;
    int boards[3], boardCount;
    int counterL, counterR, counterBack, counterFront, counterBottom;
    int windowL, windowR, windowTop, windowBed;
    int floorTop;
    int grilleL, grilleR, grilleTop;
    int tillX, tillW, tillH;
    int showL, showR, showH;
    int lampBottom;
};

// The hidden-object canvas (1212 x 1154).
constexpr ShopSurfaces SHOP_HIDDEN = {
    40,  112,                    // ceiling moulding, top of the shelving
    330, 1190, {250, 410, 560}, 3,
    300, 1212, 690, 745, 985,    // counter
    40,  270,  140, 640,         // window and its display board
    800,                         // floor line under the window
    880, 1120, 430,              // grille
    1120, 120, 110,              // till
    700, 960,  90,               // showcase
    150,                         // hanging lamps reach down to here
};

// The differences canvas (1224 x 526).
constexpr ShopSurfaces SHOP_WIDE = {
    12,  46,
    270, 1204, {130, 228, 0}, 2,
    250, 1224, 300, 330, 468,
    30,  210,  50,  286,
    360,
    880, 1060, 160,
    1125, 70,  60,
    620, 820,  45,
    66,
};

// What tells one shop from another.
enum class ShopGoods {
    Clocks,     // clock faces on the wall above the shelving
    Jewellery,  // velvet trays in a glass showcase on the counter
    Jars,       // apothecary drawers, show carboys, jars on the top
    Pledges,    // brown-paper pledge bundles with tickets on the top
    Curios,     // pots, kettles and pans hanging from the ceiling
    Lamps,      // pawned lamps and lanterns hanging all along
};

struct ShopStyle {
    const char* preset;
    bool windowRight;
    bool window;    // false: the street door with frosted glass instead
    bool grille;    // a brass pay grille over part of the counter
    bool till;
    bool drawers;   // small drawers under the lowest board, else cupboard doors
    bool glazedFront;  // the counter's front glazed over pledges, else panelled
    ShopGoods goods;
};

constexpr ShopStyle SHOP_STYLES[] = {
    {"pawnshop", false, true, true, false, false, true, ShopGoods::Clocks},
    {"pawnroom", true, true, false, true, false, false, ShopGoods::Jewellery},
    {"dispensary", false, true, false, false, true, false, ShopGoods::Jars},
    {"pawncounter", false, false, true, false, false, true, ShopGoods::Pledges},
    {"pledgecounter", true, true, true, false, true, false, ShopGoods::Clocks},
    {"chemistshop", true, true, false, true, true, false, ShopGoods::Jars},
    {"pledgeroom", true, false, true, false, false, false, ShopGoods::Pledges},
    {"junkshop", false, true, false, true, false, false, ShopGoods::Curios},
    {"lanternpawn", true, true, false, false, true, true, ShopGoods::Lamps},
};

// The shop of a preset: SHOP_HIDDEN or SHOP_WIDE by the layout's size,
// mirrored for a window on the right.
Canvas paintShopRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

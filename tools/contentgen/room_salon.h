// The salon architecture: the better rooms of the city's houses, hotels and
// clubs. A back wall with a dado, a cornice and three fixture bays (left,
// centre, right), a floor, and a table in front. Which fixture stands in a
// bay follows the preset (room_salon.cpp): a tall draped window, a glass
// cupboard or a paper screen on the left; a fireplace with its mantel,
// double doors behind a console table, a round window over a bench, or a
// pantry counter in the centre; an upright piano, a glass display cabinet,
// a sideboard, open tea shelves or a glass cupboard on the right.
//
// These are the tops things stand on, in canvas pixels (y is the top of the
// surface; x spans its usable width). The hidden-object canvas is
// 1212 x 1154 (objects stay above y 1016), the wide one 1224 x 526.
#ifndef CONTENTGEN_ROOM_SALON_H
#define CONTENTGEN_ROOM_SALON_H

#include "room.h"

// Where the fixtures of one canvas stand.
struct SalonGeometry {
    int floorY, dadoY, cornice;
    // Bays: left, centre, right.
    int leftL, leftR, centreL, centreR, rightL, rightR;
    // The window: top of its glass and its sill (the sill's top).
    int windowTop, sillY;
    // Fireplace mantel shelf and the mirror over it.
    int mantelY, mirrorTop;
    // Console table, bench under the round window, pantry counter.
    int consoleY, benchY, counterY;
    // Piano lid, sideboard top.
    int pianoY, sideboardY;
    // Cabinet, cupboard and tea-shelf boards, top to bottom (0 = none).
    int shelves[3];
    int cabinetTop;
    // The front table: back and front edges of its top, and its ends.
    int tableL, tableR, tableBack, tableFront;
    // The low tea table's top.
    int lowTableY;
};

// Hidden-object canvas. Sill 560 (x 50-330); mantel 470 (x 410-810);
// console 640 and bench 640 and counter 600 (x 430-790); piano lid 540 and
// sideboard 620 (x 870-1170); cabinet, cupboard and tea-shelf boards 300,
// 470, 640 (left bay x 50-330, right bay x 870-1170); table 840-910
// (x 170-1050); low tea table 900 (x 300-920); floor 780 down to 1016.
const SalonGeometry SALON_HIDDEN = {780, 600, 40, 50, 330, 410, 810, 870, 1170, 110, 560, 470, 170,
                                    640, 640, 600, 540, 620, {300, 470, 640}, 150, 170, 1050, 840, 910, 900};

// Wide canvas (differences). Sill 260 (x 40-300); mantel 220 (x 420-800);
// console, bench and counter 270 (x 440-780); piano lid 250 and sideboard
// 280 (x 920-1184); cabinet and cupboard boards 150 and 270 (left bay
// x 40-300, right bay x 920-1184); table 396-466 (x 60-1164); floor 390.
const SalonGeometry SALON_WIDE = {390, 300, 18, 40, 300, 420, 800, 920, 1184, 40, 260, 220, 60,
                                  270, 270, 270, 250, 280, {150, 270, 0}, 40, 60, 1164, 396, 466, 430};

// The geometry the painter uses for a canvas.
const SalonGeometry& salonGeometry(const RoomLayout& layout);

Canvas paintSalonRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

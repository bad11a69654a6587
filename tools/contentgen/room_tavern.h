// The tavern architecture: taprooms, back rooms and the cue room of an inn.
// A low ceiling of joists over a heavy cross beam, a back wall of plaster
// and timber, boarding or stone, a small leaded window in the middle, and
// one fixture on each side (room_tavern.cpp picks them from the preset):
//
//   left side:  a stone hearth with its mantel beam, a cask stillage (two
//               tiers of barrels on a cradle under a board), a bar counter
//               with its back shelves, or a cue rack;
//   right side: the same fixtures drawn mirrored (x -> canvas width - x),
//               or the marker's board over a sideboard.
//
// In front a trestle table with a bench, or the billiard table in the cue
// room. These are the tops things stand on, in canvas pixels (y is the top
// of the surface, x its usable span); the hidden-object canvas is
// 1212 x 1154 (objects stay above y 1016), the wide one 1224 x 526.
#ifndef CONTENTGEN_ROOM_TAVERN_H
#define CONTENTGEN_ROOM_TAVERN_H

#include "room.h"

// Where the parts of a tavern stand on one canvas; side fixtures are given
// for the left side, the right side's spans are mirrored.
struct TavernGeometry {
    int ceilingY, beamBottom, floorY;
    // The side boxes: left one from sideL to sideR (the right one mirrored).
    int sideL, sideR;
    // Hearth: mantel beam top and the fire opening's top.
    int mantelY, fireTop;
    // Stillage: its top board, the upper and lower tiers' barrel diameter.
    int stillageY, caskD;
    // Bar: back shelves (top to bottom) and the counter top's back edge.
    int barShelves[2], counterY;
    // Cue rack's chalk shelf; the marker's board top and the sideboard top.
    int rackShelfY, markerTop, sideboardY;
    // The window in the middle: glass top and sill top.
    int windowL, windowR, windowTop, sillY;
    // The front table's top (back and front edges) and ends, and the bench.
    int tableL, tableR, tableBack, tableFront, benchY;
    // The billiard table's bed (back and front edges of the cloth) and ends.
    int baizeL, baizeR, baizeBack, baizeFront;
};

// Hidden-object canvas (1212 x 1154):
//   mantel 430 (x 30-460, right side 752-1182); stillage board 410 (x 50-440)
//   with barrels below; bar shelves 290 and 420 (x 40-440), counter top 600
//   (x 0-470); cue rack shelf 640 (x 60-430); marker's sideboard 600
//   (right side, x 780-1170); window sill 430 (x 495-717);
//   table 850-900 (x 220-990); bench seat 990 (x 260-950);
//   billiard cloth 790-890 (x 230-980).
extern const TavernGeometry TAVERN_HIDDEN;
// Wide canvas (1224 x 526):
//   mantel 200 (x 20-360, right side 864-1204); stillage board 200;
//   bar shelves 130 and 200, counter top 290 (x 0-380); sill 200 (x 470-754);
//   table 400-450 (x 120-1100); billiard cloth 380-440 (x 200-1020).
extern const TavernGeometry TAVERN_WIDE;

Canvas paintTavernRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

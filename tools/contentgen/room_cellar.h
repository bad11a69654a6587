// The cellar architecture: rooms under the ground. A barrel vault of stone
// or brick springs over the back wall; there is no window, the light comes
// from a hanging lantern or, in a crypt, down a grating in the vault. Three
// fixture bays stand against the back wall and a heavy piece in front,
// chosen by the preset (room_cellar.cpp):
//   crypt      burial niches with stone sills left, an arched tomb right,
//              an iron gate under a stone ledge, a sarcophagus in front;
//   casket     urn niches both sides, a carved memorial under the ledge,
//              an open stone casket lined with velvet in front;
//   wine       a bottle rack left, barrels in a rack right, a passage to
//              the further cellars, a trestle table in front;
//   vault      safe-deposit boxes both sides, a round steel door or a
//              barred grille under a steel shelf, a counting table;
//   den        plank shelves left, a barrel rack right, a studded door,
//              planks on two barrels in front.
//
// These are the tops things stand on, in canvas pixels (y is the top of the
// surface; x spans its usable width). The hidden-object canvas is
// 1212 x 1154 (objects stay above y 1016), the wide one 1224 x 526.
#ifndef CONTENTGEN_ROOM_CELLAR_H
#define CONTENTGEN_ROOM_CELLAR_H

#include "room.h"

// Where the vault and the fixtures of one canvas stand.
struct CellarGeometry {
    int floorY;
    // The vault's arch over the back wall: its ends, springing and crown.
    int archL, archR, springY, crownY;
    // Bays: left, centre, right.
    int leftL, leftR, centreL, centreR, rightL, rightR;
    // Sills, boards or box tops of the side bays, upper and lower (both
    // bays stand at the same heights).
    int shelves[2];
    // The ledge over the centre bay's door or memorial.
    int ledgeY;
    // The piece in front: back and front edges of its top, its ends.
    int tableL, tableR, tableBack, tableFront;
};

// Hidden-object canvas. Side bays: sills/boards 420 and 640 (left bay
// x 60-360, right bay x 850-1150); centre ledge 330 (x 430-780); the front
// piece's top 830-900 (x 190-1020); floor 800 down to 1016.
const CellarGeometry CELLAR_HIDDEN = {800, 40, 1172, 400, 30, 60, 360, 430, 780, 850, 1150, {420, 640}, 330,
                                      190, 1020, 830, 900};

// Wide canvas (differences). Side bays: sills/boards 160 and 290 (left bay
// x 40-300, right bay x 924-1184); centre ledge 130 (x 450-774); the front
// piece's top 400-456 (x 250-974); floor 390.
const CellarGeometry CELLAR_WIDE = {390, 24, 1200, 200, 12, 40, 300, 450, 774, 924, 1184, {160, 290}, 130,
                                    250, 974, 400, 456};

// The geometry the painter uses for a canvas.
const CellarGeometry& cellarGeometry(const RoomLayout& layout);

Canvas paintCellarRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

// The harbour architecture: a timber shed by the water (watch-house,
// warehouse loft, wine merchant's store, left-luggage room). Plank walls
// under a heavy beam with a hoist, a loading door open on the quay (a
// station platform in the left-luggage room), a long shelf on iron
// brackets, a rack of two boards on the right, a low bench along the back
// wall (a cask rack in the wine store, a luggage rack at the station) and a
// trestle table in front. The constants are the tops things stand on, in
// pixels of the canvas: HARBOUR_* for a hidden-object room (1212 x 1154),
// HARBOUR_WIDE_* for a differences picture (1224 x 526).
#ifndef CONTENTGEN_ROOM_HARBOUR_H
#define CONTENTGEN_ROOM_HARBOUR_H

#include "room.h"

// Hidden-object room. The floor's planks start at FLOOR_Y; things on the
// floor stand between 900 and 1010 (the suspects row covers the rest).
const int HARBOUR_FLOOR_Y = 780;
// The loading door's opening; its stone sill is floor too.
const int HARBOUR_DOOR_L = 60, HARBOUR_DOOR_R = 390, HARBOUR_DOOR_TOP = 150;
// The long shelf on the back wall.
const int HARBOUR_SHELF_L = 500, HARBOUR_SHELF_R = 1170, HARBOUR_SHELF_Y = 300;
// The rack on the right: two boards.
const int HARBOUR_RACK_L = 880, HARBOUR_RACK_R = 1180;
const int HARBOUR_RACK_BOARDS[2] = {520, 700};
// The low bench (cask rack, luggage rack) along the back wall.
const int HARBOUR_BENCH_L = 470, HARBOUR_BENCH_R = 850, HARBOUR_BENCH_Y = 640;
// The trestle table: its top runs from BACK (far edge) to FRONT.
const int HARBOUR_TABLE_L = 150, HARBOUR_TABLE_R = 1050, HARBOUR_TABLE_BACK = 845, HARBOUR_TABLE_FRONT = 900;

// Differences picture.
const int HARBOUR_WIDE_FLOOR_Y = 390;
const int HARBOUR_WIDE_DOOR_L = 40, HARBOUR_WIDE_DOOR_R = 300, HARBOUR_WIDE_DOOR_TOP = 60;
const int HARBOUR_WIDE_SHELF_L = 380, HARBOUR_WIDE_SHELF_R = 1190, HARBOUR_WIDE_SHELF_Y = 150;
const int HARBOUR_WIDE_RACK_L = 880, HARBOUR_WIDE_RACK_R = 1190, HARBOUR_WIDE_RACK_BOARDS[2] = {260, 340};
const int HARBOUR_WIDE_BENCH_L = 380, HARBOUR_WIDE_BENCH_R = 840, HARBOUR_WIDE_BENCH_Y = 300;
const int HARBOUR_WIDE_TABLE_L = 60, HARBOUR_WIDE_TABLE_R = 1164, HARBOUR_WIDE_TABLE_BACK = 410,
          HARBOUR_WIDE_TABLE_FRONT = 466;

Canvas paintHarbourRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

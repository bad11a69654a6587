// The bakery architecture: in a hidden-object room (1212 x 1154) a
// bakehouse, with a brick bake oven and its hood on the left, a rail of
// pans and a wall shelf on the tiled back wall, a slatted bread rack on the
// right and a long flour-dusted kneading counter in front; in a differences
// picture (1224 x 526) a market stall under a striped awning: crates stacked
// on the left, a shelf on the stall's back (planks at the tea stall, a
// chalked brick wall at the market), a rack on the right and the counter in
// front. The constants are the tops things stand on, in pixels of the canvas.
#ifndef CONTENTGEN_ROOM_BAKERY_H
#define CONTENTGEN_ROOM_BAKERY_H

#include "room.h"

// Bakehouse. Things on the floor stand between 900 and 1010 (the suspects
// row covers the rest).
const int BAKERY_FLOOR_Y = 780;
// The oven's top, a ledge under the hood, and the sill before its mouth.
const int BAKERY_OVEN_L = 40, BAKERY_OVEN_R = 430, BAKERY_OVEN_TOP = 330;
const int BAKERY_MOUTH_L = 130, BAKERY_MOUTH_R = 340, BAKERY_MOUTH_SILL = 640;
// The shelf on the back wall, under the rail of pans.
const int BAKERY_SHELF_L = 480, BAKERY_SHELF_R = 790, BAKERY_SHELF_Y = 420;
// The bread rack on the right: three slatted boards.
const int BAKERY_RACK_L = 850, BAKERY_RACK_R = 1180;
const int BAKERY_RACK_BOARDS[3] = {270, 460, 650};
// The kneading counter: its top runs from BACK (far edge) to FRONT.
const int BAKERY_COUNTER_L = 130, BAKERY_COUNTER_R = 1090, BAKERY_COUNTER_BACK = 840,
          BAKERY_COUNTER_FRONT = 905;

// Market stall (differences picture). The awning hangs down to AWNING_Y.
const int STALL_AWNING_Y = 80;
// Crates stacked on the left: their top.
const int STALL_CRATES_L = 30, STALL_CRATES_R = 310, STALL_CRATES_Y = 210;
// The shelf on the stall's back.
const int STALL_SHELF_L = 380, STALL_SHELF_R = 820, STALL_SHELF_Y = 190;
// The rack on the right: two boards.
const int STALL_RACK_L = 880, STALL_RACK_R = 1190;
const int STALL_RACK_BOARDS[2] = {150, 290};
// The counter: its top runs from BACK to FRONT.
const int STALL_COUNTER_L = 60, STALL_COUNTER_R = 1164, STALL_COUNTER_BACK = 398, STALL_COUNTER_FRONT = 466;

Canvas paintBakeryRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

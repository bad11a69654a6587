// The vestry architecture: church rooms of dressed stone under vaulting.
// Hidden-object canvas (the crypt vestry): a round-arched wall niche with
// two stone shelves on the left, a pointed doorway between iron candle
// stands with a lectern before it in the middle, an oak vestment press on
// the right and the vestry table in front. Wide canvas (the organ loft): a
// stained-glass lancet on the left, the organ's pipes and console in the
// middle, a rack of hymn books on the right and the loft's balustrade in
// front.
//
// Below are the tops things stand on, in pixels of the canvas (the bottom
// y of a drawing that stands there); a manifest's piles and objects use them.
#ifndef CONTENTGEN_ROOM_VESTRY_H
#define CONTENTGEN_ROOM_VESTRY_H

#include "room.h"

// Hidden-object canvas (1212 x 1154).
namespace vestry {
const int FLOOR = 800;
// The niche: x range and its two stone shelves.
const int NICHE_L = 60, NICHE_R = 350;
const int NICHE_SHELVES[2] = {360, 600};
// The lectern's book ledge, x range.
const int LECTERN_L = 540, LECTERN_R = 690, LECTERN_LEDGE = 640;
// The vestment press: x range, its crown and three shelves.
const int PRESS_L = 860, PRESS_R = 1170;
const int PRESS_TOP = 90;
const int PRESS_SHELVES[3] = {300, 480, 660};
// The vestry table: back and front edge of its top.
const int TABLE_L = 140, TABLE_R = 1080, TABLE_BACK = 840, TABLE_FRONT = 915;
}  // namespace vestry

// Wide differences canvas (1224 x 526): the organ loft.
namespace organloft {
const int FLOOR = 390;
// The lancet window's sill, x range.
const int WINDOW_L = 60, WINDOW_R = 300, SILL = 220;
// The organ: x range; the console's top beside the music desk.
const int ORGAN_L = 400, ORGAN_R = 820, CONSOLE_TOP = 300;
// The hymn-book rack: x range and its boards.
const int RACK_L = 890, RACK_R = 1180;
const int RACK_BOARDS[2] = {150, 290};
// The balustrade's broad rail: back and front edge of its top.
const int RAIL_L = 40, RAIL_R = 1184, RAIL_BACK = 396, RAIL_FRONT = 466;
}  // namespace organloft

// The vestry room of a preset, on either canvas.
Canvas paintVestryRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

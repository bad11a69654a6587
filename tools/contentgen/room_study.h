// The study architecture: studies, libraries, offices and lecture rooms.
// The wall is cut into three bays, each holding one fixture that the preset
// chooses, with a desk, reading table or lecture bench in front:
//
//   preset          left bay      centre bay         right bay     front
//   study           pigeonholes   window             bookcase      desk
//   lecturehall     bookcase      blackboard         window        bench
//   manorstudy      window        fireplace          bookcase      desk
//   explorerstudy   curio case    wall map, cabinet  bookcase      table
//   composerstudy   bookcase      upright piano      window        desk
//   scrollroom      pigeonholes   strongroom door    pigeonholes   table
//   manorlibrary    bookcase and ladder  window      bookcase      table
//   (wide pictures)
//   office          window        pigeonholes        bookcase      desk
//   expeditionhall  curio case    wall map, cabinet  window        table
//   quayoffice      window        wall chart         pigeonholes   desk
//
// Below are the tops things stand on, in pixels of the canvas (the bottom
// y of a drawing that stands there); a manifest's piles and objects use them.
#ifndef CONTENTGEN_ROOM_STUDY_H
#define CONTENTGEN_ROOM_STUDY_H

#include "room.h"

// Hidden-object canvas (1212 x 1154).
namespace study {
const int FLOOR = 780;
// Bays: x ranges.
const int LEFT_L = 40, LEFT_R = 370;
const int CENTRE_L = 440, CENTRE_R = 790;
const int RIGHT_L = 860, RIGHT_R = 1180;
// Bookcase, curio case and pigeonholes: boards (tops) from the top down;
// the case's crown is a surface too.
const int CASE_TOP = 40;
const int BOARDS[3] = {250, 450, 640};
// A window's sill.
const int SILL = 470;
// The fireplace's mantel shelf; the hearth before it.
const int MANTEL = 470, HEARTH = 790;
// The blackboard's chalk tray.
const int CHALK_TRAY = 520;
// The low cabinet under the wall map.
const int CABINET_TOP = 600;
// The upright piano's lid.
const int PIANO_TOP = 500;
// The desk, table or bench: back and front edge of its top.
const int DESK_L = 140, DESK_R = 1080, DESK_BACK = 830, DESK_FRONT = 910;
}  // namespace study

// Wide differences canvas (1224 x 526).
namespace widestudy {
const int FLOOR = 390;
const int LEFT_L = 40, LEFT_R = 320;
const int CENTRE_L = 400, CENTRE_R = 810;
const int RIGHT_L = 880, RIGHT_R = 1184;
const int CASE_TOP = 10;
const int BOARDS[2] = {140, 280};
const int SILL = 200;
const int CABINET_TOP = 300;
const int DESK_L = 60, DESK_R = 1164, DESK_BACK = 396, DESK_FRONT = 466;
}  // namespace widestudy

// The study room of a preset listed in room_study.cpp, on either canvas.
Canvas paintStudyRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

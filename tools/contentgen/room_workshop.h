// The workshop architecture: rooms where things are made and mended. A
// tall open rack on the left, a long workbench with drawers, a vice and a
// low shelf under it, a high wall shelf, and behind the bench a wall that
// tells the trade (room_workshop.cpp): tools hung on a board and a key
// board ("workshop"), clocks ticking on the wall ("clockworkshop"), the
// great wheels and the back of the dial of a tower clock ("gearroom"), a
// sloping roof with a skylight over an easel and pinned sketches
// ("paintersattic"), glass cases of specimen jars ("specimenroom"), tools
// hung on pegboard ("tinkerbench" and any other preset).
//
// These are the tops things stand on, in canvas pixels (y is the top of the
// surface; x spans its usable width). The hidden-object canvas is
// 1212 x 1154 (objects stay above y 1016), the wide one 1224 x 526.
#ifndef CONTENTGEN_ROOM_WORKSHOP_H
#define CONTENTGEN_ROOM_WORKSHOP_H

#include "room.h"

// Where the fixtures of one canvas stand.
struct WorkshopGeometry {
    int floorY;
    // The open rack: its sides and top, and its boards top to bottom
    // (0 = none).
    int rackL, rackR, rackTop;
    int rackBoards[3];
    // The high wall shelf.
    int shelfL, shelfR, shelfY;
    // The trade's wall behind the bench, and the window above it.
    int wallL, wallR, wallTop, wallBottom;
    int windowL, windowR, windowTop, windowBottom;
    // The bench: back and front edges of its top, its ends, the low shelf
    // under it and where its legs stand.
    int benchL, benchR, benchBack, benchFront;
    int underShelfY, legFoot;
    // The sloping roof of the attic: where it meets the top edge and the
    // right edge of the canvas, and where the high shelf stops under it.
    int roofTopX, roofRightY, atticShelfR;
};

// Hidden-object canvas. Rack boards 260, 470, 680 (x 50-320); high shelf
// 300 (x 400-1170; in the attic it stops at 830); bench top 700-770
// (x 390-1170: things stand at y 715-765, the vice takes x 1090-1170); low
// shelf under the bench 945 (x 420-1140); floor 800 down to 1016 (in front
// of the rack y 1000).
const WorkshopGeometry WORKSHOP_HIDDEN = {800,  50,  320, 60,   {260, 470, 680}, 400, 1170, 300, 420, 1150, 330,
                                         690,  600, 900, 60,   250,             390, 1170, 700, 770, 945,  1010,
                                         660,  470, 830};

// Wide canvas (differences). Rack boards 140 and 280 (x 30-240); high shelf
// 150 (x 300-1190; in the attic it stops at 820); bench top 380-430
// (x 280-1200: things stand at y 390-425, the vice takes x 1130-1200);
// floor 410 down.
const WorkshopGeometry WORKSHOP_WIDE = {410, 30,  240, 20,  {140, 280, 0}, 300, 1190, 150, 300, 1180, 170,
                                       370, 620, 860, 16,  120,           280, 1200, 380, 430, 500,  526,
                                       700, 260, 820};

// The geometry the painter uses for a canvas.
const WorkshopGeometry& workshopGeometry(const RoomLayout& layout);

Canvas paintWorkshopRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

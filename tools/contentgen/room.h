// The hidden-object rooms' layout, shared by the room painter and the scene
// manifests' author: the canvas is twice the screen (drawn at half size),
// and these are the surfaces objects stand on (their tops, in pixels).
#ifndef CONTENTGEN_ROOM_H
#define CONTENTGEN_ROOM_H

#include "canvas.h"

#include <string>

const int ROOM_W = 1212, ROOM_H = 1154;
const int FLOOR_Y = 780, WAINSCOT_Y = 560, BOARD = 18;
const int WINDOW_L = 90, WINDOW_R = 370, SILL_Y = 470;
const int SHELF_L = 430, SHELF_R = 800, SHELF_Y = 330;
const int CASE_L = 870, CASE_R = 1180;
const int CASE_SHELVES[3] = {250, 450, 640};
const int TABLE_L = 140, TABLE_R = 1080, TABLE_BACK = 830, TABLE_FRONT = 910;

// The empty room of a preset ("study", "harbour", "bakery"); throws on an
// unknown preset.
Canvas paintRoom(const std::string& preset, uint64_t seed);
// The grade and lamp light of the room applied to a drawing whose top-left
// lies at (x, y) of the room, so objects and room match.
void gradeItem(Canvas& item, double x, double y);
void lightRoom(Canvas& room);

#endif

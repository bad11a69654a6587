// The painted rooms' layouts, shared by the room painter and the manifests'
// authors: a hidden-object room's canvas is twice the screen (drawn at half
// size), a differences picture twice one of its two halves; these are the
// surfaces objects stand on (their tops, in pixels).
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

// Where a room's wall, window, shelves and table stand on its canvas.
struct RoomLayout {
    int w, h;
    int floorY, wainscotY;
    int windowL, windowR, windowTop, sillY;
    int shelfL, shelfR, shelfY;
    int caseL, caseR, caseTop;
    int caseShelves[3], caseShelfCount;
    // Heights of the book spines at the ends of the bookcase's boards.
    double bookLow, bookHigh;
    int tableL, tableR, tableBack, tableFront;
};

// The hidden-object rooms: the constants above.
extern const RoomLayout HIDDEN_ROOM;
// A differences picture (1224 x 526): window, wall shelf and bookcase
// behind a long table.
extern const RoomLayout WIDE_ROOM;

// A room's preset: the architecture that paints it and its colours.
struct RoomPreset {
    const char* name;
    // The painter (ARCHITECTURES in roomart.cpp); each has a surfaces file
    // room_<architecture>.h with the tops things stand on.
    const char* arch;
    int wall, wallPattern, wainscot, floor, shelf, sky;
    // 0 damask paper, 1 planks, 2 tiles.
    int wallStyle;
    // 0 planks, 1 stone flags.
    int floorStyle;
    bool books;
};

// The architecture that paints a preset; throws on an unknown preset.
std::string roomArchitecture(const std::string& preset);
// The empty room of a preset ("study", "harbour", "bakery", "office",
// "cabinet"); throws on an unknown preset.
Canvas paintRoom(const std::string& preset, uint64_t seed, const RoomLayout& layout = HIDDEN_ROOM);
// The inside of an open cabinet (preset "cabinet"): back boards, side walls
// and four shelves whose tops stand at CABINET_SHELVES (cabinetart.cpp).
const int CABINET_SHELVES[4] = {260, 500, 750, 1000};
Canvas paintCabinetInterior(uint64_t seed, const RoomLayout& layout);

// The grade and lamp light of the room applied to a drawing whose top-left
// lies at (x, y) of the room, so objects and room match.
void gradeItem(Canvas& item, double x, double y, const RoomLayout& layout = HIDDEN_ROOM);
void lightRoom(Canvas& room, const RoomLayout& layout = HIDDEN_ROOM);

#endif

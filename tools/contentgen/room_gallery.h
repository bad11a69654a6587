// The gallery architecture: museum halls and picture galleries. A ceiling
// with a glazed skylight (tall arched windows in the wide hall instead), a
// cornice, a wall divided into three bays by pilasters (round columns in
// the wide hall), framed pictures, a dado, and in the bays a glass display
// case, marble plinths and a marble-topped console; in front a long
// glass-topped display table, and a rope barrier on brass posts before the
// plinths. The display case stands on the right in "museumhall" and
// "museumroom", on the left in "galleryhall" and "eastgallery"; the spans
// below are for the case on the right, and with the case on the left every
// fixture's span is mirrored (x -> canvas width - x).
//
// These are the tops things stand on, in canvas pixels (y is the top of the
// surface, x its usable span); the hidden-object canvas is 1212 x 1154
// (objects stay above y 1016), the wide one 1224 x 526.
#ifndef CONTENTGEN_ROOM_GALLERY_H
#define CONTENTGEN_ROOM_GALLERY_H

#include "room.h"

// Where the parts of a gallery stand on one canvas.
struct GalleryGeometry {
    int ceilingY, corniceY, floorY, dadoY;
    // Pilaster centres, left to right, and their width.
    int pilasters[4], pilasterW;
    // The display case: its ends, glass top and inner glass shelves.
    int caseL, caseR, caseTop, caseShelves[2];
    // Plinths: centres, width, top.
    int plinths[2], plinthW, plinthTop;
    // The console in the middle bay: ends and marble top.
    int consoleL, consoleR, consoleY;
    // The front display table: top's back and front edges, ends.
    int tableL, tableR, tableBack, tableFront;
};

// Hidden-object canvas (1212 x 1154), display case on the right:
//   case top 470 and glass shelves 580 and 680 (x 830-1110);
//   plinths at x 150 and 330, tops 600 (each 110 wide);
//   console 590 (x 490-722);
//   display table 850-900 (x 200-1010); floor in front from 960 on.
// With the case on the left: case x 102-382, plinths at x 1062 and 882,
//   console x 490-722, table x 202-1012.
extern const GalleryGeometry GALLERY_HIDDEN;
// Wide canvas (1224 x 526), display case on the right:
//   case top 240 and glass shelf 300 (x 850-1140);
//   plinths at x 110 and 300, tops 270 (80 wide);
//   console 280 (x 480-744);
//   display table 400-450 (x 60-1164).
extern const GalleryGeometry GALLERY_WIDE;

Canvas paintGalleryRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

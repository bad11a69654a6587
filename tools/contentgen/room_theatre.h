// The theatre architecture: the rooms behind a stage and the show tents of
// the fair. A table on the left under a mirror, a costume rail on the right
// under a shelf, a trunk on the floor at the right. What they are follows
// the preset (room_theatre.cpp): a mirror ringed with bulbs over a dressing
// table ("dressingroom" and any other preset); a gilt triple mirror under a
// swagged curtain and a tufted ottoman in place of the trunk ("greenroom");
// painted flats, fly ropes with sandbags and a pin rail behind a plain prop
// table ("backstage"); striped canvas closing to a pole, a moon-and-stars
// banner over a fringed table, the door flap open on the fair at night and
// a board hung on ropes for the shelf ("tent").
//
// These are the tops things stand on, in canvas pixels (y is the top of the
// surface; x spans its usable width). The hidden-object canvas is
// 1212 x 1154 (objects stay above y 1016), the wide one 1224 x 526.
#ifndef CONTENTGEN_ROOM_THEATRE_H
#define CONTENTGEN_ROOM_THEATRE_H

#include "room.h"

// Where the fixtures of one canvas stand.
struct TheatreGeometry {
    int floorY;
    // The table: back and front edges of its top, its ends, where its front
    // hangs down to.
    int tableL, tableR, tableBack, tableFront, tableFoot;
    // The mirror (or banner, or flat) over the table.
    int mirrorL, mirrorR, mirrorTop, mirrorBottom;
    // The costume rail and the shelf over it.
    int railL, railR, railY, shelfL, shelfR, shelfY;
    // The trunk: back and front edges of its lid, its ends and its foot.
    int trunkL, trunkR, trunkBack, trunkFront, trunkFoot;
};

// Hidden-object canvas. Table top 690-750 (x 60-640: things stand at y
// 700-745); shelf 230 (x 700-1190); trunk lid 850-885 (x 740-1130: things
// stand at y 858-880); floor 780 down to 1016 (in front, y 1000-1012).
// Costumes hang from the rail at 330 (x 720-1180) down to about 770.
const TheatreGeometry THEATRE_HIDDEN = {780, 60,  640,  690, 750, 1000, 150, 550, 170,  640, 720,
                                        1180, 330, 700, 1190, 230, 740, 1130, 850, 885, 1000};

// Wide canvas (differences). Table top 330-370 (x 40-560); shelf 100
// (x 620-1200); trunk lid 420-440 (x 700-1100); floor 400 down. Costumes
// hang from the rail at 150 (x 640-1190) down to about 390.
const TheatreGeometry THEATRE_WIDE = {400, 40,  560,  330, 370, 470, 110, 490, 20,  310, 640,
                                      1190, 150, 620, 1200, 100, 700, 1100, 420, 440, 510};

// The geometry the painter uses for a canvas.
const TheatreGeometry& theatreGeometry(const RoomLayout& layout);

Canvas paintTheatreRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout);

#endif

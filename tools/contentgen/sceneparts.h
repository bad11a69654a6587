// What the scene composers share: clip art and the hint pipe drawn, shadowed
// and lit as they stand in a painted room, and the clutter that a manifest's
// "prop" and "pile" lines heap on its surfaces:
//
//   prop ART x=X y=Y h=H [rot=DEG] [front]
//   pile LABEL arts=A,B,.. x=X y=Y w=W h=LO:HI count=N [rows=R] [rowstep=S] [front]
//
// (x, y) is the bottom centre of a drawing on the room's canvas, h its
// height; "front" clutter is drawn over the objects to find.
#ifndef CONTENTGEN_SCENEPARTS_H
#define CONTENTGEN_SCENEPARTS_H

#include "output.h"
#include "room.h"

#include <set>
#include <string>
#include <vector>

// A drawing and where its top-left lies on the room's canvas.
struct Placed {
    Canvas canvas;
    int x, y;
};

Canvas rotated(Canvas source, double degrees);
Canvas mirrored(const Canvas& source);
// A briar pipe lying on its side, bowl to the left, h pixels high.
Canvas drawPipe(int h);
// The drawing h pixels high, measured by its opaque pixels rather than its
// page, which some drawings leave mostly empty.
Canvas renderArt(const Job& job, const std::string& art, double h);
// The drawing turned by rot degrees, shadowed and lit by the room, with its
// bottom centre at the entry's x and y.
Placed place(Canvas art, const Entry& e, double rot, const RoomLayout& layout = HIDDEN_ROOM);
// Sum of the alpha of every pixel.
double alphaSum(const Canvas& c);
// The text, refused when it holds "#" (the scripts' comment sign).
std::string quoteFree(const Entry& e, const std::string& text);
// What the inspector says of a suspect whom e implicates, clicked in the
// suspects row: their name and description from the case's lineup text
// ("texts/lineup*.txt" beside e's manifest). A suspect the lineup does not
// know fails e.
std::string suspectSpeech(const Entry& e, const std::string& suspect);
// The "prop" and "pile" lines of a manifest drawn back to front onto the
// background, or onto front for "front" lines. Clutter whose
// drawing is in avoid fails the manifest (it would look like an object to
// find). With maxCopies, no drawing shows more often than that: a pile
// whose drawings are used up takes kindred ones (Catalogue::kin) or skips
// the place, a prop over it fails.
void drawClutter(const Job& job, const std::vector<Entry>& lines, uint64_t seed, const std::set<std::string>& avoid,
                 const RoomLayout& layout, Canvas& background, Canvas& front, int maxCopies = 0);

#endif

// Objects drawn in code for the differences pictures where the clip art has
// nothing fit (a revolver and the tools of its case, a flying gull, a gabled
// house, a lighthouse's beam), the grounds the picture pairs are painted on
// (the revolver's case, a harbour at dusk) and the finish of a painting in
// oils in its gilt frame.
#ifndef CONTENTGEN_STILLLIFE_H
#define CONTENTGEN_STILLLIFE_H

#include "canvas.h"
#include "manifest.h"

#include <string>

// The object named by the entry's "draw" key, h pixels high, shaped by the
// entry's other keys (a revolver's hammer=cocked, grip=ebony, sight=0,
// ring=0; a house's w=, roof=, lit=...). ManifestError for an unknown name.
Canvas drawObject(const Entry& e, double h);
// A picture pair's ground, w x h: "guncase" or "seascape".
Canvas drawGround(const Entry& e, int w, int h, uint64_t seed);
// The case-11 sheet's ground (sheetart.cpp): a ruled sketchbook leaf,
// headed with the entry's title=.
Canvas sketchSheet(const Entry& e, int w, int h, uint64_t seed);
// The drawing with an ink contour, margin pixels wider on each side, its
// colours washed as watercolour.
Canvas inkOutlined(const Canvas& drawing, int margin);
// The paper's fibre through the paint and the leaf's darker rim.
void paintOnPaper(Canvas& canvas, uint64_t seed);
// Brush marks, canvas weave and varnish over everything inside the frame,
// then the gilt frame, border pixels wide, over the edges.
void paintInOils(Canvas& canvas, uint64_t seed, int border);

#endif

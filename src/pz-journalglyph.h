#ifndef DRAVONIK_PZ_JOURNALGLYPH_H
#define DRAVONIK_PZ_JOURNALGLYPH_H

#include "pzmode.h"

#include "pointerdrag.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// The rule of the journal's sentence apart from its drawing: eight gaps,
// each waiting for the fragments of one glyph in any order, and the glyph
// each fragment belongs to (none for the distractors). A drop is judged by
// the first gap, in order, whose rectangle shares an area with the
// fragment's bounds.
class GlyphGaps {
public:
    enum { GLYPH_COUNT = 24, GAP_COUNT = 8, NO_GAP = -1 };

    // The gaps of the table moved by the page's corner, each needing all of
    // its fragments.
    explicit GlyphGaps(const Point& origin = Point());

    static const char* picture(int32_t glyph);
    // The gap that takes the glyph; NO_GAP for a distractor.
    static int32_t gapOf(int32_t glyph);
    // How many fragments the gap takes in all.
    static int32_t needed(int32_t gap);
    // The gap's rectangle on the page (from its corner).
    static Rect pageRect(int32_t gap);

    const Rect& rect(int32_t gap) const { return m_rects[gap]; }
    int32_t remaining(int32_t gap) const { return m_remaining[gap]; }
    // The first gap whose rectangle overlaps bounds; NO_GAP for none.
    int32_t gapUnder(const Rect& bounds) const;
    // The gap that takes the dropped glyph (its count goes down by one), or
    // NO_GAP when the first gap under it is another one or there is none.
    int32_t drop(int32_t glyph, const Rect& bounds);
    bool isComplete(int32_t gap) const { return m_remaining[gap] <= 0; }
    bool isSolved() const;

private:
    Rect m_rects[GAP_COUNT];
    int32_t m_remaining[GAP_COUNT];
};

// "c08_journalglyph": twenty-four fragments of glyphs lie in a grid on a
// journal page; the player drops the right ones onto the eight gaps of the
// sentence line, and each finished glyph shows its word. Seven fragments fit
// nowhere and slide back. Keeps no state.
class PuzzleJournalGlyph : public PuzzleMode {
public:
    enum { COLUMNS = 6, CELL_COUNT = GlyphGaps::GLYPH_COUNT, HIT_HALF = 23 };
    static const float FADE_SECONDS;
    static const float SLIDE_SECONDS;

    PuzzleJournalGlyph(bool* doneFlag, const char* id);
    ~PuzzleJournalGlyph() override;

    void onBeginMode() override;
    // Only the scene's cursor again.
    void onEndMode() override;
    // Each answers true.
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    void setupGaps();
    // Every gap has all of its fragments; the base's solved flag is
    // PuzzleMode::isSolved.
    bool isSolved() const { return m_gaps.isSolved(); }

    // The cell's place on the screen (the centre of its fragment at rest).
    Point cellPlace(int32_t cell) const;
    const TVK::List<TVK::SmartPtr<Sprite>>& getFragments() const { return m_lFragments; }
    // The glyph dealt to each cell.
    const TVK::List<int32_t>& getGlyphs() const { return m_lGlyphs; }
    const GlyphGaps& getGaps() const { return m_gaps; }
    Point getOrigin() const { return m_origin; }
    const Rect& getDragArea() const { return m_dragArea; }
    bool isDragging() const { return m_bDragging; }
    const TVK::SmartPtr<Sprite>& getDragged() const { return m_drag.getPiece(); }

private:
    void dealFragments();
    // Shows the picture at (x, y), fading in.
    void fadeIn(const char* picture, int32_t x, int32_t y);

    TVK::List<TVK::SmartPtr<Sprite>> m_lFragments;
    TVK::List<int32_t> m_lGlyphs;
    GlyphGaps m_gaps;
    PieceDrag m_drag;
    bool m_bDragging;
    Rect m_dragArea;
    Point m_origin;
};

#endif

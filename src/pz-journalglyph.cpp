/*
 * Runs the journal-page puzzle. GlyphGaps holds the table of which glyph belongs to which gap and
 * counts each gap down as its fragments land, while PuzzleJournalGlyph draws the page, deals one
 * fragment per cell and drives the drag. A left press lifts a visible, resting fragment through
 * PieceDrag, moves keep it inside the page, and the release asks GlyphGaps::drop for a verdict. A
 * refused fragment slides back; an accepted one is hidden while its finished picture fades in, and
 * a completed gap also fades in its text. Cells and gaps are both measured from m_origin, so
 * onBeginMode sets it first.
 */
#include "pz-journalglyph.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cstdlib>

namespace {

const int LEFT_BUTTON = 1;

// Glyph to gap, with -1 for the seven distractors. Each gap's needed count below equals how many
// glyphs name it: gap 1 is named by glyphs 5 to 8 and needs 4, so a gap completes only when all of
// its fragments are placed.
const struct {
    const char* picture;
    int32_t gap;
} GLYPHS[GlyphGaps::GLYPH_COUNT] = {
    {"c08_journal_attheheart1", 3}, {"c08_journal_attheheart2", 3}, {"c08_journal_burial1", 7},
    {"c08_journal_burial2", 7},     {"c08_journal_burial3", 7},     {"c08_journal_curse1", 1},
    {"c08_journal_curse2", 1},      {"c08_journal_curse3", 1},      {"c08_journal_curse4", 1},
    {"c08_journal_distractor1", -1}, {"c08_journal_distractor2", -1}, {"c08_journal_distractor3", -1},
    {"c08_journal_distractor4", -1}, {"c08_journal_distractor5", -1}, {"c08_journal_distractor6", -1},
    {"c08_journal_distractor7", -1}, {"c08_journal_evil1", 0},      {"c08_journal_evil2", 0},
    {"c08_journal_lies1", 2},       {"c08_journal_lies2", 2},       {"c08_journal_of", 4},
    {"c08_journal_sacred1", 6},     {"c08_journal_sacred2", 6},     {"c08_journal_the", 5},
};

// Rectangles from the page's corner, right and bottom excluded as in overlaps; all of them share
// the row 387 to 440.
const struct {
    int32_t left, top, right, bottom;
    int32_t needed;
} GAPS[GlyphGaps::GAP_COUNT] = {
    {20, 387, 72, 440, 2},   {90, 387, 142, 440, 4},  {161, 387, 211, 440, 2}, {230, 387, 283, 440, 2},
    {307, 387, 363, 440, 1}, {374, 387, 424, 440, 1}, {445, 387, 495, 440, 2}, {510, 387, 569, 440, 3},
};

// Cells from the page's corner.
const int32_t CELL_X = 80, CELL_DX = 90, CELL_Y = 111, CELL_DY = 73;
// A placed fragment's finished picture, from the page's corner.
const int32_t FINISHED_X = 9, FINISHED_Y = 10;
const int32_t REST_DEPTH = 1, HELD_DEPTH = 2;

// Strict comparisons, so rectangles that only touch do not overlap, e.g. a right edge of 72
// against a left edge of 72.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- GlyphGaps

GlyphGaps::GlyphGaps(const Point& origin)
{
    const int32_t ox = static_cast<int32_t>(origin.x), oy = static_cast<int32_t>(origin.y);
    // Moves each table rectangle by the page's corner and starts each count at its full need.
    for (int32_t g = 0; g < GAP_COUNT; ++g) {
        const Rect r = pageRect(g);
        m_rects[g] = Rect(r.left + ox, r.top + oy, r.right + ox, r.bottom + oy);
        m_remaining[g] = GAPS[g].needed;
    }
}

const char* GlyphGaps::picture(int32_t glyph)
{
    TVK_ASSERT(glyph >= 0 && glyph < GLYPH_COUNT);
    return GLYPHS[glyph].picture;
}

int32_t GlyphGaps::gapOf(int32_t glyph)
{
    TVK_ASSERT(glyph >= 0 && glyph < GLYPH_COUNT);
    return GLYPHS[glyph].gap;
}

int32_t GlyphGaps::needed(int32_t gap)
{
    TVK_ASSERT(gap >= 0 && gap < GAP_COUNT);
    return GAPS[gap].needed;
}

Rect GlyphGaps::pageRect(int32_t gap)
{
    TVK_ASSERT(gap >= 0 && gap < GAP_COUNT);
    return Rect(GAPS[gap].left, GAPS[gap].top, GAPS[gap].right, GAPS[gap].bottom);
}

int32_t GlyphGaps::gapUnder(const Rect& bounds) const
{
    // Order decides when a fragment straddles two gaps: the lower index wins, and a fragment meant
    // for the other gap is then refused.
    for (int32_t g = 0; g < GAP_COUNT; ++g)
        if (overlaps(m_rects[g], bounds))
            return g;
    return NO_GAP;
}

int32_t GlyphGaps::drop(int32_t glyph, const Rect& bounds)
{
    const int32_t gap = gapUnder(bounds);
    // A distractor's gap is -1, which never equals a found gap, so a distractor is always refused.
    if (gap == NO_GAP || gapOf(glyph) != gap)
        return NO_GAP;
    // No lower bound is kept here; placed fragments are hidden and can't be picked up again, and
    // each glyph is dealt once, so a gap gets at most its need.
    --m_remaining[gap];
    return gap;
}

bool GlyphGaps::isSolved() const
{
    for (int32_t g = 0; g < GAP_COUNT; ++g)
        if (!isComplete(g))
            return false;
    return true;
}

// ---- PuzzleJournalGlyph

const float PuzzleJournalGlyph::FADE_SECONDS = 0.5f;
const float PuzzleJournalGlyph::SLIDE_SECONDS = 0.5f;

PuzzleJournalGlyph::PuzzleJournalGlyph(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_bDragging(false)
{
}

PuzzleJournalGlyph::~PuzzleJournalGlyph() = default;

void PuzzleJournalGlyph::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c08_journal_bg");
    // Centres the background on (487, 300); m_origin is its top-left corner, from which every
    // cell, gap and finished picture is measured.
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    TVK::SmartPtr<Sprite> page = new Sprite(background, m_origin, 0);
    addSprite(page);
    m_dragArea = page->getCanvasBounds();
    // Both read m_origin through cellPlace and the GlyphGaps constructor, so they must come after
    // it is set.
    dealFragments();
    setupGaps();
    // Starts the mode with nothing held.
    m_drag.release();
    m_bDragging = false;
    getApp()->setCursor(loadImage("cursor_magnifying"));
}

void PuzzleJournalGlyph::onEndMode()
{
    TVK_TRACE();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    GameMode::onEndMode();
}

Point PuzzleJournalGlyph::cellPlace(int32_t cell) const
{
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    // Row-major grid of COLUMNS columns: cell 7 is column 1, row 1, at (ox + 170, oy + 184), and
    // the 24 cells fill four rows.
    return Point(static_cast<float>(ox + CELL_X + CELL_DX * (cell % COLUMNS)),
                 static_cast<float>(oy + CELL_Y + CELL_DY * (cell / COLUMNS)));
}

void PuzzleJournalGlyph::dealFragments()
{
    m_lFragments.clear();
    m_lGlyphs.clear();
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        // The runtime's shared generator, seeded once at start-up.
        int32_t glyph;
        // Redraws until the glyph is new; with CELL_COUNT equal to GLYPH_COUNT every glyph is
        // dealt exactly once and the cells hold a shuffle, though the last cell may take many
        // tries.
        do {
            glyph = std::rand() % GlyphGaps::GLYPH_COUNT;
        } while (m_lGlyphs.indexOf(glyph) >= 0);
        TVK::SmartPtr<Image> picture = loadImage(GlyphGaps::picture(glyph));
        // A centred hotspot makes the sprite's position the fragment's centre, which cellPlace and
        // the hit square in onMouseButtonDown both assume.
        picture->setHotspot(picture->getWidth() / 2, picture->getHeight() / 2);
        TVK::SmartPtr<Sprite> fragment = new Sprite(picture, cellPlace(cell), REST_DEPTH);
        addSprite(fragment);
        m_lFragments.append(fragment);
        // m_lGlyphs runs parallel to m_lFragments, and onMouseButtonUp finds a fragment's glyph
        // through its index.
        m_lGlyphs.append(glyph);
    }
}

void PuzzleJournalGlyph::setupGaps()
{
    m_gaps = GlyphGaps(m_origin);
}

void PuzzleJournalGlyph::fadeIn(const char* picture, int32_t x, int32_t y)
{
    TVK::SmartPtr<Sprite> sprite = new Sprite(picture, x, y, REST_DEPTH);
    // Starts fully transparent and reaches full opacity after FADE_SECONDS.
    sprite->addController(new SCLinearFade(0.0f, 1.0f, FADE_SECONDS));
    addSprite(sprite);
}

bool PuzzleJournalGlyph::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Ignores presses while solved or already holding, so only one fragment is carried at a time.
    if (button != LEFT_BUTTON || m_bSolved || m_bDragging)
        return true;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lFragments.getHead(); n; n = n->next) {
        Sprite* fragment = n->value.get();
        const Point at = fragment->getPosition();
        const int32_t px = static_cast<int32_t>(at.x), py = static_cast<int32_t>(at.y);
        // Either the sprite's own hit test or a 46 by 46 square around its centre, HIT_HALF to
        // each side with the right and bottom edges excluded.
        const bool hit = fragment->containsPointInt(x, y) ||
                         (px - HIT_HALF <= x && x < px + HIT_HALF && py - HIT_HALF <= y && y < py + HIT_HALF);
        // A placed fragment is hidden; one still sliding home would be torn
        // between its path and the pointer.
        if (!hit || !fragment->isVisible() || fragment->getControllerCount() > 0)
            continue;
        // The first fragment in deal order that passes wins, and it is lifted to HELD_DEPTH above
        // the resting ones.
        m_drag.grab(n->value, x, y, HELD_DEPTH);
        m_bDragging = true;
        getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
        break;
    }
    return true;
}

bool PuzzleJournalGlyph::onMouseMove(int x, int y)
{
    if (m_bDragging)
        m_drag.followInside(x, y, m_dragArea);
    return true;
}

bool PuzzleJournalGlyph::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON)
        return true;
    // Cleared before the verdict, so a refused drop and an accepted one both leave the mode ready
    // for a new press.
    const bool wasDragging = m_bDragging;
    m_bDragging = false;
    if (!wasDragging)
        return true;
    const TVK::SmartPtr<Sprite> fragment = m_drag.release();
    // Every held sprite came from m_lFragments, so its index is found and picks the matching
    // glyph.
    const int32_t glyph = m_lGlyphs.at(m_lFragments.indexOf(fragment));
    GameApp* app = getApp();
    const int32_t gap = m_gaps.drop(glyph, fragment->getBounds());
    if (gap == GlyphGaps::NO_GAP) {
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        // From where it was let go (under the pointer, or where it stopped
        // when the pointer left the page).
        PieceDrag::slideBack(fragment, m_drag.getPickupPlace(), SLIDE_SECONDS);
        // Returns it to the resting layer.
        fragment->setDepth(REST_DEPTH);
        return true;
    }
    app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    // The finished picture's name is the fragment's with "_c" appended, placed at the page corner
    // plus (9, 10).
    fadeIn(TVK::String::format("%s_c", GlyphGaps::picture(glyph)).c_str(), ox + FINISHED_X, oy + FINISHED_Y);
    fragment->setVisible(false);
    // The gap's text appears only on its last fragment, and solving is checked only then, since no
    // other drop can finish the page.
    if (m_gaps.isComplete(gap)) {
        fadeIn(TVK::String::format("c08_journal_text_%d", gap).c_str(), ox, oy);
        // m_bSolved keeps onSolved from running twice.
        if (isSolved() && !m_bSolved)
            onSolved();
    }
    return true;
}

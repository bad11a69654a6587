// The journal page: every fragment that belongs to a glyph dragged by its
// centre onto the middle of its gap; the distractors stay where they lie.
#include "playpuzzles.h"

#include "clockmanager.h"
#include "playsteps.h"
#include "pz-journalglyph.h"
#include "uimanager.h"

#include "custombutton.h"
#include "sprite.h"

#include <string>

// Glyphs and fragments share the same cell index. Cells whose glyph has no gap are distractors and
// are left where they lie.
void solveJournalGlyph(Autoplayer& player, PuzzleJournalGlyph* puzzle, Screens* screens)
{
    player.waitUntil([&] { return player.top() != puzzle || puzzle->getState() == GameMode::STATE_RUNNING; },
                     "the journal page to start");
    settleAndShoot(player, screens, "");
    int32_t placed = 0;
    for (int32_t cell = 0; cell < PuzzleJournalGlyph::CELL_COUNT; ++cell) {
        if (player.top() != puzzle || puzzle->PuzzleMode::isSolved())
            break;
        const int32_t glyph = puzzle->getGlyphs().at(cell);
        const int32_t gap = GlyphGaps::gapOf(glyph);
        Sprite* fragment = puzzle->getFragments().at(cell).get();
        // A fragment that is no longer visible has already been taken by its gap, which is what
        // the check after each drag expects, so it is passed over.
        if (gap == GlyphGaps::NO_GAP || !fragment->isVisible())
            continue;
        const Rect& r = puzzle->getGaps().rect(gap);
        const Point at = fragment->getPosition();
        const int32_t x = static_cast<int32_t>(at.x), y = static_cast<int32_t>(at.y);
        // The drag starts at the fragment's position and ends at the integer midpoint of the gap.
        // For example, left 100 and right 141 give x 120.
        player.dragAt(x, y, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (player.top() == puzzle && fragment->isVisible())
            throw AutoplayFailure(std::string("the fragment ") + GlyphGaps::picture(glyph) + " was not taken by gap " +
                                  std::to_string(gap));
        // The counter only grows for fragments actually dragged, so the "partway" shot comes after
        // the twelfth real placement, whichever cell that is.
        if (++placed == 12)
            settleAndShoot(player, screens, "partway");
    }
    if (player.top() == puzzle && !puzzle->PuzzleMode::isSolved())
        throw AutoplayFailure("every glyph fragment is placed but the journal page is not solved");
    if (player.top() == puzzle)
        player.waitUntil([&] { return player.top() != puzzle; }, "the sting to complete the journal page");
}

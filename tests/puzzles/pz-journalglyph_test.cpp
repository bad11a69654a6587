// The journal page: the deal, which gap judges a drop (the first it
// overlaps, even when a later one would take the fragment), slides back to
// the pick-up place, words shown with their last fragment in any order, and
// a fragment that cannot be taken again while it slides home or once placed.
#include "pz-journalglyph.h"

#include "puzzlefixture.h"

#include "sprite.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The scraps' size: smaller than a gap, as the art draws them.
const int SCRAP = 54;

class PuzzleJournalGlyphTest : public PuzzleTest {
protected:
    PuzzleJournalGlyphTest()
    {
        app.cachePicture("c08_journal_bg", 600, 500);
        for (int glyph = 0; glyph < GlyphGaps::GLYPH_COUNT; ++glyph) {
            const std::string name = GlyphGaps::picture(glyph);
            app.cachePicture(name, SCRAP, SCRAP, Color(230, 210, 170, 255), true);
            if (GlyphGaps::gapOf(glyph) != GlyphGaps::NO_GAP)
                app.cachePicture(name + "_c", 30, 30, Color(40, 20, 10, 255), true);
        }
        for (int gap = 0; gap < GlyphGaps::GAP_COUNT; ++gap)
            app.cachePicture(TVK::String::format("c08_journal_text_%d", gap).c_str(), 40, 20,
                             Color(40, 20, 10, 255), true);
        std::srand(8);
    }

    PuzzleJournalGlyph* open() { return launch<PuzzleJournalGlyph>("c08_journalglyph"); }

    int cellOf(PuzzleJournalGlyph* journal, int glyph) { return journal->getGlyphs().indexOf(glyph); }
    Point fragmentAt(PuzzleJournalGlyph* journal, int glyph)
    {
        return journal->getFragments().at(cellOf(journal, glyph))->getPosition();
    }
    // Picks the glyph's fragment by its centre and lets it go with its
    // centre at the point (from the page's corner).
    void drop(PuzzleJournalGlyph* journal, int glyph, const Point& onPage)
    {
        const Point from = fragmentAt(journal, glyph);
        const Point to = journal->getOrigin() + onPage;
        input.moveTo(static_cast<int>(from.x), static_cast<int>(from.y));
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        ASSERT_EQ(journal->getDragged(), journal->getFragments().at(cellOf(journal, glyph)));
        input.moveTo(static_cast<int>(to.x), static_cast<int>(to.y));
        input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    }
    static Point centreOf(int gap)
    {
        const Rect r = GlyphGaps::pageRect(gap);
        return Point(static_cast<float>(r.left + r.right) / 2, static_cast<float>(r.top + r.bottom) / 2);
    }
    // Pictures of the name the mode shows.
    int shown(PuzzleJournalGlyph* journal, const std::string& name)
    {
        TVK::SmartPtr<Image> image = app.getImage(name.c_str());
        int count = 0;
        for (Sprite* sprite : spritesOf<Sprite>(journal))
            count += sprite->getImage() == image && sprite->isVisible();
        return count;
    }
    // Where the mode shows the visible picture of the name.
    Point pictureAt(PuzzleJournalGlyph* journal, const std::string& name)
    {
        TVK::SmartPtr<Image> image = app.getImage(name.c_str());
        for (Sprite* sprite : spritesOf<Sprite>(journal))
            if (sprite->getImage() == image && sprite->isVisible())
                return sprite->getPosition();
        ADD_FAILURE() << name << " is not shown";
        return Point();
    }
};

TEST_F(PuzzleJournalGlyphTest, EveryDealIsAPermutationLaidOutInTheGrid)
{
    for (int deal = 0; deal < 3; ++deal) {
        PuzzleJournalGlyph* journal = open();
        ASSERT_NE(journal, nullptr);
        EXPECT_EQ(journal->getOrigin(), Point(187.0f, 50.0f));
        EXPECT_EQ(journal->getDragArea(), Rect(187, 50, 787, 550));
        std::vector<int> glyphs;
        for (const TVK::ListNode<int32_t>* n = journal->getGlyphs().getHead(); n; n = n->next)
            glyphs.push_back(n->value);
        std::sort(glyphs.begin(), glyphs.end());
        for (int i = 0; i < GlyphGaps::GLYPH_COUNT; ++i)
            EXPECT_EQ(glyphs.at(i), i);
        EXPECT_EQ(journal->getFragments().at(0)->getPosition(), Point(187.0f + 80, 50.0f + 111));
        EXPECT_EQ(journal->getFragments().at(23)->getPosition(), Point(187.0f + 80 + 450, 50.0f + 111 + 219));
        journal->endMode();
        frames(1);
    }
}

TEST_F(PuzzleJournalGlyphTest, TheFirstGapADropOverlapsJudgesItAndRefusedFragmentsSlideBack)
{
    PuzzleJournalGlyph* journal = open();
    const float half = SCRAP / 2.0f;
    const struct {
        const char* what;
        int glyph;
        Point centre;    // on the page
        int takenBy;     // the gap, or NO_GAP for a slide back
    } rows[] = {
        {"a distractor on a gap", 9, centreOf(0), GlyphGaps::NO_GAP},
        {"a curse fragment on the evil gap", 5, centreOf(0), GlyphGaps::NO_GAP},
        // Overlapping the curse gap by one pixel: that gap judges.
        {"a lies fragment over the curse and lies gaps", 18, Point(142 - 1 + half, 413), GlyphGaps::NO_GAP},
        // Only touching the curse gap's edge: the lies gap alone.
        {"a lies fragment touching the curse gap", 18, Point(142 + half, 413), 2},
        {"on the page outside every gap", 20, Point(300, 250), GlyphGaps::NO_GAP},
        {"an at-the-heart fragment over its gap and the next", 0, Point(283 + 5 - half + 20, 413), 3},
        {"the evil fragment on its gap", 16, centreOf(0), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Point home = fragmentAt(journal, row.glyph);
        const int before = row.takenBy == GlyphGaps::NO_GAP ? 0 : journal->getGaps().remaining(row.takenBy);
        const int places = audio->plays(&app, "sfx_puzzle_piece_place");
        drop(journal, row.glyph, row.centre);
        EXPECT_FALSE(journal->isDragging());
        Sprite* fragment = journal->getFragments().at(cellOf(journal, row.glyph)).get();
        if (row.takenBy == GlyphGaps::NO_GAP) {
            EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), places + 1);
            EXPECT_TRUE(fragment->isVisible());
            EXPECT_EQ(fragment->getDepth(), 1);
            frames(17);
            EXPECT_EQ(fragment->getPosition(), home);
        } else {
            EXPECT_FALSE(fragment->isVisible());
            EXPECT_EQ(journal->getGaps().remaining(row.takenBy), before - 1);
            const std::string done = std::string(GlyphGaps::picture(row.glyph)) + "_c";
            EXPECT_EQ(shown(journal, done), 1);
            EXPECT_EQ(pictureAt(journal, done), Point(187.0f + 9, 50.0f + 10));
        }
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 3);
    EXPECT_FALSE(journal->PuzzleMode::isSolved());

    // A placed fragment, hidden where it was dropped, cannot be taken again
    // to fill its gap a second time.
    const Point placed = fragmentAt(journal, 16);
    input.moveTo(static_cast<int>(placed.x), static_cast<int>(placed.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(journal->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_EQ(journal->getGaps().remaining(0), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), 7);
}

TEST_F(PuzzleJournalGlyphTest, EveryWordInAnyOrderShowsItsTextWithItsLastFragmentAndSolves)
{
    PuzzleJournalGlyph* journal = open();
    ASSERT_NE(journal, nullptr);
    // The word fragments from the last glyph to the first: each word's
    // fragments come in reverse order.
    std::vector<int> order;
    for (int glyph = GlyphGaps::GLYPH_COUNT - 1; glyph >= 0; --glyph)
        if (GlyphGaps::gapOf(glyph) != GlyphGaps::NO_GAP)
            order.push_back(glyph);
    ASSERT_EQ(order.size(), 17u);
    for (int glyph : order) {
        const int gap = GlyphGaps::gapOf(glyph);
        const std::string text = TVK::String::format("c08_journal_text_%d", gap).c_str();
        EXPECT_EQ(shown(journal, text), 0);
        EXPECT_FALSE(journal->PuzzleMode::isSolved());
        drop(journal, glyph, centreOf(gap));
        EXPECT_EQ(shown(journal, text), journal->getGaps().isComplete(gap) ? 1 : 0) << glyph;
    }
    EXPECT_TRUE(journal->isSolved());
    EXPECT_TRUE(journal->PuzzleMode::isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    // No more pick-ups once solved.
    const Point distractor = fragmentAt(journal, 9);
    input.moveTo(static_cast<int>(distractor.x), static_cast<int>(distractor.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(journal->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    expectCompletedToScene();
}

TEST_F(PuzzleJournalGlyphTest, AFragmentSlidingHomeCannotBeTakenUntilItArrives)
{
    PuzzleJournalGlyph* journal = open();
    const Point home = fragmentAt(journal, 9);
    // A release with nothing held does nothing.
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    // Between the grid's columns, so that in its first frame home it lies
    // over no other fragment.
    drop(journal, 9, Point(305, 250));
    frames(1);
    const Point sliding = fragmentAt(journal, 9);
    ASSERT_NE(sliding, home);
    input.moveTo(static_cast<int>(sliding.x), static_cast<int>(sliding.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(journal->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    frames(16);
    EXPECT_EQ(fragmentAt(journal, 9), home);
    input.moveTo(static_cast<int>(home.x), static_cast<int>(home.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_TRUE(journal->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
}

}  // namespace

// The script: the snap distance and the scatter (the model), and through
// input the snap boundary, the play area's edge, picking through clear
// pixels, locked scraps, and the page put together.
#include "pz-script.h"

#include "puzzlefixture.h"

#include "color.h"

#include <cmath>

namespace {

bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(ScrapPageTest, OnlyReleasesCloserThanTwentyPixelsSnap)
{
    const struct {
        float dx, dy;
        bool snaps;
    } rows[] = {{0, 0, true}, {19, 0, true}, {0, -19, true}, {20, 0, false}, {0, 20, false},
                {12, 16, false}, {12, 15, true}, {-14.1f, -14.1f, true}, {-14.2f, -14.2f, false}};
    for (const auto& r : rows) {
        ScrapPage page(Point(363, 114));
        EXPECT_EQ(page.release(3, Point(363 + r.dx, 114 + r.dy)), r.snaps) << r.dx << "," << r.dy;
        EXPECT_EQ(page.isPlaced(3), r.snaps);
    }
    ScrapPage page(Point(363, 114));
    for (int i = 0; i < ScrapPage::SCRAP_COUNT; ++i) {
        EXPECT_FALSE(page.isComplete());
        EXPECT_TRUE(page.release(i, Point(370, 120)));
        EXPECT_FALSE(page.release(i, Point(363, 114)));  // once only
    }
    EXPECT_TRUE(page.isComplete());
}

// Scraps of the real size (about 70 pixels) scatter inside the area and
// apart from each other on every seed; a scrap too big for the area stays
// where the last try put it.
TEST(ScrapPageTest, ScrapsScatterInsideTheAreaAndApart)
{
    const Rect area(183, 45, 775, 540);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        TVK::Random random;
        random.seed(seed);
        TVK::List<Rect> taken;
        for (int i = 0; i < ScrapPage::SCRAP_COUNT; ++i) {
            // Bounds with the sprite at (175, 0): the scrap's place in the page.
            const int w = 62 + i % 5, h = 60 + i % 7;
            const Rect bounds(175 + 62 * (i % 4), 60 * (i / 4), 175 + 62 * (i % 4) + w, 60 * (i / 4) + h);
            const Point at = ScrapPage::scatter(bounds, random, area, taken);
            const int dx = static_cast<int>(at.x) - 175, dy = static_cast<int>(at.y);
            const Rect placed(bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy);
            EXPECT_TRUE(placed.left >= area.left && placed.top >= area.top && placed.right <= area.right &&
                        placed.bottom <= area.bottom)
                << "seed " << seed << " scrap " << i;
            for (const TVK::ListNode<Rect>* n = taken.getHead(); n; n = n->next)
                EXPECT_FALSE(overlaps(n->value, placed)) << "seed " << seed << " scrap " << i;
            taken.append(placed);
        }
    }
    TVK::Random random;
    random.seed(7);
    const Rect huge(175, 0, 875, 600);
    const Point at = ScrapPage::scatter(huge, random, area, TVK::List<Rect>());
    EXPECT_GE(at.y, -300.0f);  // no try fits: the last one is kept
}

class PuzzleScriptTest : public PuzzleTest {
protected:
    PuzzleScriptTest()
    {
        // Base 394 x 406: corner (290, 97), scrap origin (363, 114). Scrap i
        // a 40-pixel square at (10 + 40 col, 10 + 40 row) of a 254 x 378
        // canvas, four to a row, as the page is cut; scrap 1 (index 0) has a
        // foot reaching under its neighbour's square, so its picture
        // rectangle is clear over that square.
        app.cachePicture("c03_script_base", 394, 406);
        for (int i = 0; i < PuzzleScript::SCRAP_COUNT; ++i) {
            const int c = i % 4, r = i / 4;
            TVK::List<Rect> shape(Rect(10 + 40 * c, 10 + 40 * r, 50 + 40 * c, 50 + 40 * r));
            if (i == 0)
                shape.append(Rect(10, 50, 90, 60));
            app.cacheImage(TVK::String::format("c03_script_piece_%d", i + 1), layerPicture(shape, 254, 378), true);
        }
    }

    PuzzleScript* open()
    {
        PuzzleScript* script = launch<PuzzleScript>("c03_script");
        EXPECT_NE(script, nullptr);
        return script;
    }

    // Presses scrap i inside its picture and drags it until its position is
    // the scrap origin plus the offset.
    void dragTo(PuzzleScript* script, int i, int dx, int dy, bool release = true)
    {
        const TVK::SmartPtr<Sprite> scrap = script->getScraps().at(i);
        const Rect b = scrap->getBounds();
        const Point at = scrap->getPosition();
        const Point to = script->getScrapOrigin();
        const int px = b.left + 20, py = b.top + 20;
        input.moveTo(px, py);
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        input.moveTo(static_cast<int>(px + to.x + dx - at.x), static_cast<int>(py + to.y + dy - at.y));
        if (release)
            input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    }
};

TEST_F(PuzzleScriptTest, ScrapsStartGreyScatteredAndApart)
{
    PuzzleScript* script = open();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getScrapOrigin(), Point(363.0f, 114.0f));
    EXPECT_EQ(script->getLoosePieces().size(), 24);
    for (int i = 0; i < PuzzleScript::SCRAP_COUNT; ++i) {
        const TVK::SmartPtr<Sprite> scrap = script->getScraps().at(i);
        const Rect b = scrap->getBounds();
        EXPECT_TRUE(b.left >= 183 && b.top >= 45 && b.right <= 775 && b.bottom <= 540) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(overlaps(b, script->getScraps().at(j)->getBounds())) << i << " on " << j;
        EXPECT_EQ(scrap->getColor(), Color(192, 192, 192, 255));
        EXPECT_EQ(scrap->getDepth(), 1);
    }
}

TEST_F(PuzzleScriptTest, NineteenPixelsOffSnapsTwentyStaysLoose)
{
    PuzzleScript* script = open();
    dragTo(script, 5, 20, 0);
    const TVK::SmartPtr<Sprite> five = script->getScraps().at(5);
    EXPECT_EQ(five->getPosition(), Point(383.0f, 114.0f));
    EXPECT_EQ(five->getDepth(), 2);  // above scraps never moved
    EXPECT_EQ(five->getColor(), Color(192, 192, 192, 255));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 1);

    dragTo(script, 5, 0, -19);
    EXPECT_EQ(five->getPosition(), Point(363.0f, 114.0f));
    EXPECT_EQ(five->getDepth(), 1);
    EXPECT_EQ(five->getColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(script->getLoosePieces().indexOf(five), -1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_pickup_paper"), 2);

    // In place for good: a press there picks a loose scrap lying over it,
    // or nothing, never the placed one.
    const Rect b = five->getBounds();
    input.moveTo(b.left + 20, b.top + 20);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_NE(script->getDragged(), five);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_EQ(five->getPosition(), Point(363.0f, 114.0f));
}

TEST_F(PuzzleScriptTest, AScrapCannotLeaveThePlayAreaAndClearPixelsPickTheOneBeneath)
{
    PuzzleScript* script = open();
    // Scrap 0 laid over scrap 1, both at one position: scrap 0's picture
    // rectangle covers scrap 1's square but is clear there.
    const TVK::SmartPtr<Sprite> zero = script->getScraps().at(0), one = script->getScraps().at(1);
    zero->setPosition(400, 200);
    zero->setDepth(2);
    one->setPosition(400, 200);
    // (400 + 55, 200 + 15) is on scrap 1's square, in scrap 0's clear part.
    input.moveTo(455, 215);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(script->getDragged(), one);
    // Picture left edge to 183 is allowed; one pixel further is undone.
    input.moveTo(455 - (450 - 183), 215);
    EXPECT_EQ(one->getBounds().left, 183);
    input.moveTo(455 - (451 - 183), 260);
    EXPECT_EQ(one->getBounds().left, 183);
    EXPECT_EQ(one->getBounds().top, 210);
    input.moveTo(300, 600);
    EXPECT_EQ(one->getBounds().top, 210);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(script->isDragging());

    // Nothing under the point: no pick, no sound.
    input.moveTo(190, 560);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(script->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_pickup_paper"), 1);
}

TEST_F(PuzzleScriptTest, TheTwentyFourthSnapSolves)
{
    PuzzleScript* script = open();
    const int offsets[][2] = {{0, 0}, {13, -13}, {-18, 5}, {0, 19}};
    for (int i = 0; i < PuzzleScript::SCRAP_COUNT; ++i) {
        EXPECT_FALSE(script->isSolved());
        dragTo(script, i, offsets[i % 4][0], offsets[i % 4][1]);
        ASSERT_TRUE(script->getPage().isPlaced(i)) << i;
    }
    EXPECT_TRUE(script->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 24);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

}  // namespace

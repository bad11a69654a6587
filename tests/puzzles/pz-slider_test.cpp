// The sliding tray: the start layout and a search that proves it solvable,
// the copper block dragged out through a known sequence of slides, blocks
// held to their axis and stopped at their neighbours, which block a press
// takes, and the sliding sound.
#include "pz-slider.h"

#include "puzzlefixture.h"

#include <utility>
#include <vector>

namespace {

// The art's sizes: canvas and picture alike, hot spot top-left.
const int SIDE_W = 130, SIDE_H = 84, TOP_W = 90, TOP_H = 135;

// Ten slides that free the copper block, from the picture's corner, the
// last one to the copper block's farthest place past the tray.
const struct {
    int block;
    int x, y;
} SOLUTION[] = {{8, 20, 257},   {2, 178, 274},  {0, 203, 182}, {9, 259, 325}, {6, 398, 274},
                {1, 39, 131},   {7, 20, 46},    {4, 140, 46},  {12, 318, 16}, {0, 472, 182}};

class PuzzleSliderTest : public PuzzleTest {
protected:
    PuzzleSliderTest()
    {
        app.cachePicture("c16_slider_bg", 610, 530);
        app.cachePicture("c16_slider_copperpiece", SIDE_W, SIDE_H, Color(190, 110, 60, 255), true);
        app.cachePicture("c16_slider_piece_side", SIDE_W, SIDE_H, Color(150, 110, 60, 255), true);
        app.cachePicture("c16_slider_piece_top", TOP_W, TOP_H, Color(150, 110, 60, 255), true);
    }

    PuzzleSlider* open() { return launch<PuzzleSlider>("c16_slider"); }

    Point at(PuzzleSlider* slider, int block)
    {
        return slider->getBlocks().at(block)->sprite->getPosition() - slider->getOrigin();
    }
    // A point inside the block's collision rectangle that no earlier block's
    // picture covers, so a press there takes this block.
    Point grabPoint(PuzzleSlider* slider, int block)
    {
        const Rect r = slider->board().collision(block);
        for (int y = r.top; y < r.bottom; y += 4)
            for (int x = r.left; x < r.right; x += 4) {
                bool first = true;
                for (int i = 0; i < block && first; ++i)
                    first = !slider->getBlocks().at(i)->sprite->containsPointInt(x, y);
                if (first)
                    return Point(static_cast<float>(x), static_cast<float>(y));
            }
        ADD_FAILURE() << "block " << block << " is covered";
        return Point();
    }
    // Press on the block, move the pointer by the offset in one step,
    // release.
    void drag(PuzzleSlider* slider, int block, int dx, int dy, bool release = true)
    {
        const Point p = grabPoint(slider, block);
        input.moveTo(static_cast<int>(p.x), static_cast<int>(p.y));
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        ASSERT_EQ(slider->getDragged(), slider->getBlocks().at(block));
        input.moveTo(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        if (release)
            input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    }
    void dragTo(PuzzleSlider* slider, int block, int x, int y)
    {
        const Point now = at(slider, block);
        drag(slider, block, x - static_cast<int>(now.x), y - static_cast<int>(now.y));
    }
};

TEST_F(PuzzleSliderTest, TheStartLayoutIsLegalAndASearchFindsTheWayOut)
{
    PuzzleSlider* slider = open();
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->getSkipButton()->isVisible());
    EXPECT_EQ(slider->getOrigin(), Point(182.0f, 35.0f));
    EXPECT_EQ(slider->getBoardRect(), Rect(208, 58, 685, 535));
    const SliderBoard board = slider->board();
    ASSERT_EQ(board.size(), PuzzleSlider::BLOCK_COUNT);
    for (int i = 0; i < board.size(); ++i) {
        EXPECT_TRUE(board.canStand(i, board.block(i).x, board.block(i).y)) << i;
        EXPECT_EQ(at(slider, i), PuzzleSlider::blockStart(i)) << i;
    }
    const std::vector<SliderBoard::Move> moves = board.solve(182 + PuzzleSlider::EXIT_X);
    ASSERT_FALSE(moves.empty());
    EXPECT_LE(moves.size(), 10u);
    EXPECT_EQ(moves.back().block, 0);
}

TEST_F(PuzzleSliderTest, TheKnownSlidesTakeTheCopperBlockOutAndAnEarlyReleaseDoesNotCount)
{
    PuzzleSlider* slider = open();
    for (const auto& slide : SOLUTION) {
        if (&slide == &SOLUTION[9])
            break;
        dragTo(slider, slide.block, slide.x, slide.y);
        EXPECT_EQ(at(slider, slide.block), Point(static_cast<float>(slide.x), static_cast<float>(slide.y)))
            << slide.block;
        EXPECT_EQ(slider->isSolved(), false);
    }
    // A pixel short of the exit (469): released there, nothing happens and
    // the block can be taken again.
    dragTo(slider, 0, 468, 182);
    EXPECT_EQ(at(slider, 0), Point(468.0f, 182.0f));
    EXPECT_FALSE(slider->isSolved());
    EXPECT_FALSE(slider->isDragging());
    // Far past the tray it stops 95 pixels beyond the right edge.
    const Point grab = grabPoint(slider, 0);
    drag(slider, 0, 300, 0, false);
    EXPECT_EQ(at(slider, 0), Point(472.0f, 182.0f));
    EXPECT_FALSE(slider->isSolved());
    // Back to the exit itself and let go there.
    input.moveTo(static_cast<int>(grab.x) + 1, static_cast<int>(grab.y));
    EXPECT_EQ(at(slider, 0), Point(469.0f, 182.0f));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_TRUE(slider->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    // Solved, nothing can be taken any more.
    const Point p = grabPoint(slider, 3);
    input.moveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(slider->isDragging());
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(PuzzleSliderTest, BlocksKeepToTheirAxisAndStopAgainstTheirNeighbour)
{
    PuzzleSlider* slider = open();
    const struct {
        int block;
        int dx, dy;
        Point expected;  // from the picture's corner
    } rows[] = {
        // Block 1 slides down onto the copper block, whatever the pointer
        // does sideways.
        {1, 40, 400, Point(39.0f, 56.0f)},
        // Up to the tray's edge and no further, never sideways.
        {5, -200, -300, Point(398.0f, 16.0f)},
        // Left to the tray's edge, whatever the pointer does up or down.
        {8, -400, 120, Point(20.0f, 257.0f)},
        // A fast drag right stops against block 10.
        {3, 400, 0, Point(252.0f, 400.0f)},
        // The copper block against block 2.
        {0, 500, 0, Point(63.0f, 182.0f)},
        // A side block stops at the tray's right edge: only the copper
        // block may go past it.
        {9, 300, 0, Point(377.0f, 325.0f)},
    };
    for (const auto& row : rows) {
        drag(slider, row.block, row.dx, row.dy);
        EXPECT_EQ(at(slider, row.block), row.expected) << row.block;
    }
    // Nothing ever overlaps.
    const SliderBoard board = slider->board();
    for (int i = 0; i < board.size(); ++i)
        EXPECT_TRUE(board.canStand(i, board.block(i).x, board.block(i).y)) << i;
    // Touching: block 1's bottom rim on the copper block's top rim.
    EXPECT_EQ(board.collision(1).bottom, board.collision(0).top);
    EXPECT_EQ(board.collision(0).right, board.collision(2).left);
    EXPECT_EQ(board.collision(3).right, board.collision(10).left);
    // A pixel further, block 9 would leave the tray.
    EXPECT_FALSE(board.canStand(9, board.block(9).x + 1, board.block(9).y));
}

TEST_F(PuzzleSliderTest, APressTakesTheEarliestBlockUnderItAndOnlyTheLeftButtonCounts)
{
    PuzzleSlider* slider = open();
    // Block 8's picture reaches under block 2's: a point both cover.
    const Rect a = slider->getBlocks().at(2)->sprite->getBounds();
    const Rect b = slider->getBlocks().at(8)->sprite->getBounds();
    const Rect both = Rect::intersection(a, b);
    ASSERT_FALSE(both.isEmpty());
    const Point p = both.getCenter();
    input.moveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::RIGHT);
    EXPECT_FALSE(slider->isDragging());
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(slider->getDragged(), slider->getBlocks().at(2));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_TRUE(slider->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(slider->isDragging());
}

// A release without a move must not stop channel -1 (every channel), and a
// solving release stops the slide before the sting can take its channel.
TEST_F(PuzzleSliderTest, TheSlideSoundFollowsTheDragAndIsStoppedBeforeTheSting)
{
    PuzzleSlider* slider = open();
    audio->holdChannel = true;
    const Point p = grabPoint(slider, 8);
    input.moveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_TRUE(audio->stopped.empty());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), 0);

    drag(slider, 8, -10, 0, false);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), 1);
    input.moveTo(static_cast<int>(p.x) - 20, static_cast<int>(p.y));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), 1);
    audio->playing = false;  // the sample ran out
    input.moveTo(static_cast<int>(p.x) - 30, static_cast<int>(p.y));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), 2);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    ASSERT_EQ(audio->stopped.size(), 1u);
    EXPECT_EQ(audio->stopped[0].first, SampleLog::CHANNEL);
    EXPECT_EQ(slider->getSlideChannel(), -1);

    for (const auto& slide : SOLUTION)
        dragTo(slider, slide.block, slide.x, slide.y);
    ASSERT_TRUE(slider->isSolved());
    const std::pair<int32_t, int> last = audio->stopped.back();
    EXPECT_EQ(last.first, SampleLog::CHANNEL);
    EXPECT_EQ(audio->played.at(last.second), app.getSample("sfx_puzzle_solved_sting").get());
    for (const auto& stop : audio->stopped)
        EXPECT_GE(stop.first, 0);
}

}  // namespace

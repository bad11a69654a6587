// The book box: the books' shapes, its start row, solving it by dragging
// every group in, and the drag that may not push the books off the screen.
#include "pz-bookbox.h"

#include "puzzlefixture.h"

#include <utility>

namespace {

class PuzzleBookBoxTest : public PuzzleTest {
protected:
    PuzzleBookBoxTest()
    {
        // Each group's image is cut from the shape the puzzle itself reports, on a 440 by 400
        // canvas, so the pictures and the shapes tested below always agree.
        app.cachePicture("c14_bookbox_bg", 620, 560);
        for (int group = 0; group < PuzzleBookBox::BOOK_COUNT; ++group)
            app.cacheImage(TVK::String::format("c14_bookbox_books%d", group + 1),
                           layerPicture(PuzzleBookBox::bookShape(group), 440, 400), true);
    }

    PuzzleBookBox* open() { return launch<PuzzleBookBox>("c14_bookbox"); }

    // Moves a group so that its position lands on the given point: the pointer grabs the group
    // inside its shape and lets go shifted by the target minus the current position, so a group at
    // (100, 80) sent to (260, 52) is dragged by (160, -28).
    void dragBooks(PuzzleBookBox* box, int group, const Point& to)
    {
        const Point grab = grabPoint(box, box->getPieces(), group, box->getShape(group));
        const Point at = box->getPieces().at(group)->getPosition();
        input.drag(static_cast<int>(grab.x), static_cast<int>(grab.y), static_cast<int>(grab.x + to.x - at.x),
                     static_cast<int>(grab.y + to.y - at.y));
    }
};

TEST_F(PuzzleBookBoxTest, EachGroupOfBooksHasItsRectangles)
{
    // All groups' rectangles in one flat table, group by group; the counts below split it, 24
    // rectangles in all.
    const int rects[][4] = {
        {36, 32, 104, 126},   {100, 32, 162, 110},  {160, 32, 218, 150},  {38, 130, 78, 221},   {80, 133, 102, 230},
        {108, 115, 153, 233}, {30, 228, 74, 370},   {71, 237, 146, 366},  {226, 35, 256, 152},  {260, 29, 289, 152},
        {272, 107, 288, 258}, {292, 110, 312, 248}, {160, 157, 268, 216}, {159, 221, 240, 233}, {152, 238, 266, 367},
        {244, 219, 266, 367}, {291, 28, 416, 102},  {315, 97, 417, 138},  {316, 143, 417, 241}, {316, 230, 342, 248},
        {269, 261, 288, 367}, {292, 254, 323, 367}, {326, 254, 346, 367}, {347, 242, 420, 366},
    };
    const int counts[PuzzleBookBox::BOOK_COUNT] = {3, 3, 2, 4, 2, 2, 2, 2, 4};
    // Runs through the flat table across the groups, so group 1 starts at the fourth rectangle,
    // after group 0's three.
    int next = 0;
    for (int group = 0; group < PuzzleBookBox::BOOK_COUNT; ++group) {
        const TVK::List<Rect> shape = PuzzleBookBox::bookShape(group);
        ASSERT_EQ(shape.size(), counts[group]) << group;
        for (int i = 0; i < shape.size(); ++i, ++next)
            EXPECT_EQ(shape.at(i), Rect(rects[next][0], rects[next][1], rects[next][2], rects[next][3])) << group;
    }
}

TEST_F(PuzzleBookBoxTest, TheBooksStartInARowAndAreSolvedWhenTheLastGroupIsIn)
{
    PuzzleBookBox* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getCorner(), Point(177.0f, 20.0f));
    // The box's inner area on the screen, where a group counts as put in.
    EXPECT_EQ(box->getTargetArea(), Rect(290, 80, 684, 420));
    // The start row lies at height 80, with each group's left edge between x 77 and 277.
    for (int group = 0; group < PuzzleBookBox::BOOK_COUNT; ++group) {
        const Point at = box->getPieces().at(group)->getPosition();
        EXPECT_EQ(at.y, 80.0f) << group;
        EXPECT_GE(at.x, 77.0f);
        EXPECT_LE(at.x, 277.0f);
    }
    // The books as drawn are 342 pixels high and the box 340: the third
    // group sits 2 pixels higher than the rest.
    for (int group = 0; group < PuzzleBookBox::BOOK_COUNT; ++group) {
        EXPECT_FALSE(box->isSolved());
        dragBooks(box, group, Point(260.0f, group == 2 ? 50.0f : 52.0f));
        // A group dropped in the box settles at depth 2; while it is held it stands at 2000, as
        // the last test shows.
        EXPECT_EQ(box->getPieces().at(group)->getDepth(), 2);
    }
    EXPECT_TRUE(box->isSolved());
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

// Narrow books leave room enough in the start row: each start place is
// clear of the books placed before it.
TEST_F(PuzzleBookBoxTest, TheBooksStartClearOfEachOtherWhereThereIsRoom)
{
    // Narrow 10 by 30 pictures replace the books, so the start row surely has room for all nine.
    for (int group = 0; group < PuzzleBookBox::BOOK_COUNT; ++group)
        app.cachePicture(TVK::String::format("c14_bookbox_books%d", group + 1).c_str(), 10, 30,
                         Color(150, 110, 60, 255), true);
    // Forty seeds, each seeding a fresh puzzle's random source before init, so the start places
    // differ from run to run.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        bool done = false;
        PuzzleBookBox* box = new PuzzleBookBox(&done, "c14_bookbox");
        box->getRandom().seed(seed);
        box->init(scene, "c14_bookbox", nullptr);
        push(box);
        for (int i = 0; i < PuzzleBookBox::BOOK_COUNT; ++i)
            for (int j = i + 1; j < PuzzleBookBox::BOOK_COUNT; ++j) {
                const Rect a = box->getPieces().at(i)->getBounds();
                const Rect b = box->getPieces().at(j)->getBounds();
                // The inequalities are strict, so two books that only touch at an edge still count
                // as clear of each other.
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << i << " and " << j;
            }
        // The puzzle is ended and given a frame to go before the next seed opens another.
        box->endMode();
        frames(1);
    }
}

TEST_F(PuzzleBookBoxTest, AMoveThatWouldPushTheBooksOffTheScreenIsRefused)
{
    PuzzleBookBox* box = open();
    // Group 8 is put in the box first, so the held group starts from a known place.
    dragBooks(box, 8, Point(260.0f, 52.0f));
    const Point at = box->getPieces().at(8)->getPosition();
    const Point grab = grabPoint(box, box->getPieces(), 8, box->getShape(8));
    input.moveTo(static_cast<int>(grab.x), static_cast<int>(grab.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(box->getPieces().at(8)->getDepth(), 2000);
    // The books start at least 94 pixels left of the pointer: at x 170 they
    // would cross x 175, although the pointer stays on the screen.
    input.moveTo(170, static_cast<int>(grab.y));
    // The refused move leaves the books where they were, and the puzzle's own bounds for the group
    // still match its sprite.
    EXPECT_EQ(box->getPieces().at(8)->getPosition(), at);
    EXPECT_EQ(box->getBounds(8), box->getPieces().at(8)->getBounds());
    // A 10-pixel move left that keeps the books on the screen moves them by exactly that much.
    input.moveTo(static_cast<int>(grab.x) - 10, static_cast<int>(grab.y));
    EXPECT_EQ(box->getPieces().at(8)->getPosition(), Point(at.x - 10.0f, at.y));
    EXPECT_EQ(box->getBounds(8), box->getPieces().at(8)->getBounds());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
}

}  // namespace

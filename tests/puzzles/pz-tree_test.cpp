// The family tree: the names dragged onto their plates solve it on the last
// release; which plate judges a drop; picking a placed tag frees its plate;
// a release with nothing held does nothing.
#include "pz-tree.h"

#include "puzzlefixture.h"

#include <string>

namespace {

const int TAG_W = 54, TAG_H = 22;
// The 600 x 400 sheet centred on (487, 300).
const int BX = 187, BY = 100;

// Each plate's rectangle on the sheet and the tag whose name belongs on it.
struct PlateRow {
    int left, top, right, bottom;
    int tag;
};
const PlateRow PLATES[] = {
    {196, 77, 261, 98, 5},   {299, 79, 362, 97, 1},   {51, 189, 121, 207, 2},  {157, 192, 222, 209, 6},
    {289, 193, 355, 212, 3}, {377, 190, 444, 211, 8}, {481, 189, 549, 208, 4}, {40, 308, 107, 327, 12},
    {128, 310, 193, 328, 0}, {207, 314, 275, 330, 10}, {308, 312, 377, 330, 11}, {403, 304, 470, 324, 9},
    {500, 304, 570, 327, 7}};

class PuzzleTreeTest : public PuzzleTest {
protected:
    PuzzleTreeTest()
    {
        app.cachePicture("c15_familytree_bg", 600, 400);
        app.cachePicture("c15_familytree_solved", 600, 400);
        for (int i = 0; i < PuzzleTree::MEMBER_COUNT; ++i)
            app.cachePicture(std::string("c15_familytree_") + PuzzleTree::tagName(i), TAG_W, TAG_H,
                             Color(240, 230, 200, 255), true);
    }

    PuzzleTree* open() { return launch<PuzzleTree>("c15_tree"); }

    // Takes the tag by its centre and lets go with its centre at (x, y).
    void dropAt(PuzzleTree* puzzle, int tag, int x, int y)
    {
        const Point at = puzzle->getMembers().at(tag)->pSprite->getPosition();
        input.drag(static_cast<int>(at.x), static_cast<int>(at.y), x, y);
    }
    void dropOnPlate(PuzzleTree* puzzle, int tag, int plate)
    {
        const Rect r = puzzle->getPlates().plate(plate);
        dropAt(puzzle, tag, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    Sprite* tagSprite(PuzzleTree* puzzle, int tag) { return puzzle->getMembers().at(tag)->pSprite.get(); }
};

TEST_F(PuzzleTreeTest, EveryNameOnItsPlateSolvesOnTheLastRelease)
{
    audio->holdChannel = true;
    PuzzleTree* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getBoard(), Rect(187, 100, 787, 500));
    EXPECT_EQ(puzzle->getPlates().plate(0), Rect(383, 177, 448, 198));
    EXPECT_EQ(tagSprite(puzzle, 12)->getPosition(), Point(232.0f, 250.0f));
    EXPECT_EQ(tagSprite(puzzle, 12)->getDepth(), PuzzleTree::TAG_DEPTH);

    // Plates in a scrambled order, so no prefix of the moves is the answer.
    const int order[] = {12, 0, 7, 3, 9, 1, 11, 5, 2, 8, 6, 10, 4};
    int placed = 0;
    for (int plate : order) {
        const PlateRow& row = PLATES[plate];
        const int tag = row.tag;
        const Rect r(BX + row.left, BY + row.top, BX + row.right, BY + row.bottom);
        EXPECT_EQ(puzzle->getPlates().plate(plate), r) << plate;
        EXPECT_FALSE(puzzle->isSolved());
        dropAt(puzzle, tag, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ++placed;
        EXPECT_EQ(puzzle->getPlates().nameOn(plate), TVK::String(PuzzleTree::tagName(tag))) << plate;
        // Snapped to the centre, a pixel low on plates of odd height.
        EXPECT_EQ(tagSprite(puzzle, tag)->getPosition(),
                  Point(static_cast<float>(r.left + (r.right - r.left) / 2),
                        static_cast<float>(r.bottom + (r.top - r.bottom) / 2)))
            << plate;
        EXPECT_EQ(tagSprite(puzzle, tag)->getDepth(), PuzzleTree::PLATE_DEPTH) << plate;
        EXPECT_EQ(puzzle->isSolved(), placed == PuzzleTree::MEMBER_COUNT) << plate;
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), PuzzleTree::MEMBER_COUNT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    ASSERT_NE(puzzle->getSolvedPicture(), nullptr);
    EXPECT_EQ(puzzle->getSolvedPicture()->getDepth(), PuzzleTree::SOLVED_DEPTH);
    EXPECT_FLOAT_EQ(puzzle->getSolvedPicture()->getOpacity(), 0.0f);
    frames(16);
    EXPECT_FLOAT_EQ(puzzle->getSolvedPicture()->getOpacity(), 1.0f);
    // Finished: a press takes nothing.
    const Point at = tagSprite(puzzle, 0)->getPosition();
    input.moveTo(static_cast<int>(at.x), static_cast<int>(at.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    audio->playing = false;
    frames(1);
    expectCompletedToScene();
}

// A tag between plates 2 and 3 is judged by plate 2 alone.
TEST_F(PuzzleTreeTest, TheFirstPlateATagOverlapsDecidesAndATakenOneRefuses)
{
    PuzzleTree* puzzle = open();
    const Rect two = puzzle->getPlates().plate(2), three = puzzle->getPlates().plate(3),
               seven = puzzle->getPlates().plate(7);
    // Across the gap: 12 pixels into plate 2, the rest reaching into plate 3.
    const int between = two.right - 12 + TAG_W / 2, y = (three.top + three.bottom) / 2;
    ASSERT_GT(between + TAG_W / 2, three.left);
    struct Row {
        const char* what;
        int tag;
        int x, y;
        int plateTaken;  // -1: the tag stays where it was let go
    };
    const Row rows[] = {
        {"across plates 2 and 3 with both free: plate 2", 5, between, y, 2},
        {"across them with plate 2 taken: nowhere, not plate 3", 6, between, y, -1},
        {"touching plate 7's left edge only: nowhere", 7, seven.left - TAG_W / 2, (seven.top + seven.bottom) / 2, -1},
        {"straight onto plate 2, taken: nowhere", 8, (two.left + two.right) / 2, y, -1},
    };
    for (const Row& row : rows) {
        dropAt(puzzle, row.tag, row.x, row.y);
        Sprite* tag = tagSprite(puzzle, row.tag);
        if (row.plateTaken >= 0) {
            EXPECT_EQ(puzzle->getPlates().nameOn(row.plateTaken), TVK::String(PuzzleTree::tagName(row.tag)))
                << row.what;
            continue;
        }
        EXPECT_EQ(tag->getPosition(), Point(static_cast<float>(row.x), static_cast<float>(row.y))) << row.what;
        EXPECT_EQ(tag->getDepth(), PuzzleTree::TAG_DEPTH) << row.what;
        EXPECT_FALSE(puzzle->getMembers().at(row.tag)->bPlaced) << row.what;
    }
    EXPECT_EQ(puzzle->getPlates().nameOn(2), TVK::String(PuzzleTree::tagName(5)));
    EXPECT_TRUE(puzzle->getPlates().nameOn(3).isEmpty());
}

TEST_F(PuzzleTreeTest, PickingAPlacedTagFreesItsPlateAndTheBoardEdgeHoldsIt)
{
    PuzzleTree* puzzle = open();
    dropOnPlate(puzzle, 4, 9);
    ASSERT_EQ(puzzle->getPlates().nameOn(9), TVK::String(PuzzleTree::tagName(4)));
    Sprite* tag = tagSprite(puzzle, 4);
    const Point on = tag->getPosition();
    input.moveTo(static_cast<int>(on.x), static_cast<int>(on.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_EQ(puzzle->getDragged(), tag);
    EXPECT_EQ(tag->getDepth(), PuzzleTree::DRAG_DEPTH);
    EXPECT_TRUE(puzzle->getPlates().nameOn(9).isEmpty());
    // Below the sheet (bottom 500) it stays where it was last.
    input.moveTo(700, 499);
    EXPECT_EQ(tag->getPosition(), Point(700.0f, 499.0f));
    input.moveTo(690, 500);
    EXPECT_EQ(tag->getPosition(), Point(700.0f, 499.0f));
    // Let go beside every plate: the plates stay as they are.
    input.moveTo(BX + 300, BY + 375);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(tag->getPosition(), Point(BX + 300.0f, BY + 375.0f));
    for (int plate = 0; plate < PuzzleTree::MEMBER_COUNT; ++plate)
        EXPECT_TRUE(puzzle->getPlates().nameOn(plate).isEmpty()) << plate;
}

// A release with no tag held (a click on the bare sheet, a press that
// began outside the puzzle) leaves everything as it is.
TEST_F(PuzzleTreeTest, AReleaseWithNothingHeldDoesNothing)
{
    PuzzleTree* puzzle = open();
    input.moveTo(BX + 400, BY + 380);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    input.click(BX + 400, BY + 380);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 0);
    for (int plate = 0; plate < PuzzleTree::MEMBER_COUNT; ++plate)
        EXPECT_TRUE(puzzle->getPlates().nameOn(plate).isEmpty()) << plate;
    // The puzzle still plays.
    dropOnPlate(puzzle, 5, 0);
    EXPECT_EQ(puzzle->getPlates().nameOn(0), TVK::String("anton"));
}

}  // namespace

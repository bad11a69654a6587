// The torn letter: which scraps fit and join (the model), and through input
// the snap onto a fitting scrap, the group moving as one, the desk's edge,
// the sounds of new and repeated joins, and the letter made whole.
#include "pz-tornletter.h"

#include "puzzlefixture.h"

#include "color.h"

#include <utility>
#include <vector>

namespace {

std::vector<int> ints(const TVK::List<int32_t>& list)
{
    std::vector<int> out;
    for (const TVK::ListNode<int32_t>* n = list.getHead(); n; n = n->next)
        out.push_back(n->value);
    return out;
}

// A spanning tree of the fitting edges: (dropped, onto).
const std::pair<int, int> TREE[] = {{10, 0}, {2, 0}, {9, 2}, {7, 9}, {1, 7}, {11, 0},
                                    {6, 0},  {4, 6}, {5, 4}, {3, 5}, {8, 6}};

TEST(ScrapGroupsTest, TheFittingEdgesAreSymmetric)
{
    ScrapGroups groups;
    for (int a = 0; a < ScrapGroups::SCRAP_COUNT; ++a)
        for (const TVK::ListNode<int32_t>* n = groups.neighbours(a).getHead(); n; n = n->next)
            EXPECT_GE(groups.neighbours(n->value).indexOf(a), 0) << a << " lists " << n->value;
    EXPECT_EQ(groups.neighbours(11).size(), 7);
    EXPECT_EQ(groups.neighbours(6).at(4), 8);
}

TEST(ScrapGroupsTest, AGroupFitsThroughAnyOfItsMembers)
{
    ScrapGroups groups;
    const struct {
        int d, k;
        bool fits;
    } alone[] = {{0, 10, true}, {10, 0, true}, {1, 3, false}, {10, 11, false}, {3, 8, true}, {8, 7, false}};
    for (const auto& c : alone)
        EXPECT_EQ(groups.fits(c.d, c.k), c.fits) << c.d << " onto " << c.k;
    // 10 joined with 0: now 10's group fits 11 and 6 through 0, and 11
    // fits the group through 0.
    groups.join(10, 0);
    EXPECT_TRUE(groups.fits(10, 11));
    EXPECT_TRUE(groups.fits(10, 6));
    EXPECT_TRUE(groups.fits(11, 10));
    EXPECT_FALSE(groups.fits(10, 3));
    EXPECT_EQ(ints(groups.members(10)), std::vector<int>({0, 10}));
}

TEST(ScrapGroupsTest, TheLetterIsWholeOnlyAtTheLastJoin)
{
    ScrapGroups groups;
    int joins = 0;
    for (const auto& j : TREE) {
        EXPECT_FALSE(groups.isWhole());
        ASSERT_TRUE(groups.fits(j.first, j.second)) << j.first << " onto " << j.second;
        groups.join(j.first, j.second);
        ++joins;
        EXPECT_EQ(groups.members(0).size(), joins + 1);
    }
    EXPECT_TRUE(groups.isWhole());
    EXPECT_EQ(groups.countJoined(), 12);
}

// Counting list entries took two halves, joined over and over within
// themselves, for a whole letter.
TEST(ScrapGroupsTest, TwoHalvesJoinedOverAndOverAreNotWhole)
{
    ScrapGroups groups;
    const std::pair<int, int> top[] = {{10, 0}, {2, 0}, {9, 2}, {7, 9}, {1, 7}};
    const std::pair<int, int> bottom[] = {{6, 11}, {4, 6}, {5, 4}, {3, 5}, {8, 6}};
    for (int round = 0; round < 4; ++round) {
        for (const auto& j : top)
            groups.join(j.first, j.second);
        for (const auto& j : bottom)
            groups.join(j.first, j.second);
    }
    EXPECT_FALSE(groups.isWhole());
    EXPECT_EQ(groups.members(0).size(), 6);
    EXPECT_EQ(groups.members(11).size(), 6);
    EXPECT_FALSE(groups.sameGroup(0, 11));
    groups.join(11, 0);
    EXPECT_TRUE(groups.isWhole());
}

class PuzzleLetterTest : public PuzzleTest {
protected:
    PuzzleLetterTest()
    {
        // Desk 620 x 590: corner (177, 5). Scrap i a 30-pixel square at
        // (100 + 30 col, 100 + 30 row) of its canvas, four to a row.
        app.cachePicture("c15_letter_bg", 620, 590);
        for (int i = 0; i < PuzzleLetter_15::SCRAP_COUNT; ++i)
            app.cacheImage(TVK::String::format("c15_letter_%d", i + 1),
                           layerPicture(TVK::List<Rect>(scrapRect(i)), 620, 590), true);
    }

    static Rect scrapRect(int i)
    {
        const int c = i % 4, r = i / 4;
        return Rect(100 + 30 * c, 100 + 30 * r, 130 + 30 * c, 130 + 30 * r);
    }

    // Opened, with the scraps laid apart at 120-pixel steps (no two within
    // reach of a snap), their bounds well inside the desk.
    PuzzleLetter_15* open()
    {
        PuzzleLetter_15* letter = launch<PuzzleLetter_15>("c15_letter");
        for (int i = 0; i < PuzzleLetter_15::SCRAP_COUNT; ++i)
            letter->getScraps().at(i)->setPosition(100 + 120 * (i % 4), 120 * (i / 4));
        return letter;
    }

    // Drags scrap d by its own pixels until it stands at the position of
    // scrap k plus the offset.
    void dropNear(PuzzleLetter_15* letter, int d, int k, int dx = 0, int dy = 0, bool release = true)
    {
        const TVK::SmartPtr<Sprite> scrap = letter->getScraps().at(d);
        const Rect b = scrap->getBounds();
        const Point to = letter->getScraps().at(k)->getPosition();
        const Point at = scrap->getPosition();
        input.moveTo(b.left + 3, b.top + 3);
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        input.moveTo(static_cast<int>(b.left + 3 + to.x + dx - at.x), static_cast<int>(b.top + 3 + to.y + dy - at.y));
        if (release)
            input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    }
};

TEST_F(PuzzleLetterTest, ScrapsStartGreyAndScatteredOnTheDesk)
{
    PuzzleLetter_15* letter = launch<PuzzleLetter_15>("c15_letter");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getCorner(), Point(177.0f, 5.0f));
    for (int i = 0; i < PuzzleLetter_15::SCRAP_COUNT; ++i) {
        const Rect b = letter->getScraps().at(i)->getBounds();
        const int cx = b.left + (b.right - b.left) / 2, cy = b.top + (b.bottom - b.top) / 2;
        EXPECT_TRUE(cx >= 250 && cx <= 725 && cy >= 50 && cy <= 550) << i;
        EXPECT_EQ(letter->getScraps().at(i)->getColor(), Color(192, 192, 192, 255));
        EXPECT_EQ(letter->getScraps().at(i)->getDepth(), 1);
    }
}

TEST_F(PuzzleLetterTest, AFittingDropSnapsAndANonFittingOneStays)
{
    PuzzleLetter_15* letter = open();
    // 3 does not fit 1: stays 20 pixels off, above the rest, grey.
    dropNear(letter, 3, 1, 20, 10);
    const TVK::SmartPtr<Sprite> three = letter->getScraps().at(3);
    EXPECT_EQ(three->getPosition(), Point(letter->getScraps().at(1)->getX() + 20.0f,
                                          letter->getScraps().at(1)->getY() + 10.0f));
    EXPECT_EQ(three->getDepth(), 2);
    EXPECT_EQ(three->getColor(), Color(192, 192, 192, 255));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_pickup_paper"), 1);

    // 10 fits 0: snaps onto its position, white, depth 1, lock sound.
    dropNear(letter, 10, 0, 30, -20);
    EXPECT_EQ(letter->getScraps().at(10)->getPosition(), letter->getScraps().at(0)->getPosition());
    EXPECT_EQ(letter->getScraps().at(10)->getDepth(), 1);
    EXPECT_EQ(letter->getScraps().at(10)->getColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(letter->getScraps().at(0)->getColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 1);
    EXPECT_EQ(ints(letter->groupIndices(0)), std::vector<int>({10}));
    EXPECT_EQ(letter->countJoined(), 2);
}

// A fitting scrap snaps when its position ends less than 40 pixels, in a
// straight line, from its partner's; at 40 it stays where it was let go.
TEST_F(PuzzleLetterTest, AFittingScrapSnapsOnlyWithinFortyPixels)
{
    PuzzleLetter_15* letter = open();
    const struct {
        int d, k;  // fitting pairs, each apart from the others
        int dx, dy;
        bool snaps;
    } rows[] = {
        {10, 0, 39, 0, true},  {1, 7, 40, 0, false}, {3, 4, 0, -39, true},
        {8, 5, 24, 32, false},  // 40 in a straight line, 32 on either axis
        {9, 2, 23, 31, true},   // 38.6
    };
    for (const auto& row : rows) {
        dropNear(letter, row.d, row.k, row.dx, row.dy);
        const Point k = letter->getScraps().at(row.k)->getPosition();
        const Point expected = row.snaps ? k : Point(k.x + row.dx, k.y + row.dy);
        EXPECT_EQ(letter->getScraps().at(row.d)->getPosition(), expected) << row.d << " onto " << row.k;
        EXPECT_EQ(letter->getGroups().sameGroup(row.d, row.k), row.snaps) << row.d << " onto " << row.k;
    }
}

// Where two scraps' pictures overlap, a press takes the lower index, even
// when the other lies above it.
TEST_F(PuzzleLetterTest, APressOnOverlappingScrapsTakesTheFirstInIndexOrder)
{
    PuzzleLetter_15* letter = open();
    // Scrap 1's square at (230, 100)-(260, 130); scrap 3's moved to
    // (240, 100)-(270, 130) and raised above it.
    letter->getScraps().at(1)->setPosition(100, 0);
    letter->getScraps().at(3)->setPosition(50, 0);
    letter->getScraps().at(3)->setDepth(2);
    ASSERT_EQ(letter->getScraps().at(3)->getBounds(), Rect(240, 100, 270, 130));
    input.moveTo(250, 115);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(letter->getDragged(), 1);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
}

// Dragging 0 carries 10 along; dropped beside 11 (which fits only through
// 0) the whole group snaps; re-dropping a joined pair joins nothing new.
TEST_F(PuzzleLetterTest, AGroupMovesAndSnapsAsOne)
{
    PuzzleLetter_15* letter = open();
    dropNear(letter, 10, 0);
    dropNear(letter, 0, 11, -15, 25, false);
    EXPECT_EQ(letter->getScraps().at(10)->getPosition(), letter->getScraps().at(0)->getPosition());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    const Point eleven = letter->getScraps().at(11)->getPosition();
    EXPECT_EQ(letter->getScraps().at(0)->getPosition(), eleven);
    EXPECT_EQ(letter->getScraps().at(10)->getPosition(), eleven);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 2);

    // 10 dragged off its own group and back: no new join.
    dropNear(letter, 10, 0, 10, 10);
    const Point moved(eleven.x + 10, eleven.y + 10);
    for (int scrap : {0, 10, 11})
        EXPECT_EQ(letter->getScraps().at(scrap)->getPosition(), moved) << scrap;
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 2);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 1);
    EXPECT_EQ(ints(letter->groupIndices(11)), std::vector<int>({0, 10}));
}

TEST_F(PuzzleLetterTest, TheDeskEdgeStopsTheDraggedScrapAndItsGroup)
{
    PuzzleLetter_15* letter = open();
    dropNear(letter, 6, 0);
    const TVK::SmartPtr<Sprite> zero = letter->getScraps().at(0);
    const Rect b = zero->getBounds();
    input.moveTo(b.left + 2, b.top + 2);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    // Scrap 0's picture left edge to x 175: allowed; one further is not.
    input.moveTo(177, b.top + 2);
    EXPECT_EQ(zero->getBounds().left, 175);
    const Point kept = zero->getPosition();
    input.moveTo(176, b.top + 40);
    EXPECT_EQ(zero->getPosition(), kept);
    EXPECT_EQ(letter->getScraps().at(6)->getPosition(), kept);
    // A right release leaves the drag going.
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    input.moveTo(300, 300);
    EXPECT_EQ(zero->getBounds().left, 298);
    EXPECT_EQ(letter->getScraps().at(6)->getPosition(), zero->getPosition());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
}

TEST_F(PuzzleLetterTest, JoiningAlongTheTreeSolvesAtTheLastDrop)
{
    PuzzleLetter_15* letter = open();
    for (const auto& j : TREE) {
        EXPECT_FALSE(letter->isSolved());
        // Each drop lands a few pixels off the partner's position.
        dropNear(letter, j.first, j.second, 12, -9);
        ASSERT_TRUE(letter->getGroups().sameGroup(j.first, j.second)) << j.first << " onto " << j.second;
    }
    EXPECT_TRUE(letter->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 11);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    // Solved: nothing is picked up any more.
    const Rect b = letter->getScraps().at(0)->getBounds();
    input.drag(b.left + 2, b.top + 2, b.left + 50, b.top + 50);
    EXPECT_EQ(letter->getDragged(), -1);
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

}  // namespace

// The arrows: the board cleared triple by triple through clicks while the
// eighth tiles stay, a wrong triple put back after the check, the rules of
// a pick as a table of click sequences, the alpha threshold of the pixel
// test, removed tiles that cannot be picked again, and a board whose
// needed tile has no pictures.
#include "pz-arrows.h"

#include "puzzlefixture.h"

#include "tvk2/error.h"

#include <string>
#include <vector>

namespace {

const int BOARD_W = 560, BOARD_H = 470;
// The board's corner: the background centred on (487, 300).
const int BOARD_X = 487 - BOARD_W / 2, BOARD_Y = 300 - BOARD_H / 2;
// 0.8 s of checking, in frames (25.6).
const int CHECK_FRAMES = 26;
const int TILE = 50;

// Tile index n of row r on the board: the rows in bands, the tiles in
// reverse order so that the picture order is not the screen order.
Rect tileRect(int row, int index)
{
    const int x = 20 + 64 * (7 - index), y = 40 + 140 * row;
    return Rect(x, y, x + TILE, y + TILE);
}

class PuzzleArrowsTest : public PuzzleTest {
protected:
    // missingRow, missingIndex: a place left without pictures.
    explicit PuzzleArrowsTest(int missingRow = -1, int missingIndex = -1)
    {
        app.cachePicture("c15_arrows_bg", BOARD_W, BOARD_H);
        for (int row = 0; row < ArrowsBoard::ROWS; ++row)
            for (int index = 0; index < ArrowsBoard::TILES; ++index)
                if (row != missingRow || index != missingIndex)
                    cacheTile(row, index);
    }

    void cacheTile(int row, int index)
    {
        const std::string name = PuzzleArrows::tileName(row, index).c_str();
        const Rect r = tileRect(row, index);
        app.cacheImage(name.c_str(), layerPicture(TVK::List<Rect>(r), BOARD_W, BOARD_H), true);
        // The glow reaches a little further than the tile.
        const Rect glow(r.left - 4, r.top - 4, r.right + 4, r.bottom + 4);
        app.cacheImage((name + "_glow").c_str(), layerPicture(TVK::List<Rect>(glow), BOARD_W, BOARD_H), true);
    }

    PuzzleArrows* open() { return launch<PuzzleArrows>("c15_arrows"); }

    void clickTile(int row, int index)
    {
        const Rect r = tileRect(row, index);
        input.click(BOARD_X + (r.left + r.right) / 2, BOARD_Y + (r.top + r.bottom) / 2);
    }
    void clickTriple(int a, int b, int c)
    {
        clickTile(0, a);
        clickTile(1, b);
        clickTile(2, c);
    }
    static std::vector<int> picks(PuzzleArrows* arrows)
    {
        std::vector<int> out;
        for (int row = 0; row < ArrowsBoard::ROWS; ++row)
            out.push_back(arrows->getBoard().pickOf(row));
        return out;
    }
    int locks() { return audio->plays(&app, "sfx_puzzle_piece_lock"); }
};

// Tiles 1 to 7 of every row go in seven triples, three locks each; the
// eighth tiles stay and the puzzle completes. A removed tile's place picks
// nothing any more.
TEST_F(PuzzleArrowsTest, SevenTriplesClearTheBoardThroughClicks)
{
    PuzzleArrows* arrows = open();
    ASSERT_NE(arrows, nullptr);
    for (int index = 0; index < ArrowsBoard::NEEDED; ++index) {
        clickTriple(index, index, index);
        EXPECT_TRUE(arrows->getBoard().isChecking());
        EXPECT_TRUE(arrows->getGlows(1).at(index)->isVisible());
        EXPECT_FALSE(arrows->getTiles(1).at(index)->isVisible());
        frames(CHECK_FRAMES);
        EXPECT_EQ(locks(), 3 * (index + 1));
        if (index + 1 == ArrowsBoard::NEEDED)
            break;
        EXPECT_FALSE(arrows->getBoard().isShown(2, index));
        frames(20);
        EXPECT_FLOAT_EQ(arrows->getGlows(2).at(index)->getOpacity(), 0.0f);
        clickTile(0, index);
        EXPECT_EQ(picks(arrows), (std::vector<int>{-1, -1, -1}));
    }
    for (int row = 0; row < ArrowsBoard::ROWS; ++row)
        EXPECT_TRUE(arrows->getBoard().isShown(row, 7));
    expectCompletedToScene();
}

// Picks 3, 3 and 5 stay lit for the check and then all go back, nothing
// removed.
TEST_F(PuzzleArrowsTest, AWrongTripleGoesBackAfterTheCheck)
{
    PuzzleArrows* arrows = open();
    ASSERT_NE(arrows, nullptr);
    clickTriple(2, 2, 4);
    frames(CHECK_FRAMES - 2);
    EXPECT_EQ(picks(arrows), (std::vector<int>{2, 2, 4}));
    frames(2);
    EXPECT_EQ(picks(arrows), (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(arrows->getTiles(2).at(4)->isVisible());
    EXPECT_FALSE(arrows->getGlows(2).at(4)->isVisible());
    EXPECT_TRUE(arrows->getBoard().isShown(0, 2));
    EXPECT_EQ(locks(), 0);
}

// The picks after a sequence of clicks: (row, index), a glow (row, -2), or
// empty board (-1, -1).
TEST_F(PuzzleArrowsTest, PickRules)
{
    const int GLOW = -2;
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> clicks;
        std::vector<int> picks;
    } cases[] = {
        {"a second tile in a picked row cancels every pick", {{0, 1}, {1, 1}, {0, 4}}, {-1, -1, -1}},
        {"the lit tile clicked again takes back only its pick", {{0, 1}, {1, 3}, {0, GLOW}}, {-1, 3, -1}},
        {"empty board cancels every pick", {{0, 1}, {2, 6}, {-1, -1}}, {-1, -1, -1}},
        {"clicks during the check do nothing", {{0, 1}, {1, 1}, {2, 1}, {0, GLOW}, {-1, -1}}, {1, 1, 1}},
        {"the eighth tile can be picked", {{2, 7}}, {-1, -1, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleArrows* arrows = open();
        ASSERT_NE(arrows, nullptr);
        for (const auto& click : c.clicks) {
            if (click.first < 0)
                input.click(BOARD_X + 5, BOARD_Y + 5);
            else if (click.second == GLOW)
                // The glow's rim, outside the tile under it.
                input.click(BOARD_X + tileRect(click.first, arrows->getBoard().pickOf(click.first)).left - 2,
                            BOARD_Y + tileRect(click.first, arrows->getBoard().pickOf(click.first)).top + 5);
            else
                clickTile(click.first, click.second);
        }
        EXPECT_EQ(picks(arrows), c.picks);
        arrows->endMode();
        frames(1);
    }
}

// A click on a tile's pixels of alpha 128 or less picks nothing; above it
// picks the tile.
TEST_F(PuzzleArrowsTest, FaintPixelsDoNotPick)
{
    const Rect r = tileRect(0, 2);
    TVK::SmartPtr<Image> picture = app.createImage(r.getWidth(), r.getHeight(), true);
    TVK::SmartPtr<Image> half = app.createImage(r.getWidth() / 2, r.getHeight(), true);
    half->fill(Color(150, 110, 60, 128));
    picture->copyFrom(half.get(), 0, 0);
    half->fill(Color(150, 110, 60, 129));
    picture->copyFrom(half.get(), r.getWidth() / 2, 0);
    picture->setCanvas(r.left, r.top, BOARD_W, BOARD_H);
    app.cacheImage(PuzzleArrows::tileName(0, 2).c_str(), picture, true);

    PuzzleArrows* arrows = open();
    ASSERT_NE(arrows, nullptr);
    input.click(BOARD_X + r.left + 5, BOARD_Y + r.top + 5);
    EXPECT_EQ(arrows->getBoard().pickOf(0), -1);
    input.click(BOARD_X + r.right - 5, BOARD_Y + r.top + 5);
    EXPECT_EQ(arrows->getBoard().pickOf(0), 2);
}

class PuzzleArrowsEighthMissingTest : public PuzzleArrowsTest {
protected:
    PuzzleArrowsEighthMissingTest() : PuzzleArrowsTest(1, 7) {}
};

class PuzzleArrowsNeededMissingTest : public PuzzleArrowsTest {
protected:
    PuzzleArrowsNeededMissingTest() : PuzzleArrowsTest(1, 3) {}
};

// The eighth tile never has to go: without its pictures its place is
// simply empty.
TEST_F(PuzzleArrowsEighthMissingTest, ItsPlaceIsEmpty)
{
    PuzzleArrows* arrows = open();
    ASSERT_NE(arrows, nullptr);
    EXPECT_FALSE(arrows->getBoard().isShown(1, 7));
    EXPECT_TRUE(arrows->getBoard().isShown(0, 7));
}

// A needed tile without its pictures would leave a board nobody can clear:
// the puzzle refuses to open, naming the picture.
TEST_F(PuzzleArrowsNeededMissingTest, ItIsAClearError)
{
    try {
        open();
        ADD_FAILURE() << "opened without c15_arrows_4b";
    } catch (const TVK::ResourceException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("c15_arrows_4b"), std::string::npos) << e.getMessage();
    }
}

}  // namespace

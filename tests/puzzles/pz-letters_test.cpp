// The letter-swap puzzles: the shared row rule, each puzzle won through
// clicks by swaps into its word, and their own locking rules, hit tests,
// sounds and refusals.
#include "lettertile.h"
#include "pz-belmarin.h"
#include "pz-key.h"
#include "pz-letterswap.h"
#include "pz-winelabels.h"

#include "puzzlefixture.h"
#include "dvhelpers.h"
#include "puzzlelauncher.h"

#include "tvk2/error.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Half a second is sixteen frames; one more ends the swap for certain.
const int SWAP_FRAMES = 17;
const int KEY_W = 25, KEY_H = 36, SWAP_W = 44, SWAP_H = 56, LABEL_W = 38, LABEL_H = 54, BEL_H = 56;
// A transparent border this wide around every name and label tile.
const int EDGE = 3;

int belWidth(char letter)
{
    return letter == 'm' ? 54 : letter == 'i' ? 30 : 44;
}

TVK::List<TVK::String> lettersOf(const char* word)
{
    TVK::List<TVK::String> letters;
    for (const char* c = word; *c; ++c)
        letters.append(TVK::String::format("%c", *c));
    return letters;
}

// The letters the swap puzzle's test maker hands over.
TVK::List<TVK::String> g_letters;

SuspendableMode* makeWithTestLetters(const PuzzleLaunch&, bool* doneFlag)
{
    return new PuzzleLetterSwap(doneFlag, "c11_letters", g_letters);
}

class LetterPuzzleTest : public PuzzleTest {
protected:
    LetterPuzzleTest()
    {
        app.cachePicture("c07_key_bg", 560, 360);
        for (char c : std::string("abekmnorst"))
            for (const char* look : {"_n", "_h", "_l"})
                app.cachePicture(std::string("c07_key") + c + look, KEY_W, KEY_H, Color(150, 110, 60, 255), true);
        app.cachePicture("c11_letters_base", 584, 240);
        for (char c : std::string("acde"))
            for (const char* look : {"", "_o"})
                app.cachePicture(std::string("c11_letters_") + c + look, SWAP_W, SWAP_H, Color(240, 230, 200, 255),
                                 true);
        app.cachePicture("c13_belmarin_bg", 580, 420);
        for (char c : std::string("belmarin"))
            for (const char* look : {"", "_h", "_l"})
                app.cacheImage((std::string("c13_belmarin_letter_") + c + look).c_str(),
                               edgedPicture(belWidth(c), BEL_H), true);
        app.cachePicture("c13_winelabels_bg", 610, 440);
        for (int i = 1; i <= 12; ++i)
            for (const char* look : {"", "_h", "_l"})
                app.cacheImage(TVK::String::format("c13_winelabels_%d%s", i, look), edgedPicture(LABEL_W, LABEL_H),
                               true);
    }

    // A whole picture, opaque but for a transparent border, untrimmed as
    // the art is: its picture rectangle holds the border.
    TVK::SmartPtr<Image> edgedPicture(int w, int h)
    {
        TVK::SmartPtr<Image> picture = app.createImage(w, h, true);
        TVK::SmartPtr<Image> inner = app.createImage(w - 2 * EDGE, h - 2 * EDGE, true);
        inner->fill(Color(150, 110, 60, 255));
        picture->copyFrom(inner.get(), EDGE, EDGE);
        return picture;
    }

    void clickAt(const Point& p, int button = SdlInput::LEFT)
    {
        input.click(static_cast<int>(p.x), static_cast<int>(p.y), button);
    }

    static Point keyTile(int i) { return Point(328.0f + 26 * i + KEY_W / 2, 272.0f + KEY_H / 2); }
    static Point swapTile(PuzzleLetterSwap* p, int i) { return p->tilePosition(i) + Point(SWAP_W / 2, SWAP_H / 2); }
    // The centre of the name tile now in the slot.
    static Point belTile(PuzzleBelmarin* p, int slot) { return p->getLetters().at(slot).getPosition(); }
    static Point labelTile(int slot)
    {
        return PuzzleWineLabels::tilePosition(slot) + Point(LABEL_W / 2, LABEL_H / 2);
    }
};

TEST(LetterRowTest, RefusesLettersThatCannotSpellTheWordAndSwapsOnlyFreePlaces)
{
    const struct {
        const char* letters;
        const char* target;
        const char* problem;
    } bad[] = {{"addadecad", "addadecade", "9 letters"}, {"addadecadx", "addadecade", "cannot spell"}};
    for (const auto& c : bad) {
        try {
            LetterRow row(c.letters, c.target, "c11_letters");
            ADD_FAILURE() << c.letters;
        } catch (const TVK::BadParmException& e) {
            EXPECT_NE(std::string(e.getMessage()).find("c11_letters"), std::string::npos) << e.getMessage();
            EXPECT_NE(std::string(e.getMessage()).find(c.problem), std::string::npos) << e.getMessage();
        }
    }

    LetterRow row("ba", "ab", "test");
    EXPECT_FALSE(row.canSwap(0, 0));
    EXPECT_FALSE(row.canSwap(0, 2));
    row.lock(1);
    EXPECT_FALSE(row.swap(0, 1));
    EXPECT_EQ(row.letters(), "ba");
}

TEST(LetterRowTest, TheSuggestedSwapsReachEveryWordWithoutTouchingRightPlaces)
{
    const struct {
        const char* start;
        const char* target;
    } words[] = {{"bmasrtoaenak", "toarnambeaks"},
                 {"ddadaeedac", "addadecade"},
                 {"lirbanem", "belmarin"},
                 {"madconmenend", "condemnedman"}};
    for (const auto& w : words) {
        LetterRow row(w.start, w.target, "test");
        int swaps = 0;
        for (std::pair<int32_t, int32_t> s = row.nextSwap(); s.first >= 0; s = row.nextSwap()) {
            EXPECT_FALSE(row.matches(s.first) || row.matches(s.second)) << w.start;
            ASSERT_TRUE(row.swap(s.first, s.second));
            ASSERT_LT(++swaps, row.size()) << w.start;
        }
        EXPECT_TRUE(row.isSolved()) << w.start;
    }
}

struct LetterCase {
    const char* id;
    std::function<PuzzleMode*()> open;
    std::function<const LetterRow&(PuzzleMode*)> row;
    std::function<Point(PuzzleMode*, int)> tile;
};

class LetterCasesTest : public LetterPuzzleTest {
protected:
    std::vector<LetterCase> cases()
    {
        return {
            {"c07_key", [&] { return launch<PuzzleKey>("c07_key"); },
             [](PuzzleMode* p) -> const LetterRow& { return static_cast<PuzzleKey*>(p)->getRow(); },
             [](PuzzleMode*, int i) { return keyTile(i); }},
            {"c11_letters", [&] { return launch<PuzzleLetterSwap>("c11_letters"); },
             [](PuzzleMode* p) -> const LetterRow& { return static_cast<PuzzleLetterSwap*>(p)->getRow(); },
             [](PuzzleMode* p, int i) { return swapTile(static_cast<PuzzleLetterSwap*>(p), i); }},
            {"c13_belmarin", [&] { return launch<PuzzleBelmarin>("c13_belmarin"); },
             [](PuzzleMode* p) -> const LetterRow& { return static_cast<PuzzleBelmarin*>(p)->getRow(); },
             [](PuzzleMode* p, int i) { return belTile(static_cast<PuzzleBelmarin*>(p), i); }},
            {"c13_winelabels", [&] { return launch<PuzzleWineLabels>("c13_winelabels"); },
             [](PuzzleMode* p) -> const LetterRow& { return static_cast<PuzzleWineLabels*>(p)->getRow(); },
             [](PuzzleMode*, int i) { return labelTile(i); }},
        };
    }
    // Clicks the row's suggested swaps, each waited out, until only the
    // last is left (lastToo: that one as well).
    void swapAlong(const LetterCase& c, PuzzleMode* puzzle, bool lastToo)
    {
        int swaps = 0;
        for (std::pair<int32_t, int32_t> s = c.row(puzzle).nextSwap(); s.first >= 0; s = c.row(puzzle).nextSwap()) {
            ASSERT_FALSE(puzzle->isSolved());
            std::string after = c.row(puzzle).letters();
            std::swap(after[s.first], after[s.second]);
            if (!lastToo && after == c.row(puzzle).target())
                return;
            clickAt(c.tile(puzzle, s.first));
            clickAt(c.tile(puzzle, s.second));
            ASSERT_EQ(c.row(puzzle).letters(), after) << "swap " << s.first << "-" << s.second;
            frames(SWAP_FRAMES);
            ASSERT_LT(++swaps, 12);
        }
    }
};

// Each puzzle through the launcher, won by clicking pairs of tiles.
TEST_F(LetterCasesTest, EachPuzzleIsWonBySwapsIntoItsWord)
{
    for (const LetterCase& c : cases()) {
        SCOPED_TRACE(c.id);
        PuzzleMode* puzzle = c.open();
        ASSERT_NE(puzzle, nullptr);
        const int stings = audio->plays(&app, "sfx_puzzle_solved_sting");
        swapAlong(c, puzzle, true);
        EXPECT_EQ(c.row(puzzle).letters(), c.row(puzzle).target());
        EXPECT_TRUE(puzzle->isSolved());
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), stings + 1);
        expectCompletedToScene();
    }
}

// The solved name locks every tile, the a that started right and was never
// swapped among them.
TEST_F(LetterCasesTest, TheSolvedNameLocksAllItsTiles)
{
    const LetterCase c = cases()[2];
    ASSERT_STREQ(c.id, "c13_belmarin");
    PuzzleBelmarin* bel = dynamic_cast<PuzzleBelmarin*>(c.open());
    ASSERT_NE(bel, nullptr);
    swapAlong(c, bel, true);
    ASSERT_TRUE(bel->PuzzleMode::isSolved());
    for (int i = 0; i < 8; ++i) {
        const PzBelLetter& tile = bel->getLetters().at(i);
        EXPECT_TRUE(tile.pLocked->isVisible()) << i;
        EXPECT_FALSE(tile.pNormal->isVisible()) << i;
        EXPECT_FALSE(tile.pHighlighted->isVisible()) << i;
    }
}

// The clock running out in the frame that ends the last swap ends the
// puzzle as timed out; it is not solved after its end as well.
TEST_F(LetterCasesTest, TheLastSwapEndingAsTimeRunsOutDoesNotSolve)
{
    for (const LetterCase& c : cases()) {
        SCOPED_TRACE(c.id);
        scene->notes.clear();
        PuzzleMode* puzzle = c.open();
        ASSERT_NE(puzzle, nullptr);
        swapAlong(c, puzzle, false);
        const std::pair<int32_t, int32_t> last = c.row(puzzle).nextSwap();
        const int stings = audio->plays(&app, "sfx_puzzle_solved_sting");
        clickAt(c.tile(puzzle, last.first));
        clickAt(c.tile(puzzle, last.second));
        // The swap ends in its sixteenth frame, when the clock falls below 0.
        g_fCaseClock = 15.5f * SUBMODE_FRAME;
        frames(SWAP_FRAMES);
        EXPECT_EQ(app.getTopMode(), scene);
        EXPECT_TRUE(scene->notes.empty());
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), stings);
        g_fCaseClock = 900.0f;
    }
}

TEST_F(LetterPuzzleTest, KeyLocksSwappedTilesOnTheirPlacesAndAllAtTheEnd)
{
    PuzzleKey* key = launch<PuzzleKey>("c07_key");
    // bmasrtoaenak -> toarnambeaks: 2 and 8 start right but stay free.
    EXPECT_FALSE(key->getTiles().at(2).isLocked());
    EXPECT_FALSE(key->getTiles().at(8).isLocked());

    // Beside the tiles with nothing picked: nothing.
    input.click(250, 150);
    EXPECT_EQ(key->getSelectionState(), PuzzleKey::STATE_IDLE);
    // b (0) and t (5): t lands right and locks, b does not.
    clickAt(keyTile(0));
    EXPECT_TRUE(key->getTiles().at(0).isHighlightedVisible());
    clickAt(keyTile(5));
    EXPECT_EQ(key->getSelectionState(), PuzzleKey::STATE_SWAPPING);
    // A click while the tiles glide is ignored.
    clickAt(keyTile(3));
    EXPECT_EQ(key->getFirstSelected(), 0);
    frames(SWAP_FRAMES);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 1);
    EXPECT_TRUE(key->getTiles().at(0).isLocked());
    EXPECT_FALSE(key->getTiles().at(5).isLocked());
    EXPECT_EQ(key->getTiles().at(0).cLetter, 't');
    EXPECT_EQ(key->getSelectionState(), PuzzleKey::STATE_IDLE);

    // A locked tile clicked while another is picked drops the pick.
    clickAt(keyTile(3));
    clickAt(keyTile(0));
    EXPECT_EQ(key->getSelectionState(), PuzzleKey::STATE_IDLE);
    EXPECT_TRUE(key->getTiles().at(3).isNormalVisible());
    // The right button does nothing.
    clickAt(keyTile(3), SdlInput::RIGHT);
    EXPECT_EQ(key->getSelectionState(), PuzzleKey::STATE_IDLE);

    // Two equal letters (a at 2 and 7) still swap, and 2, right before,
    // locks now that it took part.
    clickAt(keyTile(2));
    clickAt(keyTile(7));
    EXPECT_EQ(key->getSelectionState(), PuzzleKey::STATE_SWAPPING);
    frames(SWAP_FRAMES);
    EXPECT_TRUE(key->getTiles().at(2).isLocked());
    EXPECT_FALSE(key->getTiles().at(7).isLocked());
    EXPECT_FALSE(key->getTiles().at(8).isLocked());

    // The rest of the word, never touching 8 (e, right from the start): it
    // stays free until the last swap makes the word, then every tile locks.
    const std::pair<int, int> rest[] = {{1, 6}, {3, 4}, {4, 9}, {5, 7}, {9, 10}, {10, 11}};
    for (const auto& s : rest) {
        EXPECT_FALSE(key->getTiles().at(8).isLocked());
        EXPECT_FALSE(key->isSolved());
        clickAt(keyTile(s.first));
        clickAt(keyTile(s.second));
        frames(SWAP_FRAMES);
    }
    std::string word;
    for (int i = 0; i < 12; ++i) {
        word += key->getTiles().at(i).cLetter;
        EXPECT_TRUE(key->getTiles().at(i).isLocked()) << i;
    }
    EXPECT_EQ(word, "toarnambeaks");
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
}

TEST_F(LetterPuzzleTest, LetterSwapLocksRightPlacesGreyAndTakesAnyButtonsRelease)
{
    PuzzleLetterSwap* swap = launch<PuzzleLetterSwap>("c11_letters");
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->getOrigin(), Point(195.0f, 180.0f));
    // ddadaeedac: places 1 and 5 are right from the start.
    for (int i = 0; i < PuzzleLetterSwap::TILE_COUNT; ++i) {
        EXPECT_EQ(swap->getRow().isLocked(i), i == 1 || i == 5) << i;
        EXPECT_EQ(swap->getTiles().at(i)->getColor().red, i == 1 || i == 5 ? 192 : 255) << i;
    }
    // A locked tile and the gap between tiles do nothing.
    clickAt(swapTile(swap, 1));
    input.click(195 + 170, 314);
    EXPECT_EQ(swap->getSelectedPlace(), -1);
    // The right button picks and puts down as well.
    clickAt(swapTile(swap, 0), SdlInput::RIGHT);
    EXPECT_EQ(swap->getSelectedPlace(), 0);
    EXPECT_EQ(swap->getTiles().at(0)->getImage(), app.getImage("c11_letters_d_o"));
    clickAt(swapTile(swap, 0), SdlInput::RIGHT);
    EXPECT_EQ(swap->getSelectedPlace(), -1);
    EXPECT_EQ(swap->getTiles().at(0)->getImage(), app.getImage("c11_letters_d"));

    // Two d's (0 and 3) swap and animate; neither matches, so nothing locks.
    clickAt(swapTile(swap, 0));
    clickAt(swapTile(swap, 3));
    EXPECT_EQ(swap->getSwapState(), PuzzleLetterSwap::STATE_SWAPPING);
    clickAt(swapTile(swap, 2));
    EXPECT_EQ(swap->getSelectedPlace(), -1);
    frames(SWAP_FRAMES);
    EXPECT_EQ(swap->getSwapState(), PuzzleLetterSwap::STATE_IDLE);
    EXPECT_FALSE(swap->getRow().isLocked(0));
    EXPECT_EQ(swap->getTiles().at(3)->getPosition(), swap->tilePosition(3));
    EXPECT_EQ(swap->getTiles().at(3)->getImage(), app.getImage("c11_letters_d"));
    // a (2) into place 0 locks both places it fills right: 0 gets "a", 2 "d".
    clickAt(swapTile(swap, 2));
    clickAt(swapTile(swap, 0));
    frames(SWAP_FRAMES);
    EXPECT_TRUE(swap->getRow().isLocked(0));
    EXPECT_TRUE(swap->getRow().isLocked(2));
    EXPECT_EQ(swap->getLetters().at(0), TVK::String("a"));
}

TEST_F(LetterPuzzleTest, LetterSwapFromTheSheetSolvesARightOrderAtOnceAndRefusesABadCount)
{
    g_letters = lettersOf("addadecade");
    const PuzzleMaker old = replacePuzzleMaker("c11_letters", makeWithTestLetters);
    PuzzleLetterSwap* swap = launch<PuzzleLetterSwap>("c11_letters");
    replacePuzzleMaker("c11_letters", old);
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->getSwapState(), PuzzleLetterSwap::STATE_SOLVED);
    EXPECT_TRUE(swap->isSolved());
    expectCompletedToScene();

    // A sheet that collected nine letters, or a word that is no letter.
    bool done = false;
    EXPECT_THROW(PuzzleLetterSwap(&done, "c11_letters", lettersOf("addadecad")), TVK::BadParmException);
    TVK::List<TVK::String> letters = lettersOf("addadecade");
    letters.set(4, "dd");
    EXPECT_THROW(PuzzleLetterSwap(&done, "c11_letters", letters), TVK::BadParmException);
}

TEST_F(LetterPuzzleTest, NameRowClosesUpAfterASwapAndLocksOnlySwappedTiles)
{
    PuzzleBelmarin* bel = launch<PuzzleBelmarin>("c13_belmarin");
    ASSERT_NE(bel, nullptr);
    // lirbanem laid out from 332: l is 44 wide, so its centre is 332 + 28.
    EXPECT_EQ(belTile(bel, 0), Point(360.0f, 391.0f));
    // A transparent corner of a tile's picture still takes the tile.
    const Point corner = belTile(bel, 0) - Point(belWidth('l') / 2 - 1, BEL_H / 2 - 1);
    clickAt(corner);
    EXPECT_EQ(bel->getFirstIndex(), 0);
    clickAt(corner);
    EXPECT_EQ(bel->getSwapState(), PuzzleBelmarin::READY);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 1);

    // Narrow i (1) swapped with wide m (7): the tiles between move left by
    // the difference, and each keeps its own y.
    const Point r = belTile(bel, 2);
    clickAt(belTile(bel, 1));
    clickAt(belTile(bel, 7));
    frames(SWAP_FRAMES);
    EXPECT_EQ(bel->getRow().letters(), "lmrbanei");
    EXPECT_EQ(belTile(bel, 2), r + Point(static_cast<float>(belWidth('m') - belWidth('i')), 0.0f));
    EXPECT_EQ(belTile(bel, 1).y, 395.0f);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), 1);
    // The a at slot 4 started right and stays free; nothing matched.
    for (int i = 0; i < PuzzleBelmarin::TILE_COUNT; ++i)
        EXPECT_FALSE(bel->getLetters().at(i).isLocked()) << i;
    // b (3) to slot 0 locks at the swap itself.
    clickAt(belTile(bel, 0));
    clickAt(belTile(bel, 3));
    EXPECT_TRUE(bel->getLetters().at(0).isLocked());
    EXPECT_FALSE(bel->getLetters().at(3).isLocked());
}

TEST_F(LetterPuzzleTest, WineLabelsKeepTheEighthFreeUntilASwapTouchesIt)
{
    PuzzleWineLabels* wine = launch<PuzzleWineLabels>("c13_winelabels");
    ASSERT_NE(wine, nullptr);
    EXPECT_EQ(PuzzleWineLabels::tilePosition(3), Point(235.0f + 132 + 8, 299.0f));
    // A label's transparent corner is not the label.
    clickAt(PuzzleWineLabels::tilePosition(0) + Point(1, 1));
    EXPECT_EQ(wine->getSwapState(), PuzzleWineLabels::READY);

    // madconmenend: c (3) to slot 0 and m back; then the pass locks c and
    // every other matching label, but not the eighth (e, right from the
    // start), and the swap's end itself is silent.
    const int places = audio->plays(&app, "sfx_puzzle_piece_place");
    clickAt(labelTile(0));
    clickAt(labelTile(3));
    frames(SWAP_FRAMES);
    EXPECT_TRUE(wine->getLetters().at(0).isLocked());
    EXPECT_FALSE(wine->getLetters().at(7).isLocked());
    EXPECT_FALSE(wine->isSlotSevenTouched());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), places);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 1);
    // A click on a locked label puts a picked one down, with the sound.
    clickAt(labelTile(1));
    clickAt(labelTile(0));
    EXPECT_EQ(wine->getSwapState(), PuzzleWineLabels::READY);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), places + 1);
    // Slot 7 swapped with an equal e (9) locks both at the swap's end.
    clickAt(labelTile(7));
    clickAt(labelTile(9));
    EXPECT_EQ(wine->getSwapState(), PuzzleWineLabels::SWAPPING);
    frames(SWAP_FRAMES);
    EXPECT_TRUE(wine->isSlotSevenTouched());
    EXPECT_TRUE(wine->getLetters().at(7).isLocked());
    // The locked picture stands 2 pixels right and down.
    EXPECT_EQ(wine->getLetters().at(7).pLocked->getPosition(), PuzzleWineLabels::tilePosition(7) + Point(2, 2));
    // Resting and locked labels are aged; a picked one is white.
    for (int i : {0, 7, 11}) {
        EXPECT_EQ(wine->getLetters().at(i).pNormal->getColor(), Color(229, 229, 229, 255)) << i;
        EXPECT_EQ(wine->getLetters().at(i).pLocked->getColor(), Color(229, 229, 229, 255)) << i;
        EXPECT_EQ(wine->getLetters().at(i).pHighlighted->getColor(), Color(255, 255, 255, 255)) << i;
    }
}

}  // namespace

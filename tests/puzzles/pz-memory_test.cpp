// The memory puzzles: both tables cleared pair by pair through clicks, each
// face dealt twice; the bottles' covers taken off and put back on a miss,
// on empty table and on the same card; the goblets' doors sliding open and
// shut with the judging waiting for the second door, a door turned round
// half-way, clicks refused while pairs are judged or doors move, and a
// time-out during the last pair's judging.
#include "pz-bottles.h"
#include "pz-goblets.h"

#include "puzzlefixture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const int CARD_W = 66, CARD_H = 136;
const int DOOR_W = 110, DOOR_H = 110;
// 1.0 s of judging and 0.5 s of a door, in frames.
const int JUDGE_FRAMES = 32;
const int DOOR_FRAMES = 16;

// The bottles dealt from a generator of the test's choosing.
class SeededBottles : public PuzzleBottles {
public:
    SeededBottles(bool* doneFlag, uint32_t seed) : PuzzleBottles(doneFlag, "c13_bottles") { m_shuffleRandom.seed(seed); }
};

class PuzzleMemoryTest : public PuzzleTest {
protected:
    PuzzleMemoryTest()
    {
        app.cachePicture("c13_bottle_bottom", 610, 490);
        app.cachePicture("c13_blank_bottle", CARD_W, CARD_H, Color(150, 110, 60, 255), true);
        for (int i = 1; i <= 12; ++i)
            app.cachePicture("c13_bottle" + std::to_string(i), CARD_W, CARD_H, Color(40, 90, 40, 255), true);
        app.cachePicture("c10_goblets", 604, 510);
        app.cachePicture("c10_goblets_frame", 604, 510, Color(90, 50, 20, 255), true);
        app.cachePicture("c10_goblets_door", DOOR_W, DOOR_H, Color(150, 110, 60, 255), true);
        for (int i = 1; i <= 10; ++i)
            app.cachePicture("c10_goblet" + std::to_string(i) + "_a", 96, 100, Color(200, 170, 60, 255), true);
    }

    // The middle of a card's hit area.
    static Point centre(PuzzleMemory* puzzle, int card)
    {
        const Rect r = puzzle->getCards().at(card)->back->getBounds();
        return Point(static_cast<float>((r.left + r.right) / 2), static_cast<float>((r.top + r.bottom) / 2));
    }
    void clickCard(PuzzleMemory* puzzle, int card)
    {
        const Point p = centre(puzzle, card);
        input.click(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The table positions of each face.
    static std::map<std::string, std::vector<int>> pairsOf(PuzzleMemory* puzzle)
    {
        std::map<std::string, std::vector<int>> pairs;
        for (int i = 0; i < puzzle->getTable().size(); ++i)
            pairs[puzzle->getTable().name(i).c_str()].push_back(i);
        return pairs;
    }
    // Two cards of different faces.
    static std::pair<int, int> missOf(PuzzleMemory* puzzle)
    {
        for (int i = 1; i < puzzle->getTable().size(); ++i)
            if (puzzle->getTable().name(i) != puzzle->getTable().name(0))
                return {0, i};
        return {0, 0};
    }
    // Frames until the table is idle again (or solved), at most five seconds.
    void settle(PuzzleMemory* puzzle)
    {
        for (int i = 0; i < 160 && puzzle->getTable().getState() != MemoryTable::IDLE &&
                        puzzle->getTable().getState() != MemoryTable::SOLVED;
             ++i)
            frames(1);
    }
    int slides() { return audio->plays(&app, "sfx_puzzle_piece_slide"); }
    int locks() { return audio->plays(&app, "sfx_puzzle_piece_lock"); }
    // The part of the door picture still in view.
    static int doorShown(PuzzleMemory* puzzle, int card)
    {
        return puzzle->getCards().at(card)->back->getImage()->getPictureWidth();
    }
};

// Every face twice, each pair clicked in turn until the table is empty:
// one lock a pair, the faces fading, and the scene hears of the completion.
TEST_F(PuzzleMemoryTest, BothTablesAreClearedPairByPairThroughClicks)
{
    const struct {
        const char* id;
        int pictures;
    } cases[] = {{"c13_bottles", 12}, {"c10_goblets", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        scene->notes.clear();
        const int locksBefore = locks();
        PuzzleMemory* puzzle = launch<PuzzleMemory>(c.id);
        ASSERT_NE(puzzle, nullptr);
        const auto pairs = pairsOf(puzzle);
        ASSERT_EQ(static_cast<int>(pairs.size()), c.pictures);
        for (const auto& pair : pairs)
            ASSERT_EQ(pair.second.size(), 2u) << pair.first;

        int found = 0;
        for (const auto& pair : pairs) {
            clickCard(puzzle, pair.second[0]);
            frames(1);
            clickCard(puzzle, pair.second[1]);
            frames(1);
            settle(puzzle);
            EXPECT_EQ(puzzle->getTable().getPairsFound(), ++found);
            if (found < c.pictures) {
                EXPECT_TRUE(puzzle->getCards().at(pair.second[0])->found);
                frames(20);
                EXPECT_FLOAT_EQ(puzzle->getCards().at(pair.second[1])->face->getOpacity(), 0.0f);
                // A found card is no card: the click turns nothing.
                clickCard(puzzle, pair.second[0]);
                frames(1);
                EXPECT_EQ(puzzle->getTable().getState(), MemoryTable::IDLE);
            }
        }
        EXPECT_TRUE(puzzle->allPairsFound());
        EXPECT_EQ(locks() - locksBefore, c.pictures);
        expectCompletedToScene();
    }
}

// Backgrounds 610 x 490 and 604 x 510 put the corners at (182, 55) and
// (185, 45); the faces lie with no offset from the backs.
TEST_F(PuzzleMemoryTest, TheCardsAreLaidOnEachTablesGrid)
{
    const struct {
        const char* id;
        int position;
        Point at;
    } cases[] = {
        {"c13_bottles", 0, Point(207.0f, 80.0f)},   {"c13_bottles", 1, Point(277.0f, 80.0f)},
        {"c13_bottles", 9, Point(277.0f, 230.0f)},  {"c13_bottles", 23, Point(697.0f, 380.0f)},
        {"c10_goblets", 0, Point(257.0f, 170.0f)},  {"c10_goblets", 1, Point(372.0f, 170.0f)},
        {"c10_goblets", 6, Point(372.0f, 290.0f)},  {"c10_goblets", 19, Point(717.0f, 530.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.position));
        PuzzleMemory* puzzle = launch<PuzzleMemory>(c.id);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getCards().at(c.position)->face->getPosition(), c.at);
        puzzle->endMode();
        frames(1);
    }
}

// Unshuffled, every position would hold the same face in every deal.
TEST_F(PuzzleMemoryTest, TheDealIsShuffled)
{
    std::vector<std::set<std::string>> faces(24);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        bool done = false;
        SeededBottles* bottles = new SeededBottles(&done, seed);
        bottles->init(scene, "c13_bottles", nullptr);
        push(bottles);
        ASSERT_EQ(app.getTopMode(), bottles);
        for (int position = 0; position < 24; ++position)
            faces[position].insert(bottles->getCards().at(position)->name.c_str());
        bottles->endMode();
        frames(1);
    }
    for (int position = 0; position < 24; ++position)
        EXPECT_GE(faces[position].size(), 4u) << position;
}

// Bottles: the covers come off at once; a miss puts both back after 1.0 s
// with the slide sound; empty table or the same card again puts the first
// back; clicks while a pair is judged are refused.
TEST_F(PuzzleMemoryTest, BottlesCoversComeOffAndGoBack)
{
    PuzzleBottles* bottles = launch<PuzzleBottles>("c13_bottles");
    ASSERT_NE(bottles, nullptr);
    const auto miss = missOf(bottles);
    const auto back = [&](int card) { return bottles->getCards().at(card)->back->isVisible(); };
    const auto emptyTable = [&] {
        input.click(static_cast<int>(bottles->getBackgroundPosition().x) + 5,
                    static_cast<int>(bottles->getBackgroundPosition().y) + 5);
    };

    int s = slides();
    clickCard(bottles, miss.first);
    EXPECT_FALSE(back(miss.first));
    emptyTable();
    EXPECT_TRUE(back(miss.first));
    clickCard(bottles, miss.first);
    clickCard(bottles, miss.first);
    EXPECT_TRUE(back(miss.first));
    EXPECT_EQ(bottles->getTable().getState(), MemoryTable::IDLE);
    EXPECT_EQ(slides() - s, 4);

    clickCard(bottles, miss.first);
    clickCard(bottles, miss.second);
    EXPECT_FALSE(back(miss.first));
    EXPECT_FALSE(back(miss.second));
    EXPECT_EQ(bottles->getTable().getState(), MemoryTable::JUDGING);
    const int third = miss.second + 1 < 24 ? miss.second + 1 : 1;
    clickCard(bottles, third);
    EXPECT_TRUE(back(third));
    frames(JUDGE_FRAMES - 1);
    EXPECT_FALSE(back(miss.first));
    frames(1);
    EXPECT_TRUE(back(miss.first));
    EXPECT_TRUE(back(miss.second));
    EXPECT_EQ(bottles->getTable().getState(), MemoryTable::IDLE);
    EXPECT_EQ(bottles->getTable().getPairsFound(), 0);
    EXPECT_EQ(locks(), 0);
}

// Goblets: a door takes 0.5 s to open and the judging starts only when the
// second is fully open; after a miss both slide shut and clicks wait for
// them; empty table leaves the first door open.
TEST_F(PuzzleMemoryTest, GobletsDoorsSlideOpenAndShutOnAMiss)
{
    PuzzleGoblets* goblets = launch<PuzzleGoblets>("c10_goblets");
    ASSERT_NE(goblets, nullptr);
    const auto miss = missOf(goblets);
    const MemoryTable& table = goblets->getTable();
    const Rect hitArea = goblets->getCards().at(miss.first)->back->getCanvasBounds();
    EXPECT_EQ(doorShown(goblets, miss.first), DOOR_W);

    clickCard(goblets, miss.first);
    frames(DOOR_FRAMES / 2);
    EXPECT_EQ(doorShown(goblets, miss.first), DOOR_W / 2);
    // Slid into the frame on the left, the hit area unchanged.
    EXPECT_EQ(goblets->getCards().at(miss.first)->back->getCanvasBounds(), hitArea);
    input.click(static_cast<int>(goblets->getBackgroundPosition().x) + 3,
                static_cast<int>(goblets->getBackgroundPosition().y) + 3);
    EXPECT_EQ(table.getState(), MemoryTable::ONE_SHOWN);
    frames(DOOR_FRAMES / 2);
    EXPECT_EQ(doorShown(goblets, miss.first), 0);

    clickCard(goblets, miss.second);
    EXPECT_EQ(table.getState(), MemoryTable::SECOND_OPENING);
    frames(DOOR_FRAMES);
    EXPECT_EQ(table.getState(), MemoryTable::JUDGING);
    EXPECT_EQ(doorShown(goblets, miss.second), 0);
    frames(JUDGE_FRAMES - 1);
    EXPECT_EQ(table.getState(), MemoryTable::JUDGING);
    frames(1);
    EXPECT_EQ(table.getState(), MemoryTable::MISS_CLOSING);
    clickCard(goblets, miss.second);  // refused while the doors move
    EXPECT_EQ(table.door(miss.second).state, MemoryTable::DOOR_CLOSING);
    frames(DOOR_FRAMES);
    EXPECT_EQ(table.getState(), MemoryTable::IDLE);
    EXPECT_EQ(doorShown(goblets, miss.first), DOOR_W);
    EXPECT_EQ(doorShown(goblets, miss.second), DOOR_W);
    EXPECT_EQ(table.getPairsFound(), 0);
}

// The first door clicked again while opening turns round where it stands
// and shuts from there; the table waits until it has.
TEST_F(PuzzleMemoryTest, GobletsDoorClickedAgainShutsFromWhereItStands)
{
    PuzzleGoblets* goblets = launch<PuzzleGoblets>("c10_goblets");
    ASSERT_NE(goblets, nullptr);
    const MemoryTable& table = goblets->getTable();
    clickCard(goblets, 0);
    frames(DOOR_FRAMES * 3 / 4);
    const int open = DOOR_W - doorShown(goblets, 0);
    EXPECT_EQ(open, DOOR_W * 3 / 4);
    clickCard(goblets, 0);
    EXPECT_EQ(table.getState(), MemoryTable::FIRST_CLOSING);
    frames(1);
    EXPECT_NEAR(DOOR_W - doorShown(goblets, 0), open, DOOR_W / DOOR_FRAMES + 1);
    clickCard(goblets, 1);  // refused until the door is shut
    EXPECT_EQ(table.getFirst(), 0);
    frames(DOOR_FRAMES * 3 / 4 - 2);
    EXPECT_EQ(table.getState(), MemoryTable::FIRST_CLOSING);
    frames(1);
    EXPECT_EQ(table.getState(), MemoryTable::IDLE);
    EXPECT_EQ(doorShown(goblets, 0), DOOR_W);
}

// The clock running out while the last pair is judged ends the puzzle by
// the time-out alone: the judging does not go on to complete a puzzle that
// has already ended.
TEST_F(PuzzleMemoryTest, TimeOutDuringTheLastJudgingDoesNotComplete)
{
    PuzzleBottles* bottles = launch<PuzzleBottles>("c13_bottles");
    ASSERT_NE(bottles, nullptr);
    const auto pairs = pairsOf(bottles);
    int left = static_cast<int>(pairs.size());
    for (const auto& pair : pairs) {
        if (--left == 0)
            // Runs out in the frame that judges the last pair.
            g_fCaseClock = JUDGE_FRAMES * SUBMODE_FRAME - SUBMODE_FRAME / 2;
        clickCard(bottles, pair.second[0]);
        clickCard(bottles, pair.second[1]);
        if (left)
            settle(bottles);
    }
    frames(JUDGE_FRAMES + 4);
    EXPECT_EQ(dynamic_cast<PuzzleMode*>(app.getTopMode()), nullptr);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 0);
    for (const auto& note : scene->notes)
        EXPECT_NE(note.first, static_cast<int>(SuspendableMode::NOTIFY_COMPLETED));
}

}  // namespace

// The gear board: its layout, the nearest position, meshing and the
// directions it hands on, solving it by dragging gears onto pegs, refused
// drops, the fixed starters, and the puzzle run as a stage of the bomb hub.
#include "pz-gear.h"

#include "puzzlefixture.h"

#include "dvhelpers.h"

#include <vector>

namespace {

struct Placing {
    int gear;
    int column;
    int row;
};

// Two big gears along the bottom, then small ones up the right side to the
// target: nine meshes from the motor.
const std::vector<Placing> SOLUTION = {{0, 4, 7}, {1, 7, 7}, {2, 7, 5}, {3, 7, 4},
                                       {4, 7, 3}, {5, 8, 3}, {6, 9, 3}, {7, 9, 2}};
// A second road: up the left, across the top rows.
const std::vector<Placing> OTHER_ROAD = {{2, 1, 5}, {0, 1, 3}, {1, 4, 3}, {3, 6, 3},
                                         {4, 7, 3}, {5, 8, 3}, {6, 9, 3}, {7, 9, 2}};

class PuzzleGearTest : public PuzzleTest {
protected:
    PuzzleGearTest()
    {
        app.cachePicture("c16_gears_bg", 550, 570);
        app.cachePicture("c16_gears_peg", 16, 16, Color(60, 60, 60, 255), true);
        for (const char* name : {"c16_gears_big", "c16_gears_starter_big"})
            app.cachePicture(name, 148, 148, Color(180, 140, 60, 255), true);
        for (const char* name : {"c16_gears_small", "c16_gears_starter_small"})
            app.cachePicture(name, 56, 56, Color(160, 160, 170, 255), true);
    }

    PuzzleGear* open() { return launch<PuzzleGear>("c16_gear"); }

    static Point at(const GearPiece* gear) { return gear->sprite->getPosition(); }

    // Drags the gear by its centre until its centre stands at the point.
    void dragGearTo(PuzzleGear* puzzle, int gear, const Point& to)
    {
        GearPiece* piece = puzzle->getGears().at(gear);
        const Point from = at(piece);
        ASSERT_EQ(puzzle->findGear(static_cast<int>(from.x), static_cast<int>(from.y), true, false), piece) << gear;
        input.drag(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                   static_cast<int>(to.y));
    }

    void place(PuzzleGear* puzzle, const Placing& p)
    {
        dragGearTo(puzzle, p.gear, GearBoard::pegPosition(p.column, p.row));
    }

    // (turning, direction) of the board's gear.
    static std::pair<bool, bool> motion(PuzzleGear* puzzle, int gear)
    {
        const GearBoard::Gear& g = puzzle->getBoard().gear(gear);
        return std::make_pair(g.turning, g.direction);
    }
};

const Point TRAY[PuzzleGear::LOOSE_COUNT] = {{282, 525}, {404, 525}, {502, 501}, {502, 549},
                                             {602, 501}, {602, 549}, {702, 501}, {702, 549}};

TEST_F(PuzzleGearTest, TheBoardOpensWithItsPegsTheTrayAndTheTwoStarters)
{
    PuzzleGear* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    int present = 0;
    for (int i = 0; i < PuzzleGear::BOARD_WIDTH; ++i)
        for (int j = 0; j < PuzzleGear::BOARD_HEIGHT; ++j)
            present += puzzle->getPeg(i, j)->present;
    EXPECT_EQ(present, 53);
    EXPECT_EQ(puzzle->getPeg(4, 0)->position, Point(465.0f, 61.0f));
    EXPECT_FALSE(puzzle->getPeg(0, 0)->present);

    ASSERT_EQ(puzzle->getGears().size(), PuzzleGear::GEAR_COUNT);
    for (int k = 0; k < PuzzleGear::LOOSE_COUNT; ++k) {
        const GearPiece* gear = puzzle->getGears().at(k);
        EXPECT_EQ(at(gear), TRAY[k]) << k;
        EXPECT_FLOAT_EQ(gear->sprite->getScaleX(), 0.65f);
        EXPECT_FALSE(puzzle->getBoard().gear(k).placed);
        EXPECT_EQ(puzzle->getBoard().gear(k).size, k < 2 ? 3 : 1);
        EXPECT_FALSE(gear->axle);
    }
    const GearPiece* target = puzzle->getGears().at(PuzzleGear::TARGET);
    const GearPiece* motor = puzzle->getGears().at(PuzzleGear::MOTOR);
    EXPECT_EQ(at(target), GearBoard::pegPosition(9, 1));
    EXPECT_EQ(at(motor), GearBoard::pegPosition(1, 7));
    EXPECT_TRUE(target->axle);
    EXPECT_TRUE(motor->axle);
    EXPECT_EQ(motion(puzzle, PuzzleGear::MOTOR), std::make_pair(true, true));
    EXPECT_FALSE(puzzle->getBoard().gear(PuzzleGear::TARGET).turning);
    // The motor covers its nine positions, pegs or not, as a starter.
    for (int i = 0; i <= 2; ++i)
        for (int j = 6; j <= 8; ++j)
            EXPECT_EQ(puzzle->getPeg(i, j)->occupant, GearBoard::COVERED_BY_STARTER) << i << "," << j;
    EXPECT_TRUE(puzzle->isRunning());
    EXPECT_FALSE(puzzle->getSkipButton()->isVisible());
}

TEST_F(PuzzleGearTest, ThePointGoesToTheNearestPositionInsideTheBoardEdge)
{
    const struct {
        float x, y;
        int column, row;
    } cases[] = {
        {261, 61, 0, 0},      // 20 px left of peg (0, 0): on the edge
        {260, 61, -1, -1},    // 21 px: off
        {281, 41, 0, 0},      {281, 40, -1, -1},  {715, 457, 9, 8}, {716, 457, -1, -1}, {715, 458, -1, -1},
        {304, 61, 0, 0},      // halfway between two columns: the first scanned
        {304, 84.5f, 0, 0},   // halfway between four positions
        {305, 61, 1, 0},      {500, 300, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PuzzleGear::cellAt(c.x, c.y), Point(static_cast<float>(c.column), static_cast<float>(c.row)))
            << c.x << "," << c.y;
}

// Each row starts from the bare board; the gears are then dragged back to
// the tray, which also takes them off the board.
TEST_F(PuzzleGearTest, GearsMeshAlongRowsAndColumnsAndTurnEachOtherBothWays)
{
    typedef std::pair<bool, bool> Motion;
    const Motion STILL(false, false), GROWS(true, true), SHRINKS(true, false);
    const struct {
        const char* what;
        std::vector<Placing> gears;
        std::vector<Motion> motions;  // of the gears, in the row's order
    } cases[] = {
        {"a small gear beside the motor's side", {{2, 3, 7}}, {SHRINKS}},
        {"two small gears side by side", {{2, 3, 7}, {3, 4, 7}}, {SHRINKS, GROWS}},
        {"a small gear above the motor", {{2, 1, 5}}, {SHRINKS}},
        {"a small gear at the motor's corner, off its row and column", {{2, 3, 6}}, {STILL}},
        {"a chain of two small gears broken by a gap", {{2, 3, 7}, {3, 5, 7}}, {SHRINKS, STILL}},
        {"big beside big, then a small one above", {{0, 4, 7}, {1, 7, 7}, {2, 7, 5}}, {SHRINKS, GROWS, SHRINKS}},
        {"a big gear meshing a small one two positions off", {{2, 1, 5}, {0, 1, 3}}, {SHRINKS, GROWS}},
    };
    PuzzleGear* puzzle = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Placing& p : c.gears)
            place(puzzle, p);
        for (size_t k = 0; k < c.gears.size(); ++k) {
            const int gear = c.gears[k].gear;
            EXPECT_TRUE(puzzle->getBoard().gear(gear).placed) << gear;
            // A still gear's direction is left from its last turning.
            if (c.motions[k].first)
                EXPECT_EQ(motion(puzzle, gear), c.motions[k]) << gear;
            else
                EXPECT_FALSE(motion(puzzle, gear).first) << gear;
            EXPECT_EQ(at(puzzle->getGears().at(gear)), GearBoard::pegPosition(c.gears[k].column, c.gears[k].row));
        }
        EXPECT_TRUE(puzzle->isRunning());
        EXPECT_FALSE(puzzle->PuzzleMode::isSolved());
        for (auto it = c.gears.rbegin(); it != c.gears.rend(); ++it)
            dragGearTo(puzzle, it->gear, TRAY[it->gear]);
        for (const Placing& p : c.gears)
            EXPECT_FALSE(puzzle->getBoard().gear(p.gear).placed);
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 12);

    // Neighbours come left, top, right, bottom.
    place(puzzle, {2, 3, 7});
    place(puzzle, {3, 4, 7});
    place(puzzle, {4, 3, 6});
    const TVK::List<GearPiece*> around = puzzle->findNeighbours(puzzle->getGears().at(2));
    ASSERT_EQ(around.size(), 3);
    EXPECT_EQ(around.at(0), puzzle->getGears().at(PuzzleGear::MOTOR));
    EXPECT_EQ(around.at(1), puzzle->getGears().at(4));
    EXPECT_EQ(around.at(2), puzzle->getGears().at(3));
}

TEST_F(PuzzleGearTest, TheTargetJoiningTheTrainSolvesThePuzzle)
{
    const struct {
        const char* what;
        std::vector<Placing> gears;
        bool solved;
    } cases[] = {
        {"along the bottom and up the right", SOLUTION, true},
        {"up the left and across", OTHER_ROAD, true},
        {"one gear short of the target", std::vector<Placing>(SOLUTION.begin(), SOLUTION.end() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int stings = audio->plays(&app, "sfx_puzzle_solved_sting");
        PuzzleGear* puzzle = open();
        ASSERT_NE(puzzle, nullptr);
        for (const Placing& p : c.gears) {
            EXPECT_FALSE(puzzle->PuzzleMode::isSolved());
            place(puzzle, p);
        }
        EXPECT_EQ(puzzle->PuzzleMode::isSolved(), c.solved);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), stings + (c.solved ? 1 : 0));
        if (!c.solved) {
            EXPECT_FALSE(puzzle->getBoard().gear(PuzzleGear::TARGET).turning);
            puzzle->endMode();
            frames(1);
            continue;
        }
        // The target turns against the motor: its angle shrinks at its speed.
        EXPECT_EQ(motion(puzzle, PuzzleGear::TARGET), std::make_pair(true, false));
        ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
    }
}

TEST_F(PuzzleGearTest, GearsTurnAtTheirSpeedWhileSolvedAndNoGearCanBeTakenThen)
{
    audio->holdChannel = true;
    PuzzleGear* puzzle = open();
    for (const Placing& p : SOLUTION)
        place(puzzle, p);
    ASSERT_TRUE(puzzle->PuzzleMode::isSolved());
    const Sprite* target = puzzle->getGears().at(PuzzleGear::TARGET)->sprite.get();
    const Sprite* motor = puzzle->getGears().at(PuzzleGear::MOTOR)->sprite.get();
    const Sprite* big = puzzle->getGears().at(0)->sprite.get();
    const float t0 = target->getRotation(), m0 = motor->getRotation(), b0 = big->getRotation();
    frames(8);  // a quarter of a second
    EXPECT_NEAR(target->getRotation() - t0, -20.0f, 0.01f);
    EXPECT_NEAR(motor->getRotation() - m0, 10.0f, 0.01f);
    EXPECT_NEAR(big->getRotation() - b0, -10.0f, 0.01f);

    const int pickups = audio->plays(&app, "sfx_puzzle_piece_pickup");
    const Point last = GearBoard::pegPosition(9, 2);
    input.drag(static_cast<int>(last.x), static_cast<int>(last.y), 700, 300);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), pickups);
    EXPECT_EQ(at(puzzle->getGears().at(7)), last);
    audio->playing = false;
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(PuzzleGearTest, TakingAGearOutOfTheTrainStopsEveryGearBeyondIt)
{
    PuzzleGear* puzzle = open();
    for (size_t k = 0; k + 1 < SOLUTION.size(); ++k)
        place(puzzle, SOLUTION[k]);
    for (int gear = 0; gear <= 6; ++gear)
        EXPECT_TRUE(puzzle->getBoard().gear(gear).turning) << gear;

    // The second big gear, dropped off the board.
    dragGearTo(puzzle, 1, Point(740.0f, 200.0f));
    EXPECT_FALSE(puzzle->getBoard().gear(1).placed);
    EXPECT_FALSE(puzzle->getGears().at(1)->axle);
    EXPECT_TRUE(puzzle->getBoard().gear(0).turning);
    std::vector<float> before;
    for (int gear = 1; gear <= 6; ++gear) {
        EXPECT_FALSE(puzzle->getBoard().gear(gear).turning) << gear;
        before.push_back(puzzle->getGears().at(gear)->sprite->getRotation());
    }
    frames(4);
    for (int gear = 1; gear <= 6; ++gear)
        EXPECT_EQ(puzzle->getGears().at(gear)->sprite->getRotation(), before[gear - 1]) << gear;
    // Put back, the train turns again, the same ways as before.
    place(puzzle, SOLUTION[1]);
    for (int gear = 1; gear <= 6; ++gear)
        EXPECT_EQ(motion(puzzle, gear).first, true) << gear;
    EXPECT_EQ(motion(puzzle, 6), std::make_pair(true, false));
}

TEST_F(PuzzleGearTest, ARefusedDropLeavesTheGearLooseWhereItFell)
{
    const struct {
        const char* what;
        int gear;
        Point drop;
    } cases[] = {
        {"a big gear whose footprint reaches column -1", 0, GearBoard::pegPosition(0, 1)},
        // Pegs of the top row and the last column: the footprint leaves the
        // board although the centre has a peg.
        {"a big gear whose footprint reaches row -1", 0, GearBoard::pegPosition(4, 0)},
        {"a big gear on the other top-row peg", 1, GearBoard::pegPosition(8, 0)},
        {"a big gear whose footprint reaches column 10", 1, GearBoard::pegPosition(9, 4)},
        {"a centre where no peg stands", 2, GearBoard::pegPosition(0, 0)},
        {"a footprint over the motor's corner", 0, GearBoard::pegPosition(3, 5)},
        {"a small gear on the target", 3, GearBoard::pegPosition(9, 1)},
        // The last row has no pegs, so a footprint can never pass below it.
        {"a big gear centred on the last row", 0, GearBoard::pegPosition(4, 8)},
        {"beside the board", 4, Point(740.0f, 200.0f)},
    };
    PuzzleGear* puzzle = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int places = audio->plays(&app, "sfx_puzzle_piece_place");
        dragGearTo(puzzle, c.gear, c.drop);
        const GearPiece* gear = puzzle->getGears().at(c.gear);
        EXPECT_FALSE(puzzle->getBoard().gear(c.gear).placed);
        EXPECT_EQ(at(gear), c.drop);
        EXPECT_FLOAT_EQ(gear->sprite->getScaleX(), 0.65f);
        EXPECT_EQ(gear->sprite->getDepth(), PuzzleGear::GEAR_DEPTH);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), places + 1);
        EXPECT_FALSE(puzzle->isDragging());
    }
    // Lying loose, a gear is taken up again; a big one fits at (1, 1), where
    // most of its footprint has no peg.
    dragGearTo(puzzle, 0, GearBoard::pegPosition(1, 1));
    EXPECT_TRUE(puzzle->getBoard().gear(0).placed);
    EXPECT_FLOAT_EQ(puzzle->getGears().at(0)->sprite->getScaleX(), 1.0f);
    EXPECT_EQ(puzzle->getPeg(0, 0)->occupant, GearBoard::COVERED_BY_LOOSE);
}

TEST_F(PuzzleGearTest, TheMotorAndTheTargetStayPut)
{
    PuzzleGear* puzzle = open();
    for (int gear : {PuzzleGear::MOTOR, PuzzleGear::TARGET}) {
        const Point from = at(puzzle->getGears().at(gear));
        input.drag(static_cast<int>(from.x), static_cast<int>(from.y), 500, 300);
        EXPECT_EQ(at(puzzle->getGears().at(gear)), from);
        EXPECT_TRUE(puzzle->getBoard().gear(gear).placed);
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), 0);
    EXPECT_EQ(motion(puzzle, PuzzleGear::MOTOR), std::make_pair(true, true));
}

// The bomb hub makes the puzzle itself, with no owner and no solving later:
// solved, it ends with the hub's done flag clear; it shows the hub's tip.
TEST_F(PuzzleGearTest, AsAStageOfTheBombHubItReportsOnlyThroughItsEnd)
{
    EXPECT_EQ(puzzleTipNumber("c16_gear"), 45);
    bool stageDone = true;
    PuzzleGear* stage = new PuzzleGear(&stageDone, "c16_gear");
    EXPECT_FALSE(stageDone);
    stage->setSolveLaterEnabled(false);
    app.pushMode(stage);
    frames(1);
    ASSERT_EQ(app.getTopMode(), stage);
    EXPECT_FALSE(stage->getSolveLaterButton());
    EXPECT_FALSE(stage->getSkipButton()->isVisible());
    for (const Placing& p : SOLUTION)
        place(stage, p);
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_FALSE(stageDone);
}

}  // namespace

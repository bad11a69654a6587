/*
 * Runs the gear-train puzzle. GearBoard holds the rules on a grid of peg positions, and PuzzleGear
 * turns mouse drags into board changes and draws the result. Each successful place and each remove
 * rewrites the covered positions, then propagate spreads turning outward from the driver through
 * meshing gears with alternating directions and reruns the jam test. PuzzleGear keeps one
 * GearPiece per board gear at the same index, copies the board's occupancy into its GearPeg grid
 * after every change, and rotates the sprites of turning gears each frame while the train runs.
 */
#include "pz-gear.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// Compared with the button code that the mouse handlers receive; any other button is ignored.
const int32_t LEFT_BUTTON = 1;

// Where a peg stands, row by row, columns left to right.
const char* const PEG_ROWS[GearBoard::BOARD_HEIGHT] = {
    "....#...#.", "########.#", "#..##..###", ".##.######", "#.####.#.#",
    "####.####.", "...######.", ".#.###.###", "..........",
};

// Screen offset of the background; the peg grid is laid out from it.
const int32_t BOARD_X = 212;
const int32_t BOARD_Y = 18;
// Screen centre of peg (0, 0). Each further column adds PEG_DX and each row adds PEG_DY, so (2, 1)
// lands at (373, 108).
const int32_t PEG_X0 = BOARD_X + 69;
const int32_t PEG_Y0 = BOARD_Y + 43;
const int32_t PEG_DX = 46;
const int32_t PEG_DY = 47;
// How far outside the outermost peg centres a drop still snaps to the board in cellAt.
const int32_t BOARD_MARGIN = 20;

// Degrees per second. Small gears turn twice as fast as big ones.
const float BIG_SPEED = 40.0f;
const float SMALL_SPEED = 80.0f;
// Draw scale for gears resting in the tray. Dragged and placed gears go back to 1.
const float TRAY_SCALE = 0.65f;

struct TrayPlace {
    int32_t size;
    int32_t x;
    int32_t y;
};

// Tray slots in creation order, so the two big gears get indexes 0 and 1 and the six small ones 2
// to 7.
const TrayPlace TRAY[PuzzleGear::LOOSE_COUNT] = {
    {3, 282, 525}, {3, 404, 525}, {1, 502, 501}, {1, 502, 549},
    {1, 602, 501}, {1, 602, 549}, {1, 702, 501}, {1, 702, 549},
};

// Centre cells of the fixed target gear (size 1) and the motor (size 3). The motor then covers
// columns 0 to 2 and rows 6 to 8.
const int32_t TARGET_COLUMN = 9, TARGET_ROW = 1;
const int32_t MOTOR_COLUMN = 1, MOTOR_ROW = 7;

// Size 2 or more picks the big picture, so sizes 1 and 3 map to small and big.
const char* imageOf(int32_t size, bool starter)
{
    if (starter)
        return size >= 2 ? "c16_gears_starter_big" : "c16_gears_starter_small";
    return size >= 2 ? "c16_gears_big" : "c16_gears_small";
}

bool onBoard(int32_t column, int32_t row)
{
    return column >= 0 && row >= 0 && column < GearBoard::BOARD_WIDTH && row < GearBoard::BOARD_HEIGHT;
}

}  // namespace

// ---- GearBoard

GearBoard::GearBoard() : m_bRunning(true)
{
    // Every position starts uncovered and owned by no gear.
    for (int32_t i = 0; i < BOARD_WIDTH; ++i) {
        for (int32_t j = 0; j < BOARD_HEIGHT; ++j) {
            m_occupant[i][j] = FREE;
            m_owner[i][j] = -1;
        }
    }
}

// True only for on-board positions whose character in PEG_ROWS is '#'. Off-board positions answer
// false without indexing the table.
bool GearBoard::hasPeg(int32_t column, int32_t row)
{
    return onBoard(column, row) && PEG_ROWS[row][column] == '#';
}

Point GearBoard::pegPosition(int32_t column, int32_t row)
{
    return Point(static_cast<float>(PEG_X0 + PEG_DX * column), static_cast<float>(PEG_Y0 + PEG_DY * row));
}

// The index returned is the gear's position in m_lGears. PuzzleGear relies on it matching the
// order of its own piece list.
int32_t GearBoard::addGear(int32_t size, bool starter, bool turning, bool direction, bool driver)
{
    Gear g;
    g.size = size;
    // Starters get movable 0, so findGear's movableOnly filter never hands them to the drag code.
    g.movable = starter ? 0 : 1;
    g.placed = false;
    g.starter = starter;
    g.turning = turning;
    g.direction = direction;
    g.requiredDirection = direction;
    g.driver = driver;
    // Sizes 2 and up use BIG_SPEED; size 1 uses SMALL_SPEED.
    g.speed = size >= 2 ? BIG_SPEED : SMALL_SPEED;
    g.column = -1;
    g.row = -1;
    m_lGears.append(g);
    return m_lGears.size() - 1;
}

int32_t GearBoard::occupant(int32_t column, int32_t row) const
{
    return onBoard(column, row) ? m_occupant[column][row] : FREE;
}

int32_t GearBoard::gearAt(int32_t column, int32_t row) const
{
    return onBoard(column, row) ? m_owner[column][row] : -1;
}

// Writes the occupant and owner over the square footprint centred on the gear. The caller must
// already have checked that the footprint lies on the board, because no bounds check is made here.
void GearBoard::cover(const Gear& g, int32_t occupant, int32_t owner)
{
    // Half-width of the footprint. Size 3 gives h = 1, a 3×3 square; size 1 gives h = 0, a single
    // cell.
    const int32_t h = g.size / 2;
    for (int32_t i = g.column - h; i <= g.column + h; ++i) {
        for (int32_t j = g.row - h; j <= g.row + h; ++j) {
            m_occupant[i][j] = occupant;
            m_owner[i][j] = owner;
        }
    }
}

bool GearBoard::place(int32_t gear, int32_t column, int32_t row)
{
    Gear& g = m_lGears.nodeAt(gear)->value;
    TVK_ASSERT(!g.placed);
    const int32_t h = g.size / 2;
    // Footprint must stay inside the grid. A size-3 gear at column 0 fails because 0 - 1 < 0; at
    // row 8 it fails because 8 + 1 > 8.
    if (column - h < 0 || row - h < 0 || column + h > BOARD_WIDTH - 1 || row + h > BOARD_HEIGHT - 1)
        return false;
    if (!hasPeg(column, row))
        return false;
    // Only the centre needs a peg; the rest of the footprint only room.
    for (int32_t i = column - h; i <= column + h; ++i)
        for (int32_t j = row - h; j <= row + h; ++j)
            if (m_occupant[i][j] != FREE)
                return false;
    g.column = column;
    g.row = row;
    g.placed = true;
    // Owner is the gear's index, which neighbours reads back through m_owner.
    cover(g, g.starter ? COVERED_BY_STARTER : COVERED_BY_LOOSE, gear);
    // Motion is spread only after the footprint is written, so the new gear is already visible to
    // neighbours.
    propagate();
    return true;
}

// Asserts the gear is placed. The footprint is cleared before propagate, so the gear drops out of
// every train, and turning is reset because propagate only ever sets it on reached gears.
void GearBoard::remove(int32_t gear)
{
    Gear& g = m_lGears.nodeAt(gear)->value;
    TVK_ASSERT(g.placed);
    cover(g, FREE, -1);
    g.placed = false;
    g.turning = false;
    g.column = -1;
    g.row = -1;
    propagate();
}

// Returns nothing for an unplaced gear.
TVK::List<int32_t> GearBoard::neighbours(int32_t gear) const
{
    TVK::List<int32_t> found;
    const Gear& g = this->gear(gear);
    if (!g.placed)
        return found;
    const int32_t i = g.column, j = g.row, h = g.size / 2;
    // One probe per side, on the cell just past the footprint along the centre's row or column.
    // The looked flag skips sides against the board edge, so m_owner is never indexed out of
    // range; for a big gear at column 1, the left probe would be column -1 and is skipped.
    const struct {
        bool looked;
        int32_t column;
        int32_t row;
    } probes[] = {
        {i - h > 0, i - h - 1, j},
        {j - h > 0, i, j - h - 1},
        {i + h <= BOARD_WIDTH - 2, i + h + 1, j},
        {j + h <= BOARD_HEIGHT - 2, i, j + h + 1},
    };
    for (const auto& p : probes) {
        if (!p.looked)
            continue;
        const int32_t other = m_owner[p.column][p.row];
        if (other < 0)
            continue;
        // A corner of a big gear off this centre's row and column: no mesh.
        const Gear& o = this->gear(other);
        // Example: a big gear centred at (4,5) covers rows 4 to 6. A small gear at (2,5) probes
        // (3,5) and meshes because the rows match, while one at (2,4) probes (3,4) and does not.
        if (o.column == i || o.row == j)
            found.append(other);
    }
    return found;
}

// Breadth-first from every placed driver. Each gear reached gets the opposite direction of the
// gear it was reached from. The motor starts true, so a gear k meshes away ends up false when k is
// odd; the target, which requires false, must therefore sit an odd number of meshes from it.
void GearBoard::propagate()
{
    TVK::List<int32_t> reached;
    for (int32_t d = 0; d < m_lGears.size(); ++d) {
        if (!gear(d).driver || !gear(d).placed)
            continue;
        // A gear may stand in the queue twice before it is first handled;
        // the later parent's direction is the one it keeps.
        TVK::List<int32_t> queue(d);
        TVK::List<int32_t> visited;
        while (!queue.isEmpty()) {
            // A gear is marked visited only when taken from the queue, not when queued.
            const int32_t current = queue.takeAt(0);
            visited.append(current);
            const bool direction = gear(current).direction;
            const TVK::List<int32_t> meshing = neighbours(current);
            for (const TVK::ListNode<int32_t>* n = meshing.getHead(); n; n = n->next) {
                if (visited.indexOf(n->value) >= 0)
                    continue;
                Gear& next = m_lGears.nodeAt(n->value)->value;
                next.turning = true;
                next.direction = !direction;
                queue.append(n->value);
            }
        }
        // Everything reached from any driver keeps its turning flag.
        reached.appendAll(visited);
    }
    // Gears no driver reached stop, except drivers themselves, which keep their own flag.
    for (int32_t k = 0; k < m_lGears.size(); ++k)
        if (reached.indexOf(k) < 0 && !gear(k).driver)
            m_lGears.nodeAt(k)->value.turning = false;
    // Recomputed after every change, so a jam stops all rotation until the offending gear is
    // moved.
    m_bRunning = isFreeOfJams();
}

// A jam is any placed, turning gear with a meshing neighbour that has the same direction. Only
// directions are compared, so the neighbour's turning flag does not matter.
bool GearBoard::isFreeOfJams() const
{
    for (int32_t k = 0; k < m_lGears.size(); ++k) {
        const Gear& g = gear(k);
        if (!g.placed || !g.turning)
            continue;
        const TVK::List<int32_t> meshing = neighbours(k);
        for (const TVK::ListNode<int32_t>* n = meshing.getHead(); n; n = n->next)
            if (gear(n->value).direction == g.direction)
                return false;
    }
    return true;
}

// False while jammed, even if every starter turns the right way.
bool GearBoard::isSolved() const
{
    if (!m_bRunning)
        return false;
    for (int32_t k = 0; k < m_lGears.size(); ++k) {
        const Gear& g = gear(k);
        // Checks both starters. The motor always passes because it is a driver and keeps its
        // initial direction. The target must be turning and reached with direction false.
        if (g.starter && (!g.turning || g.direction != g.requiredDirection))
            return false;
    }
    return true;
}

// ---- PuzzleGear

PuzzleGear::PuzzleGear(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_pDragged(nullptr), m_bDragging(false)
{
}

// Deletes the GearPeg objects column by column, then the pieces. The lists hold raw pointers that
// only this class frees.
PuzzleGear::~PuzzleGear()
{
    for (TVK::ListNode<TVK::List<GearPeg*>>* column = m_lBoard.getHead(); column; column = column->next)
        column->value.deleteAll();
    m_lGears.deleteAll();
}

void PuzzleGear::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    addSprite(new Sprite("c16_gears_bg", BOARD_X, BOARD_Y, BG_DEPTH));

    TVK::SmartPtr<Image> peg = loadImage("c16_gears_peg");
    // Centred hotspot, so peg sprites drawn at pegPosition sit on the cell centre.
    peg->setHotspot(peg->getWidth() / 2, peg->getHeight() / 2);
    for (int32_t i = 0; i < BOARD_WIDTH; ++i) {
        TVK::List<GearPeg*> column;
        for (int32_t j = 0; j < BOARD_HEIGHT; ++j) {
            // A GearPeg is made for all 90 positions, but a sprite is added only where hasPeg is
            // true; getPeg can therefore return entries with present false.
            GearPeg* p = new GearPeg{GearBoard::pegPosition(i, j), GearBoard::FREE, GearBoard::hasPeg(i, j)};
            column.append(p);
            if (p->present)
                addSprite(new Sprite(peg, p->position, PEG_DEPTH));
        }
        m_lBoard.append(column);
    }
    m_pDragged = nullptr;
    m_bDragging = false;

    // Tray gears are made first, so they take indexes 0 to 7 and stay off the board.
    for (const TrayPlace& place : TRAY) {
        GearPiece* gear = makeGear(place.size, false, false, false, false);
        gear->sprite->setPosition(place.x, place.y);
        gear->sprite->setScale(TRAY_SCALE);
    }
    // Target and motor are made after the tray, so they get indexes 8 and 9, matching TARGET and
    // MOTOR. The motor is the only driver and starts turning with direction true.
    placeGear(TARGET_COLUMN, TARGET_ROW, makeGear(1, true, false, false, false));
    placeGear(MOTOR_COLUMN, MOTOR_ROW, makeGear(3, true, true, true, true));

    if (m_pSkipButton) {
        m_pSkipButton->setEnabled(false);
        m_pSkipButton->setVisible(false);
    }
}

void PuzzleGear::onEndMode()
{
    TVK_TRACE();
    GameMode::onEndMode();
}

// Board gear and piece are appended together, so the piece at list position k always holds board
// index k.
GearPiece* PuzzleGear::makeGear(int32_t size, bool starter, bool turning, bool direction, bool driver)
{
    TVK::SmartPtr<Image> image = loadImage(imageOf(size, starter));
    image->setHotspot(image->getWidth() / 2, image->getHeight() / 2);
    GearPiece* gear = new GearPiece;
    gear->index = m_board.addGear(size, starter, turning, direction, driver);
    gear->sprite = new Sprite(image, 0, 0, GEAR_DEPTH);
    m_lGears.append(gear);
    addSprite(gear->sprite);
    return gear;
}

// Null off the board; otherwise the entry from column list column, row row.
const GearPeg* PuzzleGear::getPeg(int32_t column, int32_t row) const
{
    if (!onBoard(column, row))
        return nullptr;
    return m_lBoard.nodeAt(column)->value.at(row);
}

// Full copy of the board's occupant grid into the pegs. It runs after every place and remove,
// because the pegs keep no link to the board.
void PuzzleGear::syncOccupants()
{
    for (int32_t i = 0; i < BOARD_WIDTH; ++i)
        for (int32_t j = 0; j < BOARD_HEIGHT; ++j)
            m_lBoard.nodeAt(i)->value.at(j)->occupant = m_board.occupant(i, j);
}

// Returns (-1,-1) for points more than BOARD_MARGIN outside the peg centres. Otherwise it returns
// the nearest peg centre by squared distance, present or not. Example: (335,70) is 8 and 9 away
// from peg (1,0) at (327,61), giving d = 145, and is farther from every other centre, so it maps
// to (1,0).
Point PuzzleGear::cellAt(float x, float y)
{
    const Point first = GearBoard::pegPosition(0, 0);
    const Point last = GearBoard::pegPosition(BOARD_WIDTH - 1, BOARD_HEIGHT - 1);
    if (x < first.x - BOARD_MARGIN || y < first.y - BOARD_MARGIN || x > last.x + BOARD_MARGIN ||
        y > last.y + BOARD_MARGIN)
        return Point(-1.0f, -1.0f);
    // Inside the margin box no point is more than a few thousand squared pixels from the nearest
    // centre, so this start value is always beaten.
    int32_t best = 1000001;
    Point cell(-1.0f, -1.0f);
    for (int32_t i = 0; i < BOARD_WIDTH; ++i) {
        for (int32_t j = 0; j < BOARD_HEIGHT; ++j) {
            const Point p = GearBoard::pegPosition(i, j);
            const float dx = x - p.x, dy = y - p.y;
            const int32_t d = static_cast<int32_t>(dx * dx + dy * dy);
            // Strict comparison: on a tie, the cell found first in column-major order wins.
            if (d < best) {
                best = d;
                cell = Point(static_cast<float>(i), static_cast<float>(j));
            }
        }
    }
    return cell;
}

// Tray gears come first in creation order, so they are hit before the starters.
GearPiece* PuzzleGear::findGear(int32_t x, int32_t y, bool movableOnly, bool placedOnly) const
{
    for (const TVK::ListNode<GearPiece*>* n = m_lGears.getHead(); n; n = n->next) {
        GearPiece* gear = n->value;
        const GearBoard::Gear& g = m_board.gear(gear->index);
        if ((movableOnly && g.movable != 1) || (placedOnly && !g.placed))
            continue;
        // Unscaled: a gear in the tray is picked beyond its drawing.
        const Point at = gear->sprite->getPosition();
        const int32_t halfW = gear->sprite->getWidth() / 2, halfH = gear->sprite->getHeight() / 2;
        const Rect bounds(static_cast<int32_t>(at.x - halfW), static_cast<int32_t>(at.y - halfH),
                          static_cast<int32_t>(at.x + halfW), static_cast<int32_t>(at.y + halfH));
        // Half-open bounds: a point on the right or bottom edge does not hit.
        if (bounds.left <= x && x < bounds.right && bounds.top <= y && y < bounds.bottom)
            return gear;
    }
    return nullptr;
}

bool PuzzleGear::placeGear(int32_t column, int32_t row, GearPiece* gear)
{
    TVK_TRACE();
    // On refusal nothing changes: no sync, no sprite move, no axle.
    if (!m_board.place(gear->index, column, row))
        return false;
    syncOccupants();
    const GearPeg* peg = getPeg(column, row);
    gear->sprite->setPosition(peg->position.x, peg->position.y);
    gear->sprite->setDepth(GEAR_DEPTH);
    TVK::SmartPtr<Image> axle = loadImage("c16_gears_peg");
    // An axle is added on every successful place, and removeGear takes it away again.
    gear->axle = new Sprite(axle, peg->position, AXLE_DEPTH);
    addSprite(gear->axle);
    // The m_bSolved guard calls onSolved at most once, even if a later placement also solves.
    if (isSolved() && !m_bSolved)
        onSolved();
    return true;
}

bool PuzzleGear::removeGear(GearPiece* gear)
{
    TVK_TRACE();
    const Point at = gear->sprite->getPosition();
    // The sprite still sits on its peg centre, so cellAt maps it back to the gear's cell. The
    // resulting footprint bounds are only asserted.
    const Point cell = cellAt(at.x, at.y);
    const int32_t h = m_board.gear(gear->index).size / 2;
    // Named as the board was first written: "bottom" is the lower row index.
    const int32_t nLeft = static_cast<int32_t>(cell.x) - h, nRight = static_cast<int32_t>(cell.x) + h;
    const int32_t nBottom = static_cast<int32_t>(cell.y) - h, nTop = static_cast<int32_t>(cell.y) + h;
    TVK_ASSERT(nLeft >= 0 && nBottom >= 0 && nRight <= BOARD_WIDTH - 1 && nTop <= BOARD_HEIGHT - 1);
    m_board.remove(gear->index);
    syncOccupants();
    if (gear->axle) {
        removeSprite(gear->axle);
        gear->axle = nullptr;
    }
    // Returns false if the remaining train is jammed.
    return m_board.isRunning();
}

TVK::List<GearPiece*> PuzzleGear::findNeighbours(GearPiece* gear) const
{
    TVK::List<GearPiece*> found;
    const TVK::List<int32_t> meshing = m_board.neighbours(gear->index);
    for (const TVK::ListNode<int32_t>* n = meshing.getHead(); n; n = n->next)
        found.append(m_lGears.at(n->value));
    return found;
}

void PuzzleGear::propagateMotion()
{
    m_board.propagate();
}

void PuzzleGear::update(float dt)
{
    PuzzleMode::update(dt);
    // When jammed, every sprite freezes at its current angle.
    if (getState() != STATE_RUNNING || !m_board.isRunning())
        return;
    for (const TVK::ListNode<GearPiece*>* n = m_lGears.getHead(); n; n = n->next) {
        const GearBoard::Gear& g = m_board.gear(n->value->index);
        if (!g.turning)
            continue;
        Sprite* sprite = n->value->sprite.get();
        // Turning gears advance by speed times dt; a small gear with dt = 0.05 turns 4 degrees,
        // growing when direction is true and shrinking otherwise.
        sprite->setRotation(sprite->getRotation() + (g.direction ? g.speed : -g.speed) * dt);
    }
}

bool PuzzleGear::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Ignored once solved or while a drag is already under way.
    if (button != LEFT_BUTTON || m_bSolved || m_bDragging)
        return true;
    GearPiece* gear = findGear(x, y, true, false);
    if (!gear)
        return true;
    // A placed gear is lifted off the board first, so the train recomputes before the drag starts.
    if (m_board.gear(gear->index).placed)
        removeGear(gear);
    m_pDragged = gear;
    m_bDragging = true;
    // Raised to DRAG_DEPTH so the dragged gear draws above axles and other gears.
    m_drag.grab(gear->sprite, x, y, DRAG_DEPTH);
    gear->sprite->setScale(1.0f);
    getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
    return true;
}

bool PuzzleGear::onMouseMove(int x, int y)
{
    if (m_bDragging) {
        const Point at = m_drag.targetFor(x, y);
        m_pDragged->sprite->setPosition(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    return true;
}

// Drops on the nearest cell. If the drop is off the board or the place is refused, the gear stays
// where it was released, back at tray scale and gear depth.
bool PuzzleGear::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    GearPiece* gear = m_pDragged;
    m_pDragged = nullptr;
    m_bDragging = false;
    m_drag.release();
    const Point at = gear->sprite->getPosition();
    const Point cell = cellAt(at.x, at.y);
    GameApp* app = getApp();
    // A drop that board rules refuse lands in the else branch just like a drop off the board.
    if (cell.x >= 0.0f && cell.y >= 0.0f &&
        placeGear(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y), gear)) {
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
        gear->sprite->setScale(1.0f);
    } else {
        gear->sprite->setDepth(GEAR_DEPTH);
        gear->sprite->setScale(TRAY_SCALE);
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
    }
    return true;
}

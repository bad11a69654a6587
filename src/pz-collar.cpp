/*
 * Runs the drag-home puzzles, with PuzzleCollar only handing DragHomePuzzle its setup. onBeginMode
 * loads each piece as a board-sized layer at the origin, records its home centre, then scatters
 * it. A press picks only from the loose list, moves follow the setup's drag rule, and a release
 * asks settingForDrop for a setting and either locks the piece or refuses it. The lists of pieces,
 * names, home centres and settings are parallel and indexed by creation order. Locking removes a
 * piece from the loose list, and the puzzle is solved when that list is empty.
 */
#include "pz-collar.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "audiodriver.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

const int32_t LEFT_BUTTON = 1;
// Also the starting best distance in settingForDrop, so a setting at 40 pixels or more is never
// chosen.
const float SNAP_DISTANCE = 40.0f;
// A refused drop glides back to where the piece was picked up.
const float RETURN_SECONDS = 0.25f;
// Tint for loose pieces when greyWhileLoose; WHITE undoes it on lock.
const Color GREY(192, 192, 192, 255);
const Color WHITE(255, 255, 255, 255);

// Walked until the null; the 14 names line up index for index with GEM_KINDS.
const char* const GEMS[] = {
    "c01_collar_gem1a", "c01_collar_gem1b", "c01_collar_gem2a", "c01_collar_gem2b", "c01_collar_gem2c",
    "c01_collar_gem3a", "c01_collar_gem3b", "c01_collar_gem4a", "c01_collar_gem4b", "c01_collar_gem5a",
    "c01_collar_gem5b", "c01_collar_gem5c", "c01_collar_gem6a", "c01_collar_gem6b", nullptr,
};
// The digit of each gem's suffix: the group whose gems share colour, size
// and cut.
const int32_t GEM_KINDS[] = {1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 6, 6};

// In Setup order: coloured "_l" pictures, scatter by centre with centreX 25, x draws 0..400 and y
// draws 100..170, a 20-pixel margin inside the collar, the sound before the cursor, a solved test
// every frame, and shared kinds.
const DragHomePuzzle::Setup COLLAR_SETUP = {
    "c01_collar_bg",
    GEMS,
    false,
    true, 25, 0, 400, 100, 170,
    DragHomePuzzle::FOLLOW_WHILE_POINTER_INSIDE, 20, Rect(),
    false, "sfx_puzzle_piece_pickup", "sfx_puzzle_piece_place",
    true,
    GEM_KINDS,
};

// Strict comparisons, so rectangles that only share an edge do not count as overlapping.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- DragHomePuzzle

DragHomePuzzle::DragHomePuzzle(bool* doneFlag, const char* id, const Setup& setup)
    : PuzzleMode(doneFlag, id), m_setup(setup), m_bDragging(false)
{
}

DragHomePuzzle::~DragHomePuzzle()
{
}

// Compares squares to avoid a root: dx 30 and dy 30 give 1800, above 1600, so no snap; dx 24 and
// dy 32 give exactly 1600, which also fails.
bool DragHomePuzzle::snapsHome(const Point& position, const Point& origin)
{
    const float dx = position.x - origin.x;
    const float dy = position.y - origin.y;
    return dx * dx + dy * dy < SNAP_DISTANCE * SNAP_DISTANCE;
}

void DragHomePuzzle::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage(m_setup.background);
    // Centres the background on (487, 300); a 600 by 400 picture gives an origin of (187, 100).
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    TVK::SmartPtr<Sprite> board(
        new Sprite(background, static_cast<int32_t>(m_origin.x), static_cast<int32_t>(m_origin.y), 0));
    addSprite(board);
    if (m_setup.dragRule == FOLLOW_WHILE_POINTER_INSIDE) {
        const Rect r = board->getBounds();
        const int32_t m = m_setup.areaMargin;
        m_dragArea = Rect(r.left + m, r.top + m, r.right - m, r.bottom - m);
    } else {
        m_dragArea = m_setup.fixedArea;
    }
    for (const char* const* name = m_setup.pieces; *name; ++name) {
        // The piece starts at the origin, so its bounds here are its home bounds; the centre must
        // be taken before scatter moves it.
        TVK::SmartPtr<Sprite> piece(new Sprite(*name, m_origin, LOOSE_DEPTH));
        if (m_setup.greyWhileLoose)
            piece->setColor(GREY);
        const Rect home = piece->getBounds();
        m_lHomeCentres.append(Point((home.left + home.right) / 2.0f - m_origin.x,
                                    (home.top + home.bottom) / 2.0f - m_origin.y));
        m_lSettingOf.append(NO_SETTING);
        // m_lPieces does not yet hold this piece, so it is only kept clear of the pieces made
        // before it.
        scatter(piece);
        m_lPieces.append(piece);
        m_lLoose.append(piece);
        m_lNames.append(*name);
        addSprite(piece);
    }
    m_bDragging = false;
}

void DragHomePuzzle::scatter(const TVK::SmartPtr<Sprite>& piece)
{
    const int32_t ox = static_cast<int32_t>(m_origin.x);
    const int32_t oy = static_cast<int32_t>(m_origin.y);
    // Every draw restarts from the origin so getBounds gives the home centre to measure from. If
    // no draw is clear, the last one stays.
    for (int32_t draw = 0; draw < SCATTER_DRAWS; ++draw) {
        piece->setPosition(ox, oy);
        const int32_t rx = m_scatterRandom.nextInt(m_setup.scatterMinX, m_setup.scatterMaxX);
        const int32_t ry = m_scatterRandom.nextInt(m_setup.scatterMinY, m_setup.scatterMaxY);
        int32_t x = ox + rx;
        if (m_setup.scatterByCentre) {
            const Rect at = piece->getBounds();
            // Shifts the piece so its centre lands at ox + centreX + rx: with ox 187, centreX 25,
            // rx 100 and a home centre of 400, x is 99, a shift of -88 that puts the centre at
            // 312.
            x = ox + (ox + m_setup.centreX + rx) - (at.left + at.right) / 2;
        }
        piece->setPosition(x, oy + ry);
        const Rect bounds = piece->getBounds();
        bool clear = true;
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n && clear; n = n->next)
            clear = !overlaps(n->value->getBounds(), bounds);
        if (clear)
            return;
    }
}

bool DragHomePuzzle::isLocked(int32_t piece) const
{
    // A piece is locked exactly when its sprite is no longer in the loose list.
    return m_lLoose.indexOf(m_lPieces.at(piece)) < 0;
}

Point DragHomePuzzle::settingPosition(int32_t piece, int32_t setting) const
{
    if (piece == setting)
        return m_origin;
    const Point from = m_lHomeCentres.at(piece);
    const Point to = m_lHomeCentres.at(setting);
    // Each picture is painted at its home, so moving it by the difference of the home centres lays
    // it over the other setting.
    return Point(m_origin.x + to.x - from.x, m_origin.y + to.y - from.y);
}

int32_t DragHomePuzzle::settingForDrop(int32_t piece) const
{
    const Point at = m_lPieces.at(piece)->getPosition();
    // Without kinds, only the piece's own home can take it.
    if (!m_setup.kinds)
        return snapsHome(at, m_origin) ? piece : NO_SETTING;
    // Every setting within reach is considered, whatever its kind or holder; the caller checks
    // both.
    int32_t nearest = NO_SETTING;
    float nearestDistance = SNAP_DISTANCE;
    for (int32_t setting = 0; setting < m_lPieces.size(); ++setting) {
        const Point p = settingPosition(piece, setting);
        if (!snapsHome(at, p))
            continue;
        const float distance = (at - p).length();
        if (nearest == NO_SETTING || distance < nearestDistance) {
            nearest = setting;
            nearestDistance = distance;
        }
    }
    return nearest;
}

TVK::SmartPtr<Sprite> DragHomePuzzle::getDragged() const
{
    return m_drag.getPiece();
}

void DragHomePuzzle::onEndMode()
{
    TVK_TRACE();
    GameMode::onEndMode();
}

void DragHomePuzzle::update(float dt)
{
    PuzzleMode::update(dt);
    // The solved test waits until the mode is running.
    if (getState() != STATE_RUNNING)
        return;
    if (m_setup.testEveryFrame && !m_bSolved && allHome())
        onSolved();
}

bool DragHomePuzzle::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Other buttons, and a second press during a drag, are swallowed.
    if (button != LEFT_BUTTON || m_bDragging)
        return true;
    // Picks from the loose list only, so a locked piece cannot be taken again.
    TVK::SmartPtr<Sprite> piece = PieceDrag::pick(this, x, y, m_lLoose, true);
    if (!piece)
        return true;
    // Caught while gliding back from a refused drop: it stops where it is.
    piece->removeAllControllers();
    m_bDragging = true;
    m_drag.grab(piece, x, y, DRAG_DEPTH);
    GameApp* app = getApp();
    if (m_setup.cursorBeforeSound)
        app->setCursor(loadImage("cursor_drag"));
    app->playSample(getSample(m_setup.pickupSound), 0, -1);
    if (!m_setup.cursorBeforeSound)
        app->setCursor(loadImage("cursor_drag"));
    return true;
}

bool DragHomePuzzle::onMouseMove(int x, int y)
{
    if (!m_bDragging)
        return true;
    if (m_setup.dragRule == FOLLOW_WHILE_POINTER_INSIDE)
        m_drag.followInside(x, y, m_dragArea);
    else
        m_drag.followKeepingInside(x, y, m_dragArea);
    return true;
}

bool DragHomePuzzle::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    GameApp* app = getApp();
    // The default cursor comes back on every release, whatever happens to the piece.
    app->setCursor(loadImage("cursor_default"));
    TVK::SmartPtr<Sprite> piece = m_drag.release();
    m_bDragging = false;
    const int32_t index = m_lPieces.indexOf(piece);
    const int32_t setting = settingForDrop(index);
    // Without kinds, the setting can only be the piece's own and getKind returns the index, so the
    // kind test always passes.
    if (setting != NO_SETTING && getHolderOf(setting) == NO_SETTING && getKind(setting) == getKind(index)) {
        lock(piece, setting);
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    } else {
        // A gem left on a seated one would hide it.
        if (setting != NO_SETTING && getHolderOf(setting) != NO_SETTING)
            PieceDrag::slideBack(piece, m_drag.getPickupPlace(), RETURN_SECONDS);
        app->playSample(getSample(m_setup.dropSound), 0, -1);
    }
    // With testEveryFrame, update runs this test instead; m_bSolved stops a second call either
    // way.
    if (!m_setup.testEveryFrame && !m_bSolved && allHome())
        onSolved();
    return true;
}

void DragHomePuzzle::lock(const TVK::SmartPtr<Sprite>& piece, int32_t setting)
{
    // The origin is right even for another setting of its kind, because the picture is swapped
    // below to that setting's seated picture, which is painted in place.
    piece->setPosition(m_origin.x, m_origin.y);
    // Back from DRAG_DEPTH.
    piece->setDepth(LOOSE_DEPTH);
    if (m_setup.greyWhileLoose)
        piece->setColor(WHITE);
    else
        piece->setImageByName((m_lNames.at(setting) + "_l").c_str());
    m_lSettingOf.set(m_lPieces.indexOf(piece), setting);
    // Leaving the loose list is what makes isLocked, picking and allHome see the lock.
    m_lLoose.takeAt(m_lLoose.indexOf(piece));
}

// ---- PuzzleCollar

PuzzleCollar::PuzzleCollar(bool* doneFlag, const char* id) : DragHomePuzzle(doneFlag, id, COLLAR_SETUP)
{
}

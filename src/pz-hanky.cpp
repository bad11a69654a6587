/*
 * Runs the handkerchief puzzle. Three cloth pieces are scattered by a random shift and a random
 * quarter turn. The player drags them, or turns one by 90 degrees with a right click or a left
 * click in a corner. The puzzle is solved when no piece is rotated and every piece sits at the
 * same offset from its home as piece 0, so the cloth may be assembled anywhere.
 */
#include "pz-hanky.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cmath>

namespace {

const int LEFT_BUTTON = 1;
const int RIGHT_BUTTON = 4;

// Per piece: its picture number, its draw depth and its home point within the background. The home
// point is also the picture's hotspot, so a sprite at origin plus home is exactly in place.
const struct {
    int32_t picture;
    int32_t depth;
    int32_t homeX;
    int32_t homeY;
} PIECES[HandkyFit::PIECE_COUNT] = {
    {1, 2, 155, 245},
    {2, 1, 286, 245},
    {3, 4, 230, 140},
};

const int32_t SHIFT = 100;

}  // namespace

// ---- HandkyFit

Point HandkyFit::home(int32_t piece)
{
    TVK_ASSERT(piece >= 0 && piece < PIECE_COUNT);
    return Point(static_cast<float>(PIECES[piece].homeX), static_cast<float>(PIECES[piece].homeY));
}

// Only relative offsets count. Example: piece 0 at home+(30,-10) and piece 1 at home+(33,-6) give
// d = (3,4), squared 25, which fits when 25 ≤ TOLERANCE².
bool HandkyFit::fits(const Point* positions, const float* angles)
{
    const Point first = positions[0] - home(0);
    for (int32_t i = 0; i < PIECE_COUNT; ++i) {
        // Exact comparison works because finished turns only ever leave 0, 90, 180 or 270.
        if (angles[i] != 0.0f)
            return false;
        const Point d = positions[i] - home(i) - first;
        if (d.x * d.x + d.y * d.y > static_cast<float>(TOLERANCE * TOLERANCE))
            return false;
    }
    return true;
}

// Mid-turn it goes linearly from start to start+90: start 270 at progress 0.5 gives 315. Once done
// it snaps to the exact end, wrapping 360 to 0.
float HandkyFit::turnAngle(float start, float progress, bool done)
{
    if (!done)
        return start + progress * 90.0f;
    const float end = start + 90.0f;
    return end >= 360.0f ? 0.0f : end;
}

// ---- PuzzleHandky

const float PuzzleHandky::TURN_SECONDS = 0.2f;

PuzzleHandky::PuzzleHandky(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id),
      m_bDragging(false),
      m_bTurning(false),
      m_fTurnStart(0.0f),
      m_pTurnTimer(new Timer(0.0f, Timer::CLAMP)),
      m_nLayouts(0)
{
}

PuzzleHandky::~PuzzleHandky() = default;

int32_t PuzzleHandky::drawNumber(int32_t low, int32_t high)
{
    return m_random.nextInt(low, high);
}

void PuzzleHandky::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c04_handky_bg");
    // Centres the background on screen point (487,300).
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    TVK::SmartPtr<Sprite> table = new Sprite(background, m_origin, 0);
    addSprite(table);
    const Rect canvas = table->getCanvasBounds();
    m_dragArea = Rect(canvas.left + DRAG_MARGIN, canvas.top + DRAG_MARGIN, canvas.right - DRAG_MARGIN,
                      canvas.bottom - DRAG_MARGIN);

    m_nLayouts = 0;
    // Lays out again while the random layout happens to be solved, for at most MAX_LAYOUTS tries.
    // Sprites are added only after the loop, so discarded layouts never reach the scene.
    do {
        layOut();
        ++m_nLayouts;
    } while (isSolved() && m_nLayouts < MAX_LAYOUTS);
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n; n = n->next)
        addSprite(n->value);

    m_drag.release();
    m_bDragging = false;
    m_bTurning = false;
    m_pTurning = nullptr;
    m_pTurnTimer = new Timer(0.0f, Timer::CLAMP);
}

void PuzzleHandky::layOut()
{
    m_lPieces.clear();
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    for (int32_t i = 0; i < PIECE_COUNT; ++i) {
        // Picture names come from PIECES[i].picture.
        TVK::SmartPtr<Image> picture = loadImage(TVK::String::format("c04_handky%01d", PIECES[i].picture).c_str());
        picture->setHotspotPoint(HandkyFit::home(i));
        TVK::SmartPtr<Sprite> piece = new Sprite(picture, ox, oy, PIECES[i].depth);
        // Shift on each axis and a whole number of quarter turns come from drawNumber with these
        // bounds.
        const int32_t dx = drawNumber(-SHIFT, SHIFT);
        const int32_t dy = drawNumber(-SHIFT, SHIFT);
        piece->setPosition(ox + dx + PIECES[i].homeX, oy + dy + PIECES[i].homeY);
        piece->setRotation(static_cast<float>(drawNumber(0, 3) * 90));
        m_lPieces.append(piece);
    }
}

void PuzzleHandky::onEndMode()
{
    TVK_TRACE();
    GameMode::onEndMode();
}

// Positions and angles are read in list order, and exactly PIECE_COUNT pieces are required.
bool PuzzleHandky::isSolved() const
{
    Point positions[PIECE_COUNT];
    float angles[PIECE_COUNT];
    int32_t i = 0;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n && i < PIECE_COUNT; n = n->next, ++i) {
        positions[i] = n->value->getPosition();
        angles[i] = n->value->getRotation();
    }
    return i == PIECE_COUNT && HandkyFit::fits(positions, angles);
}

void PuzzleHandky::startTurn(const TVK::SmartPtr<Sprite>& piece)
{
    TVK_TRACE();
    m_bTurning = true;
    m_pTurning = piece;
    // Restarts the timer for TURN_SECONDS; update then drives the angle from its progress.
    m_pTurnTimer->setPeriod(TURN_SECONDS, true);
    m_fTurnStart = piece->getRotation();
    getApp()->playSample(getSample("sfx_puzzle_place_paper"), 0, -1);
}

void PuzzleHandky::update(float dt)
{
    PuzzleMode::update(dt);
    if (getState() != STATE_RUNNING || !m_bTurning)
        return;
    const bool done = m_pTurnTimer->update(dt);
    m_pTurning->setRotation(HandkyFit::turnAngle(m_fTurnStart, m_pTurnTimer->getProgress(), done));
    // The piece ends at an exact multiple of 90 and input is accepted again.
    if (done) {
        m_bTurning = false;
        m_pTurning = nullptr;
    }
}

bool PuzzleHandky::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Clicks are ignored while a turn plays, so each turn always starts from a resting angle.
    if (m_bSolved || m_bTurning)
        return true;
    const TVK::SmartPtr<Sprite> piece = PieceDrag::pick(this, x, y, m_lPieces, true);
    if (!piece)
        return true;
    if (button == RIGHT_BUTTON) {
        startTurn(piece);
    } else if (button == LEFT_BUTTON) {
        const Point p = piece->getPosition();
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // A left click farther than CORNER_ZONE from the piece's hotspot on both axes counts as a
        // corner and turns the piece. A click inside the zone on either axis drags.
        const bool outsideX = fx > p.x + CORNER_ZONE || fx < p.x - CORNER_ZONE;
        const bool outsideY = fy < p.y - CORNER_ZONE || fy > p.y + CORNER_ZONE;
        if (outsideX && outsideY) {
            startTurn(piece);
        } else if (!m_bDragging) {
            GameApp* app = getApp();
            app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
            // Each piece keeps its depth: the cloth's layers stay in order.
            m_drag.grab(piece, x, y, piece->getDepth());
            m_bDragging = true;
            app->setCursor(loadImage("cursor_drag"));
        }
    }
    return true;
}

bool PuzzleHandky::onMouseMove(int x, int y)
{
    // Movement stops during a turn and is kept inside the background shrunk by DRAG_MARGIN.
    if (m_bDragging && !m_bTurning)
        m_drag.followInside(x, y, m_dragArea);
    return true;
}

bool PuzzleHandky::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bSolved)
        return true;
    if (m_bDragging) {
        m_drag.release();
        GameApp* app = getApp();
        app->setCursor(loadImage("cursor_default"));
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        m_bDragging = false;
        // Solving is tested only on drop; a turn that completes the cloth is judged on the next
        // drop.
        if (isSolved())
            onSolved();
    }
    m_bDragging = false;
    return true;
}

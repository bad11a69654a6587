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
const float SNAP_DISTANCE = 40.0f;
const Color GREY(192, 192, 192, 255);
const Color WHITE(255, 255, 255, 255);

const char* const GEMS[] = {
    "c01_collar_gem1a", "c01_collar_gem1b", "c01_collar_gem2a", "c01_collar_gem2b", "c01_collar_gem2c",
    "c01_collar_gem3a", "c01_collar_gem3b", "c01_collar_gem4a", "c01_collar_gem4b", "c01_collar_gem5a",
    "c01_collar_gem5b", "c01_collar_gem5c", "c01_collar_gem6a", "c01_collar_gem6b", nullptr,
};

const DragHomePuzzle::Setup COLLAR_SETUP = {
    "c01_collar_bg",
    GEMS,
    false,
    true, 25, 0, 400, 100, 170,
    DragHomePuzzle::FOLLOW_WHILE_POINTER_INSIDE, 20, Rect(),
    false, "sfx_puzzle_piece_pickup", "sfx_puzzle_piece_place",
    true,
};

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
        TVK::SmartPtr<Sprite> piece(new Sprite(*name, m_origin, LOOSE_DEPTH));
        if (m_setup.greyWhileLoose)
            piece->setColor(GREY);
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
    for (int32_t draw = 0; draw < SCATTER_DRAWS; ++draw) {
        piece->setPosition(ox, oy);
        const int32_t rx = m_scatterRandom.nextInt(m_setup.scatterMinX, m_setup.scatterMaxX);
        const int32_t ry = m_scatterRandom.nextInt(m_setup.scatterMinY, m_setup.scatterMaxY);
        int32_t x = ox + rx;
        if (m_setup.scatterByCentre) {
            const Rect at = piece->getBounds();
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
    return m_lLoose.indexOf(m_lPieces.at(piece)) < 0;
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
    if (getState() != STATE_RUNNING)
        return;
    if (m_setup.testEveryFrame && !m_bSolved && allHome())
        onSolved();
}

bool DragHomePuzzle::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bDragging)
        return true;
    TVK::SmartPtr<Sprite> piece = PieceDrag::pick(this, x, y, m_lLoose, true);
    if (!piece)
        return true;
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
    app->setCursor(loadImage("cursor_default"));
    TVK::SmartPtr<Sprite> piece = m_drag.release();
    m_bDragging = false;
    if (snapsHome(piece->getPosition(), m_origin)) {
        lock(piece);
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    } else {
        app->playSample(getSample(m_setup.dropSound), 0, -1);
    }
    if (!m_setup.testEveryFrame && !m_bSolved && allHome())
        onSolved();
    return true;
}

void DragHomePuzzle::lock(const TVK::SmartPtr<Sprite>& piece)
{
    piece->setPosition(m_origin.x, m_origin.y);
    piece->setDepth(LOOSE_DEPTH);
    if (m_setup.greyWhileLoose)
        piece->setColor(WHITE);
    else
        piece->setImageByName((m_lNames.at(m_lPieces.indexOf(piece)) + "_l").c_str());
    m_lLoose.takeAt(m_lLoose.indexOf(piece));
}

// ---- PuzzleCollar

PuzzleCollar::PuzzleCollar(bool* doneFlag, const char* id) : DragHomePuzzle(doneFlag, id, COLLAR_SETUP)
{
}

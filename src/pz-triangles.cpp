/*
 * Runs the rotating-triangle box lid. Each triangle sits at a fixed grid point, turned by
 * STEP_DEGREES times its step count, and the lid opens when every count is back to zero.
 * TriangleLid keeps the step counts and grid geometry. PuzzleRotateTriangle deals random counts
 * and draws one sprite per triangle. On a click, it animates that triangle through one step over
 * TURN_SECONDS and then tells TriangleLid to turn it, and only one triangle turns at a time.
 * Solving, by the last turn or by a skip message, adds the open-box sprites and wipes the lid away
 * once.
 */
#include "pz-triangles.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "actioncontrollers.h"

#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

const int LEFT_BUTTON = 1;
// The open box: cover, box, lid cover and the wiping lid above it all.
const int32_t BOX_DEPTH = 4, OPEN_DEPTH = 5, COVER_DEPTH = 6, WIPE_DEPTH = 7;
// SCWipe: from the bottom up.
const int32_t WIPE_FROM_BOTTOM = 0;

}  // namespace

// ---- TriangleLid

TriangleLid::TriangleLid()
{
    // All counts at zero is the upright state that isUpright tests for.
    for (int32_t& s : m_steps)
        s = 0;
}

Point TriangleLid::gridPoint(int32_t k)
{
    TVK_ASSERT(k >= 0 && k < COUNT);
    // Grid positions are relative to the board corner; triangleCentre adds the origin.
    return Point(static_cast<float>(STEP_X * column(k) + FIRST_X), static_cast<float>(STEP_Y * row(k) + FIRST_Y));
}

void TriangleLid::deal(const std::function<int()>& draw)
{
    // draw must give non-negative values, as rand does, so that each count falls between 0 and
    // TURNS - 1.
    for (int32_t& s : m_steps)
        s = draw() % TURNS;
}

bool TriangleLid::isUpright() const
{
    for (int32_t s : m_steps)
        if (s != 0)
            return false;
    return true;
}

// ---- PuzzleRotateTriangle

PuzzleRotateTriangle::PuzzleRotateTriangle(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_nTurning(-1), m_bTurning(false), m_fStartRotation(0.0f),
      m_turnTimer(0.0f, Timer::CLAMP)
{
}

PuzzleRotateTriangle::~PuzzleRotateTriangle() = default;

Point PuzzleRotateTriangle::triangleCentre(int32_t k) const
{
    // The grid point is the centre of the triangle picture's bounding box before rotation, because
    // onBeginMode offsets the sprite by d to keep the box around it. Truncating the origin matches
    // the integer placement used there.
    const Point grid = TriangleLid::gridPoint(k);
    return Point(static_cast<float>(static_cast<int32_t>(m_origin.x)) + grid.x,
                 static_cast<float>(static_cast<int32_t>(m_origin.y)) + grid.y);
}

void PuzzleRotateTriangle::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> bg = loadImage("c08_box_bg");
    m_origin = Point(static_cast<float>(487 - bg->getWidth() / 2), static_cast<float>(300 - bg->getHeight() / 2));
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    addSprite(new Sprite(bg, ox, oy, 0));
    addSprite(new Sprite("c08_boxtop_blank", ox, oy, LID_DEPTH));
    addSprite(new Sprite("c08_box_bg_frame", ox, oy, FRAME_DEPTH));

    m_lTriangles.clear();
    m_lid.deal([] { return rand(); });
    for (int32_t k = 0; k < TriangleLid::COUNT; ++k) {
        TVK::SmartPtr<Image> picture = loadImage(TVK::String::format("c08_box_piece%d", k + 1));
        const float w = static_cast<float>(picture->getWidth()), h = static_cast<float>(picture->getHeight());
        // The pivot is the centroid, a third of the height from the base.
        const float pivotY = TriangleLid::baseAtTop(k) ? h / 3.0f : h * 2.0f / 3.0f;
        picture->setHotspot(static_cast<int32_t>(w * 0.5f), static_cast<int32_t>(pivotY));
        // d keeps the picture's box centred on the grid point. With h = 90 and the base at the
        // top, pivotY is 30 and d is 15, so the sprite sits 15 above the grid point and the
        // picture spans from 45 above to 45 below it.
        const int32_t d = static_cast<int32_t>(h * 0.5f - pivotY);
        const Point grid = TriangleLid::gridPoint(k);
        TVK::SmartPtr<Sprite> triangle = new Sprite(picture, static_cast<int32_t>(grid.x) + ox,
                                                    static_cast<int32_t>(grid.y) - d + oy, TRIANGLE_DEPTH);
        // The dealt count sets the starting angle; a count of 0 is upright.
        triangle->setRotation(TriangleLid::STEP_DEGREES * static_cast<float>(m_lid.steps(k)));
        addSprite(triangle);
        m_lTriangles.append(triangle);
    }
    // Clears any turn left unfinished by an earlier session.
    m_pTurning = nullptr;
    m_nTurning = -1;
    m_bTurning = false;
    m_turnTimer.setPeriod(0.0f, true);
}

void PuzzleRotateTriangle::onEndMode()
{
    // Nothing to keep and the cursor left as it is; the sprites still go.
    GameMode::onEndMode();
}

void PuzzleRotateTriangle::update(float dt)
{
    PuzzleMode::update(dt);
    // No animation runs after the mode has ended or while nothing turns.
    if (getState() == STATE_ENDED || !m_bTurning)
        return;
    if (m_turnTimer.update(dt)) {
        // Once the timer completes, the model is turned and the angle is set from the new count
        // rather than by adding one step, so sprite and model cannot drift apart.
        m_lid.turn(m_nTurning);
        m_pTurning->setRotation(TriangleLid::STEP_DEGREES * static_cast<float>(m_lid.steps(m_nTurning)));
        m_bTurning = false;
        m_pTurning = nullptr;
        m_nTurning = -1;
        // A skip amid the turn has solved the puzzle already.
        if (!m_bSolved && m_lid.isUpright())
            onSolved();
        return;
    }
    // While the timer runs, the angle goes linearly from the start angle to one step beyond it as
    // progress goes from 0 to 1.
    m_pTurning->setRotation(m_fStartRotation + TriangleLid::STEP_DEGREES * m_turnTimer.getProgress());
}

bool PuzzleRotateTriangle::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // A click during a turn is ignored, so only one triangle animates at a time, and no triangle
    // turns after solving.
    if (button != LEFT_BUTTON || m_bSolved || m_bTurning)
        return true;
    const TVK::SmartPtr<Sprite> picked =
        pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lTriangles, true, 0);
    if (!picked)
        return true;
    m_pTurning = picked;
    // The index ties the sprite to its count in the lid, since sprites and counts follow the same
    // order of k.
    m_nTurning = m_lTriangles.indexOf(picked);
    m_bTurning = true;
    m_turnTimer.setPeriod(TURN_SECONDS, true);
    // The turn animates from the sprite's current angle.
    m_fStartRotation = picked->getRotation();
    getApp()->playSample(getSample("sfx_puzzle_piece_slide"), 0, -1);
    return true;
}

bool PuzzleRotateTriangle::onMouseButtonUp(int, int, int)
{
    return true;
}

bool PuzzleRotateTriangle::onMouseMove(int, int)
{
    return true;
}

void PuzzleRotateTriangle::onCustomMessage(int id)
{
    if (id == MSG_COMPLETE) {
        // A skip opens the box too; the base completes after the sting.
        onSolved();
        return;
    }
    PuzzleMode::onCustomMessage(id);
}

void PuzzleRotateTriangle::onSolved()
{
    TVK_TRACE();
    // A second complete (a skip after the last turn) must not open the box
    // twice.
    if (m_bSolved)
        return;
    // The open box, a cover and the lid wipe are stacked on the board corner at depths 4 to 7. The
    // cover and the lid are both wiped from the bottom over WIPE_SECONDS, uncovering the open box
    // beneath.
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    addSprite(new Sprite("c08_box_bg", ox, oy, BOX_DEPTH));
    addSprite(new Sprite("c08_boxopen", ox, oy, OPEN_DEPTH));
    TVK::SmartPtr<Sprite> cover = new Sprite("c08_box_bg", ox, oy, COVER_DEPTH);
    TVK::SmartPtr<Sprite> lid = new Sprite("c08_boxtop_wipe", ox, oy, WIPE_DEPTH);
    addSprite(cover);
    addSprite(lid);
    cover->addController(new SCWipe(WIPE_FROM_BOTTOM, false, WIPE_SECONDS));
    lid->addController(new SCWipe(WIPE_FROM_BOTTOM, false, WIPE_SECONDS));
    // The base handler runs last, after the box sprites are in place.
    PuzzleMode::onSolved();
}

/*
 * Runs the ring-box puzzle: RingBox keeps the three ring angles and the turn rule, and PuzzleBox
 * shows one sprite per ring, with a picture chosen by ring and angle. A left click on a ring
 * sprite turns the rings in that ring's pattern row, reloads every ring picture, and opens the box
 * when all angles are 0. Opening removes the ring sprites, which also stops further clicks, and
 * wipes the lid and a copy of the ground away over the opened box. onSolved returns early once
 * solved, so a skip message and a last turn do not open the box twice.
 */
#include "pz-ringbox.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "font.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "point.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

const int LEFT_BUTTON = 1;
const int32_t CENTRE_X = 487;
const int32_t BACKGROUND_DEPTH = 0;
const int32_t BOX_DEPTH = 1;
const int32_t RING_DEPTH = 2;
const int32_t OPENING_DEPTH = 2;
const int32_t LID_OPENING_DEPTH = 3;
const float WIPE_SECONDS = 1.0f;
const int32_t MIDDLE = Font::ALIGN_HCENTER | Font::ALIGN_VCENTER;
const int32_t TOP_LEFT = Font::ALIGN_LEFT | Font::ALIGN_TOP;

// The row is the clicked ring and the column is the ring it turns. Clicking ring 0 turns rings 0
// and 1, ring 1 turns only itself, and ring 2 turns all three.
const int32_t PATTERN[RingBox::RINGS][RingBox::RINGS] = {{45, 45, 0}, {0, 45, 0}, {45, 45, 45}};

}  // namespace

// ---- RingBox

void RingBox::setAngle(int32_t ring, int32_t angle)
{
    // An angle must be one of 0, 45, ..., 315.
    TVK_ASSERT(ring >= 0 && ring < RINGS && angle >= 0 && angle < 360 && angle % STEP == 0);
    m_angles[ring] = angle;
}

void RingBox::deal(TVK::Random& random)
{
    for (int32_t ring = 0; ring < RINGS; ++ring)
        setAngle(ring, random.nextInt(1, 7) * STEP);
}

int32_t RingBox::pattern(int32_t clicked, int32_t ring)
{
    TVK_ASSERT(clicked >= 0 && clicked < RINGS && ring >= 0 && ring < RINGS);
    return PATTERN[clicked][ring];
}

void RingBox::turn(int32_t clicked)
{
    for (int32_t ring = 0; ring < RINGS; ++ring) {
        m_angles[ring] += pattern(clicked, ring);
        // Steps are 45 and angles stay below 360, so 360 is the only value that can appear here:
        // 315 + 45 becomes 0.
        if (m_angles[ring] >= 360)
            m_angles[ring] = 0;
    }
}

bool RingBox::isSolved() const
{
    return m_angles[0] == 0 && m_angles[1] == 0 && m_angles[2] == 0;
}

std::vector<int32_t> RingBox::solution() const
{
    // The clicks are worked out on a copy, so this box is left unchanged.
    RingBox box = *this;
    std::vector<int32_t> clicks;
    // Ring 2 goes first because later clicks never move it, then ring 0, which ring 1's clicks
    // leave alone, then ring 1. For example, angles {90, 0, 315} give the clicks 2, 0, 0, 0, 0, 0,
    // 1, 1.
    for (int32_t ring : {2, 0, 1}) {
        // Each ring needs at most seven clicks, since every click adds 45.
        while (box.getAngle(ring) != 0) {
            box.turn(ring);
            clicks.push_back(ring);
        }
    }
    return clicks;
}

// ---- PuzzleBox

PuzzleBox::PuzzleBox(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
{
}

PuzzleBox::~PuzzleBox()
{
}

TVK::String PuzzleBox::ringPicture(int32_t ring, int32_t angle)
{
    // Ring 0 at 90 degrees gives "c01_box1_90".
    return TVK::String::format("c01_box%01d_%d", ring + 1, angle);
}

void PuzzleBox::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    GameApp* app = getApp();
    const int32_t centreY = app->getScreenHeight() / 2;

    TVK::SmartPtr<Image> box = loadImage("c01_box");
    // The box's top-left corner is offset so that its middle lands on the screen centre, where the
    // ground and ring hotspots sit.
    m_pBox = addSprite(new Sprite(box, CENTRE_X - box->getWidth() / 2, centreY - box->getHeight() / 2, BOX_DEPTH));
    TVK::SmartPtr<Image> background = loadImage("c01_box_bg");
    background->alignHotspot(MIDDLE);
    m_pBackground = addSprite(new Sprite(background, CENTRE_X, centreY, BACKGROUND_DEPTH));

    m_lRings.clear();
    // Each opening deals fresh angles from m_boxRandom.
    m_rings.deal(m_boxRandom);
    for (int32_t ring = 0; ring < RingBox::RINGS; ++ring) {
        TVK::SmartPtr<Image> picture = loadImage(ringPicture(ring, m_rings.getAngle(ring)));
        picture->alignHotspot(MIDDLE);
        m_lRings.append(addSprite(new Sprite(picture, CENTRE_X, centreY, RING_DEPTH)));
    }
    app->showCursor(true);
}

void PuzzleBox::update(float dt)
{
    PuzzleMode::update(dt);
}

bool PuzzleBox::onKeyUp(int key, int modifiers)
{
    // The base parks only a puzzle that may be put aside and has an owner to
    // keep it; otherwise Escape opens the menu over this puzzle, which is
    // then still on the stack.
    return PuzzleMode::onKeyUp(key, modifiers);
}

void PuzzleBox::showRing(int32_t ring)
{
    TVK::SmartPtr<Image> picture = loadImage(ringPicture(ring, m_rings.getAngle(ring)));
    picture->alignHotspot(MIDDLE);
    m_lRings.at(ring)->setImage(picture);
}

void PuzzleBox::turnRings(int32_t clicked)
{
    m_rings.turn(clicked);
    for (int32_t ring = 0; ring < RingBox::RINGS; ++ring)
        showRing(ring);
}

void PuzzleBox::setAngles(int32_t ring1, int32_t ring2, int32_t ring3)
{
    const int32_t angles[RingBox::RINGS] = {ring1, ring2, ring3};
    for (int32_t ring = 0; ring < RingBox::RINGS; ++ring) {
        m_rings.setAngle(ring, angles[ring]);
        // Before onBeginMode, or after opening, there are no ring sprites to update, so only the
        // angle is set.
        if (ring < m_lRings.getLength())
            showRing(ring);
    }
}

void PuzzleBox::checkSolved()
{
    if (m_rings.isSolved())
        onSolved();
}

bool PuzzleBox::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // An empty ring list means the mode has not begun yet or the box is already open.
    if (button != LEFT_BUTTON || m_bSolved || m_lRings.isEmpty())
        return true;
    const TVK::SmartPtr<Sprite> hit = pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lRings, true, 0);
    if (!hit)
        return true;
    getApp()->playSample(getSample("sfx_puzzle_lock_move"), 0, -1);
    // The hit sprite's position in the list is its ring index, since the rings were appended in
    // order.
    turnRings(m_lRings.indexOf(hit));
    checkSolved();
    return true;
}

bool PuzzleBox::onMouseButtonUp(int, int, int)
{
    return true;
}

void PuzzleBox::onCustomMessage(int id)
{
    // MSG_COMPLETE is not passed to the base, because onSolved ends with the base's completion
    // itself.
    if (id == MSG_COMPLETE) {
        onSolved();
        return;
    }
    PuzzleMode::onCustomMessage(id);
}

void PuzzleBox::onSolved()
{
    TVK_TRACE();
    // A skip confirmed in the same frame as the last turn, or a second
    // complete message, must not open the box twice.
    if (m_bSolved)
        return;
    removeSprites(m_lRings);
    m_lRings.clear();
    // Depth 3 keeps the lid above the ground copy (2) and the opened box (1) while both wipes run.
    m_pBox->setDepth(LID_OPENING_DEPTH);
    int32_t boxX = 0;
    int32_t boxY = 0;
    m_pBox->getPosition(&boxX, &boxY);
    m_pOpened = addSprite(new Sprite("c01_box_opened", boxX, boxY, BOX_DEPTH));
    m_pBox->addController(new SCWipe(0, false, WIPE_SECONDS));
    // The ground under the lid goes with it, uncovering the open box.
    TVK::SmartPtr<Image> ground = m_pBackground->getImage()->clone();
    // The ground copy gets a top-left hotspot so that it can stand at the box's corner, exactly
    // under the lid.
    ground->alignHotspot(TOP_LEFT);
    TVK::SmartPtr<Sprite> cover = addSprite(new Sprite(ground, boxX, boxY, OPENING_DEPTH));
    cover->addController(new SCWipe(0, false, WIPE_SECONDS));
    getApp()->playSample(getSample("sfx_puzzle_combination_right"), 0, -1);
    // The base's handling comes last, after the opening sprites exist.
    PuzzleMode::onSolved();
}

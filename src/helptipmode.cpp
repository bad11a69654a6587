#include "helptipmode.h"

#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

// The bubble may stand anywhere right of the HUD.
const Rect PLAY_AREA(180, 0, 800, 600);

// Where the bubble is tried, relative to the first arrow's tip, in order:
// above, left, right, below.
const int BUBBLE_OFFSETS[][2] = {{-2, -151}, {-159, -42}, {159, -42}, {-2, 118}};

const int TEXT_DX = -125;
const int TEXT_DY = -64;

enum { DEPTH_BUBBLE = 0, DEPTH_ARROW = 0 };

TVK::String arrowPicture(int frame)
{
    return TVK::String::format("ui_help_arrow_%d", frame);
}

}  // namespace

const float HelpTipMode::BLINK_SECONDS = 0.5f;

HelpTipMode::HelpTipMode(const char* text, int x, int y, const TVK::List<Point>& arrowPoints,
                         const TVK::List<Rect>& targets)
    : TipMode(text, x, y, MODE_FLAGS), m_bMirroredTargets(false), m_bFixedPlacement(false)
{
    TVK_TRACE();
    m_lArrowPoints.assign(arrowPoints);
    m_lTargets.assign(targets);
    // An arrow without a target could never be cleared, and the help would
    // hold the scene for good.
    TVK_ASSERT(m_lArrowPoints.size() == m_lTargets.size());
}

HelpTipMode::HelpTipMode(const char* text, int x, int y, const TVK::List<Point>& arrowPoints,
                         const TVK::List<Rect>& targets, bool mirroredTargets)
    : HelpTipMode(text, x, y, arrowPoints, targets)
{
    TVK_TRACE();
    m_bMirroredTargets = mirroredTargets;
}

HelpTipMode::HelpTipMode(const char* text, int x, int y, const TVK::List<Point>& arrowPoints, bool fixedPlacement,
                         const TVK::List<Rect>& targets)
    : HelpTipMode(text, x, y, arrowPoints, targets)
{
    TVK_TRACE();
    m_bFixedPlacement = fixedPlacement;
}

HelpTipMode::~HelpTipMode()
{
    TVK_TRACE();
}

void HelpTipMode::onBeginMode()
{
    TVK_TRACE();
    // Arrows stand on their tips; the update swaps their pictures by name, so
    // the cached pictures carry the hot spot.
    loadImage("ui_help_bg")->alignHotspot(Font::ALIGN_CENTER);
    loadImage(arrowPicture(1))->alignHotspot(Font::ALIGN_HCENTER | Font::ALIGN_BOTTOM);
    loadImage(arrowPicture(2))->alignHotspot(Font::ALIGN_HCENTER | Font::ALIGN_BOTTOM);

    for (int i = 0; i < m_lArrowPoints.size(); ++i) {
        const Point& point = m_lArrowPoints.at(i);
        const int frame = rand() % 2 + 1;
        TVK::SmartPtr<Sprite> arrow(new Sprite(arrowPicture(frame).c_str(), static_cast<int32_t>(point.x),
                                               static_cast<int32_t>(point.y), DEPTH_ARROW));
        addSprite(arrow);
        m_lArrowFrames.append(frame);
        m_lArrows.append(arrow);
    }

    m_pBubble = new Sprite("ui_help_bg", m_nX, m_nY, DEPTH_BUBBLE);
    addSprite(m_pBubble);
    if (!m_bFixedPlacement) {
        const Point place = placeBubble();
        m_nX = static_cast<int>(place.x);
        m_nY = static_cast<int>(place.y);
    }

    addText(m_sText.c_str(), m_nX + TEXT_DX, m_nY + TEXT_DY, START_FONT_SIZE, BUBBLE_TEXT_WIDTH, BUBBLE_TEXT_HEIGHT);
    m_pBlinkTimer = new Timer(0.0f);

    // Only the bubble and its text grow in; the arrows stand still.
    removeSprites(m_lArrows);
    playOpenEffect();
    for (int i = 0; i < m_lArrows.size(); ++i)
        addSprite(m_lArrows.at(i));
}

Point HelpTipMode::placeBubble()
{
    TVK_TRACE();
    // The first arrow's position: its point truncated to whole pixels. No
    // arrow throws the list's range error.
    const Point first = m_lArrows.at(0)->getPosition();
    const int count = static_cast<int>(sizeof(BUBBLE_OFFSETS) / sizeof(BUBBLE_OFFSETS[0]));
    Point place;
    for (int i = 0; i < count; ++i) {
        place = Point(first.x + BUBBLE_OFFSETS[i][0], first.y + BUBBLE_OFFSETS[i][1]);
        m_pBubble->setPosition(place, false);
        const Rect bounds = m_pBubble->getBounds();
        if (bounds.left >= PLAY_AREA.left && bounds.top >= PLAY_AREA.top && bounds.right <= PLAY_AREA.right &&
            bounds.bottom <= PLAY_AREA.bottom)
            break;
    }
    return place;
}

void HelpTipMode::update(float dt)
{
    TVK_TRACE();
    if (m_pBlinkTimer->update(dt)) {
        for (int i = 0; i < m_lArrows.size(); ++i) {
            TVK::ListNode<int>* frame = m_lArrowFrames.nodeAt(i);
            frame->value = frame->value == 1 ? 2 : 1;
            m_lArrows.at(i)->setImageByName(arrowPicture(frame->value).c_str());
        }
        m_pBlinkTimer->setPeriod(BLINK_SECONDS, true);
    }
    // A mode pushed over the help by the scene's answer to the last click may
    // update it from above; the help ends once it is on top again.
    if (m_lArrows.isEmpty() && getApp()->getTopMode() == this)
        endMode();
}

bool HelpTipMode::hitsTarget(const Rect& target, int x, int y) const
{
    if (target.left <= x && x < target.right && target.top <= y && y < target.bottom)
        return true;
    if (!m_bMirroredTargets)
        return false;
    const int shift = target.top > MIRROR_LINE ? -MIRROR_OFFSET : MIRROR_OFFSET;
    return target.left <= x && x < target.right && target.top + shift <= y && y < target.bottom + shift;
}

bool HelpTipMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    (void)button;
    for (int i = 0; i < m_lTargets.size(); ++i) {
        if (!hitsTarget(m_lTargets.at(i), x, y))
            continue;
        m_lTargets.takeAt(i);
        m_lArrowFrames.takeAt(i);
        removeSprite(m_lArrows.takeAt(i));
        return false;
    }
    return true;
}

bool HelpTipMode::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    (void)button;
    (void)x;
    (void)y;
    return true;
}

// The pointer over a differences scene: the two lenses or the mirrored
// cursor, the click, and the search under the lens of either picture.
#include "comparemode.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "magglass.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// With the lens off only this square around the pointer counts.
const int32_t SMALL_AREA_HALF = 4;

bool overlapsStrictly(const Rect& area, const Rect& r)
{
    return area.left < r.right && r.left < area.right && area.top < r.bottom && r.top < area.bottom;
}

}  // namespace

bool CompareMode::isOverPictures(int x, int y) const
{
    return (m_pPictureA && m_pPictureA->containsPointInt(x, y)) ||
           (m_pPictureB && m_pPictureB->containsPointInt(x, y));
}

MagnifyingGlass* CompareMode::lensFor(int y, int lastLineOfA) const
{
    return y > lastLineOfA ? m_pLensB : m_pLensA;
}

int CompareMode::otherY(int y, int lastLineOfA)
{
    return y > lastLineOfA ? y - PICTURE_OFFSET : y + PICTURE_OFFSET;
}

bool CompareMode::onMouseMove(int x, int y)
{
    if (!m_pLensA || !m_pLensB)
        return true;
    GameApp* app = getApp();
    if (!isOverPictures(x, y)) {
        m_pLensA->setEnabled(false);
        m_pLensB->setEnabled(false);
        m_pMirrorCursor->setVisible(false);
        app->showCursor(true);
        return true;
    }
    const bool lensShown = currentPlayer()->m_bLargeLens;
    const int twin = otherY(y, PICTURE_B_Y);
    app->showCursor(!lensShown);
    m_pMirrorCursor->setPosition(x, twin);
    m_pMirrorCursor->setVisible(!lensShown);
    m_pLensA->setEnabled(lensShown);
    m_pLensB->setEnabled(lensShown);
    placeLenses(x, y);
    return true;
}

void CompareMode::placeLenses(int x, int y)
{
    if (!m_pLensA || !m_pLensB)
        return;
    // Each over its own picture, one at the pointer and one at its twin;
    // moved also while hidden, as the search area follows them.
    const bool inA = y <= PICTURE_B_Y;
    const int twin = otherY(y, PICTURE_B_Y);
    m_pLensA->moveTo(x, inA ? y : twin);
    m_pLensB->moveTo(x, inA ? twin : y);
}

bool CompareMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (m_fInputGuard > 0.0f)
        return true;
    if (button == RIGHT_BUTTON) {
        onCustomMessage(CMD_LENS);
        return true;
    }
    // A suspect's portrait.
    if (PlayMode::onMouseButtonUp(button, x, y))
        return true;
    if ((button & WHEEL_BUTTONS) != 0 || !isOverPictures(x, y))
        return true;

    // The difference lies in one picture; a click on its twin finds it too.
    Clue* pClue = clueAt(x, y);
    if (!pClue)
        pClue = clueAt(x, y + PICTURE_OFFSET);
    if (!pClue)
        pClue = clueAt(x, y - PICTURE_OFFSET);
    // The search moved the lenses; they go back where the pointer is.
    placeLenses(x, y);
    if (pClue) {
        resetWrongClicks();
        onClueFound(pClue);
        return true;
    }
    // Once everything is found a click costs nothing.
    if (getNormalFound() >= m_nTotal)
        return false;
    TVK::List<int> ys;
    ys.append(otherY(y, PICTURE_B_Y));
    ys.append(y);
    const char* sound = registerWrongClick(x, ys) ? "sfx_lose_time" : "sfx_wrong_click";
    getApp()->playSample(getSample(sound), 0, -1);
    return false;
}

Clue* CompareMode::clueAt(int x, int y)
{
    Rect area(x - SMALL_AREA_HALF, y - SMALL_AREA_HALF, x + SMALL_AREA_HALF, y + SMALL_AREA_HALF);
    if (MagnifyingGlass* lens = lensFor(y, PICTURE_B_Y)) {
        // The lens follows the pointer: its view is the area.
        lens->moveTo(x, y);
        lens->getViewRect(area);
        if (!currentPlayer()->m_bLargeLens) {
            const int32_t cx = (area.left + area.right) / 2;
            const int32_t cy = (area.top + area.bottom) / 2;
            area = Rect(cx - SMALL_AREA_HALF, cy - SMALL_AREA_HALF, cx + SMALL_AREA_HALF, cy + SMALL_AREA_HALF);
        }
    }
    return pickNearest(m_lClues, area);
}

Clue* CompareMode::pickNearest(const TVK::List<Clue*>& clues, const Rect& area)
{
    const Point centre = area.getCenter();
    Clue* best = nullptr;
    float bestDistance = 0.0f;
    for (const TVK::ListNode<Clue*>* n = clues.getHead(); n; n = n->next) {
        Clue* pClue = n->value;
        if (pClue->bFound)
            continue;
        const bool own = overlapsStrictly(area, pClue->rcArea);
        bool linked = false;
        for (const TVK::ListNode<Clue*>* l = pClue->lLinked.getHead(); l && !own && !linked; l = l->next)
            linked = overlapsStrictly(area, l->value->rcArea);
        if (!own && !linked)
            continue;
        // Only a linked patch under the lens: the overlap counts as the
        // empty rectangle at the origin.
        const Point overlap = own ? Rect::intersection(area, pClue->rcArea).getCenter() : Point(0.0f, 0.0f);
        const float dx = overlap.x - centre.x;
        const float dy = overlap.y - centre.y;
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = pClue;
            bestDistance = distance;
        }
    }
    return best;
}

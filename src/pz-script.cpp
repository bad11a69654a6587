/*
 * Runs the torn-page puzzle. onBeginMode lays down the page outline, then creates each grey scrap
 * and asks ScrapPage::scatter for a free spot. Each placed rectangle is added to the taken list so
 * later scraps avoid earlier ones. A left press picks a loose scrap into m_drag, and mouse moves
 * keep it inside the play area. On release, m_page decides whether the scrap snaps to the shared
 * origin. A snapped scrap is pinned there, turned white and dropped from m_lLoosePieces, and the
 * puzzle is solved once that list is empty.
 */
#include "pz-script.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "color.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cmath>

namespace {

const int LEFT_BUTTON = 1;
const Color GREY(192, 192, 192, 255);
const Color WHITE(255, 255, 255, 255);

// Comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// right 100 and another starting at left 100 count as clear.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Edges may coincide with the area's edges and still count as inside.
bool inside(const Rect& r, const Rect& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

}  // namespace

// ---- ScrapPage

ScrapPage::ScrapPage(const Point& origin) : m_origin(origin)
{
    for (bool& placed : m_placed)
        placed = false;
}

bool ScrapPage::snaps(const Point& position) const
{
    // Straight-line distance. An offset of (12, 16) gives exactly 20, which is not below
    // SNAP_DISTANCE, so it does not snap.
    return std::hypot(position.x - m_origin.x, position.y - m_origin.y) < SNAP_DISTANCE;
}

bool ScrapPage::release(int scrap, const Point& position)
{
    TVK_ASSERT(scrap >= 0 && scrap < SCRAP_COUNT);
    // A scrap already placed is refused even if it lands on the origin again, so each index locks
    // at most once.
    if (m_placed[scrap] || !snaps(position))
        return false;
    m_placed[scrap] = true;
    return true;
}

int ScrapPage::placedCount() const
{
    int count = 0;
    for (bool placed : m_placed)
        count += placed;
    return count;
}

Point ScrapPage::scatter(const Rect& bounds, TVK::Random& random, const Rect& area, const TVK::List<Rect>& taken)
{
    // This is the picture's centre as measured with the sprite at (175, 0); each try shifts the
    // whole rectangle by (dx, dy) so this centre lands on (250 + u, 50 + v).
    const int32_t cx = bounds.left + (bounds.right - bounds.left) / 2;
    const int32_t cy = bounds.top + (bounds.bottom - bounds.top) / 2;
    // This start value is returned only if no try runs at all.
    Point position(175, 0);
    for (int attempt = 0; attempt < SCATTER_TRIES; ++attempt) {
        const int32_t u = random.nextInt(0, 475);
        const int32_t v = random.nextInt(0, 500);
        // Example: with cx 300, cy 200, u 100 and v 100, dx is 50 and dy is -50, so the sprite
        // goes to (225, -50).
        const int32_t dx = u + 250 - cx, dy = v + 50 - cy;
        position = Point(static_cast<float>(175 + dx), static_cast<float>(dy));
        const Rect placed(bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy, false);
        if (!inside(placed, area))
            continue;
        bool clear = true;
        // The scan stops at the first taken rectangle that overlaps.
        for (const TVK::ListNode<Rect>* n = taken.getHead(); n && clear; n = n->next)
            clear = !overlaps(n->value, placed);
        if (clear)
            break;
    }
    return position;
}

// ---- PuzzleScript

PuzzleScript::PuzzleScript(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
{
}

PuzzleScript::~PuzzleScript()
{
}

void PuzzleScript::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> base = loadImage("c03_script_base");
    // Centres the page picture on (487, 300).
    TVK::SmartPtr<Sprite> page(new Sprite(base, 487 - base->getWidth() / 2, 300 - base->getHeight() / 2, 0));
    addSprite(page);
    const Point corner = page->getPosition();
    // The origin is fixed relative to the page's corner, and every scrap snaps to this one point.
    m_page = ScrapPage(Point(corner.x + ORIGIN_X, corner.y + ORIGIN_Y));
    m_rcPlayArea = Rect(183, 45, 775, 540);

    TVK::List<Rect> taken;
    // Pictures are numbered from 1, so scrap i sits at list index i - 1, which is the index
    // ScrapPage uses.
    for (int i = 1; i <= SCRAP_COUNT; ++i) {
        TVK::SmartPtr<Sprite> scrap(
            new Sprite(TVK::String::format("c03_script_piece_%d", i).c_str(), corner, LOOSE_DEPTH));
        scrap->setColor(GREY);
        // scatter expects bounds measured with the sprite at (175, 0), so the sprite is moved
        // there before getBounds is read.
        scrap->setPosition(175, 0);
        const Point at = ScrapPage::scatter(scrap->getBounds(), m_placementRandom, m_rcPlayArea, taken);
        scrap->setPosition(at.x, at.y);
        // Records the chosen rectangle so the following scraps avoid it.
        taken.append(scrap->getBounds());
        m_lScraps.append(scrap);
        m_lLoosePieces.append(scrap);
        addSprite(scrap);
    }
}

void PuzzleScript::onEndMode()
{
    GameMode::onEndMode();
}

void PuzzleScript::update(float dt)
{
    PuzzleMode::update(dt);
}

bool PuzzleScript::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // A second press while already holding a scrap is ignored.
    if (button != LEFT_BUTTON || m_drag.isHolding())
        return true;
    // Only m_lLoosePieces is searched, so locked scraps cannot be grabbed again.
    const TVK::SmartPtr<Sprite> scrap = PieceDrag::pick(this, x, y, m_lLoosePieces, true);
    if (!scrap)
        return true;
    GameApp* app = getApp();
    app->playSample(getSample("sfx_puzzle_pickup_paper"), 0, -1);
    m_drag.grab(scrap, x, y, DRAG_DEPTH);
    app->setCursor(loadImage("cursor_drag"));
    return true;
}

bool PuzzleScript::onMouseMove(int x, int y)
{
    if (m_drag.isHolding())
        m_drag.followKeepingInside(x, y, m_rcPlayArea);
    return true;
}

bool PuzzleScript::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON)
        return true;
    if (!m_drag.isHolding())
        return true;
    GameApp* app = getApp();
    app->setCursor(loadImage("cursor_default"));
    const TVK::SmartPtr<Sprite> scrap = m_drag.release();
    // The position in m_lScraps is the scrap index that ScrapPage tracks.
    const int index = m_lScraps.indexOf(scrap);
    if (m_page.release(index, scrap->getPosition())) {
        const Point& origin = m_page.getOrigin();
        scrap->setPosition(origin.x, origin.y);
        scrap->setDepth(LOOSE_DEPTH);
        scrap->setColor(WHITE);
        // Leaving the loose list is what isSolved counts; the last removal empties it.
        m_lLoosePieces.takeAt(m_lLoosePieces.indexOf(scrap));
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    } else {
        app->playSample(getSample("sfx_puzzle_place_paper"), 0, -1);
    }
    // The m_bSolved check keeps onSolved from running twice.
    if (isSolved() && !m_bSolved)
        onSolved();
    return true;
}

/*
 * Runs the torn-letter puzzle: twelve grey scrap sprites are scattered over the desk, dragged one
 * group at a time, and snapped together when dropped near a scrap whose torn edge fits.
 * ScrapGroups keeps the fitting-edges table and a parent-link forest of joined groups.
 * PuzzleLetter_15 asks ScrapGroups whether a drop fits, moves the whole dragged group onto the
 * target and then merges the two groups. A drag starts in onMouseButtonDown, which records
 * m_nDragged; onMouseMove carries the drag along, and onMouseButtonUp judges it and clears the
 * drag state. The puzzle is solved once scrap 0's group holds all twelve scraps.
 */
#include "pz-tornletter.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "audiodriver.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cmath>

namespace {

const int32_t LEFT_BUTTON = 1;
// Compared with the straight distance between sprite positions, not bounds: offsets of (20, 20)
// give about 28.3 and snap, while (30, 30) give about 42.4 and do not.
const float SNAP_DISTANCE = 40.0f;
// Loose scraps are tinted grey; a scrap turns white once it takes part in a join.
const Color GREY(192, 192, 192, 255);
const Color WHITE(255, 255, 255, 255);

// Which scraps' torn edges fit, each row in its own order; -1 ends a row.
const int32_t NEIGHBOURS[ScrapGroups::SCRAP_COUNT][8] = {
    {10, 2, 11, 6, -1},
    {7, 11, -1},
    {10, 9, 0, 11, -1},
    {4, 5, 8, -1},
    {11, 6, 5, 3, -1},
    {4, 6, 8, 3, -1},
    {0, 11, 4, 5, 8, -1},
    {9, 1, 11, -1},
    {6, 5, 3, -1},
    {7, 2, 11, -1},
    {2, 0, -1},
    {2, 0, 6, 4, 1, 7, 9, -1},
};

// Strict comparisons: rectangles that only share an edge, such as a.right == b.left, do not
// overlap.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- ScrapGroups

ScrapGroups::ScrapGroups()
{
    // Each row is copied up to its -1, so the unused trailing slots of a row are never read; every
    // scrap starts as its own group root and unjoined.
    for (int32_t i = 0; i < SCRAP_COUNT; ++i) {
        for (const int32_t* n = NEIGHBOURS[i]; *n >= 0; ++n)
            m_neighbours[i].append(*n);
        m_parent[i] = i;
        m_joined[i] = false;
    }
}

// Follows parent links to the scrap that is its own parent. join only ever hangs one root under
// another, so the chain ends; no path compression is done.
int32_t ScrapGroups::root(int32_t scrap) const
{
    TVK_ASSERT(scrap >= 0 && scrap < SCRAP_COUNT);
    while (m_parent[scrap] != scrap)
        scrap = m_parent[scrap];
    return scrap;
}

// Calls root for every scrap, so members come out in index order whatever order the joins happened
// in.
TVK::List<int32_t> ScrapGroups::members(int32_t scrap) const
{
    TVK::List<int32_t> out;
    const int32_t r = root(scrap);
    for (int32_t i = 0; i < SCRAP_COUNT; ++i)
        if (root(i) == r)
            out.append(i);
    return out;
}

TVK::List<int32_t> ScrapGroups::groupNeighbours(int32_t scrap) const
{
    TVK::List<int32_t> out;
    const TVK::List<int32_t> group = members(scrap);
    for (const TVK::ListNode<int32_t>* m = group.getHead(); m; m = m->next)
        out.appendAll(m_neighbours[m->value]);
    return out;
}

// With fresh groups, d = 10 and k = 2 fit because row 10 lists 2, while d = 1 and k = 3 do not
// because row 1 lists only 7 and 11. Adding d to the wanted list makes any k already in d's group
// fit.
bool ScrapGroups::fits(int32_t d, int32_t k) const
{
    TVK::List<int32_t> wanted = groupNeighbours(d);
    wanted.append(d);
    const TVK::List<int32_t> offered = members(k);
    for (const TVK::ListNode<int32_t>* n = offered.getHead(); n; n = n->next)
        if (wanted.indexOf(n->value) >= 0)
            return true;
    return false;
}

// Hangs d's root under k's root; when both already share a root, only the joined flags change.
void ScrapGroups::join(int32_t d, int32_t k)
{
    m_joined[d] = true;
    m_joined[k] = true;
    const int32_t rd = root(d), rk = root(k);
    if (rd != rk)
        m_parent[rd] = rk;
}

int32_t ScrapGroups::countJoined() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < SCRAP_COUNT; ++i)
        count += m_joined[i];
    return count;
}

// Scrap 0 serves as well as any other: when every scrap has one root, its group holds all twelve.
bool ScrapGroups::isWhole() const
{
    return members(0).size() == SCRAP_COUNT;
}

// ---- PuzzleLetter_15

PuzzleLetter_15::PuzzleLetter_15(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_nDragged(-1), m_bDragging(false)
{
}

PuzzleLetter_15::~PuzzleLetter_15()
{
}

// members always includes the scrap itself, so indexOf finds it here.
TVK::List<int32_t> PuzzleLetter_15::groupIndices(int32_t scrap) const
{
    TVK::List<int32_t> out = m_groups.members(scrap);
    out.takeAt(out.indexOf(scrap));
    return out;
}

void PuzzleLetter_15::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c15_letter_bg");
    // Centres the background on the screen point (487, 300); each scrap starts at this corner
    // because its picture is laid out in the whole letter's frame.
    m_corner = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    addSprite(new Sprite(background, m_corner, 0));
    m_desk = Rect(175, 0, 800, 600);
    for (int32_t i = 0; i < SCRAP_COUNT; ++i) {
        TVK::SmartPtr<Sprite> scrap(
            new Sprite(TVK::String::format("c15_letter_%d", i + 1).c_str(), m_corner, LOOSE_DEPTH));
        scrap->setColor(GREY);
        // Scattered before being appended, so the overlap test in scatter checks only the scraps
        // already placed.
        scatter(scrap);
        m_lScraps.append(scrap);
        addSprite(scrap);
    }
    m_bDragging = false;
    m_nDragged = -1;
    // Replacing the groups here means a restarted mode begins with every scrap apart.
    setNeighbours();
}

void PuzzleLetter_15::scatter(const TVK::SmartPtr<Sprite>& scrap)
{
    for (int32_t attempt = 0; attempt < SCATTER_TRIES; ++attempt) {
        // Moving to (175, 0) first gives bounds at a known position, so b.left - 175 and b.top are
        // the picture's offsets from the sprite position, which the next step subtracts.
        scrap->setPosition(175, 0);
        const Rect b = scrap->getBounds();
        const int32_t rx = m_scatterRandom.nextInt(0, 475);
        const int32_t ry = m_scatterRandom.nextInt(0, 500);
        // The centre of the scrap's bounds at (250 + rx, 50 + ry).
        scrap->setPosition(175 + rx - b.left - (b.right - b.left) / 2 + 250,
                           ry + 50 - b.top - (b.bottom - b.top) / 2);
        const Rect placed = scrap->getBounds();
        bool clear = true;
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lScraps.getHead(); n && clear; n = n->next)
            clear = !overlaps(n->value->getBounds(), placed);
        // After SCATTER_TRIES overlapping tries, the scrap keeps the last position tried.
        if (clear)
            return;
    }
}

void PuzzleLetter_15::onEndMode()
{
    TVK_TRACE();
    GameMode::onEndMode();
}

void PuzzleLetter_15::update(float dt)
{
    PuzzleMode::update(dt);
}

bool PuzzleLetter_15::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // A second press during a drag and any press after solving are swallowed.
    if (button != LEFT_BUTTON || m_bDragging || m_bSolved)
        return true;
    TVK::SmartPtr<Sprite> scrap = PieceDrag::pickFirst(x, y, m_lScraps);
    if (!scrap)
        return true;
    GameApp* app = getApp();
    app->playSample(getSample("sfx_puzzle_pickup_paper"), 0, -1);
    // The index, not the sprite, is kept: onMouseMove and onMouseButtonUp look up the group by it.
    m_nDragged = m_lScraps.indexOf(scrap);
    m_bDragging = true;
    m_drag.grab(scrap, x, y, DRAG_DEPTH);
    app->setCursor(loadImage("cursor_drag"));
    return true;
}

bool PuzzleLetter_15::onMouseMove(int x, int y)
{
    if (!m_bDragging)
        return true;
    // When the drag does not move the piece, the rest of the group is left where it is.
    if (!m_drag.followKeepingInside(x, y, m_desk))
        return true;
    // The rest of the group stands where the dragged scrap stands.
    const Point at = m_drag.getPiece()->getPosition();
    const TVK::List<int32_t> others = groupIndices(m_nDragged);
    for (const TVK::ListNode<int32_t>* n = others.getHead(); n; n = n->next)
        m_lScraps.at(n->value)->setPosition(at.x, at.y);
    return true;
}

bool PuzzleLetter_15::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    GameApp* app = getApp();
    app->setCursor(loadImage("cursor_default"));
    const int32_t d = m_nDragged;
    Sprite* dragged = m_lScraps.at(d).get();
    bool newJoin = false;
    // Every other scrap is tested. A join moves the dragged group onto scrap k before the next k
    // is tried, so one drop can chain several joins from the new position.
    for (int32_t k = 0; k < SCRAP_COUNT; ++k) {
        if (k == d)
            continue;
        const int32_t before = m_groups.countJoined();
        Sprite* other = m_lScraps.at(k).get();
        const Point a = dragged->getPosition(), b = other->getPosition();
        // Positions are compared rather than bounds because fitting scraps line up exactly when
        // their sprites share a position.
        if (std::hypot(a.x - b.x, a.y - b.y) >= SNAP_DISTANCE || !m_groups.fits(d, k))
            continue;
        const TVK::List<int32_t> group = m_groups.members(d);
        for (const TVK::ListNode<int32_t>* n = group.getHead(); n; n = n->next)
            m_lScraps.at(n->value)->setPosition(b.x, b.y);
        dragged->setDepth(LOOSE_DEPTH);
        dragged->setColor(WHITE);
        other->setColor(WHITE);
        m_groups.join(d, k);
        // The lock sound plays only when some scrap joined for the first time; merging groups
        // whose scraps had all joined before counts as a plain placement.
        newJoin = newJoin || m_groups.countJoined() > before;
    }
    app->playSample(getSample(newJoin ? "sfx_puzzle_piece_lock" : "sfx_puzzle_place_paper"), 0, -1);
    m_drag.release();
    m_nDragged = -1;
    m_bDragging = false;
    // onSolved runs at most once, on the drop that completes the letter.
    if (isSolved() && !m_bSolved)
        onSolved();
    return true;
}

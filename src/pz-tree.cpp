/*
 * Runs the family-tree puzzle: thirteen name tags start in a three-column grid and are dragged
 * onto thirteen plates. FamilyPlates holds, as lists in plate order, the plates' screen
 * rectangles, the name wanted on each plate and the name each one currently holds; PuzzleTree
 * builds it from the board origin in onBeginMode. Pressing picks a tag and frees any plate holding
 * its name, moving keeps the tag on the board, and releasing hands the tag's bounds to
 * FamilyPlates::drop, which may centre it on a plate. When every plate holds its wanted name,
 * input stops and the solved picture fades in.
 */
#include "pz-tree.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

namespace {

const int LEFT_BUTTON = 1;
// Image::alignHotspot: horizontal centre and vertical middle.
const int32_t MIDDLE = 0x04 | 0x20;

// The tags as they are laid out.
const char* const TAGS[PuzzleTree::MEMBER_COUNT] = {"sonja", "helena", "viktor", "pavel", "oskar",
                                                    "anton", "marta",  "nina",   "irena", "jakub",
                                                    "tomas", "lida",   "emil"};
// Plate i takes tag PLATE_TAG[i].
const int32_t PLATE_TAG[PuzzleTree::MEMBER_COUNT] = {5, 1, 2, 6, 3, 8, 4, 12, 0, 10, 11, 9, 7};

// Each row is left, top, right, bottom relative to the board corner; buildSlotRects shifts the
// rows by the origin.
const int32_t PLATES[PuzzleTree::MEMBER_COUNT][4] = {
    {196, 77, 261, 98},   {299, 79, 362, 97},   {51, 189, 121, 207},  {157, 192, 222, 209}, {289, 193, 355, 212},
    {377, 190, 444, 211}, {481, 189, 549, 208}, {40, 308, 107, 327},  {128, 310, 193, 328}, {207, 314, 275, 330},
    {308, 312, 377, 330}, {403, 304, 470, 324}, {500, 304, 570, 327}};

// Strict comparisons, so a tag that only touches a plate's edge does not land on it.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- FamilyPlates

FamilyPlates::FamilyPlates(const TVK::List<Rect>& plates, const TVK::List<TVK::String>& solution)
    : m_lPlates(plates), m_lSolution(solution)
{
    // isSolved walks names and solution in step, so the two lists must be the same length.
    TVK_ASSERT(plates.size() == solution.size());
    // Every plate starts free, holding an empty name.
    for (int32_t i = 0; i < plates.size(); ++i)
        m_lNames.append(TVK::String());
}

// Plates are tried in list order, so a tag lying across two plates is judged by the lower-numbered
// one, even when that plate is taken.
int32_t FamilyPlates::decider(const Rect& tag) const
{
    int32_t index = 0;
    for (const TVK::ListNode<Rect>* n = m_lPlates.getHead(); n; n = n->next, ++index)
        if (overlaps(n->value, tag))
            return index;
    return -1;
}

int32_t FamilyPlates::drop(const TVK::String& name, const Rect& tag)
{
    const int32_t plate = decider(tag);
    // A refused drop leaves the names unchanged, and the caller leaves the tag where it was
    // released.
    if (plate < 0 || !nameOn(plate).isEmpty())
        return -1;
    m_lNames.set(plate, name);
    return plate;
}

// The tag names are distinct, so at most one plate holds a given name; freeing a name that is on
// no plate changes nothing.
void FamilyPlates::free(const TVK::String& name)
{
    for (TVK::ListNode<TVK::String>* n = m_lNames.getHead(); n; n = n->next) {
        if (n->value == name) {
            n->value = TVK::String();
            return;
        }
    }
}

// Compares plate by plate; one wrong or free plate is enough to fail.
bool FamilyPlates::isSolved() const
{
    const TVK::ListNode<TVK::String>* want = m_lSolution.getHead();
    for (const TVK::ListNode<TVK::String>* n = m_lNames.getHead(); n; n = n->next, want = want->next)
        if (n->value != want->value)
            return false;
    return true;
}

// ---- PuzzleTree

PuzzleTree::PuzzleTree(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id),
      m_plates(TVK::List<Rect>(), TVK::List<TVK::String>()),
      m_bDragging(false),
      m_nDraggedIndex(-1),
      m_bFinished(false)
{
}

PuzzleTree::~PuzzleTree()
{
    // Members are raw pointers owned by m_lMembers and deleted here.
    clearMembers();
}

void PuzzleTree::clearMembers()
{
    while (m_lMembers.size() > 0)
        delete m_lMembers.takeAt(0);
}

const char* PuzzleTree::tagName(int32_t tag)
{
    TVK_ASSERT(tag >= 0 && tag < MEMBER_COUNT);
    return TAGS[tag];
}

int32_t PuzzleTree::tagOfPlate(int32_t plate)
{
    TVK_ASSERT(plate >= 0 && plate < MEMBER_COUNT);
    return PLATE_TAG[plate];
}

Rect PuzzleTree::plateRect(int32_t plate)
{
    TVK_ASSERT(plate >= 0 && plate < MEMBER_COUNT);
    const int32_t* p = PLATES[plate];
    return Rect(p[0], p[1], p[2], p[3]);
}

Point PuzzleTree::tagHome(int32_t tag)
{
    // Three columns 62 pixels apart and rows 30 apart: tag 4 is column 1, row 1, at (107, 60) from
    // the corner; tag 12 is at (45, 150).
    return Point(static_cast<float>(45 + 62 * (tag % 3)), static_cast<float>(30 + 30 * (tag / 3)));
}

void PuzzleTree::buildSlotRects()
{
    // The origin is truncated to whole pixels, matching where onBeginMode places the board sprite.
    const int32_t bx = static_cast<int32_t>(m_origin.x), by = static_cast<int32_t>(m_origin.y);
    TVK::List<Rect> plates;
    TVK::List<TVK::String> solution;
    for (int32_t i = 0; i < MEMBER_COUNT; ++i) {
        const Rect r = plateRect(i);
        plates.append(Rect(r.left + bx, r.top + by, r.right + bx, r.bottom + by));
        // Plate i wants TAGS[PLATE_TAG[i]]; for example, plate 0 wants "anton" because
        // PLATE_TAG[0] is 5.
        solution.append(TVK::String(TAGS[PLATE_TAG[i]]));
    }
    // Replacing the whole object also clears every name placed in an earlier session.
    m_plates = FamilyPlates(plates, solution);
}

void PuzzleTree::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c15_familytree_bg");
    const int32_t bx = 487 - background->getWidth() / 2, by = 300 - background->getHeight() / 2;
    m_origin = Point(static_cast<float>(bx), static_cast<float>(by));
    TVK::SmartPtr<Sprite> board = new Sprite(background, bx, by, 0);
    addSprite(board);
    // The board bounds confine dragged tags in onMouseMove.
    m_rcBoard = board->getBounds();
    buildSlotRects();

    // Members from an earlier session are deleted first, so the list holds exactly MEMBER_COUNT
    // tags in TAGS order.
    clearMembers();
    for (int32_t i = 0; i < MEMBER_COUNT; ++i) {
        TVK::SmartPtr<Image> picture = loadImage(TVK::String("c15_familytree_") + TAGS[i]);
        // With the hotspot in the picture's middle, a sprite's position is its centre, which
        // tagHome and the centring on a plate rely on.
        picture->alignHotspot(MIDDLE);
        FamilyMember* member = new FamilyMember();
        member->sFirstName = TAGS[i];
        member->pSprite = new Sprite(picture, m_origin + tagHome(i), TAG_DEPTH);
        addSprite(member->pSprite);
        m_lMembers.append(member);
    }
    m_drag.release();
    m_bDragging = false;
    m_nDraggedIndex = -1;
    m_bFinished = false;
    // Reset so a new session starts with no solved picture and input open.
    m_pSolved = nullptr;
}

void PuzzleTree::onEndMode()
{
    // Neither the puzzle base's save nor its cursor: only the sprites go.
    GameMode::onEndMode();
}

void PuzzleTree::update(float dt)
{
    PuzzleMode::update(dt);
}

bool PuzzleTree::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bFinished || m_bDragging || m_bSolved)
        return true;
    TVK::List<TVK::SmartPtr<Sprite>> tags;
    for (const TVK::ListNode<FamilyMember*>* n = m_lMembers.getHead(); n; n = n->next)
        tags.append(n->value->pSprite);
    // The lowest-numbered tag under the point, whatever the depths.
    TVK::SmartPtr<Sprite> picked = PieceDrag::pickFirstInRect(x, y, tags, false);
    if (!picked)
        return true;
    // tags was built in m_lMembers order, so its index picks out the same member.
    m_nDraggedIndex = tags.indexOf(picked);
    FamilyMember* member = m_lMembers.at(m_nDraggedIndex);
    // bPlaced stays true once set, so every later pickup calls free, which clears a plate only if
    // the name is still on one.
    if (member->bPlaced)
        m_plates.free(member->sFirstName);
    getApp()->playSample(getSample("sfx_puzzle_pickup_paper"), 0, -1);
    // Raised to DRAG_DEPTH while held; a released tag goes back to TAG_DEPTH, or to PLATE_DEPTH
    // when a plate takes it.
    m_drag.grab(picked, x, y, DRAG_DEPTH);
    m_bDragging = true;
    getApp()->setCursor(loadImage("cursor_drag"));
    return true;
}

bool PuzzleTree::onMouseMove(int x, int y)
{
    if (m_bDragging)
        m_drag.followInside(x, y, m_rcBoard);
    return true;
}

bool PuzzleTree::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    (void)x;
    (void)y;
    // Nothing held, nothing to judge: a stray release must not reach the
    // plates with no tag.
    if (button != LEFT_BUTTON || m_bFinished || !m_bDragging)
        return true;
    TVK::SmartPtr<Sprite> tag = m_drag.release();
    m_bDragging = false;
    // The member is looked up before m_nDraggedIndex is cleared.
    FamilyMember* member = m_lMembers.at(m_nDraggedIndex);
    m_nDraggedIndex = -1;
    getApp()->playSample(getSample("sfx_puzzle_place_paper"), 0, -1);
    getApp()->setCursor(loadImage("cursor_default"));
    tag->setDepth(TAG_DEPTH);

    const int32_t plate = m_plates.drop(member->sFirstName, tag->getBounds());
    if (plate >= 0) {
        const Rect& r = m_plates.plate(plate);
        // Halves truncated toward zero: a pixel low on plates of odd height.
        tag->setPosition(r.left + (r.right - r.left) / 2, r.bottom + (r.top - r.bottom) / 2);
        // bPlaced tells a later pickup to free this plate.
        member->bPlaced = true;
        tag->setDepth(PLATE_DEPTH);
    }
    // Checked on every release, so the last correct drop triggers it; m_bFinished then blocks all
    // further presses and releases.
    if (m_plates.isSolved()) {
        onSolved();
        m_bFinished = true;
        // SOLVED_DEPTH lies above all tag depths; the picture starts transparent and fades to
        // opaque over SOLVED_FADE, half a second.
        m_pSolved = new Sprite(loadImage("c15_familytree_solved"), m_origin, SOLVED_DEPTH);
        addSprite(m_pSolved);
        m_pSolved->setOpacity(0.0f);
        m_pSolved->addController(new SCLinearFade(0.0f, 1.0f, SOLVED_FADE));
    }
    return true;
}

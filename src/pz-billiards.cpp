/*
 * Runs a drag-and-drop letter puzzle. onBeginMode centres the background on (487, 300), deals two
 * offset copies of each of the 27 letter cards and builds a SlotWord from the seven slot
 * rectangles moved by the same origin. A left press hands a card to PieceDrag, moves keep it
 * inside the board, and the release asks SlotWord::drop whether the first free slot under the card
 * wants its letter. A fitting card snaps to its slot and leaves m_lCards and m_lLetters, which
 * share indexes; any other card slides back and regains its depth.
 */
#include "pz-billiards.h"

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

const char* const LETTERS[PuzzleBilliardCypher::LETTER_COUNT] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
    "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "jokder"};
const char* const WORD[PuzzleBilliardCypher::SLOT_COUNT] = {"c", "h", "e", "c", "k", "i", "d"};

// The comparisons are strict, so a rectangle whose right edge is 83 and one whose left edge is 83
// only touch and do not overlap.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect shifted(const Rect& r, int32_t dx, int32_t dy)
{
    return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy, false);
}

}  // namespace

// ---- SlotWord

SlotWord::SlotWord(const TVK::List<Rect>& slots, const TVK::List<TVK::String>& letters)
    : m_lSlots(slots), m_lLetters(letters)
{
    // Slot i wants letter i, so both lists must be the same length; every slot starts empty.
    TVK_ASSERT(slots.size() == letters.size());
    for (int32_t i = 0; i < slots.size(); ++i)
        m_lFilled.append(false);
}

// Slots are walked in list order with a running index, and filled slots are skipped, so a card
// over a filled slot and a free one is judged by the free one.
int32_t SlotWord::candidate(const Rect& card) const
{
    int32_t index = 0;
    for (const TVK::ListNode<Rect>* n = m_lSlots.getHead(); n; n = n->next, ++index)
        if (!m_lFilled.at(index) && overlaps(n->value, card))
            return index;
    return -1;
}

int32_t SlotWord::drop(const TVK::String& letter, const Rect& card)
{
    const int32_t slot = candidate(card);
    // A wrong letter leaves the slot empty for a later card.
    if (slot < 0 || !(m_lLetters.at(slot) == letter))
        return -1;
    m_lFilled.set(slot, true);
    return slot;
}

// With no slots this answers true, so the empty SlotWord built by the constructor counts as
// complete until onBeginMode replaces it.
bool SlotWord::isComplete() const
{
    for (const TVK::ListNode<bool>* n = m_lFilled.getHead(); n; n = n->next)
        if (!n->value)
            return false;
    return true;
}

// ---- PuzzleBilliardCypher

PuzzleBilliardCypher::PuzzleBilliardCypher(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_bDragging(false), m_nDepthBefore(0), m_word(TVK::List<Rect>(), TVK::List<TVK::String>())
{
}

PuzzleBilliardCypher::~PuzzleBilliardCypher() = default;

const char* PuzzleBilliardCypher::cardLetter(int32_t index)
{
    TVK_ASSERT(index >= 0 && index < LETTER_COUNT);
    return LETTERS[index];
}

const char* PuzzleBilliardCypher::slotLetter(int32_t slot)
{
    TVK_ASSERT(slot >= 0 && slot < SLOT_COUNT);
    return WORD[slot];
}

Point PuzzleBilliardCypher::cardCentre(int32_t index, int32_t copy)
{
    // Nine cards a row: index 26 falls in column 8, row 2, so copy 0 sits at (548, 434) from the
    // picture's corner, and copy 1 sits 7 pixels left and 6 lower.
    const int32_t column = index % 9, row = index / 9;
    return Point(static_cast<float>(60 + 61 * column - 7 * copy), static_cast<float>(246 + 94 * row + 6 * copy));
}

Rect PuzzleBilliardCypher::slotRect(int32_t slot)
{
    // Slots are 55 wide and 80 high on an 80-pixel step: slot 2 spans x 188 to 243 and y 103 to
    // 183.
    return Rect(28 + 80 * slot, 103, 83 + 80 * slot, 183);
}

Point PuzzleBilliardCypher::lockedCentre(int32_t slot)
{
    // The last four sit four pixels right of the first three's step.
    return Point(static_cast<float>((slot < 3 ? 56 : 60) + 80 * slot), 147.0f);
}

void PuzzleBilliardCypher::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c09_billiardscards_bg");
    // A background 800 by 500 gets origin (87, 50), which every card, slot and locked place is
    // offset by.
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    TVK::SmartPtr<Sprite> board = new Sprite(background, ox, oy, 0);
    addSprite(board);
    m_dragArea = board->getBounds();

    m_lCards.clear();
    m_lLetters.clear();
    for (int32_t copy = 0; copy < COPIES; ++copy) {
        for (int32_t i = 0; i < LETTER_COUNT; ++i) {
            TVK::SmartPtr<Image> picture = loadImage(TVK::String::format("c09_billiarscards_%s1", LETTERS[i]));
            picture->alignHotspot(MIDDLE);
            // Copy 0 at depth 1 and copy 1 at depth 2, so the second copy lies over the first.
            TVK::SmartPtr<Sprite> card = new Sprite(picture, m_origin + cardCentre(i, copy), 1 + copy);
            addSprite(card);
            m_lCards.append(card);
            m_lLetters.append(TVK::String(LETTERS[i]));
        }
    }
    m_bDragging = false;
    m_drag.release();
    TVK::List<Rect> slots;
    TVK::List<TVK::String> letters;
    for (int32_t s = 0; s < SLOT_COUNT; ++s) {
        slots.append(shifted(slotRect(s), ox, oy));
        letters.append(TVK::String(WORD[s]));
    }
    m_word = SlotWord(slots, letters);
}

void PuzzleBilliardCypher::onEndMode()
{
    GameMode::onEndMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));
}

bool PuzzleBilliardCypher::isFlyingBack(Sprite* card)
{
    for (int32_t i = 0; i < card->getControllerCount(); ++i)
        if (dynamic_cast<SCLinearPath*>(card->getController(i)))
            return true;
    return false;
}

bool PuzzleBilliardCypher::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // A second press while a card is held is ignored, as is every press once solved.
    if (button != LEFT_BUTTON || m_bSolved || m_bDragging)
        return true;
    TVK::SmartPtr<Sprite> card = PieceDrag::pick(this, x, y, m_lCards, false);
    if (!card || isFlyingBack(card.get()))
        return true;
    // Saved so a rejected drop restores the card's place in the stack after DRAG_DEPTH lifted it
    // above both copies.
    m_nDepthBefore = card->getDepth();
    m_drag.grab(card, x, y, DRAG_DEPTH);
    m_bDragging = true;
    getApp()->playSample(getSample("sfx_puzzle_pickup_paper"), 0, -1);
    return true;
}

bool PuzzleBilliardCypher::onMouseMove(int x, int y)
{
    if (m_bDragging)
        m_drag.followInside(x, y, m_dragArea);
    return true;
}

bool PuzzleBilliardCypher::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    const Point pickup = m_drag.getPickupPlace();
    TVK::SmartPtr<Sprite> card = m_drag.release();
    m_bDragging = false;
    const int32_t index = m_lCards.indexOf(card);
    TVK_ASSERT(index >= 0);
    const TVK::String letter = m_lLetters.at(index);
    // Judged by the card's bounds where it was let go, not by the pointer.
    const int32_t slot = m_word.drop(letter, card->getBounds());
    if (slot < 0) {
        // From the pointer, as the card was let go there.
        PieceDrag::slideBack(card, Point(static_cast<float>(x), static_cast<float>(y)), pickup, FLY_BACK);
        card->setDepth(m_nDepthBefore);
        return true;
    }
    const Point lockedAt = m_origin + lockedCentre(slot);
    card->setPosition(lockedAt.x, lockedAt.y);
    card->setDepth(1);
    // Taking the card out of both lists stops PieceDrag::pick from finding it again and keeps the
    // remaining indexes matched.
    m_lCards.takeAt(index);
    m_lLetters.takeAt(index);
    TVK::SmartPtr<Image> locked = loadImage(TVK::String::format("c09_billiarscards_%s1_c", letter.c_str()));
    locked->alignHotspot(MIDDLE);
    card->setImage(locked);
    getApp()->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    if (allSlotsFilled())
        onSolved();
    return true;
}

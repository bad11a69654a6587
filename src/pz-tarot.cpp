/*
 * Runs the tarot puzzle. onBeginMode deals twenty-five strips in random order onto a grid, and the
 * player drags them into a three-slot drop zone, where each strip snaps to the slot set by its
 * number. TarotDropZone holds the strips now in the slots. When all three slots hold strips of one
 * card, onMouseButtonUp hands off to update, which fades in the whole card and flies it to its
 * cell. After the eighth card, update grows the big Death card and solves the puzzle. While a card
 * is animating, m_eCardState blocks new drags.
 */
#include "pz-tarot.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

const int LEFT_BUTTON = 1;
// Image::alignHotspot: horizontal centre and vertical middle.
const int32_t MIDDLE = 0x04 | 0x20;

// Indexed by strip index, not by dealt position. Twenty-four names make eight cards of three, and
// the single death strip is left over.
const char* const STRIPS[PuzzleTarot::STRIP_COUNT] = {
    "c06_death1",
    "c06_devil1",      "c06_devil2",      "c06_devil3",
    "c06_emperor1",    "c06_emperor2",    "c06_emperor3",
    "c06_empress1",    "c06_empress2",    "c06_empress3",
    "c06_hangedman1",  "c06_hangedman2",  "c06_hangedman3",
    "c06_hermit1",     "c06_hermit2",     "c06_hermit3",
    "c06_knightcups1", "c06_knightcups2", "c06_knightcups3",
    "c06_magician1",   "c06_magician2",   "c06_magician3",
    "c06_strength1",   "c06_strength2",   "c06_strength3"};

Point at(int32_t x, int32_t y)
{
    return Point(static_cast<float>(x), static_cast<float>(y));
}

bool overlaps(const Rect& a, const Rect& b)
{
    // Right and bottom edges are exclusive, so rectangles that only touch along an edge do not
    // overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- TarotPart

void TarotPart::setFromName(const char* name)
{
    // For example, "c06_devil2" splits into sCard "c06_devil" and nPart 2. The name must have at
    // least two characters and end in 1, 2 or 3.
    const TVK::String text(name);
    const int32_t length = text.length();
    TVK_ASSERT(length > 1);
    const char last = text.c_str()[length - 1];
    TVK_ASSERT(last >= '1' && last <= '3');
    sCard = text.left(length - 1);
    nPart = last - '0';
}

// ---- TarotDropZone

TarotDropZone::TarotDropZone()
{
    clear();
}

void TarotDropZone::clear()
{
    for (TarotPart*& slot : m_slots)
        slot = nullptr;
}

TarotPart* TarotDropZone::at(int32_t slot) const
{
    TVK_ASSERT(slot >= 0 && slot < SLOT_COUNT);
    return m_slots[slot];
}

TarotPart* TarotDropZone::put(TarotPart* part)
{
    const int32_t slot = slotFor(*part);
    TVK_ASSERT(slot >= 0 && slot < SLOT_COUNT);
    // Putting back the strip that already sits in its slot answers null, so it pushes nothing out.
    TarotPart* out = m_slots[slot] == part ? nullptr : m_slots[slot];
    m_slots[slot] = part;
    return out;
}

void TarotDropZone::take(const TarotPart* part)
{
    const int32_t slot = slotFor(*part);
    // A slot that holds some other strip is left alone, so taking a strip that is not in the zone
    // changes nothing.
    if (slot >= 0 && slot < SLOT_COUNT && m_slots[slot] == part)
        m_slots[slot] = nullptr;
}

bool TarotDropZone::isCardComplete() const
{
    // An empty slot fails at once, slot 0 included, so m_slots[0] is only dereferenced once it is
    // known to be filled.
    for (const TarotPart* slot : m_slots)
        if (!slot || slot->sCard != m_slots[0]->sCard)
            return false;
    return true;
}

TVK::String TarotDropZone::completeCard()
{
    TVK_ASSERT(isCardComplete());
    const TVK::String card = m_slots[0]->sCard;
    for (TarotPart*& slot : m_slots) {
        // bPlaced takes the strip out of play: completedCards counts it, and onMouseButtonDown no
        // longer offers it for picking.
        slot->bPlaced = true;
        slot = nullptr;
    }
    return card;
}

// ---- PuzzleTarot

PuzzleTarot::PuzzleTarot(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_bDragging(false), m_nDraggedIndex(-1), m_eCardState(READY)
{
}

PuzzleTarot::~PuzzleTarot()
{
    clearParts();
}

void PuzzleTarot::clearParts()
{
    // The zone is cleared first so that it keeps no pointers to the parts deleted below.
    m_zone.clear();
    while (m_lParts.size() > 0)
        delete m_lParts.takeAt(0);
}

const char* PuzzleTarot::stripName(int32_t index)
{
    TVK_ASSERT(index >= 0 && index < STRIP_COUNT);
    return STRIPS[index];
}

Point PuzzleTarot::stripCentre(int32_t dealt)
{
    // Three columns, the last strip alone in the third; the third column
    // stands a little higher.
    const int32_t column = dealt == STRIP_COUNT - 1 ? 2 : dealt % 3, row = dealt / 3;
    return at(80 + 83 * column, 69 + 52 * row - (column == 2 ? 22 : 0));
}

Point PuzzleTarot::slotCentre(int32_t slot)
{
    // Slot 0 is the top slot at y 213 and slot 2 the bottom at y 291, so part 3 lands on top and
    // part 1 at the bottom.
    return at(339, 213 + 39 * slot);
}

Point PuzzleTarot::cardCentre(int32_t completed)
{
    // The cell of 1 is the drop zone's; the first card takes cell 0.
    const int32_t k = completed == 1 ? 0 : completed;
    // Cells run down three rows per column. Completed 1 goes to cell 0 at (338, 104), completed 2
    // to cell 2 at (338, 396), and completed 8 to cell 8 at (512, 396).
    return at(338 + 87 * (k / 3), 104 + 146 * (k % 3));
}

Rect PuzzleTarot::dropZone()
{
    return Rect(302, 189, 371, 306);
}

void PuzzleTarot::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c06_tarot_base");
    // Centres the background on (487, 300). m_origin, the board's top-left corner, is added to
    // every board-relative place.
    const int32_t bx = 487 - background->getWidth() / 2, by = 300 - background->getHeight() / 2;
    m_origin = at(bx, by);
    TVK::SmartPtr<Sprite> board = new Sprite(background, bx, by, 0);
    addSprite(board);
    m_rcBoard = board->getCanvasBounds();

    clearParts();
    // Dealt by the runtime's generator, each strip once.
    bool dealt[STRIP_COUNT] = {};
    // Each pass redraws until it finds a strip not yet dealt, so every dealt position gets a
    // different strip.
    for (int32_t v = 0; v < STRIP_COUNT; ++v) {
        int32_t index = rand() % STRIP_COUNT;
        while (dealt[index])
            index = rand() % STRIP_COUNT;
        dealt[index] = true;
        TVK::SmartPtr<Image> picture = loadImage(STRIPS[index]);
        picture->alignHotspot(MIDDLE);
        TarotPart* part = new TarotPart();
        part->setFromName(STRIPS[index]);
        part->ptHome = m_origin + stripCentre(v);
        part->pSprite = new Sprite(picture, part->ptHome, STRIP_DEPTH);
        addSprite(part->pSprite);
        m_lParts.append(part);
    }
    const Rect zone = dropZone();
    // dropZone is given relative to the board and is shifted here to screen coordinates.
    m_rcDropZone = Rect(bx + zone.left, by + zone.top, bx + zone.right, by + zone.bottom);
    m_drag.release();
    m_bDragging = false;
    m_nDraggedIndex = -1;
    m_eCardState = READY;
    m_pFullCard = nullptr;
    m_pDeathCard = nullptr;
}

void PuzzleTarot::onEndMode()
{
    // Not the puzzle base's: nothing is saved. The sprites still go.
    GameMode::onEndMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));
}

int32_t PuzzleTarot::completedCards() const
{
    int32_t placed = 0;
    for (const TVK::ListNode<TarotPart*>* n = m_lParts.getHead(); n; n = n->next)
        placed += n->value->bPlaced ? 1 : 0;
    // Each complete card places three strips, and the death strip is never placed, so the result
    // runs from 0 to 8.
    return placed / 3;
}

TarotPart* PuzzleTarot::lastStrip() const
{
    if (completedCards() != CARD_COUNT)
        return nullptr;
    for (const TVK::ListNode<TarotPart*>* n = m_lParts.getHead(); n; n = n->next)
        if (!n->value->bPlaced)
            return n->value;
    TVK_ASSERT(false);
    return nullptr;
}

TarotPart* PuzzleTarot::partOf(const Sprite* sprite) const
{
    for (const TVK::ListNode<TarotPart*>* n = m_lParts.getHead(); n; n = n->next)
        if (n->value->pSprite.get() == sprite)
            return n->value;
    return nullptr;
}

void PuzzleTarot::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion: nothing left to move.
    if (getState() != STATE_RUNNING)
        return;
    // CARD_SHOWING waits for the full card's fade-in and then starts its flight. CARD_MOVING waits
    // for the flight to land, then reopens dragging or, with all eight cards done, swaps the last
    // strip for the growing Death card.
    if (m_eCardState == CARD_SHOWING) {
        // The fade ends exactly on 1; its end is the safer sign.
        if (m_pFullCard->getOpacity() < 1.0f && m_pFullCard->getControllerCount() > 0)
            return;
        // completedCards already counts the card just finished, so the first card flies to
        // cardCentre(1).
        const Point to = m_origin + cardCentre(completedCards());
        m_pFullCard->addController(new SCLinearPath(m_pFullCard->getPosition(), to, CARD_FLIGHT, 0));
        m_eCardState = CARD_MOVING;
    } else if (m_eCardState == CARD_MOVING) {
        if (m_pFullCard->getControllerCount() > 0)
            return;
        if (completedCards() != CARD_COUNT) {
            m_eCardState = READY;
            return;
        }
        TarotPart* death = lastStrip();
        death->pSprite->setVisible(false);
        TVK::SmartPtr<Image> picture = loadImage("c06_death_big");
        picture->alignHotspot(MIDDLE);
        m_pDeathCard = new Sprite(picture, death->pSprite->getPosition(), 1);
        m_pDeathCard->setScale(0.5f);
        addSprite(m_pDeathCard);
        const Point centre = m_rcBoard.getCenter();
        m_pDeathCard->addController(new SCLinearPath(m_pDeathCard->getPosition(), centre, DEATH_GROWTH, 0));
        m_pDeathCard->addController(new SCScale(0.5f, 1.0f, DEATH_GROWTH));
        onSolved();
        m_eCardState = FINISHED;
    }
}

bool PuzzleTarot::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Presses are ignored during a card's animation, while a strip is held, and after solving.
    if (button != LEFT_BUTTON || m_eCardState != READY || m_bDragging || m_bSolved)
        return true;
    // The first strip in dealt order under the point, whatever lies on top.
    TVK::List<TVK::SmartPtr<Sprite>> loose;
    for (const TVK::ListNode<TarotPart*>* n = m_lParts.getHead(); n; n = n->next)
        if (!n->value->bPlaced)
            loose.append(n->value->pSprite);
    TVK::SmartPtr<Sprite> picked = PieceDrag::pickFirstInRect(x, y, loose, true);
    if (!picked)
        return true;
    TarotPart* part = partOf(picked.get());
    getApp()->playSample(getSample("sfx_puzzle_pickup_paper"), 0, -1);
    // A strip still gliding home stops under the pointer.
    picked->removeAllControllers();
    m_drag.grab(picked, x, y, DRAG_DEPTH);
    m_bDragging = true;
    // onMouseButtonUp reads the part back through this index once the drag is released.
    m_nDraggedIndex = m_lParts.indexOf(part);
    // A strip lifted out of the zone frees its slot, so the zone only holds strips that are lying
    // in it.
    m_zone.take(part);
    return true;
}

bool PuzzleTarot::onMouseMove(int x, int y)
{
    if (m_bDragging)
        m_drag.followInside(x, y, m_rcBoard);
    return true;
}

bool PuzzleTarot::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    TVK::SmartPtr<Sprite> sprite = m_drag.release();
    m_bDragging = false;
    TarotPart* part = m_lParts.at(m_nDraggedIndex);
    m_nDraggedIndex = -1;
    const Point pointer = at(x, y);
    // Any overlap of the strip's bounds with the zone counts as a drop into it. Otherwise the
    // strip glides home at its resting depth.
    if (!overlaps(sprite->getBounds(), m_rcDropZone)) {
        PieceDrag::slideBack(sprite, pointer, part->ptHome, GLIDE_HOME);
        sprite->setDepth(STRIP_DEPTH);
        return true;
    }
    // The drop point only decides that the strip is in the zone. Its slot comes from its number.
    sprite->setPosition(m_origin + slotCentre(TarotDropZone::slotFor(*part)), false);
    sprite->setDepth(STRIP_DEPTH);
    if (TarotPart* out = m_zone.put(part))
        PieceDrag::slideBack(out->pSprite, pointer, out->ptHome, GLIDE_HOME);
    if (!m_zone.isCardComplete()) {
        getApp()->playSample(getSample("sfx_puzzle_place_paper"), 0, -1);
        return true;
    }
    // The fades start before completeCard, because completeCard empties the slots that at() reads
    // here.
    for (int32_t s = 0; s < TarotDropZone::SLOT_COUNT; ++s)
        m_zone.at(s)->pSprite->addController(new SCLinearFade(1.0f, 0.0f, CARD_FADE));
    const TVK::String card = m_zone.completeCard();
    TVK::SmartPtr<Image> picture = loadImage((card + "_full").c_str());
    picture->alignHotspot(MIDDLE);
    const Rect& z = m_rcDropZone;
    // The whole card appears transparent at the zone's centre. update moves it on once its fade
    // has run.
    m_pFullCard = new Sprite(picture, at(z.left + (z.right - z.left) / 2, z.top + (z.bottom - z.top) / 2), 1);
    addSprite(m_pFullCard);
    m_pFullCard->setOpacity(0.0f);
    m_pFullCard->addController(new SCLinearFade(0.0f, 1.0f, CARD_FADE));
    getApp()->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    m_eCardState = CARD_SHOWING;
    return true;
}

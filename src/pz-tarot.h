#ifndef DRAVONIK_PZ_TAROT_H
#define DRAVONIK_PZ_TAROT_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Sprite;

// One torn strip of a card.
struct TarotPart {
    TVK::SmartPtr<Sprite> pSprite;
    // The strip's picture name without its last character.
    TVK::String sCard;
    // 1 to 3, the last character of the name: 3 the top strip, 1 the bottom.
    int32_t nPart = 0;
    Point ptHome;
    // Its card is complete: out of play.
    bool bPlaced = false;

    // Fills sCard and nPart from a strip's picture name ending in 1 to 3.
    void setFromName(const char* name);
};

// The three-slot drop zone: a strip numbered n belongs in slot 3 - n only,
// so a drop over the zone never chooses; a strip already there is pushed
// out. Three strips of one card complete it.
class TarotDropZone {
public:
    enum { SLOT_COUNT = 3 };

    TarotDropZone();

    static int32_t slotFor(const TarotPart& part) { return SLOT_COUNT - part.nPart; }
    // Null for an empty slot.
    TarotPart* at(int32_t slot) const;
    // The strip into its slot: the strip it pushed out, null for none.
    TarotPart* put(TarotPart* part);
    // Empties the strip's slot when the slot holds this very strip.
    void take(const TarotPart* part);
    // Every slot filled, all with strips of one card.
    bool isCardComplete() const;
    // After isCardComplete: the strips are placed and the slots emptied.
    // Returns the card's name.
    TVK::String completeCard();
    void clear();

private:
    TarotPart* m_slots[SLOT_COUNT];
};

// "c06_tarot": 25 strips of torn tarot cards lie on the board; dragged into
// the drop zone, three strips of one card become the whole card, which takes
// its place on the board. The eighth card turns the lone Death strip into
// the big Death card.
class PuzzleTarot : public PuzzleMode {
public:
    enum CardState { READY = 0, CARD_SHOWING = 1, CARD_MOVING = 2, FINISHED = 3 };
    enum { STRIP_COUNT = 25, CARD_COUNT = 8, STRIP_DEPTH = 1, DRAG_DEPTH = 2 };
    static constexpr float GLIDE_HOME = 0.3f;
    static constexpr float CARD_FADE = 0.15f;
    static constexpr float CARD_FLIGHT = 0.15f;
    static constexpr float DEATH_GROWTH = 0.3f;

    PuzzleTarot(bool* doneFlag, const char* id);
    ~PuzzleTarot() override;

    void onBeginMode() override;
    // Only the scene's cursor; nothing kept.
    void onEndMode() override;
    void update(float dt) override;
    // Each answers true.
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;

    bool isCardComplete() const { return m_zone.isCardComplete(); }
    int32_t completedCards() const;
    // With eight cards complete, the first strip not placed; else null.
    TarotPart* lastStrip() const;

    // The strip names in table order, and the places from the board corner.
    static const char* stripName(int32_t index);
    static Point stripCentre(int32_t dealt);
    static Point slotCentre(int32_t slot);
    static Point cardCentre(int32_t completed);
    static Rect dropZone();

    const TVK::List<TarotPart*>& getParts() const { return m_lParts; }
    const TarotDropZone& getZone() const { return m_zone; }
    CardState getCardState() const { return m_eCardState; }
    bool isDragging() const { return m_bDragging; }
    Sprite* getDragged() const { return m_drag.getPiece().get(); }
    Sprite* getFullCard() const { return m_pFullCard.get(); }
    Sprite* getDeathCard() const { return m_pDeathCard.get(); }
    const Rect& getBoard() const { return m_rcBoard; }
    const Rect& getDropZone() const { return m_rcDropZone; }
    Point getOrigin() const { return m_origin; }

private:
    TarotPart* partOf(const Sprite* sprite) const;
    void clearParts();

    TVK::List<TarotPart*> m_lParts;
    TarotDropZone m_zone;
    PieceDrag m_drag;
    bool m_bDragging;
    int32_t m_nDraggedIndex;
    Rect m_rcBoard;
    Rect m_rcDropZone;
    CardState m_eCardState;
    TVK::SmartPtr<Sprite> m_pFullCard;
    TVK::SmartPtr<Sprite> m_pDeathCard;
    Point m_origin;
};

#endif

#ifndef DRAVONIK_PZ_BILLIARDS_H
#define DRAVONIK_PZ_BILLIARDS_H

#include "pzmode.h"

#include "pointerdrag.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Sprite;

// The answer row of the card table: seven slots, each wanting one letter. A
// dropped card is judged against the first free slot it overlaps, and only
// that one: a card across a wrong slot and the right one goes back.
class SlotWord {
public:
    // slots and letters: one per slot, in order.
    SlotWord(const TVK::List<Rect>& slots, const TVK::List<TVK::String>& letters);

    // The first free slot whose rectangle shares an area with the card's, -1
    // for none.
    int32_t candidate(const Rect& card) const;
    // Fills the candidate slot when it wants the letter: the slot, else -1.
    int32_t drop(const TVK::String& letter, const Rect& card);

    bool isFilled(int32_t slot) const { return m_lFilled.at(slot); }
    bool isComplete() const;
    int32_t size() const { return m_lSlots.size(); }
    const Rect& slot(int32_t index) const { return m_lSlots.nodeAt(index)->value; }
    const TVK::String& letter(int32_t index) const { return m_lLetters.nodeAt(index)->value; }

private:
    TVK::List<Rect> m_lSlots;
    TVK::List<TVK::String> m_lLetters;
    TVK::List<bool> m_lFilled;
};

// "c09_billiardscypher": two copies of 27 letter cards lie on the baize; the
// player drags cards into the seven slots of the answer row. A card that
// fits locks there, any other drop flies back to where it was taken.
class PuzzleBilliardCypher : public PuzzleMode {
public:
    enum { LETTER_COUNT = 27, COPIES = 2, SLOT_COUNT = 7, DRAG_DEPTH = 10 };
    // The fly-back's duration in seconds.
    static constexpr float FLY_BACK = 0.2f;

    PuzzleBilliardCypher(bool* doneFlag, const char* id);
    ~PuzzleBilliardCypher() override;

    void onBeginMode() override;
    // Only the scene's cursor: nothing is kept.
    void onEndMode() override;
    // Each answers true.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // The card has a running path controller: it is on its way back.
    static bool isFlyingBack(Sprite* card);
    bool allSlotsFilled() const { return m_word.isComplete(); }

    // The card names "a" to "z" and "jokder", the word's letters, and the
    // places from the picture's corner.
    static const char* cardLetter(int32_t index);
    static const char* slotLetter(int32_t slot);
    static Point cardCentre(int32_t index, int32_t copy);
    static Rect slotRect(int32_t slot);
    static Point lockedCentre(int32_t slot);

    const SlotWord& getWord() const { return m_word; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getCards() const { return m_lCards; }
    const TVK::List<TVK::String>& getLetters() const { return m_lLetters; }
    Sprite* getDragged() const { return m_drag.getPiece().get(); }
    bool isDragging() const { return m_bDragging; }
    Point getOrigin() const { return m_origin; }
    const Rect& getDragArea() const { return m_dragArea; }

private:
    PieceDrag m_drag;
    bool m_bDragging;
    int32_t m_nDepthBefore;
    Rect m_dragArea;
    TVK::List<TVK::SmartPtr<Sprite>> m_lCards;
    TVK::List<TVK::String> m_lLetters;
    SlotWord m_word;
    Point m_origin;
};

#endif

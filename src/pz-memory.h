#ifndef DRAVONIK_PZ_MEMORY_H
#define DRAVONIK_PZ_MEMORY_H

#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <vector>

class Image;
class Sprite;

// The rule of the concentration game, apart from its pictures: cards in
// table order, each with a face name; two turned cards with equal names are
// a pair and leave the table, two others turn back after the judge delay.
// With doors, a card is turned by a door that slides open (and shut) over
// DOOR_SECONDS, and the judging waits until the second door is fully open.
// Driven by frame time and clicks on card positions; what it does once
// (sounds, a pair leaving, the end) is collected as events.
class MemoryTable {
public:
    enum State {
        IDLE = 0,
        ONE_SHOWN = 1,
        JUDGING = 2,
        SOLVED = 3,
        // Doors only: the second door opens; the first card's door shuts
        // again; both doors shut after a miss.
        SECOND_OPENING = 4,
        FIRST_CLOSING = 5,
        MISS_CLOSING = 6
    };
    enum DoorState { DOOR_STILL = 0, DOOR_OPENING = 1, DOOR_CLOSING = 2 };
    enum EventKind { EVENT_SLIDE, EVENT_LOCK, EVENT_PAIR, EVENT_SOLVED };
    struct Event {
        EventKind kind;
        // EVENT_PAIR: the two cards found.
        int32_t first;
        int32_t second;
    };
    struct Door {
        int32_t state = DOOR_STILL;
        Timer timer{0.0f, 0};
        // 0 shut, 1 open (a still door keeps where it stopped).
        float open = 0.0f;
        // The card's door stopped or moved in the last update.
        bool moved = false;
    };
    static constexpr float DOOR_SECONDS = 0.5f;

    // names: the cards' faces in table order. judgeDelay: how long a turned
    // pair stays shown before it is judged.
    MemoryTable(const std::vector<TVK::String>& names, bool doors, float judgeDelay);

    // A left click on a card (its position in the table) or on no card (-1).
    // A found card counts as no card.
    void click(int32_t card);
    // One frame: the judging, then the doors.
    void update(float dt);
    TVK::List<Event> takeEvents();

    int32_t size() const { return static_cast<int32_t>(m_names.size()); }
    int32_t getState() const { return m_nState; }
    int32_t getPairsFound() const { return m_nPairsFound; }
    int32_t getPictureCount() const { return size() / 2; }
    bool allPairsFound() const { return m_nPairsFound == getPictureCount(); }
    const TVK::String& name(int32_t card) const { return m_names.at(card); }
    bool isFound(int32_t card) const { return m_found.at(card); }
    // Without doors: the card's back is off (the face shows).
    bool isTurned(int32_t card) const { return m_turned.at(card); }
    const Door& door(int32_t card) const { return m_doors.at(card); }
    int32_t getFirst() const { return m_nFirst; }
    int32_t getSecond() const { return m_nSecond; }
    bool hasDoors() const { return m_bDoors; }
    const Timer& getJudgeTimer() const { return m_judge; }

private:
    void clickInstant(int32_t card);
    void clickDoor(int32_t card);
    void judge();
    void moveDoors(float dt);
    void startDoor(int32_t card, int32_t state);
    void event(EventKind kind, int32_t first = -1, int32_t second = -1);

    std::vector<TVK::String> m_names;
    std::vector<bool> m_found;
    std::vector<bool> m_turned;
    std::vector<Door> m_doors;
    bool m_bDoors;
    float m_fJudgeDelay;
    int32_t m_nState;
    int32_t m_nPairsFound;
    int32_t m_nFirst;
    int32_t m_nSecond;
    Timer m_judge;
    TVK::List<Event> m_lEvents;
};

// One card of the table.
struct MemoryPiece {
    TVK::SmartPtr<Sprite> face;
    // The card's back (or its door): drawn over the face, and the card's hit
    // area.
    TVK::SmartPtr<Sprite> back;
    TVK::String name;
    bool found = false;
};

// The concentration game on the puzzle base: the cards are laid out in a
// grid, shuffled at every opening; the concrete puzzles give the pictures
// and the grid. Keeps nothing in the profile.
class PuzzleMemory : public PuzzleMode {
public:
    enum { FACE_DEPTH = 1, BACK_DEPTH = 2 };

    PuzzleMemory(bool* doneFlag, const char* id);
    ~PuzzleMemory() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Left clicks only; every call answers true.
    bool onMouseButtonDown(int button, int x, int y) override;

    // The first card in table order, not found, whose back holds the point;
    // null when none.
    MemoryPiece* cardAt(int x, int y) const;
    int32_t indexOf(const MemoryPiece* card) const;
    bool allPairsFound() const { return m_pTable && m_pTable->allPairsFound(); }

    const MemoryTable& getTable() const { return *m_pTable; }
    const TVK::List<MemoryPiece*>& getCards() const { return m_lCards; }
    Point getBackgroundPosition() const { return m_backgroundPosition; }
    // The screen point where the card at a table position is laid.
    Point cardPosition(int32_t position) const;

protected:
    // After the layout and before the first update: the doors' pictures.
    virtual void onCardsLaid() {}
    // The pictures follow the table after a click or an update.
    virtual void syncCards();

    TVK::Random m_shuffleRandom;
    MemoryTable* m_pTable;
    TVK::List<MemoryPiece*> m_lCards;  // owned, table order
    Point m_backgroundPosition;

    // The configuration, set by the concrete constructors.
    int32_t m_nCardCount;
    int32_t m_nPictureCount;
    int32_t m_nColumns;
    int32_t m_nGridX;
    int32_t m_nGridY;
    int32_t m_nStepX;
    int32_t m_nStepY;
    int32_t m_nHotspotFlags;
    int32_t m_nFaceOffsetX;
    int32_t m_nFaceOffsetY;
    float m_fJudgeDelay;
    bool m_bDoors;
    TVK::String m_sBackground;
    TVK::String m_sBack;
    TVK::List<TVK::String> m_lFaceNames;
};

#endif

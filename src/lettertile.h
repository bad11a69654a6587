#ifndef DRAVONIK_LETTERTILE_H
#define DRAVONIK_LETTERTILE_H

#include "point.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GameMode;
class Sprite;

// The rule shared by the letter-swap puzzles, apart from their tiles: a row
// of letters, the word it must spell and which places are locked. Only two
// free places may swap; every test compares letters, never tiles, so equal
// letters are interchangeable. When a place locks is each puzzle's own rule,
// made of the operations below.
class LetterRow {
public:
    LetterRow() {}
    // letters and target of one length, target a rearrangement of letters;
    // else BadParmException naming what (the puzzle id) and the problem.
    LetterRow(const std::string& letters, const std::string& target, const char* what);

    int32_t size() const { return static_cast<int32_t>(m_letters.size()); }
    char letter(int32_t place) const { return m_letters.at(place); }
    char targetLetter(int32_t place) const { return m_target.at(place); }
    const std::string& letters() const { return m_letters; }
    const std::string& target() const { return m_target; }
    bool isLocked(int32_t place) const { return m_locked.at(place); }
    bool matches(int32_t place) const { return letter(place) == targetLetter(place); }

    // Two different places in range, neither locked.
    bool canSwap(int32_t a, int32_t b) const;
    // Exchanges the letters of two places that canSwap; false otherwise.
    bool swap(int32_t a, int32_t b);
    // Locks the place when it is free and matches; true when it locked now.
    bool lockIfMatching(int32_t place);
    void lock(int32_t place) { m_locked.at(place) = true; }
    void lockAll();
    bool isSolved() const { return m_letters == m_target; }

    // A swap that puts a right letter on the leftmost wrong place, touching
    // only free wrong places, preferring one that mends both; (-1, -1) when
    // solved or no such swap exists. Following it reaches the target in at
    // most size() - 1 swaps.
    std::pair<int32_t, int32_t> nextSwap() const;

private:
    std::string m_letters;
    std::string m_target;
    std::vector<bool> m_locked;
};

// One letter tile with three looks: at rest, picked and locked; exactly one
// is visible. A value record: copies share the sprites. The wine labels keep
// the same record (PzLabLetter).
class PzKeyLetter {
public:
    enum { NORMAL_DEPTH = 1, HIGHLIGHTED_DEPTH = 2, LOCKED_DEPTH = 1 };
    // The key word's tile row.
    enum { KEY_X = 328, KEY_STEP = 26, KEY_Y = 272 };

    PzKeyLetter();
    // The key word's tile: pictures prefix + letter + "_n" / "_h" / "_l", at
    // the place of index in the row.
    PzKeyLetter(const char* prefix, char letter, int32_t index, GameMode* mode);
    // A tile of three named pictures at one position, the locked one moved
    // by lockedOffset; added to the mode highlighted, locked, normal.
    PzKeyLetter(char letter, const TVK::String& normal, const TVK::String& highlighted, const TVK::String& locked,
                const Point& position, const Point& lockedOffset, GameMode* mode);
    PzKeyLetter(const PzKeyLetter&) = default;
    PzKeyLetter& operator=(const PzKeyLetter&) = default;
    ~PzKeyLetter();

    bool isNormalVisible() const;
    bool isHighlightedVisible() const;
    bool isLocked() const;
    // Unless locked.
    void showNormal();
    void showHighlighted();
    void showLocked();
    TVK::SmartPtr<Sprite> getVisibleSprite() const;
    Point getPosition() const;
    // Moves the three sprites; the locked one keeps its offset.
    void setPosition(const Point& position);
    // Each sprite glides from -> to (the locked one with its offset).
    void slide(const Point& from, const Point& to, float seconds);

    char cLetter;
    TVK::SmartPtr<Sprite> pNormal;
    TVK::SmartPtr<Sprite> pHighlighted;
    TVK::SmartPtr<Sprite> pLocked;
    Point lockedOffset;
};

typedef PzKeyLetter PzLabLetter;

// The tile of the name puzzle: as the key's, with its pictures' hot spots
// at their centres, its own y and its width for the row's layout.
class PzBelLetter : public PzKeyLetter {
public:
    PzBelLetter() : nY(0), nWidth(0) {}
    // Pictures prefix + letter, "_h", "_l"; at (0, nY).
    PzBelLetter(const char* prefix, char letter, int32_t startSlot, int32_t y, GameMode* mode);

    int32_t nY;
    int32_t nWidth;
};

#endif

#ifndef DRAVONIK_PZ_BLOWGUN_H
#define DRAVONIK_PZ_BLOWGUN_H

#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <functional>
#include <vector>

class Sprite;

// The rule of the blowgun, apart from its pictures: five pieces, each at one
// of three stops; a roll carries a piece to its next stop (the third back to
// the first) over its picture's height at 200 pixels a second. Solved when
// every piece rests at its first stop.
class BlowgunStops {
public:
    enum { PIECES = 5, STOPS = 3, SPEED = 200 };

    BlowgunStops();

    // Every piece at draw() modulo 3, drawn again for all five while that
    // would start solved.
    void scramble(const std::function<int()>& draw);
    void setIndex(int32_t piece, int32_t index);
    int32_t getIndex(int32_t piece) const { return m_pieces.at(piece).index; }
    // The value piece p (0-based) shows at a stop: p + 1, p + 6, p + 11.
    static int32_t stopValue(int32_t piece, int32_t index) { return piece + 1 + PIECES * index; }
    int32_t getStopValue(int32_t piece) const { return stopValue(piece, getIndex(piece)); }
    static int32_t nextIndex(int32_t index) { return (index + 1) % STOPS; }

    bool isRolling(int32_t piece) const { return m_pieces.at(piece).rolling; }
    // The roll's distance still to go, in whole pixels.
    int32_t getRemaining(int32_t piece) const { return static_cast<int32_t>(m_pieces.at(piece).remaining); }
    // Starts a roll over height pixels; false while the piece already rolls.
    bool startRoll(int32_t piece, int32_t height);
    // Moves every roll on; the pieces whose roll ended, now at their next
    // stop. The distance keeps its fraction between frames, so a roll takes
    // its height / 200 seconds at any frame rate.
    std::vector<int32_t> advance(float dt);

    // Every piece at its first stop and none on its way elsewhere.
    bool isSolved() const;

private:
    struct Piece {
        int32_t index = 0;
        bool rolling = false;
        float remaining = 0.0f;
    };
    std::vector<Piece> m_pieces;
};

// One piece on the screen: its picture at the current stop, and the two
// halves shown in its place while it rolls.
struct SlidePiece {
    TVK::SmartPtr<Sprite> picture;
    TVK::SmartPtr<Sprite> oldPart;
    TVK::SmartPtr<Sprite> newPart;
};

// The blowgun ("c05_blowgun"): five carved pieces of a blowgun, each rolled
// to its next stop by a click (any button) with a short scroll; solved when
// every piece shows its first stop. Each stop's picture is a layer of the
// board's size; a piece is hit inside its picture's rectangle.
class PuzzleBlowgun : public PuzzleMode {
public:
    PuzzleBlowgun(bool* doneFlag, const char* id);
    ~PuzzleBlowgun() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Each answers true.
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;

    // Scrolls the rolling pieces and settles those that arrive.
    void updateRolls(float dt);
    // Puts the pieces at these stops, as if they had been dealt so.
    void setStops(const std::vector<int32_t>& indices);

    static TVK::String pictureName(int32_t stopValue);
    // Where a click takes the piece: its current picture's rectangle.
    Rect clickArea(int32_t piece) const;
    const BlowgunStops& getStops() const { return m_stops; }
    const TVK::List<SlidePiece*>& getPieces() const { return m_lPieces; }
    Point getOrigin() const { return m_origin; }

private:
    void showStop(int32_t piece);

    TVK::List<SlidePiece*> m_lPieces;  // owned
    BlowgunStops m_stops;
    Point m_origin;
};

#endif

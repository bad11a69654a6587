#ifndef DRAVONIK_PZ_MAHJONG_H
#define DRAVONIK_PZ_MAHJONG_H

#include "pointerdrag.h"
#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class CustomButton;
class Sprite;
class Timer;

// The rule of the tile pattern: 24 places, each waiting for one tile of 29.
// Tiles and places count from 0 here (tile n of the pictures is n - 1).
// Tile n fits place n, and tiles 4 and 13 (pictures "04" and "13") carry
// the same face, so each fits the other's place too; the last five fit
// nowhere. A filled place takes nothing more.
class MahjongPlaces {
public:
    enum { TILE_COUNT = 29, PLACE_COUNT = 24, NARROW = 10, WIDEN = 10 };

    MahjongPlaces();

    static bool matches(int tile, int place);
    // A dropped tile's bounds reach the place when they share an area with
    // the place's bounds narrowed by 10 pixels at the left and right and
    // widened by 10 at the top and bottom.
    static bool reaches(const Rect& tile, const Rect& place);
    // The first place, in order, that the tile's bounds reach and that
    // takes the tile (matching and still empty); -1 for none. places holds
    // every place's bounds in order.
    int placeFor(int tile, const Rect& bounds, const TVK::List<Rect>& places) const;
    void fill(int place);
    bool isFilled(int place) const { return m_filled[place]; }
    bool isComplete() const;

private:
    bool m_filled[PLACE_COUNT];
};

// The mahjong tiles ("c12_mahjong"): 29 ivory tiles beside a pattern of 24
// empty places. A tile dropped on its place fades out there as the place's
// symbol fades in; any other drop slides it back. With every place filled
// the clock stops, a continue button stands where solve later was, and the
// text fades in; the puzzle ends only when continue is pressed. Tiles and
// symbols are board-sized layer pictures at the board's corner.
class PuzzleMahjong : public PuzzleMode {
public:
    enum { STATE_PLAYING = 0, STATE_SOLVED = 1, STATE_TEXT = 2 };
    enum { TILE_DEPTH = 1, DRAG_DEPTH = 2, TEXT_DEPTH = 3, CONTINUE_DEPTH = 4, CONTINUE_X = 380, CONTINUE_Y = 540 };
    static const float FADE_SECONDS;
    static const float TEXT_DELAY;

    PuzzleMahjong(bool* doneFlag, const char* id);
    ~PuzzleMahjong() override;

    void onBeginMode() override;
    // Empty: nothing is stored, and the cursor stays as the puzzle left it.
    void onEndMode() override;
    // The base (clock, sting, time-out) runs only while playing; once solved
    // the puzzle waits for continue.
    void update(float dt) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseButtonDown(int button, int x, int y) override;
    bool onMouseButtonUp(int button, int x, int y) override;
    // Solve later (and continue, same command): completes once solved,
    // otherwise puts the puzzle aside as the base does.
    void onCustomMessage(int id) override;

    // Every place filled.
    bool isSolved() const { return m_places.isComplete(); }
    int32_t getPuzzleState() const { return m_nState; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTiles() const { return m_lTiles; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getSymbols() const { return m_lSymbols; }
    const MahjongPlaces& getPlaces() const { return m_places; }
    bool isPlaced(int place) const { return m_places.isFilled(place); }
    // Still on the board (not yet taken by its place).
    bool isTileLoose(int tile) const;
    bool isDragging() const { return m_bDragging; }
    Rect getDragArea() const { return m_dragArea; }
    Point getOrigin() const { return m_origin; }
    TVK::SmartPtr<CustomButton> getContinueButton() const { return m_pContinueButton; }
    TVK::SmartPtr<Sprite> getText() const { return m_pText; }

private:
    void take(int tile, int place);

    PieceDrag m_drag;
    bool m_bDragging;
    Rect m_dragArea;
    Point m_origin;
    TVK::List<TVK::SmartPtr<Sprite>> m_lTiles;
    TVK::List<TVK::SmartPtr<Sprite>> m_lSymbols;
    MahjongPlaces m_places;
    int32_t m_nState;
    TVK::SmartPtr<Timer> m_pTextTimer;
    TVK::SmartPtr<Sprite> m_pText;
    TVK::SmartPtr<CustomButton> m_pContinueButton;
};

#endif

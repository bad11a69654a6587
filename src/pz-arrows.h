#ifndef DRAVONIK_PZ_ARROWS_H
#define DRAVONIK_PZ_ARROWS_H

#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class Sprite;

// The rule of the arrows, apart from its pictures: three rows of eight
// tiles; one tile picked in every row, and when the three carry the same
// number they leave the board after a short check, otherwise they go back.
// Solved once tiles 1 to 7 of every row are gone. A place without a tile
// (only the eighth may lack one) is never shown. What happens once (a pick taken, tiles removed, the end)
// is collected as events.
class ArrowsBoard {
public:
    enum { ROWS = 3, TILES = 8, NEEDED = 7 };
    static constexpr float CHECK_SECONDS = 0.8f;
    enum EventKind { EVENT_PICKED, EVENT_UNPICKED, EVENT_REMOVED, EVENT_SOLVED };
    struct Event {
        EventKind kind;
        int32_t row;
        int32_t index;
    };
    struct Pick {
        int32_t row;
        int32_t index;
    };

    ArrowsBoard();

    // A place with no pictures: never shown, never picked.
    void setMissing(int32_t row, int32_t index);
    // A click on a shown tile; ignored while checking or solved.
    void pickTile(int32_t row, int32_t index);
    // A click on a picked tile's glow: that pick is taken back.
    void unpick(int32_t row);
    // A click on nothing: every pick is taken back.
    void clearPicks();
    void update(float dt);
    TVK::List<Event> takeEvents();

    // Every pick carries the first pick's index.
    bool picksMatch() const;
    bool isSolved() const;
    bool isChecking() const { return m_bChecking; }
    bool hasSolved() const { return m_bSolved; }
    bool isShown(int32_t row, int32_t index) const { return m_shown[row][index]; }
    bool isPicked(int32_t row) const { return m_picked[row]; }
    // The picked index of the row, -1 when none.
    int32_t pickOf(int32_t row) const;
    const TVK::List<Pick>& getPicks() const { return m_lPicks; }
    const Timer& getCheckTimer() const { return m_check; }

private:
    void event(EventKind kind, int32_t row, int32_t index) { m_lEvents.append(Event{kind, row, index}); }

    bool m_shown[ROWS][TILES];
    bool m_missing[ROWS][TILES];
    bool m_picked[ROWS];
    TVK::List<Pick> m_lPicks;
    Timer m_check;
    bool m_bChecking;
    bool m_bSolved;
    TVK::List<Event> m_lEvents;
};

// The arrows ("c15_arrows"): ArrowsBoard on three rows of painted tiles,
// each a picture the board's size placed at its corner, picked by its
// opaque pixels; a picked tile shows its glowing picture instead.
class PuzzleArrows : public PuzzleMode {
public:
    enum { TILE_DEPTH = 1, ALPHA_THRESHOLD = 128 };

    PuzzleArrows(bool* doneFlag, const char* id);
    ~PuzzleArrows() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Left clicks only; every call answers true.
    bool onMouseButtonDown(int button, int x, int y) override;

    // "c15_arrows_<n><row letter>", n from 1.
    static TVK::String tileName(int32_t row, int32_t index);

    const ArrowsBoard& getBoard() const { return m_board; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTiles(int32_t row) const { return m_tiles[row]; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getGlows(int32_t row) const { return m_glows[row]; }
    Point getOrigin() const { return m_origin; }

private:
    void syncPictures();

    ArrowsBoard m_board;
    TVK::List<TVK::SmartPtr<Sprite>> m_tiles[ArrowsBoard::ROWS];
    TVK::List<TVK::SmartPtr<Sprite>> m_glows[ArrowsBoard::ROWS];
    Point m_origin;
};

#endif

#ifndef DRAVONIK_PZ_EIGHTPUZZLE_H
#define DRAVONIK_PZ_EIGHTPUZZLE_H

#include "pzmode.h"

#include "point.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

class Sprite;

// The lid's nine tiles as quarter turns, row-major. A turn of a tile turns
// the tile directly above it too. The count is the truth; a sprite's angle
// only shows it, so a click amid an animation can never leave a tile off
// the right angles.
class TileLid {
public:
    enum { SIZE = 3, TILES = 9 };

    TileLid();

    // Scrambles as the box is dealt: passes of one draw 0..3 per tile (a
    // non-zero draw sets that many quarters), repeated while more than three
    // draws of a pass were 0, so the lid never starts upright.
    void scramble(TVK::Random& random);
    // The clicked tile and, below the top row, the one above it.
    static std::vector<int32_t> targets(int32_t tile);
    // Turns the targets by quarters (+1 clockwise, -1 back).
    void turn(int32_t tile, int32_t quarters);

    int32_t quarters(int32_t tile) const { return m_quarters[tile]; }
    void setQuarters(int32_t tile, int32_t quarters) { m_quarters[tile] = quarters; }
    static bool isUpright(int32_t quarters) { return quarters % 4 == 0; }
    bool isUpright() const;

    // One click: the tile and its quarters (+1 left button, -1 right).
    struct Click {
        int32_t tile;
        int32_t quarters;
    };
    // Clicks that stand the lid upright: the bottom row first (each click
    // there also turns the row above), then the middle row, then the top,
    // each tile the short way round.
    std::vector<Click> solution() const;

private:
    int32_t m_quarters[TILES];
};

// "c02_box": a box lid of nine square tiles; a left click turns the tile and
// the one above it a quarter clockwise, a right click back. Solved when
// every tile stands upright; the lid then opens.
class EightPuzzle : public PuzzleMode {
public:
    enum { TILE_DEPTH = 1, TURN_DEPTH = 2, OPENED_DEPTH = 2, COVER_DEPTH = 3 };
    enum { NOTIFY_TURNED = 0 };
    static constexpr float TURN_SECONDS = 0.25f;

    EightPuzzle(bool* doneFlag, const char* id);
    ~EightPuzzle() override;

    // The box, the tiles, the scramble.
    void onBeginMode() override;
    void update(float dt) override;
    // Answers true.
    bool onMouseButtonUp(int button, int x, int y) override;
    // 5 (the skip) opens the box; the rest to the base.
    void onCustomMessage(int id) override;
    // NOTIFY_TURNED with the tile's index: its turn has ended.
    void onNotify(int code, intptr_t argument) override;
    // Opens the box, once.
    void onSolved() override;

    // Every tile upright.
    virtual bool isSolved();

    // The centre of tile (row-major) on the screen.
    static Point tileCentre(int32_t tile);
    bool isTurning(int32_t tile) const;

    const TileLid& getLid() const { return m_lid; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTiles() const { return m_lTiles; }
    Point getOrigin() const { return m_origin; }

private:
    TVK::Random m_tileRandom;
    TVK::List<TVK::SmartPtr<Sprite>> m_lTiles;
    TileLid m_lid;
    // Turns started and not yet ended, per tile.
    int32_t m_turning[TileLid::TILES];
    Point m_origin;
};

#endif

/*
 * Runs the box-lid puzzle. TileLid keeps a quarter-turn count for each tile, and the tile sprites
 * only animate those counts. A click updates the lid at once and starts a rotation on each target
 * tile. Each rotation ends with a NOTIFY_TURNED callback that lowers the tile's count of running
 * turns. Only when no tile is turning is the lid checked, and a skip message opens the box
 * directly.
 */
#include "pz-eightpuzzle.h"

#include "actioncontrollers.h"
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
// Any other button turns nothing but still goes through the turning and callback path.
const int RIGHT_BUTTON = 4;
// Image::alignHotspot: horizontal centre and vertical middle.
const int32_t MIDDLE = 0x04 | 0x20;

// Tile centres 75 pixels apart in both directions.
const int32_t COLUMN_X[TileLid::SIZE] = {410, 485, 560};
const int32_t ROW_Y[TileLid::SIZE] = {225, 300, 375};

// SCWipe: the left edge in place.
const int32_t WIPE_FROM_LEFT = 3;
const float WIPE_SECONDS = 0.5f;

}  // namespace

// ---- TileLid

TileLid::TileLid()
{
    for (int32_t& q : m_quarters)
        q = 0;
}

void TileLid::scramble(TVK::Random& random)
{
    // A zero draw leaves the tile's count as it was, so on a repeat pass a tile may keep an
    // earlier pass's value. With at most three zeros, at least six tiles get 1..3 quarters, so the
    // lid is never upright.
    int32_t zeros;
    do {
        zeros = 0;
        for (int32_t& q : m_quarters) {
            const int32_t r = random.nextInt(0, 3);
            if (r != 0)
                q = r;
            else
                ++zeros;
        }
    } while (zeros > 3);
}

std::vector<int32_t> TileLid::targets(int32_t tile)
{
    TVK_ASSERT(tile >= 0 && tile < TILES);
    std::vector<int32_t> list(1, tile);
    // Any tile below the top row also turns the one above it: tile 7 gives {7, 4}, tile 1 gives
    // {1}.
    if (tile >= SIZE)
        list.push_back(tile - SIZE);
    return list;
}

void TileLid::turn(int32_t tile, int32_t quarters)
{
    // Counts are never reduced and may go negative; isUpright's % 4 is 0 only for multiples of 4,
    // since -1 % 4 is -1 in C++.
    for (int32_t t : targets(tile))
        m_quarters[t] += quarters;
}

bool TileLid::isUpright() const
{
    for (int32_t q : m_quarters)
        if (!isUpright(q))
            return false;
    return true;
}

std::vector<TileLid::Click> TileLid::solution() const
{
    // Works on a copy, so the lid itself is left alone.
    TileLid lid = *this;
    std::vector<Click> clicks;
    // A click only disturbs the row above, so fixing rows from the bottom never undoes a row
    // already done.
    for (int32_t row = SIZE - 1; row >= 0; --row) {
        for (int32_t column = 0; column < SIZE; ++column) {
            const int32_t tile = row * SIZE + column;
            // Normalises to 0..3, so -1 becomes 3. A result of 3 takes one +1 click; 1 or 2 take
            // that many -1 clicks.
            const int32_t off = ((lid.quarters(tile) % 4) + 4) % 4;
            const int32_t step = off == 3 ? 1 : -1;
            for (int32_t k = 0; k < (off == 3 ? 1 : off); ++k) {
                lid.turn(tile, step);
                clicks.push_back({tile, step});
            }
        }
    }
    return clicks;
}

// ---- EightPuzzle

EightPuzzle::EightPuzzle(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
{
    for (int32_t& n : m_turning)
        n = 0;
}

EightPuzzle::~EightPuzzle() = default;

Point EightPuzzle::tileCentre(int32_t tile)
{
    TVK_ASSERT(tile >= 0 && tile < TileLid::TILES);
    // Tile 5 is column 2 and row 1, giving (560, 300).
    return Point(static_cast<float>(COLUMN_X[tile % TileLid::SIZE]), static_cast<float>(ROW_Y[tile / TileLid::SIZE]));
}

void EightPuzzle::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> box = loadImage("c02_box");
    m_origin = Point(static_cast<float>(487 - box->getWidth() / 2), static_cast<float>(300 - box->getHeight() / 2));
    addSprite(new Sprite(box, static_cast<int32_t>(m_origin.x), static_cast<int32_t>(m_origin.y), 0));

    // Cleared in case the mode begins again.
    m_lTiles.clear();
    for (int32_t n = 1; n <= TileLid::TILES; ++n) {
        TVK::SmartPtr<Image> picture = loadImage(TVK::String::format("c02_box_piece%d", n));
        // A centred hotspot lets the sprite stand at the tile centre and turn about it.
        picture->alignHotspot(MIDDLE);
        TVK::SmartPtr<Sprite> tile = new Sprite(picture, tileCentre(n - 1), TILE_DEPTH);
        addSprite(tile);
        m_lTiles.append(tile);
    }
    // A fresh lid, because scramble leaves zero-draw tiles untouched.
    m_lid = TileLid();
    m_lid.scramble(m_tileRandom);
    int32_t index = 0;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lTiles.getHead(); n; n = n->next, ++index) {
        // The sprite's starting angle mirrors the count.
        n->value->setRotation(static_cast<float>(90 * m_lid.quarters(index)));
        m_turning[index] = 0;
    }
}

void EightPuzzle::update(float dt)
{
    PuzzleMode::update(dt);
}

bool EightPuzzle::isTurning(int32_t tile) const
{
    return m_turning[tile] > 0;
}

bool EightPuzzle::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    // Clicks are ignored once the box is open.
    if (m_bSolved)
        return true;
    const TVK::SmartPtr<Sprite> picked =
        pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lTiles, false, 0);
    if (!picked)
        return true;
    const int32_t clicked = m_lTiles.indexOf(picked);
    const std::vector<int32_t> targets = TileLid::targets(clicked);
    // A tile is turned only from rest: a second turn started amid the
    // first would stop it between right angles.
    for (int32_t t : targets)
        if (isTurning(t))
            return true;
    const int32_t quarters = button == LEFT_BUTTON ? 1 : button == RIGHT_BUTTON ? -1 : 0;
    for (int32_t t : targets) {
        const TVK::SmartPtr<Sprite> tile = m_lTiles.at(t);
        if (quarters != 0) {
            const float from = static_cast<float>(90 * m_lid.quarters(t));
            // Animates from the angle of the current count, which may be past 360 because counts
            // are never reduced.
            tile->addController(new SCRotate(from, from + 90.0f * static_cast<float>(quarters), TURN_SECONDS));
        }
        // The index, not the sprite: the argument is an int.
        tile->addController(new SCCallbackWhenDone(this, NOTIFY_TURNED, t));
        tile->setDepth(TURN_DEPTH);
        ++m_turning[t];
    }
    // The lid changes at once, before the animations end; the count is the truth.
    m_lid.turn(clicked, quarters);
    getApp()->playSample(getSample("sfx_puzzle_piece_slide"), 0, -1);
    return true;
}

void EightPuzzle::onNotify(int code, intptr_t argument)
{
    // Ignores other codes and indexes outside the nine tiles.
    if (code != NOTIFY_TURNED || argument < 0 || argument >= TileLid::TILES)
        return;
    const int32_t tile = static_cast<int32_t>(argument);
    // Never drops below zero, even on an unexpected extra callback.
    if (m_turning[tile] > 0)
        --m_turning[tile];
    if (m_turning[tile] == 0)
        m_lTiles.at(tile)->setDepth(TILE_DEPTH);
    // Solved when the last turn of the click has ended.
    for (int32_t t = 0; t < TileLid::TILES; ++t)
        if (isTurning(t))
            return;
    if (isSolved())
        onSolved();
}

// Virtual, so a subclass can change the winning test.
bool EightPuzzle::isSolved()
{
    return m_lid.isUpright();
}

void EightPuzzle::onCustomMessage(int id)
{
    if (id == MSG_COMPLETE) {
        // A skip opens the box; the base completes it after the sting.
        onSolved();
        return;
    }
    PuzzleMode::onCustomMessage(id);
}

void EightPuzzle::onSolved()
{
    TVK_TRACE();
    // Two turns ending together, or a skip amid a turn, must not open the
    // box twice.
    if (m_bSolved)
        return;
    getApp()->playSample(getSample("sfx_puzzle_combination_right"), 0, -1);
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    // The completed picture lies above the opened one and is wiped away from the left to reveal
    // it.
    TVK::SmartPtr<Sprite> cover = new Sprite("c02_box_complete", ox, oy, COVER_DEPTH);
    addSprite(cover);
    cover->addController(new SCWipe(WIPE_FROM_LEFT, false, WIPE_SECONDS));
    addSprite(new Sprite("c02_box_opened", ox, oy, OPENED_DEPTH));
    PuzzleMode::onSolved();
}

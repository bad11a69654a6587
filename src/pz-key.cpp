/*
 * Runs a letter-swap puzzle: one tile per letter of START, each at its position in the row that
 * m_row keeps, with clicks moving through idle, one tile selected and swapping. The second click
 * swaps the two tiles in m_lTiles and in m_row at once, starts their slide and blocks input until
 * m_pSwapTimer reports done. update then clears the selection, locks whichever of the two now
 * match, and checks for the win. Locked tiles can't be selected.
 */
#include "pz-key.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

const int LEFT_BUTTON = 1;
const char* const START = "bmasrtoaenak";
const char* const TARGET = "toarnambeaks";
const char* const PREFIX = "c07_key";
const float SWAP_SECONDS = 0.5f;

}  // namespace

PuzzleKey::PuzzleKey(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_nState(STATE_IDLE), m_nFirst(-1), m_nSecond(-1), m_row(START, TARGET, id)
{
}

PuzzleKey::~PuzzleKey() {}

const char* PuzzleKey::startLetters()
{
    return START;
}

const char* PuzzleKey::targetWord()
{
    return TARGET;
}

void PuzzleKey::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    TVK::SmartPtr<Image> bg = loadImage("c07_key_bg");
    addSprite(new Sprite(bg, 487 - bg->getWidth() / 2, 300 - bg->getHeight() / 2, 0));
    m_lTiles.clear();
    for (int32_t i = 0; i < TILE_COUNT; ++i)
        m_lTiles.append(PzKeyLetter(PREFIX, START[i], i, this));
    m_nState = STATE_IDLE;
    m_nFirst = -1;
    m_nSecond = -1;
    m_pSwapTimer = nullptr;
}

// Clears both indices whatever position is given, but redraws only that tile as normal.
void PuzzleKey::deselect(int32_t position)
{
    m_nState = STATE_IDLE;
    m_nFirst = -1;
    m_nSecond = -1;
    PzKeyLetter tile = m_lTiles.at(position);
    tile.showNormal();
    getApp()->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
}

// Not a pure query: once the row is solved it locks every letter and shows any tile not yet locked
// as locked.
bool PuzzleKey::isSolved()
{
    if (!m_row.isSolved())
        return false;
    m_row.lockAll();
    for (int32_t i = 0; i < m_lTiles.size(); ++i) {
        PzKeyLetter tile = m_lTiles.at(i);
        if (!tile.isLocked())
            tile.showLocked();
    }
    return true;
}

bool PuzzleKey::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (m_nState == STATE_SWAPPING || m_bSolved || button != LEFT_BUTTON)
        return true;
    // Visible sprites are listed in position order, so an index found here is the tile's position.
    TVK::List<TVK::SmartPtr<Sprite>> visible;
    for (int32_t i = 0; i < m_lTiles.size(); ++i)
        visible.append(m_lTiles.at(i).getVisibleSprite());
    TVK::SmartPtr<Sprite> hit = pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), visible, true, 0);
    int32_t position = -1;
    // Matches the picked sprite by identity; position stays -1 when nothing was hit.
    for (int32_t i = 0; hit && i < visible.size(); ++i)
        if (visible.at(i) == hit)
            position = i;
    if (position < 0) {
        if (m_nState == STATE_SELECTED)
            deselect(m_nFirst);
        return true;
    }
    PzKeyLetter tile = m_lTiles.at(position);
    // A click on a locked tile cancels any selection instead of picking that tile.
    if (tile.isLocked()) {
        if (m_nFirst >= 0)
            deselect(m_nFirst);
        return true;
    }
    if (position == m_nFirst) {
        deselect(position);
        return true;
    }
    if (m_nState == STATE_IDLE) {
        m_nFirst = position;
        m_nState = STATE_SELECTED;
        tile.showHighlighted();
        getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
        return true;
    }
    // Second pick: the list and m_row are swapped now, while the sprites only arrive after
    // SWAP_SECONDS.
    m_nSecond = position;
    tile.showHighlighted();
    m_nState = STATE_SWAPPING;
    PzKeyLetter first = m_lTiles.at(m_nFirst);
    const Point here = tile.getPosition();
    const Point there = first.getPosition();
    tile.slide(here, there, SWAP_SECONDS);
    first.slide(there, here, SWAP_SECONDS);
    // update polls this timer, and presses are ignored until it reports done.
    m_pSwapTimer = new Timer(SWAP_SECONDS, Timer::CLAMP);
    m_pSwapTimer->restart();
    m_lTiles.set(m_nFirst, tile);
    m_lTiles.set(m_nSecond, first);
    m_row.swap(m_nFirst, m_nSecond);
    getApp()->playSample(getSample("sfx_puzzle_piece_slide"), 0, -1);
    return true;
}

void PuzzleKey::update(float dt)
{
    PuzzleMode::update(dt);
    // Only a running mode with a swap in progress needs the timer.
    if (getState() != STATE_RUNNING || m_nState != STATE_SWAPPING || !m_pSwapTimer)
        return;
    if (!m_pSwapTimer->update(dt))
        return;
    const int32_t first = m_nFirst;
    const int32_t second = m_nSecond;
    m_lTiles.at(second).showNormal();
    deselect(first);
    // Checks the second position first, then the first; each match locks its tile and plays its
    // own lock sound.
    for (int32_t position : {second, first}) {
        if (!m_row.lockIfMatching(position))
            continue;
        m_lTiles.at(position).showLocked();
        getApp()->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    }
    // On success, isSolved also locks the whole row.
    if (isSolved())
        onSolved();
}

/*
 * Runs the letter-swap puzzle that turns "lirbanem" into "belmarin", the same eight letters in
 * another order. m_lLetters holds the tiles in slot order, and m_row follows the same order to
 * tell which slots match the target and are locked. A first click picks a tile and a second swaps
 * it with the picked one. The letters then slide to their new layout over SWAP_SECONDS while
 * clicks are refused, and update finishes the swap and tests the solve.
 */
#include "pz-belmarin.h"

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
const char* const START = "lirbanem";
const char* const TARGET = "belmarin";
const char* const PREFIX = "c13_belmarin_letter_";
const float ROW_X = 332.0f;
const int32_t START_Y[PuzzleBelmarin::TILE_COUNT] = {391, 394, 394, 392, 394, 393, 395, 395};
const float SWAP_SECONDS = 0.5f;

}  // namespace

PuzzleBelmarin::PuzzleBelmarin(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_eSwapState(READY), m_nFirstIndex(-1), m_nSecondIndex(-1), m_row(START, TARGET, id)
{
}

PuzzleBelmarin::~PuzzleBelmarin() {}

const char* PuzzleBelmarin::startWord()
{
    return START;
}

const char* PuzzleBelmarin::targetWord()
{
    return TARGET;
}

int32_t PuzzleBelmarin::startY(int32_t slot)
{
    TVK_ASSERT(slot >= 0 && slot < TILE_COUNT);
    return START_Y[slot];
}

void PuzzleBelmarin::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    TVK::SmartPtr<Image> bg = loadImage("c13_belmarin_bg");
    addSprite(new Sprite(bg, 487 - bg->getWidth() / 2, 300 - bg->getHeight() / 2, 0));
    m_lLetters.clear();
    for (int32_t i = 0; i < TILE_COUNT; ++i)
        m_lLetters.append(PzBelLetter(PREFIX, START[i], i, START_Y[i], this));
    TVK::List<Point> layout;
    layoutPositions(layout);
    for (int32_t i = 0; i < TILE_COUNT; ++i)
        m_lLetters.at(i).setPosition(layout.at(i));
    m_eSwapState = READY;
    m_nFirstIndex = -1;
    m_nSecondIndex = -1;
    m_pSwapTimer = nullptr;
}

void PuzzleBelmarin::layoutPositions(TVK::List<Point>& positions) const
{
    positions.clear();
    float x = ROW_X;
    for (const TVK::ListNode<PzBelLetter>* n = m_lLetters.getHead(); n; n = n->next) {
        // Each letter is centred half its width plus GAP past the end of the previous one. Halves
        // use integer division, so a 41-pixel letter advances x by 20 + GAP and then by 20.
        x += static_cast<float>(n->value.nWidth / 2 + GAP);
        positions.append(Point(x, static_cast<float>(n->value.nY)));
        x += static_cast<float>(n->value.nWidth / 2);
    }
}

void PuzzleBelmarin::currentPositions(TVK::List<Point>& positions) const
{
    positions.clear();
    for (const TVK::ListNode<PzBelLetter>* n = m_lLetters.getHead(); n; n = n->next)
        positions.append(n->value.getPosition());
}

void PuzzleBelmarin::deselect(int32_t slot)
{
    m_eSwapState = READY;
    m_nFirstIndex = -1;
    m_nSecondIndex = -1;
    // Resets both indices before restoring the tile's normal look and playing the place sound.
    m_lLetters.at(slot).showNormal();
    getApp()->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
}

bool PuzzleBelmarin::isSolved()
{
    if (!m_row.isSolved())
        return false;
    // More than a query: a solved row is also locked and every tile shown locked.
    m_row.lockAll();
    for (int32_t i = 0; i < m_lLetters.size(); ++i)
        m_lLetters.at(i).showLocked();
    return true;
}

bool PuzzleBelmarin::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (m_eSwapState == SWAPPING || m_bSolved || button != LEFT_BUTTON)
        return true;
    TVK::List<TVK::SmartPtr<Sprite>> visible;
    for (int32_t i = 0; i < m_lLetters.size(); ++i)
        visible.append(m_lLetters.at(i).getVisibleSprite());
    // Rectangles, not pixels: a tile's transparent corner still hits it.
    TVK::SmartPtr<Sprite> hit = pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), visible, false, 0);
    int32_t slot = -1;
    for (int32_t i = 0; hit && i < visible.size() && slot < 0; ++i)
        if (visible.at(i) == hit)
            slot = i;
    // A click that hits no tile drops any pending pick.
    if (slot < 0) {
        if (m_eSwapState == PICKED)
            deselect(m_nFirstIndex);
        return true;
    }
    PzBelLetter tile = m_lLetters.at(slot);
    // Locked tiles cannot be picked, and clicking one also drops the pending pick.
    if (tile.isLocked()) {
        if (m_eSwapState == PICKED)
            deselect(m_nFirstIndex);
        return true;
    }
    if (slot == m_nFirstIndex) {
        deselect(slot);
        return true;
    }
    if (m_eSwapState == READY) {
        m_nFirstIndex = slot;
        m_eSwapState = PICKED;
        tile.showHighlighted();
        getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
        return true;
    }

    m_nSecondIndex = slot;
    tile.showHighlighted();
    m_eSwapState = SWAPPING;
    m_pSwapTimer = new Timer(SWAP_SECONDS, Timer::CLAMP);
    const PzBelLetter first = m_lLetters.at(m_nFirstIndex);
    // The tiles change slots before the positions are read, so each letter slides from where it
    // stands to its place in the new order.
    m_lLetters.set(m_nFirstIndex, tile);
    m_lLetters.set(m_nSecondIndex, first);
    m_row.swap(m_nFirstIndex, m_nSecondIndex);
    for (int32_t s : {m_nSecondIndex, m_nFirstIndex})
        if (m_row.lockIfMatching(s))
            m_lLetters.at(s).showLocked();
    TVK::List<Point> from;
    TVK::List<Point> to;
    currentPositions(from);
    // Letters differ in width, so a swap can shift every letter between the two slots, and all of
    // them slide.
    layoutPositions(to);
    for (int32_t i = 0; i < m_lLetters.size(); ++i)
        m_lLetters.at(i).slide(from.at(i), to.at(i), SWAP_SECONDS);
    getApp()->playSample(getSample("sfx_puzzle_place_paper"), 0, -1);
    return true;
}

void PuzzleBelmarin::update(float dt)
{
    PuzzleMode::update(dt);
    if (getState() != STATE_RUNNING || m_eSwapState != SWAPPING || !m_pSwapTimer)
        return;
    if (!m_pSwapTimer->update(dt))
        return;
    // The second tile turns normal here, and deselect then clears the first and sets READY, before
    // the solve test.
    m_lLetters.at(m_nSecondIndex).showNormal();
    deselect(m_nFirstIndex);
    if (isSolved())
        onSolved();
}

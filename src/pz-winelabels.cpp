/*
 * Runs the wine-label swap puzzle. Twelve label tiles are dealt in the order of the start phrase
 * with its blanks dropped, and the player swaps them two at a time until the letter row matches
 * the target word. A first click moves m_eSwapState from READY to PICKED, and a second click moves
 * it to SWAPPING. At that moment the list entries and the LetterRow swap at once, while the
 * sprites slide for SWAP_SECONDS. update then waits on the swap timer, returns both labels to
 * normal, locks matching labels, and calls onSolved once the row is solved. Index i of m_lLetters
 * and of m_row is the label standing in place i.
 */
#include "pz-winelabels.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "audiodriver.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <string>

namespace {

const int LEFT_BUTTON = 1;
const char* const START = "mad con men end";
const char* const TARGET = "condemnedman";
const float SWAP_SECONDS = 0.5f;
const Point LOCKED_OFFSET(2.0f, 2.0f);
// White less 26 in each channel: the labels at rest and locked look aged.
const int32_t AGED = 26;

// The twelve tile letters in start order: START without its blanks, so tiles()[i] is the letter
// that tilePosition(i) places.
std::string tiles()
{
    std::string letters;
    for (const char* c = START; *c; ++c)
        if (*c != ' ')
            letters += *c;
    return letters;
}

}  // namespace

PuzzleWineLabels::PuzzleWineLabels(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id),
      m_eSwapState(READY),
      m_nFirstIndex(-1),
      m_nSecondIndex(-1),
      m_bSlotSevenTouched(false),
      m_row(tiles(), TARGET, id)
{
}

PuzzleWineLabels::~PuzzleWineLabels() {}

const char* PuzzleWineLabels::startWord()
{
    return START;
}

const char* PuzzleWineLabels::targetWord()
{
    return TARGET;
}

Point PuzzleWineLabels::tilePosition(int32_t tile)
{
    TVK_ASSERT(tile >= 0 && tile < TILE_COUNT);
    int32_t seen = 0;
    int32_t blanks = 0;
    for (const char* c = START; *c; ++c) {
        if (*c == ' ') {
            ++blanks;
            continue;
        }
        if (seen++ == tile)
            break;
    }
    // blanks counts only the blanks before the tile, each adding 8 px. Tile 3, the first letter
    // after one blank, lands at x = 235 + 132 + 8 = 375.
    return Point(static_cast<float>(235 + 44 * tile + 8 * blanks), 299.0f);
}

void PuzzleWineLabels::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    TVK::SmartPtr<Image> bg = loadImage("c13_winelabels_bg");
    // Centres the background on (487, 300).
    addSprite(new Sprite(bg, 487 - bg->getWidth() / 2, 300 - bg->getHeight() / 2, 0));
    m_lLetters.clear();
    const std::string letters = tiles();
    for (int32_t i = 0; i < TILE_COUNT; ++i) {
        const TVK::String name = TVK::String::format("c13_winelabels_%d", i + 1);
        PzLabLetter tile(letters[i], name, name + "_h", name + "_l", tilePosition(i), LOCKED_OFFSET, this);
        Color tint = tile.pNormal->getColor();
        // Pure white (255) ends at 229. The locked sprite takes the same tint as the normal one.
        tint = Color(static_cast<uint8_t>(tint.red - AGED), static_cast<uint8_t>(tint.green - AGED),
                     static_cast<uint8_t>(tint.blue - AGED), 255);
        tile.pNormal->setColor(tint);
        tile.pLocked->setColor(tint);
        m_lLetters.append(tile);
    }
    m_eSwapState = READY;
    m_nFirstIndex = -1;
    m_nSecondIndex = -1;
    m_bSlotSevenTouched = false;
    // Cleared so that update, which needs a timer, does nothing until the next swap creates one.
    m_pSwapTimer = nullptr;
}

void PuzzleWineLabels::deselect(int32_t slot)
{
    m_eSwapState = READY;
    m_nFirstIndex = -1;
    m_nSecondIndex = -1;
    m_lLetters.at(slot).showNormal();
}

void PuzzleWineLabels::lockMatchingLetters()
{
    for (int32_t i = 0; i < TILE_COUNT; ++i) {
        // The eighth place stands right from the start. While it is left out, it cannot lock
        // before a swap has moved a label into or out of it.
        if (i == SLOT_SEVEN && !m_bSlotSevenTouched)
            continue;
        // The lock sound and locked picture follow only when lockIfMatching reports a lock.
        if (!m_row.lockIfMatching(i))
            continue;
        m_lLetters.at(i).showLocked();
        getApp()->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    }
}

bool PuzzleWineLabels::isSolved() const
{
    return m_row.isSolved();
}

bool PuzzleWineLabels::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Clicks during the slide, after solving, or with another button are swallowed.
    if (m_eSwapState == SWAPPING || m_bSolved || button != LEFT_BUTTON)
        return true;
    // Built in slot order, so the index of the hit sprite in visible is its slot.
    TVK::List<TVK::SmartPtr<Sprite>> visible;
    for (int32_t i = 0; i < m_lLetters.size(); ++i)
        visible.append(m_lLetters.at(i).getVisibleSprite());
    TVK::SmartPtr<Sprite> hit = pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), visible, true, 0);
    int32_t slot = -1;
    for (int32_t i = 0; hit && i < visible.size() && slot < 0; ++i)
        if (visible.at(i) == hit)
            slot = i;
    GameApp* app = getApp();
    const bool picked = m_eSwapState == PICKED;
    // A miss, a locked label, or the picked label again puts down any pick with the place sound.
    // With nothing picked, such a click is silent.
    if (slot < 0 || m_lLetters.at(slot).isLocked() || slot == m_nFirstIndex) {
        if (picked) {
            deselect(m_nFirstIndex);
            app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        }
        return true;
    }
    PzLabLetter tile = m_lLetters.at(slot);
    if (!picked) {
        m_nFirstIndex = slot;
        m_eSwapState = PICKED;
        tile.showHighlighted();
        app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
        return true;
    }

    // On the second pick, entries swap in m_lLetters and m_row at once, so the indices already
    // give the new places while the sprites still slide. update finishes the swap.
    m_nSecondIndex = slot;
    tile.showHighlighted();
    m_eSwapState = SWAPPING;
    m_pSwapTimer = new Timer(SWAP_SECONDS, Timer::CLAMP);
    PzLabLetter first = m_lLetters.at(m_nFirstIndex);
    const Point here = tile.getPosition();
    const Point there = first.getPosition();
    tile.slide(here, there, SWAP_SECONDS);
    first.slide(there, here, SWAP_SECONDS);
    m_lLetters.set(m_nFirstIndex, tile);
    m_lLetters.set(m_nSecondIndex, first);
    m_row.swap(m_nFirstIndex, m_nSecondIndex);
    if (m_nFirstIndex == SLOT_SEVEN || m_nSecondIndex == SLOT_SEVEN)
        m_bSlotSevenTouched = true;
    app->playSample(getSample("sfx_puzzle_place_paper"), 0, -1);
    return true;
}

void PuzzleWineLabels::update(float dt)
{
    PuzzleMode::update(dt);
    if (getState() != STATE_RUNNING || m_eSwapState != SWAPPING || !m_pSwapTimer)
        return;
    if (!m_pSwapTimer->update(dt))
        return;
    // The first picked label now stands at m_nSecondIndex. Both labels return to normal before
    // matches lock, so a label that locks keeps its locked picture.
    m_lLetters.at(m_nSecondIndex).showNormal();
    deselect(m_nFirstIndex);
    lockMatchingLetters();
    if (isSolved())
        onSolved();
}

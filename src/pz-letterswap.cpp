/*
 * Runs a row of ten letter tiles that the player swaps two at a time until the row reads TARGET.
 * The constructor checks the handed letters and joins them into a LetterRow, which holds the rule.
 * m_lLetters, m_lLocked and m_lTiles follow that row's place order. onBeginMode lays the board and
 * tiles and locks the letters that are already right. A mouse release selects a tile, deselects it
 * or starts a swap, and update waits out the glide before locking letters and checking for the
 * finished word.
 */
#include "pz-letterswap.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "color.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <string>

namespace {

const char* const TARGET = "addadecade";
// Each place's x measured from the board's left edge, indexed by place; tilePosition(3), for one,
// is the origin plus (200, TILE_Y).
const int32_t TILE_OFFSETS[PuzzleLetterSwap::TILE_COUNT] = {9, 57, 110, 200, 272, 323, 377, 428, 480, 531};
const float SWAP_SECONDS = 0.5f;
const Color LOCKED_TINT(192, 192, 192, 255);

// Picture names are built from the letter, so a tile's picture follows the letter it carries
// rather than its place.
TVK::String restingPicture(const TVK::String& letter)
{
    return TVK::String("c11_letters_") + letter;
}

TVK::String selectedPicture(const TVK::String& letter)
{
    return restingPicture(letter) + "_o";
}

// The letters as one word; a count other than ten or a letter that is not
// one character is the creator's fault and named as such.
std::string joinLetters(const char* id, const TVK::List<TVK::String>& letters)
{
    // The count is checked before any letter, so nine letters throw the count message without a
    // single letter being inspected.
    if (letters.size() != PuzzleLetterSwap::TILE_COUNT)
        TVK_THROWF(TVK::BadParmException, "%s: %d letters handed over, the puzzle needs %d", id, letters.size(),
                   static_cast<int>(PuzzleLetterSwap::TILE_COUNT));
    std::string word;
    for (const TVK::ListNode<TVK::String>* n = letters.getHead(); n; n = n->next) {
        if (n->value.length() != 1)
            TVK_THROWF(TVK::BadParmException, "%s: \"%s\" is not a single letter", id, n->value.c_str());
        // Only the first character is taken; the length check has just ensured there is no other.
        word += n->value.c_str()[0];
    }
    return word;
}

}  // namespace

// m_row is built by joinLetters in the initializer, so bad letters throw before the body runs.
PuzzleLetterSwap::PuzzleLetterSwap(bool* doneFlag, const char* id, const TVK::List<TVK::String>& letters)
    : PuzzleMode(doneFlag, id),
      m_lLetters(letters),
      m_nState(STATE_IDLE),
      m_row(joinLetters(id, letters), TARGET, id)
{
    // One unlocked flag per place, in place order.
    for (int32_t i = 0; i < TILE_COUNT; ++i)
        m_lLocked.append(false);
}

PuzzleLetterSwap::~PuzzleLetterSwap() {}

const char* PuzzleLetterSwap::target()
{
    return TARGET;
}

int32_t PuzzleLetterSwap::tileOffset(int32_t place)
{
    TVK_ASSERT(place >= 0 && place < TILE_COUNT);
    return TILE_OFFSETS[place];
}

Point PuzzleLetterSwap::tilePosition(int32_t place) const
{
    return Point(m_origin.x + static_cast<float>(tileOffset(place)), m_origin.y + static_cast<float>(TILE_Y));
}

int32_t PuzzleLetterSwap::getSelectedPlace() const
{
    // Compares each tile's smart pointer with the selection; with nothing selected nothing
    // matches, and -1 results.
    for (int32_t i = 0; i < m_lTiles.size(); ++i)
        if (m_pSelected && m_lTiles.at(i) == m_pSelected)
            return i;
    return -1;
}

void PuzzleLetterSwap::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> base = loadImage("c11_letters_base");
    // Centres the board on (487, 300): a base 574 pixels wide starts at x = 487 - 287 = 200.
    m_origin = Point(static_cast<float>(487 - base->getWidth() / 2), static_cast<float>(300 - base->getHeight() / 2));
    addSprite(new Sprite(base, m_origin, 0));
    for (int32_t i = 0; i < TILE_COUNT; ++i)
        m_lTiles.append(addSprite(new Sprite(restingPicture(m_lLetters.at(i)).c_str(), tilePosition(i), TILE_DEPTH)));
    m_pSelected = nullptr;
    m_nState = STATE_IDLE;
    m_pSwapTimer = new Timer(0.0f, 0);
    // Letters that start right are locked before any click, and a row already complete is solved
    // at once.
    lockCorrectLetters();
    if (isSolved()) {
        m_nState = STATE_SOLVED;
        onSolved();
    }
}

void PuzzleLetterSwap::onEndMode()
{
    // Nothing kept; the base only restores the scene's cursor.
    PuzzleMode::onEndMode();
}

void PuzzleLetterSwap::lockCorrectLetters()
{
    for (int32_t i = 0; i < TILE_COUNT; ++i) {
        if (!m_row.matches(i))
            continue;
        m_row.lock(i);
        m_lLocked.set(i, true);
        // The guard lets locking work before any tile sprite exists; the row and the flags still
        // lock.
        if (i < m_lTiles.size())
            m_lTiles.at(i)->setColor(LOCKED_TINT);
    }
}

bool PuzzleLetterSwap::isSolved() const
{
    return m_row.isSolved();
}

void PuzzleLetterSwap::update(float dt)
{
    PuzzleMode::update(dt);
    // Only a running mode that is in the middle of a swap has anything to wait for.
    if (getState() != STATE_RUNNING || m_nState != STATE_SWAPPING)
        return;
    // The timer was given SWAP_SECONDS, the glide's length, when the swap began, so locking waits
    // for the tiles to arrive.
    if (!m_pSwapTimer->update(dt))
        return;
    m_nState = STATE_IDLE;
    lockCorrectLetters();
    if (isSolved()) {
        m_nState = STATE_SOLVED;
        onSolved();
    }
}

bool PuzzleLetterSwap::onMouseButtonUp(int, int x, int y)
{
    TVK_TRACE();
    // Releases are ignored during a glide and after the solve, so each swap finishes before the
    // next one starts.
    if (m_nState != STATE_IDLE || m_bSolved)
        return true;
    GameApp* app = getApp();
    for (int32_t i = 0; i < m_lTiles.size(); ++i) {
        TVK::SmartPtr<Sprite> tile = m_lTiles.at(i);
        // Locked tiles cannot be picked up or swapped.
        if (!tile->containsPointInt(x, y) || m_row.isLocked(i))
            continue;
        if (!m_pSelected) {
            app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
            m_pSelected = tile;
            tile->setImageByName(selectedPicture(m_lLetters.at(i)).c_str());
            continue;
        }
        if (m_pSelected == tile) {
            app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
            tile->setImageByName(restingPicture(m_lLetters.at(i)).c_str());
            m_pSelected = nullptr;
            continue;
        }
        // A second, different tile: j is the first selection's place, and both tiles glide across
        // to each other's place.
        const int32_t j = getSelectedPlace();
        app->playSample(getSample("sfx_puzzle_piece_slide"), 0, -1);
        tile->setImageByName(selectedPicture(m_lLetters.at(i)).c_str());
        TVK::SmartPtr<Sprite> other = m_lTiles.at(j);
        SCQueue* toI = new SCQueue();
        toI->add(new SCLinearPath(tilePosition(j), tilePosition(i), SWAP_SECONDS, 0));
        // The letter is read from place j before the lists are swapped, so the moving tile keeps
        // its own picture.
        toI->add(new SCReplaceImage(restingPicture(m_lLetters.at(j)).c_str()));
        other->addController(toI);
        SCQueue* toJ = new SCQueue();
        toJ->add(new SCLinearPath(tilePosition(i), tilePosition(j), SWAP_SECONDS, 0));
        toJ->add(new SCReplaceImage(restingPicture(m_lLetters.at(i)).c_str()));
        tile->addController(toJ);
        m_pSelected = nullptr;
        // Row, letters and tiles swap only after both glides are queued, because the controllers
        // above needed the old indices.
        m_row.swap(i, j);
        const TVK::String letter = m_lLetters.at(i);
        m_lLetters.set(i, m_lLetters.at(j));
        m_lLetters.set(j, letter);
        m_lTiles.set(i, other);
        m_lTiles.set(j, tile);
        m_pSwapTimer->setPeriod(SWAP_SECONDS, true);
        m_nState = STATE_SWAPPING;
        // Only one swap per release.
        break;
    }
    return true;
}

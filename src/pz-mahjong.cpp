/*
 * Runs a drag-and-drop puzzle in which tile sprites are dropped onto places whose symbols start
 * invisible. MahjongPlaces holds the rule: which tile fits which place, how close a drop must land
 * and which places are already filled. PuzzleMahjong owns the sprites, and PieceDrag handles the
 * grab. A press grabs a loose tile and mouse moves drag it around the board. On release the tile
 * either goes to take(), which fades it into its place and fills that place, or slides back. Once
 * every place is filled the state goes from playing to solved and, after TEXT_DELAY, to text, and
 * only the continue command then ends the puzzle.
 */
#include "pz-mahjong.h"

#include "dvhelpers.h"

#include "custombutton.h"
#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int32_t LEFT_BUTTON = 1;
// The two tiles that share a face, counted from 0.
const int TWIN_A = 3;
const int TWIN_B = 12;

bool overlaps(const Rect& a, const Rect& b)
{
    // Comparisons are strict, so rectangles that only touch, as with a.right == b.left, do not
    // overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool slidingBack(Sprite* sprite)
{
    // Any linear-path controller still on the sprite counts as a slide back that is under way.
    for (int32_t i = 0; i < sprite->getControllerCount(); ++i)
        if (dynamic_cast<SCLinearPath*>(sprite->getController(i)))
            return true;
    return false;
}

}  // namespace

const float PuzzleMahjong::FADE_SECONDS = 0.5f;
const float PuzzleMahjong::TEXT_DELAY = 0.5f;

// ---- MahjongPlaces

MahjongPlaces::MahjongPlaces()
{
    for (bool& filled : m_filled)
        filled = false;
}

bool MahjongPlaces::matches(int tile, int place)
{
    // Places outside 0 to 23 never match, which is why tiles 24 to 28 fit nowhere.
    if (place < 0 || place >= PLACE_COUNT)
        return false;
    // Example: tile 12 fits place 12 and, as TWIN_B, place 3 too; tile 3 fits places 3 and 12.
    return tile == place || (tile == TWIN_A && place == TWIN_B) || (tile == TWIN_B && place == TWIN_A);
}

bool MahjongPlaces::reaches(const Rect& tile, const Rect& place)
{
    // Place (100, 50, 160, 90) is tested as (110, 40, 150, 100), so a drop must land nearer the
    // middle sideways but may fall a little above or below.
    return overlaps(tile, Rect(place.left + NARROW, place.top - WIDEN, place.right - NARROW, place.bottom + WIDEN));
}

int MahjongPlaces::placeFor(int tile, const Rect& bounds, const TVK::List<Rect>& places) const
{
    int place = 0;
    // The list and the place number advance together, and entries past PLACE_COUNT are never
    // looked at; a filled place is passed over, so a twin can still go to the other free twin
    // place it reaches.
    for (const TVK::ListNode<Rect>* n = places.getHead(); n && place < PLACE_COUNT; n = n->next, ++place)
        if (reaches(bounds, n->value) && !m_filled[place] && matches(tile, place))
            return place;
    return -1;
}

void MahjongPlaces::fill(int place)
{
    TVK_ASSERT(place >= 0 && place < PLACE_COUNT);
    m_filled[place] = true;
}

bool MahjongPlaces::isComplete() const
{
    for (bool filled : m_filled)
        if (!filled)
            return false;
    return true;
}

// ---- PuzzleMahjong

PuzzleMahjong::PuzzleMahjong(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_bDragging(false), m_nState(STATE_PLAYING)
{
}

PuzzleMahjong::~PuzzleMahjong()
{
}

void PuzzleMahjong::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c12_mahjong_bg");
    // Centres the background on (487, 300), as the other puzzles here do.
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    TVK::SmartPtr<Sprite> board(new Sprite(background, m_origin, 0));
    addSprite(board);
    // Dragged tiles are kept inside the board's canvas bounds.
    m_dragArea = board->getCanvasBounds();
    m_lTiles.clear();
    // Picture numbers start at 1, so list index 3 holds "c12_mahjong_piece04", the tile that
    // MahjongPlaces calls 3.
    for (int i = 1; i <= MahjongPlaces::TILE_COUNT; ++i) {
        TVK::SmartPtr<Sprite> tile(
            new Sprite(TVK::String::format("c12_mahjong_piece%02d", i).c_str(), m_origin, TILE_DEPTH));
        addSprite(tile);
        m_lTiles.append(tile);
    }
    m_lSymbols.clear();
    for (int i = 1; i <= MahjongPlaces::PLACE_COUNT; ++i) {
        TVK::SmartPtr<Sprite> symbol(
            new Sprite(TVK::String::format("c12_mahjong_symbol%02d", i).c_str(), m_origin, TILE_DEPTH));
        // Symbols start fully transparent; take() fades in the one whose place is filled.
        symbol->setOpacity(0.0f);
        addSprite(symbol);
        m_lSymbols.append(symbol);
    }
    // Clears all places and the drag, so entering the mode again starts a fresh board.
    m_places = MahjongPlaces();
    m_bDragging = false;
    m_nState = STATE_PLAYING;
    m_pTextTimer = nullptr;
}

void PuzzleMahjong::onEndMode()
{
    // Calls GameMode directly, passing over PuzzleMode::onEndMode.
    GameMode::onEndMode();
}

bool PuzzleMahjong::isTileLoose(int tile) const
{
    // take() removes the sprite, so a tile whose mode is no longer this puzzle has been taken by
    // its place.
    return m_lTiles.at(tile)->getMode() == this;
}

void PuzzleMahjong::update(float dt)
{
    // The base update runs only while playing; once solved, the clock is no longer advanced.
    if (m_nState == STATE_PLAYING) {
        PuzzleMode::update(dt);
        return;
    }
    if (m_nState == STATE_SOLVED && m_pTextTimer) {
        m_pTextTimer->update(dt);
        // When the CLAMP timer is done the state moves to STATE_TEXT, so the text sprite is
        // created exactly once.
        if (m_pTextTimer->isDone()) {
            m_nState = STATE_TEXT;
            m_pText = new Sprite("c12_mahjong_text", m_origin, TEXT_DEPTH);
            m_pText->setOpacity(0.0f);
            m_pText->addController(new SCLinearFade(0.0f, 1.0f, FADE_SECONDS));
            addSprite(m_pText);
        }
    }
}

bool PuzzleMahjong::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // A press during a drag is ignored, so the grabbed tile is never replaced by another.
    if (button != LEFT_BUTTON || m_nState != STATE_PLAYING || m_bDragging)
        return true;
    TVK::SmartPtr<Sprite> tile = PieceDrag::pick(this, x, y, m_lTiles, true);
    // A tile already taken by its place, or still sliding home, stays put.
    if (!tile || tile->getMode() != this || slidingBack(tile.get()))
        return true;
    getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
    // The grab raises the tile to DRAG_DEPTH, above the resting tiles and symbols.
    m_drag.grab(tile, x, y, DRAG_DEPTH);
    m_bDragging = true;
    return true;
}

bool PuzzleMahjong::onMouseMove(int x, int y)
{
    if (m_bDragging)
        m_drag.followInside(x, y, m_dragArea);
    return true;
}

bool PuzzleMahjong::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_nState != STATE_PLAYING || !m_bDragging)
        return true;
    const TVK::SmartPtr<Sprite> dragged = m_drag.getPiece();
    // The tile's index in m_lTiles is the tile number that MahjongPlaces matches against.
    const int tile = m_lTiles.indexOf(dragged);
    TVK::List<Rect> places;
    // Place bounds are read from the symbols in place order at every drop, the order placeFor
    // pairs with its place numbers.
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lSymbols.getHead(); n; n = n->next)
        places.append(n->value->getBounds());
    const int place = m_places.placeFor(tile, dragged->getBounds(), places);
    if (place >= 0) {
        take(tile, place);
    } else {
        getApp()->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        // A miss glides back to the pickup spot over FADE_SECONDS and drops back to TILE_DEPTH.
        PieceDrag::slideBack(dragged, m_drag.targetFor(x, y), m_drag.getPickupPlace(), FADE_SECONDS);
        dragged->setDepth(TILE_DEPTH);
    }
    // The drag ends on both outcomes, so the next press can grab again.
    m_drag.release();
    m_bDragging = false;
    return true;
}

void PuzzleMahjong::take(int tile, int place)
{
    GameApp* app = getApp();
    app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
    const TVK::SmartPtr<Sprite> dragged = m_lTiles.at(tile);
    const TVK::SmartPtr<Sprite> symbol = m_lSymbols.at(place);
    // The tile cut down to its visible part fades where the place is.
    TVK::SmartPtr<Image> face = dragged->getImage()->subImageRect(dragged->getImage()->getPictureRect());
    // The centred hotspot lets the ghost stand at the centre of the symbol's bounds.
    face->setHotspot(face->getWidth() / 2, face->getHeight() / 2);
    const Rect r = symbol->getBounds();
    TVK::SmartPtr<Sprite> ghost(new Sprite(face, (r.left + r.right) / 2, (r.top + r.bottom) / 2, DRAG_DEPTH));
    ghost->addController(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
    addSprite(ghost);
    symbol->addController(new SCLinearFade(0.0f, 1.0f, FADE_SECONDS));
    // The place is filled before the solved check, so the last tile completes the puzzle in this
    // same call.
    m_places.fill(place);
    // Once removed, the tile is no longer loose, and later presses pass it over.
    removeSprite(dragged);
    if (!isSolved())
        return;
    m_nState = STATE_SOLVED;
    PuzzleMode::onSolved();
    // update counts this delay down and then fades the text in.
    m_pTextTimer = new Timer(TEXT_DELAY, Timer::CLAMP);
    // Without solving later (a single-puzzle step) there is no button to
    // take away; continue stands there all the same.
    if (m_pSolveLaterButton) {
        removeSprite(TVK::SmartPtr<Sprite>(m_pSolveLaterButton.get()));
        m_pSolveLaterButton = nullptr;
    }
    // Continue sends MSG_SOLVE_LATER, which onCustomMessage turns into completion now that the
    // state is no longer playing.
    m_pContinueButton = addPictureButton(this, MSG_SOLVE_LATER, "pz_btn_continue_", CONTINUE_X, CONTINUE_Y,
                                         CONTINUE_DEPTH);
}

void PuzzleMahjong::onCustomMessage(int id)
{
    TVK_TRACE();
    // Before the solve the same command falls through to the base, which puts the puzzle aside.
    if (id == MSG_SOLVE_LATER && m_nState != STATE_PLAYING) {
        PuzzleMode::completePuzzle();
        return;
    }
    PuzzleMode::onCustomMessage(id);
}

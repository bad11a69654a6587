/*
 * Keeps the rule of the arrows in ArrowsBoard and shows it through PuzzleArrows, and the two meet
 * only through the board's event list. A click calls pickTile, unpick or clearPicks, and the board
 * records each change as an event. syncPictures then drains those events with takeEvents to swap
 * tile and glow sprites, play sounds and start fades. Once every row holds a pick, the board waits
 * out its check timer, which PuzzleArrows::update feeds each frame, and then either removes the
 * picks or takes them all back.
 */
#include "pz-arrows.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int LEFT_BUTTON = 1;
const float FADE_SECONDS = 0.6f;
// Indexed by row, so row 0 is 'a'; the extra slot holds the string's terminating null.
const char ROW_LETTERS[ArrowsBoard::ROWS + 1] = "abc";

}  // namespace

// ---- ArrowsBoard

constexpr float ArrowsBoard::CHECK_SECONDS;

ArrowsBoard::ArrowsBoard() : m_check(0.0f, Timer::CLAMP), m_bChecking(false), m_bSolved(false)
{
    for (int32_t row = 0; row < ROWS; ++row) {
        m_picked[row] = false;
        for (int32_t index = 0; index < TILES; ++index) {
            m_shown[row][index] = true;
            m_missing[row][index] = false;
        }
    }
}

void ArrowsBoard::setMissing(int32_t row, int32_t index)
{
    m_missing[row][index] = true;
    m_shown[row][index] = false;
}

int32_t ArrowsBoard::pickOf(int32_t row) const
{
    // pickTile never adds a second pick for a row, so the first match is the only one.
    for (const TVK::ListNode<Pick>* n = m_lPicks.getHead(); n; n = n->next)
        if (n->value.row == row)
            return n->value.index;
    return -1;
}

void ArrowsBoard::pickTile(int32_t row, int32_t index)
{
    // Hidden places, whether missing or already removed, and any click during the check or after
    // the solve change nothing.
    if (m_bChecking || m_bSolved || !m_shown[row][index])
        return;
    // A second tile in a row that is already picked takes back every pick, not only that row's.
    if (m_picked[row]) {
        clearPicks();
        return;
    }
    m_picked[row] = true;
    m_lPicks.append(Pick{row, index});
    event(EVENT_PICKED, row, index);
    // With the third pick the board refuses clicks until update has run the check.
    if (m_lPicks.size() == ROWS) {
        m_bChecking = true;
        m_check.setPeriod(CHECK_SECONDS, true);
    }
}

void ArrowsBoard::unpick(int32_t row)
{
    if (m_bChecking || m_bSolved || !m_picked[row])
        return;
    for (int32_t i = 0; i < m_lPicks.size(); ++i) {
        const Pick pick = m_lPicks.at(i);
        if (pick.row == row) {
            m_lPicks.takeAt(i);
            event(EVENT_UNPICKED, pick.row, pick.index);
            break;
        }
    }
    m_picked[row] = false;
}

void ArrowsBoard::clearPicks()
{
    for (const TVK::ListNode<Pick>* n = m_lPicks.getHead(); n; n = n->next)
        event(EVENT_UNPICKED, n->value.row, n->value.index);
    m_lPicks.clear();
    for (int32_t row = 0; row < ROWS; ++row)
        m_picked[row] = false;
}

bool ArrowsBoard::picksMatch() const
{
    if (m_lPicks.isEmpty())
        return false;
    // Example: picks with indices 4, 4, 4 match, but 4, 4, 2 do not. An empty list never matches.
    const int32_t first = m_lPicks.first().index;
    for (const TVK::ListNode<Pick>* n = m_lPicks.getHead(); n; n = n->next)
        if (n->value.index != first)
            return false;
    return true;
}

bool ArrowsBoard::isSolved() const
{
    // Only indices below NEEDED count, so place 8 (index 7) may stay shown, or be missing, on a
    // solved board.
    for (int32_t row = 0; row < ROWS; ++row)
        for (int32_t index = 0; index < NEEDED; ++index)
            if (m_shown[row][index])
                return false;
    return true;
}

void ArrowsBoard::update(float dt)
{
    // Nothing happens until the check timer reports its period done, so the three glows stay up
    // for CHECK_SECONDS first.
    if (!m_bChecking || !m_check.update(dt))
        return;
    m_bChecking = false;
    if (!picksMatch()) {
        clearPicks();
        return;
    }
    for (const TVK::ListNode<Pick>* n = m_lPicks.getHead(); n; n = n->next) {
        m_shown[n->value.row][n->value.index] = false;
        event(EVENT_REMOVED, n->value.row, n->value.index);
    }
    // The list is cleared directly, not through clearPicks, so no EVENT_UNPICKED makes the removed
    // tiles visible again.
    m_lPicks.clear();
    for (int32_t row = 0; row < ROWS; ++row)
        m_picked[row] = false;
    // EVENT_SOLVED is queued after the removals, so syncPictures starts the last fades before
    // calling onSolved.
    if (isSolved()) {
        m_bSolved = true;
        event(EVENT_SOLVED, -1, -1);
    }
}

TVK::List<ArrowsBoard::Event> ArrowsBoard::takeEvents()
{
    // Returns the events recorded since the last call and empties the board's list, so no event is
    // handled twice.
    TVK::List<Event> events = m_lEvents;
    m_lEvents.clear();
    return events;
}

// ---- PuzzleArrows

PuzzleArrows::PuzzleArrows(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
{
}

PuzzleArrows::~PuzzleArrows()
{
}

TVK::String PuzzleArrows::tileName(int32_t row, int32_t index)
{
    TVK_ASSERT(row >= 0 && row < ArrowsBoard::ROWS && index >= 0 && index < ArrowsBoard::TILES);
    // Example: row 1, index 2 gives "c15_arrows_3b".
    return TVK::String::format("c15_arrows_%d%c", index + 1, ROW_LETTERS[row]);
}

void PuzzleArrows::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c15_arrows_bg");
    // Centres the background on (487, 300). A 600 by 400 picture puts the origin at (187, 100),
    // where every tile and glow sprite is placed too.
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    addSprite(new Sprite(background, m_origin, 0));

    GameApp* app = getApp();
    m_board = ArrowsBoard();
    for (int32_t row = 0; row < ArrowsBoard::ROWS; ++row) {
        m_tiles[row].clear();
        m_glows[row].clear();
        for (int32_t index = 0; index < ArrowsBoard::TILES; ++index) {
            const TVK::String name = tileName(row, index);
            const TVK::String glowName = name + "_glow";
            if (!app->hasImage(name) && !app->hasImage(glowName)) {
                // An empty place can never be picked: among the tiles that
                // have to go it would leave a puzzle nobody can solve.
                if (index < ArrowsBoard::NEEDED)
                    TVK_THROWF(TVK::ResourceException,
                               "PuzzleArrows: neither \"%s\" nor \"%s\" exists, so the puzzle could not be solved",
                               name.c_str(), glowName.c_str());
                // An empty, hidden sprite fills the place in both lists so that list indices equal
                // board indices; it is never added to the scene.
                TVK::SmartPtr<Sprite> empty(new Sprite(app->createImage(0, 0, true), m_origin, -1));
                empty->setVisible(false);
                m_tiles[row].append(empty);
                m_glows[row].append(empty);
                m_board.setMissing(row, index);
                continue;
            }
            TVK::SmartPtr<Sprite> tile(new Sprite(name.c_str(), m_origin, TILE_DEPTH));
            TVK::SmartPtr<Sprite> glow(new Sprite(glowName.c_str(), m_origin, TILE_DEPTH));
            glow->setVisible(false);
            addSprite(tile);
            addSprite(glow);
            m_tiles[row].append(tile);
            m_glows[row].append(glow);
        }
    }
}

bool PuzzleArrows::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_board.isChecking() || m_board.hasSolved() || m_bSolved)
        return true;
    const Point at(static_cast<float>(x), static_cast<float>(y));
    // Only the tiles still shown: a picked or removed tile is not there to
    // be taken again.
    for (int32_t row = 0; row < ArrowsBoard::ROWS; ++row) {
        // For each row, only tiles that are shown and are not that row's pick are offered to the
        // pixel test.
        TVK::List<TVK::SmartPtr<Sprite>> shown;
        for (int32_t index = 0; index < ArrowsBoard::TILES; ++index)
            if (m_board.isShown(row, index) && m_board.pickOf(row) != index)
                shown.append(m_tiles[row].at(index));
        const TVK::SmartPtr<Sprite> hit = pickSprite(at, shown, true, ALPHA_THRESHOLD);
        if (hit) {
            // indexOf finds the hit in the full row list, which gives the board index even though
            // the shown list skips places.
            m_board.pickTile(row, m_tiles[row].indexOf(hit));
            syncPictures();
            return true;
        }
    }
    for (int32_t row = 0; row < ArrowsBoard::ROWS; ++row) {
        const int32_t index = m_board.pickOf(row);
        if (index < 0)
            continue;
        // A picked tile's own sprite is hidden, so only its glow can be hit.
        const TVK::List<TVK::SmartPtr<Sprite>> glow(m_glows[row].at(index));
        if (pickSprite(at, glow, true, ALPHA_THRESHOLD)) {
            m_board.unpick(row);
            syncPictures();
            return true;
        }
    }
    // A click on no tile and no glow takes back every pick.
    m_board.clearPicks();
    syncPictures();
    return true;
}

void PuzzleArrows::syncPictures()
{
    GameApp* app = getApp();
    const TVK::List<ArrowsBoard::Event> events = m_board.takeEvents();
    for (const TVK::ListNode<ArrowsBoard::Event>* n = events.getHead(); n; n = n->next) {
        const ArrowsBoard::Event& e = n->value;
        switch (e.kind) {
        case ArrowsBoard::EVENT_PICKED:
            app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
            m_tiles[e.row].at(e.index)->setVisible(false);
            m_glows[e.row].at(e.index)->setVisible(true);
            break;
        case ArrowsBoard::EVENT_UNPICKED:
            m_tiles[e.row].at(e.index)->setVisible(true);
            m_glows[e.row].at(e.index)->setVisible(false);
            break;
        case ArrowsBoard::EVENT_REMOVED:
            app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
            // Both sprites fade out over 0.6 seconds. Only the glow is visible at this point,
            // since the tile was hidden when it was picked.
            m_tiles[e.row].at(e.index)->addController(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
            m_glows[e.row].at(e.index)->addController(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
            break;
        case ArrowsBoard::EVENT_SOLVED:
            onSolved();
            break;
        }
    }
}

void PuzzleArrows::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion: nothing left to check.
    if (getState() != STATE_RUNNING)
        return;
    m_board.update(dt);
    syncPictures();
}

/*
 * Runs the torn-note puzzle: ScrambleBoard holds the fixed targets and this opening's shuffled
 * start points, and PuzzleScramble drags strip sprites between them. A press grabs a strip and
 * shows the drag cursor, moves keep it inside the board picture, and the release either snaps it
 * onto the first free target within SNAP_DISTANCE or slides it back to its start. A strip on its
 * own target is hidden and its finished picture shown. The finished pictures' visibility is the
 * lock state, and the puzzle is solved when no strip is visible.
 */
#include "pz-scramble.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cstdlib>
#include <utility>

namespace {

const int32_t LEFT_BUTTON = 1;

// Start point i before shuffling; each opening permutes these.
const Point STARTS[ScrambleBoard::PIECE_COUNT] = {Point(404, 74),  Point(595, 86),  Point(500, 200),
                                                  Point(400, 300), Point(586, 354), Point(425, 446)};
const Point TARGETS[ScrambleBoard::PIECE_COUNT] = {Point(211, 60),  Point(211, 137), Point(211, 213),
                                                   Point(211, 291), Point(211, 368), Point(209, 446)};
// Finished pictures are drawn one pixel above the strip targets.
const Point FINISHED_OFFSET(0, -1);

}  // namespace

const float ScrambleBoard::SNAP_DISTANCE = 40.0f;
const float PuzzleScramble::RETURN_SECONDS = 0.2f;

// ---- ScrambleBoard

ScrambleBoard::ScrambleBoard()
{
    for (int i = 0; i < PIECE_COUNT; ++i)
        m_starts[i] = STARTS[i];
}

Point ScrambleBoard::target(int piece)
{
    TVK_ASSERT(piece >= 0 && piece < PIECE_COUNT);
    return TARGETS[piece];
}

Point ScrambleBoard::finishedAt(int piece)
{
    const Point t = target(piece);
    return Point(t.x + FINISHED_OFFSET.x, t.y + FINISHED_OFFSET.y);
}

Point ScrambleBoard::baseStart(int index)
{
    TVK_ASSERT(index >= 0 && index < PIECE_COUNT);
    return STARTS[index];
}

void ScrambleBoard::shuffle(const std::function<int()>& draw)
{
    for (int i = 0; i < PIECE_COUNT; ++i)
        m_starts[i] = STARTS[i];
    for (int i = 0; i < PIECE_COUNT; ++i)
        std::swap(m_starts[i], m_starts[draw() % PIECE_COUNT]);
}

int ScrambleBoard::placeNear(const Point& position, const bool taken[PIECE_COUNT])
{
    // Targets are tried in order, so of two in range the lower index wins, and the distance must
    // be strictly under 40. Example: (230, 150) is about 23 from target 1 (211, 137) and 90 from
    // target 0, so it gives 1 if that place is free.
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const Point d(position.x - TARGETS[i].x, position.y - TARGETS[i].y);
        if (!taken[i] && d.length() < SNAP_DISTANCE)
            return i;
    }
    return -1;
}

// ---- PuzzleScramble

PuzzleScramble::PuzzleScramble(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id), m_bDragging(false)
{
}

PuzzleScramble::~PuzzleScramble()
{
}

void PuzzleScramble::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c12_scramble_bg");
    TVK::SmartPtr<Sprite> board(
        new Sprite(background, 487 - background->getWidth() / 2, 300 - background->getHeight() / 2, 0));
    addSprite(board);
    m_area = board->getCanvasBounds();
    // rand() feeds the shuffle, and the start(i) calls below read the result.
    m_board.shuffle([] { return rand(); });
    m_lPieces.clear();
    m_lFinished.clear();
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const TVK::String name = TVK::String::format("c12_scramble_%02d", i + 1);
        TVK::SmartPtr<Sprite> piece(new Sprite(name.c_str(), m_board.start(i), PIECE_DEPTH));
        addSprite(piece);
        m_lPieces.append(piece);
        TVK::SmartPtr<Sprite> finished(
            new Sprite((name + "_c").c_str(), ScrambleBoard::finishedAt(i), FINISHED_DEPTH));
        finished->setVisible(false);
        addSprite(finished);
        m_lFinished.append(finished);
    }
    m_bDragging = false;
}

void PuzzleScramble::update(float dt)
{
    PuzzleMode::update(dt);
}

bool PuzzleScramble::isLocked(int piece) const
{
    // A strip is locked when its finished picture is showing.
    return m_lFinished.at(piece)->isVisible();
}

bool PuzzleScramble::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Presses during a drag or after solving are swallowed.
    if (button != LEFT_BUTTON || m_bSolved || m_bDragging)
        return true;
    const TVK::SmartPtr<Sprite> piece = PieceDrag::pick(this, x, y, m_lPieces, true);
    if (!piece)
        return true;
    // A strip caught while it glides home stops where it is.
    piece->removeAllControllers();
    m_drag.grab(piece, x, y, DRAG_DEPTH);
    m_bDragging = true;
    GameApp* app = getApp();
    // The default cursor is set back on every release.
    app->setCursor(loadImage("cursor_drag"));
    app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
    return true;
}

bool PuzzleScramble::onMouseMove(int x, int y)
{
    if (m_bDragging)
        m_drag.followKeepingInside(x, y, m_area);
    return true;
}

bool PuzzleScramble::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    const TVK::SmartPtr<Sprite> dragged = m_drag.release();
    m_bDragging = false;
    // k is the dragged strip's index, which is also the index of its own target.
    const int k = m_lPieces.indexOf(dragged);
    const Point at = dragged->getPosition();
    bool taken[PIECE_COUNT];
    for (int i = 0; i < PIECE_COUNT; ++i)
        taken[i] = isLocked(i);
    const int place = ScrambleBoard::placeNear(at, taken);
    GameApp* app = getApp();
    if (place >= 0) {
        int pushed = -1;
        for (int j = 0; j < PIECE_COUNT && pushed < 0; ++j)
            // Hidden (locked) strips contain no point, so a locked strip
            // reaching over the next place never shields the one lying there.
            if (j != k && m_lPieces.at(j)->containsPointInt(x, y))
                pushed = j;
        const Point target = ScrambleBoard::target(place);
        // The strip snaps exactly onto the target, however far inside the snap range it was
        // dropped.
        dragged->setPosition(target.x, target.y);
        // On its own place the strip hides and its finished picture appears, which is the state
        // isLocked reads.
        if (place == k) {
            app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
            dragged->setVisible(false);
            m_lFinished.at(place)->setVisible(true);
        } else {
            app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        }
        if (pushed >= 0)
            PieceDrag::slideBack(m_lPieces.at(pushed), at, m_board.start(pushed), RETURN_SECONDS);
    } else {
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        // With no place in range, the strip slides back to its own dealt start.
        PieceDrag::slideBack(dragged, at, m_board.start(k), RETURN_SECONDS);
    }
    app->setCursor(loadImage("cursor_default"));
    // The strip goes back from DRAG_DEPTH to its resting depth.
    dragged->setDepth(PIECE_DEPTH);
    bool anyVisible = false;
    // Every locked strip is hidden, so no visible strip means all six are locked.
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n; n = n->next)
        anyVisible = anyVisible || n->value->isVisible();
    // m_bSolved stops a second solve.
    if (!anyVisible && !m_bSolved)
        onSolved();
    return true;
}

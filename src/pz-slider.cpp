/*
 * Runs the sliding-block tray, where each block slides along one axis until it meets the tray edge
 * or another block. PuzzleSlider keeps the blocks as owned SliderPiece sprites built from the
 * BLOCKS table. It builds a SliderBoard snapshot from the current sprite positions whenever a
 * limit is needed. On each drag move, SliderBoard::slideLimit clamps the pointer's target along
 * the block's axis. Releasing the copper block at or past EXIT_X solves the tray.
 * SliderBoard::solve searches layouts best-first by slides to limits and reports a move list
 * without touching the sprites.
 */
#include "pz-slider.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

const int LEFT_BUTTON = 1;

// A table row gives a picture name, its offset from the background's corner and its orientation.
struct TableRow {
    const char* picture;
    int32_t x;
    int32_t y;
    int32_t orientation;
};

// Row order is the block index used by m_lBlocks and SliderBoard, so row 0 is the copper block.
const TableRow BLOCKS[PuzzleSlider::BLOCK_COUNT] = {
    {"c16_slider_copperpiece", 22, 182, SliderBoard::COPPER},
    {"c16_slider_piece_top", 39, 22, SliderBoard::VERTICAL},
    {"c16_slider_piece_top", 178, 128, SliderBoard::VERTICAL},
    {"c16_slider_piece_side", 178, 400, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_side", 274, 46, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_top", 398, 22, SliderBoard::VERTICAL},
    {"c16_slider_piece_top", 398, 156, SliderBoard::VERTICAL},
    {"c16_slider_piece_side", 141, 46, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_side", 160, 257, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_side", 372, 325, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_side", 372, 400, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_side", 34, 325, SliderBoard::HORIZONTAL},
    {"c16_slider_piece_top", 318, 156, SliderBoard::VERTICAL},
};

// The tray inside the picture's frame, from the picture's corner.
const int32_t BOARD_LEFT = 26;
const int32_t BOARD_TOP = 23;
const int32_t BOARD_RIGHT = 503;
const int32_t BOARD_BOTTOM = 500;

bool overlaps(const Rect& a, const Rect& b)
{
    // Comparisons are strict, so blocks whose collision rectangles only touch are not overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect moved(const Rect& r, int32_t dx, int32_t dy)
{
    return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

bool horizontal(int32_t orientation)
{
    // COPPER and HORIZONTAL both slide along x; only VERTICAL slides along y.
    return orientation != SliderBoard::VERTICAL;
}

}  // namespace

// ---- SliderBoard

void SliderBoard::add(int32_t orientation, int32_t x, int32_t y, const Rect& picture)
{
    collisionRect(picture, orientation);  // refuses an unknown orientation
    m_blocks.push_back({orientation, x, y, picture});
}

Rect SliderBoard::collisionRect(const Rect& picture, int32_t orientation)
{
    switch (orientation) {
    case COPPER:
    case HORIZONTAL:
        // Example: a picture at (100, 200, 180, 240) collides as (106, 204, 176, 228).
        return Rect(picture.left + 6, picture.top + 4, picture.right - 4, picture.bottom - 12, false);
    case VERTICAL:
        return Rect(picture.left + 11, picture.top + 7, picture.right - 3, picture.bottom - 5, false);
    default:
        TVK_ASSERT(false);
        return Rect();
    }
}

Rect SliderBoard::collision(int32_t block) const
{
    // at() checks the index.
    const Block& b = m_blocks.at(block);
    return collisionRect(b.picture, b.orientation);
}

bool SliderBoard::canStand(int32_t block, int32_t x, int32_t y) const
{
    const Block& b = m_blocks.at(block);
    // The collision rectangle is shifted by the offset from the block's stored position to (x, y).
    const Rect r = moved(collision(block), x - b.x, y - b.y);
    // Only the copper block gets EXIT_OVERHANG extra pixels past the tray's right edge.
    const int32_t right = m_board.right + (b.orientation == COPPER ? EXIT_OVERHANG : 0);
    if (r.left < m_board.left || r.top < m_board.top || r.bottom > m_board.bottom || r.right > right)
        return false;
    for (int32_t i = 0; i < size(); ++i)
        if (i != block && overlaps(r, collision(i)))
            return false;
    return true;
}

int32_t SliderBoard::slideLimit(int32_t block, bool positive) const
{
    const Block& b = m_blocks.at(block);
    const bool alongX = horizontal(b.orientation);
    const int32_t at = alongX ? b.x : b.y;
    // A block in an illegal place returns its own coordinate, which means no movement.
    if (!canStand(block, b.x, b.y))
        return at;
    // From a legal place the one-pixel walk stops at the nearest edge or
    // block ahead on the axis: the distance to it is the limit.
    const Rect r = collision(block);
    int32_t room;
    if (alongX) {
        const int32_t right = m_board.right + (b.orientation == COPPER ? EXIT_OVERHANG : 0);
        room = positive ? right - r.right : r.left - m_board.left;
    } else {
        room = positive ? m_board.bottom - r.bottom : r.top - m_board.top;
    }
    for (int32_t i = 0; i < size(); ++i) {
        if (i == block)
            continue;
        const Rect o = collision(i);
        // Only blocks that share some span across the axis can stand in the way.
        const bool across = alongX ? (r.top < o.bottom && o.top < r.bottom) : (r.left < o.right && o.left < r.right);
        if (!across)
            continue;
        if (alongX) {
            // Only blocks wholly ahead count; a block level with the edge gives room 0.
            if (positive && o.left >= r.right)
                room = std::min(room, o.left - r.right);
            else if (!positive && o.right <= r.left)
                room = std::min(room, r.left - o.right);
        } else {
            if (positive && o.top >= r.bottom)
                room = std::min(room, o.top - r.bottom);
            else if (!positive && o.bottom <= r.top)
                room = std::min(room, r.top - o.bottom);
        }
    }
    // Example: a block at x 100 whose collision right is 300, with another block starting at 340
    // ahead, gets room 40 and a limit of 140.
    return positive ? at + room : at - room;
}

void SliderBoard::moveTo(int32_t block, int32_t x, int32_t y)
{
    Block& b = m_blocks.at(block);
    // The picture moves by the same delta, and collisions follow because they are derived from the
    // picture.
    b.picture = moved(b.picture, x - b.x, y - b.y);
    b.x = x;
    b.y = y;
}

std::vector<SliderBoard::Move> SliderBoard::solve(int32_t exitX, int32_t maxStates) const
{
    // Best first over layouts, a layout being each block's coordinate on its
    // axis. Every block across the copper block's way out has to move at
    // least once, and the copper block too; weighting that count over the
    // slides made finds a way in a few thousand layouts, where a plain
    // breadth-first search wanders through hundreds of thousands.
    struct Node {
        // Holds each block's coordinate on its own axis, in block order.
        std::vector<int32_t> at;
        // Index of the node this was reached from; -1 for the start.
        int32_t parent;
        // Number of slides from the start.
        int32_t depth;
        // The slide that led here from the parent.
        Move move;
    };
    auto keyOf = [](const std::vector<int32_t>& at) {
        // The ints' raw bytes serve as the map key, so equal layouts give equal keys.
        return std::string(reinterpret_cast<const char*>(at.data()), at.size() * sizeof(int32_t));
    };
    auto layout = [this](const std::vector<int32_t>& at) {
        // Works on a copy of the board, moving each block only along its axis.
        SliderBoard board = *this;
        for (int32_t i = 0; i < size(); ++i) {
            const Block& b = m_blocks.at(i);
            board.moveTo(i, horizontal(b.orientation) ? at[i] : b.x, horizontal(b.orientation) ? b.y : at[i]);
        }
        return board;
    };
    auto estimate = [exitX](const SliderBoard& board) {
        int32_t copper = -1;
        for (int32_t i = 0; i < board.size() && copper < 0; ++i)
            if (board.block(i).orientation == COPPER)
                copper = i;
        // A score of 0 means the goal: the copper block is at or past exitX, or there is no copper
        // block.
        if (copper < 0 || board.block(copper).x >= exitX)
            return 0;
        const Rect c = board.collision(copper);
        int32_t blocking = 1;
        for (int32_t i = 0; i < board.size(); ++i) {
            const Rect o = board.collision(i);
            // Counts the blocks that share rows with the copper block and reach past its left
            // edge, plus 1 for the copper block itself. Two such blocks give 3.
            blocking += i != copper && o.top < c.bottom && c.top < o.bottom && o.right > c.left;
        }
        return blocking;
    };
    typedef std::pair<int32_t, int32_t> Open;  // (cost + estimate, node)
    // Priority is slides so far plus three times the estimate, which leans toward layouts with
    // fewer blockers.
    const int32_t WEIGHT = 3;

    std::vector<Node> nodes;
    std::unordered_map<std::string, int32_t> seen;
    std::vector<int32_t> start;
    for (const Block& b : m_blocks)
        start.push_back(horizontal(b.orientation) ? b.x : b.y);
    nodes.push_back({start, -1, 0, {-1, 0, 0}});
    seen.emplace(keyOf(start), 0);
    // std::greater makes this a min-heap, so the lowest priority is expanded first.
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    open.push(Open(estimate(*this), 0));
    int32_t found = -1;
    // The search ends after maxStates distinct layouts, even if the goal has not been reached.
    while (!open.empty() && static_cast<int32_t>(nodes.size()) < maxStates) {
        const int32_t current = open.top().second;
        open.pop();
        const SliderBoard board = layout(nodes[current].at);
        // The goal is tested when a node is popped, not when it is created.
        if (estimate(board) == 0) {
            found = current;
            break;
        }
        for (int32_t i = 0; i < size(); ++i) {
            for (bool positive : {false, true}) {
                // Each block has at most two successors, sliding all the way to each limit.
                const int32_t limit = board.slideLimit(i, positive);
                if (limit == nodes[current].at[i])
                    continue;
                std::vector<int32_t> next = nodes[current].at;
                next[i] = limit;
                const Block& b = board.block(i);
                const Move move = {i, horizontal(b.orientation) ? limit : b.x, horizontal(b.orientation) ? b.y : limit};
                const int32_t depth = nodes[current].depth + 1;
                const auto known = seen.emplace(keyOf(next), static_cast<int32_t>(nodes.size()));
                // The layout is already known; it is kept only if this route is shorter.
                if (!known.second) {
                    // Reached before by a longer way: take this one.
                    Node& old = nodes[known.first->second];
                    if (old.depth <= depth)
                        continue;
                    old.parent = current;
                    old.depth = depth;
                    old.move = move;
                    // The improved node is queued again; its older heap entry stays and may be
                    // popped as well.
                    open.push(Open(depth + WEIGHT * estimate(layout(next)), known.first->second));
                    continue;
                }
                nodes.push_back({next, current, depth, move});
                open.push(Open(depth + WEIGHT * estimate(layout(next)), static_cast<int32_t>(nodes.size()) - 1));
            }
        }
    }
    std::vector<Move> moves;
    // The walk stops at node 0, which has no move. When found is -1 or 0, the list is empty.
    for (int32_t n = found; n > 0; n = nodes[n].parent)
        moves.push_back(nodes[n].move);
    std::reverse(moves.begin(), moves.end());
    return moves;
}

// ---- PuzzleSlider

PuzzleSlider::PuzzleSlider(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_pDragged(nullptr), m_bDragging(false), m_nSlideChannel(-1)
{
}

PuzzleSlider::~PuzzleSlider()
{
    // The pieces are owned here; their sprites are held by smart pointers.
    m_lBlocks.deleteAll();
}

const char* PuzzleSlider::blockPicture(int32_t block)
{
    TVK_ASSERT(block >= 0 && block < BLOCK_COUNT);
    return BLOCKS[block].picture;
}

Point PuzzleSlider::blockStart(int32_t block)
{
    TVK_ASSERT(block >= 0 && block < BLOCK_COUNT);
    return Point(static_cast<float>(BLOCKS[block].x), static_cast<float>(BLOCKS[block].y));
}

int32_t PuzzleSlider::blockOrientation(int32_t block)
{
    TVK_ASSERT(block >= 0 && block < BLOCK_COUNT);
    return BLOCKS[block].orientation;
}

void PuzzleSlider::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c16_slider_bg");
    // Centres the background on (487, 300); every offset in the table and EXIT_X is measured from
    // this corner.
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    const int32_t ox = static_cast<int32_t>(m_origin.x);
    const int32_t oy = static_cast<int32_t>(m_origin.y);
    addSprite(new Sprite(background, ox, oy, 0));
    m_board = Rect(ox + BOARD_LEFT, oy + BOARD_TOP, ox + BOARD_RIGHT, oy + BOARD_BOTTOM);

    // Any previous blocks are freed before the table is rebuilt.
    m_lBlocks.deleteAll();
    for (const TableRow& row : BLOCKS) {
        SliderPiece* piece = new SliderPiece;
        piece->sprite = new Sprite(row.picture, ox + row.x, oy + row.y, BLOCK_DEPTH);
        piece->orientation = row.orientation;
        addSprite(piece->sprite);
        m_lBlocks.append(piece);
    }
    m_pDragged = nullptr;
    m_bDragging = false;
    m_nSlideChannel = -1;
    // The tray has no skip.
    if (m_pSkipButton)
        m_pSkipButton->setVisible(false);
}

void PuzzleSlider::onEndMode()
{
    GameMode::onEndMode();
}

SliderBoard PuzzleSlider::board() const
{
    SliderBoard board(m_board);
    // Rebuilt from the sprites' current positions on every call, so it always reflects the last
    // drag.
    for (const TVK::ListNode<SliderPiece*>* n = m_lBlocks.getHead(); n; n = n->next) {
        Sprite* sprite = n->value->sprite.get();
        board.add(n->value->orientation, sprite->getX(), sprite->getY(), sprite->getBounds());
    }
    return board;
}

bool PuzzleSlider::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bSolved || m_bDragging)
        return true;
    for (const TVK::ListNode<SliderPiece*>* n = m_lBlocks.getHead(); n; n = n->next) {
        Sprite* sprite = n->value->sprite.get();
        // The first block in list order that contains the point wins.
        if (sprite->containsPointInt(x, y)) {
            m_pDragged = n->value;
            m_bDragging = true;
            // The offset keeps the grabbed point under the pointer, so the block does not jump.
            m_grabOffset = Point(static_cast<float>(x - sprite->getX()), static_cast<float>(y - sprite->getY()));
            break;
        }
    }
    return true;
}

bool PuzzleSlider::onMouseMove(int x, int y)
{
    if (!m_bDragging)
        return true;
    GameApp* app = getApp();
    IAudioDriver* audio = app->getAudioDriver();
    // The slide sound is restarted whenever its channel has finished or was never started.
    if (m_nSlideChannel < 0 || !audio || !audio->isChannelPlaying(m_nSlideChannel))
        m_nSlideChannel = app->playSample(getSample("sfx_puzzle_piece_slide"), 0, -1);

    const int32_t block = m_lBlocks.indexOf(m_pDragged);
    const SliderBoard now = board();
    Sprite* sprite = m_pDragged->sprite.get();
    const bool alongX = horizontal(m_pDragged->orientation);
    const int32_t at = alongX ? sprite->getX() : sprite->getY();
    int32_t target = alongX ? x - static_cast<int32_t>(m_grabOffset.x) : y - static_cast<int32_t>(m_grabOffset.y);
    const bool positive = target > at;
    // Example: at x 100, target 150 and limit 130, the block stops at 130. When the target equals
    // the current position, the negative limit is at most that position, so the block stays put.
    const int32_t limit = now.slideLimit(block, positive);
    target = positive ? std::min(target, limit) : std::max(target, limit);
    if (alongX)
        sprite->setPosition(target, sprite->getY());
    else
        sprite->setPosition(sprite->getX(), target);
    return true;
}

bool PuzzleSlider::onMouseButtonUp(int button, int, int)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_bDragging)
        return true;
    // The sliding sound goes first, and only when it plays: channel -1 would
    // silence every channel, and a sting that took over the slide's finished
    // channel would be cut off.
    GameApp* app = getApp();
    IAudioDriver* audio = app->getAudioDriver();
    if (m_nSlideChannel >= 0 && audio && audio->isChannelPlaying(m_nSlideChannel))
        app->stopChannel(m_nSlideChannel);
    m_nSlideChannel = -1;
    const SliderPiece* released = m_pDragged;
    m_pDragged = nullptr;
    m_bDragging = false;
    // Only a release counts: dragging past EXIT_X without letting go does not solve the tray.
    if (released->orientation == SliderBoard::COPPER &&
        released->sprite->getX() >= static_cast<int32_t>(m_origin.x) + EXIT_X)
        onSolved();
    return true;
}

/*
 * Runs a rolling-piece puzzle: BlowgunStops keeps each piece's stop, whether it rolls and the
 * distance left, while PuzzleBlowgun draws that state. onBeginMode centres the base, scrambles the
 * stops and gives each piece a picture sprite plus two hidden part sprites. A click starts a roll
 * over the clicked piece's picture height; each running frame updateRolls advances the rolls,
 * shows the new stop of each piece that arrived, and draws rolling pieces as two cropped,
 * scrolling halves. Solving is checked only on a frame when some roll ended.
 */
#include "pz-blowgun.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <algorithm>
#include <cstdlib>

namespace {

const int32_t BASE_DEPTH = 0;
const int32_t PIECE_DEPTH = 1;
// Lighting is drawn above the pieces, which sit above the base.
const int32_t LIGHTING_DEPTH = 3;

// Half-open: the right and bottom edges are outside.
bool inside(const Rect& r, int32_t x, int32_t y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

}  // namespace

// ---- BlowgunStops

BlowgunStops::BlowgunStops() : m_pieces(PIECES)
{
}

void BlowgunStops::scramble(const std::function<int()>& draw)
{
    // All five are redrawn, with any roll cleared, until at least one piece is off its first stop,
    // so a deal never starts solved.
    do {
        for (Piece& piece : m_pieces) {
            piece.index = draw() % STOPS;
            piece.rolling = false;
            piece.remaining = 0.0f;
        }
    } while (isSolved());
}

void BlowgunStops::setIndex(int32_t piece, int32_t index)
{
    TVK_ASSERT(index >= 0 && index < STOPS);
    // Also cancels a roll in progress, so the piece rests at the new stop.
    Piece& p = m_pieces.at(piece);
    p.index = index;
    p.rolling = false;
    p.remaining = 0.0f;
}

bool BlowgunStops::startRoll(int32_t piece, int32_t height)
{
    Piece& p = m_pieces.at(piece);
    // A click on a rolling piece neither restarts nor lengthens its roll.
    if (p.rolling)
        return false;
    p.rolling = true;
    // A negative height becomes 0, which advance ends on its next call.
    p.remaining = static_cast<float>(std::max(0, height));
    return true;
}

std::vector<int32_t> BlowgunStops::advance(float dt)
{
    std::vector<int32_t> ended;
    for (int32_t i = 0; i < PIECES; ++i) {
        Piece& p = m_pieces[i];
        if (!p.rolling)
            continue;
        // Example: a 100-pixel roll at 200 pixels a second with dt 0.016 falls to 96.8, then 93.6,
        // and ends about half a second in, when under one pixel is left.
        p.remaining = std::max(0.0f, p.remaining - SPEED * dt);
        // A roll ends when no whole pixel is left to go. A picture of no
        // height rolls at once rather than never.
        if (p.remaining < 1.0f) {
            p.remaining = 0.0f;
            p.rolling = false;
            // Arrival moves the stop on, index 2 wrapping to 0.
            p.index = nextIndex(p.index);
            ended.push_back(i);
        }
    }
    return ended;
}

bool BlowgunStops::isSolved() const
{
    for (const Piece& p : m_pieces)
        if (p.index != 0 || p.rolling)
            return false;
    return true;
}

// ---- PuzzleBlowgun

PuzzleBlowgun::PuzzleBlowgun(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
{
}

PuzzleBlowgun::~PuzzleBlowgun()
{
    m_lPieces.deleteAll();
}

// Stop value 7 gives "c05_blowgun_piece7", the picture of piece 1 (0-based) at stop 1.
TVK::String PuzzleBlowgun::pictureName(int32_t stopValue)
{
    return TVK::String::format("c05_blowgun_piece%d", stopValue);
}

void PuzzleBlowgun::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> base = loadImage("c05_blowgun_base");
    m_origin = Point(static_cast<float>(487 - base->getWidth() / 2), static_cast<float>(300 - base->getHeight() / 2));
    const int32_t ox = static_cast<int32_t>(m_origin.x);
    const int32_t oy = static_cast<int32_t>(m_origin.y);
    addSprite(new Sprite(base, ox, oy, BASE_DEPTH));
    addSprite(new Sprite("c05_blowgun_lighting", ox, oy, LIGHTING_DEPTH));

    // The runtime's shared generator, seeded once at start-up.
    m_stops.scramble([] { return rand(); });
    // Pieces from an earlier run are freed before new ones are made.
    m_lPieces.deleteAll();
    for (int32_t i = 0; i < BlowgunStops::PIECES; ++i) {
        SlidePiece* piece = new SlidePiece;
        piece->picture = new Sprite(pictureName(m_stops.getStopValue(i)).c_str(), ox, oy, PIECE_DEPTH);
        addSprite(piece->picture);
        // The halves start as hidden "empty" sprites at piece depth; updateRolls gives them their
        // images.
        for (TVK::SmartPtr<Sprite>* part : {&piece->oldPart, &piece->newPart}) {
            *part = new Sprite("empty", 0, 0, PIECE_DEPTH);
            (*part)->setVisible(false);
            addSprite(*part);
        }
        m_lPieces.append(piece);
    }
}

void PuzzleBlowgun::setStops(const std::vector<int32_t>& indices)
{
    TVK_ASSERT(static_cast<int32_t>(indices.size()) == BlowgunStops::PIECES);
    for (int32_t i = 0; i < BlowgunStops::PIECES; ++i) {
        m_stops.setIndex(i, indices[i]);
        showStop(i);
    }
}

void PuzzleBlowgun::showStop(int32_t piece)
{
    SlidePiece* p = m_lPieces.at(piece);
    p->picture->setImage(loadImage(pictureName(m_stops.getStopValue(piece))));
    p->picture->setVisible(true);
    p->oldPart->setVisible(false);
    p->newPart->setVisible(false);
}

Rect PuzzleBlowgun::clickArea(int32_t piece) const
{
    // Each picture is the board's size, so its drawn rectangle in picture coordinates, moved by
    // the origin, is where the piece shows.
    const Sprite* picture = m_lPieces.at(piece)->picture.get();
    const Rect r = picture->getImage()->getPictureRect();
    const int32_t x = static_cast<int32_t>(m_origin.x);
    const int32_t y = static_cast<int32_t>(m_origin.y);
    return Rect(r.left + x, r.top + y, r.right + x, r.bottom + y, false);
}

void PuzzleBlowgun::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion: a roll must not solve it now.
    if (getState() != STATE_RUNNING)
        return;
    updateRolls(dt);
}

void PuzzleBlowgun::updateRolls(float dt)
{
    const int32_t ox = static_cast<int32_t>(m_origin.x);
    const int32_t oy = static_cast<int32_t>(m_origin.y);
    bool arrived = false;
    // Pieces that arrived this frame go back to a single picture at their new stop.
    for (int32_t piece : m_stops.advance(dt)) {
        showStop(piece);
        arrived = true;
    }
    for (int32_t i = 0; i < BlowgunStops::PIECES; ++i) {
        if (!m_stops.isRolling(i))
            continue;
        SlidePiece* p = m_lPieces.at(i);
        // On the first rolling frame the whole picture is swapped for the two halves.
        if (p->picture->isVisible()) {
            p->picture->setVisible(false);
            p->oldPart->setVisible(true);
            p->newPart->setVisible(true);
        }
        TVK::SmartPtr<Image> current = loadImage(pictureName(m_stops.getStopValue(i)));
        TVK::SmartPtr<Image> next =
            loadImage(pictureName(BlowgunStops::stopValue(i, BlowgunStops::nextIndex(m_stops.getIndex(i)))));
        const Rect a = current->getPictureRect();
        const Rect b = next->getPictureRect();
        const int32_t r = m_stops.getRemaining(i);
        // The next picture comes in from the top of the piece's place while
        // the current one goes out at the bottom. The rows are held inside
        // each picture, should the two stops' pictures differ in height.
        const int32_t newTop = std::min(b.bottom, std::max(b.top, b.top + r));
        p->newPart->setImage(next->subImage(0, newTop, next->getWidth(), b.bottom - newTop));
        p->newPart->setPosition(ox, oy + a.top);
        // oldRows is a.height - b.height + r held to the picture: with both pictures 100 rows high
        // and r at 40, the new part shows the next picture's bottom 60 rows at a.top and the old
        // part the current one's top 40 rows placed 60 rows lower; at r 100 only the old shows, at
        // 0 only the new.
        const int32_t oldRows = std::min(a.getHeight(), std::max(0, a.bottom - b.getHeight() + r - a.top));
        p->oldPart->setImage(current->subImage(0, a.top, current->getWidth(), oldRows));
        p->oldPart->setPosition(ox, oy + a.top + b.getHeight() - r);
    }
    // onSolved runs at most once, and only after a roll has just ended.
    if (arrived && !m_bSolved && m_stops.isSolved())
        onSolved();
}

bool PuzzleBlowgun::onMouseButtonDown(int, int x, int y)
{
    TVK_TRACE();
    if (m_bSolved)
        return true;
    // Every piece under the point rolls, overlapping ones together.
    for (int32_t i = 0; i < BlowgunStops::PIECES; ++i) {
        // clickArea follows the current stop's picture, so a piece's hit area changes as it rolls
        // on.
        if (m_stops.isRolling(i) || !inside(clickArea(i), x, y))
            continue;
        m_stops.startRoll(i, clickArea(i).getHeight());
        getApp()->playSample(getSample("sfx_puzzle_lock_move"), 0, -1);
    }
    return true;
}

// Moves and releases are consumed with no effect.
bool PuzzleBlowgun::onMouseMove(int, int)
{
    return true;
}

bool PuzzleBlowgun::onMouseButtonUp(int, int, int)
{
    return true;
}

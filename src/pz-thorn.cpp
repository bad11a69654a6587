/*
 * Runs a pairs puzzle on a board of thorn pieces, two copies per kind. ThornBoard scatters the
 * pieces at random so that no shape rectangles of different pieces meet. It holds the positions,
 * the on-screen hit rectangles, the selection and the kinds still in play. PuzzleThorn creates the
 * sprites and measures each kind's picture before the board lays them out. It then turns each
 * click result into sounds, outlines and fades, and the puzzle is solved once the board reports
 * every thorn kind paired.
 */
#include "pz-thorn.h"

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

// One kind's hit shape: only the first count rectangles are used.
struct ShapeRow {
    int32_t count;
    int32_t rects[7][4];
};

// Each kind's rectangles (left, top, right, bottom); the pictures are drawn
// over them.
const ShapeRow SHAPES[ThornBoard::KINDS] = {
    {4, {{222, 51, 276, 65}, {269, 49, 336, 67}, {320, 54, 376, 70}, {366, 58, 383, 70}}},
    {7,
     {{170, 130, 184, 156},
      {171, 110, 183, 139},
      {175, 98, 189, 116},
      {183, 84, 198, 102},
      {192, 72, 205, 88},
      {200, 64, 214, 80},
      {208, 54, 228, 72}}},
    {5, {{64, 118, 82, 134}, {78, 114, 93, 126}, {90, 108, 106, 119}, {102, 102, 119, 113}, {115, 96, 130, 106}}},
    {6,
     {{64, 224, 74, 238},
      {70, 204, 80, 227},
      {76, 187, 87, 209},
      {83, 169, 95, 197},
      {90, 164, 100, 182},
      {94, 155, 108, 173}}},
    {7,
     {{72, 252, 90, 268},
      {82, 238, 93, 256},
      {90, 228, 104, 245},
      {99, 221, 110, 232},
      {105, 213, 115, 224},
      {111, 207, 120, 216},
      {117, 198, 128, 209}}},
    {6,
     {{114, 260, 125, 276},
      {118, 273, 133, 289},
      {124, 286, 140, 302},
      {131, 300, 147, 314},
      {136, 310, 153, 323},
      {136, 320, 158, 334}}},
    {6,
     {{130, 118, 155, 144},
      {147, 137, 165, 161},
      {154, 155, 173, 179},
      {164, 172, 179, 194},
      {172, 189, 185, 205},
      {180, 202, 194, 220}}},
    {6,
     {{224, 68, 240, 89},
      {236, 84, 253, 106},
      {245, 100, 262, 119},
      {250, 112, 272, 132},
      {264, 130, 280, 145},
      {270, 140, 290, 156}}},
    {6,
     {{270, 66, 282, 79},
      {278, 75, 290, 86},
      {287, 82, 306, 99},
      {299, 94, 315, 108},
      {310, 103, 323, 116},
      {316, 107, 332, 122}}},
    {3, {{212, 180, 223, 200}, {215, 197, 226, 212}, {214, 208, 230, 218}}},
    {3, {{62, 54, 74, 70}, {67, 68, 78, 80}, {64, 77, 84, 90}}},
    {4, {{186, 130, 204, 140}, {198, 122, 212, 134}, {209, 117, 226, 128}, {220, 110, 238, 122}}},
    {2, {{368, 204, 382, 232}, {365, 230, 378, 255}}},
    {4, {{294, 136, 320, 150}, {315, 145, 343, 160}, {340, 156, 360, 169}, {356, 164, 372, 177}}},
    {6,
     {{244, 167, 263, 186},
      {255, 180, 272, 196},
      {267, 192, 279, 207},
      {274, 201, 286, 216},
      {281, 211, 293, 224},
      {289, 220, 304, 236}}},
    {2, {{238, 227, 268, 253}, {204, 239, 248, 248}}},
};

// Keeps just the first count rectangles of each row, in kind order, so kind k's shape is table[k].
std::vector<std::vector<Rect>> buildShapeTable()
{
    std::vector<std::vector<Rect>> table;
    for (const ShapeRow& row : SHAPES) {
        std::vector<Rect> shape;
        for (int32_t i = 0; i < row.count; ++i)
            shape.push_back(Rect(row.rects[i][0], row.rects[i][1], row.rects[i][2], row.rects[i][3]));
        table.push_back(shape);
    }
    return table;
}

Rect moved(const Rect& r, const Point& by)
{
    // The offset is truncated toward zero, so a position of (12.7, -3.2) moves a rectangle by (12,
    // -3).
    const int32_t x = static_cast<int32_t>(by.x), y = static_cast<int32_t>(by.y);
    return Rect(r.left + x, r.top + y, r.right + x, r.bottom + y);
}

}  // namespace

// ---- ThornBoard

ThornBoard::ThornBoard() : m_nSelected(-1)
{
    for (bool& b : m_inPlay)
        b = true;
}

const std::vector<Rect>& ThornBoard::shape(int32_t kind)
{
    // Built on the first call and shared by every later call.
    static const std::vector<std::vector<Rect>> table = buildShapeTable();
    TVK_ASSERT(kind >= 0 && kind < KINDS);
    return table[kind];
}

Rect ThornBoard::getPlacedPicture(int32_t piece) const
{
    // m_pictures holds each kind's picture rectangle relative to a piece position. Adding this
    // piece's position gives its screen rectangle.
    return moved(m_pictures[kindOf(piece)], m_positions[piece]);
}

int32_t ThornBoard::layOut(TVK::Random& random, const Rect& area)
{
    // Each pass starts again from no pieces placed, since earlier positions can leave a later
    // piece no room. The answer is the 1-based pass that placed every piece.
    for (int32_t pass = 1; pass <= PASSES; ++pass) {
        m_placed.clear();
        bool placedAll = true;
        for (int32_t piece = 0; piece < PIECES && placedAll; ++piece)
            placedAll = placeRandomly(piece, random, area);
        if (placedAll) {
            // Only a complete layout resets play: every kind goes back in play and nothing is
            // selected.
            for (bool& b : m_inPlay)
                b = true;
            m_nSelected = -1;
            return pass;
        }
    }
    TVK_ASSERT(false);
    return PASSES;
}

bool ThornBoard::placeRandomly(int32_t piece, TVK::Random& random, const Rect& area)
{
    // Pieces are placed in index order, so m_placed[i] belongs to piece i.
    TVK_ASSERT(piece == getPlacedCount());
    const int32_t kind = kindOf(piece);
    const Rect& picture = m_pictures[kind];
    const int32_t w = picture.getWidth(), h = picture.getHeight();
    // A picture larger than the area fits nowhere.
    if (area.right - w < area.left || area.bottom - h < area.top)
        return false;
    for (int32_t attempt = 0; attempt < TRIES; ++attempt) {
        const int32_t x = random.nextInt(area.left, area.right - w);
        const int32_t y = random.nextInt(area.top, area.bottom - h);
        // x and y are where the picture's top-left corner lands, so the picture's offset is
        // subtracted. For example, a picture Rect(10, 5, 60, 40) with x 30 gives a position x of
        // 20.
        const Point position(static_cast<float>(x - picture.left), static_cast<float>(y - picture.top));
        if (!overlapsPlacedPieces(kind, position)) {
            placeAt(piece, position);
            return true;
        }
    }
    return false;
}

bool ThornBoard::overlapsPlacedPieces(int32_t kind, const Point& position) const
{
    const Rect picture = moved(m_pictures[kind], position);
    for (size_t placed = 0; placed < m_placed.size(); ++placed) {
        // Picture bounds are only a quick filter. Pictures may overlap as long as no shape
        // rectangles meet.
        if (!picture.intersects(getPlacedPicture(static_cast<int32_t>(placed))))
            continue;
        for (const Rect& mine : shape(kind))
            for (const Rect& theirs : m_placed[placed])
                if (moved(mine, position).intersects(theirs))
                    return true;
    }
    return false;
}

void ThornBoard::placeAt(int32_t piece, const Point& position)
{
    TVK_ASSERT(piece == getPlacedCount() && piece < PIECES);
    m_positions[piece] = position;
    addPlacedShape(piece);
}

void ThornBoard::addPlacedShape(int32_t piece)
{
    // The shape is stored in screen coordinates, so the hit and overlap checks need no further
    // offset.
    std::vector<Rect> onScreen;
    for (const Rect& r : shape(kindOf(piece)))
        onScreen.push_back(moved(r, m_positions[piece]));
    m_placed.push_back(onScreen);
}

int32_t ThornBoard::hitTest(int32_t x, int32_t y) const
{
    for (size_t piece = 0; piece < m_placed.size(); ++piece) {
        if (!isInPlay(static_cast<int32_t>(piece)))
            continue;
        // Each rectangle is widened by HIT_MARGIN, with right and bottom exclusive. The
        // lowest-indexed matching piece wins where margins overlap.
        for (const Rect& r : m_placed[piece])
            if (r.left - HIT_MARGIN <= x && x < r.right + HIT_MARGIN && r.top - HIT_MARGIN <= y &&
                y < r.bottom + HIT_MARGIN)
                return static_cast<int32_t>(piece);
    }
    return -1;
}

ThornBoard::Click ThornBoard::click(int32_t piece)
{
    // A click on bare board, or on a piece out of play, drops any selection.
    if (piece < 0 || !isInPlay(piece)) {
        if (m_nSelected < 0)
            return NOTHING;
        m_nSelected = -1;
        return DROPPED;
    }
    if (m_nSelected < 0) {
        m_nSelected = piece;
        return PICKED;
    }
    if (piece == m_nSelected) {
        m_nSelected = -1;
        return DROPPED;
    }
    // Two different pieces of one kind make a pair, and that kind leaves play. A piece of another
    // kind becomes the new selection instead.
    if (kindOf(piece) == kindOf(m_nSelected)) {
        m_inPlay[kindOf(piece)] = false;
        m_nSelected = -1;
        return PAIRED;
    }
    m_nSelected = piece;
    return SWITCHED;
}

bool ThornBoard::isSolved() const
{
    // Only kinds below THORN_KINDS must be paired to solve.
    for (int32_t kind = 0; kind < THORN_KINDS; ++kind)
        if (m_inPlay[kind])
            return false;
    return true;
}

// ---- PuzzleThorn

PuzzleThorn::PuzzleThorn(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id), m_nSelectedKind(-1)
{
}

PuzzleThorn::~PuzzleThorn() = default;

namespace {

TVK::String pictureName(int32_t kind, const char* suffix)
{
    if (kind == ThornBoard::DAGGER)
        return TVK::String("c05_thorn_dagger") + suffix;
    // For example, kind 0 with "_o" gives "c05_thorn01_o".
    return TVK::String::format("c05_thorn%02d%s", kind + 1, suffix);
}

}  // namespace

void PuzzleThorn::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    TVK::SmartPtr<Image> bg = loadImage("c05_thorn_bg");
    m_origin = Point(static_cast<float>(487 - bg->getWidth() / 2), static_cast<float>(300 - bg->getHeight() / 2));
    TVK::SmartPtr<Sprite> board = new Sprite(bg, m_origin, 0);
    addSprite(board);
    const Rect canvas = board->getCanvasBounds();
    // Pieces are laid out AREA_INSET pixels inside the board's canvas.
    m_rcPlacementArea = Rect(canvas.left + ThornBoard::AREA_INSET, canvas.top + ThornBoard::AREA_INSET,
                             canvas.right - ThornBoard::AREA_INSET, canvas.bottom - ThornBoard::AREA_INSET);
    layOutPieces();
    m_lOutlines.clear();
    for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind) {
        // One outline per kind, indexed by kind and hidden until a piece of that kind is selected.
        TVK::SmartPtr<Sprite> outline = new Sprite(pictureName(kind, "_o").c_str(), m_origin, OUTLINE_DEPTH);
        outline->setVisible(false);
        m_lOutlines.append(outline);
        addSprite(outline);
    }
    m_nSelectedKind = -1;
    m_pSelected = nullptr;
}

void PuzzleThorn::layOutPieces()
{
    // Sprites are appended in piece order, so m_lPieces.at(i) is board piece i.
    m_lPieces.clear();
    for (int32_t piece = 0; piece < ThornBoard::PIECES; ++piece) {
        const int32_t kind = ThornBoard::kindOf(piece);
        TVK::SmartPtr<Sprite> sprite = new Sprite(pictureName(kind, "").c_str(), m_origin, PIECE_DEPTH);
        addSprite(sprite);
        m_lPieces.append(sprite);
        if (ThornBoard::copyOf(piece) == 0) {
            // The picture's place within its canvas, as the sprite stands.
            const Rect bounds = sprite->getBounds(), canvas = sprite->getCanvasBounds();
            const int32_t dx = bounds.left - canvas.left, dy = bounds.top - canvas.top;
            // Only the first copy of each kind is measured, since both copies share one picture.
            // Every kind must be set before layOut reads m_pictures.
            m_board.setPicture(kind, Rect(dx, dy, dx + bounds.getWidth(), dy + bounds.getHeight()));
        }
    }
    m_board.layOut(m_placementRandom, m_rcPlacementArea);
    int32_t piece = 0;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPieces.getHead(); n; n = n->next, ++piece)
        n->value->setPosition(m_board.getPosition(piece), false);
}

void PuzzleThorn::update(float dt)
{
    PuzzleMode::update(dt);
}

// Scans each rectangle from its middle rightward and downward for a point that hitTest resolves to
// this piece. A point inside the piece can still hit a lower-indexed piece through the margin.
// Answers (-1, -1) when there is no such point.
Point PuzzleThorn::pointOn(int32_t piece) const
{
    for (const Rect& r : m_board.getPlacedShape(piece)) {
        // From the middle of each rectangle outward.
        const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        for (int32_t y = cy; y < r.bottom; ++y)
            for (int32_t x = cx; x < r.right; ++x)
                if (m_board.hitTest(x, y) == piece)
                    return Point(static_cast<float>(x), static_cast<float>(y));
    }
    return Point(-1.0f, -1.0f);
}

void PuzzleThorn::selectPiece(const TVK::SmartPtr<Sprite>& piece, int32_t kind)
{
    m_pSelected = piece;
    m_nSelectedKind = kind;
    const TVK::SmartPtr<Sprite> outline = m_lOutlines.at(kind);
    outline->setPosition(piece->getPosition(), false);
    outline->setVisible(true);
}

void PuzzleThorn::deselectPiece(int32_t kind)
{
    m_nSelectedKind = -1;
    m_pSelected = nullptr;
    // Kind -1 means nothing was selected, so there is no outline to hide.
    if (kind >= 0)
        m_lOutlines.at(kind)->setVisible(false);
}

bool PuzzleThorn::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (m_bSolved || button != LEFT_BUTTON)
        return true;
    const int32_t hit = m_board.hitTest(x, y);
    // Read before click, which changes the selection. The DROPPED, SWITCHED and PAIRED cases need
    // the previous kind to hide its outline.
    const int32_t oldKind = m_nSelectedKind;
    GameApp* app = getApp();
    switch (m_board.click(hit)) {
    case ThornBoard::NOTHING:
        break;
    case ThornBoard::DROPPED:
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        deselectPiece(oldKind);
        break;
    case ThornBoard::PICKED:
        app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
        selectPiece(m_lPieces.at(hit), ThornBoard::kindOf(hit));
        break;
    case ThornBoard::SWITCHED:
        app->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
        deselectPiece(oldKind);
        selectPiece(m_lPieces.at(hit), ThornBoard::kindOf(hit));
        break;
    case ThornBoard::PAIRED: {
        deselectPiece(oldKind);
        // Both copies of the paired kind take the kind's outline picture and fade out over
        // FADE_SECONDS.
        const TVK::SmartPtr<Image> outline = loadImage(pictureName(oldKind, "_o").c_str());
        for (int32_t copy = 0; copy < 2; ++copy) {
            const TVK::SmartPtr<Sprite> piece = m_lPieces.at(ThornBoard::pieceOf(oldKind, copy));
            piece->setImage(outline);
            piece->addController(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
        }
        // Checked after the pair leaves play, so the last pair both fades and solves the puzzle.
        if (m_board.isSolved())
            PuzzleMode::onSolved();
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
        break;
    }
    }
    return true;
}

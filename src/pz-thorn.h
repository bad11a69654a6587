#ifndef DRAVONIK_PZ_THORN_H
#define DRAVONIK_PZ_THORN_H

#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

class Sprite;

// The thorn board's rule apart from its sprites: two copies of 15 thorn
// kinds and one dagger, laid out at random so that no two shapes overlap,
// hit by their shapes (grown by a margin), and matched in pairs.
//
// Pieces are numbered in placement order: piece 2k and 2k + 1 are the
// copies of thorn kind k, piece 30 the dagger. A piece's position is its
// sprite's position, the top-left of a board-sized canvas; its shape and
// picture rectangle are relative to it.
class ThornBoard {
public:
    enum { KINDS = 16, THORN_KINDS = 15, DAGGER = 15, PIECES = 31 };
    enum { TRIES = 600, PASSES = 1000, HIT_MARGIN = 5, AREA_INSET = 52 };

    ThornBoard();

    // The rectangles of a kind, relative to the piece's position.
    static const std::vector<Rect>& shape(int32_t kind);
    static int32_t kindOf(int32_t piece) { return piece / 2; }
    static int32_t copyOf(int32_t piece) { return piece % 2; }
    static int32_t pieceOf(int32_t kind, int32_t copy) { return kind * 2 + copy; }

    // Each kind's picture rectangle within its canvas, before the layout.
    void setPicture(int32_t kind, const Rect& picture) { m_pictures[kind] = picture; }
    const Rect& getPicture(int32_t kind) const { return m_pictures[kind]; }

    // Whole passes of placing every piece in order, each piece by up to
    // TRIES random tries, until a pass places all; the passes taken. No pass
    // within PASSES: AssertFailException.
    int32_t layOut(TVK::Random& random, const Rect& area);
    // Up to TRIES tries to put the piece where its picture lies in the area
    // and its shape overlaps no placed shape; appends it when one succeeds.
    bool placeRandomly(int32_t piece, TVK::Random& random, const Rect& area);
    // The kind's shape at position against each placed piece's.
    bool overlapsPlacedPieces(int32_t kind, const Point& position) const;
    // Appends the piece at its position to the placed ones.
    void addPlacedShape(int32_t piece);
    // Places the next piece where it is told, overlap or not (a layout
    // given rather than drawn).
    void placeAt(int32_t piece, const Point& position);

    int32_t getPlacedCount() const { return static_cast<int32_t>(m_placed.size()); }
    Point getPosition(int32_t piece) const { return m_positions[piece]; }
    // On the screen, for a placed piece.
    const std::vector<Rect>& getPlacedShape(int32_t piece) const { return m_placed[piece]; }
    Rect getPlacedPicture(int32_t piece) const;

    // The first piece in placement order still in play whose shape, grown by
    // HIT_MARGIN, holds the point; -1 when none.
    int32_t hitTest(int32_t x, int32_t y) const;

    // What a click on a piece (-1: beside all) did.
    enum Click { NOTHING, PICKED, DROPPED, PAIRED, SWITCHED };
    Click click(int32_t piece);
    // The picked piece, -1 when none.
    int32_t getSelected() const { return m_nSelected; }
    bool isInPlay(int32_t piece) const { return m_inPlay[kindOf(piece)]; }
    // Every thorn kind paired; the dagger never is.
    bool isSolved() const;

private:
    Rect m_pictures[KINDS];
    Point m_positions[PIECES];
    std::vector<std::vector<Rect>> m_placed;
    bool m_inPlay[KINDS];
    int32_t m_nSelected;
};

// "c05_thorn": 31 pieces scattered over a board, two of each of 15 thorns
// and a dagger. Click a piece, then its twin: the pair fades away. Solved
// when all 15 pairs are found.
class PuzzleThorn : public PuzzleMode {
public:
    enum { PIECE_DEPTH = 1, OUTLINE_DEPTH = 2 };
    static constexpr float FADE_SECONDS = 1.0f;

    PuzzleThorn(bool* doneFlag, const char* id);
    ~PuzzleThorn() override;

    // Builds and lays out the board.
    void onBeginMode() override;
    void update(float dt) override;
    // Always answers true.
    bool onMouseButtonDown(int button, int x, int y) override;

    // The 31 piece sprites, in placement order.
    const TVK::List<TVK::SmartPtr<Sprite>>& getPieces() const { return m_lPieces; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getOutlines() const { return m_lOutlines; }
    const ThornBoard& getBoard() const { return m_board; }
    Rect getPlacementArea() const { return m_rcPlacementArea; }
    int32_t getSelectedKind() const { return m_nSelectedKind; }
    // A point inside the piece's shape that hits it and no piece placed
    // before it; (-1, -1) when there is none.
    Point pointOn(int32_t piece) const;

private:
    // Makes the 31 sprites and places them.
    void layOutPieces();
    void selectPiece(const TVK::SmartPtr<Sprite>& piece, int32_t kind);
    void deselectPiece(int32_t kind);

    TVK::Random m_placementRandom;
    Rect m_rcPlacementArea;
    ThornBoard m_board;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPieces;
    TVK::List<TVK::SmartPtr<Sprite>> m_lOutlines;
    TVK::SmartPtr<Sprite> m_pSelected;
    int32_t m_nSelectedKind;
    Point m_origin;
};

#endif

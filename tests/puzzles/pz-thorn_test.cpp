// The thorn pairs: the random layout keeps every shape apart inside the
// cloth, the hit test by grown shapes in placement order, and the pairs
// cleared through clicks until only the dagger is left.
#include "pz-thorn.h"

#include "puzzlefixture.h"

#include "tvk2/error.h"

namespace {

const int BOARD_W = 580, BOARD_H = 540;

// Each kind's picture rectangle as the art draws it: its shape's bounds,
// grown a little for the shadow.
Rect pictureOf(int32_t kind)
{
    const std::vector<Rect>& shape = ThornBoard::shape(kind);
    Rect r = shape.front();
    for (const Rect& part : shape)
        r.include(part);
    return Rect(r.left - 1, r.top - 1, r.right + 3, r.bottom + 4);
}

bool overlap(const std::vector<Rect>& a, const std::vector<Rect>& b)
{
    for (const Rect& x : a)
        for (const Rect& y : b)
            if (x.intersects(y))
                return true;
    return false;
}

TEST(ThornBoard, LayoutsKeepEveryShapeApartAndEveryPictureInsideTheArea)
{
    const Rect area(52, 52, BOARD_W - 52, BOARD_H - 52);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ThornBoard board;
        for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind)
            board.setPicture(kind, pictureOf(kind));
        TVK::Random random;
        random.seed(seed);
        EXPECT_LE(board.layOut(random, area), 3) << seed;
        ASSERT_EQ(board.getPlacedCount(), ThornBoard::PIECES);
        for (int32_t i = 0; i < ThornBoard::PIECES; ++i) {
            const Rect p = board.getPlacedPicture(i);
            EXPECT_TRUE(p.left >= area.left && p.top >= area.top && p.right <= area.right && p.bottom <= area.bottom)
                << "seed " << seed << " piece " << i;
            for (int32_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(board.getPlacedShape(i), board.getPlacedShape(j)))
                    << "seed " << seed << " pieces " << j << " and " << i;
        }
    }
    // Seeded alike, two layouts are the same; every opening seeds anew.
    ThornBoard a, b;
    TVK::Random ra, rb;
    ra.seed(9);
    rb.seed(9);
    for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind) {
        a.setPicture(kind, pictureOf(kind));
        b.setPicture(kind, pictureOf(kind));
    }
    a.layOut(ra, area);
    b.layOut(rb, area);
    for (int32_t i = 0; i < ThornBoard::PIECES; ++i)
        EXPECT_EQ(a.getPosition(i), b.getPosition(i)) << i;
    // A cloth too small for the pieces ends in the assertion, not a loop.
    ThornBoard cramped;
    for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind)
        cramped.setPicture(kind, pictureOf(kind));
    EXPECT_THROW(cramped.layOut(ra, Rect(52, 52, 150, 150)), TVK::AssertFailException);
}

TEST(ThornBoard, HitsGrowByTheMarginAndTheEarlierPlacedPieceWins)
{
    ThornBoard board;
    // Kind 12 (two upright rectangles, the first 368..382 x 204..232) as
    // piece 24, then its twin 20 pixels to the right as piece 25.
    for (int32_t piece = 0; piece < 24; ++piece)
        board.placeAt(piece, Point(-1000.0f, -1000.0f));
    board.placeAt(24, Point(0.0f, 0.0f));
    board.placeAt(25, Point(20.0f, 0.0f));
    const struct {
        int x, y;
        int hit;
    } rows[] = {
        {375, 220, 24},  // inside
        {363, 220, 24},  // 5 pixels left of the shape
        {362, 220, -1},  // 6 pixels left
        {386, 220, 24},  // right of 24 within its margin, also within 25's: 24 was placed first
        {392, 220, 25},  // inside 25's margin only
        {375, 259, 24},  // below the second rectangle (365..378 x 230..255), within the margin
        {375, 260, -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(board.hitTest(row.x, row.y), row.hit) << row.x << "," << row.y;
    // Paired, both leave play: the point falls through to nothing.
    EXPECT_EQ(board.click(24), ThornBoard::PICKED);
    EXPECT_EQ(board.click(25), ThornBoard::PAIRED);
    EXPECT_EQ(board.hitTest(375, 220), -1);
    EXPECT_EQ(board.hitTest(392, 220), -1);
}

class ThornTest : public PuzzleTest {
protected:
    ThornTest()
    {
        app.cachePicture("c05_thorn_bg", BOARD_W, BOARD_H);
        for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind) {
            const TVK::String name = kind == ThornBoard::DAGGER ? TVK::String("c05_thorn_dagger")
                                                                : TVK::String::format("c05_thorn%02d", kind + 1);
            const std::vector<Rect>& shape = ThornBoard::shape(kind);
            TVK::List<Rect> rects;
            for (const Rect& r : shape)
                rects.append(r);
            app.cacheImage(name.c_str(), layerPicture(rects, BOARD_W, BOARD_H), true);
            app.cacheImage((name + "_o").c_str(), layerPicture(rects, BOARD_W, BOARD_H), true);
        }
    }

    PuzzleThorn* open() { return launch<PuzzleThorn>("c05_thorn"); }
    void clickPiece(PuzzleThorn* puzzle, int32_t piece, int button = SdlInput::LEFT)
    {
        const Point p = puzzle->pointOn(piece);
        ASSERT_GE(p.x, 0.0f) << "piece " << piece << " has no point of its own";
        input.click(static_cast<int>(p.x), static_cast<int>(p.y), button);
    }
    // A point of the cloth no grown shape covers.
    Point bareCloth(PuzzleThorn* puzzle)
    {
        const Rect area = puzzle->getPlacementArea();
        for (int y = area.top; y < area.bottom; y += 4)
            for (int x = area.left; x < area.right; x += 4)
                if (puzzle->getBoard().hitTest(x, y) < 0)
                    return Point(static_cast<float>(x), static_cast<float>(y));
        ADD_FAILURE() << "no bare cloth";
        return Point();
    }
    bool outlineShown(PuzzleThorn* puzzle, int32_t kind) { return puzzle->getOutlines().at(kind)->isVisible(); }
};

TEST_F(ThornTest, ClearingTheFifteenPairsSolvesWithTheDaggerLeft)
{
    PuzzleThorn* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    audio->holdChannel = true;
    // The board lies centred; the pieces inside the cloth at their places.
    EXPECT_EQ(puzzle->getPlacementArea(), Rect(197 + 52, 30 + 52, 197 + BOARD_W - 52, 30 + BOARD_H - 52));
    for (int32_t i = 0; i < ThornBoard::PIECES; ++i)
        EXPECT_EQ(puzzle->getPieces().at(i)->getPosition(), puzzle->getBoard().getPosition(i)) << i;
    for (int32_t kind = 0; kind < ThornBoard::THORN_KINDS; ++kind) {
        EXPECT_FALSE(puzzle->PuzzleMode::isSolved()) << kind;
        // Every other kind from the second copy first.
        clickPiece(puzzle, ThornBoard::pieceOf(kind, kind % 2));
        EXPECT_EQ(puzzle->getSelectedKind(), kind);
        EXPECT_TRUE(outlineShown(puzzle, kind));
        EXPECT_EQ(puzzle->getOutlines().at(kind)->getPosition(),
                  puzzle->getPieces().at(ThornBoard::pieceOf(kind, kind % 2))->getPosition());
        clickPiece(puzzle, ThornBoard::pieceOf(kind, 1 - kind % 2));
        EXPECT_EQ(puzzle->getSelectedKind(), -1);
        EXPECT_FALSE(outlineShown(puzzle, kind));
        for (int32_t copy = 0; copy < 2; ++copy) {
            const TVK::SmartPtr<Sprite> piece = puzzle->getPieces().at(ThornBoard::pieceOf(kind, copy));
            EXPECT_FALSE(puzzle->getBoard().isInPlay(ThornBoard::pieceOf(kind, copy)));
            const TVK::String outline = TVK::String::format("c05_thorn%02d_o", kind + 1);
            EXPECT_EQ(piece->getImage().get(), app.getImage(outline.c_str()).get());
        }
    }
    EXPECT_TRUE(puzzle->PuzzleMode::isSolved());
    EXPECT_TRUE(puzzle->getBoard().isInPlay(ThornBoard::pieceOf(ThornBoard::DAGGER, 0)));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), ThornBoard::THORN_KINDS);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), ThornBoard::THORN_KINDS);
    // The found pairs fade out over a second: the last pair is half gone
    // half a second on.
    frames(16);
    for (int32_t copy = 0; copy < 2; ++copy)
        EXPECT_FLOAT_EQ(puzzle->getPieces().at(ThornBoard::pieceOf(14, copy))->getOpacity(), 0.5f) << copy;
    frames(24);
    EXPECT_EQ(puzzle->getPieces().at(0)->getOpacity(), 0.0f);
    EXPECT_EQ(puzzle->getPieces().at(ThornBoard::pieceOf(14, 1))->getOpacity(), 0.0f);
    // Solved: the dagger is not picked any more.
    clickPiece(puzzle, ThornBoard::pieceOf(ThornBoard::DAGGER, 0));
    EXPECT_EQ(puzzle->getSelectedKind(), -1);
    audio->playing = false;
    expectCompletedToScene();
}

TEST_F(ThornTest, PicksSwitchDropAndNeverPairTheDagger)
{
    PuzzleThorn* puzzle = open();
    const int32_t dagger = ThornBoard::pieceOf(ThornBoard::DAGGER, 0);
    const int32_t NONE = -2;  // a click on the bare cloth
    const struct {
        const char* what;
        int32_t piece;
        int button;
        int32_t selectedKind;  // afterwards
        const char* sound;     // null: none
    } rows[] = {
        {"the dagger picked", dagger, SdlInput::LEFT, ThornBoard::DAGGER, "sfx_puzzle_piece_pickup"},
        {"a thorn switches the pick", ThornBoard::pieceOf(3, 0), SdlInput::LEFT, 3, "sfx_puzzle_piece_pickup"},
        {"the dagger again, no pair", dagger, SdlInput::LEFT, ThornBoard::DAGGER, "sfx_puzzle_piece_pickup"},
        {"the dagger itself puts it down", dagger, SdlInput::LEFT, -1, "sfx_puzzle_piece_place"},
        {"bare cloth with nothing picked", NONE, SdlInput::LEFT, -1, nullptr},
        {"a thorn picked", ThornBoard::pieceOf(7, 1), SdlInput::LEFT, 7, "sfx_puzzle_piece_pickup"},
        {"the right button changes nothing", ThornBoard::pieceOf(7, 0), SdlInput::RIGHT, 7, nullptr},
        {"bare cloth puts it down", NONE, SdlInput::LEFT, -1, "sfx_puzzle_piece_place"},
    };
    for (const auto& row : rows) {
        const size_t played = audio->played.size();
        if (row.piece == NONE) {
            const Point p = bareCloth(puzzle);
            input.click(static_cast<int>(p.x), static_cast<int>(p.y), row.button);
        } else {
            clickPiece(puzzle, row.piece, row.button);
        }
        EXPECT_EQ(puzzle->getSelectedKind(), row.selectedKind) << row.what;
        for (int32_t kind = 0; kind < ThornBoard::KINDS; ++kind)
            EXPECT_EQ(outlineShown(puzzle, kind), kind == row.selectedKind) << row.what << ", outline " << kind;
        ASSERT_EQ(audio->played.size(), played + (row.sound ? 1 : 0)) << row.what;
        if (row.sound) {
            EXPECT_EQ(audio->played.back(), app.getSample(row.sound).get()) << row.what;
        }
    }
    for (int32_t i = 0; i < ThornBoard::PIECES; ++i)
        EXPECT_TRUE(puzzle->getBoard().isInPlay(i)) << i;
    EXPECT_FALSE(puzzle->PuzzleMode::isSolved());
}

}  // namespace

// A piece held when its puzzle loses the top (the in-game menu, the window's
// focus, the puzzle put aside) goes back where it was picked up: the release
// went to another mode, so nothing may follow the pointer afterwards.
#include "pz-ashtray.h"
#include "pz-basket.h"
#include "pz-billiards.h"
#include "pz-bookbox.h"
#include "pz-collar.h"
#include "pz-gear.h"
#include "pz-hanky.h"
#include "pz-journalglyph.h"
#include "pz-mahjong.h"
#include "pz-tornletter.h"
#include "pz-tree.h"

#include "puzzlefixture.h"

#include "dvmenus.h"
#include "pointerdrag.h"

#include "keycodes.h"
#include "slider.h"  // the menu's options dialog holds its sliders

#include <cmath>
#include <string>

namespace {

class HeldPieceTest;

// One puzzle of the table: its pictures, and the piece the test presses on
// with the point it presses at.
struct Row {
    const char* id;
    void (*cache)(HeldPieceTest& test);
    Sprite* (*piece)(PuzzleMode* puzzle);
    // Else the centre of the piece's picture.
    bool pressAtPosition;
};

class HeldPieceTest : public PuzzleTest {
public:
    HeldPieceTest()
    {
        // The shared fixture lends the collar's id to its stand-in puzzle.
        replacePuzzleMaker("c01collar", oldPuzzleMaker);
    }

    void plain(const std::string& name, int width, int height)
    {
        app.cachePicture(name, width, height, Color(150, 110, 60, 255), true);
    }
    // A picture opaque over rect only, inside a canvas of the board's size.
    void layer(const std::string& name, const Rect& rect, int boardWidth, int boardHeight)
    {
        app.cacheImage(name.c_str(), layerPicture(TVK::List<Rect>(rect), boardWidth, boardHeight), true);
    }
};

// Pieces in rows of five, 80 pixels apart, 100 between rows.
Rect homeRect(int i)
{
    return Rect(40 + 80 * (i % 5), 40 + 100 * (i / 5), 70 + 80 * (i % 5), 70 + 100 * (i / 5));
}

const Row ROWS[] = {
    {"c02_basket",
     [](HeldPieceTest& t) {
         t.plain("c02_puzzle_bg", 560, 520);
         t.plain("c02_puzzle_basket", 560, 520);
         for (int i = 0; i < PuzzleBasket::ROPE_COUNT; ++i)
             t.plain(TVK::String::format("c02_puzzle_rope%d", i + 1).c_str(), 60, 40);
     },
     [](PuzzleMode* p) -> Sprite* { return dynamic_cast<PuzzleBasket*>(p)->getPieces().at(0).get(); }, false},
    {"c14_bookbox",
     [](HeldPieceTest& t) {
         t.plain("c14_bookbox_bg", 620, 560);
         for (int i = 0; i < PuzzleBookBox::BOOK_COUNT; ++i)
             t.plain(TVK::String::format("c14_bookbox_books%d", i + 1).c_str(), 60, 40);
     },
     [](PuzzleMode* p) -> Sprite* { return dynamic_cast<PuzzleBookBox*>(p)->getPieces().at(0).get(); }, false},
    {"c01collar",
     [](HeldPieceTest& t) {
         static const char* const SUFFIXES[] = {"1a", "1b", "2a", "2b", "2c", "3a", "3b",
                                                "4a", "4b", "5a", "5b", "5c", "6a", "6b"};
         t.plain("c01_collar_bg", 460, 520);
         for (int i = 0; i < PuzzleCollar::GEM_COUNT; ++i) {
             const std::string name = std::string("c01_collar_gem") + SUFFIXES[i];
             t.layer(name, homeRect(i), 460, 520);
             t.layer(name + "_l", homeRect(i), 460, 520);
         }
     },
     [](PuzzleMode* p) -> Sprite* { return dynamic_cast<PuzzleCollar*>(p)->getLoose().at(0).get(); }, false},
    {"c10_ashtray",
     [](HeldPieceTest& t) {
         t.plain("c10_ashtray_bg", 600, 560);
         for (int i = 0; i < PuzzleAshtray::PIECE_COUNT; ++i)
             t.layer(TVK::String::format("c10_cigar_tray%d", i).c_str(), homeRect(i), 600, 560);
     },
     [](PuzzleMode* p) -> Sprite* { return dynamic_cast<PuzzleAshtray*>(p)->getLoose().at(0).get(); }, false},
    {"c09_billiardscypher",
     [](HeldPieceTest& t) {
         t.plain("c09_billiardscards_bg", 600, 540);
         for (int i = 0; i < PuzzleBilliardCypher::LETTER_COUNT; ++i) {
             const std::string name = std::string("c09_billiarscards_") + PuzzleBilliardCypher::cardLetter(i) + "1";
             t.plain(name, 30, 40);
             t.plain(name + "_c", 30, 40);
         }
     },
     [](PuzzleMode* p) -> Sprite* {
         return dynamic_cast<PuzzleBilliardCypher*>(p)->getCards().at(0).get();
     },
     false},
    {"c16_gear",
     [](HeldPieceTest& t) {
         t.plain("c16_gears_bg", 550, 570);
         t.plain("c16_gears_peg", 16, 16);
         for (const char* name : {"c16_gears_big", "c16_gears_starter_big"})
             t.plain(name, 148, 148);
         for (const char* name : {"c16_gears_small", "c16_gears_starter_small"})
             t.plain(name, 56, 56);
     },
     [](PuzzleMode* p) -> Sprite* {
         PuzzleGear* gears = dynamic_cast<PuzzleGear*>(p);
         for (const TVK::ListNode<GearPiece*>* n = gears->getGears().getHead(); n; n = n->next)
             if (gears->getBoard().gear(n->value->index).movable == 1)
                 return n->value->sprite.get();
         return nullptr;
     },
     false},
    // A press far from the picked piece's corner turns it: the topmost piece
    // is pressed at its position, which its board-sized picture covers.
    {"c04_hanky",
     [](HeldPieceTest& t) {
         t.plain("c04_handky_bg", 600, 560);
         for (int i = 0; i < PuzzleHandky::PIECE_COUNT; ++i)
             t.plain(TVK::String::format("c04_handky%d", i + 1).c_str(), 600, 560);
     },
     [](PuzzleMode* p) -> Sprite* {
         Sprite* top = nullptr;
         for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = dynamic_cast<PuzzleHandky*>(p)->getPieces().getHead(); n;
              n = n->next)
             if (!top || n->value->getDepth() > top->getDepth())
                 top = n->value.get();
         return top;
     },
     true},
    {"c08_journalglyph",
     [](HeldPieceTest& t) {
         t.plain("c08_journal_bg", 600, 500);
         for (int glyph = 0; glyph < GlyphGaps::GLYPH_COUNT; ++glyph) {
             t.plain(GlyphGaps::picture(glyph), 36, 36);
             if (GlyphGaps::gapOf(glyph) != GlyphGaps::NO_GAP)
                 t.plain(std::string(GlyphGaps::picture(glyph)) + "_c", 30, 30);
         }
         for (int gap = 0; gap < GlyphGaps::GAP_COUNT; ++gap)
             t.plain(TVK::String::format("c08_journal_text_%d", gap).c_str(), 40, 20);
     },
     [](PuzzleMode* p) -> Sprite* {
         return dynamic_cast<PuzzleJournalGlyph*>(p)->getFragments().at(0).get();
     },
     false},
    // Tiles on the right, their places on the left: a tile let go where it
    // lay meets no place.
    {"c12_mahjong",
     [](HeldPieceTest& t) {
         t.plain("c12_mahjong_bg", 600, 580);
         for (int i = 0; i < MahjongPlaces::TILE_COUNT; ++i)
             t.layer(TVK::String::format("c12_mahjong_piece%02d", i + 1).c_str(),
                     Rect(330 + 50 * (i % 5), 30 + 64 * (i / 5), 370 + 50 * (i % 5), 84 + 64 * (i / 5)), 600, 580);
         for (int i = 0; i < MahjongPlaces::PLACE_COUNT; ++i)
             t.layer(TVK::String::format("c12_mahjong_symbol%02d", i + 1).c_str(),
                     Rect(20 + 44 * (i % 6), 40 + 60 * (i / 6), 60 + 44 * (i % 6), 94 + 60 * (i / 6)), 600, 580);
         t.plain("c12_mahjong_text", 600, 580);
         for (const char* state : {"normal", "pressed", "high"})
             t.plain(std::string("pz_btn_continue_") + state, 150, 42);
     },
     [](PuzzleMode* p) -> Sprite* { return dynamic_cast<PuzzleMahjong*>(p)->getTiles().at(0).get(); }, false},
    // A scrap let go near one it fits joins it: the test presses one that
    // lies clear of every other.
    {"c15_letter",
     [](HeldPieceTest& t) {
         t.plain("c15_letter_bg", 620, 590);
         for (int i = 0; i < PuzzleLetter_15::SCRAP_COUNT; ++i)
             t.plain(TVK::String::format("c15_letter_%d", i + 1).c_str(), 40, 40);
     },
     [](PuzzleMode* p) -> Sprite* {
         const TVK::List<TVK::SmartPtr<Sprite>>& scraps = dynamic_cast<PuzzleLetter_15*>(p)->getScraps();
         for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* a = scraps.getHead(); a; a = a->next) {
             bool clear = true;
             for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* b = scraps.getHead(); b && clear; b = b->next) {
                 const Point pa = a->value->getPosition(), pb = b->value->getPosition();
                 clear = a == b || std::hypot(pa.x - pb.x, pa.y - pb.y) >= 80.0f;
             }
             if (clear)
                 return a->value.get();
         }
         return nullptr;
     },
     false},
    {"c15_tree",
     [](HeldPieceTest& t) {
         t.plain("c15_familytree_bg", 600, 400);
         t.plain("c15_familytree_solved", 600, 400);
         for (int i = 0; i < PuzzleTree::MEMBER_COUNT; ++i)
             t.plain(std::string("c15_familytree_") + PuzzleTree::tagName(i), 70, 24);
     },
     [](PuzzleMode* p) -> Sprite* {
         return dynamic_cast<PuzzleTree*>(p)->getMembers().at(0)->pSprite.get();
     },
     false},
};

enum Interruption { MENU, FOCUS, PUT_ASIDE };

TEST_F(HeldPieceTest, APuzzleThatLosesTheTopLetsGoOfItsPieceBackHome)
{
    const char* const NAMES[] = {"the menu", "the focus", "put aside"};
    for (const Row& row : ROWS) {
        row.cache(*this);
        for (Interruption how : {MENU, FOCUS, PUT_ASIDE}) {
            SCOPED_TRACE(std::string(row.id) + ", " + NAMES[how]);
            PuzzleMode* puzzle = launch<PuzzleMode>(row.id);
            ASSERT_NE(puzzle, nullptr);
            Sprite* pressed = row.piece(puzzle);
            ASSERT_NE(pressed, nullptr);
            const Point press = row.pressAtPosition ? pressed->getPosition() + Point(1.0f, 1.0f)
                                                    : pressed->getBounds().getCenter();
            input.moveTo(static_cast<int>(press.x), static_cast<int>(press.y));
            input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
            ASSERT_NE(puzzle->getHeldPiece(), nullptr);
            // The piece picked may lie over the one aimed at.
            const TVK::SmartPtr<Sprite> held = puzzle->getHeldPiece()->getPiece();
            const Point home = held->getPosition();
            input.moveTo(487, 300);

            switch (how) {
            case MENU:
                // Let go over the menu button: the button takes the release.
                input.moveTo(25, 566);
                input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
                ASSERT_NE(topAs<DVInGameMenu>(), nullptr);
                app.getTopMode()->endMode();
                break;
            case FOCUS:
                app.onAppDeactivate();
                ASSERT_NE(topAs<DVInGameMenu>(), nullptr);
                input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
                app.getTopMode()->endMode();
                app.onAppActivate();
                break;
            case PUT_ASIDE:
                input.pressKey(Key::ESCAPE);
                ASSERT_EQ(app.getTopMode(), scene);
                input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
                scene->launchPuzzle(row.id, &cookie);
                frames(1);
                break;
            }
            ASSERT_EQ(app.getTopMode(), puzzle);
            EXPECT_EQ(puzzle->getHeldPiece(), nullptr);

            // No button held: nothing follows the pointer. A piece that
            // slides home on a drop has arrived by then.
            input.moveTo(520, 330);
            frames(40);
            EXPECT_EQ(held->getPosition(), home);
            puzzle->endMode();
            frames(1);
        }
    }
}

}  // namespace

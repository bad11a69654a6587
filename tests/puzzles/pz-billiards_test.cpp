// The billiard-cards cipher: the word spelt by dragging cards into the slots
// (both "c" cards used), which slot a drop is judged against, the fly-back
// that cannot be caught, the right button and the drag area.
#include "pz-billiards.h"

#include "puzzlefixture.h"

#include <string>

namespace {

const int CARD_W = 55, CARD_H = 80;
const float ORIGIN_X = 187.0f, ORIGIN_Y = 30.0f;

class PuzzleBilliardsTest : public PuzzleTest {
protected:
    PuzzleBilliardsTest()
    {
        app.cachePicture("c09_billiardscards_bg", 600, 540);
        for (int i = 0; i < PuzzleBilliardCypher::LETTER_COUNT; ++i) {
            const std::string name = std::string("c09_billiarscards_") + PuzzleBilliardCypher::cardLetter(i) + "1";
            app.cachePicture(name, CARD_W, CARD_H, Color(240, 230, 200, 255), true);
            app.cachePicture(name + "_c", CARD_W, CARD_H, Color(250, 240, 210, 255), true);
        }
    }

    PuzzleBilliardCypher* open() { return launch<PuzzleBilliardCypher>("c09_billiardscypher"); }

    static int letterIndex(const char* letter)
    {
        for (int i = 0; i < PuzzleBilliardCypher::LETTER_COUNT; ++i)
            if (std::string(PuzzleBilliardCypher::cardLetter(i)) == letter)
                return i;
        return -1;
    }
    static Point screen(const Point& fromOrigin) { return fromOrigin + Point(ORIGIN_X, ORIGIN_Y); }
    // A point of the card where a press takes it: the first copy's top
    // right corner lies beyond the second copy.
    static Point grabOf(int letter, int copy)
    {
        const Point c = screen(PuzzleBilliardCypher::cardCentre(letter, copy));
        return copy == 0 ? c + Point(24.0f, -36.0f) : c;
    }
    Sprite* cardAt(PuzzleBilliardCypher* puzzle, int letter, int copy)
    {
        const Point c = screen(PuzzleBilliardCypher::cardCentre(letter, copy));
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = puzzle->getCards().getHead(); n; n = n->next)
            if (n->value->getPosition() == c)
                return n->value.get();
        return nullptr;
    }
    // Takes the card and lets it go with its centre at (x, y) on the screen.
    void dropAt(int letter, int copy, float x, float y)
    {
        const Point grab = grabOf(letter, copy);
        const Point centre = screen(PuzzleBilliardCypher::cardCentre(letter, copy));
        input.drag(static_cast<int>(grab.x), static_cast<int>(grab.y), static_cast<int>(x + grab.x - centre.x),
                   static_cast<int>(y + grab.y - centre.y));
    }
    void dropOnSlot(int letter, int copy, int slot)
    {
        const Point c = screen(PuzzleBilliardCypher::slotRect(slot).getCenter());
        dropAt(letter, copy, c.x, c.y);
    }
};

TEST_F(PuzzleBilliardsTest, TheCardsSpellTheWordIntoTheSlotsAndBothCsAreUsed)
{
    PuzzleBilliardCypher* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getOrigin(), Point(ORIGIN_X, ORIGIN_Y));
    EXPECT_EQ(puzzle->getCards().size(), 54);
    EXPECT_EQ(puzzle->getDragArea(), Rect(187, 30, 787, 570));
    // The slots from the table, on the screen.
    EXPECT_EQ(puzzle->getWord().slot(0), Rect(215, 133, 270, 213));
    EXPECT_EQ(puzzle->getWord().slot(6), Rect(695, 133, 750, 213));

    const struct {
        const char* letter;
        int copy;
        int slot;
    } moves[] = {{"k", 1, 4}, {"c", 1, 0}, {"h", 0, 1}, {"d", 1, 6}, {"c", 0, 3}, {"e", 1, 2}, {"i", 0, 5}};
    int locked = 0;
    for (const auto& move : moves) {
        const int letter = letterIndex(move.letter);
        Sprite* card = cardAt(puzzle, letter, move.copy);
        ASSERT_NE(card, nullptr) << move.letter;
        dropOnSlot(letter, move.copy, move.slot);
        ++locked;
        EXPECT_TRUE(puzzle->getWord().isFilled(move.slot)) << move.letter;
        EXPECT_EQ(card->getPosition(), screen(PuzzleBilliardCypher::lockedCentre(move.slot))) << move.letter;
        EXPECT_EQ(card->getDepth(), 1);
        EXPECT_EQ(card->getImage().get(), app.getImage((std::string("c09_billiarscards_") + move.letter + "1_c").c_str()).get());
        EXPECT_EQ(puzzle->getCards().indexOf(card), -1) << "a locked card can still be taken";
        EXPECT_EQ(puzzle->getCards().size(), 54 - locked);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), locked);
        EXPECT_EQ(puzzle->isSolved(), locked == 7);
    }
    // Slots 3 to 6 hold their cards four pixels right of the others' step.
    EXPECT_EQ(PuzzleBilliardCypher::lockedCentre(2), Point(216.0f, 147.0f));
    EXPECT_EQ(PuzzleBilliardCypher::lockedCentre(3), Point(300.0f, 147.0f));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_pickup_paper"), 7);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    // Solved: nothing more is taken.
    const Point grab = grabOf(letterIndex("a"), 1);
    input.moveTo(static_cast<int>(grab.x), static_cast<int>(grab.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    expectCompletedToScene();
}

// Which slot a drop is judged against: the first free one it overlaps.
// Nine letters to a row, the second copy 7 pixels left and 6 lower; the
// origin is (187, 30).
TEST_F(PuzzleBilliardsTest, TheCardsLieInTheirGridWithTheSecondCopyAboveTheFirst)
{
    PuzzleBilliardCypher* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    const struct {
        int letter, copy;
        Point centre;
        int depth;
    } cases[] = {
        {0, 0, Point(247.0f, 276.0f), 1},  {1, 0, Point(308.0f, 276.0f), 1},  {8, 0, Point(735.0f, 276.0f), 1},
        {9, 0, Point(247.0f, 370.0f), 1},  {26, 0, Point(735.0f, 464.0f), 1}, {0, 1, Point(240.0f, 282.0f), 2},
        {13, 1, Point(484.0f, 376.0f), 2}, {26, 1, Point(728.0f, 470.0f), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.letter << "/" << c.copy);
        const TVK::SmartPtr<Sprite> card = puzzle->getCards().at(c.copy * PuzzleBilliardCypher::LETTER_COUNT + c.letter);
        EXPECT_EQ(card->getPosition(), c.centre);
        EXPECT_EQ(card->getDepth(), c.depth);
    }
}

TEST_F(PuzzleBilliardsTest, ADropIsJudgedByTheFirstFreeSlotItOverlaps)
{
    PuzzleBilliardCypher* puzzle = open();
    const int c = letterIndex("c"), e = letterIndex("e"), x = letterIndex("x");
    // Between slots 2 ("e") and 3 ("c"), 30 pixels into each.
    const Rect two = puzzle->getWord().slot(2);
    const float between = static_cast<float>(two.right) + 12.0f;
    const float y = static_cast<float>(two.getCenter().y);

    struct Row {
        const char* what;
        int letter;
        float x, y;
        int lockedIn;  // -1: flies back
    };
    const Row rows[] = {
        {"a wrong letter on a free slot", x, static_cast<float>(two.getCenter().x), y, -1},
        {"the right letter for the second slot only", c, between, y, -1},
        // The card's bottom edge on the slot's top edge.
        {"touching a slot's edge is no overlap", e, static_cast<float>(two.getCenter().x),
         static_cast<float>(two.top - CARD_H / 2), -1},
        {"the first slot's letter across both", e, between, y, 2},
        // Slot 2 is filled now: the same drop is judged by slot 3.
        {"the second slot's letter once the first is filled", c, between, y, 3},
    };
    for (const Row& row : rows) {
        Sprite* card = cardAt(puzzle, row.letter, 1);
        ASSERT_NE(card, nullptr) << row.what;
        const Point home = card->getPosition();
        const int locks = audio->plays(&app, "sfx_puzzle_piece_lock");
        const size_t sounds = audio->played.size();
        dropAt(row.letter, 1, row.x, row.y);
        if (row.lockedIn >= 0) {
            EXPECT_TRUE(puzzle->getWord().isFilled(row.lockedIn)) << row.what;
            EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), locks + 1) << row.what;
            continue;
        }
        EXPECT_TRUE(PuzzleBilliardCypher::isFlyingBack(card)) << row.what;
        EXPECT_EQ(audio->played.size(), sounds + 1) << row.what << ": only the pick-up sound";
        EXPECT_EQ(card->getDepth(), 2) << row.what;
        frames(8);
        EXPECT_EQ(card->getPosition(), home) << row.what;
        EXPECT_FALSE(PuzzleBilliardCypher::isFlyingBack(card)) << row.what;
    }
    for (int slot : {0, 1, 4, 5, 6})
        EXPECT_FALSE(puzzle->getWord().isFilled(slot)) << slot;
}

TEST_F(PuzzleBilliardsTest, AFlyingCardCannotBeCaughtAndStartsFromThePointer)
{
    PuzzleBilliardCypher* puzzle = open();
    const int z = letterIndex("z");
    Sprite* card = cardAt(puzzle, z, 1);
    const Point home = card->getPosition();
    // Gripped 20 pixels right of its centre, let go over an empty spot.
    const Point grab = home + Point(20.0f, 0.0f);
    input.drag(static_cast<int>(grab.x), static_cast<int>(grab.y), 400, 80);
    EXPECT_EQ(card->getPosition(), Point(380.0f, 80.0f));
    frames(1);
    // One frame of 0.2 s from the pointer, not from the card's place.
    const Point from(400.0f, 80.0f);
    const float p = SUBMODE_FRAME / PuzzleBilliardCypher::FLY_BACK;
    const Point expected = from + (home - from) * p;
    EXPECT_NEAR(card->getPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(card->getPosition().y, expected.y, 0.01f);
    // A press on it in flight takes nothing, not even the card beneath.
    const Point now = card->getPosition();
    input.moveTo(static_cast<int>(now.x), static_cast<int>(now.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    frames(8);
    EXPECT_EQ(card->getPosition(), home);
    input.moveTo(static_cast<int>(home.x), static_cast<int>(home.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(puzzle->getDragged(), card);
    EXPECT_EQ(card->getDepth(), PuzzleBilliardCypher::DRAG_DEPTH);
}

TEST_F(PuzzleBilliardsTest, TheRightButtonDropsNothingAndTheCardStopsAtTheBoardsEdge)
{
    PuzzleBilliardCypher* puzzle = open();
    const int k = letterIndex("k");
    Sprite* card = cardAt(puzzle, k, 1);
    const Point home = card->getPosition();
    input.moveTo(static_cast<int>(home.x) + 10, static_cast<int>(home.y) + 5);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::RIGHT);
    EXPECT_FALSE(puzzle->isDragging());
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_EQ(puzzle->getDragged(), card);

    // Out of the board on the left: the card stays where it was last.
    input.moveTo(300, 300);
    EXPECT_EQ(card->getPosition(), Point(290.0f, 295.0f));
    input.moveTo(186, 300);
    EXPECT_EQ(card->getPosition(), Point(290.0f, 295.0f));
    // Back inside, it is under the pointer with the same grip.
    input.moveTo(187, 300);
    EXPECT_EQ(card->getPosition(), Point(177.0f, 295.0f));

    // The right release over slot 4 does not drop it; the left one does.
    const Point slot = screen(PuzzleBilliardCypher::slotRect(4).getCenter());
    input.moveTo(static_cast<int>(slot.x) + 10, static_cast<int>(slot.y) + 5);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_TRUE(puzzle->isDragging());
    EXPECT_FALSE(puzzle->getWord().isFilled(4));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_TRUE(puzzle->getWord().isFilled(4));
}

}  // namespace

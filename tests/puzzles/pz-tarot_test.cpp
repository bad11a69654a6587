// The tarot cards: eight cards mended through the drop zone and the Death
// card grown at the end; which slot a strip goes to and what it pushes out;
// what a press takes while a card is on its way.
#include "pz-tarot.h"

#include "puzzlefixture.h"

#include "spritecontroller.h"

#include <cstdlib>
#include <string>

namespace {

const int STRIP_W = 66, STRIP_H = 39, CARD_W = 66, CARD_H = 117;
// The 600 x 560 board centred on (487, 300).
const float ORIGIN_X = 187.0f, ORIGIN_Y = 20.0f;

class PuzzleTarotTest : public PuzzleTest {
protected:
    PuzzleTarotTest()
    {
        app.cachePicture("c06_tarot_base", 600, 560);
        for (int i = 0; i < PuzzleTarot::STRIP_COUNT; ++i) {
            const std::string strip = PuzzleTarot::stripName(i);
            app.cachePicture(strip, STRIP_W, STRIP_H, Color(230, 210, 170, 255), true);
            app.cachePicture(strip.substr(0, strip.size() - 1) + "_full", CARD_W, CARD_H, Color(240, 220, 180, 255),
                             true);
        }
        app.cachePicture("c06_death_big", 170, 301, Color(40, 40, 40, 255), true);
        srand(1234);
    }

    PuzzleTarot* open() { return launch<PuzzleTarot>("c06_tarot"); }

    static Point screen(const Point& fromOrigin) { return fromOrigin + Point(ORIGIN_X, ORIGIN_Y); }

    TarotPart* strip(PuzzleTarot* puzzle, const char* card, int part)
    {
        const std::string name = std::string("c06_") + card;
        for (const TVK::ListNode<TarotPart*>* n = puzzle->getParts().getHead(); n; n = n->next)
            if (name == n->value->sCard.c_str() && n->value->nPart == part)
                return n->value;
        ADD_FAILURE() << "no strip " << name << part;
        return nullptr;
    }

    // Takes the strip by its centre and lets go with its centre at (x, y).
    void dropAt(TarotPart* part, int x, int y)
    {
        const Point at = part->pSprite->getPosition();
        input.drag(static_cast<int>(at.x), static_cast<int>(at.y), x, y);
    }
    void dropOnZone(TarotPart* part) { dropAt(part, 187 + 336, 20 + 247); }
    // Far from the zone, inside the board.
    void dropAway(TarotPart* part) { dropAt(part, 187 + 200, 20 + 520); }
};

TEST_F(PuzzleTarotTest, EightCardsMendedOneByOneGrowTheDeathCard)
{
    // The sting plays until the test stops it, so the puzzle stays open to
    // be looked at once solved.
    audio->holdChannel = true;
    PuzzleTarot* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getOrigin(), Point(ORIGIN_X, ORIGIN_Y));
    EXPECT_EQ(puzzle->getDropZone(), Rect(489, 209, 558, 326));
    ASSERT_EQ(puzzle->getParts().size(), PuzzleTarot::STRIP_COUNT);
    // Every strip dealt once, onto the grid in dealt order.
    for (int v = 0; v < PuzzleTarot::STRIP_COUNT; ++v)
        EXPECT_EQ(puzzle->getParts().at(v)->pSprite->getPosition(), screen(PuzzleTarot::stripCentre(v))) << v;

    struct Step {
        const char* card;
        int parts[3];  // the order they are dropped in
        Point cell;    // where the finished card comes to rest, from the corner
    };
    const Step steps[] = {
        {"devil", {1, 2, 3}, Point(338.0f, 104.0f)},     {"hermit", {3, 1, 2}, Point(338.0f, 396.0f)},
        {"empress", {2, 3, 1}, Point(425.0f, 104.0f)},   {"magician", {1, 3, 2}, Point(425.0f, 250.0f)},
        {"emperor", {3, 2, 1}, Point(425.0f, 396.0f)},   {"strength", {2, 1, 3}, Point(512.0f, 104.0f)},
        {"hangedman", {1, 2, 3}, Point(512.0f, 250.0f)}, {"knightcups", {3, 1, 2}, Point(512.0f, 396.0f)},
    };
    int done = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < 3; ++i) {
            TarotPart* part = strip(puzzle, step.card, step.parts[i]);
            ASSERT_NE(part, nullptr);
            dropOnZone(part);
            if (i < 2) {
                EXPECT_EQ(puzzle->getZone().at(TarotDropZone::slotFor(*part)), part) << step.card;
                EXPECT_EQ(part->pSprite->getPosition(), screen(PuzzleTarot::slotCentre(3 - part->nPart)));
            }
        }
        ++done;
        EXPECT_EQ(puzzle->getCardState(), PuzzleTarot::CARD_SHOWING) << step.card;
        EXPECT_EQ(puzzle->completedCards(), done);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), done);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(puzzle->getZone().at(s), nullptr);
        Sprite* card = puzzle->getFullCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getImage().get(), app.getImage((std::string("c06_") + step.card + "_full").c_str()).get());
        EXPECT_EQ(card->getPosition(), Point(523.0f, 267.0f));
        if (done < PuzzleTarot::CARD_COUNT) {
            frames(16);
        } else {
            for (int i = 0; i < 16 && !puzzle->getDeathCard(); ++i)
                frames(1);
        }
        EXPECT_EQ(card->getPosition(), screen(step.cell)) << step.card;
        EXPECT_FLOAT_EQ(card->getOpacity(), 1.0f);
        EXPECT_FLOAT_EQ(strip(puzzle, step.card, 1)->pSprite->getOpacity(), 0.0f);
        EXPECT_EQ(puzzle->isSolved(), done == PuzzleTarot::CARD_COUNT) << step.card;
        if (done < PuzzleTarot::CARD_COUNT) {
            EXPECT_EQ(puzzle->getCardState(), PuzzleTarot::READY) << step.card;
        }
    }
    // The Death strip grows into the big card in the board's middle: from
    // half size where the strip lay to full size in 0.3 s.
    TarotPart* death = strip(puzzle, "death", 1);
    EXPECT_EQ(puzzle->lastStrip(), death);
    EXPECT_FALSE(death->pSprite->isVisible());
    ASSERT_NE(puzzle->getDeathCard(), nullptr);
    // Seen at the end of the frame that made it, it has grown one frame;
    // three more make four.
    const Point from = death->pSprite->getPosition();
    for (int grown : {1, 4}) {
        const float part = grown * SUBMODE_FRAME / 0.3f;
        EXPECT_NEAR(puzzle->getDeathCard()->getScaleX(), 0.5f + 0.5f * part, 1e-4f) << grown;
        EXPECT_NEAR(puzzle->getDeathCard()->getPosition().x, from.x + (487.0f - from.x) * part, 1e-3f) << grown;
        EXPECT_NEAR(puzzle->getDeathCard()->getPosition().y, from.y + (300.0f - from.y) * part, 1e-3f) << grown;
        frames(3);
    }
    frames(6);
    EXPECT_EQ(puzzle->getCardState(), PuzzleTarot::FINISHED);
    EXPECT_FLOAT_EQ(puzzle->getDeathCard()->getScaleX(), 1.0f);
    EXPECT_EQ(puzzle->getDeathCard()->getPosition(), Point(487.0f, 300.0f));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    audio->playing = false;
    frames(1);
    expectCompletedToScene();
}

// Each drop names the strip dropped, where it is let go, and what the
// three slots hold afterwards ("-" empty).
TEST_F(PuzzleTarotTest, AStripGoesToTheSlotOfItsNumberAndPushesTheOccupantOut)
{
    PuzzleTarot* puzzle = open();
    struct Drop {
        const char* what;
        const char* card;
        int part;
        int x, y;  // the strip's centre on release, from the corner
        const char* slots[3];
        const char* pushedHome;  // null for none
    };
    const Drop drops[] = {
        {"a bottom strip over the zone's top goes to the bottom slot", "devil", 1, 336, 200,
         {"-", "-", "devil"}, nullptr},
        {"a strip just touching the zone's left edge stays out", "emperor", 3, 302 - 33, 213, {"-", "-", "devil"},
         nullptr},
        {"a top strip of another card fills the top slot", "emperor", 3, 340, 300, {"emperor", "-", "devil"},
         nullptr},
        {"a middle strip completes nothing of mixed cards", "hermit", 2, 336, 247, {"emperor", "hermit", "devil"},
         nullptr},
        {"Death's strip pushes the devil's out of the bottom slot", "death", 1, 336, 247,
         {"emperor", "hermit", "death"}, "devil"},
        {"a bottom strip pushes Death's out in turn", "emperor", 1, 336, 247, {"emperor", "hermit", "emperor"},
         "death"},
    };
    for (const Drop& drop : drops) {
        TarotPart* part = strip(puzzle, drop.card, drop.part);
        TarotPart* pushed = nullptr;
        if (drop.pushedHome) {
            pushed = puzzle->getZone().at(2);
            ASSERT_NE(pushed, nullptr);
        }
        const int places = audio->plays(&app, "sfx_puzzle_place_paper");
        dropAt(part, 187 + drop.x, 20 + drop.y);
        for (int s = 0; s < 3; ++s) {
            const TarotPart* held = puzzle->getZone().at(s);
            const std::string want = drop.slots[s];
            EXPECT_EQ(held ? std::string(held->sCard.c_str()) : "-", want == "-" ? want : "c06_" + want)
                << drop.what << ", slot " << s;
        }
        const bool inZone = puzzle->getZone().at(TarotDropZone::slotFor(*part)) == part;
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_place_paper"), places + (inZone ? 1 : 0)) << drop.what;
        EXPECT_EQ(puzzle->getCardState(), PuzzleTarot::READY) << drop.what;
        if (pushed) {
            // Its glide starts at the pointer, not where it lay.
            frames(1);
            const Point from(187.0f + drop.x, 20.0f + drop.y);
            const Point expected = from + (pushed->ptHome - from) * (SUBMODE_FRAME / PuzzleTarot::GLIDE_HOME);
            EXPECT_NEAR(pushed->pSprite->getPosition().x, expected.x, 0.01f) << drop.what;
            EXPECT_NEAR(pushed->pSprite->getPosition().y, expected.y, 0.01f) << drop.what;
        }
        frames(12);
        if (!inZone) {
            EXPECT_EQ(part->pSprite->getPosition(), part->ptHome) << drop.what;
        }
        if (pushed) {
            EXPECT_EQ(pushed->pSprite->getPosition(), pushed->ptHome) << drop.what;
        }
    }
}

TEST_F(PuzzleTarotTest, TakingAStripOutEmptiesItsSlotAndTheBoardEdgeHoldsIt)
{
    PuzzleTarot* puzzle = open();
    TarotPart* part = strip(puzzle, "magician", 2);
    dropOnZone(part);
    ASSERT_EQ(puzzle->getZone().at(1), part);
    // Taken out of its slot, the slot is free at once.
    const Point inSlot = part->pSprite->getPosition();
    input.moveTo(static_cast<int>(inSlot.x) + 5, static_cast<int>(inSlot.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(puzzle->getDragged(), part->pSprite.get());
    EXPECT_EQ(part->pSprite->getDepth(), PuzzleTarot::DRAG_DEPTH);
    EXPECT_EQ(puzzle->getZone().at(1), nullptr);
    // Beyond the board's right edge (787) it stays where it was last.
    input.moveTo(786, 400);
    EXPECT_EQ(part->pSprite->getPosition(), Point(781.0f, 400.0f));
    input.moveTo(787, 420);
    EXPECT_EQ(part->pSprite->getPosition(), Point(781.0f, 400.0f));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_EQ(part->pSprite->getDepth(), PuzzleTarot::STRIP_DEPTH);
    frames(12);
    EXPECT_EQ(part->pSprite->getPosition(), part->ptHome);
    EXPECT_EQ(puzzle->getZone().at(1), nullptr);
}

TEST_F(PuzzleTarotTest, NothingIsTakenWhileACardIsShownOrMoving)
{
    PuzzleTarot* puzzle = open();
    for (int part : {1, 2, 3})
        dropOnZone(strip(puzzle, "strength", part));
    ASSERT_EQ(puzzle->getCardState(), PuzzleTarot::CARD_SHOWING);
    TarotPart* other = strip(puzzle, "hermit", 1);
    const Point at = other->pSprite->getPosition();
    for (int frame = 0; frame < 12 && puzzle->getCardState() != PuzzleTarot::READY; ++frame) {
        input.moveTo(static_cast<int>(at.x), static_cast<int>(at.y));
        input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
        EXPECT_FALSE(puzzle->isDragging()) << "state " << puzzle->getCardState();
        input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
        frames(1);
    }
    ASSERT_EQ(puzzle->getCardState(), PuzzleTarot::READY);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_EQ(puzzle->getDragged(), other->pSprite.get());
}

// The zone's rule alone: slots by number, the same strip put back, a
// mixed triple.
TEST(TarotDropZoneTest, SlotsFollowTheNumbersAndOnlyOneCardCompletes)
{
    TarotPart a1, a2, a3, b2;
    a1.setFromName("c06_devil1");
    a2.setFromName("c06_devil2");
    a3.setFromName("c06_devil3");
    b2.setFromName("c06_hermit2");
    EXPECT_EQ(a3.sCard, TVK::String("c06_devil"));
    EXPECT_EQ(a3.nPart, 3);
    TarotDropZone zone;
    EXPECT_EQ(zone.put(&a1), nullptr);
    EXPECT_EQ(zone.put(&a1), nullptr) << "a strip does not push itself out";
    EXPECT_EQ(zone.put(&b2), nullptr);
    EXPECT_EQ(zone.put(&a3), nullptr);
    EXPECT_FALSE(zone.isCardComplete());
    zone.take(&a2);
    EXPECT_EQ(zone.at(1), &b2) << "taking a strip not in its slot leaves the slot alone";
    EXPECT_EQ(zone.put(&a2), &b2);
    ASSERT_TRUE(zone.isCardComplete());
    EXPECT_EQ(zone.completeCard(), TVK::String("c06_devil"));
    EXPECT_TRUE(a1.bPlaced && a2.bPlaced && a3.bPlaced);
    EXPECT_FALSE(b2.bPlaced);
    EXPECT_EQ(zone.at(0), nullptr);
}

}  // namespace

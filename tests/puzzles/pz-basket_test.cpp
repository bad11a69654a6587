// The basket: the ropes' shapes, the layout, solving it by dragging every
// rope in, the conflicts that pulse, picking by opaque pixels, the drag held
// inside the basket, and a basket put aside with its ropes where they lie.
#include "pz-basket.h"

#include "puzzlefixture.h"

#include "color.h"
#include "spritecontroller.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The ropes laid with this common offset pack the basket.
const Point SOLVED(260.0f, 140.0f);

class PuzzleBasketTest : public PuzzleTest {
protected:
    PuzzleBasketTest()
    {
        app.cachePicture("c02_puzzle_bg", 560, 520);
        app.cachePicture("c02_puzzle_basket", 560, 520, Color(120, 90, 40, 255), true);
        for (int rope = 0; rope < PuzzleBasket::ROPE_COUNT; ++rope)
            app.cacheImage(TVK::String::format("c02_puzzle_rope%d", rope + 1),
                           layerPicture(PuzzleBasket::ropeShape(rope), 420, 420), true);
    }

    PuzzleBasket* open() { return launch<PuzzleBasket>("c02_basket"); }

    // Drags the rope by one of its own pixels until its picture stands at
    // the position.
    void dragRope(PuzzleBasket* basket, int rope, const Point& to)
    {
        const Point grab = grabPoint(basket, basket->getPieces(), rope, basket->getShape(rope));
        const Point at = basket->getPieces().at(rope)->getPosition();
        input.drag(static_cast<int>(grab.x), static_cast<int>(grab.y), static_cast<int>(grab.x + to.x - at.x),
                     static_cast<int>(grab.y + to.y - at.y));
    }
};

TEST_F(PuzzleBasketTest, EachRopeHasItsRectangleCountAndBounds)
{
    const struct {
        int count;
        Rect bounds;
    } ropes[] = {{16, Rect(160, 93, 346, 145)}, {12, Rect(100, 97, 150, 283)}, {16, Rect(212, 203, 252, 354)},
                 {16, Rect(257, 204, 298, 353)}, {20, Rect(108, 164, 210, 342)}, {21, Rect(239, 149, 353, 343)}};
    for (int i = 0; i < PuzzleBasket::ROPE_COUNT; ++i) {
        const TVK::List<Rect> shape = PuzzleBasket::ropeShape(i);
        EXPECT_EQ(shape.size(), ropes[i].count) << i;
        Rect bounds = shape.first();
        for (const TVK::ListNode<Rect>* n = shape.getHead(); n; n = n->next)
            bounds.include(n->value);
        EXPECT_EQ(bounds, ropes[i].bounds) << i;
    }
    const TVK::List<Rect> first = PuzzleBasket::ropeShape(0);
    EXPECT_EQ(first.at(0), Rect(244, 93, 288, 137));
    EXPECT_EQ(first.at(1), Rect(253, 130, 292, 140));
    EXPECT_EQ(first.at(2), Rect(289, 99, 325, 139));
    // Written with crossed corners, stored in order; one rectangle twice.
    const TVK::List<Rect> fourth = PuzzleBasket::ropeShape(3);
    EXPECT_GE(fourth.indexOf(Rect(271, 225, 285, 280)), 0);
    int twice = 0;
    for (const TVK::ListNode<Rect>* n = fourth.getHead(); n; n = n->next)
        twice += n->value == Rect(265, 204, 282, 207);
    EXPECT_EQ(twice, 2);
}

TEST_F(PuzzleBasketTest, TheBasketIsCentredOnThePlayAreaWithTheRopesBelowItsCorner)
{
    PuzzleBasket* basket = open();
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->getCorner(), Point(207.0f, 40.0f));
    EXPECT_EQ(basket->getDragLimit(), Rect(227, 60, 747, 540));
    EXPECT_EQ(basket->getTargetArea(), Rect(345, 230, 630, 505));
    for (int rope = 0; rope < PuzzleBasket::ROPE_COUNT; ++rope) {
        const Point at = basket->getPieces().at(rope)->getPosition();
        EXPECT_GE(at.x, 107.0f);
        EXPECT_LE(at.x, 307.0f);
        EXPECT_GE(at.y, 140.0f);
        EXPECT_LE(at.y, 210.0f);
        // The shape stands where the picture is drawn.
        EXPECT_EQ(basket->getBounds(rope), basket->getPieces().at(rope)->getBounds()) << rope;
    }
}

// Small ropes leave room enough: each start place is clear of the ropes
// placed before it.
TEST_F(PuzzleBasketTest, TheRopesStartClearOfEachOtherWhereThereIsRoom)
{
    for (int rope = 0; rope < PuzzleBasket::ROPE_COUNT; ++rope)
        app.cachePicture(TVK::String::format("c02_puzzle_rope%d", rope + 1).c_str(), 20, 20,
                         Color(150, 110, 60, 255), true);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        bool done = false;
        PuzzleBasket* basket = new PuzzleBasket(&done, "c02_basket");
        basket->getRandom().seed(seed);
        basket->init(scene, "c02_basket", nullptr);
        push(basket);
        for (int i = 0; i < PuzzleBasket::ROPE_COUNT; ++i)
            for (int j = i + 1; j < PuzzleBasket::ROPE_COUNT; ++j) {
                const Rect a = basket->getPieces().at(i)->getBounds();
                const Rect b = basket->getPieces().at(j)->getBounds();
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << i << " and " << j;
            }
        basket->endMode();
        frames(1);
    }
}

TEST_F(PuzzleBasketTest, TheBasketIsSolvedWhenTheLastRopeIsDroppedIn)
{
    PuzzleBasket* basket = open();
    for (int rope = 0; rope < PuzzleBasket::ROPE_COUNT; ++rope) {
        EXPECT_FALSE(basket->isSolved());
        dragRope(basket, rope, SOLVED);
        EXPECT_EQ(basket->getPieces().at(rope)->getPosition(), SOLVED) << rope;
        EXPECT_EQ(basket->getPieces().at(rope)->getDepth(), 2);
    }
    EXPECT_TRUE(basket->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), PuzzleBasket::ROPE_COUNT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

// Hunts touching edges taken for an overlap, and a rope a pixel out of the
// basket taken for one inside.
TEST_F(PuzzleBasketTest, OnePixelOfSharedAreaOrOutsideIsAConflictThatPulses)
{
    PuzzleBasket* basket = open();
    for (int rope : {1, 2, 3, 5})
        dragRope(basket, rope, SOLVED);
    // Rope 1 a pixel above the basket's inside; rope 5 a pixel into rope 2,
    // which it only touches at x 120 when laid right.
    dragRope(basket, 0, Point(260.0f, 136.0f));
    dragRope(basket, 4, Point(259.0f, 140.0f));
    EXPECT_FALSE(basket->isSolved());
    frames(1);
    auto pulsing = [&]() {
        std::vector<int> out;
        for (int rope = 0; rope < PuzzleBasket::ROPE_COUNT; ++rope)
            if (basket->getPieces().at(rope)->getControllerCount() == 1)
                out.push_back(rope);
        return out;
    };
    EXPECT_EQ(pulsing(), (std::vector<int>{0, 1, 4}));
    frames(1);
    EXPECT_EQ(pulsing(), (std::vector<int>{0, 1, 4}));

    // Put right, a rope stops pulsing and is white again.
    dragRope(basket, 4, SOLVED);
    frames(1);
    EXPECT_EQ(pulsing(), (std::vector<int>{0}));
    EXPECT_EQ(basket->getPieces().at(4)->getColor(), Color(255, 255, 255, 255));
    EXPECT_FALSE(basket->isSolved());
    dragRope(basket, 0, SOLVED);
    EXPECT_TRUE(basket->isSolved());
}

// The pulse follows a held rope, not only a dropped one.
TEST_F(PuzzleBasketTest, AHeldRopeStopsPulsingOnceClearBeforeItIsDropped)
{
    PuzzleBasket* basket = open();
    for (int rope = 1; rope < PuzzleBasket::ROPE_COUNT; ++rope)
        dragRope(basket, rope, SOLVED);
    frames(1);
    Sprite* first = basket->getPieces().at(0).get();
    ASSERT_EQ(first->getControllerCount(), 1);
    const Point grab = grabPoint(basket, basket->getPieces(), 0, basket->getShape(0));
    const Point at = first->getPosition();
    input.moveTo(static_cast<int>(grab.x), static_cast<int>(grab.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    input.moveTo(static_cast<int>(grab.x + SOLVED.x - at.x), static_cast<int>(grab.y + SOLVED.y - at.y));
    frames(1);
    ASSERT_TRUE(basket->isDragging());
    EXPECT_EQ(first->getControllerCount(), 0);
    EXPECT_EQ(first->getColor(), Color(255, 255, 255, 255));
    input.moveTo(static_cast<int>(grab.x), static_cast<int>(grab.y));
    frames(1);
    EXPECT_EQ(first->getControllerCount(), 1);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
}

TEST_F(PuzzleBasketTest, APressOnATransparentPixelPicksNoRope)
{
    PuzzleBasket* basket = open();
    // Laid right, rope 2's picture covers (400, 410) but none of its pixels
    // do, nor those of any rope there; rope 1 lies far above.
    for (int rope = 1; rope < PuzzleBasket::ROPE_COUNT; ++rope)
        dragRope(basket, rope, SOLVED);
    const Rect bounds = basket->getBounds(1);
    ASSERT_TRUE(bounds.left <= 400 && 400 < bounds.right && bounds.top <= 410 && 410 < bounds.bottom);
    input.moveTo(400, 410);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(basket->isDragging());
}

TEST_F(PuzzleBasketTest, OutsideTheBasketTheRopeStandsStillAndJumpsBackUnderThePointer)
{
    PuzzleBasket* basket = open();
    const Point grab = grabPoint(basket, basket->getPieces(), 0, basket->getShape(0));
    const Point at = basket->getPieces().at(0)->getPosition();
    input.moveTo(static_cast<int>(grab.x), static_cast<int>(grab.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_TRUE(basket->isDragging());
    EXPECT_EQ(basket->getPieces().at(0)->getDepth(), 3);
    input.moveTo(760, static_cast<int>(grab.y));  // right of the limit
    EXPECT_EQ(basket->getPieces().at(0)->getPosition(), at);
    input.moveTo(400, 300);
    EXPECT_EQ(basket->getPieces().at(0)->getPosition(),
              Point(400.0f - (grab.x - at.x), 300.0f - (grab.y - at.y)));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(basket->isDragging());
}

TEST_F(PuzzleBasketTest, ABasketPutAsideKeepsItsRopesWhereTheyLie)
{
    PuzzleBasket* basket = open();
    dragRope(basket, 2, SOLVED);
    const Point button = basket->getSolveLaterButton()->getBounds().getCenter();
    input.click(static_cast<int>(button.x), static_cast<int>(button.y));
    ASSERT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->findSuspended("c02_basket"), basket);
    EXPECT_EQ(launch<PuzzleBasket>("c02_basket"), basket);
    EXPECT_EQ(basket->getPieces().at(2)->getPosition(), SOLVED);
}

}  // namespace

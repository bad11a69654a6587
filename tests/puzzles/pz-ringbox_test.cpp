// The ring box: start angles, the turn pattern through clicks, the solving
// order from any start, what a click does not take, the opening (also by a
// skip), and Escape with and without solving later.
#include "pz-ringbox.h"

#include "puzzlefixture.h"

#include "dvmenus.h"

#include "slider.h"  // the menus hold sliders

#include "tvk2/random.h"

#include <vector>

namespace {

const int CX = 487, CY = 300;
// Each ring a square band round the centre, as wide as the art's: outer
// and inner half sizes (ring 3 is solid).
const int RING_OUTER[RingBox::RINGS] = {190, 142, 94};
const int RING_INNER[RingBox::RINGS] = {147, 99, 0};
// A point on each ring, and one in the gap between rings 1 and 2.
const int RING_Y[RingBox::RINGS] = {CY - 170, CY - 120, CY};
const int GAP_Y = CY - 145;

class PuzzleBoxTest : public PuzzleTest {
protected:
    PuzzleBoxTest()
    {
        for (const char* name : {"c01_box_bg", "c01_box", "c01_box_opened"})
            app.cachePicture(name, 600, 570, Color(120, 70, 40, 255), true);
        for (int ring = 0; ring < RingBox::RINGS; ++ring) {
            const int o = RING_OUTER[ring], i = RING_INNER[ring], size = 2 * o;
            TVK::List<Rect> band;
            if (i == 0) {
                band.append(Rect(0, 0, size, size));
            } else {
                band.append(Rect(0, 0, size, o - i));
                band.append(Rect(0, o + i, size, size));
                band.append(Rect(0, o - i, o - i, o + i));
                band.append(Rect(o + i, o - i, size, o + i));
            }
            for (int angle = 0; angle < 360; angle += RingBox::STEP)
                app.cacheImage(PuzzleBox::ringPicture(ring, angle), layerPicture(band, size, size), true);
        }
    }

    PuzzleBox* open(int a1, int a2, int a3)
    {
        PuzzleBox* box = launch<PuzzleBox>("c01box");
        if (box)
            box->setAngles(a1, a2, a3);
        return box;
    }

    void clickRing(int ring, int button = SdlInput::LEFT) { input.click(CX, RING_Y[ring], button); }

    std::vector<int> angles(const PuzzleBox* box)
    {
        return {box->getRings().getAngle(0), box->getRings().getAngle(1), box->getRings().getAngle(2)};
    }

    int turnSounds() { return audio->plays(&app, "sfx_puzzle_lock_move"); }
};

TEST_F(PuzzleBoxTest, TheRingsStartTurnedAwayFromZeroRoundTheCentre)
{
    PuzzleBox* box = launch<PuzzleBox>("c01box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBox()->getPosition(), Point(187.0f, 15.0f));
    for (int ring = 0; ring < RingBox::RINGS; ++ring) {
        const int angle = box->getRings().getAngle(ring);
        EXPECT_TRUE(angle >= 45 && angle <= 315 && angle % 45 == 0) << angle;
        const TVK::SmartPtr<Sprite> sprite = box->getRingSprites().at(ring);
        EXPECT_EQ(sprite->getImage(), app.getImage(PuzzleBox::ringPicture(ring, angle)));
        EXPECT_EQ(sprite->getBounds(),
                  Rect(CX - RING_OUTER[ring], CY - RING_OUTER[ring], CX + RING_OUTER[ring], CY + RING_OUTER[ring]));
    }
}

TEST_F(PuzzleBoxTest, EachRingTurnsItsPatternAndWrapsAt360)
{
    // Clicks in a row on one box; a step may first set the angles.
    const struct {
        std::vector<int> set;
        int clicked;
        std::vector<int> after;
    } steps[] = {
        {{90, 90, 90}, 0, {135, 135, 90}},
        {{}, 1, {135, 180, 90}},
        {{}, 2, {180, 225, 135}},
        {{315, 45, 45}, 0, {0, 90, 45}},
        {{315, 315, 90}, 2, {0, 0, 135}},
    };
    PuzzleBox* box = launch<PuzzleBox>("c01box");
    ASSERT_NE(box, nullptr);
    int sounds = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.after));
        if (!step.set.empty())
            box->setAngles(step.set[0], step.set[1], step.set[2]);
        clickRing(step.clicked);
        EXPECT_EQ(turnSounds(), ++sounds);
        EXPECT_EQ(angles(box), step.after);
        for (int ring = 0; ring < RingBox::RINGS; ++ring)
            EXPECT_EQ(box->getRingSprites().at(ring)->getImage(),
                      app.getImage(PuzzleBox::ringPicture(ring, step.after[ring])));
    }
    EXPECT_FALSE(box->isSolved());
}

TEST_F(PuzzleBoxTest, RingThreeThenOneThenTwoOpensTheBoxFromAnyStart)
{
    const int starts[][3] = {{45, 45, 45}, {315, 315, 315}, {90, 270, 135}, {180, 45, 315}};
    for (const auto& start : starts) {
        SCOPED_TRACE(::testing::PrintToString(start));
        PuzzleBox* box = open(start[0], start[1], start[2]);
        ASSERT_NE(box, nullptr);
        const std::vector<int32_t> clicks = box->getRings().solution();
        for (size_t i = 0; i < clicks.size(); ++i) {
            EXPECT_FALSE(box->isSolved());
            clickRing(clicks[i]);
        }
        EXPECT_EQ(turnSounds(), static_cast<int>(clicks.size()));
        EXPECT_TRUE(box->isSolved());
        // Open at once: no rings, the lid over the opened box, both wiping.
        EXPECT_TRUE(box->getRingSprites().isEmpty());
        ASSERT_TRUE(box->getOpenedBox());
        EXPECT_EQ(box->getOpenedBox()->getDepth(), 1);
        EXPECT_EQ(box->getBox()->getDepth(), 3);
        EXPECT_EQ(box->getBox()->getControllerCount(), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_combination_right"), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
        // Nothing to click any more.
        clickRing(2);
        EXPECT_EQ(turnSounds(), static_cast<int>(clicks.size()));
        ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
        audio->played.clear();
        scene->notes.clear();
    }
}

// Once the wipes have run their second, nothing of the lid or of the
// ground over it is left above the opened box.
TEST_F(PuzzleBoxTest, TheOpenedBoxIsUncoveredOnceTheWipesEnd)
{
    PuzzleBox* box = open(90, 90, 90);
    ASSERT_NE(box, nullptr);
    audio->holdChannel = true;
    box->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    ASSERT_TRUE(box->getOpenedBox());
    frames(40);
    ASSERT_EQ(app.getTopMode(), box);
    const Rect opened = box->getOpenedBox()->getBounds();
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = box->getSprites();
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        Sprite* s = n->value.get();
        const Rect b = s->getBounds();
        const bool over = b.left < opened.right && opened.left < b.right && b.top < opened.bottom &&
                          opened.top < b.bottom;
        EXPECT_FALSE(s->isVisible() && over && s->getDepth() > 1 && s->getDepth() < 1000)
            << "depth " << s->getDepth();
    }
}

TEST_F(PuzzleBoxTest, ARightClickOrAClickBetweenTheRingsTurnsNothing)
{
    PuzzleBox* box = open(90, 90, 90);
    ASSERT_NE(box, nullptr);
    clickRing(0, SdlInput::RIGHT);
    input.click(CX, GAP_Y);
    input.click(CX - 250, CY);
    EXPECT_EQ(angles(box), std::vector<int>({90, 90, 90}));
    EXPECT_EQ(turnSounds(), 0);
}

TEST_F(PuzzleBoxTest, ASkipOpensTheBoxOnce)
{
    currentPlayer()->m_nSkips = 1;
    PuzzleBox* box = open(90, 90, 90);
    ASSERT_NE(box, nullptr);
    box->onCustomMessage(PuzzleMode::MSG_SKIP_CONFIRMED);
    EXPECT_TRUE(box->isSolved());
    EXPECT_TRUE(box->getRingSprites().isEmpty());
    // A second completion (a skip in the frame of the last turn) is no second
    // opening.
    box->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_combination_right"), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
}

// The lid, and the ground laid over the opened box under it, shrink
// towards their top edge over a second.
TEST_F(PuzzleBoxTest, TheLidAndTheGroundWipeUpFromTheBottom)
{
    PuzzleBox* box = open(90, 90, 90);
    ASSERT_NE(box, nullptr);
    audio->holdChannel = true;
    box->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    ASSERT_TRUE(box->isSolved());
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = box->getSprites();
    std::vector<TVK::SmartPtr<Sprite>> ground;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        if (n->value->getDepth() == 2 && n->value->getWidth() == 600)
            ground.push_back(n->value);
    ASSERT_EQ(ground.size(), 1u);
    frames(16);
    EXPECT_EQ(box->getBox()->getBounds(), Rect(187, 15, 787, 15 + 285));
    EXPECT_EQ(ground[0]->getBounds(), Rect(187, 15, 787, 15 + 285));
}

// With less time left than the skip costs, the box spent the skip, opened
// and then ran out of time during its sting instead of completing.
TEST_F(PuzzleBoxTest, ASkipWithLessTimeLeftThanItCostsStillCompletesTheBox)
{
    currentPlayer()->m_nSkips = 1;
    PuzzleBox* box = open(90, 90, 90);
    ASSERT_NE(box, nullptr);
    audio->holdChannel = true;
    g_fCaseClock = 120.0f;
    skip(box);
    EXPECT_EQ(currentPlayer()->m_nSkips, 0);
    EXPECT_TRUE(box->isSolved());
    EXPECT_TRUE(box->getRingSprites().isEmpty());
    // The opening plays out under the spent clock.
    frames(10);
    EXPECT_EQ(app.getTopMode(), box);
    audio->playing = false;
    ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
    EXPECT_FALSE(scene->isAborted());
}

// The box once parked itself on Escape whatever the setting and then opened
// the menu for a puzzle no longer on the stack.
TEST_F(PuzzleBoxTest, EscapeParksTheBoxOnlyWhereSolvingLaterIsAllowed)
{
    PuzzleBox* box = open(90, 135, 180);
    ASSERT_NE(box, nullptr);
    input.pressKey(27);
    frames(1);
    EXPECT_EQ(scene->findSuspended("c01box"), box);
    EXPECT_EQ(topAs<DVInGameMenu>(), nullptr);
    // Launched again, it comes back as it was.
    EXPECT_EQ(launch<PuzzleBox>("c01box"), box);
    EXPECT_EQ(angles(box), std::vector<int>({90, 135, 180}));

    box->setSolveLaterEnabled(false);
    input.pressKey(27);
    frames(1);
    EXPECT_NE(topAs<DVInGameMenu>(), nullptr);
    EXPECT_EQ(scene->findSuspended("c01box"), nullptr);
}

TEST(RingBox, NoRingIsDealtAtZero)
{
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        TVK::Random random;
        random.seed(seed);
        RingBox rings;
        rings.deal(random);
        for (int ring = 0; ring < RingBox::RINGS; ++ring) {
            const int angle = rings.getAngle(ring);
            EXPECT_TRUE(angle >= 45 && angle <= 315 && angle % 45 == 0) << seed << ": " << angle;
        }
    }
}

TEST(RingBox, TheSolutionTurnsRingThreeThenOneThenTwo)
{
    RingBox rings;
    rings.setAngle(0, 90);
    rings.setAngle(1, 45);
    rings.setAngle(2, 270);
    const std::vector<int32_t> clicks = rings.solution();
    // Two clicks of ring 3 bring it to 0 (ring 1 to 180, ring 2 to 135);
    // four of ring 1 (ring 2 to 315), then one of ring 2.
    EXPECT_EQ(clicks, std::vector<int32_t>({2, 2, 0, 0, 0, 0, 1}));
    for (int32_t ring : clicks)
        rings.turn(ring);
    EXPECT_TRUE(rings.isSolved());
}

}  // namespace

// Scoring on the play-mode base: the quick-find bonus and the speed share of
// a find with their rising texts, the wrong-click penalty on the case clock,
// the flight of a found item to the score, and the hint tip.
#include "playscenefixture.h"

#include "particle.h"
#include "sprite.h"
#include "uimanager.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

class ScoringTest : public PlaySceneTest {
protected:
    // The mode's free particles that show a picture at the depth.
    std::vector<Particle*> particlesAt(PlayMode* scene, int depth)
    {
        std::vector<Particle*> found;
        for (const TVK::ListNode<TVK::SmartPtr<Particle>>* n = scene->getParticles().getHead(); n; n = n->next)
            if (n->value->getSprite() && n->value->getSprite()->getDepth() == depth)
                found.push_back(n->value.get());
        return found;
    }
    TVK::List<int> ys(int a) { return TVK::List<int>(a); }
};

TEST_F(ScoringTest, QuickFindBonusGoesByWholeSecondsSinceTheLastFind)
{
    PlayScene* scene = pushScene();
    const struct {
        int framesBefore;
        int bonus;
    } finds[] = {
        {0, 0},     // the first find of a visit: the timer starts at 3 s
        {29, 300},  // 0.906 s
        {32, 200},  // 1.0 s
        {63, 200},  // 1.969 s
        {64, 100},  // 2.0 s
        {95, 100},  // 2.969 s
        {96, 0},    // 3.0 s
    };
    for (const auto& f : finds) {
        frames(f.framesBefore);
        const int score = g_nScore;
        const int bonusBefore = scene->getBonusPoints();
        scene->addFoundScore(100, 400, 300, 162);
        // Within the first minute the speed share of 100 is 50.
        EXPECT_EQ(g_nScore - score, 150 + f.bonus) << f.framesBefore;
        EXPECT_EQ(scene->getBonusPoints() - bonusBefore, 50 + f.bonus) << f.framesBefore;
    }
    EXPECT_EQ(scene->getUi()->getScoreLabel()->getText(), TVK::String::formatNumber(g_nScore, ","));
}

TEST_F(ScoringTest, AFindShowsItsPointsAndItsBonusApartWithTheBonusSound)
{
    PlayScene* scene = pushScene();
    scene->addFoundScore(100, 400, 300, 162);
    // No quick bonus: the item's label alone, and no sound.
    ASSERT_EQ(particlesAt(scene, 162).size(), 1u);
    EXPECT_EQ(plays("sfx_speed_bonus"), 0);
    EXPECT_FLOAT_EQ(particlesAt(scene, 162)[0]->getPosition().y, 300 - 45 - 25);

    frames(70);  // 2.19 s: the first label has lived its two seconds
    ASSERT_TRUE(particlesAt(scene, 162).empty());
    scene->addFoundScore(100, 400, 300, 162);
    std::vector<Particle*> labels = particlesAt(scene, 162);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(plays("sfx_speed_bonus"), 1);
    std::vector<float> heights = {labels[0]->getPosition().y, labels[1]->getPosition().y};
    // Both rise at 30 pixels a second.
    frames(32);
    EXPECT_FLOAT_EQ(labels[0]->getPosition().y, heights[0] - 30.0f);
    EXPECT_FLOAT_EQ(labels[1]->getPosition().y, heights[1] - 30.0f);
    std::sort(heights.begin(), heights.end());
    EXPECT_FLOAT_EQ(heights[0], 300 - 45 - 25);
    EXPECT_FLOAT_EQ(heights[1], 300 - 25 - 25);
}

// The speed share by scene minutes, each row's bound included, truncated
// toward zero.
TEST_F(ScoringTest, TheSpeedShareGoesByMinutesInTheScene)
{
    const struct {
        float seconds;
        int base;
        int share;
    } rows[] = {
        {30.0f, 100, 50},   {60.0f, 100, 50},   {61.0f, 100, 25},   {180.0f, 100, 25},  {181.0f, 100, 10},
        {300.0f, 100, 10},  {301.0f, 100, 0},   {600.0f, 100, 0},   {601.0f, 100, -10}, {780.0f, 100, -10},
        {781.0f, 100, -25}, {900.0f, 100, -25}, {901.0f, 100, -50}, {3600.0f, 100, -50}, {30.0f, 15, 7},
        {720.0f, 15, -1},   {960.0f, 15, -7},
    };
    for (const auto& r : rows) {
        g_fCaseClock = 5000.0f;
        PlayScene* scene = pushScene();
        app.updateModes(r.seconds);
        EXPECT_EQ(scene->speedMultipliedPoints(r.base, PlayMode::SPEED_ROWS, PlayMode::SPEED_TABLE), r.share)
            << r.seconds << " s, base " << r.base;
        scene->endMode();
    }
}

TEST_F(ScoringTest, FourWrongClicksWithinTwoSecondsCostThreeMinutesOnce)
{
    PlayScene* scene = pushScene();
    // Three clicks, a pause beyond two seconds, then a fourth: a new series.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(scene->registerWrongClick(400, ys(300)));
        frames(10);
    }
    frames(50);  // 2.5 s since the first
    EXPECT_FALSE(scene->registerWrongClick(400, ys(300)));
    // That click began the series; three more within exactly 2.0 s complete it.
    frames(64);
    EXPECT_FALSE(scene->registerWrongClick(400, ys(300)));
    EXPECT_FALSE(scene->registerWrongClick(400, ys(300)));
    EXPECT_FLOAT_EQ(g_fCaseClock, 900.0f - 4.5f);
    TVK::List<int> twoPictures(40, 303);
    EXPECT_TRUE(scene->registerWrongClick(400, twoPictures));
    EXPECT_FLOAT_EQ(g_fCaseClock, 900.0f - 4.5f - 180.0f);
    EXPECT_EQ(particlesAt(scene, 1000).size(), 2u);  // one "-3:00" per picture
    TipMode* tip = topAs<TipMode>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getText(), "Careful: wild clicking costs time.");
    EXPECT_TRUE(player.m_lTipShown.at(4));

    // The next penalty shows no tip; the clock stops at 0.
    tip->endMode();
    g_fCaseClock = 100.0f;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(scene->registerWrongClick(400, ys(300)));
    EXPECT_TRUE(scene->registerWrongClick(400, ys(300)));
    EXPECT_FLOAT_EQ(g_fCaseClock, 0.0f);
    EXPECT_EQ(app.getTopMode(), scene);
}

TEST_F(ScoringTest, AFindEndsTheSeriesOfWrongClicks)
{
    PlayScene* scene = pushScene();
    for (int i = 0; i < 3; ++i)
        scene->registerWrongClick(400, ys(300));
    scene->resetWrongClicks();
    EXPECT_FALSE(scene->registerWrongClick(400, ys(300)));
    EXPECT_FLOAT_EQ(g_fCaseClock, 900.0f);
}

TEST_F(ScoringTest, AFoundItemFliesToTheScoreWithSmokeAndLeaves)
{
    PlayScene* scene = pushScene();
    TVK::SmartPtr<Sprite> item = scene->addSprite(new Sprite("gear", 600, 400, 154));
    item->setScale(0.5f);
    scene->flyToScore(item, Point(600, 400), Point(137, 520), true);
    EXPECT_EQ(scene->flyingItem(), item.get());

    float largest = 0.0f;
    float highest = 1000.0f;
    for (int i = 0; i < 31; ++i) {  // not quite 1 s
        frames(1);
        largest = std::max(largest, item->getScaleX());
        highest = std::min(highest, item->getPosition().y);
        // Smoke and "+1" wait at the score until the item gets there.
        EXPECT_TRUE(particlesAt(scene, 151).empty());
    }
    EXPECT_NEAR(largest, 0.9f, 0.05f);
    EXPECT_LT(highest, 400.0f);
    frames(2);
    EXPECT_EQ(particlesAt(scene, 151).size(), 6u);
    frames(30);
    EXPECT_FALSE(item->getMode());
    EXPECT_NEAR(item->getPosition().x, 137.0f, 0.01f);
    EXPECT_NEAR(item->getPosition().y, 520.0f, 0.01f);
    frames(1);
    EXPECT_FALSE(scene->flyingItem());
}

TEST_F(ScoringTest, AResumedStepScoresNothingAndItsItemsVanishAtTheScore)
{
    player.getMinigameState("GT_EVIDENCE::docks");
    PlayScene* scene = pushScene();
    ASSERT_TRUE(scene->isSkipEffects());
    frames(20);
    scene->addFoundScore(100, 400, 300, 162);
    EXPECT_EQ(g_nScore, 1000);
    EXPECT_EQ(scene->getBonusPoints(), 0);

    TVK::SmartPtr<Sprite> item = scene->addSprite(new Sprite("gear", 600, 400, 154));
    scene->flyToScore(item, Point(600, 400), Point(137, 520), true);
    EXPECT_FALSE(item->isVisible());
    EXPECT_FLOAT_EQ(item->getPosition().x, 137.0f);
    EXPECT_FALSE(scene->flyingItem());
    frames(1);
    EXPECT_FALSE(item->getMode());
    EXPECT_TRUE(scene->getParticles().isEmpty());
}

TEST_F(ScoringTest, AFoundHintShowsItsTipOnceAndAddsAHint)
{
    PlayScene* scene = pushScene();
    EXPECT_EQ(scene->showHintTip(), 2);
    EXPECT_EQ(g_nHints, 3);
    TipMode* tip = topAs<TipMode>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getText(), "You found a hint.");
    tip->endMode();
    EXPECT_EQ(scene->showHintTip(), 3);
    EXPECT_EQ(app.getTopMode(), scene);
}

// A damaged profile held a score at the int32 edge: the next find wrapped it
// (signed overflow) and the case ended with nothing. Saved values are held
// within play's reach, and so is a script's base points.
TEST_F(ScoringTest, SavedValuesBeyondReachAreHeldAndAFindCannotOverflow)
{
    player.m_nScore = INT_MAX;
    player.m_nHints = INT_MAX;
    player.m_nSceneHintsUsed = INT_MAX;
    player.m_nSceneHintsFound = INT_MIN;
    player.m_nSceneBonus = INT_MIN;
    player.m_nSceneStartScore = INT_MIN;
    PlayScene* scene = pushScene();
    scene->restoreState();
    EXPECT_EQ(g_nScore, 99999999);
    EXPECT_EQ(g_nHints, 99999);
    EXPECT_EQ(scene->getHintsUsed(), 99999);
    EXPECT_EQ(scene->getHintsFound(), 0);
    EXPECT_EQ(scene->getBonusPoints(), -99999999);

    // The first find: no quick bonus; the speed share of 99999 base points
    // within the first minute is 49999.
    scene->addFoundScore(INT_MAX, 400, 300, 162);
    EXPECT_EQ(g_nScore, 99999999);
    EXPECT_EQ(scene->getBonusPoints(), -99950000);
}

}  // namespace

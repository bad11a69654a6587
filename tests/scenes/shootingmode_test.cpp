// The shooting scene: figures come and go by the window table and their
// timings, henchmen are hit one at a time until the scene ends, passers-by
// cost a minute, and only the henchmen left survive leaving the scene.
#include "shootingmode.h"

#include "scenefixture.h"

#include "dvdialogs.h"
#include "summarymode.h"

#include "animsprite.h"
#include "particle.h"
#include "timer.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

typedef ShootingMode::Character Character;

const char* const FIGURES[] = {"c16_henchman1_", "c16_henchman2_", "c16_man1_",   "c16_man2_",
                               "c16_man3_",      "c16_woman1_",    "c16_woman2_", "c16_woman3_",
                               "c16_woman4_",    "c16_woman5_",    "c16_woman6_"};
const int FIGURE_W = 60;
const int FIGURE_H = 120;

class ShootingTest : public SceneTest {
protected:
    ShootingTest()
    {
        srand(16);
        app.cachePicture("c16_henchmen_scene", 1212, 1148, Color(60, 50, 70, 255), true);
        app.cachePicture("c16_henchmen_bg", 1212, 1148);
        app.cachePicture("c16_shooting_bg_mask", 800, 600, Color(0, 0, 0, 0), true);
        for (const char* figure : FIGURES)
            for (const char* pose : {"front", "side"})
                app.cachePicture(std::string(figure) + pose, FIGURE_W, FIGURE_H, Color(120, 40, 40, 255), true);
        std::string lean = "load (0)\n";
        for (const char* seq : {"in_left", "in_right", "out_left", "out_right"})
            lean += std::string("seq ") + seq + "\nadd (0)\nadd (0)\nadd (0)\n";
        app.addFile("c16_lean.template", lean);
        player.m_lTipShown.set(47, true);
    }

    ShootingMode* open()
    {
        ShootingMode* scene = push(new ShootingMode("Henchmen", "Title", "Text", false, false, 0));
        frames(4);
        return scene;
    }
    void leave(ShootingMode* scene)
    {
        scene->onCustomMessage(PlayMode::CMD_LEAVE);
        frames(1);
        g_bQuitCase = false;
    }

    static std::vector<Character*> henchmen(ShootingMode* scene, bool activeOnly)
    {
        std::vector<Character*> found;
        for (const TVK::ListNode<Character*>* n = scene->getCharacters().getHead(); n; n = n->next)
            if (ShootingMode::isHenchman(n->value) && !n->value->pEvidence->bFound &&
                (!activeOnly || n->value->bActive))
                found.push_back(n->value);
        return found;
    }
    static bool shows(const Character* c)
    {
        return c->pEvidence->pSprite && c->pEvidence->pSprite->isVisible();
    }
    // Frames until the figure shows, then a click on it as a player's.
    void shoot(Character* c)
    {
        for (int i = 0; i < 400 && !shows(c); ++i)
            frames(1);
        ASSERT_TRUE(shows(c));
        const Point centre = c->pEvidence->rcArea.getCenter();
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }
    void shootNextHenchman(ShootingMode* scene)
    {
        const std::vector<Character*> out = henchmen(scene, true);
        ASSERT_EQ(out.size(), 1u);
        shoot(out[0]);
        ASSERT_TRUE(out[0]->pEvidence->bFound);
        frames(2);
    }
    int penaltyTexts(ShootingMode* scene)
    {
        int count = 0;
        for (const TVK::ListNode<TVK::SmartPtr<Particle>>* n = scene->getParticles().getHead(); n; n = n->next)
            count += n->value->getSprite() && n->value->getSprite()->getDepth() == 1000;
        return count;
    }
};

// The house front's openings as drawn: centre, base line, walking path and
// its shift, and the two jambs, in the picture's pixels and in list order.
TEST_F(ShootingTest, TheWindowsAreTheHouseFrontsOpenings)
{
    const int expected[][6] = {
        {90, 200, 150, 0, 63, 115},      {417, 200, 150, 0, 387, 442},    {765, 200, 150, 0, 730, 784},
        {1068, 200, 150, 0, 1029, 1083}, {126, 485, 120, 0, 97, 146},     {414, 485, 120, 0, 402, 451},
        {759, 485, 120, 0, 722, 771},    {1019, 485, 120, 0, 1002, 1050}, {33, 670, 80, 0, 10, 55},
        {104, 670, 80, 10, 99, 144},     {228, 670, 80, 0, 202, 247},     {350, 670, 115, 10, 336, 396},
        {515, 670, 120, 0, 474, 532},    {653, 670, 110, 0, 631, 690},    {786, 670, 100, 10, 766, 826},
        {950, 670, 100, 0, 918, 962},    {1050, 670, 90, 0, 1019, 1064},  {1120, 670, 90, 15, 1107, 1150},
        {62, 810, 90, -10, 37, 77},      {167, 810, 80, -10, 137, 178},   {245, 810, 90, -10, 217, 259},
        {400, 810, 90, -10, 366, 419},   {507, 810, 90, -10, 472, 524},   {656, 810, 90, 10, 641, 693},
        {783, 810, 90, -10, 747, 797},   {940, 810, 90, -20, 908, 947},   {1000, 810, 80, 10, 988, 1026},
        {1117, 810, 70, -4, 1087, 1126}, {1180, 810, 70, 8, 1170, 1200},  {385, 940, 90, 10, 375, 421},
        {495, 940, 90, 10, 486, 532},    {645, 940, 90, 10, 634, 680},    {779, 940, 90, -10, 747, 793},
        {910, 940, 80, 0, 883, 921},     {997, 940, 80, 0, 971, 1006},    {1079, 940, 80, 0, 1054, 1087},
        {1145, 940, 80, 16, 1138, 1174},
    };
    ShootingMode* scene = open();
    ASSERT_EQ(scene->getWindows().size(), 37);
    for (int i = 0; i < 37; ++i) {
        const ShootingMode::Window* w = scene->getWindows().at(i);
        const int got[6] = {w->nX, w->nY, w->nWidth, w->nSideOffset, w->nLeft, w->nRight};
        EXPECT_EQ(std::vector<int>(got, got + 6), std::vector<int>(expected[i], expected[i] + 6)) << "window " << i;
    }
}

// Every placement and every timing a figure gets, over many appearances,
// is one the window table and the phase timings allow; a mirrored figure
// mirrors its own copy, never the picture other figures share.
TEST_F(ShootingTest, FiguresStandAndTimeAsTheirWindowAndPoseSay)
{
    ShootingMode* scene = open();
    ASSERT_EQ(scene->getWindows().size(), static_cast<int32_t>(ShootingMode::WINDOW_COUNT));
    EXPECT_EQ(scene->getCharacters().size(), ShootingMode::HENCHMEN + ShootingMode::PASSERS_BY);
    std::set<int> poses;
    std::set<float> comes, stays, walks;
    for (int round = 0; round < 300; ++round) {
        Character* c = scene->getCharacters().at(ShootingMode::HENCHMEN + round % ShootingMode::PASSERS_BY);
        scene->relocateFigure(c);
        const ShootingMode::Window& w = ShootingMode::WINDOW_TABLE[c->nWindow];
        Sprite* sprite = c->pEvidence->pSprite.get();
        ASSERT_NE(sprite, nullptr);
        poses.insert(c->nPose);
        int x = w.nX;
        if (c->nPose == ShootingMode::POSE_SIDE)
            x = w.nX + w.nSideOffset + (c->nFacing == 0 ? -w.nWidth / 2 : w.nWidth / 2);
        else if (c->nPose == ShootingMode::POSE_LEAN)
            x = c->nFacing == 0 ? w.nLeft - 16 : w.nRight + 16;
        const int sx = 187 + x / 2;
        const int sy = 20 + w.nY / 2;
        ASSERT_EQ(static_cast<int>(sprite->getPosition().x), sx) << "pose " << c->nPose << " window " << c->nWindow;
        ASSERT_EQ(static_cast<int>(sprite->getPosition().y), sy);
        EXPECT_EQ(c->pEvidence->rcArea, Rect(sx - 10, sy - 30, sx + 20, sy + 10));
        EXPECT_EQ(c->nPhase, ShootingMode::PHASE_IN);
        const float period = c->pTimer->getPeriod();
        (c->nPose == ShootingMode::POSE_SIDE ? walks : comes).insert(period);
        scene->startPhase(c, ShootingMode::PHASE_STAY);
        if (c->nPose != ShootingMode::POSE_SIDE)
            stays.insert(c->pTimer->getPeriod());
    }
    EXPECT_EQ(poses, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(comes, (std::set<float>{0.3f, 0.5f}));
    EXPECT_EQ(stays, (std::set<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(walks, (std::set<float>{1, 2, 3, 4, 5, 6}));
    for (const char* figure : FIGURES) {
        const TVK::SmartPtr<Image> shared = app.getImage((std::string(figure) + "side").c_str());
        EXPECT_EQ(shared->getHotspotX(), 0) << figure;
        EXPECT_EQ(shared->getPictureRect(), Rect(0, 0, FIGURE_W, FIGURE_H)) << figure;
    }
}

// A figure rising behind the sill shows its top rows, standing on the line;
// a frame longer than the rise ends it exactly, with the whole picture and
// the timer no further than its end.
TEST_F(ShootingTest, ARisingFigureShowsItsTopRowsAndALongFrameEndsTheRise)
{
    ShootingMode* scene = open();
    Character* c = scene->getCharacters().at(ShootingMode::HENCHMEN);
    for (int i = 0; i < 100 && c->nPose != ShootingMode::POSE_FRONT; ++i)
        scene->relocateFigure(c);
    ASSERT_EQ(c->nPose, ShootingMode::POSE_FRONT);
    c->pTimer->setPeriod(0.5f, true);
    EXPECT_FALSE(shows(c));
    frames(8);  // a quarter of a second: half the rows
    ASSERT_TRUE(shows(c));
    EXPECT_EQ(c->pEvidence->pSprite->getImage()->getHeight(), FIGURE_H / 2);
    EXPECT_EQ(c->pEvidence->pSprite->getImage()->getHotspotY(), FIGURE_H / 2 - 1);
    app.updateModes(2.0f);
    EXPECT_EQ(c->nPhase, ShootingMode::PHASE_STAY);
    EXPECT_EQ(c->pEvidence->pSprite->getImage()->getHeight(), FIGURE_H);

    // A leaning figure's entrance is paced by its pictures, which take a
    // little longer than its timer at this frame rate: the timer waits at
    // its end rather than running past it.
    for (int i = 0; i < 100 && c->nPose != ShootingMode::POSE_LEAN; ++i)
        scene->relocateFigure(c);
    ASSERT_EQ(c->nPose, ShootingMode::POSE_LEAN);
    while (c->nPose == ShootingMode::POSE_LEAN && c->nPhase == ShootingMode::PHASE_IN) {
        ASSERT_LE(c->pTimer->getProgress(), 1.0f);
        frames(1);
    }
}

// Hunts a figure that can be hit while it is out of sight between two
// appearances.
TEST_F(ShootingTest, AFigureBetweenAppearancesCannotBeHit)
{
    ShootingMode* scene = open();
    Character* c = henchmen(scene, true).at(0);
    c->nPose = ShootingMode::POSE_FRONT;
    scene->startPhase(c, ShootingMode::PHASE_IN);
    ASSERT_FALSE(shows(c));
    const int score = g_nScore;
    audio->played.clear();
    scene->onEvidenceFound(c->pEvidence);
    EXPECT_FALSE(c->pEvidence->bFound);
    EXPECT_EQ(scene->getNormalLeft(), ShootingMode::HENCHMEN);
    EXPECT_EQ(g_nScore, score);
    EXPECT_TRUE(audio->played.empty());
}

// One henchman at a time: each hit scores and sends the next; after the
// eleventh exactly one is left and out, and the twelfth ends the scene four
// seconds later with its summary.
TEST_F(ShootingTest, TwelveHitsEndTheSceneOneHenchmanAtATime)
{
    ShootingMode* scene = open();
    EXPECT_EQ(scene->getGameType(), "GT_SHOOTING");
    EXPECT_EQ(scene->getStepKey(), "GT_EVIDENCE::Henchmen");
    const int score = g_nScore;
    for (int hit = 1; hit <= 11; ++hit) {
        shootNextHenchman(scene);
        EXPECT_EQ(scene->getNormalLeft(), 12 - hit);
    }
    EXPECT_GE(g_nScore, score + 11 * 100 / 2);
    EXPECT_EQ(henchmen(scene, false).size(), 1u);
    EXPECT_EQ(henchmen(scene, true).size(), 1u);
    EXPECT_EQ(scene->getTags().first()->pLabel->getText(), "Shootingmode_Henchman");

    audio->played.clear();
    shootNextHenchman(scene);
    EXPECT_EQ(scene->getNormalLeft(), 0);
    EXPECT_FALSE(scene->getClock()->isRunning());
    EXPECT_TRUE(henchmen(scene, true).empty());
    frames(120);
    EXPECT_EQ(audio->plays(&app, "sfx_mini_game_won"), 0);
    frames(8);
    EXPECT_EQ(audio->plays(&app, "sfx_mini_game_won"), 1);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

// A passer-by hit costs a minute, shown as "-1:00", and stays in play; the
// clock goes no lower than 0, and the time-out follows.
TEST_F(ShootingTest, HittingAPasserByCostsAMinuteDownToTheTimeOut)
{
    const struct {
        float before, after;
    } cases[] = {{900.0f, 840.0f}, {30.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        player.clearMinigameStates();
        g_fCaseClock = c.before;
        ShootingMode* scene = open();
        Character* passerBy = scene->getCharacters().at(ShootingMode::HENCHMEN);
        while (!shows(passerBy))
            frames(1);
        const float clock = g_fCaseClock;
        scene->onEvidenceFound(passerBy->pEvidence);
        EXPECT_FLOAT_EQ(g_fCaseClock, c.after > 0 ? clock - 60.0f : 0.0f);
        EXPECT_EQ(penaltyTexts(scene), 1);
        EXPECT_FALSE(passerBy->pEvidence->bFound);
        EXPECT_EQ(scene->getNormalLeft(), ShootingMode::HENCHMEN);
        frames(2);
        if (c.after == 0.0f) {
            EXPECT_NE(topAs<DVDlgOutOfTime>(), nullptr);
        } else {
            EXPECT_EQ(app.getTopMode(), scene);
            EXPECT_TRUE(passerBy->bActive);
        }
        while (app.getTopMode() != below)
            app.getTopMode()->endMode();
    }
}

// Hunts a window freed before the next is taken: the figure could come
// back where it just went.
TEST_F(ShootingTest, ARelocatedFigureNeverReturnsToTheWindowItLeft)
{
    ShootingMode* scene = open();
    Character* c = henchmen(scene, true).at(0);
    for (int round = 0; round < 30; ++round) {
        const int32_t left = c->nWindow;
        const int32_t other = (left + 1 + round) % ShootingMode::WINDOW_COUNT;
        for (int32_t i = 0; i < ShootingMode::WINDOW_COUNT; ++i)
            scene->getWindows().at(i)->bOccupied = i != other;
        scene->relocateFigure(c);
        ASSERT_EQ(c->nWindow, other);
        EXPECT_FALSE(scene->getWindows().at(left)->bOccupied);
    }
}

// Only the henchmen left are kept. Leaving with none left (during the last
// seconds) used to bring back a scene with nothing to hit and no end; a
// damaged count is kept within the twelve.
TEST_F(ShootingTest, ComingBackStartsWithTheHenchmenLeft)
{
    ShootingMode* scene = open();
    for (int hit = 0; hit < 5; ++hit)
        shootNextHenchman(scene);
    leave(scene);
    ASSERT_EQ(app.getTopMode(), below);
    MinigameState* state = player.getMinigameState("GT_EVIDENCE::Henchmen");
    ASSERT_EQ(state->m_lValues.size(), 1);
    EXPECT_EQ(state->m_lValues.first(), 7);

    const struct {
        int saved, left;
    } cases[] = {{7, 7}, {40, 12}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        state->clear();
        state->m_lValues.append(c.saved);
        audio->played.clear();
        ShootingMode* again = open();
        EXPECT_EQ(again->getNormalLeft(), c.left);
        EXPECT_EQ(henchmen(again, false).size(), static_cast<size_t>(c.left));
        EXPECT_EQ(henchmen(again, true).size(), c.left > 0 ? 1u : 0u);
        if (c.left == 0) {
            EXPECT_EQ(audio->plays(&app, "sfx_mini_game_won"), 1);
            EXPECT_NE(topAs<SummaryMode>(), nullptr);
            app.getTopMode()->endMode();
            EXPECT_EQ(app.getTopMode(), below);
        } else {
            leave(again);
        }
    }
}

}  // namespace

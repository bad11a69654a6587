// What the suspects scene keeps between visits and how it starts: the saved
// arrangement and swap count, damaged saved states, a start shuffle that
// cannot avoid placed suspects, and the item pictures' placement.
#include "lineupmode.h"

#include "lineupfixture.h"

#include "dvplayer.h"
#include "helptipmode.h"

#include "tvk2/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

namespace {

const char* const STEP_KEY = "GT_SUSPECTS::01";

class LineupStateTest : public LineupTest {
protected:
    void leave(SuspectsMode* scene)
    {
        closePopups(scene);
        scene->onCustomMessage(PlayMode::CMD_LEAVE);
        frames(1);
        ASSERT_EQ(app.getTopMode(), below);
    }
    void swapFirstTwo(SuspectsMode* scene)
    {
        clickSuspect(scene->getGridSuspects().at(0));
        clickSuspect(scene->getGridSuspects().at(1));
        frames(12);
    }
    int logCount(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : log.lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(LineupStateTest, LeavingAndComingBackRestoresTheArrangementAndReplaysWithoutPoints)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    swapFirstTwo(scene);
    const std::vector<std::string> arranged = order(scene);
    leave(scene);
    const MinigameState* saved = player.getMinigameState(STEP_KEY);
    EXPECT_EQ(saved->m_lStrings.size(), 6);
    // Six cells, then the swap count.
    EXPECT_EQ(saved->m_lValues.size(), 7);
    EXPECT_EQ(saved->m_lValues.at(4), 256 + 1);
    EXPECT_EQ(player.m_nSuspectMoves, 1);

    SuspectsMode* again = openLineup();
    EXPECT_EQ(order(again), arranged);
    EXPECT_EQ(again->getSwapCount(), 1);
    // The headers come at once on a visit that replays.
    frames(1);
    EXPECT_EQ(again->getState(), SuspectsMode::STATE_ARRANGING);
    EXPECT_FALSE(again->isSkipEffects());

    // Solved and left in the ruling-out phase: the next visit skips the
    // points it already gave.
    solveGrid(again);
    ASSERT_TRUE(runTo(again, SuspectsMode::STATE_MEMORISE));
    const int score = g_nScore;
    leave(again);
    audio->played.clear();
    SuspectsMode* third = openLineup();
    EXPECT_TRUE(third->isGridSolved());
    ASSERT_TRUE(runTo(third, SuspectsMode::STATE_MEMORISE));
    EXPECT_EQ(g_nScore, score);
    EXPECT_EQ(audio->plays(&app, "sfx_foundclue"), 0);
}

// Hunts one swap count shared by every suspects scene of the profile.
TEST_F(LineupStateTest, EachSceneKeepsItsOwnSwapCount)
{
    SuspectsMode* first = openLineup(standardScript(), "01");
    ASSERT_TRUE(runTo(first, SuspectsMode::STATE_ARRANGING));
    swapFirstTwo(first);
    leave(first);
    SuspectsMode* second = openLineup(standardScript(), "02");
    ASSERT_TRUE(runTo(second, SuspectsMode::STATE_ARRANGING));
    for (int i = 0; i < 3; ++i)
        swapFirstTwo(second);
    leave(second);
    EXPECT_EQ(player.m_nSuspectMoves, 3);
    EXPECT_EQ(openLineup(standardScript(), "01")->getSwapCount(), 1);
}

// Hunts a restore that trusts the profile: an unknown id crashed, and bad
// cells ended the program on the grid's own check.
TEST_F(LineupStateTest, ADamagedSavedArrangementIsIgnoredAndTheSceneShuffles)
{
    struct Case {
        std::vector<std::string> ids;
        std::vector<int> cells;
        const char* problem;
    };
    const std::vector<std::string> ids = {id(1), id(2), id(3), id(4), id(5), id(6)};
    std::vector<std::string> unknown = ids;
    unknown[2] = "c09_s01";
    std::vector<std::string> twice = ids;
    twice[2] = id(1);
    const Case cases[] = {
        {unknown, {0, 1, 2, 256, 257, 258}, "no suspect \"c09_s01\""},
        {twice, {0, 1, 2, 256, 257, 258}, "twice"},
        {ids, {0, 1, 2, 256, 257, 3}, "outside the grid"},
        {ids, {0, 1, 2, 256, 257, 257}, "taken twice"},
        {ids, {0, 1, -4, 256, 257, 258}, "outside the grid"},
        {std::vector<std::string>(ids.begin(), ids.begin() + 5), {0, 1, 2, 256, 257}, "for 6 suspects"},
    };
    for (const Case& c : cases) {
        MinigameState* state = player.getMinigameState(STEP_KEY);
        state->clear();
        for (const std::string& s : c.ids)
            state->m_lStrings.append(s.c_str());
        for (int v : c.cells)
            state->m_lValues.append(v);
        const int before = logCount(c.problem);
        SuspectsMode* scene = openLineup();
        EXPECT_TRUE(logMentions("saved arrangement under \"GT_SUSPECTS::01\" ignored")) << c.problem;
        EXPECT_GT(logCount(c.problem), before) << c.problem;
        EXPECT_EQ(scene->countPlacedSuspects(), 0) << c.problem;
        EXPECT_EQ(scene->getGridSuspects().size(), 6);
        ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
        leave(scene);
    }
}

// Hunts the start shuffle that looped for ever when one suspect fits every
// cell.
TEST_F(LineupStateTest, AStartThatCannotAvoidPlacedSuspectsKeepsTheFewest)
{
    std::string script = standardScript();
    script.replace(script.find("c01_s01 hat tall"), 16, "c01_s01 hat cane glasses tall short");
    SuspectsMode* scene = openLineup(script);
    EXPECT_EQ(scene->countPlacedSuspects(), 1);
    EXPECT_TRUE(logMentions("no start with every suspect out of place"));
}

TEST_F(LineupStateTest, TheStartIsTheSameOnEveryVisitOfTheProfile)
{
    SuspectsMode* scene = openLineup();
    const std::vector<std::string> first = order(scene);
    const TVK::List<TVK::String> columns = scene->getCategories(SuspectsMode::AXIS_COLUMNS);
    leave(scene);
    // Without a usable arrangement the scene shuffles again, from the same
    // seed.
    player.getMinigameState(STEP_KEY)->clear();
    SuspectsMode* again = openLineup();
    EXPECT_EQ(order(again), first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again->getCategories(SuspectsMode::AXIS_COLUMNS).at(i), columns.at(i));
}

// The headers' order comes from the profile's seed for the scene: five
// exchanges of two drawn places for the columns, then five for the rows.
TEST_F(LineupStateTest, TheHeaderOrderFollowsTheProfilesSeed)
{
    player.getMinigameState("01")->m_nSeed = 4242;
    std::vector<std::string> columns = {"hat", "cane", "glasses"};
    std::vector<std::string> rows = {"tall", "short"};
    TVK::Random random;
    random.seed(4242);
    for (std::vector<std::string>* axis : {&columns, &rows})
        for (int i = 0; i < 5; ++i) {
            const int a = random.nextInt(0, static_cast<int>(axis->size()) - 1);
            const int b = random.nextInt(0, static_cast<int>(axis->size()) - 1);
            std::swap((*axis)[a], (*axis)[b]);
        }
    SuspectsMode* scene = openLineup();
    for (int axis = 0; axis < 2; ++axis) {
        const std::vector<std::string>& expected = axis == SuspectsMode::AXIS_COLUMNS ? columns : rows;
        std::string got, names, wanted, wantedNames;
        for (size_t i = 0; i < expected.size(); ++i) {
            got += std::string(scene->getCategories(axis).at(static_cast<int>(i)).c_str()) + " ";
            names += std::string(scene->getCategoryNames(axis).at(static_cast<int>(i)).c_str()) + " ";
            wanted += expected[i] + " ";
            // The names travel with their categories: "hat" is shown "Hat".
            wantedNames += char(toupper(expected[i][0])) + expected[i].substr(1) + " ";
        }
        EXPECT_EQ(got, wanted) << "axis " << axis;
        EXPECT_EQ(names, wantedNames) << "axis " << axis;
    }
}

// For the ruling-out the suspects of a 3 x 2 grid stand at x 310, 480 and
// 650 and y 180 and 400, their items 110 pixels higher; an item's text shows
// 25 pixels right of and 15 below the pointer, never past x 795.
TEST_F(LineupStateTest, ItemsStandInTheirLayoutAndShowTheirTexts)
{
    std::string texts;
    for (int i = 1; i <= 6; ++i)
        texts += id(i) + "_a The long-lost belonging of suspect " + id(i) + "\n";
    app.addFile("evidence-items.txt", texts);
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    solveGrid(scene);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_MEMORISE));
    closePopups(scene);
    frames(40);
    const int xs[] = {310, 480, 650};
    const int ys[] = {180, 400};
    for (int k = 0; k < 6; ++k) {
        const SMSuspect* s = scene->getGridSuspects().at(k);
        SCOPED_TRACE(s->id.c_str());
        EXPECT_EQ(s->pPortrait->getPosition(), Point(xs[k % 3], ys[k / 3]));
        EXPECT_EQ(s->pMagnifier->getPosition(), Point(xs[k % 3], ys[k / 3] - 110));
        EXPECT_EQ(s->pItem->getBounds().left, xs[k % 3]);
        EXPECT_EQ(s->pItem->getBounds().top, ys[k / 3] - 110);
    }
    for (int k : {0, 2}) {
        const SMSuspect* s = scene->getGridSuspects().at(k);
        SCOPED_TRACE(s->id.c_str());
        const int x = xs[k] + 10;
        const int y = 180 - 110 + 10;
        input.moveTo(x, y);
        const TVK::SmartPtr<Label> tip = scene->getItemTooltip();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->getText(), "The long-lost belonging of suspect " + s->id);
        EXPECT_EQ(static_cast<int>(tip->getPosition().y), y + 15);
        if (k == 0)
            EXPECT_EQ(static_cast<int>(tip->getPosition().x), x + 25);
        else
            EXPECT_EQ(static_cast<int>(tip->getPosition().x) + tip->getWidth(), 795);
    }
    input.moveTo(480, 560);
    EXPECT_FALSE(scene->getItemTooltip());
}

// Hunts a hot spot computed from the picture rectangle, which moves with the
// hot spot: a picture shared by two items, or placed twice, drifted.
TEST_F(LineupStateTest, ItemsSharingAPictureSitOnTheirMagnifiers)
{
    std::string script = standardScript();
    script.replace(script.find("items c01_s06_a"), 15, "items c01_s01_a");
    SuspectsMode* scene = openLineup(script);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    solveGrid(scene);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_MEMORISE));
    frames(40);
    for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next) {
        const Rect bounds = n->value->pItem->getBounds();
        const Point at = n->value->pMagnifier->getPosition();
        EXPECT_EQ(bounds.left, static_cast<int>(at.x)) << n->value->id.c_str();
        EXPECT_EQ(bounds.top, static_cast<int>(at.y)) << n->value->id.c_str();
    }
}

// The tutorial suspect is found whatever the letter case of its id, and a
// missing item picture shows a placeholder instead of ending the game.
TEST_F(LineupStateTest, TheEliminationTutorialTakesItsSuspectInAnyCase)
{
    player.m_lTipShown.set(13, false);
    std::string script = standardScript();
    for (size_t at = script.find("c01_s03"); at != std::string::npos; at = script.find("c01_s03", at + 1))
        script.replace(at, 7, "C01_S03");
    SuspectsMode* scene = openLineup(script);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    solveGrid(scene);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_MEMORISE));
    frames(40);
    pressContinue(scene);
    for (int i = 0; i < 200 && !topAs<HelpTipMode>(); ++i)
        frames(1);
    ASSERT_NE(topAs<HelpTipMode>(), nullptr);
    EXPECT_EQ(scene->getPartner()->id, "C01_S03");
    EXPECT_TRUE(player.m_lTipShown.at(13));
}

TEST_F(LineupStateTest, AMissingItemPictureShowsAPlaceholder)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    solveGrid(scene);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_MEMORISE));
    frames(40);
    pressContinue(scene);
    // Two innocents of six remaining take the most alike item, "_d", which
    // the fixture leaves out.
    while (scene->remainingInnocents().size() > 2) {
        ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_PICK));
        clickSuspect(scene->getPartner());
    }
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_PICK));
    TVK::SmartPtr<Image> placeholder = scene->getPartner()->pItem->getImage();
    EXPECT_EQ(placeholder->getWidth(), 60);
    placeholder->lock();
    EXPECT_EQ(placeholder->getPixel(1, 1), Color(255, 255, 255, 255));
    placeholder->unlock();
}

// A swap count and a score saved at the int32 edge: the next swap, and the
// points of the solved grid, wrapped (signed overflow).
TEST_F(LineupStateTest, ASavedSwapCountAndScoreBeyondReachAreHeld)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    leave(scene);
    MinigameState* saved = player.getMinigameState(STEP_KEY);
    ASSERT_EQ(saved->m_lValues.size(), 7);
    saved->m_lValues.set(6, INT_MAX);
    player.m_nScore = INT_MAX;

    SuspectsMode* again = openLineup();
    EXPECT_EQ(again->getSwapCount(), 99999);
    EXPECT_EQ(g_nScore, 99999999);
    ASSERT_TRUE(runTo(again, SuspectsMode::STATE_ARRANGING));
    swapFirstTwo(again);
    EXPECT_EQ(again->getSwapCount(), 99999);
    solveGrid(again);
    ASSERT_TRUE(runTo(again, SuspectsMode::STATE_MEMORISE));
    EXPECT_EQ(g_nScore, 99999999);
}

}  // namespace

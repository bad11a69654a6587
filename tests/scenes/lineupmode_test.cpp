// The suspects scene played through its input: the grid's rules and points,
// the arranging, hints in every state, the time-out, and the ruling-out turns
// down to the culprit and the summary.
#include "lineupmode.h"

#include "lineupfixture.h"

#include "dvdialogs.h"
#include "helptipmode.h"
#include "summarymode.h"

#include "keycodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SuspectsModeTest = LineupTest;

// In these cases neighbouring columns lie 140 apart and rows 180 apart, and the first column sits
// 30 further left with four columns (300) than with three (330).
TEST(SuspectsModeRules, GridPositionsByGridSize)
{
    struct Case {
        int columns, rows, column, row, x, y;
    };
    const Case cases[] = {{3, 3, 0, 0, 330, 150}, {3, 3, 2, 2, 610, 510}, {4, 2, 0, 0, 300, 200},
                          {4, 2, 3, 1, 720, 380}, {3, 4, 1, 3, 470, 740}};
    for (const Case& c : cases) {
        const Point p = SuspectsMode::gridPosition(c.columns, c.rows, c.column, c.row);
        EXPECT_EQ(static_cast<int>(p.x), c.x) << c.columns << "x" << c.rows;
        EXPECT_EQ(static_cast<int>(p.y), c.y) << c.columns << "x" << c.rows;
    }
}

// With a base of 250 the bonus is 25 for any count up to n - 1 = 10 swaps, then falls in steps
// through 12 and 6 to 0 at 15, goes negative down to -25 at 19 and 20, and is 0 again from 21
// swaps on.
TEST(SuspectsModeRules, MoveBonusFallsWithSwapsAboveTheLeast)
{
    // n = 11: ratio = (s - 10) / 10.
    struct Case {
        int swaps, bonus;
    };
    const Case cases[] = {{0, 25},  {10, 25}, {11, 12}, {12, 12}, {13, 6},   {14, 6},  {15, 0},
                          {16, -6}, {17, -12}, {18, -12}, {19, -25}, {20, -25}, {21, 0}, {40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SuspectsMode::moveBonus(250, 11, c.swaps), c.bonus) << c.swaps << " swaps";
}

// The expected difficulty is 3 for one to three innocents of nine, 2 for four to six and 1 for
// seven or eight; index 0 of the table is never read.
TEST(SuspectsModeRules, DifficultyAndPickPoints)
{
    const int expected[9] = {0, 3, 3, 3, 2, 2, 2, 1, 1};
    for (int q = 1; q <= 8; ++q)
        EXPECT_EQ(SuspectsMode::difficulty(q, 9), expected[q]) << q << " innocents";
    // These cases follow (innocents - wrong picks + 1) x 50 + 100, for example (5 - 0 + 1) x 50 +
    // 100 = 400 and (0 - 0 + 1) x 50 + 100 = 150, while five innocents with seven wrong picks
    // would give 50 and are expected to give 100, so 100 is the least a pick earns.
    EXPECT_EQ(SuspectsMode::pickPoints(5, 0), 400);
    EXPECT_EQ(SuspectsMode::pickPoints(5, 7), 100);
    EXPECT_EQ(SuspectsMode::pickPoints(0, 0), 150);
    EXPECT_EQ(SuspectsMode::pickPoints(3, SuspectsMode::HINT_WRONG_PICKS), 100);
}

TEST_F(SuspectsModeTest, SelectingSwappingAndDeselectingByClicks)
{
    SuspectsMode* scene = openLineup();
    EXPECT_EQ(scene->countPlacedSuspects(), 0);
    // Clicks while the headers appear do nothing.
    clickSuspect(scene->getGridSuspects().at(0));
    EXPECT_EQ(scene->getSelected(), nullptr);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    // Reaching the arranging state means every header on both axes has been revealed.
    for (int axis = 0; axis < 2; ++axis)
        for (const TVK::ListNode<bool>* n = scene->getRevealed(axis).getHead(); n; n = n->next)
            EXPECT_TRUE(n->value);

    SMSuspect* a = scene->getGridSuspects().at(0);
    SMSuspect* b = scene->getGridSuspects().at(1);
    clickSuspect(a);
    EXPECT_EQ(scene->getSelected(), a);
    ASSERT_TRUE(scene->getClueLabel(0));
    EXPECT_EQ(scene->getClueLabel(0)->getText(), "Clue of " + a->id);
    // The label's bottom edge, not its top, is what the test pins, so a taller clue text must grow
    // upward.
    EXPECT_EQ(scene->getClueLabel(0)->getY() + scene->getClueLabel(0)->getHeight(), 475);
    // A right click on any suspect clears the selection rather than selecting the one clicked.
    clickSuspect(b, SdlInput::RIGHT);
    EXPECT_EQ(scene->getSelected(), nullptr);
    // Clicking the selected suspect a second time deselects it.
    clickSuspect(a);
    clickSuspect(a);
    EXPECT_EQ(scene->getSelected(), nullptr);

    // A swap, with both clues shown, the partner's above.
    clickSuspect(a);
    clickSuspect(b);
    EXPECT_EQ(scene->getPartner(), b);
    EXPECT_EQ(scene->getSwapCount(), 1);
    ASSERT_TRUE(scene->getClueLabel(1));
    EXPECT_LT(scene->getClueLabel(1)->getY(), scene->getClueLabel(0)->getY());
    // Clicks while it plays are ignored.
    clickSuspect(scene->getGridSuspects().at(2));
    EXPECT_EQ(scene->getSwapCount(), 1);
    // Twelve frames are enough for the swap to finish; the partner is cleared only once it has.
    frames(12);
    EXPECT_EQ(scene->getPartner(), nullptr);
    EXPECT_EQ(scene->getGridSuspects().at(0), b);
    EXPECT_EQ(scene->getGridSuspects().at(1), a);
    // nPos[0] is the column the suspect now stands in, and its portrait has moved to that cell's
    // grid position.
    EXPECT_EQ(a->nPos[0], 1);
    EXPECT_EQ(a->pPortrait->getPosition(), scene->gridPosition(1, 0));
    // The card is that of the suspect the pointer rests on once the swap
    // ends, though the pointer moved while it played.
    EXPECT_EQ(scene->getInstructionImage()->getImage(), scene->getGridSuspects().at(2)->pCard);
}

TEST_F(SuspectsModeTest, MisplacedSuspectsGreyUntilThePointerRestsOnThem)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    // No one starts in a right place, so everyone stands under a wrong
    // header once all are shown.
    for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next)
        EXPECT_EQ(n->value->pPortrait->getImage(), app.getImage((n->value->id + "_ds").c_str())) << n->value->id.c_str();
    // Hovering a greyed suspect shows its normal portrait and its card in the instruction image.
    SMSuspect* hovered = scene->getGridSuspects().at(4);
    input.moveTo(hovered->pPortrait->getX(), hovered->pPortrait->getY());
    EXPECT_EQ(hovered->pPortrait->getImage(), app.getImage(hovered->id));
    EXPECT_EQ(scene->getInstructionImage()->getImage(), hovered->pCard);
    // A wrong marker shows on an axis exactly when the hovered suspect lacks the category of the
    // header it stands under.
    int marked = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const TVK::String category = scene->getCategories(axis).at(hovered->nPos[axis]);
        const bool shown = scene->getWrongMarkers(axis).at(hovered->nPos[axis])->isVisible();
        EXPECT_EQ(shown, !hovered->hasAttribute(category)) << "axis " << axis;
        marked += shown ? 1 : 0;
    }
    // At least one marker must show, since no suspect starts in a place where it fits.
    EXPECT_GE(marked, 1);
    // A point with no suspect under it greys the portrait again and brings back the instructions
    // image.
    input.moveTo(700, 580);
    EXPECT_EQ(hovered->pPortrait->getImage(), app.getImage((hovered->id + "_ds").c_str()));
    EXPECT_EQ(scene->getInstructionImage()->getImage(), scene->getInstructionsImage());
}

TEST_F(SuspectsModeTest, ASwapThatPlacesMoreSoundsRight)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    // First a swap after which neither suspect fits: no sound.
    int other = 1;
    while (belongsAt(scene, 0) == scene->getGridSuspects().at(other) ||
           belongsAt(scene, other) == scene->getGridSuspects().at(0))
        ++other;
    clickSuspect(scene->getGridSuspects().at(0));
    clickSuspect(scene->getGridSuspects().at(other));
    frames(12);
    ASSERT_EQ(scene->getPartner(), nullptr);
    EXPECT_EQ(scene->countPlacedSuspects(), 0);
    EXPECT_EQ(audio->plays(&app, "sfx_suspect_right"), 0);
    // Bring the suspect that belongs at cell 0 there.
    SMSuspect* wanted = belongsAt(scene, 0);
    clickSuspect(scene->getGridSuspects().at(0));
    clickSuspect(wanted);
    frames(12);
    // Only the second swap places someone, and it sounds once.
    EXPECT_EQ(audio->plays(&app, "sfx_suspect_right"), 1);
    EXPECT_GE(scene->countPlacedSuspects(), 1);
}

TEST_F(SuspectsModeTest, PlayingThroughReachesTheCulpritAndTheSummary)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    const int score = g_nScore;
    const int swaps = solveGrid(scene);
    EXPECT_TRUE(scene->isGridSolved());
    EXPECT_EQ(scene->getSwapCount(), swaps);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_PAUSE));
    // Each suspect: 250, the move bonus and the first minute's half.
    const int each = 250 + SuspectsMode::moveBonus(250, 6, swaps) + 125;
    EXPECT_EQ(g_nScore - score, 6 * each);
    EXPECT_EQ(scene->getBonusPoints(), 6 * (each - 250));
    // One clue sound for each of the six placed suspects.
    EXPECT_EQ(audio->plays(&app, "sfx_foundclue"), 6);

    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_MEMORISE));
    EXPECT_EQ(scene->getGameType(), "GT_ELIMINATION");
    EXPECT_EQ(scene->getStepKey(), "GT_SUSPECTS::01");
    for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next) {
        ASSERT_TRUE(n->value->pItem);
        ASSERT_TRUE(n->value->pMagnifier);
    }
    frames(40);
    pressContinue(scene);
    // Continue leaves the memorise state for the change and takes its button away.
    EXPECT_EQ(scene->getState(), SuspectsMode::STATE_CHANGE);
    EXPECT_FALSE(scene->getContinueButton());

    // First turn: five innocents of six change to the very different item.
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_PICK));
    // During a pick turn the partner is the suspect whose item changed, never the culprit.
    SMSuspect* changed = scene->getPartner();
    ASSERT_NE(changed, nullptr);
    EXPECT_FALSE(changed->bCulprit);
    // The changed item shows the suspect's "_b" picture.
    EXPECT_EQ(changed->pItem->getImage().get(), app.getImage((changed->id + "_b").c_str()).get());
    SMSuspect* other = nullptr;
    for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n && !other; n = n->next)
        if (n->value != changed)
            other = n->value;
    // Wrong picks while the wrong-pick voice still speaks count once.
    audio->holdChannel = true;
    // With the channel held, a played voice keeps playing set; clearing it stands for the voice
    // having ended, so the next wrong pick counts again.
    audio->playing = false;
    for (int i = 0; i < 3; ++i)
        clickSuspect(other);
    EXPECT_EQ(scene->getWrongPicks(), 1);
    // A wrong pick greys the picked portrait to half brightness.
    EXPECT_EQ(other->pPortrait->getColor(), Color(128, 128, 128, 255));
    audio->playing = false;
    clickSuspect(other);
    EXPECT_EQ(scene->getWrongPicks(), 2);
    audio->holdChannel = false;
    const int beforePick = g_nScore;
    clickSuspect(changed);
    EXPECT_TRUE(changed->bRuledOut);
    // Four innocents left, two wrong picks: (4 - 2 + 1) x 50 + 100.
    EXPECT_EQ(g_nScore - beforePick, 250);

    ruleOutAll(scene);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_END));
    SMSuspect* culprit = scene->findCulprit();
    // The culprit's portrait is moved to a fixed point once all others are ruled out.
    EXPECT_EQ(culprit->pPortrait->getPosition(), Point(482.0f, 310.0f));
    EXPECT_EQ(audio->plays(&app, "sfx_culprit_reveal"), 1);
    // The clock stopped at the reveal.
    const float clock = g_fCaseClock;
    frames(20);
    EXPECT_EQ(g_fCaseClock, clock);
    // Three seconds after the reveal's turn the summary follows.
    frames(75);
    EXPECT_EQ(topAs<SummaryMode>(), nullptr);
    frames(2);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

TEST_F(SuspectsModeTest, HintsAreSpentOnlyWhereTheyRevealSomething)
{
    SuspectsMode* scene = openLineup();
    const int hints = g_nHints;
    // A hint asked for before arranging begins costs nothing.
    scene->onCustomMessage(PlayMode::CMD_HINT);
    EXPECT_EQ(g_nHints, hints) << "while the headers appear";

    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    scene->onCustomMessage(PlayMode::CMD_HINT);
    // A hint in the arranging state costs one, selects a suspect not yet placed and shows one hint
    // marker on each axis.
    EXPECT_EQ(g_nHints, hints - 1);
    ASSERT_NE(scene->getSelected(), nullptr);
    EXPECT_FALSE(scene->isPlaced(scene->getSelected()));
    int shown = 0;
    for (int axis = 0; axis < 2; ++axis)
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = scene->getHintMarkers(axis).getHead(); n; n = n->next)
            shown += n->value->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);

    g_nHints = 5;
    // A right click on an empty point clears the hint's selection before the grid is solved.
    input.click(700, 560, SdlInput::RIGHT);
    EXPECT_EQ(scene->getSelected(), nullptr);
    solveGrid(scene);
    // showHint refuses in the clue-points, pause and memorise states, so no hint is spent there.
    for (int state : {SuspectsMode::STATE_CLUE_POINTS, SuspectsMode::STATE_PAUSE, SuspectsMode::STATE_MEMORISE}) {
        ASSERT_TRUE(runTo(scene, state));
        EXPECT_FALSE(scene->showHint()) << "state " << state;
    }
    frames(40);
    pressContinue(scene);
    EXPECT_FALSE(scene->showHint()) << "while a turn changes";
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_PICK));
    const int score = g_nScore;
    // A hint in the pick state costs one and charges the wrong picks a hint is worth, so the right
    // pick after it earns only the 100 floor.
    scene->onCustomMessage(PlayMode::CMD_HINT);
    EXPECT_EQ(g_nHints, 4);
    EXPECT_EQ(scene->getWrongPicks(), SuspectsMode::HINT_WRONG_PICKS);
    clickSuspect(scene->getPartner());
    EXPECT_EQ(g_nScore - score, 100);
}

// A script whose suspects fit no cell leaves the hint nothing to show.
TEST_F(SuspectsModeTest, AHintWithNothingToPointAtIsKept)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    // No suspect fits a row any more: a script cannot say so, as the reader
    // refuses a grid that cannot be solved.
    for (int i = 1; i <= 6; ++i) {
        // The attributes are edited after the script was read, so the reader's check for a
        // solvable grid does not stop it.
        TVK::List<TVK::String>& words = scene->findSuspect(id(i).c_str())->lAttributes;
        for (const char* row : {"tall", "short"})
            if (words.indexOf(row) >= 0)
                words.set(words.indexOf(row), "nowhere");
    }
    const int hints = g_nHints;
    scene->onCustomMessage(PlayMode::CMD_HINT);
    // No cell can be pointed at, so the hint is not spent and nothing is selected.
    EXPECT_EQ(g_nHints, hints);
    EXPECT_EQ(scene->getSelected(), nullptr);
}

TEST_F(SuspectsModeTest, TimeRunningOutEndsTheSceneWithItsSummary)
{
    SuspectsMode* scene = openLineup();
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    // A clock almost run out reaches zero within three frames, bringing up the out-of-time dialog
    // with its sound.
    g_fCaseClock = 0.01f;
    frames(3);
    ASSERT_NE(topAs<DVDlgOutOfTime>(), nullptr);
    EXPECT_EQ(audio->plays(&app, "sfx_out_of_time"), 1);
    // Closing that dialog with Return leads straight to the summary.
    input.pressKey(Key::RETURN);
    frames(2);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

TEST_F(SuspectsModeTest, ACulpritTheCaseNeverImplicatedIsReported)
{
    // A culprit no clue implicates does not stop the lineup from opening; it is only written to
    // the log.
    culprit->bImplicated = false;
    openLineup();
    EXPECT_TRUE(logMentions("culprit \"c01_s06\" is implicated by no clue of the case"));
}

// The four help bubbles of the first lineup: one stood over the suspects and
// headings it was about, another over the panel's score, hints and buttons.
// With a bubble small enough to find room, each stands clear of the panel, of
// its arrow and target, and of every portrait, name, item, heading and
// button on the screen.
TEST_F(SuspectsModeTest, HelpBubblesStandClearOfTheirTargetsTheGridAndThePanel)
{
    // A 200 x 100 bubble picture is small enough to find room between the targets.
    app.cachePicture("ui_help_bg", 200, 100);
    // Marking the four tips unseen makes the first lineup show each of its help bubbles.
    for (int tip : {10, 11, 12, 13})
        player.m_lTipShown.set(tip, false);
    SuspectsMode* scene = openLineup();
    int seen = 0;
    // The help on top checked, then its one target clicked through.
    auto checkHelp = [&](const char* when) {
        SCOPED_TRACE(when);
        // The speeches between the phases closed.
        for (int i = 0; i < 300 && !topAs<HelpTipMode>(); ++i) {
            if (app.getTopMode() != scene)
                app.getTopMode()->endMode();
            frames(1);
        }
        HelpTipMode* help = topAs<HelpTipMode>();
        ASSERT_NE(help, nullptr);
        // Bounds are read only after the 30 frames the bubble takes to grow in.
        frames(30);  // grown in
        ++seen;
        const Rect bubble = help->getBubble()->getBounds();
        // A left edge at 180 or more keeps the bubble off the panel.
        EXPECT_GE(bubble.left, 180) << "over the panel";
        std::vector<std::pair<std::string, Rect>> clear;
        clear.push_back({"its target", help->getTargets().first()});
        clear.push_back({"its arrow", help->getArrows().first()->getBounds()});
        for (const TVK::ListNode<SMSuspect*>* n = scene->getGridSuspects().getHead(); n; n = n->next) {
            const std::string id = n->value->id.c_str();
            for (const auto& part : {std::make_pair(" portrait", n->value->pPortrait.get()),
                                     std::make_pair(" plate", n->value->pNamePlate.get()),
                                     std::make_pair(" name", static_cast<Sprite*>(n->value->pNameLabel.get())),
                                     std::make_pair(" item", n->value->pItem.get()),
                                     std::make_pair(" magnifier", n->value->pMagnifier.get())})
                if (part.second && part.second->isVisible())
                    clear.push_back({id + part.first, part.second->getBounds()});
        }
        for (int axis = 0; axis < 2; ++axis)
            for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = scene->getHeaderPlates(axis).getHead(); n;
                 n = n->next)
                clear.push_back({"a heading", n->value->getBounds()});
        if (scene->getContinueButton())
            clear.push_back({"the continue button", scene->getContinueButton()->getBounds()});
        // Overlap is strict on every side, so a bubble whose edge only touches a sprite's edge
        // counts as clear.
        for (const auto& c : clear)
            EXPECT_FALSE(bubble.left < c.second.right && c.second.left < bubble.right &&
                         bubble.top < c.second.bottom && c.second.top < bubble.bottom)
                << "the bubble at " << bubble.left << ", " << bubble.top << " .. " << bubble.right << ", "
                << bubble.bottom << " covers " << c.first << " at " << c.second.left << ", " << c.second.top
                << " .. " << c.second.right << ", " << c.second.bottom;
        const Point centre = help->getTargets().first().getCenter();
        // Clicking the middle of the tip's first target closes it and takes the step it points at.
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y));
        frames(2);
    };
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_ARRANGING));
    checkHelp("picking the suspect");
    checkHelp("putting her in her place");
    // Wait, for at most 30 frames, for the swap the second tip asked for to end before solving the
    // grid.
    for (int i = 0; i < 30 && scene->getPartner(); ++i)
        frames(1);
    solveGrid(scene);
    ASSERT_TRUE(runTo(scene, SuspectsMode::STATE_MEMORISE));
    checkHelp("going on after memorising");
    checkHelp("ruling out the changed suspect");
    // Exactly four help bubbles must have been checked.
    EXPECT_EQ(seen, 4);
}

}  // namespace

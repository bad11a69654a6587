// The case book page: what it shows of a case, how it starts or continues
// the case, and what it does when the city map ends.
#include "caseinfo.h"

#include "casefixture.h"

#include "dvdialogs.h"

#include "custombutton.h"
#include "keycodes.h"
#include "label.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the map waiting for the player.
const char* const OPEN_CASE = "location harbour 120 340\nbegincasestep\nenable harbour cutscene c01_harbour\n";

// Each test pushes its page over a "shelf" probe mode, so a page that closes or ends leaves that
// probe on top for the checks that follow.
class CaseInfoTest : public CaseTest {
protected:
    // OPEN_CASE enables the c01_harbour cut-scene, so every script this fixture uses needs that
    // movie registered.
    CaseInfoTest() { addMovie("c01_harbour"); }
    // Pushes the shelf probe only once per test, since the page field outlives each page, then
    // runs 30 frames of 1/32 s, about 0.94 s, so the open animation and every fade-in have
    // finished.
    CaseInfo* openPage(CaseBook* book)
    {
        if (!page)
            page = push(new ProbeMode("shelf", &journal));
        CaseInfo* info = push(new CaseInfo(book, nullptr, 3));
        // Open, and every sprite faded in.
        frames(30);
        return info;
    }
    static bool shows(CaseInfo* info, const std::string& text)
    {
        const std::vector<std::string> texts = labelTexts(info);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // compare() with the prefix's length counts labels whose text begins with the prefix; a
    // shorter text compares unequal and is not counted.
    static int countStarting(CaseInfo* info, const std::string& prefix)
    {
        int count = 0;
        for (const std::string& text : labelTexts(info))
            count += text.compare(0, prefix.size(), prefix) == 0;
        return count;
    }
};

TEST_F(CaseInfoTest, ASolvedCaseShowsItsSignatureAndBestResultsAtOnce)
{
    // Case 3 unsolved, case 3 solved, and case 16, the last, solved.
    const struct {
        int32_t id;
        bool solved;
        const char* score;
        const char* time;
    } cases[] = {
        {3, false, nullptr, nullptr},
        {3, true, "Best score: 12,345", "Best time: 4:26"},
        {16, true, "Best score: 12,345", "Best time: 4:26"},
    };
    for (const auto& c : cases) {
        // Solving case id unlocks zero-based entry id, the next case, so case 3 counts as solved
        // through entry 3; case 16 has no next case and uses m_bLastCaseSolved instead.
        player->m_lCaseUnlocked.set(3, c.solved && c.id == 3);
        player->m_bLastCaseSolved = c.solved && c.id == 16;
        // Results are kept at id - 1. 266 s prints as 4:26 (266 / 60 = 4, 266 % 60 = 26), and
        // 12345 prints with the fixture's thousands separator as 12,345.
        player->m_nBestScore[c.id - 1] = 12345;
        player->m_nBestTime[c.id - 1] = 266;
        CaseBook* book = record(c.id);
        book->m_sDescription = "A walk by the water.";
        CaseInfo* info = openPage(book);

        EXPECT_EQ(info->getSignature() != nullptr, c.solved) << c.id;
        if (c.solved) {
            EXPECT_FALSE(info->getSignature()->isPlaying());
            // Frame 2 is the last of the three signature frames, so a case solved earlier shows
            // its signature already written, not playing.
            EXPECT_EQ(info->getSignature()->getFrame(), 2);
            EXPECT_TRUE(shows(info, c.score));
            EXPECT_TRUE(shows(info, c.time));
        } else {
            EXPECT_EQ(info->getBestScoreLabel(), nullptr);
            EXPECT_EQ(countStarting(info, "Best"), 0);
        }
        EXPECT_TRUE(shows(info, "The Harbour"));
        EXPECT_TRUE(shows(info, "A walk by the water."));
        // The default time limit of 1500 s shows as 25 minutes.
        EXPECT_TRUE(shows(info, "Time limit: 25 minutes"));
        EXPECT_EQ(info->getBook()->getSequenceName(), "open");
        EXPECT_EQ(info->getStartButton()->getX(), 466);
        EXPECT_EQ(info->getHatStamp(), nullptr);
        // Faded in by now.
        EXPECT_EQ(info->getStartButton()->getOpacity(), 1.0f);
        // Ending the page lets the next case open a fresh page over the same shelf probe.
        info->endMode();
    }
}

TEST_F(CaseInfoTest, TheHatStampShowsTheHatOfThisCase)
{
    // The hat of case 5 is entry 4.
    player->m_lHatFound.set(4, true);
    TVK::SmartPtr<Sprite> stamp = openPage(record(5))->getHatStamp();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->getX(), 131);
    EXPECT_EQ(stamp->getY(), 84);
}

// The description's font is fitted to its box from 20 points down: a short
// text gets 20, a long one less.
TEST_F(CaseInfoTest, TheDescriptionIsSetAtMostTwentyPoints)
{
    // 1 + 150 × 10 = 1501 characters, too long to fit its box at 20 points.
    std::string longText = "A";
    for (int i = 0; i < 150; ++i)
        longText += " long walk";
    const struct {
        std::string text;
        bool full;
    } cases[] = {{"A walk by the water.", true}, {longText, false}};
    for (const auto& c : cases) {
        CaseBook* book = record(3);
        book->m_sDescription = c.text.c_str();
        CaseInfo* info = openPage(book);
        Label* description = nullptr;
        for (Label* label : spritesOf<Label>(info))
            if (label->getText() == c.text.c_str())
                description = label;
        ASSERT_NE(description, nullptr);
        if (c.full)
            EXPECT_EQ(pointSize(description->getFont()), 20);
        else
            EXPECT_LT(pointSize(description->getFont()), 20);
        info->endMode();
    }
}

// Translations are used as formats: one with other conversions than the
// page passes must show as written, not read arguments that are not there.
TEST_F(CaseInfoTest, TextsUsedAsFormatsAreChecked)
{
    // Each translation has conversions the page does not pass: %s where it passes a number, %d
    // where it passes text, and %n. All three must show verbatim.
    app.setStrings("TimeLimitFmt Limit %s\nCI_BestScoreFmt Best score %d\nCI_BestTimeFmt Best time %s %n\n");
    player->m_lCaseUnlocked.set(3, true);
    CaseInfo* info = openPage(record(3));
    EXPECT_TRUE(shows(info, "Limit %s"));
    EXPECT_TRUE(shows(info, "Best score %d"));
    EXPECT_TRUE(shows(info, "Best time %s %n"));
}

TEST_F(CaseInfoTest, StartingAnotherCaseAsksFirstAndAgreeingResetsTheOther)
{
    addScript(3, OPEN_CASE);
    // Case 5 is in progress at the docks, so starting case 3 must ask before abandoning it.
    player->m_bCaseInProgress = true;
    player->m_nCurrentCase = 5;
    player->m_sLocName = "docks";
    CaseInfo* info = openPage(record(3));
    info->onCustomMessage(CaseInfo::CMD_START);
    ASSERT_NE(topAs<DVAbandonCase>(), nullptr);
    // Cancelled: nothing changes.
    app.dispatchKeyUp(Key::ESCAPE, 0);
    EXPECT_EQ(app.getTopMode(), info);
    EXPECT_TRUE(player->m_bCaseInProgress);
    EXPECT_FALSE(info->isMapStarted());

    info->onCustomMessage(CaseInfo::CMD_START);
    app.dispatchKeyUp(Key::RETURN, 0);
    CaseMap* map = topAs<CaseMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCaseBook()->m_nId, 3);
    EXPECT_EQ(player->m_nCurrentCase, 3);
    // Agreeing resets the other case's place in the profile.
    EXPECT_EQ(player->m_sLocName, "");
    EXPECT_TRUE(info->isMapStarted());
}

TEST_F(CaseInfoTest, ContinuingTheCaseInProgressStartsTheMapAtOnceWithoutAReset)
{
    addScript(5, OPEN_CASE);
    player->m_bCaseInProgress = true;
    player->m_nCurrentCase = 5;
    // One step and 321 s left: continuing must bring back this clock, not the book's limit.
    player->m_nStepsLeft = 1;
    player->m_fCaseTimeLeft = 321.0f;
    CaseInfo* info = openPage(record(5));
    // The continue button stands 20 pixels left of the start button's 466.
    EXPECT_EQ(info->getStartButton()->getX(), 446);
    EXPECT_EQ(info->getStartButton()->getStateImage(), app.getImage("btn_continuecase_normal"));
    info->onCustomMessage(CaseInfo::CMD_START);
    ASSERT_NE(topAs<CaseMap>(), nullptr);
    EXPECT_EQ(g_fCaseClock, 321.0f);
}

// The map's pictures load a few a frame while the page is read: a Start
// pressed the moment the page opens waits on the page for them, and a Close
// meanwhile keeps the map from opening.
TEST_F(CaseInfoTest, AStartBeforeTheMapIsPreparedOpensItOnceItIs)
{
    // The page is pushed without openPage's 30 frames, so Start arrives before the map's pictures
    // have loaded.
    addScript(3, OPEN_CASE);
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        if (!page)
            page = push(new ProbeMode("shelf", &journal));
        CaseInfo* info = push(new CaseInfo(record(3), nullptr, 3));
        info->onCustomMessage(CaseInfo::CMD_START);
        EXPECT_EQ(app.getTopMode(), info);
        EXPECT_TRUE(info->isStartPending());
        EXPECT_FALSE(info->isMapPrepared());
        frames(1);
        EXPECT_EQ(app.getTopMode(), info);
        if (close)
            info->onCustomMessage(CaseInfo::CMD_CLOSE);
        // At most 30 frames. With Close the map never opens; without it, it opens once prepared.
        CaseMap* map = framesUntilTop<CaseMap>(30);
        if (close) {
            EXPECT_EQ(map, nullptr);
            EXPECT_EQ(app.getTopMode(), page);
            continue;
        }
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(info->isMapStarted());
        EXPECT_FALSE(info->isStartPending());
        // Ending the map also ends the page, so the shelf probe is on top and the second iteration
        // pushes its page over it.
        map->endMode();
        EXPECT_EQ(app.getTopMode(), page);
    }
}

TEST_F(CaseInfoTest, TheCloseButtonClosesTheBookAndStartIsIgnoredMeanwhile)
{
    CaseInfo* info = openPage(record(3));
    info->onCustomMessage(CaseInfo::CMD_CLOSE);
    EXPECT_EQ(info->getState(), CaseInfo::STATE_CLOSING);
    EXPECT_EQ(info->getBook()->getSequenceName(), "close");
    // This count includes every play of the sound since the fixture began.
    EXPECT_EQ(plays("sfx_case_select"), 2);
    info->onCustomMessage(CaseInfo::CMD_START);
    EXPECT_EQ(app.getTopMode(), info);
    // After 5 frames (about 0.16 s) the three-frame close animation at 10 fps, 0.3 s, is still
    // running and the buttons are fading. By 15 frames (about 0.47 s) it is done.
    frames(5);
    EXPECT_EQ(app.getTopMode(), info);
    EXPECT_LT(info->getStartButton()->getOpacity(), 1.0f);
    frames(10);
    EXPECT_EQ(app.getTopMode(), page);
}

TEST_F(CaseInfoTest, EscapeClosesAtOnce)
{
    openPage(record(3));
    // Escape skips the close animation.
    app.dispatchKeyUp(Key::ESCAPE, 0);
    EXPECT_EQ(app.getTopMode(), page);
}

TEST_F(CaseInfoTest, ALeftOrLostCaseClosesThePageWithoutSaving)
{
    // Lost at once: no time left with a step to go.
    addScript(3, OPEN_CASE);
    // A time limit of 0 loses the case as soon as it starts, since a step is still left.
    CaseBook* book = record(3, 0);
    CaseInfo* info = openPage(book);
    info->onCustomMessage(CaseInfo::CMD_START);
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_FALSE(book->m_bCompleted);
    EXPECT_FALSE(player->m_lCaseUnlocked.at(3));
    // An empty profile setting shows nothing was stored.
    EXPECT_EQ(app.getSetting(PlayerManager::PROFILE_SETTING), "");
}

TEST_F(CaseInfoTest, ASolvedCaseIsSignedTheNextOneOpenedAndTheProfilesStored)
{
    const struct {
        int32_t id;
        bool solvedBefore;
    } cases[] = {{3, false}, {3, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        player->m_lCaseUnlocked.set(3, c.solvedBefore);
        player->m_bLastCaseSolved = false;
        player->m_nBestScore[c.id - 1] = 100;
        // The skipmap step opens the puzzle straight from the map.
        addScript(c.id, "location harbour 120 340\nbegincasestep skipmap\nenable harbour puzzle c01collar\n");
        CaseBook* book = record(c.id);
        CaseInfo* info = openPage(book);
        g_bHatFound = false;
        info->onCustomMessage(CaseInfo::CMD_START);
        // The case's one puzzle is solved, which ends the map. A hat found
        // in the case shows once the signature is written.
        StepPuzzle* puzzle = framesUntilTop<StepPuzzle>();
        ASSERT_NE(puzzle, nullptr);
        puzzle->complete();
        // The hat is marked after completion; the page reads and clears it once signing ends.
        book->m_bHatFound = true;

        EXPECT_EQ(app.getTopMode(), info);
        EXPECT_EQ(info->getState(), CaseInfo::STATE_SIGNING);
        EXPECT_TRUE(info->getSignature()->isPlaying());
        EXPECT_FALSE(info->getStartButton()->isVisible());
        EXPECT_FALSE(info->getStartButton()->isEnabled());
        EXPECT_EQ(plays("vek148"), 1);
        if (c.id < 16) {
            EXPECT_TRUE(player->m_lCaseUnlocked.at(c.id));
            EXPECT_FALSE(player->m_bLastCaseSolved);
        } else {
            EXPECT_TRUE(player->m_bLastCaseSolved);
            EXPECT_EQ(player->m_lCaseUnlocked.size(), 16);
        }
        // Old results fade out before the new ones fade in.
        EXPECT_EQ(countStarting(info, "Best score"), c.solvedBefore ? 2 : 1);
        // 12 frames, 0.375 s, covers the 0.3 s signature.
        frames(12);
        EXPECT_EQ(info->getState(), CaseInfo::STATE_SIGNED);
        EXPECT_FALSE(book->m_bCompleted);
        EXPECT_FALSE(book->m_bHatFound);
        ASSERT_NE(info->getHatStamp(), nullptr);
        EXPECT_EQ(info->getHatStamp()->getX(), 131);
        EXPECT_EQ(info->getHatStamp()->getY(), 84);
        // 100 more frames let the old labels fade out completely.
        frames(100);
        EXPECT_EQ(countStarting(info, "Best score"), 1);
        EXPECT_EQ(info->getBestScoreLabel()->getOpacity(), 1.0f);

        // Re-reading the settings file checks that the profiles were written, not only changed in
        // memory.
        app.clearSettings();
        app.readSettingsFile(log.settingsPath().c_str());
        PlayerManagerImpl<DravonikPlayer> stored;
        stored.loadPlayers();
        ASSERT_TRUE(stored.hasPlayer("ann"));
        const DravonikPlayer* ann = static_cast<DravonikPlayer*>(stored.getPlayer("ann"));
        if (c.id < 16)
            EXPECT_TRUE(ann->m_lCaseUnlocked.at(c.id));
        else
            EXPECT_TRUE(ann->m_bLastCaseSolved);
        EXPECT_FALSE(ann->m_bCaseInProgress);
        info->endMode();
        // Clearing the recorded samples makes the next iteration's vek148 count start from zero.
        audio->played.clear();
    }
}

}  // namespace

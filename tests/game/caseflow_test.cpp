// A whole case played from the shelf: the book page, the map with its
// cut-scenes and single puzzle, the case end, and the profile that the
// settings file brings back.
#include "selectcase.h"

#include "casefixture.h"

#include "cutscenemode.h"
#include "flashsprite.h"
#include "justpuzzlemode.h"

#include "dialogmode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class CaseFlowTest : public CaseTest {
protected:
    CaseFlowTest()
    {
        app.addFile("cases.txt", std::string("case 1 40 120 110 300\ntitle true 75 210 The\\nHarbour\n"
                                             "description Cut-scenes and a puzzle.\ntimelimitsec 1500\nhints 3\n"
                                             "case 2 130 120 200 300\ntitle false 165 210 The\\nMuseum\n"));
        addScript(1, "location harbour 120 340\nlocation bakery 300 200\nsuspects butler maid\n"
                     "begincasestep\ncutscene c01_intro\nenable harbour cutscene c01_harbour\n"
                     "enable bakery cutscene c01_bakery\n"
                     "begincasestep skipmap\nenable harbour puzzle c01collar Open the lock\n");
        addMovie("c01_intro");
        addMovie("c01_harbour");
        addMovie("c01_bakery");
        push(new ProbeMode("menu", &journal));
    }
    void clickPlace(CaseMap* map, const char* name)
    {
        const Rect bounds = map->findLocation(name)->m_pSprite->getBounds();
        app.clickAt(bounds.left + 5, bounds.top + 5);
    }
};

TEST_F(CaseFlowTest, ACaseOfCutScenesAndAPuzzlePlaysFromTheShelfToItsEnd)
{
    SelectCase* shelf = push(new SelectCase());
    EXPECT_EQ(shelf->getHatsLabel()->getText(), "0");
    app.clickAt(75, 210);
    CaseInfo* info = topAs<CaseInfo>();
    ASSERT_NE(info, nullptr);
    frames(30);
    app.click(info->getStartButton().get());

    // The intro plays over the map, whose places are already offered.
    CaseMap* map = dynamic_cast<CaseMap*>(app.getModeAt(1));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(topAs<FlashCutsceneMode>(), nullptr);
    EXPECT_EQ(enabledNames(map), (std::vector<std::string>{"harbour", "bakery"}));
    EXPECT_EQ(g_nHints, 3);
    EXPECT_TRUE(player->m_lCaseUnlocked.at(0) && !player->m_lCaseUnlocked.at(1));
    EXPECT_EQ(framesUntilTop<CaseMap>(), map);

    clickPlace(map, "harbour");
    ASSERT_NE(topAs<FlashCutsceneMode>(), nullptr);
    EXPECT_EQ(framesUntilTop<CaseMap>(), map);
    clickPlace(map, "bakery");
    endTop<FlashCutsceneMode>();

    // The single puzzle, where the hat turns up as a scene would find it.
    StepPuzzle* puzzle = framesUntilTop<StepPuzzle>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(player->m_sLocDesc, "Open the lock");
    g_nScore = 4200;
    g_bHatFound = true;
    player->m_lHatFound.set(0, true);
    g_fCaseClock = 1234.5f;
    puzzle->complete();

    // Back on the page: signed, results, the next case open, the shelf's
    // hats counter told.
    ASSERT_EQ(app.getTopMode(), info);
    EXPECT_EQ(info->getState(), CaseInfo::STATE_SIGNING);
    EXPECT_EQ(player->m_nBestScore[0], 4200);
    EXPECT_EQ(player->m_nBestTime[0], 266);
    EXPECT_EQ(player->m_nTotalScore, 4200);
    EXPECT_TRUE(player->m_lCaseUnlocked.at(1));
    EXPECT_FALSE(player->m_bCaseInProgress);
    EXPECT_EQ(shelf->getHatsLabel()->getText(), "1");
    frames(120);
    EXPECT_EQ(info->getState(), CaseInfo::STATE_SIGNED);
    ASSERT_NE(info->getHatStamp(), nullptr);
    const std::vector<std::string> texts = labelTexts(info);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Best score: 4,200"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Best time: 4:26"), texts.end());

    // Closed: the shelf shows the ribbon and the next book open.
    info->onCustomMessage(CaseInfo::CMD_CLOSE);
    EXPECT_EQ(framesUntilTop<SelectCase>(), shelf);
    EXPECT_EQ(shelf->getRibbons().size(), 1);
    EXPECT_TRUE(shelf->findBook(2)->m_bUnlocked);

    // What the page stored comes back from the settings file.
    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());
    PlayerManagerImpl<DravonikPlayer> stored;
    stored.loadPlayers();
    ASSERT_TRUE(stored.hasPlayer("ann"));
    const DravonikPlayer* ann = static_cast<DravonikPlayer*>(stored.getPlayer("ann"));
    EXPECT_TRUE(ann->m_lCaseUnlocked.at(1));
    EXPECT_TRUE(ann->m_lHatFound.at(0));
    EXPECT_EQ(ann->m_nBestScore[0], 4200);
    EXPECT_EQ(ann->m_nBestTime[0], 266);
    EXPECT_EQ(ann->m_nTotalScore, 4200);
    EXPECT_FALSE(ann->m_bCaseInProgress);
}

}  // namespace

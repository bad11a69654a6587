// The city map's step machine: case start and continuation, steps on and off
// the map, the case end solved or lost, and the case's position in the
// profile across a leave, a continue and a closed window.
#include "casemap.h"

#include "casefixture.h"

#include "comparemode.h"
#include "cutscenemode.h"
#include "dvdialogs.h"
#include "evidencemode.h"
#include "flashsprite.h"
#include "justpuzzlemode.h"
#include "lineupmode.h"
#include "pz-c11sheet.h"
#include "shootingmode.h"

#include "dialogmode.h"
#include "label.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const THREE_PLACES = "location harbour 120 340\nlocation bakery 300 200\nlocation townhall 430 110\n";
// The least a case script holds.
const char* const ONE_STEP = "location harbour 120 340\nbegincasestep\nenable harbour cutscene c01_harbour\n";

class CaseMapTest : public CaseTest {
protected:
    // The movies the scripts below name: the reader refuses a case whose
    // movie is missing.
    CaseMapTest()
    {
        for (const char* name : {"c01_intro", "c01_harbour", "c01_bakery", "c01_townhall", "c01_th", "c01_end"})
            addMovie(name);
    }
    CaseMap* startCase(const std::string& script, CaseBook* book = nullptr)
    {
        addScript(1, script);
        return pushMap(book ? book : record(1));
    }
    // The profile as a case left earlier leaves it.
    void leftEarlier(int32_t stepsLeft, float clock, const std::vector<int32_t>& open = {})
    {
        player->m_bCaseInProgress = true;
        player->m_nCurrentCase = 1;
        player->m_nStepsLeft = stepsLeft;
        player->m_fCaseTimeLeft = clock;
        player->m_lOpenLocations.clear();
        for (int32_t index : open)
            player->m_lOpenLocations.append(index);
    }
    // The name of the movie on top, "" when another mode is on top.
    std::string movie()
    {
        FlashCutsceneMode* cutscene = topAs<FlashCutsceneMode>();
        if (!cutscene)
            return "";
        std::string file = cutscene->getMovieFile().c_str();
        file = file.substr(file.find_last_of('/') + 1);
        return file.substr(0, file.find('.'));
    }
    // The click on the place's sprite.
    void click(CaseMap* map, const char* place)
    {
        const Rect bounds = map->findLocation(place)->m_pSprite->getBounds();
        EXPECT_TRUE(map->onMouseButtonUp(1, bounds.left + 1, bounds.top + 1)) << place;
    }
    // The hint counter's pictures, tens first.
    std::string hintDigits(CaseMap* map)
    {
        return app.digitName(map->getUi()->getDigit(0)->getImage().get()) + " " +
               app.digitName(map->getUi()->getDigit(1)->getImage().get());
    }
    // The single puzzle of a step, once its step has shown it.
    StepPuzzle* puzzleOnTop()
    {
        StepPuzzle* puzzle = framesUntilTop<StepPuzzle>();
        EXPECT_NE(puzzle, nullptr);
        return puzzle;
    }
};

TEST_F(CaseMapTest, TheCaseEndKeepsTheBetterResultsAndTotalsTheBests)
{
    // A continued case whose script has no step left is solved at once.
    const struct {
        int32_t oldBest;
        int32_t oldTime;
        int32_t bestScore;
        int32_t bestTime;
    } cases[] = {
        {500, 1500, 2400, 266},  // 1500 s allowed, 1234.7 left: 266 s
        {3000, 200, 3000, 200},
    };
    for (const auto& c : cases) {
        player->m_nBestScore[0] = c.oldBest;
        player->m_nBestTime[0] = c.oldTime;
        player->m_nBestScore[1] = 1000;
        player->m_nScore = 2400;
        leftEarlier(0, 1234.7f);
        CaseBook* book = record(1);
        startCase(ONE_STEP, book);

        EXPECT_EQ(app.getTopMode(), page);
        EXPECT_EQ(player->m_nBestScore[0], c.bestScore);
        EXPECT_EQ(player->m_nBestTime[0], c.bestTime);
        EXPECT_EQ(player->m_nTotalScore, c.bestScore + 1000);
        EXPECT_TRUE(book->m_bCompleted);
        EXPECT_FALSE(player->m_bCaseInProgress);
    }
}

// The profile's score is only as fresh as the last save; a case whose last
// steps saved nothing took the score of another case.
TEST_F(CaseMapTest, TheBestScoreIsTheLiveScore)
{
    player->m_nBestScore[0] = 500;
    player->m_nScore = 9999;
    startCase("location harbour 120 340\nbegincasestep skipmap\nenable harbour puzzle c01collar\n");
    g_nScore = 1800;
    puzzleOnTop()->complete();

    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_EQ(player->m_nBestScore[0], 1800);
    EXPECT_EQ(player->m_nTotalScore, 1800);
    EXPECT_EQ(player->m_nScore, 1800);
}

TEST_F(CaseMapTest, NoTimeLeftLosesTheCaseAndAnyTimeLeftGoesOn)
{
    const struct {
        float clock;
        bool lost;
    } cases[] = {{0.0f, true}, {-2.0f, true}, {0.1f, false}};
    for (const auto& c : cases) {
        leftEarlier(1, c.clock);
        CaseBook* book = record(1);
        CaseMap* map =
            startCase("location harbour 120 340\nbegincasestep\nenable harbour cutscene c01_harbour\n", book);

        EXPECT_EQ(app.getTopMode() == page, c.lost) << c.clock;
        EXPECT_FALSE(book->m_bCompleted);
        EXPECT_EQ(player->m_bCaseInProgress, !c.lost);
        if (!c.lost) {
            EXPECT_EQ(enabledNames(map), std::vector<std::string>{"harbour"});
            map->endMode();
        }
    }
}

// Also the score and the hints: the map used to save neither, so a case
// continued from the map started again with its first hints and whatever
// score the profile held.
TEST_F(CaseMapTest, ALeftCaseContinuesWithTheSamePlacesScoreHintsAndSuspects)
{
    CaseBook* book = record(1, 1500, 3);
    CaseMap* map = startCase(std::string(THREE_PLACES) + "suspects butler maid\n"
                                                         "begincasestep\ncutscene c01_intro\n"
                                                         "enable harbour cutscene c01_harbour\n"
                                                         "enable bakery cutscene c01_bakery\n"
                                                         "enable townhall cutscene c01_townhall\n"
                                                         "begincasestep skipmap\nenable harbour cutscene c01_end\n",
                             book);
    EXPECT_EQ(movie(), "c01_intro");
    endTop<FlashCutsceneMode>();
    click(map, "harbour");
    endTop<FlashCutsceneMode>();
    Suspect* maid = map->getCaseSuspects().at(1);
    maid->bImplicated = true;
    maid->sSpeech = "She lied";
    map->rebuildImplicatedList();
    g_nScore = 1234;
    g_nHints = 1;
    g_fCaseClock = 900.0f;
    map->onCustomMessage(PlayMode::CMD_LEAVE);

    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_TRUE(player->m_bCaseInProgress);
    EXPECT_EQ(player->m_nStepsLeft, 2);
    EXPECT_EQ(player->m_lOpenLocations.size(), 2);
    EXPECT_EQ(player->m_lSuspectIdx.size(), 1);
    EXPECT_EQ(player->m_lSuspectTexts.at(0), "She lied");
    EXPECT_EQ(player->m_nScore, 1234);
    EXPECT_EQ(player->m_nHints, 1);

    g_nScore = 0;
    g_nHints = 0;
    map = pushMap(book);
    // No intro again: the map is on top with exactly the two places.
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_EQ(enabledNames(map), (std::vector<std::string>{"bakery", "townhall"}));
    EXPECT_EQ(map->getLabels().size(), 2);
    EXPECT_EQ(g_fCaseClock, 900.0f);
    EXPECT_EQ(g_nScore, 1234);
    EXPECT_EQ(map->getUi()->getScoreLabel()->getText(), "1,234");
    EXPECT_EQ(g_nHints, 1);
    maid = map->getCaseSuspects().at(1);
    EXPECT_TRUE(maid->bImplicated);
    EXPECT_EQ(maid->sCaption, "She lied");
    EXPECT_EQ(maid->sSpeech, "She lied");
    EXPECT_FALSE(map->getCaseSuspects().at(0)->bImplicated);

    // The rest of the case plays as before.
    click(map, "bakery");
    endTop<FlashCutsceneMode>();
    click(map, "townhall");
    endTop<FlashCutsceneMode>();
    EXPECT_EQ(movie(), "c01_end");
    endTop<FlashCutsceneMode>();
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_TRUE(book->m_bCompleted);
}

// A single puzzle, then a place on the map.
const char* const PUZZLE_THEN_PLACE = "location harbour 120 340\nbegincasestep skipmap\nenable harbour puzzle c01collar\n"
                                      "begincasestep\nenable harbour cutscene c01_end\n";

// The map runs no HUD update: it kept showing the count it was built with,
// while the scenes before and after it showed the case's.
TEST_F(CaseMapTest, TheMapShowsTheCasesHintCountWhenItIsTopAgain)
{
    CaseBook* book = record(1, 1500, 5);
    CaseMap* map = startCase(PUZZLE_THEN_PLACE, book);
    StepPuzzle* puzzle = puzzleOnTop();
    g_nHints = 4;  // one spent in the step
    puzzle->complete();
    ASSERT_EQ(app.getTopMode(), map);
    EXPECT_EQ(hintDigits(map), "digit1_0 digit1_4");

    // Left and continued: the case's count, not the start count.
    map->onCustomMessage(PlayMode::CMD_LEAVE);
    g_nHints = 0;
    map = pushMap(book);
    ASSERT_EQ(app.getTopMode(), map);
    EXPECT_EQ(g_nHints, 4);
    EXPECT_EQ(hintDigits(map), "digit1_0 digit1_4");
}

// A puzzle leaves the magnifier for the scene it returns to; the map is no
// scene.
TEST_F(CaseMapTest, TheMapShowsTheArrowAfterAStep)
{
    CaseMap* map = startCase(PUZZLE_THEN_PLACE);
    StepPuzzle* puzzle = puzzleOnTop();
    app.setCursor(app.getImage("cursor_magnifying"));  // as a puzzle's end leaves it
    puzzle->complete();
    ASSERT_EQ(app.getTopMode(), map);
    EXPECT_EQ(app.cursorName(), "cursor_default");
}

TEST_F(CaseMapTest, ASkipMapStepPlaysItsCutSceneThenOnePlacePerTurn)
{
    CaseBook* book = record(1);
    CaseMap* map = startCase("location harbour 120 340\nlocation bakery 300 200\n"
                             "begincasestep skipmap\ncutscene c01_intro\nenable harbour cutscene c01_harbour\n"
                             "enable bakery cutscene c01_bakery\n",
                             book);
    std::vector<std::string> shown;
    while (topAs<FlashCutsceneMode>()) {
        shown.push_back(movie());
        EXPECT_TRUE(enabledNames(map).empty());
        endTop<FlashCutsceneMode>();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"c01_intro", "c01_harbour", "c01_bakery"}));
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_TRUE(book->m_bCompleted);
}

TEST_F(CaseMapTest, LeavingDuringASkipMapStepReplaysThePlaceThenTheStepFromItsStart)
{
    const std::string script = "location harbour 120 340\nlocation bakery 300 200\nbegincasestep skipmap\n"
                               "enable harbour puzzle c01collar\nenable bakery cutscene c01_bakery\n";
    CaseBook* book = record(1);
    startCase(script, book);
    puzzleOnTop();
    // The puzzle's in-game menu leaves the case.
    g_bQuitCase = true;
    StepPuzzle::last->endMode();
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_EQ(player->m_sLocName, "harbour");
    EXPECT_EQ(player->m_nStepsLeft, 1);

    pushMap(book);
    EXPECT_NE(topAs<JustPuzzleMode>(), nullptr);
    puzzleOnTop()->complete();
    // The step again from its first place.
    EXPECT_EQ(topAs<JustPuzzleMode>()->getPuzzleId(), "c01collar");
    puzzleOnTop()->complete();
    EXPECT_EQ(movie(), "c01_bakery");
    endTop<FlashCutsceneMode>();
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_TRUE(book->m_bCompleted);
}

// The last step's places were taken off the list when the map offered them:
// the case used to end as solved after the first of them.
TEST_F(CaseMapTest, TheCaseIsSolvedOnlyOnceNoPlaceIsLeftOnTheMap)
{
    CaseBook* book = record(1);
    CaseMap* map = startCase("location harbour 120 340\nlocation bakery 300 200\nbegincasestep\n"
                             "enable harbour cutscene c01_harbour\nenable bakery cutscene c01_bakery\n",
                             book);
    click(map, "harbour");
    endTop<FlashCutsceneMode>();
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_FALSE(book->m_bCompleted);
    EXPECT_EQ(enabledNames(map), std::vector<std::string>{"bakery"});
    click(map, "bakery");
    endTop<FlashCutsceneMode>();
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_TRUE(book->m_bCompleted);
}

// A puzzle out of time ends its step without completing it, and the map used
// to resume the step: the puzzle ran out of time again, for ever.
TEST_F(CaseMapTest, ASinglePuzzleOutOfTimeLosesTheCase)
{
    CaseBook* book = record(1);
    startCase("location harbour 120 340\nbegincasestep skipmap\nenable harbour puzzle c01collar\n"
              "begincasestep\nenable harbour cutscene c01_end\n",
              book);
    StepPuzzle* puzzle = puzzleOnTop();
    g_fCaseClock = 0.0f;
    puzzle->giveUp();

    // The player is told before the case ends.
    ASSERT_NE(topAs<DVDlgOutOfTime>(), nullptr);
    EXPECT_EQ(plays("sfx_out_of_time"), 1);
    topAs<DVDlgOutOfTime>()->onCustomMessage(1);  // its OK
    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_FALSE(book->m_bCompleted);
    EXPECT_FALSE(player->m_bCaseInProgress);
}

TEST_F(CaseMapTest, APuzzleGivenUpWithTimeLeftIsPlayedAgain)
{
    startCase("location harbour 120 340\nbegincasestep skipmap\nenable harbour puzzle c01collar\n");
    puzzleOnTop()->giveUp();
    EXPECT_NE(topAs<JustPuzzleMode>(), nullptr);
    EXPECT_NE(puzzleOnTop(), nullptr);
}

// A step with nothing to show or pick used to leave the map waiting for a
// return to the top that nothing would bring; now the case is refused when
// it is read, naming the empty step.
TEST_F(CaseMapTest, AStepWithNothingInItIsRefused)
{
    CaseMap map(record(1));
    try {
        map.readCaseScript("location harbour 120 340\nbegincasestep\nbegincasestep skipmap\n"
                           "begincasestep\nenable harbour cutscene c01_harbour\n",
                           "case01.txt");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_EQ(std::string(e.getMessage()), "case script \"case01.txt\" line 2: the step has nothing to do: no "
                                               "\"cutscene\" or \"enable\" line follows its \"begincasestep\"");
    }
}

TEST_F(CaseMapTest, ACutScenePlaceCompletesItsStepBeforeItPlays)
{
    addMovie("c01_harbour");
    CaseMap* map = startCase("location harbour 120 340\nlocation bakery 300 200\nbegincasestep\n"
                             "enable harbour cutscene c01_harbour\nenable bakery cutscene c01_bakery\n");
    player->getMinigameState("GT_EVIDENCE::c01a")->m_lValues.append(4);
    click(map, "harbour");
    EXPECT_TRUE(player->m_bStepCompleted);
    EXPECT_EQ(player->m_sLocName, "harbour");
    ASSERT_NE(topAs<FlashCutsceneMode>(), nullptr);

    // The movie ends by itself.
    frames(20);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_FALSE(player->hasMinigameState("GT_EVIDENCE::c01a"));
    EXPECT_EQ(player->m_sLocName, "");
    EXPECT_EQ(app.getMusicName(), "st_map_menu");
}

TEST_F(CaseMapTest, TheMapTipShowsOnceEvenUnderAPlaceLaunchedAtOnce)
{
    player->m_lTipShown.set(CaseMap::TIP_MAP, false);
    CaseMap* map = startCase("location harbour 120 340\nbegincasestep skipmap\nenable harbour puzzle c01collar\n");
    ASSERT_GE(app.getModeCount(), 3);
    EXPECT_NE(dynamic_cast<JustPuzzleMode*>(app.getModeAt(0)), nullptr);
    TipMode* tip = dynamic_cast<TipMode*>(app.getModeAt(1));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText(), "The map.");
    EXPECT_EQ(app.getModeAt(2), map);
    EXPECT_TRUE(player->m_lTipShown.at(CaseMap::TIP_MAP));
}

// A case continued with no step left ends while the first tip still stands
// over the map: the map ends once it is top again.
TEST_F(CaseMapTest, ACaseEndingUnderTheTipEndsWhenTheTipCloses)
{
    player->m_lTipShown.set(CaseMap::TIP_MAP, false);
    leftEarlier(0, 1500.0f);
    CaseBook* book = record(1);
    CaseMap* map = startCase(ONE_STEP, book);
    EXPECT_TRUE(book->m_bCompleted);
    ASSERT_NE(topAs<TipMode>(), nullptr);
    EXPECT_EQ(app.getModeAt(1), map);
    endTop<TipMode>();
    EXPECT_EQ(app.getTopMode(), page);
}

TEST_F(CaseMapTest, ContinuingCountsOnlyTheHatScenesStillAhead)
{
    const std::string script = std::string(THREE_PLACES) + "location docks 50 50\nbegincasestep\n"
                                                           "enable harbour evidence s1\nenable bakery compare s2\n"
                                                           "enable townhall puzzle c01collar\n"
                                                           "begincasestep\nenable docks evidence_silhouette s3\n";
    const struct {
        int32_t stepsLeft;
        std::vector<int32_t> open;
        int32_t counted;
    } cases[] = {
        {2, {}, 3},      // nothing begun
        {2, {1, 2}, 2},  // the harbour's scene played
        {1, {}, 1},      // the first step done
    };
    for (const char* scene : {"evidences1.txt", "compares2.txt", "evidences3.txt"})
        app.addFile(scene, std::string("# never read here\n"));
    for (const auto& c : cases) {
        leftEarlier(c.stepsLeft, 1000.0f, c.open);
        CaseMap* map = startCase(script);
        EXPECT_EQ(g_nCountedScenes, c.counted) << c.stepsLeft << " " << c.open.size();
        map->endMode();
    }
}

// Continued inside a place: the scene resumed is launched again, and the
// counted scenes still ahead of it are those not yet played, so that the
// hat hides where a case played through would hide it.
TEST_F(CaseMapTest, ContinuingInsideAPlaceCountsTheHatScenesAfterIt)
{
    const std::string script = std::string(THREE_PLACES) + "location docks 50 50\nbegincasestep\n"
                                                           "enable harbour evidence s1\nenable bakery compare s2\n"
                                                           "enable townhall puzzle c01collar\n"
                                                           "begincasestep\nenable docks evidence_silhouette s3\n";
    const struct {
        const char* name;
        int32_t stepsLeft;
        std::vector<int32_t> open;
        const char* place;
        int32_t type;
        const char* scene;
        int32_t ahead;
    } cases[] = {
        {"the first scene of a step", 2, {1, 2}, "harbour", LOCATION_EVIDENCE, "s1", 2},
        {"the second scene, the first still offered", 2, {0, 2}, "bakery", LOCATION_COMPARE, "s2", 2},
        {"the second scene, the first played", 2, {2}, "bakery", LOCATION_COMPARE, "s2", 1},
        {"the last place of a step", 1, {}, "townhall", LOCATION_PUZZLE, "", 1},
        {"the last scene of the case", 0, {}, "docks", LOCATION_SILHOUETTE, "s3", 0},
    };
    for (const char* scene : {"evidences1.txt", "compares2.txt", "evidences3.txt"})
        app.addFile(scene, std::string("# never read here\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        leftEarlier(c.stepsLeft, 1000.0f, c.open);
        player->m_sLocName = c.place;
        player->m_nLocGameType = c.type;
        player->m_sLocScene = c.scene;
        player->m_sLocPuzzle = c.type == LOCATION_PUZZLE ? "c01collar" : "";
        // The scenes' own files are not here: a scene may stop in its
        // start, after the map has launched it.
        try {
            startCase(script);
        } catch (...) {
        }
        EXPECT_EQ(player->m_sLocName, c.place);
        EXPECT_EQ(g_nCountedScenes, c.ahead);
        player->m_sLocName = "";
        while (app.getTopMode() != page)
            app.getTopMode()->endMode();
    }
}

// A position written for another version of the script, or damaged.
TEST_F(CaseMapTest, APositionTheScriptCannotHoldIsLeftOut)
{
    leftEarlier(1, 1000.0f, {7, -1, 0});
    player->m_sLocName = "nowhere";
    player->m_lSuspectIdx.append(5);
    player->m_lSuspectTexts.append("Gone");
    CaseMap* map = startCase("location harbour 120 340\nsuspects butler\nbegincasestep\n"
                             "enable harbour cutscene c01_harbour\n");
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_EQ(enabledNames(map), std::vector<std::string>{"harbour"});
    EXPECT_TRUE(map->getImplicated().isEmpty());
    EXPECT_TRUE(logMentions("Can't find location nowhere"));
}

TEST_F(CaseMapTest, AnotherCasesPositionIsNotRestoredIntoThisOne)
{
    leftEarlier(0, 10.0f, {0});
    player->m_nCurrentCase = 2;
    player->m_nScore = 777;
    CaseMap* map = startCase(std::string(THREE_PLACES) + "begincasestep\nenable bakery cutscene c01_bakery\n");
    EXPECT_EQ(g_fCaseClock, 1500.0f);
    EXPECT_EQ(g_nScore, 0);
    EXPECT_EQ(enabledNames(map), std::vector<std::string>{"bakery"});
    EXPECT_EQ(player->m_nCurrentCase, 1);
}

// The game ends while a puzzle of the case is on top: the case is kept as
// leaving it would keep it, and the profiles reach the settings file.
TEST_F(CaseMapTest, ClosingTheWindowDuringACaseKeepsItsProgress)
{
    CaseMap* map = startCase("location harbour 120 340\nlocation bakery 300 200\nbegincasestep\n"
                             "enable harbour puzzle c01collar\nenable bakery cutscene c01_bakery\n");
    click(map, "harbour");
    puzzleOnTop();
    g_nScore = 700;
    g_nHints = 2;
    g_fCaseClock = 800.0f;
    app.quit(0);
    app.saveSettings();

    EXPECT_TRUE(player->m_bCaseInProgress);
    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());
    PlayerManagerImpl<DravonikPlayer> stored;
    stored.loadPlayers();
    ASSERT_TRUE(stored.hasPlayer("ann"));
    const DravonikPlayer* ann = static_cast<DravonikPlayer*>(stored.getPlayer("ann"));
    EXPECT_TRUE(ann->m_bCaseInProgress);
    EXPECT_EQ(ann->m_nCurrentCase, 1);
    EXPECT_EQ(ann->m_sLocName, "harbour");
    EXPECT_EQ(ann->m_nLocGameType, LOCATION_PUZZLE);
    EXPECT_EQ(ann->m_sLocPuzzle, "c01collar");
    EXPECT_EQ(ann->m_nStepsLeft, 1);
    EXPECT_EQ(ann->m_lOpenLocations.size(), 1);
    EXPECT_EQ(ann->m_fCaseTimeLeft, 800.0f);
    EXPECT_EQ(ann->m_nScore, 700);
    EXPECT_EQ(ann->m_nHints, 2);
}

// Which scene each type of place opens and with what: the open places (for
// the scene's last-place speech), the silhouette variant, the suspects row,
// and one hat chance used up by each counted scene, so that the last one
// always hides the hat.
TEST_F(CaseMapTest, EachTypeOfPlaceOpensItsSceneWithItsArguments)
{
    const struct {
        const char* enable;  // the activation of the harbour
        const char* mode;
        const char* scene;
        bool silhouette;
        int32_t openPlaces;  // evidence scenes only
        bool suspectsRow;
        int32_t countedBefore, countedAfter;
    } cases[] = {
        {"evidence s1", "evidence", "s1", false, 3, true, 1, 0},
        {"compare s1", "compare", "s1", false, 0, true, 1, 0},
        {"suspects s1", "suspects", "s1", false, 0, true, 0, 0},
        {"puzzle c01collar", "puzzle c01collar", "", false, 0, false, 0, 0},
        {"c11_sheet s1", "sheet", "s1", false, 0, true, 0, 0},
        {"evidence_silhouette s1", "evidence", "s1", true, 3, false, 1, 0},
        {"shooting s1", "shooting", "Henchmen", false, 0, true, 0, 0},
    };
    for (const char* script : {"evidences1.txt", "compares1.txt", "suspectss1.txt", "s1.txt"})
        app.addFile(script, std::string("# a scene\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enable);
        CaseMap* map = startCase(std::string(THREE_PLACES) + "suspects butler maid\nbegincasestep\nenable harbour " +
                                 c.enable + "\nenable bakery cutscene c01_bakery\nenable townhall cutscene c01_th\n");
        ASSERT_EQ(enabledNames(map).size(), 3u);
        EXPECT_EQ(g_nCountedScenes, c.countedBefore);
        // The scenes' own files are not here: a scene may stop in its start,
        // after the map has made and pushed it.
        try {
            map->launchLocation(map->findLocation("harbour"), false);
        } catch (...) {
        }
        EXPECT_EQ(g_nCountedScenes, c.countedAfter);
        PlayMode* scene = nullptr;
        for (int i = 0; i < app.getModeCount() && !scene; ++i)
            if (app.getModeAt(i) != map)
                scene = dynamic_cast<PlayMode*>(app.getModeAt(i));
        ASSERT_NE(scene, nullptr);
        std::string mode = "?";
        if (dynamic_cast<ShootingMode*>(scene))
            mode = "shooting";
        else if (EvidenceMode* evidence = dynamic_cast<EvidenceMode*>(scene)) {
            mode = "evidence";
            EXPECT_EQ(evidence->isSilhouetteMode(), c.silhouette);
            EXPECT_EQ(evidence->getEndOfMapCount(), c.openPlaces);
        } else if (dynamic_cast<PuzzleDifferenceCase11*>(scene))
            mode = "sheet";
        else if (dynamic_cast<CompareMode*>(scene))
            mode = "compare";
        else if (dynamic_cast<SuspectsMode*>(scene))
            mode = "suspects";
        else if (JustPuzzleMode* puzzle = dynamic_cast<JustPuzzleMode*>(scene))
            mode = std::string("puzzle ") + puzzle->getPuzzleId().c_str();
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(scene->getSceneName(), c.scene);
        const bool row = !scene->getSuspects().isEmpty() &&
                         scene->getSuspects().first() == map->getCaseSuspects().first();
        EXPECT_EQ(row, c.suspectsRow);
        player->m_sLocName = "";  // not resumed when the map is top again
        while (app.getTopMode() != page)
            app.getTopMode()->endMode();
        g_nCountedScenes = 0;
    }
}

// A case whose hat was found before hides it again until the hat's tip has
// been seen.
TEST_F(CaseMapTest, AHatFoundBeforeIsHiddenAgainOnlyUntilItsTipWasSeen)
{
    const struct {
        bool foundBefore;
        bool tipSeen;
        bool placed;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        player->m_lHatFound.set(0, c.foundBefore);
        player->m_lTipShown.set(CaseMap::TIP_HAT, c.tipSeen);
        g_bHatPlaced = !c.placed;
        CaseMap* map = startCase(ONE_STEP);
        EXPECT_EQ(g_bHatPlaced, c.placed) << c.foundBefore << c.tipSeen;
        map->endMode();
    }
}

TEST_F(CaseMapTest, ASceneTypeWithoutItsModeIsAnError)
{
    CaseMap* map = startCase("location harbour 120 340\nbegincasestep\nenable harbour puzzle c01collar Docks\n");
    // No word of a script gives type 7, so no mode stands behind it.
    map->findLocation("harbour")->m_nGameType = 7;
    try {
        click(map, "harbour");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Unknown game type 7\n");
    }
}

}  // namespace

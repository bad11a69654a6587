// A case continued from a profile whose saved position is damaged or written
// for another version of the script: every bad value is logged with the
// profile and the field, and the case goes on from a step it can play;
// a single puzzle that cannot be made ends its step once.
#include "casemap.h"

#include "caseinfo.h"

#include "casefixture.h"

#include "cutscenemode.h"
#include "flashsprite.h"
#include "justpuzzlemode.h"

#include "dialogmode.h"

#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Three steps: a map step of a puzzle and a scene, a skip-map step of one
// puzzle, and a closing cut-scene.
const char* const SCRIPT = "location harbour 120 340\nlocation bakery 300 200\nlocation townhall 430 110\n"
                           "begincasestep\nenable harbour puzzle c01collar Open the lock\n"
                           "enable bakery evidence s1 The bakery\n"
                           "begincasestep skipmap\nenable townhall puzzle c01collar\n"
                           "begincasestep\nenable harbour cutscene c01_end\n";

struct SavedRow {
    const char* name;
    std::function<void(DravonikPlayer*)> damage;
    // What the log says, after the profile's name; "" for nothing.
    const char* logged;
    // The saved puzzle is resumed; otherwise the map is on top offering
    // these places.
    bool resumed;
    std::vector<std::string> offered;
    float clock;
    int32_t score;
    // The place resumed, as the script spells it.
    const char* place = "harbour";
};

void PrintTo(const SavedRow& row, std::ostream* out)
{
    *out << row.name;
}

class SavedPositionTest : public CaseTest {
protected:
    SavedPositionTest()
    {
        // The scene is never launched here; its script only has to exist.
        app.addFile("evidences1.txt", std::string("\n"));
        addMovie("c01_end");
    }
    // Left while the harbour's puzzle was on top, the bakery still offered.
    void leftDuringThePuzzle()
    {
        player->m_bCaseInProgress = true;
        player->m_nCurrentCase = 1;
        player->m_nStepsLeft = 3;
        player->m_fCaseTimeLeft = 1000.0f;
        player->m_lOpenLocations.clear();
        player->m_lOpenLocations.append(1);
        player->m_sLocName = "harbour";
        player->m_sLocDesc = "Open the lock";
        player->m_nLocGameType = LOCATION_PUZZLE;
        player->m_sLocScene = "";
        player->m_sLocPuzzle = "c01collar";
        player->m_nScore = 500;
        player->m_nHints = 2;
    }
    void clickPlace(CaseMap* map, const char* name)
    {
        const Rect bounds = map->findLocation(name)->m_pSprite->getBounds();
        app.clickAt(bounds.left + 5, bounds.top + 5);
    }
};

class SavedValueTest : public SavedPositionTest, public ::testing::WithParamInterface<SavedRow> {
};

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

const SavedRow SAVED_ROWS[] = {
    {"intact", [](DravonikPlayer*) {}, "", true, {}, 1000.0f, 500},
    // The last place of a step is launched once its step is off the list.
    {"inside the last place of a map step",
     [](DravonikPlayer* p) {
         p->m_nStepsLeft = 2;
         p->m_lOpenLocations.clear();
     },
     "", true, {}, 1000.0f, 500},
    {"inside the place of a skip-map step",
     [](DravonikPlayer* p) {
         p->m_nStepsLeft = 1;
         p->m_lOpenLocations.clear();
         p->m_sLocName = "TownHall";
         p->m_sLocDesc = "";
     },
     "", true, {}, 1000.0f, 500, "townhall"},
    {"steps left -1", [](DravonikPlayer* p) { p->m_nStepsLeft = -1; },
     "profile \"Ann\": saved steps left -1 ignored", false, {"harbour", "bakery"}, 1000.0f, 0},
    {"steps left INT_MIN", [](DravonikPlayer* p) { p->m_nStepsLeft = INT_MIN; },
     "profile \"Ann\": saved steps left -2147483648 ignored", false, {"harbour", "bakery"}, 1000.0f, 0},
    {"steps left 1000", [](DravonikPlayer* p) { p->m_nStepsLeft = 1000; },
     "profile \"Ann\": saved steps left 1000 ignored", false, {"harbour", "bakery"}, 1000.0f, 0},
    {"case time NaN", [](DravonikPlayer* p) { p->m_fCaseTimeLeft = NOT_A_NUMBER; },
     "profile \"Ann\": saved case time nan ignored", true, {}, 1500.0f, 500},
    {"case time inf", [](DravonikPlayer* p) { p->m_fCaseTimeLeft = INFINITE; },
     "profile \"Ann\": saved case time inf ignored", true, {}, 1500.0f, 500},
    {"case time 1e30", [](DravonikPlayer* p) { p->m_fCaseTimeLeft = 1e30f; },
     "profile \"Ann\": saved case time 1e+30 ignored", true, {}, 1500.0f, 500},
    {"place type 99", [](DravonikPlayer* p) { p->m_nLocGameType = 99; },
     "profile \"Ann\": saved place \"harbour\" ignored: its type 99", false, {"bakery"}, 1000.0f, 500},
    {"place type -1", [](DravonikPlayer* p) { p->m_nLocGameType = -1; },
     "profile \"Ann\": saved place \"harbour\" ignored: its type -1", false, {"bakery"}, 1000.0f, 500},
    {"unknown scene",
     [](DravonikPlayer* p) {
         p->m_sLocName = "bakery";
         p->m_nLocGameType = LOCATION_EVIDENCE;
         p->m_sLocScene = "c99nosuch";
         p->m_sLocPuzzle = "";
     },
     "profile \"Ann\": saved place \"bakery\" ignored: its scene \"c99nosuch\"", false, {"bakery"}, 1000.0f, 500},
    {"unknown puzzle", [](DravonikPlayer* p) { p->m_sLocPuzzle = "c99nosuch"; },
     "profile \"Ann\": saved place \"harbour\" ignored: its puzzle \"c99nosuch\"", false, {"bakery"}, 1000.0f, 500},
    {"unknown place", [](DravonikPlayer* p) { p->m_sLocName = "nowhere"; }, "Can't find location nowhere", false,
     {"bakery"}, 1000.0f, 500},
    // A place the map step does not offer would be offered without a type.
    {"open place of another step",
     [](DravonikPlayer* p) {
         p->m_lOpenLocations.clear();
         p->m_lOpenLocations.append(2);
     },
     "profile \"Ann\": saved open place 2 ignored", true, {}, 1000.0f, 500},
    {"open place out of range", [](DravonikPlayer* p) { p->m_lOpenLocations.append(7); },
     "profile \"Ann\": saved open place 7 ignored", true, {}, 1000.0f, 500},
    {"score INT_MAX", [](DravonikPlayer* p) { p->m_nScore = INT_MAX; },
     "profile \"Ann\": saved score 2147483647 held at 99999999", true, {}, 1000.0f, 99999999},
    {"score negative", [](DravonikPlayer* p) { p->m_nScore = -5; }, "profile \"Ann\": saved score -5 held at 0",
     true, {}, 1000.0f, 0},
};

TEST_P(SavedValueTest, IsLoggedAndTheCaseGoesOnFromAGoodStep)
{
    const SavedRow& row = GetParam();
    leftDuringThePuzzle();
    row.damage(player);
    addScript(1, SCRIPT);
    CaseMap* map = pushMap(record(1));

    if (*row.logged)
        EXPECT_TRUE(logMentions(row.logged));
    else
        EXPECT_FALSE(logMentions("profile \"Ann\""));
    EXPECT_EQ(g_fCaseClock, row.clock);
    EXPECT_EQ(g_nScore, row.score);
    if (row.resumed) {
        EXPECT_NE(framesUntilTop<StepPuzzle>(), nullptr);
        EXPECT_EQ(player->m_sLocPuzzle, "c01collar");
        EXPECT_EQ(player->m_sLocName, row.place);
    } else {
        EXPECT_EQ(app.getTopMode(), map);
        EXPECT_EQ(enabledNames(map), row.offered);
        EXPECT_EQ(player->m_sLocName, "");
        // Every place offered can be launched.
        for (const std::string& name : row.offered)
            EXPECT_NE(map->findLocation(name.c_str())->m_nGameType, LOCATION_NONE) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SavedValueTest, ::testing::ValuesIn(SAVED_ROWS),
                         [](const ::testing::TestParamInfo<SavedRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Several values damaged at once, then played by clicks to the case's end:
// the case, started again from its first step, is solved without the saved
// score, and another case's best is held.
TEST_F(SavedPositionTest, ACaseContinuedFromADamagedPositionIsPlayedToItsEnd)
{
    leftDuringThePuzzle();
    player->m_nStepsLeft = -1;
    player->m_fCaseTimeLeft = NOT_A_NUMBER;
    player->m_nScore = INT_MAX;
    player->m_nBestScore[1] = INT_MAX;
    CaseBook* book = record(1);
    addScript(1, "location harbour 120 340\nlocation bakery 300 200\nlocation townhall 430 110\n"
                 "begincasestep\nenable harbour puzzle c01collar\nenable bakery puzzle c01collar\n"
                 "begincasestep skipmap\nenable townhall puzzle c01collar\n"
                 "begincasestep\nenable harbour cutscene c01_end\n");
    CaseMap* map = pushMap(book);
    ASSERT_EQ(app.getTopMode(), map);
    EXPECT_EQ(enabledNames(map), (std::vector<std::string>{"harbour", "bakery"}));

    clickPlace(map, "harbour");
    StepPuzzle* puzzle = framesUntilTop<StepPuzzle>();
    ASSERT_NE(puzzle, nullptr);
    puzzle->complete();
    ASSERT_EQ(framesUntilTop<CaseMap>(), map) << typeid(*app.getTopMode()).name() << " " << app.getModeCount();
    clickPlace(map, "bakery");
    puzzle = framesUntilTop<StepPuzzle>();
    ASSERT_NE(puzzle, nullptr);
    puzzle->complete();
    // The skip-map step launches the town hall's puzzle at once.
    puzzle = framesUntilTop<StepPuzzle>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(player->m_sLocName, "townhall");
    puzzle->complete();
    ASSERT_EQ(framesUntilTop<CaseMap>(), map);
    EXPECT_EQ(enabledNames(map), std::vector<std::string>{"harbour"});
    clickPlace(map, "harbour");
    ASSERT_NE(topAs<FlashCutsceneMode>(), nullptr);
    frames(40);

    EXPECT_EQ(app.getTopMode(), page);
    EXPECT_TRUE(book->m_bCompleted);
    EXPECT_FALSE(player->m_bCaseInProgress);
    EXPECT_EQ(player->m_nBestScore[0], 0);
    EXPECT_EQ(player->m_nBestScore[1], 99999999);
    EXPECT_EQ(player->m_nTotalScore, 99999999);
}

// The puzzle maker is gone by the time the step launches (the script was
// read with it): the message shows once and the case goes on.
TEST_F(SavedPositionTest, ASinglePuzzleThatCannotBeMadeEndsItsStepOnce)
{
    addScript(1, "location harbour 120 340\nlocation bakery 300 200\n"
                 "begincasestep\nenable harbour puzzle c01collar\n"
                 "begincasestep\nenable bakery cutscene c01_end\n");
    CaseMap* map = pushMap(record(1));
    replacePuzzleMaker(STEP_PUZZLE, nullptr);
    clickPlace(map, "harbour");
    DlgMessage* message = framesUntilTop<DlgMessage>();
    ASSERT_NE(message, nullptr);
    message->endMode();

    int messages = 0;
    for (int i = 0; i < 48; ++i) {
        frames(1);
        if (DlgMessage* again = topAs<DlgMessage>()) {
            ++messages;
            again->endMode();
        }
    }
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_EQ(enabledNames(map), std::vector<std::string>{"bakery"});
    EXPECT_TRUE(logMentions("Puzzle 'c01collar' cannot be played"));
}

// A profile's progress read back as it was stored: the repairs that keep the
// game playable are logged, and the first case stays open.
TEST(ProfileRepair, RepairsOnReadingAreLoggedAndTheFirstCaseStaysOpen)
{
    TempLog log;
    DravonikPlayer written;
    written.m_sName = "Ann";
    written.m_lCaseUnlocked.clear();
    written.m_bCaseInProgress = true;
    written.m_nCurrentCase = 0;
    written.m_nBestScore[3] = INT_MAX;
    written.m_nTotalScore = INT_MIN;
    written.m_nSkips = INT_MAX;
    written.m_nBestTime[5] = INT_MAX;
    written.m_nSkipProgress = -4;
    TVK::MemStream bytes;
    {
        TVK::ObjectStreamer out(&bytes, false);
        written.persistTo(out);
    }
    bytes.seek(0);
    DravonikPlayer read;
    TVK::ObjectStreamer in(&bytes, false);
    read.persistFrom(in);

    EXPECT_EQ(read.m_lCaseUnlocked.size(), 16);
    EXPECT_TRUE(read.m_lCaseUnlocked.at(0));
    EXPECT_FALSE(read.m_bCaseInProgress);
    EXPECT_EQ(read.m_nBestScore[3], 99999999);
    EXPECT_EQ(read.m_nTotalScore, 0);
    EXPECT_EQ(read.m_nSkips, 99999);
    EXPECT_EQ(read.m_nBestTime[5], 1500) << "no record";
    EXPECT_EQ(read.m_nSkipProgress, 0);
    std::string text;
    for (const std::string& line : log.lines())
        text += line;
    for (const char* logged :
         {"profile \"Ann\": 0 case unlock flags saved", "profile \"Ann\": case 1 was saved locked and is open again",
          "profile \"Ann\": the case in progress, number 0, is none of 1 to 16",
          "profile \"Ann\": best score 2147483647 held at 99999999",
          "profile \"Ann\": total score -2147483648 held at 0", "profile \"Ann\": skips 2147483647 held at 99999",
          "profile \"Ann\": best time 2147483647 of case 6 is no time play makes; read as no record", "profile \"Ann\": skip progress -4 held at 0"})
        EXPECT_NE(text.find(logged), std::string::npos) << logged;
}

// A best time play cannot make (no case is solved in less than no time, and
// only a time under the 1500 seconds a new profile starts with is kept) is
// no record: held at 0 it would be one nobody could beat.
TEST(ProfileRepair, ABestTimePlayCannotMakeReadsAsNoRecord)
{
    const struct {
        int32_t saved;
        int32_t read;
        const char* logged;
    } rows[] = {
        {-1, 1500, "profile \"Ann\": best time -1 of case 1 is no time play makes; read as no record"},
        {INT_MIN, 1500, "profile \"Ann\": best time -2147483648 of case 1"},
        {1501, 1500, "profile \"Ann\": best time 1501 of case 1"},
        {0, 0, nullptr},
        {266, 266, nullptr},
        {1500, 1500, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saved);
        TempLog log;
        DravonikPlayer written;
        written.m_sName = "Ann";
        written.m_nBestTime[0] = row.saved;
        TVK::MemStream bytes;
        {
            TVK::ObjectStreamer out(&bytes, false);
            written.persistTo(out);
        }
        bytes.seek(0);
        DravonikPlayer read;
        TVK::ObjectStreamer in(&bytes, false);
        read.persistFrom(in);

        EXPECT_EQ(read.m_nBestTime[0], row.read);
        std::string text;
        for (const std::string& line : log.lines())
            text += line;
        if (row.logged)
            EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("best time"), std::string::npos) << text;
    }
}

// A case list's time beyond the clock's two-digit minutes asked the clock for
// pictures that do not exist; counts beyond reach overflowed their sums.
TEST(CaseListBounds, TimesAndHintsAreHeldWithinWhatPlayShows)
{
    TempLog log;
    const struct {
        const char* line;
        int32_t timeLimit;
        int32_t hints;
    } rows[] = {
        {"timelimitsec 2100\nhints 5", 2100, 5},
        {"timelimitsec 1000000\nhints 2147483647", 5999, 99999},
        {"timelimitsec 60\nhints -3", 60, 0},
    };
    for (const auto& row : rows) {
        TVK::List<CaseBook*> books;
        readCaseList((std::string("case 1 40 120 110 300\n") + row.line + "\n").c_str(), "cases.txt", books);
        ASSERT_EQ(books.size(), 1) << row.line;
        EXPECT_EQ(books.first()->m_nTimeLimit, row.timeLimit) << row.line;
        EXPECT_EQ(books.first()->m_nStartHints, row.hints) << row.line;
        books.deleteAll();
    }
    std::string text;
    for (const std::string& line : log.lines())
        text += line;
    EXPECT_NE(text.find("case list \"cases.txt\" line 2: timelimitsec 1000000 held at 5999"), std::string::npos);
}

}  // namespace

// The program's main, each run in a forked child (a death test) with its
// data folder in a temporary folder: the log size limit, the start-up lines
// and the working folder, the exception report with its step, and a crash
// after the start-up. The tests' own folder holds no packs, so the game's
// start-up fails on the first one.
#include "dvmain.h"

#include "dvinstance.h"

#include "tempfolder.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

void crashInTheGame()
{
    TVK_TRACE();
    TVK::setTraceText("the case map");
    raise(SIGSEGV);
}

class MainTest : public ::testing::Test {
protected:
    MainTest() : m_home("XDG_DATA_HOME", data.path().c_str()) {}

    // "fast" death tests fork without re-running the program.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

    std::string logPath() const { return data.path() + "/Zentravo/Dravonik/dravonik.log"; }
    std::string logText() const { return readFileBytes(logPath()); }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(logText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines from the first that starts with first on, in order.
    std::vector<std::string> linesFrom(const std::string& first) const
    {
        const std::vector<std::string> lines = logLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(first, 0) == 0)
                return std::vector<std::string>(lines.begin() + i, lines.end());
        return {};
    }
    static int runMain(std::vector<std::string> words)
    {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        return dravonikMain(static_cast<int>(words.size()), argv.data());
    }

    TempFolder data;

private:
    ScopedEnv m_home;
};

TEST_F(MainTest, ALogOverTheLimitIsDeletedAtStartAndOneAtTheLimitKept)
{
    const struct {
        int size;
        bool kept;
    } cases[] = {{MAX_LOG_SIZE, true}, {MAX_LOG_SIZE + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        mkdir((data.path() + "/Zentravo").c_str(), 0755);
        mkdir((data.path() + "/Zentravo/Dravonik").c_str(), 0755);
        const std::string old(static_cast<size_t>(c.size), 'x');
        writeFileBytes(logPath(), old);
        EXPECT_EXIT(_exit(runMain({"dravonik"})), ::testing::ExitedWithCode(0), "");
        const std::string text = logText();
        EXPECT_EQ(text.compare(0, old.size(), old) == 0, c.kept);
        const std::string startup = "\nM: == STARTUP ==\n";
        EXPECT_EQ(text.compare(c.kept ? old.size() : 0, startup.size(), startup), 0);
    }
}

TEST_F(MainTest, AnExceptionDuringTheRunIsReportedWithStepThreeAndTheGameEnds)
{
    EXPECT_EXIT(_exit(runMain({"dravonik", "-noflashcheck"})), ::testing::ExitedWithCode(0), "");
    const std::string folder = getExecutableFolder().c_str();
    const std::vector<std::string> start = linesFrom("M: == STARTUP ==");
    ASSERT_GE(start.size(), 5u);
    EXPECT_EQ(start[1], "M: chdir(" + folder + ")");
    EXPECT_EQ(start[2], "M: CWD " + folder);
    EXPECT_EQ(start[3], "M: initSignals");
    EXPECT_EQ(start[4], "M: Have args");

    const std::vector<std::string> report = linesFrom("M: ** EXC **");
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[1], "M: Step 3");
    EXPECT_THAT(report[2], StartsWith("M: Exception : "));
    EXPECT_THAT(report[2], HasSubstr("'Resource file common.dat not found"));
    EXPECT_EQ(report[3], "M: -- Stack");
    EXPECT_THAT(report, Contains(HasSubstr("DravonikApp::init")));
    EXPECT_EQ(report[report.size() - 2], "M: == END ==");
    EXPECT_EQ(report.back(), "");
}

TEST_F(MainTest, ACrashAfterTheStartUpIsReportedAndEndsWithOne)
{
    EXPECT_EXIT(
        {
            beginMain(1);
            crashInTheGame();
        },
        ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> report = linesFrom("M: ** SIG");
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0], "M: ** SIG 11 [B] **");
    EXPECT_EQ(report[1], "M: -- Stack");
    EXPECT_THAT(report, Contains(::testing::AllOf(HasSubstr("crashInTheGame"), HasSubstr("dvmain_test.cpp"),
                                                  ::testing::EndsWith(" - the case map"))));
    EXPECT_THAT(linesFrom("M: == STARTUP =="), Contains("M: initSignals"));
    EXPECT_THAT(report, Contains("M: == END =="));
}

// The profiles are in the data folder alone: a game that cannot use it says
// which folder and why, and ends before writing anything anywhere (it used to
// carry on in its own folder, showing none of the player's profiles).
TEST_F(MainTest, AnUnusableDataFolderIsNamedAndTheGameEndsWritingNothing)
{
    writeFileBytes(data.file("plain"), "a file, not a folder");
    writeFileBytes(data.file("home"), "");
    const std::string own = getExecutableFolder().c_str();
    const std::string unset = "(unset)";
    const std::string classArg = "MainTestFolder-" + std::to_string(getpid());
    const struct {
        std::string xdg;
        std::string home;
        std::string said;
    } rows[] = {
        {unset, unset, "neither XDG_DATA_HOME nor HOME names a folder"},
        {"relative/path", unset, "neither XDG_DATA_HOME nor HOME names a folder"},
        {unset, "home", "neither XDG_DATA_HOME nor HOME names a folder"},
        {data.file("plain"), unset, data.file("plain") + "/: Not a directory"},
        {unset, data.file("home"), data.file("home") + "/.local: Not a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.said);
        ScopedEnv xdgEnv("XDG_DATA_HOME", row.xdg == unset ? nullptr : row.xdg.c_str());
        ScopedEnv homeEnv("HOME", row.home == unset ? nullptr : row.home.c_str());
        EXPECT_EXIT(_exit(dravonikEntry(3, std::vector<char*>{const_cast<char*>("dravonik"),
                                                             const_cast<char*>("--wndclass"),
                                                             const_cast<char*>(classArg.c_str()), nullptr}
                                                .data())),
                    ::testing::ExitedWithCode(1),
                    "Dravonik: The game can't use its data folder, where your player profiles are kept: " + row.said);
        for (const char* name : {"/dravonikconfig.dat", "/dravonik.log"}) {
            EXPECT_FALSE(std::filesystem::exists(own + name)) << name;
            std::filesystem::remove(own + name);
        }
        EXPECT_FALSE(std::filesystem::exists(data.file("Zentravo")));
    }
}

// A data folder held by a game that does not answer (on another machine's
// display, or hung): the second start names the folder and the holder and
// ends before its log or settings are touched.
TEST_F(MainTest, ADataFolderInUseByAGameThatCannotBeReachedIsNamed)
{
    const std::string folder = data.path() + "/Zentravo/Dravonik/";
    std::filesystem::create_directories(folder);
    DataFolderLock held(folder.c_str());
    ASSERT_TRUE(held.claim("NobodyAnswers"));
    const std::string classArg = "MainTestSecond-" + std::to_string(getpid());
    EXPECT_EXIT(_exit(dravonikEntry(3, std::vector<char*>{const_cast<char*>("dravonik"),
                                                         const_cast<char*>("--wndclass"),
                                                         const_cast<char*>(classArg.c_str()), nullptr}
                                            .data())),
                ::testing::ExitedWithCode(1),
                "Dravonik: The data folder " + folder + " is in use by another game that is running \\(process " +
                    std::to_string(getpid()) + "\\)");
    EXPECT_FALSE(std::filesystem::exists(folder + "dravonik.log"));
    EXPECT_FALSE(std::filesystem::exists(folder + "dravonikconfig.dat"));
}

}  // namespace

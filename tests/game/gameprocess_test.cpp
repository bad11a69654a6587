// The real game binary run as separate processes, headless, each test with a
// data folder of its own: what one process does to another's progress.
// Waiting is on the children only, each bounded; no game time is simulated.
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#ifdef DRAVONIK_GAME_BINARY
namespace {

using Clock = std::chrono::steady_clock;

// A game started a moment ago is in its frame loop within this; a game told
// to end ends within it. Both take well under a second on an idle machine.
const std::chrono::seconds PATIENCE(20);

// The game under a test: its own data folder and window class (tests of
// other worktrees may run games beside these ones).
class GameProcess {
public:
    GameProcess(const std::string& dataHome, const std::string& windowClass)
    {
        int errors[2];
        if (pipe2(errors, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("DISPLAY");
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(errors[1], STDERR_FILENO);
            execl(DRAVONIK_GAME_BINARY, DRAVONIK_GAME_BINARY, "--wndclass", windowClass.c_str(), "-noflashcheck",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errors[1]);
        m_nErrors = errors[0];
        fcntl(m_nErrors, F_SETFL, O_NONBLOCK);
    }
    ~GameProcess()
    {
        if (m_pid > 0 && !m_bEnded) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_nErrors >= 0)
            close(m_nErrors);
    }

    pid_t pid() const { return m_pid; }
    // Waits for the end; false when the process is still running after the
    // patience (or was never started).
    bool waitForEnd()
    {
        const Clock::time_point deadline = Clock::now() + PATIENCE;
        while (m_pid > 0 && !m_bEnded) {
            readErrors();
            const pid_t got = waitpid(m_pid, &m_nStatus, WNOHANG);
            if (got == m_pid)
                m_bEnded = true;
            else if (Clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        readErrors();
        return m_bEnded;
    }
    int status() const { return m_nStatus; }
    const std::string& errors()
    {
        readErrors();
        return m_sErrors;
    }

private:
    void readErrors()
    {
        char buffer[4096];
        ssize_t got = 0;
        while (m_nErrors >= 0 && (got = read(m_nErrors, buffer, sizeof buffer)) > 0)
            m_sErrors.append(buffer, static_cast<size_t>(got));
    }

    pid_t m_pid = -1;
    int m_nErrors = -1;
    bool m_bEnded = false;
    int m_nStatus = 0;
    std::string m_sErrors;
};

class GameProcessTest : public ::testing::Test {
protected:
    std::string folder() const { return data.path() + "/Zentravo/Dravonik/"; }
    std::string settingsPath() const { return folder() + "dravonikconfig.dat"; }
    std::string logText() const { return readFileBytes(folder() + "dravonik.log"); }
    std::string windowClass(const char* name) const
    {
        return std::string("DravonikProcessTest-") + name + "-" + std::to_string(getpid());
    }
    // Until the game has started its frame loop (its start-up's last line
    // is logged just before).
    bool waitUntilPlaying(GameProcess& game)
    {
        const Clock::time_point deadline = Clock::now() + PATIENCE;
        while (logText().find("P: <oIA") == std::string::npos) {
            if (Clock::now() > deadline || waitpid(game.pid(), nullptr, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Every file of the data folder with its bytes and its modification time,
    // but the log, which the first game goes on writing.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            if (entry.path().filename() == "dravonik.log")
                continue;
            struct stat info;
            stat(entry.path().c_str(), &info);
            files[entry.path().filename().string()] = std::to_string(info.st_mtim.tv_sec) + "." +
                                                      std::to_string(info.st_mtim.tv_nsec) + ":" +
                                                      readFileBytes(entry.path().string());
        }
        return files;
    }

    TempFolder data;
};

// A logout, a shutdown or kill: nobody is there to answer the exit question.
// The game saves as a confirmed exit does and ends.
TEST_F(GameProcessTest, AQuitSignalSavesTheSettingsAndEndsWithoutAQuestion)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove_all(data.path() + "/Zentravo");
        GameProcess game(data.path(), windowClass("signal"));
        ASSERT_TRUE(waitUntilPlaying(game)) << game.errors();
        // Written at the start: gone now, it is back only if the signal saved.
        ASSERT_TRUE(std::filesystem::remove(settingsPath()));

        kill(game.pid(), signal);
        ASSERT_TRUE(game.waitForEnd()) << "still running";
        EXPECT_TRUE(WIFEXITED(game.status()));
        EXPECT_EQ(WEXITSTATUS(game.status()), 0);
        EXPECT_TRUE(std::filesystem::exists(settingsPath()));
        const std::string log = logText();
        EXPECT_NE(log.find("M: Signal " + std::to_string(signal) + ": the game saves and ends"), std::string::npos)
            << log;
        EXPECT_NE(log.find("M: == END =="), std::string::npos);
    }
}

// A second start on a data folder in use, with another window class, would
// play beside the first and the last to save would win: it ends at once,
// saying which folder is in use, and writes nothing there.
TEST_F(GameProcessTest, ASecondGameOnTheSameDataFolderEndsWritingNothing)
{
    GameProcess first(data.path(), windowClass("first"));
    ASSERT_TRUE(waitUntilPlaying(first)) << first.errors();
    const std::map<std::string, std::string> before = snapshot();

    GameProcess second(data.path(), windowClass("second"));
    ASSERT_TRUE(second.waitForEnd()) << "the second game plays beside the first";
    EXPECT_TRUE(WIFEXITED(second.status()));
    EXPECT_EQ(WEXITSTATUS(second.status()), 1);
    EXPECT_NE(second.errors().find("the data folder " + folder() + " is in use by the game already running (process " +
                                   std::to_string(first.pid()) + ")"),
              std::string::npos)
        << second.errors();
    EXPECT_EQ(snapshot(), before);
    const std::string log = logText();
    EXPECT_EQ(log.find("M: == STARTUP =="), log.rfind("M: == STARTUP ==")) << "the second game logged";

    kill(first.pid(), SIGTERM);
    EXPECT_TRUE(first.waitForEnd());
}

}  // namespace
#endif

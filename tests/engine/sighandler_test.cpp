// The crash hooks. Each crash happens in a forked child (a death test) that
// writes to the parent's temporary log; the parent reads the report after the
// child has ended.
#include "sighandler.h"

#include "gameapp.h"
#include "recordingvideo.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<std::pair<int32_t, int32_t>> g_calls;

void recordCall(int32_t signal, int32_t user)
{
    g_calls.emplace_back(signal, user);
}

void logCall(int32_t signal, int32_t user)
{
    GameApp::log("callback %d %d\n", signal, user);
}

TEST(SignalCallback, AnswersFalseWithoutOneAndPassesTheUserValue)
{
    g_calls.clear();
    setSignalCallback(nullptr, 0);
    EXPECT_FALSE(callSignalCallback(SIGSEGV));
    setSignalCallback(recordCall, 42);
    EXPECT_TRUE(callSignalCallback(SIGFPE));
    setSignalCallback(nullptr, 0);
    EXPECT_THAT(g_calls, ElementsAre(std::make_pair(int32_t(SIGFPE), int32_t(42))));
}

// The crash points, each in a traced function with a context text so that
// the report has a recognisable level.
void crashWith(int how)
{
    TVK_TRACE();
    TVK::setTraceText("loading level 3");
    switch (how) {
    case 0:
        raise(SIGSEGV);
        break;
    case 1:
        abort();
    case 2:
        raise(SIGFPE);
        break;
    case 3:
        // A real fault: the kernel's SIGSEGV, not a raised one.
        {
            // Through a volatile pointer, so the compiler can't see the bad address.
            volatile int* volatile bad = reinterpret_cast<volatile int*>(16);
            *bad = 1;
        }
        break;
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
void throwUncaught() noexcept
{
    TVK_TRACE();
    // noexcept: the throw goes straight to std::terminate, past gtest's
    // own handler around the death test.
    throw std::runtime_error("disk on fire");
}
#pragma GCC diagnostic pop

class CrashTest : public ::testing::Test {
protected:
    // "fast" death tests fork without re-running the program, so the child
    // writes to this fixture's log.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

    // The report's lines from the signal line on.
    std::vector<std::string> report() const
    {
        std::vector<std::string> lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("M: ** SIG", 0) == 0)
                return std::vector<std::string>(lines.begin() + i, lines.end());
        }
        return {};
    }

    TempLog log;
};

TEST_F(CrashTest, FatalSignalsWriteTheSignalLineAndTheTraceAndExitWithOne)
{
    struct Case {
        int how;
        const char* line;
    };
    const Case cases[] = {
        {0, "M: ** SIG 11 [B] **\n"},
        {1, "M: ** SIG 6 [6] **\n"},
        {2, "M: ** SIG 8 [8] **\n"},
        {3, "M: ** SIG 11 [B] **\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TVK::File::remove(log.path().c_str());
        EXPECT_EXIT(
            {
                installSignalHandlers();
                crashWith(c.how);
            },
            ::testing::ExitedWithCode(1), "");
        const std::vector<std::string> lines = report();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "M: -- Stack\n");
        EXPECT_THAT(lines, Contains(::testing::AllOf(HasSubstr("crashWith"), HasSubstr("sighandler_test.cpp"),
                                                     ::testing::EndsWith(" - loading level 3\n"))));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                    ElementsAre("M: --\n", "M: == END ==\n", "\n"));
    }
}

TEST_F(CrashTest, AnUncaughtExceptionIsReportedThroughTheTerminateHandler)
{
    EXPECT_EXIT(
        {
            installSignalHandlers();
            throwUncaught();
        },
        ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> lines = log.lines();
    EXPECT_THAT(lines, Contains("M: ** Uncaught exception 'disk on fire' **\n"));
    EXPECT_THAT(lines, Contains("M: ** SIG 6 [6] **\n"));
    EXPECT_THAT(lines, Contains(HasSubstr("throwUncaught")));
}

TEST_F(CrashTest, ACallbackTakesTheSignalAndTheProgramGoesOn)
{
    EXPECT_EXIT(
        {
            installSignalHandlers();
            setSignalCallback(logCall, 7);
            raise(SIGSEGV);
            GameApp::log("after\n");
            _exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_THAT(log.lines(), ElementsAre("callback 11 7\n", "after\n"));
}

bool crashAgain(int32_t)
{
    raise(SIGSEGV);
    return false;
}

TEST_F(CrashTest, AFaultInsideTheCrashHandlerEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            installSignalHandlers();
            setCrashHandler(crashAgain);
            raise(SIGBUS);
        },
        ::testing::ExitedWithCode(1), "fault inside the crash handler");
}

// A quit signal is only noted, for the frame loop to save and end; a second
// one (the save is stuck) ends the process by that signal at once.
TEST_F(CrashTest, AQuitSignalIsNotedAndASecondOneEndsTheProcess)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TVK::File::remove(log.path().c_str());
        EXPECT_EXIT(
            {
                installSignalHandlers();
                raise(signal);
                GameApp::log("noted %d\n", getQuitSignal());
                raise(signal);
                GameApp::log("still running\n");
                _exit(0);
            },
            ::testing::KilledBySignal(signal), "second quit signal: ending without saving");
        EXPECT_THAT(log.lines(), ElementsAre("noted " + std::to_string(signal) + "\n"));
    }
}

class LoggingPlatform : public TestPlatform {
public:
    using TestPlatform::TestPlatform;
    void shutdown() override
    {
        GameApp::log("platform shutdown\n");
        TestPlatform::shutdown();
    }
};

TEST_F(CrashTest, TheReportShutsTheApplicationsPlatformDownLast)
{
    Journal journal;
    EXPECT_EXIT(
        {
            GameApp app;
            app.setPlatform(new LoggingPlatform(&journal, new RecordingVideoDriver(&journal), nullptr));
            installSignalHandlers();
            raise(SIGILL);
        },
        ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "M: ** SIG 4 [4] **\n");
    EXPECT_EQ(lines.back(), "platform shutdown\n");
}

TEST(DumpTraceStack, WritesAnExceptionSnapshotOutermostFirst)
{
    TempLog log;
    try {
        TVK_TRACE();
        TVK::setTraceText("outer text");
        TVK_THROW(TVK::BadStateException, "x");
    } catch (const TVK::Exception& e) {
        dumpTraceStack(&e.getSnapshot());
    }
    const std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "M: -- Stack\n");
    EXPECT_THAT(lines.back(), "M: --\n");
    EXPECT_THAT(lines[lines.size() - 2],
                ::testing::MatchesRegex("M: \\$.*TestBody.* \\[tests/engine/sighandler_test.cpp : [0-9]+\\] - outer text\n"));
}

} // namespace

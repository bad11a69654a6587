// The process-wide log and its upload.
#include "gameapp.h"

#include "helpers.h"
#include "tempfolder.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/zstream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

TEST(Log, WithoutAnOpenLogWritesNothingAndNamesTheDummy)
{
    // Closing first drops any log an earlier test left open, so the line below has nowhere to go
    // and the path falls back to the dummy name.
    GameApp::closeLog();
    GameApp::log("dropped %d\n", 1);
    EXPECT_STREQ(GameApp::getLogPath().c_str(), "dummy.log");
}

TEST(Log, AppNameOpensTheLogInTheDataFolder)
{
    TempFolder temp;
    // Points the data folder at the temporary folder, so the log file is created inside it.
    ScopedEnv xdg("XDG_DATA_HOME", temp.path().c_str());
    // The backslash in the folder argument becomes a path separator, and the file is named after
    // the first argument plus ".log".
    GameApp::setLogAppName("dravonik", "Zentravo\\Dravonik");
    GameApp::log("M: == STARTUP ==\n");
    const std::string path = temp.file("Zentravo/Dravonik/dravonik.log");
    EXPECT_EQ(GameApp::getLogPath().c_str(), path);
    // The file is read only after closeLog, so the check sees what closing leaves on disk.
    GameApp::closeLog();
    EXPECT_EQ(readFileBytes(path), "M: == STARTUP ==\n");
}

// Collects every URL handed to the opener, so the test can count uploads and inspect each one.
std::vector<std::string> g_urls;

void keepUrl(const TVK::String& url)
{
    g_urls.push_back(url.c_str());
}

// The report inside an upload URL: decoded, inflated, then the "Str" record.
std::string reportOf(const std::string& url)
{
    // Adding 4 skips the "rpt=" key, so the report is everything after it.
    const std::string text = url.substr(url.find("rpt=") + 4);
    TVK::SmartPtr<TVK::MemStream> packed = decodeText(text.c_str());
    TVK::MemStream in(packed->getData(), packed->getSize());
    TVK::ZStream zip(&in, -1);
    return zip.readString().c_str();
}

TEST(Log, UploadSendsTheLogFromTheLastStartupOnceAndStartsAFreshLog)
{
    TempLog log;
    g_urls.clear();
    setUrlOpener(keepUrl);
    // There are two startup markers, so only the text from the last one should be uploaded.
    GameApp::log("M: == STARTUP ==\nold run\nM: == STARTUP ==\nP: this run\n");

    // Upload is refused until setLogUpload enables it and gives it a URL.
    EXPECT_FALSE(GameApp::uploadLog());     // not enabled
    GameApp::setLogUpload(true, "http://reports.invalid/r");
    EXPECT_TRUE(GameApp::uploadLog());
    EXPECT_FALSE(GameApp::uploadLog());     // at most once per process
    setUrlOpener(nullptr);

    ASSERT_EQ(g_urls.size(), 1u);
    EXPECT_EQ(g_urls[0].rfind("http://reports.invalid/r?rpt=", 0), 0u);
    EXPECT_EQ(reportOf(g_urls[0]), "<2>\nM: == STARTUP ==\nP: this run\nU: Collecting log\n");
    const std::string size = "U: URL size " + std::to_string(g_urls[0].size()) + "\n";
    // After sending, the log restarts and holds only the reset line, the URL length in characters,
    // and the send confirmation.
    EXPECT_THAT(log.lines(), ElementsAre("U: Log reset\n", size, "U: Log sent\n"));
}

TEST(Log, UploadWithoutAUrlIsRefused)
{
    try {
        // A null URL with upload enabled must throw an assertion naming sURL.
        GameApp::setLogUpload(true, nullptr);
        FAIL() << "no exception";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "sURL");
    }
    // Switch upload off again so later tests start with it disabled.
    GameApp::setLogUpload(false, nullptr);
}

} // namespace

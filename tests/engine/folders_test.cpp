// The per-user data folder and the path services. Every test points
// XDG_DATA_HOME and HOME into a temporary folder: the real home is never
// touched.
#include "folders.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FoldersTest : public ::testing::Test {
protected:
    TempFolder temp;
    ScopedEnv home{"HOME", temp.file("home").c_str()};
    ScopedEnv xdg{"XDG_DATA_HOME", nullptr};
};

TEST_F(FoldersTest, DataFolderIsCreatedPartByPartUnderTheXdgOrHomeBase)
{
    struct Case {
        bool set;
        std::string xdg;
        std::string base;
    };
    const Case cases[] = {
        {false, "", temp.file("home/.local/share")},
        {true, "", temp.file("home/.local/share")},
        {true, "relative/data", temp.file("home/.local/share")},     // XDG: a relative value is ignored
        {true, temp.file("xdg"), temp.file("xdg")},
        {true, temp.file("xdg2") + "/", temp.file("xdg2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set ? c.xdg : "(unset)");
        ScopedEnv env("XDG_DATA_HOME", c.set ? c.xdg.c_str() : nullptr);
        EXPECT_EQ(getAppDataFolder("Zentravo\\Dravonik").c_str(), c.base + "/Zentravo/Dravonik/");
        EXPECT_TRUE(isFolder(c.base + "/Zentravo/Dravonik"));
        EXPECT_EQ(getAppDataFolder("").c_str(), c.base + "/");
        std::filesystem::remove_all(c.base);
    }
}

TEST_F(FoldersTest, AnUnwritableBaseFallsBackToTheCurrentFolder)
{
    // A regular file where a folder should be: even root cannot create in it.
    writeFileBytes(temp.file("blocker"), "x");
    ScopedEnv env("XDG_DATA_HOME", temp.file("blocker/data").c_str());
    EXPECT_STREQ(getAppDataFolder("Zentravo\\Dravonik").c_str(), "");

    // A sub-path part that cannot be made stops there too.
    ScopedEnv good("XDG_DATA_HOME", temp.file("xdg").c_str());
    std::filesystem::create_directories(temp.file("xdg/Zentravo"));
    writeFileBytes(temp.file("xdg/Zentravo/Dravonik"), "x");
    EXPECT_STREQ(getAppDataFolder("Zentravo/Dravonik").c_str(), "");
}

TEST_F(FoldersTest, WritableProbeLeavesNothingBehind)
{
    EXPECT_TRUE(isFolderWritable((temp.path() + "/").c_str()));
    EXPECT_FALSE(isFolderWritable(temp.file("missing/").c_str()));
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

TEST_F(FoldersTest, CurrentFolderAndFullPaths)
{
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(getCurrentFolder().c_str(), cwd + "/");
    EXPECT_EQ(getFullPath("a/../b/./c.txt").c_str(), cwd + "/b/c.txt");
    EXPECT_STREQ(getFullPath("/x/y/../z").c_str(), "/x/z");
    EXPECT_FALSE(getUserName().isEmpty());
}

} // namespace

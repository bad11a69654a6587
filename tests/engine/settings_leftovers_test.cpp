// What saves and damaged files leave beside the settings file: temporary
// files of killed saves are cleared by the next save, and bad copies pile up
// numbered instead of replacing one another.
#include "gameapp.h"

#include "tempfolder.h"
#include "testplatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

class SettingsLeftoversTest : public ::testing::Test {
protected:
    std::string path() const { return log.settingsPath(); }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(log.folder()))
            found.insert(e.path().filename().string());
        return found;
    }
    void leave(const std::string& name) { writeFileBytes(log.folder() + "/" + name, "left over"); }

    TempLog log;  // first: it names the settings file and outlives the application
    GameApp app;
};

// A save killed between its temporary file and the rename left the file for
// good: 67 of them after 200 kills.
TEST_F(SettingsLeftoversTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOfItsFileOnly)
{
    for (const char* name : {"config.dat.tmp.q1W2e3", "config.dat.Ab3xY9", "config.dat.aB3xyZ",
                             // Not temporaries of this file's saves.
                             "config.dat.backup", "config.dat.bad", "config.dat.tmp.toolong1", "other.dat.Ab3xY9",
                             "config.dat.A-3xY9"})
        leave(name);
    app.setSetting("Player", "Ana");
    app.writeSettings();

    EXPECT_EQ(names(), (std::set<std::string>{"config.dat", "config.dat.lock", "config.dat.backup", "config.dat.bad",
                                              "config.dat.tmp.toolong1", "other.dat.Ab3xY9", "config.dat.A-3xY9",
                                              "test.log"}));
    bool logged = false;
    for (const std::string& line : log.lines())
        logged = logged || line.find("config.dat.Ab3xY9 removed") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A second damaged file replaced the first one's copy, and with it the
// profiles that copy still held.
TEST_F(SettingsLeftoversTest, EachDamagedFileIsKeptBesideTheEarlierOnes)
{
    for (const char* damaged : {"first", "second", "third"}) {
        writeFileBytes(path(), damaged);
        app.readSettingsFile(path().c_str());
    }
    EXPECT_EQ(readFileBytes(path() + ".bad"), "first");
    EXPECT_EQ(readFileBytes(path() + ".bad-2"), "second");
    EXPECT_EQ(readFileBytes(path() + ".bad-3"), "third");
    EXPECT_FALSE(std::filesystem::exists(path()));
}

}  // namespace

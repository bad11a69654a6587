// The settings file: its bytes, the round trip, the volume clamps, damaged
// files and failed writes. The file holds every player profile, so nothing
// here may lose the last good copy.
#include "gameapp.h"

#include "probemode.h"
#include "tempfolder.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/random.h"
#include "tvk2/str.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::Not;

namespace {

const char BAD_CONFIG[] = "G: ** Bad config, using defaults **\n";

std::string inflate(const std::string& bytes)
{
    z_stream z = {};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[4096];
    int status;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    } while (status == Z_OK);
    inflateEnd(&z);
    EXPECT_EQ(status, Z_STREAM_END);
    return out;
}

std::string deflate(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    // Settings only: the table, its file and the log, no platform.
    std::string path() const { return log.settingsPath(); }
    bool badConfigLogged() const
    {
        const std::vector<std::string> lines = log.lines();
        return std::find(lines.begin(), lines.end(), BAD_CONFIG) != lines.end();
    }
    void expectDefaults()
    {
        EXPECT_STREQ(app.getSetting("Fullscreen").c_str(), "TRUE");
        EXPECT_STREQ(app.getSetting("SoundVolume").c_str(), "255");
        EXPECT_STREQ(app.getSetting("MusicVolume").c_str(), "255");
        EXPECT_EQ(app.getSetting("Player").length(), 0);
    }

    TempLog log;        // first: it names the settings file and outlives the application
    GameApp app;
};

TEST_F(SettingsTest, TheFileIsOneLevelNineZlibStreamOfTheHashRecord)
{
    app.clearSettings();
    app.setSetting("K", "v");
    app.writeSettings();

    const std::string file = readFileBytes(path());
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(0, 2), std::string("\x78\xDA"));     // zlib header, maximum compression
    const std::string golden = std::string("\x05\x00", 2) +           // signature, embedded marker
                               std::string("\x02\x68\x73\x48", 4) +   // "Hsh" version 2
                               std::string("\x00\x01\x74\x73\x4C\x00\x00\x00\x01", 9) +   // keys: "Lst", 1
                               std::string("\x01\x72\x74\x53\x00\x00\x00\x01", 8) + "K" +  // "Str", 1
                               std::string("\x00\x01\x74\x73\x4C\x00\x00\x00\x01", 9) +   // values
                               std::string("\x01\x72\x74\x53\x00\x00\x00\x01", 8) + "v";
    EXPECT_EQ(inflate(file), golden);
}

TEST_F(SettingsTest, EveryPairComesBackWithoutTouchingOtherKeys)
{
    const TVK::String profiles = TVK::String::escapeBinary("\x00\x01profile\xFF", 10);
    app.clearSettings();
    app.setSetting("CurrentPlayerName", "Ana");
    app.setSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA", profiles);
    app.setSetting("Empty", "");
    app.writeSettings();

    app.clearSettings();
    app.setSetting("KeptInMemory", "yes");
    app.readSettingsFile(path().c_str());
    EXPECT_STREQ(app.getSetting("CurrentPlayerName").c_str(), "Ana");
    EXPECT_TRUE(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA") == profiles);
    EXPECT_STREQ(app.getSetting("KeptInMemory").c_str(), "yes");
    EXPECT_EQ(app.getSetting("Empty").length(), 0);
    EXPECT_FALSE(badConfigLogged());
}

TEST_F(SettingsTest, LoadingClampsTheVolumesAndWritesTheFileBack)
{
    struct Case {
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {"-5", "0"},  {"300", "255"}, {"abc", "0"},   {"12x", "12"},
        {"128", "128"}, {"4294967396", "255"}, {"-4294967196", "0"},    // no wrap-around on the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        app.clearSettings();
        app.setSetting("MusicVolume", c.stored);
        app.setSetting("SoundVolume", c.stored);
        app.writeSettings();
        app.loadSettings();
        EXPECT_STREQ(app.getSetting("MusicVolume").c_str(), c.loaded);
        EXPECT_STREQ(app.getSetting("SoundVolume").c_str(), c.loaded);
        app.clearSettings();
        app.readSettingsFile(path().c_str());
        EXPECT_STREQ(app.getSetting("MusicVolume").c_str(), c.loaded);
    }
}

TEST_F(SettingsTest, AFirstStartWritesTheDefaults)
{
    app.loadSettings();
    expectDefaults();
    app.clearSettings();
    app.readSettingsFile(path().c_str());
    expectDefaults();
    EXPECT_FALSE(badConfigLogged());
}

TEST_F(SettingsTest, ADamagedFileKeepsTheDefaultsAndIsKeptAsBad)
{
    app.clearSettings();
    app.setSetting("Player", "Ana");
    app.writeSettings();
    const std::string good = readFileBytes(path());
    const std::string inflated = inflate(good);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", "not a settings file at all"},
        {"empty", ""},
        {"truncated file", good.substr(0, good.size() / 2)},
        {"table cut short", deflate(inflated.substr(0, inflated.size() - 3))},
        {"wrong signature", deflate("\x01" + inflated.substr(1))},
        {"unknown table version", deflate(inflated.substr(0, 2) + "\x03" + inflated.substr(3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(path(), c.bytes);
        TVK::File::remove((path() + ".bad").c_str());
        const size_t before = log.lines().size();

        app.loadSettings();

        const std::vector<std::string> lines = log.lines();
        EXPECT_THAT(std::vector<std::string>(lines.begin() + before, lines.end()), Contains(BAD_CONFIG));
        expectDefaults();
        EXPECT_EQ(readFileBytes(path() + ".bad"), c.bytes);
        app.clearSettings();
        app.readSettingsFile(path().c_str());      // the defaults replaced the bad file
        expectDefaults();
    }
}

// Sets the file-size limit of the process for a scope: writes beyond it fail
// as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};

// The fault: the file was written in place, so a write that failed midway
// left a damaged file, and the next start replaced it with the defaults.
TEST_F(SettingsTest, AWriteThatFailsMidwayLeavesThePreviousFileWhole)
{
    app.clearSettings();
    app.setSetting("CurrentPlayerName", "Ana");
    app.setSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA", "profiles");
    app.writeSettings();
    const std::string before = readFileBytes(path());

    // Random text barely compresses: the stream outgrows the limit midway.
    TVK::Random random;
    random.seed(6);
    std::string big;
    for (int i = 0; i < 65536; ++i)
        big += static_cast<char>('!' + random.nextU32() % 90);
    app.setSetting("Big", big.c_str());
    {
        FileSizeLimit limit(8192);
        EXPECT_THROW(app.writeSettings(), TVK::FileAccessException);
    }

    EXPECT_EQ(readFileBytes(path()), before);
    EXPECT_FALSE(TVK::File::exists((path() + ".tmp").c_str()));
    app.clearSettings();
    app.loadSettings();
    EXPECT_STREQ(app.getSetting("CurrentPlayerName").c_str(), "Ana");
    EXPECT_STREQ(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA").c_str(), "profiles");
    EXPECT_EQ(app.getSetting("Big").length(), 0);
    EXPECT_FALSE(badConfigLogged());
}

TEST_F(SettingsTest, AFileThatCannotBeCreatedRaisesToTheCaller)
{
    setSettingsPath((log.folder() + "/missing/config.dat").c_str());
    EXPECT_THROW(app.writeSettings(), TVK::FileAccessException);
    setSettingsPath(path().c_str());
}

TEST_F(SettingsTest, AppNamePlacesTheFileInTheDataFolder)
{
    TempFolder data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path().c_str());
    GameApp::setSettingsAppName("dravonik", "Zentravo\\Dravonik");
    app.loadSettings();
    setSettingsPath(path().c_str());
    EXPECT_TRUE(TVK::File::exists(data.file("Zentravo/Dravonik/dravonikconfig.dat").c_str()));
}

TEST(SettingsSave, ModesWriteTheirSettingsFirstAndTheScreenStateIsStored)
{
    TempLog log;
    Journal journal;
    TestApp app(&journal);
    app.start();
    ProbeMode* mode = new ProbeMode("A", &journal);
    mode->on("onSaveSettings", [&](ProbeMode&) { app.setSetting("ModeKey", "from the mode"); });
    app.pushMode(mode);
    app.setSetting("Fullscreen", "TRUE");

    app.saveSettings();

    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());
    EXPECT_STREQ(app.getSetting("ModeKey").c_str(), "from the mode");
    EXPECT_STREQ(app.getSetting("Fullscreen").c_str(), "FALSE");     // the window is not full screen
}

// disableSettingsWrite cannot be undone: it runs in a child process.
TEST(SettingsSave, WithWritingDisabledModesAreStillAskedButNoFileIsWritten)
{
    TempLog log;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            Journal journal;
            TestApp app(&journal);
            app.start();
            app.pushMode(new ProbeMode("A", &journal));
            disableSettingsWrite();
            app.saveSettings();
            const bool asked = journal.contains("A:onSaveSettings");
            _exit(asked && !TVK::File::exists(log.settingsPath().c_str()) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

// The settings file: its bytes, the round trip, the volume clamps, damaged
// files and failed writes. The file holds every player profile, so nothing
// here may lose the last good copy.
#include "gameapp.h"

#include "peakmemory.h"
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
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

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

// The file's bytes from offset on; offset moves to the end.
std::string readFrom(const std::string& path, size_t& offset)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset += text.size();
    return text;
}

// The names in the folder.
std::set<std::string> folderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Runs body in a forked child and returns its exit code (-1: it did not
// exit normally). For what would disturb this process, such as a resource
// limit.
int inChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class SettingsTest : public ::testing::Test {
protected:
    // Settings only: the table, its file and the log, no platform.
    std::string path() const { return log.settingsPath(); }
    // The line that reports this settings file as bad, up to its reason.
    std::string badConfigLine() const { return "G: ** Bad config '" + path() + "': "; }
    bool badConfigLogged() const
    {
        for (const std::string& line : log.lines()) {
            if (line.compare(0, badConfigLine().size(), badConfigLine()) == 0)
                return true;
        }
        return false;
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
        {"no table marker", deflate(inflated.substr(0, 1) + "\x01" + inflated.substr(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(path(), c.bytes);
        TVK::File::remove((path() + ".bad").c_str());
        const size_t before = log.lines().size();

        app.loadSettings();

        const std::vector<std::string> lines = log.lines();
        ASSERT_GT(lines.size(), before);
        EXPECT_THAT(lines[before], StartsWith(badConfigLine()));
        EXPECT_THAT(lines[before], EndsWith(", using defaults **\n"));
        expectDefaults();
        EXPECT_EQ(readFileBytes(path() + ".bad"), c.bytes);
        app.clearSettings();
        app.readSettingsFile(path().c_str());      // the defaults replaced the bad file
        expectDefaults();
    }
}

// The fault: the zlib checksum was never checked, so a flipped bit loaded
// as a renamed setting and the next save made the damage permanent. Every
// damaged copy must load whole or not at all.
TEST_F(SettingsTest, EveryFlippedBitCutOrTrailingByteLoadsTheWholeFileOrNothing)
{
    const std::vector<std::pair<std::string, std::string>> original = {
        {"Fullscreen", "FALSE"},
        {"SoundVolume", "17"},
        {"CurrentPlayerName", "ana"},
        {"PLAYER_MANAGER_PLAYER_PROFILE_DATA", TVK::String::escapeBinary("\x05\x00\x00\x00\x01" "ana", 8).c_str()},
    };
    app.clearSettings();
    for (const auto& kv : original)
        app.setSetting(kv.first.c_str(), kv.second.c_str());
    app.writeSettings();
    const std::string good = readFileBytes(path());
    const std::string rewritten = log.folder() + "/rewritten.dat";

    // The table as this application holds it, as file bytes.
    auto tableBytes = [&] {
        app.writeSettingsFile(rewritten.c_str());
        return readFileBytes(rewritten);
    };
    app.clearSettings();
    app.readSettingsFile(path().c_str());
    ASSERT_EQ(tableBytes(), good);       // a whole load reproduces the file

    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t offset = 0; offset < good.size(); ++offset) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = good;
            bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
            cases.emplace_back("bit " + std::to_string(bit) + " of byte " + std::to_string(offset), bytes);
        }
    }
    for (size_t length = 0; length < good.size(); ++length)
        cases.emplace_back("cut to " + std::to_string(length), good.substr(0, length));
    for (const std::string& tail : {std::string(1, '\0'), std::string("x"), good, std::string(4096, '\0')})
        cases.emplace_back("followed by " + std::to_string(tail.size()) + " bytes", good + tail);

    size_t logged = readFileBytes(log.path()).size();
    int whole = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        writeFileBytes(path(), c.second);
        std::remove((path() + ".bad").c_str());
        app.clearSettings();

        app.readSettingsFile(path().c_str());

        const std::string newLines = readFrom(log.path(), logged);
        if (newLines.empty()) {
            ++whole;
            EXPECT_EQ(tableBytes(), good);
            EXPECT_FALSE(TVK::File::exists((path() + ".bad").c_str()));
        } else {
            EXPECT_THAT(newLines, StartsWith(badConfigLine()));
            EXPECT_THAT(newLines, HasSubstr(", using defaults **\n"));
            for (const auto& kv : original)
                EXPECT_EQ(app.getSetting(kv.first.c_str()).length(), 0) << kv.first;
            EXPECT_EQ(readFileBytes(path() + ".bad"), c.second);
        }
    }
    // Only bits that inflate ignores (the padding of the last deflate byte)
    // may leave the table whole.
    EXPECT_LE(whole, 8);
    std::remove(rewritten.c_str());
    std::remove((rewritten + ".lock").c_str());
}

// The fault: two processes saving at once both wrote path + ".tmp", and about
// half of the reads found an interleaved file, so the next start fell back to
// the defaults. Two real writers for about two seconds of wall time.
TEST_F(SettingsTest, TwoProcessesSavingAtOnceAlwaysLeaveOneWholeTable)
{
    // Each writer's table is its letter and random text that barely compresses,
    // so that each file takes several blocks on disk.
    auto payloadOf = [](char writer) {
        TVK::Random random;
        random.seed(static_cast<uint32_t>(writer));
        std::string text;
        for (int i = 0; i < 40000; ++i)
            text += static_cast<char>('!' + random.nextU32() % 90);
        return text;
    };
    const std::string payloads[] = {payloadOf('A'), payloadOf('B')};
    auto setTable = [&](int writer) {
        app.clearSettings();
        app.setSetting("Writer", writer == 0 ? "A" : "B");
        app.setSetting("Payload", payloads[writer].c_str());
    };
    setTable(0);
    app.writeSettings();

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = fork();
        if (child == 0) {
            setTable(writer);
            int saves = 0;
            try {
                while (std::chrono::steady_clock::now() < end || saves < 10) {
                    app.writeSettings();
                    ++saves;
                }
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        writers.push_back(child);
    }

    int reads = 0;
    int wrong = 0;
    std::string firstWrong;
    auto writing = [&] {
        int running = 0;
        for (pid_t& child : writers) {
            int status = 0;
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
                child = 0;
            }
            running += child > 0;
        }
        return running > 0;
    };
    while (writing()) {
        app.clearSettings();
        app.readSettingsFile(path().c_str());
        ++reads;
        const std::string writer = app.getSetting("Writer").c_str();
        const int index = writer == "A" ? 0 : (writer == "B" ? 1 : -1);
        if (index < 0 || app.getSetting("Payload") != payloads[index].c_str()) {
            if (wrong++ == 0)
                firstWrong = "writer '" + writer + "'";
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads; the first: " << firstWrong;
    EXPECT_GT(reads, 10);
    EXPECT_FALSE(badConfigLogged());
    EXPECT_EQ(folderNames(log.folder()), (std::set<std::string>{"config.dat", "config.dat.lock", "test.log"}));
}

// The fault: the file was written in place, so a write that failed midway
// left a damaged file, and the next start replaced it with the defaults; and
// the error named neither the file nor the reason. A save that fails keeps
// the old file byte for byte and leaves no temporary file behind.
TEST_F(SettingsTest, AFailedSaveKeepsThePreviousFileAndNamesItAndTheReason)
{
    app.clearSettings();
    app.setSetting("CurrentPlayerName", "Ana");
    app.setSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA", "profiles");
    app.writeSettings();
    const std::string before = readFileBytes(path());
    const std::set<std::string> files = folderNames(log.folder());

    // Random text barely compresses: the stream outgrows a small limit midway.
    TVK::Random random;
    random.seed(6);
    std::string noise;
    for (int i = 0; i < 65536; ++i)
        noise += static_cast<char>('!' + random.nextU32() % 90);

    struct Case {
        const char* name;
        std::string big;
        rlim_t fileSizeLimit;       // 0: none; else writes beyond it fail as on a full disk
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", noise, 8192, "File too large"},
        // The reader would refuse the file, losing every profile at the next start.
        {"over the reader's limit", std::string((4 << 20) + 1, 'x'), 0, "more than the 4194304"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const int code = inChild([&] {
            if (c.fileSizeLimit) {
                signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit;
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = c.fileSizeLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            app.setSetting("Big", c.big.c_str());
            try {
                app.writeSettings();
            } catch (const TVK::FileAccessException& e) {
                const ssize_t put = write(channel[1], e.getMessage(), strlen(e.getMessage()));
                return put > 0 ? 0 : 2;
            }
            return 1;
        });
        close(channel[1]);
        std::string message;
        char buffer[512];
        ssize_t got;
        while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
            message.append(buffer, static_cast<size_t>(got));
        close(channel[0]);

        EXPECT_EQ(code, 0) << "the save must fail with FileAccessException";
        EXPECT_THAT(message, HasSubstr("'" + path() + "'"));
        EXPECT_THAT(message, HasSubstr(c.reason));
        EXPECT_EQ(readFileBytes(path()), before);
        EXPECT_EQ(folderNames(log.folder()), files);
    }

    app.clearSettings();
    app.loadSettings();
    EXPECT_STREQ(app.getSetting("CurrentPlayerName").c_str(), "Ana");
    EXPECT_STREQ(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA").c_str(), "profiles");
    EXPECT_EQ(app.getSetting("Big").length(), 0);
    EXPECT_FALSE(badConfigLogged());
}

// The deflate stream of prefix followed by count copies of unit, built a
// piece at a time so that the inflated size never sits in memory.
std::string deflateRun(const std::string& prefix, const std::string& unit, size_t count)
{
    z_stream z = {};
    deflateInit(&z, 9);
    std::string out;
    char buffer[65536];
    auto feed = [&](const std::string& bytes, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(bytes.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(prefix, Z_NO_FLUSH);
    std::string block;
    for (int i = 0; i < 8192; ++i)
        block += unit;
    for (size_t done = 0; done < count; done += 8192)
        feed(block, Z_NO_FLUSH);
    feed(std::string(), Z_FINISH);
    deflateEnd(&z);
    return out;
}

// The fault: a 0.47 MB file of highly compressible, valid-looking entries
// took 3.1 GB to load. The reader refuses it within a bounded heap.
TEST_F(SettingsTest, ACraftedFileOfCountlessEntriesIsRefusedWithinABoundedHeap)
{
    // Signature, embedded marker, "Hsh" version 2, the keys' embedded "Lst"
    // with the largest count, then 20 million empty "Str" records: 160 MB
    // inflated, a quarter of a megabyte on disk.
    const std::string table = std::string("\x05\x00\x02\x68\x73\x48\x00\x01\x74\x73\x4C\x7F\xFF\xFF\xFF", 15);
    const std::string file = deflateRun(table, std::string("\x01\x72\x74\x53\x00\x00\x00\x00", 8), 20u << 20);
    ASSERT_LT(file.size(), 1u << 20);
    writeFileBytes(path(), file);
    app.clearSettings();
    app.setSetting("Kept", "yes");

    const int64_t peak = measurePeakBytes([&] { app.readSettingsFile(path().c_str()); });

    EXPECT_GE(peak, 0);
    EXPECT_LT(peak, 64 << 20);
    EXPECT_TRUE(badConfigLogged());
    EXPECT_STREQ(app.getSetting("Kept").c_str(), "yes");
    EXPECT_EQ(readFileBytes(path() + ".bad"), file);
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

// The fault: run saved the settings after its loop without catching, so a
// full disk at exit ended the game with an uncaught exception.
TEST(SettingsSave, ASaveThatFailsAfterTheLoopIsLoggedWithTheFileAndRunReturns)
{
    TempLog log;
    Journal journal;
    TestApp app(&journal);
    app.onStart([](TestApp& a) { a.quit(3); });
    const std::string missing = log.folder() + "/missing/config.dat";
    setSettingsPath(missing.c_str());

    EXPECT_EQ(app.run(), 3);

    setSettingsPath(log.settingsPath().c_str());
    const std::vector<std::string> lines = log.lines();
    EXPECT_THAT(lines, Contains(AllOf(StartsWith("G: ** Settings not saved ** "), HasSubstr("'" + missing + "'"),
                                      HasSubstr("No such file or directory"))));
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

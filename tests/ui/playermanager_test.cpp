#include "playermanager.h"

#include "uifixture.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A game profile: the name, a record version and a score.
class TestProfile : public PlayerData {
public:
    enum { VERSION = 3 };

    void persistTo(TVK::ObjectStreamer& streamer) const override
    {
        PlayerData::persistTo(streamer);
        streamer.writeInt(m_nWriteVersion);
        streamer.writeInt(m_nScore);
    }
    void persistFrom(TVK::ObjectStreamer& streamer) override
    {
        PlayerData::persistFrom(streamer);
        int32_t version = 0;
        streamer.readInt(version);
        if (version != VERSION)
            TVK_THROWF(TVK::BadStreamFormatException, "profile record version %d", version);
        streamer.readInt(m_nScore);
    }

    int32_t m_nScore = 0;
    int32_t m_nWriteVersion = VERSION;
};

typedef PlayerManagerImpl<TestProfile> TestPlayers;

int32_t scoreOf(PlayerManager& players, const char* name)
{
    return static_cast<TestProfile*>(players.getPlayer(name))->m_nScore;
}

std::vector<std::string> namesOf(const PlayerManager& players)
{
    std::vector<std::string> names;
    const TVK::List<TVK::String> keys = players.getPlayerNames();
    for (TVK::List<TVK::String>::Node* n = keys.getHead(); n; n = n->next)
        names.push_back(n->value.c_str());
    return names;
}

std::string hex(const std::string& bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        char buffer[4];
        snprintf(buffer, sizeof buffer, "%02x ", c);
        text += buffer;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string asBytes(const TVK::String& text)
{
    return std::string(text.c_str(), text.length());
}

// The unescaped bytes of a stored value, and back.
std::string unescape(const TVK::String& stored)
{
    std::unique_ptr<TVK::MemStream> stream(TVK::String::unescapeBinary(stored));
    return std::string(reinterpret_cast<const char*>(stream->getData()), stream->getSize());
}

TVK::String escape(const std::string& bytes)
{
    return TVK::String::escapeBinary(bytes.data(), static_cast<int32_t>(bytes.size()));
}

class PlayerManagerTest : public UiTest {
protected:
    std::string stored() const { return asBytes(app.getSetting(PlayerManager::PROFILE_SETTING)); }
    std::string backup() const { return asBytes(app.getSetting(PlayerManager::BACKUP_SETTING)); }
    bool logged(const std::string& text) const
    {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(PlayerManagerTest, AnEmptyStoreIsTheSignatureAndAZeroCountEscaped)
{
    TestPlayers players;
    players.savePlayers();
    EXPECT_EQ(hex(stored()), "05 01 01 01 01 01 01 01 01");
}

// One profile: signature, count 1, the leading name, byte 0, then the record
// (its own name, version 3, score 1); every 00 becomes 01 01 and 01 01 02.
TEST_F(PlayerManagerTest, OneProfileIsStoredInTheFixedLayout)
{
    TestPlayers players;
    static_cast<TestProfile*>(players.addPlayer("Ann"))->m_nScore = 1;
    players.savePlayers();
    EXPECT_EQ(hex(stored()), "05 "
                             "01 01 01 01 01 01 01 02 "
                             "01 02 72 74 53 01 01 01 01 01 01 03 41 6e 6e "
                             "01 01 "
                             "01 02 72 74 53 01 01 01 01 01 01 03 41 6e 6e "
                             "01 01 01 01 01 01 03 "
                             "01 01 01 01 01 01 01 02");
}

TEST_F(PlayerManagerTest, SavingThenLoadingKeepsTheProfilesInCreationOrder)
{
    {
        TestPlayers players;
        // Scores full of 00 and 01 bytes exercise the escaping both ways.
        static_cast<TestProfile*>(players.addPlayer("Zed"))->m_nScore = 0x01000100;
        static_cast<TestProfile*>(players.addPlayer(" Ann "))->m_nScore = 0;
        static_cast<TestProfile*>(players.addPlayer("bob"))->m_nScore = -1;
        players.savePlayers();
    }
    TestPlayers loaded;
    loaded.loadPlayers();
    EXPECT_THAT(namesOf(loaded), ElementsAre("zed", "ann", "bob"));
    EXPECT_EQ(loaded.getPlayer("ANN")->m_sName, " Ann ");
    EXPECT_EQ(scoreOf(loaded, "zed"), 0x01000100);
    EXPECT_EQ(scoreOf(loaded, "ann"), 0);
    EXPECT_EQ(scoreOf(loaded, "bob"), -1);
    EXPECT_EQ(backup(), "");
}

TEST_F(PlayerManagerTest, TheDestructorSaves)
{
    {
        TestPlayers players;
        players.addPlayer("Ann");
    }
    TestPlayers loaded;
    loaded.loadPlayers();
    EXPECT_THAT(namesOf(loaded), ElementsAre("ann"));
}

TEST_F(PlayerManagerTest, NamesThatDifferInCaseOrOuterBlanksShareOneKey)
{
    TestPlayers players;
    players.addPlayer("Ann Lee");
    for (const char* variant : {"ann lee", " ANN LEE", "Ann Lee\t", "\r\nann Lee \n"}) {
        SCOPED_TRACE(variant);
        EXPECT_TRUE(players.hasPlayer(variant));
        try {
            players.addPlayer(variant);
            ADD_FAILURE() << "a second profile under one key";
        } catch (const TVK::AssertFailException& e) {
            EXPECT_STREQ(e.getMessage(), "!hasPlayer(sName)");
        }
        EXPECT_EQ(players.getPlayer(variant)->m_sName, "Ann Lee");
    }
    EXPECT_FALSE(players.hasPlayer("annlee"));
    EXPECT_EQ(players.getPlayerCount(), 1);
}

// The fault: a name of a thousand characters in the settings file (typed
// names are cut to 20) ended the game at the main menu, on the picture made
// of it. A name read is held to what the name field takes, 20 characters or
// the string table's "CPD_MaxNameLength", counted in characters, with a log
// line; two names the same once held keep the first.
TEST_F(PlayerManagerTest, ANameLongerThanTheNameFieldIsHeldToItOnReading)
{
    const std::string e = "\xC3\xA9";
    std::string accented;
    for (int i = 0; i < 25; ++i)
        accented += e;
    const struct {
        const char* strings;
        std::string name;
        std::string held;
        const char* logged;
    } rows[] = {
        {"", std::string(1000, 'a'), std::string(20, 'a'), "its name of 1000 characters is held at 20"},
        {"", std::string(20, 'b'), std::string(20, 'b'), nullptr},
        {"", accented, accented.substr(0, 40), "its name of 25 characters is held at 20"},
        {"CPD_MaxNameLength 12\n", std::string(13, 'c'), std::string(12, 'c'), "of 13 characters is held at 12"},
        {"CPD_MaxNameLength 0\n", std::string(21, 'd'), std::string(20, 'd'), "of 21 characters is held at 20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.size());
        app.setStrings(row.strings);
        const size_t before = log.lines().size();
        {
            TestPlayers players;
            players.addPlayer(row.name.c_str());
            players.addPlayer("Ann");
            players.savePlayers();
        }
        TestPlayers loaded;
        loaded.loadPlayers();
        EXPECT_THAT(namesOf(loaded), ElementsAre(row.held, "ann"));
        const std::vector<std::string> lines = log.lines();
        const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
        if (row.logged)
            EXPECT_THAT(added, Contains(HasSubstr(row.logged)));
        else
            EXPECT_THAT(added, Not(Contains(HasSubstr("is held at"))));
    }

    app.setStrings("");
    {
        TestPlayers players;
        players.addPlayer(std::string(30, 'x').c_str());
        players.addPlayer((std::string(20, 'x') + "y").c_str());
        players.savePlayers();
    }
    TestPlayers loaded;
    loaded.loadPlayers();
    EXPECT_THAT(namesOf(loaded), ElementsAre(std::string(20, 'x')));
    EXPECT_TRUE(logged("is filed already"));
}

TEST_F(PlayerManagerTest, RemovingAPlayerTakesItOutOfBothContainers)
{
    TestPlayers players;
    players.addPlayer("Ann");
    players.addPlayer("Bob");
    players.addPlayer("Cy");
    players.removePlayer(" BOB");
    EXPECT_THAT(namesOf(players), ElementsAre("ann", "cy"));
    EXPECT_FALSE(players.hasPlayer("bob"));
    EXPECT_THROW(players.getPlayer("bob"), TVK::FatalErrorException);
    EXPECT_THROW(players.removePlayer("bob"), TVK::FatalErrorException);
    players.addPlayer("bob");
    EXPECT_THAT(namesOf(players), ElementsAre("ann", "cy", "bob"));
}

TEST_F(PlayerManagerTest, LoadingAnEmptyValueKeepsTheProfilesInMemory)
{
    TestPlayers players;
    players.addPlayer("Ann");
    players.loadPlayers();
    EXPECT_THAT(namesOf(players), ElementsAre("ann"));
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;    // on the unescaped bytes
};

// The bytes of "Bob"'s entry begin after the signature, the count and Ann's
// whole entry: leading name, byte 0, name, version, score.
const size_t SECOND_ENTRY = 1 + 4 + (8 + 3 + 1 + 8 + 3 + 8);

// Signature and a count of one: a kept entry is a stored value of its own.
const std::string ONE_PROFILE("\x05\x00\x00\x00\x01", 5);

// Ann, then Bob written with the record version given, as stored bytes.
std::string annAndBob(GameApp& app, int32_t bobVersion)
{
    {
        TestPlayers writer;
        static_cast<TestProfile*>(writer.addPlayer("Ann"))->m_nScore = 7;
        static_cast<TestProfile*>(writer.addPlayer("Bob"))->m_nWriteVersion = bobVersion;
    }
    return unescape(app.getSetting(PlayerManager::PROFILE_SETTING));
}

// A record that cannot be read is set aside alone: the profile before it
// loads, its own bytes (from its entry to the end) are kept under the backup
// setting, and the stored value stays until the next save.
TEST_F(PlayerManagerTest, AnUnreadableRecordIsSetAsideAloneWithItsBytes)
{
    const Damage damages[] = {
        {"second record of an older version", nullptr},
        {"cut inside the second record", [](std::string& b) { b.resize(b.size() - 5); }},
        {"wrong string tag", [](std::string& b) { b[SECOND_ENTRY + 1] = 'X'; }},
        {"huge name length", [](std::string& b) { b.replace(SECOND_ENTRY + 4, 4, "\x7f\xff\xff\xf0", 4); }},
        {"negative name length", [](std::string& b) { b.replace(SECOND_ENTRY + 4, 4, "\xff\xff\xff\xfe", 4); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::string bytes = annAndBob(app, d.apply ? 3 : 2);
        if (d.apply)
            d.apply(bytes);
        app.setSetting(PlayerManager::PROFILE_SETTING, escape(bytes));
        app.setSetting(PlayerManager::BACKUP_SETTING, "");

        TestPlayers players;
        players.addPlayer("Earlier");
        players.loadPlayers();
        EXPECT_THAT(namesOf(players), ElementsAre("ann"));
        EXPECT_EQ(scoreOf(players, "ann"), 7);
        EXPECT_TRUE(logged("** Bad player profiles ** settings value \"PLAYER_MANAGER_PLAYER_PROFILE_DATA\" "
                           "profile 2 of 2, offset "));
        EXPECT_EQ(hex(unescape(app.getSetting(PlayerManager::BACKUP_SETTING))),
                  hex(ONE_PROFILE + bytes.substr(SECOND_ENTRY)));
        EXPECT_EQ(stored(), asBytes(escape(bytes)));
    }
}

// Damage before the first record leaves nothing to tell the records apart:
// no profile loads and the whole stored text is kept, so that the next save
// cannot destroy the only copy of the profiles.
TEST_F(PlayerManagerTest, AValueWithoutAReadableCountIsKeptWhole)
{
    const Damage damages[] = {
        {"cut after the count", [](std::string& b) { b.resize(5); }},
        {"cut inside the count", [](std::string& b) { b.resize(3); }},
        {"huge count", [](std::string& b) { b.replace(1, 4, "\x7f\xff\xff\xff", 4); }},
        {"negative count", [](std::string& b) { b.replace(1, 4, "\xff\xff\xff\xff", 4); }},
        {"old signature", [](std::string& b) { b[0] = 1; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::string bytes = annAndBob(app, 3);
        d.apply(bytes);
        const std::string damaged = asBytes(escape(bytes));
        app.setSetting(PlayerManager::PROFILE_SETTING, damaged.c_str());
        app.setSetting(PlayerManager::BACKUP_SETTING, "");

        TestPlayers players;
        players.addPlayer("Earlier");
        players.loadPlayers();
        EXPECT_EQ(players.getPlayerCount(), 0);
        EXPECT_TRUE(logged("** Bad player profiles ** settings value \"PLAYER_MANAGER_PLAYER_PROFILE_DATA\""));
        EXPECT_EQ(backup(), damaged);

        players.addPlayer("New");
        players.savePlayers();
        EXPECT_NE(stored(), damaged);
        EXPECT_EQ(backup(), damaged);
    }
}

// Each damaged load keeps its bytes under a setting of its own; loading the
// same damage again keeps no second copy.
TEST_F(PlayerManagerTest, ALaterBadLoadDoesNotOverwriteAnEarlierOne)
{
    const std::string older = annAndBob(app, 2);
    std::string cut = older;
    cut.resize(cut.size() - 5);
    for (const std::string& bytes : {older, cut, older}) {
        app.setSetting(PlayerManager::PROFILE_SETTING, escape(bytes));
        TestPlayers players;
        players.loadPlayers();
        EXPECT_THAT(namesOf(players), ElementsAre("ann"));
    }
    EXPECT_EQ(hex(unescape(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA_BAD"))),
              hex(ONE_PROFILE + older.substr(SECOND_ENTRY)));
    EXPECT_EQ(hex(unescape(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA_BAD_2"))),
              hex(ONE_PROFILE + cut.substr(SECOND_ENTRY)));
    EXPECT_EQ(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA_BAD_3"), "");
}

TEST_F(PlayerManagerTest, TheLogNamesTheOffsetAndTheProblem)
{
    // Signature, count 1, then a "Str" tag with a wrong last letter.
    const std::string bytes = std::string("\x05\x00\x00\x00\x01\x01rtX", 9) + std::string(20, 'a');
    app.setSetting(PlayerManager::PROFILE_SETTING, escape(bytes));
    TestPlayers players;
    players.loadPlayers();
    EXPECT_TRUE(logged("profile 1 of 1, offset 9: Stream::readString : bad stream format"));
}

// Readable profiles that a load leaves out are kept too: a second record
// under a filed key (which would make the hash and the list disagree: the
// first one read wins) is kept alone; a count that disagrees with the records
// keeps the whole stored text, and every record still loads.
TEST_F(PlayerManagerTest, ProfilesLeftOutOfALoadAreKept)
{
    // Bob's entry, with its name changed to "aNN".
    const std::string BOB_AS_ANN = std::string("\x01rtS\x00\x00\x00\x03" "aNN", 11) + '\0' +
                                   std::string("\x01rtS\x00\x00\x00\x03" "aNN\x00\x00\x00\x03\x00\x00\x00\x02", 19);
    const struct {
        const char* name;
        std::function<void(std::string&)> apply;
        std::vector<std::string> names;
        const char* logText;
        bool keptWhole;
    } cases[] = {
        {"duplicate key",
         [](std::string& b) {
             for (size_t at = b.find("Bob"); at != std::string::npos; at = b.find("Bob"))
                 b.replace(at, 3, "aNN");
         },
         {"ann", "cy"}, "profile 2 of 3, offset 36: the name \"aNN\" is filed already", false},
        {"count too low", [](std::string& b) { b[4] = 2; }, {"ann", "bob", "cy"},
         "holds 3 profile record(s) but counts 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TestPlayers writer;
            static_cast<TestProfile*>(writer.addPlayer("Ann"))->m_nScore = 1;
            static_cast<TestProfile*>(writer.addPlayer("Bob"))->m_nScore = 2;
            static_cast<TestProfile*>(writer.addPlayer("Cy"))->m_nScore = 3;
        }
        std::string bytes = unescape(app.getSetting(PlayerManager::PROFILE_SETTING));
        c.apply(bytes);
        app.setSetting(PlayerManager::PROFILE_SETTING, escape(bytes));
        app.setSetting(PlayerManager::BACKUP_SETTING, "");

        TestPlayers players;
        players.loadPlayers();
        EXPECT_EQ(namesOf(players), c.names);
        EXPECT_EQ(players.getPlayer("ann")->m_sName, "Ann");
        EXPECT_EQ(scoreOf(players, "ann"), 1);
        EXPECT_EQ(scoreOf(players, "cy"), 3);
        const std::string kept = c.keptWhole ? bytes : ONE_PROFILE + BOB_AS_ANN;
        EXPECT_EQ(hex(unescape(app.getSetting(PlayerManager::BACKUP_SETTING))), hex(kept));
        EXPECT_TRUE(logged(c.logText));
    }
}

// Seeded damage anywhere in a store: nothing crashes (the sanitizers watch
// the reads), the registry stays consistent, a load that keeps nothing has
// all four profiles, and whatever is kept is the damaged text or one stretch
// of its bytes.
TEST_F(PlayerManagerTest, RandomDamageNeverCrashesAndNeverLosesTheStoredText)
{
    {
        TestPlayers writer;
        for (const char* name : {"Ann", "Bob", "Cy", "Dee"})
            static_cast<TestProfile*>(writer.addPlayer(name))->m_nScore = 0x00010203;
    }
    const std::string good = unescape(app.getSetting(PlayerManager::PROFILE_SETTING));
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e)
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        if (random() % 3 == 0)
            bytes.resize(1 + random() % (bytes.size() - 1));   // empty means "no profiles"
        const TVK::String damaged = escape(bytes);
        app.setSetting(PlayerManager::PROFILE_SETTING, damaged);
        for (int32_t n = 1; n <= 8; ++n)
            app.setSetting(PlayerManager::backupSetting(n), "");

        TestPlayers players;
        players.loadPlayers();
        const std::vector<std::string> names = namesOf(players);
        for (const std::string& name : names)
            ASSERT_EQ(PlayerManager::keyOf(players.getPlayer(name.c_str())->m_sName), name.c_str());
        int32_t kept = 0;
        for (int32_t n = 1; n <= 8; ++n) {
            const TVK::String value = app.getSetting(PlayerManager::backupSetting(n));
            if (value.length() == 0)
                continue;
            ++kept;
            const std::string back = unescape(value);
            const bool whole = value == damaged;
            const bool stretch =
                back.compare(0, 5, ONE_PROFILE) == 0 && bytes.find(back.substr(5)) != std::string::npos;
            ASSERT_TRUE(whole || stretch) << "round " << round << ": " << hex(back);
        }
        if (kept == 0) {
            ASSERT_EQ(names.size(), 4u) << "round " << round;
        }
    }
}

TEST(PlayerManagerWithoutApp, TheDestructorDoesNotThrowWithoutAnApplication)
{
    ASSERT_EQ(GameApp::getApp(), nullptr);
    TestPlayers* players = new TestPlayers();
    players->addPlayer("Ann");
    EXPECT_THROW(players->savePlayers(), TVK::AssertFailException);
    EXPECT_THROW(players->loadPlayers(), TVK::AssertFailException);
    delete players;
}

} // namespace

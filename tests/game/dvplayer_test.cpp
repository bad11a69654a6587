/*
 * Checks the profile record of DravonikPlayer byte by byte and its reader's repairs and failures.
 * Bytes builds the expected encoding by hand, so a change to the writer or the reader shows up as
 * a hex mismatch rather than passing a symmetric round trip. write() and read() pass a profile
 * through an ObjectStreamer over a MemStream, dropping and restoring the leading byte. replaced()
 * patches a new profile's record to inject other versions, short or damaged lists and other table
 * layouts. The last two tests store profiles through PlayerManagerImpl in the settings file and
 * read them back.
 */
#include "dvplayer.h"

#include "probemode.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The record's encodings, written independently of the streamer: int32
// big-endian, float as it lies in memory, "Str" and "Lst" headers.
struct Bytes {
    // Appends one byte and returns the builder so calls chain.
    Bytes& byte(uint8_t v)
    {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        // Most significant byte first: 35 becomes 00 00 00 23, the bytes after the name in the new
        // record.
        for (int shift = 24; shift >= 0; shift -= 8)
            byte(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        return *this;
    }
    Bytes& f32(float v)
    {
        // Copied in the machine's own byte order, so expected floats match whatever order the host
        // uses.
        char raw[4];
        memcpy(raw, &v, 4);
        data.append(raw, 4);
        return *this;
    }
    // A fixed header, the length as an int32, then the raw characters with no terminator: a
    // three-letter name takes 4 + 4 + 3 = 11 bytes.
    Bytes& str(const std::string& s)
    {
        i32(0x01727453).i32(static_cast<int32_t>(s.size()));
        data += s;
        return *this;
    }
    // Marker byte and "Lst" header.
    Bytes& lst(int32_t count) { return byte(0).i32(0x0174734C).i32(count); }
    // One byte per flag; the default firstTrue of -1 matches no index, so every flag is false.
    Bytes& bools(int32_t count, int32_t firstTrue = -1)
    {
        lst(count);
        for (int32_t i = 0; i < count; ++i)
            byte(i == firstTrue ? 1 : 0);
        return *this;
    }
    // Same layout, with every listed index true.
    Bytes& bools(int32_t count, std::initializer_list<int32_t> trues)
    {
        lst(count);
        for (int32_t i = 0; i < count; ++i)
            byte(std::find(trues.begin(), trues.end(), i) != trues.end() ? 1 : 0);
        return *this;
    }
    // A step state as a new object: marker, id, version 1, seed, lists.
    Bytes& state(uint32_t id, int32_t seed, std::vector<int32_t> values, std::vector<std::string> strings)
    {
        // The leading 0 marks a new object, followed by the id that later back-references use.
        byte(0).i32(static_cast<int32_t>(id)).i32(1).i32(seed).lst(static_cast<int32_t>(values.size()));
        for (int32_t v : values)
            i32(v);
        lst(static_cast<int32_t>(strings.size()));
        for (const std::string& s : strings)
            str(s);
        return *this;
    }
    std::string data;
};

// The table of a profile without step states, as it lies in the record.
const std::string EMPTY_TABLE = Bytes().byte(0).i32(0x02687348).lst(0).lst(0).data;

// Two lowercase hex digits per byte, separated by spaces, so a failed comparison points at the
// differing byte; the buffer of 4 holds two digits, a space and the terminator.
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

// The record without the streamer's signature byte.
std::string write(const DravonikPlayer& player)
{
    // The streamer lives in its own block, so it is gone before the stream's data is read.
    TVK::MemStream stream;
    {
        TVK::ObjectStreamer streamer(&stream, false);
        player.persistTo(streamer);
    }
    return std::string(reinterpret_cast<const char*>(stream.getData()) + 1, stream.getSize() - 1);
}

std::unique_ptr<DravonikPlayer> read(const std::string& record)
{
    // A leading byte 5 takes the place of the byte write() dropped, so records built with Bytes
    // can be read.
    const std::string bytes = "\x05" + record;
    TVK::MemStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    TVK::ObjectStreamer streamer(&stream, false);
    std::unique_ptr<DravonikPlayer> player(new DravonikPlayer());
    player->persistFrom(streamer);
    return player;
}

std::string replaced(std::string bytes, const std::string& from, const std::string& to)
{
    // Only the first match is replaced; if the pattern is absent a failure names it in hex and the
    // record comes back unchanged.
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << hex(from);
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

std::string newRecord()
{
    DravonikPlayer player;
    player.m_sName = "Ann";
    return write(player);
}

// A new profile's record with another step-state table in place of its empty one.
std::string withTable(const std::string& table)
{
    return replaced(newRecord(), EMPTY_TABLE, table);
}

Bytes tableHeader(int32_t version, const std::vector<std::string>& keys)
{
    Bytes b;
    // The version fills the top byte of the table tag: version 2 gives 0x02687348, and version 1
    // gives the older layout's tag.
    b.byte(0).i32(version << 24 | 0x687348).lst(static_cast<int32_t>(keys.size()));
    for (const std::string& key : keys)
        b.str(key);
    return b;
}

template <class T>
std::vector<T> values(const TVK::List<T>& list)
{
    std::vector<T> out;
    // Walks the list's nodes from the head, keeping the list's order.
    for (typename TVK::List<T>::Node* n = list.getHead(); n; n = n->next)
        out.push_back(n->value);
    return out;
}

// A new profile's record as the stored format lays it out, with the version
// given.
std::string goldenRecord(const std::string& name, int32_t version)
{
    Bytes expected;
    // Name, version, then the fields up to the suspect lists, all zero or empty for a new profile.
    expected.str(name).i32(version).i32(0).i32(0).byte(0).i32(0).f32(0.0f).i32(0);
    expected.lst(0).lst(0).lst(0);
    expected.str("").str("").i32(0).str("").str("").str("");
    expected.data += EMPTY_TABLE;
    // Case 0 is the only unlocked case of a new profile, so the first flag list has index 0 true.
    expected.bools(16, 0).bools(16).i32(0).bools(100).byte(0).byte(0).byte(0);
    for (int i = 0; i < 16; ++i)
        expected.i32(0).i32(1500);
    // The second byte is the speech option, true in a new profile; the next int32 is the skip
    // count, 1.
    expected.byte(0).byte(1).i32(1).i32(0).f32(0.0f).i32(0).i32(0).i32(0).i32(0).i32(0).byte(0);
    return expected.data;
}

TEST(DravonikPlayerTest, ANewProfileWritesTheFixedRecord)
{
    const std::string record = newRecord();
    EXPECT_EQ(hex(record.substr(0, 15)), "01 72 74 53 00 00 00 03 41 6e 6e 00 00 00 23");
    // 459 bytes in total; the first 15 are the name string followed by the version 35.
    EXPECT_EQ(record.size(), 459u);
    EXPECT_EQ(hex(record), hex(goldenRecord("Ann", 35)));
}

// Every stored field holds a value of its own, so that a writer or a reader
// that swaps two fields of one type, or puts one out of its place, fails.
// A bool has only two values: each stored one gets its own three-bit code,
// spread over three records, so that no two agree in all of them.
TEST(DravonikPlayerTest, EveryFieldHasItsOwnPlaceInTheRecord)
{
    // In the order their bytes appear in the record, which the expected bytes below follow.
    bool DravonikPlayer::*const flags[] = {
        &DravonikPlayer::m_bCaseInProgress, &DravonikPlayer::m_bHatPlaced,    &DravonikPlayer::m_bHatFoundInCase,
        &DravonikPlayer::m_bLastCaseSolved, &DravonikPlayer::m_bLargeLens,    &DravonikPlayer::m_bSpeechOnFind,
        &DravonikPlayer::m_bReserved,
    };
    for (int32_t bit = 0; bit < 3; ++bit) {
        SCOPED_TRACE(bit);
        // Field i gets code i + 1 from 1 to 7, all distinct; record bit shows its bit of that
        // code. Field 2 has code 3 = 011, so it is true in records 0 and 1 and false in record 2.
        auto flag = [bit](int32_t i) { return static_cast<uint8_t>(((i + 1) >> bit) & 1); };
        DravonikPlayer player;
        player.m_sName = "Ann";
        player.m_nHints = 3;
        player.m_nScore = 4100;
        player.m_nCurrentCase = 12;
        player.m_fCaseTimeLeft = 612.5f;
        player.m_nStepsLeft = 5;
        player.m_lSuspectIdx.append(6);
        player.m_lSuspectIdx.append(2);
        player.m_lSuspectTexts.append("cook");
        player.m_lSuspectTexts.append("maid");
        for (int32_t location : {7, 1, 9})
            player.m_lOpenLocations.append(location);
        player.m_sLocName = "dock";
        player.m_sLocDesc = "The old dock";
        player.m_nLocGameType = 8;
        player.m_sLocScene = "dock_scene";
        player.m_sLocPuzzle = "pz-arrows";
        player.m_sPendingPuzzle = "pz-cabinet";
        MinigameState* state = player.getMinigameState("pz-cabinet");
        state->m_nSeed = 77;
        state->m_lValues.append(10);
        state->m_lValues.append(11);
        state->m_lStrings.append("s");
        player.m_lCaseUnlocked.set(4, true);
        player.m_lHatFound.set(3, true);
        player.m_nTotalScore = 23000;
        for (int32_t tip : {1, 55, 99})
            player.m_lTipShown.set(tip, true);
        for (int32_t i = 0; i < DravonikPlayer::CASE_COUNT; ++i) {
            player.m_nBestScore[i] = 301 + i;
            player.m_nBestTime[i] = 901 + i;
        }
        player.m_nSkips = 21;
        player.m_nSkipProgress = 22;
        player.m_fSceneStartTime = 48.25f;
        player.m_nSceneHintsUsed = 31;
        player.m_nSceneBonus = 450;
        player.m_nSceneStartScore = 3900;
        player.m_nSceneHintsFound = 32;
        player.m_nSuspectMoves = 33;
        for (int32_t i = 0; i < 7; ++i)
            player.*flags[i] = flag(i) != 0;

        Bytes expected;
        expected.str("Ann").i32(35).i32(3).i32(4100).byte(flag(0)).i32(12).f32(612.5f).i32(5);
        expected.lst(2).i32(6).i32(2);
        expected.lst(2).str("cook").str("maid");
        expected.lst(3).i32(7).i32(1).i32(9);
        expected.str("dock").str("The old dock").i32(8).str("dock_scene").str("pz-arrows").str("pz-cabinet");
        // A version 2 table with one key and one state, written as a new object with id 1.
        expected.data += tableHeader(2, {"pz-cabinet"}).lst(1).state(1, 77, {10, 11}, {"s"}).data;
        // Index 0 of the unlocked list is true although only case 4 was set, because a new profile
        // starts with case 0 unlocked.
        expected.bools(16, {0, 4}).bools(16, {3}).i32(23000).bools(100, {1, 55, 99});
        expected.byte(flag(1)).byte(flag(2)).byte(flag(3));
        for (int32_t i = 0; i < 16; ++i)
            expected.i32(301 + i).i32(901 + i);
        expected.byte(flag(4)).byte(flag(5)).i32(21).i32(22).f32(48.25f);
        expected.i32(31).i32(450).i32(3900).i32(32).i32(33).byte(flag(6));

        EXPECT_EQ(hex(write(player)), hex(expected.data));
        // Reading the hand-built bytes and writing them again must give the same bytes, which
        // checks the reader field by field.
        EXPECT_EQ(hex(write(*read(expected.data))), hex(expected.data));
    }
}

TEST(DravonikPlayerTest, AStepStateIsWrittenAsAnObjectReference)
{
    DravonikPlayer player;
    MinigameState* state = player.getMinigameState("EvidenceMode::Dock");
    state->m_nSeed = 7;
    state->m_lValues.append(1);
    state->m_lValues.append(-2);
    state->m_lStrings.append("key");
    Bytes table = tableHeader(2, {"evidencemode::dock"});
    table.lst(1).state(1, 7, {1, -2}, {"key"});
    // The key is stored in lower case although it was fetched in mixed case.
    EXPECT_NE(write(player).find(table.data), std::string::npos) << hex(write(player));
}

TEST(DravonikPlayerTest, EveryStoredFieldSurvivesARoundTrip)
{
    DravonikPlayer player;
    player.m_sName = " Zoë ";
    player.m_nScore = 0x01000100;
    player.m_nHints = -3;
    player.m_lCaseUnlocked.set(15, true);
    player.m_lHatFound.set(3, true);
    player.m_lTipShown.set(99, true);
    player.m_bCaseInProgress = true;
    player.m_nCurrentCase = 16;
    player.m_fCaseTimeLeft = 12.5f;
    player.m_nStepsLeft = 4;
    player.m_bHatPlaced = true;
    player.m_bHatFoundInCase = true;
    player.m_fSceneStartTime = 1.25f;
    player.m_nSceneHintsUsed = 2;
    player.m_nSceneHintsFound = 3;
    player.m_nSceneBonus = 400;
    player.m_nSceneStartScore = 5000;
    player.m_nSuspectMoves = 9;
    player.m_lSuspectIdx.append(2);
    player.m_lSuspectTexts.append("the cook");
    player.m_lOpenLocations.append(0);
    player.m_lOpenLocations.append(5);
    player.m_bLastCaseSolved = true;
    player.m_sLocName = "dock";
    player.m_sLocDesc = "The old dock";
    player.m_nLocGameType = 8;
    player.m_sLocScene = "dock_scene";
    player.m_sLocPuzzle = "pz-arrows";
    player.m_sPendingPuzzle = "pz-cabinet";
    // Two states with distinct content, one with a negative seed and one with a single empty
    // string.
    player.getMinigameState("a")->m_nSeed = -1;
    player.getMinigameState("b")->m_lStrings.append("");
    player.m_bLargeLens = true;
    player.m_bSpeechOnFind = false;
    player.m_nSkips = 3;
    player.m_nSkipProgress = 7;
    player.m_nTotalScore = 123456;
    player.m_nBestScore[15] = 99;
    player.m_nBestTime[0] = 61;
    player.m_bReserved = true;
    player.m_bStepCompleted = true;

    const std::string record = write(player);
    std::unique_ptr<DravonikPlayer> back = read(record);
    // Writing the read-back profile must reproduce the record exactly, so the field checks below
    // cover only a sample.
    EXPECT_EQ(write(*back), record);
    EXPECT_EQ(back->m_sName, " Zoë ");
    EXPECT_TRUE(back->m_bCaseInProgress);
    EXPECT_EQ(back->m_nCurrentCase, 16);
    EXPECT_EQ(back->m_fCaseTimeLeft, 12.5f);
    EXPECT_EQ(back->m_nBestTime[0], 61);
    EXPECT_EQ(back->m_nBestScore[15], 99);
    EXPECT_EQ(values(back->m_lSuspectTexts), std::vector<TVK::String>{"the cook"});
    EXPECT_EQ(back->m_sPendingPuzzle, "pz-cabinet");
    // Looked up with a capital letter to show that keys read back still match regardless of case.
    EXPECT_EQ(back->getMinigameState("A")->m_nSeed, -1);
    EXPECT_EQ(back->getMinigameState("b")->m_lStrings.size(), 1);
    EXPECT_FALSE(back->m_bStepCompleted) << "transient flags are not stored";
}

// Letter case is ignored in step keys, but a leading or trailing blank makes a different key.
TEST(DravonikPlayerTest, StepKeysIgnoreLetterCaseButNotBlanks)
{
    DravonikPlayer player;
    EXPECT_FALSE(player.hasMinigameState("pz-cabinet"));
    MinigameState* state = player.getMinigameState("PZ-Cabinet");
    EXPECT_TRUE(player.hasMinigameState("pz-cabinet"));
    EXPECT_EQ(player.getMinigameState("pz-CABINET"), state);
    EXPECT_FALSE(player.hasMinigameState(" pz-cabinet"));
    EXPECT_NE(player.getMinigameState("pz-cabinet "), state);
    state->m_nSeed = 5;
    state->m_lValues.append(1);
    // clear() empties the lists but keeps the seed.
    state->clear();
    EXPECT_EQ(state->m_lValues.size(), 0);
    EXPECT_EQ(state->m_nSeed, 5);
}

TEST(DravonikPlayerTest, ResettingTheCaseKeepsProgressAndDropsTheStepStates)
{
    DravonikPlayer player;
    player.m_lCaseUnlocked.set(4, true);
    player.m_lHatFound.set(2, true);
    player.m_lTipShown.set(7, true);
    player.m_nBestScore[1] = 10;
    player.m_nBestTime[1] = 20;
    player.m_nTotalScore = 10;
    player.m_bLargeLens = true;
    player.m_nSkips = 4;
    player.m_bCaseInProgress = true;
    player.m_lSuspectIdx.append(1);
    player.m_lSuspectTexts.append("kept");
    player.m_sPendingPuzzle = "pz-arrows";
    player.getMinigameState("one");
    player.getMinigameState("two");

    // Case state and every step state go; unlocked cases, hats, tips, scores, the lens and skips
    // stay, and so do the suspect texts.
    player.resetCase();
    EXPECT_FALSE(player.m_bCaseInProgress);
    EXPECT_EQ(player.m_lSuspectIdx.size(), 0);
    EXPECT_EQ(player.m_lSuspectTexts.size(), 1);
    EXPECT_EQ(player.m_sPendingPuzzle, "");
    EXPECT_EQ(player.m_hMinigameStates.size(), 0);
    EXPECT_TRUE(player.m_lCaseUnlocked.at(4));
    EXPECT_TRUE(player.m_lHatFound.at(2));
    EXPECT_TRUE(player.m_lTipShown.at(7));
    EXPECT_EQ(player.m_nBestScore[1], 10);
    EXPECT_EQ(player.m_nBestTime[1], 20);
    EXPECT_EQ(player.m_nTotalScore, 10);
    EXPECT_TRUE(player.m_bLargeLens);
    EXPECT_EQ(player.m_nSkips, 4);
}

TEST(DravonikPlayerTest, ReaderAcceptsNewerVersionsAndOddBytes)
{
    const std::string version35 = Bytes().str("Ann").i32(35).data;
    // Version 40 loads: case 0 unlocked shows that the rest of the record was read.
    std::unique_ptr<DravonikPlayer> newer = read(replaced(newRecord(), version35, Bytes().str("Ann").i32(40).data));
    EXPECT_TRUE(newer->m_lCaseUnlocked.at(0));

    // The speech option is the only true bool of a new record: its byte, then
    // the skips. Only the byte 1 reads as true.
    const std::string speech = Bytes().byte(1).i32(1).i32(0).data;
    // Byte 2 in the speech position reads as false.
    EXPECT_FALSE(read(replaced(newRecord(), speech, Bytes().byte(2).i32(1).i32(0).data))->m_bSpeechOnFind);
}

// Every user indexes the flag lists by case and tip number, and the current
// case picks a book and a hat flag: a short list or a stray case number in a
// stored profile used to end the game later, far from the cause.
TEST(DravonikPlayerTest, StoredListsTooShortAndStrayCaseNumbersAreRepaired)
{
    // A 10-flag tip list with index 9 set is padded back to 100, with the padding false.
    std::string record = replaced(newRecord(), Bytes().bools(100).data, Bytes().bools(10, 9).data);
    // The first all-false 16-flag list in a new record is the hat list, because the unlocked list
    // starts with a true byte; it is replaced by a 2-flag list.
    record = replaced(record, Bytes().bools(16).data, Bytes().bools(2, 1).data);
    std::unique_ptr<DravonikPlayer> player = read(record);
    EXPECT_EQ(player->m_lTipShown.size(), 100);
    EXPECT_TRUE(player->m_lTipShown.at(9));
    EXPECT_FALSE(player->m_lTipShown.at(99));
    EXPECT_EQ(player->m_lHatFound.size(), 16);
    EXPECT_TRUE(player->m_lHatFound.at(1));

    // The first and the last case stay in progress.
    const struct {
        int32_t number;
        bool kept;
    } numbers[] = {{0, false}, {17, false}, {-1, false}, {1, true}, {16, true}};
    for (const auto& n : numbers) {
        DravonikPlayer saved;
        saved.m_bCaseInProgress = true;
        saved.m_nCurrentCase = n.number;
        saved.getMinigameState("scene");
        std::unique_ptr<DravonikPlayer> back = read(write(saved));
        EXPECT_EQ(back->m_bCaseInProgress, n.kept) << n.number;
        EXPECT_EQ(back->m_hMinigameStates.size(), n.kept ? 1 : 0) << n.number;
    }
}

TEST(DravonikPlayerTest, AnOlderVersionIsNotLoaded)
{
    const std::string version35 = Bytes().str("Ann").i32(35).data;
    for (int32_t version : {34, 0, -1}) {
        try {
            read(replaced(newRecord(), version35, Bytes().str("Ann").i32(version).data));
            ADD_FAILURE() << version;
        } catch (const TVK::FatalErrorException& e) {
            // Versions 34, 0 and -1 all fail with this fatal error instead of a format error.
            EXPECT_STREQ(e.getMessage(), "Old version - not loading");
        }
    }
}

// Each must stop with a format error: no crash, no giant allocation, no leak
// (the suite runs under the address sanitizer).
TEST(DravonikPlayerTest, DamagedRecordsFailAsBadFormat)
{
    // The first 9 bytes of the tip list are its marker, tag and count; replacing them changes the
    // header while its 100 flag bytes stay in place.
    const std::string tips = Bytes().bools(100).data.substr(0, 9);
    // The first three empty lists in a row in a new record are the suspect indices, the suspect
    // texts and the open locations; the middle one gets the huge count.
    const std::string texts = Bytes().lst(0).lst(0).lst(0).data;
    struct Case {
        const char* name;
        std::string record;
        const char* message;
    } cases[] = {
        {"negative tip count", replaced(newRecord(), tips, Bytes().lst(-1).data), "bad element count -1"},
        {"huge tip count", replaced(newRecord(), tips, Bytes().lst(0x7FFFFFFF).data), "data ends in element"},
        {"huge text count", replaced(newRecord(), texts, Bytes().lst(0).lst(0x40000000).lst(0).data), ""},
        {"list tag", replaced(newRecord(), tips, Bytes().byte(0).i32(0x0174734D).i32(100).data),
         "List::persistFrom : bad stream format\n"},
        {"list version", replaced(newRecord(), tips, Bytes().byte(0).i32(0x0274734C).i32(100).data),
         "List::persistFrom : unknown format version\n"},
        {"table tag", withTable(Bytes().byte(0).i32(0x02687349).lst(0).lst(0).data),
         "Hash::persistFrom : bad stream format\n"},
        {"table version", withTable(Bytes().byte(0).i32(0x03687348).lst(0).lst(0).data),
         "Hash::persistFrom : unknown format version\n"},
        {"more keys than states", withTable(tableHeader(2, {"a", "b"}).lst(1).state(1, 0, {}, {}).data),
         "2 keys but 1 values"},
        {"huge state count", withTable(tableHeader(2, {"a"}).lst(0x7FFFFFFF).state(1, 0, {}, {}).data), ""},
        {"negative bucket count", withTable(Bytes().byte(0).i32(0x01687348).i32(-5).data), "bad bucket count"},
    };
    for (const Case& c : cases) {
        try {
            read(c.record);
            ADD_FAILURE() << c.name;
        } catch (const TVK::BadStreamFormatException& e) {
            // Each expected text only has to appear somewhere in the exception's message.
            EXPECT_NE(std::string(e.getMessage()).find(c.message), std::string::npos) << c.name << ": "
                                                                                       << e.getMessage();
        }
    }
}

TEST(DravonikPlayerTest, ARecordCutAnywhereFailsAsBadFormat)
{
    DravonikPlayer player;
    player.m_sName = "Ann";
    player.m_lSuspectTexts.append("cook");
    MinigameState* state = player.getMinigameState("scene");
    state->m_lValues.append(3);
    state->m_lStrings.append("x");
    const std::string record = write(player);
    // Every prefix, from empty to one byte short, must fail with a format error.
    for (size_t length = 0; length < record.size(); ++length)
        EXPECT_THROW(read(record.substr(0, length)), TVK::BadStreamFormatException) << length;
}

TEST(DravonikPlayerTest, TheTableReaderFilesEveryStateOnce)
{
    // One state under two keys (a back-reference): each key gets its own.
    Bytes shared = tableHeader(2, {"a", "b"});
    // The second entry is a back-reference (byte 1) to the object with id 1 read just before.
    shared.lst(2).state(1, 4, {1}, {}).byte(1).i32(1);
    std::unique_ptr<DravonikPlayer> player = read(withTable(shared.data));
    ASSERT_TRUE(player->hasMinigameState("a") && player->hasMinigameState("b"));
    // Different pointers with the same seed: the shared state is copied, not filed twice.
    EXPECT_NE(player->getMinigameState("a"), player->getMinigameState("b"));
    EXPECT_EQ(player->getMinigameState("b")->m_nSeed, 4);

    // Keys stored in capitals are found; of two keys that differ by case the
    // later wins; a null state files nothing.
    Bytes keys = tableHeader(2, {"Scene", "SCENE", "empty"});
    // Two states under keys that differ only in case, then a third entry written as byte 2, which
    // files nothing.
    keys.lst(3).state(1, 1, {}, {}).state(2, 2, {}, {}).byte(2);
    player = read(withTable(keys.data));
    EXPECT_EQ(player->m_hMinigameStates.size(), 1);
    EXPECT_EQ(player->getMinigameState("scene")->m_nSeed, 2);

    // The older table layout: bucket count, then per bucket a list of nodes.
    Bytes old;
    // Tag version 1 and a bucket count of 2; the first bucket holds one node with its own object
    // id, a key and a state, and the second bucket is empty.
    old.byte(0).i32(0x01687348).i32(2).lst(1).byte(0).i32(10).str("PZ-Cabinet").state(11, 6, {2}, {"s"});
    old.lst(0);
    player = read(withTable(old.data));
    EXPECT_EQ(player->getMinigameState("pz-cabinet")->m_nSeed, 6);

    Bytes unknown = tableHeader(2, {"a"});
    // A back-reference to id 99, which nothing in the stream has defined.
    unknown.lst(1).byte(1).i32(99);
    try {
        read(withTable(unknown.data));
        ADD_FAILURE();
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "AlreadyLoaded failed");
    }
}

// The store reads every profile in one pass: a second profile must not reach
// the states of the first.
TEST(DravonikPlayerTest, AProfileCannotReferToAnotherProfilesState)
{
    DravonikPlayer first;
    first.getMinigameState("a");
    const std::string one = write(first);
    Bytes table = tableHeader(2, {"a"});
    // Refers back to id 1, the state of the first profile written on the same streamer.
    table.lst(1).byte(1).i32(1);
    const std::string bytes = "\x05" + one + withTable(table.data);
    TVK::MemStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    TVK::ObjectStreamer streamer(&stream, false);
    DravonikPlayer a;
    a.persistFrom(streamer);
    DravonikPlayer b;
    // The second profile throws even though the first defined id 1 on the same streamer, so
    // back-references do not reach across profiles.
    EXPECT_THROW(b.persistFrom(streamer), TVK::FatalErrorException);
}

// The profiles live in the settings file beside everything else; a profile
// with step states must come back whole from it.
TEST(DravonikPlayerStoreTest, ProfilesComeBackFromTheSettingsFile)
{
    TempLog log;
    Journal journal;
    TestApp app(&journal);
    app.start();
    {
        PlayerManagerImpl<DravonikPlayer> players;
        DravonikPlayer* ann = static_cast<DravonikPlayer*>(players.addPlayer("Ann"));
        ann->m_nTotalScore = 700;
        ann->getMinigameState("pz-cabinet")->m_lValues.append(3);
        DravonikPlayer* bob = static_cast<DravonikPlayer*>(players.addPlayer("Bob"));
        bob->getMinigameState("pz-cabinet")->m_lValues.append(4);
        // Saved while the manager is alive; it is destroyed before the file is written and a fresh
        // manager loads.
        players.savePlayers();
    }
    app.writeSettingsFile(log.settingsPath().c_str());
    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());

    PlayerManagerImpl<DravonikPlayer> players;
    players.loadPlayers();
    ASSERT_EQ(players.getPlayerCount(), 2);
    // Looked up by the lower-case name, though added with a capital.
    DravonikPlayer* ann = static_cast<DravonikPlayer*>(players.getPlayer("ann"));
    EXPECT_EQ(ann->m_nTotalScore, 700);
    EXPECT_EQ(values(ann->getMinigameState("pz-cabinet")->m_lValues), std::vector<int32_t>{3});
    DravonikPlayer* bob = static_cast<DravonikPlayer*>(players.getPlayer("bob"));
    EXPECT_EQ(values(bob->getMinigameState("pz-cabinet")->m_lValues), std::vector<int32_t>{4});
    // The backup setting is empty when every profile reads.
    EXPECT_EQ(app.getSetting(PlayerManager::BACKUP_SETTING), "");
}

// Three profiles in the settings file, the middle one of an older record
// version: the other two load, the middle one's entry is kept alone under a
// setting of its own, and saving and writing the file again keeps it there.
TEST(DravonikPlayerStoreTest, AnUnreadableProfileInTheSettingsFileHidesNoOther)
{
    TempLog log;
    Journal journal;
    TestApp app(&journal);
    app.start();
    // Each entry: the leading name, byte 0, the record.
    const std::string ann = Bytes().str("Ann").byte(0).data + goldenRecord("Ann", 35);
    const std::string bob = Bytes().str("Bob").byte(0).data + goldenRecord("Bob", 34);
    const std::string cy = Bytes().str("Cy").byte(0).data + goldenRecord("Cy", 35);
    // A leading byte 5, a profile count of 3, then the three entries.
    const std::string value = Bytes().byte(5).i32(3).data + ann + bob + cy;
    // Escaped, as the setting stores text and the value is binary.
    app.setSetting(PlayerManager::PROFILE_SETTING, TVK::String::escapeBinary(value.data(), value.size()));
    app.writeSettingsFile(log.settingsPath().c_str());
    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());

    const auto kept = [&app]() {
        // Decodes the backup setting back to bytes and returns them in hex.
        std::unique_ptr<TVK::MemStream> bytes(
            TVK::String::unescapeBinary(app.getSetting("PLAYER_MANAGER_PLAYER_PROFILE_DATA_BAD")));
        return hex(std::string(reinterpret_cast<const char*>(bytes->getData()), bytes->getSize()));
    };
    {
        PlayerManagerImpl<DravonikPlayer> players;
        players.loadPlayers();
        std::vector<std::string> names;
        for (const TVK::String& name : values(players.getPlayerNames()))
            names.push_back(name.c_str());
        // Names come back in lower case, and the entry with the older version is missing.
        EXPECT_EQ(names, (std::vector<std::string>{"ann", "cy"}));
        // Best time 1500 for the last case, as in the stored record, so the entry after the
        // unreadable one was read whole.
        EXPECT_EQ(static_cast<DravonikPlayer*>(players.getPlayer("cy"))->m_nBestTime[15], 1500);
        // The unreadable entry is kept unchanged under a count of 1.
        EXPECT_EQ(kept(), hex(Bytes().byte(5).i32(1).data + bob));
    }
    // Writing, reading and loading once more must keep the two profiles and the same backup.
    app.writeSettingsFile(log.settingsPath().c_str());
    app.clearSettings();
    app.readSettingsFile(log.settingsPath().c_str());
    PlayerManagerImpl<DravonikPlayer> players;
    players.loadPlayers();
    EXPECT_EQ(players.getPlayerCount(), 2);
    EXPECT_EQ(kept(), hex(Bytes().byte(5).i32(1).data + bob));
}

} // namespace

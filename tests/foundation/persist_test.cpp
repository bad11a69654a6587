#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"
#include "tvk2/zstream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TVK;

namespace {

typedef std::vector<uint8_t> Bytes;
typedef Hash<String, String> Settings;

Bytes bytesOf(MemStream& s)
{
    return Bytes(s.getData(), s.getData() + s.getSize());
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes be32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

Bytes str(const std::string& text)
{
    return cat({{0x01, 0x72, 0x74, 0x53}, be32(static_cast<uint32_t>(text.size())),
                Bytes(text.begin(), text.end())});
}

const Bytes LST = {0x01, 0x74, 0x73, 0x4C};
const Bytes HSH = {0x02, 0x68, 0x73, 0x48};
const Bytes HSH1 = {0x01, 0x68, 0x73, 0x48};

// What an object streamer writes for one persistent object, signature included.
template <class T>
Bytes written(const T& object)
{
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        object.persistTo(s);
    }
    return bytesOf(out);
}

// Reads one object from the bytes that follow a current signature.
template <class T>
void readFrom(const Bytes& payload, T& object)
{
    const Bytes data = cat({{0x05}, payload});
    MemStream in(data.data(), static_cast<int32_t>(data.size()));
    ObjectStreamer s(&in, false);
    object.persistFrom(s);
}

struct Item {
    int32_t value = 0;
    void persistTo(ObjectStreamer& s) const { s.writeInt(value); }
    void persistFrom(ObjectStreamer& s) { s.readInt(value); }
};

// A record that a table owns, counted so that a leak or a double delete shows.
struct Owned {
    Owned() { ++live; }
    explicit Owned(int32_t v) : value(v) { ++live; }
    Owned(const Owned& other) : value(other.value) { ++live; }
    ~Owned() { --live; }
    void persistTo(ObjectStreamer& s) const { s.writeInt(value); }
    void persistFrom(ObjectStreamer& s) { s.readInt(value); }

    int32_t value = 0;
    static int live;
};
int Owned::live = 0;
typedef Hash<String, Owned*> Records;

String lowered(const String& key)
{
    return key.toLower();
}

// Reads the bytes (signature included) with the owning reader.
void readOwned(const Bytes& data, Records& table)
{
    MemStream in(data.data(), static_cast<int32_t>(data.size()));
    ObjectStreamer s(&in, false);
    table.persistOwnedFrom(s, lowered);
}

} // namespace

// ---- "Lst" ----

TEST(ListPersistence, GoldenBytes)
{
    EXPECT_EQ(written(List<String>()), cat({{0x05}, LST, be32(0)}));
    EXPECT_EQ(written(List<String>("a", "bc")), cat({{0x05}, LST, be32(2), str("a"), str("bc")}));
    List<int32_t> ints(1, -2);
    EXPECT_EQ(written(ints), cat({{0x05}, LST, be32(2), be32(1), be32(0xFFFFFFFE)}));
    List<bool> bools(true, false);
    EXPECT_EQ(written(bools), cat({{0x05}, LST, be32(2), {0x01, 0x00}}));
}

TEST(ListPersistence, RoundTripsReplacingThePreviousContent)
{
    List<String> strings;
    strings.append("");
    strings.append("two words");
    strings.append("Gr\xC3\xB6\xC3\x9F" "e");
    const Bytes bytes = written(strings);
    List<String> back("stale");
    readFrom(Bytes(bytes.begin() + 1, bytes.end()), back);
    ASSERT_EQ(back.size(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(back.at(i), strings.at(i));

    List<bool> bools;
    readFrom(cat({LST, be32(3), {0x01, 0x02, 0x00}}), bools);
    EXPECT_EQ(bools.at(0), true);
    EXPECT_EQ(bools.at(1), false);   // only the byte 1 is true
    EXPECT_EQ(bools.at(2), false);
}

TEST(ListPersistence, PointerElementsKeepTheirSharing)
{
    Item a, b;
    a.value = 1;
    b.value = 2;
    List<Item*> items;
    items.append(&a);
    items.append(&b);
    items.append(&a);
    items.append(nullptr);
    const Bytes bytes = written(items);
    EXPECT_EQ(bytes, cat({{0x05}, LST, be32(4), {0x00}, be32(1), be32(1), {0x00}, be32(2), be32(2),
                          {0x01}, be32(1), {0x02}}));
    List<Item*> back;
    readFrom(Bytes(bytes.begin() + 1, bytes.end()), back);
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back.at(0), back.at(2));
    EXPECT_NE(back.at(0), back.at(1));
    EXPECT_EQ(back.at(1)->value, 2);
    EXPECT_EQ(back.at(3), nullptr);
    delete back.at(0);
    delete back.at(1);
}

// ---- "Hsh" ----

TEST(HashPersistence, GoldenBytes)
{
    EXPECT_EQ(written(Settings(97)),
              (Bytes{0x05, 0x02, 0x68, 0x73, 0x48, 0x00, 0x01, 0x74, 0x73, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x01, 0x74, 0x73, 0x4C, 0x00, 0x00, 0x00, 0x00}));
    Settings one(97);
    one.set("Volume", "80");
    EXPECT_EQ(written(one), cat({{0x05}, HSH, {0x00}, LST, be32(1), str("Volume"), {0x00}, LST, be32(1), str("80")}));
}

TEST(HashPersistence, ReadBackGetsTheBucketCountThatFitsItsSize)
{
    Settings big(97);
    for (int i = 0; i < 300; ++i)
        big.set(String::format("key%d", i), String::format("value%d", i));
    const Bytes bytes = written(big);
    Settings back(5);
    back.set("stale", "gone");
    readFrom(Bytes(bytes.begin() + 1, bytes.end()), back);
    EXPECT_EQ(back.getBucketCount(), 397);
    EXPECT_EQ(back.size(), 300);
    EXPECT_FALSE(back.hasKey("stale"));
    EXPECT_EQ(back.get("key123"), "value123");
}

typedef ::testing::Test SettingsFile;

// The settings' way to disk: File, ZStream, ObjectStreamer; and back.
TEST(SettingsFile, CompressedRoundTripKeepsKeysValuesAndOrder)
{
    char pattern[] = "/tmp/tvk-persist-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/settings.dat";

    Settings settings(97);
    for (int i = 0; i < 40; ++i)
        settings.set(String::format("Option%02d", i), String::format("%d", i * 7));
    settings.set("", "empty key");
    settings.set("Name", "");
    settings.set("Gr\xC3\xB6\xC3\x9F" "e", "multi\nline");
    settings.set("Long", String(std::string(5000, 'L').c_str()));
    // A table read back has the bucket count that fits its size; give the
    // source the same so that their key orders are comparable.
    settings.rehash();
    {
        File file(path.c_str(), 2);
        ZStream z(&file);
        {
            ObjectStreamer s(&z, false);
            settings.persistTo(s);
        }
        z.finish();
    }
    Settings back(97);
    {
        File file(path.c_str(), 1);
        ZStream z(&file);
        ObjectStreamer s(&z, false);
        back.persistFrom(s);
        EXPECT_FALSE(s.endOfData());
    }
    List<String> keys = settings.keys(), backKeys = back.keys();
    List<String> values = settings.values(), backValues = back.values();
    ASSERT_EQ(backKeys.size(), keys.size());
    for (int32_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(backKeys.at(i), keys.at(i));
        EXPECT_EQ(backValues.at(i), values.at(i));
    }
    std::filesystem::remove_all(pattern);
}

// The old record: a bucket count, then each bucket's nodes as object
// references. Keys come out from the last bucket to the first, so a key that
// occurs twice keeps the value of its node in the lowest bucket.
TEST(HashPersistence, ReadsTheVersionOneRecord)
{
    typedef HashNode<String, String> Node;
    Node older("k", "old"), newer("k", "new"), shared("s", "1"), plain("p", "2");
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        s.writeInt(0x01687348);
        s.writeInt(3);
        List<Node*> b0, b1, b2;
        b0.append(&older);
        b0.append(&shared);
        b2.append(&newer);
        b2.append(&shared);   // a back-reference to a node of another bucket
        b2.append(&plain);
        writeEmbedded(s, b0);
        writeEmbedded(s, b1);
        writeEmbedded(s, b2);
    }
    std::unique_ptr<MemStream> in(out.toMemStream());
    ObjectStreamer s(in.get(), false);
    Settings back(97);
    testing::internal::CaptureStderr();
    back.persistFrom(s);
    // The warning comes once per process (this is the suite's first old
    // record): a fuzzer reading old tables by the thousand flooded stderr.
    std::unique_ptr<MemStream> again(out.toMemStream());
    ObjectStreamer second(again.get(), false);
    Settings backAgain(97);
    backAgain.persistFrom(second);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "WARNING : Hash::persistFrom : reading old format version 1\n");
    EXPECT_EQ(backAgain.size(), 3);
    EXPECT_EQ(back.size(), 3);
    EXPECT_EQ(back.get("k"), "old");
    EXPECT_EQ(back.get("s"), "1");
    EXPECT_EQ(back.get("p"), "2");
    EXPECT_EQ(back.getBucketCount(), 5);
}

// ---- "Hsh" of owned records ----

// The owning reader reads what persistTo writes: one record referred to
// under two keys becomes two, keys are filed as keyOf gives them, and the
// records the table held before are deleted.
TEST(HashOwnedRecords, ReadsTheWrittenTableFilingEachRecordOnce)
{
    Owned shared(7), single(8);
    Records source(97);
    source.set("Left", &shared);
    source.set("Right", &shared);
    source.set("Solo", &single);
    const Bytes bytes = written(source);
    EXPECT_EQ(Owned::live, 2);

    Records table(11);
    table.set("stale", new Owned(1));
    readOwned(bytes, table);
    EXPECT_EQ(table.getBucketCount(), 11) << "the table keeps its bucket count";
    ASSERT_EQ(table.size(), 3);
    EXPECT_FALSE(table.hasKey("stale"));
    EXPECT_NE(table.get("left"), table.get("right"));
    EXPECT_EQ(table.get("left")->value, 7);
    EXPECT_EQ(table.get("right")->value, 7);
    EXPECT_EQ(table.get("solo")->value, 8);
    EXPECT_EQ(Owned::live, 2 + 3);
    table.deleteAll();
    EXPECT_EQ(Owned::live, 2);
}

// Later pairs win and a null record files nothing: the records that lose are
// deleted, and the table never holds a null.
TEST(HashOwnedRecords, LaterPairsWinAndANullRecordFilesNothing)
{
    const Bytes bytes = cat({{0x05}, HSH, {0x00}, LST, be32(4), str("K"), str("k"), str("gone"), str("gone"),
                             {0x00}, LST, be32(4), {0x00}, be32(1), be32(1), {0x00}, be32(2), be32(2),
                             {0x00}, be32(3), be32(3), {0x02}});
    Records table(97);
    readOwned(bytes, table);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table.get("k")->value, 2);
    EXPECT_EQ(Owned::live, 1);
    table.deleteAll();
}

// All or nothing: a table cut anywhere, in either version of the record,
// leaves the table as it was and deletes every record read (the suite runs
// under the address sanitizer, which also reports a leak).
TEST(HashOwnedRecords, ADamagedTableLeavesTheEntriesAsTheyWere)
{
    typedef HashNode<String, Owned*> Node;
    Owned a(1), b(2);
    Records source(97);
    source.set("a", &a);
    source.set("b", &b);
    source.set("c", &a);
    Node first("a", &a), second("b", &b);
    MemStream old;
    {
        ObjectStreamer s(&old, false);
        s.writeInt(0x01687348);
        s.writeInt(2);
        writeEmbedded(s, List<Node*>(&first));
        writeEmbedded(s, List<Node*>(&second));
    }
    const Bytes records[] = {written(source), bytesOf(old)};
    testing::internal::CaptureStderr();   // the version-1 warning
    for (const Bytes& whole : records) {
        for (size_t length = 1; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            Records table(97);
            Owned* kept = new Owned(5);
            table.set("kept", kept);
            EXPECT_THROW(readOwned(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)), table),
                         Exception);
            ASSERT_EQ(table.size(), 1);
            EXPECT_EQ(table.get("kept"), kept);
            EXPECT_EQ(Owned::live, 2 + 1);
            table.deleteAll();
        }
        Records table(97);
        readOwned(whole, table);
        EXPECT_EQ(table.get("b")->value, 2);
        table.deleteAll();
    }
    testing::internal::GetCapturedStderr();
}

// A record read before this table in the same pass belongs to its reader: a
// back-reference to it is refused rather than deleted twice, and so is one to
// a record of an earlier owning read, which the streamer has forgotten.
TEST(HashOwnedRecords, RecordsOfOtherReadersAreRefused)
{
    const Bytes refersBack = cat({HSH, {0x00}, LST, be32(1), str("k"), {0x00}, LST, be32(1), {0x01}, be32(1)});
    const struct {
        const char* name;
        Bytes before;
        bool owning;
    } cases[] = {
        {"a list of records", cat({LST, be32(1), {0x00}, be32(1), be32(9)}), false},
        {"an owning table", cat({HSH, {0x00}, LST, be32(1), str("k"), {0x00}, LST, be32(1), {0x00}, be32(1), be32(9)}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = cat({{0x05}, c.before, refersBack});
        MemStream in(data.data(), static_cast<int32_t>(data.size()));
        ObjectStreamer s(&in, false);
        List<Owned*> list;
        Records first(97);
        if (c.owning)
            first.persistOwnedFrom(s);
        else
            list.persistFrom(s);
        Records second(97);
        try {
            second.persistOwnedFrom(s);
            ADD_FAILURE() << "no exception";
        } catch (const FatalErrorException& e) {
            EXPECT_STREQ(e.getMessage(), "AlreadyLoaded failed");
        }
        EXPECT_TRUE(second.isEmpty());
        list.deleteAll();
        first.deleteAll();
        EXPECT_EQ(Owned::live, 0);
    }
}

// ---- damaged records ----

// Every damaged record ends in the named foundation exception: no crash, no
// hang, no allocation sized by a count or length from the data.
TEST(DamagedRecords, EndInANamedFoundationException)
{
    enum Reader { STRINGS, INTS, HASH };
    struct Case {
        const char* name;
        Reader reader;
        Bytes payload;
        const char* className;
        const char* message;
    };
    const char* BSF = "BadStreamFormatException";
    const Case cases[] = {
        {"list: empty data", STRINGS, {}, BSF, "List::persistFrom : bad stream format\n"},
        {"list: wrong letters", STRINGS, cat({{0x01, 0x74, 0x73, 0x4D}, be32(0)}), BSF,
         "List::persistFrom : bad stream format\n"},
        {"list: version 2", STRINGS, cat({{0x02, 0x74, 0x73, 0x4C}, be32(0)}), BSF,
         "List::persistFrom : unknown format version\n"},
        {"list: count cut short", STRINGS, cat({LST, {0x00, 0x00}}), BSF, "List::persistFrom : bad element count 0\n"},
        {"list: negative count", STRINGS, cat({LST, be32(0xFFFFFFFF)}), BSF,
         "List::persistFrom : bad element count -1\n"},
        {"list: huge count, no elements", INTS, cat({LST, be32(0x7FFFFFFF)}), BSF,
         "List::persistFrom : data ends in element 0 of 2147483647\n"},
        {"list: element missing", STRINGS, cat({LST, be32(1)}), BSF,
         "Stream::readString : bad stream format : 00727453, got 00000000"},
        {"list: second element cut short", STRINGS, cat({LST, be32(2), str("a"), {0x01, 0x72, 0x74, 0x53}, be32(5), {'a'}}),
         BSF, "List::persistFrom : data ends in element 1 of 2\n"},
        {"list: negative string length", STRINGS, cat({LST, be32(1), {0x01, 0x72, 0x74, 0x53}, be32(0x80000000)}), BSF,
         "Stream::readString : bad length -2147483648"},
        {"list: huge string length", STRINGS, cat({LST, be32(1), {0x01, 0x72, 0x74, 0x53}, be32(0x7FFFFFFF), {'x'}}), BSF,
         "List::persistFrom : data ends in element 0 of 1\n"},
        {"list: bad string tag", STRINGS, cat({LST, be32(1), {0x01, 0x72, 0x74, 0x54}, be32(0)}), BSF,
         "Stream::readString : bad stream format : 00727453, got 00727454"},
        {"hash: wrong letters", HASH, {0x02, 0x68, 0x73, 0x49}, BSF, "Hash::persistFrom : bad stream format\n"},
        {"hash: version 3", HASH, {0x03, 0x68, 0x73, 0x48}, BSF, "Hash::persistFrom : unknown format version\n"},
        {"hash: version 0", HASH, {0x00, 0x68, 0x73, 0x48}, BSF, "Hash::persistFrom : unknown format version\n"},
        {"hash: value list missing", HASH, cat({HSH, {0x00}, LST, be32(0)}), BSF,
         "List::persistFrom : bad stream format\n"},
        {"hash: more keys than values", HASH, cat({HSH, {0x00}, LST, be32(1), str("k"), {0x00}, LST, be32(0)}), BSF,
         "Hash::persistFrom : 1 keys but 0 values\n"},
        {"hash v1: bucket count 0", HASH, cat({HSH1, be32(0), {0x00}, LST, be32(0)}), BSF,
         "Hash::persistFrom : bad bucket count 0\n"},
        {"hash v1: negative bucket count", HASH, cat({HSH1, be32(0xFFFFFFFB), {0x00}, LST, be32(0)}), BSF,
         "Hash::persistFrom : bad bucket count -5\n"},
        {"hash v1: more buckets than the data holds", HASH, cat({HSH1, be32(0x7FFFFFFF), {0x00}, LST, be32(0)}), BSF,
         "Hash::persistFrom : bad bucket count 2147483647\n"},
        {"hash v1: bucket count cut short", HASH, cat({HSH1, {0x00}}), BSF, "Hash::persistFrom : bad bucket count 0\n"},
        {"hash v1: back-reference to an unknown node", HASH, cat({HSH1, be32(1), {0x00}, LST, be32(1), {0x01}, be32(9)}),
         "FatalErrorException", "AlreadyLoaded failed"},
        {"hash v1: node cut short", HASH, cat({HSH1, be32(1), {0x00}, LST, be32(1), {0x00}, be32(1), str("k")}), BSF,
         "Stream::readString : bad stream format : 00727453, got 00000000"},
        {"hash v1: null node", HASH, cat({HSH1, be32(1), {0x00}, LST, be32(1), {0x02}}), BSF,
         "Hash::persistFrom : null entry\n"},
        {"hash v1: fewer buckets than counted", HASH,
         cat({HSH1, be32(2), {0x00}, LST, be32(1), {0x00}, be32(1), str("k"), str("v"), {0x00}}), BSF,
         "List::persistFrom : bad stream format\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();   // version-1 warnings
        try {
            if (c.reader == STRINGS) {
                List<String> list;
                readFrom(c.payload, list);
            } else if (c.reader == INTS) {
                List<int32_t> list;
                readFrom(c.payload, list);
            } else {
                Settings table(97);
                readFrom(c.payload, table);
            }
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.className(), c.className);
            EXPECT_STREQ(e.getMessage(), c.message);
        }
        testing::internal::GetCapturedStderr();
    }
}

// Through a compressed stream the size is unknown: a huge count or bucket
// count must still end when the data does, not run on or allocate for it.
TEST(DamagedRecords, HugeCountsEndWithTheDataOfACompressedStream)
{
    struct Case {
        const char* name;
        Bytes payload;
        std::function<void(ObjectStreamer&)> read;
        const char* message;
    };
    const Case cases[] = {
        {"list", cat({LST, be32(0x7FFFFFFF), be32(1), be32(2)}),
         [](ObjectStreamer& s) { List<int32_t> l; l.persistFrom(s); },
         "List::persistFrom : data ends in element 2 of 2147483647\n"},
        {"hash v1", cat({HSH1, be32(0x7FFFFFFF), {0x00}, LST, be32(0)}),
         [](ObjectStreamer& s) { Settings h(97); h.persistFrom(s); }, "List::persistFrom : bad stream format\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemStream packed;
        {
            ZStream z(&packed);
            z.writeByte(0x05);
            z.write(static_cast<int32_t>(c.payload.size()), c.payload.data());
        }
        std::unique_ptr<MemStream> in(packed.toMemStream());
        ZStream z(in.get());
        ObjectStreamer s(&z, false);
        EXPECT_EQ(s.bytesLeft(), -1);
        testing::internal::CaptureStderr();
        try {
            c.read(s);
            ADD_FAILURE() << "no exception";
        } catch (const BadStreamFormatException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
        testing::internal::GetCapturedStderr();
    }
}

/*
 * Tests the pack writer, ResourceFileCompiler, and the pack reader, ResourceFile, by building
 * packs in memory and opening them from a MemStream. Packs are made either through the compiler or
 * byte by byte. The tests check names, sizes, contents and thrown exceptions. Small zlib helpers
 * produce and inspect the deflated streams, so expected bytes come from zlib and not from the code
 * under test. A hand-made pack is a 12-byte header whose last four bytes are the big-endian index
 * offset, then the resources' zlib streams, then the deflated index. Damaged and crafted packs
 * must fail with a named exception and within bounded memory, and two custom streams drive the
 * compiler into the short-source and near-2-GiB cases.
 */
#include "tvk2/resourcefile.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/random.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include "peakmemory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using TVK::List;
using TVK::MemStream;
using TVK::Resource;
using TVK::ResourceFile;
using TVK::ResourceFileCompiler;
using TVK::ResourceFileEntry;
using TVK::SmartPtr;
using TVK::Stream;
using TVK::String;

namespace {

// Ordered name and content pairs; order matters, because a later name that differs only in case
// replaces an earlier one.
typedef std::vector<std::pair<std::string, std::string>> Contents;

// Negative values keep their two's-complement bits, so -1 gives ff ff ff ff and 12 gives 00 00 00
// 0c, most significant byte first.
std::string be32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                       static_cast<char>(u)};
}

// Two lowercase hex digits and a space per byte, the form of the golden strings below; "ab" gives
// "61 62 ". The buffer b holds two digits, the space and snprintf's NUL.
std::string hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        snprintf(b, sizeof b, "%02x ", c);
        out += b;
    }
    return out;
}

// compressBound gives a buffer that compress2 always fits in; size is then updated to the real
// length and the string shrunk to it. A failed compress2 is recorded as a test failure, but the
// buffer is still returned.
std::string deflateBytes(const std::string& raw, int level = 9)
{
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                              reinterpret_cast<const Bytef*>(raw.data()), raw.size(), level));
    out.resize(size);
    return out;
}

// The whole zlib stream that starts at offset, inflated.
std::string inflateAt(const std::string& bytes, size_t offset)
{
    // A zeroed z_stream leaves zalloc, zfree and opaque null, so inflateInit uses zlib's default
    // allocators.
    z_stream z;
    memset(&z, 0, sizeof z);
    EXPECT_EQ(Z_OK, inflateInit(&z));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
    z.avail_in = static_cast<uInt>(bytes.size() - offset);
    std::string out;
    int err;
    // Inflates in 4 KiB chunks until inflate stops returning Z_OK; Z_STREAM_END comes at the end
    // of the first zlib stream, so bytes after it are never read, such as the index behind a
    // resource.
    do {
        char chunk[4096];
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        err = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    } while (err == Z_OK);
    // Any other end code, such as a data error or a buffer error on cut-short input, fails the
    // calling test.
    EXPECT_EQ(Z_STREAM_END, err);
    inflateEnd(&z);
    return out;
}

// The same seed always gives the same bytes, so packs built twice from one seed are equal; each
// byte is the low 8 bits of one mt19937 output.
std::string randomBytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(gen());
    return out;
}

// Drives the compiler through begin, one addResource per pair in the given order, then finish; the
// inner scope ends the compiler's lifetime before the output bytes are copied out.
std::string packOf(const Contents& contents, int32_t level = -1)
{
    SmartPtr<MemStream> out(new MemStream());
    {
        SmartPtr<ResourceFileCompiler> compiler(new ResourceFileCompiler(out));
        compiler->setLevel(level);
        compiler->begin();
        for (const auto& c : contents) {
            // Each source wraps the pair's bytes in place and lives only for its own addResource
            // call.
            MemStream source(c.second.data(), static_cast<int32_t>(c.second.size()));
            compiler->addResource(&source, c.first.c_str());
        }
        compiler->finish();
    }
    return std::string(reinterpret_cast<const char*>(out->getData()), out->getSize());
}

// The pack reads the bytes in place: they must outlive it.
std::unique_ptr<ResourceFile> openPack(const std::string& bytes)
{
    // Opening does the header and index checks in the ResourceFile constructor, which is why the
    // damaged-pack tests call nothing else.
    SmartPtr<Stream> in(new MemStream(bytes.data(), static_cast<int32_t>(bytes.size())));
    return std::unique_ptr<ResourceFile>(new ResourceFile(in));
}

std::string readAll(ResourceFile& pack, const char* name)
{
    // An absent name throws inside getResource, before r is used; the string copy keeps the bytes
    // after the resource is released.
    SmartPtr<Resource> r(pack.getResource(name));
    return std::string(reinterpret_cast<const char*>(r->getData()), r->getSize());
}

// Hand-made index bytes, for packs no writer would make.
std::string indexOf(int32_t count, const std::string& elements)
{
    // Uses the six leading bytes and the big-endian entry count that the golden index dump shows
    // the compiler writing; elements follow unchanged.
    return std::string("\x05\x00\x01\x74\x73\x4c", 6) + be32(count) + elements;
}

std::string entryRef(uint32_t id, const std::string& name, int32_t offset, int32_t size)
{
    // Same layout as the golden entry for Hello.TXT: a zero byte, the id, two fixed 4-byte tags,
    // the name's length and bytes, offset, size and a final 01. The tests write a back-reference
    // to an earlier entry as 01 followed by its id, and a null entry as 02.
    return std::string(1, '\0') + be32(static_cast<int32_t>(id)) + "\x01\x45\x49\x52" + "\x01\x72\x74\x53" +
           be32(static_cast<int32_t>(name.size())) + name + be32(offset) + be32(size) + "\x01";
}

// Header, the resources' zlib streams, then the index deflated.
std::string packWith(const std::string& data, const std::string& index)
{
    // The eight fixed header bytes, then the index offset, 12 plus the data length; with 13 bytes
    // of data that is 25, or 0x19, as in the golden header.
    return std::string("GRF\x05\x01\x46\x52\x47", 8) + be32(12 + static_cast<int32_t>(data.size())) + data +
           deflateBytes(index);
}

std::string patched(std::string bytes, size_t at, const std::string& with)
{
    // Overwrites with.size() bytes starting at at in a copy; the callers keep the range inside the
    // string, so the length is unchanged.
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Delivers fewer bytes than its size claims.
class ShortSource : public Stream {
public:
    // getSize reports claimed bytes, while the reads together yield only delivered bytes, all 'x'.
    ShortSource(int32_t claimed, int32_t delivered) : m_nClaimed(claimed), m_nLeft(delivered) {}
    int32_t read(int32_t n, void* buffer) override
    {
        // Each read gives at most what is left; once m_nLeft reaches 0 every read returns 0, which
        // is how the compiler meets the early end.
        const int32_t count = n < m_nLeft ? n : m_nLeft;
        memset(buffer, 'x', count);
        m_nLeft -= count;
        return count;
    }
    int32_t write(int32_t n, const void* buffer) override { return 0; }
    int32_t tell() override { return 0; }
    void seek(int32_t position) override {}
    int32_t getSize() override { return m_nClaimed; }
    // True only when every requested mode bit is in MODE_READ.
    bool hasMode(int32_t m) override { return (m & MODE_READ) == m; }

private:
    int32_t m_nClaimed;
    int32_t m_nLeft;
};

// A write-only sink that starts just below 2 GiB and keeps no bytes, only
// the furthest position written.
class FarOutput : public Stream {
public:
    // Position and high-water mark both start at start and are 64-bit, so counting past the 32-bit
    // range is still observable.
    explicit FarOutput(int64_t start) : m_nPosition(start), m_nFurthest(start) {}
    int32_t read(int32_t n, void* buffer) override { return 0; }
    int32_t write(int32_t n, const void* buffer) override
    {
        // No bytes are kept and every write reports all n bytes written; only the furthest
        // position matters to the test.
        m_nPosition += n;
        if (m_nPosition > m_nFurthest)
            m_nFurthest = m_nPosition;
        return n;
    }
    int32_t tell() override { return static_cast<int32_t>(m_nPosition); }
    // A seek moves only the current position; m_nFurthest keeps the maximum ever reached.
    void seek(int32_t position) override { m_nPosition = position; }
    int32_t getSize() override { return static_cast<int32_t>(m_nFurthest); }
    // True only when every requested mode bit is in MODE_WRITE.
    bool hasMode(int32_t m) override { return (m & MODE_WRITE) == m; }
    int64_t getFurthest() const { return m_nFurthest; }

private:
    int64_t m_nPosition;
    int64_t m_nFurthest;
};

} // namespace

// Pins the exact bytes of a one-resource pack, then reads the same pack back through every lookup
// method.
TEST(ResourceFileTest, PackOfOneResourceHasTheGoldenHeaderAndIndex)
{
    const std::string pack = packOf({{"Hello.TXT", "hello"}});
    // Eight fixed bytes, then the index offset 0x19 = 25: the 12-byte header plus the 13-byte zlib
    // stream of "hello".
    EXPECT_EQ("47 52 46 05 01 46 52 47 00 00 00 19 ", hex(pack.substr(0, 12)));
    // inflateAt stops at the end of the first stream, so the index that follows is not part of the
    // result.
    EXPECT_EQ("hello", inflateAt(pack, 12));
    // The index holds count 1, then entry id 1, name length 9, the name, offset 00 00 00 0c = 12,
    // size 5 and the closing 01.
    EXPECT_EQ("05 00 01 74 73 4c 00 00 00 01 00 00 00 00 01 01 45 49 52 01 72 74 53 00 00 00 09 "
              "48 65 6c 6c 6f 2e 54 58 54 00 00 00 0c 00 00 00 05 01 ",
              hex(inflateAt(pack, 0x19)));

    std::unique_ptr<ResourceFile> file = openPack(pack);
    // Lookup ignores case in every position of the name.
    for (const char* name : {"Hello.TXT", "hello.txt", "HELLO.TXT", "hElLo.tXt"})
        EXPECT_TRUE(file->hasResource(name)) << name;
    // A prefix of the name, here without its extension, is not a match.
    EXPECT_FALSE(file->hasResource("hello"));
    const List<String> names = file->listResources();
    ASSERT_EQ(1, names.size());
    EXPECT_EQ("hello.txt", names.at(0));
    EXPECT_EQ(5, file->getEntrySize("HELLO.txt"));
    EXPECT_EQ("hello", readAll(*file, "hello.TXT"));
    // getPath returns this argument as given.
    EXPECT_EQ("Sub\\Hello.TXT", file->getPath("Sub\\Hello.TXT"));

    const List<ResourceFileEntry*> entries = file->listEntries();
    ASSERT_EQ(1, entries.size());
    EXPECT_EQ("Hello.TXT", entries.at(0)->getName());
    // The offset is the first byte after the header; the size is the uncompressed length, not the
    // stream's.
    EXPECT_EQ(12, entries.at(0)->getOffset());
    EXPECT_EQ(5, entries.at(0)->getSize());
    EXPECT_TRUE(entries.at(0)->isCompressed());
}

TEST(ResourceFileTest, EveryByteOfEverySizeReadsBackAtEveryLevel)
{
    Contents contents;
    // Sizes on both sides of the 4 KiB and 64 KiB marks, plus empty and one byte; each seed is the
    // size, so the data is the same on every run.
    for (size_t size : {0, 1, 4095, 65535, 65536, 65537, 200000})
        contents.emplace_back("random-" + std::to_string(size), randomBytes(size, static_cast<uint32_t>(size)));
    std::string text;
    while (text.size() < 150000)
        text += "The inspector looks at the clock. It is " + std::to_string(text.size() % 97) + " past.\n";
    contents.emplace_back("text.txt", text);

    // Each level builds and reads back its own pack.
    for (int32_t level : {-1, 0, 1, 6}) {
        const std::string pack = packOf(contents, level);
        std::unique_ptr<ResourceFile> file = openPack(pack);
        EXPECT_EQ(static_cast<int32_t>(contents.size()), file->listResources().size());
        for (const auto& c : contents) {
            EXPECT_EQ(static_cast<int32_t>(c.second.size()), file->getEntrySize(c.first.c_str()));
            // Comparing with == inside EXPECT_TRUE keeps a failure from printing the whole
            // contents.
            EXPECT_TRUE(c.second == readAll(*file, c.first.c_str())) << c.first << " at level " << level;
        }
        // Reading again, out of order, seeks each time.
        EXPECT_EQ(text, readAll(*file, "text.txt"));
        // contents[3] is the 65535-byte entry, read after the text entry that was added later.
        EXPECT_EQ(contents[3].second, readAll(*file, contents[3].first.c_str()));
    }
}

TEST(ResourceFileTest, AddResourceReturnsTheCompressedSizeAndLevelIsChecked)
{
    SmartPtr<MemStream> out(new MemStream());
    SmartPtr<ResourceFileCompiler> compiler(new ResourceFileCompiler(out));
    compiler->begin();
    const std::string text(10000, 'a');
    MemStream source(text.data(), static_cast<int32_t>(text.size()));
    // addResource returns the length of the zlib stream it wrote, here equal to a level-9
    // compress2 of 10000 'a' bytes.
    EXPECT_EQ(static_cast<int32_t>(deflateBytes(text).size()), compiler->addResource(&source, "a"));
    // After begin and one resource the output holds only the 12-byte header and that stream; the
    // index is not written before finish.
    EXPECT_EQ(12 + static_cast<int32_t>(deflateBytes(text).size()), out->getSize());

    // setLevel accepts 10; the range check fires in the next addResource, with the assertion text
    // "nLevel <= 9".
    compiler->setLevel(10);
    MemStream more(text.data(), 1);
    try {
        compiler->addResource(&more, "b");
        FAIL() << "level 10 taken";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ("nLevel <= 9", e.getMessage());
    }
}

TEST(ResourceFileTest, LaterOfTwoNamesDifferingInCaseWins)
{
    // The replaced entry must be deleted: the sanitizer's leak check sees it.
    const std::string pack = packOf({{"Logo.PNG", "first"}, {"other", "x"}, {"logo.png", "second"}});
    // Three adds but only two distinct names once case is ignored.
    std::unique_ptr<ResourceFile> file = openPack(pack);
    EXPECT_EQ(2, file->listResources().size());
    EXPECT_EQ(2, file->listEntries().size());
    // The later "logo.png" replaced "Logo.PNG".
    EXPECT_EQ("second", readAll(*file, "LOGO.png"));
    // Six is the length of "second", not of "first".
    EXPECT_EQ(6, file->getEntrySize("logo.png"));
}

TEST(ResourceFileTest, AbsentNameIsAnAssertion)
{
    const std::string pack = packOf({{"a", "1"}});
    std::unique_ptr<ResourceFile> file = openPack(pack);
    try {
        // The assertion message is the checked expression, "pEntry".
        readAll(*file, "b");
        FAIL() << "no exception";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ("pEntry", e.getMessage());
    }
    // getEntrySize has the same precondition: the name must exist.
    EXPECT_THROW(file->getEntrySize("b"), TVK::AssertFailException);
}

TEST(ResourceFileTest, MissingFileIsAFileAccessError)
{
    // The path constructor reports a missing file as FileAccessException, not as the
    // FatalErrorException used for damaged bytes.
    EXPECT_THROW(ResourceFile("/nonexistent/pack.dat"), TVK::FileAccessException);
}

// Each damaged pack must end in FatalErrorException with the message that
// names the damage: never a crash, a hang or an allocation of a claimed size.
TEST(ResourceFileTest, DamagedPacksEndInTheNamedException)
{
    // Two resources, one tiny and one of 3000 random bytes, which barely compress.
    const std::string good = packOf({{"a.txt", "hello"}, {"b.bin", randomBytes(3000, 1)}});
    const std::string hello = deflateBytes("hello");
    // Index offset of good, computed from level-9 deflate sizes, which the test takes as the
    // compiler's sizes for these two inputs.
    const int32_t goodIndex = 12 + static_cast<int32_t>(hello.size() + deflateBytes(randomBytes(3000, 1)).size());
    const std::string corrupt = "ResourceFile::ResourceFile : index is corrupt [";
    // Header cases patch bytes 0, 3, 4 and 5 and the index offset at 8. Hand-made index cases use
    // packWith; patching index byte 15 hits the first tag of the first entry, because 6 leading
    // bytes + 4 count + 1 zero byte + 4 id = 15. In the case "entry cut short" the 37-byte index
    // is cut at 30, inside the entry's offset field.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> message;   // every part must appear
    } cases[] = {
        {"empty file", "", {"ResourceFile::ResourceFile : bad header"}},
        {"two bytes", "GR", {"ResourceFile::ResourceFile : bad header"}},
        {"bad magic", patched(good, 0, "X"), {"ResourceFile::ResourceFile : bad header"}},
        {"old signature that does not match", patched(good, 3, "\x01"), {"Wrong ObjectStreamer signature"}},
        {"tag version 2", patched(good, 4, "\x02"), {"ResourceFile::ResourceFile : unknown format version 2"}},
        {"tag letters", patched(good, 5, "H"),
         {"ResourceFile::ResourceFile : bad stream format : 00465247, got 00485247"}},
        {"header cut short", good.substr(0, 10), {corrupt}},
        {"unfinished pack", patched(good, 8, be32(0)), {corrupt, "nDbgStep = 0 nIdxOff = 0"}},
        {"index offset past the end", patched(good, 8, be32(0x7FFFFFFF)), {corrupt, "nIdxOff = 2147483647"}},
        {"negative index offset", patched(good, 8, be32(-5)), {corrupt}},
        {"index offset at resource data", patched(good, 8, be32(12)), {corrupt}},
        {"index cut short", good.substr(0, good.size() - 6), {corrupt}},
        {"index not zlib", good.substr(0, goodIndex) + std::string(40, '\x55'), {corrupt}},
        {"null index entry", packWith(hello + hello, indexOf(2, entryRef(1, "a", 12, 5) + "\x02")),
         {corrupt, "null entry"}},
        {"entry listed twice", packWith(hello + hello, indexOf(2, entryRef(7, "a", 12, 5) + "\x01" + be32(7))),
         {corrupt, "listed twice"}},
        {"reference to an unknown entry", packWith(hello, indexOf(1, "\x01" + be32(9))),
         {corrupt, "AlreadyLoaded failed"}},
        {"negative size", packWith(hello, indexOf(1, entryRef(1, "a", 12, -1))), {corrupt, "size -1"}},
        {"huge size", packWith(hello, indexOf(1, entryRef(1, "a", 12, 0x7FFFFFFF))), {corrupt, "size 2147483647"}},
        {"offset past the end", packWith(hello, indexOf(1, entryRef(1, "a", 100000, 5))), {corrupt, "offset 100000"}},
        {"offset in the header", packWith(hello, indexOf(1, entryRef(1, "a", 4, 5))), {corrupt, "offset 4"}},
        {"entry record version 2", packWith(hello, patched(indexOf(1, entryRef(1, "a", 12, 5)), 15, "\x02")),
         {corrupt, "ResourceFileEntry::persistFrom : unknown format version 2"}},
        {"entry record letters", packWith(hello, patched(indexOf(1, entryRef(1, "a", 12, 5)), 16, "X")),
         {corrupt, "ResourceFileEntry::persistFrom : bad stream format : 00454952, got 00584952"}},
        {"count beyond the entries", packWith(hello, indexOf(1000000, entryRef(1, "a", 12, 5))),
         {corrupt, "entry count 1000000, but the data before the index holds at most 1"}},
        {"index followed by more bytes", good + "x", {corrupt, "1 bytes after the index"}},
        {"list tag", packWith(hello, patched(indexOf(1, entryRef(1, "a", 12, 5)), 2, "\x02")),
         {corrupt, "bad entry list tag 0274734C"}},
        {"entry cut short", packWith(hello, indexOf(1, entryRef(1, "a", 12, 5)).substr(0, 30)), {corrupt}},
    };
    // An open that succeeds is a failure, and so is any other TVK exception. A FatalErrorException
    // must contain every listed part of its message.
    for (const auto& c : cases) {
        try {
            openPack(c.bytes);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const TVK::FatalErrorException& e) {
            for (const std::string& part : c.message)
                EXPECT_NE(nullptr, strstr(e.getMessage(), part.c_str())) << c.what << ": " << e.getMessage();
        } catch (const TVK::Exception& e) {
            ADD_FAILURE() << c.what << ": " << e.className() << " " << e.getMessage();
        }
    }
}

TEST(ResourceFileTest, DamagedEntryDataFailsThatEntryOnly)
{
    // 200000 random bytes give a zlib stream large enough to cut in half.
    const std::string big = randomBytes(200000, 2);
    const std::string bigZ = deflateBytes(big);
    const std::string hello = deflateBytes("hello");
    // Each case places a bad entry at offset 12 with the given data and claimed size, then a good
    // "hello" entry right after it.
    const struct {
        const char* what;
        std::string data;
        int32_t size;
    } cases[] = {
        {"truncated stream", bigZ.substr(0, bigZ.size() / 2), 200000},
        {"size larger than the data", bigZ, 200001},
        {"not zlib", std::string(5000, '\x33'), 100},
    };
    for (const auto& c : cases) {
        // The good entry's offset: the 12-byte header plus the bad entry's data.
        const int32_t second = 12 + static_cast<int32_t>(c.data.size());
        const std::string pack =
            packWith(c.data + hello, indexOf(2, entryRef(1, "bad", 12, c.size) + entryRef(2, "good", second, 5)));
        std::unique_ptr<ResourceFile> file = openPack(pack);
        try {
            readAll(*file, "bad");
            ADD_FAILURE() << c.what << ": read";
        } catch (const TVK::BadStreamFormatException& e) {
            // The prefix is 29 characters: the pack's name, "(stream)" for a memory stream, then
            // the entry's name.
            EXPECT_EQ(0, strncmp("pack '(stream)' entry 'bad': ", e.getMessage(), 29)) << c.what << ": " << e.getMessage();
        }
        // The good entry still reads after the bad one failed, so a failed read leaves the file
        // usable.
        EXPECT_EQ("hello", readAll(*file, "good")) << c.what;
    }
}

// A pack damaged anywhere, by one bit, a cut or bytes added, never reads
// back anything but its original contents: it fails, naming the pack.
TEST(ResourceFileTest, EveryDamagedCopyReadsTheOriginalOrFailsNamingThePack)
{
    const Contents contents = {{"a.txt", "line 1: hello\nline 2: world\n"}, {"b.bin", randomBytes(200, 3)}};
    // Level 0 stores the bytes and level 9 compresses them, so damage lands on different
    // structures.
    for (int32_t level : {0, 9}) {
        const std::string good = packOf(contents, level);
        std::vector<std::pair<std::string, std::string>> copies;   // what, bytes
        // Every single-bit flip of every byte: eight copies per byte.
        for (size_t at = 0; at < good.size(); ++at)
            for (int bit = 0; bit < 8; ++bit)
                copies.emplace_back("bit " + std::to_string(bit) + " of byte " + std::to_string(at),
                                    patched(good, at, std::string(1, static_cast<char>(good[at] ^ (1 << bit)))));
        // Every proper prefix, from the empty file up to one byte short.
        for (size_t length = 0; length < good.size(); ++length)
            copies.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
        copies.emplace_back("a byte added", good + "\x01");
        copies.emplace_back("a NUL added", good + std::string(1, '\0'));
        for (const auto& copy : copies) {
            const std::string& what = copy.first;
            try {
                // A copy may open and read, but then each resource must equal its original. Any
                // TVK exception's message must begin with the 15-character "pack '(stream)'",
                // including the header errors matched elsewhere by substring.
                std::unique_ptr<ResourceFile> file = openPack(copy.second);
                for (const auto& c : contents)
                    EXPECT_EQ(c.second, readAll(*file, c.first.c_str())) << "level " << level << ", " << what;
            } catch (const TVK::Exception& e) {
                EXPECT_EQ(0, strncmp("pack '(stream)'", e.getMessage(), 15))
                    << "level " << level << ", " << what << ": " << e.getMessage();
            }
        }
    }
}

// Crafted packs: a small file whose index claims as much as the format lets
// it. Each is refused while the reader's peak heap stays far below what the
// claims would need.
TEST(ResourceFileTest, CraftedPacksAreRefusedWithinBoundedMemory)
{
    // 1.3 MB of data lets the index list up to 160,000 entries.
    const std::string data(1300000, '\0');
    // Each entry written with this 60-byte name takes 86 bytes of index, so 160000 of them come to
    // about 13.8 MB before deflate.
    const std::string name(60, 'n');
    std::string manyEntries;
    // Ids run from 1 up, so no entry is a back-reference; all point at offset 12 with size 0.
    for (uint32_t id = 1; id <= 160000; ++id)
        manyEntries += entryRef(id, name, 12, 0);
    // A single entry whose name alone is 50,000,000 bytes.
    const std::string hugeName = entryRef(1, std::string(50000000, 'a'), 12, 0);
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"many long-named entries", packWith(data, indexOf(160000, manyEntries)), "more than the"},
        {"one name of 50 MB", packWith(data, indexOf(1, hugeName)), "more than the"},
        {"a count beyond the data", packWith(data, indexOf(0x7FFFFFFF, entryRef(1, "a", 12, 0))), "entry count"},
    };
    for (const auto& c : cases) {
        // The lambda runs the open and checks the exception; measurePeakBytes returns the peak
        // heap it reports for that run.
        int64_t peak = measurePeakBytes([&] {
            try {
                openPack(c.bytes);
                ADD_FAILURE() << c.what << ": opened";
            } catch (const TVK::FatalErrorException& e) {
                EXPECT_NE(nullptr, strstr(e.getMessage(), c.message)) << c.what << ": " << e.getMessage();
            }
        });
        // 64 << 20 is 64 MiB, far below what the index claims would need.
        EXPECT_LT(peak, 64 << 20) << c.what;
    }
}

TEST(ResourceFileTest, EntryLargerThanTheFirstBlockIsReadInGrowingBlocks)
{
    // Past 64 MiB a claimed size is believed only as the data arrives.
    const int32_t size = 64 * 1024 * 1024 + 12345;
    std::string zeros(size, '\0');
    // A nonzero last byte proves the final block was read, and not just zeros allocated.
    zeros[size - 1] = 'z';
    const std::string data = deflateBytes(zeros, 1);
    zeros.clear();
    // Both entries share one stream; "claims-more" claims 4096 bytes more than the stream inflates
    // to.
    const std::string pack =
        packWith(data, indexOf(2, entryRef(1, "whole", 12, size) + entryRef(2, "claims-more", 12, size + 4096)));
    std::unique_ptr<ResourceFile> file = openPack(pack);
    {
        SmartPtr<Resource> r(file->getResource("whole"));
        ASSERT_EQ(size, r->getSize());
        EXPECT_EQ('z', r->getData()[size - 1]);
        // A byte in the middle is zero, as written.
        EXPECT_EQ(0, r->getData()[size / 2]);
    }
    // When the stream ends before the claimed size, the read throws BadStreamFormatException.
    EXPECT_THROW(file->getResource("claims-more"), TVK::BadStreamFormatException);
}

TEST(ResourceFileCompilerTest, SourceShorterThanItsSizeFailsAndLeavesNoEntry)
{
    SmartPtr<MemStream> out(new MemStream());
    SmartPtr<ResourceFileCompiler> compiler(new ResourceFileCompiler(out));
    compiler->begin();
    // Each source claims 100000 bytes more than it delivers; 0, 40 and 70000 delivered bytes end
    // the data at different points.
    for (int32_t delivered : {0, 40, 70000}) {
        ShortSource source(delivered + 100000, delivered);
        try {
            compiler->addResource(&source, "short");
            FAIL() << "a short source was taken";
        } catch (const TVK::FileAccessException& e) {
            // The message names the resource and says what was delivered.
            EXPECT_NE(nullptr, strstr(e.getMessage(), "'short' delivered")) << e.getMessage();
        }
    }
    MemStream fine("fine", 4);
    // The compiler stays usable after the failed adds, and finish writes an index without them.
    compiler->addResource(&fine, "fine");
    compiler->finish();

    const std::string pack(reinterpret_cast<const char*>(out->getData()), out->getSize());
    std::unique_ptr<ResourceFile> file = openPack(pack);
    // None of the three failed adds left an entry behind.
    EXPECT_FALSE(file->hasResource("short"));
    EXPECT_EQ("fine", readAll(*file, "fine"));
}

TEST(ResourceFileCompilerTest, PackIsNeverWrittenPast2GiB)
{
    // Offsets in the index are 32-bit; a larger pack would record wrapped ones.
    SmartPtr<FarOutput> out(new FarOutput(0x7FFFFFFF - 2000));
    SmartPtr<ResourceFileCompiler> compiler(new ResourceFileCompiler(out));
    compiler->begin();
    const std::string small = randomBytes(500, 3);
    MemStream first(small.data(), static_cast<int32_t>(small.size()));
    // 500 random bytes still fit in the 2000 bytes that are left.
    compiler->addResource(&first, "fits");
    const std::string noise = randomBytes(4000, 4);
    MemStream second(noise.data(), static_cast<int32_t>(noise.size()));
    try {
        // 4000 random bytes barely compress, so this add would pass 0x7FFFFFFF and must throw
        // instead.
        compiler->addResource(&second, "too-much");
        FAIL() << "pack grew past 2 GiB";
    } catch (const TVK::FileAccessException& e) {
        EXPECT_NE(nullptr, strstr(e.getMessage(), "2 GiB")) << e.getMessage();
    }
    // Even the failed add never wrote past the largest 32-bit offset.
    EXPECT_LE(out->getFurthest(), 0x7FFFFFFF);
}

TEST(ResourceFileCompilerTest, OutputMustBeWriteOnly)
{
    const char bytes[] = "x";
    // A MemStream over const bytes is readable, so the compiler must refuse it.
    SmartPtr<Stream> readable(new MemStream(bytes, 1));
    EXPECT_THROW(ResourceFileCompiler{readable}, TVK::BadParmException);
}

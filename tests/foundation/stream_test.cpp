/*
 * Unit tests for the TVK stream layer: the big-endian typed operations and string record on
 * Stream, MemStream growth and sharing, the File and LogFile wrappers, the ZStream
 * compressor/decompressor, and the global exception log. Helpers build deterministic input and two
 * fake streams: one that records read sizes and can hide its length, and one that runs out of
 * room. File and LogFile tests run in a fresh temporary directory per test. ZStream writers must
 * be finished, explicitly or by their destructor, before their output is read back. Exception-log
 * tests reset the global log stream afterwards so later tests write nowhere.
 */
#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/logfile.h"
#include "tvk2/memstream.h"
#include "tvk2/stream.h"
#include "tvk2/zstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace TVK;

namespace {

// Raw byte buffer used for both expected and actual stream contents.
typedef std::vector<uint8_t> Bytes;

Bytes bytesOf(const MemStream& s)
{
    // getSize is not const in the Stream interface (ProbeStream's override shows it non-const), so
    // a const MemStream must be cast to ask its size.
    MemStream& m = const_cast<MemStream&>(s);
    return Bytes(s.getData(), s.getData() + m.getSize());
}

std::string readAll(const std::string& path)
{
    // Returns an empty string when the file cannot be opened, so a missing file and an empty file
    // look the same to callers.
    std::string out;
    if (std::FILE* f = fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        fclose(f);
    }
    return out;
}

// Deterministic data that deflate can shrink somewhat but not trivially.
Bytes sampleData(int32_t n, uint32_t seed = 1)
{
    // A linear congruential step drives the output; (x >> 16) % 17 + 'a' limits every byte to the
    // 17 letters 'a' to 'q', which leaves some redundancy for deflate to find.
    Bytes out(n);
    uint32_t x = seed;
    for (int32_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<uint8_t>((x >> 16) % 17 + 'a');
    }
    return out;
}

// Random bytes: deflate cannot shrink them, so output flows during writes.
Bytes noise(int32_t n)
{
    // A xorshift step fills the buffer; the nonzero start value matters because zero would stay
    // zero forever.
    Bytes out(n);
    uint32_t x = 7;
    for (int32_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = static_cast<uint8_t>(x);
    }
    return out;
}

// Fixture that gives each test its own directory, removed with all contents after the test.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tvk-stream-XXXXXX";
        // mkdtemp rewrites the XXXXXX part of the array in place, so pattern holds the created
        // path afterwards; the assertion ends the test if creation fails.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string path(const char* name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

// Records the largest read request, and can hide its size like a pipe.
class ProbeStream : public Stream {
public:
    // With knowsSize false, bytesLeft reports -1, which is how a stream of unknown length answers.
    ProbeStream(const Bytes& data, bool knowsSize) : m_data(data), m_bKnowsSize(knowsSize) {}

    int32_t read(int32_t n, void* buffer) override
    {
        // Public field m_nLargestRequest lets tests check that a caller never asks for one huge
        // read.
        m_nLargestRequest = std::max(m_nLargestRequest, n);
        // Past the end (position beyond the data) count goes to zero or below and read returns 0,
        // so repeated reads at the end are harmless.
        const int32_t count = std::min<int32_t>(n, static_cast<int32_t>(m_data.size()) - m_nPos);
        if (count <= 0)
            return 0;
        std::copy(m_data.begin() + m_nPos, m_data.begin() + m_nPos + count, static_cast<uint8_t*>(buffer));
        m_nPos += count;
        return count;
    }
    int32_t write(int32_t, const void*) override { return 0; }
    int32_t tell() override { return m_nPos; }
    void seek(int32_t p) override { m_nPos = p; }
    int32_t getSize() override { return static_cast<int32_t>(m_data.size()); }
    bool hasMode(int32_t m) override { return m == MODE_READ; }
    int32_t bytesLeft() override { return m_bKnowsSize ? getSize() - m_nPos : -1; }

    int32_t m_nLargestRequest = 0;

private:
    Bytes m_data;
    bool m_bKnowsSize;
    int32_t m_nPos = 0;
};

// Takes at most `room` bytes in all, like a disk that fills up.
class ShortWriteStream : public Stream {
public:
    // Models a full disk: write takes bytes only while room is left and then reports short counts,
    // without throwing.
    explicit ShortWriteStream(int32_t room) : m_nRoom(room) {}

    int32_t read(int32_t, void*) override { return 0; }
    int32_t write(int32_t n, const void*) override
    {
        // Example: with 10 bytes of room, a 4-byte write takes 4, a following 8-byte write takes
        // 6, and every later write takes 0.
        const int32_t taken = std::min(n, m_nRoom);
        m_nRoom -= taken;
        return taken;
    }
    int32_t tell() override { return 0; }
    void seek(int32_t) override {}
    int32_t getSize() override { return 0; }
    bool hasMode(int32_t m) override { return m == MODE_WRITE; }

private:
    int32_t m_nRoom;
};

} // namespace

// ---- typed operations and the "Str" record ----

TEST(Stream, IntegersAreBigEndianAndShortsSignExtend)
{
    // Pins the wire format: int is four bytes, most significant first; a short of -2 is written as
    // FF FE; a byte is one raw byte.
    MemStream out;
    out.writeInt(1);
    out.writeShort(-2);
    out.writeByte(0xAB);
    EXPECT_EQ(bytesOf(out), (Bytes{0, 0, 0, 1, 0xFF, 0xFE, 0xAB}));

    std::unique_ptr<MemStream> in(out.toMemStream());
    EXPECT_EQ(in->readInt(), 1);
    EXPECT_EQ(in->readShort(), -2);
    EXPECT_EQ(in->readByte(), 0xAB);
    // All seven bytes were consumed exactly, and reaching the end without reading past it must not
    // raise the end-of-data flag.
    EXPECT_FALSE(in->endOfData());
}

TEST(Stream, FloatsAndDoublesRoundTripUnswapped)
{
    // Floats and doubles take 4 and 8 bytes, 12 in all, and unlike integers are stored in host
    // byte order, so the first four bytes copy straight back into a float.
    MemStream out;
    out.writeFloat(1.5f);
    out.writeDouble(-0.1);
    const Bytes b = bytesOf(out);
    ASSERT_EQ(b.size(), 12u);
    float f;
    memcpy(&f, b.data(), 4);
    EXPECT_EQ(f, 1.5f);

    std::unique_ptr<MemStream> in(out.toMemStream());
    EXPECT_EQ(in->readFloat(), 1.5f);
    EXPECT_EQ(in->readDouble(), -0.1);
}

// Hunts typed reads that return whatever was in the buffer at the end of data.
TEST(Stream, ShortTypedReadGivesZeroAndSetsEndOfData)
{
    // Only two bytes exist, so a four-byte readInt cannot be satisfied and must yield 0 rather
    // than a half-filled value.
    const uint8_t data[] = {0x12, 0x34};
    MemStream in(data, sizeof data);
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_TRUE(in.endOfData());
    // The flag stays set until cleared; clearing shows that the following readByte sets it again
    // by itself, which proves readInt consumed both available bytes.
    in.clearEndOfData();
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_TRUE(in.endOfData());
}

TEST(Stream, StringRecordGoldenBytesAndRoundTrip)
{
    // Each string record is a four-byte tag, a big-endian four-byte length, then the characters;
    // "" writes length 0 and no characters, "abc" writes length 3 and three bytes.
    MemStream out;
    EXPECT_TRUE(out.writeString(""));
    EXPECT_TRUE(out.writeString(String("abc")));
    EXPECT_EQ(bytesOf(out), (Bytes{0x01, 0x72, 0x74, 0x53, 0, 0, 0, 0, 0x01, 0x72, 0x74, 0x53, 0, 0, 0, 3,
                                   'a', 'b', 'c'}));
    std::unique_ptr<MemStream> in(out.toMemStream());
    EXPECT_EQ(in->readString(), "");
    EXPECT_EQ(in->readString(), "abc");
    EXPECT_FALSE(in->endOfData());
}

TEST(Stream, StringRecordWithWrongTagOrLengthIsRejected)
{
    // Each case gives bad input and the exact message of the BadStreamFormatException it must
    // raise.
    struct Case {
        const char* name;
        Bytes data;
        const char* message;
    };
    const Case cases[] = {
        {"wrong letters", {0x01, 0x72, 0x74, 0x54, 0, 0, 0, 0},
         "Stream::readString : bad stream format : 00727453, got 00727454"},
        {"version 2", {0x02, 0x72, 0x74, 0x53, 0, 0, 0, 0}, "Stream::readString : unknown format version 2"},
        {"negative version", {0xFF, 0x72, 0x74, 0x53, 0, 0, 0, 0}, "Stream::readString : unknown format version -1"},
        {"negative length", {0x01, 0x72, 0x74, 0x53, 0xFF, 0xFF, 0xFF, 0xFE, 'a'},
         "Stream::readString : bad length -2"},
    };
    // SCOPED_TRACE names the failing case in any assertion message from this loop iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemStream in(c.data.data(), static_cast<int32_t>(c.data.size()));
        try {
            in.readString();
            ADD_FAILURE() << "no exception";
        } catch (const BadStreamFormatException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
    }
}

// A length past the end reads as "" and consumes the rest; the claimed length
// must never become one giant buffer or read request, whether or not the
// stream knows its size.
TEST(Stream, OverlongStringLengthReadsEmptyWithoutGiantRead)
{
    // Runs both a stream that reports its remaining size and one that hides it, with a length just
    // past the three data bytes and the largest positive int32.
    for (bool knowsSize : {true, false}) {
        for (uint32_t length : {6u, 0x7FFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << "knowsSize " << knowsSize << " length " << length);
            Bytes data = {0x01, 0x72, 0x74, 0x53, static_cast<uint8_t>(length >> 24),
                          static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
                          static_cast<uint8_t>(length), 'a', 'b', 'c'};
            ProbeStream in(data, knowsSize);
            EXPECT_EQ(in.readString(), "");
            EXPECT_TRUE(in.endOfData());
            // The reader must still consume the three available bytes, leaving the position at 11,
            // the full input size.
            EXPECT_EQ(in.tell(), static_cast<int32_t>(data.size()));
            // Bounds each request to 64 KiB, so a claimed length of about 2 GiB is read in chunks
            // instead of being allocated at once.
            EXPECT_LE(in.m_nLargestRequest, 65536);
        }
    }
}

// ---- MemStream ----

TEST(MemStream, GrowsFrom32768ByTheFactorRule)
{
    // A fresh MemStream has no buffer until the first write, which allocates 32768 bytes.
    MemStream s;
    EXPECT_EQ(s.getData(), nullptr);
    const uint8_t one = 7;
    s.write(1, &one);
    EXPECT_EQ(s.getCapacity(), 32768);
    s.seek(0);
    const Bytes block(32768, 0x5A);
    // A write that ends exactly at the capacity still grows the buffer; the expected capacities
    // fit capacity * 7 / 4 + 1 in integer arithmetic: 32768 gives 57345, and 57345 gives 100354.
    EXPECT_EQ(s.write(32768, block.data()), 32768);
    EXPECT_EQ(s.getCapacity(), 57345);
    // Size stays the count of bytes written, independent of the larger capacity.
    EXPECT_EQ(s.getSize(), 32768);
    Bytes more(57345 - 32768, 1);
    s.write(static_cast<int32_t>(more.size()), more.data());
    EXPECT_EQ(s.getCapacity(), 100354);
}

TEST(MemStream, OverwritesInPlaceAndZeroFillsAGap)
{
    // Writing inside existing data replaces bytes and leaves the size at 4.
    MemStream s;
    s.write(4, "abcd");
    s.seek(1);
    s.write(2, "XY");
    EXPECT_EQ(s.getSize(), 4);
    EXPECT_EQ(bytesOf(s), (Bytes{'a', 'X', 'Y', 'd'}));
    // Seeking two bytes past the end and writing fills positions 4 and 5 with zero, making the
    // size 7.
    s.seek(6);
    s.write(1, "z");
    EXPECT_EQ(bytesOf(s), (Bytes{'a', 'X', 'Y', 'd', 0, 0, 'z'}));
}

TEST(MemStream, ReadModeIsReadOnlyAndSafePastTheEnd)
{
    const uint8_t data[] = {1, 2, 3};
    // A MemStream built over caller bytes is read-only, and writing to it throws
    // BadStateException.
    MemStream in(data, 3);
    EXPECT_TRUE(in.hasMode(Stream::MODE_READ));
    EXPECT_FALSE(in.hasMode(Stream::MODE_WRITE));
    EXPECT_THROW(in.write(1, data), BadStateException);

    uint8_t buf[8];
    // Positions past the end and negative positions must both read 0 bytes rather than touching
    // memory outside the data.
    in.seek(10);
    EXPECT_EQ(in.read(4, buf), 0);
    in.seek(-5);
    EXPECT_EQ(in.read(4, buf), 0);
    in.seek(1);
    // Asking for 8 from position 1 of a 3-byte stream returns only the 2 remaining bytes.
    EXPECT_EQ(in.read(8, buf), 2);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], 3);

    MemStream out;
    EXPECT_TRUE(out.hasMode(Stream::MODE_WRITE));
    // hasMode with a combined mask is true only if the stream has every bit, so a write-only
    // MemStream fails READ | WRITE.
    EXPECT_FALSE(out.hasMode(Stream::MODE_READ | Stream::MODE_WRITE));
}

TEST(MemStream, ToMemStreamSharesTheBytes)
{
    MemStream out;
    out.write(5, "hello");
    std::unique_ptr<MemStream> in(out.toMemStream());
    // Equal data pointers show that toMemStream gives a reader over the same memory, without
    // copying.
    EXPECT_EQ(in->getData(), out.getData());
    EXPECT_EQ(in->getSize(), 5);
    char buf[6] = {};
    EXPECT_EQ(in->read(5, buf), 5);
    EXPECT_STREQ(buf, "hello");
}

TEST(MemStream, UnescapeBinaryReversesEscapeForEveryByte)
{
    // Bytes 0 to 511 cast to uint8_t cover every byte value twice, so each value is escaped and
    // restored.
    Bytes all(512);
    for (int i = 0; i < 512; ++i)
        all[i] = static_cast<uint8_t>(i);
    const String text = String::escapeBinary(all.data(), 512);
    std::unique_ptr<MemStream> decoded(String::unescapeBinary(text));
    EXPECT_EQ(bytesOf(*decoded), all);

    const uint8_t small[] = {0, 1, 2};
    // Pins the exact escaped form of a small input, so the encoding cannot drift while still
    // round-tripping.
    EXPECT_EQ(String::escapeBinary(small, 3), "\x01\x01\x01\x02\x02");
    std::unique_ptr<MemStream> back(String::unescapeBinary(String("\x01\x01\x01\x02\x02")));
    EXPECT_EQ(bytesOf(*back), (Bytes{0, 1, 2}));
}

TEST(MemStream, UnescapeBinaryKeepsATrailingLoneEscapeByte)
{
    // A final escape byte with nothing after it is kept as a literal byte instead of being dropped
    // or raising an error.
    std::unique_ptr<MemStream> s(String::unescapeBinary(String("ab\x01")));
    EXPECT_EQ(bytesOf(*s), (Bytes{'a', 'b', 1}));
    std::unique_ptr<MemStream> empty(String::unescapeBinary(String("")));
    EXPECT_EQ(empty->getSize(), 0);
}

// ---- File ----

typedef TempDir FileTest;

TEST_F(FileTest, MissingFileInReadModeNamesThePath)
{
    // Mode 1 is expected to refuse a missing file, naming the path; mode 4 is expected to be
    // rejected as unknown.
    const std::string p = path("missing.bin");
    try {
        File f(p.c_str(), 1);
        FAIL() << "no exception";
    } catch (const FileAccessException& e) {
        EXPECT_EQ(std::string(e.getMessage()), "File::File : '" + p + "' does not exist");
    }
    try {
        File f(p.c_str(), 4);
        FAIL() << "no exception";
    } catch (const FileAccessException& e) {
        EXPECT_STREQ(e.getMessage(), "File::File : unknown mode '4'");
    }
}

TEST_F(FileTest, ReadWriteModeCreatesAMissingFile)
{
    const std::string p = path("new.bin");
    {
        // Mode 3 gives a stream with both read and write, creating the file at size 0 when it does
        // not exist.
        File f(p.c_str(), 3);
        EXPECT_TRUE(f.hasMode(Stream::MODE_READ | Stream::MODE_WRITE));
        EXPECT_EQ(f.getSize(), 0);
        f.write(3, "xyz");
        f.seek(1);
        char c = 0;
        EXPECT_EQ(f.read(1, &c), 1);
        EXPECT_EQ(c, 'y');
    }
    // Leaving the scope closes the file, so its three bytes are on disk for readAll.
    EXPECT_TRUE(File::exists(p.c_str()));
    EXPECT_EQ(readAll(p), "xyz");
    File::remove(p.c_str());
    EXPECT_FALSE(File::exists(p.c_str()));
}

TEST_F(FileTest, WriteModeEmptiesAndReadModeReads)
{
    const std::string p = path("data.bin");
    {
        // The second open with mode 2 must truncate the ten bytes written here, leaving only the
        // printf output.
        File f(p.c_str(), 2);
        f.write(10, "0123456789");
    }
    {
        File f(p.c_str(), 2);
        EXPECT_FALSE(f.hasMode(Stream::MODE_READ));
        // printf returns the number of characters written: "n=42 x" is 6.
        EXPECT_EQ(f.printf("n=%d %s", 42, "x"), 6);
        f.flush();
    }
    File f(p.c_str(), 1);
    EXPECT_EQ(f.getSize(), 6);
    EXPECT_EQ(f.bytesLeft(), 6);
    char buf[16] = {};
    // Asking for 16 from a 6-byte file returns 6 and sets eof, with the position at the end.
    EXPECT_EQ(f.read(16, buf), 6);
    EXPECT_STREQ(buf, "n=42 x");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(f.tell(), 6);
}

// On this platform a directory opens with "rb": it must still not pass as a file.
TEST_F(FileTest, ADirectoryIsNotAFile)
{
    // exists must be false both for a directory and for an empty path.
    EXPECT_FALSE(File::exists(m_dir.c_str()));
    EXPECT_FALSE(File::exists(""));
    try {
        File f(m_dir.c_str(), 1);
        FAIL() << "no exception";
    } catch (const FileAccessException& e) {
        EXPECT_EQ(std::string(e.getMessage()), "File::File : '" + m_dir + "' does not exist");
    }
    EXPECT_THROW(File(m_dir.c_str(), 2), FileAccessException);
    // remove must not delete a directory, which still exists afterwards.
    File::remove(m_dir.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(m_dir));
}

TEST_F(FileTest, ReadLineKeepsLineEndsAndSplitsLongLines)
{
    const std::string p = path("lines.txt");
    const std::string longLine(5000, 'x');
    {
        std::FILE* f = fopen(p.c_str(), "wb");
        // The 5000-character line tests splitting; "last" has no newline at the end of the file.
        fputs(("ab\r\ncd\n" + longLine + "\nlast").c_str(), f);
        fclose(f);
    }
    File f(p.c_str(), 1);
    // readLine keeps the line ending as written, including "\r\n".
    EXPECT_EQ(f.readLine(), "ab\r\n");
    EXPECT_EQ(f.readLine(), "cd\n");
    // A long line comes back in pieces of at most 4095 characters: 5000 = 4095 + 905, and only the
    // second piece ends with the newline.
    EXPECT_EQ(std::string(f.readLine().c_str()), std::string(4095, 'x'));
    EXPECT_EQ(std::string(f.readLine().c_str()), std::string(905, 'x') + "\n");
    EXPECT_EQ(f.readLine(), "last");
    EXPECT_TRUE(f.eof());
    // Once eof is reached, further calls return an empty string.
    EXPECT_EQ(f.readLine(), "");
}

// ---- LogFile ----

typedef TempDir LogFileTest;

TEST_F(LogFileTest, AppendsEveryWriteAndIsWriteOnly)
{
    const std::string p = path("game.log");
    // A LogFile is write-only and its size counts bytes appended since it was opened.
    LogFile log(p.c_str());
    EXPECT_EQ(log.getFileName(), p.c_str());
    EXPECT_EQ(log.getSize(), 0);
    EXPECT_TRUE(log.hasMode(Stream::MODE_WRITE));
    EXPECT_FALSE(log.hasMode(Stream::MODE_READ));
    EXPECT_FALSE(log.hasMode(Stream::MODE_READ | Stream::MODE_WRITE));

    EXPECT_EQ(log.write(4, "one\n"), 4);
    EXPECT_TRUE(log.writeText("two\n"));
    // Both writes are on disk at once, with no close or flush in between.
    EXPECT_EQ(readAll(p), "one\ntwo\n");
    EXPECT_EQ(log.getSize(), 8);

    char c;
    try {
        // Reading, seeking and telling all throw BadStateException, since a log only appends.
        log.read(1, &c);
        FAIL() << "no exception";
    } catch (const BadStateException& e) {
        EXPECT_STREQ(e.getMessage(), "TVK::LogFile::read : LogFiles can't be read");
    }
    try {
        log.seek(0);
        FAIL() << "no exception";
    } catch (const BadStateException& e) {
        EXPECT_STREQ(e.getMessage(), "TVK::LogFile::read : LogFiles can't be seeked");
    }
    EXPECT_THROW(log.tell(), BadStateException);
}

TEST_F(LogFileTest, UnwritablePathWritesNothing)
{
    // A path in a missing directory does not throw; write just reports 0 bytes taken.
    LogFile log(path("no/such/dir/x.log").c_str());
    EXPECT_EQ(log.write(3, "abc"), 0);
    // A LogFile on a directory likewise reports size 0.
    LogFile dir(m_dir.c_str());
    EXPECT_EQ(dir.getSize(), 0);
}

// ---- ZStream ----

TEST(ZStream, RoundTripsAtBoundarySizesAndLevels)
{
    // Levels -1, 0 and 9 with sizes around the 4096-byte internal buffer, plus empty and 1 MiB
    // inputs.
    for (int32_t level : {-1, 0, 9}) {
        for (int32_t size : {0, 1, 4095, 4096, 4097, 1 << 20}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " size " << size);
            const Bytes data = sampleData(size);
            MemStream packed;
            {
                ZStream z(&packed, level);
                // Uneven pieces, to cross the 4096-byte buffer at odd places.
                int32_t at = 0, piece = 1;
                while (at < size) {
                    const int32_t n = std::min(piece, size - at);
                    ASSERT_EQ(z.write(n, data.data() + at), n);
                    at += n;
                    // Pieces grow 1, 4, 13, 40, 121 and so on, so write boundaries fall at
                    // irregular offsets.
                    piece = piece * 3 + 1;
                }
                // tell on a writer counts uncompressed bytes accepted, not bytes put out.
                EXPECT_EQ(z.tell(), size);
                z.finish();
                EXPECT_FALSE(z.hasFailed());
            }
            std::unique_ptr<MemStream> in(packed.toMemStream());
            ZStream z(in.get());
            // Sixteen spare bytes let the test notice if the reader returns more than was written.
            Bytes back(size + 16);
            int32_t got = 0, r;
            // Reads in chunks of at most 5000 until read returns 0 or the buffer is full.
            while ((r = z.read(std::min<int32_t>(5000, static_cast<int32_t>(back.size()) - got), back.data() + got)) > 0)
                got += r;
            EXPECT_EQ(got, size);
            back.resize(got);
            EXPECT_TRUE(back == data);
            EXPECT_EQ(z.tell(), size);
        }
    }
}

TEST(ZStream, DefaultLevelIsNineAndLevelsOutsideZeroToNineAreRejected)
{
    const Bytes data = sampleData(20000);
    MemStream a, b;
    {
        // Level -1 must give byte-for-byte the same output as level 9.
        ZStream za(&a, -1);
        za.write(static_cast<int32_t>(data.size()), data.data());
        ZStream zb(&b, 9);
        zb.write(static_cast<int32_t>(data.size()), data.data());
    }
    EXPECT_EQ(bytesOf(a), bytesOf(b));
    EXPECT_EQ(bytesOf(a)[0], 0x78);   // zlib header, not gzip or raw deflate

    struct Case {
        int32_t level;
        const char* message;
    };
    // Out-of-range levels raise AssertFailException whose message is the failing condition.
    for (const Case& c : {Case{10, "nLevel <= 9"}, Case{-2, "nLevel >= 0"}}) {
        MemStream out;
        try {
            ZStream z(&out, c.level);
            ADD_FAILURE() << "no exception for " << c.level;
        } catch (const AssertFailException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
    }
    try {
        // A null underlying stream is rejected in the constructor.
        ZStream z(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "m_pStream");
    }
}

TEST(ZStream, SeekAndSizeAreNotSupported)
{
    MemStream out;
    // ZStream is sequential only: seek and getSize throw FatalErrorException.
    ZStream z(&out);
    EXPECT_TRUE(z.hasMode(Stream::MODE_WRITE));
    try {
        z.seek(0);
        ADD_FAILURE();
    } catch (const FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "TVK::ZStream : Positioning not implemented");
    }
    try {
        z.getSize();
        ADD_FAILURE();
    } catch (const FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "TVK::ZStream : getSize() not implemented");
    }
}

TEST_F(FileTest, ZStreamRejectsABidirectionalStream)
{
    // Mode 3 has both read and write, and ZStream needs exactly one direction, so construction
    // throws.
    File f(path("both.bin").c_str(), 3);
    try {
        ZStream z(&f);
        FAIL();
    } catch (const FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "TVK::ZStream : Bidirectional streams not supported");
    }
}

// Reads everything a reader would: until read gives 0, then finish().
Bytes inflateAll(const Bytes& packed, int32_t limit = -1)
{
    // limit -1 is what bytesLeft reports before any setLimit call.
    MemStream in(packed.data(), static_cast<int32_t>(packed.size()));
    ZStream z(&in);
    z.setLimit(limit);
    Bytes out;
    uint8_t buf[4096];
    int32_t n;
    while ((n = z.read(sizeof buf, buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    // finish after the last read is what rejects truncated or trailing-damaged input.
    z.finish();
    return out;
}

Bytes deflated(const Bytes& data, int32_t level = -1)
{
    MemStream packed;
    // The explicit finish flushes zlib's tail into packed before its bytes are copied.
    ZStream z(&packed, level);
    z.write(static_cast<int32_t>(data.size()), data.data());
    z.finish();
    return bytesOf(packed);
}

TEST(ZStream, TruncatedUnfinishedOrGarbageDataThrowsInsteadOfShortReads)
{
    const Bytes data = noise(100000);
    MemStream packed;
    ZStream w(&packed);
    w.write(static_cast<int32_t>(data.size()), data.data());
    // Not finished yet: the tail is still inside zlib.
    const Bytes unfinished = bytesOf(packed);
    w.finish();
    const Bytes whole = bytesOf(packed);
    const struct {
        const char* what;
        Bytes input;
    } cases[] = {
        {"unfinished", unfinished},
        {"cut in half", Bytes(whole.begin(), whole.begin() + whole.size() / 2)},
        {"trailer cut", Bytes(whole.begin(), whole.end() - 1)},
        {"garbage", {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12}},
        {"empty", {}},
    };
    // Every damaged input must raise BadStreamFormatException mentioning damaged compressed data;
    // even empty input must not read as an empty result.
    for (const auto& c : cases) {
        try {
            inflateAll(c.input);
            ADD_FAILURE() << c.what << ": read as good";
        } catch (const BadStreamFormatException& e) {
            EXPECT_NE(std::string(e.getMessage()).find("damaged compressed data"), std::string::npos) << c.what;
        }
    }
    // The complete stream still decodes to the original 100000 bytes.
    EXPECT_EQ(inflateAll(whole), data);
}

// Raw deflate blocks (level 0) pass flipped bits straight through: only the
// Adler-32 at the end of the stream can tell.
TEST(ZStream, EveryFlippedBitIsCaughtAtLevelsZeroAndNine)
{
    const Bytes data = sampleData(300);
    for (int level : {0, 9}) {
        // For every bit of the compressed stream, decoding must either throw or return exactly the
        // original data, never wrong bytes without an error.
        const Bytes good = deflated(data, level);
        for (size_t at = 0; at < good.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                Bytes bad = good;
                bad[at] ^= static_cast<uint8_t>(1 << bit);
                try {
                    const Bytes back = inflateAll(bad);
                    EXPECT_EQ(back, data) << "level " << level << " byte " << at << " bit " << bit;
                } catch (const BadStreamFormatException&) {
                }
            }
        }
    }
}

TEST(ZStream, FinishRejectsUnreadDataAndTheLimitBoundsTheInflatedSize)
{
    const Bytes data(100000, 'z');   // deflates to about 100 bytes
    const Bytes packed = deflated(data);
    {
        // Reading only 1000 of 100000 bytes and then calling finish must throw, because data was
        // left unread.
        MemStream in(packed.data(), static_cast<int32_t>(packed.size()));
        ZStream z(&in);
        Bytes part(1000);
        EXPECT_EQ(z.read(1000, part.data()), 1000);
        EXPECT_THROW(z.finish(), BadStreamFormatException);
    }
    // A limit equal to the inflated size passes; one byte less throws.
    EXPECT_EQ(inflateAll(packed, 100000), data);
    EXPECT_THROW(inflateAll(packed, 99999), BadStreamFormatException);

    MemStream in(packed.data(), static_cast<int32_t>(packed.size()));
    ZStream z(&in);
    // bytesLeft is -1 until a limit is set, then limit minus bytes read: 150000 - 1000 = 149000.
    EXPECT_EQ(z.bytesLeft(), -1);
    z.setLimit(150000);
    Bytes part(1000);
    z.read(1000, part.data());
    EXPECT_EQ(z.bytesLeft(), 149000);
    Bytes rest(99000);
    EXPECT_EQ(z.read(99000, rest.data()), 99000);
    uint8_t extra;
    EXPECT_EQ(z.read(1, &extra), 0);
    // Once the compressed data is exhausted, bytesLeft reports 0 even though the limit is not
    // reached.
    EXPECT_EQ(z.bytesLeft(), 0);
    EXPECT_NO_THROW(z.finish());
}

TEST(ZStream, ReaderLeavesTheUnderlyingStreamJustAfterTheCompressedData)
{
    const Bytes data = sampleData(3000);
    MemStream out;
    {
        // The writer is not finished explicitly; its destructor must finish the stream so it can
        // be decoded.
        ZStream z(&out);
        z.write(static_cast<int32_t>(data.size()), data.data());
    }
    out.write(4, "TAIL");
    std::unique_ptr<MemStream> in(out.toMemStream());
    {
        ZStream z(in.get());
        Bytes back(data.size());
        EXPECT_EQ(z.read(static_cast<int32_t>(back.size()), back.data()), static_cast<int32_t>(data.size()));
        uint8_t extra;
        // Past the end of the compressed data read returns 0 rather than reading into the appended
        // bytes.
        EXPECT_EQ(z.read(1, &extra), 0);
    }
    char tail[5] = {};
    // The reader must not have consumed the bytes after the compressed data, so TAIL is still
    // next.
    EXPECT_EQ(in->read(4, tail), 4);
    EXPECT_STREQ(tail, "TAIL");
}

// A full disk must not leave a silently truncated compressed file behind.
TEST(ZStream, ShortUnderlyingWriteThrowsInsteadOfTruncating)
{
    {
        // Small data stays inside zlib until the finish.
        ShortWriteStream full(10);
        // Five bytes fit in zlib's buffer, so write succeeds and the short write only shows up at
        // finish.
        ZStream z(&full);
        EXPECT_EQ(z.write(5, "hello"), 5);
        EXPECT_THROW(z.finish(), FileAccessException);
        EXPECT_TRUE(z.hasFailed());
        // After a failed finish the stream is marked failed and a second finish does nothing.
        EXPECT_NO_THROW(z.finish());
    }
    {
        // Incompressible data overflows the 5000 bytes of room during write itself, so the write
        // throws.
        const Bytes data = noise(200000);
        ShortWriteStream full(5000);
        ZStream z(&full);
        EXPECT_THROW(z.write(static_cast<int32_t>(data.size()), data.data()), FileAccessException);
        EXPECT_TRUE(z.hasFailed());
        // Unlike the first case, a failed write leaves finish still throwing.
        EXPECT_THROW(z.finish(), FileAccessException);
    }
    {
        // Never finished by hand: the destructor must swallow the failure.
        // Room for the 2-byte zlib header that the first write puts out.
        ShortWriteStream full(2);
        auto z = std::make_unique<ZStream>(&full);
        z->write(5, "hello");
        // Destroying the unfinished writer triggers the failing finish; it must not let the
        // exception escape.
        EXPECT_NO_THROW(z.reset());
    }
    MemStream ok;
    ZStream z(&ok);
    z.write(5, "hello");
    z.finish();
    // Writing after finish is a state error rather than a disk error.
    EXPECT_THROW(z.write(1, "x"), BadStateException);
}

// ---- the exception log ----

class ExceptionLog : public ::testing::Test {
protected:
    // The log stream is global, so it is cleared after each test to stop later exceptions writing
    // into a stream this test owns.
    void TearDown() override { setExceptionLogStream(SmartPtr<Stream>()); }
};

TEST_F(ExceptionLog, EachNewExceptionWritesOneBlockNamingException)
{
    SmartPtr<MemStream> log(new MemStream());
    setExceptionLogStream(log);
    EXPECT_EQ(getExceptionLogStream().get(), log.get());
    {
        // Constructing the exception writes its block to the log stream at once, before any throw.
        ResourceException e("game/sprite.cpp", 12, "no such image");
        EXPECT_STREQ(e.className(), "ResourceException");
        // Copying must not log again, or each throw and catch by value would add a block.
        ResourceException copy(e);   // copies write nothing
    }
    const std::string expected =
        "---------------------\n"
        "Exception in file game/sprite.cpp, line 12 : \n"
        "no such image\n"
        "---------------------\n";
    const Bytes b = bytesOf(*log);
    EXPECT_EQ(std::string(b.begin(), b.end()), expected);
}

TEST_F(ExceptionLog, NothingIsWrittenWithoutALogStream)
{
    SmartPtr<MemStream> log(new MemStream());
    setExceptionLogStream(log);
    // A null SmartPtr clears the log stream; exceptions made afterwards write nothing into the old
    // one.
    setExceptionLogStream(SmartPtr<Stream>());
    EXPECT_TRUE(getExceptionLogStream().isNull());
    FatalErrorException e("f.cpp", 1, "quiet");
    EXPECT_EQ(log->getSize(), 0);
}

// The log stream itself throws on write: making an exception must still work
// and must not recurse into more exceptions without end.
TEST_F(ExceptionLog, AFailingLogStreamDoesNotBreakExceptions)
{
    const uint8_t data[1] = {0};
    // A MemStream over caller bytes is read-only, so every log write throws BadStateException.
    setExceptionLogStream(SmartPtr<Stream>(new MemStream(data, 1)));
    try {
        // Constructing this exception hits that failing log write; it must still be thrown and
        // caught with its own message.
        TVK_THROW(BadParmException, "still thrown");
    } catch (const BadParmException& e) {
        EXPECT_STREQ(e.getMessage(), "still thrown");
    }
}

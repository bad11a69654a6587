/*
 * Tests ObjectStreamer, which either writes to or reads from the stream it is given, never both,
 * and carries typed values and object graphs. A writer puts a signature byte first. A reader
 * accepts that byte, an older longer signature, or a different single byte, which it skips.
 * writeObject and readObject give each object an id per pass, write its body once and write a
 * back-reference after that. The reader resolves a back-reference only against completed objects
 * of the requested type. Item and Other supply persistTo/persistFrom, and Reader keeps its input
 * bytes alive for as long as its MemStream.
 */
#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace TVK;

namespace {

typedef std::vector<uint8_t> Bytes;

// Copies everything written so far, including the signature.
Bytes bytesOf(MemStream& s)
{
    return Bytes(s.getData(), s.getData() + s.getSize());
}

// A persistent object that may point at another of its kind.
struct Item {
    int32_t value = 0;
    Item* next = nullptr;

    // next goes through writeObject, so a chain of Items is written recursively, and an Item
    // reached twice is written once.
    void persistTo(ObjectStreamer& s) const
    {
        s.writeInt(value);
        writeObject(s, next);
    }
    void persistFrom(ObjectStreamer& s)
    {
        s.readInt(value);
        // When readObject creates a new Item, the caller owns it; the tests delete what they read.
        readObject(s, next);
    }
};

// Same shape, other type: a back-reference must not turn an Item into one.
struct Other {
    int32_t value = 0;
    void persistTo(ObjectStreamer& s) const { s.writeInt(value); }
    void persistFrom(ObjectStreamer& s) { s.readInt(value); }
};

// A reader over fixed bytes that owns them for its whole life.
struct Reader {
    // data is declared before stream, so it is built first and stream points into a live buffer.
    // Swapping the two declarations would hand MemStream storage that does not exist yet.
    explicit Reader(const Bytes& bytes) : data(bytes), stream(data.data(), static_cast<int32_t>(data.size())) {}
    Bytes data;
    MemStream stream;
};

} // namespace

TEST(ObjectStreamer, WriterPutsTheSignatureByteFirst)
{
    MemStream out;
    ObjectStreamer s(&out, false);
    EXPECT_TRUE(s.isWriting());
    EXPECT_EQ(s.getStream(), &out);
    // The signature is written in the constructor, before any value.
    EXPECT_EQ(bytesOf(out), Bytes{0x05});
}

TEST(ObjectStreamer, SignaturesOldAcceptedWrongRejectedOthersSkipped)
{
    const std::string old = std::string("\x01\x72\x74\x53\x00\x00\x00\x12", 8) + "TVK2 Object Stream";
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // Each accepted case is followed by 00 00 00 2A, which must read as 42, so ints are stored
    // big-endian. Changed text or a cut-short old signature is rejected.
    const Case cases[] = {
        {"current", std::string("\x05\x00\x00\x00\x2A", 5), true},
        {"old signature", old + std::string("\x00\x00\x00\x2A", 4), true},
        {"unknown byte is skipped", std::string("\x07\x00\x00\x00\x2A", 5), true},
        {"old signature, other text", std::string("\x01\x72\x74\x53\x00\x00\x00\x12", 8) + "TVK3 Object Stream", false},
        {"old signature cut short", std::string("\x01\x72\x74\x53\x00", 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(Bytes(c.bytes.begin(), c.bytes.end()));
        try {
            // The constructor reads and checks the signature, so a rejection throws here and the
            // body below is skipped.
            ObjectStreamer s(&r.stream, false);
            EXPECT_TRUE(c.accepted);
            EXPECT_FALSE(s.isWriting());
            int32_t v = 0;
            EXPECT_TRUE(s.readInt(v));
            EXPECT_EQ(v, 42);
        } catch (const FatalErrorException& e) {
            EXPECT_FALSE(c.accepted);
            EXPECT_STREQ(e.getMessage(), "Wrong ObjectStreamer signature");
        }
    }
}

TEST(ObjectStreamer, BidirectionalStreamIsRejectedAndAnOwnedStreamFreed)
{
    char pattern[] = "/tmp/tvk-ostream-XXXXXX";
    // mkdtemp rewrites the pattern in place with a new, unique directory name.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/both.bin";
    try {
        // Owned: the failing constructor must delete it (the leak checker sees a leak otherwise).
        ObjectStreamer s(new File(path.c_str(), 3), true);
        ADD_FAILURE() << "no exception";
    } catch (const FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "TVK::ObjectStreamer : Bidirectional streams not supported");
    }
    // Removes the directory whether or not the constructor threw.
    std::filesystem::remove_all(pattern);
}

TEST(ObjectStreamer, TypedCallsRoundTrip)
{
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        s.writeByte(0xFE);
        s.writeChar(-3);
        s.writeShort(-2);
        s.writeUShort(0xFFFE);
        s.writeInt(-70000);
        s.writeUInt(0xDEADBEEF);
        s.writeFloat(2.5f);
        s.writeDouble(1e300);
        s.writePointerId(77);
        s.writeBool(true);
        s.writeBool(false);
        s.writeString(String("text"));
        s.writeString("plain");
    }
    // toMemStream turns the written bytes into a new stream for reading, owned here by the
    // unique_ptr.
    std::unique_ptr<MemStream> in(out.toMemStream());
    ObjectStreamer s(in.get(), false);
    uint8_t b;
    int8_t c;
    int16_t sh;
    uint16_t us;
    int32_t i;
    uint32_t u, id;
    float f;
    double d;
    bool t, fa;
    String s1, s2;
    s.readByte(b);
    s.readChar(c);
    s.readShort(sh);
    s.readUShort(us);
    s.readInt(i);
    s.readUInt(u);
    s.readFloat(f);
    s.readDouble(d);
    s.readPointerId(id);
    s.readBool(t);
    s.readBool(fa);
    s.readString(s1);
    EXPECT_TRUE(s.readString(s2));
    EXPECT_EQ(b, 0xFE);
    EXPECT_EQ(c, -3);
    EXPECT_EQ(sh, -2);
    EXPECT_EQ(us, 0xFFFE);
    EXPECT_EQ(i, -70000);
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 1e300);
    EXPECT_EQ(id, 77u);
    EXPECT_TRUE(t);
    EXPECT_FALSE(fa);
    EXPECT_EQ(s1, "text");
    EXPECT_EQ(s2, "plain");
    // Once the data is used up, a read returns false instead of throwing, and endOfData reports
    // true.
    EXPECT_FALSE(s.readByte(b));
    EXPECT_TRUE(s.endOfData());
}

TEST(ObjectStreamer, BoolIsOneByteAndOnlyOneIsTrue)
{
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        s.writeBool(true);
    }
    // true is the single byte 1 after the signature.
    EXPECT_EQ(bytesOf(out), (Bytes{0x05, 0x01}));
    // 0x02 reads as false and 0x01 as true: any byte other than 1 is false.
    Reader r({0x05, 0x02, 0x01});
    ObjectStreamer s(&r.stream, false);
    bool v = true;
    s.readBool(v);
    EXPECT_FALSE(v);
    s.readBool(v);
    EXPECT_TRUE(v);
}

// Golden bytes of a shared object: 00 id body, then 01 id; null is 02.
TEST(ObjectStreamer, SharedObjectIsWrittenOnceAndReadBackAsOne)
{
    Item a;
    a.value = 0x11;
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        writeObject(s, &a);
        writeObject(s, &a);
        writeObject(s, static_cast<Item*>(nullptr));
    }
    EXPECT_EQ(bytesOf(out), (Bytes{0x05,
                                   0x00, 0, 0, 0, 1, 0, 0, 0, 0x11, 0x02,   // new: id 1, value, next = null
                                   0x01, 0, 0, 0, 1,                        // back-reference
                                   0x02}));
    std::unique_ptr<MemStream> in(out.toMemStream());
    ObjectStreamer s(in.get(), false);
    Item* first = nullptr;
    Item* second = nullptr;
    // none starts non-null so the test can see readObject set it to null for the null marker.
    Item* none = &a;
    readObject(s, first);
    readObject(s, second);
    readObject(s, none);
    ASSERT_NE(first, nullptr);
    // The back-reference returns the same object, so only one Item was allocated and it is deleted
    // once.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->value, 0x11);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(none, nullptr);
    delete first;
}

// Ids count from 1 in the order objects are first written. b gets 1, and a, reached through
// b.next, gets 2, whatever their addresses.
TEST(ObjectStreamer, IdsCountPerPassNotAddresses)
{
    Item a, b;
    b.next = &a;
    MemStream out;
    ObjectStreamer s(&out, false);
    EXPECT_FALSE(s.isWritten(&b));
    writeObject(s, &b);
    EXPECT_TRUE(s.isWritten(&a));
    EXPECT_EQ(s.getWrittenId(&b), 1u);
    EXPECT_EQ(s.getWrittenId(&a), 2u);
}

TEST(ObjectStreamer, EmbeddedObjectHasAMarkerWhoseValueIsIgnored)
{
    Other o;
    o.value = 5;
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        writeEmbedded(s, o);
    }
    // Embedded objects get a marker byte and a body but no id.
    EXPECT_EQ(bytesOf(out), (Bytes{0x05, 0x00, 0, 0, 0, 5}));
    // Marker 9 is accepted on reading and the body is still read, giving 6.
    Reader r({0x05, 0x09, 0, 0, 0, 6});
    ObjectStreamer s(&r.stream, false);
    readEmbedded(s, o);
    EXPECT_EQ(o.value, 6);
}

// A self-reference is written, but cannot be read back: the object is known
// only once its body is complete. The half-read object must not leak.
TEST(ObjectStreamer, SelfReferenceIsWrittenButNotReadBack)
{
    Item a;
    a.next = &a;
    MemStream out;
    {
        ObjectStreamer s(&out, false);
        writeObject(s, &a);
    }
    // id 1 and value 0, then next is written as a back-reference to id 1, which the reader only
    // registers after the body ends.
    EXPECT_EQ(bytesOf(out), (Bytes{0x05, 0x00, 0, 0, 0, 1, 0, 0, 0, 0, 0x01, 0, 0, 0, 1}));
    std::unique_ptr<MemStream> in(out.toMemStream());
    ObjectStreamer s(in.get(), false);
    Item* back = nullptr;
    try {
        readObject(s, back);
        ADD_FAILURE() << "no exception";
    } catch (const FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "AlreadyLoaded failed");
    }
    EXPECT_EQ(back, nullptr);
}

TEST(ObjectStreamer, BackReferenceMustNameAnObjectOfTheExpectedType)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"unknown id", {0x05, 0x01, 0, 0, 0, 9}},
        {"other marker, unknown id", {0x05, 0x07, 0, 0, 0, 9}},
        // An Item under id 1, then a back-reference to it read as an Other.
        {"wrong type", {0x05, 0x00, 0, 0, 0, 1, 0, 0, 0, 3, 0x02, 0x01, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.bytes);
        ObjectStreamer s(&r.stream, false);
        std::unique_ptr<Item> item;
        // Only the wrong-type case is longer than six bytes. It first reads the Item so that id 1
        // exists, and the unique_ptr later frees it.
        if (c.bytes.size() > 6) {
            Item* p = nullptr;
            readObject(s, p);
            item.reset(p);
        }
        Other* o = nullptr;
        try {
            readObject(s, o);
            ADD_FAILURE() << "no exception";
        } catch (const FatalErrorException& e) {
            // All three cases fail with the same message, whether the id is unknown or its object
            // has another type.
            EXPECT_STREQ(e.getMessage(), "AlreadyLoaded failed");
        }
    }
}

TEST(ObjectStreamer, ForgottenObjectsCannotBeReachedAgain)
{
    Reader r({0x05});
    ObjectStreamer s(&r.stream, false);
    Item item;
    // markLoaded registers an object under an explicit id. forgetLoaded removes it by pointer,
    // after which getLoaded for that id throws.
    s.markLoaded(4, &item);
    EXPECT_TRUE(s.isLoaded(4));
    EXPECT_EQ(s.getLoaded<Item>(4), &item);
    s.forgetLoaded(&item);
    EXPECT_FALSE(s.isLoaded(4));
    EXPECT_THROW(s.getLoaded<Item>(4), FatalErrorException);
}

/*
 * Implements typed reading and writing of a stream on top of its read and write methods. Ints and
 * shorts have their bytes reversed from the host's memory order while m_nByteOrder is 0; floats
 * and doubles never are. Every typed read goes through readExact, so a short read gives a zeroed
 * value and sets m_bEndOfData instead of failing. Strings are stored as a tag word, a byte count
 * and the raw bytes without a NUL.
 */
#include "tvk2/stream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TVK {

namespace {

// Lengths the stream cannot vouch for are read in pieces of this size, so
// that memory follows the data actually present, not the claimed length.
const int32_t STRING_CHUNK = 65536;

void reverseBytes(uint8_t* bytes, int32_t n)
{
    for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
        const uint8_t t = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = t;
    }
}

} // namespace

Stream::Stream() : m_nByteOrder(0), m_bEndOfData(false)
{
}

Stream::~Stream()
{
}

int32_t Stream::bytesLeft()
{
    TVK_TRACE();
    // -1 means the remaining size is unknown, which makes readString skip its length check.
    return -1;
}

String Stream::getName()
{
    return String();
}

String Stream::getErrorText()
{
    return String();
}

bool Stream::readExact(int32_t n, void* buffer)
{
    TVK_TRACE();
    const int32_t got = read(n, buffer);
    if (got == n)
        return true;
    // The whole buffer is zeroed, even bytes that did arrive, so callers get 0 rather than a
    // partial value.
    memset(buffer, 0, n);
    m_bEndOfData = true;
    return false;
}

bool Stream::writeInt(int32_t value)
{
    TVK_TRACE();
    uint8_t bytes[4];
    memcpy(bytes, &value, 4);
    // The same reversal on write and on read makes a round trip give back the value for either
    // byte order.
    if (m_nByteOrder == 0)
        reverseBytes(bytes, 4);
    return write(4, bytes) == 4;
}

int32_t Stream::readInt()
{
    TVK_TRACE();
    uint8_t bytes[4];
    readExact(4, bytes);
    if (m_nByteOrder == 0)
        reverseBytes(bytes, 4);
    int32_t value;
    memcpy(&value, bytes, 4);
    return value;
}

bool Stream::writeShort(int16_t value)
{
    TVK_TRACE();
    uint8_t bytes[2];
    memcpy(bytes, &value, 2);
    if (m_nByteOrder == 0)
        reverseBytes(bytes, 2);
    return write(2, bytes) == 2;
}

int16_t Stream::readShort()
{
    TVK_TRACE();
    uint8_t bytes[2];
    readExact(2, bytes);
    if (m_nByteOrder == 0)
        reverseBytes(bytes, 2);
    int16_t value;
    memcpy(&value, bytes, 2);
    return value;
}

bool Stream::writeByte(uint8_t value)
{
    TVK_TRACE();
    return write(1, &value) == 1;
}

uint8_t Stream::readByte()
{
    TVK_TRACE();
    uint8_t value;
    readExact(1, &value);
    return value;
}

bool Stream::writeFloat(float value)
{
    TVK_TRACE();
    return write(4, &value) == 4;
}

float Stream::readFloat()
{
    TVK_TRACE();
    float value;
    readExact(4, &value);
    return value;
}

bool Stream::writeDouble(double value)
{
    TVK_TRACE();
    return write(8, &value) == 8;
}

double Stream::readDouble()
{
    TVK_TRACE();
    double value;
    readExact(8, &value);
    return value;
}

bool Stream::writeString(const char* text)
{
    TVK_TRACE();
    if (!text)
        text = "";
    const int32_t length = static_cast<int32_t>(strlen(text));
    return writeInt(STRING_TAG) && writeInt(length) && write(length, text) == length;
}

String Stream::readString()
{
    TVK_TRACE();
    const int32_t tag = readInt();
    // Only the low 24 bits identify the tag; the top byte, taken by an arithmetic shift, is the
    // format version and must be 1.
    if ((tag & 0xFFFFFF) != (STRING_TAG & 0xFFFFFF))
        TVK_THROWF(BadStreamFormatException, "Stream::readString : bad stream format : %08X, got %08X",
                   STRING_TAG & 0xFFFFFF, tag & 0xFFFFFF);
    const int32_t version = tag >> 24;
    if (version != 1)
        TVK_THROWF(BadStreamFormatException, "Stream::readString : unknown format version %d", version);
    const int32_t length = readInt();
    if (length < 0)
        TVK_THROWF(BadStreamFormatException, "Stream::readString : bad length %d", length);

    const int32_t left = bytesLeft();
    if (left >= 0 && length > left) {
        // Too long for what is there: consume the rest, as a short read would.
        char sink[4096];
        while (read(sizeof sink, sink) > 0) {
        }
        m_bEndOfData = true;
        return String();
    }
    std::string bytes;
    while (static_cast<int32_t>(bytes.size()) < length) {
        const int32_t want = std::min<int32_t>(STRING_CHUNK, length - static_cast<int32_t>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + want);
        // A short piece ends the string with an empty result and sets the end flag, as readExact
        // does.
        const int32_t got = read(want, &bytes[at]);
        if (got != want) {
            m_bEndOfData = true;
            return String();
        }
    }
    return String(bytes.c_str(), length);
}

bool Stream::writeText(const char* text)
{
    TVK_TRACE();
    // Writes the bytes alone, with no tag, length or NUL; a null text writes nothing and counts as
    // success.
    if (!text)
        return true;
    const int32_t length = static_cast<int32_t>(strlen(text));
    return write(length, text) == length;
}

} // namespace TVK

/*
 * Reads or writes typed values and object references over a Stream opened for exactly one
 * direction. The constructor first writes or checks a format signature; after that, each typed
 * call forwards to the stream, and each read reports whether the stream was not at its end
 * afterwards. Unsigned and boolean values travel as their signed or byte forms. Two maps track
 * shared objects: written objects get ids counting from 1, and loaded ids map back to objects with
 * their exact type, so a reference read later can be resolved.
 */
#include "tvk2/objectstream.h"

#include "tvk2/stream.h"

#include <cstring>

namespace TVK {

namespace {

// The older format's signature: the "Str" record of "TVK2 Object Stream".
const uint8_t OLD_SIGNATURE[26] = {0x01, 0x72, 0x74, 0x53, 0x00, 0x00, 0x00, 0x12, 'T', 'V', 'K', '2', ' ',
                                   'O',  'b',  'j',  'e',  'c',  't',  ' ',  'S',  't',  'r',  'e', 'a', 'm'};

} // namespace

ObjectStreamer::ObjectStreamer(Stream* stream, bool ownsStream)
    : m_pStream(stream), m_bOwnsStream(ownsStream), m_bWriting(false), m_nNextId(1)
{
    TVK_TRACE();
    try {
        TVK_ASSERT(m_pStream);
        // A stream that is both readable and writable is refused, since the streamer must know
        // whether to write or to check the signature.
        if (m_pStream->hasMode(Stream::MODE_READ | Stream::MODE_WRITE))
            TVK_THROW(FatalErrorException, "TVK::ObjectStreamer : Bidirectional streams not supported");
        m_bWriting = m_pStream->hasMode(Stream::MODE_WRITE);
        if (m_bWriting)
            m_pStream->writeByte(SIGNATURE);
        else
            readSignature();
    } catch (...) {
        if (m_bOwnsStream)
            delete m_pStream;
        throw;
    }
}

ObjectStreamer::~ObjectStreamer()
{
    TVK_TRACE();
    if (m_bOwnsStream)
        delete m_pStream;
}

// 5: the current format. 1: the older 26-byte signature, which must match
// in full. Any other byte is skipped, as it always was.
void ObjectStreamer::readSignature()
{
    TVK_TRACE();
    const uint8_t first = m_pStream->readByte();
    if (first != 1)
        return;
    // Twenty-five bytes: the old signature minus the leading 01 already read.
    uint8_t rest[sizeof OLD_SIGNATURE - 1];
    const int32_t got = m_pStream->read(sizeof rest, rest);
    if (got != static_cast<int32_t>(sizeof rest) || memcmp(rest, OLD_SIGNATURE + 1, sizeof rest) != 0)
        TVK_THROW(FatalErrorException, "Wrong ObjectStreamer signature");
}

bool ObjectStreamer::endOfData() const
{
    TVK_TRACE();
    return m_pStream->endOfData();
}

int32_t ObjectStreamer::bytesLeft() const
{
    TVK_TRACE();
    return m_pStream->bytesLeft();
}

bool ObjectStreamer::writeByte(uint8_t value)
{
    TVK_TRACE();
    return m_pStream->writeByte(value);
}

bool ObjectStreamer::readByte(uint8_t& value)
{
    TVK_TRACE();
    value = m_pStream->readByte();
    // Success means the stream is not at its end after the read, so the value is assigned even
    // when false is returned.
    return !m_pStream->endOfData();
}

bool ObjectStreamer::writeChar(int8_t value)
{
    TVK_TRACE();
    return m_pStream->writeByte(static_cast<uint8_t>(value));
}

bool ObjectStreamer::readChar(int8_t& value)
{
    TVK_TRACE();
    uint8_t byte;
    const bool ok = readByte(byte);
    value = static_cast<int8_t>(byte);
    return ok;
}

bool ObjectStreamer::writeShort(int16_t value)
{
    TVK_TRACE();
    return m_pStream->writeShort(value);
}

bool ObjectStreamer::readShort(int16_t& value)
{
    TVK_TRACE();
    value = m_pStream->readShort();
    return !m_pStream->endOfData();
}

bool ObjectStreamer::writeUShort(uint16_t value)
{
    TVK_TRACE();
    // Bit patterns pass through the signed cast unchanged: 65535 is written as -1, and readUShort
    // turns it back into 65535.
    return m_pStream->writeShort(static_cast<int16_t>(value));
}

bool ObjectStreamer::readUShort(uint16_t& value)
{
    TVK_TRACE();
    int16_t v;
    const bool ok = readShort(v);
    value = static_cast<uint16_t>(v);
    return ok;
}

bool ObjectStreamer::writeInt(int32_t value)
{
    TVK_TRACE();
    return m_pStream->writeInt(value);
}

bool ObjectStreamer::readInt(int32_t& value)
{
    TVK_TRACE();
    value = m_pStream->readInt();
    return !m_pStream->endOfData();
}

bool ObjectStreamer::writeUInt(uint32_t value)
{
    TVK_TRACE();
    return m_pStream->writeInt(static_cast<int32_t>(value));
}

bool ObjectStreamer::readUInt(uint32_t& value)
{
    TVK_TRACE();
    int32_t v;
    const bool ok = readInt(v);
    value = static_cast<uint32_t>(v);
    return ok;
}

bool ObjectStreamer::writeFloat(float value)
{
    TVK_TRACE();
    return m_pStream->writeFloat(value);
}

bool ObjectStreamer::readFloat(float& value)
{
    TVK_TRACE();
    value = m_pStream->readFloat();
    return !m_pStream->endOfData();
}

bool ObjectStreamer::writeDouble(double value)
{
    TVK_TRACE();
    return m_pStream->writeDouble(value);
}

bool ObjectStreamer::readDouble(double& value)
{
    TVK_TRACE();
    value = m_pStream->readDouble();
    return !m_pStream->endOfData();
}

bool ObjectStreamer::writePointerId(uint32_t id)
{
    TVK_TRACE();
    return writeUInt(id);
}

bool ObjectStreamer::readPointerId(uint32_t& id)
{
    TVK_TRACE();
    return readUInt(id);
}

bool ObjectStreamer::writeBool(bool value)
{
    TVK_TRACE();
    return m_pStream->writeByte(value ? 1 : 0);
}

bool ObjectStreamer::readBool(bool& value)
{
    TVK_TRACE();
    uint8_t byte;
    const bool ok = readByte(byte);
    // Only a byte of exactly 1 reads as true; 2 or any other nonzero byte reads as false.
    value = byte == 1;
    return ok;
}

bool ObjectStreamer::writeString(const String& text)
{
    TVK_TRACE();
    return m_pStream->writeString(text);
}

bool ObjectStreamer::writeString(const char* text)
{
    TVK_TRACE();
    return m_pStream->writeString(text);
}

bool ObjectStreamer::readString(String& text)
{
    TVK_TRACE();
    text = m_pStream->readString();
    return !m_pStream->endOfData();
}

uint32_t ObjectStreamer::markWritten(const void* object)
{
    TVK_TRACE();
    // Ids start at 1, so getWrittenId's 0 means never written. Marking the same object again
    // issues a new id that replaces the old one.
    const uint32_t id = m_nNextId++;
    m_written[object] = id;
    return id;
}

bool ObjectStreamer::isWritten(const void* object) const
{
    TVK_TRACE();
    return m_written.count(object) != 0;
}

uint32_t ObjectStreamer::getWrittenId(const void* object) const
{
    TVK_TRACE();
    const auto it = m_written.find(object);
    return it == m_written.end() ? 0 : it->second;
}

void ObjectStreamer::markLoaded(uint32_t id, void* object, const std::type_info& type)
{
    TVK_TRACE();
    // A repeated id replaces the earlier object and type.
    m_loaded[id] = Loaded{object, &type};
}

bool ObjectStreamer::isLoaded(uint32_t id) const
{
    TVK_TRACE();
    return m_loaded.count(id) != 0;
}

void* ObjectStreamer::getLoaded(uint32_t id, const std::type_info& type) const
{
    TVK_TRACE();
    // The type must match as std::type_info exactly: an object registered under a derived class is
    // not returned for a base-class request.
    const auto it = m_loaded.find(id);
    // A damaged stream may name an object of another class: handing it out
    // would let the reader treat it as the wrong type.
    if (it == m_loaded.end() || *it->second.type != type)
        TVK_THROW(FatalErrorException, "AlreadyLoaded failed");
    return it->second.object;
}

void ObjectStreamer::forgetLoaded(const void* object)
{
    TVK_TRACE();
    // Scans every entry, because the map is keyed by id and one object may be registered under
    // several ids.
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        if (it->second.object == object)
            it = m_loaded.erase(it);
        else
            ++it;
    }
}

} // namespace TVK

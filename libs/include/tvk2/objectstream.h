#ifndef TVK2_OBJECTSTREAM_H
#define TVK2_OBJECTSTREAM_H

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>

// TVK::ObjectStreamer: one pass of objects to or from one stream that is
// readable or writable, never both. The constructor writes (or reads and
// checks) the signature byte where the stream stands. An identity table makes
// an object referred to from several places travel once and come back as one
// object; identity holds within this pass only.
//
// Persistent types have members persistTo(ObjectStreamer&) and
// persistFrom(ObjectStreamer&); persistFrom fills a default-constructed
// object. Library records begin with a tag: version * 2^24 + three letters,
// the first letter in the lowest byte, written big-endian.
//
// Object references (writeObject / readObject): 02 for null; 00, id, body for
// an object met first; 01, id for one written before. Ids count up per pass.
// A back-reference must name an object read before in this pass AS THE SAME
// TYPE the reader expects, else FatalErrorException "AlreadyLoaded failed".
// Embedded objects (writeEmbedded / readEmbedded): 00, then the body.

namespace TVK {

class Stream;

class ObjectStreamer {
public:
    enum {
        SIGNATURE = 5,
        REF_NEW = 0,
        REF_SEEN = 1,
        REF_NULL = 2
    };

    // Takes ownership of the stream when ownsStream is set: the destructor
    // deletes it, and so does a constructor that throws.
    ObjectStreamer(Stream* stream, bool ownsStream);
    virtual ~ObjectStreamer();
    ObjectStreamer(const ObjectStreamer&) = delete;
    ObjectStreamer& operator=(const ObjectStreamer&) = delete;

    Stream* getStream() const { return m_pStream; }
    bool isWriting() const { return m_bWriting; }
    // True once a read met the end of the data (the stream's flag).
    bool endOfData() const;
    // The stream's bytesLeft(): -1 when it cannot tell.
    int32_t bytesLeft() const;

    // Writers return true when every byte was taken. Readers store the value
    // (0 when the data ran out) and return !endOfData(): false from the first
    // read that met the end of the data on. Integers follow the stream's byte
    // order; floats and doubles are never swapped.
    bool writeByte(uint8_t value);
    bool readByte(uint8_t& value);
    bool writeChar(int8_t value);
    bool readChar(int8_t& value);
    bool writeShort(int16_t value);
    bool readShort(int16_t& value);
    bool writeUShort(uint16_t value);
    bool readUShort(uint16_t& value);
    bool writeInt(int32_t value);
    bool readInt(int32_t& value);
    bool writeUInt(uint32_t value);
    bool readUInt(uint32_t& value);
    bool writeFloat(float value);
    bool readFloat(float& value);
    bool writeDouble(double value);
    bool readDouble(double& value);
    bool writePointerId(uint32_t id);
    bool readPointerId(uint32_t& id);
    // One byte: 1 or 0; only the byte 1 reads as true.
    bool writeBool(bool value);
    bool readBool(bool& value);
    // The "Str" record (see Stream::readString for damaged lengths).
    bool writeString(const String& text);
    bool writeString(const char* text);
    bool readString(String& text);

    // Writing side of the identity table. markWritten gives the object the
    // next id of this pass and returns it.
    uint32_t markWritten(const void* object);
    bool isWritten(const void* object) const;
    // The id given by markWritten; 0 when the object was not written.
    uint32_t getWrittenId(const void* object) const;

    // Reading side: the object read under an id, with the type it was read as.
    void markLoaded(uint32_t id, void* object, const std::type_info& type);
    bool isLoaded(uint32_t id) const;
    // The object, when it was loaded under id as exactly this type; else
    // FatalErrorException "AlreadyLoaded failed".
    void* getLoaded(uint32_t id, const std::type_info& type) const;
    // Drops every id that names the object: for readers that delete objects
    // they read, so that a later back-reference cannot reach freed memory.
    void forgetLoaded(const void* object);

    template <class T>
    void markLoaded(uint32_t id, T* object) { markLoaded(id, static_cast<void*>(object), typeid(T)); }
    template <class T>
    T* getLoaded(uint32_t id) const { return static_cast<T*>(getLoaded(id, typeid(T))); }

private:
    struct Loaded {
        void* object;
        const std::type_info* type;
    };

    void readSignature();

    Stream* m_pStream;
    bool m_bOwnsStream;
    bool m_bWriting;
    uint32_t m_nNextId;
    // Never iterated, so the standard maps' order does not matter.
    std::unordered_map<const void*, uint32_t> m_written;
    std::unordered_map<uint32_t, Loaded> m_loaded;
};

// An object reference: null, a back-reference, or the object's id and body.
template <class T>
bool writeObject(ObjectStreamer& streamer, T* object)
{
    TVK_TRACE();
    if (!object)
        return streamer.writeByte(ObjectStreamer::REF_NULL);
    if (streamer.isWritten(object)) {
        const uint32_t id = streamer.getWrittenId(object);
        return streamer.writeByte(ObjectStreamer::REF_SEEN) && streamer.writePointerId(id);
    }
    // Marked before the body, so a reference back from inside it is a back-reference.
    const uint32_t id = streamer.markWritten(object);
    if (!streamer.writeByte(ObjectStreamer::REF_NEW) || !streamer.writePointerId(id))
        return false;
    object->persistTo(streamer);
    return true;
}

// Reads an object reference into object: null, the object read before under
// the id, or a new T whose body readBody(T&) reads. Answers true for a new
// object, which the caller then owns; one whose body throws is deleted. A new
// object is registered only once its body is read, so a reference to itself
// from inside its body fails.
template <class T, class ReadBody>
bool readObjectWith(ObjectStreamer& streamer, T*& object, ReadBody readBody)
{
    TVK_TRACE();
    uint8_t marker = 0;
    streamer.readByte(marker);
    if (marker == ObjectStreamer::REF_NULL) {
        object = nullptr;
        return false;
    }
    uint32_t id = 0;
    streamer.readPointerId(id);
    if (marker != ObjectStreamer::REF_NEW) {
        object = streamer.getLoaded<T>(id);
        return false;
    }
    std::unique_ptr<T> made(new T());
    readBody(*made);
    streamer.markLoaded(id, made.get());
    object = made.release();
    return true;
}

// readObjectWith reading a new object's body with its persistFrom.
template <class T>
void readObject(ObjectStreamer& streamer, T*& object)
{
    readObjectWith(streamer, object, [&streamer](T& made) { made.persistFrom(streamer); });
}

template <class T>
bool writeEmbedded(ObjectStreamer& streamer, T&& object)
{
    TVK_TRACE();
    if (!streamer.writeByte(ObjectStreamer::REF_NEW))
        return false;
    object.persistTo(streamer);
    return true;
}

// The marker byte's value is not checked.
template <class T>
void readEmbedded(ObjectStreamer& streamer, T& object)
{
    TVK_TRACE();
    uint8_t marker = 0;
    streamer.readByte(marker);
    object.persistFrom(streamer);
}

// Element forms of the persistent containers (List, Hash): a String as a
// "Str" record, an int32 as an int, a bool as one byte, a pointer to a
// persistent object as an object reference. Another element type gets its
// form from a pair of overloads declared beside it (found by argument-
// dependent lookup).
inline void persistElementTo(ObjectStreamer& streamer, const String& value) { streamer.writeString(value); }
inline void persistElementFrom(ObjectStreamer& streamer, String& value) { streamer.readString(value); }
inline void persistElementTo(ObjectStreamer& streamer, int32_t value) { streamer.writeInt(value); }
inline void persistElementFrom(ObjectStreamer& streamer, int32_t& value) { streamer.readInt(value); }
inline void persistElementTo(ObjectStreamer& streamer, uint32_t value) { streamer.writeUInt(value); }
inline void persistElementFrom(ObjectStreamer& streamer, uint32_t& value) { streamer.readUInt(value); }
inline void persistElementTo(ObjectStreamer& streamer, bool value) { streamer.writeBool(value); }
inline void persistElementFrom(ObjectStreamer& streamer, bool& value) { streamer.readBool(value); }
template <class T>
void persistElementTo(ObjectStreamer& streamer, T* value) { writeObject(streamer, value); }
template <class T>
void persistElementFrom(ObjectStreamer& streamer, T*& value) { readObject(streamer, value); }

} // namespace TVK

#endif

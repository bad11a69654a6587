#ifndef TVK2_STREAM_H
#define TVK2_STREAM_H

#include "tvk2/error.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

// TVK::Stream: the one abstraction for sequential bytes. Subclasses supply
// the six raw operations; the typed operations on top fix the byte order
// (integers big-endian by default, floats and doubles as the processor holds
// them) and the "Str" record. Streams are reference-counted; a stream made for
// one job may also be deleted directly by the one holder that made it.
//
// Typed reads never invent data silently: when fewer bytes than the value's
// width arrive they return 0 and set the end-of-data flag, which stays set
// until clearEndOfData. Readers of counts and lengths check it.

namespace TVK {

class Stream : public RefCountedObject {
public:
    enum Mode {
        MODE_READ = 1,
        MODE_WRITE = 2
    };

    // The "Str" record tag: version 1, letters "Str" (on disk 01 72 74 53).
    static const int32_t STRING_TAG = 0x01727453;

    Stream();
    ~Stream() override;

    // Copies up to n bytes into buffer; returns the count copied.
    virtual int32_t read(int32_t n, void* buffer) = 0;
    // Takes up to n bytes from buffer; returns the count taken.
    virtual int32_t write(int32_t n, const void* buffer) = 0;
    virtual int32_t tell() = 0;
    // Sets the position, counted from the start.
    virtual void seek(int32_t position) = 0;
    virtual int32_t getSize() = 0;
    // True when every bit of m (MODE_READ, MODE_WRITE) is supported.
    virtual bool hasMode(int32_t m) = 0;
    // Bytes that a read can still deliver, or -1 when the stream cannot tell
    // (compressed and append-only streams). Used to reject impossible lengths.
    virtual int32_t bytesLeft();
    // What error texts call the stream: a file's path; "" when it has none.
    virtual String getName();
    // The system's reason for the last failed read or write ("No space left
    // on device"); "" when none failed or the stream cannot tell.
    virtual String getErrorText();

    // 0 (the default): integers big-endian; non-zero: the processor's order.
    void setByteOrder(uint8_t flag) { m_nByteOrder = flag; }
    uint8_t getByteOrder() const { return m_nByteOrder; }

    // True once a typed read (or readString) met the end of the data.
    bool endOfData() const { return m_bEndOfData; }
    void clearEndOfData() { m_bEndOfData = false; }

    // Writers return true when every byte was taken.
    bool writeInt(int32_t value);
    int32_t readInt();
    bool writeShort(int16_t value);
    int16_t readShort();
    bool writeByte(uint8_t value);
    uint8_t readByte();
    bool writeFloat(float value);
    float readFloat();
    bool writeDouble(double value);
    double readDouble();

    // The "Str" record: tag, int32 byte length up to the first NUL, the bytes.
    bool writeString(const char* text);
    bool writeString(const String& text) { return writeString(text.c_str()); }
    // Throws BadStreamFormatException for a wrong tag or version, and for a
    // negative length. A length running past the end of the data consumes the
    // rest, yields "" and sets the end-of-data flag; no buffer larger than the
    // data actually present is allocated.
    String readString();

    // The text's bytes up to its NUL, nothing else.
    bool writeText(const char* text);
    bool writeText(const String& text) { return writeText(text.c_str()); }

protected:
    // Reads exactly n bytes or, on a short read, zero-fills buffer, sets the
    // end-of-data flag and returns false.
    bool readExact(int32_t n, void* buffer);

private:
    uint8_t m_nByteOrder;
    bool m_bEndOfData;
};

} // namespace TVK

#endif

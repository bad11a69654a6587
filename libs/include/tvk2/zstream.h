#ifndef TVK2_ZSTREAM_H
#define TVK2_ZSTREAM_H

#include "tvk2/stream.h"
#include "tvk2/str.h"

#include <cstdint>

struct z_stream_s;

// TVK::ZStream: a zlib filter (zlib format: header, deflate, Adler-32) over
// another stream, which it borrows: it neither references nor deletes it.
// A readable underlying stream is inflated, any other is deflated.
//
// Reading: damage is never passed on as data. A zlib data error, or
// compressed data that ends before the end of its zlib stream, throws
// BadStreamFormatException naming the underlying stream. After the stream
// end a read gives 0. A reader that stops before the end must call finish(),
// which inflates the rest and so checks the Adler-32: a reader that takes
// less than the whole stream has not verified what it took. setLimit bounds
// the inflated size, so that a small file cannot claim gigabytes.
// On destruction the underlying stream is moved back to just after the
// compressed data that inflate consumed.
//
// Writing: the compressed stream is complete only after finish(), which
// throws FileAccessException when the underlying stream took fewer bytes
// than offered (as write does), naming the stream and the system's reason.
// The destructor finishes a stream that was not finished, but cannot throw:
// it records the failure for hasFailed().
// Seeking and getSize are not supported.

namespace TVK {

class ZStream : public Stream {
public:
    enum { defaultLevel = 9 };

    // level -1 means defaultLevel; otherwise 0 to 9 (used for writing only).
    ZStream(Stream* stream, int32_t level = -1);
    ~ZStream() override;
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;

    int32_t read(int32_t n, void* buffer) override;
    int32_t write(int32_t n, const void* buffer) override;
    // Uncompressed bytes delivered or accepted so far.
    int32_t tell() override { return m_nTotal; }
    void seek(int32_t position) override;
    int32_t getSize() override;
    bool hasMode(int32_t m) override;
    // Reading: 0 once the stream end was delivered; otherwise what the limit
    // still allows (an upper bound, enough to reject impossible counts), or
    // -1 without a limit.
    int32_t bytesLeft() override;
    String getName() override;
    String getErrorText() override;

    // Reading: more than maxBytes inflated in all throws
    // BadStreamFormatException. Negative: no limit (the default).
    void setLimit(int32_t maxBytes);

    // Writing: flushes the rest of the compressed stream and its trailer.
    // Further writes throw BadStateException; a second call does nothing.
    // Reading: inflates to the end of the stream and verifies it; any byte
    // not yet read is damage (trailing data) and throws
    // BadStreamFormatException, as does a stream that does not end.
    void finish();
    // True when a write or the finishing could not hand all its bytes on.
    bool hasFailed() const { return m_bFailed; }

    // One whole zlib stream held in memory, inflated in one call into out,
    // which holds size bytes: the stream must end, its checksum matching,
    // with exactly size bytes. Bytes after its end are not looked at. Damage
    // throws BadStreamFormatException as read does, naming name.
    static void inflateWhole(const void* in, int32_t inSize, void* out, int32_t size, const String& name);

private:
    enum { BUFFER_SIZE = 4096 };

    void putCompressed(int32_t n, const char* where);
    // Inflates into the caller's buffer; the count produced.
    int32_t inflateInto(int32_t n, void* buffer);
    [[noreturn]] void throwDamage(const char* what);

    Stream* m_pStream;
    z_stream_s* m_pZ;
    bool m_bReading;
    bool m_bFinished;
    bool m_bFailed;
    bool m_bEnded;       // reading: the zlib stream end was met and verified
    int32_t m_nTotal;
    int32_t m_nLimit;
    uint8_t m_buffer[BUFFER_SIZE];
};

} // namespace TVK

#endif

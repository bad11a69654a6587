#ifndef TVK2_ZSTREAM_H
#define TVK2_ZSTREAM_H

#include "tvk2/stream.h"

#include <cstdint>

struct z_stream_s;

// TVK::ZStream: a zlib filter (zlib format: header, deflate, Adler-32) over
// another stream, which it borrows: it neither references nor deletes it.
// A readable underlying stream is inflated, any other is deflated.
//
// Reading: a damaged or truncated compressed stream gives the bytes that
// could be produced, then 0. On destruction the underlying stream is moved
// back to just after the compressed data that inflate consumed.
// Writing: the compressed stream is complete only after finish(), which
// throws FileAccessException when the underlying stream took fewer bytes
// than offered (as write does). The destructor finishes a stream that was
// not finished, but cannot throw: it records the failure for hasFailed().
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

    // Writing: flushes the rest of the compressed stream and its trailer.
    // Further writes throw BadStateException; a second call does nothing.
    void finish();
    // True when a write or the finishing could not hand all its bytes on.
    bool hasFailed() const { return m_bFailed; }

private:
    enum { BUFFER_SIZE = 4096 };

    void putCompressed(int32_t n, const char* where);

    Stream* m_pStream;
    z_stream_s* m_pZ;
    bool m_bReading;
    bool m_bFinished;
    bool m_bFailed;
    int32_t m_nTotal;
    uint8_t m_buffer[BUFFER_SIZE];
};

} // namespace TVK

#endif

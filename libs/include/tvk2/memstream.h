#ifndef TVK2_MEMSTREAM_H
#define TVK2_MEMSTREAM_H

#include "tvk2/stream.h"

#include <cstdint>

// TVK::MemStream: bytes in memory. A stream made with no arguments is in
// write mode: it owns its buffer and grows it (first 32768 bytes, then
// capacity * 1.75 + 1), and is writable only. A stream made over the
// caller's bytes is in read mode: it borrows them (never copies or frees
// them; they must outlive the stream) and is readable only. Writing to a
// read-mode stream throws BadStateException; reading at or past the end,
// also after a seek beyond it, returns 0.

namespace TVK {

class MemStream : public Stream {
public:
    MemStream();
    MemStream(const void* data, int32_t size);
    ~MemStream() override;
    MemStream(const MemStream&) = delete;
    MemStream& operator=(const MemStream&) = delete;

    int32_t read(int32_t n, void* buffer) override;
    // Always returns n; writing before the end overwrites in place, a gap
    // left by a seek past the end reads as zero bytes.
    int32_t write(int32_t n, const void* buffer) override;
    int32_t tell() override { return m_nPosition; }
    // Unchecked: any position is accepted; reads and writes guard themselves.
    void seek(int32_t position) override { m_nPosition = position; }
    int32_t getSize() override { return m_nSize; }
    bool hasMode(int32_t m) override { return (m & m_nMode) == m; }
    int32_t bytesLeft() override;

    // Null in a fresh write-mode stream.
    const uint8_t* getData() const { return m_pData; }
    int32_t getCapacity() const { return m_nCapacity; }

    // A new read-mode stream over this stream's bytes, sharing them: it must
    // not outlive this stream or its next growth. The caller owns it.
    MemStream* toMemStream() const;

private:
    int32_t m_nCapacity;
    int32_t m_nSize;
    int32_t m_nPosition;
    uint8_t* m_pData;
    int32_t m_nMode;    // MODE_WRITE owns m_pData, MODE_READ borrows it
};

} // namespace TVK

#endif

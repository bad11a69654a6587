/*
 * Keeps bytes in memory behind a stream interface. In read mode it views a caller's buffer without
 * owning it; in write mode it owns a heap buffer that grows as writes pass its end. Position, size
 * and capacity are shared by read, write and bytesLeft. String::unescapeBinary decodes escaped
 * text into a fresh write-mode stream.
 */
#include "tvk2/memstream.h"

#include <climits>
#include <algorithm>
#include <cstring>

namespace TVK {

MemStream::MemStream() : m_nCapacity(0), m_nSize(0), m_nPosition(0), m_pData(nullptr), m_nMode(MODE_WRITE)
{
}

// A negative size or null data gives an empty stream. The buffer is viewed, never copied or freed,
// so it must outlive the stream.
MemStream::MemStream(const void* data, int32_t size)
    : m_nCapacity(size < 0 ? 0 : size), m_nSize(size < 0 ? 0 : size), m_nPosition(0),
      m_pData(static_cast<uint8_t*>(const_cast<void*>(data))), m_nMode(MODE_READ)
{
    TVK_TRACE();
    if (!m_pData)
        m_nCapacity = m_nSize = 0;
}

MemStream::~MemStream()
{
    TVK_TRACE();
    if (m_nMode == MODE_WRITE)
        delete[] m_pData;
    m_pData = nullptr;
    m_nCapacity = m_nSize = m_nPosition = 0;
    m_nMode = 0;
}

int32_t MemStream::read(int32_t n, void* buffer)
{
    TVK_TRACE();
    if (n <= 0 || m_nPosition < 0 || m_nPosition >= m_nSize)
        return 0;
    // Copies what remains, up to n: with size 10 and position 7, a request for 5 returns 3 and
    // moves the position to 10.
    const int32_t count = std::min(n, m_nSize - m_nPosition);
    memcpy(buffer, m_pData + m_nPosition, count);
    m_nPosition += count;
    return count;
}

int32_t MemStream::write(int32_t n, const void* buffer)
{
    TVK_TRACE();
    if (m_nMode != MODE_WRITE)
        TVK_THROW(BadStateException, "MemStream::write : stream is not writable");
    if (n <= 0)
        return 0;
    if (m_nPosition < 0 || n > INT32_MAX - m_nPosition)
        TVK_THROWF(BadParmException, "MemStream::write : cannot write %d bytes at position %d", n, m_nPosition);
    const int32_t end = m_nPosition + n;
    if (end >= m_nSize) {
        // >= on purpose: filling the buffer exactly to its capacity grows it.
        if (end >= m_nCapacity) {
            int32_t capacity;
            // The first allocation is 32768 bytes. After that, capacity grows by 1.75 plus one, so
            // 32768 becomes 57345; it is capped at INT32_MAX and raised to end when one write
            // needs more.
            if (m_nCapacity == 0) {
                capacity = 0x8000;
            } else {
                const double grown = m_nCapacity * 1.75 + 1;
                capacity = grown >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(grown);
            }
            if (capacity < end)
                capacity = end;
            uint8_t* data = new uint8_t[capacity];
            if (m_nSize > 0)
                memcpy(data, m_pData, m_nSize);
            delete[] m_pData;
            m_pData = data;
            m_nCapacity = capacity;
        }
        // A seek past the end leaves a gap: make it zeros, not stale memory.
        if (m_nPosition > m_nSize)
            memset(m_pData + m_nSize, 0, m_nPosition - m_nSize);
        m_nSize = end;
    }
    memcpy(m_pData + m_nPosition, buffer, n);
    m_nPosition = end;
    return n;
}

int32_t MemStream::bytesLeft()
{
    TVK_TRACE();
    if (m_nPosition < 0 || m_nPosition >= m_nSize)
        return 0;
    return m_nSize - m_nPosition;
}

MemStream* MemStream::toMemStream() const
{
    TVK_TRACE();
    // The new stream reads this one's bytes in place, so it is invalid once this stream grows or
    // is destroyed.
    return new MemStream(m_pData, m_nSize);
}

// 01 01 -> 00, 01 x -> 01 (x consumed), other bytes as they are. A lone 01 at
// the end, which escapeBinary never writes, stands for itself.
MemStream* String::unescapeBinary(const String& text)
{
    TVK_TRACE();
    MemStream* stream = new MemStream();
    const uint8_t* in = reinterpret_cast<const uint8_t*>(text.c_str());
    const int32_t n = text.length();
    if (n == 0)
        return stream;
    // Each input byte yields at most one output byte, so n bytes suffice; 41 01 01 01 02 decodes
    // to 41 00 01.
    uint8_t* out = new uint8_t[n];
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (in[i] == 1 && i + 1 < n) {
            out[count++] = in[i + 1] == 1 ? 0 : 1;
            ++i;
        } else {
            out[count++] = in[i];
        }
    }
    // The stream is left positioned at its end, so a caller must seek back before reading.
    stream->write(count, out);
    delete[] out;
    return stream;
}

} // namespace TVK

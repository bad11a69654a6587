/*
 * Wraps another Stream so that data passes through zlib: a readable stream is inflated on read,
 * and any other stream is deflated on write, fixed once at construction. Reads cap each request
 * against an optional limit, then inflateInto refills m_buffer from the wrapped stream and
 * inflates into the caller's buffer. Writes deflate through the same m_buffer and forward each
 * chunk via putCompressed, and finish emits the zlib trailer. The destructor finishes an
 * unfinished write, or, when reading, seeks back over read-ahead input. inflateWhole is a separate
 * one-shot inflate of an in-memory buffer to an exact size.
 */
#include "tvk2/zstream.h"

#include <zlib.h>

#include <climits>
#include <cstring>

namespace TVK {

ZStream::ZStream(Stream* stream, int32_t level)
    : m_pStream(stream), m_pZ(nullptr), m_bReading(false), m_bFinished(false), m_bFailed(false), m_bEnded(false),
      m_nTotal(0), m_nLimit(-1)
{
    TVK_TRACE();
    TVK_ASSERT(m_pStream);
    if (m_pStream->hasMode(MODE_READ | MODE_WRITE))
        TVK_THROW(FatalErrorException, "TVK::ZStream : Bidirectional streams not supported");
    // A stream with neither mode also ends up on the deflate side.
    m_bReading = m_pStream->hasMode(MODE_READ);
    // -1 selects defaultLevel; any other level must lie in 0..9.
    int32_t nLevel = level == -1 ? static_cast<int32_t>(defaultLevel) : level;
    TVK_ASSERT(nLevel >= 0);
    TVK_ASSERT(nLevel <= 9);

    m_pZ = new z_stream();
    memset(m_pZ, 0, sizeof *m_pZ);
    const int err = m_bReading ? inflateInit(m_pZ) : deflateInit(m_pZ, nLevel);
    // The destructor does not run when the constructor throws, so the z_stream is freed here.
    if (err != Z_OK) {
        delete m_pZ;
        m_pZ = nullptr;
        TVK_THROWF(FatalErrorException, "zlib init filed : %d", err);
    }
}

ZStream::~ZStream()
{
    TVK_TRACE();
    if (m_bReading) {
        // Hand back the compressed bytes read ahead but not consumed, so the
        // underlying stream stands just after the compressed data.
        if (m_pZ->avail_in > 0) {
            try {
                // Example: tell() is 5000 and 100 input bytes are still unconsumed, so the stream
                // seeks to 4900. A failed seek is only recorded, because a destructor must not
                // throw.
                m_pStream->seek(m_pStream->tell() - static_cast<int32_t>(m_pZ->avail_in));
            } catch (...) {
                m_bFailed = true;
            }
        }
        inflateEnd(m_pZ);
    } else {
        // Exceptions from finish are swallowed here for the same reason; m_bFailed records them.
        if (!m_bFinished) {
            try {
                finish();
            } catch (...) {
                m_bFailed = true;
            }
        }
        deflateEnd(m_pZ);
    }
    delete m_pZ;
}

void ZStream::setLimit(int32_t maxBytes)
{
    TVK_TRACE();
    m_nLimit = maxBytes;
}

int32_t ZStream::bytesLeft()
{
    TVK_TRACE();
    if (!m_bReading)
        return -1;
    if (m_bEnded)
        return 0;
    // -1 means unknown, either while writing or with no limit. Example: limit 100 and total 40
    // give 60; a total past the limit gives 0.
    return m_nLimit >= 0 ? (m_nLimit > m_nTotal ? m_nLimit - m_nTotal : 0) : -1;
}

String ZStream::getName()
{
    TVK_TRACE();
    return m_pStream->getName();
}

String ZStream::getErrorText()
{
    TVK_TRACE();
    return m_pStream->getErrorText();
}

void ZStream::throwDamage(const char* what)
{
    TVK_TRACE();
    const String name = m_pStream->getName();
    TVK_THROWF(BadStreamFormatException, "ZStream::read : damaged compressed data in '%s' after %d bytes: %s",
               name.isEmpty() ? "(stream)" : name.c_str(), m_nTotal, what);
}

int32_t ZStream::inflateInto(int32_t n, void* buffer)
{
    TVK_TRACE();
    m_pZ->next_out = static_cast<Bytef*>(buffer);
    m_pZ->avail_out = static_cast<uInt>(n);
    const uLong before = m_pZ->total_out;
    // Fewer than n bytes come back only when the zlib stream ends.
    while (m_pZ->avail_out > 0 && !m_bEnded) {
        if (m_pZ->avail_in == 0) {
            const int32_t got = m_pStream->read(BUFFER_SIZE, m_buffer);
            // Running dry before Z_STREAM_END counts as truncation, not as an ordinary end of
            // file.
            if (got <= 0)
                throwDamage("the data ends before the end of its zlib stream");
            m_pZ->next_in = m_buffer;
            m_pZ->avail_in = static_cast<uInt>(got);
        }
        // Z_BUF_ERROR with input exhausted just means another refill; with input left it falls
        // through to throwDamage.
        const int err = inflate(m_pZ, Z_NO_FLUSH);
        if (err == Z_STREAM_END)
            m_bEnded = true;   // the Adler-32 matched
        else if (err == Z_BUF_ERROR && m_pZ->avail_in == 0)
            continue;          // wants more input
        else if (err != Z_OK)
            throwDamage(m_pZ->msg ? m_pZ->msg : String::format("zlib error %d", err).c_str());
    }
    // The count comes from total_out, since inflate may stop partway through the buffer at stream
    // end.
    return static_cast<int32_t>(m_pZ->total_out - before);
}

void ZStream::inflateWhole(const void* in, int32_t inSize, void* out, int32_t size, const String& name)
{
    TVK_TRACE();
    z_stream z;
    memset(&z, 0, sizeof z);
    const int init = inflateInit(&z);
    if (init != Z_OK)
        TVK_THROWF(FatalErrorException, "zlib init filed : %d", init);
    const char* const label = name.isEmpty() ? "(stream)" : name.c_str();
    String damage;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(in));
    z.avail_in = static_cast<uInt>(inSize > 0 ? inSize : 0);
    z.next_out = static_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(size);
    // All input is given at once, so a well-formed stream should return Z_STREAM_END.
    int err = inflate(&z, Z_FINISH);
    // Output filled exactly while zlib had not yet seen the end. A one-byte probe tells whether
    // the data is larger than size or only needs its trailer checked.
    if (err == Z_BUF_ERROR && z.avail_out == 0) {
        // All size bytes came out: the stream must end here, with no more.
        uint8_t extra = 0;
        z.next_out = &extra;
        z.avail_out = 1;
        err = inflate(&z, Z_FINISH);
        if (z.avail_out == 0)
            damage = String::format("it inflates to more than the %d bytes its format allows", size);
    }
    const int32_t produced = static_cast<int32_t>(z.total_out);
    // No end was reached: exhausted input means truncated data; otherwise zlib's message is used.
    if (damage.isEmpty() && err != Z_STREAM_END) {
        if (err == Z_BUF_ERROR && z.avail_in == 0)
            damage = "the data ends before the end of its zlib stream";
        else
            damage = z.msg ? String(z.msg) : String::format("zlib error %d", err);
    }
    // State is released before any throw below.
    inflateEnd(&z);
    if (!damage.isEmpty())
        TVK_THROWF(BadStreamFormatException, "ZStream::read : damaged compressed data in '%s' after %d bytes: %s",
                   label, produced, damage.c_str());
    // The stream ended cleanly but short, e.g. size 100 but 80 bytes produced.
    if (produced != size)
        TVK_THROWF(BadStreamFormatException, "the data inflates to %d of its %d bytes", produced, size);
}

int32_t ZStream::read(int32_t n, void* buffer)
{
    TVK_TRACE();
    if (n <= 0)
        return 0;
    if (!m_bReading)
        TVK_THROW(BadStateException, "ZStream::read : stream is not readable");
    if (m_bEnded)
        return 0;
    int32_t want = n;
    // One byte past the limit is enough to prove it broken.
    if (m_nLimit >= 0 && static_cast<int64_t>(want) > static_cast<int64_t>(m_nLimit) - m_nTotal + 1)
        want = m_nLimit - m_nTotal + 1;
    const int32_t produced = inflateInto(want, buffer);
    // Keeps m_nTotal from overflowing int32_t.
    if (produced > INT32_MAX - m_nTotal)
        throwDamage("it inflates to more than 2 GiB");
    m_nTotal += produced;
    if (m_nLimit >= 0 && m_nTotal > m_nLimit)
        throwDamage(String::format("it inflates to more than the %d bytes its format allows", m_nLimit).c_str());
    return produced;
}

int32_t ZStream::write(int32_t n, const void* buffer)
{
    TVK_TRACE();
    if (n <= 0)
        return 0;
    if (m_bReading)
        TVK_THROW(BadStateException, "ZStream::write : stream is not writable");
    if (m_bFinished)
        TVK_THROW(BadStateException, "ZStream::write : stream already finished");
    m_pZ->next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_pZ->avail_in = static_cast<uInt>(n);
    // With Z_NO_FLUSH, deflate may keep data internally, so a pass can ship nothing; finish
    // flushes the rest.
    while (m_pZ->avail_in > 0) {
        m_pZ->next_out = m_buffer;
        m_pZ->avail_out = BUFFER_SIZE;
        const int err = deflate(m_pZ, Z_NO_FLUSH);
        if (err != Z_OK)
            TVK_THROWF(FatalErrorException, "ZStream::write : nErr = %d trying to deflate %d bytes", err, n);
        putCompressed(BUFFER_SIZE - static_cast<int32_t>(m_pZ->avail_out), "ZStream::write");
    }
    // m_nTotal counts uncompressed bytes on both sides.
    m_nTotal += n;
    return n;
}

void ZStream::finish()
{
    TVK_TRACE();
    if (m_bFinished)
        return;
    // Set before the work, so a throw below is not retried by a later call or the destructor.
    m_bFinished = true;
    if (m_bReading) {
        uint8_t extra = 0;
        // A one-byte probe checks that the reader consumed all uncompressed data.
        if (!m_bEnded && inflateInto(1, &extra) > 0)
            throwDamage("it holds more data than its reader expects");
        return;
    }
    // Finishing after a short write would append a trailer to a stream with bytes missing.
    if (m_bFailed)
        TVK_THROW(FileAccessException, "ZStream::finish : an earlier write was cut short");
    int err;
    // The flushed tail and trailer may need more than one buffer, so the loop runs until
    // Z_STREAM_END.
    do {
        m_pZ->next_out = m_buffer;
        m_pZ->avail_out = BUFFER_SIZE;
        err = deflate(m_pZ, Z_FINISH);
        if (err != Z_OK && err != Z_STREAM_END) {
            m_bFailed = true;
            TVK_THROWF(FatalErrorException, "ZStream::finish : nErr = %d", err);
        }
        putCompressed(BUFFER_SIZE - static_cast<int32_t>(m_pZ->avail_out), "ZStream::finish");
    } while (err != Z_STREAM_END);
}

void ZStream::putCompressed(int32_t n, const char* where)
{
    TVK_TRACE();
    if (n <= 0)
        return;
    const int32_t taken = m_pStream->write(n, m_buffer);
    if (taken != n) {
        // Going on would leave a silently truncated stream behind.
        m_bFailed = true;
        const String name = m_pStream->getName();
        const String reason = m_pStream->getErrorText();
        TVK_THROWF(FileAccessException, "%s : can't write '%s': %s (%d of %d bytes taken)", where,
                   name.isEmpty() ? "(stream)" : name.c_str(), reason.isEmpty() ? "write failed" : reason.c_str(),
                   taken, n);
    }
}

// Compressed streams support neither positioning nor size, so seek and getSize always throw.
void ZStream::seek(int32_t position)
{
    TVK_TRACE();
    TVK_THROW(FatalErrorException, "TVK::ZStream : Positioning not implemented");
}

int32_t ZStream::getSize()
{
    TVK_TRACE();
    TVK_THROW(FatalErrorException, "TVK::ZStream : getSize() not implemented");
}

bool ZStream::hasMode(int32_t m)
{
    TVK_TRACE();
    // Mode is reported from the wrapped stream.
    return m_pStream->hasMode(m);
}

} // namespace TVK

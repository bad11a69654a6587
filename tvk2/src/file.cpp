/*
 * Wraps a stdio stream on one path, opened for reading (mode 1), writing from empty (mode 2) or
 * both (mode 3, created when absent). read and write keep the last errno in m_nError, which flush
 * turns into an exception and getErrorText turns into text. Positions and sizes are 32-bit: tell
 * clamps to INT32_MAX, and getSize throws above it.
 */
#include "tvk2/file.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

namespace TVK {

namespace {

// readLine's buffer: 4095 bytes and the NUL.
const int LINE_BUFFER_SIZE = 4096;

} // namespace

File::File(const String& path, int32_t mode) : m_pHandle(nullptr), m_nMode(0), m_nError(0), m_sPath(path)
{
    TVK_TRACE();
    const char* how;
    switch (mode) {
    case 1:
        if (!exists(path))
            TVK_THROWF(FileAccessException, "File::File : '%s' does not exist", path.c_str());
        how = "rb";
        break;
    case 2:
        how = "wb";
        break;
    case 3:
        how = "r+b";
        if (!exists(path)) {
            // "r+b" does not create; when this fails the open below reports it.
            if (std::FILE* created = fopen(path.c_str(), "wb"))
                fclose(created);
        }
        break;
    default:
        TVK_THROWF(FileAccessException, "File::File : unknown mode '%d'", mode);
    }
    m_pHandle = fopen(path.c_str(), how);
    if (!m_pHandle)
        TVK_THROWF(FileAccessException, "File::File : can't open file %s (%s): %s", path.c_str(), how, strerror(errno));
    fseek(m_pHandle, 0, SEEK_SET);
    // The mode is set only once the open has succeeded. For example, mode 3 then satisfies
    // hasMode(1) and hasMode(2), since (1 & 3) == 1.
    m_nMode = mode;
}

File::~File()
{
    TVK_TRACE();
    if (m_pHandle)
        fclose(m_pHandle);
}

int32_t File::read(int32_t n, void* buffer)
{
    TVK_TRACE();
    if (n <= 0)
        return 0;
    const size_t got = fread(buffer, 1, n, m_pHandle);
    // A short read at end of file is not an error; only ferror records errno.
    if (got < static_cast<size_t>(n) && ferror(m_pHandle))
        m_nError = errno;
    return static_cast<int32_t>(got);
}

int32_t File::write(int32_t n, const void* buffer)
{
    TVK_TRACE();
    if (n <= 0)
        return 0;
    const size_t taken = fwrite(buffer, 1, n, m_pHandle);
    if (taken < static_cast<size_t>(n))
        m_nError = errno;
    return static_cast<int32_t>(taken);
}

int32_t File::tell()
{
    TVK_TRACE();
    const long position = ftell(m_pHandle);
    // ftell's -1 on failure passes through as -1.
    return position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position);
}

void File::seek(int32_t position)
{
    TVK_TRACE();
    fseek(m_pHandle, position, SEEK_SET);
}

int32_t File::getSize()
{
    TVK_TRACE();
    const long position = ftell(m_pHandle);
    fseek(m_pHandle, 0, SEEK_END);
    const long size = ftell(m_pHandle);
    // The position is put back, so getSize does not move the stream.
    fseek(m_pHandle, position, SEEK_SET);
    if (size > INT32_MAX)
        TVK_THROWF(FileAccessException, "File::getSize : '%s' is larger than 2 GiB", m_sPath.c_str());
    return size < 0 ? 0 : static_cast<int32_t>(size);
}

bool File::hasMode(int32_t m)
{
    TVK_TRACE();
    return (m & m_nMode) == m;
}

int32_t File::bytesLeft()
{
    TVK_TRACE();
    const int32_t left = getSize() - tell();
    // A position past the end, for example after a seek beyond it, gives 0 rather than a negative
    // count.
    return left < 0 ? 0 : left;
}

int32_t File::printf(const char* fmt, ...)
{
    TVK_TRACE();
    va_list args;
    va_start(args, fmt);
    const String text = String::vformat(fmt, args);
    va_end(args);
    return write(text.length(), text.c_str());
}

String File::readLine()
{
    TVK_TRACE();
    thread_local char buffer[LINE_BUFFER_SIZE];
    // Lines longer than 4095 bytes come back in pieces, and end of file or an error gives an empty
    // String. The per-thread buffer is copied into the result.
    if (!fgets(buffer, LINE_BUFFER_SIZE, m_pHandle))
        return String();
    return String(buffer);
}

bool File::eof()
{
    TVK_TRACE();
    return feof(m_pHandle) != 0;
}

void File::flush()
{
    TVK_TRACE();
    // errno is cleared first, so a failure that sets no errno is reported as EIO rather than with
    // a stale value.
    errno = 0;
    const bool flushed = fflush(m_pHandle) == 0;
    if (!flushed && errno != 0)
        m_nError = errno;
    if (!flushed || ferror(m_pHandle)) {
        if (m_nError == 0)
            m_nError = EIO;
        TVK_THROWF(FileAccessException, "File::flush : can't write '%s': %s", m_sPath.c_str(),
                   getErrorText().c_str());
    }
}

String File::getErrorText()
{
    return m_nError != 0 ? String(strerror(m_nError)) : String();
}

bool File::exists(const String& path)
{
    TVK_TRACE();
    if (path.isEmpty())
        return false;
    struct stat info;
    // Only regular files count, so directories and an empty path give false, and remove leaves
    // them alone.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void File::remove(const String& path)
{
    TVK_TRACE();
    if (exists(path))
        ::remove(path.c_str());
}

} // namespace TVK

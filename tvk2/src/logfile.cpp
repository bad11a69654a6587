/*
 * An append-only log stream on a file name. Each write opens the file in append mode, writes and
 * closes it again, so nothing stays buffered between calls. read, tell and seek throw
 * BadStateException, and getSize reports the file's current length.
 */
#include "tvk2/logfile.h"

#include "tvk2/file.h"

#include <climits>
#include <cstdio>

namespace TVK {

LogFile::LogFile(const String& fileName) : m_sFileName(fileName)
{
    TVK_TRACE();
}

int32_t LogFile::write(int32_t n, const void* buffer)
{
    TVK_TRACE();
    if (n <= 0)
        return 0;
    // A file that cannot be opened makes the write report 0 bytes rather than throw.
    std::FILE* file = fopen(m_sFileName.c_str(), "ab");
    if (!file)
        return 0;
    const size_t written = fwrite(buffer, 1, n, file);
    // A failing close lost buffered bytes: report none written.
    if (fclose(file) != 0)
        return 0;
    return static_cast<int32_t>(written);
}

int32_t LogFile::read(int32_t n, void* buffer)
{
    TVK_TRACE();
    TVK_THROW(BadStateException, "TVK::LogFile::read : LogFiles can't be read");
}

int32_t LogFile::tell()
{
    TVK_TRACE();
    TVK_THROW(BadStateException, "TVK::LogFile::read : LogFiles can't be seeked");
}

void LogFile::seek(int32_t position)
{
    TVK_TRACE();
    TVK_THROW(BadStateException, "TVK::LogFile::read : LogFiles can't be seeked");
}

int32_t LogFile::getSize()
{
    TVK_TRACE();
    // A directory opens with "rb" on this platform but is no log.
    if (!File::exists(m_sFileName))
        return 0;
    std::FILE* file = fopen(m_sFileName.c_str(), "rb");
    if (!file)
        return 0;
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fclose(file);
    if (size < 0)
        return 0;
    // A size above INT32_MAX, or a failed ftell, is clamped rather than thrown.
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

bool LogFile::hasMode(int32_t m)
{
    TVK_TRACE();
    return m == MODE_WRITE;
}

} // namespace TVK

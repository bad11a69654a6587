/*
 * Keeps a per-thread stack of trace levels, whose topmost stored text can be set, extended or
 * cleared, and an exception type that captures that stack. A TraceSnapshot copies the current
 * thread's stack when constructed: name and file pointers are shared, while each level's text is
 * duplicated, so the snapshot owns those texts and its five parallel arrays. An Exception
 * duplicates its file and message, takes a snapshot, and writes one log block through
 * writeExceptionLogBlock when first made.
 */
#include "tvk2/error.h"

#include <cstdio>
#include <cstring>

namespace TVK {

// One stack per thread, so levels from different threads never mix. depth may exceed TRACE_LEVELS,
// and such deeper levels have no stored text.
thread_local TraceStack g_traceStack;

// Defined with the exception log stream in exclog.cpp.
void writeExceptionLogBlock(const char* file, int32_t line, const char* message);

namespace {

// The stored topmost level, or null when depth is 0 or beyond the limit.
char* topTraceText()
{
    const int32_t d = g_traceStack.depth;
    if (d < 1 || d > TRACE_LEVELS)
        return nullptr;
    return g_traceStack.texts[d - 1];
}

// Returns a new[] copy that the caller frees with delete[]. A null text yields an empty string, so
// stored texts are never null.
char* duplicate(const char* text)
{
    if (!text)
        text = "";
    const size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

} // namespace

void setTraceText(const char* text)
{
    char* buffer = topTraceText();
    if (!buffer)
        return;
    // Cuts the text at TRACE_TEXT_SIZE - 1 characters, leaving room for the NUL; a null text just
    // clears the level.
    buffer[0] = 0;
    if (text)
        strncat(buffer, text, TRACE_TEXT_SIZE - 1);
}

void appendTraceText(const char* text)
{
    char* buffer = topTraceText();
    if (!buffer || !text)
        return;
    const size_t used = strlen(buffer);
    // The limit counts what is already there, so a full buffer takes nothing more and longer text
    // is cut.
    strncat(buffer, text, TRACE_TEXT_SIZE - 1 - used);
}

void clearTraceText()
{
    char* buffer = topTraceText();
    if (buffer)
        buffer[0] = 0;
}

TraceSnapshot::TraceSnapshot()
    : m_pNames(nullptr), m_pFiles(nullptr), m_pTexts(nullptr), m_pFlags(nullptr), m_pLines(nullptr),
      m_nCount(0)
{
    const TraceStack& t = g_traceStack;
    int32_t count = t.depth;
    // A deeper stack is captured only up to its stored levels. A depth of 0 leaves every array
    // null and the count at 0.
    if (count > TRACE_LEVELS)
        count = TRACE_LEVELS;
    if (count <= 0)
        return;
    allocate(count);
    for (int32_t i = 0; i < count; ++i)
        setLevel(i, t.names[i], t.files[i], t.texts[i], t.flags[i], t.lines[i]);
}

TraceSnapshot::TraceSnapshot(Empty)
    : m_pNames(nullptr), m_pFiles(nullptr), m_pTexts(nullptr), m_pFlags(nullptr), m_pLines(nullptr),
      m_nCount(0)
{
}

TraceSnapshot::TraceSnapshot(const TraceSnapshot& other) : TraceSnapshot(EMPTY)
{
    copy(other);
}

TraceSnapshot& TraceSnapshot::operator=(const TraceSnapshot& other)
{
    // copy returns early on self-assignment and otherwise releases the old arrays first.
    copy(other);
    return *this;
}

TraceSnapshot::~TraceSnapshot()
{
    release();
}

void TraceSnapshot::allocate(int32_t count)
{
    m_pNames = new const char*[count];
    m_pFiles = new const char*[count];
    m_pTexts = new char*[count];
    m_pFlags = new uint8_t[count];
    m_pLines = new int32_t[count];
    m_nCount = count;
}

void TraceSnapshot::setLevel(int32_t i, const char* name, const char* file, const char* text, uint8_t flag,
                             int32_t line)
{
    m_pNames[i] = name;
    m_pFiles[i] = file;
    m_pTexts[i] = duplicate(text);
    m_pFlags[i] = flag;
    m_pLines[i] = line;
}

void TraceSnapshot::copy(const TraceSnapshot& other)
{
    if (&other == this)
        return;
    release();
    if (other.m_nCount <= 0)
        return;
    allocate(other.m_nCount);
    for (int32_t i = 0; i < m_nCount; ++i)
        setLevel(i, other.m_pNames[i], other.m_pFiles[i], other.m_pTexts[i], other.m_pFlags[i],
                 other.m_pLines[i]);
}

void TraceSnapshot::release()
{
    for (int32_t i = 0; i < m_nCount; ++i)
        delete[] m_pTexts[i];
    delete[] m_pNames;
    delete[] m_pFiles;
    delete[] m_pTexts;
    delete[] m_pFlags;
    delete[] m_pLines;
    m_pNames = nullptr;
    m_pFiles = nullptr;
    m_pTexts = nullptr;
    m_pFlags = nullptr;
    m_pLines = nullptr;
    m_nCount = 0;
}

const char* TraceSnapshot::formatName(int32_t i) const
{
    // One buffer per thread, overwritten by the next call on that thread. A set flag adds a "$"
    // prefix, and an index out of range gives "".
    thread_local char buffer[1024];
    buffer[0] = 0;
    if (i < 0 || i >= m_nCount)
        return buffer;
    snprintf(buffer, sizeof buffer, "%s%s", m_pFlags[i] ? "$" : "", m_pNames[i] ? m_pNames[i] : "");
    return buffer;
}

Exception::Exception(const char* file, int32_t line, const char* message)
    : m_snapshot(), m_sMessage(nullptr), m_sFile(duplicate(file)), m_nLine(line)
{
    // The message is stored before logging, so the log block gets the copy; a null file or message
    // becomes "".
    setMessage(message);
    writeExceptionLogBlock(m_sFile, m_nLine, m_sMessage);
}

// Takes a fresh snapshot of the copying thread's current stack rather than the other's, and writes
// no log block.
Exception::Exception(const Exception& other)
    : m_snapshot(), m_sMessage(duplicate(other.m_sMessage)), m_sFile(duplicate(other.m_sFile)),
      m_nLine(other.m_nLine)
{
}

Exception::~Exception()
{
    delete[] m_sMessage;
    delete[] m_sFile;
}

const char* Exception::className() const
{
    return "Exception";
}

const char* Exception::getMessage() const
{
    return m_sMessage;
}

void Exception::setMessage(const char* message)
{
    // Duplicates before deleting, so passing this exception's own getMessage() stays valid.
    char* copy = duplicate(message);
    delete[] m_sMessage;
    m_sMessage = copy;
}

const char* Exception::getFile() const
{
    return m_sFile;
}

int32_t Exception::getLine() const
{
    return m_nLine;
}

} // namespace TVK

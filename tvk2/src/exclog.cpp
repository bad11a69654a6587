// The process-wide exception log stream and the block every new exception
// writes to it.

#include "tvk2/error.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"
#include "tvk2/stream.h"

namespace TVK {

namespace {

SmartPtr<Stream>& logStream()
{
    static SmartPtr<Stream> stream;
    return stream;
}

} // namespace

void setExceptionLogStream(const SmartPtr<Stream>& stream)
{
    TVK_TRACE();
    logStream() = stream;
}

SmartPtr<Stream> getExceptionLogStream()
{
    TVK_TRACE();
    return logStream();
}

// Called by the Exception constructor only (not the copy constructor). The
// header names "Exception" for every class: the block is written while the
// base part is being constructed. A stream that itself throws must not turn
// one exception into endless nested ones, nor stop the first from being made.
void writeExceptionLogBlock(const char* file, int32_t line, const char* message)
{
    TVK_TRACE();
    thread_local bool writing = false;
    if (writing)
        return;
    SmartPtr<Stream> stream = logStream();
    if (!stream)
        return;
    writing = true;
    try {
        stream->writeText("---------------------\n");
        stream->writeText(String::format("%s in file %s, line %d : \n", "Exception", file ? file : "", line));
        stream->writeText(message);
        stream->writeText("\n");
        stream->writeText("---------------------\n");
    } catch (...) {
    }
    writing = false;
}

} // namespace TVK

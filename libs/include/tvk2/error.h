#ifndef TVK2_ERROR_H
#define TVK2_ERROR_H

#include <cstdint>

// The trace stack and the exception family: the program's error channel.
//
// Every traced function pushes one level on entry with TVK_TRACE() and pops it
// on every way out, unwinding included. Every exception carries a snapshot of
// the stack as it was when the exception was made. Throw only through
// TVK_THROW, TVK_THROWF and TVK_ASSERT so that the source file and line travel
// with the exception, and catch by reference: a copy takes a new snapshot.

namespace TVK {

class Stream;
template <class T> class SmartPtr;

enum {
    TRACE_LEVELS = 128,     // levels stored; deeper pushes are counted only
    TRACE_TEXT_SIZE = 128   // context text per level, NUL included
};

// The live stack. One per thread, so that a worker thread that happens to run
// traced code cannot corrupt the main thread's depth.
struct TraceStack {
    int32_t depth;
    const char* names[TRACE_LEVELS];
    uint8_t flags[TRACE_LEVELS];
    const char* files[TRACE_LEVELS];
    int32_t lines[TRACE_LEVELS];
    char texts[TRACE_LEVELS][TRACE_TEXT_SIZE];
};

extern thread_local TraceStack g_traceStack;

// name and file must be static texts: the stack keeps the pointers.
inline void pushTraceFrame(const char* name, const char* file, int32_t line)
{
    TraceStack& t = g_traceStack;
    const int32_t d = t.depth;
    if (d >= 0 && d < TRACE_LEVELS) {
        t.names[d] = name;
        t.flags[d] = 1;
        t.files[d] = file;
        t.lines[d] = line;
        t.texts[d][0] = 0;
    }
    t.depth = d + 1;
}

inline void popTraceFrame()
{
    --g_traceStack.depth;
}

inline int32_t getTraceDepth()
{
    return g_traceStack.depth;
}

// Context text of the topmost level, cut to TRACE_TEXT_SIZE - 1 characters.
// Ignored when the topmost level is not stored (depth 0 or beyond the limit).
void setTraceText(const char* text);
void appendTraceText(const char* text);
void clearTraceText();

class TraceGuard {
public:
    TraceGuard(const char* name, const char* file, int32_t line) { pushTraceFrame(name, file, line); }
    ~TraceGuard() { popTraceFrame(); }
    TraceGuard(const TraceGuard&) = delete;
    TraceGuard& operator=(const TraceGuard&) = delete;
};

// A copy of the stored levels of the live stack: level 0 is the outermost
// function. Names and files point at static texts; the context texts are owned.
class TraceSnapshot {
public:
    enum Empty { EMPTY };

    TraceSnapshot();                    // captures the live stack
    explicit TraceSnapshot(Empty);      // holds no level
    TraceSnapshot(const TraceSnapshot& other);
    TraceSnapshot& operator=(const TraceSnapshot& other);
    ~TraceSnapshot();

    void copy(const TraceSnapshot& other);
    void release();

    // "$" + name when the level's flag is set; "" for a level not held.
    // The text lives in a per-thread buffer of 1024 bytes until the next call.
    const char* formatName(int32_t i) const;

    int32_t getCount() const { return m_nCount; }
    const char* getName(int32_t i) const { return m_pNames[i]; }
    const char* getFile(int32_t i) const { return m_pFiles[i]; }
    const char* getText(int32_t i) const { return m_pTexts[i]; }
    uint8_t getFlag(int32_t i) const { return m_pFlags[i]; }
    int32_t getLine(int32_t i) const { return m_pLines[i]; }

private:
    void allocate(int32_t count);
    void setLevel(int32_t i, const char* name, const char* file, const char* text, uint8_t flag, int32_t line);

    const char** m_pNames;
    const char** m_pFiles;
    char** m_pTexts;
    uint8_t* m_pFlags;
    int32_t* m_pLines;
    int32_t m_nCount;
};

class Exception {
public:
    // The snapshot is taken before anything else, so that its top level is the
    // thrower (or its nearest traced caller).
    Exception(const char* file, int32_t line, const char* message);
    // Takes a NEW snapshot of the live stack rather than copying the source's.
    Exception(const Exception& other);
    Exception& operator=(const Exception&) = delete;
    virtual ~Exception();

    virtual const char* className() const;
    virtual const char* getMessage() const;
    virtual void setMessage(const char* message);
    virtual const char* getFile() const;
    virtual int32_t getLine() const;

    const TraceSnapshot& getSnapshot() const { return m_snapshot; }

private:
    TraceSnapshot m_snapshot;
    char* m_sMessage;
    char* m_sFile;
    int32_t m_nLine;
};

// Where every new exception writes its log block; empty (no log) by default.
void setExceptionLogStream(const SmartPtr<Stream>& stream);
SmartPtr<Stream> getExceptionLogStream();

#define TVK_DECLARE_EXCEPTION(Name)                                                   \
    class Name : public ::TVK::Exception {                                            \
    public:                                                                           \
        Name(const char* file, int32_t line, const char* message)                     \
            : ::TVK::Exception(file, line, message) {}                                \
        Name(const Name& other) : ::TVK::Exception(other) {}                          \
        const char* className() const override { return #Name; }                      \
    }

TVK_DECLARE_EXCEPTION(FatalErrorException);
TVK_DECLARE_EXCEPTION(AssertFailException);
TVK_DECLARE_EXCEPTION(BadStateException);
TVK_DECLARE_EXCEPTION(BadStreamFormatException);
TVK_DECLARE_EXCEPTION(BadParmException);
TVK_DECLARE_EXCEPTION(FileAccessException);
TVK_DECLARE_EXCEPTION(ResourceException);

inline const char* toText(const char* text) { return text; }

} // namespace TVK

#define TVK_TRACE_CAT2(a, b) a##b
#define TVK_TRACE_CAT(a, b) TVK_TRACE_CAT2(a, b)

// Pushes a level for the enclosing function until the end of its scope.
#define TVK_TRACE() \
    ::TVK::TraceGuard TVK_TRACE_CAT(tvkTrace_, __LINE__)(__PRETTY_FUNCTION__, __FILE__, __LINE__)

// Cls names the exception class as seen from the throw site; message is a
// const char* or a TVK::String (taken as it is, never as a format).
#define TVK_THROW(Cls, message) throw Cls(__FILE__, __LINE__, ::TVK::toText(message))

// Formats the message with TVK::String::format (include tvk2/str.h).
#define TVK_THROWF(Cls, ...) throw Cls(__FILE__, __LINE__, ::TVK::String::format(__VA_ARGS__).c_str())

#define TVK_ASSERT(expr)                                                              \
    do {                                                                              \
        if (!(expr))                                                                  \
            throw ::TVK::AssertFailException(__FILE__, __LINE__, #expr);              \
    } while (0)

#endif

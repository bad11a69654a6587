/*
 * Exercises the exception classes and the trace stack. TVK_TRACE pushes a level for its scope and
 * pops it when the scope ends, and setTraceText attaches text to the top level. Building an
 * exception or a TraceSnapshot copies the levels present at that moment. Depths are compared
 * relative to getTraceDepth(), so the checks hold whatever levels the caller already has.
 */
#include "tvk2/error.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int g_throwLine = 0;

void innermost(int value)
{
    TVK_TRACE();
    TVK::setTraceText("[innermost]");
    // The throw sits on the next line, so this records the line number the exception must report.
    g_throwLine = __LINE__ + 1;
    TVK_THROWF(TVK::ResourceException, "value %d not found", value);
}

void middle(int value)
{
    TVK_TRACE();
    innermost(value);
}

void outer(int value)
{
    TVK_TRACE();
    middle(value);
}

int recurse(int n)
{
    TVK_TRACE();
    TVK::setTraceText("deep");
    // Each call adds one level, so recurse(n) sees n + 1 levels above the caller's.
    return n == 0 ? TVK::getTraceDepth() : recurse(n - 1);
}

} // namespace

TEST(Exception, ThrownThreeCallsDeepCarriesItsRecordAndTrace)
{
    TVK_TRACE();
    const int32_t depth = TVK::getTraceDepth();
    try {
        outer(42);
        FAIL() << "no exception";
    } catch (const TVK::Exception& e) {
        EXPECT_STREQ(e.className(), "ResourceException");
        EXPECT_STREQ(e.getMessage(), "value 42 not found");
        EXPECT_STREQ(e.getFile(), "tests/foundation/error_test.cpp");
        EXPECT_EQ(e.getLine(), g_throwLine);

        const TVK::TraceSnapshot& s = e.getSnapshot();
        // The test's own level plus outer, middle and innermost make three levels above the depth
        // taken before the call.
        ASSERT_EQ(s.getCount(), depth + 3);
        EXPECT_NE(std::string(s.formatName(depth)).find("outer"), std::string::npos);
        EXPECT_NE(std::string(s.formatName(depth + 1)).find("middle"), std::string::npos);
        // The thrower is on top; the exception's own construction adds no level.
        EXPECT_NE(std::string(s.formatName(depth + 2)).find("innermost"), std::string::npos);
        EXPECT_EQ(s.formatName(depth + 2)[0], '$');
        EXPECT_STREQ(s.getText(depth + 2), "[innermost]");
        // An index at or past the count formats as an empty string rather than failing.
        EXPECT_STREQ(s.formatName(depth + 3), "");
    }
    // Catching unwound those three levels again.
    EXPECT_EQ(TVK::getTraceDepth(), depth);
}

TEST(Exception, AssertCarriesTheExpressionText)
{
    const void* platform = nullptr;
    try {
        TVK_ASSERT(platform != NULL);
        FAIL();
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.className(), "AssertFailException");
        EXPECT_STREQ(e.getMessage(), "platform != NULL");
    }
}

TEST(Exception, ClassNamesAndMessages)
{
    struct Case {
        const char* expected;
        // A reference is enough here, because the exceptions are locals that outlive the loop.
        const TVK::Exception& e;
    };
    const TVK::FatalErrorException fatal("f.cpp", 1, "a");
    const TVK::BadStateException state("f.cpp", 2, "b");
    const TVK::BadStreamFormatException format("f.cpp", 3, "c");
    const TVK::BadParmException parm("f.cpp", 4, "d");
    const TVK::FileAccessException file("f.cpp", 5, "e");
    const TVK::Exception base("f.cpp", 6, nullptr);
    const Case cases[] = {{"FatalErrorException", fatal}, {"BadStateException", state},
                          {"BadStreamFormatException", format}, {"BadParmException", parm},
                          {"FileAccessException", file}, {"Exception", base}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.e.className(), c.expected);
    // An exception built with a null message reports an empty one.
    EXPECT_STREQ(base.getMessage(), "");

    // A message with a percent sign is taken as it is, never as a format.
    try {
        TVK_THROW(TVK::FatalErrorException, TVK::String("100% %s"));
    } catch (const TVK::Exception& e) {
        EXPECT_STREQ(e.getMessage(), "100% %s");
        // The catch gives a const reference, which cannot call setMessage, hence the cast.
        TVK::Exception& writable = const_cast<TVK::Exception&>(e);
        writable.setMessage("replaced");
        EXPECT_STREQ(e.getMessage(), "replaced");
    }
}

TEST(Exception, CopyTakesANewSnapshot)
{
    TVK_TRACE();
    const int32_t depth = TVK::getTraceDepth();
    TVK::FatalErrorException* original = nullptr;
    {
        TVK_TRACE();
        original = new TVK::FatalErrorException("x.cpp", 9, "m");
    }
    // The inner TVK_TRACE was alive when the exception was made, so its snapshot holds one more
    // level.
    EXPECT_EQ(original->getSnapshot().getCount(), depth + 1);
    const TVK::FatalErrorException copy(*original);
    delete original;
    // The copy snapshots the stack where it is made, after the inner scope closed. Its message,
    // file, line and class still come from the original.
    EXPECT_EQ(copy.getSnapshot().getCount(), depth);
    EXPECT_STREQ(copy.getMessage(), "m");
    EXPECT_STREQ(copy.getFile(), "x.cpp");
    EXPECT_EQ(copy.getLine(), 9);
    EXPECT_STREQ(copy.className(), "FatalErrorException");
}

TEST(TraceStack, ContextTextIsCutTo127Characters)
{
    TVK_TRACE();
    const std::string longText(200, 'x');
    TVK::setTraceText(longText.c_str());
    const TVK::TraceSnapshot a;
    // A 200-character text keeps only its first 127 characters on the top level.
    EXPECT_EQ(std::strlen(a.getText(a.getCount() - 1)), 127u);

    TVK::setTraceText("1.");
    for (int i = 0; i < 100; ++i)
        TVK::appendTraceText("2.");
    const TVK::TraceSnapshot b;
    const char* text = b.getText(b.getCount() - 1);
    // "1." plus 100 appends of "2." is 202 characters, again cut to 127 with the start kept.
    EXPECT_EQ(std::strlen(text), 127u);
    EXPECT_EQ(std::string(text, 4), "1.2.");

    TVK::clearTraceText();
    const TVK::TraceSnapshot c;
    EXPECT_STREQ(c.getText(c.getCount() - 1), "");
}

TEST(TraceStack, EmptyStackGivesAnEmptySnapshot)
{
    ASSERT_EQ(TVK::getTraceDepth(), 0);
    TVK::setTraceText("ignored without a level");
    const TVK::TraceSnapshot s;
    // With no level to hold it, the text is dropped and the snapshot has no entries.
    EXPECT_EQ(s.getCount(), 0);
    EXPECT_STREQ(s.formatName(0), "");
}

TEST(TraceStack, DeepRecursionStaysInsideTheStackAndUnwinds)
{
    // Levels beyond the limit are counted but not stored (run under ASan).
    EXPECT_EQ(recurse(200), 201);
    // All 201 levels are popped again on return.
    EXPECT_EQ(TVK::getTraceDepth(), 0);
    {
        TVK_TRACE();
        recurse(0);
        const TVK::TraceSnapshot s;
        // recurse(0) pushed and popped its own level, leaving only this scope's level.
        EXPECT_EQ(s.getCount(), 1);
    }
}

TEST(TraceSnapshot, CopyIsDeepAndReleaseEmpties)
{
    // TVK_TRACE is on the next line, which is the line the stored level must report.
    const int32_t traceLine = __LINE__ + 1;
    TVK_TRACE();
    TVK::setTraceText("context");
    // Starts empty; copy() then fills it from a live snapshot.
    TVK::TraceSnapshot copy(TVK::TraceSnapshot::EMPTY);
    {
        const TVK::TraceSnapshot live;
        copy.copy(live);
    }
    TVK::setTraceText("changed");
    ASSERT_EQ(copy.getCount(), 1);
    // The copy kept its own text: neither the end of the live snapshot nor the later setTraceText
    // reached it.
    EXPECT_STREQ(copy.getText(0), "context");
    EXPECT_EQ(copy.getLine(0), traceLine);
    EXPECT_STREQ(copy.getFile(0), "tests/foundation/error_test.cpp");
    copy.release();
    EXPECT_EQ(copy.getCount(), 0);
    // After release there are no levels, so even index 0 formats as an empty string.
    EXPECT_STREQ(copy.formatName(0), "");
}

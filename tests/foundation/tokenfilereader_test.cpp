/*
 * Checks the reader that turns text from a C string, a String or a Stream into lines that are cut
 * at "#", trimmed and skipped when empty. Each line carries a piece number, an editor line number
 * and tokens split at blanks and tabs. The helpers turn the reader's results into std types so
 * gtest can compare and print whole sequences. The last test checks random texts against a small
 * std::string version of the same line rule.
 */
#include "tvk2/tokenfilereader.h"

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using TVK::List;
using TVK::String;
using TVK::TokenFileReader;

namespace {

// One reported line: the trimmed text, the zero-based piece number and the one-based editor line.
struct ReadLine {
    std::string text;
    int32_t number;
    int32_t textLine;

    // All three fields must match, so a numbering drift fails a case even when the text is right.
    bool operator==(const ReadLine& o) const
    {
        return text == o.text && number == o.number && textLine == o.textLine;
    }
};

std::ostream& operator<<(std::ostream& os, const ReadLine& l)
{
    return os << "{\"" << l.text << "\", " << l.number << ", " << l.textLine << "}";
}

// Every nextLine made while atEnd is false must succeed, so atEnd may never promise a line that
// nextLine cannot deliver.
std::vector<ReadLine> readAll(TokenFileReader& reader)
{
    std::vector<ReadLine> out;
    while (!reader.atEnd()) {
        EXPECT_TRUE(reader.nextLine());
        out.push_back({ reader.getLine().c_str(), reader.getLineNumber(), reader.getTextLine() });
    }
    return out;
}

// Copies a List of String into std strings so token lists compare with EXPECT_EQ.
std::vector<std::string> strings(const List<String>& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.size(); ++i)
        out.push_back(list.at(i).c_str());
    return out;
}

// Reports a size it cannot deliver, as a truncated file or a broken device would.
class ShortStream : public TVK::MemStream {
public:
    ShortStream(const void* data, int32_t size, int32_t claimed) : MemStream(data, size), m_nClaimed(claimed) {}
    // A claim above the real bytes makes the stream end early; the damaged-stream test expects
    // that to throw, naming both counts.
    int32_t getSize() override { return m_nClaimed; }

private:
    int32_t m_nClaimed;
};

} // namespace

TEST(TokenFileReader, SplitsTextIntoNumberedLines)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<ReadLine> lines;
    };
    const Case cases[] = {
        { "crlf, empty line, comment-only line",
          "a b\r\n\r\n  # comment\r\nc",
          { { "a b", 0, 1 }, { "c", 2, 4 } } },
        { "no final line end", "first\nlast", { { "first", 0, 1 }, { "last", 1, 2 } } },
        { "cr only and mixed ends", "a\rb\n\nc\r\n", { { "a", 0, 1 }, { "b", 1, 2 }, { "c", 2, 4 } } },
        { "comment cut and trim", " \tcmd x  # note\t\n", { { "cmd x", 0, 1 } } },
        { "quotes do not protect #", "say \"a # b\"", { { "say \"a", 0, 1 } } },
        { "only comments and blanks", "# one\n   \n\t# two\r\n", {} },
        { "empty text", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenFileReader reader(c.text);
        EXPECT_STREQ(reader.getLine().c_str(), "");
        EXPECT_EQ(reader.getLineNumber(), 0);
        EXPECT_EQ(readAll(reader), c.lines);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(TokenFileReader, TokensAndRestJoinRunsOfBlanksAndTabs)
{
    // getRest rejoins tokens with single blanks, so getRest(0) gives "key value extra" whatever
    // spacing the text had; an index past the last token gives an empty string, and a negative one
    // fails an assertion.
    TokenFileReader reader(String("key   value\textra"));
    ASSERT_TRUE(reader.nextLine());
    EXPECT_EQ(strings(reader.getTokens()), (std::vector<std::string>{ "key", "value", "extra" }));
    EXPECT_STREQ(reader.getRest(0).c_str(), "key value extra");
    EXPECT_STREQ(reader.getRest(1).c_str(), "value extra");
    EXPECT_STREQ(reader.getRest(2).c_str(), "extra");
    EXPECT_STREQ(reader.getRest(3).c_str(), "");
    EXPECT_STREQ(reader.getRest(50).c_str(), "");
    EXPECT_THROW(reader.getRest(-1), TVK::AssertFailException);
}

TEST(TokenFileReader, NextLinePastTheEndReturnsFalseAndEmptiesTheLine)
{
    TokenFileReader reader("only line");
    ASSERT_TRUE(reader.nextLine());
    EXPECT_TRUE(reader.atEnd());
    // One call past the last line returns false and clears the line, the tokens and the rest.
    EXPECT_FALSE(reader.nextLine());
    EXPECT_STREQ(reader.getLine().c_str(), "");
    EXPECT_EQ(reader.getTokens().size(), 0);
    EXPECT_STREQ(reader.getRest(0).c_str(), "");
}

// A line far longer than any fixed line buffer must come through whole, not
// cut or split into pieces.
TEST(TokenFileReader, OverlongLinesComeThroughWhole)
{
    std::string longToken(100000, 'x');
    std::string text = "first " + longToken + " last\n";
    text += std::string(20000, ' ') + "# " + std::string(50000, '#') + "\n";
    text += "next";
    TokenFileReader reader(text.c_str());
    ASSERT_TRUE(reader.nextLine());
    ASSERT_EQ(reader.getTokens().size(), 3);
    EXPECT_EQ(reader.getTokens().at(1).length(), 100000);
    EXPECT_STREQ(reader.getTokens().at(2).c_str(), "last");
    ASSERT_TRUE(reader.nextLine());
    EXPECT_STREQ(reader.getLine().c_str(), "next");
    EXPECT_EQ(reader.getLineNumber(), 2);
    EXPECT_EQ(reader.getTextLine(), 3);
}

TEST(TokenFileReader, ReadHashKeepsTheLaterValueAndIgnoresExtraTokens)
{
    // The "#" line is skipped, "extra" is dropped and the second "alpha" replaces "one", leaving
    // two entries.
    TokenFileReader reader("alpha one\n# aliases\nbeta two extra\nalpha three\n");
    // The caller owns the returned table.
    std::unique_ptr<TVK::Hash<String, String>> table(reader.readHash());
    EXPECT_EQ(table->getBucketCount(), 97);
    EXPECT_EQ(table->size(), 2);
    EXPECT_STREQ(table->get("alpha").c_str(), "three");
    EXPECT_STREQ(table->get("beta").c_str(), "two");
    EXPECT_TRUE(reader.atEnd());
}

// The table made before the bad line must not leak (LeakSanitizer checks),
// and the message must lead the author to the line.
TEST(TokenFileReader, ReadHashOfALineWithoutValueThrowsNamingTheLine)
{
    TokenFileReader reader("good value\n\nlonely\n");
    try {
        delete reader.readHash();
        FAIL() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(),
                     "TokenFileReader::readHash : line 3: expected a key and a value, found \"lonely\"");
    }
    // With a file name the message opens with the quoted name instead of the method name.
    TokenFileReader named("good value\nlonely\n", "aliases.txt");
    try {
        delete named.readHash();
        FAIL() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "\"aliases.txt\" line 2: expected a key and a value, found \"lonely\"");
    }
}

// The casts choose between the Stream and C-string constructors, which a bare nullptr would match
// alike.
TEST(TokenFileReader, NullInputsFailTheirAssertions)
{
    try {
        TokenFileReader reader(static_cast<TVK::Stream*>(nullptr));
        FAIL() << "no exception";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "pFile");
    }
    try {
        TokenFileReader reader(static_cast<const char*>(nullptr));
        FAIL() << "no exception";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "sChunk");
    }
}

TEST(TokenFileReader, ReadsAStreamFromItsPositionToItsEnd)
{
    // Larger than one read chunk, so the piecewise read is exercised.
    std::string text = "skipped\n";
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\n";
    TVK::MemStream stream(text.data(), static_cast<int32_t>(text.size()));
    // Skipping the 8 bytes of "skipped\n" shows that reading starts at the stream's current
    // position, not its start.
    stream.seek(8);
    TokenFileReader reader(&stream);
    int32_t count = 0;
    while (reader.nextLine()) {
        // The second token must equal the count, so a line lost, doubled or split between read
        // chunks shows at once.
        ASSERT_STREQ(reader.getRest(1).c_str(), String::format("%d", count).c_str());
        ++count;
    }
    EXPECT_EQ(count, 20000);
}

TEST(TokenFileReader, DamagedStreamsThrowNamingTheProblem)
{
    const char withNul[] = "cmd a\n\0cmd b\n";
    TVK::MemStream nulStream(withNul, sizeof withNul - 1);
    try {
        TokenFileReader reader(&nulStream);
        FAIL() << "no exception";
    } catch (const TVK::BadStreamFormatException& e) {
        EXPECT_STREQ(e.getMessage(), "TokenFileReader : line 2: NUL byte at offset 6, not a text file");
    }

    const char text[] = "cmd a\n";
    ShortStream shortStream(text, 6, 1000000);
    try {
        TokenFileReader reader(&shortStream);
        FAIL() << "no exception";
    } catch (const TVK::BadStreamFormatException& e) {
        EXPECT_STREQ(e.getMessage(), "TokenFileReader : stream ended after 6 of 1000000 bytes");
    }

    ShortStream pastEnd(text, 6, 6);
    // The position lies past both the data and the claimed size, and the reader must still throw a
    // format exception.
    pastEnd.seek(10);
    EXPECT_THROW(TokenFileReader reader(&pastEnd), TVK::BadStreamFormatException);
}

// Text cut at its first NUL would load half a file without a word, so both
// ways in for bytes refuse it, at the line an editor shows.
TEST(TokenFileReader, ANulByteIsRefusedNamingTheFileTheLineAndTheOffset)
{
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {std::string("cmd a\ncm\0d b\n", 13), "\"x.txt\" line 2: NUL byte at offset 8, not a text file"},
        {std::string("a\r\n\r\nb\0", 7), "\"x.txt\" line 3: NUL byte at offset 6, not a text file"},
        {std::string("a\r\r\0", 4), "\"x.txt\" line 3: NUL byte at offset 3, not a text file"},
        {std::string("\0a\n", 3), "\"x.txt\" line 1: NUL byte at offset 0, not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const int32_t size = static_cast<int32_t>(c.bytes.size());
        TVK::MemStream stream(c.bytes.data(), size);
        try {
            TokenFileReader reader(&stream, "x.txt");
            ADD_FAILURE() << "stream: no exception";
        } catch (const TVK::BadStreamFormatException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
        // asText over the same bytes must fail with the very same message.
        TVK::Resource resource(size, const_cast<char*>(c.bytes.data()), false);
        try {
            resource.asText("x.txt");
            ADD_FAILURE() << "resource: no exception";
        } catch (const TVK::BadStreamFormatException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
    }
    const char clean[] = "a\nb";
    EXPECT_STREQ(TVK::Resource(3, const_cast<char*>(clean), false).asText("x.txt").c_str(), "a\nb");
}

// Random texts against the reading rule as written down: split at CR and LF
// without empty pieces, number the pieces, cut at "#", trim, split at blanks
// and tabs.
TEST(TokenFileReader, RandomTextsMatchTheLineRule)
{
    // A fixed seed makes a failing text repeat.
    std::mt19937 rng(1234);
    // Newline and blank appear twice so they come up more often; sizeof minus one leaves out the
    // closing NUL.
    const char alphabet[] = "ab #\t\r\n\n ";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int len = static_cast<int>(rng() % 60);
        for (int i = 0; i < len; ++i)
            text += alphabet[rng() % (sizeof alphabet - 1)];

        std::vector<std::pair<std::string, int>> expected;
        int piece = 0;
        size_t p = 0;
        while (p < text.size()) {
            // Line ends are stepped over one byte at a time, so no empty piece is made or
            // numbered.
            if (text[p] == '\r' || text[p] == '\n') {
                ++p;
                continue;
            }
            const size_t end = text.find_first_of("\r\n", p);
            std::string line = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
            p = end == std::string::npos ? text.size() : end;
            line = line.substr(0, line.find('#'));
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos)
                expected.push_back({ line.substr(first, line.find_last_not_of(" \t") - first + 1), piece });
            // Every piece gets a number, including one left empty after cut and trim, as the
            // reader numbers them.
            ++piece;
        }

        SCOPED_TRACE(::testing::PrintToString(text));
        TokenFileReader reader(text.c_str());
        for (const auto& e : expected) {
            ASSERT_TRUE(reader.nextLine());
            EXPECT_STREQ(reader.getLine().c_str(), e.first.c_str());
            EXPECT_EQ(reader.getLineNumber(), e.second);
            std::vector<std::string> tokens;
            for (size_t t = e.first.find_first_not_of(" \t"); t != std::string::npos;) {
                const size_t stop = e.first.find_first_of(" \t", t);
                tokens.push_back(e.first.substr(t, stop == std::string::npos ? std::string::npos : stop - t));
                t = stop == std::string::npos ? stop : e.first.find_first_not_of(" \t", stop);
            }
            EXPECT_EQ(strings(reader.getTokens()), tokens);
        }
        // Nothing may follow the expected lines.
        EXPECT_FALSE(reader.nextLine());
    }
}

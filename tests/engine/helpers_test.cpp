// The report codec, alignment specifications, decimal parsing, URLs and the
// profiling clock.
#include "helpers.h"

#include "gameapp.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Copies the decoded stream into a std::string using the stream's own size, so embedded and
// trailing zero bytes survive the comparison.
std::string decoded(const TVK::String& text)
{
    TVK::SmartPtr<TVK::MemStream> bytes = decodeText(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), bytes->getSize());
}

TEST(EncodeText, GivesFourCharactersPerStartedGroupAndDecodesWithZeroFill)
{
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {std::string(3, '\0'), "AAAA"},
        {"\xFF\xFF\xFF", "____"},
        {"\xFF", "_wAA"},       // the last two characters stand for zero bits
        {"\x01\x02", "AQIA"},
        {"Man", "TWFu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TVK::String text = encodeText(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_STREQ(text.c_str(), c.text);
        // Decoding always yields whole three-byte groups, so the expected bytes are the input
        // zero-filled up to the next multiple of three; for the single byte 0xFF that is (1 + 2) /
        // 3 * 3 = 3, so two zeros are added.
        const size_t padded = (c.bytes.size() + 2) / 3 * 3;
        EXPECT_EQ(decoded(text), c.bytes + std::string(padded - c.bytes.size(), '\0'));
    }
}

TEST(EncodeText, RoundTripsRandomBytes)
{
    TVK::Random random;
    // A fixed seed makes every run produce the same byte strings, so a failing length can be
    // reproduced.
    random.seed(6);
    for (int length = 0; length < 200; ++length) {
        std::string bytes;
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(random.nextU32() & 0xFF);
        const TVK::String text = encodeText(bytes.data(), length);
        // No padding character is written: each started three-byte group gives four characters, so
        // length 4 gives (4 + 2) / 3 * 4 = 8.
        ASSERT_EQ(text.length(), (length + 2) / 3 * 4);
        // Every character must be able to travel in a URL query.
        ASSERT_EQ(text.findFirstOf("+/=&?# %"), -1);
        // Only the first length bytes are compared, because decoding zero-fills the last group.
        ASSERT_EQ(decoded(text).substr(0, length), bytes) << length;
    }
}

TEST(DecodeText, RejectsTextsThatNoEncoderMade)
{
    // "ABC" and "ABCDE" have lengths that are not a multiple of four, and '=' and space are
    // outside the encoder's alphabet.
    for (const char* bad : {"ABC", "ABCDE", "AB=A", "AB A"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(decodeText(bad), TVK::BadParmException);
    }
}

TEST(ParseAlignment, KeywordsOffsetsAndNumbers)
{
    struct Case {
        const char* text;
        int32_t result;
    };
    const Case cases[] = {
        {"center", 400}, {"middle", 400}, {"right-10", 790}, {"bottom", 800}, {"left+5", 5}, {"top", 0},
        {"120", 120},    {"-7", -7},      {"Right+5", 5},    {"CENTER", 0},   {"", 0},       {"junk", 0},
        {"center-3", 397},
    };
    // The 800 is the span the keywords place into: center and middle give half of it, right and
    // bottom all of it, and a signed offset may follow, so "right-10" is 800 - 10 = 790.
    // Capitalised keywords are not recognised: "CENTER" gives 0, as do empty and unknown text.
    for (const Case& c : cases)
        EXPECT_EQ(parseAlignment(c.text, 800), c.result) << c.text;
}

// atoi is undefined on overflow; hand-edited files may hold anything.
TEST(ParseDecimal, ReadsTheLeadingNumberAndStaysInRange)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"12x", 12},           {"abc", 0},  {" 7", 7},  {"-5", -5}, {"+3", 3}, {"", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"2147483647", INT32_MAX},
    };
    // Reading stops at the first non-digit, a leading space and either sign are accepted, text
    // without digits gives 0, and values past the int32_t range clamp to INT32_MAX or INT32_MIN
    // instead of wrapping.
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
    // A null pointer is accepted and reads as 0.
    EXPECT_EQ(parseDecimal(nullptr), 0);
}

TEST(AppendUrlQuery, AddsQuestionMarkOrAmpersand)
{
    // The separator depends on whether the URL already holds a '?', so the caller can always
    // append "key=value" next.
    EXPECT_STREQ(appendUrlQuery("http://r/x").c_str(), "http://r/x?");
    EXPECT_STREQ(appendUrlQuery("http://r/x?a=1").c_str(), "http://r/x?a=1&");
}

// Receives every URL passed to the opener installed below; recordUrl has the signature that
// setUrlOpener takes.
std::vector<std::string> g_opened;

void recordUrl(const TVK::String& url)
{
    g_opened.push_back(url.c_str());
}

TEST(OpenUrl, GoesToTheInstalledOpener)
{
    g_opened.clear();
    setUrlOpener(recordUrl);
    // The space and shell characters in the URL must reach the opener unchanged, as the
    // expectation checks.
    openURL("https://example.invalid/a b;rm -rf x");
    // The opener is removed before the expectation so that no later test calls recordUrl.
    setUrlOpener(nullptr);
    EXPECT_THAT(g_opened, ::testing::ElementsAre("https://example.invalid/a b;rm -rf x"));
}

TEST(PrintClock, WritesTheIntervalLineToTheLog)
{
    TempLog log;
    // Resetting first makes the first line measure from this point, with the accumulated total
    // starting from zero.
    resetClock();
    printClock("load");
    printClock("draw");
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0],
                ::testing::MatchesRegex("CLOCK : load : +[0-9]+\\.[0-9][0-9] \\[acc +[0-9]+\\.[0-9][0-9]\\]\n"));
    EXPECT_THAT(lines[1], ::testing::StartsWith("CLOCK : draw : "));
}

} // namespace

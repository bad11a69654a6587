/*
 * Tests TVK::String at the byte level: formatting and number grouping, splitting, trimming, ASCII
 * case, UTF-8 walking, buffer capacity, clamping of out-of-range positions, null arguments,
 * self-assignment and unsigned comparison. Most checks are tables of Case, each pairing a lambda
 * that renders a String result as std::string with the expected text. checkCases runs each Case
 * under SCOPED_TRACE with its label. Search results are computed eagerly into plain structs
 * instead. Strings go through c_str into std::string so that gtest can print both sides of a
 * failure.
 */
#include "tvk2/str.h"

#include "tvk2/list.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using TVK::List;
using TVK::String;

namespace {

// Copies up to the first NUL, which is all a String's text holds.
std::string bytes(const String& s)
{
    return std::string(s.c_str());
}

// Tokens joined by '|' behind their count, so that "" and an empty list differ.
std::string tokens(const List<String>& list)
{
    // The count goes first, so an empty list gives "0:" and one empty token gives "1:"; splitting
    // "a,b c" by " " with "," gives "3:a,|b|c".
    std::string out = std::to_string(list.size()) + ":";
    for (int32_t i = 0; i < list.size(); ++i)
        out += (i ? "|" : "") + bytes(list.at(i));
    return out;
}

// From the empty text's 4-byte buffer, so that every reserve above 3 allocates.
std::string capacityAfter(const std::function<void(String&)>& change)
{
    // Every change starts from the 4-byte buffer of "", so the reported capacity comes only from
    // the change's own growth.
    String s("");
    change(s);
    return std::to_string(s.getCapacity());
}

// The lambda is run only inside checkCases, so its work happens under that case's trace label.
struct Case {
    const char* what;
    std::function<std::string()> actual;
    std::string expected;
};

void checkCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual(), c.expected);
    }
}

// 11 bytes and 5 code points, starting at bytes 0, 1, 3, 6 and 10, since the lead bytes C3, E2 and
// F0 start 2-, 3- and 4-byte sequences.
const char* const MIXED = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";   // a é € 😀 z

} // namespace

// formatNumber groups digits in threes from the right, with a separator of any length, and gives
// INT_MIN in full. split's first set holds the bytes that divide tokens, and its second the bytes
// that end a token and stay on it. Trimming removes only blank, tab, CR and LF, and case changes
// touch only ASCII letters.
TEST(String, FormattingSplittingTrimmingCaseUtf8WalkingAndCapacityFollowTheirRules)
{
    // The capacity rule is n + 4 - (n & 3), where a text needs its length plus one and reserve
    // asks for its argument. "" asks 1 and gets 4; "abc" asks 4 and gets 8; "abcdefgh" asks 9 and
    // gets 12; reserve(33) gets 33 + 4 - 1 = 36; reserve(36) gets 40.
    checkCases({
        // Formatting
        { "format", [] { return bytes(String::format("%d-%s-%.2f|%4s|%-3d|", 42, "x", 1.5, "ab", 7)); },
          "42-x-1.50|  ab|7  |" },
        { "sprintf replaces and returns the length",
          [] { String s("old text"); int32_t n = s.sprintf("%s%d", "ab", 12); return std::to_string(n) + bytes(s); },
          "4ab12" },
        { "formatNumber 0", [] { return bytes(String::formatNumber(0, ",")); }, "0" },
        { "formatNumber 999", [] { return bytes(String::formatNumber(999, ",")); }, "999" },
        { "formatNumber 1000", [] { return bytes(String::formatNumber(1000, ",")); }, "1,000" },
        { "formatNumber -1000", [] { return bytes(String::formatNumber(-1000, ",")); }, "-1,000" },
        { "formatNumber -999", [] { return bytes(String::formatNumber(-999, ",")); }, "-999" },
        { "formatNumber -123456", [] { return bytes(String::formatNumber(-123456, ",")); }, "-123,456" },
        { "formatNumber seven digits", [] { return bytes(String::formatNumber(1234567, ",")); }, "1,234,567" },
        { "formatNumber two-byte separator", [] { return bytes(String::formatNumber(1234567, ", ")); }, "1, 234, 567" },
        { "formatNumber INT_MIN", [] { return bytes(String::formatNumber(INT_MIN, ",")); }, "-2,147,483,648" },
        { "formatNumber INT_MAX", [] { return bytes(String::formatNumber(INT_MAX, ".")); }, "2.147.483.647" },
        { "formatNumber empty separator", [] { return bytes(String::formatNumber(-1234, "")); }, "-1234" },
        { "formatNumber null separator", [] { return bytes(String::formatNumber(1234, nullptr)); }, "1234" },

        // Splitting
        { "split empty", [] { return tokens(String("").split()); }, "0:" },
        { "split only delimiters", [] { return tokens(String("   ").split()); }, "0:" },
        { "split padded word", [] { return tokens(String("  word  ").split()); }, "1:word" },
        { "split end byte stays on its token", [] { return tokens(String("a,b c").split(" ", ",")); }, "3:a,|b|c" },
        { "split lone end byte", [] { return tokens(String("a , b").split(" ", ",")); }, "3:a|,|b" },
        { "split end byte after an end byte", [] { return tokens(String("a,,b").split(" ", ",")); }, "3:a,|,|b" },
        { "split byte in both sets", [] { return tokens(String(",a, b,c").split(" ,", ",")); }, "3:a,|b,|c" },
        { "split lines", [] { return tokens(String("x\r\ny\r\n\r\nz\r\n").split("\r\n")); }, "3:x|y|z" },
        { "split blanks and tabs", [] { return tokens(String(" \tA\t B ").split(" \t")); }, "2:A|B" },

        // Trimming
        { "trimLeft all blank keeps it", [] { return bytes(String("  ").trimLeft()); }, "  " },
        { "trim all blank", [] { return bytes(String("  ").trim()); }, "" },
        { "trimRight all blank", [] { return bytes(String(" \t").trimRight()); }, "" },
        { "trimRight blank CR LF", [] { return bytes(String("ab \r\n").trimRight()); }, "ab" },
        { "trimLeft", [] { return bytes(String("\t\n\r x y ").trimLeft()); }, "x y " },
        { "trim keeps inner blanks", [] { return bytes(String(" \tx  y\r\n").trim()); }, "x  y" },
        { "trim leaves other bytes", [] { return bytes(String("\v x \f").trim()); }, "\v x \f" },

        // Case
        { "toUpper", [] { return bytes(String("az AZ@[`{09\xE9").toUpper()); }, "AZ AZ@[`{09\xE9" },
        { "toLower", [] { return bytes(String("AZ az@[`{09\xC9").toLower()); }, "az az@[`{09\xC9" },

        // UTF-8 walking
        { "utf8Length four-byte + ASCII", [] { return std::to_string(String("\xF0\x9F\x98\x80" "a").utf8Length()); }, "2" },
        { "utf8Length mixed", [] { return std::to_string(String(MIXED).utf8Length()); }, "5" },
        { "utf8Pointer 3", [] { String s(MIXED); return std::to_string(s.utf8Pointer(3) - s.c_str()); }, "6" },
        { "utf8Pointer past the end", [] { String s(MIXED); return std::to_string(s.utf8Pointer(9) - s.c_str()); }, "11" },
        { "utf8Left 2", [] { return bytes(String(MIXED).utf8Left(2)); }, "a\xC3\xA9" },
        { "utf8Left -1", [] { return bytes(String(MIXED).utf8Left(-1)); }, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" },
        { "utf8Right 2", [] { return bytes(String(MIXED).utf8Right(2)); }, "\xF0\x9F\x98\x80z" },
        { "utf8Right beyond", [] { return bytes(String(MIXED).utf8Right(9)); }, MIXED },
        { "utf8Mid 3", [] { return bytes(String(MIXED).utf8Mid(3)); }, "\xF0\x9F\x98\x80z" },
        { "utf8Mid at the end", [] { return bytes(String(MIXED).utf8Mid(5)); }, "" },
        { "utf8Mid 1..2", [] { return bytes(String(MIXED).utf8Mid(1, 2)); }, "\xC3\xA9\xE2\x82\xAC" },
        { "utf8Mid end beyond", [] { return bytes(String(MIXED).utf8Mid(3, 99)); }, "\xF0\x9F\x98\x80z" },
        { "utf8Mid end before start", [] { return bytes(String(MIXED).utf8Mid(2, 1)); }, "" },
        { "fromCodepoint 0", [] { return bytes(String::fromCodepoint(0)); }, "" },
        { "fromCodepoint 0x7F", [] { return bytes(String::fromCodepoint(0x7F)); }, "\x7F" },
        { "fromCodepoint 0xE9", [] { return bytes(String::fromCodepoint(0xE9)); }, "\xC3\xA9" },
        { "fromCodepoint 0x7FF", [] { return bytes(String::fromCodepoint(0x7FF)); }, "\xDF\xBF" },
        { "fromCodepoint 0x800", [] { return bytes(String::fromCodepoint(0x800)); }, "\xE0\xA0\x80" },
        { "fromCodepoint 0x20AC", [] { return bytes(String::fromCodepoint(0x20AC)); }, "\xE2\x82\xAC" },
        { "fromCodepoint 0xFFFF", [] { return bytes(String::fromCodepoint(0xFFFF)); }, "\xEF\xBF\xBF" },
        { "fromCodepoint 0x1F600", [] { return bytes(String::fromCodepoint(0x1F600)); }, "\xF0\x9F\x98\x80" },

        // Capacity: n + 4 - (n & 3) bytes for a request of n
        { "default", [] { return std::to_string(String().getCapacity()); }, "36" },
        { "empty text", [] { return capacityAfter([](String&) {}); }, "4" },
        { "reserve 33", [] { return capacityAfter([](String& s) { s.reserve(33); }); }, "36" },
        { "reserve 35", [] { return capacityAfter([](String& s) { s.reserve(35); }); }, "36" },
        { "reserve 36", [] { return capacityAfter([](String& s) { s.reserve(36); }); }, "40" },
        { "reserve 32", [] { return capacityAfter([](String& s) { s.reserve(32); }); }, "36" },
        { "reserve smaller keeps the buffer", [] { String s; s.reserve(3); return std::to_string(s.getCapacity()); }, "36" },
        { "assign fitting text keeps the buffer", [] { String s; s = "abc"; return std::to_string(s.getCapacity()); }, "36" },
        { "copy of abc", [] { return std::to_string(String("abc").getCapacity()); }, "8" },
        { "append to exactly the needed size",
          [] { String s("abc"); s.append("defgh"); return std::to_string(s.getCapacity()) + bytes(s); }, "12abcdefgh" },
        { "append within capacity",
          [] { String s("abc"); s.append("de"); return std::to_string(s.getCapacity()) + bytes(s); }, "8abcde" },
        { "reserve empties",
          [] { String s("abcdef"); s.reserve(2); return std::to_string(s.getCapacity()) + "[" + bytes(s) + "]"; }, "8[]" },
    });
}

// left with a negative count drops that many bytes from the end, and charAt counts back from the
// end when negative. mid's second position is inclusive, so mid(0, 1) is "ab".
TEST(String, SubstringsAndSearchFollowTheEdgeRules)
{
    const String abc("abc");
    checkCases({
        { "left -1", [&] { return bytes(abc.left(-1)); }, "ab" },
        { "left -3", [&] { return bytes(abc.left(-3)); }, "" },
        { "left 0", [&] { return bytes(abc.left(0)); }, "" },
        { "left 10", [&] { return bytes(abc.left(10)); }, "abc" },
        { "right 2", [&] { return bytes(abc.right(2)); }, "bc" },
        { "right 3", [&] { return bytes(abc.right(3)); }, "abc" },
        { "right 10", [&] { return bytes(abc.right(10)); }, "abc" },
        { "mid 1", [&] { return bytes(abc.mid(1)); }, "bc" },
        { "mid 3", [&] { return bytes(abc.mid(3)); }, "" },
        { "mid 0..1", [&] { return bytes(abc.mid(0, 1)); }, "ab" },
        { "mid 1..1", [&] { return bytes(abc.mid(1, 1)); }, "b" },
        { "mid 2..1", [&] { return bytes(abc.mid(2, 1)); }, "" },
        { "charAt -1", [&] { return bytes(abc.charAt(-1)); }, "c" },
        { "charAt 1", [&] { return bytes(abc.charAt(1)); }, "bc" },
    });

    // Each search runs when the array is built; the loop below only compares the results.
    const String text("abcabc");
    struct Search { const char* what; int32_t actual; int32_t expected; };
    const Search searches[] = {
        { "find", text.find("ca"), 2 },
        { "find from start", text.find("bc", 2), 4 },
        { "find missing", text.find("cb"), -1 },
        { "find empty", text.find("", 3), 3 },
        { "findChar", text.findChar('b'), 1 },
        { "findChar from start", text.findChar('b', 2), 4 },
        { "findChar NUL finds the end", text.findChar('\0'), 6 },
        { "findChar missing", text.findChar('z'), -1 },
        { "findChar high byte", String("a\xE9").findChar('\xE9'), 1 },
        { "rfindChar", text.rfindChar('a'), 3 },
        { "rfindChar missing", text.rfindChar('z'), -1 },
        { "findFirstOf", text.findFirstOf("xc"), 2 },
        { "findFirstOf from start", text.findFirstOf("ca", 3), 3 },
        { "findFirstOf none", text.findFirstOf("xyz"), -1 },
        { "findFirstOf empty set", text.findFirstOf(""), -1 },
    };
    // findChar of NUL finds the terminator at the text's length, and find of "" returns its start
    // position.
    for (const Search& s : searches)
        EXPECT_EQ(s.actual, s.expected) << s.what;
}

TEST(String, PositionsOutsideTheTextAreClampedToIt)
{
    // Pointer checks catch the fault without the sanitizer; the dereferences
    // trip it when a position escapes the 8-byte buffer.
    const String s("abcdef");
    // Points at the terminating NUL, the furthest place any clamped position may reach.
    const char* end = s.c_str() + 6;

    // Positions past the end give the end pointer, and those before the start give the start,
    // including INT_MAX and INT_MIN.
    EXPECT_EQ(s.charAt(100), end);
    EXPECT_EQ(*s.charAt(INT_MAX), '\0');
    EXPECT_EQ(s.charAt(-100), s.c_str());
    EXPECT_EQ(s.charAt(INT_MIN), s.c_str());
    EXPECT_EQ(s.find("a", 100), -1);
    EXPECT_EQ(s.find("a", -100), 0);
    EXPECT_EQ(s.findChar('f', 100), -1);
    EXPECT_EQ(s.findChar('a', -5), 0);
    EXPECT_EQ(s.findFirstOf("af", 100), -1);
    EXPECT_EQ(s.findFirstOf("af", -1), 0);
    EXPECT_EQ(bytes(s.mid(100)), "");
    EXPECT_EQ(bytes(s.mid(-5)), "abcdef");
    // Start -5 clamps to 0 and the inclusive end 1 keeps "ab".
    EXPECT_EQ(bytes(s.mid(-5, 1)), "ab");
    EXPECT_EQ(bytes(s.mid(4, 100)), "ef");
    EXPECT_EQ(bytes(s.mid(100, 200)), "");
    EXPECT_EQ(bytes(s.mid(INT_MIN, INT_MAX)), "abcdef");
    // left(-100) drops more bytes than exist, leaving nothing.
    EXPECT_EQ(bytes(s.left(-100)), "");
    EXPECT_EQ(bytes(s.left(INT_MAX)), "abcdef");
    EXPECT_EQ(bytes(s.right(INT_MAX)), "abcdef");
    EXPECT_EQ(s.utf8Pointer(-3), s.c_str());
    EXPECT_EQ(s.utf8Pointer(INT_MAX), end);
    // The start clamps to 0 and the inclusive end 0 keeps one code point.
    EXPECT_EQ(bytes(s.utf8Mid(-2, 0)), "a");
    EXPECT_EQ(bytes(s.utf8Mid(2, INT_MAX)), "cdef");
    EXPECT_EQ(bytes(s.utf8Mid(100)), "");
}

TEST(String, MalformedUtf8NeverWalksPastTheEnd)
{
    // The texts are short enough that a step over the NUL leaves the buffer
    // (at most two bytes longer than the text), which the sanitizer reports.
    struct Walk { const char* text; int32_t codepoints; int32_t secondAt; };
    // Each entry gives the text, its code point count and the byte offset of the second code
    // point. In E2 82 followed by "ab", the lead claims 3 bytes and swallows 'a', so the second
    // code point starts at 3 and there are 2. A lead cut off by the NUL ends the walk at the end,
    // and stray continuation bytes and leads above F7 count one byte each.
    const Walk walks[] = {
        { "a\xF0", 2, 1 },                     // truncated four-byte sequence
        { "a\xE2", 2, 1 },                     // truncated three-byte sequence
        { "abcd\xF0\x9F", 5, 1 },
        { "\xE2\x82" "ab", 2, 3 },             // the lead's length wins over the ASCII byte
        { "a\x80\xBF", 3, 1 },                // stray continuation bytes
        { "\xF8" "a", 2, 1 },                  // leads above 0xF7
        { "\xFF" "a", 2, 1 },
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.text);
        const String s(w.text);
        const int32_t len = s.length();
        EXPECT_EQ(s.utf8Length(), w.codepoints);
        EXPECT_EQ(s.utf8Pointer(1) - s.c_str(), w.secondAt);
        // Any count past the end stops at the text's length, never beyond the NUL.
        EXPECT_EQ(s.utf8Pointer(100) - s.c_str(), len);
        EXPECT_EQ(bytes(s.utf8Right(100)), w.text);
        EXPECT_EQ(bytes(s.utf8Left(100)), w.text);
        EXPECT_EQ(bytes(s.utf8Mid(0, 100)), w.text);
        // Starting at the code point count gives an empty string.
        EXPECT_EQ(bytes(s.utf8Mid(w.codepoints)), "");
    }
}

// Scanning goes on behind each inserted text and never re-reads it: "aa" by "a" on "aaaa" gives
// "aa", not "a", and "a" by "aa" ends after two replacements.
TEST(String, ReplaceAllGoesOnBehindTheInsertedText)
{
    checkCases({
        { "aa by a on aaaa", [] { return bytes(String("aaaa").replaceAll("aa", "a")); }, "aa" },
        { "a by aa on aa", [] { return bytes(String("aa").replaceAll("a", "aa")); }, "aaaa" },
        { "longer and shorter", [] { return bytes(String("x.y.z").replaceAll(".", "::")); }, "x::y::z" },
        { "to empty", [] { return bytes(String("a-b-c-").replaceAll("-", "")); }, "abc" },
        { "null to removes", [] { return bytes(String("a-b").replaceAll("-", nullptr)); }, "ab" },
        { "no occurrence", [] { return bytes(String("abc").replaceAll("x", "y")); }, "abc" },
        { "whole text", [] { return bytes(String("abc").replaceAll("abc", "")); }, "" },
        { "first only", [] { return bytes(String("a-b-c").replaceFirst("-", "+-")); }, "a+-b-c" },
        { "first at the end", [] { return bytes(String("abc").replaceFirst("c", "xyz")); }, "abxyz" },
        { "first missing", [] { return bytes(String("abc").replaceFirst("x", "y")); }, "abc" },
    });
}

TEST(String, ReplaceWithEmptyOrNullPatternReturnsACopy)
{
    // An empty pattern matches at every position without advancing.
    const String s("abc");
    // A null pattern behaves like an empty one.
    EXPECT_EQ(bytes(s.replaceAll("", "x")), "abc");
    EXPECT_EQ(bytes(s.replaceAll(nullptr, "x")), "abc");
    EXPECT_EQ(bytes(s.replaceFirst("", "x")), "abc");
    EXPECT_EQ(bytes(s.replaceFirst(nullptr, "x")), "abc");
}

// The output stops at 4095 characters: "<" plus 4094 'q', with the closing ">" dropped.
TEST(String, FormatKeepsTheFirst4095Characters)
{
    const std::string longText(5000, 'q');
    const String s = String::format("<%s>", longText.c_str());
    EXPECT_EQ(s.length(), 4095);
    EXPECT_EQ(bytes(s), "<" + longText.substr(0, 4094));

    String t;
    // sprintf returns the kept length, 4095, not the 5000 the text would need.
    EXPECT_EQ(t.sprintf("%s", longText.c_str()), 4095);
    EXPECT_EQ(bytes(t), longText.substr(0, 4095));
}

TEST(String, NullTextsCountAsEmpty)
{
    const char* const none = nullptr;

    const String a(none);
    EXPECT_EQ(bytes(a), "");
    // A String built from null gets the same 36-byte buffer as the default constructor.
    EXPECT_EQ(a.getCapacity(), 36);
    // A null source gives empty text whatever the length.
    EXPECT_EQ(bytes(String(none, 5)), "");

    String b("abc");
    b.append(none);
    b += none;
    EXPECT_EQ(bytes(b), "abc");
    EXPECT_EQ(bytes(b + none), "abc");
    EXPECT_EQ(bytes(none + b), "abc");
    b.assign(none);
    EXPECT_EQ(bytes(b), "");
    b = "abc";
    b.assign(none, 2);
    EXPECT_EQ(bytes(b), "");

    const String abc("abc");
    // Null compares equal to empty text and below any non-empty text.
    EXPECT_TRUE(a == none);
    EXPECT_TRUE(none == a);
    EXPECT_TRUE(abc != none);
    EXPECT_TRUE(none != abc);
    EXPECT_TRUE(abc > none);
    EXPECT_FALSE(a < none);
    // A null pattern matches at the start position, as "" does.
    EXPECT_EQ(abc.find(none, 1), 1);
    EXPECT_EQ(abc.findFirstOf(none), -1);
    // With both sets null, this text splits at the blank but not at the comma.
    EXPECT_EQ(tokens(String("a b,c").split(none, none)), "2:a|b,c");
    // A null replacement removes the match.
    EXPECT_EQ(bytes(abc.replaceFirst("b", none)), "ac");
    EXPECT_EQ(bytes(String::format(none)), "");
    EXPECT_EQ(bytes(String::escapeBinary(none, 4)), "");
}

TEST(String, ConstructionAssignmentAndConcatenationCopyTheBytes)
{
    EXPECT_EQ(bytes(String("abcdef", 3)), "abc");
    // A given length stops early at an embedded NUL.
    EXPECT_EQ(bytes(String("ab\0cd", 4)), "ab");
    EXPECT_EQ(bytes(String("abc", -1)), "");
    EXPECT_EQ(bytes(String('x')), "x");
    EXPECT_EQ(bytes(String('\0')), "");

    String s("abc");
    String copy(s);
    copy += 'd';
    // Appending a NUL character leaves the text unchanged.
    copy += '\0';
    EXPECT_EQ(bytes(s), "abc");
    EXPECT_EQ(bytes(copy), "abcd");
    // The copy has its own buffer, so changing it leaves s as it was.
    EXPECT_NE(copy.c_str(), s.c_str());

    s = 'z';
    EXPECT_EQ(bytes(s), "z");
    s = copy;
    EXPECT_EQ(bytes(s), "abcd");
    EXPECT_EQ(bytes(s + copy), "abcdabcd");
    EXPECT_EQ(bytes(s + "!"), "abcd!");
    EXPECT_EQ(bytes("<" + s), "<abcd");
    EXPECT_FALSE(s.isEmpty());
    EXPECT_TRUE(String().isEmpty());
}

TEST(String, AssigningOrAppendingItsOwnTextIsSafe)
{
    String s("abc");
    const char* before = s.c_str();
    // Assigning a String its own text keeps the same buffer and bytes.
    s.assign(s.c_str());
    s = s;
    EXPECT_EQ(s.c_str(), before);
    EXPECT_EQ(bytes(s), "abc");

    // Growing frees the old buffer, which still holds the text being appended.
    s.append(s.c_str());
    // s is "abcabc" after the append, so appending itself doubles it to 12 bytes.
    s += s;
    EXPECT_EQ(bytes(s), "abcabcabcabc");

    // The source lies inside s's own buffer: the last three bytes.
    s.assign(s.c_str() + 9);
    EXPECT_EQ(bytes(s), "abc");
    // The length 100 runs past the text; the copy stops at the NUL and gives "bc".
    s.assign(s.c_str() + 1, 100);
    EXPECT_EQ(bytes(s), "bc");
}

TEST(String, ComparisonsOrderBytesAsUnsigned)
{
    struct Order { const char* a; const char* b; int sign; };
    // 0xE9 sorts after 'z' (0x7A) because bytes compare unsigned, and "B" (0x42) sorts before "a"
    // (0x61) with no case folding.
    const Order orders[] = {
        { "a", "b", -1 },
        { "abc", "abc", 0 },
        { "ab", "abc", -1 },
        { "", "a", -1 },
        { "\xE9", "z", 1 },      // a signed compare puts 0xE9 first
        { "B", "a", -1 },
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.a) + " vs " + o.b);
        const String a(o.a);
        const String b(o.b);
        EXPECT_EQ(a == b, o.sign == 0);
        EXPECT_EQ(a != b, o.sign != 0);
        EXPECT_EQ(a < b, o.sign < 0);
        EXPECT_EQ(a <= b, o.sign <= 0);
        EXPECT_EQ(a > b, o.sign > 0);
        EXPECT_EQ(a >= b, o.sign >= 0);
        // The same order holds with a plain C string on either side.
        EXPECT_EQ(a == o.b, o.sign == 0);
        EXPECT_EQ(o.a == b, o.sign == 0);
        EXPECT_EQ(o.a != b, o.sign != 0);
        EXPECT_EQ(a < o.b, o.sign < 0);
        EXPECT_EQ(a <= o.b, o.sign <= 0);
        EXPECT_EQ(a > o.b, o.sign > 0);
        EXPECT_EQ(a >= o.b, o.sign >= 0);
    }
}

TEST(String, ConversionsFollowTheCRuntime)
{
    // As with the C runtime's conversion, leading whitespace and a sign are accepted, and parsing
    // stops at the first non-digit.
    EXPECT_EQ(String(" \t-42abc").toInt(), -42);
    EXPECT_EQ(String("+7").toInt(), 7);
    // A text that does not start with a number gives 0.
    EXPECT_EQ(String("x1").toInt(), 0);
    EXPECT_FLOAT_EQ(String(" 2.5e1x").toFloat(), 25.0f);
    EXPECT_FLOAT_EQ(String("-0.125").toFloat(), -0.125f);
    EXPECT_FLOAT_EQ(String("").toFloat(), 0.0f);
}

TEST(String, EscapeBinaryWritesZeroAndOneAsTwoBytes)
{
    const unsigned char example[] = { 0x00, 0x01, 0x02 };
    // 0x00 becomes 01 01, 0x01 becomes 01 02, and every other byte is copied, so {0, 1, 2} gives
    // 01 01 01 02 02.
    EXPECT_EQ(bytes(String::escapeBinary(example, 3)), "\x01\x01\x01\x02\x02");
    EXPECT_EQ(bytes(String::escapeBinary(example, 0)), "");

    std::string expected;
    unsigned char all[256];
    // Builds the expected escape of all 256 byte values; no byte 0 is left in the result, so
    // reading it through c_str sees every byte.
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<unsigned char>(i);
        if (i <= 1)
            expected += "\x01" + std::string(1, static_cast<char>(i + 1));
        else
            expected += static_cast<char>(i);
    }
    EXPECT_EQ(bytes(String::escapeBinary(all, 256)), expected);
}

/*
 * Checks a pull parser that is given a text by setText and then yields one token per nextToken
 * call. Each token is read back through getType, getName, getText and, for text, the stack of open
 * elements. describeToken flattens each token into one string so a whole document's token sequence
 * compares with EXPECT_EQ and prints on failure. Mismatched or badly ended closes stop the run
 * quietly with an error text, while damaged markup throws BadStreamFormatException and leaves the
 * same text in getError; after either, nextToken stays false.
 */
#include "tvk2/xml.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using TVK::String;
using TVK::XMLParser;

namespace {

// One line per token: type, name, [text]; text tokens add their open
// elements, innermost first.
std::string describeToken(const XMLParser& parser)
{
    // The type prints as its number; rows ending in " in" are the text tokens, followed by their
    // open elements.
    std::string out = std::to_string(parser.getType()) + " " + parser.getName().c_str() + " [" +
                      parser.getText().c_str() + "]";
    if (parser.getType() == XMLParser::TOKEN_TEXT) {
        out += " in";
        const TVK::List<String>& stack = parser.getElementStack();
        for (int32_t i = 0; i < stack.size(); ++i)
            out += std::string(" ") + stack.at(i).c_str();
    }
    return out;
}

// Starts the parser on the given text and collects every token until nextToken returns false.
std::vector<std::string> tokens(XMLParser& parser, const char* text)
{
    parser.setText(text);
    std::vector<std::string> out;
    while (parser.nextToken())
        out.push_back(describeToken(parser));
    return out;
}

// Returns the decoded text of the first text token, or "(none)" when the document has none.
std::string firstText(const char* document)
{
    XMLParser parser;
    parser.setText(document);
    while (parser.nextToken()) {
        if (parser.getType() == XMLParser::TOKEN_TEXT)
            return parser.getText().c_str();
    }
    return "(none)";
}

} // namespace

TEST(XMLParser, ReadsASpreadsheetDocumentTokenByToken)
{
    const char* doc =
        "<?xml version=\"1.0\"?>\n"
        "<!-- strings -->\n"
        "<Workbook xmlns=\"urn:example:sheet\">\n"
        " <Row><Cell><Data ss:Type=\"String\">GREETING</Data></Cell>"
        "<Cell><Data><![CDATA[Hi &amp; <bye>]]></Data></Cell></Row>\n"
        " <Row><Cell ss:Index = \"2\" /></Row>\n"
        "</Workbook>";
    XMLParser parser;
    // Whitespace between tags comes through as text tokens, even before Workbook opens with an
    // empty stack. The CDATA content still has its &amp; decoded while <bye> stays literal. The
    // self-closing Cell gives an open, its attribute and a close, with blanks around "=" allowed.
    const std::vector<std::string> expected = {
        "5 xml []", "2 version [1.0]", "6 xml []", "3  [\n] in",
        "7  [ strings ]", "3  [\n] in",
        "1 Workbook []", "2 xmlns [urn:example:sheet]", "3  [\n ] in Workbook",
        "1 Row []", "1 Cell []", "1 Data []", "2 ss:Type [String]",
        "3  [GREETING] in Data Cell Row Workbook", "4 Data []", "4 Cell []",
        "1 Cell []", "1 Data []", "3  [Hi & <bye>] in Data Cell Row Workbook", "4 Data []", "4 Cell []",
        "4 Row []", "3  [\n ] in Workbook",
        "1 Row []", "1 Cell []", "2 ss:Index [2]", "4 Cell []", "4 Row []", "3  [\n] in Workbook",
        "4 Workbook []",
    };
    EXPECT_EQ(tokens(parser, doc), expected);
    EXPECT_FALSE(parser.hasError());
    // A balanced document leaves no open element behind.
    EXPECT_EQ(parser.getElementStack().size(), 0);

    // reset starts the same text over.
    parser.reset();
    ASSERT_TRUE(parser.nextToken());
    EXPECT_EQ(describeToken(parser), "5 xml []");
}

TEST(XMLParser, EntitiesAreReplacedInOnePass)
{
    // Decoded text is never scanned again, so "&amp;quot;" ends as "&quot;"; other references such
    // as &nbsp; and &#65;, and a bare "&", are kept as they stand.
    const struct {
        const char* document;
        const char* text;
    } cases[] = {
        { "&lt;&gt;&amp;&apos;&quot;", "<>&'\"" },
        { "&amp;lt;", "&lt;" },
        // Replacing entity by entity turned these into a quote and an apostrophe.
        { "&amp;quot;", "&quot;" },
        { "&amp;apos;", "&apos;" },
        { "&amp;amp;", "&amp;" },
        { "a & b &nbsp; &#65; &", "a & b &nbsp; &#65; &" },
        { "<d><![CDATA[&amp;quot;]]></d>", "&quot;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(firstText(c.document), std::string(c.text));
    }

    XMLParser parser;
    parser.setText("<a v=\"&amp;\">x&amp;amp;y</a>");
    ASSERT_TRUE(parser.nextToken());
    ASSERT_TRUE(parser.nextToken());
    EXPECT_EQ(parser.getType(), XMLParser::TOKEN_ATTRIBUTE);
    // Attribute values come back undecoded here, unlike text.
    EXPECT_STREQ(parser.getText().c_str(), "&amp;");
    ASSERT_TRUE(parser.nextToken());
    EXPECT_STREQ(parser.getText().c_str(), "x&amp;y");
    EXPECT_STREQ(parser.getText().c_str(), "x&amp;y");     // read twice, decoded once
}

TEST(XMLParser, EmptyAndCutOffCommentsEndWithoutError)
{
    for (const char* doc : { "", "<!-- never closed", "<a><![CDATA[never closed" }) {
        SCOPED_TRACE(doc);
        XMLParser parser;
        parser.setText(doc);
        while (parser.nextToken()) {
        }
        EXPECT_FALSE(parser.hasError());
        // After the last token a further nextToken still returns false.
        EXPECT_FALSE(parser.nextToken());
    }
}

TEST(XMLParser, MismatchedAndBadClosesStopWithAnErrorText)
{
    // Lines and columns are one-based and a CR LF counts as one line end, so "</row>" after two
    // blanks on the third line is at column 3; the other errors point at the stray character.
    const struct {
        const char* document;
        const char* error;
    } cases[] = {
        { "<a><b></a>", "Mismatched tag close : open b, close a (line 1, column 7)" },
        { "<row>\n  <cell>\r\n  </row>", "Mismatched tag close : open cell, close row (line 3, column 3)" },
        { "<a/x>", "Bad tag close : open a , found 'x' (line 1, column 4)" },
        { "<?xml ?x>", "Bad tag close : open xml [special], found 'x' (line 1, column 8)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        XMLParser parser;
        parser.setText(c.document);
        while (parser.nextToken()) {
        }
        // These errors end the run without an exception, leaving only the text in getError.
        EXPECT_STREQ(parser.getError().c_str(), c.error);
        // It stays where it stopped.
        EXPECT_FALSE(parser.nextToken());
        EXPECT_STREQ(parser.getError().c_str(), c.error);
    }
}

// Each of these once read past the end of the text or took an element off an
// empty stack; now they throw and leave the error text set.
TEST(XMLParser, DamagedDocumentsThrowNamingTheProblem)
{
    // Columns may point one past the end: "text<" has five characters, so its error is at column
    // 6.
    const struct {
        const char* document;
        const char* message;
    } cases[] = {
        { "</a>", "closing tag </a> with no element open (line 1, column 1)" },
        { "<a></a>\n</a>", "closing tag </a> with no element open (line 2, column 1)" },
        { "<a></a x=\"1\">", "expected '>' to end </a>, found 'x' (line 1, column 8)" },
        { "<a x=\"1", "text ends in the value of attribute \"x\" in <a>: expected '\"' (line 1, column 8)" },
        { "<a x>", "expected '=' after attribute \"x\" in <a> (line 1, column 5)" },
        { "<a x='1'>", "expected '\"' to open the value of attribute \"x\" in <a> (line 1, column 6)" },
        { "<a x=", "expected '\"' to open the value of attribute \"x\" in <a> (line 1, column 6)" },
        { "<a", "text ends inside tag <a>: expected '>' (line 1, column 3)" },
        { "<a/", "text ends inside tag <a>: expected '>' (line 1, column 4)" },
        { "<?xml v=\"1\"", "text ends inside tag <?xml>: expected '>' (line 1, column 12)" },
        { "<a></a", "text ends inside tag </a>: expected '>' (line 1, column 7)" },
        { "text<", "text ends after '<': expected a tag (line 1, column 6)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        XMLParser parser;
        parser.setText(c.document);
        try {
            while (parser.nextToken()) {
            }
            ADD_FAILURE() << "no exception";
        } catch (const TVK::BadStreamFormatException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
        // The thrown message also stays as the parser's error text.
        EXPECT_STREQ(parser.getError().c_str(), c.message);
        EXPECT_FALSE(parser.nextToken());
    }
}

// Random documents from XML's special characters: every run must end, by
// false or a format exception, within one token per byte.
TEST(XMLParser, RandomDocumentsEndWithoutHanging)
{
    // A fixed seed makes a failing document repeat.
    std::mt19937 rng(99);
    const char* pieces[] = { "<", ">", "/", "?", "!--", "-->", "<![CDATA[", "]]>", "=", "\"", "a", "b",
                             " ", "\n", "&amp;", "&", ";", "<a>", "</a>", "<?x", "?>" };
    const int pieceCount = sizeof pieces / sizeof pieces[0];
    for (int round = 0; round < 2000; ++round) {
        std::string doc;
        const int n = static_cast<int>(rng() % 30);
        for (int i = 0; i < n; ++i)
            doc += pieces[rng() % pieceCount];
        SCOPED_TRACE(::testing::PrintToString(doc));
        XMLParser parser;
        parser.setText(doc.c_str());
        size_t count = 0;
        try {
            // The count caps the loop just past the document length, so a parser yielding tokens
            // forever fails the ASSERT_LE below instead of hanging; getText runs on every token so
            // its decoding is exercised too.
            while (parser.nextToken() && count <= doc.size()) {
                parser.getText();
                ++count;
            }
        } catch (const TVK::BadStreamFormatException&) {
            // A thrown exception must leave the error flag set.
            EXPECT_TRUE(parser.hasError());
        }
        ASSERT_LE(count, doc.size());
    }
}

// The string table and its two formats.
#include "gameapp.h"

#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef TVK::Hash<TVK::String, TVK::String> Table;

// Returns the key's value, or the text "(missing)" when findNode returns null, so a missing key
// shows up as readable text in a failed comparison.
std::string value(const Table& table, const char* key)
{
    const Table::Node* node = table.findNode(key);
    return node ? node->value.c_str() : "(missing)";
}

// Each text must give exactly one entry. The key is upper-cased, and the value starts after the
// whitespace that follows it. A '#' comment is cut off, but the spaces before it stay, giving
// "Hello there  ". Lines that start with '.' append to the previous value with no separator and
// with their leading blanks dropped, so "first", "second" and "third" join into
// "firstsecondthird".
TEST(PlainStringTable, LinesKeysValuesAndComments)
{
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"   greeting   Hello there  # the first screen", "GREETING", "Hello there  "},
        {"tab\tA\ttabbed value", "TAB", "A\ttabbed value"},
        {"nl a\\nb", "NL", "a\nb"},
        {"bs a\\\\nb", "BS", "a\\\nb"},         // \n is replaced before \\ .
        {"esc \\r\\t", "ESC", "\r\t"},
        {"alone", "ALONE", ""},
        {"\xEF\xBB\xBF" "bom yes", "BOM", "yes"},
        {"one first\r\n. second\n.  third", "ONE", "firstsecondthird"},
        {"# only a comment\n\n  \t\nlast seen", "LAST", "seen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh table, so the size check sees only that case's text.
        Table table(97);
        loadStringTableText(c.text, table);
        // A size of one also shows that blank, whitespace-only and comment-only lines add no
        // entry.
        EXPECT_EQ(table.size(), 1);
        EXPECT_EQ(value(table, c.key), c.value);
    }
}

TEST(PlainStringTable, ALaterLineReplacesAKeyAndAContinuationBeforeAnyKeyGoesToTheEmptyKey)
{
    Table table(97);
    // "Key" and "key" both become KEY, so the later line wins. The leading continuation comes
    // before any key, so it lands under the empty key.
    loadStringTableText(". orphan\nKey old\nkey new", table);
    EXPECT_EQ(value(table, "KEY"), "new");
    EXPECT_EQ(value(table, ""), "orphan");
}

TEST(XmlStringTable, DataCellsAlternateBetweenKeyAndValue)
{
    // Data cells pair up in reading order across rows. The Title value loses its leading spaces,
    // and its \n escape becomes a real newline.
    const char* xml =
        "<?xml version=\"1.0\"?>\n"
        "<Workbook><Worksheet><Table>\n"
        " <Row><Cell><Data ss:Type=\"String\">Title</Data></Cell><Cell><Data>  The Case\\n</Data></Cell></Row>\n"
        " <Row><Cell><Data>Rich</Data></Cell><Cell><Data><Font>bold</Font></Data></Cell>"
        "<Cell><Data>ignored?</Data></Cell></Row>\n"
        " <Row><Cell><Data>third</Data></Cell><Cell><Data>after</Data></Cell></Row>\n"
        "</Table></Worksheet></Workbook>\n";
    Table table(97);
    loadStringTableXml(xml, table);
    EXPECT_EQ(value(table, "TITLE"), "The Case\n");
    // The formatted run is not read, so "ignored?" is Rich's value and
    // "third" starts the next pair.
    EXPECT_EQ(value(table, "RICH"), "ignored?");
    EXPECT_EQ(value(table, "THIRD"), "after");
    EXPECT_EQ(table.size(), 3);
}

TEST(XmlStringTable, AParseErrorKeepsWhatWasRead)
{
    const char* const damage[] = {
        "</Oops>",      // a mismatched closing tag stops the parser
        "<Row x=",      // an attribute without a quoted value makes it throw
    };
    for (const char* bad : damage) {
        SCOPED_TRACE(bad);
        Table table(97);
        // Only the pair before the damage survives and the pair after it is lost, so the table
        // holds one entry.
        const std::string xml = std::string("<Row><Cell><Data>A</Data></Cell><Cell><Data>1</Data></Cell></Row>") +
                                bad + "<Row><Cell><Data>B</Data></Cell><Cell><Data>2</Data></Cell></Row>";
        loadStringTableXml(xml.c_str(), table);
        EXPECT_EQ(table.size(), 1);
        EXPECT_EQ(value(table, "A"), "1");
    }
}

TEST(StringTable, LookupsUpperCaseAndAMissingKeyShowsAsItself)
{
    TempLog log;
    GameApp app;
    TVK::MemoryResourceProvider* texts = new TVK::MemoryResourceProvider();
    const std::string plain = "caption First\nonly_plain here";
    const std::string xml = "<Row><Cell><Data>Caption</Data></Cell><Cell><Data>Second</Data></Cell></Row>";
    texts->addResource("messages.txt", TVK::SmartPtr<TVK::Resource>(new TVK::Resource(
                                           int32_t(plain.size()), const_cast<char*>(plain.data()), false)));
    texts->addResource("later.XML", TVK::SmartPtr<TVK::Resource>(new TVK::Resource(
                                        int32_t(xml.size()), const_cast<char*>(xml.data()), false)));
    app.addResourceProvider(texts, false);

    // Both loads fill the one table. The XML file replaces CAPTION, but ONLY_PLAIN from the plain
    // file stays.
    app.loadStrings("messages.txt");
    app.loadStrings("later.XML");      // read as XML by its extension in any case; overrides

    // Lookups upper-case the key, so "caption" and "Only_Plain" find CAPTION and ONLY_PLAIN.
    EXPECT_STREQ(app.getString("caption"), "Second");
    EXPECT_STREQ(app.getString("Only_Plain"), "here");
    EXPECT_TRUE(app.hasString("CAPTION"));
    const char* missing = "TIP_99";
    // EXPECT_EQ compares the two const char* pointers here. For a missing key, getString returns
    // the caller's own pointer.
    EXPECT_EQ(app.getString(missing), missing);
    EXPECT_FALSE(app.hasString(missing));
    std::vector<std::string> keys;
    const TVK::List<TVK::String> listed = app.getStringKeys();
    // Walks the returned list node by node until next is null, copying each key.
    for (TVK::List<TVK::String>::Node* n = listed.getHead(); n; n = n->next)
        keys.push_back(n->value.c_str());
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre("CAPTION", "ONLY_PLAIN"));
    // Loading a name that no added provider holds makes loadStrings throw.
    EXPECT_THROW(app.loadStrings("nontranslated.txt"), TVK::ResourceException);
}

} // namespace

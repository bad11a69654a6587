/*
 * Tests the case-list reader: readCaseList turns the text of the list into CaseBook records
 * appended to a list, findCaseBook looks a record up by its case number, and loadCaseList reads
 * "cases.txt" from the fixture's files. A damaged line raises TVK::FatalErrorException, whose
 * message starts with the file's name, and a NUL byte raises TVK::BadStreamFormatException. Each
 * check compares the full message text.
 */
#include "caseinfo.h"

#include "gamefixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Owns the records read, as the case shelf does.
struct Books {
    // The list holds raw pointers, so the records a read appended are freed here, even when the
    // read threw partway.
    ~Books() { list.deleteAll(); }
    // "cases.txt" is only the name that error messages give; the records are parsed from the text
    // passed in.
    void read(const char* text) { readCaseList(text, "cases.txt", list); }
    TVK::List<CaseBook*> list;
};

TEST(CaseListTest, LinesFillTheRecordOfTheirCase)
{
    Books books;
    // Comment lines, blank lines, a trailing "#" comment, keywords in any case and runs of spaces
    // must all be accepted.
    books.read("# the shelf\n"
               "case 1 110 300 40 120\n"
               "title true 75.5 210 The\\nHarbour   walk\n"
               "description   A  walk,  told twice.  \n"
               "TimeLimitSec 1200\n"
               "hints 5\n"
               "\n"
               "CASE 2 130 120 200 300   # second book\n"
               "title TRUE 165 210 Museum\n"
               "book On\\nthe shelf\n");
    ASSERT_EQ(books.list.size(), 2);

    const CaseBook* first = books.list.at(0);
    EXPECT_EQ(first->m_nId, 1);
    // The four numbers on the case line reach the Rect constructor in another order: "110 300 40
    // 120" compares equal to Rect(40, 120, 110, 300, false).
    EXPECT_TRUE(first->m_rect == Rect(40, 120, 110, 300, false)) << first->m_rect.toString().c_str();
    EXPECT_TRUE(first->m_bUnlocked);
    EXPECT_EQ(first->m_titlePos.x, 75.5f);
    EXPECT_EQ(first->m_titlePos.y, 210.0f);
    // The escaped "\\n" becomes a real newline and the run of spaces collapses to one; with no
    // "book" line, the title is also the book text.
    EXPECT_EQ(first->m_sTitle, "The\nHarbour walk");
    EXPECT_EQ(first->m_sBookText, "The\nHarbour walk");
    // Unlike the title, the description is only trimmed at its ends, so its inner double spaces
    // survive.
    EXPECT_EQ(first->m_sDescription, "A  walk,  told twice.");
    EXPECT_EQ(first->m_nTimeLimit, 1200);
    EXPECT_EQ(first->m_nStartHints, 5);
    EXPECT_FALSE(first->m_bCompleted || first->m_bHatFound);

    // Only the exact word opens a book; a "book" line replaces the shelf text
    // alone; a case without clock or hint lines gets the defaults.
    const CaseBook* second = books.list.at(1);
    EXPECT_FALSE(second->m_bUnlocked);
    EXPECT_EQ(second->m_sTitle, "Museum");
    EXPECT_EQ(second->m_sBookText, "On\nthe shelf");
    // No TimeLimitSec line: 1500 seconds; no hints line: 0 hints.
    EXPECT_EQ(second->m_nTimeLimit, 1500);
    EXPECT_EQ(second->m_nStartHints, 0);

    // The lookup returns the very record in the list, and nullptr for a number that no case line
    // declared.
    EXPECT_EQ(findCaseBook(books.list, 2), second);
    EXPECT_EQ(findCaseBook(books.list, 3), nullptr);
}

TEST(CaseListTest, BadLinesNameTheFileTheLineAndTheProblem)
{
    const std::string book = "case 1 0 0 10 10\n";
    // The text to read and the expected message, without its file prefix.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"case 1 2 3\n", "line 1: \"case\" needs a number and four edges: List index out of range : 4 (have 4)"},
        {book + "title true 5\n",
         "line 2: \"title\" needs a flag and a position: List index out of range : 3 (have 3)"},
        {"# no book yet\ntitle true 1 2 Harbour\n", "line 2: \"title\" line before the first \"case\" line"},
        {"hints 3\n", "line 1: \"hints\" line before the first \"case\" line"},
        {"case 17 0 0 10 10\n", "line 1: case number 17 is outside 1 to 16"},
        {"case 0 0 0 10 10\n", "line 1: case number 0 is outside 1 to 16"},
        {"case 2 10 0 10 10\n", "line 1: the book of case 2 has an empty rectangle"},
        {"case one 0 0 10 10\n", "line 1: \"case\": expected a whole number, found \"one\""},
        {"case 1 0 0 10 1O\n", "line 1: \"case\": expected a whole number, found \"1O\""},
        {book + "title true left 2 Harbour\n", "line 2: \"title\": expected a number, found \"left\""},
        {book + "\n\ntimelimitsec 20m\n", "line 4: \"timelimitsec\": expected a whole number, found \"20m\""},
        {book + "hints\n", "line 2: \"hints\" needs a number"},
        {book + "timelimitsec 0\n", "line 2: \"timelimitsec\" 0: a case needs a time limit above 0 seconds"},
        {book + "timelimitsec -30\n", "line 2: \"timelimitsec\" -30: a case needs a time limit above 0 seconds"},
        {book + "timelimit 600\n", "line 2: unknown keyword \"timelimit\""},
        {book + "titl true 5 5 Harbour\n", "line 2: unknown keyword \"titl\""},
    };
    // A fresh holder per case frees whatever the failed read appended before the next case runs.
    for (const Case& c : cases) {
        Books books;
        try {
            books.read(c.text.c_str());
            // Reached only when the read accepts the text instead of throwing.
            ADD_FAILURE() << c.text;
        } catch (const TVK::FatalErrorException& e) {
            // Every message is the prefix "case list \"cases.txt\" " followed by the line number
            // and the problem.
            EXPECT_EQ(std::string(e.getMessage()), std::string("case list \"cases.txt\" ") + c.message);
        }
    }
}

using CaseListFileTest = GameTest;

// A NUL used to end the list where it stood, so the cases after it were
// silently missing from the shelf.
TEST_F(CaseListFileTest, ANulByteInTheListIsRefusedNamingTheFileAndTheLine)
{
    // The length 58 keeps the embedded NUL, which a plain C string would end at. The first line
    // has 17 characters and "ti" adds 2, so the NUL sits at offset 19.
    app.addFile("cases.txt", std::string("case 1 0 0 10 10\nti\0tle true 1 2 Harbour\ncase 2 0 0 10 10\n", 58));
    TVK::List<CaseBook*> books;
    try {
        // Reads "cases.txt" through the application's files rather than from a string.
        loadCaseList(books);
        ADD_FAILURE() << "no exception";
    } catch (const TVK::BadStreamFormatException& e) {
        EXPECT_STREQ(e.getMessage(), "\"cases.txt\" line 2: NUL byte at offset 19, not a text file");
    }
    // Nothing is kept, not even case 1 from the line before the NUL.
    EXPECT_EQ(books.size(), 0);
    // A plain list here, so the test frees any records itself.
    books.deleteAll();
}

} // namespace

#include "caseinfo.h"

#include "gameapp.h"
#include "helpers.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/tokenfilereader.h"

#include <cstdlib>

// The case list, a token file ("#" comments, blank-separated tokens, the
// keyword compared lower-cased, lines with other keywords ignored). Each line
// but "case" describes the book of the last "case" line above it:
//   case <id 1..16> <left> <top> <right> <bottom>
//   title <flag> <x> <y> <text...>   flag "true" (exactly) opens the book;
//                                    (x, y) centres the title on the shelf;
//                                    text is the title and the book's text
//   book <text...>                   the book's text alone
//   description <text...>            inner spacing kept
//   timelimitsec <seconds>
//   hints <count>
// In texts a backslash followed by "n" is a line break.

const char* const CASE_LIST_NAME = "cases.txt";

namespace {

const int32_t CASE_COUNT = 16;

class CaseListReader {
public:
    CaseListReader(const TVK::String& text, const TVK::String& fileName, TVK::List<CaseBook*>& books)
        : m_reader(text), m_sFileName(fileName), m_books(books), m_pBook(nullptr)
    {
    }

    void read()
    {
        TVK_TRACE();
        while (m_reader.nextLine()) {
            const TVK::List<TVK::String>& tokens = m_reader.getTokens();
            if (tokens.size() == 0)
                continue;
            const TVK::String keyword = tokens.at(0).toLower();
            if (keyword == "case")
                readCase();
            else if (keyword == "title")
                readTitle();
            else if (keyword == "book")
                book(keyword)->m_sBookText = lineBreaks(m_reader.getRest(1).trim());
            else if (keyword == "description")
                book(keyword)->m_sDescription = m_reader.getLine().mid(keyword.length()).trim();
            else if (keyword == "timelimitsec")
                book(keyword)->m_nTimeLimit = integerAt(1, keyword);
            else if (keyword == "hints")
                book(keyword)->m_nStartHints = integerAt(1, keyword);
        }
    }

private:
    [[noreturn]] void fail(const TVK::String& problem) const
    {
        TVK_THROWF(TVK::FatalErrorException, "case list \"%s\" line %d: %s", m_sFileName.c_str(),
                   m_reader.getTextLine(), problem.c_str());
    }

    // A short line fails as the original reader did, by its first missing
    // token, with the file and line added.
    void needTokens(int32_t count, const char* what) const
    {
        const int32_t have = m_reader.getTokens().size();
        if (have < count)
            fail(TVK::String::format("\"%s\" needs %s: List index out of range : %d (have %d)",
                                     m_reader.getTokens().at(0).c_str(), what, have, have));
    }

    CaseBook* book(const TVK::String& keyword) const
    {
        if (!m_pBook)
            fail(TVK::String::format("\"%s\" line before the first \"case\" line", keyword.c_str()));
        return m_pBook;
    }

    TVK::String token(int32_t i, const TVK::String& keyword) const
    {
        if (i >= m_reader.getTokens().size())
            fail(TVK::String::format("\"%s\" needs a number", keyword.c_str()));
        return m_reader.getTokens().at(i);
    }

    int32_t integerAt(int32_t i, const TVK::String& keyword) const
    {
        const TVK::String text = token(i, keyword);
        const char* p = text.c_str();
        if (*p == '-' || *p == '+')
            ++p;
        bool digits = *p != '\0';
        for (; *p; ++p)
            digits = digits && *p >= '0' && *p <= '9';
        if (!digits)
            fail(TVK::String::format("\"%s\": expected a whole number, found \"%s\"", keyword.c_str(), text.c_str()));
        return parseDecimal(text.c_str());
    }

    float floatAt(int32_t i, const TVK::String& keyword) const
    {
        const TVK::String text = token(i, keyword);
        char* end = nullptr;
        strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0')
            fail(TVK::String::format("\"%s\": expected a number, found \"%s\"", keyword.c_str(), text.c_str()));
        return parseFloat(text);
    }

    static TVK::String lineBreaks(const TVK::String& text) { return text.replaceAll("\\n", "\n"); }

    void readCase()
    {
        TVK_TRACE();
        needTokens(6, "a number and four edges");
        const int32_t id = integerAt(1, "case");
        // The shelf and the profile index their case lists by this number.
        if (id < 1 || id > CASE_COUNT)
            fail(TVK::String::format("case number %d is outside 1 to %d", id, CASE_COUNT));
        m_pBook = addCaseBook(m_books, id, integerAt(2, "case"), integerAt(3, "case"), integerAt(4, "case"),
                              integerAt(5, "case"));
    }

    void readTitle()
    {
        TVK_TRACE();
        CaseBook* record = book("title");
        needTokens(4, "a flag and a position");
        record->m_bUnlocked = m_reader.getTokens().at(1).trim() == "true";
        record->m_titlePos = Point(floatAt(2, "title"), floatAt(3, "title"));
        record->m_sTitle = lineBreaks(m_reader.getRest(4).trim());
        record->m_sBookText = record->m_sTitle;
    }

    TVK::TokenFileReader m_reader;
    TVK::String m_sFileName;
    TVK::List<CaseBook*>& m_books;
    CaseBook* m_pBook;  // the book of the last "case" line
};

} // namespace

CaseBook::CaseBook()
    : m_nId(0), m_bUnlocked(false), m_nTimeLimit(DEFAULT_TIME_LIMIT), m_nStartHints(0), m_bCompleted(false),
      m_bHatFound(false)
{
}

CaseBook* addCaseBook(TVK::List<CaseBook*>& books, int32_t id, int32_t left, int32_t top, int32_t right,
                      int32_t bottom)
{
    TVK_TRACE();
    CaseBook* book = new CaseBook();
    book->m_nId = id;
    book->m_rect = Rect(left, top, right, bottom);
    books.append(book);
    return book;
}

CaseBook* findCaseBook(const TVK::List<CaseBook*>& books, int32_t id)
{
    TVK_TRACE();
    for (TVK::List<CaseBook*>::Node* n = books.getHead(); n; n = n->next) {
        if (n->value->m_nId == id)
            return n->value;
    }
    return nullptr;
}

void readCaseList(const TVK::String& text, const TVK::String& fileName, TVK::List<CaseBook*>& books)
{
    TVK_TRACE();
    CaseListReader(text, fileName, books).read();
}

void loadCaseList(TVK::List<CaseBook*>& books)
{
    TVK_TRACE();
    GameApp* pApp = GameApp::getApp();
    TVK_ASSERT(pApp);
    TVK::SmartPtr<TVK::Resource> resource = pApp->getResource(CASE_LIST_NAME);
    readCaseList(resource->asString(), CASE_LIST_NAME, books);
}

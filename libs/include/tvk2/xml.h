#ifndef TVK2_XML_H
#define TVK2_XML_H

#include "tvk2/list.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {

// Pull parser over a text held in memory, made for spreadsheets saved as XML:
// each nextToken leaves one token's type, name and text in the parser. It
// keeps the stack of open elements so that a user can tell where a text
// stands. Not validating, not namespace-aware; no DTDs, no character
// references, attribute values only in double quotes. Owned by its creator.
//
// Errors: a mismatched closing tag and a bad "/>" or "?>" only make nextToken
// return false with hasError set, so that what was read so far can be kept.
// Damage that would otherwise be read past (a closing tag with nothing open,
// a tag or attribute cut off by the end of the text, an attribute without
// ="value") also sets the error and then throws BadStreamFormatException with
// the same text. Every error text ends with the line and column.
class XMLParser {
public:
    enum TokenType {
        TOKEN_NONE = 0,
        TOKEN_ELEMENT_START = 1,        // name
        TOKEN_ATTRIBUTE = 2,            // name, raw value (entities kept)
        TOKEN_TEXT = 3,                 // text or CDATA content, entities replaced
        TOKEN_ELEMENT_END = 4,          // name; also for "/>"
        TOKEN_INSTRUCTION_START = 5,    // name
        TOKEN_INSTRUCTION_END = 6,      // name
        TOKEN_COMMENT = 7               // text
    };

    XMLParser();
    virtual ~XMLParser();

    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Keeps a copy of the document and starts over.
    void setText(const String& text);
    void reset();

    // False at the end of the text and after an error (see hasError). A
    // comment or CDATA section cut off by the end of the text ends the parse
    // without an error.
    bool nextToken();

    int32_t getType() const { return m_nType; }
    String getName() const { return m_sName; }
    // For a text token: &lt; &gt; &amp; &apos; &quot; replaced in one pass, so
    // "&amp;lt;" reads "&lt;"; any other "&" stays as it is.
    String getText() const;
    // Open elements and instructions, innermost at index 0.
    const List<String>& getElementStack() const { return m_lStack; }

    bool hasError() const { return !m_sError.isEmpty(); }
    String getError() const { return m_sError; }

private:
    enum ScanState { BETWEEN_TAGS = 0, AFTER_LT = 1, IN_TAG = 2 };

    bool scanBetweenTags();
    bool scanTagStart();
    bool scanInTag();
    bool scanUntil(const char* terminator, int32_t type);
    void readName();
    void skipWhite();
    bool atEndOfText() const { return m_nPos >= m_nLength; }
    bool fail(int32_t pos, const String& problem);
    [[noreturn]] void throwFormatError(int32_t pos, const String& problem);
    String describe(int32_t pos, const String& problem) const;

    String m_sText;
    int32_t m_nLength;
    int32_t m_nPos;
    int32_t m_nType;
    String m_sName;
    mutable String m_sValue;
    int32_t m_nState;
    bool m_bInInstruction;
    bool m_bClosingTag;
    String m_sTagName;      // the tag being read, for messages
    int32_t m_nTagStart;    // its "<"
    List<String> m_lStack;
    String m_sError;
    mutable bool m_bDecoded;
};

} // namespace TVK

#endif

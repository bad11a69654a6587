// Grammar accepted, the subset of XML that spreadsheets save:
//   document    := { text | start-tag | end-tag | instruction | comment | cdata }
//   start-tag   := "<" name { ws* attribute } ws* ( ">" | "/" ws* ">" )
//   end-tag     := "</" name ws* ">"
//   instruction := "<?" name { ws* attribute } ws* ( "?" ws* ">" | ">" )
//   attribute   := name ws* "=" ws* '"' { any byte but '"' } '"'
//   comment     := "<!--" { any byte } "-->"
//   cdata       := "<![CDATA[" { any byte } "]]>"
//   text        := { any byte but "<" }, with &lt; &gt; &amp; &apos; &quot;
//   name        := { any byte but ws, ">", "/", and "?" in an instruction }
//   ws          := " " | TAB | CR | LF
// Nesting is checked only in that an end tag must close the innermost open
// element; elements still open at the end of the text are not an error.

#include "tvk2/xml.h"

#include "tvk2/error.h"

#include <cstring>

namespace TVK {

namespace {

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Entity {
    const char* name;   // after the "&"
    // length is the byte count of name, ";" included, so a match needs the semicolon.
    int32_t length;
    char replacement;
};

const Entity ENTITIES[] = {
    { "lt;", 3, '<' }, { "gt;", 3, '>' }, { "amp;", 4, '&' }, { "apos;", 5, '\'' }, { "quot;", 5, '"' },
};

// One left-to-right pass: a replaced "&" is never looked at again, so
// "&amp;quot;" stays the literal text "&quot;".
String decodeEntities(const String& text)
{
    TVK_TRACE();
    const char* p = text.c_str();
    const char* amp = strchr(p, '&');
    // Text without "&" is returned as it is, without building a new string.
    if (!amp)
        return text;
    String out;
    while (amp) {
        out.append(String(p, static_cast<int32_t>(amp - p)));
        p = amp + 1;
        char replacement = '&';
        // An unknown entity keeps the "&" and leaves the bytes after it: "a&b;" stays "a&b;",
        // while "a&lt;b" becomes "a<b".
        for (const Entity& e : ENTITIES) {
            if (strncmp(p, e.name, e.length) == 0) {
                replacement = e.replacement;
                p += e.length;
                break;
            }
        }
        out += replacement;
        amp = strchr(p, '&');
    }
    out.append(p);
    return out;
}

} // namespace

XMLParser::XMLParser()
    : m_nLength(0), m_nPos(0), m_nType(TOKEN_NONE), m_nState(BETWEEN_TAGS), m_bInInstruction(false),
      m_bClosingTag(false), m_nTagStart(0), m_bDecoded(false)
{
    TVK_TRACE();
}

XMLParser::~XMLParser()
{
    TVK_TRACE();
}

void XMLParser::setText(const String& text)
{
    TVK_TRACE();
    // Stores a copy of the text and its byte length, then resets so parsing starts at offset 0
    // with an empty element stack.
    m_sText = text;
    m_nLength = m_sText.length();
    reset();
}

void XMLParser::reset()
{
    TVK_TRACE();
    m_nPos = 0;
    m_nType = TOKEN_NONE;
    m_sName = "";
    m_sValue = "";
    m_nState = BETWEEN_TAGS;
    m_bInInstruction = false;
    m_bClosingTag = false;
    m_sTagName = "";
    m_nTagStart = 0;
    m_lStack.clear();
    m_sError = "";
    m_bDecoded = false;
}

bool XMLParser::nextToken()
{
    TVK_TRACE();
    // The parser stays where an error stopped it.
    if (hasError())
        return false;
    m_sName = "";
    m_sValue = "";
    m_nType = TOKEN_NONE;
    m_bDecoded = false;
    // A scanner returning false with no error has only consumed markup, such as the ">" ending a
    // tag, so the loop scans on until one yields a token.
    for (;;) {
        if (atEndOfText()) {
            // Ending after "<" or inside a tag throws; ending between tags, or inside an
            // unterminated comment or CDATA, just ends the token stream.
            if (m_nState == AFTER_LT)
                throwFormatError(m_nLength, "text ends after '<': expected a tag");
            if (m_nState == IN_TAG)
                throwFormatError(m_nLength, String::format("text ends inside tag <%s%s%s>: expected '>'",
                                                           m_bClosingTag ? "/" : "", m_bInInstruction ? "?" : "",
                                                           m_sTagName.c_str()));
            return false;
        }
        bool gotToken;
        // BETWEEN_TAGS reads text up to "<", AFTER_LT reads what follows "<", and the remaining
        // state reads attributes and tag ends.
        switch (m_nState) {
        case BETWEEN_TAGS: gotToken = scanBetweenTags(); break;
        case AFTER_LT: gotToken = scanTagStart(); break;
        default: gotToken = scanInTag(); break;
        }
        if (gotToken)
            return true;
        if (hasError())
            return false;
    }
}

String XMLParser::getText() const
{
    TVK_TRACE();
    // Entities are decoded only on first request and only for TOKEN_TEXT, which includes CDATA
    // content; attribute values come back raw.
    if (m_nType == TOKEN_TEXT && !m_bDecoded) {
        m_sValue = decodeEntities(m_sValue);
        m_bDecoded = true;
    }
    return m_sValue;
}

bool XMLParser::scanBetweenTags()
{
    TVK_TRACE();
    const char* data = m_sText.c_str();
    // The search is bounded by m_nLength; m_nTagStart keeps the offset of "<" for later error
    // messages.
    const char* lt = static_cast<const char*>(memchr(data + m_nPos, '<', m_nLength - m_nPos));
    const int32_t end = lt ? static_cast<int32_t>(lt - data) : m_nLength;
    const int32_t start = m_nPos;
    m_nPos = end;
    if (lt) {
        m_nTagStart = end;
        ++m_nPos;
        m_nState = AFTER_LT;
    }
    // Empty text between two tags yields no token.
    if (end == start)
        return false;
    m_sValue = String(data + start, end - start);
    m_nType = TOKEN_TEXT;
    return true;
}

bool XMLParser::scanTagStart()
{
    TVK_TRACE();
    const char* p = m_sText.c_str() + m_nPos;
    m_bInInstruction = false;
    m_bClosingTag = false;
    // Comments and CDATA are checked before names, so "<!--" is never read as an element named
    // "!--".
    if (strncmp(p, "!--", 3) == 0) {
        m_nPos += 3;
        return scanUntil("-->", TOKEN_COMMENT);
    }
    if (strncmp(p, "![CDATA[", 8) == 0) {
        m_nPos += 8;
        return scanUntil("]]>", TOKEN_TEXT);
    }
    if (*p == '?') {
        ++m_nPos;
        m_bInInstruction = true;
    } else if (*p == '/') {
        ++m_nPos;
        m_bClosingTag = true;
    }
    readName();
    // A closing tag pops the innermost open name at once and reports its end before the ">" is
    // read; scanInTag then only consumes the ">".
    if (m_bClosingTag) {
        if (m_lStack.isEmpty())
            throwFormatError(m_nTagStart, String::format("closing tag </%s> with no element open", m_sName.c_str()));
        const String open = m_lStack.takeFirst();
        // A mismatch is recorded through fail rather than thrown, and the popped name stays off
        // the stack.
        if (open != m_sName)
            return fail(m_nTagStart, String::format("Mismatched tag close : open %s, close %s", open.c_str(),
                                                    m_sName.c_str()));
        m_nType = TOKEN_ELEMENT_END;
        return true;
    }
    // The stack front is the innermost element: prepend pushes and takeFirst pops.
    m_lStack.prepend(m_sName);
    m_nType = m_bInInstruction ? TOKEN_INSTRUCTION_START : TOKEN_ELEMENT_START;
    return true;
}

// The content up to the terminator becomes a token of the given type. When
// the text ends first, the parse ends quietly with nothing returned.
bool XMLParser::scanUntil(const char* terminator, int32_t type)
{
    TVK_TRACE();
    const char* data = m_sText.c_str();
    const char* hit = strstr(data + m_nPos, terminator);
    m_nState = BETWEEN_TAGS;
    if (!hit) {
        m_nPos = m_nLength;
        return false;
    }
    m_nType = type;
    m_sValue = String(data + m_nPos, static_cast<int32_t>(hit - data) - m_nPos);
    // Resumes after the terminator, with the state already set back to between tags.
    m_nPos = static_cast<int32_t>(hit - data) + static_cast<int32_t>(strlen(terminator));
    return true;
}

void XMLParser::readName()
{
    TVK_TRACE();
    m_nState = IN_TAG;
    skipWhite();
    const char* data = m_sText.c_str();
    const int32_t start = m_nPos;
    while (m_nPos < m_nLength) {
        const char c = data[m_nPos];
        // A name may be empty, as in "< >"; leading whitespace is skipped first, so "< a>" names
        // a.
        if (isWhite(c) || c == '>' || c == '/' || (c == '?' && m_bInInstruction))
            break;
        ++m_nPos;
    }
    m_sName = String(data + start, m_nPos - start);
    m_sTagName = m_sName;
}

bool XMLParser::scanInTag()
{
    TVK_TRACE();
    skipWhite();
    if (atEndOfText())
        return false;
    const char* data = m_sText.c_str();
    const char c = data[m_nPos];
    if (m_bClosingTag) {
        // The element is already off the stack: nothing but ">" may follow.
        if (c != '>')
            throwFormatError(m_nPos, String::format("expected '>' to end </%s>, found '%c'", m_sTagName.c_str(), c));
        ++m_nPos;
        m_bClosingTag = false;
        m_nState = BETWEEN_TAGS;
        return false;
    }
    // "/>" or "?>" ends the element or instruction opened in this same tag, popping its name so
    // the end token carries it.
    if ((c == '?' && m_bInInstruction) || (c == '/' && !m_bInInstruction)) {
        ++m_nPos;
        skipWhite();
        if (atEndOfText())
            return false;
        TVK_ASSERT(!m_lStack.isEmpty());
        const String open = m_lStack.takeFirst();
        const char found = data[m_nPos];
        if (found != '>')
            return fail(m_nPos, String::format("Bad tag close : open %s %s, found '%c'", open.c_str(),
                                               m_bInInstruction ? "[special]" : "", found));
        ++m_nPos;
        m_sName = open;
        m_nType = m_bInInstruction ? TOKEN_INSTRUCTION_END : TOKEN_ELEMENT_END;
        m_bInInstruction = false;
        m_nState = BETWEEN_TAGS;
        return true;
    }
    // A plain ">" leaves the element open on the stack until its end tag.
    if (c == '>') {
        ++m_nPos;
        m_nState = BETWEEN_TAGS;
        return false;
    }

    const int32_t start = m_nPos;
    // The attribute name stops at whitespace, "=" or ">"; the value is everything up to the next
    // double quote, with no escape for a quote inside it.
    while (m_nPos < m_nLength && !isWhite(data[m_nPos]) && data[m_nPos] != '=' && data[m_nPos] != '>')
        ++m_nPos;
    m_sName = String(data + start, m_nPos - start);
    skipWhite();
    if (atEndOfText() || data[m_nPos] != '=')
        throwFormatError(m_nPos, String::format("expected '=' after attribute \"%s\" in <%s>", m_sName.c_str(),
                                                m_sTagName.c_str()));
    ++m_nPos;
    skipWhite();
    if (atEndOfText() || data[m_nPos] != '"')
        throwFormatError(m_nPos, String::format("expected '\"' to open the value of attribute \"%s\" in <%s>",
                                                m_sName.c_str(), m_sTagName.c_str()));
    ++m_nPos;
    const char* quote = static_cast<const char*>(memchr(data + m_nPos, '"', m_nLength - m_nPos));
    if (!quote)
        throwFormatError(m_nLength, String::format("text ends in the value of attribute \"%s\" in <%s>: expected '\"'",
                                                   m_sName.c_str(), m_sTagName.c_str()));
    const int32_t end = static_cast<int32_t>(quote - data);
    m_sValue = String(data + m_nPos, end - m_nPos);
    m_nPos = end + 1;
    m_nType = TOKEN_ATTRIBUTE;
    return true;
}

void XMLParser::skipWhite()
{
    TVK_TRACE();
    const char* data = m_sText.c_str();
    while (m_nPos < m_nLength && isWhite(data[m_nPos]))
        ++m_nPos;
}

bool XMLParser::fail(int32_t pos, const String& problem)
{
    TVK_TRACE();
    // Returns false so scanners can return fail(...) directly as their result.
    m_sError = describe(pos, problem);
    m_nType = TOKEN_NONE;
    return false;
}

void XMLParser::throwFormatError(int32_t pos, const String& problem)
{
    TVK_TRACE();
    // The message stays in m_sError as well as going into the exception.
    fail(pos, problem);
    TVK_THROW(BadStreamFormatException, m_sError);
}

// Line and column from 1, counted in bytes; CR LF is one line end.
String XMLParser::describe(int32_t pos, const String& problem) const
{
    TVK_TRACE();
    const char* data = m_sText.c_str();
    int32_t line = 1;
    int32_t lineStart = 0;
    for (int32_t i = 0; i < pos && i < m_nLength; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && data[i + 1] != '\n')) {
            ++line;
            lineStart = i + 1;
        }
    }
    return problem + String::format(" (line %d, column %d)", line, pos - lineStart + 1);
}

} // namespace TVK

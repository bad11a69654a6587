#ifndef TVK2_TOKENFILEREADER_H
#define TVK2_TOKENFILEREADER_H

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {

class Stream;

// Reader of the line-oriented script files: one command per line, a keyword
// first and blank-separated arguments after it. The whole text is split into
// lines at construction; nextLine hands them out one at a time as tokens.
// There is no quoting: "#" starts a comment even inside quotes. Owned by its
// creator, usually a local.
//
// name, when not empty, is the file's name as errors should quote it. A text
// constructor's input ends at its first NUL, so a reader of bytes (a file, a
// resource) passes them through the stream constructor or through
// Resource::asText, which refuse a NUL instead of losing what follows it.
class TokenFileReader {
public:
    // Reads the stream from its position to its end. The stream is borrowed.
    // A NUL byte or a stream that ends before its announced size throws
    // BadStreamFormatException.
    explicit TokenFileReader(Stream* pFile, const String& name = String());
    explicit TokenFileReader(const char* sChunk, const String& name = String());
    explicit TokenFileReader(const String& text, const String& name = String());
    virtual ~TokenFileReader();

    // Throws BadStreamFormatException when the size bytes at data hold a NUL,
    // naming the file (when name is not empty), the NUL's line as an editor
    // counts it and its offset: text read on past a NUL would be cut there.
    static void checkText(const char* data, int32_t size, const String& name);

    TokenFileReader(const TokenFileReader&) = delete;
    TokenFileReader& operator=(const TokenFileReader&) = delete;

    bool atEnd() const;
    // Makes the next line current and splits it at blanks and tabs. With no
    // line left: false, and the current line and tokens become empty.
    bool nextLine();

    String getLine() const { return m_sLine; }
    // The line's index among the text's non-empty lines, counted from 0: a
    // line of only blanks or a comment counts, an empty line does not. Kept
    // because scripts and their error texts were written against it.
    int32_t getLineNumber() const { return m_nLineNumber; }
    // The line as an editor numbers it, from 1 (CR LF, LF and CR each end a
    // line); 0 before the first nextLine. Use this one in new messages.
    int32_t getTextLine() const { return m_nTextLine; }
    // The list itself, valid until the next nextLine.
    List<String>& getTokens() { return m_lTokens; }
    const List<String>& getTokens() const { return m_lTokens; }
    // Tokens i to the last joined with single blanks; "" when i is at or
    // beyond the token count. i must not be negative.
    String getRest(int32_t i) const;

    // Reads every remaining line as "key value" into a new table of 97
    // buckets that the caller owns; later lines win, tokens after the second
    // are ignored. A line with fewer than two tokens throws
    // FatalErrorException naming the file and the line; nothing is leaked
    // then.
    Hash<String, String>* readHash();

private:
    struct Line {
        String text;
        int32_t number;
        int32_t textLine;
    };

    void parse(const char* text);

    // The lead of an error at a text line: the file when it has a name, else
    // the operation.
    static String where(const char* operation, const String& name, int32_t textLine);

    String m_sName;
    List<Line> m_lLines;
    String m_sLine;
    int32_t m_nLineNumber;
    int32_t m_nTextLine;
    List<String> m_lTokens;
};

} // namespace TVK

#endif

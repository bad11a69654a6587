#ifndef DRAVONIK_SCRIPTLINEREADER_H
#define DRAVONIK_SCRIPTLINEREADER_H

#include "tvk2/str.h"
#include "tvk2/tokenfilereader.h"

#include <cstdint>

// A token-file reader of one named game script that words its errors the way
// the scripts' authors read them: every failure starts with the script's
// kind, its quoted name and the current line as an editor numbers it, as in
// "case script \"case01.txt\" line 7: ". Owned by its creator, usually the
// reader of one format.
class ScriptLineReader : public TVK::TokenFileReader {
public:
    // kind names the format in errors ("case script", "case list").
    ScriptLineReader(const TVK::String& text, const TVK::String& fileName, const char* kind);

    // The lead of an error on the current line.
    TVK::String where() const;
    // Throws FatalErrorException with where() before problem.
    [[noreturn]] void fail(const TVK::String& problem) const;
    // The same for a line read earlier, as getTextLine gave it.
    [[noreturn]] void failAt(int32_t line, const TVK::String& problem) const;
    // A keyword the format does not know: a misspelt or cut-off word would
    // otherwise drop its line without a word.
    [[noreturn]] void failUnknownKeyword() const;

    // Token i; past the last token the list's own index error.
    TVK::String token(int32_t i) const { return getTokens().at(i); }

    // The rest of the line from token i, which must hold a text: a line cut
    // after its key would leave a label or a speech empty.
    TVK::String textFrom(int32_t i) const;

    // A line of fewer than count tokens fails by its first missing token,
    // as the list's index error names it; what says what the keyword needs.
    void needTokens(int32_t count, const char* what) const;

    // Token i as a whole number (an optional sign, then digits) or as any
    // number. A missing token fails as "\"<keyword>\" needs a number", any
    // other text as "\"<keyword>\": expected a whole number[ for <what>],
    // found ...". An empty keyword stands for the line's first token as
    // written.
    int32_t integerAt(int32_t i, const TVK::String& keyword = TVK::String(), const char* what = nullptr) const;
    float floatAt(int32_t i, const TVK::String& keyword = TVK::String()) const;
    // Token i as the base points of a find: a whole number from 0 to
    // Limits::MAX_POINTS; play would otherwise score something else.
    int32_t pointsAt(int32_t i) const;
    // Token i, which must name a row of the puzzle launcher's table (compared
    // lower-cased): a scene would otherwise stop at the puzzle, in play.
    TVK::String puzzleIdAt(int32_t i) const;

private:
    TVK::String numberToken(int32_t i, const TVK::String& keyword) const;
    TVK::String keywordOr(const TVK::String& keyword) const;

    TVK::String m_sFileName;
    const char* m_sKind;
};

#endif

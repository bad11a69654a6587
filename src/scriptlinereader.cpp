/*
 * Checks and converts the tokens of one script line on top of TVK::TokenFileReader. Every missing
 * or malformed token ends the load with a TVK::FatalErrorException whose message starts with the
 * kind, the file name and the line. The number getters first go through numberToken, and they name
 * the line's keyword, or a keyword the caller gives, in their messages.
 */
#include "scriptlinereader.h"

#include "dvlimits.h"
#include "puzzlelauncher.h"

#include "helpers.h"

#include "tvk2/error.h"

#include <cstdlib>

ScriptLineReader::ScriptLineReader(const TVK::String& text, const TVK::String& fileName, const char* kind)
    : TVK::TokenFileReader(text, fileName), m_sFileName(fileName), m_sKind(kind)
{
}

TVK::String ScriptLineReader::where() const
{
    // After the last line of a text without lines, its first.
    const int32_t line = getTextLine() > 0 ? getTextLine() : 1;
    return TVK::String::format("%s \"%s\" line %d: ", m_sKind, m_sFileName.c_str(), line);
}

void ScriptLineReader::fail(const TVK::String& problem) const
{
    TVK_THROW(TVK::FatalErrorException, where() + problem);
}

// Same prefix as where, but with a line the caller gives instead of the reader's current one.
void ScriptLineReader::failAt(int32_t line, const TVK::String& problem) const
{
    TVK_THROW(TVK::FatalErrorException,
              TVK::String::format("%s \"%s\" line %d: ", m_sKind, m_sFileName.c_str(), line) + problem);
}

void ScriptLineReader::failUnknownKeyword() const
{
    fail(TVK::String::format("unknown keyword \"%s\"", token(0).c_str()));
}

TVK::String ScriptLineReader::textFrom(int32_t i) const
{
    // Token i must exist: for a line holding only its keyword and i = 1, this fails.
    if (getTokens().size() <= i)
        fail(TVK::String::format("\"%s\" needs a text", token(0).c_str()));
    return getRest(i);
}

void ScriptLineReader::needTokens(int32_t count, const char* what) const
{
    const int32_t have = getTokens().size();
    if (have < count)
        fail(TVK::String::format("\"%s\" needs %s: List index out of range : %d (have %d)", token(0).c_str(), what,
                                 have, have));
}

int32_t ScriptLineReader::integerAt(int32_t i, const TVK::String& keyword, const char* what) const
{
    const TVK::String text = numberToken(i, keyword);
    const char* p = text.c_str();
    // One optional sign, then one or more digits only: "-12" passes, while "+", "1.5" and "12a"
    // fail. The checked text then goes to parseDecimal.
    if (*p == '-' || *p == '+')
        ++p;
    bool digits = *p != '\0';
    for (; *p; ++p)
        digits = digits && *p >= '0' && *p <= '9';
    if (!digits) {
        const TVK::String purpose = what ? TVK::String::format(" for %s", what) : TVK::String();
        fail(TVK::String::format("\"%s\": expected a whole number%s, found \"%s\"", keywordOr(keyword).c_str(),
                                 purpose.c_str(), text.c_str()));
    }
    return parseDecimal(text.c_str());
}

float ScriptLineReader::floatAt(int32_t i, const TVK::String& keyword) const
{
    const TVK::String text = numberToken(i, keyword);
    char* end = nullptr;
    // strtod only checks that the whole token is a number, accepting "2.5" but not "2.5x". The
    // value returned comes from parseFloat.
    strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0')
        fail(TVK::String::format("\"%s\": expected a number, found \"%s\"", keywordOr(keyword).c_str(), text.c_str()));
    return parseFloat(text);
}

int32_t ScriptLineReader::pointsAt(int32_t i) const
{
    const int32_t points = integerAt(i, TVK::String(), "the points");
    // Both 0 and Limits::MAX_POINTS are accepted.
    if (points < 0 || points > Limits::MAX_POINTS)
        fail(TVK::String::format("\"%s\": the points %s are outside 0 to %d", token(0).c_str(), token(i).c_str(),
                                 Limits::MAX_POINTS));
    return points;
}

TVK::String ScriptLineReader::puzzleIdAt(int32_t i) const
{
    const TVK::String id = token(i);
    // The lookup is lower-cased, so the table matches in any case, but the id is returned as
    // written. A row without a make function counts as missing.
    const PuzzleLaunch* row = findPuzzleLaunch(id.toLower().c_str());
    if (!row || !row->make)
        fail(TVK::String::format("\"%s\": no puzzle \"%s\" in the launch table", token(0).c_str(), id.c_str()));
    return id;
}

TVK::String ScriptLineReader::numberToken(int32_t i, const TVK::String& keyword) const
{
    if (i >= getTokens().size())
        fail(TVK::String::format("\"%s\" needs a number", keywordOr(keyword).c_str()));
    return token(i);
}

TVK::String ScriptLineReader::keywordOr(const TVK::String& keyword) const
{
    // An empty keyword stands for the line's first token.
    return keyword.isEmpty() ? token(0) : keyword;
}

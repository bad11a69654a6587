// Grammar of a token file:
//   file    := { line ( CR LF | LF | CR ) } [ line ]
//   line    := [ blanks ] [ token { blanks token } ] [ blanks ] [ "#" any text ]
//   blanks  := ( " " | TAB ) { " " | TAB }
//   token   := any bytes but blank, TAB, CR, LF, "#" and NUL
// Lines of any length; no quoting and no escapes.

#include "tvk2/tokenfilereader.h"

#include "tvk2/error.h"
#include "tvk2/stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace TVK {

namespace {

// Reading in pieces means a stream that lies about its size cannot make us
// allocate more than it really delivers.
const int32_t READ_CHUNK = 65536;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

TokenFileReader::TokenFileReader(Stream* pFile, const String& name)
    : m_sName(name), m_nLineNumber(0), m_nTextLine(0)
{
    TVK_TRACE();
    TVK_ASSERT(pFile);
    const int32_t size = pFile->getSize() - pFile->tell();
    if (size < 0)
        TVK_THROWF(BadStreamFormatException, "TokenFileReader : stream position %d past its size %d",
                   pFile->tell(), pFile->getSize());
    std::string text;
    while (static_cast<int32_t>(text.size()) < size) {
        const int32_t done = static_cast<int32_t>(text.size());
        const int32_t want = std::min(READ_CHUNK, size - done);
        text.resize(done + want);
        const int32_t got = pFile->read(want, &text[done]);
        if (got <= 0)
            TVK_THROWF(BadStreamFormatException, "TokenFileReader : stream ended after %d of %d bytes",
                       done, size);
        text.resize(done + std::min(got, want));
    }
    checkText(text.data(), static_cast<int32_t>(text.size()), m_sName);
    parse(text.c_str());
}

TokenFileReader::TokenFileReader(const char* sChunk, const String& name)
    : m_sName(name), m_nLineNumber(0), m_nTextLine(0)
{
    TVK_TRACE();
    TVK_ASSERT(sChunk);
    parse(sChunk);
}

TokenFileReader::TokenFileReader(const String& text, const String& name)
    : m_sName(name), m_nLineNumber(0), m_nTextLine(0)
{
    TVK_TRACE();
    parse(text.c_str());
}

TokenFileReader::~TokenFileReader()
{
    TVK_TRACE();
}

void TokenFileReader::checkText(const char* data, int32_t size, const String& name)
{
    TVK_TRACE();
    TVK_ASSERT(data || size == 0);
    const char* nul = size > 0 ? static_cast<const char*>(memchr(data, 0, size)) : nullptr;
    if (!nul)
        return;
    // Counted as parse counts text lines: CR LF, LF and CR each end one.
    int32_t textLine = 1;
    for (const char* p = data; p < nul; ++p) {
        if (*p == '\n' || (*p == '\r' && (p + 1 == nul || p[1] != '\n')))
            ++textLine;
    }
    TVK_THROWF(BadStreamFormatException, "%sNUL byte at offset %d, not a text file",
               where("TokenFileReader", name, textLine).c_str(), static_cast<int32_t>(nul - data));
}

String TokenFileReader::where(const char* operation, const String& name, int32_t textLine)
{
    TVK_TRACE();
    if (name.isEmpty())
        return String::format("%s : line %d: ", operation, textLine);
    return String::format("\"%s\" line %d: ", name.c_str(), textLine);
}

void TokenFileReader::parse(const char* text)
{
    TVK_TRACE();
    // Runs of line ends give no line and no number (the number is the index
    // among non-empty pieces); the text line counts CR LF as one line end.
    int32_t piece = 0;
    int32_t textLine = 1;
    const char* p = text;
    while (*p) {
        if (isLineEnd(*p)) {
            if (*p == '\r' && p[1] == '\n')
                ++p;
            ++p;
            ++textLine;
            continue;
        }
        const char* start = p;
        while (*p && !isLineEnd(*p) && *p != '#')
            ++p;
        const String content = String(start, static_cast<int32_t>(p - start)).trim();
        while (*p && !isLineEnd(*p))
            ++p;
        if (!content.isEmpty())
            m_lLines.append(Line{ content, piece, textLine });
        ++piece;
    }
    m_sLine = "";
    m_nLineNumber = 0;
    m_nTextLine = 0;
}

bool TokenFileReader::atEnd() const
{
    TVK_TRACE();
    return m_lLines.isEmpty();
}

bool TokenFileReader::nextLine()
{
    TVK_TRACE();
    if (m_lLines.isEmpty()) {
        m_sLine = "";
        m_lTokens.clear();
        return false;
    }
    const Line line = m_lLines.takeFirst();
    m_sLine = line.text;
    m_nLineNumber = line.number;
    m_nTextLine = line.textLine;
    m_sLine.split(m_lTokens, " \t");
    return true;
}

String TokenFileReader::getRest(int32_t i) const
{
    TVK_TRACE();
    TVK_ASSERT(i >= 0);
    String rest;
    for (int32_t n = i; n < m_lTokens.size(); ++n) {
        if (n > i)
            rest += ' ';
        rest += m_lTokens.at(n);
    }
    return rest;
}

Hash<String, String>* TokenFileReader::readHash()
{
    TVK_TRACE();
    std::unique_ptr<Hash<String, String>> table(new Hash<String, String>(97));
    while (nextLine()) {
        if (m_lTokens.size() < 2)
            TVK_THROWF(FatalErrorException, "%sexpected a key and a value, found \"%s\"",
                       where("TokenFileReader::readHash", m_sName, m_nTextLine).c_str(), m_sLine.c_str());
        table->set(m_lTokens.at(0), m_lTokens.at(1));
    }
    return table.release();
}

} // namespace TVK

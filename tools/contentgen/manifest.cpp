/*
 * Reads content manifests into Entry records and gives typed access to their KEY=VALUE fields,
 * with errors that name the file and line. readManifest joins backslash-continued physical lines
 * into one logical line, splits it with tokenize, and turns the first two tokens into kind and
 * name and the rest into words or values. Every Entry accessor reads the values map through str or
 * has, and every failure goes through fail, so each message points at the physical line where the
 * entry began.
 */
#include "manifest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string where(const std::string& file, int line)
{
    return file + " line " + std::to_string(line) + ": ";
}

// Splits one logical line into tokens; quotes group, "#" outside quotes ends.
std::vector<std::string> tokenize(const std::string& text, const std::string& file, int line)
{
    std::vector<std::string> tokens;
    std::string token;
    // inToken records that a token has begun, so a quoted "" still yields an empty token, and a
    // "#" inside a token, as in a#b, stays part of it.
    bool inToken = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Escapes only work inside quotes: the next character is taken literally, and a
            // backslash that ends the text is kept as is.
            if (c == '\\' && i + 1 < text.size()) {
                token += text[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                token += c;
            }
            continue;
        }
        // A quote can open in the middle of a token, so key="a b" becomes the single token key=a
        // b.
        if (c == '"') {
            quoted = true;
            inToken = true;
        } else if (c == '#' && !inToken) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inToken)
                tokens.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (quoted)
        throw ManifestError(where(file, line) + "a quote is not closed");
    if (inToken)
        tokens.push_back(token);
    return tokens;
}

}  // namespace

std::string Entry::str(const std::string& key) const
{
    auto it = values.find(key);
    if (it == values.end())
        fail("expected " + key + "=... for " + kind + " \"" + name + "\"");
    return it->second;
}

std::string Entry::str(const std::string& key, const std::string& fallback) const
{
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

double Entry::num(const std::string& key) const
{
    const std::string text = str(key);
    char* end = nullptr;
    // strtod must consume the whole text: "12px" fails because end stops at "p", and an empty
    // value fails even though strtod would return 0.
    const double value = strtod(text.c_str(), &end);
    if (text.empty() || *end)
        fail("expected a number after " + key + "=, found \"" + text + "\"");
    return value;
}

double Entry::num(const std::string& key, double fallback) const
{
    // Only a missing key takes the fallback; a value that is present but malformed still throws.
    return has(key) ? num(key) : fallback;
}

std::vector<std::string> Entry::list(const std::string& key) const
{
    std::vector<std::string> parts;
    std::string part;
    // getline keeps inner empty parts but drops a trailing one: "a,,b" gives three parts, "a,"
    // gives one, and an empty value gives none.
    std::istringstream in(str(key));
    while (std::getline(in, part, ','))
        parts.push_back(part);
    return parts;
}

void Entry::colour(const std::string& key, double rgba[4]) const
{
    if (!parseColour(str(key), rgba))
        fail("expected a colour RRGGBB or RRGGBBAA after " + key + "=, found \"" + str(key) + "\"");
}

void Entry::colour(const std::string& key, const char* fallback, double rgba[4]) const
{
    if (has(key))
        colour(key, rgba);
    else
        parseColour(fallback, rgba);
}

void Entry::fail(const std::string& what) const
{
    throw ManifestError(where(file, line) + what);
}

bool parseColour(const std::string& text, double rgba[4])
{
    // Length and digits are checked first, so strtoul sees only hex; eight digits fit because
    // unsigned long holds at least 32 bits.
    if (text.size() != 6 && text.size() != 8)
        return false;
    for (char c : text)
        if (!isxdigit(static_cast<unsigned char>(c)))
            return false;
    const unsigned long value = strtoul(text.c_str(), nullptr, 16);
    const bool alpha = text.size() == 8;
    // With alpha, the colour bytes sit one byte higher: "ff800080" gives r = 1, g = 128/255 ≈
    // 0.502, b = 0 and a ≈ 0.502, while "ff8000" gives the same colour with a = 1.
    const int shift = alpha ? 8 : 0;
    rgba[0] = ((value >> (16 + shift)) & 0xff) / 255.0;
    rgba[1] = ((value >> (8 + shift)) & 0xff) / 255.0;
    rgba[2] = ((value >> shift) & 0xff) / 255.0;
    rgba[3] = alpha ? (value & 0xff) / 255.0 : 1.0;
    return true;
}

std::vector<Entry> readManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw ManifestError(path + ": cannot be read");
    std::vector<Entry> entries;
    std::string raw;
    std::string logical;
    int lineNo = 0;
    int firstLine = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // firstLine is set only when a new logical line starts, so errors name the first physical
        // line of a continued entry.
        if (logical.empty())
            firstLine = lineNo;
        // The CR is stripped before the backslash test, so continuations also work in files with
        // CRLF line ends.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (!raw.empty() && raw.back() == '\\') {
            // The backslash becomes a space, so the last token of one line and the first token of
            // the next stay separate.
            logical += raw.substr(0, raw.size() - 1) + " ";
            continue;
        }
        logical += raw;
        const std::vector<std::string> tokens = tokenize(logical, path, firstLine);
        logical.clear();
        if (tokens.empty())
            continue;
        if (tokens.size() < 2)
            throw ManifestError(where(path, firstLine) + "expected KIND NAME, found only \"" + tokens[0] + "\"");
        Entry entry;
        entry.file = path;
        entry.line = firstLine;
        entry.kind = tokens[0];
        entry.name = tokens[1];
        for (size_t i = 2; i < tokens.size(); ++i) {
            const size_t eq = tokens[i].find('=');
            // A token that starts with "=" has no key and is kept as a word; a repeated key
            // overwrites the earlier value.
            if (eq == std::string::npos || eq == 0)
                entry.words.push_back(tokens[i]);
            else
                entry.values[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
        }
        entries.push_back(entry);
    }
    return entries;
}

Box Entry::box(const std::string& key) const
{
    std::istringstream in(str(key));
    Box b;
    char sep;
    // The separators are read as any single character and are not checked, so "1,2,3,4" parses
    // like "1:2:3:4"; text after the fourth number is ignored.
    if (!(in >> b.l >> sep >> b.t >> sep >> b.r >> sep >> b.b))
        fail(key + " must be L:T:R:B");
    return b;
}

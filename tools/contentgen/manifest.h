// The line format of the content manifests (".pics", ".sounds", ".fonts"):
//
//   KIND NAME [KEY=VALUE | WORD]...     # comment
//
// Tokens are split at blanks; a token may be quoted ("a b", with backslash
// escapes), also after the "=" of KEY=VALUE. "#" outside quotes starts a
// comment. A line ending in a backslash continues on the next.
#ifndef CONTENTGEN_MANIFEST_H
#define CONTENTGEN_MANIFEST_H

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One manifest line. Accessors throw ManifestError naming the file and line.
// A rectangle of picture pixels: left, top, right, bottom.
struct Box {
    double l, t, r, b;
};

struct Entry {
    std::string file;
    int line = 0;
    std::string kind;
    std::string name;
    std::vector<std::string> words;                 // tokens without "="
    std::map<std::string, std::string> values;      // KEY=VALUE tokens

    bool has(const std::string& key) const { return values.count(key) != 0; }
    std::string str(const std::string& key) const;
    std::string str(const std::string& key, const std::string& fallback) const;
    double num(const std::string& key) const;
    double num(const std::string& key, double fallback) const;
    int integer(const std::string& key) const { return static_cast<int>(num(key)); }
    int integer(const std::string& key, int fallback) const { return static_cast<int>(num(key, fallback)); }
    // "a,b,c" split at commas (empty parts kept).
    std::vector<std::string> list(const std::string& key) const;
    // A colour written RRGGBB or RRGGBBAA, as 0..1 components.
    void colour(const std::string& key, double rgba[4]) const;
    void colour(const std::string& key, const char* fallback, double rgba[4]) const;
    // A rectangle written L:T:R:B.
    Box box(const std::string& key) const;
    // "file line N: what" for errors about this entry.
    [[noreturn]] void fail(const std::string& what) const;
};

class ManifestError : public std::runtime_error {
public:
    explicit ManifestError(const std::string& what) : std::runtime_error(what) {}
};

// Every entry of the file, in order. ManifestError on a bad line.
std::vector<Entry> readManifest(const std::string& path);

// Parses a colour written RRGGBB or RRGGBBAA; false when it is not one.
bool parseColour(const std::string& text, double rgba[4]);

#endif

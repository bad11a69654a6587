#ifndef TVK2_STR_H
#define TVK2_STR_H

#include "tvk2/error.h"

#include <cstdarg>
#include <cstdint>

// TVK::String: the text type of every interface. An 8-bit, NUL-ended byte
// string with value semantics; its length is the position of the first NUL,
// so binary data goes through escapeBinary first. Screen texts are UTF-8 and
// the utf8* operations count code points. Bytes compare as unsigned.
//
// Positions and counts are clamped to the text: a bad position from a script
// gives an edge result, never a read outside the buffer.

namespace TVK {

template <class T> class List;
class MemStream;

class String {
public:
    String();
    String(const char* text);
    String(const char* text, int32_t n);
    explicit String(char c);
    String(const String& other);
    ~String();

    String& operator=(const String& other);
    String& operator=(const char* text);
    String& operator=(char c);

    // Makes room for at least n bytes and EMPTIES the string.
    void reserve(int32_t n);
    void assign(const char* text);
    void assign(const char* text, int32_t n);

    String& append(const char* text);
    String& append(const String& other) { return append(other.m_pData); }
    String& operator+=(const char* text) { return append(text); }
    String& operator+=(const String& other) { return append(other.m_pData); }
    String& operator+=(char c);

    const char* c_str() const { return m_pData; }
    int32_t length() const;
    bool isEmpty() const { return m_pData[0] == 0; }
    // Bytes allocated for the text, NUL included.
    int32_t getCapacity() const { return m_nCapacity; }

    // Pointer to the byte at i; a negative i counts from the end.
    const char* charAt(int32_t i) const;
    int32_t toInt() const;
    float toFloat() const;

    bool operator==(const String& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const String& other) const;
    bool operator<=(const String& other) const;
    bool operator>(const String& other) const;
    bool operator>=(const String& other) const;
    bool operator<(const char* text) const;
    bool operator<=(const char* text) const;
    bool operator>(const char* text) const;
    bool operator>=(const char* text) const;

    // Byte positions; -1 when not found.
    int32_t find(const char* text, int32_t start = 0) const;
    int32_t findChar(char c, int32_t start = 0) const;
    int32_t rfindChar(char c) const;
    int32_t findFirstOf(const char* set, int32_t start = 0) const;

    String left(int32_t n) const;
    String right(int32_t n) const;
    String mid(int32_t start, int32_t end) const;   // end inclusive
    String mid(int32_t start) const;
    String toUpper() const;
    String toLower() const;
    String trimLeft() const;
    String trimRight() const;
    String trim() const;
    String replaceFirst(const char* from, const char* to) const;
    String replaceAll(const char* from, const char* to) const;

    // printf-style through one shared 4096-byte buffer: results longer than
    // 4095 characters are cut. Not re-entrant.
    static String format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static String vformat(const char* fmt, va_list args);
    int32_t sprintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    static String formatNumber(int32_t value, const char* separator);

    // Tokens between runs of delimiters; an end byte closes the token it
    // ends and stays attached to it. No empty tokens.
    List<String> split(const char* delimiters = " ", const char* ends = "") const;
    // The same, into out (emptied first).
    void split(List<String>& out, const char* delimiters = " ", const char* ends = "") const;

    int32_t utf8Length() const;
    const char* utf8Pointer(int32_t n) const;
    String utf8Left(int32_t n) const;
    String utf8Right(int32_t n) const;
    String utf8Mid(int32_t start) const;
    String utf8Mid(int32_t start, int32_t end) const;   // end inclusive
    static String fromCodepoint(uint32_t codepoint);

    // 0x00 -> 01 01, 0x01 -> 01 02, other bytes unchanged: no NUL in the result.
    static String escapeBinary(const void* bytes, int32_t n);
    // The decoded bytes in a new write-mode stream that the caller owns.
    static MemStream* unescapeBinary(const String& text);

private:
    char* m_pData;
    int32_t m_nCapacity;
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
bool operator==(const char* a, const String& b);
bool operator!=(const char* a, const String& b);

inline const char* toText(const String& text) { return text.c_str(); }

} // namespace TVK

#endif

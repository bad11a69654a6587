/*
 * Implements a heap-backed string whose buffer always holds a NUL-terminated text, and whose
 * length is found by strlen on every call, so a NUL written inside the text shortens it.
 * m_nCapacity is the buffer size in bytes. reserve and assign reallocate only when that is too
 * small, and reserve also empties the text. Slicing, trimming and replacing build new strings from
 * byte ranges through the (text, n) constructor, which stops at the first NUL within n bytes. The
 * utf8 methods walk code points from the start of the text on each call, while format, vformat and
 * sprintf print into a per-thread 4096-byte buffer.
 */
#include "tvk2/str.h"

#include "tvk2/list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace TVK {

namespace {

const int32_t DEFAULT_RESERVE = 32;
const int32_t FORMAT_BUFFER_SIZE = 4096;

// Shared by format, vformat and sprintf; the result is copied out at once.
// One per thread: a movie is parsed on a worker while the game formats.
thread_local char s_formatBuffer[FORMAT_BUFFER_SIZE];

// Room for n bytes plus the closing NUL, rounded to the next multiple of 4.
int32_t allocationSize(int32_t n)
{
    // For n = 5, 6 or 7 the result is 8, while n = 8 gives 12, so an exact multiple of 4 still
    // gains a whole extra word.
    return n + 4 - (n & 3);
}

const char* orEmpty(const char* text)
{
    // Lets the comparison and search methods treat a null argument as the empty text.
    return text ? text : "";
}

bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int32_t clampPosition(int32_t pos, int32_t length)
{
    // Used both for start offsets and for counts, so an offset past the end points at the closing
    // NUL and yields an empty result.
    return pos < 0 ? 0 : (pos > length ? length : pos);
}

// Byte length of the code point whose lead byte is c. Stray continuation
// bytes and invalid leads count as one byte so that the walk always advances.
int32_t utf8SequenceLength(unsigned char c)
{
    if (c >= 0xC0 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF7)
        return 4;
    return 1;
}

// Steps over one code point, stopping at the NUL of a truncated sequence.
const char* utf8Next(const char* p)
{
    int32_t n = utf8SequenceLength(static_cast<unsigned char>(*p));
    ++p;
    // For the lead byte 0xE2, n is 3 and the loop advances twice more; the trailing bytes are not
    // checked to be continuation bytes.
    while (--n > 0 && *p)
        ++p;
    return p;
}

} // namespace

// A capacity of -1 makes the first reserve allocate even for a request of 0, so m_pData is
// non-null after every constructor.
String::String() : m_pData(nullptr), m_nCapacity(-1)
{
    reserve(DEFAULT_RESERVE);
}

String::String(const char* text) : m_pData(nullptr), m_nCapacity(-1)
{
    assign(text);
}

String::String(const char* text, int32_t n) : m_pData(nullptr), m_nCapacity(-1)
{
    // A null text gives an empty string; otherwise n caps the bytes copied, and copying also stops
    // at the first NUL of text.
    if (text)
        assign(text, n);
    else
        reserve(DEFAULT_RESERVE);
}

String::String(char c) : m_pData(nullptr), m_nCapacity(-1)
{
    // A zero char makes an empty string, since the copy stops at the first NUL.
    const char text[2] = { c, 0 };
    assign(text);
}

String::String(const String& other) : m_pData(nullptr), m_nCapacity(-1)
{
    // Copies only up to other's first NUL, into a fresh buffer sized to that text rather than to
    // other's capacity.
    assign(other.m_pData);
}

String::~String()
{
    delete[] m_pData;
}

String& String::operator=(const String& other)
{
    // Self-assignment returns at once, since assign skips a text equal to its own buffer.
    assign(other.m_pData);
    return *this;
}

String& String::operator=(const char* text)
{
    assign(text);
    return *this;
}

String& String::operator=(char c)
{
    const char text[2] = { c, 0 };
    assign(text);
    return *this;
}

// Frees the old buffer without copying, so the text is lost; when the capacity already suffices
// the buffer is kept but still cut to empty by the NUL at index 0.
void String::reserve(int32_t n)
{
    if (n < 0)
        n = 0;
    if (m_nCapacity < n) {
        delete[] m_pData;
        m_nCapacity = allocationSize(n);
        m_pData = new char[m_nCapacity];
    }
    m_pData[0] = 0;
}

void String::assign(const char* text)
{
    if (!text) {
        reserve(DEFAULT_RESERVE);
        return;
    }
    // Assigning the string's own text is a no-op; a pointer elsewhere inside the buffer goes
    // through the copy-and-swap path below.
    if (text == m_pData)
        return;
    // The +1 counts the NUL, so reserve gets room for the whole text while strnlen still copies
    // only strlen(text) bytes.
    assign(text, static_cast<int32_t>(strlen(text)) + 1);
}

void String::assign(const char* text, int32_t n)
{
    if (!text) {
        reserve(DEFAULT_RESERVE);
        return;
    }
    if (n < 0)
        n = 0;
    // A text inside our own buffer would be freed or overwritten by reserve.
    if (m_pData && text >= m_pData && text < m_pData + m_nCapacity) {
        // copy owns a fresh buffer; after the swap its destructor frees our old one, so text stays
        // readable until the copy is made.
        String copy(text, n);
        std::swap(m_pData, copy.m_pData);
        std::swap(m_nCapacity, copy.m_nCapacity);
        return;
    }
    // count is at most n, and reserve(n) yields at least n + 1 bytes, so the NUL at count always
    // fits.
    const size_t count = strnlen(text, static_cast<size_t>(n));
    reserve(n);
    memcpy(m_pData, text, count);
    m_pData[count] = 0;
}

String& String::append(const char* text)
{
    if (!text || !*text)
        return *this;
    const int32_t oldLength = length();
    const int32_t addLength = static_cast<int32_t>(strlen(text));
    const int32_t needed = oldLength + addLength + 1;
    // Unlike reserve, this growth path keeps the existing text, copying it into the larger buffer
    // before the new part.
    if (needed > m_nCapacity) {
        const int32_t capacity = allocationSize(needed);
        char* data = new char[capacity];
        memcpy(data, m_pData, oldLength);
        // text may lie in the old buffer: free it only after the copy.
        memcpy(data + oldLength, text, addLength);
        delete[] m_pData;
        m_pData = data;
        m_nCapacity = capacity;
    } else {
        // memmove because text may point into this buffer and overlap the destination.
        memmove(m_pData + oldLength, text, addLength);
    }
    m_pData[oldLength + addLength] = 0;
    return *this;
}

String& String::operator+=(char c)
{
    const char text[2] = { c, 0 };
    return append(text);
}

int32_t String::length() const
{
    return static_cast<int32_t>(strlen(m_pData));
}

const char* String::charAt(int32_t i) const
{
    // A negative index counts from the end: in "hello", -1 points at "o", and -10 is clamped to
    // the first byte.
    const int32_t len = length();
    if (i < 0)
        i += len;
    return m_pData + clampPosition(i, len);
}

int32_t String::toInt() const
{
    // atoi and atof read a leading number and give 0 when there is none.
    return atoi(m_pData);
}

float String::toFloat() const
{
    return static_cast<float>(atof(m_pData));
}

bool String::operator==(const String& other) const
{
    return strcmp(m_pData, other.m_pData) == 0;
}

bool String::operator==(const char* text) const
{
    return strcmp(m_pData, orEmpty(text)) == 0;
}

// Orderings follow strcmp, so they compare byte values, not case-folded or locale text.
bool String::operator<(const String& other) const { return strcmp(m_pData, other.m_pData) < 0; }
bool String::operator<=(const String& other) const { return strcmp(m_pData, other.m_pData) <= 0; }
bool String::operator>(const String& other) const { return strcmp(m_pData, other.m_pData) > 0; }
bool String::operator>=(const String& other) const { return strcmp(m_pData, other.m_pData) >= 0; }
bool String::operator<(const char* text) const { return strcmp(m_pData, orEmpty(text)) < 0; }
bool String::operator<=(const char* text) const { return strcmp(m_pData, orEmpty(text)) <= 0; }
bool String::operator>(const char* text) const { return strcmp(m_pData, orEmpty(text)) > 0; }
bool String::operator>=(const char* text) const { return strcmp(m_pData, orEmpty(text)) >= 0; }

int32_t String::find(const char* text, int32_t start) const
{
    // The result is an offset from the start of the whole string, not from start; an empty or null
    // text matches at the clamped start itself.
    const char* from = m_pData + clampPosition(start, length());
    const char* hit = strstr(from, orEmpty(text));
    return hit ? static_cast<int32_t>(hit - m_pData) : -1;
}

int32_t String::findChar(char c, int32_t start) const
{
    const char* from = m_pData + clampPosition(start, length());
    const char* hit = strchr(from, c);
    return hit ? static_cast<int32_t>(hit - m_pData) : -1;
}

int32_t String::rfindChar(char c) const
{
    // Searches the whole string from its end and takes no start offset.
    const char* hit = strrchr(m_pData, c);
    return hit ? static_cast<int32_t>(hit - m_pData) : -1;
}

int32_t String::findFirstOf(const char* set, int32_t start) const
{
    const char* from = m_pData + clampPosition(start, length());
    // A null or empty set never matches, so the result is then -1.
    const char* hit = strpbrk(from, orEmpty(set));
    return hit ? static_cast<int32_t>(hit - m_pData) : -1;
}

String String::left(int32_t n) const
{
    const int32_t len = length();
    // A negative n keeps all but the last -n bytes: "hello".left(-2) is "hel".
    if (n < 0)
        n += len;
    return String(m_pData, clampPosition(n, len));
}

String String::right(int32_t n) const
{
    const int32_t len = length();
    if (n <= 0)
        return String();
    // "hello".right(2) starts at offset 5 - 2 = 3 and gives "lo"; n beyond the length gives the
    // whole text.
    return String(m_pData + len - clampPosition(n, len));
}

String String::mid(int32_t start, int32_t end) const
{
    const int32_t len = length();
    start = clampPosition(start, len);
    // end is inclusive: "hello".mid(1, 3) copies 3 - 1 + 1 = 3 bytes, "ell"; an end past the text
    // is pulled back to the last byte.
    if (end >= len)
        end = len - 1;
    if (end < start)
        return String();
    return String(m_pData + start, end - start + 1);
}

String String::mid(int32_t start) const
{
    // Takes everything from start on; a start past the end yields an empty string.
    return String(m_pData + clampPosition(start, length()));
}

String String::toUpper() const
{
    // Only ASCII letters change; other bytes, including those of UTF-8 sequences, are left as they
    // are.
    String result(*this);
    for (char* p = result.m_pData; *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
    return result;
}

String String::toLower() const
{
    String result(*this);
    for (char* p = result.m_pData; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    }
    return result;
}

String String::trimLeft() const
{
    const char* p = m_pData;
    while (*p && isBlank(static_cast<unsigned char>(*p)))
        ++p;
    // An all-blank text comes back unchanged.
    return String(*p ? p : m_pData);
}

String String::trimRight() const
{
    int32_t end = length();
    // Walks back from the end over blanks; the (text, n) constructor then copies the first end
    // bytes.
    while (end > 0 && isBlank(static_cast<unsigned char>(m_pData[end - 1])))
        --end;
    return String(m_pData, end);
}

String String::trim() const
{
    return trimLeft().trimRight();
}

String String::replaceFirst(const char* from, const char* to) const
{
    // Only the first match is replaced; an empty or null pattern, or no match, returns a copy, and
    // a null to inserts nothing since append ignores null.
    if (!from || !*from)
        return *this;
    const char* hit = strstr(m_pData, from);
    if (!hit)
        return *this;
    String result(m_pData, static_cast<int32_t>(hit - m_pData));
    result.append(to);
    result.append(hit + strlen(from));
    return result;
}

String String::replaceAll(const char* from, const char* to) const
{
    // An empty pattern matches everywhere without advancing.
    if (!from || !*from)
        return *this;
    to = orEmpty(to);
    const size_t fromLength = strlen(from);
    const size_t toLength = strlen(to);

    // First pass: each match changes the length by toLength - fromLength, so the buffer is
    // reserved once; matches do not overlap, so "aa" is counted once in "aaa".
    size_t resultLength = strlen(m_pData);
    for (const char* p = strstr(m_pData, from); p; p = strstr(p + fromLength, from))
        resultLength = resultLength - fromLength + toLength;

    String result;
    result.reserve(static_cast<int32_t>(resultLength) + 1);
    char* out = result.m_pData;
    const char* in = m_pData;
    // Second pass copies the text between matches and the replacement straight into the reserved
    // buffer; strcpy then adds the tail after the last match with its NUL.
    for (const char* hit = strstr(in, from); hit; hit = strstr(in, from)) {
        memcpy(out, in, hit - in);
        out += hit - in;
        memcpy(out, to, toLength);
        out += toLength;
        in = hit + fromLength;
    }
    strcpy(out, in);
    return result;
}

String String::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    String result = vformat(fmt, args);
    va_end(args);
    return result;
}

String String::vformat(const char* fmt, va_list args)
{
    if (!fmt)
        return String();
    // Output longer than 4095 bytes is cut off by vsnprintf.
    vsnprintf(s_formatBuffer, FORMAT_BUFFER_SIZE, fmt, args);
    return String(s_formatBuffer);
}

int32_t String::sprintf(const char* fmt, ...)
{
    // Replaces this string's text with the formatted result and returns its byte length; a null
    // format empties the string and returns 0.
    if (!fmt) {
        reserve(DEFAULT_RESERVE);
        return 0;
    }
    va_list args;
    va_start(args, fmt);
    vsnprintf(s_formatBuffer, FORMAT_BUFFER_SIZE, fmt, args);
    va_end(args);
    assign(s_formatBuffer);
    return length();
}

String String::formatNumber(int32_t value, const char* separator)
{
    // Formatted by the runtime rather than negated, so INT32_MIN is safe.
    char digits[16];
    snprintf(digits, sizeof(digits), "%d", value);
    if (!separator || !*separator)
        return String(digits);

    const char* p = digits;
    String result;
    // The sign is copied first so the digit grouping below sees only digits.
    if (*p == '-') {
        result += '-';
        ++p;
    }
    const int32_t count = static_cast<int32_t>(strlen(p));
    // The first group takes the leftover digits: 1234567 has 7 digits, so groups of 1, 3 and 3
    // give "1,234,567"; 123456 starts with a full group of 3.
    int32_t group = count % 3 ? count % 3 : 3;
    while (*p) {
        String part(p, group);
        result.append(part);
        p += group;
        if (*p)
            result.append(separator);
        group = 3;
    }
    return result;
}

List<String> String::split(const char* delimiters, const char* ends) const
{
    List<String> out;
    split(out, delimiters, ends);
    return out;
}

void String::split(List<String>& out, const char* delimiters, const char* ends) const
{
    // A null delimiter set means a space, and out is cleared before filling.
    if (!delimiters)
        delimiters = " ";
    ends = orEmpty(ends);
    out.clear();
    // strchr finds the NUL of its set, so every test checks *p first.
    const char* p = m_pData;
    while (*p) {
        while (*p && strchr(delimiters, *p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && !strchr(delimiters, *p) && !strchr(ends, *p))
            ++p;
        // An end byte closes its token and is kept as its last byte: with ends ";" the text "a;b"
        // splits into "a;" and "b".
        if (*p && strchr(ends, *p))
            ++p;
        out.append(String(start, static_cast<int32_t>(p - start)));
    }
}

int32_t String::utf8Length() const
{
    int32_t count = 0;
    // Each utf8Next step counts as one code point, so each invalid or stray byte adds one.
    for (const char* p = m_pData; *p; p = utf8Next(p))
        ++count;
    return count;
}

const char* String::utf8Pointer(int32_t n) const
{
    // Gives the address of code point n, or the closing NUL when the text has fewer; a negative n
    // gives the start.
    const char* p = m_pData;
    for (; n > 0 && *p; --n)
        p = utf8Next(p);
    return p;
}

String String::utf8Left(int32_t n) const
{
    // A negative n drops that many code points from the end, as left does for bytes.
    if (n < 0)
        n += utf8Length();
    if (n <= 0)
        return String();
    return String(m_pData, static_cast<int32_t>(utf8Pointer(n) - m_pData));
}

String String::utf8Right(int32_t n) const
{
    if (n <= 0)
        return String();
    const int32_t count = utf8Length();
    // Starts at code point count - n; asking for more than there are returns the whole text.
    return String(utf8Pointer(n >= count ? 0 : count - n));
}

String String::utf8Mid(int32_t start) const
{
    return String(utf8Pointer(start));
}

String String::utf8Mid(int32_t start, int32_t end) const
{
    if (start < 0)
        start = 0;
    if (end < start)
        return String();
    const char* first = utf8Pointer(start);
    // end is an inclusive code point index, so the slice stops before code point end + 1;
    // INT32_MAX skips that walk and takes the rest of the text.
    const char* last = end == INT32_MAX ? first + strlen(first) : utf8Pointer(end + 1);
    return String(first, static_cast<int32_t>(last - first));
}

String String::fromCodepoint(uint32_t codepoint)
{
    // A code point of 0 yields an empty string, since the zero byte ends the text at once.
    char bytes[5] = { 0 };
    if (codepoint < 0x80) {
        bytes[0] = static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (codepoint >> 6));
        bytes[1] = static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint <= 0xFFFF) {
        bytes[0] = static_cast<char>(0xE0 | (codepoint >> 12));
        bytes[1] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        bytes[0] = static_cast<char>(0xF0 | (codepoint >> 18));
        bytes[1] = static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    return String(bytes);
}

String String::escapeBinary(const void* bytes, int32_t n)
{
    if (!bytes || n <= 0)
        return String();
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    // Each 0 or 1 byte becomes the pair 1, byte + 1, so 0 turns into 1 1 and 1 into 1 2; the
    // result holds no NUL, and this count lets one reserve suffice.
    int32_t size = n;
    for (int32_t i = 0; i < n; ++i) {
        if (in[i] <= 1)
            ++size;
    }
    String result;
    result.reserve(size + 1);
    char* out = result.m_pData;
    for (int32_t i = 0; i < n; ++i) {
        if (in[i] <= 1) {
            *out++ = 1;
            *out++ = static_cast<char>(in[i] + 1);
        } else {
            *out++ = static_cast<char>(in[i]);
        }
    }
    *out = 0;
    return result;
}

String operator+(const String& a, const String& b)
{
    // a's text is copied first, then b appended; append ignores a null or empty b.
    String result(a);
    result.append(b);
    return result;
}

String operator+(const String& a, const char* b)
{
    String result(a);
    result.append(b);
    return result;
}

String operator+(const char* a, const String& b)
{
    // A null a gives an empty start, as the const char* constructor does.
    String result(a);
    result.append(b);
    return result;
}

bool operator==(const char* a, const String& b)
{
    // Reuses String::operator==, so a null a compares equal to an empty String.
    return b == a;
}

bool operator!=(const char* a, const String& b)
{
    return !(b == a);
}

} // namespace TVK

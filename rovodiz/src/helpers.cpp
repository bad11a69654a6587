/*
 * Implements the helpers' text codec, number and alignment parsing, the profiling clock and URL
 * opening. encodeText and decodeText map each three bytes to four letters of ALPHABET and back,
 * with alphabetIndex as the reverse lookup, and parseAlignment builds on parseDecimal. The clock
 * keeps two file-level timestamps: resetClock sets both, and printClock measures from each and
 * then moves only the mark. openURL calls the opener installed by setUrlOpener when there is one,
 * and otherwise starts xdg-open through posix_spawnp.
 */
#include "helpers.h"

#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/str.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

// The process environment, handed unchanged to the spawned xdg-open.
extern char** environ;

namespace {

// URL-safe, as the report travels in a query parameter.
const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Both timestamps are zero until resetClock runs, so a printClock before it measures from the
// monotonic clock's own origin.
int64_t s_nClockStart = 0;  // milliseconds on the monotonic clock
int64_t s_nClockMark = 0;
// Null makes openURL fall back to spawnXdgOpen.
UrlOpener s_pUrlOpener = nullptr;

int64_t monotonicMilliseconds()
{
    TVK_TRACE();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds; the part of tv_nsec below a millisecond is dropped, so 2 s and 999999 ns
    // give 2000.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int32_t alphabetIndex(char c)
{
    TVK_TRACE();
    // Linear search over the 64 letters; any other character, the terminating zero included, gives
    // -1, which decodeText rejects.
    for (int32_t i = 0; i < 64; ++i) {
        if (ALPHABET[i] == c)
            return i;
    }
    return -1;
}

void spawnXdgOpen(const TVK::String& url)
{
    TVK_TRACE();
    // A leading '-' would reach xdg-open as an option.
    if (url.isEmpty() || url.c_str()[0] == '-') {
        GameApp::log("G: openURL : refused '%s'\n", url.c_str());
        return;
    }
    char program[] = "xdg-open";
    // posix_spawnp takes non-const argument strings, hence the writable copy of the program name
    // and the cast of the URL; the null ends the argument list.
    char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and reports failure through its return value
    // rather than errno.
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        GameApp::log("G: openURL : cannot start xdg-open [%d]\n", error);
        return;
    }
    // Reaped in the background, so that the handler leaves no zombie and the
    // game does not wait for it.
    std::thread([pid]() {
        int status = 0;
        // Waits again only when a signal interrupted the wait; any other failure ends the thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

TVK::String encodeText(const void* bytes, int32_t length)
{
    TVK_TRACE();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    TVK::String out;
    // Each pass reads up to three bytes and emits four letters, reading missing bytes of the last
    // group as zero. For 0x4D 0x61: 0x4D >> 2 = 19 'T', 0x10 | (0x61 >> 4) = 22 'W', (0x61 << 2) &
    // 0x3F = 4 'E', and 0 'A', giving "TWEA".
    for (int32_t i = 0; i < length; i += 3) {
        const uint8_t b0 = p[i];
        const uint8_t b1 = i + 1 < length ? p[i + 1] : 0;
        const uint8_t b2 = i + 2 < length ? p[i + 2] : 0;
        const char group[5] = {ALPHABET[b0 >> 2], ALPHABET[((b0 << 4) & 0x3F) | (b1 >> 4)],
                               ALPHABET[((b1 << 2) & 0x3F) | (b2 >> 6)], ALPHABET[b2 & 0x3F], 0};
        // The group carries its own terminating zero, so it appends as a C string.
        out += group;
    }
    return out;
}

TVK::SmartPtr<TVK::MemStream> decodeText(const TVK::String& text)
{
    TVK_TRACE();
    const int32_t length = text.length();
    if (length % 4 != 0)
        TVK_THROWF(TVK::BadParmException, "decodeText : length %d is not a multiple of 4", length);
    TVK::SmartPtr<TVK::MemStream> out(new TVK::MemStream());
    const char* s = text.c_str();
    for (int32_t i = 0; i < length; i += 4) {
        int32_t p[4];
        for (int32_t k = 0; k < 4; ++k) {
            p[k] = alphabetIndex(s[i + k]);
            if (p[k] < 0)
                TVK_THROWF(TVK::BadParmException, "decodeText : character 0x%02X at %d is not in the alphabet",
                           static_cast<uint8_t>(s[i + k]), i + k);
        }
        // Reverses encodeText: the four 6-bit values are joined into 24 bits and split into three
        // bytes; the masks and the byte casts keep bits of one value from spilling into the next
        // byte.
        const uint8_t group[3] = {static_cast<uint8_t>((p[0] << 2) | ((p[1] >> 4) & 3)),
                                  static_cast<uint8_t>((p[1] << 4) | ((p[2] >> 2) & 0xF)),
                                  static_cast<uint8_t>((p[2] << 6) | (p[3] & 0x3F))};
        // All three bytes are written even for the last group, so the zero fill added by
        // encodeText comes back.
        out->write(3, group);
    }
    return out;
}

float parseFloat(const TVK::String& text)
{
    TVK_TRACE();
    // Read as double so that values beyond the float range can be limited before the narrowing
    // cast; "1e40" gives 3.0e38.
    const double value = atof(text.c_str());
    if (value > 3.0e38)
        return 3.0e38f;
    if (value < -3.0e38)
        return -3.0e38f;
    return static_cast<float>(value);
}

int32_t truncateToInt(double value)
{
    TVK_TRACE();
    // A NaN is the only value that is unequal to itself.
    if (!(value == value))
        return 0;
    // Both limits are exact in double; 2147483647.5 gives INT32_MAX and -3e9 gives INT32_MIN.
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t parseDecimal(const char* text)
{
    TVK_TRACE();
    if (!text)
        return 0;
    // strtol skips leading blanks and takes an optional sign; long can be wider than 32 bits, so
    // "5000000000" still ends as INT32_MAX through the checks below.
    const long value = strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t parseAlignment(const TVK::String& text, int32_t extent)
{
    TVK_TRACE();
    TVK::String keyword = text;
    int32_t offset = 0;
    // The sign stays in the text handed to parseDecimal: "center+10" with extent 200 gives keyword
    // "center", offset 10 and 110; "right-4" with extent 640 gives 636; "-5" leaves an empty
    // keyword, read as 0, so the result is -5.
    int32_t p = text.findChar('+');
    if (p < 0)
        p = text.findChar('-');
    if (p >= 0) {
        offset = parseDecimal(text.c_str() + p);
        keyword = text.left(p);
    }
    int32_t base;
    if (keyword == "center" || keyword == "middle")
        base = extent / 2;
    else if (keyword == "right" || keyword == "bottom")
        base = extent;
    else if (keyword == "left" || keyword == "top")
        base = 0;
    else
        base = parseDecimal(keyword.c_str());
    // Wide arithmetic: hand-written numbers near the limits must not overflow.
    const int64_t result = static_cast<int64_t>(base) + offset;
    return result > INT32_MAX ? INT32_MAX : (result < INT32_MIN ? INT32_MIN : static_cast<int32_t>(result));
}

void resetClock()
{
    TVK_TRACE();
    s_nClockStart = s_nClockMark = monotonicMilliseconds();
}

void printClock(const char* label)
{
    TVK_TRACE();
    const int64_t now = monotonicMilliseconds();
    // d is the time since the last print or reset, acc the time since the reset, both in seconds.
    const double d = (now - s_nClockMark) / 1000.0;
    const double acc = (now - s_nClockStart) / 1000.0;
    const TVK::String line = TVK::String::format("CLOCK : %s : %5.2lf [acc %5.2lf]\n", label ? label : "", d, acc);
    fputs(line.c_str(), stdout);
    // Passed through "%s" so that a percent sign in the label is not read as a format.
    GameApp::log("%s", line.c_str());
    // Read again, so that printing is not counted in the next interval.
    s_nClockMark = monotonicMilliseconds();
}

TVK::String appendUrlQuery(const TVK::String& url)
{
    TVK_TRACE();
    // "page" gives "page?" and "page?b=1" gives "page?b=1&".
    return url + (url.findChar('?') < 0 ? "?" : "&");
}

void setUrlOpener(UrlOpener opener)
{
    TVK_TRACE();
    // Takes effect at the next openURL call.
    s_pUrlOpener = opener;
}

void openURL(const TVK::String& url)
{
    TVK_TRACE();
    if (s_pUrlOpener)
        s_pUrlOpener(url);
    else
        spawnXdgOpen(url);
}

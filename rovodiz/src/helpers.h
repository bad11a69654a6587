#ifndef ROVODIZ_HELPERS_H
#define ROVODIZ_HELPERS_H

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {
class MemStream;
}

// Small engine services without a home of their own: the text codec of the
// log report, alignment specifications of the theme and animation readers,
// the profiling clock, decimal parsing of data files, and opening a URL.

// Four characters of a 64-letter, URL-safe alphabet per three bytes; no
// padding: a last group of one or two bytes still gives four characters
// (standing for the zero bytes that fill the group).
TVK::String encodeText(const void* bytes, int32_t length);
// The bytes of encodeText's text in a new write-mode stream, with the zero
// bytes that filled the last group. A length that is not a multiple of 4 or a
// character outside the alphabet: TVK::BadParmException.
TVK::SmartPtr<TVK::MemStream> decodeText(const TVK::String& text);

// A position written as a keyword with an optional signed offset: "center" and
// "middle" give extent / 2, "right" and "bottom" extent, "left" and "top" 0
// (keywords compared exactly, lower case); anything else reads as a number.
// The offset starts at the first '+' (or else the first '-').
int32_t parseAlignment(const TVK::String& text, int32_t extent);

// The decimal number at the start of the text after leading blanks, 0 when
// there is none, limited to the 32-bit range (no overflow, unlike atoi).
int32_t parseDecimal(const char* text);

// atof, with results beyond the float range saturated to it.
float parseFloat(const TVK::String& text);

// A value truncated toward zero into the 32-bit range; NaN gives 0. Data files
// can carry any number, and a plain cast of an out-of-range float is undefined.
int32_t truncateToInt(double value);

// Profiling on the monotonic clock: resetClock starts both intervals;
// printClock writes "CLOCK : label : seconds since the last print [acc
// seconds since the reset]" to the standard output and the log.
void resetClock();
void printClock(const char* label);

// url + "?" when it holds no "?", else url + "&": ready for one more query
// parameter.
TVK::String appendUrlQuery(const TVK::String& url);

// Hands a URL or document to the desktop's handler (xdg-open, started without
// a shell and not waited for). A failure to start it is logged, not raised.
void openURL(const TVK::String& url);
// Replaces what openURL does, so that tests start no browser; null restores
// xdg-open.
typedef void (*UrlOpener)(const TVK::String& url);
void setUrlOpener(UrlOpener opener);

#endif

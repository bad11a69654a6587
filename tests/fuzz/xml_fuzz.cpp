// XML pull parser on arbitrary bytes: every token with its decoded text and
// the open-element stack, until the end, an error, or a format exception.

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/str.h"
#include "tvk2/xml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    TVK::XMLParser parser;
    parser.setText(TVK::String(reinterpret_cast<const char*>(data), static_cast<int32_t>(size)));
    try {
        while (parser.nextToken()) {
            parser.getName();
            parser.getText();
            const TVK::List<TVK::String>& stack = parser.getElementStack();
            if (stack.size() > 0)
                stack.at(0);
        }
    } catch (const TVK::BadStreamFormatException&) {
        if (!parser.hasError())
            __builtin_trap();
    }
    return 0;
}

// Token-file reader on arbitrary bytes, through the stream constructor (NUL
// and size checks) and the text one (lines, tokens, readHash).

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/memstream.h"
#include "tvk2/str.h"
#include "tvk2/tokenfilereader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    TVK::MemStream stream(data, static_cast<int32_t>(size));
    try {
        TVK::TokenFileReader reader(&stream);
        while (reader.nextLine()) {
            const int32_t count = reader.getTokens().size();
            for (int32_t i = 0; i <= count; ++i)
                reader.getRest(i);
            reader.getLine();
        }
        reader.nextLine();
    } catch (const TVK::Exception&) {
        // Damage is reported through the exception family; anything else is a fault.
    }

    const TVK::String text(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    try {
        TVK::TokenFileReader reader(text);
        std::unique_ptr<TVK::Hash<TVK::String, TVK::String>> table(reader.readHash());
    } catch (const TVK::Exception&) {
    }
    return 0;
}

// A settings-like string table read through an object stream from arbitrary
// bytes. Damage must end in a foundation exception; anything else escaping,
// a crash, or a table that does not survive being written and read again is
// a finding.

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/objectstream.h"
#include "tvk2/str.h"

#include <cstddef>
#include <cstdint>

namespace {

// Same entries. Not the same key order: a record may list a key twice, and
// the bucket count of a table read back follows the count of listed keys.
bool sameTable(const TVK::Hash<TVK::String, TVK::String>& a, const TVK::Hash<TVK::String, TVK::String>& b)
{
    if (a.size() != b.size())
        return false;
    const TVK::List<TVK::String> keys = a.keys();
    for (int32_t i = 0; i < keys.size(); ++i) {
        const TVK::String& key = keys.at(i);
        if (!b.hasKey(key) || b.get(key) != a.get(key))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    TVK::Hash<TVK::String, TVK::String> table(97);
    try {
        TVK::MemStream in(data, static_cast<int32_t>(size));
        TVK::ObjectStreamer reader(&in, false);
        table.persistFrom(reader);
    } catch (const TVK::Exception&) {
        return 0;
    }

    TVK::MemStream out;
    {
        TVK::ObjectStreamer writer(&out, false);
        table.persistTo(writer);
    }
    TVK::Hash<TVK::String, TVK::String> again(97);
    TVK::MemStream in(out.getData(), out.getSize());
    TVK::ObjectStreamer reader(&in, false);
    again.persistFrom(reader);
    if (!sameTable(table, again))
        __builtin_trap();
    return 0;
}

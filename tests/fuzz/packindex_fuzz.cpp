// Packed resource file reader on arbitrary bytes: open the pack from memory,
// list it and inflate every entry. A damaged pack must end in a foundation
// exception; anything else (a crash, a sanitizer report, a hang, a huge
// allocation, a size that disagrees with the data) is a finding.

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/refcount.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"
#include "tvk2/str.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    TVK::SmartPtr<TVK::Stream> stream(new TVK::MemStream(data, static_cast<int32_t>(size)));
    TVK::ResourceFile* pack = nullptr;
    try {
        pack = new TVK::ResourceFile(stream);
    } catch (const TVK::Exception&) {
        return 0;
    }
    const TVK::List<TVK::String> names = pack->listResources();
    if (names.size() != pack->listEntries().size())
        __builtin_trap();
    for (int32_t i = 0; i < names.size(); ++i) {
        const TVK::String& name = names.at(i);
        if (!pack->hasResource(name.toUpper()))
            __builtin_trap();
        try {
            TVK::SmartPtr<TVK::Resource> resource(pack->getResource(name));
            if (resource->getSize() != pack->getEntrySize(name))
                __builtin_trap();
        } catch (const TVK::Exception&) {
            // Damaged entry data: reported, and the next entry still reads.
        }
    }
    delete pack;
    return 0;
}

#include "tvk2/resource.h"

#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/tokenfilereader.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace TVK {

Resource::Resource(int32_t size, void* data, bool owns)
    : m_pData(static_cast<uint8_t*>(data)), m_nSize(size), m_bOwns(owns)
{
    TVK_TRACE();
    if (size < 0)
        TVK_THROW(BadParmException, "Resource::Resource : nSize must be >= 0");
    if (!m_pData) {
        // A block we allocate is ours to free, and zeros rather than stale
        // heap bytes if the caller never fills it. One byte at least, so that
        // an empty resource still has a block.
        m_pData = static_cast<uint8_t*>(calloc(size > 0 ? size : 1, 1));
        if (!m_pData)
            TVK_THROWF(BadParmException, "Resource::Resource : can't allocate %d bytes", size);
        m_bOwns = true;
    }
}

Resource::~Resource()
{
    TVK_TRACE();
    if (m_bOwns)
        free(m_pData);
    m_pData = nullptr;
}

String Resource::asString() const
{
    TVK_TRACE();
    return String(reinterpret_cast<const char*>(m_pData), m_nSize);
}

String Resource::asText(const String& name) const
{
    TVK_TRACE();
    TokenFileReader::checkText(reinterpret_cast<const char*>(m_pData), m_nSize, name);
    return String(reinterpret_cast<const char*>(m_pData), m_nSize);
}

MemStream* Resource::asStream() const
{
    TVK_TRACE();
    return new MemStream(m_pData, m_nSize);
}

FilesystemResourceProvider::FilesystemResourceProvider(const String& folder) : m_sFolder(folder)
{
    TVK_TRACE();
    // An empty name would otherwise become "/", the root of the file system.
    if (m_sFolder.isEmpty())
        m_sFolder = "./";
    const char last = *m_sFolder.charAt(-1);
    if (last != '/' && last != '\\')
        m_sFolder += "/";
}

String FilesystemResourceProvider::baseName(const String& name)
{
    TVK_TRACE();
    const int32_t b = name.rfindChar('\\');
    const int32_t s = name.rfindChar('/');
    const int32_t p = b > s ? b : s;
    return p >= 0 ? name.mid(p + 1) : name;
}

String FilesystemResourceProvider::getPath(const String& name) const
{
    TVK_TRACE();
    const String base = baseName(name);
    const String exact = m_sFolder + base;
    if (base.isEmpty() || File::exists(exact))
        return exact;

    // Linux compares names byte for byte; the content and the scripts that
    // name it may disagree in case.
    const String wanted = base.toLower();
    String found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_sFolder.c_str(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const String candidate(entry.c_str());
        if (candidate.toLower() != wanted || !File::exists(m_sFolder + candidate))
            continue;
        if (found.isEmpty() || candidate < found)
            found = candidate;
    }
    return found.isEmpty() ? exact : m_sFolder + found;
}

bool FilesystemResourceProvider::hasResource(const String& name) const
{
    TVK_TRACE();
    return File::exists(getPath(name));
}

Resource* FilesystemResourceProvider::getResource(const String& name)
{
    TVK_TRACE();
    const String path = getPath(name);
    setTraceText(path.c_str());
    File file(path, 1);
    const int32_t size = file.getSize();
    uint8_t* data = static_cast<uint8_t*>(malloc(size > 0 ? size : 1));
    if (!data)
        TVK_THROWF(FileAccessException, "FilesystemResourceProvider::getResource : can't allocate %d bytes for '%s'",
                   size, path.c_str());
    const int32_t got = file.read(size, data);
    if (got != size) {
        free(data);
        TVK_THROWF(FileAccessException, "FilesystemResourceProvider::getResource : read %d of %d bytes of '%s'", got,
                   size, path.c_str());
    }
    return new Resource(size, data, true);
}

List<String> FilesystemResourceProvider::listResources() const
{
    TVK_TRACE();
    return List<String>();
}

MemoryResourceProvider::MemoryResourceProvider() : m_resources(97)
{
    TVK_TRACE();
}

void MemoryResourceProvider::addResource(const String& name, const SmartPtr<Resource>& resource)
{
    TVK_TRACE();
    m_resources.set(name.toLower(), resource);
}

bool MemoryResourceProvider::hasResource(const String& name) const
{
    TVK_TRACE();
    return m_resources.hasKey(name.toLower());
}

Resource* MemoryResourceProvider::getResource(const String& name)
{
    TVK_TRACE();
    Hash<String, SmartPtr<Resource>>::Node* node = m_resources.findNode(name.toLower());
    return node ? node->value.get() : nullptr;
}

List<String> MemoryResourceProvider::listResources() const
{
    TVK_TRACE();
    return m_resources.keys();
}

String MemoryResourceProvider::getPath(const String& name) const
{
    TVK_TRACE();
    return name;
}

} // namespace TVK

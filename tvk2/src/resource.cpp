/*
 * Supplies named resources as blocks of bytes from two sources: a folder on disk and an in-memory
 * table keyed by lowercased name. The folder source matches by base name, trying the exact name
 * before a case-insensitive fallback. A Resource holds one block, possibly freeing it with free(),
 * and exposes it as a string, checked text or a read-only MemStream over the same bytes. The
 * folder provider caches a listing of the folder and rebuilds it when the folder's modification
 * time or inode changes.
 */
#include "tvk2/resource.h"

#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/tokenfilereader.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace TVK {

namespace {

// A folder changed this recently may change again within the same tick of
// the file system's clock, unseen by its modification time.
const int64_t SETTLED_NANOS = 2000000000;

int64_t nanos(int64_t seconds, int64_t nanoseconds)
{
    return seconds * 1000000000 + nanoseconds;
}

} // namespace

// A caller's block passed with owns set is released with free(), so it must come from malloc,
// calloc or realloc.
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
    // The stream views this resource's block without copying, so it must not be used after the
    // resource is destroyed.
    return new MemStream(m_pData, m_nSize);
}

FilesystemResourceProvider::FilesystemResourceProvider(const String& folder)
    : m_sFolder(folder), m_listing(97), m_nListedChange(-1), m_nListedInode(0)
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
    // Keeps what follows the later of the last slash or backslash: 'gfx/ui\icon.png' gives
    // 'icon.png', so only names directly in the folder are reached.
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
    // name it may disagree in case. The first match that is a file wins.
    refreshListing();
    if (const Hash<String, List<String>>::Node* node = m_listing.findNode(base.toLower())) {
        for (const List<String>::Node* n = node->value.getHead(); n; n = n->next) {
            if (File::exists(m_sFolder + n->value))
                return m_sFolder + n->value;
        }
    }
    // With no match, the exact path is still returned, so a later open fails naming the path that
    // was asked for.
    return exact;
}

void FilesystemResourceProvider::refreshListing() const
{
    TVK_TRACE();
    struct stat folder;
    if (stat(m_sFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        m_listing.clear();
        m_nListedChange = -1;
        return;
    }
    // Adding, removing or renaming a name moves the folder's modification time.
    const int64_t change = nanos(folder.st_mtim.tv_sec, folder.st_mtim.tv_nsec);
    // The cached listing is kept only if both the modification time and the folder's inode match
    // those recorded.
    if (change == m_nListedChange && folder.st_ino == m_nListedInode)
        return;

    m_listing.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_sFolder.c_str(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const String candidate(entry.c_str());
        const String key = candidate.toLower();
        Hash<String, List<String>>::Node* node = m_listing.findNode(key);
        if (!node) {
            m_listing.set(key, List<String>());
            node = m_listing.findNode(key);
        }
        List<String>& names = node->value;
        List<String>::Node* after = nullptr;
        // Names that fold to the same key stay sorted ascending, so getPath tries them in a stable
        // order.
        for (List<String>::Node* n = names.getHead(); n && n->value < candidate; n = n->next)
            after = n;
        names.insertAfter(after, candidate);
    }
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Recording -1 forces the next call to list again: a folder changed 0.5 s ago, or one whose
    // listing stopped on an error, is not taken as complete.
    m_nListedChange = !error && now - change > SETTLED_NANOS ? change : -1;
    m_nListedInode = folder.st_ino;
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
    // At least one byte is allocated, so an empty file still yields a block; malloc pairs with the
    // free in Resource's destructor.
    uint8_t* data = static_cast<uint8_t*>(malloc(size > 0 ? size : 1));
    if (!data)
        TVK_THROWF(FileAccessException, "FilesystemResourceProvider::getResource : can't allocate %d bytes for '%s'",
                   size, path.c_str());
    const int32_t got = file.read(size, data);
    // The buffer is freed here because the Resource that would own it is never made.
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
    // Names are folded to lower case, so adding 'A.png' after 'a.png' replaces it.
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
    // The returned pointer stays held by the table's smart pointer; null means the name is
    // unknown.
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

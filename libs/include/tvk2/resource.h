#ifndef TVK2_RESOURCE_H
#define TVK2_RESOURCE_H

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

namespace TVK {

class MemStream;

// A named file's bytes as the game sees them: a block and its size. The block
// is either borrowed (built-in data) or owned, and an owned block is freed
// with free(), so it must come from malloc (the providers allocate that way).
class Resource : public RefCountedObject {
public:
    // size < 0 throws BadParmException. A null data makes a zero-filled block
    // of size bytes that the resource always owns, whatever owns says.
    Resource(int32_t size, void* data, bool owns);
    ~Resource() override;

    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    uint8_t* getData() const { return m_pData; }
    int32_t getSize() const { return m_nSize; }

    // The bytes as text, up to the first NUL.
    String asString() const;
    // The bytes as the text of the file called name. A NUL byte, which would
    // end the text early without a word, throws BadStreamFormatException
    // naming the file, the line and the offset.
    String asText(const String& name) const;
    // A new read-mode stream over the block itself, owned by the caller; the
    // resource must outlive it.
    MemStream* asStream() const;

private:
    uint8_t* m_pData;
    int32_t m_nSize;
    bool m_bOwns;
};

// A source of resources under names. Providers are not reference-counted:
// the holder of the provider list owns them and deletes them through this
// interface.
//
// getResource returns an object with the count 0 that the caller adopts,
// except that a memory provider returns the object it keeps. Either way the
// caller takes the result into a SmartPtr and never deletes it directly.
class ResourceProvider {
public:
    virtual ~ResourceProvider() {}

    virtual bool hasResource(const String& name) const = 0;
    virtual Resource* getResource(const String& name) = 0;
    // The names the provider can enumerate; may be empty.
    virtual List<String> listResources() const = 0;
    // The name under which the provider knows the resource.
    virtual String getPath(const String& name) const = 0;
};

// A folder on disk. A request is reduced to its base name (after the last
// '/' or '\'), so sub-folders in requests are ignored. Only regular files
// count. When the exact name is missing, a file of the folder whose name
// matches ignoring case stands in (our content is lower case; scripts may not
// be); of several such files the first in byte order wins.
class FilesystemResourceProvider : public ResourceProvider {
public:
    // The folder need not exist. A trailing '/' is added unless the name ends
    // in '/' or '\'; an empty name means the current folder.
    explicit FilesystemResourceProvider(const String& folder);

    bool hasResource(const String& name) const override;
    // A new owning resource with the whole file; a missing file or a short
    // read throws FileAccessException.
    Resource* getResource(const String& name) override;
    // Always empty: a folder does not enumerate its files.
    List<String> listResources() const override;
    // The file's path: the case-insensitive match when the exact name is
    // missing and one exists, else folder + base name.
    String getPath(const String& name) const override;

    const String& getFolder() const { return m_sFolder; }

    // The part of name after whichever of '/' and '\' occurs last.
    static String baseName(const String& name);

private:
    // Reads the folder's names again when the folder changed since the last
    // reading: most names asked of a folder are missing from it, and each
    // miss would otherwise read the whole folder.
    void refreshListing() const;

    String m_sFolder;
    // Lower-cased name to the names in the folder that match it, in order.
    mutable Hash<String, List<String>> m_listing;
    // The folder's modification time and inode when it was read; -1 while
    // the listing is not to be trusted (never read, or read just after a
    // change, which the same tick of the file system's clock could hide).
    mutable int64_t m_nListedChange;
    mutable uint64_t m_nListedInode;
};

// Resources held in memory under lower-cased names; the engine puts one in
// front of every pack and folder for its built-in data.
class MemoryResourceProvider : public ResourceProvider {
public:
    MemoryResourceProvider();

    // Replaces an entry of the same name ignoring case.
    virtual void addResource(const String& name, const SmartPtr<Resource>& resource);

    bool hasResource(const String& name) const override;
    // The stored object, the same each time (the provider keeps its
    // reference); null for a name it does not hold.
    Resource* getResource(const String& name) override;
    List<String> listResources() const override;
    String getPath(const String& name) const override;

private:
    Hash<String, SmartPtr<Resource>> m_resources;
};

} // namespace TVK

#endif

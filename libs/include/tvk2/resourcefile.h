#ifndef TVK2_RESOURCEFILE_H
#define TVK2_RESOURCEFILE_H

#include "tvk2/error.h"
#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"
#include "tvk2/stream.h"

#include <cstdint>
#include <vector>

// Packed resource files ("GRF"). All integers big-endian, offsets absolute:
//
//   0   "GRF"  05  01 46 52 47         magic, object-stream signature, tag GRF v1
//   8   int32 index offset             0 until the writer has finished
//   12  one zlib stream per resource, back to back, no lengths between them
//   idx one zlib stream: the index, an object stream holding
//       05 00 "Lst" v1 record of object references to "RIE" v1 entry records
//       (name as a "Str" record, offset, uncompressed size, compressed flag 01)

namespace TVK {

class ObjectStreamer;

// One index entry: where a resource's zlib stream starts and how many bytes
// it inflates to. Shared by the reader and the writer; not reference-counted.
class ResourceFileEntry {
public:
    enum { TAG = 0x01454952 };   // "RIE" version 1

    ResourceFileEntry();
    virtual ~ResourceFileEntry() {}

    void persistTo(ObjectStreamer& streamer) const;
    // Wrong letters or version throw FatalErrorException.
    void persistFrom(ObjectStreamer& streamer);

    const String& getName() const { return m_sName; }
    int32_t getOffset() const { return m_nOffset; }
    int32_t getSize() const { return m_nSize; }
    bool isCompressed() const { return m_bCompressed; }

private:
    friend class ResourceFileCompiler;

    String m_sName;
    int32_t m_nOffset;
    int32_t m_nSize;
    bool m_bCompressed;
};

// How the index list reads its elements (found by argument-dependent lookup
// from List::persistFrom): object references as usual, except that a null
// entry and a second reference to one entry, which no writer makes, throw
// FatalErrorException instead of reaching the table.
void persistElementFrom(ObjectStreamer& streamer, ResourceFileEntry*& entry);

// The pack reader, a resource provider: it reads the whole index when made,
// answers names ignoring case (of two entries whose names differ only in case
// the later one in the index wins) and inflates one resource per getResource
// into a new owning Resource. Reads move the one stream position, so one
// thread at a time.
//
// A damaged pack ends in FatalErrorException: "bad header", "bad stream
// format", "unknown format version", or "index is corrupt [...]" for anything
// wrong in or about the index, entries whose offset or size cannot fit in the
// file included. A resource whose data is damaged fails its getResource. Every
// compressed stream is inflated to its end and its checksum checked, and every
// error names the pack (and the entry).
class ResourceFile : public ResourceProvider {
public:
    enum { TAG = 0x01465247 };   // "GRF" version 1

    // Opens the file at path; a missing one throws FileAccessException.
    explicit ResourceFile(const String& path);
    // Reads a pack from any readable, seekable stream (positioned anywhere;
    // the pack starts at 0). The provider keeps a reference to it.
    explicit ResourceFile(const SmartPtr<Stream>& stream);
    ~ResourceFile() override;

    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    bool hasResource(const String& name) const override;
    // A new owning resource. An absent name throws AssertFailException
    // "pEntry"; data that is damaged or does not inflate to exactly the
    // entry's size throws BadStreamFormatException naming pack and entry.
    Resource* getResource(const String& name) override;
    // The lower-cased names, in the table's key order.
    List<String> listResources() const override;
    // The name itself, unchanged.
    String getPath(const String& name) const override;

    // The entries, in the table's value order; the provider keeps them.
    virtual List<ResourceFileEntry*> listEntries() const;
    // The uncompressed size; an absent name throws AssertFailException "pEntry".
    virtual int32_t getEntrySize(const String& name) const;

    // The file's path, or the stream's name: what error texts call the pack.
    const String& getName() const { return m_sName; }

private:
    void openNamed();
    void open();
    void readIndex(int32_t indexOffset);
    static void readEntryList(ObjectStreamer& streamer, int32_t maxEntries, List<ResourceFileEntry*>& entries);
    ResourceFileEntry* findEntry(const String& name) const;
    Resource* readWhole(const ResourceFileEntry& entry);
    // The bytes from the entry's offset to the next entry's, or to the index.
    int32_t compressedExtent(int32_t offset) const;

    SmartPtr<Stream> m_pStream;
    String m_sName;
    int32_t m_nStreamSize;
    Hash<String, ResourceFileEntry*> m_entries;   // lower-cased name -> entry, owned
    // Every entry's offset, ascending, then the index's: where each entry's
    // compressed data can end.
    std::vector<int32_t> m_ends;
};

// The pack writer. The calls go: begin, addResource any number of times,
// finish; the pack has no index (offset 0) until finish has run. The output
// must be writable, not readable, and able to seek back to the header; the
// compiler keeps a reference to it and leaves it positioned after the header.
// Offsets are 32-bit: a write that would take the pack past 2 GiB fails with
// FileAccessException.
class ResourceFileCompiler : public RefCountedObject {
public:
    enum { MAX_PACK_SIZE = 0x7FFFFFFF };

    explicit ResourceFileCompiler(const SmartPtr<Stream>& output);
    ~ResourceFileCompiler() override;

    ResourceFileCompiler(const ResourceFileCompiler&) = delete;
    ResourceFileCompiler& operator=(const ResourceFileCompiler&) = delete;

    // zlib level for resources added later: -1 means 9, else 0 to 9 (checked
    // when a resource is added). The index is always written at level 9.
    void setLevel(int32_t level);
    void begin();
    // Compresses source's getSize bytes from where it stands, under name as
    // given (not lower-cased); source is borrowed. A source that runs dry
    // early throws FileAccessException and leaves no entry. Returns the
    // compressed size.
    int32_t addResource(Stream* source, const String& name);
    void finish();

private:
    void deleteEntries();

    SmartPtr<Stream> m_pOutput;
    List<ResourceFileEntry*> m_entries;   // owned until finish
    int32_t m_nHeaderPos;
    int32_t m_nLevel;
};

} // namespace TVK

#endif

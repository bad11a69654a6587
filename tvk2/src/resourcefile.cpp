#include "tvk2/resourcefile.h"

#include "tvk2/file.h"
#include "tvk2/objectstream.h"
#include "tvk2/zstream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace TVK {

namespace {

const int32_t HEADER_SIZE = 12;          // "GRF", 05, tag, index offset
const int32_t COPY_CHUNK = 65536;
// deflate expands at most 1032 to 1; the rest covers the zlib header and
// trailer. An entry claiming more than this many bytes per compressed byte
// left in the file cannot be real.
const int64_t MAX_INFLATE_RATIO = 1032;
const int64_t INFLATE_SLACK = 64;
// Entries up to this size get one allocation of exactly their size; a larger
// claim is believed only as far as the data goes, in doubling steps.
const int32_t FIRST_BLOCK_LIMIT = 64 * 1024 * 1024;
// The index inflates to at most this, and to at most INDEX_RATIO times its
// compressed size: a real index (names and three numbers an entry) shrinks
// about fourfold, so a tiny index claiming megabytes is damage.
const int32_t MAX_INDEX_BYTES = 8 * 1024 * 1024;
const int64_t INDEX_RATIO = 64;
const int64_t INDEX_SLACK = 4096;
// The smallest zlib stream (an empty resource) takes 8 bytes, so the data
// before the index bounds how many entries it can list.
const int32_t MIN_ENTRY_STREAM = 8;

struct FreeDeleter {
    void operator()(uint8_t* p) const { free(p); }
};

// The compiler's view of its output: counts the position in 64 bits so that
// no write takes the pack past the 32-bit offsets of its index.
class PackOutput : public Stream {
public:
    explicit PackOutput(const SmartPtr<Stream>& out) : m_pOut(out), m_nPosition(out->tell()) {}

    int32_t read(int32_t n, void* buffer) override { return 0; }
    int32_t write(int32_t n, const void* buffer) override
    {
        TVK_TRACE();
        if (n <= 0)
            return 0;
        if (m_nPosition + n > ResourceFileCompiler::MAX_PACK_SIZE)
            TVK_THROWF(FileAccessException,
                       "ResourceFileCompiler : the pack would grow past 2 GiB (%lld bytes), "
                       "beyond its 32-bit offsets",
                       static_cast<long long>(m_nPosition + n));
        const int32_t taken = m_pOut->write(n, buffer);
        if (taken > 0)
            m_nPosition += taken;
        return taken;
    }
    int32_t tell() override { return static_cast<int32_t>(m_nPosition); }
    void seek(int32_t position) override
    {
        TVK_TRACE();
        m_pOut->seek(position);
        m_nPosition = position;
    }
    int32_t getSize() override { return m_pOut->getSize(); }
    bool hasMode(int32_t m) override { return m_pOut->hasMode(m); }

private:
    SmartPtr<Stream> m_pOut;
    int64_t m_nPosition;
};

} // namespace

// ---- ResourceFileEntry

ResourceFileEntry::ResourceFileEntry() : m_nOffset(0), m_nSize(0), m_bCompressed(false)
{
    TVK_TRACE();
}

void ResourceFileEntry::persistTo(ObjectStreamer& streamer) const
{
    TVK_TRACE();
    streamer.writeInt(TAG);
    streamer.writeString(m_sName);
    streamer.writeInt(m_nOffset);
    streamer.writeInt(m_nSize);
    streamer.writeBool(m_bCompressed);
}

void ResourceFileEntry::persistFrom(ObjectStreamer& streamer)
{
    TVK_TRACE();
    int32_t tag = 0;
    streamer.readInt(tag);
    if ((tag & 0xFFFFFF) != (TAG & 0xFFFFFF))
        TVK_THROWF(FatalErrorException, "ResourceFileEntry::persistFrom : bad stream format : %08X, got %08X",
                   TAG & 0xFFFFFF, tag & 0xFFFFFF);
    const int32_t version = tag >> 24;
    if (version != 1)
        TVK_THROWF(FatalErrorException, "ResourceFileEntry::persistFrom : unknown format version %d", version);
    streamer.readString(m_sName);
    streamer.readInt(m_nOffset);
    streamer.readInt(m_nSize);
    streamer.readBool(m_bCompressed);
}

void persistElementFrom(ObjectStreamer& streamer, ResourceFileEntry*& entry)
{
    TVK_TRACE();
    entry = nullptr;
    uint8_t marker = 0;
    streamer.readByte(marker);
    if (marker == ObjectStreamer::REF_NULL)
        TVK_THROW(FatalErrorException, "ResourceFileEntry : null entry in the index");
    uint32_t id = 0;
    streamer.readPointerId(id);
    if (marker != ObjectStreamer::REF_NEW) {
        // Throws "AlreadyLoaded failed" for an id never read; a known one
        // would put one entry in the table twice.
        streamer.getLoaded<ResourceFileEntry>(id);
        TVK_THROWF(FatalErrorException, "ResourceFileEntry : entry %u is listed twice in the index", id);
    }
    std::unique_ptr<ResourceFileEntry> made(new ResourceFileEntry());
    made->persistFrom(streamer);
    streamer.markLoaded(id, made.get());
    entry = made.release();
}

// ---- ResourceFile

ResourceFile::ResourceFile(const String& path) : m_pStream(new File(path, 1)), m_nStreamSize(0), m_entries(97)
{
    TVK_TRACE();
    setTraceText(path.c_str());
    m_sName = path;
    openNamed();
}

ResourceFile::ResourceFile(const SmartPtr<Stream>& stream) : m_pStream(stream), m_nStreamSize(0), m_entries(97)
{
    TVK_TRACE();
    TVK_ASSERT(m_pStream);
    m_sName = m_pStream->getName();
    if (m_sName.isEmpty())
        m_sName = "(stream)";
    openNamed();
}

void ResourceFile::openNamed()
{
    TVK_TRACE();
    try {
        open();
    } catch (Exception& e) {
        e.setMessage(String::format("pack '%s': %s", m_sName.c_str(), e.getMessage()).c_str());
        throw;
    }
}

ResourceFile::~ResourceFile()
{
    TVK_TRACE();
    m_pStream.reset();
    m_entries.deleteAll();
}

// The stream is released by the member's destructor when this throws, so a
// failed open leaves no file behind.
void ResourceFile::open()
{
    TVK_TRACE();
    m_nStreamSize = m_pStream->getSize();
    m_pStream->seek(0);
    char magic[3] = {0, 0, 0};
    if (m_pStream->read(3, magic) != 3 || memcmp(magic, "GRF", 3) != 0)
        TVK_THROW(FatalErrorException, "ResourceFile::ResourceFile : bad header");

    int32_t tag = 0;
    int32_t indexOffset = 0;
    {
        ObjectStreamer header(m_pStream.get(), false);
        header.readInt(tag);
        if ((tag & 0xFFFFFF) != (TAG & 0xFFFFFF))
            TVK_THROWF(FatalErrorException, "ResourceFile::ResourceFile : bad stream format : %08X, got %08X",
                       TAG & 0xFFFFFF, tag & 0xFFFFFF);
        const int32_t version = tag >> 24;
        if (version != 1)
            TVK_THROWF(FatalErrorException, "ResourceFile::ResourceFile : unknown format version %d", version);
        header.readInt(indexOffset);
    }
    readIndex(indexOffset);
}

void ResourceFile::readIndex(int32_t indexOffset)
{
    TVK_TRACE();
    List<ResourceFileEntry*> entries;
    int32_t step = 0;
    try {
        // An unfinished pack holds 0 here; anything outside the data is as bad.
        if (indexOffset < HEADER_SIZE || indexOffset >= m_nStreamSize)
            TVK_THROWF(FatalErrorException, "ResourceFile::ResourceFile : index offset %d outside the %d-byte file",
                       indexOffset, m_nStreamSize);
        m_pStream->seek(indexOffset);
        step = 1;
        std::unique_ptr<ZStream> zip(new ZStream(m_pStream.get(), -1));
        const int64_t byRatio = INDEX_RATIO * (m_nStreamSize - indexOffset) + INDEX_SLACK;
        zip->setLimit(static_cast<int32_t>(byRatio < MAX_INDEX_BYTES ? byRatio : MAX_INDEX_BYTES));
        step = 2;
        std::unique_ptr<ObjectStreamer> streamer(new ObjectStreamer(zip.get(), false));
        step = 3;
        uint8_t marker = 0;
        streamer->readByte(marker);
        readEntryList(*streamer, (indexOffset - HEADER_SIZE) / MIN_ENTRY_STREAM, entries);
        step = 4;
        streamer.reset();
        // The index is verified to its checksum, and nothing may follow it.
        zip->finish();
        step = 5;
        zip.reset();
        if (m_pStream->tell() != m_nStreamSize)
            TVK_THROWF(BadStreamFormatException, "%d bytes after the index", m_nStreamSize - m_pStream->tell());

        // Checked here, once, so that getResource never trusts a size that
        // the file cannot hold: it would be allocated before inflating.
        step = 6;
        for (List<ResourceFileEntry*>::Node* n = entries.getHead(); n; n = n->next) {
            const ResourceFileEntry* e = n->value;
            if (e->getOffset() < HEADER_SIZE || e->getOffset() >= m_nStreamSize)
                TVK_THROWF(FatalErrorException,
                           "ResourceFile::ResourceFile : entry '%s' offset %d outside the %d-byte file",
                           e->getName().c_str(), e->getOffset(), m_nStreamSize);
            const int64_t room = MAX_INFLATE_RATIO * (m_nStreamSize - e->getOffset()) + INFLATE_SLACK;
            if (e->getSize() < 0 || e->getSize() > room)
                TVK_THROWF(FatalErrorException,
                           "ResourceFile::ResourceFile : entry '%s' size %d can't come from the %d bytes at offset %d",
                           e->getName().c_str(), e->getSize(), m_nStreamSize - e->getOffset(), e->getOffset());
        }
    } catch (const Exception& e) {
        entries.deleteAll();
        TVK_THROWF(FatalErrorException,
                   "ResourceFile::ResourceFile : index is corrupt [%s : %s at %s(%d)] nDbgStep = %d nIdxOff = %d",
                   e.className(), e.getMessage(), e.getFile(), e.getLine(), step, indexOffset);
    }

    // A later entry whose name differs only in case replaces the earlier one,
    // which nothing else holds.
    while (!entries.isEmpty()) {
        ResourceFileEntry* entry = entries.takeFirst();
        const String key = entry->getName().toLower();
        Hash<String, ResourceFileEntry*>::Node* node = m_entries.findNode(key);
        if (node) {
            delete node->value;
            node->value = entry;
        } else {
            m_entries.insert(key, entry);
        }
    }
    m_entries.rehash();

    m_ends.clear();
    const List<ResourceFileEntry*> all = m_entries.values();
    for (const List<ResourceFileEntry*>::Node* n = all.getHead(); n; n = n->next)
        m_ends.push_back(n->value->getOffset());
    m_ends.push_back(indexOffset);
    std::sort(m_ends.begin(), m_ends.end());
}

int32_t ResourceFile::compressedExtent(int32_t offset) const
{
    const auto next = std::upper_bound(m_ends.begin(), m_ends.end(), offset);
    return next == m_ends.end() ? m_nStreamSize - offset : *next - offset;
}

// The "Lst" record of entries, as List::persistFrom reads it, with its count
// bounded by what the pack can hold before anything is allocated for it.
void ResourceFile::readEntryList(ObjectStreamer& streamer, int32_t maxEntries, List<ResourceFileEntry*>& entries)
{
    TVK_TRACE();
    int32_t tag = 0;
    streamer.readInt(tag);
    if ((tag & 0xFFFFFF) != (List<ResourceFileEntry*>::PERSIST_TAG & 0xFFFFFF) || (tag >> 24) != 1)
        TVK_THROWF(BadStreamFormatException, "bad entry list tag %08X", tag);
    int32_t count = 0;
    streamer.readInt(count);
    if (count < 0 || count > maxEntries || streamer.endOfData())
        TVK_THROWF(BadStreamFormatException, "entry count %d, but the data before the index holds at most %d",
                   count, maxEntries);
    for (int32_t i = 0; i < count; ++i) {
        ResourceFileEntry* entry = nullptr;
        persistElementFrom(streamer, entry);
        entries.append(entry);
        if (streamer.endOfData())
            TVK_THROWF(BadStreamFormatException, "the index ends in entry %d of %d", i, count);
    }
}

ResourceFileEntry* ResourceFile::findEntry(const String& name) const
{
    TVK_TRACE();
    Hash<String, ResourceFileEntry*>::Node* node = m_entries.findNode(name.toLower());
    return node ? node->value : nullptr;
}

bool ResourceFile::hasResource(const String& name) const
{
    TVK_TRACE();
    return findEntry(name) != nullptr;
}

Resource* ResourceFile::getResource(const String& name)
{
    TVK_TRACE();
    setTraceText(name.c_str());
    const ResourceFileEntry* pEntry = findEntry(name);
    TVK_ASSERT(pEntry);
    const int32_t nSize = pEntry->getSize();
    TVK_ASSERT(nSize >= 0);

    try {
        if (nSize < FIRST_BLOCK_LIMIT)
            return readWhole(*pEntry);
        int32_t capacity = FIRST_BLOCK_LIMIT;
        std::unique_ptr<uint8_t, FreeDeleter> pData(static_cast<uint8_t*>(malloc(capacity > 0 ? capacity : 1)));
        TVK_ASSERT(pData);

        m_pStream->seek(pEntry->getOffset());
        std::unique_ptr<ZStream> pZip(new ZStream(m_pStream.get(), -1));
        pZip->setLimit(nSize);
        int32_t nRead = 0;
        while (nRead < nSize) {
            if (nRead == capacity) {
                capacity = capacity > nSize - capacity ? nSize : capacity * 2;
                uint8_t* grown = static_cast<uint8_t*>(realloc(pData.get(), capacity));
                TVK_ASSERT(grown);
                pData.release();
                pData.reset(grown);
            }
            const int32_t got = pZip->read(capacity - nRead, pData.get() + nRead);
            if (got <= 0)
                TVK_THROWF(BadStreamFormatException, "the data inflates to %d of its %d bytes", nRead, nSize);
            nRead += got;
        }
        // Up to the checksum: the bytes above are only good once it matches.
        pZip->finish();
        pZip.reset();
        return new Resource(nSize, pData.release(), true);
    } catch (Exception& e) {
        e.setMessage(String::format("pack '%s' entry '%s': %s", m_sName.c_str(), pEntry->getName().c_str(),
                                    e.getMessage())
                         .c_str());
        throw;
    }
}

// The entry's compressed bytes in one read and inflated in one call: the
// stream-by-stream path costs a read and an inflate call every 4 KB.
Resource* ResourceFile::readWhole(const ResourceFileEntry& entry)
{
    TVK_TRACE();
    const int32_t nSize = entry.getSize();
    const int32_t extent = compressedExtent(entry.getOffset());
    // Not zero-filled: the read overwrites what inflating looks at.
    std::unique_ptr<uint8_t[]> packed(new uint8_t[extent > 0 ? extent : 1]);
    m_pStream->seek(entry.getOffset());
    int32_t got = 0;
    while (got < extent) {
        const int32_t n = m_pStream->read(extent - got, packed.get() + got);
        if (n <= 0)
            break;
        got += n;
    }
    std::unique_ptr<uint8_t, FreeDeleter> pData(static_cast<uint8_t*>(malloc(nSize > 0 ? nSize : 1)));
    TVK_ASSERT(pData);
    ZStream::inflateWhole(packed.get(), got, pData.get(), nSize, m_pStream->getName());
    return new Resource(nSize, pData.release(), true);
}

List<String> ResourceFile::listResources() const
{
    TVK_TRACE();
    return m_entries.keys();
}

String ResourceFile::getPath(const String& name) const
{
    TVK_TRACE();
    return name;
}

List<ResourceFileEntry*> ResourceFile::listEntries() const
{
    TVK_TRACE();
    return m_entries.values();
}

int32_t ResourceFile::getEntrySize(const String& name) const
{
    TVK_TRACE();
    const ResourceFileEntry* pEntry = findEntry(name);
    TVK_ASSERT(pEntry);
    return pEntry->getSize();
}

// ---- ResourceFileCompiler

ResourceFileCompiler::ResourceFileCompiler(const SmartPtr<Stream>& output)
    : m_nHeaderPos(0), m_nLevel(ZStream::defaultLevel)
{
    TVK_TRACE();
    TVK_ASSERT(output);
    if (!output->hasMode(Stream::MODE_WRITE) || output->hasMode(Stream::MODE_READ))
        TVK_THROW(BadParmException, "ResourceFileCompiler : the output must be writable and not readable");
    m_pOutput = new PackOutput(output);
}

ResourceFileCompiler::~ResourceFileCompiler()
{
    TVK_TRACE();
    deleteEntries();
}

void ResourceFileCompiler::deleteEntries()
{
    TVK_TRACE();
    m_entries.deleteAll();
}

void ResourceFileCompiler::setLevel(int32_t level)
{
    TVK_TRACE();
    m_nLevel = level;
}

void ResourceFileCompiler::begin()
{
    TVK_TRACE();
    if (m_pOutput->write(3, "GRF") != 3)
        TVK_THROW(FileAccessException, "ResourceFileCompiler::begin : can't write the header");
    m_nHeaderPos = m_pOutput->tell();
    // The streamer writes the signature byte 05 itself.
    ObjectStreamer header(m_pOutput.get(), false);
    if (!header.writeInt(ResourceFile::TAG) || !header.writeInt(0) || m_pOutput->tell() != m_nHeaderPos + 9)
        TVK_THROW(FileAccessException, "ResourceFileCompiler::begin : can't write the header");
}

int32_t ResourceFileCompiler::addResource(Stream* source, const String& name)
{
    TVK_TRACE();
    setTraceText(name.c_str());
    TVK_ASSERT(source);
    const int32_t size = source->getSize();
    if (size < 0)
        TVK_THROWF(BadParmException, "ResourceFileCompiler::addResource : '%s' has size %d", name.c_str(), size);

    std::unique_ptr<ResourceFileEntry> entry(new ResourceFileEntry());
    entry->m_sName = name;
    entry->m_nOffset = m_pOutput->tell();
    entry->m_nSize = size;
    entry->m_bCompressed = true;

    {
        ZStream zip(m_pOutput.get(), m_nLevel);
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[COPY_CHUNK]);
        int32_t copied = 0;
        while (copied < size) {
            const int32_t want = size - copied < COPY_CHUNK ? size - copied : COPY_CHUNK;
            const int32_t got = source->read(want, buffer.get());
            // A source that runs dry early would otherwise be recorded with
            // a size its data cannot fill.
            if (got <= 0)
                TVK_THROWF(FileAccessException, "ResourceFileCompiler::addResource : '%s' delivered %d of %d bytes",
                           name.c_str(), copied, size);
            zip.write(got, buffer.get());
            copied += got;
        }
        zip.finish();
    }
    m_entries.append(entry.get());
    entry.release();
    return m_pOutput->tell() - m_entries.last()->m_nOffset;
}

void ResourceFileCompiler::finish()
{
    TVK_TRACE();
    const int32_t indexOffset = m_pOutput->tell();
    {
        ZStream zip(m_pOutput.get(), -1);
        ObjectStreamer streamer(&zip, false);
        streamer.writeByte(0);
        m_entries.persistTo(streamer);
        zip.finish();
    }
    m_pOutput->seek(m_nHeaderPos);
    ObjectStreamer header(m_pOutput.get(), false);
    if (!header.writeInt(ResourceFile::TAG) || !header.writeInt(indexOffset))
        TVK_THROW(FileAccessException, "ResourceFileCompiler::finish : can't write the header");
    deleteEntries();
}

} // namespace TVK

#ifndef TVK2_HASH_H
#define TVK2_HASH_H

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/objectstream.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TVK {

// h = h * 31 + byte, bytes taken as signed, over the text AND its closing
// NUL, wrapping at 32 bits. Key order, and so the byte order of saved tables,
// depends on it: do not change it.
uint32_t hashString(const char* text);
inline uint32_t hashString(const String& text) { return hashString(text.c_str()); }
inline uint32_t hashInt(uint32_t value) { return value; }
// The address folded to 32 bits.
inline uint32_t hashPtr(const void* p)
{
    const uint64_t a = reinterpret_cast<uintptr_t>(p);
    return static_cast<uint32_t>(a ^ (a >> 32));
}

// The hash a Hash uses for its key type. To key a table by another type,
// declare `uint32_t hashKey(const Type&)` next to the type (argument-dependent
// lookup finds it) and give the type an ==.
inline uint32_t hashKey(const String& key) { return hashString(key); }
inline uint32_t hashKey(int32_t key) { return hashInt(static_cast<uint32_t>(key)); }
inline uint32_t hashKey(uint32_t key) { return hashInt(key); }
inline uint32_t hashKey(const void* key) { return hashPtr(key); }
template <class T>
inline uint32_t hashKey(const SmartPtr<T>& key) { return hashPtr(key.get()); }

// The hash of a table's lookup index, apart from hashKey, which places keys
// in the saved order and so may never change: a word-at-a-time string hash,
// and hashKey spread by a multiply for every other key type.
uint32_t lookupHashString(const char* text);
inline uint32_t lookupHash(const String& key) { return lookupHashString(key.c_str()); }
template <class K>
inline uint32_t lookupHash(const K& key)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(hashKey(key)) * 0x9E3779B97F4A7C15ull) >> 32);
}

// The first prime of the bucket series that is at least n; 6421 at most.
int32_t hashBucketCountFor(int32_t n);

// Writes the warning that an old version-1 table is being read to stderr, the
// first time in the process only: a loop or a fuzzer reading many old tables
// would otherwise flood it.
void warnOldHashFormat();

// An entry. Persisted only inside the old version-1 "Hsh" record: the key,
// then the value, each in its type's form.
template <class K, class V>
struct HashNode {
    HashNode() : key(), value() {}
    HashNode(const K& k, const V& v) : key(k), value(v) {}

    void persistTo(ObjectStreamer& streamer) const
    {
        TVK_TRACE();
        persistElementTo(streamer, key);
        persistElementTo(streamer, value);
    }
    void persistFrom(ObjectStreamer& streamer)
    {
        TVK_TRACE();
        persistElementFrom(streamer, key);
        persistElementFrom(streamer, value);
    }

    // The table's links: the lookup chain, with the lookup hash cached so
    // that a probe compares keys only when the hashes agree, and the saved
    // bucket's order (insertion order). What a probe reads comes first, so
    // that it mostly touches one cache line.
    HashNode* chainNext = nullptr;
    uint32_t lookup = 0;
    K key;
    V value;
    HashNode* bucketNext = nullptr;
    HashNode* bucketPrev = nullptr;
};

// The program's associative container: a reference-counted hash map. The
// table owns its nodes, keys and values; objects that raw-pointer values
// point to are deleted only by deleteAll. The bucket count never changes by
// itself, only through init and rehash.
//
// The buckets fix the order of keys() and values(), and so of saved tables;
// they are not what lookups search. Each entry is one node, linked into its
// bucket and into a chain of a lookup index of its own, which grows with the
// table (at one entry per slot) whatever the bucket count.
//
// keys() and values() list the buckets from the LAST to the first, each in
// insertion order: saved tables, merge and rehash all follow that order.
//
// Persists as the "Hsh" record version 2: tag 02 68 73 48, then the key list
// and the value list, each embedded (00 and a "Lst" record). The bucket count
// is not stored: a table read back gets bucketCountFor(size()). A table that
// owns the records its values point to reads the same record with
// persistOwnedFrom, all or nothing.
template <class K, class V>
class Hash : public RefCountedObject {
public:
    typedef HashNode<K, V> Node;

    explicit Hash(int32_t bucketCount = 97) { init(bucketCount); }
    // A copy keeps the bucket count and the key order; nobody holds it yet.
    Hash(const Hash& other) : RefCountedObject() { copyFrom(other); }
    ~Hash() override
    {
        clear();
        delete[] m_pBuckets;
        delete[] m_pIndex;
    }

    Hash& operator=(const Hash& other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }

    // The key under which entries are stored and looked up; the identity
    // here. An override writes the transformed key into storage and returns
    // it, so that the identity costs no copy.
    virtual const K& transformKey(const K& key, std::optional<K>& storage) const { return key; }
    // The key must be present: an absent one throws FatalErrorException.
    virtual V& get(const K& key)
    {
        Node* node = findNode(key);
        if (!node)
            throwNoKey();
        return node->value;
    }
    virtual void set(const K& key, const V& value)
    {
        if (Node* node = findNode(key))
            node->value = value;
        else
            insert(key, value);
    }
    // Called by getOrCreate when it has made a new entry; does nothing here.
    virtual void normalizeKey(const K& key) {}
    // Makes an entry with a default value (0 for numbers and raw pointers)
    // when the key is absent.
    virtual V& getOrCreate(const K& key)
    {
        Node* node = findNode(key);
        if (!node) {
            node = insertDefault(key);
            normalizeKey(key);
        }
        return node->value;
    }
    virtual bool hasKey(const K& key) const { return findNode(key) != nullptr; }
    // Returns the value of the first entry with the key and drops the entry;
    // a raw-pointer value goes back to the caller. An absent key gives a
    // default value and changes nothing.
    virtual V remove(const K& key)
    {
        std::optional<K> storage;
        const K& k = transformKey(key, storage);
        Node* node = lookupNode(k, lookupHash(k));
        if (!node)
            return V();
        unlink(node);
        V value(std::move(node->value));
        delete node;
        return value;
    }

    const V& get(const K& key) const
    {
        Node* node = findNode(key);
        if (!node)
            throwNoKey();
        return node->value;
    }

    // Drops every entry and makes n empty buckets; n < 1 gives 5, the
    // smallest of the series, so that bucketOf never divides by zero.
    void init(int32_t n)
    {
        clear();
        delete[] m_pBuckets;
        m_pBuckets = nullptr;
        m_nBucketCount = n < 1 ? hashBucketCountFor(n) : n;
        m_pBuckets = new Bucket[m_nBucketCount]();
    }
    // Drops every entry; the bucket count stays.
    void clear()
    {
        for (int32_t b = 0; b < m_nBucketCount; ++b) {
            Node* n = m_pBuckets[b].head;
            while (n) {
                Node* next = n->bucketNext;
                delete n;
                n = next;
            }
            m_pBuckets[b] = Bucket();
        }
        if (m_pIndex)
            std::fill(m_pIndex, m_pIndex + m_nIndexMask + 1, nullptr);
        m_nCount = 0;
    }
    // For raw-pointer values: deletes each pointed object (nulls skipped)
    // through its own destructor, then clears.
    void deleteAll()
    {
        static_assert(std::is_pointer_v<V>, "Hash::deleteAll needs raw-pointer values");
        for (int32_t b = 0; b < m_nBucketCount; ++b) {
            for (Node* n = m_pBuckets[b].head; n; n = n->bucketNext)
                delete n->value;
        }
        clear();
    }

    bool isEmpty() const { return m_nCount == 0; }
    int32_t size() const { return m_nCount; }
    int32_t getBucketCount() const { return m_nBucketCount; }

    int32_t bucketOf(const K& key) const
    {
        std::optional<K> storage;
        return bucketIndex(transformKey(key, storage));
    }
    // The first entry of the key's bucket with an equal key, or null.
    Node* findNode(const K& key) const
    {
        std::optional<K> storage;
        const K& k = transformKey(key, storage);
        return lookupNode(k, lookupHash(k));
    }
    // Appends an entry to the key's bucket without looking for the key: a
    // second insert of one key makes a second entry, which get never finds.
    Node* insert(const K& key, const V& value)
    {
        std::optional<K> storage;
        return insertTransformed(transformKey(key, storage), value);
    }
    Node* insertDefault(const K& key) { return insert(key, V()); }

private:
    Node* insertTransformed(const K& k, const V& value)
    {
        Node* node = new Node(k, value);
        node->lookup = lookupHash(k);
        link(node);
        return node;
    }

    // At the end of its bucket and of its lookup chain.
    void link(Node* node)
    {
        Bucket& bucket = m_pBuckets[bucketIndex(node->key)];
        node->bucketPrev = bucket.tail;
        if (bucket.tail)
            bucket.tail->bucketNext = node;
        else
            bucket.head = node;
        bucket.tail = node;
        ++m_nCount;
        if (static_cast<uint32_t>(m_nCount) > indexSlots())
            growIndex();
        else
            chainAppend(m_pIndex, m_nIndexMask, node);
    }

public:

    List<K> keys() const
    {
        List<K> out;
        for (int32_t b = m_nBucketCount - 1; b >= 0; --b) {
            for (Node* n = m_pBuckets[b].head; n; n = n->bucketNext)
                out.append(n->key);
        }
        return out;
    }
    List<V> values() const
    {
        List<V> out;
        for (int32_t b = m_nBucketCount - 1; b >= 0; --b) {
            for (Node* n = m_pBuckets[b].head; n; n = n->bucketNext)
                out.append(n->value);
        }
        return out;
    }

    // Sets every entry of other in its key order: other's values win. The
    // pairs are listed first, so merging a table into itself changes nothing.
    void merge(const Hash& other)
    {
        setAll(other.keys(), other.values());
    }
    // Re-makes the table with bucketCountFor(size()) buckets when that
    // differs, setting the entries again in key order.
    // The nodes themselves are relinked, not copied, so they stay where they
    // were allocated; a key held twice (see insert) keeps its first place and
    // its last value, as setting them again would.
    void rehash()
    {
        const int32_t n = bucketCountFor(m_nCount);
        if (n == m_nBucketCount)
            return;
        std::vector<Node*> order;
        order.reserve(static_cast<size_t>(m_nCount));
        for (int32_t b = m_nBucketCount - 1; b >= 0; --b) {
            for (Node* node = m_pBuckets[b].head; node; node = node->bucketNext)
                order.push_back(node);
        }
        delete[] m_pBuckets;
        m_pBuckets = new Bucket[n]();
        m_nBucketCount = n;
        if (m_pIndex)
            std::fill(m_pIndex, m_pIndex + m_nIndexMask + 1, nullptr);
        m_nCount = 0;
        for (Node* node : order) {
            if (Node* first = lookupNode(node->key, node->lookup)) {
                first->value = std::move(node->value);
                delete node;
                continue;
            }
            node->bucketNext = node->bucketPrev = nullptr;
            link(node);
        }
    }

    static int32_t bucketCountFor(int32_t n) { return hashBucketCountFor(n); }

    static const int32_t PERSIST_TAG = 0x02687348;  // "Hsh", version 2

    void persistTo(ObjectStreamer& streamer) const
    {
        TVK_TRACE();
        streamer.writeInt(PERSIST_TAG);
        writeEmbedded(streamer, keys());
        writeEmbedded(streamer, values());
    }
    // Replaces every entry with those read. A damaged record throws and may
    // leave the table partly filled: readers that must not lose data read
    // into a table of their own and merge it once the read succeeded, or use
    // persistOwnedFrom.
    void persistFrom(ObjectStreamer& streamer)
    {
        TVK_TRACE();
        List<K> k;
        List<V> v;
        readPairs(streamer, k, v, [](ObjectStreamer& s, V& value) { persistElementFrom(s, value); });
        clear();
        init(bucketCountFor(k.size()));
        setAll(k, v);
    }

    // For a table that owns the records its raw-pointer values point to (as
    // deleteAll deletes them): reads the same "Hsh" record, all or nothing.
    // Every record is read into a table of its own first; only a whole read
    // replaces the entries, deleting the records they held, and the table
    // keeps its bucket count. On any failure the table is untouched and every
    // record read is deleted. Each entry is filed under keyOf(stored key);
    // later pairs win and a null record files nothing, so the table never
    // holds a null. A record referred to under two keys is filed once and
    // copied for the other (V's record type must be copyable); one read
    // outside this call is refused with FatalErrorException "AlreadyLoaded
    // failed", as it belongs to someone else. When the read ends the streamer
    // forgets the records, so that a later record of the same pass cannot
    // refer back to them.
    template <class KeyOf>
    void persistOwnedFrom(ObjectStreamer& streamer, KeyOf keyOf)
    {
        TVK_TRACE();
        static_assert(std::is_pointer_v<V>, "Hash::persistOwnedFrom needs raw-pointer values");
        OwnedRead read(streamer);
        List<K> k;
        List<V> v;
        readPairs(streamer, k, v, [&read](ObjectStreamer& s, V& value) { read.readRecord(s, value); });

        Hash fresh(m_nBucketCount);
        typename List<V>::Node* vn = v.getHead();
        for (typename List<K>::Node* kn = k.getHead(); kn; kn = kn->next, vn = vn->next) {
            const K mapped = keyOf(kn->value);
            std::optional<K> storage;
            const K& key = transformKey(mapped, storage);
            if (vn->value)
                fresh.set(key, vn->value);
            else
                fresh.remove(key);
        }
        for (int32_t b = 0; b < fresh.m_nBucketCount; ++b) {
            for (Node* n = fresh.m_pBuckets[b].head; n; n = n->bucketNext)
                read.keep(n->value);
        }
        swap(fresh);
        read.handOver();
        fresh.deleteAll();
    }
    void persistOwnedFrom(ObjectStreamer& streamer)
    {
        persistOwnedFrom(streamer, [](const K& key) { return key; });
    }

    // Exchanges the entries and bucket counts of two tables; nothing is copied.
    void swap(Hash& other)
    {
        std::swap(m_pBuckets, other.m_pBuckets);
        std::swap(m_nBucketCount, other.m_nBucketCount);
        std::swap(m_nCount, other.m_nCount);
        std::swap(m_pIndex, other.m_pIndex);
        std::swap(m_nIndexMask, other.m_nIndexMask);
    }

private:
    // The records that persistOwnedFrom reads, its own until handOver. The
    // streamer forgets them all on the way out; those not kept are deleted.
    class OwnedRead {
    public:
        typedef std::remove_pointer_t<V> Record;

        explicit OwnedRead(ObjectStreamer& streamer) : m_streamer(streamer), m_bHandedOver(false) {}
        ~OwnedRead()
        {
            for (Record* record : m_made) {
                m_streamer.forgetLoaded(record);
                if (!m_bHandedOver || !m_kept.count(record))
                    delete record;
            }
            if (!m_bHandedOver) {
                for (Record* copy : m_copies)
                    delete copy;
            }
        }
        OwnedRead(const OwnedRead&) = delete;
        OwnedRead& operator=(const OwnedRead&) = delete;

        void readRecord(ObjectStreamer& streamer, V& value)
        {
            m_made.reserve(m_made.size() + 1);
            if (readObjectWith(streamer, value, [&streamer](Record& made) { made.persistFrom(streamer); })) {
                m_made.push_back(value);
                m_mine.insert(value);
            } else if (value && !m_mine.count(value)) {
                TVK_THROW(FatalErrorException, "AlreadyLoaded failed");
            }
        }
        // A record filed a second time becomes a copy of its own.
        void keep(V& value)
        {
            if (m_kept.insert(value).second)
                return;
            m_copies.reserve(m_copies.size() + 1);
            value = new Record(*value);
            m_copies.push_back(value);
        }
        void handOver() { m_bHandedOver = true; }

    private:
        ObjectStreamer& m_streamer;
        std::vector<Record*> m_made;
        std::unordered_set<Record*> m_mine;
        std::unordered_set<Record*> m_kept;
        std::vector<Record*> m_copies;
        bool m_bHandedOver;
    };

    // The keys and values of a "Hsh" record of either version, in the order
    // that keys() and values() of the table it describes would give; each
    // value is read by readValue(streamer, V&).
    template <class ReadValue>
    static void readPairs(ObjectStreamer& streamer, List<K>& k, List<V>& v, ReadValue readValue)
    {
        TVK_TRACE();
        int32_t tag = 0;
        streamer.readInt(tag);
        if ((tag & 0xFFFFFF) != (PERSIST_TAG & 0xFFFFFF))
            TVK_THROW(BadStreamFormatException, "Hash::persistFrom : bad stream format\n");
        const int32_t version = tag >> 24;
        if (version != 1 && version != 2)
            TVK_THROW(BadStreamFormatException, "Hash::persistFrom : unknown format version\n");
        if (version == 1) {
            readVersion1(streamer, k, v, readValue);
            return;
        }
        readEmbedded(streamer, k);
        uint8_t marker = 0;
        streamer.readByte(marker);
        v.persistFrom(streamer, readValue);
        if (k.size() != v.size())
            TVK_THROWF(BadStreamFormatException, "Hash::persistFrom : %d keys but %d values\n", k.size(),
                       v.size());
    }

    [[noreturn]] __attribute__((noinline, cold)) static void throwNoKey()
    {
        TVK_THROW(FatalErrorException, "Hash::get : no such key");
    }

    // The old record: int32 bucket count c, then c times a marker byte and a
    // "Lst" of object references to nodes. Its keys and values come out as
    // keys() and values() of the table it describes would give them: buckets
    // from the last to the first. The buckets are never allocated as such, so
    // a damaged count costs no memory; it fails when the data runs out.
    template <class ReadValue>
    static void readVersion1(ObjectStreamer& streamer, List<K>& k, List<V>& v, ReadValue readValue)
    {
        TVK_TRACE();
        warnOldHashFormat();
        int32_t buckets = 0;
        streamer.readInt(buckets);
        const int32_t leastBucketBytes = 9;    // marker + empty "Lst" record
        const int32_t left = streamer.bytesLeft();
        if (buckets < 1 || streamer.endOfData() || (left >= 0 && buckets > left / leastBucketBytes))
            TVK_THROWF(BadStreamFormatException, "Hash::persistFrom : bad bucket count %d\n", buckets);

        // Every node read, once, whatever the damage: they are ours to delete.
        struct Nodes {
            ObjectStreamer& streamer;
            std::vector<Node*> all;
            std::unordered_set<Node*> seen;
            void take(const List<Node*>& list)
            {
                for (typename List<Node*>::Node* n = list.getHead(); n; n = n->next) {
                    if (n->value && seen.insert(n->value).second)
                        all.push_back(n->value);
                }
            }
            ~Nodes()
            {
                for (Node* node : all) {
                    streamer.forgetLoaded(node);
                    delete node;
                }
            }
        } nodes{streamer, {}, {}};

        // A node's record: its key, then its value.
        auto readNode = [&readValue](ObjectStreamer& s, Node*& node) {
            readObjectWith(s, node, [&s, &readValue](Node& made) {
                persistElementFrom(s, made.key);
                readValue(s, made.value);
            });
        };
        std::vector<List<Node*>> lists;
        for (int32_t b = 0; b < buckets; ++b) {
            lists.emplace_back();
            try {
                uint8_t marker = 0;
                streamer.readByte(marker);
                lists.back().persistFrom(streamer, readNode);
            } catch (...) {
                nodes.take(lists.back());
                throw;
            }
            nodes.take(lists.back());
            if (streamer.endOfData())
                TVK_THROWF(BadStreamFormatException, "Hash::persistFrom : data ends in bucket %d of %d\n",
                           b, buckets);
        }
        for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
            for (typename List<Node*>::Node* n = it->getHead(); n; n = n->next) {
                if (!n->value)
                    TVK_THROW(BadStreamFormatException, "Hash::persistFrom : null entry\n");
                k.append(n->value->key);
                v.append(n->value->value);
            }
        }
    }

    int32_t bucketIndex(const K& transformedKey) const
    {
        return static_cast<int32_t>(hashKey(transformedKey) % static_cast<uint32_t>(m_nBucketCount));
    }

    void setAll(const List<K>& k, const List<V>& v)
    {
        typename List<V>::Node* vn = v.getHead();
        for (typename List<K>::Node* kn = k.getHead(); kn; kn = kn->next, vn = vn->next)
            set(kn->value, vn->value);
    }

    void copyFrom(const Hash& other)
    {
        init(other.m_nBucketCount);
        for (int32_t b = 0; b < m_nBucketCount; ++b) {
            for (Node* n = other.m_pBuckets[b].head; n; n = n->bucketNext)
                insertTransformed(n->key, n->value);
        }
    }

    struct Bucket {
        Node* head = nullptr;
        Node* tail = nullptr;
    };

    uint32_t indexSlots() const { return m_pIndex ? m_nIndexMask + 1 : 0; }

    // The first node of the chain with the key: chains keep insertion order,
    // so of two entries with one key the earlier is found, as in its bucket.
    Node* lookupNode(const K& k, uint32_t lookup) const
    {
        if (!m_pIndex)
            return nullptr;
        for (Node* n = m_pIndex[lookup & m_nIndexMask]; n; n = n->chainNext) {
            if (n->lookup == lookup && n->key == k)
                return n;
        }
        return nullptr;
    }

    static void chainAppend(Node** index, uint32_t mask, Node* node)
    {
        node->chainNext = nullptr;
        Node** link = &index[node->lookup & mask];
        while (*link)
            link = &(*link)->chainNext;
        *link = node;
    }

    // Doubles the index (16 slots at first) and re-chains every node in
    // bucket order, which keeps each chain's entries of one key in order.
    void growIndex()
    {
        const uint32_t slots = m_pIndex ? (m_nIndexMask + 1) * 2 : 16;
        Node** index = new Node*[slots]();
        for (int32_t b = 0; b < m_nBucketCount; ++b) {
            for (Node* n = m_pBuckets[b].head; n; n = n->bucketNext)
                chainAppend(index, slots - 1, n);
        }
        delete[] m_pIndex;
        m_pIndex = index;
        m_nIndexMask = slots - 1;
    }

    void unlink(Node* node)
    {
        Bucket& bucket = m_pBuckets[bucketIndex(node->key)];
        if (node->bucketPrev)
            node->bucketPrev->bucketNext = node->bucketNext;
        else
            bucket.head = node->bucketNext;
        if (node->bucketNext)
            node->bucketNext->bucketPrev = node->bucketPrev;
        else
            bucket.tail = node->bucketPrev;
        Node** link = &m_pIndex[node->lookup & m_nIndexMask];
        while (*link != node)
            link = &(*link)->chainNext;
        *link = node->chainNext;
        --m_nCount;
    }

    Bucket* m_pBuckets = nullptr;
    int32_t m_nBucketCount = 0;
    int32_t m_nCount = 0;
    Node** m_pIndex = nullptr;  // null until the first entry
    uint32_t m_nIndexMask = 0;
};

} // namespace TVK

#endif

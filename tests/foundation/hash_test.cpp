/*
 * Tests the Hash table and its hash functions. It covers fixed values of the functions, the prime
 * bucket-count series, and the order keys() and values() report. A long random run is checked
 * against a std::map model. It also checks entries, absent keys, rehash, merge, copying and
 * ownership of pointer values. The order checks rely on keys() walking buckets from highest to
 * lowest and, within a bucket, in insertion order.
 */
#include "tvk2/hash.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using TVK::Hash;
using TVK::List;
using TVK::SmartPtr;
using TVK::String;

namespace {

// Counts live instances in a static, so tests can see when the table deletes or releases them.
struct Tracked : TVK::RefCountedObject {
    Tracked() { ++live; }
    ~Tracked() override { --live; }
    static int live;
};
int Tracked::live = 0;

// Converts a List of Strings to std::strings so gtest can compare and print whole sequences.
std::vector<std::string> strings(const List<String>& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.size(); ++i)
        out.push_back(list.at(i).c_str());
    return out;
}

template <class T>
std::vector<T> items(const List<T>& list)
{
    std::vector<T> out;
    for (int32_t i = 0; i < list.size(); ++i)
        out.push_back(list.at(i));
    return out;
}

} // namespace

TEST(HashFunctions, KnownValues)
{
    EXPECT_EQ(TVK::hashString(""), 0u);
    EXPECT_EQ(TVK::hashString("A"), 2015u);                          // 0x41 * 31, then the NUL
    // "\xE9" counts as -23 here, a signed char, so the product wraps to unsigned.
    EXPECT_EQ(TVK::hashString("\xE9"), static_cast<uint32_t>(-23 * 31));
    // Each character is added and the sum multiplied by 31: ((0 + 65) * 31 + 66) * 31.
    EXPECT_EQ(TVK::hashString("AB"), (65u * 31 + 66) * 31);
    EXPECT_EQ(TVK::hashString(String("A")), 2015u);
    EXPECT_EQ(TVK::hashInt(0xDEADBEEFu), 0xDEADBEEFu);
    // The high word 1 and low word 2 of the 64-bit address combine to 3.
    EXPECT_EQ(TVK::hashPtr(reinterpret_cast<void*>(uintptr_t(0x100000002ull))), 3u);

    SmartPtr<Tracked> p(new Tracked);
    // A SmartPtr key hashes as the raw pointer it holds.
    EXPECT_EQ(TVK::hashKey(p), TVK::hashPtr(p.get()));
}

TEST(HashFunctions, LookupHashReadsOnlyTheText)
{
    // The lookup hash reads whole words: one that strayed past the NUL would
    // give two copies of a key different hashes (the bytes after differ), and
    // an exact-size copy lets the sanitizer catch a read past the buffer.
    for (size_t length = 0; length <= 70; ++length) {
        char a[80], b[80];
        // The two buffers differ only after the terminator.
        memset(a, 'x', sizeof a);
        memset(b, 'y', sizeof b);
        for (size_t i = 0; i < length; ++i)
            a[i] = b[i] = static_cast<char>('a' + i % 26);
        a[length] = b[length] = 0;
        // exact holds only length + 1 bytes, so any read beyond the NUL runs off its allocation.
        std::unique_ptr<char[]> exact(new char[length + 1]);
        memcpy(exact.get(), a, length + 1);
        EXPECT_EQ(TVK::lookupHashString(a), TVK::lookupHashString(b)) << length;
        EXPECT_EQ(TVK::lookupHashString(a), TVK::lookupHashString(exact.get())) << length;
    }
}

TEST(HashBuckets, CountForSizeFollowsThePrimeSeries)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {-4, 5}, {0, 5}, {5, 5}, {6, 11}, {97, 97}, {98, 197}, {6421, 6421}, {1000000, 6421},
    };
    for (const auto& c : cases)
        EXPECT_EQ((Hash<int, int>::bucketCountFor(c.first)), c.second) << c.first;
}

TEST(HashOrder, HigherBucketFirstAndInsertionOrderWithin)
{
    // Integer keys hash to themselves: with 5 buckets 1, 6 and 11 share bucket 1.
    Hash<int, int> ints(5);
    for (int k : {1, 3, 11, 6})
        ints.set(k, k * 10);
    // Bucket 3 comes first, then bucket 1 gives 1, 11 and 6 in the order they were set.
    EXPECT_EQ(items(ints.keys()), (std::vector<int>{3, 1, 11, 6}));
    EXPECT_EQ(items(ints.values()), (std::vector<int>{30, 10, 110, 60}));

    // String keys: find two that collide in 97 buckets and one in a lower bucket.
    std::map<uint32_t, std::vector<std::string>> byBucket;
    for (int i = 0; i < 400; ++i) {
        const std::string k = "key" + std::to_string(i);
        byBucket[TVK::hashString(k.c_str()) % 97].push_back(k);
    }
    // Starts from the highest bucket and steps down until one holds two keys; low comes from the
    // lowest bucket seen.
    auto high = byBucket.rbegin();
    while (high->second.size() < 2)
        ++high;
    const std::string low = byBucket.begin()->second.front();
    ASSERT_LT(byBucket.begin()->first, high->first);
    const std::string a = high->second[0], b = high->second[1];

    // Default-constructed, so this relies on 97 buckets, which the bucketOf check below confirms.
    Hash<String, String> table;
    table.set(low.c_str(), "low");
    // b is set before a, so within their shared bucket the order is b, a.
    table.set(b.c_str(), "b");
    table.set(a.c_str(), "a");
    EXPECT_EQ(table.bucketOf(a.c_str()), static_cast<int32_t>(high->first));
    EXPECT_EQ(strings(table.keys()), (std::vector<std::string>{b, a, low}));
    EXPECT_EQ(strings(table.values()), (std::vector<std::string>{"b", "a", "low"}));
}

TEST(HashRandom, MatchesStdMapUnderRandomEdits)
{
    // insert does not look for the key, so the oracle keeps every entry of a
    // key in insertion order: get and set see the first, remove takes it out.
    typedef std::map<std::string, std::vector<int>> Oracle;
    std::mt19937 rng(424242);
    // The fixed seed replays the same edit sequence on each run.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    Hash<String, int> table(11);
    Oracle oracle;
    int entries = 0;
    for (int batch = 0; batch < 50; ++batch) {
        for (int step = 0; step < 60; ++step) {
            const std::string k = "k" + std::to_string(pick(40));
            const String key(k.c_str());
            // oracle[k] creates an empty slot on first use, which stands for an absent key.
            std::vector<int>& slot = oracle[k];
            const int v = pick(1000);
            switch (pick(7)) {
            case 0:
                table.set(key, v);
                if (slot.empty()) {
                    slot.push_back(v);
                    ++entries;
                } else {
                    slot.front() = v;
                }
                break;
            case 1:
                table.insert(key, v);
                slot.push_back(v);
                ++entries;
                break;
            case 2: {
                const int got = table.remove(key);
                if (slot.empty()) {
                    ASSERT_EQ(got, 0) << "an absent key gives a default value";
                } else {
                    ASSERT_EQ(got, slot.front());
                    slot.erase(slot.begin());
                    --entries;
                }
                break;
            }
            case 3: {
                int& ref = table.getOrCreate(key);
                if (slot.empty()) {
                    ASSERT_EQ(ref, 0);
                    slot.push_back(0);
                    ++entries;
                }
                ASSERT_EQ(ref, slot.front());
                ref = v;
                slot.front() = v;
                break;
            }
            case 4:
                ASSERT_EQ(table.hasKey(key), !slot.empty()) << k;
                break;
            case 5:
                if (slot.empty()) {
                    ASSERT_THROW(table.get(key), TVK::FatalErrorException);
                } else {
                    ASSERT_EQ(table.get(key), slot.front()) << k;
                }
                break;
            case 6:
                // Rarely: a rehash that changes the bucket count sets the pairs
                // again in key order, so the entries of one key collapse into
                // one holding the LAST value.
                if (pick(10) == 0) {
                    const int32_t before = table.getBucketCount();
                    table.rehash();
                    // rehash sizes the table for the current entry count.
                    ASSERT_EQ(table.getBucketCount(), (Hash<String, int>::bucketCountFor(entries)));
                    // With an unchanged count nothing is set again, so duplicate entries stay.
                    if (before == table.getBucketCount())
                        break;
                    for (auto& e : oracle) {
                        if (e.second.size() > 1) {
                            entries -= static_cast<int>(e.second.size()) - 1;
                            e.second.erase(e.second.begin(), e.second.end() - 1);
                        }
                    }
                }
                break;
            }
        }
        ASSERT_EQ(table.size(), entries);
        ASSERT_EQ(table.isEmpty(), entries == 0);
        // keys() and values() hold every entry, pairwise, with buckets descending.
        const List<String> keys = table.keys();
        const List<int> values = table.values();
        ASSERT_EQ(keys.size(), entries);
        ASSERT_EQ(values.size(), entries);
        Oracle seen;
        // seen rebuilds, per key, the values in reported order, which must equal the oracle's
        // insertion order.
        for (int32_t i = 0; i < keys.size(); ++i) {
            seen[keys.at(i).c_str()].push_back(values.at(i));
            if (i > 0) {
                // Neighbours in the listing never go up in bucket number.
                ASSERT_GE(table.bucketOf(keys.at(i - 1)), table.bucketOf(keys.at(i)));
            }
        }
        for (auto& e : oracle) {
            if (!e.second.empty()) {
                ASSERT_EQ(seen[e.first], e.second) << e.first;
            }
        }
    }
}

TEST(HashEntries, SetReplacesInsertDuplicates)
{
    Hash<String, String> table;
    table.set("k", "one");
    table.set("k", "two");
    EXPECT_EQ(table.size(), 1);
    EXPECT_TRUE(table.get("k") == "two");

    table.insert("k", "three");
    EXPECT_EQ(table.size(), 2);
    EXPECT_TRUE(table.get("k") == "two") << "get finds the first entry";
    EXPECT_TRUE(table.remove("k") == "two");
    EXPECT_TRUE(table.get("k") == "three");
}

TEST(HashEntries, AbsentKeys)
{
    Hash<String, int> table;
    table.set("present", 5);
    try {
        table.get("absent");
        FAIL() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Hash::get : no such key");
    }
    const Hash<String, int>& constTable = table;
    EXPECT_THROW(constTable.get("absent"), TVK::FatalErrorException);

    // remove of an absent key gives the default value and changes nothing.
    EXPECT_EQ(table.remove("absent"), 0);
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.get("present"), 5);

    // New entries of numbers and raw pointers start at zero.
    EXPECT_EQ(table.getOrCreate("n"), 0);
    // insertDefault returns the new entry, whose value starts at zero.
    EXPECT_EQ(table.insertDefault("m")->value, 0);
    Hash<int, Tracked*> pointers;
    EXPECT_EQ(pointers.getOrCreate(1), nullptr);
    Hash<int, String> texts;
    EXPECT_TRUE(texts.getOrCreate(1) == "");
}

TEST(HashTable, RehashInitAndMerge)
{
    Hash<int, int> big(97);
    for (int i = 0; i < 300; ++i)
        big.set(i * 7, i);
    big.rehash();
    // bucketCountFor(300) is 397, and rehashing again at the same size keeps 397.
    EXPECT_EQ(big.getBucketCount(), 397);
    EXPECT_EQ(big.size(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(big.get(i * 7), i);
    big.rehash();
    EXPECT_EQ(big.getBucketCount(), 397);

    // A bucket count below 1 would divide by zero in every lookup.
    for (int32_t n : {0, -3}) {
        Hash<int, int> tiny(n);
        // Such counts are raised to the smallest size, 5.
        EXPECT_EQ(tiny.getBucketCount(), 5);
        tiny.set(12, 1);
        EXPECT_EQ(tiny.get(12), 1);
    }

    Hash<String, String> mine(5), theirs(5);
    for (const char* k : {"a", "b", "c", "d", "e", "f", "g"})
        mine.set(k, k);
    const std::vector<std::string> keysBefore = strings(mine.keys());
    const std::vector<std::string> valuesBefore = strings(mine.values());
    // Merging a table into itself leaves keys, values and their order unchanged.
    mine.merge(mine);
    EXPECT_EQ(strings(mine.keys()), keysBefore);
    EXPECT_EQ(strings(mine.values()), valuesBefore);

    theirs.set("a", "theirs");
    theirs.set("z", "new");
    // Merge sets each of theirs: "a" is replaced and "z" added, so 7 + 1 = 8.
    mine.merge(theirs);
    EXPECT_EQ(mine.size(), 8);
    EXPECT_TRUE(mine.get("a") == "theirs");
    EXPECT_TRUE(mine.get("z") == "new");
    EXPECT_TRUE(mine.get("b") == "b");
}

TEST(HashTable, CopyIsDeepAndKeepsTheOrder)
{
    SmartPtr<Hash<String, String>> held(new Hash<String, String>(5));
    for (const char* k : {"a", "b", "c", "d", "e", "f", "g"})
        held->set(k, k);
    Hash<String, String> copy(*held);
    // The copy is a new object, not another reference to held.
    EXPECT_EQ(copy.getRefCount(), 0);
    // It keeps the source's 5 buckets, which keeps the key order the same.
    EXPECT_EQ(copy.getBucketCount(), 5);
    EXPECT_EQ(strings(copy.keys()), strings(held->keys()));
    copy.set("a", "changed");
    copy.remove("b");
    EXPECT_TRUE(held->get("a") == "a");
    EXPECT_TRUE(held->hasKey("b"));
}

TEST(HashOwnership, ValuesAndKeysAreReleasedOrDeletedOnce)
{
    {
        Hash<int, Tracked*> raw;
        raw.set(1, new Tracked);
        raw.set(2, nullptr);
        raw.set(3, new Tracked);
        Tracked* back = raw.remove(3);
        EXPECT_EQ(Tracked::live, 2) << "remove hands a pointer back undeleted";
        delete back;
        // deleteAll deletes each remaining value, the null one included, and empties the table.
        raw.deleteAll();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_TRUE(raw.isEmpty());
    }
    {
        SmartPtr<Tracked> key(new Tracked);
        Hash<SmartPtr<Tracked>, SmartPtr<Tracked>> shared;
        shared.set(key, SmartPtr<Tracked>(new Tracked));
        EXPECT_TRUE(shared.hasKey(key));
        // The temporary key is a different pointer, so it is not found, and it is destroyed right
        // after the call.
        EXPECT_FALSE(shared.hasKey(SmartPtr<Tracked>(new Tracked)));
        // The local SmartPtr and the table each hold the key.
        EXPECT_EQ(key->getRefCount(), 2);
        EXPECT_EQ(Tracked::live, 2);
        shared.clear();
        // clear drops the table's references: the value's count reaches zero and it is deleted,
        // while the key survives through the local.
        EXPECT_EQ(key->getRefCount(), 1);
        EXPECT_EQ(Tracked::live, 1);
    }
    // Leaving the scope released the last key.
    EXPECT_EQ(Tracked::live, 0);
}

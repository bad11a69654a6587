// Times the foundation containers against the standard ones on the same data
// and prints each figure as a ratio (our time / standard time, median of a
// few runs), so that the figures compare across machines. Every figure that
// a layout could flatter has a fairer twin: lookups in shuffled order, a
// table ten times larger, lists whose nodes lie in scattered order.

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const int SMALL = 20000;
const int LARGE = 200000;
const int REPEATS = 5;

volatile int64_t g_sink;

double medianSeconds(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int r = 0; r < REPEATS; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const std::string& what, double ours, double theirs, const char* baseline)
{
    std::printf("%-34s %6.2fx %s\n", what.c_str(), ours / theirs, baseline);
}

// Inserts go into a table made with the count rehash() would choose;
// lookups run on a table filled from 97 buckets and then rehashed, as the
// game's tables are. Lookups run in insertion order and in a shuffled order.
template <class K, class MakeStd>
void benchHash(const char* type, const std::vector<K>& keys, MakeStd toStd)
{
    typedef decltype(toStd(keys[0])) StdKey;
    std::vector<StdKey> stdKeys;
    for (const K& k : keys)
        stdKeys.push_back(toStd(k));
    const int32_t buckets = TVK::Hash<K, K>::bucketCountFor(static_cast<int32_t>(keys.size()));
    char name[64];

    const double ours = medianSeconds([&] {
        TVK::Hash<K, K> h(buckets);
        for (const K& k : keys)
            h.set(k, k);
        g_sink = h.size();
    });
    const double theirs = medianSeconds([&] {
        std::unordered_map<StdKey, StdKey> m;
        for (const StdKey& k : stdKeys)
            m[k] = k;
        g_sink = static_cast<int64_t>(m.size());
    });
    std::snprintf(name, sizeof name, "hash insert (%s, %zu)", type, keys.size());
    report(name, ours, theirs, "std::unordered_map");

    TVK::Hash<K, K> h(97);
    std::unordered_map<StdKey, StdKey> m;
    for (size_t i = 0; i < keys.size(); ++i) {
        h.set(keys[i], keys[i]);
        m[stdKeys[i]] = stdKeys[i];
    }
    h.rehash();

    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (int shuffled = 0; shuffled < 2; ++shuffled) {
        if (shuffled)
            std::shuffle(order.begin(), order.end(), std::mt19937(777));
        const double ourLookup = medianSeconds([&] {
            int64_t found = 0;
            for (size_t i : order)
                found += h.hasKey(keys[i]);
            g_sink = found;
        });
        const double theirLookup = medianSeconds([&] {
            int64_t found = 0;
            for (size_t i : order)
                found += m.find(stdKeys[i]) != m.end();
            g_sink = found;
        });
        std::snprintf(name, sizeof name, "hash lookup (%s, %zu%s)", type, keys.size(),
                      shuffled ? ", shuffled" : "");
        report(name, ourLookup, theirLookup, "std::unordered_map");
    }
}

// Allocations of mixed sizes between the elements, freed afterwards, so
// that nodes taken from the general heap land far apart. The List takes its
// nodes from blocks of its own, which no other allocation comes between.
struct Scatter {
    std::mt19937 rng{4242};
    std::vector<std::unique_ptr<char[]>> garbage;
    void between()
    {
        garbage.emplace_back(new char[16 + rng() % 512]);
    }
};

// Scattered, both lists get the same elements in a shuffled order, with the
// heap's other allocations between std::list's nodes, and are then sorted:
// sorting relinks nodes without moving them, so each list is walked in an
// order that jumps about its own nodes' memory.
void benchListWalk(int n)
{
    char name[64];
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    for (int scattered = 0; scattered < 2; ++scattered) {
        Scatter scatter;
        TVK::List<int> list;
        std::list<int> stdList;
        std::vector<int> vec;
        for (int i = 0; i < n; ++i) {
            const int value = scattered ? order[i] : i;
            list.append(value);
            if (scattered)
                scatter.between();
            stdList.push_back(value);
            if (scattered)
                scatter.between();
            vec.push_back(i);
        }
        scatter.garbage.clear();
        if (scattered) {
            list.sort();
            stdList.sort();
        }
        const double ours = medianSeconds([&] {
            int64_t sum = 0;
            for (int32_t i = 0; i < list.size(); ++i)
                sum += list.at(i);
            g_sink = sum;
        });
        const double ourNodes = medianSeconds([&] {
            int64_t sum = 0;
            for (const TVK::ListNode<int>* node = list.getHead(); node; node = node->next)
                sum += node->value;
            g_sink = sum;
        });
        const double theirs = medianSeconds([&] {
            int64_t sum = 0;
            for (size_t i = 0; i < vec.size(); ++i)
                sum += vec[i];
            g_sink = sum;
        });
        const double stdListTime = medianSeconds([&] {
            int64_t sum = 0;
            for (int v : stdList)
                sum += v;
            g_sink = sum;
        });
        const char* how = scattered ? "scattered" : "contiguous";
        std::snprintf(name, sizeof name, "list walk by index (%s, %d)", how, n);
        report(name, ours, theirs, "std::vector");
        report(name, ours, stdListTime, "std::list");
        std::snprintf(name, sizeof name, "list walk by node (%s, %d)", how, n);
        report(name, ourNodes, theirs, "std::vector");
        std::snprintf(name, sizeof name, "std::list walk (%s, %d)", how, n);
        report(name, stdListTime, theirs, "std::vector");
    }
}

} // namespace

int main()
{
    std::printf("median of %d runs; time relative to the standard container\n", REPEATS);
    for (int n : {SMALL, LARGE}) {
        std::mt19937 rng(12345);
        std::vector<TVK::String> strings;
        std::vector<int> ints;
        for (int i = 0; i < n; ++i) {
            strings.push_back(TVK::String::format("resource/%08x.png", static_cast<unsigned>(rng())));
            ints.push_back(static_cast<int>(rng()));
        }
        benchHash("String", strings, [](const TVK::String& s) { return std::string(s.c_str()); });
        benchHash("int", ints, [](int v) { return v; });
    }
    benchListWalk(SMALL);
    benchListWalk(LARGE);
    return 0;
}

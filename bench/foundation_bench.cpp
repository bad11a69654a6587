// Times the foundation containers against the standard ones on the same data
// and prints each figure as a ratio (our time / standard time, best of a few
// runs), so that the figures compare across machines.

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/str.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const int N = 20000;
const int REPEATS = 5;

volatile int64_t g_sink;

double bestSeconds(const std::function<void()>& run)
{
    double best = 1e30;
    for (int r = 0; r < REPEATS; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    return best;
}

void report(const char* what, double ours, double theirs, const char* baseline)
{
    std::printf("%-22s %5.1fx %s\n", what, ours / theirs, baseline);
}

// The table keeps the bucket count it was made with unless rehash() is
// called; a 97-bucket table holding N entries walks chains of N / 97. So
// inserts go into a table made with the count rehash() would choose, and
// lookups run on a table filled from 97 buckets and then rehashed. The
// series stops at 6421 buckets, which at this N still leaves chains of ~3.
template <class K, class MakeStd>
void benchHash(const char* insertName, const char* lookupName, const std::vector<K>& keys,
               MakeStd toStd)
{
    typedef decltype(toStd(keys[0])) StdKey;
    std::vector<StdKey> stdKeys;
    for (const K& k : keys)
        stdKeys.push_back(toStd(k));
    const int32_t buckets = TVK::Hash<K, K>::bucketCountFor(N);

    const double ours = bestSeconds([&] {
        TVK::Hash<K, K> h(buckets);
        for (const K& k : keys)
            h.set(k, k);
        g_sink = h.size();
    });
    const double theirs = bestSeconds([&] {
        std::unordered_map<StdKey, StdKey> m;
        for (const StdKey& k : stdKeys)
            m[k] = k;
        g_sink = static_cast<int64_t>(m.size());
    });
    report(insertName, ours, theirs, "std::unordered_map");

    TVK::Hash<K, K> h(97);
    std::unordered_map<StdKey, StdKey> m;
    for (size_t i = 0; i < keys.size(); ++i) {
        h.set(keys[i], keys[i]);
        m[stdKeys[i]] = stdKeys[i];
    }
    h.rehash();
    const double ourLookup = bestSeconds([&] {
        int64_t found = 0;
        for (const K& k : keys)
            found += h.hasKey(k);
        g_sink = found;
    });
    const double theirLookup = bestSeconds([&] {
        int64_t found = 0;
        for (const StdKey& k : stdKeys)
            found += m.find(k) != m.end();
        g_sink = found;
    });
    report(lookupName, ourLookup, theirLookup, "std::unordered_map");
}

void benchListWalk()
{
    TVK::List<int> list;
    std::vector<int> vec;
    for (int i = 0; i < N; ++i) {
        list.append(i);
        vec.push_back(i);
    }
    const double ours = bestSeconds([&] {
        int64_t sum = 0;
        for (int32_t i = 0; i < list.size(); ++i)
            sum += list.at(i);
        g_sink = sum;
    });
    const double theirs = bestSeconds([&] {
        int64_t sum = 0;
        for (size_t i = 0; i < vec.size(); ++i)
            sum += vec[i];
        g_sink = sum;
    });
    report("list walk by index", ours, theirs, "std::vector");
}

} // namespace

int main()
{
    std::mt19937 rng(12345);
    std::vector<TVK::String> strings;
    std::vector<int> ints;
    for (int i = 0; i < N; ++i) {
        strings.push_back(TVK::String::format("resource/%08x.png", static_cast<unsigned>(rng())));
        ints.push_back(static_cast<int>(rng()));
    }

    std::printf("%d entries, best of %d runs; time relative to the standard container\n", N, REPEATS);
    benchHash("hash insert (String)", "hash lookup (String)", strings,
              [](const TVK::String& s) { return std::string(s.c_str()); });
    benchHash("hash insert (int)", "hash lookup (int)", ints, [](int v) { return v; });
    benchListWalk();
    return 0;
}

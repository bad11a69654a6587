// Times reading every entry of a ~50 MB pack through ResourceFile against
// zlib's own uncompress of the same compressed bytes held in memory, and
// prints the ratio (our time / zlib time, median of a few runs). The pack is
// made in a temp folder from generated data: text-like files, noisy binary
// files and half-and-half ones, in sizes from a few KB to 2 MB.

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/list.h"
#include "tvk2/memstream.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"
#include "tvk2/str.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int64_t TOTAL_BYTES = 50 * 1024 * 1024;
const int REPEATS = 5;

volatile uint32_t g_sink;

double medianSeconds(const std::function<void()>& run)
{
    TVK_TRACE();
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

// Words from a small vocabulary with punctuation and line breaks: compresses
// about as well as scripts and string tables do.
std::string textLike(size_t n, std::mt19937& gen)
{
    TVK_TRACE();
    static const char* const words[] = {"the",   "inspector", "looks", "at",     "clock",  "door",
                                        "letter", "Dravonik", "said",  "quietly", "night",  "case",
                                        "witness", "a",        "of",    "station", "train", "window"};
    std::string out;
    out.reserve(n + 16);
    while (out.size() < n) {
        out += words[gen() % (sizeof words / sizeof words[0])];
        const uint32_t r = gen() % 16;
        out += r == 0 ? ".\n" : r == 1 ? ", " : " ";
    }
    out.resize(n);
    return out;
}

// Random bytes with a slow drift, like the noisy parts of pictures and
// sounds: compresses a little.
std::string noisy(size_t n, std::mt19937& gen)
{
    TVK_TRACE();
    std::string out(n, '\0');
    uint8_t level = 128;
    for (char& c : out) {
        level = static_cast<uint8_t>(level + static_cast<int>(gen() % 9) - 4);
        c = static_cast<char>(level ^ (gen() % 4));
    }
    return out;
}

void makePack(const std::string& path)
{
    TVK_TRACE();
    std::mt19937 gen(20240611);
    TVK::SmartPtr<TVK::File> out(new TVK::File(path.c_str(), 2));
    TVK::SmartPtr<TVK::ResourceFileCompiler> compiler(new TVK::ResourceFileCompiler(out));
    compiler->setLevel(6);
    compiler->begin();
    int64_t total = 0;
    for (int i = 0; total < TOTAL_BYTES; ++i) {
        const size_t size = 4096 + gen() % (2 * 1024 * 1024);
        std::string data;
        switch (i % 3) {
        case 0: data = textLike(size, gen); break;
        case 1: data = noisy(size, gen); break;
        default: data = textLike(size / 2, gen) + noisy(size - size / 2, gen); break;
        }
        TVK::MemStream source(data.data(), static_cast<int32_t>(data.size()));
        compiler->addResource(&source, TVK::String::format("entry%04d.bin", i));
        total += static_cast<int64_t>(size);
    }
    compiler->finish();
    compiler.reset();
    out->flush();
}

struct Compressed {
    std::vector<uint8_t> bytes;
    int32_t size;
};

// Each entry's zlib stream as it lies in the pack: from its offset to the
// next entry's, the last one up to the index.
std::vector<Compressed> compressedEntries(const std::string& path, TVK::ResourceFile& pack)
{
    TVK_TRACE();
    std::vector<std::pair<int32_t, int32_t>> entries;   // offset, size
    const TVK::List<TVK::ResourceFileEntry*> list = pack.listEntries();
    for (int32_t i = 0; i < list.size(); ++i)
        entries.emplace_back(list.at(i)->getOffset(), list.at(i)->getSize());
    std::sort(entries.begin(), entries.end());

    TVK::File file(path.c_str(), 1);
    uint8_t header[12];
    file.read(12, header);
    const int32_t indexOffset = (header[8] << 24) | (header[9] << 16) | (header[10] << 8) | header[11];
    std::vector<Compressed> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t end = i + 1 < entries.size() ? entries[i + 1].first : indexOffset;
        Compressed c;
        c.bytes.resize(end - entries[i].first);
        c.size = entries[i].second;
        file.seek(entries[i].first);
        file.read(static_cast<int32_t>(c.bytes.size()), c.bytes.data());
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

int main()
{
    TVK_TRACE();
    const fs::path dir = fs::temp_directory_path() / ("tvk-bench-packs-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "bench.dat").string();
    try {
        makePack(path);
        TVK::ResourceFile pack(path.c_str());
        const TVK::List<TVK::String> names = pack.listResources();
        const std::vector<Compressed> compressed = compressedEntries(path, pack);

        uint32_t oursSum = 0;
        const double ours = medianSeconds([&] {
            oursSum = 0;
            for (int32_t i = 0; i < names.size(); ++i) {
                TVK::SmartPtr<TVK::Resource> r(pack.getResource(names.at(i)));
                oursSum += r->getData()[r->getSize() / 2];
            }
        });
        uint32_t zlibSum = 0;
        const double theirs = medianSeconds([&] {
            zlibSum = 0;
            for (const Compressed& c : compressed) {
                uint8_t* data = static_cast<uint8_t*>(malloc(c.size));
                uLongf size = static_cast<uLongf>(c.size);
                if (uncompress(data, &size, c.bytes.data(), c.bytes.size()) != Z_OK || size != uLongf(c.size))
                    std::fprintf(stderr, "bench_packs: zlib could not inflate an entry\n");
                zlibSum += data[c.size / 2];
                free(data);
            }
        });
        g_sink = oursSum + zlibSum;
        if (oursSum != zlibSum)
            std::fprintf(stderr, "bench_packs: the two reads disagree\n");

        int64_t packed = 0;
        int64_t unpacked = 0;
        for (const Compressed& c : compressed) {
            packed += static_cast<int64_t>(c.bytes.size());
            unpacked += c.size;
        }
        std::printf("pack: %d entries, %.1f MB, %.1f MB compressed\n", names.size(), unpacked / 1048576.0,
                    packed / 1048576.0);
        std::printf("pack read: %.2fx zlib inflate\n", ours / theirs);
    } catch (const TVK::Exception& e) {
        std::fprintf(stderr, "bench_packs: %s\n", e.getMessage());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    return 0;
}

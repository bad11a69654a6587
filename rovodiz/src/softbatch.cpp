// Banded drawing of a recorded frame on a pool of worker threads that lives
// as long as the process, and the samples of quads that stay put.
#include "softbatch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Bands per thread, for balance when the drawing is bunched in a few rows;
// no band is thinner than MIN_BAND_ROWS.
const int32_t BANDS_PER_THREAD = 4;
const int32_t MIN_BAND_ROWS = 16;
const int32_t MAX_THREADS = 8;
const int32_t HELPER_BITS = 8;
const uint64_t HELPER_MASK = (1u << HELPER_BITS) - 1;
// A frame that one thread draws in about this long gets one thread more.
const int64_t SLICE_MICROS = 4000;
// The kept samples of all quads together stay below this.
const int64_t MAX_CACHED_BYTES = 64 << 20;

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Workers that take bands of one job at a time; the caller works too. A run
// returns only once every worker asked to help has come and gone, so no
// worker can still hold the job, or take a band of the next, afterwards.
// Between jobs the workers sleep: the game sleeps between its frames, and a
// worker watching for the next one would only burn a core meanwhile.
class BandPool {
public:
    static BandPool& instance()
    {
        static BandPool pool;
        return pool;
    }

    void run(int32_t helpers, int32_t bands, const std::function<void(int32_t)>& job)
    {
        while ((int32_t)m_workers.size() < helpers) {
            // A new worker waits for the job published below, not the last.
            const int32_t index = (int32_t)m_workers.size();
            const uint64_t seen = m_nGeneration.load();
            m_workers.emplace_back([this, index, seen] { work(index, seen); });
        }
        m_pJob = &job;
        m_nBands = bands;
        m_nNext.store(0);
        m_nFinished.store(0);
        // Publishes the job; a worker about to sleep either sees the new
        // generation or is counted as sleeping here and woken.
        m_nGeneration.store(((m_nGeneration.load() >> HELPER_BITS) + 1) << HELPER_BITS | (uint64_t)helpers);
        if (m_nSleepers.load() > 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wake.notify_all();
        }
        takeBands(job, bands);
        // The helpers are mostly at their last band by now.
        for (int32_t spins = 0; spins < 64 && m_nFinished.load() < helpers; ++spins)
            cpuRelax();
        if (m_nFinished.load() < helpers) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [&] { return m_nFinished.load() >= helpers; });
        }
        m_pJob = nullptr;
    }

    ~BandPool()
    {
        m_bStop.store(true);
        m_nGeneration.store(((m_nGeneration.load() >> HELPER_BITS) + 1) << HELPER_BITS);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wake.notify_all();
        }
        for (std::thread& t : m_workers)
            t.join();
    }

private:
    BandPool() = default;

    void takeBands(const std::function<void(int32_t)>& job, int32_t bands)
    {
        for (int32_t band = m_nNext.fetch_add(1); band < bands; band = m_nNext.fetch_add(1))
            job(band);
    }

    // The generation after seen, once there is one.
    uint64_t awaitJob(uint64_t seen)
    {
        const uint64_t now = m_nGeneration.load();
        if (now != seen)
            return now;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_nSleepers.fetch_add(1);
        m_wake.wait(lock, [&] { return m_nGeneration.load() != seen; });
        m_nSleepers.fetch_sub(1);
        return m_nGeneration.load();
    }

    void work(int32_t index, uint64_t seen)
    {
        for (;;) {
            seen = awaitJob(seen);
            if (m_bStop.load())
                return;
            // A worker not asked to help is not waited for: it must read
            // nothing of the job but the word it saw, as the next job may
            // already be written.
            if (index >= (int32_t)(seen & HELPER_MASK))
                continue;
            takeBands(*m_pJob, m_nBands);
            if (m_nFinished.fetch_add(1) + 1 == (int32_t)(seen & HELPER_MASK)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done.notify_one();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;     // the last helper of a job is through
    std::vector<std::thread> m_workers;
    // Set by the caller before the generation moves on, read by the
    // workers after they see it move.
    const std::function<void(int32_t)>* m_pJob = nullptr;
    int32_t m_nBands = 0;
    std::atomic<int32_t> m_nNext{0};
    std::atomic<int32_t> m_nFinished{0};
    std::atomic<int32_t> m_nSleepers{0};
    // A job's serial number above HELPER_BITS, its helper count below.
    std::atomic<uint64_t> m_nGeneration{0};
    std::atomic<bool> m_bStop{false};
};

} // namespace

int32_t softDefaultThreads()
{
    // The cores this process may run on, which a container or taskset can
    // make fewer than the machine's: more workers than those would only
    // wait for each other.
    int32_t cores = (int32_t)std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        cores = CPU_COUNT(&set);
#endif
    return std::max(1, std::min(cores, MAX_THREADS));
}

int32_t softThreadsFor(int64_t oneThreadMicros, int32_t cap)
{
    const int64_t slices = (std::max<int64_t>(oneThreadMicros, 0) + SLICE_MICROS - 1) / SLICE_MICROS;
    return (int32_t)std::max<int64_t>(1, std::min<int64_t>(slices, std::max(cap, 1)));
}

void SoftBatch::fill(uint32_t rgb)
{
    Command c{};
    c.fill = true;
    c.rgb = rgb;
    c.top = INT32_MIN;
    c.bottom = INT32_MAX;
    c.left = INT32_MIN;
    c.right = INT32_MAX;
    m_commands.push_back(c);
}

void SoftBatch::quad(const Affine2D& toTarget, const SoftQuad& quad, const SoftPaint& paint)
{
    Command c{};
    c.fill = false;
    c.toTarget = toTarget;
    c.quad = quad;
    c.paint = paint;
    c.texture = TVK::SmartPtr<SoftTexture>(const_cast<SoftTexture*>(quad.texture));
    // The mapped corners' rows and columns; anything not finite is left to
    // the drawing.
    c.top = INT32_MIN;
    c.bottom = INT32_MAX;
    c.left = INT32_MIN;
    c.right = INT32_MAX;
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    bool finite = true;
    for (int32_t k = 0; k < 4; ++k) {
        const double x = (k & 1) ? quad.x1 : quad.x0;
        const double y = (k & 2) ? quad.y1 : quad.y0;
        const double mapped[2] = {toTarget.a * x + toTarget.b * y + toTarget.c,
                                  toTarget.d * x + toTarget.e * y + toTarget.f};
        for (int32_t i = 0; i < 2; ++i) {
            finite = finite && std::isfinite(mapped[i]);
            lo[i] = std::min(lo[i], mapped[i]);
            hi[i] = std::max(hi[i], mapped[i]);
        }
    }
    if (finite && lo[0] > -1e9 && hi[0] < 1e9 && lo[1] > -1e9 && hi[1] < 1e9) {
        c.left = (int32_t)std::floor(lo[0]) - 2;
        c.right = (int32_t)std::ceil(hi[0]) + 2;
        c.top = (int32_t)std::floor(lo[1]) - 2;
        c.bottom = (int32_t)std::ceil(hi[1]) + 2;
    }
    m_commands.push_back(c);
}

void SoftBatch::drawBand(const SoftTarget& band) const
{
    for (const Command& c : m_commands) {
        if (c.bottom <= band.rowBegin || c.top >= band.rowEnd || c.right <= band.colBegin || c.left >= band.colEnd)
            continue;
        if (c.fill)
            softFill(band, c.rgb);
        else
            softDrawQuad(band, c.toTarget, c.quad, c.paint);
    }
}

bool SoftBatch::CacheKey::operator==(const CacheKey& o) const
{
    return texture == o.texture && memcmp(words, o.words, sizeof words) == 0;
}

size_t SoftBatch::CacheKeyHash::operator()(const CacheKey& k) const
{
    uint64_t h = 14695981039346656037ull ^ (uint64_t)(uintptr_t)k.texture;
    for (uint32_t w : k.words)
        h = (h ^ w) * 1099511628211ull;
    return (size_t)h;
}

void SoftBatch::setResampleCache(bool on)
{
    m_bCache = on;
    if (!on)
        clearCache();
}

void SoftBatch::clearCache()
{
    m_cache.clear();
    m_nCachedBytes = 0;
}

void SoftBatch::useCache(Command& c, const SoftTarget& target)
{
    CacheKey key;
    key.texture = c.quad.texture;
    const float floats[14] = {c.quad.x0,     c.quad.y0,     c.quad.x1,     c.quad.y1,     c.quad.u0,
                              c.quad.v0,     c.quad.u1,     c.quad.v1,     c.toTarget.a,  c.toTarget.b,
                              c.toTarget.c,  c.toTarget.d,  c.toTarget.e,  c.toTarget.f};
    memcpy(key.words, floats, sizeof floats);
    key.words[14] = (uint32_t)target.width;
    key.words[15] = (uint32_t)target.height;
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        Cached entry{c.texture, TVK::SmartPtr<SoftTexture>(), 0, 0, 0, 0, m_nFrame};
        m_cache.emplace(key, entry);
        return;
    }
    Cached& entry = found->second;
    entry.lastFrame = m_nFrame;
    if (!entry.samples)
        resample(entry, c, target);
    if (!entry.samples)
        return;
    c.texture = entry.samples;
    c.quad = SoftQuad{(float)entry.left,
                      (float)entry.top,
                      (float)(entry.left + entry.width),
                      (float)(entry.top + entry.height),
                      0.0f,
                      0.0f,
                      1.0f,
                      1.0f,
                      entry.samples.get()};
    c.toTarget = Affine2D::identity();
    c.top = entry.top;
    c.bottom = entry.top + entry.height;
    c.left = entry.left;
    c.right = entry.left + entry.width;
}

void SoftBatch::resample(Cached& entry, const Command& c, const SoftTarget& target)
{
    // The target pixels the sampling can reach, with a pixel to spare on
    // each side of those it looks at.
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int32_t k = 0; k < 4; ++k) {
        const double x = (k & 1) ? c.quad.x1 : c.quad.x0;
        const double y = (k & 2) ? c.quad.y1 : c.quad.y0;
        const double mapped[2] = {c.toTarget.a * x + c.toTarget.b * y + c.toTarget.c,
                                  c.toTarget.d * x + c.toTarget.e * y + c.toTarget.f};
        for (int32_t i = 0; i < 2; ++i) {
            if (!std::isfinite(mapped[i]))
                return;
            lo[i] = std::min(lo[i], mapped[i]);
            hi[i] = std::max(hi[i], mapped[i]);
        }
    }
    const double left = std::max(0.0, std::floor(lo[0]) - 2.0);
    const double right = std::min((double)target.width, std::ceil(hi[0]) + 2.0);
    const double top = std::max(0.0, std::floor(lo[1]) - 2.0);
    const double bottom = std::min((double)target.height, std::ceil(hi[1]) + 2.0);
    if (!(left < right && top < bottom))
        return;
    const int32_t width = (int32_t)(right - left), height = (int32_t)(bottom - top);
    const int64_t bytes = (int64_t)width * height * 4;
    if (width > 4096 || height > 4096 || m_nCachedBytes + bytes > MAX_CACHED_BYTES)
        return;
    // Only ever drawn one to one, so its sides need not be powers of two.
    const int32_t tw = width;
    TVK::SmartPtr<SoftTexture> samples(new SoftTexture(width, height));
    entry.left = (int32_t)left;
    entry.top = (int32_t)top;
    entry.width = width;
    entry.height = height;
    // The target's own geometry, so that the sampling clips and steps as it
    // does in the frame, with its pixels moved into the texture: target
    // pixel (x, y) lands on texel (x - left, y - top).
    SoftTarget into = target;
    const uintptr_t shift = ((uintptr_t)entry.top * tw + (uintptr_t)entry.left) * sizeof(uint32_t);
    into.pixels = reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(samples->getPixels()) - shift);
    into.pitch = tw;
    into.rowBegin = entry.top;
    into.rowEnd = entry.top + height;
    softResampleQuad(into, c.toTarget, c.quad);
    samples->scanRuns(width, height);
    entry.samples = samples;
    m_nCachedBytes += bytes;
}

void SoftBatch::drawInto(const SoftTarget& target, int32_t threads)
{
    const int32_t top = std::max(0, target.rowBegin), bottom = std::min(target.height, target.rowEnd);
    const int32_t left = std::max(0, target.colBegin), right = std::min(target.width, target.colEnd);
    drawInto(target, threads, std::vector<SoftRect>(1, SoftRect{left, top, right, bottom}));
}

void SoftBatch::drawInto(const SoftTarget& target, int32_t threads, const std::vector<SoftRect>& areas)
{
    ++m_nFrame;
    if (m_bCache && target.pixels) {
        for (Command& c : m_commands) {
            if (!c.fill && softQuadIsResampled(c.toTarget, c.quad))
                useCache(c, target);
        }
    }
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->second.lastFrame == m_nFrame) {
            ++it;
            continue;
        }
        if (it->second.samples)
            m_nCachedBytes -= (int64_t)it->second.samples->getWidth() * it->second.samples->getHeight() * 4;
        it = m_cache.erase(it);
    }
    if (m_commands.empty())
        return;
    // The areas inside the target, and the pixels they hold.
    std::vector<SoftTarget> parts;
    int64_t pixels = 0;
    for (const SoftRect& r : areas) {
        SoftTarget part = target;
        part.rowBegin = std::max(0, r.top);
        part.rowEnd = std::min(target.height, r.bottom);
        part.colBegin = std::max(0, r.left);
        part.colEnd = std::min(target.width, r.right);
        if (part.rowBegin >= part.rowEnd || part.colBegin >= part.colEnd)
            continue;
        parts.push_back(part);
        pixels += (int64_t)(part.rowEnd - part.rowBegin) * (part.colEnd - part.colBegin);
    }
    const int32_t wanted = std::max(1, std::min(threads, MAX_THREADS));
    if (wanted == 1 || !target.pixels) {
        for (const SoftTarget& part : parts)
            drawBand(part);
        m_commands.clear();
        return;
    }
    // Each area's bands, in proportion to its pixels.
    std::vector<SoftTarget> bands;
    for (const SoftTarget& part : parts) {
        const int32_t rows = part.rowEnd - part.rowBegin;
        const int64_t share = (int64_t)wanted * BANDS_PER_THREAD * (rows * (int64_t)(part.colEnd - part.colBegin)) /
                              std::max<int64_t>(pixels, 1);
        const int32_t count = (int32_t)std::max<int64_t>(1, std::min<int64_t>(share, rows / MIN_BAND_ROWS));
        for (int32_t band = 0; band < count; ++band) {
            SoftTarget b = part;
            b.rowBegin = part.rowBegin + (int32_t)((int64_t)rows * band / count);
            b.rowEnd = part.rowBegin + (int32_t)((int64_t)rows * (band + 1) / count);
            bands.push_back(b);
        }
    }
    if (bands.size() <= 1) {
        for (const SoftTarget& band : bands)
            drawBand(band);
        m_commands.clear();
        return;
    }
    const std::function<void(int32_t)> job = [&](int32_t band) { drawBand(bands[band]); };
    BandPool::instance().run(std::min<int32_t>(wanted, (int32_t)bands.size()) - 1, (int32_t)bands.size(), job);
    m_commands.clear();
}

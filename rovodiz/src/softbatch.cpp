// Banded drawing of a recorded frame on a pool of worker threads that lives
// as long as the process.
#include "softbatch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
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

// How long a worker that has finished its bands keeps watching for the next
// job before it sleeps: frames drawn back to back then never pay for waking
// a thread, which costs tens of microseconds on a virtual machine, while a
// game at 60 frames a second idles its workers for most of each frame.
const auto SPIN_TIME = std::chrono::microseconds(300);

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Workers that take bands of one job at a time; the caller works too. A run
// returns only once every worker asked to help has come and gone, so no
// worker can still hold the job, or take a band of the next, afterwards.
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
        for (int32_t spins = 0; m_nFinished.load() < helpers; ++spins) {
            if (spins < 64)
                cpuRelax();
            else
                std::this_thread::yield();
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
        const auto until = std::chrono::steady_clock::now() + SPIN_TIME;
        for (int32_t spins = 1;; ++spins) {
            const uint64_t now = m_nGeneration.load();
            if (now != seen)
                return now;
            if (spins % 64 == 0 && std::chrono::steady_clock::now() >= until)
                break;
            // Yielding, not only pausing, lets a busy machine's other threads,
            // a worker still drawing among them, have the core.
            if (spins < 64)
                cpuRelax();
            else
                std::this_thread::yield();
        }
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
            m_nFinished.fetch_add(1);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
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

void SoftBatch::fill(uint32_t rgb)
{
    Command c{};
    c.fill = true;
    c.rgb = rgb;
    c.top = INT32_MIN;
    c.bottom = INT32_MAX;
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
    // The mapped corners' rows; anything not finite is left to the drawing.
    c.top = INT32_MIN;
    c.bottom = INT32_MAX;
    double lo = INFINITY, hi = -INFINITY;
    bool finite = true;
    for (int32_t k = 0; k < 4; ++k) {
        const double x = (k & 1) ? quad.x1 : quad.x0;
        const double y = (k & 2) ? quad.y1 : quad.y0;
        const double ty = toTarget.d * x + toTarget.e * y + toTarget.f;
        finite = finite && std::isfinite(ty);
        lo = std::min(lo, ty);
        hi = std::max(hi, ty);
    }
    if (finite && lo > -1e9 && hi < 1e9) {
        c.top = (int32_t)std::floor(lo) - 2;
        c.bottom = (int32_t)std::ceil(hi) + 2;
    }
    m_commands.push_back(c);
}

void SoftBatch::drawBand(const SoftTarget& band) const
{
    for (const Command& c : m_commands) {
        if (c.bottom <= band.rowBegin || c.top >= band.rowEnd)
            continue;
        if (c.fill)
            softFill(band, c.rgb);
        else
            softDrawQuad(band, c.toTarget, c.quad, c.paint);
    }
}

void SoftBatch::drawInto(const SoftTarget& target, int32_t threads)
{
    if (m_commands.empty())
        return;
    const int32_t rows = std::max(0, std::min(target.height, target.rowEnd) - std::max(0, target.rowBegin));
    const int32_t wanted = std::max(1, std::min(threads, MAX_THREADS));
    const int32_t bands = std::max(1, std::min(wanted * BANDS_PER_THREAD, rows / MIN_BAND_ROWS));
    if (wanted == 1 || bands == 1 || !target.pixels) {
        drawBand(target);
        m_commands.clear();
        return;
    }
    const int32_t first = std::max(0, target.rowBegin);
    const std::function<void(int32_t)> job = [&](int32_t band) {
        SoftTarget part = target;
        part.rowBegin = first + (int32_t)((int64_t)rows * band / bands);
        part.rowEnd = first + (int32_t)((int64_t)rows * (band + 1) / bands);
        drawBand(part);
    };
    BandPool::instance().run(std::min(wanted, bands) - 1, bands, job);
    m_commands.clear();
}

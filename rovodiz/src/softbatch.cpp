// Banded drawing of a recorded frame on a pool of worker threads that lives
// as long as the process.
#include "softbatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Bands per thread, for balance when the drawing is bunched in a few rows;
// no band is thinner than MIN_BAND_ROWS.
const int32_t BANDS_PER_THREAD = 4;
const int32_t MIN_BAND_ROWS = 16;
const int32_t MAX_THREADS = 8;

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
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while ((int32_t)m_workers.size() < helpers) {
                const int32_t index = (int32_t)m_workers.size();
                m_workers.emplace_back([this, index] { work(index); });
            }
            m_pJob = &job;
            m_nBands = bands;
            m_nNext.store(0);
            m_nHelpers = helpers;
            m_nArrived = 0;
            m_nBusy = 0;
            ++m_nGeneration;
        }
        m_wake.notify_all();
        takeBands(job, bands);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_nArrived == m_nHelpers && m_nBusy == 0; });
        m_pJob = nullptr;
    }

    ~BandPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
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

    void work(int32_t index)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        uint64_t seen = 0;
        for (;;) {
            m_wake.wait(lock, [&] { return m_bStop || m_nGeneration != seen; });
            if (m_bStop)
                return;
            seen = m_nGeneration;
            if (index >= m_nHelpers)
                continue;
            ++m_nArrived;
            ++m_nBusy;
            const std::function<void(int32_t)>* job = m_pJob;
            const int32_t bands = m_nBands;
            lock.unlock();
            takeBands(*job, bands);
            lock.lock();
            --m_nBusy;
            if (m_nArrived == m_nHelpers && m_nBusy == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_workers;
    const std::function<void(int32_t)>* m_pJob = nullptr;
    int32_t m_nBands = 0;
    std::atomic<int32_t> m_nNext{0};
    int32_t m_nHelpers = 0;
    int32_t m_nArrived = 0;
    int32_t m_nBusy = 0;
    uint64_t m_nGeneration = 0;
    bool m_bStop = false;
};

} // namespace

int32_t softDefaultThreads()
{
    const int32_t cores = (int32_t)std::thread::hardware_concurrency();
    return std::max(1, std::min(cores, MAX_THREADS));
}

void SoftBatch::fill(uint32_t rgb)
{
    Command c{};
    c.fill = true;
    c.rgb = rgb;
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
    m_commands.push_back(c);
}

void SoftBatch::drawBand(const SoftTarget& band) const
{
    for (const Command& c : m_commands) {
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

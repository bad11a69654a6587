#include "peakmemory.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define PEAKMEMORY_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEAKMEMORY_HOOKS 1
#endif
#endif

#ifdef PEAKMEMORY_HOOKS

// The sanitizer's allocator interface; GCC ships no header for it.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

std::atomic<bool> s_counting(false);
std::atomic<int64_t> s_current(0);
std::atomic<int64_t> s_peak(0);

// Called inside the allocator: no allocation, no lock.
void onMalloc(const volatile void*, size_t size)
{
    if (!s_counting.load(std::memory_order_relaxed))
        return;
    const int64_t now = s_current.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = s_peak.load();
    while (now > peak && !s_peak.compare_exchange_weak(peak, now)) {
    }
}

// Runs before the block is released, so its size is still known.
void onFree(const volatile void* p)
{
    if (p && s_counting.load(std::memory_order_relaxed))
        s_current.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)));
}

// The sanitizer has a few hook slots for the whole process: take one, once.
bool installHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
}

} // namespace

bool PeakHeap::available()
{
    return installHooks();
}

void PeakHeap::start()
{
    if (!installHooks())
        return;
    s_counting = false;
    s_current = 0;
    s_peak = 0;
    s_counting = true;
}

void PeakHeap::stop()
{
    s_counting = false;
}

int64_t PeakHeap::peakBytes() const
{
    return installHooks() ? s_peak.load() : -1;
}

#else

bool PeakHeap::available()
{
    return false;
}

void PeakHeap::start()
{
}

void PeakHeap::stop()
{
}

int64_t PeakHeap::peakBytes() const
{
    return -1;
}

#endif

namespace {

// A "VmRSS:" style line of /proc/self/status, in bytes; -1 when missing.
int64_t statusBytes(const char* field)
{
    FILE* status = fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    int64_t kilobytes = -1;
    const size_t length = strlen(field);
    while (fgets(line, sizeof line, status)) {
        long long value = 0;
        if (strncmp(line, field, length) == 0 && sscanf(line + length, " %lld", &value) == 1)
            kilobytes = value;
    }
    fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

} // namespace

int64_t measurePeakBytes(const std::function<void()>& work)
{
    if (PeakHeap::available()) {
        PeakHeap heap;
        heap.start();
        work();
        heap.stop();
        return heap.peakBytes();
    }
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Resets the peak resident size to the present one (Linux 4.0 on),
        // so that the parent's history does not count.
        if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
            fputs("5", clear);
            fclose(clear);
        }
        const int64_t before = statusBytes("VmRSS:");
        try {
            work();
        } catch (...) {
        }
        const int64_t peak = statusBytes("VmHWM:");
        const int64_t grown = before < 0 || peak < 0 ? -1 : peak - before;
        const ssize_t written = write(channel[1], &grown, sizeof grown);
        _exit(written == static_cast<ssize_t>(sizeof grown) ? 0 : 1);
    }
    close(channel[1]);
    int64_t grown = -1;
    if (child < 0 || read(channel[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown))
        grown = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return grown;
}

#ifndef TESTSUPPORT_PEAKMEMORY_H
#define TESTSUPPORT_PEAKMEMORY_H

#include <cstdint>
#include <functional>

// The peak heap of a stretch of code, for tests that a damaged or crafted
// input cannot make a reader allocate without bound. No timing is involved.
//
// Under AddressSanitizer (the sanitized test builds) it counts through the
// sanitizer's allocation hooks, process-wide: start() zeroes the count, and
// peakBytes() is the highest net total allocated since. Blocks allocated
// before start() and freed after it count against the total, so the measured
// code should not free much that it did not allocate. One counter serves the
// process: measurements must not nest or overlap.
class PeakHeap {
public:
    // False without AddressSanitizer: start() and peakBytes() do nothing.
    static bool available();

    void start();
    // Ends counting; the value stays for later calls.
    void stop();
    // -1 when not available.
    int64_t peakBytes() const;
};

// Runs work and returns the peak heap it needed above what was in use when it
// began. With PeakHeap available, in this process; otherwise in a forked
// child, from the growth of its peak resident size (whole pages, and only
// pages touched: coarser). -1 when the child could not report.
int64_t measurePeakBytes(const std::function<void()>& work);

#endif

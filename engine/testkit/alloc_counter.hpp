#pragma once
// Counts heap allocations made on this thread while a counter is alive, and the bytes they ask
// for. Linking this into a test binary replaces the global allocation functions for it; outside
// a counter they are plain malloc and free.
#include <cstddef>

namespace eng {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter began (nested counters see their own span only).
    size_t count() const;
    // Bytes those allocations asked for, whether or not they were granted.
    size_t bytes() const;

private:
    size_t start_;
    size_t start_bytes_;
    bool was_counting_;
};

}  // namespace eng

#pragma once
// Heap allocations counted on this thread while a scope asks for it. The bench binary replaces
// the global allocation functions; outside a counting scope they are plain malloc and free.
#include <cstddef>

namespace qs_bench {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since this scope began.
    size_t count() const;

private:
    size_t start_;
    bool outer_;
};

}  // namespace qs_bench

/*
 * Replaces the global new and delete operators with malloc and free, and tallies what new asks
 * for. The tallies and the on/off flag are per thread, so work on other threads does not disturb a
 * count. A counter notes the running totals when it starts and reports the difference. Deletes are
 * not subtracted: the figures are requests made, not memory still held.
 */
#include "engine/testkit/alloc_counter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;
thread_local std::size_t t_bytes = 0;

// Counted as asked, before malloc can refuse, so a request too large to serve still shows.
void count(std::size_t n) {
    if (!t_counting) return;
    ++t_allocations;
    t_bytes += n;
}

void* counted_alloc(std::size_t n) {
    count(n);
    // malloc(0) may return null, which the next line would take for exhaustion, so an empty
    // request asks for one byte.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* counted_aligned(std::size_t n, std::align_val_t a) {
    count(n);
    std::size_t align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so round up: 100 bytes at
    // alignment 64 become 128, while the tally keeps 100.
    void* p = std::aligned_alloc(align, (n + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace eng {

// The totals are not reset, so an outer counter also sees what a nested one saw. Saving the flag
// lets the inner one end without switching the outer one off; counters must therefore end in
// reverse order of creation.
AllocationCounter::AllocationCounter() : start_(t_allocations), start_bytes_(t_bytes), was_counting_(t_counting) {
    t_counting = true;
}
AllocationCounter::~AllocationCounter() { t_counting = was_counting_; }
size_t AllocationCounter::count() const { return t_allocations - start_; }
size_t AllocationCounter::bytes() const { return t_bytes - start_bytes_; }

}  // namespace eng

// gcc pairs the inlined malloc and free across an ASan build's inlining and misreads them as
// mismatched with new and delete; they are the replacement pair itself.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return counted_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_aligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

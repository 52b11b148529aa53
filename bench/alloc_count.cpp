/*
 * Replaces the program's global new and delete with malloc-based versions that can count. Each
 * form of new here goes through one of two helpers, which bump a per-thread tally while that
 * thread's flag is on. AllocationCount turns the flag on and reads the tally as a difference from
 * its start, so the tally is never reset.
 */
#include "bench/alloc_count.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void* counted(std::size_t n) {
    if (t_counting) ++t_allocations;
    // malloc may return null for zero bytes, which would look like a failure here, so an empty
    // request asks for one.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* counted_aligned(std::size_t n, std::align_val_t a) {
    if (t_counting) ++t_allocations;
    const std::size_t align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment: 40 bytes at 32 become 64.
    void* p = std::aligned_alloc(align, (n + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted(n);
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

namespace qs_bench {

// A nested scope finds the flag already set and leaves it on when it ends; the outermost one
// clears it.
AllocationCount::AllocationCount() : start_(t_allocations), outer_(!t_counting) { t_counting = true; }
AllocationCount::~AllocationCount() {
    if (outer_) t_counting = false;
}
size_t AllocationCount::count() const { return t_allocations - start_; }

}  // namespace qs_bench

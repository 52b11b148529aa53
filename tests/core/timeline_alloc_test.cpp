// A timeline advanced with nothing due touches no heap. The global allocation functions of this
// test binary count while a test asks them to; at every other time they are plain malloc and free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "core/rv_timeline.hpp"

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void* counted(std::size_t n) {
    if (t_counting) ++t_allocations;
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* counted_aligned(std::size_t n, std::align_val_t a) {
    if (t_counting) ++t_allocations;
    std::size_t align = static_cast<std::size_t>(a);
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

namespace {

class Count : public qs::RVCommand {
public:
    void Execute() override { ++runs; }
    int runs = 0;
};

TEST(TimelineAllocations, UpdatesWithNothingDueAllocateNothing) {
    qs::RVTimeline tl;
    auto cmd = std::make_shared<Count>();
    tl.ScheduleEvent(std::make_shared<qs::RVTimelineEvent>(100.0f, cmd));
    tl.ScheduleEvent(std::make_shared<qs::RVTimelineEvent>(200.0f, cmd));
    qs::RVTimeline empty;

    t_allocations = 0;
    t_counting = true;
    for (int i = 0; i < 1000; ++i) {
        tl.Update(1.0f / 64);
        empty.Update(1.0f / 64);
    }
    t_counting = false;
    EXPECT_EQ(t_allocations, 0u);
    EXPECT_EQ(cmd->runs, 0);
    EXPECT_EQ(tl.PendingEvents.size(), 2u);
}

}  // namespace

// A steady frame allocates nothing: updates, repeating timers and routines on next_frame.
//
// The global allocation functions are replaced for this test binary; they count only while a
// test asks them to, so every other test sees plain malloc and free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/sched/routine.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void* counted_alloc(std::size_t n) {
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

namespace {

using namespace eng;

class Busy : public Behaviour {
public:
    int updates = 0, lates = 0, ticks = 0, steps = 0;
    void on_update() override { ++updates; }
    void on_late_update() override { ++lates; }
    void tick() { ++ticks; }
    static void describe(TypeBuilder<Busy>& b) { b.method("Tick", &Busy::tick); }
};

Routine spin(Busy* b) {
    for (;;) {
        ++b->steps;
        co_await next_frame();
    }
}

Routine spin_once(Busy* b) {
    ++b->steps;
    co_await next_frame();
}

Routine spin_with_child(Busy* b) {
    for (;;) {
        co_await spin_once(b);
        co_await seconds(0);
    }
}

TEST(Allocation, ASteadyFrameAllocatesNothing) {
    register_type<Busy>("rt.alloc.Busy");
    Engine engine;
    std::vector<Busy*> busy;
    for (int i = 0; i < 50; ++i) {
        Object* o = engine.world().create_object("Busy" + std::to_string(i));
        Busy* b = o->add<Busy>();
        call_repeating(*b, "Tick", 0, 0.01f);
        call_repeating(*b, "Tick", 0.5f, 0.25f);
        start_routine(*b, spin(b));
        start_routine(*b, spin_with_child(b));
        busy.push_back(b);
    }
    for (int i = 0; i < 40; ++i) engine.frame(1.0 / 64);  // warm up pools and buffers

    t_allocations = 0;
    t_counting = true;
    for (int i = 0; i < 200; ++i) engine.frame(1.0 / 64);
    t_counting = false;
    EXPECT_EQ(t_allocations, 0u);

    // And the frames did real work meanwhile.
    EXPECT_EQ(busy[0]->updates, 240);
    EXPECT_EQ(busy[0]->lates, 240);
    EXPECT_GE(busy[0]->ticks, 240);
    EXPECT_GE(busy[0]->steps, 300);
}

TEST(Allocation, TheCounterSeesAllocations) {
    t_allocations = 0;
    t_counting = true;
    auto* p = new int(3);
    t_counting = false;
    delete p;
    EXPECT_EQ(t_allocations, 1u);
}

}  // namespace

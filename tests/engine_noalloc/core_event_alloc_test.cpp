// Steady-state raises must not touch the heap. This binary replaces the global allocator with
// a counting one, so it lives apart from the other engine tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/delegate.hpp"

namespace {
thread_local size_t g_allocations = 0;
}

// gcc pairs the inlined malloc and free below across an ASan build's inlining and misreads them as
// mismatched with new and delete; they are the replacement pair itself.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace eng {
namespace {

struct Listener : Handled {
    Listener() { bind_handle(); }
    ~Listener() override { unbind_handle(); }
    void on_hit(int v) { total += v; }
    int total = 0;
};

TEST(EventAllocations, SteadyRaisesAllocateNothing) {
    HandleTable table;
    HandleTable* previous = HandleTable::current();
    HandleTable::current() = &table;
    {
        Listener alive;
        auto dead = std::make_unique<Listener>();
        int sum = 0;
        std::string big(100, 'x');  // a capture too large for any small buffer
        Event<int> ev;
        ev.add(Delegate<void(int)>::bind(&alive, &Listener::on_hit));
        ev.add([&sum, big](int v) { sum += v + int(big.size()); });
        ev.add(Delegate<void(int)>::bind(dead.get(), &Listener::on_hit));
        ev.add([](int) {});
        Event<int> outer;
        outer.add([&ev](int v) { ev.raise(v); });  // a raise inside a raise
        outer.add([&ev](int v) { ev.raise(v + 1); });
        dead.reset();
        Delegate<void(int)> copy_me = [big](int) {};

        ev.raise(1);  // warm up
        outer.raise(1);
        const size_t before = g_allocations;
        for (int i = 0; i < 100; ++i) {
            ev.raise(i);
            outer.raise(i);
            Delegate<void(int)> copy = copy_me;
            copy(i);
        }
        EXPECT_EQ(g_allocations - before, 0u);
        EXPECT_GT(alive.total, 0);
        EXPECT_GT(sum, 0);

        // The counter does see allocations: a change made during a raise copies the list.
        const size_t mid = g_allocations;
        Event<int> changing;
        changing.add([&changing](int) { changing.add([](int) {}); });
        changing.raise(0);
        EXPECT_GT(g_allocations - mid, 0u);
    }
    HandleTable::current() = previous;
}

}  // namespace
}  // namespace eng

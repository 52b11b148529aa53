// Steady-state raises must not touch the heap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/delegate.hpp"
#include "engine/testkit/alloc_counter.hpp"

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
        AllocationCounter counter;
        const size_t before = counter.count();
        for (int i = 0; i < 100; ++i) {
            ev.raise(i);
            outer.raise(i);
            Delegate<void(int)> copy = copy_me;
            copy(i);
        }
        EXPECT_EQ(counter.count() - before, 0u);
        EXPECT_GT(alive.total, 0);
        EXPECT_GT(sum, 0);

        // The counter does see allocations: a change made during a raise copies the list.
        const size_t mid = counter.count();
        Event<int> changing;
        changing.add([&changing](int) { changing.add([](int) {}); });
        changing.raise(0);
        EXPECT_GT(counter.count() - mid, 0u);
    }
    HandleTable::current() = previous;
}

}  // namespace
}  // namespace eng

// A steady frame allocates nothing: updates, repeating timers and routines on next_frame.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/sched/routine.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace {

using namespace eng;

// Fifty objects each carry frame hooks, two repeating timers and two endless routines, and the
// engine is stepped under an allocation counter once 40 warm-up frames have passed. The tallies
// kept by the component then prove that the counted frames ran all of that work. A second test
// makes one allocation on purpose, because a counter stuck at zero would let the first test pass.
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

// Ends after one wait, so the loop in spin_with_child starts a new coroutine on each pass, which
// could allocate steadily if frames were not reused.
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
    register_engine_types();
    Engine engine;
    std::vector<Busy*> busy;
    for (int i = 0; i < 50; ++i) {
        Object* o = engine.world().create_object("Busy" + std::to_string(i));
        Busy* b = o->add<Busy>();
        // 0.01 s is shorter than a 1/64 s frame, so this timer is due in each frame.
        call_repeating(*b, "Tick", 0, 0.01f);
        call_repeating(*b, "Tick", 0.5f, 0.25f);
        start_routine(*b, spin(b));
        start_routine(*b, spin_with_child(b));
        busy.push_back(b);
    }
    // The render pass orders the cameras every frame.
    for (float depth : {1.0f, -1.0f, 1.0f}) engine.world().create_object("Camera")->add<Camera>()->depth = depth;
    for (int i = 0; i < 40; ++i) engine.frame(1.0 / 64);  // warm up pools and buffers

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        for (int i = 0; i < 200; ++i) engine.frame(1.0 / 64);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);

    // And the frames did real work meanwhile.
    EXPECT_EQ(busy[0]->updates, 240);
    EXPECT_EQ(busy[0]->lates, 240);
    EXPECT_GE(busy[0]->ticks, 240);
    // spin alone gives about one step a frame, near 240, so reaching 300 needs spin_with_child to
    // progress too.
    EXPECT_GE(busy[0]->steps, 300);
}

TEST(Allocation, TheCounterSeesAllocations) {
    size_t allocations = 0;
    int* p = nullptr;
    {
        eng::AllocationCounter counter;
        p = new int(3);
        allocations = counter.count();
    }
    delete p;
    EXPECT_EQ(allocations, 1u);
}

}  // namespace

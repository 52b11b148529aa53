// A timeline advanced with nothing due touches no heap.
#include <gtest/gtest.h>

#include <memory>

#include "core/rv_timeline.hpp"
#include "engine/testkit/alloc_counter.hpp"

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

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        // A thousand steps of 1/64 come to about 15.6, far short of the first event at 100, so no
        // step finds anything due.
        for (int i = 0; i < 1000; ++i) {
            tl.Update(1.0f / 64);
            empty.Update(1.0f / 64);
        }
        // Read while the counter's scope is still open, so the expectations below, which may
        // allocate themselves, stay out of the figure.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(cmd->runs, 0);
    EXPECT_EQ(tl.PendingEvents.size(), 2u);
}

}  // namespace

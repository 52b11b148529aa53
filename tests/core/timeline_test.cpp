// The command timeline: order, the strict due rule, clock restarts, delayed events, commands that
// throw or clear their own timeline.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rv_timeline.hpp"

namespace {

using qs::RVCommand;
using qs::RVTimeline;
using qs::RVTimelineEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Note : public RVCommand {
public:
    Note(std::vector<std::string>* log, std::string name, std::function<void()> also = {})
        : log_(log), name_(std::move(name)), also_(std::move(also)) {}
    void Execute() override {
        log_->push_back(name_);
        if (also_) also_();
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
    std::function<void()> also_;
};

class Timeline : public ::testing::Test {
protected:
    std::shared_ptr<RVTimelineEvent> event(float time, std::string name, std::function<void()> also = {}) {
        return std::make_shared<RVTimelineEvent>(time, std::make_shared<Note>(&ran, std::move(name), std::move(also)));
    }
    std::vector<std::string> take() { return std::exchange(ran, {}); }

    RVTimeline tl;
    std::vector<std::string> ran;
};

TEST_F(Timeline, EqualTimesRunInSchedulingOrderAndALargeStepRunsAllDueInTimeOrder) {
    tl.ScheduleEvent(event(0.2f, "a 0.2"));
    tl.ScheduleEvent(event(0.1f, "b 0.1"));
    tl.ScheduleEvent(event(0.1f, "c 0.1"));
    tl.ScheduleEvent(event(5.0f, "d 5"));
    tl.Update(0.0625f);
    EXPECT_THAT(take(), IsEmpty());
    tl.Update(0.0625f);  // 0.125: both 0.1 events, in the order given
    EXPECT_THAT(take(), ElementsAre("b 0.1", "c 0.1"));
    tl.Update(1.0f);
    EXPECT_THAT(take(), ElementsAre("a 0.2"));

    RVTimeline other;
    std::vector<std::string> log;
    for (float t : {0.3f, 0.1f, 0.2f, 0.1f})
        other.ScheduleEvent(
            std::make_shared<RVTimelineEvent>(t, std::make_shared<Note>(&log, std::to_string(t).substr(0, 3))));
    other.Update(10.0f);
    EXPECT_THAT(log, ElementsAre("0.1", "0.1", "0.2", "0.3"));
    EXPECT_THAT(other.PendingEvents, IsEmpty());
}

TEST_F(Timeline, AnEventIsDueOnlyOnceStrictlyEarlierThanTheClock) {
    tl.ScheduleEvent(event(0.0f, "now"));
    tl.Update(0.0f);
    tl.Update(0.0f);
    EXPECT_THAT(take(), IsEmpty());
    tl.Update(0.015625f);
    EXPECT_THAT(take(), ElementsAre("now"));

    tl.ScheduleEvent(event(0.25f, "quarter"));  // empty again: clock back to 0
    tl.Update(0.25f);
    EXPECT_EQ(tl.CurrentTime, 0.25f);
    EXPECT_THAT(take(), IsEmpty());
    tl.Update(0.0f);
    EXPECT_THAT(take(), IsEmpty());
    tl.Update(0.015625f);
    EXPECT_THAT(take(), ElementsAre("quarter"));
}

TEST_F(Timeline, TheClockRestartsWhenAnEventGoesIntoAnEmptyTimeline) {
    tl.Update(5.0f);
    EXPECT_EQ(tl.CurrentTime, 5.0f);  // grows while empty, meaning nothing
    auto first = event(0.5f, "first");
    tl.ScheduleEvent(first);
    EXPECT_EQ(tl.CurrentTime, 0.0f);
    EXPECT_EQ(first->ExpirationTime, 0.5f);

    tl.Update(1.0f);  // runs first; the clock stays at 1
    EXPECT_THAT(take(), ElementsAre("first"));
    tl.ScheduleEvent(event(3.0f, "holder"));  // empty again, so 0 + 3
    tl.Update(1.0f);
    auto later = event(0.5f, "later");
    tl.ScheduleEvent(later);
    EXPECT_EQ(later->ExpirationTime, 1.5f);  // pending events: counted from the clock

    // The field is changed in place: the same object scheduled twice has the clock added twice.
    tl.ScheduleEvent(later);
    EXPECT_EQ(later->ExpirationTime, 2.5f);
}

TEST_F(Timeline, DelayedEventsCountFromTheNextUpdatesClock) {
    // Events pending: counted from the clock after the next step was added.
    tl.ScheduleEvent(event(10.0f, "holder"));
    tl.Update(1.0f);
    auto d = event(0.5f, "delayed");
    tl.ScheduleDelayedEvent(d);
    EXPECT_EQ(d->ExpirationTime, 0.5f);  // untouched until the next Update
    tl.Update(0.25f);
    EXPECT_EQ(d->ExpirationTime, 1.75f);
    tl.Update(0.5f);  // 1.75: not yet
    EXPECT_THAT(take(), IsEmpty());
    tl.Update(0.015625f);
    EXPECT_THAT(take(), ElementsAre("delayed"));

    // Nothing pending: the next Update's insert restarts the clock, so its step does not count.
    RVTimeline empty;
    std::vector<std::string> log;
    auto e = std::make_shared<RVTimelineEvent>(0.5f, std::make_shared<Note>(&log, "e"));
    empty.Update(3.0f);
    empty.ScheduleDelayedEvent(e);
    empty.Update(0.25f);
    EXPECT_EQ(empty.CurrentTime, 0.0f);
    EXPECT_EQ(e->ExpirationTime, 0.5f);
}

TEST_F(Timeline, RemoveAllKeepsDelayedEvents) {
    tl.ScheduleEvent(event(0.1f, "pending"));
    tl.Update(0.05f);
    tl.ScheduleDelayedEvent(event(0.1f, "delayed"));
    tl.RemoveAll();
    EXPECT_EQ(tl.CurrentTime, 0.0f);
    EXPECT_THAT(tl.PendingEvents, IsEmpty());
    tl.Update(0.5f);  // inserts it
    tl.Update(0.5f);
    EXPECT_THAT(take(), ElementsAre("delayed"));
}

TEST_F(Timeline, AThrowingCommandDoesNotStopTheOnesBehindIt) {
    tl.ScheduleEvent(event(0.1f, "before"));
    tl.ScheduleEvent(event(0.2f, "throws", [] { throw std::runtime_error("strike failed"); }));
    tl.ScheduleEvent(event(0.2f, "throws anything", [] { throw 42; }));
    tl.ScheduleEvent(event(0.3f, "after"));
    tl.Update(1.0f);
    EXPECT_THAT(take(), ElementsAre("before", "throws", "throws anything", "after"));
    EXPECT_THAT(tl.PendingEvents, IsEmpty());
}

TEST_F(Timeline, CommandsScheduleBehindThemselvesForALaterUpdate) {
    tl.ScheduleEvent(event(0.1f, "first", [this] {
        tl.ScheduleEvent(event(0.0f, "now from first"));
        tl.ScheduleDelayedEvent(event(0.0f, "delayed from first"));
    }));
    tl.ScheduleEvent(event(0.2f, "second"));
    tl.Update(1.0f);
    // "now from first" stands at the clock (1.0), not before it.
    EXPECT_THAT(take(), ElementsAre("first", "second"));
    tl.Update(0.015625f);
    EXPECT_THAT(take(), ElementsAre("now from first"));
    tl.Update(0.015625f);
    EXPECT_THAT(take(), ElementsAre("delayed from first"));
}

TEST_F(Timeline, ACommandThatClearsItsTimelineKeepsWhatItScheduledAfter) {
    std::shared_ptr<RVTimelineEvent> d;
    tl.ScheduleEvent(event(0.1f, "clear", [this, &d] {
        tl.RemoveAll();
        d = event(0.1f, "D");
        tl.ScheduleEvent(d);
    }));
    tl.ScheduleEvent(event(0.1f, "same time, dropped"));
    tl.ScheduleEvent(event(0.3f, "later, dropped"));
    tl.Update(0.25f);
    EXPECT_THAT(take(), ElementsAre("clear"));
    ASSERT_EQ(tl.PendingEvents.size(), 1u);
    EXPECT_EQ(tl.PendingEvents.front(), d);
    EXPECT_EQ(tl.CurrentTime, 0.0f);
    EXPECT_EQ(d->ExpirationTime, 0.1f);
    tl.Update(0.0625f);
    EXPECT_THAT(take(), IsEmpty());
    tl.Update(0.0625f);  // 0.125: past 0.1 on the reset clock
    EXPECT_THAT(take(), ElementsAre("D"));
    EXPECT_THAT(tl.PendingEvents, IsEmpty());
}

TEST_F(Timeline, ACommandThatClearsAndSchedulesAtTheFrontLosesNothingOfTheNewEvent) {
    // The new event stands first where the running one stood; only the running one may go.
    tl.ScheduleEvent(event(0.1f, "clear", [this] {
        tl.RemoveAll();
        tl.ScheduleEvent(event(0.0f, "front"));
        tl.ScheduleEvent(event(0.0f, "second"));
    }));
    tl.Update(0.5f);
    EXPECT_THAT(take(), ElementsAre("clear"));
    EXPECT_EQ(tl.PendingEvents.size(), 2u);
    tl.Update(0.015625f);
    EXPECT_THAT(take(), ElementsAre("front", "second"));
}

TEST_F(Timeline, NegativeRelativeTimesAreInsertedLikeAnyOther) {
    tl.ScheduleEvent(event(0.5f, "holder"));
    tl.Update(0.25f);
    tl.ScheduleEvent(event(-0.1f, "past"));
    EXPECT_FLOAT_EQ(tl.PendingEvents.front()->ExpirationTime, 0.15f);
    tl.Update(0.0f);  // already due: runs at this advance
    EXPECT_THAT(take(), ElementsAre("past"));
}

}  // namespace

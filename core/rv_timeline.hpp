#pragma once
// A small time-ordered list of commands, advanced by its owner with a time step of its choosing.
//
// Times handed to ScheduleEvent are relative to the timeline's clock, which restarts at 0 when an
// event goes into an empty timeline and on RemoveAll. An event is due once its time is strictly
// earlier than the clock, so one scheduled for the present moment runs at the next Update, never
// inside the call that scheduled it; equal times run in scheduling order. Strikes, buff ends and
// effect-override ends rely on exactly these rules.
//
// Times are 32-bit floats and the arithmetic is done in float, as the owners expect.
#include <memory>
#include <vector>

namespace qs {

class RVCommand {
public:
    virtual ~RVCommand() = default;
    virtual void Execute() = 0;
};

class RVTimelineEvent {
public:
    RVTimelineEvent() = default;
    RVTimelineEvent(float time, std::shared_ptr<RVCommand> inPayload)
        : ExpirationTime(time), Payload(std::move(inPayload)) {}

    // Relative when handed to the timeline; scheduling adds the clock into this very field, so an
    // event scheduled twice has the clock added twice.
    float ExpirationTime = 0;
    std::shared_ptr<RVCommand> Payload;

    void Expire() {
        if (Payload) Payload->Execute();
    }
};

class RVTimeline {
public:
    RVTimeline();

    void ScheduleEvent(std::shared_ptr<RVTimelineEvent> inEvent);
    // Inserted by the next Update, its relative time counted from the clock of that Update.
    void ScheduleDelayedEvent(std::shared_ptr<RVTimelineEvent> inEvent);
    // Advances the clock, inserts the delayed events and runs every due event. A command that
    // throws is skipped over: the events behind it still run.
    void Update(float TimeDelta) {
        CurrentTime = CurrentTime + TimeDelta;
        // Most frames of a timeline are spent waiting for its first event.
        if (DelayedEventsToSchedule.empty() &&
            (PendingEvents.empty() || !(PendingEvents.front()->ExpirationTime < CurrentTime)))
            return;
        RunDue();
    }
    // Drops the pending events (not the delayed ones) and restarts the clock.
    void RemoveAll();

    float CurrentTime = 0;
    std::vector<std::shared_ptr<RVTimelineEvent>> PendingEvents;
    std::vector<std::shared_ptr<RVTimelineEvent>> DelayedEventsToSchedule;

private:
    // Update past the clock: the delayed events and the due ones.
    void RunDue();
};

}  // namespace qs

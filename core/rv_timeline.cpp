#include "core/rv_timeline.hpp"

#include <algorithm>

namespace qs {

RVTimeline::RVTimeline() {
    PendingEvents.reserve(8);
    DelayedEventsToSchedule.reserve(4);
}

void RVTimeline::ScheduleEvent(std::shared_ptr<RVTimelineEvent> inEvent) {
    if (PendingEvents.empty()) CurrentTime = 0;
    inEvent->ExpirationTime = inEvent->ExpirationTime + CurrentTime;
    // A scan from the front rather than a binary search: a caller that schedules one event object
    // twice moves the copy already listed, and the scan keeps the order such a list gives.
    auto it = PendingEvents.begin();
    while (it != PendingEvents.end() && !((*it)->ExpirationTime > inEvent->ExpirationTime)) ++it;
    PendingEvents.insert(it, std::move(inEvent));
}

void RVTimeline::ScheduleDelayedEvent(std::shared_ptr<RVTimelineEvent> inEvent) {
    DelayedEventsToSchedule.push_back(std::move(inEvent));
}

void RVTimeline::RunDue() {
    // Scheduling runs no command, so nothing can add to the list while it is walked.
    for (size_t i = 0; i < DelayedEventsToSchedule.size(); ++i) ScheduleEvent(std::move(DelayedEventsToSchedule[i]));
    DelayedEventsToSchedule.clear();

    while (!PendingEvents.empty() && PendingEvents.front()->ExpirationTime < CurrentTime) {
        // Held here, so a command that clears its own timeline does not free the running event.
        std::shared_ptr<RVTimelineEvent> due = PendingEvents.front();
        try {
            due->Expire();
        } catch (...) {
            // A failing command must not hold up the ones behind it; its owner has nothing to learn.
        }
        // The command may have cleared or rearranged the list: remove this very event if it still
        // stands, and nothing else.
        auto it = std::find(PendingEvents.begin(), PendingEvents.end(), due);
        if (it != PendingEvents.end()) PendingEvents.erase(it);
    }
}

void RVTimeline::RemoveAll() {
    PendingEvents.clear();
    CurrentTime = 0;
}

}  // namespace qs

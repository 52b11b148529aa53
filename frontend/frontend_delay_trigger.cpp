/*
 * Counts a button's wait down in real time, in two steps: Set notes the delay and the clock, then
 * each IsTriggered call subtracts the time passed since the previous call, so the owner has to
 * keep polling it.
 */
#include "frontend/frontend_delay_trigger.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
float Now() { return eng::Engine::current().clock().real_time_since_startup(); }
}  // namespace

void FrontendDelayTrigger::Set() {
    if (isTriggering) return;
    isTriggering = true;
    timeToTrigger = time;
    timeDelta = Now();
}

bool FrontendDelayTrigger::IsTriggered() {
    if (!isTriggering) return false;
    const float now = Now();
    timeToTrigger -= now - timeDelta;
    timeDelta = now;
    // The test is strict, so a delay of 0 is not yet due if the clock still shows the reading
    // taken in Set. With 0.25 and readings 0.1 apart, 0.15 and 0.05 remain, then -0.05 answers
    // true.
    return timeToTrigger < 0;
}

void FrontendDelayTrigger::describe(eng::TypeBuilder<FrontendDelayTrigger>& b) {
    b.field("time", &FrontendDelayTrigger::time)
        .field("isTriggering", &FrontendDelayTrigger::isTriggering)
        .field("timeToTrigger", &FrontendDelayTrigger::timeToTrigger)
        .field("timeDelta", &FrontendDelayTrigger::timeDelta);
}

void FrontendDelayTriggerIgnoreTimescale::describe(eng::TypeBuilder<FrontendDelayTriggerIgnoreTimescale>& b) {
    b.base<FrontendDelayTrigger>();
}

void register_frontend_delay_types() {
    eng::register_type<FrontendDelayTrigger>("frontend.FrontendDelayTrigger");
    eng::register_type<FrontendDelayTriggerIgnoreTimescale>("frontend.FrontendDelayTriggerIgnoreTimescale");
}

}  // namespace qs

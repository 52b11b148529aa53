/*
 * Turns slow-motion requests into one global time scale. The component wraps each request in
 * timeline commands; when on_update advances the timeline, they add the request to the arbiter,
 * remove it, or run the callback. The arbiter recomputes the scale after each change to its list,
 * so overlapping windows need not know of each other.
 */
#include "core/rv_chronomatic.hpp"

#include <algorithm>

#include "core/debug_manager.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

// ---- arbiter

float RVChronomatic_Slowest::CalculateTimeScale() const {
    // Starting from 1 caps the result: requests of 0.5 and 0.1 give 0.1, removing the 0.1 gives
    // 0.5, and a lone request of 2 gives 1.
    float scale = 1.0f;
    for (const RVTimeDilationRequestPtr& r : Requests) scale = std::min(scale, r->Scale);
    return scale;
}

void RVChronomatic_Slowest::Apply() const {
    // With no current engine the write is skipped, while the request list has still been updated.
    if (eng::Engine* e = eng::Engine::current_or_null()) e->clock().set_time_scale(CalculateTimeScale());
}

void RVChronomatic_Slowest::AddRequest(RVTimeDilationRequestPtr inRequest) {
    Requests.push_back(std::move(inRequest));
    Apply();
}

void RVChronomatic_Slowest::RemoveRequest(RVTimeDilationRequestPtr inRequest) {
    auto it = std::find(Requests.begin(), Requests.end(), inRequest);
    if (it != Requests.end()) Requests.erase(it);
    Apply();
}

void RVChronomatic_Slowest::Clear() {
    Requests.clear();
    Apply();
}

// ---- component

RVChronomaticComponent::RVChronomaticComponent() : Chronomatic(std::make_shared<RVChronomatic_Slowest>()) {}

RVChronomaticComponent* RVChronomaticComponent::FindOrCreate() {
    eng::World& world = eng::Engine::current().world();
    if (auto* found = world.find_first<RVChronomaticComponent>()) return found;
    return world.create_object("_RVChrono")->add<RVChronomaticComponent>();
}

RVTimeDilationRequestPtr RVChronomaticComponent::SloMoAsWindow(float TimeScale, float Duration,
                                                               DurationExpired callback) {
    // Start and stop share this one request object, because removal compares by identity; an equal
    // scale in a second object would not match. TimeScale has to stay above 0, since the stop
    // waits on the scaled time that the request slows.
    auto request = std::make_shared<RVTimeDilationRequest>(TimeScale);
    auto start = std::make_shared<RVTimeDilationCommand>(Chronomatic, request);
    auto stop =
        std::make_shared<RVTimelineEvent>(Duration, std::make_shared<RVTimeDilationCancel>(Chronomatic, request));
    Timeline.ScheduleEvent(
        std::make_shared<RVTimelineEvent>(0.0f, std::make_shared<RVTimeDilationWindow>(start, &Timeline, stop)));
    // The callback is scheduled now, whereas the stop joins the timeline only when the window
    // executes, which keeps the callback from coming after the removal.
    if (!callback.empty()) {
        Timeline.ScheduleDelayedEvent(std::make_shared<RVTimelineEvent>(
            Duration, std::make_shared<RVTimeDilationExpiredCallback>(Chronomatic, std::move(callback))));
    }
    // The caller's handle for ending the window early through CancelSloMoRequest.
    return request;
}

RVTimeDilationRequestPtr RVChronomaticComponent::ScheduleSloMoDuration(float TimeScale, float Duration,
                                                                       DurationExpired callback) {
    debugSlowmoOn = false;
    return SloMoAsWindow(TimeScale, Duration, std::move(callback));
}

// Only the request is withdrawn. The window's callback stays scheduled and still runs at its time,
// so a callback has to allow for an earlier cancel.
void RVChronomaticComponent::CancelSloMoRequest(RVTimeDilationRequestPtr request) {
    Timeline.ScheduleEvent(std::make_shared<RVTimelineEvent>(
        0.0f, std::make_shared<RVTimeDilationCancel>(Chronomatic, std::move(request))));
}

void RVChronomaticComponent::DebugDisplay() {
    // There is no immediate-mode drawing in this build; a debug overlay would show
    // DebugButtonLabel() at DebugButtonRect() and call DebugButtonPressed() on a press.
}

void RVChronomaticComponent::DebugButtonPressed() {
    if (debugSlowmoOn)
        DebugPressCancelSlowmo();
    else
        DebugPressSlowmo();
}

void RVChronomaticComponent::DebugPressSlowmo() {
    debugSlowmoRequest =
        ScheduleSloMoDuration(debugSlowmoTimescale, debugSlowmoDuration,
                              DurationExpired::bind(this, &RVChronomaticComponent::DebugSlowmoExpired));
    // Set after the call, because ScheduleSloMoDuration clears the flag; the other way round the
    // mode would be off and its expiry would not re-arm.
    debugSlowmoOn = true;
}

void RVChronomaticComponent::DebugPressCancelSlowmo() {
    debugSlowmoOn = false;
    CancelSloMoRequest(debugSlowmoRequest);
}

void RVChronomaticComponent::DebugSlowmoExpired() {
    // The expiry still arrives after a cancel or after the game's own slow motion has ended the
    // mode; this check keeps it from starting a new window.
    if (!debugSlowmoOn) return;
    // Not ScheduleSloMoDuration: that would end the mode this re-arms.
    debugSlowmoRequest = SloMoAsWindow(debugSlowmoTimescale, debugSlowmoDuration,
                                       DurationExpired::bind(this, &RVChronomaticComponent::DebugSlowmoExpired));
}

void RVChronomaticComponent::on_start() {
    if (DebugManager* dm = DebugManager::Instance())
        dm->AddDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &RVChronomaticComponent::DebugDisplay));
}

// Starts, stops and callbacks run from inside this call, so a request made between updates changes
// nothing until the next one.
void RVChronomaticComponent::on_update() { Timeline.Update(world().engine().clock().delta()); }

void RVChronomaticComponent::on_destroy() {
    // Requests still standing would never be removed: their stops die with this timeline, and the
    // next scene would stay slowed for good. A component holding none leaves the scale alone.
    if (!Chronomatic->Requests.empty()) Chronomatic->Clear();
}

void RVChronomaticComponent::describe(eng::TypeBuilder<RVChronomaticComponent>& b) {
    // debugSlowmoOn is given with a getter alone, so it changes through the button method and not
    // by being set.
    b.field("Policy", &RVChronomaticComponent::Policy)
        .method("DebugButtonPressed", &RVChronomaticComponent::DebugButtonPressed)
        .property("debugSlowmoOn", [](const RVChronomaticComponent& c) { return c.debugSlowmoOn; });
}

}  // namespace qs

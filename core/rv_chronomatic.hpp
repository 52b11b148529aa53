#pragma once
// Slow motion. Each request asks for a time scale; the arbiter sets the engine's global time scale
// to the slowest of them (never above 1, 1 when none stands). The component keeps a timeline,
// advanced by the scaled frame time, on which each slow-motion window starts, ends and calls back.
//
// A window's duration is counted on that timeline, so under a scale s a duration d lasts about
// d / s real seconds; callers that think in real seconds pass the scale times their length.
#include <memory>
#include <vector>

#include "core/rv_timeline.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class RVTimeDilationRequest {
public:
    explicit RVTimeDilationRequest(float inScale) : Scale(inScale) {}
    float Scale;  // 1 is normal speed, 0.1 ten times slower
};
using RVTimeDilationRequestPtr = std::shared_ptr<RVTimeDilationRequest>;

// The time-scale arbiter. The engine's time scale is written only here, so whatever another part
// set it to directly lasts until the next add or remove.
class RVChronomatic {
public:
    virtual ~RVChronomatic() = default;
    virtual void AddRequest(RVTimeDilationRequestPtr inRequest) = 0;
    virtual void RemoveRequest(RVTimeDilationRequestPtr inRequest) = 0;
};

class RVChronomatic_Slowest : public RVChronomatic {
public:
    void AddRequest(RVTimeDilationRequestPtr inRequest) override;
    // Removes one occurrence (requests compare by identity) and writes the scale even when the
    // request was not there.
    void RemoveRequest(RVTimeDilationRequestPtr inRequest) override;
    float CalculateTimeScale() const;
    // Drops every request and puts the scale back to 1; for an owner going away mid-window.
    void Clear();

    std::vector<RVTimeDilationRequestPtr> Requests;

private:
    void Apply() const;
};

enum class TimeDilationPolicy { None = 0, Slowest = 1, Fastest = 2, Oldest = 3, Youngest = 4 };

using DurationExpired = eng::Delegate<void()>;

// ---- the commands a window is made of

class RVTimeDilationCommand : public RVCommand {
public:
    RVTimeDilationCommand(std::shared_ptr<RVChronomatic> chrono, RVTimeDilationRequestPtr request)
        : Chrono(std::move(chrono)), Request(std::move(request)) {}
    void Execute() override { Chrono->AddRequest(Request); }
    std::shared_ptr<RVChronomatic> Chrono;
    RVTimeDilationRequestPtr Request;
};

class RVTimeDilationCancel : public RVCommand {
public:
    RVTimeDilationCancel(std::shared_ptr<RVChronomatic> chrono, RVTimeDilationRequestPtr request)
        : Chrono(std::move(chrono)), Request(std::move(request)) {}
    void Execute() override { Chrono->RemoveRequest(Request); }
    std::shared_ptr<RVChronomatic> Chrono;
    RVTimeDilationRequestPtr Request;
};

// Starts the slow motion and hands the stop on, so the stop's duration counts from the advance
// after the start.
class RVTimeDilationWindow : public RVCommand {
public:
    RVTimeDilationWindow(std::shared_ptr<RVCommand> start, RVTimeline* timeline, std::shared_ptr<RVTimelineEvent> stop)
        : StartDilationCommand(std::move(start)), Timeline(timeline), StopDilationEvent(std::move(stop)) {}
    void Execute() override {
        StartDilationCommand->Execute();
        Timeline->ScheduleDelayedEvent(StopDilationEvent);
    }
    std::shared_ptr<RVCommand> StartDilationCommand;
    RVTimeline* Timeline;  // the timeline this command itself is on
    std::shared_ptr<RVTimelineEvent> StopDilationEvent;
};

class RVTimeDilationExpiredCallback : public RVCommand {
public:
    RVTimeDilationExpiredCallback(std::shared_ptr<RVChronomatic> chrono, DurationExpired cb)
        : Chrono(std::move(chrono)), callback(std::move(cb)) {}
    void Execute() override { callback(); }
    std::shared_ptr<RVChronomatic> Chrono;  // kept for symmetry with the other commands; not used
    DurationExpired callback;
};

// ---- the service

class RVChronomaticComponent : public eng::Behaviour {
public:
    static constexpr float debugSlowmoTimescale = 0.1f;
    static constexpr float debugSlowmoDuration = 9999.0f;

    RVChronomaticComponent();

    // The first such component in the loaded scenes, else one on a new object "_RVChrono".
    static RVChronomaticComponent* FindOrCreate();

    // A window of TimeScale lasting Duration on this component's timeline; the request starts at
    // the next advance. The callback, when given, runs as the window ends, no later than the
    // request's removal and while the slow motion still holds.
    RVTimeDilationRequestPtr SloMoAsWindow(float TimeScale, float Duration, DurationExpired callback = {});
    // What the game calls: as SloMoAsWindow, and ends the debug button's re-arming.
    RVTimeDilationRequestPtr ScheduleSloMoDuration(float TimeScale, float Duration, DurationExpired callback = {});
    // Removes the request at the next advance; its window's own stop later finds nothing to remove.
    void CancelSloMoRequest(RVTimeDilationRequestPtr request);

    // The debug display: one button, labelled by state, at this rectangle of a w x h screen.
    // Nothing in the game draws debug displays, so the presses are plain functions.
    const char* DebugButtonLabel() const { return debugSlowmoOn ? "Cancel Slowmo" : "Slowmo"; }
    static eng::Rect DebugButtonRect(float screenWidth, float screenHeight) {
        return {0.4f * screenWidth, 0.15f * screenHeight, 0.2f * screenWidth, 0.1f * screenHeight};
    }
    void DebugDisplay();            // the registered display callback
    void DebugButtonPressed();      // whichever of the two presses the label shows
    void DebugPressSlowmo();        // "Slowmo"
    void DebugPressCancelSlowmo();  // "Cancel Slowmo"
    void DebugSlowmoExpired();      // the debug window's expiry: re-arms while the mode is on

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<RVChronomaticComponent>& b);

    RVTimeline Timeline;
    std::shared_ptr<RVChronomatic_Slowest> Chronomatic;
    TimeDilationPolicy Policy = TimeDilationPolicy::None;  // designer-set; nothing reads it
    bool debugSlowmoOn = false;
    RVTimeDilationRequestPtr debugSlowmoRequest;
};

}  // namespace qs

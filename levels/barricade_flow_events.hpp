#pragma once
// The barricade flow's class-wide notices, heard by the barricade camera and the HUD: one pair
// per engine, made empty, so raising is always safe. The barricade flow grows this class.
#include "engine/core/delegate.hpp"
#include "engine/world/engine.hpp"

namespace qs {

class BarricadeFlow {
public:
    static eng::Event<>& BarricadeFlowStarted() { return Events().started; }
    static eng::Event<>& BarricadeFlowStopped() { return Events().stopped; }

private:
    struct BarricadeFlowEvents {
        eng::Event<> started;
        eng::Event<> stopped;
    };
    static BarricadeFlowEvents& Events() { return eng::engine_local<BarricadeFlowEvents>(); }
};

}  // namespace qs

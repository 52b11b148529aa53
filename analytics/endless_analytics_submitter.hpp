#pragma once
// The endless run's analytics collector, made by the endless runner from its template. Least
// form: it counts the run's completed waves and submits each completion with the wave number.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FlowParameters;

class EndlessAnalyticsSubmitter : public eng::Behaviour {
public:
    static constexpr const char* WaveCompletedEvent = "Endless.Wave_Completed";

    int wavesCompleted = 0;

    // A step of the run has finished; only waves count.
    void OnEndlessWaveComplete(FlowParameters* parameters);

    static void describe(eng::TypeBuilder<EndlessAnalyticsSubmitter>& b);
};

}  // namespace qs

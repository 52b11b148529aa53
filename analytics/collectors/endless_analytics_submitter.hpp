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
    static constexpr const char* DiedEvent = "Endless.Death";

    int wavesCompleted = 0;

    // A step of the run has finished; only waves count.
    void OnEndlessWaveComplete(FlowParameters* parameters);
    // The player has answered the revive offer after dying: the wave being fought, whether the
    // revive was accepted, and the run's counts the level collector and the AI coordinator hold.
    // Least form: the counts run from the level's start, and the killer is not yet recorded.
    void OnReviveResult(bool accepted);

    static void describe(eng::TypeBuilder<EndlessAnalyticsSubmitter>& b);
};

}  // namespace qs

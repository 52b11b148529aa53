#pragma once
// Strengthens the endless run's enemies every few waves: the health and damage scales grow by
// their steps each time the count of played waves reaches a multiple of the wave step.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;
class FlowParameters;

class EndlessEnemyScaleUpMonitor : public eng::Behaviour {
public:
    float initialHealthScale = 1;
    float initialDamageScale = 1;
    float currentHealthScale = 1;
    float currentDamageScale = 1;
    float healthStep = 0;
    float damageStep = 0;
    int perWave = 0;
    int waveNumber = 0;
    CustomisationPlayer* player = nullptr;

    void SetHealthStep(float step) { healthStep = step; }
    void SetDamageStep(float step) { damageStep = step; }
    void SetWaveStep(int waves) { perWave = waves; }
    // A step of the run has finished; only waves count.
    void OnEndlessWaveComplete(FlowParameters* parameters);

    void on_start() override;

    static void describe(eng::TypeBuilder<EndlessEnemyScaleUpMonitor>& b);

private:
    // The scales, times the player's enemy-strength perk, become the enemies' current ones.
    void SendScales();
};

}  // namespace qs

#pragma once
// The endless run's vending machines: which waves end at one, and the lighting and darkening of
// the machine nearest the player.
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FlowEndlessRunnerParameters;
class HUDNumber;

enum class EndlessWaveType { Normal = 0, VendingMachineTypeA = 1, VendingMachineTypeB = 2 };

class VendingMachineWaveIdentifierParameters : public eng::Asset {
public:
    int vendingMachineTypeAOnWaves = 5;
    int vendingMachineTypeBOnWaves = 10;

    int VendingMachineTypeAOnWaves() const { return vendingMachineTypeAOnWaves; }
    int VendingMachineTypeBOnWaves() const { return vendingMachineTypeBOnWaves; }

    static void describe(eng::TypeBuilder<VendingMachineWaveIdentifierParameters>& b);
};

class VendingMachineManager : public eng::Behaviour {
public:
    // The manager, made on first use on a new scene object "VendingMachineManager".
    static VendingMachineManager* Instance();

    void SetDependencies(FlowEndlessRunnerParameters* flowParameters, HUDNumber* waveIndex, eng::Camera* hudCamera);
    // The type of the wave the HUD shows, or of the next one when asked after a completed wave.
    EndlessWaveType GetVendingMachineWaveType(bool asksAfterWaveCompleted) const;
    bool IsVendingMachineWave(bool asksAfterWaveCompleted) const;
    void TurnOnNearestMachine();
    void TurnOffNearestMachine();
};

}  // namespace qs

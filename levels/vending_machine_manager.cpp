#include "levels/vending_machine_manager.hpp"

#include "engine/types/types.hpp"

namespace qs {

void VendingMachineWaveIdentifierParameters::describe(eng::TypeBuilder<VendingMachineWaveIdentifierParameters>& b) {
    b.field("vendingMachineTypeAOnWaves", &VendingMachineWaveIdentifierParameters::vendingMachineTypeAOnWaves)
        .field("vendingMachineTypeBOnWaves", &VendingMachineWaveIdentifierParameters::vendingMachineTypeBOnWaves);
}

VendingMachineManager* VendingMachineManager::Instance() { return nullptr; }

void VendingMachineManager::SetDependencies(FlowEndlessRunnerParameters*, HUDNumber*, eng::Camera*) {}

EndlessWaveType VendingMachineManager::GetVendingMachineWaveType(bool) const { return EndlessWaveType::Normal; }

bool VendingMachineManager::IsVendingMachineWave(bool asksAfterWaveCompleted) const {
    return GetVendingMachineWaveType(asksAfterWaveCompleted) != EndlessWaveType::Normal;
}

void VendingMachineManager::TurnOnNearestMachine() {}

void VendingMachineManager::TurnOffNearestMachine() {}

}  // namespace qs

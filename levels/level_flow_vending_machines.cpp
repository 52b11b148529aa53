/*
 * Turns the authored parameters into a step and runs it: Start arms the timer, Update ends the
 * step or counts towards the delay, and EndFlow raises completion before it touches the player's
 * perks. Active gates Update from Start until the end or a cancel.
 */
#include "levels/level_flow_vending_machines.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_number.hpp"
#include "levels/level_manager.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

std::shared_ptr<LevelFlow> FlowVendingMachinesParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    auto step = std::make_shared<LevelFlowVendingMachines>(DelayDuration, waveCounter.get());
    step->Completed.add(std::move(CompletedDelegate));
    return step;
}

void FlowVendingMachinesParameters::describe(eng::TypeBuilder<FlowVendingMachinesParameters>& b) {
    b.base<FlowParameters>()
        .field("DelayDuration", &FlowVendingMachinesParameters::DelayDuration)
        .field("waveCounter", &FlowVendingMachinesParameters::waveCounter);
}

void LevelFlowVendingMachines::Start() {
    CurrentTimeSpentWaiting = 0;
    Active = true;
}

void LevelFlowVendingMachines::Update(float deltaTime) {
    if (!Active) return;
    VendingMachineManager* manager = VendingMachineManager::Instance();
    if (!manager || !manager->IsVendingMachineWave(false)) {
        EndFlow();
        return;
    }
    CurrentTimeSpentWaiting += deltaTime;
    // The wave check above runs on each update, so a wave that stops being a vending one ends the
    // wait early. With a delay of 4 and updates of 0.5, the eighth lights the machine.
    if (CurrentTimeSpentWaiting < DelayDuration || Completed.empty()) return;
    manager->TurnOnNearestMachine();
    EndFlow();
}

void LevelFlowVendingMachines::Cancel() {
    Completed.clear();
    Active = false;
}

void LevelFlowVendingMachines::EndFlow() {
    // Cleared before the raise, so an Update reached from a handler returns at once.
    Active = false;
    // The runner drops this step inside the raise.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    const int wave = waveCounter ? waveCounter->IntValue() : 0;
    // Strictly greater: with a start modifier of 10, wave 10 removes nothing and wave 11 does. A
    // missing counter reads as wave 0.
    if (profile->GetEndlessStartModifier() < wave) profile->RemoveExpiredWaveBasedUpgrades();
    const LevelManager* level = LevelManager::InstanceIfExists();
    // The step only runs in endless runs, so without a level manager the endless loadout is meant.
    profile->DoPerksLoadout(level ? level->CurrentLevelType() : LevelType::Endless);
}

}  // namespace qs

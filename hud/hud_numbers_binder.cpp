/*
 * Connects game systems to the HUD's numbers through paired Bind and UnBind calls. Stamina is
 * pulled: its number gets a provider that asks the bridge on each read. Waves are pushed: a
 * constructed linear wave flow advances the wave number, which is then raised to the bound
 * tutorial. A number that was not supplied makes its binding do nothing.
 */
#include "hud/hud_numbers_binder.hpp"

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

namespace {
using FlowHandler = eng::Event<LevelFlow*>::Handler;
using WaveHandler = eng::Event<int>::Handler;
}  // namespace

void HUDNumbersBinderParameters::describe(eng::TypeBuilder<HUDNumbersBinderParameters>& b) {
    b.field("NumberOfEnemiesLeftToKill", &HUDNumbersBinderParameters::NumberOfEnemiesLeftToKill)
        .field("StaminaLeft", &HUDNumbersBinderParameters::StaminaLeft)
        .field("WaveIndex", &HUDNumbersBinderParameters::WaveIndex);
}

HUDNumbersBinder::HUDNumbersBinder(const HUDNumbersBinderParameters* parameters) {
    // Done before the early return, so a binder without numbers can still join events.
    bind_handle();
    if (!parameters) return;
    // These are plain pointers that keep nothing alive, so the number assets must outlast their
    // use here.
    NumberOfEnemiesLeftToKill = parameters->NumberOfEnemiesLeftToKill.get();
    StaminaLeft = parameters->StaminaLeft.get();
    WaveIndex = parameters->WaveIndex.get();
}

HUDNumbersBinder::~HUDNumbersBinder() { unbind_handle(); }

void HUDNumbersBinder::Bind(LevelFlowFactory& factory) {
    factory.FlowConstructed.add(FlowHandler::bind(this, &HUDNumbersBinder::OnFlowConstructed));
}

void HUDNumbersBinder::UnBind(LevelFlowFactory& factory) {
    // Removal works by building an equal handler from the same object and method, so it must match
    // the one in Bind.
    factory.FlowConstructed.remove(FlowHandler::bind(this, &HUDNumbersBinder::OnFlowConstructed));
}

void HUDNumbersBinder::Bind(StaminaBridge& bridge) {
    if (!StaminaLeft) return;
    // The bridge is persistent, but a provider must not outlive it.
    eng::Ref<StaminaBridge> ref(&bridge);
    StaminaLeft->SetIntProvider([ref] {
        StaminaBridge* b = ref.get();
        return b ? b->CurrentStamina() : 0;
    });
}

void HUDNumbersBinder::UnBind(StaminaBridge&) {
    // Without a provider the number keeps the last stamina it read.
    if (StaminaLeft) StaminaLeft->SetIntProvider(nullptr);
}

void HUDNumbersBinder::Bind(TutorialManager& tutorial) {
    OnWaveNumberUpdated.add(WaveHandler::bind(&tutorial, &TutorialManager::UpdateWaveNumber));
}

void HUDNumbersBinder::UnBind(TutorialManager& tutorial) {
    OnWaveNumberUpdated.remove(WaveHandler::bind(&tutorial, &TutorialManager::UpdateWaveNumber));
}

void HUDNumbersBinder::OnFlowConstructed(LevelFlow* newFlow) {
    // The cast gives null for other flows and for a null pointer, so both are ignored.
    if (dynamic_cast<LevelFlowLinearWave*>(newFlow)) BindWaveNumbers();
}

void HUDNumbersBinder::BindWaveNumbers() {
    if (!WaveIndex) return;
    // This read polls the provider left by the previous wave. From 0 the first wave gives 1, and
    // the second reads that 1 and gives 2.
    const int n = WaveIndex->IntValue() + 1;
    WaveIndex->SetIntProvider([n] { return n; });
    // Polls at once, so the number holds n and has raised Changed before the wave listeners are
    // told.
    WaveIndex->update();
    OnWaveNumberUpdated.raise(n);
}

}  // namespace qs

#pragma once
// Installs the providers of the HUD's observable numbers: the stamina left and the wave index,
// and tells the tutorial of each new wave number.
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "hud/hud_number.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class LevelFlow;
class LevelFlowFactory;
class StaminaBridge;
class TutorialManager;

class HUDNumbersBinderParameters : public eng::Asset {
public:
    eng::AssetRef<HUDNumber> NumberOfEnemiesLeftToKill;
    eng::AssetRef<HUDNumber> StaminaLeft;
    eng::AssetRef<HUDNumber> WaveIndex;

    static void describe(eng::TypeBuilder<HUDNumbersBinderParameters>& b);
};

// Handled, so the events it joins drop it once it is gone.
class HUDNumbersBinder : public eng::Handled {
public:
    // Null parameters leave every number unset.
    explicit HUDNumbersBinder(const HUDNumbersBinderParameters* parameters);
    ~HUDNumbersBinder();
    HUDNumbersBinder(const HUDNumbersBinder&) = delete;
    HUDNumbersBinder& operator=(const HUDNumbersBinder&) = delete;

    HUDNumber* NumberOfEnemiesLeftToKill = nullptr;  // carried; nothing feeds it
    HUDNumber* StaminaLeft = nullptr;
    HUDNumber* WaveIndex = nullptr;
    eng::Event<int> OnWaveNumberUpdated;

    void Bind(LevelFlowFactory& factory);
    void UnBind(LevelFlowFactory& factory);
    // The stamina left follows the bridge's stamina of the current mode.
    void Bind(StaminaBridge& bridge);
    void UnBind(StaminaBridge& bridge);
    void Bind(TutorialManager& tutorial);
    void UnBind(TutorialManager& tutorial);
    // A linear wave built (endless ones included): the next wave number, whatever the wave
    // later does. Other steps change nothing.
    void OnFlowConstructed(LevelFlow* newFlow);
    // The wave index becomes one more than it reads now, and is announced.
    void BindWaveNumbers();
    int GetWaveNumber() const { return WaveIndex ? WaveIndex->IntValue() : 0; }
};

}  // namespace qs

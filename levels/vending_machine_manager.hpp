#pragma once
// The endless run's vending machines: which waves end at one, and the lighting and darkening of
// the machine nearest the player. The manager also hears taps: one begun on a lit machine and
// not covered by the HUD opens it when the finger leaves.
#include <vector>

#include "combat/input_listeners.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FlowEndlessRunnerParameters;
class HUDNumber;
class VendingMachine;

enum class EndlessWaveType { Normal = 0, VendingMachineTypeA = 1, VendingMachineTypeB = 2 };

class VendingMachineWaveIdentifierParameters : public eng::Asset {
public:
    int vendingMachineTypeAOnWaves = 5;
    int vendingMachineTypeBOnWaves = 10;

    int VendingMachineTypeAOnWaves() const { return vendingMachineTypeAOnWaves; }
    int VendingMachineTypeBOnWaves() const { return vendingMachineTypeBOnWaves; }

    static void describe(eng::TypeBuilder<VendingMachineWaveIdentifierParameters>& b);
};

class VendingMachineManager : public eng::Behaviour, public InputListener {
public:
    static constexpr int kInputPriority = 2;

    std::vector<eng::Ref<VendingMachine>> activeVendingMachines;
    eng::Ref<VendingMachine> touchedVendingMachine;
    bool vendingMachinesActivated = false;
    eng::AssetRef<FlowEndlessRunnerParameters> flowParameters;
    eng::AssetRef<HUDNumber> waveIndex;
    eng::Ref<eng::Camera> HUDCamera;
    eng::Ref<eng::Object> player;
    bool down = false;
    int downID = -1;
    bool vendingMachinesUsed = false;
    eng::Ref<VendingMachine> nearestMachine;

    // The manager, made on first use on a new scene object "VendingMachineManager" in the active
    // scene; one already in the scene is taken instead.
    static VendingMachineManager* Instance();
    // The manager when there is one, without making it.
    static VendingMachineManager* InstanceIfExists();

    // UTC time when the manager started.
    eng::DateTime StartPlayTime() const { return startPlayTime_; }

    void SetDependencies(FlowEndlessRunnerParameters* flowParameters, HUDNumber* waveIndex, eng::Camera* hudCamera);
    // The type of the wave the HUD shows, or of the next one when asked after a completed wave.
    // Normal until the dependencies are set.
    EndlessWaveType GetVendingMachineWaveType(bool asksAfterWaveCompleted) const;
    bool IsVendingMachineWave(bool asksAfterWaveCompleted) const;
    // The HUD's wave number, 0 without one.
    int WaveCount() const;

    // Registration keeps one entry per machine.
    void AddVendingMachine(VendingMachine* machine);
    void RemoveVendingMachine(VendingMachine* machine);
    // Lights the registered machine nearest the player, the first registered among equals.
    void TurnOnNearestMachine();
    // Darkens the machine lit last; a machine opened meanwhile records its close.
    void TurnOffNearestMachine();
    void TurnOnMachines();
    // Whether a lit machine lies under the screen point with no HUD collider over it; that
    // machine becomes the touched one.
    bool TouchedVendingMachines(eng::Vec2 screenPosition);
    // Opens the touched machine.
    void OnVendingMachineUsed();

    // Never take the input: the player's own gestures hear every tap too.
    bool HandleMouse(const MouseInput& mouse) override;
    bool HandleTouch(const eng::Touch& touch) override;
    int GetPriority() const override { return kInputPriority; }

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<VendingMachineManager>& b);

private:
    eng::DateTime startPlayTime_{};
    bool registered_ = false;
};

}  // namespace qs

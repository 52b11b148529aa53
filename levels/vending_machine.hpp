#pragma once
// A vending machine of the endless street. It stays dark until the manager lights it after a
// vending wave: its light rises over a curve, effects invite a tap, and once lit its visual state
// machine hears "TurnOn" and a tap opens it, putting the player's vending discount on every perk.
// Turned off, it goes dark, clears those discounts and leaves the manager until it is enabled
// again.
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
class Material;
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class AudioCue;
class CombatEffects;
class VendingMachineManager;

class VendingMachineParameters : public eng::Asset {
public:
    eng::AnimationCurve turnOnCurve;
    eng::AnimationCurve turnOffCurve;
    float lowLightValue = 0;
    float highLightValue = 0;
    eng::TemplateRef activateEffect;
    eng::AssetRef<AudioCue> turnOnCue;
    eng::AssetRef<AudioCue> onClickCue;
    eng::TemplateRef tapHighlightEffect;  // carries a particle system
    eng::Color pulseColorTypeA = eng::Color::white();
    eng::Color pulseColorTypeB = eng::Color::white();
    float pulseSize = 2.72f;

    static void describe(eng::TypeBuilder<VendingMachineParameters>& b);
};

class VendingMachine : public eng::Behaviour {
public:
    // Where the tap highlight sits, in the machine's own frame.
    static constexpr eng::Vec3 kTapHighlightOffset{0, 0, 0.8f};

    eng::AssetRef<VendingMachineParameters> parameters;
    eng::AnimationCurve turnOnCurve;
    eng::AnimationCurve turnOffCurve;
    eng::Material* material = nullptr;  // the renderer's own copy of its second material
    float lowLightValue = 0;
    float highLightValue = 0;
    eng::Ref<eng::Camera> hudCamera;
    eng::Ref<eng::Camera> mainCamera;
    float cameraIsScaledByX = 1;
    float cameraIsScaledByY = 1;
    eng::Ref<eng::fsm::Fsm> fsm;
    eng::Vec3 HudPosition{};
    eng::Ref<eng::Object> activateEffect;
    eng::Ref<eng::Object> tapHighlight;
    eng::Ref<CombatEffects> combatEffects;
    eng::Ref<VendingMachineManager> manager;
    bool hasInitialised = false;

    // Lit and tappable.
    bool IsTurnedOn() const { return isTurnedOn_; }
    eng::Vec3 HUDPosition() const { return HudPosition; }

    // Starts the turn-on routine.
    void TurnOn();
    // Dark and unregistered at once; the light is left at the start of the turn-on curve.
    void TurnOff();
    // TurnOff, then the light fades over the turn-off curve.
    void RunTurnOffAnimation();
    eng::Routine TurnOnRoutine();
    eng::Routine TurnOffRoutine();
    // The light over the curve on scaled time, ending one second past its last key.
    eng::Routine AnimateMaterial(eng::AnimationCurve curve);
    // The light level of the curve at that time, as the material's "_Color".
    void AssignColor(const eng::AnimationCurve& curve, float time);
    // The sound, and the player's vending discount on every perk while the machine is lit.
    void OnClick();

    void on_start() override;
    void on_enable() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<VendingMachine>& b);

private:
    void PlaceEffects();
    // A light routine still running is stopped, so turning on and off never fight over the light.
    void StopLightRoutine();

    bool isTurnedOn_ = false;
    eng::RoutineHandle lightRoutine_{};
};

}  // namespace qs

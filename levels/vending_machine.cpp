/*
 * Lights a vending machine, shows its effects and applies its price discount. on_start gathers the
 * cameras, components and tuning that the rest relies on, and registers with the manager. TurnOn
 * and RunTurnOffAnimation each replace the one running light routine, so two fades never write the
 * material together. TurnOff is the common way down: disabling the machine and the turn-off
 * animation both pass through it, and it undoes the effects, the discounts and the registration.
 */
#include "levels/vending_machine.hpp"

#include <algorithm>

#include "combat/combat_effects.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_discount_container.hpp"

namespace qs {

namespace {

// The HUD camera's scale against its parent's on one axis; 1 when there is no ratio to take.
float VendingScaleRatio(float own, float parent) { return parent == 0 ? 1 : own / parent; }

}  // namespace

void VendingMachine::on_start() {
    isTurnedOn_ = false;
    // A manager a scene carries is what Instance finds before it would make one.
    manager = eng::Ref<VendingMachineManager>(VendingMachineManager::Instance());
    // The curves and light levels are copied once, so later changes to them in the parameters are
    // not seen. Cues, effects and pulse settings are read from the parameters at each use.
    if (const VendingMachineParameters* p = parameters.get()) {
        turnOnCurve = p->turnOnCurve;
        turnOffCurve = p->turnOffCurve;
        lowLightValue = p->lowLightValue;
        highLightValue = p->highLightValue;
    }
    // A null material is allowed: AssignColor then does nothing, and the fades still run for their
    // full length.
    material = nullptr;
    if (eng::Renderer* renderer = object().get<eng::Renderer>()) {
        const std::vector<eng::Material*>& own = renderer->materials();
        if (own.size() > 1) material = own[1];
    }
    if (!material) eng::Log::warning("VendingMachine has no second material to light", &object());
    fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    combatEffects = eng::Ref<CombatEffects>(object().get<CombatEffects>());
    eng::World& w = world();
    const eng::Object* mainObject = w.find_with_tag("MainCamera");
    mainCamera = eng::Ref<eng::Camera>(mainObject ? mainObject->get<eng::Camera>() : nullptr);
    const eng::Object* hudObject = w.find("Camera_HUD");
    hudCamera = eng::Ref<eng::Camera>(hudObject ? hudObject->get<eng::Camera>() : nullptr);
    // The ratios stay at 1 when the HUD camera is absent or has no parent. With an own scale of 2
    // under a parent of 4 the ratio is 0.5, and a HUD point at x 10 is stored as 5.
    cameraIsScaledByX = cameraIsScaledByY = 1;
    if (hudObject && hudObject->parent()) {
        const eng::Vec3 own = hudObject->local_scale();
        const eng::Vec3 parent = hudObject->parent()->local_scale();
        cameraIsScaledByX = VendingScaleRatio(own.x, parent.x);
        cameraIsScaledByY = VendingScaleRatio(own.y, parent.y);
    }
    // on_enable does nothing until manager is set above, so the first registration has to happen
    // here; later enables do it themselves.
    if (VendingMachineManager* m = manager.get()) m->AddVendingMachine(this);
    hasInitialised = true;
}

void VendingMachine::on_enable() {
    if (VendingMachineManager* m = manager.get()) m->AddVendingMachine(this);
}

void VendingMachine::on_disable() {
    // Without this guard, a machine disabled before its start would still clear the profile's
    // discounts.
    if (hasInitialised) TurnOff();
}

void VendingMachine::TurnOn() {
    // The old fade is stopped first, because the handle is about to be overwritten and could no
    // longer be used to stop it.
    StopLightRoutine();
    lightRoutine_ = start_routine(TurnOnRoutine());
}

void VendingMachine::RunTurnOffAnimation() {
    StopLightRoutine();
    lightRoutine_ = start_routine(TurnOffRoutine());
}

void VendingMachine::StopLightRoutine() {
    if (lightRoutine_) stop_routine(lightRoutine_);
    lightRoutine_ = {};
}

// The position, effects and sound come at once, but the state machine's event and isTurnedOn_ wait
// until the light has finished rising. A TurnOff during the fade stops the routine, so neither of
// them happens.
eng::Routine VendingMachine::TurnOnRoutine() {
    HudPosition = {};
    const eng::Camera* main = mainCamera.get();
    const eng::Camera* hud = hudCamera.get();
    if (main && hud) {
        // The machine's world point goes to the screen through the main camera and back into the
        // HUD camera's world, so HUD elements can line up with it. Depth stays the machine's own,
        // and without both cameras the position stays zero.
        const eng::Vec3 screen = main->world_to_screen(object().position());
        const eng::Vec3 onHud = hud->screen_to_world(screen);
        HudPosition = {onHud.x * cameraIsScaledByX, onHud.y * cameraIsScaledByY, object().position().z};
    }
    PlaceEffects();
    if (CombatEffects* effects = combatEffects.get(); effects && parameters)
        effects->PlayAudioCue(parameters->turnOnCue.get());
    co_await AnimateMaterial(turnOnCurve);
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("TurnOn");
    isTurnedOn_ = true;
}

void VendingMachine::PlaceEffects() {
    const VendingMachineParameters* p = parameters.get();
    if (!p) return;
    eng::World& w = world();
    eng::Object& self = object();
    auto place = [&](const eng::TemplateRef& effect, eng::Vec3 local) -> eng::Object* {
        if (!effect) return nullptr;
        eng::Object* copy = eng::instantiate(w, *effect, self.position(), self.rotation(), &self);
        // The copy is a child of the machine, so the local offset and identity rotation make it
        // follow the machine's own pose.
        copy->set_local_position(local);
        copy->set_local_rotation(eng::Quat::identity());
        return copy;
    };
    // A routine stopped early may have left the previous copies.
    if (eng::Object* old = activateEffect.get()) w.destroy(old);
    if (eng::Object* old = tapHighlight.get()) w.destroy(old);
    activateEffect = eng::Ref<eng::Object>(place(p->activateEffect, {}));
    eng::Object* highlight = place(p->tapHighlightEffect, kTapHighlightOffset);
    tapHighlight = eng::Ref<eng::Object>(highlight);
    if (!highlight) return;
    eng::ParticleSystem* particles = highlight->get_in_children<eng::ParticleSystem>(true);
    if (!particles) return;
    const VendingMachineManager* m = manager.get();
    // Without a manager the wave counts as Normal, which leaves the highlight white.
    const EndlessWaveType wave = m ? m->GetVendingMachineWaveType(false) : EndlessWaveType::Normal;
    particles->start_color = wave == EndlessWaveType::VendingMachineTypeB   ? p->pulseColorTypeB
                             : wave == EndlessWaveType::VendingMachineTypeA ? p->pulseColorTypeA
                                                                            : eng::Color::white();
    particles->start_size = p->pulseSize;
}

void VendingMachine::TurnOff() {
    // The fade must stop before the colour is reset, or its next frame would light the material
    // again.
    StopLightRoutine();
    isTurnedOn_ = false;
    // The start of the turn-on curve serves as the dark state, so the next TurnOn begins from the
    // same colour without a jump.
    AssignColor(turnOnCurve, 0);
    eng::World& w = world();
    if (eng::Object* effect = activateEffect.get()) w.destroy(effect);
    if (eng::Object* effect = tapHighlight.get()) w.destroy(effect);
    activateEffect = {};
    tapHighlight = {};
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        if (const auto container = profile->GetPerkDiscountContainer()) container->ClearDiscounts();
    if (VendingMachineManager* m = manager.get()) m->RemoveVendingMachine(this);
}

eng::Routine VendingMachine::TurnOffRoutine() {
    // The full shutdown comes first, so the machine already counts as off while its light is still
    // fading. The fade sets its own first colour straight after, with no frame between.
    TurnOff();
    co_await AnimateMaterial(turnOffCurve);
}

// The curve is taken by value because the routine outlives the call that started it; a reference
// could dangle across the waits.
eng::Routine VendingMachine::AnimateMaterial(eng::AnimationCurve curve) {
    const float length = RVExtensions::LastTime(curve);
    const eng::Clock& clock = world().engine().clock();
    float t = 0;
    while (t < length) {
        AssignColor(curve, t);
        co_await eng::next_frame();
        t += clock.delta();
    }
    // The loop can step over the end of the curve, so one last sample is taken well past it. With
    // a 0.5 second curve and 0.2 second frames the samples fall at 0, 0.2 and 0.4, then at 1.6.
    AssignColor(curve, t + 1);
}

void VendingMachine::AssignColor(const eng::AnimationCurve& curve, float time) {
    if (!material) return;
    // The curve is held to 0..1 before blending, so an overshoot cannot leave the low-to-high
    // range. With low 0.2 and high 1, a curve value of 0.5 gives a grey of 0.6, and 1.3 gives 1.
    const float v = std::clamp(curve.evaluate(time), 0.0f, 1.0f);
    const float level = lowLightValue + (highLightValue - lowLightValue) * v;
    material->set_color("_Color", eng::Color{level, level, level, 1});
}

void VendingMachine::OnClick() {
    // The click sound does not depend on the profile, so it plays even when there is no discount
    // to give.
    if (CombatEffects* effects = combatEffects.get(); effects && parameters)
        effects->PlayAudioCue(parameters->onClickCue.get());
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    const auto container = profile->GetPerkDiscountContainer();
    const float discount = profile->GetVendingPricesDiscount();
    // An empty perk id puts the discount on every perk.
    if (container && discount != 0) container->AddDiscount("", discount);
}

void VendingMachineParameters::describe(eng::TypeBuilder<VendingMachineParameters>& b) {
    using P = VendingMachineParameters;
    b.field("turnOnCurve", &P::turnOnCurve)
        .field("turnOffCurve", &P::turnOffCurve)
        .field("lowLightValue", &P::lowLightValue)
        .field("highLightValue", &P::highLightValue)
        .field("activateEffect", &P::activateEffect)
        .field("turnOnCue", &P::turnOnCue)
        .field("onClickCue", &P::onClickCue)
        .field("tapHighlightEffect", &P::tapHighlightEffect)
        .field("pulseColorTypeA", &P::pulseColorTypeA)
        .field("pulseColorTypeB", &P::pulseColorTypeB)
        .field("pulseSize", &P::pulseSize);
}

void VendingMachine::describe(eng::TypeBuilder<VendingMachine>& b) {
    // Only the parameters are described as data; the cameras, material and manager are left out
    // because on_start finds them again.
    b.field("parameters", &VendingMachine::parameters)
        .property("IsTurnedOn", &VendingMachine::IsTurnedOn)
        .method("TurnOn", &VendingMachine::TurnOn)
        .method("TurnOff", &VendingMachine::TurnOff)
        .method("RunTurnOffAnimation", &VendingMachine::RunTurnOffAnimation)
        .method("OnClick", &VendingMachine::OnClick);
}

}  // namespace qs

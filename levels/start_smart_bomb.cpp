/*
 * Turns a click on the gun button into the start of weapon mode. OnClick finds the local player
 * and its smart-bomb controller, then passes a readiness check and a tutorial check before
 * triggering the mode and announcing it on the event bus. The readiness question and the trigger
 * go through GunControls, which can be replaced per engine.
 */
#include "levels/start_smart_bomb.hpp"

#include <memory>

#include "combat/player_controller.hpp"
#include "core/event_distributor.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/world/engine.hpp"
#include "goals/tutorial_manager.hpp"

namespace qs {

namespace {
// Held per engine, so a replacement set in one engine does not reach another; null means the
// game's own controls.
struct GunControlsSlot {
    const StartSmartBomb::GunControls* controls = nullptr;
};

const StartSmartBomb::GunControls& gun_controls() {
    // The default is a function static, so the reference handed back stays valid after the call.
    static const StartSmartBomb::GunControls game;
    const StartSmartBomb::GunControls* chosen = eng::engine_local<GunControlsSlot>().controls;
    return chosen ? *chosen : game;
}
}  // namespace

bool StartSmartBomb::GunControls::IsSmartBombReady(const SmartBombController& controller) const {
    return controller.IsSmartBombReady();
}

void StartSmartBomb::GunControls::Trigger(WeaponSelectionMode& mode, const SmartBombData* levelData,
                                          const catalogue::WeaponStats& weaponStats) const {
    mode.Trigger(levelData, weaponStats);
}

void StartSmartBomb::SetGunControls(const GunControls* controls) {
    eng::engine_local<GunControlsSlot>().controls = controls;
}

void StartSmartBomb::OnClick() {
    PlayerController* player = PlayerController::LocalPlayer();
    if (!player) return;
    eng::Object& playerObject = player->object();
    // A player object without a controller is given one here, on its first click.
    SmartBombController* bomb = playerObject.get_or_add<SmartBombController>();
    if (!bomb) return;
    const GunControls& gun = gun_controls();
    // Readiness comes before the tutorial check, so the not-ready clip plays even while a tutorial
    // would block the click.
    if (!gun.IsSmartBombReady(*bomb)) {
        eng::ui::play_sound(notReadyAudioClip.get(), volume, pitch);
        return;
    }
    if (TutorialManager* tutorial = TutorialManager::InstanceIfExists()) {
        // While some other tutorial is running the click is dropped without a sound; only the
        // weapon tutorial lets it through.
        if (tutorial->IsTutorialActiveNow() && !tutorial->IsWeaponTutorialActiveNow()) return;
        if (!tutorial->weaponModeTutorialFired) tutorial->TriggerWeaponModeTutorial();
    }
    WeaponSelectionMode* mode = playerObject.get<WeaponSelectionMode>();
    if (!mode) return;
    gun.Trigger(*mode, bomb->CurrentSmartbombData(), bomb->CurrentWeaponStats());
    // Reached only once Trigger has been called, so listeners get no event for a click that was
    // turned away.
    NotifyEventDistributor();
}

void StartSmartBomb::NotifyEventDistributor() {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::GunModeStarted, std::any(), 0));
}

void StartSmartBomb::describe(eng::TypeBuilder<StartSmartBomb>& b) {
    b.field("notReadyAudioClip", &StartSmartBomb::notReadyAudioClip)
        .field("volume", &StartSmartBomb::volume)
        .field("pitch", &StartSmartBomb::pitch)
        .method("OnClick", &StartSmartBomb::OnClick);
}

}  // namespace qs

/*
 * Starts the invincibility on a press and then runs its visual effect frame by frame. OnClick
 * leads to TriggerInvincibility, which updates the profile, passes the new damage data to the
 * player and attaches the effect. From then on on_update polls the profile's remaining time to
 * choose between showing, flickering and destroying the effect. The spawnedEffect reference links
 * the two halves: while it is empty, on_update does nothing.
 */
#include "hud/hud_invincibility.hpp"

#include <cmath>

#include "combat/combat_effects.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

// Prefers the profile bound by the last press and falls back to the persistent one, so the queries
// also work before the first press.
CustomisationPlayer* HUDInvincibilityButtonContainer::Profile() const {
    if (CustomisationPlayer* p = cPlayer.get()) return p;
    return CustomisationPlayer::GetPersistentInstance();
}

bool HUDInvincibilityButtonContainer::CanTriggerInvincibility() const {
    const CustomisationPlayer* p = Profile();
    return p && p->HasTriggerableInvincibility();
}

bool HUDInvincibilityButtonContainer::IsPlayerInvincible() const {
    const CustomisationPlayer* p = Profile();
    return p && p->IsPlayerInvincible();
}

int HUDInvincibilityButtonContainer::InvincibilityTimeLeft() const {
    const CustomisationPlayer* p = Profile();
    // Without a profile this reads as 0, which on_update takes as a countdown that has run out.
    return p ? p->GetInvincibilityTimeRemaining() : 0;
}

void HUDInvincibilityButtonContainer::OnClick() { TriggerInvincibility(); }

void HUDInvincibilityButtonContainer::TriggerInvincibility() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // Bound before the null check, so a missing profile also clears a reference left from an
    // earlier press.
    cPlayer = eng::Ref<CustomisationPlayer>(profile);
    if (!profile) return;
    profile->TriggerInvincibility();
    // Filled after the trigger, so that the multiplier handed over can reflect the invincibility
    // just started. A player without a controller skips this step but still gets the effect.
    PlayerInitializationData data;
    profile->FillPlayerInitializationData(data);
    if (eng::Object* hero = world().find_with_tag("Player"))
        if (PlayerController* controller = hero->get<PlayerController>())
            controller->SetPlayerDamageTakenMultiplier(data);
    PlayInvincibilityEffect();
}

void HUDInvincibilityButtonContainer::PlayInvincibilityEffect() {
    // Looked up by tag only while the reference is empty, so a player that was replaced is found
    // again on the next press.
    if (!player) player = eng::Ref<eng::Object>(world().find_with_tag("Player"));
    eng::Object* hero = player.get();
    if (!hero) return;
    // A second press while the effect still shows keeps that one: another copy would be held by
    // nothing and never taken off the player.
    if (eng::Object* shown = spawnedEffect.get(); shown && !shown->destroying()) return;
    CombatEffects* effects = hero->get<CombatEffects>();
    if (!effects) return;
    eng::Object* effect = effects->PlayAndAttachEffect(invincibilityEffectPrefab.get(), attachToSocket.get());
    spawnedEffect = eng::Ref<eng::Object>(effect);
    // The lists describe the previous effect, so they are emptied even when no new one could be
    // made.
    pSystems.clear();
    renderers_.clear();
    if (!effect) return;
    for (eng::ParticleSystem* p : effect->get_all_in_children<eng::ParticleSystem>(true)) {
        pSystems.emplace_back(p);
        // A renderer is a separate component on the particle system's own object, so the siblings
        // are searched by type.
        for (eng::Component* c : p->object().components())
            if (auto* r = dynamic_cast<eng::Renderer*>(c)) renderers_.emplace_back(r);
    }
}

void HUDInvincibilityButtonContainer::ShowParticles(bool shown) {
    // Only the renderers are switched; the effect object itself stays active. Entries whose
    // renderer has gone are passed over.
    for (const eng::Ref<eng::Renderer>& r : renderers_)
        if (eng::Renderer* renderer = r.get(); renderer && renderer->enabled() != shown) renderer->set_enabled(shown);
}

void HUDInvincibilityButtonContainer::on_update() {
    eng::Object* effect = spawnedEffect.get();
    if (!effect) return;
    const int left = InvincibilityTimeLeft();
    // With the default start of 2, the whole seconds 2 and 1 flicker, while 3 and 0 do not.
    if (left > 0 && float(left) <= flashStartTime) {
        // No interval, no flicker: a modulo by 0 would hide the effect for good.
        if (millisFlashInterval <= 0) {
            ShowParticles(true);
            return;
        }
        const double millis = double(world().engine().clock().time()) * 1000.0;
        // With an interval of 10, a clock at 1.25 s gives 1250 ms and phase 0, below 5, so the
        // effect is hidden; phases from 5 up show it.
        const double phase = std::fmod(millis, double(millisFlashInterval));
        ShowParticles(phase >= double(millisFlashInterval) / 2);
        return;
    }
    // Outside the last seconds the effect shows whole, even when a new countdown cut a flicker short.
    ShowParticles(true);
    // Both tests must agree: a countdown at 0 keeps the effect for as long as the profile still
    // reports the player invincible.
    if (left <= 0 && !IsPlayerInvincible()) {
        pSystems.clear();
        renderers_.clear();
        // The reference is emptied before the destroy, so the next frame returns early; the local
        // pointer still names the object to remove.
        spawnedEffect = {};
        if (!effect->destroying()) world().destroy(effect);
    }
}

void HUDInvincibilityButtonContainer::describe(eng::TypeBuilder<HUDInvincibilityButtonContainer>& b) {
    b.field("invincibilityEffectPrefab", &HUDInvincibilityButtonContainer::invincibilityEffectPrefab)
        .field("attachToSocket", &HUDInvincibilityButtonContainer::attachToSocket)
        .field("millisFlashInterval", &HUDInvincibilityButtonContainer::millisFlashInterval)
        .field("flashStartTime", &HUDInvincibilityButtonContainer::flashStartTime)
        .field("player", &HUDInvincibilityButtonContainer::player)
        .field("spawnedEffect", &HUDInvincibilityButtonContainer::spawnedEffect)
        .field("pSystems", &HUDInvincibilityButtonContainer::pSystems)
        .field("cPlayer", &HUDInvincibilityButtonContainer::cPlayer)
        .property("CanTriggerInvincibility", &HUDInvincibilityButtonContainer::CanTriggerInvincibility)
        .property("IsPlayerInvincible", &HUDInvincibilityButtonContainer::IsPlayerInvincible)
        .property("InvincibilityTimeLeft", &HUDInvincibilityButtonContainer::InvincibilityTimeLeft)
        .method("OnClick", &HUDInvincibilityButtonContainer::OnClick);
}

}  // namespace qs

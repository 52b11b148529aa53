#include "enemies/pickup_defs.hpp"

#include "combat/character_body.hpp"
#include "combat/overriden_player_states.hpp"
#include "combat/player_controller.hpp"
#include "core/effects_table.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/physics/physics.hpp"
#include "engine/types/types.hpp"
#include "goals/score_manager.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

namespace {

void DestroyPickupObject(eng::Ref<eng::Object>& object) {
    if (eng::Object* o = object.get()) {
        o->set_parent(nullptr);
        eng::Engine::current().world().destroy(o);
    }
    object = nullptr;
}

eng::Bounds ColliderBoundsOf(const eng::Ref<eng::Object>& object) {
    const eng::Object* o = object.get();
    if (!o) return {};
    const eng::Collider* collider = o->get<eng::Collider>();
    return collider ? collider->bounds() : eng::Bounds{};
}

// Whether the data has a template for this device's quality level.
bool PlayableOnThisDevice(const CombatEffectData* effect) { return effect && effect->GetEffectPrefab(); }

// At the effect's socket when the dropped object has it; otherwise on the object itself, so the
// effect lies and goes with it.
eng::Object* AttachDropEffect(eng::Object& dropped, const CombatEffectData* effect) {
    CombatEffects* player = RVExtensions::GetOrCreateComponent<CombatEffects>(dropped);
    const CharacterSockets* sockets = dropped.get<CharacterSockets>();
    if (effect->Socket && sockets && sockets->GetSocketTransform(effect->Socket.get()))
        return player->PlayAndAttachEffect(effect);
    return player->PlayAndAttachEffect(effect->GetEffectPrefab(), std::string_view{});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bonus bags

Pickup_Bonus::Pickup_Bonus(const PickupDef_Bonus* definition) : def(definition) {
    if (def && def->forceItemPickup) toAwardBonus = PickupBonus(PickupBonus::BonusType::Custom, nullptr);
}

bool Pickup_Bonus::PickupBy(eng::Object* carrier) {
    user = eng::Ref<eng::Object>(carrier);
    DestroyPickupObject(pfx_Discarded);
    if (!carrier || !carrier->get<PlayerController>()) return true;
    if (def && def->pickupAudio)
        RVExtensions::GetOrCreateComponent<CombatEffects>(*carrier)->PlayAudioCue(def->pickupAudio.get());
    if (toAwardBonus)
        if (ScoreManager* scores = ScoreManager::Instance())
            scores->GivePickupBonus(*toAwardBonus, bonusInstance.get());
    return false;
}

bool Pickup_Bonus::Discard() {
    if (bonusInstance.get()) {
        Destroy();
        return false;
    }
    eng::Object* carrier = user.get();
    if (!toAwardBonus) {
        ScoreManager* scores = ScoreManager::Instance();
        if (scores) toAwardBonus = scores->DetermineDropType(PickupEnemyType(carrier));
        if (!toAwardBonus) {
            Destroy();
            return false;
        }
    }
    using Type = PickupBonus::BonusType;
    const Type type = toAwardBonus->awardType;
    const eng::Template* prefab = nullptr;
    const CombatEffectData* effect = nullptr;
    if (def && type == Type::Money) {
        prefab = def->bonusCashPrefab.get();
        effect = def->particleEffect_Cash.get();
    } else if (def && type == Type::Custom) {
        prefab = def->bonusItemPrefab.get();
        effect = def->particleEffect_Item.get();
    }
    // Nothing is made unless it can be shown: the bag needs its effect on this device.
    if (!prefab || !carrier || !PlayableOnThisDevice(effect)) {
        Destroy();
        return false;
    }
    eng::Object* dropped =
        eng::instantiate(carrier->world(), *prefab, carrier->position() + def->DroppedRelativePosition,
                         eng::Quat::from_euler(def->DroppedRotation));
    bonusInstance = eng::Ref<eng::Object>(dropped);
    if (dropped) pfx_Discarded = eng::Ref<eng::Object>(AttachDropEffect(*dropped, effect));
    user = nullptr;
    return dropped != nullptr;
}

void Pickup_Bonus::Destroy() {
    DestroyPickupObject(bonusInstance);
    DestroyPickupObject(pfx_Discarded);
    user = nullptr;
}

eng::Bounds Pickup_Bonus::GetBounds() const { return ColliderBoundsOf(bonusInstance); }

void PickupDef_Bonus::describe(eng::TypeBuilder<PickupDef_Bonus>& b) {
    b.field("bonusCashPrefab", &PickupDef_Bonus::bonusCashPrefab)
        .field("bonusItemPrefab", &PickupDef_Bonus::bonusItemPrefab)
        .field("particleEffect_Cash", &PickupDef_Bonus::particleEffect_Cash)
        .field("particleEffect_Item", &PickupDef_Bonus::particleEffect_Item)
        .field("DroppedRotation", &PickupDef_Bonus::DroppedRotation)
        .field("DroppedRelativePosition", &PickupDef_Bonus::DroppedRelativePosition)
        .field("pickupAudio", &PickupDef_Bonus::pickupAudio)
        .field("forceItemPickup", &PickupDef_Bonus::forceItemPickup);
}

// ---------------------------------------------------------------------------------------------
// Hand weapons

bool Pickup_Weapon::PickupBy(eng::Object* carrier) {
    if (!carrier) return false;
    if (!weaponInstance.get() && def && def->weaponPrefab)
        weaponInstance = eng::Ref<eng::Object>(eng::instantiate(carrier->world(), *def->weaponPrefab));
    user = eng::Ref<eng::Object>(carrier);
    if (eng::Object* weapon = weaponInstance.get())
        if (const CharacterSockets* sockets = carrier->get<CharacterSockets>())
            sockets->AttachToSocket(def->attachSocket.get(), weapon);
    if (PlayerController* player = carrier->get<PlayerController>()) {
        player->m_OverridenStates = def ? def->playerStatesToOverride.get() : nullptr;
        if (def && def->pickupAudio)
            RVExtensions::GetOrCreateComponent<CombatEffects>(*carrier)->PlayAudioCue(def->pickupAudio.get());
    }
    if (def && def->effectsToOverride)
        if (EffectsTableComponent* effects = carrier->get<EffectsTableComponent>())
            effects->RequestOverride(def->effectsToOverride.get());
    DestroyPickupObject(pfx_Discarded);
    return true;
}

void Pickup_Weapon::ReleaseCarrier(eng::Object& carrier) const {
    if (PlayerController* player = carrier.get<PlayerController>()) player->ClearOverridenStates();
    if (def && def->effectsToOverride)
        if (EffectsTableComponent* effects = carrier.get<EffectsTableComponent>())
            effects->RemoveOverride(def->effectsToOverride.get());
}

bool Pickup_Weapon::Discard() {
    eng::Object* weapon = weaponInstance.get();
    eng::Object* carrier = user.get();
    if (weapon) {
        weapon->set_parent(nullptr);
        if (carrier) {
            weapon->set_position(carrier->position() + def->DroppedRelativePosition);
            weapon->set_rotation(eng::Quat::from_euler(def->DroppedRotation));
        }
    }
    if (carrier) ReleaseCarrier(*carrier);
    if (weapon && def && PlayableOnThisDevice(def->particleEffect_Discarded.get()))
        pfx_Discarded = eng::Ref<eng::Object>(AttachDropEffect(*weapon, def->particleEffect_Discarded.get()));
    user = nullptr;
    return true;
}

void Pickup_Weapon::Destroy() {
    if (eng::Object* weapon = weaponInstance.get()) weapon->set_parent(nullptr);
    if (eng::Object* carrier = user.get()) ReleaseCarrier(*carrier);
    DestroyPickupObject(weaponInstance);
    DestroyPickupObject(pfx_Discarded);
    user = nullptr;
}

eng::Bounds Pickup_Weapon::GetBounds() const { return ColliderBoundsOf(weaponInstance); }

void PickupDef_Weapon::describe(eng::TypeBuilder<PickupDef_Weapon>& b) {
    b.field("weaponPrefab", &PickupDef_Weapon::weaponPrefab)
        .field("attachSocket", &PickupDef_Weapon::attachSocket)
        .field("particleEffect_Discarded", &PickupDef_Weapon::particleEffect_Discarded)
        .field("DroppedRotation", &PickupDef_Weapon::DroppedRotation)
        .field("DroppedRelativePosition", &PickupDef_Weapon::DroppedRelativePosition)
        .field("playerStatesToOverride", &PickupDef_Weapon::playerStatesToOverride)
        .field("effectsToOverride", &PickupDef_Weapon::effectsToOverride)
        .field("pickupAudio", &PickupDef_Weapon::pickupAudio);
}

}  // namespace qs

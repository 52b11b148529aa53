#pragma once
// The two kinds of pickup: a bonus bag, credited to the score manager when the player takes it,
// and a hand weapon, which changes the player's attack states and effects while held.
#include <optional>

#include "combat/combat_effects.hpp"
#include "enemies/pickup_bonus_collection.hpp"
#include "enemies/pickup_set.hpp"

namespace qs {

class AudioCue;
class EffectsTable;
class OverridenPlayerStates;
class PickupDef_Bonus;
class PickupDef_Weapon;

class Pickup_Bonus final : public IPickup {
public:
    explicit Pickup_Bonus(const PickupDef_Bonus* definition);

    const PickupDef_Bonus* def = nullptr;
    eng::Ref<eng::Object> user;           // the carrier; none while it lies in the world
    eng::Ref<eng::Object> bonusInstance;  // the dropped object
    eng::Ref<eng::Object> pfx_Discarded;  // the effect on it
    std::optional<PickupBonus> toAwardBonus;

    // An enemy carries it; the player is credited with it and it is consumed (false).
    bool PickupBy(eng::Object* carrier) override;
    // Drops a Money or Custom bag at the carrier when its effect has a template for this device.
    bool Discard() override;
    void Destroy() override;
    eng::Bounds GetBounds() const override;
    bool IsRetainable() const override { return false; }
};

class PickupDef_Bonus : public eng::Asset, public IPickupDef {
public:
    eng::TemplateRef bonusCashPrefab;
    eng::TemplateRef bonusItemPrefab;
    eng::AssetRef<CombatEffectData> particleEffect_Cash;
    eng::AssetRef<CombatEffectData> particleEffect_Item;
    eng::Vec3 DroppedRotation{};  // Euler degrees
    eng::Vec3 DroppedRelativePosition{};
    eng::AssetRef<AudioCue> pickupAudio;
    bool forceItemPickup = false;  // the bag always holds an item

    IPickupPtr Create() const override { return std::make_shared<Pickup_Bonus>(this); }

    static void describe(eng::TypeBuilder<PickupDef_Bonus>& b);
};

class Pickup_Weapon final : public IPickup {
public:
    explicit Pickup_Weapon(const PickupDef_Weapon* definition) : def(definition) {}

    const PickupDef_Weapon* def = nullptr;
    eng::Ref<eng::Object> user;
    eng::Ref<eng::Object> weaponInstance;  // made on the first PickupBy
    eng::Ref<eng::Object> pfx_Discarded;

    bool PickupBy(eng::Object* carrier) override;
    bool Discard() override;
    void Destroy() override;
    eng::Bounds GetBounds() const override;
    bool IsRetainable() const override { return true; }
    bool IsWeapon() const override { return true; }

private:
    // Takes the player's overridden states and the effects override off the carrier.
    void ReleaseCarrier(eng::Object& carrier) const;
};

class PickupDef_Weapon : public eng::Asset, public IPickupDef {
public:
    eng::TemplateRef weaponPrefab;
    eng::AssetRef<SocketType> attachSocket;
    eng::AssetRef<CombatEffectData> particleEffect_Discarded;
    eng::Vec3 DroppedRotation{};
    eng::Vec3 DroppedRelativePosition{};
    eng::AssetRef<OverridenPlayerStates> playerStatesToOverride;
    eng::AssetRef<EffectsTable> effectsToOverride;
    eng::AssetRef<AudioCue> pickupAudio;

    IPickupPtr Create() const override { return std::make_shared<Pickup_Weapon>(this); }

    static void describe(eng::TypeBuilder<PickupDef_Weapon>& b);
};

}  // namespace qs

#pragma once
// The player's designer data: a state (the attack selectors for each gesture and the reaction
// selector), the parameters naming the normal and dead states, the set-up the profile fills
// for each level, and the marker where levels spawn the player.
#include <string>

#include "combat/attack_parameters.hpp"
#include "combat/reaction_interfaces.hpp"
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerState : public eng::Asset {
public:
    // Each is read as a selector; an asset of another kind reads as none.
    eng::AssetRef<eng::Asset> SwipeAttacks;
    eng::AssetRef<eng::Asset> TapAttacks;
    eng::AssetRef<eng::Asset> CircleAttack;
    eng::AssetRef<eng::Asset> HoldAttacks;
    eng::AssetRef<eng::Asset> ReactionSelector;

    virtual AttackSelectorInterface* GetSwipeAttacks() const { return AsSelector(SwipeAttacks); }
    virtual AttackSelectorInterface* GetTapAttacks() const { return AsSelector(TapAttacks); }
    virtual AttackSelectorInterface* GetCircleAttacks() const { return AsSelector(CircleAttack); }
    virtual AttackSelectorInterface* GetHoldAttacks() const { return AsSelector(HoldAttacks); }
    ReactionSelectorInterface* GetReactionSelector() const {
        return dynamic_cast<ReactionSelectorInterface*>(ReactionSelector.get());
    }

    static AttackSelectorInterface* AsSelector(const eng::AssetRef<eng::Asset>& asset) {
        return dynamic_cast<AttackSelectorInterface*>(asset.get());
    }

    static void describe(eng::TypeBuilder<PlayerState>& b);
};

class PlayerParameters : public eng::Asset {
public:
    eng::AssetRef<PlayerState> NormalState;
    eng::AssetRef<PlayerState> DeadState;
    float MaxTargetDistance = 2;  // not read

    static void describe(eng::TypeBuilder<PlayerParameters>& b);
};

// What the profile hands the player for one level.
struct PlayerInitializationData {
    float DamageMultiplier = 1;
    float DamageTakenMultiplier = 1;
    std::string EquippedWeaponTag;
    std::string EquippedWeaponName;
    int EquippedWeaponCount = 0;
    int EquippedWeaponLevel = 0;
    int ExtraTimeModifier = 0;
    float PunchPowerMultiplier = 1;
    float KickPowerMultiplier = 1;
    int VestShieldHealth = 0;
    int VestShieldDurability = 0;
};

// Where a level spawns the player.
class PlayerStart : public eng::Behaviour {};

}  // namespace qs

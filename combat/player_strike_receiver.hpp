#pragma once
// The player's answer to an enemy's strike: ignored during cinematics, during the weapon
// selection mode and when the player's own attack is about to land on that very enemy;
// otherwise the player's state chooses a reaction, a vest charge is spent or damage taken, the
// reaction plays, the player goes to the dead state on death, and the hit is reported.
#include "combat/combat_attack.hpp"
#include "combat/reaction_interfaces.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CombatAttackComponent;
class CombatHealth;
class PlayerController;
class WeaponSelectionMode;
struct PlayerInitializationData;

class PlayerStrikeReceiver : public eng::Behaviour, public StrikeReceiver {
public:
    // From this multiplier on, the player takes no damage and keeps the vest's charges.
    static constexpr float kInvincibleMultiplier = 100000;

    bool IgnoreAllStrike = false;
    int VestHealth = 0;
    int VestDurability = 0;
    int startHealth = 0;  // 0: no vest

    // Each received strike that got a reaction.
    eng::Event<CombatContactPtr> StrikeRecieved;
    // The vest lost a charge or was refilled: (charges, durability).
    eng::Event<int, int> VestDamaged;

    void ReceiveStrike(const CombatContactPtr& contact) override;
    bool WillImpact(const CombatContactPtr& contact) override;

    void SetAll(CombatAttackComponent* attacks, CombatHealth* health, float multiplier);
    // The vest and the multiplier, on the player's first initialisation.
    void Initialize(const PlayerInitializationData& data);
    // An override such as the HUD invincibility. Only the value before the first override in
    // force is remembered, so overlapping overrides restore what was there before any of them.
    void SetDamageTakenMultiplier(const PlayerInitializationData& data);
    void ResetDamageTakenMultiplier();
    float GetDamageTakenMultiplier() const { return m_DamageTakenMultiplier; }

    void SetReactionSelector(ReactionSelectorInterface* selector) { reactionSelector = selector; }
    ReactionSelectorInterface* ReactionSelector() const { return reactionSelector; }
    void SetIgnoreAllStrike(bool ignore) { IgnoreAllStrike = ignore; }

    void SetVestCondition(int charges, int durability);
    void ResetVestCondition();
    void GetLiveVestCondition(int& charges, int& durability) const {
        charges = VestHealth;
        durability = VestDurability;
    }
    bool IsVestFullOrNotPresent() const { return startHealth == 0 || VestHealth == startHealth; }

    bool IgnoreThisAttack(const CombatContactPtr& contact);

    void on_create() override;

    static void describe(eng::TypeBuilder<PlayerStrikeReceiver>& b);

private:
    // A multiplier of 0 would make damage infinite and a negative one cancel it: both read as 1.
    float Sanitised(float multiplier);
    PlayerController* Player() const;

    eng::Ref<CombatAttackComponent> m_CombatAttackComponent;
    eng::Ref<CombatHealth> m_CombatHealth;
    eng::Ref<WeaponSelectionMode> weaponSelectionMode;
    ReactionSelectorInterface* reactionSelector = nullptr;  // a designer asset, lives with content
    float m_DamageTakenMultiplier = 1;                      // incoming damage is divided by it
    float m_OriginalDamageTakenMultiplier = 1;
    bool m_OverrideInForce = false;
};

}  // namespace qs

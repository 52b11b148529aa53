#pragma once
// The rules a carried pickup lives by: a weapon that wears out with use, a bag dropped when its
// carrier dies (by a fixed chance or by the loot table), and a pickup lost when its carrier fires
// the gun. Each is bound to the pickup's current carrier; the events it hears hold it weakly.
#include <memory>
#include <vector>

#include "combat/attack_tag.hpp"
#include "combat/combat_attack.hpp"
#include "enemies/pickup_set.hpp"

namespace qs {

class CombatHealth;
class CombatStrikeController;
class CustomisationPlayer;
class SmartBombController;
class PickupLifetimeDef_AttackExecuted;
class PickupLifetimeDef_Died_Chance;

class PickupLifetime_AttackExecuted final : public IPickupLifetime,
                                            public std::enable_shared_from_this<PickupLifetime_AttackExecuted> {
public:
    explicit PickupLifetime_AttackExecuted(const PickupLifetimeDef_AttackExecuted* definition) : def(definition) {}

    const PickupLifetimeDef_AttackExecuted* def = nullptr;
    int currentNumAttack = 0;
    eng::Ref<CombatStrikeController> strikeController;
    // The profile can go while the weapon is carried; a gone one reads as none.
    eng::Ref<CustomisationPlayer> player;
    bool isPlayer = false;

    void Bind(eng::Object* owner);
    void TearDown() override;
    void Reset(eng::Object* owner) override;
    bool IsValid() const override;

    void OnStrikeImpacted(CombatContactPtr contact);

private:
    eng::Delegate<void(CombatContactPtr)> impacted_, missed_;
};

class PickupLifetimeDef_AttackExecuted : public eng::Asset, public IPickupLifetimeDef {
public:
    std::string CharacterTag;
    std::vector<eng::AssetRef<AttackTag>> AttackTags;
    int MaxNumAttack = 0;

    IPickupLifetimePtr Create(eng::Object* owner) const override;

    static void describe(eng::TypeBuilder<PickupLifetimeDef_AttackExecuted>& b);
};

// Both death lifetimes: invalid once the carrier's health has died and the draw said so.
class PickupLifetime_Died : public IPickupLifetime {
public:
    bool valid = true;
    eng::Ref<CombatHealth> health;

    void TearDown() override;
    void Reset(eng::Object* owner) override;
    bool IsValid() const override { return valid; }

protected:
    // Subscribes the handler, holding this lifetime weakly, to the owner's health (got or added).
    void Bind(eng::Object* owner, const std::shared_ptr<PickupLifetime_Died>& self);
    virtual void OnDied() = 0;

private:
    std::weak_ptr<PickupLifetime_Died> self_;
    eng::Delegate<void(CombatHealth*)> died_;
};

class PickupLifetime_Died_Chance final : public PickupLifetime_Died {
public:
    const PickupLifetimeDef_Died_Chance* def = nullptr;

    static std::shared_ptr<PickupLifetime_Died_Chance> Make(const PickupLifetimeDef_Died_Chance* def,
                                                            eng::Object* owner);

protected:
    void OnDied() override;
};

class PickupLifetimeDef_Died_Chance : public eng::Asset, public IPickupLifetimeDef {
public:
    float DefaultChance = 0.2f;

    IPickupLifetimePtr Create(eng::Object* owner) const override;

    static void describe(eng::TypeBuilder<PickupLifetimeDef_Died_Chance>& b);
};

class PickupLifetime_Died_DataDriven final : public PickupLifetime_Died {
public:
    // The object it was created for: its enemy kind picks the loot row, whoever carries it later.
    eng::Ref<eng::Object> owner;
    std::string ownerEnemyType;

    static std::shared_ptr<PickupLifetime_Died_DataDriven> Make(eng::Object* owner);

protected:
    void OnDied() override;
};

class PickupLifetimeDef_Died_DataDriven : public eng::Asset, public IPickupLifetimeDef {
public:
    IPickupLifetimePtr Create(eng::Object* owner) const override { return PickupLifetime_Died_DataDriven::Make(owner); }
};

class PickupLifetime_SmartBomb final : public IPickupLifetime {
public:
    eng::Ref<SmartBombController> smController;
    bool valid = true;

    static std::shared_ptr<PickupLifetime_SmartBomb> Make(eng::Object* owner);

    void TearDown() override;
    void Reset(eng::Object* owner) override;
    bool IsValid() const override { return valid; }

private:
    std::weak_ptr<PickupLifetime_SmartBomb> self_;
    eng::Delegate<void(eng::Ref<eng::Object>)> requested_;
};

class PickupLifetimeDef_SmartBomb : public eng::Asset, public IPickupLifetimeDef {
public:
    IPickupLifetimePtr Create(eng::Object* owner) const override { return PickupLifetime_SmartBomb::Make(owner); }
};

}  // namespace qs

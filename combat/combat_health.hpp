#pragma once
// Health of every fighter, barricade and breakable target; the damage tokens that scale outgoing
// damage; the per-fighter target slots scripted actions refer to; the one-object target selector.
#include <memory>
#include <vector>

#include "combat/combat_attack.hpp"
#include "combat/input_category.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Health has an upper bound only. Damage below damageEpsilon counts as 0, so it never heals.
class CombatHealth : public eng::Behaviour {
public:
    float MaxHealth = 15;
    float damageEpsilon = 0.99f;

    eng::Event<CombatHealth*> Died;                  // fell from above 0 to 0 or below
    eng::Event<CombatHealth*> Destroyed;             // the component is going
    eng::Event<CombatHealth*, float> DamageTaken;    // about to be applied: the amount
    eng::Event<CombatHealth*, float> HealthChanged;  // changed: the previous health

    float CurrentHealth() const { return m_currentHealth; }
    // Clamped to MaxHealth; raises HealthChanged when it changed, Died when it crossed to 0.
    void SetCurrentHealth(float value);
    bool IsDead() const { return m_currentHealth <= 0; }
    bool HealthMaxed() const;
    float CurrentHealthFactor() const { return m_currentHealth / MaxHealth; }
    float CurrentHealthPercent() const { return m_currentHealth / MaxHealth * 100; }

    void TakeDamage(float amount);
    void Kill() { SetCurrentHealth(0); }
    void LoadHealth(float health);
    void LoadHealth(float health, float maxHealth);

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<CombatHealth>& b);

private:
    float m_currentHealth = 15;
};

// A multiplier of outgoing damage.
class DamageToken {
public:
    explicit DamageToken(float multiplier) : m_Multiplier(multiplier) {}
    virtual ~DamageToken() = default;
    float Multiplier() const { return m_Multiplier; }

private:
    float m_Multiplier;
};

// Applies only to attacks of one category.
class ConditionalDamageToken : public DamageToken {
public:
    ConditionalDamageToken(float multiplier, InputCategory::TagCategory category)
        : DamageToken(multiplier), tagTypeNeeded(category) {}
    InputCategory::TagCategory tagTypeNeeded;
};

using DamageTokenPtr = std::shared_ptr<DamageToken>;

class DamageEvaluator {
public:
    std::vector<DamageTokenPtr> Tokens;  // in the order added; the same token may be there twice

    void AddToken(DamageTokenPtr token) { Tokens.push_back(std::move(token)); }
    // Its first occurrence; nothing when absent.
    void RemoveToken(const DamageToken* token);
    // The product of the tokens that apply. Without a category asset, conditional tokens never do.
    float Evaluate(const CombatAttack& attack, const InputCategory* categories) const;
};

class CombatTargetName;

// Objects scripted actions refer to by slot. Reading a slot grows the list to it.
class CombatTargets : public eng::Behaviour {
public:
    enum class TargetName : int { AutoIndex = -1, Self = 0, Victim = 1, Attacker = 2, Grab = 3 };

    eng::Ref<eng::Object> Get(int slot);
    void Set(int slot, eng::Ref<eng::Object> object);
    eng::Ref<eng::Object> Get(TargetName name) { return Get(int(name)); }
    void Set(TargetName name, eng::Ref<eng::Object> object) { Set(int(name), object); }
    eng::Ref<eng::Object> Get(CombatTargetName& name);
    void Set(CombatTargetName& name, eng::Ref<eng::Object> object);

    eng::Ref<eng::Object> Self() { return Get(TargetName::Self); }
    void SetSelf(eng::Ref<eng::Object> o) { Set(TargetName::Self, o); }
    eng::Ref<eng::Object> Victim() { return Get(TargetName::Victim); }
    void SetVictim(eng::Ref<eng::Object> o) { Set(TargetName::Victim, o); }
    eng::Ref<eng::Object> Target() { return Victim(); }
    void SetTarget(eng::Ref<eng::Object> o) { SetVictim(o); }
    eng::Ref<eng::Object> Attacker() { return Get(TargetName::Attacker); }
    void SetAttacker(eng::Ref<eng::Object> o) { Set(TargetName::Attacker, o); }
    eng::Ref<eng::Object> Grab() { return Get(TargetName::Grab); }
    void SetGrab(eng::Ref<eng::Object> o) { Set(TargetName::Grab, o); }

    size_t SlotCount() const { return m_Targets.size(); }

    void on_create() override;

private:
    void Grow(size_t slot);
    std::vector<eng::Ref<eng::Object>> m_Targets;
};

// A designer name of a target slot: fixed, or numbered automatically on first use from 4 up,
// one counter per engine shared by every name.
class CombatTargetName : public eng::Asset {
public:
    CombatTargets::TargetName FixedIndex = CombatTargets::TargetName::AutoIndex;
    int m_Index = -1;

    int Index();

    static void describe(eng::TypeBuilder<CombatTargetName>& b);
};

// Always the one object, even when it is absent.
class SingleTarget final : public TargetSelector {
public:
    explicit SingleTarget(eng::Ref<eng::Object> target) : Target(target) {}
    eng::Ref<eng::Object> Target;

    void Targets(Facing, std::vector<eng::Ref<eng::Object>>& out) override { out.push_back(Target); }
    eng::Ref<eng::Object> PrimaryTarget(Facing) override { return Target; }
};

}  // namespace qs

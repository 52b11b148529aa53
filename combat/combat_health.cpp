/*
 * Keeps health under a ceiling, multiplies damage tokens into one factor, and stores the objects
 * that scripted actions look up by slot. Damage, killing and loading all end in SetCurrentHealth,
 * so the clamp and the HealthChanged and Died events are decided in one place. Named slots become
 * a number through CombatTargetName::Index and then share the vector used by numeric ones.
 */
#include "combat/combat_health.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CombatHealth::on_create() { m_currentHealth = MaxHealth; }

void CombatHealth::on_destroy() {
    Destroyed.raise(this);
    Died.clear();
}

// With MaxHealth 15, a hit of 5 at health 3 leaves -2 and raises HealthChanged with 3, then Died.
// The next hit starts from -2, so Died is not raised again.
void CombatHealth::SetCurrentHealth(float value) {
    const float old = m_currentHealth;
    m_currentHealth = std::min(value, MaxHealth);
    if (m_currentHealth != old) HealthChanged.raise(this, old);
    if (old > 0 && m_currentHealth <= 0) Died.raise(this);
}

bool CombatHealth::HealthMaxed() const {
    const float f = CurrentHealthFactor();
    // The tolerance is never below 1e-6. Health 14.9 of 15 gives a factor of about 0.9933, which
    // is 0.0067 short and so not full.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(f), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(1 - f) < tolerance;
}

void CombatHealth::TakeDamage(float amount) {
    if (amount < damageEpsilon) amount = 0;
    // Raised before health is read for the subtraction, so a change made by a subscriber counts.
    // An amount cut to 0 is still announced.
    DamageTaken.raise(this, amount);
    SetCurrentHealth(m_currentHealth - amount);
}

void CombatHealth::LoadHealth(float health) {
    // The ceiling must move first: loading 40 while MaxHealth is still 15 would be cut to 15.
    MaxHealth = health;
    SetCurrentHealth(health);
}

void CombatHealth::LoadHealth(float health, float maxHealth) {
    MaxHealth = maxHealth;
    SetCurrentHealth(health);
}

void CombatHealth::describe(eng::TypeBuilder<CombatHealth>& b) {
    b.field("MaxHealth", &CombatHealth::MaxHealth)
        .field("damageEpsilon", &CombatHealth::damageEpsilon)
        .property("CurrentHealth", &CombatHealth::CurrentHealth,
                  [](CombatHealth& h, float v) { h.SetCurrentHealth(v); })
        .property("IsDead", &CombatHealth::IsDead)
        .method("Kill", &CombatHealth::Kill);
}

// ---------------------------------------------------------------------------------------------

void DamageEvaluator::RemoveToken(const DamageToken* token) {
    auto it = std::find_if(Tokens.begin(), Tokens.end(), [&](const DamageTokenPtr& t) { return t.get() == token; });
    if (it != Tokens.end()) Tokens.erase(it);
}

float DamageEvaluator::Evaluate(const CombatAttack& attack, const InputCategory* categories) const {
    // Starting at 1 leaves damage unchanged when no token applies. Tokens of 1.5 and 2 give 3, and
    // a token listed twice multiplies twice.
    float result = 1;
    for (const DamageTokenPtr& token : Tokens) {
        if (!token) continue;
        if (auto* conditional = dynamic_cast<const ConditionalDamageToken*>(token.get())) {
            if (categories && categories->IsTagCategory(conditional->tagTypeNeeded, attack))
                result *= conditional->Multiplier();
        } else {
            result *= token->Multiplier();
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------

void CombatTargets::Grow(size_t slot) {
    if (m_Targets.size() <= slot) m_Targets.resize(slot + 1);
}

eng::Ref<eng::Object> CombatTargets::Get(int slot) {
    if (slot < 0) return {};
    Grow(size_t(slot));
    return m_Targets[size_t(slot)];
}

void CombatTargets::Set(int slot, eng::Ref<eng::Object> object) {
    if (slot < 0) return;
    Grow(size_t(slot));
    m_Targets[size_t(slot)] = object;
}

eng::Ref<eng::Object> CombatTargets::Get(CombatTargetName& name) { return Get(name.Index()); }
void CombatTargets::Set(CombatTargetName& name, eng::Ref<eng::Object> object) { Set(name.Index(), object); }

void CombatTargets::on_create() {
    SetGrab({});
    SetVictim({});
    SetAttacker({});
    SetSelf(object().ref());
}

// ---------------------------------------------------------------------------------------------

namespace {
// Automatic slot numbers start one above the highest fixed name.
struct NextAssignedIndex {
    int value = int(CombatTargets::TargetName::Grab) + 1;
};
}  // namespace

// The number is cached, so a name keeps its slot. Automatic numbers follow the order of first use:
// the first such name gets 4, the next 5.
int CombatTargetName::Index() {
    if (m_Index != -1) return m_Index;
    if (FixedIndex != CombatTargets::TargetName::AutoIndex) {
        m_Index = int(FixedIndex);
    } else {
        m_Index = eng::engine_local<NextAssignedIndex>().value++;
    }
    return m_Index;
}

void CombatTargetName::describe(eng::TypeBuilder<CombatTargetName>& b) {
    b.field("FixedIndex", &CombatTargetName::FixedIndex);
}

}  // namespace qs

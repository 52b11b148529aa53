/*
 * Records what an attack did to the fighters it touched. A CombatAttack holds its contacts in
 * Contacts; AddContact creates them, and the All and Any queries fold the contacts' flags into one
 * answer for the attack. A contact keeps a pointer back to its attack and goes through it to hand
 * out a shared handle to itself.
 */
#include "combat/combat_attack.hpp"

#include <limits>

#include "combat/attack_parameters.hpp"
#include "combat/combat_health.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

QS_DEFINE_INTERFACE_REF(qs::CombatConditionInterface)
QS_DEFINE_INTERFACE_REF(qs::GameObjectConditionInterface)

namespace qs {

void StrikeData::describe(eng::TypeBuilder<StrikeData>& b) {
    b.field("Time", &StrikeData::Time)
        .field("Duration", &StrikeData::Duration)
        .field("MaxDistance", &StrikeData::MaxDistance)
        .field("ProjectileOnly", &StrikeData::ProjectileOnly)
        .field("AllowMultiTarget", &StrikeData::AllowMultiTarget)
        .field("Condition", &StrikeData::Condition);
}

void StrikeReceiverParameters::describe(eng::TypeBuilder<StrikeReceiverParameters>& b) {
    b.field("UnInterruptable", &StrikeReceiverParameters::UnInterruptable)
        .field("InterruptableAfterSkillEvade", &StrikeReceiverParameters::InterruptableAfterSkillEvade)
        .field("DamageWhileUnInterruptable", &StrikeReceiverParameters::DamageWhileUnInterruptable);
}

// ---------------------------------------------------------------------------------------------

CombatContact::CombatContact(CombatAttack* attack, eng::Ref<eng::Object> victim, const qs::StrikeData* strike,
                             eng::Ref<eng::Object> attacker)
    : Attacker(attacker), StrikeData(strike), attack_(attack), victim_(victim) {
    // A contact can be built without a running engine; StrikeTime is then not set here. The stamp
    // is real time since startup, not a sum of frame deltas.
    if (eng::Engine* engine = eng::Engine::current_or_null()) StrikeTime = engine->clock().real_time_since_startup();
}

// Share takes a non-const contact, hence the cast. The attack pointer is used without a test, so a
// contact must be given an attack and must not be asked after that attack is gone.
CombatContactPtr CombatContact::Contact() const { return attack_->Share(const_cast<CombatContact&>(*this)); }

// ---------------------------------------------------------------------------------------------

namespace {
// An attack may be built without parameters; its damage is then 0.
float DamageOf(const AttackParameters* p) { return p ? p->Damage : 0.0f; }
}  // namespace

CombatAttack::CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker,
                           eng::Ref<eng::Object> victim)
    : CombatAttack(parameters, attacker, victim, std::make_shared<SingleTarget>(victim), DamageOf(parameters)) {}

CombatAttack::CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker,
                           eng::Ref<eng::Object> victim, std::shared_ptr<qs::TargetSelector> selector)
    : CombatAttack(parameters, attacker, victim, std::move(selector), DamageOf(parameters)) {}

// The damage passed in replaces the one in the parameters, which are still stored: with a Damage
// of 10 there and 4 here, the attack carries 4.
CombatAttack::CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker,
                           eng::Ref<eng::Object> victim, float damage)
    : CombatAttack(parameters, attacker, victim, std::make_shared<SingleTarget>(victim), damage) {}

CombatAttack::CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker,
                           eng::Ref<eng::Object> victim, std::shared_ptr<qs::TargetSelector> selector, float damage)
    : TargetSelector(std::move(selector)),
      Damage(damage),
      AttackParameters(parameters),
      Attacker(attacker),
      victim_(victim) {}

// True for an attack without contacts, where AnyImpacted is false; a caller that needs at least
// one hit has to ask both. AllMissed behaves the same way.
bool CombatAttack::AllImpacted() const {
    for (const CombatContact& c : Contacts)
        if (!c.Impacted) return false;
    return true;
}
bool CombatAttack::AnyImpacted() const {
    for (const CombatContact& c : Contacts)
        if (c.Impacted) return true;
    return false;
}
bool CombatAttack::AnyMissed() const {
    for (const CombatContact& c : Contacts)
        if (c.Missed) return true;
    return false;
}
bool CombatAttack::AllMissed() const {
    for (const CombatContact& c : Contacts)
        if (!c.Missed) return false;
    return true;
}
bool CombatAttack::AnyCausedDeath() const {
    for (const CombatContact& c : Contacts)
        if (c.CausedDeath) return true;
    return false;
}
bool CombatAttack::AnyEvaded() const {
    for (const CombatContact& c : Contacts)
        if (c.Evaded) return true;
    return false;
}
bool CombatAttack::AnyAbsorbedByVest() const {
    for (const CombatContact& c : Contacts)
        if (c.AbsorbedByVest) return true;
    return false;
}
bool CombatAttack::AnyInterrupted() const {
    // The flag is stored as a negative, so one contact with it unset is enough for true.
    for (const CombatContact& c : Contacts)
        if (!c.VictimWasNotInterrupted) return true;
    return false;
}

// The strike may be null, as when PerformReaction adds a contact for a fighter that no strike
// touched. The new contact stores this attack's address, so the attack has to stay where it is
// while its contacts are in use.
CombatContact& CombatAttack::AddContact(eng::Ref<eng::Object> victim, const qs::StrikeData* strike) {
    return Contacts.emplace_back(this, victim, strike, Attacker);
}

}  // namespace qs

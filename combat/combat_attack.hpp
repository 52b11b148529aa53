#pragma once
// The records of a fight: one attack in progress (CombatAttack) and one strike of it against one
// victim (CombatContact), plus the seams between attacks and whoever they strike.
//
// Attacks are held by std::shared_ptr (make them with std::make_shared). Their contacts live
// inside them at stable addresses; whoever keeps a contact holds a CombatContactPtr, which shares
// ownership of the whole attack. Scene objects are held as eng::Ref, so a destroyed victim reads
// as absent.
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "combat/facing.hpp"
#include "combat/fwd.hpp"
#include "combat/interface_ref.hpp"
#include "core/action_interfaces.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class CombatContact;
using CombatAttackPtr = std::shared_ptr<CombatAttack>;
using CombatContactPtr = std::shared_ptr<CombatContact>;

// Where strikes look for victims.
class TargetSelector {
public:
    virtual ~TargetSelector() = default;
    // Appends the victims of a strike searching that way, primary first; absent ones included.
    virtual void Targets(Facing searchDirection, std::vector<eng::Ref<eng::Object>>& out) = 0;
    // The aim of a new attack.
    virtual eng::Ref<eng::Object> PrimaryTarget(Facing searchDirection) = 0;
};

// Implemented by components of anything that can be struck.
class StrikeReceiver {
public:
    virtual ~StrikeReceiver() = default;
    // Decides what the contact did: marks it, applies damage, starts a reaction.
    virtual void ReceiveStrike(const CombatContactPtr& contact) = 0;
    // Whether ReceiveStrike would mark it impacted; no effect.
    virtual bool WillImpact(const CombatContactPtr& contact) = 0;
};

// Contexts that carry a contact.
class CombatContactProvider {
public:
    virtual ~CombatContactProvider() = default;
    virtual CombatContactPtr Contact() const = 0;
};

// One strike of an attack's parameters.
struct StrikeData {
    float Time = 0.5f;         // seconds after the attack starts
    float Duration = 0;        // > 0: open that long, looking for targets; else instant
    float MaxDistance = 1.3f;  // reach along X; below the smallest positive float: unlimited
    bool ProjectileOnly = false;
    bool AllowMultiTarget = false;
    InterfaceRef<CombatConditionInterface> Condition;  // false for the attack: contacts nothing

    bool UnlimitedReach() const { return MaxDistance < std::numeric_limits<float>::denorm_min(); }

    static void describe(eng::TypeBuilder<StrikeData>& b);
};

// How an enemy's receiver treats strikes (part of the enemy parameters).
struct StrikeReceiverParameters {
    bool UnInterruptable = false;
    bool InterruptableAfterSkillEvade = true;
    float DamageWhileUnInterruptable = 0.1f;

    static void describe(eng::TypeBuilder<StrikeReceiverParameters>& b);
};

class CombatContact final : public CombatContextInterface, public CombatContactProvider {
public:
    // Stamps StrikeTime with the real time since start-up.
    CombatContact(CombatAttack* attack, eng::Ref<eng::Object> victim, const qs::StrikeData* strike,
                  eng::Ref<eng::Object> attacker);
    CombatContact(const CombatContact&) = delete;
    CombatContact& operator=(const CombatContact&) = delete;

    eng::Ref<eng::Object> Attacker;  // the attack's attacker when the contact was made
    bool Impacted = false;
    bool Missed = false;
    bool CausedDeath = false;
    bool Evaded = false;
    bool VictimWasNotInterrupted = false;
    bool AbsorbedByVest = false;
    float StrikeTime = 0;                        // real seconds since start-up, neither scaled nor paused
    const qs::StrikeData* StrikeData = nullptr;  // none for contacts made by a scripted reaction

    CombatAttack* Attack() const override { return attack_; }
    eng::Ref<eng::Object> Victim() const override { return victim_; }
    // This contact, sharing ownership of its attack.
    CombatContactPtr Contact() const override;

private:
    CombatAttack* attack_;
    eng::Ref<eng::Object> victim_;
};

class CombatAttack final : public CombatContextInterface, public std::enable_shared_from_this<CombatAttack> {
public:
    // Without a selector: a SingleTarget on the victim; without a damage: the parameters' Damage.
    CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> victim);
    CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> victim,
                 std::shared_ptr<qs::TargetSelector> selector);
    CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> victim,
                 float damage);
    CombatAttack(qs::AttackParameters* parameters, eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> victim,
                 std::shared_ptr<qs::TargetSelector> selector, float damage);
    CombatAttack(const CombatAttack&) = delete;
    CombatAttack& operator=(const CombatAttack&) = delete;

    std::shared_ptr<qs::TargetSelector> TargetSelector;
    float Damage = 0;  // of each impacting strike; scaled by damage tokens when the attack starts
    bool NoDamageScale = false;
    bool OverrideUninterruptable = false;
    Facing AttackDirection = Facing::Right;  // the facing the attack is made in
    bool WasGun = false;
    // Read by the strike runner as if every strike of the parameters allowed several targets,
    // so an attack can reach a group without writing the shared parameter asset.
    bool AllowMultiTarget = false;
    std::deque<CombatContact> Contacts;  // in the order made; addresses stay put
    int ScheduledStrikes = 0;
    int FinishedStrikes = 0;
    qs::AttackParameters* AttackParameters = nullptr;  // absent for a selection probe
    eng::Ref<eng::Object> Attacker;

    CombatAttack* Attack() const override { return const_cast<CombatAttack*>(this); }
    eng::Ref<eng::Object> Victim() const override { return victim_; }

    bool AllImpacted() const;
    bool AnyImpacted() const;
    bool NoneImpacted() const { return !AnyImpacted(); }
    bool AnyMissed() const;
    bool AllMissed() const;
    bool AnyCausedDeath() const;
    bool AnyEvaded() const;
    bool AnyAbsorbedByVest() const;
    bool AnyInterrupted() const;

    void OnStrikeScheduled() { ++ScheduledStrikes; }
    void OnStrikeFinished() { ++FinishedStrikes; }
    bool AllStrikesFinished() const { return FinishedStrikes >= ScheduledStrikes; }

    CombatContact& AddContact(eng::Ref<eng::Object> victim, const qs::StrikeData* strike);
    // A contact of this attack, sharing ownership of it.
    CombatContactPtr Share(CombatContact& contact) { return CombatContactPtr(shared_from_this(), &contact); }

    // Never consulted by the attack flow: the breakout controller decides.
    bool CanBeInterruptedBy(const CombatAttack&) const { return false; }

private:
    eng::Ref<eng::Object> victim_;
};

}  // namespace qs

QS_DECLARE_INTERFACE_REF(qs::CombatConditionInterface)
QS_DECLARE_INTERFACE_REF(qs::GameObjectConditionInterface)

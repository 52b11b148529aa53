/*
 * Gathers candidate attacks for a given height and direction, and lets a struck fighter answer
 * with an attack of its own. A conditional selector passes the same context on to the selector of
 * each entry that qualifies, a list filters its attacks by fit, and a single attack adds itself.
 * Results are appended to one shared vector and nothing clears it, so candidates keep the order of
 * the assets and the caller decides what it holds beforehand. The pointers in it are borrowed from
 * the assets. The describe functions tie field names to members for the type builder.
 */
#include "combat/attack_parameters.hpp"

#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

QS_DEFINE_INTERFACE_REF(qs::AttackSelectorInterface)

namespace qs {

// probe_ is declared before victim_ and so is initialised first; it must be built from the
// parameter victim, not from the member. The qs:: qualifiers are needed because the members
// AttackHeight and AttackDirection hide the enum names inside the class.
AttackSelectionContext::AttackSelectionContext(qs::AttackHeight height, qs::AttackDirection direction,
                                               eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> victim)
    : AttackHeight(height),
      AttackDirection(direction),
      probe_(std::make_shared<CombatAttack>(nullptr, attacker, victim, std::make_shared<SingleTarget>(victim), 0.0f)),
      victim_(victim) {}

// ---------------------------------------------------------------------------------------------

bool AttackParameters::HasTag(const AttackTag* tag) const {
    // Tags match by identity of the asset, not by content.
    for (const auto& t : TagsNew)
        if (t.get() == tag) return true;
    return false;
}

// The context is ignored, even when null, and Height and Direction are not tested. Fit is checked
// by AttackList, so a conditional entry that points straight at an attack offers it for whatever
// height is asked.
void AttackParameters::SelectAttack(const AttackSelectionContextPtr&, std::vector<AttackParameters*>& out) {
    out.push_back(this);
}

// Roles swap here: if A strikes B, the contact's victim B gets the request and A becomes its
// target. B's controller is created if it has none yet.
void AttackParameters::Play(const CombatContactPtr& contact) {
    if (!contact) return;
    eng::Object* victim = contact->Victim().get();
    if (!victim) return;
    const CombatAttack* attack = contact->Attack();
    CombatController* controller = RVExtensions::GetOrCreateComponent<CombatController>(*victim);
    if (!controller) return;
    // A contact without an attack still leads to a request, with an empty target reference.
    controller->RequestAttackAsReaction(this, attack ? attack->Attacker : eng::Ref<eng::Object>());
}

void AttackParameters::describe(eng::TypeBuilder<AttackParameters>& b) {
    // Covers each data member the header declares for this class; a new one needs its own entry
    // here, and a renamed one leaves its string unchanged.
    b.field("CameraRollEffect", &AttackParameters::CameraRollEffect)
        .field("CameraShakeEffect", &AttackParameters::CameraShakeEffect)
        .field("CameraTrackingEffect", &AttackParameters::CameraTrackingEffect)
        .field("Height", &AttackParameters::Height)
        .field("Direction", &AttackParameters::Direction)
        .field("AnimationToPlay", &AttackParameters::AnimationToPlay)
        .field("AnimationBlendTime", &AttackParameters::AnimationBlendTime)
        .field("HoldAnimCondition", &AttackParameters::HoldAnimCondition)
        .field("HoldAnimation", &AttackParameters::HoldAnimation)
        .field("BreakOutTime", &AttackParameters::BreakOutTime)
        .field("ReverseBreakOutTime", &AttackParameters::ReverseBreakOutTime)
        .field("DelayReactionWindow", &AttackParameters::DelayReactionWindow)
        .field("Strikes", &AttackParameters::Strikes)
        .field("Damage", &AttackParameters::Damage)
        .field("ScoreOnHit", &AttackParameters::ScoreOnHit)
        .field("TagsNew", &AttackParameters::TagsNew)
        .field("Actions2", &AttackParameters::Actions2)
        .field("AttackRange", &AttackParameters::AttackRange);
}

void AttackWithWindupParameters::describe(eng::TypeBuilder<AttackWithWindupParameters>& b) {
    b.base<AttackParameters>().field("WindupAnimation", &AttackWithWindupParameters::WindupAnimation);
}

// ---------------------------------------------------------------------------------------------

bool AttackList::Fits(const AttackParameters& attack, qs::AttackHeight height, qs::AttackDirection direction) {
    using H = qs::AttackHeight;
    using D = qs::AttackDirection;
    // With the header's defaults, Height Unknown and Direction InBetween, an attack fits any
    // height but only the directions InBetween and Unknown.
    const bool heightFits = height == H::Unknown || attack.Height == H::Unknown || attack.Height == height;
    const bool directionFits =
        attack.Direction == direction || attack.Direction == D::Unknown || direction == D::Unknown;
    return heightFits && directionFits;
}

void AttackList::SelectAttack(const AttackSelectionContextPtr& context, std::vector<AttackParameters*>& out) {
    if (!context) return;
    // Empty references are skipped, so out may gain fewer entries than the list holds, or none.
    for (const auto& attack : Attacks)
        if (attack && Fits(*attack, context->AttackHeight, context->AttackDirection)) out.push_back(attack.get());
}

// True does not promise a candidate; callers still have to check what SelectAttack added.
bool AttackList::HasAttacks() { return !Attacks.empty(); }

void AttackList::describe(eng::TypeBuilder<AttackList>& b) { b.field("Attacks", &AttackList::Attacks); }

// ---------------------------------------------------------------------------------------------

void AttackSelector_Conditional::SelectAttack(const AttackSelectionContextPtr& context,
                                              std::vector<AttackParameters*>& out) {
    if (!context) return;
    // Indexing, because a condition is designer code and the list is the asset's own.
    for (size_t i = 0; i < Attacks.size(); ++i) {
        CombatConditionInterface* condition = Attacks[i].Condition.get();
        AttackSelectorInterface* selector = Attacks[i].Attack.get();
        if (!condition || !selector) continue;
        // A valid entry does not end the walk: with conditions true, false, true, the attacks of
        // entry 0 come first, then those of entry 2.
        if (!condition->IsValid(context)) continue;
        // The selector may itself be conditional, so this can recurse; the nesting must not lead
        // back to this asset.
        selector->SelectAttack(context, out);
    }
}

bool AttackSelector_Conditional::HasAttacks() {
    // Answers from the selectors alone, so it can be true when SelectAttack would add nothing for
    // a given context.
    for (const ConditionalAttack& entry : Attacks)
        if (AttackSelectorInterface* selector = entry.Attack.get(); selector && selector->HasAttacks()) return true;
    return false;
}

void AttackSelector_Conditional::ConditionalAttack::describe(eng::TypeBuilder<ConditionalAttack>& b) {
    b.field("Condition", &ConditionalAttack::Condition).field("Attack", &ConditionalAttack::Attack);
}

void AttackSelector_Conditional::describe(eng::TypeBuilder<AttackSelector_Conditional>& b) {
    b.field("Attacks", &AttackSelector_Conditional::Attacks);
}

}  // namespace qs

/*
 * Evaluates condition assets against either a scene object or a combat context. Small helpers turn
 * a context into the component, attack or tag list a test needs, giving null when a link is
 * absent, and each IsValid turns that null into its answer. Composite conditions call other combat
 * conditions through Test, while the attacker and victim conditions pass one side of the fight to
 * an object condition. The describe functions bind the authored fields to names for the engine's
 * type builder. Testing is not wholly free of side effects: a distance condition stores its
 * target, a tag test may add a component, and a random roll draws a number.
 */
#include "core/condition_assets.hpp"

#include <algorithm>
#include <cmath>

#include "combat/attack_parameters.hpp"
#include "combat/attack_tag.hpp"
#include "combat/character_body.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

namespace {

// Null covers both an object that is gone and one without health, so callers need a single check.
CombatHealth* HealthOf(const GameObjectContext& context) {
    eng::Object* o = context.get();
    return o ? o->get<CombatHealth>() : nullptr;
}

CombatAttack* AttackOf(const CombatContext& context) { return context ? context->Attack() : nullptr; }

// The attack's tags; none when the attack or its parameters are missing.
const std::vector<eng::AssetRef<AttackTag>>* TagsOf(const CombatContext& context) {
    // The result points into the attack's parameters and is not a copy, so it is meant for
    // immediate use and must not be kept.
    CombatAttack* attack = AttackOf(context);
    return attack && attack->AttackParameters ? &attack->AttackParameters->TagsNew : nullptr;
}

// Tags match by asset identity, not by name or content. The early exit on a null tag keeps an
// unset question from matching an empty entry in the list.
bool Contains(const std::vector<eng::AssetRef<AttackTag>>* tags, const AttackTag* tag) {
    if (!tags || !tag) return false;
    for (const auto& t : *tags)
        if (t.get() == tag) return true;
    return false;
}

// One shared tag is enough. The null check on t stops two empty references from counting as a
// match, and an empty wanted list gives false.
bool ContainsAny(const std::vector<eng::AssetRef<AttackTag>>* tags,
                 const std::vector<eng::AssetRef<AttackTag>>& wanted) {
    if (!tags) return false;
    for (const auto& t : *tags)
        for (const auto& w : wanted)
            if (t.get() && t.get() == w.get()) return true;
    return false;
}

bool Test(const InterfaceRef<CombatConditionInterface>& condition, const CombatContext& context) {
    return condition && condition->IsValid(context);
}

// A missing object gives false here, which a negated caller would turn into true, so
// DoesNotHaveCharacterTag checks the object itself first.
bool HasTag(const GameObjectContext& context, const CharacterTag* tag) {
    eng::Object* o = context.get();
    if (!o) return false;
    return RVExtensions::GetOrCreateComponent<CharacterTagsComponent>(*o)->HasTag(tag);
}

}  // namespace

// Follows object, current attack, victim and health in turn, and a break at any link gives false.
// The limit is inclusive: with MinHealth 20, a victim at exactly 20 passes here, whereas
// ActionCond_Health would refuse it.
bool ActionCond_CombatTargetHealth::IsValid(GameObjectContext context) {
    eng::Object* o = context.get();
    const CombatAttackComponent* attacks = o ? o->get<CombatAttackComponent>() : nullptr;
    if (!attacks || !attacks->CurrentAttack()) return false;
    eng::Object* victim = attacks->CurrentAttack()->Victim().get();
    const CombatHealth* health = victim ? victim->get<CombatHealth>() : nullptr;
    return health && health->CurrentHealth() >= MinHealth;
}

void ActionCond_CombatTargetHealth::describe(eng::TypeBuilder<ActionCond_CombatTargetHealth>& b) {
    b.field("MinHealth", &ActionCond_CombatTargetHealth::MinHealth);
}

bool ActionCond_Health::IsValid(GameObjectContext context) {
    const CombatHealth* health = HealthOf(context);
    return health && health->CurrentHealth() > MinHealth;
}

void ActionCond_Health::describe(eng::TypeBuilder<ActionCond_Health>& b) {
    b.field("MinHealth", &ActionCond_Health::MinHealth);
}

bool HasHealthBetween::IsValid(GameObjectContext context) {
    const CombatHealth* health = HealthOf(context);
    if (!health) return false;
    // Percentage selects which reading Min and Max are compared with, so the limits must be
    // authored in that unit. Both ends are inclusive, and Min above Max can never hold.
    const float value = Percentage ? health->CurrentHealthPercent() : health->CurrentHealth();
    return value >= Min && value <= Max;
}

void HasHealthBetween::describe(eng::TypeBuilder<HasHealthBetween>& b) {
    b.field("Percentage", &HasHealthBetween::Percentage)
        .field("Min", &HasHealthBetween::Min)
        .field("Max", &HasHealthBetween::Max);
}

// An object without a health component is not dead, so false does not prove that something is
// alive.
bool IsDead::IsValid(GameObjectContext context) {
    const CombatHealth* health = HealthOf(context);
    return health && health->IsDead();
}

bool ActionCond_IsTargetWithinDistance::IsValid(GameObjectContext context) {
    eng::Object* o = context.get();
    if (!o) return false;
    // A target being destroyed is replaced although its reference is still alive. When the search
    // finds nothing the reference is cleared, so the next test searches again.
    if (!target.alive() || target->destroying()) {
        eng::Object* found = o->world().find_with_tag(TargetTag);
        target = found ? found->ref() : eng::Ref<eng::Object>();
    }
    if (!target.alive()) return false;
    const eng::Vec3 d = target->position() - o->position();
    // Squared lengths are compared, which spares a square root. With limits 2 and 5, an offset of
    // (3, 4, 0) gives 25, which lies within 4 to 25 and passes on the upper edge. Limits should
    // not be negative, as squaring drops the sign. With both at their default of 1, only a
    // distance of exactly 1 passes.
    const float squared = eng::dot(d, d);
    return MinDistance * MinDistance <= squared && squared <= MaxDistance * MaxDistance;
}

// The cached target is not described, since IsValid fills it in while the game runs.
void ActionCond_IsTargetWithinDistance::describe(eng::TypeBuilder<ActionCond_IsTargetWithinDistance>& b) {
    b.field("TargetTag", &ActionCond_IsTargetWithinDistance::TargetTag)
        .field("MinDistance", &ActionCond_IsTargetWithinDistance::MinDistance)
        .field("MaxDistance", &ActionCond_IsTargetWithinDistance::MaxDistance);
}

bool HasCharacterTag::IsValid(GameObjectContext context) { return context.get() && HasTag(context, Tag.get()); }

void HasCharacterTag::describe(eng::TypeBuilder<HasCharacterTag>& b) { b.field("Tag", &HasCharacterTag::Tag); }

bool DoesNotHaveCharacterTag::IsValid(GameObjectContext context) {
    // The object check must stay: without it, an object that is gone would pass as one lacking the
    // tag.
    return context.get() && !HasTag(context, Tag.get());
}

void DoesNotHaveCharacterTag::describe(eng::TypeBuilder<DoesNotHaveCharacterTag>& b) {
    b.field("Tag", &DoesNotHaveCharacterTag::Tag);
}

bool HasEnemyState::IsValid(GameObjectContext context) {
    eng::Object* o = context.get();
    const EnemyController* enemy = o ? o->get<EnemyController>() : nullptr;
    // An unset State is passed on for the controller to judge, unlike in HasPlayerState, which
    // answers false before asking.
    return enemy && enemy->IsInState(State.get());
}

void HasEnemyState::describe(eng::TypeBuilder<HasEnemyState>& b) { b.field("State", &HasEnemyState::State); }

bool HasPlayerState::IsValid(GameObjectContext context) {
    eng::Object* o = context.get();
    const PlayerController* player = o ? o->get<PlayerController>() : nullptr;
    return player && State.get() && player->IsInState(State.get());
}

void HasPlayerState::describe(eng::TypeBuilder<HasPlayerState>& b) { b.field("State", &HasPlayerState::State); }

// Order matters when a condition has side effects: a PassesRandomRoll in ConditionB draws a number
// only if ConditionA holds.
bool AndCondition::IsValid(CombatContext context) { return Test(ConditionA, context) && Test(ConditionB, context); }

void AndCondition::describe(eng::TypeBuilder<AndCondition>& b) {
    b.field("ConditionA", &AndCondition::ConditionA).field("ConditionB", &AndCondition::ConditionB);
}

// An absent ConditionB counts as false and is then negated, so the result is that of ConditionA
// alone. An absent ConditionA still gives false.
bool AndNotCondition::IsValid(CombatContext context) { return Test(ConditionA, context) && !Test(ConditionB, context); }

void AndNotCondition::describe(eng::TypeBuilder<AndNotCondition>& b) {
    b.field("ConditionA", &AndNotCondition::ConditionA).field("ConditionB", &AndNotCondition::ConditionB);
}

// ConditionB is tested only when ConditionA fails, so one absent reference leaves the other to
// decide.
bool OrCondition::IsValid(CombatContext context) { return Test(ConditionA, context) || Test(ConditionB, context); }

void OrCondition::describe(eng::TypeBuilder<OrCondition>& b) {
    b.field("ConditionA", &OrCondition::ConditionA).field("ConditionB", &OrCondition::ConditionB);
}

// The comparison is strict, so Chance 0 never passes, and Chance 0.25 passes a draw of 0.2 but not
// one of 0.25. The context plays no part.
bool PassesRandomRoll::IsValid(CombatContext) { return eng::Engine::current().random().value() < Chance; }

void PassesRandomRoll::describe(eng::TypeBuilder<PassesRandomRoll>& b) { b.field("Chance", &PassesRandomRoll::Chance); }

bool HasAttackTag::IsValid(CombatContext context) { return Contains(TagsOf(context), AttackTag.get()); }

void HasAttackTag::describe(eng::TypeBuilder<HasAttackTag>& b) { b.field("AttackTag", &HasAttackTag::AttackTag); }

// Being a plain negation, this also holds when there is no context or attack, or when AttackTag is
// unset. Pair it with a positive condition where an attack must exist.
bool DoesNotHaveAttackTag::IsValid(CombatContext context) { return !Contains(TagsOf(context), AttackTag.get()); }

void DoesNotHaveAttackTag::describe(eng::TypeBuilder<DoesNotHaveAttackTag>& b) {
    b.field("AttackTag", &DoesNotHaveAttackTag::AttackTag);
}

bool HasAnyAttackTag::IsValid(CombatContext context) { return ContainsAny(TagsOf(context), AttackTags); }

void HasAnyAttackTag::describe(eng::TypeBuilder<HasAnyAttackTag>& b) {
    b.field("AttackTags", &HasAnyAttackTag::AttackTags);
}

// An empty AttackTags list makes this true for every context, because nothing can match.
bool DoesNotHaveAnyAttackTag::IsValid(CombatContext context) { return !ContainsAny(TagsOf(context), AttackTags); }

void DoesNotHaveAnyAttackTag::describe(eng::TypeBuilder<DoesNotHaveAnyAttackTag>& b) {
    b.field("AttackTags", &DoesNotHaveAnyAttackTag::AttackTags);
}

bool IsUsingAttackParameters::IsValid(CombatContext context) {
    CombatAttack* attack = AttackOf(context);
    // Parameters are compared by identity, so two assets with equal contents differ. The attack
    // itself must exist, which keeps an empty context from matching an unset field.
    return attack && attack->AttackParameters == AttackParameters.get();
}

void IsUsingAttackParameters::describe(eng::TypeBuilder<IsUsingAttackParameters>& b) {
    b.field("AttackParameters", &IsUsingAttackParameters::AttackParameters);
}

// False also covers a missing attacker or one without a facing component, so it must not be read
// as facing right.
bool IsFacingLeft::IsValid(CombatContext context) {
    eng::Object* attacker = AttackerOf(context);
    const CharacterFacing* facing = attacker ? attacker->get<CharacterFacing>() : nullptr;
    return facing && facing->CurrentFacing == Facing::Left;
}

bool DistanceBetween::IsValid(CombatContext context) {
    eng::Object* attacker = AttackerOf(context);
    eng::Object* victim = VictimOf(context);
    if (!attacker || !victim) return false;
    // The absolute value makes the order of the two irrelevant. With the default limits 0 and 10,
    // positions 3 and 10 give 7 and pass, while -4 and 8 give 12 and fail.
    const float d = std::fabs(victim->position().x - attacker->position().x);
    return d >= MinDistance && d <= MaxDistance;
}

void DistanceBetween::describe(eng::TypeBuilder<DistanceBetween>& b) {
    b.field("MinDistance", &DistanceBetween::MinDistance).field("MaxDistance", &DistanceBetween::MaxDistance);
}

bool VestChargeUsed::IsValid(CombatContext context) {
    if (!context) return false;
    // The contact is asked first and its answer is final, even when it is false. Only a context
    // that provides no contact falls through to the attack as a whole; asking the attack sooner
    // would let another contact's absorption answer for this one.
    if (auto* provider = dynamic_cast<CombatContactProvider*>(context.get()))
        if (CombatContactPtr contact = provider->Contact()) return contact->AbsorbedByVest;
    CombatAttack* attack = AttackOf(context);
    return attack && attack->AnyAbsorbedByVest();
}

// Lets an object condition be used in a combat test by handing it the attacker's reference as
// context. A missing attacker or unset Condition gives false.
bool ConditionOnAttacker::IsValid(CombatContext context) {
    eng::Object* attacker = AttackerOf(context);
    return attacker && Condition && Condition->IsValid(attacker->ref());
}

void ConditionOnAttacker::describe(eng::TypeBuilder<ConditionOnAttacker>& b) {
    b.field("Condition", &ConditionOnAttacker::Condition);
}

bool ConditionOnVictim::IsValid(CombatContext context) {
    eng::Object* victim = VictimOf(context);
    return victim && Condition && Condition->IsValid(victim->ref());
}

void ConditionOnVictim::describe(eng::TypeBuilder<ConditionOnVictim>& b) {
    b.field("Condition", &ConditionOnVictim::Condition);
}

bool ActionCond_LevelUnlocked::IsValid(GameObjectContext) {
    // Comparing with the flag lets one asset ask either question: for a locked level IsUnlock
    // gives false, so Uncloked false passes and Uncloked true fails. The object is not consulted.
    return LevelProgressionData::IsUnlock(CityIndex, DistrictIndex, TowerIndex, FloorIndex) == Uncloked;
}

void ActionCond_LevelUnlocked::describe(eng::TypeBuilder<ActionCond_LevelUnlocked>& b) {
    b.field("Uncloked", &ActionCond_LevelUnlocked::Uncloked)
        .field("CityIndex", &ActionCond_LevelUnlocked::CityIndex)
        .field("DistrictIndex", &ActionCond_LevelUnlocked::DistrictIndex)
        .field("TowerIndex", &ActionCond_LevelUnlocked::TowerIndex)
        .field("FloorIndex", &ActionCond_LevelUnlocked::FloorIndex);
}

bool ActionCond_EndlessUnlocked::IsValid(GameObjectContext) {
    // Unlocked defaults to false, so an asset left as created passes while the opening stretch is
    // unfinished and fails once it is completed.
    return LevelProgressionData::IsFirstTwentyMinutesCompleted() == Unlocked;
}

void ActionCond_EndlessUnlocked::describe(eng::TypeBuilder<ActionCond_EndlessUnlocked>& b) {
    b.field("Unlocked", &ActionCond_EndlessUnlocked::Unlocked);
}

// The context is ignored, so the answer does not depend on which attack asks.
bool IsTutorialActive::IsValid(CombatContext) {
    const TutorialManager* tutorial = TutorialManager::InstanceIfExists();
    return tutorial && tutorial->IsTutorialActiveNow();
}

}  // namespace qs

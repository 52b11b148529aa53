/*
 * Registers the combat enums, designer assets and fighter components with the engine's type system
 * under "combat." names. One function does it all in a single pass: enums first, then records and
 * assets, then components.
 */
#include "combat/combat_register.hpp"

#include "combat/attack_parameters.hpp"
#include "combat/attack_tag.hpp"
#include "combat/combat_animation.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_reactions.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/input_category.hpp"
#include "engine/types/types.hpp"

namespace qs {

// A new combat type needs its line here, and its registered name must differ from the others.
// Names need not follow the C++ nesting: ConditionalReaction is registered without the name of the
// list that contains it.
void register_combat_core_types() {
    // Each name is paired by hand with its number, so a change to the enum has to be repeated
    // here.
    eng::register_enum<InputCategory::TagCategory>(
        "combat.TagCategory",
        {{"Punch", 0}, {"Kick", 1}, {"Weapon", 2}, {"Aerial", 3}, {"Floor", 4}, {"Normal", 5}, {"Ranged", 6}});
    // The numbers equal the enumerators of CombatTargets::TargetName, and those from 0 up are slot
    // indexes as well. Changing Grab from 3 also moves the first automatic slot, which is one
    // above it.
    eng::register_enum<CombatTargets::TargetName>(
        "combat.TargetName", {{"AutoIndex", -1}, {"Self", 0}, {"Victim", 1}, {"Attacker", 2}, {"Grab", 3}});

    // Records and designer assets.
    eng::register_type<AttackTag>("combat.AttackTag");
    eng::register_type<InputCategory::TagList>("combat.InputCategoryTagList");
    eng::register_type<InputCategory::AnalyticsTagList>("combat.InputCategoryAnalyticsTagList");
    eng::register_type<InputCategory>("combat.InputCategory");
    eng::register_type<StrikeData>("combat.StrikeData");
    eng::register_type<StrikeReceiverParameters>("combat.StrikeReceiverParameters");
    eng::register_type<AttackParameters>("combat.AttackParameters");
    eng::register_type<AttackWithWindupParameters>("combat.AttackWithWindupParameters");
    eng::register_type<AttackList>("combat.AttackList");
    eng::register_type<AttackSelector_Conditional::ConditionalAttack>("combat.ConditionalAttack");
    eng::register_type<AttackSelector_Conditional>("combat.AttackSelector_Conditional");
    eng::register_type<ReactionParameters>("combat.ReactionParameters");
    // The element type of the Reactions field is registered just ahead of the list that holds it.
    eng::register_type<ReactionParametersSelector_PriorityList::ConditionalReaction>("combat.ConditionalReaction");
    eng::register_type<ReactionParametersSelector_PriorityList>("combat.ReactionParametersSelector_PriorityList");
    eng::register_type<BlockParameters>("combat.BlockParameters");
    eng::register_type<CombatTargetName>("combat.CombatTargetName");

    // Fighter components.
    eng::register_type<CombatHealth>("combat.CombatHealth");
    eng::register_type<CombatTargets>("combat.CombatTargets");
    eng::register_type<CombatAnimation>("combat.CombatAnimation");
    // This component and the reaction, block and delayed-flag controllers describe the methods
    // they start by name as timers.
    eng::register_type<CombatBreakoutController>("combat.CombatBreakoutController");
    eng::register_type<CombatDelayedReactionFlag>("combat.CombatDelayedReactionFlag");
    eng::register_type<CombatBlockController>("combat.CombatBlockController");
    eng::register_type<CombatReactionController>("combat.CombatReactionController");
    eng::register_type<CombatStrikeController>("combat.CombatStrikeController");
    eng::register_type<StrikeTracker>("combat.StrikeTracker");
    eng::register_type<CombatAttackComponent>("combat.CombatAttackComponent");
    eng::register_type<CombatAuthorization>("combat.CombatAuthorization");
    eng::register_type<CombatController>("combat.CombatController");
}

}  // namespace qs

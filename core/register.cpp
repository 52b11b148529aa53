/*
 * Gives the engine a name for each core enumeration and type, in one pass through
 * register_core_types. Two enumerations come first, then single types, mixed with calls to group
 * functions that register a whole area at a time. The pool, effects and fade types are listed from
 * the inside out, a nested or element type ahead of the type that owns it.
 */
#include "core/register.hpp"

#include "core/action_assets_register.hpp"
#include "core/actions_register.hpp"
#include "core/boot_register.hpp"
#include "core/debug_manager.hpp"
#include "core/destroy_after_time.hpp"
#include "core/effects_table.hpp"
#include "core/event_distributor.hpp"
#include "core/exceptionator.hpp"
#include "core/gameplay_event.hpp"
#include "core/helpers_register.hpp"
#include "core/pool_manager.hpp"
#include "core/scene_helpers.hpp"
#include "core/singleton.hpp"
#include "core/socket_data.hpp"
#include "core/state_machine_register.hpp"
#include "core/time_counter.hpp"
#include "engine/types/types.hpp"

namespace qs {

// The registered names are plain strings, separate from the C++ names, so renaming a class leaves
// its string as it was. Nested types do not follow one pattern: PoolManager::PoolSetup is
// "core.PoolSetup", without its owner's name, while FadeCharacterParameters::ShaderReplacement is
// "core.FadeCharacterShaderReplacement", with part of it.
void register_core_types() {
    using T = GameplayEvent::Type;
    // The table is written out by hand, so a value added to the enumeration has to be added here
    // as well. The numbers run from 0 to 45 without a gap, but related events are not always
    // neighbours. The distance between an event and its "Left" partner varies:
    // EnemyInPunchDistance is 29 and its partner 31, BarrelProjectileInStrikeDistance is 35 and
    // its partner 45, EnemyInDistance is 40 and its partner 41. Look the number up instead of
    // deriving one from the other.
    eng::register_enum<T>("core.GameplayEventType", {
                                                        {"None", 0},
                                                        {"Attack", 1},
                                                        {"GunAttack", 2},
                                                        {"Kill", 3},
                                                        {"Evade", 4},
                                                        {"SkillEvade", 5},
                                                        {"EvadeStarted", 6},
                                                        {"EvadeCancelled", 7},
                                                        {"SkillEvadeStarted", 8},
                                                        {"Counter", 9},
                                                        {"HitInterrupt", 10},
                                                        {"ComboReset", 11},
                                                        {"DestroyBarricade", 12},
                                                        {"Grab", 13},
                                                        {"Throw", 14},
                                                        {"ChargedAttack", 15},
                                                        {"KrovanRank", 16},
                                                        {"Purchase", 17},
                                                        {"Upgrade", 18},
                                                        {"BattleLevel", 19},
                                                        {"BattleWinRanked", 20},
                                                        {"BattleWin", 21},
                                                        {"Collect", 22},
                                                        {"AttackStarted", 23},
                                                        {"GunModeStarted", 24},
                                                        {"Spawned", 25},
                                                        {"Pickup", 26},
                                                        {"Swipe", 27},
                                                        {"Tap", 28},
                                                        {"EnemyInPunchDistance", 29},
                                                        {"EnemyInKickDistance", 30},
                                                        {"EnemyInPunchDistanceLeft", 31},
                                                        {"EnemyInKickDistanceLeft", 32},
                                                        {"BladeProjectileInEvadeDistanceHigh", 33},
                                                        {"BladeProjectileInEvadeDistanceLow", 34},
                                                        {"BarrelProjectileInStrikeDistance", 35},
                                                        {"PickupDropped", 36},
                                                        {"BarricadeAppeared", 37},
                                                        {"AddScore", 38},
                                                        {"Combo", 39},
                                                        {"EnemyInDistance", 40},
                                                        {"EnemyInDistanceLeft", 41},
                                                        {"EnemyInIntroDistance", 42},
                                                        {"BladeProjectileInEvadeDistanceHighLeft", 43},
                                                        {"BladeProjectileInEvadeDistanceLowLeft", 44},
                                                        {"BarrelProjectileInStrikeDistanceLeft", 45},
                                                    });
    // Unlike the event table, this one has no "None": 0 is Weapon, so a zero value already means a
    // real kind of purchase. The underscore in "Value_Pack" is part of the registered name.
    eng::register_enum<GameplayEvent::PurchasedThing>("core.PurchasedThing", {
                                                                                 {"Weapon", 0},
                                                                                 {"Clothing", 1},
                                                                                 {"Tattoo", 2},
                                                                                 {"Power", 3},
                                                                                 {"Defence", 4},
                                                                                 {"Move", 5},
                                                                                 {"Supplies", 6},
                                                                                 {"Cash", 7},
                                                                                 {"Gold", 8},
                                                                                 {"Value_Pack", 9},
                                                                             });

    eng::register_type<SingletonBehaviourManager>("core.SingletonBehaviourManager");
    eng::register_type<PersistentLevel>("core.PersistentLevel");
    eng::register_type<TestDontDestroyOnLoad>("core.TestDontDestroyOnLoad");
    eng::register_type<EventDistributor>("core.EventDistributor");
    eng::register_type<DebugManager>("core.DebugManager");
    eng::register_type<Exceptionator>("core.Exceptionator");
    // The element type of PoolManager::PoolsSetup, described apart from the manager and registered
    // just ahead of it.
    eng::register_type<PoolManager::PoolSetup>("core.PoolSetup");
    eng::register_type<PoolManager>("core.PoolManager");
    eng::register_type<TimeWindow>("core.TimeWindow");
    eng::register_type<DestroyAfterTime>("core.DestroyAfterTime");

    // Group functions register types under names that do not appear here. RampLengthScaleOverTime,
    // for one, has a describe but no line in this function, so look in the groups before adding a
    // type that seems to be absent.
    register_helpers_types();
    register_action_types();
    // The socket types have no group function of their own and are registered singly between the
    // action and state-machine groups.
    eng::register_type<SocketType>("core.SocketType");
    eng::register_type<SocketData>("core.SocketData");
    register_state_machine_types();

    // The effects table.
    eng::register_type<EffectTag>("core.EffectTag");
    // Binding, table and component follow the tag in turn, the same order from part to whole as
    // with the pool types.
    eng::register_type<EffectBinding>("core.EffectBinding");
    eng::register_type<EffectsTable>("core.EffectsTable");
    eng::register_type<EffectsTableComponent>("core.EffectsTableComponent");
    eng::register_type<LoadEffectTable>("core.LoadEffectTable");
    // The nested replacement entry goes ahead of the parameters it is nested in, and those ahead
    // of the component.
    eng::register_type<FadeCharacterParameters::ShaderReplacement>("core.FadeCharacterShaderReplacement");
    eng::register_type<FadeCharacterParameters>("core.FadeCharacterParameters");
    eng::register_type<FadeCharacterComponent>("core.FadeCharacterComponent");

    // The asset, scene-helper and boot groups close the pass, after the action and state-machine
    // groups and the types listed singly above.
    register_action_asset_types();
    register_scene_helper_types();
    register_boot_types();
}

}  // namespace qs

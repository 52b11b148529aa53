#pragma once
// A gameplay fact (an attack landed, a kill, a purchase, a swipe) as sent over the event bus.
//
// What additionalInfo holds depends on the type: enumerations and numbers by value
// (PurchasedThing, SwipeType, Facing, a float for AddScore), scene objects as
// eng::Ref<eng::Object>, combat records as std::shared_ptr to the record; empty for nothing.
// Receivers read it with the pointer form of std::any_cast and test for null.
#include <any>
#include <cstdint>
#include <memory>
#include <utility>

namespace qs {

class GameplayEvent {
public:
    enum class Type : int32_t {
        None = 0,
        Attack = 1,
        GunAttack = 2,
        Kill = 3,
        Evade = 4,
        SkillEvade = 5,
        EvadeStarted = 6,
        EvadeCancelled = 7,
        SkillEvadeStarted = 8,
        Counter = 9,
        HitInterrupt = 10,
        ComboReset = 11,
        DestroyBarricade = 12,
        Grab = 13,
        Throw = 14,
        ChargedAttack = 15,
        KrovanRank = 16,
        Purchase = 17,
        Upgrade = 18,
        BattleLevel = 19,
        BattleWinRanked = 20,
        BattleWin = 21,
        Collect = 22,
        AttackStarted = 23,
        GunModeStarted = 24,
        Spawned = 25,
        Pickup = 26,
        Swipe = 27,
        Tap = 28,
        EnemyInPunchDistance = 29,
        EnemyInKickDistance = 30,
        EnemyInPunchDistanceLeft = 31,
        EnemyInKickDistanceLeft = 32,
        BladeProjectileInEvadeDistanceHigh = 33,
        BladeProjectileInEvadeDistanceLow = 34,
        BarrelProjectileInStrikeDistance = 35,
        PickupDropped = 36,
        BarricadeAppeared = 37,
        AddScore = 38,
        Combo = 39,
        EnemyInDistance = 40,
        EnemyInDistanceLeft = 41,
        EnemyInIntroDistance = 42,
        BladeProjectileInEvadeDistanceHighLeft = 43,
        BladeProjectileInEvadeDistanceLowLeft = 44,
        BarrelProjectileInStrikeDistanceLeft = 45,
    };
    static constexpr int kTypeCount = 46;

    // What was bought, upgraded or collected.
    enum class PurchasedThing : int32_t {
        Weapon = 0,
        Clothing = 1,
        Tattoo = 2,
        Power = 3,
        Defence = 4,
        Move = 5,
        Supplies = 6,
        Cash = 7,
        Gold = 8,
        Value_Pack = 9,
    };

    explicit GameplayEvent(Type type, std::any additionalInfo = {}, int32_t secondarySuccesses = 0)
        : type(type), additionalInfo(std::move(additionalInfo)), secondarySuccesses(secondarySuccesses) {}

    // Events the challenge manager hands to every challenge rather than the current set only.
    bool DistributeToAll() const { return DistributeToAll(type); }
    static constexpr bool DistributeToAll(Type t) {
        return t == Type::KrovanRank || t == Type::Purchase || t == Type::Upgrade || t == Type::Collect;
    }

    const Type type;
    const std::any additionalInfo;
    const int32_t secondarySuccesses;
};

using GameplayEventPtr = std::shared_ptr<const GameplayEvent>;

}  // namespace qs

#pragma once
// Authored yes/no questions about a scene object or a combat context. They guard scheduled
// actions, state transitions and attack selection. Missing components answer false; a combat
// context missing the part a condition reads (parameters, attacker, victim) answers false too,
// except the negated tag questions, which hold for an attack that carries no tags at all.
#include <string>
#include <vector>

#include "combat/interface_ref.hpp"
#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class AttackTag;
class CharacterTag;
class EnemyStateTag;
class PlayerState;

// The victim of the object's current attack has at least MinHealth.
class ActionCond_CombatTargetHealth : public eng::Asset, public GameObjectConditionInterface {
public:
    float MinHealth = 0;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionCond_CombatTargetHealth>& b);
};

// More health than MinHealth (strictly).
class ActionCond_Health : public eng::Asset, public GameObjectConditionInterface {
public:
    float MinHealth = 0;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionCond_Health>& b);
};

class HasHealthBetween : public eng::Asset, public GameObjectConditionInterface {
public:
    bool Percentage = true;
    float Min = 0;
    float Max = 100;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<HasHealthBetween>& b);
};

class IsDead : public eng::Asset, public GameObjectConditionInterface {
public:
    bool IsValid(GameObjectContext context) override;
};

// The tagged target is found once and kept in the asset, so every user of this asset measures
// against the same object until it is gone.
class ActionCond_IsTargetWithinDistance : public eng::Asset, public GameObjectConditionInterface {
public:
    std::string TargetTag = "Player";
    float MinDistance = 1;
    float MaxDistance = 1;
    eng::Ref<eng::Object> target;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionCond_IsTargetWithinDistance>& b);
};

// Both add an empty tags component to an object that has none.
class HasCharacterTag : public eng::Asset, public GameObjectConditionInterface {
public:
    eng::AssetRef<CharacterTag> Tag;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<HasCharacterTag>& b);
};

class DoesNotHaveCharacterTag : public eng::Asset, public GameObjectConditionInterface {
public:
    eng::AssetRef<CharacterTag> Tag;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<DoesNotHaveCharacterTag>& b);
};

class HasEnemyState : public eng::Asset, public GameObjectConditionInterface {
public:
    eng::AssetRef<EnemyStateTag> State;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<HasEnemyState>& b);
};

class HasPlayerState : public eng::Asset, public GameObjectConditionInterface {
public:
    eng::AssetRef<PlayerState> State;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<HasPlayerState>& b);
};

// Composites evaluate left to right and stop as soon as the answer is known. A reference that
// is absent or not a combat condition counts as false.
class AndCondition : public eng::Asset, public CombatConditionInterface {
public:
    InterfaceRef<CombatConditionInterface> ConditionA, ConditionB;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<AndCondition>& b);
};

class AndNotCondition : public eng::Asset, public CombatConditionInterface {
public:
    InterfaceRef<CombatConditionInterface> ConditionA, ConditionB;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<AndNotCondition>& b);
};

class OrCondition : public eng::Asset, public CombatConditionInterface {
public:
    InterfaceRef<CombatConditionInterface> ConditionA, ConditionB;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<OrCondition>& b);
};

// A fresh draw in [0, 1] from the engine's random source on every test.
class PassesRandomRoll : public eng::Asset, public CombatConditionInterface {
public:
    float Chance = 1;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<PassesRandomRoll>& b);
};

class HasAttackTag : public eng::Asset, public CombatConditionInterface {
public:
    eng::AssetRef<qs::AttackTag> AttackTag;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<HasAttackTag>& b);
};

class DoesNotHaveAttackTag : public eng::Asset, public CombatConditionInterface {
public:
    eng::AssetRef<qs::AttackTag> AttackTag;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<DoesNotHaveAttackTag>& b);
};

class HasAnyAttackTag : public eng::Asset, public CombatConditionInterface {
public:
    std::vector<eng::AssetRef<qs::AttackTag>> AttackTags;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<HasAnyAttackTag>& b);
};

class DoesNotHaveAnyAttackTag : public eng::Asset, public CombatConditionInterface {
public:
    std::vector<eng::AssetRef<qs::AttackTag>> AttackTags;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<DoesNotHaveAnyAttackTag>& b);
};

// Unset matches an attack made without parameters.
class IsUsingAttackParameters : public eng::Asset, public CombatConditionInterface {
public:
    eng::AssetRef<qs::AttackParameters> AttackParameters;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<IsUsingAttackParameters>& b);
};

class IsFacingLeft : public eng::Asset, public CombatConditionInterface {
public:
    bool IsValid(CombatContext context) override;
};

// Only the x axis counts.
class DistanceBetween : public eng::Asset, public CombatConditionInterface {
public:
    float MinDistance = 0;
    float MaxDistance = 10;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<DistanceBetween>& b);
};

// A contact (or reaction) asks about itself; an attack about any of its contacts.
class VestChargeUsed : public eng::Asset, public CombatConditionInterface {
public:
    bool IsValid(CombatContext context) override;
};

class ConditionOnAttacker : public eng::Asset, public CombatConditionInterface {
public:
    InterfaceRef<GameObjectConditionInterface> Condition;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<ConditionOnAttacker>& b);
};

class ConditionOnVictim : public eng::Asset, public CombatConditionInterface {
public:
    InterfaceRef<GameObjectConditionInterface> Condition;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<ConditionOnVictim>& b);
};

// Asks the campaign progress whether a level is unlocked; a negative index asks about the level
// above it (district -1: the city). Uncloked false asks whether it is still locked.
class ActionCond_LevelUnlocked : public eng::Asset, public GameObjectConditionInterface {
public:
    bool Uncloked = true;
    int CityIndex = 0;
    int DistrictIndex = -1;
    int TowerIndex = -1;
    int FloorIndex = -1;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionCond_LevelUnlocked>& b);
};

// Endless mode opens once the campaign's first twenty minutes are done.
class ActionCond_EndlessUnlocked : public eng::Asset, public GameObjectConditionInterface {
public:
    bool Unlocked = false;
    bool IsValid(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionCond_EndlessUnlocked>& b);
};

// A tutorial stage is running now; without a tutorial manager there is none.
class IsTutorialActive : public eng::Asset, public CombatConditionInterface {
public:
    bool IsValid(CombatContext context) override;
};

// A marker designers place; it answers no test.
class ActionCond_IsNearLocation : public eng::Behaviour {};

}  // namespace qs

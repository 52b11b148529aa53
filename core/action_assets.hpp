#pragma once
// Authored actions over a scene object or a combat context: tags and states for a time, pauses,
// fighters' pushback, remembered targets, effects, child objects, the time scale.
//
// Actions that "park" yield WaitForFinish and undo their effect when resumed; actions that
// "hold" wait without end and undo in Finish. Both therefore last until the owner (the attack,
// reaction or state that scheduled them) finishes all its actions.
#include <string>

#include "combat/interface_ref.hpp"
#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterTag;
class CombatTargetName;
class EffectTag;
class PlayerState;

// Runs a scene-object action on the attack's attacker (or on the victim), passing each wait of
// the inner run through unchanged, so an inner park parks this run too.
class ActionOnAttacker : public eng::Asset, public CombatActionInterface {
public:
    InterfaceRef<GameObjectActionInterface> Action;
    ActionRoutine Run(CombatContext context) override;
    void Finish(CombatContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<ActionOnAttacker>& b);
};

class ActionOnVictim : public eng::Asset, public CombatActionInterface {
public:
    InterfaceRef<GameObjectActionInterface> Action;
    ActionRoutine Run(CombatContext context) override;
    void Finish(CombatContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<ActionOnVictim>& b);
};

class ActionPlayEffectTag : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<EffectTag> Tag;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionPlayEffectTag>& b);
};

// Slomo false ends slow motion by writing the engine's time scale directly, until the time
// arbiter next writes it. Slomo true does nothing.
class ActionToggleSlomo : public eng::Asset, public GameObjectActionInterface {
public:
    bool Slomo = false;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionToggleSlomo>& b);
};

// A missing child does nothing beyond one warning naming the path.
class ActivateChildGameObject : public eng::Asset, public GameObjectActionInterface {
public:
    std::string ChildName;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActivateChildGameObject>& b);
};

class DeactivateChildGameObject : public eng::Asset, public GameObjectActionInterface {
public:
    std::string ChildName;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<DeactivateChildGameObject>& b);
};

// Adds the tag once and ends after one frame; with Temporarily its Finish takes it off again.
class AddCharacterTag : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<CharacterTag> Tag;
    bool Temporarily = false;
    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<AddCharacterTag>& b);
};

class RemoveCharacterTag : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<CharacterTag> Tag;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<RemoveCharacterTag>& b);
};

// With Temporarily it holds and its Finish resets the player's state.
class ChangePlayerState : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<PlayerState> NewPlayerState;
    bool Temporarily = false;
    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<ChangePlayerState>& b);
};

// Sets the player block's enabled state; with Temporarily it parks and puts the earlier state
// back when resumed.
class DisablePlayerBlock : public eng::Asset, public GameObjectActionInterface {
public:
    bool Temporarily = true;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<DisablePlayerBlock>& b);
};

class EnablePlayerBlock : public eng::Asset, public GameObjectActionInterface {
public:
    bool Temporarily = true;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<EnablePlayerBlock>& b);
};

// The position monitor leaves the object alone for Duration seconds (until Finish when 0).
class DisableEnemyPushback : public eng::Asset, public GameObjectActionInterface {
public:
    float Duration = 0;
    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<DisableEnemyPushback>& b);
};

// Pauses the object's combat animations for Duration and its strikes until Finish; needs both
// components, else ends at once.
class PauseAnimation : public eng::Asset, public GameObjectActionInterface {
public:
    float Duration = 0;
    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<PauseAnimation>& b);
};

// Pauses the combat animations of attacker and victim alike.
class PauseAnimations : public eng::Asset, public CombatActionInterface {
public:
    float Duration = 0;
    ActionRoutine Run(CombatContext context) override;
    void Finish(CombatContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<PauseAnimations>& b);
};

class RememberAttacker : public eng::Asset, public CombatActionInterface {
public:
    eng::AssetRef<CombatTargetName> TargetName;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<RememberAttacker>& b);
};

class RememberVictim : public eng::Asset, public CombatActionInterface {
public:
    eng::AssetRef<CombatTargetName> TargetName;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<RememberVictim>& b);
};

// The victim's entry is written first.
class RememberEachOther : public eng::Asset, public CombatActionInterface {
public:
    eng::AssetRef<CombatTargetName> TargetName;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<RememberEachOther>& b);
};

class ForgetTarget : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<CombatTargetName> TargetName;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ForgetTarget>& b);
};

class DestroyObject : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<DestroyObject>& b);
};

}  // namespace qs

QS_DECLARE_INTERFACE_REF(qs::GameObjectActionInterface)

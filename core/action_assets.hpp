#pragma once
// Authored actions over a scene object or a combat context: tags and states for a time, pauses,
// fighters' pushback, remembered targets, effects, child objects, the time scale.
//
// Actions that "park" yield WaitForFinish and undo their effect when resumed; actions that
// "hold" wait without end and undo in Finish. Both therefore last until the owner (the attack,
// reaction or state that scheduled them) finishes all its actions.
#include <string>
#include <vector>

#include "combat/interface_ref.hpp"
#include "core/action_interfaces.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/render/material.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterTag;
class EnemyStateTag;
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

// With Temporarily it holds and its Finish resets the enemy's state.
class ChangeEnemyState : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<EnemyStateTag> NewEnemyState;
    bool Temporarily = false;
    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<ChangeEnemyState>& b);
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
};

class DeathEffectOnVictim : public eng::Asset, public CombatActionInterface {
public:
    ActionRoutine Run(CombatContext context) override;
};

// Starts the fade-out of whatever fades the character; nothing when nothing does.
class FadeCharacter : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

// ---- materials ----

// Fades a float property of shared materials from one value to another over 0.1 s, stepping
// on fixed steps. Every user of those materials sees the change; the assets change in memory
// only, never on disk.
class ActionChangeGlobalMaterialProperty : public eng::Asset, public GameObjectActionInterface {
public:
    static constexpr float kFadeLength = 0.1f;
    float ValueToChangeFrom = 0;
    float ValueToChangeTo = 0;
    std::string MaterialPropertyName;
    std::vector<eng::AssetRef<eng::Material>> Materials;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ActionChangeGlobalMaterialProperty>& b);
};

// Colours the object's renderer's own materials at once (the main colour when no property is
// named), then lasts one fixed step.
class ChangeRendererMaterialsColour : public eng::Asset, public GameObjectActionInterface {
public:
    eng::Color ChangeToColour = eng::Color::white();
    std::string MaterialPropertyName;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<ChangeRendererMaterialsColour>& b);
};

// ---- the level ----

// Revives the player (found by the "Player" tag) and lets go of the level's cinematic token;
// stops the enemies attacking whether or not there was a player.
class ActionLevelAttemptRevive : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

class ActionLevelComplete : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

class ActionLevelFailDied : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

class ActionLevelFailTimeOut : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

// Opens a skill-evade window of the acting (attacking) character against the player.
class OpenSkillEvadeWindow : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

// ---- moving by clips ----

// Turns the character towards Location and plays MoveAnim until it is within
// MinDistanceToMove (tested each fixed step), then IdleAnim. The clip does the moving. With
// MaxDistanceToMove not above the minimum, it plays idle at once and ends.
class ActionMoveToLocation : public eng::Asset, public GameObjectActionInterface {
public:
    int MoveAnimLayer = 0;  // not read: both clips play on layer 0
    AnimData MoveAnim;
    AnimData IdleAnim;
    eng::Vec3 Location{};
    float MinDistanceToMove = 0;
    float MaxDistanceToMove = 0;

    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext context, bool interrupted) override;
    // Where this run heads for: the base keeps Location.
    virtual eng::Vec3 UpdateLocation(eng::Object& self, eng::Vec3 location) { return location; }

    static void describe(eng::TypeBuilder<ActionMoveToLocation>& b);

protected:
    ActionRoutine Move(GameObjectContext context, eng::Vec3 location);
};

// Heads for the first object tagged TargetTag, as it stands when the run starts. The target and
// its position belong to the run, so one asset can drive many characters at once.
class ActionMoveToTarget : public ActionMoveToLocation {
public:
    std::string TargetTag = "Player";

    eng::Vec3 UpdateLocation(eng::Object& self, eng::Vec3 location) override;
    static void describe(eng::TypeBuilder<ActionMoveToTarget>& b);
};

// ---- a projectile launcher's callbacks ----

class NotifyProjectileCompletedAttack : public eng::Asset, public ProjectileLauncherActionInterface {
public:
    ActionRoutine Run(ProjectileLauncherContextPtr context) override;
};

class NotifyProjectileReadyToLaunch : public eng::Asset, public ProjectileLauncherActionInterface {
public:
    ActionRoutine Run(ProjectileLauncherContextPtr context) override;
};

class NotifyProjectileLauncherFinished : public eng::Asset, public ProjectileLauncherActionInterface {
public:
    ActionRoutine Run(ProjectileLauncherContextPtr context) override;
};

class ReleaseProjectile : public eng::Asset, public ProjectileLauncherActionInterface {
public:
    ActionRoutine Run(ProjectileLauncherContextPtr context) override;
};

class SpawnProjectile : public eng::Asset, public ProjectileLauncherActionInterface {
public:
    ActionRoutine Run(ProjectileLauncherContextPtr context) override;
};

class DestroyProjectile : public eng::Asset, public ProjectileLauncherActionInterface {
public:
    ActionRoutine Run(ProjectileLauncherContextPtr context) override;
};

// ---- spawning ----

// Makes a copy of spawnPrefab at the location object, else at the first object tagged
// spawnLocationObjectTag, else at the origin; destroys it after destroySpawnPrefabTime seconds
// unless that is negative.
class SpawnPrefab : public eng::Behaviour {
public:
    eng::TemplateRef spawnPrefab;
    eng::Ref<eng::Object> spawnLocationObject;
    std::string spawnLocationObjectTag;
    bool spawnOnStart = false;
    bool spawnOnClick = false;
    float destroySpawnPrefabTime = -1;
    eng::Ref<eng::Object> spawnedObject;

    void Spawn();
    void on_start() override;
    // Message "OnClick" from the UI toolkit.
    void OnClick();

    static void describe(eng::TypeBuilder<SpawnPrefab>& b);
};

}  // namespace qs

QS_DECLARE_INTERFACE_REF(qs::GameObjectActionInterface)

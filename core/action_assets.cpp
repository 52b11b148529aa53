/*
 * Carries out the actions that combat, character, level and projectile assets describe. Each Run
 * returns an ActionRoutine that passes its waits to whoever steps it, and Finish, where an action
 * has one, closes or undoes what Run began. Actions without a time limit yield a wait that does
 * not end, so their undoing rests on the owner ending them. Objects can be destroyed during a
 * wait, so they are looked up again afterwards through their references. SpawnPrefab stands apart:
 * it is a component that copies a template on start or on a click.
 */
#include "core/action_assets.hpp"

#include <algorithm>
#include <memory>

#include "combat/character_position_monitor.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_animation.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_block.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "combat/skill_evade.hpp"
#include "core/effects_table.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile_launcher_context.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"

QS_DEFINE_INTERFACE_REF(qs::GameObjectActionInterface)

namespace qs {

namespace {

// A wait that never ends by itself: only the owner finishing all actions stops it.
eng::AnyWait Forever() { return eng::seconds(1e30); }

// Steps the inner routine and passes each of its waits on, so the owner waits exactly as if it ran
// the inner action directly. The action is held as a plain pointer and has to outlive this
// routine.
ActionRoutine RunInner(GameObjectActionInterface* action, eng::Ref<eng::Object> target) {
    ActionRoutine inner = action->Run(target);
    while (inner.Step()) co_yield inner.Current();
}

// Shared by the enable and disable actions. A temporary change holds until its wait ends and then
// restores the earlier state instead of flipping it: a block that was already off before a
// temporary disable stays off.
ActionRoutine SetBlock(GameObjectContext context, bool enable, bool temporarily) {
    eng::Object* o = context.get();
    if (!o) co_return;
    // Kept as a reference because the component can be destroyed while the routine waits.
    eng::Ref<PlayerBlock> block(RVExtensions::GetOrCreateComponent<PlayerBlock>(*o));
    if (!block.alive()) co_return;
    const bool was = block->enabled();
    block->set_enabled(enable);
    if (!temporarily) co_return;
    co_yield std::make_shared<WaitForFinish>();
    if (PlayerBlock* b = block.get()) b->set_enabled(was);
}

// Handles one object; the combat actions call it once for the attacker and once for the victim. A
// missing object or animation component is skipped.
void PauseBoth(eng::Object* o, bool paused) {
    if (!o) return;
    CombatAnimation* anim = o->get<CombatAnimation>();
    if (!anim) return;
    if (paused)
        anim->PauseAnimations();
    else
        anim->UnpauseAnimations();
}

// Stores whom under the given name on who. A null whom stores an empty reference, which is how
// ForgetTarget clears a slot.
void Remember(eng::Object* who, CombatTargetName* name, eng::Object* whom) {
    if (!who || !name) return;
    RVExtensions::GetOrCreateComponent<CombatTargets>(*who)->Set(*name, whom ? whom->ref() : eng::Ref<eng::Object>());
}

// Finds the child to switch. A missing child is logged, since the path set in the asset then does
// not fit the object; a missing context object is passed over silently.
eng::Object* Child(const GameObjectContext& context, const std::string& path) {
    eng::Object* o = context.get();
    if (!o) return nullptr;
    eng::Object* child = o->find_child(path);
    if (!child) eng::Log::warning("No child \"" + path + "\" to switch", o);
    return child;
}

}  // namespace

// Null when there is no context, when the context has no attack, or when the attacker no longer
// exists.
eng::Object* AttackerOf(const CombatContext& context) {
    CombatAttack* attack = context ? context->Attack() : nullptr;
    return attack ? attack->Attacker.get() : nullptr;
}

eng::Object* VictimOf(const CombatContext& context) { return context ? context->Victim().get() : nullptr; }

// Not a coroutine itself: the attacker is looked up when Run is called, and an empty routine is
// returned when there is no action or no attacker.
ActionRoutine ActionOnAttacker::Run(CombatContext context) {
    eng::Object* attacker = AttackerOf(context);
    if (!Action || !attacker) return {};
    return RunInner(Action.get(), attacker->ref());
}

// Looks the attacker up afresh; if it is gone by now, the inner action gets no Finish.
void ActionOnAttacker::Finish(CombatContext context, bool interrupted) {
    if (eng::Object* attacker = AttackerOf(context); attacker && Action) Action->Finish(attacker->ref(), interrupted);
}

void ActionOnAttacker::describe(eng::TypeBuilder<ActionOnAttacker>& b) { b.field("Action", &ActionOnAttacker::Action); }

ActionRoutine ActionOnVictim::Run(CombatContext context) {
    eng::Object* victim = VictimOf(context);
    if (!Action || !victim) return {};
    return RunInner(Action.get(), victim->ref());
}

// The inner action is finished with the victim found now, and is left alone when there is none.
void ActionOnVictim::Finish(CombatContext context, bool interrupted) {
    if (eng::Object* victim = VictimOf(context); victim && Action) Action->Finish(victim->ref(), interrupted);
}

void ActionOnVictim::describe(eng::TypeBuilder<ActionOnVictim>& b) { b.field("Action", &ActionOnVictim::Action); }

ActionRoutine ActionPlayEffectTag::Run(GameObjectContext context) {
    if (eng::Object* o = context.get())
        RVExtensions::GetOrCreateComponent<EffectsTableComponent>(*o)->PlayEffect(Tag.get());
    // Without any co_yield, this statement is what makes the function a coroutine; the routine
    // ends with nothing to wait for. The other instant actions here do the same.
    co_return;
}

void ActionPlayEffectTag::describe(eng::TypeBuilder<ActionPlayEffectTag>& b) {
    b.field("Tag", &ActionPlayEffectTag::Tag);
}

ActionRoutine ActionToggleSlomo::Run(GameObjectContext) {
    if (!Slomo) eng::Engine::current().clock().set_time_scale(1);
    co_return;
}

void ActionToggleSlomo::describe(eng::TypeBuilder<ActionToggleSlomo>& b) {
    b.field("Slomo", &ActionToggleSlomo::Slomo);
}

ActionRoutine ActivateChildGameObject::Run(GameObjectContext context) {
    if (eng::Object* child = Child(context, ChildName)) child->set_active(true);
    co_return;
}

void ActivateChildGameObject::describe(eng::TypeBuilder<ActivateChildGameObject>& b) {
    b.field("ChildName", &ActivateChildGameObject::ChildName);
}

ActionRoutine DeactivateChildGameObject::Run(GameObjectContext context) {
    if (eng::Object* child = Child(context, ChildName)) child->set_active(false);
    co_return;
}

void DeactivateChildGameObject::describe(eng::TypeBuilder<DeactivateChildGameObject>& b) {
    b.field("ChildName", &DeactivateChildGameObject::ChildName);
}

ActionRoutine AddCharacterTag::Run(GameObjectContext context) {
    if (eng::Object* o = context.get())
        RVExtensions::GetOrCreateComponent<CharacterTagsComponent>(*o)->AddTagUnique(Tag.get());
    // Yields once, so the routine is not over in the same step that added the tag.
    co_yield nullptr;
}

// A temporary tag is removed here and not after the yield in Run, so it stays for as long as the
// owner keeps the action going, whether that ends normally or by interruption.
void AddCharacterTag::Finish(GameObjectContext context, bool) {
    if (!Temporarily) return;
    if (eng::Object* o = context.get())
        RVExtensions::GetOrCreateComponent<CharacterTagsComponent>(*o)->RemoveTagAll(Tag.get());
}

void AddCharacterTag::describe(eng::TypeBuilder<AddCharacterTag>& b) {
    b.field("Tag", &AddCharacterTag::Tag).field("Temporarily", &AddCharacterTag::Temporarily);
}

ActionRoutine RemoveCharacterTag::Run(GameObjectContext context) {
    if (eng::Object* o = context.get())
        RVExtensions::GetOrCreateComponent<CharacterTagsComponent>(*o)->RemoveTagAll(Tag.get());
    co_yield nullptr;
}

void RemoveCharacterTag::describe(eng::TypeBuilder<RemoveCharacterTag>& b) { b.field("Tag", &RemoveCharacterTag::Tag); }

ActionRoutine ChangeEnemyState::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (EnemyController* enemy = o ? o->get<EnemyController>() : nullptr) enemy->ChangeState(NewEnemyState.get());
    // A temporary state has to keep the routine running; a lasting one lets it end here, and
    // Finish then leaves the new state in place.
    if (Temporarily) co_yield Forever();
}

void ChangeEnemyState::Finish(GameObjectContext context, bool) {
    if (!Temporarily) return;
    eng::Object* o = context.get();
    // The enemy returns to whatever ResetState chooses; the state it had before Run is not
    // recorded here.
    if (EnemyController* enemy = o ? o->get<EnemyController>() : nullptr) enemy->ResetState();
}

void ChangeEnemyState::describe(eng::TypeBuilder<ChangeEnemyState>& b) {
    b.field("NewEnemyState", &ChangeEnemyState::NewEnemyState).field("Temporarily", &ChangeEnemyState::Temporarily);
}

ActionRoutine ChangePlayerState::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (PlayerController* player = o ? o->get<PlayerController>() : nullptr) player->ChangeState(NewPlayerState.get());
    // As with the enemy state, the routine stays open so that Finish decides when the temporary
    // state ends.
    if (Temporarily) co_yield Forever();
}

void ChangePlayerState::Finish(GameObjectContext context, bool) {
    if (!Temporarily) return;
    eng::Object* o = context.get();
    if (PlayerController* player = o ? o->get<PlayerController>() : nullptr) player->ResetState();
}

void ChangePlayerState::describe(eng::TypeBuilder<ChangePlayerState>& b) {
    b.field("NewPlayerState", &ChangePlayerState::NewPlayerState).field("Temporarily", &ChangePlayerState::Temporarily);
}

// Temporarily is handed over by value, so a change to the asset during the wait does not affect a
// block change already under way.
ActionRoutine DisablePlayerBlock::Run(GameObjectContext context) { return SetBlock(context, false, Temporarily); }

void DisablePlayerBlock::describe(eng::TypeBuilder<DisablePlayerBlock>& b) {
    b.field("Temporarily", &DisablePlayerBlock::Temporarily);
}

ActionRoutine EnablePlayerBlock::Run(GameObjectContext context) { return SetBlock(context, true, Temporarily); }

void EnablePlayerBlock::describe(eng::TypeBuilder<EnablePlayerBlock>& b) {
    b.field("Temporarily", &EnablePlayerBlock::Temporarily);
}

ActionRoutine DisableEnemyPushback::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (!o) co_return;
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance()) monitor->AddIgnoreEnemy(o);
    // Zero or less means no time limit: the enemy stays ignored until Finish removes it.
    if (Duration <= 0) {
        co_yield Forever();
        co_return;
    }
    co_yield eng::seconds(Duration);
    // The monitor and the enemy are both fetched again after the wait; the enemy may be null by
    // then.
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance())
        monitor->RemoveIgnoreEnemy(context.get());
}

// Runs the same removal as the timed end of Run, so one enemy can be removed twice.
void DisableEnemyPushback::Finish(GameObjectContext context, bool) {
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance())
        monitor->RemoveIgnoreEnemy(context.get());
}

void DisableEnemyPushback::describe(eng::TypeBuilder<DisableEnemyPushback>& b) {
    b.field("Duration", &DisableEnemyPushback::Duration);
}

ActionRoutine PauseAnimation::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    CombatAnimation* anim = o ? o->get<CombatAnimation>() : nullptr;
    CombatStrikeController* strikes = o ? o->get<CombatStrikeController>() : nullptr;
    // Both components are required before anything is paused, and Finish makes the same test, so
    // an object with only one of them is left untouched.
    if (!anim || !strikes) co_return;
    anim->PauseAnimations();
    strikes->SetPaused(true);
    if (Duration <= 0) {
        co_yield Forever();
        co_return;
    }
    co_yield eng::seconds(Duration);
    PauseBoth(context.get(), false);
}

void PauseAnimation::Finish(GameObjectContext context, bool) {
    eng::Object* o = context.get();
    CombatAnimation* anim = o ? o->get<CombatAnimation>() : nullptr;
    CombatStrikeController* strikes = o ? o->get<CombatStrikeController>() : nullptr;
    if (!anim || !strikes) return;
    anim->UnpauseAnimations();
    // The strike pause set in Run is lifted here; the timed end of Run resumes only the
    // animations.
    strikes->SetPaused(false);
}

void PauseAnimation::describe(eng::TypeBuilder<PauseAnimation>& b) { b.field("Duration", &PauseAnimation::Duration); }

// Freezes both sides of a hit together. Either side may be missing, in which case the other is
// still paused.
ActionRoutine PauseAnimations::Run(CombatContext context) {
    PauseBoth(AttackerOf(context), true);
    PauseBoth(VictimOf(context), true);
    if (Duration <= 0) {
        co_yield Forever();
        co_return;
    }
    co_yield eng::seconds(Duration);
    // Both are looked up again, since either can have been destroyed while the pause lasted.
    PauseBoth(AttackerOf(context), false);
    PauseBoth(VictimOf(context), false);
}

// Also covers the pause without a time limit, where Run never gets to its own resume calls.
void PauseAnimations::Finish(CombatContext context, bool) {
    PauseBoth(AttackerOf(context), false);
    PauseBoth(VictimOf(context), false);
}

void PauseAnimations::describe(eng::TypeBuilder<PauseAnimations>& b) {
    b.field("Duration", &PauseAnimations::Duration);
}

ActionRoutine RememberAttacker::Run(CombatContext context) {
    // The victim is the one who remembers. If the attacker is gone, the victim's slot is
    // overwritten with an empty reference.
    if (eng::Object* victim = VictimOf(context)) Remember(victim, TargetName.get(), AttackerOf(context));
    co_return;
}

void RememberAttacker::describe(eng::TypeBuilder<RememberAttacker>& b) {
    b.field("TargetName", &RememberAttacker::TargetName);
}

ActionRoutine RememberVictim::Run(CombatContext context) {
    // Here the attacker remembers, so without an attacker nothing is written.
    if (eng::Object* victim = VictimOf(context)) Remember(AttackerOf(context), TargetName.get(), victim);
    co_return;
}

void RememberVictim::describe(eng::TypeBuilder<RememberVictim>& b) {
    b.field("TargetName", &RememberVictim::TargetName);
}

ActionRoutine RememberEachOther::Run(CombatContext context) {
    // Without a victim neither side is touched. Without an attacker the victim's slot is emptied
    // and the second call does nothing.
    if (eng::Object* victim = VictimOf(context)) {
        Remember(victim, TargetName.get(), AttackerOf(context));
        Remember(AttackerOf(context), TargetName.get(), victim);
    }
    co_return;
}

void RememberEachOther::describe(eng::TypeBuilder<RememberEachOther>& b) {
    b.field("TargetName", &RememberEachOther::TargetName);
}

ActionRoutine ForgetTarget::Run(GameObjectContext context) {
    // The slot is overwritten, not removed, and an object that had no CombatTargets component is
    // given one on the way.
    Remember(context.get(), TargetName.get(), nullptr);
    co_return;
}

void ForgetTarget::describe(eng::TypeBuilder<ForgetTarget>& b) { b.field("TargetName", &ForgetTarget::TargetName); }

ActionRoutine DestroyObject::Run(GameObjectContext context) {
    if (eng::Object* o = context.get()) o->world().destroy(o);
    co_return;
}

ActionRoutine DeathEffectOnVictim::Run(CombatContext context) {
    eng::Object* victim = VictimOf(context);
    // A victim can only come from a context, so the context is not null once the effects are
    // found.
    if (CombatDeathEffects* effects = victim ? victim->get<CombatDeathEffects>() : nullptr)
        effects->PlayDeathVO(context->Attack());
    co_return;
}

ActionRoutine FadeCharacter::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (FadeCharacterInterface* fade = o ? o->get_interface<FadeCharacterInterface>() : nullptr) fade->StartFadeOut();
    co_return;
}

ActionRoutine ActionChangeGlobalMaterialProperty::Run(GameObjectContext) {
    if (Materials.empty() || MaterialPropertyName.empty()) co_return;
    // The settings are copied into the coroutine, so a fade already running keeps its values if
    // the asset changes meanwhile.
    const std::string property = MaterialPropertyName;
    const std::vector<eng::AssetRef<eng::Material>> materials = Materials;
    const float from = ValueToChangeFrom;
    const float to = ValueToChangeTo;
    float elapsed = 0;
    for (;;) {
        // Time is added before the first write, so the fade starts one delta past
        // ValueToChangeFrom.
        elapsed += eng::Engine::current().clock().delta();
        // Clamped so that a long step cannot overshoot. From 0 to 2, half of kFadeLength gives t =
        // 0.5 and a value of 1.
        const float t = std::clamp(elapsed / kFadeLength, 0.0f, 1.0f);
        for (const auto& m : materials)
            if (eng::Material* material = m.get()) material->set_float(property, from + (to - from) * t);
        co_yield eng::fixed_step();
        if (t >= 1) {
            // Writes the target itself once more, because from + (to - from) can differ from it by
            // rounding.
            for (const auto& m : materials)
                if (eng::Material* material = m.get()) material->set_float(property, to);
            co_return;
        }
    }
}

void ActionChangeGlobalMaterialProperty::describe(eng::TypeBuilder<ActionChangeGlobalMaterialProperty>& b) {
    b.field("ValueToChangeFrom", &ActionChangeGlobalMaterialProperty::ValueToChangeFrom)
        .field("ValueToChangeTo", &ActionChangeGlobalMaterialProperty::ValueToChangeTo)
        .field("MaterialPropertyName", &ActionChangeGlobalMaterialProperty::MaterialPropertyName)
        .field("Materials", &ActionChangeGlobalMaterialProperty::Materials);
}

ActionRoutine ChangeRendererMaterialsColour::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (eng::Renderer* renderer = o ? o->get<eng::Renderer>() : nullptr) {
        for (eng::Material* material : renderer->materials()) {
            if (!material) continue;
            // An empty property name means the material's default colour.
            if (MaterialPropertyName.empty())
                material->set_color(ChangeToColour);
            else
                material->set_color(MaterialPropertyName, ChangeToColour);
        }
    }
    co_yield eng::fixed_step();
}

void ChangeRendererMaterialsColour::describe(eng::TypeBuilder<ChangeRendererMaterialsColour>& b) {
    b.field("ChangeToColour", &ChangeRendererMaterialsColour::ChangeToColour)
        .field("MaterialPropertyName", &ChangeRendererMaterialsColour::MaterialPropertyName);
}

namespace {

// Found by tag on every call, so it can be null when no tagged player is in the world.
eng::Object* Player() { return eng::Engine::current().world().find_with_tag("Player"); }

// Only a coordinator that exists is stopped: none is made for the purpose.
void StopEnemies() {
    if (AICoordinator* ai = eng::Engine::current().world().find_first<AICoordinator>(true))
        ai->StopAllEnemiesAttacking();
}

// Enemies are stopped even when there is no level manager to tell.
void FailLevel(bool timeRanOut) {
    if (LevelManager* level = LevelManager::InstanceIfExists()) level->LevelFailed(timeRanOut);
    StopEnemies();
}

}  // namespace

ActionRoutine ActionLevelAttemptRevive::Run(GameObjectContext) {
    // Revival and leaving cinematic mode need a player, though not a PlayerController for the
    // latter; the enemies are stopped in either case.
    if (eng::Object* player = Player()) {
        if (PlayerController* controller = player->get<PlayerController>()) controller->Revive();
        CinematicMode::Instance().SetCinematicMode(false, LevelManager::InstanceIfExists());
    }
    StopEnemies();
    co_return;
}

ActionRoutine ActionLevelComplete::Run(GameObjectContext) {
    if (LevelManager* level = LevelManager::InstanceIfExists()) level->LevelComplete();
    co_return;
}

ActionRoutine ActionLevelFailDied::Run(GameObjectContext) {
    // The flag tells a death from running out of time, for which ActionLevelFailTimeOut passes
    // true.
    FailLevel(false);
    co_return;
}

ActionRoutine ActionLevelFailTimeOut::Run(GameObjectContext) {
    FailLevel(true);
    co_return;
}

ActionRoutine OpenSkillEvadeWindow::Run(GameObjectContext context) {
    eng::Object* attacker = context.get();
    eng::Object* player = Player();
    // The object running the action is the attacker and the player is found by tag; the order of
    // the arguments keeps these roles apart.
    if (attacker && player) SkillEvade::OpenOn(*attacker, *player);
    co_return;
}

ActionRoutine ActionMoveToLocation::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (!o) return {};
    // The destination is settled once, before the routine starts, so a target that moves later is
    // not followed. Move uses the object without a test of its own and relies on the check above.
    return Move(context, UpdateLocation(*o, Location));
}

// Turns the body, starts an animation and watches the distance. It never sets a position, so the
// movement itself has to come from elsewhere.
ActionRoutine ActionMoveToLocation::Move(GameObjectContext context, eng::Vec3 location) {
    eng::Object* o = context.get();
    MovementController* mover = o->get<MovementController>();
    eng::Object& body = mover ? mover->object() : *o;
    eng::Vec3 offset = location - body.position();
    const float length = offset.length();
    // An offset of almost no length gives a zero direction, which avoids a division by zero.
    eng::Vec3 direction = length <= 0.00001f ? eng::Vec3{} : offset * (1.0f / length);
    // Flattened so the body turns only about the vertical axis; a destination straight above or
    // below leaves the rotation as it is.
    direction.y = 0;
    if (direction.length() > 0) body.set_rotation(eng::Quat::look_rotation(direction));

    const float minSq = MinDistanceToMove * MinDistanceToMove;
    const float maxSq = MaxDistanceToMove * MaxDistanceToMove;
    // MaxDistanceToMove serves only as this switch: at or below the minimum it turns moving off.
    // With 1 and 5, a destination 8 away is still approached.
    const bool moves = maxSq > minSq;
    // Compared as squares to save a root, and with height included, unlike the facing. With a
    // minimum of 2, an offset of (3, 0, 4) gives 25 against 4, so the move animation plays.
    float distSq = eng::dot(offset, offset);
    const AnimData& first = distSq >= minSq && moves ? MoveAnim : IdleAnim;
    RVExtensions::PlayAnimation(o, first.Anim.get(), 0, first.BlendTime, PlayMode::StopSameLayer, false);
    // The reference is bound to one of the two members, so comparing addresses tells which was
    // chosen. Idle means there is nothing to approach.
    if (&first == &IdleAnim) co_return;

    const eng::Ref<eng::Object> bodyRef = body.ref();
    for (;;) {
        // The distance was measured before the last wait, so arrival shows one fixed step later.
        if (distSq < minSq || !moves) {
            if (eng::Object* self = context.get())
                RVExtensions::PlayAnimation(self, IdleAnim.Anim.get(), 0, IdleAnim.BlendTime, PlayMode::StopSameLayer,
                                            false);
            co_return;
        }
        eng::Object* b = bodyRef.get();
        // The body was destroyed during the wait, and the routine ends without an idle animation.
        if (!b) co_return;
        const eng::Vec3 d = location - b->position();
        distSq = eng::dot(d, d);
        co_yield eng::fixed_step();
    }
}

// Puts the character back to idle when a move is cut short; after a normal arrival it asks for the
// same animation again.
void ActionMoveToLocation::Finish(GameObjectContext context, bool) {
    if (eng::Object* o = context.get())
        RVExtensions::PlayAnimation(o, IdleAnim.Anim.get(), 0, IdleAnim.BlendTime, PlayMode::StopSameLayer, false);
}

void ActionMoveToLocation::describe(eng::TypeBuilder<ActionMoveToLocation>& b) {
    b.field("MoveAnimLayer", &ActionMoveToLocation::MoveAnimLayer)
        .field("MoveAnim", &ActionMoveToLocation::MoveAnim)
        .field("IdleAnim", &ActionMoveToLocation::IdleAnim)
        .field("Location", &ActionMoveToLocation::Location)
        .field("MinDistanceToMove", &ActionMoveToLocation::MinDistanceToMove)
        .field("MaxDistanceToMove", &ActionMoveToLocation::MaxDistanceToMove);
}

eng::Vec3 ActionMoveToTarget::UpdateLocation(eng::Object& self, eng::Vec3 location) {
    eng::Object* target = self.world().find_with_tag(TargetTag);
    // Without a tagged object the Location set in the asset is the fallback.
    return target ? target->position() : location;
}

void ActionMoveToTarget::describe(eng::TypeBuilder<ActionMoveToTarget>& b) {
    // The base fields are described too, so Location and the distances can be set on this action
    // as well.
    b.template base<ActionMoveToLocation>().field("TargetTag", &ActionMoveToTarget::TargetTag);
}

// Like the five projectile actions after it, this passes one call to the launcher context and does
// nothing without one.
ActionRoutine NotifyProjectileCompletedAttack::Run(ProjectileLauncherContextPtr context) {
    if (context) context->FinishedProjectileAttack();
    co_return;
}

ActionRoutine NotifyProjectileReadyToLaunch::Run(ProjectileLauncherContextPtr context) {
    if (context) context->FinishedReloading();
    co_return;
}

ActionRoutine NotifyProjectileLauncherFinished::Run(ProjectileLauncherContextPtr context) {
    if (context) context->FinishedReloadFail();
    co_return;
}

ActionRoutine ReleaseProjectile::Run(ProjectileLauncherContextPtr context) {
    if (context) context->ReleaseProjectile();
    co_return;
}

ActionRoutine SpawnProjectile::Run(ProjectileLauncherContextPtr context) {
    if (context) context->SpawnProjectile();
    co_return;
}

ActionRoutine DestroyProjectile::Run(ProjectileLauncherContextPtr context) {
    if (context) context->DestroyProjectile();
    co_return;
}

void SpawnPrefab::Spawn() {
    if (!spawnPrefab) return;
    eng::World& world = object().world();
    eng::Object* copy = nullptr;
    // The place is chosen in order: the given object, then an object with the given tag, then the
    // origin. The tag is looked up only if the world declares it.
    if (eng::Object* at = spawnLocationObject.get()) {
        copy = eng::instantiate(world, *spawnPrefab, at->position(), at->rotation());
    } else if (!spawnLocationObjectTag.empty() && world.is_tag_declared(spawnLocationObjectTag)) {
        if (eng::Object* tagged = world.find_with_tag(spawnLocationObjectTag))
            copy = eng::instantiate(world, *spawnPrefab, tagged->position(), tagged->rotation());
    }
    if (!copy) copy = eng::instantiate(world, *spawnPrefab, eng::Vec3{}, eng::Quat{});
    // Holds the latest copy only; earlier copies stay in the world but are no longer referred to
    // here.
    spawnedObject = copy ? copy->ref() : eng::Ref<eng::Object>();
    // A negative time keeps the copy; zero or more schedules its destruction after that delay.
    if (copy && destroySpawnPrefabTime >= 0) world.destroy(copy, destroySpawnPrefabTime);
}

void SpawnPrefab::on_start() {
    if (spawnOnStart) Spawn();
}

void SpawnPrefab::OnClick() {
    // OnClick is exposed by name and can be called from outside, so it tests for a disabled
    // component itself.
    if (enabled() && spawnOnClick) Spawn();
}

void SpawnPrefab::describe(eng::TypeBuilder<SpawnPrefab>& b) {
    b.field("spawnPrefab", &SpawnPrefab::spawnPrefab)
        .field("spawnLocationObject", &SpawnPrefab::spawnLocationObject)
        .field("spawnLocationObjectTag", &SpawnPrefab::spawnLocationObjectTag)
        .field("spawnOnStart", &SpawnPrefab::spawnOnStart)
        .field("spawnOnClick", &SpawnPrefab::spawnOnClick)
        .field("destroySpawnPrefabTime", &SpawnPrefab::destroySpawnPrefabTime)
        .field("spawnedObject", &SpawnPrefab::spawnedObject)
        .method("OnClick", &SpawnPrefab::OnClick);
}

}  // namespace qs

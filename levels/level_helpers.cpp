/*
 * Gives scene objects small behaviours driven by engine callbacks: delays are polled in on_update,
 * level events and scene loads are subscribed to in on_start and dropped in on_destroy, and a prop
 * acts when its volume is entered. The component types are independent of one another and reach
 * the game through the level manager, the world or their own object. The walking component pairs a
 * routine, which turns the character and starts the walk clip, with a physics-step check, which
 * decides when to stop.
 */
#include "levels/level_helpers.hpp"

#include "combat/character_body.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_effects.hpp"
#include "core/rv_extensions.hpp"
#include "core/rv_maths.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "engine/physics/physics.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_types.hpp"
#include "levels/play_cinematic_shot.hpp"

namespace qs {

// ---- pause button

namespace {
struct PauseButtonState {
    bool pauseNeeded = true;
};
}  // namespace

bool& Pause::PauseNeeded() { return eng::engine_local<PauseButtonState>().pauseNeeded; }

// SetPaused reads the flag before it flips: after on_start the first call passes true and pauses,
// the second passes false and resumes.
void Pause::Trigger() {
    if (LevelManager* manager = LevelManager::Instance()) manager->SetPaused(PauseNeeded());
    PauseNeeded() = !PauseNeeded();
    delay.Reset();
}

void Pause::on_start() {
    delay.Reset();
    PauseNeeded() = true;
}

void Pause::on_update() {
    if (delay.IsTriggered()) Trigger();
}

// Restored here as well as in on_start, so a scene left while paused does not hand on a flag that
// makes the next press resume.
void Pause::on_destroy() { PauseNeeded() = true; }

void Pause::describe(eng::TypeBuilder<Pause>& b) { b.field("delay", &Pause::delay).method("OnClick", &Pause::OnClick); }

// ---- game mode buttons

void SwitchGameMode::SwitchToStoryMode() {
    if (LevelManager* manager = LevelManager::Instance()) manager->SetCurrentGameMode(Mode::Story);
}

void SwitchGameMode::SwitchToArcadeMode() {
    if (LevelManager* manager = LevelManager::Instance()) manager->SetCurrentGameMode(Mode::Arcade);
}

void SwitchGameMode::describe(eng::TypeBuilder<SwitchGameMode>& b) {
    b.method("SwitchToStoryMode", &SwitchGameMode::SwitchToStoryMode)
        .method("SwitchToArcadeMode", &SwitchGameMode::SwitchToArcadeMode);
}

// ---- prop trigger

eng::Object* TriggerProp::TargetObject() {
    if (eng::Component* c = targetComponent.get()) return &c->object();
    if (eng::Object* o = target.get()) return o;
    return &object();
}

void TriggerProp::MakeEffect(const eng::Object& at) {
    if (const eng::Template* fx = fxObject.get()) eng::instantiate(world(), *fx, at.position(), at.rotation());
}

void TriggerProp::DoActivateTrigger() {
    // A call that arrives during an activation is dropped before it can use up a count.
    if (activating_) return;
    const int before = triggerCount--;
    // With a count of 3, before reads 3, 2 and then 1, so the third call acts; later calls see 0
    // and below and return. With repeatTrigger every call that gets here acts, whatever the count.
    if (before != 1 && !repeatTrigger) return;

    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(activating_);

    // Never null, since TargetObject falls back to the prop's own object; the cases below
    // therefore use it unchecked.
    eng::Object* o = TargetObject();
    switch (action) {
        case Mode::Trigger: world().broadcast_message(o, "DoActivateTrigger"); break;
        case Mode::Replace:
            // Without a source the target stays where it is and no effect is made.
            if (const eng::Template* replacement = source.get()) {
                eng::instantiate(world(), *replacement, o->position(), o->rotation());
                world().destroy(o);
                MakeEffect(*o);
            }
            break;
        case Mode::Activate: o->set_active(true); break;
        case Mode::Enable:
            // Works on the component itself and not on o: with only an object set, or a component
            // that is no Behaviour, the cast gives null and nothing is enabled.
            if (auto* behaviour = dynamic_cast<eng::Behaviour*>(targetComponent.get())) behaviour->set_enabled(true);
            break;
        case Mode::Animate:
            if (eng::Animation* animation = o->get<eng::Animation>()) animation->play();
            // Made even when the target has no Animation to play.
            MakeEffect(*o);
            break;
        case Mode::Deactivate:
            o->set_active(false);
            MakeEffect(*o);
            break;
    }
}

void TriggerProp::on_trigger_enter(eng::Collider& /*other*/) { DoActivateTrigger(); }

// The registered method name is the message the Trigger action broadcasts, so the two strings must
// stay equal for one prop to set off another.
void TriggerProp::describe(eng::TypeBuilder<TriggerProp>& b) {
    b.field("action", &TriggerProp::action)
        .field("target", &TriggerProp::target)
        .field("targetComponent", &TriggerProp::targetComponent)
        .field("source", &TriggerProp::source)
        .field("fxObject", &TriggerProp::fxObject)
        .field("triggerCount", &TriggerProp::triggerCount)
        .field("repeatTrigger", &TriggerProp::repeatTrigger)
        .method("DoActivateTrigger", &TriggerProp::DoActivateTrigger);
}

// ---- self-removing objects

void DestroyAfterLevelLoaded::on_start() {
    delay.Reset();
    // The handler holds a Ref instead of a bare this and checks it on each call, so a load
    // reported after the component has gone is ignored.
    const eng::Ref<DestroyAfterLevelLoaded> self(this);
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string& scene, eng::LoadMode) {
        if (DestroyAfterLevelLoaded* me = self.get()) me->OnSceneLoaded(scene);
    });
}

void DestroyAfterLevelLoaded::OnSceneLoaded(const std::string& scene) {
    // The load only starts the delay; the object is destroyed later from on_update, not inside the
    // engine's scene callback.
    if (!loadedLevelName.empty() && loadedLevelName == scene) delay.Set();
}

void DestroyAfterLevelLoaded::on_update() {
    if (delay.IsTriggered()) world().destroy(&object());
}

void DestroyAfterLevelLoaded::on_destroy() {
    // An id of 0 means nothing was registered, as when the object is destroyed before on_start
    // ran.
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void DestroyAfterLevelLoaded::describe(eng::TypeBuilder<DestroyAfterLevelLoaded>& b) {
    b.field("loadedLevelName", &DestroyAfterLevelLoaded::loadedLevelName)
        .field("delay", &DestroyAfterLevelLoaded::delay);
}

void DestroyOnWaveChange::on_start() {
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->OnSectionEnded.add(eng::Event<>::Handler::bind(this, &DestroyOnWaveChange::OnSectionEnded));
        subscribed_ = true;
    }
}

void DestroyOnWaveChange::OnSectionEnded() { world().destroy(&object()); }

void DestroyOnWaveChange::on_destroy() {
    // Without a subscription the manager is not even looked up. The handler is built anew from the
    // same object and method, so both must match those used in on_start for the removal to find
    // it.
    LevelManager* manager = subscribed_ ? LevelManager::InstanceIfExists() : nullptr;
    if (manager)
        manager->OnSectionEnded.remove(eng::Event<>::Handler::bind(this, &DestroyOnWaveChange::OnSectionEnded));
    subscribed_ = false;
}

// ---- end-of-level sound

void EndLevelEffects::on_start() {
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->LevelCleared.add(eng::Event<>::Handler::bind(this, &EndLevelEffects::OnLevelCleared));
        subscribed_ = true;
    }
}

void EndLevelEffects::OnLevelCleared() {
    // Looked up when the event arrives, so the effects component may be added after on_start.
    // Without it or a cue, the level clears silently.
    CombatEffects* effects = object().get<CombatEffects>();
    if (effects && EndLevelAudioCue) effects->PlayAudioCue(EndLevelAudioCue.get());
}

void EndLevelEffects::on_destroy() {
    // Follows the same rule as the wave-change component: remove only what was added, and only
    // from a manager that still exists.
    LevelManager* manager = subscribed_ ? LevelManager::InstanceIfExists() : nullptr;
    if (manager) manager->LevelCleared.remove(eng::Event<>::Handler::bind(this, &EndLevelEffects::OnLevelCleared));
    subscribed_ = false;
}

void EndLevelEffects::describe(eng::TypeBuilder<EndLevelEffects>& b) {
    b.field("EndLevelAudioCue", &EndLevelEffects::EndLevelAudioCue);
}

// ---- walking to a position

void AutoMovement::on_start() {
    // References set in the scene win; only empty ones are filled from this object.
    if (!facing) facing = eng::Ref<CharacterFacing>(object().get<CharacterFacing>());
    if (!tagComp) tagComp = eng::Ref<CharacterTagsComponent>(object().get<CharacterTagsComponent>());
}

void AutoMovement::PlayMovementClip(eng::AnimationClip* clip) {
    RVExtensions::PlayAnimation(&object(), clip, int(AnimationLayer::DefaultMovement), AnimBlendTime,
                                PlayMode::StopSameLayer, false);
}

void AutoMovement::StartMove(float stopAtX, MoveDoneDelegate done) {
    // Callback, tag, stopX and the routine's handle must all be in place before the check at the
    // end, because that check may run StopMove within this call. Starting at x 5 with a stop at 4,
    // it does.
    moveDone = std::move(done);
    CharacterTagsComponent* tags = tagComp.get();
    if (AutoMovementTag && tags && !tags->HasTag(AutoMovementTag.get())) tags->AddTag(AutoMovementTag.get());
    stopX = stopAtX;
    move_ = start_routine(MoveRoutine());
    checking_ = true;
    // The first check runs now, as a check routine's first step would, so a character already
    // there stops inside this call.
    on_fixed_update();
}

eng::Routine AutoMovement::MoveRoutine() {
    const CharacterFacing* f = facing.get();
    if (f && f->CurrentFacing != Facing::Right) {
        // Without a turn clip there is no wait and the character snaps round. Rotation and facing
        // change only after the wait, so a move stopped halfway through the turn leaves both as
        // they were.
        eng::AnimationClip* turn = TurnAnim.get();
        PlayMovementClip(turn);
        if (turn) co_await eng::seconds(turn->length);
        object().set_rotation(RVMaths::Right());
        // Fetched again because the facing component may have gone during the wait.
        if (CharacterFacing* turned = facing.get()) turned->CurrentFacing = Facing::Right;
    }
    PlayMovementClip(MoveForwardAnim.get());
}

void AutoMovement::on_fixed_update() {
    // Reaching the stop exactly counts: with stopX at 12, 11.9 walks on and 12 stops. The check
    // also runs during the turn, not just the walk.
    if (!checking_ || object().position().x < stopX) return;
    checking_ = false;
    StopMove();
}

void AutoMovement::StopMove() {
    checking_ = false;
    stop_routine(move_);
    // The handler runs with IsMoving already false but the movement tag still on and the idle clip
    // not yet started.
    if (moveDone) moveDone();
    CharacterTagsComponent* tags = tagComp.get();
    if (AutoMovementTag && tags && tags->HasTag(AutoMovementTag.get())) tags->RemoveTag(AutoMovementTag.get());
    PlayMovementClip(IdleAnim.get());
}

void AutoMovement::describe(eng::TypeBuilder<AutoMovement>& b) {
    b.field("AutoMovementTag", &AutoMovement::AutoMovementTag)
        .field("AnimBlendTime", &AutoMovement::AnimBlendTime)
        .field("TurnAnim", &AutoMovement::TurnAnim)
        .field("MoveForwardAnim", &AutoMovement::MoveForwardAnim)
        .field("IdleAnim", &AutoMovement::IdleAnim)
        .field("facing", &AutoMovement::facing)
        .field("stopX", &AutoMovement::stopX)
        .field("tagComp", &AutoMovement::tagComp);
}

}  // namespace qs

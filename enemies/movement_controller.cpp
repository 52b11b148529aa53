#include "enemies/movement_controller.hpp"

#include <limits>
#include <memory>
#include <string>

#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {

constexpr float kNoUpperBoundSq = std::numeric_limits<float>::max();

bool WithinMoveBand(float distSq, float lowerSq, float upperSq) { return distSq >= lowerSq && distSq < upperSq; }

}  // namespace

void AnimData::describe(eng::TypeBuilder<AnimData>& b) {
    b.field("Anim", &AnimData::Anim).field("BlendTime", &AnimData::BlendTime);
}

// ---------------------------------------------------------------------------------------------
// Operations.

void MovementController::SetSafeZone(float min, float max) {
    minSafeZoneFromOpponent = min;
    maxSafeZoneFromOpponent = max;
    ConsiderMoving = true;
}

void MovementController::StartMoveCloseForAttack(eng::Delegate<void()> callback, float distance) {
    MoveCompleteCallback = std::move(callback);
    moveCloseForAttack = true;
    attackDistance = distance;
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Spawned, object().ref()));
}

void MovementController::StartBackOff(eng::Delegate<void()> callback) {
    MoveCompleteCallback = std::move(callback);
    backOffToFormation = true;
}

void MovementController::SetLanePositioning(const eng::Vec3& position) {
    LanePositioning = position;
    FixupLanePosition = true;
}

void MovementController::StartSpecialMoveAnimation(eng::AnimationClip* clip, float blendTime,
                                                   eng::Delegate<void()> callback) {
    if (!clip) return;
    cancel_invoke();
    AddDisabledToken();
    RVExtensions::PlayAnimation(&object(), clip, kMoveLayer, blendTime, PlayMode::StopSameLayer, false);
    if (!callback.empty()) SpecialMoveEndedCallback = std::move(callback);
    invoke("OnSpecialMoveEnded", clip->length);
}

void MovementController::StopSpecialMoveAnimation() {
    RemoveDisabledToken();
    StartIdleAnimation();
    cancel_invoke();
}

void MovementController::StartIdleAnimation() { PlayOnMoveLayer(IdleAnim); }

void MovementController::OnSpecialMoveEnded() {
    // A copy: whoever is called may hand the controller a new callback.
    const eng::Delegate<void()> callback = SpecialMoveEndedCallback;
    callback();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void MovementController::on_create() {
    Disabled = 0;
    FindOpponent();
}

void MovementController::on_enable() { StartDecisionRoutine(); }

void MovementController::on_start() {
    moveIntoFormation = true;
    // Each move clip has its animation state from the start, so that a move first made in the
    // middle of a fight costs the frame no allocation. The attack run's clip is added as the run
    // is prepared, under its own speed.
    if (eng::Animation* animation = object().get<eng::Animation>())
        for (const AnimData* move :
             {&StepForwardAnim, &StepBackwardAnim, &BackoffToFormationAnim, &MoveIntoFormationAnim, &IdleAnim})
            if (eng::AnimationClip* clip = move->Anim.get(); clip && !animation->state(clip->display_name()))
                animation->add_clip(clip, std::string(clip->display_name()));
    RVExtensions::PlayAnimation(&object(), IdleAnim.Anim.get(), 0, IdleAnim.BlendTime, PlayMode::StopSameLayer, false);
    StartDecisionRoutine();
}

void MovementController::on_disable() {
    stop_all_routines();
    decisions_ = {};
    if (Disabled == 0) StartIdleAnimation();
}

void MovementController::on_late_update() {
    if (!FixupLanePosition) return;
    eng::Object& self = object();
    eng::Vec3 p = self.position();
    p.z = LanePositioning.z;
    self.set_position(p);
}

void MovementController::StartDecisionRoutine() {
    if (eng::routine_running(decisions_)) return;
    decisions_ = start_routine(DecideMoves());
}

// ---------------------------------------------------------------------------------------------
// Deciding and moving.

eng::Routine MovementController::DecideMoves() {
    for (;;) {
        if (!opponent.get()) FindOpponent();
        if (moveCloseForAttack) ConsiderMoving = true;
        if (Disabled > 0) ConsiderMoving = false;

        eng::Object* target = opponent.get();
        if (!target || !ConsiderMoving) {
            RaiseMoveComplete();
            co_await eng::next_frame();
            continue;
        }

        const float distSq = (object().position() - target->position()).sqr_length();
        if (moveCloseForAttack) {
            const float reach = attackDistance + CombatRangeMaxOffset;
            const float lower = attackDistance - MoveOffset;
            if (distSq < reach * reach) {
                // Close enough to strike: the behaviour decides when.
            } else if (MinDistanceForAttackMove > 0 &&
                       distSq < (MinDistanceForAttackMove + reach) * (MinDistanceForAttackMove + reach)) {
                co_await MoveWithin(lower * lower, kNoUpperBoundSq, &StepForwardAnim);
            } else {
                PrepareAttackRun();
                co_await MoveWithin(lower * lower, kNoUpperBoundSq, &MoveIntoAttackAnim);
            }
        } else if (distSq < minSafeZoneFromOpponent * minSafeZoneFromOpponent) {
            const float upper = minSafeZoneFromOpponent + MoveOffset;
            co_await MoveWithin(0, upper * upper, backOffToFormation ? &BackoffToFormationAnim : &StepBackwardAnim);
        } else if (distSq < maxSafeZoneFromOpponent * maxSafeZoneFromOpponent) {
            ConsiderMoving = false;
            backOffToFormation = false;
            moveIntoFormation = false;
        } else {
            const float lower = maxSafeZoneFromOpponent - MoveOffset;
            co_await MoveWithin(lower * lower, kNoUpperBoundSq,
                                moveIntoFormation ? &MoveIntoFormationAnim : &StepForwardAnim);
        }
        co_await eng::next_frame();
    }
}

eng::Routine MovementController::MoveWithin(float lowerSq, float upperSq, const AnimData* anim) {
    eng::Object* target = opponent.get();
    if (!target) {
        EndMove();
        co_return;
    }
    moveLocation = target->position();
    FaceAlongX(moveLocation);
    float distSq = (object().position() - moveLocation).sqr_length();
    eng::AnimationClip* clip = anim->Anim.get();
    if (WithinMoveBand(distSq, lowerSq, upperSq) && clip) {
        PlayOnMoveLayer(*anim);
        const std::string_view name = clip->display_name();
        const eng::Ref<eng::Animation> animation(object().get<eng::Animation>());
        for (;;) {
            eng::Animation* a = animation.get();
            if (!WithinMoveBand(distSq, lowerSq, upperSq) || !a || !a->is_playing(name)) break;
            // The opponent went away: nothing moves without one.
            target = opponent.get();
            if (!target) break;
            moveLocation = target->position();
            distSq = (object().position() - moveLocation).sqr_length();
            co_await eng::next_frame();
        }
    }
    EndMove();
}

void MovementController::EndMove() {
    RaiseMoveComplete();
    StartIdleAnimation();
}

void MovementController::RaiseMoveComplete() {
    if (MoveCompleteCallback.empty()) return;
    // Forgotten before the call, so a callback the handler hands over in turn is kept.
    const eng::Delegate<void()> callback = std::move(MoveCompleteCallback);
    MoveCompleteCallback = {};
    callback();
}

void MovementController::FindOpponent() {
    eng::Object* found = world().find_with_tag(OpponentTag);
    opponent = found ? found->ref() : eng::Ref<eng::Object>();
}

void MovementController::FaceAlongX(const eng::Vec3& location) {
    eng::Object& self = object();
    const eng::Vec3 offset = location - self.position();
    const float length = offset.length();
    const float x = length < 0.00001f ? 0.0f : offset.x / length;
    // A zero direction has no look rotation: the enemy keeps the one it has.
    if (x == 0.0f) return;
    self.set_rotation(eng::Quat::look_rotation(eng::Vec3{x, 0, 0}));
}

void MovementController::PrepareAttackRun() {
    eng::AnimationClip* clip = MoveIntoAttackAnim.Anim.get();
    eng::Animation* animation = object().get<eng::Animation>();
    if (!clip || !animation) return;
    const std::string_view name = clip->display_name();
    eng::AnimationState* state = animation->state(name);
    if (!state) {
        animation->add_clip(clip, std::string(name));
        state = animation->state(name);
    }
    if (state) state->speed = CombatMoveSpeed;
}

void MovementController::PlayOnMoveLayer(const AnimData& anim) {
    RVExtensions::PlayAnimation(&object(), anim.Anim.get(), kMoveLayer, anim.BlendTime, PlayMode::StopSameLayer, false);
}

// ---------------------------------------------------------------------------------------------
void MovementController::describe(eng::TypeBuilder<MovementController>& b) {
    using M = MovementController;
    b.field("MoveAnimLayer", &M::MoveAnimLayer)
        .field("OpponentTag", &M::OpponentTag)
        .field("CombatRangeMaxOffset", &M::CombatRangeMaxOffset)
        .field("MoveOffset", &M::MoveOffset)
        .field("CombatMoveSpeed", &M::CombatMoveSpeed)
        .field("StepForwardAnim", &M::StepForwardAnim)
        .field("StepBackwardAnim", &M::StepBackwardAnim)
        .field("BackoffToFormationAnim", &M::BackoffToFormationAnim)
        .field("MoveIntoFormationAnim", &M::MoveIntoFormationAnim)
        .field("MoveIntoAttackAnim", &M::MoveIntoAttackAnim)
        .field("IdleAnim", &M::IdleAnim)
        .field("MinDistanceForAttackMove", &M::MinDistanceForAttackMove)
        .field("minSafeZoneFromOpponent", &M::minSafeZoneFromOpponent)
        .field("maxSafeZoneFromOpponent", &M::maxSafeZoneFromOpponent)
        .field("ConsiderMoving", &M::ConsiderMoving)
        .field("moveCloseForAttack", &M::moveCloseForAttack)
        .field("attackDistance", &M::attackDistance)
        .field("opponent", &M::opponent)
        .field("FixupLanePosition", &M::FixupLanePosition)
        .field("LanePositioning", &M::LanePositioning)
        .field("moveLocation", &M::moveLocation)
        .field("backOffToFormation", &M::backOffToFormation)
        .field("moveIntoFormation", &M::moveIntoFormation)
        .field("Disabled", &M::Disabled)
        .method("OnSpecialMoveEnded", &M::OnSpecialMoveEnded);
}

}  // namespace qs

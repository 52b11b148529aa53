/*
 * Ties static game events to the camera pipe and its effects. Each Create makes a trigger under a
 * shared_ptr, hooks it to the pipe's release with JoinRelease and then subscribes it with Join.
 * The handlers on the game events capture the trigger strongly, so those subscriptions keep it
 * alive after the caller drops its pointer. When the pipe is released, Leave removes the handlers
 * by key, which gives up those references.
 */
#include "levels/camera_triggers.hpp"

#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/world/engine.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/level_flow_boss_wave.hpp"

namespace qs {

namespace {
using CameraTriggerHandler = eng::Event<>::Handler;
using CameraTriggerTargetHandler = eng::Event<eng::Ref<eng::Object>>::Handler;
using CameraTriggerGunHandler = eng::Event<const SmartBombData*>::Handler;
// Slot 0 is the pipe's release; each trigger numbers its events from 1.
constexpr int kReleaseSlot = 0;
}  // namespace

// The trigger must already be owned by a shared_ptr: inside a constructor weak_from_this is empty,
// and the release would then find nobody to call. With a null pipe no release is joined, and the
// trigger stays subscribed until Leave is called directly.
void CameraEventTrigger::JoinRelease(const CameraTransformPipePtr& pipe) {
    if (!pipe) return;
    releasing_ = pipe;
    std::weak_ptr<CameraEventTrigger> weak = weak_from_this();
    // Captured weakly, unlike the game events' handlers, so the pipe itself does not keep the
    // trigger alive.
    pipe->Released.add(CameraTriggerHandler(Key(kReleaseSlot), [weak] {
        if (auto self = weak.lock()) self->Leave();
    }));
}

// Runs its body once. The flag is set before any handler is removed, so a nested or later call
// returns at once.
void CameraEventTrigger::Leave() {
    if (left_) return;
    left_ = true;
    // The handlers being removed may hold the last references to this trigger.
    auto keep = shared_from_this();
    // Without a current engine the game events are left untouched, but the pipe's release is still
    // removed below.
    if (eng::Engine::current_or_null()) LeaveEvents();
    // Removal goes by key, so the empty lambda only fills the handler's second argument.
    if (auto pipe = releasing_.lock()) pipe->Released.remove(CameraTriggerHandler(Key(kReleaseSlot), [] {}));
}

// ---- barricade

namespace {
enum BarricadeCameraSlot { kBarricadeStarted = 1, kBarricadeStopped };
}

BarricadeCameraTrigger::BarricadeCameraTrigger(CameraTransformPipePtr pipe, CameraTransformBasePtr barricadeCamera)
    : m_CameraPipe(pipe), m_BarricadeCamera(std::move(barricadeCamera)) {}

// Joining happens here and not in the constructor because shared_from_this works only once
// make_shared has returned.
std::shared_ptr<BarricadeCameraTrigger> BarricadeCameraTrigger::Create(CameraTransformPipePtr pipe,
                                                                       CameraTransformBasePtr barricadeCamera) {
    // The pipe is passed as a copy, not moved, because JoinRelease still needs it on the next
    // line.
    auto trigger = std::make_shared<BarricadeCameraTrigger>(pipe, std::move(barricadeCamera));
    trigger->JoinRelease(pipe);
    trigger->Join();
    return trigger;
}

// The strong self in both handlers forms the trigger's lifetime: it lasts at least until
// LeaveEvents removes them. The cast is needed because shared_from_this returns the base type.
void BarricadeCameraTrigger::Join() {
    auto self = std::static_pointer_cast<BarricadeCameraTrigger>(shared_from_this());
    BarricadeFlow::BarricadeFlowStarted().add(
        CameraTriggerHandler(Key(kBarricadeStarted), [self] { self->OnBarricadeFlowStarted(); }));
    BarricadeFlow::BarricadeFlowStopped().add(
        CameraTriggerHandler(Key(kBarricadeStopped), [self] { self->OnBarricadeFlowStopped(); }));
}

// Must name each slot that Join used. A slot forgotten here would leave a handler holding self,
// and the trigger would live on and keep reacting after its pipe is gone.
void BarricadeCameraTrigger::LeaveEvents() {
    BarricadeFlow::BarricadeFlowStarted().remove(CameraTriggerHandler(Key(kBarricadeStarted), [] {}));
    BarricadeFlow::BarricadeFlowStopped().remove(CameraTriggerHandler(Key(kBarricadeStopped), [] {}));
}

void BarricadeCameraTrigger::OnBarricadeFlowStarted() {
    auto pipe = m_CameraPipe.lock();
    if (!pipe) return;
    // Swapping in again would keep the barricade camera itself and lose the base it replaced.
    if (swapped_) {
        if (m_BarricadeCamera) m_BarricadeCamera->Start();
        return;
    }
    // With base A in the pipe and barricade camera B, the first start puts B in and keeps A.
    // Another start only restarts B, and the stop puts A back.
    m_OldCamera = pipe->ReplaceBase(m_BarricadeCamera);
    swapped_ = true;
}

// The flag, not m_OldCamera, tells whether a swap is in place, so a replaced base that was null is
// put back too.
void BarricadeCameraTrigger::OnBarricadeFlowStopped() {
    auto pipe = m_CameraPipe.lock();
    if (!pipe || !swapped_) return;
    pipe->ReplaceBase(std::move(m_OldCamera));
    // The explicit reset drops this trigger's hold on the old base whether or not ReplaceBase
    // actually moved from the pointer.
    m_OldCamera = nullptr;
    swapped_ = false;
}

// ---- smart bomb

namespace {
// Slots are offsets from the trigger's own address. A trigger at address 1000 uses 1000 for the
// release and 1001 to 1004 here, all inside its own object, so live triggers can reuse the same
// slot numbers without sharing a key.
enum SmartbombCameraSlot { kGunTriggered = 1, kBombRequested, kBombChangedSide, kBombEnded };
}

// Both effects are stored as weak pointers, so each handler has to lock them first. The parameters
// are a plain pointer and must outlive the trigger.
SmartbombCameraTrigger::SmartbombCameraTrigger(std::shared_ptr<CameraTrackingEffectController> tracking,
                                               std::shared_ptr<CameraPanToEnemyEffect> pan,
                                               const SmartbombCameraEffectsTriggerParameters* parameters)
    : m_Parameters(parameters), m_TrackingController(tracking), m_PanToEnemy(pan) {}

std::shared_ptr<SmartbombCameraTrigger> SmartbombCameraTrigger::Create(
    const CameraTransformPipePtr& pipe, std::shared_ptr<CameraTrackingEffectController> tracking,
    std::shared_ptr<CameraPanToEnemyEffect> pan, const SmartbombCameraEffectsTriggerParameters* parameters) {
    auto trigger = std::make_shared<SmartbombCameraTrigger>(std::move(tracking), std::move(pan), parameters);
    trigger->JoinRelease(pipe);
    trigger->Join();
    return trigger;
}

void SmartbombCameraTrigger::Join() {
    auto self = std::static_pointer_cast<SmartbombCameraTrigger>(shared_from_this());
    WeaponSelectionMode::Triggered().add(
        CameraTriggerGunHandler(Key(kGunTriggered), [self](const SmartBombData* d) { self->OnWeaponTriggered(d); }));
    SmartBombController::SmartBombRequested().add(CameraTriggerTargetHandler(
        Key(kBombRequested), [self](eng::Ref<eng::Object> t) { self->OnSmartBombRequested(t); }));
    SmartBombController::SmartbombChangeTargetSide().add(CameraTriggerTargetHandler(
        Key(kBombChangedSide), [self](eng::Ref<eng::Object> t) { self->OnChangeTargetSide(t); }));
    SmartBombController::SmartBombEnded().add(
        CameraTriggerHandler(Key(kBombEnded), [self] { self->OnSmartBombEnded(); }));
}

// The empty lambdas repeat each event's argument list because remove takes the same handler type
// as add.
void SmartbombCameraTrigger::LeaveEvents() {
    WeaponSelectionMode::Triggered().remove(CameraTriggerGunHandler(Key(kGunTriggered), [](const SmartBombData*) {}));
    SmartBombController::SmartBombRequested().remove(
        CameraTriggerTargetHandler(Key(kBombRequested), [](eng::Ref<eng::Object>) {}));
    SmartBombController::SmartbombChangeTargetSide().remove(
        CameraTriggerTargetHandler(Key(kBombChangedSide), [](eng::Ref<eng::Object>) {}));
    SmartBombController::SmartBombEnded().remove(CameraTriggerHandler(Key(kBombEnded), [] {}));
}

// The last match in list order wins, not the highest count, so entries need ascending
// ChangeSideCount. With entries 1 for A and 3 for B, a count of 0 gives the default, 2 gives A and
// 3 gives B; listed the other way round, 3 would give A. A matching entry with an empty reference
// yields null, not the default.
const CameraPanToEnemyEffectParameters* SmartbombCameraTrigger::ChoosePanParameters() const {
    if (!m_Parameters) return nullptr;
    const CameraPanToEnemyEffectParameters* chosen = m_Parameters->DefaultPanToEnemyParameters.get();
    for (const SmartbombCameraPanToEnemyData& entry : m_Parameters->PanToEnemyData)
        if (entry.ChangeSideCount <= changeSideCount) chosen = entry.PanToEnemyParameters.get();
    return chosen;
}

void SmartbombCameraTrigger::OnWeaponTriggered(const SmartBombData*) {
    auto tracking = m_TrackingController.lock();
    if (tracking && m_Parameters && m_Parameters->WeaponSelectionTrackingEffect)
        tracking->AddEffect(*m_Parameters->WeaponSelectionTrackingEffect);
}

void SmartbombCameraTrigger::OnSmartBombRequested(eng::Ref<eng::Object> firstTarget) {
    auto pan = m_PanToEnemy.lock();
    if (!pan) return;
    // Reset before ChoosePanParameters reads it, or the new bomb would start with the side count
    // of the one before.
    changeSideCount = 0;
    const CameraPanToEnemyEffectParameters* previous = pan->ReplaceParameters(ChoosePanParameters());
    // A second request before the end would save the bomb's own choice and lose the pan's defaults.
    if (!saved_) {
        m_OldPanToEnemyParameters = previous;
        saved_ = true;
    }
    // Started after the replacement, so the pan begins with the bomb's parameters already in
    // place.
    pan->Start(firstTarget);
}

void SmartbombCameraTrigger::OnChangeTargetSide(eng::Ref<eng::Object> newTarget) {
    auto pan = m_PanToEnemy.lock();
    if (!pan) return;
    // Counted before choosing, so the first change of side already selects with 1. The set being
    // replaced is ignored here, since saving belongs to the request.
    ++changeSideCount;
    pan->ReplaceParameters(ChoosePanParameters());
    pan->Start(newTarget);
}

void SmartbombCameraTrigger::OnSmartBombEnded() {
    auto pan = m_PanToEnemy.lock();
    if (!pan) return;
    pan->Stop();
    // An end without a request has nothing saved, and leaves the pan's defaults alone.
    if (!saved_) return;
    // With defaults D and bomb parameters P, the first request saves D, a second one gets P back
    // and discards it, and this line restores D.
    pan->ReplaceParameters(m_OldPanToEnemyParameters);
    m_OldPanToEnemyParameters = nullptr;
    saved_ = false;
}

// ---- boss

namespace {
enum TrackBossCameraSlot { kBossStarted = 1, kBossStopped };
}

// The effect is held strongly so that it survives RemoveEffect and can be added again for the next
// boss flow. The pipe is held weakly and may vanish in between.
TrackBossCameraTrigger::TrackBossCameraTrigger(CameraTransformPipePtr pipe,
                                               std::shared_ptr<CameraTrackBossEffect> effect)
    : m_CameraPipe(pipe), m_TrackBossEffect(std::move(effect)) {}

std::shared_ptr<TrackBossCameraTrigger> TrackBossCameraTrigger::Create(CameraTransformPipePtr pipe,
                                                                       std::shared_ptr<CameraTrackBossEffect> effect) {
    auto trigger = std::make_shared<TrackBossCameraTrigger>(pipe, std::move(effect));
    trigger->JoinRelease(pipe);
    trigger->Join();
    return trigger;
}

void TrackBossCameraTrigger::Join() {
    auto self = std::static_pointer_cast<TrackBossCameraTrigger>(shared_from_this());
    LevelFlowBossWave::FlowStarted().add(
        CameraTriggerHandler(Key(kBossStarted), [self] { self->OnBossFlowStarted(); }));
    LevelFlowBossWave::FlowStopped().add(
        CameraTriggerHandler(Key(kBossStopped), [self] { self->OnBossFlowStopped(); }));
}

void TrackBossCameraTrigger::LeaveEvents() {
    LevelFlowBossWave::FlowStarted().remove(CameraTriggerHandler(Key(kBossStarted), [] {}));
    LevelFlowBossWave::FlowStopped().remove(CameraTriggerHandler(Key(kBossStopped), [] {}));
}

// Looks both objects up again on each start, so the effect does not carry on with those of an
// earlier wave. One that is not found is passed as an empty reference, and the effect is still
// started.
void TrackBossCameraTrigger::OnBossFlowStarted() {
    auto pipe = m_CameraPipe.lock();
    if (!pipe || !m_TrackBossEffect) return;
    const eng::World& world = eng::Engine::current().world();
    const eng::Object* player = world.find_with_tag("Player");
    const eng::Object* boss = world.find_with_tag("Enemy");
    m_TrackBossEffect->AssignTransforms(player ? player->ref() : eng::Ref<eng::Object>{},
                                        boss ? boss->ref() : eng::Ref<eng::Object>{});
    // Targets are assigned and the effect started before the pipe receives it.
    m_TrackBossEffect->Start();
    pipe->AddEffect(m_TrackBossEffect);
}

void TrackBossCameraTrigger::OnBossFlowStopped() {
    if (auto pipe = m_CameraPipe.lock()) pipe->RemoveEffect(m_TrackBossEffect.get());
}

}  // namespace qs

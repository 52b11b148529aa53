/*
 * Turns events of the fight into camera effects, and gives animation events a hit zoom with slow
 * motion. Create subscribes the trigger to player, enemy and wave events; when a player spawns,
 * the trigger also listens to that player's strike controller. A landed strike takes roll, shake
 * and tracking parameters from its attack, or else the defaults, and passes them to the effect
 * controllers or the camera pipe. The end of the level drops the subscriptions that keep the
 * trigger alive. The hit zoom stands apart: PunchCamera sets a target, on_late_update moves
 * towards it and on_update ends it.
 */
#include "combat/combat_camera.hpp"

#include <algorithm>

#include "combat/attack_parameters.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void CombatCameraEffectsTriggerParameters::describe(eng::TypeBuilder<CombatCameraEffectsTriggerParameters>& b) {
    b.field("DefaultRollEffect", &CombatCameraEffectsTriggerParameters::DefaultRollEffect)
        .field("DefaultShakeEffect", &CombatCameraEffectsTriggerParameters::DefaultShakeEffect)
        .field("DefaultTrackingEffect", &CombatCameraEffectsTriggerParameters::DefaultTrackingEffect)
        .field("BackgroundShakeEffect", &CombatCameraEffectsTriggerParameters::BackgroundShakeEffect)
        .field("StrikeEffectCap", &CombatCameraEffectsTriggerParameters::StrikeEffectCap);
}

// ---- the trigger

namespace {
using PlayerHandler = PlayerController::PlayerHandler;
using EnemyHandler = eng::Event<EnemyController*>::Handler;
using WaveHandler = eng::Event<>::Handler;
using StrikeHandler = eng::Event<CombatContactPtr>::Handler;
}  // namespace

CombatCameraEffectsTrigger::CombatCameraEffectsTrigger(CameraTransformPipePtr pipe,
                                                       std::shared_ptr<CameraRollEffectController> roll,
                                                       std::shared_ptr<CameraTrackingEffectController> tracking,
                                                       std::shared_ptr<CameraPanToEnemyEffect> pan,
                                                       const CombatCameraEffectsTriggerParameters* parameters)
    : m_CameraPipe(std::move(pipe)),
      m_RollController(std::move(roll)),
      m_TrackingController(std::move(tracking)),
      m_PanToEnemy(std::move(pan)) {
    // The defaults are kept as raw pointers, so the parameter assets must outlive the trigger.
    // Without parameters there are no fallback effects and no background shake, and the cap stays
    // at 10.
    if (parameters) {
        m_DefaultRollEffectParameters = parameters->DefaultRollEffect.get();
        m_DefaultShakeEffectParameters = parameters->DefaultShakeEffect.get();
        m_DefaultTrackingEffectParameters = parameters->DefaultTrackingEffect.get();
        m_EffectCap = parameters->StrikeEffectCap;
        if (parameters->BackgroundShakeEffect)
            backgroundShakeEffect = std::make_shared<CameraShakeEffect>(parameters->BackgroundShakeEffect.get());
    }
}

CombatCameraEffectsTrigger::~CombatCameraEffectsTrigger() {
    // The subscribed lambdas own a trigger made by Create, so this runs after they have let go of
    // it. With no current engine the listener lists are left untouched.
    if (eng::Engine::current_or_null()) RemoveLocalPlayerListeners();
}

std::shared_ptr<CombatCameraEffectsTrigger> CombatCameraEffectsTrigger::Create(
    CameraTransformPipePtr pipe, std::shared_ptr<CameraRollEffectController> roll,
    std::shared_ptr<CameraTrackingEffectController> tracking, std::shared_ptr<CameraPanToEnemyEffect> pan,
    const CombatCameraEffectsTriggerParameters* parameters) {
    auto trigger = std::make_shared<CombatCameraEffectsTrigger>(std::move(pipe), std::move(roll), std::move(tracking),
                                                                std::move(pan), parameters);
    // Subscribing has to wait until the shared_ptr exists: shared_from_this throws
    // std::bad_weak_ptr when called from the constructor.
    trigger->Subscribe();
    return trigger;
}

eng::DelegateKey CombatCameraEffectsTrigger::Key(Slot slot) const {
    // Keys are addresses inside this object, one byte offset per slot: a trigger at 0x1000 uses
    // 0x1001 for kSpawned and 0x1008 for kStrike. Two live triggers can't share a key, and a
    // handler with an empty body is enough to remove the real one.
    return eng::DelegateKey(reinterpret_cast<const char*>(this) + slot);
}

// Each subscription shares ownership of the trigger; removal finds them by key.
void CombatCameraEffectsTrigger::Subscribe() {
    auto self = shared_from_this();
    PlayerController::AddLocalPlayerListener(
        PlayerHandler(Key(kSpawned), [self](PlayerController* p) { self->RegisterPlayerCallbacks(p); }),
        PlayerHandler(Key(kDestroyed), [self](PlayerController* p) { self->UnregisterPlayerCallbacks(p); }));
    PlayerController::AddLevelEndedListener(
        PlayerHandler(Key(kLevelEnded), [self](PlayerController* p) { self->UnregisterLocalPlayerListener(p); }));
    EnemyController::EnemyStartedAttacking().add(
        EnemyHandler(Key(kStarted), [self](EnemyController* e) { self->OnEnemyStartedAttacking(e); }));
    EnemyController::EnemyStoppedAttacking().add(
        EnemyHandler(Key(kStopped), [self](EnemyController* e) { self->OnEnemyStoppedAttacking(e); }));
    // Wave notices are taken up only if the level manager exists at this moment; otherwise the
    // background shake never starts by itself.
    if (LevelManager* level = LevelManager::Instance()) {
        level->WaveStarted.add(WaveHandler(Key(kWaveStarted), [self] { self->OnWaveStarted(); }));
        level->WaveCompleted.add(WaveHandler(Key(kWaveEnded), [self] { self->OnWaveEnded(); }));
    }
}

void CombatCameraEffectsTrigger::RegisterPlayerCallbacks(PlayerController* player) {
    if (!player) return;
    // The strike controller is created if the player has none yet, so the subscription doesn't
    // depend on the order in which components appear. UnregisterPlayerCallbacks only looks it up,
    // to avoid adding one to a player that is going away.
    CombatStrikeController* strikes = RVExtensions::GetOrCreateComponent<CombatStrikeController>(player->object());
    if (!strikes) return;
    // Removed first, so a player announced twice is subscribed once.
    strikes->StrikeImpacted.remove(StrikeHandler(Key(kStrike), [](CombatContactPtr) {}));
    // Held weakly, unlike the other subscriptions, so a player's strike controller can't keep the
    // trigger alive. UnregisterLocalPlayerListener leaves this handler in place; once the trigger
    // is gone, lock fails and the handler does nothing.
    std::weak_ptr<CombatCameraEffectsTrigger> weak = weak_from_this();
    strikes->StrikeImpacted.add(StrikeHandler(Key(kStrike), [weak](CombatContactPtr c) {
        if (auto self = weak.lock()) self->OnPlayerStrikeImpacted(std::move(c));
    }));
}

void CombatCameraEffectsTrigger::UnregisterPlayerCallbacks(PlayerController* player) {
    if (!player) return;
    if (CombatStrikeController* strikes = player->object().get<CombatStrikeController>())
        strikes->StrikeImpacted.remove(StrikeHandler(Key(kStrike), [](CombatContactPtr) {}));
}

void CombatCameraEffectsTrigger::OnPlayerStrikeImpacted(CombatContactPtr contact) {
    if (!contact) return;
    const CombatAttack* attack = contact->Attack();
    const AttackParameters* p = attack ? attack->AttackParameters : nullptr;

    // The attack's own effect wins. An unset one, one of another type (the cast gives null) or an
    // attack without parameters falls back on the default, and with no default either the effect
    // is skipped. Shake and tracking follow the same rule.
    const CameraRollEffectParameters* roll =
        p ? dynamic_cast<const CameraRollEffectParameters*>(p->CameraRollEffect.get()) : nullptr;
    if (!roll) roll = m_DefaultRollEffectParameters;
    if (roll && m_RollController) m_RollController->RollOpposite(*roll);

    const CameraShakeEffectParameters* shake =
        p ? dynamic_cast<const CameraShakeEffectParameters*>(p->CameraShakeEffect.get()) : nullptr;
    if (!shake) shake = m_DefaultShakeEffectParameters;
    // CanAddMoreShakeEffects also returns false without a pipe, which is what guards the
    // dereference here.
    if (shake && CanAddMoreShakeEffects()) m_CameraPipe->AddEffect(std::make_shared<CameraShakeEffect>(shake));

    // Hitting a barricade still rolls and shakes the camera but adds no tracking.
    if (!BarricadeExtensions::IsBarricade(contact->Victim().get()))
        AddTrackingEffect(p ? dynamic_cast<const CameraTrackingEffectParameters*>(p->CameraTrackingEffect.get())
                            : nullptr);
}

bool CombatCameraEffectsTrigger::CanAddMoreShakeEffects() const {
    // The background shake is a CameraShakeEffect too, so it uses up one place: with a cap of 10,
    // nine strike shakes fit during a wave.
    return m_CameraPipe && m_CameraPipe->GetEffectCountByType<CameraShakeEffect>() < m_EffectCap;
}

void CombatCameraEffectsTrigger::AddTrackingEffect(const CameraTrackingEffectParameters* parameters) {
    if (!parameters) parameters = m_DefaultTrackingEffectParameters;
    if (parameters && m_TrackingController) m_TrackingController->AddEffect(*parameters);
}

void CombatCameraEffectsTrigger::OnEnemyStartedAttacking(EnemyController* enemy) {
    if (!enemy || !m_PanToEnemy) return;
    const eng::Ref<eng::Object> target = enemy->object().ref();
    // The first entry that applies wins, so the order in the asset matters. An entry without a
    // condition applies to every target and hides those after it; one whose condition is of the
    // wrong kind is passed over rather than treated as unconditional.
    if (const EnemyParameters* params = enemy->EnemyParameters.get())
        for (const CameraOverrideParameters& entry : params->PanOverrides) {
            if (entry.Condition.wrong_kind()) continue;
            if (entry.Condition && !entry.Condition->IsValid(target)) continue;
            m_PanToEnemy->Start(target, entry.PanOverrideParameters.get());
            return;
        }
    m_PanToEnemy->Start(target, nullptr);
}

void CombatCameraEffectsTrigger::OnEnemyStoppedAttacking(EnemyController*) {
    if (m_PanToEnemy) m_PanToEnemy->Stop();
}

void CombatCameraEffectsTrigger::OnWaveStarted() {
    // The flag keeps a second start without an end between them from adding the same effect object
    // twice. One object serves all waves, and OnWaveEnded removes it by its address.
    if (hasAddedEffect || !backgroundShakeEffect || !m_CameraPipe) return;
    m_CameraPipe->AddEffect(backgroundShakeEffect);
    hasAddedEffect = true;
}

void CombatCameraEffectsTrigger::OnWaveEnded() {
    if (m_CameraPipe && backgroundShakeEffect) m_CameraPipe->RemoveEffect(backgroundShakeEffect.get());
    hasAddedEffect = false;
}

void CombatCameraEffectsTrigger::RemoveLocalPlayerListeners() {
    PlayerController::RemoveLocalPlayerListener(PlayerHandler(Key(kSpawned), [](PlayerController*) {}),
                                                PlayerHandler(Key(kDestroyed), [](PlayerController*) {}));
}

void CombatCameraEffectsTrigger::UnregisterLocalPlayerListener(PlayerController*) {
    // The handlers running this share ownership of the trigger; keep it for the rest of the call.
    auto keep = shared_from_this();
    // Together these three calls drop the handlers that own the trigger, so it can be destroyed as
    // soon as keep goes out of scope.
    RemoveLocalPlayerListeners();
    PlayerController::RemoveLevelEndedListener(PlayerHandler(Key(kLevelEnded), [](PlayerController*) {}));
    UnregisterCallbacks();
}

void CombatCameraEffectsTrigger::UnregisterCallbacks() {
    EnemyController::EnemyStartedAttacking().remove(EnemyHandler(Key(kStarted), [](EnemyController*) {}));
    EnemyController::EnemyStoppedAttacking().remove(EnemyHandler(Key(kStopped), [](EnemyController*) {}));
    if (LevelManager* level = LevelManager::InstanceIfExists()) {
        level->WaveStarted.remove(WaveHandler(Key(kWaveStarted), [] {}));
        level->WaveCompleted.remove(WaveHandler(Key(kWaveEnded), [] {}));
    }
}

// ---- the hit zoom

void AttackCamera::on_start() {
    // If the tag or its camera isn't found, m_pCamera stays empty: the zoom is skipped, while
    // PunchCamera still slows time.
    if (const eng::Object* tagged = world().find_with_tag("MainCamera"))
        m_pCamera = eng::Ref<eng::Camera>(tagged->get<eng::Camera>());
}

void AttackCamera::PunchCamera() {
    ++m_iNumHits;
    // With the default of 2, the first two hits are only counted and the third is the first to
    // zoom.
    if (m_iNumHits <= m_iNumHitsToActivate) return;
    // The new target is taken from the current field of view: at 60 it becomes 60 * 0.95 = 57.
    // Further hits narrow it again until the target is no longer above m_fMaxFOV.
    if (m_fTargetHitFov > m_fMaxFOV)
        if (const eng::Camera* camera = m_pCamera.get()) m_fTargetHitFov = camera->field_of_view * m_fHitFovMod;
    m_fZoomLerp = 0;
    eng::Clock& clock = eng::Engine::current().clock();
    // Slowing compounds from hit to hit: 1, 0.9, 0.81 and so on. It stops once the scale is at or
    // below m_fMaxSlowMo, so the last step may land a little under that limit. Each hit also
    // restarts the delay.
    if (clock.time_scale() > m_fMaxSlowMo) clock.set_time_scale(clock.time_scale() * m_fHitSlowMoMod);
    m_fHitSlowMoCount = m_fHitSlowMoDelay;
}

void AttackCamera::on_update() {
    if (m_fHitSlowMoCount <= 0) return;
    eng::Clock& clock = eng::Engine::current().clock();
    m_fHitSlowMoCount -= clock.delta();
    // The delay has run out: the time scale goes back to 1 whatever it was before the hits, and
    // counting starts afresh, so the next zoom again needs three hits.
    if (m_fHitSlowMoCount < 0) {
        clock.set_time_scale(1);
        m_iNumHits = 0;
        m_fZoomLerp = 0;
        m_fTargetHitFov = 80;
    }
}

void AttackCamera::on_late_update() {
    eng::Camera* camera = m_pCamera.get();
    if (!camera) return;
    m_fZoomLerp = std::clamp(m_fZoomLerp + eng::Engine::current().clock().delta() * m_fZoomSpeed, 0.0f, 1.0f);
    // Each frame covers a growing fraction of the gap that is left: from 60 towards 57 with a
    // fraction of 0.1 gives 59.7. At the default speed the fraction reaches 1 after half a second
    // of clock time, and from then on the view sits on the target.
    camera->field_of_view += (m_fTargetHitFov - camera->field_of_view) * m_fZoomLerp;
}

void AttackCamera::describe(eng::TypeBuilder<AttackCamera>& b) {
    // The running state (the camera, the zoom fraction, the countdown and the hit count) isn't
    // registered. m_fTargetHitFov is, although PunchCamera and on_update overwrite it.
    b.field("m_fZoomSpeed", &AttackCamera::m_fZoomSpeed)
        .field("m_fMaxSlowMo", &AttackCamera::m_fMaxSlowMo)
        .field("m_fHitFovMod", &AttackCamera::m_fHitFovMod)
        .field("m_fHitSlowMoDelay", &AttackCamera::m_fHitSlowMoDelay)
        .field("m_fHitSlowMoMod", &AttackCamera::m_fHitSlowMoMod)
        .field("m_fMaxFOV", &AttackCamera::m_fMaxFOV)
        .field("m_fTargetHitFov", &AttackCamera::m_fTargetHitFov)
        .field("m_iNumHitsToActivate", &AttackCamera::m_iNumHitsToActivate)
        .method("PunchCamera", &AttackCamera::PunchCamera)
        .method("HurtCamera", &AttackCamera::HurtCamera);
}

}  // namespace qs

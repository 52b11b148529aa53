/*
 * Builds the camera pose as a chain: the pipe asks its base for a pose, then the effects adjust
 * that same pose in place, in list order. Shake, roll, tracking and pan each run a three-stage
 * lerper that moves to a target, holds it and returns; boss tracking works from the separation of
 * two objects instead. Effects hold their parameters by pointer and fall back to defaults when it
 * is null. A new roll, tracking or pan request restarts its lerper from the current value, so the
 * camera does not jump.
 */
#include "levels/camera_effects.hpp"

#include <algorithm>
#include <cmath>

#include "combat/player_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CameraRollEffectControllerParameters::describe(eng::TypeBuilder<CameraRollEffectControllerParameters>& b) {
    b.field("MaxAngle", &CameraRollEffectControllerParameters::MaxAngle)
        .field("DecreaseTime", &CameraRollEffectControllerParameters::DecreaseTime);
}

void CameraRollEffectParameters::describe(eng::TypeBuilder<CameraRollEffectParameters>& b) {
    b.field("Angle", &CameraRollEffectParameters::Angle)
        .field("IncreaseTime", &CameraRollEffectParameters::IncreaseTime)
        .field("HoldTime", &CameraRollEffectParameters::HoldTime);
}

void CameraTrackingEffectControllerParameters::describe(eng::TypeBuilder<CameraTrackingEffectControllerParameters>& b) {
    b.field("BackToNormalTime", &CameraTrackingEffectControllerParameters::BackToNormalTime)
        .field("MaxTrackingForwards", &CameraTrackingEffectControllerParameters::MaxTrackingForwards)
        .field("MaxTrackingBackwards", &CameraTrackingEffectControllerParameters::MaxTrackingBackwards);
}

void CameraTrackingEffectParameters::describe(eng::TypeBuilder<CameraTrackingEffectParameters>& b) {
    b.field("Amount", &CameraTrackingEffectParameters::Amount)
        .field("IncreaseTime", &CameraTrackingEffectParameters::IncreaseTime)
        .field("HoldTime", &CameraTrackingEffectParameters::HoldTime);
}

void CameraPanToEnemyEffectParameters::describe(eng::TypeBuilder<CameraPanToEnemyEffectParameters>& b) {
    b.field("MinAngle", &CameraPanToEnemyEffectParameters::MinAngle)
        .field("MaxAngle", &CameraPanToEnemyEffectParameters::MaxAngle)
        .field("IncreaseTime", &CameraPanToEnemyEffectParameters::IncreaseTime)
        .field("HoldTime", &CameraPanToEnemyEffectParameters::HoldTime)
        .field("DecreaseTime", &CameraPanToEnemyEffectParameters::DecreaseTime)
        .field("ScreenEdgeAngle", &CameraPanToEnemyEffectParameters::ScreenEdgeAngle)
        .field("CenterOffsetToEnemy", &CameraPanToEnemyEffectParameters::CenterOffsetToEnemy);
}

void CameraShakeEffectParameters::describe(eng::TypeBuilder<CameraShakeEffectParameters>& b) {
    b.field("Intensity", &CameraShakeEffectParameters::Intensity)
        .field("Frequency", &CameraShakeEffectParameters::Frequency)
        .field("IncreaseTime", &CameraShakeEffectParameters::IncreaseTime)
        .field("HoldTime", &CameraShakeEffectParameters::HoldTime)
        .field("DecreaseTime", &CameraShakeEffectParameters::DecreaseTime)
        .field("Panning", &CameraShakeEffectParameters::Panning)
        .field("Tilting", &CameraShakeEffectParameters::Tilting)
        .field("Rolling", &CameraShakeEffectParameters::Rolling)
        .field("SidewaysMovement", &CameraShakeEffectParameters::SidewaysMovement)
        .field("UpDownMovement", &CameraShakeEffectParameters::UpDownMovement)
        .field("ForwardBackwardMovement", &CameraShakeEffectParameters::ForwardBackwardMovement);
}

void CameraTrackBossEffectParameters::describe(eng::TypeBuilder<CameraTrackBossEffectParameters>& b) {
    b.field("MinSeparation", &CameraTrackBossEffectParameters::MinSeparation)
        .field("MaxSeparation", &CameraTrackBossEffectParameters::MaxSeparation)
        .field("BossWeight", &CameraTrackBossEffectParameters::BossWeight)
        .field("BlendInTime", &CameraTrackBossEffectParameters::BlendInTime);
}

void SmartbombCameraPanToEnemyData::describe(eng::TypeBuilder<SmartbombCameraPanToEnemyData>& b) {
    b.field("ChangeSideCount", &SmartbombCameraPanToEnemyData::ChangeSideCount)
        .field("PanToEnemyParameters", &SmartbombCameraPanToEnemyData::PanToEnemyParameters);
}

void SmartbombCameraEffectsTriggerParameters::describe(eng::TypeBuilder<SmartbombCameraEffectsTriggerParameters>& b) {
    b.field("WeaponSelectionTrackingEffect", &SmartbombCameraEffectsTriggerParameters::WeaponSelectionTrackingEffect)
        .field("DefaultPanToEnemyParameters", &SmartbombCameraEffectsTriggerParameters::DefaultPanToEnemyParameters)
        .field("PanToEnemyData", &SmartbombCameraEffectsTriggerParameters::PanToEnemyData);
}

void CameraOverrideParameters::describe(eng::TypeBuilder<CameraOverrideParameters>& b) {
    b.field("Condition", &CameraOverrideParameters::Condition)
        .field("PanOverrideParameters", &CameraOverrideParameters::PanOverrideParameters);
}

// ---- lerp functions of the effects

namespace {

// An effect built without parameters runs on the defaults.
template <class T>
const T& CameraEffectParametersOrDefaults(const T* parameters) {
    // One default-built instance per parameter type, living as long as the program, so the
    // returned reference stays valid.
    static const T defaults;
    return parameters ? *parameters : defaults;
}

// Hermite easing (3f² - 2f³). Yaws are read back in 0..360, so a base yaw of 0 may read as just
// under 360: the easing runs along the shorter arc, or a return to it would spin a whole turn.
float CameraEffectSmoothStepAngle(float start, float target, float fraction) {
    // From 350 to 10 the shorter arc is +20; a fraction of 0.25 eases to 0.15625, giving 353.125.
    // The result is not wrapped, so the end of this move reads 370 and not 10.
    const float f = eng::clamp01(fraction);
    return start + eng::delta_angle(start, target) * (f * f * (3 - 2 * f));
}

}  // namespace

// ---- the pipe

CameraTransformPipe::~CameraTransformPipe() {
    // Listeners are told on destruction if Release has not run yet; with no engine left, nothing
    // is raised.
    if (eng::Engine::current_or_null()) Release();
}

void CameraTransformPipe::Release() {
    if (released_) return;
    // Set before raising, so a listener that calls Release again returns at once and the event is
    // heard only once.
    released_ = true;
    Released.raise();
    Released.clear();
}

CameraTransform CameraTransformPipe::Update(float deltaTime) {
    // Finished effects go at the start of the following update, so the pose of an effect's last
    // step is still used. The base runs next, because the effects need a pose to adjust, and each
    // effect sees what the earlier ones did to it.
    std::erase_if(m_Effects, [](const CameraTransformEffectPtr& e) { return e->IsFinished(); });
    CameraTransform pose = m_CameraBase ? m_CameraBase->Update(deltaTime) : CameraTransform{};
    // By index: the list stays as it is while the effects run, whatever they hold.
    for (size_t i = 0; i < m_Effects.size(); ++i) m_Effects[i]->Update(deltaTime, pose);
    return pose;
}

void CameraTransformPipe::AddEffect(CameraTransformEffectPtr effect) {
    // Null is refused here because Update and GetEffectCountByType dereference the entries without
    // a check.
    if (effect) m_Effects.push_back(std::move(effect));
}

void CameraTransformPipe::RemoveEffect(const CameraTransformEffect* effect) {
    // Matches by identity and removes one entry; a pointer that is not in the list changes
    // nothing.
    auto it = std::find_if(m_Effects.begin(), m_Effects.end(), [effect](const auto& e) { return e.get() == effect; });
    if (it != m_Effects.end()) m_Effects.erase(it);
}

int CameraTransformPipe::GetEffectCountByType(const std::type_info& type) const {
    int n = 0;
    for (const auto& e : m_Effects) {
        const CameraTransformEffect& effect = *e;
        // Compares the exact dynamic type, so an effect of a class derived from the given type is
        // not counted.
        if (typeid(effect) == type) ++n;
    }
    return n;
}

CameraTransformBasePtr CameraTransformPipe::ReplaceBase(CameraTransformBasePtr base) {
    // The old base is handed back so that the caller can put it in again later. Start runs on each
    // base put in, a returning one included. A null base is allowed: Update then begins from a
    // default pose.
    CameraTransformBasePtr old = std::move(m_CameraBase);
    m_CameraBase = std::move(base);
    if (m_CameraBase) m_CameraBase->Start();
    return old;
}

// ---- shake

CameraShakeEffect::CameraShakeEffect(const CameraShakeEffectParameters* parameters)
    : m_Parameters(parameters), m_ShakeIntensity(3, &eng::lerp_angle) {
    const CameraShakeEffectParameters& p = CameraEffectParametersOrDefaults(parameters);
    // The envelope rises to Intensity, stays there for HoldTime and falls to 0. It scales both
    // waves, so movement and rotation fade together.
    m_ShakeIntensity.SetStage(0, p.Intensity, p.IncreaseTime);
    m_ShakeIntensity.SetStage(1, p.Intensity, p.HoldTime);
    m_ShakeIntensity.SetStage(2, 0, p.DecreaseTime);
    m_ShakeIntensity.StartAt(0);
    m_PositionWave =
        PerlinNoiseWaveVector(p.Frequency, {p.SidewaysMovement, p.UpDownMovement, p.ForwardBackwardMovement});
    m_RotationWave = PerlinNoiseWaveVector(p.Frequency, {p.Panning, p.Tilting, p.Rolling});
}

void CameraShakeEffect::Update(float deltaTime, CameraTransform& pose) {
    m_ShakeIntensity.Update(deltaTime);
    m_PositionWave.Update(deltaTime);
    m_RotationWave.Update(deltaTime);
    const float i = m_ShakeIntensity.Value();
    // Multiplied on the right, the shake turns the camera about its own axes, while the position
    // offset below is added along the world's axes.
    pose.Rotation = pose.Rotation * eng::Quat::from_euler(m_RotationWave.Sample() * i);
    pose.Position += m_PositionWave.Sample() * i;
}

// ---- roll

CameraRollEffectController::CameraRollEffectController(const CameraRollEffectControllerParameters* parameters)
    : m_CurrentRollDegrees(3, &eng::lerp_angle), m_Parameters(parameters) {
    // Only the return to 0 is fixed here; stages 0 and 1 are filled by each request in
    // SetTargetRoll.
    m_CurrentRollDegrees.SetStage(2, 0, CameraEffectParametersOrDefaults(parameters).DecreaseTime);
}

float CameraRollEffectController::MaxAngle() const { return CameraEffectParametersOrDefaults(m_Parameters).MaxAngle; }

void CameraRollEffectController::AddRoll(const CameraRollEffectParameters& p, float multiplier) {
    // Rolls add up from the present value: with a MaxAngle of 10, a current roll of 8 and an added
    // 5 give a target of 10, not 13.
    SetTargetRoll(std::min(MaxAngle(), m_CurrentRollDegrees.Value() + p.Angle * multiplier), p.IncreaseTime,
                  p.HoldTime);
}

void CameraRollEffectController::RollOpposite(const CameraRollEffectParameters& p) {
    // The cap bounds only a throw to the negative side, as it does for AddRoll's upper side.
    const float a = m_CurrentRollDegrees.Value() >= 0 ? p.Angle : -p.Angle;
    // The target is absolute, not added to the current roll. With Angle 6 and MaxAngle 10, a
    // current roll of 4 gives -6 and one of -4 gives 6; a roll of 0 counts as positive.
    SetTargetRoll(-std::min(MaxAngle(), a), p.IncreaseTime, p.HoldTime);
}

void CameraRollEffectController::SetTargetRoll(float target, float increaseTime, float holdTime) {
    // Stages 0 and 1 share the target, so the second is a plain hold. StartAtCurrent then leaves
    // from the present roll, even in the middle of an earlier one.
    m_CurrentRollDegrees.SetStage(0, target, increaseTime);
    m_CurrentRollDegrees.SetStage(1, target, holdTime);
    m_CurrentRollDegrees.StartAtCurrent();
    // These fields record the latest request; the roll itself is driven by the lerper alone.
    TargetRoll = target;
    TargetIncreaseTime = increaseTime;
    TargetHoldTime = holdTime;
    ++RollRequests;
}

void CameraRollEffectController::Update(float deltaTime, CameraTransform& pose) {
    m_CurrentRollDegrees.Update(deltaTime);
    // A turn about the camera's own forward axis tilts the picture without changing where the
    // camera looks.
    pose.Rotation = pose.Rotation * eng::Quat::angle_axis(m_CurrentRollDegrees.Value(), eng::Vec3::forward());
}

// ---- tracking

CameraTrackingEffectController::CameraTrackingEffectController(
    const CameraTrackingEffectControllerParameters* parameters)
    : m_CurrentTrackingDistance(3, &FloatStagesLerper::Linear), m_Parameters(parameters) {
    // As with roll, only the way back to 0 is set once; AddEffect supplies the other two stages.
    m_CurrentTrackingDistance.SetStage(2, 0, CameraEffectParametersOrDefaults(parameters).BackToNormalTime);
}

void CameraTrackingEffectController::AddEffect(const CameraTrackingEffectParameters& p, float multiplier) {
    const CameraTrackingEffectControllerParameters& c = CameraEffectParametersOrDefaults(m_Parameters);
    // MaxTrackingBackwards is a positive size, negated here. With limits of 2 forwards and 1
    // backwards, a current -0.5 and an Amount of -1 give -1.5, clamped to -1.
    SetTarget(eng::clamp(m_CurrentTrackingDistance.Value() + p.Amount * multiplier, -c.MaxTrackingBackwards,
                         c.MaxTrackingForwards),
              p.IncreaseTime, p.HoldTime);
    // Stores the address, not a copy, so the parameters must outlive any reading of Added.
    Added.push_back(&p);
}

void CameraTrackingEffectController::SetTarget(float target, float increaseTime, float holdTime) {
    m_CurrentTrackingDistance.SetStage(0, target, increaseTime);
    m_CurrentTrackingDistance.SetStage(1, target, holdTime);
    m_CurrentTrackingDistance.StartAtCurrent();
    TargetDistance = target;
    TargetIncreaseTime = increaseTime;
    TargetHoldTime = holdTime;
}

void CameraTrackingEffectController::Update(float deltaTime, CameraTransform& pose) {
    m_CurrentTrackingDistance.Update(deltaTime);
    // Moves along the view direction as the base and earlier effects left it; an effect later in
    // the list that turns the camera does not alter this direction.
    pose.Position += (pose.Rotation * eng::Vec3::forward()) * m_CurrentTrackingDistance.Value();
}

// ---- pan

std::shared_ptr<CameraPanToEnemyEffect> CameraPanToEnemyEffectParameters::Construct() const {
    // Stays empty without a local player. The effect is still built and can turn the camera, but
    // then neither circles a pivot nor shifts its position.
    eng::Ref<eng::Object> pivot;
    if (PlayerController* player = PlayerController::LocalPlayer())
        pivot = player->object().ref();
    else
        eng::Log::error("CameraPanToEnemyEffect: there is no local player to pan about");
    // The effect keeps a pointer to these parameters, so they must outlive it.
    return std::make_shared<CameraPanToEnemyEffect>(this, pivot);
}

CameraPanToEnemyEffect::CameraPanToEnemyEffect(const CameraPanToEnemyEffectParameters* defaults,
                                               eng::Ref<eng::Object> pivot)
    : m_Parameters(defaults),
      m_DefaultParameters(defaults),
      m_CurrentAngleDegrees(3, &CameraEffectSmoothStepAngle),
      m_PivotTarget(pivot) {
    const CameraPanToEnemyEffectParameters& p = InUse();
    m_CurrentAngleDegrees.SetStage(0, 0, p.IncreaseTime);
    m_CurrentAngleDegrees.SetStage(1, 0, p.HoldTime);
    m_CurrentAngleDegrees.SetStage(2, 0, p.DecreaseTime);
}

const CameraPanToEnemyEffectParameters& CameraPanToEnemyEffect::InUse() const {
    return CameraEffectParametersOrDefaults(m_Parameters);
}

void CameraPanToEnemyEffect::Start(eng::Ref<eng::Object> enemy, const CameraPanToEnemyEffectParameters* overrides) {
    // Asking again for the current enemy does nothing: the hold is not extended and new overrides
    // are ignored. Update clears the target when the pan ends, after which the same enemy can be
    // started again.
    if (enemy == m_Target) return;
    m_Target = enemy;
    // The angle depends on the camera pose, which is not known here, so the next Update works it
    // out.
    m_TargetNeedsRefresh = true;
    m_Parameters = overrides ? overrides : m_DefaultParameters;
    m_CurrentAngleDegrees.StartAtCurrent();
    ++Restarts;
}

void CameraPanToEnemyEffect::Stop() {
    // Drops only the enemy. The stages run on, so the camera finishes its hold and eases back
    // instead of snapping.
    m_Target = {};
    m_TargetNeedsRefresh = false;
}

const CameraPanToEnemyEffectParameters* CameraPanToEnemyEffect::ReplaceParameters(
    const CameraPanToEnemyEffectParameters* parameters) {
    const CameraPanToEnemyEffectParameters* old = m_DefaultParameters;
    // Takes effect at the next Start without overrides; until then InUse still returns the present
    // set, and the refresh re-aims the running pan with it. The old pointer is returned so the
    // caller can restore it.
    m_DefaultParameters = parameters;
    m_TargetNeedsRefresh = true;
    return old;
}

void CameraPanToEnemyEffect::Update(float deltaTime, CameraTransform& pose) {
    const CameraPanToEnemyEffectParameters& p = InUse();
    const eng::Object* target = m_Target.get();
    const eng::Object* pivot = m_PivotTarget.get();

    if (target && pivot) {
        if (m_TargetNeedsRefresh) {
            // A new aim blends from the offset reached so far, so a change of enemy in mid-pan
            // does not make the position jump.
            m_OldLookAtOffset = m_CurrentLookAtOffset;
            m_LookAtLerp = 0;
        }
        // Recomputed each frame, so the offset follows a moving enemy; once the enemy is gone, the
        // last value stays.
        m_NewLookAtOffset = (target->position() - pivot->position()) * p.CenterOffsetToEnemy;
    }
    if (pivot) {
        m_CurrentLookAtOffset =
            m_OldLookAtOffset + (m_NewLookAtOffset - m_OldLookAtOffset) * eng::clamp01(m_LookAtLerp);
        // Advanced after use, so the frame of a refresh still shows the old offset. An
        // IncreaseTime of 0 would divide by zero and goes straight to 1 instead.
        m_LookAtLerp = p.IncreaseTime > 0 ? eng::clamp01(m_LookAtLerp + deltaTime / p.IncreaseTime) : 1.0f;
    }

    const eng::Vec3 euler = pose.Rotation.euler();
    if (m_TargetNeedsRefresh && target) {
        const float r = euler.y;
        const float g = eng::Quat::look_rotation((target->position() - pose.Position).normalized()).euler().y;
        // The signed shorter turn from the camera's yaw to the enemy. An enemy already well inside
        // the picture gets just MinAngle towards its side.
        const float k = eng::delta_angle(r, g);
        const float s = k >= 0 ? 1.0f : -1.0f;
        float o = s * p.MinAngle;
        // With FOV 60 and ScreenEdgeAngle 5 the limit is 25. An enemy 40 degrees to the positive
        // side is beyond it, and a turn of 15 would bring it to that limit; with MinAngle 5 and
        // MaxAngle 10 the turn is cut to 10.
        if (std::fabs(k) > pose.FOV / 2 - p.ScreenEdgeAngle) {
            // The turn that brings the enemy to the inner edge of the picture.
            const float u = eng::delta_angle(r, g + s * (p.ScreenEdgeAngle - pose.FOV / 2));
            // The inner max is needed because std::clamp requires its upper bound not to be below
            // the lower one.
            o = eng::sign(u) * std::clamp(std::fabs(u), p.MinAngle, std::max(p.MinAngle, p.MaxAngle));
        }
        m_CurrentAngleDegrees.SetStage(0, r + o, p.IncreaseTime);
        m_CurrentAngleDegrees.SetStage(1, r + o, p.HoldTime);
    }
    // Cleared even when there was no target, so a refresh does not wait for a later one.
    m_TargetNeedsRefresh = false;
    // Set each frame to the incoming yaw, so the return ends where the camera points now, even if
    // the base has turned during the pan.
    m_CurrentAngleDegrees.SetStage(2, euler.y, p.DecreaseTime);
    m_CurrentAngleDegrees.Update(deltaTime);

    const float yaw = m_CurrentAngleDegrees.Value();
    // Only the yaw is replaced; the incoming pitch and roll are kept.
    pose.Rotation = eng::Quat::from_euler(euler.x, yaw, euler.z);
    if (pivot) {
        // The position swings around the pivot by the yaw used for the view, then moves by the
        // look-at offset.
        const eng::Vec3 centre = pivot->position();
        pose.Position =
            centre + eng::Quat::angle_axis(yaw, eng::Vec3::up()) * (pose.Position - centre) + m_CurrentLookAtOffset;
    }
    if (m_CurrentAngleDegrees.IsAtEnd()) {
        m_Target = {};
        m_TargetNeedsRefresh = false;
    }
}

// ---- boss tracking

std::shared_ptr<CameraTrackBossEffect> CameraTrackBossEffectParameters::Construct() const {
    // The effect points back to these parameters, so they must outlive it. It changes nothing
    // until AssignTransforms has given it both objects.
    return std::make_shared<CameraTrackBossEffect>(this);
}

void CameraTrackBossEffect::AssignTransforms(eng::Ref<eng::Object> player, eng::Ref<eng::Object> boss) {
    m_PlayerTransform = player;
    m_BossTransform = boss;
}

void CameraTrackBossEffect::Start() { m_BlendInTime = CameraEffectParametersOrDefaults(m_Parameters).BlendInTime; }

void CameraTrackBossEffect::Update(float deltaTime, CameraTransform& pose) {
    const eng::Object* player = m_PlayerTransform.get();
    const eng::Object* boss = m_BossTransform.get();
    if (!player || !boss) return;
    const CameraTrackBossEffectParameters& p = CameraEffectParametersOrDefaults(m_Parameters);
    float d = player->position().x - boss->position().x;
    float blend = 1;
    if (m_BlendInTime > 0) {
        // The weight grows as the remaining time shrinks: with a BlendInTime of 2 and 0.5 left it
        // is 0.75. The countdown pauses while either object is missing, but runs on while the two
        // are too close for a shift.
        blend = p.BlendInTime > 0 ? 1 - eng::clamp01(m_BlendInTime / p.BlendInTime) : 1.0f;
        m_BlendInTime -= deltaTime;
    }
    const float measured = d * d;
    // Beyond the maximum the shift stops growing. With separations of 2 and 6, a BossWeight of 0.5
    // and full blend, a distance of 5 shifts by 1.5, and one of 9 counts as 6 and shifts by 2. The
    // lost sign does not matter, as only the size of d is used below.
    if (measured > p.MaxSeparation * p.MaxSeparation) d = p.MaxSeparation;
    // Tests the distance before the cap. The shift is 0 exactly at MinSeparation, so crossing this
    // limit causes no jump.
    if (measured <= p.MinSeparation * p.MinSeparation) return;
    // (Max - Min) x ((|d| - Min) / (Max - Min)) without the division, which is 0/0 when the two
    // separations are equal.
    pose.Position.x += blend * p.BossWeight * (std::fabs(d) - p.MinSeparation);
}

}  // namespace qs

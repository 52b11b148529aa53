#include "levels/camera_effects.hpp"

#include <algorithm>

#include "engine/types/types.hpp"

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

void CameraOverrideParameters::describe(eng::TypeBuilder<CameraOverrideParameters>& b) {
    b.field("Condition", &CameraOverrideParameters::Condition)
        .field("PanOverrideParameters", &CameraOverrideParameters::PanOverrideParameters);
}

void CameraTransformPipe::AddEffect(CameraTransformEffectPtr effect) {
    if (effect) m_Effects.push_back(std::move(effect));
}

void CameraTransformPipe::RemoveEffect(const CameraTransformEffect* effect) {
    auto it = std::find_if(m_Effects.begin(), m_Effects.end(), [effect](const auto& e) { return e.get() == effect; });
    if (it != m_Effects.end()) m_Effects.erase(it);
}

int CameraTransformPipe::GetEffectCountByType(const std::type_info& type) const {
    int n = 0;
    for (const auto& e : m_Effects) {
        const CameraTransformEffect& effect = *e;
        if (typeid(effect) == type) ++n;
    }
    return n;
}

CameraRollEffectController::CameraRollEffectController(const CameraRollEffectControllerParameters* parameters)
    : m_Parameters(parameters) {}

float CameraRollEffectController::MaxAngle() const {
    static const CameraRollEffectControllerParameters defaults;
    return (m_Parameters ? m_Parameters : &defaults)->MaxAngle;
}

void CameraRollEffectController::RollOpposite(const CameraRollEffectParameters& p) {
    // The cap bounds the size of the roll whichever way it goes.
    const float size = std::min(MaxAngle(), p.Angle);
    TargetRoll = m_CurrentRollDegrees >= 0 ? -size : size;
    TargetIncreaseTime = p.IncreaseTime;
    TargetHoldTime = p.HoldTime;
    ++RollRequests;
}

CameraTrackingEffectController::CameraTrackingEffectController(
    const CameraTrackingEffectControllerParameters* parameters)
    : m_Parameters(parameters) {}

void CameraTrackingEffectController::AddEffect(const CameraTrackingEffectParameters& p, float multiplier) {
    static const CameraTrackingEffectControllerParameters defaults;
    const CameraTrackingEffectControllerParameters& c = m_Parameters ? *m_Parameters : defaults;
    TargetDistance =
        std::clamp(m_CurrentTrackingDistance + p.Amount * multiplier, -c.MaxTrackingBackwards, c.MaxTrackingForwards);
    TargetIncreaseTime = p.IncreaseTime;
    TargetHoldTime = p.HoldTime;
    Added.push_back(&p);
}

void CameraPanToEnemyEffect::Start(eng::Ref<eng::Object> enemy, const CameraPanToEnemyEffectParameters* overrides) {
    if (enemy == m_Target) return;
    m_Target = enemy;
    m_TargetNeedsRefresh = true;
    m_Parameters = overrides ? overrides : m_DefaultParameters;
    ++Restarts;
}

void CameraPanToEnemyEffect::Stop() {
    m_Target = {};
    m_TargetNeedsRefresh = false;
}

}  // namespace qs

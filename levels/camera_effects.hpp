#pragma once
// The gameplay camera's chain of effects, as far as the fight feeds it: the pipe that holds
// the effects, the standing roll, tracking and pan effects with what they were last asked to do,
// shakes, and their designer parameters. The effects do not move a camera yet: each keeps the
// target its request set, for the camera pipe to play out.
#include <memory>
#include <typeinfo>
#include <vector>

#include "combat/combat_attack.hpp"  // the loader description of scene-object condition references
#include "combat/interface_ref.hpp"
#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// ---- designer parameters

class CameraRollEffectControllerParameters : public eng::Asset {
public:
    float MaxAngle = 30;  // degrees
    float DecreaseTime = 0.3f;
    static void describe(eng::TypeBuilder<CameraRollEffectControllerParameters>& b);
};

class CameraRollEffectParameters : public eng::Asset {
public:
    float Angle = 1;  // degrees
    float IncreaseTime = 0.1f;
    float HoldTime = 0.5f;
    static void describe(eng::TypeBuilder<CameraRollEffectParameters>& b);
};

class CameraTrackingEffectControllerParameters : public eng::Asset {
public:
    float BackToNormalTime = 1;
    float MaxTrackingForwards = 1;
    float MaxTrackingBackwards = 2;
    static void describe(eng::TypeBuilder<CameraTrackingEffectControllerParameters>& b);
};

class CameraTrackingEffectParameters : public eng::Asset {
public:
    float Amount = 0.1f;
    float IncreaseTime = 0.1f;
    float HoldTime = 0.5f;
    static void describe(eng::TypeBuilder<CameraTrackingEffectParameters>& b);
};

class CameraPanToEnemyEffectParameters : public eng::Asset {
public:
    float MinAngle = 6;  // degrees
    float MaxAngle = 90;
    float IncreaseTime = 0.1f;
    float HoldTime = 0.1f;
    float DecreaseTime = 0.5f;
    float ScreenEdgeAngle = 0;
    float CenterOffsetToEnemy = 0.5f;
    static void describe(eng::TypeBuilder<CameraPanToEnemyEffectParameters>& b);
};

class CameraShakeEffectParameters : public eng::Asset {
public:
    float Intensity = 1;
    float Frequency = 1;
    float IncreaseTime = 0.05f;
    float HoldTime = 0.2f;
    float DecreaseTime = 0.1f;
    float Panning = 0.2f;
    float Tilting = 0.2f;
    float Rolling = 0.05f;
    float SidewaysMovement = 0.1f;
    float UpDownMovement = 0.1f;
    float ForwardBackwardMovement = 0.1f;
    static void describe(eng::TypeBuilder<CameraShakeEffectParameters>& b);
};

// One entry of an enemy's pan overrides: the pan parameters to use when the condition (on the
// enemy's object) is unset or holds.
struct CameraOverrideParameters {
    InterfaceRef<GameObjectConditionInterface> Condition;
    eng::AssetRef<CameraPanToEnemyEffectParameters> PanOverrideParameters;
    static void describe(eng::TypeBuilder<CameraOverrideParameters>& b);
};

// ---- effects

class CameraTransformEffect {
public:
    virtual ~CameraTransformEffect() = default;
    // A finished effect leaves the pipe at its next update.
    virtual bool IsFinished() const { return false; }
};
using CameraTransformEffectPtr = std::shared_ptr<CameraTransformEffect>;

class CameraTransformPipe {
public:
    // Appended; the same effect may stand more than once.
    void AddEffect(CameraTransformEffectPtr effect);
    // Its first occurrence; nothing when absent.
    void RemoveEffect(const CameraTransformEffect* effect);
    // Effects whose run-time type is exactly that type (derived kinds are not counted).
    int GetEffectCountByType(const std::type_info& type) const;
    template <class T>
    int GetEffectCountByType() const {
        return GetEffectCountByType(typeid(T));
    }

    const std::vector<CameraTransformEffectPtr>& Effects() const { return m_Effects; }

private:
    std::vector<CameraTransformEffectPtr> m_Effects;
};
using CameraTransformPipePtr = std::shared_ptr<CameraTransformPipe>;

class CameraShakeEffect : public CameraTransformEffect {
public:
    explicit CameraShakeEffect(const CameraShakeEffectParameters* parameters) : m_Parameters(parameters) {}
    const CameraShakeEffectParameters* m_Parameters;
};

class CameraRollEffectController : public CameraTransformEffect {
public:
    explicit CameraRollEffectController(const CameraRollEffectControllerParameters* parameters = nullptr);

    // Throws the picture to the side opposite its present tilt (a level one counts as
    // positive), at most MaxAngle: the target roll is kept with the parameters' times.
    void RollOpposite(const CameraRollEffectParameters& p);

    float MaxAngle() const;
    float m_CurrentRollDegrees = 0;  // the roll the camera shows
    float TargetRoll = 0;
    float TargetIncreaseTime = 0;
    float TargetHoldTime = 0;
    int RollRequests = 0;

private:
    const CameraRollEffectControllerParameters* m_Parameters;
};

class CameraTrackingEffectController : public CameraTransformEffect {
public:
    explicit CameraTrackingEffectController(const CameraTrackingEffectControllerParameters* parameters = nullptr);

    // Moves the tracking target by Amount x multiplier within the controller's range.
    void AddEffect(const CameraTrackingEffectParameters& p, float multiplier = 1);

    float m_CurrentTrackingDistance = 0;
    float TargetDistance = 0;
    float TargetIncreaseTime = 0;
    float TargetHoldTime = 0;
    std::vector<const CameraTrackingEffectParameters*> Added;  // every request, in order

private:
    const CameraTrackingEffectControllerParameters* m_Parameters;
};

class CameraPanToEnemyEffect : public CameraTransformEffect {
public:
    explicit CameraPanToEnemyEffect(const CameraPanToEnemyEffectParameters* defaults = nullptr)
        : m_Parameters(defaults), m_DefaultParameters(defaults) {}

    // Towards another enemy: it becomes the target, the pan restarts from its current angle
    // with the override, else the default parameters. The same enemy again changes nothing.
    void Start(eng::Ref<eng::Object> enemy, const CameraPanToEnemyEffectParameters* overrides = nullptr);
    // Forgets the target; the pan plays out from where it is.
    void Stop();

    const CameraPanToEnemyEffectParameters* m_Parameters;  // in use
    const CameraPanToEnemyEffectParameters* m_DefaultParameters;
    eng::Ref<eng::Object> m_Target;
    bool m_TargetNeedsRefresh = true;
    float m_CurrentAngleDegrees = 0;
    int Restarts = 0;  // pans started from the current angle
};

}  // namespace qs

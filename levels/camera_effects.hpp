#pragma once
// The gameplay camera's chain of effects: the pipe that runs a base camera's pose through them,
// the standing roll, tracking and pan effects, shakes, the boss tracking, and their designer
// parameters. Each effect drives one three-stage lerper (rise, hold, return) and applies its value
// to the pose it is handed.
#include <memory>
#include <typeinfo>
#include <vector>

#include "combat/combat_attack.hpp"  // the loader description of scene-object condition references
#include "combat/interface_ref.hpp"
#include "core/action_interfaces.hpp"
#include "core/lerpers.hpp"
#include "core/noise.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_transform_base.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraPanToEnemyEffect;
class CameraTrackBossEffect;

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

    // A pan about the local player; without one it logs an error and only turns.
    std::shared_ptr<CameraPanToEnemyEffect> Construct() const;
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

class CameraTrackBossEffectParameters : public eng::Asset {
public:
    float MinSeparation = 1;
    float MaxSeparation = 10;
    float BossWeight = 0.5f;
    float BlendInTime = 3;

    std::shared_ptr<CameraTrackBossEffect> Construct() const;
    static void describe(eng::TypeBuilder<CameraTrackBossEffectParameters>& b);
};

// The pan parameters a smart bomb uses once its target has changed side this many times.
struct SmartbombCameraPanToEnemyData {
    int ChangeSideCount = 0;
    eng::AssetRef<CameraPanToEnemyEffectParameters> PanToEnemyParameters;
    static void describe(eng::TypeBuilder<SmartbombCameraPanToEnemyData>& b);
};

class SmartbombCameraEffectsTriggerParameters : public eng::Asset {
public:
    eng::AssetRef<CameraTrackingEffectParameters> WeaponSelectionTrackingEffect;
    eng::AssetRef<CameraPanToEnemyEffectParameters> DefaultPanToEnemyParameters;
    std::vector<SmartbombCameraPanToEnemyData> PanToEnemyData;
    static void describe(eng::TypeBuilder<SmartbombCameraEffectsTriggerParameters>& b);
};

// ---- effects

class CameraTransformEffect {
public:
    virtual ~CameraTransformEffect() = default;
    // A finished effect leaves the pipe at its next update.
    virtual bool IsFinished() const { return false; }
    virtual void Update(float deltaTime, CameraTransform& pose) = 0;
};
using CameraTransformEffectPtr = std::shared_ptr<CameraTransformEffect>;

// A base camera's pose run through an ordered list of effects, once per frame. Neither the base
// nor the effects are its alone: triggers keep the ones they add or swap.
class CameraTransformPipe : public CameraTransformBase {
public:
    explicit CameraTransformPipe(CameraTransformBasePtr base = nullptr) : m_CameraBase(std::move(base)) {}
    ~CameraTransformPipe() override;

    void Start() override {}
    // Drops the finished effects, then hands the base's pose (a default one without a base) to
    // each effect in order.
    CameraTransform Update(float deltaTime) override;
    // Raises Released once, so the triggers acting on this pipe leave their events.
    void Release() override;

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
    // Stores and starts the new base (none is accepted) and gives back the one it replaced.
    CameraTransformBasePtr ReplaceBase(CameraTransformBasePtr base);

    const std::vector<CameraTransformEffectPtr>& Effects() const { return m_Effects; }
    const CameraTransformBasePtr& Base() const { return m_CameraBase; }

    eng::Event<> Released;

private:
    CameraTransformBasePtr m_CameraBase;
    std::vector<CameraTransformEffectPtr> m_Effects;
    bool released_ = false;
};
using CameraTransformPipePtr = std::shared_ptr<CameraTransformPipe>;

class CameraShakeEffect : public CameraTransformEffect {
public:
    // Rises to Intensity, holds, falls back to 0; the noise waves start at random points of the
    // engine's seeded stream.
    explicit CameraShakeEffect(const CameraShakeEffectParameters* parameters);

    bool IsFinished() const override { return m_ShakeIntensity.IsAtEnd(); }
    void Update(float deltaTime, CameraTransform& pose) override;

    const CameraShakeEffectParameters* m_Parameters;
    FloatStagesLerper m_ShakeIntensity;
    PerlinNoiseWaveVector m_PositionWave;
    PerlinNoiseWaveVector m_RotationWave;
};

class CameraRollEffectController : public CameraTransformEffect {
public:
    explicit CameraRollEffectController(const CameraRollEffectControllerParameters* parameters = nullptr);

    // Further in the same direction, capped at MaxAngle on the upper side only.
    void AddRoll(const CameraRollEffectParameters& p, float multiplier = 1);
    // Throws the picture to the side opposite its present tilt (a level one counts as
    // positive): to -Angle, at most -MaxAngle, from level or positive, to +Angle from negative.
    void RollOpposite(const CameraRollEffectParameters& p);
    void SetTargetRoll(float target, float increaseTime, float holdTime);

    void Update(float deltaTime, CameraTransform& pose) override;

    float MaxAngle() const;
    FloatStagesLerper m_CurrentRollDegrees;  // the roll the camera shows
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
    void SetTarget(float target, float increaseTime, float holdTime);

    // Along the pose's forward: positive distances move towards the scene.
    void Update(float deltaTime, CameraTransform& pose) override;

    FloatStagesLerper m_CurrentTrackingDistance;
    float TargetDistance = 0;
    float TargetIncreaseTime = 0;
    float TargetHoldTime = 0;
    std::vector<const CameraTrackingEffectParameters*> Added;  // every request, in order

private:
    const CameraTrackingEffectControllerParameters* m_Parameters;
};

// Turns the camera about the player towards an attacking enemy, holds, and turns back to the
// base camera's yaw. The offset from the player is turned by the whole yaw, so it assumes a base
// camera whose own yaw is 0.
class CameraPanToEnemyEffect : public CameraTransformEffect {
public:
    explicit CameraPanToEnemyEffect(const CameraPanToEnemyEffectParameters* defaults = nullptr,
                                    eng::Ref<eng::Object> pivot = {});

    // Towards another enemy: it becomes the target, the pan restarts from its current angle
    // with the override, else the default parameters. The same enemy again changes nothing.
    void Start(eng::Ref<eng::Object> enemy, const CameraPanToEnemyEffectParameters* overrides = nullptr);
    // Forgets the target; the pan plays out from where it is.
    void Stop();
    // New defaults, used from the next Start; gives back the previous ones.
    const CameraPanToEnemyEffectParameters* ReplaceParameters(const CameraPanToEnemyEffectParameters* parameters);

    void Update(float deltaTime, CameraTransform& pose) override;

    const CameraPanToEnemyEffectParameters* m_Parameters;  // in use
    const CameraPanToEnemyEffectParameters* m_DefaultParameters;
    FloatStagesLerper m_CurrentAngleDegrees;
    eng::Ref<eng::Object> m_Target;
    eng::Ref<eng::Object> m_PivotTarget;
    bool m_TargetNeedsRefresh = true;
    eng::Vec3 m_CurrentLookAtOffset{};
    eng::Vec3 m_NewLookAtOffset{};
    eng::Vec3 m_OldLookAtOffset{};
    float m_LookAtLerp = 0;
    int Restarts = 0;  // pans started from the current angle

private:
    const CameraPanToEnemyEffectParameters& InUse() const;
};

// Pulls the camera towards +x by the player's separation from the boss, blended in over a few
// seconds.
class CameraTrackBossEffect : public CameraTransformEffect {
public:
    explicit CameraTrackBossEffect(const CameraTrackBossEffectParameters* parameters = nullptr)
        : m_Parameters(parameters) {}

    void AssignTransforms(eng::Ref<eng::Object> player, eng::Ref<eng::Object> boss);
    void Start();
    void Update(float deltaTime, CameraTransform& pose) override;

    eng::Ref<eng::Object> m_PlayerTransform;
    eng::Ref<eng::Object> m_BossTransform;
    const CameraTrackBossEffectParameters* m_Parameters;
    float m_BlendInTime = 0;
};

}  // namespace qs

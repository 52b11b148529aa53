#pragma once
// Game events that change the gameplay camera: a barricade flow swaps in its own base camera, the
// smart bomb pans from target to target, a boss wave pulls the camera along. Each trigger lives as
// a subscriber of its events, under keys of its own, acts on the pipe and effects only while they
// live, and leaves every event when the pipe it serves is released (its bridge destroyed).
#include <memory>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "levels/camera_effects.hpp"

namespace qs {

class SmartBombData;

// Shared by the three: the keys, and leaving with the pipe.
class CameraEventTrigger : public std::enable_shared_from_this<CameraEventTrigger> {
public:
    virtual ~CameraEventTrigger() = default;
    // Every event this trigger joined lets it go.
    void Leave();

protected:
    eng::DelegateKey Key(int slot) const { return eng::DelegateKey(reinterpret_cast<const char*>(this) + slot); }
    // Leaves with the pipe's release; then the subclass joins its own events.
    void JoinRelease(const CameraTransformPipePtr& pipe);
    virtual void LeaveEvents() = 0;

private:
    std::weak_ptr<CameraTransformPipe> releasing_;
    bool left_ = false;
};

class BarricadeCameraTrigger : public CameraEventTrigger {
public:
    BarricadeCameraTrigger(CameraTransformPipePtr pipe, CameraTransformBasePtr barricadeCamera);
    static std::shared_ptr<BarricadeCameraTrigger> Create(CameraTransformPipePtr pipe,
                                                          CameraTransformBasePtr barricadeCamera);

    // Swaps the barricade camera in, keeping the base it replaced; a second start while it is in
    // keeps the first one kept.
    void OnBarricadeFlowStarted();
    // Swaps the kept base back; nothing when none is kept.
    void OnBarricadeFlowStopped();

    std::weak_ptr<CameraTransformPipe> m_CameraPipe;
    CameraTransformBasePtr m_BarricadeCamera;
    CameraTransformBasePtr m_OldCamera;

private:
    void Join();
    void LeaveEvents() override;
    bool swapped_ = false;
};

class SmartbombCameraTrigger : public CameraEventTrigger {
public:
    SmartbombCameraTrigger(std::shared_ptr<CameraTrackingEffectController> tracking,
                           std::shared_ptr<CameraPanToEnemyEffect> pan,
                           const SmartbombCameraEffectsTriggerParameters* parameters);
    // Leaves with the pipe the effects stand in.
    static std::shared_ptr<SmartbombCameraTrigger> Create(const CameraTransformPipePtr& pipe,
                                                          std::shared_ptr<CameraTrackingEffectController> tracking,
                                                          std::shared_ptr<CameraPanToEnemyEffect> pan,
                                                          const SmartbombCameraEffectsTriggerParameters* parameters);

    void OnWeaponTriggered(const SmartBombData* data);
    void OnSmartBombRequested(eng::Ref<eng::Object> firstTarget);
    void OnChangeTargetSide(eng::Ref<eng::Object> newTarget);
    void OnSmartBombEnded();
    // The default pan parameters, then those of the last entry at or below changeSideCount.
    const CameraPanToEnemyEffectParameters* ChoosePanParameters() const;

    const SmartbombCameraEffectsTriggerParameters* m_Parameters;
    std::weak_ptr<CameraTrackingEffectController> m_TrackingController;
    const CameraPanToEnemyEffectParameters* m_OldPanToEnemyParameters = nullptr;
    std::weak_ptr<CameraPanToEnemyEffect> m_PanToEnemy;
    int changeSideCount = 0;

private:
    void Join();
    void LeaveEvents() override;
    bool saved_ = false;  // m_OldPanToEnemyParameters holds the pan's own defaults
};

class TrackBossCameraTrigger : public CameraEventTrigger {
public:
    TrackBossCameraTrigger(CameraTransformPipePtr pipe, std::shared_ptr<CameraTrackBossEffect> effect);
    static std::shared_ptr<TrackBossCameraTrigger> Create(CameraTransformPipePtr pipe,
                                                          std::shared_ptr<CameraTrackBossEffect> effect);

    // Over "Player" and the first "Enemy" the engine's tag search finds, blended in afresh.
    void OnBossFlowStarted();
    void OnBossFlowStopped();

    std::weak_ptr<CameraTransformPipe> m_CameraPipe;
    std::shared_ptr<CameraTrackBossEffect> m_TrackBossEffect;

private:
    void Join();
    void LeaveEvents() override;
};

}  // namespace qs

#pragma once
// The camera's answers to the fight: roll, shake and tracking when the player's strikes land, a
// pan towards each enemy that starts attacking, a background shake during waves; and a hit zoom
// with a touch of slow motion for animation events.
#include <memory>

#include "combat/combat_attack.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_effects.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyController;
class PlayerController;

class CombatCameraEffectsTriggerParameters : public eng::Asset {
public:
    eng::AssetRef<CameraRollEffectParameters> DefaultRollEffect;
    eng::AssetRef<CameraShakeEffectParameters> DefaultShakeEffect;
    eng::AssetRef<CameraTrackingEffectParameters> DefaultTrackingEffect;
    eng::AssetRef<CameraShakeEffectParameters> BackgroundShakeEffect;
    int StrikeEffectCap = 10;  // camera shakes of any origin in the pipe at once

    static void describe(eng::TypeBuilder<CombatCameraEffectsTriggerParameters>& b);
};

// Lives as a subscriber of the events it listens to, from the gameplay camera's set-up to the end
// of the level; Create subscribes it, the level's end lets it go.
class CombatCameraEffectsTrigger : public std::enable_shared_from_this<CombatCameraEffectsTrigger> {
public:
    CombatCameraEffectsTrigger(CameraTransformPipePtr pipe, std::shared_ptr<CameraRollEffectController> roll,
                               std::shared_ptr<CameraTrackingEffectController> tracking,
                               std::shared_ptr<CameraPanToEnemyEffect> pan,
                               const CombatCameraEffectsTriggerParameters* parameters);
    ~CombatCameraEffectsTrigger();

    // Builds the trigger and subscribes it to the player's, the enemies' and the level's notices.
    static std::shared_ptr<CombatCameraEffectsTrigger> Create(CameraTransformPipePtr pipe,
                                                              std::shared_ptr<CameraRollEffectController> roll,
                                                              std::shared_ptr<CameraTrackingEffectController> tracking,
                                                              std::shared_ptr<CameraPanToEnemyEffect> pan,
                                                              const CombatCameraEffectsTriggerParameters* parameters);

    void OnPlayerStrikeImpacted(CombatContactPtr contact);
    bool CanAddMoreShakeEffects() const;
    void AddTrackingEffect(const CameraTrackingEffectParameters* parameters);
    void OnEnemyStartedAttacking(EnemyController* enemy);
    void OnEnemyStoppedAttacking(EnemyController* enemy);
    void RegisterPlayerCallbacks(PlayerController* player);
    void UnregisterPlayerCallbacks(PlayerController* player);
    void UnregisterCallbacks();
    // The level ended: every subscription goes.
    void UnregisterLocalPlayerListener(PlayerController* player);
    void OnWaveStarted();
    void OnWaveEnded();

    CameraTransformPipePtr m_CameraPipe;
    std::shared_ptr<CameraRollEffectController> m_RollController;
    std::shared_ptr<CameraTrackingEffectController> m_TrackingController;
    std::shared_ptr<CameraPanToEnemyEffect> m_PanToEnemy;
    int m_EffectCap = 10;
    const CameraRollEffectParameters* m_DefaultRollEffectParameters = nullptr;
    const CameraShakeEffectParameters* m_DefaultShakeEffectParameters = nullptr;
    const CameraTrackingEffectParameters* m_DefaultTrackingEffectParameters = nullptr;
    std::shared_ptr<CameraShakeEffect> backgroundShakeEffect;  // none without its parameters
    bool hasAddedEffect = false;

private:
    enum Slot { kSpawned = 1, kDestroyed, kLevelEnded, kStarted, kStopped, kWaveStarted, kWaveEnded, kStrike };
    eng::DelegateKey Key(Slot slot) const;
    void Subscribe();
    void RemoveLocalPlayerListeners();
};

// Zooms the main camera in on hits and slows time a little, from the third hit on; back to
// normal after a short delay. Only animation events call it.
class AttackCamera : public eng::Behaviour {
public:
    eng::Ref<eng::Camera> m_pCamera;
    float m_fZoomSpeed = 2;
    float m_fMaxSlowMo = 0.5f;
    float m_fHitFovMod = 0.95f;
    float m_fHitSlowMoDelay = 0.5f;
    float m_fHitSlowMoMod = 0.9f;
    float m_fMaxFOV = 40;
    float m_fZoomLerp = 1;
    float m_fTargetHitFov = 80;
    float m_fHitSlowMoCount = 0;
    int m_iNumHits = 0;
    int m_iNumHitsToActivate = 2;

    // Writes the engine's time scale directly, past the slow-motion arbiter.
    void PunchCamera();
    void HurtCamera() {}

    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    static void describe(eng::TypeBuilder<AttackCamera>& b);
};

}  // namespace qs

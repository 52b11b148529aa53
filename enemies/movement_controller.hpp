#pragma once
// Moves an enemy relative to its opponent by root-motion locomotion clips: it has no velocities
// of its own, only a choice of which clip to play and when to stop it, from the straight-line
// distance to the opponent. It keeps a waiting enemy inside its safe zone, walks an attacker in
// to striking distance, backs an enemy off after its turn, holds the enemy on its spawn lane and
// plays the special moves its state machine asks for. A special move holds movement off with a
// disabled token for the clip's length, then raises SpecialMoveEndedCallback from the timer
// "OnSpecialMoveEnded".
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

struct AnimData {
    eng::AssetRef<eng::AnimationClip> Anim;
    float BlendTime = 0.1f;

    static void describe(eng::TypeBuilder<AnimData>& b);
};

class MovementController : public eng::Behaviour {
public:
    // Locomotion and special moves play on this layer; the first idle at start on layer 0.
    static constexpr int kMoveLayer = 1;

    int MoveAnimLayer = 0;  // kept with the component; the moves use the fixed layers
    std::string OpponentTag = "Player";
    float CombatRangeMaxOffset = 0.0f;
    float MoveOffset = 0.3f;
    float CombatMoveSpeed = 1.0f;
    AnimData StepForwardAnim;
    AnimData StepBackwardAnim;
    AnimData BackoffToFormationAnim;
    AnimData MoveIntoFormationAnim;
    AnimData MoveIntoAttackAnim;
    AnimData IdleAnim;
    float MinDistanceForAttackMove = 0.0f;
    float minSafeZoneFromOpponent = 2.0f;
    float maxSafeZoneFromOpponent = 4.0f;
    bool ConsiderMoving = true;
    bool moveCloseForAttack = false;
    float attackDistance = 0.0f;
    eng::Ref<eng::Object> opponent;  // the opponent's object, whose transform is read
    bool FixupLanePosition = false;
    eng::Vec3 LanePositioning{};
    eng::Vec3 moveLocation{};
    bool backOffToFormation = false;
    bool moveIntoFormation = true;
    int Disabled = 0;  // movement-disabled tokens held
    // Raised once when the current approach or back-off has ended, then forgotten.
    eng::Delegate<void()> MoveCompleteCallback;
    eng::Delegate<void()> SpecialMoveEndedCallback;

    float MinSafeZoneFromOpponent() const { return minSafeZoneFromOpponent; }
    float MaxSafeZoneFromOpponent() const { return maxSafeZoneFromOpponent; }
    bool IsBackingOff() const { return backOffToFormation; }

    void SetSafeZone(float min, float max);
    // Replaces any pending callback; tells the gameplay event bus the enemy is coming in.
    void StartMoveCloseForAttack(eng::Delegate<void()> callback, float attackDistance);
    void StopMoveCloseForAttack() { moveCloseForAttack = false; }
    void StartBackOff(eng::Delegate<void()> callback);
    void SetCombatSpeed(float speed) { CombatMoveSpeed = speed; }
    void SetLanePositioning(const eng::Vec3& position);

    void AddDisabledToken() { ++Disabled; }
    void RemoveDisabledToken() {
        if (Disabled > 0) --Disabled;
    }

    // No clip: nothing (the callback is never called). Otherwise cancels pending timers, takes a
    // disabled token, cross-fades the clip on layer 1 and raises the callback (the given one, or
    // the previous one when none is given) after the clip's length in scaled time.
    void StartSpecialMoveAnimation(eng::AnimationClip* clip, float blendTime, eng::Delegate<void()> callback);
    // Gives the token back, returns to idle and cancels a pending end.
    void StopSpecialMoveAnimation();
    void StartIdleAnimation();
    void StopMove() { StartIdleAnimation(); }

    // Timer "OnSpecialMoveEnded".
    void OnSpecialMoveEnded();

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_disable() override;
    // The lane hold, after the frame's updates and root motion.
    void on_late_update() override;

    static void describe(eng::TypeBuilder<MovementController>& b);

private:
    // Starts the decision routine unless one is running: being enabled and starting both ask
    // for it on the first frame, and two copies would issue conflicting moves.
    void StartDecisionRoutine();
    eng::Routine DecideMoves();
    // Plays `anim` on the move layer while the squared distance to the opponent stays in
    // [lowerSq, upperSq) and the clip plays; `anim` is one of this component's fields.
    eng::Routine MoveWithin(float lowerSq, float upperSq, const AnimData* anim);
    void EndMove();
    void RaiseMoveComplete();
    void FindOpponent();
    void FaceAlongX(const eng::Vec3& location);
    void PrepareAttackRun();
    void PlayOnMoveLayer(const AnimData& anim);

    eng::RoutineHandle decisions_;
};

}  // namespace qs

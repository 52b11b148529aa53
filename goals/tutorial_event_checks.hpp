#pragma once
// The watchers of situations the tutorial starts on: an enemy come within punch or kick
// distance, or into view, a barricade appeared. A check is a designer asset that a flow names;
// the AI coordinator makes a fresh check of the same kind for each request, so the authored
// asset is never written, and runs it in its monitor. Distances are along x, positive to the
// player's right; dead enemies are passed over.
#include <memory>
#include <vector>

#include "core/gameplay_event.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "levels/level_flow.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Object;
}  // namespace eng

namespace qs {

class EnemyController;

class TutorialEventCheck : public eng::Asset {
public:
    using EnemyList = std::vector<eng::Ref<EnemyController>>;

    // The coordinator's live list, shared rather than copied; none until Init.
    const EnemyList* enemies = nullptr;
    eng::Ref<eng::Object> player;

    TutorialEventCheck() = default;
    TutorialEventCheck(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject);

    void Init(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject);
    // One evaluation; true when the check is done and is to be dropped.
    virtual bool Update() = 0;

    static void describe(eng::TypeBuilder<TutorialEventCheck>& b);
};

// The three kinds that watch one enemy at a time within maxDistance of the player.
class TutorialEventCheckDistanceKind : public TutorialEventCheck {
public:
    float maxDistance = 0;
    bool waveStarted = false;
    bool checkActive = false;
    eng::Ref<EnemyController> lastEnemy;

    TutorialEventCheckDistanceKind() = default;
    TutorialEventCheckDistanceKind(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject);

protected:
    // One pass of the kinds' common rule: an event of `type` for the first live enemy whose
    // offset dx from the player along x passes `inRange`, then silence until that enemy may
    // attack again or dies. True once the enemy list, having held an enemy, is empty, or when
    // there is no player.
    bool UpdateDistanceCheck(GameplayEvent::Type type, bool (*inRange)(float dx, float maxDistance));
};

// EnemyInDistance for an enemy on the right closer than maxDistance.
class TutorialEventCheck_Distance : public TutorialEventCheckDistanceKind {
public:
    using TutorialEventCheckDistanceKind::TutorialEventCheckDistanceKind;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_Distance>& b);
};

// EnemyInDistanceLeft for an enemy on the left closer than maxDistance.
class TutorialEventCheck_DistanceLeft : public TutorialEventCheckDistanceKind {
public:
    using TutorialEventCheckDistanceKind::TutorialEventCheckDistanceKind;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_DistanceLeft>& b);
};

class TutorialEventCheck_IntroDistance : public TutorialEventCheckDistanceKind {
public:
    TutorialEventCheck_IntroDistance() = default;
    // Made for a caller of its own, it watches from 3 units.
    TutorialEventCheck_IntroDistance(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject);
    // EnemyInIntroDistance for an enemy closer than maxDistance on either side.
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_IntroDistance>& b);
};

// The attack-distance kinds carry nothing beyond the base: each sends its one event for the
// first enemy attacking within 1.5 on its side, and is then done.
class TutorialEventCheckAttackDistanceKind : public TutorialEventCheck {
public:
    using TutorialEventCheck::TutorialEventCheck;

protected:
    bool UpdateAttackDistanceCheck(GameplayEvent::Type type, bool leftSide);
};

class TutorialEventCheck_KickDistance : public TutorialEventCheckAttackDistanceKind {
public:
    using TutorialEventCheckAttackDistanceKind::TutorialEventCheckAttackDistanceKind;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_KickDistance>& b);
};

class TutorialEventCheck_KickDistanceLeft : public TutorialEventCheckAttackDistanceKind {
public:
    using TutorialEventCheckAttackDistanceKind::TutorialEventCheckAttackDistanceKind;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_KickDistanceLeft>& b);
};

class TutorialEventCheck_PunchDistance : public TutorialEventCheckAttackDistanceKind {
public:
    using TutorialEventCheckAttackDistanceKind::TutorialEventCheckAttackDistanceKind;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_PunchDistance>& b);
};

class TutorialEventCheck_PunchDistanceLeft : public TutorialEventCheckAttackDistanceKind {
public:
    using TutorialEventCheckAttackDistanceKind::TutorialEventCheckAttackDistanceKind;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_PunchDistanceLeft>& b);
};

// BarricadeAppeared once touch input is on, then done; it needs no player.
class TutorialEventCheck_BarricadeAppeared : public TutorialEventCheck {
public:
    using TutorialEventCheck::TutorialEventCheck;
    bool Update() override;
    static void describe(eng::TypeBuilder<TutorialEventCheck_BarricadeAppeared>& b);
};

// The running checks, owned here and updated in the order they were added.
class TutorialEventMonitor {
public:
    // None is ignored.
    void AddChecker(std::unique_ptr<TutorialEventCheck> check);
    // Each check once; a check that reports done is dropped.
    void Update();
    void RemoveAllCheckers() { checkers.clear(); }

    const std::vector<std::unique_ptr<TutorialEventCheck>>& Checkers() const { return checkers; }

private:
    std::vector<std::unique_ptr<TutorialEventCheck>> checkers;
};

// The flow step that starts a check in the AI coordinator's monitor and moves on at once.
class LevelFlowTutorialCheck : public LevelFlow {
public:
    explicit LevelFlowTutorialCheck(const eng::Asset* eventChecker) : EventChecker(eventChecker) {}
    // Any asset; only the check kinds start anything.
    const eng::Asset* EventChecker = nullptr;

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override {}
};

class FlowTutorialCheckParameters : public FlowParameters {
public:
    eng::AssetRef<eng::Asset> EventChecker;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowTutorialCheckParameters>& b);
};

// The flow step that waits DelayDuration seconds of flow time, then until no tutorial stage runs.
class LevelFlowTutorialDelay : public LevelFlow {
public:
    LevelFlowTutorialDelay() = default;
    explicit LevelFlowTutorialDelay(float delayDuration) : DelayDuration(delayDuration) {}

    float DelayDuration = 0;
    float CurrentTimeSpentWaiting = 0;
    bool Active = false;

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
};

class FlowToTutorialDelayParameters : public FlowParameters {
public:
    float DelayDuration = 4;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowToTutorialDelayParameters>& b);
};

}  // namespace qs

/*
 * Turns what is seen in a shared enemy list into gameplay events on the event distributor. The
 * enemy checks pass an event type and a side to one of two common rules: the distance rule keeps
 * state between passes and can report again, while the attack-distance rule reports once and is
 * done. The monitor owns checks and drops those whose Update returns true. One flow step gives a
 * check asset to the AI coordinator, and the other waits out a delay and then any running tutorial
 * stage. The list and player must be set before an enemy can be reported.
 */
#include "goals/tutorial_event_checks.hpp"

#include <any>
#include <cmath>

#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/input_facade.hpp"
#include "core/event_distributor.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"
#include "goals/tutorial_manager.hpp"

namespace qs {

namespace {

// The distance field lives on the shared base of the three kinds, and each kind is described on
// its own, so the member is named through the kind.
template <class Kind>
void DescribeDistanceCheck(eng::TypeBuilder<Kind>& b) {
    b.template base<TutorialEventCheck>().field(
        "maxDistance", static_cast<float Kind::*>(&TutorialEventCheckDistanceKind::maxDistance));
}

// An enemy without CombatHealth counts as alive, and so does null, which is why callers test for
// null themselves.
bool TutorialCheckEnemyDead(const EnemyController* enemy) {
    const CombatHealth* health = enemy ? enemy->object().get<CombatHealth>() : nullptr;
    return health && health->IsDead();
}

// Without a movement controller the enemy counts as not backing off, so it does not hold up
// re-arming.
bool TutorialCheckEnemyBackingOff(const EnemyController& enemy) {
    const MovementController* movement = enemy.MovementControl();
    return movement && movement->IsBackingOff();
}

// The bounds are strict and dx 0 is refused: with maxDistance 3, both 2.9 and -2.9 pass, while 0,
// 3 and -3 fail.
bool TutorialCheckWithinIntroDistance(float dx, float maxDistance) { return dx != 0 && std::abs(dx) < maxDistance; }
bool TutorialCheckWithinRightDistance(float dx, float maxDistance) { return dx > 0 && dx < maxDistance; }
// maxDistance stays positive here too: with 1.5, a dx of -1.4 passes and -1.5 fails.
bool TutorialCheckWithinLeftDistance(float dx, float maxDistance) { return dx < 0 && dx > -maxDistance; }

// How close an attacking enemy must be for the punch and kick lessons.
constexpr float kTutorialAttackDistance = 1.5f;

bool TutorialCheckEnemyAttacking(const EnemyController& enemy) {
    const CombatAttackComponent* attacks = enemy.object().get<CombatAttackComponent>();
    return attacks && attacks->CurrentAttack();
}

// With no distributor the event is lost without a retry, as callers still record the enemy as
// reported or finish.
void SendTutorialCheckEvent(GameplayEvent::Type type, std::any info) {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(type, std::move(info)));
}

}  // namespace

TutorialEventCheck::TutorialEventCheck(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject)
    : enemies(enemyList), player(playerObject) {}

// Keeps the pointer itself, so the list must outlive the check. The watch state of a distance
// check is not reset here.
void TutorialEventCheck::Init(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject) {
    enemies = enemyList;
    player = playerObject;
}

void TutorialEventCheck::describe(eng::TypeBuilder<TutorialEventCheck>&) {}

TutorialEventCheckDistanceKind::TutorialEventCheckDistanceKind(const EnemyList* enemyList,
                                                               eng::Ref<eng::Object> playerObject)
    : TutorialEventCheck(enemyList, playerObject), checkActive(true) {}

bool TutorialEventCheckDistanceKind::UpdateDistanceCheck(GameplayEvent::Type type,
                                                         bool (*inRange)(float dx, float maxDistance)) {
    const bool noEnemies = !enemies || enemies->empty();
    // An empty list before the first enemy means the wave has yet to come, so the check waits;
    // only afterwards does empty mean finished.
    if (!waveStarted) {
        if (noEnemies) return false;
        waveStarted = true;
        checkActive = true;
    }
    EnemyController* last = lastEnemy.get();
    // The loop below skips null and dead enemies, so such a last enemy could never re-arm the
    // check. Without this step it would stay silent for the rest of the wave.
    if (!last || TutorialCheckEnemyDead(last)) {
        checkActive = true;
        lastEnemy = {};
        last = nullptr;
    }
    const eng::Object* playerObject = player.get();
    if (playerObject && enemies) {
        const float playerX = playerObject->position().x;
        for (const eng::Ref<EnemyController>& ref : *enemies) {
            EnemyController* enemy = ref.get();
            if (!enemy || TutorialCheckEnemyDead(enemy)) continue;
            if (!checkActive) {
                // Re-armed by the enemy last reported, once it may attack again; the enemies
                // after it in this pass are tested.
                if (enemy == last && enemy->CanAttack() && !TutorialCheckEnemyBackingOff(*enemy)) checkActive = true;
                // The enemy that has just re-armed the check is not measured now either; the next
                // pass is the earliest that can report it again.
                continue;
            }
            // With the player at 10, an enemy at 14 gives 4 and one at 8 gives -2. For a
            // right-hand check with maxDistance 3 neither passes, but one at 12 does.
            const float dx = enemy->object().position().x - playerX;
            if (!inRange(dx, maxDistance)) continue;
            SendTutorialCheckEvent(type, std::any(enemy->object().ref()));
            // The rest of this pass now takes the silent branch, so a second enemy in range at the
            // same moment gets no event yet.
            checkActive = false;
            lastEnemy = ref;
            last = enemy;
        }
    }
    // Reached only once an enemy has been seen, so an empty list means the wave is over. A missing
    // player ends the check as well.
    if (noEnemies || !playerObject) {
        lastEnemy = {};
        return true;
    }
    return false;
}

bool TutorialEventCheck_Distance::Update() {
    return UpdateDistanceCheck(GameplayEvent::Type::EnemyInDistance, TutorialCheckWithinRightDistance);
}

bool TutorialEventCheck_DistanceLeft::Update() {
    return UpdateDistanceCheck(GameplayEvent::Type::EnemyInDistanceLeft, TutorialCheckWithinLeftDistance);
}

bool TutorialEventCheck_IntroDistance::Update() {
    return UpdateDistanceCheck(GameplayEvent::Type::EnemyInIntroDistance, TutorialCheckWithinIntroDistance);
}

TutorialEventCheck_IntroDistance::TutorialEventCheck_IntroDistance(const EnemyList* enemyList,
                                                                   eng::Ref<eng::Object> playerObject)
    : TutorialEventCheckDistanceKind(enemyList, playerObject) {
    // A default-made check keeps maxDistance 0 instead, which no enemy can satisfy, until the
    // described field is given a value.
    maxDistance = 3;
}

bool TutorialEventCheckAttackDistanceKind::UpdateAttackDistanceCheck(GameplayEvent::Type type, bool leftSide) {
    const eng::Object* playerObject = player.get();
    // No player drops the check without an event, whereas no list yet keeps it waiting.
    if (!playerObject) return true;
    if (!enemies) return false;
    const float playerX = playerObject->position().x;
    for (const eng::Ref<EnemyController>& ref : *enemies) {
        const EnemyController* enemy = ref.get();
        if (!enemy || TutorialCheckEnemyDead(enemy) || !TutorialCheckEnemyAttacking(*enemy)) continue;
        const float dx = enemy->object().position().x - playerX;
        const bool inRange = leftSide ? TutorialCheckWithinLeftDistance(dx, kTutorialAttackDistance)
                                      : TutorialCheckWithinRightDistance(dx, kTutorialAttackDistance);
        if (!inRange) continue;
        SendTutorialCheckEvent(type, std::any(enemy->object().ref()));
        // The first match in list order wins, not the nearest: with attackers at dx 1.2 and then
        // 0.5, the one at 1.2 is reported.
        return true;
    }
    return false;
}

bool TutorialEventCheck_KickDistance::Update() {
    return UpdateAttackDistanceCheck(GameplayEvent::Type::EnemyInKickDistance, false);
}

bool TutorialEventCheck_KickDistanceLeft::Update() {
    return UpdateAttackDistanceCheck(GameplayEvent::Type::EnemyInKickDistanceLeft, true);
}

// Punch and kick share the same range and attack test and differ only in event type, so one
// attacking enemy can satisfy both.
bool TutorialEventCheck_PunchDistance::Update() {
    return UpdateAttackDistanceCheck(GameplayEvent::Type::EnemyInPunchDistance, false);
}

bool TutorialEventCheck_PunchDistanceLeft::Update() {
    return UpdateAttackDistanceCheck(GameplayEvent::Type::EnemyInPunchDistanceLeft, true);
}

// No facade means nothing holds input off.
bool TutorialEventCheck_BarricadeAppeared::Update() {
    const InputFacade* input = InputFacade::Instance();
    if (input && input->InputDisabled()) return false;
    // The payload is an empty any, so a handler must not expect an enemy object in it as with the
    // other checks' events.
    SendTutorialCheckEvent(GameplayEvent::Type::BarricadeAppeared, {});
    return true;
}

void TutorialEventCheck_Distance::describe(eng::TypeBuilder<TutorialEventCheck_Distance>& b) {
    DescribeDistanceCheck(b);
}

void TutorialEventCheck_DistanceLeft::describe(eng::TypeBuilder<TutorialEventCheck_DistanceLeft>& b) {
    DescribeDistanceCheck(b);
}

void TutorialEventCheck_IntroDistance::describe(eng::TypeBuilder<TutorialEventCheck_IntroDistance>& b) {
    DescribeDistanceCheck(b);
}

void TutorialEventCheck_KickDistance::describe(eng::TypeBuilder<TutorialEventCheck_KickDistance>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_KickDistanceLeft::describe(eng::TypeBuilder<TutorialEventCheck_KickDistanceLeft>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_PunchDistance::describe(eng::TypeBuilder<TutorialEventCheck_PunchDistance>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_PunchDistanceLeft::describe(eng::TypeBuilder<TutorialEventCheck_PunchDistanceLeft>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_BarricadeAppeared::describe(eng::TypeBuilder<TutorialEventCheck_BarricadeAppeared>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventMonitor::AddChecker(std::unique_ptr<TutorialEventCheck> check) {
    // Update dereferences the entries without a test, so a null must not get in.
    if (check) checkers.push_back(std::move(check));
}

// By index: a check may be dropped on its own report while the walk goes on.
void TutorialEventMonitor::Update() {
    // After an erase the next check slides into place i, so i stays: when B of A, B, C is done, C
    // moves to 1 and runs next. The size is read anew each turn, so a check added meanwhile also
    // runs in this pass.
    for (size_t i = 0; i < checkers.size();) {
        if (checkers[i]->Update())
            checkers.erase(checkers.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

void LevelFlowTutorialCheck::Start() {
    // With no coordinator nothing is started, yet the next Update still completes the step, so the
    // flow is not held up.
    if (AICoordinator* coordinator = AICoordinator::Instance()) coordinator->AddTutorialEvent(EventChecker);
}

// The check goes on in the monitor; the flow does not wait for it.
void LevelFlowTutorialCheck::Update(float) { InvokeCompleted(); }

std::shared_ptr<LevelFlow> FlowTutorialCheckParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // The flow keeps a bare pointer, so the asset must stay loaded until Start has used it.
    auto flow = std::make_shared<LevelFlowTutorialCheck>(EventChecker.get());
    flow->Completed.add(std::move(CompletedDelegate));
    return flow;
}

void FlowTutorialCheckParameters::describe(eng::TypeBuilder<FlowTutorialCheckParameters>& b) {
    b.base<FlowParameters>().field("EventChecker", &FlowTutorialCheckParameters::EventChecker);
}

void LevelFlowTutorialDelay::Start() {
    // A second Start counts from zero again, but callbacks cleared by an earlier finish or Cancel
    // do not come back.
    CurrentTimeSpentWaiting = 0;
    Active = true;
}

void LevelFlowTutorialDelay::Update(float deltaTime) {
    if (!Active) return;
    CurrentTimeSpentWaiting += deltaTime;
    // With a delay of 4 and frames of 1.5 the sum runs 1.5, 3, 4.5, so the third Update gets past
    // this line. From then on the tutorial is asked every Update.
    if (CurrentTimeSpentWaiting < DelayDuration) return;
    const TutorialManager* tutorial = TutorialManager::InstanceIfExists();
    if (tutorial && tutorial->IsTutorialActiveNow()) return;
    // Once only: the callback is forgotten as it is given.
    Active = false;
    // A callback may release the last owner of this flow; holding a reference keeps the object
    // alive for the clear below. Unlike shared_from_this, lock gives null instead of throwing when
    // no shared_ptr owns the flow.
    auto self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
}

// The callbacks are dropped without being called, so a cancelled delay does not report completion.
void LevelFlowTutorialDelay::Cancel() {
    Completed.clear();
    Active = false;
}

std::shared_ptr<LevelFlow> FlowToTutorialDelayParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // The duration is copied, so flows made from the same parameters count independently.
    auto flow = std::make_shared<LevelFlowTutorialDelay>(DelayDuration);
    flow->Completed.add(std::move(CompletedDelegate));
    return flow;
}

void FlowToTutorialDelayParameters::describe(eng::TypeBuilder<FlowToTutorialDelayParameters>& b) {
    b.base<FlowParameters>().field("DelayDuration", &FlowToTutorialDelayParameters::DelayDuration);
}

}  // namespace qs

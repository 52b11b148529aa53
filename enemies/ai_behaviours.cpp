/*
 * Implements the melee behaviours, the return to formation and the reference behaviour. A factory
 * looks up the owner's components and builds the behaviour. For the melee kinds, StartAttacking
 * then picks an attack and walks in, and Update requests the strike once the player is in range.
 * ShouldBeAttacking and currentAttackParameters carry a turn between those calls, and ending it
 * gives back the combat token and starts a back-off. Callbacks into a behaviour are made on first
 * use and kept, because a weak reference to it exists only after make_shared has returned.
 */
#include "enemies/ai_behaviours.hpp"

#include <cmath>

#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {

// Safe zone of the reference behaviour's turn, and the reach within which it strikes.
constexpr float kReferenceSafeZoneMin = 0.5f;
constexpr float kReferenceSafeZoneMax = 1.5f;
// Kept squared, 3.24, so the distance test needs no square root.
constexpr float kReferenceStrikeDistanceSq = 1.8f * 1.8f;

eng::Object* LocalPlayerObject() {
    PlayerController* player = PlayerController::LocalPlayer();
    return player ? &player->object() : nullptr;
}

// Passes a null owner through as a null component, so the factories and constructors need no check
// of their own.
template <class T>
T* OwnersComponent(eng::Object* owner) {
    return owner ? owner->get<T>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Factories.

AIBehaviourPtr AIBehaviour_SingleAttackRunParameters::ConstructBehaviour(eng::Object* owner) const {
    return std::make_shared<AIBehaviour_SingleAttackRun>(
        owner, OwnersComponent<EnemyController>(owner), OwnersComponent<MovementController>(owner),
        OwnersComponent<CombatController>(owner), WaitUntilRetreatBeforeAttack);
}

AIBehaviourPtr AIBehaviour_MultiAttackMaintainParameters::ConstructBehaviour(eng::Object* owner) const {
    return std::make_shared<AIBehaviour_MultiAttackMaintain>(
        owner, OwnersComponent<EnemyController>(owner), OwnersComponent<MovementController>(owner),
        OwnersComponent<CombatController>(owner), NumAttacksForRetreat);
}

AIBehaviourPtr AIBehaviour_ToFormationParameters::ConstructBehaviour(eng::Object* owner) const {
    return std::make_shared<AIBehaviour_ToFormation>(OwnersComponent<MovementController>(owner));
}

// ---------------------------------------------------------------------------------------------
// Approach and strike.

AIBehaviourMelee::AIBehaviourMelee(eng::Object* owner, EnemyController* enemy, MovementController* movement,
                                   CombatController* combat)
    : owningObject(owner ? owner->ref() : eng::Ref<eng::Object>()),
      enemyControl(enemy),
      movementControl(movement),
      combatControl(combat),
      attackComponent_(OwnersComponent<CombatAttackComponent>(owner)) {}

// Calling this again during a turn keeps the attack already chosen and only repeats the order to
// walk in.
void AIBehaviourMelee::StartAttacking() {
    if (!ShouldBeAttacking) {
        ShouldBeAttacking = true;
        EnemyController* enemy = enemyControl.get();
        currentAttackParameters = enemy ? enemy->SelectAttack() : nullptr;
    }
    // Without a chosen attack there is no range to walk in to.
    MoveCloseForChosenAttack();
}

void AIBehaviourMelee::MoveCloseForChosenAttack() {
    MovementController* movement = movementControl.get();
    // The empty callback means nobody is told of the arrival; Update polls InRange instead.
    if (movement && currentAttackParameters)
        movement->StartMoveCloseForAttack({}, currentAttackParameters->AttackRange);
}

bool AIBehaviourMelee::InCombat() const {
    const CombatController* combat = combatControl.get();
    return combat && combat->IsInCombat();
}

// Runs from both Update and LateUpdate, so a change of combat state between the two is picked up.
// Comparing with enabled() first means set_enabled is called only on a real change.
void AIBehaviourMelee::SwitchMovement() {
    MovementController* movement = movementControl.get();
    const bool moving = !InCombat();
    if (movement && movement->enabled() != moving) movement->set_enabled(moving);
}

bool AIBehaviourMelee::InRange() const {
    const eng::Object* player = LocalPlayerObject();
    const eng::Object* self = owningObject.get();
    if (!player || !self || !currentAttackParameters) return false;
    // Only x counts, so a difference along another axis never keeps the enemy from striking. The
    // bound is exclusive: with a range of 2 and the player at x = 5, an enemy at 3.5 is in range
    // (1.5) and one at 3 is not (2).
    return std::fabs(player->position().x - self->position().x) < currentAttackParameters->AttackRange;
}

// The IsAttacking test keeps successive Updates from requesting the same strike again while it
// runs. An owner without an attack component counts as not attacking.
bool AIBehaviourMelee::ReadyToStrike(const EnemyState* state) const {
    const CombatAttackComponent* attacks = attackComponent_.get();
    return state && state->HasAttacks() && ShouldBeAttacking && !(attacks && attacks->IsAttacking()) && InRange();
}

void AIBehaviourMelee::RequestChosenAttack() {
    CombatController* combat = combatControl.get();
    eng::Object* player = LocalPlayerObject();
    if (!combat || !player || !currentAttackParameters) return;
    // The attack gets references to both attacker and target, and the parameters as the plain
    // pointer that SelectAttack returned.
    combat->RequestAttack(std::make_shared<CombatAttack>(currentAttackParameters, owningObject, player->ref()));
}

// ---------------------------------------------------------------------------------------------
// Single-attack run.

AIBehaviour_SingleAttackRun::AIBehaviour_SingleAttackRun(eng::Object* owner, EnemyController* enemy,
                                                         MovementController* movement, CombatController* combat,
                                                         bool waitUntilRetreat)
    : AIBehaviourMelee(owner, enemy, movement, combat), waitUntilRetreatBeforeAttack(waitUntilRetreat) {}

void AIBehaviour_SingleAttackRun::OnStart() {
    EnemyController* enemy = enemyControl.get();
    if (!enemy) return;
    enemy->ResetState();
    // Made here and not in the constructor, where weak_from_this would still be empty and the
    // callback would do nothing. The delegate is stored so that the same one can be removed later.
    if (completedHandler_.empty())
        completedHandler_ = detail::WeakBehaviourCallback(this, &AIBehaviour_SingleAttackRun::OnCompletedAttack);
    // Removing before adding keeps a single subscription when OnStart runs twice without an OnExit
    // between; otherwise one completed attack would report the finish twice.
    enemy->AttackCompleted.remove(completedHandler_);
    enemy->AttackCompleted.add(completedHandler_);
}

// Also runs when the enemy is destroyed. Dropping the attack makes InRange false, so no strike can
// follow from what was chosen before.
void AIBehaviour_SingleAttackRun::OnExit() {
    if (EnemyController* enemy = enemyControl.get(); enemy && !completedHandler_.empty())
        enemy->AttackCompleted.remove(completedHandler_);
    currentAttackParameters = nullptr;
}

void AIBehaviour_SingleAttackRun::Update(float, EnemyState* currentState) {
    SwitchMovement();
    if (ShouldAttackNow(currentState)) RequestChosenAttack();
    // Handled after the strike test, because ShouldAttackNow can raise this flag itself; a state
    // without attacks therefore ends the turn in the same Update. The flag is lowered first, so
    // one request ends the turn once.
    if (ShouldStopTryingToAttack) {
        ShouldStopTryingToAttack = false;
        StopAttack();
    }
}

// Not a pure query: a missing state, or one without attacks, also asks for the turn to end.
bool AIBehaviour_SingleAttackRun::ShouldAttackNow(const EnemyState* state) {
    if (!state || !state->HasAttacks()) {
        StopTryingToAttack();
        return false;
    }
    return ReadyToStrike(state);
}

void AIBehaviour_SingleAttackRun::StopTryingToAttack() {
    // Clearing ShouldBeAttacking at once blocks any further strike, while the token, the chosen
    // attack and the movement wait for StopAttack in Update.
    ShouldStopTryingToAttack = true;
    ShouldBeAttacking = false;
}

void AIBehaviour_SingleAttackRun::StopAttack() {
    ShouldBeAttacking = false;
    if (EnemyController* enemy = enemyControl.get()) enemy->RemoveCombatToken();
    currentAttackParameters = nullptr;
    // With the wait set, CanAttack stays false from here until the back-off reports its end
    // through EnableAttacks. Without it, only being in combat holds the enemy back.
    AttackDisabled = waitUntilRetreatBeforeAttack;
    MovementController* movement = movementControl.get();
    if (!movement) return;
    movement->StopMoveCloseForAttack();
    // Nothing waits for the end of this back-off, so it gets no callback.
    if (!waitUntilRetreatBeforeAttack) return movement->StartBackOff({});
    if (enableAttacks_.empty())
        enableAttacks_ = detail::WeakBehaviourCallback(this, &AIBehaviour_SingleAttackRun::EnableAttacks);
    movement->StartBackOff(enableAttacks_);
}

bool AIBehaviour_SingleAttackRun::CanAttack() { return !InCombat() && !AttackDisabled; }

// A completed attack finishes the whole behaviour, not just the turn, so a component listening to
// FinishedBehaviour can put another in its place.
void AIBehaviour_SingleAttackRun::OnCompletedAttack() { FinishedBehaviour(); }

// ---------------------------------------------------------------------------------------------
// Multi-attack maintain.

AIBehaviour_MultiAttackMaintain::AIBehaviour_MultiAttackMaintain(eng::Object* owner, EnemyController* enemy,
                                                                 MovementController* movement, CombatController* combat,
                                                                 int numAttacksForRetreat)
    : AIBehaviourMelee(owner, enemy, movement, combat), NumAttacksForRetreat(numAttacksForRetreat) {}

void AIBehaviour_MultiAttackMaintain::Update(float, EnemyState* currentState) {
    SwitchMovement();
    if (ReadyToStrike(currentState)) {
        RequestChosenAttack();
        // Counts requested strikes, whether or not they hit; StopTryingToAttack compares this with
        // NumAttacksForRetreat.
        ++AttacksLaunched;
    }
}

// Despite its name, this usually carries the turn on with a newly selected attack. With
// NumAttacksForRetreat at 3, the calls after the first and second strikes choose again, and the
// one after the third finds 3 < 3 false and ends the turn. A dead or absent player ends it
// whatever the count; a player without a health component counts as alive.
void AIBehaviour_MultiAttackMaintain::StopTryingToAttack() {
    const PlayerController* player = PlayerController::LocalPlayer();
    const CombatHealth* health = player ? player->m_CombatHealth.get() : nullptr;
    const bool playerAlive = player && !(health && health->IsDead());
    if ((NumAttacksForRetreat <= 0 || AttacksLaunched < NumAttacksForRetreat) && playerAlive) {
        EnemyController* enemy = enemyControl.get();
        currentAttackParameters = enemy ? enemy->SelectAttack() : nullptr;
        MovementController* movement = movementControl.get();
        if (movement && currentAttackParameters) {
            // SwitchMovement may have turned locomotion off for the strike just made, so it is
            // turned on before the new walk-in is ordered.
            movement->set_enabled(true);
            MoveCloseForChosenAttack();
        }
        return;
    }
    EndAttacks();
}

// Ends the turn whatever the count, which is why Impacted calls it directly. ShouldBeAttacking has
// to drop here, or the next StartAttacking would not select an attack.
void AIBehaviour_MultiAttackMaintain::EndAttacks() {
    currentAttackParameters = nullptr;
    ShouldBeAttacking = false;
    if (EnemyController* enemy = enemyControl.get()) enemy->RemoveCombatToken();
    MovementController* movement = movementControl.get();
    if (!movement) return;
    movement->StopMoveCloseForAttack();
    if (backoffComplete_.empty())
        backoffComplete_ = detail::WeakBehaviourCallback(this, &AIBehaviour_MultiAttackMaintain::BackoffMoveComplete);
    // The behaviour finishes only when the back-off is complete, unlike the single-attack run,
    // which finishes on the completed attack.
    movement->StartBackOff(backoffComplete_);
}

// ---------------------------------------------------------------------------------------------
// To formation.

AIBehaviour_ToFormation::AIBehaviour_ToFormation(MovementController* movement) : m_MovementControl(movement) {}

void AIBehaviour_ToFormation::OnStart() {
    MovementController* movement = m_MovementControl.get();
    if (!movement) return;
    // A melee behaviour that ran before may have left locomotion switched off in mid-combat, and
    // nothing else in this behaviour turns it on.
    movement->set_enabled(true);
    movement->StopMoveCloseForAttack();
    if (backoffComplete_.empty())
        backoffComplete_ = detail::WeakBehaviourCallback(this, &AIBehaviour_ToFormation::BackoffMoveComplete);
    movement->StartBackOff(backoffComplete_);
}

// ---------------------------------------------------------------------------------------------
// Reference.

AIBehaviour_Reference::AIBehaviour_Reference(eng::Object* owner, MovementController* movement, CombatController* combat)
    : owningObject(owner ? owner->ref() : eng::Ref<eng::Object>()), movementControl(movement), combatControl(combat) {}

// The enemy is looked up here and not in the constructor. Until this has run, Update finds no
// enemy to select an attack from.
void AIBehaviour_Reference::Start() {
    enemyControl = eng::Ref<EnemyController>(OwnersComponent<EnemyController>(owningObject.get()));
}

// The far edge of the safe zone, 1.5, lies inside the strike reach of 1.8, so an enemy standing in
// the zone can hit.
void AIBehaviour_Reference::StartAttacking() {
    ShouldBeAttacking = true;
    if (MovementController* movement = movementControl.get())
        movement->SetSafeZone(kReferenceSafeZoneMin, kReferenceSafeZoneMax);
}

bool AIBehaviour_Reference::ShouldAttackNow(const EnemyState* state) const {
    if (!ShouldBeAttacking) return false;
    const EnemyController* enemy = enemyControl.get();
    // The pause is a timer on the enemy known by this name; the string must match the one Update
    // passes to invoke, or the pause is never seen.
    if (enemy && enemy->is_invoking("DelayBetweenAttacks")) return false;
    if (!state || !state->HasAttacks()) return false;
    const eng::Object* player = LocalPlayerObject();
    const eng::Object* self = owningObject.get();
    if (!player || !self) return false;
    // Uses the whole offset, unlike the melee test along x. Offsets of 1.5 and 0.9 on two axes
    // give 2.25 + 0.81 = 3.06 and strike; 1.5 and 1 give 3.25 and do not.
    return (player->position() - self->position()).sqr_length() < kReferenceStrikeDistanceSq;
}

void AIBehaviour_Reference::Update(float, EnemyState* currentState) {
    if (!ShouldAttackNow(currentState)) return;
    EnemyController* enemy = enemyControl.get();
    AttackParameters* attack = enemy ? enemy->SelectAttack() : nullptr;
    CombatController* combat = combatControl.get();
    eng::Object* player = LocalPlayerObject();
    if (attack && combat && player)
        combat->RequestAttack(std::make_shared<CombatAttack>(attack, owningObject, player->ref()));
    // Ends the turn even when no attack could be requested, so another strike needs a new
    // StartAttacking as well as the end of the pause.
    StopTryingToAttack();
    // currentState cannot be null here, since ShouldAttackNow returns true only with a state that
    // has attacks.
    if (enemy) enemy->invoke("DelayBetweenAttacks", currentState->TimeBetweenAttacks);
}

// ---------------------------------------------------------------------------------------------

void AIBehaviour_SingleAttackRunParameters::describe(eng::TypeBuilder<AIBehaviour_SingleAttackRunParameters>& b) {
    b.field("WaitUntilRetreatBeforeAttack", &AIBehaviour_SingleAttackRunParameters::WaitUntilRetreatBeforeAttack);
}

void AIBehaviour_MultiAttackMaintainParameters::describe(
    eng::TypeBuilder<AIBehaviour_MultiAttackMaintainParameters>& b) {
    b.field("NumAttacksForRetreat", &AIBehaviour_MultiAttackMaintainParameters::NumAttacksForRetreat);
}

}  // namespace qs

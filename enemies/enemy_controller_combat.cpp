// The enemy under attack: counter-attacks, struck reactions and damage, being evaded, death.
#include <algorithm>
#include <cmath>

#include "combat/character_tag.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_reactions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/anim/animation.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

// The layer whose states keep playing once an enemy is dead.
constexpr int kDeathLayer = 2;
constexpr float kDestroyAfterDebugKill = 1;

// One shared tag is enough. A response with no tags, or only empty references, answers nothing.
bool ResponseMatchesAttack(const AIResponse& response, const AttackParameters* attack) {
    if (!attack) return false;
    for (const eng::AssetRef<AttackTag>& tag : response.Tags)
        if (tag && attack->HasTag(tag.get())) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counter-attacks

void EnemyController::AttackStartedOnMe(const CombatAttackPtr& attack) {
    // AbleToRespond is read only here, as the attack starts. A routine already running goes on to
    // the end of its window, because TryToRespond rechecks the state and IveBeenEvadedRecently but
    // not this flag.
    if (!attack || !currentState || !currentState->Responses || !AbleToRespond) return;
    start_routine(RespondWhileStrikePending(attack));
}

eng::Routine EnemyController::RespondWhileStrikePending(CombatAttackPtr attack) {
    const AttackParameters* params = attack->AttackParameters;
    if (!params || params->Strikes.empty()) co_return;
    float window = params->Strikes.front().Time;
    // Takes the earliest strike without relying on the list being sorted: strikes at 0.6 and 0.4
    // give a window of 0.4.
    for (const StrikeData& strike : params->Strikes) window = std::min(window, strike.Time);
    // The attack is held here, so an attacker destroyed meanwhile reads as absent: nothing is left
    // to answer.
    while (window > 0 && attack->Attacker) {
        // The frame's time comes off before the try, so a window shorter than one frame still gets
        // one attempt, while a first strike at time 0 gets none.
        window -= eng::Engine::current().clock().delta();
        // Every frame rolls afresh, so PercentChance is a chance per frame, not per attack: with
        // an even draw, 10 percent over 20 frames in reach answers about 88 percent of the time.
        if (TryToRespond(attack)) co_return;
        co_await eng::next_frame();
    }
}

// Reach is that of the counter-attack's own first strike: responses differ in reach, and one
// without strikes has none.
float EnemyController::ResponseReach(const AIResponse& response) const {
    const AttackParameters* counter = response.AttackParams.get();
    // Distances are never negative, so -1 fails the reach test at any range. Respond therefore
    // only ever gets a response with attack parameters and at least one strike.
    if (!counter || counter->Strikes.empty()) return -1;
    const float buffer = EnemyParameters ? EnemyParameters->ResponseBufferRange : 0.0f;
    return counter->Strikes.front().MaxDistance + buffer;
}

bool EnemyController::TryToRespond(const CombatAttackPtr& attack) {
    if (!attack || !currentState || !currentState->Responses || IveBeenEvadedRecently) return false;
    const eng::Object* attacker = attack->Attacker.get();
    if (!attacker) return false;
    // Percentages add up over the matching responses in list order; one that wins the roll out of
    // reach hands the turn on, as the roll only keeps falling.
    int roll = Draw(1, 100);
    // Only the x axis counts; a difference in height or depth does not put the attacker out of
    // reach.
    const float distance = std::fabs(attacker->position().x - object().position().x);
    for (const AIResponse& response : currentState->Responses->Responses) {
        if (!ResponseMatchesAttack(response, attack->AttackParameters)) continue;
        // The roll starts between 1 and 99. With matching responses of 30 and 20, a roll of 25
        // falls to -5 and picks the first; 45 falls to 15, then -5, and picks the second; 60 ends
        // at 10 and picks none. Responses that don't match take nothing off the roll.
        roll -= response.PercentChance;
        if (roll < 1 && distance <= ResponseReach(response)) {
            Respond(response, attack);
            return true;
        }
    }
    return false;
}

void EnemyController::Respond(const AIResponse& response, const CombatAttackPtr& attack) {
    // A counter-attack neither needs nor takes a combat token.
    if (CombatController* combat = combatController.get())
        combat->RequestAttack(
            std::make_shared<CombatAttack>(response.AttackParams.get(), object().ref(), attack->Attacker));
    if (AICoordinator* ai = AICoordinator::Instance()) ai->OnEnemyResponded();
    // Enemies already dead stop being targets as soon as a counter-attack begins, without waiting
    // for their own MakeSelfNotTargetable timer.
    for (eng::Object* enemy : world().find_all_with_tag("Enemy")) {
        const CombatHealth* h = enemy ? enemy->get<CombatHealth>() : nullptr;
        if (h && h->IsDead()) CharacterTagExtensions::AddCharacterTag(enemy, CharacterTag::Fixed::NotTargetable);
    }
}

// ---------------------------------------------------------------------------------------------
// Strikes

void EnemyController::ReceiveStrike(const CombatContactPtr& contact) {
    if (!contact) return;
    ReactionSelectorInterface* selector = currentState ? currentState->ReactionSelector.get() : nullptr;
    ReactionInterface* reaction = selector ? selector->SelectReaction(contact) : nullptr;
    if (!reaction) return;
    const bool impacts = reaction->Impacted();
    // Only ever switched on here, so an impact already recorded on the contact is kept.
    contact->Impacted = contact->Impacted || impacts;

    bool playReaction = true;
    CombatHealth* h = health.get();
    // A reaction that doesn't impact skips damage, timers and death, but is still played below.
    if (h && impacts) {
        if (ProneDuration > 0) {
            AbleToRespond = false;
            // Restarts the count from the latest strike: with a ProneDuration of 2, strikes at 0
            // and 1.5 give the right to respond back at 3.5.
            cancel_invoke("SetAbleToRespond");
            invoke("SetAbleToRespond", ProneDuration);
        }
        // Read before the damage, so a strike on a body doesn't raise Defeated a second time.
        const bool wasDead = h->IsDead();
        const CombatAttack* attack = contact->Attack();
        const StrikeReceiverParameters receiver =
            EnemyParameters ? EnemyParameters->StrikeReceiverParams : StrikeReceiverParameters{};
        float damage = attack ? attack->Damage : 0.0f;
        // The empty branch leaves damage unscaled and the reaction playing. For 20 damage, an
        // interruptible enemy with a multiplier of 1.5 takes 30; an uninterruptable one at 0.5
        // takes 10 and plays no reaction, unless a recent evade has opened it, when it takes the
        // full 20.
        if (attack && attack->OverrideUninterruptable) {
        } else if (!receiver.UnInterruptable) {
            damage *= currentState->DamageTakenMultiplier;
        } else if (!(receiver.InterruptableAfterSkillEvade && IveBeenEvadedRecently)) {
            damage *= receiver.DamageWhileUnInterruptable;
            contact->VictimWasNotInterrupted = true;
            playReaction = false;
        }
        h->TakeDamage(damage);
        if (CurrentBehaviour) CurrentBehaviour->Impacted();

        if (h->IsDead()) {
            if (!wasDead) {
                contact->CausedDeath = true;
                Defeated.raise(this);
                // Must come before the reaction is requested: this disables animation states, and
                // run later it could switch off those the death reaction had started.
                EnterDeadPresentation();
            }
            // Whatever the table said, a dead enemy plays the reaction chosen now that it is dead.
            contact->VictimWasNotInterrupted = false;
            reaction = selector->SelectReaction(contact);
            playReaction = true;
            // Each further strike on the body starts its lifetime again.
            cancel_invoke("DestroySelf");
            invoke("DestroySelf", kBodyLifetime);
            invoke("MakeSelfNotTargetable", EnemyParameters ? EnemyParameters->DeathMaxComboTime : 0.0f);
        }
    }
    if (!playReaction) return;
    if (CombatController* combat = combatController.get())
        combat->RequestReaction(std::make_shared<CombatReaction>(dynamic_cast<ReactionParameters*>(reaction), contact));
}

// Asks the same selector as ReceiveStrike but writes nothing to the contact and deals no damage.
bool EnemyController::WillImpact(const CombatContactPtr& contact) {
    ReactionSelectorInterface* selector = currentState ? currentState->ReactionSelector.get() : nullptr;
    if (!contact || !selector) return false;
    ReactionInterface* reaction = selector->SelectReaction(contact);
    const CombatAttack* attack = contact->Attack();
    return reaction && attack && !attack->AllStrikesFinished() && reaction->Impacted();
}

void EnemyController::DebugKill() {
    StopBehaviourTryingToAttack();
    RemoveCombatToken();
    // Sets the flag directly, as SetDisabledByCoordinator would also cancel the named timers.
    disabledByCoordinator = true;
    // Damage equal to the remaining health, with no multiplier and no reaction chosen.
    if (CombatHealth* h = health.get()) h->TakeDamage(h->CurrentHealth());
    Defeated.raise(this);
    EnterDeadPresentation();
    cancel_invoke("DestroySelf");
    invoke("DestroySelf", kDestroyAfterDebugKill);
    invoke("MakeSelfNotTargetable", EnemyParameters ? EnemyParameters->DeathMaxComboTime : 0.0f);
}

void EnemyController::OnStrikeEvaded(CombatContactPtr) {
    if (ProneDuration > 0) {
        // While set, this blocks counter-attacks in TryToRespond and lets ReceiveStrike interrupt
        // an enemy whose parameters have InterruptableAfterSkillEvade.
        IveBeenEvadedRecently = true;
        cancel_invoke("SetNotEvadedRecently");
        invoke("SetNotEvadedRecently", ProneDuration);
    }
    EvadeVulnerabilityStarted.raise();
    StopBehaviourTryingToAttack();
}

void EnemyController::EnterDeadPresentation() {
    eng::Object& o = object();
    // Each renderer's own copies: the material assets are shared with every other enemy.
    for (eng::Renderer* renderer : o.get_all_in_children<eng::Renderer>(true))
        for (eng::Material* material : renderer->materials())
            if (material) material->set_float("_DesaturateAmount", 1);
    if (eng::Animation* animation = o.get<eng::Animation>())
        for (const std::unique_ptr<eng::AnimationState>& state : animation->states())
            if (state->layer != kDeathLayer) state->enabled = false;
    if (MovementController* movement = movementController.get()) movement->AddDisabledToken();
}

}  // namespace qs

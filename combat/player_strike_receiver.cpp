/*
 * Decides what an enemy strike does to the player and carries it out. ReceiveStrike works in three
 * guarded stages: choose a reaction or ignore the strike, take the damage on the vest or on
 * health, then play the reaction, set the player's state and tell the listeners. The stages share
 * local variables, so what one stage settled before failing is what the next one sees. The damage
 * multiplier and vest charges they use are set beforehand by the initialising and setter methods.
 */
#include "combat/player_strike_receiver.hpp"

#include <cmath>
#include <exception>
#include <string>

#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "core/exceptionator.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// A stage that fails is reported and the next stage runs.
template <class F>
void Stage(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Exceptionator::StaticException(std::string(what) + e.what());
    } catch (...) {
        Exceptionator::StaticException(std::string(what) + "unknown error");
    }
}

}  // namespace

void PlayerStrikeReceiver::on_create() {
    IgnoreAllStrike = false;
    weaponSelectionMode = eng::Ref<WeaponSelectionMode>(object().get<WeaponSelectionMode>());
}

PlayerController* PlayerStrikeReceiver::Player() const { return object().get<PlayerController>(); }

float PlayerStrikeReceiver::Sanitised(float multiplier) {
    // Damage is divided by this value, so zero, negative and not-a-number values are replaced by
    // 1. The comparison is false for not-a-number, which sends it to the warning too.
    if (multiplier > 0) return multiplier;
    eng::Log::warning("damage-taken multiplier " + std::to_string(multiplier) + " is not above 0; using 1", &object());
    return 1;
}

void PlayerStrikeReceiver::SetAll(CombatAttackComponent* attacks, CombatHealth* health, float multiplier) {
    m_CombatAttackComponent = eng::Ref<CombatAttackComponent>(attacks);
    m_CombatHealth = eng::Ref<CombatHealth>(health);
    m_DamageTakenMultiplier = Sanitised(multiplier);
}

void PlayerStrikeReceiver::Initialize(const PlayerInitializationData& data) {
    if (!m_OverrideInForce) m_OriginalDamageTakenMultiplier = m_DamageTakenMultiplier;
    m_DamageTakenMultiplier = Sanitised(data.DamageTakenMultiplier);
    // startHealth keeps the starting number of charges, which ResetVestCondition later restores.
    startHealth = VestHealth = data.VestShieldHealth;
    VestDurability = data.VestShieldDurability;
}

void PlayerStrikeReceiver::SetDamageTakenMultiplier(const PlayerInitializationData& data) {
    // The original is saved only by the first override. Starting from 1, setting 2 and then 4
    // still leaves 1 as the original, and that is what ResetDamageTakenMultiplier brings back.
    if (!m_OverrideInForce) m_OriginalDamageTakenMultiplier = m_DamageTakenMultiplier;
    m_OverrideInForce = true;
    m_DamageTakenMultiplier = Sanitised(data.DamageTakenMultiplier);
}

void PlayerStrikeReceiver::ResetDamageTakenMultiplier() {
    m_DamageTakenMultiplier = m_OriginalDamageTakenMultiplier;
    m_OverrideInForce = false;
}

void PlayerStrikeReceiver::SetVestCondition(int charges, int durability) {
    startHealth = VestHealth = charges;
    VestDurability = durability;
}

void PlayerStrikeReceiver::ResetVestCondition() {
    // Only the charges are refilled. Durability is left alone and merely passed along to the
    // listeners.
    VestHealth = startHealth;
    VestDamaged.raise(VestHealth, VestDurability);
}

// Lets the player's own attack win an exchange of blows. The strike is ignored if the player is
// attacking, the first target of that attack is the very enemy who is striking, and that enemy's
// receiver says the blow would land. If any of these cannot be established the answer is false and
// the strike counts.
bool PlayerStrikeReceiver::IgnoreThisAttack(const CombatContactPtr& contact) {
    if (IgnoreAllStrike) return true;
    CombatAttackComponent* attacks = m_CombatAttackComponent.get();
    if (!attacks || !attacks->IsAttacking() || !contact) return false;
    const CombatAttackPtr mine = attacks->CurrentAttack();
    if (!mine || !mine->TargetSelector) return false;
    std::vector<eng::Ref<eng::Object>> targets;
    mine->TargetSelector->Targets(mine->AttackDirection, targets);
    if (targets.empty()) return false;
    const CombatAttack* theirs = contact->Attack();
    // Only the first target is looked at; an attacker further down the list does not cancel the
    // strike.
    eng::Object* enemy = targets.front().get();
    if (!enemy || !theirs || enemy != theirs->Attacker.get()) return false;
    // Would the player's attack land on that enemy? Asked of the enemy's own receiver with a
    // contact made for the question only, so the attack's record of contacts stays as it is.
    for (eng::Component* c : enemy->components())
        if (auto* receiver = dynamic_cast<StrikeReceiver*>(c)) {
            const CombatContactPtr probe =
                std::make_shared<CombatContact>(mine.get(), enemy->ref(), nullptr, object().ref());
            // The first StrikeReceiver among the enemy's components settles the answer.
            return receiver->WillImpact(probe);
        }
    return false;
}

// A forecast that follows the same choice as ReceiveStrike but changes no health, vest or state.
// Having no selector or no reaction counts as no impact.
bool PlayerStrikeReceiver::WillImpact(const CombatContactPtr& contact) {
    if (IgnoreThisAttack(contact)) return false;
    ReactionInterface* reaction = reactionSelector ? reactionSelector->SelectReaction(contact) : nullptr;
    return reaction && reaction->Impacted();
}

void PlayerStrikeReceiver::ReceiveStrike(const CombatContactPtr& contact) {
    if (!contact) return;
    ReactionInterface* reaction = nullptr;
    bool ignored = false;
    Stage("player strike receiver, choosing: ", [&] {
        const bool weaponMode = weaponSelectionMode.get() && weaponSelectionMode->Active();
        // The attack comparison comes last, so the enemy is questioned only when neither a
        // cinematic nor weapon selection already rules the strike out.
        if (Singleton<CinematicMode>::Instance().IsActive() || weaponMode || IgnoreThisAttack(contact)) {
            ignored = true;
            return;
        }
        reaction = reactionSelector ? reactionSelector->SelectReaction(contact) : nullptr;
    });
    // A failure in the choosing stage also ends here, since reaction is still null. No damage is
    // taken and no listener hears of the strike.
    if (ignored || !reaction) return;

    bool impacting = false;
    bool vestSpent = false;
    CombatHealth* health = m_CombatHealth.get();
    Stage("player strike receiver, damage: ", [&] {
        impacting = reaction->Impacted();
        // Combined with the old value so that an impact already recorded on the contact is never
        // cleared.
        contact->Impacted = contact->Impacted || impacting;
        if (!impacting) return;
        if (VestHealth <= 0) {
            const CombatAttack* attack = contact->Attack();
            // A higher multiplier means less damage: 10 becomes 5 at a multiplier of 2, and 20 at
            // 0.5.
            if (health && attack) health->TakeDamage(attack->Damage / m_DamageTakenMultiplier);
        } else {
            // A single charge absorbs the whole strike, whatever its damage. With one charge left
            // this strike costs no health, and the next one reaches CombatHealth.
            contact->AbsorbedByVest = true;
            // At kInvincibleMultiplier or above the vest still absorbs the strike but loses no
            // charge, so vestSpent stays false and VestDamaged is not raised.
            if (m_DamageTakenMultiplier < kInvincibleMultiplier) {
                --VestHealth;
                vestSpent = true;
                VestDamaged.raise(VestHealth, VestDurability);
            }
        }
        // The reaction was chosen while the player was alive. If the player is dead now, the
        // selector is asked again so that it can answer for the new condition.
        if (health && health->IsDead())
            reaction = reactionSelector ? reactionSelector->SelectReaction(contact) : nullptr;
    });

    Stage("player strike receiver, reaction: ", [&] {
        PlayerController* player = Player();
        // Health is read again here, after the damage stage, so dead includes the effect of this
        // strike.
        const bool dead = health && health->IsDead();
        const PlayerState* deadState = player ? player->DeadState() : nullptr;
        const bool inDeadState = player && deadState && player->IsInState(deadState);
        // Played before the state changes below, and skipped for a player already in the dead
        // state, so a further strike does not start another reaction there.
        if (!inDeadState && reaction) reaction->Play(contact);
        if (player) {
            // A strike that lands on a dead player moves to the dead state, and a living player is
            // reset even when the strike did not land. A dead player who was not impacted keeps
            // the current state.
            if (impacting && dead)
                player->ChangeState(player->DeadState());
            else if (!dead)
                player->ResetState();
        }
        // These reports also go out for a strike with a reaction but no impact. vestSpent tells
        // the level whether a charge was used up.
        if (AICoordinator* ai = AICoordinator::Instance()) ai->OnEnemyHitPlayer();
        StrikeRecieved.raise(contact);
        if (LevelManager* level = LevelManager::Instance()) level->OnPlayerHitByEnemy(contact, vestSpent);
    });
}

void PlayerStrikeReceiver::describe(eng::TypeBuilder<PlayerStrikeReceiver>& b) {
    // The multiplier is described through its getter, unlike the vest values, which are plain
    // fields.
    b.field("IgnoreAllStrike", &PlayerStrikeReceiver::IgnoreAllStrike)
        .field("VestHealth", &PlayerStrikeReceiver::VestHealth)
        .field("VestDurability", &PlayerStrikeReceiver::VestDurability)
        .field("startHealth", &PlayerStrikeReceiver::startHealth)
        .property("m_DamageTakenMultiplier", &PlayerStrikeReceiver::GetDamageTakenMultiplier);
}

}  // namespace qs

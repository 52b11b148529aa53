/*
 * Runs the local player's character: on_create builds the combat body, on_start enters the normal
 * state and announces the player, and Initialize applies the profile's values for a level. A
 * gesture request takes the selectors of the current attack state, finds a target, picks an attack
 * and passes it to the CombatController; AttackStartedByMe and WindupStartedByMe then record what
 * really began, and the next request reads those records. The player's own hits are queued and
 * reported from a later frame. Listeners and debug switches are kept per engine, so they outlast a
 * single player.
 */
#include "combat/player_controller.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "combat/character_body.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_reactions.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/evade_controller.hpp"
#include "combat/overriden_player_states.hpp"
#include "combat/player_strike_receiver.hpp"
#include "combat/player_target_selector.hpp"
#include "combat/swipe_utility.hpp"
#include "core/debug_manager.hpp"
#include "core/exceptionator.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/notify_ai_of_smart_bomb_complete.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_attachment.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

namespace {

// Health is multiplied by it on loading and divided by it on saving: a perk of 0 (or less, or
// not a number) would start the player dead and store an infinite health, so it counts as 1.
float HealthMultiplier(const eng::Object& player) {
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const float m = profile ? profile->GetHealthMultiplier() : 1.0f;
    // NaN fails the first test and infinity the second, so neither can reach the health values. A
    // missing profile arrives here as 1 and passes without a warning.
    if (m > 0 && std::isfinite(m)) return m;
    eng::Log::warning("health multiplier " + std::to_string(m) + " is not a positive number; using 1", &player);
    return 1.0f;
}

// Shortens a path to its last part for the debug text: "attacks/jab" becomes "jab", and a path
// with no slash is returned whole.
std::string AssetName(const eng::Asset* asset) {
    if (!asset) return "none";
    const std::string& path = asset->path();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class-wide notifications

PlayerController::State& PlayerController::state() { return eng::engine_local<State>(); }

PlayerController* PlayerController::LocalPlayer() { return state().local.get(); }

// Listeners added to these events stay when a player is destroyed and hear about the next one too,
// until they are removed.
eng::Event<PlayerController*>& PlayerController::PlayerSpawned() { return state().spawned; }
eng::Event<PlayerController*>& PlayerController::PlayerDestroyed() { return state().destroyed; }
eng::Event<PlayerController*>& PlayerController::PlayerLevelEnded() { return state().level_ended; }
PlayerController::DebugSettings& PlayerController::Debug() { return state().debug; }

// The handler is called before it is moved into the event, as it can't be used afterwards. It must
// bear being called more than once for the same player: LocalPlayer is set in on_create but
// spawned is raised in on_start, and Revive raises it again.
void PlayerController::AddLocalPlayerListener(PlayerHandler spawned, PlayerHandler destroyed) {
    if (PlayerController* p = LocalPlayer()) spawned(p);
    state().spawned.add(std::move(spawned));
    if (!destroyed.empty()) state().destroyed.add(std::move(destroyed));
}

// Leaving out the destroyed handler removes the spawned one only; a destroyed handler added
// earlier then stays registered.
void PlayerController::RemoveLocalPlayerListener(const PlayerHandler& spawned, const PlayerHandler& destroyed) {
    state().spawned.remove(spawned);
    if (!destroyed.empty()) state().destroyed.remove(destroyed);
}

void PlayerController::AddLevelEndedListener(PlayerHandler handler) { state().level_ended.add(std::move(handler)); }

void PlayerController::RemoveLevelEndedListener(const PlayerHandler& handler) { state().level_ended.remove(handler); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void PlayerController::on_create() {
    // Set ahead of the early return below, so a player without a combat body can still be found
    // through LocalPlayer.
    state().local = eng::Ref<PlayerController>(this);
    eng::Object& o = object();
    o.get_or_add<Exceptionator>();

    m_CombatController = eng::Ref<CombatController>(o.get<CombatController>());
    if (!m_CombatController) {
        // Not a fighter (a viewer's or a test's stand-in): it announces itself, with no body.
        eng::Log::warning("the player has no CombatController; its combat body is not assembled", &o);
        // From here on the attack component, health, receiver and target selector stay null, which
        // is why later methods test each of them before use.
        return;
    }
    m_CharacterFacing = eng::Ref<CharacterFacing>(o.get<CharacterFacing>());
    m_CombatHealth = eng::Ref<CombatHealth>(o.get_or_add<CombatHealth>());
    attackComponent = eng::Ref<CombatAttackComponent>(o.get_or_add<CombatAttackComponent>());

    // Comes after the health and attack components because SetAll hands both of them to the
    // receiver.
    m_PlayerStrikeReceiver = eng::Ref<PlayerStrikeReceiver>(o.get_or_add<PlayerStrikeReceiver>());
    if (PlayerStrikeReceiver* receiver = m_PlayerStrikeReceiver.get())
        receiver->SetAll(attackComponent.get(), m_CombatHealth.get(), m_DamageTakenMultiplier);

    // Must exist before the evade callback below is made, since that callback takes a weak pointer
    // to it.
    TargetSelector = std::make_shared<PlayerTargetSelectorMultitarget>(o.ref(), std::string(TargetTag));

    // A successful evade locks the selector on to the enemy that was evaded, so it can influence
    // which target the next gesture gets.
    if (EvadeController* evades = o.get_or_add<EvadeController>()) {
        // The selector lives as long as this controller holds it; the callback dies with us.
        std::weak_ptr<PlayerTargetSelectorMultitarget> selector = TargetSelector;
        evades->RegisterSuccessDelegate(EvadeController::SuccessDelegate::bind(this, eng::DelegateKey(this),
                                                                               [selector](eng::Ref<eng::Object> enemy) {
                                                                                   if (auto s = selector.lock())
                                                                                       s->SetLockOn(enemy);
                                                                               }));
    }

    if (CombatStrikeController* strikes = o.get_or_add<CombatStrikeController>())
        strikes->StrikeImpacted.add(
            eng::Event<CombatContactPtr>::Handler::bind(this, &PlayerController::OnStrikeImpacted));

    o.get_or_add<NotifyAIofSmartBombComplete>();
}

void PlayerController::on_start() {
    // The state is entered before spawned is raised, so listeners find a player that already has
    // its attacks and reaction selector. Without PlayerParameters the normal state is null and
    // nothing changes.
    ChangeState(NormalState());
    if (DebugManager* debug = DebugManager::Instance()) {
        debug->AddDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &PlayerController::DrawDebug));
        debugRegistered_ = true;
    }
    state().spawned.raise(this);
}

void PlayerController::on_update() {
    if (DeferredContacts.empty()) return;
    const uint64_t now = eng::Engine::current().frame_count();
    // Contacts are queued in order of arrival, so the loop can stop at the first one that is too
    // recent. One stamped with frame 100 is reported at the first update whose frame is 101 or
    // later.
    while (!DeferredContacts.empty() && DeferredContacts.front().frame < now) {
        // Taken off the queue before it is reported, so a contact that arrives during the report
        // is simply appended; it carries the current frame and ends the loop.
        const CombatContactPtr contact = std::move(DeferredContacts.front().contact);
        DeferredContacts.pop_front();
        ReportContact(contact);
    }
}

void PlayerController::on_destroy() {
    // Only a player that registered its display looks for the manager. The delegate bound here
    // names the same object and method as the one in on_start, so that it matches that entry.
    if (debugRegistered_)
        if (DebugManager* debug = eng::Engine::current().world().find_first<DebugManager>(true))
            debug->RemoveDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &PlayerController::DrawDebug));
    debugRegistered_ = false;
    // Drops pending delayed calls, such as a SwitchTargets still waiting for its half second.
    cancel_invoke();
    State& s = state();
    // Both events are raised while the local reference and PlayerParameters are still set, so
    // listeners can read them one last time.
    s.destroyed.raise(this);
    s.level_ended.raise(this);
    // A later player replaces an earlier one; the earlier one going must not clear its successor.
    if (s.local.get() == this) s.local = {};
    PlayerParameters = {};
}

// ---------------------------------------------------------------------------------------------
// Per level

void PlayerController::Initialize(const PlayerInitializationData& data) {
    SetupPlayerDamageTokens(data);
    eng::Object& o = object();
    if (SmartBombController* bomb = o.get_or_add<SmartBombController>())
        bomb->SetEquipedWeapon(data.EquippedWeaponTag, data.EquippedWeaponLevel);
    if (WeaponAttachment* weapon = o.get_or_add<WeaponAttachment>())
        weapon->AssembleWeapon(data.EquippedWeaponName, data.EquippedWeaponCount);
    // The receiver is initialised by the first call only. Later calls renew the damage tokens, the
    // smart bomb and the weapon but leave the receiver as play has made it.
    if (!hasInitialisedOnce)
        if (PlayerStrikeReceiver* receiver = m_PlayerStrikeReceiver.get()) receiver->Initialize(data);
    hasInitialisedOnce = true;
}

void PlayerController::SetupPlayerDamageTokens(const PlayerInitializationData& data) {
    m_DamageTakenMultiplier = data.DamageTakenMultiplier;
    CombatAttackComponent* attacks = attackComponent.get();
    if (!attacks) return;
    // The old token goes first; otherwise each level would add one more beside those of earlier
    // levels. Unlike the punch and kick tokens, this one is made for any multiplier, even 1.
    if (damageToken) attacks->RemoveDamageToken(damageToken.get());
    damageToken = std::make_shared<DamageToken>(data.DamageMultiplier);
    attacks->AddDamageToken(damageToken);

    using Category = InputCategory::TagCategory;
    if (punchToken) attacks->RemoveDamageToken(punchToken.get());
    // Cleared whether or not a new token follows, so a level without the punch bonus doesn't keep
    // the previous one.
    punchToken.reset();
    // A multiplier of 1.2 makes a token that is conditional on the Punch category; 1 or less makes
    // none and leaves punchToken null.
    if (data.PunchPowerMultiplier > 1) {
        punchToken = std::make_shared<ConditionalDamageToken>(data.PunchPowerMultiplier, Category::Punch);
        attacks->AddDamageToken(punchToken);
    }
    if (kickToken) attacks->RemoveDamageToken(kickToken.get());
    kickToken.reset();
    // Same rule as for punches: going from a kick multiplier of 1.3 to 1 removes the old token and
    // adds nothing.
    if (data.KickPowerMultiplier > 1) {
        kickToken = std::make_shared<ConditionalDamageToken>(data.KickPowerMultiplier, Category::Kick);
        attacks->AddDamageToken(kickToken);
    }
}

// Reaches the receiver only; m_DamageTakenMultiplier keeps the value stored by
// SetupPlayerDamageTokens.
void PlayerController::SetPlayerDamageTakenMultiplier(const PlayerInitializationData& data) {
    if (PlayerStrikeReceiver* receiver = m_PlayerStrikeReceiver.get()) receiver->SetDamageTakenMultiplier(data);
}

void PlayerController::ResetPlayerDamageTakenMultiplier() {
    if (PlayerStrikeReceiver* receiver = m_PlayerStrikeReceiver.get()) receiver->ResetDamageTakenMultiplier();
}

void PlayerController::Revive() {
    State& s = state();
    // The object itself lives on: destroyed is raised so that listeners let go of the player,
    // while level_ended is not raised because the level continues. The save is reset before
    // spawned, so a listener that loads health on spawn reads the full value. m_CurrentState isn't
    // changed here; ResetState does that.
    s.destroyed.raise(this);
    PlayerRevived.raise(this);
    if (PlayerSaveData* saved = SaveData::GetPlayerSaveData()) saved->Reset();
    s.spawned.raise(this);
}

// ---------------------------------------------------------------------------------------------
// States

PlayerState* PlayerController::NormalState() const {
    // The qs:: is needed because the member PlayerParameters hides the class of the same name
    // inside this scope.
    const qs::PlayerParameters* p = PlayerParameters.get();
    return p ? p->NormalState.get() : nullptr;
}

PlayerState* PlayerController::DeadState() const {
    const qs::PlayerParameters* p = PlayerParameters.get();
    return p ? p->DeadState.get() : nullptr;
}

void PlayerController::ChangeState(PlayerState* newState) {
    // States are compared by address. The early return also means that a reaction selector changed
    // inside the held state isn't passed on until another state has been entered.
    if (newState == m_CurrentState) return;
    m_CurrentState = newState;
    // Uses get_or_add, so even a player whose body was not assembled gets a receiver here. A null
    // state takes the reaction selector away.
    if (PlayerStrikeReceiver* receiver = object().get_or_add<PlayerStrikeReceiver>())
        receiver->SetReactionSelector(newState ? newState->GetReactionSelector() : nullptr);
}

void PlayerController::ResetState() { ChangeState(NormalState()); }

PlayerState* PlayerController::GetAttackState() const {
    // The override is looked up from the current state at each request, so it follows state
    // changes and ends as soon as m_OverridenStates is cleared. It affects attacks only: reactions
    // still come from the state given to ChangeState.
    if (m_OverridenStates)
        if (PlayerState* s = m_OverridenStates->GetState(m_CurrentState)) return s;
    return m_CurrentState;
}

// ---------------------------------------------------------------------------------------------
// Health between floors

void PlayerController::Load(const PlayerSaveData& saved) {
    // A saved maximum of 100 with a multiplier of 1.25 loads as 125 out of 125; the saved current
    // health is not read.
    const float health = saved.MaxHealth * HealthMultiplier(object());
    if (CombatHealth* h = m_CombatHealth.get()) h->LoadHealth(health, health);
}

void PlayerController::Save(PlayerSaveData& saved) const {
    const CombatHealth* h = m_CombatHealth.get();
    if (!h) return;
    // Undoes the factor applied by Load, so the record holds health without the perk. Stored
    // undivided, a maximum of 100 at 1.25 would load as 125, then as 156.25, growing with each
    // save. A current health of 50 is stored as 40.
    const float multiplier = HealthMultiplier(object());
    saved.SetCurrentHealth(h->CurrentHealth() / multiplier);
    saved.MaxHealth = h->MaxHealth / multiplier;
}

// ---------------------------------------------------------------------------------------------
// The player's own impacts

void PlayerController::OnStrikeImpacted(CombatContactPtr contact) {
    // The delayed reaction is cancelled at the moment of impact; only the report to the level
    // waits for a later frame.
    if (CombatController* combat = m_CombatController.get()) combat->CancelDelayedReaction();
    DeferredContacts.push_back({eng::Engine::current().frame_count(), std::move(contact)});
}

void PlayerController::ReportContact(const CombatContactPtr& contact) {
    LevelManager* level = LevelManager::Instance();
    // Without a level to report to, the contact is dropped, as on_update has already taken it off
    // the queue.
    if (!level || !contact) return;
    const CombatAttackComponent* attacks = attackComponent.get();
    const CombatAttack* attack = contact->Attack();
    if (attacks && attack) {
        using Action = AnalyticsAttributes::FirstContactType::ActionType;
        using Kick = AnalyticsAttributes::NumKicksExecuted::KickDirection;
        Kick direction = Kick::All;
        // The first matching kind wins, in the order punch, weapon, kick, so one contact counts as
        // one hit at most. Only the kick test fills in direction; the other kinds report All.
        if (attacks->IsPunchAttack(*attack))
            level->OnPlayerHitEnemy(Action::Punch, Kick::All);
        else if (attacks->IsWeaponAttack(*attack))
            level->OnPlayerHitEnemy(Action::Weapon, Kick::All);
        else if (attacks->IsKickAttack(*attack, direction))
            level->OnPlayerHitEnemy(Action::Kick, direction);
    }
    // Sent for every contact that gets this far, including one whose attack is missing or fits
    // none of the three kinds.
    level->OnEnemyContacted(contact);
}

// ---------------------------------------------------------------------------------------------
// Gesture requests

Facing PlayerController::CurrentFacing() const {
    const CharacterFacing* f = m_CharacterFacing.get();
    return f ? f->CurrentFacing : Facing::Unknown;
}

CombatAttackPtr PlayerController::MakeAttack(AttackParameters* params, eng::Ref<eng::Object> target,
                                             Facing direction) const {
    // Each request gets a new attack object, but all of them share the one TargetSelector. The
    // direction stored is the side asked for, which may differ from the way the body faces.
    auto attack = std::make_shared<CombatAttack>(params, object().ref(), target, TargetSelector);
    attack->AttackDirection = direction;
    return attack;
}

void PlayerController::RestartSwitchTargets() {
    // Cancelling first keeps one call pending at most: requests at 0 and 0.3 seconds give a single
    // switch at 0.8. The string must match the name under which describe registers the method.
    cancel_invoke("SwitchTargets");
    invoke("SwitchTargets", SwitchTargetsDelay);
}

void PlayerController::RequestWindup(Facing facing) {
    PlayerState* st = GetAttackState();
    // Repeated requests for the side already being wound up are ignored, so the windup isn't
    // restarted; a request for the other side goes on.
    if (m_CurrentWindupAttack && facing == m_CurrentWindupFacing) return;
    AttackSelectorInterface* taps = st ? st->GetTapAttacks() : nullptr;
    if (!HasAttacks(taps) || !TargetSelector) return;
    const eng::Ref<eng::Object> target = TargetSelector->PrimaryTarget(facing);
    // A null or ordinary attack fails the cast, so only attacks that have a windup, and an
    // animation for it, go further. The target switch timer isn't restarted here; that waits for
    // the attack itself.
    auto* params = dynamic_cast<AttackWithWindupParameters*>(FindFacingAttack(taps, facing, target));
    if (!params || !params->WindupAnimation.get()) return;
    if (CombatController* combat = m_CombatController.get()) combat->RequestWindup(MakeAttack(params, target, facing));
}

void PlayerController::RequestTapAttack(Facing facing) {
    PlayerState* st = GetAttackState();
    AttackSelectorInterface* taps = st ? st->GetTapAttacks() : nullptr;
    // A windup in progress brings its own parameters, so it can be released even when the current
    // state offers no tap attacks. It is not cleared here but in AttackStartedByMe, once the
    // attack has begun.
    if ((!m_CurrentWindupAttack && !HasAttacks(taps)) || !TargetSelector) return;
    const eng::Ref<eng::Object> target = TargetSelector->PrimaryTarget(facing);
    // A windup in progress is released whatever side was tapped, towards the tap's target.
    AttackParameters* params =
        m_CurrentWindupAttack ? m_CurrentWindupAttack->AttackParameters : FindFacingAttack(taps, facing, target);
    if (!params) return;
    if (CombatController* combat = m_CombatController.get()) combat->RequestAttack(MakeAttack(params, target, facing));
    RestartSwitchTargets();
}

void PlayerController::RequestSwipeAttack(SwipeType type) {
    PlayerState* st = GetAttackState();
    AttackSelectorInterface* swipes = st ? st->GetSwipeAttacks() : nullptr;
    if (!HasAttacks(swipes) || !TargetSelector) return;
    // The swipe is used twice: its side picks the target, and its full direction later picks the
    // height and direction of the attack.
    const Facing side = SwipeUtility::GetSwipeFacing(type);
    const eng::Ref<eng::Object> target = TargetSelector->PrimaryTarget(side);
    AttackParameters* params = FindSwipeAttack(swipes, type, target);
    if (!params) return;
    if (CombatController* combat = m_CombatController.get()) combat->RequestAttack(MakeAttack(params, target, side));
    RestartSwitchTargets();
}

void PlayerController::SwitchTargets() {
    if (TargetSelector) TargetSelector->SwitchTargets();
}

AttackParameters* PlayerController::FindFacingAttack(AttackSelectorInterface* selector, Facing facing,
                                                     eng::Ref<eng::Object> target) {
    // Compares the side asked for with the body's facing: a tap on the left while facing right is
    // Backward. If the facing is Unknown, left and right both count as Backward.
    const AttackDirection direction = facing != CurrentFacing() ? AttackDirection::Backward : AttackDirection::Forward;
    return FindAttack(selector, AttackHeight::Unknown, direction, target);
}

AttackParameters* PlayerController::FindSwipeAttack(AttackSelectorInterface* selector, SwipeType type,
                                                    eng::Ref<eng::Object> target) {
    return FindAttack(selector, SwipeUtility::MapSwipeTypeToAttackHeight(type),
                      SwipeUtility::MapSwipeTypeToAttackDirection(type, CurrentFacing()), target);
}

AttackParameters* PlayerController::FindAttack(AttackSelectorInterface* selector, AttackHeight height,
                                               AttackDirection direction, eng::Ref<eng::Object> target) {
    if (!selector) return nullptr;
    const AttackSelectionContextPtr context = AttackSelectionContext::Make(height, direction, object().ref(), target);
    // The list is reused between calls to save allocations, so it has to be emptied before the
    // selector adds to it.
    candidates_.clear();
    selector->SelectAttack(context, candidates_);
    AttackParameters* previous = nullptr;
    // Takes out every copy of the last attack and remembers that it was offered: A, B, A after an
    // A leaves B, while A alone leaves nothing and A is returned. If the selector offers nothing
    // at all, the result is null.
    std::erase_if(candidates_, [&](AttackParameters* p) {
        if (p != m_PreviousAttackParameters) return false;
        previous = p;
        return true;
    });
    if (candidates_.empty()) return previous;
    // The upper bound has to be exclusive: three candidates need a pick from 0 to 2.
    const int pick = eng::Engine::current().random().range(0, int(candidates_.size()));
    return candidates_[size_t(pick)];
}

void PlayerController::AttackStartedByMe(const CombatAttackPtr& attack) {
    if (!attack) return;
    // Recorded when an attack starts, not when it is requested, so a refused request doesn't count
    // as the previous attack. Clearing the windup lets the next tap choose a new attack.
    m_PreviousAttackParameters = attack->AttackParameters;
    m_LastTarget = attack->Victim();
    m_CurrentWindupAttack.reset();
}

void PlayerController::WindupStartedByMe(const CombatAttackPtr& attack) {
    m_CurrentWindupAttack = attack;
    // Keeps the way the body faces as the windup starts, which is what RequestWindup compares
    // later requests with.
    m_CurrentWindupFacing = CurrentFacing();
}

// ---------------------------------------------------------------------------------------------
// Debug

std::string PlayerController::GetCharacterMove(const eng::Object* o) {
    std::string text;
    if (!o) return text;
    if (const CombatAttackComponent* attacks = o->get<CombatAttackComponent>(); attacks && attacks->IsAttacking())
        text += "Attack = " + AssetName(attacks->CurrentAttack()->AttackParameters);
    if (const CombatReactionController* reactions = o->get<CombatReactionController>();
        reactions && reactions->IsReacting() && reactions->CurrentReaction())
        text += "Reaction = " + AssetName(reactions->CurrentReaction()->ReactionParameters);
    return text;
}

void PlayerController::DrawDebug() {
    // Cleared before the switch is tested, so turning DebugCombat off also removes the old lines.
    DebugLines.clear();
    const DebugSettings& debug = Debug();
    if (!debug.DebugCombat) return;
    DebugLines.push_back("Player = " + AssetName(m_CurrentState));
    DebugLines.push_back(GetCharacterMove(&object()));
    std::vector<const eng::Object*> enemies;
    // The last victim is shown as long as it exists. Without one, the choice is the closest enemy
    // or all of them, depending on DebugClosestOnly.
    if (const eng::Object* last = m_LastTarget.get()) {
        enemies.push_back(last);
    } else {
        const float px = object().position().x;
        const eng::Object* closest = nullptr;
        for (const eng::Object* e : eng::Engine::current().world().find_all_with_tag(TargetTag)) {
            if (!debug.DebugClosestOnly)
                enemies.push_back(e);
            else if (!closest || std::fabs(e->position().x - px) < std::fabs(closest->position().x - px))
                closest = e;
        }
        if (closest) enemies.push_back(closest);
    }
    for (const eng::Object* e : enemies) DebugLines.push_back("Enemy = " + e->name() + " " + GetCharacterMove(e));
}

void PlayerController::describe(eng::TypeBuilder<PlayerController>& b) {
    // SwitchTargets has to stay in this list under the same name, because RestartSwitchTargets
    // schedules it by that string.
    b.field("PlayerParameters", &PlayerController::PlayerParameters)
        .method("SwitchTargets", &PlayerController::SwitchTargets)
        .method("Revive", &PlayerController::Revive)
        .method("ResetState", &PlayerController::ResetState);
}

}  // namespace qs

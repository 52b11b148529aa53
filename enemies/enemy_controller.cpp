/*
 * Runs a single enemy: its stats, behaviour, state machine and attack turn. on_create gathers the
 * sibling components, scales health and damage and subscribes to strikes; on_start picks the
 * behaviour, registers with the AICoordinator and starts the machine; each frame then updates the
 * behaviour first and the machine second. The coordinator gives a turn with GiveCombatToken
 * followed by StartAttacking, and a strike that lands or misses tells the behaviour to stop
 * trying. currentState, set through ChangeState, supplies the attacks that CanAttack and
 * SelectAttack depend on. Being disabled cancels the named timers, and SetDisabledByCoordinator
 * makes up for the lost ones when the enemy is enabled again.
 */
#include "enemies/enemy_controller.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "combat/character_body.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "core/localization.hpp"
#include "enemies/ai_behaviours.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller_context.hpp"
#include "enemies/enemy_scale_up_manager.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge_mgr.hpp"

namespace qs {

namespace {

// One set serves all enemies, so a listener subscribes once and learns from the argument which
// enemy it concerns.
struct SharedEvents {
    eng::Event<EnemyController*> started, stopped, spawned, destroyed;
};

using EnemyContactHandler = eng::Event<CombatContactPtr>::Handler;

// A remote tuning multiplier counts only when it is a finite number above 0: 0 or less would make
// an enemy that is dead from the start (and never raises Died) or one dealing negative damage.
std::optional<double> UsableEnemyModifier(std::optional<double> value, std::string_view key, const eng::Object& o) {
    // No value is the ordinary case and passes silently; only a value that is present but unusable
    // is logged. So 1.2 is returned as it is, while 0, -1 and NaN each give a warning and nothing.
    if (!value) return std::nullopt;
    if (std::isfinite(*value) && *value > 0) return value;
    eng::Log::warning(fmt::format("remote tuning {} is {}, not a number above 0: ignored", key, *value), &o);
    return std::nullopt;
}

// The host carries the manager in play; an enemy woken without one (a bare test arena) fights
// unscaled rather than make a manager, and with it a level manager, on the way.
const EnemyScaleUpData* CurrentEnemyScaleUp() {
    const EnemyScaleUpManager* manager = ExistingInstance<EnemyScaleUpManager>();
    // Points into the manager's own data; on_create reads it at once and does not keep it.
    return manager ? &manager->CurrentScaleUp() : nullptr;
}

}  // namespace

eng::Event<EnemyController*>& EnemyController::EnemyStartedAttacking() {
    return eng::engine_local<SharedEvents>().started;
}

eng::Event<EnemyController*>& EnemyController::EnemyStoppedAttacking() {
    return eng::engine_local<SharedEvents>().stopped;
}

eng::Event<EnemyController*>& EnemyController::EnemySpawned() { return eng::engine_local<SharedEvents>().spawned; }

eng::Event<EnemyController*>& EnemyController::EnemyDestroyed() { return eng::engine_local<SharedEvents>().destroyed; }

// The state factory needs no parameters and so exists from construction; the rest of the machine
// waits for EnsureStateMachine.
EnemyController::EnemyController() : m_StateFactory(std::make_shared<RVStateMachine::StateFactory>()) {}

EnemyController::~EnemyController() = default;

// ---------------------------------------------------------------------------------------------
// States

EnemyState* EnemyParameters::StateFor(const EnemyStateTag* tag) const {
    // Tags are compared by address, and the first matching entry wins. An entry without Parameters
    // gives null, just as an unmapped tag does, so callers treat both as no state.
    for (const TaggedEnemyState& entry : States)
        if (entry.State.get() == tag) return entry.Parameters.get();
    return nullptr;
}

AttackParameters* EnemyState::SelectAttack(eng::Object* attacker, const EnemyRangeDraw& draw) const {
    AttackSelectorInterface* selector = NormalAttackSelector.get();
    if (!selector || !attacker) return nullptr;
    const PlayerController* player = PlayerController::LocalPlayer();
    const eng::Ref<eng::Object> victim = player ? player->object().ref() : eng::Ref<eng::Object>();
    // Height and direction are left Unknown, so the selector is not told to narrow by either. The
    // victim ref is empty when there is no local player; selection still goes ahead.
    const AttackSelectionContextPtr context =
        AttackSelectionContext::Make(AttackHeight::Unknown, AttackDirection::Unknown, attacker->ref(), victim);
    std::vector<AttackParameters*> attacks;
    selector->SelectAttack(context, attacks);
    if (attacks.empty()) return nullptr;
    const int count = int(attacks.size());
    // A draw passed in takes the place of the engine's random numbers, which makes the pick
    // repeatable.
    int pick = draw.empty() ? eng::Engine::current().random().range(0, count) : draw(0, count);
    // Guards the index against a draw that returns its upper bound or worse: with three attacks, a
    // 3 becomes 0, the first attack.
    if (pick < 0 || pick >= count) pick = 0;
    return attacks[size_t(pick)];
}

bool EnemyState::HasAttacks() const {
    AttackSelectorInterface* selector = NormalAttackSelector.get();
    return selector && selector->HasAttacks();
}

// May be called repeatedly: on_create, on_start and ChangeState all do, and the first call that
// finds a normal state builds the machine. A failed call builds nothing, so parameters assigned
// later still work. It does not start the machine.
bool EnemyController::EnsureStateMachine() {
    if (m_StateMachine) return true;
    EnemyState* normal = EnemyParameters ? EnemyParameters->StateFor(EnemyParameters->NormalStateTag.get()) : nullptr;
    if (!normal) return false;
    // The order matters: the process factory takes the context, and the machine takes both.
    m_ProcessContext = std::make_shared<EnemyControllerContext>(&object(), this);
    m_ProcessFactory = std::make_shared<RVStateMachine::StateProcessFactory>(m_ProcessContext);
    m_StateMachine =
        std::make_unique<RVStateMachine::StateMachine>(m_StateFactory, m_ProcessFactory, m_ProcessContext, normal);
    return true;
}

void EnemyController::ChangeState(EnemyStateTag* newStateTag) {
    // Asking for the current state again is ignored, so it neither restarts the state nor resets
    // the time spent in it.
    if (!newStateTag || newStateTag == currentStateTag || !EnemyParameters) return;
    EnemyState* state = EnemyParameters->StateFor(newStateTag);
    // A tag the parameters do not map leaves the enemy in its present state.
    if (!state) return;
    // Tag, state and entry time are all set before the machine changes, so code run by the change
    // already sees the new state through this controller.
    currentStateTag = newStateTag;
    currentState = state;
    TimeEnteredState = eng::Engine::current().clock().real_time_since_startup();
    if (EnsureStateMachine()) m_StateMachine->ChangeState(currentState, nullptr);
}

// Has no effect when the normal state is already current. Without parameters the tag is null,
// which ChangeState ignores.
void EnemyController::ResetState() { ChangeState(EnemyParameters ? EnemyParameters->NormalStateTag.get() : nullptr); }

std::string EnemyController::GetEnemyStateName() const {
    return currentStateTag ? std::string(Localization::AssetName(*currentStateTag)) : std::string();
}

float EnemyController::TimeInCurrentState() const {
    // Must read the same clock as ChangeState does when it stores TimeEnteredState.
    return eng::Engine::current().clock().real_time_since_startup() - TimeEnteredState;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void EnemyController::on_create() {
    eng::Object& o = object();
    // Any of these four may be missing from the object; the methods below check the ref before
    // using it.
    combatController = eng::Ref<CombatController>(o.get<CombatController>());
    movementController = eng::Ref<MovementController>(o.get<MovementController>());
    facing = eng::Ref<qs::CharacterFacing>(o.get<qs::CharacterFacing>());
    health = eng::Ref<CombatHealth>(o.get<CombatHealth>());
    m_Tags = eng::Ref<CharacterTagsComponent>(o.get_or_add<CharacterTagsComponent>());
    o.get_or_add<CombatEffects>();
    disabledByCoordinator = false;

    AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainer();
    CombatHealth* h = health.get();
    CombatAttackComponent* attacks = o.get<CombatAttackComponent>();
    // The scaling is looked up only if there is health or an attack component to apply it to.
    const EnemyScaleUpData* scaleUp = h || attacks ? CurrentEnemyScaleUp() : nullptr;
    if (h && EnemyParameters) {
        // Scale-up comes first, then remote tuning. MaxHealth 100 with a healthMultiplier of 1.5
        // gives 150, and a modifier of 1.1 then makes it 165. Rounding is applied only when there
        // is a modifier.
        float maxHealth = EnemyParameters->MaxHealth * (scaleUp ? scaleUp->healthMultiplier : 1.0f);
        if (const std::optional<double> modifier =
                UsableEnemyModifier(tuning->EnemyHealthModifier(), AbTestContainer::EnemyHealthModifierUid, o))
            maxHealth = float(SwrveAnalyticsProvider::RoundIt(double(maxHealth) * *modifier));
        h->LoadHealth(maxHealth);
    }
    if (attacks) {
        // Combined like the health but left unrounded: 1.2 from the scale-up and 1.5 from tuning
        // give 1.8. A token is added even when the result is 1.
        float multiplier = scaleUp ? scaleUp->damageMultiplier : 1.0f;
        if (const std::optional<double> modifier =
                UsableEnemyModifier(tuning->EnemyDamageModifier(), AbTestContainer::EnemyDamageModifierUid, o))
            multiplier = float(multiplier * *modifier);
        attacks->AddDamageToken(std::make_shared<DamageToken>(multiplier));
    }

    // The attack component makes the strike controller when it wakes, which may come after this
    // component in the template: made here then, so the subscription does not depend on the order.
    CombatStrikeController* strikes =
        attacks ? o.get_or_add<CombatStrikeController>() : o.get<CombatStrikeController>();
    if (strikes) {
        strikes->StrikeImpacted.add(EnemyContactHandler::bind(this, &EnemyController::OnStrikeImpacted));
        strikes->StrikeMissed.add(EnemyContactHandler::bind(this, &EnemyController::OnStrikeMissed));
        strikes->StrikeEvaded.add(EnemyContactHandler::bind(this, &EnemyController::OnStrikeEvaded));
    }
    // A first attempt, so the machine is there for state changes made before on_start. The result
    // is ignored because on_start tries again and logs a failure.
    EnsureStateMachine();
}

void EnemyController::on_start() {
    eng::Object& o = object();
    o.get_or_add<eng::RootMotion>();
    // The component is abstract: an enemy whose template carries none has no behaviour.
    behaviourComponent = eng::Ref<AIBehaviourComponent>(o.get<AIBehaviourComponent>());
    // Done before registration, because the coordinator asks CurrentBehaviour whether the enemy
    // can attack.
    if (AIBehaviourComponent* component = behaviourComponent.get()) ChangeBehaviour(component->GetInitialBehaviour());
    EnemySpawned().raise(this);
    if (AICoordinator* ai = AICoordinator::Instance()) {
        // Registering may set disabledByCoordinator, hence the check straight after it. The method
        // carries on even when the object is deactivated, so the machine is ready once the enemy
        // is enabled.
        ai->RegisterEnemy(this);  // copies the coordinator's switch in
        if (disabledByCoordinator) o.set_active(false);
    }
    if (!EnsureStateMachine()) {
        eng::Log::warning(
            "the enemy's parameters map no state to their NormalStateTag: it has no state machine and stays idle", &o);
        return;
    }
    // A state change made in code before the first frame has already started the machine; that
    // state stands.
    if (m_StateMachine->CurrentState()) return;
    // Start alone does not set currentState. ResetState does, and until it is set CanAttack
    // answers false and SelectAttack returns null.
    m_StateMachine->Start();
    ResetState();
}

void EnemyController::on_update() {
    if (disabledByCoordinator) return;
    const float dt = eng::Engine::current().clock().delta();
    // currentState may still be null here, so a behaviour has to cope with having no state.
    // Running before the machine lets a state change it makes be updated in the same frame.
    if (AIBehaviour* behaviour = CurrentBehaviour.get()) behaviour->Update(dt, currentState);
    if (m_StateMachine) m_StateMachine->Update(dt);
}

void EnemyController::on_late_update() {
    if (disabledByCoordinator) return;
    if (AIBehaviour* behaviour = CurrentBehaviour.get())
        behaviour->LateUpdate(eng::Engine::current().clock().delta(), currentState);
}

void EnemyController::on_destroy() {
    // Raised first, while parameters, state and behaviour are still in place for listeners to
    // read.
    EnemyDestroyed().raise(this);
    // Looks for an existing coordinator only, so teardown does not create one.
    if (AICoordinator* ai = ExistingInstance<AICoordinator>()) ai->UnregisterEnemy(this);
    // From here on a late call finds nothing to work with: ChangeState returns for want of
    // parameters, and CanAttack is false.
    currentState = nullptr;
    EnemyParameters = nullptr;
    // Without a name this cancels every timer of this component.
    cancel_invoke();
    // Held across the call: the behaviour may hand the controller another one.
    const AIBehaviourPtr behaviour = std::move(CurrentBehaviour);
    if (behaviour) behaviour->OnEnemyDestroyed();
    // Drops a behaviour that was handed over during OnEnemyDestroyed; it gets no OnExit.
    CurrentBehaviour.reset();
}

void EnemyController::SetDisabledByCoordinator(bool disabled) {
    // Remembered so that enabling an enemy that was not disabled, as registration does while the
    // AI is on, skips the repairs below.
    const bool wasDisabled = disabledByCoordinator;
    disabledByCoordinator = disabled;
    if (disabled) {
        cancel_invoke();
    } else if (wasDisabled) {
        // The timers that would have ended the prone and evaded windows went with the disable;
        // without this the enemy would never counter again, or stay fully interruptible.
        AbleToRespond = true;
        // Goes through the timer's own method so that EvadeVulnerabilityEnded is raised too, not
        // just the flag cleared.
        if (IveBeenEvadedRecently) SetNotEvadedRecently();
        // A body whose removal went with the disable would lie there for good, still a target
        // that swallows the player's blows: its combo window is over, and it goes as a death's
        // body does.
        if (const CombatHealth* h = health.get(); h && h->IsDead()) {
            MakeSelfNotTargetable();
            // The check keeps a removal already under way on its original schedule.
            if (!is_invoking("DestroySelf")) invoke("DestroySelf", kBodyLifetime);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

MovementController* EnemyController::MovementControl() const { return movementController.get(); }

Facing EnemyController::CharacterFacing() const {
    const qs::CharacterFacing* f = facing.get();
    // Without a facing component the answer is Unknown, which the coordinator's search accepts for
    // either side.
    return f ? f->CurrentFacing : Facing::Unknown;
}

AIBehaviourComponent* EnemyController::BehaviourComponent() const { return behaviourComponent.get(); }

bool EnemyController::IsRangedBehaviour() const {
    // Kinds derived from the ranged behaviour count as well, and having no behaviour counts as not
    // ranged. The coordinator keeps a separate turn for enemies that answer true.
    return dynamic_cast<const AIBehaviour_RangedAttack*>(CurrentBehaviour.get()) != nullptr;
}

void EnemyController::SetBehaviourComponent(AIBehaviourComponent* component) {
    // Only the component is replaced; the running behaviour stays until ChangeBehaviour is called.
    behaviourComponent = eng::Ref<AIBehaviourComponent>(component);
}

float EnemyController::GetHealth() const {
    const CombatHealth* h = health.get();
    return h ? h->CurrentHealth() : 0.0f;
}

eng::Vec3 EnemyController::GetPosition() const { return object().position(); }

bool EnemyController::CanAttack() const {
    // The behaviour must be willing and the current state must offer attacks. Before the first
    // state is set the answer is false.
    return CurrentBehaviour && CurrentBehaviour->CanAttack() && currentState && currentState->HasAttacks();
}

int EnemyController::Draw(int min, int max) const {
    return DrawRange.empty() ? eng::Engine::current().random().range(min, max) : DrawRange(min, max);
}

// ---------------------------------------------------------------------------------------------
// Behaviour and turns

void EnemyController::ChangeBehaviour(AIBehaviourPtr behaviour) {
    // The old behaviour exits while it is still CurrentBehaviour, and the new one is in place
    // before its OnStart. Passing null leaves the enemy without a behaviour.
    if (CurrentBehaviour) CurrentBehaviour->OnExit();
    CurrentBehaviour = std::move(behaviour);
    if (CurrentBehaviour) CurrentBehaviour->OnStart();
}

void EnemyController::SetRunSpeedMultiplier(float multiplier) {
    if (MovementController* movement = movementController.get()) movement->SetCombatSpeed(multiplier);
}

void EnemyController::GiveCombatToken(CombatToken token) {
    combatToken = token;
    // Whatever kept the enemy from responding or being targeted ends with the new turn, so an
    // attacker can be struck back.
    AbleToRespond = true;
    if (CharacterTagsComponent* tags = m_Tags.get()) tags->RemoveTag(CharacterTag::Fixed::NotTargetable);
}

void EnemyController::RemoveCombatToken() {
    // Only an enemy holding a token raises the event, so repeated calls report one stop per turn.
    // The token is cleared first, so a listener counting attackers no longer finds this one.
    if (combatToken == CombatToken::None) return;
    combatToken = CombatToken::None;
    EnemyStoppedAttacking().raise(this);
}

void EnemyController::StartAttacking() {
    // Listeners are told before the behaviour acts. The token is not set here: GiveCombatToken has
    // to come first for them to see it.
    EnemyStartedAttacking().raise(this);
    if (CurrentBehaviour) CurrentBehaviour->StartAttacking();
}

void EnemyController::StopAttacking() { StopBehaviourTryingToAttack(); }

void EnemyController::StopBehaviourTryingToAttack() {
    // Leaves the token alone itself; giving up the turn is RemoveCombatToken's part.
    if (CurrentBehaviour) CurrentBehaviour->StopTryingToAttack();
}

AttackParameters* EnemyController::SelectAttack() {
    if (!currentState) return nullptr;
    return currentState->SelectAttack(&object(), DrawRange);
}

void EnemyController::OnStrikeImpacted(CombatContactPtr) { StopBehaviourTryingToAttack(); }

void EnemyController::OnStrikeMissed(CombatContactPtr) { StopBehaviourTryingToAttack(); }

// ---------------------------------------------------------------------------------------------
// Timers

void EnemyController::DestroySelf() { world().destroy(&object()); }

void EnemyController::MakeSelfNotTargetable() {
    // Lasts until the next GiveCombatToken, which takes the tag off again.
    if (CharacterTagsComponent* tags = m_Tags.get()) tags->AddTag(CharacterTag::Fixed::NotTargetable);
}

void EnemyController::SetNotEvadedRecently() {
    // Raised while IveBeenEvadedRecently is still true, so a listener that reads the flag sees the
    // window as open.
    EvadeVulnerabilityEnded.raise();
    IveBeenEvadedRecently = false;
}

void EnemyController::NotifyEventDistributor() {
    // Without a challenge manager nothing is sent, and the event distributor is not even asked
    // for.
    if (!world().find_first<ChallengeMgr>(true)) return;
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::GunAttack, std::any(), 0));
}

// ---------------------------------------------------------------------------------------------
// Descriptions

void EnemyState::describe(eng::TypeBuilder<EnemyState>& b) {
    b.base<StateParameters>()
        .field("TimeBetweenAttacks", &EnemyState::TimeBetweenAttacks)
        .field("DamageTakenMultiplier", &EnemyState::DamageTakenMultiplier)
        .field("NormalAttacks", &EnemyState::NormalAttacks)
        .field("NormalAttackSelector", &EnemyState::NormalAttackSelector)
        .field("ReactionSelector", &EnemyState::ReactionSelector)
        .field("SmartBombReaction", &EnemyState::SmartBombReaction)
        .field("Responses", &EnemyState::Responses);
}

void AIResponse::describe(eng::TypeBuilder<AIResponse>& b) {
    b.field("PercentChance", &AIResponse::PercentChance)
        .field("AttackParams", &AIResponse::AttackParams)
        .field("Tags", &AIResponse::Tags);
}

void AIResponseList::describe(eng::TypeBuilder<AIResponseList>& b) { b.field("Responses", &AIResponseList::Responses); }

void EnemyParameters::TaggedEnemyState::describe(eng::TypeBuilder<TaggedEnemyState>& b) {
    b.field("State", &TaggedEnemyState::State).field("Parameters", &TaggedEnemyState::Parameters);
}

void EnemyParameters::describe(eng::TypeBuilder<EnemyParameters>& b) {
    b.field("AnalyticsEnemyType", &EnemyParameters::AnalyticsEnemyType)
        .field("NormalStateTag", &EnemyParameters::NormalStateTag)
        .field("States", &EnemyParameters::States)
        .field("ScoreOnDeath", &EnemyParameters::ScoreOnDeath)
        .field("MaxHealth", &EnemyParameters::MaxHealth)
        .field("ResponseBufferRange", &EnemyParameters::ResponseBufferRange)
        .field("DeathMaxComboTime", &EnemyParameters::DeathMaxComboTime)
        .field("StrikeReceiverParams", &EnemyParameters::StrikeReceiverParams)
        .field("PanOverrides", &EnemyParameters::PanOverrides);
}

void EnemyController::describe(eng::TypeBuilder<EnemyController>& b) {
    // The method strings are what the timers look up: invoke("DestroySelf") depends on the entry
    // here, so a renamed method needs both changed.
    b.field("EnemyParameters", &EnemyController::EnemyParameters)
        .field("ProneDuration", &EnemyController::ProneDuration)
        .method("DestroySelf", &EnemyController::DestroySelf)
        .method("MakeSelfNotTargetable", &EnemyController::MakeSelfNotTargetable)
        .method("SetNotEvadedRecently", &EnemyController::SetNotEvadedRecently)
        .method("SetAbleToRespond", &EnemyController::SetAbleToRespond)
        .method("DelayBetweenAttacks", &EnemyController::DelayBetweenAttacks)
        .method("NotifyEventDistributor", &EnemyController::NotifyEventDistributor);
}

}  // namespace qs

/*
 * Turns an attack's strike data into timed commands and runs the contact check when they fall due.
 * Each strike becomes a StrikeProcess: with a duration it gets a start and a stop command and is
 * stepped in between, without one a single command does all its work. A contact goes to the
 * victim's receivers, then to the controller's impact event, then to the event bus; misses and
 * evasions wait for Shutdown. An attack's strikes share its contact list, so one sees whom another
 * has struck. Receivers and subscribers may call back into the controller, so it counts changes of
 * its list and holds dropped processes until its walk ends.
 */
#include "combat/combat_strikes.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "combat/attack_parameters.hpp"
#include "combat/character_tag.hpp"
#include "combat/player_controller.hpp"
#include "core/event_distributor.hpp"
#include "core/exceptionator.hpp"
#include "core/gameplay_event.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

void Report(const char* what, const std::exception& e) { Exceptionator::StaticException(std::string(what) + e.what()); }
void Report(const char* what) { Exceptionator::StaticException(std::string(what) + "unknown error"); }

bool CarriesMultiTarget(const eng::Object* o) {
    return CharacterTagExtensions::HasCharacterTag(o, CharacterTag::Fixed::MultiTarget);
}

// Attack or Kill for every contact of the player's strikes; HitInterrupt when an enemy's strike
// lands on the player.
void SendContactEvent(const CombatContactPtr& contact) {
    const CombatAttack* attack = contact->Attack();
    const eng::Object* attacker = attack ? attack->Attacker.get() : nullptr;
    const eng::Object* victim = contact->Victim().get();
    if (!attacker || !victim) return;
    using T = GameplayEvent::Type;
    // The player's contacts are announced even without an impact, while another attacker's contact
    // needs both an impact and a player as its victim.
    if (attacker->get<PlayerController>()) {
        EventDistributor* bus = EventDistributor::Instance();
        if (!bus) return;
        // A kill replaces the attack event and does not follow it. The contact travels as the
        // payload, whereas HitInterrupt carries an empty one.
        bus->RecieveEvent(
            std::make_shared<GameplayEvent>(contact->CausedDeath ? T::Kill : T::Attack, std::any(contact), 0));
    } else if (contact->Impacted && victim->get<PlayerController>()) {
        EventDistributor* bus = EventDistributor::Instance();
        if (!bus) return;
        bus->RecieveEvent(std::make_shared<GameplayEvent>(T::HitInterrupt, std::any(), 0));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

StrikeProcess::StrikeProcess(const StrikeData* strike, CombatAttackPtr attack, Facing strikeDirection)
    : strike(strike), attack(std::move(attack)), strikeDirection(strikeDirection) {}

// The selector is asked once, when the strike opens. Update only removes entries, so a target left
// out here is not looked at later in this strike.
void StrikeProcess::Startup() {
    if (attack && attack->TargetSelector) attack->TargetSelector->Targets(strikeDirection, ValidTargets);
}

// Looks through the contacts of the whole attack, not just this strike's. Say the attack has
// struck A and now B is asked about: B counts as struck too, unless the strike or the attack
// allows multiple targets or either A or B carries the MultiTarget tag. A itself is refused even
// then.
bool StrikeProcess::AlreadyStruck(const eng::Object& target) const {
    for (const CombatContact& earlier : attack->Contacts) {
        const eng::Object* victim = earlier.Victim().get();
        if (!victim || victim == &target) return true;
        if (!strike->AllowMultiTarget && !attack->AllowMultiTarget && !CarriesMultiTarget(&target) &&
            !CarriesMultiTarget(victim))
            return true;
    }
    return false;
}

void StrikeProcess::Update(float) {
    if (!attack || !strike) return;
    const eng::Object* attacker = attack->Attacker.get();
    const bool unlimited = strike->UnlimitedReach();
    const float reach = strike->MaxDistance;
    const bool projectileOnly = strike->ProjectileOnly;
    CombatConditionInterface* condition = strike->Condition.get();
    const float attackerX = attacker ? attacker->position().x : 0.0f;
    // Most targets are out of reach most frames. Without a condition, a projectile filter or a
    // contact of the attack, passing over such a target runs no code that could change the list or
    // the contacts, so a run of them is skipped with the reach test alone.
    const bool reachDecides = attacker && !unlimited && !projectileOnly && !condition;
    size_t i = 0;
    while (i < ValidTargets.size()) {
        // Tested again on each round, because the first contact ends the shortcut: from then on
        // AlreadyStruck has a say as well.
        if (reachDecides && attack->Contacts.empty()) {
            const eng::Ref<eng::Object>* targets = ValidTargets.data();
            const size_t count = ValidTargets.size();
            for (; i < count; ++i) {
                const eng::Object* target = targets[i].get();
                // An empty reference also stops the run, so that the code below can erase it.
                if (!target || std::fabs(attackerX - target->position().x) < reach) break;
            }
            if (i == count) break;
        }
        const eng::Object* target = ValidTargets[i].get();
        if (!target) {
            // The next target moves into slot i, so i stays where it is.
            ValidTargets.erase(ValidTargets.begin() + std::ptrdiff_t(i));
            continue;
        }
        // All three are asked, in this order: a designer condition may count its calls. The
        // attack's contacts are looked at afresh for each target, as a contact may just have been made.
        const bool struck = !attack->Contacts.empty() && AlreadyStruck(*target);
        const bool notProjectile = projectileOnly && !ProjectileExtensions::IsProjectile(target);
        const bool conditionFails = condition && !condition->IsValid(attack);
        // A target passed over stays in the list and is examined again next frame, so it can still
        // be struck while the strike is open.
        if (struck || notProjectile || conditionFails) {
            ++i;
            continue;
        }
        // Only the distance along x counts, and the limit itself is out of reach: with a reach of
        // 2 and the attacker at 5, a target at 3.5 is struck and one at 3 is not. Once the
        // attacker is gone, only strikes of unlimited reach can land.
        const bool inReach = unlimited || (attacker && std::fabs(attackerX - target->position().x) < reach);
        if (!inReach) {
            ++i;
            continue;
        }
        // Held in a copy, because the receivers run by ContactStrike may change the list and the
        // slot may then hold another target.
        const eng::Ref<eng::Object> victim = ValidTargets[i];
        ContactStrike(victim);
        // Each target is contacted at most once per strike.
        if (i < ValidTargets.size() && ValidTargets[i] == victim)
            ValidTargets.erase(ValidTargets.begin() + std::ptrdiff_t(i));
    }
}

// Works in three guarded steps: make the contact, hand it to the receivers, announce it. A failure
// is reported and ends only its own step, so a receiver that throws does not keep the impact from
// being announced, and Update can go on to the next target.
void StrikeProcess::ContactStrike(eng::Ref<eng::Object> victim) {
    CombatContactPtr contact;
    try {
        contact = attack->Share(attack->AddContact(victim, strike));
    } catch (const std::exception& e) {
        Report("combat contact exception", e);
    } catch (...) {
        Report("combat contact exception");
    }
    if (!contact) return;

    try {
        // By index: a receiver may add components to the victim.
        for (size_t k = 0;; ++k) {
            // Resolved anew for each component, since a receiver may also have removed the victim.
            eng::Object* v = victim.get();
            if (!v || k >= v->components().size()) break;
            if (auto* receiver = dynamic_cast<StrikeReceiver*>(v->components()[k])) receiver->ReceiveStrike(contact);
        }
    } catch (const std::exception& e) {
        Report("combat strike exception", e);
    } catch (...) {
        Report("combat strike exception");
    }

    try {
        // Impacted is read only now, after the receivers have had the contact. If this callback
        // throws, the bus event below is skipped.
        if (contact->Impacted) StrikeImpacted(contact);
        SendContactEvent(contact);
    } catch (const std::exception& e) {
        Report("combat impacted exception", e);
    } catch (...) {
        Report("combat impacted exception");
    }
}

// Since the walk covers the whole attack, a contact missed in the first of two strikes is reported
// when that strike ends and again when the second does. Subscribers must be able to take the same
// contact more than once.
void StrikeProcess::Shutdown() {
    if (!attack) return;
    // Every contact of the attack, from all of its strikes. By index: subscribers run in between.
    for (size_t i = 0; i < attack->Contacts.size(); ++i) {
        // A contact that did not impact becomes a miss here; one that did is reported as a miss
        // only if it was already marked so. An evasion is reported in addition to either.
        CombatContact& c = attack->Contacts[i];
        CombatContactPtr contact = attack->Share(c);
        if (!c.Impacted) {
            c.Missed = true;
            StrikeMissed(contact);
        } else if (c.Missed) {
            StrikeMissed(contact);
        }
        if (c.Evaded) StrikeEvaded(contact);
    }
    // Balances the OnStrikeScheduled call that ScheduleStrikes made for this strike.
    attack->OnStrikeFinished();
}

// ---------------------------------------------------------------------------------------------

void StartStrikeProcess::Execute() {
    // The targets must be collected before the process is opened. StepBusy advances the timeline
    // ahead of its walk, so a strike opened here gets its first look in the same frame.
    Strike->Startup();
    Controller->AddProcess(Strike);
}

void StopStrikeProcess::Execute() {
    // Runs before the frame's walk, so the strike is not stepped again in the frame that closes
    // it. The command's own pointer keeps the process alive through both calls.
    Strike->Shutdown();
    Controller->RemoveProcess(Strike.get());
}

void StrikeEvent::Execute() {
    // The process never joins the controller's open list, so the walk in StepBusy does not see it.
    Strike->Startup();
    Strike->Update(0);
    Strike->Shutdown();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<StrikeProcess> CombatStrikeController::MakeProcess(const StrikeData* strike,
                                                                   const CombatAttackPtr& attack,
                                                                   Facing strikeDirection) {
    auto process = std::make_shared<StrikeProcess>(strike, attack, strikeDirection);
    process->StrikeImpacted = StrikeProcess::ContactCallback::bind(this, &CombatStrikeController::OnStrikeImpacted);
    process->StrikeMissed = StrikeProcess::ContactCallback::bind(this, &CombatStrikeController::OnStrikeMissed);
    process->StrikeEvaded = StrikeProcess::ContactCallback::bind(this, &CombatStrikeController::OnStrikeEvaded);
    return process;
}

void CombatStrikeController::ScheduleStrikes(const CombatAttackPtr& attack) {
    if (!attack || !attack->AttackParameters) return;
    // Each process keeps a raw pointer into this list, so the list must not be resized or replaced
    // while strikes are pending or open.
    for (const StrikeData& strike : attack->AttackParameters->Strikes) {
        if (strike.Duration > 0)
            ScheduleStrikeProcess(&strike, attack, attack->AttackDirection);
        else
            ScheduleStrikeEvent(&strike, attack, attack->AttackDirection);
        attack->OnStrikeScheduled();
    }
}

void CombatStrikeController::ScheduleStrikeProcess(const StrikeData* strike, const CombatAttackPtr& attack,
                                                   Facing strikeDirection) {
    CombatProcessPtr process = MakeProcess(strike, attack, strikeDirection);
    // Both commands share one process, so the stop closes exactly what the start opened. With a
    // Time of 0.2 and a Duration of 0.3 the strike opens at 0.2 and closes at 0.5.
    Timeline.ScheduleEvent(
        std::make_shared<RVTimelineEvent>(strike->Time, std::make_shared<StartStrikeProcess>(process, this)));
    Timeline.ScheduleEvent(std::make_shared<RVTimelineEvent>(strike->Time + strike->Duration,
                                                             std::make_shared<StopStrikeProcess>(process, this)));
}

void CombatStrikeController::ScheduleStrikeEvent(const StrikeData* strike, const CombatAttackPtr& attack,
                                                 Facing strikeDirection) {
    CombatProcessPtr process = MakeProcess(strike, attack, strikeDirection);
    Timeline.ScheduleEvent(
        std::make_shared<RVTimelineEvent>(strike->Time, std::make_shared<StrikeEvent>(process, this)));
}

// Outside a walk the controller's hold on the process simply ends with this parameter.
void CombatStrikeController::Retire(CombatProcessPtr process) {
    // A walk may be inside this very process: it is freed once the walk is over.
    if (m_Walking) m_Retired.push_back(std::move(process));
}

void CombatStrikeController::CancelAllStrikes() {
    for (CombatProcessPtr& p : Processes) Retire(std::move(p));
    Processes.clear();
    // Tells a walk in progress that the list it is stepping through has changed.
    ++m_ProcessChanges;
    // The stop commands go too, so the open strikes dropped above get no later Shutdown and their
    // finish is not counted.
    Timeline.RemoveAll();
}

void CombatStrikeController::AddProcess(CombatProcessPtr process) {
    Processes.push_back(std::move(process));
    ++m_ProcessChanges;
}

void CombatStrikeController::RemoveProcess(const CombatProcess* process) {
    auto it =
        std::find_if(Processes.begin(), Processes.end(), [&](const CombatProcessPtr& p) { return p.get() == process; });
    // A subscriber to a miss or an evasion may have cancelled all strikes during Shutdown; the
    // process is then already gone and nothing is left to do.
    if (it == Processes.end()) return;
    Retire(std::move(*it));
    Processes.erase(it);
    ++m_ProcessChanges;
}

void CombatStrikeController::StepBusy(float deltaTime) {
    // Pausing holds the timeline still but does not close open strikes: they are stepped with 0,
    // and StrikeProcess::Update does not use the step, so contacts can still be made.
    const float step = m_Paused ? 0.0f : deltaTime;
    Timeline.Update(step);
    if (Processes.empty()) return;
    m_Walking = true;
    try {
        // Read after the timeline has run, so that strikes opened or closed by this frame's
        // commands do not cut the walk short.
        const uint64_t changes = m_ProcessChanges;
        for (size_t i = 0; i < Processes.size(); ++i) {
            Processes[i]->Update(step);
            // The entries may have moved under i; those not reached wait for the next frame.
            if (m_ProcessChanges != changes) break;
        }
    } catch (const std::exception& e) {
        Exceptionator::StaticException(e.what());
    } catch (...) {
        Exceptionator::StaticException("unknown error");
    }
    // Reached after a failure as well. Were the flag left set, processes dropped between frames
    // would be held until the next walk ended.
    m_Walking = false;
    m_Retired.clear();
}

void CombatStrikeController::on_update() { Step(eng::Engine::current().clock().delta()); }

void CombatStrikeController::describe(eng::TypeBuilder<CombatStrikeController>& b) {
    b.property("Paused", &CombatStrikeController::Paused, &CombatStrikeController::SetPaused);
}

// ---------------------------------------------------------------------------------------------

void StrikeTracker::Fit() {
    const size_t n = size_t(Capacity());
    // Never-filled slots hold a time no window reaches back to.
    if (TimeOccured.size() < n) TimeOccured.resize(n, -std::numeric_limits<float>::infinity());
    // An index beyond a capacity that has since been lowered starts again at 0.
    if (Index < 0 || Index >= Capacity()) Index = 0;
}

void StrikeTracker::on_create() { Fit(); }

void StrikeTracker::ReceiveStrike(const CombatContactPtr& contact) {
    if (!contact) return;
    Fit();
    // The slots form a ring: with a capacity of 10, slot 9 is followed by slot 0, whose older time
    // is overwritten.
    TimeOccured[size_t(Index)] = contact->StrikeTime;
    Index = (Index + 1) % Capacity();
}

// The limit is exclusive: at time 12 with a duration of 2, a strike at 10.5 counts and one at 10
// does not. StrikeTime has to come from the same real-time clock for this to hold.
int StrikeTracker::StrikeCount(float duration) const {
    const eng::Engine* engine = eng::Engine::current_or_null();
    const float now = engine ? engine->clock().real_time_since_startup() : 0.0f;
    int count = 0;
    for (float t : TimeOccured)
        if (now - duration < t) ++count;
    return count;
}

void StrikeTracker::describe(eng::TypeBuilder<StrikeTracker>& b) { b.field("MaxEvents", &StrikeTracker::MaxEvents); }

}  // namespace qs

/*
 * Runs one lesson as a small state machine driven from two sides: gameplay events enter through
 * RecieveEvent, and the frame's Tick handles whatever waits on the clock. The start event makes an
 * Inactive stage Active, after which Progress selects the success event being waited for. A match
 * goes through ForceFinish, which undoes the step's time change and either prepares the next step
 * or ends in Done. Prompts are counted apart from steps in m_iCurrentMsg, because a prompt may
 * follow its step change after a delay. A pause can fall between any two of these, so resuming
 * restores only what had already been shown.
 */
#include "goals/tutorial_stage.hpp"

#include <algorithm>
#include <any>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/tutorial_action_events.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/world/engine.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/cinematic_mode.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// The slow motion a Slow stage asks for: 5 % speed, for the first step's delay or, without a
// time-out, for as good as ever.
constexpr float kTutorialSlowScale = 0.05f;
// 2 to the power 31, which a float holds exactly; as seconds it is about 68 years.
constexpr float kTutorialEndlessSlow = 2147483648.0f;

// The event types whose additionalInfo IsTargetMatch reads as an enemy object; the name filter
// does not apply to other types.
bool StageCarriesEnemy(GameplayEvent::Type t) {
    using T = GameplayEvent::Type;
    return t == T::EnemyInPunchDistance || t == T::EnemyInKickDistance || t == T::EnemyInPunchDistanceLeft ||
           t == T::EnemyInKickDistanceLeft || t == T::EnemyInDistance || t == T::EnemyInDistanceLeft;
}

// Supplies the direction name for the analytics event. The table is indexed by the enum's value,
// so its order must follow the enum; a value outside it gives "" instead of reading past the end.
const char* TutorialSwipeTypeName(TutorialStage::TutorialSwipeType t) {
    static constexpr const char* kNames[] = {"Right",  "DownRight", "Down",    "DownLeft", "Left",
                                             "UpLeft", "Up",        "UpRight", "AnyRight", "AnyLeft"};
    const int i = int(t);
    return i >= 0 && i < 10 ? kNames[i] : "";
}

}  // namespace

// Real time is needed because a Pause stage sets the time scale to 0: a clock that obeyed the
// scale would stop, and the time-out would never come.
double TutorialStage::Now() { return eng::Engine::current().clock().real_time_d(); }

std::string_view TutorialStage::Name() const { return Localization::AssetName(*this); }

// A missing entry would make Awaited return null at that step, so no event could match it and the
// lesson would stick there.
bool TutorialStage::IsWellFormed() const {
    if (successEvents.empty()) return false;
    for (const auto& s : successEvents)
        if (!s) return false;
    return true;
}

// Null once Progress has run past the list, as it has after the last step: with two events,
// Progress 2 gives null. Callers therefore test the result before using it.
const TutorialSuccessEvent* TutorialStage::Awaited() const {
    if (Progress < 0 || size_t(Progress) >= successEvents.size()) return nullptr;
    return successEvents[size_t(Progress)].get();
}

// Judged by the first step alone; a gun step later in the list does not count.
bool TutorialStage::IsWeaponTutorial() const {
    return !successEvents.empty() && successEvents.front() &&
           successEvents.front()->eventType == GameplayEvent::Type::GunModeStarted;
}

// ---------------------------------------------------------------------------------------------
// Events

TutorialStage::Phase TutorialStage::RecieveEvent(const GameplayEvent& e, int waveNumber) {
    // The level and wave checks below answer Inactive without touching State, so the returned
    // phase can differ from the stored one.
    if (!IsWellFormed()) return State;
    if (!BindToLevel.empty() && eng::Engine::current().active_scene() != BindToLevel) return Phase::Inactive;
    if (BindToWave != -1 && waveNumber != BindToWave) return Phase::Inactive;
    if (!player) player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    // Applies to starting only: a weapon lesson already running goes on when the weapon or its
    // ammunition is gone.
    if (IsWeaponTutorial() && State == Phase::Inactive) {
        CustomisationPlayer* profile = player.get();
        if (!profile || !profile->HasEquippedWeapon() || !profile->HasEquippedWeaponAmmo()) return Phase::Inactive;
    }
    if (State == Phase::Active) {
        if (const TutorialSuccessEvent* s = Awaited(); s && s->eventType == e.type) {
            // Begins true so that a step with no further condition is met by the event type alone.
            // Each check that applies first sets it to false and then has to prove a match, so the
            // last one that applies decides.
            bool found = true;
            CheckAttackEvent(e, *s, found);
            CheckSwipeEvent(e, *s, found);
            CheckTapEvent(e, *s, found);
            if (found) ForceFinish();
        }
    } else if (State == Phase::Inactive && e.type == startEvent) {
        // A lesson whose start event arrives during weapon selection or a cinematic is marked done
        // without showing a prompt.
        if (IsWeaponSelectionMode()) {
            Complete();
            return Phase::Done;
        }
        if (!IsTargetMatch(e)) return Phase::Inactive;
        StartTutorialStage();
        // Nothing is shown yet: Tick brings the first prompt and the time change once
        // DelayGameplayModifiersFor has passed. With 0.05 and a start at 10.00, that is the first
        // tick after 10.05.
        timeDelayStarted = true;
    }
    return State;
}

void TutorialStage::CheckAttackEvent(const GameplayEvent& e, const TutorialSuccessEvent& s, bool& found) {
    if (e.type != GameplayEvent::Type::Attack) return;
    found = false;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so an unexpected payload simply fails to match.
    const auto* contact = std::any_cast<CombatContactPtr>(&e.additionalInfo);
    const CombatAttack* attack = contact && *contact ? (*contact)->Attack() : nullptr;
    const AttackParameters* parameters = attack ? attack->AttackParameters : nullptr;
    if (!parameters) return;
    // One shared tag is enough. Empty wanted entries are skipped, since otherwise an empty entry
    // on each side would compare equal.
    for (const auto& wanted : s.eventTags)
        for (const auto& tag : parameters->TagsNew)
            if (wanted && wanted == tag) found = true;
}

bool TutorialStage::SwipeSatisfies(TutorialSwipeType listed, SwipeType direction) {
    switch (listed) {
        case TutorialSwipeType::AnyRight:
            return direction == SwipeType::Right || direction == SwipeType::DownRight ||
                   direction == SwipeType::UpRight;
        case TutorialSwipeType::AnyLeft:
            return direction == SwipeType::DownLeft || direction == SwipeType::Left || direction == SwipeType::UpLeft;
        // Works by number because the first eight listed types have the same values as SwipeType.
        default: return int(listed) == int(direction);
    }
}

void TutorialStage::CheckSwipeEvent(const GameplayEvent& e, const TutorialSuccessEvent& s, bool& found) {
    // The filter depends on the list, not on the event type: a step that lists no swipes leaves
    // the result as it was.
    if (s.swipeTypes.empty()) return;
    found = false;
    const auto* direction = std::any_cast<SwipeType>(&e.additionalInfo);
    if (!direction) return;
    for (TutorialSwipeType listed : s.swipeTypes)
        if (SwipeSatisfies(listed, *direction)) found = true;
}

void TutorialStage::CheckTapEvent(const GameplayEvent& e, const TutorialSuccessEvent& s, bool& found) {
    if (s.eventType != GameplayEvent::Type::Tap) return;
    found = false;
    const auto* facing = std::any_cast<Facing>(&e.additionalInfo);
    if (!facing) return;
    // Any is 4, outside the values shared with Facing, so it needs its own test before the
    // comparison by number.
    found = s.facing == TutorialTapFacing::Any || int(s.facing) == int(*facing);
}

bool TutorialStage::CheckSwipeEvent(SwipeType type) const {
    const TutorialSuccessEvent* s = Awaited();
    // Unlike the overload that takes an event, this one answers false for an empty list: a step
    // that lists no swipes accepts none.
    if (!s) return false;
    for (TutorialSwipeType listed : s->swipeTypes)
        if (SwipeSatisfies(listed, type)) return true;
    return false;
}

bool TutorialStage::CheckTapEvent(Facing facing) const {
    const TutorialSuccessEvent* s = Awaited();
    // The type test matters because facing defaults to Right: without it, a step waiting for
    // something else would accept taps to the right.
    if (!s || s->eventType != GameplayEvent::Type::Tap) return false;
    return s->facing == TutorialTapFacing::Any || int(s->facing) == int(facing);
}

void TutorialStage::RecieveBadSwipe(SwipeType type) {
    const int i = int(type);
    // A value outside the eight directions still counts in the sum, so the sum can exceed the
    // total of the array.
    if (i >= 0 && i < 8) ++BadSwipesDirection[size_t(i)];
    ++BadSwipesSum;
}

void TutorialStage::RecieveBadTap(Facing facing) {
    const int i = int(facing);
    if (i >= 0 && i < 2) ++BadTapsDirection[size_t(i)];
    ++BadTapsSum;
}

bool TutorialStage::IsWeaponSelectionMode() {
    eng::Object* playerObject = eng::Engine::current().world().find_with_tag("Player");
    const WeaponSelectionMode* mode = playerObject ? playerObject->get<WeaponSelectionMode>() : nullptr;
    // Without a player carrying the component the answer is false, and cinematic mode is not
    // consulted.
    if (!mode) return false;
    return mode->Active() || Singleton<CinematicMode>::Instance().IsActive();
}

bool TutorialStage::IsTargetMatch(const GameplayEvent& e) const {
    // The filter rejects only an enemy it can identify: an event that carries none passes. An
    // enemy without parameters has an empty name and is rejected, because the wanted name is not
    // empty by this point.
    if (!StageCarriesEnemy(e.type) || stringParamsToMatch.empty()) return true;
    const auto* target = std::any_cast<eng::Ref<eng::Object>>(&e.additionalInfo);
    const eng::Object* enemyObject = target ? target->get() : nullptr;
    const EnemyController* enemy = enemyObject ? enemyObject->get<EnemyController>() : nullptr;
    if (!enemy) return true;
    const EnemyParameters* parameters = enemy->EnemyParameters.get();
    const std::string_view name = parameters ? Localization::AssetName(*parameters) : std::string_view();
    return name == stringParamsToMatch;
}

// ---------------------------------------------------------------------------------------------
// Steps

void TutorialStage::StartTutorialStage() {
    // The counters live in the asset and outlast a run, so counts left from an earlier run would
    // otherwise go into this run's analytics.
    BadSwipesDirection = {};
    BadSwipesSum = 0;
    BadTapsDirection = {};
    BadTapsSum = 0;
    m_iCurrentMsg = 0;
    State = Phase::Active;
    Progress = 0;
    nextStepDelayStarted = false;
    ReleaseHeldInput();
    SetStartTime();
}

void TutorialStage::SetStartTime() { timeTutorialStarted = Now(); }

bool TutorialStage::ShouldGameplayModifiersBeStarted() const {
    return Now() > GetTutorialTime() + DelayGameplayModifiersFor;
}

void TutorialStage::Tick() {
    if (bPaused) return;
    const double now = Now();
    if (inputHeldUntil_ > 0 && now >= inputHeldUntil_) ReleaseHeldInput();
    // Counted from timeTutorialStarted, which ForceFinish set when the previous step ended.
    if (nextStepDelayStarted && now - timeTutorialStarted > NextDisplayDelay) {
        StartGameplayModifiers();
        ShowNextMessage();
        nextStepDelayStarted = false;
    }
    // A Timeout of 0 means no limit. Paused time pushes the deadline back: a step begun at 100
    // with 2 seconds of pause and a Timeout of 5 ends after 107. Running out ends the whole
    // lesson, not just the step.
    if (Timeout != 0 && now > GetTutorialTime() + Timeout && State == Phase::Active) {
        if (const TutorialSuccessEvent* s = Awaited()) SendTutorialCompleteAnalytics(*s, true);
        State = Phase::Done;
        CancelGameplayModifiers();
        TutorialManager* manager = TutorialManager::InstanceIfExists();
        if (manager) manager->OnTutorialFinish.raise();
        if (manager) manager->CancelTutorial();
        // Without this return, a lesson whose first prompt was still due could go on to show it
        // after it had ended.
        return;
    }
    if (timeDelayStarted && now > GetTutorialTime() + DelayGameplayModifiersFor) {
        timeDelayStarted = false;
        ShowNextMessage();
        StartGameplayModifiers();
    }
}

void TutorialStage::ForceFinish() {
    // Must come before Progress moves and the start time is reset, since the report describes the
    // step just met and the time it took.
    if (const TutorialSuccessEvent* s = Awaited()) SendTutorialCompleteAnalytics(*s, false);
    ++Progress;
    TutorialManager* manager = TutorialManager::InstanceIfExists();
    if (size_t(Progress) >= successEvents.size()) {
        State = Phase::Done;
        CancelGameplayModifiers();
        if (manager) manager->OnTutorialFinish.raise();
        return;
    }
    // The old step has to be cleared before the next begins: StartGameplayModifiers keeps a
    // request that is still held, and DoDisplay overwrites the reference to the spawned effect.
    CancelGameplayModifiers();
    if (manager) manager->OnTutorialFinish.raise();
    // Restarting the clock here gives the next step its own time-out and its own measured time.
    timeTutorialStarted = Now();
    if (NextDisplayDelay == 0) {
        StartGameplayModifiers();
        ShowNextMessage();
    } else {
        nextStepDelayStarted = true;
    }
}

// The step at Progress decides which notification goes out, while m_iCurrentMsg picks the effect
// and the clip. The first call uses entry 0 and leaves the counter at 1, so the prompt on screen
// is always the counter less one. A list that is too short just leaves the prompt without a clip.
void TutorialStage::ShowNextMessage() {
    DoDisplay(m_iCurrentMsg);
    if (m_iCurrentMsg >= 0 && size_t(m_iCurrentMsg) < TutorialAudio.size())
        if (eng::AudioClip* clip = TutorialAudio[size_t(m_iCurrentMsg)].get()) eng::ui::play_sound(clip);
    ++m_iCurrentMsg;
}

std::vector<int> TutorialStage::ArrowIndexes(TutorialSwipeType type) {
    // The HUD numbers its arrows differently from the enum: DownRight is 1 there but arrow 4 here.
    // The two Any types give three arrows, and DoDisplay raises one notification for each.
    switch (type) {
        case TutorialSwipeType::Right: return {0};
        case TutorialSwipeType::DownRight: return {4};
        case TutorialSwipeType::Down: return {1};
        case TutorialSwipeType::DownLeft: return {7};
        case TutorialSwipeType::Left: return {5};
        case TutorialSwipeType::UpLeft: return {6};
        case TutorialSwipeType::Up: return {2};
        case TutorialSwipeType::UpRight: return {3};
        case TutorialSwipeType::AnyRight: return {0, 3, 4};
        case TutorialSwipeType::AnyLeft: return {5, 6, 7};
    }
    return {};
}

void TutorialStage::DoDisplay(int n, bool spawnEffect) {
    const TutorialSuccessEvent* s = Awaited();
    TutorialManager* manager = TutorialManager::InstanceIfExists();
    eng::World& world = eng::Engine::current().world();
    if (s && manager) {
        const eng::Object* playerObject = world.find_with_tag("Player");
        const eng::Vec3 p = playerObject ? playerObject->position() : eng::Vec3{};
        using T = GameplayEvent::Type;
        switch (s->eventType) {
            case T::GunModeStarted: manager->OnTutorialGun.raise(); break;
            case T::Pickup: manager->OnTutorialPickup.raise(); break;
            case T::Swipe:
                if (!s->swipeTypes.empty())
                    for (int arrow : ArrowIndexes(s->swipeTypes.front())) manager->OnTutorialSwipe.raise(arrow);
                break;
            case T::Tap:
                // A tap step that leaves time alone gets the barricade prompt, whatever its
                // facing.
                if (slowdownType == SlowdownType::None) {
                    manager->OnTutorialBarricade.raise();
                } else if (s->facing == TutorialTapFacing::Right) {
                    // Three units to the tapped side of the player, at a fixed height of 1. A
                    // player at x 10, z 0 gives (13, 1, 1) here and (7, 1, 1) for the left.
                    spawnPoint = {p.x + 3, 1, p.z + 1};
                    manager->OnTutorialTap.raise(0);
                } else if (s->facing == TutorialTapFacing::Left) {
                    spawnPoint = {p.x - 3, 1, p.z + 1};
                    manager->OnTutorialTap.raise(1);
                }
                break;
            default: break;
        }
    }
    // Separate from the notifications above: the effect needs neither a manager nor an awaited
    // step, and appears at the spawn point last set.
    if (!spawnEffect || n < 0 || size_t(n) >= effectsToSpawn.size()) return;
    if (const eng::Template* effect = effectsToSpawn[size_t(n)].get()) {
        if (eng::Object* made = eng::instantiate(world, *effect)) {
            made->set_position(spawnPoint);
            currentSpawnedEvent = made->ref();
        }
    }
}

void TutorialStage::StartGameplayModifiers() {
    switch (slowdownType) {
        case SlowdownType::Pause: eng::Engine::current().clock().set_time_scale(0); break;
        case SlowdownType::Slow:
            // A request still held is left to run, so repeated calls do not stack slow motion.
            if (!Req) {
                RVChronomaticComponent* chrono = RVChronomaticComponent::FindOrCreate();
                // With a Timeout of 5 and a first delay of 3 the request is for 3 seconds; with a
                // Timeout of 0 it lasts until it is cancelled.
                const float duration = Timeout != 0 ? float(successEvents.front() ? successEvents.front()->delay : 0)
                                                    : kTutorialEndlessSlow;
                if (chrono) Req = chrono->ScheduleSloMoDuration(kTutorialSlowScale, duration);
            }
            break;
        case SlowdownType::None: break;
    }
}

void TutorialStage::ReleaseHeldInput() {
    // A time above 0 means this stage itself switched input off, so input disabled elsewhere is
    // not switched on here and repeated calls do nothing. During a cinematic the hold is forgotten
    // but input stays as it is.
    if (inputHeldUntil_ <= 0) return;
    inputHeldUntil_ = 0;
    InputFacade* input = ExistingInstance<InputFacade>();
    if (input && !Singleton<CinematicMode>::Instance().IsActive()) input->SetInputDisabled(false);
}

void TutorialStage::CancelGameplayModifiers() {
    // A step that ends while input rests after a resume would otherwise leave it off for good.
    ReleaseHeldInput();
    if (slowdownType == SlowdownType::Pause) {
        eng::Engine::current().clock().set_time_scale(1);
    } else if (slowdownType == SlowdownType::Slow && Req) {
        // Looks for an existing component only, since cancelling has no reason to create one. Req
        // is dropped either way, or the next step could not schedule its own slow motion.
        if (RVChronomaticComponent* chrono = eng::Engine::current().world().find_first<RVChronomaticComponent>())
            chrono->CancelSloMoRequest(Req);
        Req.reset();
    }
    if (eng::Object* effect = currentSpawnedEvent.get()) eng::Engine::current().world().destroy(effect);
    currentSpawnedEvent = {};
}

void TutorialStage::PauseTutorial(bool pausing) {
    TutorialManager* manager = TutorialManager::InstanceIfExists();
    if (pausing) {
        bPaused = true;
        pauseStarted = Now();
        // Only slow motion is withdrawn for the pause; a Pause stage's time scale is not touched.
        // Req must be empty afterwards so that resuming can ask again.
        if (slowdownType == SlowdownType::Slow && Req) {
            if (RVChronomaticComponent* chrono = eng::Engine::current().world().find_first<RVChronomaticComponent>())
                chrono->CancelSloMoRequest(Req);
            Req.reset();
        }
        if (manager) manager->OnTutorialHide.raise();
        return;
    }
    // A resume without a pause is ignored; it would otherwise add the time since an old
    // pauseStarted to the total.
    if (!bPaused) return;
    bPaused = false;
    pauseDuration += Now() - pauseStarted;
    // Before the first prompt the stage has changed nothing yet, so there is nothing to restore.
    if (State != Phase::Active || timeDelayStarted || m_iCurrentMsg == 0) return;
    // Touch input rests a moment after the resume, so that the touch that resumed play is not
    // taken for the lesson's gesture; Tick lets it back.
    if (InputFacade* input = ExistingInstance<InputFacade>()) {
        input->SetInputDisabled(true);
        // The small minimum keeps the hold just ahead of the present even when DisableInputFor is
        // 0, and above the 0 that means no hold.
        inputHeldUntil_ = Now() + std::max(DisableInputFor, 1e-6f);
    }
    // While the next step's prompt is still to come, Tick brings it and its time change; the
    // step that awaits it has had none yet.
    if (nextStepDelayStarted) return;
    if (ShouldGameplayModifiersBeStarted()) StartGameplayModifiers();
    // One less than the counter, because ShowNextMessage had already moved past the prompt on
    // screen. No effect is spawned, as pausing did not destroy the earlier one.
    DoDisplay(m_iCurrentMsg - 1, false);
}

// Restores the bookkeeping only. The time scale, the slow-motion request and the spawned effect
// are undone by CancelGameplayModifiers, so a running stage needs that call as well.
void TutorialStage::Reset() {
    // A stage stopped while input rests after a resume never ticks again to let it back.
    ReleaseHeldInput();
    State = Phase::Inactive;
    pauseStarted = 0;
    pauseDuration = 0;
    Progress = 0;
    bPaused = false;
    timeDelayStarted = false;
    nextStepDelayStarted = false;
}

// Ends the lesson silently, with no analytics and no finish notification, unlike ForceFinish.
// Progress at the end of the list makes Awaited return null.
void TutorialStage::Complete() {
    ReleaseHeldInput();
    State = Phase::Done;
    Progress = int(successEvents.size());
}

// ---------------------------------------------------------------------------------------------
// Analytics

void TutorialStage::SendTutorialCompleteAnalytics(const TutorialSuccessEvent& s, bool timedOut) const {
    if (!AnalyticsSubmitter::StartTutorialActive()) return;
    namespace Attr = AnalyticsAttributes;
    const Attr::SessionID session = Attr::SessionID::CurrentID();
    // Time since this step began, not since the lesson did; the wrong-gesture counts below cover
    // the whole lesson so far.
    const Attr::TimeTaken taken(TimeSpanFromSeconds(Now() - timeTutorialStarted));
    const Attr::NumIncorrectTaps taps(BadTapsSum, TutorialTapFacing::Any);
    const Attr::NumIncorrectSwipes swipes(BadSwipesSum, TutorialSwipeType::AnyLeft);
    const Attr::TimedOut timedOutFlag(timedOut);
    using T = GameplayEvent::Type;
    switch (s.eventType) {
        case T::GunModeStarted:
        case T::Pickup:
        case T::Tap:
            AnalyticsSubmitter::Submit(TutorialTapActionAnalyticsEvent(session, taken, taps, swipes, timedOutFlag));
            break;
        case T::Swipe: {
            AnalyticsSubmitter::Submit(TutorialSwipeActionAnalyticsEvent(session, taken, taps, swipes, timedOutFlag));
            // The general swipe event has already gone out; the detailed one needs a listed
            // direction.
            if (s.swipeTypes.empty()) break;
            const TutorialSwipeType first = s.swipeTypes.front();
            int x = int(first);
            // AnyRight and AnyLeft are 8 and 9, which are not directions, so Right (0) and Left
            // (4) stand in as the direction to leave out.
            if (first == TutorialSwipeType::AnyRight) x = 0;
            if (first == TutorialSwipeType::AnyLeft) x = 4;
            // Maps seven slots onto the eight directions with x left out. For Down, x is 2: slots
            // 0 and 1 stay, and slots 2 to 6 become 3 to 7, so the index never passes the array's
            // end.
            auto wrong = [&](int k) {
                const int d = GetSwipeIndex(k, x);
                return Attr::NumIncorrectSwipes(BadSwipesDirection[size_t(d)], TutorialSwipeType(d));
            };
            AnalyticsSubmitter::Submit(TutorialSwipeActionAnalyticsEventAny(
                TutorialSwipeTypeName(first), session, taken, taps, wrong(0), wrong(1), wrong(2), wrong(3), wrong(4),
                wrong(5), wrong(6), timedOutFlag));
            break;
        }
        default: break;
    }
    // Reached for every event type, including those that submit nothing above.
    AnalyticsSubmitter::CheckTutorialComplete();
}

// ---------------------------------------------------------------------------------------------

void TutorialStage::describe(eng::TypeBuilder<TutorialStage>& b) {
    // Registers the authored settings only; State, Progress and the other run-time fields stay
    // out.
    b.field("startEvent", &TutorialStage::startEvent)
        .field("successEvents", &TutorialStage::successEvents)
        .field("stringParamsToMatch", &TutorialStage::stringParamsToMatch)
        .field("Timeout", &TutorialStage::Timeout)
        .field("DisableInputFor", &TutorialStage::DisableInputFor)
        .field("DelayGameplayModifiersFor", &TutorialStage::DelayGameplayModifiersFor)
        .field("BindToLevel", &TutorialStage::BindToLevel)
        .field("BindToWave", &TutorialStage::BindToWave)
        .field("slowdownType", &TutorialStage::slowdownType)
        .field("NextDisplayDelay", &TutorialStage::NextDisplayDelay)
        .field("effectsToSpawn", &TutorialStage::effectsToSpawn)
        .field("TutorialAudio", &TutorialStage::TutorialAudio);
}

// Which fields matter depends on the step: eventTags are read for Attack and facing for Tap, while
// swipeTypes filter whenever the list is not empty.
void TutorialSuccessEvent::describe(eng::TypeBuilder<TutorialSuccessEvent>& b) {
    b.field("eventType", &TutorialSuccessEvent::eventType)
        .field("eventTags", &TutorialSuccessEvent::eventTags)
        .field("swipeTypes", &TutorialSuccessEvent::swipeTypes)
        .field("facing", &TutorialSuccessEvent::facing)
        .field("delay", &TutorialSuccessEvent::delay);
}

}  // namespace qs

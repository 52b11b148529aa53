/*
 * Takes stamina off when a level starts and gives it back for wall-clock time that has passed,
 * with one count and one refill clock for Story and another pair for Arcade. Level events reach
 * the bridge, which picks the current mode's container; its count object changes and stores the
 * number, and its clock object works out the points due from a stored UTC start time. DoUpdate
 * drives both clocks. A changed count travels from Changed through ForwardChanged to
 * StaminaChanged and on to the labels.
 */
#include "profile/stamina_bridge.hpp"

#include <cmath>
#include <limits>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_notifications.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_text.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

// Null without an engine or a store. Callers then run on memory alone: loading gives the defaults
// and saving does nothing.
eng::Prefs* prefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

// Holds a 64-bit result at the nearest 32-bit limit, where a plain cast would wrap a huge count
// into an unrelated one.
int clamp_int(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int(v);
}

FrontendLocalNotificationManager* notifications() {
    return eng::Engine::current_or_null() ? FrontendLocalNotificationManager::Instance() : nullptr;
}

// None stands for no engine, no tuning container or no value in it, so callers need a single test
// before keeping their own interval.
std::optional<double> tuning_regen_time() {
    if (!eng::Engine::current_or_null()) return std::nullopt;
    AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainer();
    return tuning ? tuning->StaminaRegenTime() : std::nullopt;
}

// An interval that cannot be counted with (designer or tuning value of 0 or less, or not a
// number) credits and schedules nothing.
bool usable_interval(double seconds) { return seconds > 0 && std::isfinite(seconds); }

}  // namespace

void StaminaParameters::describe(eng::TypeBuilder<StaminaParameters>& b) {
    b.field("MaxStamina", &StaminaParameters::MaxStamina)
        .field("SecondsBetweenRegen", &StaminaParameters::SecondsBetweenRegen);
}

// ---------------------------------------------------------------------------------------------
// Counts

StaminaSaveData::StaminaSaveData(int maxStamina, Mode forMode) : forGameMode(forMode), MaxStamina(maxStamina) {
    LoadData();
}

// The new value is in place before Changed is raised, so a handler that reads the count back sees
// it. Storing is left to the caller and comes after the handlers have run.
void StaminaSaveData::SetCurrentStaminaLeft(int value) {
    if (value == currentStaminaLeft) return;
    currentStaminaLeft = value;
    Changed.raise(value, forGameMode);
}

void StaminaSaveData::LoadData() {
    eng::Prefs* p = prefs();
    // A stored count is taken as it stands, without being held to the range from 0 to the maximum.
    SetCurrentStaminaLeft(p && p->has(Key()) ? p->get_int(Key(), MaxStamina) : MaxStamina);
}

void StaminaSaveData::SaveData() {
    eng::Prefs* p = prefs();
    if (!p) return;
    p->set_int(Key(), currentStaminaLeft);
    p->save();
}

void StaminaSaveData::IncreaseStaminaBy(int64_t amount) {
    // Added in 64 bits because CheckRegenTime may pass up to 1e15 points. With 3 of 5 and an
    // amount of 4 the sum is 7 and the count becomes 5; a count already above the maximum also
    // comes down to it.
    const int64_t sum = int64_t(currentStaminaLeft) + amount;
    SetCurrentStaminaLeft(clamp_int(std::min<int64_t>(sum, MaxStamina)));
    SaveData();
}

void StaminaSaveData::ReduceStaminaBy(int64_t amount) {
    const int64_t left = int64_t(currentStaminaLeft) - amount;
    SetCurrentStaminaLeft(left < 0 ? 0 : clamp_int(left));
    SaveData();
}

// ---------------------------------------------------------------------------------------------
// Refill clock

StaminaRegenerator::StaminaRegenerator(std::shared_ptr<StaminaSaveData> saveData, int secondsBetweenRegen, Mode forMode)
    : forGameMode(forMode), staminaSaveData(std::move(saveData)) {
    isRegenerating = true;
    timeBetweenRegen = secondsBetweenRegen;
    double tuned = 0;
    // Tuning replaces the designer interval for Story only. Both interval fields start equal;
    // later only TimeBetweenRegen follows tuning.
    if (forGameMode == Mode::Story && UpdateABTestItem(tuned)) timeBetweenRegen = tuned;
    TimeBetweenRegen = timeBetweenRegen;
    LoadRegenStartTime();
}

bool StaminaRegenerator::UpdateABTestItem(double& result) const {
    std::optional<double> tuned = tuning_regen_time();
    if (!tuned) return false;
    result = *tuned;
    return true;
}

// A start time that reads is kept even when it is days old: that age is what lets the first
// CheckRegenTime credit the time the game was closed.
void StaminaRegenerator::LoadRegenStartTime() {
    eng::Prefs* p = prefs();
    const std::string text = p ? p->get_string(Key()) : std::string();
    if (text.empty()) {
        SetRegenStartTime(UtcNow());
        return;
    }
    if (std::optional<eng::DateTime> t = SaveText::ReadDate(text)) {
        RegenStartTime = *t;
        return;
    }
    // The text is there but is no date. A full mode is left without a start time, which
    // CheckRegenTime counts as 0 seconds elapsed, so nothing is credited.
    if (staminaSaveData->CurrentStaminaLeft() == staminaSaveData->MaxStamina)
        RegenStartTime.reset();
    else
        SetRegenStartTime(UtcNow());
}

void StaminaRegenerator::SetRegenStartTime(const eng::DateTime& t) {
    isRegenerating = true;
    RegenStartTime = t;
    if (eng::Prefs* p = prefs()) {
        // The text form cuts fractions of a second, so the stored start can be up to a second
        // earlier than the one in memory.
        p->set_string(Key(), SaveText::Date(t));
        p->save();
    }
}

// Divides the time since the start by the interval, credits the whole part and carries the rest
// over. With an interval of 10 and 34 seconds elapsed the quotient is 3.4: 3 points are credited
// and, if the mode is still not full, the new start lies 4 seconds back.
void StaminaRegenerator::CheckRegenTime() {
    eng::Engine* engine = eng::Engine::current_or_null();
    const eng::DateTime now = engine ? engine->wall().utc_now() : UtcNow();
    const double elapsed = RegenStartTime ? now.seconds_since(*RegenStartTime) : 0.0;
    const double quotient = elapsed / timeBetweenRegen;
    // Below one whole interval (also a clock set back, or an interval that cannot count).
    if (!(quotient >= 1) || !usable_interval(timeBetweenRegen)) return;
    // Counted in 64 bits: even the lowest stored count reaches the maximum after a long absence.
    constexpr double kMostPoints = 1e15;
    // Capped before the cast, since converting a double too large for 64 bits is undefined. The
    // cap is still far more than any 32-bit count needs to reach its maximum.
    const int64_t n = quotient >= kMostPoints ? int64_t(kMostPoints) : int64_t(quotient);
    staminaSaveData->IncreaseStaminaBy(n);
    if (FrontendLocalNotificationManager* manager = notifications()) manager->ClearNotification(NotificationKey());
    if (eng::Object* panel = staminaFailPanel.get()) panel->set_active(false);
    // Moving the start to now instead would lose the part of an interval already waited. A full
    // mode stops its clock, and the next RequestStaminaRegen starts it afresh.
    if (staminaSaveData->CurrentStaminaLeft() != staminaSaveData->MaxStamina)
        SetRegenStartTime(now.add_seconds(-(elapsed - double(n) * timeBetweenRegen)));
    else
        isRegenerating = false;
}

// A tuning value of 0 is accepted here but schedules nothing, as usable_interval refuses it later.
// CheckRegenTime goes on counting with the interval fixed at creation.
void StaminaRegenerator::RequestStaminaRegen() {
    if (forGameMode == Mode::Story)
        if (std::optional<double> tuned = tuning_regen_time(); tuned && *tuned >= 0) TimeBetweenRegen = *tuned;
    // A clock already running keeps its start, so spending a second point does not throw away the
    // progress towards the first.
    if (!isRegenerating) SetRegenStartTime(UtcNow());
    SetNotification();
}

void StaminaRegenerator::ScheduleStoryNotification() {
    if (!usable_interval(TimeBetweenRegen)) return;
    FrontendLocalNotificationManager* manager = notifications();
    if (!manager) return;
    // Taken in double, so that a very low count cannot overflow the subtraction. With 2 of 5 and
    // an interval of 10, 3 points are missing and the time passed on is 30 seconds, counted in
    // whole intervals from now.
    const double missing = double(staminaSaveData->MaxStamina) - staminaSaveData->CurrentStaminaLeft();
    manager->CreateNotification("stamina", float(TimeBetweenRegen * missing));
}

void StaminaRegenerator::SetNotification() {
    if (forGameMode == Mode::Arcade || !StaminaBridge::Instance() || !notifications()) return;
    if (staminaSaveData->CurrentStaminaLeft() >= staminaSaveData->MaxStamina) return;
    if (!usable_interval(TimeBetweenRegen)) return;
    notifications()->ClearNotification("stamina");
    ScheduleStoryNotification();
}

// Remembers how far the current interval had got, for Unpause. Nothing is stored, so the saved
// start time stays the one from before the pause.
void StaminaRegenerator::Pause() {
    isRegenerating = false;
    secondsAlreadyPassed = RegenStartTime ? UtcNow().seconds_since(*RegenStartTime) : 0.0;
    if (forGameMode == Mode::Story)
        if (FrontendLocalNotificationManager* manager = notifications()) manager->ClearNotification("stamina");
}

void StaminaRegenerator::Unpause() {
    isRegenerating = true;
    // Puts the start as far back as it was when paused: 4 seconds into an interval before a pause
    // of a minute is still 4 seconds afterwards, so the pause earns nothing.
    SetRegenStartTime(UtcNow().add_seconds(-secondsAlreadyPassed));
    if (forGameMode == Mode::Story) ScheduleStoryNotification();
}

void StaminaRegenerator::Stop() {
    isRegenerating = false;
    // One interval further back leaves no time remaining: 4 seconds into an interval of 10 becomes
    // 14, and 10 - 14 is below 0, which TimeRemaining gives as 0. The move is made in memory only.
    if (RegenStartTime) RegenStartTime = RegenStartTime->add_seconds(-TimeBetweenRegen);
}

// Uses TimeBetweenRegen, not the interval CheckRegenTime counts with. A clock set back to before
// the start gives more than one interval, as only the lower end is limited.
double StaminaRegenerator::TimeRemaining() const {
    if (!RegenStartTime || staminaSaveData->CurrentStaminaLeft() == staminaSaveData->MaxStamina) return 0;
    const double left = TimeBetweenRegen - UtcNow().seconds_since(*RegenStartTime);
    return left > 0 ? left : 0;
}

// ---------------------------------------------------------------------------------------------
// Containers

GameModeStaminaContainer::GameModeStaminaContainer(Mode gameMode, const StaminaParameters& parameters) {
    // The count comes first because the clock's constructor may read it while loading its start
    // time. Both then share the one object.
    staminaSaveData = std::make_shared<StaminaSaveData>(parameters.MaxStamina, gameMode);
    staminaRegenerator =
        std::make_shared<StaminaRegenerator>(staminaSaveData, parameters.SecondsBetweenRegen, gameMode);
    UpdateWithAbTestValues(gameMode);
}

void GameModeStaminaContainer::UpdateWithAbTestValues(Mode gameMode) {
    if (gameMode == Mode::Story) {
        IsEnabled = true;
        return;
    }
    // Without an engine, a tuning container or a value in it, IsEnabled keeps what it had, which
    // for a new Arcade container is false.
    if (!eng::Engine::current_or_null()) return;
    if (AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainer())
        if (std::optional<bool> disabled = tuning->IsArcadeStaminaDisabled()) IsEnabled = !*disabled;
}

// ---------------------------------------------------------------------------------------------
// Bridge

Mode StaminaBridge::CurrentMode() {
    LevelManager* manager = LevelManager::InstanceIfExists();
    return manager ? manager->CurrentGameMode() : Mode::Story;
}

// Called from every lookup by mode, so the counts can be asked for before on_create has run. Both
// containers are made together, which is why testing one is enough. The parameters are read here
// once; changing them later does not reach the containers.
void StaminaBridge::EnsureContainers() {
    if (storyStaminaContainer) return;
    storyStaminaContainer = std::make_unique<GameModeStaminaContainer>(Mode::Story, Parameters);
    arcadeStaminaContainer = std::make_unique<GameModeStaminaContainer>(Mode::Arcade, ArcadeParameters);
    using Handler = eng::Event<int, Mode>::Handler;
    // Added after the counts have loaded, so loading raises nothing on StaminaChanged. Listeners
    // must read the first value themselves, as StaminaLabel does in on_start.
    storyStaminaContainer->staminaSaveData->Changed.add(Handler::bind(this, &StaminaBridge::ForwardChanged));
    arcadeStaminaContainer->staminaSaveData->Changed.add(Handler::bind(this, &StaminaBridge::ForwardChanged));
}

GameModeStaminaContainer& StaminaBridge::GetStaminaContainerByMode(Mode mode) {
    EnsureContainers();
    return mode == Mode::Arcade ? *arcadeStaminaContainer : *storyStaminaContainer;
}

void StaminaBridge::on_create() {
    SingletonBehaviour<StaminaBridge>::on_create();
    EnsureContainers();
    Subscribe(true);
    ShouldPauseStaminaRegen = false;
}

void StaminaBridge::on_destroy() {
    eng::Log::info(object().name() + " - Resetting Stamina Regen, WHY?");
    Subscribe(false);
}

void StaminaBridge::Subscribe(bool on) {
    // Removal asks only for a level manager that exists. If there is none, subscribed_ stays
    // unchanged and a later call can try again; the flag also stops a second add, which would
    // charge each level start twice.
    LevelManager* manager = on ? LevelManager::Instance() : LevelManager::InstanceIfExists();
    if (!manager || on == subscribed_) return;
    using H = eng::Event<>::Handler;
    const H started = H::bind(this, &StaminaBridge::OnLevelStarted);
    const H cleared = H::bind(this, &StaminaBridge::OnLevelCleared);
    const H exited = H::bind(this, &StaminaBridge::OnLevelExit);
    if (on) {
        manager->LevelStarted.add(started);
        manager->LevelCleared.add(cleared);
        // LevelCleared has two handlers: OnLevelCleared does nothing, and this one ends the
        // endless pause as failing or quitting does.
        manager->LevelCleared.add(exited);
        manager->LevelFail.add(exited);
        manager->LevelQuit.add(exited);
    } else {
        manager->LevelStarted.remove(started);
        manager->LevelCleared.remove(cleared);
        manager->LevelCleared.remove(exited);
        manager->LevelFail.remove(exited);
        manager->LevelQuit.remove(exited);
    }
    subscribed_ = on;
}

bool StaminaBridge::GetHasStaminaLeft(Mode mode) {
    return mode == Mode::Arcade || GetStaminaContainerByMode(mode).HasStaminaLeft();
}

void StaminaBridge::AddStamina(int amount) {
    GameModeStaminaContainer& c = GetCurrentModeStaminaContainer();
    c.staminaSaveData->IncreaseStaminaBy(amount);
    // Tested after the increase, so the clock stops only when this gift, or an earlier one, has
    // filled the mode. Below the maximum it runs on from its old start.
    if (c.CurrentStamina() == c.MaxStamina()) c.staminaRegenerator->Stop();
    if (FrontendLocalNotificationManager* manager = notifications()) {
        manager->ClearNotification("stamina");
        manager->ClearNotification("arcadeStamina");
    }
}

void StaminaBridge::ClearStamina() {
    // The largest 32-bit count, so one reduction brings any count to 0, with the usual event and
    // save.
    GetCurrentModeStaminaContainer().staminaSaveData->ReduceStaminaBy(std::numeric_limits<int32_t>::max());
}

// The argument picks the count to test, Arcade for endless and Story otherwise, whatever the
// current mode is.
bool StaminaBridge::HasEnoughStamina(bool isEndless) {
    if (isEndless) return GetCurrentStamina(Mode::Arcade) >= EndlessStaminaReduction;
    return GetCurrentStamina(Mode::Story) >= NormalStaminaReduction;
}

// Story levels cost nothing until the profile's flag is set, except replays of the latest level.
// ShouldTakeStaminaFromMap follows the same rule but asks about the last visited level.
bool StaminaBridge::ShouldTakeStamina() {
    if (CurrentMode() == Mode::Arcade) return true;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (profile && profile->hasCompletedFirstTwentyMinutes) return true;
    LevelManager* manager = LevelManager::InstanceIfExists();
    return manager && manager->IsLatestLevelReplay();
}

bool StaminaBridge::ShouldTakeStaminaFromMap() {
    if (CurrentMode() == Mode::Arcade) return true;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (profile && profile->hasCompletedFirstTwentyMinutes) return true;
    LevelManager* manager = LevelManager::InstanceIfExists();
    return manager && manager->IsLastVisitedLevelReplay();
}

void StaminaBridge::SetStaminaFailPanel(eng::Object* panel) {
    // Null leaves an earlier panel in place. The panel belongs to the current mode's clock, which
    // hides it when it next credits a point.
    if (panel) GetStaminaRegenerator().staminaFailPanel = eng::Ref<eng::Object>(panel);
}

void StaminaBridge::OnLevelStarted() {
    LevelManager* manager = LevelManager::InstanceIfExists();
    const bool endless = manager && manager->CurrentLevelType() == LevelType::Endless;
    if (ShouldTakeStamina() || endless) {
        int64_t cost = endless ? EndlessStaminaReduction : NormalStaminaReduction;
        // The discount serves one charged start and is then cleared. With a cost of 1 and a
        // discount of 3 the cost goes to -2 and is raised to 0, so no refill is requested either.
        if (StaminaDiscount > 0) {
            cost -= StaminaDiscount;
            StaminaDiscount = 0;
        }
        // A discount lowers the cost to nothing at most; it never gives stamina.
        if (cost < 0) cost = 0;
        // An endless start takes nothing from the count here, though it has used up the discount;
        // it pauses the clock instead.
        const int64_t amount = endless ? 0 : cost;
        GameModeStaminaContainer& c = GetCurrentModeStaminaContainer();
        c.staminaSaveData->ReduceStaminaBy(amount);
        if (amount > 0) c.staminaRegenerator->RequestStaminaRegen();
        if (endless) c.staminaRegenerator->Pause();
    }
    if (endless) ShouldPauseStaminaRegen = true;
}

void StaminaBridge::OnLevelExit() {
    LevelManager* manager = LevelManager::InstanceIfExists();
    // Unpauses the clock of the mode current now, so the mode must not change between an endless
    // start and its exit.
    if (manager && manager->CurrentLevelType() == LevelType::Endless) GetStaminaRegenerator().Unpause();
    ShouldPauseStaminaRegen = false;
}

void StaminaBridge::DoUpdate() {
    // During endless play neither mode is refilled while game time runs. At a time scale of 0 the
    // step goes on, but the clock paused at the start is still skipped by its isRegenerating test.
    if (ShouldPauseStaminaRegen && world().engine().clock().time_scale() != 0) return;
    // A second call in the same frame credits nothing twice: the first has either moved the start
    // on or stopped the clock.
    EnsureContainers();
    if (storyStaminaContainer->staminaRegenerator->isRegenerating)
        storyStaminaContainer->staminaRegenerator->CheckRegenTime();
    if (arcadeStaminaContainer->staminaRegenerator->isRegenerating)
        arcadeStaminaContainer->staminaRegenerator->CheckRegenTime();
}

void StaminaBridge::describe(eng::TypeBuilder<StaminaBridge>& b) {
    b.field("Parameters", &StaminaBridge::Parameters)
        .field("ArcadeParameters", &StaminaBridge::ArcadeParameters)
        .field("NormalStaminaReduction", &StaminaBridge::NormalStaminaReduction)
        .field("EndlessStaminaReduction", &StaminaBridge::EndlessStaminaReduction);
}

// ---------------------------------------------------------------------------------------------
// UI

void StaminaLabel::on_create() {
    if (StaminaBridge* bridge = StaminaBridge::Instance())
        bridge->StaminaChanged.add(eng::Event<int, Mode>::Handler::bind(this, &StaminaLabel::OnChanged));
}

void StaminaLabel::on_start() {
    if (StaminaBridge* bridge = StaminaBridge::Instance()) Show(bridge->CurrentStamina());
}

void StaminaLabel::on_destroy() {
    // The bridge is not brought back to life to be told.
    if (eng::Engine::current().quitting()) return;
    if (StaminaBridge* bridge = StaminaBridge::Instance())
        bridge->StaminaChanged.remove(eng::Event<int, Mode>::Handler::bind(this, &StaminaLabel::OnChanged));
}

void StaminaLabel::OnChanged(int newValue, Mode) { Show(newValue); }

void StaminaLabel::Show(int value) {
    if (auto* label = object().get<eng::ui::Label>()) label->set_text(std::to_string(value));
}

// Seconds are cut, not rounded, and whole hours are dropped: 3725.9 gives 62 minutes, shown as 2,
// and 5 seconds, so "02:05". The negated test also sends NaN to the empty text.
std::string StaminaRegenTimeRemainingLabel::Format(double seconds) {
    if (!(seconds > 0)) return {};
    const int64_t whole = seconds >= 1e15 ? int64_t(1e15) : int64_t(seconds);
    const int64_t minutes = (whole / 60) % 60;
    const int64_t secs = whole % 60;
    std::string out(5, '0');
    out[0] = char('0' + minutes / 10);
    out[1] = char('0' + minutes % 10);
    out[2] = ':';
    out[3] = char('0' + secs / 10);
    out[4] = char('0' + secs % 10);
    return out;
}

void StaminaRegenTimeRemainingLabel::on_update() {
    StaminaBridge* bridge = StaminaBridge::Instance();
    if (!bridge) return;
    const double t = bridge->GetTimeRemaining(forGameMode);
    // 0.4 seconds left gives 0 and shows "00:00", while nothing left gives -1 and a blank. The
    // label is rewritten only when this number changes, and the initial -2 matches neither, so the
    // first update writes it.
    const int64_t whole = t > 0 ? (t >= 1e15 ? int64_t(1e15) : int64_t(t)) : -1;
    if (whole == shown_) return;
    shown_ = whole;
    // The stored text keeps the last time shown; only the label goes blank.
    std::string text = Format(t);
    if (!text.empty()) timerString = text;
    if (auto* label = object().get<eng::ui::Label>()) label->set_text(std::move(text));
}

void StaminaRegenTimeRemainingLabel::describe(eng::TypeBuilder<StaminaRegenTimeRemainingLabel>& b) {
    b.field("forGameMode", &StaminaRegenTimeRemainingLabel::forGameMode);
}

void StaminaUpdater::on_update() {
    if (StaminaBridge* bridge = StaminaBridge::Instance()) bridge->DoUpdate();
}

}  // namespace qs

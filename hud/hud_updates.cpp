/*
 * Drives the in-level read-outs for score, time left and wave results, and reacts to the player's
 * death, the end of time and cinematic mode. on_create subscribes to the player, score and
 * cinematic events, on_start shows the first score and sets up the timer, and on_destroy undoes
 * the subscriptions. The timer is not stored: timeHolder_ keeps the level manager, CurrentTimer
 * asks it for the active counter each time, and every timer pass with a TimeObject makes sure
 * OnTimeRanOut is registered on that counter. Panel changes go to the state machine as events,
 * once the intro panel has closed.
 */
#include "hud/hud_updates.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/locale_manager.hpp"
#include "core/rv_extensions.hpp"
#include "core/singleton.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_time_display_modifier.hpp"
#include "hud/wave_results_node.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_time_component.hpp"

namespace qs {

namespace {

using HudScoreHandler = eng::Delegate<void(float)>;
using HudHealthHandler = eng::Delegate<void(CombatHealth*)>;

// At least two digits, zero-padded, written into the label's own small text so a pass makes no
// heap allocation.
std::string HudTwoDigits(int value) {
    // 16 characters hold any 32-bit int with its sign (at most 11), so the conversion cannot run
    // out of room.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string text;
    // 7 becomes "07", while 42 and 120 stay as they are. The sign of a negative number would count
    // as a digit, so ShowTimerPass clamps to 0 first.
    if (end - digits < 2) text.push_back('0');
    text.append(digits, end);
    return text;
}

}  // namespace

void HUDUpdates::on_create() {
    PlayerController::AddLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &HUDUpdates::OnPlayerSpawned),
        PlayerController::PlayerHandler::bind(this, &HUDUpdates::OnPlayerDestroyed));
    if (ScoreManager* scores = ScoreManager::Instance()) {
        // Both events end in SetScore, which shows its argument as the whole score, not as an
        // amount to add.
        scores->ScoreAdded.add(HudScoreHandler::bind(this, &HUDUpdates::SetScore));
        scores->ScoreReset.add(HudScoreHandler::bind(this, &HUDUpdates::SetScore));
    }
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    mode.StartCinematicMode().add(eng::Event<>::Handler::bind(this, &HUDUpdates::HideHudPanel));
    mode.StopCinematicMode().add(eng::Event<>::Handler::bind(this, &HUDUpdates::ShowHudPanel));
    // Tells on_destroy that there are handlers to remove; without on_create, or on a second call,
    // it does nothing.
    listening_ = true;
}

void HUDUpdates::on_start() {
    // Points added before this HUD subscribed raised no event for it, so the current total is
    // fetched once.
    const ScoreManager* scores = ExistingInstance<ScoreManager>();
    SetScore(scores ? scores->CurrentScore() : 0.0f);
    LevelManager* level = LevelManager::InstanceIfExists();
    if (level && level->CurrentLevelType() != LevelType::Normal) return;  // endless floors run untimed
    // Its first pass comes before a timer is attached, so the read-out shows from the second.
    start_routine(UpdateTimerDisplay());
    eng::ui::Label* timeLabel = TimeLbl.get();
    // Null when the label or its modifier is missing; ShowTimerPass tests the ref before using it.
    HUDTimeDisplayModifier* modifier = timeLabel ? timeLabel->object().get<HUDTimeDisplayModifier>() : nullptr;
    m_MainTimeDisplayModifier = eng::Ref<HUDTimeDisplayModifier>(modifier);
    // With no counter active yet nothing is attached, and the time display stays hidden until
    // SetTimer supplies one.
    if (!level || !level->LevelTime().ActiveTimer()) return;
    AttachTimer(&level->LevelTime());
    if (level->LevelTime().TimeDisabled() && timeLabel)
        if (eng::Object* parent = timeLabel->object().parent()) parent->set_active(false);
}

void HUDUpdates::on_destroy() {
    if (!listening_) return;
    listening_ = false;
    PlayerController::RemoveLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &HUDUpdates::OnPlayerSpawned),
        PlayerController::PlayerHandler::bind(this, &HUDUpdates::OnPlayerDestroyed));
    // The argument is not used: the call drops the Died handler from the health kept in
    // playerHealth_.
    OnPlayerDestroyed(nullptr);
    // Tear-down must not bring a score manager back to life.
    if (ScoreManager* scores = ExistingInstance<ScoreManager>()) {
        scores->ScoreAdded.remove(HudScoreHandler::bind(this, &HUDUpdates::SetScore));
        scores->ScoreReset.remove(HudScoreHandler::bind(this, &HUDUpdates::SetScore));
    }
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    mode.StartCinematicMode().remove(eng::Event<>::Handler::bind(this, &HUDUpdates::HideHudPanel));
    mode.StopCinematicMode().remove(eng::Event<>::Handler::bind(this, &HUDUpdates::ShowHudPanel));
    // Clears timeHolder_, which makes CurrentTimer null, so FollowTimeUp takes the handler off the
    // counter still active.
    AttachTimer(nullptr);
}

void HUDUpdates::OnPlayerSpawned(PlayerController* player) {
    if (!player) return;
    // Lets go of the previous player's health first, so after a respawn only the new player's
    // death is followed.
    OnPlayerDestroyed(nullptr);
    // A player without a CombatHealth is given one, which is why the result is used without a null
    // test.
    CombatHealth* health = RVExtensions::GetOrCreateComponent<CombatHealth>(player->object());
    health->Died.add(HudHealthHandler::bind(this, &HUDUpdates::OnPlayerDied));
    playerHealth_ = eng::Ref<CombatHealth>(health);
}

void HUDUpdates::OnPlayerDestroyed(PlayerController*) {
    if (CombatHealth* health = playerHealth_.get())
        health->Died.remove(HudHealthHandler::bind(this, &HUDUpdates::OnPlayerDied));
    playerHealth_ = {};
}

// The score is floored before formatting, so 1234.9 reads as 1234 and cannot be rounded up to
// 1235.
void HUDUpdates::SetScore(float newScore) {
    eng::ui::Label* label = ScoreLabel.get();
    if (!label) return;
    // The floored value stays a double: a score past the range of int still reads right.
    label->set_text(LocaleManager::FormattingCulture().format(std::floor(double(newScore)), "N0"));
}

// The challenge is ignored; the total is read again from the score manager, or 0 is shown without
// one.
void HUDUpdates::DoSetScore(Challenge*) {
    const ScoreManager* scores = ExistingInstance<ScoreManager>();
    SetScore(scores ? scores->CurrentScore() : 0.0f);
}

// Counts requests made through this method; on_start and on_destroy call AttachTimer directly and
// are left out of the count.
void HUDUpdates::SetTimer(LevelTimeComponent* timeComponent) {
    ++setTimerCalls_;
    AttachTimer(timeComponent);
}

void HUDUpdates::AttachTimer(LevelTimeComponent* timeComponent) {
    // Cleared first, so both a null and a refused component end with no timer kept.
    timeHolder_ = {};
    if (timeComponent) {
        LevelManager* level = LevelManager::InstanceIfExists();
        // Only the owner is stored, so the component must be the one the current level manager
        // returns. Any other could not be reached again later, and is logged and dropped.
        if (level && &level->LevelTime() == timeComponent)
            timeHolder_ = eng::Ref<LevelManager>(level);
        else
            eng::Log::error("HUDUpdates can only follow the level manager's time component", &object());
    }
    FollowTimeUp();
}

// Moves the time-up handler to the current counter. When AttachTimer has kept no holder, current
// is null, so the active counter loses the handler and nothing is joined.
void HUDUpdates::FollowTimeUp() {
    const TimeCounter::TimeUpDel handler = TimeCounter::TimeUpDel::bind(this, &HUDUpdates::OnTimeRanOut);
    TimeCounter* current = CurrentTimer();
    // A counter reset away is gone with its handler; the active one is the only other that can
    // still hold it.
    if (LevelManager* level = LevelManager::InstanceIfExists())
        if (TimeCounter* active = level->LevelTime().ActiveTimer(); active && active != current)
            active->UnregisterTimeUpDel(handler);
    JoinCurrentTimeUp();
}

void HUDUpdates::JoinCurrentTimeUp() {
    const TimeCounter::TimeUpDel handler = TimeCounter::TimeUpDel::bind(this, &HUDUpdates::OnTimeRanOut);
    // Runs on each timer pass, so the test for an existing registration is what keeps OnTimeRanOut
    // from being added again every time.
    if (TimeCounter* current = CurrentTimer(); current && !current->Expired.contains(handler))
        current->RegisterTimeUpDel(handler);
}

LevelTimeComponent* HUDUpdates::TimeComponent() const {
    LevelManager* level = timeHolder_.get();
    return level ? &level->LevelTime() : nullptr;
}

// Null when no holder is kept or the level has no active counter. Callers should ask again and not
// hold the pointer across a reset, which replaces the counter.
TimeCounter* HUDUpdates::CurrentTimer() const {
    const LevelTimeComponent* timeComponent = TimeComponent();
    return timeComponent ? timeComponent->ActiveTimer() : nullptr;
}

void HUDUpdates::OnTimeRanOut() {
    // Cinematic mode is switched on with or without a state machine; only the event below needs
    // one.
    Singleton<CinematicMode>::Instance().SetCinematicMode(true, LevelManager::InstanceIfExists());
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("FailTimeout");
}

void HUDUpdates::OnPlayerDied(CombatHealth*) {
    Singleton<CinematicMode>::Instance().SetCinematicMode(true, LevelManager::InstanceIfExists());
    // Drops a call still pending, so a second death during the delay starts the wait again and the
    // panel is not opened twice.
    cancel_invoke("ShowRevivePanel");
    invoke("ShowRevivePanel", 2);
}

void HUDUpdates::ShowRevivePanel() {
    eng::Object* panel = AttemptReviveObject.get();
    if (!panel) return;
    panel->set_active(true);
    // The countdown starts from 0 at each showing, so nothing carries over from an earlier death.
    if (HUDRevivePanel* revive = panel->get<HUDRevivePanel>()) revive->panelCountdown = 0;
}

void HUDUpdates::updateResultsNode() {
    // Counted before the tests, so a request is recorded even when there is no results node to
    // fill.
    ++resultsNodeUpdates_;
    eng::Object* holder = m_waveResults.get();
    waveResultsNode* node = holder ? holder->get<waveResultsNode>() : nullptr;
    if (!node) return;
    const TimeCounter* timer = CurrentTimer();
    const ScoreManager* scores = ExistingInstance<ScoreManager>();
    // Missing sources give neutral values: 0 for the times and hits, 1 for the multiplier. The
    // cast cuts the fraction off, so a multiplier of 2.5 is passed as 2.
    node->updateData(timer ? timer->GetElapsedTime() : 0.0f, timer ? timer->GetTimeRemaining() : 0.0f,
                     scores ? scores->CurrentTotalHitCount() : 0,
                     scores ? static_cast<int>(scores->CurrentMultiplier()) : 1);
}

void HUDUpdates::EnableNextSectionButton() {
    eng::Object* button = NextSectionButton.get();
    if (!button) throw std::runtime_error("Next section button is not hooked up in HUDUpdates");
    button->set_active(true);
}

// Started as a routine because the change may have to wait several frames for the intro panel.
void HUDUpdates::HideHudPanel() { start_routine(SetHudPanelVisibility(false)); }

void HUDUpdates::ShowHudPanel() { start_routine(SetHudPanelVisibility(true)); }

eng::Routine HUDUpdates::UpdateTimerDisplay() {
    for (;;) {
        ShowTimerPass();
        // UpdateFrequency is a pause in seconds, so a larger value means fewer updates. It is read
        // on each round, so a change counts from the next wait.
        co_await eng::seconds(UpdateFrequency);
    }
}

void HUDUpdates::ShowTimerPass() {
    eng::Object* timeObject = TimeObject.get();
    // Without a TimeObject the whole pass is skipped, including the check that the handler sits on
    // the current counter.
    if (!timeObject) return;
    JoinCurrentTimeUp();  // a reset may have replaced the counter since the last pass
    const TimeCounter* timer = CurrentTimer();
    eng::ui::Label* label = TimeLbl.get();
    if (!label || !timer) {
        timeObject->set_active(false);
        return;
    }
    // Undoes the hiding above once a counter is there again.
    if (!timeObject->active_self()) timeObject->set_active(true);
    // Whole seconds, rounded down: 59.9 gives 59 and 0.4 gives 0. Slightly below zero, -0.2 gives
    // -1, which the label shows as 00 while the modifier receives the -1 itself.
    const int secondsLeft = static_cast<int>(std::floor(timer->GetTimeRemaining()));
    label->set_text(HudTwoDigits(secondsLeft > 0 ? secondsLeft : 0));
    if (HUDTimeDisplayModifier* modifier = m_MainTimeDisplayModifier.get()) modifier->SetTimeLeft(secondsLeft);
}

eng::Routine HUDUpdates::SetHudPanelVisibility(bool makeVisible) {
    // With no panel set, neither OnHUDShow nor the state machine's event is sent.
    if (!hudPanel.get()) co_return;
    // Asked again each frame: the container registered may change or go while the panel is up.
    while (HUDServiceLocator::GetStarPanelContainer().IsIntroPanelActive()) co_await eng::end_of_frame();
    // Listeners hear of the showing before the state machine does, and also when there is no
    // machine.
    if (makeVisible) OnHUDShow.raise();
    if (eng::fsm::Fsm* machine = fsm.get())
        machine->send_event(makeVisible ? "OnCinematicModeDeactivate" : "OnCinematicModeActivate");
}

void HUDUpdates::describe(eng::TypeBuilder<HUDUpdates>& b) {
    // The name given to ShowRevivePanel must match the string OnPlayerDied passes to invoke and
    // cancel_invoke.
    b.field("UpdateFrequency", &HUDUpdates::UpdateFrequency)
        .field("m_waveResults", &HUDUpdates::m_waveResults)
        .field("TimeLbl", &HUDUpdates::TimeLbl)
        .field("TimeObject", &HUDUpdates::TimeObject)
        .field("ScoreLabel", &HUDUpdates::ScoreLabel)
        .field("NextSectionButton", &HUDUpdates::NextSectionButton)
        .field("AttemptReviveObject", &HUDUpdates::AttemptReviveObject)
        .field("hudPanel", &HUDUpdates::hudPanel)
        .field("fsm", &HUDUpdates::fsm)
        .method("ShowRevivePanel", &HUDUpdates::ShowRevivePanel)
        .method("updateResultsNode", &HUDUpdates::updateResultsNode)
        .method("EnableNextSectionButton", &HUDUpdates::EnableNextSectionButton)
        .method("HideHudPanel", &HUDUpdates::HideHudPanel)
        .method("ShowHudPanel", &HUDUpdates::ShowHudPanel)
        .method("OnPlayerRejectRevive", &HUDUpdates::OnPlayerRejectRevive);
}

}  // namespace qs

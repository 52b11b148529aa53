/*
 * Runs the revive offer from opening to answer. Enabling clears the last answer, draws price and
 * gold, and starts a repeating call that raises panelCountdown; the update then redraws what has
 * changed and turns an expired count into a rejection. The count runs upwards, and the time shown
 * is panelTimeout minus it. Rejections by button and by time-out both pass through answered_, so
 * one opening reports at most one failure.
 */
#include "hud/hud_revive_panel.hpp"

#include <string>

#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "core/scene_helpers.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

// Missing level, price or player data counts as 0, so the labels still get text. Storing the
// balance in currentGold is what keeps on_update from calling this again until the gold next
// differs.
void HUDRevivePanel::RefreshDisplay() {
    LevelManager* levels = LevelManager::InstanceIfExists();
    numPurchased = levels ? levels->NumRevivesApplied : 0;
    std::string swrveId;
    const int price = mData_ ? mData_->GetRevivePrice(numPurchased, swrveId) : 0;
    currentGold = player_ ? player_->GetCurrentGold() : 0;
    if (eng::ui::Label* label = priceLabel.get()) label->set_text(GoldPrefix + std::to_string(price));
    if (eng::ui::Label* label = currentGoldLabel.get()) label->set_text(GoldPrefix + std::to_string(currentGold));
}

void HUDRevivePanel::UpdateCountdown() {
    if (!PauseCountdown) panelCountdown += 1;
    // A pause holds the count but not the tick, which sounds until a time-out has rejected the
    // offer.
    if (!hasTriggeredReject) PlayUISound(revivePanelCountdownAudio.get(), audioVolume, audioPitch);
}

void HUDRevivePanel::RejectRevive() {
    if (answered_) return;
    // Set before the report and the event, so a handler that calls back in here is turned away.
    answered_ = true;
    if (EndlessAnalyticsSubmitter* analytics = EndlessAnalytics()) analytics->OnReviveResult(false);
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(FailedEvent);
}

EndlessAnalyticsSubmitter* HUDRevivePanel::EndlessAnalytics() {
    LevelManager* levels = LevelManager::InstanceIfExists();
    // The level type is tested before the search, so a call outside an endless level does not use
    // up the one search. A search that finds nothing is remembered too.
    if (!levels || levels->CurrentLevelType() != LevelType::Endless) return nullptr;
    if (!analyticsSearched_) {
        analyticsSearched_ = true;
        analyticsSubmitter_ = eng::Ref<EndlessAnalyticsSubmitter>(world().find_first<EndlessAnalyticsSubmitter>(true));
    }
    return analyticsSubmitter_.get();
}

void HUDRevivePanel::on_enable() {
    // A new opening, or the offer shown again after a gold failure: either way it awaits an
    // answer, and the count goes on from where it stood.
    answered_ = false;
    // Forces the first update to write the time, even when it equals the last one shown.
    timeShown_ = false;
    mData_ = CustomisationMapData::GetPersistentInstance();
    player_ = CustomisationPlayer::GetPersistentInstance();
    RefreshDisplay();
    if (eng::Object* root = world().find("UI Root(Clone)")) myManager_ = eng::Ref<HUDUpdates>(root->get<HUDUpdates>());
    // Timers outlive deactivation, so the disabled hook cancels this one.
    cancel_invoke("UpdateCountdown");
    invoke_repeating("UpdateCountdown", 1, 1);
    PauseCountdown = false;
    PlayUISound(revivePanelAppearAudio.get(), audioVolume, audioPitch);
    if (!fsm.get()) fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(EnabledEvent);
}

void HUDRevivePanel::on_disable() { cancel_invoke("UpdateCountdown"); }

void HUDRevivePanel::on_update() {
    if (player_ && player_->GetCurrentGold() != currentGold) RefreshDisplay();
    if (eng::ui::Label* label = timeRemainingLabel.get()) {
        // Written only when it changes, so a steady frame makes no text.
        const float secondsLeft = panelTimeout - panelCountdown;
        // With a timeout of 10 and a count of 3, the label gets 7; it is next written when the
        // count moves.
        if (!timeShown_ || secondsLeft != shownSecondsLeft_) {
            label->set_text(eng::round_trip(secondsLeft));
            shownSecondsLeft_ = secondsLeft;
            timeShown_ = true;
        }
    }
    // An offer already answered (a revive bought while the panel is still up) is not timed out.
    if (panelCountdown >= panelTimeout && !hasTriggeredReject && !answered_) {
        // In this class only the time-out sets this flag; a decline by button sets answered_
        // alone.
        hasTriggeredReject = true;
        RejectRevive();
    }
}

void HUDRevivePanel::describe(eng::TypeBuilder<HUDRevivePanel>& b) {
    // UpdateCountdown is registered under the same string that the invoke and cancel calls use, so
    // a rename has to change them together.
    b.field("priceLabel", &HUDRevivePanel::priceLabel)
        .field("currentGoldLabel", &HUDRevivePanel::currentGoldLabel)
        .field("timeRemainingLabel", &HUDRevivePanel::timeRemainingLabel)
        .field("panelTimeout", &HUDRevivePanel::panelTimeout)
        .field("revivePanelCountdownAudio", &HUDRevivePanel::revivePanelCountdownAudio)
        .field("revivePanelAppearAudio", &HUDRevivePanel::revivePanelAppearAudio)
        .field("audioVolume", &HUDRevivePanel::audioVolume)
        .field("audioPitch", &HUDRevivePanel::audioPitch)
        .field("fsm", &HUDRevivePanel::fsm)
        .method("UpdateCountdown", &HUDRevivePanel::UpdateCountdown)
        .method("RejectRevive", &HUDRevivePanel::RejectRevive)
        .method("ResetTimer", &HUDRevivePanel::ResetTimer);
}

}  // namespace qs

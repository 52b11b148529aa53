/*
 * Runs three delayed button actions: leaving the level, prompting endless mode and requesting the
 * floor-complete message. Each component polls its delay in on_update and calls Trigger once it
 * has run out, and Trigger also stops the countdown. Only the message request acts early when it
 * is disabled.
 */
#include "frontend/frontend_exit_level.hpp"

#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "messaging/legacy/igm_manager.hpp"

namespace qs {

void FrontendExitLevel::Trigger() {
    if (LevelManager* manager = LevelManager::Instance()) {
        // The pause is lifted before the exit is announced, and only if the option is set and the
        // level is paused.
        if (UnpauseGame && manager->PauseTimeinLevel()) manager->SetPaused(false);
        manager->LevelExited();
    }
    // Outside the manager check, so the countdown also stops when there is no manager.
    delay.Reset();
}

void FrontendExitLevel::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendExitLevel::describe(eng::TypeBuilder<FrontendExitLevel>& b) {
    b.field("delay", &FrontendExitLevel::delay)
        .field("UnpauseGame", &FrontendExitLevel::UnpauseGame)
        .method("OnClick", &FrontendExitLevel::OnClick)
        .method("Trigger", &FrontendExitLevel::Trigger);
}

void FrontendPromptEndlessMode::Trigger() {
    if (LevelManager* manager = LevelManager::InstanceIfExists()) manager->PromptEndlessMode();
    delay.Reset();
}

void FrontendPromptEndlessMode::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendPromptEndlessMode::describe(eng::TypeBuilder<FrontendPromptEndlessMode>& b) {
    b.field("delay", &FrontendPromptEndlessMode::delay)
        .method("OnClick", &FrontendPromptEndlessMode::OnClick)
        .method("Trigger", &FrontendPromptEndlessMode::Trigger);
}

void FrontendRequestIGMButton::Trigger() {
    // Reset comes first so that the early return below also ends the countdown, and so that being
    // disabled during the request finds no countdown and does not request twice.
    delay.Reset();
    IGMManager* messaging = IGMManager::GetFromInGameMessaging();
    if (!messaging) return;
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const auto latest = levels ? levels->LatestLevel() : std::nullopt;
    // Worked out anew on each request, replacing any value set in the field; without a manager or
    // a latest level it is false.
    forEndless = latest && latest->IsEndless;
    messaging->RequestFloorCompleteIGM(igmDelay, forEndless);
}

void FrontendRequestIGMButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendRequestIGMButton::on_disable() {
    // Tests for a running countdown, not a finished one, so a pending press is acted on at once
    // with time still left.
    if (delay.IsSet()) Trigger();
}

void FrontendRequestIGMButton::describe(eng::TypeBuilder<FrontendRequestIGMButton>& b) {
    b.field("delay", &FrontendRequestIGMButton::delay)
        .field("igmDelay", &FrontendRequestIGMButton::igmDelay)
        .field("forEndless", &FrontendRequestIGMButton::forEndless)
        .method("OnClick", &FrontendRequestIGMButton::OnClick)
        .method("Trigger", &FrontendRequestIGMButton::Trigger);
}

}  // namespace qs

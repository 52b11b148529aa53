/*
 * Gives the debug buttons their actions and builds the version text for display. The buttons work
 * directly on the player profile and the game's managers, and skip those that do not exist at the
 * time. Changes to level progression are made between a load and a save, so that they apply to the
 * stored progress and are kept. Separately, FrontendDebugDisplay reads the build information once
 * at start and keeps the numbers that FullVersionNumber later formats.
 */
#include "frontend/frontend_debug_tools.hpp"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/boot.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/slot_machine_state.hpp"
#include "goals/achievement_manager.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

namespace {

// The latest tick a calendar date can hold: 9999-12-31 23:59:59.9999999.
constexpr int64_t kDebugDisplayMaxTicks = 3'155'378'975'999'999'999;

// Succeeds only if the whole text is one number that fits T: "123" passes, while "123 ", "12a",
// "+5" and an empty text fail. A failure on trailing characters has already written out, so
// callers should parse into a local and copy it afterwards.
template <class T>
bool DebugDisplayParse(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// ---- FrontendDebugClearPlayerStateButton ----

void FrontendDebugClearPlayerStateButton::OnClick() {
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    // The money case returns here, so goals, levels, stamina and messages are left untouched.
    if (clearState == WhatState::Money) {
        if (player) player->ClearMoney();
        return;
    }
    if (player) player->ClearAll();
    if (IGMManager* igm = IGMManager::GetFromInGameMessaging()) igm->ClearSaveData();
    SlotMachineSaveLoadHandler::Clear();
    if (ChallengeMgr* challenges = ExistingInstance<ChallengeMgr>()) challenges->Clear();
    if (TutorialManager* tutorial = ExistingInstance<TutorialManager>()) tutorial->Clear();
    if (AchievementManager* achievements = ExistingInstance<AchievementManager>()) achievements->Clear();
    // The reset works on the loaded progression and must be followed by the save; without it the
    // stored levels would keep their old state.
    SaveData::LoadLevelProgression();
    LevelProgressionData::ResetAllLevels();
    SaveData::SaveLevelProgression();
    // After the profile's reset, so the fill is not undone by it.
    if (StaminaBridge* stamina = ExistingInstance<StaminaBridge>()) stamina->AddStamina(stamina->MaxStamina());
    if (FrontendStarRewardMediator* stars = FrontendStarRewardMediator::GetFromCustomisationCentral())
        stars->ResetLastStarTotal();
    if (EnemyIntroManager* intros = ExistingInstance<EnemyIntroManager>()) intros->Clear();
    AnalyticsSubmitter::ResetEverything();
}

void FrontendDebugClearPlayerStateButton::describe(eng::TypeBuilder<FrontendDebugClearPlayerStateButton>& b) {
    b.field("clearState", &FrontendDebugClearPlayerStateButton::clearState)
        .method("OnClick", &FrontendDebugClearPlayerStateButton::OnClick);
}

// ---- FrontendDebugCompleteUX, FrontendForcePlayerSaveButton ----

void FrontendDebugCompleteUX::OnClick() {
    // Without a persistent player the click does nothing.
    if (CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance())
        player->CompleteFirstTwentyMinutes();
}

void FrontendDebugCompleteUX::describe(eng::TypeBuilder<FrontendDebugCompleteUX>& b) {
    b.method("OnClick", &FrontendDebugCompleteUX::OnClick);
}

void FrontendForcePlayerSaveButton::OnClick() {
    if (CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance()) player->ForceSave();
}

void FrontendForcePlayerSaveButton::describe(eng::TypeBuilder<FrontendForcePlayerSaveButton>& b) {
    b.method("OnClick", &FrontendForcePlayerSaveButton::OnClick);
}

// ---- FrontendOptionLevelProgression ----

void FrontendOptionLevelProgression::OnClick() {
    // The change is chosen first, so that a button with no flag set returns before progress is
    // loaded or saved. With several flags set, unlocking wins over resetting, and resetting over
    // three stars.
    void (*change)() = nullptr;
    if (UnlockAllLevels)
        change = &LevelProgressionData::UnlockAllLevels;
    else if (ResetAllLevels)
        change = &LevelProgressionData::ResetAllLevels;
    else if (ThreeStarAllLevels)
        change = &LevelProgressionData::UnlockAllLevelsThreeStars;
    if (!change) return;
    // Load, change, save: the change must fall between the two, or the load would overwrite it or
    // the save would miss it.
    SaveData::LoadLevelProgression();
    change();
    SaveData::SaveLevelProgression();
}

void FrontendOptionLevelProgression::describe(eng::TypeBuilder<FrontendOptionLevelProgression>& b) {
    b.field("UnlockAllLevels", &FrontendOptionLevelProgression::UnlockAllLevels)
        .field("ResetAllLevels", &FrontendOptionLevelProgression::ResetAllLevels)
        .field("ThreeStarAllLevels", &FrontendOptionLevelProgression::ThreeStarAllLevels)
        .method("OnClick", &FrontendOptionLevelProgression::OnClick);
}

// ---- FrontendDebugDisplay ----

void FrontendDebugDisplay::ReadBuildInfo() {
    if (HasReadBuildInfo) return;
    // Set before anything can fail, so a missing or malformed resource is not read again.
    // IsFullVersionNumberReady therefore means that the attempt was made, not that a changelist
    // was found.
    HasReadBuildInfo = true;
    const std::string* text = eng::Resources::load_text(BuildInfoResource);
    if (!text) return;
    // The views point into the resource's own text; nothing is copied, so they are used only
    // within this call.
    std::vector<std::string_view> lines;
    std::string_view rest = *text;
    // Collects the first two lines that are not empty and ignores the rest. Cutting at either
    // line-end character copes with both styles: "12\r\n34" gives "12", then an empty piece
    // between \r and \n that is skipped, then "34".
    while (!rest.empty() && lines.size() < 2) {
        const size_t cut = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, cut);
        if (!line.empty()) lines.push_back(line);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
    if (lines.size() < 2) return;
    int changelist = 0;
    int64_t ticks = 0;
    // Both lines must parse before either field is written, so a bad build time text also leaves
    // Changelist at -1.
    if (!DebugDisplayParse(lines[0], changelist) || !DebugDisplayParse(lines[1], ticks)) return;
    Changelist = changelist;
    // A tick count no date can hold keeps the changelist; the build time stays unknown.
    if (ticks < 0 || ticks > kDebugDisplayMaxTicks) {
        eng::Log::warning(fmt::format("BuildInfo: build time {} is out of range", ticks), &object());
        return;
    }
    BuildTimestamp = eng::DateTime{ticks, eng::DateTime::Kind::Utc};
}

std::string FrontendDebugDisplay::FullVersionNumber() const {
    const std::string& version = ApplicationInfo::Instance().AppVersion;
    // Changelist is -1 until read, and zero or less is left out. With version "1.2", -1 gives
    // "v1.2" and 345 gives "v1.2.345".
    if (Changelist <= 0) return fmt::format("v{0}", version);
    return fmt::format("v{0}.{1}", version, Changelist);
}

void FrontendDebugDisplay::describe(eng::TypeBuilder<FrontendDebugDisplay>& b) {
    b.field("HasReadBuildInfo", &FrontendDebugDisplay::HasReadBuildInfo)
        .field("Changelist", &FrontendDebugDisplay::Changelist)
        .property("FullVersionNumber", &FrontendDebugDisplay::FullVersionNumber)
        .property("IsFullVersionNumberReady", &FrontendDebugDisplay::IsFullVersionNumberReady);
}

}  // namespace qs

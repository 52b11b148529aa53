/*
 * Turns gameplay events into lasting achievement progress, leaving it to each Challenge to decide
 * what an event is worth. Building waits until the catalogue is found, so on_update keeps trying,
 * and saved counts are loaded last because they are matched to built challenges by reference. From
 * then on events go from the bus to the active list, and a step or a completion comes back through
 * the challenge's delegates to be posted. The counts of the full list are written on pause, on
 * quit and after a clear.
 */
#include "goals/achievement_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "catalogue/customisation_mgr.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/build_publisher_settings.hpp"
#include "core/event_distributor.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge_factory.hpp"
#include "goals/goal_saves.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"

namespace qs {

namespace {

constexpr std::string_view kAchievementRecordKey = "Achievement";
constexpr std::string_view kAchievementLeftKey = "SuccessesLeft";

}  // namespace

void AchievementManager::describe(eng::TypeBuilder<AchievementManager>& b) {
    b.field("factory", &AchievementManager::factory)
        .field("AchievementSaveDataKey", &AchievementManager::AchievementSaveDataKey);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void AchievementManager::on_start() {
    if (EventDistributor* bus = EventDistributor::Instance()) {
        bus->RegisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &AchievementManager::RecieveEvent));
        listening_ = true;
    }
}

void AchievementManager::on_update() {
    if (!initialised_) InitAchievementManager();
}

void AchievementManager::on_pause(bool paused) {
    if (paused) Save();
}

void AchievementManager::on_quit() { Save(); }

void AchievementManager::on_destroy() {
    if (listening_) {
        listening_ = false;
        if (EventDistributor* bus = ExistingInstance<EventDistributor>())
            bus->UnregisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &AchievementManager::RecieveEvent));
    }
    // The challenges are shared and may outlive the manager, so the delegates that point at it
    // must come off each of them.
    const auto progress = Challenge::OnPartialCompleteDel::bind(this, &AchievementManager::ProgressAchievement);
    for (const auto& a : allAchievements) {
        a->OnPartialComplete.remove(progress);
        a->OnComplete.remove(progress);
    }
}

void AchievementManager::InitAchievementManager() {
    if (initialised_) return;
    const CustomisationMgr* catalogue = GoalSaves::FindCatalogue();
    // Leaves initialised_ false, so the next update tries again.
    if (!catalogue) return;
    // Built once the catalogue is there, even when it holds no achievement.
    initialised_ = true;
    const ChallengeFactory* maker = factory.get();
    if (!maker) eng::Log::error("AchievementManager has no challenge factory; no achievement is built", &object());
    const auto progress = Challenge::OnPartialCompleteDel::bind(this, &AchievementManager::ProgressAchievement);
    for (const auto& item : catalogue->allAchievementItems) {
        if (!maker || !item) continue;
        if (!GoalSaves::CheckSavableReference("AchievementManager", item->Reference)) continue;
        std::shared_ptr<Challenge> a = maker->CreateChallenge(*item);
        // Both delegates lead to the same post: the last success raises only OnComplete, and
        // without the second one 100 percent would not be sent.
        a->OnPartialComplete.add(progress);
        a->OnComplete.add(progress);
        if (!a->Completed) activeAchievements.push_back(a);
        allAchievements.push_back(std::move(a));
    }
    // Loading restores counts without raising the delegates, so nothing is posted here. An
    // achievement it completes stays in the active list until an accepted event finds it Complete.
    Load();
}

// ---------------------------------------------------------------------------------------------
// Progress

void AchievementManager::RecieveEvent(GameplayEventPtr event) {
    if (!event) return;
    for (size_t i = 0; i < activeAchievements.size();) {
        // A copy of the pointer keeps the challenge alive while its listeners run and while it is
        // erased.
        const std::shared_ptr<Challenge> a = activeAchievements[i];
        const auto& accepted = a->AcceptTypes;
        // Only accepted types go further, so an event type that a challenge lists solely as a
        // negation does not reach it.
        if (std::find(accepted.begin(), accepted.end(), event->type) == accepted.end()) {
            ++i;
            continue;
        }
        // After an erase the next challenge slides into index i, so i advances only when nothing
        // was removed.
        if (a->RecieveEvent(*event) == CompleteStatus::Complete)
            activeAchievements.erase(activeAchievements.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

int AchievementManager::CompletionPercent(const Challenge& c) {
    if (c.SuccessesRequired <= 0) return 100;
    // Worked in double, so the division keeps its fraction. With 8 required and 3 left, 5 / 8
    // gives 62.5 and posts 62; with -2 left, 125 is clamped to 100.
    const double done = double(c.SuccessesRequired) - double(c.SuccessesLeft);
    return int(std::clamp(done / double(c.SuccessesRequired) * 100.0, 0.0, 100.0));
}

void AchievementManager::ProgressAchievement(std::shared_ptr<Challenge> challenge) {
    if (!challenge) return;
    GameCenterQuellstar::PostAchievementWithCompletion(BuildPublisherSettings::GetIdentifierName(),
                                                       challenge->Reference, CompletionPercent(*challenge));
}

std::shared_ptr<Challenge> AchievementManager::FindChallengeByRef(std::string_view reference) const {
    // The first match in catalogue order wins, so a later achievement with the same reference is
    // not found.
    for (const auto& a : allAchievements)
        if (a->Reference == reference) return a;
    return nullptr;
}

std::shared_ptr<Challenge> AchievementManager::LoadChallenge(std::string_view reference, int successesLeft,
                                                             float timeTaken) {
    std::shared_ptr<Challenge> a = FindChallengeByRef(reference);
    if (!a) return nullptr;
    a->SetSuccessesLeft(successesLeft);
    a->SetTimeTaken(timeTaken);
    // Start reads this flag once and then keeps the restored progress, unless the challenge resets
    // at level end.
    a->Loaded = true;
    return a;
}

void AchievementManager::Clear() {
    for (const auto& a : allAchievements) a->HardReset();
    Save();
}

// ---------------------------------------------------------------------------------------------
// The saved text

std::string AchievementManager::SavedText() const {
    std::string text;
    GoalSaves::AppendHeader(text);
    for (const auto& a : allAchievements) {
        text += '|';
        // Load steps over four tokens per record, so what is written here must stay key,
        // reference, key, count.
        GoalSaves::AppendToken(text, kAchievementRecordKey);
        GoalSaves::AppendToken(text, a->Reference);
        GoalSaves::AppendToken(text, kAchievementLeftKey);
        SaveText::AppendInt(text, a->SuccessesLeft);
    }
    return text;
}

void AchievementManager::Save() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    prefs->set_string(AchievementSaveDataKey, SavedText());
    prefs->save();
}

void AchievementManager::Load() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    const std::string text = prefs->get_string(AchievementSaveDataKey);
    if (text.empty()) {
        Save();
        return;
    }
    const std::vector<std::string_view> tokens = SaveTokens::Split(text, '|');
    int version = -1;
    bool readToEnd = true;
    for (size_t i = 0; i < tokens.size() && readToEnd;) {
        const std::string_view key = tokens[i];
        // A record is four tokens long, and every other key, known or not, is taken with one
        // value. Two pairs and then one record move i through 0, 2, 4 and 8.
        const size_t length = key == kAchievementRecordKey ? 4 : 2;
        // A cut-off entry ends the reading before tokens past the end are touched; records already
        // applied stay.
        if (i + length > tokens.size()) {
            readToEnd = false;
            break;
        }
        if (key == GoalSaves::VersionKey) {
            const std::optional<int32_t> v = SaveText::ReadInt(tokens[i + 1]);
            if (v)
                version = *v;
            else
                readToEnd = false;
        } else if (key == GoalSaves::TimestampKey) {
            // The date is only checked for being readable; its value is not used.
            if (!SaveText::ReadDate(tokens[i + 1])) readToEnd = false;
        } else if (key == kAchievementRecordKey) {
            // Text older than version 3, or without a version before the record, has its count
            // ignored: the 0 merely passes the test below, and the achievement gets its full
            // requirement back.
            const std::optional<int32_t> left =
                version >= 3 ? SaveText::ReadInt(tokens[i + 3]) : std::optional<int32_t>(0);
            if (!left) {
                readToEnd = false;
                break;
            }
            // A reference without an achievement is skipped and does not make the text unreadable.
            if (const std::shared_ptr<Challenge> a = FindChallengeByRef(tokens[i + 1]))
                a->SetSuccessesLeft(version >= 3 ? *left : a->SuccessesRequired);
        }
        i += length;
    }
    // As the challenges' text: the next save would write over what did not read.
    if (!readToEnd) GoalSaves::KeepUnreadable(*prefs, AchievementSaveDataKey, text);
}

// ---------------------------------------------------------------------------------------------
// The platform's service

void GameCenterQuellstar::PostAchievementWithCompletion(const std::string&, const std::string& achievement,
                                                        int percent) {
    if (eng::Achievements* service = eng::platform().achievements) service->report(achievement, double(percent));
}

void GameCenterQuellstar::LogTime(std::string_view message) {
    eng::Log::info(fmt::format("{}: {}", eng::Engine::current().clock().time(), message));
}

}  // namespace qs

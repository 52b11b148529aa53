/*
 * Credits health to the saved player data for the time that passes on the local clock while no
 * local player exists. Starting up restores the last credited time from the preferences, credits
 * the gap in one step, then listens for the local player. A spawn stops the per-frame steps; a
 * destroyed player stamps the time afresh and lets them run again. Each step moves m_LastRegenTime
 * forward and writes it to the preferences, so the next step, or the next run, continues from
 * there.
 */
#include "combat/player_health_regen.hpp"

#include <cmath>
#include <string>

#include "combat/player_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/player_save_data.hpp"
#include "profile/save_text.hpp"

namespace qs {

namespace {

eng::DateTime LocalNow() { return eng::Engine::current().wall().local_now(); }

}  // namespace

void PlayerHealthRegen::on_start() {
    // Tick 0 stands in when nothing usable is stored, so the first step then counts from the
    // minimum date and offers a very large amount of health.
    m_LastRegenTime = eng::DateTime{0, eng::DateTime::Kind::Local};
    if (eng::Prefs* prefs = eng::Engine::current().prefs_or_null()) {
        const std::string text = prefs->get_string(LastRegenTimeKey);
        if (!text.empty()) {
            if (std::optional<eng::DateTime> read = SaveText::ReadDate(text))
                m_LastRegenTime = eng::DateTime{read->ticks, eng::DateTime::Kind::Local};
            else
                eng::Log::warning("unreadable last regeneration time \"" + text + "\": regenerating from the start",
                                  &object());
        }
    }
    Regenerate();
    // Set before the listeners are added, so that a spawn reported from then on can clear it.
    isRegenerating = true;
    PlayerController::AddLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &PlayerHealthRegen::OnPlayerSpawned),
        PlayerController::PlayerHandler::bind(this, &PlayerHealthRegen::OnPlayerDestroyed));
    listening_ = true;
}

void PlayerHealthRegen::on_destroy() {
    // Nothing was added if on_start never ran, so there is nothing to remove.
    if (!listening_) return;
    PlayerController::RemoveLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &PlayerHealthRegen::OnPlayerSpawned),
        PlayerController::PlayerHandler::bind(this, &PlayerHealthRegen::OnPlayerDestroyed));
    listening_ = false;
}

void PlayerHealthRegen::on_update() {
    if (isRegenerating) Regenerate();
}

void PlayerHealthRegen::StoreNow() {
    m_LastRegenTime = LocalNow();
    if (eng::Prefs* prefs = eng::Engine::current().prefs_or_null())
        prefs->set_string(LastRegenTimeKey, SaveText::Date(m_LastRegenTime));
}

void PlayerHealthRegen::Regenerate() {
    if (PlayerController::LocalPlayer()) return;
    // Copied first because StoreNow overwrites m_LastRegenTime; without the copy the span below
    // would be zero.
    const eng::DateTime previous = m_LastRegenTime;
    StoreNow();
    // A clock set back (or a daylight-saving change) gives a negative span, which must not
    // take health away.
    const double elapsed = std::max(0.0, m_LastRegenTime.seconds_since(previous));
    // A rate that is negative or not a number counts as 0, so it cannot drain health. At a rate of
    // 10, a span of 90 seconds adds 900.
    const float rate = RegenHealthPerSecond > 0 ? RegenHealthPerSecond : 0.0f;
    if (PlayerSaveData* saved = SaveData::GetPlayerSaveData()) saved->AddHealth(float(rate * elapsed));
}

void PlayerHealthRegen::OnPlayerSpawned(PlayerController*) { isRegenerating = false; }

void PlayerHealthRegen::OnPlayerDestroyed(PlayerController*) {
    // The stored time still dates from before the spawn. Stamping it now keeps the time spent
    // playing from being credited as regeneration.
    StoreNow();
    isRegenerating = true;
}

bool PlayerHealthRegen::HasEnoughHealthToPlay() const {
    const PlayerSaveData* saved = SaveData::GetPlayerSaveData();
    return !saved || saved->CurrentHealth() >= saved->MaxHealth * MinimumHealthRatio;
}

std::chrono::seconds PlayerHealthRegen::GetTimeToEnoughHealthToPlay() const {
    const PlayerSaveData* saved = SaveData::GetPlayerSaveData();
    if (!saved) return std::chrono::seconds::zero();
    const double need = double(saved->MaxHealth) * MinimumHealthRatio - saved->CurrentHealth();
    if (!(need > 0)) return std::chrono::seconds::zero();
    if (!(RegenHealthPerSecond > 0)) return std::chrono::seconds::max();
    // The part second is dropped: 25 health missing at 10 a second is 2.5, given as 2.
    const double whole = std::floor(need / RegenHealthPerSecond);
    // The cast below is only defined for a value that fits, so a huge or infinite quotient becomes
    // the largest span instead.
    if (!(whole < double(std::chrono::seconds::max().count()))) return std::chrono::seconds::max();
    return std::chrono::seconds(int64_t(whole));
}

void PlayerHealthRegen::describe(eng::TypeBuilder<PlayerHealthRegen>& b) {
    b.field("RegenHealthPerSecond", &PlayerHealthRegen::RegenHealthPerSecond)
        .field("MinimumHealthRatio", &PlayerHealthRegen::MinimumHealthRatio);
}

}  // namespace qs

/*
 * Follows the local player's health in the log and corrects it in two cases. One timer repairs the
 * saved record even when there is no player. A faster one looks up the player, hands a new one to
 * OnNewPlayer, and then logs changes and periodic status lines. The record, the combat health and
 * the profile may each be absent, so they are tested before use.
 */
#include "remaster/quellstar_health_probe.hpp"

#include <cmath>
#include <exception>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "remaster/quellstar_remaster.hpp"

namespace qs {
namespace {

// The coordinator's record when a coordinator exists; the probe never makes one.
PlayerSaveData* ExistingRecord() {
    SaveData* save = ExistingInstance<SaveData>();
    return save ? &save->m_PlayerSaveData : nullptr;
}

// The player's own ref comes first; the component search on its object is used only when that ref
// is empty.
CombatHealth* HealthOf(PlayerController& player) {
    if (CombatHealth* h = player.m_CombatHealth.get()) return h;
    return player.object().get<CombatHealth>();
}

PlayerStrikeReceiver* ReceiverOf(PlayerController& player) {
    if (PlayerStrikeReceiver* r = player.m_PlayerStrikeReceiver.get()) return r;
    return player.object().get<PlayerStrikeReceiver>();
}

}  // namespace

void QuellstarHealthProbe::Heal() {
    try {
        PlayerSaveData* record = ExistingRecord();
        if (!record) return;
        // A maximum of zero or less is left alone. The margin ignores rounding: with a starting
        // health of 100, a saved maximum of 99.995 stays and 80 is repaired.
        if (!(record->MaxHealth > 0 && record->MaxHealth < record->StartingHealth - 0.01f)) return;
        eng::Log::info(fmt::format("[QS-HP] repairing saved health {}/{} -> {}", record->CurrentHealth(),
                                   record->MaxHealth, record->StartingHealth));
        record->MaxHealth = record->StartingHealth;
        record->SetCurrentHealth(record->StartingHealth);
        record->Save();
    } catch (const std::exception&) {
        // A repair that cannot be made is tried again at the next check; play goes on.
    }
}

float QuellstarHealthProbe::Mult(const PlayerStrikeReceiver& receiver) {
    const eng::Value v = QuellstarRemaster::Get(&receiver, "m_DamageTakenMultiplier");
    return v.is_none() ? -1.0f : float(v.as_float(-1));
}

std::string QuellstarHealthProbe::Status(PlayerController& player) {
    std::string out;
    // Parts gathered before an exception stay in the text, with the error appended, so a status
    // line can be partial but is still written.
    try {
        if (const CombatHealth* h = HealthOf(player))
            out += fmt::format("health={:.1f}/{:.1f}", h->CurrentHealth(), h->MaxHealth);
        if (const PlayerStrikeReceiver* r = ReceiverOf(player)) {
            int charges = 0, durability = 0;
            r->GetLiveVestCondition(charges, durability);
            out += fmt::format(" dmgTakenMult={:.3f} vest={}/{}", Mult(*r), charges, durability);
        }
        if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
            out +=
                fmt::format(" healthMult={:.2f} level={}", profile->GetHealthMultiplier(), profile->GetCurrentLevel());
        if (const PlayerSaveData* record = ExistingRecord())
            out += fmt::format(" saved={:.1f}/{:.1f}", record->CurrentHealth(), record->MaxHealth);
    } catch (const std::exception& e) {
        out += fmt::format(" err={}", e.what());
    }
    return out;
}

void QuellstarHealthProbe::OnNewPlayer(PlayerController& player, float now) {
    lastPc = eng::Ref<PlayerController>(&player);
    // These values lie far from any usual health, so the comparison later in the same update sees
    // a change and logs the new player's first reading.
    last = lastMax = -999;
    changeLines = 0;
    // Written before the load below, so the line shows the health the player spawned with.
    eng::Log::info(fmt::format("[QS-HP] player spawned scene={} {}", world().active_scene(), Status(player)));
    try {
        PlayerSaveData* record = ExistingRecord();
        CombatHealth* health = HealthOf(player);
        CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
        if (record && health && profile && record->MaxHealth > 0) {
            const float expected = record->MaxHealth * profile->GetHealthMultiplier();
            // With a saved maximum of 100 and a multiplier of 1.5, 150 is expected: a live maximum
            // of 100 is below 149.5 and triggers the load, while 149.8 does not.
            if (health->MaxHealth < expected - 0.5f) {
                eng::Log::info(fmt::format("[QS-HP] health was not loaded for this level ({} < {}), loading it now",
                                           health->MaxHealth, expected));
                player.Load(*record);
            }
        }
    } catch (const std::exception& e) {
        eng::Log::info(fmt::format("[QS-HP] load fallback failed: {}", e.what()));
    }
    nextStatus = now + FirstStatusAfter;
}

void QuellstarHealthProbe::on_update() {
    const float now = world().engine().clock().unscaled_time();
    // Comes before the player check, so when both are due in one update a new player is compared
    // with the repaired record.
    if (now >= nextHeal) {
        nextHeal = now + HealInterval;
        Heal();
    }
    if (now < nextTick) return;
    nextTick = now + TickInterval;

    PlayerController* player = PlayerController::LocalPlayer();
    if (!player) {
        // Forgetting the player makes the next one found count as new, even if it is the same
        // object.
        lastPc = {};
        return;
    }
    if (lastPc.get() != player) OnNewPlayer(*player, now);

    const CombatHealth* health = HealthOf(*player);
    if (!health) return;
    const float current = health->CurrentHealth();
    // The stored values move only when this test passes, so a slow drift adds up until it exceeds
    // 0.01 and is noticed.
    if (std::fabs(current - last) > 0.01f || std::fabs(health->MaxHealth - lastMax) > 0.01f) {
        // The limit silences the log only; the stored values below are still brought up to date.
        if (changeLines < MaxChangeLines) {
            ++changeLines;
            eng::Log::info(fmt::format("[QS-HP] change {:.1f} -> {:.1f} | {}", last, current, Status(*player)));
        }
        last = current;
        lastMax = health->MaxHealth;
    }
    if (now >= nextStatus) {
        nextStatus = now + StatusInterval;
        eng::Log::info("[QS-HP] status " + Status(*player));
    }
}

}  // namespace qs

/*
 * Keeps the player's and a boss's health bars in step with the health they show, through handlers
 * on health events. For the player, the local-player listeners hook and unhook the health, each
 * change redraws the bar and may start the warning loop, and on_update fades that loop until it
 * ends. For a boss, a change moves the fill at once and restarts a named timer that later brings
 * the delta sprite to the same level. Both bars remove their handlers when destroyed, by binding
 * the same object and method that were added.
 */
#include "hud/hud_health_bar.hpp"

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/rv_extensions.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_manager.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

namespace {

using HealthBarPlayerHandler = PlayerController::PlayerHandler;
using HealthBarChangeHandler = eng::Event<CombatHealth*, float>::Handler;
using HealthBarDeathHandler = eng::Event<CombatHealth*>::Handler;
using HealthBarPlainHandler = eng::Event<>::Handler;

// Both the start stamp of the warning and its elapsed time are read from this clock; mixing in
// another would upset the fade.
float HealthBarRealNow() { return eng::Engine::current().clock().real_time_since_startup(); }

// The first object of that name below the root, at any depth.
eng::Object* FindBossBarPart(eng::Object& root, std::string_view name) {
    // Depth first: everything below one child is searched before the next child is looked at. The
    // root's own name is not compared.
    for (eng::Object* child : root.children()) {
        if (child->name() == name) return child;
        if (eng::Object* below = FindBossBarPart(*child, name)) return below;
    }
    return nullptr;
}

// Gives an empty reference when the part or its sprite is missing; the refresh methods then skip
// that sprite.
eng::Ref<eng::ui::Sprite> BossBarSprite(eng::Object& bar, std::string_view name) {
    eng::Object* part = FindBossBarPart(bar, name);
    return eng::Ref<eng::ui::Sprite>(part ? part->get<eng::ui::Sprite>() : nullptr);
}

}  // namespace

// ---- parameters ------------------------------------------------------------------------------

const ColourStage* HUDHealthBarParameters::FindStageForHealthPercentage(float percentage) const {
    // A percentage made from a float fraction is a few millionths off (30 of 100 health gives
    // 30.000002), which must not move it out of the band whose end it stands on.
    constexpr float kSlack = 1e-4f;
    // Where bands share an end, the earlier one wins: with 0 to 30 and 30 to 60, a percentage of
    // 30.000002 still lies within 30.0001 and takes the first. A value in a gap between bands,
    // such as 30.5 between 0 to 30 and 31 to 100, gives null.
    for (const ColourStage& stage : Stages)
        if (stage.MinimumHealthPercentage - kSlack <= percentage &&
            percentage <= stage.MaximumHealthPercentage + kSlack)
            return &stage;
    return nullptr;
}

void ColourStage::describe(eng::TypeBuilder<ColourStage>& b) {
    b.field("ForegroundColour", &ColourStage::ForegroundColour)
        .field("BackgroundColour", &ColourStage::BackgroundColour)
        .field("MinimumHealthPercentage", &ColourStage::MinimumHealthPercentage)
        .field("MaximumHealthPercentage", &ColourStage::MaximumHealthPercentage);
}

void HUDHealthBarParameters::describe(eng::TypeBuilder<HUDHealthBarParameters>& b) {
    b.field("Stages", &HUDHealthBarParameters::Stages)
        .field("HealthValueToPlayAudio", &HUDHealthBarParameters::HealthValueToPlayAudio)
        .field("LowHealthAudio", &HUDHealthBarParameters::LowHealthAudio)
        .field("LowHealthVolumeFade", &HUDHealthBarParameters::LowHealthVolumeFade)
        .field("LowHealthFadeTime", &HUDHealthBarParameters::LowHealthFadeTime);
}

// ---- the player's bar ------------------------------------------------------------------------

void HUDHealthBar::SetPlayerHealth(float healthFactor) {
    // The fill is set before the band is looked up, so the bar still moves when there are no
    // parameters or no band fits; it then keeps its last colours. The bands are in percent, hence
    // the factor of 100.
    eng::ui::Sprite* foreground = m_HealthForeground.get();
    if (!foreground) return;
    foreground->set_fill_amount(healthFactor);
    const HUDHealthBarParameters* parameters = m_Parameters.get();
    const ColourStage* stage = parameters ? parameters->FindStageForHealthPercentage(healthFactor * 100) : nullptr;
    if (!stage) return;
    if (eng::ui::Sprite* background = m_HealthBackground.get()) background->set_color(stage->BackgroundColour);
    foreground->set_color(stage->ForegroundColour);
}

// The warning starts only on a crossing from above the threshold. With a threshold of 30, going
// from 40 to 25 percent starts it, while going on from 25 to 10 does not, even if the first
// warning has already faded out. Reaching 0 does not start it either. A change that leaves the
// player at 30 or more stops a warning that is playing.
void HUDHealthBar::OnPlayerHealthChanged(CombatHealth* playerHealth, float oldhealth) {
    if (!playerHealth) return;
    SetPlayerHealth(playerHealth->CurrentHealthFactor());
    const HUDHealthBarParameters* parameters = m_Parameters.get();
    if (!parameters) return;
    const float threshold = parameters->HealthValueToPlayAudio;
    const float percent = playerHealth->CurrentHealthPercent();
    // The event carries the old health in points, the threshold is in percent: 80 points of 200
    // make 40.
    const float oldPercent = oldhealth / playerHealth->MaxHealth * 100;
    const bool playing = lowHealthLoopSource.get() != nullptr;
    if (percent <= threshold && percent > 0 && !playing && oldPercent > threshold) {
        // Kept even when nothing sounds (sound effects off, no clip or listener).
        LowHealthStartedTime = HealthBarRealNow();
        lowHealthLoopSource =
            eng::Ref<eng::AudioSource>(FrontendUtils::PlayLoopingSound(parameters->LowHealthAudio.get()));
    } else if (playing && percent >= threshold) {
        StopWarning();
    }
}

// The flash is made as a child of the attachment point, at its position and rotation. It is
// skipped when either the template or the point is not set.
void HUDHealthBar::OnPlayerTakeDamage(CombatHealth*, float) {
    eng::Object* point = m_TakeDamageFlashAttachmentPoint.get();
    if (!m_TakeDamageFlashPrefab || !point) return;
    eng::instantiate(world(), *m_TakeDamageFlashPrefab, point->position(), point->rotation(), point);
}

void HUDHealthBar::OnPlayerDied(CombatHealth*) { StopWarning(); }

void HUDHealthBar::OnLevelEnded() { StopWarning(); }

void HUDHealthBar::OnPlayerSavedHealthChanged() {
    // A live player's own health events drive the bar, so the saved value must not overwrite it.
    if (PlayerController::LocalPlayer()) return;
    if (const PlayerSaveData* saved = SaveData::GetPlayerSaveData()) SetPlayerHealth(saved->HealthFactor());
}

void HUDHealthBar::RegisterPlayerCallbacks(PlayerController* player) {
    if (!player) return;
    CombatHealth* health = RVExtensions::GetOrCreateComponent<CombatHealth>(player->object());
    if (!health) return;
    // Removed first, so a player announced twice (a revive) is heard once.
    UnregisterPlayerCallbacks(player);
    health->HealthChanged.add(HealthBarChangeHandler::bind(this, &HUDHealthBar::OnPlayerHealthChanged));
    health->DamageTaken.add(HealthBarChangeHandler::bind(this, &HUDHealthBar::OnPlayerTakeDamage));
    health->Died.add(HealthBarDeathHandler::bind(this, &HUDHealthBar::OnPlayerDied));
    // The events tell only of later changes, so the bar is drawn once here for the health the
    // player already has.
    SetPlayerHealth(health->CurrentHealthFactor());
    if (LevelManager* level = LevelManager::Instance()) {
        level->LevelCleared.add(HealthBarPlainHandler::bind(this, &HUDHealthBar::OnLevelEnded));
        level->LevelQuit.add(HealthBarPlainHandler::bind(this, &HUDHealthBar::OnLevelEnded));
    }
}

// The level's handlers are removed even when the player is null or has no health component, since
// they do not hang on the player. The level is only looked up if it exists, so unhooking does not
// ask for a new one.
void HUDHealthBar::UnregisterPlayerCallbacks(PlayerController* player) {
    if (player)
        if (CombatHealth* health = player->object().get<CombatHealth>()) {
            health->HealthChanged.remove(HealthBarChangeHandler::bind(this, &HUDHealthBar::OnPlayerHealthChanged));
            health->DamageTaken.remove(HealthBarChangeHandler::bind(this, &HUDHealthBar::OnPlayerTakeDamage));
            health->Died.remove(HealthBarDeathHandler::bind(this, &HUDHealthBar::OnPlayerDied));
        }
    if (LevelManager* level = LevelManager::InstanceIfExists()) {
        level->LevelCleared.remove(HealthBarPlainHandler::bind(this, &HUDHealthBar::OnLevelEnded));
        level->LevelQuit.remove(HealthBarPlainHandler::bind(this, &HUDHealthBar::OnLevelEnded));
    }
}

// Emptying the reference is what marks the warning as not playing, so that a later crossing can
// start another. Does no harm when nothing plays, which lets death, level end and destruction call
// it without checking.
void HUDHealthBar::StopWarning() {
    if (eng::AudioSource* source = lowHealthLoopSource.get()) FrontendUtils::StopLoopingSound(source);
    lowHealthLoopSource = {};
}

void HUDHealthBar::on_create() {
    PlayerController::AddLocalPlayerListener(
        HealthBarPlayerHandler::bind(this, &HUDHealthBar::RegisterPlayerCallbacks),
        HealthBarPlayerHandler::bind(this, &HUDHealthBar::UnregisterPlayerCallbacks));
    if (PlayerSaveData* saved = SaveData::GetPlayerSaveData())
        saved->HealthChanged.add(HealthBarPlainHandler::bind(this, &HUDHealthBar::OnPlayerSavedHealthChanged));
    listening_ = true;
}

void HUDHealthBar::on_enable() {
    // Undoes the muting of on_disable. Full volume lasts only until on_update sets it from the
    // curve again.
    if (eng::AudioSource* source = lowHealthLoopSource.get()) source->volume = 1;
}

// The volume follows the curve over the share of the fade time gone by: 1 second into a fade of 4
// reads it at 0.25. Without parameters the fade time counts as 0, so the warning is stopped and
// neither the null pointer nor a division by zero is reached.
void HUDHealthBar::on_update() {
    eng::AudioSource* source = lowHealthLoopSource.get();
    if (!source) return;
    const HUDHealthBarParameters* parameters = m_Parameters.get();
    const float fadeTime = parameters ? parameters->LowHealthFadeTime : 0;
    const float t = HealthBarRealNow() - LowHealthStartedTime;
    if (t < fadeTime)
        source->volume = parameters->LowHealthVolumeFade.evaluate(t / fadeTime);
    else
        StopWarning();
}

void HUDHealthBar::on_disable() {
    // Muted, not stopped: the start time is kept, so the time spent disabled counts towards the
    // fade.
    if (eng::AudioSource* source = lowHealthLoopSource.get()) source->volume = 0;
}

void HUDHealthBar::on_destroy() {
    if (listening_) {
        PlayerController::RemoveLocalPlayerListener(
            HealthBarPlayerHandler::bind(this, &HUDHealthBar::RegisterPlayerCallbacks),
            HealthBarPlayerHandler::bind(this, &HUDHealthBar::UnregisterPlayerCallbacks));
        // A player still present has handlers pointing at this bar, so they are taken off here as
        // well as the listeners.
        if (PlayerController* player = PlayerController::LocalPlayer()) UnregisterPlayerCallbacks(player);
        // Found without making one: the coordinator may already be gone at tear-down.
        if (SaveData* save = ExistingInstance<SaveData>())
            save->m_PlayerSaveData.HealthChanged.remove(
                HealthBarPlainHandler::bind(this, &HUDHealthBar::OnPlayerSavedHealthChanged));
        listening_ = false;
    }
    StopWarning();
}

void HUDHealthBar::describe(eng::TypeBuilder<HUDHealthBar>& b) {
    b.field("m_Parameters", &HUDHealthBar::m_Parameters)
        .field("m_HealthForeground", &HUDHealthBar::m_HealthForeground)
        .field("m_HealthBackground", &HUDHealthBar::m_HealthBackground)
        .field("m_TakeDamageFlashPrefab", &HUDHealthBar::m_TakeDamageFlashPrefab)
        .field("m_TakeDamageFlashAttachmentPoint", &HUDHealthBar::m_TakeDamageFlashAttachmentPoint);
}

// ---- a boss's bar ----------------------------------------------------------------------------

void HUDBossHealthBar::on_start() {
    // Looked up by name at every start, replacing whatever uiRoot held before.
    uiRoot = eng::Ref<eng::Object>(world().find("Panel_HUD_PlayerInformation"));
    if (bossBar) {
        const eng::ObjectDesc& root = bossBar->root();
        // Without the HUD's panel the bar goes to the scene root rather than nowhere.
        eng::Object* bar =
            eng::instantiate(world(), *bossBar, root.position, eng::Quat::from_euler(root.euler), uiRoot.get());
        if (bar) {
            bar->set_local_scale({1, 1, 1});
            bar->set_active(true);
            barObject = eng::Ref<eng::Object>(bar);
            barFill = BossBarSprite(*bar, "FilledSprite_FILL");
            barDelta = BossBarSprite(*bar, "FilledSprite_DELTA");
        }
    }
    myHealth = eng::Ref<CombatHealth>(object().get<CombatHealth>());
    // Draws the starting health before any event arrives; the delta sprite follows when the timer
    // runs out.
    RefreshDisplay(myHealth.get(), 0);
    // Damage is announced before it is applied; the bar follows the change itself, so each hit
    // shows the health it leaves.
    if (CombatHealth* health = myHealth.get()) {
        health->HealthChanged.add(HealthBarChangeHandler::bind(this, &HUDBossHealthBar::RefreshDisplay));
        health->Died.add(HealthBarDeathHandler::bind(this, &HUDBossHealthBar::RemoveBar));
    }
}

// Cancelling first makes the pause run from the latest change. With a timeout of 0.4, changes at 0
// and 0.3 seconds move the delta sprite once, at 0.7, straight to the health left by the second.
void HUDBossHealthBar::RefreshDisplay(CombatHealth*, float) {
    cancel_invoke("RefreshDelta");
    const CombatHealth* health = myHealth.get();
    if (!health) return;
    if (eng::ui::Sprite* fill = barFill.get()) {
        fill->set_fill_amount(health->CurrentHealthFactor());
        fill->mark_as_changed();
    }
    invoke("RefreshDelta", deltaTimeout);
}

// Reads the health when the timer fires, not when it was set. Both references are checked again
// because the boss or its bar may have gone during the pause.
void HUDBossHealthBar::RefreshDelta() {
    const CombatHealth* health = myHealth.get();
    eng::ui::Sprite* delta = barDelta.get();
    if (!health || !delta) return;
    delta->set_fill_amount(health->CurrentHealthFactor());
    delta->mark_as_changed();
}

// Takes the bar away at death, without waiting for the boss's own object to be destroyed.
void HUDBossHealthBar::RemoveBar(CombatHealth*) {
    if (eng::Object* bar = barObject.get()) world().destroy_now(bar);
}

void HUDBossHealthBar::on_destroy() {
    // The bar hangs in the HUD or the scene root, not under the boss, so it has to be destroyed
    // here when the boss goes without having died.
    if (eng::Object* bar = barObject.get()) world().destroy(bar);
    if (CombatHealth* health = myHealth.get()) {
        health->HealthChanged.remove(HealthBarChangeHandler::bind(this, &HUDBossHealthBar::RefreshDisplay));
        health->Died.remove(HealthBarDeathHandler::bind(this, &HUDBossHealthBar::RemoveBar));
    }
}

// The method is registered under the same string that RefreshDisplay hands to invoke and
// cancel_invoke; rename them together.
void HUDBossHealthBar::describe(eng::TypeBuilder<HUDBossHealthBar>& b) {
    b.field("uiRoot", &HUDBossHealthBar::uiRoot)
        .field("bossBar", &HUDBossHealthBar::bossBar)
        .field("deltaTimeout", &HUDBossHealthBar::deltaTimeout)
        .method("RefreshDelta", &HUDBossHealthBar::RefreshDelta);
}

}  // namespace qs

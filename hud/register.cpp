/*
 * Ties the HUD's C++ classes and two of its enums to the text names by which the engine's type
 * system knows them. Control runs straight down one function, with no branch, no result and no
 * state kept here. A class passes just its name in this list; ScreenOverlay and waveResultsNode,
 * for instance, list their fields in their own describe functions. An enum differs in that its
 * value names and numbers are spelled out in the call itself.
 */
#include "hud/register.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_challenge_details_menu.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "hud/hud_combo_readouts.hpp"
#include "hud/hud_counters.hpp"
#include "hud/hud_damage_numbers.hpp"
#include "hud/hud_enemy_intro.hpp"
#include "hud/hud_frame.hpp"
#include "hud/hud_health_bar.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_invincibility.hpp"
#include "hud/hud_number_widgets.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "hud/hud_objective_buttons.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "hud/hud_objectives_details_menu.hpp"
#include "hud/hud_prefab_spawner.hpp"
#include "hud/hud_progress_bar.hpp"
#include "hud/hud_revive_buttons.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_shield.hpp"
#include "hud/hud_star_panels.hpp"
#include "hud/hud_stars.hpp"
#include "hud/hud_time_display_modifier.hpp"
#include "hud/hud_trigger_tween.hpp"
#include "hud/hud_tutorial_visibility.hpp"
#include "hud/hud_tweener_notifier.hpp"
#include "hud/hud_updates.hpp"
#include "hud/hud_values_updater.hpp"
#include "hud/hud_wave_title.hpp"
#include "hud/hud_weapon_overlays.hpp"
#include "hud/screen_overlay.hpp"
#include "hud/wave_results_node.hpp"

namespace qs {

// Nothing here checks for an earlier call, so keeping to a single one is up to the caller. A new
// HUD type needs its header included above and a line of its own in this list.
void register_hud_types() {
    // The template argument picks the class and the string is a separate literal, so the compiler
    // does not compare the two. Renaming a class leaves its registered name as it was, and a slip
    // in the string still compiles. The pattern is "hud." followed by the class name, letter for
    // letter.
    eng::register_type<HUDComboNotifier>("hud.HUDComboNotifier");
    eng::register_type<HUDComboGuide>("hud.HUDComboGuide");
    eng::register_type<HUDHitCounterLabel>("hud.HUDHitCounterLabel");
    eng::register_type<HUDHitCounterVisibility>("hud.HUDHitCounterVisibility");
    eng::register_type<HUDScoreMultiplierLabel>("hud.HUDScoreMultiplierLabel");
    eng::register_type<HUDScoreMultiplierVisibility>("hud.HUDScoreMultiplierVisibility");
    eng::register_type<HUDNumber>("hud.HUDNumber");
    eng::register_type<HUDNumbersBinderParameters>("hud.HUDNumbersBinderParameters");
    eng::register_type<HUDNumberLabel>("hud.HUDNumberLabel");
    eng::register_type<HUDNumberFilledSprite>("hud.HUDNumberFilledSprite");
    eng::register_type<HUDTutorialVisibility>("hud.HUDTutorialVisibility");
    eng::register_type<HUDUpdates>("hud.HUDUpdates");
    eng::register_type<HUDIntroObjectiveDisplay>("hud.HUDIntroObjectiveDisplay");
    eng::register_type<HUDObjectiveDisplay>("hud.HUDObjectiveDisplay");
    eng::register_type<HUDObjectiveScoreBar>("hud.HUDObjectiveScoreBar");
    eng::register_type<HUDTriggerTween>("hud.HUDTriggerTween");
    eng::register_type<HUDObjectiveStar>("hud.HUDObjectiveStar");
    eng::register_type<HUDCancelObjectiveDisplay>("hud.HUDCancelObjectiveDisplay");
    eng::register_type<HUDSkipObjectiveDisplay>("hud.HUDSkipObjectiveDisplay");
    eng::register_type<HUDPrefabSpawner>("hud.HUDPrefabSpawner");
    eng::register_type<HUDProgressBar>("hud.HUDProgressBar");
    eng::register_type<HUDRevivePanel>("hud.HUDRevivePanel");
    eng::register_type<HUDValuesUpdater>("hud.HUDValuesUpdater");
    // The "hud." part is a common prefix for the whole list, not taken from the class name, so a
    // class without HUD in its name gets it too.
    eng::register_type<ColourStage>("hud.ColourStage");
    eng::register_type<HUDHealthBarParameters>("hud.HUDHealthBarParameters");
    eng::register_type<HUDHealthBar>("hud.HUDHealthBar");
    eng::register_type<HUDBossHealthBar>("hud.HUDBossHealthBar");
    eng::register_type<HUDTimeDisplayModifier>("hud.HUDTimeDisplayModifier");
    eng::register_type<HUDPauseMenu>("hud.HUDPauseMenu");
    eng::register_type<HUDHidePauseButton>("hud.HUDHidePauseButton");
    eng::register_type<HUDDebugDisplay>("hud.HUDDebugDisplay");
    // The class name starts with a small letter and the string keeps it; "hud.WaveResultsNode"
    // would be a different name.
    eng::register_type<waveResultsNode>("hud.waveResultsNode");

    // The pairs repeat the enumerators of OverlayBlendMode by hand: "Multiply" stands with 2
    // because OverlayBlendMode::Multiply is 2. The numbers are literals, so renumbering or adding
    // an enumerator in the header does not reach this table, and both must be changed together.
    eng::register_enum<OverlayBlendMode>(
        "hud.OverlayBlendMode",
        {{"Additive", 0}, {"ScreenBlend", 1}, {"Multiply", 2}, {"Overlay", 3}, {"AlphaBlend", 4}});
    // The blendMode field of this class has the enum type registered just above, and its default,
    // OverlayBlendMode::Overlay, is the pair with 3 there.
    eng::register_type<ScreenOverlay>("hud.ScreenOverlay");
    eng::register_type<HUDWeaponVisibility>("hud.HUDWeaponVisibility");
    eng::register_type<HUDWeaponAmmoBar>("hud.HUDWeaponAmmoBar");
    eng::register_type<HUDWeaponCooldownLeft>("hud.HUDWeaponCooldownLeft");
    eng::register_type<HUDWeaponTagAvailable>("hud.HUDWeaponTagAvailable");
    eng::register_type<HUDWeaponEnemyTagging>("hud.HUDWeaponEnemyTagging");
    eng::register_type<HUDWeaponModeOverlay>("hud.HUDWeaponModeOverlay");
    eng::register_type<HUDWeaponModeScreenTexture>("hud.HUDWeaponModeScreenTexture");
    eng::register_type<HUDInvincibilityButtonContainer>("hud.HUDInvincibilityButtonContainer");
    eng::register_type<HUDShieldNotifier>("hud.HUDShieldNotifier");
    // The enum is nested in HUDReviveDialogueButton, but its registered name leaves the class out.
    // A second nested AcceptStatus named by the same pattern would therefore get the same string.
    // "Yes" is the name for 0, so a value that was merely zeroed reads as "Yes" and not as "No".
    eng::register_enum<HUDReviveDialogueButton::AcceptStatus>("hud.AcceptStatus", {{"Yes", 0}, {"No", 1}});
    // Registered after its nested enum, the same order as OverlayBlendMode and ScreenOverlay
    // above.
    eng::register_type<HUDReviveDialogueButton>("hud.HUDReviveDialogueButton");
    eng::register_type<HUDIGPTracker>("hud.HUDIGPTracker");
    eng::register_type<HUDIGPCancel>("hud.HUDIGPCancel");
    eng::register_type<HUDStaminaFailAction>("hud.HUDStaminaFailAction");
    eng::register_type<HUDRevive>("hud.HUDRevive");
    // Damage numbers, enemy counters, the wave title and the enemy intro.
    eng::register_type<HUDDamageNumbersController>("hud.HUDDamageNumbersController");
    eng::register_type<HUDEnemyDamageNumbers>("hud.HUDEnemyDamageNumbers");
    eng::register_type<HUDPlayerDamageNumbers>("hud.HUDPlayerDamageNumbers");
    eng::register_type<HUDBarricadeDamageNumbers>("hud.HUDBarricadeDamageNumbers");
    eng::register_type<HUDDamageNumberLabel>("hud.HUDDamageNumberLabel");
    eng::register_type<HUDDamageNumberEnabler>("hud.HUDDamageNumberEnabler");
    eng::register_type<HUDEnemiesRemainingLabel>("hud.HUDEnemiesRemainingLabel");
    eng::register_type<HUDEnemyKilledCounter>("hud.HUDEnemyKilledCounter");
    eng::register_type<HUDTotalEnemyCounter>("hud.HUDTotalEnemyCounter");
    eng::register_type<HUDWaveTitle>("hud.HUDWaveTitle");
    eng::register_type<HUDEnemyIntro>("hud.HUDEnemyIntro");
    eng::register_type<HUDEnemyIntroPause>("hud.HUDEnemyIntroPause");
    eng::register_type<HUDServiceLocator>("hud.HUDServiceLocator");
    // The star panels are registered one class at a time under their full names, so adding another
    // kind of panel takes its own line even when it resembles these.
    eng::register_type<HUDStarPanel>("hud.HUDStarPanel");
    eng::register_type<HUDIntroStarPanel>("hud.HUDIntroStarPanel");
    eng::register_type<HUDOutroStarPanel>("hud.HUDOutroStarPanel");
    eng::register_type<HUDStarPanelContainer>("hud.HUDStarPanelContainer");
    eng::register_type<HUDStatTracker>("hud.HUDStatTracker");
    eng::register_type<HUDStatStar>("hud.HUDStatStar");
    eng::register_type<HUDScoreStar>("hud.HUDScoreStar");
    eng::register_type<HUDTimeStar>("hud.HUDTimeStar");
    eng::register_type<HUDHitsStar>("hud.HUDHitsStar");
    // The challenge HUD: progress bars, pop-up banners and the pause menu's lists.
    eng::register_type<HUDObjectiveProgressBar>("hud.HUDObjectiveProgressBar");
    eng::register_type<HUDChallengeProgressBar>("hud.HUDChallengeProgressBar");
    // Another class without HUD in its name; the string follows the class and adds nothing but the
    // prefix.
    eng::register_type<TweenerNotifier>("hud.TweenerNotifier");
    eng::register_type<HUDChallengeNotifier>("hud.HUDChallengeNotifier");
    eng::register_type<HUDObjectiveNotifier>("hud.HUDObjectiveNotifier");
    eng::register_type<HUDChallengeDetailsMenu>("hud.HUDChallengeDetailsMenu");
    eng::register_type<HUDObjectivesDetailsMenu>("hud.HUDObjectivesDetailsMenu");
}

}  // namespace qs

#include "hud/register.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "hud/hud_counters.hpp"
#include "hud/hud_damage_numbers.hpp"
#include "hud/hud_enemy_intro.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_number_widgets.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "hud/hud_prefab_spawner.hpp"
#include "hud/hud_progress_bar.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_tutorial_visibility.hpp"
#include "hud/hud_updates.hpp"
#include "hud/hud_values_updater.hpp"
#include "hud/hud_wave_title.hpp"

namespace qs {

void register_hud_types() {
    eng::register_type<HUDComboNotifier>("hud.HUDComboNotifier");
    eng::register_type<HUDNumber>("hud.HUDNumber");
    eng::register_type<HUDNumbersBinderParameters>("hud.HUDNumbersBinderParameters");
    eng::register_type<HUDNumberLabel>("hud.HUDNumberLabel");
    eng::register_type<HUDNumberFilledSprite>("hud.HUDNumberFilledSprite");
    eng::register_type<HUDTutorialVisibility>("hud.HUDTutorialVisibility");
    eng::register_type<HUDUpdates>("hud.HUDUpdates");
    eng::register_type<HUDIntroObjectiveDisplay>("hud.HUDIntroObjectiveDisplay");
    eng::register_type<HUDObjectiveDisplay>("hud.HUDObjectiveDisplay");
    eng::register_type<HUDObjectiveScoreBar>("hud.HUDObjectiveScoreBar");
    eng::register_type<HUDPrefabSpawner>("hud.HUDPrefabSpawner");
    eng::register_type<HUDProgressBar>("hud.HUDProgressBar");
    eng::register_type<HUDRevivePanel>("hud.HUDRevivePanel");
    eng::register_type<HUDValuesUpdater>("hud.HUDValuesUpdater");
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
}

}  // namespace qs

#include "hud/register.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "hud/hud_health_bar.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_number_widgets.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "hud/hud_prefab_spawner.hpp"
#include "hud/hud_progress_bar.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_star_panels.hpp"
#include "hud/hud_stars.hpp"
#include "hud/hud_tutorial_visibility.hpp"
#include "hud/hud_updates.hpp"
#include "hud/hud_values_updater.hpp"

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
    eng::register_type<ColourStage>("hud.ColourStage");
    eng::register_type<HUDHealthBarParameters>("hud.HUDHealthBarParameters");
    eng::register_type<HUDHealthBar>("hud.HUDHealthBar");
    eng::register_type<HUDBossHealthBar>("hud.HUDBossHealthBar");
    eng::register_type<HUDServiceLocator>("hud.HUDServiceLocator");
    eng::register_type<HUDStarPanel>("hud.HUDStarPanel");
    eng::register_type<HUDIntroStarPanel>("hud.HUDIntroStarPanel");
    eng::register_type<HUDOutroStarPanel>("hud.HUDOutroStarPanel");
    eng::register_type<HUDStarPanelContainer>("hud.HUDStarPanelContainer");
    eng::register_type<HUDStatTracker>("hud.HUDStatTracker");
    eng::register_type<HUDStatStar>("hud.HUDStatStar");
    eng::register_type<HUDScoreStar>("hud.HUDScoreStar");
    eng::register_type<HUDTimeStar>("hud.HUDTimeStar");
    eng::register_type<HUDHitsStar>("hud.HUDHitsStar");
}

}  // namespace qs

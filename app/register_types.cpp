#include "app/register_types.hpp"

#include <memory>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/local_analytics_provider.hpp"
#include "engine/app/options.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"

#include "analytics/register.hpp"
#include "assets/register.hpp"
#include "catalogue/register.hpp"
#include "combat/register.hpp"
#include "core/register.hpp"
#include "enemies/register.hpp"
#include "frontend/register.hpp"
#include "goals/register.hpp"
#include "hud/register.hpp"
#include "levels/register.hpp"
#include "messaging/register.hpp"
#include "profile/register.hpp"
#include "remaster/register.hpp"
#include "shops/register.hpp"
#include "social/register.hpp"
#include "store/register.hpp"

// Each folder registers its own types, after the engine's: the core framework first (other
// folders' types extend its states), then the catalogue, the assets and the profile built from
// them, combat, the subsystems that build on combat, and the front end and its services.
void register_game_types() {
    qs::register_core_types();
    qs::register_catalogue_types();
    qs::register_assets_types();
    qs::register_profile_types();
    qs::register_combat_types();
    qs::register_enemies_types();
    qs::register_levels_types();
    qs::register_goals_types();
    qs::register_hud_types();
    qs::register_frontend_types();
    qs::register_levels_script_commands();
    qs::register_frontend_script_commands();
    qs::register_shops_types();
    qs::register_analytics_types();
    qs::register_messaging_types();
    qs::register_social_types();
    qs::register_social_script_commands();
    qs::register_store_types();
    qs::register_remaster_types();
}

void register_game_options() {
    eng::register_game_option(
        "--analytics-log", "write the run's analytics events to Analytics_<local time>.csv in the data folder",
        [](eng::Engine& engine) {
            qs::AnalyticsSubmitter::AddDefaultProviderFactory([&engine] {
                return std::make_unique<qs::LocalAnalyticsProvider>(eng::platform().app.data_path(), engine.wall());
            });
        });
}

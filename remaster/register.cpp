/*
 * Hands the remaster layer to the engine in one pass. Classes are registered under text names that
 * share the "remaster." prefix, and two static functions are handed over as startup hooks. The
 * hooks are passed as plain function pointers, so calling this function does not run them; the
 * engine does so when it reaches their phase.
 */
#include "remaster/register.hpp"

#include "engine/types/types.hpp"
#include "engine/world/startup_hooks.hpp"
#include "remaster/add_component_action.hpp"
#include "remaster/quellstar_bundle_probe.hpp"
#include "remaster/quellstar_enemy_shadows.hpp"
#include "remaster/quellstar_fist_labels.hpp"
#include "remaster/quellstar_fist_order.hpp"
#include "remaster/quellstar_health_probe.hpp"
#include "remaster/quellstar_intro_movie.hpp"
#include "remaster/quellstar_legacy_lightmaps.hpp"
#include "remaster/quellstar_level_up_fix.hpp"
#include "remaster/quellstar_level_up_probe.hpp"
#include "remaster/quellstar_mission_probe.hpp"
#include "remaster/quellstar_movie_fix.hpp"
#include "remaster/quellstar_music_fix.hpp"
#include "remaster/quellstar_remaster.hpp"
#include "remaster/quellstar_splash_text.hpp"
#include "remaster/quellstar_tattoo_probe.hpp"
#include "remaster/quellstar_ui_fixes.hpp"
#include "remaster/quellstar_vignette.hpp"

namespace qs {

void register_remaster_types() {
    // The text is independent of the C++ name: renaming the class leaves it alone, while changing
    // the text breaks whatever looks the type up by the old one.
    eng::register_type<AddComponent>("remaster.AddComponent");
    eng::register_type<QuellstarRemaster>("remaster.QuellstarRemaster");
    eng::register_type<QuellstarIntroMovie>("remaster.QuellstarIntroMovie");
    eng::register_type<QuellstarVignette>("remaster.QuellstarVignette");
    eng::register_type<QuellstarLegacyLightmaps>("remaster.QuellstarLegacyLightmaps");
    // The layer has no caller: the engine starts it around the first scene load.
    eng::register_startup_hook(eng::StartupPhase::BeforeFirstScene, &QuellstarMovieFix::Reset);
    // Boot is given the later phase, so Reset has already run when it starts. QuellstarRemaster is
    // both a registered type and a hook owner, while QuellstarMovieFix is registered here through
    // its hook alone.
    eng::register_startup_hook(eng::StartupPhase::AfterFirstScene, &QuellstarRemaster::Boot);
    eng::register_type<QuellstarUiFixes>("remaster.QuellstarUiFixes");
    eng::register_type<QuellstarFistLabels>("remaster.QuellstarFistLabels");
    eng::register_type<QuellstarSplashText>("remaster.QuellstarSplashText");
    eng::register_type<QuellstarLevelUpFix>("remaster.QuellstarLevelUpFix");
    eng::register_type<QuellstarFistOrder>("remaster.QuellstarFistOrder");
    eng::register_type<QuellstarEnemyShadows>("remaster.QuellstarEnemyShadows");
    eng::register_type<QuellstarMusicFix>("remaster.QuellstarMusicFix");
    eng::register_type<QuellstarHealthProbe>("remaster.QuellstarHealthProbe");
    eng::register_type<QuellstarBundleProbe>("remaster.QuellstarBundleProbe");
    eng::register_type<QuellstarTattooProbe>("remaster.QuellstarTattooProbe");
    eng::register_type<QuellstarLevelUpProbe>("remaster.QuellstarLevelUpProbe");
    eng::register_type<QuellstarMissionProbe>("remaster.QuellstarMissionProbe");
}

}  // namespace qs

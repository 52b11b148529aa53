#include "remaster/register.hpp"

#include "engine/types/types.hpp"
#include "remaster/add_component_action.hpp"
#include "remaster/quellstar_bundle_probe.hpp"
#include "remaster/quellstar_enemy_shadows.hpp"
#include "remaster/quellstar_health_probe.hpp"
#include "remaster/quellstar_level_up_probe.hpp"
#include "remaster/quellstar_mission_probe.hpp"
#include "remaster/quellstar_music_fix.hpp"
#include "remaster/quellstar_tattoo_probe.hpp"

namespace qs {

void register_remaster_types() {
    eng::register_type<AddComponent>("remaster.AddComponent");
    eng::register_type<QuellstarEnemyShadows>("remaster.QuellstarEnemyShadows");
    eng::register_type<QuellstarMusicFix>("remaster.QuellstarMusicFix");
    eng::register_type<QuellstarHealthProbe>("remaster.QuellstarHealthProbe");
    eng::register_type<QuellstarBundleProbe>("remaster.QuellstarBundleProbe");
    eng::register_type<QuellstarTattooProbe>("remaster.QuellstarTattooProbe");
    eng::register_type<QuellstarLevelUpProbe>("remaster.QuellstarLevelUpProbe");
    eng::register_type<QuellstarMissionProbe>("remaster.QuellstarMissionProbe");
}

}  // namespace qs

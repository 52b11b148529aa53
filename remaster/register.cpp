#include "remaster/register.hpp"

#include "engine/types/types.hpp"
#include "remaster/add_component_action.hpp"
#include "remaster/quellstar_fist_labels.hpp"
#include "remaster/quellstar_fist_order.hpp"
#include "remaster/quellstar_level_up_fix.hpp"
#include "remaster/quellstar_splash_text.hpp"
#include "remaster/quellstar_ui_fixes.hpp"

namespace qs {

void register_remaster_types() {
    eng::register_type<AddComponent>("remaster.AddComponent");
    eng::register_type<QuellstarUiFixes>("remaster.QuellstarUiFixes");
    eng::register_type<QuellstarFistLabels>("remaster.QuellstarFistLabels");
    eng::register_type<QuellstarSplashText>("remaster.QuellstarSplashText");
    eng::register_type<QuellstarLevelUpFix>("remaster.QuellstarLevelUpFix");
    eng::register_type<QuellstarFistOrder>("remaster.QuellstarFistOrder");
}

}  // namespace qs

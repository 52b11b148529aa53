/*
 * Lists the asset fields of the floor's parameters for the type builder and, when the holder is
 * created, passes its asset to the level manager, if there is one.
 */
#include "levels/level_parameters.hpp"

#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void LevelParameters::describe(eng::TypeBuilder<LevelParameters>& b) { b.field("Flows", &LevelParameters::Flows); }

void LevelParametersHolder::on_create() {
    if (LevelManager* manager = LevelManager::Instance()) manager->RegisterCurrentLevelParameters(levelParam.get());
}

void LevelParametersHolder::describe(eng::TypeBuilder<LevelParametersHolder>& b) {
    b.field("levelParam", &LevelParametersHolder::levelParam);
}

}  // namespace qs

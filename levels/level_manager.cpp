#include "levels/level_manager.hpp"

#include "engine/types/types.hpp"

namespace qs {

LevelManager* LevelManager::InstanceIfExists() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<LevelManager>(true) : nullptr;
}

void LevelManager::describe(eng::TypeBuilder<LevelManager>& b) {
    b.property("PauseTimeinLevel", &LevelManager::PauseTimeinLevel,
               [](LevelManager& m, bool paused) { m.SetPauseTimeinLevel(paused); });
}

}  // namespace qs

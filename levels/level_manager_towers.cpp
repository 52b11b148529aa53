// The level manager's game parameters and the way back to the main menu.
#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void DistrictParameters::describe(eng::TypeBuilder<DistrictParameters>& b) {
    b.field("Towers", &DistrictParameters::Towers);
}

const TowerParameters* LevelManager::FindTowerParameters(int DistrictIndex, int TowerIndex) const {
    if (DistrictIndex < 0 || size_t(DistrictIndex) >= Districts.size()) return nullptr;
    const std::vector<TowerParameters>& towers = Districts[size_t(DistrictIndex)].Towers;
    if (TowerIndex < 0 || size_t(TowerIndex) >= towers.size()) return nullptr;
    return &towers[size_t(TowerIndex)];
}

void LevelManager::LoadMainMenu(std::function<void()> callback) {
    if (!FrontendMenuBridge::GetPersistentMenuBridge()) return;
    mainMenuLoaded_ = std::move(callback);
    eng::Engine& engine = world().engine();
    if (!mainMenuLoadedId_) {
        eng::Ref<LevelManager> self(this);
        mainMenuLoadedId_ = engine.add_scene_loaded([self](const std::string& scene, eng::LoadMode) {
            LevelManager* manager = self.get();
            if (!manager || scene != "MainMenu" || !manager->mainMenuLoaded_) return;
            std::function<void()> done = std::move(manager->mainMenuLoaded_);
            manager->mainMenuLoaded_ = nullptr;
            done();
        });
    }
    engine.load_scene("MainMenu");
}

}  // namespace qs

/*
 * Brings the level manager up and answers lookups on the floor's level data. Waking fills the
 * singleton slot, builds the two record containers, loads saved progress, readies the floor timer
 * and then listens for scene loads. The side queries read the current container and report false
 * with an emptied list when the data does not fit.
 */
#include "levels/level_manager.hpp"

#include "core/rv_chronomatic.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

LevelManager* LevelManager::InstanceIfExists() {
    // Having no current engine also gives null, so a caller can ask while the engine is being torn
    // down.
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<LevelManager>(true) : nullptr;
}

void LevelManager::on_create() {
    // The save coordinator woken below asks for this manager: the slot must already hold it.
    SingletonBehaviour<LevelManager>::on_create();
    historicalLevelDataContainer_ = std::make_unique<qs::HistoricalLevelDataContainer>();
    // The container receives a pointer to LevelChanged. That event is declared before the
    // container in the class, so it is destroyed after it and the pointer stays valid.
    currentLevelDataContainer_ = std::make_unique<qs::CurrentLevelDataContainer>(&LevelChanged);
    if (!currentLevelDataContainer_->gameParams)
        eng::Log::warning("The resource \"GameParams\" is missing: no district or tower can be played", &object());
    // Must come before the load: -1 stands for no floor completed, and setting it afterwards would
    // wipe the progress just read.
    historicalLevelDataContainer_->SetLatestCompletedLevel(-1, -1, -1);
    SaveData::LoadLevelProgression();
    // Creates an empty list only when none exists, so counts set during the load would be kept.
    if (!floorReplayCount) floorReplayCount.emplace();
    // The floor timer's state is read (and written) before the manager first starts.
    levelTime.Init();
    chronoComponent = eng::Ref<RVChronomaticComponent>(object().get<RVChronomaticComponent>());
    eng::Ref<LevelManager> self(this);
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string& scene, eng::LoadMode mode) {
        // Additive loads add scenery to the floor in play; they start nothing.
        if (mode != eng::LoadMode::Single) return;
        if (LevelManager* manager = self.get()) manager->OnSceneLoaded(scene);
    });
}

LevelData* LevelManager::GetLevelData() const {
    return currentLevelDataContainer_ ? currentLevelDataContainer_->levelData.get() : nullptr;
}

namespace {
// Taking a pointer to member lets both queries share one rule: exactly two points or none. One or
// three points give false and an empty list, as does missing data.
bool TwoSides(const LevelData* data, std::vector<eng::Vec3> LevelData::*member, std::vector<eng::Vec3>& out) {
    out.clear();
    if (!data || (data->*member).size() != 2) return false;
    out.assign((data->*member).begin(), (data->*member).end());
    return true;
}
}  // namespace

bool LevelManager::GetLevelSides(std::vector<eng::Vec3>& out) const {
    return TwoSides(GetLevelData(), &LevelData::LevelSides, out);
}

bool LevelManager::GetCurrentSectionSides(std::vector<eng::Vec3>& out) const {
    return TwoSides(GetLevelData(), &LevelData::CurrentSectionSides, out);
}

void LevelManager::describe(eng::TypeBuilder<LevelManager>& b) {
    // PauseTimeinLevel is a property, so a write by name goes through SetPauseTimeinLevel and not
    // straight into the timer.
    b.field("MainMenuSceneName", &LevelManager::MainMenuSceneName)
        .field("ArcadeModeSceneName", &LevelManager::ArcadeModeSceneName)
        .field("LoadingSceneName", &LevelManager::LoadingSceneName)
        .field("characterName", &LevelManager::characterName)
        .field("endOfLevelSlomoScale", &LevelManager::endOfLevelSlomoScale)
        .field("endOfLevelSlomoDuration", &LevelManager::endOfLevelSlomoDuration)
        .field("revivedAdditionalTime", &LevelManager::revivedAdditionalTime)
        .field("assetCountNeeded", &LevelManager::assetCountNeeded)
        .field("CinematicObjectTag", &LevelManager::CinematicObjectTag)
        .property("PauseTimeinLevel", &LevelManager::PauseTimeinLevel,
                  [](LevelManager& m, bool paused) { m.SetPauseTimeinLevel(paused); });
}

}  // namespace qs

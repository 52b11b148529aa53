/*
 * Shows one floor of a tower at a time and lets the player move between floors. SetupTower stores
 * the tower's scene, type and floor count and prepares the camera; a floor must then be chosen
 * through SetSpecificFloor or RequestFloorChange. Both end in RequestFloorChange, which clamps the
 * floor, moves the camera, shows the matching section model in its locked or unlocked colour, and
 * passes the floor to the level loader and level manager. Campaign floors also get their label,
 * stars and bounty from the saved record, which endless towers skip.
 */
#include "frontend/frontend_wireframe_tower.hpp"

#include <algorithm>
#include <limits>

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/records.hpp"
#include "core/localization.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_floor_bounty_label.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_map_star_ranking.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"

namespace qs {

// ---- Floor sections ----------------------------------------------------------------------------

namespace {
// Held per engine through engine_local rather than in a plain static, so one engine never picks up
// a shader pointer that belongs to another.
struct WireframeFloorShaderCache {
    eng::Shader* shader = nullptr;
};
}  // namespace

// Returns a reference to the pointer so that FixShader can fill the cache through it. A failed
// search leaves it null, and the next new model searches again.
eng::Shader*& FrontendWireframeFloor::qsShader() { return eng::engine_local<WireframeFloorShaderCache>().shader; }

// Builds the model on first need and keeps it; later calls only report that it exists. The shader
// is fixed once, right after creation. Without a prefab the result is false, and the other section
// methods then do nothing.
bool FrontendWireframeFloor::CreateFloorInstance(eng::Object& parent) {
    if (!floorInstance.get() && floorPrefab) {
        eng::Object* model = eng::instantiate(parent.world(), *floorPrefab, &parent);
        floorInstance = model ? model->ref() : eng::Ref<eng::Object>();
        if (model) FixShader();
    }
    return floorInstance.get() != nullptr;
}

void FrontendWireframeFloor::FixShader() {
    if (!qsShader()) qsShader() = eng::Shader::find(ShaderName);
    eng::Object* model = floorInstance.get();
    if (!qsShader() || !model) {
        eng::Log::info("[QS-FLOOR] shader not found");
        return;
    }
    // The renderer's own copies are edited in place: handing them back as shared materials
    // would make the next read copy them again, and every colour change would grow the renderer.
    for (eng::Renderer* renderer : model->get_all_in_children<eng::Renderer>(true)) {
        // Each material is logged with the shader it had before the swap. The select material is
        // matched by part of its name, so a prefix or suffix does not hide it.
        for (eng::Material* material : renderer->materials()) {
            if (!material) continue;
            const eng::Shader* current = material->shader();
            eng::Log::info("[QS-FLOOR] " + renderer->object().name() + " mat=" + material->name +
                           " shader=" + (current ? current->name() : std::string("null")));
            if (material->name.find(SelectMaterialName) != std::string::npos) material->set_shader(qsShader());
        }
    }
}

// The position is relative to the tower object, which is the model's parent, so moving the tower
// moves the floor with it. This also undoes HideFloor.
void FrontendWireframeFloor::PositionFloor(eng::Vec3 localPosition) {
    eng::Object* model = floorInstance.get();
    if (!model) return;
    model->set_active(true);
    model->set_local_position(localPosition);
}

void FrontendWireframeFloor::HideFloor() {
    if (eng::Object* model = floorInstance.get()) model->set_active(false);
}

void FrontendWireframeFloor::SetFloorColour(eng::Color colour) {
    eng::Object* model = floorInstance.get();
    if (!model) return;
    // The renderers FixShader walks, so a model whose renderer sits on a child is coloured too.
    for (eng::Renderer* renderer : model->get_all_in_children<eng::Renderer>(true))
        for (eng::Material* material : renderer->materials())
            if (material) material->set_color(ColourProperty, colour);
}

void FrontendWireframeFloor::describe(eng::TypeBuilder<FrontendWireframeFloor>& b) {
    b.field("floorPrefab", &FrontendWireframeFloor::floorPrefab)
        .field("floorCount", &FrontendWireframeFloor::floorCount);
}

// ---- The tower -------------------------------------------------------------------------------

void FrontendWireframeTower::on_create() { FightLoader(); }

// The result is kept once found and looked up again while it is missing. It stays null without a
// start button or without the component on it, so callers test it.
FrontendLoadLevel* FrontendWireframeTower::FightLoader() {
    // A tower set up before it first woke has not taken it yet.
    if (!loadLevelScript.get())
        if (eng::Object* button = startButton.get())
            loadLevelScript = eng::Ref<FrontendLoadLevel>(button->get<FrontendLoadLevel>());
    return loadLevelScript.get();
}

void FrontendWireframeTower::SetupTower(std::string_view displayName, std::string_view sceneName, int towerFloorCount,
                                        LevelType type) {
    if (eng::ui::Label* label = towerDisplayNameLabel.get()) label->set_text(std::string(displayName));
    towerSceneName = sceneName;
    levelType = type;
    numFloors = towerFloorCount;
    // No floor is selected yet. From -1 a change of 1 reaches floor 0 and counts as a change,
    // while CanRequestFloorChange already refuses a downward step.
    selectedFloor = -1;
    FrontendWireframeCameraController* camera = cameraCtrl_wireframe.get();
    if (!camera) return;
    camera->object().set_active(true);
    // SetupCamera gives the camera its tower before ShowPanel refreshes the scroll buttons, which
    // ask that tower whether they can move. In the other order they would answer for the previous
    // tower or for none. The floor count and selection above must be set by then for the same
    // reason.
    camera->SetupCamera(this, CameraStartMoveFloorNum, CameraStopMoveFloorNum, floorHeight);
    camera->ShowPanel(true);
}

// The floor is stored first and then redrawn with a change of 0. For a floor in range old and new
// are equal, so everything is refreshed but no TowerPopulateFinished event is sent.
void FrontendWireframeTower::SetSpecificFloor(int floor) {
    selectedFloor = floor;
    RequestFloorChange(0);
}

// Does not clamp, unlike RequestFloorChange: on floor 8 of 10 a change of 5 is refused here,
// though the request itself would move to floor 9.
bool FrontendWireframeTower::CanRequestFloorChange(int change) const {
    const int target = selectedFloor + change;
    return target >= 0 && target < numFloors;
}

// Moves only the camera, which applies its own limits to the height; the selection and the models
// are RequestFloorChange's work.
void FrontendWireframeTower::SelectFloor(int floor) {
    if (FrontendWireframeCameraController* camera = cameraCtrl_wireframe.get())
        camera->SetCameraHeight(floorHeight * float(floor));
}

bool FrontendWireframeTower::IsSelectedFloorUnlocked() const {
    return LevelProgressionData::IsUnlock(towerSceneName, selectedFloor);
}

// Endless floors count as unlocked without asking the progression data.
bool FrontendWireframeTower::IsCurrentFloorUnlocked() const {
    return levelType == LevelType::Endless || IsSelectedFloorUnlocked();
}

// The largest value stands for a floor never completed. Seconds and milliseconds are padded by
// hand, and zero minutes are written as two digits: 59040 gives "00:59.040" and 65007 gives
// "1:05.007".
std::string FrontendWireframeTower::GetTimeString(int64_t milliseconds) {
    if (milliseconds == std::numeric_limits<int64_t>::max()) return "--:--";
    const int64_t minutes = (milliseconds / 60000) % 60;
    const int64_t seconds = (milliseconds / 1000) % 60;
    const int64_t millis = milliseconds % 1000;
    std::string text = minutes == 0 ? std::string("00") : std::to_string(minutes);
    text += ':';
    if (seconds < 10) text += '0';
    text += std::to_string(seconds);
    text += '.';
    if (millis < 10)
        text += "00";
    else if (millis < 100)
        text += '0';
    text += std::to_string(millis);
    return text;
}

// The floor is passed in because one section model can stand for several floors, each with its own
// lock state. Both colours belong to the camera, so without one the model keeps its present
// colour.
void FrontendWireframeTower::ColourSection(FrontendWireframeFloor& section, int floor) {
    const FrontendWireframeCameraController* camera = cameraCtrl_wireframe.get();
    if (!camera) return;
    const bool unlocked = levelType == LevelType::Endless || LevelProgressionData::IsUnlock(towerSceneName, floor);
    section.SetFloorColour(unlocked ? camera->floorUnlockedColour : camera->floorLockedColour);
}

bool FrontendWireframeTower::RequestFloorChange(int change) {
    // An empty tower has no floor to show, and std::clamp must not be given an upper bound of -1
    // below its lower bound of 0.
    if (numFloors <= 0) return false;
    const int oldFloor = selectedFloor;
    const int newFloor = std::clamp(selectedFloor + change, 0, numFloors - 1);
    // Stored before anything else is updated, since the scroll buttons and the unlock test read
    // the selection from here.
    selectedFloor = newFloor;
    SelectFloor(newFloor);

    FrontendWireframeCameraController* camera = cameraCtrl_wireframe.get();
    if (levelType != LevelType::Endless && camera) {
        qs::FriendProgressTowerPopulator* populator = camera->FriendProgressTowerPopulator.get();
        if (FrontendWireframeCameraController::FriendsProgressInUse() && populator) populator->SetFloor(newFloor);
    }

    // Each section covers the next floorCount floors. With counts of 1, 3 and 2 the sections start
    // at 0, 1 and 4, so floor 2 falls in the second one, whose model is placed at twice the floor
    // height. All are hidden first, so the model of the previous floor does not stay on screen.
    int base = 0;
    for (FrontendWireframeFloor& section : Floors) {
        section.CreateFloorInstance(object());
        section.HideFloor();
        if (base <= newFloor && newFloor < base + section.floorCount) {
            section.PositionFloor({0, floorHeight * float(newFloor), 0});
            ColourSection(section, newFloor);
        }
        base += section.floorCount;
    }
    // A floor just past the last section reuses that section's model: with the counts above, floor
    // 6 of a seven-floor tower. The loop has hidden the model, and PositionFloor turns it back on.
    if (base == newFloor && !Floors.empty()) {
        Floors.back().PositionFloor({0, floorHeight * float(base), 0});
        ColourSection(Floors.back(), newFloor);
    }

    // Endless towers only pass on what to load and where the player last was; the flag given to
    // the level manager is true here and false for a campaign floor.
    if (levelType == LevelType::Endless) {
        if (FrontendLoadLevel* load = FightLoader()) load->SetLevelToLoadData(towerSceneName, newFloor, levelType);
        if (LevelManager* manager = LevelManager::Instance())
            manager->SetLastVisitedLevelData(towerSceneName, newFloor, true);
    } else {
        ShowCampaignFloor(newFloor);
    }

    // Done after the selection has moved, so a button that has reached the first or last floor is
    // switched off and the opposite one comes back.
    if (camera) {
        if (FrontendWireframeTowerScroll* up = camera->scrollUpButton.get()) up->SetVisibility();
        if (FrontendWireframeTowerScroll* down = camera->scrollDownButton.get()) down->SetVisibility();
    }

    // A request stopped by the clamp changes nothing, so it sends no event, and the false result
    // keeps the scroll button silent. The display above has been refreshed all the same.
    const bool changed = oldFloor != newFloor;
    if (changed)
        if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("TowerPopulateFinished");
    return changed;
}

void FrontendWireframeTower::ShowCampaignFloor(int floor) {
    // Floors count from 0 in the code and from 1 on screen.
    if (eng::ui::Label* label = floorString.get())
        label->set_text(Localization::Localize("Floor") + ":" + std::to_string(floor + 1));
    if (FrontendLoadLevel* load = FightLoader()) load->SetLevelToLoadData(towerSceneName, floor, levelType);
    if (LevelManager* manager = LevelManager::Instance())
        manager->SetLastVisitedLevelData(towerSceneName, floor, false);

    // A locked floor has no record: it reads as never completed.
    const LevelProgressionData::FloorCompletionData* stored =
        LevelProgressionData::GetFloorCompletionData(towerSceneName, floor);
    // Copied with defaults as the fallback, so the code below reads one record and needs no null
    // tests.
    const LevelProgressionData::FloorCompletionData record =
        stored ? *stored : LevelProgressionData::FloorCompletionData();
    // These indices start at 0, as the star calculation expects, while the map data and the bounty
    // label take numbers from 1; hence the added ones below.
    const LevelProgressionData::LevelIndex index = LevelProgressionData::GetLevelIndex(towerSceneName, floor);

    if (FrontendMapStarRanking* ranking = floorRanking.get()) {
        const CustomisationMapData* mapData = CustomisationMapData::GetPersistentInstance();
        std::shared_ptr<CustomisationMapData::MapFloor> mapFloor;
        if (mapData)
            mapFloor = mapData->GetFloorData(index.DistrictIndex + 1, index.TowerIndex + 1, index.FloorIndex + 1);
        else
            mapFloor = std::make_shared<CustomisationMapData::MapFloor>();
        // Without a rating there are no score stars and no time star; the perfect star comes from
        // the record alone.
        const catalogue::FloorRatingData* rating = mapFloor ? mapFloor->floorData.get() : nullptr;
        int scoreStars = 0;
        if (mapFloor && record.HighScore != 0 && rating)
            scoreStars = FrontendUtils::CalculateScoreStarCount(index.DistrictIndex, index.TowerIndex, index.FloorIndex,
                                                                record.HighScore);
        bool timeStar = false;
        if (record.FastestTime != std::numeric_limits<int64_t>::max() && rating) {
            // The time is cut to whole seconds before the comparison: with a cut-off of 60, a run
            // of 60999 ms still earns the star and one of 61000 ms does not. A time under one
            // second becomes 0 and earns none.
            const int64_t wholeSeconds = record.FastestTime / 1000;
            timeStar = wholeSeconds != 0 && double(rating->greatTimeCutoff) >= double(wholeSeconds);
        }
        ranking->SetStars(scoreStars, timeStar, record.PerfectRun);
    }
    // Outside the ranking test, so the bounty is updated even for a tower without a star display.
    FrontendFloorBountyLabel::SetUI(index.DistrictIndex + 1, index.TowerIndex + 1, index.FloorIndex + 1,
                                    record.BonusClaimed);
}

// IsCurrentFloorUnlocked is registered as a property over the method, so a reader gets the state
// of the floor selected at that moment, not a stored value.
void FrontendWireframeTower::describe(eng::TypeBuilder<FrontendWireframeTower>& b) {
    b.field("cameraCtrl_wireframe", &FrontendWireframeTower::cameraCtrl_wireframe)
        .field("startButton", &FrontendWireframeTower::startButton)
        .field("towerDisplayNameLabel", &FrontendWireframeTower::towerDisplayNameLabel)
        .field("floorString", &FrontendWireframeTower::floorString)
        .field("floorRanking", &FrontendWireframeTower::floorRanking)
        .field("Floors", &FrontendWireframeTower::Floors)
        .field("CameraStartMoveFloorNum", &FrontendWireframeTower::CameraStartMoveFloorNum)
        .field("CameraStopMoveFloorNum", &FrontendWireframeTower::CameraStopMoveFloorNum)
        .field("floorHeight", &FrontendWireframeTower::floorHeight)
        .field("numFloors", &FrontendWireframeTower::numFloors)
        .field("selectedFloor", &FrontendWireframeTower::selectedFloor)
        .field("towerSceneName", &FrontendWireframeTower::towerSceneName)
        .field("levelType", &FrontendWireframeTower::levelType)
        .field("overrideInfoPanel", &FrontendWireframeTower::overrideInfoPanel)
        .field("fsm", &FrontendWireframeTower::fsm)
        .property("IsCurrentFloorUnlocked", &FrontendWireframeTower::IsCurrentFloorUnlocked);
}

}  // namespace qs

/*
 * Turns presses on the map into camera flights, highlights and a filled tower view. A pressed
 * district or tower info calls the camera controller with its targets and a delegate; the
 * controller starts the flight, stores the highlights and has the wireframe model switched on.
 * SetupWireframeTower then fills that model, picks its floor and tells the state machine. The
 * highlights on the camera controller are shared state that the infos compare themselves with, and
 * they are set before the tower is set up. The world map manager follows the same path without a
 * press, starting from the latest level.
 */
#include "frontend/frontend_world_map.hpp"

#include <algorithm>

#include "combat/singleton_lookup.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_camera_slerper.hpp"
#include "frontend/frontend_utils.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

// ---- FrontendMapCameraController ------------------------------------------------------------

void FrontendMapCameraController::on_create() {
    // May be null. IsDoneSlerping then answers true, so ZoomIn still updates the level, sound and
    // finger marker but starts no flight.
    slerper = eng::Ref<FrontendCameraSlerper>(object().get<FrontendCameraSlerper>());
    analyticsDispatcher_City = eng::Ref<eng::Object>(object().find_child("AnalyticsDispatcher_City"));
    analyticsDispatcher_District = eng::Ref<eng::Object>(object().find_child("AnalyticsDispatcher_District"));
    analyticsDispatcher_Tower = eng::Ref<eng::Object>(object().find_child("AnalyticsDispatcher_Tower"));
    // The map is a menu: a floor timer left running by the level just left stands still here.
    eng::Ref<FrontendMapCameraController> self(this);
    // The engine holds this callback, so the lambda captures a Ref by value and tests it before
    // doing anything. The id is kept because on_destroy needs it to unregister the callback.
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode) {
        if (!self.get()) return;
        if (LevelManager* levels = LevelManager::InstanceIfExists()) levels->SetPauseTimeinLevel(true);
    });
}

// Stops the background loading that on_enable starts. It also hides the panel, which on_enable
// does not bring back: OnFinishTowerZoomOut is what shows it again.
void FrontendMapCameraController::on_disable() {
    ShowProgressPanel(false);
    FriendProgressLoading(false);
}

void FrontendMapCameraController::on_destroy() {
    // A negative id means that nothing is registered. Setting it back to -1 makes a second call do
    // nothing.
    if (sceneLoadedId_ >= 0) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = -1;
}

// The gate for ZoomIn: a camera without a slerper counts as done, otherwise every zoom would be
// refused.
bool FrontendMapCameraController::IsDoneSlerping() const {
    const FrontendCameraSlerper* mover = slerper.get();
    return !mover || !mover->IsSlerping();
}

bool FrontendMapCameraController::IsEndlessHighlighted() const {
    // There is no separate flag for the endless mode. The answer comes from the component found on
    // the highlighted object, so it changes together with SetHighlights.
    const eng::Object* district = currentDistrictHighlight.get();
    return district && district->get<FrontendMapEndlessInfo>() != nullptr;
}

void FrontendMapCameraController::ZoomIn(eng::Object* newTransform, eng::Object* /*oldTransform*/,
                                         eng::Object* fingerHome, Level level, OnZoomIn onZoom) {
    // A zoom asked for during a flight is dropped, not queued: level, sound, finger and delegate
    // all stay as they were, and onZoom is not passed on.
    if (!IsDoneSlerping()) return;
    // Has to come before the flight starts, because this call can move the map camera to the tower
    // camera's pose and the flight should leave from there.
    if (FrontendWireframeCameraController* towerCamera = camera_wireframe.get()) towerCamera->OnZoomOutBegin();
    currentLevel = level;
    // The endless tower has no friend progress view, so the panel and the background loading are
    // both stopped before the flight. Only the other branch reports a click to analytics.
    if (level == Level::Endless) {
        ShowProgressPanel(false);
        FriendProgressLoading(false);
        FrontendUtils::PlayAdditionalOneShotSound(zoomToBuildingSound.get());
    } else {
        FrontendUtils::PlayAdditionalOneShotSound(zoomToDistrictSound.get());
        PushAnalyticsClick(level);
    }
    // Without a finger home the marker and the stored position keep their values from the previous
    // zoom.
    if (fingerHome) {
        currentFingerHome = fingerHome->position();
        if (eng::Object* marker = fingerObject.get()) marker->set_position(currentFingerHome);
    }
    // Files the delegate of the previous zoom before it is replaced; on the first zoom that is an
    // empty one.
    zoomDelegateStack.push_back(currentZoomIn);
    // Copied here because the call below moves onZoom away. In the other order currentZoomIn would
    // receive a moved-from delegate.
    currentZoomIn = onZoom;
    if (FrontendCameraSlerper* mover = slerper.get()) {
        // A missing target stands for the world origin, so the flight still takes place.
        const eng::Vec3 destination = newTransform ? newTransform->position() : eng::Vec3{};
        mover->DoTransitionTo(districtZoomInOffset, destination, zoomTime, std::move(onZoom));
    }
}

// Highlights the tower that progress points to, since the press itself names only a district. The
// highlights are set even when ZoomIn returned early because a flight was running.
void FrontendMapCameraController::OnClickOnDistrict(FrontendMapGameModeInfo* districtInfo, eng::Object* cameraTarget,
                                                    eng::Object* fingerHome, OnZoomIn onZoom, int /*districtIndex*/) {
    ZoomIn(cameraTarget, nullptr, fingerHome, Level::District, std::move(onZoom));
    FrontendWorldMapManager* map = manager.get();
    FrontendMapTowerInfo* tower = map ? map->GetLatestTowerByDistrict(districtInfo) : nullptr;
    SetHighlights(districtInfo, tower);
    // Sends the highlight event once on either path: SetupWireframeTower sends it as its last
    // step, so it is sent from here only when there is no tower.
    if (tower)
        tower->SetupWireframeTower();
    else
        FireTowerHighlightChanged();
}

// A normal tower is only highlighted here. An endless one also gets a flight that sets
// currentLevel to Endless, and its floors are filled in by onZoomTower, which
// FrontendMapTowerInfo::OnClick binds to ZoomedIn.
void FrontendMapCameraController::OnClickOnTower(FrontendMapTowerInfo* towerInfo, eng::Object* cameraTarget,
                                                 std::string_view /*towerName*/, OnZoomIn onZoomTower,
                                                 FrontendMapGameModeInfo* districtInfo,
                                                 eng::Object* /*districtCameraTarget*/, eng::Object* fingerHome,
                                                 OnZoomIn /*onZoomDistrict*/, int /*districtIndex*/,
                                                 LevelType levelType) {
    SetHighlights(districtInfo, towerInfo);
    if (levelType == LevelType::Endless)
        ZoomIn(cameraTarget, nullptr, fingerHome, Level::Endless, std::move(onZoomTower));
    FireTowerHighlightChanged();
}

// Flies with the district's delegate, whose base ZoomedIn is empty. The tower is therefore set up
// directly at the end instead of waiting for a delegate to do it.
void FrontendMapCameraController::ZoomToTower(FrontendMapTowerInfo* towerInfo, eng::Object* cameraTarget,
                                              FrontendMapGameModeInfo* districtInfo, eng::Object* fingerHome,
                                              std::string_view /*towerName*/, OnZoomIn /*towerZoom*/,
                                              eng::Object* /*districtCameraTarget*/, OnZoomIn districtZoom,
                                              bool /*isEndless*/) {
    SetHighlights(districtInfo, towerInfo);
    currentLevel = Level::Endless;
    ZoomIn(cameraTarget, nullptr, fingerHome, Level::District, std::move(districtZoom));
    if (towerInfo) towerInfo->SetupWireframeTower();
}

// Stores the owning objects, not the components, which is why IsHighlightedDistrict and
// IsHighlightedTower compare against their own object(). Call it before SetupWireframeTower:
// SelectTower resets the tower camera's pose, and choosing a floor adjusts that camera afterwards.
void FrontendMapCameraController::SetHighlights(FrontendMapGameModeInfo* district, FrontendMapTowerInfo* tower) {
    currentDistrictHighlight = district ? district->object().ref() : eng::Ref<eng::Object>();
    currentTowerHighlight = tower ? tower->object().ref() : eng::Ref<eng::Object>();
    // With no tower the display is left alone, so the model shown before stays on. A tower whose
    // wireframeTower is null does reach SelectTower, and that switches off every listed model.
    if (!tower) return;
    if (FrontendMapWireframeDisplayController* display = wireframeController.get())
        display->SelectTower(tower->wireframeTower.get());
}

void FrontendMapCameraController::FireTowerHighlightChanged() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("TowerHighlightChanged");
}

void FrontendMapCameraController::PushAnalyticsClick(Level level) {
    // Other levels are ignored, so callers may pass whatever level they are zooming to.
    if (level != Level::District) return;
    if (eng::Object* dispatcher = analyticsDispatcher_District.get()) world().broadcast_message(dispatcher, "OnClick");
}

// When the friend list is not in use the panel is not touched at all, not even to hide it, and
// keeps its current active state.
void FrontendMapCameraController::ShowProgressPanel(bool show) {
    eng::Object* panel = friendProgressGlobal.get();
    if (panel && FriendTrackerProxy::UseFriendProgressList()) panel->set_active(show);
}

// Does nothing when no tracker exists or the friend list is not in use, so on_enable and
// on_disable can call it without checking first.
void FrontendMapCameraController::FriendProgressLoading(bool loading) {
    FriendTrackerProxy* tracker = ExistingInstance<FriendTrackerProxy>();
    if (!tracker || !FriendTrackerProxy::UseFriendProgressList()) return;
    if (loading)
        tracker->StartBackgroundLoading();
    else
        tracker->StopBackgroundLoading();
}

// The strings are the names by which data and scripts reach these members, so they must stay the
// same when a C++ member is renamed. The highlights and the current level are given as getters,
// the level as a plain int.
void FrontendMapCameraController::describe(eng::TypeBuilder<FrontendMapCameraController>& b) {
    b.field("fingerObject", &FrontendMapCameraController::fingerObject)
        .field("zoomTime", &FrontendMapCameraController::zoomTime)
        .field("zoomToBuildingSound", &FrontendMapCameraController::zoomToBuildingSound)
        .field("zoomToDistrictSound", &FrontendMapCameraController::zoomToDistrictSound)
        .field("districtZoomInOffset", &FrontendMapCameraController::districtZoomInOffset)
        .field("camera_wireframe", &FrontendMapCameraController::camera_wireframe)
        .field("endless_camera_wireframe", &FrontendMapCameraController::endless_camera_wireframe)
        .field("friendProgressGlobal", &FrontendMapCameraController::friendProgressGlobal)
        .field("manager", &FrontendMapCameraController::manager)
        .field("wireframeController", &FrontendMapCameraController::wireframeController)
        .field("fsm", &FrontendMapCameraController::fsm)
        .method("OnFinishTowerZoomOut", &FrontendMapCameraController::OnFinishTowerZoomOut)
        .property("IsDoneSlerping", &FrontendMapCameraController::IsDoneSlerping)
        .property("IsEndlessHighlighted", &FrontendMapCameraController::IsEndlessHighlighted)
        .property("GetCurrentLevel", [](const FrontendMapCameraController& c) { return int(c.GetCurrentLevel()); })
        .property("currentDistrictHighlight",
                  [](const FrontendMapCameraController& c) { return c.currentDistrictHighlight; })
        .property("currentTowerHighlight",
                  [](const FrontendMapCameraController& c) { return c.currentTowerHighlight; });
}

// ---- District infos ---------------------------------------------------------------------------

int FrontendMapGameModeInfo::DistrictIndex() const {
    const DistrictParameters* params = districtParam.get();
    return params ? params->Index : -1;
}

FrontendMapCameraController* FrontendMapGameModeInfo::CameraController() const {
    // The camera is referenced as an object and its controller is looked up on each call, so
    // callers must handle null both for a missing object and for a missing component.
    const eng::Object* camera = mainCamera.get();
    return camera ? camera->get<FrontendMapCameraController>() : nullptr;
}

bool FrontendMapGameModeInfo::IsHighlightedDistrict() const {
    const FrontendMapCameraController* camera = CameraController();
    return camera && camera->currentDistrictHighlight.get() == &object();
}

void FrontendMapGameModeInfo::describe(eng::TypeBuilder<FrontendMapGameModeInfo>& b) {
    b.field("districtParam", &FrontendMapGameModeInfo::districtParam)
        .field("towers", &FrontendMapGameModeInfo::towers)
        .field("mainCamera", &FrontendMapGameModeInfo::mainCamera)
        .field("cameraTarget", &FrontendMapGameModeInfo::cameraTarget)
        .field("fingerHome", &FrontendMapGameModeInfo::fingerHome)
        .property("IsHighlightedDistrict", &FrontendMapGameModeInfo::IsHighlightedDistrict)
        .property("IsViewable", &FrontendMapGameModeInfo::IsViewable);
}

void FrontendMapDistrictInfo::OnClick() {
    // FrontendMapDistrictInfo itself answers true, so this stops a press only if a derived class
    // overrides the answer.
    if (!IsGameModeUnlocked()) return;
    FrontendMapCameraController* camera = CameraController();
    if (!camera) return;
    // The base ZoomedIn bound here is empty, so a district adds nothing of its own through the
    // delegate. The useful work, highlighting and tower setup, is done inside OnClickOnDistrict.
    camera->OnClickOnDistrict(this, cameraTarget.get(), fingerHome.get(),
                              FrontendMapCameraController::OnZoomIn::bind(this, &FrontendMapGameModeInfo::ZoomedIn),
                              DistrictIndex());
}

void FrontendMapDistrictInfo::describe(eng::TypeBuilder<FrontendMapDistrictInfo>& b) {
    b.base<FrontendMapGameModeInfo>().method("OnClick", &FrontendMapDistrictInfo::OnClick);
}

bool FrontendMapEndlessInfo::IsGameModeUnlocked() const {
    // Unlike a campaign district, this one stays locked until the progression data reports the
    // opening stretch as completed. FrontendMapTowerInfo::OnClick asks this before it flies to the
    // endless tower.
    return LevelProgressionData::IsFirstTwentyMinutesCompleted();
}

void FrontendMapEndlessInfo::describe(eng::TypeBuilder<FrontendMapEndlessInfo>& b) {
    b.base<FrontendMapGameModeInfo>();
}

// ---- FrontendMapTowerInfo ---------------------------------------------------------------------

void FrontendMapTowerInfo::on_create() {
    const FrontendWireframeTower* tower = wireframeTower.get();
    if (!tower) return;
    const FrontendWireframeCameraController* towerCamera = tower->cameraCtrl_wireframe.get();
    // The populator is not one of the described fields. It is copied once from the tower's camera,
    // so a populator assigned to that camera later is not picked up.
    if (towerCamera) friendProgressTowerPopulator = towerCamera->FriendProgressTowerPopulator;
    // Reached both when the tower has no camera and when the camera has no populator. It is only
    // logged: SetupWireframeTower skips the friends' part when the reference is null.
    if (!friendProgressTowerPopulator) eng::Log::error("No Tower Progress populator available", &object());
}

int FrontendMapTowerInfo::TowerIndex() const {
    const TowerParameters* params = towerParameters.get();
    return params ? params->TowerIndex : -1;
}

FrontendMapCameraController* FrontendMapTowerInfo::CameraController() const {
    const eng::Object* camera = mainCamera.get();
    return camera ? camera->get<FrontendMapCameraController>() : nullptr;
}

// The two kinds of tower respond differently. An endless tower flies the camera from anywhere on
// the map, while a normal one responds only inside the highlighted district and changes the
// highlight without a flight.
void FrontendMapTowerInfo::OnClick() {
    FrontendMapGameModeInfo* home = district.get();
    FrontendMapCameraController* camera = CameraController();
    if (!home || !camera) return;
    if (levelType == LevelType::Endless) {
        // A locked endless mode or a missing towerObject swallows the press: no highlight, no
        // sound, no flight.
        if (!home->IsGameModeUnlocked() || !towerObject) return;
        const TowerParameters* params = towerParameters.get();
        camera->OnClickOnTower(this, cameraTarget.get(), params ? std::string_view(params->TowerName) : "",
                               FrontendMapCameraController::OnZoomIn::bind(this, &FrontendMapTowerInfo::ZoomedIn), home,
                               home->cameraTarget.get(), home->fingerHome.get(),
                               FrontendMapCameraController::OnZoomIn::bind(home, &FrontendMapGameModeInfo::ZoomedIn),
                               home->DistrictIndex(), levelType);
        return;
    }
    // The district has to be pressed first; a press on a tower of another district changes nothing
    // here.
    if (!home->IsHighlightedDistrict()) return;
    // SetupWireframeTower sends the highlight event itself, so none is sent here.
    camera->SetHighlights(home, this);
    SetupWireframeTower();
}

void FrontendMapTowerInfo::ZoomToTower(bool isEndless) {
    FrontendMapGameModeInfo* home = district.get();
    FrontendMapCameraController* camera = CameraController();
    if (!home || !camera) return;
    const TowerParameters* params = towerParameters.get();
    // The camera target passed is the district's and not this tower's own, so the view ends over
    // the district with this tower highlighted.
    camera->ZoomToTower(
        this, home->cameraTarget.get(), home, home->fingerHome.get(), params ? std::string_view(params->TowerName) : "",
        FrontendMapCameraController::OnZoomIn::bind(this, &FrontendMapTowerInfo::ZoomedIn), home->cameraTarget.get(),
        FrontendMapCameraController::OnZoomIn::bind(home, &FrontendMapGameModeInfo::ZoomedIn), isEndless);
}

// Fills the model, chooses a floor, passes the same floor to the friends' view and then reports
// the change. It is reached from presses, from ZoomToTower and from ZoomedIn, so it must work when
// called repeatedly for the same tower.
void FrontendMapTowerInfo::SetupWireframeTower() {
    FrontendWireframeTower* tower = wireframeTower.get();
    const TowerParameters* params = towerParameters.get();
    FrontendMapCameraController* camera = CameraController();
    const FrontendMapGameModeInfo* home = district.get();
    const int districtIndex = home ? home->DistrictIndex() : -1;
    if (tower && params) {
        const int towerIndex = params->TowerIndex;
        const int floorCount = params->TotalFloorCount();
        // Comes before SetSpecificFloor, so that the model already has this tower's name, scene
        // and floor count when a floor is selected.
        tower->SetupTower(params->TowerDisplayName(), params->TowerName, floorCount, levelType);
        // The endless tower keeps floor 0, as there is no visited floor to look up for it.
        int floor = 0;
        if (levelType != LevelType::Endless) {
            const LevelManager* levels = LevelManager::InstanceIfExists();
            // The floor visited last wins, and -1 means none is known, also when there is no level
            // manager. For example, with floor 6 visited last, 6 is selected even if progress has
            // moved on to floor 9.
            floor = levels ? levels->GetLastVisitedFloorForTower(districtIndex, towerIndex) : -1;
            // The last argument receives the result. With no visited floor, a next unlocked floor
            // of 3 replaces the -1 and becomes the selection.
            if (floor == -1) LevelProgressionData::GetNextUnlockedFloorForTower(districtIndex, towerIndex, floor);
        }
        tower->SetSpecificFloor(floor);
        FriendProgressTowerPopulator* friends = friendProgressTowerPopulator.get();
        // The friends' view is skipped while the camera's level is Endless. ZoomIn sets that level
        // before it hands over the delegate, so it is already in place when ZoomedIn calls this
        // method.
        if (friends && !(camera && camera->GetCurrentLevel() == FrontendMapCameraController::Level::Endless))
            friends->SetTower(districtIndex, towerIndex, floor, floorCount);
    }
    // Outside the block above on purpose: the event is sent even when the model or the parameters
    // are missing, because the highlight has changed all the same.
    if (camera) camera->FireTowerHighlightChanged();
}

bool FrontendMapTowerInfo::reference_GameModeUnlocked() const {
    // A tower without a district counts as locked.
    const FrontendMapGameModeInfo* home = district.get();
    return home && home->IsGameModeUnlocked();
}

bool FrontendMapTowerInfo::HasPlayableLevels() const {
    const FrontendMapGameModeInfo* home = district.get();
    if (!home) return false;
    // A tower without parameters is asked about with index -1, and a tower without a district has
    // already been answered with false.
    return LevelProgressionData::GetUnlockedFloorCount(0, home->DistrictIndex(), TowerIndex()) > 0;
}

bool FrontendMapTowerInfo::IsHighlightedTower() const {
    const FrontendMapCameraController* camera = CameraController();
    return camera && camera->currentTowerHighlight.get() == &object();
}

bool FrontendMapTowerInfo::IsInHighlightedDistrict() const {
    const FrontendMapGameModeInfo* home = district.get();
    return home && home->IsHighlightedDistrict();
}

// Gives earned stars over possible stars, the latter being floors times MaxStarsForFloor. If that
// constant were 3, a tower of 20 floors with 12 stars would read "12/60". A missing district gives
// 0 earned and missing parameters give 0 possible, so the text always has both halves.
std::string FrontendMapTowerInfo::StarTotalString() const {
    const FrontendMapGameModeInfo* home = district.get();
    const TowerParameters* params = towerParameters.get();
    const int stars = home ? LevelProgressionData::GetTowerStarCount(0, home->DistrictIndex(), TowerIndex()) : 0;
    const int floors = params ? params->TotalFloorCount() : 0;
    return std::to_string(stars) + "/" + std::to_string(floors * FrontendUtils::MaxStarsForFloor);
}

bool FrontendMapTowerInfo::IsCurrentFloorUnlocked() const {
    // The answer concerns the floor now selected on the model, so it can change while the
    // highlighted tower stays the same.
    const FrontendWireframeTower* tower = wireframeTower.get();
    return tower && tower->IsCurrentFloorUnlocked();
}

void FrontendMapTowerInfo::describe(eng::TypeBuilder<FrontendMapTowerInfo>& b) {
    b.field("mainCamera", &FrontendMapTowerInfo::mainCamera)
        .field("district", &FrontendMapTowerInfo::district)
        .field("towerObject", &FrontendMapTowerInfo::towerObject)
        .field("cameraTarget", &FrontendMapTowerInfo::cameraTarget)
        .field("towerParameters", &FrontendMapTowerInfo::towerParameters)
        .field("wireframeTower", &FrontendMapTowerInfo::wireframeTower)
        .field("levelType", &FrontendMapTowerInfo::levelType)
        .method("OnClick", &FrontendMapTowerInfo::OnClick)
        .property("reference_GameModeUnlocked", &FrontendMapTowerInfo::reference_GameModeUnlocked)
        .property("HasPlayableLevels", &FrontendMapTowerInfo::HasPlayableLevels)
        .property("IsHighlightedTower", &FrontendMapTowerInfo::IsHighlightedTower)
        .property("IsInHighlightedDistrict", &FrontendMapTowerInfo::IsInHighlightedDistrict)
        .property("StarTotalString", &FrontendMapTowerInfo::StarTotalString)
        .property("IsCurrentFloorUnlocked", &FrontendMapTowerInfo::IsCurrentFloorUnlocked);
}

// ---- FrontendMapWireframeDisplayController and FrontendMapFallthrough ----------------------

void FrontendMapWireframeDisplayController::SelectTower(FrontendWireframeTower* tower) {
    // Puts the camera back at its root pose on each selection, so a tower does not inherit the
    // height reached on the previous one.
    if (FrontendWireframeCameraController* camera = towerCamera.get()) {
        camera->object().set_position(cameraRootTranslation);
        camera->object().set_euler(cameraRootRotation);
    }
    // Each listed model is switched on or off by comparison with the chosen one, so at most one
    // model stays visible. Null, or a tower that is not in the list, leaves them all off.
    for (const eng::Ref<FrontendWireframeTower>& each : allTowers)
        if (FrontendWireframeTower* model = each.get()) model->object().set_active(model == tower);
}

void FrontendMapWireframeDisplayController::describe(eng::TypeBuilder<FrontendMapWireframeDisplayController>& b) {
    b.field("allTowers", &FrontendMapWireframeDisplayController::allTowers)
        .field("towerCamera", &FrontendMapWireframeDisplayController::towerCamera)
        .field("cameraRootTranslation", &FrontendMapWireframeDisplayController::cameraRootTranslation)
        .field("cameraRootRotation", &FrontendMapWireframeDisplayController::cameraRootRotation);
}

void FrontendMapFallthrough::describe(eng::TypeBuilder<FrontendMapFallthrough>& b) {
    b.field("mainCamera", &FrontendMapFallthrough::mainCamera)
        .field("wireframeCamera", &FrontendMapFallthrough::wireframeCamera)
        .method("OnClick", &FrontendMapFallthrough::OnClick);
}

// ---- FrontendWorldMapManager ------------------------------------------------------------------

void FrontendWorldMapManager::ZoomInToLatestTower() {
    const LevelManager* levels = LevelManager::InstanceIfExists();
    // A default CurrentLevelData stands in both when there is no level manager and when the
    // manager has no latest level, so the code below needs no separate path for a first start.
    const CurrentLevelData latest = levels ? levels->LatestLevel().value_or(CurrentLevelData()) : CurrentLevelData();
    FrontendMapTowerInfo* tower = nullptr;
    if (latest.IsEndless) {
        tower = GetEndlessTowerInfo();
    } else {
        // The indices of the latest level are trusted only if its tower has a visited floor.
        // Otherwise, and without a level manager, the tower is chosen from progress.
        const int visited = levels ? levels->GetLastVisitedFloorForTower(latest.DistrictIndex, latest.TowerIndex) : -1;
        tower =
            visited == -1 ? GetNextToCompleteTowerInfo() : GetLatestTowerInfo(latest.DistrictIndex, latest.TowerIndex);
    }
    // If no matching tower is in the world the camera stays where it is.
    if (tower) tower->ZoomToTower(latest.IsEndless);
}

FrontendMapTowerInfo* FrontendWorldMapManager::GetLatestTowerByDistrict(FrontendMapGameModeInfo* district) const {
    if (!district) return nullptr;
    // Both are written by the call below. If tower is still -1 afterwards, GetLatestTowerInfo
    // turns it into 0, so the district's first tower is highlighted.
    int tower = -1, floor = -1;
    LevelProgressionData::GetNextUnlockedLevelForDistrict(district->DistrictIndex(), tower, floor);
    return GetLatestTowerInfo(district->DistrictIndex(), tower);
}

FrontendMapTowerInfo* FrontendWorldMapManager::GetLatestTowerInfo(int districtIndex, int towerIndex) const {
    // A negative index means no particular tower, so -1 becomes 0 while 2 stays 2.
    const int wanted = std::max(towerIndex, 0);
    for (FrontendMapTowerInfo* info : world().find_all<FrontendMapTowerInfo>(true)) {
        const FrontendMapGameModeInfo* home = info->district.get();
        const TowerParameters* params = info->towerParameters.get();
        // DistrictIndex gives -1 for a missing asset, which would match a search for district -1,
        // so such infos are skipped before the comparison.
        if (!home || !home->districtParam.get() || !params) continue;
        // The level type is part of the match because the endless district shares its index with a
        // campaign district; without it the endless tower could be returned for a campaign search.
        if (home->DistrictIndex() == districtIndex && params->TowerIndex == wanted &&
            info->levelType == LevelType::Normal)
            return info;
    }
    return nullptr;
}

// Finds the furthest district whose next level is unlocked and returns the tower of that level.
// With districts 0, 1 and 2, of which only 0 and 1 have their next level unlocked, the result is
// the tower in district 1. Null when no district qualifies.
FrontendMapTowerInfo* FrontendWorldMapManager::GetNextToCompleteTowerInfo() const {
    FrontendMapTowerInfo* chosen = nullptr;
    int bestIndex = -1;
    for (const FrontendMapDistrictInfo* info : world().find_all<FrontendMapDistrictInfo>(true)) {
        const int districtIndex = info->DistrictIndex();
        // Only a higher index than the best so far is worth checking, which makes the result
        // independent of the order in which find_all lists the districts.
        if (!info->districtParam.get() || districtIndex <= bestIndex) continue;
        int tower = -1, floor = -1;
        LevelProgressionData::GetNextUnlockedLevelForDistrict(districtIndex, tower, floor);
        FrontendMapTowerInfo* towerInfo = GetLatestTowerInfo(districtIndex, tower);
        // bestIndex moves only on success, so a locked district, or one whose tower is not in the
        // world, does not hide a lower one that is still to be visited.
        if (towerInfo && LevelProgressionData::IsUnlock(0, districtIndex, tower, floor)) {
            chosen = towerInfo;
            bestIndex = districtIndex;
        }
    }
    return chosen;
}

FrontendMapTowerInfo* FrontendWorldMapManager::GetEndlessTowerInfo() const {
    // Takes the first endless tower found, so the map is expected to hold a single one.
    for (FrontendMapTowerInfo* info : world().find_all<FrontendMapTowerInfo>(true))
        if (info->levelType == LevelType::Endless) return info;
    return nullptr;
}

void FrontendWorldMapManager::ZoomInToLatestDistrict() {
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const CurrentLevelData latest = levels ? levels->LatestLevel().value_or(CurrentLevelData()) : CurrentLevelData();
    // Acts as a press on that district, so the flight, the highlights and the choice of tower all
    // follow the usual path.
    if (FrontendMapDistrictInfo* district = GetLatestDistrictInfo(latest.DistrictIndex)) district->OnClick();
}

FrontendMapDistrictInfo* FrontendWorldMapManager::GetLatestDistrictInfo(int districtIndex) const {
    // A negative index means no district, and infos without an asset report -1 too, so the search
    // is not even started.
    if (districtIndex < 0) return nullptr;
    // The endless district's asset shares an index with a campaign district; it has no press.
    for (FrontendMapDistrictInfo* info : world().find_all<FrontendMapDistrictInfo>(true))
        if (info->districtParam.get() && info->DistrictIndex() == districtIndex) return info;
    return nullptr;
}

// Registers the two zooms by name for callers outside C++; on_start already runs the first one.
void FrontendWorldMapManager::describe(eng::TypeBuilder<FrontendWorldMapManager>& b) {
    b.method("ZoomInToLatestTower", &FrontendWorldMapManager::ZoomInToLatestTower)
        .method("ZoomInToLatestDistrict", &FrontendWorldMapManager::ZoomInToLatestDistrict);
}

}  // namespace qs

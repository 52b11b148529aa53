/*
 * Declares the map's components and the links between them. Each district or tower info points to
 * the camera object, and each tower info also points to its district and its wireframe model. The
 * infos turn a press into a call on FrontendMapCameraController, which owns the flight and the
 * highlights. FrontendMapWireframeDisplayController shows one model at a time, and
 * FrontendWorldMapManager searches the world for the info that matches the player's progress.
 */
#pragma once
// The world map: a 3D city under one camera. Districts and the endless tower answer presses;
// a district press flies the camera there and highlights its latest tower, whose floors the
// wireframe tower view then shows; the map opens on the tower of the level played last.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/level_types.hpp"

namespace eng {
// Forward declarations are enough here because the header only holds references to these types or
// names them in signatures. Code that uses their members has to include their own headers.
template <class T>
class TypeBuilder;
class AudioClip;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class DistrictParameters;
class TowerParameters;
class FrontendCameraSlerper;
class FrontendWireframeTower;
class FrontendWireframeCameraController;
class FriendProgressTowerPopulator;
class FrontendMapGameModeInfo;
class FrontendMapDistrictInfo;
class FrontendMapTowerInfo;
class FrontendWorldMapManager;
class FrontendMapWireframeDisplayController;

// The hub of the map: it holds the highlights, the current level and the running zoom, and the
// infos read these back to answer questions about themselves.
class FrontendMapCameraController : public eng::Behaviour {
public:
    using OnZoomIn = eng::Delegate<void()>;
    // The value is handed out as a plain int through the GetCurrentLevel property, so the numbers
    // must not be changed without the users of that property.
    enum class Level : int { District = 0, Endless = 1 };

    // A copy of the delegate from the last accepted zoom; another copy goes to the slerper.
    OnZoomIn currentZoomIn;
    eng::Ref<eng::Object> fingerObject;
    std::vector<OnZoomIn> zoomDelegateStack;  // history only, never read back
    // World position of the last finger home given; a zoom without one leaves it unchanged.
    eng::Vec3 currentFingerHome{};
    float zoomTime = 1;
    Level currentLevel = Level::District;
    // Taken from the camera's own object in on_create; null means that zooms start no flight.
    eng::Ref<FrontendCameraSlerper> slerper;
    eng::AssetRef<eng::AudioClip> zoomToBuildingSound;
    eng::AssetRef<eng::AudioClip> zoomToDistrictSound;
    // Passed to the slerper beside the target's position, for endless zooms as well as district
    // ones.
    eng::Vec3 districtZoomInOffset{6, 5, -5};
    eng::Ref<FrontendWireframeCameraController> camera_wireframe;
    eng::Ref<FrontendWireframeCameraController> endless_camera_wireframe;
    eng::Ref<eng::Object> analyticsDispatcher_City;
    eng::Ref<eng::Object> analyticsDispatcher_District;
    eng::Ref<eng::Object> analyticsDispatcher_Tower;
    eng::Ref<eng::Object> friendProgressGlobal;
    eng::Ref<FrontendWorldMapManager> manager;
    eng::Ref<FrontendMapWireframeDisplayController> wireframeController;
    eng::Ref<eng::fsm::Fsm> fsm;
    // Both highlights hold the object that carries the info component, and either may be null.
    // SetHighlights writes them together, so that they do not describe two different presses.
    eng::Ref<eng::Object> currentDistrictHighlight;
    eng::Ref<eng::Object> currentTowerHighlight;

    // Nothing while the base slerp runs. oldTransform is not read.
    void ZoomIn(eng::Object* newTransform, eng::Object* oldTransform, eng::Object* fingerHome, Level level,
                OnZoomIn onZoom);
    void OnClickOnDistrict(FrontendMapGameModeInfo* districtInfo, eng::Object* cameraTarget, eng::Object* fingerHome,
                           OnZoomIn onZoom, int districtIndex);
    void OnClickOnTower(FrontendMapTowerInfo* towerInfo, eng::Object* cameraTarget, std::string_view towerName,
                        OnZoomIn onZoomTower, FrontendMapGameModeInfo* districtInfo, eng::Object* districtCameraTarget,
                        eng::Object* fingerHome, OnZoomIn onZoomDistrict, int districtIndex, LevelType levelType);
    void ZoomToTower(FrontendMapTowerInfo* towerInfo, eng::Object* cameraTarget, FrontendMapGameModeInfo* districtInfo,
                     eng::Object* fingerHome, std::string_view towerName, OnZoomIn towerZoom,
                     eng::Object* districtCameraTarget, OnZoomIn districtZoom, bool isEndless);
    // Either argument may be null and clears its highlight. It sends no event; the caller follows
    // with SetupWireframeTower or FireTowerHighlightChanged.
    void SetHighlights(FrontendMapGameModeInfo* district, FrontendMapTowerInfo* tower);
    void FireTowerHighlightChanged();
    void PushAnalyticsClick(Level level);
    void ShowProgressPanel(bool show);
    void FriendProgressLoading(bool loading);
    // Registered by name, so that the end of a zoom-out can bring the progress panel back.
    void OnFinishTowerZoomOut() { ShowProgressPanel(true); }

    bool IsDoneSlerping() const;
    bool IsEndlessHighlighted() const;
    Level GetCurrentLevel() const { return currentLevel; }

    void on_create() override;
    // Starts the loading only; the panel is not shown at this point.
    void on_enable() override { FriendProgressLoading(true); }
    void on_disable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendMapCameraController>& b);

private:
    // Id of the scene-loaded callback, -1 while none is registered.
    int sceneLoadedId_ = -1;
};

// A district or the endless district on the map.
class FrontendMapGameModeInfo : public eng::Behaviour {
public:
    // Without this asset the index is -1, and the manager's searches skip the info.
    eng::AssetRef<DistrictParameters> districtParam;
    std::vector<eng::Ref<FrontendMapTowerInfo>> towers;
    eng::Ref<eng::Object> mainCamera;
    eng::Ref<eng::Object> cameraTarget;
    eng::Ref<eng::Object> fingerHome;

    // Bound as a zoom delegate through a pointer to this base method. It is virtual, so a derived
    // class can act on it without changes to the binding.
    virtual void ZoomedIn() {}
    virtual bool IsGameModeUnlocked() const = 0;

    bool IsHighlightedDistrict() const;
    bool IsViewable() const { return IsGameModeUnlocked(); }
    // The district asset's index; -1 without one.
    int DistrictIndex() const;
    FrontendMapCameraController* CameraController() const;

    static void describe(eng::TypeBuilder<FrontendMapGameModeInfo>& b);
};

class FrontendMapDistrictInfo : public FrontendMapGameModeInfo {
public:
    // Campaign districts are never locked as a whole; locks apply to the levels inside them.
    bool IsGameModeUnlocked() const override { return true; }
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendMapDistrictInfo>& b);
};

// Has no OnClick of its own: the endless mode is entered by pressing its tower, whose info checks
// IsGameModeUnlocked here.
class FrontendMapEndlessInfo : public FrontendMapGameModeInfo {
public:
    bool IsGameModeUnlocked() const override;

    static void describe(eng::TypeBuilder<FrontendMapEndlessInfo>& b);
};

class FrontendMapTowerInfo : public eng::Behaviour {
public:
    eng::Ref<eng::Object> mainCamera;
    // Needed by nearly everything here: without it presses and zooms do nothing, and the unlock
    // questions that go through the district answer false.
    eng::Ref<FrontendMapGameModeInfo> district;
    eng::Ref<eng::Object> towerObject;
    eng::Ref<eng::Object> cameraTarget;
    eng::AssetRef<TowerParameters> towerParameters;
    eng::Ref<FrontendWireframeTower> wireframeTower;
    // Not a described field; on_create copies it from the camera of wireframeTower.
    eng::Ref<FriendProgressTowerPopulator> friendProgressTowerPopulator;
    // Decides how a press is handled, which floor is selected first and whether the manager's
    // campaign searches can find this tower.
    LevelType levelType = LevelType::Normal;

    // Fills the tower view again when the zoom's delegate runs, by which time the level set by
    // ZoomIn is in place.
    virtual void ZoomedIn() { SetupWireframeTower(); }
    void OnClick();
    void ZoomToTower(bool isEndless);
    void SetupWireframeTower();

    bool reference_GameModeUnlocked() const;
    bool HasPlayableLevels() const;
    bool IsHighlightedTower() const;
    bool IsInHighlightedDistrict() const;
    std::string StarTotalString() const;
    bool IsCurrentFloorUnlocked() const;
    // The tower asset's index; -1 without one.
    int TowerIndex() const;
    FrontendMapCameraController* CameraController() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendMapTowerInfo>& b);
};

class FrontendMapWireframeDisplayController : public eng::Behaviour {
public:
    std::vector<eng::Ref<FrontendWireframeTower>> allTowers;
    eng::Ref<FrontendWireframeCameraController> towerCamera;
    // The pose given to the tower camera at every selection, before a floor adjusts its height.
    eng::Vec3 cameraRootTranslation{};
    eng::Vec3 cameraRootRotation{};  // Euler angles, degrees

    void SelectTower(FrontendWireframeTower* tower);

    static void describe(eng::TypeBuilder<FrontendMapWireframeDisplayController>& b);
};

// Swallows presses that would otherwise fall through to the map.
class FrontendMapFallthrough : public eng::Behaviour {
public:
    eng::Ref<eng::Object> mainCamera;
    eng::Ref<eng::Object> wireframeCamera;

    // Empty but registered by name, so that the press finds a receiver here.
    void OnClick() {}

    static void describe(eng::TypeBuilder<FrontendMapFallthrough>& b);
};

// Keeps no state: each call searches the world and asks the progression data again, so the results
// follow the player's progress.
class FrontendWorldMapManager : public eng::Behaviour {
public:
    void ZoomInToLatestTower();
    FrontendMapTowerInfo* GetLatestTowerByDistrict(FrontendMapGameModeInfo* district) const;
    // A negative tower index is read as 0, and endless towers are never returned.
    FrontendMapTowerInfo* GetLatestTowerInfo(int districtIndex, int towerIndex) const;
    FrontendMapTowerInfo* GetNextToCompleteTowerInfo() const;
    FrontendMapTowerInfo* GetEndlessTowerInfo() const;
    void ZoomInToLatestDistrict();
    FrontendMapDistrictInfo* GetLatestDistrictInfo(int districtIndex) const;

    // Runs at on_start, while the camera controller looks up its slerper in on_create; without
    // that slerper the opening zoom would start no flight.
    void on_start() override { ZoomInToLatestTower(); }

    static void describe(eng::TypeBuilder<FrontendWorldMapManager>& b);
};

}  // namespace qs

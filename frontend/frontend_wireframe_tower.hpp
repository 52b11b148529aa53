#pragma once
// The map's tower view: a wireframe model of the highlighted tower with its selected floor lit,
// the camera that rises with the selection, and the up and down buttons that step it. Each
// change of floor aims the fight button at that floor and records the visit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Value;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class FrontendLoadLevel;
class FrontendMapCameraController;
class FrontendMapStarRanking;
class FriendProgressTowerPopulator;
class FrontendWireframeCameraController;
class FrontendWireframeTowerScroll;
class FrontendWireframeTowerScrollVisibility;

// A section of identical floors of the model, made once from its template.
struct FrontendWireframeFloor {
    static constexpr const char* ShaderName = "Quellstar/UnlitManualColoured";
    static constexpr const char* ColourProperty = "_MainColour";
    static constexpr const char* SelectMaterialName = "floorSelect";

    eng::TemplateRef floorPrefab;
    int floorCount = 1;
    eng::Ref<eng::Object> floorInstance;

    // The colourable shader, looked up once per engine; null when the project has none.
    static eng::Shader*& qsShader();

    // Makes the model as a child of the parent when there is none yet; whether one exists.
    bool CreateFloorInstance(eng::Object& parent);
    void FixShader();
    void PositionFloor(eng::Vec3 localPosition);
    void HideFloor();
    void SetFloorColour(eng::Color colour);

    static void describe(eng::TypeBuilder<FrontendWireframeFloor>& b);
};

class FrontendWireframeTower : public eng::Behaviour {
public:
    eng::Ref<FrontendWireframeCameraController> cameraCtrl_wireframe;
    eng::Ref<eng::Object> startButton;
    eng::Ref<eng::ui::Label> towerDisplayNameLabel;
    eng::Ref<eng::ui::Label> floorString;
    eng::Ref<FrontendMapStarRanking> floorRanking;
    std::vector<FrontendWireframeFloor> Floors;  // bottom first
    int CameraStartMoveFloorNum = 5;
    int CameraStopMoveFloorNum = 20;
    float floorHeight = 0.1066f;  // model units per floor
    int numFloors = 26;
    int selectedFloor = -1;  // from 0
    std::string towerSceneName;
    eng::Ref<FrontendLoadLevel> loadLevelScript;  // the fight button's, taken on wake
    LevelType levelType = LevelType::Normal;
    eng::Ref<eng::Object> overrideInfoPanel;
    eng::Ref<eng::fsm::Fsm> fsm;

    void SetupTower(std::string_view displayName, std::string_view sceneName, int towerFloorCount, LevelType type);
    void SetSpecificFloor(int floor);
    // Whether the selection changed. A tower of no floors changes nothing and places nothing.
    bool RequestFloorChange(int change);
    bool CanRequestFloorChange(int change) const;
    void SelectFloor(int floor);
    float GetHeight() const { return floorHeight * float(numFloors); }
    bool IsSelectedFloorUnlocked() const;
    // True for the endless tower, else whether the selected floor is unlocked.
    bool IsCurrentFloorUnlocked() const;
    // "--:--" for the unset time; else minutes (or "00"), ":", two-digit seconds, ".", three-digit
    // milliseconds. Hours are dropped.
    static std::string GetTimeString(int64_t milliseconds);

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendWireframeTower>& b);

private:
    FrontendLoadLevel* FightLoader();
    void ColourSection(FrontendWireframeFloor& section, int floor);
    void ShowCampaignFloor(int floor);
};

// The tower view's camera: it rises with the selected floor between two heights.
class FrontendWireframeCameraController : public eng::Behaviour {
public:
    eng::Ref<FrontendMapCameraController> cameraCtrl_3D;
    eng::Ref<FrontendWireframeTower> tower;
    eng::Ref<eng::Object> wireframeTowerInfo;
    eng::Ref<eng::Object> endlessTowerInfo;
    eng::Ref<eng::Object> friendProgressTowerInfo;
    eng::Ref<qs::FriendProgressTowerPopulator> FriendProgressTowerPopulator;
    float initialY = 20;
    float currentY = 20;
    float startMoveHeight = 20;
    float stopMoveHeight = 20;
    eng::Ref<FrontendWireframeTowerScroll> scrollUpButton;
    eng::Ref<FrontendWireframeTowerScroll> scrollDownButton;
    eng::Color floorUnlockedColour{0, 0, 1, 1};
    eng::Color floorLockedColour{1, 0, 0, 1};
    eng::Ref<eng::Object> fightButton;
    bool originateAt3DCamera = false;

    // With originateAt3DCamera, the map camera gives this one its pose.
    void on_enable() override;
    // With originateAt3DCamera, the map camera takes this one's pose.
    void OnZoomOutBegin();
    void SetupCamera(FrontendWireframeTower* towerToShow, int startMoveFloorNum, int stopMoveFloorNum,
                     float towerFloorHeight);
    // The override panel is not read.
    void ShowPanel(bool enable, eng::Object* overridePanel = nullptr);
    void SetCameraHeight(float h);
    // Whether the friend tracker shows friends' progress.
    static bool FriendsProgressInUse();
    void SetCameraAtDirectFloor(int floor, float towerFloorHeight) { SetCameraHeight(float(floor) * towerFloorHeight); }

    static void describe(eng::TypeBuilder<FrontendWireframeCameraController>& b);
};

// The up or down button: a press steps the floor at once, holding repeats.
class FrontendWireframeTowerScroll : public eng::Behaviour {
public:
    int scrollAmount = 1;  // the down button's is -1
    eng::Ref<FrontendWireframeCameraController> targetCamera;
    float initialPauseScrollDuration = 0.5f;
    float persistentPauseScrollDuration = 0.1f;
    eng::AssetRef<eng::AudioClip> scrollUnlockedClip;
    eng::AssetRef<eng::AudioClip> scrollLockedClip;
    float audioVolume = 1;
    float audioPitch = 1;
    float scrollDurationPool = 0;
    bool isScrolling = false;
    eng::Ref<FrontendWireframeTowerScrollVisibility> visibilityController;
    eng::Ref<eng::fsm::Fsm> fsm;

    void OnPress(const eng::Value& down);
    void OnClick() {}
    void SetupControl(FrontendWireframeCameraController* camera);
    void RegisterVisibilityController(FrontendWireframeTowerScrollVisibility* controller);
    void SetVisibility();
    bool GetDesiredVisibility() const;
    void PlayScrollAudio();

    // The repeat while held, on scaled frame time.
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWireframeTowerScroll>& b);

private:
    void Press(bool down);
    void Step();
    void SendReleased();
};

// Greys out the scroll buttons that would step past either end of the tower.
class FrontendWireframeTowerScrollVisibility : public eng::Behaviour {
public:
    std::vector<eng::Ref<FrontendWireframeTowerScroll>> scrollButtons;

    void SetVisibility(FrontendWireframeTowerScroll* button);
    void SetAllVisibility();

    void on_start() override;
    void on_enable() override;

    static void describe(eng::TypeBuilder<FrontendWireframeTowerScrollVisibility>& b);
};

// Marks the objects that go back to the map's camera; no behaviour of its own.
class FrontendWireframeTransitionBack3D : public eng::Behaviour {};

}  // namespace qs

// The tower view's camera, its scroll buttons and their visibility.
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "frontend/frontend_world_map.hpp"
#include "levels/level_progression_data.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace {
// Gives null for an empty reference, so both pose copies below need only one test.
eng::Object* WireframeMapCameraObject(const eng::Ref<FrontendMapCameraController>& controller) {
    FrontendMapCameraController* c = controller.get();
    return c ? &c->object() : nullptr;
}
}  // namespace

// ---- Camera ----------------------------------------------------------------------------------

void FrontendWireframeCameraController::on_enable() {
    // With the flag set, this camera starts from the map camera's position and rotation, so the
    // view does not jump when one takes over from the other. With it clear, the object keeps its
    // own placement.
    if (!originateAt3DCamera) return;
    if (eng::Object* map = WireframeMapCameraObject(cameraCtrl_3D)) {
        object().set_position(map->position());
        object().set_rotation(map->rotation());
    }
}

// The copy of on_enable in reverse: the map camera takes this camera's pose, with whatever height
// SetCameraHeight last gave it, so the zoom out begins from the view on screen. The same flag
// governs both directions.
void FrontendWireframeCameraController::OnZoomOutBegin() {
    if (!originateAt3DCamera) return;
    if (eng::Object* map = WireframeMapCameraObject(cameraCtrl_3D)) {
        map->set_position(object().position());
        map->set_rotation(object().rotation());
    }
}

// The base height is read from where the object stands now, so the camera must be at its starting
// position before this call; SetCameraHeight adds its offset to that base. The two floor numbers
// become heights in world units: floor 2 with a floor height of 3 gives 6.
void FrontendWireframeCameraController::SetupCamera(FrontendWireframeTower* towerToShow, int startMoveFloorNum,
                                                    int stopMoveFloorNum, float towerFloorHeight) {
    tower = eng::Ref<FrontendWireframeTower>(towerToShow);
    initialY = currentY = object().position().y;
    startMoveHeight = float(startMoveFloorNum) * towerFloorHeight;
    stopMoveHeight = float(stopMoveFloorNum) * towerFloorHeight;
    // The buttons reach the tower only through this camera, so they can neither step nor report
    // themselves as wanted until both references are set.
    if (FrontendWireframeTowerScroll* up = scrollUpButton.get()) up->SetupControl(this);
    if (FrontendWireframeTowerScroll* down = scrollDownButton.get()) down->SetupControl(this);
}

// Asked by ShowPanel and also by the tower before it hands a floor to the friends list, so both
// follow one switch.
bool FrontendWireframeCameraController::FriendsProgressInUse() { return FriendTrackerProxy::UseFriendProgressList(); }

void FrontendWireframeCameraController::ShowPanel(bool enable, eng::Object* /*overridePanel*/) {
    if (eng::Object* friendsPanel = friendProgressTowerInfo.get(); friendsPanel && FriendsProgressInUse()) {
        // On the endless level the panel's active state is left as it was, for showing and hiding
        // alike. The background loading below still starts or stops there.
        const FrontendMapCameraController* map = cameraCtrl_3D.get();
        if (!(map && map->GetCurrentLevel() == FrontendMapCameraController::Level::Endless))
            friendsPanel->set_active(enable);
        if (FriendTrackerProxy* tracker = FriendTrackerProxy::Instance()) {
            if (enable)
                tracker->StartBackgroundLoading();
            else
                tracker->StopBackgroundLoading();
        }
    }
    // Refreshed whether or not the friends list is in use, since the buttons depend only on the
    // tower's floor.
    if (FrontendWireframeTowerScroll* up = scrollUpButton.get()) up->SetVisibility();
    if (FrontendWireframeTowerScroll* down = scrollDownButton.get()) down->SetVisibility();
}

// Follows the selected floor only between the two limits and holds still outside them. With limits
// of 6 and 30, a height of 15 raises the camera 9 above its base, 3 leaves it at the base and 36
// stops it at 24 above. The offset is always taken from the base, not from the current height, so
// repeated calls do not add up.
void FrontendWireframeCameraController::SetCameraHeight(float h) {
    float offset = 0;
    if (h < startMoveHeight)
        offset = 0;
    else if (h > stopMoveHeight)
        offset = stopMoveHeight - startMoveHeight;
    else
        offset = h - startMoveHeight;
    eng::Vec3 p = object().position();
    p.y = initialY + offset;
    currentY = p.y;
    object().set_position(p);
}

// The strings are separate from the member names: renaming a member does not rename its entry, and
// anything that looks it up by name depends on the string.
void FrontendWireframeCameraController::describe(eng::TypeBuilder<FrontendWireframeCameraController>& b) {
    b.field("cameraCtrl_3D", &FrontendWireframeCameraController::cameraCtrl_3D)
        .field("tower", &FrontendWireframeCameraController::tower)
        .field("wireframeTowerInfo", &FrontendWireframeCameraController::wireframeTowerInfo)
        .field("endlessTowerInfo", &FrontendWireframeCameraController::endlessTowerInfo)
        .field("friendProgressTowerInfo", &FrontendWireframeCameraController::friendProgressTowerInfo)
        .field("FriendProgressTowerPopulator", &FrontendWireframeCameraController::FriendProgressTowerPopulator)
        .field("initialY", &FrontendWireframeCameraController::initialY)
        .field("currentY", &FrontendWireframeCameraController::currentY)
        .field("startMoveHeight", &FrontendWireframeCameraController::startMoveHeight)
        .field("stopMoveHeight", &FrontendWireframeCameraController::stopMoveHeight)
        .field("scrollUpButton", &FrontendWireframeCameraController::scrollUpButton)
        .field("scrollDownButton", &FrontendWireframeCameraController::scrollDownButton)
        .field("floorUnlockedColour", &FrontendWireframeCameraController::floorUnlockedColour)
        .field("floorLockedColour", &FrontendWireframeCameraController::floorLockedColour)
        .field("fightButton", &FrontendWireframeCameraController::fightButton)
        .field("originateAt3DCamera", &FrontendWireframeCameraController::originateAt3DCamera)
        .method("OnZoomOutBegin", &FrontendWireframeCameraController::OnZoomOutBegin);
}

// ---- Scroll buttons ----------------------------------------------------------------------------

void FrontendWireframeTowerScroll::OnPress(const eng::Value& down) { Press(down.as_bool()); }

// A press steps at once, then waits the initial pause before on_update starts repeating. A second
// press while held is ignored, so it neither steps again nor restarts that pause. A release ends
// the repeat and refreshes the button's state.
void FrontendWireframeTowerScroll::Press(bool down) {
    if (down) {
        if (isScrolling) return;
        isScrolling = true;
        scrollDurationPool = initialPauseScrollDuration;
        Step();
    } else {
        isScrolling = false;
        SetVisibility();
        SendReleased();
    }
}

// One move by this button's amount. The sound plays only when the floor really changed, so holding
// the button at the top or bottom stays silent, while the state machine gets its event either way.
void FrontendWireframeTowerScroll::Step() {
    FrontendWireframeCameraController* camera = targetCamera.get();
    FrontendWireframeTower* tower = camera ? camera->tower.get() : nullptr;
    if (tower && tower->RequestFloorChange(scrollAmount)) PlayScrollAudio();
    SendReleased();
}

// Sent after each step as well as on release, so a state machine that listens for it sees several
// events during one long press.
void FrontendWireframeTowerScroll::SendReleased() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("FloorChangeButtonReleased");
}

// Counts the pause down while the button is held. The pause is set afresh rather than added to
// what is left, so a long frame gives one step, not a burst: with 0.1 left and a frame of 0.5, one
// step follows and the next waits the full persistent pause.
void FrontendWireframeTowerScroll::on_update() {
    if (!isScrolling) return;
    scrollDurationPool -= world().engine().clock().delta();
    if (scrollDurationPool > 0) return;
    scrollDurationPool = persistentPauseScrollDuration;
    Step();
}

void FrontendWireframeTowerScroll::SetupControl(FrontendWireframeCameraController* camera) {
    targetCamera = eng::Ref<FrontendWireframeCameraController>(camera);
}

void FrontendWireframeTowerScroll::RegisterVisibilityController(FrontendWireframeTowerScrollVisibility* controller) {
    visibilityController = eng::Ref<FrontendWireframeTowerScrollVisibility>(controller);
}

// Goes through the controller, which then asks this button for GetDesiredVisibility. Before a
// controller has registered nothing happens; its on_start sets each button itself and so makes up
// for earlier requests.
void FrontendWireframeTowerScroll::SetVisibility() {
    if (FrontendWireframeTowerScrollVisibility* controller = visibilityController.get())
        controller->SetVisibility(this);
}

// False without a camera or tower, so a button that is not yet wired up is switched off. Otherwise
// the tower decides: on floor 9 of 10, counted from 0, an amount of 1 gives false and -1 gives
// true.
bool FrontendWireframeTowerScroll::GetDesiredVisibility() const {
    const FrontendWireframeCameraController* camera = targetCamera.get();
    const FrontendWireframeTower* tower = camera ? camera->tower.get() : nullptr;
    if (!tower) return false;
    return tower->CanRequestFloorChange(scrollAmount);
}

// Called after the move, so the clip tells whether the floor just reached is unlocked, not the one
// left behind. Without a tower the locked clip is chosen.
void FrontendWireframeTowerScroll::PlayScrollAudio() {
    const FrontendWireframeCameraController* camera = targetCamera.get();
    const FrontendWireframeTower* tower = camera ? camera->tower.get() : nullptr;
    const bool unlocked = tower && tower->IsSelectedFloorUnlocked();
    eng::ui::play_sound(unlocked ? scrollUnlockedClip.get() : scrollLockedClip.get(), audioVolume, audioPitch);
}

void FrontendWireframeTowerScroll::describe(eng::TypeBuilder<FrontendWireframeTowerScroll>& b) {
    b.field("scrollAmount", &FrontendWireframeTowerScroll::scrollAmount)
        .field("targetCamera", &FrontendWireframeTowerScroll::targetCamera)
        .field("initialPauseScrollDuration", &FrontendWireframeTowerScroll::initialPauseScrollDuration)
        .field("persistentPauseScrollDuration", &FrontendWireframeTowerScroll::persistentPauseScrollDuration)
        .field("scrollUnlockedClip", &FrontendWireframeTowerScroll::scrollUnlockedClip)
        .field("scrollLockedClip", &FrontendWireframeTowerScroll::scrollLockedClip)
        .field("audioVolume", &FrontendWireframeTowerScroll::audioVolume)
        .field("audioPitch", &FrontendWireframeTowerScroll::audioPitch)
        .field("visibilityController", &FrontendWireframeTowerScroll::visibilityController)
        .field("fsm", &FrontendWireframeTowerScroll::fsm)
        .method("OnPress", &FrontendWireframeTowerScroll::OnPress)
        .method("OnClick", &FrontendWireframeTowerScroll::OnClick);
}

// ---- Visibility ------------------------------------------------------------------------------

void FrontendWireframeTowerScrollVisibility::on_start() {
    // Registration comes first so that later SetVisibility calls from a button find this
    // controller; empty entries in the list are skipped.
    for (const auto& ref : scrollButtons)
        if (FrontendWireframeTowerScroll* button = ref.get()) {
            button->RegisterVisibilityController(this);
            SetVisibility(button);
        }
}

// Floors may have changed while this object was off, so the buttons are brought up to date again.
void FrontendWireframeTowerScrollVisibility::on_enable() { SetAllVisibility(); }

void FrontendWireframeTowerScrollVisibility::SetAllVisibility() {
    for (const auto& ref : scrollButtons)
        if (FrontendWireframeTowerScroll* button = ref.get()) SetVisibility(button);
}

// Enables or disables the button component only; the object itself stays active. An object without
// that component is left alone.
void FrontendWireframeTowerScrollVisibility::SetVisibility(FrontendWireframeTowerScroll* button) {
    if (!button) return;
    eng::ui::Button* toolkit = button->object().get<eng::ui::Button>();
    if (!toolkit) return;
    const bool desired = button->GetDesiredVisibility();
    // Set only on a real change, because this runs after each floor request and would otherwise
    // set the same state again and again.
    if (toolkit->is_enabled() != desired) toolkit->set_is_enabled(desired);
}

void FrontendWireframeTowerScrollVisibility::describe(eng::TypeBuilder<FrontendWireframeTowerScrollVisibility>& b) {
    b.field("scrollButtons", &FrontendWireframeTowerScrollVisibility::scrollButtons);
}

}  // namespace qs

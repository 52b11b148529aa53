/*
 * Polls the keys on each update and turns a press into state machine events. One detector switches
 * its own object's machine between "Paused" and "Resume", the other broadcasts a back event. Both
 * look up their machine at creation and send nothing without one.
 */
#include "core/keycode_detectors.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

constexpr std::string_view BackKey = "escape";
constexpr std::string_view MenuKey = "menu";

}  // namespace

void PauseMenuKeycodeDetector::on_create() { fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>()); }

bool PauseMenuKeycodeDetector::CanPause() {
    return !CinematicMode::Instance().IsActive() && eng::Engine::current().clock().time_scale() != 0;
}

void PauseMenuKeycodeDetector::on_update() {
    const eng::Input& input = world().engine().input();
    if (!input.any_key_pressed()) return;
    if (!input.key_pressed(BackKey) && !input.key_pressed(MenuKey)) return;
    eng::fsm::Fsm* machine = fsm.get();
    if (!machine) return;
    // Resuming is tried first and skips CanPause, which refuses at a time scale of zero; otherwise
    // a frozen level could not be resumed by key.
    LevelManager* level = LevelManager::InstanceIfExists();
    if (level && level->PauseTimeinLevel())
        machine->send_event("Resume");
    else if (CanPause())
        machine->send_event("Paused");
}

// The level is not asked here, so a return to the foreground can send "Paused" but never "Resume".
void PauseMenuKeycodeDetector::on_pause(bool paused) {
    if (paused) return;
    if (eng::fsm::Fsm* machine = fsm.get(); machine && CanPause()) machine->send_event("Paused");
}

void PauseMenuKeycodeDetector::describe(eng::TypeBuilder<PauseMenuKeycodeDetector>& b) {
    b.field("fsm", &PauseMenuKeycodeDetector::fsm);
}

void SmartBackKeycodeDetector::on_create() { fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>()); }

void SmartBackKeycodeDetector::on_update() {
    const eng::Input& input = world().engine().input();
    // The machine only gates the broadcast and is not its sole receiver.
    if (!input.any_key_pressed() || !fsm.get() || !input.key_pressed(BackKey)) return;
    eng::fsm::Fsm::broadcast(BackEvent);
}

void SmartBackKeycodeDetector::describe(eng::TypeBuilder<SmartBackKeycodeDetector>& b) {
    b.field("fsm", &SmartBackKeycodeDetector::fsm);
}

}  // namespace qs

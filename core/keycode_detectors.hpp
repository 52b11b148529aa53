#pragma once
// The phone's back and menu keys (escape and menu on this platform), turned into events of the
// visual state machine on the detector's own object.
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Back or menu opens the pause menu, or closes it while the level's time is paused. Coming back
// from the background opens it too.
class PauseMenuKeycodeDetector : public eng::Behaviour {
public:
    eng::Ref<eng::fsm::Fsm> fsm;  // the machine of its own object, found when created

    void on_create() override;
    void on_update() override;
    void on_pause(bool paused) override;

    static void describe(eng::TypeBuilder<PauseMenuKeycodeDetector>& b);

private:
    static bool CanPause();
};

// Back tells every visual state machine.
class SmartBackKeycodeDetector : public eng::Behaviour {
public:
    static constexpr std::string_view BackEvent = "Android_Back_Pressed";
    eng::Ref<eng::fsm::Fsm> fsm;

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<SmartBackKeycodeDetector>& b);
};

}  // namespace qs

#pragma once
// The tutorial over the enemy controller's arena: the player at x 0 with its input and a gun's
// weapon mode, a manager made with stage assets built in the test (on an object that wakes once
// they are set, as a template's would), a journal of the prompts the manager raises, and
// gameplay events sent over the bus. Frames are 1/64 s; the arena's scene is "Empty".
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/gameplay_event.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace eng::fsm {
class Fsm;
}

namespace qs {
class PlayerInput;
}

namespace tutorial_test {

using Stage = qs::TutorialStage;
using Swipe = qs::TutorialStage::TutorialSwipeType;
using TapSide = qs::TutorialStage::TutorialTapFacing;
using EventType = qs::GameplayEvent::Type;

// One step of a stage.
struct Step {
    EventType type = EventType::Tap;
    std::vector<Swipe> swipes;
    TapSide facing = TapSide::Right;
    int delay = 0;
};

// A stage in memory (its name is therefore "") bound to the arena's scene.
Stage* MakeStage(EventType start, std::vector<Step> steps, std::string scene = "Empty");

class TutorialArena {
public:
    explicit TutorialArena(std::map<std::string, std::string> extra = {});

    // Makes the manager over these stages, with a visual state machine beside it, and lists the
    // stages of the arena's scene as a finished load would.
    qs::TutorialManager* Make(std::vector<Stage*> stages);

    // Sends the event over the bus and runs the frame that delivers it.
    void Send(EventType type, std::any info = {});
    void Step(int frames = 1) { arena.Step(frames); }
    // Frames until this much more real time has passed.
    void RunFor(double seconds);
    double Now() const;
    float Scale() const;
    // Times the manager's machine heard the event.
    int FsmHeard(const std::string& event) const;
    // Objects made from the effect template "TapFx".
    std::vector<eng::Object*> Effects() const;
    // The "TutorialState" text.
    std::string Saved() const;

    controller_test::Arena arena;
    eng::Sim& sim;
    qs::TutorialManager* manager = nullptr;
    eng::fsm::Fsm* fsm = nullptr;
    qs::PlayerInput* input = nullptr;
    // "swipe 3", "tap 0", "finish", "hide", "barricade", "gun", "pickup", in order.
    std::vector<std::string> heard;
    // Gameplay events the bus delivered, by type.
    std::vector<qs::GameplayEventPtr> delivered;
    int attacksStarted = 0;
};

}  // namespace tutorial_test

#pragma once
// A state-machine action that hands an authored scene-object action to the action runner, so a
// screen's or a level's machine can start the same effects the designers schedule elsewhere.
#include "engine/content/asset.hpp"
#include "engine/fsm/fsm.hpp"

namespace qs {

// On entering its state, schedules `action` at once on the ActionController of `target` (made
// when missing), with the target as the context, and finishes without waiting for it. A
// reference to anything but a scene-object action counts as absent and runs nothing.
class RunGameObjectAction : public eng::fsm::Action {
public:
    eng::AssetRef<eng::Asset> action;
    eng::fsm::Target target;

    void on_enter() override;
    static void describe(eng::TypeBuilder<RunGameObjectAction>& b);
};

}  // namespace qs

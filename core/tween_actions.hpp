#pragma once
// State-machine actions that start the tweens of a list of targets: PlayTween waits for them,
// sends "TweenFinished" to its machine once the last one finishes and can switch targets off
// after a direction; FireAndForgetTween starts them and finishes at once.
#include <memory>
#include <vector>

#include "engine/fsm/fsm.hpp"
#include "engine/ui/tween.hpp"

namespace qs {

class FireAndForgetTween : public eng::fsm::Action {
public:
    std::vector<eng::fsm::Target> TweenTargets;
    int tweenGroup = 0;
    eng::ui::Direction playDirection = eng::ui::Direction::Forward;
    bool resetOnPlay = false;
    bool resetIfDisabled = false;
    eng::ui::EnableCondition ifDisabledOnPlay = eng::ui::EnableCondition::DoNothing;
    bool includeChildren = false;
    std::string trigger;  // not read

    void on_enter() override;
    static void describe(eng::TypeBuilder<FireAndForgetTween>& b);

protected:
    // Starts the tweens of the group on every target; returns how many run. With callback set,
    // each started tween calls it once when it finishes.
    int Start(const eng::Delegate<void()>* callback, eng::ui::DisableCondition disable, bool& skipped);
    // The resolved targets and, per target, the tweens on the target itself. Handles, as a
    // target may be destroyed while the action waits on its tweens.
    std::vector<eng::Ref<eng::Object>> targets_;
    std::vector<std::vector<eng::Ref<eng::ui::Tween>>> own_;
    std::vector<eng::Ref<eng::ui::Tween>> started_;
};

class PlayTween : public FireAndForgetTween {
public:
    eng::ui::DisableCondition disableWhenFinished = eng::ui::DisableCondition::DoNotDisable;

    PlayTween();
    ~PlayTween() override;

    void on_enter() override;
    void on_update() override;
    void on_exit() override;
    static void describe(eng::TypeBuilder<PlayTween>& b);

private:
    struct Link {
        PlayTween* self = nullptr;
    };
    void OnTweenFinished();
    void DisableFinishedTargets();
    void Detach();

    int running_ = 0;
    std::shared_ptr<Link> link_;
    eng::Delegate<void()> callback_;
};

void register_tween_action_types();

}  // namespace qs

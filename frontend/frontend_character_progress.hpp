#pragma once
// The player's experience level: a label with the level number and a filled bar with the
// fraction of the way to the next level. The bar animates every change; on a level gained it
// fills up, tells its listener and state machines that it is full, then empties and fills
// again to the new fraction. Both poll the profile every frame.
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class CustomisationPlayer;
class FrontendRewardMediator;

// "LvL " and the level, on the label of its object, written only when the level changes.
class FrontendCharacterLevelValue : public eng::Behaviour {
public:
    eng::Ref<CustomisationPlayer> playerInstance;
    int currentPlayerLevel = -1;  // so the first frame writes

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendCharacterLevelValue>& b);
};

class FrontendCharacterProgressBar : public eng::Behaviour {
public:
    static constexpr const char* FillFinishEvent = "OnXPFillFinish";
    using OnFillFinishDel = eng::Delegate<void()>;

    eng::Ref<CustomisationPlayer> playerInstance;
    float targetPPP = 0;
    float sourcePPP = 0;
    float timeToTransition = 0.2f;  // seconds of one animation, scaled time
    float currentTime = 0;
    bool goToZeroAtEnd = false;
    bool transitionThroughZero = false;
    float realTargetPPP = 0;
    eng::Ref<eng::ui::Sprite> myFilledSprite;
    eng::Ref<FrontendRewardMediator> myMediator;
    // Called when an ordinary change starts and when a wrapping one is full.
    OnFillFinishDel OnFillFinish;
    std::vector<eng::Ref<eng::fsm::Fsm>> fsmsToInform;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendCharacterProgressBar>& b);

private:
    void SetFill(float fill);
    void NotifyFull();
};

}  // namespace qs

#pragma once
// The small banner that shows one challenge's progress, a record inside a HUD notifier: it
// slides in and out on its position tween, stays up WaitDelay seconds of real time (the
// notifier counts them from finishedTime), and its title is the challenge's description in
// capitals.
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class HUDProgressBar;

struct ChallengeTweener {
    eng::Ref<eng::ui::Tween> tweener;
    float WaitDelay = 0;
    std::shared_ptr<Challenge> challenge;
    float finishedTime = 0;  // real time of the last toggle or tween end
    bool onScreen = false;
    eng::Ref<HUDProgressBar> progressBar;
    eng::Ref<eng::ui::Label> titleLabel;

    // Shows the banner and slides it in unless it is up already; either way its wait starts
    // again and the title is refreshed.
    void TryToggleIn();
    void TryToggleOut();
    // The tween's end: a banner that has slid out is hidden and forgets its challenge.
    void Trigger();
    void Trigger(eng::ui::Tween*) { Trigger(); }
    void SetChallenge(std::shared_ptr<Challenge> c);
    void SetTitleText();
    void RefreshDisplay() { SetTitleText(); }

    static void describe(eng::TypeBuilder<ChallengeTweener>& b);

private:
    static float RealNow();
};

}  // namespace qs

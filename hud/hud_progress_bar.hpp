#pragma once
// The bars that show one challenge's progress: a filled sprite and a label of successes made
// over successes required, or of seconds survived over the time limit. The challenge bar follows
// a slot of the rolling set through its swaps; the objective bar keeps its challenge when handed
// none.
#include <memory>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class ChallengeMgr;

class HUDProgressBar : public eng::Behaviour {
public:
    std::shared_ptr<Challenge> myChallenge;
    eng::Ref<eng::ui::Label> progressLabel;
    eng::Ref<eng::ui::Sprite> progressBar;

    virtual void SetChallenge(std::shared_ptr<Challenge> challenge);
    void RefreshDisplay();
    void SetBarFillWidth();
    void SetLabelText();

    // 0 to 1. A goal of nothing (no successes required, no time limit) is full once completed
    // and empty before, rather than a division by zero.
    static float FillOf(const Challenge* challenge);
    static std::string LabelOf(const Challenge* challenge);

    static void describe(eng::TypeBuilder<HUDProgressBar>& b);
};

class HUDObjectiveProgressBar : public HUDProgressBar {
public:
    void SetChallenge(std::shared_ptr<Challenge> challenge) override;
    void OnChallengeUpdate(std::shared_ptr<Challenge> challenge);

    static void describe(eng::TypeBuilder<HUDObjectiveProgressBar>& b);
};

class HUDChallengeProgressBar : public HUDProgressBar {
public:
    void Init();
    void OnChallengeUpdate(std::shared_ptr<Challenge> challenge);
    void OnChallengeSwap(std::shared_ptr<Challenge> newChallenge, std::string oldReference);
    void Destroy();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDChallengeProgressBar>& b);

private:
    eng::Ref<ChallengeMgr> subscribedTo_;
};

}  // namespace qs

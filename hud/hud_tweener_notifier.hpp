#pragma once
// The pop-up banners of challenges and objectives. A notifier holds a few banners; a challenge
// that progresses takes the banner already showing it, else the first free one, and a banner
// slides out WaitDelay real seconds after it last changed, so they run at time scale 0 too.
// With every banner busy the news is dropped.
#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "goals/challenge_tweener.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class ChallengeMgr;
class ObjectiveManager;

class TweenerNotifier : public eng::Behaviour {
public:
    std::vector<ChallengeTweener> tweeners;
    eng::AssetRef<eng::AudioClip> UpdateAudio;
    eng::AssetRef<eng::AudioClip> CompleteAudio;

    bool IsChallengeOnScreen(const Challenge* challenge) const;
    void ToggleFirstTweener(std::shared_ptr<Challenge> challenge);

    void on_update() override;

    static void describe(eng::TypeBuilder<TweenerNotifier>& b);

protected:
    // Each banner's position tween ends in the banner's Trigger.
    void ListenToTweenEnds(bool on);
};

class HUDChallengeNotifier : public TweenerNotifier {
public:
    void OnChallengeComplete(std::shared_ptr<Challenge> challenge);
    void OnChallengePartialComplete(std::shared_ptr<Challenge> challenge);
    void OnChallengeFail(std::shared_ptr<Challenge>) {}
    void OnChallengeMiss(std::shared_ptr<Challenge>) {}

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDChallengeNotifier>& b);

private:
    eng::Ref<ChallengeMgr> subscribedTo_;
};

class HUDObjectiveNotifier : public TweenerNotifier {
public:
    void OnObjectiveUpdate(std::shared_ptr<Challenge> challenge);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDObjectiveNotifier>& b);

private:
    eng::Ref<ObjectiveManager> subscribedTo_;
};

}  // namespace qs

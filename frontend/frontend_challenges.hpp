#pragma once
// The front end's side of the rolling challenge set: the mediator that pays a completed
// challenge's claim and has the set refilled, the badge counting the claims waiting, the button
// asking for challenge mode, and two label holders of older challenge panels.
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
class CustomisationPlayer;

class FrontendChallengeMediator : public eng::Behaviour {
public:
    eng::Ref<CustomisationPlayer> player;

    // Claims a completed, unclaimed challenge with the challenge manager, pays it and refills the
    // set; false, and nothing paid, otherwise.
    bool RequestClaimChallenge(const std::shared_ptr<Challenge>& challenge);
    // Cash and gold rewards are paid here; the other kinds pay nothing.
    void AwardChallengeMoney(const Challenge& challenge);

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendChallengeMediator>& b);
};

// Shows how many completed challenges wait to be claimed, and its object only while some do,
// also when another script hid it during the frame.
class FrontendChallengeNotification : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> NotificationLabel;
    eng::Ref<eng::Object> NotificationObject;
    bool desiredActiveFlag = false;

    void Refresh();

    void on_start() override;
    void on_enable() override;
    void on_late_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendChallengeNotification>& b);

private:
    void OnChallengeSwap(std::shared_ptr<Challenge> newChallenge, std::string oldReference);
    void OnChallengeComplete(std::shared_ptr<Challenge> challenge);
    static int WaitingClaims();

    eng::Ref<ChallengeMgr> subscribedTo_;
};

class FrontendChallengeModeRequestButton : public eng::Behaviour {
public:
    bool PlaceBet = false;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendChallengeModeRequestButton>& b);
};

class FrontendBusChallengePopulator : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> descriptionLabel;
    eng::Ref<eng::ui::Label> rewardLabel;

    static void describe(eng::TypeBuilder<FrontendBusChallengePopulator>& b);
};

class FrontendBoatChallengePopulator : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> easyDescription;
    eng::Ref<eng::ui::Label> easyTimeBonus;
    eng::Ref<eng::ui::Label> easyRewardAmount;
    eng::Ref<eng::ui::Label> mediumDescription;
    eng::Ref<eng::ui::Label> mediumTimeBonus;
    eng::Ref<eng::ui::Label> mediumRewardAmount;
    eng::Ref<eng::ui::Label> hardDescription;
    eng::Ref<eng::ui::Label> hardTimeBonus;
    eng::Ref<eng::ui::Label> hardRewardAmount;

    // "[FFFFFF]{[-][D8D4D5]500" for 500.
    static std::string FormatMoney(int amount);
    // "+30s" for 30.
    static std::string FormatTime(int amount);

    static void describe(eng::TypeBuilder<FrontendBoatChallengePopulator>& b);
};

}  // namespace qs

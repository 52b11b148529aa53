#pragma once
// The front-end buttons that reach the social network and the phone: sign in and out, invite
// friends, share stories or taunt a friend, open a web page in the game's language, and the
// buttons whose platform service this build lacks. The network work is the social proxies'; these
// choose the request and the texts, and tell their state machine how it went.
#include <functional>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class FrontendFacebookSignInButton : public eng::Behaviour {
public:
    static constexpr const char* LoginSuccessEvent = "Facebook_Login_Success";
    static constexpr const char* LoginErrorEvent = "Facebook_Login_Error";
    static constexpr const char* LogoutSuccessEvent = "Facebook_Logout_Success";
    static constexpr const char* LogoutErrorEvent = "Facebook_Logout_Error";

    eng::Ref<eng::fsm::Fsm> fsm;
    float EditorSleepTime = 0;  // designer data, not read

    // The login history's flags (false without a history). Writing the first does nothing;
    // writing the second true marks the incentive awarded, false does nothing.
    bool HasEverLoggedInToFacebook() const;
    void SetHasEverLoggedInToFacebook(bool) {}
    bool HasBeenAwardedFacebookIncentive() const;
    void SetHasBeenAwardedFacebookIncentive(bool awarded);

    // Nothing while logged in. Otherwise a login, then the publish permission: checked, and asked
    // for when missing; the sign-in succeeds whatever the permission's answer.
    void SignIn();
    void SignalLoginComplete(bool loginSuccess, bool withFullPublishPermissions);
    // The profile's "gender" goes to the analytics when the answer holds it.
    void GetUserProfileData();
    // Nothing while logged out.
    void SignOut();
    void SignalLogoutComplete(bool logoutSuccess);

    static void describe(eng::TypeBuilder<FrontendFacebookSignInButton>& b);

private:
    void SendFsmEvent(const char* event);
    void OnLoginAnswered(bool success);
};

class FrontendInviteFriendButton : public eng::Behaviour {
public:
    enum class InviteMode { Facebook = 0, Email = 1, Sms = 2 };

    InviteMode Mode = InviteMode::Facebook;

    // The e-mail and SMS buttons are enabled only while their composer is available; the
    // social network's is left as it is.
    void on_enable() override;
    void InviteViaFacebook();
    void InviteViaEmail();
    void InviteViaSms();

    static void describe(eng::TypeBuilder<FrontendInviteFriendButton>& b);
};

class FrontendShareButton : public eng::Behaviour {
public:
    static constexpr const char* ShareSuccessEvent = "Facebook_Share_Success";
    static constexpr const char* ShareFailureEvent = "Facebook_Share_Failure";

    eng::Ref<eng::fsm::Fsm> Fsm;
    float EditorSleepTime = 0;  // designer data, not read
    std::string Target;         // the friend to taunt

    void ShareComplete(bool success, const std::string& error);
    // The reward screen's card; without the reward mediator, a failure is reported and there is
    // none.
    const FrontendReportCard* GetReportCard();
    void ShareLevelUp();
    // A missing card reports failure here as well, so a missing mediator reports it twice.
    void ShareTowerComplete();
    void ShareDistrictComplete();
    // Nothing without a target.
    void ShareTaunt();

    static void describe(eng::TypeBuilder<FrontendShareButton>& b);

private:
    // Reports the answer to this button while it lives.
    std::function<void(bool, const std::string&)> ReportToMe();
};

// Its screenshot and upload fields are designer data the press does not read.
class FrontendShareOnFacebookButton : public eng::Behaviour {
public:
    eng::Ref<eng::Object> screenshotCamera;
    eng::Ref<eng::Object> uploadTextfield;

    void OnClick() {}

    static void describe(eng::TypeBuilder<FrontendShareOnFacebookButton>& b);
};

// Opens the address for the current language, else the default. Every platform of this build
// reads the Android lists.
class FrontendOpenWebPage : public FrontendBehaviourWithDelay {
public:
    std::string DefaultURL_iOS;
    std::string DefaultURL_Android;
    std::string DefaultURL_Other;
    std::vector<LocalisedURL> LocalisedURLs_iOS;
    std::vector<LocalisedURL> LocalisedURLs_Android;
    std::vector<LocalisedURL> LocalisedURLs_Other;

    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendOpenWebPage>& b);
};

// The platform's game centre is absent: the button hides itself, and its clicks only wait.
class FrontendGameCenterButton : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;

    void OnClick() { delay.Set(); }
    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendGameCenterButton>& b);
};

// Asks the achievement manager to start the platform's game centre once its delay has fired.
// The delay is not reset after asking, so the request repeats every frame until the component
// is enabled again.
class FrontendInitialiseGameCenter : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;

    void OnClick() { delay.Set(); }
    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendInitialiseGameCenter>& b);

private:
    static void RequestGameCenter();
};

class FrontendIOSExitApp : public eng::Behaviour {
public:
    void OnClick() {}

    static void describe(eng::TypeBuilder<FrontendIOSExitApp>& b);
};

}  // namespace qs

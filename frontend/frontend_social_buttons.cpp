/*
 * Turns presses of the front end's buttons into requests to the social, invite, web and
 * game-centre services, and sends many of the answers back as state machine events. Signing in is
 * a chain of callbacks: login, permission check, a permission request when it is missing, then one
 * completion step that sends the event, records the login and submits analytics. Callbacks that
 * must return to a button hold an eng::Ref to it and test it when the answer arrives. The share
 * methods funnel their results through ShareComplete, whether the answer comes from the network or
 * a precondition failed. The game-centre classes share a pattern in which a click only sets a
 * delay and the frame update acts on it.
 */
#include "frontend/frontend_social_buttons.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/social_events.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "goals/achievement_manager.hpp"
#include "profile/customisation_player.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_login_history.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/invite_friend.hpp"
#include "social/network/open_graph.hpp"

namespace qs {

namespace {
// Builds a new one-element list on each call, so the check and the request in OnLoginAnswered name
// the same permission.
std::vector<std::string> SocialButtonsPublishPermission() { return {std::string(FacebookProxy::PublishPermission)}; }
}  // namespace

// ---- FrontendFacebookSignInButton ----

bool FrontendFacebookSignInButton::HasEverLoggedInToFacebook() const {
    return FacebookHistoryServiceLocator::HasEverLoggedInToFacebook();
}

bool FrontendFacebookSignInButton::HasBeenAwardedFacebookIncentive() const {
    return FacebookHistoryServiceLocator::HasBeenAwardedFacebookIncentive();
}

void FrontendFacebookSignInButton::SetHasBeenAwardedFacebookIncentive(bool awarded) {
    // The locator refuses to take an award back; a machine writing false here changes nothing.
    if (awarded) FacebookHistoryServiceLocator::SetHasBeenAwardedFacebookIncentive(true);
}

void FrontendFacebookSignInButton::SendFsmEvent(const char* event) {
    // A button without a live machine drops the event; the history, friend and analytics work
    // around it still runs.
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(event);
}

// The answers below reach the button only while it lives: one unloaded with its scene hears
// nothing more.
void FrontendFacebookSignInButton::SignIn() {
    // This return sends no event, so a machine waiting for a login result gets none when the
    // player is already logged in. The IsLoggedIn property lets it find out beforehand.
    if (FacebookProxy::IsLoggedIn()) return;
    eng::Ref<FrontendFacebookSignInButton> self(this);
    FacebookProxy::StartExplicitLogin([self](bool success, const std::string&) {
        if (FrontendFacebookSignInButton* button = self.get()) button->OnLoginAnswered(success);
    });
}

void FrontendFacebookSignInButton::OnLoginAnswered(bool success) {
    // A failed login ends the chain without touching permissions. It still goes through the
    // completion step, so the machine gets its error event and the analytics record the failure.
    if (!success) return SignalLoginComplete(false, false);
    eng::Ref<FrontendFacebookSignInButton> self(this);
    // The check comes first so that a player who granted the permission earlier reaches completion
    // without being asked again.
    FacebookProxy::StartSoftPermissionCheck(SocialButtonsPublishPermission(), [self](bool granted, const std::string&) {
        FrontendFacebookSignInButton* button = self.get();
        // If the button has gone by the time the check answers, the permission request is not
        // started either, and no completion runs.
        if (!button) return;
        if (granted) return button->SignalLoginComplete(true, true);
        // The login stands whatever the player answers here.
        FacebookProxy::StartRequestPermissions(SocialButtonsPublishPermission(),
                                               [self](bool nowGranted, const std::string&) {
                                                   // The login flag is true whatever nowGranted holds,
                                                   // so a refusal still produces LoginSuccessEvent.
                                                   if (FrontendFacebookSignInButton* b = self.get())
                                                       b->SignalLoginComplete(true, nowGranted);
                                               });
    });
}

// Each sign-in path that finds the button alive ends here once. The permission result is left
// unnamed because nothing here depends on it.
void FrontendFacebookSignInButton::SignalLoginComplete(bool loginSuccess, bool) {
    // The event goes out before the history is written. A machine that reacts at once and reads
    // HasEverLoggedInToFacebook may not see a first login yet.
    SendFsmEvent(loginSuccess ? LoginSuccessEvent : LoginErrorEvent);
    PlayerFacebookStateContainer* history = FacebookHistoryServiceLocator::GetFacebookStateContainer();
    // Only a success is recorded, and a missing history container skips the record without
    // stopping the analytics below.
    if (loginSuccess && history) history->LoggedIntoFacebook();
    AnalyticsSubmitter::Submit(FacebookLoginAnalyticsEvent::Current(loginSuccess));
    GetUserProfileData();
}

void FrontendFacebookSignInButton::GetUserProfileData() {
    // The callback captures nothing: it uses only its argument and a static submitter, so the
    // answer is still reported after the button is destroyed.
    FacebookProxy::StartGetProfileData(std::nullopt, {"gender"}, [](const nlohmann::json* fields) {
        if (!fields) return;
        auto gender = fields->find("gender");
        if (gender == fields->end()) return;
        // A JSON string is unwrapped first, because dump() would keep its quotation marks: the
        // value abc would be submitted as "abc" with the quotes. Any other type is sent as its
        // JSON text, so a number 1 becomes 1.
        AnalyticsSubmitter::SubmitFacebookGender(gender->is_string() ? gender->get<std::string>() : gender->dump());
    });
}

void FrontendFacebookSignInButton::SignOut() {
    // As in SignIn, a press that has nothing to do returns without an event.
    if (!FacebookProxy::IsLoggedIn()) return;
    eng::Ref<FrontendFacebookSignInButton> self(this);
    FacebookProxy::StartExplicitLogout([self](bool success, const std::string&) {
        if (FrontendFacebookSignInButton* button = self.get()) button->SignalLogoutComplete(success);
    });
}

void FrontendFacebookSignInButton::SignalLogoutComplete(bool logoutSuccess) {
    SendFsmEvent(logoutSuccess ? LogoutSuccessEvent : LogoutErrorEvent);
    // The friend tracker is logged out only after a successful logout. On failure the pointer is
    // null by choice, so the tracker keeps its state while the analytics below still record the
    // attempt.
    if (FriendTrackerProxy* friends = logoutSuccess ? FriendTrackerProxy::Instance() : nullptr) friends->Logout();
    AnalyticsSubmitter::Submit(FacebookLogoutAnalyticsEvent::Current(logoutSuccess));
}

void FrontendFacebookSignInButton::describe(eng::TypeBuilder<FrontendFacebookSignInButton>& b) {
    // HasEverLoggedInToFacebook is registered with its empty setter, so assigning it by name is
    // accepted and has no effect. IsLoggedIn has a getter only.
    b.field("fsm", &FrontendFacebookSignInButton::fsm)
        .field("EditorSleepTime", &FrontendFacebookSignInButton::EditorSleepTime)
        .property("HasEverLoggedInToFacebook", &FrontendFacebookSignInButton::HasEverLoggedInToFacebook,
                  &FrontendFacebookSignInButton::SetHasEverLoggedInToFacebook)
        .property("HasBeenAwardedFacebookIncentive", &FrontendFacebookSignInButton::HasBeenAwardedFacebookIncentive,
                  &FrontendFacebookSignInButton::SetHasBeenAwardedFacebookIncentive)
        // For its machine, to show the button that applies when the panel opens.
        .property("IsLoggedIn", [](const FrontendFacebookSignInButton&) { return FacebookProxy::IsLoggedIn(); })
        .method("SignIn", &FrontendFacebookSignInButton::SignIn)
        .method("SignOut", &FrontendFacebookSignInButton::SignOut)
        .method("GetUserProfileData", &FrontendFacebookSignInButton::GetUserProfileData);
}

// ---- FrontendInviteFriendButton ----

void FrontendInviteFriendButton::on_enable() {
    // Leaves before the service lookup, so a missing invite service cannot disable a button in
    // this mode.
    if (Mode == InviteMode::Facebook) return;
    InviteFriendProxy* invites = InviteFriendProxy::Instance();
    // A missing service counts as unavailable and disables the button. Availability is read only
    // here, so a change while the button is showing takes effect at the next enable.
    const bool available =
        invites && (Mode == InviteMode::Sms ? invites->IsSMSAvailable() : invites->IsEmailAvailable());
    if (eng::ui::Button* button = object().get<eng::ui::Button>()) button->set_is_enabled(available);
}

void FrontendInviteFriendButton::InviteViaFacebook() {
    // No recipient and no callback are passed, unlike in ShareTaunt, so this button does not learn
    // how the share ended.
    FacebookProxy::StartShareWithFriends(Localization::Localize("ShareWithFriend_Facebook_Title"),
                                         Localization::Localize("ShareWithFriend_Facebook_Message"));
}

void FrontendInviteFriendButton::InviteViaEmail() {
    // Without the service the press does nothing; on_enable normally has the button disabled in
    // that case.
    if (InviteFriendProxy* invites = InviteFriendProxy::Instance())
        invites->StartComposeEmail(Localization::Localize("ShareWithFriend_Email_Subject"),
                                   Localization::Localize("ShareWithFriend_Email_Body"), false);
}

void FrontendInviteFriendButton::InviteViaSms() {
    if (InviteFriendProxy* invites = InviteFriendProxy::Instance())
        invites->StartComposeSMS(Localization::Localize("ShareWithFriend_Sms_Message"));
}

void FrontendInviteFriendButton::describe(eng::TypeBuilder<FrontendInviteFriendButton>& b) {
    b.field("Mode", &FrontendInviteFriendButton::Mode)
        .method("InviteViaFacebook", &FrontendInviteFriendButton::InviteViaFacebook)
        .method("InviteViaEmail", &FrontendInviteFriendButton::InviteViaEmail)
        .method("InviteViaSms", &FrontendInviteFriendButton::InviteViaSms);
}

// ---- FrontendShareButton ----

void FrontendShareButton::ShareComplete(bool success, const std::string&) {
    // The error text stops here: the machine learns only whether the share succeeded.
    if (eng::fsm::Fsm* machine = Fsm.get()) machine->send_event(success ? ShareSuccessEvent : ShareFailureEvent);
}

// Makes the callback handed to the share requests. It owns its copy of the reference, so a service
// may keep it longer than the button lives; calling it then does nothing.
std::function<void(bool, const std::string&)> FrontendShareButton::ReportToMe() {
    eng::Ref<FrontendShareButton> self(this);
    return [self](bool success, const std::string& error) {
        if (FrontendShareButton* button = self.get()) button->ShareComplete(success, error);
    };
}

const FrontendReportCard* FrontendShareButton::GetReportCard() {
    const FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral();
    if (!mediator) {
        ShareComplete(false, "no reward screen");
        return nullptr;
    }
    // The card belongs to the mediator. Callers read it straight away and do not store the
    // pointer, which must not outlive the mediator.
    return &mediator->GetReportCard();
}

void FrontendShareButton::ShareLevelUp() {
    // Without a profile there is no level to share: a failure, rather than a story of level 0.
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!player) return ShareComplete(false, "no profile");
    OpenGraphLevel(player->GetCurrentLevel()).Reach(true, ReportToMe());
}

void FrontendShareButton::ShareTowerComplete() {
    const FrontendReportCard* card = GetReportCard();
    if (!card) return ShareComplete(false, "no report card");
    // Needs both numbers from the card, as a tower is named within its district; the district
    // story below passes the district alone.
    OpenGraphTower(card->district, card->tower).Complete(true, ReportToMe());
}

void FrontendShareButton::ShareDistrictComplete() {
    const FrontendReportCard* card = GetReportCard();
    if (!card) return ShareComplete(false, "no report card");
    OpenGraphDistrict(card->district).Complete(true, ReportToMe());
}

void FrontendShareButton::ShareTaunt() {
    // Returns without an event, unlike the failed preconditions of the other shares, so a machine
    // waiting on this one hears neither success nor failure.
    if (Target.empty()) return;
    FacebookProxy::StartShareWithFriends(Localization::Localize("FacebookStory_Title"),
                                         Localization::Localize("FacebookStory_Body"), {Target}, ReportToMe());
}

void FrontendShareButton::describe(eng::TypeBuilder<FrontendShareButton>& b) {
    b.field("Fsm", &FrontendShareButton::Fsm)
        .field("EditorSleepTime", &FrontendShareButton::EditorSleepTime)
        .field("Target", &FrontendShareButton::Target)
        .method("ShareLevelUp", &FrontendShareButton::ShareLevelUp)
        .method("ShareTowerComplete", &FrontendShareButton::ShareTowerComplete)
        .method("ShareDistrictComplete", &FrontendShareButton::ShareDistrictComplete)
        .method("ShareTaunt", &FrontendShareButton::ShareTaunt);
}

void FrontendShareOnFacebookButton::describe(eng::TypeBuilder<FrontendShareOnFacebookButton>& b) {
    b.field("screenshotCamera", &FrontendShareOnFacebookButton::screenshotCamera)
        .field("uploadTextfield", &FrontendShareOnFacebookButton::uploadTextfield)
        .method("OnClick", &FrontendShareOnFacebookButton::OnClick);
}

// ---- FrontendOpenWebPage ----

void FrontendOpenWebPage::Trigger() {
    // Without a Localization the language stays empty and the lookup still runs, so the default
    // address remains reachable. An entry found for the language wins over the default, and with
    // neither no page is opened.
    Localization* texts = Localization::instance();
    const std::string language = texts ? texts->currentLanguage() : std::string();
    if (const LocalisedURL* entry = LocalisedURL::ForLanguage(LocalisedURLs_Android, language))
        eng::platform().app.open_url(entry->URL);
    else if (!DefaultURL_Android.empty())
        eng::platform().app.open_url(DefaultURL_Android);
}

void FrontendOpenWebPage::describe(eng::TypeBuilder<FrontendOpenWebPage>& b) {
    b.base<FrontendBehaviourWithDelay>()
        .field("DefaultURL_iOS", &FrontendOpenWebPage::DefaultURL_iOS)
        .field("DefaultURL_Android", &FrontendOpenWebPage::DefaultURL_Android)
        .field("DefaultURL_Other", &FrontendOpenWebPage::DefaultURL_Other)
        .field("LocalisedURLs_iOS", &FrontendOpenWebPage::LocalisedURLs_iOS)
        .field("LocalisedURLs_Android", &FrontendOpenWebPage::LocalisedURLs_Android)
        .field("LocalisedURLs_Other", &FrontendOpenWebPage::LocalisedURLs_Other);
}

// ---- The game centre ----

void FrontendGameCenterButton::on_start() { object().set_active(false); }

void FrontendGameCenterButton::on_update() {
    // Clearing the fired delay is all that follows a click here; it leaves the trigger ready for
    // the next one.
    if (delay.IsTriggered()) delay.Reset();
}

void FrontendGameCenterButton::describe(eng::TypeBuilder<FrontendGameCenterButton>& b) {
    b.field("delay", &FrontendGameCenterButton::delay).method("OnClick", &FrontendGameCenterButton::OnClick);
}

void FrontendInitialiseGameCenter::RequestGameCenter() {
    // Needs no instance state, so both on_update and on_disable can call it. Without a manager the
    // request is dropped.
    if (AchievementManager* achievements = AchievementManager::Instance()) achievements->InitGameCenter();
}

void FrontendInitialiseGameCenter::on_enable() {
    // Discards a delay left set from before, so an old click cannot cause a request after the
    // component is enabled again.
    if (delay.IsSet()) delay.Reset();
}

void FrontendInitialiseGameCenter::on_update() {
    if (delay.IsTriggered()) RequestGameCenter();
}

void FrontendInitialiseGameCenter::on_disable() {
    // Updates stop once the component is disabled, so a click whose delay is still set is honoured
    // now instead of being lost. The delay itself stays set until on_enable clears it.
    if (delay.IsSet()) RequestGameCenter();
}

void FrontendInitialiseGameCenter::describe(eng::TypeBuilder<FrontendInitialiseGameCenter>& b) {
    b.field("delay", &FrontendInitialiseGameCenter::delay).method("OnClick", &FrontendInitialiseGameCenter::OnClick);
}

void FrontendIOSExitApp::describe(eng::TypeBuilder<FrontendIOSExitApp>& b) {
    b.method("OnClick", &FrontendIOSExitApp::OnClick);
}

}  // namespace qs

// The social and platform buttons against the fake social SDK and composer: signing in and out,
// the profile's gender, invites, shares and taunts, web pages and the game-centre buttons.
#include "frontend/frontend_social_buttons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/social_events.hpp"
#include "engine/content/asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "goals/achievement_manager.hpp"
#include "profile/customisation_player.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_login_history.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/progress_fixture.hpp"
#include "tests/social/open_graph_fixture.hpp"

namespace {

using qs::FrontendFacebookSignInButton;
using qs::FrontendShareButton;
using Status = eng::SocialStatus;

// Runs the buttons' own methods in a simulated world and compares what they leave behind with
// literal expectations. SocialSim builds that world: a login history, a listening state machine,
// an English text table, an analytics session, and the sign-in and share buttons. A test scripts
// the fake SDK's replies first, calls a button method, then lets frames pass so that queued work
// and answers get through. Results are read back from three records: the machine's events, the
// SDK's calls and the submitted analytics. Login state and gender are reached through classes
// rather than objects, so the tests set them explicitly.
constexpr const char* kSocialGranted = R"({"data":[{"publish_actions":1}]})";

// The six outcomes a button can send to the machine here. An event left out of this list would
// have no transition in the listening machine, so a new outcome has to be added here as well.
const char* const kSocialEvents[] = {
    FrontendFacebookSignInButton::LoginSuccessEvent,  FrontendFacebookSignInButton::LoginErrorEvent,
    FrontendFacebookSignInButton::LogoutSuccessEvent, FrontendFacebookSignInButton::LogoutErrorEvent,
    FrontendShareButton::ShareSuccessEvent,           FrontendShareButton::ShareFailureEvent};

// Shared fixture, built afresh for each test and for each row of the table-driven ones, so that
// calls, events and scripted answers don't run from one case into the next.
struct SocialSim {
    // The order matters: the simulation must exist before the analytics session and the world's
    // objects, and the machine before the buttons that are given a reference to it. The closing
    // step runs one frame, so a test starts with components that have already been through an
    // update.
    SocialSim() {
        sim = progress_test::start();
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(*sim);
        eng::World& w = world();
        // The login history the shipped host carries, which the sign-in button records into.
        eng::Object* history = w.create_object("History");
        history->add<qs::PlayerFacebookStateContainer>();
        history->add<qs::FacebookHistoryServiceLocator>();
        machine = w.create_object("Listener")->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        machine->add_state("Told");
        // Global transitions are taken from whichever state the machine is in, so a second event
        // is still accepted once the first has moved it to Told.
        for (const char* event : kSocialEvents) machine->add_global(event, "Told");
        // Named as its language, so the table is English's.
        eng::AssetAccess::stamp(english, eng::type_of<eng::TextAsset>(), "English");
        english.text =
            "ShareWithFriend_Facebook_Title = Fight with me\nShareWithFriend_Facebook_Message = Come and play\n"
            "ShareWithFriend_Email_Subject = A game\nShareWithFriend_Email_Body = Try it\n"
            "ShareWithFriend_Sms_Message = Try it now\n"
            "FacebookStory_Title = Beat that\nFacebookStory_Body = I did better\n";
        w.create_object("Texts")->add<qs::Localization>()->Load(english);
        signIn = w.create_object("SignIn")->add<FrontendFacebookSignInButton>();
        signIn->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        share = w.create_object("Share")->add<FrontendShareButton>();
        share->Fsm = eng::Ref<eng::fsm::Fsm>(machine);
        // The flag belongs to the class, not to an object in this world, so it is put into a known
        // state here. A test that wants to begin logged in must set it after constructing the
        // fixture.
        qs::FacebookProxy::LoggedIn() = false;
        sim->step();
    }
    eng::World& world() { return sim->world(); }
    eng::FakeSocialSdk& social() { return sim->fakes().social; }
    // Runs frames so every queued job runs and every answer of the SDK arrives.
    void Answer() { sim->steps(12); }
    // The machine's events, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> seen;
        // A match at position 0 picks out the event lines of the history, and substr(6) drops the
        // prefix: "event:Facebook_Login_Error" gives "Facebook_Login_Error".
        for (const std::string& line : machine->history())
            if (line.rfind("event:", 0) == 0) seen.push_back(line.substr(6));
        return seen;
    }
    // The SDK's calls as "kind detail", its start-up aside.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        // The separating space is added even when the detail is empty, which is why the install
        // notice is expected as "install " with a trailing space.
        for (const eng::FakeSocialSdk::Call& c : social().calls())
            if (c.kind != "init" && c.kind != "link") calls.push_back(c.kind + " " + c.detail);
        return calls;
    }
    // Returns copies in submission order, so a test can check both how many events of that name
    // were sent and what each carried.
    std::vector<qs::RecordedAnalyticsEvent> Submitted(std::string_view name) const {
        std::vector<qs::RecordedAnalyticsEvent> found;
        for (const qs::RecordedAnalyticsEvent& e : session->Named())
            if (e.name == name) found.push_back(e);
        return found;
    }
    // Signs in with the publish permission already granted.
    void SignInGranted() {
        // Both answers are scripted before the call, since the SDK is asked while Answer runs the
        // frames. It must start logged out: SignIn does nothing when the flag is already set. It
        // leaves one login success among the events, which callers have to allow for.
        social().script_login({eng::SocialResult{}});
        social().script_graph("/me/permissions", {eng::SocialResult{Status::Ok, {}, kSocialGranted, {}}});
        signIn->SignIn();
        Answer();
    }

    // The simulation is declared before the session built on it. Members are destroyed in reverse
    // order, so the session goes first, while its simulation still exists.
    std::unique_ptr<eng::Sim> sim;
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    eng::TextAsset english;
    eng::fsm::Fsm* machine = nullptr;
    FrontendFacebookSignInButton* signIn = nullptr;
    FrontendShareButton* share = nullptr;
};

// Gives the value of the first attribute with this id. The marker text keeps an absent attribute
// distinct from one that is present but empty.
std::string SocialAttributeOf(const qs::RecordedAnalyticsEvent& e, std::string_view id) {
    for (const auto& [key, value] : e.attributes)
        if (key == id) return value;
    return "(missing)";
}

// The reported outcome follows the first login alone. In the last row the basic login succeeds and
// the publish request is cancelled, yet the event is still a success and the player ends up logged
// in.
TEST(FrontendFacebookSignInButton, SignsInByLoginThenThePublishPermission) {
    const eng::SocialResult ok{};
    const eng::SocialResult cancelled{Status::Cancelled, "login cancelled", {}, {}};
    struct Row {
        const char* name;
        bool loggedIn;
        // Login answers in the order they are used: with {ok, cancelled} the first answers "login
        // basic_info" and the second "login publish_actions".
        std::vector<eng::SocialResult> logins;
        bool permissionGranted;
        std::vector<std::string> events;
        std::vector<std::string> calls;
        const char* analyticsSuccess;  // null: no event
    };
    const std::string profile = "graph /me?fields=gender";
    const Row rows[] = {
        {"already logged in", true, {ok}, true, {}, {}, nullptr},
        {"login cancelled",
         false,
         {cancelled},
         false,
         {"Facebook_Login_Error"},
         {"login basic_info"},  // logged out, the profile read fails without asking
         "False"},
        {"permission granted",
         false,
         {ok},
         true,
         {"Facebook_Login_Success"},
         // the first login asks for the install notice, queued before the profile read
         {"login basic_info", "graph /me/permissions", "install ", profile},
         "True"},
        {"permission refused after the request",
         false,
         {ok, cancelled},
         false,
         {"Facebook_Login_Success"},
         {"login basic_info", "graph /me/permissions", "login publish_actions", "install ", profile},
         "True"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SocialSim s;
        s.social().script_login(row.logins);
        if (row.permissionGranted)
            s.social().script_graph("/me/permissions", {eng::SocialResult{Status::Ok, {}, kSocialGranted, {}}});
        // Set after the fixture is built, because its constructor clears the flag.
        qs::FacebookProxy::LoggedIn() = row.loggedIn;
        s.signIn->SignIn();
        s.Answer();

        EXPECT_EQ(s.Events(), row.events);
        EXPECT_EQ(s.Calls(), row.calls);
        const std::vector<qs::RecordedAnalyticsEvent> logins = s.Submitted(qs::FacebookLoginAnalyticsEvent::EventName);
        // Stops the test here on a wrong count, so that logins[0] below is not read from an empty
        // list.
        ASSERT_EQ(logins.size(), row.analyticsSuccess ? 1u : 0u);
        if (row.analyticsSuccess) {
            EXPECT_EQ(SocialAttributeOf(logins[0], "action_successful"), row.analyticsSuccess);
            EXPECT_EQ(logins[0].attributes.size(), 5u);  // the session and the three cumulative times besides
        }
        // Derived from the events so that the history check follows from the row. For the row that
        // is already logged in this is false, while IsLoggedIn stays true through row.loggedIn.
        const bool recorded = row.events == std::vector<std::string>{"Facebook_Login_Success"};
        EXPECT_EQ(s.signIn->HasEverLoggedInToFacebook(), recorded);
        EXPECT_EQ(qs::FacebookProxy::IsLoggedIn(), row.loggedIn || recorded);
    }
}

// Setting false on a fresh history leaves the flag false, and once true has been set a later false
// is ignored, so the award can't be taken back through this setter.
TEST(FrontendFacebookSignInButton, TheIncentiveFlagIsOnlyEverSet) {
    SocialSim s;
    s.signIn->SetHasBeenAwardedFacebookIncentive(false);
    EXPECT_FALSE(s.signIn->HasBeenAwardedFacebookIncentive());
    s.signIn->SetHasBeenAwardedFacebookIncentive(true);
    s.signIn->SetHasBeenAwardedFacebookIncentive(false);
    EXPECT_TRUE(s.signIn->HasBeenAwardedFacebookIncentive());
}

// Case is ignored in the value, and a value such as "other" counts as Unknown. A reply without the
// key, one that is not an object, and one that is not JSON each leave the earlier gender alone.
TEST(FrontendFacebookSignInButton, TheProfilesGenderReachesTheAnalytics) {
    using Gender = qs::AnalyticsSubmitter::EFacebookGender;
    struct Row {
        const char* reply;
        Gender gender;
    };
    // Male beforehand, so a reply that submits nothing shows as Male.
    for (const Row& row : {Row{R"({"gender":"female"})", Gender::Female}, Row{R"({"gender":"FEMALE"})", Gender::Female},
                           Row{R"({"gender":"other"})", Gender::Unknown}, Row{R"({"name":"Jo"})", Gender::Male},
                           Row{R"(["gender"])", Gender::Male}, Row{"not json", Gender::Male}}) {
        SCOPED_TRACE(row.reply);
        SocialSim s;
        s.SignInGranted();
        // Has to come after the sign-in, which reads the profile itself and could otherwise change
        // the starting value.
        qs::AnalyticsSubmitter::FacebookGender() = Gender::Male;
        s.social().script_graph("/me?fields=gender", {eng::SocialResult{Status::Ok, {}, row.reply, {}}});
        s.signIn->GetUserProfileData();
        s.Answer();
        EXPECT_EQ(qs::AnalyticsSubmitter::FacebookGender(), row.gender);
    }
}

TEST(FrontendFacebookSignInButton, SignOutLogsTheFriendsHubOutAndReportsIt) {
    SocialSim s;
    s.signIn->SignOut();  // logged out: nothing
    s.Answer();
    EXPECT_TRUE(s.Calls().empty());

    s.SignInGranted();
    qs::FriendTrackerProxy* friends = qs::FriendTrackerProxy::Instance();
    // Puts an entry in the hub's list, so that finding it empty after the sign-out shows it was
    // cleared and not merely never filled.
    friends->friendList.push_back(std::make_shared<qs::FriendProgressItem>("7", "fb", "Sam"));
    s.signIn->SignOut();
    s.Answer();
    // The full list also shows that the first SignOut, made while logged out, sent no event.
    EXPECT_EQ(s.Events(), (std::vector<std::string>{"Facebook_Login_Success", "Facebook_Logout_Success"}));
    EXPECT_EQ(s.social().calls().back().kind, "logout");
    EXPECT_FALSE(s.social().logged_in());
    EXPECT_FALSE(qs::FacebookProxy::IsLoggedIn());
    EXPECT_TRUE(friends->friendList.empty());
    const std::vector<qs::RecordedAnalyticsEvent> logouts = s.Submitted(qs::FacebookLogoutAnalyticsEvent::EventName);
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(SocialAttributeOf(logouts[0], "action_successful"), "True");
    EXPECT_EQ(SocialAttributeOf(logouts[0], "cumulative_endlessmode_time"), "0");
}

// Availability is read when the object is switched on, so each button is built inactive, given its
// mode and only then activated. Facebook doesn't depend on the composer and is enabled from the
// start.
TEST(FrontendInviteFriendButton, ComposersAreOfferedOnlyWhenAvailableAndInvitesCarryTheTexts) {
    using Mode = qs::FrontendInviteFriendButton::InviteMode;
    SocialSim s;
    std::vector<std::pair<Mode, bool>> expected = {{Mode::Facebook, true}, {Mode::Email, false}, {Mode::Sms, false}};
    std::vector<qs::FrontendInviteFriendButton*> buttons;
    for (const auto& [mode, enabled] : expected) {
        eng::Object* o = s.world().create_object("Invite");
        o->set_active(false);  // the composers are asked when it is switched on
        o->add<eng::ui::Button>();
        auto* invite = o->add<qs::FrontendInviteFriendButton>();
        invite->Mode = mode;
        o->set_active(true);
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(o->get<eng::ui::Button>()->is_enabled(), enabled);
        buttons.push_back(invite);
    }

    s.SignInGranted();
    buttons[0]->InviteViaFacebook();
    s.Answer();
    // The two texts are joined by "|". The empty "to=" means that no friend is named, unlike a
    // taunt's request.
    EXPECT_EQ(s.Calls().back(), "request Fight with me|Come and play to= data=");
    buttons[1]->InviteViaEmail();
    buttons[2]->InviteViaSms();
    eng::FakeComposer& composer = s.sim->fakes().composer;
    // The methods are called directly, past the disabled buttons. Email and SMS count one attempt
    // each, and the Facebook invite none.
    EXPECT_EQ(composer.attempts(), 2);  // reached, and refused by the composer
    EXPECT_TRUE(composer.mails().empty() && composer.sms_sent().empty());

    // A phone whose composers can send: the buttons come on when enabled again, and the
    // composers get the localised plain-text invite.
    composer.available = true;
    // Changing the composer's availability is not enough by itself: switching each object off and
    // on makes its button ask again.
    for (qs::FrontendInviteFriendButton* invite : buttons) {
        invite->object().set_active(false);
        invite->object().set_active(true);
        EXPECT_TRUE(invite->object().get<eng::ui::Button>()->is_enabled());
    }
    buttons[1]->InviteViaEmail();
    buttons[2]->InviteViaSms();
    ASSERT_EQ(composer.mails().size(), 1u);
    EXPECT_EQ(composer.mails()[0].to, "");
    EXPECT_EQ(composer.mails()[0].subject, "A game");
    EXPECT_EQ(composer.mails()[0].body, "Try it");
    EXPECT_FALSE(composer.mails()[0].html);
    ASSERT_EQ(composer.sms_sent().size(), 1u);
    EXPECT_EQ(composer.sms_sent()[0].body, "Try it now");
}

TEST(FrontendShareButton, StoriesAreSharedExplicitlyAndReportTheirOutcome) {
    SocialSim s;
    // Without the reward mediator there is no card, and the failure is reported twice.
    s.SignInGranted();
    // The sign-in has already sent events to the same machine, so later counts are taken relative
    // to this one.
    const size_t signInEvents = s.Events().size();
    s.share->ShareTowerComplete();
    s.Answer();
    EXPECT_EQ(s.Events().size(), signInEvents + 2);
    EXPECT_EQ(s.Events().back(), "Facebook_Share_Failure");
    EXPECT_TRUE(open_graph_test::Posts(s.social()).empty());

    auto* mediator = s.world().create_object(qs::FrontendRewardMediator::ObjectName)->add<qs::FrontendRewardMediator>();
    // District and tower differ, so swapped numbers would show: the post must carry
    // districtNumber=2&towerNumber=3.
    mediator->lastReport.district = 2;
    mediator->lastReport.tower = 3;
    // One at a time: a share's permission step drops a share still waiting behind it.
    s.share->ShareTowerComplete();
    s.Answer();
    s.share->ShareDistrictComplete();
    s.Answer();
    s.share->ShareLevelUp();
    s.Answer();
    // Read from the player rather than written out, so the expected address follows whatever level
    // the fixture starts with.
    const int level = qs::CustomisationPlayer::GetPersistentInstance()->GetCurrentLevel();
    const std::string og = " fb:explicitly_shared=true";
    const std::string site = "=https://www.quellstar.invalid/api/og?";
    EXPECT_EQ(
        open_graph_test::Posts(s.social()),
        (std::vector<std::string>{"/me/dadivudedaru:complete tower" + site + "districtNumber=2&towerNumber=3" + og,
                                  "/me/dadivudedaru:complete district" + site + "districtNumber=2" + og,
                                  "/me/dadivudedaru:reach level" + site + "level=" + std::to_string(level) + og}));
    // Each share reports once: its permission step is not reported, its post is.
    const std::vector<std::string> events = s.Events();
    // Two failures from the attempt without a mediator, plus one success for each of the three
    // later shares.
    EXPECT_EQ(events.size(), signInEvents + 2 + 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Facebook_Share_Success"), 3);
}

// With no target set, ShareTaunt makes no SDK call and sends no event, not even a failure.
TEST(FrontendShareButton, ATauntNeedsATargetAndRequestsThatFriend) {
    SocialSim s;
    s.SignInGranted();
    const size_t calls = s.social().calls().size();
    const size_t events = s.Events().size();
    s.share->ShareTaunt();
    s.Answer();
    EXPECT_EQ(s.social().calls().size(), calls);
    EXPECT_EQ(s.Events().size(), events);

    s.share->Target = "10000000007";
    s.share->ShareTaunt();
    s.Answer();
    EXPECT_EQ(s.Calls().back(), "request Beat that|I did better to=10000000007 data=");
    // Its two steps, the login (already made) and the dialog, report one success each.
    EXPECT_EQ(s.Events().size(), events + 2);
    EXPECT_EQ(s.Events().back(), "Facebook_Share_Success");
}

// The text table is English, so an English entry wins even when it is listed second. Without one
// the default is used, and an empty default opens nothing.
TEST(FrontendOpenWebPage, OpensTheLanguagesAddressElseTheDefault) {
    struct Row {
        const char* name;
        std::vector<qs::LocalisedURL> urls;
        std::string fallback;
        std::vector<std::string> opened;
    };
    const qs::LocalisedURL french{"French", "https://example.org/fr"};
    const qs::LocalisedURL english{"English", "https://example.org/en"};
    const Row rows[] = {
        {"the language's entry", {french, english}, "https://example.org/", {"https://example.org/en"}},
        {"the default", {french}, "https://example.org/", {"https://example.org/"}},
        {"neither", {french}, "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SocialSim s;
        auto* page = s.world().create_object("WebPage")->add<qs::FrontendOpenWebPage>();
        page->LocalisedURLs_Android = row.urls;
        page->DefaultURL_Android = row.fallback;
        // The other platforms' defaults get an address that no row expects, so choosing the wrong
        // field would fail the comparison.
        page->DefaultURL_Other = page->DefaultURL_iOS = "https://example.org/other";
        page->delay.time = 0.1f;
        s.sim->step();
        page->OnClick();
        EXPECT_TRUE(s.sim->platform().app.opened_urls().empty());  // waits for its delay
        s.sim->steps(10);
        EXPECT_EQ(s.sim->platform().app.opened_urls(), row.opened);
    }
}

// The button switches its own object off by the end of its first frame. The initialiser waits out
// its delay after a click, then makes one request a frame.
TEST(FrontendGameCenter, TheButtonHidesAndTheInitialiserRepeatsUntilEnabledAgain) {
    SocialSim s;
    eng::Object* button = s.world().create_object("GameCenter");
    button->add<qs::FrontendGameCenterButton>();
    s.sim->step();
    EXPECT_FALSE(button->active_self());

    s.sim->expect_error("AchievementManager has no challenge factory");  // none is needed here
    qs::AchievementManager* achievements = qs::AchievementManager::Instance();
    auto* init = s.world().create_object("InitGameCenter")->add<qs::FrontendInitialiseGameCenter>();
    init->delay.time = 0.1f;
    s.sim->step();
    init->OnClick();
    s.sim->step();
    EXPECT_EQ(achievements->GameCenterInitRequests(), 0);  // still waiting
    s.sim->step_until([&] { return achievements->GameCenterInitRequests() > 0; }, 20);
    // The count is taken as found, and the following checks are relative to it: three more frames
    // must add exactly three.
    const int first = achievements->GameCenterInitRequests();
    s.sim->steps(3);
    EXPECT_EQ(achievements->GameCenterInitRequests(), first + 3);

    // The extra request comes during the disabling itself, since no frame runs before the count is
    // checked. Enabling again ends the repetition: three further frames leave the count at first +
    // 4.
    init->set_enabled(false);  // disabled with the delay set: asks once more
    EXPECT_EQ(achievements->GameCenterInitRequests(), first + 4);
    init->set_enabled(true);
    s.sim->steps(3);
    EXPECT_EQ(achievements->GameCenterInitRequests(), first + 4);
}

}  // namespace

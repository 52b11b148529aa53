// The social login history: where it loads from and what it writes, logins recorded in local time
// with the install notice on the first, saves on pause and quit, the locator, and the helpers
// around the login (the legal buttons, the status checker, the hub's background loading).
#include "social/network/facebook_login_history.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "core/singleton.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/locale/locale.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_legal_screen.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/facebook_start_background_loading.hpp"
#include "social/network/facebook_status_checker.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/social/friend_tracker_proxy_recorders.hpp"

namespace fb_history_test {

using eng::DateTime;
using qs::FacebookHistoryServiceLocator;
using qs::FacebookLoginHistory;
using qs::PlayerFacebookStateContainer;

// Takes the ticks of the calendar time and marks them Local without shifting them, because the
// history keeps local dates and the tests compare against those. Local(2014, 1, 2, 15, 4, 5) is 2
// January 2014 at 15:04:05, stored as "01/02/2014 15:04:05".
DateTime Local(int y, int mo, int d, int h, int mi, int s) {
    return DateTime{DateTime::from_ymdhms(y, mo, d, h, mi, s).ticks, DateTime::Kind::Local};
}

// Zero ticks stand for a login that never happened. The history writes them as "01/01/0001
// 00:00:00".
const DateTime kNever{0, DateTime::Kind::Local};

// Hands out a reference that stays good for the rest of the run: each call appends a copy, and
// appending to a deque does not move the elements already there, as a vector could. The result of
// the lookup is dereferenced at once, so the name must be one that the lookup knows.
const eng::Culture& CultureNamed(const char* name) {
    static std::deque<eng::Culture> kept;
    kept.push_back(*eng::Culture::get(name));
    return kept.back();
}

// A history text with these five member texts; a null member is left out.
std::string HistoryJson(const char* ever, const char* incentive, const char* first, const char* recent,
                        const char* prompted) {
    // The values go in unescaped, so they must hold no quotes or backslashes. With all five null
    // the result is "{}".
    std::string json = "{";
    const auto add = [&json](const char* key, const char* value) {
        if (!value) return;
        // A length above 1 means a member already follows the brace. Testing the length rather
        // than the position keeps the commas right when the leading members are left out.
        if (json.size() > 1) json += ",";
        json += std::string("\"") + key + "\":\"" + value + "\"";
    };
    add("HasEverLoggedInToFacebook", ever);
    add("HasBeenAwardedFacebookIncentive", incentive);
    add("FirstLoginDate", first);
    add("MostRecentLoginDate", recent);
    add("HasBeenPromptedToLogin", prompted);
    return json + "}";
}

// The container and locator as the shipped host carries them, woken after the preferences are
// seeded, as a start-up would.
PlayerFacebookStateContainer* AddHistoryHost(eng::Sim& sim) {
    // The container goes on before the locator, since the locator registers the container it finds
    // on its own object as it wakes. In the other order it would find none.
    eng::Object* host = sim.world().create_object("HistoryHost");
    auto* container = host->add<PlayerFacebookStateContainer>();
    host->add<FacebookHistoryServiceLocator>();
    return container;
}

// Counts the install notices the fake SDK has received since the simulation began, so a test for a
// second notice expects 2, not 1.
int InstallCalls(eng::Sim& sim) {
    int n = 0;
    for (const eng::FakeSocialSdk::Call& call : sim.fakes().social.calls()) n += call.kind == "install";
    return n;
}

// Logs in through the proxy alone and leaves the history untouched; the tests call the container
// themselves to record the login. The assertion at the end leaves only this helper, so a failed
// login is reported but the calling test runs on.
void LogInThroughTheProxy(eng::Sim& sim) {
    sim.fakes().social.set_account("4242", "tok");
    sim.fakes().social.script_login({eng::SocialResult{}});
    qs::FacebookProxy::StartExplicitLogin({});
    sim.steps(4);
    ASSERT_TRUE(qs::FacebookProxy::IsLoggedIn());
}

// ---- Loading and the stored text --------------------------------------------------------------

TEST(FacebookLoginHistoryLoad, ReadsFromTheUpgradedKeyOrOnceFromTheProfileText) {
    // The three flags are spelt in different cases on purpose: "True", "true" and "TRUE" must all
    // read as true.
    const std::string fullJson = HistoryJson("True", "true", "01/02/2014 15:04:05", "03/04/2015 06:07:08", "TRUE");
    // The members are, in order, ever logged in, incentive awarded, prompted, first login, most
    // recent login and upgraded. The dates are written month first, so "03/04/2015" is 4 March.
    const FacebookLoginHistory full{true, true, true, Local(2014, 1, 2, 15, 4, 5), Local(2015, 3, 4, 6, 7, 8), true};
    // The last flag is true even here, because a load marks the history as upgraded whether or not
    // it found anything to read.
    const FacebookLoginHistory empty{false, false, false, kNever, kNever, true};
    struct Row {
        const char* name;
        const char* culture;
        std::optional<std::string> upgraded, history, profile;  // none: key absent
        FacebookLoginHistory expected;
    };
    // Where both sources are present they disagree, which shows which one was read. In the first
    // row the profile text says False throughout and must be ignored. In the third the profile
    // holds a full history, yet the result is empty, because the upgraded mark rules the profile
    // out even when the history key is absent.
    const Row rows[] = {
        {"upgraded: the history key only", "en-GB", "True", "|FacebookLoginHistory|" + fullJson,
         "Version|13|FacebookLoginHistory|" + HistoryJson("False", "False", nullptr, nullptr, "False"), full},
        {"upgraded in any case", "en-GB", "true", "|FacebookLoginHistory|" + fullJson, std::nullopt, full},
        {"upgraded, nothing stored", "en-GB", "True", std::nullopt, "Coins|1|FacebookLoginHistory|" + fullJson, empty},
        {"not upgraded: from the profile text", "en-GB", std::nullopt, "|FacebookLoginHistory|{}",
         "Version|13|Coins|5|FacebookLoginHistory|" + fullJson + "|Gold|3", full},
        {"upgraded False: from the profile text", "en-GB", "False", std::nullopt, "FacebookLoginHistory|" + fullJson,
         full},
        {"a profile text without the marker", "en-GB", std::nullopt, std::nullopt, "Version|13|Coins|5|Gold|3", empty},
        {"an enciphered profile", "en-GB", std::nullopt, std::nullopt, "Encrypted|q83vEjRWeJq8/+7d3u0xMg==", empty},
        {"a profile text ending at the marker", "en-GB", std::nullopt, std::nullopt, "Coins|5|FacebookLoginHistory",
         empty},
        {"a marker followed by no object", "en-GB", std::nullopt, std::nullopt, "FacebookLoginHistory|[1]|Gold|3",
         empty},
        {"nothing stored at all", "en-GB", std::nullopt, std::nullopt, std::nullopt, empty},
        {"dates in the en-US general form under en-US", "en-US", "True",
         "|FacebookLoginHistory|" + HistoryJson("True", "True", "1/2/2014 3:04:05 PM", "3/4/2015 6:07:08 AM", "True"),
         std::nullopt, full},
        {"unreadable dates keep the flags", "en-GB", "True",
         "|FacebookLoginHistory|" + HistoryJson("True", "True", "1/2/2014 3:04:05 PM", "yesterday", "True"),
         std::nullopt, FacebookLoginHistory{true, true, true, kNever, kNever, true}},
        {"texts other than True read false", "en-GB", "True",
         "|FacebookLoginHistory|{\"HasEverLoggedInToFacebook\":true,\"HasBeenAwardedFacebookIncentive\":\"yes\","
         "\"HasBeenPromptedToLogin\":\"True\",\"FirstLoginDate\":7}",
         std::nullopt, FacebookLoginHistory{false, false, true, kNever, kNever, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from fresh preferences, since the load writes to them and would
        // otherwise mark the next row as upgraded.
        eng::MemoryPrefs prefs;
        if (row.upgraded) prefs.set_string("FacebookHistoryUpgraded", *row.upgraded);
        if (row.history) prefs.set_string("FacebookHistory", *row.history);
        if (row.profile) prefs.set_string("CustomisationState", *row.profile);
        FacebookLoginHistory history;
        history.Load(prefs, CultureNamed(row.culture));
        EXPECT_EQ(history, row.expected);
        EXPECT_EQ(prefs.get_string("FacebookHistoryUpgraded"), "True");
        // The load writes back what it understood, not what it read. The en-US text "1/2/2014
        // 3:04:05 PM" comes back as "01/02/2014 15:04:05", and dates it could not read come back
        // as the zero date.
        EXPECT_EQ(prefs.get_string("FacebookHistory"), row.expected.HistoryText());
        // The fallback text tells a key that is absent from one that holds an empty string, so a
        // load that created the profile key would be caught.
        EXPECT_EQ(prefs.get_string("CustomisationState", "(absent)"), row.profile.value_or("(absent)"))
            << "the profile text is only read";
    }
}

TEST(FacebookLoginHistoryText, WritesTheMarkerAndFiveTextsInOrderAndReadsBackEqual) {
    // The last flag, upgraded, is not part of the text. It is false here because a freshly made
    // history starts with it false and reading the text must leave it so; with true the comparison
    // after reading back would fail.
    const FacebookLoginHistory history{true, false, true, Local(2014, 1, 2, 15, 4, 5), Local(2015, 3, 4, 6, 7, 8),
                                       false};
    const std::string text = history.HistoryText();
    EXPECT_EQ(text,
              "|FacebookLoginHistory|{\"HasEverLoggedInToFacebook\":\"True\",\"HasBeenAwardedFacebookIncentive\":"
              "\"False\",\"FirstLoginDate\":\"01/02/2014 15:04:05\",\"MostRecentLoginDate\":\"03/04/2015 "
              "06:07:08\",\"HasBeenPromptedToLogin\":\"True\"}");
    // Whatever the culture reading it: the written form is the invariant one.
    for (const char* culture : {"en-GB", "en-US", "de-DE", "ja-JP"}) {
        SCOPED_TRACE(culture);
        FacebookLoginHistory read;
        // A day-first culture such as en-GB would by itself take 01/02/2014 for 1 February. Each
        // of the four must read 2 January, so the invariant form has to win over the culture's
        // own.
        ASSERT_TRUE(read.ReadHistoryText(text, CultureNamed(culture)));
        EXPECT_EQ(read, history);
    }
    EXPECT_EQ(FacebookLoginHistory{}.HistoryText(),
              "|FacebookLoginHistory|{\"HasEverLoggedInToFacebook\":\"False\",\"HasBeenAwardedFacebookIncentive\":"
              "\"False\",\"FirstLoginDate\":\"01/01/0001 00:00:00\",\"MostRecentLoginDate\":\"01/01/0001 "
              "00:00:00\",\"HasBeenPromptedToLogin\":\"False\"}");
}

TEST(PlayerFacebookStateContainer, WakingLoadsTheStoredHistoryAndUpgradesIt) {
    register_game_types();
    eng::Sim sim;
    // Seeded before the host is made, because the container loads as it wakes and would miss
    // anything stored later.
    sim.prefs().set_string("CustomisationState",
                           "Version|13|FacebookLoginHistory|" +
                               HistoryJson("True", "False", "01/02/2014 15:04:05", "01/02/2014 15:04:05", "False"));
    PlayerFacebookStateContainer* container = AddHistoryHost(sim);
    EXPECT_TRUE(container->HasLoggedIntoFacebook());
    EXPECT_EQ(container->facebookLoginHistory.FirstFacebookLogin, Local(2014, 1, 2, 15, 4, 5));
    // No step has run and nothing was recorded, so both keys were written by the load itself.
    EXPECT_EQ(sim.prefs().get_string("FacebookHistoryUpgraded"), "True");
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), container->facebookLoginHistory.HistoryText());
}

// ---- Recording --------------------------------------------------------------------------------

TEST(PlayerFacebookStateContainer, TheFirstLoginStampsBothDatesAndAsksForTheInstallNotice) {
    register_game_types();
    // An offset of two hours keeps local time and UTC 7200 seconds apart, so a stamp taken from
    // the wrong clock cannot pass.
    eng::Sim sim({.utc_offset = 2 * 3600});
    PlayerFacebookStateContainer* container = AddHistoryHost(sim);
    ASSERT_EQ(FacebookHistoryServiceLocator::GetFacebookStateContainer(), container);
    // A reference to the live history, so the checks below see each change without fetching it
    // again.
    const FacebookLoginHistory& history = container->facebookLoginHistory;
    LogInThroughTheProxy(sim);
    // The login through the proxy sends no install notice by itself, so the one counted later
    // comes from recording the login.
    ASSERT_EQ(InstallCalls(sim), 0);

    // Read just before the login with no step between, so the stamp can be compared for equality
    // rather than within a margin.
    const DateTime first = sim.wall().local_now();
    EXPECT_EQ(first.seconds_since(sim.wall().utc_now()), 2 * 3600) << "local time, not UTC";
    container->LoggedIntoFacebook();
    // The stamps are set at once, but the notice is a request to the SDK and is given a few frames
    // to arrive.
    sim.steps(4);
    EXPECT_TRUE(container->HasLoggedIntoFacebook());
    EXPECT_EQ(history.FirstFacebookLogin, first);
    EXPECT_EQ(history.MostRecentFacebookLogin, first);
    EXPECT_EQ(InstallCalls(sim), 1);
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), history.HistoryText()) << "saved";

    // Moves the clock on, so that a first date wrongly overwritten would differ from the one kept.
    // The assertion below makes sure that it did move.
    sim.steps(64);
    const DateTime later = sim.wall().local_now();
    ASSERT_GT(later, first);
    container->LoggedIntoFacebook();
    sim.steps(4);
    EXPECT_EQ(history.FirstFacebookLogin, first);
    EXPECT_EQ(history.MostRecentFacebookLogin, later);
    EXPECT_EQ(InstallCalls(sim), 1) << "the notice goes on the first login only";
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), history.HistoryText());

    // Both flags are set before the clear, so that the test can tell the one that is wiped from
    // the one that is kept.
    container->SetPromptedToLoginToFacebook();
    container->AwardedFacebookLoginIncentive();
    ASSERT_TRUE(container->HasBeenAwardedFacebookIncentive());
    container->ClearFacebookLoginHistory();
    EXPECT_FALSE(container->HasLoggedIntoFacebook());
    EXPECT_FALSE(container->HasBeenAwardedFacebookIncentive());
    EXPECT_TRUE(container->HasBeenPromptedToLoginToFacebook()) << "the prompt is remembered";
    EXPECT_EQ(history.FirstFacebookLogin, kNever);
    EXPECT_EQ(history.MostRecentFacebookLogin, kNever);
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), history.HistoryText()) << "a clear saves";

    // The new time differs from both earlier stamps, so a date left over from before the clear
    // would show.
    sim.steps(64);
    const DateTime again = sim.wall().local_now();
    container->LoggedIntoFacebook();
    sim.steps(4);
    EXPECT_EQ(history.FirstFacebookLogin, again) << "the first login again";
    EXPECT_EQ(InstallCalls(sim), 2);
}

TEST(PlayerFacebookStateContainer, SavesOnPauseNotOnResumeAndOnQuit) {
    register_game_types();
    eng::Sim sim;
    PlayerFacebookStateContainer* container = AddHistoryHost(sim);
    // The load on waking has already written an empty history, and that text is the baseline for
    // the comparisons below.
    const std::string unprompted = sim.prefs().get_string("FacebookHistory");
    ASSERT_NE(unprompted.find("\"HasBeenPromptedToLogin\":\"False\""), std::string::npos);

    container->SetHasBeenPromptedToLoginToFacebook(true);  // in memory only
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), unprompted);
    // False is the resume. The changed flag is still unsaved at this point, so a save here would
    // alter the stored text.
    sim.pause(false);
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), unprompted) << "resuming saves nothing";
    sim.pause(true);
    EXPECT_NE(sim.prefs().get_string("FacebookHistory").find("\"HasBeenPromptedToLogin\":\"True\""), std::string::npos);

    sim.pause(false);
    // The pause left True in the store. Setting the flag back to false makes the text return to
    // the baseline only if quitting saves.
    container->SetHasBeenPromptedToLoginToFacebook(false);
    sim.quit();
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), unprompted);
}

// ---- The locator ------------------------------------------------------------------------------

TEST(FacebookHistoryServiceLocator, AnswersForTheFirstRegisteredContainerOnly) {
    register_game_types();
    eng::Sim sim;
    EXPECT_EQ(FacebookHistoryServiceLocator::GetFacebookStateContainer(), nullptr);
    EXPECT_FALSE(FacebookHistoryServiceLocator::HasEverLoggedInToFacebook());
    EXPECT_FALSE(FacebookHistoryServiceLocator::HasBeenAwardedFacebookIncentive());
    // With no container registered, the queries answer false and this setter does nothing, so
    // callers need not check for a container first.
    EXPECT_NO_THROW(FacebookHistoryServiceLocator::SetHasBeenAwardedFacebookIncentive(true));

    // A locator on an object without a container registers none; the next one to wake does.
    sim.world().create_object("Bare")->add<FacebookHistoryServiceLocator>();
    EXPECT_EQ(FacebookHistoryServiceLocator::GetFacebookStateContainer(), nullptr);
    PlayerFacebookStateContainer* container = AddHistoryHost(sim);
    EXPECT_EQ(FacebookHistoryServiceLocator::GetFacebookStateContainer(), container);
    // The second host bears the same name and has its own container and locator, but its locator
    // must not replace the one already registered.
    AddHistoryHost(sim);
    EXPECT_EQ(FacebookHistoryServiceLocator::GetFacebookStateContainer(), container) << "the first stays";

    // Set on the field directly, which saves nothing; the answer below therefore comes from the
    // live container and not from the preferences.
    container->facebookLoginHistory.HasEverLoggedInToFacebook = true;
    EXPECT_TRUE(FacebookHistoryServiceLocator::HasEverLoggedInToFacebook());
    const std::string stored = sim.prefs().get_string("FacebookHistory");
    try {
        // The incentive has not been awarded yet, so there is nothing to take back, and false is
        // refused all the same. The setter accepts only true once a container is registered.
        FacebookHistoryServiceLocator::SetHasBeenAwardedFacebookIncentive(false);
        ADD_FAILURE() << "an award taken back";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Illegal attempt to undo record facebook incentivise record");
    }
    EXPECT_FALSE(container->HasBeenAwardedFacebookIncentive());
    // The login flag set above is still unsaved, so any save made before the throw would change
    // this text.
    EXPECT_EQ(sim.prefs().get_string("FacebookHistory"), stored) << "nothing changed";

    // By property name too, as the machines write it.
    eng::Component* locator = sim.world().find("HistoryHost")->get<FacebookHistoryServiceLocator>();
    // Two objects are called HistoryHost, but it does not matter which one was found: the
    // locator's property acts on the registered container, not on the one beside it.
    ASSERT_TRUE(locator->type().set_value(locator, "HasBeenAwardedFacebookIncentive", eng::Value(true)));
    EXPECT_TRUE(FacebookHistoryServiceLocator::HasBeenAwardedFacebookIncentive());
    EXPECT_NE(sim.prefs().get_string("FacebookHistory").find("\"HasBeenAwardedFacebookIncentive\":\"True\""),
              std::string::npos)
        << "saved";
    eng::Value read;
    ASSERT_TRUE(
        locator->type().get_value(static_cast<const eng::Component*>(locator), "HasEverLoggedInToFacebook", read));
    EXPECT_TRUE(read.as_bool());

    // The second host is still alive with a container of its own, and the locator does not fall
    // back to it. The answer stays null until another locator wakes and registers.
    sim.world().destroy_now(&container->object());
    EXPECT_EQ(FacebookHistoryServiceLocator::GetFacebookStateContainer(), nullptr) << "a container gone is none";
}

// ---- The legal buttons ------------------------------------------------------------------------

TEST(FacebookLegalScreen, EachButtonSubmitsTheAnswerWithTheSessionTerritoryAndTimes) {
    struct Row {
        const char* button;
        const char* accepted;
    };
    for (const Row& row : {Row{"accept", "True"}, Row{"cancel", "False"}}) {
        SCOPED_TRACE(row.button);
        register_game_types();
        // Built anew for each button, so the events of one answer cannot be counted with those of
        // the other. The default locale supplies the "GB" expected as the territory.
        eng::Sim sim;  // en_GB
        qs_analytics_test::AnalyticsSession session(sim);
        eng::Object* button = sim.world().create_object("Button");
        if (std::string(row.button) == "accept")
            button->add<qs::FacebookLegalScreenAccept>();
        else
            button->add<qs::FacebookLegalScreenCancel>();
        sim.step();
        // The four values all differ, so an attribute filled from the wrong counter would show.
        // They are set after the step, just before the click that reads them.
        qs::AnalyticsSubmitter::SessionID() = 7;
        qs::AnalyticsSubmitter::TotalPlayTimeSec() = 100;
        qs::AnalyticsSubmitter::TotalMissionTimeSec() = 40;
        qs::AnalyticsSubmitter::TotalEndlessModeTimeSec() = 25;
        sim.world().send_message(button, "OnClick");

        // The session may record other events too, so only the legal responses are kept, and there
        // must be exactly one for a click.
        std::vector<qs::RecordedAnalyticsEvent> legal;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name == "Social.Facebook_Legal_Response") legal.push_back(e);
        ASSERT_EQ(legal.size(), 1u);
        using Attr = std::pair<std::string, std::string>;
        // Comparing the vectors checks the order of the attributes as well as their names and
        // values, and a surplus attribute fails too.
        EXPECT_EQ(legal[0].attributes, (std::vector<Attr>{{"session_id", "7"},
                                                          {"accepted_legal_text", row.accepted},
                                                          {"territory", "GB"},
                                                          {"cumulative_game_time", "100"},
                                                          {"cumulative_mission_time", "40"},
                                                          {"cumulative_endlessmode_time", "25"}}));
    }
}

// ---- The status checker -----------------------------------------------------------------------

TEST(FacebookStatusChecker, TellsItsMachineItWokeAndAnswersTheFourPropertiesByName) {
    register_game_types();
    ftp_test::HubRig rig(ftp_test::HubRig::Factories::None);
    eng::Sim& sim = rig.sim;
    qs::FacebookProxy::LoggedIn() = false;
    // The machine starts in Idle, and the global transition takes it to Told from whatever state
    // it is in, so reaching Told proves that the event arrived.
    auto* machine = sim.world().create_object("Machine")->add<eng::fsm::Fsm>();
    machine->add_state("Idle");
    machine->add_state("Told");
    machine->add_global(qs::FacebookStatusChecker::AwakeEvent, "Told");
    eng::Object* object = sim.world().create_object("Status");
    // Added without waking, so that the machine can be assigned first. The checker sends its event
    // as it wakes, and with the reference still unset nobody would be told.
    auto* checker = static_cast<qs::FacebookStatusChecker*>(
        object->add_component_raw(*eng::type_of<qs::FacebookStatusChecker>(), true));
    checker->fsm = eng::Ref<eng::fsm::Fsm>(machine);
    sim.world().awaken(object);
    sim.step();
    EXPECT_EQ(machine->current_state(), "Told");

    // Reads through the type's property table, as a machine would, and reports the property's name
    // if the lookup fails.
    const auto read = [checker](const char* property) {
        eng::Value v;
        EXPECT_TRUE(checker->type().get_value(static_cast<const eng::Component*>(checker), property, v)) << property;
        return v;
    };
    EXPECT_FALSE(read("facebook_is_logged_in").as_bool());
    EXPECT_FALSE(read("have_friends_finished_loading").as_bool()) << "no friend list yet";
    EXPECT_EQ(read("facebook_number_of_friends").as_int(), 0);
    // Compared with the proxy's own answer rather than a fixed value, as only the agreement
    // matters before the login.
    EXPECT_EQ(read("facebook_is_ready").as_bool(), qs::FacebookProxy::IsIntegrationReady());

    rig.LogIn();
    EXPECT_TRUE(read("facebook_is_logged_in").as_bool());
    EXPECT_TRUE(read("facebook_is_ready").as_bool()) << "the integration answered its start-up";
    // Put straight into the hub's list without any loading, which shows that the count is taken
    // from the list at the time of reading: 0 before, 2 now.
    rig.hub->friendList.push_back(std::make_shared<qs::FriendProgressItem>("7", "fb", "Bo"));
    rig.hub->friendList.push_back(std::make_shared<qs::FriendProgressItem>("8", "fb", "Cy"));
    EXPECT_EQ(read("facebook_number_of_friends").as_int(), 2);

    // Without a machine it wakes quietly.
    eng::Object* quiet = sim.world().create_object("Quiet");
    EXPECT_NE(quiet->add<qs::FacebookStatusChecker>(), nullptr);
}

// ---- The hub's background loading -------------------------------------------------------------

TEST(FacebookStartBackgroundLoading, StartsWhileLoggedInAndStopsWhenDisabled) {
    register_game_types();
    ftp_test::HubRig rig(ftp_test::HubRig::Factories::None);
    qs::FriendTrackerProxy& hub = *rig.hub;
    eng::World& w = rig.sim.world();

    qs::FacebookProxy::LoggedIn() = false;
    // Adding the component also enables it, so the check for a login happens within this line.
    auto* loggedOut = w.create_object("LoggedOut")->add<qs::FacebookStartBackgroundLoading>();
    EXPECT_FALSE(hub.IsBackgroundLoading()) << "enabled while logged out";
    // The login is checked only on enabling. Called directly, the method starts the loading even
    // while logged out.
    loggedOut->StartBackgroundLoading();
    EXPECT_TRUE(hub.IsBackgroundLoading()) << "asked by name";
    loggedOut->set_enabled(false);
    EXPECT_FALSE(hub.IsBackgroundLoading()) << "disabled";

    // Set before the second component is added, because a login that comes after enabling would go
    // unnoticed by that check.
    qs::FacebookProxy::LoggedIn() = true;
    auto* loggedIn = w.create_object("LoggedIn")->add<qs::FacebookStartBackgroundLoading>();
    EXPECT_TRUE(hub.IsBackgroundLoading()) << "enabled while logged in";
    // Closing the screen deactivates the object and not the component, and this must stop the
    // loading just as disabling did above.
    loggedIn->object().set_active(false);
    EXPECT_FALSE(hub.IsBackgroundLoading()) << "its screen closed";
    qs::FacebookProxy::LoggedIn() = false;
}

TEST(FacebookStartBackgroundLoading, WithoutAHubDoesNothingAndMakesNone) {
    register_game_types();
    eng::Sim sim;
    // Logged in on purpose: while logged out, enabling would not try to start the loading, and the
    // missing hub would not be put to the test there.
    qs::FacebookProxy::LoggedIn() = true;
    auto* loading = sim.world().create_object("Loading")->add<qs::FacebookStartBackgroundLoading>();
    loading->StartBackgroundLoading();
    // Stopping has to cope with a missing hub as well as starting does.
    loading->set_enabled(false);
    sim.step();
    // The search takes in inactive objects, so a hub that was created but left switched off would
    // be found too.
    EXPECT_EQ(sim.world().find_first<qs::FriendTrackerProxy>(true), nullptr);
    EXPECT_EQ(sim.world().find(qs::SingletonBehaviourManager::NAME, true), nullptr) << "nor a host for one";
    qs::FacebookProxy::LoggedIn() = false;
}

}  // namespace fb_history_test

// The shipped options screen's sign-in road: a first sign-in passes through the legal panel, whose
// accept button goes on to the login and whose cancel button goes back; once a login is in the
// history the button logs in at once.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "social/network/facebook_login_history.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/frontend/shipped_options_panel.hpp"

namespace fb_legal_shipped_test {

// Adding the comparison counts a matching call as 1 and the others as 0. The total covers the
// whole life of the simulation, so after a second click it still includes the logins of the first.
int LoginCalls(eng::Sim& sim) {
    int n = 0;
    for (const eng::FakeSocialSdk::Call& call : sim.fakes().social.calls()) n += call.kind == "login";
    return n;
}

struct LegalRoad {
    // Types are registered before the simulation exists, and the preferences and SDK answers are
    // in place before the panel opens, so what wakes with it finds them.
    explicit LegalRoad(bool loggedInBefore) {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        if (loggedInBefore) {
            qs::FacebookLoginHistory history;
            history.HasEverLoggedInToFacebook = true;
            // A load that finds no upgraded mark reads the profile text instead of the history
            // key, and the login seeded here would go unseen.
            history.HasFacebookHistoryBeenUpgraded = true;
            history.Save(sim->prefs());
        }
        // The login flag lives outside the simulation, so a test that stopped early could leave it
        // set for the next one.
        qs::FacebookProxy::LoggedIn() = false;
        sim->fakes().social.script_login({eng::SocialResult{}});
        sim->fakes().social.script_graph(
            "/me/permissions",
            {eng::SocialResult{eng::SocialStatus::Ok, {}, R"({"data":[{"publish_actions":1}]})", {}}});
        panel = qs_frontend_test::OpenShippedOptionsPanel(*sim);
        eng::World& w = sim->world();
        // The true lets the search find inactive objects, as the legal panel is hidden until it is
        // asked for.
        legal = w.find("UI Root/Options/Panel_FacebookLegal", true);
        signIn = panel ? panel->find_child("Button_SignIn") : nullptr;
    }
    void Click(eng::Object* button) {
        sim->world().send_message(button, "OnClick");
        sim->steps(12);  // the queued steps, one a frame, and their answers
    }
    eng::Object* LegalButton(const char* name) { return legal ? legal->find_child(name) : nullptr; }

    // The three pointers below point into this simulation's world and are good only while it
    // lives.
    std::unique_ptr<eng::Sim> sim;
    eng::Object* panel = nullptr;
    eng::Object* legal = nullptr;
    eng::Object* signIn = nullptr;
};

TEST(ShippedFacebookLegalPanel, AFirstSignInAsksNoLoginUntilTheLegalTextIsAccepted) {
    LegalRoad road(false);
    ASSERT_TRUE(road.panel && road.legal && road.signIn);
    ASSERT_NE(qs::FacebookHistoryServiceLocator::GetFacebookStateContainer(), nullptr)
        << "the shipped host carries the history";
    EXPECT_FALSE(road.legal->active_self());

    road.Click(road.signIn);
    EXPECT_TRUE(road.legal->active_self());
    EXPECT_EQ(LoginCalls(*road.sim), 0);

    road.Click(road.LegalButton("Button_LegalCancel"));
    EXPECT_FALSE(road.legal->active_self());
    EXPECT_TRUE(road.signIn->active_self()) << "back on the options panel";
    EXPECT_EQ(LoginCalls(*road.sim), 0);

    // The cancel must leave no trace in the history, or this second click would log in without
    // showing the panel.
    road.Click(road.signIn);
    ASSERT_TRUE(road.legal->active_self());
    road.Click(road.LegalButton("Button_LegalAccept"));
    EXPECT_FALSE(road.legal->active_self());
    EXPECT_EQ(LoginCalls(*road.sim), 1);
    EXPECT_TRUE(qs::FacebookProxy::IsLoggedIn());
    EXPECT_TRUE(qs::FacebookHistoryServiceLocator::HasEverLoggedInToFacebook()) << "the login is in the history";
    EXPECT_FALSE(road.signIn->active_self()) << "the sign-out button shows";
    qs::FacebookProxy::LoggedIn() = false;
}

TEST(ShippedFacebookLegalPanel, WithALoginInTheHistoryTheButtonLogsInAtOnce) {
    LegalRoad road(true);
    ASSERT_TRUE(road.panel && road.legal && road.signIn);
    // Checks that the seeded history reached the live container; otherwise the click below would
    // test the first sign-in again.
    ASSERT_TRUE(qs::FacebookHistoryServiceLocator::HasEverLoggedInToFacebook());
    road.Click(road.signIn);
    EXPECT_FALSE(road.legal->active_self());
    EXPECT_EQ(LoginCalls(*road.sim), 1);
    EXPECT_TRUE(qs::FacebookProxy::IsLoggedIn());
    qs::FacebookProxy::LoggedIn() = false;
}

}  // namespace fb_legal_shipped_test

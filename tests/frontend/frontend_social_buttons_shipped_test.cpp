// The shipped options panel's social buttons: signing in (through the legal panel the first time)
// swaps the sign-in button for the sign-out one and back, the composers' buttons are off without a composer, and the
// web-page button opens the English address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_social_buttons.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/frontend/shipped_options_panel.hpp"

namespace {

TEST(ShippedSocialButtons, SignInAndOutSwapTheButtonsAndTheOthersFollowThePlatform) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    eng::Object* panel = qs_frontend_test::OpenShippedOptionsPanel(sim);
    ASSERT_TRUE(panel && panel->active_self());
    eng::World& w = sim.world();
    eng::Object* signIn = panel->find_child("Button_SignIn");
    eng::Object* signOut = panel->find_child("Button_SignOut");
    ASSERT_TRUE(signIn && signOut);
    EXPECT_TRUE(signIn->active_self());
    EXPECT_FALSE(signOut->active_self());

    sim.fakes().social.script_login({eng::SocialResult{}});
    sim.fakes().social.script_graph(
        "/me/permissions", {eng::SocialResult{eng::SocialStatus::Ok, {}, R"({"data":[{"publish_actions":1}]})", {}}});
    w.send_message(signIn, "OnClick");
    // A first sign-in passes through the legal panel.
    eng::Object* accept = w.find("UI Root/Options/Panel_FacebookLegal/Button_LegalAccept");
    ASSERT_NE(accept, nullptr);
    w.send_message(accept, "OnClick");
    sim.steps(12);  // the queued steps, one a frame, and their answers
    EXPECT_TRUE(qs::FacebookProxy::IsLoggedIn());
    EXPECT_FALSE(signIn->active_self());
    EXPECT_TRUE(signOut->active_self());

    // Closed and opened again, the panel shows the sign-out button still.
    w.send_message(w.find("UI Root/Options/Button_Options"), "OnClick");
    sim.steps(16);
    w.send_message(w.find("UI Root/Options/Button_Options"), "OnClick");
    sim.steps(16);
    ASSERT_TRUE(panel->active_self());
    EXPECT_TRUE(signOut->active_self());
    EXPECT_FALSE(signIn->active_self());

    w.send_message(signOut, "OnClick");
    sim.steps(12);  // the queued steps, one a frame, and their answers
    EXPECT_FALSE(qs::FacebookProxy::IsLoggedIn());
    EXPECT_TRUE(signIn->active_self());
    EXPECT_FALSE(signOut->active_self());

    for (const char* name : {"Button_InviteEmail", "Button_InviteSms"}) {
        SCOPED_TRACE(name);
        eng::Object* invite = panel->find_child(name);
        ASSERT_NE(invite, nullptr);
        EXPECT_FALSE(invite->get<eng::ui::Button>()->is_enabled());
    }
    EXPECT_TRUE(panel->find_child("Button_InviteFacebook")->get<eng::ui::Button>()->is_enabled());

    w.send_message(panel->find_child("Button_WebPage"), "OnClick");
    sim.steps(16);
    EXPECT_EQ(sim.platform().app.opened_urls(), std::vector<std::string>{"https://quellstar.example/en/support"});
}

}  // namespace

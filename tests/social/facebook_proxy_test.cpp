// The social network's requests over the fake SDK: the permission test on its replies, the
// requests that refuse an empty permission list, and what every request answers without an SDK.
#include "social/facebook_proxy.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/fakes.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using qs::FacebookProxy;

TEST(FacebookProxy, PermissionsCountOnlyAsTheIntegerOneInTheFirstEntry) {
    const std::vector<std::string> both = {"publish_actions", "user_friends"};
    struct Row {
        const char* reply;
        bool granted;
    };
    for (const Row& row :
         {Row{R"({"data":[{"publish_actions":1,"user_friends":1}]})", true},
          Row{R"({"data":[{"publish_actions":1,"user_friends":1},{}],"paging":{}})", true},
          Row{R"({"data":[{"publish_actions":1}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":2}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":1.0}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":true}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":"1"}]})", false},
          Row{R"({"data":[{},{"publish_actions":1,"user_friends":1}]})", false}, Row{R"({"data":[]})", false},
          Row{R"({"data":{}})", false}, Row{R"([])", false}, Row{"", false}, Row{"{\"data\":[", false}}) {
        SCOPED_TRACE(row.reply);
        EXPECT_EQ(FacebookProxy::HasAcquiredAllPermissions(row.reply, both), row.granted);
    }
}

TEST(FacebookProxy, PermissionRequestsNeedAPermissionAndAnSdk) {
    eng::Sim sim;
    std::vector<std::string> answers;
    auto note = [&answers](bool ok, const std::string& error) { answers.push_back((ok ? "ok " : "failed ") + error); };
    try {
        FacebookProxy::StartSoftPermissionCheck({}, note);
        ADD_FAILURE() << "an empty check was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Must checked at least one permission");
    }
    try {
        FacebookProxy::StartRequestPermissions({}, note);
        ADD_FAILURE() << "an empty request was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Must request at least one permission");
    }
    EXPECT_TRUE(sim.fakes().social.calls().empty());

    sim.platform().social = nullptr;
    FacebookProxy::StartExplicitLogin(note);
    FacebookProxy::StartExplicitLogout(note);
    FacebookProxy::StartSoftPermissionCheck({"publish_actions"}, note);
    FacebookProxy::StartRequestPermissions({"publish_actions"}, note);
    FacebookProxy::StartShareWithFriends("Title", "Message", note);
    EXPECT_EQ(answers, std::vector<std::string>(5, "failed no social network"));
}

TEST(FacebookProxy, AShareLogsInFirstAndAnswersAfterEachStep) {
    eng::Sim sim;
    eng::FakeSocialSdk& social = sim.fakes().social;
    std::vector<std::string> answers;
    auto note = [&answers](bool ok, const std::string& error) { answers.push_back((ok ? "ok " : "failed ") + error); };
    FacebookProxy::StartShareWithFriends("Title", "Message", {"7"}, note);  // the login is cancelled
    sim.steps(2);
    EXPECT_EQ(answers, std::vector<std::string>{"failed login cancelled"});
    EXPECT_EQ(social.calls().size(), 1u);

    answers.clear();
    social.script_login({eng::SocialResult{}});
    FacebookProxy::StartShareWithFriends("Title", "Message", {"7"}, note);
    sim.steps(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok ", "ok "}));
    EXPECT_EQ(social.calls().back().detail, "Title|Message to=7 data=");
    EXPECT_TRUE(FacebookProxy::IsLoggedIn());
}

}  // namespace

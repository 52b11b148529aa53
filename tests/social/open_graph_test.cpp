// Open-graph stories over the fake social SDK: the post each story makes, the permission step in
// front of it, and what the story's callback hears.
#include "social/network/open_graph.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/fakes.hpp"
#include "engine/testkit/sim.hpp"
#include "social/register.hpp"
#include "tests/social/open_graph_fixture.hpp"

namespace open_graph_story_test {

using eng::SocialResult;
using eng::SocialStatus;

class OpenGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qs::register_social_types(); }
};

// One run of stories on a fresh engine.
struct StoryRun {
    eng::Sim sim;
    std::vector<std::pair<bool, std::string>> heard;

    eng::FakeSocialSdk& social() { return sim.fakes().social; }
    // Every queued job runs and every answer arrives.
    void Answer() { sim.steps(12); }
    // The SDK's calls as "kind detail", its start-up aside.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const eng::FakeSocialSdk::Call& c : social().calls())
            if (c.kind != "init" && c.kind != "link") calls.push_back(c.kind + " " + c.detail);
        return calls;
    }
    // Records each result the story reports.
    qs::OpenGraphCallback Heard() {
        return [this](bool success, const std::string& error) { heard.emplace_back(success, error); };
    }
};

TEST_F(OpenGraphTest, EachStoryPostsItsActionOnItsObjectPage) {
    const std::string og = "https://www.quellstar.invalid/api/og?";
    struct Row {
        const char* name;
        std::function<void()> post;
        std::string expected;  // empty: nothing is posted
    };
    const std::vector<Row> rows = {
        {"floor", [] { qs::OpenGraphFloor(2, 3, 4).Complete(false, {}); },
         "/me/dadivudedaru:complete floor=" + og + "districtNumber=2&towerNumber=3&floorNumber=4"},
        {"tower", [] { qs::OpenGraphTower(2, 3).Complete(false, {}); },
         "/me/dadivudedaru:complete tower=" + og + "districtNumber=2&towerNumber=3"},
        {"district", [] { qs::OpenGraphDistrict(2).Complete(false, {}); },
         "/me/dadivudedaru:complete district=" + og + "districtNumber=2"},
        {"level", [] { qs::OpenGraphLevel(17).Reach(false, {}); }, "/me/dadivudedaru:reach level=" + og + "level=17"},
        {"street", [] { qs::OpenGraphStreet(120).GetTo(false, {}); },
         "/me/dadivudedaru:get street=" + og + "streetNumber=120"},
        {"weapon", [] { qs::OpenGraphShopItem("wpn_SHOTGUN_2", qs::OpenGraphShopItemType::Weapon).Buy(false, {}); },
         "/me/dadivudedaru:buy weapon=" + og + "weapon=wpn_SHOTGUN_2"},
        {"vest", [] { qs::OpenGraphShopItem("vest_plate", qs::OpenGraphShopItemType::Vest).Buy(false, {}); },
         "/me/dadivudedaru:buy vest=" + og + "vest=vest_plate"},
        {"tattoo", [] { qs::OpenGraphShopItem("tat_3", qs::OpenGraphShopItemType::Tattoo).Buy(false, {}); },
         "/me/dadivudedaru:buy tattoo=" + og + "tattoo=tat_3"},
        {"perk", [] { qs::OpenGraphShopItem("PERK_CASH", qs::OpenGraphShopItemType::Perk).Buy(false, {}); },
         "/me/dadivudedaru:buy perk=" + og + "perk=PERK_CASH"},
        // An id from tuning or data cannot add parameters to the object's address.
        {"id with a separator", [] { qs::OpenGraphShopItem("a&b", qs::OpenGraphShopItemType::Vest).Buy(false, {}); },
         "/me/dadivudedaru:buy vest=" + og + "vest=a%26b"},
        {"id with a query", [] { qs::OpenGraphShopItem("x=1?y #", qs::OpenGraphShopItemType::Weapon).Buy(false, {}); },
         "/me/dadivudedaru:buy weapon=" + og + "weapon=x%3D1%3Fy%20%23"},
        {"accessory", [] { qs::OpenGraphShopItem("cap", qs::OpenGraphShopItemType::Unknown).Buy(false, {}); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoryRun run;
        open_graph_test::LogInWithPublishPermission(run.social());
        row.post();
        run.Answer();
        const std::vector<std::string> posts = open_graph_test::Posts(run.social());
        // The implicit story's only extra step is the quiet permission check.
        if (row.expected.empty()) {
            EXPECT_TRUE(posts.empty());
        } else {
            EXPECT_EQ(posts, std::vector<std::string>{row.expected});
        }
        for (const std::string& call : run.Calls()) EXPECT_NE(call.rfind("login", 0), 0u) << call;
    }
}

TEST_F(OpenGraphTest, AnExplicitShareReportsOneResult) {
    const SocialResult refusedPost{SocialStatus::Error, "(#200) not allowed", {}, {}};
    struct Row {
        const char* name;
        bool granted;         // the permission was granted before
        bool refuseGrant;     // the player refuses it when asked
        bool networkRefuses;  // the post itself fails
        std::vector<std::pair<bool, std::string>> heard;
        bool posted;
    };
    const std::vector<Row> rows = {
        {"already granted", true, false, false, {{true, ""}}, true},
        {"refused", false, true, false, {{false, "Job FacebookEnsureLoggedInWithPermissionsJob failed"}}, false},
        {"asked and granted", false, false, false, {{true, ""}}, true},
        {"post refused", true, false, true, {{false, "Job FacebookPostActionJob failed"}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoryRun run;
        eng::FakeSocialSdk& sdk = run.social();
        if (row.granted) {
            open_graph_test::LogInWithPublishPermission(sdk);
        } else {
            // Logged in with the basic permission only; the permissions reply is the SDK's own.
            sdk.play_account({"4242", "tok", "Ann", "female", {}});
            sdk.log_in_now();
            if (row.refuseGrant) sdk.refuse_permissions({"publish_actions"});
        }
        if (row.networkRefuses) sdk.script_dialogs({refusedPost});
        qs::OpenGraphTower(2, 3).Complete(true, run.Heard());
        run.Answer();
        EXPECT_EQ(run.heard, row.heard);
        const std::vector<std::string> posts = open_graph_test::Posts(sdk);
        if (row.posted) {
            EXPECT_EQ(posts,
                      std::vector<std::string>{"/me/dadivudedaru:complete tower=https://www.quellstar.invalid/"
                                               "api/og?districtNumber=2&towerNumber=3 fb:explicitly_shared=true"});
        } else {
            EXPECT_TRUE(posts.empty());
        }
    }
}

TEST_F(OpenGraphTest, AnImplicitStoryWithoutThePermissionFailsQuietlyAtTheSoftCheck) {
    StoryRun run;
    run.social().log_in_now();  // "/me/permissions" lists the basic permission only
    qs::OpenGraphFloor(2, 3, 4).Complete(false, run.Heard());
    run.Answer();
    EXPECT_EQ(run.Calls(), std::vector<std::string>{"graph /me/permissions"});  // no dialog, no post
    const std::pair<bool, std::string> softFailure{false, "Job FacebookSoftCheckPermissionsJob failed"};
    EXPECT_EQ(run.heard, std::vector{softFailure});

    // Logged out, the check fails before asking anything.
    run.social().logout();
    const size_t calls = run.Calls().size();
    qs::OpenGraphStreet(3).GetTo(false, run.Heard());
    run.Answer();
    EXPECT_EQ(run.Calls().size(), calls);
    EXPECT_EQ(run.heard, (std::vector{softFailure, softFailure}));
}

}  // namespace open_graph_story_test

// The shipped leaderboards over the hub of the shipped singleton host, its records set by the
// test: the friends screen's weekly board and its last-week tab, and the endless results' board
// around the player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"

namespace friend_leaderboards_shipped_test {

using qs::FriendProgressItem;

// Loads the game's own content into a simulator, writes known results into the hub's records and
// reads back the text that two leaderboard panels put on their entries. The rig raises the static
// login flag when it is built and lowers it when it goes, so a later test in the same process does
// not start logged in. Each test loads the main menu, fills the hub and only then instantiates its
// panel, so the records are in place before the panel's first frame. Rows turns a list into plain
// text that the tests compare.
struct ShippedBoardRig {
    ShippedBoardRig() {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        qs::FacebookProxy::LoggedIn() = true;
    }
    ~ShippedBoardRig() { qs::FacebookProxy::LoggedIn() = false; }

    // The local player and three friends: this week's streets 9, 5 and 0, last week's 30, 20, 10.
    void FillHub() {
        hub = qs::FriendTrackerProxy::Instance();
        ASSERT_NE(hub, nullptr);
        // The local record is edited through the shared pointer the hub hands out; the boards then
        // show these numbers on the entry of player 900.
        local = hub->GetLocalUser();
        local->playerID = "900";
        local->Name = "Me";
        local->maxEndless = 15;
        local->weeklyEndless = 7;
        local->lastWeeklyEndless = 25;
        // Index i belongs to friend f(i+1). Together with the local player's 7, 25 and 15 the
        // orders are 9, 7, 5, 0 this week, 30, 25, 20, 10 last week and 40, 15, 12, 3 for the
        // lifetime best, so the local player ranks second each time.
        const int weekly[] = {9, 5, 0};
        const int lastWeek[] = {30, 20, 10};
        const int lifetime[] = {40, 12, 3};
        for (int i = 0; i < 3; ++i) {
            auto f = std::make_shared<FriendProgressItem>("f" + std::to_string(i + 1), "fb",
                                                          "Friend" + std::to_string(i + 1) + " Surname");
            // A filtered friend list adds no entry for a record that has no picture yet.
            f->ProfileImage = eng::make_asset<eng::Texture2D>(16, 16);
            f->weeklyEndless = weekly[i];
            f->lastWeeklyEndless = lastWeek[i];
            f->maxEndless = lifetime[i];
            hub->friendList.push_back(f);
        }
    }

    struct Row {
        std::string id, name, stage, position;
    };
    // The board's entries in grid order (top first).
    static std::vector<Row> Rows(const eng::Object& list) {
        std::vector<const eng::Object*> entries;
        for (const eng::Object* child : list.children())
            if (child->get<qs::FriendProgressButton>() && !child->destroying()) entries.push_back(child);
        // Child order need not match what the player sees, so the rows are sorted by height,
        // larger y first.
        std::sort(entries.begin(), entries.end(), [](const eng::Object* a, const eng::Object* b) {
            return a->local_position().y > b->local_position().y;
        });
        auto text = [](const eng::Object* entry, const char* name) {
            const eng::Object* o = entry->find_child(name);
            const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
            return label ? label->text() : std::string("<none>");
        };
        std::vector<Row> rows;
        for (const eng::Object* e : entries)
            rows.push_back({e->get<qs::FriendProgressButton>()->item->playerID, text(e, "Label_Name"),
                            text(e, "Label_Stage"), text(e, "Label_Position")});
        return rows;
    }
    static std::vector<std::string> Ids(const std::vector<Row>& rows) {
        std::vector<std::string> ids;
        for (const Row& r : rows) ids.push_back(r.id);
        return ids;
    }

    std::unique_ptr<eng::Sim> sim;
    qs::FriendTrackerProxy* hub = nullptr;
    std::shared_ptr<FriendProgressItem> local;
};

TEST(ShippedFriendLeaderboards, TheWeeklyBoardFillsWhenShownAndTheLastWeekTabLeavesOutTheWinner) {
    ShippedBoardRig rig;
    ASSERT_TRUE(rig.sim->load_scene_now("MainMenu"));
    rig.FillHub();
    const eng::Template* source = rig.sim->content()->find_template("frontend/FriendsLeaderboards");
    ASSERT_NE(source, nullptr);
    eng::Object* panel = eng::instantiate(rig.sim->world(), *source);
    // The panel gets two frames to fill its list and lay it out; Rows depends on the positions.
    rig.sim->steps(2);

    eng::Object* thisWeek = panel->find_child("List_ThisWeek");
    eng::Object* lastWeek = panel->find_child("List_LastWeek");
    ASSERT_TRUE(thisWeek && lastWeek);
    std::vector<ShippedBoardRig::Row> rows = ShippedBoardRig::Rows(*thisWeek);
    ASSERT_EQ(ShippedBoardRig::Ids(rows), (std::vector<std::string>{"f1", "900", "f2", "f3"}));
    EXPECT_EQ(rows[0].name, "Friend1");
    EXPECT_EQ(rows[0].stage, "9th Street");
    EXPECT_EQ(rows[0].position, "1");
    // Street 0 still gives f3 an entry but no rank: a dash stands where fourth place would be.
    EXPECT_EQ(rows[3].stage, "No Progress");
    EXPECT_EQ(rows[3].position, "-");
    EXPECT_FALSE(lastWeek->active_self());

    // The gift button shows on friends' entries only, and sends to that friend.
    auto entryOf = [](eng::Object* list, const std::string& id) -> eng::Object* {
        // Entries without a record are passed over, and null comes back if no entry carries the
        // id.
        for (eng::Object* child : list->children())
            if (auto* b = child->get<qs::FriendProgressButton>(); b && b->item && b->item->playerID == id) return child;
        return nullptr;
    };
    eng::Object* giftF1 = entryOf(thisWeek, "f1")->find_child("Button_Gift");
    ASSERT_NE(giftF1, nullptr);
    EXPECT_TRUE(giftF1->active_self());
    EXPECT_FALSE(entryOf(thisWeek, "900")->find_child("Button_Gift")->active_self());
    // The send stays in flight behind its token exchange for the rest of the test.
    rig.sim->http().on_prefix("", "https://playerdb.quellstar.invalid/", eng::net::FakeResponse::text(500, "", 100000));
    // The hub counts the gift as given as soon as the click is handled, while the request is
    // unanswered. The button is checked one frame later.
    rig.sim->world().send_message(giftF1, "OnClick");
    EXPECT_TRUE(rig.hub->HasFriendBeenGiftedToday(rig.hub->friendList[0]));
    rig.sim->step();
    EXPECT_FALSE(giftF1->active_self()) << "gifted today";

    rig.sim->world().send_message(panel->find_child("Tab_LastWeek"), "OnClick");
    rig.sim->steps(2);
    EXPECT_FALSE(thisWeek->active_self());
    ASSERT_TRUE(lastWeek->active_self());
    rows = ShippedBoardRig::Rows(*lastWeek);
    // f1 led last week with 30 and is left out. The others keep their ranks, so the local player's
    // 25 opens the list at position 2, not 1.
    EXPECT_EQ(ShippedBoardRig::Ids(rows), (std::vector<std::string>{"900", "f2", "f3"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].position, "2");
    EXPECT_EQ(rows[0].stage, "25th Street");
}

TEST(ShippedFriendLeaderboards, TheEndlessResultsShowThePlayerBetweenTheFriendAboveAndBelow) {
    ShippedBoardRig rig;
    ASSERT_TRUE(rig.sim->load_scene_now("MainMenu"));
    rig.FillHub();
    const eng::Template* source = rig.sim->content()->find_template("frontend/EndlessCompletePanel");
    ASSERT_NE(source, nullptr);
    eng::Object* panel = eng::instantiate(rig.sim->world(), *source);
    rig.sim->steps(2);
    eng::Object* list = panel->find_child("List_EndlessLeaderboard");
    ASSERT_NE(list, nullptr);
    const std::vector<ShippedBoardRig::Row> rows = ShippedBoardRig::Rows(*list);
    // By lifetime best the player's 15 lies between f1's 40 and f2's 12. f3, with 3, is further
    // away and gets no row.
    EXPECT_EQ(ShippedBoardRig::Ids(rows), (std::vector<std::string>{"f1", "900", "f2"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].position, "2");
    EXPECT_EQ(rows[1].stage, "15th Street");
}

}  // namespace friend_leaderboards_shipped_test

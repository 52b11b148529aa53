// The friends' list policies, their sort keys, and the entries a filtered list keeps under its
// object: one per player id, added once a picture is in, renamed, repictured and removed.
#include "social/friends/friend_list_filter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/filtered_friend_list.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/register.hpp"

namespace friend_list_filter_test {

using qs::FriendProgressItem;

// Checks how friends are filtered, ordered and shown in a list. A policy decides whether a record
// belongs and turns it into a text key; the filtered list names the friend's entry by that key,
// and a grid sorting by name then puts the best result first. The first tests compare keys and
// admissions directly on records. The fixture's tests feed records through ProcessFriend and
// SetLocalUser and inspect the children left under the owner object. The static login flag matters
// to all the list tests, since a logged-out list removes entries instead of adding them.
FriendProgressItem FilterTestCampaign(int district, int tower, int floor, const char* id) {
    FriendProgressItem r(id, "fb", "Friend");
    r.maxDistrict = district;
    r.maxTower = tower;
    r.maxFloor = floor;
    return r;
}

// Only this week's fields are set; the lifetime, last-week and campaign values keep their
// defaults.
FriendProgressItem FilterTestWeekly(int street, int kills, int perks, const char* id) {
    FriendProgressItem r(id, "fb", "Friend");
    r.weeklyEndless = street;
    r.weeklyEndlessEnemiesKilled = kills;
    r.weeklyEndlessPerksUsed = perks;
    return r;
}

TEST(FriendListFilterTest, KeysMatchTheLeaderboardOrder) {
    // All three records carry the id 55, so the keys differ only in the part made from the
    // results.
    FriendProgressItem endless("55", "fb", "E");
    endless.maxEndless = 12;
    FriendProgressItem lastWeek("55", "fb", "L");
    lastWeek.lastWeeklyEndless = 12;
    lastWeek.lastWeeklyEndlessEnemiesKilled = 340;
    lastWeek.lastWeeklyEndlessPerksUsed = 2;
    FriendProgressItem farEndless("55", "fb", "F");
    farEndless.maxEndless = 9500;

    const qs::FriendListFilter_District district(0);
    const qs::FriendListFilter_TowerSummary tower(0, 2);
    const qs::FriendListFilter_Endless endlessFilter;
    const qs::FriendListFilter_WeeklyEndless weekly;
    const qs::FriendListFilter_LastWeeksEndless lastWeeks;
    const FriendProgressItem campaign = FilterTestCampaign(0, 2, 4, "123");
    const FriendProgressItem week = FilterTestWeekly(12, 340, 2, "55");
    struct Row {
        const char* name;
        std::string key, expected;
    };
    // Streets and kills are subtracted from 9999, so better results give smaller text. Street 12,
    // 340 kills and 2 perks become 9987, 9659 and 2, followed by the id 55. Campaign keys use 99
    // in the same way: district 0, tower 2, floor 4 give 99, 97, 95. Streets and kills are capped
    // at 8999, which keeps four digits (9999 - 8999 = 1000), perks at 9, and negative values count
    // as 0. The local player's campaign key is eight zeros and the id, whatever the progress.
    const std::vector<Row> rows = {
        {"campaign", district.Describe(campaign), "999795123"},
        {"tower campaign", tower.Describe(campaign), "999795123"},
        {"local district entry", district.DescribeLocal(campaign), "00000000123"},
        {"local tower entry", tower.DescribeLocal(FilterTestCampaign(-1, -1, -1, "123")), "00000000123"},
        {"endless", endlessFilter.Describe(endless), "998755"},
        {"local endless", endlessFilter.DescribeLocal(endless), "998755"},
        {"weekly", weekly.Describe(week), "99879659255"},
        {"weekly local", weekly.DescribeLocal(week), "99879659255"},
        {"weekly sort string", week.GetWeeklyEndlessSortString(), "998796592"},
        {"last week", lastWeeks.Describe(lastWeek), "99879659255"},
        {"last week sort string", lastWeek.GetLastWeeksEndlessSortString(), "998796592"},
        {"no data", FilterTestWeekly(-1, -1, -1, "7").GetWeeklyEndlessSortString(), "999999990"},
        {"street 0", FilterTestWeekly(0, 5, 3, "7").GetWeeklyEndlessSortString(), "999999943"},
        {"no week at all", weekly.Describe(FriendProgressItem("7", "fb", "N")), "9999999907"},
        {"street past 8999", FilterTestWeekly(9500, 9500, 12, "7").GetWeeklyEndlessSortString(), "100010009"},
        {"negative counts", FilterTestWeekly(-5, -3, -2, "7").GetWeeklyEndlessSortString(), "999999990"},
        {"endless past 8999", endlessFilter.Describe(farEndless), "100055"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.key, row.expected) << row.name;

    // Better results sort first as text, also where unclamped numbers would change width.
    const std::vector<std::pair<FriendProgressItem, FriendProgressItem>> better = {
        {FilterTestWeekly(100, 5, 0, "1"), FilterTestWeekly(99, 5, 0, "1")},
        {FilterTestWeekly(9500, 5, 0, "1"), FilterTestWeekly(100, 5, 0, "1")},
        {FilterTestWeekly(12, 9500, 0, "1"), FilterTestWeekly(12, 100, 0, "1")},
        {FilterTestWeekly(12, 5, 2, "1"), FilterTestWeekly(12, 5, 12, "1")},
        {FilterTestWeekly(1, 0, 9, "1"), FilterTestWeekly(-1, -1, -1, "1")},
    };
    for (const auto& [first, second] : better) {
        EXPECT_LT(weekly.Describe(first), weekly.Describe(second))
            << first.weeklyEndless << "/" << first.weeklyEndlessEnemiesKilled << "/" << first.weeklyEndlessPerksUsed;
    }
    // Crossing from two to three digits in the street keeps the key's width: 9999 - 100 = 9899 and
    // 9999 - 99 = 9900.
    EXPECT_EQ(weekly.Describe(FilterTestWeekly(100, 5, 0, "1")).substr(0, 4), "9899");
    EXPECT_EQ(weekly.Describe(FilterTestWeekly(99, 5, 0, "1")).substr(0, 4), "9900");
}

TEST(FriendListFilterTest, PoliciesAdmitTheirRecords) {
    FriendProgressItem endless0("1", "fb", "A"), endless3("1", "fb", "A");
    endless0.maxEndless = 0;
    endless3.maxEndless = 3;
    // A record without results holds -1 in its progress fields, which is why it does not match
    // district 0 below.
    const FriendProgressItem none("1", "fb", "A");
    struct Row {
        const char* name;
        bool admitted, expected;
    };
    // The tower policy needs both district and tower to match, and the endless policy needs a
    // street above 0. The two weekly policies also admit a record without results, so such friends
    // stay on the board.
    const std::vector<Row> rows = {
        {"district match", qs::FriendListFilter_District(1).FilterFriend(FilterTestCampaign(1, 0, 0, "1")), true},
        {"district other", qs::FriendListFilter_District(1).FilterFriend(FilterTestCampaign(0, 0, 0, "1")), false},
        {"district none", qs::FriendListFilter_District(0).FilterFriend(none), false},
        {"tower match", qs::FriendListFilter_TowerSummary(1, 2).FilterFriend(FilterTestCampaign(1, 2, 5, "1")), true},
        {"tower other", qs::FriendListFilter_TowerSummary(1, 2).FilterFriend(FilterTestCampaign(1, 3, 5, "1")), false},
        {"endless 3", qs::FriendListFilter_Endless().FilterFriend(endless3), true},
        {"endless 0", qs::FriendListFilter_Endless().FilterFriend(endless0), false},
        {"endless none", qs::FriendListFilter_Endless().FilterFriend(none), false},
        {"weekly none", qs::FriendListFilter_WeeklyEndless().FilterFriend(none), true},
        {"last week none", qs::FriendListFilter_LastWeeksEndless().FilterFriend(none), true},
    };
    for (const Row& row : rows) EXPECT_EQ(row.admitted, row.expected) << row.name;
}

// A list on a sorted grid, logged in, entries with and without their picture widget.
class FilteredFriendListTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built, so the types are registered by the time its
    // simulator reads the templates.
    static void SetUpTestSuite() { qs::register_social_types(); }

    void SetUp() override {
        // The flag is static and outlives the fixture, so it is set anew for each test.
        qs::FacebookProxy::LoggedIn() = true;
        owner = sim.world().create_object("Friends");
        grid = owner->add<eng::ui::Grid>();
        // Sorting makes the entry names decide the cells. With a cell width of 10 the first entry
        // sits at x 0 and the second at x 10, which the tests read as the order.
        grid->sorted = true;
        grid->cell_width = 10;
        shader = eng::Shader::find("Sprites/Friend");
        ASSERT_NE(shader, nullptr);
        list = MakeList("FriendEntry", std::make_unique<qs::FriendListFilter_Endless>());
        sim.step();
    }
    // The list takes over the policy. Every list made here shares the one owner, so their entries
    // become siblings in the same grid.
    std::unique_ptr<qs::FilteredFriendList> MakeList(const char* entry, std::unique_ptr<qs::FriendListFilter> f) {
        return std::make_unique<qs::FilteredFriendList>(owner, eng::TemplateRef(sim.content()->find_template(entry)),
                                                        shader, std::move(f));
    }
    // The street is the lifetime endless result. Campaign tests pass 0 and fill in district, tower
    // and floor afterwards; a null picture stands for one that has not arrived.
    static std::shared_ptr<FriendProgressItem> Friend(const char* id, int street, eng::Texture2D* picture) {
        auto r = std::make_shared<FriendProgressItem>(id, "fb", std::string("Friend ") + id);
        r->maxEndless = street;
        r->ProfileImage = picture;
        return r;
    }
    // Lists the names of all children in child order, so it also shows whether a removed entry is
    // gone without a frame having run.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const eng::Object* child : owner->children()) names.push_back(child->name());
        return names;
    }
    static eng::ui::Image* Picture(eng::Object* entry) {
        eng::Object* icon = entry->find_child("IMG_FRIEND");
        return icon ? icon->get<eng::ui::Image>() : nullptr;
    }

    // Declared before the other members, so it exists when the pictures are made and is still
    // there when the list is destroyed. FriendEntry has the picture widget and a scale of 2 that
    // the entries must keep; BareEntry has no widget.
    eng::Sim sim{{.files = {
                      {"scenes/Empty.json", R"({"roots":[]})"},
                      {"project.json", R"({"first_scene":"Empty","layers":["Default"],
                           "shaders":[{"name":"Sprites/Friend","properties":["_MainTex"]}]})"},
                      {"templates/FriendEntry.json", R"({"name":"FriendEntry","transform":{"scale":[2,2,2]},
                           "children":[{"name":"IMG_FRIEND","components":[{"type":"ui.Image"}]}]})"},
                      {"templates/BareEntry.json", R"({"name":"BareEntry"})"},
                  }}};
    eng::Object* owner = nullptr;
    eng::ui::Grid* grid = nullptr;
    eng::Shader* shader = nullptr;
    std::unique_ptr<qs::FilteredFriendList> list;
    eng::Texture2D* pictureA = eng::make_asset<eng::Texture2D>(16, 16);
    eng::Texture2D* pictureB = eng::make_asset<eng::Texture2D>(16, 16);
};

TEST_F(FilteredFriendListTest, AnEntryWaitsForItsPictureAndTheGridSortsByKey) {
    // No picture yet, so the record is neither shown nor counted as contained. The list does not
    // come back to it by itself: the same record is passed in again once the picture is set.
    auto slow = Friend("2", 5, nullptr);
    list->ProcessFriend(slow);
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(list->ContainsFriend(*slow));

    list->ProcessFriend(Friend("3", 4, pictureA));
    slow->ProfileImage = pictureB;
    list->ProcessFriend(slow);
    ASSERT_EQ(list->CountDisplayedFriends(), 2);
    EXPECT_TRUE(list->ContainsFriend(*slow));

    // The name is the key: street 5 gives 9999 - 5 = 9994, followed by the id 2.
    eng::Object* entry = owner->find_child("99942");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->local_scale(), (eng::Vec3{2, 2, 2}));
    ASSERT_NE(entry->get<qs::FriendProgressButton>(), nullptr);
    // The button holds the very record that was passed in, not a copy.
    EXPECT_EQ(entry->get<qs::FriendProgressButton>()->item, slow);
    eng::ui::Image* image = Picture(entry);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture(), pictureB);
    // The entry's picture is drawn through a material that uses the list's shader and carries the
    // same texture as the widget.
    ASSERT_NE(image->material(), nullptr);
    EXPECT_EQ(image->material()->shader(), shader);
    EXPECT_EQ(image->material()->main_texture(), pictureB);
    // Street 5 is further than street 4: it takes the first cell although it came second.
    EXPECT_EQ(entry->local_position().x, 0);
    EXPECT_EQ(owner->find_child("99953")->local_position().x, 10);
}

TEST_F(FilteredFriendListTest, LoggedOutOrFilteredOutRecordsLoseTheirEntries) {
    auto a = Friend("1", 5, pictureA);
    auto b = Friend("2", 6, pictureB);
    list->ProcessFriend(a);
    list->ProcessFriend(b);
    ASSERT_EQ(list->CountDisplayedFriends(), 2);

    // The change takes effect only when the record is processed again. The entry made for street 6
    // must then be found by player id, since the key built from street 0 no longer matches its
    // name.
    b->maxEndless = 0;  // no longer an endless player
    list->ProcessFriend(b);
    EXPECT_EQ(Entries(), std::vector<std::string>{"99941"});
    EXPECT_TRUE(sim.logged("Friend is removed"));

    // Logged out, even a record the policy admits loses its entry when it is processed.
    qs::FacebookProxy::LoggedIn() = false;
    list->ProcessFriend(a);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(list->CountDisplayedFriends(), 0);
    qs::FacebookProxy::LoggedIn() = true;
}

TEST_F(FilteredFriendListTest, ASecondRecordOfOneIdRenamesAndRepicturesTheEntry) {
    auto first = Friend("1", 5, pictureA);
    list->ProcessFriend(first);
    // A different record object with the same player id. The entry is renamed from 99941 to 99911
    // (9999 - 8 = 9991, then the id) rather than doubled, and processing it twice adds nothing.
    auto again = Friend("1", 8, pictureB);
    list->ProcessFriend(again);
    list->ProcessFriend(again);
    ASSERT_EQ(Entries(), std::vector<std::string>{"99911"});
    eng::Object* entry = owner->child(0);
    EXPECT_EQ(Picture(entry)->texture(), pictureB);
    EXPECT_EQ(Picture(entry)->material()->main_texture(), pictureB);
    // Name and picture follow the second record, but the button keeps pointing at the first.
    EXPECT_EQ(entry->get<qs::FriendProgressButton>()->item, first);
}

TEST_F(FilteredFriendListTest, TheLocalPlayersCampaignEntryComesFirstWhateverItsProgress) {
    auto towerList = MakeList("FriendEntry", std::make_unique<qs::FriendListFilter_TowerSummary>(0, 1));
    auto local = Friend("900", 0, pictureA);
    local->maxDistrict = 0;
    local->maxTower = 1;
    local->maxFloor = 0;
    // Setting the local user is enough to add the entry; the local record is not passed to
    // ProcessFriend.
    towerList->SetLocalUser(local);
    auto ahead = Friend("5", 0, pictureB);
    ahead->maxDistrict = 0;
    ahead->maxTower = 1;
    ahead->maxFloor = 9;
    towerList->ProcessFriend(ahead);
    // The friend is nine floors ahead, with 99, 98, 90 and the id 5 as the key, yet the leading
    // zeros put the local player first.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"00000000900",
                                                   "999890"
                                                   "5"}));
    EXPECT_EQ(owner->find_child("00000000900")->local_position().x, 0);
}

TEST_F(FilteredFriendListTest, VisualsAreLeftAloneWithoutWidgetShaderOrANewPicture) {
    auto record = Friend("1", 5, pictureA);
    list->ProcessFriend(record);
    eng::Object* entry = owner->child(0);
    eng::ui::Image* image = Picture(entry);
    eng::Material* material = image->material();
    // Clears the mark left by the first setup, so that any write to the widget in the rows below
    // shows up.
    image->clear_changed();

    struct Row {
        const char* name;
        std::function<void()> apply;
    };
    auto bare = MakeList("BareEntry", std::make_unique<qs::FriendListFilter_Endless>());
    auto shaderless =
        std::make_unique<qs::FilteredFriendList>(owner, eng::TemplateRef(sim.content()->find_template("FriendEntry")),
                                                 nullptr, std::make_unique<qs::FriendListFilter_Endless>());
    eng::Object* bareEntry = sim.world().create_object("Bare", nullptr);
    // Each call must leave the widget untouched. Assigning the same picture again must not build
    // another material or mark the image as changed.
    const std::vector<Row> rows = {
        {"same picture", [&] { list->SetupButtonVisuals(*entry, pictureA); }},
        {"no picture", [&] { list->SetupButtonVisuals(*entry, nullptr); }},
        {"no shader", [&] { shaderless->SetupButtonVisuals(*entry, pictureB); }},
        {"no widget", [&] { bare->SetupButtonVisuals(*bareEntry, pictureB); }},
    };
    for (const Row& row : rows) {
        row.apply();
        EXPECT_EQ(image->texture(), pictureA) << row.name;
        EXPECT_EQ(image->material(), material) << row.name;
        EXPECT_FALSE(image->is_changed()) << row.name;
    }
    // The same list with a new picture does change it.
    list->SetupButtonVisuals(*entry, pictureB);
    EXPECT_EQ(image->texture(), pictureB);
    EXPECT_NE(image->material(), material);
    EXPECT_TRUE(image->is_changed());
}

TEST_F(FilteredFriendListTest, AnInactiveOwnerChangesNothing) {
    auto shown = Friend("1", 5, pictureA);
    list->ProcessFriend(shown);
    // While the owner is inactive, ProcessFriend neither adds the new friend nor removes the shown
    // one, not even after a logout. The entry 99941 is still that of the first friend.
    owner->set_active(false);
    list->ProcessFriend(Friend("2", 6, pictureB));
    qs::FacebookProxy::LoggedIn() = false;
    list->ProcessFriend(shown);
    qs::FacebookProxy::LoggedIn() = true;
    EXPECT_EQ(Entries(), std::vector<std::string>{"99941"});
}

TEST_F(FilteredFriendListTest, TheLimitHelpersDropTheLowestFriendAndNeverTheLocalPlayer) {
    auto districtList = MakeList("FriendEntry", std::make_unique<qs::FriendListFilter_District>(0));
    auto campaign = [&](const char* id, int tower, int floor) {
        auto r = Friend(id, 0, pictureA);
        r->maxDistrict = 0;
        r->maxTower = tower;
        r->maxFloor = floor;
        return r;
    };
    // The ids a7 and B7 share tower and floor and differ in case. Ignoring case, b7 is the greater
    // and goes first; a plain character comparison would pick a7, since capitals sort before small
    // letters.
    const auto local = campaign("900", 0, 0), early = campaign("3", 0, 7), ahead = campaign("4", 1, 3),
               lower = campaign("a7", 1, 2), upper = campaign("B7", 1, 2);
    for (const auto& r : {early, ahead, lower, upper}) districtList->ProcessFriend(r);
    districtList->RemoveLowestNonLocalPlayer();
    EXPECT_EQ(districtList->CountDisplayedFriends(), 4) << "nothing goes before the local record is known";

    // The local player gets an entry too, which brings the count from 4 to 5.
    districtList->SetLocalUser(local);
    ASSERT_EQ(districtList->CountDisplayedFriends(), 5);
    // Lowest tower first, then lowest floor, then the id greater ignoring case; the local
    // player's own entry, lower than all, stays.
    for (const std::shared_ptr<FriendProgressItem>& expected : {early, upper, lower, ahead}) {
        SCOPED_TRACE(expected->playerID);
        districtList->RemoveLowestNonLocalPlayer();
        EXPECT_FALSE(districtList->ContainsFriend(*expected));
    }
    EXPECT_EQ(districtList->CountDisplayedFriends(), 1);
    // With only the local player left there is nothing to remove, and the call does nothing.
    districtList->RemoveLowestNonLocalPlayer();
    EXPECT_TRUE(districtList->ContainsFriend(*local));

    // The first entry goes, whoever it shows; other children are no entries.
    sim.world().create_object("NotAnEntry", owner);
    // Two entries now stand beside the foreign child. The two removals take both, including the
    // local player's, which this helper does not spare; a third finds no entry and leaves the
    // other child alone.
    districtList->ProcessFriend(early);
    districtList->RemoveRandomFriend();
    EXPECT_EQ(districtList->CountDisplayedFriends(), 1);
    districtList->RemoveRandomFriend();
    EXPECT_EQ(districtList->CountDisplayedFriends(), 0);
    EXPECT_NE(owner->find_child("NotAnEntry"), nullptr);
    districtList->RemoveRandomFriend();
    EXPECT_NE(owner->find_child("NotAnEntry"), nullptr);
}

}  // namespace friend_list_filter_test

// The friends' lists over a hub whose records the tests fill directly: the district and tower
// lists, the lifetime and weekly endless leaderboards (focus window, places, streets, pictures,
// first names) and the entries' gift button.
#include "social/friends/friend_progress_populators.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/register.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "social/register.hpp"

namespace friend_populators_test {

using qs::FriendProgressItem;
using qs::FriendTrackerProxy;
using Record = std::shared_ptr<FriendProgressItem>;

// A hub with its local record, lists under a sorted grid, small entry templates (the leaderboard
// one with all four named children, a bare one with none) and the shipped "NoProgress" key.
class PopulatorRig : public ::testing::Test {
protected:
    // GoogleTest calls this before it builds the first fixture of a suite, so the type names in
    // the project files below are known when the Sim member loads them. The two typed suites
    // inherit it, so it runs again for each of them in the same process.
    static void SetUpTestSuite() {
        qs::register_core_types();
        qs::register_social_types();
    }

    void SetUp() override {
        // The flag is static and outlives the fixture, so TearDown puts it back for whichever test
        // runs next.
        qs::FacebookProxy::LoggedIn() = true;
        eng::Object* hubObject = sim.world().create_object("FriendsHub");
        // The component is added without waking, so the saver can be assigned first; awaken then
        // starts the hub with its configuration complete.
        hub = static_cast<FriendTrackerProxy*>(hubObject->add_component_raw(*eng::type_of<FriendTrackerProxy>(), true));
        // Sends need the player database's saver; the stand-in refuses them.
        auto* sends = eng::make_asset<qs::GiftSendRequestSaverAmazonFactory>();
        sends->savePostURL = "https://gifts.invalid/send";
        hub->GiftSendRequestProgressSaver = sends;
        sim.world().awaken(hubObject);
        // The tests share this record with the hub: a street written through local is what the
        // next population reads. It is held apart from friendList, so clearing that list leaves
        // the player in place.
        local = hub->GetLocalUser();
        local->playerID = "500";
        local->Name = "Me Myself";
        // A record without a picture gets no entry, so the player needs one to show up on the
        // boards.
        local->ProfileImage = Picture();
        material = static_cast<eng::Material*>(sim.content()->find_asset("ui/FriendPicture"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null material or one without a shader.
        ASSERT_NE(material, nullptr);
        ASSERT_NE(material->shader(), nullptr);
    }
    void TearDown() override { qs::FacebookProxy::LoggedIn() = false; }

    static eng::Texture2D* Picture() { return eng::make_asset<eng::Texture2D>(8, 8); }

    // Puts the record straight into the hub's list and raises no event, so a list that is already
    // populated hears of it when the test raises one or populates again. The "fb" given here is
    // the prefix seen later in "fb.42". Progress fields keep their defaults, which for the weekly
    // street is -1, no result.
    Record AddFriend(const std::string& id, const std::string& name = "") {
        auto r = std::make_shared<FriendProgressItem>(id, "fb", name.empty() ? "Friend " + id : name);
        r->ProfileImage = Picture();
        hub->friendList.push_back(r);
        return r;
    }

    // A list object with its sorted grid; the component is added inactive-first when asked, so
    // the test decides when it wakes.
    eng::Object* ListObject(const char* name) {
        eng::Object* o = sim.world().create_object(name);
        eng::ui::Grid* grid = o->add<eng::ui::Grid>();
        // Sorting goes by object name, so the populators control the order through the names they
        // give their entries.
        grid->sorted = true;
        // A width above zero gives neighbouring entries different x positions, which LaidOut
        // relies on to read the order back.
        grid->cell_width = 10;
        return o;
    }
    // Builds either kind of leaderboard and sets the template and material before waking it.
    // Nothing is listed yet: the caller adjusts the remaining fields and then calls DoPopulate
    // itself.
    template <class T>
    T* Leaderboard(const char* entry = "LeaderboardEntry", bool withMaterial = true) {
        eng::Object* o = ListObject("Board");
        T* board = static_cast<T*>(o->add_component_raw(*eng::type_of<T>(), true));
        board->uiPrefab = eng::TemplateRef(sim.content()->find_template(entry));
        if (withMaterial) board->shaderPrefabMaterial = material;
        sim.world().awaken(o);
        return board;
    }

    // Entries under the list, in grid order (by name), each with its record and labels.
    struct Shown {
        std::string id, name, stage, position;
        int rank = 0;
    };
    static std::string LabelText(eng::Object* entry, const char* child) {
        eng::Object* o = entry->find_child(child);
        eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Works from names instead of grid positions, so it gives the order even when no frame has run
    // since the population. The label texts, in contrast, are refreshed by a frame, so tests that
    // read them step first.
    static std::vector<Shown> ShownEntries(const eng::Object& list) {
        std::vector<eng::Object*> children = list.children();
        std::stable_sort(children.begin(), children.end(),
                         [](eng::Object* a, eng::Object* b) { return a->name() < b->name(); });
        std::vector<Shown> out;
        for (eng::Object* child : children) {
            const auto* button = child->get<qs::FriendProgressButton>();
            // The templates carry no FriendProgressButton, so finding one with a record marks a
            // child that a populator has filled in. Entries already on their way out are skipped.
            if (!button || !button->item || child->destroying()) continue;
            // The rank comes from the button's own field and not from the label, so the two can be
            // compared, and it can still be read when the label shows a dash or does not exist.
            out.push_back({button->item->playerID, LabelText(child, "Label_Name"), LabelText(child, "Label_Stage"),
                           LabelText(child, "Label_Position"), button->endlessRank});
        }
        return out;
    }
    static std::vector<std::string> Ids(const std::vector<Shown>& shown) {
        std::vector<std::string> ids;
        for (const Shown& s : shown) ids.push_back(s.id);
        return ids;
    }

    // An in-memory project, built anew for every test. It is declared before the record below, and
    // members are destroyed in reverse order, so the fixture lets go of its record while the
    // engine still exists.
    eng::Sim sim{{.files = {
                      {"scenes/Empty.json", R"({"roots":[]})"},
                      {"project.json", R"({"first_scene":"Empty","layers":["Default"],
                           "shaders":[{"name":"Sprites/Friend","properties":["_MainTex"]}]})"},
                      {"resources/SingletonBehaviourManager.json", R"({"name":"SingletonBehaviourManager",
                           "components":[{"type":"core.SingletonBehaviourManager"},{"type":"core.Localization"}]})"},
                      {"resources/English.txt", "NoProgress = Not yet\n"},
                      {"assets/ui/FriendPicture.json",
                       R"({"type":"eng.Material","fields":{"name":"pic","shader":"Sprites/Friend"}})"},
                      {"assets/ui/Placeholder.json", R"({"type":"ui.Atlas","fields":{"name":"Placeholder"}})"},
                      {"templates/LeaderboardEntry.json", R"({"name":"LeaderboardEntry","children":[
                           {"name":"IMG_FRIEND","components":[{"type":"ui.Image"},
                              {"type":"ui.Sprite","fields":{"atlas":{"$asset":"ui/Placeholder"}}}]},
                           {"name":"Label_Name","components":[{"type":"ui.Label"}]},
                           {"name":"Label_Stage","components":[{"type":"ui.Label"}]},
                           {"name":"Label_Position","components":[{"type":"ui.Label"}]}]})"},
                      {"templates/ListEntry.json", R"({"name":"ListEntry","children":[
                           {"name":"IMG_FRIEND","components":[{"type":"ui.Image"}]}]})"},
                      {"templates/BareEntry.json", R"({"name":"BareEntry"})"},
                  }}};
    // A plain pointer to a component that lives in the sim's world; the fixture never deletes it.
    FriendTrackerProxy* hub = nullptr;
    Record local;
    eng::Material* material = nullptr;
};

// ---- Street names ----------------------------------------------------------------------------------

TEST_F(PopulatorRig, StreetsTakeTheirOrdinalAndNoStreetTheLocalisedText) {
    // The teens are the edge case: 11, 12 and 13 take "th" although 1, 2 and 3 do not, and this
    // repeats in every hundred. 1012 ends in 12, so it is "1012th"; a rule looking at the last
    // digit alone would give "1012nd". Zero and negative streets fall through to the NoProgress
    // text from English.txt.
    struct Row {
        int stage;
        const char* text;
    };
    for (const Row& row : {Row{1, "1st Street"}, Row{2, "2nd Street"}, Row{3, "3rd Street"}, Row{4, "4th Street"},
                           Row{11, "11th Street"}, Row{12, "12th Street"}, Row{13, "13th Street"},
                           Row{21, "21st Street"}, Row{22, "22nd Street"}, Row{23, "23rd Street"},
                           Row{101, "101st Street"}, Row{111, "111th Street"}, Row{112, "112th Street"},
                           Row{113, "113th Street"}, Row{1012, "1012th Street"}, Row{0, "Not yet"}, Row{-1, "Not yet"}})
        EXPECT_EQ(qs::FriendProgressEndlessPopulator::StageToString(row.stage), row.text) << row.stage;
}

// ---- Lifetime leaderboard ----------------------------------------------------------------------------

TEST_F(PopulatorRig, TheFocusWindowShowsThePlayerWithANeighbourEachSideAtTheirTruePlaces) {
    // The rows cover the middle and both ends. A player in first place still gets three entries,
    // filled from below: 500, f1, f2. A player in last place gets two, because nothing follows to
    // fill the third.
    struct Row {
        int localStreet;  // friends hold streets 100, 90, ..., 10 (ten of them, ids f1 to f10)
        int friends;
        std::vector<std::string> ids;
        std::vector<std::string> places;
        // How many ranked records are skipped before the first one shown. A shown entry's place is
        // this offset plus its position in the window counted from 1, so offset 5 gives 6, 7 and
        // 8.
        int rankOffset;
    };
    // 45 puts the player 7th of 10 (six friends above): places 6, 7 and 8.
    for (const Row& row :
         {Row{45, 9, {"f6", "500", "f7"}, {"6", "7", "8"}, 5}, Row{200, 9, {"500", "f1", "f2"}, {"1", "2", "3"}, 0},
          Row{1, 2, {"f2", "500"}, {"2", "3"}, 1}}) {
        SCOPED_TRACE(row.localStreet);
        hub->friendList.clear();
        // Streets fall by ten: f6 holds 50 and f7 holds 40, so a player at 45 lands between them.
        for (int i = 1; i <= row.friends; ++i) AddFriend("f" + std::to_string(i))->maxEndless = 110 - 10 * i;
        local->maxEndless = row.localStreet;
        auto* board = Leaderboard<qs::FriendProgressEndlessPopulator>();
        board->focusOnLocalPlayer = true;
        board->DoPopulate();
        // The frame refreshes the labels that are read below.
        sim.step();
        const std::vector<Shown> shown = ShownEntries(board->object());
        EXPECT_EQ(Ids(shown), row.ids);
        EXPECT_EQ(board->rankOffset, row.rankOffset);
        ASSERT_EQ(shown.size(), row.places.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].position, row.places[i]);
            EXPECT_EQ(std::to_string(shown[i].rank), row.places[i]) << "endlessRank matches the label";
        }
        // Removes this row's board at once, so the next row begins without it in the world.
        sim.world().destroy_now(&board->object());
    }
    // The place of a player who is not in the list is one past the end.
    const std::vector<Record> ordered = {AddFriend("a"), AddFriend("b")};
    // Places count from 1: "b" at index 1 gives 2, and with two records the absent "zz" gives 2 +
    // 1 = 3.
    EXPECT_EQ(qs::FriendProgressEndlessPopulator::DetermineLocalPlayerRank(ordered, "b"), 2);
    EXPECT_EQ(qs::FriendProgressEndlessPopulator::DetermineLocalPlayerRank(ordered, "zz"), 3);
}

// The names cover both cases of the first-name cut: "Bo Kim" is shortened at the space, and "Bo",
// which has none, stays whole.
TEST_F(PopulatorRig, TheLifetimeBoardShowsStreetsPicturesAndFirstNamesAddsOnRepopulateAndRelabelsEveryFrame) {
    AddFriend("1", "Bo Kim")->maxEndless = 12;
    AddFriend("2", "Bo")->maxEndless = 3;
    AddFriend("3", "Nobody")->maxEndless = 0;  // no street: not on the board
    local->maxEndless = 7;
    auto* board = Leaderboard<qs::FriendProgressEndlessPopulator>();
    board->DoPopulate();
    sim.step();
    std::vector<Shown> shown = ShownEntries(board->object());
    ASSERT_EQ(Ids(shown), (std::vector<std::string>{"1", "500", "2"}));
    EXPECT_EQ(shown[0].name, "Bo");
    EXPECT_EQ(shown[1].name, "Me");
    EXPECT_EQ(shown[2].name, "Bo");
    EXPECT_EQ(shown[0].stage, "12th Street");
    EXPECT_EQ(shown[2].stage, "3rd Street");
    EXPECT_EQ(shown[0].position, "1");
    EXPECT_EQ(shown[2].position, "3");

    // The picture: the list's material on the image, and a one-sprite atlas of its own.
    eng::Object* entry = board->object().find_child("99871");
    // The name carries the sort order: 9999 - 12 = 9987 for the street, followed by the id 1. A
    // higher street gives a smaller number, so it sorts nearer the top.
    ASSERT_NE(entry, nullptr);
    eng::Object* icon = entry->find_child("IMG_FRIEND");
    const eng::ui::Sprite* sprite = icon->get<eng::ui::Sprite>();
    ASSERT_NE(sprite->atlas(), nullptr);
    EXPECT_NE(sprite->atlas()->path(), "ui/Placeholder") << "a run-time atlas, not the template's";
    ASSERT_EQ(sprite->atlas()->sprites.size(), 1u);
    EXPECT_EQ(sprite->atlas()->sprites[0].name, "ProfilePic");
    EXPECT_EQ(sprite->sprite_name(), "ProfilePic");
    ASSERT_NE(sprite->atlas()->material, nullptr);
    EXPECT_EQ(sprite->atlas()->material->shader(), material->shader());
    // Index 0 is friend "1", whose entry is being inspected. The shader comes from the shared
    // material, while the texture has to be this friend's own picture.
    EXPECT_EQ(sprite->atlas()->material->main_texture(), hub->friendList[0]->ProfileImage.get());
    EXPECT_EQ(icon->get<eng::ui::Image>()->texture(), hub->friendList[0]->ProfileImage.get());

    // A second population adds to what is there: a friend gone from the hub keeps its entry.
    hub->friendList.erase(hub->friendList.begin() + 1);
    // With street 30 the newcomer takes first place and pushes the others down. The two records
    // listed before and still in the hub must not appear twice.
    AddFriend("4")->maxEndless = 30;
    board->DoPopulate();
    sim.step();
    shown = ShownEntries(board->object());
    EXPECT_EQ(Ids(shown), (std::vector<std::string>{"4", "1", "500", "2"}));
    // The entry of the departed friend is renumbered with the rest: it was third and is now
    // fourth.
    EXPECT_EQ(shown[3].position, "4");

    // The lifetime board never stops relabelling.
    eng::ui::Label* stage = entry->find_child("Label_Stage")->get<eng::ui::Label>();
    // The lifetime board kept its entries through the second population, so the pointer found
    // earlier still refers to the entry on show.
    stage->set_text("scribbled");
    sim.step();
    EXPECT_EQ(stage->text(), "12th Street");
    EXPECT_TRUE(board->labelsUpdateRequired);

    // ... and once steady it does so without allocating.
    sim.steps(3);
    {
        // Counting starts when the counter is constructed. The three steps before it let the frame
        // work settle, so one-off allocations stay out of the measurement.
        eng::AllocationCounter counter;
        sim.steps(20);
        EXPECT_EQ(counter.count(), 0u);
    }
}

TEST_F(PopulatorRig, WithoutAMaterialTheBoardsLogAndTheirEntriesShowNoPictures) {
    AddFriend("1")->maxEndless = 5;
    AddFriend("2")->weeklyEndless = 5;
    // Both errors are announced before the boards that log them exist.
    sim.expect_error("No sprite shader in endless populator. Endless rank may display without profile pictures.");
    sim.expect_error(
        "No sprite shader in weekly endless populator. Endless rank may display without profile pictures.");
    auto* lifetime = Leaderboard<qs::FriendProgressEndlessPopulator>("LeaderboardEntry", false);
    auto* weekly = Leaderboard<qs::FriendProgressWeeklyEndlessPopulator>("LeaderboardEntry", false);
    lifetime->DoPopulate();
    weekly->DoPopulate();
    sim.step();
    for (const qs::FriendProgressEndlessPopulator* board :
         {static_cast<const qs::FriendProgressEndlessPopulator*>(lifetime),
          static_cast<const qs::FriendProgressEndlessPopulator*>(weekly)}) {
        // Without this check an empty board would pass, since the loop below would have nothing to
        // examine.
        ASSERT_FALSE(ShownEntries(board->object()).empty());
        for (eng::Object* entry : board->object().children()) {
            eng::Object* icon = entry->find_child("IMG_FRIEND");
            EXPECT_EQ(icon->get<eng::ui::Image>()->texture(), nullptr) << entry->name();
            EXPECT_EQ(icon->get<eng::ui::Image>()->material(), nullptr);
            // The sprite keeps the atlas from its template, so the placeholder stays instead of a
            // run-time atlas with no usable shader.
            EXPECT_EQ(icon->get<eng::ui::Sprite>()->atlas()->path(), "ui/Placeholder");
        }
    }
    EXPECT_TRUE(sim.logged("No sprite shader in endless populator."));
    EXPECT_TRUE(sim.logged("No sprite shader in weekly endless populator."));
}

// BareEntry has no children and no components, so the button found here was added by the
// populator. The player is absent from the expected ids because no lifetime street was set for
// them.
TEST_F(PopulatorRig, EntriesWithoutTheirNamedChildrenLoseOnlyThatPart) {
    AddFriend("1", "Bo Kim")->maxEndless = 12;
    auto* board = Leaderboard<qs::FriendProgressEndlessPopulator>("BareEntry");
    board->DoPopulate();
    // A second frame runs the relabelling again over an entry that has no labels to write.
    sim.steps(2);
    const std::vector<Shown> shown = ShownEntries(board->object());
    ASSERT_EQ(Ids(shown), (std::vector<std::string>{"1"}));
    EXPECT_EQ(shown[0].rank, 1) << "the place is still written";
}

// ---- Weekly leaderboard ------------------------------------------------------------------------------

TEST_F(PopulatorRig, LastWeeksBoardLeavesOutTheWinnerAndPlacesTheRestFromTwo) {
    for (int i = 1; i <= 4; ++i) {
        Record f = AddFriend("f" + std::to_string(i));
        f->lastWeeklyEndless = 50 - i;  // f1 won
        // f4 leads this week, so a board reading the wrong field would fail on the order as well
        // as on the streets.
        f->weeklyEndless = i;           // this week's order is the other way round
    }
    local->lastWeeklyEndless = 10;
    auto* board = Leaderboard<qs::FriendProgressWeeklyEndlessPopulator>();
    // Set after the board has woken, which is early enough because the choice of week takes effect
    // when DoPopulate runs.
    board->lastWeeksData = true;
    board->DoPopulate();
    sim.step();
    const std::vector<Shown> shown = ShownEntries(board->object());
    EXPECT_EQ(Ids(shown), (std::vector<std::string>{"f2", "f3", "f4", "500"}));
    std::vector<std::string> places;
    for (const Shown& s : shown) places.push_back(s.position);
    // Last week's streets are 49, 48, 47, 46 and the player's 10. Dropping f1 with 49 does not
    // move the others up: f2 stays second and the player fifth.
    EXPECT_EQ(places, (std::vector<std::string>{"2", "3", "4", "5"}));
    EXPECT_EQ(shown[0].stage, "48th Street") << "last week's street";
    EXPECT_EQ(shown[3].rank, 5);
    EXPECT_FALSE(board->labelsUpdateRequired) << "the weekly board relabels once";
}

TEST_F(PopulatorRig, TheWeeklyBoardKeepsRoomForThePlayerBelowTheCutButDoesNotShowThem) {
    // Streets run from 298 for f101 down to 240 for f130; f124 has 252 and f125 has 250, which
    // puts the player's 251 in 25th place.
    for (int i = 1; i <= 30; ++i) AddFriend("f" + std::to_string(100 + i))->weeklyEndless = 300 - 2 * i;
    local->weeklyEndless = 251;  // between f124 and f125: 25th
    auto* board = Leaderboard<qs::FriendProgressWeeklyEndlessPopulator>();
    board->maxFriends = 20;
    board->DoPopulate();
    sim.step();
    const std::vector<Shown> shown = ShownEntries(board->object());
    // One of the twenty places is given up for the player, who ranks below the cut, so f120 drops
    // out and nineteen remain.
    ASSERT_EQ(shown.size(), 19u);
    EXPECT_EQ(shown.front().id, "f101");
    EXPECT_EQ(shown.back().id, "f119");
    for (const Shown& s : shown) EXPECT_NE(s.id, "500");
    EXPECT_EQ(shown.back().position, "19");

    // The player inside the cut is listed and nobody is taken away.
    local->weeklyEndless = 500;
    board->DoPopulate();
    sim.step();
    const std::vector<Shown> again = ShownEntries(board->object());
    // The player now takes first place within the twenty, so f101 to f119 fill the other nineteen.
    ASSERT_EQ(again.size(), 20u);
    EXPECT_EQ(again.front().id, "500");
    EXPECT_EQ(again.back().id, "f119");

    // A board with no room lists nobody (and has no place before the first to give back).
    board->maxFriends = 0;
    board->DoPopulate();
    EXPECT_TRUE(ShownEntries(board->object()).empty());
}

TEST_F(PopulatorRig, AWeeklyRecordWithoutAStreetIsPlacedWithADash) {
    AddFriend("1")->weeklyEndless = 4;
    AddFriend("2")->weeklyEndless = 0;
    AddFriend("3");  // -1: no result this week
    auto* board = Leaderboard<qs::FriendProgressWeeklyEndlessPopulator>();
    board->DoPopulate();
    sim.step();
    const std::vector<Shown> shown = ShownEntries(board->object());
    // Unlike the lifetime board, the weekly one lists records without a street. The fourth entry
    // is the player, whose weekly street was never set. The order among those three is not
    // checked, just that each shows a dash and keeps its place.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].id, "1");
    EXPECT_EQ(shown[0].position, "1");
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].position, "-") << shown[i].id;
        EXPECT_EQ(shown[i].stage, "Not yet");
        EXPECT_EQ(shown[i].rank, static_cast<int>(i) + 1) << "the place is kept behind the dash";
    }
}

TEST_F(PopulatorRig, EachWeeklyPopulationStartsFromAnEmptyListAndAddsOneAvatarSubscription) {
    Record gone = AddFriend("1");
    gone->weeklyEndless = 4;
    AddFriend("2")->weeklyEndless = 6;
    auto* board = Leaderboard<qs::FriendProgressWeeklyEndlessPopulator>();
    // Taken after the board has woken, so the differences below come from populating and disabling
    // alone. Three populations bring it to before + 3, and the disable takes one off, leaving
    // before + 2.
    const size_t before = hub->OnAvatarUpdated.count();
    board->DoPopulate();
    EXPECT_EQ(ShownEntries(board->object()).size(), 3u);
    hub->friendList.erase(hub->friendList.begin());
    board->DoPopulate();
    EXPECT_EQ(Ids(ShownEntries(board->object())), (std::vector<std::string>{"2", "500"}));
    // Counts the raw children, because ShownEntries would hide an old entry that was still waiting
    // to be destroyed.
    EXPECT_EQ(board->object().children().size(), 2u) << "destroyed and detached at once";
    EXPECT_EQ(hub->OnAvatarUpdated.count(), before + 2);

    // A picture arriving later adds its entry through the subscription, past any limit.
    Record late = AddFriend("3");
    late->ProfileImage = nullptr;
    board->DoPopulate();
    EXPECT_EQ(ShownEntries(board->object()).size(), 2u) << "no picture, no entry";
    late->ProfileImage = Picture();
    hub->AvatarUpdated(late);
    // By now three populations have each subscribed, so the board hears this event three times.
    // The late friend must still get a single entry.
    EXPECT_EQ(ShownEntries(board->object()).size(), 3u);

    board->set_enabled(false);
    EXPECT_EQ(hub->OnAvatarUpdated.count(), before + 2) << "one taken away per disable";
    hub->AvatarUpdated(AddFriend("4"));
    EXPECT_EQ(ShownEntries(board->object()).size(), 4u) << "a disabled board still hears the remaining ones";
}

// ---- The entries' gift button -------------------------------------------------------------------------

TEST_F(PopulatorRig, AFriendCanBeGiftedOnceADayFromTheBoardAndThePlayerNever) {
    Record bo = AddFriend("42", "Bo Park");
    bo->weeklyEndless = 3;
    // The answer has to be in place before the send. It is matched by prefix because the saver
    // appends the target player to the address as a query.
    sim.http().on_prefix("POST", "https://gifts.invalid/send", eng::net::FakeResponse::text(200, "{}"));
    auto* board = Leaderboard<qs::FriendProgressWeeklyEndlessPopulator>();
    board->DoPopulate();
    // Looks the button up again on every call, because a weekly population destroys the old
    // entries and a kept pointer would dangle after the second DoPopulate.
    auto button = [&](const std::string& id) -> qs::FriendProgressButton* {
        for (eng::Object* child : board->object().children())
            if (auto* b = child->get<qs::FriendProgressButton>(); b && b->item && b->item->playerID == id) return b;
        return nullptr;
    };
    ASSERT_TRUE(button("42") && button("500"));
    EXPECT_TRUE(button("42")->reference_CanGiftFriend());
    EXPECT_FALSE(button("500")->reference_CanGiftFriend()) << "the player's own entry";
    // Reads the same answer by name through the type description; the send below is likewise
    // called by name.
    EXPECT_EQ(button("42")->get_property("reference_CanGiftFriend").as_bool(), true) << "described for the machine";

    button("42")->call("SendGiftToThisFriend");
    auto* sender = dynamic_cast<qs::GiftSendRequestSaverAmazon*>(hub->GiftSendRequestSaverInstance.get());
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->friendID, "fb.42") << "the hub's send, for this entry's record";
    ASSERT_EQ(sim.http().requests().size(), 1u);
    EXPECT_EQ(sim.http().requests()[0].url, "https://gifts.invalid/send?targetPlayerId=fb.42");
    // The mark is set by the time the call returns, with no frame in between.
    EXPECT_TRUE(hub->HasFriendBeenGiftedToday(bo));
    EXPECT_FALSE(button("42")->reference_CanGiftFriend());

    // The next server day the mark stays until a day check, which each weekly population runs.
    FriendTrackerProxy::serverDeltaFromNow() += 24 * 3600;
    // Asking the button does not check the day by itself, so the answer is still no until the
    // board is populated again.
    EXPECT_FALSE(button("42")->reference_CanGiftFriend());
    board->DoPopulate();
    ASSERT_NE(button("42"), nullptr);
    EXPECT_TRUE(button("42")->reference_CanGiftFriend());
    FriendTrackerProxy::serverDeltaFromNow() = 0;
}

TEST_F(PopulatorRig, AnEntryAskingEveryFrameWhetherItsFriendCanBeGiftedAllocatesNothing) {
    // The social network's ids are longer than a string holds without the heap.
    Record bo = AddFriend("100001234567890123", "Bo Park");
    eng::Object* entry = sim.world().create_object("Entry");
    auto* button = entry->add<qs::FriendProgressButton>();
    button->item = bo;
    // This first call stays outside the count, so anything set up on first use does not show as a
    // per-frame cost.
    ASSERT_TRUE(button->reference_CanGiftFriend());
    int giftable = 0;
    {
        eng::AllocationCounter counter;
        // Summing the answers also proves that all sixty calls said yes, not merely that they cost
        // nothing.
        for (int frame = 0; frame < 60; ++frame) giftable += button->reference_CanGiftFriend() ? 1 : 0;
        EXPECT_EQ(counter.count(), 0u);
    }
    EXPECT_EQ(giftable, 60);
}

// ---- District and tower lists ------------------------------------------------------------------------

template <class T>
struct CampaignListKind;
// The primary template is declared but not defined, so adding a populator to the type list without
// a specialisation here fails to compile.
template <>
struct CampaignListKind<qs::FriendProgressDistrictPopulator> {
    static void Place(qs::FriendProgressDistrictPopulator& p) { p.districtID = 1; }
};
template <>
struct CampaignListKind<qs::FriendProgressTowerSummaryPopulator> {
    static void Place(qs::FriendProgressTowerSummaryPopulator& p) {
        p.districtID = 1;
        p.towerID = 2;
    }
};

// The base class depends on T, so the typed tests have to reach the inherited members through
// this->.
template <class T>
class CampaignListTest : public PopulatorRig {
protected:
    // Unlike a leaderboard, this list fills itself when it wakes. Friends who should be there from
    // the start must be added before this call, and the template, sprite and place must be set
    // before awaken.
    T* List() {
        eng::Object* o = ListObject("CampaignList");
        T* list = static_cast<T*>(o->add_component_raw(*eng::type_of<T>(), true));
        list->uiPrefab = eng::TemplateRef(sim.content()->find_template("ListEntry"));
        // The sprite's material gives the pictures their shader.
        eng::Object* spriteObject = sim.world().create_object("Sprite");
        eng::ui::Sprite* sprite = spriteObject->add<eng::ui::Sprite>();
        sprite->set_material(material);
        list->uiSprite = eng::Ref<eng::ui::Sprite>(sprite);
        CampaignListKind<T>::Place(*list);
        sim.world().awaken(o);
        return list;
    }
    Record Reached(const std::string& id, int district, int tower, int floor) {
        Record r = AddFriend(id);
        r->maxDistrict = district;
        r->maxTower = tower;
        r->maxFloor = floor;
        return r;
    }
    // Entry ids in the order the grid laid them out.
    static std::vector<std::string> LaidOut(const eng::Object& list) {
        std::vector<eng::Object*> children = list.children();
        std::sort(children.begin(), children.end(),
                  [](eng::Object* a, eng::Object* b) { return a->local_position().x < b->local_position().x; });
        std::vector<std::string> ids;
        for (eng::Object* c : children) ids.push_back(c->get<qs::FriendProgressButton>()->item->playerID);
        return ids;
    }
};

using CampaignListKinds =
    ::testing::Types<qs::FriendProgressDistrictPopulator, qs::FriendProgressTowerSummaryPopulator>;
// Runs each typed test once per populator, so the district and tower lists must meet the same
// expectations.
TYPED_TEST_SUITE(CampaignListTest, CampaignListKinds);

TYPED_TEST(CampaignListTest, ThePlayerIsFirstThenFriendsFurthestFirstAndLateFriendsJoinOnceTheyHaveAPicture) {
    // The least progress there is in this tower, and still first.
    this->local->maxDistrict = 1;
    this->local->maxTower = 2;
    this->local->maxFloor = 0;
    this->Reached("7", 1, 2, 3);
    this->Reached("8", 1, 2, 5);
    // Its floor is higher than the others', so it would come first among the friends if the
    // district were ignored.
    this->Reached("9", 0, 2, 9);  // another district: not listed
    TypeParam* list = this->List();
    EXPECT_EQ(this->LaidOut(list->object()), (std::vector<std::string>{"500", "8", "7"}));
    EXPECT_NE(list->object().find_child("00000000500"), nullptr) << "eight zeros and the id";
    // Each part of the progress is counted down from 99: district 1 gives 98, tower 2 gives 97,
    // floor 5 gives 94, and the id 8 follows. Going further makes the number smaller, so that
    // friend sorts earlier.
    eng::Object* entry = list->object().find_child("9897948");
    ASSERT_NE(entry, nullptr);
    const eng::ui::Image* picture = entry->find_child("IMG_FRIEND")->template get<eng::ui::Image>();
    ASSERT_NE(picture->material(), nullptr);
    EXPECT_EQ(picture->material()->shader(), this->material->shader());

    Record late = this->Reached("6", 1, 2, 9);
    // The picture goes before the event is raised, so the list hears of a friend it cannot show
    // yet.
    late->ProfileImage = nullptr;
    this->hub->OnFriendLoaded.raise(late);
    EXPECT_EQ(this->LaidOut(list->object()).size(), 3u) << "waits for its picture";
    late->ProfileImage = this->Picture();
    this->hub->AvatarUpdated(late);
    // Floor 9 gives 989790, ahead of 989794 and 989796, so the late friend joins in the right
    // place and not at the end. The player's leading zeros still come first.
    EXPECT_EQ(this->LaidOut(list->object()), (std::vector<std::string>{"500", "6", "8", "7"}));

    // A list whose object is hidden ignores the hub, and catches up when shown again.
    list->object().set_active(false);
    Record hidden = this->Reached("5", 1, 2, 0);
    this->hub->OnFriendLoaded.raise(hidden);
    // Still the player and friends 6, 8 and 7: the event passed the hidden list by, although the
    // record is already in the hub.
    EXPECT_EQ(list->object().children().size(), 4u);
    list->object().set_active(true);
    // Showing the list populates it again from the hub without repeating the entries it had. Floor
    // 0 gives 989799, so friend 5 comes last, while the player with the same floor stays first.
    EXPECT_EQ(this->LaidOut(list->object()), (std::vector<std::string>{"500", "6", "8", "7", "5"}));

    // Destroyed, it stops listening.
    const size_t loaded = this->hub->OnFriendLoaded.count();
    // Both counts are taken just before the destruction, so other listeners on the hub do not
    // affect the comparison.
    const size_t avatars = this->hub->OnAvatarUpdated.count();
    this->sim.world().destroy_now(&list->object());
    EXPECT_EQ(this->hub->OnFriendLoaded.count(), loaded - 1);
    EXPECT_EQ(this->hub->OnAvatarUpdated.count(), avatars - 1);
}

}  // namespace friend_populators_test

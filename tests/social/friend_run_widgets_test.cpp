// The endless run's friend widgets over the hub's records, filled directly: the passed-friend
// announcement at each completed street, and the street markers around the player's street.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_number.hpp"
#include "levels/level_manager.hpp"
#include "social/friends/friend_run_widgets.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace runwid_test {

using qs::FriendProgressItem;

// The tests brace-initialise this in field order, so {"1", "A", -1, 10, false} is a friend with no
// weekly best, a lifetime best of 10 and no picture. The value -1 stands for no data.
struct Friend {
    std::string id;
    std::string name;
    int weekly = -1;
    int lifetime = -1;
    bool picture = true;
};

// The profile's simulation with a level manager whose HUD wave number the test sets, and the hub
// holding the given friends.
struct RunRig {
    // Leaves hub null when there is no level manager or binder, so each test that uses the hub
    // asserts on it first.
    RunRig() {
        level = qs::LevelManager::Instance();
        ps.sim().step();  // the manager starts and builds its HUD binder
        if (!level || !level->NumbersBinder()) {
            ADD_FAILURE() << "no level manager with a HUD binder";
            return;
        }
        // The binder holds only a pointer to its wave number. Pointing it at the rig's own number
        // lets a test choose the player's street with SetIntValue, and the old pointer is kept for
        // the destructor.
        authoredWave = level->NumbersBinder()->WaveIndex;
        level->NumbersBinder()->WaveIndex = &wave;
        hub = qs::FriendTrackerProxy::Instance();
        if (!hub) ADD_FAILURE() << "no friends hub";
    }
    // The wave member is destroyed before ps, so without this the binder would point at a dead
    // number while the simulation is torn down.
    ~RunRig() {
        if (level && level->NumbersBinder()) level->NumbersBinder()->WaveIndex = authoredWave;
    }

    // Replaces the whole list and keeps the given order, which decides who is announced when two
    // friends share a street. The hub must not be null.
    void SetFriends(const std::vector<Friend>& friends) {
        hub->friendList.clear();
        for (const Friend& f : friends) {
            auto record = std::make_shared<FriendProgressItem>(f.id, "fb", f.name);
            record->weeklyEndless = f.weekly;
            record->maxEndless = f.lifetime;
            // Each friend gets a texture of its own, so comparing pointers is enough to tell whose
            // picture was taken.
            if (f.picture) record->ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
            hub->friendList.push_back(record);
        }
    }
    // Null means either an unknown id or a friend without a picture.
    eng::Texture2D* PictureOf(const std::string& id) const {
        for (const auto& f : hub->friendList)
            if (f->playerID == id) return f->ProfileImage.get();
        return nullptr;
    }

    profile_test::ProfileSim ps;
    qs::LevelManager* level = nullptr;
    qs::FriendTrackerProxy* hub = nullptr;
    qs::HUDNumber wave;
    qs::HUDNumber* authoredWave = nullptr;
};

// The run's object: a machine that moves to "Passed" on the event, and the announcer beside it.
struct PassedRun {
    // Both components sit on one object. The transition is global, so the event is accepted in
    // whatever state the machine is, including a second time when it is already in "Passed".
    explicit PassedRun(eng::World& w) {
        eng::Object* run = w.create_object("EndlessRun");
        machine = run->add<eng::fsm::Fsm>();
        machine->add_state("Running");
        machine->add_state("Passed");
        machine->add_global(qs::SendPassedFriendEventToStateMachine::PassedFriendEvent, "Passed");
        passed = run->add<qs::SendPassedFriendEventToStateMachine>();
    }
    // Counts events received rather than state changes, because a repeat announcement leaves the
    // state at "Passed" and would otherwise go unseen.
    long Sent() const { return std::count(machine->history().begin(), machine->history().end(), "event:PassedFriend"); }
    eng::fsm::Fsm* machine = nullptr;
    qs::SendPassedFriendEventToStateMachine* passed = nullptr;
};

// Each row fills the hub, sets the street, raises WaveCompleted and then reads the announcer's
// properties and the machine's history.
TEST(SendPassedFriendEventToStateMachine, ACompletedStreetAnnouncesTheFirstFriendWhoseWeeklyBestItWas) {
    struct Row {
        const char* what;
        std::vector<Friend> friends;
        int street;
        long sent;
        const char* name;      // LastProfileName afterwards
        const char* pictured;  // whose picture LastProfilePicture holds, "" for none
    };
    // In the first row the street is 7 and the weekly bests are 6, 7 and 7, so friend "2" is the
    // first match; "Bo Kim" is cut to "Bo" and Cy is not announced. In the second row 6 and 8 both
    // miss 7, since the best must equal the street, not just lie below it.
    const std::vector<Row> rows = {
        {"two friends on street 7: the one earlier in the list",
         {{"1", "Ann Lee", 6}, {"2", "Bo Kim", 7}, {"3", "Cy Dunn", 7}},
         7,
         1,
         "Bo",
         "2"},
        {"nobody's weekly best is the street", {{"1", "Ann Lee", 6}, {"2", "Bo Kim", 8}}, 7, 0, "", ""},
        {"a one-word name is kept whole", {{"1", "Bo", 3}}, 3, 1, "Bo", "1"},
        {"a weekly best of 0 is never passed", {{"1", "Ann Lee", 0}}, 0, 0, "", ""},
        {"nor one of -1 (no data)", {{"1", "Ann Lee", -1}}, -1, 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh rig for every row keeps the last name and picture of one row from satisfying the
        // next.
        RunRig rig;
        ASSERT_NE(rig.hub, nullptr);
        rig.SetFriends(row.friends);
        PassedRun run(rig.ps.sim().world());
        rig.ps.sim().step();
        rig.wave.SetIntValue(row.street);
        rig.level->WaveCompleted.raise();
        rig.ps.sim().step();
        EXPECT_EQ(run.Sent(), row.sent);
        EXPECT_EQ(run.passed->get_property("LastProfileName").as_string(), row.name);
        // An empty id means that no picture is expected, so it becomes null without a lookup.
        eng::Texture2D* expected = *row.pictured ? rig.PictureOf(row.pictured) : nullptr;
        EXPECT_EQ(run.passed->get_property("LastProfilePicture").as_asset(), expected);
        if (row.sent) {
            EXPECT_EQ(run.machine->current_state(), "Passed");
        }
    }
}

// Street 2 belongs to Ann and street 3 to a friend with an empty name. The second announcement is
// still sent and still changes the picture, but the name stays "Ann".
TEST(SendPassedFriendEventToStateMachine,
     ANamelessRecordKeepsTheLastNameAndStreetsGoOnBeingHeardAfterAnotherAnnouncerWent) {
    RunRig rig;
    ASSERT_NE(rig.hub, nullptr);
    rig.SetFriends({{"1", "Ann Lee", 2}, {"2", "", 3}});
    PassedRun run(rig.ps.sim().world());
    rig.ps.sim().step();
    // Both streets complete before the next step, so two announcements made within one frame must
    // both be counted.
    for (int street : {2, 3}) {
        rig.wave.SetIntValue(street);
        rig.level->WaveCompleted.raise();
    }
    rig.ps.sim().step();
    EXPECT_EQ(run.Sent(), 2);
    EXPECT_EQ(run.passed->LastProfileName(), "Ann") << "the nameless friend leaves the name alone";
    EXPECT_EQ(run.passed->LastProfilePicture(), rig.PictureOf("2"));

    // Another announcer that goes before the street completes leaves the first one hearing.
    PassedRun other(rig.ps.sim().world());
    // The immediate destroy takes the second announcer away before the next raise, so its leaving
    // must remove its own subscription and no one else's.
    rig.ps.sim().world().destroy_now(&other.passed->object());
    // The list is replaced after the announcer was made, so it has to look at the hub's current
    // friends when a street completes. Cy's weekly best of 4 then gives the third event.
    rig.SetFriends({{"3", "Cy Dunn", 4}});
    rig.wave.SetIntValue(4);
    rig.level->WaveCompleted.raise();
    rig.ps.sim().step();
    EXPECT_EQ(run.Sent(), 3);
    EXPECT_EQ(run.passed->LastProfileName(), "Cy");
}

// Shows the picture for two different friends in turn and checks that the texture changes while
// the material object stays the same.
TEST(SendPassedFriendEventToStateMachine, ThePictureGoesOnTheImageThroughOneRunTimeMaterial) {
    RunRig rig;
    ASSERT_NE(rig.hub, nullptr);
    eng::World& w = rig.ps.sim().world();
    PassedRun run(w);
    // The panel hangs under the run's object and the image under the panel; the panel is what the
    // call receives as its argument.
    eng::Object* panel = w.create_object("Panel_PassedFriend", &run.passed->object());
    eng::ui::Image* image = w.create_object("IMG_FRIEND", panel)->add<eng::ui::Image>();
    run.passed->call("ShowLastProfilePicture", eng::Value(eng::Ref<eng::Object>(panel)));
    EXPECT_EQ(image->texture(), nullptr) << "no friend passed yet: nothing to show";

    rig.SetFriends({{"1", "Ann Lee", 5}, {"2", "Bo Kim", 6}});
    // Remembers the material seen on street 5, so that on street 6 a newly made one would show up
    // as a different pointer.
    eng::Material* first = nullptr;
    for (int street : {5, 6}) {
        rig.wave.SetIntValue(street);
        // No step lies between the raise and the call, so the picture must already be stored when
        // raise returns.
        rig.level->WaveCompleted.raise();
        run.passed->call("ShowLastProfilePicture", eng::Value(eng::Ref<eng::Object>(panel)));
        eng::Texture2D* picture = rig.PictureOf(street == 5 ? "1" : "2");
        EXPECT_EQ(image->texture(), picture);
        ASSERT_NE(image->material(), nullptr);
        EXPECT_EQ(image->material()->main_texture(), picture);
        if (!first) first = image->material();
        EXPECT_EQ(image->material(), first) << "one material for the whole run";
    }
}

// ---- Street markers --------------------------------------------------------------------------------

struct MarkerLine {
    // Builds three marker slots under one object and adds the tracker without waking it, so that
    // the atlas, the slots and the first street are set before awaken runs its start-up code.
    MarkerLine(eng::World& w, int firstStreet, eng::ui::Atlas* atlas) {
        eng::Object* line = w.create_object("Markers");
        for (int i = 0; i < 3; ++i) {
            auto* sprite = w.create_object("Sprite_FriendStreet" + std::to_string(i), line)->add<eng::ui::Sprite>();
            sprite->set_sprite_name("ProfilePic");
            slots.push_back(sprite);
        }
        tracker = static_cast<qs::FriendProgressTrialsTracker*>(
            line->add_component_raw(*eng::type_of<qs::FriendProgressTrialsTracker>(), true));
        tracker->atlas = atlas;
        for (eng::ui::Sprite* s : slots) tracker->profileSprites.emplace_back(s);
        // Says how many streets behind the player the first slot stands. With 1 and the player on
        // street 10, the slots stand for streets 9, 10 and 11.
        tracker->firstStreetRelativeToPlayer = firstStreet;
        w.awaken(line);
    }
    // Visibility is read from each sprite's enabled flag, in slot order from the street behind to
    // the street ahead.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const eng::ui::Sprite* s : slots) shown.push_back(s->enabled());
        return shown;
    }
    std::vector<eng::ui::Sprite*> slots;
    qs::FriendProgressTrialsTracker* tracker = nullptr;
};

// The weekly best is -1 in every row, so a marker can only come from the lifetime best.
TEST(FriendProgressTrialsTracker, EachSlotShowsForAFriendWhoseLifetimeBestIsItsStreet) {
    struct Row {
        const char* what;
        std::vector<Friend> friends;
        std::vector<bool> shown;
    };
    // The player is on street 10 and the first slot is one behind, so slot i stands for street 9 +
    // i. A best of 11 lights slot 2, while 12 would need a fourth slot and lights none.
    const std::vector<Row> rows = {
        {"a best of 9 is the street behind", {{"1", "A", -1, 9}}, {true, false, false}},
        {"10 is the player's street", {{"1", "A", -1, 10}}, {false, true, false}},
        {"11 the one ahead", {{"1", "A", -1, 11}}, {false, false, true}},
        {"friends behind and ahead at once", {{"1", "A", -1, 11}, {"2", "B", -1, 9}}, {true, false, true}},
        {"12 is past the line", {{"1", "A", -1, 12}}, {false, false, false}},
        {"a friend without a picture shows nothing", {{"1", "A", -1, 10, false}}, {false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RunRig rig;
        ASSERT_NE(rig.hub, nullptr);
        rig.SetFriends(row.friends);
        // The street is set before the line wakes, because the refresh in the following step reads
        // it.
        rig.wave.SetIntValue(10);
        MarkerLine line(rig.ps.sim().world(), 1, nullptr);
        rig.ps.sim().step();  // the refresh asked for on waking
        EXPECT_EQ(line.Shown(), row.shown);
    }
}

// Follows the refresh flag through its life: set by waking, cleared by the step that serves it,
// and set again through the property.
TEST(FriendProgressTrialsTracker, ScenesAskForARefreshThroughRefreshNowAndItRunsOnce) {
    RunRig rig;
    ASSERT_NE(rig.hub, nullptr);
    rig.SetFriends({{"1", "A", -1, 4}});
    rig.wave.SetIntValue(4);
    MarkerLine line(rig.ps.sim().world(), 1, nullptr);
    EXPECT_TRUE(line.tracker->get_property("refreshNow").as_bool()) << "due from waking";
    rig.ps.sim().step();
    EXPECT_FALSE(line.tracker->get_property("refreshNow").as_bool());
    EXPECT_EQ(line.Shown(), (std::vector<bool>{false, true, false}));

    // The player moves on a street: nothing changes until a refresh is asked for.
    rig.wave.SetIntValue(5);
    rig.ps.sim().steps(3);
    EXPECT_EQ(line.Shown(), (std::vector<bool>{false, true, false}));
    // With the player on street 5 the slots stand for 4, 5 and 6, so the friend's best of 4 moves
    // from the middle slot to the first once the refresh runs.
    ASSERT_TRUE(line.tracker->set_property("refreshNow", true));
    rig.ps.sim().step();
    EXPECT_EQ(line.Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(line.tracker->shouldRefresh);
}

// Wakes a line that has an atlas, then compares the tracker's copy with the source image and
// checks that the atlas still refers to its own material and image.
TEST(FriendProgressTrialsTracker, TheAtlasImageIsCopiedWithMipMapsAndNoPictureIsEverWrittenIntoIt) {
    RunRig rig;
    ASSERT_NE(rig.hub, nullptr);
    auto* sheet = eng::make_asset<eng::Texture2D>(4, 2, eng::TextureFormat::RGBA32, false);
    // All eight pixels differ: red steps by 0.25 along x and green is 0 or 0.5 by row. A copy that
    // is flipped or shifted would therefore fail the comparison.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) sheet->set_pixel(x, y, eng::Color{x * 0.25f, y * 0.5f, 1.0f, 1.0f});
    auto* material = eng::make_asset<eng::Material>();
    material->set_main_texture(sheet);
    auto* atlas = eng::make_asset<eng::ui::Atlas>();
    atlas->material = material;
    rig.SetFriends({{"1", "A", -1, 3}});
    rig.wave.SetIntValue(3);
    MarkerLine line(rig.ps.sim().world(), 1, atlas);
    rig.ps.sim().step();

    eng::Texture2D* copy = line.tracker->replacementTexture.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, sheet);
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->format(), eng::TextureFormat::RGBA32);
    // The smaller levels of a 4 by 2 image are 2 by 1 and 1 by 1; the test asks only that the copy
    // has more than its base level.
    EXPECT_GT(copy->mip_count(), 1);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(copy->get_pixel(x, y), sheet->get_pixel(x, y)) << x << "," << y;
    // The friend's marker shows, and neither the atlas, its image nor the copy took the picture.
    EXPECT_EQ(line.Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(atlas->material.get(), material);
    EXPECT_EQ(material->main_texture(), sheet);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(copy->get_pixel(x, 0), sheet->get_pixel(x, 0));
    EXPECT_FALSE(line.tracker->replacementAtlas);
    // Slot 1 is the one on show, as the friend's best of 3 is the player's street, and it still
    // names the atlas's sprite rather than something made for the friend.
    EXPECT_EQ(line.slots[1]->sprite_name(), "ProfilePic");
}

// A render texture has a size but is no Texture2D, so the result keeps the 6 by 3 size and every
// byte is zero. A null source gives null instead of an empty image.
TEST(FriendProgressTrialsTracker, AnImageThatIsNotA2DImageGivesABlankCopyOfItsSizeAndNoneGivesNone) {
    RunRig rig;
    eng::RenderTexture target(6, 3);
    eng::Texture2D* copy = qs::FriendProgressTrialsTracker::BuildTexture2D(&target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 6);
    EXPECT_EQ(copy->height(), 3);
    EXPECT_GT(copy->mip_count(), 1);
    EXPECT_TRUE(std::all_of(copy->raw_data().begin(), copy->raw_data().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(qs::FriendProgressTrialsTracker::BuildTexture2D(nullptr), nullptr);
}

}  // namespace runwid_test

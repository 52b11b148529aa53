// The crown panel's parts: the countdown to the weekly reset, the properties its machine reads
// by name, dismissing it, and the shipped panel on the main menu's friends screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/friend_crowns_container.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/friends/weekly_crowns_countdown.hpp"
#include "tests/remaster/remaster_reports.hpp"
#include "tests/social/crowns_hub_rig.hpp"

namespace crowns_panel_test {

using crowns_test::CrownsRig;
using crowns_test::LastWeek;
using qs::FriendTrackerProxy;

// A countdown with its labels in the order days, hours, minutes, seconds. The pointers are not
// owned: the objects live in the Sim's world and are valid only as long as it is.
struct CountdownLabels {
    qs::WeeklyCrownsCountdown* countdown = nullptr;
    eng::ui::Label* labels[4] = {};

    // Joins the texts with single spaces. An empty label adds its space but no digits, so a gap
    // shows which one was not written: "3", "", "4", "" gives "3  4 ".
    std::string Text() const {
        std::string out;
        for (const eng::ui::Label* l : labels) out += (out.empty() ? "" : " ") + l->text();
        return out;
    }
};

CountdownLabels MakeCountdown(eng::Sim& sim) {
    CountdownLabels c;
    eng::Object* object = sim.world().create_object("Countdown");
    const char* names[] = {"Days", "Hours", "Minutes", "Seconds"};
    for (int i = 0; i < 4; ++i) c.labels[i] = sim.world().create_object(names[i], object)->add<eng::ui::Label>();
    c.countdown = object->add<qs::WeeklyCrownsCountdown>();
    // The labels are connected after the component is added but before the caller steps a frame,
    // early enough for the countdown's first write.
    c.countdown->daysLabel = eng::Ref<eng::ui::Label>(c.labels[0]);
    c.countdown->hoursLabel = eng::Ref<eng::ui::Label>(c.labels[1]);
    c.countdown->minutesLabel = eng::Ref<eng::ui::Label>(c.labels[2]);
    c.countdown->secondsLabel = eng::Ref<eng::ui::Label>(c.labels[3]);
    return c;
}

TEST(CrownsCountdown, TheLabelsShowTheTimeToTheResetAtOnceAndEverySecondWhileEnabled) {
    CrownsRig rig;
    // Half a second to spare, so that the frames' steps do not cross a whole second.
    rig.SetServerTime(crowns_test::Boundary().add_seconds(-crowns_test::kBeforeBoundary - 0.5));
    CountdownLabels c = MakeCountdown(*rig.sim);
    rig.sim->step();
    EXPECT_EQ(c.Text(), "3 4 5 6") << "written in the first frame";
    // The updates come from a repeating call registered under this name, which disabling has to
    // cancel.
    EXPECT_TRUE(c.countdown->is_invoking("UpdateLabels"));

    // Clearing the marks first means that a mark found below comes from the tick and not from the
    // first write.
    for (eng::ui::Label* l : c.labels) l->clear_changed();
    rig.sim->steps(64);  // one second
    EXPECT_EQ(c.Text(), "3 4 5 5");
    EXPECT_TRUE(c.labels[0]->is_changed()) << "marked although its text stayed";
    // Six seconds on from 5:05 is 4:59, which carries the seconds over into the minutes.
    rig.sim->steps(64 * 6);
    EXPECT_EQ(c.Text(), "3 4 4 59");

    // Disabling must cancel the repeating call itself, not merely hide its effect, so the pending
    // call is checked before any frame runs.
    c.countdown->set_enabled(false);
    EXPECT_FALSE(c.countdown->is_invoking());
    rig.sim->steps(64 * 3);
    EXPECT_EQ(c.Text(), "3 4 4 59") << "disabled, the labels stop";

    c.countdown->set_enabled(true);
    rig.sim->step();
    // The time went on while the labels stood still: three seconds off 59 give 56. The text is
    // worked out from the clock, not counted down from the last one shown.
    EXPECT_EQ(c.Text(), "3 4 4 56") << "enabled again, written at once";

    // A countdown with only some labels writes those.
    CountdownLabels partial = MakeCountdown(*rig.sim);
    // An unset reference has to be skipped, not followed; the label object is still there and its
    // text stays empty.
    partial.countdown->hoursLabel = {};
    partial.countdown->secondsLabel = {};
    rig.sim->step();
    EXPECT_EQ(partial.Text(), "3  4 ");
}

// The boundary belongs to the period it begins, so the time left there is a whole week and not
// zero.
TEST(CrownsCountdown, AtAWeeklyBoundaryAFullPeriodIsLeft) {
    CrownsRig rig(crowns_test::Boundary());
    CountdownLabels c = MakeCountdown(*rig.sim);
    // Building the rig stepped a frame, so its clock is already past the boundary. This puts the
    // service's time back on it exactly.
    rig.SetServerTime(crowns_test::Boundary());
    // Called directly, since even one frame more would leave 6 days, 23 hours, 59 minutes and 59
    // seconds.
    c.countdown->UpdateLabels();
    EXPECT_EQ(c.Text(), "7 0 0 0");
    // No object, world or hub stands behind this container: the timestamp needs only the service's
    // clock. Unlike the labels it pads each part to two digits.
    qs::FriendCrownsContainer container;
    EXPECT_EQ(container.WeeklyLeaderboardResetTimestamp(), "07:00:00:00");
}

// What the panel's machine reads, by the names it reads them by.
eng::Value Read(const qs::FriendCrownsContainer& container, const char* property) {
    eng::Value v;
    // A name the type does not know fails here with that name. It is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(container.type().get_value(static_cast<const eng::Component*>(&container), property, v)) << property;
    return v;
}

TEST(CrownsContainer, ThePropertiesReadTheHubWhenTheyAreRead) {
    CrownsRig rig;
    rig.sim->prefs().set_string("PlayerCrownData", R"({"fb.b":2})");
    FriendTrackerProxy& hub = rig.Wake();
    auto* container = rig.sim->world().create_object("Panel_Crown")->add<qs::FriendCrownsContainer>();

    // The hub is awake but has no friends yet, so these are the values the panel's machine sees
    // while it waits.
    EXPECT_EQ(Read(*container, "HaveFriendsFinishedLoading").as_bool(), false);
    EXPECT_EQ(Read(*container, "HasCrownWinningFriend").as_bool(), false);
    EXPECT_EQ(Read(*container, "CrownWinningFriendName").as_string(), "");
    // With no portrait the value still holds an asset handle, whose pointer is null, so a reader
    // can take the handle without asking first.
    EXPECT_TRUE(Read(*container, "CrownWinningFriendPortrait").get_if<eng::AssetHandle>()->ptr == nullptr);
    EXPECT_EQ(Read(*container, "CrownWinningFriendRecord").as_int(), 0);
    EXPECT_EQ(Read(*container, "CrownWinningFriendNumCrowns").as_int(), 0);
    rig.SetServerTime(crowns_test::Boundary().add_seconds(-crowns_test::kBeforeBoundary));
    EXPECT_EQ(Read(*container, "WeeklyLeaderboardResetTimestamp").as_string(), "03:04:05:06");

    // "b" wins with last week's 11 against 4, while "c" has no result for last week. The streets
    // of this week, 3, 0 and 1, are chosen to disagree with that.
    auto a = LastWeek("a", 4), b = LastWeek("b", 11);
    b->Name = "Theo Marsh";
    a->weeklyEndless = 3;
    b->weeklyEndless = 0;
    auto c = LastWeek("c", -1);
    c->weeklyEndless = 1;
    rig.ArriveWithPictures({a, b, c});
    rig.sim->step();
    EXPECT_EQ(Read(*container, "HaveFriendsFinishedLoading").as_bool(), true);
    EXPECT_EQ(Read(*container, "HasCrownWinningFriend").as_bool(), true);
    EXPECT_EQ(Read(*container, "CrownWinningFriendIsMe").as_bool(), false);
    EXPECT_EQ(Read(*container, "CrownWinningFriendName").as_string(), "Theo Marsh");
    EXPECT_EQ(Read(*container, "CrownWinningFriendPortrait").get_if<eng::AssetHandle>()->ptr, b->ProfileImage.get());
    EXPECT_EQ(Read(*container, "CrownWinningFriendRecord").as_int(), 11);
    // The two crowns stored before waking and the one just awarded.
    EXPECT_EQ(Read(*container, "CrownWinningFriendNumCrowns").as_int(), 3);
    // "a" and "c" count with 3 and 1. "b" does not, although it won last week: the number comes
    // from this week's streets.
    EXPECT_EQ(Read(*container, "CrownEligibleFriendsCount").as_int(), 2) << "a street this week above 0";
    EXPECT_EQ(Read(*container, "ShouldShowCrown").as_bool(), true);
    EXPECT_EQ(hub.CrownWinningFriendNumCrowns(), 3);

    const int saves = rig.sim->prefs().save_count();
    // Sent as a message by name, as the panel does it. Despite that name it turns the flag off.
    rig.sim->world().send_message(&container->object(), "ShowCrown");
    EXPECT_EQ(Read(*container, "ShouldShowCrown").as_bool(), false);
    EXPECT_EQ(rig.stored("ShouldShowCrown"), "False");
    EXPECT_EQ(rig.sim->prefs().save_count(), saves + 1);
}

TEST(CrownsShippedPanel, TheFriendsScreenShowsTheWinnerUntilDismissedAndCountsDown) {
    register_game_types();
    // The half second to spare keeps the frame before the countdown check from crossing a whole
    // second.
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content",
                  .utc = crowns_test::Boundary().add_seconds(-crowns_test::kBeforeBoundary - 0.5)});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->CrownsTracker) << "the host's hub names its crowns tracker";
    ASSERT_TRUE(hub->CrownsTrackerInstance);
    const eng::Template* source = sim.content()->find_template("frontend/FriendsCrownPanel");
    ASSERT_NE(source, nullptr);
    eng::Object* panel = eng::instantiate(sim.world(), *source);
    // The pointer is kept because the checks below follow this one child as it is switched on and
    // off.
    eng::Object* winner = panel->find_child("Panel_CrownWinner");
    ASSERT_NE(winner, nullptr);
    sim.step();
    EXPECT_FALSE(winner->active_self()) << "no winner yet";
    const auto label = [&](const char* path) { return panel->find_child(path)->get<eng::ui::Label>()->text(); };
    // The four texts are joined without separators: 3 days, 4 hours, 5 minutes and 6 seconds read
    // as "3456".
    EXPECT_EQ(label("Countdown/Label_Days") + label("Countdown/Label_Hours") + label("Countdown/Label_Minutes") +
                  label("Countdown/Label_Seconds"),
              "3456");

    auto rosa = LastWeek("20000000001", 14);
    rosa->Name = "Rosa Vance";
    rosa->ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
    // The winner is set by hand, past the determination. Both lines are needed: name, portrait and
    // record come from the hub's winner, while the crown count and the raised flag come from the
    // award.
    hub->crownWinningFriend = rosa;
    hub->CrownsTrackerInstance->AwardCrown(rosa->PlayerIDWithNetwork());
    // Gives the panel's machine a few frames to notice the flag and fill in the winner.
    sim.steps(3);
    ASSERT_TRUE(winner->active_self());
    EXPECT_EQ(label("Panel_CrownWinner/Label_WinnerName"), "Rosa Vance");
    EXPECT_EQ(label("Panel_CrownWinner/Label_WinnerRecord"), "14");
    EXPECT_EQ(label("Panel_CrownWinner/Label_WinnerCrowns"), "1");
    EXPECT_EQ(panel->find_child("Panel_CrownWinner/Texture_WinnerPortrait")->get<eng::ui::Image>()->texture(),
              rosa->ProfileImage.get());
    EXPECT_FALSE(panel->find_child("Panel_CrownWinner/Sprite_YouWon")->active_self()) << "a friend won";

    sim.world().send_message(panel->find_child("Panel_CrownWinner/Button_CrownDismiss"), "OnClick");
    sim.steps(3);
    EXPECT_FALSE(winner->active_self());
    // The click has to reach the hub's flag and the stored text, not just hide the child;
    // otherwise the panel would come back.
    EXPECT_FALSE(hub->ShouldShowCrownPanel());
    EXPECT_EQ(sim.prefs().get_string("ShouldShowCrown"), "False");

    // The next crown, the player's own, shows again.
    hub->crownWinningFriend = hub->GetLocalUser();
    // Raising the flag alone brings the panel back, without another award. The winner is replaced
    // first, so that the machine finds the player when it reacts.
    hub->SetShouldShowCrownPanel(true);
    sim.steps(3);
    EXPECT_TRUE(winner->active_self());
    EXPECT_TRUE(panel->find_child("Panel_CrownWinner/Sprite_YouWon")->active_self());
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(CrownsShippedPanel, WaitingForTheFlagAndCountingDownAllocateNothing) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    eng::World& w = sim.world();
    // A new player's story greeting opens first: its save and its panel are no idle frame.
    ASSERT_TRUE(sim.step_until([&] { return w.find("Panel_IGMNode_Story") != nullptr; }, 120));
    FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    ASSERT_NE(hub, nullptr);
    // A winner without a raised flag keeps the machine waiting for the flag, which is the state to
    // be measured.
    hub->crownWinningFriend = hub->GetLocalUser();
    eng::Object* panel = eng::instantiate(w, *sim.content()->find_template("frontend/FriendsCrownPanel"));
    sim.steps(8);
    // Makes sure that the machine has settled; frames in which it still changes state are not the
    // idle ones meant here.
    ASSERT_EQ(panel->get<eng::fsm::Fsm>()->current_state(), "Ready");
    eng::ui::Label* seconds = panel->find_child("Countdown/Label_Seconds")->get<eng::ui::Label>();
    // Copied before counting starts, so that the copy's own allocation is not counted.
    const std::string before = seconds->text();
    remaster_test::MarkSceneReportsWritten(w);

    // Declared outside the block so that the checks run after the counter is gone; their own
    // allocations cannot disturb the result.
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        // At 64 frames a second, 130 frames are a little over two seconds, enough for two ticks
        // wherever in a second the count begins.
        sim.steps(130);  // two ticks of the countdown
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Guards against an empty success: a countdown that stood still would allocate nothing either.
    EXPECT_NE(seconds->text(), before) << "the countdown ticked while counted";
}

}  // namespace crowns_panel_test

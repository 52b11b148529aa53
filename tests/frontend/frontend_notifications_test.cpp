// The local notification manager's scheduling by key, and the on-screen queue that shows the
// menu notifications one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_notifications.hpp"

namespace {

using NotesManager = qs::FrontendLocalNotificationManager;

// A simulation with the singleton host and the English texts of every notification but the
// tattoo one.
std::unique_ptr<eng::Sim> NotificationSim() {
    // The game's component types are registered before the simulation exists, because the host
    // resource below names its components by type string.
    register_game_types();
    eng::SimOptions o;
    // The files map stands in for a content directory: a project with one scene holding one plain
    // object, so nothing but the host resource brings components in.
    o.files["project.json"] = R"({"first_scene": "Start", "tags": [], "layers": ["Default"]})";
    o.files["scenes/Start.json"] = R"({"roots": [{"name": "Nothing"}]})";
    // The host carries Localization beside the singleton manager, so creating the first singleton
    // also brings in the component that turns a PUSH_ key into its text.
    o.files["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager",
        "components": [{"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}]})";
    o.files["resources/English.txt"] =
        "PUSH_StaminaRefilled = Stamina full\nPUSH_ArcadeStaminaRefilled = Arcade full\n"
        "PUSH_SlotMachineFreeAttempt = Free spin\n";
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    // The manager's host brings the texts, which load their language when they start.
    qs::FrontendLocalNotificationManager::Instance();
    sim->step();
    return sim;
}

// Hands out a reference to the fake's pending list rather than a copy, so a call made after a
// create or clear sees the new state.
const std::vector<eng::FakeNotifications::Scheduled>& ScheduledNotifications(eng::Sim& sim) {
    return sim.fakes().notifications.pending();
}

TEST(LocalNotifications, AKeyIsScheduledInWholeSecondsWithItsTextAndKeepsItsId) {
    auto sim = NotificationSim();
    NotesManager& m = *NotesManager::Instance();
    // The fraction is cut off, not rounded: 3600.7 gives 3600, where rounding would give 3601.
    m.CreateNotification("stamina", 3600.7f);
    ASSERT_EQ(ScheduledNotifications(*sim).size(), 1u);
    // A reference into the list is good only until the list changes, so every check on it comes
    // before the next create.
    const auto& n = ScheduledNotifications(*sim)[0];
    EXPECT_EQ(n.seconds, 3600);
    EXPECT_EQ(n.title, "QUELLSTAR");
    EXPECT_EQ(n.text, "Stamina full");
    EXPECT_EQ(n.extra, "stamina");
    EXPECT_EQ(m.NotificationKeyToId.at("stamina"), n.id);
    EXPECT_TRUE(sim->logged("notification \"stamina\" scheduled in 3600 s"));

    // A delay beyond the plugin's range saturates.
    m.CreateNotification("slotMachineFreeAttempt", 1e30f);
    ASSERT_EQ(ScheduledNotifications(*sim).size(), 2u);
    // 1e30 is far above the largest int64, about 9.2e18, so a plain conversion from float would be
    // undefined. The delay is clamped to the maximum instead.
    EXPECT_EQ(ScheduledNotifications(*sim)[1].seconds, std::numeric_limits<int64_t>::max());
}

TEST(LocalNotifications, RefusedKeysMissingTextsAndUnusableDelaysScheduleNothing) {
    // The warns column tells the two ways of refusing apart. A key that may not be scheduled or
    // has no text is dropped without the delay warning, while NaN and infinity are reported.
    const struct {
        const char* key;
        float delay;
        bool warns;
    } rows[] = {
        {"arcadeStamina", 60, false},  // refused although its text exists
        {"nosuchkey", 60, false},
        {"tattoo", 60, false},  // its text is missing from the language
        {"stamina", std::numeric_limits<float>::quiet_NaN(), true},
        {"stamina", std::numeric_limits<float>::infinity(), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.delay));
        // Each row gets its own simulation, so the empty list, the empty map and the log lines
        // belong to that row alone.
        auto sim = NotificationSim();
        NotesManager& m = *NotesManager::Instance();
        m.CreateNotification(row.key, row.delay);
        EXPECT_TRUE(ScheduledNotifications(*sim).empty());
        EXPECT_TRUE(m.NotificationKeyToId.empty());
        EXPECT_EQ(sim->logged("not a number of seconds"), row.warns);
        EXPECT_FALSE(sim->logged("scheduled in"));
        // A refused key or delay is not a plugin failure. If it set the flag, every later create
        // would be blocked too.
        EXPECT_FALSE(NotesManager::PluginMissing());
    }
}

TEST(LocalNotifications, TheSameKeyTwiceKeepsBothPendingAndAClearCancelsTheLatest) {
    auto sim = NotificationSim();
    NotesManager& m = *NotesManager::Instance();
    m.CreateNotification("stamina", 10);
    m.CreateNotification("stamina", 20);
    ASSERT_EQ(ScheduledNotifications(*sim).size(), 2u);
    const int second = ScheduledNotifications(*sim)[1].id;
    // The map keeps one id per key, so the second create overwrites the first id. The first
    // notification stays pending but can no longer be reached through its key.
    EXPECT_EQ(m.NotificationKeyToId.at("stamina"), second);

    m.ClearNotification("stamina");
    ASSERT_EQ(ScheduledNotifications(*sim).size(), 1u);
    EXPECT_EQ(ScheduledNotifications(*sim)[0].seconds, 10);  // the first one is the caller's to clear
    // A clear cancels at the plugin but leaves the id in the map, so an entry there does not prove
    // that something is pending. PendingFireTime does tell: it is negative once the id is gone.
    EXPECT_EQ(m.NotificationKeyToId.at("stamina"), second);
    EXPECT_LT(m.PendingFireTime("stamina"), 0);

    // The id is gone from the plugin now: cancelling it again answers false, which is no failure.
    m.ClearNotification("stamina");
    EXPECT_FALSE(NotesManager::PluginMissing());
    m.CreateNotification("stamina", 30);
    // The create after the failed cancel still works: the 10 s notification that was never
    // cancelled plus the new 30 s one make two.
    EXPECT_EQ(ScheduledNotifications(*sim).size(), 2u);
}

// A plugin whose schedule answers a fixed id without keeping anything and whose cancel throws, to
// show that an exception raised during a clear is caught and counted as a missing plugin.
struct ThrowingNotifications : eng::Notifications {
    int schedule(int64_t, std::string, std::string, std::string) override { return 7; }
    bool cancel(int) override { throw std::runtime_error("plugin gone"); }
    void cancel_all() override {}
};

TEST(LocalNotifications, AFailingPluginStopsEveryLaterCreateAndClear) {
    {
        // Each block ends its simulation before the next one starts, so the last block can show
        // that the missing-plugin flag does not carry over.
        auto sim = NotificationSim();
        NotesManager& m = *NotesManager::Instance();
        m.CreateNotification("stamina", 10);
        sim->expect_error("scheduling \"QUELLSTAR\" failed");
        sim->fakes().notifications.fail_next();
        m.CreateNotification("slotMachineFreeAttempt", 10);
        EXPECT_TRUE(NotesManager::PluginMissing());
        m.CreateNotification("slotMachineFreeAttempt", 10);
        m.ClearNotification("stamina");
        // Both calls after the failure must have been ignored. A working create would make two
        // entries, and a working clear would have removed the stamina one.
        ASSERT_EQ(ScheduledNotifications(*sim).size(), 1u);
        EXPECT_EQ(ScheduledNotifications(*sim)[0].extra, "stamina");
        EXPECT_EQ(m.NotificationKeyToId.count("slotMachineFreeAttempt"), 0u);
    }
    {
        auto sim = NotificationSim();
        ThrowingNotifications plugin;
        // The plugin is a local declared after the simulation and so is destroyed before it. The
        // platform's pointer has to be set back before the block ends.
        sim->platform().notifications = &plugin;
        NotesManager& m = *NotesManager::Instance();
        m.CreateNotification("stamina", 10);
        m.ClearNotification("stamina");
        EXPECT_TRUE(NotesManager::PluginMissing());
        // With the working fake back in place, the empty list below can only come from the
        // manager's own flag, not from the plugin.
        sim->platform().notifications = &sim->fakes().notifications;
        m.CreateNotification("stamina", 10);
        EXPECT_TRUE(ScheduledNotifications(*sim).empty());
    }
    {
        auto sim = NotificationSim();
        EXPECT_FALSE(NotesManager::PluginMissing()) << "a new engine starts with the plugin usable";
    }
}

TEST(LocalNotifications, TheTableHoldsSevenKeysAndEveryKeyCountsAsHeld) {
    auto sim = NotificationSim();
    NotesManager& m = *NotesManager::Instance();
    const char* keys[] = {
        "stamina", "weapon", "test", "tattoo", "slotMachineFreeAttempt", "arcadeStamina", "weeklyLeaderboardReset"};
    ASSERT_EQ(m.notificationsAvailable.size(), 7u);
    // The order matters as well as the keys, since Set addresses an entry by its index and a
    // lookup returns the first match.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(m.notificationsAvailable[i].dataKey, keys[i]);
    // "test" shares the stamina text; the first entry with the key is found.
    m.Set(2, "stamina", "PUSH_ArcadeStaminaRefilled", 5);
    // Index 2 was "test" and now also has the key "stamina". The lookup still gives entry 0 with
    // its old text, so the later duplicate is never reached by key.
    ASSERT_NE(m.FindNotificationData("stamina"), nullptr);
    EXPECT_EQ(m.FindNotificationData("stamina"), &m.notificationsAvailable[0]);
    EXPECT_EQ(m.FindNotificationData("stamina")->bodyData, "PUSH_StaminaRefilled");
    EXPECT_EQ(m.FindNotificationData("weapon")->fireTime, 20);
    EXPECT_EQ(m.FindNotificationData("nosuchkey"), nullptr);
    // The answer is true even for a key the table does not hold, so it cannot be used to find out
    // whether a key exists. FindNotificationData answers null for that.
    EXPECT_TRUE(m.HasNotification("nosuchkey"));
}

// ---- the on-screen queue

// Counts the "OnClick"s a notification object receives.
class QueueClickCounter : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    // The method is registered under its name because the queue reaches it through an "OnClick"
    // message, not through a C++ call.
    static void describe(eng::TypeBuilder<QueueClickCounter>& b) { b.method("OnClick", &QueueClickCounter::OnClick); }
};

TEST(NotificationQueue, NotificationsAddedWhileOneIsShownFollowOneFrameAfterEachIsDone) {
    auto sim = NotificationSim();
    eng::register_type<QueueClickCounter>("test.QueueClickCounter");
    eng::World& w = sim->world();
    auto* queue = w.create_object("NotificationQueue")->add<qs::FrontendNotificationQueue>();
    ASSERT_EQ(qs::FrontendNotificationQueue::GetFromNotificationQueue(), queue);
    auto* doneButton = w.create_object("Button_Done")->add<qs::FrontendNotificationDoneButton>();
    // A quarter of a second is 16 frames at 64 frames a second, well inside the 64 frames the
    // waits below allow.
    doneButton->delay.time = 0.25f;
    QueueClickCounter* notes[4];
    for (int i = 0; i < 4; ++i) notes[i] = w.create_object("Note" + std::to_string(i))->add<QueueClickCounter>();
    sim->step();

    // With nothing on screen the object is clicked within the call itself, before any frame has
    // run.
    queue->AddNotificationTriggeredOnClick(&notes[0]->object());
    EXPECT_EQ(notes[0]->clicks, 1);
    EXPECT_TRUE(queue->IsNotificationOnScreen());
    for (int i = 1; i < 4; ++i) queue->AddNotificationTriggeredOnClick(&notes[i]->object());
    // The one on screen was already handed over and no longer counts as outstanding, so four added
    // leave three.
    EXPECT_EQ(queue->OutstandingNotifications(), 3);
    sim->steps(10);
    // Time alone does not move the queue on. Without a press of the done button the other three
    // stay unclicked.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(notes[i]->clicks, 0);

    for (int shown = 1; shown < 4; ++shown) {
        SCOPED_TRACE(shown);
        // The done button frees the queue after its delay; the next one shows on the frame after.
        sim->world().send_message(&doneButton->object(), "OnClick");
        ASSERT_TRUE(sim->step_until([&] { return !queue->IsNotificationOnScreen(); }, 64));
        // The queue is free in this frame but opens the next one a frame later, which gives the
        // closing panel one frame to itself.
        EXPECT_EQ(notes[shown]->clicks, 0);
        sim->step();
        EXPECT_EQ(notes[shown]->clicks, 1);
        // The count falls with each one opened: 2 after the first pass, then 1, then 0.
        EXPECT_EQ(queue->OutstandingNotifications(), 3 - shown);
        sim->steps(5);
        // Five more frames bring neither a second click for this one nor a first click for its
        // follower, which has to wait for its own press.
        EXPECT_EQ(notes[shown]->clicks, 1);
        if (shown + 1 < 4) {
            EXPECT_EQ(notes[shown + 1]->clicks, 0);
        }
    }

    // Switched off with a press pending, the done button frees the queue at once.
    sim->world().send_message(&doneButton->object(), "OnClick");
    // The button is switched off before its 0.25 s have passed. An inactive object would not
    // finish the delay, so without the early release the queue would stay blocked.
    doneButton->object().set_active(false);
    EXPECT_FALSE(queue->IsNotificationOnScreen());
    // The handed-over list keeps every notification that was opened, also after it has been
    // closed.
    EXPECT_EQ(queue->HandedOver().size(), 4u);
}

}  // namespace

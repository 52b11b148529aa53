#pragma once
// A friends hub for the crown tests: a started Sim whose host brings the English texts of the
// weekly-reset notification, the recording loaders of the hub tests, and the crowns tracker made
// by its factory (or added directly). The Sim's wall clock starts 3 days, 4 hours, 5 minutes and
// 6 seconds before the weekly boundary of 4 August 2025, with no server offset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_notifications.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/social/friend_tracker_proxy_recorders.hpp"

namespace crowns_test {

// 600 weekly periods after the leaderboard epoch of 3 February 2014.
inline eng::DateTime Boundary() { return eng::DateTime::from_ymdhms(2025, 8, 4, 0, 0, 0); }
constexpr double kBeforeBoundary = ((3 * 24 + 4) * 60 + 5) * 60 + 6;  // 3 d 4 h 5 min 6 s

inline eng::SimOptions CrownsSimOptions(eng::DateTime utc) {
    eng::SimOptions o;
    o.utc = utc;
    o.files["project.json"] = R"({"first_scene": "Start", "tags": [], "layers": ["Default", "UI"]})";
    o.files["scenes/Start.json"] = R"({"roots": [{"name": "Nothing"}]})";
    o.files["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager",
        "components": [{"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}]})";
    o.files["resources/English.txt"] = "PUSH_WeeklyLeaderboardReset = The weekly leaderboard was reset\n";
    return o;
}

struct CrownsRig {
    enum class Tracker { Factory, Direct };

    explicit CrownsRig(eng::DateTime utc = Boundary().add_seconds(-kBeforeBoundary)) {
        register_game_types();
        ftp_test::RegisterRecorders();
        sim = std::make_unique<eng::Sim>(CrownsSimOptions(utc));
        sim->start();
        // The manager's host brings the texts, which load their language when they start.
        qs::FrontendLocalNotificationManager::Instance();
        sim->step();
    }

    // The hub wakes over what the preferences hold now.
    qs::FriendTrackerProxy& Wake(Tracker tracker = Tracker::Factory) {
        sim->platform().device.facts().platform = eng::PlatformCode::LinuxPlayer;  // the online friend loader
        eng::Object* object = sim->world().create_object("FriendsHub");
        hub = static_cast<qs::FriendTrackerProxy*>(
            object->add_component_raw(*eng::type_of<qs::FriendTrackerProxy>(), true));
        hub->FriendLoader = eng::make_asset<ftp_test::RecordingFriendLoaderFactory>();
        hub->ProgressLoader = eng::make_asset<ftp_test::RecordingProgressLoaderFactory>();
        hub->AvatarLoader = eng::make_asset<ftp_test::RecordingAvatarLoaderFactory>();
        if (tracker == Tracker::Factory) hub->CrownsTracker = eng::make_asset<qs::FriendProgressCrownsTrackerFactory>();
        sim->world().awaken(object);
        return *hub;
    }

    // The friend list arrives with every picture in; the local record keeps its own.
    void ArriveWithPictures(const std::vector<std::shared_ptr<qs::FriendProgressItem>>& friends) {
        hub->StartBackgroundLoading();
        auto* loader = dynamic_cast<ftp_test::RecordingFriendLoader*>(hub->FriendLoaderInstance.get());
        ASSERT_NE(loader, nullptr);
        for (const auto& f : friends) {
            f->ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
            loader->found(f);
        }
        loader->complete();
    }

    // The service's clock reads `t` for the rest of this frame.
    void SetServerTime(eng::DateTime t) const {
        qs::FriendTrackerProxy::serverDeltaFromNow() = t.seconds_since(sim->wall().utc_now());
    }

    qs::FriendProgressCrownsTracker& tracker() const { return *hub->CrownsTrackerInstance; }
    qs::FrontendLocalNotificationManager& notifications() const {
        return *qs::FrontendLocalNotificationManager::Instance();
    }
    const std::vector<eng::FakeNotifications::Scheduled>& scheduled() const {
        return sim->fakes().notifications.pending();
    }
    std::string stored(std::string_view key) const { return sim->prefs().get_string(key, "<absent>"); }

    std::unique_ptr<eng::Sim> sim;
    qs::FriendTrackerProxy* hub = nullptr;
};

// A friend with last week's street, kills and perks.
inline std::shared_ptr<qs::FriendProgressItem> LastWeek(const std::string& id, int street, int kills = 0,
                                                        int perks = 0) {
    auto record = std::make_shared<qs::FriendProgressItem>(id, "fb", "Friend " + id);
    record->lastWeeklyEndless = street;
    record->lastWeeklyEndlessEnemiesKilled = kills;
    record->lastWeeklyEndlessPerksUsed = perks;
    return record;
}

}  // namespace crowns_test

/*
 * Stands in for the hub's services with components that write down what they are asked and keep
 * the callbacks they are given, so a test decides when and how a service answers. Factory assets
 * add these components to the owner the hub passes in. HubRig registers the types, sets the
 * factories on a sleeping hub, wakes it, and then finds the recorders again through the hub's
 * instance references. The types must be registered before a rig creates them, and the factories
 * must be set before the hub wakes.
 */
#pragma once
// Recording services for the friends hub, each built by a factory asset as the shipped ones are,
// and a hub woken over them on a plain Sim (the fake social network logged out).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "social/register.hpp"

namespace ftp_test {

// Nothing is loaded here: the test calls found for each friend it wants to deliver and complete to
// end the run.
struct RecordingFriendLoader : qs::FriendLoaderInterface {
    std::string madeBy;
    int starts = 0;
    int stops = 0;
    FriendLoadedCallback found;
    CompleteCallback complete;

    // A second start replaces both callbacks, so only those of the latest start can be called,
    // while starts keeps the total.
    void StartBackgroundLoading(FriendLoadedCallback inFriendLoaded, CompleteCallback inProgressComplete) override {
        ++starts;
        found = std::move(inFriendLoaded);
        complete = std::move(inProgressComplete);
    }
    // The callbacks are left in place, so a test can still deliver a late friend after a stop.
    void StopBackgroundLoading() override { ++stops; }
};

struct RecordingFriendLoaderFactory : qs::FriendLoaderFactoryInterface {
    // Copied into the loader's madeBy, which is how a test tells whether the hub used its online
    // or its offline factory.
    std::string label;
    qs::FriendLoaderInterface* ConstructFriendLoader(qs::FriendTrackerProxy& /*progressList*/,
                                                     eng::Object& inOwner) const override {
        auto* loader = inOwner.add<RecordingFriendLoader>();
        if (loader) loader->madeBy = label;
        return loader;
    }
};

// Requests pile up in the order they were made and none is answered until the test calls the
// stored callback.
struct RecordingProgressLoader : qs::ProgressLoaderInterface {
    struct Load {
        std::shared_ptr<qs::FriendProgressItem> item;
        LoadCallback callback;
        // Records only whether the hub passed an authenticator, not whether it held valid
        // credentials.
        bool authenticated = false;
    };
    std::vector<Load> loads;

    void LoadProgress(qs::ProgressAuthenticatorInterface* authenticator,
                      std::shared_ptr<qs::SocialUserIdentifier> /*localPlayer*/,
                      std::shared_ptr<qs::FriendProgressItem> friendItem, LoadCallback callback) override {
        // The braces fill Load in field order, so a change to the order of its fields must be made
        // here too.
        loads.push_back({std::move(friendItem), std::move(callback), authenticator != nullptr});
    }
};

struct RecordingProgressLoaderFactory : qs::ProgressLoaderFactoryInterface {
    qs::ProgressLoaderInterface* CreateProgressLoader(eng::Object& owner) const override {
        return owner.add<RecordingProgressLoader>();
    }
};

// Keeps the records whose pictures were asked for; the test reports a finished picture through
// updated.
struct RecordingAvatarLoader : qs::FriendAvatarLoaderInterface {
    std::vector<std::shared_ptr<qs::FriendProgressItem>> asked;
    AvatarCallback updated;

    void LoadAvatarImage(std::shared_ptr<qs::FriendProgressItem> item) override { asked.push_back(std::move(item)); }
    void SetUpdateCallback(AvatarCallback callback) override { updated = std::move(callback); }
};

struct RecordingAvatarLoaderFactory : qs::FriendAvatarLoaderFactoryInterface {
    qs::FriendAvatarLoaderInterface* CreateLoader(eng::Object& inOwner) const override {
        return inOwner.add<RecordingAvatarLoader>();
    }
};

// Keeps the body the service would be sent at the moment of each save.
struct RecordingSaver : qs::ProgressSaverInterface {
    // Only "weekly" selects the weekly body. Any other value, such as "lifetime", "gift" or an
    // empty string, gives the full record.
    std::string kind;
    std::vector<std::string> bodies;
    std::vector<bool> authenticated;

    // The player and its progress record are used without a check, so both must be set when the
    // hub saves.
    void SaveProgress(qs::ProgressAuthenticatorInterface* authenticator,
                      std::shared_ptr<qs::SocialUserIdentifier> localPlayer) override {
        const qs::FriendProgressItem& record = *localPlayer->myProgress;
        // The text is made now because the record is shared and may change after the save; keeping
        // a pointer would show the later values.
        bodies.push_back(kind == "weekly" ? record.SerializeWeeklyInfoToJSON() : record.SerializeToJSON());
        authenticated.push_back(authenticator != nullptr);
    }
};

// One factory type serves several saver slots, and the kind it copies over tells the resulting
// savers apart.
struct RecordingSaverFactory : qs::ProgressSaverFactoryInterface {
    std::string kind;
    qs::ProgressSaverInterface* CreateProgressSaver(eng::Object& owner) const override {
        auto* saver = owner.add<RecordingSaver>();
        if (saver) saver->kind = kind;
        return saver;
    }
};

// Reports no credentials at any time and counts how often the hub asks for them to be cleared.
struct RecordingAuthenticator : qs::ProgressAuthenticatorInterface {
    int clears = 0;
    const qs::IFriendProgressCredentials* CurrentCredentials() const override { return nullptr; }
    bool HasValidCredentials() const override { return false; }
    void ClearCredentials() override { ++clears; }
    void Authenticate(std::shared_ptr<qs::SocialUserIdentifier> localPlayer,
                      AuthenticationFinishedDelegate callback) override {
        // Answers at once with the same player, so the callback has run before Authenticate
        // returns and no step is needed.
        if (callback) callback(std::move(localPlayer));
    }
};

struct RecordingAuthenticatorFactory : qs::ProgressAuthenticatorFactoryInterface {
    qs::ProgressAuthenticatorInterface* CreateProgressAuthenticator(eng::Object& owner) const override {
        return owner.add<RecordingAuthenticator>();
    }
};

// Each rig constructor calls this, so it runs many times in one test program and registration has
// to allow repeats.
inline void RegisterRecorders() {
    qs::register_social_types();
    eng::register_type<RecordingFriendLoader>("ftp_test.RecordingFriendLoader");
    eng::register_type<RecordingFriendLoaderFactory>("ftp_test.RecordingFriendLoaderFactory");
    eng::register_type<RecordingProgressLoader>("ftp_test.RecordingProgressLoader");
    eng::register_type<RecordingProgressLoaderFactory>("ftp_test.RecordingProgressLoaderFactory");
    eng::register_type<RecordingAvatarLoader>("ftp_test.RecordingAvatarLoader");
    eng::register_type<RecordingAvatarLoaderFactory>("ftp_test.RecordingAvatarLoaderFactory");
    eng::register_type<RecordingSaver>("ftp_test.RecordingSaver");
    eng::register_type<RecordingSaverFactory>("ftp_test.RecordingSaverFactory");
    eng::register_type<RecordingAuthenticator>("ftp_test.RecordingAuthenticator");
    eng::register_type<RecordingAuthenticatorFactory>("ftp_test.RecordingAuthenticatorFactory");
}

// A hub on its own object, its factory fields set before it wakes, as a template would set them.
struct HubRig {
    static constexpr const char* kUser = "10000000001";
    // None leaves every factory field unset, OfflineOnly sets just the offline friend loader, and
    // All sets that one and the rest.
    enum class Factories { None, All, OfflineOnly };

    explicit HubRig(Factories factories = Factories::All, eng::PlatformCode code = eng::PlatformCode::LinuxPlayer) {
        RegisterRecorders();
        // The platform is set before the hub exists, so whatever the hub reads on waking already
        // sees the chosen one.
        sim.platform().device.facts().platform = code;
        eng::Object* object = sim.world().create_object("FriendsHub");
        hub = static_cast<qs::FriendTrackerProxy*>(
            object->add_component_raw(*eng::type_of<qs::FriendTrackerProxy>(), true));
        if (factories != Factories::None) {
            auto* offline = eng::make_asset<RecordingFriendLoaderFactory>();
            offline->label = "offline";
            hub->FriendLoaderOffline = offline;
        }
        if (factories == Factories::All) {
            auto* online = eng::make_asset<RecordingFriendLoaderFactory>();
            online->label = "online";
            hub->FriendLoader = online;
            hub->ProgressLoader = eng::make_asset<RecordingProgressLoaderFactory>();
            hub->AvatarLoader = eng::make_asset<RecordingAvatarLoaderFactory>();
            hub->ProgressSaver = Saver("lifetime");
            hub->WeeklyProgressSaver = Saver("weekly");
            hub->GiftSendRequestProgressSaver = Saver("gift");
            // This slot takes the real factory rather than a recorder. Its address uses the
            // reserved .invalid domain, which never resolves, so no real host can be reached.
            auto* claims = eng::make_asset<qs::GiftClaimRequestSaverAmazonFactory>();
            claims->savePostURL = "https://claims.invalid/claim";
            hub->GiftClaimRequestProgressSaver = claims;
            hub->ProgressAuthenticator = eng::make_asset<RecordingAuthenticatorFactory>();
        }
        sim.world().awaken(object);
    }

    static RecordingSaverFactory* Saver(const char* kind) {
        auto* factory = eng::make_asset<RecordingSaverFactory>();
        factory->kind = kind;
        return factory;
    }

    // The account and the scripted result are put in place before the login starts, and four
    // frames let it complete. The assertion ends only this function, so a caller carries on after
    // a failed login.
    void LogIn() {
        sim.fakes().social.set_account(kUser, "tok-7");
        sim.fakes().social.script_login({eng::SocialResult{}});
        qs::FacebookProxy::StartExplicitLogin({});
        sim.steps(4);
        ASSERT_TRUE(qs::FacebookProxy::IsLoggedIn());
    }

    // Frames of a quarter second: scaled time, which the refresh timer runs on, takes at most a
    // third of a second a frame.
    void Seconds(int seconds) { sim.steps(seconds * 4, 0.25); }

    // Moves the server's clock to that many seconds before a weekly boundary.
    void SetServerSecondsBeforeReset(double seconds) {
        // A week is 168 hours, so 600 * 168 hours after the start date is exactly 600 weeks on and
        // falls on a weekly boundary.
        const eng::DateTime boundary =
            qs::FriendTrackerProxy::WeeklyLeaderboardStartDate().add_seconds(double(600 * 168) * 3600);
        // Stores the gap between the wanted server time and the device clock. With 10 seconds
        // asked for, serverNow reads ten seconds before the boundary and reaches it as the device
        // clock advances.
        qs::FriendTrackerProxy::serverDeltaFromNow() =
            boundary.add_seconds(-seconds).seconds_since(sim.wall().utc_now());
    }

    // This accessor and the ones below give null when the slot is empty or holds another type, as
    // with a rig built with Factories::None.
    RecordingFriendLoader* friends() const {
        return dynamic_cast<RecordingFriendLoader*>(hub->FriendLoaderInstance.get());
    }
    RecordingProgressLoader* progress() const {
        return dynamic_cast<RecordingProgressLoader*>(hub->ProgressLoaderInstance.get());
    }
    RecordingAvatarLoader* avatars() const {
        return dynamic_cast<RecordingAvatarLoader*>(hub->AvatarLoaderInstance.get());
    }
    RecordingAuthenticator* authenticator() const {
        return dynamic_cast<RecordingAuthenticator*>(hub->ProgressAuthenticatorInstance.get());
    }
    // Takes the slot as an argument because the hub has several savers of the same recording type.
    static RecordingSaver* saver(const eng::Ref<qs::ProgressSaverInterface>& instance) {
        return dynamic_cast<RecordingSaver*>(instance.get());
    }

    // The simulation's world owns the hub's object, so the hub pointer is good only as long as sim
    // lives.
    eng::Sim sim;
    qs::FriendTrackerProxy* hub = nullptr;
};

}  // namespace ftp_test

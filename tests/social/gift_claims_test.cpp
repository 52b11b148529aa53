// Claiming gifts with the shipped game: the host's friends hub claims against the player database
// (a loopback server the build's base address is pointed at), a confirmed claim grants the shipped
// catalogue's gift and the panel's machine hears the outcome; the panel describes each gift in the
// device's culture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/net/curl_http.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "social/friends/daily_gift_tracker.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/friends/gift_collect_button.hpp"
#include "social/friends/gift_details_container.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace gift_claims_test {

using qs::FriendTrackerProxy;
using qs::GiftClaimStatus;
using qs::test::PlayerDbTestServer;

// The bare social id. The player database knows the same player as "fb." followed by this id.
constexpr const char* kUser = "10000000001";

// Points the game at the test server for as long as the object lives. The variable belongs to the
// whole process, so two of these must not overlap; the destructor removes it and does not put back
// an earlier value.
struct BaseUrlEnvironment {
    explicit BaseUrlEnvironment(const std::string& value) { setenv("QS_PLAYER_DB_BASE_URL", value.c_str(), 1); }
    ~BaseUrlEnvironment() { unsetenv("QS_PLAYER_DB_BASE_URL"); }
};

// The content comes from the source tree, so the tests run against the real catalogue; the locale
// is the only thing that varies.
eng::SimOptions ShippedOptions(const char* locale) {
    eng::SimOptions options;
    options.content = std::string(QS_SOURCE_DIR) + "/content";
    options.locale = locale;
    return options;
}

// The main menu of the shipped game with the player logged in to the social network, and a panel
// of the gift details whose machine only records the outcome it is told.
struct ShippedGiftRig {
    // Members are built in the order they are declared, not in the order written here: the server
    // first, then the variable that needs its address, then the game that reads it.
    explicit ShippedGiftRig(const char* locale = "en_GB.UTF-8") : environment(server.Base()), sim(Init(locale)) {
        // The server and the fake social network must be given the same id and token, or the
        // server would not know the player the game logs in as.
        server.AddLogin(kUser, "tok-gifts");
        sim.fakes().social.set_account(kUser, "tok-gifts");
        sim.fakes().social.script_login({eng::SocialResult{}});
        // The login is finished before the menu loads, so the scene's hub starts with the
        // logged-in player.
        qs::FacebookProxy::StartExplicitLogin({});
        sim.steps(4);
        EXPECT_TRUE(qs::FacebookProxy::IsLoggedIn());
        EXPECT_TRUE(sim.load_scene_now("MainMenu"));
        sim.step();
        hub = FriendTrackerProxy::Instance();
        profile = qs::CustomisationPlayer::GetPersistentInstance();

        // The machine has one target state for each outcome, reached by global events, so its
        // current state alone tells what the panel was told. Staying in "Idle" means it heard
        // nothing.
        eng::Object* object = sim.world().create_object("GiftPanel");
        machine = object->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        machine->add_state("Succeeded");
        machine->add_state("Failed");
        machine->add_global("GiftClaimSucceeded", "Succeeded");
        machine->add_global("GiftClaimFailed", "Failed");
        panel = object->add<qs::GiftDetailsContainer>();
        // The panel gets its machine before the next frame runs, so it is complete when the game
        // first updates it.
        panel->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        sim.step();
    }
    // Called while the sim member is being built, so that the game's types are registered before
    // the engine starts. It uses no other member, some of which do not exist yet at that point.
    eng::SimOptions Init(const char* locale) {
        register_game_types();
        return ShippedOptions(locale);
    }

    // Replies come over a real socket, so simulated frames alone would not bring them; each turn
    // waits on curl and then runs a frame. The frame limit keeps a lost reply from hanging the
    // test, and the last check counts a condition met in the final frame.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            curl.wait(10);
            sim.step();
        }
        return done();
    }
    std::vector<std::string> ClaimsSeen() {
        std::vector<std::string> seen;
        // Only the query is kept, from the question mark on. A claim's target has to contain one,
        // since substr throws when find gives npos.
        for (const eng::LoopbackRequest& r : server.ReceivedOn(PlayerDbTestServer::kGiftClaim))
            seen.push_back(r.target.substr(r.target.find('?')));
        return seen;
    }

    // The order of these members is part of the design. Destruction runs backwards, so the pump
    // goes before the curl client and the sim it refers to, and the game is gone before the
    // variable and the server are.
    PlayerDbTestServer server;
    BaseUrlEnvironment environment;
    eng::Sim sim;
    eng::net::CurlHttp curl{eng::net::CurlOptions{.timeout_seconds = 2}};
    eng::net::HttpFramePump pump{sim.engine(), curl};
    // These four point into the sim's world and own nothing; they are valid only while their
    // objects live there.
    FriendTrackerProxy* hub = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    qs::GiftDetailsContainer* panel = nullptr;
};

TEST(GiftClaimsShipped, AClaimEndsInItsSlotStateTheMachinesEventAndTheProfile) {
    struct Row {
        const char* what;
        GiftClaimStatus before;
        bool serverHoldsIt;  // else the service answers 409
        bool requested;
        GiftClaimStatus after;
        const char* machineState;
        int coinsGained;
    };
    using S = GiftClaimStatus;
    // A refusal by the service puts the slot back to Unclaimed, so the gift can be tried again. A
    // slot that is already claiming or empty is turned down by the hub, with no request and no
    // event.
    const Row rows[] = {
        {"a waiting gift the service confirms", S::Unclaimed, true, true, S::Unavailable, "Succeeded", 500},
        {"a waiting gift the service no longer holds", S::Unclaimed, false, true, S::Unclaimed, "Failed", 0},
        {"a slot already being claimed", S::Claiming, true, false, S::Claiming, "Idle", 0},
        {"nothing waiting", S::Unavailable, true, false, S::Unavailable, "Idle", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own server and game, so coins, slots and recorded claims start afresh.
        ShippedGiftRig rig;
        ASSERT_TRUE(rig.hub && rig.profile && rig.hub->GiftTrackerInstance);
        qs::DailyGiftTracker& tracker = *rig.hub->GiftTrackerInstance;
        // The service's list counts from zero like the tracker, so only the third entry matters
        // for slot 2.
        rig.server.Player("fb." + std::string(kUser)).giftsWaiting = {false, false, row.serverHoldsIt};
        if (row.before == S::Unclaimed) tracker.MarkGiftEligible(2);
        // Called on the tracker directly, this marks the slot as claiming without sending
        // anything, so any claim the server sees in this row would come from the hub.
        if (row.before == S::Claiming) tracker.StartClaimGift(2);
        // Coins and the stored profile are taken before the claim, as the shipped profile's
        // starting values are not what is tested.
        const int coins = rig.profile->GetCurrentCoins();
        const std::string storedProfile = rig.sim.prefs().get_string("CustomisationState");

        EXPECT_EQ(rig.hub->RequestGiftCollect(2), row.requested);
        if (row.requested) {
            EXPECT_TRUE(rig.hub->Gift3Claiming());
            // The slot leaves its claiming state once the reply is handled. The frame that follows
            // lets the outcome settle before the machine and the profile are read.
            ASSERT_TRUE(rig.RunUntil([&] { return !rig.hub->Gift3Claiming(); }));
            rig.sim.step();
        } else {
            // Nothing is expected to happen here, so there is no condition to wait for; a few
            // frames give an unwanted event or claim the chance to appear.
            rig.sim.steps(8);
        }
        EXPECT_EQ(tracker.Status(2), row.after);
        EXPECT_EQ(rig.machine->current_state(), row.machineState);
        EXPECT_EQ(rig.profile->GetCurrentCoins() - coins, row.coinsGained);
        EXPECT_EQ(rig.sim.logged("Collected gift: 2"), row.coinsGained > 0);
        EXPECT_EQ(rig.sim.prefs().get_string("CustomisationState") != storedProfile, row.coinsGained > 0)
            << "a granted gift is saved at once";
        // The tracker counts slots from 0 and the service from 1, so slot 2 goes out as slotId 3.
        // A refused request must leave no trace at the server.
        EXPECT_EQ(rig.ClaimsSeen(), row.requested ? std::vector<std::string>{"?slotId=3"} : std::vector<std::string>{})
            << "slot 2 is the service's third";
    }
}

TEST(GiftClaimsShipped, EachGiftIsDescribedInTheDevicesCulture) {
    struct Row {
        const char* locale;
        const char* cash;
    };
    for (const Row& row : {Row{"en_GB.UTF-8", "{1,500[-]"}, Row{"de_DE.UTF-8", "{1.500[-]"}}) {
        SCOPED_TRACE(row.locale);
        ShippedGiftRig rig(row.locale);
        qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
        ASSERT_NE(catalogue, nullptr);
        ASSERT_EQ(catalogue->allGiftItems.size(), 3u) << "the shipped perk, gold and cash gifts";
        // Two more gifts for the cases the shipped list lacks.
        auto bigCash = std::make_shared<qs::catalogue::GiftItem>();
        // The shipped cash gift is 500, too small for a thousands separator; 1500 is needed to
        // tell "1,500" from "1.500".
        bigCash->SetCategory("Cash", "", 1500);
        bigCash->icon = "icon_gift_cash";
        auto unknownPerk = std::make_shared<qs::catalogue::GiftItem>();
        unknownPerk->SetCategory("Perk", "perk_nobody_sells", 0);
        // The three shipped gifts hold indexes 0 to 2, so these two become 3 and 4, and 5 is the
        // first index past the end.
        catalogue->allGiftItems.push_back(bigCash);
        catalogue->allGiftItems.push_back(unknownPerk);

        const qs::GiftDetailsContainer& panel = *rig.panel;
        // The properties count from one and the methods from zero: Gift3Description is index 2,
        // and the added cash gift is index 3.
        EXPECT_EQ(panel.get_property("Gift1Description").as_string(), "Pistol Rounds");
        EXPECT_EQ(panel.get_property("Gift2Description").as_string(), "^5[-]");
        EXPECT_EQ(panel.get_property("Gift3Description").as_string(), "{500[-]");
        EXPECT_EQ(panel.GetDescriptionString(3), row.cash);
        EXPECT_EQ(panel.GetDescriptionString(4), "") << "a perk the catalogue does not know";
        EXPECT_EQ(panel.GetDescriptionString(5), "") << "no gift at the index";
        EXPECT_EQ(panel.get_property("Gift3Icon").as_string(), "icon_gift_cash");
        // An index past the end gives an empty string for the icon as for the description, so the
        // panel can show fewer gifts than it has places.
        EXPECT_EQ(panel.GetIcon(5), "");
    }
}

TEST(GiftClaimsShipped, ThePanelTakesItsHandlersOffTheHubWhenItGoes) {
    ShippedGiftRig rig;
    // The event is raised by hand, without a server, to prove that the panel is really listening
    // before its removal is tested.
    rig.hub->OnGiftClaimFail.raise(1);
    EXPECT_EQ(rig.machine->current_state(), "Failed");
    // A delegate bound to the same object and method compares equal to the one the panel
    // registered, which lets contains look for it from outside.
    const auto succeeded = eng::Delegate<void(int)>::bind(rig.panel, &qs::GiftDetailsContainer::GiftClaimSucceeded);
    const auto failed = eng::Delegate<void(int)>::bind(rig.panel, &qs::GiftDetailsContainer::GiftClaimFailed);
    // The handlers must be present first; otherwise their absence at the end would prove nothing.
    ASSERT_TRUE(rig.hub->OnGiftClaimSuccess.contains(succeeded));
    ASSERT_TRUE(rig.hub->OnGiftClaimFail.contains(failed));
    // Only the panel component is destroyed and the hub lives on, so a handler left behind would
    // be called on an object that is gone. The frame that follows completes the removal.
    rig.sim.world().destroy(rig.panel);
    rig.sim.step();
    // The two delegates still carry the old panel's address, but they are only compared here and
    // never called.
    EXPECT_FALSE(rig.hub->OnGiftClaimSuccess.contains(succeeded));
    EXPECT_FALSE(rig.hub->OnGiftClaimFail.contains(failed));
}

}  // namespace gift_claims_test

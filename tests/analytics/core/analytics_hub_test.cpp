// The analytics hub: when events reach its providers, the session's start and end, and the
// counters it stores across runs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::AnalyticsProviderOperation;
using qs::AnalyticsSubmitter;
using qs_analytics_test::AnalyticsSession;

class HubTestEvent : public qs::AnalyticsEvent {
public:
    explicit HubTestEvent(std::string name) : AnalyticsEvent(std::move(name)) {}
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Tags each call it receives in a list shared by several providers, so their order shows.
class HubOrderProvider : public qs::RecordingAnalyticsProvider {
public:
    HubOrderProvider(std::vector<qs::RecordedAnalyticsCall>& record, std::vector<std::string>& order, std::string tag,
                     bool failDispose = false)
        : RecordingAnalyticsProvider(record), order_(&order), tag_(std::move(tag)), failDispose_(failDispose) {}
    void SubmitEvent(const qs::IAnalyticsEvent& e) override {
        order_->push_back(tag_ + ":" + e.Name());
        RecordingAnalyticsProvider::SubmitEvent(e);
    }
    void Dispose() override {
        order_->push_back(tag_ + ":Dispose");
        if (failDispose_) throw std::runtime_error("disk full");
    }

private:
    std::vector<std::string>* order_;
    std::string tag_;
    bool failDispose_;
};

TEST(AnalyticsHub, EventsReachTheProvidersOnlyWhileTheSessionIsActive) {
    eng::Sim sim;
    register_game_types();
    sim.world().create_object("Levels")->add<qs::LevelManager>();
    AnalyticsSession session(sim, false);
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Early"));
    EXPECT_TRUE(session.Named().empty()) << "before the catalogue has loaded";
    EXPECT_TRUE(AnalyticsSubmitter::AnalyticsSubmitterExists());

    qs::CustomisationMgr::CustomisationLoaded().raise();
    EXPECT_TRUE(AnalyticsSubmitter::SessionActive());
    EXPECT_EQ(session.Count(AnalyticsProviderOperation::OnSessionStarting), 1);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionStarted"), 1);
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Open"));
    ASSERT_EQ(session.Named().size(), 1u);
    EXPECT_EQ(session.Named()[0].name, "Menu.Open");

    sim.pause(true);
    EXPECT_FALSE(AnalyticsSubmitter::AnalyticsSubmitterExists());
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Late"));
    EXPECT_EQ(session.Named().size(), 1u) << "after the session's end";
    EXPECT_EQ(session.Count(AnalyticsProviderOperation::OnSessionEnding), 1);
    EXPECT_EQ(session.Count(AnalyticsProviderOperation::Dispose), 1);
}

TEST(AnalyticsHub, EachProviderGetsTheEventOnceInListOrderAndEveryOneIsReleased) {
    eng::Sim sim;
    register_game_types();
    std::vector<qs::RecordedAnalyticsCall> record;
    std::vector<std::string> order;
    AnalyticsSubmitter::AddDefaultProviderFactory(
        [&] { return std::make_unique<HubOrderProvider>(record, order, "a", true); });
    AnalyticsSubmitter::AddDefaultProviderFactory(
        [&] { return std::make_unique<HubOrderProvider>(record, order, "b"); });
    AnalyticsSubmitter* hub = sim.world().create_object("_singleton_AnalyticsSubmitter")->add<AnalyticsSubmitter>();
    hub->StartSession();
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Open"));
    sim.expect_error("disk full");
    hub->EndSession();
    EXPECT_EQ(order, (std::vector<std::string>{"a:Menu.Open", "b:Menu.Open", "a:Dispose", "b:Dispose"}));
    EXPECT_FALSE(AnalyticsSubmitter::AnalyticsSubmitterExists()) << "a failing release still unregisters the hub";
}

TEST(AnalyticsHub, TheFirstWakeStoresTheFirstStartAndLaterWakesOnlyTheLast) {
    eng::Sim sim;
    AnalyticsSession session(sim, false);
    const std::string now = std::to_string(sim.wall().utc_now().ticks);
    EXPECT_EQ(sim.prefs().get_string("analytics_firstStartTime"), now);
    EXPECT_EQ(sim.prefs().get_string("analytics_lastStartTime"), now);
    EXPECT_EQ(sim.prefs().get_int("analytics_setFirstTime"), 1);
    EXPECT_EQ(sim.prefs().get_string("analytics_collectedPerks"), "0|");
    EXPECT_FALSE(AnalyticsSubmitter::HasSessionStarted());

    sim.steps(64);
    session.hub->Init();
    EXPECT_EQ(sim.prefs().get_string("analytics_firstStartTime"), now);
    EXPECT_EQ(sim.prefs().get_string("analytics_lastStartTime"), std::to_string(sim.wall().utc_now().ticks));
}

TEST(AnalyticsHub, APauseAndAQuitStoreTheNextSessionOnceAndThePlayTimeOnce) {
    eng::Sim sim;
    sim.prefs().set_int("analytics_sessionId", 4);
    sim.prefs().set_float("analytics_totalPlayTime", 100);
    AnalyticsSession session(sim);
    EXPECT_EQ(AnalyticsSubmitter::SessionID(), "4");
    EXPECT_EQ(AnalyticsSubmitter::SessionNumber(), 4);

    sim.steps(128);  // 2 s
    sim.pause(true);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionId"), 5);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionStarted"), 1);
    EXPECT_FLOAT_EQ(sim.prefs().get_float("analytics_totalPlayTime"), 102);

    sim.steps(192);  // 3 s more
    sim.quit();
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionId"), 5);
    EXPECT_FLOAT_EQ(sim.prefs().get_float("analytics_totalPlayTime"), 105) << "the time before the pause counts once";
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionStarted", -1), 0);
}

TEST(AnalyticsHub, AResumeMakesNewProvidersThatGetEventsAtOnce) {
    eng::Sim sim;
    sim.prefs().set_int("analytics_sessionId", 4);
    AnalyticsSession session(sim);
    sim.pause(true);
    sim.pause(false);
    EXPECT_TRUE(AnalyticsSubmitter::AnalyticsSubmitterExists());
    EXPECT_TRUE(AnalyticsSubmitter::SessionActive());
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.AfterResume"));
    ASSERT_EQ(session.Named().size(), 1u);
    EXPECT_EQ(session.Count(AnalyticsProviderOperation::OnSessionStarting), 1) << "the session is not started again";

    sim.pause(true);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionId"), 6);
    EXPECT_EQ(AnalyticsSubmitter::SessionID(), "4");
}

TEST(AnalyticsHub, NamedEventJsonListsEachAcceptedProvider) {
    eng::Sim sim;
    AnalyticsSession session(sim, false);
    const HubTestEvent event("Menu.Open");
    EXPECT_EQ(AnalyticsSubmitter::GetNamedEventJson(event), "[]") << "without a session";
    session.hub->StartSession();
    EXPECT_EQ(AnalyticsSubmitter::GetNamedEventJson(event),
              R"([{"provider":"Flurry","data":{}},{"provider":"Recording","data":null}])");
    EXPECT_EQ(AnalyticsSubmitter::GetNamedEventJson(
                  event, [](const qs::IAnalyticsSolutionProvider& p) { return p.Name() == "Recording"; }),
              R"([{"provider":"Recording","data":null}])");
}

TEST(AnalyticsHub, ASecondHubRemovesItselfAndTheExistenceCheckMakesNone) {
    eng::Sim sim;
    EXPECT_FALSE(AnalyticsSubmitter::AnalyticsSubmitterExists());
    EXPECT_EQ(sim.world().find("_singleton_AnalyticsSubmitter"), nullptr);
    AnalyticsSession session(sim, false);
    eng::Object* second = sim.world().create_object("Second");
    second->add<AnalyticsSubmitter>();
    sim.step();
    EXPECT_EQ(sim.world().find("Second"), nullptr);
    EXPECT_EQ(AnalyticsSubmitter::Instance(), session.hub);
}

TEST(AnalyticsHub, TheSessionEndStoresTheCountersAsTheyStand) {
    {
        eng::Sim sim;
        sim.prefs().set_string("analytics_gender", "Female");
        sim.prefs().set_int("analytics_startTutorialActive", 0);
        AnalyticsSession session(sim);
        AnalyticsSubmitter::PurchaseID() = 3;
        AnalyticsSubmitter::SubmitPerkCollected("perk_a");
        AnalyticsSubmitter::UKPriceSpent() = 1.5f;
        sim.quit();
        EXPECT_EQ(sim.prefs().get_string("analytics_gender"), "Female");
        EXPECT_EQ(sim.prefs().get_int("analytics_purchaseId"), 3);
        EXPECT_EQ(sim.prefs().get_string("analytics_collectedPerks"), "1|perk_a|0|0|");
        EXPECT_EQ(sim.prefs().get_int("analytics_startTutorialActive", -1), 0);
        EXPECT_FLOAT_EQ(sim.prefs().get_float("analytics_ukPriceSpent"), 1.5f);
    }
}

}  // namespace

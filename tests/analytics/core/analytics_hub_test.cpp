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

// The smallest event that reaches a provider as a named one. It has no attributes, which is why
// its data is an empty object in the JSON test.
class HubTestEvent : public qs::AnalyticsEvent {
public:
    explicit HubTestEvent(std::string name) : AnalyticsEvent(std::move(name)) {}
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Tags each call it receives in a list shared by several providers, so their order shows.
class HubOrderProvider : public qs::RecordingAnalyticsProvider {
public:
    // The record and the order list belong to the test and are only referred to here, so both must
    // outlive the provider. With failDispose set, the provider throws when it is released.
    HubOrderProvider(std::vector<qs::RecordedAnalyticsCall>& record, std::vector<std::string>& order, std::string tag,
                     bool failDispose = false)
        : RecordingAnalyticsProvider(record), order_(&order), tag_(std::move(tag)), failDispose_(failDispose) {}
    // Notes the tag first and then lets the base class record the call. Declaring this one
    // overload hides the base's other SubmitEvent overloads on this type by name; calls made
    // through the interface still reach them.
    void SubmitEvent(const qs::IAnalyticsEvent& e) override {
        order_->push_back(tag_ + ":" + e.Name());
        RecordingAnalyticsProvider::SubmitEvent(e);
    }
    // Writes its tag before throwing, so the order list shows that the release was attempted even
    // when it fails. It does not pass the call to the base class, so no Dispose entry reaches the
    // record.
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
    // The second argument leaves the session unstarted, so the test can watch the hub in the state
    // before the catalogue has loaded: it exists, but drops events.
    AnalyticsSession session(sim, false);
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Early"));
    EXPECT_TRUE(session.Named().empty()) << "before the catalogue has loaded";
    EXPECT_TRUE(AnalyticsSubmitter::AnalyticsSubmitterExists());

    // This signal starts the session. The hub was registered before it, so existing and being
    // active are two separate states. Menu.Early is not kept for later: the next check finds
    // Menu.Open as the sole named event.
    qs::CustomisationMgr::CustomisationLoaded().raise();
    EXPECT_TRUE(AnalyticsSubmitter::SessionActive());
    EXPECT_EQ(session.Count(AnalyticsProviderOperation::OnSessionStarting), 1);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionStarted"), 1);
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Open"));
    ASSERT_EQ(session.Named().size(), 1u);
    EXPECT_EQ(session.Named()[0].name, "Menu.Open");

    // A pause ends the session as far as the providers are concerned: they are told of the end and
    // released once, and the hub no longer counts as existing. Events submitted after that are
    // dropped without an error.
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
    // The factories are registered before the hub is created and started, and their order decides
    // the order of the providers. The first one, "a", is the one that fails on release, so that a
    // fault there could keep "b" from being released.
    AnalyticsSubmitter::AddDefaultProviderFactory(
        [&] { return std::make_unique<HubOrderProvider>(record, order, "a", true); });
    AnalyticsSubmitter::AddDefaultProviderFactory(
        [&] { return std::make_unique<HubOrderProvider>(record, order, "b"); });
    AnalyticsSubmitter* hub = sim.world().create_object("_singleton_AnalyticsSubmitter")->add<AnalyticsSubmitter>();
    hub->StartSession();
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.Open"));
    // Announced before EndSession, since that is the call during which a's Dispose throws. The
    // exception must end up as a reported error and must not leave EndSession.
    sim.expect_error("disk full");
    hub->EndSession();
    // Both providers get the event before either is released, and b:Dispose follows although
    // a:Dispose threw.
    EXPECT_EQ(order, (std::vector<std::string>{"a:Menu.Open", "b:Menu.Open", "a:Dispose", "b:Dispose"}));
    EXPECT_FALSE(AnalyticsSubmitter::AnalyticsSubmitterExists()) << "a failing release still unregisters the hub";
}

TEST(AnalyticsHub, TheFirstWakeStoresTheFirstStartAndLaterWakesOnlyTheLast) {
    eng::Sim sim;
    AnalyticsSession session(sim, false);
    // The wall clock is read after the session is created and without a step in between, so it
    // equals the time the hub stored. Times are stored as ticks in decimal text.
    const std::string now = std::to_string(sim.wall().utc_now().ticks);
    EXPECT_EQ(sim.prefs().get_string("analytics_firstStartTime"), now);
    EXPECT_EQ(sim.prefs().get_string("analytics_lastStartTime"), now);
    EXPECT_EQ(sim.prefs().get_int("analytics_setFirstTime"), 1);
    // An empty perk list is stored as its count and a bar, not as an empty text.
    EXPECT_EQ(sim.prefs().get_string("analytics_collectedPerks"), "0|");
    EXPECT_FALSE(AnalyticsSubmitter::HasSessionStarted());

    sim.steps(64);
    // Calling Init again stands for a later wake. By then 64 steps, one second, have passed, so
    // the first and the last start times must differ: the first keeps `now` and the last moves on.
    session.hub->Init();
    EXPECT_EQ(sim.prefs().get_string("analytics_firstStartTime"), now);
    EXPECT_EQ(sim.prefs().get_string("analytics_lastStartTime"), std::to_string(sim.wall().utc_now().ticks));
}

TEST(AnalyticsHub, APauseAndAQuitStoreTheNextSessionOnceAndThePlayTimeOnce) {
    eng::Sim sim;
    // The store is filled before the session is created, because the hub reads its counters from
    // there. The running session takes the stored id 4, and the id for the next one, 5, is written
    // when it ends.
    sim.prefs().set_int("analytics_sessionId", 4);
    sim.prefs().set_float("analytics_totalPlayTime", 100);
    AnalyticsSession session(sim);
    EXPECT_EQ(AnalyticsSubmitter::SessionID(), 4);

    sim.steps(128);  // 2 s
    sim.pause(true);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionId"), 5);
    // A pause leaves the started mark at 1. It is the quit that sets it to 0.
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionStarted"), 1);
    EXPECT_FLOAT_EQ(sim.prefs().get_float("analytics_totalPlayTime"), 102);

    sim.steps(192);  // 3 s more
    // The quit ends what the pause has already ended once. The id must stay 5, and the play time
    // may grow by just the 3 seconds since the pause: 100 + 2 = 102, then 102 + 3 = 105. Counting
    // from the session's start again would give 107.
    sim.quit();
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionId"), 5);
    EXPECT_FLOAT_EQ(sim.prefs().get_float("analytics_totalPlayTime"), 105) << "the time before the pause counts once";
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionStarted", -1), 0);
}

TEST(AnalyticsHub, AResumeMakesNewProvidersThatGetEventsAtOnce) {
    eng::Sim sim;
    sim.prefs().set_int("analytics_sessionId", 4);
    AnalyticsSession session(sim);
    // The pause releases the providers and the resume makes new ones. Events must flow at once,
    // without waiting for the catalogue signal again.
    sim.pause(true);
    sim.pause(false);
    EXPECT_TRUE(AnalyticsSubmitter::AnalyticsSubmitterExists());
    EXPECT_TRUE(AnalyticsSubmitter::SessionActive());
    AnalyticsSubmitter::Submit(HubTestEvent("Menu.AfterResume"));
    ASSERT_EQ(session.Named().size(), 1u);
    EXPECT_EQ(session.Count(AnalyticsProviderOperation::OnSessionStarting), 1) << "the session is not started again";

    // The second pause moves the stored id on from 5 to 6, while the running session keeps
    // reporting 4. The stored number and the current one therefore drift apart with each pause
    // that follows a resume.
    sim.pause(true);
    EXPECT_EQ(sim.prefs().get_int("analytics_sessionId"), 6);
    EXPECT_EQ(AnalyticsSubmitter::SessionID(), 4);
}

TEST(AnalyticsHub, NamedEventJsonListsEachAcceptedProvider) {
    eng::Sim sim;
    AnalyticsSession session(sim, false);
    const HubTestEvent event("Menu.Open");
    // Without an active session the answer is an empty array, which is still valid JSON.
    EXPECT_EQ(AnalyticsSubmitter::GetNamedEventJson(event), "[]") << "without a session";
    session.hub->StartSession();
    // An entry appears for each provider in list order. An event without attributes gives {} from
    // the first one, and the empty text returned by the recording provider becomes null.
    EXPECT_EQ(AnalyticsSubmitter::GetNamedEventJson(event),
              R"([{"provider":"Flurry","data":{}},{"provider":"Recording","data":null}])");
    // The optional predicate chooses the providers to ask. One that is refused is left out of the
    // array altogether and does not appear as null.
    EXPECT_EQ(AnalyticsSubmitter::GetNamedEventJson(
                  event, [](const qs::IAnalyticsSolutionProvider& p) { return p.Name() == "Recording"; }),
              R"([{"provider":"Recording","data":null}])");
}

TEST(AnalyticsHub, ASecondHubRemovesItselfAndTheExistenceCheckMakesNone) {
    eng::Sim sim;
    // Asking whether the hub exists must not create it as a side effect, which the search for its
    // object confirms. This has to run before the session below brings a hub into the world.
    EXPECT_FALSE(AnalyticsSubmitter::AnalyticsSubmitterExists());
    EXPECT_EQ(sim.world().find("_singleton_AnalyticsSubmitter"), nullptr);
    AnalyticsSession session(sim, false);
    eng::Object* second = sim.world().create_object("Second");
    second->add<AnalyticsSubmitter>();
    // The second hub is gone, together with its object, after one step. The instance must still be
    // the first hub, so the surplus one may not replace it on its way out.
    sim.step();
    EXPECT_EQ(sim.world().find("Second"), nullptr);
    EXPECT_EQ(AnalyticsSubmitter::Instance(), session.hub);
}

TEST(AnalyticsHub, TheSessionEndStoresTheCountersAsTheyStand) {
    {
        eng::Sim sim;
        // Gender and tutorial flag are stored before the session and not touched during it, so
        // they show that loading and storing again keeps a value. The purchase id, the perk and
        // the price are changed during the session and show that the end stores the current state.
        sim.prefs().set_string("analytics_gender", "Female");
        sim.prefs().set_int("analytics_startTutorialActive", 0);
        AnalyticsSession session(sim);
        AnalyticsSubmitter::PurchaseID() = 3;
        AnalyticsSubmitter::SubmitPerkCollected("perk_a");
        AnalyticsSubmitter::UKPriceSpent() = 1.5f;
        sim.quit();
        EXPECT_EQ(sim.prefs().get_string("analytics_gender"), "Female");
        EXPECT_EQ(sim.prefs().get_int("analytics_purchaseId"), 3);
        // One record: the count 1, then the record's fields, each closed by a bar. Compare the
        // empty list, which is stored as "0|".
        EXPECT_EQ(sim.prefs().get_string("analytics_collectedPerks"), "1|perk_a|0|0|");
        EXPECT_EQ(sim.prefs().get_int("analytics_startTutorialActive", -1), 0);
        EXPECT_FLOAT_EQ(sim.prefs().get_float("analytics_ukPriceSpent"), 1.5f);
    }
}

TEST(AnalyticsHub, TheSessionHandsTheLevelManagerItsStoredLevelsAndTakesThemBackAtTheEnd) {
    struct Case {
        bool tutorial;
        std::string replaysHandedOver;
    };
    for (const Case& c : {Case{true, "1, 0, 2, 4"}, Case{false, ""}}) {
        SCOPED_TRACE(c.tutorial);
        {
            eng::Sim sim;
            register_game_types();
            // Last and latest get different floors, 2 and 3, so a mix-up between the two pairs of
            // keys would be noticed.
            sim.prefs().set_int("analytics_lastCompletedDistrict", 1);
            sim.prefs().set_int("analytics_lastCompletedFloor", 2);
            sim.prefs().set_int("analytics_latestCompletedDistrict", 1);
            sim.prefs().set_int("analytics_latestCompletedFloor", 3);
            sim.prefs().set_string("analytics_floorReplayCount", "1, 0, 2, 4");
            sim.prefs().set_int("analytics_startTutorialActive", c.tutorial);
            // The level manager exists before the session starts, because the start is when the
            // hub hands over the stored levels.
            auto* levels = sim.world().create_object("Levels")->add<qs::LevelManager>();
            AnalyticsSession session(sim);
            ASSERT_TRUE(levels->LastCompletedLevel());
            EXPECT_EQ(levels->LastCompletedLevel()->DistrictIndex, 1);
            EXPECT_EQ(levels->LastCompletedLevel()->FloorIndex, 2);
            ASSERT_TRUE(levels->LatestCompletedLevel());
            EXPECT_EQ(levels->LatestCompletedLevel()->FloorIndex, 3);
            // Outside the tutorial phase the replay text stays empty even though the store holds
            // one. The completed levels above are handed over in both cases.
            EXPECT_EQ(levels->GetReplayFloor(), c.replaysHandedOver) << "only in the tutorial phase";

            // The arguments are district, tower and floor. Both floors differ from the ones handed
            // over at the start (2 and 3), so the values read after the quit, 1 and 4, can only
            // have come back from the level manager.
            levels->SetLastCompletedLevelData(1, 0, 1);
            levels->SetLatestCompletedLevelData(1, 0, 4);
            sim.quit();
            EXPECT_EQ(sim.prefs().get_int("analytics_lastCompletedFloor"), 1);
            EXPECT_EQ(sim.prefs().get_int("analytics_latestCompletedFloor"), 4);
        }
    }
}

TEST(AnalyticsHub, TheTutorialPhaseEndsAfterTenMinutesOfMissionsPastTheFirstTower) {
    struct Case {
        float missionSeconds;
        int tower;
        int floor;
        bool stillOn;
    };
    // Both conditions must hold. With 600 seconds in tower 0 the phase goes on, whatever the
    // floor; with 600 seconds in tower 1 it ends; with 599 seconds in tower 1 it goes on. The
    // limit itself, 600, already counts as reached.
    for (const Case& c : {Case{600, 0, 2, true}, Case{600, 1, 0, false}, Case{599, 1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.missionSeconds << " s, tower " << c.tower);
        eng::Sim sim;
        register_game_types();
        auto* levels = sim.world().create_object("Levels")->add<qs::LevelManager>();
        AnalyticsSession session(sim);
        ASSERT_TRUE(AnalyticsSubmitter::StartTutorialActive()) << "a fresh store starts in the phase";
        levels->SetLatestCompletedLevelData(0, c.tower, c.floor);
        levels->SetReplayFloor("0, 1, 0, 3");
        // Removing the key makes its presence afterwards proof that the check wrote it. When the
        // phase goes on, the key must stay absent.
        sim.prefs().remove("analytics_floorReplayCount");
        AnalyticsSubmitter::TotalMissionTimeSec() = c.missionSeconds;
        AnalyticsSubmitter::CheckTutorialComplete();
        EXPECT_EQ(AnalyticsSubmitter::StartTutorialActive(), c.stillOn);
        EXPECT_EQ(sim.prefs().has("analytics_floorReplayCount"), !c.stillOn)
            << "the replay counts are stored as the phase ends";
    }
}

TEST(AnalyticsHub, TheSocialGenderIsMaleOrFemaleInAnyCaseAndUnknownOtherwise) {
    using G = AnalyticsSubmitter::EFacebookGender;
    eng::Sim sim;
    const std::vector<std::pair<std::string, G>> cases = {{"MALE", G::Male},     {"female", G::Female},
                                                          {"Male", G::Male},     {"", G::Unknown},
                                                          {"other", G::Unknown}, {"males", G::Unknown}};
    // Upper and lower case do not matter, but the whole text must match: "males" contains a valid
    // word and still gives Unknown.
    for (const auto& [text, gender] : cases) {
        // The value is static and outlives each round, so it is set to a known gender first. An
        // unrecognised text must overwrite it with Unknown, not leave the old answer standing.
        AnalyticsSubmitter::FacebookGender() = G::Female;
        AnalyticsSubmitter::SubmitFacebookGender(text);
        EXPECT_EQ(AnalyticsSubmitter::FacebookGender(), gender) << '"' << text << '"';
    }
}

TEST(AnalyticsHub, RedeemingAPerkForgetsOnlyItsFirstRecord) {
    eng::Sim sim;
    AnalyticsSession session(sim);
    // The mission time is set before each collection, because a record keeps the time at which its
    // perk was collected. The two perk_a records can then be told apart as 10.5 and 20.
    AnalyticsSubmitter::TotalMissionTimeSec() = 10.5f;
    AnalyticsSubmitter::SubmitPerkCollected("perk_a");
    AnalyticsSubmitter::TotalMissionTimeSec() = 20;
    AnalyticsSubmitter::SubmitPerkCollected("perk_a");
    AnalyticsSubmitter::SubmitPerkRedeemed("perk_a");
    // Redeeming a perk that was never collected does nothing. The record left over is the one from
    // 20, so the search removes the earliest match and stops there.
    AnalyticsSubmitter::SubmitPerkRedeemed("perk_none");
    ASSERT_EQ(AnalyticsSubmitter::PerksCollected().size(), 1u);
    EXPECT_EQ(AnalyticsSubmitter::PerksCollected()[0].missionTime, 20);
}

TEST(AnalyticsHub, TheEntryPointsWithoutEffectChangeNothingStored) {
    eng::Sim sim;
    AnalyticsSession session(sim);
    // Gathers the counters as floats so that one vector comparison covers them all. It is a lambda
    // so that the same set is read before and after the calls.
    auto counters = [] {
        return std::vector<float>{AnalyticsSubmitter::TotalMissionTimeSec(),
                                  AnalyticsSubmitter::TotalEndlessModeTimeSec(),
                                  float(AnalyticsSubmitter::NumTutorialLevelsStarted()),
                                  float(AnalyticsSubmitter::PurchaseID()),
                                  AnalyticsSubmitter::UKPriceSpent(),
                                  float(AnalyticsSubmitter::ConvertedPlayer()),
                                  float(AnalyticsSubmitter::PerksCollected().size())};
    };
    const std::vector<float> before = counters();
    AnalyticsSubmitter::SubmitPlaytimeStart();
    AnalyticsSubmitter::SubmitEndlessModeStart();
    AnalyticsSubmitter::SubmitStartedLevel(0, 1, 2);
    AnalyticsSubmitter::SubmitWaveStarted();
    AnalyticsSubmitter::SubmitWaveCompleted();
    AnalyticsSubmitter::SubmitCharacterLevelledUp(3);
    AnalyticsSubmitter::SubmitLevelCompleted();
    AnalyticsSubmitter::SubmitGoldEarned(5);
    AnalyticsSubmitter::OnBoughtCashOrGoldForFirstTime();
    EXPECT_EQ(counters(), before);
    // The quit writes the counters out, so the stored values are checked as well as those in
    // memory.
    sim.quit();
    EXPECT_EQ(sim.prefs().get_float("analytics_totalMissionTime"), 0.0f);
    EXPECT_EQ(sim.prefs().get_int("analytics_hasBoughtCashOrGold"), 0);
    EXPECT_TRUE(session.Named().empty());
}

namespace {
// Lists an event's attribute ids in the order they were sent, so a test can pin the full set
// without knowing the texts that depend on time.
std::vector<std::string> PauseIds(const qs::RecordedAnalyticsEvent& e) {
    std::vector<std::string> ids;
    for (const auto& [id, text] : e.attributes) ids.push_back(id);
    return ids;
}
using qs_analytics_test::AttributeValue;
}  // namespace

TEST(AnalyticsHub, APauseClosedInTheTutorialPhaseReportsItsStatistics) {
    using Kind = qs::FrontendSendAnalyticsEvent::PauseEventType;
    eng::Sim sim;
    register_game_types();
    sim.prefs().set_int("analytics_sessionId", 4);
    sim.world().create_object("Levels")->add<qs::LevelManager>();
    AnalyticsSession session(sim);
    // The pause counters are static and would otherwise carry over from a test that ran earlier in
    // the same process.
    AnalyticsSubmitter::ResetPauseCounters();

    // Clicked before any pause has started. The StartPause that follows must wipe it, which is why
    // InfoCount(1) is 0 below while the two later clicks on ObjInfo2 stay.
    AnalyticsSubmitter::TriggerPauseEvent(Kind::ObjInfo1, false);
    AnalyticsSubmitter::TriggerPauseEvent(Kind::StartPause, false);
    AnalyticsSubmitter::TriggerPauseEvent(Kind::ObjInfo2, false);
    AnalyticsSubmitter::TriggerPauseEvent(Kind::ObjInfo2, false);
    EXPECT_EQ(AnalyticsSubmitter::PauseCount(), 1);
    EXPECT_EQ(AnalyticsSubmitter::InfoCount(1), 0) << "a pause starts its clicks afresh";
    EXPECT_EQ(AnalyticsSubmitter::InfoCount(2), 2);
    EXPECT_TRUE(session.Named().empty());
    // 64 steps make a second, so 160 steps are 2.5 seconds, the time_viewed expected below.
    sim.steps(160);  // 2.5 s
    // Resume closes the pause, and the closing is what sends the report. Opening and clicking
    // merely update counters, as the empty list above shows.
    AnalyticsSubmitter::TriggerPauseEvent(Kind::Resume, false);
    ASSERT_EQ(session.Named().size(), 1u);
    // Copied, so the checks do not depend on the session's list, which grows again further down.
    const qs::RecordedAnalyticsEvent exit = session.Named()[0];
    EXPECT_EQ(exit.name, "Tutorial.Pause_Menu_Exit");
    EXPECT_EQ(PauseIds(exit), (std::vector<std::string>{"session_id", "floor_id", "time_viewed", "exit_option",
                                                        "info_clicks_1", "info_clicks_2", "info_clicks_3",
                                                        "cumulative_game_time", "cumulative_mission_time",
                                                        "cumulative_endlessmode_time", "level_time", "pause_count"}));
    EXPECT_EQ(AttributeValue(exit, "session_id"), "4");
    EXPECT_EQ(AttributeValue(exit, "time_viewed"), "2.5");
    EXPECT_EQ(AttributeValue(exit, "exit_option"), "Resume");
    // The three one-digit texts are joined and compared at once: 0, 2 and 0 clicks give "020".
    EXPECT_EQ(AttributeValue(exit, "info_clicks_1") + AttributeValue(exit, "info_clicks_2") +
                  AttributeValue(exit, "info_clicks_3"),
              "020");
    EXPECT_EQ(AttributeValue(exit, "pause_count"), "1");

    // The objectives panel's pause is not counted and reports without the menu's own values.
    AnalyticsSubmitter::TriggerPauseEvent(Kind::StartPause, true);
    AnalyticsSubmitter::TriggerPauseEvent(Kind::ObjInfo3, true);
    AnalyticsSubmitter::TriggerPauseEvent(Kind::Resume, true);
    EXPECT_EQ(AnalyticsSubmitter::PauseCount(), 1);
    ASSERT_EQ(session.Named().size(), 2u);
    const qs::RecordedAnalyticsEvent info = session.Named()[1];
    EXPECT_EQ(info.name, "Tutorial.IntroObj_Info");
    // Compared with the pause menu's report, exit_option, level_time and pause_count are missing.
    // The single ObjInfo3 click is reported as 1, counted afresh from this panel's own StartPause.
    EXPECT_EQ(PauseIds(info), (std::vector<std::string>{"session_id", "floor_id", "time_viewed", "info_clicks_1",
                                                        "info_clicks_2", "info_clicks_3", "cumulative_game_time",
                                                        "cumulative_mission_time", "cumulative_endlessmode_time"}));
    EXPECT_EQ(AttributeValue(info, "info_clicks_3"), "1");

    // Switching the phase off stops the reports but not the counting: the pause count still rises
    // from 1 to 2.
    AnalyticsSubmitter::StartTutorialActive() = false;
    AnalyticsSubmitter::TriggerPauseEvent(Kind::StartPause, false);
    AnalyticsSubmitter::TriggerPauseEvent(Kind::Quit, false);
    EXPECT_EQ(session.Named().size(), 2u) << "outside the tutorial phase nothing is reported";
    EXPECT_EQ(AnalyticsSubmitter::PauseCount(), 2);
}

TEST(AnalyticsHub, ClosingAPauseEndsTheTutorialPhaseWhenItIsDue) {
    eng::Sim sim;
    register_game_types();
    auto* levels = sim.world().create_object("Levels")->add<qs::LevelManager>();
    AnalyticsSession session(sim);
    // Tower 1 and 600 seconds meet both conditions for ending the phase, but nothing has checked
    // them yet, so the phase is still on when the pause opens.
    levels->SetLatestCompletedLevelData(0, 1, 0);
    AnalyticsSubmitter::TotalMissionTimeSec() = 600;
    AnalyticsSubmitter::TriggerPauseEvent(qs::FrontendSendAnalyticsEvent::PauseEventType::StartPause, false);
    // Closing the pause sends the report first and then checks whether the phase is over. In the
    // reverse order the phase would already be off and the report would be lost.
    AnalyticsSubmitter::TriggerPauseEvent(qs::FrontendSendAnalyticsEvent::PauseEventType::Restart, false);
    ASSERT_EQ(session.Named().size(), 1u) << "the closing pause is still reported";
    EXPECT_FALSE(AnalyticsSubmitter::StartTutorialActive());
}

}  // namespace

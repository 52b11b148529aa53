// The analytics service adapter: the service's start-up on the first read of its class-wide
// members, and the provider's mapping of events, updates, currency reports and tuning groups
// onto the SDK.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/swrve_analytics_provider.hpp"
#include "analytics/core/swrve_component.hpp"
#include "app/register_types.hpp"
#include "core/build_publisher_settings.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/testkit/sim.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::SwrveAnalyticsProvider;
using Record = eng::FakeAnalyticsSdk::Record;

// Supplies the project and its one empty scene as texts, so a test can load a scene by name, and
// hands over the quality level that decides the size of the service's event buffer.
eng::SimOptions WithEmptyScene(int quality = -1) {
    eng::SimOptions options;
    options.files = {{"project.json", R"({"first_scene":"Empty","tags":["MainCamera"],"layers":["Default"]})"},
                     {"scenes/Empty.json", R"({"roots":[]})"}};
    options.quality = quality;
    return options;
}

// Copies the matching records in the order they were sent, so front() is the earliest and back()
// the latest, and the result stays unchanged when the SDK records more.
std::vector<Record> OfKind(const eng::FakeAnalyticsSdk& sdk, std::string_view kind) {
    std::vector<Record> out;
    for (const Record& r : sdk.records())
        if (r.kind == kind) out.push_back(r);
    return out;
}

// A missing id yields a marker text instead of an empty one, so an expectation can tell an
// attribute that was left out from one sent with no text. The first pair with the id wins.
std::string Attribute(const Record& r, std::string_view id) {
    for (const auto& [key, text] : r.attributes)
        if (key == id) return text;
    return "<absent>";
}

// An event whose tier and submit form the test picks, while its two attributes stay fixed: a
// territory of GB and a floor number of 3, which must reach the SDK as the texts GB and 3.
class AdapterTestEvent : public qs::AnalyticsEvent {
public:
    AdapterTestEvent(std::string name, qs::StatTier tier, bool userUpdate = false)
        : AnalyticsEvent(std::move(name), Texts()), tier_(tier), userUpdate_(userUpdate) {}
    qs::StatTier Tier() const override { return tier_; }
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override {
        if (userUpdate_)
            SubmitUserUpdate(provider);
        else
            SubmitNamed(provider);
    }

private:
    // Static because it runs as an argument to the base constructor, before this class's own
    // members exist. The attributes are pushed one at a time since a braced list could not move
    // the unique pointers in.
    static qs::AnalyticsAttributeList Texts() {
        qs::AnalyticsAttributeList list;
        list.push_back(std::make_unique<qs::AnalyticsAttributes::Territory>("GB"));
        list.push_back(std::make_unique<qs::AnalyticsAttributes::FloorNumber>(3));
        return list;
    }
    qs::StatTier tier_;
    bool userUpdate_;
};

// No start call is made anywhere in this test: reading a static accessor is what configures and
// starts the SDK. Further reads must return the same container and leave both counts at one.
TEST(SwrveStartUp, TheFirstReadStartsTheServiceOnceOnAPersistentObject) {
    register_game_types();
    eng::Sim sim(WithEmptyScene(3));
    ASSERT_TRUE(sim.load_scene_now("Empty"));
    const eng::FakeAnalyticsSdk& sdk = sim.fakes().analytics;
    // Emptied after the scene load so that the later check for an empty log covers the start-up
    // alone.
    sim.clear_log();

    qs::AbTestContainer* first = SwrveAnalyticsProvider::AbTestContainer();
    EXPECT_EQ(SwrveAnalyticsProvider::AbTestContainer(), first);
    ASSERT_EQ(sdk.count_kind("configure"), 1u);
    ASSERT_EQ(sdk.count_kind("start"), 1u);
    EXPECT_TRUE(first->AllAbTestData.empty());

    const eng::AnalyticsSdkSettings& settings = *sdk.settings();
    EXPECT_TRUE(settings.auto_send_events);
    EXPECT_EQ(settings.auto_send_interval_seconds, 20);
    EXPECT_TRUE(settings.auto_session);
    EXPECT_EQ(settings.new_session_after_seconds, 300);
    EXPECT_EQ(settings.max_buffer_chars, 100000);
    EXPECT_EQ(settings.app_version, "1.0");
    EXPECT_EQ(settings.app_store, "google");
    EXPECT_EQ(settings.language, "en");
    EXPECT_TRUE(settings.flush_on_quit);
    EXPECT_EQ(SwrveAnalyticsProvider::GetSwrveAppStore(), "google");

    int gameId = 0;
    std::string key;
    // Fills both arguments by reference. Comparing with what it returns ties the start record to
    // the publisher settings, so the expectation holds whatever id and key a build carries.
    qs::BuildPublisherSettings::GetSwrveKey(gameId, key);
    const Record start = OfKind(sdk, "start").front();
    EXPECT_EQ(start.name, std::to_string(gameId));
    EXPECT_EQ(Attribute(start, "api_key"), key);
    // Nothing of the start-up is logged, so neither the key nor the settings are.
    EXPECT_TRUE(sim.log().empty()) << sim.log().front().text;

    // The component survives a scene load, and the service is not started again.
    qs::SwrveComponent* component = SwrveAnalyticsProvider::SwrveComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->object().name(), "_singleton_SwrveAnalytics");
    ASSERT_TRUE(sim.load_scene_now("Empty"));
    sim.step();
    ASSERT_NE(sim.world().find("_singleton_SwrveAnalytics", true), nullptr);
    EXPECT_EQ(SwrveAnalyticsProvider::SwrveComponent(), component);
    EXPECT_EQ(sdk.count_kind("start"), 1u);

    // Counted before and after the quit, so the single flush can only come from quitting, as
    // flush_on_quit asks.
    EXPECT_EQ(sdk.count_kind("flush"), 0u);
    sim.quit();
    EXPECT_EQ(sdk.count_kind("flush"), 1u);
}

TEST(SwrveStartUp, TheLowestQualityGetsTheSmallBuffer) {
    register_game_types();
    // Quality 0 must be in the options before the first accessor call, since that call configures
    // the service. It gets a tenth of the buffer that quality 3 gets in the test above.
    eng::Sim sim(WithEmptyScene(0));
    SwrveAnalyticsProvider::SwrveComponent();
    ASSERT_TRUE(sim.fakes().analytics.settings());
    EXPECT_EQ(sim.fakes().analytics.settings()->max_buffer_chars, 10000);
}

TEST(SwrveStartUp, WithoutAnSdkTheComponentStaysInert) {
    register_game_types();
    eng::Sim sim;
    // Removed before the first accessor call, since that call is where the service would start.
    // The component is still created but reports a null SDK, and the adapter's calls then pass
    // without a record or an error.
    sim.platform().analytics = nullptr;
    qs::SwrveComponent* component = SwrveAnalyticsProvider::SwrveComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->Sdk(), nullptr);
    SwrveAnalyticsProvider adapter;
    adapter.SubmitCurrencyEarned("Cash", 20);
    adapter.OnSessionStarting();
    EXPECT_TRUE(sim.fakes().analytics.records().empty());
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(SwrveAdapter, MapsEventsUpdatesAndCurrencyReportsOntoTheSdk) {
    register_game_types();
    eng::Sim sim;
    const eng::FakeAnalyticsSdk& sdk = sim.fakes().analytics;
    SwrveAnalyticsProvider adapter;
    EXPECT_EQ(adapter.Name(), "Swrve");
    SwrveAnalyticsProvider::SwrveComponent();
    // The start-up has left records of its own, configure and start among them, so the comparison
    // below skips this many.
    const size_t before = sdk.records().size();

    // Ten submissions follow and five get through. This tier-one event is dropped, and so are the
    // four currency reports holding a zero.
    adapter.SubmitEvent(AdapterTestEvent("Floor.CompletedTierOne_D01_T01", qs::StatTier::TierOne));
    adapter.SubmitEvent(AdapterTestEvent("Floor.Completed_D01_T01", qs::StatTier::TierTwo));
    adapter.SubmitUserUpdateEvent(AdapterTestEvent("User", qs::StatTier::TierTwo, true));
    // Zero amounts report nothing.
    adapter.SubmitCurrencySpend("P", "Gold", 0, 2);
    // A zero in either the cost or the quantity is enough to drop a spend: the call before lacks a
    // cost, this one a quantity. A buy-in is dropped for a zero reward even though its price is
    // 0.99.
    adapter.SubmitCurrencySpend("P", "Gold", 50, 0);
    adapter.SubmitCurrencyBuy("google", "gold_pack", "Gold", 0, "GBP", 0.99);
    adapter.SubmitCurrencyEarned("Cash", 0);
    adapter.SubmitCurrencySpend("P", "Gold", 50, 2);
    adapter.SubmitCurrencyBuy("google", "gold_pack", "Gold", 100, "GBP", 0.99);
    adapter.SubmitCurrencyEarned("Cash", 20);
    EXPECT_EQ(adapter.GetNamedEventJson(AdapterTestEvent("Menu.X", qs::StatTier::TierTwo)), "");

    const std::vector<Record> sent(sdk.records().begin() + std::ptrdiff_t(before), sdk.records().end());
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].kind, "event");
    EXPECT_EQ(sent[0].name, "Floor.Completed_D01_T01");
    EXPECT_EQ(sent[0].attributes, (eng::AnalyticsAttributePairs{{"territory", "GB"}, {"floor_number", "3"}}));
    EXPECT_EQ(sent[1].kind, "user");
    EXPECT_EQ(sent[1].attributes, sent[0].attributes);
    EXPECT_EQ(sent[2].kind, "purchase");
    EXPECT_EQ(sent[2].name, "P");
    EXPECT_EQ(sent[2].attributes,
              (eng::AnalyticsAttributePairs{{"currency", "Gold"}, {"cost", "50"}, {"quantity", "2"}}));
    EXPECT_EQ(sent[3].kind, "buy_in");
    EXPECT_EQ(sent[3].name, "Gold");
    EXPECT_EQ(Attribute(sent[3], "reward_amount"), "100");
    EXPECT_EQ(Attribute(sent[3], "local_currency"), "GBP");
    EXPECT_EQ(Attribute(sent[3], "payment_provider"), "google");
    EXPECT_EQ(sent[4].kind, "currency_given");
    EXPECT_EQ(sent[4].name, "Cash");
    EXPECT_EQ(Attribute(sent[4], "amount"), "20");
}

TEST(SwrveAdapter, TheTextFormsSendNothingAndLogOneErrorEach) {
    register_game_types();
    eng::Sim sim;
    SwrveAnalyticsProvider::SwrveComponent();
    const size_t before = sim.fakes().analytics.records().size();
    sim.expect_error("SubmitEvent(values) is not implemented");
    sim.expect_error("SubmitEvent(tier, values) is not implemented");
    SwrveAnalyticsProvider adapter;
    const std::vector<std::string> texts = {"Menu.X", "a"};
    adapter.SubmitEvent(texts);
    adapter.SubmitEvent(qs::StatTier::TierTwo, texts);
    EXPECT_EQ(sim.fakes().analytics.records().size(), before);
    const auto errors = std::count_if(sim.log().begin(), sim.log().end(), [](const eng::LogRecord& r) {
        return r.level == eng::LogLevel::Error && r.text.find("not implemented") != std::string::npos;
    });
    EXPECT_EQ(errors, 2);
}

// The adapter in a hub's list, after the build's provider and the recording one.
struct HubWithAdapter {
    // The order matters: the factory must be in place before the session is built, so that the hub
    // the session sets up includes the adapter. The simulation is held by reference and has to
    // outlive this object, so the tests declare it first.
    explicit HubWithAdapter(eng::Sim& sim) : sim(sim) {
        register_game_types();
        qs::AnalyticsSubmitter::AddDefaultProviderFactory([] { return std::make_unique<SwrveAnalyticsProvider>(); });
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(sim);
    }
    eng::Sim& sim;
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
};

TEST(SwrveAdapter, TheSessionStartSendsTheUserUpdateOnAFreshStore) {
    eng::Sim sim;
    HubWithAdapter hub(sim);
    const std::vector<Record> updates = OfKind(sim.fakes().analytics, "user");
    ASSERT_EQ(updates.size(), 1u);
    std::vector<std::string> ids;
    for (const auto& [id, text] : updates[0].attributes) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"app_version", "campaign_progress", "engaged_non_payer", "retained_player",
                                             "conversion", "facebook_gender", "territory", "social_networks",
                                             "session_id", "player_xp"}));
    const Record& user = updates[0];
    EXPECT_EQ(Attribute(user, "app_version"), "1.0");
    // A fresh store gives the starting values: campaign D00_T00, a non-payer, an unknown gender,
    // no linked network and experience of -1.
    EXPECT_EQ(Attribute(user, "campaign_progress"), "D00_T00");
    EXPECT_EQ(Attribute(user, "conversion"), "Non-Payer");
    EXPECT_EQ(Attribute(user, "facebook_gender"), "Unknown");
    EXPECT_EQ(Attribute(user, "territory"), "GB");
    EXPECT_EQ(Attribute(user, "social_networks"), "[]");
    EXPECT_EQ(Attribute(user, "session_id"), *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue());
    EXPECT_EQ(Attribute(user, "player_xp"), "-1");
    // The update goes to the adapter's own SDK, not through the hub.
    EXPECT_EQ(hub.session->Count(qs::AnalyticsProviderOperation::SubmitUserUpdateEvent), 0);
}

TEST(SwrveAdapter, ReceivedTuningGroupsGoStraightToTheSdkUntilDisposed) {
    eng::Sim sim;
    HubWithAdapter hub(sim);
    eng::FakeAnalyticsSdk& sdk = sim.fakes().analytics;
    // Three groups arrive, two with a name. The sent list keeps their order and writes null for C,
    // which has no name entry, while Modifier is reachable through the container under its group's
    // key, A.
    sdk.deliver_resources({{"A", {{"name", "GroupA"}, {"Modifier", "2"}}}, {"B", {{"name", "GroupB"}}}, {"C", {}}});

    ASSERT_EQ(sdk.count("ABTests.Received_Data"), 1u);
    const Record groups = OfKind(sdk, "event").back();
    EXPECT_EQ(Attribute(groups, "session_id"), *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue());
    EXPECT_EQ(Attribute(groups, "group_names"), R"(["GroupA", "GroupB", null])");
    EXPECT_EQ(SwrveAnalyticsProvider::AbTestContainer()->AllAbTestData.GetAsString("A", "Modifier"), "2");
    for (const qs::RecordedAnalyticsEvent& e : hub.session->Named()) EXPECT_NE(e.name, "ABTests.Received_Data");

    // Once the session has ended, a further delivery must not add a second event, so the count
    // stays at one.
    hub.session->hub->EndSession();
    sdk.deliver_resources({{"A", {{"name", "GroupA"}}}});
    EXPECT_EQ(sdk.count("ABTests.Received_Data"), 1u);
}

}  // namespace

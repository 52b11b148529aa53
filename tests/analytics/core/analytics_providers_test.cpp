// The build's silent provider and the local CSV provider.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "analytics/attributes/attribute_kinds.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/core/android_flurry_analytics_provider.hpp"
#include "analytics/core/local_analytics_provider.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using qs::AnalyticsAttributeList;
using qs::StatTier;

// Picks which submit helper inherited from the event base Submit calls, so a single event class
// can reach a provider by four different entry points.
enum class ProviderTestRoute { Named, UserUpdate, Spend, Earned };

class ProviderTestEvent : public qs::AnalyticsEvent {
public:
    // The defaults give a named, tier-two event, which is why a test that passes only a name
    // expects TierTwo in the written line.
    ProviderTestEvent(std::string name, AnalyticsAttributeList attributes = {},
                      ProviderTestRoute route = ProviderTestRoute::Named, StatTier tier = StatTier::TierTwo)
        : AnalyticsEvent(std::move(name), std::move(attributes)), route_(route), tier_(tier) {}
    StatTier Tier() const override { return tier_; }
    // The spend and earned routes pass fixed arguments and ignore the event's name and attributes.
    // Each enumerator returns from the switch, so a new route needs its own case here or it
    // submits nothing.
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override {
        switch (route_) {
            case ProviderTestRoute::Named: return SubmitNamed(provider);
            case ProviderTestRoute::UserUpdate: return SubmitUserUpdate(provider);
            case ProviderTestRoute::Spend: return SubmitSpend(provider, "P", "Gold", 50, 2);
            case ProviderTestRoute::Earned: return SubmitEarned(provider, "Cash", 20);
        }
    }

private:
    ProviderTestRoute route_;
    StatTier tier_;
};

// The order of the pushes matters: the expected file text below lists the attributes in this
// order. The list holds unique_ptr elements, so it has to be moved into the event.
ProviderTestEvent ProviderTestEquipmentUsed() {
    AnalyticsAttributeList list;
    list.push_back(std::make_unique<qs::IntegerAttribute>("session_id", 12));
    list.push_back(std::make_unique<qs::IntegerAttribute>("vest_charges_remaining", 2));
    list.push_back(std::make_unique<qs::IntegerAttribute>("vest_charges_at_start", 5));
    return ProviderTestEvent("Combat.Equipment_Used", std::move(list));
}

// Binary mode keeps line endings as stored, so the comparisons with "\n" are exact. A file that
// cannot be opened also yields an empty string, so emptiness alone does not prove that the file
// exists.
std::string ProviderTestFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// 18:04:09 UTC on 1 May 2024, an hour behind local time.
eng::SimOptions ProviderTestClock() {
    eng::SimOptions options;
    options.utc = eng::DateTime::from_ymdhms(2024, 5, 1, 18, 4, 9);
    // 3600 seconds moves 18:04 UTC to 19:04 local time, which lets the tests tell the two apart:
    // the file name uses 19-04 while its lines hold 18:04:09.
    options.utc_offset = 3600;
    return options;
}

TEST(AndroidFlurryAnalyticsProvider, AnswersItsNameAndAnEmptyObjectAndNothingElse) {
    qs::AndroidFlurryAnalyticsProvider flurry;
    EXPECT_EQ(flurry.Name(), "Flurry");
    const ProviderTestEvent event = ProviderTestEquipmentUsed();
    EXPECT_EQ(flurry.GetNamedEventJson(event), "{}");
    for (ProviderTestRoute route :
         {ProviderTestRoute::Named, ProviderTestRoute::UserUpdate, ProviderTestRoute::Spend, ProviderTestRoute::Earned})
        ProviderTestEvent("X", {}, route).Submit(flurry);
    flurry.OnSessionStarting();
    flurry.OnSessionEnding();
    flurry.Dispose();
    EXPECT_EQ(flurry.Name(), "Flurry");
}

TEST(LocalAnalyticsProvider, WritesOneLinePerNamedEventAtTheSessionEnd) {
    eng::Sim sim(ProviderTestClock());
    qs::LocalAnalyticsProvider local(sim.data_dir(), sim.wall());
    EXPECT_EQ(local.Name(), "Local");
    ProviderTestEquipmentUsed().Submit(local);
    AnalyticsAttributeList braces;
    // The braces are there to be lost: {x} appears in the expected line as a bare x.
    braces.push_back(std::make_unique<qs::TextAttribute>("text", "{x}"));
    ProviderTestEvent("Menu.Braces", std::move(braces)).Submit(local);
    ProviderTestEvent("Menu.Open").Submit(local);
    ProviderTestEvent("Floor.TierOne", {}, ProviderTestRoute::Named, StatTier::TierOne).Submit(local);
    // Currency, user-update and raw texts are no lines.
    ProviderTestEvent("User.Update", {}, ProviderTestRoute::UserUpdate).Submit(local);
    local.SubmitCurrencySpend("P", "Gold", 50, 2);
    local.SubmitCurrencyEarned("Cash", 20);
    const std::string raw[] = {"a", "b"};
    local.SubmitEvent(raw);
    local.SubmitEvent(StatTier::TierOne, raw);
    local.SubmitCurrencyBuy("store", "gold_1", "Gold", 100, "GBP", 0.79);
    EXPECT_EQ(local.GetNamedEventJson(ProviderTestEquipmentUsed()), "{}");
    // Only the four named events are cached; the currency, user-update and raw calls after them
    // add nothing.
    ASSERT_EQ(local.CachedEvents().size(), 4u);

    local.Dispose();
    const std::filesystem::path file = sim.data_dir() / "Analytics_2024-05-01_19-04.csv";
    EXPECT_EQ(local.FilePath(), file);
    // An event without attributes still ends its line with the comma and space that follow the
    // name.
    EXPECT_EQ(ProviderTestFileText(file),
              "2024-05-01 18:04:09, TierTwo, Combat.Equipment_Used, "
              "\"session_id\":12,\"vest_charges_remaining\":2,\"vest_charges_at_start\":5\n"
              "2024-05-01 18:04:09, TierTwo, Menu.Braces, \"text\":x\n"
              "2024-05-01 18:04:09, TierTwo, Menu.Open, \n"
              "2024-05-01 18:04:09, TierOne, Floor.TierOne, \n");
}

TEST(LocalAnalyticsProvider, ASecondSessionInTheSameMinuteReplacesTheFile) {
    eng::Sim sim(ProviderTestClock());
    {
        qs::LocalAnalyticsProvider first(sim.data_dir(), sim.wall());
        ProviderTestEquipmentUsed().Submit(first);
        first.Dispose();
    }
    // One second later is 18:04:10, still inside the minute 19-04, so the second provider gets the
    // same file name. The text that remains shows that the first session's line is overwritten,
    // not appended to.
    sim.step(1.0);
    qs::LocalAnalyticsProvider second(sim.data_dir(), sim.wall());
    ProviderTestEvent("Menu.Open").Submit(second);
    second.Dispose();
    EXPECT_EQ(ProviderTestFileText(sim.data_dir() / "Analytics_2024-05-01_19-04.csv"),
              "2024-05-01 18:04:10, TierTwo, Menu.Open, \n");

    qs::LocalAnalyticsProvider empty(sim.data_dir(), sim.wall());
    empty.Dispose();
    // Checked apart from the text because ProviderTestFileText returns an empty string for a
    // missing file as well.
    EXPECT_TRUE(std::filesystem::exists(sim.data_dir() / "Analytics_2024-05-01_19-04.csv"));
    EXPECT_EQ(ProviderTestFileText(sim.data_dir() / "Analytics_2024-05-01_19-04.csv"), "")
        << "a session without named events writes an empty file";
}

TEST(LocalAnalyticsProvider, AFileThatCannotBeWrittenIsOneErrorNamingIt) {
    eng::Sim sim(ProviderTestClock());
    const std::filesystem::path blocked = sim.data_dir() / "blocked";
    // A regular file takes the folder's path, so no CSV can be created under it. The temporary
    // stream closes at the end of this statement, before the provider is built.
    std::ofstream(blocked) << "a file where the folder should be";
    qs::LocalAnalyticsProvider local(blocked, sim.wall());
    ProviderTestEquipmentUsed().Submit(local);
    sim.expect_error("Analytics_2024-05-01_19-04.csv");
    EXPECT_NO_THROW(local.Dispose());
    int errors = 0;
    for (const eng::LogRecord& r : sim.log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

}  // namespace

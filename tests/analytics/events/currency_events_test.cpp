// The currency events: an earning reports the currency and the amount before the event itself,
// and the real-money events are plain named events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/events/currency_events.hpp"

namespace {

using qs::AnalyticsProviderOperation;
using qs::RecordedAnalyticsCall;

// Submits the event to a recording provider that writes into the local vector, and returns that
// vector as the event's whole sequence of provider calls. A fresh one for each event keeps their
// calls from mixing.
std::vector<RecordedAnalyticsCall> CurrencyEventCalls(const qs::AnalyticsEvent& event) {
    std::vector<RecordedAnalyticsCall> record;
    qs::RecordingAnalyticsProvider provider(record);
    event.Submit(provider);
    return record;
}

TEST(CurrencyEvents, AnEarningReportsItsCurrencyAndAmountThenItself) {
    // The braces stand for progress and clock time: {1, 2, 3} must come out as D1_T2_F3, and {7,
    // 5} as 07:05, with both parts padded to two digits. The last figure is the balance, 120 for
    // cash.
    const qs::EarnedCashAnalyticsEvent cash("S1", 20, 3, {1, 2, 3}, {7, 5}, 120);
    const qs::EarnedGoldAnalyticsEvent gold("S1", 4, 3, {1, 2, 3}, {7, 5}, 9);
    struct Case {
        const char* what;
        // Refers to the events built above, which outlive the table.
        const qs::AnalyticsEvent& event;
        const char* currency;
        int amount;
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    const Case cases[] = {
        {"cash",
         cash,
         "Cash",
         20,
         "currency_given.Cash",
         {{"SessionID", "S1"},
          {"CashEarned", "20"},
          {"PlayerLevel", "3"},
          {"CampaignProgress", "D1_T2_F3"},
          {"TimeOfDay", "07:05"},
          {"CashBalance", "120"}}},
        {"gold",
         gold,
         "Gold",
         4,
         "currency_given.Gold",
         {{"SessionID", "S1"},
          {"GoldEarned", "4"},
          {"PlayerLevel", "3"},
          {"CampaignProgress", "D1_T2_F3"},
          {"TimeOfDay", "07:05"},
          {"GoldBalance", "9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RecordedAnalyticsCall> calls = CurrencyEventCalls(c.event);
        // An assertion, since the lines below index both calls and would read past the end of a
        // shorter record.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].operation, AnalyticsProviderOperation::SubmitCurrencyEarned);
        EXPECT_EQ(calls[0].currency, c.currency);
        EXPECT_EQ(calls[0].amount, c.amount);
        EXPECT_EQ(calls[1].operation, AnalyticsProviderOperation::SubmitEvent);
        EXPECT_EQ(calls[1].event.name, c.name);
        EXPECT_EQ(calls[1].event.attributes, c.attributes);
    }
}

TEST(CurrencyEvents, TheRealMoneyEventsAreNamedEvents) {
    // Only the name and one other field are set; the rest keep their defaults, as this test looks
    // at the sequence of calls and one attribute of each event.
    qs::PurchasedAnyAnalyticsEvent::Values any;
    any.name = "purchase.Gold_IAP_Any";
    any.productId = "gold_pack";
    qs::PurchasedCurrencyAnalyticsEvent::Values bought;
    bought.name = "purchase.gold_pack";
    bought.amount = 100;
    const qs::PurchasedAnyAnalyticsEvent anyEvent(any);
    const qs::PurchasedCurrencyAnalyticsEvent boughtEvent(bought);
    // The casts give both pointers the common base type, without which the braced list has no
    // single element type for the loop.
    for (const qs::AnalyticsEvent* event :
         {static_cast<const qs::AnalyticsEvent*>(&anyEvent), static_cast<const qs::AnalyticsEvent*>(&boughtEvent)}) {
        SCOPED_TRACE(event->Name());
        const std::vector<RecordedAnalyticsCall> calls = CurrencyEventCalls(*event);
        ASSERT_EQ(calls.size(), 1u) << "no currency report: the store reports the purchase itself";
        EXPECT_EQ(calls[0].operation, AnalyticsProviderOperation::SubmitEvent);
        EXPECT_EQ(calls[0].event.name, event->Name());
    }
    // Attributes sit in a fixed order, and index 1 holds the product id here and the amount below,
    // written as text.
    EXPECT_EQ(anyEvent.Attributes()[1]->TextValue(), "gold_pack");
    EXPECT_EQ(boughtEvent.Attributes()[1]->TextValue(), "100");
}

}  // namespace

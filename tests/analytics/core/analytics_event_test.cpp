// The event model: the line and dictionary forms of an event, its attribute list, its tier, and
// the five ways it routes itself to a provider.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attributes/attribute_kinds.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "engine/core/log.hpp"
#include "engine/testkit/sim.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::AnalyticsAttributeList;
using qs::AnalyticsProviderOperation;
using qs::RecordedAnalyticsCall;
using qs::StatTier;

// The order matters: the last test of this file builds event names from the numeric values, so
// Named is "form0" and None is "form4".
enum class RouteForm { Named, UserUpdate, Spend, Earned, None };

// An event that routes by the form it is given, with the spend and earning arguments of the
// examples.
class RoutedFormEvent : public qs::AnalyticsEvent {
public:
    RoutedFormEvent(RouteForm form, std::string name, AnalyticsAttributeList attributes = {})
        : AnalyticsEvent(std::move(name), std::move(attributes)), form_(form) {}

    // One case for each RouteForm, each handing over to a protected-style helper of the base
    // class. The spend and earning arguments are fixed here, and the routing test compares the
    // recorded calls with these same numbers, so the two must change together.
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override {
        switch (form_) {
            case RouteForm::Named: return SubmitNamed(provider);
            case RouteForm::UserUpdate: return SubmitUserUpdate(provider);
            case RouteForm::Spend: return SubmitSpend(provider, "P", "Gold", 50, 2);
            case RouteForm::Earned: return SubmitEarned(provider, "Cash", 20);
            case RouteForm::None: return SubmitNone(provider);
        }
    }

private:
    RouteForm form_;
};

// Overrides Tier(), unlike RoutedFormEvent, which leaves the base class's answer in place. The
// tests use the pair to tell an event's own tier from the default.
class TierOneFormEvent : public qs::AnalyticsEvent {
public:
    TierOneFormEvent() : AnalyticsEvent("Floor.CompletedTierOne") {}
    StatTier Tier() const override { return StatTier::TierOne; }
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Takes the id as a reference to a character array, so N is deduced from the literal and the array
// type reaches TextAttribute intact. A std::string or a const char* does not match this parameter.
// Passing std::nullopt makes an attribute whose text is absent, which differs from an empty text.
template <size_t N>
std::unique_ptr<const qs::IAnalyticsEventAttribute> EventTextOf(const char (&id)[N], std::optional<std::string> value) {
    return std::make_unique<qs::TextAttribute>(id, std::move(value));
}

// Builds the list by moving, because the arguments are unique_ptrs and a braced initialiser list
// would have to copy them. The fold over the comma operator runs left to right, so the list has
// the order of the arguments.
template <class... A>
AnalyticsAttributeList AttributeListOf(A... attributes) {
    AnalyticsAttributeList list;
    (list.push_back(std::move(attributes)), ...);
    return list;
}

// Reduces an event to its ids in list order, for tests that care about which attributes are
// present and where, not about their texts.
std::vector<std::string> AttributeIdsOf(const qs::AnalyticsEvent& event) {
    std::vector<std::string> ids;
    for (const auto& attribute : event.Attributes()) ids.push_back(attribute->Id());
    return ids;
}

TEST(AnalyticsEventForms, AnEventWithoutAttributesHasEmptyForms) {
    const RoutedFormEvent event(RouteForm::Named, "Menu.Open");
    EXPECT_EQ(event.Name(), "Menu.Open");
    EXPECT_TRUE(event.Attributes().empty());
    EXPECT_EQ(event.ToJson(), "") << "no attributes give the empty text, not {}";
    EXPECT_TRUE(event.ToDictionary().empty());
}

// The texts go in without added quotes, so the plain text PRK_AMMO stands bare, just as a number
// does. The list has brackets and quotes because its own text contains them. An absent text leaves
// nothing between the colon and the comma, but its id stays.
TEST(AnalyticsEventForms, ToJsonPastesEachTextUnchangedInAttributeOrder) {
    eng::Sim sim;  // the integer text asks for the current culture
    struct Case {
        const char* what;
        AnalyticsAttributeList attributes;
        const char* json;
    };
    // Filled with push_back of temporaries, since initialising the vector from a braced list would
    // copy the attribute lists.
    std::vector<Case> cases;
    cases.push_back({"one number text", AttributeListOf(EventTextOf("session_id", "7")), R"({"session_id":7})"});
    cases.push_back({"a number and a plain text",
                     AttributeListOf(std::make_unique<qs::IntegerAttribute>("session_id", 12),
                                     std::make_unique<qs::TextAttribute>("inventory_item", "PRK_AMMO")),
                     R"({"session_id":12,"inventory_item":PRK_AMMO})"});
    cases.push_back(
        {"a list",
         AttributeListOf(std::make_unique<qs::TextListAttribute>("items_used", std::vector<std::string>{"a", "b"})),
         R"({"items_used":["a", "b"]})"});
    cases.push_back({"an absent text between two",
                     AttributeListOf(EventTextOf("session_id", "1"), EventTextOf("event_note", std::nullopt),
                                     std::make_unique<qs::FlagAttribute>("is_endless", true)),
                     R"({"session_id":1,"event_note":,"is_endless":True})"});
    // The reference is not const because the attributes are moved out into the event. A case can
    // be used once; its `what` and `json` stay readable afterwards.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoutedFormEvent event(RouteForm::Named, "E", std::move(c.attributes));
        EXPECT_EQ(event.ToJson(), c.json);
    }
}

TEST(AnalyticsEventForms, ToDictionaryKeepsAttributeOrderAndAbsentTexts) {
    // The ids are deliberately out of alphabetical order, so a dictionary sorted by key would give
    // a different sequence. The absent text must come back as std::nullopt, not as "".
    const RoutedFormEvent event(RouteForm::Named, "E",
                                AttributeListOf(EventTextOf("zeta_value", "z"), EventTextOf("alpha_text", std::nullopt),
                                                EventTextOf("mid_number", "3")));
    const qs::AnalyticsDictionary expected = {{"zeta_value", "z"}, {"alpha_text", std::nullopt}, {"mid_number", "3"}};
    EXPECT_EQ(event.ToDictionary(), expected);
}

TEST(AnalyticsEventForms, ARepeatedIdKeepsTheFirstEntryAndLogsOneError) {
    // The two session_id entries carry different values, which shows which one survives: "1" from
    // the first stays and "2" is dropped, while floor_text between them is unaffected.
    const RoutedFormEvent event(RouteForm::Named, "Floor.Entered",
                                AttributeListOf(EventTextOf("session_id", "1"), EventTextOf("floor_text", "f"),
                                                EventTextOf("session_id", "2")));
    // Capturing starts after the event is built and just before the conversion, so the count of
    // one error belongs to ToDictionary alone. The conversion is called once and its result kept,
    // because a second call would log again.
    eng::LogCapture capture;
    const qs::AnalyticsDictionary dictionary = event.ToDictionary();
    const qs::AnalyticsDictionary expected = {{"session_id", "1"}, {"floor_text", "f"}};
    EXPECT_EQ(dictionary, expected);
    ASSERT_EQ(capture.count(eng::LogLevel::Error), 1u);
    // The message has to name both the event and the repeated id, so that the faulty event can be
    // found from the log.
    EXPECT_TRUE(capture.contains("Floor.Entered"));
    EXPECT_TRUE(capture.contains("session_id"));
}

TEST(AnalyticsEventForms, AddAttributesAppendsInOrder) {
    RoutedFormEvent event(RouteForm::Named, "E", AttributeListOf(EventTextOf("first_text", "a")));
    // Adding nothing must neither clear nor replace what the constructor put in. The next call
    // then shows that new attributes go behind the existing one and keep their own order.
    event.AddAttributes({});
    EXPECT_EQ(AttributeIdsOf(event), (std::vector<std::string>{"first_text"})) << "an empty list keeps the content";
    event.AddAttributes(AttributeListOf(EventTextOf("other_text", "b"), EventTextOf("third_text", "c")));
    EXPECT_EQ(AttributeIdsOf(event), (std::vector<std::string>{"first_text", "other_text", "third_text"}));
    EXPECT_EQ(event.ToJson(), R"({"first_text":a,"other_text":b,"third_text":c})");
}

TEST(AnalyticsEventForms, TierIsTierTwoUnlessAClassOverridesIt) {
    EXPECT_EQ(RoutedFormEvent(RouteForm::Named, "E").Tier(), StatTier::TierTwo);
    EXPECT_EQ(TierOneFormEvent().Tier(), StatTier::TierOne);
    // Enumerators of different scoped enums cannot be compared, so this line compiles only while
    // the submitter's StatTier names the same type as qs::StatTier.
    EXPECT_EQ(qs::AnalyticsSubmitter::StatTier::TierOne, StatTier::TierOne);
}

TEST(AnalyticsEventRouting, EachFormMakesItsProviderCallsInOrder) {
    using Op = AnalyticsProviderOperation;
    struct Case {
        const char* what;
        RouteForm form;
        std::vector<Op> operations;
    };
    // Spend and earned make two calls, the currency call first and the named event second. The
    // checks on record[0] below rely on that order.
    const Case cases[] = {
        {"named", RouteForm::Named, {Op::SubmitEvent}},
        {"user update", RouteForm::UserUpdate, {Op::SubmitUserUpdateEvent}},
        {"spend", RouteForm::Spend, {Op::SubmitCurrencySpend, Op::SubmitEvent}},
        {"earned", RouteForm::Earned, {Op::SubmitCurrencyEarned, Op::SubmitEvent}},
        {"none", RouteForm::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the provider, which writes into it by reference, and created anew for
        // each case so that indices start at 0.
        std::vector<RecordedAnalyticsCall> record;
        qs::RecordingAnalyticsProvider provider(record);
        const RoutedFormEvent event(c.form, "User", AttributeListOf(EventTextOf("session_id", "9")));
        event.Submit(provider);
        std::vector<Op> operations;
        for (const RecordedAnalyticsCall& call : record) operations.push_back(call.operation);
        // An ASSERT and not an EXPECT: the checks further down index record[0], which would be out
        // of range if a call were missing.
        ASSERT_EQ(operations, c.operations);
        for (const RecordedAnalyticsCall& call : record) {
            // The currency calls carry item, currency and amounts instead of an event, so they are
            // skipped here and checked by form below.
            if (call.operation != Op::SubmitEvent && call.operation != Op::SubmitUserUpdateEvent) continue;
            EXPECT_EQ(call.event.name, "User");
            EXPECT_EQ(call.event.tier, StatTier::TierTwo);
            EXPECT_EQ(call.event.attributes, (std::vector<std::pair<std::string, std::string>>{{"session_id", "9"}}));
        }
        // These are the literals that RoutedFormEvent::Submit passes for this form: item "P", 50
        // Gold, quantity 2.
        if (c.form == RouteForm::Spend) {
            EXPECT_EQ(record[0].item, "P");
            EXPECT_EQ(record[0].currency, "Gold");
            EXPECT_EQ(record[0].cost, 50);
            EXPECT_EQ(record[0].quantity, 2);
        }
        if (c.form == RouteForm::Earned) {
            EXPECT_EQ(record[0].currency, "Cash");
            EXPECT_EQ(record[0].amount, 20);
        }
    }
}

TEST(AnalyticsEventRouting, TheRecordingProviderRecordsEveryOperation) {
    std::vector<RecordedAnalyticsCall> record;
    qs::RecordingAnalyticsProvider provider(record);
    EXPECT_EQ(provider.Name(), "Recording");
    const std::vector<std::string> values = {"a", "b"};
    const TierOneFormEvent floor;
    provider.OnSessionStarting();
    // Three overloads of SubmitEvent follow: bare values, a tier with values, and, by way of
    // floor.Submit, a whole event. They are recorded as SubmitValues, SubmitTieredValues and
    // SubmitEvent.
    provider.SubmitEvent(values);
    provider.SubmitEvent(StatTier::TierOne, values);
    floor.Submit(provider);
    provider.SubmitCurrencyBuy("store", "gold_pack", "Gold", 100, "GBP", 0.69);
    // The recording provider has no JSON of its own and returns the empty text, yet the request
    // itself is still recorded.
    EXPECT_EQ(provider.GetNamedEventJson(floor), "");
    provider.OnSessionEnding();
    provider.Dispose();

    using Op = AnalyticsProviderOperation;
    std::vector<Op> operations;
    for (const RecordedAnalyticsCall& call : record) operations.push_back(call.operation);
    EXPECT_EQ(operations,
              (std::vector<Op>{Op::OnSessionStarting, Op::SubmitValues, Op::SubmitTieredValues, Op::SubmitEvent,
                               Op::SubmitCurrencyBuy, Op::GetNamedEventJson, Op::OnSessionEnding, Op::Dispose}));
    // The indices follow the order of the calls above: 0 is the session start, 1 the bare values,
    // 2 the tiered values, 3 the event and 4 the currency purchase.
    EXPECT_EQ(record[1].values, values);
    EXPECT_EQ(record[2].event.tier, StatTier::TierOne);
    EXPECT_EQ(record[3].event.tier, StatTier::TierOne) << "the event's own tier is recorded";
    EXPECT_EQ(record[4].paymentProvider, "store");
    EXPECT_EQ(record[4].item, "gold_pack");
    EXPECT_EQ(record[4].currency, "Gold");
    EXPECT_EQ(record[4].amount, 100);
    EXPECT_EQ(record[4].localCurrency, "GBP");
    EXPECT_DOUBLE_EQ(record[4].localCost, 0.69);
}

TEST(AnalyticsEventRouting, TheProvidersGetTheNamedEventsOfEachForm) {
    // Here the events travel through the hub to the providers of a session, where the tests above
    // hand them straight to one provider.
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    for (RouteForm form :
         {RouteForm::Named, RouteForm::UserUpdate, RouteForm::Spend, RouteForm::Earned, RouteForm::None}) {
        // The name carries the form's number, so a name missing from the result tells which form
        // did not submit a named event.
        const RoutedFormEvent event(form, "form" + std::to_string(int(form)),
                                    AttributeListOf(EventTextOf("session_id", "s")));
        qs::AnalyticsSubmitter::Submit(event);
    }
    std::vector<std::string> names;
    for (const qs::RecordedAnalyticsEvent& e : session.Named()) {
        names.push_back(e.name);
        EXPECT_EQ(e.attributes, (std::vector<std::pair<std::string, std::string>>{{"session_id", "s"}}));
    }
    // The gaps are the point: form1 is the user update and form4 is None. Spend and earned appear
    // once each, because their currency calls are not named events.
    EXPECT_EQ(names, (std::vector<std::string>{"form0", "form2", "form3"}))
        << "named, spend and earned submit the named event; a user update and none do not";
}

}  // namespace

// The store purchaser over the fake billing service: its life, its refusals, the road of one
// purchase, and the credit of every store purchase exactly once.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/platform.hpp"
#include "store/iap_android_google_platform_integration.hpp"
#include "store/iap_purchaser.hpp"
#include "tests/store/store_fixture.hpp"

namespace {

using eng::BillingOutcome;
using qs::IAPAndroidGooglePlatformIntegration;
using qs::IAPPurchaser;
using store_test::StoreSim;
using store_test::StoreSimOptions;

// One PurchaseRequestComplete event as a listener hears it. The defaulted comparison lets whole
// lists of answers be checked, so a repeated or extra answer also fails.
struct Answer {
    std::string id;
    bool success;
    std::string info;
    bool operator==(const Answer&) const = default;
};

// The purchaser made over the fixture, with its answers recorded.
struct Store {
    explicit Store(StoreSimOptions options = {}, std::function<void(eng::FakeBilling&)> setUp = {})
        : s(std::move(options)) {
        // The products and setUp are in place before Instance() makes the purchaser, so its first
        // exchange with billing already sees them. The listed £0.79 differs from the table's
        // £0.69, which shows where a price came from. The packs gold_550 and ticket_5 are not
        // listed unless a test adds them.
        s.billing().add_product("qs_gold_100", "£0.79");
        s.billing().add_product("qs_cash_5000", "£1.49");
        if (setUp) setUp(s.billing());
        purchaser = IAPPurchaser::Instance();
        purchaser->PurchaseRequestComplete.add([this](std::string_view id, bool ok, std::string_view info) {
            answers.push_back({std::string(id), ok, std::string(info)});
        });
    }
    // Null when there is no integration or when it is of another kind, such as the echo or the
    // dummy one used further down. Only settle allows for that; ledger needs the Google
    // integration to be in place.
    IAPAndroidGooglePlatformIntegration* integration() {
        return dynamic_cast<IAPAndroidGooglePlatformIntegration*>(IAPPurchaser::Integration());
    }
    // Frames until the store has nothing left to do.
    void settle() {
        s.sim().step_until([&] { return !integration() || !integration()->Busy(); }, 50);
        s.sim().step();
    }
    // Tells whether the request was accepted, not whether the purchase went through: a purchase
    // that is later cancelled also returns true. The outcome is in answers.
    bool Buy(const char* pack) {
        const bool started = purchaser->StartPurchaseRequest(s.pack(pack));
        settle();
        return started;
    }
    int gold() { return s.profile().GetCurrentGold(); }
    size_t ledger() { return integration()->CreditedPurchases().Entries().size(); }
    // Matches the whole text of a call, so the product id has to be part of it.
    size_t calls(std::string_view call) {
        const auto& c = s.billing().calls();
        return size_t(std::count(c.begin(), c.end(), call));
    }

    StoreSim s;
    // Borrowed: the component belongs to the wrapper object in the simulation's world and must not
    // be used once that has quit.
    IAPPurchaser* purchaser = nullptr;
    std::vector<Answer> answers;
};

TEST(IAPPurchaserLife, OneWrapperSurvivesLoadsDuplicatesDieAndQuittingUnbindsSilently) {
    Store st;
    eng::Object* wrapper = st.s.sim().world().find("IAPPurchaser_Wrapper");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->get<IAPPurchaser>(), st.purchaser);
    EXPECT_TRUE(wrapper->persistent());
    EXPECT_EQ(IAPPurchaser::Instance(), st.purchaser);

    eng::Object* second = st.s.sim().world().create_object("Another");
    // A second purchaser removes itself together with its object. The step below is needed, as the
    // object is looked for only after a frame has passed, and Instance() must go on naming the
    // first one.
    second->add<IAPPurchaser>();
    st.s.sim().step();
    EXPECT_EQ(st.s.sim().world().find("Another"), nullptr);
    EXPECT_EQ(IAPPurchaser::Instance(), st.purchaser);

    // Billing has to have answered first, or the request below would be refused.
    st.settle();
    ASSERT_TRUE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_100")));
    st.s.sim().step();  // the purchase goes out; its answer waits for the next frame
    st.s.sim().quit();
    // Pumped by hand after the quit, so that a purchase answer still under way gets its chance to
    // arrive. The purchaser must report nothing and must have let go of the service exactly once.
    st.s.billing().pump();
    EXPECT_TRUE(st.answers.empty());
    EXPECT_EQ(st.calls("unbind"), 1u);
    EXPECT_EQ(IAPPurchaser::Instance(), nullptr);
}

TEST(IAPPurchaserRefusal, ARefusedTapLeavesThePurchaserIdle) {
    struct Case {
        const char* name;
        std::function<void(Store&)> arrange;  // after the purchaser is made
        std::function<void(eng::FakeBilling&)> setUp;
        // False leaves the billing service without a frame in which to answer, so the tap comes
        // before the store is ready.
        bool settle = true;
    };
    const Case cases[] = {
        {"billing unanswered", nullptr, nullptr, false},
        {"billing unsupported", nullptr, [](eng::FakeBilling& b) { b.fail_initialise("no service"); }},
        {"query failed", [](Store& st) { st.s.billing().unbind(); }, nullptr},
        {"consumes queued", nullptr,
         [](eng::FakeBilling& b) {
             // Two owned purchases are needed: consumes go out one at a time, so at least one is
             // still waiting when the tap comes.
             b.add_owned("qs_gold_100", "t1");
             b.add_owned("qs_cash_5000", "t2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store st({}, c.setUp);
        if (c.arrange) c.arrange(st);
        // Two frames bring the billing answer and then the query's. Calling settle() here would
        // also work off the queued consumes and so remove the very state under test.
        if (c.settle) st.s.sim().steps(2);
        EXPECT_FALSE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_550")));
        EXPECT_FALSE(st.purchaser->CurrentItemID.has_value());
        // A refused request must not be kept and sent later, which is why a few more frames run
        // before the calls are counted.
        st.s.sim().steps(3);
        EXPECT_EQ(st.calls("purchase qs_gold_550"), 0u);
        st.s.sim().clear_log();
    }
    {
        SCOPED_TRACE("two taps in one frame");
        Store st;
        st.settle();
        EXPECT_TRUE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_100")));
        EXPECT_FALSE(st.purchaser->StartPurchaseRequest(st.s.pack("cash_5000")));
        // The refused second tap must not overwrite the id of the purchase already under way.
        EXPECT_EQ(st.purchaser->CurrentItemID, "qs_gold_100");
    }
    {
        SCOPED_TRACE("no billing service");
        StoreSim s;
        // Taken away before the first Instance() call, so the purchaser is made without an
        // integration. It still exists and refuses requests instead of being null itself.
        s.sim().platform().billing = nullptr;
        IAPPurchaser* purchaser = IAPPurchaser::Instance();
        EXPECT_EQ(IAPPurchaser::Integration(), nullptr);
        EXPECT_FALSE(purchaser->StartPurchaseRequest(s.pack("gold_100")));
        EXPECT_FALSE(purchaser->CurrentItemID.has_value());
    }
}

TEST(IAPPurchaserRoad, QueryPurchaseAndConsumeOneCommandAFrame) {
    Store st;
    std::vector<std::string> prices;
    // Added before the first frames run, so that the price set by the store's first answer is
    // heard.
    st.s.pack("gold_100").FriendlyAmountChanged.add([&](std::string_view t) { prices.emplace_back(t); });
    st.settle();
    EXPECT_EQ(st.integration()->ExpectedProductIDs,
              (std::vector<std::string>{"qs_cash_5000", "qs_gold_100", "qs_gold_550", "qs_ticket_5"}));
    EXPECT_EQ(prices, std::vector<std::string>{"£0.79"});
    EXPECT_EQ(st.s.pack("gold_550").friendlyAmount, "") << "a pack the store did not list keeps its table price";

    const int gold = st.gold();
    ASSERT_TRUE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_100")));
    EXPECT_EQ(st.calls("purchase qs_gold_100"), 0u) << "sent by the next frame's pump";
    // Marks the end of the call list so far, so that the comparison below sees only what this one
    // frame sends.
    const size_t before = st.s.billing().calls().size();
    st.s.sim().step();  // the purchase goes out and is made: credited, then consumed
    EXPECT_EQ(std::vector<std::string>(st.s.billing().calls().begin() + long(before), st.s.billing().calls().end()),
              (std::vector<std::string>{"purchase qs_gold_100", "consume qs_gold_100"}));
    // The gold comes with the "purchase made" answer and does not wait for the consume.
    EXPECT_EQ(st.gold(), gold + 100);
    EXPECT_EQ(st.ledger(), 1u);
    // The ledger is already in the preferences at this point, under its version header, which is
    // exactly ten characters long. A stop before the consume is answered can therefore not lead to
    // a second credit.
    EXPECT_EQ(st.s.sim().prefs().get_string("IAPCreditedPurchases").substr(0, 10), "Version|1|");
    // The caller hears nothing until the consume has been answered, although the gold is already
    // there.
    EXPECT_TRUE(st.answers.empty());
    st.s.sim().step();
    EXPECT_EQ(st.answers, (std::vector<Answer>{{"qs_gold_100", true, "purchase consume succeeded"}}));
    EXPECT_FALSE(st.purchaser->CurrentItemID.has_value());
    EXPECT_TRUE(st.s.billing().owned().empty());

    // A cancelled purchase is reported as failed and leaves both the gold and the ledger as they
    // were.
    st.s.billing().script_purchase("qs_gold_100", {BillingOutcome::Cancelled});
    EXPECT_TRUE(st.Buy("gold_100"));
    EXPECT_EQ(st.answers.back(), (Answer{"qs_gold_100", false, "purchase failed"}));
    EXPECT_EQ(st.gold(), gold + 100);
    EXPECT_EQ(st.ledger(), 1u);
}

TEST(IAPPurchaserCredit, RepeatedAnswersAndMissingButtonsCreditOnce) {
    // The fake now repeats its answers. The second "purchase made" finds its token in the ledger,
    // so there is one credit, one consume and one report.
    Store st({}, [](eng::FakeBilling& b) { b.deliver_twice(true); });
    st.settle();
    const int gold = st.gold();
    EXPECT_TRUE(st.Buy("gold_100"));
    EXPECT_EQ(st.gold(), gold + 100);
    EXPECT_EQ(st.answers, (std::vector<Answer>{{"qs_gold_100", true, "purchase consume succeeded"}}));
    EXPECT_EQ(st.ledger(), 1u);
    EXPECT_EQ(st.calls("consume qs_gold_100"), 1u);
}

TEST(IAPPurchaserCredit, StoppingBetweenChargeCreditAndConsumeCreditsOnceAfterTheRestart) {
    struct Case {
        const char* name;
        bool answered;  // the store's "purchase made" arrived (credit and consume) before the stop
    };
    for (Case c :
         {Case{"after the credit, before the consume", true}, {"after the charge, before its answer", false}}) {
        SCOPED_TRACE(c.name);
        // What outlives the restart: the saved preferences, which hold the ledger, and the
        // purchases that the store still counts as owned.
        std::map<std::string, std::string> kept;
        std::vector<eng::BillingPurchase> owned;
        int gold = 0;
        {
            Store st;
            st.settle();
            gold = st.gold();
            ASSERT_TRUE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_100")));
            // Updates the integration alone, which sends the purchase without pumping its answer.
            // A full step would do both, and the case without an answer could not be shown.
            st.integration()->Update();  // the store charges at once
            // Copied before the step that delivers the answer and may send the consume, so the
            // second run finds the purchase still owned.
            owned = st.s.billing().owned();
            if (c.answered) st.s.sim().step();
            EXPECT_EQ(st.gold(), gold + (c.answered ? 100 : 0));
            kept = st.s.saved_prefs();
        }
        ASSERT_EQ(owned.size(), 1u);
        // The purchase comes back with the same token, and that is how the ledger can tell whether
        // it was already credited.
        Store again({.prefs = kept}, [&](eng::FakeBilling& b) { b.add_owned(owned[0].product, owned[0].token); });
        again.settle();
        // Both cases end on the same sum by different ways. If the answer had arrived, the 100
        // were saved and the restart only consumes; if not, the restart's query finds the purchase
        // and credits it then.
        EXPECT_EQ(again.gold(), gold + 100);
        EXPECT_EQ(again.calls("consume qs_gold_100"), 1u);
        EXPECT_TRUE(again.s.billing().owned().empty());
        EXPECT_TRUE(again.answers.empty()) << "no purchase of this run";
    }
}

TEST(IAPPurchaserCredit, OwnedPurchasesAreCreditedOnceEachAndConsumedOneAnAnswer) {
    Store st({}, [](eng::FakeBilling& b) {
        // Two purchases of one product with different tokens are two credits, hence the 200 below.
        b.add_owned("qs_gold_100", "a");
        b.add_owned("qs_gold_100", "b");
        b.add_owned("qs_unknown", "c");
    });
    // Read before the first frame, because owned purchases are credited as soon as the query is
    // answered.
    const int gold = st.gold();
    st.s.sim().steps(2);  // billing, then the query's answer
    EXPECT_EQ(st.gold(), gold + 200);
    EXPECT_FALSE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_100"))) << "refused while consumes wait";
    st.s.sim().step();
    EXPECT_EQ(st.calls("consume qs_gold_100"), 1u);
    st.s.sim().step();
    EXPECT_EQ(st.calls("consume qs_gold_100"), 2u) << "the next once the first is answered";
    st.settle();
    EXPECT_EQ(st.gold(), gold + 200);
    // A product that matches no pack is neither credited nor consumed, so it remains owned. It
    // causes one warning and does not block the purchase at the end.
    EXPECT_EQ(st.calls("consume qs_unknown"), 0u);
    EXPECT_EQ(st.s.billing().owned().size(), 1u);
    int warnings = 0;
    for (const auto& r : st.s.sim().log()) warnings += r.text.find("qs_unknown") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(st.answers.empty());
    EXPECT_TRUE(st.Buy("gold_100"));
}

TEST(IAPPurchaserCredit, AFailedConsumeAfterTheCreditIsASuccessSettledByTheNextQuery) {
    std::map<std::string, std::string> kept;
    std::vector<eng::BillingPurchase> owned;
    int gold = 0;
    {
        Store st({}, [](eng::FakeBilling& b) { b.fail_consume("service died"); });
        st.settle();
        gold = st.gold();
        EXPECT_TRUE(st.Buy("gold_100"));
        // Reported as a success because the gold has been credited; only the text tells that the
        // consume failed.
        EXPECT_EQ(st.answers, (std::vector<Answer>{{"qs_gold_100", true, "purchase consume failed"}}));
        EXPECT_EQ(st.gold(), gold + 100);

        // Still owned: a new tap hears "already owned", fails, and the query it sends settles it.
        st.s.billing().fail_consume("");
        EXPECT_TRUE(st.Buy("gold_100"));
        EXPECT_EQ(st.answers.back(), (Answer{"qs_gold_100", false, "purchase failed"}));
        EXPECT_EQ(st.gold(), gold + 100);
        EXPECT_TRUE(st.s.billing().owned().empty());
        // With the old purchase consumed, the product can be bought anew. It gets a new credit,
        // which brings the total to 200.
        EXPECT_TRUE(st.Buy("gold_100"));
        EXPECT_EQ(st.gold(), gold + 200);
        kept = st.s.saved_prefs();
    }
    {
        // The same after a restart: the consume that failed is made without a new credit.
        Store st({}, [](eng::FakeBilling& b) { b.fail_consume("service died"); });
        st.settle();
        EXPECT_TRUE(st.Buy("gold_100"));
        // Saved while the consume has failed, so the ledger knows the purchase and the store still
        // counts it as owned.
        kept = st.s.saved_prefs();
        owned = st.s.billing().owned();
        gold = st.gold();
    }
    Store again({.prefs = kept}, [&](eng::FakeBilling& b) { b.add_owned(owned[0].product, owned[0].token); });
    again.settle();
    // The token is in the ledger, so the restart sends the missing consume but adds no gold.
    EXPECT_EQ(again.gold(), gold);
    EXPECT_EQ(again.calls("consume qs_gold_100"), 1u);
    EXPECT_TRUE(again.s.billing().owned().empty());
}

// An integration that reports whatever id it is told to.
class EchoIntegration : public qs::IAPPurchaserPlatformIntegration {
public:
    // Accepts the request and does nothing more, so the test decides when an answer comes and what
    // it says.
    bool StartPurchaseRequest(qs::IAPItem&) override { return true; }
    bool RequestProductListAndUpdateIaps() override { return true; }
    void Update() override {}
    void Dispose() override {}
};

TEST(IAPPurchaserAnswer, OnlyAStartedPurchaseIsReportedUnderItsOwnId) {
    Store st;
    auto echo = std::make_unique<EchoIntegration>();
    // Ownership moves to the purchaser in the next line; this pointer stays usable only until
    // another integration is set.
    EchoIntegration* raw = echo.get();
    IAPPurchaser::SetIntegration(std::move(echo));
    // With no purchase started there is no id to report under, so the answer is dropped.
    raw->PurchaseRequestComplete.raise("qs_gold_100", true, "while idle");
    EXPECT_TRUE(st.answers.empty());
    ASSERT_TRUE(st.purchaser->StartPurchaseRequest(st.s.pack("gold_100")));
    // The result and its text are passed on, but the id is replaced by that of the purchase that
    // was started.
    raw->PurchaseRequestComplete.raise("something else", false, "x");
    EXPECT_EQ(st.answers, (std::vector<Answer>{{"qs_gold_100", false, "x"}}));
    EXPECT_FALSE(st.purchaser->CurrentItemID.has_value());

    IAPPurchaser::SetIntegration(IAPPurchaser::CreateDummyIntegration());
    ASSERT_TRUE(st.purchaser->StartPurchaseRequest(st.s.pack("cash_5000")));
    const int coins = st.s.profile().GetCurrentCoins();
    // After 249 frames only the echo's answer is there; the dummy's comes with the 250th.
    st.s.sim().steps(249);
    EXPECT_EQ(st.answers.size(), 1u);
    st.s.sim().step();
    EXPECT_EQ(st.answers.back(), (Answer{"qs_cash_5000", true, "Dummy purchase"}));
    EXPECT_EQ(st.s.profile().GetCurrentCoins(), coins) << "the dummy credits nothing";
}

TEST(IAPStoreText, PriceTextsAreStrippedMadeValidAndShortened) {
    struct Case {
        // Colour tags are removed, and the byte ff, which is not valid UTF-8, becomes the
        // replacement character ef bf bd. The limit is 32 characters, not bytes: the euro sign
        // takes three bytes but counts as one, so 31 of the 40 x remain behind it.
        std::string raw, kept;
    };
    for (const Case& c : {Case{"[FF0000]£0.79", "£0.79"},
                          {"[FF0000]£[-]0.79", "£0.79"},
                          {"\xff\x31",
                           "\xef\xbf\xbd"
                           "1"},
                          {std::string(40, '9'), std::string(32, '9')},
                          {"€" + std::string(40, 'x'), "€" + std::string(31, 'x')}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(qs::SanitiseStorePriceText(c.raw), c.kept);
    }
    Store st({}, [](eng::FakeBilling& b) {
        b.add_product("qs_ticket_5", "[FF0000]£0.79");
        // No pack has this id, so its price must not end up on another one.
        b.add_product("qs_nobody", "£9.99");
    });
    st.integration()->ExpectedProductIDs.push_back("qs_nobody");  // so the store answers for it
    st.settle();
    EXPECT_EQ(st.s.pack("ticket_5").FriendlyAmount(), "£0.79");
    EXPECT_EQ(st.s.pack("gold_550").friendlyAmount, "");
}

TEST(IAPCreditedPurchases, AnUnreadableLedgerIsKeptAsideAndTheLatestHundredStay) {
    StoreSim s;
    // Looks like a ledger but has a version the reader does not accept. It is set before the
    // ledger is made, because the constructor does the reading.
    s.sim().prefs().set_string("IAPCreditedPurchases", "Version|2|junk");
    qs::IAPCreditedPurchases ledger(&s.sim().prefs());
    EXPECT_TRUE(ledger.Entries().empty());
    // The old text is kept under a second key, since the next Record writes over the first one.
    EXPECT_EQ(s.sim().prefs().get_string("IAPCreditedPurchases.unreadable"), "Version|2|junk");
    EXPECT_TRUE(s.sim().logged("could not be read"));
    // 120 entries go in and the oldest 20 fall out, so t0 to t19 are gone and t20 to t119 remain.
    for (int i = 0; i < 120; ++i) ledger.Record("qs_gold_100", "t" + std::to_string(i));
    EXPECT_EQ(ledger.Entries().size(), 100u);
    EXPECT_FALSE(ledger.Contains("qs_gold_100", "t19"));
    EXPECT_TRUE(ledger.Contains("qs_gold_100", "t20"));
    // Without a token the product id takes its place, so all such purchases of one product share a
    // single entry.
    EXPECT_EQ(qs::IAPCreditedPurchases::EntryFor("p", ""), qs::IAPCreditedPurchases::EntryFor("p", "p"));
    // A second ledger over the same preferences shows that the entries were saved by Record, and
    // in the same order.
    qs::IAPCreditedPurchases reread(&s.sim().prefs());
    EXPECT_EQ(reread.Entries(), ledger.Entries());
    EXPECT_TRUE(reread.Contains("qs_gold_100", "t119"));
}

}  // namespace

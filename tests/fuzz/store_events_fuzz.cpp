// Store answers are outside input: ids, price texts, tokens and error texts of any shape, in any
// order, repeated or never asked for. Bytes decode into a stored ledger text and a sequence of
// billing answers, taps and frames, driven through the store integration and the purchaser over
// a small profile. Nothing may crash; no purchase is credited twice; every credit follows a
// "purchase made" or an owned record naming that purchase, and adds exactly its pack's units;
// and the purchaser is never left busy while the integration has nothing to finish.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "engine/core/log.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "store/iap_android_google_platform_integration.hpp"
#include "store/iap_credited_purchases.hpp"
#include "store/iap_item.hpp"
#include "store/iap_purchaser.hpp"

namespace {

void store_fuzz_check(bool ok) {
    if (!ok) std::abort();
}

// A billing service that records its listener and leaves every answer to the fuzzer.
class StoreFuzzBilling : public eng::Billing {
public:
    eng::BillingListener listener;
    void set_listener(eng::BillingListener l) override { listener = std::move(l); }
    void initialise(const std::string&) override {}
    void query(const std::vector<std::string>&) override {}
    void purchase(const std::string&) override {}
    void consume(const eng::BillingPurchase&) override {}
    void unbind() override {}
    bool bound() const override { return true; }
};

struct StoreFuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
    std::string text(size_t max) {
        size_t n = next() % (max + 1);
        std::string out;
        while (n-- > 0 && !done()) out += char(next());
        return out;
    }
};

const char* const kStoreFuzzProducts[] = {"qs_gold_100", "qs_cash_5000", "qs_gold_550",
                                          "qs_ticket_5", "qs_unknown",   ""};
const char* const kStoreFuzzTokens[] = {"t1", "t2", "t3", ""};

std::string StoreFuzzProduct(StoreFuzzBytes& in) {
    const uint8_t b = in.next();
    if (b < 240) return kStoreFuzzProducts[b % 6];
    return in.text(8);
}

std::string StoreFuzzToken(StoreFuzzBytes& in) {
    const uint8_t b = in.next();
    if (b < 240) return kStoreFuzzTokens[b % 4];
    return in.text(8);
}

std::map<std::string, std::string> StoreFuzzFiles() {
    auto pack = [](const char* currency, int units, int tier, const char* id) {
        return std::string(R"({"type":"store.IAPItem","fields":{"Currency":")") + currency + R"(","Units":)" +
               std::to_string(units) + R"(,"PriceTier":)" + std::to_string(tier) +
               R"(,"ProductIDStrings":{"Tessavane_GooglePlay_EBO_ProductID":")" + id + R"("},"AnalyticsID":")" + id +
               R"("}})";
    };
    return {
        {"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/cat/source.json", R"({"type":"catalogue.CatalogueSource","fields":{}})"},
        {"assets/store/gold_100.json", pack("Gold", 100, 1, "qs_gold_100")},
        {"assets/store/gold_550.json", pack("Gold", 550, 5, "qs_gold_550")},
        {"assets/store/cash_5000.json", pack("Cash", 5000, 2, "qs_cash_5000")},
        {"assets/store/ticket_5.json", pack("Ticket", 5, 3, "qs_ticket_5")},
        {"scenes/Start.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
    };
}

int64_t StoreFuzzUnits(std::string_view product) {
    if (product == "qs_gold_100") return 100;
    if (product == "qs_gold_550") return 550;
    if (product == "qs_cash_5000") return 5000;
    if (product == "qs_ticket_5") return 5;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::set_sink([](const eng::LogRecord&) {}), register_game_types(), true);
    (void)quiet;
    StoreFuzzBytes in{data, size};
    StoreFuzzBilling billing;  // outlives the engine, as a device's service does
    eng::SimOptions options;
    options.files = StoreFuzzFiles();
    eng::Sim sim(std::move(options));
    sim.platform().billing = &billing;
    if (in.next() & 1) sim.prefs().set_string(qs::IAPCreditedPurchases::PrefKey, in.text(200));
    sim.start();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    store_fuzz_check(profile != nullptr);
    qs::IAPPurchaser* purchaser = qs::IAPPurchaser::Instance();
    store_fuzz_check(purchaser != nullptr);
    auto* integration = dynamic_cast<qs::IAPAndroidGooglePlatformIntegration*>(qs::IAPPurchaser::Integration());
    store_fuzz_check(integration != nullptr);
    std::vector<qs::IAPItem*> packs = qs::IAPItem::FindIapsInUse();
    store_fuzz_check(packs.size() == 4);

    // The ledger entries the store has named (purchase made or owned), with their products.
    std::map<std::string, std::string> named;
    std::set<std::string> credited(integration->CreditedPurchases().Entries().begin(),
                                   integration->CreditedPurchases().Entries().end());
    auto name_purchase = [&](const eng::BillingPurchase& p) {
        named[qs::IAPCreditedPurchases::EntryFor(p.product, p.token)] = p.product;
    };
    auto balance = [&] { return int64_t(profile->GetCurrentGold()) + int64_t(profile->GetCurrentCoins()); };

    // Three credits an answer at most: the ledger never reaches its limit, so its growth counts
    // the credits.
    for (int op = 0; op < 64 && !in.done(); ++op) {
        if (integration->CreditedPurchases().Entries().size() + 3 >= qs::IAPCreditedPurchases::Capacity) break;
        const int64_t before = balance();
        const size_t entriesBefore = integration->CreditedPurchases().Entries().size();
        switch (in.next() % 7) {
            case 0:
                if (billing.listener.initialised) billing.listener.initialised(in.next() & 1, in.text(8));
                break;
            case 1: {
                const bool ok = in.next() & 1;
                std::vector<eng::BillingProduct> products(in.next() % 4);
                for (auto& p : products) p = {StoreFuzzProduct(in), in.text(40)};
                std::vector<eng::BillingPurchase> owned(in.next() % 4);
                for (auto& p : owned) {
                    p = {StoreFuzzProduct(in), StoreFuzzToken(in)};
                    name_purchase(p);
                }
                if (billing.listener.queried) billing.listener.queried(ok, products, owned, in.text(8));
                break;
            }
            case 2: {
                const std::string product = StoreFuzzProduct(in);
                const auto outcome = eng::BillingOutcome(in.next() % 4);
                eng::BillingPurchase record{StoreFuzzProduct(in), StoreFuzzToken(in)};
                if (outcome == eng::BillingOutcome::Success)
                    name_purchase(record.product.empty() ? eng::BillingPurchase{product, record.token} : record);
                if (billing.listener.purchased) billing.listener.purchased(product, outcome, record, in.text(8));
                break;
            }
            case 3: {
                eng::BillingPurchase record{StoreFuzzProduct(in), StoreFuzzToken(in)};
                if (billing.listener.consumed) billing.listener.consumed(record, in.next() & 1, in.text(8));
                break;
            }
            case 4: purchaser->StartPurchaseRequest(*packs[in.next() % 4]); break;
            default: sim.step(); break;
        }

        // Each new ledger entry is one credit of a purchase the store named, never credited
        // before, and the balance grew by exactly those packs' units.
        const auto& entries = integration->CreditedPurchases().Entries();
        int64_t expected = 0;
        for (size_t i = entriesBefore; i < entries.size(); ++i) {
            auto it = named.find(entries[i]);
            store_fuzz_check(it != named.end());
            store_fuzz_check(credited.insert(entries[i]).second);
            expected += StoreFuzzUnits(it->second);
        }
        store_fuzz_check(balance() - before == expected);
        // Never busy with nothing left to finish.
        if (!integration->Busy()) store_fuzz_check(!purchaser->CurrentItemID.has_value());
        if (purchaser->CurrentItemID) {
            bool found = integration->requestInProgress &&
                         integration->requestInProgress->productID == *purchaser->CurrentItemID;
            for (const auto& c : integration->commands) found = found || c.productID == *purchaser->CurrentItemID;
            store_fuzz_check(found);
        }
        for (const auto* pack : packs) store_fuzz_check(pack->friendlyAmount.size() <= 32 * 4);
    }
    return 0;
}

// The shipped player-database factory assets build their products, with their addresses moved
// to the host QS_PLAYER_DB_BASE_URL names when that is https or a loopback host.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "social/register.hpp"

namespace {

using namespace qs;

// Keeps the variable set for one scope. The destructor removes it again, so the next row, or a
// later test that expects no address, does not inherit this one. The last argument of setenv makes
// it replace a value already present.
struct PlayerDbBaseEnvironment {
    explicit PlayerDbBaseEnvironment(const char* value) { setenv("QS_PLAYER_DB_BASE_URL", value, 1); }
    ~PlayerDbBaseEnvironment() { unsetenv("QS_PLAYER_DB_BASE_URL"); }
};

// The address each shipped factory gives its product, "stub" for the stub retriever, "inert" for
// the social-network variants.
std::vector<std::string> ShippedPlayerDbAddresses(eng::Sim& sim) {
    eng::Content& content = *sim.content();
    eng::Object* owner = sim.world().create_object("Hub");
    std::vector<std::string> out;
    auto* auth = content.asset<ProgressAuthenticatorAmazonFactory>("social/playerdb/authenticator");
    // A failed lookup and a product of another class both end as "missing", so a broken asset
    // shows as one differing entry in the compared list instead of a null dereference.
    auto* product =
        auth ? dynamic_cast<ProgressAuthenticatorAmazon*>(auth->CreateProgressAuthenticator(*owner)) : nullptr;
    out.push_back(product ? product->BaseAmazonUrl : "missing");

    auto* loaderFactory = content.asset<ProgressLoaderAmazonFactory>("social/playerdb/loader");
    auto* loader =
        loaderFactory ? dynamic_cast<ProgressLoaderAmazon*>(loaderFactory->CreateProgressLoader(*owner)) : nullptr;
    auto* www = loader ? dynamic_cast<ProgressionRetrieverFromWWWFactory*>(loader->retrieverFactory.get()) : nullptr;
    // The timeout shares the address's entry, cut to whole seconds: a loader with a 10 s limit
    // gives "<address> 10".
    out.push_back(www ? www->PlayerStoreURL + " " + std::to_string(int(www->responseTimeout)) : "missing");

    // These ids fill entries three to five, so their order must match the save, weekly and send
    // lines of PlayerDbAddressesOn.
    for (const char* id :
         {"social/playerdb/saver", "social/playerdb/weekly_saver", "social/playerdb/gift_send_saver"}) {
        auto* factory = content.asset<ProgressSaverFactoryInterface>(id);
        auto* saver = factory ? dynamic_cast<ProgressSaver*>(factory->CreateProgressSaver(*owner)) : nullptr;
        out.push_back(saver ? saver->playerStoreURL : "missing");
    }
    auto* claimFactory = content.asset<GiftClaimRequestSaverAmazonFactory>("social/playerdb/gift_claim_saver");
    auto* claims = claimFactory ? claimFactory->CreateGiftClaimSaver(*owner) : nullptr;
    out.push_back(claims ? claims->playerStoreURL : "missing");

    auto* fbLoader = content.asset<ProgressLoaderFactoryInterface>("social/playerdb/loader_facebook");
    auto* fbSaver = content.asset<ProgressSaverFactoryInterface>("social/playerdb/saver_facebook");
    auto* inertLoader =
        fbLoader ? dynamic_cast<ProgressLoaderFacebook*>(fbLoader->CreateProgressLoader(*owner)) : nullptr;
    auto* inertSaver = fbSaver ? dynamic_cast<ProgressSaverFacebook*>(fbSaver->CreateProgressSaver(*owner)) : nullptr;
    // Each product must also point back at the very factory that made it. One entry stands for
    // both, so either one failing gives "missing".
    out.push_back(inertLoader && inertLoader->parameters == fbLoader && inertSaver && inertSaver->parameters == fbSaver
                      ? "inert"
                      : "missing");
    return out;
}

std::vector<std::string> PlayerDbAddressesOn(const std::string& base) {
    return {base + "/api/auth/exchange",
            base + "/api/progress/load 10",
            base + "/api/progress/save",
            base + "/api/progress/weekly",
            base + "/api/gifts/send",
            base + "/api/gifts/claim",
            "inert"};
}

TEST(PlayerDbFactoriesShipped, EachBuildsItsProductOnTheConfiguredHost) {
    struct Row {
        const char* environment;  // null: unset
        std::string base;
        bool warned;
    };
    // The last two rows differ only in scheme. Plain http to a host off loopback is ignored, so
    // the shipped address stays and a warning is logged.
    const Row rows[] = {
        {nullptr, "https://playerdb.quellstar.invalid", false},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123", false},
        {"https://staging.example", "https://staging.example", false},
        {"http://staging.example", "https://playerdb.quellstar.invalid", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.environment ? row.environment : "unset");
        // Declared before the Sim, so it is destroyed after it: the variable holds from type
        // registration and content loading until the Sim is gone.
        std::optional<PlayerDbBaseEnvironment> environment;
        if (row.environment) environment.emplace(row.environment);
        register_game_types();
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        EXPECT_EQ(ShippedPlayerDbAddresses(sim), PlayerDbAddressesOn(row.base));
        // An exact count, because six addresses are moved per row but the ignored variable may be
        // reported only once. Each row has a fresh Sim, so no earlier row's lines are counted.
        size_t warnings = 0;
        for (const eng::LogRecord& line : sim.log())
            if (line.text.find("QS_PLAYER_DB_BASE_URL ignored") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, row.warned ? 1u : 0u);
    }
}

TEST(PlayerDbFactoriesShipped, StubDataMakesTheLoaderAnswerFromItsStub) {
    register_social_types();
    eng::Sim sim;
    // Built by hand rather than loaded from content, so the Sim needs no content directory and the
    // fields can be set before the product is created.
    auto* factory = eng::make_asset<ProgressLoaderAmazonFactory>();
    factory->UseStubData = true;
    factory->AmazonWebServerTimeout = 2;
    auto* loader =
        dynamic_cast<ProgressLoaderAmazon*>(factory->CreateProgressLoader(*sim.world().create_object("Hub")));
    ASSERT_NE(loader, nullptr);
    auto* stub = dynamic_cast<ProgressionRetrieverStubFactory*>(loader->retrieverFactory.get());
    ASSERT_NE(stub, nullptr);
    // With stub data on, the factory's server timeout of 2 becomes the time the stub takes to
    // answer.
    EXPECT_EQ(stub->responseTime, 2.0f);
}

}  // namespace

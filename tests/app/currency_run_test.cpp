// The currency screen through the executable, on a British device: a store that lists nothing
// fails the purchase and credits nothing; one that sells the 100-gold pack shows its price,
// credits it once with its ledger entry, and a later run on that folder credits nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

namespace fs = std::filesystem;

qs_app_test::RunResult RunCurrencyScript(const fs::path& data, const std::string& script, const std::string& offers) {
    return qs_app_test::run_shell("LC_ALL= LANG=en_GB.UTF-8 " + std::string(QS_QUELLSTAR_BIN) + " --data '" +
                                  data.string() + "' --fixed-step 0.015625 --seed 1 --strict " + offers +
                                  " --script '" + QS_SOURCE_DIR + "/tests/app/scripts/" + script + "'");
}

// The saved gold, read back through a profile loading the saved text, and the ledger's entries.
struct SavedPurchases {
    int gold = 0;
    size_t ledgerEntries = 0;
};

SavedPurchases ReadSaved(const fs::path& data) {
    std::string profile, ledger;
    {
        eng::SqlitePrefs prefs(data);
        profile = prefs.get_string(qs::CustomisationPlayer::CustomisationPlayerPrefKey);
        ledger = prefs.get_string("IAPCreditedPurchases");
    }
    SavedPurchases saved;
    if (!profile.empty()) saved.gold = profile_test::ProfileSim(profile).profile().GetCurrentGold();
    if (ledger.rfind("Version|1|", 0) == 0 && ledger.size() > 10)
        saved.ledgerEntries = 1 + size_t(std::count(ledger.begin() + 10, ledger.end(), '|'));
    return saved;
}

TEST(CurrencyRun, AQuietStoreFailsThePurchase) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-currency-quiet");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult run = RunCurrencyScript(dir / "data", "currency_quiet.qs", "");
    const SavedPurchases saved = ReadSaved(dir / "data");
    fs::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(saved.gold, 0);
    EXPECT_EQ(saved.ledgerEntries, 0u);
}

TEST(CurrencyRun, ABoughtPackIsCreditedOnceAndNeverAgain) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-currency-buy");
    fs::create_directories(dir / "data");
    const std::string offer = "--store-offer 'qs_gold_100=£0.79'";
    const qs_app_test::RunResult bought = RunCurrencyScript(dir / "data", "currency_buy.qs", offer);
    const SavedPurchases afterBuying = ReadSaved(dir / "data");
    // A later run whose store sells nothing credits nothing.
    const qs_app_test::RunResult later = RunCurrencyScript(dir / "data", "currency_quiet.qs", "");
    const SavedPurchases afterLater = ReadSaved(dir / "data");
    fs::remove_all(dir);
    ASSERT_EQ(bought.code, 0) << bought.output;
    EXPECT_EQ(bought.output.find("[error]"), std::string::npos) << bought.output;
    EXPECT_EQ(afterBuying.gold, 100);
    EXPECT_EQ(afterBuying.ledgerEntries, 1u);
    ASSERT_EQ(later.code, 0) << later.output;
    EXPECT_EQ(afterLater.gold, 100);
    EXPECT_EQ(afterLater.ledgerEntries, 1u);
}

}  // namespace

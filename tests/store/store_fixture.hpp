#pragma once
// A simulation with the profile's small catalogue, the texts of the packs and four currency
// packs under assets/store/ (in asset order cash_5000, gold_100, gold_550, ticket_5):
//   gold_100   100 gold, tier 1, "qs_gold_100"
//   gold_550   550 gold, tier 5, own Eurozone price 4.49, "qs_gold_550"
//   cash_5000  5000 coins, tier 2, "qs_cash_5000"
//   ticket_5   5 tickets, tier 3, "qs_ticket_5"
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "store/iap_item.hpp"

namespace store_test {

struct StoreSimOptions {
    std::string locale = "en_GB.UTF-8";
    // Preferences put in place before start-up (a restart hands on the earlier run's).
    std::map<std::string, std::string> prefs;
    // Extra content files, replacing the fixture's of the same path.
    std::map<std::string, std::string> files;
};

class StoreSim {
public:
    explicit StoreSim(StoreSimOptions options = {});

    eng::Sim& sim() { return *sim_; }
    eng::FakeBilling& billing() { return sim_->fakes().billing; }
    qs::CustomisationPlayer& profile() { return *qs::CustomisationPlayer::GetPersistentInstance(); }
    // "gold_100" and the like.
    qs::IAPItem& pack(std::string_view name);
    // The preferences a restart takes over: the profile and the purchase ledger.
    std::map<std::string, std::string> saved_prefs();

private:
    std::unique_ptr<eng::Sim> sim_;
};

}  // namespace store_test

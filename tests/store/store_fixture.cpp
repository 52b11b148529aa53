/*
 * Builds the simulated game that store tests run against. The constructor fills an in-memory file
 * map, lets the caller's files override it, seeds preferences and only then starts the simulation.
 * Tests then fetch packs by name, and can pass saved_prefs() into the options of a second StoreSim
 * to imitate a restart.
 */
#include "tests/store/store_fixture.hpp"

#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace store_test {

namespace {
// Text is pasted in unescaped, so quotes or backslashes in an argument would break the JSON;
// prices must itself be a JSON array. The id also forms the name key: qs_gold_100 gives
// NAME_qs_gold_100, which must match a key in English.txt to have a text.
std::string StorePackJson(const char* currency, int units, int tier, const char* id, const char* prices = "[]") {
    return std::string(R"({"type": "store.IAPItem", "fields": {"Currency": ")") + currency + R"(", "Units": )" +
           std::to_string(units) + R"(, "FriendlyNameLocalisationKey": "NAME_)" + id + R"(", "PriceTier": )" +
           std::to_string(tier) + R"(, "Prices": )" + prices +
           R"(, "ProductIDStrings": {"Tessavane_GooglePlay_EBO_ProductID": ")" + id + R"("}, "AnalyticsID": "A_)" + id +
           R"("}})";
}
}  // namespace

StoreSim::StoreSim(StoreSimOptions options) {
    register_game_types();
    eng::SimOptions o;
    o.files = profile_test::files();
    o.files["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager",
        "components": [{"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}]})";
    o.files["resources/English.txt"] =
        "OneTicket = One ticket\nNTickets = {0} tickets\nNAME_qs_gold_100 = Pile of gold\n";
    o.files["assets/store/gold_100.json"] = StorePackJson("Gold", 100, 1, "qs_gold_100");
    o.files["assets/store/gold_550.json"] =
        StorePackJson("Gold", 550, 5, "qs_gold_550", R"([{"Country": "Eurozone", "Amount": 4.49}])");
    o.files["assets/store/cash_5000.json"] = StorePackJson("Cash", 5000, 2, "qs_cash_5000");
    o.files["assets/store/ticket_5.json"] = StorePackJson("Ticket", 5, 3, "qs_ticket_5");
    // Runs after the built-in entries, so a caller's file wins on an equal path.
    for (auto& [path, text] : options.files) o.files[path] = text;
    o.locale = options.locale;
    sim_ = std::make_unique<eng::Sim>(std::move(o));
    for (const auto& [key, value] : options.prefs) sim_->prefs().set_string(key, value);
    sim_->start();
    // ADD_FAILURE does not stop the constructor; the test is marked failed but carries on, and
    // profile() would then dereference null.
    if (!qs::CustomisationPlayer::GetPersistentInstance()) ADD_FAILURE() << "no profile after start-up";
}

qs::IAPItem& StoreSim::pack(std::string_view name) {
    // The name is the file name without its extension: gold_100 finds assets/store/gold_100.json.
    qs::IAPItem* item = sim_->content()->asset<qs::IAPItem>("store/" + std::string(name));
    if (!item) throw std::runtime_error("no pack " + std::string(name));
    return *item;
}

std::map<std::string, std::string> StoreSim::saved_prefs() {
    std::map<std::string, std::string> kept;
    // Unset keys are left out, so a restart sees them as missing, not as empty strings.
    for (const char* key : {"CustomisationState", "IAPCreditedPurchases"})
        if (sim_->prefs().has(key)) kept[key] = sim_->prefs().get_string(key);
    return kept;
}

}  // namespace store_test

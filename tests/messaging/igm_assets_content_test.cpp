// The message graphs' condition and prompt assets as designers author them: one asset file of each
// member type, with every designer field set away from its default, loads as its type with each
// field read; the fields written are exactly the registered ones; and the types and field names
// are those the schema dump (what `quellstar --dump-schema` prints) shows for every member.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/type_info.hpp"
#include "engine/types/types.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "messaging/nodes/igm_navigation_prompts.hpp"
#include "messaging/nodes/igm_shop_prompts.hpp"

namespace igm_assets_content_test {

// Loads one JSON asset for each condition and prompt type and checks it against both the
// registered types and the schema dump. Assets is the one table behind it: the first test writes a
// file per row, loads them together in a Sim and compares each row with its TypeInfo, then with
// its entry in the dump. KeysOf takes the expected field names out of the same text that goes into
// the file, so the two cannot drift apart. The second test covers the values that fields have when
// the file leaves them out.
constexpr const char* kConditionBase = "messaging.IGMConditionEvent";
// Both base names are compared as text with the names in the dump, so they have to match the
// registered names letter for letter.
constexpr const char* kActionBase = "messaging.IGMActionEvent";

// The two values differ from each other as well as from the defaults, so reading one field into
// the other would show in the typed checks.
const char* const kDiscounts = R"("coinsDiscount": 0.25, "goldDiscount": 0.5)";
// The flags are written as false because they default to true; written as true they would look as
// if they had never been read.
const char* const kSearch =
    R"("coinsDiscount": 0.25, "goldDiscount": 0.5, "searchByCoins": false, "searchByGold": false)";
const char* const kCategory = R"("weaponCategory": "Shotgun", "coinsDiscount": 0.25, "goldDiscount": 0.5)";
const char* const kLevel = R"("district": 2, "tower": 3, "floor": 4)";

// One row for each asset type. The pointers refer to string literals, so a row can be kept for as
// long as the program runs.
struct Authored {
    const char* type;  // without the "messaging." prefix
    const char* base;  // the abstract asset it is
    // The inside of the JSON fields object without its braces, empty for a type that has no
    // fields. Each value must differ from the field's default.
    std::string fields;
};

// Both parts have to hold something: with an empty one the joining comma would be left over and
// the JSON would not parse.
std::string With(const char* first, const char* rest) { return std::string(first) + ", " + rest; }

// The table is built on the first call and shared after that. It must match the registered types
// exactly: a new type needs a row, and a new field needs an entry in its row's text with a value
// other than its default.
const std::vector<Authored>& Assets() {
    static const std::vector<Authored> rows = {
        // conditions: purse and shop
        {"IGM_CanAffordAmmo", kConditionBase, ""},
        {"IGM_CanAffordBetterWeaponInCategory", kConditionBase, kCategory},
        {"IGM_CanAffordPerk", kConditionBase, With(kSearch, R"("permanentPerksOnly": true)")},
        {"IGM_CanAffordTattoo", kConditionBase, kSearch},
        {"IGM_CanAffordVest", kConditionBase, kSearch},
        {"IGM_CanAffordWeapon", kConditionBase, With(R"("weaponUniqueTag": "Shotgun", "weaponLevel": 1)", kDiscounts)},
        {"IGM_CanAffordWeaponAttachment", kConditionBase, kDiscounts},
        {"IGM_CanBuyBetterWeapon", kConditionBase, kDiscounts},
        {"IGM_CanBuyFirstUpgrade", kConditionBase, R"("skillType": "Defense")"},
        {"IGM_CanBuyNextAttackUpgrade", kConditionBase, kDiscounts},
        {"IGM_CanBuyNextDefenceUpgrade", kConditionBase, kDiscounts},
        {"IGM_HasAnyDiscount", kConditionBase, ""},
        {"IGM_HasPurchasedIAP", kConditionBase, ""},
        // conditions: possessions
        {"IGM_HasAllPermanentPerks", kConditionBase, ""},
        {"IGM_HasAllTattoos", kConditionBase, ""},
        {"IGM_HasAllVests", kConditionBase, ""},
        {"IGM_HasAllUpgrades", kConditionBase, R"("skillType": "Defense")"},
        {"IGM_HasAllWeaponsInCategory", kConditionBase, R"("weaponCategory": "Pistol")"},
        {"IGM_HasAmmoForEquippedWeapon", kConditionBase, ""},
        {"IGM_HasAnyPerk", kConditionBase, ""},
        {"IGM_HasAnyTattoo", kConditionBase, ""},
        {"IGM_HasAnyVest", kConditionBase, ""},
        {"IGM_HasVestChargesRemaining", kConditionBase, ""},
        {"IGM_IsAnyWeaponOwned", kConditionBase, ""},
        {"IGM_IsWeaponOwned", kConditionBase, R"("weaponUniqueTag": "Shotgun", "weaponLevel": 1)"},
        {"IGM_IsEquippedWeaponFullyUpgraded", kConditionBase, ""},
        {"IGM_IsHighestWeaponInCategoryFullyUpgraded", kConditionBase, R"("weaponCategory": "Shotgun")"},
        {"IGM_IsWeaponCategoryHighest", kConditionBase, R"("weaponCategory": "RPG")"},
        // conditions: progress and last run
        {"IGM_MissionSuccess", kConditionBase, ""},
        {"IGM_MissionFailed_Death", kConditionBase, ""},
        {"IGM_MissionFailed_TimedOut", kConditionBase, ""},
        {"IGM_IsSpecificLevelComplete", kConditionBase, kLevel},
        {"IGM_IsSpecificLevelFailed", kConditionBase, kLevel},
        {"IGM_IsTowerComplete", kConditionBase, ""},
        {"IGM_IsDistrictComplete", kConditionBase, ""},
        {"IGM_DidUseWeaponLastFloor", kConditionBase, ""},
        {"IGM_IsInTutorial", kConditionBase, ""},
        {"IGM_IsLevelAMultipleOf", kConditionBase, R"("multiple": 5)"},
        {"IGM_PlayedTimeIsGreaterThan", kConditionBase, R"("dayThreshold": 3)"},
        // conditions: endless mode
        {"IGM_EndlessComplete", kConditionBase, R"("completeType": "Died")"},
        {"IGM_BeatPersonalBestBy", kConditionBase, R"("difference": 5)"},
        {"IGM_HasPlayedEndlessMode", kConditionBase, ""},
        {"IGM_HasNeverBeenEndlessRank", kConditionBase, R"("rankRequirement": 2)"},
        {"IGM_HasNotReachedEndlessRank", kConditionBase, R"("rankRequirement": 2)"},
        {"IGM_HasNotBoughtEndlessPerksFor", kConditionBase, R"("timeType": "Sessions", "amount": 3)"},
        {"IGM_HasNotPlayedEndlessFor", kConditionBase, R"("timeType": "Days", "amount": 2)"},
        {"IGM_NoPersonalBestFor", kConditionBase, R"("timeType": "Minutes", "amount": 30)"},
        // conditions: stamina, social and node state
        {"IGM_HasStaminaRemaining", kConditionBase, ""},
        {"IGM_HasStaminaToEnterLevel", kConditionBase, R"("levelType": "Endless")"},
        {"IGM_IsLoggedInWithFacebook", kConditionBase, ""},
        {"IGM_HasMoreThanAmountFriends", kConditionBase, R"("amount": 3)"},
        {"IGM_HasSeenNodeBefore", kConditionBase, R"("nodeIdentifier": "Story001")"},
        {"IGM_HasNodeBeenSeenAMultiple", kConditionBase, R"("nodeIdentifier": "MainMenuVisit", "multiple": 3)"},
        // shop prompts: fixed items
        {"IGM_PromptWeapon", kActionBase, With(R"("weaponUniqueID": "Shotgun", "weaponLevel": 1)", kDiscounts)},
        {"IGM_PromptEquippedWeapon", kActionBase, ""},
        {"IGM_PromptWeaponWithTutorial", kActionBase, R"("weaponTag": "Shotgun", "weaponLevel": 1)"},
        {"IGM_PromptTattoo", kActionBase, With(R"("tattooUniqueID": "T3")", kDiscounts)},
        {"IGM_PromptVest", kActionBase, With(R"("vestUniqueId": "V100")", kDiscounts)},
        {"IGM_PromptPerk", kActionBase, With(R"("perkUniqueTag": "P90")", kDiscounts)},
        {"IGM_PromptNextDojoItemWithDiscount", kActionBase, With(R"("skillType": "Defense")", kDiscounts)},
        {"IGM_PromptFirstDojoItemWithTutorial", kActionBase, R"("skillType": "Defense")"},
        // shop prompts: chosen by rule
        {"IGM_PromptMostExpensiveWeapon", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensiveWeaponDisregardMoney", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensiveWeaponByCategory", kActionBase, kCategory},
        {"IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney", kActionBase, kCategory},
        {"IGM_PromptLowestWeaponInCategory", kActionBase, kCategory},
        {"IGM_PromptMostExpensiveAttachment", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensiveAttachmentDisregardMoney", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory", kActionBase, kCategory},
        {"IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney", kActionBase, kCategory},
        {"IGM_PromptMostExpensivePerk", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensivePerkDisregardMoney", kActionBase, kDiscounts},
        {"IGM_PromptPerkWithLowestDifference", kActionBase, kSearch},
        {"IGM_PromptMostExpensiveTattoo", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensiveTattooDisregardMoney", kActionBase, kDiscounts},
        {"IGM_PromptTattooWithSmallestDifference", kActionBase, kSearch},
        {"IGM_PromptMostExpensiveVest", kActionBase, kDiscounts},
        {"IGM_PromptMostExpensiveVestDisregardMoney", kActionBase, kDiscounts},
        {"IGM_PromptVestWithSmallestDifference", kActionBase, kSearch},
        // navigation prompts
        {"IGM_PromptEndlessMode", kActionBase, R"("StaminaDiscount": 1)"},
        {"IGM_PromptEndlessModeFromMap", kActionBase, R"("StaminaDiscount": 1)"},
        {"IGM_PromptEndlessPerksScreen", kActionBase, R"("perkUniqueID": "P90", "discount": 0.25)"},
        {"IGM_PromptSpecificLevel", kActionBase, kLevel},
        {"IGM_PromptLastPlayedLevel", kActionBase, ""},
        {"IGM_PromptLatestLevel", kActionBase, ""},
        {"IGM_PromptMainMenu", kActionBase, ""},
        {"IGM_PromptIAP", kActionBase, ""},
        {"IGM_PromptFirstTimeBuyer", kActionBase, ""},
        {"IGM_PromptInviteFriendsPanel", kActionBase, ""},
        {"IGM_PromptLoginToFacebook", kActionBase, ""},
        {"IGM_PromptSlotMachineOpen", kActionBase, ""},
        {"IGM_PromptValuePackScreen", kActionBase, R"("swrveId": "pack_small", "discount": 0.25)"},
    };
    return rows;
}

// The keys of a flat fields text, in the shape written above.
std::set<std::string> KeysOf(const std::string& fields) {
    std::set<std::string> keys;
    size_t at = 0;
    while ((at = fields.find('"', at)) != std::string::npos) {
        const size_t end = fields.find('"', at + 1);
        // The colon must touch the closing quote; with a space between them the key would be
        // missed. When the quote ends the text there is nothing to compare and the string counts
        // as a value.
        if (fields.compare(end + 1, 1, ":") == 0) keys.insert(fields.substr(at + 1, end - at - 1));
        // Goes on past the closing quote, which would otherwise be taken for the opening quote of
        // the next string. For "district": 2 the quotes are at 0 and 9, so the search goes on from
        // 10.
        at = end + 1;
    }
    return keys;
}

// The schema dump's types by qualified name.
std::map<std::string, nlohmann::json> SchemaTypes() {
    std::map<std::string, nlohmann::json> types;
    // With exceptions off, a parse error yields a discarded value, for which contains returns
    // false, so the next line handles it.
    const nlohmann::json schema = nlohmann::json::parse(eng::schema_json(), nullptr, /*allow_exceptions=*/false);
    if (!schema.contains("types")) return types;
    for (const nlohmann::json& t : schema["types"]) types[t.value("qualified", "")] = t;
    return types;
}

// The abstract asset a dumped type derives from, if it is one of the two.
std::string AbstractBaseOf(const std::map<std::string, nlohmann::json>& types, std::string qualified) {
    // The limit of 16 levels ends the walk even if the base links in the dump ran in a circle.
    for (int depth = 0; depth < 16; ++depth) {
        auto it = types.find(qualified);
        // A type the dump does not list, or one with no base given as text, ends the chain: it
        // belongs to neither kind.
        if (it == types.end() || !it->second.contains("base") || !it->second["base"].is_string()) return "";
        qualified = it->second["base"].get<std::string>();
        if (qualified == kConditionBase || qualified == kActionBase) return qualified;
    }
    return "";
}

TEST(IGMAssetsContent, EveryMemberTypeLoadsWithEachDesignerFieldSetAndMatchesTheSchemaDump) {
    // Comes before the Sim, because each file names its type and the name is looked up among the
    // registered types.
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    // For IGM_CanAffordVest the path is assets/igm/IGM_CanAffordVest.json and the text names the
    // type messaging.IGM_CanAffordVest. A row without fields gives an empty fields object, which
    // is still valid JSON.
    for (const Authored& a : Assets())
        o.files[std::string("assets/igm/") + a.type + ".json"] =
            std::string(R"({"type": "messaging.)") + a.type + R"(", "fields": {)" + a.fields + "}}";
    // The options are moved in, so o must not be used after this.
    eng::Sim sim(std::move(o));
    sim.start();
    ASSERT_NE(sim.content(), nullptr);

    for (const Authored& a : Assets()) {
        SCOPED_TRACE(a.type);
        const eng::TypeInfo* info = eng::find_type(std::string("messaging.") + a.type);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->base, nullptr);
        // Compared as sets, so it works both ways: a registered field with no authored value
        // fails, and so does an authored name that is not registered.
        std::set<std::string> registered;
        for (const auto& f : info->fields) registered.insert(f->name);
        EXPECT_EQ(registered, KeysOf(a.fields));

        // Assets are found by their path without the assets folder and the extension.
        eng::Asset* loaded = sim.content()->find_asset(std::string("igm/") + a.type);
        ASSERT_NE(loaded, nullptr);
        // Compares addresses: a loaded asset has to point to the same type record that the lookup
        // by name returned.
        EXPECT_EQ(&loaded->type(), info);
        // One side is made a std::string so that the text is compared and not the two pointers.
        if (a.base == std::string(kConditionBase))
            EXPECT_NE(dynamic_cast<qs::IGMConditionEvent*>(loaded), nullptr);
        else
            EXPECT_NE(dynamic_cast<qs::IGMActionEvent*>(loaded), nullptr);
        // A default instance to compare against. It comes as an untyped pointer and has to go back
        // through info->destroy, so the loop uses EXPECT, which carries on after a failure; an
        // ASSERT would return and leak it.
        void* fresh = info->create();
        for (const auto& field : info->fields) {
            // Both values are turned into text, so one comparison serves numbers, flags, strings
            // and enums alike. It shows that a field was changed by loading, not that it holds the
            // right value.
            const std::string read = eng::value_of(*field->type, field->at(loaded)).debug_text();
            const std::string untouched = eng::value_of(*field->type, field->at(fresh)).debug_text();
            EXPECT_NE(read, untouched) << field->name << " kept its default";
        }
        info->destroy(fresh);
    }

    // Typed reads of a few fields: the names land on the members they say.
    auto* weapon = sim.content()->asset<qs::IGM_CanAffordWeapon>("igm/IGM_CanAffordWeapon");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->weaponUniqueTag, "Shotgun");
    EXPECT_EQ(weapon->weaponLevel, 1);
    EXPECT_FLOAT_EQ(weapon->coinsDiscount, 0.25f);
    EXPECT_FLOAT_EQ(weapon->goldDiscount, 0.5f);
    auto* dojo = sim.content()->asset<qs::IGM_PromptNextDojoItemWithDiscount>("igm/IGM_PromptNextDojoItemWithDiscount");
    ASSERT_NE(dojo, nullptr);
    // The file holds the word Defense, so this also checks that an enum is read by name.
    EXPECT_EQ(dojo->skillType, qs::catalogue::DojoSkillData::SkillType::Defense);
    auto* perk = sim.content()->asset<qs::IGM_CanAffordPerk>("igm/IGM_CanAffordPerk");
    ASSERT_NE(perk, nullptr);
    EXPECT_FALSE(perk->searchByCoins);
    EXPECT_TRUE(perk->permanentPerksOnly);

    // Every condition and prompt member the schema dump shows is in the table, and no other;
    // each one's dumped fields are the ones authored above.
    const std::map<std::string, nlohmann::json> types = SchemaTypes();
    ASSERT_FALSE(types.empty()) << "the schema dump parses";
    // A type needs both the name prefix and one of the two abstract bases to be gathered, so other
    // types with the same prefix do not have to be in the table.
    std::set<std::string> dumpedMembers;
    for (const auto& [qualified, type] : types)
        if (qualified.rfind("messaging.IGM_", 0) == 0 && !AbstractBaseOf(types, qualified).empty())
            dumpedMembers.insert(qualified);
    std::set<std::string> authoredMembers;
    for (const Authored& a : Assets()) authoredMembers.insert(std::string("messaging.") + a.type);
    // Equal sets catch both directions: a new type without a row, and a row whose type is no
    // longer in the dump.
    EXPECT_EQ(dumpedMembers, authoredMembers);
    for (const Authored& a : Assets()) {
        SCOPED_TRACE(a.type);
        const auto it = types.find(std::string("messaging.") + a.type);
        ASSERT_NE(it, types.end());
        // Checks the kind as well as the membership: a condition listed as a prompt would pass the
        // gathering step above but not this one.
        EXPECT_EQ(AbstractBaseOf(types, it->first), a.base);
        EXPECT_NE(it->second.value("kind", ""), "component");
        EXPECT_FALSE(it->second.value("abstract", false));
        // The registry was compared with the table earlier; this compares the dump with the same
        // keys, so all three have to agree on the field names.
        std::set<std::string> dumpedFields;
        for (const nlohmann::json& f : it->second["fields"]) dumpedFields.insert(f.value("name", ""));
        EXPECT_EQ(dumpedFields, KeysOf(a.fields));
    }
}

TEST(IGMAssetsContent, UnsetSearchFlagsDefaultToTrue) {
    register_game_types();
    eng::SimOptions o;
    // The two asset files name a type and have no fields object at all, so each value read below
    // is the type's own default.
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"},
               {"assets/igm/defaults.json", R"({"type": "messaging.IGM_PromptVestWithSmallestDifference"})"},
               {"assets/igm/perkDefaults.json", R"({"type": "messaging.IGM_CanAffordPerk"})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    ASSERT_NE(sim.content(), nullptr);
    // The asset is looked up by its file name, which does not have to match its type as it does in
    // the table test.
    auto* vestDefaults = sim.content()->asset<qs::IGM_PromptVestWithSmallestDifference>("igm/defaults");
    ASSERT_NE(vestDefaults, nullptr);
    EXPECT_TRUE(vestDefaults->searchByCoins);
    EXPECT_TRUE(vestDefaults->searchByGold);
    auto* perkDefaults = sim.content()->asset<qs::IGM_CanAffordPerk>("igm/perkDefaults");
    ASSERT_NE(perkDefaults, nullptr);
    EXPECT_TRUE(perkDefaults->searchByCoins && perkDefaults->searchByGold);
    // Unlike the search flags, this one starts as false, which is why the table sets it to true
    // and the search flags to false.
    EXPECT_FALSE(perkDefaults->permanentPerksOnly);
}

}  // namespace igm_assets_content_test

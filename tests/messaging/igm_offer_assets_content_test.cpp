// The purse-and-shop conditions and the shop offers as designers author them: one asset file of
// each type with every designer field set loads cleanly, the registered fields are exactly the
// ones written, and unset search flags default to true.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/type_info.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "messaging/nodes/igm_shop_prompts.hpp"

namespace igm_offer_assets_content_test {

// Pieces of JSON without braces, to be joined into the "fields" object of an asset. The two
// numbers differ, so a swap of coins and gold would show, and 0.25 and 0.5 have exact binary
// forms.
const char* const kDiscounts = R"("coinsDiscount": 0.25, "goldDiscount": 0.5)";
// Both flags are false, the opposite of what an asset without fields holds, so a loader that
// skipped them would leave searchByCoins true on the perk asset checked below.
const char* const kSearch =
    R"("coinsDiscount": 0.25, "goldDiscount": 0.5, "searchByCoins": false, "searchByGold": false)";
const char* const kCategory = R"("weaponCategory": "Shotgun", "coinsDiscount": 0.25, "goldDiscount": 0.5)";

// One row of the table. The type name serves as the file name, as the asset id and, behind
// "messaging.", as the registered name, so it must match the registration letter for letter.
struct Authored {
    const char* type;  // without the "messaging." prefix
    // The inside of the "fields" object, without its braces. Empty means the type must register no
    // field at all.
    std::string fields;
};

// Where two pieces are joined, the first is wrapped in std::string because two plain character
// pointers cannot be added.
const Authored kAssets[] = {
    {"IGM_CanAffordAmmo", ""},
    {"IGM_CanAffordBetterWeaponInCategory", kCategory},
    {"IGM_CanAffordPerk", std::string(kSearch) + R"(, "permanentPerksOnly": true)"},
    {"IGM_CanAffordTattoo", kSearch},
    {"IGM_CanAffordVest", kSearch},
    {"IGM_CanAffordWeapon", std::string(R"("weaponUniqueTag": "Shotgun", "weaponLevel": 1, )") + kDiscounts},
    {"IGM_CanAffordWeaponAttachment", kDiscounts},
    {"IGM_CanBuyBetterWeapon", kDiscounts},
    {"IGM_CanBuyFirstUpgrade", R"("skillType": "Defense")"},
    {"IGM_CanBuyNextAttackUpgrade", kDiscounts},
    {"IGM_CanBuyNextDefenceUpgrade", kDiscounts},
    {"IGM_HasAnyDiscount", ""},
    {"IGM_HasPurchasedIAP", ""},
    {"IGM_PromptWeapon", std::string(R"("weaponUniqueID": "Shotgun", "weaponLevel": 1, )") + kDiscounts},
    {"IGM_PromptEquippedWeapon", ""},
    {"IGM_PromptWeaponWithTutorial", R"("weaponTag": "Shotgun", "weaponLevel": 1)"},
    {"IGM_PromptTattoo", std::string(R"("tattooUniqueID": "T3", )") + kDiscounts},
    {"IGM_PromptVest", std::string(R"("vestUniqueId": "V100", )") + kDiscounts},
    {"IGM_PromptPerk", std::string(R"("perkUniqueTag": "P90", )") + kDiscounts},
    {"IGM_PromptNextDojoItemWithDiscount", std::string(R"("skillType": "Defense", )") + kDiscounts},
    {"IGM_PromptFirstDojoItemWithTutorial", R"("skillType": "Defense")"},
    {"IGM_PromptMostExpensiveWeapon", kDiscounts},
    {"IGM_PromptMostExpensiveWeaponDisregardMoney", kDiscounts},
    {"IGM_PromptMostExpensiveWeaponByCategory", kCategory},
    {"IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney", kCategory},
    {"IGM_PromptLowestWeaponInCategory", kCategory},
    {"IGM_PromptMostExpensiveAttachment", kDiscounts},
    {"IGM_PromptMostExpensiveAttachmentDisregardMoney", kDiscounts},
    {"IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory", kCategory},
    {"IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney", kCategory},
    {"IGM_PromptMostExpensivePerk", kDiscounts},
    {"IGM_PromptMostExpensivePerkDisregardMoney", kDiscounts},
    {"IGM_PromptPerkWithLowestDifference", kSearch},
    {"IGM_PromptMostExpensiveTattoo", kDiscounts},
    {"IGM_PromptMostExpensiveTattooDisregardMoney", kDiscounts},
    {"IGM_PromptTattooWithSmallestDifference", kSearch},
    {"IGM_PromptMostExpensiveVest", kDiscounts},
    {"IGM_PromptMostExpensiveVestDisregardMoney", kDiscounts},
    {"IGM_PromptVestWithSmallestDifference", kSearch},
};

// The keys of a flat fields text, in the shape written above.
std::set<std::string> KeysOf(const std::string& fields) {
    // A quoted text counts as a key only when a colon follows its closing quote directly:
    // "skillType": "Defense" yields skillType and passes over Defense. The text must therefore
    // keep its quotes in pairs, with no escaped quote and no space before a colon.
    std::set<std::string> keys;
    size_t at = 0;
    while ((at = fields.find('"', at)) != std::string::npos) {
        const size_t end = fields.find('"', at + 1);
        // When a value closes the text, end + 1 equals its size. compare accepts that position and
        // sees an empty piece, which differs from ":", so the value is not taken for a key.
        if (fields.compare(end + 1, 1, ":") == 0) keys.insert(fields.substr(at + 1, end - at - 1));
        // Going on after the closing quote makes the next quote found an opening one.
        at = end + 1;
    }
    return keys;
}

TEST(IGMOfferAssetsContent, EveryTypeLoadsWithEachDesignerFieldSet) {
    register_game_types();
    eng::SimOptions o;
    // The two defaults assets have no "fields" entry, so what they hold after loading is what the
    // types set themselves.
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"},
               {"assets/igm/defaults.json", R"({"type": "messaging.IGM_PromptVestWithSmallestDifference"})"},
               {"assets/igm/perkDefaults.json", R"({"type": "messaging.IGM_CanAffordPerk"})"}};
    // The row for IGM_CanBuyFirstUpgrade becomes assets/igm/IGM_CanBuyFirstUpgrade.json with
    // "fields": {"skillType": "Defense"}. A row without fields still gets an empty object.
    for (const Authored& a : kAssets)
        o.files[std::string("assets/igm/") + a.type + ".json"] =
            std::string(R"({"type": "messaging.)") + a.type + R"(", "fields": {)" + a.fields + "}}";
    eng::Sim sim(std::move(o));
    sim.start();
    ASSERT_NE(sim.content(), nullptr);

    for (const Authored& a : kAssets) {
        // Names the row in a failure message, since the same checks run for the whole table.
        SCOPED_TRACE(a.type);
        // The id is the path below assets/ without ".json".
        eng::Asset* asset = sim.content()->find_asset(std::string("igm/") + a.type);
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(dynamic_cast<qs::IGMConditionEvent*>(asset) || dynamic_cast<qs::IGMActionEvent*>(asset));
        const eng::TypeInfo* type = eng::find_type(std::string("messaging.") + a.type);
        ASSERT_NE(type, nullptr);
        std::set<std::string> registered;
        for (const auto& f : type->fields) registered.insert(f->name);
        // Comparing whole sets catches both directions: a key written here that the type does not
        // register, and a registered field missing from the row. A new designer field therefore
        // needs its key added to the table.
        EXPECT_EQ(registered, KeysOf(a.fields));
    }

    // Matching names do not prove that values arrive, so a few assets are read back for a string,
    // an integer, floats, an enum and flags.
    auto* weapon = sim.content()->asset<qs::IGM_CanAffordWeapon>("igm/IGM_CanAffordWeapon");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->weaponUniqueTag, "Shotgun");
    EXPECT_EQ(weapon->weaponLevel, 1);
    EXPECT_FLOAT_EQ(weapon->coinsDiscount, 0.25f);
    EXPECT_FLOAT_EQ(weapon->goldDiscount, 0.5f);
    auto* dojo = sim.content()->asset<qs::IGM_PromptNextDojoItemWithDiscount>("igm/IGM_PromptNextDojoItemWithDiscount");
    ASSERT_NE(dojo, nullptr);
    EXPECT_EQ(dojo->skillType, qs::catalogue::DojoSkillData::SkillType::Defense);
    auto* perk = sim.content()->asset<qs::IGM_CanAffordPerk>("igm/IGM_CanAffordPerk");
    ASSERT_NE(perk, nullptr);
    EXPECT_FALSE(perk->searchByCoins);
    EXPECT_TRUE(perk->permanentPerksOnly);

    auto* vestDefaults = sim.content()->asset<qs::IGM_PromptVestWithSmallestDifference>("igm/defaults");
    ASSERT_NE(vestDefaults, nullptr);
    EXPECT_TRUE(vestDefaults->searchByCoins);
    EXPECT_TRUE(vestDefaults->searchByGold);
    auto* perkDefaults = sim.content()->asset<qs::IGM_CanAffordPerk>("igm/perkDefaults");
    ASSERT_NE(perkDefaults, nullptr);
    EXPECT_TRUE(perkDefaults->searchByCoins && perkDefaults->searchByGold);
    // Unlike the search flags, this one starts out false, which is why the authored row sets it to
    // true.
    EXPECT_FALSE(perkDefaults->permanentPerksOnly);
}

}  // namespace igm_offer_assets_content_test

// The condition assets as designers write them: every member type loads from a JSON asset, its
// described fields are exactly the designer fields, and each one set in the file is read.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"

namespace igm_condition_content_test {

// One condition type, with the field values to load and the field names its type description must
// contain. The keys in fields and the entries in names are kept in step by hand.
struct AssetRow {
    const char* type;    // registered name after "messaging."
    const char* fields;  // the asset's "fields" object, every designer field away from its default
    std::set<std::string> names;
};

// The test visits only the types listed here, so a new condition type needs its own row. Every
// field in a row must differ from its default, since a value equal to the default cannot be told
// from one that was never read.
const std::vector<AssetRow>& Rows() {
    static const std::vector<AssetRow> rows = {
        // possessions
        {"IGM_HasAllPermanentPerks", "{}", {}},
        {"IGM_HasAllTattoos", "{}", {}},
        {"IGM_HasAllVests", "{}", {}},
        {"IGM_HasAllUpgrades", R"({"skillType": "Defense"})", {"skillType"}},
        {"IGM_HasAllWeaponsInCategory", R"({"weaponCategory": "Pistol"})", {"weaponCategory"}},
        {"IGM_HasAmmoForEquippedWeapon", "{}", {}},
        {"IGM_HasAnyPerk", "{}", {}},
        {"IGM_HasAnyTattoo", "{}", {}},
        {"IGM_HasAnyVest", "{}", {}},
        {"IGM_HasVestChargesRemaining", "{}", {}},
        {"IGM_IsAnyWeaponOwned", "{}", {}},
        {"IGM_IsWeaponOwned",
         R"({"weaponUniqueTag": "Shotgun", "weaponLevel": 1})",
         {"weaponUniqueTag", "weaponLevel"}},
        {"IGM_IsEquippedWeaponFullyUpgraded", "{}", {}},
        {"IGM_IsHighestWeaponInCategoryFullyUpgraded", R"({"weaponCategory": "Shotgun"})", {"weaponCategory"}},
        {"IGM_IsWeaponCategoryHighest", R"({"weaponCategory": "RPG"})", {"weaponCategory"}},
        // progress and last run
        {"IGM_MissionSuccess", "{}", {}},
        {"IGM_MissionFailed_Death", "{}", {}},
        {"IGM_MissionFailed_TimedOut", "{}", {}},
        {"IGM_IsSpecificLevelComplete", R"({"district": 2, "tower": 3, "floor": 4})", {"district", "tower", "floor"}},
        {"IGM_IsSpecificLevelFailed", R"({"district": 2, "tower": 3, "floor": 4})", {"district", "tower", "floor"}},
        {"IGM_IsTowerComplete", "{}", {}},
        {"IGM_IsDistrictComplete", "{}", {}},
        {"IGM_DidUseWeaponLastFloor", "{}", {}},
        {"IGM_IsInTutorial", "{}", {}},
        {"IGM_IsLevelAMultipleOf", R"({"multiple": 5})", {"multiple"}},
        {"IGM_PlayedTimeIsGreaterThan", R"({"dayThreshold": 3})", {"dayThreshold"}},
        // endless mode
        {"IGM_EndlessComplete", R"({"completeType": "Died"})", {"completeType"}},
        {"IGM_BeatPersonalBestBy", R"({"difference": 5})", {"difference"}},
        {"IGM_HasPlayedEndlessMode", "{}", {}},
        {"IGM_HasNeverBeenEndlessRank", R"({"rankRequirement": 2})", {"rankRequirement"}},
        {"IGM_HasNotReachedEndlessRank", R"({"rankRequirement": 2})", {"rankRequirement"}},
        {"IGM_HasNotBoughtEndlessPerksFor", R"({"timeType": "Sessions", "amount": 3})", {"timeType", "amount"}},
        {"IGM_HasNotPlayedEndlessFor", R"({"timeType": "Days", "amount": 2})", {"timeType", "amount"}},
        {"IGM_NoPersonalBestFor", R"({"timeType": "Minutes", "amount": 30})", {"timeType", "amount"}},
        // stamina, social and node state
        {"IGM_HasStaminaRemaining", "{}", {}},
        {"IGM_HasStaminaToEnterLevel", R"({"levelType": "Endless"})", {"levelType"}},
        {"IGM_IsLoggedInWithFacebook", "{}", {}},
        {"IGM_HasMoreThanAmountFriends", R"({"amount": 3})", {"amount"}},
        {"IGM_HasSeenNodeBefore", R"({"nodeIdentifier": "Story001"})", {"nodeIdentifier"}},
        {"IGM_HasNodeBeenSeenAMultiple",
         R"({"nodeIdentifier": "MainMenuVisit", "multiple": 3})",
         {"nodeIdentifier", "multiple"}},
    };
    return rows;
}

// Writes one asset file per row, starts a simulation over those files, then checks each type's
// registration, its described fields and its loaded values.
TEST(IGMConditionContent, EveryMemberLoadsWithItsDesignerFields) {
    // Comes first because both the "messaging." type names in the assets and the find_type()
    // lookups depend on these registrations.
    register_game_types();
    eng::SimOptions o;
    // A minimal project: the first scene it names is the empty scene defined beside it.
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": []})"}};
    // For IGM_IsLevelAMultipleOf this builds {"type": "messaging.IGM_IsLevelAMultipleOf",
    // "fields": {"multiple": 5}}, stored under the type's own name.
    for (const AssetRow& row : Rows())
        o.files[std::string("assets/messaging/conditions/") + row.type + ".json"] =
            std::string(R"({"type": "messaging.)") + row.type + R"(", "fields": )" + row.fields + "}";
    // The options are moved into the simulation, so all files must have been added by now.
    eng::Sim sim(std::move(o));
    ASSERT_NE(sim.content(), nullptr);

    for (const AssetRow& row : Rows()) {
        SCOPED_TRACE(row.type);
        const eng::TypeInfo* info = eng::find_type(std::string("messaging.") + row.type);
        // Fatal checks guard the pointers that are dereferenced next; a null one ends the whole
        // test, including the rows still to come.
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->base, nullptr);
        EXPECT_EQ(info->base->qualified, "messaging.IGMConditionEvent");
        std::set<std::string> described;
        for (const auto& field : info->fields) described.insert(field->name);
        // Set equality works both ways: a described field missing from the row fails just as a
        // listed name that the type does not describe.
        EXPECT_EQ(described, row.names);

        // The asset is requested without the "assets/" prefix and the ".json" ending that its file
        // path has.
        auto* loaded = sim.content()->asset<qs::IGMConditionEvent>(std::string("messaging/conditions/") + row.type);
        ASSERT_NE(loaded, nullptr);
        // Compares addresses, so the loaded object must report the very same type record that the
        // name lookup found.
        EXPECT_EQ(&loaded->type(), info);
        // A default-built instance to compare against. It is created after the last fatal check of
        // the iteration, so no early return can skip its destroy() below.
        void* fresh = info->create();
        // Types without fields pass straight through this loop; for them, loading with the right
        // type is the whole check.
        for (const auto& field : info->fields) {
            // Fields are read through an untyped address, so the cast settles which address of the
            // loaded object is handed over.
            const std::string read =
                eng::value_of(*field->type, field->at(static_cast<eng::Asset*>(loaded))).debug_text();
            const std::string untouched = eng::value_of(*field->type, field->at(fresh)).debug_text();
            // Both values are compared as debug text, which lets one check serve numbers, strings
            // and enums alike. A loader that ignored "multiple" would leave two equal texts and
            // fail here.
            EXPECT_NE(read, untouched) << field->name << " kept its default";
        }
        info->destroy(fresh);
    }
}

}  // namespace igm_condition_content_test

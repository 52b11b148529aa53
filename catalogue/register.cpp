/*
 * Makes the catalogue's types known to the engine's type registry, each under a text name that
 * starts with "catalogue.". One function does it in a single pass: first three enumerations with
 * their name and number pairs, then two small weapon records, the row types, the tables in the
 * same order as the rows, and last the source, the manager and the equipment parameters. It then
 * hands over to the economy's own registration and ends with one more enumeration. The function
 * returns nothing and keeps no state here, so its whole effect is what the eng calls record.
 */
#include "catalogue/register.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/economy_register.hpp"
#include "catalogue/equipment_parameters.hpp"
#include "catalogue/rows.hpp"
#include "engine/types/types.hpp"

namespace qs {

// One call covers the economy types too, so a caller needs no separate register_economy_types().
// There is no flag for having run, so a second call would repeat each registration. The text names
// are literals, independent of the C++ identifiers: renaming a struct leaves its registered name
// as it was, and changing a literal changes the name under which the type is known.
void register_catalogue_types() {
    using namespace catalogue;
    // The pairs are written by hand and must agree with the enumeration in records.hpp, because
    // the compiler does not compare the two. A new effect 33 would need its enumerator, a pair
    // here, kConsumedEffectCount raised to 34 and a name from ConsumedEffectName. Spellings such
    // as "Multipler_XP" for 3 and "Modifer_Time" for 8 follow the enumerators letter for letter;
    // correcting one here alone would make the registered name differ from the enumerator.
    eng::register_enum<ConsumedEffect>("catalogue.ConsumedEffect", {
                                                                       {"Ammo", 0},
                                                                       {"Health", 1},
                                                                       {"Stamina", 2},
                                                                       {"Multipler_XP", 3},
                                                                       {"Multipler_Cash", 4},
                                                                       {"Multipler_Attack", 5},
                                                                       {"Multipler_Defense", 6},
                                                                       {"Multipler_Tattoo", 7},
                                                                       {"Modifer_Time", 8},
                                                                       {"Modifer_Cooldown", 9},
                                                                       {"Modifier_Multiplier", 10},
                                                                       {"Modifier_Target_Count", 11},
                                                                       {"Multiplier_Combo_Score", 12},
                                                                       {"Multiplier_Health", 13},
                                                                       {"Multiplier_Durability", 14},
                                                                       {"Multiplier_Star_Requirement", 15},
                                                                       {"Multiplier_Punch_Power", 16},
                                                                       {"Multiplier_Kick_Power", 17},
                                                                       {"Bonus_Cash01", 18},
                                                                       {"Bonus_XP01", 19},
                                                                       {"Bonus_Gold01", 20},
                                                                       {"Modifier_Endless_Start", 21},
                                                                       {"Multiplier_Cash_Bag_Rate", 22},
                                                                       {"Modifier_Revive_Price", 23},
                                                                       {"Multiplier_Cash_Bag_Contents", 24},
                                                                       {"Modifier_Change_Weapon", 25},
                                                                       {"Modifier_Shield", 26},
                                                                       {"Modifier_Cash", 27},
                                                                       {"Modifier_Ammo_Pool", 28},
                                                                       {"Multiplier_Vending_Prices", 29},
                                                                       {"Multiplier_Thug_Power", 30},
                                                                       {"Modifier_Reload_Weapon", 31},
                                                                       {"Multiplier_Defense_Triggered", 32},
                                                                   });
    // SlotMachineWinSet and ValuePack both have a field of this type, so these numbers matter to
    // more than one kind of record.
    eng::register_enum<CurrencyType>("catalogue.CurrencyType", {{"Cash", 0}, {"Gold", 1}, {"Real", 2}});
    // Same values as the enumerators in records.hpp. GiftCategory gets no such entry:
    // GiftItem::SetCategory works it out from a text instead.
    eng::register_enum<VanityType>("catalogue.VanityType", {{"Tattoo", 0}, {"Accessory", 1}});

    // This and the next are records with a static describe() taking an eng::TypeBuilder. The same
    // structs sit inside the finished weapons and upgrades, so a change to their fields touches
    // both the registered type and the built catalogue. WeaponType, GearItem and the other shop
    // records have no describe() and are not registered here.
    eng::register_type<WeaponStats>("catalogue.WeaponStats");
    eng::register_type<WeaponFrontendTransform>("catalogue.WeaponFrontendTransform");
    // From here to ValuePackRow come 28 element types, and the 28 tables after them keep the same
    // order: the first here goes with XPTable, the last with ValuePackTable. Adding a new kind of
    // row in the same place in both runs keeps them easy to compare.
    eng::register_type<XPTableRow>("catalogue.XPTableRow");
    eng::register_type<SettingsRow>("catalogue.SettingsRow");
    eng::register_type<WeaponRow>("catalogue.WeaponRow");
    eng::register_type<WeaponUpgradeRow>("catalogue.WeaponUpgradeRow");
    eng::register_type<WeaponAttachmentRow>("catalogue.WeaponAttachmentRow");
    eng::register_type<WeaponPatternRow>("catalogue.WeaponPatternRow");
    eng::register_type<WeaponBundleRow>("catalogue.WeaponBundleRow");
    eng::register_type<AmmoItemRow>("catalogue.AmmoItemRow");
    eng::register_type<GearItemRow>("catalogue.GearItemRow");
    eng::register_type<ConsumableRow>("catalogue.ConsumableRow");
    eng::register_type<DojoItemRow>("catalogue.DojoItemRow");
    eng::register_type<ChallengeItemRow>("catalogue.ChallengeItemRow");
    eng::register_type<ObjectiveItemRow>("catalogue.ObjectiveItemRow");
    eng::register_type<ComboDefinitionRow>("catalogue.ComboDefinitionRow");
    eng::register_type<LevelObjectiveRow>("catalogue.LevelObjectiveRow");
    eng::register_type<StarUnlockRow>("catalogue.StarUnlockRow");
    eng::register_type<RevivePriceRow>("catalogue.RevivePriceRow");
    eng::register_type<EnemyIntroRow>("catalogue.EnemyIntroRow");
    eng::register_type<EnemyLootRow>("catalogue.EnemyLootRow");
    eng::register_type<ItemRewardRow>("catalogue.ItemRewardRow");
    eng::register_type<SlotProbabilitySetRow>("catalogue.SlotProbabilitySetRow");
    // The one entry in this run that is a catalogue record and not a separate row type. Its fields
    // therefore serve as the table's format as well, and renaming or retyping one affects both.
    eng::register_type<SlotMachineWinSet>("catalogue.SlotMachineWinSet");
    eng::register_type<GiftItemRow>("catalogue.GiftItemRow");
    eng::register_type<RewardsBaseRow>("catalogue.RewardsBaseRow");
    eng::register_type<FloorRewardRow>("catalogue.FloorRewardRow");
    eng::register_type<FloorRatingRow>("catalogue.FloorRatingRow");
    eng::register_type<RecommendedGearRow>("catalogue.RecommendedGearRow");
    eng::register_type<ValuePackRow>("catalogue.ValuePackRow");
    // Second run: the tables, in the order of the element types above.
    eng::register_type<XPTable>("catalogue.XPTable");
    eng::register_type<SettingsTable>("catalogue.SettingsTable");
    eng::register_type<WeaponTable>("catalogue.WeaponTable");
    eng::register_type<WeaponUpgradeTable>("catalogue.WeaponUpgradeTable");
    eng::register_type<WeaponAttachmentTable>("catalogue.WeaponAttachmentTable");
    eng::register_type<WeaponPatternTable>("catalogue.WeaponPatternTable");
    eng::register_type<WeaponBundleTable>("catalogue.WeaponBundleTable");
    eng::register_type<AmmoItemTable>("catalogue.AmmoItemTable");
    eng::register_type<GearItemTable>("catalogue.GearItemTable");
    eng::register_type<ConsumableTable>("catalogue.ConsumableTable");
    eng::register_type<DojoItemTable>("catalogue.DojoItemTable");
    eng::register_type<ChallengeItemTable>("catalogue.ChallengeItemTable");
    eng::register_type<ObjectiveItemTable>("catalogue.ObjectiveItemTable");
    eng::register_type<ComboDefinitionTable>("catalogue.ComboDefinitionTable");
    eng::register_type<LevelObjectiveTable>("catalogue.LevelObjectiveTable");
    eng::register_type<StarUnlockTable>("catalogue.StarUnlockTable");
    eng::register_type<RevivePriceTable>("catalogue.RevivePriceTable");
    eng::register_type<EnemyIntroTable>("catalogue.EnemyIntroTable");
    eng::register_type<EnemyLootTable>("catalogue.EnemyLootTable");
    eng::register_type<ItemRewardTable>("catalogue.ItemRewardTable");
    eng::register_type<SlotProbabilitySetTable>("catalogue.SlotProbabilitySetTable");
    // The partner of SlotMachineWinSet; the table's name leaves out "Machine", so a search for the
    // record's name does not find it.
    eng::register_type<SlotWinSetTable>("catalogue.SlotWinSetTable");
    eng::register_type<GiftItemTable>("catalogue.GiftItemTable");
    eng::register_type<RewardsBaseTable>("catalogue.RewardsBaseTable");
    eng::register_type<FloorRewardTable>("catalogue.FloorRewardTable");
    eng::register_type<FloorRatingTable>("catalogue.FloorRatingTable");
    eng::register_type<RecommendedGearTable>("catalogue.RecommendedGearTable");
    eng::register_type<ValuePackTable>("catalogue.ValuePackTable");
    // The remaining class types stand alone, with no row and table pair.
    eng::register_type<CatalogueSource>("catalogue.CatalogueSource");
    eng::register_type<CustomisationMgr>("catalogue.CustomisationMgr");
    eng::register_type<EquipmentParameters>("catalogue.EquipmentParameters");
    // The economy keeps its own list of types; add an economy type there and not here.
    register_economy_types();
    // Here the registered name differs from the C++ one: the nested DojoSkillData::SkillType is
    // known as "catalogue.DojoSkillType". The numbers again repeat the enumerators, Attack 0 and
    // Defense 1, and have to change with them.
    eng::register_enum<DojoSkillData::SkillType>("catalogue.DojoSkillType", {{"Attack", 0}, {"Defense", 1}});
}

}  // namespace qs

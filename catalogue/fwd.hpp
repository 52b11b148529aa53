#pragma once
// The catalogue classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// catalogue/ab_test_container.hpp
class AbTestDataDict;
class AbTestContainer;

// catalogue/customisation_map_data.hpp
class CustomisationMapData;

// catalogue/customisation_mgr.hpp
class CustomisationMgr;

// catalogue/equipment_parameters.hpp
class EquipmentParameters;

// catalogue/recommended_gear_provider.hpp
class RecommendedGearProvider;
class UpdatePlayerEquippedGear;
class UpdatePlayerEquippedWeapon;
}  // namespace qs

namespace qs::catalogue {

// catalogue/records.hpp
struct WeaponStats;
struct WeaponAttachment;
struct WeaponPattern;
struct WeaponShopItem;
struct WeaponUpgrade;
struct WeaponType;
struct GearItem;
struct ConsumableType;
struct ConsumableGroup;
struct DojoSkillProp;
struct DojoSkillData;
struct FloorRatingData;
struct ComboDefinition;
struct EnemyLoot;
struct GiftItem;
struct ValuePack;

// catalogue/rows.hpp
template <class Row>
class CatalogueTable;
class CatalogueSource;

}  // namespace qs::catalogue

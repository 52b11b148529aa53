/*
 * Starts a simulation from files held in memory, then fills its catalogue and profile from code
 * instead of content. The constructor comes first: its start scene creates the catalogue manager
 * and the profile that the member helpers reach through cat() and profile(). Those helpers each
 * build one row and add it to the catalogue, so a test adds its rows before the profile calls that
 * look them up. The free functions build upgrade records without touching the simulation, except
 * the last, which writes into the profile it is given.
 */
#include "tests/profile/equip_fixture.hpp"

#include "app/register_types.hpp"
#include "levels/level_manager.hpp"

namespace equip_test {

EquipSim::EquipSim(std::map<std::string, std::string> extraFiles) {
    // The JSON below names its component and asset types by string, so the types are registered
    // before the simulation loads it.
    register_game_types();
    eng::SimOptions o;
    o.files = {
        {"project.json", R"({"first_scene":"Start","tags":["Player"],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/chars.json", R"({"type":"profile.CharacterNameContainer","fields":{"playerConfigurations":[
            {"mode":"Story","Name":{"deviceSpecificFrondEndCharacterName":[{"quality":99,"str":"FE_Rich"},
               {"quality":0,"str":"FE_Plain"}],"inGameCharacterName":"IG_Story"}},
            {"mode":"Arcade","Name":{"inGameCharacterName":"IG_Arcade"},"hasPlayerConfiguration":true,
             "PlayerConfiguration":{"Vest":"AV","WeaponTag":"GUN","WeaponLevel":2,"WeaponAttachments":["SCOPE"],
               "DamageMultiplier":1.5}}]}})"},
        {"assets/cat/source.json", R"({"type":"catalogue.CatalogueSource","fields":{}})"},
        {"scenes/Start.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
    };
    // An extra file with the path of a built-in one replaces it, since operator[] assigns over the
    // existing text. The map is taken by value, so its texts can be moved out.
    for (auto& [path, text] : extraFiles) o.files[path] = std::move(text);
    sim_ = std::make_unique<eng::Sim>(std::move(o));
    sim_->start();
    profile_ = CP::GetPersistentInstance();
    // ADD_FAILURE records the failure and carries on. The ASSERT macros return from the function,
    // which a constructor does not allow.
    if (!profile_) ADD_FAILURE() << "no profile after start-up";
    // Cooldowns run only while the floor timer does: these tests play as on a running floor.
    if (qs::LevelManager* levels = qs::LevelManager::Instance()) levels->SetPauseTimeinLevel(false);
}

void EquipSim::weapon(const std::string& tag, WeaponStats stats, const std::string& effectTable) {
    qs::catalogue::WeaponRow row;
    row.tag = tag;
    row.stats = stats;
    row.effectTable = effectTable;
    // The model name is derived from the tag, "GUN" giving "GUN_ingame". A test's element database
    // must list weapon elements under that derived name.
    row.inGameModelName = tag + "_ingame";
    cat().AddWeapon(row);
}

// Catalogue levels count from 1 and the profile's from 0: an upgrade added here at level 2 is
// level 1 in calls such as IsWeaponEquipped.
void EquipSim::upgrade(const std::string& tag, int level, WeaponStats stats) {
    qs::catalogue::WeaponUpgradeRow row;
    row.weaponTag = tag;
    row.level = level;
    row.stats = stats;
    cat().AddWeaponUpgrade(row);
}

// The stats are what the attachment adds at this one weapon level, so an attachment used at two
// levels needs a row for each.
void EquipSim::attachment(const std::string& weapon, const std::string& tag, int level, WeaponStats stats,
                          const std::string& effectTable, const std::string& model) {
    qs::catalogue::WeaponAttachmentRow row;
    row.attachmentTag = tag;
    row.weaponTag = weapon;
    row.level = level;
    row.stats = stats;
    row.effectTable = effectTable;
    row.attachmentModelName = model;
    cat().AddWeaponAttachment(row);
}

void EquipSim::pattern(const std::string& weapon, const std::string& tag, int level, const std::string& skin) {
    qs::catalogue::WeaponPatternRow row;
    row.patternTag = tag;
    row.weaponTag = weapon;
    row.level = level;
    row.frontendSkinName = skin;
    cat().AddWeaponPattern(row);
}

void EquipSim::gear(const std::string& tag, qs::GearType type, const std::string& part, int durability, int shield,
                    float defence, const std::string& mesh, int slots, std::vector<std::string> defaultPerks) {
    qs::catalogue::GearItemRow row;
    row.itemTag = tag;
    row.partTag = part;
    row.gearType = type;
    row.durability = durability;
    row.shieldProtection = shield;
    row.defence = defence;
    row.inGameMeshName = mesh;
    row.maxSlots = slots;
    row.defaultPerks = std::move(defaultPerks);
    cat().AddGearItem(row);
}

// Adds the row, then reads it back by its analytics id, because the effect belongs to the group
// that the catalogue files it under.
Perk EquipSim::perk(qs::catalogue::ConsumableRow row) {
    cat().AddConsumable(row);
    std::shared_ptr<qs::catalogue::ConsumableType> type;
    std::shared_ptr<qs::catalogue::ConsumableGroup> group;
    if (!cat().FindConsumableTypeAndGroup(row.analyticsId, type, group)) {
        ADD_FAILURE() << "consumable " << row.analyticsId << " not in the catalogue";
        return {};
    }
    // The type is returned as a raw pointer without ownership, so it stays valid only while the
    // catalogue holds the object.
    return {group->effect, type.get()};
}

std::shared_ptr<CP::TemporaryUpgrade> temp(std::shared_ptr<CP::BaseUpgrade> upgrade, int count,
                                           CP::TemporaryUpgrade::LimitedBy by) {
    auto t = std::make_shared<CP::TemporaryUpgrade>();
    t->upgrade = std::move(upgrade);
    // Both counts start equal: numOfLimit is what remains and originalLimit what it started from.
    t->numOfLimit = t->originalLimit = count;
    t->howLimited = by;
    return t;
}

std::shared_ptr<CP::TimeBasedUpgrade> timed(std::shared_ptr<CP::BaseUpgrade> upgrade, eng::DateTime expires) {
    auto t = std::make_shared<CP::TimeBasedUpgrade>();
    t->upgrade = std::move(upgrade);
    t->expireTime = expires;
    return t;
}

std::shared_ptr<CP::MultiplierUpgrade> mult(qs::profile::MultiplierToWhat what, float value,
                                            qs::profile::UpgradeBase::Mode mode) {
    auto m = std::make_shared<CP::MultiplierUpgrade>();
    m->toWhat = what;
    m->multiplier = value;
    m->ModeAvailable = mode;
    return m;
}

std::shared_ptr<CP::ModifierUpgrade> mod(qs::profile::ModifierToWhat what, int value,
                                         qs::profile::UpgradeBase::Mode mode) {
    auto m = std::make_shared<CP::ModifierUpgrade>();
    m->toWhat = what;
    m->modifier = value;
    m->ModeAvailable = mode;
    return m;
}

// Writes the owned and the worn list directly, without a purchase or a catalogue row. Both entries
// are needed, as a worn tag without an owned record counts as no tattoo. The returned record is
// the one in the profile's list, so a test can go on changing it.
std::shared_ptr<CP::OwnedTattooItem> wear_tattoo(CP& p, const std::string& tag, int slots) {
    auto t = std::make_shared<CP::OwnedTattooItem>(slots);
    t->uniqueTag = tag;
    p.ownedTattoos().push_back(t);
    CP::SetItemEquipped(p.equippedTattoos(), tag, "Arm");
    return t;
}

}  // namespace equip_test

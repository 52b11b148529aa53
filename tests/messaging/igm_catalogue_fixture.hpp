/*
 * Gives a test one self-contained world whose prices are known and whose shop calls can be read
 * back. Constructing a CatalogueSim fills the catalogue, adds the five mediators to one central
 * object, creates a click counter for each jump button, steps the simulation once and then empties
 * the purse and star total. Tests shape the state through the helpers, most of which write to the
 * profile held by the shop member, while the star total goes through a static loader. Results come
 * back from the fields the mediators record and from the counters. The raw pointers refer to
 * objects of the world inside the shop member.
 */
#pragma once
// A small catalogue, a profile and a "CustomisationCentral" with the four shops and the reward
// screen, for the message graphs' purse, possession and offer assets. The shops are the real
// ones: they record the discounts and prompts they are handed, and the jump buttons record
// their clicks. Each test sets the purse, stars and ownership it needs.
//
// Catalogue (in this order):
// - "Pistol": base 0 coins / -1 gold at 0 stars, attachment SIGHT 50/-1; upgrade 1 (level 2)
//   100/5 with attachment GRIP 0/3; upgrade 2 (level 3) 300/-1 at 10 stars;
// - "Shotgun": base 500/20 at 3 stars; upgrade 1 (level 2) 800/30 at 5 stars;
// - tattoos T3..T6 of tiers 3 to 6 at 100, 200, 300 and 400 coins (-1 gold), T6 hidden;
// - vests V100 (100/-1) and V50G (-1/50);
// - XP perks P150, P120, P90 (coins only); ONESHOT (one-shot shop), ENDLESS (endless shop),
//   CASHBONUS (slot "Bonus_Cash01") and STAMINA (a Stamina group), each at 10 coins;
// - ammo (PISTOL, level 1) at 12 coins.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catalogue/rows.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace igm_catalogue_test {

using qs::catalogue::ConsumedEffect;

// A screen button that counts its presses.
struct PressCounter : eng::Behaviour {
    int presses = 0;
    void OnClick() { ++presses; }
    // Exposes OnClick under its string name, so a press sent by method name reaches the counter.
    static void describe(eng::TypeBuilder<PressCounter>& b) { b.method("OnClick", &PressCounter::OnClick); }
};

// Each string serves both as the name of a world object and as its key in the buttons map, so
// Presses() must be given exactly one of these spellings.
inline const char* const kJumpButtons[] = {"Button_JumpToCharacter",    "Button_JumpToWeaponTutorial",
                                           "Button_JumpToDojoTutorial", "Button_JumpToTattoos",
                                           "Button_JumpToClothing",     "Button_JumpToGear",
                                           "Button_JumpToWeapons",      "Button_JumpToWeaponsCustomiser"};

struct CatalogueSim {
    CatalogueSim() {
        // Runs for each CatalogueSim, so within one test process the same name is registered
        // repeatedly.
        eng::register_type<PressCounter>("test.igm_catalogue.PressCounter");
        eng::World& w = shop.sim().world();
        // The rows go in before the mediators exist and before the first step, so whatever those
        // read from the catalogue finds it complete.
        AddCatalogue();
        central = w.create_object("CustomisationCentral");
        weapons = central->add<qs::FrontendWeaponsMediator>();
        gear = central->add<qs::FrontendGearMediator>();
        supplies = central->add<qs::FrontendConsumablesMediator>();
        dojo = central->add<qs::FrontendDojoMediator>();
        reward = central->add<qs::FrontendRewardMediator>();
        // The counters sit on objects of their own, not on the central object, so the map stays
        // usable after RemoveCentre().
        for (const char* name : kJumpButtons) buttons[name] = w.create_object(name)->add<PressCounter>();
        shop.sim().step();
        // Set after the step, so a test starts from these values whatever the step did to the
        // profile.
        Purse(0, 0);
        Stars(0);
    }

    eng::Sim& sim() { return shop.sim(); }
    qs::CustomisationPlayer& profile() { return shop.profile(); }
    qs::CustomisationMgr& cat() { return shop.cat(); }

    // Overwrites both balances instead of adding to them, and checks nothing, so a negative
    // balance can be set too.
    void Purse(int coins, int gold) {
        profile().currentCoins = coins;
        profile().currentGold = gold;
    }
    // The campaign's star total, as one completed floor holds it.
    void Stars(int stars) {
        // Each call replaces the earlier total: Stars(10) followed by Stars(4) leaves 4. The data
        // is loaded statically, outside this object, which is why the constructor resets it with
        // Stars(0).
        qs::LevelProgressionData::Load(
            "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|0|Score|0|BonusClaimed|False|PerfectRun|False"
            "|NumStars|" +
            std::to_string(stars));
    }
    // Owns (and equips) a weapon level by index.
    void Own(const std::string& tag, int index) {
        // Indices start at the base weapon, so index 0 is level 1 and index 1 is the upgrade with
        // level 2. A refusal fails the test but does not stop it.
        EXPECT_TRUE(profile().AcceptWeaponLevel(tag, index, "", false)) << tag << " " << index;
    }
    // Own() also equips, so a test that wants a weapon owned but none in hand calls this
    // afterwards.
    void Unequip() { profile().equippedWeapon().Clear(); }
    // The index is that of the level carrying the attachment: for the Pistol, 0 for SIGHT and 1
    // for GRIP.
    void OwnAttachment(const std::string& tag, int index, const std::string& attachment) {
        EXPECT_TRUE(profile().AcceptWeaponAttachment(tag, index, attachment)) << attachment;
    }
    void OwnTattoo(const std::string& tag) { equip_test::wear_tattoo(profile(), tag, 1); }
    void OwnVest(const std::string& tag) {
        // "Body" has to agree with the part that GearRow() gives to clothing.
        EXPECT_TRUE(profile().AcceptBoughtGear(tag, qs::GearType::Clothing, "Body", 1, 0)) << tag;
    }
    // The pointers are cleared because the mediators die with their object. ShopsUntouched()
    // dereferences them without a check, so it must not be called after this.
    void RemoveCentre() {
        sim().world().destroy_now(central);
        central = nullptr;
        weapons = nullptr;
        gear = nullptr;
        supplies = nullptr;
        dojo = nullptr;
        reward = nullptr;
    }
    // An unknown name makes at() throw instead of reading as zero presses.
    int Presses(const std::string& button) const { return buttons.at(button)->presses; }
    // Counters only go up from zero, so a sum of 0 proves that no jump button was pressed.
    int AllPresses() const {
        int n = 0;
        for (const auto& [name, counter] : buttons) n += counter->presses;
        return n;
    }

    // Returns the catalogue's own entry, so tests can change prices and levels in place. An
    // unknown tag fails the test and yields the first weapon, which keeps the reference valid as
    // long as the list is not empty.
    qs::catalogue::WeaponType& Weapon(const std::string& tag) {
        for (auto& t : cat().allWeaponTypes)
            if (t->uniqueTag == tag) return *t;
        ADD_FAILURE() << "no weapon " << tag;
        return *cat().allWeaponTypes.front();
    }
    qs::catalogue::GearItem& Tattoo(const std::string& tag) { return Gear(cat().allTattooItemTypes, tag); }
    qs::catalogue::GearItem& Vest(const std::string& tag) { return Gear(cat().allClothingItemTypes, tag); }
    qs::catalogue::ConsumableType& Perk(const std::string& tag) {
        // This local pointer ends with the call, so the returned reference depends on the
        // catalogue still holding the perk.
        std::shared_ptr<qs::catalogue::ConsumableType> perk;
        if (!cat().FindConsumableType(tag, perk) || !perk) {
            ADD_FAILURE() << "no perk " << tag;
            static qs::catalogue::ConsumableType none;
            return none;
        }
        return *perk;
    }
    // Everything the shops were asked, for "nothing opened or registered".
    bool ShopsUntouched() const {
        // Covers the four shops only. The reward screen is not looked at, and clicks need
        // AllPresses() as well.
        return weapons->prompts.empty() && weapons->discounts.empty() && weapons->attachmentDiscounts.empty() &&
               gear->discounts.empty() && !gear->isPromptItem && supplies->discounts.empty() &&
               supplies->promptedItem.empty() && dojo->discounts.empty();
    }

    // Holds the world, the profile and the catalogue that the helpers and the pointers below rely
    // on.
    equip_test::EquipSim shop;
    eng::Object* central = nullptr;
    qs::FrontendWeaponsMediator* weapons = nullptr;
    qs::FrontendGearMediator* gear = nullptr;
    qs::FrontendConsumablesMediator* supplies = nullptr;
    qs::FrontendDojoMediator* dojo = nullptr;
    qs::FrontendRewardMediator* reward = nullptr;
    std::map<std::string, PressCounter*> buttons;

private:
    static qs::catalogue::GearItem& Gear(qs::catalogue::List<qs::catalogue::GearItem>& list, const std::string& tag) {
        for (auto& g : list)
            if (g->uniqueTag == tag) return *g;
        ADD_FAILURE() << "no gear " << tag;
        return *list.front();
    }
    void WeaponRow(const std::string& tag, int coins, int gold, int stars) {
        qs::catalogue::WeaponRow r;
        r.tag = tag;
        r.coinPrice = coins;
        r.goldPrice = gold;
        r.starPrice = stars;
        cat().AddWeapon(r);
    }
    // The level counts the base as 1, so the first upgrade is passed as 2 and is found at index 1.
    void UpgradeRow(const std::string& tag, int level, int coins, int gold, int stars) {
        qs::catalogue::WeaponUpgradeRow r;
        r.weaponTag = tag;
        r.level = level;
        r.coinPrice = coins;
        r.goldPrice = gold;
        r.starPrice = stars;
        cat().AddWeaponUpgrade(r);
    }
    // Level ties the attachment to one weapon level, with 1 meaning the base. Note the order of
    // the first two arguments: weapon, then attachment.
    void AttachmentRow(const std::string& weapon, const std::string& tag, int level, int coins, int gold) {
        qs::catalogue::WeaponAttachmentRow r;
        r.attachmentTag = tag;
        r.weaponTag = weapon;
        r.level = level;
        r.coinPrice = coins;
        r.goldPrice = gold;
        cat().AddWeaponAttachment(r);
    }
    // Any type other than Tattoos gets the "Body" part.
    void GearRow(const std::string& tag, qs::GearType type, int coins, int gold, int tier, bool hidden) {
        qs::catalogue::GearItemRow r;
        r.itemTag = tag;
        r.gearType = type;
        r.partTag = type == qs::GearType::Tattoos ? "Arm" : "Body";
        r.coinPrice = coins;
        r.goldPrice = gold;
        r.vanityTier = tier;
        r.hidden = hidden;
        r.durability = 1;
        cat().AddGearItem(r);
    }
    // The id fills two columns, and tests then find the perk by that same string as its tag. Gold
    // is fixed at -1, so these perks sell for coins only.
    void PerkRow(ConsumedEffect effect, const std::string& id, int coins, std::vector<std::string> shops = {},
                 const std::string& slot = "") {
        qs::catalogue::ConsumableRow r;
        r.effect = effect;
        r.analyticsId = id;
        r.localisationKey = id;
        r.slot = slot;
        r.coinPrice = coins;
        r.goldPrice = -1;
        r.multiplierValue = 1.5f;
        r.shopTags = std::move(shops);
        r.modeTags = {"Tower", "Endless"};
        cat().AddConsumable(r);
    }
    // Order matters: the perk search is expected to report P150, P120, P90 as added here, and
    // tests reach the Pistol's level 2 and 3 as upgrades[0] and upgrades[1].
    void AddCatalogue() {
        WeaponRow("Pistol", 0, -1, 0);
        AttachmentRow("Pistol", "SIGHT", 1, 50, -1);
        UpgradeRow("Pistol", 2, 100, 5, 0);
        AttachmentRow("Pistol", "GRIP", 2, 0, 3);
        UpgradeRow("Pistol", 3, 300, -1, 10);
        WeaponRow("Shotgun", 500, 20, 3);
        UpgradeRow("Shotgun", 2, 800, 30, 5);
        GearRow("T3", qs::GearType::Tattoos, 100, -1, 3, false);
        GearRow("T4", qs::GearType::Tattoos, 200, -1, 4, false);
        GearRow("T5", qs::GearType::Tattoos, 300, -1, 5, false);
        GearRow("T6", qs::GearType::Tattoos, 400, -1, 6, true);
        GearRow("V100", qs::GearType::Clothing, 100, -1, 0, false);
        GearRow("V50G", qs::GearType::Clothing, -1, 50, 0, false);
        PerkRow(ConsumedEffect::Multipler_XP, "P150", 150);
        PerkRow(ConsumedEffect::Multipler_XP, "P120", 120);
        PerkRow(ConsumedEffect::Multipler_XP, "P90", 90);
        // These four are cheaper than the XP perks, so a search that wrongly let one in would be
        // likely to show it: with an empty purse its gap is -10, against -90 for P90.
        PerkRow(ConsumedEffect::Multipler_Cash, "ONESHOT", 10, {"OneShot"});
        PerkRow(ConsumedEffect::Multipler_Cash, "ENDLESS", 10, {"Endless"});
        PerkRow(ConsumedEffect::Bonus_Cash01, "CASHBONUS", 10, {}, "Bonus_Cash01");
        PerkRow(ConsumedEffect::Stamina, "STAMINA", 10);
        qs::catalogue::AmmoItemRow ammo;
        ammo.weaponName = "PISTOL";
        ammo.level = 1;
        ammo.coinPrice = 12;
        cat().AddAmmoItem(ammo);
    }
};

}  // namespace igm_catalogue_test

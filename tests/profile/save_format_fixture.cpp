/*
 * Builds a complete small game in memory for the save tests: catalogue tables as JSON text, a
 * scene that holds the catalogue and the profile, and a simulation that runs them. The constructor
 * registers the types, sets the clock, stores the save text and only then starts, because the
 * profile loads during start-up. The two helpers at the end convert between plain save text and
 * its stored enciphered form with the same key, so tests can write and check saves as plain text.
 */
#include "tests/profile/save_format_fixture.hpp"

#include "app/register_types.hpp"
#include "profile/save_load_encryption.hpp"

namespace save_test {

namespace {

// Tests rely on these exact values, and the header lists them, so change all of them together.
// MISSING has no row among the consumables, so TAT_ARM's default perks include a tag that cannot
// be found.
const char* kGearFull = R"({"type": "catalogue.GearItemTable", "fields": {"rows": [
  {"itemTag": "VEST_LVL_1", "partTag": "Chest", "gearType": "Clothing", "durability": 3, "shieldProtection": 40},
  {"itemTag": "VEST_LVL_2", "partTag": "Chest", "gearType": "Clothing", "durability": 5, "shieldProtection": 60},
  {"itemTag": "CAP", "partTag": "Head", "gearType": "Accessories"},
  {"itemTag": "GLASSES", "partTag": "Face", "gearType": "Accessories"},
  {"itemTag": "TAT_ARM", "partTag": "Arm", "gearType": "Tattoos", "maxSlots": 3,
   "defaultPerks": ["PRK_X", "MISSING", "XP_15"]},
  {"itemTag": "T1", "partTag": "Back", "gearType": "Tattoos", "maxSlots": 3}
]}})";

// Repeats the first row of the full table. A save that names a cap or a tattoo then refers to gear
// this catalogue does not have.
const char* kGearVest = R"({"type": "catalogue.GearItemTable", "fields": {"rows": [
  {"itemTag": "VEST_LVL_1", "partTag": "Chest", "gearType": "Clothing", "durability": 3, "shieldProtection": 40}
]}})";

const char* kWeapons = R"({"type": "catalogue.WeaponTable", "fields": {"rows": [
  {"tag": "RPG"}, {"tag": "Shotgun"}
]}})";

// There is no row for level 1, and none at all for Shotgun.
const char* kUpgrades = R"({"type": "catalogue.WeaponUpgradeTable", "fields": {"rows": [
  {"weaponTag": "RPG", "level": 2}, {"weaponTag": "RPG", "level": 3}
]}})";

// Saves name a consumable by its analyticsId. PRK_REFUND is the one row with the Refundable tag,
// which sets it apart for the refund tests.
const char* kConsumables = R"({"type": "catalogue.ConsumableTable", "fields": {"rows": [
  {"effect": "Multipler_XP", "analyticsId": "XP_15", "multiplierValue": 1.5, "modeTags": ["Tower"]},
  {"effect": "Multipler_Cash", "analyticsId": "PRK_X", "multiplierValue": 2, "lifetimeMinutes": 90,
   "modeTags": ["Tower"]},
  {"effect": "Multiplier_Punch_Power", "analyticsId": "PRK_REFUND", "multiplierValue": 1.2,
   "shopTags": ["Refundable"], "modeTags": ["Endless"]},
  {"effect": "Modifer_Cooldown", "analyticsId": "SU_WPN_COOLDOWN", "weaponName": "RPG", "modifierValue": 5},
  {"effect": "Ammo", "analyticsId": "AMMO_RPG", "weaponName": "RPG"},
  {"effect": "Multiplier_Defense_Triggered", "analyticsId": "TRIG", "multiplierValue": 0.5, "lifetimeMinutes": 2},
  {"effect": "Multipler_XP", "analyticsId": "SU_XP_BONUS", "multiplierValue": 1.1},
  {"effect": "Multiplier_Durability", "analyticsId": "SU_WPN_DUR", "multiplierValue": 1.5}
]}})";

// The ids spell out the row: DJAP_1_1 is attack level 1, part 1, and DJDP marks defence. Defence
// stops at level 1, part 0.
const char* kDojo = R"({"type": "catalogue.DojoItemTable", "fields": {"rows": [
  {"isAttack": true, "skillLevel": 1, "skillPart": 0, "multiplier": 1, "analyticsId": "DJAP_1_0"},
  {"isAttack": true, "skillLevel": 1, "skillPart": 1, "multiplier": 1.25, "analyticsId": "DJAP_1_1"},
  {"isAttack": true, "skillLevel": 2, "skillPart": 0, "multiplier": 1.5, "analyticsId": "DJAP_2_0"},
  {"isAttack": false, "skillLevel": 1, "skillPart": 0, "multiplier": 1, "analyticsId": "DJDP_1_0"}
]}})";

}  // namespace

std::map<std::string, std::string> files(const SaveSimOptions& options) {
    // Holds the scene's objects without the enclosing brackets, so that another can be appended;
    // the last map entry adds them. The asset name "cat/source" stands for assets/cat/source.json,
    // without folder and extension.
    std::string roots = R"({"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]})";
    if (options.dojoScreen)
        roots += R"(,{"name":"CustomisationCentral","components":[{"type":"shops.FrontendDojoMediator"}]})";
    // Both gear tables go under the same path, so the source's links need no change. Renaming a
    // table's file means changing its link in source.json too.
    return {
        {"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/cat/gear.json", options.onlyVest ? kGearVest : kGearFull},
        {"assets/cat/weapons.json", kWeapons},
        {"assets/cat/upgrades.json", kUpgrades},
        {"assets/cat/consumables.json", kConsumables},
        {"assets/cat/dojo.json", kDojo},
        {"assets/cat/source.json", R"({"type":"catalogue.CatalogueSource","fields":{
            "weapons":{"$asset":"cat/weapons"}, "weaponUpgrades":{"$asset":"cat/upgrades"},
            "gearItems":{"$asset":"cat/gear"}, "consumables":{"$asset":"cat/consumables"},
            "dojoItems":{"$asset":"cat/dojo"}}})"},
        {"scenes/Start.json", "{\"roots\":[" + roots + "]}"},
    };
}

// Runs for every SaveSim, so the registration must put up with being repeated within one test
// program.
void register_types() { register_game_types(); }

SaveSim::SaveSim(SaveSimOptions options) {
    register_types();
    eng::SimOptions o;
    o.files = files(options);
    o.utc = options.utc;
    sim_ = std::make_unique<eng::Sim>(std::move(o));
    // An absent option leaves the key unset, as on a first start, while an empty string is stored
    // as an empty text.
    if (options.stored) sim_->prefs().set_string("CustomisationState", *options.stored);
    sim_->start();
    profile_ = qs::CustomisationPlayer::GetPersistentInstance();
    // A constructor cannot use ASSERT, so the failure is only recorded and construction goes on.
    // The pointer stays null then, and profile() must not be used.
    if (!profile_) ADD_FAILURE() << "no profile after start-up";
}

std::string SaveSim::storedPlain() {
    std::string s = stored();
    constexpr std::string_view prefix = "Encrypted|";
    // Searching backwards from position 0 matches only at the very start, so this is a prefix
    // test. Text without the prefix is returned as it stands.
    if (s.rfind(prefix, 0) != 0) return s;
    auto r = qs::SaveLoadEncryption::Decrypt(std::string_view(s).substr(prefix.size()),
                                             qs::CustomisationPlayer::c_superSecretKey(), true);
    // The marker matches no real save text, so a failed decryption shows up plainly in a
    // comparison.
    return r.ok() ? r.text : std::string("<undecipherable>");
}

std::string Enciphered(std::string_view plain) {
    // Uses the same key and hashing flag as storedPlain(), which can therefore read the result
    // back. The padding may vary between calls, so compare the plain texts rather than this
    // output.
    return "Encrypted|" + qs::SaveLoadEncryption::Encrypt(plain, qs::CustomisationPlayer::c_superSecretKey(), true);
}

}  // namespace save_test

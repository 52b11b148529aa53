// Whatever the device holds under "CustomisationState", creating the profile must finish with
// the profile loaded, and the text it then writes must read back to the same text. The first
// byte says how the rest is stored: plain, "Encrypted|" followed by the raw bytes, or
// "Encrypted|" followed by the rest enciphered as the game stores it.
//
// Records under the "...NotSaved" keys are written for the record only and never read, so they
// are the one part of the written text allowed to be missing from the second one. A default
// profile, or one read from an older version, has not been through the current reader yet: its
// first reading there settles the last highest wave and the permanent-perk refund, so such a
// profile must read back to itself from its second text on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/save_tokens.hpp"

namespace {

using qs::CustomisationPlayer;

const std::map<std::string, std::string>& Files() {
    static const std::map<std::string, std::string> files = {
        {"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/cat/gear.json", R"({"type": "catalogue.GearItemTable", "fields": {"rows": [
          {"itemTag": "VEST_LVL_1", "partTag": "Chest", "gearType": "Clothing", "durability": 3, "shieldProtection": 40},
          {"itemTag": "CAP", "partTag": "Head", "gearType": "Accessories"},
          {"itemTag": "T1", "partTag": "Arm", "gearType": "Tattoos", "maxSlots": 3, "defaultPerks": ["PRK_X"]}]}})"},
        {"assets/cat/weapons.json", R"({"type": "catalogue.WeaponTable", "fields": {"rows": [{"tag": "RPG"}]}})"},
        {"assets/cat/upgrades.json",
         R"({"type": "catalogue.WeaponUpgradeTable", "fields": {"rows": [{"weaponTag": "RPG", "level": 2}]}})"},
        {"assets/cat/consumables.json", R"({"type": "catalogue.ConsumableTable", "fields": {"rows": [
          {"effect": "Multipler_XP", "analyticsId": "XP_15", "multiplierValue": 1.5},
          {"effect": "Multipler_Cash", "analyticsId": "PRK_X", "multiplierValue": 2, "lifetimeMinutes": 90},
          {"effect": "Multiplier_Punch_Power", "analyticsId": "PRK_REFUND", "multiplierValue": 1.2,
           "shopTags": ["Refundable"], "modeTags": ["Endless"]},
          {"effect": "Modifer_Cooldown", "analyticsId": "SU_WPN_COOLDOWN", "weaponName": "RPG", "modifierValue": 5},
          {"effect": "Ammo", "analyticsId": "AMMO_RPG", "weaponName": "RPG"}]}})"},
        {"assets/cat/dojo.json", R"({"type": "catalogue.DojoItemTable", "fields": {"rows": [
          {"isAttack": true, "skillLevel": 1, "skillPart": 0, "multiplier": 1, "analyticsId": "DJAP_1_0"},
          {"isAttack": false, "skillLevel": 1, "skillPart": 0, "multiplier": 1, "analyticsId": "DJDP_1_0"}]}})"},
        {"assets/cat/source.json", R"({"type":"catalogue.CatalogueSource","fields":{
            "weapons":{"$asset":"cat/weapons"}, "weaponUpgrades":{"$asset":"cat/upgrades"},
            "gearItems":{"$asset":"cat/gear"}, "consumables":{"$asset":"cat/consumables"},
            "dojoItems":{"$asset":"cat/dojo"}}})"},
        {"scenes/Start.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
    };
    return files;
}

[[noreturn]] void Fail(const char* what, std::string_view a = {}, std::string_view b = {}) {
    std::fprintf(stderr, "profile_load: %s\n  first:  %.*s\n  second: %.*s\n", what, int(a.size()), a.data(),
                 int(b.size()), b.data());
    std::abort();
}

void Replace(std::string& text, std::string_view what, std::string_view with) {
    size_t at = text.rfind(what);  // the endless records follow every tag a player names
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The number of tokens the writer spends on "...NotSaved" records for the profile as it is.
size_t NotSavedTokens(CustomisationPlayer& p) {
    size_t n = 0;
    for (const auto& u : p.permanentUpgrades)
        if (u && u->GetSaveStr().empty() && u->IsSaved()) n += 2;
    for (const auto& t : p.temporaryUpgrades)
        if (t && t->upgrade && !dynamic_cast<const CustomisationPlayer::CountdownUpgrade*>(t.get()) &&
            t->upgrade->GetSaveStr().empty() && t->upgrade->IsSaved())
            n += 5;
    for (const auto& t : p.timeBasedUpgrades)
        if (t && t->upgrade && t->upgrade->GetSaveStr().empty() && t->upgrade->IsSaved()) n += 4;
    return n;
}

// The text without its "...NotSaved" records: they sit just before the last twelve tokens (the
// refund flags and the value packs).
std::string WithoutNotSaved(const std::string& text, size_t notSaved) {
    if (notSaved == 0) return text;
    std::vector<std::string_view> t = qs::SaveTokens::Split(text, '|');
    if (t.size() < notSaved + 12) Fail("the text is shorter than its records", text);
    const size_t from = t.size() - 12 - notSaved;
    if (!t[from].ends_with("NotSaved")) Fail("the records before the refund flags are not the unsaved ones", text);
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (i >= from && i < from + notSaved) continue;
        if (!out.empty()) out += '|';
        out += t[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game_types();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;

    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string stored;
    switch (data[0] % 3) {
        case 0: stored = rest; break;
        case 1: stored = "Encrypted|" + rest; break;
        default:
            stored = "Encrypted|" + qs::SaveLoadEncryption::Encrypt(rest, CustomisationPlayer::c_superSecretKey(), true);
            break;
    }

    eng::SimOptions options;
    options.files = Files();
    options.utc = eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9);
    eng::Sim sim(std::move(options));
    sim.prefs().set_string("CustomisationState", stored);
    sim.start();

    CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
    if (!p) Fail("no profile after start-up");
    if (!p->IsLoaded) Fail("the profile is not loaded", stored);
    const bool unreadable = sim.logged("reverting to defaults") || sim.logged("Profile save data unreadable");
    if (unreadable && sim.prefs().get_string(CustomisationPlayer::UnreadableBackupKey) != stored)
        Fail("an unreadable stored value was not kept aside", stored);

    // Writes the profile, reads the text back into it, and gives both the written text and the
    // text the reading leaves, the first without the records no reader reads.
    auto round = [&](std::string& written) {
        written = p->BuildSaveString();
        const size_t notSaved = NotSavedTokens(*p);
        const int highestWave = p->EndlessHighestLevel();
        sim.prefs().set_string("CustomisationState", written);
        p->Load();
        written = WithoutNotSaved(written, notSaved);
        Replace(written, "|LastHighestWaveReached|-1|", "|LastHighestWaveReached|" + std::to_string(highestWave) + "|");
        return p->BuildSaveString();
    };
    std::string first, again;
    const std::string second = round(first);
    const bool settled = first.find("|HasRecievedPermanentPerkReimbursement|True|") != std::string::npos;
    if (settled && second != first) Fail("the written text does not read back to itself", first, second);
    const std::string third = round(again);
    if (third != again) Fail("the settled text does not read back to itself", again, third);

    // Whatever was logged belongs to the input; claim it so the simulation does not object.
    for (const std::string& line : sim.unclaimed_errors()) sim.expect_error(line);
    return 0;
}

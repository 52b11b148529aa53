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
//
// The engine, the content and the scene are built once per process: an engine per input spent
// nearly all its time building. Each reading that must start from nothing gets a profile
// component of its own on the scene's "CustomisationPlayerState" object, created as the first
// profile of a run is, over emptied preferences and an empty log; each input seeds the cipher's
// random source afresh and frees what it made before it returns. What outlives an input cannot
// change the next one's result: the catalogue is only read; the level manager, made on first
// use, loses each profile's subscriptions as that profile goes; the clearing of versions 1 to 10
// resets the social login history and the health record (whose owner the first clearing adds)
// to their defaults, and the profile reads neither. Room kept for the next input (the harness's
// buffers, the profile reader's tokens, the cipher's contexts) holds no content a use reads: each
// use empties or overwrites it first, and the cipher sets its vector on every call and its key
// whenever the key differs from the last.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "engine/crypto/crypto.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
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

// What the reading of a written text must give back, worked out on its tokens (a search of the
// whole text per key would cost more than the reading). The writer ends the text with the twelve
// endless records, a "FoundUpgrade" record per found perk, the "...NotSaved" records and the five
// refund flags and the value packs. The sought records are taken from those places and checked
// by their keys: a search could take a worn item's tag and body slot, which may spell the key and
// a value, for the record itself. The "...NotSaved" records go; a "-1" last highest wave becomes
// the highest wave, which the reading settles it to.
struct Expected {
    std::string text;
    bool settled = false;  // the permanent-perk refund was settled when the text was written
};

// `t` is scratch room for the tokens and `out` the result, both kept from one call to the next.
void ExpectedReading(const std::string& written, size_t notSaved, size_t found, int highestWave,
                     std::vector<std::string_view>& t, Expected& out) {
    constexpr size_t kEndless = 24, kRefundsAndPacks = 12;
    qs::SaveTokens::Split(written, '|', t);
    if (t.size() < kEndless + 2 * found + notSaved + kRefundsAndPacks)
        Fail("the text is shorter than its records", written);
    if (notSaved > 0) {
        const auto from = t.end() - kRefundsAndPacks - ptrdiff_t(notSaved);
        if (!from->ends_with("NotSaved")) Fail("the records before the refund flags are not the unsaved ones", written);
        t.erase(from, from + ptrdiff_t(notSaved));
    }
    const size_t refund = t.size() - kRefundsAndPacks + 2;
    const size_t lastWave = t.size() - kRefundsAndPacks - 2 * found - kEndless + 2;
    if (t[refund] != "HasRecievedPermanentPerkReimbursement" || t[lastWave] != "LastHighestWaveReached")
        Fail("the endless records and refund flags are not where the writer puts them", written);
    out.settled = t[refund + 1] == "True";
    const std::string wave = std::to_string(highestWave);
    if (t[lastWave + 1] == "-1") t[lastWave + 1] = wave;
    out.text.clear();
    out.text.reserve(written.size() + wave.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (i > 0) out.text += '|';
        out.text += t[i];
    }
}

struct Harness {
    eng::Sim sim;
    eng::Object* host = nullptr;  // the scene's "CustomisationPlayerState"
    size_t objects = 0;           // live objects once the scene is up
    // Room kept from one input to the next.
    std::string stored;
    std::vector<std::string_view> tokens;
    Expected first, again;

    Harness() : sim(Options()) {
        sim.start();
        host = sim.world().find(CustomisationPlayer::ObjectName);
        if (!host || !host->get<CustomisationPlayer>()) Fail("no profile after start-up");
        objects = sim.world().object_count();
        Release();
    }

    static eng::SimOptions Options() {
        eng::SimOptions options;
        options.files = Files();
        options.utc = eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9);
        return options;
    }

    // A profile created over `stored`, which the preferences take over, as the first one of a
    // run is; it must come out loaded.
    CustomisationPlayer* Create(std::string stored) {
        sim.prefs().set_string(CustomisationPlayer::CustomisationPlayerPrefKey, std::move(stored));
        CustomisationPlayer::ForgetOnlyOne();
        host->add<CustomisationPlayer>();
        CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
        if (!p || p != host->get<CustomisationPlayer>())
            Fail("the profile found is not the one just created", StoredNow());
        if (!p->IsLoaded) Fail("the profile is not loaded", StoredNow());
        return p;
    }

    std::string_view StoredNow() {
        return sim.prefs().get_string_view(CustomisationPlayer::CustomisationPlayerPrefKey);
    }

    // Frees all an input made before it returns: libFuzzer takes an input that leaves more
    // allocations than it found for a leak and runs the leak check, which costs more than the
    // input.
    void Release() {
        if (CustomisationPlayer* p = host->get<CustomisationPlayer>()) {
            p->isSaveDirty = false;  // its save at destruction would go with the preferences
            sim.world().destroy_now(p);
        }
        sim.prefs().clear();
        sim.clear_log();
    }
};

// The data folder outside the engine, removed at exit.
struct DataFolder {
    std::filesystem::path path;
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Made on first use and never torn down: tearing the engine down at exit would run game code
// after the thread's own state (the engine slot, the cipher's pad source) is gone. Only the
// simulation's data folder is removed.
Harness& TheHarness() {
    static Harness* harness = new Harness();
    static const DataFolder folder{harness->sim.data_dir()};
    return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game_types();
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Harness& h = TheHarness();
    eng::Sim& sim = h.sim;

    // Seeded first, so that the enciphered form of an input is the same on every run.
    eng::crypto::seed_random_bytes(1);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string& stored = h.stored;
    stored.clear();
    if (data[0] % 3 != 0) stored = CustomisationPlayer::EncryptedPrefix;
    if (data[0] % 3 == 2)
        stored += qs::SaveLoadEncryption::Encrypt(rest, CustomisationPlayer::c_superSecretKey(), true);
    else
        stored += rest;

    CustomisationPlayer* p = h.Create(stored);
    const bool unreadable = sim.logged("reverting to defaults") || sim.logged("Profile save data unreadable");
    if (unreadable && sim.prefs().get_string_view(CustomisationPlayer::UnreadableBackupKey) != stored)
        Fail("an unreadable stored value was not kept aside", stored);

    // Reads a written text back and gives what the reading must give back and the text the
    // profile then writes. A fresh profile does the first reading: the fields a reading does not
    // empty first (currencies, flags, endless records, value packs) would otherwise keep what the
    // last reading left, and a record the reader drops would go unseen. The second reading goes
    // into the same profile, as the reload after clearing does.
    auto readBack = [&](std::string written, bool fresh, Expected& expected) {
        ExpectedReading(written, NotSavedTokens(*p), p->foundUpgrades.size(), p->EndlessHighestLevel(), h.tokens,
                        expected);
        if (fresh) {
            h.Release();
            p = h.Create(std::move(written));
        } else {
            sim.prefs().set_string(CustomisationPlayer::CustomisationPlayerPrefKey, std::move(written));
            p->Load();
        }
        return p->BuildSaveString();
    };
    Expected& first = h.first;
    Expected& again = h.again;
    std::string second = readBack(p->BuildSaveString(), true, first);
    if (first.settled && second != first.text)
        Fail("the written text does not read back to itself", first.text, second);
    const std::string third = readBack(std::move(second), false, again);
    if (third != again.text) Fail("the settled text does not read back to itself", again.text, third);

    // The next input must find the world as the scene left it.
    if (sim.world().object_count() != h.objects) Fail("the input left objects behind", stored);
    h.Release();
    return 0;
}

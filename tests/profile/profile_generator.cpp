/*
 * Fills a profile with random values from one seed, prints its state as plain lines, and writes it
 * as an older save text, so that what a reader restores can be compared with what went in.
 * GenerateProfile writes straight into the player and its authoritative equipment set; the other
 * two functions walk that same state and hand back a string. Perks are built through the live
 * catalogue, so a simulation holding one has to run before a profile is generated.
 * OldVersionSaveString also reads the game clock for its time stamp.
 */
#include "tests/profile/profile_generator.hpp"

#include <fmt/format.h>

#include <typeinfo>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "profile/save_text.hpp"
#include "profile/utc_now.hpp"

namespace save_test {

namespace {

using qs::CustomisationPlayer;
using CP = CustomisationPlayer;

// The draws share one engine, so adding, removing or moving one changes every later value for the
// same seed. A seed also names the same profile only within one toolchain, because the standard
// leaves the distribution's algorithm and the order of argument evaluation open.
struct Gen {
    std::mt19937 rng;
    // Both ends are included and lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Bool() { return Int(0, 1) == 1; }
    // The list must not be empty: a size of 0 would ask for a number between 0 and -1. The result
    // refers into the list, so it lives as long as the list does.
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[size_t(Int(0, int(v.size()) - 1))];
    }
    // Days stop at 28, so each drawn day exists in February too and no calendar check is needed.
    eng::DateTime Date() {
        return eng::DateTime::from_ymdhms(Int(2014, 2030), Int(1, 12), Int(1, 28), Int(0, 23), Int(0, 59), Int(0, 59));
    }
    // Gives 0 to 500 in steps of 0.125; a draw of 100 becomes 12.5. Such values need at most three
    // decimals, so writing them as text loses nothing.
    float Number() { return float(Int(0, 4000)) / 8.0f; }  // exact in binary: 12.5, 0, 1440
};

// The effect comes from the group and the values from the type, so the lookup has to deliver both.
// The result is null without a catalogue or for an unknown tag; the callers store it unchecked, so
// the tags they pass must be in the catalogue.
std::shared_ptr<CP::BaseUpgrade> FromCatalogue(std::string_view tag) {
    const qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
    std::shared_ptr<qs::catalogue::ConsumableType> c;
    std::shared_ptr<qs::catalogue::ConsumableGroup> g;
    if (!catalogue || !catalogue->FindConsumableTypeAndGroup(tag, c, g)) return nullptr;
    return qs::profile::Translate(g->effect, c.get());
}

// The class name is included so that two perks with equal tags but different classes do not
// compare equal. That name is implementation-defined, so compare the text only within one build
// and do not store it.
std::string UpgradeText(const CP::IUpgrade* u) {
    if (!u) return "none";
    return fmt::format("{}:{}:{}", typeid(*u).name(), u->GetUniqueTag(), u->GetOldStyleSaveStr());
}

}  // namespace

// The equipment set is replaced whole, while lists held by the player itself are cleared one by
// one before filling. A new list on the player needs its own clear, or a second call would add to
// the first call's entries.
void GenerateProfile(CustomisationPlayer& p, uint32_t seed) {
    Gen g{std::mt19937(seed)};
    const std::vector<std::string> perks = {"XP_15", "PRK_X", "PRK_REFUND", "SU_WPN_COOLDOWN", "TRIG"};
    const std::vector<std::string> patterns = {"camo", "gold", "red", ""};
    const std::vector<std::string> attachments = {"scope", "grip"};
    const std::vector<std::string> parts = {"Chest", "Head", "Arm", "Face"};

    auto& set = p.GetAuthoritativeEquipmentSet();
    // The reference is assigned through, so the player's own set is reset. Code below uses
    // set.equippedWeapon at once and therefore relies on a default set already having one.
    set = CP::CharacterDataEquipmentSet();
    // Negative balances are drawn too, and the upper end of two billion still fits a 32-bit int.
    p.currentCoins = g.Int(-100, 2000000000);
    p.currentGold = g.Int(-5, 100000);
    p.playerXPState->SetXPRaw(g.Int(0, 1000000));
    p.playerAppRateState = CP::RateMyAppStatus(g.Int(0, 2));

    // Up to three weapons share two tags, so a tag can occur more than once in the list.
    for (int w = g.Int(0, 3); w > 0; --w) {
        auto weapon = std::make_shared<CP::OwnedWeapon>(g.Bool() ? "RPG" : "Shotgun", 0);
        // A weapon owns each level at most once; the saved form keys its items by level.
        int index = g.Int(0, 1);
        // The index grows by 1 or 2 each round, so it cannot repeat: a start of 1 with steps 2 and
        // 1 gives levels 1, 3 and 4. The step also runs after the last level, which uses up one
        // more draw.
        for (int l = g.Int(1, 3); l > 0; --l, index += g.Int(1, 2)) {
            weapon->AddNewWeaponLevel(index, g.Int(-1, 50));
            auto& level = *weapon->levels.back();
            // The worn pattern is drawn apart from the owned ones, so a level may wear a pattern
            // it does not own, and the owned ones may repeat.
            level.equippedPatternTag = g.Pick(patterns);
            for (int k = g.Int(0, 2); k > 0; --k) level.ownedPatterns.push_back(g.Pick(patterns));
            for (int k = g.Int(0, 2); k > 0; --k)
                level.ownedAttachments.push_back(std::make_shared<CP::OwnedWeaponAttachment>(g.Pick(attachments)));
        }
        set.ownedWeapons.push_back(weapon);
    }
    for (const char* vest : {"VEST_LVL_1", "VEST_LVL_2"}) {
        if (!g.Bool()) continue;
        auto item = std::make_shared<CP::OwnedGearItem>();
        item->uniqueTag = vest;
        item->charges = g.Int(-1, 9);
        // Character 9 is the digit that ends the tag, so VEST_LVL_1 gets 40 and VEST_LVL_2 gets
        // 60. These numbers must match the catalogue, or a profile read back would differ from the
        // generated one.
        item->shieldProtection = vest[9] == '1' ? 40 : 60;  // the reader takes it from the catalogue
        set.ownedClothing.push_back(item);
    }
    for (const char* tag : {"CAP", "GLASSES"}) {
        if (!g.Bool()) continue;
        auto item = std::make_shared<CP::OwnedGearItem>();
        item->uniqueTag = tag;
        set.ownedAccessories.push_back(item);
    }
    for (const char* tag : {"T1", "TAT_ARM"}) {
        if (!g.Bool()) continue;
        auto tattoo = std::make_shared<CP::OwnedTattooItem>(3);
        tattoo->uniqueTag = tag;
        // Each slot is filled or left empty on its own, so slot 2 can hold a perk while slot 0 is
        // empty. This exercises slot positions and not just the number of perks.
        for (int s = 0; s < 3; ++s) {
            if (!g.Bool()) continue;
            auto perk = std::make_shared<CP::TimeBasedUpgrade>();
            perk->upgrade = FromCatalogue(g.Pick(perks));
            perk->expireTime = g.Date();
            perk->originalMinutes = g.Number();
            tattoo->ApplyPerk(perk, s);
        }
        set.ownedTattoos.push_back(tattoo);
    }
    // These lists belong to the player and not to the equipment set, so the reset at the top did
    // not touch them.
    p.permanentUpgrades.clear();
    p.temporaryUpgrades.clear();
    p.timeBasedUpgrades.clear();
    for (int k = g.Int(0, 3); k > 0; --k) p.permanentUpgrades.push_back(FromCatalogue(g.Pick(perks)));
    for (int k = g.Int(0, 3); k > 0; --k) {
        auto t = std::make_shared<CP::TemporaryUpgrade>();
        t->howLimited = CP::TemporaryUpgrade::LimitedBy(g.Int(0, 2));
        // What is left and the original limit are drawn apart, so the first may be larger than the
        // second.
        t->numOfLimit = g.Int(-1, 10);
        t->originalLimit = g.Int(-1, 10);
        t->upgrade = FromCatalogue(g.Pick(perks));
        p.temporaryUpgrades.push_back(t);
    }
    for (int k = g.Int(0, 3); k > 0; --k) {
        auto t = std::make_shared<CP::TimeBasedUpgrade>();
        t->expireTime = g.Date();
        t->originalMinutes = g.Number();
        t->upgrade = FromCatalogue(g.Pick(perks));
        p.timeBasedUpgrades.push_back(t);
    }
    // The loop goes over addresses so that the pushes reach the set's own lists; a list of values
    // would fill copies. The tags are drawn without regard to what the profile owns.
    for (auto* list : {&set.equippedAccessories, &set.equippedTattoos, &set.equippedClothing})
        for (int k = g.Int(0, 2); k > 0; --k)
            list->push_back(std::make_shared<CP::EquippedThing>(g.Bool() ? "CAP" : "T1", g.Pick(parts)));
    for (int k = g.Int(0, 2); k > 0; --k)
        set.weaponCooldowns.push_back(
            std::make_shared<CP::WeaponCooldown>(g.Bool() ? "RPG" : "Shotgun", g.Int(0, 3), g.Number()));
    // The first weapon's first level is equipped, and a matching cooldown is added first so that
    // the search below finds one.
    if (!set.ownedWeapons.empty() && g.Bool()) {
        const auto& weapon = *set.ownedWeapons.front();
        set.equippedWeapon->weaponTag = weapon.uniqueTag;
        set.equippedWeapon->level = weapon.levels.front()->index;
        set.weaponCooldowns.push_back(
            std::make_shared<CP::WeaponCooldown>(weapon.uniqueTag, set.equippedWeapon->level, g.Number()));
        // The random cooldowns may already hold this weapon and level, so the first match is
        // linked, which need not be the one just added. With RPG level 1 at 3.5 and again at 9,
        // the 3.5 record is taken. The weapon and the list then share one object.
        for (const auto& c : set.weaponCooldowns)
            if (c->Equals(weapon.uniqueTag, set.equippedWeapon->level)) {
                set.equippedWeapon->weaponCooldown = c;
                break;
            }
    }
    p.dojoSkills->attackLevel = g.Int(1, 3);
    p.dojoSkills->attackPart = g.Int(0, 2);
    p.dojoSkills->defenseLevel = g.Int(1, 3);
    p.dojoSkills->defensePart = g.Int(0, 2);
    p.isLevelHealthLocked = g.Bool();
    p.hasCompletedFirstTwentyMinutes = g.Bool();

    auto& e = *p.endlessSaveData;
    e.HighestWaveReached = g.Int(0, 200);
    e.LastHighestWaveReached = g.Int(0, 200);
    e.TimeHighestWaveReached = g.Date();
    e.SessionsSinceHighestWaveReached = g.Int(0, 50);
    e.TimeLastEndlessPerkBought = g.Date();
    e.SessionsSinceLastEndlessPerkBought = g.Int(0, 50);
    e.LastEndlessPlayTime = g.Date();
    e.HighestRank = g.Int(0, 100);
    e.WeeklyHighestWaveReached = g.Int(0, 100);
    e.WeeklyHighestEnemiesKilled = g.Int(0, 1000);
    e.WeeklyPerksUsed = g.Int(0, 10);
    e.WeeklySubmitTimestamp = g.Date();
    p.foundUpgrades.clear();
    // Found perks are kept as tags, not as perk objects, and may repeat.
    for (int k = g.Int(0, 2); k > 0; --k) p.foundUpgrades.push_back(g.Pick(perks));
    auto& r = *p.reimbursementSaveData;
    r.SetHasRecievedVestReimbursement();
    r.SetHasRecievedPermanentPerkReimbursement();
    r.SetHasRecievedEndlessTattooPerkReimbursement();
    r.SetHasRecievedEndlessPerkReimbursement();
    r.SetHasRecievedEndlessProgressReimbursement();
    p.valuePacksBought.clear();
    // The map keeps one entry per index, so a repeated index overwrites the earlier flag and three
    // rounds may leave fewer than three packs.
    for (int k = g.Int(0, 3); k > 0; --k) p.valuePacksBought[g.Int(0, 12)] = g.Bool();
    p.hasUsedVendingMachines = g.Bool();  // only versions 11 and 12 stored it
}

// Two profiles are equal for a test when these texts are equal. Lists are printed in their stored
// order, so a reordering shows up as a difference. The vending machine flag is not printed.
std::string DumpSavedFields(CustomisationPlayer& p) {
    using qs::SaveText::Date;
    std::string out;
    auto line = [&out](const std::string& s) {
        out += s;
        out += '\n';
    };
    auto& set = p.GetAuthoritativeEquipmentSet();
    line(fmt::format("coins {} gold {} xp {} rated {}", p.currentCoins, p.currentGold, p.playerXPState->GetXPRaw(),
                     int(p.playerAppRateState)));
    for (const auto& w : set.ownedWeapons) {
        line("weapon " + w->uniqueTag);
        for (const auto& l : w->levels) {
            std::string a;
            for (const auto& x : l->ownedAttachments) a += x->myUniqueTag + ",";
            line(fmt::format(" level {} uses {} worn '{}' owns {} attachments {}", l->index, l->usesLeft,
                             l->equippedPatternTag, fmt::join(l->ownedPatterns, ","), a));
        }
    }
    for (const auto& c : set.ownedClothing)
        line(fmt::format("clothes {} {} {}", c->uniqueTag, c->charges, c->shieldProtection));
    for (const auto& c : set.ownedAccessories) line("accessory " + c->uniqueTag);
    for (const auto& t : set.ownedTattoos) {
        line(fmt::format("tattoo {} slots {}", t->uniqueTag, t->Slots()));
        // Empty slots print nothing, but the slot number is on the line, so the same perk in
        // another slot still gives another text.
        for (int s = 0; s < t->Slots(); ++s)
            if (auto u = t->GetUpgradeAtIndex(s))
                line(fmt::format(" slot {} {} {} {}", s, Date(u->expireTime), u->originalMinutes,
                                 UpgradeText(u->upgrade.get())));
    }
    for (const auto& u : p.permanentUpgrades) line("permanent " + UpgradeText(u.get()));
    for (const auto& t : p.temporaryUpgrades)
        line(fmt::format("temporary {} {} {} {}", int(t->howLimited), t->numOfLimit, t->originalLimit,
                         UpgradeText(t->upgrade.get())));
    for (const auto& t : p.timeBasedUpgrades)
        line(fmt::format("timed {} {} {}", Date(t->expireTime), t->originalMinutes, UpgradeText(t->upgrade.get())));
    for (const auto& e : set.equippedAccessories) line("worn accessory " + e->uniqueTag + " " + e->bodyPart);
    for (const auto& e : set.equippedTattoos) line("worn tattoo " + e->uniqueTag + " " + e->bodyPart);
    for (const auto& e : set.equippedClothing) line("worn clothes " + e->uniqueTag + " " + e->bodyPart);
    // A missing cooldown record prints -1, which generated cooldowns cannot reach since they start
    // at 0. A lost link therefore differs from a cooldown that has run out.
    line(fmt::format(
        "equipped '{}' {} cooldown {}", set.equippedWeapon->weaponTag, set.equippedWeapon->level,
        set.equippedWeapon->weaponCooldown ? set.equippedWeapon->weaponCooldown->cooldownRemaining : -1.0f));
    for (const auto& c : set.weaponCooldowns)
        line(fmt::format("cooldown {} {} {}", c->weaponTag, c->level, c->cooldownRemaining));
    const auto& d = *p.dojoSkills;
    line(fmt::format("dojo {} {} {} {}", d.attackLevel, d.attackPart, d.defenseLevel, d.defensePart));
    line(fmt::format("lock {} twenty {}", p.isLevelHealthLocked, p.hasCompletedFirstTwentyMinutes));
    const auto& e = *p.endlessSaveData;
    line(fmt::format("endless {} {} {} {} {} {} {} {} {} {} {} {}", e.HighestWaveReached, e.LastHighestWaveReached,
                     Date(e.TimeHighestWaveReached), e.SessionsSinceHighestWaveReached,
                     Date(e.TimeLastEndlessPerkBought), e.SessionsSinceLastEndlessPerkBought,
                     Date(e.LastEndlessPlayTime), e.HighestRank, e.WeeklyHighestWaveReached,
                     e.WeeklyHighestEnemiesKilled, e.WeeklyPerksUsed, Date(e.WeeklySubmitTimestamp)));
    line(fmt::format("found {}", fmt::join(p.foundUpgrades, ",")));
    const auto& r = *p.reimbursementSaveData;
    line(fmt::format("refunds {} {} {} {} {}", r.HasRecievedVestReimbursement, r.HasRecievedPermanentPerkReimbursement,
                     r.HasRecievedEndlessTattooPerkReimbursement, r.HasRecievedEndlessPerkReimbursement,
                     r.HasRecievedEndlessProgressReimbursement));
    for (const auto& [index, bought] : p.valuePacksBought) line(fmt::format("pack {} {}", index, bought));
    return out;
}

// Names and values form one chain split by bars. Each record after the header brings its own
// leading bar, so an optional one can be left out without disturbing its neighbours.
std::string OldVersionSaveString(CustomisationPlayer& p, int version) {
    using namespace qs::SaveText;
    using Limit = CP::TemporaryUpgrade::LimitedBy;
    auto& set = p.GetAuthoritativeEquipmentSet();
    std::string out =
        fmt::format("Version|{}|TimeStamp|{}|Coins|{}|Gold|{}|XP|{}|RatedApp|{}", version, Date(qs::UtcNow()),
                    p.currentCoins, p.currentGold, p.playerXPState->GetXPRaw(), int(p.playerAppRateState));
    for (const auto& w : set.ownedWeapons)
        out += fmt::format("|Weapon|{}|{}|0|{}|{}", w->uniqueTag, w->GetOwnedLevelsStr(), w->GetPatternsSaveStr(),
                           w->GetAttachmentsSaveStr());
    // Tag and charges share one field, joined by a caret: four charges give VEST_LVL_1^4.
    for (const auto& c : set.ownedClothing) out += fmt::format("|Clothes|{}^{}", c->uniqueTag, c->charges);
    for (const auto& a : set.ownedAccessories) out += "|Accessory|" + a->uniqueTag;
    for (const auto& t : set.ownedTattoos) out += "|Tattoo|" + t->uniqueTag;
    // An empty text leaves the whole record out, not just its value. The perk pointers are used
    // unchecked here and below, so each must have come from a successful catalogue lookup.
    for (const auto& u : p.permanentUpgrades)
        if (std::string text = u->GetOldStyleSaveStr(); !text.empty()) out += "|PermanentBuff|" + text;
    // Whatever is not a floor limit is written as uses: a wave limit with 4 left of 6 becomes
    // Uses|4|6, so its kind cannot be read back.
    for (const auto& t : p.temporaryUpgrades)
        if (std::string text = t->upgrade->GetOldStyleSaveStr(); !text.empty())
            out += fmt::format("|TemporaryBuff|{}|{}|{}|{}", t->howLimited == Limit::Floors ? "Floors" : "Uses",
                               t->numOfLimit, t->originalLimit, text);
    for (const auto& t : p.timeBasedUpgrades)
        if (std::string text = t->upgrade->GetOldStyleSaveStr(); !text.empty())
            out += fmt::format("|TimeBasedBuff|{}|{}|{}", Date(t->expireTime), Number(t->originalMinutes), text);
    // For a version below the constant, CAP on the Head is written as AccessoryWorn|CAP|Head|0;
    // from that version on the trailing 0 is gone. The suffix must match the version in the
    // header, as that is how a reader can tell the two widths apart.
    const std::string wider = version < CP::c_equippedItemDataNarrowVersion ? "|0" : "";
    for (const auto& e : set.equippedAccessories) out += "|AccessoryWorn|" + e->uniqueTag + "|" + e->bodyPart + wider;
    for (const auto& e : set.equippedTattoos) out += "|TattooWorn|" + e->uniqueTag + "|" + e->bodyPart + wider;
    for (const auto& e : set.equippedClothing) out += "|ClothesWorn|" + e->uniqueTag + "|" + e->bodyPart + wider;
    // Without an equipped weapon there is no record at all, instead of one with an empty tag.
    if (!set.equippedWeapon->weaponTag.empty())
        out += fmt::format("|WeaponEquipped|{}|{}", set.equippedWeapon->weaponTag, set.equippedWeapon->level);
    for (const auto& c : set.weaponCooldowns)
        out += fmt::format("|WeaponCooldown|{}|{}|{}", c->weaponTag, c->level, Number(c->cooldownRemaining));
    // One wave number stands for the endless data here; the dates, session counts and weekly
    // values printed by DumpSavedFields are not written.
    out += fmt::format("|DojoSkills|{}|LevelHealthLock|{}|FirstTwentyMinutes|{}|EndlessHighestWave|{}",
                       p.dojoSkills->GetSaveStr(), Bool(p.isLevelHealthLocked), Bool(p.hasCompletedFirstTwentyMinutes),
                       p.EndlessHighestLevel());
    for (const auto& tag : p.foundUpgrades) out += "|FoundUpgrade|" + tag;
    // Of the five refund flags just this one has a record, written when set. A comparison after
    // reading must allow for the other four.
    if (p.reimbursementSaveData->HasRecievedVestReimbursement) out += "|HasRecievedVestReimbursement|True";
    return out + "|HasUsedVendingMachines|" + Bool(p.hasUsedVendingMachines);
}

}  // namespace save_test

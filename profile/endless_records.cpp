/*
 * Keeps the endless-mode records and works out refunds for withdrawn items. The record setters
 * overwrite values and stamp them with the current time, and the two append methods turn the saved
 * fields into key-value text. A refund looks its tag up in a fixed price table, then either pays
 * the player at once or adds to CoinsOutstanding and GoldOutstanding, which
 * ApplyOutstandingReimbursements later pays and zeroes. The refund methods neither test nor set
 * the HasRecieved flags, so a caller that repeats a refund pays or owes it again.
 */
#include "profile/endless_records.hpp"

#include <charconv>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_text.hpp"
#include "profile/utc_now.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs::profile {

EndlessSaveData::EndlessSaveData() {
    // One clock reading is shared, so the four moments of a new record are exactly equal.
    eng::DateTime now = UtcNow();
    TimeHighestWaveReached = now;
    TimeLastEndlessPerkBought = now;
    LastEndlessPlayTime = now;
    WeeklySubmitTimestamp = now;
}

void EndlessSaveData::RegisterHighestWaveReached(int newValue) {
    // The old best must be copied before it is overwritten. With a best of 12 and a new value of
    // 15, LastHighestWaveReached becomes 12; on a fresh record the first call turns its -1 into 0.
    LastHighestWaveReached = HighestWaveReached;
    HighestWaveReached = newValue;
    TimeHighestWaveReached = UtcNow();
    SessionsSinceHighestWaveReached = 0;
}

// Both session counters step together, and each is zeroed by its own event. Called after
// RegisterHighestWaveReached, this leaves that counter at 1; called before it, the counter ends at
// 0.
void EndlessSaveData::RegisterEndlessPlay() {
    LastEndlessPlayTime = UtcNow();
    ++SessionsSinceHighestWaveReached;
    ++SessionsSinceLastEndlessPerkBought;
}

void EndlessSaveData::RegisterEndlessPerkBought() {
    TimeLastEndlessPerkBought = UtcNow();
    SessionsSinceLastEndlessPerkBought = 0;
}

void EndlessSaveData::RegisterHighestRank(int newValue) { HighestRank = newValue; }

// Replaces the three weekly values as a group without comparing them with the old ones. The new
// timestamp is the one IsWeeklyDataStillValid later places in the leaderboard's calendar.
void EndlessSaveData::RegisterWeeklyData(int waveReached, int enemiesKilled, int perksUsed) {
    WeeklyHighestWaveReached = waveReached;
    WeeklyHighestEnemiesKilled = enemiesKilled;
    WeeklyPerksUsed = perksUsed;
    WeeklySubmitTimestamp = UtcNow();
}

bool EndlessSaveData::IsSameWeek(const eng::DateTime& submitted, const eng::DateTime& serverNow,
                                 const eng::DateTime& start, int resetPeriodHours) {
    // Must come before the lambda runs, which would otherwise divide by zero.
    if (resetPeriodHours <= 0) return true;
    constexpr int64_t kTicksPerHour = 3600 * eng::DateTime::kTicksPerSecond;
    // Whole hours since the start, divided by the period in whole numbers, give the week index.
    // With a period of 168, a submission 160 hours after the start is in week 0 and a server time
    // 170 hours after it is in week 1, so the two differ although only 10 hours lie between them.
    auto week = [&](const eng::DateTime& t) { return ((t.ticks - start.ticks) / kTicksPerHour) / resetPeriodHours; };
    return week(serverNow) == week(submitted);
}

bool EndlessSaveData::IsWeeklyDataStillValid() const {
    return IsSameWeek(WeeklySubmitTimestamp, FriendTrackerProxy::serverNow(),
                      FriendTrackerProxy::WeeklyLeaderboardStartDate(),
                      FriendTrackerProxy::WeeklyLeaderboardResetPeriod);
}

void EndlessSaveData::AppendSaveString(std::string& out) const {
    // Writes the key between two bars and leaves the value to follow directly, as in
    // |EndlessHighestWave| and then the number. No bar closes the pair; the next key's leading bar
    // does that.
    auto key = [&out](std::string_view name) {
        out += '|';
        out += name;
        out += '|';
    };
    auto count = [&](std::string_view name, int32_t value) {
        key(name);
        SaveText::AppendInt(out, value);
    };
    auto date = [&](std::string_view name, const eng::DateTime& value) {
        key(name);
        SaveText::AppendDate(out, value);
    };
    // The keys are part of the saved text and need not match the field names: HighestWaveReached
    // goes out as EndlessHighestWave and HighestRank as EndlessHighestRank. Renaming a field must
    // leave its key alone.
    count("EndlessHighestWave", HighestWaveReached);
    count("LastHighestWaveReached", LastHighestWaveReached);
    date("TimeHighestWaveReached", TimeHighestWaveReached);
    count("SessionsSinceHighestWaveReached", SessionsSinceHighestWaveReached);
    date("TimeLastEndlessPerkBought", TimeLastEndlessPerkBought);
    count("SessionsSinceLastEndlessPerkBought", SessionsSinceLastEndlessPerkBought);
    date("LastEndlessPlayTime", LastEndlessPlayTime);
    count("EndlessHighestRank", HighestRank);
    count("WeeklyHighestWaveReached", WeeklyHighestWaveReached);
    count("WeeklyHighestEnemiesKilled", WeeklyHighestEnemiesKilled);
    count("WeeklyPerksUsed", WeeklyPerksUsed);
    date("WeeklySubmitTimestamp", WeeklySubmitTimestamp);
}

// Only the flags are written. The amounts owed and the removal lists stay out of the text.
void ReimbursementSaveData::AppendSaveString(std::string& out) const {
    auto pair = [&out](std::string_view key, bool value) {
        out += '|';
        out += key;
        out += '|';
        SaveText::AppendBool(out, value);
    };
    pair("HasRecievedVestReimbursement", HasRecievedVestReimbursement);
    pair("HasRecievedPermanentPerkReimbursement", HasRecievedPermanentPerkReimbursement);
    pair("HasRecievedEndlessTattooPerkReimbursement", HasRecievedEndlessTattooPerkReimbursement);
    pair("HasRecievedEndlessPerkReimbursement", HasRecievedEndlessPerkReimbursement);
    pair("HasRecievedEndlessProgressReimbursement", HasRecievedEndlessProgressReimbursement);
}

// The HasRecieved flags are left as they are, since they record refunds already given rather than
// work still to do.
void ReimbursementSaveData::ResetOutstanding() {
    temporaryUpgradesToRemove.clear();
    foundUpgradesToRemove.clear();
    tattooUpgradesToRemove.clear();
    CoinsOutstanding = 0;
    GoldOutstanding = 0;
}

const ReimbursementSaveData::PriceTable& ReimbursementSaveData::vestPricesIn11() {
    // Where both prices are set, RefundVest uses the gold one. The static table is built once and
    // lives until the program ends, so references and pointers into it stay valid.
    static const PriceTable table = {{"VEST_LVL_0", {0, 0}},    {"VEST_LVL_1", {1500, -1}},  {"VEST_LVL_2", {3000, 3}},
                                     {"VEST_LVL_3", {5000, 8}}, {"VEST_LVL_4", {10000, 25}}, {"VEST_LVL_5", {-1, 40}}};
    return table;
}

const ReimbursementSaveData::PriceTable& ReimbursementSaveData::permanentPerkPricesIn13() {
    // The coin price here is 0, not -1, but RefundPermanentPerk reads only the gold price.
    static const PriceTable table = {{"SU_WPN_DUR", {0, 3}},         {"SU_XP_BONUS", {0, 8}},
                                     {"SU_WPN_COOLDOWN", {0, 12}},   {"SU_CBO_CASH_BONUS", {0, 12}},
                                     {"SU_TAT_CASH_BONUS", {0, 20}}, {"SU_FLR_CASH_BONUS", {0, 25}}};
    return table;
}

const ReimbursementSaveData::PriceTable& ReimbursementSaveData::tattooPerkPricesIn13() {
    static const PriceTable table = {
        {"TTO_BAG_RATE", {-1, 3}}, {"TTO_VENDING_PRICES", {-1, 4}}, {"TTO_THUG_POWER", {-1, 4}}};
    return table;
}

const ReimbursementSaveData::PriceTable& ReimbursementSaveData::endlessPerkPricesIn13() {
    static const PriceTable table = {
        {"PRK_HEAD_START_1", {-1, 1}},    {"PRK_HEAD_START_2", {-1, 2}},       {"PRK_HEAD_START_3", {-1, 3}},
        {"PRK_HEAD_START_4", {-1, 4}},    {"PRK_BAG_CONTENTS_2", {2000, -1}},  {"PRK_BAG_CONTENTS_3", {3000, -1}},
        {"PRK_BAG_CONTENTS_4", {-1, 2}},  {"PRK_PUNCH_ENDLESS_2", {2000, -1}}, {"PRK_PUNCH_ENDLESS_3", {3000, -1}},
        {"PRK_PUNCH_ENDLESS_4", {-1, 1}}, {"PRK_KICK_ENDLESS_2", {2000, -1}},  {"PRK_KICK_ENDLESS_3", {3000, -1}},
        {"PRK_KICK_ENDLESS_4", {-1, 1}},  {"PRK_SAVE_ME", {2500, -1}}};
    return table;
}

namespace {

// Returns a pointer into the table, or null for a tag it does not price. The table's std::less<>
// comparison lets a string_view be looked up without building a string.
const ReimbursementSaveData::PricePair* find_price(const ReimbursementSaveData::PriceTable& table,
                                                   std::string_view tag) {
    auto it = table.find(tag);
    return it == table.end() ? nullptr : &it->second;
}

// What is owed is added to what is owed already; the sum stays within 32 bits.
void owe(int& outstanding, int amount) { outstanding = profile::SaturatingAdd(outstanding, amount); }

}  // namespace

// Gold takes precedence and coins are paid only when the gold price is -1. VEST_LVL_1 pays 1500
// coins, while VEST_LVL_2 pays 3 gold and not its 3000 coins. An unknown tag pays nothing.
void ReimbursementSaveData::RefundVest(CustomisationPlayer& player, std::string_view uniqueTag) {
    const PricePair* price = find_price(vestPricesIn11(), uniqueTag);
    if (!price) return;
    if (price->goldPrice == -1)
        player.AddCoinEarned(price->coinPrice);
    else
        player.AddGoldEarned(price->goldPrice);
}

void ReimbursementSaveData::RefundPermanentPerk(CustomisationPlayer& player, std::string_view uniqueTag) {
    const PricePair* price = find_price(permanentPerkPricesIn13(), uniqueTag);
    if (!price || price->goldPrice == -1) return;
    player.AddGoldEarned(price->goldPrice);
}

// Leaves the player untouched and only raises what is owed, in gold unless the gold price is -1.
// TTO_BAG_RATE adds 3 gold.
void ReimbursementSaveData::RefundTattooPerk(CustomisationPlayer&, std::string_view uniqueTag) {
    const PricePair* price = find_price(tattooPerkPricesIn13(), uniqueTag);
    if (!price) return;
    if (price->goldPrice == -1)
        owe(CoinsOutstanding, price->coinPrice);
    else
        owe(GoldOutstanding, price->goldPrice);
}

// Prices this one tag alone; RefundEndlessPerk calls it once for each level it covers.
// PRK_KICK_ENDLESS_2 adds 2000 coins and PRK_KICK_ENDLESS_4 adds 1 gold.
void ReimbursementSaveData::RefundIndividualEndlessPerk(CustomisationPlayer&, std::string_view uniqueTag) {
    const PricePair* price = find_price(endlessPerkPricesIn13(), uniqueTag);
    if (!price) return;
    if (price->goldPrice == -1)
        owe(CoinsOutstanding, price->coinPrice);
    else
        owe(GoldOutstanding, price->goldPrice);
}

// Splits the tag into a stem and a level number, owes for the priced lower levels, then for the
// tag itself. PRK_HEAD_START_3 adds 1 + 2 + 3 = 6 gold; PRK_BAG_CONTENTS_4 adds 2000 + 3000 coins
// and 2 gold.
void ReimbursementSaveData::RefundEndlessPerk(CustomisationPlayer& player, std::string_view uniqueTag) {
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= uniqueTag.size();) {
        size_t end = uniqueTag.find('_', start);
        if (end == std::string_view::npos) end = uniqueTag.size();
        // Empty pieces from doubled, leading or trailing underscores are dropped, so they do not
        // reach the stem either.
        if (end > start) parts.push_back(uniqueTag.substr(start, end - start));
        start = end + 1;
    }
    if (!parts.empty()) {
        std::string_view last = parts.back();
        int n = 0;
        auto [ptr, ec] = std::from_chars(last.data(), last.data() + last.size(), n);
        // The whole last piece must be a number that fits an int. Level 1 has nothing below it,
        // and a tag such as PRK_SAVE_ME has no level, so both go straight to the single refund at
        // the end.
        if (ec == std::errc() && ptr == last.data() + last.size() && n >= 2) {
            std::string stem;
            for (size_t i = 0; i + 1 < parts.size(); ++i) {
                if (i) stem += '_';
                stem += parts[i];
            }
            // Only levels the table prices are looked at, so a huge level costs no long walk.
            for (const auto& [tag, price] : endlessPerkPricesIn13()) {
                (void)price;
                // The length test comes first so that indexing at stem.size() stays inside the tag
                // and at least one character is left for the level.
                if (tag.size() <= stem.size() + 1 || tag.compare(0, stem.size(), stem) != 0 || tag[stem.size()] != '_')
                    continue;
                std::string_view level = std::string_view(tag).substr(stem.size() + 1);
                int k = 0;
                auto [p2, e2] = std::from_chars(level.data(), level.data() + level.size(), k);
                // A short stem can match a longer family: stem PRK against PRK_HEAD_START_1 leaves
                // HEAD_START_1, which is not a number and is skipped.
                if (e2 != std::errc() || p2 != level.data() + level.size()) continue;
                // Rebuilding the tag from k accepts only the plain spelling of a level, without
                // leading zeros. Level n itself is excluded here because the call after the loop
                // adds it.
                if (k >= 1 && k <= n - 1 && tag == stem + "_" + std::to_string(k))
                    RefundIndividualEndlessPerk(player, tag);
            }
        }
    }
    // Runs for every tag, numbered or not; one the table does not price adds nothing.
    RefundIndividualEndlessPerk(player, uniqueTag);
}

bool ReimbursementSaveData::HasDojoAtRefundableLevel(CustomisationPlayer& player) {
    // The player's own catalogue is preferred and the central one is the fallback. With neither,
    // the answer is false and no progress refund is owed.
    const CustomisationMgr* catalogue = player.customisationMgr.get();
    if (!catalogue) catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!catalogue) return false;
    // Either skill is enough: the player's attack or defence multiplier must be at least that of
    // the named catalogue item.
    return catalogue->FindDojoItemMultiplier("DJAP_2_0") <= player.GetDojoSkillsAttackMultiplier() ||
           catalogue->FindDojoItemMultiplier("DJDP_2_0") <= player.GetDojoSkillsDefenseMultiplier();
}

bool ReimbursementSaveData::HasWeaponAtRefundableLevel(CustomisationPlayer& player) {
    const CustomisationMgr* catalogue = player.customisationMgr.get();
    if (!catalogue) catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!catalogue) return false;
    for (std::string_view tag : {"Shotgun", "ASSAULT_RIFLE", "MINIGUN", "RPG"}) {
        std::shared_ptr<catalogue::WeaponType> weapon;
        if (!catalogue->FindWeaponType(tag, weapon) || !weapon) continue;
        const int upgrades = int(weapon->upgrades.size());
        // The upper bound is included, so a weapon with 3 upgrades is tested at levels 0 to 3.
        // Owning any one of them is enough.
        for (int level = 0; level <= upgrades; ++level)
            if (player.IsWeaponUpgradeOwned(tag, level)) return true;
    }
    return false;
}

void ReimbursementSaveData::RefundEndlessProgress(CustomisationPlayer& player) {
    const int wave = player.EndlessHighestLevel();
    if (wave < 20 || !HasDojoAtRefundableLevel(player) || !HasWeaponAtRefundableLevel(player)) return;
    // The division drops the remainder, so the gold grows by 1 for every full ten waves past 20:
    // wave 20 gives 10, wave 39 gives 11 and wave 45 gives 12.
    owe(GoldOutstanding, (wave - 20) / 10 + 10);
}

// The lists are cleared once used, so a second call removes nothing. Null entries among the
// temporary upgrades are skipped.
void ReimbursementSaveData::ApplyEndlessPerkRemove(CustomisationPlayer& player) {
    for (const auto& upgrade : temporaryUpgradesToRemove)
        if (upgrade) player.RemoveTemporaryUpgrade(upgrade.get());
    for (const auto& tag : foundUpgradesToRemove) player.RemoveFoundUpgrade(tag);
    temporaryUpgradesToRemove.clear();
    foundUpgradesToRemove.clear();
}

void ReimbursementSaveData::ApplyTattooPerkRemove(CustomisationPlayer& player) {
    for (const auto& [tattooID, perkID] : tattooUpgradesToRemove) {
        for (const auto& tattoo : player.ownedTattoos()) {
            if (!tattoo || tattoo->uniqueTag != tattooID) continue;
            // The scan goes on after a match, so a perk sitting in several slots, or in several
            // owned tattoos with the same tag, is cleared from each. SanityCheckAmmo runs after
            // every cleared slot.
            for (int slot = 0; slot < tattoo->Slots(); ++slot) {
                auto perk = tattoo->GetUpgradeAtIndex(slot);
                if (!perk || !perk->upgrade || perk->upgrade->GetUniqueTag() != perkID) continue;
                tattoo->ClearSlot(slot);
                player.SanityCheckAmmo();
            }
        }
    }
    tattooUpgradesToRemove.clear();
}

// Zeroing the amounts keeps a second call from paying them again. The two Add calls also run when
// nothing is owed, so the profile is marked changed and both earnings are reported even at 0.
void ReimbursementSaveData::ApplyOutstandingReimbursements(CustomisationPlayer& player) {
    player.AddCoinEarned(CoinsOutstanding);
    player.AddGoldEarned(GoldOutstanding);
    CoinsOutstanding = 0;
    GoldOutstanding = 0;
}

}  // namespace qs::profile

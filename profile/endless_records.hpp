#pragma once
// Records inside the profile: the endless-mode bests and the one-off refunds for withdrawn
// content.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/wall_clock.hpp"
#include "profile/upgrades.hpp"

namespace qs {
class CustomisationPlayer;
}

namespace qs::profile {

class EndlessSaveData {
public:
    // Every moment starts as the time of construction.
    EndlessSaveData();

    int HighestWaveReached = 0;
    int LastHighestWaveReached = -1;  // not known yet
    eng::DateTime TimeHighestWaveReached;
    int SessionsSinceHighestWaveReached = 0;
    eng::DateTime TimeLastEndlessPerkBought;
    int SessionsSinceLastEndlessPerkBought = 0;
    eng::DateTime LastEndlessPlayTime;
    int HighestRank = 0;
    int WeeklyHighestWaveReached = 0;
    int WeeklyHighestEnemiesKilled = 0;
    int WeeklyPerksUsed = 0;
    eng::DateTime WeeklySubmitTimestamp;

    // A new best: it does not compare, the caller has decided the value is one.
    void RegisterHighestWaveReached(int newValue);
    void RegisterEndlessPlay();
    void RegisterEndlessPerkBought();
    void RegisterHighestRank(int newValue);
    void RegisterWeeklyData(int waveReached, int enemiesKilled, int perksUsed);
    // The server's current time falls in the week of the last submission (the leaderboard's
    // calendar comes from the player-database client).
    bool IsWeeklyDataStillValid() const;
    // The same against a given calendar; a period of 0 or less puts every moment in week 0.
    static bool IsSameWeek(const eng::DateTime& submitted, const eng::DateTime& serverNow, const eng::DateTime& start,
                           int resetPeriodHours);

    // The twelve key-value pairs of the profile text, each beginning with "|"; the writer appends them
    // straight into its buffer.
    std::string TranslateToSaveString() const {
        std::string out;
        AppendSaveString(out);
        return out;
    }
    void AppendSaveString(std::string& out) const;
};

class ReimbursementSaveData {
public:
    // -1: not priced in that currency.
    struct PricePair {
        int coinPrice = -1;
        int goldPrice = -1;
    };
    using PriceTable = std::map<std::string, PricePair, std::less<>>;
    // Prices of withdrawn items as they stood in the versions that sold them. They never change,
    // so every profile shares one copy, built on first use, rather than building its own.
    static const PriceTable& vestPricesIn11();
    static const PriceTable& permanentPerkPricesIn13();
    static const PriceTable& tattooPerkPricesIn13();
    static const PriceTable& endlessPerkPricesIn13();

    struct TattooUpgrade {
        std::string tattooID;
        std::string perkID;
    };

    // Filled while loading, emptied when the refunds are paid.
    std::vector<std::shared_ptr<TemporaryUpgrade>> temporaryUpgradesToRemove;
    std::vector<std::string> foundUpgradesToRemove;
    std::vector<TattooUpgrade> tattooUpgradesToRemove;

    // Saved; set once, never cleared.
    bool HasRecievedVestReimbursement = false;
    bool HasRecievedPermanentPerkReimbursement = false;
    bool HasRecievedEndlessTattooPerkReimbursement = false;
    bool HasRecievedEndlessPerkReimbursement = false;
    bool HasRecievedEndlessProgressReimbursement = false;

    // Not saved: worked out at every load until paid.
    int CoinsOutstanding = 0;
    int GoldOutstanding = 0;

    void SetHasRecievedVestReimbursement() { HasRecievedVestReimbursement = true; }
    void SetHasRecievedPermanentPerkReimbursement() { HasRecievedPermanentPerkReimbursement = true; }
    void SetHasRecievedEndlessTattooPerkReimbursement() { HasRecievedEndlessTattooPerkReimbursement = true; }
    void SetHasRecievedEndlessPerkReimbursement() { HasRecievedEndlessPerkReimbursement = true; }
    void SetHasRecievedEndlessProgressReimbursement() { HasRecievedEndlessProgressReimbursement = true; }

    // The five flag pairs of the profile text, each beginning with "|"; the writer appends them
    // straight into its buffer.
    std::string TranslateToSaveString() const {
        std::string out;
        AppendSaveString(out);
        return out;
    }
    void AppendSaveString(std::string& out) const;

    // Forgets what an earlier load worked out; every load starts from nothing owed.
    void ResetOutstanding();

    // Refund payers. Vests and permanent perks pay at once; the others add to what is owed.
    void RefundVest(CustomisationPlayer& player, std::string_view uniqueTag);
    void RefundPermanentPerk(CustomisationPlayer& player, std::string_view uniqueTag);
    void RefundTattooPerk(CustomisationPlayer& player, std::string_view uniqueTag);
    // An endless perk of level n also refunds the levels below it that the table prices.
    void RefundEndlessPerk(CustomisationPlayer& player, std::string_view uniqueTag);
    void RefundIndividualEndlessPerk(CustomisationPlayer& player, std::string_view uniqueTag);
    // Highest wave 20 or more with a refundable dojo level and weapon: (wave - 20) / 10 + 10 gold.
    void RefundEndlessProgress(CustomisationPlayer& player);
    bool HasDojoAtRefundableLevel(CustomisationPlayer& player);
    bool HasWeaponAtRefundableLevel(CustomisationPlayer& player);

    // The payment steps of an accepted refund.
    void ApplyEndlessPerkRemove(CustomisationPlayer& player);
    void ApplyTattooPerkRemove(CustomisationPlayer& player);
    void ApplyOutstandingReimbursements(CustomisationPlayer& player);
};

}  // namespace qs::profile

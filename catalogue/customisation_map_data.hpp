#pragma once
// The campaign map's economy: per district, tower and floor the rewards, ratings and
// recommended gear, the stars each tower needs, and the prices quoted in play (revive tiers, the
// ten-stamina refill, single ammunition, the one-shot and endless perk groups). A component on
// the persistent scene object "CustomisationMapData", built once from the catalogue when it
// first starts; later tuning changes to the catalogue leave the figures as they were built.
//
// The first such component of an engine keeps the role for the engine's life; one that a later
// scene brings destroys its object.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationMapData : public eng::Behaviour {
public:
    using FloorRatingData = catalogue::FloorRatingData;
    using RecommendedGear = catalogue::RecommendedGear;
    using ConsumableType = catalogue::ConsumableType;
    using ConsumableGroup = catalogue::ConsumableGroup;
    using AmmoItem = catalogue::AmmoItem;

    static constexpr std::string_view ObjectName = "CustomisationMapData";

    struct Price {
        int amount = 0;
        bool isCoins = false;

        Price() = default;
        Price(int amount, bool isCoins) : amount(amount), isCoins(isCoins) {}
        void Set(int newAmount, bool newIsCoins) {
            amount = newAmount;
            isCoins = newIsCoins;
        }
        int GetAmount() const { return amount; }
        bool IsCoins() const { return isCoins; }
    };

    struct RevivePrice {
        std::shared_ptr<Price> price;
        int numPurchases = 0;  // revives bought in the level from which this tier applies
        std::string swrveID;

        void Set(int amount, bool isCoins, int purchases, std::string id) {
            price = std::make_shared<Price>(amount, isCoins);
            numPurchases = purchases;
            swrveID = std::move(id);
        }
        int GetAmount() const { return price ? price->amount : 0; }
        int GetNumPurchasesRequired() const { return numPurchases; }
    };

    // The front end builds an empty floor when the map has none to show.
    struct MapFloor {
        std::shared_ptr<FloorRatingData> floorData;
        float replayModifier = 0;
        float failureModifier = 0;
        int floorBounty = 0;                           // cash for the first successful clear
        std::optional<std::array<int, 4>> starBounty;  // cash for 0 to 3 stars
        std::shared_ptr<RecommendedGear> recommendedGear;
    };

    struct MapTower {
        int towerID = 0;
        std::vector<std::shared_ptr<MapFloor>> floors;
        int starRequirement = 0;
        explicit MapTower(int id) : towerID(id) {}
    };

    struct MapDistrict {
        int districtID = 0;
        std::vector<std::shared_ptr<MapTower>> towers;
        explicit MapDistrict(int id) : districtID(id) {}
    };

    std::optional<std::vector<std::shared_ptr<MapDistrict>>> mapDistricts;  // nothing until built
    std::shared_ptr<Price> tenStamina = std::make_shared<Price>(0, false);
    std::shared_ptr<ConsumableType> tenStaminaItem = std::make_shared<ConsumableType>();
    std::vector<std::shared_ptr<RevivePrice>> reviveCosts;
    std::vector<std::shared_ptr<ConsumableGroup>> oneShotPerks;
    std::vector<std::shared_ptr<ConsumableGroup>> endlessPerks;
    std::shared_ptr<ConsumableGroup> oneShotAmmoPerk;
    std::vector<std::shared_ptr<AmmoItem>> allAmmoItems;

    // Set by the first component of the engine; never cleared within it.
    static bool& OnlyOne();
    // The component of the scene object "CustomisationMapData", or null.
    static CustomisationMapData* GetPersistentInstance();

    void on_create() override;
    void on_start() override;

    // Numbers from 1. The first floor whose rating data carries the floor number, in any
    // matching district and tower entry; null when none (and always before the map is built).
    std::shared_ptr<MapFloor> GetFloorData(int inDistrictID, int inTowerID, int inFloorID) const;
    std::shared_ptr<RecommendedGear> GetRecommendedGear(int inDistrictID, int inTowerID, int inFloorID) const;
    // The last matching tower's requirement times the profile's multiplier, truncated; 0 when
    // no tower matches.
    int GetStarRequirementForTower(int inDistrictID, int inTowerID) const;
    // requirement x multiplier in single precision, truncated toward zero (saturating).
    static int ScaleStarRequirement(int requirement, float multiplier);
    std::shared_ptr<Price> GetTenStaminaPrice() const { return tenStamina; }
    const std::vector<std::shared_ptr<ConsumableGroup>>& GetAllOneShotPerks() const { return oneShotPerks; }
    const std::vector<std::shared_ptr<ConsumableGroup>>& GetAllEndlessPerks() const { return endlessPerks; }
    std::shared_ptr<ConsumableGroup> GetOneShotAmmoPerk() const { return oneShotAmmoPerk; }
    // The tier of the revives already bought plus the profile's modifier, in gold; 0 and "-1"
    // with no tiers.
    int GetRevivePrice(int numAlreadyPurchased, std::string& swrveID) const;
    // Callers pass the equipped weapon's tag and level index (from 0); the ammunition level
    // follows the equipped weapon's upgrades. -1 (or nothing) when no ammunition item matches.
    int GetCurrentAmmoRefillCost(std::string_view weaponName, int level, int currentClip, int maxClip) const;
    int GetSingleAmmoCost(std::string_view weaponName, int level) const;
    std::optional<std::string> GetSingleAmmoSwrveID(std::string_view weaponName, int level) const;

private:
    void Build();
    std::shared_ptr<AmmoItem> FindAmmo(std::string_view weaponName, int level) const;

    bool duplicate_ = false;
};

}  // namespace qs

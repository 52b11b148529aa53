#include "catalogue/customisation_map_data.hpp"

#include <algorithm>
#include <cstdint>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "catalogue/texts.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

using namespace catalogue;

namespace {

struct MapState {
    bool onlyOne = false;
};

int SaturatedSum(int64_t value) { return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

bool& CustomisationMapData::OnlyOne() { return eng::engine_local<MapState>().onlyOne; }

CustomisationMapData* CustomisationMapData::GetPersistentInstance() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<CustomisationMapData>() : nullptr;
}

void CustomisationMapData::on_create() {
    if (OnlyOne()) {
        // A later scene brought its own map; the first one keeps the role.
        duplicate_ = true;
        world().destroy(&object());
        return;
    }
    OnlyOne() = true;
    world().mark_persistent(&object());
}

void CustomisationMapData::on_start() {
    if (!duplicate_) Build();
}

void CustomisationMapData::Build() {
    mapDistricts.reset();
    LevelManager* levels = LevelManager::Instance();
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!catalogue) return;
    mapDistricts.emplace();

    for (const auto& d : catalogue->allDistrictRatingDatas) {
        if (!d) continue;
        auto district = std::make_shared<MapDistrict>(d->districtNumber);
        mapDistricts->push_back(district);
        for (const auto& t : d->towerRatingDatas) {
            if (!t) continue;
            auto tower = std::make_shared<MapTower>(t->towerNumber);
            district->towers.push_back(tower);
            const int dn = d->districtNumber, tn = t->towerNumber;
            if (!levels || !levels->FindTowerParameters(dn - 1, tn - 1)) continue;
            std::shared_ptr<StarUnlockData> unlock = catalogue->GetStarUnlockData(dn, tn);
            tower->starRequirement = unlock ? unlock->starsRequired : 0;
            // The reward tables go by the floor's position, GetFloorData by its number.
            int n = 1;
            for (const auto& rating : t->floorRatingDatas) {
                if (!rating) continue;
                auto floor = std::make_shared<MapFloor>();
                floor->replayModifier = catalogue->GetReplayModifier(dn, tn, n);
                floor->failureModifier = catalogue->GetFailureModifier(dn, tn, n);
                floor->floorBounty = catalogue->GetFloorBounty(dn, tn, n, true, false);
                floor->starBounty = catalogue->GetStarBounty(dn, tn, n);
                floor->floorData = rating;
                floor->recommendedGear = catalogue->GetRecommendedGear(dn, tn, n);
                tower->floors.push_back(std::move(floor));
                ++n;
            }
        }
    }

    LevelProgressionData::UpgradeLegacySaveData();

    std::shared_ptr<ConsumableGroup> stamina;
    if (catalogue->FindConsumableGroup(stamina, ConsumedEffect::Stamina)) {
        for (const auto& c : stamina->consumables) {
            // The refill sold as "ten stamina" is the item of modifier 6.
            if (!c || c->modifierValue != 6) continue;
            if (c->coinPrice >= 1) {
                tenStamina->Set(c->coinPrice, true);
                tenStaminaItem = c;
                break;
            }
            if (c->goldPrice >= 1) {
                tenStamina->Set(c->goldPrice, false);
                tenStaminaItem = c;
                break;
            }
        }
    }

    oneShotPerks = catalogue->FindAllOneShotConsumables();
    endlessPerks = catalogue->FindAllEndlessConsumables();
    oneShotAmmoPerk = catalogue->FindOneShotAmmoPerk();
    allAmmoItems.insert(allAmmoItems.end(), catalogue->allAmmoItems.begin(), catalogue->allAmmoItems.end());
    for (const auto& item : catalogue->allRevivePriceItems) {
        if (!item) continue;
        auto tier = std::make_shared<RevivePrice>();
        tier->Set(item->price, false, item->numPurchased, item->swrveID);
        reviveCosts.push_back(std::move(tier));
    }
}

std::shared_ptr<CustomisationMapData::MapFloor> CustomisationMapData::GetFloorData(int inDistrictID, int inTowerID,
                                                                                   int inFloorID) const {
    if (!mapDistricts) return nullptr;
    for (const auto& d : *mapDistricts) {
        if (d->districtID != inDistrictID) continue;
        for (const auto& t : d->towers) {
            if (t->towerID != inTowerID) continue;
            for (const auto& f : t->floors)
                if (f->floorData && f->floorData->floorNumber == inFloorID) return f;
        }
    }
    return nullptr;
}

std::shared_ptr<CustomisationMapData::RecommendedGear> CustomisationMapData::GetRecommendedGear(int inDistrictID,
                                                                                                int inTowerID,
                                                                                                int inFloorID) const {
    std::shared_ptr<MapFloor> floor = GetFloorData(inDistrictID, inTowerID, inFloorID);
    return floor ? floor->recommendedGear : nullptr;
}

int CustomisationMapData::ScaleStarRequirement(int requirement, float multiplier) {
    return TruncateToInt(multiplier * static_cast<float>(requirement));
}

int CustomisationMapData::GetStarRequirementForTower(int inDistrictID, int inTowerID) const {
    int requirement = 0;
    if (mapDistricts)
        for (const auto& d : *mapDistricts) {
            if (d->districtID != inDistrictID) continue;
            for (const auto& t : d->towers)
                if (t->towerID == inTowerID) requirement = t->starRequirement;
        }
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        requirement = ScaleStarRequirement(requirement, profile->GetStarRequirementMultiplier());
    return requirement;
}

int CustomisationMapData::GetRevivePrice(int numAlreadyPurchased, std::string& swrveID) const {
    swrveID = "-1";
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const int modifier = profile ? profile->GetRevivePriceModifier() : 0;
    if (reviveCosts.empty()) return 0;
    const RevivePrice* chosen = reviveCosts.front().get();
    for (const auto& tier : reviveCosts) {
        if (numAlreadyPurchased < tier->numPurchases) break;
        chosen = tier.get();
    }
    swrveID = chosen->swrveID;
    return SaturatedSum(int64_t(modifier) + chosen->GetAmount());
}

std::shared_ptr<AmmoItem> CustomisationMapData::FindAmmo(std::string_view weaponName, int level) const {
    const std::string name = ToUpperAscii(weaponName);
    int ammoLevel = level;
    if (level <= 0) {
        ammoLevel = 1;
    } else if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) {
        // Without an equipped weapon type the level stands for itself.
        if (std::shared_ptr<WeaponType> type = profile->GetEquippedWeaponResource())
            if (type->upgrades.size() >= size_t(level) && type->upgrades[size_t(level) - 1])
                ammoLevel = type->upgrades[size_t(level) - 1]->level;
    }
    for (const auto& a : allAmmoItems)
        if (a && a->weaponName == name && a->level == ammoLevel) return a;
    return nullptr;
}

int CustomisationMapData::GetCurrentAmmoRefillCost(std::string_view weaponName, int level, int currentClip,
                                                   int maxClip) const {
    std::shared_ptr<AmmoItem> ammo = FindAmmo(weaponName, level);
    if (!ammo) return -1;
    return SaturatedSum(int64_t(ammo->coinPrice) * (int64_t(maxClip) - int64_t(currentClip)));
}

int CustomisationMapData::GetSingleAmmoCost(std::string_view weaponName, int level) const {
    std::shared_ptr<AmmoItem> ammo = FindAmmo(weaponName, level);
    return ammo ? ammo->coinPrice : -1;
}

std::optional<std::string> CustomisationMapData::GetSingleAmmoSwrveID(std::string_view weaponName, int level) const {
    std::shared_ptr<AmmoItem> ammo = FindAmmo(weaponName, level);
    if (!ammo) return std::nullopt;
    return ammo->swrveID;
}

}  // namespace qs

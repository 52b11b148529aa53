#include "catalogue/customisation_mgr.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "catalogue/int_conversions.hpp"
#include "catalogue/texts.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/score_manager.hpp"

namespace qs {

CustomisationMgr* CustomisationMgr::Standalone() {
    const eng::TypeInfo* type = eng::type_of<CustomisationMgr>();
    if (!type) return nullptr;
    for (eng::Component* c : eng::Engine::current().world().live_of(*type)) {
        if (!c || c->destroying()) continue;
        const eng::Object& o = c->object();
        if (o.hidden() || !o.active_in_hierarchy() || o.name() != ObjectName) continue;
        return static_cast<CustomisationMgr*>(c);
    }
    return nullptr;
}

using namespace catalogue;

namespace {

struct LoadedEvent {
    eng::Event<> event;
};

template <class T>
bool has_tag(const List<T>& list, std::string_view tag) {
    for (const auto& item : list)
        if (item && item->uniqueTag == tag) return true;
    return false;
}

void warn_duplicate(std::string_view table, std::string_view tag) {
    eng::Log::warning(
        fmt::format("Catalogue table \"{}\": duplicate tag \"{}\" added; lookups find the first", table, tag));
}

const char* gear_list_name(GearType type) {
    switch (type) {
        case GearType::Clothing: return "clothing";
        case GearType::Accessories: return "accessories";
        case GearType::Tattoos: return "tattoos";
    }
    return "gear";
}

template <class Table, class Fn>
void replay(const eng::AssetRef<Table>& table, Fn&& add) {
    if (!table) return;
    for (const auto& row : table->rows) add(row);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Finding the catalogue and its events

CustomisationMgr* CustomisationMgr::GetFromCustomisationCentral() {
    eng::Object* o = eng::Engine::current().world().find(ObjectName);
    return o ? o->get<CustomisationMgr>() : nullptr;
}

eng::Event<>& CustomisationMgr::CustomisationLoaded() { return eng::engine_local<LoadedEvent>().event; }

void CustomisationMgr::AddCustomisationLoadedListener(eng::Event<>::Handler listener) {
    CustomisationLoaded().add(std::move(listener));
}

void CustomisationMgr::RemoveCustomisationLoadedListener(const eng::Event<>::Handler& listener) {
    CustomisationLoaded().remove(listener);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void CustomisationMgr::on_create() {
    BuildFromSource();

    UpdateWithAbTestData();
    AbTestContainer* container = SwrveAnalyticsProvider::AbTestContainer();
    tuning_handler_ = eng::Event<>::Handler::bind(this, &CustomisationMgr::UpdateWithAbTestData);
    container->AbTestDataChanged.add(tuning_handler_);
    subscribed_ = container;
    // Once per catalogue: later tuning changes find the modifier already in the prices.
    for (const auto& item : allRevivePriceItems)
        if (item) UpdateABTestItem_RevivePriceModifier(item->price);

    CustomisationLoaded().raise();
}

void CustomisationMgr::on_start() {
    CalculateMaxGearDefence();
    for (const auto& item : allObjectiveItems) {
        if (!item) continue;
        if (!allObjectiveItemsDict.emplace(item->Reference, item).second)
            eng::Log::warning(
                fmt::format("Catalogue: objective reference \"{}\" repeats; the first one is kept", item->Reference),
                &object());
    }
    if (ScoreManager* score = ScoreManager::Instance()) {
        score->KnownLootDrops = allEnemyLootTypes;
        score->KnownFreeItems = allConsumableGroups;
    }
}

void CustomisationMgr::on_destroy() {
    if (subscribed_ && SwrveAnalyticsProvider::AbTestContainerIfMade() == subscribed_)
        subscribed_->AbTestDataChanged.remove(tuning_handler_);
    subscribed_ = nullptr;
}

void CustomisationMgr::BuildFromSource() {
    Clear();
    if (!FloorRewardsData) FloorRewardsData = eng::make_asset<FloorRewards>();
    if (!source) {
        eng::Log::error("CustomisationMgr has no catalogue source; the catalogue stays empty", &object());
        return;
    }
    const CatalogueSource& s = *source;

    replay(s.xpTable, [&](const XPTableRow& r) { AddLevelXPConversion(std::make_shared<std::vector<int>>(r.table)); });
    replay(s.settings, [&](const SettingsRow& r) {
        mediumScoreThresholdPercent = r.mediumScoreThresholdPercent;
        lowScoreThresholdPercent = r.lowScoreThresholdPercent;
    });
    replay(s.weapons, [&](const WeaponRow& r) { AddWeapon(r); });
    replay(s.weaponUpgrades, [&](const WeaponUpgradeRow& r) { AddWeaponUpgrade(r); });
    replay(s.weaponAttachments, [&](const WeaponAttachmentRow& r) { AddWeaponAttachment(r); });
    replay(s.weaponPatterns, [&](const WeaponPatternRow& r) { AddWeaponPattern(r); });
    replay(s.weaponBundles, [&](const WeaponBundleRow& r) { AddWeaponBundle(r); });
    replay(s.ammoItems, [&](const AmmoItemRow& r) { AddAmmoItem(r); });
    replay(s.gearItems, [&](const GearItemRow& r) { AddGearItem(r); });
    replay(s.consumables, [&](const ConsumableRow& r) { AddConsumable(r); });
    replay(s.dojoItems, [&](const DojoItemRow& r) { AddDojoItem(r); });
    FinaliseDojoItems();
    GenerateMaxWeaponStats();
    replay(s.challenges, [&](const ChallengeItemRow& r) { AddChallengeItem(r); });
    replay(s.objectives, [&](const ObjectiveItemRow& r) { AddObjectiveItem(r); });
    replay(s.achievements, [&](const ObjectiveItemRow& r) { AddAchievementItem(r); });
    replay(s.combos, [&](const ComboDefinitionRow& r) { AddComboDefinition(r); });
    replay(s.levelObjectives, [&](const LevelObjectiveRow& r) { AddLevelObjectiveItem(r); });
    replay(s.starUnlocks, [&](const StarUnlockRow& r) { AddStarUnlockData(r); });
    replay(s.revivePrices, [&](const RevivePriceRow& r) { AddRevivePriceItem(r); });
    replay(s.enemyIntros, [&](const EnemyIntroRow& r) { AddEnemyIntroItem(r); });
    replay(s.enemyLoot, [&](const EnemyLootRow& r) { AddEnemyLoot(r); });
    replay(s.itemRewards, [&](const ItemRewardRow& r) { AddItemReward(r); });
    replay(s.slotProbabilitySets,
           [&](const SlotProbabilitySetRow& r) { AddSlotMachineProbabilitySet(r.reelDistributions); });
    replay(s.slotWinSets, [&](const SlotMachineWinSet& w) {
        allSlotMachineWinSets.push_back(std::make_shared<SlotMachineWinSet>(w));
    });
    replay(s.gifts, [&](const GiftItemRow& r) { AddGiftItem(r); });
    replay(s.rewardsBase, [&](const RewardsBaseRow& r) { AddRewardsBase(r); });
    replay(s.floorRewards, [&](const FloorRewardRow& r) { AddFloorReward(r); });
    replay(s.floorRatings, [&](const FloorRatingRow& r) { AddFloorRating(r); });
    replay(s.recommendedGear, [&](const RecommendedGearRow& r) { AddRecommendedGear(r); });
    // Last: a pack resolves its content ids against the complete lists.
    replay(s.valuePacks, [&](const ValuePackRow& r) {
        AddValuePack(std::make_shared<ValuePack>(*this, r.nameKey, r.descriptionKey, r.iconReference, r.currencyType,
                                                 r.price, r.starPrice, r.canBuyMoreThanOnce, r.contentIds,
                                                 r.goldContent, r.cashContent, r.analyticsId, r.bottomSprite,
                                                 r.bottomDescription, r.titleSprite, r.titleDescription));
    });
}

// ---------------------------------------------------------------------------------------------
// Tuning

void CustomisationMgr::UpdateWithAbTestData() {
    AbTestContainer* container = SwrveAnalyticsProvider::AbTestContainer();
    if (!container) return;
    for (const auto& weapon : allWeaponTypes) {
        if (!weapon) continue;
        container->UpdateWithAbTestValues(static_cast<WeaponShopItem&>(*weapon));
        for (const auto& upgrade : weapon->upgrades)
            if (upgrade) container->UpdateWithAbTestValues(static_cast<WeaponShopItem&>(*upgrade));
    }
    auto prices = [container](ShopItem& item) { container->UpdateWithAbTestValues(item); };
    for (const auto& vest : allClothingItemTypes)
        if (vest) prices(*vest);
    for (const auto& tattoo : allTattooItemTypes)
        if (tattoo) prices(*tattoo);
    for (const auto& dojo : allDojoSkillDatas)
        if (dojo)
            for (const auto& part : dojo->proportions)
                if (part) prices(*part);
    for (const auto& ammo : allAmmoItems)
        if (ammo) prices(*ammo);
    for (const auto& group : *allConsumableGroups)
        if (group)
            for (const auto& c : group->consumables)
                if (c) prices(*c);
}

bool CustomisationMgr::UpdateABTestItem_RevivePriceModifier(int& price) const {
    AbTestContainer* container = SwrveAnalyticsProvider::AbTestContainer();
    if (!container) return false;
    std::optional<int> modifier = container->RevivePriceModifier();
    if (!modifier) return false;
    price += *modifier;
    return true;
}

void CustomisationMgr::CalculateMaxGearDefence() {
    maxGearDefence = 1;
    for (const auto& vest : allClothingItemTypes)
        if (vest) maxGearDefence = std::max(maxGearDefence, vest->defence);
}

// ---------------------------------------------------------------------------------------------
// Lists

CustomisationMgr::List<WeaponShopItem> CustomisationMgr::GetAllWeaponsAndUpgrades() const {
    List<WeaponShopItem> out;
    for (const auto& weapon : allWeaponTypes) {
        if (!weapon) continue;
        out.push_back(weapon);
        for (const auto& upgrade : weapon->upgrades) out.push_back(upgrade);
    }
    return out;
}

const CustomisationMgr::List<GearItem>* CustomisationMgr::GetAllGearOfType(GearType gearType) const {
    switch (gearType) {
        case GearType::Clothing: return &allClothingItemTypes;
        case GearType::Accessories: return &allAccessoryItemTypes;
        case GearType::Tattoos: return &allTattooItemTypes;
    }
    return nullptr;
}

int CustomisationMgr::GetConsumableCount(const List<ConsumableGroup>& groups) {
    size_t n = 0;
    for (const auto& g : groups)
        if (g) n += g->consumables.size();
    return static_cast<int>(n);
}

CustomisationMgr::List<ConsumableGroup> CustomisationMgr::FindAllPermanentConsumables() const {
    List<ConsumableGroup> out;
    for (const auto& g : *allConsumableGroups) {
        if (!g) continue;
        auto copy = std::make_shared<ConsumableGroup>(g->effect, g->buttonIconName, g->buttonLocalisationKey);
        if (g->effect != ConsumedEffect::Ammo)
            for (const auto& c : g->consumables)
                if (c && !c->IsAvailableForShop(ConsumableType::Shop::OneShot)) copy->consumables.push_back(c);
        if (!copy->consumables.empty()) out.push_back(std::move(copy));
    }
    return out;
}

CustomisationMgr::List<ConsumableGroup> CustomisationMgr::FindAllTattooConsumables() const {
    List<ConsumableGroup> out;
    for (const auto& g : *allConsumableGroups) {
        if (!g) continue;
        auto copy = std::make_shared<ConsumableGroup>(g->effect, g->buttonIconName, g->buttonLocalisationKey);
        for (const auto& c : g->consumables)
            if (c && c->IsAvailableForShop(ConsumableType::Shop::Tattoo)) copy->consumables.push_back(c);
        if (!copy->consumables.empty()) out.push_back(std::move(copy));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Lookups

bool CustomisationMgr::FindWeaponType(std::string_view tag, std::shared_ptr<WeaponType>& weapon) const {
    auto it = weaponIndex_.find(tag);
    if (it != weaponIndex_.end() && it->second < allWeaponTypes.size()) {
        weapon = allWeaponTypes[it->second];
        return true;
    }
    weapon = nullptr;
    return false;
}

bool CustomisationMgr::FindWeaponBundle(std::string_view weaponTag, std::shared_ptr<WeaponBundle>& bundle) const {
    for (const auto& w : allWeaponTypes) {
        if (w && w->uniqueTag == weaponTag) {
            bundle = w->GetWeaponBundle();
            return true;
        }
    }
    bundle = nullptr;
    return false;
}

bool CustomisationMgr::FindAttachment(std::string_view weaponTag, int weaponLevel, std::string_view attachmentTag,
                                      std::shared_ptr<WeaponAttachment>& attachment) const {
    attachment = nullptr;
    std::shared_ptr<WeaponType> weapon;
    if (!FindWeaponType(weaponTag, weapon)) return false;
    const WeaponShopItem* level = nullptr;
    if (weaponLevel == 0)
        level = weapon.get();
    else if (weaponLevel > 0 && size_t(weaponLevel) <= weapon->upgrades.size())
        level = weapon->upgrades[size_t(weaponLevel) - 1].get();
    if (!level) return false;
    for (const auto& a : level->attachments) {
        if (a && a->uniqueTag == attachmentTag) {
            attachment = a;
            return true;
        }
    }
    return false;
}

bool CustomisationMgr::FindAmmoType(std::string_view tag, int level, std::shared_ptr<AmmoItem>& ammo) const {
    for (const auto& a : allAmmoItems) {
        if (a && a->level == level && UpperEquals(tag, a->weaponName)) {
            ammo = a;
            return true;
        }
    }
    ammo = nullptr;
    return false;
}

bool CustomisationMgr::FindGearItem(GearType gearType, std::string_view tag, std::shared_ptr<GearItem>& item) const {
    const List<GearItem>* list = GetAllGearOfType(gearType);
    if (!list) {
        item = nullptr;
        return false;
    }
    return FindGearItem(*list, tag, item);
}

bool CustomisationMgr::FindGearItem(const List<GearItem>& list, std::string_view tag, std::shared_ptr<GearItem>& item) {
    for (const auto& g : list) {
        if (g && g->uniqueTag == tag) {
            item = g;
            return true;
        }
    }
    item = nullptr;
    return false;
}

bool CustomisationMgr::FindGearItemAndType(std::string_view tag, GearType& gearType,
                                           std::shared_ptr<GearItem>& item) const {
    for (GearType t : {GearType::Accessories, GearType::Clothing, GearType::Tattoos}) {
        if (FindGearItem(t, tag, item)) {
            gearType = t;
            return true;
        }
    }
    gearType = GearType::Clothing;
    item = nullptr;
    return false;
}

std::string CustomisationMgr::GetDefaultGearItemName(GearType gearType) const {
    const List<GearItem>* list = GetAllGearOfType(gearType);
    return list ? GetDefaultGearItemName(*list) : std::string();
}

std::string CustomisationMgr::GetDefaultGearItemName(const List<GearItem>& list) {
    return !list.empty() && list.front() ? list.front()->uniqueTag : std::string();
}

std::string CustomisationMgr::GetDefaultWeaponTypeName() const {
    return !allWeaponTypes.empty() && allWeaponTypes.front() ? allWeaponTypes.front()->uniqueTag : std::string();
}

bool CustomisationMgr::GetDefaultConsumables(ConsumedEffect& effect) const {
    if (!allConsumableGroups->empty() && allConsumableGroups->front()) {
        effect = allConsumableGroups->front()->effect;
        return true;
    }
    effect = ConsumedEffect::Stamina;
    return false;
}

bool CustomisationMgr::FindConsumableType(std::string_view tag, std::shared_ptr<ConsumableType>& consumable) const {
    for (const auto& g : *allConsumableGroups) {
        if (!g) continue;
        for (const auto& c : g->consumables) {
            if (c && c->uniqueTag == tag) {
                consumable = c;
                return true;
            }
        }
    }
    consumable = nullptr;
    return false;
}

bool CustomisationMgr::FindConsumableTypeAndGroup(std::string_view tag, std::shared_ptr<ConsumableType>& consumable,
                                                  std::shared_ptr<ConsumableGroup>& group) const {
    // The cooldown perk is asked for by its shop name.
    if (tag == "WeaponCooldown") tag = "SU_WPN_COOLDOWN";
    for (const auto& g : *allConsumableGroups) {
        if (!g) continue;
        for (const auto& c : g->consumables) {
            if (c && c->uniqueTag == tag) {
                consumable = c;
                group = g;
                return true;
            }
        }
    }
    consumable = nullptr;
    group = nullptr;
    return false;
}

bool CustomisationMgr::FindConsumableTypeBySlot(std::string_view slotName,
                                                std::shared_ptr<ConsumableType>& consumable) const {
    for (const auto& g : *allConsumableGroups) {
        if (!g) continue;
        for (const auto& c : g->consumables) {
            if (c && c->slot == slotName) {
                consumable = c;
                return true;
            }
        }
    }
    consumable = nullptr;
    return false;
}

bool CustomisationMgr::FindConsumableTypePos(ConsumedEffect& effect, int& index, std::string_view tag) const {
    for (const auto& g : *allConsumableGroups) {
        if (!g) continue;
        for (size_t i = 0; i < g->consumables.size(); ++i) {
            if (g->consumables[i] && g->consumables[i]->uniqueTag == tag) {
                effect = g->effect;
                index = static_cast<int>(i);
                return true;
            }
        }
    }
    effect = ConsumedEffect::Multipler_XP;
    index = -1;
    return false;
}

bool CustomisationMgr::ReverseLookUpUniqueTag(std::string& tag, const TestConsumable& test, bool effectSet,
                                              bool weaponSet, bool lifetimeFloorsSet, bool modifierValueSet) const {
    for (const auto& g : *allConsumableGroups) {
        if (!g || (effectSet && g->effect != test.effect)) continue;
        for (const auto& c : g->consumables) {
            if (!c) continue;
            if (lifetimeFloorsSet && !(c->lifetimeFloors == test.inner.lifetimeFloors ||
                                       (c->lifetimeFloors <= 0 && test.inner.lifetimeFloors <= 0)))
                continue;
            if (modifierValueSet && c->modifierValue != test.inner.modifierValue) continue;
            if (weaponSet && !EqualsIgnoreCaseAscii(c->weaponName, test.weaponName)) continue;
            tag = c->uniqueTag;
            return true;
        }
    }
    tag.clear();
    return false;
}

float CustomisationMgr::FindDojoItemMultiplier(std::string_view partId) const {
    for (const auto& item : allDojoSkillDatas)
        if (item)
            for (const auto& p : item->proportions)
                if (p && p->uniqueID == partId) return p->multiplier;
    return 0;
}

float CustomisationMgr::FindDojoItemDisplayValue(std::string_view partId) const {
    for (const auto& item : allDojoSkillDatas)
        if (item)
            for (const auto& p : item->proportions)
                if (p && p->uniqueID == partId) return static_cast<float>(p->displayValue);
    return 0;
}

bool CustomisationMgr::FindDojoItem(std::shared_ptr<DojoSkillData>& item, int skillLevel,
                                    DojoSkillData::SkillType skillType) const {
    for (const auto& d : allDojoSkillDatas) {
        if (d && d->skillLevel == skillLevel && d->skillType == skillType) {
            item = d;
            return true;
        }
    }
    item = nullptr;
    return false;
}

int CustomisationMgr::FindMaxLevelForDojoSkill(DojoSkillData::SkillType skillType) const {
    int best = 0;
    bool any = false;
    for (const auto& d : allDojoSkillDatas) {
        if (!d || d->skillType != skillType) continue;
        best = any ? std::max(best, d->skillLevel) : d->skillLevel;
        any = true;
    }
    return best;
}

float CustomisationMgr::GetMaxDojoMultiplier(DojoSkillData::SkillType skillType) const {
    float best = 0;
    for (const auto& d : allDojoSkillDatas)
        if (d && d->skillType == skillType)
            for (const auto& p : d->proportions)
                if (p) best = std::max(best, p->multiplier);
    return best;
}

std::shared_ptr<CustomisationMgr::GiftItem> CustomisationMgr::GetGiftByIndex(int index) const {
    if (index < 0 || size_t(index) >= allGiftItems.size()) return nullptr;
    return allGiftItems[size_t(index)];
}

std::shared_ptr<CustomisationMgr::StarUnlockData> CustomisationMgr::GetStarUnlockData(int district, int tower) const {
    for (const auto& s : allStarUnlockDatas)
        if (s && s->district == district && s->tower == tower) return s;
    return nullptr;
}

int CustomisationMgr::GetStarRequirementForTower(int district, int tower) const {
    std::shared_ptr<StarUnlockData> s = GetStarUnlockData(district, tower);
    return s ? s->starsRequired : 0;
}

std::string CustomisationMgr::GetLocalisedName(std::string_view key) {
    return LocalisedText(std::string(key) + std::string(LocalisationSuffixName));
}

std::string CustomisationMgr::GetLocalisedDescription(std::string_view key) {
    return LocalisedText(std::string(key) + std::string(LocalisationSuffixDescription));
}

// ---------------------------------------------------------------------------------------------
// Building

FloorRewards& CustomisationMgr::EnsureFloorRewards() {
    if (!FloorRewardsData) FloorRewardsData = eng::make_asset<FloorRewards>();
    return *FloorRewardsData;
}

void CustomisationMgr::Clear() {
    allWeaponTypes.clear();
    weaponIndex_.clear();
    allClothingItemTypes.clear();
    allAccessoryItemTypes.clear();
    allTattooItemTypes.clear();
    allConsumableGroups->clear();
    if (FloorRewardsData) FloorRewardsData->AllFloorRewardDatas.clear();
    allItemRewardDatas.clear();
    allDistrictRatingDatas.clear();
    warnedDivisors_.clear();
    allDojoSkillDatas.clear();
    allChallengeItems.clear();
    allComboDefinitions.clear();
    allObjectiveItems.clear();
    allLevelObjectiveItems.clear();
    allStarUnlockDatas.clear();
    allRevivePriceItems.clear();
    allAmmoItems.clear();
    allAchievementItems.clear();
    allEnemyIntroItems.clear();
    allEnemyLootTypes->clear();
    allValuePacks.clear();
    allRecommendedGearTypes.clear();
    allSlotMachineProbabilitySets.clear();
    allSlotMachineWinSets.clear();
    allGiftItems.clear();
    // A new array: whoever holds the old table keeps it.
    xpToLevelTable = std::make_shared<std::vector<int>>();
}

void CustomisationMgr::GenerateMaxWeaponStats() {
    for (const auto& weapon : allWeaponTypes) {
        if (!weapon) continue;
        WeaponStats best = weapon->stats;
        for (const auto& upgrade : weapon->upgrades)
            if (upgrade) best.MaxAgainst(upgrade->stats);
        weapon->maxStats = best;
    }
}

void CustomisationMgr::FinaliseDojoItems() {
    for (const auto& item : allDojoSkillDatas) {
        if (!item) continue;
        std::stable_sort(item->proportions.begin(), item->proportions.end(),
                         [](const auto& a, const auto& b) { return a->skillPart < b->skillPart; });
    }
    std::stable_sort(allDojoSkillDatas.begin(), allDojoSkillDatas.end(), [](const auto& a, const auto& b) {
        if (a->skillType != b->skillType) return a->skillType < b->skillType;
        return a->skillLevel < b->skillLevel;
    });

    // Levels of each skill run 1, 2, 3...; parts of level 1 run 1, 2, 3..., of later levels 0, 1, 2...
    bool first = true;
    DojoSkillData::SkillType type{};
    int expected_level = 1;
    for (const auto& item : allDojoSkillDatas) {
        if (first || item->skillType != type) {
            type = item->skillType;
            expected_level = 1;
            first = false;
        }
        const char* type_name = type == DojoSkillData::SkillType::Attack ? "Attack" : "Defense";
        if (item->skillLevel != expected_level) {
            eng::Log::warning(fmt::format("Catalogue dojo items: {} level {} found where level {} was expected",
                                          type_name, item->skillLevel, expected_level));
            return;
        }
        int expected_part = item->skillLevel == 1 ? 1 : 0;
        for (const auto& part : item->proportions) {
            if (part->skillPart != expected_part) {
                eng::Log::warning(
                    fmt::format("Catalogue dojo items: {} level {} has part {} where part {} was expected", type_name,
                                item->skillLevel, part->skillPart, expected_part));
                return;
            }
            ++expected_part;
        }
        ++expected_level;
    }
}

void CustomisationMgr::AddLevelXPConversion(std::shared_ptr<std::vector<int>> table) {
    xpToLevelTable = table ? std::move(table) : std::make_shared<std::vector<int>>();
}

void CustomisationMgr::AddWeapon(const WeaponRow& r) {
    if (has_tag(allWeaponTypes, r.tag)) warn_duplicate("weapons", r.tag);
    auto w = std::make_shared<WeaponType>();
    w->uniqueTag = r.tag;
    w->localisationKey = r.localisationKey;
    w->buttonLocalisationKey = r.buttonLocalisationKey;
    w->coinPrice = r.coinPrice;
    w->goldPrice = r.goldPrice;
    w->starPrice = r.starPrice;
    w->iconName = r.iconName;
    w->rowIconName = r.listIconName;
    w->weaponPrefab = r.frontendModelName;
    w->ingameWeaponPrefab = r.inGameModelName;
    w->ingameWeaponCount = r.inGameModelCount;
    w->frontendWeaponTransform = r.frontendTransform;
    w->purchaseXPBonus = r.purchaseXPBonus;
    w->stats = r.stats;
    w->comingSoon = r.comingSoon;
    w->hidden = r.hidden;
    w->purchaseAudioName = r.purchaseAudio;
    w->equipAudioName = r.equipAudio;
    w->buyAmmoAudioName = r.buyAmmoAudio;
    w->effectTableName = r.effectTable;
    w->idleAnimName = r.idleAnimation;
    w->swrveID = r.analyticsId;
    w->recommendedGearIcon = r.recommendedGearIcon;
    w->hiddenInShop = r.hiddenInShop;
    // A later tag in another case leaves the first in place, as a scan of the list would find it.
    weaponIndex_.try_emplace(r.tag, allWeaponTypes.size());
    allWeaponTypes.push_back(std::move(w));
}

void CustomisationMgr::AddWeaponUpgrade(const WeaponUpgradeRow& r) {
    for (const auto& weapon : allWeaponTypes) {
        if (!weapon || weapon->uniqueTag != r.weaponTag) continue;
        auto u = std::make_shared<WeaponUpgrade>();
        u->level = r.level;
        u->localisationKey = r.localisationKey;
        u->coinPrice = r.coinPrice;
        u->goldPrice = r.goldPrice;
        u->starPrice = r.starPrice;
        u->rowIconName = r.listIconName;
        u->upgradePrefab = r.frontendModelName;
        u->ingameUpgradePrefab = r.inGameModelName;
        u->frontendWeaponTransform = r.frontendTransform;
        u->purchaseXPBonus = r.purchaseXPBonus;
        u->stats = r.stats;
        u->comingSoon = r.comingSoon;
        u->purchaseAudioName = r.purchaseAudio;
        u->equipAudioName = r.equipAudio;
        u->buyAmmoAudioName = r.buyAmmoAudio;
        u->effectTableName = r.effectTable;
        u->idleAnimName = r.idleAnimation;
        u->swrveID = r.analyticsId;
        u->recommendedGearIcon = r.recommendedGearIcon;
        u->hiddenInShop = r.hiddenInShop;
        weapon->upgrades.push_back(std::move(u));
        return;
    }
}

namespace {

// The list a level's attachments or patterns go to: the weapon's own for levels below 2, else
// the first upgrade of that level, trying every weapon the tag matches; null when none takes it.
template <class Item, class Match>
List<Item>* level_list(const List<WeaponType>& weapons, Match&& matches, int level, List<Item> WeaponShopItem::*member,
                       std::string* where) {
    for (const auto& weapon : weapons) {
        if (!weapon || !matches(weapon->uniqueTag)) continue;
        if (level < 2) {
            *where = fmt::format("{} level {}", weapon->uniqueTag, 1);
            return &((*weapon).*member);
        }
        for (const auto& upgrade : weapon->upgrades) {
            if (upgrade && upgrade->level == level) {
                *where = fmt::format("{} level {}", weapon->uniqueTag, level);
                return &((*upgrade).*member);
            }
        }
    }
    return nullptr;
}

}  // namespace

void CustomisationMgr::AddWeaponAttachment(const WeaponAttachmentRow& r) {
    if (r.hidden) return;
    std::string where;
    List<WeaponAttachment>* list = level_list<WeaponAttachment>(
        allWeaponTypes, [&](const std::string& tag) { return tag == r.weaponTag; }, r.level,
        &WeaponShopItem::attachments, &where);
    if (!list) return;
    if (has_tag(*list, r.attachmentTag)) warn_duplicate("attachments of " + where, r.attachmentTag);
    list->push_back(std::make_shared<WeaponAttachment>(r.attachmentTag, r.localisationKey, r.coinPrice, r.goldPrice,
                                                       r.starPrice, r.iconName, r.attachmentModelName,
                                                       r.purchaseXPBonus, r.comingSoon, false, r.effectTable, r.stats,
                                                       r.analyticsId, r.recommendedGearIcon, r.hiddenInShop));
}

void CustomisationMgr::AddWeaponPattern(const WeaponPatternRow& r) {
    if (r.hidden) return;
    std::string wanted = ToUpperAscii(r.weaponTag);
    std::string where;
    List<WeaponPattern>* list = level_list<WeaponPattern>(
        allWeaponTypes, [&](const std::string& tag) { return UpperEquals(tag, wanted); }, r.level,
        &WeaponShopItem::patterns, &where);
    if (!list) return;
    list->push_back(std::make_shared<WeaponPattern>(
        r.patternTag, r.localisationKey, r.buttonName, r.buttonSprite, r.inGameSkinName, r.frontendSkinName,
        r.coinPrice, r.goldPrice, r.starPrice, r.purchaseXPBonus, r.comingSoon, false, r.analyticsId));
}

void CustomisationMgr::AddWeaponBundle(const WeaponBundleRow& r) {
    std::shared_ptr<WeaponType> weapon;
    if (!FindWeaponType(r.weaponTag, weapon)) return;
    auto b = std::make_shared<WeaponBundle>();
    b->weaponTag = r.weaponTag;
    b->localisationKey = r.localisationKey;
    b->buttonLocalisationKey = r.buttonLocalisationKey;
    b->coinPrice = r.coinPrice;
    b->goldPrice = r.goldPrice;
    b->starPrice = r.starPrice;
    b->iconName = r.iconName;
    b->rowIconName = r.listIconName;
    b->weaponPrefab = r.modelName;
    b->purchaseXPBonus = r.purchaseXPBonus;
    b->comingSoon = r.comingSoon;
    b->hidden = r.hidden;
    b->purchaseAudioName = r.purchaseAudio;
    weapon->SetWeaponBundle(std::move(b));
}

void CustomisationMgr::AddAmmoItem(const AmmoItemRow& r) {
    auto a = std::make_shared<AmmoItem>();
    a->weaponName = r.weaponName;
    a->level = r.level;
    a->coinPrice = r.coinPrice;
    a->extraAmmo = r.extraAmmo;
    a->swrveID = r.analyticsId;
    allAmmoItems.push_back(std::move(a));
}

void CustomisationMgr::AddGearItem(const GearItemRow& r) {
    List<GearItem>* list = nullptr;
    switch (r.gearType) {
        case GearType::Clothing: list = &allClothingItemTypes; break;
        case GearType::Accessories: list = &allAccessoryItemTypes; break;
        case GearType::Tattoos: list = &allTattooItemTypes; break;
    }
    if (!list) return;
    if (has_tag(*list, r.itemTag)) warn_duplicate(gear_list_name(r.gearType), r.itemTag);
    auto g = std::make_shared<GearItem>();
    g->uniqueTag = r.itemTag;
    g->partTag = r.partTag;
    g->localisationKey = r.localisationKey;
    g->iconName = r.iconName;
    g->prefabName = r.modelName;
    g->inGameMeshName = r.inGameMeshName;
    g->coinPrice = r.coinPrice;
    g->goldPrice = r.goldPrice;
    g->starPrice = r.starPrice;
    g->attackPower = r.attackPower;
    g->defence = r.defence;
    g->gearType = r.gearType;
    g->vanityTier = r.vanityTier;
    g->purchaseXPBonus = r.purchaseXPBonus;
    g->comingSoon = r.comingSoon;
    g->hidden = r.hidden;
    g->equipAnimName = r.equipAnimation;
    g->swrveID = r.analyticsId;
    g->durability = r.durability;
    g->shieldProtection = r.shieldProtection;
    g->maxSlots = r.maxSlots;
    g->defaultPerks = r.defaultPerks;
    g->recommendedGearIcon = r.recommendedGearIcon;
    list->push_back(std::move(g));
}

std::shared_ptr<CustomisationMgr::ConsumableGroup> CustomisationMgr::FindCreateConsumableGroup(
    ConsumedEffect effect, std::string_view buttonIconName, std::string_view buttonLocalisationKey) {
    for (const auto& g : *allConsumableGroups)
        if (g && g->effect == effect) return g;
    auto g = std::make_shared<ConsumableGroup>(effect, std::string(buttonIconName), std::string(buttonLocalisationKey));
    allConsumableGroups->push_back(g);
    return g;
}

void CustomisationMgr::AddConsumable(const ConsumableRow& r) {
    if (r.hidden) return;
    std::shared_ptr<ConsumableGroup> group = FindCreateConsumableGroup(r.effect, r.iconName, r.buttonLocalisationKey);
    ++ConsumableInt;
    auto c = std::make_shared<ConsumableType>();
    c->uniqueTag = r.analyticsId.empty() ? std::to_string(ConsumableInt) : r.analyticsId;
    c->swrveID = r.analyticsId;
    c->localisationKey = r.localisationKey;
    c->slot = r.slot;
    c->hudIconName = r.hudIconName;
    c->weaponName = r.weaponName;
    c->coinPrice = r.coinPrice;
    c->goldPrice = r.goldPrice;
    c->starPrice = r.starPrice;
    c->multiplierValue = r.multiplierValue;
    c->extraAmmo = r.extraAmmo;
    c->modifierValue = r.modifierValue;
    c->lifetimeFloors = r.lifetimeFloors;
    c->lifetimeMinutes = r.lifetimeMinutes;
    c->purchaseXPBonus = r.purchaseXPBonus;
    c->comingSoon = r.comingSoon;
    c->shopTags = r.shopTags;
    c->modeTags = r.modeTags;
    c->fromVendingMachine = r.fromVendingMachine;
    c->lifetimeWaves = r.lifetimeWaves;
    c->itemBagChance_Tier1 = r.itemBagChanceTier1;
    c->itemBagChance_Tier2 = r.itemBagChanceTier2;
    c->itemBagChance_Tier3 = r.itemBagChanceTier3;
    c->purchaseAudio = r.purchaseAudio;
    group->consumables.push_back(std::move(c));
}

void CustomisationMgr::AddDojoItem(const DojoItemRow& r) {
    DojoSkillData::SkillType type = r.isAttack ? DojoSkillData::SkillType::Attack : DojoSkillData::SkillType::Defense;
    std::shared_ptr<DojoSkillData> item;
    if (!FindDojoItem(item, r.skillLevel, type)) {
        item = std::make_shared<DojoSkillData>();
        item->skillType = type;
        item->skillLevel = r.skillLevel;
        item->swrveID = r.analyticsId;
        allDojoSkillDatas.push_back(item);
    }
    for (const auto& p : item->proportions)
        if (p && p->skillPart == r.skillPart) return;
    auto p = std::make_shared<DojoSkillProp>();
    p->skillPart = r.skillPart;
    p->coinPrice = r.coinPrice;
    p->goldPrice = r.goldPrice;
    p->multiplier = r.multiplier;
    p->ratioUIBar = r.progressBarRatio;
    p->displayValue = r.displayValue;
    p->swrveID = r.analyticsId;
    p->uniqueID = r.analyticsId;
    item->proportions.push_back(std::move(p));
}

void CustomisationMgr::AddGoalItem(List<ChallengeItem>& list, const ObjectiveItemRow& r, bool hasPoints) {
    if (r.descriptionKey.empty()) return;
    auto c = std::make_shared<ChallengeItem>();
    c->Name = r.name;
    c->Reference = r.reference;
    c->DescriptionLocalisationKey = r.descriptionKey;
    c->Category = r.category;
    c->Used = r.used;
    c->Order = r.order;
    c->definition.successesRequired = r.successesRequired;
    c->definition.timeLimit = r.timeLimit;
    c->definition.acceptTypes = r.acceptTypes;
    c->definition.negateTypes = r.negateTypes;
    c->definition.specificTags = r.specificTags;
    c->definition.negateAttacks = r.negateAttacks;
    c->definition.acceptAttacks = r.allowedAttacks;
    using RT = ChallengeReward::RewardType;
    if (r.bonusMultiplier != 0)
        c->reward = {RT::BonusMultiplier, r.bonusMultiplier, {}};
    else if (r.cash != 0)
        c->reward = {RT::Cash, r.cash, {}};
    else if (r.gold != 0)
        c->reward = {RT::Gold, r.gold, {}};
    else if (!r.item.empty())
        c->reward = {RT::Equipment, 0, r.item};
    else if (hasPoints && r.points != 0)
        c->reward = {RT::Points, r.points, {}};
    else
        c->reward = {RT::Cash, 0, {}};
    list.push_back(std::move(c));
}

void CustomisationMgr::AddChallengeItem(const ChallengeItemRow& r) {
    ObjectiveItemRow o{r.name,
                       r.reference,
                       r.descriptionKey,
                       r.used,
                       r.order,
                       r.category,
                       r.successesRequired,
                       r.timeLimit,
                       r.acceptTypes,
                       r.negateTypes,
                       r.specificTags,
                       r.allowedAttacks,
                       r.negateAttacks,
                       r.bonusMultiplier,
                       r.cash,
                       r.gold,
                       r.item,
                       0};
    AddGoalItem(allChallengeItems, o, false);
}

void CustomisationMgr::AddObjectiveItem(const ObjectiveItemRow& r) { AddGoalItem(allObjectiveItems, r, true); }
void CustomisationMgr::AddAchievementItem(const ObjectiveItemRow& r) { AddGoalItem(allAchievementItems, r, true); }

void CustomisationMgr::AddComboDefinition(const ComboDefinitionRow& r) {
    auto c = std::make_shared<ComboDefinition>();
    c->id = r.id;
    c->name = r.name;
    c->fancyNameLocalisationKey = r.fancyNameKey;
    c->follows = r.follows;
    c->rewardType = r.rewardType;
    c->rewardAmount = r.rewardAmount;
    c->attackTags = r.attackTags;
    c->attackFacings = r.attackFacings;
    c->hidden = r.hidden;
    allComboDefinitions.push_back(std::move(c));
}

void CustomisationMgr::AddLevelObjectiveItem(const LevelObjectiveRow& r) {
    allLevelObjectiveItems.push_back(
        std::make_shared<LevelObjectiveItem>(LevelObjectiveItem{r.district, r.tower, r.floor, r.objectiveReferences}));
}

void CustomisationMgr::AddStarUnlockData(const StarUnlockRow& r) {
    allStarUnlockDatas.push_back(
        std::make_shared<StarUnlockData>(StarUnlockData{r.district, r.tower, r.starsRequired}));
}

void CustomisationMgr::AddRevivePriceItem(const RevivePriceRow& r) {
    allRevivePriceItems.push_back(
        std::make_shared<RevivePriceItem>(RevivePriceItem{r.purchasesMade, r.price, r.analyticsId}));
}

void CustomisationMgr::AddEnemyIntroItem(const EnemyIntroRow& r) {
    allEnemyIntroItems.push_back(std::make_shared<EnemyIntroItem>(
        EnemyIntroItem{r.nameKey, r.descriptionKey, r.portraitPath, r.outlinePath, r.district, r.tower, r.floor,
                       r.endless, r.enemyParamsToMatch}));
}

void CustomisationMgr::AddEnemyLoot(const EnemyLootRow& r) {
    allEnemyLootTypes->push_back(std::make_shared<EnemyLoot>(
        EnemyLoot{r.enemyType, r.dropRate, r.cashChance, r.itemChance, r.baseCashAmount, r.itemEndlessModeOnly}));
}

void CustomisationMgr::AddItemReward(const ItemRewardRow& r) {
    allItemRewardDatas.push_back(
        std::make_shared<ItemRewardData>(ItemRewardData{r.vanityType, r.tierNumber, r.bonusCoins}));
}

void CustomisationMgr::AddSlotMachineProbabilitySet(const std::vector<SlotReelDistribution>& distributions) {
    allSlotMachineProbabilitySets.push_back(
        std::make_shared<SlotMachineProbabilitySet>(SlotMachineProbabilitySet{distributions}));
}

void CustomisationMgr::AddValuePack(std::shared_ptr<ValuePack> pack) { allValuePacks.push_back(std::move(pack)); }

void CustomisationMgr::AddGiftItem(const GiftItemRow& r) {
    auto g = std::make_shared<GiftItem>();
    g->swrveID = r.analyticsId;
    g->icon = r.iconName;
    g->SetCategory(r.category, r.specificId, r.amount);
    allGiftItems.push_back(std::move(g));
}

void CustomisationMgr::AddRewardsBase(const RewardsBaseRow& r) {
    FloorRewards::RewardsBaseData& base = EnsureFloorRewards().RewardsBaseDatas;
    base.Bounty = r.bountyBase;
    base.ZeroStar = r.zeroStarBase;
    base.OneStar = r.oneStarBase;
    base.TwoStar = r.twoStarBase;
    base.ThreeStar = r.threeStarBase;
}

bool CustomisationMgr::AddFloorRewardData(FloorRewards::FloorRewardData& floor, const FloorRewardRow& r) const {
    floor = FloorRewards::FloorRewardData();
    floor.FloorNumber = r.floorNumber;
    floor.CashMultiplier = r.cashMultiplier;
    floor.ZeroStarCashMultiplier = r.zeroStarMultiplier;
    floor.OneStarCashMultiplier = r.oneStarMultiplier;
    floor.TwoStarCashMultiplier = r.twoStarMultiplier;
    floor.ThreeStarCashMultiplier = r.threeStarMultiplier;
    floor.BossCompleteGold = r.bossCompleteGold;
    floor.FailureDivisor = r.failureDivisor;
    floor.ReplayDivisor = r.replayDivisor;
    return true;
}

bool CustomisationMgr::AddTowerRewardData(FloorRewards::FloorLookupData& tower, const FloorRewardRow& r) const {
    tower = FloorRewards::FloorLookupData();
    tower.TowerNumber = r.towerNumber;
    tower.CompleteGold = r.towerCompleteGold;
    FloorRewards::FloorRewardData floor;
    AddFloorRewardData(floor, r);
    tower.FloorData.push_back(std::move(floor));
    return true;
}

bool CustomisationMgr::AddDistrictRewardData(FloorRewards::TowerLookupData& district, const FloorRewardRow& r) const {
    district = FloorRewards::TowerLookupData();
    district.DistrictNumber = r.districtNumber;
    district.CompleteGold = r.districtCompleteGold;
    FloorRewards::FloorLookupData tower;
    AddTowerRewardData(tower, r);
    district.TowerData.push_back(std::move(tower));
    return true;
}

bool CustomisationMgr::AddFloorReward(const FloorRewardRow& r) {
    std::vector<FloorRewards::TowerLookupData>& districts = EnsureFloorRewards().AllFloorRewardDatas;
    for (auto& district : districts) {
        if (district.DistrictNumber != r.districtNumber) continue;
        if (r.districtCompleteGold > 0) district.CompleteGold = r.districtCompleteGold;
        for (auto& tower : district.TowerData) {
            if (tower.TowerNumber != r.towerNumber) continue;
            if (r.towerCompleteGold > 0) tower.CompleteGold = r.towerCompleteGold;
            FloorRewards::FloorRewardData floor;
            AddFloorRewardData(floor, r);
            tower.FloorData.push_back(std::move(floor));
            return true;
        }
        FloorRewards::FloorLookupData tower;
        AddTowerRewardData(tower, r);
        district.TowerData.push_back(std::move(tower));
        return true;
    }
    FloorRewards::TowerLookupData district;
    AddDistrictRewardData(district, r);
    districts.push_back(std::move(district));
    return true;
}

void CustomisationMgr::AddFloorRating(const FloorRatingRow& r) {
    std::shared_ptr<DistrictRatingData> district;
    for (const auto& d : allDistrictRatingDatas)
        if (d && d->districtNumber == r.district) {
            district = d;
            break;
        }
    if (!district) {
        district = std::make_shared<DistrictRatingData>();
        district->districtNumber = r.district;
        allDistrictRatingDatas.push_back(district);
    }
    std::shared_ptr<TowerRatingData> tower;
    for (const auto& t : district->towerRatingDatas)
        if (t && t->towerNumber == r.tower) {
            tower = t;
            break;
        }
    if (!tower) {
        tower = std::make_shared<TowerRatingData>();
        tower->towerNumber = r.tower;
        district->towerRatingDatas.push_back(tower);
    }
    for (const auto& f : tower->floorRatingDatas)
        if (f && f->floorNumber == r.floor) return;

    auto f = std::make_shared<FloorRatingData>();
    f->floorNumber = r.floor;
    f->greatScoreCutoff = r.greatScoreCutoff;
    // Single precision, truncated toward zero, as the cut-offs were always derived; a figure
    // beyond the int range saturates.
    float great = static_cast<float>(r.greatScoreCutoff);
    f->mediumScoreCutoff = TruncateToInt(mediumScoreThresholdPercent / 100.0f * great);
    f->lowScoreCutoff = TruncateToInt(lowScoreThresholdPercent / 100.0f * great);
    f->greatTimeCutoff = r.greatTimeCutoff;
    f->floorCompleteXP = r.floorCompleteXP;
    f->legacyGreatScoreCutoff = r.legacyGreatScoreCutoff;
    f->legacyAverageScoreCutoff = r.legacyAverageScoreCutoff;
    f->legacyBadScoreCutoff = r.legacyBadScoreCutoff;
    tower->floorRatingDatas.push_back(std::move(f));
}

void CustomisationMgr::AddRecommendedGear(const RecommendedGearRow& r) {
    std::shared_ptr<DistrictRecommendedGear> district;
    for (const auto& d : allRecommendedGearTypes)
        if (d && d->district == r.district) {
            district = d;
            break;
        }
    if (!district) {
        district = std::make_shared<DistrictRecommendedGear>();
        district->district = r.district;
        allRecommendedGearTypes.push_back(district);
    }
    std::shared_ptr<TowerRecommendedGear> tower;
    for (const auto& t : district->towerGears)
        if (t && t->tower == r.tower) {
            tower = t;
            break;
        }
    if (!tower) {
        tower = std::make_shared<TowerRecommendedGear>();
        tower->tower = r.tower;
        district->towerGears.push_back(tower);
    }
    for (const auto& g : tower->floorGears)
        if (g && g->floor == r.floor) return;

    auto gear = std::make_shared<RecommendedGear>();
    gear->attackPowerID = r.attackPartId;
    gear->attackPower = FindDojoItemMultiplier(r.attackPartId);
    gear->attackDisplayValue = FindDojoItemDisplayValue(r.attackPartId);
    gear->defensePowerID = r.defencePartId;
    gear->defensePower = FindDojoItemMultiplier(r.defencePartId);
    gear->defenseDisplayValue = FindDojoItemDisplayValue(r.defencePartId);

    gear->weaponID = r.weaponTag;
    gear->weaponLevel = r.weaponLevel;
    const int k = r.weaponLevel - 1;  // counted from 0
    std::shared_ptr<WeaponType> weapon;
    if (FindWeaponType(r.weaponTag, weapon)) {
        gear->weaponIconName = weapon->recommendedGearIcon;
        // Below catalogue level 1 there is no weapon level to read figures from.
        if (k >= 0) {
            gear->weaponFirepower = weapon->GetStats(k).firePower;
            gear->weaponLocalizationKey = weapon->GetLocalisationKey(r.weaponTag, k);
            gear->weaponSwrveID = weapon->GetSwrveID(r.weaponTag, k);
        }
    }

    gear->attachmentIDs = r.attachmentTags;
    size_t n = r.attachmentTags.size();
    gear->attachmentIconNames.assign(n, std::string());
    gear->attachmentLocalizationKeys.assign(n, std::string());
    gear->attachmentSwrveIDs.assign(n, std::string());
    for (size_t i = 0; i < n; ++i) {
        if (r.weaponLevel <= 0 || r.weaponTag.empty()) break;
        std::shared_ptr<WeaponAttachment> a;
        if (FindAttachment(r.weaponTag, k, r.attachmentTags[i], a)) {
            gear->attachmentIconNames[i] = a->recommendedGearIcon;
            gear->attachmentLocalizationKeys[i] = a->localisationKey;
            gear->attachmentSwrveIDs[i] = a->swrveID;
        }
    }

    gear->vestID = r.vestTag;
    std::shared_ptr<GearItem> vest;
    if (FindGearItem(allClothingItemTypes, r.vestTag, vest)) {
        gear->vestIconName = vest->recommendedGearIcon;
        gear->vestLocalizationKey = vest->localisationKey;
        gear->vestSwrveID = vest->swrveID;
    }
    gear->floor = r.floor;
    tower->floorGears.push_back(std::move(gear));
}

void CustomisationMgr::describe(eng::TypeBuilder<CustomisationMgr>& b) {
    b.field("source", &CustomisationMgr::source)
        .field("FloorRewardsData", &CustomisationMgr::FloorRewardsData)
        .field("mediumScoreThresholdPercent", &CustomisationMgr::mediumScoreThresholdPercent)
        .field("lowScoreThresholdPercent", &CustomisationMgr::lowScoreThresholdPercent);
}

}  // namespace qs

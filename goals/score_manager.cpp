#include "goals/score_manager.hpp"
#include "levels/level_flow_factory.hpp"

#include <algorithm>
#include <any>
#include <cmath>

#include "core/event_distributor.hpp"
#include "enemies/pickup_set.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void ScoreManager::Bind(LevelFlowFactory& factory) {
    factory.FlowConstructed.add(eng::Event<LevelFlow*>::Handler::bind(this, &ScoreManager::OnFlowConstructed));
}

void ScoreManager::AddScore(float points) {
    const float gain = m_CurrentMultiplier * points;
    m_CurrentScore += gain;
    ScoreAdded.raise(m_CurrentScore);
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(
            std::make_shared<GameplayEvent>(GameplayEvent::Type::AddScore, std::any(std::floor(gain)), 0));
}

void ScoreManager::MoveToNextMultiplierLevel() {
    if (Multipliers.empty()) return;
    const int last = int(Multipliers.size()) - 1;
    if (m_NextMultiplierLevel < 0 || m_NextMultiplierLevel > last) m_NextMultiplierLevel = last;
    m_CurrentMultiplier = Multipliers[size_t(m_NextMultiplierLevel)].Multiplier;
    if (m_NextMultiplierLevel < last) ++m_NextMultiplierLevel;
    MultiplierIncreased.raise(m_CurrentMultiplier);
}

int ScoreManager::TierOfWave(int wave) const {
    if (TierBoundaries.empty()) return 1;
    for (size_t i = 0; i < TierBoundaries.size(); ++i)
        if (TierBoundaries[i] > wave) return int(i) + 1;
    return int(TierBoundaries.size());
}

std::shared_ptr<catalogue::ConsumableType> ScoreManager::SelectBonus(int tier) const {
    if (!KnownFreeItems || tier < 1 || tier > 3) return nullptr;
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    struct Candidate {
        std::shared_ptr<catalogue::ConsumableType> item;
        float weight;
    };
    std::vector<Candidate> candidates;
    float sum = 0;
    for (const auto& group : *KnownFreeItems) {
        if (!group) continue;
        for (const auto& item : group->consumables) {
            if (!item) continue;
            const float weight = tier == 1   ? item->itemBagChance_Tier1
                                 : tier == 2 ? item->itemBagChance_Tier2
                                             : item->itemBagChance_Tier3;
            if (!(weight > 0)) continue;
            const bool unlimited = std::find(PossibleUnlimitedItems.begin(), PossibleUnlimitedItems.end(),
                                             item->uniqueTag) != PossibleUnlimitedItems.end();
            if (!unlimited && collectedBonuses.CheckForOwnedBonus(item->uniqueTag)) continue;
            if (profile &&
                (profile->HasTemporaryUpgrade(group->effect, item.get()) || profile->HasFoundUpgrade(item.get())))
                continue;
            candidates.push_back({item, weight});
            sum += weight;
        }
    }
    if (candidates.empty()) return nullptr;
    const float target = sum * world().engine().random().value();
    float running = 0;
    for (const Candidate& c : candidates) {
        running += c.weight;
        if (running >= target) return c.item;
    }
    return candidates.back().item;
}

std::shared_ptr<catalogue::ConsumableType> ScoreManager::SelectBonusWithUniqueTag(std::string_view tag) const {
    if (KnownFreeItems)
        for (const auto& group : *KnownFreeItems) {
            if (!group) continue;
            for (const auto& item : group->consumables)
                if (item && item->uniqueTag == tag) return item;
        }
    return SelectBonus(2);
}

void ScoreManager::AssignItemPickups() {
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const int wave = levels ? levels->GetWaveNumberFromBinder() : 0;
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (profile && profile->EndlessHighestLevel() <= 0)
        collectedBonuses.AssignItemPickup(SelectBonusWithUniqueTag(endlessTeaserBagUniqueTag));
    const int tier = TierOfWave(wave);
    while (collectedBonuses.AssignItemPickup(SelectBonus(tier))) {
    }
}

std::shared_ptr<catalogue::EnemyLoot> ScoreManager::FindEnemyLoot(std::string_view enemyType) const {
    if (!KnownLootDrops) return nullptr;
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const bool endless = levels && levels->CurrentLevelType() == LevelType::Endless;
    for (const auto& loot : *KnownLootDrops) {
        if (!loot || (loot->itemEndlessModeOnly && !endless)) continue;
        if (loot->enemyType == enemyType) return loot;
    }
    return nullptr;
}

bool ScoreManager::GetDropResult(std::string_view enemyType) const {
    const auto loot = FindEnemyLoot(enemyType);
    if (!loot) return false;
    const float roll = std::nearbyint(PickupDrawValue() * 100.0f);  // the default mode rounds half to even
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const float multiplier = profile ? profile->GetCashBagDropRateMultiplier() : 1.0f;
    return float(loot->dropRate) * multiplier > roll;
}

std::optional<PickupBonus> ScoreManager::DetermineDropType(std::string_view enemyType) const {
    const auto loot = FindEnemyLoot(enemyType);
    if (!loot) return std::nullopt;
    return PickupBonus(BonusType::Money, loot->baseCashAmount);
}

void ScoreManager::GivePickupBonus(PickupBonus bonus, eng::Object*) {
    // Cash is credited and the HUD told only through a registered HUD value updater, which no
    // HUD registers yet: the bonus stays recorded.
    collectedBonuses.AddBonus(std::move(bonus));
}

void ScoreManager::MultiplierLevel::describe(eng::TypeBuilder<MultiplierLevel>& b) {
    b.field("Time", &MultiplierLevel::Time)
        .field("Timeout", &MultiplierLevel::Timeout)
        .field("HitCount", &MultiplierLevel::HitCount)
        .field("Multiplier", &MultiplierLevel::Multiplier);
}

void ScoreManager::describe(eng::TypeBuilder<ScoreManager>& b) {
    b.field("Multipliers", &ScoreManager::Multipliers)
        .field("PossibleUnlimitedItems", &ScoreManager::PossibleUnlimitedItems)
        .field("TierBoundaries", &ScoreManager::TierBoundaries)
        .field("endlessTeaserBagUniqueTag", &ScoreManager::endlessTeaserBagUniqueTag)
        .property("CurrentScore", &ScoreManager::CurrentScore)
        .property("CurrentMultiplier", &ScoreManager::CurrentMultiplier);
}

}  // namespace qs

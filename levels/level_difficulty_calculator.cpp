/*
 * Scores the equipped gear against the map's recommendation and cuts the total at two thresholds.
 * GetLevelDifficulty does the scoring; CurrentLevelDifficulty feeds it the last visited floor, and
 * the fill and string forms translate that result. Nothing is cached, so each read rates again. A
 * rating that finds a recommendation rewrites debugString, while the fallback leaves the previous
 * text.
 */
#include "levels/level_difficulty_calculator.hpp"

#include <fmt/format.h>

#include "catalogue/customisation_map_data.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

LevelDifficulty LevelDifficultyCalculator::GetLevelDifficulty(int districtIndex, int towerIndex, int floorIndex) {
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // The map is asked with numbers from 1, hence the added ones.
    auto gear = map && profile ? map->GetRecommendedGear(districtIndex + 1, towerIndex + 1, floorIndex + 1) : nullptr;
    if (!gear) {
        // Indices 1, 2 and 2 give 5 % 3 = 2, Hard. The remainder of a negative sum is negative in
        // C++, so -1 is lifted to 2 to stay within the enum.
        const int value = (districtIndex + towerIndex + floorIndex) % 3;
        return LevelDifficulty(value < 0 ? value + 3 : value);
    }
    int points = 0;
    debugString.clear();
    // Keeps the total and its logged breakdown in step.
    auto count = [&](std::string_view what, int added) {
        points += added;
        fmt::format_to(std::back_inserter(debugString), " {}: {}", what, added);
    };

    // The comparisons are exact: the recommendation names the very multiplier a dojo part gives.
    const float attack = profile->GetDojoSkillsAttackMultiplier();
    // With the defaults an equal multiplier earns 5 and a higher one 10, which meets the Easy
    // threshold by itself before deductions. A lower one earns nothing.
    if (attack == gear->attackPower)
        count("Attack Points", attackPoints);
    else if (attack > gear->attackPower)
        count("Attack Points", 2 * attackPoints);

    // Decides below whether recommended attachments are scored at all.
    bool weaponMatch = false;
    if (profile->HasEquippedWeapon()) {
        const int equippedLevel = profile->GetEquippedWeaponLevel();
        // The equipped level is a position counted from 1, so 3 reads upgrades[2], whose own level
        // is what the recommendation is compared with. The position itself serves when there is no
        // such entry, and anything below 1 counts as 1.
        int level = equippedLevel < 1 ? 1 : equippedLevel;
        if (equippedLevel >= 1)
            if (auto type = profile->GetEquippedWeaponResource())
                if (size_t(equippedLevel) <= type->upgrades.size() && type->upgrades[size_t(equippedLevel) - 1])
                    level = type->upgrades[size_t(equippedLevel) - 1]->level;
        // An empty weaponID accepts whatever weapon is equipped.
        if (gear->weaponID.empty() ||
            (profile->GetEquippedWeaponTag() == gear->weaponID && level == gear->weaponLevel)) {
            weaponMatch = true;
            count("Weapon Points", weaponPoints);
        } else if (profile->GetEquippedWeaponBaseStats().firePower > gear->weaponFirepower) {
            // Another weapon or level counts only with strictly greater firepower, and then earns
            // double.
            weaponMatch = true;
            count("Weapon Points", 2 * weaponPoints);
        }
    } else if (gear->weaponID.empty()) {
        weaponMatch = true;
        count("Weapon Points", weaponPoints);
    }

    if (gear->attachmentIDs.empty()) {
        // Asking for no attachments grants the full allowance, whatever the weapon.
        count("Free attachment Points", MaxAttachments);
    } else if (weaponMatch) {
        int added = 0;
        for (const std::string& id : gear->attachmentIDs)
            if (profile->IsWeaponAttachmentEquipped(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel(),
                                                    id))
                added += attachmentPoints;
        // Places the recommendation leaves open are credited: with two named and one fitted, the
        // defaults give 1 + 3 - 2 = 2, and with both fitted 3.
        count("Attachment Points", added + MaxAttachments - int(gear->attachmentIDs.size()));
    }

    // The default is negative, so this deducts; a recommended defence of 0 asks for nothing.
    if (profile->GetDojoSkillsDefenseMultiplier() < gear->defensePower && gear->defensePower != 0)
        count("Defense Points", defensePoints);
    if (profile->GetEquippedVestDurability() <= 0 && !gear->vestID.empty()) count("No vest Points", noVestPoints);

    eng::Log::info(fmt::format("Points total: {}{}", points, debugString));
    // By default a matching attack, weapon and full attachments make 5 + 2 + 3 = 10, Easy. One
    // deduction gives 9 and two give 8, both Medium; 7 is Hard.
    if (points >= easyPointsThreshold) return LevelDifficulty::Easy;
    if (points < mediumPointsThreshold) return LevelDifficulty::Hard;
    return LevelDifficulty::Medium;
}

LevelDifficulty LevelDifficultyCalculator::CurrentLevelDifficulty() {
    const LevelManager* manager = LevelManager::InstanceIfExists();
    auto visited = manager ? manager->LastTowerVisitedLevel() : std::nullopt;
    if (!visited) return LevelDifficulty::Easy;
    return GetLevelDifficulty(visited->DistrictIndex, visited->TowerIndex, visited->FloorIndex);
}

float LevelDifficultyCalculator::CurrentDifficultyFill() {
    switch (CurrentLevelDifficulty()) {
        case LevelDifficulty::Easy: return 0.33f;
        case LevelDifficulty::Medium: return 0.66f;
        case LevelDifficulty::Hard: break;
    }
    return 1.0f;
}

std::string LevelDifficultyCalculator::CurrentDifficultyString() {
    switch (CurrentLevelDifficulty()) {
        case LevelDifficulty::Easy: return "Easy";
        case LevelDifficulty::Medium: return "Medium";
        case LevelDifficulty::Hard: break;
    }
    return "Hard";
}

void LevelDifficultyCalculator::describe(eng::TypeBuilder<LevelDifficultyCalculator>& b) {
    using C = LevelDifficultyCalculator;
    // The current rating reads the profile and the map afresh, so it reaches a mutable component.
    auto get = [](auto fn) { return [fn](const C& c) { return (const_cast<C&>(c).*fn)(); }; };
    b.field("easyPointsThreshold", &C::easyPointsThreshold)
        .field("mediumPointsThreshold", &C::mediumPointsThreshold)
        .field("attackPoints", &C::attackPoints)
        .field("defensePoints", &C::defensePoints)
        .field("weaponPoints", &C::weaponPoints)
        .field("attachmentPoints", &C::attachmentPoints)
        .field("noVestPoints", &C::noVestPoints)
        .field("MaxAttachments", &C::MaxAttachments)
        .field("debugString", &C::debugString)
        .property("CurrentDifficultyFill", get(&C::CurrentDifficultyFill))
        .property("CurrentDifficultyString", get(&C::CurrentDifficultyString));
}

}  // namespace qs

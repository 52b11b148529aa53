#pragma once
// Rates a floor Easy, Medium or Hard against the player's equipment: points for matching the
// map's recommended attack, weapon and attachments, taken away for falling short on defence or
// lacking a recommended vest's charge. Widgets bound in the scenes read the current rating.
#include <string>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

enum class LevelDifficulty : int { Easy = 0, Medium = 1, Hard = 2 };

class LevelDifficultyCalculator : public eng::Behaviour {
public:
    int easyPointsThreshold = 10;   // at or above: Easy
    int mediumPointsThreshold = 8;  // below: Hard
    int attackPoints = 5;
    int defensePoints = -1;
    int weaponPoints = 2;
    int attachmentPoints = 1;
    int noVestPoints = -1;
    int MaxAttachments = 3;
    // What the last rating counted, step by step.
    std::string debugString;

    // Indices from 0. Without the map data, the profile or a recommendation for the floor the
    // rating is (district + tower + floor) modulo 3.
    LevelDifficulty GetLevelDifficulty(int districtIndex, int towerIndex, int floorIndex);
    // The rating of the level manager's last visited floor; Easy without one.
    LevelDifficulty CurrentLevelDifficulty();
    // 0.33, 0.66 or 1.0 for Easy, Medium or Hard.
    float CurrentDifficultyFill();
    std::string CurrentDifficultyString();

    static void describe(eng::TypeBuilder<LevelDifficultyCalculator>& b);
};

}  // namespace qs

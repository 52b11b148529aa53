#pragma once
// The score manager in the enemy controller's arena: a host carrying it (with a ladder given as
// JSON) before the level manager, a profile, the arena's player with health, a victim for its
// strikes, and a journal of the six score events. The level has started, so strikes, damage and
// deaths reach the manager as in play.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace score_test {

// Rung 0: 3 hits within 10 s give x2 for 15 s; rung 1: 4 within 5 give x3 for 10.
inline const char* kTwoRungs = R"([{"Time": 10, "Timeout": 15, "HitCount": 3, "Multiplier": 2},
                                   {"Time": 5, "Timeout": 10, "HitCount": 4, "Multiplier": 3}])";

struct ScoreArena {
    explicit ScoreArena(const std::string& ladder = kTwoRungs, controller_test::Files extra = {});
    ~ScoreArena();

    controller_test::Arena arena;
    qs::ScoreManager* scores = nullptr;
    qs::LevelManager* level = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    qs::CombatHealth* playerHealth = nullptr;
    qs::CombatStrikeController* playerStrikes = nullptr;
    eng::Object* victim = nullptr;
    // "HitAdded 1", "MultiplierIncreased 2", "ScoreAdded 10", ...
    std::vector<std::string> journal;
    // The gains the gameplay bus delivered with AddScore, and how many ComboReset it delivered.
    std::vector<float> busScores;
    int busComboResets = 0;
    std::vector<int> busCollects;  // the coins of each Collect

    // The journal's entries that begin with one of the names, in order.
    std::vector<std::string> Only(std::initializer_list<const char*> names) const;
    // A strike of the player lands with this damage.
    void Strike(float damage = 10);
    // Frames of 1/64 s until that many real seconds have passed.
    void Real(double seconds) { arena.sim->steps(int(seconds * 64 + 0.5)); }
    void SetTimeScale(double scale);
    // The profile's multiplier modifier becomes this (none: 1).
    void GiveMultiplierModifier(int modifier);
    // How many warning lines name the text.
    int Warnings(const std::string& text) const;
};

}  // namespace score_test

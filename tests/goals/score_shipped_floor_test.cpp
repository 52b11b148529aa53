// The first floor of the shipped content, played by right taps from the title screen: its score
// is what the floor's landed strikes, kills and combos earn at the multiplier in force when each
// reached the score manager, as the shipped figures give it.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/combo.hpp"
#include "combat/player_controller.hpp"
#include "core/event_distributor.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"

namespace {

// The score the test expects, kept from the events of the floor.
struct ShippedScoreBook : eng::Handled {
    ShippedScoreBook() { bind_handle(); }
    ~ShippedScoreBook() override { unbind_handle(); }

    double expected = 0;
    float multiplier = 1;       // as the manager last told it
    float beforeClimb = 1;      // the multiplier before the last climb
    bool climbedOnHit = false;  // a climb since the last strike was booked
    int strikes = 0, kills = 0, combos = 0, climbs = 0;

    void OnClimb(float m) {
        beforeClimb = multiplier;
        multiplier = m;
        climbedOnHit = true;
        ++climbs;
    }
    void OnReset(float m) { multiplier = m; }
    // Heard after the manager: a climb this strike caused came after its points.
    void OnStrike(qs::CombatContactPtr contact) {
        const float used = climbedOnHit ? beforeClimb : multiplier;
        climbedOnHit = false;
        expected += double(contact->Attack()->Damage) * 1 * used;
        ++strikes;
    }
    void OnDied(qs::CombatHealth* health) {
        const qs::EnemyController* enemy = health->object().get<qs::EnemyController>();
        expected += double(enemy->EnemyParameters->ScoreOnDeath) * 10 * multiplier;
        ++kills;
    }
    void OnSpawned(qs::EnemyController* enemy) {
        enemy->object().get<qs::CombatHealth>()->Died.add(
            eng::Event<qs::CombatHealth*>::Handler::bind(this, &ShippedScoreBook::OnDied));
    }
};

TEST(ShippedFloorScore, TheFirstFloorScoresItsStrikesKillsAndCombosAtTheMultiplierInForce) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(3 * 64);
    ASSERT_NE(qs::LevelManager::Instance(), nullptr);
    qs::LevelManager::Instance()->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "Lighthouse_Floor1"; }, 4 * 64));

    qs::ScoreManager* scores = qs::ScoreManager::Instance();
    ASSERT_NE(scores, nullptr);
    ASSERT_EQ(scores->Multipliers.size(), 3u) << "the host's ladder";
    ShippedScoreBook book;
    scores->MultiplierIncreased.add(eng::Event<float>::Handler::bind(&book, &ShippedScoreBook::OnClimb));
    scores->MultiplierReset.add(eng::Event<float>::Handler::bind(&book, &ShippedScoreBook::OnReset));
    qs::EnemyController::EnemySpawned().add(
        eng::Event<qs::EnemyController*>::Handler::bind(&book, &ShippedScoreBook::OnSpawned));
    ASSERT_TRUE(sim.step_until([] { return qs::PlayerController::LocalPlayer() != nullptr; }, 64));
    auto* strikes = qs::PlayerController::LocalPlayer()->object().get<qs::CombatStrikeController>();
    ASSERT_NE(strikes, nullptr);
    strikes->StrikeImpacted.add(eng::Event<qs::CombatContactPtr>::Handler::bind(&book, &ShippedScoreBook::OnStrike));
    // A combo is scored before its frame ends, when the bus hands it on; its strikes land later.
    qs::EventDistributor::Instance()->RegisterDelegate([&](qs::GameplayEventPtr e) {
        if (e->type != qs::GameplayEvent::Type::Combo) return;
        const auto combo = std::any_cast<std::shared_ptr<qs::Combo>>(e->additionalInfo);
        const auto& d = *combo->Definition;
        if (d.hidden || d.rewardType != "Score") return;
        book.expected += double(d.rewardAmount) * book.multiplier;
        ++book.combos;
    });

    // The first-floor run's taps: one to the right about every half second.
    float score = 0;
    int waves = 0;
    int taps = 0;
    while (sim.engine().active_scene() == "Lighthouse_Floor1" && taps < 80) {
        sim.touch_down(0, 900, 360);
        for (int i = 0; i < 34 && sim.engine().active_scene() == "Lighthouse_Floor1"; ++i) {
            if (i == 4) sim.touch_up(0);
            score = scores->CurrentScore();
            waves = scores->waveNumber;
            sim.step();
        }
        ++taps;
    }
    ASSERT_TRUE(sim.logged("[QS-DIAG] LevelComplete called from:"));
    EXPECT_EQ(book.kills, 3) << "a thug, then two";
    EXPECT_EQ(waves, 2) << "the floor's load cleared the count before its first wave";
    EXPECT_GT(book.strikes, book.kills);
    EXPECT_GT(book.combos, 0);
    EXPECT_GT(book.climbs, 0) << "quick taps climb the ladder";
    EXPECT_NEAR(score, book.expected, 1e-3);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

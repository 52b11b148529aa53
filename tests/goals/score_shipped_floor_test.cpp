// The first floor of the shipped content, played by right taps from the title screen: its score
// is what the floor's landed strikes, kills and combos earn at the multiplier in force when each
// reached the score manager, as the shipped figures give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/combo.hpp"
#include "combat/player_controller.hpp"
#include "core/event_distributor.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/json/reader.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/world/engine.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace {

// The score manager's fields as the shipped host template authors them, read from the file
// itself rather than from the loaded component, with the component's defaults for absent ones.
struct ShippedScoreFigures {
    struct Rung {
        float time = 10, timeout = 15;  // as the component holds them
        int hitCount = 3;
        float multiplier = 2;
    };
    std::vector<Rung> ladder;
    float deathMultiplier = 10, strikeMultiplier = 1;
};

std::optional<ShippedScoreFigures> ReadShippedScoreFigures(std::string& error) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/resources/SingletonBehaviourManager.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<nlohmann::json> host = eng::parse_json(text, error, eng::kDesignerJsonLimits);
    if (!host) return std::nullopt;
    for (const nlohmann::json& component : host->value("components", nlohmann::json::array())) {
        if (component.value("type", "") != "goals.ScoreManager") continue;
        const nlohmann::json fields = component.value("fields", nlohmann::json::object());
        ShippedScoreFigures figures;
        figures.deathMultiplier = fields.value("EnemyDeathMultiplier", figures.deathMultiplier);
        figures.strikeMultiplier = fields.value("PlayerStrikeMultiplier", figures.strikeMultiplier);
        for (const nlohmann::json& level : fields.value("Multipliers", nlohmann::json::array())) {
            ShippedScoreFigures::Rung rung;
            rung.time = level.value("Time", rung.time);
            rung.timeout = level.value("Timeout", rung.timeout);
            rung.hitCount = level.value("HitCount", rung.hitCount);
            rung.multiplier = level.value("Multiplier", rung.multiplier);
            figures.ladder.push_back(rung);
        }
        return figures;
    }
    error = "no goals.ScoreManager on the host";
    return std::nullopt;
}

// The score the test expects: the floor's strikes, kills and combos, each at the multiplier the
// shipped ladder gives at that moment, climbed here from the hits' real-time stamps and lapsed
// on game time, and dropped when the player's health changes.
struct ShippedScoreBook : eng::Handled {
    explicit ShippedScoreBook(ShippedScoreFigures figures) : figures(std::move(figures)) { bind_handle(); }
    ~ShippedScoreBook() override { unbind_handle(); }

    ShippedScoreFigures figures;
    double expected = 0;
    float multiplier = 1;
    int next = 0;                      // the rung worked towards
    std::vector<double> stamps;        // real seconds of the hits since the multiplier last moved
    std::optional<double> timeoutDue;  // game seconds; pending until a rung is entered again
    int strikes = 0, kills = 0, combos = 0, climbs = 0;

    static double RealNow() { return eng::Engine::current().clock().real_time_d(); }
    static double GameNow() { return eng::Engine::current().clock().time_d(); }

    void Enter(int i) {
        const ShippedScoreFigures::Rung& rung = figures.ladder[size_t(i)];
        timeoutDue.reset();
        if (rung.timeout > 0) timeoutDue = GameNow() + double(rung.timeout);
        multiplier = rung.multiplier;
        stamps.clear();
        next = std::min(i + 1, int(figures.ladder.size()) - 1);
        ++climbs;
    }
    void MoveUp() {
        if (!figures.ladder.empty()) Enter(std::clamp(next, 0, int(figures.ladder.size()) - 1));
    }
    // Back to the rung of the profile's multiplier modifier, else to 1. A reset to 1 leaves a
    // rung's pending time-out to fire: only entering a rung restarts it.
    void Reset() {
        const float ownModifier = qs::CustomisationPlayer::GetPersistentInstance()->GetMultiplierModifier();
        const auto own = std::find_if(figures.ladder.begin(), figures.ladder.end(),
                                      [&](const ShippedScoreFigures::Rung& r) { return r.multiplier == ownModifier; });
        if (own != figures.ladder.end()) {
            Enter(int(own - figures.ladder.begin()));
        } else {
            multiplier = 1;
            next = 0;
        }
        stamps.clear();
    }
    // After the frame's timers: a time-out due by now has fired.
    void AfterTimers() {
        if (timeoutDue && *timeoutDue <= GameNow()) {
            timeoutDue.reset();
            Reset();
        }
    }
    void OnHealthChanged(qs::CombatHealth*, float) { Reset(); }
    // Heard after the manager, so a kill this strike made was booked at the multiplier before it.
    void OnStrike(qs::CombatContactPtr contact) {
        expected += double(contact->Attack()->Damage) * figures.strikeMultiplier * multiplier;
        ++strikes;
        if (figures.ladder.empty()) return;
        const ShippedScoreFigures::Rung& rung = figures.ladder[size_t(next)];
        stamps.push_back(RealNow());
        const size_t needed = size_t(std::max(1, rung.hitCount));
        if (stamps.size() >= needed && stamps.back() - stamps[stamps.size() - needed] < double(rung.time)) MoveUp();
    }
    void OnDied(qs::CombatHealth* health) {
        const qs::EnemyController* enemy = health->object().get<qs::EnemyController>();
        expected += double(enemy->EnemyParameters->ScoreOnDeath) * figures.deathMultiplier * multiplier;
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
    std::string error;
    std::optional<ShippedScoreFigures> figures = ReadShippedScoreFigures(error);
    ASSERT_TRUE(figures) << error;
    ASSERT_EQ(figures->ladder.size(), 3u) << "the host's ladder";
    ShippedScoreBook book(std::move(*figures));
    ASSERT_FLOAT_EQ(scores->CurrentMultiplier(), 1) << "the floor's load reset the multiplier";
    const int pump = sim.engine().add_frame_pump([&book] { book.AfterTimers(); });
    qs::EnemyController::EnemySpawned().add(
        eng::Event<qs::EnemyController*>::Handler::bind(&book, &ShippedScoreBook::OnSpawned));
    ASSERT_TRUE(sim.step_until([] { return qs::PlayerController::LocalPlayer() != nullptr; }, 64));
    eng::Object& player = qs::PlayerController::LocalPlayer()->object();
    auto* strikes = player.get<qs::CombatStrikeController>();
    auto* health = player.get<qs::CombatHealth>();
    ASSERT_NE(strikes, nullptr);
    ASSERT_NE(health, nullptr);
    strikes->StrikeImpacted.add(eng::Event<qs::CombatContactPtr>::Handler::bind(&book, &ShippedScoreBook::OnStrike));
    health->HealthChanged.add(
        eng::Event<qs::CombatHealth*, float>::Handler::bind(&book, &ShippedScoreBook::OnHealthChanged));
    // A combo is scored before its frame ends, when the bus hands it on; its strikes land later.
    qs::EventDistributor::Instance()->RegisterDelegate([&](qs::GameplayEventPtr e) {
        if (e->type != qs::GameplayEvent::Type::Combo) return;
        const auto combo = std::any_cast<std::shared_ptr<qs::Combo>>(e->additionalInfo);
        const auto& d = *combo->Definition;
        if (d.hidden) return;
        if (d.rewardType == "Multiplier") book.MoveUp();
        if (d.rewardType != "Score") return;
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
    sim.engine().remove_frame_pump(pump);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

// The endless run's analytics collector: each wave's own figures against the last wave's end,
// and the death report when the player answers the revive offer.
#include "analytics/collectors/endless_analytics_submitter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "levels/level_manager.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::LevelAnalytics;
using Enemy = LevelAnalytics::EnemyType;
using Kick = LevelAnalytics::KickDirection;

// An endless level: the level manager with its floor timer running, a player of 100 health with
// a vest, the hub recording, and the collector.
struct EndlessRun {
    // The session is built from sim(), which goes through equip, so equip must be declared before
    // it. The player gets its health and vest before the collector is added, because the collector
    // takes its starting figures from them.
    EndlessRun() : session(sim()) {
        // The profile's simulation may already hold the game's level manager.
        levels = qs::LevelManager::InstanceIfExists();
        if (!levels) levels = sim().world().create_object("Levels")->add<qs::LevelManager>();
        // The level manager may have been used already, so the floor timer is reset before it is
        // started. It also has to be unpaused, or the frames stepped by the tests would not count
        // as wave time.
        levels->LevelTime().ResetTimer();
        levels->LevelTime().StartTimer();
        levels->LevelTime().SetPauseTimeinLevel(false);
        player = sim().world().create_object("Player");
        player->add<qs::CombatHealth>()->LoadHealth(100);
        player->add<qs::PlayerStrikeReceiver>()->SetVestCondition(3, 10);
        player->add<qs::PlayerController>();
        submitter = sim().world().create_object("EndlessAnalytics")->add<qs::EndlessAnalyticsSubmitter>();
        // One frame lets the collector start and read the player's opening state, 100 health and 3
        // vest charges. It also advances the floor timer, so tests that expect an exact time must
        // count this frame.
        sim().step();
        EXPECT_EQ(qs::LevelManager::InstanceIfExists(), levels) << "the collector reads this manager";
    }
    eng::Sim& sim() { return equip.sim(); }
    LevelAnalytics& a() { return levels->Analytics(); }
    qs::CombatHealth& health() { return *player->get<qs::CombatHealth>(); }
    // Ends a wave the way the level flow does, by handing the collector the finished step; the
    // step's type is what marks it as a wave.
    void Wave() { submitter->OnEndlessWaveComplete(&wave); }

    // Filters the recorded events by name and keeps their order, so index 0 is the first wave or
    // death reported. A copy is returned, and later reports do not appear in it.
    std::vector<qs::RecordedAnalyticsEvent> Events(const std::string& name) const {
        std::vector<qs::RecordedAnalyticsEvent> out;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<qs::RecordedAnalyticsEvent> Waves() const { return Events("Endless.Wave_Completed"); }
    static std::string Value(const qs::RecordedAnalyticsEvent& e, const std::string& id) {
        return qs_analytics_test::AttributeValue(e, id);
    }

    // Members are constructed in this order, and the session needs the simulation held here.
    // Destruction runs backwards, so the session goes while the simulation still exists.
    equip_test::EquipSim equip;
    qs_analytics_test::AnalyticsSession session;
    qs::LevelManager* levels = nullptr;
    eng::Object* player = nullptr;
    qs::EndlessAnalyticsSubmitter* submitter = nullptr;
    qs::FlowToLinearWaveParameters wave;
};

TEST(EndlessWaveReport, CarriesTheWavesThirtyOneFiguresInOrder) {
    EndlessRun run;
    qs::FlowToDelayParameters delay;
    // Neither a delay step nor a null pointer may count as a wave, otherwise the next real one
    // would be reported as number 2.
    run.submitter->OnEndlessWaveComplete(&delay);
    run.submitter->OnEndlessWaveComplete(nullptr);
    EXPECT_TRUE(run.Waves().empty()) << "a step that is no wave reports nothing";
    EXPECT_EQ(run.submitter->waveNumber, 0);

    run.a().OnPlayerAttacked(LevelAnalytics::ActionType::Weapon, Kick::All, 30);
    run.a().OnPlayerAttacked(LevelAnalytics::ActionType::Punch, Kick::All, 4);
    // 783 frames and the fixture's own make 784, and at 1/64 s each that is 12.25 s. This is 122.5
    // tenths, and the half goes to the even 122, hence the 12.2 expected below.
    run.sim().steps(783);  // with the fixture's first frame, 12.25 s on the floor timer
    run.Wave();
    const std::vector<qs::RecordedAnalyticsEvent> waves = run.Waves();
    ASSERT_EQ(waves.size(), 1u);
    std::vector<std::string> ids;
    for (const auto& attribute : waves[0].attributes) ids.push_back(attribute.first);
    // The order is part of the check, as the vectors are compared whole. Ranged damage is listed
    // for five enemies, against twelve for the other damage. Reordering or dropping an attribute
    // in the collector means changing this list as well.
    const std::vector<std::string> expected{"session_id",
                                            "endless_wave_reached",
                                            "BrokenWheel_actual_damage",
                                            "ToxicYouth_actual_damage",
                                            "Ghoul_actual_damage",
                                            "KnifeHigh_actual_damage",
                                            "KnifeLow_actual_damage",
                                            "KnifeMixed_actual_damage",
                                            "Barrel_actual_damage",
                                            "Samurai_actual_damage",
                                            "Albino_actual_damage",
                                            "Voodoo_actual_damage",
                                            "Baller_actual_damage",
                                            "FatBoss_actual_damage",
                                            "KnifeLow_actual_ranged_damage",
                                            "KnifeHigh_actual_ranged_damage",
                                            "KnifeMixed_actual_ranged_damage",
                                            "Barrel_actual_ranged_damage",
                                            "FatBoss_actual_ranged_damage",
                                            "punches_damage",
                                            "kicks_damage",
                                            "weapons_damage",
                                            "num_combos",
                                            "endless_health_lost",
                                            "smart_bombs_used",
                                            "smart_bombs_remaining",
                                            "endless_cash_bags_collected_count",
                                            "endless_bonus_bags_collected_count",
                                            "endless_wave_time",
                                            "vest_charges_remaining",
                                            "vest_charges_used"};
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(EndlessRun::Value(waves[0], "endless_wave_reached"), "1");
    EXPECT_EQ(EndlessRun::Value(waves[0], "weapons_damage"), "30");
    EXPECT_EQ(EndlessRun::Value(waves[0], "punches_damage"), "4");
    EXPECT_EQ(EndlessRun::Value(waves[0], "endless_wave_time"), "12.2") << "the first wave's time is the floor timer's";
}

TEST(EndlessWaveReport, EachWaveReportsOnlyItsOwnFigures) {
    EndlessRun run;
    LevelAnalytics& a = run.a();
    a.OnPlayerAttacked(LevelAnalytics::ActionType::Weapon, Kick::All, 30);
    run.Wave();
    // The level's statistics keep running totals, 30 and then 50, and the collector subtracts what
    // it saw at the last wave's end: 50 - 30 = 20.
    a.OnPlayerAttacked(LevelAnalytics::ActionType::Weapon, Kick::All, 20);
    // Only vest-absorbed hits this wave: the damage shows by type, no health is lost.
    a.EnemyMeleeTotalDamage[size_t(Enemy::Ghoul)] += 10;
    // The Total arrays feed the per-enemy figures and the Actual arrays feed the health lost.
    // Raising only Total is what a hit stopped by the vest looks like, so the damage shows while
    // endless_health_lost stays 0.
    a.EnemyRangedTotalDamage[size_t(Enemy::KnifeLow)] += 6;
    // The vest had 3 charges when the player appeared and has 1 now, so this wave reports 1
    // remaining and 3 - 1 = 2 used.
    run.player->get<qs::PlayerStrikeReceiver>()->SetVestCondition(1, 10);
    run.Wave();
    const std::vector<qs::RecordedAnalyticsEvent> waves = run.Waves();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(EndlessRun::Value(waves[1], "endless_wave_reached"), "2");
    EXPECT_EQ(EndlessRun::Value(waves[1], "weapons_damage"), "20");
    EXPECT_EQ(EndlessRun::Value(waves[1], "Ghoul_actual_damage"), "10");
    EXPECT_EQ(EndlessRun::Value(waves[1], "KnifeLow_actual_ranged_damage"), "6");
    EXPECT_EQ(EndlessRun::Value(waves[1], "endless_health_lost"), "0");
    EXPECT_EQ(EndlessRun::Value(waves[1], "vest_charges_remaining"), "1");
    EXPECT_EQ(EndlessRun::Value(waves[1], "vest_charges_used"), "2");
    EXPECT_EQ(EndlessRun::Value(waves[0], "vest_charges_used"), "0") << "the vest read as the player appeared";

    // Health lost counts the hits the vest let through.
    a.EnemyMeleeActualDamage[size_t(Enemy::Ghoul)] += 7;
    // Melee and ranged are added together, 7 + 5 = 12. Both arrays stood at zero before this wave.
    a.EnemyRangedActualDamage[size_t(Enemy::Barrel)] += 5;
    run.Wave();
    EXPECT_EQ(EndlessRun::Value(run.Waves()[2], "endless_health_lost"), "12");
}

TEST(EndlessWaveReport, SmartBombsUsedIsTheChangeInAmmunitionEitherWay) {
    EndlessRun run;
    // The profile needs an equipped weapon before its ammunition can be read. The collector
    // started without one, so the test writes the last count itself instead of relying on what was
    // read then.
    run.equip.weapon("PISTOL", {});
    ASSERT_TRUE(run.equip.profile().AcceptWeaponLevel("PISTOL", 0, "", false));
    const int start = run.equip.profile().GetEquippedWeaponAmmo();
    run.submitter->lastAmmoCount = start + 5;                               // two used since the last wave
    ASSERT_TRUE(run.equip.profile().AcceptWeaponAmmo("PISTOL", 0, 3, 99));  // and bought between waves
    const int now = run.equip.profile().GetEquippedWeaponAmmo();
    // Guards the sum below: the last count is start + 5 and the present one start + 3, so the
    // report says 2 used. The purchase is part of the difference, because the collector compares
    // two counts and does not follow single shots.
    ASSERT_EQ(now, start + 3);
    run.Wave();
    EXPECT_EQ(EndlessRun::Value(run.Waves()[0], "smart_bombs_used"), "2");
    EXPECT_EQ(EndlessRun::Value(run.Waves()[0], "smart_bombs_remaining"), std::to_string(now));
}

TEST(EndlessDeathReport, ReportsTheWaveBeingFoughtAndTheCountsSinceItsStart) {
    EndlessRun run;
    LevelAnalytics& a = run.a();
    run.Wave();
    // This punch and evasion fall in the second wave, which ends before the death. The report must
    // leave them out: it shows 1 punch and 2 misses where the level totals are 2 and 3.
    a.OnPlayerHitEnemy(LevelAnalytics::ActionType::Punch, Kick::All);
    a.OnPlayerEvaded();
    run.Wave();
    // Lowered after the wave began, so the report must still give 100 as the health at wave start.
    // Were the present health read instead, it would show 62.
    run.health().SetCurrentHealth(62.9f);
    a.OnPlayerHitEnemy(LevelAnalytics::ActionType::Punch, Kick::All);
    a.OnPlayerHitEnemy(LevelAnalytics::ActionType::Kick, Kick::FloorE);
    a.OnPlayerHitEnemy(LevelAnalytics::ActionType::Weapon, Kick::All);
    a.OnPlayerEvaded();
    a.OnPlayerEvaded();
    // The killer and cause of death come straight from these two fields, which hold the latest
    // attack and are not differences between waves.
    a.lastAttacker = Enemy::KnifeLow;
    a.lastAttackTag = "Knife_Throw";
    // The wave began at full health; the player then fell to 62.9 and died.
    run.submitter->OnReviveResult(true);
    // A second answer for the same wave sends a second report. The first one gives 100 as the
    // starting health, and this one gives 200, because a full bar of 100 is added after the first
    // report.
    run.submitter->OnReviveResult(false);
    const std::vector<qs::RecordedAnalyticsEvent> deaths = run.Events("Endless.Death");
    ASSERT_EQ(deaths.size(), 2u);
    // Two waves are complete, so the one being fought is the third. The kick, punch and weapon
    // hits were made once each since it began.
    std::vector<std::pair<std::string, std::string>> expected{{"session_id", ""},
                                                              {"endless_wave_reached", "3"},
                                                              {"endless_did_revive", "True"},
                                                              {"killer", "KnifeLow"},
                                                              {"died_from", "Knife_Throw"},
                                                              {"enemy_misses", "2"},
                                                              {"punches_hit", "1"},
                                                              {"kicks_hit", "1"},
                                                              {"weapons_hit", "1"},
                                                              {"enemies_on_screen", "0"},
                                                              {"endless_health_at_wave_start", "100"}};
    // The session number is not fixed by the test, so it is copied from the report itself. The
    // attribute's name and its place at the front are still compared.
    expected[0].second = deaths[0].attributes.at(0).second;
    EXPECT_EQ(deaths[0].attributes, expected);
    EXPECT_EQ(EndlessRun::Value(deaths[1], "endless_did_revive"), "False");
    EXPECT_EQ(EndlessRun::Value(deaths[1], "endless_health_at_wave_start"), "200") << "one more full health bar";
}

TEST(EndlessDeathReport, TheHealthAtWaveStartSaturatesAndNaNGivesZero) {
    struct Case {
        float health;
        const char* text;
    };
    // The float is cut toward zero, 7.9 giving 7, and held to the 32-bit range. NaN needs its own
    // rule because it fails every range comparison.
    const Case cases[] = {{std::nanf(""), "0"}, {1e12f, "2147483647"}, {-1e12f, "-2147483648"}, {7.9f, "7"}};
    EndlessRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so at(0) below is this case's report and not the first one ever
        // sent.
        run.session.record.clear();
        // Written straight into the collector right before the answer, so that the reported figure
        // comes from this case and not from a value carried over.
        run.submitter->lastHealth = c.health;
        run.submitter->OnReviveResult(false);
        EXPECT_EQ(EndlessRun::Value(run.Events("Endless.Death").at(0), "endless_health_at_wave_start"), c.text);
    }
}

TEST(EndlessDeathReport, WithoutALevelManagerNothingIsReportedAndOneWarningLogged) {
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    auto* submitter = sim.world().create_object("EndlessAnalytics")->add<qs::EndlessAnalyticsSubmitter>();
    // A frame passes first, so the collector has started without a manager before it is asked to
    // report.
    sim.step();
    qs::FlowToLinearWaveParameters wave;
    submitter->OnEndlessWaveComplete(&wave);
    submitter->OnReviveResult(false);
    int warnings = 0;
    for (const eng::LogRecord& r : sim.log())
        warnings += r.level == eng::LogLevel::Warning && r.text.find("no level manager") != std::string::npos;
    // The whole log is searched, so start-up, the finished wave and the revive answer together may
    // leave one such warning, not one each.
    EXPECT_EQ(warnings, 1);
    // The session may record named events of its own, so the check rules out the two endless
    // reports by name instead of expecting an empty list.
    for (const qs::RecordedAnalyticsEvent& e : session.Named())
        EXPECT_TRUE(e.name != "Endless.Wave_Completed" && e.name != "Endless.Death") << e.name;
}

}  // namespace

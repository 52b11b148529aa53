// The level collector's counting: attacks made and landed, hits taken by enemy type, combos,
// kills, the first contact of a level, and the level start that clears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/attack_tag.hpp"
#include "combat/combat_attack.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/content/asset.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::LevelAnalytics;
using Action = LevelAnalytics::ActionType;
using Kick = LevelAnalytics::KickDirection;
using Enemy = LevelAnalytics::EnemyType;

// Gives the current session id as the text an event carries in session_id. The result of TextValue
// is dereferenced, so a session whose id has text must be current.
std::string SessionText() { return *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue(); }

// Turns an enumerator into a table index. The cast to size_t makes a negative value huge, so pass
// only values that lie inside the table.
constexpr size_t At(Kick k) { return size_t(k); }
constexpr size_t At(Enemy e) { return size_t(e); }

// A level manager whose floor timer runs, a hub recording what it is sent, and the attackers.
struct Level {
    Level() : session(sim) {
        levels = sim.world().create_object("Levels")->add<qs::LevelManager>();
        // The floor timer is reset, started and unpaused so that a later Update(3.5f) moves it by
        // the full 3.5 seconds that the first contact test reads back.
        levels->LevelTime().ResetTimer();
        levels->LevelTime().StartTimer();
        levels->LevelTime().SetPauseTimeinLevel(false);
    }
    LevelAnalytics& analytics() { return levels->Analytics(); }

    // Copies the matching events out, so a result stays usable after more events are recorded. It
    // covers the whole record: a second call returns the earlier first actions again, ahead of the
    // new ones.
    std::vector<qs::RecordedAnalyticsEvent> FirstActions() const {
        std::vector<qs::RecordedAnalyticsEvent> out;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name == "Tutorial.First_Action_Any") out.push_back(e);
        return out;
    }

    // The type reaches the collector through the parameters asset. Each call makes a new enemy
    // with its own asset, so two enemies of one type share nothing but the value, and a value cast
    // from outside the enum is passed on as it is.
    eng::Object* EnemyOf(Enemy type) {
        auto* parameters = eng::make_asset<qs::EnemyParameters>();
        parameters->AnalyticsEnemyType = type;
        auto* enemy = sim.world().create_object("Enemy")->add<qs::EnemyController>();
        enemy->EnemyParameters = parameters;
        return &enemy->object();
    }
    // The object has a bridge and no EnemyController, so the thrower's type can come only from the
    // projectile. This is what makes a hit count in the ranged tables instead of the melee ones.
    eng::Object* ProjectileOf(Enemy thrower) {
        auto* bridge = sim.world().create_object("Knife")->add<qs::ProjectileBridge>();
        auto* parameters = eng::make_asset<qs::ProjectileParameters>();
        bridge->InitializeProjectile(std::make_shared<qs::Projectile>(bridge, *parameters, thrower, 1.0f), nullptr);
        return &bridge->object();
    }
    // An attack of that damage by the attacker on the player, with one contact.
    std::shared_ptr<qs::CombatAttack> Attack(eng::Object* attacker, float damage, qs::AttackTag* tag = nullptr) {
        // A null attacker becomes an empty reference and a null tag leaves TagsNew empty, so the
        // tests can cover both cases through the same path.
        auto* parameters = eng::make_asset<qs::AttackParameters>();
        if (tag) parameters->TagsNew.push_back(tag);
        auto attack = std::make_shared<qs::CombatAttack>(
            parameters, attacker ? attacker->ref() : eng::Ref<eng::Object>(), player->ref(), damage);
        // Hit reads Contacts.front(), so the attack must hold a contact before it is returned.
        attack->AddContact(player->ref(), nullptr);
        return attack;
    }
    // Goes through the level manager and not straight to the collector, so the level's own record
    // of the player being hit is exercised as well. With vest set, the damage is expected in the
    // total tables only.
    void Hit(eng::Object* attacker, float damage, bool vest = false, qs::AttackTag* tag = nullptr) {
        auto attack = Attack(attacker, damage, tag);
        levels->OnPlayerHitByEnemy(attack->Share(attack->Contacts.front()), vest);
    }

    // Members are built in the order of their declaration: the session takes the sim and the
    // player is created in its world, so sim must stay first. It is also destroyed last, after the
    // session that uses it.
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session;
    qs::LevelManager* levels = nullptr;
    eng::Object* player = sim.world().create_object("Player");
};

TEST(LevelAnalyticsCounting, AttacksAndHitsCountByKindAndKickDirection) {
    Level level;
    LevelAnalytics& a = level.analytics();
    // One attack of each kind, with four different damages, so a count or sum landing in the wrong
    // place shows. The smart bomb's 99 must appear in none of the sums checked below.
    a.OnPlayerAttacked(Action::Punch, Kick::All, 12);
    a.OnPlayerAttacked(Action::Kick, Kick::FloorNE, 8);
    a.OnPlayerAttacked(Action::Weapon, Kick::All, 30);
    a.OnPlayerAttacked(Action::SmartBomb, Kick::All, 99);
    EXPECT_EQ(a.PlayerPunchesMade, 1);
    EXPECT_EQ(a.PlayerPunchesDamage, 12);
    // A kick counts twice, in its own direction and at All: the single FloorNE kick of 8 leaves 1
    // made and 8 damage in both slots.
    EXPECT_EQ(a.PlayerKicksMade[At(Kick::FloorNE)], 1);
    EXPECT_EQ(a.PlayerKicksMade[At(Kick::All)], 1);
    EXPECT_EQ(a.PlayerKicksDamage[At(Kick::FloorNE)], 8);
    EXPECT_EQ(a.PlayerKicksDamage[At(Kick::All)], 8);
    EXPECT_EQ(a.PlayerWeaponSwings, 1);
    EXPECT_EQ(a.PlayerWeaponDamage, 30);

    a.OnPlayerHitEnemy(Action::Punch, Kick::All);
    a.OnPlayerHitEnemy(Action::Kick, Kick::FloorNE);
    a.OnPlayerHitEnemy(Action::Weapon, Kick::All);
    a.OnPlayerHitEnemy(Action::SmartBomb, Kick::All);
    EXPECT_EQ(a.PlayerPunchesHit, 1);
    EXPECT_EQ(a.PlayerKicksHit[At(Kick::FloorNE)], 1);
    // One landed kick must give a total of 1, whatever number of slots it is entered in.
    EXPECT_EQ(a.PlayerKicksHitTotal(), 1);
    EXPECT_EQ(a.PlayerWeaponHit, 1);

    // A direction outside the table counts at All alone.
    a.OnPlayerAttacked(Action::Kick, Kick(42), 5);
    EXPECT_EQ(a.PlayerKicksMade[At(Kick::All)], 3);
}

TEST(LevelAnalyticsCounting, CombosCountInTheTableOnlyForKnownIds) {
    Level level;
    LevelAnalytics& a = level.analytics();
    // The table has 58 slots, so 0 and 57 are its two ends, while -1 and 58 fall just outside. All
    // six calls count as completed combos, but only four reach the table.
    for (int id : {5, 58, -1, 5, 0, 57}) a.OnPlayerPerformCombo(id);
    EXPECT_EQ(a.PlayerCombosComplete, 6);
    EXPECT_EQ(a.PlayerCombos[5], 2);
    EXPECT_EQ(a.PlayerCombos[0], 1);
    EXPECT_EQ(a.PlayerCombos[57], 1);
    // Summing the whole table shows that the two unknown ids were not put in some other slot: 5
    // twice, 0 once and 57 once make 4.
    int inTable = 0;
    for (int n : a.PlayerCombos) inTable += n;
    EXPECT_EQ(inTable, 4);

    const std::string list = a.GetComboList();
    // rfind with position 0 can match only at the start, so this is a prefix test. The sixth
    // number is the 2 for id 5.
    EXPECT_EQ(list.rfind("1, 0, 0, 0, 0, 2, 0", 0), 0u) << list;
    EXPECT_EQ(list.substr(list.size() - 3), ", 1");
    // The 58 entries need 57 separators, with none after the last.
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 57);
}

TEST(LevelAnalyticsHitsTaken, CountByTheAttackersEnemyType) {
    Level level;
    LevelAnalytics& a = level.analytics();
    level.Hit(level.ProjectileOf(Enemy::KnifeLow), 4);
    level.Hit(level.EnemyOf(Enemy::Ghoul), 7.9f);
    EXPECT_EQ(a.PlayerHitByEnemy, 2);
    // EnemyRangedDamage and EnemyMeleeDamage hold the number of hits, not the damage: one knife of
    // 4 gives 1 here and 4 in EnemyRangedTotalDamage.
    EXPECT_EQ(a.EnemyRangedDamage[At(Enemy::KnifeLow)], 1);
    EXPECT_EQ(a.EnemyMeleeDamage[At(Enemy::KnifeLow)], 0);
    EXPECT_EQ(a.EnemyRangedTotalDamage[At(Enemy::KnifeLow)], 4);
    EXPECT_EQ(a.EnemyMeleeDamage[At(Enemy::Ghoul)], 1);
    // Damage is cut to a whole number, not rounded: 7.9 counts as 7.
    EXPECT_EQ(a.EnemyMeleeTotalDamage[At(Enemy::Ghoul)], 7);
    EXPECT_EQ(a.EnemyMeleeActualDamage[At(Enemy::Ghoul)], 7);
    EXPECT_EQ(a.lastAttacker, Enemy::Ghoul);

    // The vest takes the hit: the damage counts in the total, not in the actual.
    level.Hit(level.EnemyOf(Enemy::Ghoul), 10, true);
    EXPECT_EQ(a.EnemyMeleeDamage[At(Enemy::Ghoul)], 2);
    // The earlier 7 plus the vest's 10 make 17, while the actual damage stays at 7 and the hit
    // count still rises to 2.
    EXPECT_EQ(a.EnemyMeleeTotalDamage[At(Enemy::Ghoul)], 17);
    EXPECT_EQ(a.EnemyMeleeActualDamage[At(Enemy::Ghoul)], 7);
    EXPECT_TRUE(level.levels->WasPlayerHitThisLevel());
}

TEST(LevelAnalyticsHitsTaken, AnAttackerOutsideTheTablesCountsOnlyAsAHit) {
    Level level;
    LevelAnalytics& a = level.analytics();
    // A valid hit first gives lastAttacker and the melee tables a known value, so the cases below
    // can show that they leave it alone.
    level.Hit(level.EnemyOf(Enemy::Samurai), 3);
    // Drops what the setup logged, so the warnings counted at the end come from the cases alone.
    level.sim.clear_log();

    struct Case {
        const char* what;
        eng::Object* attacker;
    };
    // Type 12 appears twice, on two separate enemies, to show that the warning is given once per
    // value and not once per enemy or hit.
    const Case cases[] = {{"no attacker", nullptr},
                          {"an object without parameters", level.sim.world().create_object("Crate")},
                          {"an enemy of type 12", level.EnemyOf(Enemy(12))},
                          {"the same type again", level.EnemyOf(Enemy(12))},
                          {"a thrower of type -1", level.ProjectileOf(Enemy(-1))}};
    // Starts at 1 from the Samurai's hit and goes up with each case, so it ends at 6 after the
    // five.
    int hits = a.PlayerHitByEnemy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.Hit(c.attacker, 5);
        EXPECT_EQ(a.PlayerHitByEnemy, ++hits);
        EXPECT_EQ(a.lastAttacker, Enemy::Samurai);
    }
    // Across these four tables a single slot may be non-zero: the Samurai's one melee hit. The
    // pointer comparison picks out the table that holds it.
    for (const LevelAnalytics::EnemyTable* table :
         {&a.EnemyMeleeDamage, &a.EnemyRangedDamage, &a.EnemyRangedTotalDamage, &a.EnemyRangedActualDamage})
        for (size_t i = 0; i < table->size(); ++i)
            EXPECT_EQ((*table)[i], i == At(Enemy::Samurai) && table == &a.EnemyMeleeDamage ? 1 : 0) << i;
    EXPECT_EQ(a.EnemyMeleeTotalDamage[At(Enemy::Samurai)], 3);

    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for another level. The null attacker and the crate
    // must add none, so five cases give two.
    for (const eng::LogRecord& r : level.sim.log()) warnings += r.level == eng::LogLevel::Warning;
    EXPECT_EQ(warnings, 2) << "one per value: 12 and -1";
}

TEST(LevelAnalyticsHitsTaken, TheLastAttackTagIsTheAttacksFirstTag) {
    Level level;
    auto* slash = eng::make_asset<qs::AttackTag>();
    // Gives the tag a path to take its name from. The collector is expected to keep only the last
    // part, Slash.
    eng::AssetAccess::stamp(*slash, &slash->type(), "combat/tags/Slash");
    level.Hit(level.EnemyOf(Enemy::Albino), 1, false, slash);
    EXPECT_EQ(level.analytics().lastAttackTag, "Slash");
    EXPECT_EQ(level.analytics().lastAttacker, Enemy::Albino);
    level.Hit(level.EnemyOf(Enemy::Baller), 1);  // no tag: the tag stays
    EXPECT_EQ(level.analytics().lastAttackTag, "Slash");
    EXPECT_EQ(level.analytics().lastAttacker, Enemy::Baller);
}

TEST(LevelAnalyticsCounting, KillsCountFromTheContactsAndGunKillsAgain) {
    Level level;
    eng::Object* victim = level.EnemyOf(Enemy::Ghoul);
    // One attack without a gun and two with one, each having a fatal and a survived contact: six
    // contacts give 3 kills, 2 of them by gun.
    for (bool gun : {false, true, true}) {
        auto attack = std::make_shared<qs::CombatAttack>(nullptr, level.player->ref(), victim->ref());
        attack->WasGun = gun;
        qs::CombatContact& contact = attack->AddContact(victim->ref(), nullptr);
        // Set before the contact is shared and reported, since the kill is counted from this flag.
        // The contact is also finished with before the next AddContact changes the attack's list.
        contact.CausedDeath = true;
        level.levels->OnEnemyContacted(attack->Share(contact));
        qs::CombatContact& survived = attack->AddContact(victim->ref(), nullptr);
        level.levels->OnEnemyContacted(attack->Share(survived));
    }
    EXPECT_EQ(level.analytics().EnemiesKilled, 3);
    EXPECT_EQ(level.analytics().EnemiesKilledByGun, 2);
}

TEST(LevelAnalyticsFirstContact, TheFirstHitOfALevelIsReportedOnce) {
    Level level;
    level.levels->LevelTime().Update(3.5f);
    // Only this first action may be reported. The punch and the smart bomb after it must send no
    // further event, though they are still actions of the same level.
    level.levels->OnPlayerHitEnemy(Action::Kick, Kick::FloorE);
    level.levels->OnPlayerHitEnemy(Action::Punch, Kick::All);
    level.levels->OnPlayerUsedSmartBomb();
    const auto first = level.FirstActions();
    ASSERT_EQ(first.size(), 1u);
    // The vectors are compared in order, so the attributes must be sent in this sequence. The type
    // of a kick carries its direction.
    EXPECT_EQ(first[0].attributes,
              (std::vector<std::pair<std::string, std::string>>{
                  {"session_id", SessionText()}, {"first_hit_time", "3.5"}, {"first_hit_type", "kick_FloorE"}}));
    EXPECT_TRUE(level.analytics().FirstContactMade);

    // Outside the tutorial phase as well, a new level reports its first contact again.
    qs::AnalyticsSubmitter::StartTutorialActive() = false;
    // Clears FirstContactMade, which lets the next action report again. The session record is not
    // cleared, so the list below holds both reports.
    level.analytics().ResetTierOneLevelAnalytics();
    level.levels->OnPlayerUsedSmartBomb();
    level.levels->OnPlayerHitEnemy(Action::Punch, Kick::All);
    const auto again = level.FirstActions();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].attributes.back().second, "SmartBomb");
    // The reset cleared the earlier smart bomb, so the count is 1 and not 2.
    EXPECT_EQ(level.analytics().PlayerSmartBombs, 1);
}

TEST(LevelAnalyticsReset, ALevelStartClearsEveryCounterButTheLastAttacker) {
    Level level;
    LevelAnalytics& a = level.analytics();
    auto* tag = eng::make_asset<qs::AttackTag>();
    eng::AssetAccess::stamp(*tag, &tag->type(), "combat/tags/Stab");
    // These calls and the two hits below move the counters off zero first, as a zero after the
    // reset proves nothing for a counter that never changed.
    a.OnPlayerAttacked(Action::Kick, Kick::AerialE, 3);
    a.OnPlayerAttacked(Action::Punch, Kick::All, 3);
    a.OnPlayerAttacked(Action::Weapon, Kick::All, 3);
    a.OnPlayerHitEnemy(Action::Kick, Kick::AerialE);
    a.OnPlayerHitEnemy(Action::Punch, Kick::All);
    a.OnPlayerHitEnemy(Action::Weapon, Kick::All);
    a.OnPlayerPerformCombo(9);
    a.OnPlayerUsedSmartBomb();
    a.OnPlayerEvaded();
    a.OnPlayerJumped();
    a.OnPlayerCrouched();
    a.OnEnemyMissed();
    a.OnHitReset(14);
    // A tagged melee hit and then an untagged ranged one: both sets of enemy tables are filled,
    // and the last attacker and the last tag come from different hits.
    level.Hit(level.EnemyOf(Enemy::Voodoo), 6, false, tag);
    level.Hit(level.ProjectileOf(Enemy::FatBoss), 6);
    // None of the calls above counts a kill or sets the vest charges, so these fields are written
    // by hand.
    a.EnemiesKilled = a.EnemiesKilledByGun = a.VestChargesRemaining = a.TotalVestCharges = 1;
    // This count is held by the submitter, not by the collector, yet the level reset must clear it
    // too.
    qs::AnalyticsSubmitter::PauseCount() = 2;

    a.ResetTierOneLevelAnalytics();
    // The array copies the values, so it has to be filled after the reset.
    const int32_t scalars[] = {
        a.PlayerEvades,       a.PlayerJumps,          a.PlayerCrouches,   a.PlayerSmartBombs, a.EnemyMisses,
        a.PlayerPunchesMade,  a.PlayerWeaponSwings,   a.PlayerPunchesHit, a.PlayerWeaponHit,  a.PlayerPunchesDamage,
        a.PlayerWeaponDamage, a.PlayerCombosComplete, a.PlayerHitByEnemy, a.HighestCombo,     a.EnemiesKilledByGun,
        a.EnemiesKilled,      a.VestChargesRemaining, a.TotalVestCharges};
    for (int32_t v : scalars) EXPECT_EQ(v, 0);
    for (const LevelAnalytics::KickTable* t : {&a.PlayerKicksMade, &a.PlayerKicksHit, &a.PlayerKicksDamage})
        for (int32_t v : *t) EXPECT_EQ(v, 0);
    for (const LevelAnalytics::EnemyTable* t :
         {&a.EnemyMeleeDamage, &a.EnemyRangedDamage, &a.EnemyMeleeTotalDamage, &a.EnemyRangedTotalDamage,
          &a.EnemyMeleeActualDamage, &a.EnemyRangedActualDamage})
        for (int32_t v : *t) EXPECT_EQ(v, 0);
    for (int32_t v : a.PlayerCombos) EXPECT_EQ(v, 0);
    EXPECT_FALSE(a.FirstContactMade);
    EXPECT_EQ(qs::AnalyticsSubmitter::PauseCount(), 0);
    EXPECT_EQ(a.lastAttacker, Enemy::FatBoss);
    EXPECT_EQ(a.lastAttackTag, "Stab");
    // With each entry a single 0, the list is 58 digits and 57 two-character separators: 58 + 114
    // = 172, which is 58 * 3 - 2.
    EXPECT_EQ(a.GetComboList().size(), 58u * 3 - 2);
}

// Counting runs on every strike and combo: once the level's first contact is reported, it
// never touches the heap.
TEST(LevelAnalyticsCounting, CountingStrikesCombosAndKillsAllocatesNothing) {
    Level level;
    // Uses up the level's first contact, whose report may allocate, before the measuring starts.
    level.levels->OnPlayerHitEnemy(Action::Punch, Kick::All);
    eng::Object* victim = level.EnemyOf(Enemy::Ghoul);
    auto attack = std::make_shared<qs::CombatAttack>(nullptr, level.player->ref(), victim->ref());
    // The attack and its shared contact are made here because creating them allocates. The loop
    // then reports this one contact each time, and each report counts as a kill.
    const auto contact = attack->Share(attack->AddContact(victim->ref(), nullptr));
    contact->CausedDeath = true;

    // Created after the setup, so that only the loop is measured.
    eng::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        level.levels->OnPlayerAttacked(Action::Kick, Kick::NormalSE, 9);
        level.levels->OnPlayerHitEnemy(Action::Kick, Kick::NormalSE);
        level.levels->OnPlayerAttacked(Action::Weapon, Kick::All, 9);
        level.levels->OnPlayerHitEnemy(Action::Weapon, Kick::All);
        // The ids run from 0 to 99, so 58 to 99 also take the path for unknown ids. They still
        // count as completed, which gives 100 below.
        level.levels->OnPlayerPerformCombo(i);
        level.levels->OnEnemyContacted(contact);
        level.levels->OnPlayerEvaded();
        level.levels->OnHitCountReset(i);
        level.levels->OnPlayerUsedSmartBomb();
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(level.analytics().PlayerCombosComplete, 100);
    EXPECT_EQ(level.analytics().EnemiesKilled, 100);
}

}  // namespace

// The player controller: notifications, revive, set-up from the profile, health between floors,
// states, its own impacts, the player block, and health regeneration between levels.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "catalogue/register.hpp"
#include "combat/player_block.hpp"
#include "combat/player_health_regen.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_attachment.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/register.hpp"
#include "profile/save_text.hpp"
#include "tests/combat/player_fixture.hpp"

namespace {

using namespace player_test;
using combat_test::make_attack;
using combat_test::make_reaction;

// Puts a player into a simulated world and checks how its controller works with the save record,
// the level manager, combat and the strike receiver, followed by the block that holds the player
// on one side and by health regeneration. A test creates the player, steps a frame to start it,
// calls a method or raises a level event, and reads the result from components, saved text or
// level counts. The record and the managers are shared through static accessors, so player, level
// and regeneration meet in the same data. The order matters: several tests set the record or raise
// an event before the player exists.
TEST(PlayerController, ListenersSeeEverySpawnAndReviveResetsTheSavedHealth) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    sim->step();
    ASSERT_EQ(qs::PlayerController::LocalPlayer(), p.controller);

    std::vector<std::string> heard;
    qs::PlayerController::AddLocalPlayerListener([&](qs::PlayerController*) { heard.push_back("spawned"); },
                                                 [&](qs::PlayerController*) { heard.push_back("destroyed"); });
    // This listener is for the end of the level. It stays silent on the revive below and fires
    // only once the player is destroyed.
    qs::PlayerController::AddLevelEndedListener([&](qs::PlayerController*) { heard.push_back("ended"); });
    p.controller->PlayerRevived.add([&](qs::PlayerController*) { heard.push_back("revived"); });
    EXPECT_EQ(heard, std::vector<std::string>{"spawned"});  // at once: a player exists

    qs::PlayerSaveData* saved = qs::SaveData::GetPlayerSaveData();
    ASSERT_NE(saved, nullptr);
    // Values unlike a fresh player's, so that the reset to 100 and 100 is visible.
    saved->MaxHealth = 60;
    saved->SetCurrentHealth(20);
    p.controller->Revive();
    // To listeners a revive looks like the old player going and a new one coming, with the revive
    // in between, although the object stays the same.
    EXPECT_EQ(heard, (std::vector<std::string>{"spawned", "destroyed", "revived", "spawned"}));
    EXPECT_EQ(saved->MaxHealth, 100);
    EXPECT_EQ(saved->CurrentHealth(), 100);
    // The test never asks for a save: the revive itself writes the record as text.
    EXPECT_EQ(sim->prefs().get_string("PlayerSaveData"), "Ver|1|MaxHealth|100|CurrentHealth|100");

    heard.clear();
    sim->world().destroy(p.object);
    // The notifications are read after a frame has run, "destroyed" before "ended".
    sim->step();
    EXPECT_EQ(heard, (std::vector<std::string>{"destroyed", "ended"}));
    EXPECT_EQ(qs::PlayerController::LocalPlayer(), nullptr);
}

TEST(PlayerController, HealthIsCarriedBetweenFloorsOnlyWhileALevelRuns) {
    auto sim = make_sim();
    qs::PlayerSaveData* saved = qs::SaveData::GetPlayerSaveData();
    ASSERT_NE(saved, nullptr);
    qs::LevelManager* levels = qs::LevelManager::Instance();
    // The current health differs from the maximum, to show which of the two a new player gets.
    saved->MaxHealth = 80;
    saved->SetCurrentHealth(30);

    // Started before the player exists: the player takes the record's maximum when it appears.
    levels->LevelStarted.raise();
    Player p = make_player(sim->world());
    sim->step();
    EXPECT_EQ(p.health->MaxHealth, 80);
    // The player starts full: the 30 in the record is not used, only its maximum of 80.
    EXPECT_EQ(p.health->CurrentHealth(), 80);

    // Moving to the next floor stores what the player has left and writes it.
    p.health->TakeDamage(25);
    ASSERT_EQ(p.health->CurrentHealth(), 55);
    levels->LevelChanged.raise(0, 0, 1);
    // What is left, 80 - 25 = 55, goes into the record unscaled, as no profile multiplies health
    // in this test.
    EXPECT_EQ(saved->CurrentHealth(), 55);
    EXPECT_EQ(saved->MaxHealth, 80);
    EXPECT_EQ(sim->prefs().get_string("PlayerSaveData"), "Ver|1|MaxHealth|80|CurrentHealth|55");

    // After the level is left a new player is not given the record.
    levels->LevelExit.raise();
    sim->world().destroy(p.object);
    sim->step();
    // A new value, different from the 80 used before, so the check below would notice the record
    // being applied.
    saved->MaxHealth = 70;
    Player next = make_player(sim->world());
    sim->step();
    EXPECT_NE(next.health->MaxHealth, 70);
}

TEST(PlayerController, DamageTokensFollowEachSetUp) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    struct Row {
        float damage, punch, kick;
        bool punchToken, kickToken;
    };
    // A punch or kick token is made only for a multiplier above 1: 1.5 and 2.0 give one, 1.0 and
    // 0.5 don't. The general token is made in all three rows. The second row must also drop the
    // first row's punch token, and the third the second row's kick token.
    const Row rows[] = {
        {1.0f, 1.5f, 1.0f, true, false}, {1.0f, 1.0f, 2.0f, false, true}, {3.0f, 0.5f, 1.0f, false, false}};
    // Kept only to compare addresses. The token it points to may be gone after the next set-up, so
    // it must not be dereferenced.
    const qs::DamageToken* previousGeneral = nullptr;
    for (const Row& r : rows) {
        qs::PlayerInitializationData data;
        data.DamageMultiplier = r.damage;
        data.PunchPowerMultiplier = r.punch;
        data.KickPowerMultiplier = r.kick;
        p.controller->SetupPlayerDamageTokens(data);
        ASSERT_TRUE(p.controller->damageToken);
        EXPECT_NE(p.controller->damageToken.get(), previousGeneral) << "the general token is replaced each time";
        EXPECT_EQ(p.controller->damageToken->Multiplier(), r.damage);
        previousGeneral = p.controller->damageToken.get();
        EXPECT_EQ(bool(p.controller->punchToken), r.punchToken);
        EXPECT_EQ(bool(p.controller->kickToken), r.kickToken);
        if (r.punchToken) {
            EXPECT_EQ(p.controller->punchToken->tagTypeNeeded, qs::InputCategory::TagCategory::Punch);
        }
        if (r.kickToken) {
            EXPECT_EQ(p.controller->kickToken->tagTypeNeeded, qs::InputCategory::TagCategory::Kick);
        }
        // The attack component holds exactly the tokens the controller holds.
        EXPECT_EQ(p.attacks->DamageCalc.Tokens.size(), 1u + r.punchToken + r.kickToken);
    }
}

TEST(PlayerController, InitializeSetsTheVestOnlyTheFirstTime) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    qs::PlayerInitializationData first;
    first.VestShieldHealth = 3;
    first.VestShieldDurability = 7;
    first.DamageTakenMultiplier = 2;
    p.controller->Initialize(first);

    // Both the vest health and the damage multiplier differ from the first set, so a second
    // application would show. The weapon is new in this set.
    qs::PlayerInitializationData second;
    second.VestShieldHealth = 5;
    second.DamageTakenMultiplier = 4;
    second.EquippedWeaponTag = "RPG";
    second.EquippedWeaponLevel = 2;
    second.EquippedWeaponName = "rpg_model";
    second.EquippedWeaponCount = 2;
    p.controller->Initialize(second);

    // The second call changes nothing here: the vest keeps 3 and 7, and the damage taken stays at
    // 2 instead of 4.
    EXPECT_EQ(p.receiver->VestHealth, 3);
    EXPECT_EQ(p.receiver->startHealth, 3);
    EXPECT_EQ(p.receiver->VestDurability, 7);
    EXPECT_EQ(p.receiver->GetDamageTakenMultiplier(), 2);
    auto* bomb = p.object->get<qs::SmartBombController>();
    ASSERT_NE(bomb, nullptr);
    // Unlike the vest, the weapon is taken over by the later call.
    EXPECT_EQ(bomb->EquippedWeaponTag(), "RPG");
    EXPECT_EQ(bomb->EquippedWeaponLevel(), 2);
    auto* weapon = p.object->get<qs::WeaponAttachment>();
    ASSERT_NE(weapon, nullptr);
    // Two weapons, one per hand, named after the in-game model and hidden until fired.
    ASSERT_EQ(weapon->assembledWeapons.size(), 2u);
    for (const qs::WeaponSocket& held : weapon->assembledWeapons) {
        ASSERT_NE(held.Weapon.get(), nullptr);
        EXPECT_EQ(held.Weapon->name(), "rpg_model");
        EXPECT_FALSE(held.Weapon->active_self());
    }

    // An empty tag leaves the smart bomb's weapon as it was.
    p.controller->Initialize(qs::PlayerInitializationData{});
    EXPECT_EQ(bomb->EquippedWeaponTag(), "RPG");
}

TEST(PlayerController, HealthBetweenFloorsGoesThroughTheProfilesHealthMultiplier) {
    // Done here because this test needs the profile and its upgrades, which the others in this
    // file don't touch.
    qs::register_catalogue_types();
    qs::register_profile_types();
    auto sim = make_sim();
    Player p = make_player(sim->world());
    // A record of its own, passed to Load and Save by hand, so the shared one plays no part.
    qs::PlayerSaveData saved;
    saved.MaxHealth = 100;
    saved.SetCurrentHealth(40);

    p.controller->Load(saved);  // no profile: ×1
    EXPECT_EQ(p.health->MaxHealth, 100);
    // Load fills the player up to the maximum; the 40 in the record is not used.
    EXPECT_EQ(p.health->CurrentHealth(), 100);

    auto* profile = sim->world().create_object("CustomisationPlayerState")->add<qs::CustomisationPlayer>();
    // Load is given no profile and must look it up, so this first makes sure that the one just
    // created is the one it will find.
    ASSERT_EQ(qs::CustomisationPlayer::GetPersistentInstance(), profile);
    auto perk = std::make_shared<qs::profile::TemporaryUpgrade>();
    auto health = std::make_shared<qs::profile::MultiplierUpgrade>();
    health->toWhat = qs::profile::MultiplierToWhat::Health;
    health->multiplier = 1.5f;
    perk->upgrade = health;
    auto later = std::make_shared<qs::profile::TemporaryUpgrade>();
    // Copied from the first perk, so it is a Health multiplier as well. If it counted in its place
    // the maximum would be 300, and if both counted, 450.
    auto second = std::make_shared<qs::profile::MultiplierUpgrade>(*health);
    second->multiplier = 3;
    later->upgrade = second;
    profile->temporaryUpgradeLoadout = {perk, later};  // the first Health perk counts

    p.controller->Load(saved);
    // 100 × 1.5. The record holds health without the multiplier, and the player holds it with the
    // multiplier applied.
    EXPECT_EQ(p.health->MaxHealth, 150);
    EXPECT_EQ(p.health->CurrentHealth(), 150);

    p.health->SetCurrentHealth(75);
    p.controller->Save(saved);
    // Save goes the other way: 75 / 1.5 = 50, and the maximum returns to 100. Without the division
    // the perk would be applied again on each floor.
    EXPECT_EQ(saved.CurrentHealth(), 50);
    EXPECT_EQ(saved.MaxHealth, 100);

    // A multiplier that is not a positive number would start the player dead and save an
    // infinite health: it counts as 1.
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        // The loadout shares this object, so the change reaches the profile without setting the
        // perks again.
        health->multiplier = bad;
        p.controller->Load(saved);
        EXPECT_EQ(p.health->MaxHealth, 100);
        EXPECT_EQ(p.health->CurrentHealth(), 100);
        // With a multiplier of 1 the 60 must come back as 60. Dividing by 0 or by a NaN would
        // spoil the record.
        p.health->SetCurrentHealth(60);
        p.controller->Save(saved);
        EXPECT_EQ(saved.CurrentHealth(), 60);
        EXPECT_EQ(saved.MaxHealth, 100);
        EXPECT_TRUE(sim->logged("health multiplier"));
    }
}

TEST(PlayerController, ANewStateHandsItsReactionSelectorToTheReceiver) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    auto* sel = eng::make_asset<combat_test::FixedSelector>();
    // Set before the first frame, because the player enters its normal state in that frame and
    // hands the selector over then.
    p.normal->ReactionSelector = sel;
    sim->step();
    EXPECT_TRUE(p.controller->IsInState(p.normal));
    EXPECT_EQ(p.receiver->ReactionSelector(), sel);

    // The state already held is not applied again.
    p.receiver->SetReactionSelector(nullptr);
    p.controller->ChangeState(p.normal);
    EXPECT_EQ(p.receiver->ReactionSelector(), nullptr);

    p.controller->ChangeState(p.dead);  // no selector in it
    EXPECT_EQ(p.controller->GetPlayerState(), p.dead);
    // This is a real change, from dead back to normal, so the selector is handed over again.
    p.controller->ResetState();
    EXPECT_EQ(p.receiver->ReactionSelector(), sel);
}

TEST(PlayerController, OwnImpactsCancelTheHeldReactionAndReachTheLevelNextFrame) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    combat_test::Fighter enemy = make_enemy(sim->world(), "Enemy", 1);
    // Enough to survive the 10 damage of the punch, so the first part counts a hit without a kill.
    // The current health is set separately from the maximum.
    enemy.health->MaxHealth = 100;
    enemy.health->SetCurrentHealth(100);
    sim->step();
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);

    // The enemy's counter-hit, held back while the player's attack holds reactions.
    qs::AttackParameters* punch = make_attack({0.1f});
    // The tag gives the attack its category; this is what makes the hit count as a punch further
    // down.
    punch->TagsNew.push_back(combat_test::tag("Jab"));
    punch->Damage = 10;
    auto attack = std::make_shared<qs::CombatAttack>(punch, p.object->ref(), enemy.ref(), p.controller->TargetSelector);
    p.combat->RequestAttack(attack);
    auto counter = std::make_shared<qs::CombatAttack>(make_attack(), enemy.ref(), p.object->ref());
    auto held = std::make_shared<qs::CombatReaction>(make_reaction(1, 0),
                                                     counter->Share(counter->AddContact(p.object->ref(), nullptr)));
    // Set before the reaction is requested. With the flag up the reaction is held back instead of
    // played, which gives the strike something to cancel.
    p.object->get<qs::CombatDelayedReactionFlag>()->SetFlag();
    p.combat->RequestReaction(held);
    ASSERT_EQ(p.combat->DelayedReaction(), held);
    // One long frame that passes the strike's 0.1 s. The strike lands in it, and the report to the
    // level is still waiting when it ends.
    sim->step(0.125);  // the strike lands in this frame
    ASSERT_EQ(attack->Contacts.size(), 1u);
    EXPECT_EQ(p.combat->DelayedReaction(), nullptr) << "cancelled as soon as the strike impacted";
    EXPECT_EQ(level->Analytics().PlayerPunchesHit, 0) << "reported only from the next frame";
    // The contact waits in the controller's queue, and the next frame passes it on to the level.
    EXPECT_EQ(p.controller->DeferredContactCount(), 1u);
    sim->step();
    EXPECT_EQ(level->Analytics().PlayerPunchesHit, 1);
    // The enemy still has 90 of its 100 health.
    EXPECT_EQ(level->Analytics().EnemiesKilled, 0);

    // A killing gun attack of no category counts the kill but no hit.
    qs::AttackParameters* untagged = make_attack({0.0f});
    untagged->Damage = 500;
    auto kill =
        std::make_shared<qs::CombatAttack>(untagged, p.object->ref(), enemy.ref(), p.controller->TargetSelector);
    kill->WasGun = true;
    p.combat->PerformAttack(kill);
    // Enough frames for a strike at time 0 and for the report that follows a frame later.
    sim->steps(3);
    ASSERT_EQ(kill->Contacts.size(), 1u);
    EXPECT_TRUE(kill->Contacts[0].CausedDeath);
    EXPECT_EQ(level->Analytics().EnemiesKilled, 1);
    EXPECT_EQ(level->Analytics().EnemiesKilledByGun, 1);
    // Still the one punch from before: the kill and its gun count went up without a hit being
    // added in a category.
    EXPECT_EQ(level->Analytics().PlayerPunchesHit, 1);
    EXPECT_EQ(level->Analytics().PlayerKicksHitTotal(), 0);
    EXPECT_EQ(level->Analytics().PlayerWeaponHit, 0);
}

TEST(PlayerController, TheCharacterMoveNamesTheAttack) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    combat_test::Fighter enemy = make_enemy(sim->world(), "Enemy", 1);
    sim->step();
    EXPECT_EQ(qs::PlayerController::GetCharacterMove(p.object), "");
    // The strike comes at 0.5 s and no frame is stepped, so the attack is still in progress when
    // its name is asked for. Only the object of the fighter is filled in.
    p.combat->RequestAttack(combat_test::attack_on({.object = p.object}, make_attack({0.5f}), enemy.ref()));
    // A search that may match only at position 0, so it tests how the text begins. The name after
    // it is left open.
    EXPECT_EQ(qs::PlayerController::GetCharacterMove(p.object).rfind("Attack = ", 0), 0u);
}

TEST(PlayerBlock, KeepsThePlayerOnTheSideItFoundThem) {
    auto sim = make_sim();
    Player p = make_player(sim->world(), -3);
    eng::Object* wall = sim->world().create_object("Block");
    wall->set_position({2, 0, 0});
    auto* block = wall->add<qs::PlayerBlock>();
    EXPECT_FALSE(block->enabled()) << "off until an action switches it on";
    sim->step();
    // While switched off the block does not look for a side, although the player already stands to
    // its left.
    EXPECT_EQ(block->playerSide, qs::PlayerBlock::Side::Unknown);

    block->set_enabled(true);
    sim->step();
    // The side is settled in the first frame after switching on: -3 is less than the block's x of
    // 2.
    EXPECT_EQ(block->playerSide, qs::PlayerBlock::Side::Left);
    EXPECT_EQ(p.object->position().x, -3);
    p.object->set_position({5, 0, 0});  // moved past it by other means
    sim->step();
    // Put back one unit to the left of the block: 2 - 1 = 1.
    EXPECT_EQ(p.object->position().x, 1);
    // The side is remembered, not worked out again. From x = 5 it would have become the right
    // side, and the player would have been let through.
    EXPECT_EQ(block->playerSide, qs::PlayerBlock::Side::Left);
}

// ---------------------------------------------------------------------------------------------
// Regeneration between levels

struct RegenCase : ::testing::Test {
    std::unique_ptr<eng::Sim> sim;
    // Belongs to the current simulation. start() replaces both, so a value from before the call
    // must not be used after it.
    qs::PlayerSaveData* saved = nullptr;

    // Stored time `stored` (or nothing), then the regeneration starts.
    qs::PlayerHealthRegen* start(std::optional<std::string> stored, float max = 100, float current = 10) {
        sim.reset();  // one engine at a time
        sim = make_sim();
        saved = qs::SaveData::GetPlayerSaveData();
        saved->MaxHealth = max;
        saved->SetCurrentHealth(current);
        // Stored before the first frame, because the regeneration reads it when it starts.
        if (stored) sim->prefs().set_string(qs::PlayerHealthRegen::LastRegenTimeKey, *stored);
        qs::PlayerHealthRegen* regen = qs::PlayerHealthRegen::Instance();
        sim->step();  // starts
        return regen;
    }
    // A stored time that many seconds before the simulation starts (its clock is UTC + 0).
    static std::string ago(double seconds) { return qs::SaveText::Date(eng::SimOptions{}.utc.add_seconds(-seconds)); }
};

TEST_F(RegenCase, CatchesUpTheTimeAwayClampedToTheMaximum) {
    start(ago(1), 10000, 10);
    // At 10 health a second, 10 + 1 × 10 = 20. The first frame adds about 0.16 more, which the
    // tolerance covers.
    EXPECT_NEAR(saved->CurrentHealth(), 20, 0.5f);  // one second, plus the first frame
    start(ago(90), 10000, 10);
    // 10 + 90 × 10 = 910, well under the maximum of 10000, so nothing is cut off.
    EXPECT_NEAR(saved->CurrentHealth(), 910, 0.5f);
    start(ago(90), 100, 10);
    // The same time away would again give 910, but health stops at exactly the maximum.
    EXPECT_EQ(saved->CurrentHealth(), 100);
}

TEST_F(RegenCase, TimeToEnoughHealthAndItsMends) {
    qs::PlayerHealthRegen* regen = start(std::nullopt);
    // No stored time: the whole span since the minimum date fills health.
    EXPECT_EQ(saved->CurrentHealth(), 100);
    EXPECT_TRUE(regen->HasEnoughHealthToPlay());
    EXPECT_EQ(regen->GetTimeToEnoughHealthToPlay(), std::chrono::seconds(0));

    saved->SetCurrentHealth(10);
    regen->RegenHealthPerSecond = 10;
    EXPECT_FALSE(regen->HasEnoughHealthToPlay());
    // 15 more health is needed to play, which takes 1.5 s at this rate, and the answer is cut to
    // whole seconds.
    EXPECT_EQ(regen->GetTimeToEnoughHealthToPlay(), std::chrono::seconds(1));  // floor(15 / 10)
    regen->RegenHealthPerSecond = 0;
    // Without any gain the goal is never reached, so the longest duration stands for "never" and
    // no division by zero takes place.
    EXPECT_EQ(regen->GetTimeToEnoughHealthToPlay(), std::chrono::seconds::max());
    regen->RegenHealthPerSecond = -4;
    EXPECT_EQ(regen->GetTimeToEnoughHealthToPlay(), std::chrono::seconds::max());
    sim->steps(10);
    EXPECT_EQ(saved->CurrentHealth(), 10) << "a rate of 0 or less adds nothing";
}

TEST_F(RegenCase, AClockSetBackTakesNothingAndStillStoresTheTime) {
    start(std::nullopt, 100, 100);
    // Room on both sides, so that either a gain or a loss would be seen.
    saved->SetCurrentHealth(50);
    const eng::DateTime before = eng::Engine::current().wall().utc_now();
    // Replaces the clock while the regeneration runs, by one that is an hour behind. Counted as it
    // stands, that span would take away 3600 × 10 health.
    sim->engine().set_wall_clock(eng::WallClock::simulated(before.add_seconds(-3600), 0, sim->engine().clock()));
    sim->step();
    EXPECT_NEAR(saved->CurrentHealth(), 50, 0.01f);
    const std::string stored = sim->prefs().get_string(qs::PlayerHealthRegen::LastRegenTimeKey);
    ASSERT_TRUE(qs::SaveText::ReadDate(stored));
    // Later gains are therefore counted from the new clock, and regeneration does not have to wait
    // an hour to catch up.
    EXPECT_LT(qs::SaveText::ReadDate(stored)->ticks, before.ticks) << "the earlier time is stored";
}

TEST_F(RegenCase, UnreadableTimeCountsAsMissing) {
    // The warning is not an error line; the text is read strictly in the invariant form.
    for (const char* bad : {"garbage", "2026-01-01 10:00:00", "13/40/2026 10:00:00"}) {
        // The three texts fail differently: no date at all, a date in another layout, and the
        // right layout with an impossible month and day.
        start(std::string(bad), 100, 10);
        // As with no stored time, the span reaches back to the minimum date and fills 10 up to
        // 100.
        EXPECT_EQ(saved->CurrentHealth(), 100) << bad;
        EXPECT_TRUE(sim->logged("unreadable last regeneration time")) << bad;
    }
}

TEST_F(RegenCase, StopsWhileAPlayerExistsAndResumesFromItsDestruction) {
    qs::PlayerHealthRegen* regen = start(ago(0), 100, 10);
    Player p = make_player(sim->world());
    sim->step();
    EXPECT_FALSE(regen->IsRegenerating());
    // Read after the regeneration has stopped, so what the frames before the stop added is already
    // included.
    const float during = saved->CurrentHealth();
    // One second, which would add 10 health if the regeneration were still running.
    sim->steps(64);
    EXPECT_EQ(saved->CurrentHealth(), during);

    sim->world().destroy(p.object);
    sim->step();
    // Destroying the player is enough to start it again, with no call from the test.
    EXPECT_TRUE(regen->IsRegenerating());
    const std::string stamp = sim->prefs().get_string(qs::PlayerHealthRegen::LastRegenTimeKey);
    // "MM/dd/yyyy HH:mm:ss"
    ASSERT_EQ(stamp.size(), 19u);
    EXPECT_EQ(stamp[2], '/');
    EXPECT_EQ(stamp[5], '/');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[13], ':');
    const int saves = sim->prefs().save_count();
    sim->steps(64);  // one second
    // Only the second after the resume counts, at 10 health a second; the second spent with the
    // player present is not made up for.
    EXPECT_NEAR(saved->CurrentHealth(), during + 10, 0.5f);
    // The key is written every frame but stays in memory: the regeneration never saves the store.
    EXPECT_EQ(sim->prefs().save_count(), saves);
}

}  // namespace

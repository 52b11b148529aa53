/*
 * Exercises the player's profile inside a simulated engine: which instance holds the persistent
 * role, when its state reaches the store, and how perks, cooldowns and tattoo slots run out. Each
 * simulation starts fresh; the tests change the profile directly, then drive frames, scene loads
 * or level manager callbacks and look at what is left. The dirty flag ties much of this together,
 * since changes set it and a save point writes the profile and clears it. Expiry checks depend on
 * exact step counts of the simulated clocks, so changing a step length changes their meaning.
 */
#include "profile/customisation_player.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/save_load_encryption.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using profile_test::ProfileSim;
using qs::CustomisationPlayer;
using qs::LevelManager;
using CP = CustomisationPlayer;

// Has to equal the passphrase the profile saves with, because the save point test decrypts the
// stored text with it.
const std::string kPass = "seven copper lanterns drift over quiet harbours";

TEST(ProfileObject, CreatedWithNothingStoredIsLoadedAndLinked) {
    ProfileSim ps;
    CP& p = ps.profile();
    EXPECT_TRUE(p.IsLoaded);
    EXPECT_TRUE(p.upgradesUpdated);
    ASSERT_NE(ps.catalogue(), nullptr);
    EXPECT_EQ(p.customisationMgr.get(), ps.catalogue());
    EXPECT_TRUE(p.reimbursementSaveData->HasRecievedVestReimbursement);
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.object().persistent());

    // The level manager's end-of-level callbacks drop running countdowns and nothing else.
    auto countdown = std::make_shared<CP::CountdownUpgrade>();
    auto floors = std::make_shared<CP::TemporaryUpgrade>();
    // The plain upgrade sits between two countdowns, so a removal that skipped an element or
    // stopped early would show.
    p.temporaryUpgrades = {countdown, floors, std::make_shared<CP::CountdownUpgrade>()};
    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->LevelQuit.raise();
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_EQ(p.temporaryUpgrades[0], floors);
    // Puts a countdown back so that the second callback has something to remove; otherwise the
    // check after it would pass without any work done.
    p.temporaryUpgrades.push_back(countdown);
    manager->LevelCleared.raise();
    EXPECT_EQ(p.temporaryUpgrades.size(), 1u);
}

TEST(ProfileObject, ASecondProfileDestroysItselfAndTheFirstKeepsWorking) {
    ProfileSim ps;
    CP* first = &ps.profile();
    eng::Object* other = ps.sim().world().create_object("CustomisationPlayerState");
    // Adding the duplicate still returns a component, but one that never loads. Its object goes
    // only when the frame runs, which is why the test steps before asking whether the reference is
    // alive.
    CP* second = other->add<CP>();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsLoaded);
    eng::Ref<eng::Object> other_ref(other);
    ps.sim().step();
    EXPECT_FALSE(other_ref.alive());
    EXPECT_EQ(CP::GetPersistentInstance(), first);

    // A scene bringing its own copy (and a new catalogue) changes nothing either.
    ASSERT_TRUE(ps.sim().load_scene_now("Shop"));
    ps.sim().step();
    EXPECT_EQ(CP::GetPersistentInstance(), first);
    EXPECT_EQ(ps.sim().world().find_all<CP>(true).size(), 1u);
    // Changing and saving the first profile shows that the duplicates took neither its role nor
    // its access to the store.
    first->SetEndlessHighestLevel(4);
    first->ForceSave();
    EXPECT_FALSE(first->isSaveDirty);
    EXPECT_TRUE(ps.sim().prefs().has("CustomisationState"));
}

TEST(ProfileObject, OnceTheRoleIsForgottenTheNextProfileTakesItAndReadsTheStore) {
    ProfileSim ps;
    eng::Object& host = ps.profile().object();
    ps.profile().SetEndlessHighestLevel(7);
    // Only the component is destroyed. Its host object stays, so the next profile can be added to
    // the same object.
    ps.sim().world().destroy_now(&ps.profile());  // saves on the way out
    // Without this the next component would count as a duplicate and stay unloaded, as the copy at
    // the end does.
    CP::ForgetOnlyOne();
    CP* next = host.add<CP>();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsLoaded);
    // The 7 was set on the destroyed component, so it can only have come back through the store.
    EXPECT_EQ(next->EndlessHighestLevel(), 7);
    EXPECT_EQ(CP::GetPersistentInstance(), next);

    // The role is forgotten once: a later copy is a duplicate again.
    CP* copy = ps.sim().world().create_object("Copy")->add<CP>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsLoaded);
}

TEST(ProfileObject, PersistentInstanceFollowsTheNamedObject) {
    {
        // The inner block ends this simulation before the next one is created, so the two never
        // exist together.
        auto sim = profile_test::bare_sim();
        EXPECT_EQ(CP::GetPersistentInstance(), nullptr);
    }
    ProfileSim ps;
    CP* p = CP::GetPersistentInstance();
    ASSERT_NE(p, nullptr);
    // The lookup passes over inactive objects: the profile still exists here, yet callers get null
    // until its object is active again.
    p->object().set_active(false);
    EXPECT_EQ(CP::GetPersistentInstance(), nullptr);
    p->object().set_active(true);
    EXPECT_EQ(CP::GetPersistentInstance(), p);
}

// One occasion on which the profile should be saved. run triggers it, and profile_survives tells
// the test whether the persistent instance may still be read afterwards. PrintTo makes test output
// show the name instead of raw bytes.
struct SavePoint {
    const char* name;
    std::function<void(ProfileSim&)> run;
    bool profile_survives;
    int engine_flushes;  // the engine writes the store itself at quit
    friend void PrintTo(const SavePoint& p, std::ostream* os) { *os << p.name; }
};

class ProfileSavePoints : public ::testing::TestWithParam<SavePoint> {};

TEST_P(ProfileSavePoints, WriteOnlyAChangedProfile) {
    const SavePoint& point = GetParam();
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        ProfileSim ps;
        CP& p = ps.profile();
        if (changed) p.RegisterWeeklyEndlessData(30, 120, 2);
        // Taken before the save point runs, because some of them destroy the profile and its text
        // could not be built afterwards.
        std::string expected_text = p.BuildSaveString();
        ASSERT_EQ(p.isSaveDirty, changed);
        int flushes = ps.sim().prefs().save_count();

        point.run(ps);

        // A changed profile adds exactly one write to those of the engine. Quit therefore expects
        // 1 + 1 = 2 writes when changed and 0 + 1 = 1 when unchanged.
        EXPECT_EQ(ps.sim().prefs().save_count() - flushes, (changed ? 1 : 0) + point.engine_flushes);
        if (point.profile_survives) {
            EXPECT_FALSE(CP::GetPersistentInstance()->isSaveDirty);
        }
        if (!changed) {
            // Even where the engine flushes the store by itself, an unchanged profile must not
            // leave its key there.
            EXPECT_FALSE(ps.sim().prefs().has("CustomisationState"));
            continue;
        }
        std::string stored = ps.sim().prefs().get_string("CustomisationState");
        ASSERT_TRUE(stored.starts_with("Encrypted|")) << stored;
        // The prefix "Encrypted|" is 10 characters long, so the cipher text starts at index 10.
        qs::SaveLoadEncryption::DecryptResult plain = qs::SaveLoadEncryption::Decrypt(stored.substr(10), kPass, true);
        ASSERT_TRUE(plain.ok());
        EXPECT_EQ(plain.text, expected_text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, ProfileSavePoints,
    ::testing::Values(SavePoint{"Pause", [](ProfileSim& ps) { ps.sim().pause(true); }, true, 0},
                      SavePoint{"Resume",
                                [](ProfileSim& ps) {
                                    // Pausing already saves and clears the dirty flag, so resuming
                                    // finds nothing to write and the total stays at one.
                                    ps.sim().pause(true);
                                    ps.sim().pause(false);
                                },
                                true, 0},
                      SavePoint{"Quit", [](ProfileSim& ps) { ps.sim().quit(); }, false, 1},
                      SavePoint{"SceneLoad", [](ProfileSim& ps) { ps.sim().load_scene_now("Other"); }, true, 0},
                      // Its frame also starts the level manager, whose tutorial manager writes
                      // its first state once.
                      SavePoint{"Destruction",
                                [](ProfileSim& ps) {
                                    // destroy waits for the frame to run, so the save happens
                                    // during the step that follows.
                                    ps.sim().world().destroy(&ps.profile().object());
                                    ps.sim().step();
                                },
                                false, 1},
                      SavePoint{"ForceSave", [](ProfileSim& ps) { ps.profile().ForceSave(); }, true, 0}),
    [](const ::testing::TestParamInfo<SavePoint>& info) { return std::string(info.param.name); });

TEST(ProfileObject, ASceneThatBringsACatalogueIsLinkedAgain) {
    ProfileSim ps;
    CP& p = ps.profile();
    ASSERT_TRUE(ps.sim().load_scene_now("Other"));
    EXPECT_FALSE(p.customisationMgr.alive());  // the old catalogue went with its scene
    // The profile outlives both scene changes. Its link went dead with the old catalogue, and
    // loading a scene that has one must set it again.
    ASSERT_TRUE(ps.sim().load_scene_now("Shop"));
    ASSERT_NE(ps.catalogue(), nullptr);
    EXPECT_EQ(p.customisationMgr.get(), ps.catalogue());
}

// Wraps a default multiplier upgrade with an absolute UTC expiry, so the tests can place perks
// just before or after the simulated present.
std::shared_ptr<CP::TimeBasedUpgrade> timed(eng::DateTime expiry) {
    auto u = std::make_shared<CP::TimeBasedUpgrade>();
    u->upgrade = std::make_shared<CP::MultiplierUpgrade>();
    u->expireTime = expiry;
    return u;
}

TEST(ProfileObject, TimedPerksExpireOnTheClockAlsoWhileLevelTimeIsPaused) {
    ProfileSim ps;
    CP& p = ps.profile();
    LevelManager::Instance()->SetPauseTimeinLevel(true);
    const eng::DateTime now = ps.sim().wall().utc_now();
    // One second to either side of now is wide enough that the two short frames below cannot
    // expire the second perk.
    auto past = timed(now.add_seconds(-1));
    auto ahead = timed(now.add_seconds(1));
    p.timeBasedUpgrades = {past, ahead};
    p.upgradesUpdated = false;
    ps.sim().step();
    ASSERT_EQ(p.timeBasedUpgrades.size(), 1u);
    EXPECT_EQ(p.timeBasedUpgrades[0], ahead);
    EXPECT_TRUE(p.upgradesUpdated);

    // Cleared again to show that a frame which removes nothing does not report a change.
    p.upgradesUpdated = false;
    ps.sim().step();
    EXPECT_EQ(p.timeBasedUpgrades.size(), 1u);
    EXPECT_FALSE(p.upgradesUpdated);
}

TEST(ProfileObject, CooldownsAndCountdownsRunWithLevelTime) {
    ProfileSim ps;
    CP& p = ps.profile();
    EXPECT_FALSE(p.IsEquippedWeaponOnCooldown());
    EXPECT_EQ(p.EquippedWeaponCooldownLeft(), 0.0f);

    auto cooldown = std::make_shared<CP::WeaponCooldown>("RPG", 0, 5.0f);
    // Shorter than the half second run below, so it must stop at 0 instead of going down to -0.25.
    auto short_cooldown = std::make_shared<CP::WeaponCooldown>("RPG", 1, 0.25f);
    p.weaponCooldowns() = {cooldown, short_cooldown};
    p.equippedWeapon().weaponTag = "RPG";
    // The weapon shares the record held in the cooldown list, so the time left that it reports
    // falls together with that entry.
    p.equippedWeapon().weaponCooldown = cooldown;
    auto countdown = std::make_shared<CP::CountdownUpgrade>();
    countdown->secondsRemaining = 30;
    auto finishing = std::make_shared<CP::CountdownUpgrade>();
    finishing->secondsRemaining = 0.25f;
    p.temporaryUpgrades = {countdown, finishing};
    // The same two objects are in both lists. Time must be taken off once only, from 30 to 29.5,
    // and a finished countdown has to leave both lists.
    p.temporaryUpgradeLoadout = {countdown, finishing};

    // Half a second of frames (a single step is capped at a third of a second).
    auto half_second = [&] { ps.sim().steps(2, 0.25); };
    LevelManager* manager = LevelManager::Instance();
    manager->SetPauseTimeinLevel(true);
    half_second();
    // Exact comparison is right here, since paused level time must leave the values untouched.
    EXPECT_EQ(cooldown->cooldownRemaining, 5.0f);
    EXPECT_EQ(countdown->secondsRemaining, 30.0f);
    EXPECT_EQ(p.temporaryUpgrades.size(), 2u);

    manager->SetPauseTimeinLevel(false);
    half_second();
    EXPECT_FLOAT_EQ(cooldown->cooldownRemaining, 4.5f);
    EXPECT_FLOAT_EQ(countdown->secondsRemaining, 29.5f);
    EXPECT_EQ(short_cooldown->cooldownRemaining, 0.0f);
    EXPECT_TRUE(p.IsEquippedWeaponOnCooldown());
    EXPECT_FLOAT_EQ(p.EquippedWeaponCooldownLeft(), 4.5f);
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_EQ(p.temporaryUpgrades[0], countdown);
    ASSERT_EQ(p.temporaryUpgradeLoadout.size(), 1u);
    EXPECT_EQ(p.temporaryUpgradeLoadout[0], countdown);
}

TEST(ProfileObject, TheTattooTimerEmptiesExpiredSlotsAfterInit) {
    // The second pass sets the time scale to 0 to show that the timer follows scaled time,
    // although perk expiry is judged by the wall clock.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "time scale 0" : "time scale 1");
        ProfileSim ps;
        CP& p = ps.profile();
        auto tattoo = std::make_shared<CP::OwnedTattooItem>(3);
        auto expired = timed(ps.sim().wall().utc_now().add_seconds(-1));
        auto lasting = timed(ps.sim().wall().utc_now().add_seconds(3600));
        ASSERT_TRUE(tattoo->ApplyPerk(expired, 1));
        ASSERT_TRUE(tattoo->ApplyPerk(lasting, 2));
        p.ownedTattoos().push_back(tattoo);
        p.temporaryUpgradeLoadout = {expired, lasting};
        if (frozen) ps.sim().clock().set_time_scale(0);

        p.Init();
        // A step is 1/64 s, so 184 steps stop just short of the 3 s mark. The perk in slot 1
        // expired before Init, yet the slot stays filled until the timer fires.
        ps.sim().steps(184);  // 2.875 s
        EXPECT_TRUE(tattoo->HasUpgradeAtIndex(1));
        EXPECT_FALSE(p.isSaveDirty);
        ps.sim().steps(8);  // 3 s
        if (frozen) {
            // Another 400 steps would be more than 6 s of running time, so a timer that ignored
            // the time scale would have fired by now.
            ps.sim().steps(400);
            EXPECT_TRUE(tattoo->HasUpgradeAtIndex(1));
            EXPECT_FALSE(p.isSaveDirty);
            continue;
        }
        EXPECT_FALSE(tattoo->HasUpgradeAtIndex(1));
        EXPECT_TRUE(tattoo->HasUpgradeAtIndex(2));
        // Only the lasting perk counts as filled. The expired one also leaves the loadout, and the
        // profile becomes dirty so that the change is saved.
        EXPECT_EQ(tattoo->GetSlotsFilled(), 1);
        ASSERT_EQ(p.temporaryUpgradeLoadout.size(), 1u);
        EXPECT_EQ(p.temporaryUpgradeLoadout[0], lasting);
        EXPECT_TRUE(p.isSaveDirty);
    }
}

TEST(ProfileObject, ValuePackFlagsDoNotMarkTheProfile) {
    ProfileSim ps;
    CP& p = ps.profile();
    // A pack that was never recorded reads as not bought.
    EXPECT_FALSE(p.GetValuePackBought(7));
    p.SetValuePackBought(3, true);
    EXPECT_TRUE(p.GetValuePackBought(3));
    p.SetValuePackBought(3, false);
    // Setting a flag to false keeps its entry in the map instead of erasing it.
    ASSERT_EQ(p.valuePacksBought.count(3), 1u);
    EXPECT_FALSE(p.valuePacksBought.at(3));
    EXPECT_FALSE(p.isSaveDirty);
}

TEST(ProfileObject, AcceptedRefundsSetTheEndlessFlags) {
    ProfileSim ps(std::string("Version|13|"));
    CP& p = ps.profile();
    // Loading settles the vest and permanent-perk refunds; clear them to see that accepting the
    // endless refunds leaves them alone.
    p.reimbursementSaveData->HasRecievedVestReimbursement = false;
    p.reimbursementSaveData->HasRecievedPermanentPerkReimbursement = false;
    p.DoReimbursement();
    const auto& r = *p.reimbursementSaveData;
    EXPECT_TRUE(r.HasRecievedEndlessPerkReimbursement);
    EXPECT_TRUE(r.HasRecievedEndlessTattooPerkReimbursement);
    EXPECT_TRUE(r.HasRecievedEndlessProgressReimbursement);
    EXPECT_FALSE(r.HasRecievedVestReimbursement);
    EXPECT_FALSE(r.HasRecievedPermanentPerkReimbursement);
    EXPECT_EQ(p.ReimbursementOutstandingCoins(), 0);
    EXPECT_TRUE(p.isSaveDirty);
}

TEST(ProfileObject, EndlessFacadeRegistersAndMarks) {
    ProfileSim ps;
    CP& p = ps.profile();
    p.endlessSaveData->HighestWaveReached = 15;
    p.endlessSaveData->SessionsSinceHighestWaveReached = 5;
    ps.sim().steps(64);  // the clock moves on from the records' creation
    const eng::DateTime now = ps.sim().wall().utc_now();
    // Makes sure the old time differs from now; otherwise the later equality would hold even if
    // nothing had been stamped.
    ASSERT_NE(p.TimeHighestWaveReached(), now);

    // The new level replaces the old one even when it is lower: 12 takes over from 15, and 15
    // moves to the last highest wave. The session count restarts at 0 and the time is stamped.
    p.SetEndlessHighestLevel(12);
    EXPECT_EQ(p.EndlessHighestLevel(), 12);
    EXPECT_EQ(p.LastHighestWaveReached(), 15);
    EXPECT_EQ(p.SessionsSinceHighestWaveReached(), 0);
    EXPECT_EQ(p.TimeHighestWaveReached(), now);
    EXPECT_TRUE(p.isSaveDirty);

    p.isSaveDirty = false;
    p.RegisterWeeklyEndlessData(30, 120, 2);
    EXPECT_EQ(p.WeeklyEndlessHighestWaveReached(), 30);
    EXPECT_EQ(p.WeeklyEndlessHighestEnemiesKilled(), 120);
    EXPECT_EQ(p.WeeklyEndlessPerksUsed(), 2);
    EXPECT_EQ(p.WeeklyEndlessLastSubmitTime(), now);
    EXPECT_TRUE(p.isSaveDirty);

    p.isSaveDirty = false;
    p.SetHighestEndlessRank(3);
    EXPECT_EQ(p.HighestEndlessRank(), 3);
    EXPECT_TRUE(p.isSaveDirty);
}

TEST(ProfileObject, FirstTwentyMinutesCompletesTheFirstFloors) {
    ProfileSim ps;
    CP& p = ps.profile();
    using LPD = qs::LevelProgressionData;
    // Unlocks one floor more in each group than the call should complete: floors 0 to 4 of the
    // first and 0 to 1 of the second. The extra floors show where completion stops.
    for (int floor = 0; floor < 5; ++floor) LPD::Unlock(0, 0, 0, floor);
    LPD::Unlock(0, 0, 1, 0);
    LPD::Unlock(0, 0, 1, 1);

    p.CompleteFirstTwentyMinutes();
    const LPD::FloorCompletionData done(0, 0, true, false, 0);
    for (int floor = 0; floor < 4; ++floor) EXPECT_EQ(*LPD::GetFloorCompletionData(0, 0, 0, floor), done) << floor;
    EXPECT_EQ(*LPD::GetFloorCompletionData(0, 0, 1, 0), done);
    // Unlocked floors outside the range keep a default record, so unlocking alone does not count
    // as completing.
    EXPECT_EQ(*LPD::GetFloorCompletionData(0, 0, 0, 4), LPD::FloorCompletionData());
    EXPECT_EQ(*LPD::GetFloorCompletionData(0, 0, 1, 1), LPD::FloorCompletionData());
    EXPECT_TRUE(p.HasCompletedFirstTwentyMinutes());
    EXPECT_TRUE(p.isSaveDirty);
}

}  // namespace

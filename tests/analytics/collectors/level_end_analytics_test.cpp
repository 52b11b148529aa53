// The level collector at a level's end: a campaign floor won or lost sends its floor, stars,
// combat and tutorial events in order; an endless run's start and end send theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/records.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "frontend/frontend_utils.hpp"
#include "goals/score_manager.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_manager.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::LevelAnalytics;

// A campaign floor (0, 0, 0) just played: the level manager with its floor timer, a score, a
// profile, and the hub recording in its tutorial phase.
struct FloorEnd {
    FloorEnd() : session(sim()) {
        // The profile's simulation may already hold the game's level manager.
        levels = qs::LevelManager::InstanceIfExists();
        // A second manager is made only when none exists, because the collector looks the manager
        // up by itself and must find the one this fixture drives.
        if (!levels) levels = sim().world().create_object("Levels")->add<qs::LevelManager>();
        levels->LevelTime().ResetTimer();
        levels->LevelTime().StartTimer();
        levels->LevelTime().SetPauseTimeinLevel(false);
        // The indices start at 0 while the event names count from 1, so this floor appears as
        // D01_T01.
        levels->HistoricalContainer()->SetJustPlayedLevel(0, 0, 0);
        scores = sim().world().create_object("Score")->add<qs::ScoreManager>();
        // These values belong to the submitter and outlive a fixture, so each test starts by
        // setting them and does not inherit what an earlier one left.
        qs::AnalyticsSubmitter::StartTutorialActive() = true;
        qs::AnalyticsSubmitter::TotalMissionTimeSec() = 0;
        qs::AnalyticsSubmitter::TotalEndlessModeTimeSec() = 0;
        EXPECT_EQ(qs::LevelManager::InstanceIfExists(), levels) << "the collector reads this manager";
    }
    eng::Sim& sim() { return equip.sim(); }
    LevelAnalytics& a() { return levels->Analytics(); }
    void Play(float seconds) { levels->LevelTime().Update(seconds); }
    // Calls the collector directly with the manager's two containers, so a test picks the outcome
    // without playing a level to its end.
    void Complete(bool first) {
        a().OnFloorComplete(*levels->HistoricalContainer(), *levels->CurrentContainer(), first);
    }
    void Fail(bool timeRanOut) {
        a().OnIndexBasedLevelFailed(*levels->HistoricalContainer(), *levels->CurrentContainer(), timeRanOut);
    }
    // Leaves out the first contact event, so the expected lists hold only what a level's start or
    // end sends.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name != "Tutorial.First_Action_Any") names.push_back(e.name);
        return names;
    }
    // Returns the first event of that name, so clear the record before sending the same event
    // again, or the old one is found. The reference points into the record and must not be used
    // after a clear. A missing name fails the test but returns an empty static event, so the
    // caller can go on.
    const qs::RecordedAnalyticsEvent& Event(const std::string& name) const {
        static const qs::RecordedAnalyticsEvent none;
        for (const qs::RecordedAnalyticsCall& call : session.record)
            if (call.event.name == name) return call.event;
        ADD_FAILURE() << "no " << name;
        return none;
    }
    static std::string Value(const qs::RecordedAnalyticsEvent& e, const std::string& id) {
        return qs_analytics_test::AttributeValue(e, id);
    }

    // The session is built from this fixture's sim, so equip must be declared, and so constructed,
    // before it.
    equip_test::EquipSim equip;
    qs_analytics_test::AnalyticsSession session;
    qs::LevelManager* levels = nullptr;
    qs::ScoreManager* scores = nullptr;
};

TEST(LevelEndAnalytics, ACompletedFloorSendsItsWholeSequenceInOrder) {
    FloorEnd floor;
    eng::Object* player = floor.sim().world().create_object("Player");
    // Two charges are left on the worn vest, and the equipment event must report this 2 as
    // remaining. Its count at the start comes from the profile instead.
    player->add<qs::PlayerStrikeReceiver>()->SetVestCondition(2, 10);
    player->add<qs::PlayerController>();
    floor.sim().step();
    // The fractions here and in the time played are there to be cut: 1234.9 is sent as 1234 and
    // 45.7 as 45.
    floor.scores->AddScore(1234.9f);
    floor.Play(45.7f);
    floor.Complete(true);
    // The empty fifth entry stands for the stars event, whose name ends in a number worked out
    // below.
    const std::vector<std::string> expected{"Floor.CompletedTierOne_D01_T01",
                                            "Floor.Completed_D01_T01",
                                            "Floor.Completed_First_Time_D01_T01",
                                            "Floor.Completed_Any",
                                            "",
                                            "Combat.Melee_Damage",
                                            "Combat.Ranged_Damage",
                                            "Combat.Combo_List",
                                            "Combat.Equipment_Used",
                                            "Tutorial.Floor_Completed",
                                            "Tutorial.Floor_Progress"};
    // Uses the whole score and the whole seconds in thousandths, 45 * 1000 = 45000, so the
    // expected stars match the values sent.
    const int stars = qs::FrontendUtils::CalculateStarCount(0, 0, 0, 1234, 45000, true);
    std::vector<std::string> names = floor.Names();
    // Has to stop the test on a mismatch, because names[4] is read next.
    ASSERT_EQ(names.size(), expected.size());
    EXPECT_EQ(names[4], "Rewards.Stars_Achieved_" + std::to_string(stars));
    // Once checked, the stars name is blanked to match its placeholder, and the rest can be
    // compared as one list.
    names[4].clear();
    EXPECT_EQ(names, expected);
    for (const char* name : {"Floor.CompletedTierOne_D01_T01", "Floor.Completed_D01_T01"}) {
        SCOPED_TRACE(name);
        const qs::RecordedAnalyticsEvent& e = floor.Event(name);
        EXPECT_EQ(FloorEnd::Value(e, "score_achieved"), "1234");
        EXPECT_EQ(FloorEnd::Value(e, "time_taken"), "45");
        EXPECT_EQ(FloorEnd::Value(e, "floor_success"), std::to_string(stars) + "Star");
    }
    // The vest as the player wears it now, of the equipped vest's capacity.
    const qs::RecordedAnalyticsEvent& vest = floor.Event("Combat.Equipment_Used");
    EXPECT_EQ(FloorEnd::Value(vest, "vest_charges_remaining"), "2");
    EXPECT_EQ(FloorEnd::Value(vest, "vest_charges_at_start"),
              std::to_string(floor.equip.profile().GetEquippedVestHealthCap()));
    // The replay count is the one before this play.
    EXPECT_EQ(FloorEnd::Value(floor.Event("Tutorial.Floor_Completed"), "replay_count"), "0");
}

TEST(LevelEndAnalytics, ALaterCompletionOrOneOutsideTheTutorialSendsLess) {
    FloorEnd floor;
    floor.Complete(false);
    for (const std::string& name : floor.Names()) EXPECT_EQ(name.find("First_Time"), std::string::npos) << name;

    // Without this the loop below would find the Tutorial events of the first completion.
    floor.session.record.clear();
    qs::AnalyticsSubmitter::StartTutorialActive() = false;
    floor.Complete(false);
    // The loop below passes on an empty list, so this makes sure that the floor still sent
    // something.
    EXPECT_FALSE(floor.Names().empty());
    for (const std::string& name : floor.Names()) EXPECT_NE(name.rfind("Tutorial.", 0), 0u) << name;
}

TEST(LevelEndAnalytics, AFailedFloorSendsTheFloorAnyCombatAndTutorialFailure) {
    FloorEnd floor;
    floor.scores->AddScore(80.6f);
    floor.Fail(true);
    // A lost floor sends no tier one, first time or stars event, and one Tutorial event in place
    // of the two for a win.
    const std::vector<std::string> expected{"Floor.Completed_D01_T01", "Floor.Completed_Any", "Combat.Melee_Damage",
                                            "Combat.Ranged_Damage",    "Combat.Combo_List",   "Combat.Equipment_Used",
                                            "Tutorial.Floor_Failed"};
    EXPECT_EQ(floor.Names(), expected);
    const qs::RecordedAnalyticsEvent& e = floor.Event("Floor.Completed_D01_T01");
    EXPECT_EQ(FloorEnd::Value(e, "floor_success"), "Timeout");
    EXPECT_EQ(FloorEnd::Value(e, "score_achieved"), "80");
    EXPECT_EQ(FloorEnd::Value(floor.Event("Floor.Completed_Any"), "floor_success"), "Timeout");

    // Event returns the earliest match, so the Timeout event has to go before the Death one can be
    // read.
    floor.session.record.clear();
    floor.Fail(false);
    EXPECT_EQ(FloorEnd::Value(floor.Event("Floor.Completed_D01_T01"), "floor_success"), "Death");
}

TEST(LevelEndAnalytics, TheFloorCountsInTheMissionTimeOnce) {
    FloorEnd floor;
    // Starts from 100 to show that the floor is added before the event is built: 100 + 30.5 is
    // sent as 130, and the running total keeps 130.5. Adding the floor twice would give 161.
    qs::AnalyticsSubmitter::TotalMissionTimeSec() = 100;
    floor.Play(30.5f);
    floor.Complete(false);
    EXPECT_EQ(FloorEnd::Value(floor.Event("Floor.Completed_D01_T01"), "cumulative_mission_time"), "130");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::TotalMissionTimeSec(), 130.5f);
}

TEST(LevelEndAnalytics, TheItemsUsedEndWithTheWeaponsRoundsWhenOneIsEquipped) {
    FloorEnd floor;
    // The item list is held by the submitter and may carry ids from earlier, so it is emptied
    // before the exact text is compared.
    qs::AnalyticsSubmitter::ClearItemIDs();
    qs::AnalyticsSubmitter::AddItemID("VEST_1");
    floor.Complete(false);
    EXPECT_EQ(FloorEnd::Value(floor.Event("Floor.Completed_D01_T01"), "items_used"), "[\"VEST_1\"]");

    floor.equip.weapon("PISTOL", {});
    // An assertion, as the rest of the test depends on the weapon being equipped.
    ASSERT_TRUE(floor.equip.profile().AcceptWeaponLevel("PISTOL", 0, "", false));
    auto* map = floor.sim()
                    .world()
                    .create_object(std::string(qs::CustomisationMapData::ObjectName))
                    ->add<qs::CustomisationMapData>();
    // The round matches the equipped weapon by name. Its level is 1 although the weapon was
    // accepted at level 0, and its swrveID is the id expected in items_used.
    auto round = std::make_shared<qs::catalogue::AmmoItem>();
    round->weaponName = "PISTOL";
    round->level = 1;
    round->swrveID = "AMMO_P1";
    map->allAmmoItems.push_back(round);
    const int ammo = floor.equip.profile().GetEquippedWeaponAmmo();
    floor.a().PlayerSmartBombs = 2;
    floor.session.record.clear();
    floor.Complete(false);
    // The number sent is the smart bombs used plus the weapon's ammo: if the profile holds 6
    // rounds, the entry is 8xAMMO_P1. The ammo is read before the floor completes.
    const std::string entry = std::to_string(2 + ammo) + "xAMMO_P1";
    EXPECT_EQ(FloorEnd::Value(floor.Event("Floor.Completed_D01_T01"), "items_used"), "[\"VEST_1\", \"" + entry + "\"]");
    floor.session.record.clear();
    // The weapon, the round and the smart bombs are still in place, so only the loss can explain
    // the missing entry. VEST_1 still appears once, so the earlier sends neither removed it nor
    // stored the rounds in the list.
    floor.Fail(false);
    EXPECT_EQ(FloorEnd::Value(floor.Event("Floor.Completed_D01_T01"), "items_used"), "[\"VEST_1\"]")
        << "a lost floor lists no rounds";
}

TEST(LevelEndAnalytics, AnEndlessRunReportsItsStartAndItsEnd) {
    FloorEnd run;
    run.a().OnEndlessModeLevelStarted(*run.levels->HistoricalContainer(), *run.levels->CurrentContainer());
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"Endless.Started", "tattoo.perks_used"}));
    EXPECT_EQ(FloorEnd::Value(run.Event("Endless.Started"), "endless_first_time"), "True");
    EXPECT_EQ(FloorEnd::Value(run.Event("tattoo.perks_used"), "game_mode"), "Endless");

    run.session.record.clear();
    // The run's 120 seconds are added to the 200 from earlier runs, and both the total and the
    // event must show 320.
    qs::AnalyticsSubmitter::TotalEndlessModeTimeSec() = 200;
    run.Play(120);
    qs::FrontendEndlessReportCard card;
    // The wave is the only field set. The friends overtaken keep the card's default and are
    // expected as 0.
    card.WaveReached = 4;
    // The second argument is what endless_did_quit reports, as the text True.
    run.a().OnEndlessModeLevelFinished(card, true);
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::TotalEndlessModeTimeSec(), 320);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"Endless.Finished"}));
    const qs::RecordedAnalyticsEvent& e = run.Event("Endless.Finished");
    EXPECT_EQ(FloorEnd::Value(e, "endless_wave_reached"), "4");
    EXPECT_EQ(FloorEnd::Value(e, "endless_did_quit"), "True");
    EXPECT_EQ(FloorEnd::Value(e, "endless_friends_overtaken"), "0");
    EXPECT_EQ(FloorEnd::Value(e, "cumulative_endlessmode_time"), "320");
}

}  // namespace

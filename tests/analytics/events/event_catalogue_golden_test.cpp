// The tutorial, menu, user and endless event classes: each one's name, attribute ids in order and
// the provider operations its Submit makes, built from sample values of the attribute family.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/events/endless_discovery_events.hpp"
#include "analytics/events/endless_events.hpp"
#include "analytics/events/endless_success_screen_event.hpp"
#include "analytics/events/igm_popup_event.hpp"
#include "analytics/events/menu_events.hpp"
#include "analytics/events/menu_item_event.hpp"
#include "analytics/events/pause_menu_events.hpp"
#include "analytics/events/recommendation_item_event.hpp"
#include "analytics/events/skip_screen_event.hpp"
#include "analytics/events/social_events.hpp"
#include "analytics/events/switched_mode_event.hpp"
#include "analytics/events/tutorial_action_events.hpp"
#include "analytics/events/tutorial_events.hpp"
#include "analytics/events/tutorial_first_action_event.hpp"
#include "analytics/events/tutorial_smart_bomb_event.hpp"
#include "analytics/events/user_events.hpp"
#include "analytics/events/weapon_use_event.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace qs;
using namespace qs::AnalyticsAttributes;
// The family's types, not the hub's older ones of the same names.
using qs::AnalyticsAttributes::CumulativeEndlessModeTime;
using qs::AnalyticsAttributes::CumulativeGameTime;
using qs::AnalyticsAttributes::CumulativeMissionTime;
using qs::AnalyticsAttributes::FacebookGender;
using Ids = std::vector<std::string>;
using Op = AnalyticsProviderOperation;

// What a row's event must ask of a provider when submitted: one named event, one user update, or
// no call at all. The last form covers the session start, the session end and the endless
// purchase.
enum class Form { Named, UserUpdate, None };

// One catalogue entry. It holds a factory rather than a finished event, so the table can be put
// together first and the event built only inside the loop that checks it, once the type
// registration and the simulation are in place. Rows that give no form expect a named event.
struct Row {
    std::function<std::unique_ptr<AnalyticsEvent>()> make;
    std::string name;
    Ids ids;
    Form form = Form::Named;
};

// Turns constructor arguments into a factory. The lambda captures copies, so temporaries written
// in a table row stay alive with the row, and the factory can run more than once. The arguments
// must therefore be copyable, and name arguments are passed as std::string so that the copy owns
// its text.
template <class E, class... A>
std::function<std::unique_ptr<AnalyticsEvent>()> Make(A... args) {
    return [=] { return std::make_unique<E>(args...); };
}

const SessionID kSession(5);
// Within one source file, namespace-level constants are initialised in the order they stand, so
// kTime has to come before the three cumulative times built from it.
const TimeSpan kTime = TimeSpanFromSeconds(12.5);
const CumulativeGameTime kGame(kTime);
const CumulativeMissionTime kMission(kTime);
const CumulativeEndlessModeTime kEndless(kTime);
const FloorId kFloor(1, 2, 3, false);
const Ids kTimes = {"cumulative_game_time", "cumulative_mission_time", "cumulative_endlessmode_time"};

// Concatenates the parts in the order given and keeps duplicates, because the result is compared
// element by element with an event's ids. Joining session_id with the three times, for example,
// gives four ids with session_id first.
Ids Join(std::initializer_list<Ids> parts) {
    Ids all;
    for (const Ids& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Fills the statistics struct by position, so the order here has to follow its members. The counts
// run from 1 for punches executed to 11 for floor replays, all different. The kick counts take the
// All direction, which gives the plain ids kicks_made and kicks_hit, without a direction in them.
TutorialFloorStatistics FloorStatistics() {
    using Kick = NumKicksExecuted::KickDirection;
    return {kSession,
            kFloor,
            NumPunchesExecuted(1),
            NumPunchesContacted(2),
            NumKicksExecuted(3, Kick::All),
            NumKicksContacted(4, Kick::All),
            NumWeaponSwings(5),
            NumWeaponsContacted(6),
            NumCombosExecuted(7),
            StrikesReceived(8),
            NumEnemyStrikesMissed(9),
            SuccessfulEvades(10),
            FloorReplayCount(11),
            TimeTaken(kTime),
            kGame,
            kMission,
            kEndless};
}

// Values shared by the objectives screen and the pause menu. The second argument of each click
// count is the slot that ends up in the id, so the three give info_clicks_1, info_clicks_2 and
// info_clicks_3.
PauseAnalyticsValues PauseValues() {
    return {kSession, kFloor,   TimeViewed(kTime), {NumInfoClicks(0, 1), NumInfoClicks(2, 2), NumInfoClicks(0, 3)},
            kGame,    kMission, kEndless};
}

// The tutorial table. The position of the floor-completed row matters, since the test that runs
// this table looks up index 1 for the number of ids.
std::vector<Row> TutorialRows() {
    using Kick = NumKicksExecuted::KickDirection;
    using Swipe = TutorialStage::TutorialSwipeType;
    using Enemy = EnemyTypeHit::EnemyType;
    const NumIncorrectTaps taps(1, TutorialStage::TutorialTapFacing::Any);
    const NumIncorrectSwipes swipes(2, Swipe::AnyLeft);
    // One wrong swipe in a given direction. Unlike the shared swipes value, a specific direction
    // becomes part of the id: Right gives bad_swipes_R and DownLeft gives bad_swipes_DL.
    const auto wrong = [](Swipe s) { return NumIncorrectSwipes(1, s); };
    // Completed and failed floors carry the same list: fourteen ids of their own and the three
    // cumulative times, seventeen in all, which the tutorial test checks again as a number.
    const Ids floorIds = Join({{"session_id", "floor_id", "punches_made", "punches_hit", "kicks_made", "kicks_hit",
                                "weapon_swings", "weapons_hit", "num_combos", "strikes_received", "enemy_misses",
                                "successful_evades", "replay_count", "time_taken"},
                               kTimes});
    // The swipe and tap action events share these five ids. The direction-specific swipe event
    // replaces bad_swipes with one id for each of seven directions; Down itself is absent, being
    // the direction that row's event is named for.
    const Ids five = {"session_id", "time_taken", "bad_taps", "bad_swipes", "timed_out"};
    const auto kicks = [](Kick k) { return NumKicksContacted(1, k); };
    // Where an event's name is completed by an argument, the row passes it first: Down ends the
    // swipe event's name, and Reward_Screen follows Tutorial.Skip_ in the skip event's. Rows made
    // by a bare lambda build their values when the factory runs, not when the table is made.
    return {
        {Make<IntroMovieAnalyticsEvent>(kSession, TimeViewed(kTime)),
         "Tutorial.Intro_Movie",
         {"session_id", "time_viewed"}},
        {[] { return std::make_unique<TutorialFloorCompletedAnalyticsEvent>(FloorStatistics()); },
         "Tutorial.Floor_Completed", floorIds},
        {[] { return std::make_unique<TutorialFloorFailedAnalyticsEvent>(FloorStatistics()); }, "Tutorial.Floor_Failed",
         floorIds},
        {Make<TutorialFloorProgressAnalyticsEvent>(kSession, FloorEnteredCount(1), kFloor, NumPunchesContacted(2),
                                                   kicks(Kick::NormalE), kicks(Kick::NormalNE), kicks(Kick::NormalSE),
                                                   kicks(Kick::FloorE), kicks(Kick::FloorNE), kicks(Kick::AerialE),
                                                   kicks(Kick::AerialSE), NumJumps(3), NumCrouches(4),
                                                   NumCombosExecuted(5), NumSmartBombUsed(6), NumWeaponsContacted(7)),
         "Tutorial.Floor_Progress",
         {"session_id", "floor_entered_count", "floor_id", "punches_hit", "kicks_NormalE_hit", "kicks_NormalNE_hit",
          "kicks_NormalSE_hit", "kicks_FloorE_hit", "kicks_FloorNE_hit", "kicks_AerialE_hit", "kicks_AerialSE_hit",
          "num_jumps", "num_crouches", "num_combos", "num_gun_used", "weapons_hit"}},
        {Make<TutorialSmartBombActionAnalyticsEvent>(
             kSession, TimeTaken(kTime), kFloor, taps, swipes, NumTargetedEnemies(3), NumTagsUsed(4),
             NumEnemiesKilled(5), SmartBombExpireState(WeaponSelectionMode::WeaponModeExpireState::RanOutOfTags)),
         "Tutorial.SmartBomb_Tutorial_Action",
         {"session_id", "time_taken", "floor_id", "bad_taps", "bad_swipes", "targeted_enemies", "tags_used",
          "enemies_killed", "expire_state"}},
        {Make<TutorialSwipeActionAnalyticsEvent>(kSession, TimeTaken(kTime), taps, swipes, TimedOut(false)),
         "Tutorial.Swipe_Tutorial_Action", five},
        {Make<TutorialSwipeActionAnalyticsEventAny>(std::string("Down"), kSession, TimeTaken(kTime), taps,
                                                    wrong(Swipe::Right), wrong(Swipe::DownRight),
                                                    wrong(Swipe::DownLeft), wrong(Swipe::Left), wrong(Swipe::UpLeft),
                                                    wrong(Swipe::Up), wrong(Swipe::UpRight), TimedOut(true)),
         "Tutorial.Swipe_Tutorial_Action_Down",
         {"session_id", "time_taken", "bad_taps", "bad_swipes_R", "bad_swipes_DR", "bad_swipes_DL", "bad_swipes_L",
          "bad_swipes_UL", "bad_swipes_U", "bad_swipes_UR", "timed_out"}},
        {Make<TutorialTapActionAnalyticsEvent>(kSession, TimeTaken(kTime), taps, swipes, TimedOut(false)),
         "Tutorial.Tap_Tutorial_Action", five},
        {Make<WeaponUseAnalyticsEvent>(kSession, InventoryItem("GUN_1"), EnemyTypeHit(Enemy::BrokenWheel, 1),
                                       EnemyTypeKilled(Enemy::BrokenWheel, 1), EnemyTypeHit(Enemy::ToxicYouth, 1),
                                       EnemyTypeKilled(Enemy::ToxicYouth, 1), EnemyTypeHit(Enemy::Ghoul, 1),
                                       EnemyTypeKilled(Enemy::Ghoul, 1), EnemyTypeHit(Enemy::KnifeHigh, 1),
                                       EnemyTypeKilled(Enemy::KnifeHigh, 1), EnemyTypeHit(Enemy::KnifeLow, 1),
                                       EnemyTypeKilled(Enemy::KnifeLow, 1)),
         "Tutorial.Weapon_Usage",
         {"session_id", "inventory_item", "BrokenWheel_hit", "BrokenWheel_killed", "ToxicYouth_hit",
          "ToxicYouth_killed", "Ghoul_hit", "Ghoul_killed", "KnifeHigh_hit", "KnifeHigh_killed", "KnifeLow_hit",
          "KnifeLow_killed"}},
        {Make<SkipScreenAnalyticsEvent>(std::string("Reward_Screen"), kSession, WasSkipped(true), TimeViewed(kTime)),
         "Tutorial.Skip_Reward_Screen",
         {"session_id", "skipped", "time_viewed"}},
        {Make<TutorialFirstActionAnalyticsEvent>(
             kSession, TimeTilFirstContact(kTime),
             FirstContactType(FirstContactType::ActionType::Kick, NumKicksExecuted::KickDirection::FloorE)),
         "Tutorial.First_Action_Any",
         {"session_id", "first_hit_time", "first_hit_type"}},
        {[] { return std::make_unique<IGMPopupAnalyticsEvent>("42", 2.5); }, "Tutorial.IGM_42",
         Join({{"session_id", "time_viewed"}, kTimes})},
        {[] { return std::make_unique<ObjectivesMenuAnalyticsEvent>(PauseValues()); }, "Tutorial.IntroObj_Info",
         Join({{"session_id", "floor_id", "time_viewed", "info_clicks_1", "info_clicks_2", "info_clicks_3"}, kTimes})},
        {[] {
             // The pause menu fits its own values in two places around the shared ones: the exit
             // option goes between the viewing time and the click counts, while the time in the
             // level and the pause count follow the cumulative times. Constructor order and
             // attribute order therefore differ, and the ids below record the attribute order.
             return std::make_unique<PauseMenuAnalyticsEvent>(
                 PauseValues(), PauseMenuExitOption(FrontendSendAnalyticsEvent::PauseEventType::Resume),
                 TimeInLevel(kTime), PauseCount(1));
         },
         "Tutorial.Pause_Menu_Exit",
         Join({{"session_id", "floor_id", "time_viewed", "exit_option", "info_clicks_1", "info_clicks_2",
                "info_clicks_3"},
               kTimes,
               {"level_time", "pause_count"}})},
    };
}

// The one table that uses all three forms. Both user updates are named User and expect the
// user-update call, while session start and session end expect no call, so their data must not
// reach a provider through Submit.
std::vector<Row> MenuRows() {
    using Recommendation = RecommendationItemType::RecommendationType;
    return {
        {Make<MenuAnalyticsEvent>(std::string("ScreenHome"), kSession), "Menu.ScreenHome", {"session_id"}},
        {Make<MenuSelectionAnalyticsEvent>(std::string("IAPGold"), kSession, PlayerLevel(2), CampaignProgress(1, 2, 3)),
         "Menu.IAPGold",
         {"session_id", "player_level", "campaign_progress"}},
        {Make<MenuItemAnalyticsEvent>(std::string("VEST_1"), kSession, TimeSpentInMenu(kTime), PlayerLevel(2),
                                      CampaignProgress(1, 2, 3)),
         "Menu.VEST_1",
         {"session_id", "time_spent_in_menu", "player_level", "campaign_progress"}},
        {Make<SwitchedModeAnalyticsEvent>(kSession, PlayerLevel(2), CampaignProgress(1, 2, 3), NoCharacterLoaded(false),
                                          NewStyleGameMode(Mode::Story)),
         "Menu.SwitchedGameMode",
         {"session_id", "player_level", "campaign_progress", "no_character_loaded", "game_mode"}},
        {Make<RecommendationItemAnalyticsEvent>(kSession, RecommendationItemType(Recommendation::Vest),
                                                RecommendationItem("VEST_1")),
         "Recommendation_Item.Pressed",
         {"session_id", "recommendation_item_type", "recommendation_item"}},
        {Make<FacebookLoginAnalyticsEvent>(kSession, FacebookActionSuccess(true), kGame, kMission, kEndless),
         "Social.Facebook_Login", Join({{"session_id", "action_successful"}, kTimes})},
        {Make<FacebookLogoutAnalyticsEvent>(kSession, FacebookActionSuccess(true), kGame, kMission, kEndless),
         "Social.Facebook_Logout", Join({{"session_id", "action_successful"}, kTimes})},
        {Make<FacebookLegalResponseAnalyticsEvent>(kSession, FacebookAcceptedLegalText(true), Territory("GB"), kGame,
                                                   kMission, kEndless),
         "Social.Facebook_Legal_Response", Join({{"session_id", "accepted_legal_text", "territory"}, kTimes})},
        {Make<ConnectedFriendsUserUpdateAnalyticsEvent>(ConnectedFriends(-1)),
         "User",
         {"connected_friends"},
         Form::UserUpdate},
        {Make<UserUpdateAnalyticsEvent>(ApplicationVersion("1.0"), UserCampaignProgress(1, 2),
                                        NonPayerPlayTime(60, false), RetainedPlayer(1.5), Conversion(0),
                                        FacebookGender(FacebookGender::EFacebookGender::Male), Territory("GB"),
                                        SocialNetworks(true, false), kSession, PlayerXP(4)),
         "User",
         {"app_version", "campaign_progress", "engaged_non_payer", "retained_player", "conversion", "facebook_gender",
          "territory", "social_networks", "session_id", "player_xp"},
         Form::UserUpdate},
        {Make<ReceivedAbTestsAnalyticsEvent>(kSession, AbTestGroups("[\"a\"]")),
         "ABTests.Received_Data",
         {"session_id", "group_names"}},
        {Make<MessageResponseAnalyticsEvent>(InGameMessageId(3), InGameMessageResponse(true),
                                             InGameMessageIsReviewRequest(false), CampaignProgress(1, 2, 3),
                                             PlayerLevel(2), PlayerDefensePower("DEF_1"),
                                             PlayerEquipmentFitted({"VEST_1"}), PlayerGunEquipped("GUN_1")),
         "InGameMessageReponse",
         {"in_game_message_id", "in_game_message_response", "in_game_message_is_review_request", "campaign_progress",
          "player_level", "defense_power", "equipment_fitted", "gun_equiped"}},
        {Make<SessionStartAnalyticsEvent>(kSession, Date("2026-01-01"), TimeOfDay(9, 30), AbsoluteDay(3),
                                          DeviceModel("phone"), Territory("GB")),
         "session_start",
         {"session_id", "date", "time_of_day", "absolute_day", "device_model", "territory"},
         Form::None},
        {Make<SessionEndAnalyticsEvent>(kSession, Date("2026-01-01"), TimeOfDay(9, 30), AbsoluteDay(3),
                                        SessionLength(kTime), kGame, kMission, kEndless, DeviceModel("phone"),
                                        Territory("GB")),
         "session_end",
         Join({{"session_id", "date", "time_of_day", "absolute_day", "session_length"},
               kTimes,
               {"device_model", "territory"}}),
         Form::None},
    };
}

// The endless table. The started and finished events carry the three cumulative times in different
// places: the started event puts the first-time flag after them, whereas the finished event ends
// with them.
std::vector<Row> EndlessRows() {
    // The purchase row's argument is added straight onto the fixed part of the name, so _D01_T02
    // has to bring its own underscore. The mystery-item event takes four perk times, mission
    // before endless, first for the collecting and then for the redeeming.
    return {
        {Make<EndlessModeStartedAnalyticsEvent>(
             kSession, PlayerClothesEquipped({"VEST_1"}), PlayerTattooEquipped({"TAT_1"}), PlayerAttackPower("ATK_1"),
             PlayerDefensePower("DEF_1"), PerksActive({"PERK_1"}), kGame, kMission, kEndless, EndlessFirstTime(true)),
         "Endless.Started",
         Join({{"session_id", "clothes_equipped", "tattoo_equipped", "attack_power", "defense_power", "perks_active"},
               kTimes,
               {"endless_first_time"}})},
        {Make<EndlessModeFinishedAnalyticsEvent>(kSession, EndlessWaveReached(4), CashBagsCollectedCount(1),
                                                 BonusBagsCollectedCount(2), CashBagsCollectedTotal(30), ReviveCount(1),
                                                 EndlessFriendsOvertaken(0), DidQuit(false), kGame, kMission, kEndless),
         "Endless.Finished",
         Join({{"session_id", "endless_wave_reached", "endless_cash_bags_collected_count",
                "endless_bonus_bags_collected_count", "endless_cash_bags_collected_total", "revive_count",
                "endless_friends_overtaken", "endless_did_quit"},
               kTimes})},
        {Make<EndlessModeSuccessScreenAnalyticsEvent>(kSession, BonusBagsContents({"ID", "", ""})),
         "Endless.Success_Screen",
         {"session_id", "endless_bonus_bags_contents"}},
        {Make<EndlessModeNotificationPressedAnalyticsEvent>(kSession, kGame, kMission, kEndless),
         "Endless.NotificationPressed", Join({{"session_id"}, kTimes})},
        {Make<EndlessModeDistrictPressedAnalyticsEvent>(kSession, kGame, kMission, kEndless), "Endless.DistrictPressed",
         Join({{"session_id"}, kTimes})},
        {Make<EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent>(kSession,
                                                                          EndlessTimeBetweenNotificationAndPlay(kTime)),
         "Endless.NotificationAndDistrictDifference",
         {"session_id", "endless_time_between_notification_and_district"}},
        {Make<EndlessModeRedeemMysteryItemEvent>(kSession, InventoryItem("CON_1"), kFloor,
                                                 PerkCollectedMissionTime(kTime), PerkCollectedEndlessTime(kTime),
                                                 PerkRedeemedMissionTime(kTime), PerkRedeemedEndlessTime(kTime)),
         "Endless.Used_Mystery_Item",
         {"session_id", "inventory_item", "floor_id", "perk_collected_mission_time", "perk_collected_endless_time",
          "perk_redeemed_mission_time", "perk_redeemed_endless_time"}},
        {Make<EndlessPurchaseAnalyticsEvent>(std::string("_D01_T02"), kSession),
         "EndlessPurchaseAnalyticsEvent_D01_T02",
         {"session_id"},
         Form::None},
    };
}

// Checks each row in two stages. First it builds the event and compares its name, ids and tier;
// then it submits the event to a recording provider and compares the calls made. The checks are
// expectations, so one failing row does not hide those after it.
void ExpectRows(const std::vector<Row>& rows) {
    register_game_types();  // the enumeration names the texts are written by
    eng::Sim sim;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<AnalyticsEvent> event = row.make();
        EXPECT_EQ(event->Name(), row.name);
        Ids ids;
        for (const auto& attribute : event->Attributes()) ids.push_back(attribute->Id());
        EXPECT_EQ(ids, row.ids);
        // Tier two holds for each event in the three tables. The tier matters beyond this test,
        // since the analytics service adapter drops tier-one events.
        EXPECT_EQ(event->Tier(), StatTier::TierTwo);

        // A new record for each row, so the calls of one event cannot be counted for the next. The
        // provider writes into this vector, which is why the vector is declared first.
        std::vector<RecordedAnalyticsCall> record;
        RecordingAnalyticsProvider provider(record);
        event->Submit(provider);
        std::vector<Op> operations;
        for (const RecordedAnalyticsCall& call : record) operations.push_back(call.operation);
        // Whole lists are compared, so an event that submits twice, or makes a currency report
        // besides its own call, fails just as one that wrongly stays silent. A None row expects an
        // empty list.
        const std::vector<Op> expected = row.form == Form::Named        ? std::vector<Op>{Op::SubmitEvent}
                                         : row.form == Form::UserUpdate ? std::vector<Op>{Op::SubmitUserUpdateEvent}
                                                                        : std::vector<Op>{};
        EXPECT_EQ(operations, expected);
    }
}

TEST(EventCatalogueGolden, TutorialEvents) {
    const std::vector<Row> rows = TutorialRows();
    ExpectRows(rows);
    EXPECT_EQ(rows[1].ids.size(), 17u) << "a tutorial floor's statistics";
}

TEST(EventCatalogueGolden, MenuMessageSocialAndUserEvents) { ExpectRows(MenuRows()); }

TEST(EventCatalogueGolden, EndlessEvents) { ExpectRows(EndlessRows()); }

// The tables above check ids, not values, so here one attribute's text is checked for a few
// events. Arcade has to be written as Challenge, a friend count of -1 stays -1, and the empty
// entries of a bonus bag remain in the list as empty quoted texts.
TEST(EventCatalogueGolden, TheTextsOfTheRowsTheFamilyFormsSpecially) {
    register_game_types();
    eng::Sim sim;
    using Recommendation = RecommendationItemType::RecommendationType;
    struct Case {
        std::unique_ptr<AnalyticsEvent> event;
        // Zero-based position in the event's attributes: 8 is the last of the smart bomb event's
        // nine, the expire state, and 4 is the game mode of the switched-mode event.
        size_t index;
        std::string text;
    };
    // A plain array is used as each case owns its event through a unique pointer, and a vector's
    // braced list would have to copy it. The events are built right here, so the registration and
    // the simulation have to come first.
    Case cases[] = {
        {std::make_unique<TutorialSmartBombActionAnalyticsEvent>(
             kSession, TimeTaken(kTime), kFloor, NumIncorrectTaps(0, TutorialStage::TutorialTapFacing::Any),
             NumIncorrectSwipes(0, TutorialStage::TutorialSwipeType::AnyLeft), NumTargetedEnemies(0), NumTagsUsed(0),
             NumEnemiesKilled(0), SmartBombExpireState(WeaponSelectionMode::WeaponModeExpireState::RanOutOfTags)),
         8, "RanOutOfTags"},
        {std::make_unique<IntroMovieAnalyticsEvent>(kSession, TimeViewed(TimeSpanFromSeconds(59.9))), 1, "59.9"},
        {std::make_unique<ConnectedFriendsUserUpdateAnalyticsEvent>(ConnectedFriends(-1)), 0, "-1"},
        {std::make_unique<EndlessModeSuccessScreenAnalyticsEvent>(kSession, BonusBagsContents({"ID", "", ""})), 1,
         R"(["ID", "", ""])"},
        {std::make_unique<RecommendationItemAnalyticsEvent>(kSession, RecommendationItemType(Recommendation::Vest),
                                                            RecommendationItem("VEST_1")),
         1, "Vest"},
        {std::make_unique<SwitchedModeAnalyticsEvent>(kSession, PlayerLevel(0), CampaignProgress(0, 0, 0),
                                                      NoCharacterLoaded(true), NewStyleGameMode(Mode::Arcade)),
         4, "Challenge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event->Name());
        // Guards the indexing that follows: an event that lost attributes stops the test here
        // instead of reading past the end of the list.
        ASSERT_LT(c.index, c.event->Attributes().size());
        EXPECT_EQ(c.event->Attributes()[c.index]->TextValue(), c.text);
    }
}

TEST(EventCatalogueGolden, TheLegalScreensAnswerCarriesTheDevicesTerritory) {
    register_game_types();
    // The territory comes from the device's locale, so en_GB.UTF-8 must give GB.
    eng::Sim sim({.locale = "en_GB.UTF-8"});
    // Current takes only the answer, here false for a cancel, and fills in the session, territory
    // and times itself. Record turns the event into plain texts without a provider instance.
    const RecordedAnalyticsEvent cancel =
        RecordingAnalyticsProvider::Record(FacebookLegalResponseAnalyticsEvent::Current(false));
    // The six are the session id, the answer, the territory and the three cumulative times. The
    // assertion protects the indexing below, where the boolean is written as False with a capital.
    ASSERT_EQ(cancel.attributes.size(), 6u);
    EXPECT_EQ(cancel.attributes[1], (std::pair<std::string, std::string>{"accepted_legal_text", "False"}));
    EXPECT_EQ(cancel.attributes[2], (std::pair<std::string, std::string>{"territory", "GB"}));
}

}  // namespace

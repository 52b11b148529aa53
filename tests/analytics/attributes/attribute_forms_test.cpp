// The attribute family's field-built identifiers, composite texts and current values.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/progress_records.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace attribute_forms_test {

using namespace qs::AnalyticsAttributes;
using Enemy = EnemyTypeHit::EnemyType;
using Kick = NumKicksExecuted::KickDirection;
using Swipe = qs::TutorialStage::TutorialSwipeType;
using Tap = qs::TutorialStage::TutorialTapFacing;

// Checks analytics attributes through their common base interface, one table row per object with
// the identifier and text it must give. The first three tests construct attributes from fixed
// arguments, so a row depends on those arguments and the simulation's locale alone. The later ones
// call static readers that take their value from live state: the level manager, the persistent
// player profile, the submitter's static totals and the simulated clock. That state is set before
// a reader is called, because the reader hands back a finished attribute.
struct FormRow {
    std::unique_ptr<qs::IAnalyticsEventAttribute> attribute;
    std::string id;
    std::optional<std::string> text;
};

// Both answers are asked through the base pointer, so the overrides of the concrete type are what
// gets tested. EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the
// trace carries the index as well as the identifier because many rows share an identifier such as
// campaign_progress.
void ExpectForms(const std::vector<FormRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].id);
        EXPECT_EQ(rows[i].attribute->Id(), rows[i].id);
        EXPECT_EQ(rows[i].attribute->TextValue(), rows[i].text);
    }
}

template <class T, class... A>
std::unique_ptr<qs::IAnalyticsEventAttribute> Make(A... args) {
    return std::make_unique<T>(args...);
}

TEST(AttributeForms, IdentifiersBuiltFromAField) {
    register_game_types();
    eng::Sim sim;
    std::vector<FormRow> rows;
    rows.push_back({Make<EnemyTypeHit>(Enemy::BrokenWheel, 1), "BrokenWheel_hit", "1"});
    // A value outside the named enemies still yields a usable identifier: the number stands where
    // the name would, giving 99_hit.
    rows.push_back({Make<EnemyTypeHit>(Enemy(99), 1), "99_hit", "1"});
    rows.push_back({Make<EnemyActualRangedDamageCaused>(Enemy::FatBoss, 8), "FatBoss_actual_ranged_damage", "8"});
    // All is the undirected case, so the direction segment disappears from the identifier, while
    // AerialSE is inserted between kicks and damage.
    rows.push_back({Make<KicksDamage>(4, Kick::All), "kicks_damage", "4"});
    rows.push_back({Make<KicksDamage>(4, Kick::AerialSE), "kicks_AerialSE_damage", "4"});
    rows.push_back({Make<NumKicksContacted>(2, Kick::FloorNE), "kicks_FloorNE_hit", "2"});
    rows.push_back({Make<NumKicksExecuted>(6, Kick::All), "kicks_made", "6"});
    // Definite directions get a short suffix, D or UR here. The two Any values below carry none
    // and therefore share the plain bad_swipes identifier.
    rows.push_back({Make<NumIncorrectSwipes>(1, Swipe::Down), "bad_swipes_D", "1"});
    rows.push_back({Make<NumIncorrectSwipes>(1, Swipe::UpRight), "bad_swipes_UR", "1"});
    rows.push_back({Make<NumIncorrectSwipes>(1, Swipe::AnyRight), "bad_swipes", "1"});
    rows.push_back({Make<NumIncorrectSwipes>(1, Swipe::AnyLeft), "bad_swipes", "1"});
    // Taps follow the swipe rule: Left adds _L, while Undecided and Any both fall back to the bare
    // identifier.
    rows.push_back({Make<NumIncorrectTaps>(3, Tap::Left), "bad_taps_L", "3"});
    rows.push_back({Make<NumIncorrectTaps>(3, Tap::Undecided), "bad_taps", "3"});
    rows.push_back({Make<NumIncorrectTaps>(3, Tap::Any), "bad_taps", "3"});
    // The first argument is the value and the second goes into the identifier, so (5, 2) reads as
    // five clicks under info_clicks_2. Swapping them would still compile, both being integers.
    rows.push_back({Make<NumInfoClicks>(5, 2), "info_clicks_2", "5"});
    rows.push_back({Make<TattooPerkItem>(std::optional<std::string>("PRK_A"), 3), "tattoo_perk_item_3", "PRK_A"});
    rows.push_back(
        {Make<TattooPerkTimeRemaining>(qs::TimeSpanFromSeconds(60), 3), "tattoo_perk_time_remaining_3", "60"});
    rows.push_back({Make<PerkAppliesToGameMode>(false, 3), "perk_applies_to_game_mode_3", "False"});
    ExpectForms(rows);
}

TEST(AttributeForms, CompositeTexts) {
    register_game_types();
    eng::Sim sim({.locale = "en_GB.UTF-8"});
    std::vector<FormRow> rows;
    // The endless flag outranks the three numbers: the same 3, 1, 2 give Endless with it and
    // D03_T01_F02 without it.
    rows.push_back({Make<FloorId>(3, 1, 2, true), "floor_id", "Endless"});
    rows.push_back({Make<FloorId>(3, 1, 2, false), "floor_id", "D03_T01_F02"});
    // The parts are printed as given, with nothing added, and padded to two digits: 10 stays F10
    // and 9 becomes F09.
    rows.push_back({Make<CampaignProgress>(1, 3, 10), "campaign_progress", "D01_T03_F10"});
    rows.push_back({Make<CampaignProgress>(1, 3, 9), "campaign_progress", "D01_T03_F09"});
    // The two-part form has a class of its own but answers the same campaign_progress identifier,
    // just without the floor.
    rows.push_back({Make<UserCampaignProgress>(1, 3), "campaign_progress", "D01_T03"});
    // Minutes drop to the half hour below and are never rounded up: 9:29 gives 9.00 and 23:59
    // gives 23.30, so the hour cannot roll over. The hour is not padded, as 0.00 shows.
    for (const auto& [h, m, text] : std::vector<std::tuple<int, int, const char*>>{
             {9, 29, "9.00"}, {9, 30, "9.30"}, {23, 59, "23.30"}, {14, 0, "14.00"}, {0, 5, "0.00"}})
        rows.push_back({Make<TimeOfDay>(h, m), "time_of_day", text});
    rows.push_back(
        {Make<FirstContactType>(FirstContactType::ActionType::SmartBomb, Kick::All), "first_hit_type", "SmartBomb"});
    // A direction is written for a kick alone, behind a lower-case prefix. The Weapon row below
    // passes NormalE and the text ignores it.
    rows.push_back(
        {Make<FirstContactType>(FirstContactType::ActionType::Kick, Kick::FloorE), "first_hit_type", "kick_FloorE"});
    rows.push_back(
        {Make<FirstContactType>(FirstContactType::ActionType::Weapon, Kick::NormalE), "first_hit_type", "Weapon"});
    rows.push_back({Make<Conversion>(0.0f), "conversion", "Non-Payer"});
    rows.push_back({Make<Conversion>(4.99f), "conversion", "4.99"});
    // Seconds become hours: 5400 / 3600 = 1.5. One second is 1 / 3600, written to fifteen
    // significant digits in the next row.
    rows.push_back({Make<NonPayerPlayTime>(5400.0f, false), "engaged_non_payer", "1.5"});
    rows.push_back({Make<NonPayerPlayTime>(1.0f, false), "engaged_non_payer", "0.000277777777777778"});
    // The converted flag replaces the figure whatever the time is, zero included.
    rows.push_back({Make<NonPayerPlayTime>(5400.0f, true), "engaged_non_payer", "Converted"});
    rows.push_back({Make<NonPayerPlayTime>(0.0f, true), "engaged_non_payer", "Converted"});
    // A stored NaN or a huge total is held by the duration conversion rather than undefined.
    rows.push_back({Make<NonPayerPlayTime>(std::numeric_limits<float>::quiet_NaN(), false), "engaged_non_payer", "0"});
    rows.push_back({Make<NewStyleGameMode>(qs::Mode::Story), "game_mode", "Story"});
    // Arcade is reported under a different word, Challenge, while Story keeps its own name;
    // renaming the enumerator must not change the reported text.
    rows.push_back({Make<NewStyleGameMode>(qs::Mode::Arcade), "game_mode", "Challenge"});
    rows.push_back({Make<SlotWinCombination>(3, 3, 7), "slot_win_combination", "3 3 7"});
    // The list is JSON text with Facebook first, and the leading underscore belongs to the second
    // entry. With neither network it is an empty array, not an absent text.
    rows.push_back({Make<SocialNetworks>(true, true), "social_networks", R"(["Facebook", "_Twitter"])"});
    rows.push_back({Make<SocialNetworks>(true, false), "social_networks", R"(["Facebook"])"});
    rows.push_back({Make<SocialNetworks>(false, true), "social_networks", R"(["_Twitter"])"});
    rows.push_back({Make<SocialNetworks>(false, false), "social_networks", "[]"});
    // A float is written to seven significant digits, which gives 0.1. Widened to double first,
    // the same value would show 0.100000001490116.
    rows.push_back({Make<SlotAverageTimeBetweenOpen>(0.1f), "slot_average_time_between_open", "0.1"});
    ExpectForms(rows);

    EXPECT_EQ(qs::AnalyticsEventNames::FloorPostfix(1, 3).TextValue(), "_D01_T03");
    EXPECT_EQ(qs::AnalyticsEventNames::FloorPostfix(12, 10).TextValue(), "_D12_T10");
    // The list behind the attribute is also readable as plain strings, before any JSON quoting.
    EXPECT_EQ(SocialNetworks(false, true).SocialNetworkTypes(), std::vector<std::string>{"_Twitter"});
}

TEST(AttributeForms, CultureDependentTextsFollowTheDeviceAndInvariantOnesDoNot) {
    register_game_types();
    eng::Sim sim({.locale = "de_DE.UTF-8"});
    std::vector<FormRow> rows;
    // Under a German locale the same constructors as in the test above give a decimal comma, while
    // the two local_cost rows keep the point.
    rows.push_back({Make<Conversion>(4.99f), "conversion", "4,99"});
    rows.push_back({Make<NonPayerPlayTime>(5400.0f, false), "engaged_non_payer", "1,5"});
    rows.push_back({Make<RetainedPlayer>(1.5), "retained_player", "1,5"});
    rows.push_back({Make<LocalCost>(4.99), "local_cost", "4.99"});
    rows.push_back({Make<RealWorldCurrencySpent>(4.99), "local_cost", "4.99"});
    // 12.35 s is 123.5 tenths; the half goes to the even 124, which is written 12,4.
    rows.push_back({Make<TimeTaken>(qs::TimeSpanFromSeconds(12.35)), "time_taken", "12,4"});
    ExpectForms(rows);
}

TEST(AttributeCurrentValues, ReadTheLevelManagerTheProfileAndTheHub) {
    std::unique_ptr<eng::Sim> sim = progress_test::start();
    qs::LevelManager* levels = qs::LevelManager::InstanceIfExists();
    ASSERT_NE(levels, nullptr);
    // Stored indices count from zero and the reader adds one to each, so 0, 1, 2 becomes
    // D01_T02_F03. The constructor used in the tables above adds nothing.
    levels->SetLatestCompletedLevelData(0, 1, 2);
    EXPECT_EQ(CampaignProgress::CurrentProgress().TextValue(), "D01_T02_F03");

    qs::AnalyticsSubmitter::TotalMissionTimeSec() = 100;
    qs::AnalyticsSubmitter::TotalEndlessModeTimeSec() = 100;
    qs::LevelTimeComponent& timer = levels->LevelTime();
    timer.Init();
    timer.StartTimer();
    // The timer must be started and unpaused before Update for the 30.25 s to count. That value is
    // exact in binary, so the equality check below is sound and guards the sums that follow.
    timer.SetPauseTimeinLevel(false);
    timer.Update(30.25f);
    ASSERT_EQ(timer.ElapsedFloatTime(), 30.25f);
    // The last argument says whether the level is endless, which decides the total that receives
    // the running floor time. Here the mission total gets it, 100 + 30.25 = 130.25, written 130,
    // and the endless one stays at 100. Setting it to true below swaps the two.
    levels->SetLatestLevelData(0, 0, 0, false);
    EXPECT_EQ(CumulativeMissionTime::CurrentCumulativeTime().TextValue(), "130");
    EXPECT_EQ(CumulativeEndlessModeTime::CurrentCumulativeTime().TextValue(), "100");
    levels->SetLatestLevelData(0, 0, 0, true);
    EXPECT_EQ(CumulativeMissionTime::CurrentCumulativeTime().TextValue(), "100");
    EXPECT_EQ(CumulativeEndlessModeTime::CurrentCumulativeTime().TextValue(), "130");

    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    // The table holds total XP thresholds, and the level is one more than the number reached: 60
    // reaches all six, so the level is 7.
    player->playerXPState = std::make_shared<qs::profile::PlayerXPState>(
        std::make_shared<const std::vector<int>>(std::vector<int>{10, 20, 30, 40, 50, 60}));
    player->playerXPState->SetXPRaw(60);
    EXPECT_EQ(PlayerLevel::CurrentLevel().TextValue(), "7");

    qs::AnalyticsSubmitter::SessionID() = 7;
    EXPECT_EQ(SessionID::CurrentID().TextValue(), "7");
}

TEST(AttributeCurrentValues, WithoutALevelManagerOrProfileTheReadsFallBackAndCreateNothing) {
    register_game_types();
    eng::Sim sim;
    // With no manager the reader gives plain zeros, without the one it adds to stored indices, so
    // D00 cannot be mistaken for the first district position D01.
    EXPECT_EQ(CampaignProgress::CurrentProgress().TextValue(), "D00_T00_F00");
    qs::AnalyticsSubmitter::TotalMissionTimeSec() = 100;
    EXPECT_EQ(CumulativeMissionTime::CurrentCumulativeTime().TextValue(), "100");
    EXPECT_EQ(CumulativeEndlessModeTime::CurrentCumulativeTime().TextValue(), "0");
    // Asked after the reads above, so a reader that created a manager on demand would be caught
    // here.
    EXPECT_EQ(qs::LevelManager::InstanceIfExists(), nullptr);
    EXPECT_EQ(PlayerLevel::CurrentLevel().TextValue(), "0");
    // A negative figure passed in directly is written as it is, not clamped to zero.
    EXPECT_EQ(PlayerXP(-1).TextValue(), "-1");
}

TEST(AttributeCurrentValues, GameTimeAddsRealTimeSinceStartUp) {
    register_game_types();
    eng::Sim sim;
    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 100.0f;
    sim.clock().advance_real(20.5);
    // 120.5 goes to the even 120.
    EXPECT_EQ(CumulativeGameTime::CurrentCumulativeTime().TextValue(), "120");
    // The clock adds up to 21.5 s, so the sum is 121.5 and the half goes to the even 122. Together
    // with the 120 above, this tells half-to-even from rounding halves up or down.
    sim.clock().advance_real(1.0);
    EXPECT_EQ(CumulativeGameTime::CurrentCumulativeTime().TextValue(), "122");
}

TEST(AttributeCurrentValues, LocalCurrencyAndTimeFollowTheDevice) {
    register_game_types();
    struct Device {
        const char* locale;
        const char* symbol;
    };
    for (const Device& d : {Device{"de_DE.UTF-8", "€"}, Device{"en_GB.UTF-8", "£"}}) {
        SCOPED_TRACE(d.locale);
        // The locale is fixed when the simulation is built, so each device gets its own, gone at
        // the end of the pass before the next one starts.
        eng::Sim sim({.locale = d.locale});
        EXPECT_EQ(RealWorldCurrencyUsed::LocalCurrency().TextValue(), d.symbol);
        EXPECT_EQ(RealWorldCurrencyUsed::LocalCurrency().Id(), "local_currency");
    }
    // 20:45 UTC plus an offset of 3600 s is 21:45 local time, which drops to the half hour as
    // 21.30. Reading UTC by mistake would give 20.30.
    eng::Sim sim({.utc = eng::DateTime::from_ymdhms(2026, 1, 1, 20, 45, 0), .utc_offset = 3600});
    EXPECT_EQ(TimeOfDay::CurrentLocalTime().TextValue(), "21.30");
}

}  // namespace attribute_forms_test

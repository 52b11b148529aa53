#include "analytics/attributes/analytics_attributes.hpp"

#include <array>
#include <string_view>

#include "analytics/attributes/attribute_text.hpp"
#include "core/locale_manager.hpp"
#include "engine/world/engine.hpp"

namespace qs::AnalyticsAttributes {
namespace {

// The floor codes also key the remote tuning, which is read where no engine (and so no device
// culture) exists; the digits of a code are the same in every culture.
const eng::Culture& FloorCodeCulture() {
    return eng::Engine::current_or_null() ? LocaleManager::CurrentCulture() : eng::Culture::invariant();
}

// "D01_T03", the start of the campaign and floor codes.
std::string DistrictTowerCode(int32_t district, int32_t tower) {
    const eng::Culture& culture = FloorCodeCulture();
    return "D" + AttributeText::TwoDigit(district, culture) + "_T" + AttributeText::TwoDigit(tower, culture);
}

std::string CampaignFloorCode(int32_t district, int32_t tower, int32_t floor) {
    return DistrictTowerCode(district, tower) + "_F" + AttributeText::TwoDigit(floor, FloorCodeCulture());
}

}  // namespace

// ---- Identifiers built from a field ------------------------------------------------------------

std::string EnemyTypeId(EnemyTypeHit::EnemyType type, const char* suffix) {
    return AttributeText::EnumName(type) + suffix;
}

std::string EnemyTypeHit::Id() const { return EnemyTypeId(type_, "_hit"); }

std::string KickDirectionId(NumKicksExecuted::KickDirection direction, const char* suffix) {
    if (direction == NumKicksExecuted::KickDirection::All) return std::string("kicks") + suffix;
    return "kicks_" + AttributeText::EnumName(direction) + suffix;
}

std::string NumKicksExecuted::Id() const { return KickDirectionId(direction_, "_made"); }

std::string NumIncorrectSwipes::Id() const {
    // The eight directions in the swipe type's order; AnyRight, AnyLeft and anything undeclared
    // share the plain identifier.
    static constexpr std::array<std::string_view, 8> kLetters = {"R", "DR", "D", "DL", "L", "UL", "U", "UR"};
    const auto i = static_cast<int32_t>(direction_);
    if (i < 0 || i >= int32_t(kLetters.size())) return "bad_swipes";
    return "bad_swipes_" + std::string(kLetters[size_t(i)]);
}

std::string NumIncorrectTaps::Id() const {
    using Facing = TutorialStage::TutorialTapFacing;
    if (direction_ == Facing::Right) return "bad_taps_R";
    if (direction_ == Facing::Left) return "bad_taps_L";
    return "bad_taps";
}

std::string NumInfoClicks::Id() const { return "info_clicks_" + AttributeText::Integer(infoIndex_); }

std::string TattooPerkItem::Id() const { return "tattoo_perk_item_" + AttributeText::Integer(slot_); }

std::string PerkAppliesToGameMode::Id() const { return "perk_applies_to_game_mode_" + AttributeText::Integer(slot_); }

std::string TattooPerkTimeRemaining::Id() const {
    return "tattoo_perk_time_remaining_" + AttributeText::Integer(slot_);
}

// ---- Composite forms ---------------------------------------------------------------------------

std::optional<std::string> CampaignProgress::TextValue() const { return CampaignFloorCode(district_, tower_, floor_); }

std::optional<std::string> UserCampaignProgress::TextValue() const { return DistrictTowerCode(district_, tower_); }

std::optional<std::string> FloorId::TextValue() const {
    if (isEndless_) return "Endless";
    return CampaignFloorCode(district_, tower_, floor_);
}

std::optional<std::string> Conversion::TextValue() const {
    if (ukPriceSpent_ == 0.0f) return "Non-Payer";
    return AttributeText::General(ukPriceSpent_);
}

std::optional<std::string> FirstContactType::TextValue() const {
    if (contactAction_ == ActionType::Kick) return "kick_" + AttributeText::EnumName(kickDirection_);
    return AttributeText::EnumName(contactAction_);
}

std::optional<std::string> NewStyleGameMode::TextValue() const {
    return value_ == ::qs::Mode::Story ? "Story" : "Challenge";
}

std::optional<std::string> NonPayerPlayTime::TextValue() const {
    if (paid_) return "Converted";
    // Through whole milliseconds, as every play-time total is turned into a duration; a stored
    // NaN or a huge value is held rather than converted with undefined behaviour.
    const TimeSpan playTime = TimeSpanFromSeconds(double(playTimeSeconds_));
    constexpr double kHoursPerTick = 1.0 / 36'000'000'000.0;
    return AttributeText::General(double(playTime.count()) * kHoursPerTick);
}

std::optional<std::string> SlotWinCombination::TextValue() const {
    return AttributeText::Integer(reelA_) + " " + AttributeText::Integer(reelB_) + " " + AttributeText::Integer(reelC_);
}

SocialNetworks::SocialNetworks(bool facebook, bool twitter) : AnalyticsAttribute("social_networks") {
    if (facebook) socialNetworkTypes_.emplace_back("Facebook");
    if (twitter) socialNetworkTypes_.emplace_back("_Twitter");
}

std::optional<std::string> SocialNetworks::TextValue() const { return AttributeText::JsonArray(socialNetworkTypes_); }

std::optional<std::string> TimeOfDay::TextValue() const {
    return AttributeText::Integer(hours_) + (minutes_ >= 30 ? ".30" : ".00");
}

}  // namespace qs::AnalyticsAttributes

namespace qs::AnalyticsEventNames {

std::string FloorPostfix::TextValue() const {
    return "_D" + AttributeText::TwoDigit(district_, AnalyticsAttributes::FloorCodeCulture()) + "_T" +
           AttributeText::TwoDigit(tower_, AnalyticsAttributes::FloorCodeCulture());
}

}  // namespace qs::AnalyticsEventNames

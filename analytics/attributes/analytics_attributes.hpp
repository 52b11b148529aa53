#pragma once
// The analytics attribute family: every attribute an analytics event carries, as a value type
// with its identifier, its fields in constructor order and its text. The fixed-identifier types
// come from the lists of analytics_attribute_list.hpp; the types whose identifier is built from a
// field, that nest an enumeration, write a composite text or read the game's current state are
// declared below. The names are the analytics contract's and mostly generic, so they stay out of
// qs:: itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/attributes/analytics_attribute_list.hpp"
#include "analytics/attributes/attribute_kinds.hpp"
#include "analytics/attributes/enemy_type_hit.hpp"
#include "analytics/attributes/first_contact_type.hpp"
#include "analytics/attributes/floor_id.hpp"
#include "analytics/attributes/num_kicks_executed.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "catalogue/records.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "frontend/frontend_send_analytics_event.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/level_types.hpp"
#include "store/iap_item.hpp"

namespace qs::AnalyticsAttributes {

#define QS_ANALYTICS_SKIP(Type)

#define QS_ANALYTICS_INTEGER(Type, id, Field)                         \
    class Type : public IntegerAttribute {                            \
    public:                                                           \
        explicit Type(int32_t value) : IntegerAttribute(id, value) {} \
        int32_t Field() const { return IntegerAttribute::Value(); }   \
    };
QS_ANALYTICS_INTEGER_ATTRIBUTES(QS_ANALYTICS_INTEGER, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_INTEGER

#define QS_ANALYTICS_TEXT(Type, id, Field)                                                       \
    class Type : public TextAttribute {                                                          \
    public:                                                                                      \
        explicit Type(std::optional<std::string> value) : TextAttribute(id, std::move(value)) {} \
        const std::optional<std::string>& Field() const { return TextAttribute::Value(); }       \
    };
QS_ANALYTICS_TEXT_ATTRIBUTES(QS_ANALYTICS_TEXT, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_TEXT

#define QS_ANALYTICS_FLAG(Type, id, Field)                      \
    class Type : public FlagAttribute {                         \
    public:                                                     \
        explicit Type(bool value) : FlagAttribute(id, value) {} \
        bool Field() const { return FlagAttribute::Value(); }   \
    };
QS_ANALYTICS_FLAG_ATTRIBUTES(QS_ANALYTICS_FLAG, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_FLAG

#define QS_ANALYTICS_ENUMERATION(Type, id, Field, E)                \
    class Type : public EnumNameAttribute<E> {                      \
    public:                                                         \
        explicit Type(E value) : EnumNameAttribute<E>(id, value) {} \
        E Field() const { return EnumNameAttribute<E>::Value(); }   \
    };
QS_ANALYTICS_ENUMERATION_ATTRIBUTES(QS_ANALYTICS_ENUMERATION, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_ENUMERATION

#define QS_ANALYTICS_TEXT_LIST(Type, id, Field)                                                                     \
    class Type : public TextListAttribute {                                                                         \
    public:                                                                                                         \
        explicit Type(std::vector<std::optional<std::string>> values) : TextListAttribute(id, std::move(values)) {} \
        const std::vector<std::optional<std::string>>& Field() const { return TextListAttribute::Value(); }         \
    };
QS_ANALYTICS_TEXT_LIST_ATTRIBUTES(QS_ANALYTICS_TEXT_LIST, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_TEXT_LIST

#define QS_ANALYTICS_DURATION(Type, id, Field, Kind)       \
    class Type : public Kind {                             \
    public:                                                \
        explicit Type(TimeSpan value) : Kind(id, value) {} \
        TimeSpan Field() const { return Kind::Value(); }   \
    };
#define QS_ANALYTICS_WHOLE_SECONDS(Type, id, Field) QS_ANALYTICS_DURATION(Type, id, Field, WholeSecondsAttribute)
#define QS_ANALYTICS_TENTHS_OF_SECONDS(Type, id, Field) QS_ANALYTICS_DURATION(Type, id, Field, TenthsOfSecondsAttribute)
#define QS_ANALYTICS_SECONDS(Type, id, Field) QS_ANALYTICS_DURATION(Type, id, Field, SecondsAttribute)
QS_ANALYTICS_WHOLE_SECONDS_ATTRIBUTES(QS_ANALYTICS_WHOLE_SECONDS, QS_ANALYTICS_SKIP)
QS_ANALYTICS_TENTHS_OF_SECONDS_ATTRIBUTES(QS_ANALYTICS_TENTHS_OF_SECONDS, QS_ANALYTICS_SKIP)
QS_ANALYTICS_SECONDS_ATTRIBUTES(QS_ANALYTICS_SECONDS, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_WHOLE_SECONDS
#undef QS_ANALYTICS_TENTHS_OF_SECONDS
#undef QS_ANALYTICS_SECONDS
#undef QS_ANALYTICS_DURATION

#define QS_ANALYTICS_DECIMAL(Type, id, Field, T, Kind) \
    class Type : public Kind<T> {                      \
    public:                                            \
        explicit Type(T value) : Kind<T>(id, value) {} \
        T Field() const { return Kind<T>::Value(); }   \
    };
#define QS_ANALYTICS_INVARIANT_DECIMAL(Type, id, Field, T) \
    QS_ANALYTICS_DECIMAL(Type, id, Field, T, InvariantDecimalAttribute)
#define QS_ANALYTICS_LOCAL_DECIMAL(Type, id, Field, T) QS_ANALYTICS_DECIMAL(Type, id, Field, T, LocalDecimalAttribute)
QS_ANALYTICS_INVARIANT_DECIMAL_ATTRIBUTES(QS_ANALYTICS_INVARIANT_DECIMAL, QS_ANALYTICS_SKIP)
QS_ANALYTICS_LOCAL_DECIMAL_ATTRIBUTES(QS_ANALYTICS_LOCAL_DECIMAL, QS_ANALYTICS_SKIP)
#undef QS_ANALYTICS_INVARIANT_DECIMAL
#undef QS_ANALYTICS_LOCAL_DECIMAL
#undef QS_ANALYTICS_DECIMAL
#undef QS_ANALYTICS_SKIP

// ---- Integer: identifiers built from a field ---------------------------------------------------

// An enemy type's count: the identifier is the type's name and a suffix.
#define QS_ANALYTICS_ENEMY_TYPE_COUNT(Name, suffix)                                                     \
    class Name : public IntegerAttribute {                                                              \
    public:                                                                                             \
        Name(EnemyTypeHit::EnemyType type, int32_t value) : IntegerAttribute("", value), type_(type) {} \
        EnemyTypeHit::EnemyType Type() const { return type_; }                                          \
        std::string Id() const override { return EnemyTypeId(type_, suffix); }                          \
                                                                                                        \
    private:                                                                                            \
        EnemyTypeHit::EnemyType type_;                                                                  \
    };
QS_ANALYTICS_ENEMY_TYPE_COUNT(EnemyActualDamageCaused, "_actual_damage")
QS_ANALYTICS_ENEMY_TYPE_COUNT(EnemyActualRangedDamageCaused, "_actual_ranged_damage")
QS_ANALYTICS_ENEMY_TYPE_COUNT(EnemyDamageCaused, "_damage")
QS_ANALYTICS_ENEMY_TYPE_COUNT(EnemyTypeKilled, "_killed")
#undef QS_ANALYTICS_ENEMY_TYPE_COUNT

// A kick count: "kicks_", the direction's name and a suffix, or "kicks" and the suffix for All.
#define QS_ANALYTICS_KICK_COUNT(Type, suffix)                                           \
    class Type : public IntegerAttribute {                                              \
    public:                                                                             \
        Type(int32_t value, NumKicksExecuted::KickDirection direction)                  \
            : IntegerAttribute("", value), direction_(direction) {}                     \
        NumKicksExecuted::KickDirection Direction() const { return direction_; }        \
        std::string Id() const override { return KickDirectionId(direction_, suffix); } \
                                                                                        \
    private:                                                                            \
        NumKicksExecuted::KickDirection direction_;                                     \
    };
QS_ANALYTICS_KICK_COUNT(KicksDamage, "_damage")
QS_ANALYTICS_KICK_COUNT(NumKicksContacted, "_hit")
#undef QS_ANALYTICS_KICK_COUNT

// "bad_swipes_" and the direction's letters ("bad_swipes_DR"); "bad_swipes" for AnyRight and
// AnyLeft.
class NumIncorrectSwipes : public IntegerAttribute {
public:
    NumIncorrectSwipes(int32_t value, TutorialStage::TutorialSwipeType direction)
        : IntegerAttribute("", value), direction_(direction) {}
    TutorialStage::TutorialSwipeType Direction() const { return direction_; }
    std::string Id() const override;

private:
    TutorialStage::TutorialSwipeType direction_;
};

// "bad_taps_R", "bad_taps_L", and "bad_taps" for every other facing.
class NumIncorrectTaps : public IntegerAttribute {
public:
    NumIncorrectTaps(int32_t value, TutorialStage::TutorialTapFacing direction)
        : IntegerAttribute("", value), direction_(direction) {}
    TutorialStage::TutorialTapFacing Direction() const { return direction_; }
    std::string Id() const override;

private:
    TutorialStage::TutorialTapFacing direction_;
};

// "info_clicks_" and the button's number.
class NumInfoClicks : public IntegerAttribute {
public:
    NumInfoClicks(int32_t value, int32_t infoIndex) : IntegerAttribute("", value), infoIndex_(infoIndex) {}
    int32_t InfoIndex() const { return infoIndex_; }
    std::string Id() const override;

private:
    int32_t infoIndex_;
};

// ---- Integer: read from the current state ------------------------------------------------------

class PlayerLevel : public IntegerAttribute {
public:
    explicit PlayerLevel(int32_t value) : IntegerAttribute("player_level", value) {}
    // The profile's experience level; 0 without a profile.
    static PlayerLevel CurrentLevel();
};

class SessionID : public IntegerAttribute {
public:
    explicit SessionID(int32_t value) : IntegerAttribute("session_id", value) {}
    // The hub's session number.
    static SessionID CurrentID();
};

// ---- Text --------------------------------------------------------------------------------------

class RealWorldCurrencyUsed : public TextAttribute {
public:
    explicit RealWorldCurrencyUsed(std::optional<std::string> value)
        : TextAttribute("local_currency", std::move(value)) {}
    // The currency symbol of the device's region.
    static RealWorldCurrencyUsed LocalCurrency();
};

// Identifiers "tattoo_perk_item_", "perk_applies_to_game_mode_" and "tattoo_perk_time_remaining_"
// followed by the slot's number.
class TattooPerkItem : public TextAttribute {
public:
    TattooPerkItem(std::optional<std::string> value, int32_t slot) : TextAttribute("", std::move(value)), slot_(slot) {}
    int32_t Slot() const { return slot_; }
    std::string Id() const override;

private:
    int32_t slot_;
};

// ---- Flag --------------------------------------------------------------------------------------

class PerkAppliesToGameMode : public FlagAttribute {
public:
    PerkAppliesToGameMode(bool value, int32_t slot) : FlagAttribute("", value), slot_(slot) {}
    int32_t Slot() const { return slot_; }
    std::string Id() const override;

private:
    int32_t slot_;
};

// ---- Enumeration name --------------------------------------------------------------------------

// The family's own enumerations are named through the types that write them
// (CurrencyUsed::CurrencyType); a base names its enumeration before the type's body opens, so
// they are declared here first.
namespace NestedEnumerations {
enum class CurrencyUsedCurrencyType : int { Gold = 0, Cash = 1 };
enum class FacebookGenderEFacebookGender : int { Unknown = 0, Male = 1, Female = 2 };
enum class GameModeMode : int { Tower = 0, Endless = 1 };
enum class RecommendationItemTypeRecommendationType : int {
    Weapon = 0,
    Attachment = 1,
    AttackDojoItem = 2,
    DefenseDojoItem = 3,
    Vest = 4
};
}  // namespace NestedEnumerations

class CurrencyUsed : public EnumNameAttribute<NestedEnumerations::CurrencyUsedCurrencyType> {
public:
    using CurrencyType = NestedEnumerations::CurrencyUsedCurrencyType;
    explicit CurrencyUsed(CurrencyType value) : EnumNameAttribute("currency_type_used", value) {}
};

class FacebookGender : public EnumNameAttribute<NestedEnumerations::FacebookGenderEFacebookGender> {
public:
    using EFacebookGender = NestedEnumerations::FacebookGenderEFacebookGender;
    explicit FacebookGender(EFacebookGender gender) : EnumNameAttribute("facebook_gender", gender) {}
    EFacebookGender Gender() const { return Value(); }
    // The value names are also the stored text, which is read before any type is registered.
    static std::string_view Name(EFacebookGender value) {
        switch (value) {
            case EFacebookGender::Male: return "Male";
            case EFacebookGender::Female: return "Female";
            default: return "Unknown";
        }
    }
    // The value whose name is exactly `text`; none for any other text.
    static std::optional<EFacebookGender> FromName(std::string_view text) {
        if (text == "Unknown") return EFacebookGender::Unknown;
        if (text == "Male") return EFacebookGender::Male;
        if (text == "Female") return EFacebookGender::Female;
        return std::nullopt;
    }
};

class GameMode : public EnumNameAttribute<NestedEnumerations::GameModeMode> {
public:
    using Mode = NestedEnumerations::GameModeMode;
    explicit GameMode(Mode value) : EnumNameAttribute("game_mode", value) {}
};

// The purchase reports named the origins before the family existed; this is the same
// enumeration.
class PurchaseOriginType : public EnumNameAttribute<::qs::OriginType> {
public:
    using OriginType = ::qs::OriginType;
    explicit PurchaseOriginType(OriginType value) : EnumNameAttribute("purchase_origin_type", value) {}
};

class RecommendationItemType : public EnumNameAttribute<NestedEnumerations::RecommendationItemTypeRecommendationType> {
public:
    using RecommendationType = NestedEnumerations::RecommendationItemTypeRecommendationType;
    explicit RecommendationItemType(RecommendationType value) : EnumNameAttribute("recommendation_item_type", value) {}
};

// ---- Whole seconds -----------------------------------------------------------------------------

// The play-time totals: the hub's stored seconds plus the time not yet stored, added as 32-bit
// floats.
class CumulativeEndlessModeTime : public WholeSecondsAttribute {
public:
    explicit CumulativeEndlessModeTime(TimeSpan value) : WholeSecondsAttribute("cumulative_endlessmode_time", value) {}
    // The stored endless total, with the floor timer's elapsed time during an endless level.
    static CumulativeEndlessModeTime CurrentCumulativeTime();
};

class CumulativeGameTime : public WholeSecondsAttribute {
public:
    explicit CumulativeGameTime(TimeSpan value) : WholeSecondsAttribute("cumulative_game_time", value) {}
    // The stored total of earlier runs and the real time since start-up.
    static CumulativeGameTime CurrentCumulativeTime();
};

class CumulativeMissionTime : public WholeSecondsAttribute {
public:
    explicit CumulativeMissionTime(TimeSpan value) : WholeSecondsAttribute("cumulative_mission_time", value) {}
    // The stored campaign total, with the floor timer's elapsed time during a campaign level.
    static CumulativeMissionTime CurrentCumulativeTime();
};

class TattooPerkTimeRemaining : public WholeSecondsAttribute {
public:
    TattooPerkTimeRemaining(TimeSpan value, int32_t slot) : WholeSecondsAttribute("", value), slot_(slot) {}
    int32_t Slot() const { return slot_; }
    std::string Id() const override;

private:
    int32_t slot_;
};

// ---- Composite forms ---------------------------------------------------------------------------

// "D01_T03_F10": the numbers two-digit.
class CampaignProgress : public AnalyticsAttribute {
public:
    CampaignProgress(int32_t district, int32_t tower, int32_t floor)
        : AnalyticsAttribute("campaign_progress"), district_(district), tower_(tower), floor_(floor) {}
    int32_t District() const { return district_; }
    int32_t Tower() const { return tower_; }
    int32_t Floor() const { return floor_; }
    std::optional<std::string> TextValue() const override;
    // The latest completed campaign floor counted from 1; without a level manager or its record,
    // the unset record (-1, -1, -1) plus one. Never creates a level manager.
    static CampaignProgress CurrentProgress();

private:
    int32_t district_, tower_, floor_;
};

// "D01_T03".
class UserCampaignProgress : public AnalyticsAttribute {
public:
    UserCampaignProgress(int32_t district, int32_t tower)
        : AnalyticsAttribute("campaign_progress"), district_(district), tower_(tower) {}
    int32_t District() const { return district_; }
    int32_t Tower() const { return tower_; }
    std::optional<std::string> TextValue() const override;

private:
    int32_t district_, tower_;
};

// "Non-Payer" for exactly 0; otherwise the float in the current culture ("4,99" in de-DE).
class Conversion : public AnalyticsAttribute {
public:
    explicit Conversion(float ukPriceSpent) : AnalyticsAttribute("conversion"), ukPriceSpent_(ukPriceSpent) {}
    float UKPriceSpent() const { return ukPriceSpent_; }
    std::optional<std::string> TextValue() const override;

private:
    float ukPriceSpent_;
};

// "Story", or "Challenge" for every other mode.
class NewStyleGameMode : public AnalyticsAttribute {
public:
    explicit NewStyleGameMode(::qs::Mode value) : AnalyticsAttribute("game_mode"), value_(value) {}
    ::qs::Mode Value() const { return value_; }
    std::optional<std::string> TextValue() const override;

private:
    ::qs::Mode value_;
};

// "Converted" once paid; otherwise the play time in hours, current culture ("1.5" for 5400 s).
class NonPayerPlayTime : public AnalyticsAttribute {
public:
    NonPayerPlayTime(float playTimeSeconds, bool paid)
        : AnalyticsAttribute("engaged_non_payer"), playTimeSeconds_(playTimeSeconds), paid_(paid) {}
    float PlayTimeSeconds() const { return playTimeSeconds_; }
    bool Paid() const { return paid_; }
    std::optional<std::string> TextValue() const override;

private:
    float playTimeSeconds_;
    bool paid_;
};

// "3 3 7".
class SlotWinCombination : public AnalyticsAttribute {
public:
    SlotWinCombination(int32_t reelA, int32_t reelB, int32_t reelC)
        : AnalyticsAttribute("slot_win_combination"), reelA_(reelA), reelB_(reelB), reelC_(reelC) {}
    int32_t ReelA() const { return reelA_; }
    int32_t ReelB() const { return reelB_; }
    int32_t ReelC() const { return reelC_; }
    std::optional<std::string> TextValue() const override;

private:
    int32_t reelA_, reelB_, reelC_;
};

// The networks logged in to, as a JSON array: "Facebook", then "_Twitter".
class SocialNetworks : public AnalyticsAttribute {
public:
    SocialNetworks(bool facebook, bool twitter);
    const std::vector<std::string>& SocialNetworkTypes() const { return socialNetworkTypes_; }
    std::optional<std::string> TextValue() const override;

private:
    std::vector<std::string> socialNetworkTypes_;
};

// The hour, then ".30" or ".00" by the half hour: "9.30", "14.00".
class TimeOfDay : public AnalyticsAttribute {
public:
    TimeOfDay(int32_t hours, int32_t minutes) : AnalyticsAttribute("time_of_day"), hours_(hours), minutes_(minutes) {}
    int32_t Hours() const { return hours_; }
    int32_t Minutes() const { return minutes_; }
    std::optional<std::string> TextValue() const override;
    // The device's local clock now.
    static TimeOfDay CurrentLocalTime();

private:
    int32_t hours_, minutes_;
};

}  // namespace qs::AnalyticsAttributes

namespace qs::AnalyticsEventNames {

// "_D01_T03", appended to the names of the floor events.
class FloorPostfix : public IAnalyticsEventName {
public:
    FloorPostfix(int32_t district, int32_t tower) : district_(district), tower_(tower) {}
    int32_t District() const { return district_; }
    int32_t Tower() const { return tower_; }
    std::string TextValue() const override;

private:
    int32_t district_, tower_;
};

}  // namespace qs::AnalyticsEventNames

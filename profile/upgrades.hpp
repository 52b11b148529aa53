#pragma once
// Upgrade records ("buffs" to the player): the lasting effects that consumables, perks and
// tattoo perks give, their save texts, and the translation between catalogue consumables and
// upgrades. The profile names each of these as a nested type (CustomisationPlayer::
// MultiplierUpgrade and so on).
//
// Upgrades and their holders are shared: the loadout, the perk lists and the tattoo slots hold
// the same objects, and "that upgrade" always means the same pointer.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/time/wall_clock.hpp"

namespace qs {
class CustomisationMgr;
}

namespace qs::profile {

using catalogue::ConsumableGroup;
using catalogue::ConsumableType;
using catalogue::ConsumedEffect;

enum class MultiplierToWhat : int {
    AttackPower = 0,
    Defence = 1,
    XP = 2,
    Cash = 3,
    TattooCash = 4,
    ComboScore = 5,
    Health = 6,
    Durability = 7,
    StarRequirement = 8,
    PunchPower = 9,
    KickPower = 10,
    CashBagDropRate = 11,
    CashBagContents = 12,
    VendingPrices = 13,
    ThugPower = 14,
};

enum class ModifierToWhat : int {
    ExtraLevelTime = 0,
    WeaponTargetCount = 1,
    Multiplier = 2,
    RevivePrice = 3,
    EndlessStart = 4,
    Cash = 5,
    AmmoPool = 6,
    WeaponReload = 7,
};

// Names as the save texts write them; reading ignores letter case and knows names only.
std::string_view MultiplierToWhatName(MultiplierToWhat value);
std::string_view ModifierToWhatName(ModifierToWhat value);
bool ParseMultiplierToWhat(std::string_view name, MultiplierToWhat& out);
bool ParseModifierToWhat(std::string_view name, ModifierToWhat& out);

class BaseUpgrade;

// The operations every perk kind answers, in this order.
class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    // rhs is the same perk (null: false).
    virtual bool IsTheSameAs(const IUpgrade* rhs) const = 0;
    // This supersedes rhs: same kind and target, larger value.
    virtual bool IsUpgradeTo(const IUpgrade* rhs) const = 0;
    virtual std::string GetHudIconName() const = 0;
    // New style: the catalogue tag for catalogue-backed kinds.
    virtual std::string GetSaveStr() const = 0;
    virtual std::string GetOldStyleSaveStr() const = 0;
    // Fills the object from an old-style text split at "^" (item 0 the kind word). False when
    // an item is missing or does not read; the object must then be dropped.
    virtual bool Load(std::span<const std::string> saveData) = 0;
    virtual bool IsDisplayedOnBuffView() const = 0;
    virtual bool IsSaved() const = 0;
    virtual std::string GetUniqueTag() const = 0;
};

class UpgradeBase {
public:
    // The level kinds an upgrade serves. Not the catalogue's ConsumableType::Mode, whose
    // numbers differ; the two are never converted by number.
    enum class Mode : int { Both = 0, Tower = 1, Endless = 2 };

    Mode ModeAvailable = Mode::Both;
    bool IsEndlessOnly = false;
    std::string uniqueID;  // the catalogue tag of the source consumable
    std::string hudIconName;

    virtual ~UpgradeBase() = default;

    // A new object for "Multiplier", "AmmoBox", "Health", "Modifier" or "WeaponCooldown"; none
    // for any other word.
    static std::shared_ptr<BaseUpgrade> Create(std::string_view buffName);
    // An old-style text: the kind word, then the kind's items. None when the word is unknown or
    // the items do not read.
    static std::shared_ptr<BaseUpgrade> ParseUpgrade(std::string_view saveStr);
    // A new-style text: rebuilt from the current catalogue by the tag in its first item; the
    // rest of the text is not read. None when there is no catalogue or no such consumable.
    static std::shared_ptr<BaseUpgrade> ParseUpgradeWithUID(std::string_view saveStr);
    static std::shared_ptr<BaseUpgrade> ParseUpgradeWithUID(std::string_view saveStr,
                                                            const CustomisationMgr* catalogue);
};

class BaseUpgrade : public UpgradeBase, public IUpgrade {
public:
    bool IsTheSameAs(const IUpgrade* rhs) const override = 0;
    bool IsUpgradeTo(const IUpgrade* rhs) const override = 0;
    std::string GetHudIconName() const override = 0;
    std::string GetSaveStr() const override = 0;
    std::string GetOldStyleSaveStr() const override = 0;
    bool Load(std::span<const std::string> saveData) override = 0;
    bool IsDisplayedOnBuffView() const override = 0;
    bool IsSaved() const override = 0;
    std::string GetUniqueTag() const override = 0;
};

class MultiplierUpgrade final : public BaseUpgrade {
public:
    MultiplierToWhat toWhat = MultiplierToWhat::AttackPower;
    float multiplier = 1;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    bool IsUpgradeTo(const IUpgrade* rhs) const override;
    std::string GetHudIconName() const override { return hudIconName; }
    std::string GetSaveStr() const override { return uniqueID; }
    std::string GetOldStyleSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
    bool IsDisplayedOnBuffView() const override { return true; }
    bool IsSaved() const override { return true; }
    std::string GetUniqueTag() const override { return uniqueID; }

    // The tag of the first catalogue consumable of this effect and exactly this value; "" when
    // none (or no catalogue).
    std::string Translate() const;
    std::string Translate(const CustomisationMgr* catalogue) const;
};

class ModifierUpgrade final : public BaseUpgrade {
public:
    ModifierToWhat toWhat = ModifierToWhat::ExtraLevelTime;
    int modifier = 1;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    bool IsUpgradeTo(const IUpgrade* rhs) const override;
    std::string GetHudIconName() const override { return hudIconName; }
    std::string GetSaveStr() const override { return uniqueID; }
    std::string GetOldStyleSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
    bool IsDisplayedOnBuffView() const override { return toWhat != ModifierToWhat::EndlessStart; }
    bool IsSaved() const override { return true; }
    std::string GetUniqueTag() const override { return uniqueID; }

    std::string Translate() const;
    std::string Translate(const CustomisationMgr* catalogue) const;
};

class TriggerableUpgrade final : public BaseUpgrade {
public:
    std::shared_ptr<BaseUpgrade> upgradeToTrigger;
    float minuteTimeout = 0;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    bool IsUpgradeTo(const IUpgrade*) const override { return false; }
    std::string GetHudIconName() const override { return hudIconName; }
    std::string GetSaveStr() const override { return uniqueID; }
    std::string GetOldStyleSaveStr() const override { return {}; }
    bool Load(std::span<const std::string>) override { return true; }
    bool IsDisplayedOnBuffView() const override { return false; }
    bool IsSaved() const override { return true; }
    std::string GetUniqueTag() const override { return uniqueID; }

    std::string Translate() const { return {}; }
};

class WeaponCooldownUpgrade final : public BaseUpgrade {
public:
    std::string weaponName;
    int timeReduction = 0;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    bool IsUpgradeTo(const IUpgrade*) const override { return false; }
    std::string GetHudIconName() const override { return hudIconName; }
    std::string GetSaveStr() const override;
    std::string GetOldStyleSaveStr() const override { return GetSaveStr(); }
    bool Load(std::span<const std::string> saveData) override;
    bool IsDisplayedOnBuffView() const override { return true; }
    bool IsSaved() const override { return true; }
    std::string GetUniqueTag() const override { return uniqueID; }
};

// The kinds below are used up on the spot: never an upgrade of another, never shown among the
// buffs and never saved.
class UsedOnTheSpotUpgrade : public BaseUpgrade {
public:
    bool IsUpgradeTo(const IUpgrade*) const override { return false; }
    std::string GetHudIconName() const override { return hudIconName; }
    std::string GetOldStyleSaveStr() const override { return GetSaveStr(); }
    bool IsDisplayedOnBuffView() const override { return false; }
    bool IsSaved() const override { return false; }
    std::string GetUniqueTag() const override { return {}; }
};

class AmmoBox final : public UsedOnTheSpotUpgrade {
public:
    std::string weaponName;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    std::string GetSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
};

class HealthUpgrade final : public UsedOnTheSpotUpgrade {
public:
    int healthPoints = 0;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    std::string GetSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
};

class ShieldRefillUpgrade final : public UsedOnTheSpotUpgrade {
public:
    int amount = 0;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    std::string GetSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
};

class StaminaUpgrade final : public UsedOnTheSpotUpgrade {
public:
    int staminaPoints = 0;

    bool IsTheSameAs(const IUpgrade* rhs) const override;
    std::string GetSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
};

class WeaponChangeUpgrade final : public UsedOnTheSpotUpgrade {
public:
    bool IsTheSameAs(const IUpgrade* rhs) const override;
    std::string GetSaveStr() const override;
    bool Load(std::span<const std::string> saveData) override;
};

// ---------------------------------------------------------------------------------------------
// Holders: how long an upgrade lasts.

class Upgrade {
public:
    virtual ~Upgrade() = default;
    std::shared_ptr<BaseUpgrade> upgrade;
};

class TemporaryUpgrade : public Upgrade {
public:
    enum class LimitedBy : int { Floors = 0, Uses = 1, Waves = 2 };
    LimitedBy howLimited = LimitedBy::Floors;
    int numOfLimit = 0;     // what is left
    int originalLimit = 0;  // the amount last bought
};

std::string_view LimitedByName(TemporaryUpgrade::LimitedBy value);

// The running triggered invincibility; never saved.
class CountdownUpgrade : public TemporaryUpgrade {
public:
    float originalSeconds = 0;
    float secondsRemaining = 0;

    // Takes off this frame's scaled time step.
    void ReduceCountdown();
    void ReduceCountdown(float step) { secondsRemaining -= step; }
    bool IsComplete() const { return secondsRemaining <= 0; }
};

// A perk that lasts until a UTC moment.
class TimeBasedUpgrade : public Upgrade {
public:
    eng::DateTime expireTime;                    // UTC
    float originalMinutes = 0;                   // minutes bought last
    std::shared_ptr<ConsumableType> actualType;  // set only by Init

    // Finds the catalogue type of the held upgrade, when a catalogue exists.
    void Init();
    void Init(const CustomisationMgr* catalogue);

    std::string Sprite() const;
    std::string LocalizationKey() const;

    // Components of the time left (negative once expired).
    int RemainingTimeDays() const;
    int RemainingTimeHours() const;
    int RemainingTimeMinutes() const;
    int RemainingTimeSeconds() const;
    // Components of the catalogue lifetime; 0 without a type.
    int TotalTimeDays() const;
    int TotalTimeHours() const;
    int TotalTimeMinutes() const;
    int TotalTimeSeconds() const;
    // Time left over the whole lifetime; 0 without a type or with a lifetime of 0 or less.
    float TimeRemainingFill() const;

    bool IsEndless() const;
    bool IsTower() const;
};

// Matches every holder of one perk.
class IsTheUpgrade {
public:
    explicit IsTheUpgrade(std::shared_ptr<IUpgrade> anUpgrade) : theUpgrade(std::move(anUpgrade)) {}
    std::shared_ptr<IUpgrade> theUpgrade;

    bool PredicateTemporary(const TemporaryUpgrade* rhs) const;
    bool PredicateTimeBased(const TimeBasedUpgrade* rhs) const;
};

// ---------------------------------------------------------------------------------------------
// Catalogue consumables and upgrades. The profile offers these as its own operations.

// A new upgrade for a consumable of that group effect; none for an effect outside 0..32 or no
// consumable.
std::shared_ptr<BaseUpgrade> Translate(ConsumedEffect groupEffect, const ConsumableType* originalType);
ConsumedEffect TranslateGroupFromEffect(const IUpgrade* upgrade);
float GetUpgradeModifier(ConsumedEffect groupEffect, const ConsumableType* originalType);

}  // namespace qs::profile

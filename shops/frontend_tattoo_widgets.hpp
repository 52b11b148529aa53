#pragma once
// The tattoo strip of the gear page: the panel of the centred tattoo with its perk slots and their
// count-downs, and the list of perks the tattoo shop sells. The page's state machines set the
// indices (`SlotIndex`, `PerkIndex`, `DefaultPerkIndex`) and read the rest as properties.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "profile/owned_items.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class FrontendGearMediator;
class TattooPerkPurchaseButton;

// A span of time as the tattoo page shows it. Expiry dates come from the saved profile, so every
// part saturates at the int range instead of overflowing.
struct TattooSpan {
    int64_t ticks = 0;

    static TattooSpan OfMinutes(float minutes);
    static TattooSpan Between(const eng::DateTime& later, const eng::DateTime& earlier);

    int Days() const;
    int HoursComponent() const;
    int Minutes() const;
    int Seconds() const;
    int WholeHours() const;    // truncated toward zero
    int WholeSeconds() const;  // truncated toward zero
    double TotalSeconds() const;
    // "hh:mm:ss" with whole total hours, so a day reads 24:00:00.
    std::string Text() const;
};

// The tattoo the page shows and, when the player owns it, its owned record with the perk slots.
class Tattoo : public eng::Behaviour {
public:
    std::shared_ptr<catalogue::GearItem> tattooItem;
    std::shared_ptr<profile::OwnedTattooItem> owningTattoo;
    int defaultPerkIndex = 0;

    // The catalogue tattoo of that tag and the profile's record of it; none when not found.
    void SetTattooItem(std::string_view tattooID);
    bool IsOwned() const { return owningTattoo != nullptr; }
    int Slots() const;
    int PerkCount() const;
    bool HasPerkEquipped(std::string_view perkId) const;
    // None when not owned or outside the slots.
    std::shared_ptr<profile::TimeBasedUpgrade> GetUpgradeForSlot(int index) const;
    // The default perk at defaultPerkIndex; empty texts when the index or its tag is unknown.
    std::string DefaultPerkName() const;
    std::string DefaultPerkSprite() const;
    std::string DefaultPerkTime() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<Tattoo>& b);

private:
    std::shared_ptr<catalogue::ConsumableType> DefaultPerk() const;
};

// The count-down of one slot, once a second on a named repeating timer.
class TattooTimeRemaining : public eng::Behaviour {
public:
    static constexpr const char* UpdateMethod = "UpdateTimerString";
    static constexpr const char* ExpiredEvent = "TimerBecameZero";

    std::shared_ptr<profile::TimeBasedUpgrade> owningUpgrade;
    eng::ui::Label* label = nullptr;
    std::string timerString;
    eng::Ref<eng::fsm::Fsm> fsm;

    // Restarts the updates for that upgrade; none stops them.
    void SetOwningUpgrade(std::shared_ptr<profile::TimeBasedUpgrade> upgrade);
    void UpdateTimerString();
    const std::string& TimerString() const { return timerString; }
    // Whole seconds until expiry (negative once expired); 0 without an upgrade.
    int TimerSeconds() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<TattooTimeRemaining>& b);
};

// One perk slot of the shown tattoo.
class TattooSlot : public eng::Behaviour {
public:
    std::shared_ptr<profile::TimeBasedUpgrade> upgradeInSlot;
    int slotIndex = 0;
    eng::Ref<Tattoo> OwningTattoo;
    eng::Ref<TattooTimeRemaining> timeRemainingLabel;

    void SetSlotIndex(int index);
    void SetOwningUpgrade(std::shared_ptr<profile::TimeBasedUpgrade> upgrade);
    bool IsEmpty() const { return upgradeInSlot == nullptr; }
    std::string Sprite() const;
    std::string LocalizationKey() const;
    // Of the time left; 0 without an upgrade.
    TattooSpan Remaining() const;
    // Of the perk's lifetime; 0 without an upgrade or type.
    TattooSpan Total() const;
    float TimeRemainingFill() const;
    bool IsEndless() const;
    bool IsTower() const;

    static void describe(eng::TypeBuilder<TattooSlot>& b);
};

// One perk offer: the n-th perk of the tattoo shop's order.
class TattooPerk : public eng::Behaviour {
public:
    using ConsumableGroup = catalogue::ConsumableGroup;
    using ConsumableType = catalogue::ConsumableType;

    std::shared_ptr<ConsumableType> internalType;
    int perkIndex = 0;
    std::string currentTattoo;
    int selectedSlot = 0;
    eng::Ref<TattooPerkPurchaseButton> purchaseButton;

    void SetPerkIndex(int n);
    void SetTattooAndIndex(std::string_view tattooID, int slotIndex);

    const ConsumableType* InternalType() const { return internalType.get(); }
    // The catalogue's group holding the type; none without a type.
    const ConsumableGroup* Group() const { return group_.get(); }
    std::string LocalizationKey() const;
    std::string Name() const;
    std::string Sprite() const;
    // Paid in coins unless the type is sold for gold only; true without a type.
    bool IsCoins() const;
    int Price() const;
    std::string PriceString() const;
    int StarPrice() const;
    bool IsStarLocked() const;
    TattooSpan Total() const;
    std::string TotalTime() const;
    bool IsEquippedOnCurrentTattoo() const;
    bool IsEndless() const;
    bool IsTower() const;

    static void describe(eng::TypeBuilder<TattooPerk>& b);

private:
    void UpdateButton();
    std::shared_ptr<ConsumableGroup> group_;
};

// The list of perk offers; passes the chosen tattoo and slot to each.
class TattooPerkContainer : public eng::Behaviour {
public:
    std::vector<eng::Ref<TattooPerk>> allTattooPerks;
    eng::Ref<FrontendGearMediator> mediator;

    // The offers on this object and its active children, once the scene has built the list.
    void FinishRefreshingPerks();
    void RefreshPerks(std::string_view tattooID, int slotIndex);
    // The gear mediator's message: the slot chosen on the tattoo it shows.
    void RefreshPerksForSlot(int slotIndex);
    int TotalPerks() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<TattooPerkContainer>& b);
};

}  // namespace qs

#pragma once
// One perk of the endless perks screen, bound to one endless perk group of the map economy (or to
// the ammunition perk): the level the player would buy next, its price after perk discounts, its
// locks and its star price, as properties the screen's state machines read.
#include <string>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationMapData;
class CustomisationPlayer;
class FrontendEndlessPerkPurchaseButton;

class FrontendEndlessPerk : public eng::Behaviour {
public:
    using ConsumableGroup = catalogue::ConsumableGroup;
    using ConsumableType = catalogue::ConsumableType;
    using ConsumedEffect = catalogue::ConsumedEffect;

    eng::Ref<CustomisationMapData> mData;
    eng::Ref<CustomisationPlayer> player;
    eng::Ref<FrontendEndlessPerkPurchaseButton> purchaseButton;
    std::shared_ptr<ConsumableGroup> perkGroup;  // its consumables are the perk's levels
    int activePerkLevel = 0;                     // the level the next purchase buys
    int DisplayPerkIndex = 0;                    // the level whose figures are shown

    void on_start() override;

    // Binds the endless group at that index, at the level after the last one held; an index
    // outside the endless groups binds nothing.
    void SetPerkIndex(int perkGroupIndex);
    void SetOneShotAmmo();
    void UpdateButton();
    void RegeneratePrices() { UpdateButton(); }
    // After a purchase: the next level (the ammunition perk stays at its only level).
    void DoPurchase();
    const ConsumableType* GetConsumableType() const;

    // Per level (an index into the group's levels; outside them, the last level).
    int GetPrice(int level) const;
    int GetOriginalPrice(int level) const;
    std::string GetPriceString(int level) const;
    std::string GetOriginalPriceString(int level) const;
    int GetPercentageDiscount(int level) const;
    bool HasDiscount(int level) const;
    bool GetIsCoins(int level) const;
    float GetModifier(int level) const;
    bool IsLocked(int level) const;
    bool IsStarLocked(int level) const;
    int GetStarPrice(int level) const;
    bool CanPlayStarAnimation(int level) const;
    void SetPlayedStarAnimation(int level);
    bool IsAvailable() const;
    bool IsAmmoMaxed() const;
    bool HasWeapon() const;
    bool IsPerkLevelMaxed() const;

    // The properties the screen reads; empty, 0 or false without a group.
    std::string Icon() const;
    std::string Text() const;
    int NumWavesAvailable() const;
    int NumLevels() const;
    bool IsPurchasable() const;
    bool ActiveLevelOutsideLevels() const;

    static void describe(eng::TypeBuilder<FrontendEndlessPerk>& b);

private:
    void FetchServices();
    void BindGroup(std::shared_ptr<ConsumableGroup> group);
    // The group, or none for a group without levels (its last level would be index -1).
    const ConsumableGroup* Group() const;
    const ConsumableType* LevelAt(int level) const;
    bool IsEffect(ConsumedEffect effect) const;
    // The undiscounted price of a level that is no found upgrade; negative when not sold.
    int BasePrice(const ConsumableType* type) const;
    float DiscountFraction(const ConsumableType* type) const;
    // Base after the discount fraction, never below 1; a negative base stays as it is.
    static int DiscountedPrice(int base, float fraction);
};

}  // namespace qs

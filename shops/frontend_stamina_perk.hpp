#pragma once
// Stamina sold in the main menu: the stamina perks of the catalogue's sixth consumable group as
// shop items, the count of those perks, the fixed ten-stamina refill with its price label, and
// the wait until health allows play.
#include <memory>
#include <string>

#include "catalogue/records.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "shops/frontend_item.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class CustomisationMapData;
class CustomisationPlayer;
class PlayerHealthRegen;

// A stamina perk: the consumable at the bound index of the catalogue's consumable group 5.
// Without that group, or with an index outside it, the perk has no item: not purchasable, empty
// texts, prices -1.
class FrontendStaminaPerk : public FrontendItem {
public:
    static constexpr int StaminaGroupIndex = 5;

    int staminaPerksIndex = 0;  // scene data; not read
    eng::Ref<CustomisationMapData> mData;
    eng::Ref<CustomisationPlayer> player;
    std::shared_ptr<const catalogue::ConsumableGroup> perkGroup;
    std::shared_ptr<const catalogue::ConsumableType> perkType;

    void on_create() override;

    void ApplyItemIndex(int index) override;
    // A stamina group's perk that is sold in some currency, while the stamina store is not full.
    bool IsPurchasable() const override;
    std::string Sprite() const override;
    std::string Name() const override;
    std::string Description() const override;
    // 0 for a found perk; otherwise the base less the ceiling of the discount on it, never
    // below 1; -1 for a perk sold in neither currency.
    float Price() const override;
    float OriginalPrice() const override;
    float StarPrice() const override;
    bool StarLocked() const override;
    int TypeOfCurrency() const override;
    // The perk's price is shown by the screen from Price and TypeOfCurrency: no price texts.
    std::string OriginalPriceString() const override { return {}; }
    std::string DiscountPriceString() const override { return {}; }
    // The perk discount container's fraction for the perk (clamped to [0, 1]).
    float Discount() const override;
    bool HasDiscount() const override;
    // The stamina granted, the purchase event and its report; false when the profile refuses it.
    bool Buy() override;

    static void describe(eng::TypeBuilder<FrontendStaminaPerk>& b);

private:
    void FetchServices();
    // The gold price when no coin price is set, else the coin price; -1 without a perk.
    int BasePrice() const;
};

// Scene data for the stamina perks' list: how many there are.
class FrontendBoostGUIInfo : public eng::Behaviour {
public:
    int staminaPerksIndex = 0;  // scene data; not read

    // The size of the catalogue's consumable group 5; 0 without it.
    static int staminaPerksCount();

    static void describe(eng::TypeBuilder<FrontendBoostGUIInfo>& b);
};

// Ten stamina at the map economy's ten-stamina price.
class FrontendTenStaminaBuyButton : public eng::Behaviour {
public:
    static constexpr int StaminaAmount = 10;
    static constexpr const char* SucceededEvent = "StaminaPurchaseSuccessful";
    static constexpr const char* FailedEvent = "StaminaPurchaseFailed";

    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float volume = 1;
    float pitch = 1;
    eng::AssetRef<eng::AudioClip> purchaseAudio;
    float purchaseSoundDelay = 0;
    eng::Ref<eng::fsm::Fsm> fsm;
    eng::Ref<eng::ParticleSystem> purchaseSuccessFX;
    FrontendDelayTrigger delay;

    void on_update() override;
    void on_disable() override;

    void OnClick() { delay.Set(); }
    // Charges the price and adds the stamina. Refused before any charge at full stamina, without
    // a stamina store or profile, or at a negative price (which would pay the player).
    void Trigger();
    void PlayPurchaseItemSound();

    static void describe(eng::TypeBuilder<FrontendTenStaminaBuyButton>& b);

private:
    void Refuse(bool moneyShort, bool coins);
};

// The ten-stamina price, built once when the label starts.
class FrontendTenStaminaPriceLabel : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> myLabel;
    std::string myText;

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendTenStaminaPriceLabel>& b);
};

// The wait until health allows play, as "hh:mm:ss", with "d." in front from one day up.
class FrontendHealthTimeRemainingValue : public eng::Behaviour {
public:
    eng::Ref<PlayerHealthRegen> phr;
    eng::Ref<eng::ui::Label> label;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendHealthTimeRemainingValue>& b);
};

// A whole number of seconds as a time span: "hh:mm:ss", or "d.hh:mm:ss" from one day up; a
// negative span gets a leading "-".
std::string FormatTimeSpan(long long seconds);

}  // namespace qs

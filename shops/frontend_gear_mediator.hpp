#pragma once
// The gear shop's mediator on "CustomisationCentral": clothing, accessories and tattoos, each in a
// looping strip of the page. It follows the centred item, prices it in coins, gold and stars with
// the discounts in-game messages give, buys, gifts and equips it through the profile, shows its
// price, equip and information panels and reports what the player looked at and bought.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"
#include "profile/gear_type.hpp"
#include "shops/frontend_shop_mediator.hpp"

namespace eng {
class ParticleSystem;
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Atlas;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FrontendStarRewardMediator;
class FrontendGearSelectionPopulator;
class FrontendGearEquipButton;
class FrontendGearInfoPanel;
namespace catalogue {
struct GearItem;
}

class FrontendGearMediator : public eng::Behaviour, public IFrontendShopMediator {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";
    static constexpr const char* purchaseStr = "Buy";
    static constexpr const char* ownedStr = "Owned";
    static constexpr const char* comingSoonStr = "ComingSoon";

    enum class GearStatEnum : int { Armour = 0 };

    struct Discount {
        std::string gearName;
        GearType gearType = GearType::Clothing;
        float goldDiscount = 0;
        float coinDiscount = 0;
    };
    struct GearPopulator {
        eng::Ref<FrontendGearSelectionPopulator> populator;
        GearType gearType = GearType::Clothing;
    };

    CustomisationMgr* customisationMgr = nullptr;
    CustomisationPlayer* playerInstanceState = nullptr;
    eng::AssetRef<eng::ui::Atlas> iconAtlas;
    eng::Ref<eng::Object> gearPedastal;
    eng::Ref<eng::Object> priceDialogue;
    std::vector<Discount> discounts;
    std::string currentGear;
    GearType currentGearType = GearType::Clothing;
    float currentGearSelectTime = 0;
    eng::Ref<eng::Object> pedastalObject;
    bool isUpdatingChildrenAfterActivation = false;
    bool isMenuActive = false;
    bool isInfoPanelUpdate = false;
    bool isPricePanelUpdate = false;
    eng::Ref<eng::Object> theClothesButton;
    eng::Ref<eng::Object> starLockPanel;
    eng::Ref<FrontendStarRewardMediator> starMediator;
    eng::Ref<eng::ParticleSystem> purchaseSuccessFX;
    eng::Ref<eng::ui::Tween> starUnlockTween;
    eng::Ref<eng::ParticleSystem> starUnlockFX;
    bool isInfiniteRibbon = false;
    bool isPromptItem = false;
    std::string whichPromptItem;
    eng::Ref<eng::fsm::Fsm> fsm;
    std::vector<GearPopulator> populators;
    // The tattoo panel and perk container are told by message ("SetTattooItem" with the tag,
    // "RefreshPerks" with the slot), so they need no more of this class than its queries.
    eng::Ref<eng::Behaviour> tattooPanel;
    eng::Ref<FrontendGearEquipButton> equipButton;
    eng::Ref<FrontendGearInfoPanel> infoPanel;
    int selectedTattooSlot = 0;
    eng::Ref<eng::Behaviour> perkContainer;
    bool suppressIGM = false;
    bool isGearOwned = false;
    bool isGearEquipped = false;
    int currentGearDurability = 0;
    int currentGearDurabilityMax = 0;
    int currentGearShieldProtection = 0;
    int reference_GoldPrice = 0;
    int reference_CoinPrice = 0;
    int reference_StarPrice = 0;
    int reference_TattooPrice = 0;
    bool reference_ShouldPlayStarAnimation = false;
    int reference_PlayerStars = 0;
    eng::DateTime timeEnteredTattoos{};

    // The vest prompts the scene router asked for, oldest first.
    struct Prompt {
        std::string reference;
        bool instantTransition = false;
    };
    std::vector<Prompt> prompts;

    // The mediator on "CustomisationCentral", or null; the one found is kept while it lives.
    static FrontendGearMediator* GetFromCustomisationCentral();

    // ---- The shop interface ----------------------------------------------------------------
    void GiftItem(std::string_view itemReference) override;
    // Fractions outside [0, 1] are clamped, NaN and infinities count as 0.
    void ApplyDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount) override;
    bool IsDiscountValid(std::string_view itemReference) override;
    void PromptItem(std::string_view itemReference) override;
    bool DoesSuppressIGM() override { return suppressIGM; }
    void UnsuppressIGM() override { suppressIGM = false; }

    // ---- Registration ----------------------------------------------------------------------
    void RegisterTatooPanel(eng::Behaviour* panel);
    void RegisterPerksContainer(eng::Behaviour* container);
    void RegisterEquipButton(FrontendGearEquipButton* button);
    void Register(FrontendGearInfoPanel* panel);
    void SetUsingInfiniteRibbon(FrontendGearSelectionPopulator* populator, GearType gearType);
    void QueueInfoPanelUpdate() { isInfoPanelUpdate = true; }
    void QueuePricePanelUpdate() { isPricePanelUpdate = true; }

    // ---- Page events -----------------------------------------------------------------------
    void OnGearMenuActivate();
    void OnGearMenuDeactivate();
    void ClearDiscounts() { discounts.clear(); }
    void OnClassButtonClick(GearType gearType);
    void OnSelectorButtonClick(std::string_view tag) { MoveToCenter(tag); }
    void MoveToCenter(std::string_view tag);
    void UpdateCenterElement(std::string_view tag);

    // ---- Queries ---------------------------------------------------------------------------
    const std::string& GetCurrentGearID() const { return currentGear; }
    GearType GetCurrentGearType() const { return currentGearType; }
    CustomisationMgr* GetCustomisationMgr();
    CustomisationPlayer* GetPlayer();
    // The catalogue item's localised texts, empty when it is not found.
    const std::string& GetCurrentDisplayName();
    const std::string& GetCurrentDescription();
    // 0 when the catalogue's maximum defence is 1 or less.
    float GetCurrentGearStatRatio(GearStatEnum stat);
    int GetCurrentTattooBonus();
    bool IsGearOwned(std::string_view tag);
    bool IsGearEquipped(std::string_view tag);
    bool IsPerkEquippedOnCurrentTattoo(std::string_view perkTag);
    bool IsDiscounted(std::string_view tag, int& coinsPercent, int& goldPercent) const;
    bool IsComingSoon();
    bool HasDiscounts() const { return !discounts.empty(); }
    int GetMoneyPrice(bool isCoins, bool isStars);
    int GetCoinPrice() { return GetMoneyPrice(true, false); }
    int GetGoldPrice() { return GetMoneyPrice(false, false); }
    int GetStarPrice() { return GetMoneyPrice(false, true); }
    // The current gear type's strip, or null.
    FrontendGearSelectionPopulator* CurrentPopulator() const;

    // ---- Actions ---------------------------------------------------------------------------
    // An owned item, one not sold in that currency or one the player cannot pay for is
    // refused before anything is charged.
    bool RequestPurchase(bool isCoins, bool isStars);
    void OnEquipCurrent();
    void DeliverGear(std::string_view gearTag, std::string_view bodySlot, float purchaseXPBonus, int durability,
                     int shieldProtection, int slots, const std::vector<std::string>& defaultPerks);
    void DeliverValuePackItem(std::string_view gearTag, std::string_view bodySlot, float purchaseXPBonus,
                              int durability, int shieldProtection, int slots, GearType gearType,
                              const std::vector<std::string>& defaultPerks);
    void PromptVest(std::string_view itemReference, bool instantTransition);
    void PlayPurchaseEffect();
    void PlayStarAnimation();
    void SetSelectTattooSlot(int slot);

    // ---- Steps the page runs ---------------------------------------------------------------
    bool DoItemReferenceLookUp(std::string_view itemReference, std::shared_ptr<catalogue::GearItem>& item,
                               GearType& gearType) const;
    bool ShouldDisplayStarAnimation(int starPrice);
    void DisplayPriceDialogueIfRequired();
    void DisplayEquipbuttonIfRequired();
    void DisplayInfoPanelIfRequired();
    void UpdateShieldValues();
    void UpdatePriceValues();
    void TimeOnCurrentGearAnalytics(std::string_view analyticsId);
    void AnimateGearEquip(std::string_view animName);
    void NotifyEventDistributor(GearType gearType);
    // A message's fraction as prices use it.
    static float SanitisedFraction(float fraction);

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendGearMediator>& b);

private:
    // The centred item of the current type, or null.
    std::shared_ptr<catalogue::GearItem> CurrentItem() const;
    void DeliverAs(GearType gearType, std::string_view gearTag, std::string_view bodySlot, float purchaseXPBonus,
                   int durability, int shieldProtection, int slots, const std::vector<std::string>& defaultPerks);
    void ReportTimeOnCurrentGear();
    void RefreshTextCache();
    std::string centredTagScratch_;
    std::string displayNameCache_;
    std::string descriptionCache_;
    std::string textCacheTag_;
    GearType textCacheGearType_ = GearType::Clothing;
    bool textCacheValid_ = false;
};

}  // namespace qs

#pragma once
// The supplies shop's mediator on the scene object "CustomisationCentral": the list of the
// catalogue's supplies it sells, their discounts and prices, purchases and deliveries into the
// profile, the in-game messages' references to supplies, and the time spent on each item.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "shops/frontend_shop_mediator.hpp"

namespace eng {
class AudioClip;
class ParticleSystem;
namespace ui {
class Atlas;
}
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FrontendConsumablesItemPopulator;
class FrontendConsumablesDiscreteScrollPips;
class FrontendConsumablesItemArrows;

class FrontendConsumablesMediator : public eng::Behaviour, public IFrontendShopMediator {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";

    struct Discount {
        std::string uniqueTag;
        float goldDiscount = 0;
        float coinDiscount = 0;
    };
    enum class PurchaseResult : int { Success = 0, Failure = 1 };
    enum class DurationType : int { Hours = 0, Floors = 1, Uses = 2, Forever = 3 };

    CustomisationMgr* customisationMgr = nullptr;
    CustomisationPlayer* playerInstanceState = nullptr;
    eng::Ref<eng::ParticleSystem> purchaseSuccessFX;
    bool suppressIGM = false;
    eng::AudioClip* purchaseAudioClip = nullptr;
    int currentItemIndex = -1;
    float currentItemSelectTime = 0;
    std::vector<Discount> discounts;
    catalogue::List<catalogue::ConsumableGroup> allGroups;
    bool wantsRegenerate = false;
    std::string promptedItem;

    // The mediator on "CustomisationCentral", or null.
    static FrontendConsumablesMediator* GetFromCustomisationCentral();

    // Item n of the shop's list, or both null for an index naming none.
    bool GetConsumableInfo(int index, std::shared_ptr<catalogue::ConsumableGroup>& group,
                           std::shared_ptr<catalogue::ConsumableType>& type) const;
    int GetNumItems() const;
    bool CanBeBought(int itemIndex);
    int GetMoneyPrice(bool isCoins, int itemIndex, bool isStars);
    bool IsDiscounted(std::string_view uniqueTag, int& coinDiscount, int& goldDiscount) const;
    bool IsDiscounted(std::string_view uniqueTag) const;
    bool HasDiscounts() const { return !discounts.empty(); }
    CustomisationMgr* GetCustomisationMgr();

    PurchaseResult RequestPurchase(bool isCoins, int itemIndex, float purchaseAudioDelay, bool isStars);
    // False when the profile refused it; the analytics id stays "-1" then.
    bool DeliverConsumable(std::string_view consumableTag, float purchaseXPBonus, std::string& analyticsId);
    bool ClearDiscount(std::string_view consumableTag);
    void ClearDiscounts() { discounts.clear(); }
    // Has the registered grid redraw its prices; without one, asks for a rebuild.
    void OnPriceOwnershipChange();
    void PlayPurchaseItemSound();
    void PlayPurchaseEffect();

    // "EQUIPPED_AMMO_n", "HEALTH_n" and "STAMINA_n" name a supply by what it does.
    bool DoItemReferenceLookUp(std::string& itemUniqueTag, std::string_view itemReference);
    // A reference form resolved to its supply's tag; any other text is taken as a tag.
    std::string ResolveReference(std::string_view itemReference);
    // An optional sign and digits within int range once trimmed; false otherwise.
    static bool ParseReferenceNumber(std::string_view text, int& value);

    void GiftItem(std::string_view itemReference) override;
    void ApplyDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount) override;
    bool IsDiscountValid(std::string_view itemReference) override;
    void PromptItem(std::string_view itemReference) override;
    bool DoesSuppressIGM() override { return suppressIGM; }
    void UnsuppressIGM() override { suppressIGM = false; }

    void OnConsumablesMenuActivate();
    void OnConsumablesMenuDeactivate();
    void UpdateCenterSelectionItem(int itemIndex);
    // Reports the time on the current item once it passes 2 s.
    void TimeOnCurrentItemAnalytics();

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesMediator>& b);

    // The page's views, which register themselves when they start.
    eng::AssetRef<eng::ui::Atlas> iconAtlas;
    eng::AssetRef<eng::ui::Atlas> buttonAtlas;
    eng::Ref<FrontendConsumablesItemPopulator> myItemPopulator;
    eng::Ref<FrontendConsumablesDiscreteScrollPips> mySelectScrollPips;
    eng::Ref<FrontendConsumablesItemArrows> upperSelectionArrow;
    eng::Ref<FrontendConsumablesItemArrows> lowerSelectionArrow;

    void Register(FrontendConsumablesItemPopulator* itemPopulator);
    void Register(FrontendConsumablesDiscreteScrollPips* inSelectScrollPips);
    void Register(FrontendConsumablesItemArrows* inItemArrow);
    void UpdateSelectionArrows(int itemIndex, int numItems);
    void UpdateSelectionMenu(int numItems);
    // The group ribbon reports it; nothing here depends on it.
    void SetUsingInfiniteRibbon(bool /*usingRibbon*/) {}

private:
    void BuildPipsForGrid();
    CustomisationPlayer* Player();
    void FetchGroups();
};

// Tells the mediator when the supplies panel opens, closes and is left.
class FrontendConsumablesPanelSentry : public eng::Behaviour {
public:
    eng::Ref<FrontendConsumablesMediator> mediator;

    void DoMenuExit();
    void on_enable() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesPanelSentry>& b);

private:
    FrontendConsumablesMediator* Mediator();
};

}  // namespace qs

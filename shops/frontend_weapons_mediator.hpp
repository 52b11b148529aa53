#pragma once
// The weapon shop's mediator on the scene object "CustomisationCentral". It resolves item
// references, keeps discounts, prices items and decides their status; it keeps the prompts the
// front end asks of it, oldest first, for the shop to open on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "shops/frontend_shop_mediator.hpp"

namespace eng {
class AudioClip;
class ParticleSystem;
template <class T>
class TypeBuilder;
namespace ui {
class Atlas;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FrontendStarRewardMediator;
class FrontendWeaponsAmmoForUnownedWeaponPanel;
class FrontendWeaponsAttachmentsPopulator;
class FrontendWeaponsCustomisationInformationPanel;
class FrontendWeaponsDiscreteScrollPips;
class FrontendWeaponsItemArrows;
class FrontendWeaponsItemPopulator;
class FrontendWeaponsPatternsPopulator;
class FrontendWeaponsRow;
class FrontendWeaponsSelectionPopulator;

class FrontendWeaponsMediator : public eng::Behaviour, public IFrontendShopMediator {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";

    enum class PurchaseResult : int {
        Success = 0,
        Fail_NotEnoughCash = 1,
        Fail_AmmoForUnownedWeapon = 2,
        Fail_ErrorRefund = 3
    };
    enum class InteractionStatus : int {
        Locked = 0,
        Equipped = 1,
        Equippable = 2,
        Soldout = 3,
        Buyable = 4,
        Inactive = 5,
        InsufficientStars = 6
    };
    enum class OptionsActive : int { None = 0, Attachments = 1, Patterns = 2 };

    struct Discount {
        std::string weaponName;
        int weaponLevel = 0;
        bool isAmmo = false;
        float goldDiscount = 0;
        float coinDiscount = 0;
    };
    struct AttachmentDiscount {
        std::string attachmentID;
        float goldDiscount = 0;
        float coinDiscount = 0;
    };

    // The weapon type on show. Item index 0 is the type itself, 1..n its upgrades and n+1 its
    // bundle when that is valid. Indices come from prompts and messages too, so any other index
    // gives the miss value (price -1, flags false, empty names and lists) with one warning.
    class ActiveShopItem {
    public:
        void OnStart(CustomisationMgr* mgr, CustomisationPlayer* player);
        bool IsSet() const { return !weaponName.empty(); }
        void Clear();
        // False when `tag` is the one shown (exact); else shows it, with no type when the
        // catalogue lacks it.
        bool SetWeaponIfDifferent(std::string_view tag, int index = 0);
        const std::string& GetWeaponName(int /*index*/ = 0) const { return weaponName; }
        const std::shared_ptr<catalogue::WeaponType>& GetWeaponType() const { return weaponType; }
        int UpgradeCount() const { return weaponType ? int(weaponType->upgrades.size()) : 0; }
        bool IsBundle(int index) const;
        // The menu model name of an item: the type's, an upgrade's or the bundle's; empty for an
        // index outside the items.
        std::string GetPrefabName(int index) const;
        // The menu placement of an item; a bundle, or an index outside the items, has a plain one.
        catalogue::WeaponFrontendTransform GetFrontendTransform(int index) const;
        int GetNumSelectionItems() const;
        // Records hidden in the shop take no position: pips and arrows count visible positions,
        // everything else item indices. -1 for a position past the last, or an index not shown.
        int ItemIndexAt(int position) const;
        int PositionOf(int index) const;
        // Undiscounted: coins when `isCoins`, else stars when `isStars`, else gold.
        int GetPrice(bool isCoins, int index, bool isStars) const;
        float GetPurchaseXPBonus(int index) const;
        bool IsComingSoon(int index) const;
        const catalogue::List<catalogue::WeaponPattern>& GetWeaponPatterns(int index) const;
        const catalogue::List<catalogue::WeaponAttachment>& GetWeaponAttachments(int index) const;
        std::string GetDefaultWeaponPattern(int index) const;
        // The profile's max clip for that level plus the ammunition-pool modifier.
        int GetWeaponMaxAmmo(std::string_view name, int level) const;
        // The profile's rounds of that level, negative for unlimited; 0 without a profile.
        int GetWeaponAmmo(std::string_view name, int level) const;
        // The catalogue numbering of ammunition records for an item index.
        int AmmoLevel(int index) const;
        std::string GetAnalyticsIdentifier(int index, bool isAmmo) const;
        static bool IsABundleOwned(std::string_view tag, const CustomisationMgr* mgr, CustomisationPlayer* player);
        // Sound names; empty for an index outside the type.
        std::string GetPurchaseAudioName(int index, bool isAmmo) const;
        std::string GetEquipAudioName(int index) const;

        std::string weaponName;
        std::shared_ptr<catalogue::WeaponType> weaponType;
        CustomisationMgr* daCMgr = nullptr;
        CustomisationPlayer* daCPlayer = nullptr;

    private:
        // The record priced at `index`, or null with the warning.
        const catalogue::ShopItem* ItemAt(int index) const;
    };

    int currentSelectedItemIndex = -1;
    float currentWeaponSelectTime = 0;
    bool suppressIGM = false;
    std::vector<Discount> discounts;
    std::vector<AttachmentDiscount> attachmentDiscounts;
    ActiveShopItem activeItem;
    bool isMenuActive = false;
    bool isOptionPatternsActive = false;
    int selectedPatternIndex = -1;
    bool isOptionAttachmentsActive = false;
    int selectedAttachmentIndex = -1;
    std::string promptedItem;
    int promptedItemLevel = -1;
    std::string promptedAttachment;

    // A prompt as asked; the attachment is empty for a weapon prompt.
    struct Prompt {
        std::string tag;
        int level = 0;
        std::string attachmentID;
        bool instantTransition = false;
    };
    std::vector<Prompt> prompts;

    // The mediator on "CustomisationCentral", or null; the one found is kept while it lives.
    static FrontendWeaponsMediator* GetFromCustomisationCentral();

    void PromptItem(std::string_view tag, int level, bool instantTransition);
    void PromptAttachment(std::string_view tag, int level, std::string_view attachmentID, bool instantTransition);

    void on_create() override;

    // ---- The page: its widgets, opening and closing, what is shown (frontend_weapons_page.cpp) --
    eng::Ref<eng::ParticleSystem> purchaseSuccessFX;
    eng::Ref<eng::ParticleSystem> starUnlockFX;
    eng::ui::Tween* starUnlockTween = nullptr;
    // Up while the ribbon moves, so nothing is bought for a type about to change.
    eng::Ref<eng::Object> purchaseBlockCollider;
    // Told "OnClick" when the weapon-purchase tutorial step ends.
    eng::Ref<eng::Object> tutorialCompleteObject;
    bool isUpdatingChildrenAfterActivation = false;
    bool isInfiniteRibbon = false;
    eng::Ref<FrontendWeaponsSelectionPopulator> populator;
    eng::Ref<FrontendWeaponsAmmoForUnownedWeaponPanel> ammoForUnownedWeaponPanel;
    eng::Ref<FrontendWeaponsItemPopulator> itemPopulator;
    eng::Ref<FrontendWeaponsPatternsPopulator> patternPopulator;
    eng::Ref<FrontendWeaponsAttachmentsPopulator> attachmentPopulator;
    eng::Ref<FrontendWeaponsCustomisationInformationPanel> customisationInfo;
    eng::Ref<FrontendWeaponsDiscreteScrollPips> selectScrollPips;
    eng::Ref<FrontendWeaponsItemArrows> upperSelectionArrow;
    eng::Ref<FrontendWeaponsItemArrows> lowerSelectionArrow;
    std::vector<eng::Ref<FrontendWeaponsRow>> weaponRowElements;
    eng::AudioClip* purchaseAudioClip = nullptr;
    eng::AudioClip* equipAudioClip = nullptr;
    eng::Ref<FrontendStarRewardMediator> starMediator;
    // The selected item's prices and the player's stars, for the scene.
    int reference_GoldPrice = 0;
    int reference_CoinPrice = 0;
    int reference_StarPrice = 0;
    int reference_PlayerStars = 0;

    static void ClearLookupCache();

    void Register(FrontendWeaponsAmmoForUnownedWeaponPanel* panel);
    void Register(FrontendWeaponsItemPopulator* grid);
    void Register(FrontendWeaponsPatternsPopulator* panel);
    void Register(FrontendWeaponsAttachmentsPopulator* panel);
    void Register(FrontendWeaponsCustomisationInformationPanel* panel);
    void Register(FrontendWeaponsDiscreteScrollPips* pips);
    void Register(FrontendWeaponsItemArrows* arrow);
    void Register(FrontendWeaponsRow* row);
    void Unregister(FrontendWeaponsRow* row);
    void SetUsingInfiniteRibbon(FrontendWeaponsSelectionPopulator* ribbon);

    void OnWeaponMenuActivate();
    void OnWeaponMenuDeactivate();
    void OnSelectorButtonClick(std::string_view weaponTag);
    void MoveToCenter(std::string_view weaponTag);
    void UpdateCenterElement(std::string_view weaponTag);
    void UpdateChangingWeaponScreens(int index);
    // `index` is an item index; the pips and arrows are given its visible position.
    void UpdateCenterSelectionItem(int index);
    void UpdateSelectionArrows(int index, int numItems);
    bool GetActiveItemGroup(std::string& tag) const;

    // Reports the time on the current item once it passes 2 s.
    void TimeOnCurrentWeaponAnalytics(std::string_view identifier);
    bool ShouldPlayStarAnimation(int starPrice);
    void PlayStarAnimation(int index);
    void SetLastAnimatedStars(int starPrice);

    void UpdatePriceValues(int currentItemIndex);
    void PlayPurchaseItemSound();
    void PlayEquipWeaponSound();
    void PlayPurchaseEffect();
    void OnEquipCurrent(int itemIndex, float equipAudioDelay);
    void RefreshTutorialReference();
    void TriggerWeaponPurchaseTutorial(eng::Object* onWeaponPurchaseTutorial);

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsMediator>& b);

private:
    // The time-on-item report, reading the identifier only when there is one to send.
    void ReportTimeOnCurrentItem();
    FrontendStarRewardMediator* StarMediator();
    void QueuePurchaseSound(int itemIndex, bool isAmmo, float delay);
    void RegenerateGrid();
    // The ribbon's centred tag, read every frame into the same buffer.
    std::string centeredTagScratch_;

public:
    CustomisationMgr* GetCustomisationMgr();
    CustomisationPlayer* GetPlayer();

    // ---- Item references ("WEAPON_" + kind, "EQUIPPED_AMMO_" + amount) ---------------------
    bool DoItemReferenceLookUp(std::string& itemUniqueTag, std::string_view itemReference, bool& isWeapon, bool& isAmmo,
                               int& weaponLevel);
    // The amount after "EQUIPPED_AMMO_": an optional sign and digits within int range once
    // trimmed, else -1.
    static int ParseAmmoAmount(std::string_view text);
    // The catalogue's spelling of a weapon tag, or the tag as given when the catalogue lacks it.
    std::string CatalogueWeaponTag(std::string_view tag);

    void GiftItem(std::string_view itemReference) override;
    void ApplyDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount) override;
    bool IsDiscountValid(std::string_view itemReference) override;
    // Records the item to show once the page opens; the page itself is driven by its widgets.
    void PromptItem(std::string_view itemReference) override;
    bool DoesSuppressIGM() override { return suppressIGM; }
    void UnsuppressIGM() override { suppressIGM = false; }

    // ---- Discount records ------------------------------------------------------------------
    // Coin fraction first, as node-graph messages pass them.
    void ApplyDiscount(std::string_view weaponTag, int weaponLevel, float coinDiscount, float goldDiscount);
    void ApplyAttachmentDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount);
    void ClearDiscount(std::string_view itemReference, int weaponLevel, bool isAmmo);
    void ClearDiscounts();
    bool HasDiscounts() const { return !discounts.empty(); }
    bool HasAttachmentDiscounts() const { return !attachmentDiscounts.empty(); }

    // ---- Prices and status -----------------------------------------------------------------
    // p less the fraction of it rounded up, formed in 32-bit floats; never below 1. Negative
    // prices are not sold and stay as they are.
    static int DiscountedPrice(int price, float fraction);
    int GetMoneyPrice(bool isCoins, int itemIndex, bool isStars);
    int GetAttachmentPrice(bool isCoins, const catalogue::WeaponAttachment& attachment) const;
    bool IsDiscounted(int itemIndex, int& coinDiscount, int& goldDiscount) const;
    // The first ammunition discount of the shown type, rounded as weapon prices are.
    int GetAmmoRefillPrice(int catalogueCoinPrice) const;
    InteractionStatus GetInteractionStatus(int itemIndex, int& coinPrice, int& goldPrice, int& starPrice);

    // ---- Purchase and delivery -------------------------------------------------------------
    // A purchase the profile would refuse to deliver, or one not sold in that currency, is
    // refused before anything is spent.
    PurchaseResult RequestPurchase(bool isCoins, int itemIndex, float purchaseAudioDelay, bool isStars, bool isAmmo);
    void DeliverWeaponBundle(std::string_view weaponTag);
    // Tops up the level, capped at that level's clip.
    void DeliverWeaponAmmo(std::string_view weaponTag, int weaponLevel, int numAmmo);
    void DeliverWeaponPattern(std::string_view weaponTag, int weaponLevel, float purchaseXPBonus,
                              std::string_view weaponPatternTag);
    void DeliverWeaponAttachment(std::string_view weaponTag, int weaponLevel, float purchaseXPBonus,
                                 std::string_view weaponAttachmentTag);
    void NotifyEventDistributorBundle();
    void DeliverWeapon(std::string_view weaponTag, int newLevel, float purchaseXPBonus,
                       std::string_view defaultPatternTag);

    bool IsWeaponOwned(std::string_view tag);
    bool IsBundleOwned(std::string_view tag);

    // ---- Customiser selection and weapon previews (frontend_weapons_mediator_customiser.cpp) --
    // Everything here is about the type on show at `currentSelectedItemIndex`; with no type
    // shown the lists are empty, the statuses Inactive and no preview is built.
    using LoadedWeaponCallback = std::function<void(const std::string&, bool)>;

    // The preview's parent; found once by its name "weaponPedastal" when the scene leaves it unset.
    eng::Ref<eng::Object> weaponPedastal;
    // The preview built on the pedestal; none when not shown.
    eng::Ref<eng::Object> pedastalObject;

    void SetOptionPatternsActive(bool isActive);
    void SetOptionAttachmentsActive(bool isActive);
    OptionsActive GetOptionsActiveStatus() const;
    const catalogue::List<catalogue::WeaponPattern>& GetCurrentSelectedPatterns() const;
    const catalogue::List<catalogue::WeaponAttachment>& GetCurrentSelectedAttachments() const;
    // First exact tag match; the patterns panel calls it every frame with its centred pattern.
    void SetSelectedWeaponPattern(std::string_view patternUniqueTag);
    void SetSelectedWeaponAttachment(std::string_view attachmentUniqueTag);

    bool IsWeaponPatternEquipped(std::string_view tag);
    bool IsWeaponPatternOwned(std::string_view tag);
    bool IsWeaponAttachmentEquipped(std::string_view tag);
    bool IsWeaponAttachmentOwned(std::string_view tag);
    InteractionStatus GetCurrentPatternStatus(int& coinPrice, int& goldPrice);
    InteractionStatus GetCurrentAttachmentStatus(int& coinPrice, int& goldPrice);
    // Only an owned level can be customised.
    bool IsCurrentSelectedItemCustomisable();
    catalogue::WeaponStats GetCurrentSelectedWeaponStats();
    // The selected attachment's stats when it is not yet fitted (the information panel shows
    // them as modifiers); false and zeros otherwise.
    bool DoesWeaponAttachmentModifyBaseStats(catalogue::WeaponStats& stats);
    void OnEquipCurrentCustomisation();
    // Whether the selected attachment has a discount record, with its fractions as whole percents
    // (truncated); false and zeros otherwise.
    bool IsAttachmentDiscounted(int& coinPercent, int& goldPercent) const;

    // Catalogue records (owned by the catalogue); null for none.
    const catalogue::WeaponPattern* GetEquippedWeaponPatternResource(int itemIndex);
    const catalogue::WeaponPattern* GetCurrentWeaponPatternResource();
    std::vector<const catalogue::WeaponAttachment*> GetEquippedWeaponAttachmentResources(int itemIndex);
    std::vector<const catalogue::WeaponAttachment*> GetCurrentWeaponAttachmentResources();
    // The text before the first "_", or "" for a name without one.
    static std::string GetWeaponCategory(std::string_view name);

    // Rebuild the preview: the selected skin with the owned attachments, or the equipped skin
    // with the owned attachments and the selected one.
    void OnDisplayWeaponSkinChange();
    void OnDisplayWeaponAttachmentChange();
    // The element manager's completion of a preview build; the flag is not consulted.
    void AssembleWeapon(const std::string& weaponName, bool succeded);
    void DestroyPedastalObject();
    // Loads a grid entry's menu model; an item without patterns never calls back.
    void LoadInWeapon(int itemIndex, LoadedWeaponCallback callback);

private:
    // Why a purchase would not be delivered, or Success.
    PurchaseResult CheckDeliverable(int itemIndex, bool isAmmo);
    const catalogue::WeaponPattern* SelectedPattern() const;
    const catalogue::WeaponAttachment* SelectedAttachment() const;

    // ---- The type ribbon (frontend_weapons_page.cpp) ----------------------------------------
public:
    eng::AssetRef<eng::ui::Atlas> iconAtlas;  // the weapon type icons
    // A negative level asks whether the type is the equipped weapon; the shown type's bundle
    // index is never equipped.
    bool IsWeaponEquipped(std::string_view tag, int level = -1);
};

}  // namespace qs

#pragma once
// The weapons page's item grid: one entry per item of the type on show (the base weapon, each
// upgrade level, the bundle), with its name, turning model, stats, ammunition, prices and state.
// Entries keep the item index the catalogue prices them by, so records hidden in the shop shift
// only the entries' positions, never what they price, buy or equip.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Grid;
class CentreOnChild;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class CustomisationPlayer;
class FrontendWeaponsMediator;

class FrontendWeaponsRow : public eng::Behaviour {
public:
    enum class ResourceType : int { Weapon = 0, Ammo = 1, Bundle = 2 };

    std::string myWeaponName;
    ResourceType myResourceType = ResourceType::Weapon;
    int myWeaponLevel = 0;
    int myItemIndex = 0;
    FrontendWeaponsMediator* myMediator = nullptr;
    eng::Ref<eng::Object> starUnlockPanel;

    void Set(std::string inWeaponName, ResourceType inResourceType, int inWeaponLevel, int inItemIndex);
    const std::string& GetWeaponName() const { return myWeaponName; }
    ResourceType GetResourceType() const { return myResourceType; }
    int GetWeaponLevel() const { return myWeaponLevel; }
    int GetItemIndex() const { return myItemIndex; }

    // Plays the panel's tween, hands the object to the entry's purchase buttons and locks the
    // grid's draggable panel so the entry stays in view for the tutorial step.
    void TriggerWeaponPurchaseTutorial(eng::Object* onWeaponPurchase);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsRow>& b);
};

class FrontendWeaponsItemPopulator : public eng::Behaviour {
public:
    using OnGridPopulated = eng::Delegate<void()>;

    class ResourceSrc {
    public:
        class SingleItem {
        public:
            std::string myLocalisationKey;
            std::string myIconName;
            FrontendWeaponsRow::ResourceType myResType = FrontendWeaponsRow::ResourceType::Weapon;
            std::optional<catalogue::WeaponStats> myStats;
            int myExtraAmmo = -1;
            int myMaxFirepower = -1;
            std::string myWeaponName;
            int myWeaponLevel = -1;
            std::optional<catalogue::WeaponFrontendTransform> myFrontendTransform;
            bool myHiddenInShop = false;
            // The catalogue's item index (the mediator's numbering), whatever is hidden.
            int myItemIndex = -1;

            const std::string& GetWeaponName() const { return myWeaponName; }
            int GetWeaponLevel() const { return myWeaponLevel; }
            FrontendWeaponsRow::ResourceType GetResourceType() const { return myResType; }
            bool IsHiddenInShop() const { return myHiddenInShop; }
            const catalogue::WeaponFrontendTransform* GetFrontendTransform() const {
                return myFrontendTransform ? &*myFrontendTransform : nullptr;
            }
            const std::string& GetLocalisationKey() const { return myLocalisationKey; }
            const std::string& GetSpriteName() const { return myIconName; }
            int GetExtraAmmo() const { return myExtraAmmo; }
            std::string GetDisplayName() const;
            int GetDamageAmount() const;
            // 0 when the type's maximum fire power is not above 0.
            float GetDamageProportion() const;
            int GetCooldownAmount() const;
            int GetTargetCount() const;
        };

        std::vector<SingleItem> items;

        void AddWeaponElement(std::string weaponName, int weaponLevel, std::string localisationKey,
                              std::string iconName, const catalogue::WeaponStats& stats, int maxFirepower,
                              const catalogue::WeaponFrontendTransform& frontendTransform, bool hiddenInShop);
        void AddBundleElement(std::string weaponName, std::string localisationKey, std::string iconName);
        void AddAmmoElement(std::string weaponName, std::string localisationKey, std::string iconName, int extraAmmo);
        // The items not hidden in the shop.
        int GetItemCount() const;
    };

    struct FrontendLoadedWeaponPositioner {
        eng::Ref<eng::Object> weaponRow;
        std::string weaponName;
        catalogue::WeaponFrontendTransform weaponTransform;
    };

    std::vector<FrontendLoadedWeaponPositioner> loadedWeaponPositioners;
    FrontendWeaponsMediator* myMediator = nullptr;
    CustomisationPlayer* myPlayer = nullptr;
    eng::ui::Grid* myGrid = nullptr;
    eng::ui::CentreOnChild* myCenterOnChild = nullptr;
    eng::TemplateRef itemRowPrefab;
    eng::Ref<eng::Object> weaponViewerSwitch;
    std::string currentWeapon;
    std::unique_ptr<ResourceSrc> resourceSrc;
    int highlightedIndex = 0;
    bool isInitialRegenerate = false;
    OnGridPopulated gridPopulated;

    bool IsGridPopulated() const;
    void OnPriceStatusChange();
    void RegenerateTheGrid(bool reloadWeapon);
    void RegeneratePrices();
    void RegenerateStats();
    std::unique_ptr<ResourceSrc> GetResourceSource() const;
    void CleanupLoadedWeapon(bool reloadWeapon);
    void WeaponLoaded(std::string weaponName, bool succeded);
    // The star-unlock tween of the entry at that position, or null.
    eng::ui::Tween* GetStarUnlockForCentredElement(int index) const;

    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsItemPopulator>& b);
};

}  // namespace qs

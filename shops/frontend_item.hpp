#pragma once
// Shop items: scene components that present one catalogue entry to the front-end screens (icon,
// name, description, prices, currency, star lock and discount), and the weapon and vest items
// shown in the shops. Value packs and their contents are in shops/frontend_value_pack.hpp.
//
// An item answers its catalogue-backed operations once an index is applied; before that, or
// after an index outside its list, it answers the defaults: not purchasable, not star-locked,
// empty texts, prices 0, no discount. An operation a kind does not support throws
// std::logic_error naming the class and the operation: such items are shown, never sold.
#include <memory>
#include <string>

#include "catalogue/fwd.hpp"
#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendPurchaseButton;

class FrontendItem : public eng::Behaviour {
public:
    std::string swrveID;  // the item's analytics id; the base discount is filed under it
    eng::Ref<FrontendPurchaseButton> purchaseButton;

    virtual bool IsPurchasable() const = 0;
    virtual std::string Sprite() const = 0;
    virtual std::string Name() const = 0;  // a localisation key
    virtual std::string Description() const = 0;
    virtual float Price() const = 0;  // charged, after any discount
    virtual float OriginalPrice() const = 0;
    virtual float StarPrice() const = 0;
    virtual bool StarLocked() const = 0;
    virtual int TypeOfCurrency() const = 0;  // CurrencyType: Cash 0, Gold 1, Real 2
    virtual std::string OriginalPriceString() const = 0;
    virtual std::string DiscountPriceString() const = 0;
    // The fraction the profile's discount list holds for swrveID; 0 without a record or profile.
    virtual float Discount() const;
    virtual bool HasDiscount() const { return Discount() > 0; }
    virtual void ApplyItemIndex(int index) = 0;
    // Grants the item once its price is charged; true on success.
    virtual bool Buy() = 0;

    // Applies the index, then makes this item its button's item.
    void SetItemIndex(int index);
    // Counts the indices applied through SetItemIndex, so a screen polling the item can tell a
    // rebinding from a frame with nothing new.
    int Binding() const { return binding_; }

    static void describe(eng::TypeBuilder<FrontendItem>& b);

protected:
    // Throws std::logic_error("<Class>.<operation> is not supported").
    [[noreturn]] static void NotSupported(const char* className, const char* operation);

private:
    int binding_ = 0;
};

// An item that is shown and never sold: every sales operation throws, naming the class.
class FrontendShownItem : public FrontendItem {
public:
    bool IsPurchasable() const override { NotSupported(ClassName(), "IsPurchasable"); }
    float Price() const override { NotSupported(ClassName(), "Price"); }
    float OriginalPrice() const override { NotSupported(ClassName(), "OriginalPrice"); }
    float StarPrice() const override { NotSupported(ClassName(), "StarPrice"); }
    bool StarLocked() const override { NotSupported(ClassName(), "StarLocked"); }
    int TypeOfCurrency() const override { NotSupported(ClassName(), "TypeOfCurrency"); }
    std::string OriginalPriceString() const override { NotSupported(ClassName(), "OriginalPriceString"); }
    std::string DiscountPriceString() const override { NotSupported(ClassName(), "DiscountPriceString"); }
    bool Buy() override { NotSupported(ClassName(), "Buy"); }

protected:
    virtual const char* ClassName() const = 0;
};

// What the weapon kinds share: a weapon type and, optionally, one of its upgrades, whose stats
// and texts they answer. None of them is sold.
class FrontendWeaponItemBase : public FrontendShownItem {
public:
    std::shared_ptr<const catalogue::WeaponType> weaponType;
    std::shared_ptr<const catalogue::WeaponUpgrade> weaponUpgrade;  // null: the weapon itself

    static constexpr const char* kWeaponDescription = "There is currently no descriptions for weapons";

    std::string Sprite() const override;
    std::string Name() const override;
    std::string Description() const override;
    // The upgrade's stats when one is set, else the weapon type's; 0 unbound.
    int FirePower() const;
    int CooldownSeconds() const;
    int TagCount() const;
    virtual int MaxClip() const;

protected:
    const catalogue::WeaponShopItem* Level() const;
    void Unbind() {
        weaponType.reset();
        weaponUpgrade.reset();
    }
};

// A weapon type of the catalogue, or one of its upgrades.
class FrontendWeapon : public FrontendWeaponItemBase {
public:
    // The weapon type at the index of the catalogue's weapon types.
    void ApplyItemIndex(int index) override;
    // -1 clears the upgrade; another value selects that entry of the weapon type's upgrades (an
    // entry it lacks clears the upgrade, with a warning).
    void SetWeaponUpgradeIndex(int upgradeIndex);
    // With the profile's ammunition-pool modifier.
    int MaxClip() const override;

    static void describe(eng::TypeBuilder<FrontendWeapon>& b);

protected:
    const char* ClassName() const override { return "FrontendWeapon"; }
};

// A vest: a clothing item of the catalogue.
class FrontendVest : public FrontendItem {
public:
    std::shared_ptr<const catalogue::GearItem> vest;

    void ApplyItemIndex(int index) override;
    // While the profile does not own it as clothing.
    bool IsPurchasable() const override;
    std::string Sprite() const override;
    std::string Name() const override;
    std::string Description() const override;
    float StarPrice() const override;
    int MaxShield() const;
    int Durability() const;

    float Price() const override { NotSupported("FrontendVest", "Price"); }
    float OriginalPrice() const override { NotSupported("FrontendVest", "OriginalPrice"); }
    bool StarLocked() const override { NotSupported("FrontendVest", "StarLocked"); }
    int TypeOfCurrency() const override { NotSupported("FrontendVest", "TypeOfCurrency"); }
    std::string OriginalPriceString() const override { NotSupported("FrontendVest", "OriginalPriceString"); }
    std::string DiscountPriceString() const override { NotSupported("FrontendVest", "DiscountPriceString"); }
    bool Buy() override { NotSupported("FrontendVest", "Buy"); }

    static void describe(eng::TypeBuilder<FrontendVest>& b);
};

// Scene data for a list of items; it does nothing itself.
class FrontendItemPopulator : public eng::Behaviour {
public:
    enum class ItemType : int {
        Weapons = 0,
        Pistol_Upgrades = 1,
        SemiAuto_Upgrades = 2,
        Shotgun_Upgrades = 3,
        MiniGun_Upgrades = 4,
        Stinger_Upgrades = 5,
    };

    eng::Ref<eng::Object> parent;
    eng::Ref<eng::Object> elementTemplate;
    eng::AssetRef<eng::ui::Atlas> atlas;
    ItemType whichThings = ItemType::Pistol_Upgrades;
    eng::Ref<eng::Object> lastCreated;

    static void describe(eng::TypeBuilder<FrontendItemPopulator>& b);
};

}  // namespace qs

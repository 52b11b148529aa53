#pragma once
// Value packs as shop items, the items that present a pack's contents, and a diagnostic that
// buys a pack. Granting is the ValuePackBuyer's, on the parent object of the pack items.
#include <memory>
#include <string>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "shops/frontend_item.hpp"
#include "shops/value_pack_buyer.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendValuePack : public FrontendItem {
public:
    std::shared_ptr<const catalogue::ValuePack> valuePack;
    int index = 0;
    // Read cursors of the six content lists; the Next*Index reads advance them.
    mutable int currentVestIndex = 0;
    mutable int currentTattooIndex = 0;
    mutable int currentWeaponIndex = 0;
    mutable int currentWeaponUpgradeIndex = 0;
    mutable int currentWeaponAttachmentIndex = 0;
    mutable int currentWeaponPatternIndex = 0;

    static constexpr const char* kRealMoneyText = "real money purchase not supported yet";

    // The pack at the index of the catalogue's value packs.
    void ApplyItemIndex(int index) override;
    // Needs a ready ValuePackBuyer on the parent object and a price not below 0; then always
    // when the pack may be bought again, else while the profile has not bought it.
    bool IsPurchasable() const override;
    std::string Sprite() const override;
    std::string Name() const override;
    std::string Description() const override;
    // max(trunc(p - p d), 1) for a price p of at least 1, else p itself: the charge and the
    // discounted text agree, so a discount never shows 1 and charges 0.
    float Price() const override;
    float OriginalPrice() const override;
    float StarPrice() const override;
    bool StarLocked() const override;
    int TypeOfCurrency() const override;
    std::string OriginalPriceString() const override;
    std::string DiscountPriceString() const override;
    // Filed under the pack's own analytics id (the catalogue's, the one messages discount),
    // not the scene's swrveID.
    float Discount() const override;
    // Grants through the parent's ValuePackBuyer, then the purchase event and its analytics.
    bool Buy() override;

    int ItemCount() const;
    int AttachmentsCount() const;
    int PatternCount() const;
    std::string BottomSprite() const;
    std::string BottomDescription() const;
    std::string TitleSprite() const;
    std::string TitleDescription() const;
    // The entry at the cursor, advancing it; -1 at the end of the list.
    int NextVestIndex() const;
    int NextTattooIndex() const;
    int NextWeaponIndex() const;
    int NextWeaponUpgradeIndex() const;
    int NextWeaponAttachmentIndex() const;
    int NextWeaponPatternIndex() const;
    void ResetIndices(int value);

    // The currency markup of an amount ("{0:n0}" in the formatting culture).
    static std::string PriceText(int currency, double amount);

    static void describe(eng::TypeBuilder<FrontendValuePack>& b);

private:
    ValuePackBuyer* Buyer() const;
    mutable eng::Ref<ValuePackBuyer> buyer_;
    mutable bool warnedNegativePrice_ = false;
};

// The first weapon entry of a pack: its weapon type and, when the entry names one, the upgrade.
// False, with a warning naming who asked, when the pack or its weapon is not in the catalogue.
struct PackWeapon {
    std::shared_ptr<const catalogue::ValuePack> pack;
    std::shared_ptr<const catalogue::WeaponType> weapon;
    std::shared_ptr<const catalogue::WeaponUpgrade> upgrade;
    const catalogue::WeaponShopItem* Level() const;
    static bool Resolve(int packIndex, const char* who, PackWeapon& out);
};

// One attachment of a pack's weapon, with that weapon's stats.
class FrontendAttachment : public FrontendWeaponItemBase {
public:
    catalogue::WeaponStats attachmentStats;
    int ValuePackIndex = 0;  // the pack, set before the index is applied

    // The attachment at the index of the pack weapon's (or its upgrade's) attachment list.
    void ApplyItemIndex(int index) override;
    int AttachmentsFirePower() const { return attachmentStats.firePower; }
    int AttachmentsCooldownSeconds() const { return attachmentStats.cooldownSeconds; }
    int AttachmentsMaxClip() const { return attachmentStats.maxClip; }
    int AttachmentsTagCount() const { return attachmentStats.tagCount; }

    static void describe(eng::TypeBuilder<FrontendAttachment>& b);

protected:
    const char* ClassName() const override { return "FrontendAttachment"; }
};

// The attachments of a pack, summed.
class FrontendValuePackAttachments : public FrontendWeaponItemBase {
public:
    int attachmentsFirePower = 0;
    int attachmentsMaxClip = 0;
    int attachmentsCooldown = 0;
    int attachmentsTagCount = 0;

    // The pack at the index; the sums start again from 0 each time.
    void ApplyItemIndex(int index) override;
    int AttachmentsFirePower() const { return attachmentsFirePower; }
    int AttachmentsCooldownSeconds() const { return attachmentsCooldown; }
    int AttachmentsMaxClip() const { return attachmentsMaxClip; }
    int AttachmentsTagCount() const { return attachmentsTagCount; }

    static void describe(eng::TypeBuilder<FrontendValuePackAttachments>& b);

protected:
    const char* ClassName() const override { return "FrontendValuePackAttachments"; }
};

// What the two pattern items share: a pattern of a pack's weapon, shown by its sprite and key.
class FrontendPatternItemBase : public FrontendShownItem {
public:
    std::shared_ptr<const catalogue::WeaponPattern> pattern;

    std::string Sprite() const override;
    std::string Name() const override;
    std::string Description() const override { NotSupported(ClassName(), "Description"); }

protected:
    // The pattern at the given entry of the pack's pattern list; nothing, with a warning, for an
    // entry outside the list or one the weapon no longer has.
    void BindPattern(int packIndex, int patternEntry);
};

// The pattern named by the PatternIndex-th entry of a pack's pattern list.
class FrontendPattern : public FrontendPatternItemBase {
public:
    int PatternIndex = 0;  // set before the index is applied

    void ApplyItemIndex(int index) override { BindPattern(index, PatternIndex); }

    static void describe(eng::TypeBuilder<FrontendPattern>& b);

protected:
    const char* ClassName() const override { return "FrontendPattern"; }
};

// The first pattern of a pack.
class FrontendValuePackPattern : public FrontendPatternItemBase {
public:
    void ApplyItemIndex(int index) override { BindPattern(index, 0); }

    static void describe(eng::TypeBuilder<FrontendValuePackPattern>& b);

protected:
    const char* ClassName() const override { return "FrontendValuePackPattern"; }
};

// A diagnostic: when enabled, binds its child "AValluePackEntry" to a pack, logs what it reads
// and presses the pack's "AButton". It spends currency, so no shipped scene carries it.
class FrontendBoostTest : public eng::Behaviour {
public:
    int valuePackIndex = 0;
    eng::Ref<FrontendItem> boostPerk;  // scene data, not read
    eng::Ref<FrontendValuePack> valuePack;

    void on_enable() override;

    static void describe(eng::TypeBuilder<FrontendBoostTest>& b);
};

}  // namespace qs

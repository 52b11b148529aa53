#pragma once
// A catalogue tattoo shown as a shop item. Tattoos are priced and bought on the gear page, so the
// sales operations answer "not for sale" instead of failing.
#include <memory>

#include "shops/frontend_item.hpp"

namespace qs {

class FrontendTattoo : public FrontendItem {
public:
    std::shared_ptr<const catalogue::GearItem> tattoo;

    // The tattoo at the index of the catalogue's tattoos; none outside them.
    void ApplyItemIndex(int index) override;
    std::string Sprite() const override;
    std::string Name() const override;
    std::string Description() const override;
    int SlotCount() const;

    bool IsPurchasable() const override { return false; }
    float Price() const override { return -1; }
    float OriginalPrice() const override { return -1; }
    float StarPrice() const override { return -1; }
    bool StarLocked() const override { return false; }
    int TypeOfCurrency() const override { return -1; }
    std::string OriginalPriceString() const override { return {}; }
    std::string DiscountPriceString() const override { return {}; }
    bool Buy() override { return false; }

    static void describe(eng::TypeBuilder<FrontendTattoo>& b);
};

}  // namespace qs
